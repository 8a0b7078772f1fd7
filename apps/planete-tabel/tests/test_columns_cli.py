"""planete-tabel's table as the user shapes it: the columns picked by
--columns in CSV and in text, with and without the observer's columns and
the precise theory; --sexagesimal's places, altitudes and azimuths read
back to the decimal figures; the place as it was read at the head of the
text; a culmination's altitude in its own field of the events' text.

Usage: /usr/bin/python3 test_columns_cli.py PATH_TO_PLANETE_TABEL
"""

import csv
import io
import re
import unittest

from tabel_support import run, take_program

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"]
LABELS = ["MERCUR", "VENUS", "MARTE", "JUPITER", "SATURN", "URANUS", "NEPTUN", "SOARELE", "LUNA"]
CLUJ = "46.77,23.59,360"
INSTANTS = ["2026-12-22T18:30", "2024-03-15T00:00", "JD2451545.25"]
# The columns that name a row: never picked, always there.
ROW_NAMES = {"instant", "ut", "jd", "delta_t_s"}
# The observer's columns that the record has not.
OBSERVER_ONLY = {"alt_grd", "az_grd", "elong_grd", "iluminat", "diam_sec"}

# A text heading's column (its words, the decimal and the sexagesimal form)
# and the CSV name after the body's that holds its value, with its decimals.
HEADINGS = {
    "alfa (h)": ("alfa_h", 6), "alfa (hms)": ("alfa_h", None),
    "delta (grd)": ("delta_grd", 6), "delta (gms)": ("delta_grd", None),
    "magn": ("magn", 3), "r (UA)": ("r_ua", 6), "d (UA)": ("d_ua", 6),
    "faza (grd)": ("faza_grd", 6),
    "alt (grd)": ("alt_grd", 6), "alt (gms)": ("alt_grd", None),
    "az (grd)": ("az_grd", 6), "az (gms)": ("az_grd", None),
    "elong (grd)": ("elong_grd", 6), "luminat": ("iluminat", 5), 'diam (")': ("diam_sec", 3),
}


def table(args):
    code, out, err = run(args)
    if code != 0 or err:
        raise AssertionError(f"{args}: exit {code}, {err}")
    rows = list(csv.reader(io.StringIO(out)))
    return rows[0], [dict(zip(rows[0], row)) for row in rows[1:]]


def text_tables(out):
    """The text's blocks, each a list of its tables: per table the heading's
    columns as (heading, start, end) and per body label its line."""
    blocks = []
    for block in out.strip("\n").split("\n\n"):
        lines = block.split("\n")
        if lines[0].startswith("Loc: "):
            continue
        tables = []
        for line in lines[1:]:
            if line.startswith("corp    "):
                columns, at = [], 8
                for m in re.finditer(r" *(\S+(?: \([^)]*\))?)", line[8:]):
                    end = 8 + m.end()
                    if m.group(1).startswith("elong"):
                        end += 2  # the side's field stands under the elongation's heading
                    columns.append((m.group(1), at, end))
                    at = end
                tables.append((columns, {}))
            elif not line.startswith("Teorie: "):
                tables[-1][1][line[:8].strip()] = line
        blocks.append(tables)
    return blocks


def sexagesimal(field, hours):
    """The decimal value of a sexagesimal field: HH MM SS.S, +DD MM SS or DDD MM SS."""
    whole, minutes, seconds = field.split()
    sign = -1.0 if whole.startswith("-") else 1.0
    value = abs(int(whole)) + int(minutes) / 60 + float(seconds) / 3600
    return sign * value


