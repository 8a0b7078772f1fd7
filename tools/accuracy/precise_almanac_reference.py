"""The almanac per kind of the library's two theories against JPL's DE431,
with python3-ephem in the same run, for the precise almanac report
(precise_almanac_report.py) and its test (test_precise_almanac_accuracy.py).

The library's events: almanac_probe's (the library's almanac_events), the
span cut into 32-day parts, the precise theory given the reference's own ΔT
at each part's middle (TheoryChoice{Theory::precise, delta_t}: ΔT changes
by less than 0.1 s in 16 days), so that the theory is measured apart from
the ΔT model; the program's theory as it is. The rises, sets, transits and
twilights of a place: observer_probe's (day_events), the precise theory
given the reference's ΔT at the day's middle.

The reference's instant of each event: found on DE431's own places near the
precise theory's instant, by regula falsi (Illinois, a bisection every
fifth step) to 0.01 s, on the places of de431_probe (the Swiss Ephemeris
with Debian's DE431 files): the apparent ecliptic longitudes and latitudes
of the true equinox of the date, the planets' light paths, the Sun's and the
Moon's true distances; for a place, the topocentric apparent right
ascension, declination and distance and the apparent sidereal time. Each
kind is the quantity the library's almanac searches (<planete/almanac.hpp>,
<planete/observer.hpp>):
  - a crossing (phases, seasons, conjunctions and oppositions, the Moon's
    nodes and conjunctions, the eclipses' contacts, rises, sets, transits
    and twilights) is a root of the quantity;
  - an extreme (greatest elongations, stations, perigees and apogees, the
    eclipses' greatest instant) a root of its derivative, by central
    differences of ±0.01 day;
  - the eclipses by Danjon's rule (1.01 times the Moon's parallax, the
    Earth's radius 6378.14 km, the Sun's 695700, the Moon's 1737.4), the
    shadow's axis opposite the Sun's apparent place, and their magnitudes at
    the reference's greatest instant.
An event whose quantity does not change sign within its kind's bracket
around the library's instant has no reference instant: counted, not
measured.

python3-ephem: its own functions where it has them (next_new_moon and the
other phases, next_vernal_equinox and the other seasons; next_rising,
next_setting and next_transit), else the same search on its apparent places
(almanac_reference.ecliptic_place), at the reference's TT (ephem is given the
universal time at which its own ΔT reaches it); the instants of its own
functions, found on its ΔT, are moved to the reference's by the difference
of the two ΔT (its rises and sets are left on its ΔT: a second of ΔT moves
a rise by less than 0.05 s).

Instants are compared on the reference's universal time, UT + its ΔT being
TT; the program's theory, whose instants are its dynamical time, is compared
as dynamical time (moved by the reference's ΔT) and, as a user meets it, as
universal time; the precise theory with its own ΔT, as a user meets it, as
universal time too. Run with /usr/bin/python3.
"""

import bisect
import math
import multiprocessing

import numpy

import almanac_reference as alm
import precise_reference as pref

SECONDS_PER_DAY = 86400.0
SUN, MOON = alm.SUN, alm.MOON  # the library's Body numbers; a place's column is body - 1
DERIVATIVE_STEP = 0.01  # days
TOLERANCE = 1e-7  # days
EARTH_KM, SUN_KM, MOON_KM = alm.EARTH_KM, alm.SUN_KM, alm.MOON_KM
PART_DAYS = 32.0

# The quantities searched.
CROSS_DIFFERENCE = 0  # wrap(lon[a] - lon[b] - level), lon[b] 0 when b is 0
CROSS_LATITUDE = 1  # lat[a]
EXTREME_SEPARATION = 2  # the angle between a and b
EXTREME_LONGITUDE = 3  # lon[a]
EXTREME_DISTANCE = 4  # dist[a]
EXTREME_GAMMA = 5  # the Moon's angle from the shadow's axis
CROSS_SHADOW = 6  # gamma - the shadow's edge `level` (0: P, 1: U outer, 2: U inner)
CROSS_ALTITUDE = 7  # the topocentric altitude of a, less level (the Moon's upper limb)
CROSS_HOUR_ANGLE = 8  # the topocentric hour angle of a
EXTREMES = (EXTREME_SEPARATION, EXTREME_LONGITUDE, EXTREME_DISTANCE, EXTREME_GAMMA)

