"""planete-tabel --precise against the library's computation of the same
theory, as the Python package hands it over (planete.positions, observe,
phases and delta_t with theory="precise"): every figure of every row, bit
for bit, with the library's Delta T and with the user's, in both frames,
with the observer's columns and the phases.

Usage: /usr/bin/python3 test_theory_package.py PATH_TO_PLANETE_TABEL PATH_TO_THE_PACKAGES_FOLDER

The folder holds the built package (its planete/); without it, or without
numpy, the script exits 77 (skipped), 1 under CI=true.
"""

import csv
import io
import os
import sys
import unittest

from tabel_support import run, take_program

np = None
planete = None

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"]
PLANETS = BODIES[:7]
CLUJ = (46.77, 23.59, 360.0)
CLUJ_TEXT = "46.77,23.59,360"
# Instants across the theory's years: its first and last days, the observed
# Delta T's span, dense hours of today.
RANGES = [
    ["--from", "1000-01-02", "--to", "2999-12-01", "--step", "3653.3d"],
    ["--from", "1961-12-31T22:00", "--to", "1962-01-01T02:00", "--step", "1h"],
    ["--from", "2026-12-22", "--to", "2026-12-23", "--step", "97m"],
]


def table(args):
    """The rows of a CSV run that must succeed without a message, as dicts."""
    code, out, err = run(args)
    if (code, err) != (0, ""):
        raise AssertionError(f"{args}: exit {code}, {err!r}")
    return list(csv.DictReader(io.StringIO(out)))


def column(rows, name):
    """A CSV column as float64: each text is the shortest decimal of its double."""
    return np.array([float(row[name]) for row in rows], dtype=np.float64)


class Bitwise(unittest.TestCase):
    def assert_bitwise(self, got, wanted, what):
        got = np.ascontiguousarray(got, dtype=np.float64)
        wanted = np.ascontiguousarray(wanted, dtype=np.float64)
        self.assertEqual(got.shape, wanted.shape, what)
        differ = got.view(np.int64) != wanted.view(np.int64)
        if differ.any():
            i = int(np.flatnonzero(differ)[0])
            self.fail(f"{what}: {int(differ.sum())} of {differ.size} differ; first at {i}: "
                      f"got {got[i]!r}, wanted {wanted[i]!r}")


class Positions(Bitwise):
    def test_every_figure_is_the_librarys(self):
        # (planete-tabel's options, the package's keywords)
        choices = [
            ([], {}),
            (["--delta-t", "-3.25"], {"delta_t": -3.25}),
            (["--delta-t", "1200"], {"delta_t": 1200.0}),
            (["--frame", "icrs"], {"frame": "icrs"}),
            (["--frame", "icrs", "--delta-t", "0"], {"frame": "icrs", "delta_t": 0.0}),
        ]
        compared = 0
        for options, keywords in choices:
            for span in RANGES:
                with self.subTest(options=options, span=span):
                    rows = table(["--precise", *options, *span])
                    jd = column(rows, "jd")
                    self.assertGreater(len(jd), 3)
                    wanted = planete.positions(jd, theory="precise", **keywords)
                    np.testing.assert_array_equal(wanted["fault"], 0)
                    self.assert_bitwise(column(rows, "delta_t_s"),
                                        planete.delta_t(jd, theory="precise", delta_t=keywords.get("delta_t")),
                                        "delta_t_s")
                    for b, body in enumerate(BODIES):
                        self.assert_bitwise(column(rows, f"{body}_alfa_h"), wanted["ra_hours"][:, b],
                                            f"{body} right ascension")
                        self.assert_bitwise(column(rows, f"{body}_delta_grd"), wanted["dec_degrees"][:, b],
                                            f"{body} declination")
                    for p, body in enumerate(PLANETS):
                        for field, name in [("magn", "magnitude"), ("r_ua", "r_au"), ("d_ua", "delta_au"),
                                            ("faza_grd", "phase_angle_degrees")]:
                            self.assert_bitwise(column(rows, f"{body}_{field}"), wanted[name][:, p],
                                                f"{body} {field}")
                    compared += len(jd)
        print(f"{compared} precise rows equal to the library's, every figure")

    def test_the_precise_rows_are_not_the_programs(self):
        # Uranus, minutes of arc apart today; the program's rows stay the
        # package's default ones.
        rows = table(RANGES[2])
        precise = table(["--precise", *RANGES[2]])
        jd = column(rows, "jd")
        self.assert_bitwise(column(rows, "uranus_alfa_h"), planete.positions(jd)["ra_hours"][:, 5], "program")
        gap = np.abs(column(rows, "uranus_alfa_h") - column(precise, "uranus_alfa_h")) * 15 * 60
        self.assertTrue((gap > 1.0).all(), gap)


