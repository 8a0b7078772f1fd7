"""A night's sky and an eclipse's path as matplotlib figures (matplotlib is
imported here only)."""

import math as _math
import numbers as _numbers

import matplotlib.dates as _dates
import matplotlib.patheffects as _effects
import numpy as _np
from matplotlib.collections import PolyCollection as _PolyCollection
from matplotlib.figure import Figure as _Figure
from matplotlib.transforms import blended_transform_factory as _blended

from . import _arrays, _solar, _zones

__all__ = ["night", "night_span", "eclipse_path", "path_segments"]

_DAY = _np.timedelta64(1, "D")

# The Sun's geometric altitude at the edges of the twilights, degrees, and
# the shade of each band: opaque blues, darker as the sky is.
_TWILIGHTS = (
    ("civil twilight", -6.0, -50.0 / 60.0, "#b9cde5"),
    ("nautical twilight", -12.0, -6.0, "#7f9cc4"),
    ("astronomical twilight", -18.0, -12.0, "#4a6a9a"),
    ("night", -90.0, -18.0, "#22355a"),
)
# Light hues that stay apart from each other and from the two darkest bands
# for the common colour vision deficiencies as well (chosen by their
# distances in CIELAB under the simulations of protanopia, deuteranopia and
# tritanopia of Machado et al. 2009); a dark edge keeps them off the light
# bands.
_COLOURS = {
    "mercury": "#B3DE69",
    "venus": "#FFAABB",
    "mars": "#EE6677",
    "jupiter": "#A6761D",
    "saturn": "#AAAA00",
    "uranus": "#99DDFF",
    "neptune": "#9999FF",
    "sun": "#F0E442",
    "moon": "#FFFFFF",
}
_EDGE = [_effects.Stroke(linewidth=3.0, foreground="#101010", alpha=0.4), _effects.Normal()]
_TEXT_EDGE = [_effects.Stroke(linewidth=2.5, foreground="#101010", alpha=0.8), _effects.Normal()]
_LOWEST, _HIGHEST = -30.0, 90.0  # the altitudes the picture shows


def _sun_events(events, kind):
    return events[(events["body"] == "sun") & (events["kind"] == kind)]["ut"]


def night_span(lat, lon, day, utc_offset=None, height=0.0, tz=None):
    """(start, end) of the local night of ``day``, datetime64[s] of UT.

    The night of a day is the evening's: it starts at the Sun's first set
    at or after local noon of that day, before local noon of the next day,
    and ends at the Sun's first rise after that set, so that where the Sun
    sets after local midnight the night still follows the evening it
    belongs to. Where the Sun does not set between those two noons (the
    midnight Sun, the polar night) the night is the whole local day, from
    0h to 24h of local time. Where it sets but does not rise within 24
    hours after the set (the first day of the polar night), the night ends
    24 hours after the set. The instants are those of
    ``planete.day_events``, to the second. tz: a time zone instead of
    utc_offset, as for ``planete.day_events``: its local noons and
    midnights, the local day 23 or 25 hours long on the day of a change.
    """
    day = _np.datetime64(day, "D")
    zone = _zones.clock(utc_offset, tz)
    # The local days of day to day + 2 hold every set before the next noon
    # and every rise within 24 hours after it.
    if zone is None:
        minutes = _arrays._offset_minutes(0 if utc_offset is None else utc_offset)
        midnight = day.astype("M8[s]") - _np.timedelta64(minutes, "m")
        noon = midnight + _np.timedelta64(12, "h")
        next_noon, next_midnight = noon + _DAY, midnight + _DAY
        events = _arrays.day_events(_np.arange(day, day + 3), lat, lon, utc_offset, height)
    else:
        midnight, next_midnight = _zones.midnight(day, zone), _zones.midnight(day + 1, zone)
        noon, next_noon = _zones.midnight(day, zone, 12), _zones.midnight(day + 1, zone, 12)
        events = _arrays.day_events(_np.arange(day, day + 3), lat, lon, height=height, tz=zone)
    sets = _sun_events(events, "set")
    sets = sets[(sets >= noon) & (sets < next_noon)]
    if sets.size == 0:
        return midnight, next_midnight
    start = sets.min()
    rises = _sun_events(events, "rise")
    rises = rises[(rises > start) & (rises <= start + _DAY)]
    return start, (rises.min() if rises.size else start + _DAY)


