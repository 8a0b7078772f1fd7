"""The functions of the package: numpy arrays in, numpy arrays out.

Every function takes arrays (or scalars, which broadcast), checks them whole,
and hands flat contiguous arrays to the compiled loops of ``_planete`` (a
scalar as one value, not copied to every element), which run without the
interpreter's lock on ``threads`` threads. Results are numpy structured
arrays of the broadcast shape; a faulted element is marked in its ``fault``
fields, its values NaN.

Every call ends:

- What is not an instant, a day or a number is refused before any work, by
  a ``TypeError`` or ``ValueError`` naming the value and its index: None,
  NaT, text, float16 Julian dates (float32 ones are taken with a
  ``UserWarning``: they hold a present-day date only to a quarter of a day),
  masked elements, moments more than 2**53 days from 1970. datetime64
  values are read in their own unit (no overflow at ±292,000 years).
- ``almanac`` refuses a start or an end beyond ``FIRST_COMPUTABLE_JD`` ...
  ``LAST_COMPUTABLE_JD`` and a span whose rows could not be held (its parts
  times the most events a part holds, against the memory of the machine or
  the process's limit), with the figures, before any work.
- Ctrl-C: a call made from the interpreter's main thread looks for signals
  between its blocks (at most a tenth of a second apart on one thread, a
  block's time on several) and raises the ``KeyboardInterrupt`` within
  about a second, its threads stopped and joined. A call from any other
  thread (``threading``, Dask's workers) runs to its end: Python delivers no
  signal there; only its bounded size (above) ends it.
- A thread that cannot be started (a limit on the threads or the memory of
  the process) is not an error: the call goes on with those that started,
  the calling thread at the least; under a limit of the address space
  (``RLIMIT_AS``) a call starts no more threads than the space left holds
  with their stacks.
"""

import datetime as _datetime
import numbers as _numbers
import os as _os
import warnings as _warnings

import numpy as _np

from . import _planete, _texts
from . import _zones

__all__ = [
    "BODIES",
    "PLANETS",
    "EVENT_KINDS",
    "POSITION_DTYPE",
    "OBSERVE_DTYPE",
    "PHASE_DTYPE",
    "EVENT_DTYPE",
    "LEVEL_KINDS",
    "ALTITUDE_EVENT_DTYPE",
    "NEXT_KINDS",
    "NEXT_EVENT_DTYPE",
    "NEXT_EVENT_SEARCH_DAYS",
    "ALMANAC_KINDS",
    "ALMANAC_DTYPE",
    "ALMANAC_PART_DAYS",
    "FIRST_COMPUTABLE_JD",
    "LAST_COMPUTABLE_JD",
    "THEORIES",
    "FRAMES",
    "PRECISE_FIRST_JD",
    "PRECISE_LAST_JD",
    "FloatingFault",
    "julian_day",
    "positions",
    "observe",
    "phases",
    "day_events",
    "next_event",
    "almanac",
    "TRANSIT_DTYPE",
    "OCCULTATION_DTYPE",
    "transits",
    "occultations",
    "refraction",
    "delta_t",
    "columns",
    "default_threads",
]

_NAMES = _planete.names()
#: The nine bodies in the order of every body axis: the planets, the Sun, the Moon.
BODIES = tuple(_NAMES["bodies"])
#: The seven planets, the order of every planet axis.
PLANETS = BODIES[: _planete.planet_count]

#: The ``kind`` of a ``day_events`` row: the events, the levels not crossed
#: (after a day's events: ``always_above_horizon``, ``always_below_-6deg``,
#: ...) and a day stopped by a floating fault. The codes of the extension's
#: rows index it.
EVENT_KINDS = (
    *_NAMES["event_kinds"],
    *(f"always_{side}_{level}" for level in _NAMES["day_levels"] for side in ("above", "below")),
    "fault",
)

#: The ``kind`` of a ``day_events`` row of an altitude level (``altitudes=``):
#: the body rising through it, sinking through it, or the level not crossed
#: on the day, the body above or below it all day; the row's
#: ``level_degrees`` names the level.
LEVEL_KINDS = ("ascent", "descent", "always_above_level", "always_below_level")
#: The kinds of ``next_event``: the events of a day, rise, transit and set
#: of every body, the Sun's dawns and dusks.
NEXT_KINDS = tuple(_NAMES["event_kinds"])
#: How far ``next_event`` looks: this many days after each instant.
NEXT_EVENT_SEARCH_DAYS = int(_planete.next_event_search_days)

#: The ``kind`` of an ``almanac`` row, in the library's order (the codes of
#: ``AlmanacKind``), then a part of the span stopped by a floating fault.
ALMANAC_KINDS = (*_NAMES["almanac_kinds"], "fault")
if (
    len(EVENT_KINDS) != _planete.fault_kind + 1
    or EVENT_KINDS[_planete.first_state_kind] != "always_above_horizon"
    or len(ALMANAC_KINDS) != _planete.almanac_fault_kind + 1
    or _planete.first_level_kind != len(EVENT_KINDS)
    or len(NEXT_KINDS) != _planete.event_kind_count
):
    raise ImportError("planete: the extension's kinds do not match the package's")
#: The library searches a span in parts of this many days, on a grid of
#: Julian dates from JD 0; a span cut on that grid gives the same rows.
ALMANAC_PART_DAYS = float(_planete.almanac_part_days)
#: The Julian dates that the library computes in full, from about 130,800
#: BC to AD 105,800: beyond them Saturn's or Jupiter's mean eccentricity
#: passes 1. An instant beyond is a faulted element; a span beyond is refused.
FIRST_COMPUTABLE_JD = float(_planete.first_computable_jd)
LAST_COMPUTABLE_JD = float(_planete.last_computable_jd)
#: The theories: ``"program"``, the program's own formulas (the default of
#: every function), and ``"precise"`` (VSOP87, ELP-2000/82 in Meeus's
#: truncation, IAU 2006 precession and 2000B nutation, with Delta T).
THEORIES = ("program", "precise")
#: The frames of the precise theory's places: ``"apparent"`` (the true
#: equator and equinox of the date) and ``"icrs"`` (astrometric).
FRAMES = ("apparent", "icrs")
#: The instants of TT that the precise theory computes (J1000.0 to J3000.0).
PRECISE_FIRST_JD = float(_planete.precise_first_jd)
PRECISE_LAST_JD = float(_planete.precise_last_jd)
#: The six contacts of an eclipse of the Moon, in the order of the ``*_jd`` fields.
_CONTACTS = ("penumbral_begin", "partial_begin", "total_begin", "total_end", "partial_end", "penumbral_end")

MOST_THREADS = 256
_FIRST_DAY_NUMBER_1970 = 2440588  # the Julian day number of 1970-01-01
_JD_1970 = 2440587.5
_MICROSECONDS_PER_DAY = 86_400_000_000


def _dtype(layout):
    names, formats, offsets, itemsize = layout
    return _np.dtype({"names": names, "formats": formats, "offsets": offsets, "itemsize": itemsize})


_LAYOUTS = _planete.layouts()
#: ``positions``: ra_hours, dec_degrees (9 bodies), magnitude, r_au, delta_au,
#: phase_angle_degrees (7 planets), fault, fault_routine, fault_step.
POSITION_DTYPE = _dtype(_LAYOUTS["positions"])
#: ``observe``: altitude_degrees, azimuth_degrees (9 bodies) and the fault fields.
OBSERVE_DTYPE = _dtype(_LAYOUTS["observe"])
#: ``phases``: elongation_degrees, east, illuminated_fraction, diameter_arcsec
#: (9 bodies), moon_phase_angle_degrees and the fault fields.
PHASE_DTYPE = _dtype(_LAYOUTS["phases"])
_RAW_EVENT_DTYPE = _dtype(_LAYOUTS["events"])
# The last fields of an event's row: where it is seen, its instant, its fault.
_EVENT_TAIL = [
    ("azimuth_degrees", "f8"),
    ("altitude_degrees", "f8"),
    ("jd", "f8"),
    ("fault", "i4"),
    ("fault_routine", "u2"),
    ("fault_step", "u2"),
]
#: ``day_events``: one row per event or state, fields that pandas takes as columns.
EVENT_DTYPE = _np.dtype(
    [("day", "M8[D]"), ("body", "U7"), ("kind", "U20"), ("ut", "M8[s]"), ("local_time", "M8[s]"), *_EVENT_TAIL]
)

#: ``day_events`` with ``altitudes=``: the fields of ``EVENT_DTYPE`` and
#: ``level_degrees``, the altitude level of a row of ``LEVEL_KINDS`` (NaN on
#: the other rows).
ALTITUDE_EVENT_DTYPE = _np.dtype([*EVENT_DTYPE.descr, ("level_degrees", "f8")])

_RAW_NEXT_DTYPE = _dtype(_LAYOUTS["next"])
#: ``next_event``: one row per instant and kind.
NEXT_EVENT_DTYPE = _np.dtype(
    [("body", "U7"), ("kind", "U20"), ("found", "?"), ("state", "U12"), ("ut", "M8[s]"), *_EVENT_TAIL]
)

_RAW_ALMANAC_DTYPE = _dtype(_LAYOUTS["almanac"])
#: ``almanac``: one row per event, fields that pandas takes as columns.
ALMANAC_DTYPE = _np.dtype(
    [
        ("ut", "M8[s]"),
        ("jd", "f8"),
        ("kind", "U24"),
        ("body", "U7"),
        ("other", "U7"),
        ("value", "f8"),
        ("umbral_magnitude", "f8"),
        ("penumbral_magnitude", "f8"),
        ("gamma_degrees", "f8"),
        *((f"{contact}_jd", "f8") for contact in _CONTACTS),
        *((f"{contact}_ut", "M8[s]") for contact in _CONTACTS),
        ("fault", "i4"),
        ("fault_routine", "u2"),
        ("fault_step", "u2"),
    ]
)


