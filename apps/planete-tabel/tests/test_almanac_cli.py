"""planete-tabel's almanac as the user runs it: the rows in CSV and in text,
the local days of the offset, the same bytes for any number of jobs and any
cut of the days, an event on a border between two parts listed once, the
refusals, and known events against independent figures.

Reference figures: python3-ephem 4.1 (Debian's package, run by
/usr/bin/python3), written down here with the call that gave them; the
eclipse of 2022-11-08 from F. Espenak's catalogue (NASA's Five Millennium
Canon of Lunar Eclipses), in dynamical time.

Usage: /usr/bin/python3 test_almanac_cli.py PATH_TO_PLANETE_TABEL
"""

import csv
import datetime
import errno
import io
import json
import math
import re
import unittest

from tabel_support import REFUSAL_HINT, run, run_bytes, take_program, write_error

HEADER = [
    "data", "ut", "ora_locala", "corp", "corp2", "eveniment", "valoare", "unitate",
    "magnitudine_umbrala", "magnitudine_penumbrala",
    "p1_ut", "u1_ut", "u2_ut", "u3_ut", "u4_ut", "p4_ut",
]
CONTACTS = HEADER[10:]
# The columns a place adds: its view of an eclipse of the Sun.
LOCAL_COLUMNS = ["loc_eclipsa", "loc_vazuta", "loc_magnitudine", "loc_acoperire", "c1_ut", "c2_ut",
                 "maxim_ut", "c3_ut", "c4_ut", "soare_alt_c1_grd", "soare_alt_maxim_grd",
                 "soare_alt_c4_grd", "rasarit_ut", "apus_ut"]
BODIES = {"mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"}
ECLIPSES = {"eclipsa_penumbrala_luna", "eclipsa_partiala_luna", "eclipsa_totala_luna"}
# Every kind and the unit of its value.
UNITS = {
    "luna_noua": "grd", "primul_patrar": "grd", "luna_plina": "grd", "ultimul_patrar": "grd",
    "echinoctiu_primavara": "grd", "solstitiu_vara": "grd", "echinoctiu_toamna": "grd",
    "solstitiu_iarna": "grd", "conjunctie": "grd", "conjunctie_inferioara": "grd",
    "conjunctie_superioara": "grd", "opozitie": "ua", "elongatie_maxima_est": "grd",
    "elongatie_maxima_vest": "grd", "statie_retrograda": "grd", "statie_directa": "grd",
    "periheliu_mediu": "ua", "afeliu_mediu": "ua", "perigeu": "km", "apogeu": "km",
    "nod_ascendent": "grd", "nod_descendent": "grd", "conjunctie_luna": "grd",
    "conjunctie_planete": "grd", "eclipsa_penumbrala_luna": "mag",
    "eclipsa_partiala_luna": "mag", "eclipsa_totala_luna": "mag",
    "tranzit": "arcsec", "tranzit_local": "arcsec", "ocultatie": "arcsec",
    "eclipsa_partiala_soare": "mag", "eclipsa_inelara_soare": "mag",
    "eclipsa_totala_soare": "mag", "eclipsa_hibrida_soare": "mag",
}
YEAR_2027 = ["--almanac", "--from", "2027-01-01", "--to", "2027-12-31"]


def almanac(args):
    """The rows of a run that must succeed, as dicts, and its output."""
    code, out, err = run(args)
    if code != 0 or err:
        raise AssertionError(f"{args}: exit {code}, {err}")
    rows = list(csv.reader(io.StringIO(out)))
    # A place adds the columns of its view of the eclipses of the Sun.
    header = HEADER + LOCAL_COLUMNS if "--location" in args or "--loc" in args else HEADER
    if rows[0] != header:
        raise AssertionError(f"{args}: header {rows[0]}")
    for row in rows[1:]:
        if len(row) != len(header):
            raise AssertionError(f"{args}: {len(row)} fields in {row}")
    return [dict(zip(header, row)) for row in rows[1:]], out


def seconds_of(clock):
    hh, mm, ss = (int(x) for x in clock.split(":"))
    return hh * 3600 + mm * 60 + ss


def ut_seconds(ut):
    """Seconds of a UT date-time YYYY-MM-DDTHH:MM:SS since 2000-01-01 0h
    (Gregorian, years 1900-2100 here)."""
    date, clock = ut.split("T")
    y, m, d = (int(x) for x in date.split("-"))
    if m <= 2:
        y, m = y - 1, m + 12
    days = 365 * y + y // 4 - y // 100 + y // 400 + (153 * (m - 3) + 2) // 5 + d
    return (days - 730426) * 86400 + seconds_of(clock)


def find(rows, kind, body="luna", other=""):
    found = [r for r in rows if r["eveniment"] == kind and r["corp"] == body and r["corp2"] == other]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} rows of {kind} {body} {other}")
    return found[0]


