"""Regenerates the accuracy report: docs/ACCURACY.md, its plots
docs/accuracy_positions.png, docs/accuracy_magnitudes.png,
docs/accuracy_precise.png and docs/accuracy_delta_t.png, and the bounds that
the accuracy tests hold the two theories to, tools/accuracy/bounds.json and
tools/accuracy/precise_bounds.json.

    /usr/bin/python3 tools/accuracy/report.py --build build [--accept-looser-bounds]

It runs BUILD/planete-tabel once over 1800-2200 at a step of 7.3 days (a step
that does not alias with the Moon's month, the year or the planets' synodic
periods; about 20 000 instants), computes the reference for each instant
(tools/accuracy/reference.py) and compares. The reference gets each instant as the
date-time planete-tabel was given, not as the program's Julian date. Each
instant is compared twice: with the values unrounded, and with them rounded
as planete prints them (right ascension and declination to 0.001, magnitudes
to 0.1).

The precise theory's part (precise_report.py) compares both theories, and
python3-ephem, with JPL's DE431 through BUILD/tools/accuracy/theory_probe and
BUILD/tools/accuracy/de431_probe (built with the tests), every hour of a year
in each decade of 1800-2200, and ΔT with the reference's.

The bounds are the largest errors over 1900-2100, unrounded and as printed,
rounded up to two significant digits, plus the test's margin of 5 %; the
file holds them as the test compares with them, and the report's table shows
the same numbers. It prints the old and the new bound of each body, and refuses (exit 1,
nothing written) to loosen a bound by more than 5 % unless given
--accept-looser-bounds: a looser bound is a change of the program's published
accuracy and must be asked for. The same holds for the precise theory's
bounds.
"""

import argparse
import collections
import csv
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import precise_report  # noqa: E402
import reference  # noqa: E402
from reference import BODIES, NAMES, PLANETS, VERSIONS  # noqa: E402

RANGE = ["--from", "1800-01-01", "--to", "2200-01-01", "--step", "7.3d"]
CENTURIES = [(1800, 1900), (1900, 2000), (2000, 2100), (2100, 2200)]
TEST_PERIOD = (1900, 2100)  # the period of the accuracy test's sample
# The test's sample is not the report's run: a bound is the run's largest error
# rounded up, times this margin.
TEST_MARGIN = 1.05
LOOSER_ALLOWED = 1.05  # a new bound may exceed the old by this factor unasked
BOUNDS_PATH = os.path.join(HERE, "bounds.json")
PRECISE_BOUNDS_PATH = os.path.join(HERE, "precise_bounds.json")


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


# One instant of the run: its year, its Julian date, and {version: {body: Errors}}.
Sample = collections.namedtuple("Sample", "year jd errors")


def collect(program):
    ref = reference.Reference()
    samples = []
    for row in table_rows(program):
        at = ref.compute(row["instant"])
        samples.append(Sample(year_of(row["instant"]), row["jd"], {
            "unrounded": reference.errors(row, at),
            "printed": reference.errors(reference.as_printed(row), at),
        }))
    return samples


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else float("nan")


def stats(samples, version, body, field, first, last):
    """Largest |value|, RMS, mean and count of one error field of one body
    over the years first to last (last excluded)."""
    values = [getattr(s.errors[version][body], field) for s in samples if first <= s.year < last]
    values = [v for v in values if v is not None]
    return (max((abs(v) for v in values), default=float("nan")), rms(values),
            sum(values) / len(values) if values else float("nan"), len(values))


def round_up(x, digits=2):
    """x rounded up to `digits` significant digits."""
    if x <= 0:
        return x
    scale = 10 ** (math.floor(math.log10(x)) - digits + 1)
    return round(math.ceil(x / scale - 1e-9) * scale, 12)


WHOLE_RUN = (1800, 2201)


def periods():
    return CENTURIES + [TEST_PERIOD, WHOLE_RUN]


def period_name(first, last):
    return "1800–2200" if (first, last) == WHOLE_RUN else f"{first}–{last}"


