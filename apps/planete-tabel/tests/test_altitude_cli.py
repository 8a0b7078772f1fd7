"""planete-tabel --events --altitude and --next against python3-ephem 4.1
(Debian's package, run here by /usr/bin/python3), and their refusals.

ephem's crossings of a level: tests/support/ephem_levels.py (its horizon
at the level, use_center=True: planete's levels are the centre's), pressure
0 for the geometric levels or 1010 hPa and 10 C with the refraction. ephem's next rising, transit and
setting after an instant: horizon -0:34, the upper limb of the Sun and the
Moon and the planets' centre (planete's levels; docs/ACCURACY.md), pressure 0.

Usage: test_altitude_cli.py PLANETE_TABEL
"""

import csv
import io
import math
import os
import sys
import unittest

from tabel_support import run, take_program

import ephem_levels  # found through tabel_support's path

try:
    import ephem
except ImportError:
    print("python3-ephem is missing: apt-get install python3-ephem")
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

DUBLIN_JD = ephem_levels.DUBLIN_JD

BODIES = {
    "mercur": ephem.Mercury, "venus": ephem.Venus, "marte": ephem.Mars, "jupiter": ephem.Jupiter,
    "saturn": ephem.Saturn, "uranus": ephem.Uranus, "neptun": ephem.Neptune, "soare": ephem.Sun,
    "luna": ephem.Moon,
}

# The largest difference from ephem, minutes, of a crossing of a level
# (docs/ACCURACY.md, "Altitude levels and the next event": measured over
# 2000-2030 at four places, rounded up).
LEVEL_MINUTES = {"soare": 0.6, "luna": 3.4, "venus": 1.4, "marte": 2.8, "jupiter": 2.8}
# The rise and set bounds of the day's events (tools/accuracy/observer_bounds.json).
NEXT_MINUTES = {"soare": 1.7, "luna": 1.1, "venus": 0.78, "marte": 0.67, "jupiter": 3.2,
                "saturn": 2.0, "mercur": 0.91}

CLUJ = (46.77, 23.59, 360.0)
PLACES = {"Cluj": CLUJ, "Quito": (-0.22, -78.51, 2850.0), "Sydney": (-33.87, 151.21, 0.0),
          "Tromso": (69.65, 18.96, 0.0)}
DAYS = ["2026-03-20", "2026-06-21", "2026-09-23", "2026-12-22"]
LEVELS = [-18.0, -8.0, -0.5, 6.0, 20.0]


def rows_of(out):
    return list(csv.DictReader(io.StringIO(out)))


def place_text(place):
    return f"{place[0]},{place[1]},{place[2]}"


def events(args):
    """The CSV rows of a run that must succeed."""
    code, out, err = run(args)
    if code != 0 or err:
        raise AssertionError(f"{args}: exit {code}, {err}")
    return [line.split(",") for line in out.splitlines()[1:]]


def julian(iso):
    """The Julian date of YYYY-MM-DDTHH:MM:SS, UT."""
    return float(ephem.Date(iso.replace("-", "/").replace("T", " "))) + DUBLIN_JD


def observer(place, horizon, pressure):
    return ephem_levels.observer(ephem, place, horizon, pressure)


def ephem_crossings(place, body, level, start, pressure):
    return ephem_levels.crossings(ephem, place, BODIES[body], level, start, pressure)


def culminations(place, body, start):
    """The body's geometric altitudes of the centre at its transits of the day and its lowest
    (the lower culmination), degrees, from ephem."""
    o = observer(place, 0.0, 0.0)
    highs, lows = [], []
    for search, out in ((o.next_transit, highs), (o.next_antitransit, lows)):
        t = start
        while True:
            when = search(BODIES[body](), start=ephem.Date(t - DUBLIN_JD))
            if float(when) + DUBLIN_JD >= start + 1.0:
                break
            o.date = when
            out.append(float(BODIES[body](o).alt) * 180.0 / math.pi)
            t = float(when) + DUBLIN_JD + 0.01
    return highs, lows