class LocalEclipses(unittest.TestCase):
    def test_the_place_adds_what_it_sees_of_the_eclipses_of_the_sun(self):
        # Dallas, 2024-04-08: the Swiss Ephemeris's contacts C1, C2, maximum,
        # C3, C4 (tools/accuracy/solar_eclipse_reference_probe local
        # 2460400 2460420 32.78 -96.80 0), with its Delta T 69.07 s; the
        # library's own differs by about a second.
        reference = ["2024-04-08T17:23:18", "2024-04-08T18:40:44", "2024-04-08T18:42:39",
                     "2024-04-08T18:44:34", "2024-04-08T20:02:42"]
        args = ["--almanac", "--from", "2024-04-07", "--to", "2024-04-09",
                "--location", "32.78,-96.80"]
        code, out, err = run(args)
        self.assertEqual((code, err), (0, ""))
        rows = list(csv.DictReader(io.StringIO(out)))
        self.assertEqual(list(rows[0])[:len(HEADER)], HEADER)
        self.assertEqual(list(rows[0])[len(HEADER):], LOCAL_COLUMNS)
        solar = [r for r in rows if r["eveniment"] == "eclipsa_totala_soare"]
        self.assertEqual(len(solar), 1)
        r = solar[0]
        self.assertEqual((r["loc_eclipsa"], r["loc_vazuta"]), ("totala", "da"))
        self.assertEqual(float(r["loc_acoperire"]), 1.0)
        self.assertLess(abs(float(r["loc_magnitudine"]) - 1.015193), 0.002)
        for field, want in zip(("c1_ut", "c2_ut", "maxim_ut", "c3_ut", "c4_ut"), reference):
            self.assertLessEqual(abs(ut_seconds(r[field]) - ut_seconds(want)), 10, field)
        self.assertGreater(float(r["soare_alt_maxim_grd"]), 60)
        self.assertEqual((r["rasarit_ut"], r["apus_ut"]), ("", ""))
        for other in rows:
            if other is not r:
                self.assertEqual([other[c] for c in list(other)[len(HEADER):]], [""] * 14)
        # The text: the place's lines under the eclipse, in local time.
        code, text, err = run([*args, "--format", "text", "--fus", "-05:00"])
        self.assertEqual((code, err), (0, ""))
        self.assertIn("  din loc: totala, vazuta; magnitudine", text)
        self.assertIn("    C2    13:40:4", text)
        # The place's lines within 80 columns (the event's own line is wider
        # beside an offset: its UT in full).
        self.assertTrue(all(len(line) <= 80 for line in text.splitlines() if line.startswith("  ")))
        # A Coruna sees it set: in progress at sunset (the reference: C1
        # visible, C4 not).
        code, out, _ = run(["--almanac", "--from", "2024-04-08", "--to", "2024-04-08",
                            "--location", "43.36,-8.41"])
        r = [r for r in csv.DictReader(io.StringIO(out)) if r["eveniment"].endswith("_soare")][0]
        self.assertEqual((r["loc_eclipsa"], r["loc_vazuta"], r["rasarit_ut"]), ("partiala", "da", ""))
        self.assertTrue(r["c1_ut"] < r["apus_ut"] < r["c4_ut"])


