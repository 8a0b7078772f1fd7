"""planete-tabel's observer options as the user runs them: the place's
altitude and azimuth columns, the refraction's air, the phase columns, the
events mode with its local-time offset, and the refusals of bad values.

Reference figures come from python3-ephem 4.1 (Debian's package, run by
/usr/bin/python3) and are written down with how they were obtained: here,
and those of the day at Cluj in tests/data/cluj_2000_01_01_events.csv.

Usage: /usr/bin/python3 test_observer_cli.py PATH_TO_PLANETE_TABEL
"""

import csv
import errno
import io
import json
import os
import re
import unittest

from tabel_support import REFUSAL_HINT, run, run_bytes, significand, take_program, write_error
from reference_data import cluj_2000_01_01_events  # found through tabel_support's path

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"]
PLANETS = BODIES[:7]
LABELS = ["MERCUR", "VENUS", "MARTE", "JUPITER", "SATURN", "URANUS", "NEPTUN", "SOARELE", "LUNA"]
CLUJ = "46.77,23.59,360"

PLACE_COLUMNS = [f"{b}_{f}" for b in BODIES for f in ("alt_grd", "az_grd")]
PHASE_COLUMNS = (
    [f"{p}_{f}" for p in PLANETS for f in ("elong_grd", "elong_dir", "iluminat", "diam_sec")]
    + ["soare_diam_sec"]
    + [f"luna_{f}" for f in ("elong_grd", "elong_dir", "faza_grd", "iluminat", "diam_sec")]
)
EVENT_COLUMNS = ["data", "corp", "eveniment", "ut", "ora_locala", "azimut_grd", "alt_grd"]

# Geometric topocentric altitude and azimuth (degrees) at Cluj, 46.77 N
# 23.59 E 360 m, 2024-03-15T18:00 UT:
#   o = ephem.Observer(); o.lat, o.lon = '46.77', '23.59'; o.elevation = 360
#   o.pressure = 0; o.date = '2024/3/15 18:00:00'; body.compute(o)
#   degrees(body.alt), degrees(body.az)
# with the tolerance (arcminutes) a little above the body's bound in
# tools/accuracy/observer_bounds.json.
EPHEM_SKY = {
    "soare": (-15.786186, 284.764602, 1.0),
    "luna": (50.532229, 252.151514, 3.0),
    "venus": (-34.971002, 294.076773, 4.0),
    "marte": (-43.858882, 301.047199, 7.0),
}

# Geocentric elongation (ephem's body.elong, degrees, negative west of the
# Sun) and illuminated fraction (moon_phase; a planet's phase / 100) of
# ephem.Moon(date) and ephem.Venus(date): a full moon, a new moon and Venus
# at its greatest eastern elongation of 2023.
EPHEM_PHASES = [
    ("2024-06-22T01:08", "luna", 175.078629, 0.998191),
    ("2024-06-22T01:08", "venus", 4.791304, 0.996494),
    ("2024-01-11T11:57", "luna", -4.998752, 0.001892),
    ("2024-01-11T11:57", "venus", -35.344994, 0.807691),
    ("2023-06-04T00:00", "venus", 45.396755, 0.500670),
]

# The program's names of the bodies and the kinds of events the data files
# name by the library's English identifiers.
CSV_NAMES = {
    "sun": "soare", "moon": "luna", "rise": "rasarit", "transit": "culminatie", "set": "apus",
    "astronomical_dawn": "zori_astronomici", "nautical_dawn": "zori_nautici", "civil_dawn": "zori_civili",
    "civil_dusk": "amurg_civil", "nautical_dusk": "amurg_nautic", "astronomical_dusk": "amurg_astronomic",
}

# Every event of the Sun and the Moon at Cluj on the local day 2000-01-01 at
# UT+2, as Julian dates of UT, from ephem (tests/data/cluj_2000_01_01_events.csv
# holds them with the call that gave them; the library's unit test reads them
# too).
EPHEM_CLUJ_2000_01_01 = [(CSV_NAMES[body], CSV_NAMES[kind], jd) for body, kind, jd in cluj_2000_01_01_events()]


# The apparent altitude (degrees) of the Sun and the Moon at their upper
# culmination at Cluj on the local day 2000-01-01 at UT+2, from ephem with
# o.pressure = 1010, o.temp = 10 and with o.pressure = 0: t =
# o.next_transit(body) from 1999-12-31 22:00 UT, then body.compute(o) at t;
# with the tolerance (arcminutes) of EPHEM_SKY.
EPHEM_CULMINATIONS_CLUJ_2000_01_01 = {
    "soare": (20.234019, 20.190256, 1.0),
    "luna": (32.466379, 32.441025, 3.0),
}

# The Sun's altitude bound (arcminutes) that the observer accuracy test holds.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "accuracy",
                       "observer_bounds.json")) as f:
    SUN_ALTITUDE_BOUND = json.load(f)["sky_arcmin"]["alt"]["soare"]


def table(args):
    code, out, err = run(args)
    if code != 0 or err:
        raise AssertionError(f"{args}: exit {code}, {err}")
    rows = list(csv.reader(io.StringIO(out)))
    return rows[0], [dict(zip(rows[0], row)) for row in rows[1:]], out


def angle_arcmin(a, b):
    """The difference of two angles in degrees, across 0/360, arcminutes."""
    return abs((a - b + 180.0) % 360.0 - 180.0) * 60.0


