"""A night's sky and an eclipse's path as matplotlib figures (matplotlib is
imported here only)."""

import math as _math
import numbers as _numbers

import numpy as _np
from matplotlib.figure import Figure as _Figure

from . import _arrays
from . import _solar

__all__ = ["night", "night_span", "eclipse_path", "path_segments"]

_DAY = _np.timedelta64(1, "D")

# The Sun's geometric altitude at the edges of the twilights, degrees, and
# the shade of each band.
_TWILIGHTS = (
    ("civil twilight", -6.0, -50.0 / 60.0, "#9db7d5"),
    ("nautical twilight", -12.0, -6.0, "#6f8fb8"),
    ("astronomical twilight", -18.0, -12.0, "#46628c"),
    ("night", -90.0, -18.0, "#1f2d45"),
)
_COLOURS = {
    "mercury": "#8c8c8c",
    "venus": "#d9a400",
    "mars": "#c1440e",
    "jupiter": "#b07d48",
    "saturn": "#c9b26a",
    "uranus": "#4fb3bf",
    "neptune": "#3f51b5",
    "sun": "#ff9800",
    "moon": "#555555",
}


def _sun_events(events, kind):
    return events[(events["body"] == "sun") & (events["kind"] == kind)]["ut"]


def night_span(lat, lon, day, utc_offset=0, height=0.0):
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
    ``planete.day_events``, to the second.
    """
    day = _np.datetime64(day, "D")
    minutes = _arrays._offset_minutes(utc_offset)
    midnight = day.astype("M8[s]") - _np.timedelta64(minutes, "m")
    noon = midnight + _np.timedelta64(12, "h")
    # The local days of day to day + 2 hold every set before the next noon
    # and every rise within 24 hours after it.
    events = _arrays.day_events(_np.arange(day, day + 3), lat, lon, utc_offset, height)
    sets = _sun_events(events, "set")
    sets = sets[(sets >= noon) & (sets < noon + _DAY)]
    if sets.size == 0:
        return midnight, midnight + _DAY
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


def _offset_label(minutes):
    """The axis's name of a clock offset from UT: UT+05:45, UT-03:30, UT+00:00."""
    sign = "-" if minutes < 0 else "+"
    return f"UT{sign}{abs(minutes) // 60:02d}:{abs(minutes) % 60:02d}"


def night(lat, lon, day, utc_offset=0, height=0.0, step_minutes=2, pressure=_arrays._PRESSURE, temperature=_arrays._TEMPERATURE):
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
    twilight and the night are shaded from the Sun's geometric altitude, the horizon is
    drawn, and the Moon's legend entry gives its illuminated fraction at
    mid-night. Returns a ``matplotlib.figure.Figure``.
    """
    step = _step(step_minutes)
    minutes = _arrays._offset_minutes(utc_offset)
    start, end = night_span(lat, lon, day, utc_offset, height)
    times = _np.arange(start, end, _np.timedelta64(step, "m"))
    times = _np.append(times, end)
    jd = _arrays.julian_day(times)
    sky = _arrays.observe(jd, lat, lon, height, pressure, temperature)
    sun = _arrays.BODIES.index("sun")
    sun_geometric = _arrays.observe(jd, lat, lon, height, 0.0)["altitude_degrees"][:, sun]
    moon = _arrays.BODIES.index("moon")
    lit = float(_arrays.phases(jd[len(jd) // 2])["illuminated_fraction"][moon])
    local = times + _np.timedelta64(minutes, "m")

    figure = _Figure(figsize=(10, 6), layout="constrained")
    axes = figure.add_subplot()
    for name, low, high, colour in _TWILIGHTS:
        band = (sun_geometric >= low) & (sun_geometric < high)
        axes.fill_between(
            local, 0, 1, where=band, transform=axes.get_xaxis_transform(), color=colour, alpha=0.35, lw=0, step="mid", antialiased=False, label=name
        )
    axes.axhline(0.0, color="black", lw=1.2, label="horizon")
    for i, body in enumerate(_arrays.BODIES):
        label = f"{body} ({lit:.0%} lit)" if body == "moon" else body
        axes.plot(local, sky["altitude_degrees"][:, i], color=_COLOURS[body], lw=1.6, label=label)
    axes.set_ylim(-30, 90)
    axes.set_xlim(local[0], local[-1])
    axes.set_ylabel("altitude (degrees)")
    axes.set_xlabel(f"local time ({_offset_label(minutes)})")
    axes.set_title(f"{_np.datetime64(day, 'D')}, latitude {lat:g}, longitude {lon:g}")
    axes.grid(alpha=0.3)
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
