"""The functions of planete over Dask arrays and dataframes.

Each function takes what its numpy counterpart takes, as Dask collections,
and returns a lazy collection whose blocks the numpy function computes:

- a Dask array of instants (or of instants and places, broadcast against
  each other) gives a Dask array of the same chunks with the numpy
  function's structured dtype (``map_blocks``);
- Dask Series (columns of one dataframe, partitioned alike) give a Dask
  DataFrame of flat columns, one partition per partition
  (``map_partitions``);
- ``day_events`` over a Dask array of days gives a Dask DataFrame of the
  events, one partition per chunk of days;
- ``almanac`` over a long span gives a Dask DataFrame of the events, one
  partition per part of the span, in time order.

Every partition is ``planete.to_frame`` of the numpy function's result, and
the ``meta`` of the collection is ``to_frame`` of an empty result: the
times are Period columns (``period[S]``, ``day`` ``period[D]``), so a span
of any years, far outside pandas's datetimes of 1677-2262, and the fault
rows go into the frame.

The same code runs on the threads of one process, on a
``dask.distributed.LocalCluster`` or on a real scheduler: only the
``Client`` it is computed under differs. Each block runs on ``threads``
threads of its worker (default 1: the cluster's workers and their threads
share out the blocks).
"""

import dask.array as _da
import dask.dataframe as _dd
import numpy as _np
from dask import delayed as _delayed

from . import _arrays
from ._frames import to_frame as _to_frame

__all__ = ["positions", "observe", "phases", "day_events", "almanac"]


def _frame_meta(dtype):
    return _to_frame(_np.empty(0, dtype=dtype))


def _frame_of(function, dtype, threads, errors):
    def partition(*series, **keywords):
        result = function(*(s.to_numpy() for s in series), threads=threads, errors=errors, **keywords)
        return _to_frame(result, index=series[0].index)

    return partition


def _is_frame(value):
    return isinstance(value, (_dd.Series, _dd.DataFrame))


def positions(jd, threads=1, errors="mark", theory="program", delta_t=None, frame="apparent"):
    """``planete.positions`` over a Dask array (or a Dask Series of Julian dates)."""
    _arrays._theory(theory, delta_t, frame)  # refused here, not in the workers
    choice = {"theory": theory, "delta_t": delta_t, "frame": frame}
    if _is_frame(jd):
        return jd.map_partitions(
            _frame_of(_arrays.positions, _arrays.POSITION_DTYPE, threads, errors),
            meta=_frame_meta(_arrays.POSITION_DTYPE),
            **choice,
        )
    jd = _da.asarray(jd)
    return jd.map_blocks(_arrays.positions, dtype=_arrays.POSITION_DTYPE, threads=threads, errors=errors, **choice)


def phases(jd, threads=1, errors="mark", theory="program", delta_t=None):
    """``planete.phases`` over a Dask array (or a Dask Series of Julian dates)."""
    _arrays._theory(theory, delta_t)
    choice = {"theory": theory, "delta_t": delta_t}
    if _is_frame(jd):
        return jd.map_partitions(
            _frame_of(_arrays.phases, _arrays.PHASE_DTYPE, threads, errors),
            meta=_frame_meta(_arrays.PHASE_DTYPE),
            **choice,
        )
    jd = _da.asarray(jd)
    return jd.map_blocks(_arrays.phases, dtype=_arrays.PHASE_DTYPE, threads=threads, errors=errors, **choice)


def observe(
    jd,
    lat,
    lon,
    height=0.0,
    pressure=_arrays._PRESSURE,
    temperature=_arrays._TEMPERATURE,
    threads=1,
    errors="mark",
    theory="program",
    delta_t=None,
):
    """``planete.observe`` over Dask arrays broadcast against each other
    (a grid: instants of shape (n, 1), places of shape (1, m)), or over Dask
    Series of one dataframe (jd, lat, lon; height, pressure and temperature
    then scalars)."""
    _arrays._theory(theory, delta_t)
    choice = {"theory": theory, "delta_t": delta_t}
    if _is_frame(jd):
        partition = _frame_of(_arrays.observe, _arrays.OBSERVE_DTYPE, threads, errors)
        return _dd.map_partitions(
            partition,
            jd,
            lat,
            lon,
            height=height,
            pressure=pressure,
            temperature=temperature,
            meta=_frame_meta(_arrays.OBSERVE_DTYPE),
            **choice,
        )
    arrays = _da.broadcast_arrays(*(_da.asarray(a) for a in (jd, lat, lon, height, pressure, temperature)))
    return _da.map_blocks(
        _arrays.observe, *arrays, dtype=_arrays.OBSERVE_DTYPE, threads=threads, errors=errors, **choice
    )


