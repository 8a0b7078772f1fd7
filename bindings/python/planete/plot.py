"""A night's sky as a matplotlib figure (matplotlib is imported here only)."""

import math as _math
import numbers as _numbers

import numpy as _np
from matplotlib import dates as _dates
from matplotlib.figure import Figure as _Figure

from . import _arrays, _zones

__all__ = ["night", "night_span"]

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
    twilight and the night are shaded from the Sun's geometric altitude, the horizon is
    drawn, and the Moon's legend entry gives its illuminated fraction at
    mid-night. tz: a time zone instead of utc_offset (``night_span``):
    the curves' data are then the instants in UT (datetime64 seconds) and
    the time axis is labelled in the zone's wall clock, so that a night of
    a change is drawn without a gap or a fold (its ticks show the repeated
    or the skipped hour). Returns a ``matplotlib.figure.Figure``.
    """
    step = _step(step_minutes)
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
    if zone is None:
        axes.set_xlabel(f"local time ({_offset_label(minutes)})")
    else:
        locator = _dates.AutoDateLocator(tz=zone)
        axes.xaxis.set_major_locator(locator)
        axes.xaxis.set_major_formatter(_dates.DateFormatter("%H:%M", tz=zone))
        marks = sorted({_zones.abbreviation(t, zone) for t in (start, end)})
        axes.set_xlabel(f"local time ({zone.key}, {'/'.join(marks)})")
    axes.set_title(f"{_np.datetime64(day, 'D')}, latitude {lat:g}, longitude {lon:g}")
    axes.grid(alpha=0.3)
    axes.legend(loc="upper left", bbox_to_anchor=(1.01, 1.0), fontsize="small")
    return figure
