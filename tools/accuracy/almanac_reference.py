"""The library's almanac against python3-ephem, for the almanac accuracy test
(CI, a fixed sample) and its report (1900-2100).

What is compared, per kind and body:
- the Moon's phases and the seasons against ephem's own functions
  (next_new_moon, next_first_quarter_moon, next_full_moon,
  next_last_quarter_moon; next_vernal_equinox, next_summer_solstice,
  next_autumnal_equinox, next_winter_solstice);
- every other kind against the same search run on ephem's places: its
  apparent geocentric places (g_ra, g_dec) turned to ecliptic longitude and
  latitude of the date (the mean obliquity of the IAU 1976 with the main
  nutation term 0.00256 deg cos(node)), its distances (earth_distance,
  sun_distance) and elongations, sampled once a day and refined by
  bisection and golden section as the library refines its own; the eclipses
  from ephem's full moons with the library's shadow rule (Danjon's, see
  <planete/almanac.hpp>) on ephem's places and distances;
- the perihelia and aphelia: the library's mean-element ones against the
  true extremes of ephem's sun_distance, bounded for Mercury to Mars only;
  for Jupiter to Neptune the differences are shown as the spread of the
  true ones around the mean ones.
An event is paired with the other side's nearest event of the same kind and
bodies within the kind's window; events found by one side only are counted
and listed, not bounded.

The instants of ephem are UT (it adds its own Delta T to reach dynamical
time); the library takes UT as dynamical time, so its instants run late by
Delta T (about a minute today, 3 s in 1900) on top of its theories' errors.

The library's figures come from the almanac_probe tool (built beside the
tests from tools/accuracy/almanac_probe.cpp). Run with /usr/bin/python3.
"""

import math
import subprocess

import ephem

DUBLIN = 2415020.0  # ephem counts days from JD 2415020.0

# The kinds by group, in the library's identifiers (the probe writes them).
PHASES = ("new_moon", "first_quarter", "full_moon", "last_quarter")
SEASONS = ("march_equinox", "june_solstice", "september_equinox", "december_solstice")
ECLIPSES = ("penumbral_eclipse", "partial_eclipse", "total_eclipse")
BODY_NAMES = [None, "mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun",
              "soare", "luna"]
PLANETS = [1, 2, 3, 4, 5, 6, 7]
TRUE_APSIDES = (1, 2, 3)  # the mean elements' apsides compared with the true ones
SUN, MOON = 8, 9
_EPHEM = {1: ephem.Mercury, 2: ephem.Venus, 3: ephem.Mars, 4: ephem.Jupiter, 5: ephem.Saturn,
          6: ephem.Uranus, 7: ephem.Neptune, SUN: ephem.Sun, MOON: ephem.Moon}

# The window within which two events of a kind pair up (days): well under
# half the shortest interval between two of them, and above the largest
# error of the kind.
WINDOW = {
    "phase": 2.0, "season": 2.0, "conjunction": 40.0, "inferior_conjunction": 10.0,
    "superior_conjunction": 20.0, "opposition": 40.0, "greatest_elongation_east": 10.0,
    "greatest_elongation_west": 10.0, "station_retrograde": 20.0, "station_direct": 20.0,
    "perihelion": 30.0, "aphelion": 30.0, "perigee": 3.0, "apogee": 3.0,
    "ascending_node": 3.0, "descending_node": 3.0, "moon_conjunction": 1.0,
    "planet_conjunction": 20.0, "eclipse": 0.5,
}

AU_KM = 149597870.7
EARTH_KM = 6378.14
SUN_KM = 695700.0
MOON_KM = 1737.4


def group_of(kind):
    if kind in PHASES:
        return "phase"
    if kind in SEASONS:
        return "season"
    if kind in ECLIPSES:
        return "eclipse"
    return kind


# ---------------------------------------------------------------- library


def library_kinds(probe):
    """The library's kinds, in the order of AlmanacKind."""
    done = subprocess.run([probe, "kinds"], capture_output=True, text=True, timeout=60, check=True)
    return done.stdout.split()