PHASE_LEVELS = {"new_moon": 0.0, "first_quarter": 90.0, "full_moon": 180.0, "last_quarter": 270.0}
SEASON_LEVELS = {"march_equinox": 0.0, "june_solstice": 90.0, "september_equinox": 180.0,
                 "december_solstice": 270.0}
# The contacts in the library's order, P1 U1 U2 U3 U4 P4: the shadow's edge.
CONTACT_EDGES = (0, 1, 2, 2, 1, 0)
CONTACT_NAMES = ("P1", "U1", "U2", "U3", "U4", "P4")

# The groups of the report: (name, unit, goal of the largest error, kinds).
GROUPS = (
    ("the Moon's phases", "s", 45.0, tuple(PHASE_LEVELS)),
    ("seasons", "s", 30.0, tuple(SEASON_LEVELS)),
    ("conjunctions and oppositions with the Sun", "min", 2.0,
     ("conjunction", "inferior_conjunction", "superior_conjunction", "opposition")),
    ("greatest elongations", "min", 5.0, ("greatest_elongation_east", "greatest_elongation_west")),
    ("stations", "min", 30.0, ("station_retrograde", "station_direct")),
    ("perigee and apogee", "min", 15.0, ("perigee", "apogee")),
    ("conjunctions of two planets", "min", 30.0, ("planet_conjunction",)),
    ("lunar eclipses, greatest", "s", 45.0, alm.ECLIPSES),
    ("lunar eclipses, contacts", "s", 60.0, ("contact",)),
    ("lunar eclipses, magnitudes", "mag", 0.005, ("magnitude",)),
    ("the Moon's nodes", "min", None, ("ascending_node", "descending_node")),
    ("conjunctions of the Moon and a planet", "min", None, ("moon_conjunction",)),
    ("rise and set", "s", 6.0, ("rise", "set")),
    ("transit", "s", 6.0, ("transit",)),
    ("twilight", "s", None, ("civil_dawn", "civil_dusk", "naut_dawn", "naut_dusk", "astro_dawn",
                             "astro_dusk")),
)
PHASES_RMS_GOAL = 10.0  # s
SCALE = {"s": SECONDS_PER_DAY, "min": 1440.0, "mag": 1.0}
# The Moon's kinds, searched over their own years.
MOON_KINDS = set(PHASE_LEVELS) | {"perigee", "apogee", "ascending_node", "descending_node",
                                  "moon_conjunction", "contact", "magnitude"} | set(alm.ECLIPSES)
# The bracket around the library's instant, days.
BRACKETS = {"phase": 0.1, "season": 0.1, "conjunction": 1.0, "inferior_conjunction": 1.0,
            "superior_conjunction": 1.0, "opposition": 1.0, "greatest_elongation_east": 3.0,
            "greatest_elongation_west": 3.0, "station_retrograde": 5.0, "station_direct": 5.0,
            "perigee": 1.0, "apogee": 1.0, "ascending_node": 0.3, "descending_node": 0.3,
            "moon_conjunction": 0.3, "planet_conjunction": 1.0, "eclipse": 0.1, "contact": 0.03,
            "day": 0.02}


def group_of(kind):
    for name, unit, goal, kinds in GROUPS:
        if kind in kinds:
            return name, unit, goal
    return None


def wrap(x):
    return (x + 180.0) % 360.0 - 180.0


# ---------------------------------------------------------------- the library


def parts(first, last):
    """[first, last) cut at the multiples of PART_DAYS."""
    edges = [first] + [k * PART_DAYS for k in range(math.floor(first / PART_DAYS) + 1,
                                                    math.ceil(last / PART_DAYS))] + [last]
    return list(zip(edges[:-1], edges[1:]))


