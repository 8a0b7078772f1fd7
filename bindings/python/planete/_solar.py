"""The eclipses of the Sun as structured arrays (the library's
<planete/solar_eclipse.hpp>, always by the precise theory)."""

import numpy as _np

from . import _arrays
from . import _planete

__all__ = [
    "SOLAR_ECLIPSE_KINDS",
    "LOCAL_ECLIPSE_KINDS",
    "SOLAR_ECLIPSE_DTYPE",
    "LOCAL_SOLAR_ECLIPSE_DTYPE",
    "ECLIPSE_PATH_DTYPE",
    "solar_eclipses",
    "local_solar_eclipse",
    "solar_eclipse_path",
    "PENUMBRA_DTYPE",
    "solar_eclipse_penumbra",
]

#: The kinds of a global eclipse of the Sun, in the library's order.
SOLAR_ECLIPSE_KINDS = ("partial", "annular", "total", "hybrid")
#: What a place sees of one.
LOCAL_ECLIPSE_KINDS = ("none", "partial", "annular", "total")

SOLAR_ECLIPSE_DTYPE = _np.dtype([
    ("ut", "M8[s]"), ("jd", "f8"), ("kind", "U7"), ("central", "?"), ("delta_t", "f8"),
    ("latitude", "f8"), ("longitude", "f8"), ("magnitude", "f8"), ("gamma", "f8"),
    ("sun_altitude", "f8"), ("duration_s", "f8"), ("width_km", "f8"),
    ("central_begin_jd", "f8"), ("central_end_jd", "f8"),
])
#: The contacts in the order of the fields c1_jd ... c4_jd: C1, C2, the
#: maximum, C3, C4 (also the order of sun_altitude and sun_azimuth).
_CONTACTS = ("c1", "c2", "maximum", "c3", "c4")
LOCAL_SOLAR_ECLIPSE_DTYPE = _np.dtype([
    ("greatest_jd", "f8"), ("kind", "U7"), ("seen", "?"), ("magnitude", "f8"),
    ("obscuration", "f8"), *[(f"{c}_jd", "f8") for c in _CONTACTS],
    ("sun_altitude", "(5,)f8"), ("sun_azimuth", "(5,)f8"), ("sunrise_jd", "f8"),
    ("sunset_jd", "f8"),
])
ECLIPSE_PATH_DTYPE = _np.dtype([
    ("jd", "f8"), ("central_latitude", "f8"), ("central_longitude", "f8"),
    ("north_latitude", "f8"), ("north_longitude", "f8"), ("south_latitude", "f8"),
    ("south_longitude", "f8"),
])

PENUMBRA_DTYPE = _np.dtype([
    ("jd", "f8"), ("north_latitude", "f8"), ("north_longitude", "f8"),
    ("south_latitude", "f8"), ("south_longitude", "f8"), ("limb1_latitude", "f8"),
    ("limb1_longitude", "f8"), ("limb2_latitude", "f8"), ("limb2_longitude", "f8"),
])

_UNIX_EPOCH_JD = 2440587.5


def _seconds(delta_t):
    if delta_t is None:
        return float("nan")
    seconds = float(delta_t)
    if not _np.isfinite(seconds):
        raise ValueError(f"delta_t must be a finite number of seconds, got {delta_t!r}")
    return seconds


def solar_eclipses(start, end, delta_t=None):
    """Every eclipse of the Sun whose greatest eclipse lies in [start, end).

    start, end: Julian dates of UT or datetime64/datetime instants, within
    the precise theory's years (1000 to 3000; a ``ValueError`` beyond).
    delta_t: TT - UT in seconds (default: the library's). The eclipses are
    always computed by the precise theory (VSOP87's Sun, ELP's Moon) with
    Besselian elements: k = 0.2725076 for the penumbra and 0.272281 for the
    umbra, the WGS84 Earth, a smooth lunar limb.

    Returns a structured array (``SOLAR_ECLIPSE_DTYPE``) in time order:
    ``ut`` and ``jd`` (greatest eclipse, to the second), ``kind`` (one of
    ``SOLAR_ECLIPSE_KINDS``; hybrid: the umbra's radius changes sign along
    the central line), ``central``, ``delta_t`` (seconds used),
    ``latitude`` and ``longitude`` of greatest eclipse (degrees, east
    positive), ``magnitude``, ``gamma`` (Earth radii, negative south),
    ``sun_altitude`` there (degrees), and for a central eclipse
    ``duration_s`` (of the central phase there), ``width_km`` (of the
    path) and ``central_begin_jd``/``central_end_jd`` (the central line's
    ends); NaN where they do not apply.
    """
    first = _arrays._span_end("start", start)
    last = _arrays._span_end("end", end)
    if last < first:
        raise ValueError(f"end {last!r} is before start {first!r}: the span [start, end) is reversed")
    found = _planete.solar_eclipses(first, last, _seconds(delta_t))
    rows = _np.empty(len(found), dtype=SOLAR_ECLIPSE_DTYPE)
    for i, e in enumerate(found):
        rows[i] = (
            _np.datetime64(round((e[2] - _UNIX_EPOCH_JD) * 86400.0), "s"),
            e[2], SOLAR_ECLIPSE_KINDS[e[0]], e[1], e[3], e[4], e[5], e[6], e[7], e[8],
            e[9], e[10], e[11], e[12],
        )
    return rows