def julian_date(ut):
    """The Julian date of a date-time YYYY-MM-DDTHH:MM:SS of the Gregorian
    calendar (years 1900-2100 here)."""
    date, time = ut.split("T")
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm, ss = (int(x) for x in time.split(":"))
    if m <= 2:
        y, m = y - 1, m + 12
    a = y // 100
    jd0 = int(365.25 * (y + 4716)) + int(30.6001 * (m + 1)) + d + 2 - a + a // 4 - 1524.5
    return jd0 + (hh * 3600 + mm * 60 + ss) / 86400.0


def seconds_of(clock):
    hh, mm, ss = (int(x) for x in clock.split(":"))
    return hh * 3600 + mm * 60 + ss


class PlaceColumns(unittest.TestCase):
    def test_altitude_and_azimuth_agree_with_ephem(self):
        header, rows, _ = table(["--loc", CLUJ, "--presiune", "0", "2024-03-15T18:00"])
        self.assertEqual(header[-len(PLACE_COLUMNS):], PLACE_COLUMNS)
        for name in PLACE_COLUMNS:
            self.assertEqual(significand(rows[0][name]), significand(repr(float(rows[0][name]))), name)
        for body, (alt, az, tolerance) in EPHEM_SKY.items():
            got_alt, got_az = float(rows[0][f"{body}_alt_grd"]), float(rows[0][f"{body}_az_grd"])
            print(f"{body}: altitude {angle_arcmin(got_alt, alt):.2f}', azimuth {angle_arcmin(got_az, az):.2f}' from ephem")
            self.assertLess(angle_arcmin(got_alt, alt), tolerance, body)
            self.assertLess(angle_arcmin(got_az, az), tolerance, body)

    def test_the_old_columns_and_lines_stay_as_they_were(self):
        plain_header, plain_rows, plain = table(["--from", "2024-01-01", "--to", "2024-01-03", "--step", "7h"])
        for extra in (["--loc", CLUJ], ["--faze"], ["--loc", "-33.87,151.21", "--faze", "--presiune", "900"]):
            with self.subTest(extra=extra):
                header, rows, out = table([*extra, "--from", "2024-01-01", "--to", "2024-01-03", "--step", "7h"])
                self.assertEqual(header[: len(plain_header)], plain_header)
                self.assertEqual([list(r.values())[: len(plain_header)] for r in rows],
                                 [list(r.values()) for r in plain_rows])
                # Text: each block keeps its lines and adds its own table before the empty line.
                _, text_plain, _ = run(["--format", "text", "JD2451545", "JD2460000.5"])
                code, text, _ = run([*extra, "--format", "text", "JD2451545", "JD2460000.5"])
                self.assertEqual(code, 0)
                # With a place, its heading and an empty line before the blocks.
                if "--loc" in extra:
                    heading, text = text.split("\n\n", 1)
                    self.assertTrue(heading.startswith("Loc: "), heading)
                blocks_plain, blocks = text_plain.split("\n\n"), text.split("\n\n")
                self.assertEqual(len(blocks), len(blocks_plain))
                for old, new in zip(blocks_plain, blocks):
                    new_lines = new.split("\n")
                    self.assertEqual(new_lines[: len(old.split("\n"))], old.split("\n"))
                    added = new_lines[len(old.split("\n")):]
                    if old:
                        self.assertEqual([line.split()[0] for line in added], ["corp", *LABELS])
                        self.assertEqual([line for line in added if len(line) > 80], [])
        self.assertTrue(plain.isascii())

    def test_the_forms_of_a_place(self):
        def row(place):
            return table(["--loc", place, "2024-03-15T18:00"])[1][0]

        self.assertEqual(row("46.77N,23.59E,360"), row(CLUJ))
        self.assertEqual(row("33.87S,70.65W"), row("-33.87,-70.65,0"))
        self.assertEqual(row("33.87S,70.65V"), row("-33.87,-70.65"))
        self.assertEqual(row("+90,+180,-500"), row("90N,180E,-500"))
        self.assertNotEqual(row("46.77,23.59,3000")["luna_alt_grd"], row(CLUJ)["luna_alt_grd"])

    def test_refraction_scales_with_the_air_and_never_moves_the_azimuth(self):
        args = ["--loc", CLUJ, "2024-03-15T18:00"]
        none = table([*args, "--presiune", "0"])[1][0]
        standard = table(args)[1][0]
        self.assertEqual(standard, table([*args, "--presiune", "1010", "--temperatura", "10"])[1][0])
        half = table([*args, "--presiune", "505"])[1][0]
        cold = table([*args, "--temperatura", "-10"])[1][0]
        for body in BODIES:
            geometric = float(none[f"{body}_alt_grd"])
            bent = float(standard[f"{body}_alt_grd"]) - geometric
            for other in (standard, half, cold):
                self.assertEqual(other[f"{body}_az_grd"], none[f"{body}_az_grd"])
            if geometric > 0:
                # Above the horizon: between zero and the 35' of the horizon.
                self.assertTrue(0 < bent < 35 / 60, (body, bent))
            self.assertAlmostEqual(float(half[f"{body}_alt_grd"]) - geometric, bent / 2, delta=1e-9)
            self.assertAlmostEqual(float(cold[f"{body}_alt_grd"]) - geometric, bent * 283 / 263, delta=1e-9)


