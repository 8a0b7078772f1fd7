"""Every call of the package ends: spans beyond what the library computes
refused before any work, the almanac's rows bounded before it starts,
Ctrl-C within a long call on the main thread, threads that cannot start
under a memory limit, moments checked in their own unit, and clear
refusals (the value and its index) of what is not an instant or a day.

The calls that must be interrupted or limited run in a subprocess with a
timeout against a hang: a correct package ends them in a few seconds, an
uninterrupted one would run for minutes."""

import datetime
import os
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import planete

TIMEOUT = 90  # seconds: a guard against a hang, never a measure
JD_2000 = 2451545.0


def run_script(source, limit_bytes=None):
    """(exit code, stdout, stderr) of a Python script using the package."""
    prelude = "import resource\n"
    if limit_bytes is not None:
        prelude += f"resource.setrlimit(resource.RLIMIT_AS, ({limit_bytes}, {limit_bytes}))\n"
    done = subprocess.run(
        [sys.executable, "-c", prelude + textwrap.dedent(source)],
        capture_output=True,
        text=True,
        timeout=TIMEOUT,
        env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)},
    )
    return done.returncode, done.stdout, done.stderr


# --- spans and instants beyond the library -------------------------------

FIRST, LAST = planete.FIRST_COMPUTABLE_JD, planete.LAST_COMPUTABLE_JD


@pytest.mark.parametrize(
    "start,end,text",
    [
        (1.7672256e18, 1.769904e18, "start 1.7672256e+18: beyond the dates"),  # nanoseconds taken for days
        (JD_2000, 1e18, "end 1e+18: beyond the dates"),
        (np.nextafter(FIRST, -np.inf), JD_2000, "beyond the dates the library computes in full"),
        (JD_2000, np.nextafter(LAST, np.inf), "beyond the dates the library computes in full"),
        (-2.9e17, JD_2000, "start -2.9e+17: beyond"),
        (np.datetime64(213503982, "D"), np.datetime64(213503990, "D"), "beyond the dates"),
    ],
)
def test_a_span_beyond_the_computable_dates_is_refused_at_once(start, end, text):
    with pytest.raises(ValueError, match=text.replace("+", r"\+").replace("(", r"\(")):
        planete.almanac(start, end)


def test_the_computable_bounds_are_where_the_faults_begin():
    ok = planete.positions(np.array([FIRST, LAST]))
    beyond = planete.positions(np.array([np.nextafter(FIRST, -np.inf), np.nextafter(LAST, np.inf)]))
    assert (ok["fault"] == 0).all() and (beyond["fault"] == 207).all()


def test_an_almanac_whose_rows_could_not_be_held_is_refused_with_the_figure():
    # Under a 2 GB address space 3000 years (34,000 parts of up to 256
    # events) could need more than the process may hold.
    code, out, err = run_script(
        """
        import planete
        try:
            planete.almanac(2451545.0, 2451545.0 + 365.25 * 3000)
        except ValueError as error:
            print(error)
        """,
        limit_bytes=2 * 2**30,
    )
    assert code == 0, err
    parts = int(np.ceil(365.25 * 3000 / planete.ALMANAC_PART_DAYS))  # no border falls on J2000's grid
    assert f"{parts} parts of 32 days, which may hold up to {parts * 256} rows" in out, out
    assert "more than the 2.1 GB this process may use" in out, out
    # Within the same limit a decade goes through.
    code, out, err = run_script(
        "import planete; print(len(planete.almanac(2451545.0, 2451545.0 + 3652.5)))", limit_bytes=2 * 2**30
    )
    assert code == 0 and int(out) > 2000, err


# --- Ctrl-C ---------------------------------------------------------------

INTERRUPTED = """
import os, signal, threading, planete, numpy as np
def count_threads():
    with open("/proc/self/status") as status:
        return next(int(l.split()[1]) for l in status if l.startswith("Threads:"))
before = count_threads()
threading.Timer(1.5, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    result = CALL
    print("completed", len(result))
except KeyboardInterrupt:
    threading.Event().wait(0.2)  # the timer's own thread ends
    print("interrupted", count_threads() - before)
"""


