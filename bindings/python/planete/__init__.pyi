# Types of the planete package, for editors and type checkers.
import datetime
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
ALMANAC_KINDS: tuple[str, ...]
ALMANAC_DTYPE: np.dtype[np.void]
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
_Instant = Union[float, int, np.floating[Any], np.integer[Any], datetime.datetime, datetime.date, np.datetime64]
_Moments = Union[npt.ArrayLike, datetime.datetime, datetime.date, np.datetime64]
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
    lat: _Real,
    lon: _Real,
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
    lat: float,
    lon: float,
    utc_offset: Union[float, datetime.timedelta, np.timedelta64] = ...,
    height: float = ...,
    pressure: float = ...,
    temperature: float = ...,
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