class Columns(unittest.TestCase):
    # (the options, --columns, the CSV names after the body's it keeps)
    CASES = [
        ([], "alfa,delta", ["alfa_h", "delta_grd"]),
        ([], "ra, dec", ["alfa_h", "delta_grd"]),
        ([], "magn", ["magn"]),
        ([], "phase,r,d", ["r_ua", "d_ua", "faza_grd"]),
        (["--location", CLUJ], "alt,az,magn", ["magn", "alt_grd", "az_grd"]),
        (["--location", CLUJ], "az", ["az_grd"]),
        (["--location", CLUJ, "--phases"], "faza,diam,elong",
         ["faza_grd", "elong_grd", "elong_dir", "diam_sec"]),
        (["--phases"], "illuminated,dec", ["delta_grd", "iluminat"]),
        (["--precise", "--location", CLUJ], "ra,dec,alt", ["alfa_h", "delta_grd", "alt_grd"]),
        (["--precise", "--utc-offset", "+02:00"], "mag", ["magn"]),
    ]

    def test_the_columns_picked_are_those_of_the_whole_table_in_csv_and_text(self):
        for options, picked, fields in self.CASES:
            with self.subTest(options=options, columns=picked):
                whole_header, whole = table([*options, *INSTANTS])
                header, rows = table([*options, "--columns", picked, *INSTANTS])
                kept = [name for name in whole_header
                        if name in ROW_NAMES or name.split("_", 1)[1] in fields]
                self.assertEqual(header, kept)
                self.assertEqual(rows, [{name: row[name] for name in kept} for row in whole])
                self.assertEqual({name.split("_", 1)[1] for name in kept if name not in ROW_NAMES},
                                 set(fields))
                # In text: the tables of the block hold the columns picked,
                # each body that has one of them, each value the CSV's.
                code, out, err = run([*options, "--format", "text", "--columns", picked, *INSTANTS])
                self.assertEqual((code, err), (0, ""))
                blocks = text_tables(out)
                self.assertEqual(len(blocks), len(INSTANTS))
                for tables, row in zip(blocks, rows):
                    shown = []
                    for index, (columns, lines) in enumerate(tables):
                        self.assertTrue(columns, "no table without a column")
                        names = [HEADINGS[heading][0] for heading, _, _ in columns]
                        shown += names
                        # The observer's table comes second; of the phase
                        # angles the record's are the planets', the
                        # observer's the Moon's.
                        observer = index == 1 or bool(OBSERVER_ONLY & set(names))

                        def value_of(body, name):
                            if name == "faza_grd" and (body == "luna") != observer:
                                return None
                            return row.get(f"{body}_{name}")
                        having = [LABELS[i] for i, body in enumerate(BODIES)
                                  if any(value_of(body, name) is not None for name in names)]
                        self.assertEqual(list(lines), having)
                        for label, line in lines.items():
                            body = BODIES[LABELS.index(label)]
                            for heading, start, end in columns:
                                name, decimals = HEADINGS[heading]
                                field = line[start:end].split()
                                value = value_of(body, name)
                                self.assertEqual(field[:1], [] if value is None else [f"{float(value):.{decimals}f}"],
                                                 (label, heading, line))
                                if name == "elong_grd":
                                    self.assertEqual(field[1:], [row[f"{body}_elong_dir"]] if value else [])
                    self.assertEqual(sorted(set(shown)), sorted(f for f in fields if f != "elong_dir"))

    def test_a_name_not_known_or_not_had_is_refused_with_what_there_is(self):
        words = ["alfa (ra)", "delta (dec)", "magn (mag)", "r", "d", "faza (phase)", "alt", "az",
                 "elong", "iluminat (illuminated)", "diam"]
        listed = "coloanele sunt " + ", ".join(words)
        for args, message in [
            (["--columns", "alt,bogus"], f"alt,bogus: coloana necunoscuta 'bogus'; {listed}"),
            (["--columns", "Alt"], f"Alt: coloana necunoscuta 'Alt'; {listed}"),
            (["--columns", "ra,"], f"ra,: lipseste numele unei coloane; {listed}"),
            (["--columns", "ra,alfa"], "ra,alfa: coloana 'alfa' apare de doua ori"),
            (["--columns", "magn,alt"], "--columns: coloana 'alt' cere --location"),
            (["--columns", "az", "--phases"], "--columns: coloana 'az' cere --location"),
            (["--location", CLUJ, "--columns", "diam"], "--columns: coloana 'diam' cere --phases"),
            (["--loc", CLUJ, "--columns", "elong"], "--columns: coloana 'elong' cere --phases"),
            (["--events", "--location", CLUJ, "--from", "2026-01-01", "--to", "2026-01-01",
              "--columns", "alt"], "--columns: alege coloanele tabelului, nu pe ale --events"),
            (["--almanac", "--from", "2026-01-01", "--to", "2026-01-01", "--columns", "ra"],
             "--columns: alege coloanele tabelului, nu pe ale --almanac"),
        ]:
            with self.subTest(args=args):
                code, out, err = run([*args, "JD2451545"] if "--from" not in args else args)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err.split("\n")[0], f"planete-tabel: {message}")
        # The words refused list every word that is taken, and --help's
        # entry names each.
        _, help_text, _ = run(["--help"])
        entry = " ".join(help_text.split("--columns COLOANA,...", 1)[1].split("\n  --", 1)[0].split())
        for word in re.findall(r"[a-z]+", " ".join(words)):
            with self.subTest(word=word):
                code, _, err = run(["--location", CLUJ, "--phases", "--columns", word, "JD2451545"])
                self.assertEqual((code, err), (0, ""))
                self.assertRegex(entry, rf"\b{word}\b")


