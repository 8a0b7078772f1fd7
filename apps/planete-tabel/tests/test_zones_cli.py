"""planete-tabel's local clock as the user meets it: --time-zone with the
zone's rules across both changes of summer time (Europe/Bucharest,
2027-03-28 and 2027-10-31), a local time skipped and one repeated, the days
of 23 and 25 hours in --events and --almanac, today and now, the local time
beside the UT with --utc-offset, and the refusals.

The oracle of every offset is the standard library's zoneinfo over the same
system database (Debian's tzdata), read by /usr/bin/python3: an independent
reader of the zone files.

Usage: /usr/bin/python3 test_zones_cli.py PATH_TO_PLANETE_TABEL
"""

import csv
import datetime
import io
import re
import unittest
from zoneinfo import ZoneInfo

from tabel_support import run, take_program

CLUJ = "46.77,23.59,360"
ZONE = "Europe/Bucharest"
BUCHAREST = ZoneInfo(ZONE)
UTC = datetime.timezone.utc


def rows_of(out):
    return list(csv.DictReader(io.StringIO(out)))


def ut_of(text):
    """A UT date-time of the program's output as an aware datetime."""
    return datetime.datetime.fromisoformat(text).replace(tzinfo=UTC)


def tzdata_version():
    with open("/usr/share/zoneinfo/tzdata.zi", encoding="ascii") as zi:
        return zi.readline().split()[-1]