def _step(step_minutes):
    """step_minutes as a whole number of minutes, 1 or more; a step longer
    than any night is taken as two days (the night's start and end only)."""
    if isinstance(step_minutes, _numbers.Real) and not isinstance(step_minutes, (bool, _np.bool_)):
        whole = 0
        if isinstance(step_minutes, _numbers.Integral):
            whole = int(step_minutes)
        elif _math.isfinite(float(step_minutes)) and float(step_minutes).is_integer():
            whole = int(step_minutes)
        if whole >= 1:
            return min(whole, 2 * 24 * 60)
    raise ValueError(f"step_minutes must be a whole number of minutes, 1 or more, got {step_minutes!r}")


def _band_spans(edges, inside):
    """(start, end) of each run of samples in a band, in the axis's numbers:
    a sample stands for the time from the midpoint before it to the one
    after it (edges), so that two bands meet with no gap between them."""
    changes = _np.flatnonzero(_np.diff(_np.concatenate(([0], inside.astype(_np.int8), [0]))))
    return [(edges[first], edges[last]) for first, last in zip(changes[::2], changes[1::2])]


def _shade(axes, x, sun_geometric):
    """The twilights and the night as opaque bands of the axes' height,
    one collection each, below the curves."""
    edges = _np.concatenate((x[:1], (x[:-1] + x[1:]) / 2, x[-1:]))
    spread = _blended(axes.transData, axes.transAxes)
    for name, low, high, colour in _TWILIGHTS:
        spans = _band_spans(edges, (sun_geometric >= low) & (sun_geometric < high))
        boxes = [[(start, 0.0), (end, 0.0), (end, 1.0), (start, 1.0)] for start, end in spans]
        band = _PolyCollection(
            boxes, facecolors=colour, edgecolors="none", linewidths=0, antialiased=False, transform=spread, zorder=0, label=name
        )
        axes.add_collection(band, autolim=False)