@pytest.mark.parametrize(
    "call",
    [
        # Each runs for minutes when not interrupted (one thread).
        "planete.almanac(2451545.0, 2451545.0 + 365.25 * 8000, threads=1)",
        "planete.day_events(np.arange('1800-01-01', '2200-01-01', dtype='M8[D]'), 46.77, 23.59, threads=1)",
        "planete.almanac(2451545.0, 2451545.0 + 365.25 * 8000, threads=4)",
        "planete.positions(2451545.0 + np.arange(3_000_000) * 0.01, threads=1)",
        "planete.observe(2451545.0 + np.arange(2_000_000) * 0.01, 46.77, 23.59, threads=1)",
    ],
)
def test_ctrl_c_stops_a_long_call_and_its_threads(call):
    code, out, err = run_script(INTERRUPTED.replace("CALL", call))
    assert code == 0, err
    # No thread of the call is left behind.
    assert out.split() == ["interrupted", "0"], out + err


def test_a_call_from_another_thread_runs_to_its_end():
    # Python delivers signals to its main thread only: a call from another
    # thread is not interrupted, the main thread gets the KeyboardInterrupt.
    code, out, err = run_script(
        """
        import os, signal, threading, planete
        rows = []
        worker = threading.Thread(target=lambda: rows.append(len(planete.almanac(2451545.0, 2451545.0 + 365.25 * 20, threads=1))))
        worker.start()
        try:
            os.kill(os.getpid(), signal.SIGINT)
            worker.join()
            threading.Event().wait(5)
        except KeyboardInterrupt:
            worker.join()
            print("main interrupted; the worker found", rows[0])
        """
    )
    assert code == 0, err
    assert out.startswith("main interrupted; the worker found"), out + err
    assert int(out.split()[-1]) > 5000


# --- threads under a memory limit -----------------------------------------


def test_threads_that_cannot_start_leave_the_work_to_the_others():
    # Under a 1 GB address space 256 threads (8 MB of stack each) do not
    # all fit: the call goes on with those that do and gives the rows of
    # one thread.
    code, out, err = run_script(
        """
        import numpy as np, planete
        jd = 2451545.0 + np.arange(200_000) * 0.37
        many = planete.positions(jd, threads=256)
        one = planete.positions(jd, threads=1)
        events = planete.day_events(np.arange('2026-01-01', '2027-01-01', dtype='M8[D]'), 46.77, 23.59, threads=256)
        print(many.tobytes() == one.tobytes(), len(events) > 10000)
        """,
        limit_bytes=2**30,
    )
    assert code == 0, err
    assert out.split() == ["True", "True"], out + err


# --- moments in their own unit ----------------------------------------------


