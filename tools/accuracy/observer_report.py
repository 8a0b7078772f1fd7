"""Regenerates the observer part of the accuracy report: the section between
its markers in docs/ACCURACY.md, its plot docs/accuracy_observer.png and the
bounds tools/accuracy/observer_bounds.json that the observer accuracy test holds.

Sweeps: 10000 instant-and-place pairs over 1900-2100 at the nine places of
observer_reference.py (60 S to 80 N), and every local day (0h UT) of the
years 2000 and 2024 at the same places.

Usage: /usr/bin/python3 tools/accuracy/observer_report.py PATH_TO_OBSERVER_PROBE
(the probe is built with the tests: build/tools/accuracy/observer_probe).
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import observer_reference as ref  # noqa: E402
import test_observer_accuracy as ci  # noqa: E402

BEGIN = "<!-- observer accuracy: begin -->"
END = "<!-- observer accuracy: end -->"
J1900 = 2415020.5
SKY_STEP = 7.30517  # days: 10000 pairs over two centuries
SKY_SIZE = 10000
YEARS = [(2451544.5, 366), (2460310.5, 366)]  # 2000 and 2024, 0h UT of January 1


def write_section(path, begin, end, lines):
    """Puts the lines (begin and end markers included) in place of the file's
    section between those markers, or after its end; returns the section."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    section = "\n".join(lines)
    if begin in text:
        text = text[:text.index(begin)] + section + text[text.index(end) + len(end):]
    else:
        text = text.rstrip("\n") + "\n\n" + section + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return section


def round_up(x, digits=2):
    if x <= 0:
        return 0.01
    scale = 10 ** (math.floor(math.log10(x)) - digits + 1)
    return float(f"{math.ceil(x / scale) * scale:.6g}")


def main():
    probe = sys.argv[1]
    position_bound = ref.position_bounds(HERE)
    pairs = [(J1900 + k * SKY_STEP + (k % 24) / 24.0, ref.PLACES[k % len(ref.PLACES)])
             for k in range(SKY_SIZE)] + ci.sky_sample(ref.PLACES)
    sky = ref.sky_errors(probe, pairs)
    days = [(p, first + d) for p in ref.PLACES for first, n in YEARS for d in range(n)]
    days += [d for d in ci.day_sample(ref.PLACES) if d not in days]
    events, unbounded = ref.event_errors(probe, days, position_bound)

    bounds = {"sky_arcmin": {q: {} for q in ("alt", "az", "radec")},
              "event_minutes": {g: {} for g in ("rise/set", "transit", "twilight")}}
    lines = [BEGIN, "", "## The observer's sky", "",
             f"Against python3-ephem {ref.ephem.__version__}, {len(pairs)} instant-and-place pairs "
             "over 1900-2100 at nine places from 60° S to 80° N (Ushuaia, Sydney, Quito, Cluj, "
             "Reykjavik, Tromsø, Longyearbyen, 60° S 60° W, Alert), and every day of 2000 and "
             "2024 at the same places (with the fixed sample of the CI test). Altitude and azimuth are the geometric topocentric ones "
             "(ephem with pressure 0); the azimuth error is measured along the sky "
             "(× cos altitude). Event levels as ephem's horizon −0:34 (upper limb of the Sun "
             "and the Moon, the planets' centre), twilights with use_center at −6°, −12°, −18°.",
             "", "Altitude, azimuth and geocentric RA/Dec of the date, arcminutes:", "",
             "| Body | altitude max | rms | azimuth max | rms | RA/Dec max | rms |",
             "|---|---|---|---|---|---|---|"]
    for body in ref.BODIES:
        cells = []
        for q in ("alt", "az", "radec"):
            worst, _ = ref.largest(sky[body][q])
            bounds["sky_arcmin"][q][body] = round_up(worst)
            cells += [f"{worst:.2f}", f"{ref.rms(sky[body][q]):.2f}"]
        lines.append(f"| {ref.NAMES[body]} | " + " | ".join(cells) + " |")
    lines += ["", "Event times, minutes (max and rms, and how many events were compared):", "",
              "| Body | rise/set max | rms | n | transit max | rms | n | twilight max | rms | n |",
              "|---|---|---|---|---|---|---|---|---|---|"]
    for body in ref.BODIES:
        cells = []
        for g in ("rise/set", "transit", "twilight"):
            values = events[body][g]
            if values:
                worst, _ = ref.largest(values)
                bounds["event_minutes"][g][body] = round_up(worst)
                cells += [f"{worst:.2f}", f"{ref.rms(values):.2f}", str(len(values))]
            else:
                cells += ["", "", "0"]
        lines.append(f"| {ref.NAMES[body]} | " + " | ".join(cells) + " |")
    lines += ["", f"Events counted, not bounded ({len(unbounded)}): a rise or set on a day whose "
              "altitude extreme lies within the body's position bound of the level (grazing), "
              "an event that one program finds and the other does not (most at the day's edge, "
              "seconds from midnight, or in a circumpolar stretch), and days where ephem's "
              "search did not come back.", ""]
    for case, what, clear in unbounded[:60]:
        lines.append(f"- {case}: {what} (extreme {clear * 60:+.1f}′ from the level)")
    if len(unbounded) > 60:
        lines.append(f"- and {len(unbounded) - 60} more")
    lines += ["", "![Observer errors](accuracy_observer.png)", "", END]

    docs = os.path.join(HERE, "..", "..", "docs")
    plot(sky, events, os.path.join(docs, "accuracy_observer.png"))
    section = write_section(os.path.join(docs, "ACCURACY.md"), BEGIN, END, lines)
    with open(os.path.join(HERE, "observer_bounds.json"), "w") as f:
        json.dump(bounds, f, indent=2, sort_keys=True)
        f.write("\n")
    print(section)


def plot(sky, events, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, axes = plt.subplots(1, 2, figsize=(11, 4))
    names = [ref.NAMES[x] for x in ref.BODIES]
    panels = [([sky[x]["alt"] for x in ref.BODIES], "altitude error, arcmin"),
              ([events[x]["rise/set"] for x in ref.BODIES], "rise/set time error, minutes")]
    for axis, (values, label) in zip(axes, panels):
        axis.bar(names, [ref.largest(v)[0] for v in values], label="max")
        axis.bar(names, [ref.rms(v) for v in values], label="rms")
        axis.set_yscale("log")
        axis.set_ylabel(label)
        axis.legend()
        axis.tick_params(axis="x", rotation=45)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


if __name__ == "__main__":
    main()
