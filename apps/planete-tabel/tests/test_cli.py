"""planete-tabel as the user runs it: arguments, standard input, exit codes,
messages, CSV and text output, streaming of a large range.

Usage: /usr/bin/python3 test_cli.py PATH_TO_PLANETE_TABEL VERSION
"""

import csv
import errno
import fcntl
import io
import math
import os
import re
import select
import signal
import socket
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from tabel_support import (
    REFUSAL_HINT,
    TIMEOUT,
    default_signals,
    program,
    run,
    run_bytes,
    significand,
    take_program,
    write_error,
)
from reference_data import j2000_reference  # found through tabel_support's path

VERSION = None

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun"]
PLANET_FIELDS = ["alfa_h", "delta_grd", "magn", "r_ua", "d_ua", "faza_grd"]
HEADER = (
    ["instant", "jd"]
    + [f"{b}_{f}" for b in BODIES for f in PLANET_FIELDS]
    + ["soare_alfa_h", "soare_delta_grd", "luna_alfa_h", "luna_delta_grd"]
)

# The reference table at JD 2451545.0 (tests/data/j2000_reference.csv): Sun
# and planets (right ascension in hours, declination in degrees, phase angle
# in degrees, magnitude), the planets by their CSV names.
_J2000 = j2000_reference()
J2000_SUN = (_J2000["sun"]["right_ascension_h"], _J2000["sun"]["declination_deg"])
J2000_PLANETS = {
    name: (row["right_ascension_h"], row["declination_deg"], row["phase_angle_deg"], row["magnitude"])
    for name, row in zip(BODIES, list(_J2000.values())[: len(BODIES)])
}


# What the help says of each body's coordinates.
COORDINATE_WORDS = ("Soarele", "locul aparent", "nutatie", "planetele", "locul geometric",
                    "oblicitatea medie", "Luna", "timp dinamic")


def rows_of(stdout):
    table = list(csv.reader(io.StringIO(stdout)))
    return table[0], table[1:]


class Informational(unittest.TestCase):
    def test_version_and_help(self):
        code, out, err = run(["--version"])
        self.assertEqual((code, out, err), (0, f"planete-tabel {VERSION}\n", ""))
        code, out, err = run(["--help"])
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith("Utilizare: planete-tabel"), out)
        # The help says that years 0 and earlier follow the program's own day count.
        for word in ("--from", "--to", "--step", "--format", "JD", "-0001-12-31", "JD 1721057.5"):
            self.assertIn(word, out)
        # The sign of a Julian date, and which coordinates are printed.
        for word in ("semn", "JD-5", *COORDINATE_WORDS):
            self.assertIn(word, out)
        self.assertEqual([line for line in out.splitlines() if len(line) > 80], [], "wider than 80 columns")
        self.assertEqual(err, "")

    def test_version_and_help_to_a_full_or_closed_output_give_1_and_the_message(self):
        for word in ("--help", "--version"):
            for redirection, number in ((">/dev/full", errno.ENOSPC), (">&-", errno.EBADF)):
                with self.subTest(word=word, redirection=redirection):
                    done = subprocess.run(["sh", "-c", f'exec "$0" "$@" {redirection}', *program(word)],
                                          capture_output=True, timeout=TIMEOUT)
                    self.assertEqual((done.returncode, done.stderr), (1, write_error(number)))


# (arguments, the argument the message names)
USAGE_ERRORS = [
    (["--bogus"], "--bogus"),
    (["2000-02-30T00:00"], "2000-02-30T00:00"),
    (["2000-13-01T00:00"], "2000-13-01T00:00"),
    (["1582-10-10T00:00"], "1582-10-10T00:00"),
    (["2000-01-01T25:00"], "2000-01-01T25:00"),
    (["JD24515x5"], "JD24515x5"),
    (["--format", "xml", "JD2451545"], "xml"),
    (["--format"], "--format"),
    (["--from", "2000-01-01", "--to", "2000-01-02"], "--step"),
    (["--from", "2000-01-01", "--to", "2000-01-02", "--step", "1w"], "1w"),
    (["--from", "2000-01-01", "--to", "2000-01-02", "--step", "0h"], "0h"),
    (["--from", "2000-01-02", "--to", "2000-01-01", "--step", "1d"], "--to"),
    (["2000-01-01", "--from", "2000-01-01", "--to", "2000-01-02", "--step", "1d"], "--from"),
    (["--jobs", "0", "JD2451545"], "0"),
    (["--jobs", "257", "JD2451545"], "257"),
    (["--jobs=x", "JD2451545"], "x"),
    (["--jobs", "-2", "JD2451545"], "-2"),
    (["--jobs", "2", "--jobs", "3", "JD2451545"], "--jobs"),
    (["--jobs"], "--jobs"),
    (["--progress", "--no-progress", "JD2451545"], "--no-progress"),
]


class UsageErrors(unittest.TestCase):
    def test_each_names_the_argument_points_to_help_and_exits_2(self):
        for args, named in USAGE_ERRORS:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual(code, 2)
                self.assertEqual(out, "", "nothing on standard output")
                first, *rest = err.splitlines()
                self.assertTrue(first.startswith(f"planete-tabel: {named}: "), first)
                self.assertGreater(len(first), len(f"planete-tabel: {named}: "), "a reason")
                self.assertEqual(rest, [REFUSAL_HINT], err)