@pytest.mark.parametrize(
    "moment,jd",
    [
        # Beyond ±292,000 years datetime64 of microseconds overflows: each
        # unit is read in itself.
        (np.array([213503982], "M8[D]"), 2440587.5 + 213503982),  # year 586,524
        (np.array([584554 - 1970], "M8[Y]"), None),
        (np.array([-213503982], "M8[D]"), 2440587.5 - 213503982),
        (np.array([10**14], "M8[s]"), 2440587.5 + 10**14 // 86400 + (10**14 % 86400) / 86400),
        (np.array(["2000-01-01T12:00:00.123456789"], "M8[ns]"), JD_2000 + 0.123456 / 86400),
        (np.array(["2000-01-01T12:00"], "M8[10m]"), JD_2000),
        (np.array(["1969-12-31T23:59:59.5"], "M8[ms]"), 2440587.5 - 0.5 / 86400),
    ],
)
def test_moments_are_read_in_their_own_unit(moment, jd):
    got = planete.julian_day(moment)
    if jd is None:  # a year: its 1st of January by numpy's own calendar
        jd = 2440587.5 + float(moment.astype("M8[D]").astype(np.int64)[0])
        assert got[0] > 2.1e8
    assert got[0] == jd
    positions = planete.positions(moment)
    assert positions["fault"][0] == (0 if abs(jd) < 4e7 else 207)


def test_moments_a_julian_date_cannot_carry_are_refused_with_their_index():
    far = np.array([0, 2**62], "M8[Y]")
    with pytest.raises(ValueError, match=r"\(element \(1,\)\): beyond the moments a Julian date carries"):
        planete.julian_day(far)
    with pytest.raises(ValueError, match=r"element \(1,\)"):
        planete.positions(np.array([0, 2**60], "M8[D]"))


# --- refusals that name the value and its index ------------------------------


@pytest.mark.parametrize(
    "call,error,text",
    [
        (lambda: planete.positions(None), TypeError, "jd None: neither a Julian date"),
        (lambda: planete.positions(np.array([JD_2000, None], dtype=object)), TypeError, r"jd None \(element \(1,\)\)"),
        (lambda: planete.positions(np.array([np.datetime64("2000-01-01"), "x"], dtype=object)), ValueError, r"'x' \(element \(1,\)\): not an instant"),
        (lambda: planete.julian_day(np.array([np.datetime64("2000-01-01"), np.datetime64("NaT")])), ValueError, r"'NaT' \(element \(1,\)\): not a time"),
        (lambda: planete.positions(np.float16(2000.0)), TypeError, "float16"),
        (lambda: planete.positions(np.ma.masked_array([JD_2000, 1.0], mask=[0, 1])), ValueError, r"masked element \(element \(1,\)\)"),
        (lambda: planete.julian_day(np.uint64(2**63 + 5), 1, 1), ValueError, "year 9223372036854775813: out of range"),
        (lambda: planete.julian_day(1900, 2, 29), ValueError, r"^day 29: that day does not exist in that month$"),
        (lambda: planete.julian_day(1582, 10, [4, 10]), ValueError, r"day 10 \(element \(1,\)\): 1582 October 5 to 14 do not exist"),
        (lambda: planete.day_events(["2026-01-01", datetime.datetime(2026, 1, 2, 10)], 46.77, 23.59), ValueError, r"\(element \(1,\)\): a whole day expected"),
        (lambda: planete.day_events(np.datetime64("2026-12-22T10"), 46.77, 23.59), ValueError, "a whole day expected"),
        (lambda: planete.day_events([2026.0], 46.77, 23.59), TypeError, "dates expected"),
        (lambda: planete.observe(JD_2000, np.array([1.0, "a"], dtype=object), 0.0), ValueError, r"latitude 'a' \(element \(1,\)\): decimal degrees"),
        (lambda: planete.observe(JD_2000, np.array([1.0, "1", None], dtype=object), 0.0), TypeError, r"latitude None \(element \(2,\)\): not a real number"),
    ],
)
def test_refusals_name_the_value_and_its_index(call, error, text):
    with pytest.raises(error, match=text):
        call()


def test_inputs_taken_as_they_mean():
    # Object arrays of numbers are Julian dates; float32 ones are taken with a warning.
    assert planete.positions(np.array([JD_2000, 2451546], dtype=object)).tobytes() == planete.positions(
        np.array([JD_2000, 2451546.0])
    ).tobytes()
    with pytest.warns(UserWarning, match="float32"):
        planete.positions(np.float32(JD_2000))
    # A masked array with nothing masked is its data.
    assert planete.positions(np.ma.masked_array([JD_2000])).tobytes() == planete.positions([JD_2000]).tobytes()
    # No days, no rows.
    assert planete.day_events([], 46.77, 23.59).size == 0
    # An aware day is its own local date (not turned into UTC first); a
    # datetime at midnight is its day.
    aware = datetime.datetime(2026, 12, 22, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
    for day in (aware, datetime.datetime(2026, 12, 22)):
        rows = planete.day_events(day, 46.77, 23.59, 2)
        assert (rows["day"] == np.datetime64("2026-12-22")).all()


def test_a_scalar_place_is_not_copied_to_every_instant():
    # The scalars go to the loop as one value each: the rows equal those of
    # places broadcast by hand.
    jd = JD_2000 + np.arange(1000) * 0.1
    by_hand = planete.observe(jd, np.full(1000, 46.77), np.full(1000, 23.59), np.full(1000, 360.0))
    assert planete.observe(jd, 46.77, 23.59, 360.0).tobytes() == by_hand.tobytes()
    grid = planete.observe(jd[:, None], np.array([10.0, 46.77])[None, :], 23.59)
    assert grid.shape == (1000, 2) and grid[:, 1].tobytes() == planete.observe(jd, 46.77, 23.59).tobytes()
    one_instant = planete.observe(JD_2000, np.array([10.0, 46.77]), 23.59)
    assert one_instant[1].tobytes() == planete.observe(JD_2000, 46.77, 23.59).tobytes()