def _spans_of(chunk, output):
    spans, current = [], []
    for line in output.splitlines():
        if line in ("end", "fault"):
            if line == "fault":
                raise RuntimeError("almanac_probe: a span refused or faulted")
            spans.append(current)
            current = []
        else:
            current.append(alm.parse_event(line))
    return spans


def library_almanac(almanac_probe, de431_probe, spans, theory, own_delta_t=False):
    """The library's events over the spans (lists of (first, last) Julian
    dates UT) by the theory, the precise one given the reference's ΔT at
    each part's middle (with own_delta_t, its own); each event with "dt",
    the ΔT given (0 for none)."""
    cut = [p for first, last in spans for p in parts(first, last)]
    if theory == "precise" and not own_delta_t:
        dt, _ = pref.de431(de431_probe, [0.5 * (a + b) for a, b in cut])
    else:
        dt = [math.nan] * len(cut)
    lines = [f"{a!r} {b!r} {theory} {d!r}" for (a, b), d in zip(cut, dt)]
    events = []
    for d, found in zip(dt, pref.run_chunks([almanac_probe, "spans"], lines, _spans_of, timeout=1200)):
        for e in found:
            e["dt"] = 0.0 if math.isnan(d) else float(d)
            events.append(e)
    return events


def library_days(observer_probe, de431_probe, place, days, theory, own_delta_t=False):
    """The library's events of the local days (their starts, Julian dates UT)
    at the place (name, latitude, longitude, height), as dictionaries with
    "kind", "body" (Body number), "jd" and "dt", the precise theory given the
    reference's ΔT at the day's middle (with own_delta_t, its own)."""
    _, lat, lon, height = place
    if theory == "precise":
        dt = [math.nan] * len(days) if own_delta_t else pref.de431(de431_probe, [d + 0.5 for d in days])[0]
        lines = [f"events {d!r} {lat!r} {lon!r} {height!r} {x!r}" for d, x in zip(days, dt)]
    else:
        dt = [0.0] * len(days)
        lines = [f"events {d!r} {lat!r} {lon!r} {height!r}" for d in days]
    answers = pref.run_parallel([observer_probe], lines)
    events = []
    for d, line in zip(dt, answers):
        words = line.split()
        if words[:1] == ["fault"]:
            raise RuntimeError(f"observer_probe: {line}")
        rest = words[24:]
        for i in range(0, len(rest), 4):
            events.append({"kind": rest[i + 1], "body": pref.BODIES.index(rest[i]) + 1,
                           "other": pref.BODIES.index(rest[i]) + 1, "jd": float(rest[i + 2]),
                           "dt": float(d)})
    return events


# ---------------------------------------------------------------- the skies


class Sky:
    """Places of the nine bodies at n instants (columns body - 1): lon, lat
    (degrees; for a place ra, dec in degrees) and dist (AU), n × 9; dt (s)
    and, for a place, last (the apparent sidereal time, degrees), n."""


def de431_sky(probe):
    """The reference's geocentric ecliptic places at instants (UT)."""
    def evaluate(jds):
        table = pref._numbers(pref.run_parallel([probe, "ecliptic"], [f"{jd:.12f}" for jd in jds]),
                              28, "de431_probe ecliptic")
        sky = Sky()
        sky.dt = table[:, 0]
        sky.lon, sky.lat, sky.dist = table[:, 1::3], table[:, 2::3], table[:, 3::3]
        return sky
    return evaluate


def de431_place_sky(probe, place):
    """The reference's topocentric places at the place at instants (UT)."""
    _, lat, lon, height = place

    def evaluate(jds):
        table = pref._numbers(pref.run_parallel([probe, "topocentric", repr(lat), repr(lon), repr(height)],
                                                [f"{jd:.12f}" for jd in jds]), 29, "de431_probe topocentric")
        sky = Sky()
        sky.dt, sky.last = table[:, 0], table[:, 1] * 15.0
        sky.lon, sky.lat, sky.dist = table[:, 2::3] * 15.0, table[:, 3::3], table[:, 4::3]
        sky.latitude = lat
        return sky
    return evaluate


