"""Regenerates the transits' and the occultations' part of the accuracy
report: the section between its markers in docs/ACCURACY.md.

The reference: JPL's DE431 as Debian ships it in the Swiss Ephemeris's files
(swe-basic-data), through the Swiss Ephemeris library (libswe-dev), by two
tools of the report (never linked into planete):
  - transit_reference: the contacts of a transit found from the Swiss
    Ephemeris's geocentric or topocentric apparent places of the planet and
    the Sun with the library's discs (the Swiss Ephemeris has no transit
    search);
  - occultation_reference: swe_lun_occult_when_loc, the occultations of each
    planet seen from a place, with the contacts of the discs.
The library through local_events_probe, given the reference's ΔT of each
event (so that the geometry is measured apart from the ΔT model); the
search for the occultations, to count the events found by each side, with
the library's own ΔT.

Usage: /usr/bin/python3 tools/accuracy/transit_report.py BUILD
(the tools are built with the tests: BUILD/tools/accuracy/).
"""

import math
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from observer_report import write_section  # noqa: E402

BEGIN = "<!-- transits accuracy: begin -->"
END = "<!-- transits accuracy: end -->"
SECOND = 1.0 / 86400.0

# The transits: (name, planet, JD within a day of greatest, place or None).
BUCHAREST = (44.43, 26.10, 80.0)
WASHINGTON = (38.89, -77.04, 0.0)
SYDNEY = (-33.87, 151.21, 0.0)
SOUTHERN_OCEAN = (-60.0, -145.0, 0.0)
TRANSITS = [
    ("Mercury 1999-11-15", 1, 2451498.40, None),
    ("Mercury 2016-05-09", 1, 2457518.12, None),
    ("Mercury 2019-11-11", 1, 2458799.14, None),
    ("Mercury 2032-11-13", 1, 2463549.87, None),
    ("Venus 2004-06-08", 2, 2453164.85, None),
    ("Venus 2012-06-06", 2, 2456084.56, None),
    ("Venus 2117-12-11", 2, 2494622.62, None),
    ("Mercury 2019-11-11, Bucharest", 1, 2458799.14, BUCHAREST),
    ("Mercury 2019-11-11, Washington", 1, 2458799.14, WASHINGTON),
    ("Mercury 1999-11-15, 60° S 145° W (grazing)", 1, 2451498.40, SOUTHERN_OCEAN),
    ("Venus 2004-06-08, Bucharest", 2, 2453164.85, BUCHAREST),
    ("Venus 2012-06-06, Sydney", 2, 2456084.56, SYDNEY),
]
# The occultations: three places over four decades.
PLACES = [("Bucharest", BUCHAREST), ("Washington", WASHINGTON), ("Sydney", SYDNEY)]
SPAN = (2447892.5, 2462502.5)  # 1990-01-01 to 2030-01-01, 0h UT
NEAR_LIMB = 10.0  # arcseconds
PLANETS = ["Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"]


class Probe:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        out = []
        while True:
            answer = self.process.stdout.readline().split()
            if not answer or answer[0] == "end":
                return out
            if answer[0] == "fault":
                raise RuntimeError(f"{line}: {' '.join(answer)}")
            out.append(answer)


def transit_rows(build, probe):
    reference = os.path.join(build, "tools", "accuracy", "transit_reference")
    lines = "".join(f"{p} {jd}" + ("" if place is None else " %g %g %g" % place) + "\n"
                    for _, p, jd, place in TRANSITS)
    answers = subprocess.run([reference], input=lines, capture_output=True, text=True,
                             check=True).stdout.split("\n")
    rows = []
    worst = {"contacts": 0.0, "greatest": 0.0, "least": 0.0, "altitude": 0.0}
    for (name, planet, jd, place), answer in zip(TRANSITS, answers):
        r = [float(x) for x in answer.split()]
        dt = r[0]
        ask = f"transits {jd - 3} {jd + 3} {dt!r}" + ("" if place is None else " %g %g %g" % place)
        found = probe.ask(ask)
        assert len(found) == 1, (name, found)
        f = [float(x) for x in found[0][2:]]
        lib = f[0:5]
        ref = r[1:6]
        offsets = [(a - b) / SECOND for a, b in zip(lib, ref) if not math.isnan(b)]
        contacts = [abs(o) for k, o in enumerate(offsets) if k != 2 or math.isnan(ref[1])]
        greatest = abs((lib[2] - ref[2]) / SECOND)
        least = abs(f[5] - r[6])
        cells = []
        for a, b in zip(lib, ref):
            cells.append("—" if math.isnan(b) else f"{(a - b) / SECOND:+.1f}")
        altitude = ""
        if place is not None:
            alts = [abs(a - b) for a, b in zip(f[8:13], r[7:12]) if not math.isnan(b)]
            altitude = f"{max(alts):.3f}"
            worst["altitude"] = max(worst["altitude"], max(alts))
        worst["contacts"] = max(worst["contacts"], max(contacts))
        worst["greatest"] = max(worst["greatest"], greatest)
        worst["least"] = max(worst["least"], least)
        rows.append(f"| {name} | {dt:.2f} | " + " | ".join(cells) +
                    f" | {f[5]:.2f} | {f[5] - r[6]:+.3f} | {altitude or '—'} |")
    return rows, worst