class PhaseColumns(unittest.TestCase):
    def test_elongation_and_illuminated_fraction_agree_with_ephem(self):
        instants = sorted({instant for instant, *_ in EPHEM_PHASES})
        header, rows, out = table(["--faze", *instants])
        self.assertEqual(header[-len(PHASE_COLUMNS):], PHASE_COLUMNS)
        by_instant = {r["instant"][:16]: r for r in rows}
        for instant, body, elongation, fraction in EPHEM_PHASES:
            with self.subTest(instant=instant, body=body):
                r = by_instant[instant]
                side = "E" if elongation > 0 else "V"
                self.assertEqual(r[f"{body}_elong_dir"], side)
                self.assertAlmostEqual(float(r[f"{body}_elong_grd"]), abs(elongation), delta=0.05)
                self.assertAlmostEqual(float(r[f"{body}_iluminat"]), fraction, delta=0.001)
        for r in rows:
            # The Sun's apparent diameter is 31.5' to 32.6' over a year, the Moon's 29.3' to 34.1'.
            self.assertTrue(31.4 * 60 < float(r["soare_diam_sec"]) < 32.7 * 60)
            self.assertTrue(29.2 * 60 < float(r["luna_diam_sec"]) < 34.2 * 60)
            for name in header[1:]:
                if not name.endswith("_dir"):
                    self.assertEqual(significand(r[name]), significand(repr(float(r[name]))),
                                     "the shortest that reads back")


def events(args):
    header, rows, _ = table(["--evenimente", *args])
    assert header == EVENT_COLUMNS, header
    return rows