def _ephem_chunk(jds):
    import ephem

    made = {b: alm._EPHEM[b]() for b in range(1, 10)}
    out = numpy.empty((len(jds), 27))
    for k, jd in enumerate(jds):
        date = ephem.Date(jd - alm.DUBLIN)
        for b, body in made.items():
            body.compute(date)
            p = alm.ecliptic_place(body, b, jd)
            out[k, 3 * (b - 1):3 * b] = (p.lon, p.lat, p.dist)
    return out


def ephem_sky(shift):
    """ephem's geocentric ecliptic places at instants (the reference's UT):
    each row's instant moved by shift (days, the reference's ΔT less
    ephem's, per row) to ephem's universal time."""
    def evaluate(jds, rows):
        jds = numpy.asarray(jds) + shift[rows]
        size = max(1, math.ceil(len(jds) / (4 * pref.WORKERS)))
        chunks = [list(jds[k:k + size]) for k in range(0, len(jds), size)]
        with multiprocessing.get_context("fork").Pool(pref.WORKERS) as pool:
            table = numpy.concatenate(pool.map(_ephem_chunk, chunks))
        sky = Sky()
        sky.lon, sky.lat, sky.dist = table[:, 0::3], table[:, 1::3], table[:, 2::3]
        return sky
    return evaluate


# ---------------------------------------------------------------- the quantities


def _angle(lon1, lat1, lon2, lat2):
    l1, b1, l2, b2 = (numpy.radians(x) for x in (lon1, lat1, lon2, lat2))
    h = numpy.sin((b2 - b1) / 2) ** 2 + numpy.cos(b1) * numpy.cos(b2) * numpy.sin((l2 - l1) / 2) ** 2
    return numpy.degrees(2 * numpy.arcsin(numpy.sqrt(numpy.clip(h, 0.0, 1.0))))


def shadow(sky, rows):
    """gamma, the umbra's and the penumbra's radii and the Moon's
    semidiameter (degrees) of the given rows of a sky."""
    s, m = SUN - 1, MOON - 1
    gamma = _angle(sky.lon[rows, m], sky.lat[rows, m], sky.lon[rows, s] + 180.0, -sky.lat[rows, s])
    moon_km, sun_km = sky.dist[rows, m] * pref.AU_KM, sky.dist[rows, s] * pref.AU_KM
    pm = numpy.degrees(numpy.arcsin(EARTH_KM / moon_km))
    ps = numpy.degrees(numpy.arcsin(EARTH_KM / sun_km))
    ss = numpy.degrees(numpy.arcsin(SUN_KM / sun_km))
    sm = numpy.degrees(numpy.arcsin(MOON_KM / moon_km))
    return gamma, 1.01 * pm + ps - ss, 1.01 * pm + ps + ss, sm


def magnitudes(sky):
    """(umbral, penumbral) magnitudes at every instant of a sky."""
    gamma, umbra, penumbra, sm = shadow(sky, numpy.arange(len(sky.lon)))
    return (umbra + sm - gamma) / (2 * sm), (penumbra + sm - gamma) / (2 * sm)


