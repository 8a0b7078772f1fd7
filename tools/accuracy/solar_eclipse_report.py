"""Regenerates the eclipses of the Sun's part of the accuracy report: the
section between its markers in docs/ACCURACY.md.

The reference: Debian's Swiss Ephemeris (libswe-dev, the DE431-derived files
of swe-basic-data) through solar_eclipse_reference_probe (built with the
tests where libswe-dev is installed; a tool of the report only, never linked
into planete): swe_sol_eclipse_when_glob, _where, _when_loc and its ΔT.
The library through solar_eclipse_probe (the public header), given the
reference's ΔT at each eclipse, so that the geometry is measured apart from
the ΔT model; the count "every one found and none more" with the library's
own ΔT. Sweep: 1900-01-01 to 2101-01-01; the local circumstances at ten
places; the central line every 10 minutes of each central eclipse; the
benchmark: a century of global eclipses (2000-2100) by the probe on one
thread, its user CPU time.

Usage: /usr/bin/python3 tools/accuracy/solar_eclipse_report.py BUILD
(BUILD/tools/accuracy/solar_eclipse_probe and
BUILD/tools/accuracy/solar_eclipse_reference_probe).
"""

import math
import os
import resource
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from observer_report import write_section  # noqa: E402

BEGIN = "<!-- solar eclipses accuracy: begin -->"
END = "<!-- solar eclipses accuracy: end -->"
FIRST, LAST = 2415020.5, 2488434.5  # 1900-01-01, 2101-01-01
EARTH_KM = 6371.0
LINE_STEP = 10.0  # minutes
PLACES = [
    ("Bucuresti", 44.43, 26.10, 80.0), ("Cluj-Napoca", 46.77, 23.59, 400.0),
    ("Madrid", 40.42, -3.70, 650.0), ("Cairo", 30.04, 31.24, 20.0),
    ("New York", 40.71, -74.0, 10.0), ("Dallas", 32.78, -96.80, 140.0),
    ("Santiago", -33.45, -70.67, 570.0), ("Sydney", -33.87, 151.21, 40.0),
    ("Tokyo", 35.68, 139.69, 40.0), ("Reykjavik", 64.15, -21.94, 20.0),
]
NAMED = [("2017-08-21", 2457987.27), ("2023-10-14", 2460232.25), ("2024-04-08", 2460409.26),
         ("2027-02-06", 2461443.17), ("2027-08-02", 2461619.92)]
# The reference's visibility bits of each local contact (swephexp.h).
VISIBLE = {"c1": 512, "c2": 1024, "max": 256, "c3": 2048, "c4": 4096}


def run(args, stdin=None):
    done = subprocess.run(args, input=stdin, capture_output=True, text=True, check=True,
                          timeout=1800)
    return done.stdout.splitlines()


def stats(xs):
    if not xs:
        return 0.0, 0.0
    return max(abs(x) for x in xs), math.sqrt(sum(x * x for x in xs) / len(xs))


def angle(lat1, lon1, lat2, lon2):
    r = math.radians
    c = (math.sin(r(lat1)) * math.sin(r(lat2))
         + math.cos(r(lat1)) * math.cos(r(lat2)) * math.cos(r(lon1 - lon2)))
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def unit(lat, lon):
    a, b = math.radians(lat), math.radians(lon)
    return (math.cos(a) * math.cos(b), math.cos(a) * math.sin(b), math.sin(a))


def distance_to_line(p, points):
    """The least distance (radians, as a chord) from p to the segments."""
    best = math.inf
    for a, b in zip(points, points[1:]):
        ab = [b[i] - a[i] for i in range(3)]
        ap = [p[i] - a[i] for i in range(3)]
        length = sum(x * x for x in ab)
        t = 0.0 if length == 0.0 else max(0.0, min(1.0, sum(x * y for x, y in zip(ab, ap)) / length))
        q = [a[i] + t * ab[i] - p[i] for i in range(3)]
        best = min(best, math.sqrt(sum(x * x for x in q)))
    return best


