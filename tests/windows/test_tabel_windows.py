"""planete-tabel.exe under wine against the Linux build, on long ranges.

The two builds compute with different C libraries (glibc and Microsoft's),
whose sine, cosine, arctangent and logarithm may differ in the last bit, so:

- CSV: the same instants, columns and line ends; every value within
  CSV_TOLERANCE (absolute, in the column's unit: hours, degrees, magnitudes,
  AU) of the Linux value. The largest difference found is printed per column.
- text: byte-identical, except a field whose two CSV values (Linux, Windows)
  print differently because they straddle a rounding boundary of the printed
  decimal; each such field is shown from the CSV values and listed.
- standard error (faults, malformed input lines) and the exit code: identical.
- the observer's columns (a place and the phases) as the CSV above, their
  E/V fields identical; the events of whole years at two places: the same
  rows, each time within a second and each azimuth and culmination altitude
  within CSV_TOLERANCE.

Usage: /usr/bin/python3 test_tabel_windows.py LINUX_PLANETE_TABEL PLANETE_TABEL_EXE
(run by CTest with wine's environment set).
"""

import csv
import io
import subprocess
import unittest

from wine_support import command, programs_from_arguments

LINUX = None
WINDOWS = None

# The largest difference measured over 1800-2200 in steps of 2.9 days was
# 2.4e-11 (Uranus's phase angle near 0, where the phase comes from the
# arctangent of a root and the last bit of the cosine counts most); 1e-9 leaves
# a margin of 40 and is still far below the text's last printed decimal (1e-6).
CSV_TOLERANCE = 1e-9

# Long ranges: the present centuries densely, then six millennia either side
# sparsely, and a range that reaches past the elements' validity into faults.
RANGES = [
    ["--from", "1800-01-01", "--to", "2200-01-01", "--step", "2.9d"],
    ["--from", "-4000-01-01", "--to", "8000-01-01", "--step", "97.3d"],
    ["--from", "JD40300000", "--to", "JD40400000", "--step", "97d"],
    ["--loc", "46.77,23.59,360", "--faze", "--from", "1900-01-01", "--to", "2100-01-01", "--step", "9.7d"],
]

# The events of a year at Cluj (UT+2) and far inside the Arctic circle.
EVENT_RANGES = [
    ["--evenimente", "--loc", "46.77,23.59,360", "--fus", "+02:00", "--from", "2024-01-01", "--to", "2024-12-31"],
    ["--evenimente", "--loc", "78.22N,15.65E", "--from", "2000-01-01", "--to", "2000-12-31"],
]

# Instants from standard input, with either line end, comments and a bad line.
STDIN_INSTANTS = b"# CR LF\r\n2000-01-01T12:00\r\nJD2451545.25\r\n\r\nnu este un moment\r\n1987-04-10\n-0044-03-15T12:00\n"


def run(program, args, data=None):
    done = subprocess.run(command(program, *args), input=data, capture_output=True, timeout=600)
    return done.stdout, done.stderr, done.returncode


# The fields of a planet's text row after its name, as CSV column suffixes with
# their printed decimals; the Sun's and the Moon's rows have the first two only.
TEXT_FIELDS = [("alfa_h", 6), ("delta_grd", 6), ("magn", 3), ("r_ua", 6), ("d_ua", 6), ("faza_grd", 6)]


def text_row_columns(label, header):
    """The CSV columns, with decimals, of the fields of a text row."""
    body = {"SOARELE": "soare"}.get(label, label.lower())
    return [(f"{body}_{field}", decimals) for field, decimals in TEXT_FIELDS if f"{body}_{field}" in header]


def parse_csv(data):
    rows = list(csv.reader(io.StringIO(data.decode("ascii"))))
    return rows[0], rows[1:]