def quantity(sky, code, a, b, level):
    """The searched quantity of each row (arrays of the rows' codes, bodies and
    levels)."""
    n = len(code)
    rows = numpy.arange(n)
    ca, cb = a - 1, numpy.maximum(b, 1) - 1
    lon_a, lat_a = sky.lon[rows, ca], sky.lat[rows, ca]
    lon_b = numpy.where(b > 0, sky.lon[rows, cb], 0.0)
    out = numpy.full(n, numpy.nan)
    pick = code == CROSS_DIFFERENCE
    out[pick] = wrap(lon_a - lon_b - level)[pick]
    pick = code == CROSS_LATITUDE
    out[pick] = lat_a[pick]
    pick = code == EXTREME_SEPARATION
    out[pick] = _angle(lon_a, lat_a, sky.lon[rows, cb], sky.lat[rows, cb])[pick]
    pick = (code == EXTREME_LONGITUDE)
    out[pick] = lon_a[pick]
    pick = code == EXTREME_DISTANCE
    out[pick] = sky.dist[rows, ca][pick]
    pick = (code == EXTREME_GAMMA) | (code == CROSS_SHADOW)
    if pick.any():
        gamma, umbra, penumbra, sm = shadow(sky, rows[pick])
        edge = numpy.choose(level[pick].astype(int), [penumbra + sm, umbra + sm, umbra - sm])
        out[pick] = numpy.where(code[pick] == EXTREME_GAMMA, gamma, gamma - edge)
    pick = (code == CROSS_ALTITUDE) | (code == CROSS_HOUR_ANGLE)
    if pick.any():
        phi = math.radians(sky.latitude)
        ra, dec = numpy.radians(lon_a[pick]), numpy.radians(lat_a[pick])
        hour = sky.last[pick] - numpy.degrees(ra)
        altitude = numpy.degrees(numpy.arcsin(numpy.sin(phi) * numpy.sin(dec)
                                              + math.cos(phi) * numpy.cos(dec) * numpy.cos(numpy.radians(hour))))
        moon = a[pick] == MOON
        limb = numpy.where(moon, numpy.degrees(numpy.arcsin(MOON_KM / (sky.dist[rows[pick], ca[pick]]
                                                                        * pref.AU_KM))), 0.0)
        out[pick] = numpy.where(code[pick] == CROSS_ALTITUDE, altitude + limb - level[pick], wrap(hour))
    return out


class Searches:
    """Rows to search: code, a, b, level and the library's instant t and the
    bracket half-width (days), arrays."""

    def __init__(self, rows):
        self.code = numpy.array([r[0] for r in rows], dtype=int)
        self.a = numpy.array([r[1] for r in rows], dtype=int)
        self.b = numpy.array([r[2] for r in rows], dtype=int)
        self.level = numpy.array([r[3] for r in rows], dtype=float)
        self.t = numpy.array([r[4] for r in rows], dtype=float)
        bracket = numpy.array([r[5] for r in rows], dtype=float)
        self.lo, self.hi = self.t - bracket, self.t + bracket

    def limit_contacts(self, events, greatest):
        """A contact's bracket ends at its eclipse's greatest instant
        (greatest(eclipse), nan: not limited), before it for P1, U1 and U2,
        after it for the others: a short totality or a grazing eclipse
        has its two contacts of one edge within one bracket."""
        for k, e in enumerate(events):
            if e["kind"] != "contact" or math.isnan(greatest(e["eclipse"])):
                continue
            middle = greatest(e["eclipse"])
            width = self.hi[k] - self.lo[k]
            if CONTACT_NAMES.index(e["contact"]) < 3:
                self.lo[k], self.hi[k] = min(self.lo[k], middle - width / 2), middle
            else:
                self.lo[k], self.hi[k] = middle, max(self.hi[k], middle + width / 2)


def _function(evaluate, s, rows, t):
    """The function whose root is searched, at instants t of the rows: the
    quantity, or its derivative for an extreme."""
    extreme = numpy.isin(s.code[rows], EXTREMES)
    h = DERIVATIVE_STEP
    times = numpy.concatenate([numpy.where(extreme, t - h, t), t[extreme] + h])
    index = numpy.concatenate([rows, rows[extreme]])
    sky = evaluate(times, index)
    q = quantity(sky, s.code[index], s.a[index], s.b[index], s.level[index])
    n = len(rows)
    out = q[:n].copy()
    later = q[n:]
    step = later - q[:n][extreme]
    step = numpy.where(s.code[rows][extreme] == EXTREME_LONGITUDE, wrap(step), step)
    out[extreme] = step / (2 * h)
    return out


