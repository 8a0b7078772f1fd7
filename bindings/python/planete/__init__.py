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
``day_events`` (with ``altitudes=``, any altitude's crossings),
``next_event``, ``almanac``, ``transits``, ``occultations``,
``solar_eclipses``, ``local_solar_eclipse``, ``solar_eclipse_path`` (on the
precise theory), ``refraction``, ``columns``, ``to_frame`` (a
pandas DataFrame of any result, for any year); ``planete.dask``
maps them over Dask arrays and dataframes (and the almanac over a long
span); ``planete.plot.night`` draws a night's sky and
``planete.plot.eclipse_path`` an eclipse's path
(matplotlib is imported there only).
"""

import importlib as _importlib


def _why_not_imported(error):
    """The message of an import that failed for want of numpy or of a
    compiled module this interpreter can load (a venv without the system's
    packages, another interpreter than the one the module is built for),
    saying why and what to do; None for any other failure."""
    import importlib.machinery
    import os
    import sys

    here = f"this interpreter ({sys.executable}, Python {sys.version.split()[0]})"
    fix = (
        "use Debian's /usr/bin/python3, or a venv made from it with the system's packages: "
        "/usr/bin/python3 -m venv --system-site-packages DIR"
    )
    if error.name == "numpy":
        return f"planete needs numpy, which {here} does not find (Debian's python3-numpy serves /usr/bin/python3): {fix}"
    if error.name == f"{__name__}._planete" or "_planete" in str(error):
        built = sorted(n for n in os.listdir(os.path.dirname(__file__)) if n.startswith("_planete."))
        return (
            f"planete's compiled module ({', '.join(built) or 'none'}) cannot be loaded by {here}, which takes "
            f"{' '.join(importlib.machinery.EXTENSION_SUFFIXES)}: the module is built for the interpreter of "
            f"the build or of the Debian package: {fix}"
        )
    return None


try:
    from . import _arrays
except ImportError as _error:
    _message = _why_not_imported(_error)
    if _message is None:
        raise
    raise ImportError(_message) from _error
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