class Observer(Bitwise):
    def test_the_sky_and_the_phases_are_those_of_the_precise_places(self):
        # The observer's columns are those of the apparent places in either
        # frame.
        cases = [([], 1010.0, 10.0), (["--pressure", "0"], 0.0, 10.0),
                 (["--frame", "icrs", "--temperature", "-20"], 1010.0, -20.0)]
        for options, pressure, temperature in cases:
            for span in RANGES:
                with self.subTest(options=options, span=span):
                    rows = table(["--precise", "--delta-t", "70", "--location", CLUJ_TEXT, *options,
                                  "--phases", *span])
                    jd = column(rows, "jd")
                    sky = planete.observe(jd, *CLUJ, pressure, temperature, theory="precise", delta_t=70.0)
                    phase = planete.phases(jd, theory="precise", delta_t=70.0)
                    for b, body in enumerate(BODIES):
                        self.assert_bitwise(column(rows, f"{body}_alt_grd"), sky["altitude_degrees"][:, b],
                                            f"{body} altitude")
                        self.assert_bitwise(column(rows, f"{body}_az_grd"), sky["azimuth_degrees"][:, b],
                                            f"{body} azimuth")
                        self.assert_bitwise(column(rows, f"{body}_diam_sec"), phase["diameter_arcsec"][:, b],
                                            f"{body} diameter")
                        if body == "soare":
                            continue
                        self.assert_bitwise(column(rows, f"{body}_elong_grd"), phase["elongation_degrees"][:, b],
                                            f"{body} elongation")
                        self.assert_bitwise(column(rows, f"{body}_iluminat"),
                                            phase["illuminated_fraction"][:, b], f"{body} fraction")
                        sides = np.array([row[f"{body}_elong_dir"] for row in rows])
                        np.testing.assert_array_equal(phase["east"][:, b], sides == "E", err_msg=body)
                    self.assert_bitwise(column(rows, "luna_faza_grd"), phase["moon_phase_angle_degrees"],
                                        "the Moon's phase angle")


class Almanac(Bitwise):
    def test_the_events_are_the_librarys(self):
        # Two years in UT, with the library's Delta T and the user's: each
        # row's instant, bodies and figures those of planete.almanac, and
        # each kind of the program one kind of the package's.
        first, last = "2024-01-01", "2025-12-31"
        start = planete.julian_day(2024, 1, 1)
        end = planete.julian_day(2026, 1, 1)
        for options, keywords in [([], {}), (["--delta-t", "75.5"], {"delta_t": 75.5})]:
            with self.subTest(options=options):
                rows = table(["--almanac", "--precise", *options, "--from", first, "--to", last])
                wanted = planete.almanac(start, end, theory="precise", **keywords)
                np.testing.assert_array_equal(wanted["fault"], 0)
                self.assertEqual(len(rows), len(wanted))
                self.assertGreater(len(rows), 400)
                self.assertEqual([row["ut"] for row in rows], [str(ut) for ut in wanted["ut"]])
                names = dict(zip(planete.BODIES, BODIES), **{"": ""})
                self.assertEqual([row["corp"] for row in rows], [names[b] for b in wanted["body"]])
                # The package's other is empty where the CSV's corp2 is.
                self.assertEqual([row["corp2"] for row in rows], [names[o] for o in wanted["other"]])
                kinds = {}
                for row, kind in zip(rows, wanted["kind"]):
                    self.assertEqual(kinds.setdefault(row["eveniment"], kind), kind, row)
                self.assertEqual(len(set(kinds.values())), len(kinds))
                self.assert_bitwise(column(rows, "valoare"), wanted["value"], "value")
                eclipses = [i for i, row in enumerate(rows) if row["magnitudine_umbrala"]]
                self.assertEqual(len(eclipses), 4)  # 2024-03-25, 2024-09-18, 2025-03-14, 2025-09-07
                for field, name in [("magnitudine_umbrala", "umbral_magnitude"),
                                    ("magnitudine_penumbrala", "penumbral_magnitude")]:
                    self.assert_bitwise(column([rows[i] for i in eclipses], field), wanted[name][eclipses], field)


def import_package(folder):
    global np, planete
    sys.path.insert(0, os.path.abspath(folder))
    try:
        import numpy
        import planete as package
    except ImportError as error:
        print(f"the Python package is not built in {folder}: {error}")
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    np, planete = numpy, package


if __name__ == "__main__":
    (folder,) = take_program(1)
    import_package(folder)
    unittest.main(verbosity=2)
