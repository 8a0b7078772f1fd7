"""cmake --install puts the package under the install prefix and nowhere
else: lib/python3/dist-packages under /usr (Debian's place),
lib/python3.<minor>/dist-packages under any other prefix, or the folder the
cache variable names; the installed package imports and computes."""

import os
import subprocess
import sys

import pytest
from conftest import TIMEOUT

VERSIONED = f"lib/python{sys.version_info.major}.{sys.version_info.minor}/dist-packages"


def install(destdir, prefix):
    cmake = os.environ["PLANETE_CMAKE"]
    build = os.environ["PLANETE_PROJECT_BUILD"]
    command = [cmake, "--install", build, "--prefix", prefix, "--component", "python"]
    env = dict(os.environ, DESTDIR=str(destdir)) if destdir else os.environ
    done = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, env=env)
    assert done.returncode == 0, done.stdout + done.stderr


def files_under(top):
    return sorted(os.path.relpath(os.path.join(d, n), top) for d, _, names in os.walk(top) for n in names)


@pytest.mark.parametrize(
    "prefix,folder",
    [("/usr", "lib/python3/dist-packages"), ("/usr/local", VERSIONED), ("/opt/planete", VERSIONED)],
)
def test_under_the_prefix_in_the_interpreter_s_folder(tmp_path, prefix, folder):
    install(tmp_path, prefix)
    files = files_under(tmp_path)
    inside = os.path.join(prefix.lstrip("/"), folder, "planete") + os.sep
    assert files and all(f.startswith(inside) for f in files), files
    assert any(f.endswith(".so") for f in files) and os.path.join(inside, "__init__.py") in files


def test_a_plain_prefix_imports_and_computes(tmp_path):
    install(None, str(tmp_path))
    assert all(f.startswith(VERSIONED + os.sep) for f in files_under(tmp_path))
    code = "import planete; print(planete.__file__); print(planete.julian_day(2000, 1, 1, 12))"
    env = dict(os.environ, PYTHONPATH=str(tmp_path / VERSIONED))
    done = subprocess.run(
        [sys.executable, "-c", code], capture_output=True, text=True, timeout=TIMEOUT, env=env, cwd=tmp_path
    )
    assert done.returncode == 0, done.stderr
    where, jd = done.stdout.splitlines()
    assert where.startswith(str(tmp_path)) and jd == "2451545.0"