class EventsMode(unittest.TestCase):
    def test_a_day_at_cluj_agrees_with_ephem_and_reads_back(self):
        rows = events(["--loc", CLUJ, "--from", "2000-01-01", "--to", "2000-01-01", "--fus", "+02:00"])
        self.assertEqual({r["data"] for r in rows}, {"2000-01-01"})
        sun_and_moon = [r for r in rows if r["corp"] in ("soare", "luna")]
        self.assertEqual([(r["corp"], r["eveniment"]) for r in sun_and_moon],
                         [(body, kind) for body, kind, _ in EPHEM_CLUJ_2000_01_01])
        largest = 0.0
        for r, (_, _, jd) in zip(sun_and_moon, EPHEM_CLUJ_2000_01_01):
            minutes = abs(julian_date(r["ut"]) - jd) * 1440
            largest = max(largest, minutes)
            self.assertLess(minutes, 2.0, r)
        print(f"Cluj 2000-01-01: largest difference from ephem {largest:.2f} minutes")
        # Every body rises, culminates and sets on this day; the local time is UT + 2 h.
        self.assertEqual({r["corp"] for r in rows if r["eveniment"] == "culminatie"}, set(BODIES))
        for r in rows:
            self.assertEqual((seconds_of(r["ut"][11:]) + 7200) % 86400, seconds_of(r["ora_locala"]))
            self.assertTrue(0 <= float(r["azimut_grd"]) < 360)
            self.assertEqual(significand(r["azimut_grd"]), significand(repr(float(r["azimut_grd"]))))
            if r["eveniment"] == "culminatie":
                self.assertAlmostEqual(float(r["azimut_grd"]), 180.0, delta=0.01)
        self.assertEqual([seconds_of(r["ora_locala"]) for r in rows],
                         sorted(seconds_of(r["ora_locala"]) for r in rows), "time order")
        # The UT column reads back as instants of the program itself.
        code, out, _ = run([r["ut"] for r in rows])
        self.assertEqual(code, 0)
        self.assertEqual([line.split(",")[0] for line in out.splitlines()[1:]], [r["ut"] for r in rows])

    def test_the_states_of_the_polar_days_and_a_day_without_moonrise(self):
        summer = events(["--loc", "78.22,15.65", "--from", "2000-06-21", "--to", "2000-06-21"])
        states = {(r["corp"], r["eveniment"]) for r in summer if r["ut"] == ""}
        self.assertEqual(
            states,
            {("soare", "mereu_deasupra_orizontului"), ("soare", "mereu_deasupra_-6_grd"),
             ("soare", "mereu_deasupra_-12_grd"), ("soare", "mereu_deasupra_-18_grd"),
             ("luna", "mereu_sub_orizont"), ("mercur", "mereu_deasupra_orizontului"),
             ("venus", "mereu_deasupra_orizontului"), ("marte", "mereu_deasupra_orizontului"),
             ("jupiter", "mereu_deasupra_orizontului"), ("saturn", "mereu_deasupra_orizontului"),
             ("uranus", "mereu_sub_orizont"), ("neptun", "mereu_sub_orizont")},
        )
        for r in summer:
            self.assertEqual(r["ut"] == "", r["ora_locala"] == "")
            self.assertEqual(r["ut"] == "", r["azimut_grd"] == "")
        winter = events(["--loc", "78.22,15.65", "--from", "2000-12-21", "--to", "2000-12-21"])
        self.assertEqual({(r["corp"], r["eveniment"]) for r in winter if r["ut"] == "" and r["corp"] == "soare"},
                         {("soare", "mereu_sub_orizont"), ("soare", "mereu_sub_-6_grd")})
        no_moonrise = events(["--loc", CLUJ, "--fus", "+02:00", "--from", "2000-01-27", "--to", "2000-01-27"])
        self.assertEqual([r["eveniment"] for r in no_moonrise if r["corp"] == "luna"], ["culminatie", "apus"])

    def test_the_offset_moves_the_local_day(self):
        # The local day 2024-06-21 at UT+3 is [06-20 21:00, 06-21 21:00) UT:
        # its events are those of the UT days 06-20 and 06-21 in that span.
        local = events(["--loc", CLUJ, "--fus", "+03:00", "--from", "2024-06-21", "--to", "2024-06-21"])
        ut = events(["--loc", CLUJ, "--from", "2024-06-20", "--to", "2024-06-21"])
        start, end = julian_date("2024-06-20T21:00:00"), julian_date("2024-06-21T21:00:00")
        margin = 10 / 1440  # the scans differ by their start: keep away from the edges

        def inner(rows):
            return [r for r in rows if r["ut"] and start + margin < julian_date(r["ut"]) < end - margin]

        a, b = inner(local), inner(ut)
        self.assertGreater(len(a), 20)
        self.assertEqual([(r["corp"], r["eveniment"]) for r in a], [(r["corp"], r["eveniment"]) for r in b])
        for x, y in zip(a, b):
            self.assertLessEqual(abs(julian_date(x["ut"]) - julian_date(y["ut"])) * 86400, 2.0, (x, y))
        self.assertEqual({r["data"] for r in local}, {"2024-06-21"})
        early = [r for r in local if r["ut"] and r["ut"] < "2024-06-21"]
        self.assertTrue(early, "events of the evening before in UT")
        # The largest offsets either way: the same local clock is 28 hours of UT apart.
        for offset, shift in (("+14:00", 14 * 3600), ("-14:00", -14 * 3600), ("-03:30", -12600)):
            rows = events(["--loc", CLUJ, "--fus", offset, "--from", "2024-06-21", "--to", "2024-06-21"])
            self.assertEqual({r["data"] for r in rows}, {"2024-06-21"})
            for r in rows:
                if r["ut"]:
                    self.assertEqual((seconds_of(r["ut"][11:]) + shift) % 86400, seconds_of(r["ora_locala"]))
                    jd = julian_date(r["ut"])
                    day_start = julian_date("2024-06-21T00:00:00") - shift / 86400
                    self.assertTrue(day_start - 1 / 86400 <= jd <= day_start + 1, (offset, r))

    def test_a_culmination_carries_the_apparent_altitude_of_the_table(self):
        day = ["--loc", CLUJ, "--from", "2000-01-01", "--to", "2000-01-01", "--fus", "+02:00"]
        airs = {"standard": [], "none": ["--presiune", "0"], "half": ["--presiune", "505"],
                "cold": ["--temperatura", "-10"]}
        by_air = {name: events([*day, *air]) for name, air in airs.items()}
        for name, rows in by_air.items():
            culminations = [r for r in rows if r["eveniment"] == "culminatie"]
            self.assertEqual(len(culminations), 9, name)
            self.assertTrue(all(r["alt_grd"] == "" for r in rows if r["eveniment"] != "culminatie"), name)
            # The same altitude as the table's at the culmination's second,
            # with the same air (the second's rounding moves it by less than
            # 0.001 degrees near the top).
            instants = [r["ut"] for r in culminations]
            _, table_rows, _ = table(["--loc", CLUJ, *airs[name], *instants])
            for r, t in zip(culminations, table_rows):
                with self.subTest(air=name, body=r["corp"]):
                    self.assertEqual(significand(r["alt_grd"]), significand(repr(float(r["alt_grd"]))))
                    self.assertAlmostEqual(float(r["alt_grd"]), float(t[f"{r['corp']}_alt_grd"]), delta=1e-3)
        # The other columns do not depend on the air.
        for name, rows in by_air.items():
            strip = [{k: v for k, v in r.items() if k != "alt_grd"} for r in rows]
            self.assertEqual(strip, [{k: v for k, v in r.items() if k != "alt_grd"} for r in by_air["none"]], name)
        apparent = {r["corp"]: float(r["alt_grd"]) for r in by_air["standard"] if r["alt_grd"]}
        geometric = {r["corp"]: float(r["alt_grd"]) for r in by_air["none"] if r["alt_grd"]}
        for body, (want, want_geometric, tolerance) in EPHEM_CULMINATIONS_CLUJ_2000_01_01.items():
            with self.subTest(body=body):
                self.assertLess(abs(apparent[body] - want) * 60, tolerance)
                self.assertLess(abs(geometric[body] - want_geometric) * 60, tolerance)
        for r, half, cold in zip(by_air["none"], by_air["half"], by_air["cold"]):
            if r["alt_grd"]:
                bent = apparent[r["corp"]] - float(r["alt_grd"])
                self.assertTrue(0 < bent < 5 / 60, (r["corp"], bent))
                self.assertAlmostEqual(float(half["alt_grd"]) - float(r["alt_grd"]), bent / 2, delta=1e-9)
                self.assertAlmostEqual(float(cold["alt_grd"]) - float(r["alt_grd"]), bent * 283 / 263, delta=1e-9)

    def test_the_table_at_a_twilight_prints_the_sun_at_its_level(self):
        # Below -1 degree the refraction fades to nothing at -6: at the
        # instants the events give for the twilights the table's altitude is
        # the events' geometric level, within the Sun's altitude bound (the
        # rounding of the time to the second moves the Sun by under 0.3').
        levels = {"zori_astronomici": -18, "zori_nautici": -12, "zori_civili": -6,
                  "amurg_civil": -6, "amurg_nautic": -12, "amurg_astronomic": -18}
        largest = 0.0
        for place, day in ((CLUJ, "2026-12-25"), ("-33.87,151.21", "2024-03-20"), ("0,-78.5", "2000-06-21")):
            rows = [r for r in events(["--loc", place, "--from", day, "--to", day]) if r["eveniment"] in levels]
            self.assertEqual(sorted(r["eveniment"] for r in rows), sorted(levels), place)
            for air in ([], ["--presiune", "1200", "--temperatura", "-100"]):
                _, table_rows, _ = table(["--loc", place, *air, *[r["ut"] for r in rows]])
                for r, t in zip(rows, table_rows):
                    with self.subTest(place=place, event=r["eveniment"], air=air):
                        off = abs(float(t["soare_alt_grd"]) - levels[r["eveniment"]]) * 60
                        largest = max(largest, off)
                        self.assertLessEqual(off, SUN_ALTITUDE_BOUND, t["soare_alt_grd"])
        print(f"the Sun at the twilights: at most {largest:.3f}' from the level (bound {SUN_ALTITUDE_BOUND}')")
        # As text, to two decimals: -18.00 (with the refraction it had
        # before, -17.48).
        (dusk,) = [r["ut"] for r in events(["--loc", CLUJ, "--from", "2026-12-25", "--to", "2026-12-25"])
                   if r["eveniment"] == "amurg_astronomic"]
        code, out, err = run(["--loc", CLUJ, "--format", "text", dusk])
        self.assertEqual((code, err), (0, ""))
        # The second SOARELE line is the one of the altitude and azimuth.
        sun = [line for line in out.splitlines() if line.startswith("SOARELE")][-1]
        self.assertEqual(f"{float(sun.split()[1]):.2f}", "-18.00", sun)

    def test_text_form_has_the_rows_of_the_csv(self):
        args = ["--evenimente", "--loc", "78.22N,15.65E", "--from", "2000-12-20", "--to", "2000-12-21"]
        rows = events(args[1:])
        code, out, err = run(["--format", "text", *args])
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], "Loc: 78.22 grd N 15.65 grd E, 0 m")
        self.assertEqual(lines[1].split(), ["data", "corp", "eveniment", "UT", "locala", "azimut", "alt"])
        body_lines = [line for line in lines[2:] if line]
        self.assertEqual(len(body_lines), len(rows))
        self.assertEqual(lines.count(""), 1, "an empty line between the days")
        # A culmination's altitude in its own field after the azimuth, under
        # the heading's alt; the kind alone in its column.
        alt_end = len(lines[1])
        for line, r in zip(body_lines, rows):
            self.assertLessEqual(len(line), alt_end)
            self.assertTrue(f"{line:<50}".startswith(f"{r['data']}  {LABELS[BODIES.index(r['corp'])]:<8}  "
                                                     f"{r['eveniment'].replace('_', ' '):<16}  "), line)
            fields = [r["ut"], r["ora_locala"], f"{float(r['azimut_grd']):.3f}"] if r["ut"] else []
            if r["alt_grd"]:
                fields.append(f"{float(r['alt_grd']):.1f}")
                self.assertEqual(len(line), alt_end, line)
            if fields:
                self.assertEqual(line.split()[-len(fields):], fields, line)
        self.assertTrue(any(r["alt_grd"] for r in rows))