class EclipsePath(unittest.TestCase):
    def test_the_paths_as_geojson_cut_at_the_antimeridian(self):
        # March 2016: the total eclipse of 2016-03-09, whose central line
        # crosses the antimeridian (the Swiss Ephemeris's central line,
        # solar_eclipse_reference_probe line 2457456.5814699074 20, passes
        # 170.100318 E 21.905987 N and 177.757269 W 26.522421 N).
        code, out, err = run(["--almanac", "--eclipse-path", "--from", "2016-03-01",
                              "--to", "2016-03-31"])
        self.assertEqual((code, err), (0, ""))
        collection = json.loads(out)
        self.assertEqual(collection["type"], "FeatureCollection")
        features = collection["features"]
        self.assertEqual([f["properties"]["feature"] for f in features],
                         ["central_line", "umbra_path", "penumbra_north_limit",
                          "penumbra_south_limit", "rising_setting_curves"])
        for f in features:
            self.assertEqual(f["type"], "Feature")
            self.assertEqual(f["properties"]["kind"], "total")
            self.assertEqual(f["properties"]["greatest_ut"][:10], "2016-03-09")
        line, path = (f["geometry"] for f in features[:2])
        # The penumbra's limits lie beyond the umbra's path, north and south.
        north, south = (f["geometry"]["coordinates"] for f in features[2:4])
        self.assertGreater(min(lat for part in north for _, lat in part), -15.0)
        self.assertLess(max(lat for part in south for _, lat in part), 40.0)
        for part in north + south + features[4]["geometry"]["coordinates"]:
            self.assertTrue(all(-180.0 <= lon <= 180.0 for lon, _ in part))
        self.assertEqual(line["type"], "MultiLineString")
        self.assertEqual(len(line["coordinates"]), 2)
        west, east = line["coordinates"]
        self.assertEqual(west[-1][0], 180.0)
        self.assertEqual(east[0][0], -180.0)
        self.assertEqual(west[-1][1], east[0][1])
        points = west + east
        for lon, lat in points:
            self.assertTrue(-180.0 <= lon <= 180.0 and -90.0 <= lat <= 90.0)
        for lon, lat in [(170.100318, 21.905987), (-177.757269, 26.522421)]:
            nearest = min(math.hypot((p[0] - lon) * math.cos(math.radians(lat)), p[1] - lat)
                          for p in points)
            self.assertLess(nearest, 0.3)
        self.assertEqual(path["type"], "MultiPolygon")
        for polygon in path["coordinates"]:
            ring = polygon[0]
            self.assertEqual(ring[0], ring[-1])
            self.assertGreaterEqual(len(ring), 4)
            # Counterclockwise (RFC 7946, an exterior ring), within one turn.
            area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:]))
            self.assertGreater(area, 0.0)
            self.assertTrue(all(-180.0 <= lon <= 180.0 for lon, _ in ring))
        # A month without an eclipse of the Sun: an empty collection; one of
        # a partial eclipse (2025-03-29): the penumbra's features alone.
        code, out, _ = run(["--almanac", "--eclipse-path", "--from", "2016-04-01",
                            "--to", "2016-04-28"])
        self.assertEqual((code, json.loads(out)), (0, {"type": "FeatureCollection", "features": []}))
        code, out, _ = run(["--almanac", "--eclipse-path", "--from", "2025-03-01",
                            "--to", "2025-03-31"])
        features = json.loads(out)["features"]
        self.assertEqual(code, 0)
        self.assertEqual({f["properties"]["kind"] for f in features}, {"partial"})
        self.assertLessEqual({f["properties"]["feature"] for f in features},
                             {"penumbra_north_limit", "penumbra_south_limit", "rising_setting_curves"})
        self.assertIn("rising_setting_curves", {f["properties"]["feature"] for f in features})
        # Refused: without --almanac, with --format, beyond the precise years.
        for args, named in ((["--eclipse-path", "JD1"], "--eclipse-path"),
                            (["--almanac", *DAYS, "--eclipse-path", "--format", "csv"], "--format")):
            code, out, err = run(args)
            self.assertEqual((code, out), (2, ""))
            self.assertTrue(err.startswith(f"planete-tabel: {named}: "), err)
        code, out, err = run(["--almanac", "--eclipse-path", "--from", "0900-01-01",
                              "--to", "0900-12-31"])
        self.assertEqual((code, out), (1, ""))
        self.assertIn("201", err)