class Levels(unittest.TestCase):
    def compare(self, place, day, bodies, levels, pressure):
        """The crossings of planete-tabel against ephem's, for each body and
        level on the day at UT+0; the largest difference, minutes."""
        args = ["--events", "--location", place_text(place), "--from", day, "--to", day,
                "--bodies", ",".join(bodies), "--altitude", ",".join(f"{h:g}" for h in levels),
                "--pressure", f"{pressure:g}"]
        rows = events(args)
        start = julian(day + "T00:00:00")
        largest = 0.0
        for body in bodies:
            highs, lows = culminations(place, body, start)
            for level in levels:
                name = f"{level:.1f}"
                got = [(julian(r[3]), r[2].startswith("urcare")) for r in rows
                       if r[1] == body and r[2] in (f"urcare_{name}", f"coborare_{name}")]
                states = [r[2] for r in rows if r[1] == body and r[2].endswith(f"_{name}_grd")]
                wanted = ephem_crossings(place, body, level, start, pressure)
                # A level within a degree of an extreme of the day (grazing)
                # is crossed or not by the slightest difference of place.
                if any(abs(h - level) < 1.0 for h in highs + lows):
                    continue
                what = f"{body} {day} at {place} level {level} pressure {pressure}"
                if isinstance(wanted, str):
                    self.assertEqual(got, [], what)
                    self.assertEqual(states, [f"mereu_{'deasupra' if wanted == 'above' else 'sub'}_{name}_grd"], what)
                    continue
                if not wanted:
                    # Neither program finds a crossing inside the day; the body
                    # keeps one side of the level.
                    self.assertEqual(got, [], what)
                    self.assertEqual(len(states), 1, what)
                    continue
                self.assertEqual([up for _, up in got], [up for _, up in wanted], what)
                self.assertEqual(states, [], what)
                for (jd, _), (want, _) in zip(got, wanted):
                    minutes = abs(jd - want) * 1440.0
                    largest = max(largest, minutes)
                    self.assertLess(minutes, LEVEL_MINUTES[body], what)
        return largest

    def test_geometric_levels_agree_with_ephem(self):
        largest = 0.0
        for name, place in PLACES.items():
            for day in DAYS:
                with self.subTest(place=name, day=day):
                    largest = max(largest, self.compare(place, day, list(LEVEL_MINUTES), LEVELS, 0.0))
        print(f"geometric levels: largest difference from ephem {largest:.2f} minutes")

    def test_apparent_levels_agree_with_ephem(self):
        # Above a few degrees the two refractions agree within a tenth of an
        # arcminute: a level of the apparent altitude is the same in both.
        largest = 0.0
        for day in DAYS:
            with self.subTest(day=day):
                largest = max(largest, self.compare(CLUJ, day, ["soare", "luna", "venus"], [6.0, 20.0], 1010.0))
        print(f"apparent levels: largest difference from ephem {largest:.2f} minutes")

    def test_levels_never_reached(self):
        # The Sun culminates at 19.8 degrees at Cluj on 2026-12-22; the
        # polar night and the midnight Sun at Tromso; the Moon too.
        cases = [
            (CLUJ, "2026-12-22", "soare", 30.0, "mereu_sub_30.0_grd"),
            (CLUJ, "2026-12-22", "soare", -70.0, "mereu_deasupra_-70.0_grd"),
            (PLACES["Tromso"], "2026-12-22", "soare", 0.0, "mereu_sub_0.0_grd"),
            (PLACES["Tromso"], "2026-06-21", "soare", -8.0, "mereu_deasupra_-8.0_grd"),
            (CLUJ, "2026-12-22", "luna", 80.0, "mereu_sub_80.0_grd"),
        ]
        for place, day, body, level, state in cases:
            with self.subTest(day=day, body=body, level=level):
                rows = events(["--events", "--location", place_text(place), "--from", day, "--to", day,
                               "--bodies", body, "--altitude", f"{level:g}", "--pressure", "0"])
                self.assertEqual([r[2] for r in rows if r[2].endswith("_grd") and f"_{level:.1f}_" in r[2]], [state])
                self.assertFalse(any(r[2].endswith(f"_{level:.1f}") for r in rows))
                wanted = ephem_crossings(place, body, level, julian(day + "T00:00:00"), 0.0)
                self.assertEqual(wanted, "above" if "deasupra" in state else "below")

    def test_the_new_rows_join_the_days_rows_unchanged(self):
        # With the levels left out, the rows are those of the run without
        # them, byte for byte, in text and CSV, over days and bodies.
        base = ["--events", "--location", place_text(CLUJ), "--utc-offset", "+02:00",
                "--from", "2026-12-20", "--to", "2026-12-24"]
        for form in ("csv", "text"):
            with self.subTest(form=form):
                code, plain, err = run([*base, "--format", form])
                code2, more, err2 = run([*base, "--format", form, "--altitude", "-8, 6,20.5"])
                self.assertEqual((code, err, code2, err2), (0, "", 0, ""))
                new = ("urcare", "coborare", "_-8.0_grd", "_6.0_grd", "_20.5_grd", " -8.0 grd", " 6.0 grd", " 20.5 grd")
                kept = [line for line in more.splitlines() if not any(word in line for word in new)]
                self.assertEqual(kept, plain.splitlines())
                self.assertGreater(len(more.splitlines()), len(plain.splitlines()) + 5 * 9)

    def test_the_twilights_are_the_levels_of_the_suns_centre(self):
        # -6, -12, -18 as levels give the twilights' instants, with air or not.
        for pressure in ("0", "1010"):
            rows = events(["--events", "--location", place_text(CLUJ), "--from", "2026-06-21", "--to", "2026-06-21",
                           "--bodies", "soare", "--altitude", "-6,-12,-18", "--pressure", pressure])
            pairs = {"zori_civili": "urcare_-6.0", "amurg_civil": "coborare_-6.0",
                     "zori_nautici": "urcare_-12.0", "amurg_nautic": "coborare_-12.0",
                     "zori_astronomici": "urcare_-18.0", "amurg_astronomic": "coborare_-18.0"}
            by_kind = {r[2]: r[3:6] for r in rows}
            for twilight, level in pairs.items():
                self.assertEqual(by_kind[twilight], by_kind[level], (pressure, twilight))


