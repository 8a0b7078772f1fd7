"""planete-tabel with the precise theory, as the user runs it: --precise,
--delta-t and --frame accepted and refused (exit codes and the bytes of
standard error), the CSV header and the text block with the Delta T used,
--delta-t moving a row exactly as it moves TT, an instant outside the
theory's years named with its reason (exit 1), and the same bytes for any
number of jobs. The rows against the library's own computation are in
test_theory_package.py.

Usage: /usr/bin/python3 test_theory_cli.py PATH_TO_PLANETE_TABEL
"""

import csv
import datetime
import io
import unittest

from tabel_support import REFUSAL_HINT, run, take_program
from reference_data import cluj_2000_01_01_events  # found through tabel_support's path

CLUJ = "46.77,23.59,360"
# The place as a text heading gives it back.
CLUJ_HEADING = "Loc: 46.77 grd N 23.59 grd E, 360 m"
J2000 = "JD2451545"
DAYS = ["--from", "2024-06-21", "--to", "2024-06-22"]
# The first column after jd of the program's CSV.
FIRST_FIGURE = "mercur_alfa_h"

# The events of the Sun and the Moon at Cluj on the local day 2000-01-01 at
# UT+2 from python3-ephem, with the call that gave them, in
# tests/data/cluj_2000_01_01_events.csv; the program's names of its bodies
# and kinds.
EPHEM_CLUJ = cluj_2000_01_01_events()
CSV_NAMES = {
    "sun": "soare", "moon": "luna", "rise": "rasarit", "transit": "culminatie", "set": "apus",
    "astronomical_dawn": "zori_astronomici", "nautical_dawn": "zori_nautici", "civil_dawn": "zori_civili",
    "civil_dusk": "amurg_civil", "nautical_dusk": "amurg_nautic", "astronomical_dusk": "amurg_astronomic",
}

THEORY_APPARENT = "Teorie: precisa (VSOP87, ELP-2000/82 Meeus, IAU 2006/2000B), Delta T "
THEORY_ICRS = "Teorie: precisa (VSOP87, ELP-2000/82 Meeus), astrometrice ICRS, Delta T "


def table(args):
    """(header, rows) of a CSV run that must succeed without a message."""
    code, out, err = run(args)
    if (code, err) != (0, ""):
        raise AssertionError(f"{args}: exit {code}, {err!r}")
    rows = list(csv.reader(io.StringIO(out)))
    return rows[0], rows[1:]


def without_jd_and_delta_t(header, row):
    """A row's fields but its instant, jd and delta_t_s."""
    return [value for name, value in zip(header, row) if name not in ("instant", "jd", "delta_t_s")]