class Sexagesimal(unittest.TestCase):
    def test_places_altitudes_and_azimuths_read_back_to_the_decimal_figures(self):
        args = ["--location", CLUJ, *INSTANTS]
        _, rows = table(args)
        code, out, err = run(["--format", "text", "--sexagesimal", *args])
        self.assertEqual((code, err), (0, ""))
        forms = {"alfa_h": r"\d\d \d\d \d\d\.\d", "delta_grd": r"[+-]\d\d \d\d \d\d",
                 "alt_grd": r"[+-]\d\d \d\d \d\d", "az_grd": r"[0-3]\d\d \d\d \d\d"}
        # Half the last figure: 0.05 s of time, 0.5" of arc.
        bounds = {"alfa_h": 0.05 / 3600, "delta_grd": 0.5 / 3600, "alt_grd": 0.5 / 3600, "az_grd": 0.5 / 3600}
        largest = dict.fromkeys(forms, 0.0)
        for tables, row in zip(text_tables(out), rows):
            headings = [heading for columns, _ in tables for heading, _, _ in columns]
            self.assertEqual(headings[:2] + headings[-2:], ["alfa (hms)", "delta (gms)", "alt (gms)", "az (gms)"])
            for columns, lines in tables:
                for label, line in lines.items():
                    body = BODIES[LABELS.index(label)]
                    for heading, start, end in columns:
                        name, decimals = HEADINGS[heading]
                        field = line[start:end].strip()
                        if f"{body}_{name}" not in row:
                            self.assertEqual(field, "", (label, heading))
                            continue
                        value = float(row[f"{body}_{name}"])
                        if decimals is not None:
                            self.assertEqual(field, f"{value:.{decimals}f}")
                            continue
                        self.assertRegex(field, f"^{forms[name]}$")
                        self.assertTrue(all(int(part) < 60 for part in re.findall(r"\d+", field)[1:]), field)
                        off = abs(sexagesimal(field, name == "alfa_h") - value)
                        if name == "az_grd":
                            off = min(off, 360.0 - off)
                        largest[name] = max(largest[name], off)
                        self.assertLessEqual(off, bounds[name] + 1e-9, (label, heading, field, value))
        print("largest differences from the decimal figures: "
              + ", ".join(f"{name} {off * 3600:.3f} s" for name, off in largest.items()))
        self.assertTrue(all(off > 0 for off in largest.values()), "every form met")


class PlaceHeading(unittest.TestCase):
    # (--location as typed, the place as the text heading gives it back)
    PLACES = [
        (CLUJ, "Loc: 46.77 grd N 23.59 grd E, 360 m"),
        ("46.77N, 23.59E", "Loc: 46.77 grd N 23.59 grd E, 0 m"),
        ("46,77", "Loc: 46 grd N 77 grd E, 0 m"),  # a decimal comma: latitude 46, longitude 77
        ("23.59,46.77", "Loc: 23.59 grd N 46.77 grd E, 0 m"),
        ("33.925S,18.42W,-5", "Loc: 33.925 grd S 18.42 grd V, -5 m"),
        ("-0.5,-179.25,10000", "Loc: 0.5 grd S 179.25 grd V, 10000 m"),
        ("90,180", "Loc: 90 grd N 180 grd E, 0 m"),
    ]

    def test_the_text_of_the_table_and_of_the_events_begins_with_the_place_as_read(self):
        _, plain, _ = run(["--format", "text", "JD2451545"])
        for place, heading in self.PLACES:
            with self.subTest(place=place):
                code, out, err = run(["--format", "text", "--location", place, "JD2451545"])
                self.assertEqual((code, err), (0, ""))
                first, rest = out.split("\n\n", 1)
                self.assertEqual(first, heading)
                self.assertTrue(rest.startswith(plain.rstrip("\n")), rest[:200])
                code, out, err = run(["--events", "--format", "text", "--location", place,
                                      "--from", "2026-06-21", "--to", "2026-06-21"])
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.split("\n")[:2][0], heading)
                self.assertTrue(out.split("\n")[1].startswith("data        corp"))
                # The CSV has no such line.
                code, out, _ = run(["--location", place, "JD2451545"])
                self.assertTrue(out.startswith("instant,jd,"))
        # Without a place, no heading.
        self.assertTrue(plain.startswith("JD2451545  JD "))


class EventsText(unittest.TestCase):
    def test_a_culmination_has_its_altitude_in_a_field_under_alt(self):
        args = ["--events", "--location", CLUJ, "--from", "2026-12-22", "--to", "2026-12-23"]
        _, rows = table(args)
        code, out, err = run([*args, "--format", "text"])
        self.assertEqual((code, err), (0, ""))
        lines = [line for line in out.split("\n")[1:] if line]
        heading, lines = lines[0], lines[1:]
        self.assertEqual(heading.split(), ["data", "corp", "eveniment", "UT", "locala", "azimut", "alt"])
        alt_end = len(heading)
        self.assertEqual(len(lines), len(rows))
        transits = 0
        for line, row in zip(lines, rows):
            kind = line[22:38].strip()
            self.assertEqual(kind, row["eveniment"].replace("_", " "), line)
            if row["alt_grd"]:
                transits += 1
                self.assertEqual(line[alt_end - 5:], f"{float(row['alt_grd']):5.1f}", line)
            else:
                self.assertLessEqual(len(line), alt_end - 7, line)
        self.assertEqual(transits, 18, "each body's culmination on both days")


if __name__ == "__main__":
    take_program()
    unittest.main(verbosity=2)