def table(samples, version, bodies, field, cell, last_column=None, heading="Body"):
    """A table of one error field, a row per body, a column per period; the
    cell formats (max, RMS, mean) of the field's values; last_column, if
    given, adds one column (a title and a function of the body)."""
    extra = [] if last_column is None else [last_column[0]]
    lines = [f"| {heading} | " + " | ".join([period_name(*p) for p in periods()] + extra) + " |",
             "|---|" + "---:|" * (len(periods()) + len(extra))]
    for body in bodies:
        cells = [cell(*stats(samples, version, body, field, *p)[:3]) for p in periods()]
        if last_column is not None:
            cells.append(last_column[1](body))
        lines.append(f"| {NAMES[body]} | " + " | ".join(cells) + " |")
    return lines


def position_tables(samples):
    lines = []
    for field, title in (("angle", "Angular error (arcminutes), max / RMS"),
                         ("ra", "Error in right ascension, Δα·cos δ (arcminutes of arc on the sky), "
                                "max |error| / RMS"),
                         ("dec", "Error in declination (arcminutes), max |error| / RMS")):
        for version, name in VERSIONS:
            lines += [f"{title}, {name}:", ""]
            lines += table(samples, version, BODIES, field, lambda mx, r, _: f"{mx:.2f} / {r:.2f}")
            lines.append("")
    return lines[:-1]


def magnitude_tables(samples, total):
    def left_out(body):
        return str(total - stats(samples, "unrounded", body, "dmag", *WHOLE_RUN)[3])

    lines = []
    for version, name in VERSIONS:
        lines += [f"Magnitude difference, {name}, max |difference| / RMS / mean:", ""]
        lines += table(samples, version, PLANETS, "dmag",
                       lambda mx, r, mean: f"{mx:.2f} / {r:.2f} / {mean:+.2f}", ("left out", left_out), "Planet")
        lines.append("")
    return lines[:-1]


def bounds(samples):
    """The bounds the test holds: the largest errors over the test's period,
    rounded up, times the test's margin."""
    out = {"period": list(TEST_PERIOD)}
    for version, _ in VERSIONS:
        out[version] = {"position_arcmin": {}, "magnitude": {}}
        for kind, field, bodies in (("position_arcmin", "angle", BODIES), ("magnitude", "dmag", PLANETS)):
            for body in bodies:
                largest = stats(samples, version, body, field, *TEST_PERIOD)[0]
                out[version][kind][body] = round(round_up(largest) * TEST_MARGIN, 12)
    return out


def bound_table(b):
    lines = ["| Body | angular error, unrounded (arcmin) | angular error, as printed (arcmin) "
             "| magnitude difference, unrounded | magnitude difference, as printed |",
             "|---|---:|---:|---:|---:|"]
    for body in BODIES:
        cells = [f"{b[version]['position_arcmin'][body]:g}" for version, _ in VERSIONS]
        cells += [f"{b[version]['magnitude'][body]:g}" if body in PLANETS else "—" for version, _ in VERSIONS]
        lines.append(f"| {NAMES[body]} | " + " | ".join(cells) + " |")
    return lines


def plots(samples, out_dir):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    years = [2000.0 + (s.jd - 2451545.0) / 365.25 for s in samples]
    fig, axes = plt.subplots(3, 3, figsize=(13, 9), sharex=True)
    for ax, body in zip(axes.flat, BODIES):
        for version, name, color in (("printed", "as printed", "tab:orange"),
                                     ("unrounded", "unrounded", "tab:blue")):
            ax.plot(years, [s.errors[version][body].angle for s in samples], ",", color=color)
            ax.plot([], [], ".", color=color, label=name)  # a visible mark for the legend
        ax.set_title(NAMES[body])
        ax.set_ylim(bottom=0)
        ax.grid(alpha=0.3)
    axes.flat[0].legend(loc="upper left", fontsize="x-small")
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
        errors = [s.errors["unrounded"][body] for s in samples]
        used = [(e.phase, e.dmag) for e in errors if e.dmag is not None]
        left_out = [(e.phase, e.raw_dmag) for e in errors if e.dmag is None and e.raw_dmag is not None]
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