class Options(unittest.TestCase):
    # (arguments, exit code, the message's first line or None for none)
    CASES = [
        # Accepted: the theory, a Delta T at either bound, both frames, the
        # events.
        (["--precise", "--events", "--location", CLUJ, *DAYS], 0, None),
        (["--evenimente", "--loc", CLUJ, *DAYS, "--precise", "--delta-t", "70"], 0, None),
        (["--almanac", *DAYS, "--precise"], 0, None),
        (["--almanah", "--delta-t=-12", *DAYS, "--precise"], 0, None),
        (["--precise", J2000], 0, None),
        (["--precise", "--delta-t", "-86400", J2000], 0, None),
        (["--precise", "--delta-t=86400", J2000], 0, None),
        (["--precise", "--delta-t", "+69.25", J2000], 0, None),
        (["--precise", "--frame", "icrs", J2000], 0, None),
        (["--frame=apparent", "--precise", "--location", CLUJ, "--phases", J2000], 0, None),
        # Refused: without --precise, the theory of the program has no Delta T
        # and one frame.
        (["--delta-t", "69", J2000], 2,
         "planete-tabel: --delta-t: cere --precise: teoria programului ia UT drept timp dinamic, "
         "fara Delta T"),
        (["--frame", "apparent", J2000], 2,
         "planete-tabel: --frame: cere --precise: teoria programului are un singur fel de locuri"),
        (["--delta-t", "69", "--events", "--location", CLUJ, *DAYS], 2,
         "planete-tabel: --delta-t: cere --precise: teoria programului ia UT drept timp dinamic, "
         "fara Delta T"),
        # A Delta T that is no finite number of seconds within a day.
        (["--precise", "--delta-t", "86400.001", J2000], 2,
         "planete-tabel: 86400.001: Delta T este intre -86400 si 86400 de secunde"),
        (["--precise", "--delta-t", "-90000", J2000], 2,
         "planete-tabel: -90000: Delta T este intre -86400 si 86400 de secunde"),
        (["--precise", "--delta-t", "nan", J2000], 2,
         "planete-tabel: nan: numar nevalid: semn optional, cifre si cel mult un punct"),
        (["--precise", "--delta-t", "inf", J2000], 2,
         "planete-tabel: inf: numar nevalid: semn optional, cifre si cel mult un punct"),
        (["--precise", "--delta-t", "6.9e1", J2000], 2,
         "planete-tabel: 6.9e1: numar nevalid: semn optional, cifre si cel mult un punct"),
        (["--precise", "--delta-t=", J2000], 2,
         "planete-tabel: '': numar nevalid: semn optional, cifre si cel mult un punct"),
        (["--precise", J2000, "--delta-t"], 2, "planete-tabel: --delta-t: lipseste valoarea optiunii"),
        # The frames.
        (["--precise", "--frame", "j2000", J2000], 2,
         "planete-tabel: j2000: sistemul de coordonate este apparent sau icrs"),
        (["--precise", "--frame", "icrs", "--loc", CLUJ, "--faze", J2000], 0, None),
        # The option itself.
        (["--precise=da", J2000], 2, "planete-tabel: --precise=da: optiunea nu primeste valoare"),
        (["--precise", "--precise", J2000], 2, "planete-tabel: --precise: optiunea apare de doua ori"),
        (["--precise", "--frame", "icrs", "--frame", "icrs", J2000], 2,
         "planete-tabel: --frame: optiunea apare de doua ori"),
        # The modes of days follow the apparent places.
        (["--precise", "--events", "--location", CLUJ, "--frame", "icrs", *DAYS], 2,
         "planete-tabel: --frame: alege locurile tabelului; zilele urmeaza locurile aparente"),
        (["--almanah", *DAYS, "--precise", "--frame=apparent"], 2,
         "planete-tabel: --frame: alege locurile tabelului; zilele urmeaza locurile aparente"),
    ]

    def test_each_case_gives_its_exit_code_and_message(self):
        for args, code, message in self.CASES:
            with self.subTest(args=args):
                got_code, out, err = run(args)
                self.assertEqual(got_code, code, err)
                if message is None:
                    self.assertEqual(err, "")
                    self.assertTrue(out.startswith(("instant,jd,delta_t_s,", "data,corp,eveniment,",
                                                    "data,ut,ora_locala,")), out[:80])
                else:
                    self.assertEqual(out, "")
                    self.assertEqual(err, message + "\n" + REFUSAL_HINT + "\n")


class CsvHeader(unittest.TestCase):
    def test_the_precise_theory_adds_delta_t_after_jd_and_nothing_else(self):
        # (the options, the columns before the figures without --precise)
        cases = [
            ([J2000], ["instant", "jd"]),
            (["--utc-offset", "+02:00", "2024-03-15T20:00"], ["instant", "ut", "jd"]),
            (["--location", CLUJ, "--phases", "--bodies", "luna,soare", J2000], ["instant", "jd"]),
            (["--frame", "icrs", J2000], ["instant", "jd"]),
        ]
        for args, leading in cases:
            with self.subTest(args=args):
                plain = [a for a in args if a not in ("--frame", "icrs")]
                header, rows = table(plain)
                precise_header, precise_rows = table(["--precise", *args])
                self.assertEqual(header[:len(leading)], leading)
                self.assertEqual(precise_header, leading + ["delta_t_s"] + header[len(leading):])
                self.assertEqual(len(precise_rows), 1)
                self.assertEqual(precise_rows[0][:len(leading)], rows[0][:len(leading)])
                self.assertEqual(len(precise_rows[0]), len(precise_header))

    def test_the_programs_csv_keeps_its_header(self):
        header, _ = table([J2000])
        self.assertEqual(header[:3], ["instant", "jd", FIRST_FIGURE])
        self.assertNotIn("delta_t_s", header)