class Next(unittest.TestCase):
    def test_the_next_events_agree_with_ephem(self):
        # Instants through a month and a year at two places; each body's next
        # rising, transit and setting against ephem's from the same instant.
        largest = 0.0
        instants = ["2026-01-05T03:17:00", "2026-04-11T12:00:00", "2026-07-30T21:45:10", "2026-11-02T08:08:08"]
        for name in ("Cluj", "Sydney"):
            place = PLACES[name]
            for instant in instants:
                rows = events(["--next", instant, "--location", place_text(place), "--pressure", "0",
                               "--bodies", ",".join(NEXT_MINUTES)])
                after = julian(instant)
                self.assertEqual(len(rows), 3 * len(NEXT_MINUTES))
                self.assertEqual(sorted(r[3] for r in rows), [r[3] for r in rows], "time order")
                for body in NEXT_MINUTES:
                    o = observer(place, "-0:34", 0.0)
                    o.date = ephem.Date(after - DUBLIN_JD)
                    centre = body not in ("soare", "luna")
                    wanted = {
                        "rasarit": o.next_rising(BODIES[body](), use_center=centre),
                        "culminatie": o.next_transit(BODIES[body]()),
                        "apus": o.next_setting(BODIES[body](), use_center=centre),
                    }
                    for kind, when in wanted.items():
                        got = [r for r in rows if r[1] == body and r[2] == kind]
                        what = f"{name} {instant} {body} {kind}"
                        self.assertEqual(len(got), 1, what)
                        minutes = abs(julian(got[0][3]) - (float(when) + DUBLIN_JD)) * 1440.0
                        largest = max(largest, minutes)
                        self.assertLess(minutes, NEXT_MINUTES[body], what)
                        self.assertGreater(julian(got[0][3]), after)
        print(f"next events: largest difference from ephem {largest:.2f} minutes")

    def test_the_next_rising_after_a_rising_is_the_next_days(self):
        rows = events(["--next", "2026-12-22", "--location", place_text(CLUJ), "--utc-offset", "+02:00",
                       "--bodies", "soare"])
        rise = [r for r in rows if r[2] == "rasarit"][0]
        self.assertEqual(rise[0], "2026-12-22")
        again = events(["--next", rise[3] + "Z", "--location", place_text(CLUJ), "--utc-offset", "+02:00",
                        "--bodies", "soare"])
        self.assertEqual([r[0] for r in again if r[2] == "rasarit"], ["2026-12-23"])
        # The day's own rows: the next events after its start are its events.
        day = events(["--events", "--location", place_text(CLUJ), "--utc-offset", "+02:00",
                      "--from", "2026-12-22", "--to", "2026-12-22", "--bodies", "soare"])
        self.assertEqual(rows, [r for r in day if r[2] in ("rasarit", "culminatie", "apus")])

    def test_a_body_that_stays_below_for_a_year(self):
        # Jupiter, 15 to 23 degrees north from mid-2026 to mid-2027, neither
        # sets nor rises at the North Pole; the Sun's next rising there
        # after midsummer is in March.
        rows = events(["--next", "2026-06-21", "--location", "90,0", "--bodies", "jupiter,soare"])
        self.assertEqual([r for r in rows if r[1] == "jupiter" and r[2] != "culminatie"],
                         [["2026-06-21", "jupiter", "mereu_deasupra_orizontului", "", "", "", ""]])
        sun_rise = [r for r in rows if r[1] == "soare" and r[2] == "rasarit"]
        self.assertEqual(len(sun_rise), 1)
        self.assertTrue(sun_rise[0][0].startswith("2027-03"), sun_rise)

    def test_the_precise_theory_too(self):
        rows = events(["--next", "2026-12-22T18:00", "--location", place_text(CLUJ), "--precise",
                       "--bodies", "luna", "--pressure", "0"])
        o = observer(CLUJ, "-0:34", 0.0)
        o.date = ephem.Date("2026/12/22 18:00")
        want = float(o.next_rising(ephem.Moon())) + DUBLIN_JD
        got = julian([r for r in rows if r[2] == "rasarit"][0][3])
        self.assertLess(abs(got - want) * 1440.0, 0.2)


