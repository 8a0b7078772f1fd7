"""planete-tabel as the user runs it: arguments, standard input, exit codes,
messages, CSV and text output, streaming of a large range.

Usage: /usr/bin/python3 test_cli.py PATH_TO_PLANETE_TABEL VERSION
"""

import csv
import io
import os
import subprocess
import sys
import unittest

PROGRAM = None
VERSION = None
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


def run(args, stdin=b""):
    done = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=TIMEOUT)
    return done.returncode, done.stdout.decode("ascii"), done.stderr.decode("ascii")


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

    def test_full_precision_reads_back(self):
        code, out, _ = run(["2026-12-22T18:30:00"])
        self.assertEqual(code, 0)
        _, rows = rows_of(out)
        for text in rows[0][1:]:
            self.assertEqual(f"{float(text):.17g}", text)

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


class Streaming(unittest.TestCase):
    def test_rows_of_a_huge_range_arrive_before_it_ends(self):
        # About 15 billion instants: the first rows come at once and the
        # program stops quietly when the reader goes away.
        proc = subprocess.Popen(
            [PROGRAM, "--from", "-30000-01-01", "--to", "30000-01-01", "--step", "1m"],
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


if __name__ == "__main__":
    PROGRAM, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