class Tables(unittest.TestCase):
    def test_csv_header_and_reference_instant(self):
        code, out, err = run(["JD2451545.0", "2000-01-01T12:00"])
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(out.isascii())
        header, rows = rows_of(out)
        self.assertEqual(header, HEADER)
        self.assertEqual([r[0] for r in rows], ["JD2451545", "2000-01-01T12:00:00"])
        for row in rows:
            values = dict(zip(header, row))
            self.assertEqual(float(values["jd"]), 2451545.0)
            got_sun = (float(values["soare_alfa_h"]), float(values["soare_delta_grd"]))
            for got, want in zip(got_sun, J2000_SUN):
                self.assertAlmostEqual(got, want, delta=2e-6)
            for body, (ra, dec, phase, mag) in J2000_PLANETS.items():
                got = [float(values[f"{body}_{f}"]) for f in ("alfa_h", "delta_grd", "faza_grd", "magn")]
                for g, w in zip(got, (ra, dec, phase, mag)):
                    self.assertAlmostEqual(g, w, delta=2e-6, msg=body)

    def test_julian_dates_take_a_sign(self):
        code, out, err = run(["JD-5", "JD+5", "JD-0.5", "-4713-12-26T12:00"])
        self.assertEqual((code, err), (0, ""))
        _, rows = rows_of(out)
        self.assertEqual([(r[0], float(r[1])) for r in rows],
                         [("JD-5", -5.0), ("JD5", 5.0), ("JD-0.5", -0.5), ("-4713-12-26T12:00:00", -5.0)])
        # JD-5 is the instant of the date-time with that day count, computed alike.
        self.assertEqual(rows[0][1:], rows[3][1:])
        self.assertNotEqual(rows[0][2:], rows[1][2:])
        code, out, _ = run(["--from", "JD-6", "--to", "JD-4", "--step", "1d"])
        self.assertEqual(code, 0)
        self.assertEqual([r[0] for r in rows_of(out)[1]], ["JD-6", "JD-5", "JD-4"])

    def test_numbers_are_the_shortest_that_read_back(self):
        # Python's repr is the shortest decimal that reads back to the same
        # double: each number must carry its digits and its value (the
        # notation, 1e-05 or 1e-5, may differ). That every value is the
        # computed double bit for bit is checked by the unit tests.
        code, out, _ = run(["--from", "1900-01-01", "--to", "2100-01-01", "--step", "7.3d"])
        self.assertEqual(code, 0)
        _, rows = rows_of(out)
        self.assertEqual(len(rows), 10007)
        for row in rows:
            for text in row[1:]:
                self.assertEqual(significand(text), significand(repr(float(text))), row[0])

    def test_range_includes_its_end_and_carries_across_the_year(self):
        code, out, _ = run(["--from", "1999-12-31T12:00", "--to", "2000-01-01T12:00", "--step", "6h"])
        self.assertEqual(code, 0)
        _, rows = rows_of(out)
        self.assertEqual(
            [r[0] for r in rows],
            ["1999-12-31T12:00:00", "1999-12-31T18:00:00", "2000-01-01T00:00:00",
             "2000-01-01T06:00:00", "2000-01-01T12:00:00"],
        )
        self.assertEqual([float(r[1]) for r in rows], [2451544.0, 2451544.25, 2451544.5, 2451544.75, 2451545.0])

    def test_text_format_is_aligned(self):
        code, out, _ = run(["--format", "text", "JD2451545"])
        self.assertEqual(code, 0)
        lines = out.splitlines()
        self.assertTrue(lines[0].startswith("JD2451545  JD 2451545.000000000"), lines[0])
        labels = ["MERCUR", "VENUS", "MARTE", "JUPITER", "SATURN", "URANUS", "NEPTUN", "SOARELE", "LUNA"]
        body_lines = lines[2:11]
        self.assertEqual([line.split()[0] for line in body_lines], labels)
        planet_lines = body_lines[:7]
        self.assertEqual(len({len(line) for line in planet_lines}), 1, "planet lines of one width")
        self.assertEqual(float(body_lines[0].split()[1]), round(J2000_PLANETS["mercur"][0], 6))
        self.assertEqual(lines[11], "")


class Faults(unittest.TestCase):
    def test_a_failing_instant_is_named_the_others_go_on_exit_1(self):
        # Saturn's eccentricity passes -1 a hundred millennia from now (207);
        # a Julian date of 10^300 overflows the Sun's polynomials (205).
        huge = "JD1" + "0" * 300
        code, out, err = run(["2000-01-01T12:00", "JD46000000", huge, "JD2451545"])
        self.assertEqual(code, 1)
        _, rows = rows_of(out)
        self.assertEqual([r[0] for r in rows], ["2000-01-01T12:00:00", "JD2451545"])
        lines = err.splitlines()
        self.assertEqual(len(lines), 2, err)
        self.assertTrue(lines[0].startswith("planete-tabel: JD46000000: eroare de calcul 207"), lines[0])
        self.assertIn(": eroare de calcul 205", lines[1])
        self.assertTrue(lines[1].startswith("planete-tabel: JD1000"), lines[1][:40])


class StandardInput(unittest.TestCase):
    def test_one_instant_per_line(self):
        data = b"2000-01-01T12:00\r\n\n  # a comment\n  JD2451545.25  \n"
        code, out, err = run([], data)
        self.assertEqual((code, err), (0, ""))
        _, rows = rows_of(out)
        self.assertEqual([r[0] for r in rows], ["2000-01-01T12:00:00", "JD2451545.25"])

    def test_a_bad_line_is_named_by_number_the_others_go_on_exit_2(self):
        code, out, err = run([], b"2000-01-01T12:00\nmaine\nJD2451545\n")
        self.assertEqual(code, 2)
        _, rows = rows_of(out)
        self.assertEqual(len(rows), 2)
        self.assertTrue(err.startswith("planete-tabel: linia 2: maine: "), err)

    def test_empty_input_gives_the_header_alone(self):
        code, out, err = run([], b"")
        self.assertEqual((code, out, err), (0, ",".join(HEADER) + "\n", ""))


class AtATerminal(unittest.TestCase):
    def test_bare_name_at_a_terminal_says_what_it_awaits_then_reads(self):
        # Standard input a pseudo-terminal, output and messages in pipes.
        master, slave = os.openpty()
        # Unbuffered, so that the first line read leaves the rest in the pipe.
        proc = subprocess.Popen(program(), stdin=slave, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, bufsize=0)
        os.close(slave)
        try:
            # The hint comes before anything is typed.
            first = proc.stderr.readline().decode("ascii")
            self.assertTrue(first.startswith("Utilizare: planete-tabel"), first)
            os.write(master, b"2000-01-01T12:00\n")
            os.write(master, b"\x04")  # Ctrl-D at the start of a line: end of input
            out, rest = proc.communicate(timeout=TIMEOUT)
        finally:
            os.close(master)
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        err = first + rest.decode("ascii")
        self.assertEqual(proc.returncode, 0, err)
        self.assertIn("intrarea standard", err)
        self.assertIn("Ctrl-D", err)
        _, rows = rows_of(out.decode("ascii"))
        self.assertEqual([r[0] for r in rows], ["2000-01-01T12:00:00"])


def read_terminal(master, proc):
    """Everything the program writes to the terminal until it ends."""
    data = b""
    while True:
        ready, _, _ = select.select([master], [], [], TIMEOUT)
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the program ended and closed the terminal
            break
        if not chunk:
            break
        data += chunk
    proc.wait(timeout=TIMEOUT)
    return data


class ToATerminal(unittest.TestCase):
    def test_rows_and_messages_at_a_terminal_are_those_of_a_pipe_without_a_progress_line(self):
        # Standard output and standard error both the terminal: rows written
        # one by one, the messages at their places, and no progress line for
        # a short range (it would take under two seconds).
        args = ["--from", "JD40359000", "--to", "JD40362000", "--step", "97d"]  # rows, then faults
        for form in ("csv", "text"):
            piped = subprocess.run(program("--jobs=1", "--format", form, *args),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT)
            for jobs in ("--jobs=1", "--jobs=4"):
                with self.subTest(form=form, jobs=jobs):
                    master, slave = os.openpty()
                    proc = subprocess.Popen(program(jobs, "--format", form, *args),
                                            stdin=subprocess.DEVNULL, stdout=slave, stderr=slave)
                    os.close(slave)
                    try:
                        shown = read_terminal(master, proc)
                    finally:
                        os.close(master)
                    self.assertEqual(proc.returncode, 1)
                    self.assertIn(b"eroare de calcul", shown)
                    self.assertGreater(shown.count(b"\r\n"), 14)
                    self.assertEqual(shown, piped.stdout.replace(b"\n", b"\r\n"))