class Refusals(unittest.TestCase):
    def test_the_next_events_at_the_ends_of_the_calendar(self):
        # The last and the first days --next takes: each event after the
        # instant, under the date of its UT (no offset).
        for after in ("32766-12-31T23:59", "-32767-01-01T00:00"):
            with self.subTest(after=after):
                code, out, err = run(["--next", after, "--location", place_text(CLUJ)])
                self.assertEqual((code, err), (0, ""))
                rows = rows_of(out)
                self.assertEqual(len(rows), 27)
                for row in rows:
                    self.assertEqual(row["data"], row["ut"][:row["ut"].index("T")], row)
                    self.assertGreater(row["ut"], after, row)

    def test_what_the_options_refuse(self):
        place = ["--location", place_text(CLUJ)]
        days = ["--from", "2026-12-22", "--to", "2026-12-22"]
        cases = [
            (["--altitude", "-8", "JD2451545"],
             "planete-tabel: --altitude: merge doar cu --events"),
            (["--almanac", *days, "--altitude", "-8"],
             "planete-tabel: --altitude: merge doar cu --events"),
            (["--events", *place, *days, "--altitude", "91"],
             "planete-tabel: 91: altitudinea '91' nu este un numar de grade intre -90 si 90, "
             "cu cel mult o zecimala"),
            (["--events", *place, *days, "--altitude", "-8.25"],
             "planete-tabel: -8.25: altitudinea '-8.25' nu este un numar de grade intre -90 si 90, "
             "cu cel mult o zecimala"),
            (["--events", *place, *days, "--altitude", "-8,"],
             "planete-tabel: -8,: altitudinea '' nu este un numar de grade intre -90 si 90, "
             "cu cel mult o zecimala"),
            (["--events", *place, *days, "--altitude", "-8,-8.0"],
             "planete-tabel: -8,-8.0: altitudinea -8 apare de doua ori"),
            (["--events", *place, *days, "--altitude", "1,2,3,4,5,6,7,8,9"],
             "planete-tabel: 1,2,3,4,5,6,7,8,9: cel mult 8 altitudini"),
            (["--next", "2026-12-22"], "planete-tabel: --location: lipseste: --next cere locul observatorului"),
            (["--next", "2026-12-22", *place, *days], "planete-tabel: --from: nu merge cu --next"),
            (["--next", "2026-12-22", *place, "JD2451545"],
             "planete-tabel: JD2451545: momentul se da cu --next, nu ca argument"),
            (["--next", "2026-12-22", *place, "--altitude", "6"], "planete-tabel: --altitude: nu merge cu --next"),
            (["--events", *place, *days, "--next", "2026-12-22"],
             "planete-tabel: --next: nu merge cu --events: sunt doua liste diferite"),
            (["--next", "2026-13-22", *place], None),
            (["--next", "2026-12-22", *place, "--columns", "alt"],
             "planete-tabel: --columns: alege coloanele tabelului, nu pe ale --next"),
            # Events up to a year later keep their dates within the calendar.
            (["--next", "32767-01-01", *place],
             "planete-tabel: --next: anii sunt intre -32767 si 32766, ca zilele din --events"),
            (["--next", "-32768-12-31T21:00Z", *place, "--utc-offset", "+02:00"],
             "planete-tabel: --next: anii sunt intre -32767 si 32766, ca zilele din --events"),
            (["--next", "-32767-01-01T01:00Z", *place, "--utc-offset", "-02:00"],
             "planete-tabel: --next: anii sunt intre -32767 si 32766, ca zilele din --events"),
            (["--next", "JD1e9", *place], None),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual((code, out), (2, ""), err)
                if line is not None:
                    self.assertEqual(err.split("\n", 1)[0], line)


if __name__ == "__main__":
    take_program()
    unittest.main(verbosity=2)