# (arguments, the argument the message names); each would write rows if it
# were accepted.
ERRORS = [
    (["--loc", "90.01,23", "JD2451545"], "90.01,23"),
    (["--loc", "-91,23", "JD2451545"], "-91,23"),
    (["--loc", "91N,23E", "JD2451545"], "91N,23E"),
    (["--loc", "45,180.5", "JD2451545"], "45,180.5"),
    (["--loc", "45,181W", "JD2451545"], "45,181W"),
    (["--loc", "45,23,-500.5", "JD2451545"], "45,23,-500.5"),
    (["--loc", "45,23,10001", "JD2451545"], "45,23,10001"),
    (["--loc", "45,2x", "JD2451545"], "45,2x"),
    (["--loc", "45", "JD2451545"], "45"),
    (["--loc", "1e1,23", "JD2451545"], "1e1,23"),
    (["--loc", "-45N,23", "JD2451545"], "-45N,23"),
    (["--loc", "45,23,360,1", "JD2451545"], "45,23,360,1"),
    (["--loc", "45,23,", "JD2451545"], "45,23,"),
    (["--loc", ",", "JD2451545"], ","),
    (["--loc=45.5,23.5.1", "JD2451545"], "45.5,23.5.1"),
    (["--loc", "45,23", "--loc", "45,23", "JD2451545"], "--loc"),
    (["--loc"], "--loc"),
    (["--loc", "45,23", "--presiune", "-1", "JD2451545"], "-1"),
    (["--loc", "45,23", "--presiune", "1200.5", "JD2451545"], "1200.5"),
    (["--loc", "45,23", "--presiune", "mare", "JD2451545"], "mare"),
    (["--loc", "45,23", "--temperatura", "60.1", "JD2451545"], "60.1"),
    (["--presiune", "900", "JD2451545"], "--presiune"),
    (["--temperatura", "20", "JD2451545"], "--temperatura"),
    (["--faze=da", "JD2451545"], "--faze=da"),
    (["--fus", "-02:00", "32767-12-31 23:00"], "32767-12-31 23:00"),
    (["--loc", "45, 23, x", "JD2451545"], "45, 23, x"),
    (["--loc", "45,23", "--above-horizon=1", "JD2451545"], "--above-horizon=1"),
    (["--above-horizon", "JD2451545"], "--above-horizon"),
    (["--bodies", "marte,pluto", "JD2451545"], "marte,pluto"),
    (["--bodies", "luna,luna", "JD2451545"], "luna,luna"),
    (["--sexagesimal", "JD2451545"], "--sexagesimal"),
]
EVENTS = ["--evenimente", "--loc", CLUJ, "--from", "2024-06-21", "--to", "2024-06-22"]
ERRORS += [
    ([*EVENTS, "--fus", "+14:01"], "+14:01"),
    ([*EVENTS, "--fus", "-15"], "-15"),
    ([*EVENTS, "--fus", "+02:60"], "+02:60"),
    ([*EVENTS, "--fus", "+2:5"], "+2:5"),
    ([*EVENTS, "--fus", "EET"], "EET"),
    ([*EVENTS, "--fus", "+02:00:00"], "+02:00:00"),
    (["--evenimente", "--from", "2024-06-21", "--to", "2024-06-22"], "--loc"),
    (["--evenimente", "--loc", CLUJ, "--from", "2024-06-21"], "--to"),
    (["--evenimente", "--loc", CLUJ, "--to", "2024-06-21"], "--from"),
    ([*EVENTS, "--step", "1d"], "--step"),
    ([*EVENTS, "--faze"], "--faze"),
    ([*EVENTS, "JD2451545"], "--evenimente"),
    (["--evenimente", "--loc", CLUJ, "--from", "2024-06-21T06:00", "--to", "2024-06-22"], "--from"),
    (["--evenimente", "--loc", CLUJ, "--from", "JD2460480", "--to", "JD2460481"], "--from"),
    (["--evenimente", "--loc", CLUJ, "--from", "2024-06-22", "--to", "2024-06-21"], "--to"),
    (["--evenimente", "--loc", "95,23", "--from", "2024-06-21", "--to", "2024-06-22"], "95,23"),
]


