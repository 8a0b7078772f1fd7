"""Holds the library's precise theory to the accuracy that docs/ACCURACY.md
states against JPL's DE431: on a fixed sample of 289 instants over
1800-2200, each body's largest angular error (the apparent place of the true
equinox of the date) and largest distance error, with the reference's own ΔT
given to the theory, and the largest difference of the library's ΔT from
the reference's over the years of observed values (1962-2022), stay within
tools/accuracy/precise_bounds.json (written by report.py: the largest errors of
its run rounded up, plus a margin of 5 % for this sample). An instant where a
planet is behind the Sun's disc is left out of that planet's figures, as the
report leaves it out (precise_reference.behind_the_sun).

The reference is read by de431_probe (the Swiss Ephemeris library with
Debian's DE431 files); first, on three instants, its places and ΔT are held
against swetest's, the Swiss Ephemeris's own program, so that the probe's
use of the library is checked by another reader of the same files.

Usage: /usr/bin/python3 test_precise_accuracy.py THEORY_PROBE DE431_PROBE
(DE431_PROBE "missing:PACKAGE" when the build found no Swiss Ephemeris
library). Exit 0 passed, 1 failed, 77 skipped (the reference's packages
missing; under CI=true that is a failure, exit 1).
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 1.05
APT = "apt-get install libswe-dev swe-basic-data swetest python3-ephem python3-skyfield python3-numpy"
# 289 instants from 1800 January 2, 0h UT (the reference's first day,
# precise_reference.FIRST_SERVED), every 504 days 18 h 11 min 7.25 s, ending
# in 2198: 1.382 years (1 + the golden ratio's smaller
# fraction, so that the sample spreads over the seasons), on no period of
# the Moon or a planet, walking through the hours, minutes and seconds.
SAMPLE_START = datetime.datetime(1800, 1, 2)
SAMPLE_STEP = datetime.timedelta(days=504, hours=18, minutes=11, seconds=7.25)
SAMPLE_SIZE = 289
# The instants (sample indices) whose reference is held against swetest's.
SWETEST_CASES = (0, 144, 288)
# swetest's names of the bodies, in the library's order.
SWETEST_NAMES = ["Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Sun", "Moon"]


def sample():
    """The sample's Julian dates (UT)."""
    from precise_reference import julian_date

    return [julian_date(SAMPLE_START + k * SAMPLE_STEP) for k in range(SAMPLE_SIZE)]


def swetest_place(jd):
    """swetest's ΔT (seconds) and its apparent places (ra hours, dec degrees,
    distance AU) of the nine bodies at the Julian date (UT)."""
    done = subprocess.run(["swetest", f"-bj{jd:.10f}", "-ut", "-p012345678", "-fPadR", "-ep"],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"swetest ended with {done.returncode}: {done.stderr}")
    delta_t = float(re.search(r"delta t: *([-0-9.]+) sec", done.stdout).group(1))
    places = {}
    for line in done.stdout.splitlines():
        fields = line.split()
        if fields and fields[0] in SWETEST_NAMES and len(fields) == 4:
            places[fields[0]] = (float(fields[1]) / 15.0, float(fields[2]), float(fields[3]))
    return delta_t, [places[name] for name in SWETEST_NAMES]


def reference_ready(de431_probe, modules):
    """Skips the test (test_accuracy.skip) unless the reference is there: the
    probe built, swetest, the Python modules (names) and DE431's files;
    prints the files and returns the modules imported."""
    import importlib

    from test_accuracy import skip

    if de431_probe.startswith("missing:"):
        skip(f"the Swiss Ephemeris library was not found by the build ({de431_probe[8:]}; {APT})")
    if shutil.which("swetest") is None:
        skip(f"swetest missing ({APT})")
    try:
        imported = [importlib.import_module(name) for name in modules]
    except ImportError as e:
        skip(f"reference package missing: {e.name} ({APT})")
    files = subprocess.run([de431_probe, "files"], capture_output=True, text=True, timeout=60)
    if files.returncode != 0:
        skip(f"DE431's files not found ({files.stderr.strip()}; {APT})")
    name, denum, first, last = files.stdout.split()
    print(f"reference: {name} {denum}, JD(TT) {float(first)} to {float(last)}")
    return imported


