"""planete: the places of the planets, the Sun and the Moon, in numpy's manner.

The computation of the planete programs (closed-form formulas: mean orbital
elements, Kepler's equation, short periodic series; no ephemeris files) for
arrays of instants and places: arrays in, arrays out, scalars broadcast, the
loops compiled and run without the interpreter's lock on every CPU of the
process. The figures are bit for bit those of planete-tabel.

    >>> import planete
    >>> jd = planete.julian_day(2000, 1, 1, 12)
    >>> round(float(planete.positions(jd)["ra_hours"][planete.BODIES.index("mars")]), 3)
    22.034

Functions: ``julian_day``, ``positions``, ``observe``, ``phases``,
``day_events``, ``almanac``, ``solar_eclipses``, ``local_solar_eclipse``,
``solar_eclipse_path``, ``refraction``, ``columns``, ``to_frame`` (a
pandas DataFrame of any result, for any year); ``planete.dask``
maps them over Dask arrays and dataframes (and the almanac over a long
span); ``planete.plot.night`` draws a night's sky and
``planete.plot.eclipse_path`` an eclipse's path
(matplotlib is imported there only).
"""

import importlib as _importlib

from . import _arrays
from ._arrays import *  # noqa: F401,F403 (the functions and constants of the package)
from . import _solar
from ._frames import to_frame  # noqa: F401
from ._planete import __version__  # noqa: F401
from ._solar import *  # noqa: F401,F403 (the eclipses of the Sun)

__all__ = [*_arrays.__all__, *_solar.__all__, "to_frame", "__version__"]


def __getattr__(name):
    # planete.dask and planete.plot are imported when first named, so that
    # importing planete needs neither Dask nor matplotlib.
    if name in ("dask", "plot"):
        return _importlib.import_module(f".{name}", __name__)
    raise AttributeError(f"module 'planete' has no attribute {name!r}")