class Rows(unittest.TestCase):
    def test_a_year_in_time_order_with_known_kinds_and_units(self):
        rows, _ = almanac(YEAR_2027)
        self.assertGreater(len(rows), 200)
        instants = [ut_seconds(r["ut"]) for r in rows]
        self.assertEqual(instants, sorted(instants))
        kinds = set()
        for r in rows:
            with self.subTest(row=r):
                kinds.add(r["eveniment"])
                self.assertIn(r["eveniment"], UNITS)
                self.assertEqual(r["unitate"], UNITS[r["eveniment"]])
                self.assertIn(r["corp"], BODIES)
                float(r["valoare"])
                two = r["eveniment"] in ("conjunctie_luna", "conjunctie_planete")
                solar = r["eveniment"].endswith("_soare")
                self.assertEqual(r["corp2"] != "", two or solar)
                if two:
                    self.assertIn(r["corp2"], BODIES - {"soare", "luna"})
                if solar:
                    self.assertEqual((r["corp"], r["corp2"]), ("soare", "luna"))
                eclipse = r["eveniment"] in ECLIPSES
                for field in HEADER[8:]:
                    if not eclipse:
                        self.assertEqual(r[field], "", field)
                # No offset: the local date and time are the UT ones.
                self.assertEqual(r["data"] + "T" + r["ora_locala"], r["ut"])
        # The four phases, the four seasons, and the planets' kinds.
        self.assertEqual(len([r for r in rows if r["eveniment"] == "luna_plina"]), 12)
        for kind in ("echinoctiu_primavara", "solstitiu_vara", "echinoctiu_toamna",
                     "solstitiu_iarna"):
            self.assertEqual(len([r for r in rows if r["eveniment"] == kind]), 1, kind)
        for kind in ("primul_patrar", "ultimul_patrar", "luna_noua", "opozitie",
                     "elongatie_maxima_est", "statie_retrograda", "conjunctie_planete",
                     "eclipsa_penumbrala_luna", "perigeu", "nod_ascendent"):
            self.assertIn(kind, kinds)

    def test_the_offset_moves_the_local_day_and_time_not_the_instant(self):
        days = ["--from", "2022-11-01", "--to", "2022-11-10"]
        utc, _ = almanac(["--almanac", *days])
        east, _ = almanac(["--almanac", "--fus", "+05:30", *days])
        west, _ = almanac(["--almanah", "--fus", "-08:00", *days])
        for rows, minutes in ((east, 330), (west, -480)):
            for r in rows:
                with self.subTest(row=r):
                    local = ut_seconds(r["ut"]) + minutes * 60
                    self.assertEqual(ut_seconds(r["data"] + "T" + r["ora_locala"]), local)
        # The same events, those within the shifted days.
        ut_first, ut_last = ut_seconds("2022-11-01T00:00:00"), ut_seconds("2022-11-11T00:00:00")
        for rows, minutes in ((east, 330), (west, -480)):
            start, end = ut_first - minutes * 60, ut_last - minutes * 60
            inner = [r["ut"] for r in rows if ut_first <= ut_seconds(r["ut"]) < ut_last]
            self.assertEqual(inner, [r["ut"] for r in utc if start <= ut_seconds(r["ut"]) < end
                                     and ut_first <= ut_seconds(r["ut"]) < ut_last])
            self.assertTrue(all(start <= ut_seconds(r["ut"]) < end for r in rows))

    def test_the_text_has_the_rows_of_the_csv_within_80_columns(self):
        rows, _ = almanac(YEAR_2027)
        code, text, err = run([*YEAR_2027, "--format", "text"])
        self.assertEqual((code, err), (0, ""))
        lines = text.splitlines()
        self.assertEqual(lines[0].split(), ["data", "UT", "locala", "corp", "eveniment", "valoare"])
        self.assertTrue(all(len(line) <= 80 for line in lines), max(lines, key=len))
        events = [line for line in lines[1:] if not line.startswith("  ")]
        self.assertEqual(len(events), len(rows))
        for line, r in zip(events, rows):
            with self.subTest(line=line):
                words = line.split()
                self.assertEqual(words[0], r["data"])
                self.assertEqual(words[1], r["ut"].split("T")[1])
                self.assertEqual(words[2], r["ora_locala"])
                bodies = r["corp"] + ("-" + r["corp2"] if r["corp2"] else "")
                self.assertEqual(words[3], bodies.upper().replace("SOARE", "SOARELE"))
                self.assertEqual(words[-1], r["unitate"])
                shown = words[-2]
                decimals = len(shown.split(".")[1]) if "." in shown else 0
                self.assertLessEqual(abs(float(shown) - float(r["valoare"])),
                                     0.5 * 10**-decimals + 1e-9)
                # A value written as zero has no sign, whichever side of 0 it is.
                self.assertFalse(shown.startswith("-") and float(shown) == 0, shown)
        # The March equinox: the Sun's declination a hair below zero, 0.00 in text.
        equinox = [r for r in rows if r["eveniment"] == "echinoctiu_primavara"]
        self.assertTrue(float(equinox[0]["valoare"]) < 0, equinox)
        self.assertIn(" 0.00 grd", [line for line in events if "echinoctiu primavara" in line][0])
        # An eclipse's two lines: the magnitudes, then the contacts it has.
        eclipses = [r for r in rows if r["eveniment"] in ECLIPSES]
        self.assertEqual(len([line for line in lines if line.startswith("  magnitudine")]),
                         len(eclipses))
        # A contact on another date than the row's has its date before its time.
        contact_lines = [line for line in lines if line.startswith("  P1 ")]
        for line, r in zip(contact_lines, eclipses):
            shown = [r[c].split("T")[1] if r[c].startswith(r["data"]) else r[c].replace("T", " ")
                     for c in CONTACTS if r[c]]
            self.assertEqual(re.split(r"\s*[PU][1-4] ", line.strip())[1:], shown)

    def test_writing_to_a_full_disk_fails_with_its_message(self):
        with open("/dev/full", "wb") as full:
            done = run_bytes(YEAR_2027, stdout=full)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, write_error(errno.ENOSPC))