class DeltaT(unittest.TestCase):
    def test_the_delta_t_shown_is_the_one_used(self):
        # The library's Delta T of each instant, given back as --delta-t, gives
        # the same row: the column shows the very double the row used.
        instants = ["1000-06-01T00:00", "1700-01-01", "1962-01-01", "2000-01-01T12:00", "2024-03-15",
                    "2200-01-01", "2999-06-01"]
        header, rows = table(["--precise", *instants])
        at = header.index("delta_t_s")
        for row in rows:
            with self.subTest(instant=row[0], delta_t=row[at]):
                given_header, given = table(["--precise", "--delta-t", row[at], row[0]])
                self.assertEqual((given_header, given), (header, [row]))
        # Today's Delta T is about 69 s, that of the year 1000 about half an hour.
        self.assertTrue(60 < float(rows[4][at]) < 75, rows[4][at])
        self.assertTrue(1200 < float(rows[0][at]) < 2400, rows[0][at])

    def test_delta_t_moves_the_row_as_it_moves_tt(self):
        # Delta T seconds later in TT are Delta T / 86400 days later in UT: the
        # row of JD j with Delta T d is the row of JD j + d / 86400 with Delta
        # T 0, to the bit, where that sum is exact in doubles (d / 86400 a
        # power of two here).
        for delta_t, days in [("675", 0.0078125), ("-1350", -0.015625), ("5400", 0.0625)]:
            for jd in (2451545.0, 2461397.25, 2086300.5, 2816700.0):
                with self.subTest(jd=jd, delta_t=delta_t):
                    moved = jd + days
                    self.assertEqual(moved - days, jd)
                    header, rows = table(["--precise", "--delta-t", delta_t, f"JD{jd!r}"])
                    zero_header, zero = table(["--precise", "--delta-t", "0", f"JD{moved!r}"])
                    self.assertEqual(header, zero_header)
                    self.assertEqual(rows[0][header.index("delta_t_s")], delta_t.lstrip("+"))
                    self.assertEqual(without_jd_and_delta_t(header, rows[0]),
                                     without_jd_and_delta_t(header, zero[0]))
                    # And the row is another than that of Delta T 0 at JD j.
                    _, unmoved = table(["--precise", "--delta-t", "0", f"JD{jd!r}"])
                    self.assertNotEqual(without_jd_and_delta_t(header, rows[0]),
                                        without_jd_and_delta_t(header, unmoved[0]))


class Frames(unittest.TestCase):
    def test_icrs_changes_the_places_not_the_sky_of_the_observer(self):
        # The altitudes, azimuths and phases stay those of the apparent
        # places; the right ascensions and declinations are the ICRS's.
        args = ["--precise", "--location", CLUJ, "--phases", "--from", "2024-03-15", "--to", "2024-03-16",
                "--step", "5h"]
        header, apparent = table(args)
        icrs_header, icrs = table(["--frame", "icrs", *args])
        self.assertEqual(icrs_header, header)
        observer = range(header.index("mercur_alt_grd"), len(header))
        places = [i for i, name in enumerate(header) if name.endswith(("_alfa_h", "_delta_grd"))]
        self.assertEqual(len(observer), 9 * 2 + 8 * 3 + 9 + 1)
        self.assertEqual(len(places), 18)
        self.assertEqual(len(icrs), 5)
        for a, b in zip(apparent, icrs):
            self.assertEqual([a[i] for i in observer], [b[i] for i in observer])
            self.assertTrue(all(a[i] != b[i] for i in places), (a[0], [(a[i], b[i]) for i in places]))


