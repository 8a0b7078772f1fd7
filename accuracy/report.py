"""Regenerates the accuracy report: docs/ACCURACY.md, its plots
docs/accuracy_positions.png and docs/accuracy_magnitudes.png, and the bounds
that the accuracy test holds the program to, accuracy/bounds.json.

    /usr/bin/python3 accuracy/report.py --build build [--accept-looser-bounds]

It runs BUILD/planete-tabel once over 1800-2200 at a step of 7.3 days (a step
that does not alias with the Moon's month, the year or the planets' synodic
periods; about 20 000 instants), computes the reference for each instant
(accuracy/reference.py) and compares. The reference gets each instant as the
date-time planete-tabel was given, not as the program's Julian date.

It prints the old and the new bound of each body, and refuses (exit 1,
nothing written) to loosen a bound by more than 5 % unless given
--accept-looser-bounds: a looser bound is a change of the program's published
accuracy and must be asked for.
"""

import argparse
import csv
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import reference  # noqa: E402
from reference import BODIES, NAMES, PLANETS  # noqa: E402

RANGE = ["--from", "1800-01-01", "--to", "2200-01-01", "--step", "7.3d"]
CENTURIES = [(1800, 1900), (1900, 2000), (2000, 2100), (2100, 2200)]
TEST_PERIOD = (1900, 2100)  # the period of the accuracy test's sample
LOOSER_ALLOWED = 1.05  # a new bound may exceed the old by this factor unasked
BOUNDS_PATH = os.path.join(HERE, "bounds.json")


def year_of(instant):
    return int(instant[: instant.index("-", 1)])


def table_rows(program):
    """Rows of planete-tabel as dicts of floats (and the instant), streamed."""
    proc = subprocess.Popen([program, *RANGE], stdout=subprocess.PIPE, text=True)
    reader = csv.reader(proc.stdout)
    header = next(reader)
    for fields in reader:
        row = {name: float(v) for name, v in zip(header[1:], fields[1:])}
        row["instant"] = fields[0]
        yield row
    if proc.wait() != 0:
        raise SystemExit(f"planete-tabel ended with exit code {proc.returncode}")


def collect(program):
    ref = reference.Reference()
    samples = []  # (year, jd, errors)
    for row in table_rows(program):
        errors = reference.errors(row, ref.compute(row["instant"]))
        samples.append((year_of(row["instant"]), row["jd"], errors))
    return samples


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else float("nan")


def stats(samples, body, index, first, last):
    values = [e[body][index] for y, _, e in samples if first <= y < last and e[body][index] is not None]
    return (max((abs(v) for v in values), default=float("nan")), rms(values),
            sum(values) / len(values) if values else float("nan"), len(values))


def round_up(x, digits=2):
    """x rounded up to `digits` significant digits."""
    if x <= 0:
        return x
    scale = 10 ** (math.floor(math.log10(x)) - digits + 1)
    return round(math.ceil(x / scale - 1e-9) * scale, 12)


def periods():
    return CENTURIES + [(1800, 2201)]


def period_name(first, last):
    return "1800–2200" if last == 2201 else f"{first}–{last}"


def position_tables(samples):
    lines = ["| Body | " + " | ".join(period_name(*p) for p in periods()) + " |",
             "|---|" + "---:|" * len(periods())]
    for body in BODIES:
        cells = []
        for p in periods():
            mx, r, _, _ = stats(samples, body, 0, *p)
            cells.append(f"{mx:.2f} / {r:.2f}")
        lines.append(f"| {NAMES[body]} | " + " | ".join(cells) + " |")
    for index, title in ((1, "Error in right ascension, Δα·cos δ (arcminutes of arc on the sky)"),
                         (2, "Error in declination (arcminutes)")):
        lines += ["", f"{title}, max |error| / RMS:", "",
                  "| Body | " + " | ".join(period_name(*p) for p in periods()) + " |",
                  "|---|" + "---:|" * len(periods())]
        for body in BODIES:
            cells = []
            for p in periods():
                mx, r, _, _ = stats(samples, body, index, *p)
                cells.append(f"{mx:.2f} / {r:.2f}")
            lines.append(f"| {NAMES[body]} | " + " | ".join(cells) + " |")
    return lines


def magnitude_tables(samples, total):
    lines = ["| Planet | " + " | ".join(period_name(*p) for p in periods()) + " | left out |",
             "|---|" + "---:|" * (len(periods()) + 1)]
    for body in PLANETS:
        cells = []
        for p in periods():
            mx, r, mean, _ = stats(samples, body, 3, *p)
            cells.append(f"{mx:.2f} / {r:.2f} / {mean:+.2f}")
        n = stats(samples, body, 3, 1800, 2201)[3]
        lines.append(f"| {NAMES[body]} | " + " | ".join(cells) + f" | {total - n} |")
    return lines


def bounds(samples):
    first, last = TEST_PERIOD
    out = {"period": [first, last], "position_arcmin": {}, "magnitude": {}}
    for body in BODIES:
        out["position_arcmin"][body] = round_up(stats(samples, body, 0, first, last)[0])
    for body in PLANETS:
        out["magnitude"][body] = round_up(stats(samples, body, 3, first, last)[0])
    return out


def bound_table(b):
    lines = ["| Body | angular error (arcmin) | magnitude difference |", "|---|---:|---:|"]
    for body in BODIES:
        mag = f"{b['magnitude'][body]:g}" if body in PLANETS else "—"
        lines.append(f"| {NAMES[body]} | {b['position_arcmin'][body]:g} | {mag} |")
    return lines


