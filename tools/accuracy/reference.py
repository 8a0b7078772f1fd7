"""Reference places and magnitudes for the accuracy report and its test.

Positions: python3-ephem (libastro: VSOP87 for the planets and the Sun,
ELP 2000-82 for the Moon). For a body computed for a date alone, ephem's
`g_ra`/`g_dec` are the apparent geocentric place for the equinox of the
date (light time, aberration, precession and nutation applied), which is
what a user of the program reads a right ascension and a declination as.
(`a_ra`/`a_dec` are astrometric J2000 places and are used here only for the
directions that the magnitude formulas need.) An ephem date is universal
time; libastro adds its own ΔT to reach the dynamical time of its theories,
so the reference is taken at the same UT the user types.

Magnitudes: Mallama & Hilton (2018), as python3-skyfield carries them in
per-planet functions of skyfield.magnitudelib. They are fed r, Δ and the
phase angle from ephem; Saturn's and Uranus's formulas also take the
planetocentric latitudes of the Sun and of the Earth, computed here from the
IAU pole of the planet (WGCCRE 2009: Saturn α0 = 40.589° − 0.036°·T,
δ0 = 83.537° − 0.004°·T; Uranus α0 = 257.311°, δ0 = −15.175°), the way
skyfield's public entry point computes them; Neptune's takes the year.

Mercury's and Venus's formulas are fitted to photometry over phase angles of
about 2° to 170° (Mercury) and 2° to 179° (Venus); outside those ranges
skyfield still returns a number, but it is an extrapolation, and such an
instant is left out of the magnitude statistics like one where a formula is
undefined (Saturn's and Neptune's give NaN outside their ranges).

The instant is given as the user types it, a UT date-time, and handed to
ephem as the same date-time (year, month, day, hours, minutes, seconds), so
that a fault in the program's calendar or Julian date shows up as an error
like any other; a Julian date (JD...) is handed over as a Julian date.

The program's values are compared twice: unrounded, as planete-tabel gives
them, and as printed, rounded the way planete prints them (`as_printed`).

Run with /usr/bin/python3 (Debian's interpreter, which has the packages).
"""

import collections
import math
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal

# Imported by the callers, so that a missing package is reported by them.
import ephem
import numpy
from skyfield import magnitudelib

PLANETS = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun"]
BODIES = PLANETS + ["soare", "luna"]
NAMES = {
    "mercur": "Mercury", "venus": "Venus", "marte": "Mars", "jupiter": "Jupiter",
    "saturn": "Saturn", "uranus": "Uranus", "neptun": "Neptune", "soare": "Sun", "luna": "Moon",
}
_EPHEM = {
    "mercur": ephem.Mercury, "venus": ephem.Venus, "marte": ephem.Mars,
    "jupiter": ephem.Jupiter, "saturn": ephem.Saturn, "uranus": ephem.Uranus,
    "neptun": ephem.Neptune, "soare": ephem.Sun, "luna": ephem.Moon,
}
# Phase angles (degrees) of the photometry each magnitude formula was fitted
# to, where the formula itself does not say (it returns a number anywhere).
FITTED_PHASE = {"mercur": (2.0, 170.0), "venus": (2.0, 179.0)}
_DUBLIN_EPOCH = 2415020.0  # ephem counts days from JD 2415020.0 (1899 December 31, 12h)


def _unit(ra, dec):
    return numpy.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])


def _pole(name, jd):
    t = (jd - 2451545.0) / 36525.0
    if name == "saturn":
        return _unit(math.radians(40.589 - 0.036 * t), math.radians(83.537 - 0.004 * t))
    return _unit(math.radians(257.311), math.radians(-15.175))


def _sub_latitude(pole, direction):
    """Latitude, in degrees, of the point of the planet under which lies the
    source of `direction` (a vector towards the planet): skyfield's rule."""
    c = numpy.dot(pole, direction) / numpy.linalg.norm(direction)
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) - 90.0


class Reference:
    """Reference values at one UT Julian date."""

    def __init__(self):
        self._bodies = {name: cls() for name, cls in _EPHEM.items()}

    def compute(self, instant):
        """Reference at an instant written as planete-tabel reads it:
        YYYY-MM-DDTHH:MM[:SS[.f]] (UT, handed to ephem as that date-time) or
        JD<number>. Returns {body: (ra_hours, dec_degrees, magnitude or None,
        phase angle or None)}."""
        date = ephem_date(instant)
        jd = float(date) + _DUBLIN_EPOCH
        for body in self._bodies.values():
            body.compute(date)
        sun = self._bodies["soare"]
        earth_sun = float(sun.earth_distance) * _unit(float(sun.a_ra), float(sun.a_dec))
        result = {}
        for name, body in self._bodies.items():
            ra = math.degrees(float(body.g_ra)) / 15.0
            dec = math.degrees(float(body.g_dec))
            magnitude = phase = None
            if name in PLANETS:
                magnitude, phase = self._magnitude(name, body, earth_sun, jd)
            result[name] = (ra, dec, magnitude, phase)
        return result

    @staticmethod
    def _magnitude(name, body, earth_sun, jd):
        delta = float(body.earth_distance)
        earth_planet = delta * _unit(float(body.a_ra), float(body.a_dec))
        sun_planet = earth_planet - earth_sun
        r = float(numpy.linalg.norm(sun_planet))
        cos_phase = numpy.dot(sun_planet, earth_planet) / (r * delta)
        phase = math.degrees(math.acos(max(-1.0, min(1.0, cos_phase))))
        if name in ("saturn", "uranus"):
            pole = _pole(name, jd)
            function = (magnitudelib._saturn_magnitude if name == "saturn"
                        else magnitudelib._uranus_magnitude)
            m = function(r, delta, phase, _sub_latitude(pole, sun_planet), _sub_latitude(pole, earth_planet))
        elif name == "neptun":
            m = magnitudelib._neptune_magnitude(r, delta, phase, 2000.0 + (jd - 2451545.0) / 365.25)
        else:
            function = {
                "mercur": magnitudelib._mercury_magnitude, "venus": magnitudelib._venus_magnitude,
                "marte": magnitudelib._mars_magnitude, "jupiter": magnitudelib._jupiter_magnitude,
            }[name]
            m = function(r, delta, phase)
        m = float(m)
        return (None if math.isnan(m) else m), phase