class Streaming(unittest.TestCase):
    def test_rows_of_a_huge_range_arrive_before_it_ends(self):
        # About 15 billion instants: the first rows come at once and the
        # program stops quietly when the reader goes away.
        proc = subprocess.Popen(
            program("--from", "-30000-01-01", "--to", "30000-01-01", "--step", "1m"),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        )
        try:
            lines = [proc.stdout.readline() for _ in range(3)]
            self.assertEqual(lines[0].split(b",")[0], b"instant")
            self.assertTrue(lines[1].startswith(b"-30000-01-01T00:00:00,"), lines[1][:40])
            self.assertTrue(lines[2].startswith(b"-30000-01-01T00:01:00,"), lines[2][:40])
        finally:
            proc.stdout.close()
            code = proc.wait(timeout=TIMEOUT)
            proc.stderr.close()
        self.assertNotEqual(code, 0, "a closed pipe ends the run")

    def test_a_closed_pipe_ends_the_run_also_where_sigpipe_is_ignored(self):
        proc = subprocess.Popen(
            ["sh", "-c", 'trap "" PIPE; exec "$0" "$@" --from 2000-01-01 --to 30000-01-01 --step 1s', *program()],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        )
        try:
            self.assertTrue(proc.stdout.readline().startswith(b"instant,"))
        finally:
            proc.stdout.close()
            code = proc.wait(timeout=TIMEOUT)
            err = proc.stderr.read().decode("ascii")
            proc.stderr.close()
        self.assertEqual(code, 1)
        self.assertEqual(err.encode(), write_error(errno.EPIPE))


# Runs with small tasks and blocks (--test-block=INSTANTS,BYTES, an option
# for the tests alone), so that the edges of tasks and blocks fall among the
# few rows of a case. A CSV row takes about 900 bytes, a text block 870.
TASK = 5
BLOCKS = [f"{TASK},65536", f"{TASK},2000"]
JOBS = [2, 3, 7, 16, 64]
FAULTING = ["JD46000000", "JD1" + "0" * 300]  # 207 and 205
ALTERNATING = [a for k in range(6) for a in (f"JD{2451545 + 1000 * k}", FAULTING[k % 2])]
BAD_LINES = (
    b"2000-01-01T12:00\n# a comment\nmaine\n\nJD2451545.5\nJD46000000\n"
    + b"".join(b"JD%d\n" % (2440000 + 37 * k) for k in range(13))
    + b"2000-02-30\n2000-01-01T00:00:00.25\r\nJD40400000\n2001-01-01"
)

# (name, arguments, standard input: None, bytes through a pipe, or a file's bytes)
CASES = [
    (f"a range of {TASK - 1} rows", ["--from", "2000-01-01", "--to", "2000-01-01T00:03", "--step", "1m"], None),
    (f"a range of {TASK} rows", ["--from", "2000-01-01", "--to", "2000-01-01T00:04", "--step", "1m"], None),
    (f"a range of {TASK + 1} rows", ["--from", "2000-01-01", "--to", "2000-01-01T00:05", "--step", "1m"], None),
    ("rows, then faults", ["--from", "JD40300000", "--to", "JD40400000", "--step", "97d"], None),
    ("good and faulting arguments", ALTERNATING, None),
    ("a file with bad lines", [], ("file", BAD_LINES)),
    ("a pipe with bad lines", [], ("pipe", BAD_LINES)),
]


def run_with(jobs, block, args, source, stderr=subprocess.PIPE, stdout=subprocess.PIPE):
    """(exit code, standard output, standard error) of one run; with
    stderr=subprocess.STDOUT the output is the merged stream."""
    command = program(f"--jobs={jobs}", f"--test-block={block}", *args)
    if source is None:
        return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                              timeout=TIMEOUT, preexec_fn=default_signals)
    kind, data = source
    if kind == "pipe":
        return subprocess.run(command, input=data, stdout=stdout, stderr=stderr, timeout=TIMEOUT,
                              preexec_fn=default_signals)
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        return subprocess.run(command, stdin=f, stdout=stdout, stderr=stderr, timeout=TIMEOUT,
                              preexec_fn=default_signals)


class SameOutputForAnyJobs(unittest.TestCase):
    def test_cases_give_the_output_and_exit_code_of_one_job(self):
        for name, args, source in CASES:
            for form in (["--format", "csv"], ["--format", "text"]):
                for block in BLOCKS:
                    one = run_with(1, block, form + args, source)
                    merged = run_with(1, block, form + args, source, stderr=subprocess.STDOUT)
                    self.assertGreater(len(one.stdout), 0, name)
                    for jobs in JOBS:
                        with self.subTest(case=name, form=form[1], block=block, jobs=jobs):
                            got = run_with(jobs, block, form + args, source)
                            self.assertEqual((got.returncode, got.stderr), (one.returncode, one.stderr))
                            self.assertEqual(got.stdout, one.stdout)
                            got = run_with(jobs, block, form + args, source, stderr=subprocess.STDOUT)
                            self.assertEqual(got.stdout, merged.stdout)

    def test_the_fault_case_changes_kind_inside_a_block(self):
        done = run_with(1, BLOCKS[0], CASES[3][1], None)
        _, rows = rows_of(done.stdout.decode("ascii"))
        messages = done.stderr.decode("ascii").splitlines()
        self.assertEqual((done.returncode, len(rows), len(messages)), (1, 622, 409))
        self.assertNotEqual(622 % TASK, 0, "the change of kind falls inside a task")

    def test_a_full_output_gives_1_and_the_message_for_any_jobs(self):
        for name, args, source in CASES:
            for jobs in [1, *JOBS]:
                with self.subTest(case=name, jobs=jobs), open("/dev/full", "wb") as full:
                    done = run_with(jobs, BLOCKS[1], args, source, stdout=full)
                    self.assertEqual(done.returncode, 1)
                    self.assertTrue(done.stderr.endswith(write_error(errno.ENOSPC)), done.stderr[-200:])

    def test_default_jobs_and_sizes_give_the_same_output(self):
        args = ["--from", "1999-06-01", "--to", "2001-06-01", "--step", "1h"]
        one = subprocess.run(program("--jobs=1", *args), capture_output=True, timeout=TIMEOUT)
        every = subprocess.run(program(*args), capture_output=True, timeout=TIMEOUT)
        self.assertEqual((every.returncode, every.stdout, every.stderr), (0, one.stdout, b""))
        self.assertEqual(one.stdout.count(b"\n"), 1 + 17545)