class FloatingFault(ArithmeticError):
    """A floating fault of the computation, raised with ``errors="raise"``.

    Attributes: ``number`` (200 division by zero, 205 a result too large,
    207 the square root or logarithm of a bad number), ``routine`` and
    ``step`` (the location, printed as XXXX:YYYY as the programs print it;
    docs/FAULTS.md lists them), ``index`` (the element, in C order) and
    ``jd`` (its instant, or for ``day_events`` its day).
    """

    def __init__(self, number, routine, step, index, jd):
        self.number = int(number)
        self.routine = int(routine)
        self.step = int(step)
        self.index = index
        self.jd = jd
        super().__init__(
            f"floating fault {self.number:03d} at {self.routine:04X}:{self.step:04X} "
            f"(element {index}, {jd})"
        )

    def __reduce__(self):
        # Pickled whole, as Dask moves a worker's exception to the client.
        return (FloatingFault, (self.number, self.routine, self.step, self.index, self.jd))


def default_threads():
    """The CPUs this process may run on (its affinity mask), at most 256."""
    try:
        count = len(_os.sched_getaffinity(0))
    except (AttributeError, OSError):
        count = _os.cpu_count() or 1
    return max(1, min(count, MOST_THREADS))


def _thread_room():
    """The threads that the address space left under a limit of it
    (RLIMIT_AS) holds, each with its stack and as much again; None without
    such a limit. A thread that cannot start is not an error (the call goes
    on with those that did), but a thread started into an address space
    about to run out may stop the interpreter in the C library, which
    cannot be caught: so the calls start no more threads than this."""
    try:
        import resource

        limit = resource.getrlimit(resource.RLIMIT_AS)[0]
        if limit == resource.RLIM_INFINITY:
            return None
        stack = resource.getrlimit(resource.RLIMIT_STACK)[0]
        if stack == resource.RLIM_INFINITY or stack <= 0:
            stack = 8 * 2**20
        with open("/proc/self/statm") as statm:
            used = int(statm.read().split()[0]) * _os.sysconf("SC_PAGE_SIZE")
    except (ImportError, OSError, ValueError, AttributeError):
        return None
    return max(1, (limit - used) // (2 * stack))


def _threads(threads):
    if threads is None:
        threads = default_threads()
    elif isinstance(threads, bool) or not isinstance(threads, (int, _np.integer)):
        raise TypeError(f"threads must be a whole number, got {threads!r}")
    elif not 1 <= threads <= MOST_THREADS:
        raise ValueError(f"threads must be from 1 to {MOST_THREADS}, got {threads}")
    room = _thread_room()
    return int(threads) if room is None else int(min(threads, room))


def _errors(errors):
    if errors not in ("mark", "raise"):
        raise ValueError(f'errors must be "mark" or "raise", got {errors!r}')
    return errors


def _array(name, value):
    """value as a numpy array; a masked array only when nothing is masked."""
    if isinstance(value, _np.ma.MaskedArray):
        masked = _np.ma.getmaskarray(value)
        if masked.any():
            index = int(_np.flatnonzero(masked)[0])
            where = f" (element {_element(index, masked.shape)})" if masked.shape else ""
            raise ValueError(f"{name}: a masked element{where}; fill or compress the masked array first")
        value = value.data
    return _np.asarray(value)


def _quoted(value, most=80):
    """repr of a value for a message, cut to `most` characters."""
    text = repr(value)
    return text if len(text) <= most else text[: most - 1] + "\u2026"


def _numbers_of(name, array):
    """An object array of real numbers as float64, or None when it holds
    something else than numbers."""
    flat = array.reshape(-1)
    if all(isinstance(v, _numbers.Real) and not isinstance(v, (bool, _np.bool_)) for v in flat):
        return _np.array([float(v) for v in flat], dtype=_np.float64).reshape(array.shape)
    return None


def _real(name, value):
    """value as float64, refusing what is not a real number."""
    array = _array(name, value)
    if array.dtype.kind == "O":
        numbers = _numbers_of(name, array)
        if numbers is None:
            index = next(i for i, v in enumerate(array.reshape(-1)) if not isinstance(v, _numbers.Real) or isinstance(v, bool))
            _refuse(name, array.reshape(-1)[index], "not a real number", index, array.shape, TypeError)
        return numbers
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name}: real numbers expected, got an array of dtype {array.dtype}")
    return array.astype(_np.float64, copy=False)


def _whole(name, value):
    array = _array(name, value)
    if array.dtype.kind not in "iu":
        raise TypeError(f"{name}: whole numbers expected (an integer dtype), got dtype {array.dtype}")
    if array.dtype.kind == "u" and array.size:
        # Compared as Python integers: numpy would compare uint64 with int64 in float64.
        too_large = array > _np.uint64(_np.iinfo(_np.int64).max)
        if too_large.any():
            index = int(_np.flatnonzero(too_large)[0])
            _refuse(name, int(array.reshape(-1)[index]), "out of range (more than 2**63 - 1)", index, array.shape)
    return array.astype(_np.int64, copy=False)


def _flat(array, dtype):
    return _np.ascontiguousarray(array, dtype=dtype).reshape(-1)


def _column(array, shape):
    """One input of a compiled loop over `shape`: a single value as one
    element, which the loop takes for every element (no copy of it to the
    whole shape), else the array broadcast to the shape and flat (a copy
    only when it is not already that)."""
    if array.size == 1:
        return _flat(array, _np.float64)
    return _flat(_np.broadcast_to(array, shape), _np.float64)


def _shaped(result, shape):
    result = result.reshape(shape)
    return result[()] if shape == () else result


def _element(index, shape):
    return _np.unravel_index(index, shape) if shape else ()


_REFUSED = 201  # the library's status for an argument it does not take


def _raise_first_fault(rows, jd, shape):
    faulted = _np.flatnonzero(rows["fault"])
    if faulted.size:
        i = int(faulted[0])
        if rows["fault"][i] == _REFUSED:
            raise ValueError(
                f"jd {jd[min(i, jd.size - 1)]!r} (element {_element(i, shape)}): outside the precise theory's "
                f"range, TT from JD {PRECISE_FIRST_JD!r} to {PRECISE_LAST_JD!r} (the years 1000 to 3000)"
            )
        raise FloatingFault(
            rows["fault"][i], rows["fault_routine"][i], rows["fault_step"][i], _element(i, shape), f"JD {jd[min(i, jd.size - 1)]!r}"
        )


def _refuse(field, value, reason, index, shape, error=ValueError):
    where = f" (element {_element(index, shape)})" if shape else ""
    raise error(f"{field} {_quoted(value)}{where}: {reason}")


_FIRST_YEAR, _LAST_YEAR = _planete.calendar_years
# The library's answers to a date check (its codes, DateCheck), in words:
# the field refused and why. The gap of 1582 only for the days it dropped.
_DATE_REFUSALS = {
    _planete.date_checks[name]: reason
    for name, reason in (
        ("year_out_of_range", ("year", f"the year must be from {_FIRST_YEAR} to {_LAST_YEAR}")),
        ("month_out_of_range", ("month", "the month must be from 1 to 12")),
        ("day_out_of_range", ("day", "that day does not exist in that month")),
        (
            "dropped_day",
            ("day", "1582 October 5 to 14 do not exist: the Gregorian calendar follows October 4 with October 15"),
        ),
        ("hour_out_of_range", ("hour", "the hour must be from 0 to 23")),
        ("minute_out_of_range", ("minute", "the minute must be from 0 to 59")),
        ("second_out_of_range", ("second", "the second must be at least 0 and less than 60")),
    )
}
if set(_DATE_REFUSALS) != set(_planete.date_checks.values()) - {_planete.date_checks["valid"]}:
    raise ImportError("planete: the extension's date checks do not match the package's")


def julian_day(year, month=None, day=None, hour=0, minute=0, second=0):
    """Julian dates of universal time, from civil dates or from datetimes.

    ``julian_day(year, month, day, hour=0, minute=0, second=0)``: the
    library's calendar, as planete and planete-tabel read a date: the Julian
    calendar until 1582 October 4, the Gregorian from 1582 October 15; years
    numbered astronomically (year 0 is 1 BC), from -32768 to 32767, and for
    years 0 and before the program's own day count (integer parts toward
    zero), not the proleptic Julian calendar: -1-12-31 is JD 1721057.5 and
    the leap day falls in the years -3, -7, ... Year, month, day, hour and
    minute are whole numbers (an integer dtype), the second a real number.
    Each field is checked as planete-tabel checks it: month 1 to 12, a day
    that exists in its month (1582 October 5 to 14 do not), hour 0 to 23,
    minute 0 to 59, second from 0 to less than 60; a refusal is a
    ``ValueError`` naming the field (no 16-bit wrap).

    ``julian_day(moments)``: ``numpy.datetime64`` arrays, ``datetime``
    objects (aware ones are turned into UTC, naive ones are UT) or ``date``
    objects, by their own meaning: the proleptic Gregorian calendar,
    JD = 2440587.5 + seconds since 1970-01-01T00:00 / 86400, to the
    microsecond, each datetime64 read in its own unit (days, years or
    nanoseconds alike, without overflow); a moment more than 2**53 days
    from 1970 (which a Julian date no longer holds to the day) or NaT is
    refused with its index. Before 1582
    October 15 the two rules name the same day differently: the Julian date
    of 1000-01-01 is 2086307.5 by the first (Julian calendar) and 2086302.5
    by the second.

    ``julian_day(texts)``: instants written as planete-tabel takes them
    (str, or arrays of them, moments among them allowed), each as the
    program reads it: 'now' or 'acum' (the system clock's UTC, to the
    microsecond, read once for the call), 'JD<number>' (a Julian date,
    no exponent), and 'YYYY-MM-DD[THH:MM[:SS[.ffffff]]][Z]' (a blank may
    stand for the T; a date alone is 0h) by the first rule, the library's
    calendar with its checks: ``julian_day("1000-01-01")`` is 2086307.5,
    the Julian date planete-tabel computes for that text. A text of no
    such form is a ``ValueError`` naming it and its index.

    Returns float64 Julian dates (days) of the broadcast shape; a scalar for
    scalars. Both programs take the universal time as the dynamical time of
    the theories (delta T is not added).
    """
    if month is None and day is None:
        return _from_moments(year)
    if month is None or day is None:
        raise TypeError("julian_day takes year, month and day, or one array of moments")
    fields = [_whole(n, v) for n, v in zip(("year", "month", "day", "hour", "minute"), (year, month, day, hour, minute))]
    fields.append(_real("second", second))
    try:
        broadcast = _np.broadcast_arrays(*fields)
    except ValueError as error:
        raise ValueError(f"year, month, day, hour, minute and second do not broadcast: {error}") from None
    shape = broadcast[0].shape
    flat = [_flat(a, _np.int64) for a in broadcast[:5]] + [_flat(broadcast[5], _np.float64)]
    out = _np.empty(flat[0].size, dtype=_np.float64)
    index, check = _planete.julian_day(*flat, out)
    if index >= 0:
        names = ("year", "month", "day", "hour", "minute", "second")
        field, reason = _DATE_REFUSALS[check]
        _refuse(field, flat[names.index(field)][index].item(), reason, index, shape)
    return _shaped(out, shape)