def occultation_reference(build, place):
    tool = os.path.join(build, "tools", "accuracy", "occultation_reference")
    out = subprocess.run([tool, repr(SPAN[0]), repr(SPAN[1])] + [repr(x) for x in place],
                         capture_output=True, text=True, check=True).stdout
    events = []
    for line in out.splitlines():
        w = line.split()
        events.append({"planet": int(w[0]), "flags": int(w[1], 16), "greatest": float(w[2]),
                       "contacts": [float(x) for x in w[3:7]], "dt": float(w[7])})
    return events


def library_events(probe, place, dt="nan", start=SPAN[0], end=SPAN[1]):
    found = probe.ask(f"occultations {start!r} {end!r} {dt} %r %r %r" % place)
    events = []
    for w in found:
        v = [float(x) for x in w[1:]]
        events.append({"planet": int(v[0]), "first": v[1], "disappearance": v[2], "hidden": v[3],
                       "greatest": v[4], "uncovered": v[5], "reappearance": v[6], "last": v[7],
                       "least": v[8], "moon": v[9], "radius": v[10], "graze": int(v[11])})
    return events


def stats(values):
    if not values:
        return "—", "—", "—"
    return (f"{max(abs(v) for v in values):.1f}",
            f"{math.sqrt(sum(v * v for v in values) / len(values)):.1f}",
            f"{sum(values) / len(values):+.1f}")


def occultation_rows(probe, build):
    rows = []
    one_side = []
    offsets = {"first": [], "hidden": [], "uncovered": [], "last": [], "greatest": []}
    graze_offsets = []
    counts = [0, 0, 0]
    near = [0]

    def e_near(e):
        return e["graze"] or e["moon"] - e["least"] < NEAR_LIMB

    seconds = 0.0
    years = (SPAN[1] - SPAN[0]) / 365.25
    for name, place in PLACES:
        reference = occultation_reference(build, place)
        begun = time.perf_counter()
        library = library_events(probe, place)
        seconds += time.perf_counter() - begun
        unpaired = list(library)
        for ref in reference:
            match = [e for e in unpaired if e["planet"] == ref["planet"] and
                     abs(e["greatest"] - ref["greatest"]) < 0.05]
            if not match:
                one_side.append(f"{name}: {PLANETS[ref['planet'] - 1]} at JD "
                                f"{ref['greatest']:.4f}, the reference's only")
                continue
            unpaired.remove(match[0])
            counts[0] += 1
            near[0] += 1 if e_near(match[0]) else 0
            again = [e for e in library_events(probe, place, repr(ref["dt"]),
                                               ref["greatest"] - 1.0, ref["greatest"] + 1.0)
                     if e["planet"] == ref["planet"]]
            e = again[0]
            pairs = [("first", e["first"], ref["contacts"][0]),
                     ("hidden", e["hidden"], ref["contacts"][1]),
                     ("uncovered", e["uncovered"], ref["contacts"][2]),
                     ("last", e["last"], ref["contacts"][3]),
                     ("greatest", e["greatest"], ref["greatest"])]
            # A graze, or a near one (the least distance within NEAR_LIMB of
            # the limb): the chord is short and its contacts slide along it.
            target = graze_offsets if e["graze"] or e["moon"] - e["least"] < NEAR_LIMB else None
            for key, lib, r in pairs:
                if math.isnan(lib) or r == 0.0:
                    continue
                (target if target is not None else offsets[key]).append((lib - r) / SECOND)
        counts[1] += len(reference)
        counts[2] += len(library)
        for e in unpaired:
            one_side.append(f"{name}: {PLANETS[e['planet'] - 1]} at JD {e['greatest']:.4f}, "
                            "the library's only")
    labels = {"first": "first contact (disc)", "hidden": "disc wholly hidden",
              "uncovered": "disc begins to come out", "last": "last contact (disc)",
              "greatest": "greatest"}
    for key, label in labels.items():
        mx, rms, mean = stats(offsets[key])
        rows.append(f"| {label} | {len(offsets[key])} | {mx} | {rms} | {mean} |")
    mx, rms, mean = stats(graze_offsets)
    rows.append(f"| every instant of a graze or near one (within {NEAR_LIMB:g}\" of the limb) | "
                f"{len(graze_offsets)} | {mx} | {rms} | {mean} |")
    return rows, one_side, counts + near, seconds / (len(PLACES) * years)