def read_line(stream, deadline=TIMEOUT):
    """One line from a pipe, or None when none comes within the deadline (a
    guard against a hang, far beyond any normal wait)."""
    line = b""
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([stream], [], [], deadline)
        if not ready:
            return None
        byte = os.read(stream.fileno(), 1)
        if not byte:
            return line
        line += byte
    return line


class CoProcess(unittest.TestCase):
    def test_a_row_comes_for_each_line_while_the_input_stays_open(self):
        for jobs in (["--jobs=1"], ["--jobs=4"], []):
            for form in ("csv", "text"):
                with self.subTest(jobs=jobs, form=form):
                    proc = subprocess.Popen(program(*jobs, "--format", form), stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
                    try:
                        if form == "csv":
                            self.assertEqual(read_line(proc.stdout), ",".join(HEADER).encode() + b"\n")
                        for text, written in (("JD2451545", b"JD2451545"),
                                              ("2000-01-02", b"2000-01-02T00:00:00")):
                            proc.stdin.write(text.encode() + b"\n")
                            # A CSV row, or a text block of 11 lines and an empty one.
                            lines = [read_line(proc.stdout) for _ in range(1 if form == "csv" else 12)]
                            self.assertNotIn(None, lines, f"no row for {text} while the input is open")
                            self.assertTrue(lines[0].startswith(written), lines[0])
                    finally:
                        proc.stdin.close()
                        proc.stdout.read()
                        proc.stderr.close()
                        proc.stdout.close()
                        code = proc.wait(timeout=TIMEOUT)
                    self.assertEqual(code, 0)


PROGRESS = re.compile(r"\rplanete-tabel: \d+ din (\d+) momente, \d+ momente/s, mai raman \d+:\d\d:\d\d *")
ERASE = re.compile(r"\r +\r")


class Progress(unittest.TestCase):
    def test_the_line_changes_nothing_on_standard_output(self):
        args = ["--from", "JD40300000", "--to", "JD40400000", "--step", "97d"]
        quiet = run_with(1, BLOCKS[1], ["--no-progress", *args], None)
        self.assertNotIn(b"\r", quiet.stderr)
        for jobs in (1, 7):
            with self.subTest(jobs=jobs):
                shown = run_with(jobs, BLOCKS[1], ["--progress", *args], None)
                self.assertEqual((shown.returncode, shown.stdout), (quiet.returncode, quiet.stdout))
                err = shown.stderr.decode("ascii")
                self.assertEqual(set(PROGRESS.findall(err)), {"1031"}, err[:300])
                self.assertTrue(ERASE.search(err[-200:]) and err.endswith("\r"), "erased at the end")
                # Between the lines, the messages are whole and in their order.
                self.assertEqual(PROGRESS.sub("", ERASE.sub("", err)), quiet.stderr.decode("ascii"))

    def test_no_line_into_a_pipe_or_a_file_unless_asked(self):
        args = ["--from", "2000-01-01", "--to", "2000-03-01", "--step", "1h"]
        done = subprocess.run(program(*args), capture_output=True, timeout=TIMEOUT)
        self.assertEqual((done.returncode, done.stderr), (0, b""))


def step_text(microseconds):
    """A step of so many microseconds as --step takes it, in seconds."""
    return f"{microseconds // 10**6}.{microseconds % 10**6:06d}s"


def least_step(end):
    """The least whole number of microseconds that moves a Julian date near
    end: not below the spacing of doubles there, computed as the program
    computes it (microseconds / 86400e6 >= ulp)."""
    spacing = math.ulp(abs(end))
    step = max(1, math.ceil(spacing * 86400e6))
    while step > 1 and (step - 1) / 86400e6 >= spacing:
        step -= 1
    while step / 86400e6 < spacing:
        step += 1
    return step


FINE_STEP = b"pasul este mai mic decat distanta dintre doua valori double vecine"


class JulianDateRanges(unittest.TestCase):
    def test_an_instant_to_itself_is_one_row_whatever_the_step(self):
        # Steps that cannot move these Julian dates, which once hung or
        # repeated the instant.
        for end, step in (("JD2451545", "0.000001s"), ("JD40000000", "0.000001s"),
                          ("JD1000000000000", "0.000001s"), ("JD1" + "0" * 30, "1d")):
            for jobs in ("--jobs=1", "--jobs=4"):
                with self.subTest(end=end, step=step, jobs=jobs):
                    done = run_bytes([jobs, "--from", end, "--to", end, "--step", step])
                    # One instant: its row, or far out its fault (207) named once.
                    rows = done.stdout.count(b"\n") - 1
                    faults = done.stderr.count(b": eroare de calcul ")
                    self.assertEqual((rows, faults, done.returncode), (1, 0, 0) if rows else (0, 1, 1),
                                     done.stderr[:300])

    def test_a_step_below_the_spacing_of_the_doubles_is_refused_the_least_one_is_taken(self):
        for end in (2451545.0, 40000000.0, -2451545.0, 40.5):
            least = least_step(end)
            # A few spacings past the start: a handful of rows.
            start, stop = (end, end + 5 * math.ulp(end)) if end > 0 else (end - 5 * math.ulp(end), end)
            args = ["--from", f"JD{start!r}", "--to", f"JD{stop!r}", "--step"]
            with self.subTest(end=end, step=least - 1):
                if least == 1:
                    continue  # any step moves these dates
                done = run_bytes([*args, step_text(least - 1)])
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                first, second = done.stderr.splitlines()
                self.assertTrue(first.startswith(b"planete-tabel: --step: " + FINE_STEP), first)
                self.assertTrue(first.endswith(b"cel putin " + step_text(least).rstrip("0s").encode()
                                               .rstrip(b".") + b"s"), first)
                self.assertEqual(second, REFUSAL_HINT.encode())
            with self.subTest(end=end, step=least):
                done = run_bytes([*args, step_text(least)])
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                _, rows = rows_of(done.stdout.decode("ascii"))
                days = [float(r[1]) for r in rows]
                self.assertGreaterEqual(len(days), 2)
                self.assertEqual(days, sorted(set(days)), "distinct instants in order")

    def test_date_time_instants_stay_exact_where_their_julian_dates_repeat(self):
        done = run_bytes(["--from", "2000-01-01", "--to", "2000-01-01T00:00:00.00004", "--step",
                          "0.000001s"])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        _, rows = rows_of(done.stdout.decode("ascii"))
        self.assertEqual([r[0] for r in rows][:3], ["2000-01-01T00:00:00", "2000-01-01T00:00:00.000001",
                                                     "2000-01-01T00:00:00.000002"])
        self.assertEqual(len({r[0] for r in rows}), 41)
        self.assertLess(len({r[1] for r in rows}), 3, "40 microseconds are about one double near JD 2.4e6")


# The bidirectional controls: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
# to U+2069. On a terminal that reorders text they change the order of what
# follows them ("trojan source").
BIDI_CONTROLS = "\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"

# Every class of byte a terminal could act on, and what the message shows of
# it: C0 (NUL only in lines), Esc sequences (the window's title, clearing the
# screen, a colour), BEL, DEL, C1 as a code point and as a byte, invalid UTF-8,
# the bidirectional controls (each byte of theirs); then letters of two, three
# and four bytes, and the neighbours of the bidirectional controls (U+202F,
# U+206A), which stay.
HOSTILE = (b"T\x01\x1b]0;titlu\x07\x1b[2J\x1b[31m\x7f\xc2\x9b\x9b\xff\xc0\xaf\xed\xa0\x80\xe2\x82"
           b"|" + BIDI_CONTROLS.encode() + b"\xc8\x99\xe2\x82\xac\xf0\x9f\x8c\x8d\xe2\x80\xaf\xe2\x81\xaa")
HOSTILE_SHOWN = (rb"T\x01\x1b]0;titlu\x07\x1b[2J\x1b[31m\x7f\xc2\x9b\x9b\xff\xc0\xaf\xed\xa0\x80\xe2\x82"
                 b"|" + "".join(f"\\x{b:02x}" for b in BIDI_CONTROLS.encode()).encode()
                 + b"\xc8\x99\xe2\x82\xac\xf0\x9f\x8c\x8d\xe2\x80\xaf\xe2\x81\xaa")
FORM = b"forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] sau JD<numar>"
# The same of a mode of days, which takes no Julian date.
DAY_FORM = b"forma asteptata: AAAA-LL-ZZ"


def terminal_safe(data):
    """No byte of stderr that a terminal would act on: valid UTF-8, no C0
    but the line end, no DEL, no C1 code point, no bidirectional control."""
    text = data.decode("utf-8")
    return not any((ord(c) < 0x20 and c != "\n") or 0x7f <= ord(c) <= 0x9f or c in BIDI_CONTROLS for c in text)


class ControlBytesInMessages(unittest.TestCase):
    def test_an_argument_is_quoted_with_every_control_and_bad_byte_escaped(self):
        cases = [
            ([HOSTILE], HOSTILE_SHOWN + b": " + FORM),
            ([b"--format", HOSTILE], HOSTILE_SHOWN + b": formatul este csv sau text"),
            ([b"--loc", HOSTILE, b"JD2451545"], HOSTILE_SHOWN + b": locul este"),
            ([b"--" + HOSTILE[1:]], b"--" + HOSTILE_SHOWN[1:] + b": optiune necunoscuta"),
        ]
        for args, shown in cases:
            with self.subTest(args=args):
                done = run_bytes(args)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                first = done.stderr.split(b"\n")[0]
                self.assertTrue(first.startswith(b"planete-tabel: " + shown), first)
                self.assertTrue(terminal_safe(done.stderr), done.stderr)

    def test_an_input_line_is_quoted_the_same_way_and_the_other_lines_go_on(self):
        data = b"JD2451545\n" + HOSTILE + b"\x00\x1f\r\n" + b"a\rb\x1b\n" + b"JD2451546\n"
        for kind in ("pipe", "file"):
            for jobs in (1, 4):
                with self.subTest(kind=kind, jobs=jobs):
                    done = run_with(jobs, BLOCKS[0], [], (kind, data))
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual([r[0] for r in rows_of(done.stdout.decode("ascii"))[1]],
                                     ["JD2451545", "JD2451546"])
                    self.assertEqual(done.stderr,
                                     b"planete-tabel: linia 2: " + HOSTILE_SHOWN + rb"\x00\x1f: " + FORM
                                     + b"\nplanete-tabel: linia 3: a\\x0db\\x1b: " + FORM + b"\n")
                    self.assertTrue(terminal_safe(done.stderr))


# A value far longer than a message should quote (100 kB: an argument may
# have up to 128 kB), and what the message shows of it: its first 80
# characters and an ellipsis.
HUGE = b"x" * 100_000
ELLIPSIS = "\u2026".encode()
CUT = b"x" * 80 + ELLIPSIS
BODIES = b"mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna"


class QuotedValues(unittest.TestCase):
    """Every refusal quotes a value as a line is quoted: made safe, at most 80
    characters and then an ellipsis, an empty value as ''."""

    # (arguments, the first line of standard error after "planete-tabel: ")
    CASES = [
        ([HUGE], CUT + b": " + FORM),
        ([b"2000-01-01T" + HUGE], b"2000-01-01T" + b"x" * 69 + ELLIPSIS + b": ora: doua cifre, de la 00 la 23"),
        ([b"--bodies", HUGE, b"JD2451545"], CUT + b": corp necunoscut '" + CUT + b"'; corpurile sunt " + BODIES),
        ([b"--bodies", b"luna," + HUGE, b"JD2451545"],
         b"luna," + b"x" * 75 + ELLIPSIS + b": corp necunoscut '" + CUT + b"'; corpurile sunt " + BODIES),
        ([b"--bodies", b"luna", b"--bodies=" + HUGE, b"JD2451545"], b"--bodies: optiunea apare de doua ori"),
        ([b"--format=" + HUGE, b"JD2451545"], CUT + b": formatul este csv sau text"),
        ([b"--" + HUGE], b"--" + b"x" * 78 + ELLIPSIS + b": optiune necunoscuta"),
        ([b"--phases=" + HUGE, b"JD2451545"], b"--phases=" + b"x" * 71 + ELLIPSIS + b": optiunea nu primeste valoare"),
        ([b"--from", b"JD1", b"--to", b"JD2", b"--step", HUGE],
         CUT + b": pasul are forma N urmat de d, h, m sau s (de exemplu 1d, 6h, 7.3d)"),
        ([b""], b"'': " + FORM),
        ([b"--format", b"", b"JD2451545"], b"'': formatul este csv sau text"),
        ([b"--bodies", b"", b"JD2451545"], b"'': lipseste numele unui corp; corpurile sunt " + BODIES),
        ([b"--location", b"", b"JD2451545"],
         b"'': locul este LAT,LON[,INALTIME]: grade zecimale (46.77,23.59 sau 46.77N,23.59E) si metri"),
        ([b"--from", b"", b"--to", b"JD2", b"--step", b"1d"], b"'': " + FORM),
        ([b"--jobs=", b"JD2451545"], b"'': --jobs ia un numar intreg de la 1 la 256"),
    ]

    def test_a_long_value_is_cut_and_an_empty_one_shown_as_two_quotes(self):
        for args, shown in self.CASES:
            with self.subTest(args=[a[:24] for a in args], length=sum(map(len, args))):
                done = run_bytes(args)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                self.assertEqual(done.stderr, b"planete-tabel: " + shown + b"\n"
                                 + REFUSAL_HINT.encode() + b"\n")

    def test_a_line_is_cut_as_an_argument_is_whatever_its_length(self):
        # Lines of 81 bytes and of 1024 (the longest taken), malformed.
        for line in (b"y" * 81, b"z" * 1024):
            with self.subTest(length=len(line)):
                done = run_bytes([], input=b"JD2451545\n" + line + b"\n")
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr, b"planete-tabel: linia 2: " + line[:80] + ELLIPSIS + b": "
                                 + FORM + b"\n")