def _is_moment(value):
    return isinstance(value, (_datetime.date, _np.datetime64))


def _utc_naive(moment):
    if isinstance(moment, _datetime.datetime) and moment.tzinfo is not None:
        return moment.astimezone(_datetime.timezone.utc).replace(tzinfo=None)
    return moment


# The units of datetime64 by what one of them holds: days and more, in days
# at most (the bound of the check); within the day, in seconds; below the
# second, the power of ten.
_DAYS_AT_MOST = {"Y": 366, "M": 31, "W": 7, "D": 1}
_SECONDS_PER = {"h": 3600, "m": 60, "s": 1}
_DIGITS_BELOW_SECOND = {"ms": 3, "us": 6, "ns": 9, "ps": 12, "fs": 15, "as": 18}
# A Julian date (a double) holds every whole day up to 2**53 days from 1970.
_MOST_DAYS = 2**53


def _moment_array(name, value):
    """value as a datetime64 array: datetime and date objects one by one,
    aware ones turned into UTC; the first element that is no moment, or NaT,
    refused with its index."""
    array = _array(name, value)
    if array.dtype.kind == "O":
        flat = array.reshape(-1)
        for i, moment in enumerate(flat):
            if not _is_moment(moment):
                _refuse(name, moment, "not a moment (datetime64, datetime or date)", i, array.shape, TypeError)
            if moment != moment:  # NaT, numpy's or pandas'
                _refuse(name, "NaT", "not a time", i, array.shape)
        return array
    if array.dtype.kind != "M":
        raise TypeError(f"{name}: moments expected (datetime64, datetime or date), got dtype {array.dtype}")
    nat = _np.isnat(array)
    if nat.any():
        _refuse(name, "NaT", "not a time", int(_np.flatnonzero(nat)[0]), array.shape)
    return array