def main():
    build = sys.argv[1]
    probe = Probe(os.path.join(build, "tools", "accuracy", "local_events_probe"))
    transit_lines, worst = transit_rows(build, probe)
    occ_lines, one_side, counts, per_year = occultation_rows(probe, build)
    lines = [BEGIN, "", "## Transits", "",
             "Against the contacts found the same way from DE431's places: the Swiss "
             "Ephemeris's apparent right ascension and declination of the planet and the Sun "
             "(geocentric, or topocentric at a place), with the library's discs (the Sun "
             "959.63\" at 1 AU, Mercury 2440.53 km, Venus 6051.8 km), greatest transit by "
             "golden section and the contacts by bisection to 0.01 s "
             "(`tools/accuracy/transit_reference`); the library given the reference's ΔT "
             "(`delta_t`). Library − reference, seconds; the least distance of the centres "
             "and its difference in arcseconds; at a place the largest difference of the "
             "Sun's altitude at the contacts (degrees, against swe_azalt's true altitude).", "",
             "| transit | ΔT (s) | I | II | greatest | III | IV | least (\") | Δ least (\") "
             "| Δ Sun's altitude (°) |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    lines += transit_lines
    lines += ["", f"Worst: contacts {worst['contacts']:.1f} s, greatest transit "
              f"{worst['greatest']:.1f} s, least distance {worst['least']:.3f}\", the Sun's "
              f"altitude {worst['altitude']:.3f}°. The unit test "
              "(`src/almanac/tests/transit_test.cpp`) holds these transits within 5 s.", "",
              "## Occultations of the planets", "",
              "Against `swe_lun_occult_when_loc` of the Swiss Ephemeris on DE431 "
              "(`tools/accuracy/occultation_reference`), every occultation of the seven "
              "planets seen from Bucharest (44.43° N 26.10° E, 80 m), Washington (38.89° N "
              "77.04° W) and Sydney (33.87° S 151.21° E) from 1990 to 2029. The library's "
              "search with its own ΔT found "
              f"{counts[2]} occultations, the reference {counts[1]}, {counts[0]} of them the "
              "same (the same planet, greatest within 72 minutes); the instants of each pair "
              "are compared with the library given the reference's ΔT of that event. The "
              "contacts are those of the discs (the Moon 1737.4 km, a smooth limb). Library − "
              f"reference, seconds; the events near the limb apart (" + str(counts[3]) + "):", "",
              "| instant | events | max | rms | mean |", "|---|---:|---:|---:|---:|"]
    lines += occ_lines
    lines += ["", "The means: the outer contacts come a little inside the reference's (the first "
              "later, the last earlier) where the inner ones do not, as if the reference's "
              "planets' discs were slightly larger than the library's radii."]
    lines += ["", f"Found by one side only: {len(one_side)}."]
    lines += [f"- {x}" for x in one_side]
    lines += ["", "The errors follow the Moon's: Meeus's truncation of ELP-2000/82 is within "
              "19\" of DE431 at worst and 3\" rms (see the precise theory's section), and the "
              "Moon moves about 0.5\" a second against a planet, so 1\" is about 2 s at a "
              "central contact and more where the limb meets the planet's path obliquely; a "
              "graze's instants can move by minutes for an arcsecond.", "",
              f"Speed: the search took {per_year * 1000:.0f} ms per year and place "
              "(the three places over the four decades, one thread, measured by this report "
              "with time.perf_counter around the probe's search).", "",
              "Regenerate this section with `/usr/bin/python3 tools/accuracy/transit_report.py "
              "build`.", "", END]
    section = write_section(os.path.join(HERE, "..", "..", "docs", "ACCURACY.md"), BEGIN, END,
                            lines)
    print(section)


if __name__ == "__main__":
    main()