def eclipse_rows(lines):
    rows = []
    for line in lines:
        f = line.split()
        rows.append({"kind": f[0], "jd": float(f[1]), "dt": float(f[2]), "lat": float(f[3]),
                     "lon": float(f[4]), "mag": float(f[5]), "gamma": float(f[6]),
                     "width": float(f[7]), "duration": float(f[8])})
    return rows


def main():
    build = sys.argv[1]
    probe = os.path.join(build, "tools", "accuracy", "solar_eclipse_probe")
    reference = os.path.join(build, "tools", "accuracy", "solar_eclipse_reference_probe")
    ref = eclipse_rows(run([reference, "global", repr(FIRST), repr(LAST)]))
    near = run([probe, "near"], "".join(f"{e['jd']!r} {e['dt']!r}\n" for e in ref))
    own = eclipse_rows(run([probe, "global", repr(FIRST), repr(LAST)]))

    # Every one found and none more, with the library's own ΔT.
    unmatched_own = [e for e in own if min(abs(e["jd"] - r["jd"]) for r in ref) > 0.5]
    unmatched_ref = [r for r in ref if min(abs(e["jd"] - r["jd"]) for e in own) > 0.5]
    kinds = {}
    for e in ref:
        kinds.setdefault(e["kind"], [0, 0])[0] += 1
    for e in own:
        kinds.setdefault(e["kind"], [0, 0])[1] += 1

    # The geometry with the reference's ΔT.
    dts, places, mags, gammas, durations, differ = [], [], [], [], [], []
    lib = {}
    for r, line in zip(ref, near):
        if line == "none":
            differ.append((r, None))
            continue
        e = eclipse_rows([line])[0]
        lib[r["jd"]] = e
        if e["kind"] != r["kind"]:
            differ.append((r, e))
        dts.append((e["jd"] - r["jd"]) * 86400.0)
        places.append(angle(e["lat"], e["lon"], r["lat"], r["lon"]))
        mags.append(e["mag"] - r["mag"])
        gammas.append(e["gamma"] - r["gamma"])
        if r["duration"] > 0.0 and e["duration"] > 0.0:
            durations.append(e["duration"] - r["duration"])

    # The central line: each of the reference's points every 10 minutes
    # against the library's line (points every minute, joined by straight
    # segments): the distance across, apart from the timing along it.
    # The points within a minute of either end of the library's line, where
    # the axis grazes the limb and the line runs hundreds of km a minute, are
    # counted apart: a few seconds there put the point beyond the line's end.
    central = [r for r in ref if r["width"] > 0.0]
    paths = run([probe, "path"], "".join(f"{r['jd']!r} {r['dt']!r} 1\n" for r in central))
    ours, k = [], 0
    for r in central:
        points, times = [], []
        while paths[k] != "end":
            f = [float(v) for v in paths[k].split()]
            if not math.isnan(f[1]):
                points.append(unit(f[1], f[2]))
                times.append(f[0])
            k += 1
        k += 1
        ours.append((points, times))
    line_km = []
    line_km_steep = []  # of the eclipses with |gamma| below 0.97
    line_ends = 0
    for r, (points, times) in zip(central, ours):
        for line in run([reference, "line", repr(r["jd"]), repr(LINE_STEP)]):
            jd, lat, lon = (float(v) for v in line.split())
            if len(points) < 2 or not times[0] + 60.0 / 86400.0 <= jd <= times[-1] - 60.0 / 86400.0:
                line_ends += 1
                continue
            line_km.append(distance_to_line(unit(lat, lon), points) * EARTH_KM)
            if abs(r["gamma"]) < 0.97:
                line_km_steep.append(line_km[-1])

    # Local contacts at ten places.
    local_errors = {c: [] for c in VISIBLE}
    deep_errors = []  # the eclipses of magnitude 0.01 or more there
    seen_only_lib = seen_only_ref = 0
    for name, lat, lon, height in PLACES:
        rows = run([reference, "local", repr(FIRST), repr(LAST), repr(lat), repr(lon),
                    repr(height)])
        theirs = []
        for line in rows:
            f = line.split()
            theirs.append({"max": float(f[0]), "c1": float(f[1]), "c2": float(f[2]),
                           "c3": float(f[3]), "c4": float(f[4]), "magnitude": float(f[5]),
                           "flags": int(f[7])})
        asks = "".join(f"{r['jd']!r} {r['dt']!r} {lat!r} {lon!r} {height!r}\n" for r in ref)
        answers = run([probe, "local"], asks)
        for r, line in zip(ref, answers):
            match = [t for t in theirs if abs(t["max"] - r["jd"]) < 0.5]
            seen = line != "none" and line.split()[-1] == "1"
            if seen and not match:
                seen_only_lib += 1
            if match and not seen:
                seen_only_ref += 1
            if not match or line == "none":
                continue
            t = match[0]
            f = line.split()
            mine = dict(zip(("c1", "c2", "max", "c3", "c4"), (float(v) for v in f[1:6])))
            for c, bit in VISIBLE.items():
                if t["flags"] & bit and t[c] > 0.0 and mine[c] > 0.0:
                    local_errors[c].append((mine[c] - t[c]) * 86400.0)
                    if t["magnitude"] >= 0.01:
                        deep_errors.append((mine[c] - t[c]) * 86400.0)

    # The benchmark.
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
    century = run([probe, "global", "2451544.5", "2488069.5"])
    cpu = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime - before

    lines = [BEGIN, "", "## The eclipses of the Sun", "",
             "Against Debian's Swiss Ephemeris (libswe-dev with the DE431-derived files of "
             "swe-basic-data: `swe_sol_eclipse_when_glob`, `_where`, `_when_loc`), 1900-01-01 "
             "to 2101-01-01, through `tools/accuracy/solar_eclipse_reference_probe`; the library "
             "through `tools/accuracy/solar_eclipse_probe`, given the reference's ΔT at each "
             "eclipse (the geometry apart from the ΔT model). The library's constants: k = "
             "0.2725076 (penumbra) and 0.272281 (umbra), the reference one radius for both "
             "(its umbra is larger: its totalities a little longer, its magnitudes of central "
             "eclipses about 0.001 larger). The Moon of the precise theory (Meeus's 60 + 60 "
             "terms of ELP, 19\" worst and 3\" rms against DE431) sets the limit: 1\" of the "
             "Moon is about 2 s along the track and 1.9 km across it; a fuller lunar series "
             "would shrink the instants' and the line's errors below in proportion to the "
             "Moon's own (not measured here).", "",
             "| | reference | library (own ΔT) |", "|---|---|---|",
             f"| eclipses | {len(ref)} | {len(own)} |"]
    for kind in ("partial", "annular", "total", "hybrid"):
        a, b = kinds.get(kind, [0, 0])
        lines.append(f"| {kind} | {a} | {b} |")
    lines += ["", f"Found by one side only (own ΔT, within half a day): library "
              f"{len(unmatched_own)}, reference {len(unmatched_ref)}.", ""]
    lines += ["Kinds that differ (borderline hybrids; the reference's larger umbra reaches the "
              "ground where the library's does not):", ""]
    for r, e in differ:
        lines.append(f"- JD {r['jd']:.4f}: reference {r['kind']} (magnitude {r['mag']:.5f}), "
                     f"library {e['kind'] if e else 'none'}"
                     + (f" (magnitude {e['mag']:.5f})" if e else ""))
    lines += ["", "With the reference's ΔT, library − reference:", "",
              "| quantity | eclipses | worst | rms |", "|---|---|---|---|"]
    for label, xs, fmt in (("greatest eclipse, s", dts, "{:.1f}"),
                           ("its place, degrees", places, "{:.3f}"),
                           ("its place, km", [math.radians(x) * EARTH_KM for x in places],
                            "{:.1f}"),
                           ("magnitude", mags, "{:.4f}"), ("gamma, Earth radii", gammas, "{:.4f}"),
                           ("central duration, s", durations, "{:.1f}"),
                           ("central line, the reference's points every 10 min from the library's line, km",
                            line_km, "{:.1f}"),
                           ("the same, eclipses of abs(gamma) below 0.97, km", line_km_steep,
                            "{:.1f}")):
        mx, rms = stats(xs)
        lines.append(f"| {label} | {len(xs)} | {fmt.format(mx)} | {fmt.format(rms)} |")
    lines += ["", f"The central line: {line_ends} of the reference's points lie within a minute "
              "of either end of the library's line (or beyond it) and are left out of the rows "
              "above. The points farther than 40 km are all of eclipses whose axis grazes the "
              "Earth (abs(gamma) above 0.97), near the line's low-Sun ends, where the shadow's "
              "footprint is stretched along the Sun's direction.", "",
              "The named eclipses (library with the reference's ΔT / reference):", "",
              "| eclipse | kind | greatest, s | place, deg | duration, s | magnitude | gamma |"
              " width, km |", "|---|---|---|---|---|---|---|---|"]
    for name, jd in NAMED:
        r = min(ref, key=lambda x: abs(x["jd"] - jd))
        e = lib[r["jd"]]
        lines.append(f"| {name} | {e['kind']} / {r['kind']} | {(e['jd'] - r['jd']) * 86400:+.1f} "
                     f"| {angle(e['lat'], e['lon'], r['lat'], r['lon']):.3f} | "
                     f"{e['duration']:.1f} / {r['duration']:.1f} | {e['mag']:.4f} / {r['mag']:.4f}"
                     f" | {e['gamma']:.4f} | {e['width']:.0f} |")
    lines += ["", "The widths are the library's, the path's across the central line at greatest "
              "eclipse; the Five Millennium Canon (Espenak & Meeus) gives 115, 187, 198, 282 and "
              "258 km (the reference's figure is the shadow's diameter, another quantity).", "",
              "Local circumstances at ten places (" + ", ".join(p[0] for p in PLACES) + "), "
              "every eclipse of the reference's `_when_loc` seen there, each contact the "
              "reference says is visible, library − reference (s):", "",
              "| contact | contacts | worst | rms |", "|---|---|---|---|"]
    everything = []
    for c in VISIBLE:
        mx, rms = stats(local_errors[c])
        everything += local_errors[c]
        lines.append(f"| {c} | {len(local_errors[c])} | {mx:.1f} | {rms:.1f} |")
    mx, rms = stats(everything)
    lines.append(f"| all | {len(everything)} | {mx:.1f} | {rms:.1f} |")
    mx, rms = stats(deep_errors)
    lines.append(f"| all, magnitude 0.01 or more | {len(deep_errors)} | {mx:.1f} | {rms:.1f} |")
    lines += ["", "The largest errors are of grazing partial eclipses (magnitudes about 0.001 "
              "there), where a contact moves by minutes for an arcsecond of the Moon."]
    lines += ["", f"Eclipses seen by one side only at those places: library {seen_only_lib}, "
              f"reference {seen_only_ref} (the Sun at the horizon: the library takes the Sun's "
              "centre with the standard refraction, the reference its own rule).", "",
              f"Benchmark: the global eclipses of 2000-2100 ({len(century)}) by "
              f"`solar_eclipse_probe global 2451544.5 2488069.5`, one thread: {cpu:.2f} s of "
              "user CPU on the machine that wrote this report.", "",
              "`ctest -L accuracy` holds 1990-2030 to bounds a little above this report's worst "
              "(`tools/accuracy/test_solar_eclipse_accuracy.py`). Regenerate this section with "
              "`/usr/bin/python3 tools/accuracy/solar_eclipse_report.py build`.", "", END]
    section = write_section(os.path.join(HERE, "..", "..", "docs", "ACCURACY.md"), BEGIN, END,
                            lines)
    print(section)


if __name__ == "__main__":
    main()