class DayForms(unittest.TestCase):
    """--events and --almanac take local days: a value of --from or --to that is
    no date is refused with the days' form, which offers no Julian date, wherever
    the mode stands on the command line; the table's form offers one."""

    EVENTS = [b"--events", b"--location", b"46.77,23.59"]
    CASES = [
        ([b"--almanac", b"--from", b"", b"--to", b"2027-01-31"], b"'': " + DAY_FORM),
        ([b"--from", b"", b"--to", b"2027-01-31", b"--almanac"], b"'': " + DAY_FORM),
        ([b"--almanah", b"--from", b"2027-01-01", b"--to=maine"], b"maine: " + DAY_FORM),
        ([b"--almanac", b"--from", b"JD2461406.x", b"--to", b"2027-01-31"], b"JD2461406.x: " + DAY_FORM),
        ([*EVENTS, b"--from", b"ieri", b"--to", b"2027-01-31"], b"ieri: " + DAY_FORM),
        ([b"--to", b"JD", b"--from", b"2027-01-01", *EVENTS], b"JD: " + DAY_FORM),
        # A well-formed Julian date or now is read, and the mode says it is no day.
        ([b"--almanac", b"--from", b"JD2461406.5", b"--to", b"2027-01-31"],
         b"--from: cu --almanac se dau zile locale: AAAA-LL-ZZ"),
        ([b"--almanac", b"--from", b"2027-01-01", b"--to", b"now"],
         b"--to: cu --almanac se dau zile locale: AAAA-LL-ZZ"),
        # The table: a Julian date is one of its forms.
        ([b"--from", b"", b"--to", b"2027-01-31", b"--step", b"1d"], b"'': " + FORM),
        # A mode's name as the value of another option, or after "--", is none.
        ([b"--from", b"x", b"--format", b"--almanac"], b"x: " + FORM),
        ([b"--from", b"x", b"--", b"--almanac"], b"x: " + FORM),
    ]

    def test_the_form_named_is_that_of_the_mode(self):
        for args, shown in self.CASES:
            with self.subTest(args=args):
                done = run_bytes(args)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                self.assertEqual(done.stderr.split(b"\n")[0], b"planete-tabel: " + shown)


