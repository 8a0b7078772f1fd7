"""Named time zones for the package's local days: ``tz=`` beside
``utc_offset=``, from the standard library's zoneinfo over the system's
time zone database (Debian's tzdata).

A zone's local day runs from one local midnight to the next: 24 hours, or
23 and 25 on the days of a change of its offset. A local time that a change
skips or repeats is read with the offset before the change (``fold=0``),
midnight among them. The library's days are of 24 hours at a fixed offset,
so a day of a zone is searched at the offset of its midnight, and, on the
day of a change, again at the offset of the next midnight: a longer day
takes the events of the second search after the first's 24 hours, a
shorter one drops those after its end (a level crossed only outside it is
then on the side it was before that crossing).
"""

import datetime as _datetime
import zoneinfo as _zoneinfo

import numpy as _np

from . import _planete

_UTC = _datetime.timezone.utc
_DAY = _np.timedelta64(1, "D")
_SECOND = _np.timedelta64(1, "s")

# The levels of the kinds of events, and the states of each level not
# crossed (EVENT_KINDS's names).
_LEVELS = {
    "rise": "horizon",
    "set": "horizon",
    "civil_dawn": "-6deg",
    "civil_dusk": "-6deg",
    "nautical_dawn": "-12deg",
    "nautical_dusk": "-12deg",
    "astronomical_dawn": "-18deg",
    "astronomical_dusk": "-18deg",
}
_RISING = {"rise", "civil_dawn", "nautical_dawn", "astronomical_dawn"}
_NAMES = _planete.names()
_BODIES = tuple(_NAMES["bodies"])
# The day's levels in the order of their states: horizon, -6deg, ...
_DAY_LEVELS = tuple(_NAMES["day_levels"])
# The day number (Julian date at noon) of 1970-01-01.
_DAY_NUMBER_1970 = 2440588


def zone(tz):
    """tz as a ``zoneinfo.ZoneInfo``: one already, or a zone name."""
    if isinstance(tz, _zoneinfo.ZoneInfo):
        return tz
    if isinstance(tz, str):
        try:
            return _zoneinfo.ZoneInfo(tz)
        except (_zoneinfo.ZoneInfoNotFoundError, ValueError):
            raise ValueError(
                f"tz {tz!r}: no such zone in the system's time zone database (names like "
                "'Europe/Bucharest' or 'UTC')"
            ) from None
    raise TypeError(f"tz: a zone name or a zoneinfo.ZoneInfo expected, got {type(tz).__name__}")


def clock(utc_offset, tz):
    """The zone of tz=, or None for the fixed offset of utc_offset= (which
    tz= excludes)."""
    if tz is None:
        return None
    if utc_offset is not None:
        raise ValueError("utc_offset and tz exclude each other: a zone has its own offset at each instant")
    return zone(tz)


def _python_day(day):
    """A datetime64 day as a ``date`` (the years 1 to 9999 only)."""
    value = _np.datetime64(day, "D").astype(object)
    if not isinstance(value, _datetime.date):
        raise ValueError(f"day {day}: a zone's days are of the years 1 to 9999 (Python's datetime)")
    return value


def midnight(day, tz, hour=0):
    """The UT (datetime64[s]) of 0h (or hour) local time of the day in the zone."""
    date = _python_day(day)
    local = _datetime.datetime(date.year, date.month, date.day, hour, tzinfo=tz)
    return _np.datetime64(local.astimezone(_UTC).replace(tzinfo=None), "s")


def offset_minutes(day, tz):
    """The offset at the day's local midnight, minutes; a zone's offset of
    seconds (a local mean time of its history) is refused."""
    seconds = int((_np.datetime64(day, "D").astype("M8[s]") - midnight(day, tz)) / _SECOND)
    if seconds % 60:
        raise ValueError(
            f"day {_np.datetime64(day, 'D')}: the zone's offset there, {seconds} s, is no whole number "
            "of minutes (a local mean time), which the library's days do not take"
        )
    return seconds // 60


def local_times(ut, tz):
    """The local wall clock (datetime64[s]) of UT instants in the zone; NaT stays."""
    out = _np.full(ut.shape, _np.datetime64("NaT"), dtype="M8[s]")
    for i, instant in enumerate(ut.reshape(-1)):
        if _np.isnat(instant):
            continue
        when = instant.astype("M8[s]").astype(object).replace(tzinfo=_UTC)
        out.reshape(-1)[i] = _np.datetime64(when.astimezone(tz).replace(tzinfo=None), "s")
    return out


def abbreviation(ut, tz):
    """The zone's abbreviation at a UT instant (datetime64): EET, EEST."""
    return _np.datetime64(ut, "s").astype(object).replace(tzinfo=_UTC).astimezone(tz).tzname()