class EventsOnJobs(unittest.TestCase):
    # A year at Cluj (local days), and days of polar night and day with their
    # "always below/above" rows.
    SPANS = [
        ["--loc", CLUJ, "--fus", "+02:00", "--from", "2026-01-01", "--to", "2026-12-31"],
        ["--loc", "78.2,15.6", "--from", "2025-12-20", "--to", "2026-01-20"],
        ["--loc", "-89.9,0,2800", "--from", "2026-06-18", "--to", "2026-06-24"],
    ]

    def run_events(self, args, **streams):
        return run_bytes(["--evenimente", *args], **streams)

    def test_the_same_bytes_for_any_number_of_jobs_and_any_task_size(self):
        for span in self.SPANS:
            for form in ("csv", "text"):
                one = self.run_events(["--format", form, "--jobs", "1", *span])
                self.assertEqual((one.returncode, one.stderr), (0, b""))
                for extra in (["--jobs", "2"], ["--jobs", "7", "--test-block", "1,1"],
                              ["--jobs", "16", "--test-block", "5,3000"], []):
                    with self.subTest(span=span[1], form=form, extra=extra):
                        other = self.run_events(["--format", form, *extra, *span])
                        self.assertEqual((other.returncode, other.stderr), (0, b""))
                        self.assertEqual(other.stdout, one.stdout)

    def test_the_progress_line_counts_days_and_leaves_the_rows_alone(self):
        span = self.SPANS[0]
        quiet = self.run_events(["--jobs", "4", *span])
        shown = self.run_events(["--progress", "--jobs", "4", "--test-block", "8,1", *span])
        self.assertEqual((shown.returncode, shown.stdout), (0, quiet.stdout))
        err = shown.stderr.decode("ascii")
        lines = re.findall(r"\rplanete-tabel: (\d+) din (\d+) zile, \d+ zile/s, "
                           r"mai raman \d+:\d\d:\d\d", err)
        self.assertTrue(lines, err[:200])
        self.assertEqual({total for _, total in lines}, {"365"})
        self.assertRegex(err, r"\r +\r$")

    def test_an_output_that_fails_stops_every_worker(self):
        with open("/dev/full", "wb") as full:
            done = self.run_events(["--jobs", "4", *self.SPANS[0]], stdout=full)
        self.assertEqual((done.returncode, done.stderr), (1, write_error(errno.ENOSPC)))


def text_blocks(out):
    """The blocks of a text table: per block its first line and its lines
    (after the place's heading, when there is one)."""
    blocks = [block.split("\n") for block in out.strip("\n").split("\n\n")]
    return blocks[1:] if blocks[0][0].startswith("Loc: ") else blocks