def library_events(probe, jd0, jd1):
    """The probe's events of [jd0, jd1), as dictionaries."""
    done = subprocess.run([probe, repr(jd0), repr(jd1)], capture_output=True, text=True,
                          timeout=600, check=True)
    # python3-ephem has no eclipses of the Sun: they are measured against the
    # Swiss Ephemeris (solar_eclipse_report.py).
    return [parse_event(line) for line in done.stdout.splitlines() if not line.startswith("solar_")]


def parse_event(line):
    """One of the probe's event lines as a dictionary."""
    f = line.split()
    e = {"kind": f[0], "body": int(f[1]), "other": int(f[2]),
         "jd": float(f[3]), "value": float(f[4])}
    if e["kind"] in ECLIPSES:
        x = [float(v) for v in f[5:]]
        e["umbral"], e["penumbral"], e["gamma"] = x[0], x[1], x[2]
        e["contacts"] = x[3:9]
    return e


# ---------------------------------------------------------------- ephem places


def _obliquity(jd):
    t = (jd - 2451545.0) / 36525.0
    node = math.radians(125.04452 - 1934.136261 * t)
    return math.radians(23.439291 - 0.0130042 * t + 0.00256 * math.cos(node))


class Place:
    __slots__ = ("lon", "lat", "dist", "sun_dist")


def place(body, jd):
    """ephem's apparent geocentric ecliptic place of the date (degrees, AU)."""
    b = _EPHEM[body]()
    b.compute(ephem.Date(jd - DUBLIN))
    return ecliptic_place(b, body, jd)


def ecliptic_place(b, body, jd):
    """The ecliptic place (as place) of the ephem body b computed at jd."""
    ra, dec = float(b.g_ra), float(b.g_dec)
    eps = _obliquity(jd)
    x = math.cos(dec) * math.cos(ra)
    y = math.cos(dec) * math.sin(ra)
    z = math.sin(dec)
    p = Place()
    p.lon = math.degrees(math.atan2(y * math.cos(eps) + z * math.sin(eps), x)) % 360.0
    p.lat = math.degrees(math.asin(max(-1.0, min(1.0, z * math.cos(eps) - y * math.sin(eps)))))
    p.dist = float(b.earth_distance)
    p.sun_dist = float(b.sun_distance) if body in PLANETS else 0.0
    return p


def wrap(x):
    return (x + 180.0) % 360.0 - 180.0


def separation(a, b):
    dl = math.radians(a.lon - b.lon)
    db = math.radians(a.lat - b.lat)
    h = (math.sin(db / 2) ** 2
         + math.cos(math.radians(a.lat)) * math.cos(math.radians(b.lat)) * math.sin(dl / 2) ** 2)
    return math.degrees(2 * math.asin(math.sqrt(min(1.0, max(0.0, h)))))


def _bisect(f, a, b, precision=0.5 / 86400):
    fa = f(a) >= 0
    while b - a > precision:
        m = 0.5 * (a + b)
        if (f(m) >= 0) == fa:
            a = m
        else:
            b = m
    return 0.5 * (a + b)


def _golden(f, a, b, sense, precision=0.5 / 86400):
    r = (math.sqrt(5) - 1) / 2
    c, d = b - r * (b - a), a + r * (b - a)
    fc, fd = sense * f(c), sense * f(d)
    while b - a > precision:
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - r * (b - a)
            fc = sense * f(c)
        else:
            a, c, fc = c, d, fd
            d = a + r * (b - a)
            fd = sense * f(d)
    return 0.5 * (a + b)


# ---------------------------------------------------------------- ephem's own functions


def _series(jd0, jd1, body, functions):
    """The instants of [jd0, jd1) that each of ephem's next_* functions gives,
    one event kind per function."""
    out = []
    for kind, step in functions:
        d = ephem.Date(jd0 - DUBLIN)
        while True:
            d = step(d)
            jd = float(d) + DUBLIN
            if jd >= jd1:
                break
            out.append({"kind": kind, "body": body, "other": body, "jd": jd})
    return out