class Parts(unittest.TestCase):
    """--jobs and the cut of the days into tasks (--test-block=DAYS,BYTES)
    never change a byte."""

    def test_any_number_of_jobs_and_any_cut_give_the_same_bytes(self):
        span = ["--almanac", "--from", "2019-12-20", "--to", "2024-01-10", "--fus", "+03:00"]
        for form in ("csv", "text"):
            code, one, err = run([*span, "--format", form, "--jobs", "1"])
            self.assertEqual((code, err), (0, ""))
            # Tasks cut at the library's parts by default, at the days'
            # own borders with --test-block.
            for extra in (["--jobs", "2"], ["--jobs", "4"], ["--jobs", "15"], ["--jobs", "16"],
                          ["--jobs", "64"], ["--jobs", "3", "--test-block=1,1"],
                          ["--jobs", "8", "--test-block=7,500"], ["--test-block=365,100000"]):
                with self.subTest(form=form, extra=extra):
                    code, out, err = run([*span, "--format", form, *extra])
                    self.assertEqual((code, err), (0, ""))
                    self.assertEqual(out, one)

    def test_the_progress_line_counts_days_and_leaves_the_rows_alone(self):
        span = ["--almanac", "--from", "2020-01-01", "--to", "2039-12-31"]
        _, quiet = almanac([*span, "--jobs", "4"])
        done = run_bytes([*span, "--progress", "--jobs", "4", "--test-block=8,1"])
        self.assertEqual((done.returncode, done.stdout.decode("ascii")), (0, quiet))
        err = done.stderr.decode("ascii")
        lines = re.findall(r"\rplanete-tabel: (\d+) din (\d+) zile, \d+ zile/s, "
                           r"mai raman \d+:\d\d:\d\d", err)
        self.assertTrue(lines, err[:200])
        self.assertEqual({total for _, total in lines}, {"7305"})
        counts = [int(count) for count, _ in lines]
        self.assertEqual(counts, sorted(counts))
        self.assertLessEqual(counts[-1], 7305)
        self.assertRegex(err, r"\r +\r$")

    def test_an_event_on_a_border_is_listed_once_on_the_day_it_begins(self):
        rows, _ = almanac(["--almanac", "--from", "2026-01-01", "--to", "2029-12-31"])
        # Events on a whole minute: an offset puts a local midnight, the
        # border of a one-day task, on their second.
        events = [r for r in rows if r["ut"].endswith(":00")]
        self.assertGreater(len(events), 3)
        for event in events[:4]:
            with self.subTest(event=event):
                ut = datetime.datetime.fromisoformat(event["ut"])
                minute = ut.hour * 60 + ut.minute
                offset = -minute if minute <= 14 * 60 else 24 * 60 - minute
                sign = "-" if offset < 0 else "+"
                fus = f"{sign}{abs(offset) // 60:02d}:{abs(offset) % 60:02d}"
                midnight = ut + datetime.timedelta(minutes=offset)
                self.assertEqual(midnight.time(), datetime.time(0, 0, 0))
                day = midnight.date()
                first = (day - datetime.timedelta(days=20)).isoformat()
                last = (day + datetime.timedelta(days=20)).isoformat()
                before = (day - datetime.timedelta(days=1)).isoformat()
                days = ["--almanac", "--fus", fus, "--from", first, "--to", last]
                whole, whole_out = almanac([*days, "--test-block=100,65536"])
                daily, daily_out = almanac([*days, "--test-block=1,1", "--jobs", "5"])
                self.assertEqual(daily_out, whole_out)
                same = [r for r in daily if r["ut"] == event["ut"]
                        and (r["eveniment"], r["corp"], r["corp2"])
                        == (event["eveniment"], event["corp"], event["corp2"])]
                self.assertEqual(len(same), 1)
                self.assertEqual((same[0]["data"], same[0]["ora_locala"]),
                                 (day.isoformat(), "00:00:00"))
                # Two runs that meet at that midnight: the event is in the second.
                ahead, _ = almanac(["--almanac", "--fus", fus, "--from", first, "--to", before])
                behind, _ = almanac(["--almanac", "--fus", fus, "--from", day.isoformat(),
                                     "--to", last])
                self.assertEqual(ahead + behind, whole)
                self.assertIn(same[0], behind)