class LocalTimes(unittest.TestCase):
    def test_each_instant_has_the_zones_offset_at_that_instant(self):
        # Both sides of both changes, and the offset of the zone's history
        # (its local mean time before 1891).
        instants = ["2027-03-27 12:00", "2027-03-29 12:00", "2027-10-30 12:00", "2027-11-01 12:00",
                    "1880-06-01 12:00", "2027-07-01T09:00Z", "JD2461492.5"]
        code, out, err = run(["--time-zone", ZONE, "--bodies", "luna", *instants])
        self.assertEqual((code, err), (0, ""))
        rows = rows_of(out)
        self.assertEqual(len(rows), len(instants))
        for typed, row in zip(instants[:6], rows):
            with self.subTest(instant=typed):
                if typed.endswith("Z"):
                    ut = ut_of(typed[:-1])
                else:
                    local = datetime.datetime.fromisoformat(typed).replace(tzinfo=BUCHAREST)
                    ut = local.astimezone(UTC)
                self.assertEqual(ut_of(row["ut"]), ut)
                # The instant column: the local time with its offset.
                self.assertEqual(row["instant"], ut.astimezone(BUCHAREST).isoformat())
        self.assertEqual(rows[0]["instant"][-6:], "+02:00")
        self.assertEqual(rows[1]["instant"][-6:], "+03:00")
        self.assertEqual(rows[4]["instant"][-9:], "+01:44:24")
        # A Julian date stays as it is, in UT.
        self.assertEqual((rows[6]["instant"], rows[6]["ut"]), ("JD2461492.5", "JD2461492.5"))

    def test_a_skipped_and_a_repeated_local_time_take_the_offset_before_the_change(self):
        # As Python's fold=0: the gap's 03:30 with EET, the repeated 03:30 the first (EEST).
        for typed in ("2027-03-28 03:30", "2027-10-31 03:30"):
            with self.subTest(instant=typed):
                code, out, err = run(["--time-zone", ZONE, "--bodies", "luna", typed])
                self.assertEqual((code, err), (0, ""))
                row = rows_of(out)[0]
                local = datetime.datetime.fromisoformat(typed).replace(tzinfo=BUCHAREST, fold=0)
                self.assertEqual(ut_of(row["ut"]), local.astimezone(UTC))
        code, out, _ = run(["--time-zone", ZONE, "--format", "text", "--bodies", "luna",
                            "2027-03-28 03:30", "2027-10-31 03:30"])
        self.assertEqual(code, 0)
        lines = out.splitlines()
        self.assertEqual(lines[0], f"ora locala: {ZONE} (tzdata {tzdata_version()})")
        self.assertTrue(lines[1].startswith("2027-03-28T04:30:00 EEST  UT 2027-03-28T01:30:00  JD "),
                        lines[1])
        blocks = [line for line in lines if line.startswith("2027-10-31")]
        self.assertTrue(blocks[0].startswith("2027-10-31T03:30:00 EEST  UT 2027-10-31T00:30:00  JD "),
                        blocks[0])

    def test_a_range_runs_in_ut_across_a_change(self):
        # Every hour of the night of the change, none skipped and none twice.
        code, out, err = run(["--time-zone", ZONE, "--bodies", "luna", "--from", "2027-10-31 02:00",
                              "--to", "2027-10-31 05:00", "--step", "1h"])
        self.assertEqual((code, err), (0, ""))
        shown = [(r["instant"], r["ut"]) for r in rows_of(out)]
        self.assertEqual(shown, [("2027-10-31T02:00:00+03:00", "2027-10-30T23:00:00"),
                                 ("2027-10-31T03:00:00+03:00", "2027-10-31T00:00:00"),
                                 ("2027-10-31T03:00:00+02:00", "2027-10-31T01:00:00"),
                                 ("2027-10-31T04:00:00+02:00", "2027-10-31T02:00:00"),
                                 ("2027-10-31T05:00:00+02:00", "2027-10-31T03:00:00")])

    def test_an_offset_shows_the_local_time_of_an_instant_given_in_ut(self):
        code, out, err = run(["--utc-offset", "+02:00", "--format", "text", "--bodies", "luna",
                              "2026-12-26T02:29:29.961329Z", "now"])
        self.assertEqual((code, err), (0, ""))
        heads = [line for line in out.splitlines() if "  UT " in line]
        # Microseconds where they were typed; the clock's reading to the second.
        self.assertTrue(heads[0].startswith(
            "2026-12-26T04:29:29.961329  UT 2026-12-26T02:29:29.961329  JD "), heads[0])
        match = re.match(r"(\S+)  UT (\S+)  JD ", heads[1])
        self.assertIsNotNone(match, heads[1])
        local, ut = (datetime.datetime.fromisoformat(t) for t in match.groups())
        self.assertEqual(local - ut, datetime.timedelta(hours=2))
        self.assertEqual((local.microsecond, ut.microsecond), (0, 0))
        # CSV keeps the clock's microseconds.
        _, out, _ = run(["--bodies", "luna", "now"])
        self.assertRegex(out.splitlines()[1], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?,")


class AgainstZoneinfo(unittest.TestCase):
    # North and south, a summer time that is the winter's (Dublin), changes
    # at midnight (Santiago), offsets of 45 minutes (Chatham), a zone without
    # summer time now (Tehran).
    ZONES = ["Europe/Bucharest", "America/New_York", "Australia/Sydney", "Europe/Dublin",
             "America/Santiago", "Pacific/Chatham", "Asia/Tehran"]

    def test_the_offsets_of_two_centuries_and_the_years_after_the_files_changes(self):
        # UT instants every 5 days 7 hours; the files list changes to 2037,
        # the zones' TZ strings give the years after.
        for name in self.ZONES:
            zone = ZoneInfo(name)
            with self.subTest(zone=name):
                code, out, err = run(["--time-zone", name, "--bodies", "luna", "--from",
                                      "1900-01-01T00:00Z", "--to", "2100-01-01T00:00Z", "--step",
                                      "127h"])
                self.assertEqual((code, err), (0, ""))
                rows = rows_of(out)
                self.assertGreater(len(rows), 13000)
                # As text: aware datetimes of a repeated hour never compare equal.
                wrong = [r for r in rows if r["instant"] != ut_of(r["ut"]).astimezone(zone).isoformat()]
                self.assertEqual(wrong[:3], [])

    def test_local_times_of_a_year_after_2037_read_as_fold_0(self):
        for name in self.ZONES:
            zone = ZoneInfo(name)
            with self.subTest(zone=name):
                start = datetime.datetime(2045, 1, 1)
                local = [start + datetime.timedelta(minutes=37 * k) for k in range(0, 365 * 24 * 60 // 37)]
                lines = "".join(t.strftime("%Y-%m-%d %H:%M\n") for t in local).encode()
                code, out, err = run(["--time-zone", name, "--bodies", "luna"], stdin=lines)
                self.assertEqual((code, err), (0, ""))
                uts = [ut_of(r["ut"]) for r in rows_of(out)]
                self.assertEqual(len(uts), len(local))
                wrong = [(t, u) for t, u in zip(local, uts)
                         if t.replace(tzinfo=zone, fold=0).astimezone(UTC) != u]
                self.assertEqual(wrong[:3], [])


class Today(unittest.TestCase):
    def test_today_is_the_local_day_in_every_mode(self):
        for clock in (["--time-zone", ZONE], ["--utc-offset", "-10:00"], []):
            zone = BUCHAREST if clock[:1] == ["--time-zone"] else datetime.timezone(
                datetime.timedelta(hours=-10 if clock else 0))
            with self.subTest(clock=clock):
                before = datetime.datetime.now(zone).date().isoformat()
                table = run([*clock, "--bodies", "luna", "today", "azi"])
                events = run(["--events", "--location", CLUJ, *clock, "--bodies", "soare",
                              "--from", "today", "--to", "azi"])
                almanac = run(["--almanac", *clock, "--from", "azi", "--to", "today"])
                after = datetime.datetime.now(zone).date().isoformat()
                for code, _, err in (table, events, almanac):
                    self.assertEqual((code, err), (0, ""))
                days = {r["instant"][:10] for r in rows_of(table[1])}
                days |= {r["data"] for r in rows_of(events[1])}
                days |= {r["data"] for r in rows_of(almanac[1])}
                self.assertLessEqual(days, {before, after})
                self.assertTrue(all(r["instant"][10:19] == "T00:00:00" for r in rows_of(table[1])))
                self.assertGreaterEqual(len(rows_of(events[1])), 3)


class ZoneDays(unittest.TestCase):
    def event_days(self, first, last, *more):
        code, out, err = run(["--events", "--location", CLUJ, "--time-zone", ZONE, "--from", first,
                              "--to", last, *more])
        self.assertEqual((code, err), (0, ""))
        return rows_of(out)

    def check_local_times(self, rows, time_column):
        for row in rows:
            if not row["ut"]:
                continue
            local = ut_of(row["ut"]).astimezone(BUCHAREST)
            self.assertEqual((row["data"], row[time_column], row["fus"]),
                             (local.date().isoformat(), local.strftime("%H:%M:%S"),
                              local.tzname()), row)

    def test_events_of_the_days_of_23_and_25_hours_are_those_of_the_whole_span(self):
        for first, last in (("2027-03-27", "2027-03-29"), ("2027-10-30", "2027-11-01")):
            with self.subTest(days=(first, last)):
                rows = self.event_days(first, last)
                self.assertEqual(list(rows[0]), ["data", "corp", "eveniment", "ut", "ora_locala",
                                                 "fus", "azimut_grd", "alt_grd"])
                self.check_local_times(rows, "ora_locala")
                # Against the same span searched in UT: the same events (body
                # and kind), each within two seconds (other sampling grids).
                start = datetime.datetime.fromisoformat(first).replace(tzinfo=BUCHAREST)
                end = (datetime.datetime.fromisoformat(last) + datetime.timedelta(days=1)).replace(
                    tzinfo=BUCHAREST)
                day_before = (start - datetime.timedelta(days=1)).date().isoformat()
                code, out, _ = run(["--events", "--location", CLUJ, "--from", day_before,
                                    "--to", last])
                self.assertEqual(code, 0)
                reference = [r for r in rows_of(out) if r["ut"] and
                             start <= ut_of(r["ut"]) < end]
                events = [r for r in rows if r["ut"]]
                self.assertEqual([(r["corp"], r["eveniment"]) for r in events],
                                 [(r["corp"], r["eveniment"]) for r in reference])
                worst = max(abs((ut_of(a["ut"]) - ut_of(b["ut"])).total_seconds())
                            for a, b in zip(events, reference))
                print(f"{first}..{last}: {len(events)} events, largest difference {worst:.0f} s")
                self.assertLessEqual(worst, 2)

    def test_altitude_levels_of_the_days_of_23_and_25_hours_are_those_of_the_whole_span(self):
        # --altitude on the days of a change: each level's crossings from
        # local midnight to local midnight (23 or 25 hours), against the
        # same span searched in UT, each crossing within two seconds.
        levels = ["--altitude", "-8,20", "--bodies", "soare,luna"]
        for first, last in (("2027-03-27", "2027-03-29"), ("2027-10-30", "2027-11-01")):
            with self.subTest(days=(first, last)):
                code, out, err = run(["--events", "--location", CLUJ, "--time-zone", ZONE,
                                      "--from", first, "--to", last, *levels])
                self.assertEqual((code, err), (0, ""))
                rows = [r for r in rows_of(out) if r["eveniment"].startswith(("urcare", "coborare"))]
                start = datetime.datetime.fromisoformat(first).replace(tzinfo=BUCHAREST)
                end = (datetime.datetime.fromisoformat(last) + datetime.timedelta(days=1)).replace(
                    tzinfo=BUCHAREST)
                day_before = (start - datetime.timedelta(days=1)).date().isoformat()
                code, out, _ = run(["--events", "--location", CLUJ, "--from", day_before,
                                    "--to", last, *levels])
                self.assertEqual(code, 0)
                reference = [r for r in rows_of(out) if r["eveniment"].startswith(("urcare", "coborare"))
                             and start <= ut_of(r["ut"]) < end]
                self.assertGreater(len(rows), 12)
                self.assertEqual([(r["corp"], r["eveniment"]) for r in rows],
                                 [(r["corp"], r["eveniment"]) for r in reference])
                worst = max(abs((ut_of(a["ut"]) - ut_of(b["ut"])).total_seconds())
                            for a, b in zip(rows, reference))
                self.assertLessEqual(worst, 2)

    def test_the_texts_local_times_carry_the_abbreviation(self):
        code, out, err = run(["--events", "--location", CLUJ, "--time-zone", ZONE, "--from",
                              "2027-03-28", "--to", "2027-03-28", "--bodies", "soare", "--format",
                              "text"])
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], f"ora locala: {ZONE} (tzdata {tzdata_version()})")
        rise = next(line for line in lines if "rasarit" in line)
        ut = ut_of(rise.split()[3])
        self.assertIn(ut.astimezone(BUCHAREST).strftime("%H:%M:%S EEST"), rise)

    def test_the_almanac_of_the_days_of_a_change(self):
        code, out, err = run(["--almanac", "--time-zone", ZONE, "--from", "2027-03-01",
                              "--to", "2027-11-30"])
        self.assertEqual((code, err), (0, ""))
        rows = rows_of(out)
        self.assertEqual(list(rows[0])[:4], ["data", "ut", "ora_locala", "fus"])
        self.check_local_times(rows, "ora_locala")
        self.assertEqual({r["fus"] for r in rows}, {"EET", "EEST"})
        # The same events as the almanac in UT of the same span.
        code, out, _ = run(["--almanac", "--from", "2027-02-28", "--to", "2027-11-30"])
        start = datetime.datetime(2027, 3, 1, tzinfo=BUCHAREST)
        end = datetime.datetime(2027, 12, 1, tzinfo=BUCHAREST)
        reference = [r for r in rows_of(out) if start <= ut_of(r["ut"]) < end]
        self.assertEqual([(r["ut"], r["eveniment"], r["corp"]) for r in rows],
                         [(r["ut"], r["eveniment"], r["corp"]) for r in reference])
        # Text: the UT in full beside the local date, the zone's abbreviation.
        code, out, _ = run(["--almanac", "--time-zone", ZONE, "--from", "2027-01-14",
                            "--to", "2027-01-14", "--format", "text"])
        self.assertEqual(code, 0)
        self.assertIn("2027-01-14 2027-01-13T23:44:18 01:44:18 EET   LUNA-NEPTUN", out)


class NextInAZone(unittest.TestCase):
    def test_the_next_events_read_and_write_the_zones_clock(self):
        # A local time read with the zone's offset there (05:00 EEST is
        # before that day's sunrise at Cluj), the same as its UT with Z; each
        # row under its local date at its own instant, as --events writes
        # the day (Tokyo's sunrise falls on the UT date before its own).
        for zone, place, local, day in ((ZONE, CLUJ, "2027-06-01T05:00", "2027-06-01"),
                                        ("Asia/Tokyo", "35.7,139.7", "2027-06-02T09:00",
                                         "2027-06-03")):
            with self.subTest(zone=zone):
                tz = ZoneInfo(zone)
                after = datetime.datetime.fromisoformat(local).replace(tzinfo=tz).astimezone(UTC)
                z_form = after.strftime("%Y-%m-%dT%H:%MZ")
                code, out, err = run(["--next", local, "--location", place, "--time-zone", zone,
                                      "--bodies", "soare"])
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(run(["--next", z_form, "--location", place, "--time-zone", zone,
                                      "--bodies", "soare"]), (0, out, ""))
                rows = rows_of(out)
                self.assertEqual(len(rows), 3)
                for row in rows:
                    wall = ut_of(row["ut"]).astimezone(tz)
                    self.assertGreater(ut_of(row["ut"]), after)
                    self.assertEqual((row["data"], row["ora_locala"], row["fus"]),
                                     (wall.date().isoformat(), wall.strftime("%H:%M:%S"),
                                      wall.tzname()), row)
                code, out, _ = run(["--events", "--location", place, "--time-zone", zone,
                                    "--bodies", "soare", "--from", day, "--to", day])
                self.assertEqual(code, 0)
                rise = next(r for r in rows_of(out) if r["eveniment"] == "rasarit")
                self.assertIn(rise, rows)

    def test_next_today_is_the_local_day_at_0h(self):
        for clock in (["--time-zone", ZONE], ["--utc-offset", "+14:00"], []):
            zone = BUCHAREST if clock[:1] == ["--time-zone"] else datetime.timezone(
                datetime.timedelta(hours=14 if clock else 0))
            with self.subTest(clock=clock):
                for _ in range(3):
                    before = datetime.datetime.now(zone).date().isoformat()
                    today = run(["--next", "today", "--location", CLUJ, *clock])
                    azi = run(["--next", "azi", "--location", CLUJ, *clock])
                    dated = run(["--next", before, "--location", CLUJ, *clock])
                    if datetime.datetime.now(zone).date().isoformat() == before:
                        break
                self.assertEqual(today[0], 0)
                self.assertEqual(today, dated)
                self.assertEqual(azi, dated)
                self.assertTrue(all(r["data"] >= before for r in rows_of(today[1])))

class Refusals(unittest.TestCase):
    def test_zones_refused_with_their_reason(self):
        cases = [
            (["--time-zone", ZONE, "--utc-offset", "+02:00", "JD1"],
             "planete-tabel: --time-zone: nu merge cu --utc-offset: zona are fusul ei la fiecare "
             "moment\n"),
            (["--fus", "+02:00", "--time-zone", ZONE, "JD1"],
             "planete-tabel: --time-zone: nu merge cu --fus: zona are fusul ei la fiecare moment\n"),
            (["--time-zone", "Europe/Nowhere", "JD1"],
             "planete-tabel: Europe/Nowhere: zona orara nu exista in baza de date a sistemului "
             "(/usr/share/zoneinfo); numele sunt ca Europe/Bucharest sau UTC\n"),
            (["--time-zone", ZONE, "--time-zone", ZONE, "JD1"],
             "planete-tabel: --time-zone: optiunea apare de doua ori\n"),
            # The local mean time of 1:44:24 ahead moves it out of the calendar.
            (["--time-zone", ZONE, "-32768-01-01T01:00"],
             "planete-tabel: -32768-01-01T01:00: in ora locala a zonei, momentul iese din anii "
             "-32768 la 32767\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err.splitlines(keepends=True)[0], message)


if __name__ == "__main__":
    take_program(0)
    unittest.main(verbosity=2)