def ephem_phases(jd0, jd1):
    return _series(jd0, jd1, MOON, (("new_moon", ephem.next_new_moon),
                                    ("first_quarter", ephem.next_first_quarter_moon),
                                    ("full_moon", ephem.next_full_moon),
                                    ("last_quarter", ephem.next_last_quarter_moon)))


def ephem_seasons(jd0, jd1):
    return _series(jd0, jd1, SUN, (("march_equinox", ephem.next_vernal_equinox),
                                   ("june_solstice", ephem.next_summer_solstice),
                                   ("september_equinox", ephem.next_autumnal_equinox),
                                   ("december_solstice", ephem.next_winter_solstice)))


# ---------------------------------------------------------------- the search on ephem's places


def _crossings(times, values, f, out, kind_of):
    for k in range(len(times) - 1):
        v0, v1 = values[k], values[k + 1]
        if (v0 >= 0) != (v1 >= 0) and abs(v1 - v0) < 180:
            t = _bisect(f, times[k], times[k + 1])
            out.append(kind_of(t, v0 < 0))


def _extremes(times, values, f, out, kind_of, relative=False):
    for k in range(1, len(times) - 1):
        a, b, c = values[k - 1], values[k], values[k + 1]
        if relative:
            a, c, b = wrap(a - b), wrap(c - b), 0.0
        mx = b > a and b >= c
        mn = b < a and b <= c
        if not (mx or mn):
            continue
        if relative:
            ref = values[k]
            g = lambda t: wrap(f(t) - ref)  # noqa: E731
        else:
            g = f
        t = _golden(g, times[k - 1], times[k + 1], 1.0 if mx else -1.0)
        out.append(kind_of(t, mx))


def ephem_search(jd0, jd1, planets=PLANETS, pairs=True):
    """The events of every kind but the phases and seasons on ephem's places,
    over [jd0, jd1) (instants kept inside it)."""
    first = math.floor(jd0) - 2
    times = [float(first + k) for k in range(int(math.ceil(jd1) + 2 - first) + 1)]
    sky = {b: [place(b, t) for t in times] for b in [SUN, MOON] + list(planets)}
    out = []

    def ev(kind, body, other, t, value=None):
        return {"kind": kind, "body": body, "other": other, "jd": t, "value": value}

    # The Moon's apsides and nodes.
    dist = [p.dist for p in sky[MOON]]
    _extremes(times, dist, lambda t: place(MOON, t).dist, out,
              lambda t, mx: ev("apogee" if mx else "perigee", MOON, MOON, t,
                               place(MOON, t).dist * AU_KM))
    lat = [p.lat for p in sky[MOON]]
    _crossings(times, lat, lambda t: place(MOON, t).lat, out,
               lambda t, up: ev("ascending_node" if up else "descending_node", MOON, MOON, t))
    for p in planets:
        s = sky[p]
        rel = [wrap(a.lon - b.lon) for a, b in zip(s, sky[SUN])]

        def relf(t, p=p, level=0.0):
            return wrap(place(p, t).lon - place(SUN, t).lon - level)

        def conj_kind(t, up, p=p):
            if p > 2:
                return ev("conjunction", p, p, t)
            return ev("inferior_conjunction" if place(p, t).dist < place(SUN, t).dist
                      else "superior_conjunction", p, p, t)
        _crossings(times, rel, relf, out, conj_kind)
        if p > 2:
            _crossings(times, [wrap(r - 180) for r in rel], lambda t, p=p: relf(t, p, 180.0),
                       out, lambda t, up, p=p: ev("opposition", p, p, t))
        else:
            el = [separation(a, b) for a, b in zip(s, sky[SUN])]

            def elong_kind(t, mx, p=p):
                east = wrap(place(p, t).lon - place(SUN, t).lon) > 0
                return ev("greatest_elongation_east" if east else "greatest_elongation_west",
                          p, p, t, separation(place(p, t), place(SUN, t)))
            found = []
            _extremes(times, el, lambda t, p=p: separation(place(p, t), place(SUN, t)), found,
                      lambda t, mx, p=p: (t, mx))
            out.extend(elong_kind(t, mx) for t, mx in found if mx)
        _extremes(times, [a.lon for a in s], lambda t, p=p: place(p, t).lon, out,
                  lambda t, mx, p=p: ev("station_retrograde" if mx else "station_direct",
                                        p, p, t), relative=True)
        if p in TRUE_APSIDES:
            _extremes(times, [a.sun_dist for a in s], lambda t, p=p: place(p, t).sun_dist, out,
                      lambda t, mx, p=p: ev("aphelion" if mx else "perihelion", p, p, t))
        mp = [wrap(m.lon - a.lon) for m, a in zip(sky[MOON], s)]
        _crossings(times, mp, lambda t, p=p: wrap(place(MOON, t).lon - place(p, t).lon), out,
                   lambda t, up, p=p: ev("moon_conjunction", MOON, p, t))
    if pairs:
        for i, p in enumerate(planets):
            for q in planets[i + 1:]:
                d = [wrap(a.lon - b.lon) for a, b in zip(sky[p], sky[q])]
                _crossings(times, d, lambda t, p=p, q=q: wrap(place(p, t).lon - place(q, t).lon),
                           out, lambda t, up, p=p, q=q: ev("planet_conjunction", p, q, t))
    return [e for e in out if jd0 <= e["jd"] < jd1]