class KnownEvents(unittest.TestCase):
    def test_phases_and_seasons_agree_with_ephem(self):
        # ephem.next_full_moon('2027/1/1'), next_new_moon, next_first_quarter_moon,
        # next_vernal_equinox('2027/1/1'), next_summer_solstice: UT; the
        # library's instants run late by ΔT (about 70 s in 2027) on top of
        # its bounds, 4.3 min for the phases and 7.5 min for the seasons.
        cases = [
            ("luna_plina", "luna", "2027-01-22T12:17:18", 4.3),
            ("luna_noua", "luna", "2027-01-07T20:24:19", 4.3),
            ("primul_patrar", "luna", "2027-01-15T20:34:28", 4.3),
            ("echinoctiu_primavara", "soare", "2027-03-20T20:24:32", 7.5),
            ("solstitiu_vara", "soare", "2027-06-21T14:10:50", 7.5),
        ]
        rows, _ = almanac(["--almanac", "--from", "2027-01-01", "--to", "2027-06-30"])
        for kind, body, ephem_ut, minutes in cases:
            with self.subTest(kind=kind):
                first = next(r for r in rows if r["eveniment"] == kind and r["corp"] == body)
                off = (ut_seconds(first["ut"]) - ut_seconds(ephem_ut)) / 60.0
                print(f"{kind}: {first['ut']} against ephem {ephem_ut}: {off:+.2f} min")
                self.assertLessEqual(abs(off), minutes + 1.5)

    def test_the_total_eclipse_of_2022_11_08_against_the_catalogue(self):
        rows, _ = almanac(["--almanac", "--from", "2022-11-08", "--to", "2022-11-08"])
        eclipse = find(rows, "eclipsa_totala_luna")
        # Espenak: greatest eclipse 11:00:20 TD (10:59:11 UT1), umbral
        # magnitude 1.3607; the library's instant stands for dynamical time,
        # held within two minutes, the magnitude within 0.01.
        off = ut_seconds(eclipse["ut"]) - ut_seconds("2022-11-08T11:00:20")
        print(f"eclipse: {eclipse['ut']}, {off:+d} s from the catalogue's TD")
        self.assertLessEqual(abs(off), 120)
        self.assertAlmostEqual(float(eclipse["magnitudine_umbrala"]), 1.3607, delta=0.01)
        self.assertEqual(eclipse["valoare"], eclipse["magnitudine_umbrala"])
        contacts = [ut_seconds(eclipse[c]) for c in CONTACTS]
        self.assertEqual(contacts, sorted(contacts))
        # The totality (U2 to U3) about 85 minutes around the greatest.
        self.assertTrue(contacts[2] < ut_seconds(eclipse["ut"]) < contacts[3], contacts)
        self.assertAlmostEqual((contacts[3] - contacts[2]) / 60.0, 85, delta=3)

    def test_a_partial_and_a_penumbral_eclipse_have_only_their_contacts(self):
        rows, _ = almanac(["--almanac", "--from", "2023-10-28", "--to", "2023-10-28"])
        partial = find(rows, "eclipsa_partiala_luna")
        self.assertEqual([c for c in CONTACTS if partial[c]], ["p1_ut", "u1_ut", "u4_ut", "p4_ut"])
        rows, _ = almanac(["--almanac", "--from", "2024-03-25", "--to", "2024-03-25"])
        penumbral = find(rows, "eclipsa_penumbrala_luna")
        self.assertEqual([c for c in CONTACTS if penumbral[c]], ["p1_ut", "p4_ut"])
        self.assertLess(float(penumbral["magnitudine_umbrala"]), 0.0)
        self.assertEqual(penumbral["valoare"], penumbral["magnitudine_penumbrala"])

    def test_the_transit_of_mercury_of_2019_11_11_against_de431(self):
        # tools/accuracy/transit_reference, the line "1 2458799.14": the
        # contacts from DE431's places (ΔT 69.349910 s) with the same discs:
        # I 12:35:27.0, II 12:37:08.4, greatest 15:19:47.9, III 18:02:32.8,
        # IV 18:04:14.2 UT, least distance 75.94". Within 10 s, as the
        # program's theory and as the precise one with that ΔT: the
        # transits are the precise theory's either way.
        reference = {"p1_ut": "12:35:27.0", "u1_ut": "12:37:08.4", "u4_ut": "18:02:32.8",
                     "p4_ut": "18:04:14.2", "ut": "15:19:47.9"}
        day = ["--almanac", "--from", "2019-11-11", "--to", "2019-11-11"]
        for extra in ([], ["--precise", "--delta-t", "69.34991"]):
            with self.subTest(extra=extra):
                rows, _ = almanac(day + extra)
                transit = find(rows, "tranzit", "mercur")
                self.assertEqual((transit["corp"], transit["corp2"], transit["unitate"]),
                                 ("mercur", "", "arcsec"))
                self.assertAlmostEqual(float(transit["valoare"]), 75.94, delta=0.5)
                self.assertEqual(transit["u2_ut"] + transit["u3_ut"], "")
                for column, clock in reference.items():
                    h, m, s = (float(x) for x in clock.split(":"))
                    at = ut_seconds(transit[column]) - ut_seconds("2019-11-11T00:00:00")
                    self.assertLessEqual(abs(at - (h * 3600 + m * 60 + s)), 10.0, column)
        code, out, err = run(day + ["--format", "text"])
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        at = next(k for k, line in enumerate(lines) if " tranzit " in line)
        self.assertRegex(lines[at], r"^2019-11-11 15:19:4\d 15:19:4\d  MERCUR +tranzit +76 arcsec$")
        self.assertEqual(lines[at + 1], "  contacte (UT):")
        self.assertRegex(lines[at + 2], r"^  I 12:35:\d\d  II 12:37:\d\d  max 15:19:\d\d  "
                                        r"III 18:02:\d\d  IV 18:04:\d\d$")

    def test_a_span_without_an_event_has_only_the_header(self):
        # 2022-11-02 holds no event of the almanac in these figures (between
        # the Moon's conjunction with Saturn on the 1st and with Neptune on
        # the 4th).
        code, out, err = run(["--almanac", "--from", "2022-11-02", "--to", "2022-11-03"])
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, ",".join(HEADER) + "\n")