LONG_LINE = b"linia are mai mult de 1024 de octeti"


class LongLines(unittest.TestCase):
    def test_a_line_over_1024_bytes_is_refused_even_when_it_would_read_as_an_instant(self):
        at_limit = b"JD2451545".ljust(1024)
        cases = [
            # (the line without its line end, its line end, refused by its length)
            (at_limit, b"\n", False),
            (at_limit, b"\r\n", False),
            (at_limit + b" ", b"\n", True),
            (b" " * 1020 + b"JD2451545", b"\n", True),
            (b"\x1b[2J" * 300, b"\r\n", True),
            (b"\xc8\x99" * 600, b"", True),  # the last line, without a line end
            (b" " * 5000, b"\n", True),  # blanks may hide more past the kept part
            (b"#" + b"c" * 5000, b"\n", False),  # a comment of any length is one
        ]
        for line, end, refused in cases:
            data = b"JD2451545.5\n" + line + end + (b"JD2451546\n" if end else b"")
            for kind in ("pipe", "file"):
                with self.subTest(line=line[:12], length=len(line), end=end, kind=kind):
                    done = run_with(4, BLOCKS[1], [], (kind, data))
                    rows = [r[0] for r in rows_of(done.stdout.decode("ascii"))[1]]
                    if not refused:
                        self.assertEqual((done.returncode, done.stderr), (0, b""))
                        self.assertEqual(len(rows), 3 if line.strip()[:1] != b"#" else 2)
                        continue
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(rows, ["JD2451545.5", "JD2451546"] if end else ["JD2451545.5"])
                    message = done.stderr.decode("utf-8")
                    quoted = line.decode("utf-8", "surrogateescape")[:80]
                    quoted = quoted.replace("\x1b", "\\x1b")
                    self.assertEqual(message, f"planete-tabel: linia 2: {quoted}\u2026: {LONG_LINE.decode()}\n")


class UnreadableInput(unittest.TestCase):
    def test_an_input_that_cannot_be_read_is_an_error_not_its_end(self):
        header = (",".join(HEADER) + "\n").encode()
        cases = [
            ("a directory", 'exec "$0" < /', errno.EISDIR),
            ("closed", 'exec "$0" 0<&-', errno.EBADF),
        ]
        for name, shell, number in cases:
            for jobs in ("--jobs=1", "--jobs=4"):
                with self.subTest(input=name, jobs=jobs):
                    done = subprocess.run(["sh", "-c", shell + ' "$@"', *program(jobs)], capture_output=True,
                                          timeout=TIMEOUT, preexec_fn=default_signals)
                    self.assertEqual((done.returncode, done.stdout), (1, header))
                    self.assertEqual(done.stderr, b"planete-tabel: eroare la citirea intrarii: "
                                     + os.strerror(number).encode() + b"\n")

    def test_a_read_that_fails_after_rows_ends_with_them_and_the_reason(self):
        # A connection reset by its peer: the lines sent before have their
        # rows and messages, then the reason, exit 1.
        for jobs in ("--jobs=1", "--jobs=4"):
            with self.subTest(jobs=jobs):
                server = socket.create_server(("127.0.0.1", 0))
                peer = socket.create_connection(server.getsockname())
                ours, _ = server.accept()
                server.close()
                proc = subprocess.Popen(program(jobs), stdin=ours, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, preexec_fn=default_signals)
                ours.close()
                try:
                    peer.sendall(b"JD2451545\nmaine\n")
                    lines = [read_line(proc.stdout) for _ in range(2)]
                    self.assertTrue(lines[1].startswith(b"JD2451545,"), lines)
                    peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    peer.close()  # a reset, not an end
                    rest, err = proc.communicate(timeout=TIMEOUT)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                self.assertEqual((proc.returncode, rest), (1, b""))
                self.assertEqual(err, b"planete-tabel: linia 2: maine: " + FORM
                                 + b"\nplanete-tabel: eroare la citirea intrarii: "
                                 + os.strerror(errno.ECONNRESET).encode() + b"\n")


def bytes_waiting(fd):
    """The bytes waiting in a pipe."""
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