class TextBlock(unittest.TestCase):
    def test_the_theory_line_follows_the_instants_line(self):
        header, rows = table(["--precise", "2024-03-15T18:00"])
        delta_t = float(rows[0][header.index("delta_t_s")])
        for frame, line in [([], THEORY_APPARENT), (["--frame", "icrs"], THEORY_ICRS)]:
            with self.subTest(frame=frame):
                code, out, err = run(["--format", "text", "--precise", *frame, "2024-03-15T18:00"])
                self.assertEqual((code, err), (0, ""))
                lines = out.split("\n")
                self.assertEqual(lines[0], "2024-03-15T18:00:00  JD 2460385.250000000")
                self.assertEqual(lines[1], f"{line}{delta_t:.3f} s")
                self.assertTrue(lines[2].startswith("corp       alfa (h)  delta (grd)"), lines[2])
                self.assertLessEqual(max(len(x) for x in lines), 80)
        # The user's Delta T, and the program's text has no such line.
        code, out, _ = run(["--format", "text", "--precise", "--delta-t", "-0.5", J2000])
        self.assertEqual(out.split("\n")[1], THEORY_APPARENT + "-0.500 s")
        code, out, _ = run(["--format", "text", J2000])
        self.assertEqual(code, 0)
        self.assertNotIn("Teorie", out)
        self.assertTrue(out.split("\n")[1].startswith("corp "))


class OutsideTheYears(unittest.TestCase):
    REFUSED = ("eroare de calcul 201 (la 0801:0001): teoria precisa calculeaza doar TT de la J1000.0 "
               "la J3000.0 (anii 1000-3000); momentul este omis")

    def test_an_instant_outside_is_named_with_the_reason_the_others_go_on(self):
        code, out, err = run(["--precise", "0999-06-01T00:00", "2000-01-01", "JD2816795", "-4000-01-01",
                              "JD9999999"])
        self.assertEqual(code, 1)
        rows = out.splitlines()
        self.assertEqual(len(rows), 2, out)
        self.assertTrue(rows[1].startswith("2000-01-01T00:00:00,"), rows[1])
        self.assertEqual(err, "".join(f"planete-tabel: {instant}: {self.REFUSED}\n" for instant in
                                      ("0999-06-01T00:00:00", "JD2816795", "-4000-01-01T00:00:00",
                                       "JD9999999")))
        # The program's theory computes them all.
        code, out, err = run(["0999-06-01T00:00", "2000-01-01", "JD2816795", "-4000-01-01", "JD9999999"])
        self.assertEqual((code, err, len(out.splitlines())), (0, "", 6))

    def test_the_range_is_of_tt(self):
        # J3000.0 and J1000.0 in UT: TT = UT + Delta T decides.
        cases = [
            (["JD2816795"], 1),  # the library's Delta T, over an hour: beyond J3000.0
            (["--delta-t", "-60", "JD2816795"], 0),
            (["--delta-t", "0", "JD2816795"], 0),
            (["--delta-t", "0.01", "JD2816795"], 1),
            (["JD2086295"], 0),  # about half an hour later in TT: within
            (["--delta-t", "0", "JD2086295"], 0),
            (["--delta-t", "-1", "JD2086295"], 1),
        ]
        for args, code in cases:
            with self.subTest(args=args):
                got, out, err = run(["--precise", *args])
                self.assertEqual(got, code, err)
                self.assertEqual(err, "" if code == 0 else f"planete-tabel: {args[-1]}: {self.REFUSED}\n")
                self.assertEqual(len(out.splitlines()), 2 if code == 0 else 1)