DAYS = ["--from", "2027-01-01", "--to", "2027-01-31"]
REFUSED = [
    (["--almanac", "--to", "2027-01-31"], "--from"),
    (["--almanac", "--from", "2027-01-01"], "--to"),
    (["--almanac", "--from", "2027-01-01T06:00", "--to", "2027-01-31"], "--from"),
    (["--almanac", "--from", "JD2461406.5", "--to", "JD2461436.5"], "--from"),
    (["--almanac", "--from", "2027-01-31", "--to", "2027-01-01"], "--to"),
    (["--almanac", "--from", "-32768-12-31", "--to", "-32767-01-31"], "--from"),
    (["--almanac", "--from", "32766-12-01", "--to", "32767-01-01"], "--to"),
    (["--almanac", *DAYS, "--step", "1d"], "--step"),
    (["--almanac", *DAYS, "2027-01-05"], "--almanac"),
    (["--almanac", *DAYS, "--loc", "46.77,23.59", "--pressure", "900"], "--pressure"),
    (["--almanac", *DAYS, "--loc", "46.77,23.59", "--above-horizon"], "--above-horizon"),
    (["--almanac", *DAYS, "--phases"], "--phases"),
    (["--almanac", *DAYS, "--temperature", "5"], "--temperature"),
    (["--almanac", *DAYS, "--faze"], "--faze"),
    (["--almanac", *DAYS, "--presiune", "1000"], "--presiune"),
    (["--almanac", *DAYS, "--evenimente", "--loc", "46.77,23.59"], "--evenimente"),
    (["--almanac", *DAYS, "--fus", "+15:00"], "+15:00"),
    (["--almanac", *DAYS, "--almanah"], "--almanah"),
    (["--almanac=1", *DAYS], "--almanac=1"),
]


def clock_seconds(ut, day):
    """Seconds of a UT date-time since 0h UT of the date `day`."""
    return ut_seconds(ut) - ut_seconds(day + "T00:00:00")


def reference_seconds(jd, day):
    """Seconds of a Julian date of UT since 0h UT of the date `day`."""
    y, m, d = (int(x) for x in day.split("-"))
    return (jd - 2451544.5) * 86400.0 - (ut_seconds(day + "T00:00:00") - ut_seconds("2000-01-01T00:00:00"))


BUCHAREST = "44.43,26.10,80"