def solve(evaluate, s):
    """The roots of the searches near their instants (nan where the bracket
    holds no change of sign). evaluate(instants, rows) -> Sky."""
    n = len(s.t)
    a, b = s.lo.copy(), s.hi.copy()
    every = numpy.arange(n)
    f = _function(evaluate, s, numpy.concatenate([every, every]), numpy.concatenate([a, b]))
    fa, fb = f[:n], f[n:]
    found = numpy.sign(fa) != numpy.sign(fb)
    root = numpy.full(n, numpy.nan)
    kept = numpy.zeros(n, dtype=int)  # +1: a kept last time, -1: b kept
    active = found.copy()
    for step in range(200):
        rows = numpy.nonzero(active & (b - a > TOLERANCE))[0]
        if len(rows) == 0:
            break
        denominator = fb[rows] - fa[rows]
        c = numpy.where(denominator != 0, (a[rows] * fb[rows] - b[rows] * fa[rows]) / numpy.where(
            denominator != 0, denominator, 1.0), 0.5 * (a[rows] + b[rows]))
        if step % 5 == 4:
            c = 0.5 * (a[rows] + b[rows])
        c = numpy.clip(c, a[rows], b[rows])
        fc = _function(evaluate, s, rows, c)
        same_as_a = numpy.sign(fc) == numpy.sign(fa[rows])
        # The root in [c, b]: a moves; b kept twice halves fb (Illinois).
        move_a, move_b = rows[same_as_a], rows[~same_as_a]
        a[move_a], fa[move_a] = c[same_as_a], fc[same_as_a]
        fb[move_a[kept[move_a] == -1]] *= 0.5
        kept[move_a] = -1
        b[move_b], fb[move_b] = c[~same_as_a], fc[~same_as_a]
        fa[move_b[kept[move_b] == 1]] *= 0.5
        kept[move_b] = 1
        done = fc == 0
        a[rows[done]] = b[rows[done]] = c[done]
    root[found] = 0.5 * (a + b)[found]
    return root


# ---------------------------------------------------------------- the events' searches


def almanac_search(e):
    """(code, a, b, level, bracket) of the search of a library event, or
    None for a kind not searched."""
    kind, body, other = e["kind"], e["body"], e["other"]
    if kind in PHASE_LEVELS:
        return CROSS_DIFFERENCE, MOON, SUN, PHASE_LEVELS[kind], BRACKETS["phase"]
    if kind in SEASON_LEVELS:
        return CROSS_DIFFERENCE, SUN, 0, SEASON_LEVELS[kind], BRACKETS["season"]
    if kind in ("conjunction", "inferior_conjunction", "superior_conjunction", "opposition"):
        return CROSS_DIFFERENCE, body, SUN, 180.0 if kind == "opposition" else 0.0, BRACKETS[kind]
    if kind.startswith("greatest_elongation"):
        return EXTREME_SEPARATION, body, SUN, 0.0, BRACKETS[kind]
    if kind.startswith("station"):
        return EXTREME_LONGITUDE, body, 0, 0.0, BRACKETS[kind]
    if kind in ("perigee", "apogee"):
        return EXTREME_DISTANCE, MOON, 0, 0.0, BRACKETS[kind]
    if kind.endswith("_node"):
        return CROSS_LATITUDE, MOON, 0, 0.0, BRACKETS[kind]
    if kind in ("moon_conjunction", "planet_conjunction"):
        return CROSS_DIFFERENCE, body, other, 0.0, BRACKETS[kind]
    if kind in alm.ECLIPSES:
        return EXTREME_GAMMA, MOON, SUN, 0.0, BRACKETS["eclipse"]
    return None


def day_search(e):
    """The same for an event of a day at a place."""
    kind, body = e["kind"], e["body"]
    if kind == "transit":
        return CROSS_HOUR_ANGLE, body, 0, 0.0, BRACKETS["day"]
    if kind in ("rise", "set"):
        level = -50.0 / 60.0 if body == SUN else -34.0 / 60.0
    else:
        level = {"civil": -6.0, "naut": -12.0, "astro": -18.0}[kind.split("_")[0]]
    return CROSS_ALTITUDE, body, 0, level, BRACKETS["day"]