class Events(unittest.TestCase):
    REFUSED = (OutsideTheYears.REFUSED.replace("0801:0001", "0601:0001")
               .replace("momentul este omis", "ziua este omisa"))

    def test_a_day_at_cluj_agrees_with_ephem(self):
        # python3-ephem's events of the Sun and the Moon (its own Delta T,
        # within a second of the library's here), to the seconds that the
        # rows round to and ephem's own error.
        args = ["--events", "--loc", CLUJ, "--from", "2000-01-01", "--to", "2000-01-01", "--fus", "+02:00"]
        largest = {}
        for theory in ([], ["--precise"]):
            _, rows = table([*theory, *args])
            sun_and_moon = [row for row in rows if row[1] in ("soare", "luna")]
            self.assertEqual([(row[1], row[2]) for row in sun_and_moon],
                             [(CSV_NAMES[body], CSV_NAMES[kind]) for body, kind, _ in EPHEM_CLUJ])
            # The Julian dates of the UT column, as the program reads it back.
            _, instants = table([row[3] for row in sun_and_moon])
            largest[bool(theory)] = max(abs(float(instant[1]) - jd) * 1440
                                        for instant, (_, _, jd) in zip(instants, EPHEM_CLUJ))
        print(f"Cluj 2000-01-01, largest difference from ephem: program {largest[False]:.3f} min, "
              f"precise {largest[True]:.3f} min")
        self.assertLess(largest[True], 0.06)

    def test_days_outside_the_years_are_named_the_others_go_on(self):
        # A day's samples reach two hours before it and after it: 0999-12-19
        # reaches below J1000.0 (0999-12-19T12:00 TT), 0999-12-20 does not;
        # 3000-01-07 ends within J3000.0 (3000-01-08T12:00 TT, Delta T about
        # 70 minutes then), 3000-01-08 does not.
        code, out, err = run(["--precise", "--events", "--location", CLUJ, "--from", "0999-12-17", "--to",
                              "0999-12-21"])
        self.assertEqual(code, 1)
        self.assertEqual({line.split(",")[0] for line in out.splitlines()[1:]}, {"0999-12-20", "0999-12-21"})
        self.assertEqual(err, "".join(f"planete-tabel: 0999-12-{day}: {self.REFUSED}\n" for day in (17, 18, 19)))
        code, out, err = run(["--precise", "--events", "--location", CLUJ, "--from", "3000-01-06", "--to",
                              "3000-01-09"])
        self.assertEqual(code, 1)
        self.assertEqual(err, "".join(f"planete-tabel: 3000-01-0{day}: {self.REFUSED}\n" for day in (8, 9)))
        self.assertEqual({line.split(",")[0] for line in out.splitlines()[1:]}, {"3000-01-06", "3000-01-07"})

    def test_the_text_heading_names_the_theory_and_its_delta_t(self):
        args = ["--events", "--location", CLUJ, "--format", "text", *DAYS]
        for options, line in [([], THEORY_APPARENT + "din tabel"), (["--delta-t", "69.25"], THEORY_APPARENT + "69.250 s")]:
            with self.subTest(options=options):
                code, out, err = run(["--precise", *options, *args])
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.split("\n")[:2], [line, CLUJ_HEADING])
                self.assertTrue(out.split("\n")[2].startswith("data        corp"))
        code, out, _ = run(args)
        self.assertTrue(out.startswith(CLUJ_HEADING + "\ndata        corp"))