def plots(samples, out_dir):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    years = [2000.0 + (jd - 2451545.0) / 365.25 for _, jd, _ in samples]
    fig, axes = plt.subplots(3, 3, figsize=(13, 9), sharex=True)
    for ax, body in zip(axes.flat, BODIES):
        ax.plot(years, [e[body][0] for _, _, e in samples], ",", color="tab:blue")
        ax.set_title(NAMES[body])
        ax.set_ylim(bottom=0)
        ax.grid(alpha=0.3)
    for ax in axes[:, 0]:
        ax.set_ylabel("angular error (arcmin)")
    for ax in axes[-1]:
        ax.set_xlabel("year")
    fig.suptitle("planete against the reference ephemeris: angular error of the apparent place")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "accuracy_positions.png"), dpi=80)
    plt.close(fig)

    fig, axes = plt.subplots(2, 4, figsize=(14, 7))
    for ax, body in zip(axes.flat, PLANETS):
        used = [(e[body][4], e[body][3]) for _, _, e in samples if e[body][3] is not None]
        left_out = [(e[body][4], e[body][5]) for _, _, e in samples
                    if e[body][3] is None and e[body][5] is not None]
        if body in reference.FITTED_PHASE:
            first, last = reference.FITTED_PHASE[body]
            ax.axvspan(0, first, color="0.85", lw=0)
            ax.axvspan(last, 180, color="0.85", lw=0, label="outside the fitted phase angles")
            ax.set_xlim(0, 180)
        if left_out:
            ax.plot([p for p, _ in left_out], [d for _, d in left_out], ".", ms=3, color="0.5",
                    label="left out of the statistics")
        if body in reference.FITTED_PHASE:
            ax.legend(loc="lower left", fontsize="x-small")
        ax.plot([p for p, _ in used], [d for _, d in used], ",", color="tab:red")
        ax.axhline(0, color="black", lw=0.5)
        ax.set_title(NAMES[body])
        ax.set_xlabel("phase angle (degrees)")
        ax.grid(alpha=0.3)
    axes.flat[-1].axis("off")
    for ax in axes[:, 0]:
        ax.set_ylabel("magnitude difference (program − reference)")
    fig.suptitle("planete against Mallama & Hilton (2018): magnitude difference against phase angle")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "accuracy_magnitudes.png"), dpi=80)
    plt.close(fig)


def write_report(samples, b, path):
    total = len(samples)
    with open(os.path.join(HERE, "accuracy_template.md"), encoding="utf-8") as f:
        template = f.read()
    text = template.format(
        count=total,
        first=samples[0][0],
        positions="\n".join(position_tables(samples)),
        magnitudes="\n".join(magnitude_tables(samples, total)),
        bounds="\n".join(bound_table(b)),
        test_first=TEST_PERIOD[0],
        test_last=TEST_PERIOD[1],
    )
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def compare_bounds(old, new):
    """Prints the old and the new bound of each body; returns the bounds that
    the new would loosen by more than LOOSER_ALLOWED, as "body kind" texts."""
    looser = []
    print(f"{'bound':22s} {'old':>8s} {'new':>8s}")
    for kind, unit in (("position_arcmin", "arcmin"), ("magnitude", "mag")):
        for body, value in new[kind].items():
            before = old.get(kind, {}).get(body) if old else None
            note = ""
            if before is not None and value > before * LOOSER_ALLOWED:
                looser.append(f"{NAMES[body]} {unit}")
                note = "   <-- looser"
            shown = "—" if before is None else f"{before:g}"
            print(f"{NAMES[body] + ' ' + unit:22s} {shown:>8s} {value:8g}{note}")
    return looser


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="build folder that holds planete-tabel")
    parser.add_argument("--accept-looser-bounds", action="store_true",
                        help="write bounds more than 5 %% looser than the committed ones")
    args = parser.parse_args()
    program = os.path.join(args.build, "planete-tabel")
    samples = collect(program)
    docs = os.path.join(ROOT, "docs")
    os.makedirs(docs, exist_ok=True)
    b = bounds(samples)
    old = None
    if os.path.exists(BOUNDS_PATH):
        with open(BOUNDS_PATH) as f:
            old = json.load(f)
    looser = compare_bounds(old, b)
    if looser and not args.accept_looser_bounds:
        raise SystemExit("refused: the new bounds are more than 5 % looser for " + ", ".join(looser)
                         + "; nothing written (rerun with --accept-looser-bounds to accept them)")
    with open(BOUNDS_PATH, "w") as f:
        json.dump(b, f, indent=2)
        f.write("\n")
    write_report(samples, b, os.path.join(docs, "ACCURACY.md"))
    plots(samples, docs)
    print(f"{len(samples)} instants")
    for body in BODIES:
        mx, r, _, _ = stats(samples, body, 0, 1800, 2201)
        line = f"{NAMES[body]:8s} angular max {mx:7.2f}' rms {r:6.2f}'"
        if body in PLANETS:
            m = stats(samples, body, 3, 1800, 2201)
            line += f"  magnitude max {m[0]:.2f} rms {m[1]:.2f} mean {m[2]:+.2f} ({len(samples) - m[3]} left out)"
        print(line)


if __name__ == "__main__":
    main()