def with_contacts(events):
    """The events, each eclipse followed by its contacts as events of the kind
    "contact" (the library's instant, which edge)."""
    out = []
    for e in events:
        out.append(e)
        if e["kind"] in alm.ECLIPSES:
            for k, t in enumerate(e["contacts"]):
                if not math.isnan(t):
                    out.append({"kind": "contact", "body": MOON, "other": MOON, "jd": t,
                                "edge": CONTACT_EDGES[k], "contact": CONTACT_NAMES[k],
                                "dt": e["dt"], "eclipse": e})
    return out


def searches(events, search_of):
    rows, kept = [], []
    for e in events:
        if e["kind"] == "contact":
            found = (CROSS_SHADOW, MOON, SUN, float(e["edge"]), BRACKETS["contact"])
        else:
            found = search_of(e)
        if found is not None:
            code, a, b, level, bracket = found
            rows.append((code, a, b, level, e["jd"], bracket))
            kept.append(e)
    return Searches(rows), kept


def reference_instants(events, search_of, evaluate):
    """Each event searched gets "ref", the reference's instant (nan when not
    found), and "ref_dt", the reference's ΔT there; an eclipse also
    "ref_umbral" and "ref_penumbral". Returns the events searched."""
    kept = []
    # The contacts after their eclipses, whose greatest instant bounds them.
    for part in ([e for e in events if e["kind"] != "contact"], [e for e in events if e["kind"] == "contact"]):
        s, found = searches(part, search_of)
        if not found:
            continue
        s.limit_contacts(found, lambda eclipse: eclipse.get("ref", math.nan))
        root = solve(lambda t, rows: evaluate(t), s)
        there = numpy.where(numpy.isnan(root), s.t, root)
        sky = evaluate(there)
        eclipse = numpy.array([e["kind"] in alm.ECLIPSES for e in found], dtype=bool)
        if eclipse.any():
            umbral, penumbral = magnitudes(sky)
        for k, e in enumerate(found):
            e["ref"], e["ref_dt"] = float(root[k]), float(sky.dt[k])
            if eclipse[k]:
                e["ref_umbral"], e["ref_penumbral"] = float(umbral[k]), float(penumbral[k])
        kept += found
    return kept


def ephem_instants(events):
    """Each event with a reference instant gets "ephem": python3-ephem's
    instant on the reference's universal time (nan when not found); an
    eclipse also "ephem_umbral" and "ephem_penumbral"."""
    import ephem

    own = {"new_moon": ephem.next_new_moon, "first_quarter": ephem.next_first_quarter_moon,
           "full_moon": ephem.next_full_moon, "last_quarter": ephem.next_last_quarter_moon,
           "march_equinox": ephem.next_vernal_equinox, "june_solstice": ephem.next_summer_solstice,
           "september_equinox": ephem.next_autumnal_equinox,
           "december_solstice": ephem.next_winter_solstice}
    found = [e for e in events if not math.isnan(e["ref"])]
    searched = []
    for e in found:
        if e["kind"] in own:
            start = e["ref"] - (3.0 if e["kind"] in PHASE_LEVELS else 30.0)
            d = own[e["kind"]](ephem.Date(start - alm.DUBLIN))
            jd = float(d) + alm.DUBLIN
            e["ephem"] = jd + (ephem.delta_t(d) - e["ref_dt"]) / SECONDS_PER_DAY
        else:
            searched.append(e)
    for part in ([e for e in searched if e["kind"] != "contact"], [e for e in searched if e["kind"] == "contact"]):
        s, kept = searches(part, almanac_search)
        if not kept:
            continue
        # Around the reference's instants.
        moved = numpy.array([e["ref"] for e in kept]) - s.t
        s.t, s.lo, s.hi = s.t + moved, s.lo + moved, s.hi + moved
        s.limit_contacts(kept, lambda eclipse: eclipse.get("ephem", math.nan))
        shift = numpy.array([(e["ref_dt"] - ephem.delta_t(ephem.Date(e["ref"] - alm.DUBLIN))) / SECONDS_PER_DAY
                             for e in kept])
        evaluate = ephem_sky(shift)
        root = solve(evaluate, s)
        there = numpy.where(numpy.isnan(root), s.t, root)
        eclipse = numpy.array([e["kind"] in alm.ECLIPSES for e in kept], dtype=bool)
        if eclipse.any():
            umbral, penumbral = magnitudes(evaluate(there, numpy.arange(len(kept))))
        for k, e in enumerate(kept):
            e["ephem"] = float(root[k])
            if eclipse[k]:
                e["ephem_umbral"], e["ephem_penumbral"] = float(umbral[k]), float(penumbral[k])