class Almanac(unittest.TestCase):
    REFUSED = (OutsideTheYears.REFUSED.replace("0801:0001", "0701:0001")
               .replace("momentul este omis", "evenimentele ei sunt omise"))

    def test_days_outside_the_years_are_named_the_others_go_on(self):
        # A search samples three days on either side of its span: 0999-12-22
        # reaches below J1000.0 (0999-12-19T12:00 TT), 0999-12-23 does not;
        # 3000-01-04 stays within J3000.0 (3000-01-08T12:00 TT, Delta T about
        # 70 minutes then), 3000-01-05 does not.
        for first, last, refused, listed in [
                ("0999-10-01", "1000-01-15", ("0999-10-01", "0999-12-22"), ("0999-12-23", "1000-01-15")),
                ("2999-12-01", "3000-01-10", ("3000-01-05", "3000-01-10"), ("2999-12-01", "3000-01-04"))]:
            with self.subTest(first=first, last=last):
                code, out, err = run(["--precise", "--almanac", "--from", first, "--to", last])
                self.assertEqual(code, 1)
                lines = err.splitlines()
                self.assertEqual(lines, [f"planete-tabel: ziua {line[20:30]}: {self.REFUSED}" for line in lines])
                days = [line[20:30] for line in lines]
                self.assertEqual((days[0], days[-1]), refused)
                self.assertEqual(len(days), len(set(days)))
                rows = out.splitlines()[1:]
                self.assertGreater(len(rows), 10)
                self.assertTrue(all(listed[0] <= row[:10] <= listed[1] for row in rows), rows[0])

    def test_spans_at_the_borders_of_the_years_end_cleanly(self):
        # Within the search's margin of J1000.0 and J3000.0 (the days of the
        # test above), a day is listed or named whole, by its local day: a
        # single day, a span that starts or ends within the margin, a local
        # offset that moves the day across the border, the text form.
        head = "data,ut,ora_locala,corp"
        for first, last, extra, named, listed in [
                ("0999-12-22", "0999-12-22", [], ["0999-12-22"], ()),
                ("0999-12-23", "0999-12-23", [], [], ("0999-12-23", "0999-12-23")),
                ("0999-12-21", "0999-12-25", [], ["0999-12-21", "0999-12-22"], ("0999-12-23", "0999-12-25")),
                ("3000-01-04", "3000-01-04", [], [], ("3000-01-04", "3000-01-04")),
                ("3000-01-05", "3000-01-05", [], ["3000-01-05"], ()),
                ("3000-01-03", "3000-01-06", [], ["3000-01-05", "3000-01-06"], ("3000-01-03", "3000-01-04")),
                ("0999-12-23", "0999-12-23", ["--utc-offset", "+14:00"], ["0999-12-23"], ()),
                ("0999-12-23", "0999-12-23", ["--utc-offset", "-12:00"], [], ("0999-12-23", "0999-12-23")),
                ("0999-12-22", "0999-12-22", ["--format", "text"], ["0999-12-22"], ())]:
            with self.subTest(first=first, last=last, extra=extra):
                code, out, err = run(["--precise", "--almanac", "--from", first, "--to", last, *extra])
                self.assertEqual(code, 1 if named else 0)
                self.assertEqual(err, "".join(f"planete-tabel: ziua {day}: {self.REFUSED}\n" for day in named))
                lines = out.splitlines()
                if extra[:1] == ["--format"]:
                    self.assertEqual(lines[:1], [THEORY_APPARENT + "din tabel"])
                    self.assertTrue(lines[1].startswith("data       UT"))
                    self.assertEqual(len(lines), 2)
                    continue
                self.assertTrue(lines[0].startswith(head))
                rows = lines[1:]
                if listed and listed[0] != listed[1]:
                    self.assertTrue(rows)
                self.assertTrue(all(listed and listed[0] <= row[:10] <= listed[1] for row in rows), rows)

    def test_a_day_two_tasks_share_is_named_once_and_its_events_are_whole(self):
        # Long spans whose tasks end within a refused day (at the library's
        # parts): each day named once, in order, and the rows those of the
        # listed days searched alone, with one job and with many.
        for first, last, accepted, refused in [
                ("0999-08-01", "1000-01-30", ("0999-12-23", "1000-01-30"), ("0999-08-01", "0999-12-22")),
                ("2999-09-20", "3000-05-01", ("2999-09-20", "3000-01-04"), ("3000-01-05", "3000-05-01"))]:
            with self.subTest(first=first, last=last):
                _, alone, _ = run(["--precise", "--almanac", "--from", accepted[0], "--to", accepted[1]])
                for jobs in ("1", "15"):
                    code, out, err = run(["--precise", "--almanac", "--jobs", jobs, "--from", first, "--to", last])
                    self.assertEqual(code, 1)
                    self.assertEqual(out, alone)
                    days = [line[20:30] for line in err.splitlines()]
                    self.assertEqual(err, "".join(f"planete-tabel: ziua {day}: {self.REFUSED}\n" for day in days))
                    self.assertEqual(days, sorted(set(days)))
                    self.assertEqual((days[0], days[-1]), refused)
                    span = datetime.date.fromisoformat(refused[1]) - datetime.date.fromisoformat(refused[0])
                    self.assertEqual(len(days), span.days + 1)

    def test_the_precise_events_are_not_the_programs_and_the_heading_names_the_theory(self):
        days = ["--from", "2022-11-08", "--to", "2022-11-08"]
        _, program = table(["--almanac", *days])
        header, precise = table(["--almanac", "--precise", *days])
        self.assertEqual(header[:3], ["data", "ut", "ora_locala"])
        self.assertEqual([row[5] for row in precise], [row[5] for row in program])
        self.assertTrue(all(a[1] != b[1] for a, b in zip(precise, program)))
        code, out, err = run(["--almanac", "--precise", "--delta-t", "70", "--format", "text", *days])
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.split("\n")[0], THEORY_APPARENT + "70.000 s")
        self.assertTrue(out.split("\n")[1].startswith("data       UT"))
        # The mean elements' perihelion and aphelion belong to the program's theory.
        _, year = table(["--almanac", "--precise", "--from", "2024-01-01", "--to", "2025-12-31"])
        _, program_year = table(["--almanac", "--from", "2024-01-01", "--to", "2025-12-31"])
        kinds = {row[5] for row in year}
        self.assertNotIn("periheliu_mediu", kinds)
        self.assertIn("periheliu_mediu", {row[5] for row in program_year})
        # Its own, the true distance's extremes, in AU: Mercury's 88-day turns.
        true_apsides = [row for row in year if row[5] in ("periheliu", "afeliu")]
        mercury = [row for row in true_apsides if row[3] == "mercur"]
        self.assertEqual(len(mercury), 16)
        self.assertTrue(all(row[7] == "ua" for row in true_apsides))
        self.assertTrue(all(0.3074 < float(row[6]) < 0.3076 if row[5] == "periheliu" else
                            0.4666 < float(row[6]) < 0.4668 for row in mercury), mercury)
        self.assertFalse({"periheliu", "afeliu"} & {row[5] for row in program_year})
        self.assertLessEqual({"luna_plina", "solstitiu_vara", "opozitie", "perigeu"}, kinds)


