"""The observer's figures of the library against python3-ephem, for the
observer accuracy test (CI, a fixed sample) and its report (whole years).

What is compared, per body:
- altitude and azimuth seen from a place, the library's geometric
  topocentric ones against ephem's with o.pressure = 0 (no refraction);
  the azimuth error is taken along the sky, times cos(altitude);
- the geocentric right ascension and declination of the date against
  ephem's g_ra/g_dec (angular error);
- the event times of whole local days: rise and set at o.horizon = '-0:34'
  (upper limb for the Sun and the Moon, use_center for the planets), the
  transit, and the Sun's twilights at -6, -12 and -18 degrees with
  use_center; ephem's AlwaysUpError/NeverUpError as the states.
An event time is bounded only where both programs find the event and that
day's altitude extreme clears the level by more than the body's position
bound (tools/accuracy/bounds.json): a rise or a set near a grazing or
circumpolar limit moves by hours for arcminutes of position, and such
events (and those one program finds and the other does not) are counted
and listed, not bounded.

The library's figures come from the observer_probe tool (built beside the
tests from tools/accuracy/observer_probe.cpp), which prints them unrounded.

Run with /usr/bin/python3 (Debian's interpreter, which has the packages).
"""

import math
import signal
import subprocess

import ephem

# The body names and ephem's bodies of the position comparison.
from reference import _EPHEM, BODIES, NAMES  # noqa: E402,F401

_DUBLIN = 2415020.0  # ephem counts days from JD 2415020.0

# Places from 60 S to 80 N, three inside the polar circles.
PLACES = [
    ("Ushuaia", -54.80, -68.30, 20.0),
    ("Sydney", -33.87, 151.21, 58.0),
    ("Quito", -0.18, -78.47, 2850.0),
    ("Cluj", 46.77, 23.59, 360.0),
    ("Reykjavik", 64.15, -21.94, 30.0),
    ("Tromso", 69.65, 18.96, 10.0),
    ("Longyearbyen", 78.22, 15.65, 0.0),
    ("Palmer Land", -60.0, -60.0, 0.0),
    ("Alert", 80.0, -62.3, 30.0),
]

# (kind as the probe names it, ephem horizon, use_center for the Sun and the
# Moon, rising) for the levels of rise, set and twilight.
TWILIGHTS = [("civil", "-6"), ("naut", "-12"), ("astro", "-18")]


def position_bounds(here):
    """The bodies' position bounds (arcminutes) of the position accuracy
    report, as the unrounded figures hold them (tools/accuracy/bounds.json)."""
    import json
    import os
    with open(os.path.join(here, "bounds.json")) as f:
        return json.load(f)["unrounded"]["position_arcmin"]


def observer(place, jd):
    _, lat, lon, height = place
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(lat), str(lon), height
    o.pressure = 0
    o.date = ephem.Date(jd - _DUBLIN)
    return o


def probe_run(probe, requests):
    """Answers of the probe, one list of words per request."""
    done = subprocess.run([probe], input="".join(r + "\n" for r in requests),
                          capture_output=True, text=True, timeout=600, check=True)
    return [line.split() for line in done.stdout.splitlines()]