class NonBlockingStreams(unittest.TestCase):
    def test_an_input_left_non_blocking_is_waited_for(self):
        for jobs in ("--jobs=1", "--jobs=4"):
            with self.subTest(jobs=jobs):
                read_end, write_end = os.pipe()
                os.set_blocking(read_end, False)  # as a parent may leave it
                proc = subprocess.Popen(program(jobs), stdin=read_end, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, preexec_fn=default_signals)
                os.close(read_end)
                try:
                    # The header comes before the first read, which finds the pipe empty.
                    self.assertTrue(read_line(proc.stdout).startswith(b"instant,"))
                    os.write(write_end, b"JD2451545\n")
                    self.assertTrue(read_line(proc.stdout).startswith(b"JD2451545,"))
                    os.write(write_end, b"JD2451546\n")
                    os.close(write_end)
                    rest, err = proc.communicate(timeout=TIMEOUT)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                self.assertEqual((proc.returncode, err), (0, b""))
                self.assertTrue(rest.startswith(b"JD2451546,"), rest[:40])

    def test_an_output_left_non_blocking_is_waited_for(self):
        args = ["--from", "2000-01-01", "--to", "2000-02-01", "--step", "30m"]  # 1.3 MB
        events = ["--evenimente", "--loc", "46.77,23.59", "--from", "2000-01-01", "--to", "2000-06-30"]
        for case in (["--jobs=1", *args], ["--jobs=4", *args], events):
            with self.subTest(case=case[:2]):
                blocking = run_bytes(case)
                read_end, write_end = os.pipe()
                os.set_blocking(write_end, False)
                proc = subprocess.Popen(program(*case), stdin=subprocess.DEVNULL, stdout=write_end,
                                        stderr=subprocess.PIPE, preexec_fn=default_signals)
                os.close(write_end)
                got = b""
                try:
                    # Let the pipe fill (to its last page of 64 kB), so that the
                    # program meets a write that would block.
                    deadline = time.monotonic() + TIMEOUT
                    while (bytes_waiting(read_end) < 65536 - 4096 and proc.poll() is None
                           and time.monotonic() < deadline):
                        time.sleep(0.01)
                    while chunk := os.read(read_end, 1 << 16):
                        got += chunk
                    err = proc.stderr.read()
                    proc.wait(timeout=TIMEOUT)
                finally:
                    os.close(read_end)
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                    proc.stderr.close()
                self.assertGreater(len(blocking.stdout), 65536)
                self.assertEqual((proc.returncode, err), (blocking.returncode, blocking.stderr))
                self.assertEqual(got, blocking.stdout)


def screen_widths(data):
    """The width on the screen of each line the progress line drew, as a
    terminal shows bytes: a carriage return goes back to the first column, a
    printable character takes one, an erase to the end of the line (Esc [ K)
    takes none; a line end or any other control byte is a fault here."""
    widths, column, reached = [], 0, 0
    at = 0
    while at < len(data):
        byte = data[at]
        if byte == 0x0D:
            if reached:
                widths.append(reached)
            column = reached = 0
        elif data.startswith(b"\x1b[K", at):
            at += 2
        elif 0x20 <= byte < 0x7F:
            column += 1
            reached = max(reached, column)
        else:
            raise AssertionError(f"byte {byte:#x} at {at} in {data[max(0, at - 40):at + 40]!r}")
        at += 1
    if reached:
        widths.append(reached)
    return widths


def clock_text():
    """The system clock now, in UT, as the instant column writes a date-time
    (microseconds, trailing zeros of the decimals left out)."""
    microseconds = time.time_ns() // 1000
    whole = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(microseconds // 10**6))
    fraction = f"{microseconds % 10**6:06d}".rstrip("0")
    return whole + ("." + fraction if fraction else "")


def instant_key(text):
    """A date-time of the instant column as a number that sorts as the time."""
    whole, _, fraction = text.partition(".")
    return (whole, int(fraction.ljust(6, "0")) if fraction else 0)


class PresentInstant(unittest.TestCase):
    def test_now_and_acum_are_one_reading_of_the_clock_for_the_whole_command_line(self):
        cases = [
            ["now"],
            ["acum", "now", "JD2451545", "acum"],
            ["--from", "now", "--to", "2400-01-01", "--step", "36500d"],
            ["--from", "acum", "--to", "now", "--step", "1s"],
        ]
        for args in cases:
            for jobs in (1, 4):
                with self.subTest(args=args, jobs=jobs):
                    before = clock_text()
                    done = run_with(jobs, "1,1", args, None)
                    after = clock_text()
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    rows = rows_of(done.stdout.decode("ascii"))[1]
                    read = [r[0] for r, arg in zip(rows, args) if arg in ("now", "acum")]
                    if args[0] == "--from":
                        read = [rows[0][0]]
                        self.assertEqual(len(rows), 1 if args[3] == "now" else 4)
                    self.assertEqual(len(set(read)), 1, rows)
                    self.assertLessEqual(instant_key(before), instant_key(read[0]))
                    self.assertLessEqual(instant_key(read[0]), instant_key(after))
                    # Its Julian date is that of the same instant typed out.
                    typed = run_with(1, "1,1", [read[0]], None)
                    first = next(k for k, arg in enumerate(args) if arg in ("now", "acum"))
                    self.assertEqual(rows_of(typed.stdout.decode("ascii"))[1][0],
                                     rows[0 if args[0] == "--from" else first])

    def test_each_input_line_reads_the_clock_when_it_is_read(self):
        proc = subprocess.Popen(program("--jobs=4"), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=default_signals)
        try:
            before = clock_text()
            proc.stdin.write(b"now\n")
            proc.stdin.flush()
            header = proc.stdout.readline()
            self.assertTrue(header.startswith(b"instant,jd,"))
            first = proc.stdout.readline().decode("ascii").split(",")[0]
            between = clock_text()
            proc.stdin.write(b"acum\n")
            proc.stdin.close()
            second = proc.stdout.readline().decode("ascii").split(",")[0]
            self.assertEqual(proc.wait(timeout=TIMEOUT), 0)
            after = clock_text()
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            proc.stdout.close()
            proc.stderr.close()
        keys = [instant_key(t) for t in (before, first, between, second, after)]
        self.assertEqual(keys, sorted(keys), (before, first, between, second, after))


class DateTimeForms(unittest.TestCase):
    def test_a_blank_for_the_t_and_a_trailing_z_read_as_the_t_form(self):
        same = run(["2026-12-25T18:00"])
        for form in ("2026-12-25 18:00", "2026-12-25T18:00Z", "2026-12-25 18:00:00Z",
                     "2026-12-25 18:00:00.000"):
            with self.subTest(form=form):
                self.assertEqual(run([form]), same)
                self.assertEqual(run([], (form + "\n").encode("ascii")), same)
                self.assertEqual(run(["--from", form, "--to", form, "--step", "1d"]), same)

    def test_a_refusal_names_the_part_that_is_wrong(self):
        cases = [
            ("202-12-25", "anul: 4 sau 5 cifre, cu semn optional"),
            ("2026/12/25", "dupa an urmeaza '-' si luna"),
            ("2026-1-25", "luna: doua cifre, de la 01 la 12"),
            ("2026-12/25", "dupa luna urmeaza '-' si ziua"),
            ("2026-12-5", "ziua: doua cifre, de la 01 la ultima zi a lunii"),
            ("2026-12-25_18:00", "dupa zi urmeaza 'T' sau un spatiu si ora, 'Z' sau nimic"),
            ("2026-12-25 8:00", "ora: doua cifre, de la 00 la 23"),
            ("2026-12-25 18.00", "dupa ora urmeaza ':' si minutul"),
            ("2026-12-25 18:0", "minutul: doua cifre, de la 00 la 59"),
            ("2026-12-25 18:00 Z", "dupa minut urmeaza ':' si secunda, 'Z' sau nimic"),
            ("2026-12-25 18:00:7", "secunda: doua cifre, de la 00 la 59"),
            ("2026-12-25 18:00:07,5", "dupa secunda urmeaza '.' si zecimalele, 'Z' sau nimic"),
            ("2026-12-25 18:00:07.", "dupa punctul secundei urmeaza de la 1 la 6 zecimale"),
            ("2026-12-25 18:00Zz", "dupa 'Z' nu mai urmeaza nimic"),
            ("2026-12-25 24:00", "ora trebuie sa fie intre 00 si 23"),
        ]
        for text, reason in cases:
            with self.subTest(text=text):
                code, out, err = run([text])
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err.split("\n")[0], f"planete-tabel: {text}: {reason}")
                code, out, err = run([], (text + "\n").encode("ascii"))
                self.assertEqual(code, 2)
                self.assertEqual(err, f"planete-tabel: linia 1: {text}: {reason}\n")