def _label_curves(axes, x, altitudes, names):
    """Each body's name just above its curve: at the highest point of the
    curve whose name's box (about, in fractions of the axes) meets none set
    before it (the highest curves are named first), else where it is
    farthest from them; within the picture and off its edges."""
    span = x[-1] - x[0]
    boxes = []  # (left, bottom, right, top) of the names set, fractions of the axes
    inner = (x > x[0] + 0.05 * span) & (x < x[-1] - 0.05 * span)

    def box(j, y, name):
        across, up = (x[j] - x[0]) / span, (y[j] - _LOWEST) / (_HIGHEST - _LOWEST)
        half = 0.0075 * len(name) + 0.01
        return (across - half, up, across + half, up + 0.06)

    def overlap(a):
        return max([min(a[2], b[2]) - max(a[0], b[0]) for b in boxes if min(a[3], b[3]) > max(a[1], b[1])] + [0.0])

    for i in _np.argsort(-_np.max(altitudes, axis=0), kind="stable"):
        y = altitudes[:, i]
        candidates = _np.flatnonzero(inner & (y > _LOWEST + 4) & (y < _HIGHEST - 8))
        if candidates.size == 0:
            continue
        candidates = candidates[:: max(1, candidates.size // 120)]
        best = min(candidates, key=lambda j: (overlap(box(j, y, names[i])), -y[j]))
        boxes.append(box(best, y, names[i]))
        axes.annotate(
            names[i],
            (x[best], y[best]),
            xytext=(0, 4),
            textcoords="offset points",
            ha="center",
            va="bottom",
            color=_COLOURS[names[i]],
            fontsize="medium",
            fontweight="bold",
            path_effects=_TEXT_EDGE,
        )


def _hour_ticks(axes, hours):
    """Ticks at whole local hours, 18:00, every two hours (three for a night
    of more than sixteen)."""
    every = 2 if hours <= 16 else 3
    axes.xaxis.set_major_locator(_dates.HourLocator(byhour=range(0, 24, every)))
    axes.xaxis.set_minor_locator(_dates.HourLocator())
    axes.xaxis.set_major_formatter(_dates.DateFormatter("%H:%M"))


def _offset_label(minutes):
    """The axis's name of a clock offset from UT: UT+05:45, UT-03:30, UT+00:00."""
    sign = "-" if minutes < 0 else "+"
    return f"UT{sign}{abs(minutes) // 60:02d}:{abs(minutes) % 60:02d}"


def night(
    lat, lon, day, utc_offset=None, height=0.0, step_minutes=2, pressure=_arrays._PRESSURE, temperature=_arrays._TEMPERATURE, tz=None
):
    """A figure of each body's altitude through the local night of ``day``.

    lat, lon, height: the place, as for ``planete.observe``; day: a date
    (datetime64, ``date`` or 'YYYY-MM-DD'); utc_offset: the local clock's
    offset from UT (hours), the time axis is local. The night is
    ``night_span``'s: from the Sun's first set at or after local noon of
    that day to its next rise (the evening's set even where it falls after
    local midnight), or the whole local day where the Sun does not set
    between that noon and the next (the midnight Sun, the polar night).
    The altitudes are ``planete.observe``'s (apparent, with the refraction
    of pressure and temperature) every ``step_minutes`` minutes (a whole
    number, 1 or more; anything else is a ValueError) from the night's
    start and at its end; each curve's data are those instants (local
    datetime64 seconds) and altitudes. Civil, nautical and astronomical
    twilight and the night are shaded from the Sun's geometric altitude
    (opaque bands, each sample standing for the time to the midpoints
    beside it, so that they meet without seams), the horizon is drawn, each
    curve is named beside it in its colour (hues that stay apart for the
    common colour vision deficiencies), the ticks are whole local hours
    (18:00), and the Moon's legend entry gives its illuminated fraction at
    mid-night. lat, lon and utc_offset may be texts as planete-tabel takes
    them ('46.77N', '23.59E', '+02:00'). tz: a time zone instead of
    utc_offset (``night_span``): the curves' data are then the instants in
    UT (datetime64 seconds) and the time axis is labelled in the zone's wall
    clock, so that a night of a change is drawn without a gap or a fold
    (its ticks show the repeated or the skipped hour). Returns a
    ``matplotlib.figure.Figure``.
    """
    step = _step(step_minutes)
    lat = float(_arrays._degrees("latitude", lat))
    lon = float(_arrays._degrees("longitude", lon))
    zone = _zones.clock(utc_offset, tz)
    minutes = _arrays._offset_minutes(0 if utc_offset is None or zone is not None else utc_offset)
    start, end = night_span(lat, lon, day, utc_offset, height, tz)
    times = _np.arange(start, end, _np.timedelta64(step, "m"))
    times = _np.append(times, end)
    jd = _arrays.julian_day(times)
    sky = _arrays.observe(jd, lat, lon, height, pressure, temperature)
    sun = _arrays.BODIES.index("sun")
    sun_geometric = _arrays.observe(jd, lat, lon, height, 0.0)["altitude_degrees"][:, sun]
    moon = _arrays.BODIES.index("moon")
    lit = float(_arrays.phases(jd[len(jd) // 2])["illuminated_fraction"][moon])
    local = times + _np.timedelta64(minutes, "m") if zone is None else times

    figure = _Figure(figsize=(10, 6), layout="constrained")
    axes = figure.add_subplot()
    altitudes = sky["altitude_degrees"]
    for i, body in enumerate(_arrays.BODIES):
        label = f"{body} ({lit:.0%} lit)" if body == "moon" else body
        width = 2.2 if body in ("sun", "moon") else 1.8
        axes.plot(local, altitudes[:, i], color=_COLOURS[body], lw=width, label=label, path_effects=_EDGE, zorder=3)
    x = _dates.date2num(local)
    _shade(axes, x, sun_geometric)
    axes.axhline(0.0, color="white", lw=1.2, label="horizon", zorder=2, path_effects=_EDGE)
    _label_curves(axes, x, altitudes, _arrays.BODIES)
    axes.set_ylim(_LOWEST, _HIGHEST)
    axes.set_xlim(local[0], local[-1])
    _hour_ticks(axes, (end - start) / _np.timedelta64(1, "h"))
    axes.set_ylabel("altitude (degrees)")
    if zone is None:
        axes.set_xlabel(f"local time ({_offset_label(minutes)})")
    else:
        locator = _dates.AutoDateLocator(tz=zone)
        axes.xaxis.set_major_locator(locator)
        axes.xaxis.set_major_formatter(_dates.DateFormatter("%H:%M", tz=zone))
        marks = sorted({_zones.abbreviation(t, zone) for t in (start, end)})
        axes.set_xlabel(f"local time ({zone.key}, {'/'.join(marks)})")
    axes.set_title(f"{_np.datetime64(day, 'D')}, latitude {lat:g}, longitude {lon:g}")
    axes.grid(color="white", alpha=0.18, zorder=1)
    axes.set_axisbelow(False)
    axes.legend(loc="upper left", bbox_to_anchor=(1.01, 1.0), fontsize="small")
    return figure


def path_segments(latitudes, longitudes):
    """The runs of a line of places without NaN, each cut where it crosses
    the antimeridian (two neighbours more than 180 degrees apart in
    longitude): a list of (latitudes, longitudes) arrays."""
    lat = _np.asarray(latitudes, dtype=float)
    lon = _np.asarray(longitudes, dtype=float)
    runs, start = [], None
    for i in range(lat.size + 1):
        good = i < lat.size and not (_np.isnan(lat[i]) or _np.isnan(lon[i]))
        cut = good and start is not None and abs(lon[i] - lon[i - 1]) > 180.0
        if start is not None and (not good or cut):
            if i - start >= 2:
                runs.append((lat[start:i], lon[start:i]))
            start = None
        if good and start is None:
            start = i
    return runs


def eclipse_path(greatest, step_minutes=2.0, delta_t=None, coastlines=None):
    """A figure of the path of an eclipse of the Sun on a latitude-longitude
    map: the central line and the northern and southern limits of the umbra
    (``planete.solar_eclipse_path`` every ``step_minutes``), the penumbra's
    limits and the curves of the eclipse at sunrise or sunset
    (``planete.solar_eclipse_penumbra``), the place of
    greatest eclipse marked, on plain axes (degrees, east positive), the
    lines cut at the antimeridian.

    greatest: an instant within half a day of greatest eclipse (a JD of UT
    or a datetime64). coastlines: None draws the coastlines of cartopy's
    ``GSHHSFeature(scale="c", levels=[1])`` where python3-cartopy is
    installed (read from its files, never downloaded) and none where it is
    not; False draws none. Returns a matplotlib Figure.
    """
    path = _solar.solar_eclipse_path(greatest, step_minutes, delta_t)
    jd = _arrays._span_end("greatest", greatest)
    eclipse = _solar.solar_eclipses(jd - 0.5, jd + 0.5, delta_t)
    figure = _Figure(figsize=(9, 4.8))
    axes = figure.add_subplot(1, 1, 1)
    drawn = False
    if coastlines is None or coastlines:
        drawn = _coastlines(axes)
    penumbra = _solar.solar_eclipse_penumbra(greatest, step_minutes, delta_t)
    for names, label in ((("north", "south"), "limits of the penumbra"),
                         (("limb1", "limb2"), "eclipse at sunrise or sunset")):
        for name in names:
            for lat, lon in path_segments(penumbra[f"{name}_latitude"],
                                          penumbra[f"{name}_longitude"]):
                axes.plot(lon, lat, ":" if name.startswith("limb") else "-",
                          color="#9e9e9e" if name.startswith("limb") else "#ef6c00",
                          linewidth=1.0, label=label)
                label = None
    for name, colour, style in (("central", "#c62828", "-"), ("north", "#1565c0", "--"),
                                ("south", "#1565c0", "--")):
        label = {"central": "central line", "north": "limits of the umbra"}.get(name)
        for lat, lon in path_segments(path[f"{name}_latitude"], path[f"{name}_longitude"]):
            axes.plot(lon, lat, style, color=colour, linewidth=1.4, label=label)
            label = None
    if eclipse.size:
        e = eclipse[0]
        axes.plot([e["longitude"]], [e["latitude"]], "*", color="#c62828", markersize=11,
                  label="greatest eclipse")
        day = str(e["ut"].astype("M8[s]")).replace("T", " ")
        duration = "" if _np.isnan(e["duration_s"]) else (
            f", {int(e['duration_s'] // 60)}m{int(round(e['duration_s'] % 60)):02d}s")
        axes.set_title(f"{e['kind']} eclipse of the Sun, greatest {day} UT{duration}")
    axes.set_xlim(-180, 180)
    axes.set_ylim(-90, 90)
    axes.set_aspect("equal")
    axes.set_xlabel("longitude, degrees east")
    axes.set_ylabel("latitude, degrees")
    axes.grid(True, linewidth=0.3)
    axes.legend(loc="lower left", fontsize=8)
    axes.coastlines_drawn = drawn
    return figure


def _coastlines(axes):
    """The coarse GSHHS coastlines where cartopy is installed; False else."""
    try:
        from cartopy.feature import GSHHSFeature
    except ImportError:
        return False
    for geometry in GSHHSFeature(scale="c", levels=[1]).geometries():
        for polygon in getattr(geometry, "geoms", [geometry]):
            xs, ys = polygon.exterior.xy
            axes.plot(xs, ys, color="#777777", linewidth=0.4)
    return True