def ephem_true_apsides(jd0, jd1, planets=(4, 5, 6, 7), step=60.0, reach=4):
    """The extremes of ephem's true distance from the Sun of Jupiter to
    Neptune in [jd0, jd1): sampled every `step` days, a sample that is the
    extreme of the `reach` samples on either side refined by golden section
    (the perturbations leave small wiggles on the slow outer planets that a
    finer scan would take for extremes)."""
    out = []
    first = jd0 - (reach + 1) * step
    n = int((jd1 - first) / step) + reach + 2
    times = [first + k * step for k in range(n)]
    for p in planets:
        r = [place(p, t).sun_dist for t in times]
        for k in range(reach, n - reach):
            window = r[k - reach:k + reach + 1]
            mx, mn = r[k] == max(window), r[k] == min(window)
            if not (mx or mn):
                continue
            t = _golden(lambda t, p=p: place(p, t).sun_dist, times[k - 1], times[k + 1],
                        1.0 if mx else -1.0)
            kind = "aphelion" if mx else "perihelion"
            if out and out[-1]["kind"] == kind and out[-1]["body"] == p and \
                    abs(out[-1]["jd"] - t) < step:
                continue  # the same extreme from two equal samples
            if jd0 <= t < jd1:
                out.append({"kind": kind, "body": p, "other": p, "jd": t, "value": None})
    return out


def shadow(t):
    """gamma, umbra, penumbra and the Moon's semidiameter (degrees) on ephem's places."""
    m, s = place(MOON, t), place(SUN, t)
    axis = Place()
    axis.lon, axis.lat = s.lon + 180.0, -s.lat
    moon_km, sun_km = m.dist * AU_KM, s.dist * AU_KM
    pm = math.degrees(math.asin(EARTH_KM / moon_km))
    ps = math.degrees(math.asin(EARTH_KM / sun_km))
    ss = math.degrees(math.asin(SUN_KM / sun_km))
    sm = math.degrees(math.asin(MOON_KM / moon_km))
    return separation(m, axis), 1.01 * pm + ps - ss, 1.01 * pm + ps + ss, sm


