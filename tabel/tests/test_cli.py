"""planete-tabel as the user runs it: arguments, standard input, exit codes,
messages, CSV and text output, streaming of a large range.

Usage: /usr/bin/python3 test_cli.py PATH_TO_PLANETE_TABEL VERSION
"""

import csv
import io
import os
import re
import select
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
VERSION = None
# What runs the program, before its path: nothing here; wine for the Windows
# build, whose tests reuse these cases (tests/windows/test_jobs_windows.py).
LAUNCHER = []
TIMEOUT = 60

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun"]
PLANET_FIELDS = ["alfa_h", "delta_grd", "magn", "r_ua", "d_ua", "faza_grd"]
HEADER = (
    ["instant", "jd"]
    + [f"{b}_{f}" for b in BODIES for f in PLANET_FIELDS]
    + ["soare_alfa_h", "soare_delta_grd", "luna_alfa_h", "luna_delta_grd"]
)

# The reference table at JD 2451545.0: Sun and planets (right ascension in
# hours, declination in degrees, phase angle in degrees, magnitude).
J2000_SUN = (18.751803, -23.032887)
J2000_PLANETS = {
    "mercur": (18.138939, -24.420248, 18.215430, -0.497712),
    "venus": (15.993162, -18.450595, 58.903786, -3.635628),
    "marte": (22.034244, -13.183722, 31.466334, 1.220585),
    "jupiter": (1.596979, 8.631160, 11.025357, -2.157649),
    "saturn": (2.571649, 12.548548, 5.332543, 0.155783),
    "uranus": (21.218472, -16.790237, 1.632024, 6.229110),
    "neptun": (20.324412, -19.322996, 0.707877, 7.861123),
}


# What the help says of each body's coordinates.
COORDINATE_WORDS = ("Soarele", "locul aparent", "nutatie", "planetele", "locul geometric",
                    "oblicitatea medie", "Luna", "timp dinamic")


def program(*args):
    """The command line that runs the program with args."""
    return [*LAUNCHER, PROGRAM, *args]


def run(args, stdin=b""):
    done = subprocess.run(program(*args), input=stdin, capture_output=True, timeout=TIMEOUT)
    return done.returncode, done.stdout.decode("ascii"), done.stderr.decode("ascii")


def significand(text):
    """(sign, digits without leading or trailing zeros, decimal exponent of
    the first digit) of a decimal number."""
    mantissa, _, exponent = text.lower().partition("e")
    sign = mantissa.startswith("-")
    whole, _, fraction = mantissa.lstrip("-").partition(".")
    digits = (whole + fraction).lstrip("0")
    place = len(whole) - (len(whole + fraction) - len((whole + fraction).lstrip("0")))
    return sign, digits.rstrip("0"), place + int(exponent or 0)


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
            for redirection in (">/dev/full", ">&-"):
                with self.subTest(word=word, redirection=redirection):
                    done = subprocess.run(["sh", "-c", f'exec "$0" "$@" {redirection}', PROGRAM, word],
                                          capture_output=True, timeout=TIMEOUT)
                    self.assertEqual((done.returncode, done.stderr),
                                     (1, b"planete-tabel: eroare la scrierea iesirii\n"))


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
    def test_each_names_the_argument_prints_usage_and_exits_2(self):
        for args, named in USAGE_ERRORS:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual(code, 2)
                self.assertEqual(out, "", "nothing on standard output")
                first, *rest = err.splitlines()
                self.assertTrue(first.startswith(f"planete-tabel: {named}: "), first)
                self.assertGreater(len(first), len(f"planete-tabel: {named}: "), "a reason")
                self.assertTrue(rest and rest[0].startswith("Utilizare: "), err)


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
        proc = subprocess.Popen([PROGRAM], stdin=slave, stdout=subprocess.PIPE,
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
            ["sh", "-c", 'trap "" PIPE; exec "$0" --from 2000-01-01 --to 30000-01-01 --step 1s', PROGRAM],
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
        self.assertEqual(err, "planete-tabel: eroare la scrierea iesirii\n")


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
                              timeout=TIMEOUT)
    kind, data = source
    if kind == "pipe":
        return subprocess.run(command, input=data, stdout=stdout, stderr=stderr, timeout=TIMEOUT)
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        return subprocess.run(command, stdin=f, stdout=stdout, stderr=stderr, timeout=TIMEOUT)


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
                    self.assertTrue(done.stderr.endswith(b"planete-tabel: eroare la scrierea iesirii\n"),
                                    done.stderr[-200:])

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


if __name__ == "__main__":
    PROGRAM, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