def write_report(samples, b, precise_run, precise_bounds, path):
    total = len(samples)
    with open(os.path.join(HERE, "accuracy_template.md"), encoding="utf-8") as f:
        template = f.read()
    text = template.format(
        count=total,
        positions="\n".join(position_tables(samples)),
        magnitudes="\n".join(magnitude_tables(samples, total)),
        bounds="\n".join(bound_table(b)),
        test_first=TEST_PERIOD[0],
        test_last=TEST_PERIOD[1],
        margin=f"{(TEST_MARGIN - 1) * 100:.0f} %",
        **precise_report.placeholders(precise_run, precise_bounds),
    )
    # The observer's, the refraction's, the almanacs' and the transits'
    # sections are written by observer_report.py, refraction_report.py,
    # almanac_report.py, precise_almanac_report.py and transit_report.py:
    # kept as they are.
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
        for part in (
            "observer accuracy",
            "refraction",
            "almanac accuracy",
            "precise almanac accuracy",
            "transits accuracy",
        ):
            begin, end = f"<!-- {part}: begin -->", f"<!-- {part}: end -->"
            if begin in old and end in old:
                text = text.rstrip("\n") + "\n\n" + old[old.index(begin):old.index(end) + len(end)] + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def compare_bounds(old, new):
    """Prints the old and the new bound of each body; returns the bounds that
    the new would loosen by more than LOOSER_ALLOWED, as "body kind" texts."""
    looser = []
    print(f"{'bound':32s} {'old':>8s} {'new':>8s}")
    for version, name in VERSIONS:
        for kind, unit in (("position_arcmin", "arcmin"), ("magnitude", "mag")):
            for body, value in new[version][kind].items():
                before = old.get(version, {}).get(kind, {}).get(body) if old else None
                label = f"{NAMES[body]} {unit} {name}"
                note = ""
                if before is not None and value > before * LOOSER_ALLOWED:
                    looser.append(label)
                    note = "   <-- looser"
                shown = "—" if before is None else f"{before:g}"
                print(f"{label:32s} {shown:>8s} {value:8g}{note}")
    return looser


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="build folder that holds planete-tabel")
    parser.add_argument("--accept-looser-bounds", action="store_true",
                        help="write bounds more than 5 %% looser than the committed ones")
    args = parser.parse_args()
    program = os.path.join(args.build, "planete-tabel")
    samples = collect(program)
    precise_run = precise_report.collect(args.build)
    docs = os.path.join(ROOT, "docs")
    os.makedirs(docs, exist_ok=True)
    b = bounds(samples)
    old = None
    if os.path.exists(BOUNDS_PATH):
        with open(BOUNDS_PATH) as f:
            old = json.load(f)
    looser = compare_bounds(old, b)
    pb = precise_report.bounds(precise_run)
    old = None
    if os.path.exists(PRECISE_BOUNDS_PATH):
        with open(PRECISE_BOUNDS_PATH) as f:
            old = json.load(f)
    looser += precise_report.compare_bounds(old, pb, LOOSER_ALLOWED)
    if looser and not args.accept_looser_bounds:
        raise SystemExit("refused: the new bounds are more than 5 % looser for " + ", ".join(looser)
                         + "; nothing written (rerun with --accept-looser-bounds to accept them)")
    for path, value in ((BOUNDS_PATH, b), (PRECISE_BOUNDS_PATH, pb)):
        with open(path, "w") as f:
            json.dump(value, f, indent=2)
            f.write("\n")
    write_report(samples, b, precise_run, pb, os.path.join(docs, "ACCURACY.md"))
    plots(samples, docs)
    precise_report.plots(precise_run, docs)
    print(f"{len(samples)} instants; largest errors, unrounded / as printed")
    for period in (TEST_PERIOD, WHOLE_RUN):
        print(period_name(*period))
        for body in BODIES:
            angle = [stats(samples, version, body, "angle", *period)[0] for version, _ in VERSIONS]
            line = f"  {NAMES[body]:8s} angular {angle[0]:6.2f}' / {angle[1]:6.2f}'"
            if body in PLANETS:
                mag = [stats(samples, version, body, "dmag", *period)[0] for version, _ in VERSIONS]
                line += f"  magnitude {mag[0]:.2f} / {mag[1]:.2f}"
            print(line)
    print("the precise theory against DE431, largest angular error (arcsec), 1800-2200 / 1900-2100")
    whole, central = (precise_report.period_stats(precise_run, "precise", p)[0] for p in precise_report.PERIODS)
    for k, body in enumerate(BODIES):
        print(f"  {NAMES[body]:8s} {whole[k]:7.3f}\" / {central[k]:7.3f}\"")


if __name__ == "__main__":
    main()