def _ephem_day_chunk(args):
    import ephem

    place, chunk = args
    _, lat, lon, height = place
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), height, 0
    made = {b: alm._EPHEM[b]() for b in range(1, 10)}
    out = []
    for body_number, kind, t in chunk:
        body = made[body_number]
        o.date = ephem.Date(t - 0.05 - alm.DUBLIN)
        if kind == "transit":
            out.append(ephem.julian_date(o.next_transit(body)))
            continue
        if kind in ("rise", "set"):
            o.horizon = "-0:50" if body_number == SUN else "-0:34"
            center = body_number != MOON
        else:
            o.horizon = {"civil": "-6", "naut": "-12", "astro": "-18"}[kind.split("_")[0]]
            center = True
        rising = kind == "rise" or kind.endswith("dawn")
        try:
            out.append(ephem.julian_date((o.next_rising if rising else o.next_setting)(body, use_center=center)))
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            out.append(math.nan)
    return out


def ephem_day_instants(events, place):
    """python3-ephem's rises, sets, transits and twilights near the
    reference's instants: "ephem", on ephem's universal time; the events
    searched in chunks on every processor."""
    found = [e for e in events if not math.isnan(e["ref"])]
    work = [(e["body"], e["kind"], e["ref"]) for e in found]
    size = max(1, math.ceil(len(work) / (4 * pref.WORKERS)))
    chunks = [(place, work[k:k + size]) for k in range(0, len(work), size)]
    with multiprocessing.get_context("fork").Pool(pref.WORKERS) as pool:
        answers = [jd for out in pool.map(_ephem_day_chunk, chunks) for jd in out]
    for e, jd in zip(found, answers):
        e["ephem"] = jd


# ---------------------------------------------------------------- pairing


def pair_with(others, precise, key, window=None):
    """Each precise event gets e[key]: the instant of the same kind and bodies
    among the others (another theory's or ΔT's events), nearest within the
    pairing window (the kind's, or `window` days), nan when there is none;
    an eclipse also its magnitudes (key_umbral, key_penumbral), a contact
    the other's contact of the same edge."""
    by_key = {}
    for e in others:
        by_key.setdefault((e["kind"], e["body"], e["other"]), []).append(e)
    times = {}
    for k, v in by_key.items():
        v.sort(key=lambda e: e["jd"])
        times[k] = [e["jd"] for e in v]
    for e in precise:
        e[key] = math.nan
        kind = (e["kind"], e["body"], e["other"])
        if e["kind"] == "contact" or kind not in by_key:
            continue
        i = bisect.bisect_left(times[kind], e["jd"])
        candidates = by_key[kind][max(0, i - 1):i + 1]
        reach = window if window is not None else alm.WINDOW[alm.group_of(e["kind"])]
        best = min(candidates, key=lambda p: abs(p["jd"] - e["jd"]), default=None)
        if best is not None and abs(best["jd"] - e["jd"]) <= reach:
            e[key] = best["jd"]
            if e["kind"] in alm.ECLIPSES:
                e[key + "_umbral"], e[key + "_penumbral"] = best["umbral"], best["penumbral"]
                e[key + "_contacts"] = best["contacts"]
    for e in precise:
        if e["kind"] == "contact" and key + "_contacts" in e["eclipse"]:
            e[key] = e["eclipse"][key + "_contacts"][CONTACT_NAMES.index(e["contact"])]