def day_events(
    days,
    lat,
    lon,
    utc_offset=0,
    height=0.0,
    pressure=_arrays._PRESSURE,
    temperature=_arrays._TEMPERATURE,
    threads=1,
    errors="mark",
    theory="program",
    delta_t=None,
    altitudes=None,
):
    """``planete.day_events`` over a Dask array of days: a Dask DataFrame of
    the events, one partition per chunk of days, in the order of the days,
    each ``planete.to_frame`` of that chunk's rows (``day`` period[D],
    ``ut`` and ``local_time`` period[S]: any year of the library); with
    ``altitudes`` the levels' rows too, and their ``level_degrees``."""

    _arrays._theory(theory, delta_t)
    levels = None if altitudes is None else _arrays._altitude_levels(altitudes)

    def chunk(block):
        return _to_frame(
            _arrays.day_events(
                block,
                lat,
                lon,
                utc_offset,
                height,
                pressure,
                temperature,
                threads=threads,
                errors=errors,
                theory=theory,
                delta_t=delta_t,
                altitudes=levels,
            )
        )

    blocks = _da.asarray(days).reshape(-1).to_delayed().reshape(-1)
    parts = [_delayed(chunk)(b) for b in blocks]
    dtype = _arrays.EVENT_DTYPE if levels is None else _arrays.ALTITUDE_EVENT_DTYPE
    return _dd.from_delayed(parts, meta=_frame_meta(dtype))


def almanac(
    start, end, bodies=None, kinds=None, part_days=3650.0, threads=1, errors="mark", theory="program", delta_t=None
):
    """``planete.almanac`` over a long span: a Dask DataFrame of the events,
    one partition per part of about ``part_days`` days (cut on the library's
    grid of 32-day parts, so the rows are those of one call over the whole
    span, each event once), in time order; the divisions are unknown.
    Each partition is ``planete.to_frame`` of its part's rows (``ut``
    period[S], NaT in a fault row), so the span may reach any year of the
    library. part_days: a finite number of days, 1 or more (a ValueError
    otherwise), rounded to a whole number of the library's parts."""
    first = _arrays._span_end("start", start)
    last = _arrays._span_end("end", end)
    if last < first:
        raise ValueError(f"end {last!r} is before start {first!r}: the span [start, end) is reversed")
    code, seconds, _ = _arrays._theory(theory, delta_t)
    if theory == "precise":
        _arrays._precise_span(first, last, code, seconds)
    if not _part_length_allowed(part_days):
        raise ValueError(f"part_days must be a finite number of days, 1 or more, got {part_days!r}")
    length = _arrays.ALMANAC_PART_DAYS * max(1, round(float(part_days) / _arrays.ALMANAC_PART_DAYS))
    borders = [first]
    grid = (_np.floor(first / length) + 1.0) * length
    while grid < last:
        borders.append(float(grid))
        grid += length
    borders.append(last)

    def part(a, b):
        return _to_frame(
            _arrays.almanac(a, b, bodies, kinds, threads=threads, errors=errors, theory=theory, delta_t=delta_t)
        )

    parts = [_delayed(part)(a, b) for a, b in zip(borders[:-1], borders[1:])]
    return _dd.from_delayed(parts, meta=_frame_meta(_arrays.ALMANAC_DTYPE))


def _part_length_allowed(value):
    """Whether value is a real number (not a bool), finite and at least 1."""
    if isinstance(value, (bool, _np.bool_)) or not isinstance(value, (int, float, _np.integer, _np.floating)):
        return False
    try:
        days = float(value)
    except OverflowError:  # a Python int beyond the doubles
        return False
    return _np.isfinite(days) and days >= 1.0