class Place(unittest.TestCase):
    """With --location the almanac adds the place's transits and occultations
    (always on the precise theory) and leaves every other row as it was."""

    def test_the_place_adds_its_rows_and_keeps_the_others(self):
        days = ["--almanac", "--from", "2004-05-20", "--to", "2004-06-10"]
        geocentric, _ = almanac(days)
        local, _ = almanac(days + ["--location", BUCHAREST])
        added = [r for r in local if r["eveniment"] in ("tranzit_local", "ocultatie")]
        # The rows that were there, with the place's (empty) eclipse columns.
        kept = [r for r in local if r not in added]
        self.assertEqual([{c: r[c] for c in HEADER} for r in kept], geocentric)
        self.assertTrue(all(r[c] == "" for r in kept for c in LOCAL_COLUMNS))
        self.assertEqual([(r["eveniment"], r["corp"], r["corp2"]) for r in added],
                         [("ocultatie", "luna", "venus"), ("tranzit_local", "venus", "")])
        # tools/accuracy/occultation_reference 2451544.5 2462502.5 44.43 26.10 80
        # (swe_lun_occult_when_loc, DE431): Venus, greatest 2453147.01443904,
        # the disc's contacts 2453146.98390406, .98571079, 2453147.04309081,
        # .04488964 (JD UT); within 45 s with the library's own ΔT.
        occultation = added[0]
        for column, jd in (("p1_ut", 2453146.98390406), ("u2_ut", 2453146.98571079),
                           ("u3_ut", 2453147.04309081), ("p4_ut", 2453147.04488964),
                           ("ut", 2453147.01443904)):
            off = ut_seconds(occultation[column]) - ((jd - 2451544.5) * 86400.0)
            self.assertLessEqual(abs(off), 45.0, column)
        # The centre between the disc's contacts.
        times = [ut_seconds(occultation[c]) for c in CONTACTS]
        self.assertEqual(times, sorted(times))
        # tools/accuracy/transit_reference, the line "2 2453164.85 44.43 26.10 80":
        # I 2453164.72208098, II .73559347, III .96086953, IV .97418824.
        transit = added[1]
        for column, jd in (("p1_ut", 2453164.72208098), ("u1_ut", 2453164.73559347),
                           ("u4_ut", 2453164.96086953), ("p4_ut", 2453164.97418824)):
            off = ut_seconds(transit[column]) - ((jd - 2451544.5) * 86400.0)
            self.assertLessEqual(abs(off), 10.0, column)

    def test_text_says_the_limb_the_altitudes_and_the_phase(self):
        code, out, err = run(["--almanac", "--from", "2004-05-21", "--to", "2004-05-21",
                              "--location", BUCHAREST, "--format", "text"])
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        at = next(k for k, line in enumerate(lines) if " ocultatie " in line)
        self.assertRegex(lines[at], r"^2004-05-21 12:2\d:\d\d 12:2\d:\d\d  LUNA-VENUS +ocultatie")
        # A waxing crescent: the planet goes behind the dark limb and comes out
        # at the bright one, in daylight.
        self.assertRegex(lines[at + 1], r"^  disparitie 11:3\d:\d\d intunecata UP +\d+ planeta +\d+\.\d "
                                        r"Soare +\d+\.\d \(grd\)$")
        self.assertRegex(lines[at + 2], r"^  reaparitie 13:0\d:\d\d luminata   UP +\d+ planeta")
        self.assertRegex(lines[at + 3], r"^  discul \(UT\): I 11:3\d:\d\d  II 11:\d\d:\d\d  "
                                        r"III 13:0\d:\d\d  IV 13:0\d:\d\d$")
        self.assertEqual(lines[at + 4], "  Luna luminata 0.049, in crestere")
        self.assertTrue(all(len(line) <= 80 for line in lines), lines)

    def test_any_number_of_jobs_and_any_cut_give_the_same_bytes(self):
        span = ["--almanac", "--from", "2019-06-01", "--to", "2020-06-01", "--location", BUCHAREST,
                "--utc-offset", "+02:00", "--format", "text"]
        code, one, err = run([*span, "--jobs", "1"])
        self.assertEqual((code, err), (0, ""))
        self.assertIn(" tranzit local ", one)
        self.assertIn(" ocultatie ", one)
        for extra in (["--jobs", "4"], ["--jobs", "3", "--test-block=1,1"],
                      ["--jobs", "8", "--test-block=7,500"]):
            with self.subTest(extra=extra):
                code, out, err = run([*span, *extra])
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, one)

    def test_outside_the_precise_years_the_place_adds_nothing(self):
        days = ["--almanac", "--from", "0900-01-01", "--to", "0900-03-01"]
        geocentric, _ = almanac(days)
        local, _ = almanac(days + ["--location", BUCHAREST])
        self.assertEqual([{c: r[c] for c in HEADER} for r in local], geocentric)


class Refusals(unittest.TestCase):
    def test_each_names_the_argument_before_any_row_and_exits_2(self):
        for args, named in REFUSED:
            with self.subTest(args=args):
                code, out, err = run(args)
                self.assertEqual(code, 2)
                self.assertEqual(out, "")
                first, *rest = err.splitlines()
                self.assertTrue(first.startswith(f"planete-tabel: {named}: "), err)
                self.assertEqual(rest, [REFUSAL_HINT], err)

    def test_the_first_and_last_years_are_taken(self):
        for args in (["--from", "-32767-01-01", "--to", "-32767-01-31", "--fus", "-14:00"],
                     ["--from", "32766-12-01", "--to", "32766-12-31", "--fus", "+14:00"]):
            with self.subTest(args=args):
                rows, _ = almanac(["--almanac", *args])
                self.assertGreater(len(rows), 10)
                self.assertEqual(rows[0]["data"][:6], args[1][:6])
                self.assertEqual(rows[-1]["data"][:6], args[3][:6])

    def test_the_romanian_alias_is_the_same_mode(self):
        _, english = almanac(["--almanac", *DAYS])
        _, romanian = almanac(["--almanah", *DAYS])
        self.assertEqual(romanian, english)

    def test_help_says_the_columns_the_kinds_the_years_and_the_accuracy(self):
        code, out, err = run(["--help"])
        self.assertEqual((code, err), (0, ""))
        words = out.replace("\n", " ")
        # The accuracy is stated once, in ACCURACY.md; the help points there.
        for text in ("--almanac", "--almanah", "-32767 la 32766", "ACCURACY.md",
                     "share/doc/planete", *HEADER, *UNITS):
            self.assertIn(text, words)


if __name__ == "__main__":
    take_program()
    unittest.main(verbosity=2)
