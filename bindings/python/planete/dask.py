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

``fields``, a list of the result's field names (``["ra_hours",
"dec_degrees"]``), keeps only those in each block or partition, packed, so
that a cluster moves what is read (a row of ``positions`` is 376 bytes, its
two place fields 144); the names are checked when the collection is made.
Default: every field.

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
from numpy.lib import recfunctions as _recfunctions

from . import _arrays, _zones
from ._frames import to_frame as _to_frame

__all__ = ["positions", "observe", "phases", "day_events", "almanac"]


def _fields_of(dtype, fields):
    """The names of dtype that fields keeps (all of them for None); a
    ValueError naming the unknown ones and the accepted ones."""
    if fields is None:
        return None
    if isinstance(fields, str):
        fields = [fields]
    fields = list(fields)
    unknown = [f for f in fields if not isinstance(f, str) or f not in dtype.names]
    if unknown or not fields or len(set(fields)) != len(fields):
        problem = f"unknown {unknown!r}" if unknown else "none or repeated" if fields else "none"
        raise ValueError(f"fields: {problem}; the fields of this result are {', '.join(dtype.names)}")
    return fields


def _kept(result, fields):
    """result with only fields, packed into a dtype of their own."""
    if fields is None:
        return result
    return _recfunctions.repack_fields(result[fields])


def _kept_dtype(dtype, fields):
    return _kept(_np.empty(0, dtype=dtype), fields).dtype


def _frame_meta(dtype, fields=None):
    return _to_frame(_kept(_np.empty(0, dtype=dtype), fields))


def _frame_of(function, dtype, threads, errors, fields):
    def partition(*series, **keywords):
        result = function(*(s.to_numpy() for s in series), threads=threads, errors=errors, **keywords)
        return _to_frame(_kept(result, fields), index=series[0].index)

    return partition


def _blocks_of(function, fields):
    def block(*arrays, **keywords):
        return _kept(function(*arrays, **keywords), fields)

    return block


def _is_frame(value):
    return isinstance(value, (_dd.Series, _dd.DataFrame))


def _per_instant(function, dtype, jd, threads, errors, fields, choice):
    """function over the blocks of a Dask array of instants, or the
    partitions of a Dask Series of them."""
    fields = _fields_of(dtype, fields)
    if _is_frame(jd):
        return jd.map_partitions(
            _frame_of(function, dtype, threads, errors, fields),
            meta=_frame_meta(dtype, fields),
            **choice,
        )
    jd = _da.asarray(jd)
    return jd.map_blocks(
        _blocks_of(function, fields), dtype=_kept_dtype(dtype, fields), threads=threads, errors=errors, **choice
    )


def positions(jd, threads=1, errors="mark", theory="program", delta_t=None, frame="apparent", fields=None):
    """``planete.positions`` over a Dask array (or a Dask Series of Julian dates)."""
    _arrays._theory(theory, delta_t, frame)  # refused here, not in the workers
    choice = {"theory": theory, "delta_t": delta_t, "frame": frame}
    return _per_instant(_arrays.positions, _arrays.POSITION_DTYPE, jd, threads, errors, fields, choice)


def phases(jd, threads=1, errors="mark", theory="program", delta_t=None, fields=None):
    """``planete.phases`` over a Dask array (or a Dask Series of Julian dates)."""
    _arrays._theory(theory, delta_t)
    choice = {"theory": theory, "delta_t": delta_t}
    return _per_instant(_arrays.phases, _arrays.PHASE_DTYPE, jd, threads, errors, fields, choice)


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
    fields=None,
):
    """``planete.observe`` over Dask arrays broadcast against each other
    (a grid: instants of shape (n, 1), places of shape (1, m)), or over Dask
    Series of one dataframe (jd, lat, lon; height, pressure and temperature
    then scalars)."""
    _arrays._theory(theory, delta_t)
    choice = {"theory": theory, "delta_t": delta_t}
    fields = _fields_of(_arrays.OBSERVE_DTYPE, fields)
    if _is_frame(jd):
        partition = _frame_of(_arrays.observe, _arrays.OBSERVE_DTYPE, threads, errors, fields)
        return _dd.map_partitions(
            partition,
            jd,
            lat,
            lon,
            height=height,
            pressure=pressure,
            temperature=temperature,
            meta=_frame_meta(_arrays.OBSERVE_DTYPE, fields),
            **choice,
        )
    arrays = _da.broadcast_arrays(*(_da.asarray(a) for a in (jd, lat, lon, height, pressure, temperature)))
    return _da.map_blocks(
        _blocks_of(_arrays.observe, fields),
        *arrays,
        dtype=_kept_dtype(_arrays.OBSERVE_DTYPE, fields),
        threads=threads,
        errors=errors,
        **choice,
    )


def day_events(
    days,
    lat,
    lon,
    utc_offset=None,
    height=0.0,
    pressure=_arrays._PRESSURE,
    temperature=_arrays._TEMPERATURE,
    threads=1,
    errors="mark",
    theory="program",
    delta_t=None,
    tz=None,
    altitudes=None,
    fields=None,
):
    """``planete.day_events`` over a Dask array of days: a Dask DataFrame of
    the events, one partition per chunk of days, in the order of the days,
    each ``planete.to_frame`` of that chunk's rows (``day`` period[D],
    ``ut`` and ``local_time`` period[S]: any year of the library); with
    ``altitudes`` the levels' rows too, and their ``level_degrees``."""

    _arrays._theory(theory, delta_t)
    _zones.clock(utc_offset, tz)
    levels = None if altitudes is None else _arrays._altitude_levels(altitudes)
    dtype = _arrays.EVENT_DTYPE if levels is None else _arrays.ALTITUDE_EVENT_DTYPE
    fields = _fields_of(dtype, fields)

    def chunk(block):
        return _to_frame(
            _kept(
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
                    tz=tz,
                    altitudes=levels,
                ),
                fields,
            )
        )

    blocks = _da.asarray(days).reshape(-1).to_delayed().reshape(-1)
    parts = [_delayed(chunk)(b) for b in blocks]
    return _dd.from_delayed(parts, meta=_frame_meta(dtype, fields))


def almanac(
    start,
    end,
    bodies=None,
    kinds=None,
    part_days=3650.0,
    threads=1,
    errors="mark",
    theory="program",
    delta_t=None,
    fields=None,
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
    fields = _fields_of(_arrays.ALMANAC_DTYPE, fields)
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
            _kept(
                _arrays.almanac(a, b, bodies, kinds, threads=threads, errors=errors, theory=theory, delta_t=delta_t),
                fields,
            )
        )

    parts = [_delayed(part)(a, b) for a, b in zip(borders[:-1], borders[1:])]
    return _dd.from_delayed(parts, meta=_frame_meta(_arrays.ALMANAC_DTYPE, fields))


def _part_length_allowed(value):
    """Whether value is a real number (not a bool), finite and at least 1."""
    if isinstance(value, (bool, _np.bool_)) or not isinstance(value, (int, float, _np.integer, _np.floating)):
        return False
    try:
        days = float(value)
    except OverflowError:  # a Python int beyond the doubles
        return False
    return _np.isfinite(days) and days >= 1.0