class SameOutputForAnyJobs(unittest.TestCase):
    def test_one_job_and_fifteen_give_the_same_bytes(self):
        # Across J1000.0 (0999-12-19T12:00 TT), refused instants before the rows, in small
        # tasks and blocks, with the observer's columns, in CSV and text.
        for extra in ([], ["--format", "text", "--utc-offset", "+02:00"]):
            args = ["--precise", "--location", CLUJ, "--phases", "--from", "0999-12-09", "--to",
                    "0999-12-29", "--step", "37m", "--test-block=7,4000", *extra]
            with self.subTest(extra=extra):
                one = run(["--jobs", "1", *args])
                many = run(["--jobs", "15", *args])
                self.assertEqual(one[0], 1)
                self.assertIn(OutsideTheYears.REFUSED, one[2])
                self.assertGreater(len(one[1].splitlines()), 100)
                self.assertEqual(many, one)

    def test_the_almanac_is_the_same_for_any_jobs(self):
        # Across J1000.0, where the tasks that the theory refuses are searched
        # a day at a time; the tasks cut at the library's parts, and at the
        # days (--test-block).
        args = ["--precise", "--almanac", "--from", "0999-09-01", "--to", "1000-06-30", "--utc-offset", "-03:30"]
        for cut in ([], ["--test-block=5,3000"]):
            with self.subTest(cut=cut):
                one = run(["--jobs", "1", *cut, *args])
                self.assertEqual(one[0], 1)
                self.assertGreater(len(one[1].splitlines()), 100)
                self.assertEqual(run(["--jobs", "15", *cut, *args]), one)

    def test_the_events_are_the_same_for_any_jobs(self):
        args = ["--precise", "--events", "--location", CLUJ, "--from", "0999-12-01", "--to", "1000-02-10",
                "--utc-offset", "+05:30"]
        one = run(["--jobs", "1", *args])
        self.assertEqual(one[0], 1)
        self.assertGreater(len(one[1].splitlines()), 500)
        for extra in (["--jobs", "15"], ["--jobs", "15", "--test-block=3,2000"]):
            with self.subTest(extra=extra):
                self.assertEqual(run([*extra, *args]), one)


if __name__ == "__main__":
    take_program()
    unittest.main(verbosity=2)
