"""A night's sky as a matplotlib figure (matplotlib is imported here only)."""

import numpy as _np
from matplotlib.figure import Figure as _Figure

from . import _arrays

__all__ = ["night"]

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


def _sun_event(events, kind, day):
    return events[(events["body"] == "sun") & (events["kind"] == kind) & (events["day"] == day)]["ut"]


def night_span(lat, lon, day, utc_offset=0, height=0.0):
    """(start, end) of the local night of ``day``, datetime64[s] of UT: from
    the Sun's set on that day to its next rise, or the whole local day when
    the Sun does not set on it."""
    day = _np.datetime64(day, "D")
    minutes = _arrays._offset_minutes(utc_offset)
    events = _arrays.day_events([day, day + 1], lat, lon, utc_offset, height)
    day_start = day.astype("M8[s]") - _np.timedelta64(minutes, "m")
    sets = _sun_event(events, "set", day)
    if sets.size == 0:
        return day_start, day_start + _np.timedelta64(1, "D")
    start = sets[-1]
    rises = _sun_event(events, "rise", day + 1)
    end = rises[0] if rises.size else day_start + _np.timedelta64(2, "D")
    return start, end


def night(lat, lon, day, utc_offset=0, height=0.0, step_minutes=2, pressure=1010.0, temperature=10.0):
    """A figure of each body's altitude through the local night of ``day``.

    lat, lon, height: the place, as for ``planete.observe``; day: a date
    (datetime64, ``date`` or 'YYYY-MM-DD'); utc_offset: the local clock's
    offset from UT (hours), the time axis is local. The night runs from the
    Sun's set on that day to its rise the next morning, or over the whole
    local day where the Sun does not set (the midnight Sun, the polar
    night). The altitudes are ``planete.observe``'s (apparent, with the
    refraction of pressure and temperature) every ``step_minutes`` minutes
    and at the night's end; each curve's data are those instants (local
    datetime64 seconds) and altitudes. Civil, nautical and astronomical
    twilight and the night are shaded from the Sun's geometric altitude, the horizon is
    drawn, and the Moon's legend entry gives its illuminated fraction at
    mid-night. Returns a ``matplotlib.figure.Figure``.
    """
    step = int(step_minutes)
    if step < 1:
        raise ValueError(f"step_minutes must be a whole number of minutes, 1 or more, got {step_minutes!r}")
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
    offset = f"UT{minutes // 60:+03d}:{abs(minutes) % 60:02d}"
    axes.set_xlabel(f"local time ({offset})")
    axes.set_title(f"{_np.datetime64(day, 'D')}, latitude {lat:g}, longitude {lon:g}")
    axes.grid(alpha=0.3)
    axes.legend(loc="upper left", bbox_to_anchor=(1.01, 1.0), fontsize="small")
    return figure