class ObserverForms(unittest.TestCase):
    LOCAL = "2026-12-25 20:00"

    def test_the_offset_makes_every_date_time_local_and_adds_the_ut(self):
        _, ut_rows, ut_out = table(["--loc", CLUJ, "2026-12-25T18:00", "JD2461400"])
        runs = [
            ["--loc", CLUJ, "--fus", "+02:00", self.LOCAL, "JD2461400"],
            ["--utc-offset=+02:00", "--loc", CLUJ, "2026-12-25T18:00Z", "JD2461400"],
        ]
        for args in runs:
            with self.subTest(args=args):
                header, rows, _ = table(args)
                self.assertEqual(header[:3], ["instant", "ut", "jd"])
                self.assertEqual([r["ut"] for r in rows], ["2026-12-25T18:00:00", "JD2461400"])
                for row, plain in zip(rows, ut_rows):
                    self.assertEqual({k: v for k, v in row.items() if k not in ("instant", "ut")},
                                     {k: v for k, v in plain.items() if k != "instant"})
        self.assertEqual(table(runs[0])[1][0]["instant"], "2026-12-25T20:00:00")
        # A date-time given in UT is shown in the local time beside its UT.
        self.assertEqual(table(runs[1])[1][0]["instant"], "2026-12-25T20:00:00")
        # A range and standard input, local too; without the option all is UT.
        _, rows, _ = table(["--fus", "-03:30", "--from", "2026-12-25T14:30", "--to", "2026-12-25T20:00Z",
                            "--step", "30m"])
        self.assertEqual([(r["instant"], r["ut"]) for r in rows],
                         [("2026-12-25T14:30:00", "2026-12-25T18:00:00"),
                          ("2026-12-25T15:00:00", "2026-12-25T18:30:00"),
                          ("2026-12-25T15:30:00", "2026-12-25T19:00:00"),
                          ("2026-12-25T16:00:00", "2026-12-25T19:30:00"),
                          ("2026-12-25T16:30:00", "2026-12-25T20:00:00")])
        code, out, err = run(["--fus", "+02:00"], stdin=b"2026-12-26 01:30\nJD2461400\n")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual([line.split(",")[:2] for line in out.splitlines()[1:]],
                         [["2026-12-26T01:30:00", "2026-12-25T23:30:00"], ["JD2461400", "JD2461400"]])
        code, out, err = run(["--fus", "-02:00"], stdin=b"32767-12-31T23:00\n")
        self.assertEqual((code, out.count("\n")), (2, 1))
        self.assertEqual(err, "planete-tabel: linia 1: 32767-12-31T23:00: mutat cu fusul, momentul iese "
                              "din anii -32768 la 32767\n")
        self.assertEqual(run(["2026-12-25T18:00Z"])[1], run(["2026-12-25T18:00"])[1])
        # In text: a field on the instant's line.
        code, out, _ = run(["--format", "text", "--fus", "+02:00", self.LOCAL])
        self.assertTrue(out.startswith("2026-12-25T20:00:00  UT 2026-12-25T18:00:00  JD 2461400.250000000\n"),
                        out[:80])

    def test_blanks_after_the_commas_of_a_place(self):
        self.assertEqual(run(["--loc", "46.77, 23.59,  360", "JD2451545"]), run(["--loc", CLUJ, "JD2451545"]))

    def test_the_bodies_asked_for(self):
        header, all_rows, _ = table(["--loc", CLUJ, "--faze", "2026-12-25T18:00"])
        header2, rows, _ = table(["--loc", CLUJ, "--faze", "--bodies", "luna,soare, marte", "2026-12-25T18:00"])
        kept = [c for c in header if c in ("instant", "jd") or c.split("_")[0] in ("marte", "soare", "luna")]
        self.assertEqual(header2, kept)
        self.assertEqual(rows[0], {c: all_rows[0][c] for c in kept})
        code, out, _ = run(["--format", "text", "--loc", CLUJ, "--bodies", "luna,mercur", "JD2451545"])
        labels = [line.split()[0] for block in text_blocks(out) for line in block[1:]]
        self.assertEqual(labels, ["corp", "MERCUR", "LUNA", "corp", "MERCUR", "LUNA"])
        days = ["--loc", CLUJ, "--from", "2024-06-21", "--to", "2024-06-22"]
        every = events(days)
        some = events([*days, "--bodies", "soare,luna"])
        self.assertEqual(some, [r for r in every if r["corp"] in ("soare", "luna")])
        self.assertTrue(any(r["eveniment"].startswith("amurg") for r in some))
        self.assertEqual([r for r in events([*days, "--bodies", "marte"]) if r["corp"] != "marte"], [])
        # The almanac: an event of the bodies asked for, a conjunction of two
        # when both are.
        months = ["--almanac", "--from", "2027-01-01", "--to", "2027-06-30"]
        _, every, _ = table(months)
        for chosen in (["luna", "marte"], ["soare"], ["venus", "jupiter", "luna"]):
            with self.subTest(bodies=chosen):
                _, some, _ = table([*months, "--bodies", ",".join(chosen)])
                self.assertEqual(some, [r for r in every if r["corp"] in chosen
                                        and r["corp2"] in ("", *chosen)])
                self.assertNotEqual(some, [])

    # The English names of the bodies (the Python package's) beside the CSV ones.
    ENGLISH = {"mercury": "mercur", "venus": "venus", "mars": "marte", "jupiter": "jupiter",
               "saturn": "saturn", "uranus": "uranus", "neptune": "neptun", "sun": "soare", "moon": "luna"}

    def test_the_bodies_by_their_english_names_are_the_same_bytes(self):
        for english, romanian in self.ENGLISH.items():
            with self.subTest(body=english):
                done = run_bytes(["--loc", CLUJ, "--faze", "--bodies", english, "2026-12-25T18:00"])
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout, run_bytes(["--loc", CLUJ, "--faze", "--bodies", romanian,
                                                         "2026-12-25T18:00"]).stdout)
        days = ["--from", "2027-01-01", "--to", "2027-03-31"]
        for mode in (["--format", "text", "--loc", CLUJ, "JD2451545"], ["--events", "--loc", CLUJ, *days],
                     ["--almanac", "--format", "text", *days]):
            for english, romanian in (("mars,moon", "marte,luna"), ("sun, luna,venus", "soare,luna,venus"),
                                      ("neptune,mercury", "mercur,neptun")):
                with self.subTest(mode=mode[0], bodies=english):
                    done = run_bytes([*mode, "--bodies", english])
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    self.assertEqual(done.stdout, run_bytes([*mode, "--bodies", romanian]).stdout)
        for twice in ("mars,marte", "moon,luna,moon"):
            with self.subTest(bodies=twice):
                code, out, err = run(["--bodies", twice, "JD2451545"])
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith(f"planete-tabel: {twice}: corpul '"), err)
                self.assertIn("' apare de doua ori\n", err)

    def test_above_the_horizon(self):
        args = ["--loc", CLUJ, "--faze", "2026-12-25T12:00", "2026-12-26T00:00"]
        header, plain, _ = table(args)
        header2, rows, _ = table([*args, "--above-horizon"])
        self.assertEqual(header2, header)
        seen = set()
        for row, whole in zip(rows, plain):
            for body in BODIES:
                up = float(whole[f"{body}_alt_grd"]) > 0.0
                seen.add(up)
                for column in (c for c in header if c.startswith(body + "_")):
                    self.assertEqual(row[column], whole[column] if up else "", column)
        self.assertEqual(seen, {True, False})
        code, out, _ = run(["--format", "text", *args, "--above-horizon"])
        for block, whole in zip(text_blocks(out), plain):
            up = [LABELS[i] for i, b in enumerate(BODIES) if float(whole[f"{b}_alt_grd"]) > 0.0]
            lines = [line.split()[0] for line in block[1:]]
            self.assertEqual(lines, ["corp", *up, "corp", *up])

    def test_the_sexagesimal_places_read_back_to_the_decimal_ones(self):
        _, rows, _ = table(["2026-12-25T18:00", "2024-03-15T00:00"])
        code, out, err = run(["--format", "text", "--sexagesimal", "2026-12-25T18:00", "2024-03-15T00:00"])
        self.assertEqual((code, err), (0, ""))
        for block, row in zip(text_blocks(out), rows):
            for line, body in zip(block[2:], BODIES):
                fields = line[8:].split()
                hh, mm, ss, dd, dm, ds = fields[:6]
                self.assertRegex(line[8:32], r"^ \d\d \d\d \d\d\.\d    [+-]\d\d \d\d \d\d$")
                self.assertTrue(int(mm) < 60 and float(ss) < 60 and int(dm) < 60 and int(ds) < 60)
                hours = int(hh) + int(mm) / 60 + float(ss) / 3600
                degrees = (int(dd[1:]) + int(dm) / 60 + int(ds) / 3600) * (-1 if dd[0] == "-" else 1)
                self.assertLessEqual(abs(hours - float(row[f"{body}_alfa_h"])) * 3600, 0.05 + 1e-9)
                self.assertLessEqual(abs(degrees - float(row[f"{body}_delta_grd"])) * 3600, 0.5 + 1e-9)