class TabelAgainstLinux(unittest.TestCase):
    maxDiff = None

    compared = {}

    def compare_csv(self, args):
        """Runs both builds on args and compares their CSV; the rows, once per args."""
        key = tuple(args)
        if key in self.compared:
            return self.compared[key]
        linux_out, linux_err, linux_code = run(LINUX, args)
        windows_out, windows_err, windows_code = run(WINDOWS, args)
        self.assertEqual((windows_code, windows_err), (linux_code, linux_err))
        self.assertEqual(windows_out.count(b"\n"), linux_out.count(b"\n"))
        self.assertNotIn(b"\r", windows_out, "line ends as on Linux")
        header, linux_rows = parse_csv(linux_out)
        windows_header, windows_rows = parse_csv(windows_out)
        self.assertEqual(windows_header, header)
        self.assertEqual([r[0] for r in windows_rows], [r[0] for r in linux_rows])
        worst = {}
        for linux_row, windows_row in zip(linux_rows, windows_rows):
            for name, a, b in zip(header[1:], linux_row[1:], windows_row[1:]):
                if name.endswith("_dir"):  # E or V
                    self.assertEqual(b, a, f"{name} at {linux_row[0]}")
                    continue
                difference = abs(float(a) - float(b))
                if difference > worst.get(name, (0.0, ""))[0]:
                    worst[name] = (difference, linux_row[0])
        largest = sorted(worst.items(), key=lambda item: -item[1][0])
        print(f"{' '.join(args)}: {len(linux_rows)} rows, exit {linux_code}; largest differences:")
        for name, (difference, instant) in largest[:5]:
            print(f"  {name:18} {difference:.3g} at {instant}")
        for name, (difference, instant) in largest:
            self.assertLessEqual(difference, CSV_TOLERANCE, f"{name} at {instant}")
        self.compared[key] = header, linux_rows, windows_rows
        return self.compared[key]

    def test_csv_within_the_tolerance(self):
        for args in RANGES:
            with self.subTest(args=args):
                self.compare_csv(args)

    def test_text_identical_but_for_fields_that_straddle_a_rounding_boundary(self):
        for args in RANGES[:2]:
            with self.subTest(args=args):
                header, linux_rows, windows_rows = self.compare_csv(args)
                linux_text, _, _ = run(LINUX, ["--format", "text", *args])
                windows_text, _, _ = run(WINDOWS, ["--format", "text", *args])
                index = {name: k for k, name in enumerate(header)}
                linux_lines = linux_text.decode("ascii").split("\n")
                windows_lines = windows_text.decode("ascii").split("\n")
                self.assertEqual(len(windows_lines), len(linux_lines))
                straddles = []
                row = -1
                for linux_line, windows_line in zip(linux_lines, windows_lines):
                    if "  JD " in linux_line:
                        row += 1
                    if linux_line == windows_line:
                        continue
                    linux_fields, windows_fields = linux_line.split(), windows_line.split()
                    self.assertEqual(len(windows_fields), len(linux_fields), windows_line)
                    columns = text_row_columns(linux_fields[0], index)
                    self.assertEqual(len(columns), len(linux_fields) - 1, linux_line)
                    for (name, decimals), a, b in zip(columns, linux_fields[1:], windows_fields[1:]):
                        if a == b:
                            continue
                        k = index[name]
                        linux_value = float(linux_rows[row][k])
                        windows_value = float(windows_rows[row][k])
                        # Each build prints its own value, and the two values lie on either
                        # side of the boundary between the two printed decimals.
                        self.assertEqual(f"{linux_value:.{decimals}f}", a, name)
                        self.assertEqual(f"{windows_value:.{decimals}f}", b, name)
                        self.assertAlmostEqual(abs(float(a) - float(b)), 10.0**-decimals, delta=1e-9)
                        boundary = (float(a) + float(b)) / 2
                        self.assertLessEqual(min(linux_value, windows_value), boundary)
                        self.assertGreaterEqual(max(linux_value, windows_value), boundary)
                        straddles.append(f"{linux_rows[row][0]} {name}: {linux_value!r} -> {a}, {windows_value!r} -> {b}")
                print(f"text {' '.join(args)}: {row + 1} blocks, {len(straddles)} fields straddle a rounding boundary")
                for line in straddles:
                    print("  " + line)

    def test_events_the_same_rows_within_a_second(self):
        for args in EVENT_RANGES:
            with self.subTest(args=args):
                linux_out, linux_err, linux_code = run(LINUX, args)
                windows_out, windows_err, windows_code = run(WINDOWS, args)
                self.assertEqual((windows_code, windows_err), (linux_code, linux_err))
                header, linux_rows = parse_csv(linux_out)
                windows_header, windows_rows = parse_csv(windows_out)
                self.assertEqual(windows_header, header)
                self.assertEqual([r[:3] for r in windows_rows], [r[:3] for r in linux_rows])
                moved, worst_azimuth, worst_altitude = 0, 0.0, 0.0
                for linux_row, windows_row in zip(linux_rows, windows_rows):
                    if linux_row[3] == windows_row[3]:
                        self.assertEqual(windows_row[4], linux_row[4])
                    else:  # a time on either side of a half second
                        moved += 1
                        a, b = (int(r[4][:2]) * 3600 + int(r[4][3:5]) * 60 + int(r[4][6:]) for r in (linux_row, windows_row))
                        self.assertEqual(abs(a - b), 1, linux_row)
                    if linux_row[5]:
                        worst_azimuth = max(worst_azimuth, abs(float(linux_row[5]) - float(windows_row[5])))
                    # A culmination's altitude.
                    self.assertEqual(windows_row[6] == "", linux_row[6] == "", linux_row)
                    if linux_row[6]:
                        worst_altitude = max(worst_altitude, abs(float(linux_row[6]) - float(windows_row[6])))
                print(f"{' '.join(args)}: {len(linux_rows)} rows, {moved} times a second apart, "
                      f"largest azimuth difference {worst_azimuth:.3g}, altitude {worst_altitude:.3g}")
                self.assertLessEqual(worst_azimuth, CSV_TOLERANCE)
                self.assertLessEqual(worst_altitude, CSV_TOLERANCE)

    def test_the_almanac_the_same_events_within_a_second(self):
        # A decade in UT+2, every kind and body, on several threads.
        args = ["--almanac", "--fus", "+02:00", "--from", "2020-01-01", "--to", "2029-12-31",
                "--jobs", "4"]
        linux_out, linux_err, linux_code = run(LINUX, args)
        windows_out, windows_err, windows_code = run(WINDOWS, args)
        self.assertEqual((windows_code, windows_err), (linux_code, linux_err))
        self.assertEqual(linux_code, 0)
        header, linux_rows = parse_csv(linux_out)
        windows_header, windows_rows = parse_csv(windows_out)
        self.assertEqual(windows_header, header)
        # The bodies and kinds in the same order; units too.
        self.assertEqual([r[3:6] + r[7:8] for r in windows_rows],
                         [r[3:6] + r[7:8] for r in linux_rows])
        numbers = [header.index(c) for c in ("valoare", "magnitudine_umbrala",
                                              "magnitudine_penumbrala")]
        moved, worst = 0, 0.0
        for linux_row, windows_row in zip(linux_rows, windows_rows):
            if linux_row[1] != windows_row[1]:  # an instant on either side of a half second
                moved += 1
                a, b = (int(r[2][:2]) * 3600 + int(r[2][3:5]) * 60 + int(r[2][6:])
                        for r in (linux_row, windows_row))
                self.assertEqual(min(abs(a - b), 86400 - abs(a - b)), 1, linux_row)
            for k in numbers:
                self.assertEqual(windows_row[k] == "", linux_row[k] == "", linux_row)
                if linux_row[k]:
                    value = float(linux_row[k])
                    worst = max(worst, abs(value - float(windows_row[k])) / max(1.0, abs(value)))
        print(f"{' '.join(args)}: {len(linux_rows)} rows, {moved} instants a second apart, "
              f"largest relative value difference {worst:.3g}")
        # Relative: the Moon's distances in km are among the values.
        self.assertLessEqual(worst, CSV_TOLERANCE)

    def test_instants_from_standard_input_with_either_line_end(self):
        for format_args in ([], ["--format", "text"]):
            with self.subTest(format=format_args):
                linux = run(LINUX, format_args, STDIN_INSTANTS)
                windows = run(WINDOWS, format_args, STDIN_INSTANTS)
                self.assertEqual(windows[1:], linux[1:])  # the bad line's message, exit 2
                self.assertEqual(linux[2], 2)
                self.assertEqual(windows[0].count(b"\n"), linux[0].count(b"\n"))
                if not format_args:
                    header, linux_rows = parse_csv(linux[0])
                    _, windows_rows = parse_csv(windows[0])
                    self.assertEqual(len(linux_rows), 4)
                    for linux_row, windows_row in zip(linux_rows, windows_rows):
                        self.assertEqual(windows_row[0], linux_row[0])
                        for a, b in zip(linux_row[1:], windows_row[1:]):
                            self.assertLessEqual(abs(float(a) - float(b)), CSV_TOLERANCE)

    def test_help_version_and_usage_errors_are_the_same_bytes(self):
        for args in (["--help"], ["--version"], ["--format", "xml", "2000-01-01"], ["--step", "1d"],
                     ["--loc", "91,0", "2000-01-01"], ["--evenimente", "--loc", "0,0", "--fus", "+15:00"]):
            with self.subTest(args=args):
                self.assertEqual(run(WINDOWS, args), run(LINUX, args))

    def test_a_named_zone_is_refused_and_an_offset_or_today_taken(self):
        # The build for Windows has no zone database: a zone is refused by
        # name (exit 2, nothing on standard output), where the Linux build
        # reads it from the system's tzdata; the C runtime's TZ is never read.
        for args in (["--time-zone", "Europe/Bucharest", "2027-03-28 03:30"],
                     ["--events", "--loc", "46.77,23.59,360", "--time-zone", "UTC", "--from",
                      "2027-03-28", "--to", "2027-03-28"]):
            with self.subTest(args=args):
                _, linux_err, linux_code = run(LINUX, args)
                self.assertEqual((linux_code, linux_err), (0, b""))
                out, err, code = run(WINDOWS, args)
                zone = args[args.index("--time-zone") + 1]
                self.assertEqual((code, out), (2, b""))
                self.assertEqual(err.splitlines()[0],
                                 f"planete-tabel: {zone}: zonele orare cu nume lipsesc din "
                                 "versiunea pentru Windows (nu are baza de date IANA); folositi "
                                 "--utc-offset".encode())
        # An offset and today: the same rows as the Linux build's.
        args = ["--almanac", "--fus", "+02:00", "--from", "2027-01-14", "--to", "2027-01-14",
                "--format", "text"]
        self.assertEqual(run(WINDOWS, args), run(LINUX, args))
        args = ["--almanac", "--fus", "+02:00", "--from", "azi", "--to", "today"]
        windows_out, windows_err, windows_code = run(WINDOWS, args)
        self.assertEqual((windows_code, windows_err), (0, b""))
        self.assertEqual(windows_out.splitlines()[0], run(LINUX, args)[0].splitlines()[0])


if __name__ == "__main__":
    LINUX, WINDOWS = programs_from_arguments(2)
    unittest.main(verbosity=2)
