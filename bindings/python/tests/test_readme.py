"""The README's Python examples, run as they are written: the numpy one in
this process (its results checked against what its comments say), the
LocalCluster one in an interpreter of its own under a hang guard."""

import os
import re
import subprocess
import sys

import numpy as np
from conftest import TIMEOUT

import planete

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "README.md")


def python_blocks():
    with open(README, encoding="utf-8") as f:
        return re.findall(r"```python\n(.*?)```", f.read(), re.S)


def test_the_numpy_example():
    block = python_blocks()[0]
    names = {}
    exec(block, names)  # noqa: S102 (the README's own text)
    # What the comment says Mars's right ascensions are, to its 8 decimals.
    said = [float(x) for x in re.search(r"# array\(\[([-0-9., ]+), \.\.\.\]\)", block).group(1).split(",")]
    mars = names["p"]["ra_hours"][: len(said), planete.BODIES.index("mars")]
    np.testing.assert_array_equal(np.round(mars, 8), said)
    assert names["sky"]["altitude_degrees"].shape == (4, 2, 9)
    assert list(names["events"].columns) == list(planete.EVENT_DTYPE.names)


def test_the_cluster_example(tmp_path):
    script = tmp_path / "cluster.py"
    script.write_text(python_blocks()[1])
    done = subprocess.run(
        [sys.executable, str(script)], capture_output=True, text=True, timeout=2 * TIMEOUT, cwd=tmp_path
    )
    assert done.returncode == 0, done.stderr
    highest, moon = done.stdout.splitlines()
    assert 23.99 < float(highest) < 24.0
    assert moon.startswith("[")