def main():
    sys.path.insert(0, HERE)
    theory_probe, de431_probe = sys.argv[1], sys.argv[2]
    numpy, ref, reference = reference_ready(de431_probe, ("numpy", "precise_reference", "reference"))
    NAMES = reference.NAMES
    with open(os.path.join(HERE, "precise_bounds.json")) as f:
        bounds = json.load(f)

    jds = sample()
    delta_t, de431 = ref.de431(de431_probe, jds)
    failed = False

    # The probe against swetest.
    worst_place = worst_dt = 0.0
    for k in SWETEST_CASES:
        swe_dt, swe = swetest_place(jds[k])
        worst_dt = max(worst_dt, abs(swe_dt - delta_t[k]))
        for b, (ra, dec, distance) in enumerate(swe):
            # swetest prints degrees to 11 decimals; the planets' distances
            # are the probe's, the Sun's and the Moon's the probe takes true.
            worst_place = max(worst_place, abs(ra - de431.ra[k, b]) * 15.0, abs(dec - de431.dec[k, b]))
            if b < 7:
                worst_place = max(worst_place, abs(distance - de431.distance[k, b]))
    ok = worst_place < 1e-9 and worst_dt < 1e-5
    failed |= not ok
    print(f"de431_probe against swetest on {len(SWETEST_CASES)} instants: largest difference "
          f"{worst_place:.1e} (degrees, AU), ΔT {worst_dt:.1e} s{'' if ok else '   <-- differs'}")

    precise = ref.precise(theory_probe, jds, delta_t)
    # The instants where a body is behind the Sun's disc are left out of its
    # figures, as the report leaves them out.
    seen = ~ref.behind_the_sun(de431)
    angle = numpy.where(seen, ref.separation_arcsec(precise, de431), 0.0)
    distance = numpy.where(seen, abs(ref.distance_km(precise, de431)), 0.0)
    print(f"{'body':8s} {'largest angle':>14s} {'bound':>8s} {'largest distance':>17s} {'bound':>9s}   at")
    for b, body in enumerate(ref.BODIES):
        cells = []
        for values, held, unit in ((angle[:, b], bounds["angle_arcsec"][body], '"'),
                                   (distance[:, b], bounds["distance_km"][body], " km")):
            k = int(values.argmax())
            bad = not values[k] <= held * MARGIN
            failed |= bad
            cells.append((values[k], held, unit, k, bad))
        line = f"{NAMES[body]:8s}"
        for value, held, unit, k, bad in cells:
            line += f" {value:12.4f}{unit:3s} {held:8g}"
        line += f"   JD {jds[cells[0][3]]:.5f}, JD {jds[cells[1][3]]:.5f}"
        print(line + ("   <-- beyond the bound" if any(c[4] for c in cells) else ""))

    first_observed, last_observed = ref.OBSERVED_DELTA_T
    observed = [k for k, jd in enumerate(jds) if first_observed <= jd <= last_observed]
    library_dt = ref.library_delta_t(theory_probe, [jds[k] for k in observed])
    difference = abs(library_dt - delta_t[observed])
    held = bounds["delta_t_seconds"]["observed"]
    bad = not difference.max() <= held * MARGIN
    failed |= bad
    print(f"ΔT, library − reference, {len(observed)} instants of 1962-2022: largest {difference.max():.3f} s, "
          f"bound {held:g} s{'   <-- beyond the bound' if bad else ''}")
    hidden = (~seen).sum(axis=0)
    print("left out, behind the Sun's disc: "
          + ", ".join(f"{NAMES[body]} {n}" for body, n in zip(ref.BODIES, hidden) if n) if hidden.any()
          else "left out, behind the Sun's disc: none")
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