def check_aware_days(days, tz):
    """Refuses an aware datetime among the days whose offset is not the
    zone's at its own wall clock."""
    values = days if isinstance(days, (list, tuple)) else _np.asarray(days, dtype=object).reshape(-1)
    if isinstance(days, _datetime.datetime):
        values = [days]
    for value in values:
        if isinstance(value, _datetime.datetime) and value.tzinfo is not None:
            own = value.utcoffset()
            theirs = value.replace(tzinfo=tz).utcoffset()
            if own != theirs:
                raise ValueError(
                    f"day {value.isoformat()}: its offset {own} is not that of tz {tz.key!r} there, {theirs}"
                )


def _level(row):
    """The level that a row crosses or names the side of: horizon, -6deg, ...
    for the day's kinds, the degrees of an altitude level (``altitudes=``);
    None for a transit."""
    kind = str(row["kind"])
    if kind in _LEVELS:
        return _LEVELS[kind]
    if kind in ("ascent", "descent", "always_above_level", "always_below_level"):
        return float(row["level_degrees"])
    return kind.split("_", 2)[2] if kind.startswith("always_") else None


def _state_order(row, levels):
    """Where a state row stands among a day's: the day's levels by level
    then body (the horizon, then the twilights), then the altitudes by
    level, in their order, then body; as the extension writes them."""
    level = _level(row)
    body = _BODIES.index(str(row["body"]))
    if isinstance(level, float):
        return (1, levels.index(level), body)
    return (0, _DAY_LEVELS.index(level), body)


def _jd(second):
    """The Julian date of a datetime64[s], as the program writes an instant
    count's (the day number, less half a day, and the day's part)."""
    count = int(second.astype(_np.int64))
    days, rest = divmod(count, 86400)
    return float(days + _DAY_NUMBER_1970) - 0.5 + float(rest * 1_000_000) / 86_400_000_000.0


def _merged(first, second, start, end, levels):
    """The rows of one day of a change: first searched at the offset of its
    midnight, second (or None) at that of the next midnight; levels the
    altitudes' degrees in their order. An event belongs to the day by its
    unrounded instant, as in planete-tabel, one just before the end of a
    shorter day at its last second."""
    if second is None or (first["kind"] == "fault").any():
        return first
    if end - start >= _DAY and (second["kind"] == "fault").any():
        return second[second["kind"] == "fault"]
    timed = ~_np.isnat(first["ut"])
    events = first[timed]
    states = list(first[~timed])
    if end - start < _DAY:
        inside = events["jd"] < _jd(end)
        kept = events[inside].copy()
        kept["ut"] = _np.minimum(kept["ut"], end - _SECOND)
        dropped = events[~inside]
    else:
        later = second[~_np.isnat(second["ut"])]
        kept = _np.concatenate([events, later[later["jd"] >= _jd(start + _DAY)]])
        dropped = events[:0]
    crossed = {(row["body"], _level(row)) for row in kept if _level(row) is not None}
    # A level crossed on the day has no state; one crossed only after a
    # shorter day's end is on the side it was before its first crossing.
    states = [row for row in states if (row["body"], _level(row)) not in crossed]
    for row in dropped:
        level = _level(row)
        if level is None or (row["body"], level) in crossed:
            continue
        crossed.add((row["body"], level))
        state = row.copy()
        side = "below" if row["kind"] in _RISING or row["kind"] == "ascent" else "above"
        state["kind"] = f"always_{side}_level" if isinstance(level, float) else f"always_{side}_{level}"
        for name in ("ut", "local_time"):
            state[name] = _np.datetime64("NaT")
        for name in ("azimuth_degrees", "altitude_degrees", "jd"):
            state[name] = _np.nan
        states.append(state)
    states.sort(key=lambda row: _state_order(row, levels))
    return _np.concatenate([kept, _np.array(states, dtype=first.dtype)])


def day_events(search, dates, tz, levels=()):
    """The rows of day_events for the local days (datetime64[D]) in the
    zone: search(days, minutes) gives those of days at a fixed offset;
    levels the altitudes' degrees, in their order."""
    unique = _np.unique(dates)
    first = _np.array([offset_minutes(d, tz) for d in unique], dtype=_np.int64)
    after = _np.array([offset_minutes(d + _DAY, tz) for d in unique], dtype=_np.int64)
    runs = {}
    for which, offsets, wanted in (("first", first, _np.ones(unique.size, bool)), ("after", after, first != after)):
        for minutes in _np.unique(offsets[wanted]):
            chosen = unique[wanted & (offsets == minutes)]
            rows = search(chosen, int(minutes))
            for day in chosen:
                runs[(which, day)] = rows[rows["day"] == day]
    pieces = {}
    for day, a, b in zip(unique, first, after):
        start = day.astype("M8[s]") - _np.timedelta64(int(a), "m")
        end = (day + _DAY).astype("M8[s]") - _np.timedelta64(int(b), "m")
        rows = _merged(runs[("first", day)], runs.get(("after", day)) if a != b else None, start, end,
                       list(levels))
        rows = rows.copy()
        rows["local_time"] = local_times(rows["ut"], tz)
        pieces[day] = rows
    if not dates.size:
        return search(dates, 0)
    return _np.concatenate([pieces[day] for day in dates])