def angle_difference(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def separation(ra1, dec1, ra2, dec2):
    """Angle between two places (degrees; right ascensions in hours)."""
    a1, d1, a2, d2 = (math.radians(15 * ra1), math.radians(dec1), math.radians(15 * ra2),
                      math.radians(dec2))
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(a1 - a2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def sky_errors(probe, pairs):
    """For (jd, place) pairs: per body the lists of altitude, azimuth and
    RA/Dec errors in arcminutes, and the case of each largest."""
    answers = probe_run(probe, [f"sky {jd!r} {p[1]!r} {p[2]!r} {p[3]!r}" for jd, p in pairs])
    out = {b: {"alt": [], "az": [], "radec": []} for b in BODIES}
    for (jd, place), words in zip(pairs, answers):
        o = observer(place, jd)
        for k, body in enumerate(BODIES):
            name, ra, dec, alt, az = words[5 * k:5 * k + 5]
            assert name == body, words
            b = _EPHEM[body]()
            b.compute(o)
            ref_alt = math.degrees(b.alt)
            e = out[body]
            e["alt"].append((60 * (float(alt) - ref_alt), jd, place[0]))
            e["az"].append((60 * angle_difference(float(az), math.degrees(b.az))
                            * math.cos(math.radians(ref_alt)), jd, place[0]))
            e["radec"].append((60 * separation(float(ra), float(dec), b.g_ra * 12 / math.pi,
                                               math.degrees(b.g_dec)), jd, place[0]))
    return out


class EphemHang(Exception):
    """ephem's search did not come back (it loops on some grazing days at
    80 N); the level is then counted as a case without a reference."""


def _on_alarm(signum, frame):
    raise EphemHang()


def _guarded(fn, *args, **kwargs):
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.setitimer(signal.ITIMER_REAL, 2.0)
    try:
        return fn(*args, **kwargs)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)


def _ephem_level(o, body, horizon, use_center, start):
    try:
        return _guarded(_ephem_level_unguarded, o, body, horizon, use_center, start)
    except EphemHang:
        return "no answer from ephem"


def _ephem_level_unguarded(o, body, horizon, use_center, start):
    """ephem's crossings of one level in [start, start + 1): a list of
    (jd, rising) or the state 'above'/'below'."""
    o.horizon = horizon
    found = []
    for rising, fn in ((True, o.next_rising), (False, o.next_setting)):
        o.date = ephem.Date(start - _DUBLIN)
        while True:
            try:
                t = fn(body, use_center=use_center)
            except (ephem.AlwaysUpError, ephem.NeverUpError) as e:
                # After a crossing of the day, the next one may lie beyond a
                # circumpolar stretch; only a day without any is a state.
                if found:
                    break
                return "above" if isinstance(e, ephem.AlwaysUpError) else "below"
            jd = ephem.julian_date(t)
            if jd >= start + 1:
                break
            found.append((jd, rising))
            o.date = t + ephem.second
    return sorted(found)


def _extremes(o, body, start):
    """The body's highest and lowest centre altitude of the day (degrees),
    from ephem at its transits and antitransits near the day, and at the
    day's ends."""
    values = []
    for t in (start - 0.5, start, start + 0.5, start + 1.0):
        o.date = ephem.Date(t - _DUBLIN)
        for fn in (o.next_transit, o.next_antitransit):
            try:
                when = fn(body)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                continue
            if start - 0.1 <= ephem.julian_date(when) <= start + 1.1:
                o.date = when
                body.compute(o)
                values.append(math.degrees(body.alt))
    for t in (start, start + 1.0):
        o.date = ephem.Date(t - _DUBLIN)
        body.compute(o)
        values.append(math.degrees(body.alt))
    return max(values), min(values)


def ephem_day(place, start):
    """ephem's events of the local day [start, start + 1): per body a dict of
    level name -> crossings or state, 'transit' -> list of jd, and the day's
    altitude extremes."""
    day = {}
    for body_name in BODIES:
        o = observer(place, start)
        body = _EPHEM[body_name]()
        planet = body_name not in ("soare", "luna")
        levels = {"horizon": _ephem_level(o, body, "-0:34", planet, start)}
        if body_name == "soare":
            for name, horizon in TWILIGHTS:
                levels[name] = _ephem_level(o, body, horizon, True, start)
        transits = []
        o.date = ephem.Date(start - _DUBLIN)
        while True:
            t = o.next_transit(body)
            jd = ephem.julian_date(t)
            if jd >= start + 1:
                break
            transits.append(jd)
            o.date = t + ephem.second
        levels["transit"] = transits
        levels["extremes"] = _extremes(o, body, start)
        day[body_name] = levels
    return day


_LEVEL_OF_KIND = {"rise": ("horizon", True), "set": ("horizon", False),
                  "civil_dawn": ("civil", True), "civil_dusk": ("civil", False),
                  "naut_dawn": ("naut", True), "naut_dusk": ("naut", False),
                  "astro_dawn": ("astro", True), "astro_dusk": ("astro", False)}
_LEVEL_ALTITUDE = {"civil": -6.0, "naut": -12.0, "astro": -18.0}


def probe_day(words):
    """The probe's answer for a day: per body level -> crossings or state."""
    states = {}
    for k in range(9):
        states[words[2 * k]] = words[2 * k + 1]
    twilight = {name: words[18 + 2 * k + 1] for k, (name, _) in enumerate(TWILIGHTS)}
    day = {b: {"horizon": [] if states[b] == "crosses" else states[b], "transit": []}
           for b in BODIES}
    for name, _ in TWILIGHTS:
        day["soare"][name] = [] if twilight[name] == "crosses" else twilight[name]
    rest = words[24:]
    for i in range(0, len(rest), 4):
        body, kind, jd = rest[i], rest[i + 1], float(rest[i + 2])
        if kind == "transit":
            day[body]["transit"].append(jd)
        else:
            level, rising = _LEVEL_OF_KIND[kind]
            day[body][level].append((jd, rising))
    return day


def event_errors(probe, days, position_bound):
    """For (place, day_start) pairs: per body and kind group ('rise/set',
    'transit', 'twilight') the bounded time errors (minutes, with the case),
    and the list of unbounded cases (counted, not bounded)."""
    answers = probe_run(probe, [f"events {s!r} {p[1]!r} {p[2]!r} {p[3]!r}" for p, s in days])
    errors = {b: {"rise/set": [], "transit": [], "twilight": []} for b in BODIES}
    unbounded = []
    for (place, start), words in zip(days, answers):
        ours = probe_day(words)
        ref = ephem_day(place, start)
        for body in BODIES:
            bound = position_bound[body] / 60.0
            high, low = ref[body]["extremes"]
            for level in [k for k in ref[body] if k not in ("transit", "extremes")]:
                a, b = ours[body][level], ref[body][level]
                group = "rise/set" if level == "horizon" else "twilight"
                altitude = (_LEVEL_ALTITUDE.get(level, -34 / 60)
                            if body != "soare" or level != "horizon" else -50 / 60)
                clear = min(high - altitude, altitude - low)
                case = f"{place[0]} {start} {NAMES[body]} {level}"
                if isinstance(a, str) or isinstance(b, str):
                    if a != b:
                        unbounded.append((case, f"library {a if isinstance(a, str) else len(a)}"
                                                f" ephem {b if isinstance(b, str) else len(b)}",
                                          clear))
                    continue
                if len(a) != len(b) or any(x[1] != y[1] for x, y in zip(a, b)):
                    unbounded.append((case, f"library {len(a)} ephem {len(b)} crossings", clear))
                    continue
                for (ta, _), (tb, _) in zip(a, b):
                    if clear > bound:
                        errors[body][group].append(((ta - tb) * 1440.0, case))
                    else:
                        unbounded.append((case, f"grazing, {(ta - tb) * 1440.0:+.1f} min",
                                          clear))
            a, b = ours[body]["transit"], ref[body]["transit"]
            case = f"{place[0]} {start} {NAMES[body]} transit"
            if len(a) != len(b):
                unbounded.append((case, f"library {len(a)} ephem {len(b)} transits", 0.0))
            else:
                for ta, tb in zip(a, b):
                    errors[body]["transit"].append(((ta - tb) * 1440.0, case))
    return errors, unbounded


def largest(values):
    """(largest |value|, its case) of a list of (value, case...) tuples."""
    if not values:
        return (0.0, "")
    worst = max(values, key=lambda v: abs(v[0]))
    return (abs(worst[0]), " ".join(str(x) for x in worst[1:]))


def rms(values):
    return math.sqrt(sum(v[0] ** 2 for v in values) / len(values)) if values else 0.0
