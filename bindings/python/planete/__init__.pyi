# Types of the planete package, for editors and type checkers.
import datetime
import zoneinfo
from typing import Any, Iterable, Literal, Union

import numpy as np
import numpy.typing as npt

__version__: str

BODIES: tuple[str, ...]
PLANETS: tuple[str, ...]
EVENT_KINDS: tuple[str, ...]
POSITION_DTYPE: np.dtype[np.void]
OBSERVE_DTYPE: np.dtype[np.void]
PHASE_DTYPE: np.dtype[np.void]
EVENT_DTYPE: np.dtype[np.void]
LEVEL_KINDS: tuple[str, ...]
ALTITUDE_EVENT_DTYPE: np.dtype[np.void]
NEXT_KINDS: tuple[str, ...]
NEXT_EVENT_DTYPE: np.dtype[np.void]
NEXT_EVENT_SEARCH_DAYS: int
ALMANAC_KINDS: tuple[str, ...]
ALMANAC_DTYPE: np.dtype[np.void]
TRANSIT_DTYPE: np.dtype[np.void]
OCCULTATION_DTYPE: np.dtype[np.void]
ALMANAC_PART_DAYS: float
FIRST_COMPUTABLE_JD: float
THEORIES: tuple[str, ...]
FRAMES: tuple[str, ...]
PRECISE_FIRST_JD: float
PRECISE_LAST_JD: float
LAST_COMPUTABLE_JD: float
SOLAR_ECLIPSE_KINDS: tuple[str, ...]
LOCAL_ECLIPSE_KINDS: tuple[str, ...]
SOLAR_ECLIPSE_DTYPE: np.dtype[np.void]
LOCAL_SOLAR_ECLIPSE_DTYPE: np.dtype[np.void]
ECLIPSE_PATH_DTYPE: np.dtype[np.void]
PENUMBRA_DTYPE: np.dtype[np.void]

_Real = npt.ArrayLike
_Whole = npt.ArrayLike
# An instant may also be a text as planete-tabel takes it: "now", "JD2461400.5", "2026-12-26T18:00".
_Instant = Union[float, int, np.floating[Any], np.integer[Any], datetime.datetime, datetime.date, np.datetime64, str]
_Moments = Union[npt.ArrayLike, datetime.datetime, datetime.date, np.datetime64, str]
# A latitude or a longitude: degrees, or texts such as "46.77N", "23.59E".
_Angle = Union[_Real, str]
_Errors = Literal["mark", "raise"]
_Theory = Literal["program", "precise"]
_Frame = Literal["apparent", "icrs"]
# A structured array, or one record (numpy.void) for a scalar input.
_Records = Union[np.ndarray[Any, np.dtype[np.void]], np.void]

class FloatingFault(ArithmeticError):
    number: int
    routine: int
    step: int
    index: Union[tuple[int, ...], int]
    jd: str
    def __init__(self, number: int, routine: int, step: int, index: Union[tuple[int, ...], int], jd: str) -> None: ...

def default_threads() -> int: ...
def julian_day(
    year: Union[_Whole, _Moments],
    month: _Whole | None = ...,
    day: _Whole | None = ...,
    hour: _Whole = ...,
    minute: _Whole = ...,
    second: _Real = ...,
) -> Union[np.float64, npt.NDArray[np.float64]]: ...
def positions(
    jd: Union[_Real, _Moments],
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
    frame: _Frame = ...,
) -> _Records: ...
def observe(
    jd: Union[_Real, _Moments],
    lat: _Angle,
    lon: _Angle,
    height: _Real = ...,
    pressure: _Real = ...,
    temperature: _Real = ...,
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
) -> _Records: ...
def phases(
    jd: Union[_Real, _Moments],
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
) -> _Records: ...
def delta_t(
    jd: Union[_Real, _Moments], theory: _Theory = ..., delta_t: float | None = ...
) -> Union[np.float64, npt.NDArray[np.float64]]: ...
def day_events(
    days: npt.ArrayLike,
    lat: Union[float, str],
    lon: Union[float, str],
    utc_offset: Union[float, str, datetime.timedelta, np.timedelta64, None] = ...,
    height: float = ...,
    pressure: float = ...,
    temperature: float = ...,
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
    altitudes: Union[Iterable[float], npt.ArrayLike, None] = ...,
    tz: Union[str, zoneinfo.ZoneInfo, None] = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def next_event(
    body: str,
    after: Union[_Real, _Moments],
    lat: float,
    lon: float,
    height: float = ...,
    pressure: float = ...,
    temperature: float = ...,
    kinds: Union[str, Iterable[str]] = ...,
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def almanac(
    start: _Instant,
    end: _Instant,
    bodies: Union[str, Iterable[str], None] = ...,
    kinds: Union[str, Iterable[str], None] = ...,
    threads: int | None = ...,
    errors: _Errors = ...,
    theory: _Theory = ...,
    delta_t: float | None = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def transits(
    start: _Instant,
    end: _Instant,
    lat: float | None = ...,
    lon: float | None = ...,
    height: float = ...,
    delta_t: float | None = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def occultations(
    start: _Instant,
    end: _Instant,
    lat: float,
    lon: float,
    height: float = ...,
    delta_t: float | None = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def solar_eclipses(
    start: _Instant, end: _Instant, delta_t: float | None = ...
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def local_solar_eclipse(
    start: _Instant,
    end: _Instant,
    latitude: float,
    longitude: float,
    height: float = ...,
    delta_t: float | None = ...,
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def solar_eclipse_path(
    greatest: _Instant, step_minutes: float = ..., delta_t: float | None = ...
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def solar_eclipse_penumbra(
    greatest: _Instant, step_minutes: float = ..., delta_t: float | None = ...
) -> np.ndarray[Any, np.dtype[np.void]]: ...
def refraction(
    altitude: _Real, pressure: _Real = ..., temperature: _Real = ...
) -> Union[np.float64, npt.NDArray[np.float64]]: ...
def columns(result: npt.ArrayLike) -> dict[str, npt.NDArray[Any]]: ...
# A pandas.DataFrame (pandas is not needed to import planete).
def to_frame(result: npt.ArrayLike, index: Any = ...) -> Any: ...