def ephem_date(instant):
    """An ephem date for an instant written as planete-tabel reads it."""
    if instant.startswith("JD"):
        return ephem.Date(float(instant[2:]) - _DUBLIN_EPOCH)
    date, _, time = instant.rstrip("Z").partition("T")
    sign = -1 if date.startswith("-") else 1
    year, month, day = date.lstrip("+-").split("-")
    hour, minute, second = (time.split(":") + ["0", "0", "0"])[:3] if time else ("0", "0", "0")
    return ephem.Date((sign * int(year), int(month), int(day), int(hour), int(minute), float(second)))


def in_fitted_range(name, phase):
    """Whether a planet's magnitude formula is used at this phase angle."""
    first, last = FITTED_PHASE.get(name, (0.0, 180.0))
    return first <= phase <= last


def separation_arcmin(ra1_h, dec1, ra2_h, dec2):
    """Angle between two places (hours, degrees), arcminutes."""
    a1, d1, a2, d2 = (math.radians(ra1_h * 15), math.radians(dec1), math.radians(ra2_h * 15), math.radians(dec2))
    s = (math.sin((d2 - d1) / 2) ** 2 + math.cos(d1) * math.cos(d2) * math.sin((a2 - a1) / 2) ** 2)
    return math.degrees(2 * math.asin(min(1.0, math.sqrt(s)))) * 60


def ra_error_arcmin(ra_h, ref_ra_h, ref_dec):
    """Right ascension error as an arc on the sky, Δα·cos δ, arcminutes."""
    d = (ra_h - ref_ra_h + 12.0) % 24.0 - 12.0
    return d * 15 * 60 * math.cos(math.radians(ref_dec))


# The two comparisons of each row, as bounds.json names them and as the report
# and the test name them.
VERSIONS = (("unrounded", "unrounded"), ("printed", "as printed"))
# The printed decimals: right ascension (hours) and declination (degrees) to
# 0.001, magnitudes to 0.1.
POSITION_DECIMALS = 3
MAGNITUDE_DECIMALS = 1


def printed(x, decimals):
    """The value that planete prints for the double x with `decimals`
    decimals: the exact value of x cut to 12 significant digits, then rounded
    to the decimals half away from zero."""
    exact = Decimal(x)
    if exact == 0:
        return 0.0
    cut = exact.quantize(Decimal(1).scaleb(exact.adjusted() - 11), rounding=ROUND_DOWN)
    return float(cut.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))


def as_printed(row):
    """A row of planete-tabel with the values rounded as planete prints them."""
    out = dict(row)
    for name in BODIES:
        for field in ("alfa_h", "delta_grd"):
            out[f"{name}_{field}"] = printed(row[f"{name}_{field}"], POSITION_DECIMALS)
        if name in PLANETS:
            out[f"{name}_magn"] = printed(row[f"{name}_magn"], MAGNITUDE_DECIMALS)
    return out


# One body's errors at one instant: the angle between the program's place and
# the reference place, the right-ascension error as an arc on the sky
# (Δα·cos δ) and the declination error, in arcminutes; the magnitude
# difference for the statistics (None where the reference formula is
# undefined or outside the phase angles it was fitted to), the reference
# phase angle, and the magnitude difference wherever the formula gives a
# number (for the plot).
Errors = collections.namedtuple("Errors", "angle ra dec dmag phase raw_dmag")


def errors(row, ref):
    """{body: Errors} of a row of planete-tabel against the reference."""
    out = {}
    for name in BODIES:
        ra, dec = row[f"{name}_alfa_h"], row[f"{name}_delta_grd"]
        ref_ra, ref_dec, ref_mag, phase = ref[name]
        dmag = raw_dmag = None
        if name in PLANETS and ref_mag is not None:
            raw_dmag = row[f"{name}_magn"] - ref_mag
            dmag = raw_dmag if in_fitted_range(name, phase) else None
        out[name] = Errors(separation_arcmin(ra, dec, ref_ra, ref_dec), ra_error_arcmin(ra, ref_ra, ref_dec),
                           (dec - ref_dec) * 60, dmag, phase, raw_dmag)
    return out