class ProgressWidth(unittest.TestCase):
    # 10^10 instants and more: 2000-01-01 to 2317 every second.
    LONG = ["--progress", "--from", "2000-01-01", "--to", "2317-01-01", "--step", "1s"]

    def progress_bytes(self, columns, rate, lines=6):
        """What a terminal of so many columns gets on standard error while the
        program draws `lines` progress lines at the rate given."""
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, columns, 0, 0))
        proc = subprocess.Popen(program(*self.LONG, f"--test-rate={rate}"),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=slave,
                                preexec_fn=default_signals)
        os.close(slave)
        shown = b""
        try:
            while shown.count(b"\r") < lines:
                ready, _, _ = select.select([master], [], [], 10)
                self.assertTrue(ready, f"no more progress lines: {shown!r}")
                shown += os.read(master, 4096)
        finally:
            proc.kill()
            proc.wait(timeout=TIMEOUT)
            os.close(master)
        return shown

    def test_every_line_stays_within_the_terminal_and_drops_parts_in_order(self):
        # (columns, rate, what each line shows)
        cases = [
            (80, 1_000_000, r"\d+ din 10003564801 momente, 1000000 momente/s, mai raman \d+:\d\d:\d\d"),
            (80, 87_654_321, r"\d+ din 10003564801 momente, 87654321 momente/s, mai raman 0:01:54"),
            # The counts while they fit, then the percentage.
            (40, 1_000_000, r"(\d+ din 10003564801|\d+%), mai raman 2:46:4\d"),
            (40, 87_654_321, r"(\d+ din 10003564801|\d+%), mai raman 0:01:54"),
            (200, 87_654_321,
             r"planete-tabel: \d+ din 10003564801 momente, 87654321 momente/s, mai raman 0:01:54"),
            (12, 87_654_321, r"\d+%, 0:01:54"),
            (3, 87_654_321, r"\d+%"),
        ]
        for columns, rate, form in cases:
            with self.subTest(columns=columns, rate=rate):
                shown = self.progress_bytes(columns, rate)
                widths = screen_widths(shown)
                self.assertTrue(widths)
                self.assertLessEqual(max(widths), columns - 1, shown[:300])
                text = shown.decode("ascii")
                for line in text.split("\r")[1:]:
                    self.assertRegex(line.rstrip(" "), "^" + form + "$")


class ProgressAndSignals(unittest.TestCase):
    ENDLESS = ["--progress", "--from", "2000-01-01", "--to", "3000-01-01", "--step", "1s"]

    def run_until_progress(self, preexec=default_signals):
        """The program with its progress line on a pseudo-terminal, once the
        line is shown: (process, master, what the terminal got)."""
        master, slave = os.openpty()
        # Wide enough for the whole line, with the program's name.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 200, 0, 0))
        proc = subprocess.Popen(program(*self.ENDLESS), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=slave, preexec_fn=preexec)
        os.close(slave)
        shown = b""
        while not PROGRESS.search(shown.decode("ascii")):
            ready, _, _ = select.select([master], [], [], TIMEOUT)
            if not ready:
                proc.kill()
                raise AssertionError(f"no progress line: {shown!r}")
            shown += os.read(master, 4096)
        return proc, master, shown

    def assert_erased_and_ended(self, proc, master, shown, number):
        try:
            shown += read_terminal(master, proc)
        finally:
            os.close(master)
        self.assertEqual(proc.returncode, -number)
        text = shown.decode("ascii")
        last = list(PROGRESS.finditer(text))[-1]
        erase = re.fullmatch(r"\r( +)\r", text[last.end():])
        self.assertTrue(erase, repr(text[-200:]))
        # Over the whole line, and the "^C" a terminal echoes after it.
        self.assertGreaterEqual(len(erase.group(1)), len(last.group(0)) - 1 + 2)

    def test_sigint_sigterm_and_sighup_erase_the_line_then_end_the_program_by_themselves(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                proc, master, shown = self.run_until_progress()
                proc.send_signal(number)
                self.assert_erased_and_ended(proc, master, shown, number)

    def test_a_signal_ignored_at_the_start_stays_ignored(self):
        def ignoring_sigint():
            default_signals()
            signal.signal(signal.SIGINT, signal.SIG_IGN)  # as nohup or a shell's & leaves it

        proc, master, shown = self.run_until_progress(ignoring_sigint)
        proc.send_signal(signal.SIGINT)
        # Still running: the line is drawn again after the signal.
        more = b""
        while more.count(b"\rplanete-tabel:") < 2:
            ready, _, _ = select.select([master], [], [], TIMEOUT)
            self.assertTrue(ready, "the program stopped writing")
            more += os.read(master, 4096)
        self.assertIsNone(proc.poll())
        proc.send_signal(signal.SIGTERM)
        self.assert_erased_and_ended(proc, master, shown + more, signal.SIGTERM)


if __name__ == "__main__":
    (VERSION,) = take_program(1)
    unittest.main(verbosity=2)
