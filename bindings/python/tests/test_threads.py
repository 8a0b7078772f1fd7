"""One thread equal to many, for every function, in every byte; the default
number of threads is the CPUs of the affinity mask, as planete-tabel's
--jobs, also under taskset; the interpreter's lock is released meanwhile."""

import os
import shutil
import subprocess
import sys
import threading
import time

import numpy as np
import pytest
from conftest import CLUJ, TIMEOUT, assert_same_bytes

import planete

# Instants of four millennia, some beyond the faults, and an odd count so
# that the last block is short.
JD = np.concatenate([2451545.0 + np.linspace(-7.3e5, 7.3e5, 20_011), 4.0e7 + 997.0 * np.arange(2_003)])


@pytest.mark.parametrize("threads", [2, 3, 7, 16, 64])
def test_every_function_equal_for_any_number_of_threads(threads):
    for name, run in [
        ("positions", lambda t: planete.positions(JD, threads=t)),
        ("observe", lambda t: planete.observe(JD, *CLUJ, threads=t)),
        ("phases", lambda t: planete.phases(JD, threads=t)),
    ]:
        assert_same_bytes(run(threads), run(1), f"{name} on {threads} threads")
    days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2026-03-01"))
    assert_same_bytes(
        planete.day_events(days, 78.22, 15.65, 1, threads=threads),
        planete.day_events(days, 78.22, 15.65, 1, threads=1),
        f"day_events on {threads} threads",
    )
    assert (planete.positions(JD, threads=1)["fault"] != 0).any()


def default_threads_under(cpus):
    """planete.default_threads() in an interpreter restricted to `cpus`."""
    command = [sys.executable, "-c", "import planete; print(planete.default_threads())"]
    if cpus is not None:
        command = [shutil.which("taskset"), "-c", cpus] + command
    done = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, env=os.environ)
    assert done.returncode == 0, done.stderr
    return int(done.stdout)


def test_default_is_the_affinity_mask():
    assert planete.default_threads() == len(os.sched_getaffinity(0))
    if shutil.which("taskset") is None:
        pytest.skip("taskset (util-linux) is not installed")
    allowed = sorted(os.sched_getaffinity(0))
    assert default_threads_under(str(allowed[0])) == 1
    if len(allowed) >= 2:
        assert default_threads_under(f"{allowed[0]},{allowed[-1]}") == 2


def test_the_lock_is_released_while_computing():
    # A Python thread counts while the compiled loop runs on the main thread.
    # With a switch interval far longer than the test, the interpreter never
    # takes the lock from a thread: the counter gives it up at each count
    # (sleep(0)), and the main thread only inside a loop that releases it.
    progress = [0]
    started = threading.Event()
    stop = threading.Event()

    def count():
        started.set()
        while not stop.is_set():
            progress[0] += 1
            time.sleep(0)

    jd = np.ascontiguousarray(np.tile(JD[:20_000], 10))
    rows = np.empty(jd.size, dtype=planete.POSITION_DTYPE)
    counter = threading.Thread(target=count)
    counter.start()
    interval = sys.getswitchinterval()
    try:
        assert started.wait(TIMEOUT)
        sys.setswitchinterval(1000.0)
        before = progress[0]
        planete._planete.positions(jd, rows, 1)
        during = progress[0] - before
    finally:
        sys.setswitchinterval(interval)
        stop.set()
        counter.join(TIMEOUT)
    assert during > 0
    assert_same_bytes(rows, planete.positions(jd, threads=1), "the loop called alone")