def _moment_days(name, array):
    """(days since 1970-01-01, microseconds within the day), int64, of a
    datetime64 array, worked out in its own unit: nothing overflows, and a
    moment more than 2**53 days from 1970 is refused with its index."""
    unit, count = _np.datetime_data(array.dtype)
    values = array.reshape(-1).view(_np.int64)
    if unit == "generic" and values.size:
        raise TypeError(f"{name}: datetime64 values without a unit")

    def refuse_beyond(limit):
        beyond = _np.abs(values) > limit
        if beyond.any():
            index = int(_np.flatnonzero(beyond)[0])
            _refuse(
                name,
                str(array.reshape(-1)[index]),
                "beyond the moments a Julian date carries (2**53 days from 1970)",
                index,
                array.shape,
            )

    if count != 1:
        refuse_beyond(_np.iinfo(_np.int64).max // count)
        values = values * count
    if unit in _DAYS_AT_MOST:
        refuse_beyond(_MOST_DAYS // _DAYS_AT_MOST[unit])
        days = values.view(f"M8[{unit}]").astype("M8[D]").view(_np.int64)
        return days.reshape(array.shape), _np.zeros(array.shape, dtype=_np.int64)
    if unit in _SECONDS_PER:
        days, within = _np.divmod(values, 86_400 // _SECONDS_PER[unit])
        microseconds = within * (_SECONDS_PER[unit] * 1_000_000)
    else:
        digits = _DIGITS_BELOW_SECOND[unit]
        if digits > 6:
            values = values // 10 ** (digits - 6)  # to the microsecond, downwards
        digits = min(digits, 6)
        days, within = _np.divmod(values, 86_400 * 10**digits)
        microseconds = within * 10 ** (6 - digits)
    return days.reshape(array.shape), microseconds.reshape(array.shape)


def _object_moment_days(name, array):
    """_moment_days of an object array of moments, each in its own unit (a
    datetime or a date to the microsecond, a datetime64 as it is)."""
    days = _np.empty(array.size, dtype=_np.int64)
    microseconds = _np.empty(array.size, dtype=_np.int64)
    for i, moment in enumerate(array.reshape(-1)):
        if not isinstance(moment, _np.datetime64):
            moment = _np.datetime64(_utc_naive(moment), "us")
        try:
            d, u = _moment_days(name, _np.array([moment]))
        except ValueError:
            _refuse(name, str(moment), "beyond the moments a Julian date carries (2**53 days from 1970)", i, array.shape)
        days[i], microseconds[i] = d[0], u[0]
    return days.reshape(array.shape), microseconds.reshape(array.shape)


def _from_moments(value, name="moment"):
    array = _array(name, value)
    if _has_texts(array):
        return _shaped(_texts_jd(name, array), array.shape)
    moments = _moment_array(name, array)
    if moments.dtype.kind == "O":
        days, microseconds = _object_moment_days(name, moments)
    else:
        days, microseconds = _moment_days(name, moments)
    jd = (_JD_1970 + days.astype(_np.float64)) + microseconds.astype(_np.float64) / _MICROSECONDS_PER_DAY
    return _shaped(jd, jd.shape)


def _has_texts(array):
    """Whether an array holds text: a str dtype, or str objects."""
    return array.dtype.kind == "U" or (array.dtype.kind == "O" and any(isinstance(v, str) for v in array.reshape(-1)))


def _clock_jd(name):
    """The present instant of the system clock (UTC), a Julian date to the microsecond."""
    now = _datetime.datetime.now(_datetime.timezone.utc)
    return float(_from_moments(_np.array([now], dtype=object), name)[0])


def _civil_jd(name, text, fields, index, shape):
    """The Julian date of a text's date and time, (year, month, day, hour,
    minute, microsecond), by julian_day's calendar and checks, as
    planete-tabel reads it: the refusal names the text and the field."""
    *whole, microsecond = fields
    try:
        return float(julian_day(*whole, microsecond / 1_000_000))
    except ValueError as error:
        _refuse(name, text, str(error), index, shape)


def _texts_jd(name, array, numbers=False):
    """Julian dates of UT (float64, of array's shape) of an array of instants
    written as planete-tabel takes them (_texts.instant: 'now', 'acum',
    'JD<number>', a date and time of the library's calendar) with moments
    among them (and Julian dates, with numbers); the clock read once for
    every 'now' of the call."""
    flat = array.reshape(-1)
    out = _np.empty(flat.size, dtype=_np.float64)
    now = None
    for i, value in enumerate(flat):
        if isinstance(value, str):
            parts = _texts.instant(value)
            if parts is None:
                _refuse(name, value, f"not an instant: {_texts.INSTANT_FORMS}", i, array.shape)
            if parts[0] == "now":
                now = _clock_jd(name) if now is None else now
                out[i] = now
            else:
                out[i] = parts[1] if parts[0] == "jd" else _civil_jd(name, value, parts[1:], i, array.shape)
        elif _is_moment(value):
            out[i] = _from_moments(_np.array([value], dtype=object), name)[0]
        elif numbers and isinstance(value, _numbers.Real) and not isinstance(value, (bool, _np.bool_)):
            out[i] = float(value)
        else:
            kinds = "a Julian date, a moment" if numbers else "a moment"
            _refuse(name, value, f"not an instant: {kinds} or a text, {_texts.INSTANT_FORMS}", i, array.shape, TypeError)
    return out.reshape(array.shape)


def _instants(jd):
    """Julian dates (days) as float64; moments through julian_day's rule.
    A float16 array is refused (it holds a present-day Julian date only to
    a few thousand days), a float32 one taken with a warning (to a quarter
    of a day)."""
    array = _array("jd", jd)
    if _has_texts(array):
        return _texts_jd("jd", array, numbers=True)
    if array.dtype.kind == "O":
        flat = array.reshape(-1)
        if flat.size and all(_is_moment(v) for v in flat):
            return _np.asarray(_from_moments(array, "jd"), dtype=_np.float64)
        numbers = _numbers_of("jd", array)
        if numbers is not None:
            return numbers
        index = next(i for i, v in enumerate(flat) if not _is_moment(v) and (not isinstance(v, _numbers.Real) or isinstance(v, bool)))
        _refuse(
            "jd",
            flat[index],
            "neither a Julian date (a real number) nor a moment (datetime64, datetime, date)",
            index,
            array.shape,
            TypeError,
        )
    if array.dtype.kind == "M":
        return _np.asarray(_from_moments(array, "jd"), dtype=_np.float64)
    if array.dtype == _np.float16:
        raise TypeError("jd: float16 Julian dates are refused: they hold a present-day date only to thousands of days; pass float64")
    if array.dtype == _np.float32:
        _warnings.warn(
            "jd: float32 Julian dates hold a present-day instant only to about a quarter of a day; pass float64",
            UserWarning,
            stacklevel=3,
        )
    return _real("jd", array)


def _theory(theory, delta_t, frame="apparent"):
    """(theory code, Delta T in seconds or NaN, frame code) of a call: the
    theory a name of THEORIES; delta_t None (the library's own) or a finite
    number of seconds, and frame a name of FRAMES other than "apparent",
    only with the precise theory."""
    if not isinstance(theory, str) or theory not in THEORIES:
        raise ValueError(f"theory must be one of {', '.join(map(repr, THEORIES))}, got {_quoted(theory)}")
    if not isinstance(frame, str) or frame not in FRAMES:
        raise ValueError(f"frame must be one of {', '.join(map(repr, FRAMES))}, got {_quoted(frame)}")
    precise = theory == "precise"
    if frame != "apparent" and not precise:
        raise ValueError(f"frame {frame!r} is the precise theory's: give theory=\"precise\"")
    if delta_t is None:
        seconds = float("nan")
    else:
        if not precise:
            raise ValueError("delta_t is the precise theory's (the program's theory takes UT as its time): give theory=\"precise\"")
        if isinstance(delta_t, bool) or not isinstance(delta_t, (int, float, _np.integer, _np.floating)):
            raise TypeError(f"delta_t must be a number of seconds, got {_quoted(delta_t)}")
        seconds = float(delta_t)
        if not (_np.isfinite(seconds) and abs(seconds) <= _MOST_DELTA_T):
            raise ValueError(f"delta_t {seconds!r}: a finite number of seconds, at most {_MOST_DELTA_T:g} either way")
    codes = _planete.theory_codes
    return codes[THEORIES.index(theory)], seconds, _planete.frame_codes[FRAMES.index(frame)]


# The most Delta T a caller may give: about a day, far beyond any model's
# value within the precise theory's years (some 3 hours at 1000 and 3000).
_MOST_DELTA_T = 86_400.0


def delta_t(jd, theory="precise", delta_t=None):
    """Delta T = TT - UT1, seconds, that a computation of each instant uses.

    jd: Julian dates of universal time (or moments, as for ``positions``).
    theory="precise": the library's table (observed values from 1962 to
    2022, the 2016 model of Stephenson, Morrison & Hohenkerk before them, an
    extrapolation after them; see the header of src/precise/delta_t.hpp for
    the uncertainty of each era), or ``delta_t`` when given; "program": 0
    (the program's theory takes UT as its time). Broadcasts; a scalar for a
    scalar.
    """
    code, seconds, _ = _theory(theory, delta_t)
    days = _instants(jd)
    flat = _flat(days, _np.float64)
    out = _np.empty(flat.size, dtype=_np.float64)
    _planete.delta_t(flat, code, seconds, out)
    return _shaped(out, days.shape)


def _each_instant(loop, dtype, jd, threads, errors, choice):
    """The records of a compiled loop over instants alone, of jd's shape."""
    errors = _errors(errors)
    threads = _threads(threads)
    days = _instants(jd)
    flat = _flat(days, _np.float64)
    rows = _np.empty(flat.size, dtype=dtype)
    loop(flat, rows, threads, *choice)
    if errors == "raise":
        _raise_first_fault(rows, flat, days.shape)
    return _shaped(rows, days.shape)


def positions(jd, threads=None, errors="mark", theory="program", delta_t=None, frame="apparent"):
    """The places of the nine bodies and the planets' figures at each instant.

    jd: Julian dates of universal time (days), any shape, datetime64
    values or planete-tabel's texts of an instant ('2026-12-26T18:00',
    'JD2461400.5', 'now'; see ``julian_day``). Returns a structured array of jd's shape
    (``POSITION_DTYPE``), each field with a trailing axis of bodies:
    ``ra_hours`` (right ascension, hours [0, 24)) and ``dec_degrees``
    (declination, degrees) of the 9 ``BODIES``; ``magnitude`` (apparent
    visual), ``r_au`` (Sun to planet, AU), ``delta_au`` (Earth to planet,
    AU) and ``phase_angle_degrees`` of the 7 ``PLANETS``. The coordinates are
    planete's: the Sun's the apparent place (aberration and nutation); the
    planets' the geometric place at the instant with the mean obliquity of
    the date (no light time, aberration or nutation); the Moon's from its
    periodic series with the mean obliquity of the date. Accuracy, measured
    against python3-ephem over 1900-2100 (docs/ACCURACY.md): under a minute
    of arc for the Sun, about 1.5' for Mercury, 3' for Venus and the Moon,
    6' for Mars, a fraction of a degree to a degree for Jupiter to Neptune;
    magnitudes to a few tenths. The values are bit for bit planete-tabel's.

    ``fault`` is 0, or the number of a floating fault (200, 205, 207; only
    for instants beyond ``FIRST_COMPUTABLE_JD`` ... ``LAST_COMPUTABLE_JD``,
    about a hundred millennia away, from JD 4.036e7), with its location in
    ``fault_routine`` and ``fault_step``; that element's values are NaN and
    the others are computed. With ``errors="raise"`` the first faulted
    element raises ``FloatingFault`` instead.

    threads: the number of threads (default: the CPUs of the process's
    affinity mask); the results are the same for any number.

    theory: "program" (the default, all of the above) or "precise":
    VSOP87 for the Sun and the planets (light time, deflection, aberration,
    IAU 2006 precession and IAU 2000B nutation: the apparent place of the
    true equinox of the date; ``frame="icrs"`` the astrometric place in the
    ICRS), ELP-2000/82 in Meeus's truncation for the Moon, the magnitudes
    of Mallama & Hilton (2018); the instant read as UT1 and TT = UT1 +
    Delta T (the library's, or ``delta_t`` seconds; ``planete.delta_t``
    gives the one used). Its range is TT from ``PRECISE_FIRST_JD`` to
    ``PRECISE_LAST_JD`` (the years 1000 to 3000): an instant beyond is an
    element with ``fault`` 201 (``errors="raise"``: a ``ValueError``).
    Its accuracy against JPL's DE431: docs/ACCURACY.md.
    """
    return _each_instant(_planete.positions, POSITION_DTYPE, jd, threads, errors, _theory(theory, delta_t, frame))


# The ranges planete-tabel takes for a place and its air (the library's).
_LIMITS = _planete.observer_limits()
_PLACE_RANGES = tuple(
    (name, *_LIMITS["ranges"][name], unit)
    for name, unit in (
        ("latitude", "degrees"),
        ("longitude", "degrees"),
        ("height", "metres"),
        ("pressure", "hPa"),
        ("temperature", "degrees Celsius"),
    )
)
_PRESSURE = _LIMITS["standard_air"]["pressure"]  # hPa
_TEMPERATURE = _LIMITS["standard_air"]["temperature"]  # degrees Celsius


# The letters of the sides that a latitude and a longitude may be written with.
_SIDES = {"latitude": ("N", "S"), "longitude": ("E", "WV")}


def _degrees(name, value):
    """_real of a latitude or a longitude, which may also be written as
    planete-tabel's --location writes it: '46.77N', '23.59E', '70.25W'."""
    array = _array(name, value)
    if not _has_texts(array):
        return _real(name, array)
    positive, negative = _SIDES[name]
    flat = array.reshape(-1)
    out = _np.empty(flat.size, dtype=_np.float64)
    for i, v in enumerate(flat):
        if isinstance(v, str):
            degrees = _texts.angle(v, positive, negative)
            if degrees is None:
                _refuse(
                    name,
                    v,
                    f"decimal degrees, signed ('-33.5') or followed by {' or '.join(positive + negative)} ('46.77{positive}')",
                    i,
                    array.shape,
                )
            out[i] = degrees
        elif isinstance(v, _numbers.Real) and not isinstance(v, (bool, _np.bool_)):
            out[i] = float(v)
        else:
            _refuse(name, v, "not a real number", i, array.shape, TypeError)
    return out.reshape(array.shape)


def _checked_place(values):
    checked = []
    for (name, low, high, unit), value in zip(_PLACE_RANGES, values):
        array = _degrees(name, value) if name in _SIDES else _real(name, value)
        bad = ~((array >= low) & (array <= high))  # NaN is refused too
        if bad.any():
            index = int(_np.flatnonzero(bad)[0])
            _refuse(
                name,
                array.reshape(-1)[index].item(),
                f"must be a finite number of {unit} from {low:g} to {high:g}",
                index,
                array.shape,
            )
        checked.append(array)
    return checked


def observe(
    jd,
    lat,
    lon,
    height=0.0,
    pressure=_PRESSURE,
    temperature=_TEMPERATURE,
    threads=None,
    errors="mark",
    theory="program",
    delta_t=None,
):
    """Altitude and azimuth of the nine bodies seen from places.

    jd: Julian dates of universal time (or datetime64 values or texts, as
    for ``positions``); lat, lon: geodetic latitude (north positive, -90 to
    90) and longitude (east positive, -180 to 180), degrees, or texts as
    planete-tabel's --location writes them ('46.77N', '23.59E', '70.25W',
    '-33.5'); height: metres above sea level (-500 to
    10000); pressure (hPa, 0 to 1200, 0 is no refraction) and temperature
    (degrees Celsius, -100 to 60) of the refraction. All broadcast against
    each other; a value out of range, or NaN, raises ``ValueError``.

    Returns a structured array of the broadcast shape (``OBSERVE_DTYPE``):
    ``altitude_degrees`` (above the horizon, with refraction) and
    ``azimuth_degrees`` (from north through east, [0, 360)), each with a
    trailing axis of the 9 ``BODIES``, and the fault fields of ``positions``.
    The places are topocentric: each body's parallax is applied (up to 1
    degree for the Moon); refraction is Saemundsson's formula for the given
    air, held at its value of -1 degree below that altitude and faded to 0
    at -6 degrees: below the horizon it has no meaning. Bit for bit the
    altitudes and azimuths of ``planete-tabel --loc``. theory, delta_t: as
    for ``positions`` (the places seen from the place are apparent ones).
    """
    errors = _errors(errors)
    threads = _threads(threads)
    code, seconds, _ = _theory(theory, delta_t)
    days = _instants(jd)
    place = _checked_place((lat, lon, height, pressure, temperature))
    try:
        shape = _np.broadcast_shapes(days.shape, *(p.shape for p in place))
    except ValueError as error:
        raise ValueError(f"jd, lat, lon, height, pressure and temperature do not broadcast: {error}") from None
    columns = [_column(a, shape) for a in (days, *place)]
    rows = _np.empty(int(_np.prod(shape, dtype=_np.int64)), dtype=OBSERVE_DTYPE)
    _planete.observe(*columns, rows, threads, code, seconds)
    if errors == "raise":
        _raise_first_fault(rows, columns[0], shape)
    return _shaped(rows, shape)


def phases(jd, threads=None, errors="mark", theory="program", delta_t=None):
    """Phase, elongation and apparent size of the bodies, geocentric.

    Returns a structured array of jd's shape (``PHASE_DTYPE``), fields with
    a trailing axis of the 9 ``BODIES``: ``elongation_degrees`` (the angle
    from the Sun, 0 to 180; NaN for the Sun), ``east`` (east of the Sun: the
    evening sky, for the Moon waxing; west: the morning sky, waning),
    ``illuminated_fraction`` (0 to 1; NaN for the Sun), ``diameter_arcsec``
    (from the equatorial radius; Saturn without its rings), then
    ``moon_phase_angle_degrees`` and the fault fields of ``positions``. The
    Moon's elongation seen from a place differs by up to 1 degree. Bit for
    bit the columns of ``planete-tabel --faze``. theory, delta_t: as for
    ``positions``.
    """
    code, seconds, _ = _theory(theory, delta_t)
    return _each_instant(_planete.phases, PHASE_DTYPE, jd, threads, errors, (code, seconds))


def _local_day(value, index, shape):
    """One element of an object array of days as a datetime64: a date; a
    datetime, aware or not, by its own wall clock (an aware one is its own
    local date, not turned into UTC); a 'YYYY-MM-DD' text."""
    if isinstance(value, str):
        try:
            return _np.datetime64(value)
        except ValueError:
            _refuse("day", value, "not a date of the form YYYY-MM-DD", index, shape)
    if isinstance(value, _datetime.datetime):
        return _np.datetime64(value.replace(tzinfo=None), "us")
    if isinstance(value, (_datetime.date, _np.datetime64)):
        return _np.datetime64(value)
    _refuse("day", value, "not a date (datetime64, date, datetime or 'YYYY-MM-DD')", index, shape, TypeError)


def _days(days):
    """Local days as a flat datetime64[D] array. A day with a time of day
    other than midnight (a datetime64, a datetime or a pandas Timestamp) is
    refused; an aware datetime counts by its own local date."""
    array = _array("days", days)
    if array.size == 0 and array.dtype.kind in "fOUS":
        return _np.empty(0, dtype="M8[D]")
    if array.dtype.kind == "O":
        # Each in its own unit: numpy would put them all in the finest one.
        flat = array.reshape(-1)
        whole = _np.empty(flat.size, dtype=_np.int64)
        for i, value in enumerate(flat):
            day = _local_day(value, i, array.shape)
            if _np.isnat(day):
                _refuse("day", "NaT", "not a date", i, array.shape)
            days, microseconds = _moment_days("day", _np.array([day]))
            if microseconds[0] != 0:
                _refuse("day", str(day), "a whole day expected, without a time", i, array.shape)
            whole[i] = days[0]
        return whole.view("M8[D]")
    if array.dtype.kind in "US":
        try:
            array = array.astype("M8[D]")
        except ValueError as error:
            raise ValueError(f"days: dates of the form YYYY-MM-DD expected: {error}") from None
    if array.dtype.kind != "M":
        raise TypeError(f"days: dates expected (datetime64, date objects or 'YYYY-MM-DD'), got dtype {array.dtype}")
    nat = _np.isnat(array)
    if nat.any():
        _refuse("day", "NaT", "not a date", int(_np.flatnonzero(nat)[0]), array.shape)
    whole, microseconds = _moment_days("day", array)
    with_time = microseconds != 0
    if with_time.any():
        index = int(_np.flatnonzero(with_time)[0])
        _refuse("day", str(array.reshape(-1)[index]), "a whole day expected, without a time", index, array.shape)
    return whole.reshape(-1).view("M8[D]")


def _text_offset_minutes(text):
    """The minutes of an offset written as planete-tabel's --utc-offset takes it."""
    minutes = _texts.offset(text)
    if minutes is None or abs(minutes) > 14 * 60:
        raise ValueError(f"utc_offset {_quoted(text)}: {_texts.OFFSET_FORMS}, from -14:00 to +14:00")
    return minutes


def _offset_minutes(utc_offset):
    if isinstance(utc_offset, str):
        return _text_offset_minutes(utc_offset)
    if isinstance(utc_offset, (_datetime.timedelta, _np.timedelta64)):
        hours = _np.timedelta64(utc_offset, "us").astype(_np.int64) / 3_600_000_000
    else:
        if _np.ndim(utc_offset) != 0:
            raise ValueError("utc_offset: one offset for all the days expected")
        hours = float(_real("utc_offset", utc_offset))
    minutes = round(hours * 60.0) if _np.isfinite(hours) else None
    if minutes is None or abs(minutes - hours * 60.0) > 1e-6 or abs(minutes) > 14 * 60:
        raise ValueError(f"utc_offset {utc_offset!r}: a whole number of minutes from -14 h to +14 h expected")
    return int(minutes)


def day_events(
    days,
    lat,
    lon,
    utc_offset=None,
    height=0.0,
    pressure=_PRESSURE,
    temperature=_TEMPERATURE,
    threads=None,
    errors="mark",
    theory="program",
    delta_t=None,
    altitudes=None,
    tz=None,
):
    """The events of local days at one place: planete-tabel --evenimente.

    days: dates (datetime64 of days, ``date`` objects or 'YYYY-MM-DD'; a
    date is proleptic Gregorian, as numpy counts it), none, one or more; a
    ``datetime`` or a pandas ``Timestamp`` is its own local date, aware or
    not (not turned into UTC first), and like a datetime64 with a time of
    day other than midnight it is refused; lat, lon,
    height: one place, as for ``observe``; utc_offset: the local time's
    fixed offset from UT (hours, a timedelta, or a text as planete-tabel's
    --utc-offset takes it: '+02:00', '+2', '-03:30'), a whole number of
    minutes from -14 h to +14 h (0 when not given): the local day is [0h,
    24h) of local time. tz: instead of utc_offset (the two exclude each
    other), a time zone, its name ('Europe/Bucharest') or a
    ``zoneinfo.ZoneInfo``, from the system's database: each day is its
    local day from midnight to midnight, 23 or 25 hours on the day of a
    change of the offset (a midnight that a change skips or repeats read
    with the offset before it, ``fold=0``), and ``local_time`` the zone's
    wall clock at each event (the years 1 to 9999; a day whose offset is no
    whole number of minutes, a local mean time, is a ValueError). An aware
    ``datetime`` day with tz must have the zone's offset at its wall clock,
    or the call is a ValueError. pressure and temperature: the air of the
    ``altitude_degrees`` of a transit.

    Returns a structured array (``EVENT_DTYPE``, one row per event), which
    ``planete.to_frame`` makes a ``pandas.DataFrame`` for any year
    (``pandas.DataFrame`` itself takes it only within 1677-09-22 ...
    2262-04-11, its datetimes being nanoseconds): ``day``, ``body`` (a name of
    ``BODIES``), ``kind`` (see ``EVENT_KINDS``): for each day its events in
    time order (rise, transit, set of every body; the Sun's dawns and dusks
    through -18, -12 and -6 degrees), then a row for each level not crossed
    (``always_above_horizon``, ``always_below_-6deg``, ...), without times;
    ``ut`` (datetime64, the event rounded to the second, UT) and
    ``local_time`` (the same second on the local clock), ``azimuth_degrees``,
    ``altitude_degrees`` (at a transit the apparent altitude of the centre,
    with refraction; NaN otherwise) and ``jd`` (the event's instant
    unrounded). Rise and set are when the upper limb stands at a geometric
    altitude of -0 deg 34' (the planets' centre; the Sun's centre at
    -0 deg 50'; the Moon's topocentric semidiameter counted): refraction
    never moves an event. The times are within two minutes for the Sun, the
    Moon, Mercury, Venus and Mars, about 3 for Jupiter, 2 for Saturn, 8 for
    Neptune and 14 for Uranus (docs/ACCURACY.md), more on a grazing day.

    A day stopped by a floating fault is one row of kind ``fault`` with its
    ``fault`` fields (``errors="raise"``: ``FloatingFault``).

    theory, delta_t: as for ``positions``; under the precise theory the
    places are the apparent ones with the apparent sidereal time and the
    Moon at its ELP distance, and a day outside its years (1000 to 3000)
    is a ``fault`` row of 201 (``errors="raise"``: a ``ValueError``).

    altitudes: levels, degrees from -90 to 90, each once (planete-tabel
    --altitude): each body's crossings of each level join the day's rows
    in time order, of kind ``ascent`` (rising through it) or ``descent``
    (sinking through it), and a level not crossed on the day gives, after
    the day's states, ``always_above_level`` or ``always_below_level``; the
    result is then of ``ALTITUDE_EVENT_DTYPE``, whose ``level_degrees``
    names the level of those rows. A level is the apparent altitude of the
    body's centre, topocentric, with the refraction of pressure and
    temperature (pressure 0: the geometric altitude; from -6 degrees down
    the two are one), the Moon's centre too. The twilights are the Sun's
    centre at geometric -6, -12 and -18 degrees: those levels give their
    instants again. Against python3-ephem's next_rising and next_setting
    with its horizon at the level: docs/ACCURACY.md.
    """
    zone = _zones.clock(utc_offset, tz)
    if zone is not None:
        _zones.check_aware_days(days, zone)
        return _zones.day_events(
            lambda chosen, minutes: day_events(
                chosen,
                lat,
                lon,
                minutes / 60,
                height,
                pressure,
                temperature,
                threads,
                errors,
                theory,
                delta_t,
                altitudes=altitudes,
            ),
            _days(days),
            zone,
            () if altitudes is None else _altitude_levels(altitudes),
        )
    errors = _errors(errors)
    threads = _threads(threads)
    code, seconds, _ = _theory(theory, delta_t)
    levels = None if altitudes is None else _altitude_levels(altitudes)
    dates = _days(days)
    for name, value in (("lat", lat), ("lon", lon), ("height", height), ("pressure", pressure), ("temperature", temperature)):
        if _np.ndim(value) != 0:
            raise ValueError(f"{name}: day_events takes one place (scalars); see observe for many")
    place = [float(v) for v in _checked_place((lat, lon, height, pressure, temperature))]
    minutes = _offset_minutes(0 if utc_offset is None else utc_offset)
    numbers = dates.astype(_np.int64) + _FIRST_DAY_NUMBER_1970
    raw = _planete.day_events(
        _np.ascontiguousarray(numbers),
        place[0],
        place[1],
        place[2],
        minutes,
        place[3],
        place[4],
        threads,
        lambda count: _np.empty(count, dtype=_RAW_EVENT_DTYPE),
        code,
        seconds,
        [] if levels is None else levels,
    )
    if errors == "raise":
        faulted = _np.flatnonzero(raw["fault"])
        if faulted.size:
            i = int(faulted[0])
            if raw["fault"][i] == _REFUSED:
                raise ValueError(
                    f"day {raw['day'][i]} (day {int(raw['day_index'][i])}): outside the precise theory's "
                    "range (the years 1000 to 3000)"
                )
            raise FloatingFault(
                raw["fault"][i], raw["fault_routine"][i], raw["fault_step"][i], int(raw["day_index"][i]), str(raw["day"][i])
            )
    rows = _np.empty(raw.size, dtype=EVENT_DTYPE if levels is None else ALTITUDE_EVENT_DTYPE)
    for name in ("day", "ut", "local_time", "azimuth_degrees", "altitude_degrees", "jd", "fault", "fault_routine", "fault_step"):
        rows[name] = raw[name]
    rows["body"] = _np.array(("",) + BODIES)[raw["body"]]
    rows["kind"] = _np.array(EVENT_KINDS + LEVEL_KINDS)[raw["kind"]]
    if levels is not None:
        rows["level_degrees"] = raw["level_degrees"]
    return rows


def _altitude_levels(altitudes):
    """The levels of ``altitudes=``: a list of floats from -90 to 90, each once."""
    array = _real("altitudes", altitudes)
    if array.ndim > 1:
        raise ValueError(f"altitudes: a sequence of levels expected, got an array of shape {array.shape}")
    levels = [float(v) + 0.0 for v in array.reshape(-1)]
    for i, level in enumerate(levels):
        if not -90.0 <= level <= 90.0:
            raise ValueError(f"altitudes: level {i} ({level!r}) must be a finite number of degrees from -90 to 90")
        if level in levels[:i]:
            raise ValueError(f"altitudes: the level {level!r} is given twice")
    return levels


def next_event(
    body,
    after,
    lat,
    lon,
    height=0.0,
    pressure=_PRESSURE,
    temperature=_TEMPERATURE,
    kinds=("rise", "transit", "set"),
    threads=None,
    errors="mark",
    theory="program",
    delta_t=None,
):
    """The next rising, transit and setting of a body after instants.

    body: a name of ``BODIES``; after: instants (Julian dates of UT or
    moments, as for ``positions``), any shape; lat, lon, height: one place,
    as for ``day_events``; pressure and temperature: the air of a transit's
    ``altitude_degrees``. kinds: names of ``NEXT_KINDS`` (the Sun's dawns
    and dusks for the Sun only), default rise, transit and set.

    Returns a structured array of shape ``after.shape + (len(kinds),)``
    (``NEXT_EVENT_DTYPE``): ``body``, ``kind``, ``found``; the first event
    of the kind more than a second after the instant (so that an event's
    own instant gives the next one): ``ut`` (rounded to the second),
    ``jd``, ``azimuth_degrees``, ``altitude_degrees`` (at a transit, the
    apparent altitude; NaN otherwise), with the levels and the search of
    ``day_events`` (planete-tabel --next). None within
    ``NEXT_EVENT_SEARCH_DAYS`` days (near the poles): ``found`` False, NaT
    and NaN, and ``state`` ``always_above`` or ``always_below``, the side
    of the level the body kept on the last day searched.

    A search stopped by a floating fault is a row with its ``fault``
    fields (``errors="raise"``: ``FloatingFault``); under the precise
    theory one that reaches a day outside its years (1000 to 3000) is a
    fault row of 201 (``errors="raise"``: a ``ValueError``).
    """
    errors = _errors(errors)
    threads = _threads(threads)
    code, seconds, _ = _theory(theory, delta_t)
    if not isinstance(body, str) or body not in BODIES:
        raise ValueError(f"body must be one of {', '.join(BODIES)}, got {_quoted(body)}")
    if isinstance(kinds, str):
        kinds = (kinds,)
    kinds = list(kinds)
    for kind in kinds:
        if not isinstance(kind, str) or kind not in NEXT_KINDS:
            raise ValueError(f"kinds: each one of {', '.join(NEXT_KINDS)}, got {_quoted(kind)}")
        if NEXT_KINDS.index(kind) > NEXT_KINDS.index("set") and body != "sun":
            raise ValueError(f"kinds: {kind!r} is the Sun's")
    if not kinds:
        raise ValueError("kinds: at least one kind expected")
    for name, value in (("lat", lat), ("lon", lon), ("height", height), ("pressure", pressure), ("temperature", temperature)):
        if _np.ndim(value) != 0:
            raise ValueError(f"{name}: next_event takes one place (scalars)")
    place = [float(v) for v in _checked_place((lat, lon, height, pressure, temperature))]
    days = _instants(after)
    flat = _flat(days, _np.float64)
    raw = _np.empty(flat.size * len(kinds), dtype=_RAW_NEXT_DTYPE)
    _planete.next_event(
        flat,
        BODIES.index(body) + 1,
        [NEXT_KINDS.index(kind) for kind in kinds],
        *place,
        raw,
        threads,
        code,
        seconds,
    )
    if errors == "raise":
        faulted = _np.flatnonzero(raw["fault"])
        if faulted.size:
            i = int(faulted[0])
            index = _element(i // len(kinds), days.shape)
            if raw["fault"][i] == _REFUSED:
                raise ValueError(
                    f"after (element {index}): the search reaches beyond the precise theory's range (the years 1000 to 3000)"
                )
            raise FloatingFault(raw["fault"][i], raw["fault_routine"][i], raw["fault_step"][i], index, float(flat[i // len(kinds)]))
    rows = _np.empty(raw.size, dtype=NEXT_EVENT_DTYPE)
    for name in ("ut", "azimuth_degrees", "altitude_degrees", "jd", "fault", "fault_routine", "fault_step"):
        rows[name] = raw[name]
    rows["body"] = body
    rows["kind"] = _np.array(NEXT_KINDS)[raw["kind"]]
    rows["found"] = ~_np.isnan(raw["jd"])
    rows["state"] = _np.array(("", "always_above", "always_below"))[raw["state"]]
    rows["state"][rows["found"] | (raw["fault"] != 0)] = ""
    return rows.reshape(days.shape + (len(kinds),))


def _span_end(name, value):
    """One instant (a Julian date or a datetime64/datetime) as a float from
    FIRST_COMPUTABLE_JD to LAST_COMPUTABLE_JD."""
    if _np.ndim(value) != 0:
        raise ValueError(f"{name}: one instant expected, got an array of shape {_np.shape(value)}")
    if _is_moment(value) or isinstance(value, str):
        jd = float(_np.asarray(_from_moments(_np.array([value], dtype=object), name)).reshape(-1)[0])
    else:
        array = _array(name, value)
        if array.dtype.kind not in "iufMO":
            raise TypeError(f"{name}: a Julian date or a datetime64 expected, got dtype {array.dtype}")
        jd = float(_instants(array))
    if not _np.isfinite(jd):
        raise ValueError(f"{name} {jd!r}: a finite Julian date expected")
    if not FIRST_COMPUTABLE_JD <= jd <= LAST_COMPUTABLE_JD:
        raise ValueError(
            f"{name} {jd!r}: beyond the dates the library computes in full, JD {FIRST_COMPUTABLE_JD!r} to "
            f"{LAST_COMPUTABLE_JD!r} (about 130,800 BC to AD 105,800)"
        )
    return jd


def _precise_span(first, last, code, seconds):
    """Refuses a span that the library's almanac does not take under the
    precise theory: samples of it (three days on either side) whose TT
    leaves the theory's years."""
    if not _planete.almanac_takes(first, last, code, seconds):
        raise ValueError(
            f"the span [{first!r}, {last!r}): outside the precise theory's years (TT from JD "
            f"{PRECISE_FIRST_JD!r} to {PRECISE_LAST_JD!r}, the years 1000 to 3000; the searches sample "
            "three days beyond the span)"
        )


def _memory_room():
    """The bytes this process may hold: the machine's memory, or less under
    a limit of its address space or its data."""
    room = None
    try:
        room = _os.sysconf("SC_PHYS_PAGES") * _os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        pass
    try:
        import resource

        for limit in (resource.RLIMIT_AS, resource.RLIMIT_DATA):
            soft = resource.getrlimit(limit)[0]
            if soft != resource.RLIM_INFINITY and soft > 0:
                room = soft if room is None else min(room, soft)
    except (ImportError, AttributeError, ValueError, OSError):
        pass
    return room


def _almanac_room(first, last):
    """Refuses a span whose rows could not be held: the library's parts of
    the span, each of at most ALMANAC_MOST_PART_EVENTS events, as the search
    keeps them and as the two result arrays hold them."""
    parts = _planete.almanac_part_count(first, last)
    rows = parts * _planete.almanac_most_part_events
    row_bytes = _planete.almanac_event_bytes + _RAW_ALMANAC_DTYPE.itemsize + ALMANAC_DTYPE.itemsize
    room = _memory_room()
    if room is not None and rows * row_bytes > room:
        raise ValueError(
            f"the span [{first!r}, {last!r}) of {last - first:.0f} days is {parts} parts of "
            f"{ALMANAC_PART_DAYS:g} days, which may hold up to {rows} rows ({rows * row_bytes / 1e9:.1f} GB), "
            f"more than the {room / 1e9:.1f} GB this process may use: cut the span "
            f"(planete.dask.almanac computes a long one in partitions)"
        )


# planete-tabel's names of the bodies (its --bodies and CSV), by the package's.
_TABEL_BODIES = dict(zip(_NAMES["body_csv_names"], BODIES))


def _selected(name, chosen, names, aliases=None):
    """A mask over names of the ones chosen (None: all of them): names, or
    their aliases (planete-tabel's), one text of them apart by commas as
    the command line writes a list ("marte, luna") or an iterable."""
    if chosen is None:
        return [True] * len(names)
    if isinstance(chosen, str):
        chosen = [item.lstrip(" ") for item in chosen.split(",")]
    chosen = list(chosen)
    aliases = aliases or {}
    for item in chosen:
        if not isinstance(item, str) or (item not in names and item not in aliases):
            raise ValueError(f"{name}: {item!r} is not one of {', '.join(names)}{' (or ' + ', '.join(aliases) + ')' if aliases else ''}")
    chosen = {aliases.get(item, item) for item in chosen}
    return [n in chosen for n in names]


def almanac(start, end, bodies=None, kinds=None, threads=None, errors="mark", theory="program", delta_t=None):
    """The almanac of [start, end): the library's events, one row each, in time order.

    start, end: instants of universal time, each a Julian date (days), a
    datetime64/datetime or a text of planete-tabel ('2027-01-01', 'now';
    see ``julian_day``), from ``FIRST_COMPUTABLE_JD``
    to ``LAST_COMPUTABLE_JD`` (a ``ValueError`` beyond: nanosecond
    timestamps taken for days, say); end before start is refused, an empty
    span gives no row. A span whose rows could not be held (its parts of
    ``ALMANAC_PART_DAYS`` days times the 256 events a part holds at most,
    against the machine's memory or the process's limit: on 24 GB about
    10,000 years) is refused with the figures before any work;
    ``planete.dask.almanac`` computes a longer one in partitions. bodies: names of ``BODIES`` (default all)
    or planete-tabel's (``"marte"``); kinds: names of ``ALMANAC_KINDS``
    (default all); either a list, or one text of names apart by commas as
    --bodies takes them (``"mars, moon"``). An event is found when
    its kind is chosen and so are its body and its other body (the Moon's
    conjunction with Mars needs both); the phases and the eclipses count as
    the Moon's, the seasons as the Sun's, a planet's events with the Sun as
    the planet's.

    Returns a structured array (``ALMANAC_DTYPE``), which pickles and which
    ``planete.to_frame`` makes a ``pandas.DataFrame`` for any year
    (``pandas.DataFrame`` itself takes it only within 1677-09-22 ...
    2262-04-11): ``ut`` (datetime64[s], the instant
    rounded to the second, UT) and ``jd`` (the same instant, JD of UT);
    ``kind``; ``body`` and ``other`` (names of ``BODIES``: the Moon for the
    phases, its own events and its eclipses, the Sun for the seasons, else
    the planet; ``other`` is the second body of a conjunction of two bodies,
    else empty, as the program's ``corp2``); ``value``, by kind:

    - new_moon ... last_quarter: the Moon's longitude less the Sun's at 0,
      90, 180, 270 degrees; value the Moon's longitude, degrees;
    - march_equinox ... december_solstice: the Sun's apparent longitude at
      0, 90, 180, 270 degrees; value the Sun's declination, degrees;
    - conjunction (Mars to Neptune), inferior_conjunction and
      superior_conjunction (Mercury, Venus): value the angle between the
      planet and the Sun, degrees; opposition (Mars to Neptune): the
      planet's distance from the Earth, AU;
    - greatest_elongation_east / _west (Mercury, Venus; the evening and
      the morning sky): the angle from the Sun, degrees;
    - station_retrograde / station_direct: the geocentric longitude at its
      largest / smallest, degrees;
    - perihelion / aphelion of the mean elements (the mean anomaly at 0 and
      180 degrees; for Jupiter to Neptune the true distance's extremes
      wander by weeks to months around them): a(1 - e) / a(1 + e), AU;
      the program's theory only;
    - true_perihelion / true_aphelion, the precise theory only: every local
      extreme of the planet's distance from the Sun (its VSOP87 radius at
      the instant), AU; where the distance is nearly flat for years its
      small turns under the other planets' pulls are listed as well
      (Neptune: 13 over 1800-2200, where its orbit alone gives 5);
    - perigee / apogee of the Moon: its distance, km (from its horizontal
      parallax series);
    - ascending_node / descending_node: the Moon's latitude through 0;
      value its longitude, degrees;
    - moon_conjunction (body the Moon, other the planet) and
      planet_conjunction (two planets, in ``BODIES`` order): equal ecliptic
      longitudes; value the angle between them, degrees;
    - penumbral_eclipse, partial_eclipse, total_eclipse of the Moon, at
      greatest eclipse: value the penumbral magnitude (penumbral) or the
      umbral magnitude (partial, total);
    - transit: Mercury or Venus across the Sun's disc seen from the Earth's
      centre, at greatest transit, always on the precise theory; value the
      least distance of the centres, arcseconds (its contacts:
      ``transits``); transit_at_place and occultation are never the
      almanac's (``transits`` with a place and ``occultations`` give those);
    - solar_partial_eclipse, solar_annular_eclipse, solar_total_eclipse,
      solar_hybrid_eclipse: an eclipse of the Sun at greatest eclipse (body
      the Sun, other the Moon), always by the precise theory
      (``planete.solar_eclipses`` gives its circumstances); value the
      magnitude.

    For the eclipses also ``umbral_magnitude`` (negative for a penumbral
    eclipse), ``penumbral_magnitude``, ``gamma_degrees`` (the Moon's centre
    from the shadow's axis) and the contacts ``penumbral_begin_jd`` (P1),
    ``partial_begin_jd`` (U1), ``total_begin_jd`` (U2), ``total_end_jd``
    (U3), ``partial_end_jd`` (U4), ``penumbral_end_jd`` (P4), JD of UT to
    the second; NaN where the eclipse has none of them, and all NaN for the
    other kinds. The same contacts as datetime64[s] of UT, as ``ut``:
    ``penumbral_begin_ut`` ... ``penumbral_end_ut``, NaT where the JD is
    NaN. The shadow follows Danjon's rule (the Earth's radius enlarged by
    1/85), its axis opposite the Sun's apparent place. Rows at one instant
    come in the order of
    ``ALMANAC_KINDS``, then of ``BODIES``.

    Frames and times: longitudes are geocentric ecliptic of the true
    equinox of the date (the Sun's apparent; the Moon's and the planets'
    geometric with the same nutation in longitude added). Instants are UT
    taken as the dynamical time of the theories, as every figure of
    planete (so about a minute late today, by Delta T). The search samples
    each quantity once a day on a fixed grid of whole Julian days and
    refines to half a second.

    Accuracy: docs/ACCURACY.md ("The almanac") gives the largest error of
    an instant against python3-ephem over 1900-2100 for every kind and
    body: minutes for the phases, the seasons and the eclipses, hours to
    days for the planets' events and conjunctions (where a close
    conjunction of two slow planets may also appear or vanish).

    theory, delta_t: as for ``positions``. Under the precise theory the
    places are the apparent ones of the true equinox (the Moon's distance
    ELP's), the perihelia and aphelia of the mean elements are not listed
    (the true ones are), the shadow's axis of an eclipse is opposite the
    Sun's apparent place (as under the program's theory),
    and a span outside its years (1000 to 3000, with the searches' margin)
    is a ``ValueError``.

    threads: the span is cut into the library's own parts (``ALMANAC_PART_DAYS``), which
    the threads search apart (default: the CPUs of the process's affinity
    mask); the library's search of a part does not depend on the rest of
    the span, so the rows are the same for any number of threads and every
    event is found once. A part stopped by a floating fault (only about a
    hundred millennia away: the last or first part within the bounds,
    whose samples reach a few days beyond them) is one row of kind
    ``fault`` at the part's start
    (``jd``; ``ut`` NaT, the values NaN) with its ``fault`` fields, and the
    other parts go on; with ``errors="raise"`` it raises ``FloatingFault``.
    """
    errors = _errors(errors)
    threads = _threads(threads)
    first = _span_end("start", start)
    last = _span_end("end", end)
    if last < first:
        raise ValueError(f"end {last!r} is before start {first!r}: the span [start, end) is reversed")
    bodies_mask = _selected("bodies", bodies, BODIES, _TABEL_BODIES)
    kinds_mask = _selected("kinds", kinds, ALMANAC_KINDS[:-1])
    code, seconds, _ = _theory(theory, delta_t)
    if theory == "precise":
        _precise_span(first, last, code, seconds)
    _almanac_room(first, last)
    raw = _planete.almanac(
        first,
        last,
        kinds_mask,
        bodies_mask,
        threads,
        lambda count: _np.empty(count, dtype=_RAW_ALMANAC_DTYPE),
        code,
        seconds,
    )
    if errors == "raise":
        faulted = _np.flatnonzero(raw["fault"])
        if faulted.size:
            i = int(faulted[0])
            raise FloatingFault(raw["fault"][i], raw["fault_routine"][i], raw["fault_step"][i], i, f"JD {raw['jd'][i]!r}")
    rows = _np.empty(raw.size, dtype=ALMANAC_DTYPE)
    for name in ("ut", "jd", "value", "umbral_magnitude", "penumbral_magnitude", "gamma_degrees", "fault", "fault_routine", "fault_step"):
        rows[name] = raw[name]
    for c, contact in enumerate(_CONTACTS):
        rows[f"{contact}_jd"] = raw["contacts"][:, c]
        rows[f"{contact}_ut"] = _whole_seconds(raw["contacts"][:, c])
    names = _np.array(("",) + BODIES)
    rows["kind"] = _np.array(ALMANAC_KINDS)[raw["kind"]]
    rows["body"] = names[raw["body"]]
    # The library names the body again where an event has no second one.
    rows["other"] = _np.where(raw["other"] == raw["body"], "", names[raw["other"]])
    return rows


def _whole_seconds(jd):
    """Julian dates of UT that are whole seconds (the almanac's instants) as
    datetime64[s], as the extension writes ``ut``; NaN is NaT."""
    seconds = _np.full(jd.shape, _np.iinfo(_np.int64).min, dtype=_np.int64)  # NaT
    known = ~_np.isnan(jd)
    seconds[known] = _np.round((jd[known] - float(_FIRST_DAY_NUMBER_1970) + 0.5) * 86_400.0).astype(_np.int64)
    return seconds.view("M8[s]")


#: ``transits``: one row per transit of Mercury or Venus.
TRANSIT_DTYPE = _np.dtype(
    [
        ("planet", "U7"),
        ("at_place", "?"),
        ("greatest_ut", "M8[s]"),
        ("contact_1_jd", "f8"),
        ("contact_2_jd", "f8"),
        ("greatest_jd", "f8"),
        ("contact_3_jd", "f8"),
        ("contact_4_jd", "f8"),
        ("least_separation_arcsec", "f8"),
        ("sun_semidiameter_arcsec", "f8"),
        ("planet_semidiameter_arcsec", "f8"),
        ("sun_altitude_degrees", "f8", (5,)),
    ]
)

#: ``occultations``: one row per occultation of a planet by the Moon.
OCCULTATION_DTYPE = _np.dtype(
    [
        ("planet", "U7"),
        ("greatest_ut", "M8[s]"),
        ("first_contact_jd", "f8"),
        ("disappearance_jd", "f8"),
        ("hidden_jd", "f8"),
        ("greatest_jd", "f8"),
        ("uncovered_jd", "f8"),
        ("reappearance_jd", "f8"),
        ("last_contact_jd", "f8"),
        ("least_separation_arcsec", "f8"),
        ("moon_semidiameter_arcsec", "f8"),
        ("planet_semidiameter_arcsec", "f8"),
        ("graze", "?"),
        ("position_angle_degrees", "f8", (2,)),
        ("bright_limb", "?", (2,)),
        ("planet_altitude_degrees", "f8", (2,)),
        ("sun_altitude_degrees", "f8", (2,)),
        ("moon_illuminated_fraction", "f8"),
        ("moon_waxing", "?"),
    ]
)

# The search of the transits and the occultations samples five days beyond
# its span (the library's 0704:0001 and 0705:0001).
_LOCAL_MARGIN = 5.0


def _local_span(start, end, delta_t):
    """(first, last, Delta T) of a search of transits or occultations, always
    on the precise theory: the span within its years, delta_t None (the
    library's) or a finite number of seconds."""
    first = _span_end("start", start)
    last = _span_end("end", end)
    if last < first:
        raise ValueError(f"end {last!r} is before start {first!r}: the span [start, end) is reversed")
    _, seconds, _ = _theory("precise", delta_t)
    if not (PRECISE_FIRST_JD + _LOCAL_MARGIN + 1.0 <= first and last <= PRECISE_LAST_JD - _LOCAL_MARGIN - 1.0):
        raise ValueError(
            f"the span [{first!r}, {last!r}): outside the precise theory's years (JD "
            f"{PRECISE_FIRST_JD!r} to {PRECISE_LAST_JD!r}, the years 1000 to 3000; the search samples "
            "five days beyond the span)"
        )
    return first, last, seconds


def _ut_seconds(jd):
    return _np.round((jd - 2440587.5) * 86400.0).astype("M8[s]")


def transits(start, end, lat=None, lon=None, height=0.0, delta_t=None):
    """The transits of Mercury and Venus across the Sun whose greatest instant
    lies in [start, end), in time order, always on the precise theory.

    start, end: instants of universal time, Julian dates or datetime64, within
    the precise theory's years (1000 to 3000). lat, lon (degrees, north and
    east positive) and height (metres): the place; without them the transits
    are seen from the Earth's centre. delta_t: seconds, or None for the
    library's Delta T.

    Returns a structured array of ``TRANSIT_DTYPE``: the planet, whether seen
    from a place, greatest transit as datetime64[s], the contacts I (the
    planet's disc touches the Sun's from outside), II (wholly on it), III,
    IV and greatest as Julian dates of UT to the second (NaN for II and III
    of a grazing transit), the least distance of the centres and the two
    semidiameters in arcseconds (the Sun 959.63" at 1 AU, Mercury 2440.53
    km, Venus 6051.8 km), and at a place the Sun's geometric altitude at I,
    II, greatest, III and IV (NaN from the Earth's centre).
    """
    first, last, seconds = _local_span(start, end, delta_t)
    place = None
    if lat is not None or lon is not None:
        if lat is None or lon is None:
            raise ValueError("lat and lon go together: give both for a place, or neither")
        place = [float(_np.asarray(a).reshape(-1)[0]) for a in _checked_place((lat, lon, height, _PRESSURE, _TEMPERATURE))[:3]]
        for name, value in zip(("lat", "lon", "height"), (lat, lon, height)):
            if _np.ndim(value) != 0:
                raise ValueError(f"{name}: one number expected, got an array of shape {_np.shape(value)}")
    records = _planete.transits(first, last, seconds, place)
    out = _np.empty(len(records), dtype=TRANSIT_DTYPE)
    for k, r in enumerate(records):
        out[k] = (BODIES[r[0]], r[1], _ut_seconds(r[4]), *r[2:7], *r[7:10], r[10])
    return out


def occultations(start, end, lat, lon, height=0.0, delta_t=None):
    """The occultations of the planets by the Moon seen from a place whose
    greatest instant lies in [start, end), in time order, always on the
    precise theory.

    start, end: instants of universal time, Julian dates or datetime64, within
    the precise theory's years (1000 to 3000); lat, lon (degrees, north and
    east positive), height (metres): the place; delta_t: seconds, or None for
    the library's Delta T. An occultation is listed when the Moon's upper
    limb is above the horizon at the first contact, at greatest or at the
    last contact (in daylight too).

    Returns a structured array of ``OCCULTATION_DTYPE``: the planet, greatest
    as datetime64[s]; as Julian dates of UT to the second the first contact
    of the planet's disc with the Moon's limb, the disappearance of its
    centre, the disc wholly hidden, greatest, the disc coming out, the
    reappearance of the centre and the last contact (NaN for those that do
    not happen: a graze has no inner contacts, nor the centre's when the
    centre stays out); the least distance of the centres and the two
    semidiameters, arcseconds (the Moon 1737.4 km); ``graze`` (the disc
    never wholly hidden); at the disappearance and the reappearance [0, 1]
    the position angle of the point of the limb (from the north through the
    east), whether that limb is the bright one, the planet's and the Sun's
    geometric altitude; the Moon's illuminated fraction and whether it is
    waxing, at greatest.
    """
    first, last, seconds = _local_span(start, end, delta_t)
    for name, value in (("lat", lat), ("lon", lon), ("height", height)):
        if _np.ndim(value) != 0:
            raise ValueError(f"{name}: one number expected, got an array of shape {_np.shape(value)}")
    place = [float(_np.asarray(a).reshape(-1)[0]) for a in _checked_place((lat, lon, height, _PRESSURE, _TEMPERATURE))[:3]]
    records = _planete.occultations(first, last, seconds, place)
    out = _np.empty(len(records), dtype=OCCULTATION_DTYPE)
    for k, r in enumerate(records):
        out[k] = (BODIES[r[0]], _ut_seconds(r[4]), *r[1:12], *r[12:18])
    return out


def refraction(altitude, pressure=_PRESSURE, temperature=_TEMPERATURE):
    """The library's refraction: apparent minus geometric altitude, degrees.

    altitude: geometric altitude, degrees; pressure (hPa) and temperature
    (degrees Celsius) of the air, 0 hPa for none. Saemundsson's formula,
    held at its value of -1 degree below that altitude and faded to 0 at
    -6 degrees (0 below). Broadcasts; a scalar for scalars.
    """
    values = _np.broadcast_arrays(_real("altitude", altitude), _real("pressure", pressure), _real("temperature", temperature))
    flat = [_flat(v, _np.float64) for v in values]
    out = _np.empty(flat[0].size, dtype=_np.float64)
    _planete.refraction(*flat, out)
    return _shaped(out, values[0].shape)


def columns(result):
    """The fields of a result as flat columns, for ``pandas.DataFrame``.

    A field with an axis of bodies gives one column per body, named
    ``<body>_<field>`` (``mars_ra_hours``); the result is flattened in C
    order. Returns a dict of 1-d arrays.
    """
    result = _np.asarray(result).reshape(-1)
    out = {}
    for name in result.dtype.names:
        values = result[name]
        if values.ndim == 1:
            out[name] = values
            continue
        names = BODIES if values.shape[1] == len(BODIES) else PLANETS
        for i, body in enumerate(names):
            out[f"{body}_{name}"] = values[:, i]
    return out