def ephem_eclipses(jd0, jd1):
    out = []
    d = ephem.Date(jd0 - 1 - DUBLIN)
    while True:
        d = ephem.next_full_moon(d)
        full = float(d) + DUBLIN
        if full >= jd1 + 1:
            break
        tg = _golden(lambda t: shadow(t)[0], full - 0.25, full + 0.25, -1.0)
        g, u, p, sm = shadow(tg)
        um, pm = (u + sm - g) / (2 * sm), (p + sm - g) / (2 * sm)
        if pm <= 0 or not (jd0 <= tg < jd1):
            continue
        kind = "total_eclipse" if um >= 1 else "partial_eclipse" if um > 0 else \
            "penumbral_eclipse"
        contacts = []
        for radius, side, present in ((2, 1, True), (1, 1, um > 0), (1, -1, um >= 1)):
            if not present:
                contacts.append((math.nan, math.nan))
                continue

            def outside(t, radius=radius, side=side):
                x = shadow(t)
                return x[0] - (x[radius] + side * x[3])
            contacts.append((_bisect(outside, tg - 0.3, tg), _bisect(outside, tg, tg + 0.3)))
        out.append({"kind": kind, "body": MOON, "other": MOON, "jd": tg, "umbral": um,
                    "penumbral": pm, "gamma": g,
                    "contacts": [contacts[0][0], contacts[1][0], contacts[2][0],
                                 contacts[2][1], contacts[1][1], contacts[0][1]]})
    return out


def ephem_events(jd0, jd1):
    return ephem_phases(jd0, jd1) + ephem_seasons(jd0, jd1) + ephem_search(jd0, jd1) + \
        ephem_eclipses(jd0, jd1)


# ---------------------------------------------------------------- pairing


def key(e):
    g = group_of(e["kind"])
    return (g if g == "eclipse" else e["kind"], e["body"], e["other"])


def window_of(e):
    """The pairing window of an event, days: the kind's, and two years for the
    true apsides of Jupiter to Neptune, which wander by weeks to years."""
    if e["kind"] in ("perihelion", "aphelion") and e["body"] not in TRUE_APSIDES:
        return 800.0
    return WINDOW[group_of(e["kind"])]


def pair(library, reference):
    """(pairs, library only, reference only): pairs of (library event, ephem
    event), each paired with the nearest unpaired one of the other side within
    the window of its kind."""
    import bisect
    by_key = {}
    for e in reference:
        by_key.setdefault(key(e), []).append(e)
    times = {}
    for k, v in by_key.items():
        v.sort(key=lambda e: e["jd"])
        times[k] = [e["jd"] for e in v]
    used = set()
    pairs, lib_only = [], []
    for e in sorted(library, key=lambda e: e["jd"]):
        window = window_of(e)
        k = key(e)
        best = None
        if k in by_key:
            i = bisect.bisect_left(times[k], e["jd"] - window)
            while i < len(times[k]) and times[k][i] <= e["jd"] + window:
                r = by_key[k][i]
                if id(r) not in used and (best is None or
                                          abs(r["jd"] - e["jd"]) < abs(best["jd"] - e["jd"])):
                    best = r
                i += 1
        if best is None:
            lib_only.append(e)
        else:
            used.add(id(best))
            pairs.append((e, best))
    ref_only = [r for r in reference if id(r) not in used]
    return pairs, lib_only, ref_only


def describe(e):
    other = f"-{BODY_NAMES[e['other']]}" if e["other"] != e["body"] else ""
    return f"{e['kind']} {BODY_NAMES[e['body']]}{other} {ephem.Date(e['jd'] - DUBLIN)} UT"


def error_unit(kind, body):
    """The unit an error of a kind is given in: minutes for the phases, the
    seasons, the eclipses and the Moon's conjunctions, hours for the Moon's
    apsides and nodes and the inner planets, days for the outer planets'
    events and the perihelia."""
    g = group_of(kind)
    if g in ("phase", "season", "eclipse", "moon_conjunction"):
        return "min"
    if g in ("perihelion", "aphelion"):
        return "d"
    if g in ("perigee", "apogee", "ascending_node", "descending_node"):
        return "h"
    if body in (1, 2, 3) and g != "planet_conjunction":
        return "h"
    return "d"


SCALE = {"min": 1440.0, "h": 24.0, "d": 1.0}

