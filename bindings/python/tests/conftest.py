"""What the tests of the package share: the built planete-tabel (its path in
PLANETE_TABEL, set by run_tests.py), run under a hang guard, its CSV read
back to the very doubles it wrote, and bitwise comparison of arrays."""

import csv
import io
import os
import subprocess

import numpy as np
import pytest

TIMEOUT = 120  # seconds: a guard against a hang, never a measure

# planete-tabel's names of the bodies, in the package's order of BODIES.
TABEL_BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"]
CLUJ = (46.77, 23.59, 360.0)
CLUJ_TEXT = "46.77,23.59,360"


def tabel_path():
    path = os.environ.get("PLANETE_TABEL")
    if not path:
        pytest.fail("PLANETE_TABEL is not set: run the tests with run_tests.py")
    return path


def run_tabel(*arguments, input_text=None):
    """(exit code, stdout, stderr) of planete-tabel with these arguments."""
    done = subprocess.run(
        [tabel_path(), "--no-progress", *arguments],
        input=input_text,
        capture_output=True,
        text=True,
        timeout=TIMEOUT,
    )
    return done.returncode, done.stdout, done.stderr


def tabel_csv(*arguments, input_text=None, allowed_codes=(0,)):
    """The rows of planete-tabel's CSV as dicts, and its standard error."""
    code, out, err = run_tabel(*arguments, input_text=input_text)
    assert code in allowed_codes, f"planete-tabel {' '.join(arguments)}: exit {code}\n{err}"
    rows = list(csv.DictReader(io.StringIO(out)))
    return rows, err


def column(rows, name):
    """A CSV column as float64: each text is the shortest decimal of its double."""
    return np.array([float(r[name]) for r in rows], dtype=np.float64)


def assert_bitwise(got, wanted, what):
    """Equal to the last bit (NaN equal to NaN of the same bits)."""
    got = np.ascontiguousarray(got, dtype=np.float64)
    wanted = np.ascontiguousarray(wanted, dtype=np.float64)
    assert got.shape == wanted.shape, f"{what}: shape {got.shape}, wanted {wanted.shape}"
    differ = got.view(np.int64) != wanted.view(np.int64)
    if differ.any():
        i = np.flatnonzero(differ.reshape(-1))[0]
        pytest.fail(
            f"{what}: {int(differ.sum())} of {differ.size} differ; first at {i}: "
            f"got {got.reshape(-1)[i]!r}, wanted {wanted.reshape(-1)[i]!r}"
        )


def assert_same_bytes(got, wanted, what):
    """Two structured arrays of one dtype, equal in every byte of every field."""
    assert got.dtype == wanted.dtype, f"{what}: dtype {got.dtype}, wanted {wanted.dtype}"
    assert got.shape == wanted.shape, f"{what}: shape {got.shape}, wanted {wanted.shape}"
    for name in got.dtype.names:
        a, b = np.ascontiguousarray(got[name]), np.ascontiguousarray(wanted[name])
        differ = a.view(np.uint8).reshape(a.shape + (-1,)) != b.view(np.uint8).reshape(b.shape + (-1,))
        if differ.any():
            first = np.argwhere(differ)[0]
            pytest.fail(f"{what}: field {name} differs, first at {tuple(first[:-1])}")
