"""Runs one file of the package's tests with Debian's python3-pytest.

Usage: /usr/bin/python3 run_tests.py BUILD_DIR PLANETE_TABEL TEST_FILE

BUILD_DIR holds the built package (BUILD_DIR/planete); PLANETE_TABEL is the
built program whose output the tests hold the package to. A missing module
(pytest, pandas, dask, distributed, matplotlib) skips the test with the
apt-get line (exit 77); under CI=true that is a failure.
"""

import importlib.util
import os
import sys

NEEDED = {
    "pytest": "python3-pytest",
    "numpy": "python3-numpy",
    "pandas": "python3-pandas",
    "dask": "python3-dask",
    "distributed": "python3-distributed",
    "matplotlib": "python3-matplotlib",
}


def main():
    build, tabel, test_file = sys.argv[1:4]
    missing = sorted({package for module, package in NEEDED.items() if importlib.util.find_spec(module) is None})
    if missing:
        print(f"missing Python modules; install: sudo apt-get install {' '.join(missing)}")
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    import pytest

    os.environ["PLANETE_TABEL"] = tabel
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [build, os.environ.get("PYTHONPATH")]))
    sys.path.insert(0, build)
    sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", "--rootdir", os.path.dirname(test_file), test_file]))


if __name__ == "__main__":
    main()