class Refusals(unittest.TestCase):
    def test_each_names_the_argument_before_any_row_and_exits_2(self):
        for args, named in ERRORS:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual(code, 2, err)
                self.assertEqual(out, "", "nothing on standard output")
                first, *rest = err.splitlines()
                self.assertTrue(first.startswith(f"planete-tabel: {named}: "), first)
                self.assertGreater(len(first), len(f"planete-tabel: {named}: "), "a reason")
                self.assertEqual(rest, [REFUSAL_HINT], err)

    def test_the_edges_are_accepted(self):
        for args in (["--loc", "90,180,10000", "JD2451545"], ["--loc", "-90,-180,-500", "JD2451545"],
                     ["--loc", "45,23", "--presiune", "1200", "--temperatura", "-100", "JD2451545"],
                     [*EVENTS, "--fus", "-14:00"], [*EVENTS, "--fus", "+14"], [*EVENTS, "--fus", "5:45"]):
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual((code, err), (0, ""))
                self.assertGreater(len(out.splitlines()), 1)

    def test_a_malformed_offset_is_told_every_form_and_each_form_told_is_taken(self):
        code, out, err = run([*EVENTS, "--fus", "+0200"])
        self.assertEqual((code, out), (2, ""))
        first, hint = err.splitlines()
        self.assertEqual(hint, REFUSAL_HINT)
        self.assertTrue(first.startswith("planete-tabel: +0200: fusul fata de UT este [+|-]HH[:MM]"),
                        first)
        examples = re.findall(r"[+-]?\d+(?::\d+)?", first.partition("(")[2])
        self.assertGreaterEqual(len(examples), 4)
        hours = {}
        for example in examples:
            with self.subTest(offset=example):
                code, out, err = run(["--fus", example, "--format", "text", "2026-12-26T00:00"])
                self.assertEqual((code, err), (0, ""))
                hours[example] = out.split("\n", 1)[0]
        # The local midnight of each offset is its own UT instant: +2 is +02:00.
        self.assertEqual(hours["+2"], hours["+02:00"])
        self.assertEqual(len(set(hours.values())), len(examples) - 1)

    def test_help_names_every_option_and_the_fixed_offset(self):
        code, out, _ = run(["--help"])
        self.assertEqual(code, 0)
        for word in ("--loc", "--evenimente", "--fus", "--presiune", "--temperatura", "--faze",
                     "ora de vara", "--time-zone", "mereu deasupra", "Uranus"):
            self.assertIn(word, out)
        self.assertEqual([line for line in out.splitlines() if len(line) > 80], [])


if __name__ == "__main__":
    take_program()
    unittest.main(verbosity=2)