def local_solar_eclipse(start, end, latitude, longitude, height=0.0, delta_t=None):
    """The eclipses of the Sun of [start, end) at a place, one row each.

    latitude, longitude (degrees, north and east positive), height (metres
    above the ellipsoid). Every eclipse of ``solar_eclipses(start, end)``
    whose penumbra reaches the place is a row (``LOCAL_SOLAR_ECLIPSE_DTYPE``):
    ``greatest_jd`` (the global eclipse's), ``kind`` (of
    ``LOCAL_ECLIPSE_KINDS``), ``seen`` (some of it with the Sun's centre
    above the horizon, standard refraction), ``magnitude`` and
    ``obscuration`` (the fraction of the Sun's disc covered) at maximum,
    the instants ``c1_jd``, ``c2_jd``, ``maximum_jd``, ``c3_jd``,
    ``c4_jd`` (JD of UT to the second, NaN for those that do not happen),
    ``sun_altitude`` and ``sun_azimuth`` at each (degrees, in that order),
    and ``sunrise_jd``/``sunset_jd`` when the Sun rises or sets during the
    eclipse (NaN else).
    """
    eclipses = solar_eclipses(start, end, delta_t)
    rows = []
    for e in eclipses:
        kind, seen, magnitude, obscuration, times, altitude, azimuth, sunrise, sunset = (
            _planete.local_solar_eclipse(float(e["jd"]), float(latitude), float(longitude),
                                         float(height), _seconds(delta_t)))
        if kind == 0:
            continue
        rows.append((e["jd"], LOCAL_ECLIPSE_KINDS[kind], seen, magnitude, obscuration, *times,
                     altitude, azimuth, sunrise, sunset))
    return _np.array(rows, dtype=LOCAL_SOLAR_ECLIPSE_DTYPE)


def solar_eclipse_path(greatest, step_minutes=1.0, delta_t=None):
    """The path of the umbra (or antumbra) of the eclipse whose greatest
    eclipse is within half a day of ``greatest`` (a JD of UT or a
    datetime64): a row every ``step_minutes`` (1 s to 1 day, on the grid of
    its multiples) from the umbra's first touch of the Earth's limb to its
    last (``ECLIPSE_PATH_DTYPE``): ``jd``, the central line's point and the
    northern and southern limits' points (degrees, east positive; NaN off
    the Earth). A partial eclipse has no row."""
    jd = _arrays._span_end("greatest", greatest)
    found = _planete.solar_eclipse_path(jd, float(step_minutes) / 1440.0, _seconds(delta_t))
    return _np.array(found, dtype=ECLIPSE_PATH_DTYPE)


def solar_eclipse_penumbra(greatest, step_minutes=1.0, delta_t=None):
    """The outline of the partial eclipse of the eclipse near ``greatest``
    (as for ``solar_eclipse_path``): a row every ``step_minutes`` from the
    penumbra's first touch of the Earth to its last (``PENUMBRA_DTYPE``):
    ``jd``, the penumbra's northern and southern limits (where the greatest
    magnitude is 0) and the two points of the Earth's limb on its edge (the
    curves where the eclipse begins or ends at sunrise or sunset), degrees,
    NaN where there is none."""
    jd = _arrays._span_end("greatest", greatest)
    found = _planete.solar_eclipse_penumbra(jd, float(step_minutes) / 1440.0, _seconds(delta_t))
    return _np.array(found, dtype=PENUMBRA_DTYPE)
