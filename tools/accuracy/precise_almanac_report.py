"""Regenerates the section "The almanac per kind against DE431" of
docs/ACCURACY.md and its plot docs/accuracy_almanac_kinds.png: the almanac of
both theories and python3-ephem against JPL's DE431, per kind, max and rms
(precise_almanac_reference.py says how each instant is found).

Run: the slow kinds (the Sun's and the planets') over one year in each
decade of 1800-2199 (precise_reference.report_years) and every year of
2000-2040; the Moon's kinds (phases, perigees and apogees, nodes,
conjunctions with the planets, eclipses) over 2000-2040; the rises, sets,
transits and twilights of every seventh local day of 2000-2040 at two
places.

Usage: /usr/bin/python3 tools/accuracy/precise_almanac_report.py [--build build]
(a build folder with the tests: tools/accuracy/almanac_probe, observer_probe
and de431_probe). About 2 minutes on 15 cores.
"""

import argparse
import datetime
import math
import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import precise_almanac_reference as ref  # noqa: E402
import precise_reference as pref  # noqa: E402
from observer_report import write_section  # noqa: E402
from reference import NAMES, BODIES  # noqa: E402

BEGIN = "<!-- precise almanac accuracy: begin -->"
END = "<!-- precise almanac accuracy: end -->"
MOON_YEARS = (2000, 2041)
SLOW_YEARS = sorted(set(pref.report_years()) | set(range(*MOON_YEARS)))
PLACES = [("Cluj", 46.77, 23.59, 360.0), ("Sydney", -33.87, 151.21, 58.0)]
DAY_STEP = 7
PLOT = "accuracy_almanac_kinds.png"
# The columns: (key, title); each the instant less the reference's.
COLUMNS = (("precise", "precise theory"), ("own", "precise, its own ΔT"), ("ephem", "python3-ephem"),
           ("program", "program's theory, as TT"), ("program_ut", "program's theory, as UT"))
# The columns given with their rms, and the one given with its largest only.
WITH_RMS = COLUMNS[:4]
BODY_COLUMNS = ("precise", "ephem", "program")
PREFIXES = {"precise": "", "own": "own_", "ephem": "ephem_", "program": "program_", "program_ut": "program_"}


def year_span(year):
    first = pref.julian_date(datetime.datetime(year, 1, 1))
    last = pref.julian_date(datetime.datetime(year + 1, 1, 1))
    # The reference's first days: the searches reach days before an event.
    return max(first, pref.FIRST_SERVED + 6.0), last


def is_moon_year(jd):
    return pref.julian_date(datetime.datetime(MOON_YEARS[0], 1, 1)) <= jd < \
        pref.julian_date(datetime.datetime(MOON_YEARS[1], 1, 1))


def day_starts(place, first_year, end_year, step):
    """The local days' starts (0h of the place's mean solar time, in UT)."""
    first = pref.julian_date(datetime.datetime(first_year, 1, 1)) - place[2] / 360.0
    last = pref.julian_date(datetime.datetime(end_year, 1, 1))
    return [first + k * step for k in range(int((last - first) / step) + 1)]


def probes(build):
    """The probes of a build folder: almanac_probe, observer_probe, de431_probe."""
    folder = os.path.join(build, "tools", "accuracy")
    return tuple(os.path.join(folder, name) for name in ("almanac_probe", "observer_probe", "de431_probe"))


def collect(probe_paths, slow_years, moon_years, places, day_step, with_others=True):
    """The events of the run, each with its instants: "jd" (the precise
    theory's), "ref", "program" and the eclipses' magnitudes, with_others
    also "ephem" and "own" (the precise theory with its own ΔT); the probes
    as probes() gives them."""
    almanac_probe, observer_probe, de431_probe = probe_paths
    first_moon = pref.julian_date(datetime.datetime(moon_years[0], 1, 1))
    end_moon = pref.julian_date(datetime.datetime(moon_years[1], 1, 1))
    spans = [year_span(y) for y in slow_years]
    runs = [("precise", False), ("program", False)] + ([("precise", True)] if with_others else [])
    chosen = []
    for theory, own in runs:
        events = ref.library_almanac(almanac_probe, de431_probe, spans, theory, own)
        # The Moon's kinds over their own years only.
        chosen.append([e for e in events if e["kind"] not in ref.MOON_KINDS or first_moon <= e["jd"] < end_moon])
    precise = ref.reference_instants(ref.with_contacts(chosen[0]), ref.almanac_search, ref.de431_sky(de431_probe))
    if with_others:
        ref.ephem_instants(precise)
    for (theory, own), events in list(zip(runs, chosen))[1:]:
        ref.pair_with(events, precise, "own" if own else "program")
    days = []
    for place in places:
        starts = day_starts(place, moon_years[0], moon_years[1], day_step)
        found = ref.library_days(observer_probe, de431_probe, place, starts, "precise")
        found = ref.reference_instants(found, ref.day_search, ref.de431_place_sky(de431_probe, place))
        if with_others:
            ref.ephem_day_instants(found, place)
        for theory, own in runs[1:]:
            ref.pair_with(ref.library_days(observer_probe, de431_probe, place, starts, theory, own), found,
                          "own" if own else "program", window=0.1)
        for e in found:
            e["place"] = place[0]
        days += found
    return precise + days


def errors(events, group_name, key):
    """The errors of one column for a group, in the group's unit, with the
    events': (values, events)."""
    unit = next(u for n, u, _, _ in ref.GROUPS if n == group_name)
    scale = ref.SCALE[unit]
    values, kept = [], []
    for e in events:
        found = ref.group_of(e["kind"])
        if group_name == "lunar eclipses, magnitudes":
            if e["kind"] not in ref.alm.ECLIPSES or math.isnan(e["ref"]):
                continue
            prefix = PREFIXES[key]
            for what in ("umbral", "penumbral"):
                x = e.get(prefix + what, math.nan) - e["ref_" + what]
                if not math.isnan(x):
                    values.append(x)
                    kept.append(e)
            continue
        if found is None or found[0] != group_name or math.isnan(e["ref"]):
            continue
        if key == "precise":
            x = e["jd"] - e["ref"]
        elif key in ("ephem", "own"):
            x = e.get(key, math.nan) - e["ref"]
        elif key == "program":
            # The program's instants are its dynamical time; the day's
            # events are universal time in both theories.
            x = e["program"] - e["ref"] - (0.0 if "place" in e else e["ref_dt"] / ref.SECONDS_PER_DAY)
        else:
            x = e["program"] - e["ref"]
        if not math.isnan(x):
            values.append(x * scale)
            kept.append(e)
    return numpy.array(values), kept


def largest_rms(values):
    if len(values) == 0:
        return math.nan, math.nan
    return float(numpy.abs(values).max()), float(numpy.sqrt((values ** 2).mean()))


def number(x, unit):
    if math.isnan(x):
        return "—"
    if unit == "mag":
        return f"{x:.4f}"
    return f"{x:.0f}" if x >= 100 else f"{x:.1f}" if x >= 10 else f"{x:.2f}"


def date_text(jd):
    return (datetime.datetime(2000, 1, 1, 12) + datetime.timedelta(days=jd - pref.J2000)).strftime("%Y-%m-%d %H:%M")


def summary(events):
    """Per group: count, found, each column's (largest, rms), the precise
    theory's worst event; and the goals missed."""
    out = {}
    for name, unit, goal, kinds in ref.GROUPS:
        columns = {key: largest_rms(errors(events, name, key)[0]) for key, _ in COLUMNS}
        values, kept = errors(events, name, "precise")
        worst = kept[int(numpy.abs(values).argmax())] if len(values) else None
        if name == "lunar eclipses, magnitudes":
            searched = sum(1 for e in events if e["kind"] in ref.alm.ECLIPSES)
            unfound = sum(1 for e in events if e["kind"] in ref.alm.ECLIPSES and math.isnan(e["ref"]))
        else:
            mine = [e for e in events if ref.group_of(e["kind"]) and ref.group_of(e["kind"])[0] == name]
            searched, unfound = len(mine), sum(1 for e in mine if math.isnan(e["ref"]))
        out[name] = {"unit": unit, "goal": goal, "count": len(values), "searched": searched,
                     "unfound": unfound, "columns": columns, "worst": worst}
    return out


def missed_goals(stats):
    missed = []
    for name, s in stats.items():
        largest = s["columns"]["precise"][0]
        if s["goal"] is not None and not largest <= s["goal"]:
            missed.append((name, f"largest {number(largest, s['unit'])} {s['unit']}, goal ≤ {s['goal']:g}"))
    rms = stats["the Moon's phases"]["columns"]["precise"][1]
    if not rms <= ref.PHASES_RMS_GOAL:
        missed.append(("the Moon's phases", f"rms {rms:.2f} s, goal ≤ {ref.PHASES_RMS_GOAL:g}"))
    return missed


def body_name(e):
    if e["kind"] in ("planet_conjunction", "moon_conjunction"):
        return f"{NAMES[BODIES[e['body'] - 1]]}–{NAMES[BODIES[e['other'] - 1]]}"
    return NAMES[BODIES[e["body"] - 1]]


def kind_table(stats):
    lines = ["| kind | unit | goal | events | " + " | ".join(f"{t}, max / rms" for _, t in WITH_RMS)
             + f" | {COLUMNS[-1][1]}, max | precise theory's worst |",
             "|---|---|---:|---:|" + "---:|" * len(COLUMNS) + "---|"]
    for name, s in stats.items():
        unit, goal = s["unit"], s["goal"]
        cells = [f"{number(s['columns'][k][0], unit)} / {number(s['columns'][k][1], unit)}" for k, _ in WITH_RMS]
        worst = s["worst"]
        where = "" if worst is None else f"{body_name(worst)} {date_text(worst['jd'])}" + (
            f" {worst['place']}" if "place" in worst else "")
        goal_text = "—" if goal is None else f"≤ {goal:g}"
        met = "" if goal is None else (" (met)" if s["columns"]["precise"][0] <= goal else " (**missed**)")
        lines.append(f"| {name} | {unit} | {goal_text}{met} | {s['count']} | " + " | ".join(cells)
                     + f" | {number(s['columns']['program_ut'][0], unit)} | {where} |")
    return lines


def body_table(events):
    """The precise theory's and ephem's largest error per group and body, for
    the planets' groups and the day's events."""
    groups = [g for g in ref.GROUPS if g[0] in (
        "conjunctions and oppositions with the Sun", "greatest elongations", "stations",
        "conjunctions of two planets", "rise and set", "transit")]
    lines = ["| kind | body | events | precise theory, max | python3-ephem, max | program's theory (TT), max |",
             "|---|---|---:|---:|---:|---:|"]
    for name, unit, _, _ in groups:
        by_body = {}
        for key in BODY_COLUMNS:
            values, kept = errors(events, name, key)
            for v, e in zip(values, kept):
                label = body_name(e)
                by_body.setdefault(label, {}).setdefault(key, []).append(v)
        order = sorted(by_body, key=lambda b: [NAMES[x] for x in BODIES].index(b.split("–")[0])
                       * 10 + ([NAMES[x] for x in BODIES].index(b.split("–")[1]) if "–" in b else 0))
        for label in order:
            cells = [number(max(abs(x) for x in by_body[label].get(k, [math.nan])), unit) for k in BODY_COLUMNS]
            lines.append(f"| {name} ({unit}) | {label} | {len(by_body[label]['precise'])} | " + " | ".join(cells) + " |")
    return lines


def saturn_uranus(events):
    lines = []
    for e in events:
        if e["kind"] == "planet_conjunction" and e["body"] == 5 and e["other"] == 6 and \
                2032 <= pref.decimal_year(e["jd"]) < 2033:
            lines.append(
                f"The conjunction of Saturn and Uranus of 2032: DE431 {date_text(e['ref'])}:"
                f"{(e['ref'] * 1440 % 1) * 60:04.1f} UT; the precise theory "
                f"{(e['jd'] - e['ref']) * 1440:+.1f} min, python3-ephem "
                f"{(e.get('ephem', math.nan) - e['ref']) * 1440:+.1f} min, the program's theory "
                f"{(e['program'] - e['ref']) / 1.0:+.2f} days (as UT; it listed it on "
                f"{date_text(e['program'])[:10]}).")
    return lines


# Why the precise theory's largest error of a kind can exceed python3-ephem's.
MOON_SERIES = ("the Moon's series, ELP-2000/82 in Meeus's truncation to 60 + 60 terms (13.9″ from DE431 "
               "at worst over 1800–2200, where python3-ephem's fuller series is within 0.6″; its distance "
               "within 15 km), sets the limit")
DAY_SEARCH = ("the day's search bisects each event to within a second (`event_precision`), the floor of every "
              "body's figure (about 0.5 s), where python3-ephem refines further; the largest, the Moon's, add "
              "its series' error")
REASONS = {
    "the Moon's phases": MOON_SERIES, "perigee and apogee": MOON_SERIES,
    "lunar eclipses, greatest": MOON_SERIES, "lunar eclipses, contacts": MOON_SERIES,
    "lunar eclipses, magnitudes": MOON_SERIES, "the Moon's nodes": MOON_SERIES,
    "conjunctions of the Moon and a planet": MOON_SERIES,
    "rise and set": DAY_SEARCH, "transit": DAY_SEARCH, "twilight": DAY_SEARCH,
    "conjunctions of two planets": "the largest are the slow pairs of Jupiter to Neptune, whose longitudes "
    "approach at a few arcseconds an hour, so that VSOP87's own error for Uranus and Neptune (up to 2.1″ and "
    "3.3″) becomes minutes; python3-ephem, of the same theory, is as far",
}


def worse_than_ephem(stats):
    """The kinds whose largest error of the precise theory exceeds
    python3-ephem's, by reason: lines of text."""
    by_reason = {}
    for name, s in stats.items():
        mine, theirs = s["columns"]["precise"][0], s["columns"]["ephem"][0]
        if mine > theirs:
            by_reason.setdefault(REASONS.get(name, "no reason known"), []).append(
                f"{name} ({number(mine, s['unit'])} against {number(theirs, s['unit'])} {s['unit']})")
    return ["; ".join(kinds) + ": " + reason for reason, kinds in by_reason.items()]


def section(events, stats):
    import ephem

    missed = missed_goals(stats)
    unfound = sum(s["unfound"] for n, s in stats.items() if n != "lunar eclipses, magnitudes")
    lines = [BEGIN, "", "## The almanac per kind against DE431", "",
             "Both theories' almanac and python3-ephem's against JPL's DE431, per kind of event "
             "(`tools/accuracy/precise_almanac_report.py`, `precise_almanac_reference.py`):", "",
             f"- **Events**: the library's `almanac_events` (through `tools/accuracy/almanac_probe`) "
             f"over one year in each decade of 1800–2199 (the years of the positions above) and every "
             f"year of {MOON_YEARS[0]}–{MOON_YEARS[1] - 1} for the Sun's and the planets' kinds, "
             f"{MOON_YEARS[0]}–{MOON_YEARS[1] - 1} for the Moon's (phases, perigees and apogees, "
             "nodes, conjunctions with the planets, eclipses); the rises, sets, transits and "
             f"twilights of `day_events` (through `tools/accuracy/observer_probe`) on every "
             f"{DAY_STEP}th local day of {MOON_YEARS[0]}–{MOON_YEARS[1] - 1} at "
             + " and ".join(f"{p[0]} ({p[1]:g}°, {p[2]:g}°, {p[3]:g} m)" for p in PLACES) + ". "
             "The precise theory is given DE431's own ΔT (the `--delta-t` and `delta_t=` "
             "override; the value at the middle of each 32-day part of the search, or of the day), "
             "so that the theory is measured apart from the ΔT model.",
             "- **Reference instants**: each event found again on DE431's places near the precise "
             "theory's instant (the Swiss Ephemeris with Debian's DE431 files, "
             "`tools/accuracy/de431_probe`): a root of the quantity that the library's almanac "
             "searches (the apparent ecliptic longitudes and latitudes of the true equinox of the "
             "date, the distances, the Moon's angle from the shadow's axis opposite the Sun's "
             "apparent place with Danjon's rule; for a place the topocentric altitude and hour "
             "angle with the apparent sidereal time), or of its derivative for an extreme, to "
             "0.01 s; the eclipses' magnitudes at DE431's greatest instant.",
             f"- **python3-ephem** {ephem.__version__} in the same run: its own functions for the "
             "phases (`next_new_moon` …), the seasons (`next_vernal_equinox` …) and the day's events "
             "(`next_rising`, `next_setting`, `next_transit`, no refraction, the same levels), the "
             "same search on its apparent places for the rest, its instants moved to DE431's ΔT.",
             "- **Precise, its own ΔT**: the precise theory with the library's ΔT, as a user meets "
             "it, each event paired with the one given DE431's ΔT: the difference of the two ΔT "
             "(see ΔT above: within 0.07 s from 1962 to 2022, seconds to a minute outside) added.",
             "- **Program's theory**: its own almanac, each event paired with the precise "
             "theory's of the same kind and bodies; \"as TT\" its instant taken as the dynamical "
             "time it is (its theory apart from ΔT), \"as UT\" as a user reads it. The day's events "
             "are universal time in both theories.",
             "- **Errors**: the instant less DE431's (the magnitudes: umbral and penumbral, less "
             "DE431's). The library's instants are rounded to the whole second (the almanac) or "
             "found to the second (the day), which is the floor of the precise theory's figures.",
             ""]
    lines += kind_table(stats)
    lines += [""]
    rms = stats["the Moon's phases"]["columns"]["precise"][1]
    lines.append(f"The Moon's phases, rms of the precise theory: {rms:.2f} s (goal ≤ "
                 f"{ref.PHASES_RMS_GOAL:g} s).")
    lines += [""] + saturn_uranus(events)
    lines += ["", f"Events without a reference instant (no change of sign within the search's bracket "
              f"around the library's instant): {unfound}" + (
                  ": " + "; ".join(f"{e['kind']} {body_name(e)} {date_text(e['jd'])}" + (
                      f" {e['place']}" if "place" in e else "")
                      for e in events if math.isnan(e["ref"])) if unfound else "") + "."]
    lines += [""]
    if missed:
        lines += ["Goals of the precise theory missed: " + "; ".join(f"{n} ({t})" for n, t in missed) + "."]
    else:
        lines += ["Every goal of the precise theory is met."]
    worse = worse_than_ephem(stats)
    if worse:
        lines += ["", "Where the precise theory's largest error exceeds python3-ephem's:", ""]
        lines += [f"- {text}." for text in worse]
    lines += ["", "Per body, the largest errors of the planets' kinds and of the day's events:", ""]
    lines += body_table(events)
    lines += ["", f"![The almanac per kind against DE431]({PLOT})", "",
              "Regenerate this section and its plot with `/usr/bin/python3 "
              "tools/accuracy/precise_almanac_report.py --build build` (about 2 minutes on 15 cores; "
              "`report.py` keeps the section). `ctest -R precise_almanac_accuracy` holds the precise "
              "theory to the goals on a sample of it.", "", END]
    return lines


def plot(events, stats, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    shown = [n for n, u, g, _ in ref.GROUPS if g is not None]
    fig, axes = plt.subplots(4, 3, figsize=(13, 12))
    for ax, name in zip(axes.flat, shown):
        unit, goal = stats[name]["unit"], stats[name]["goal"]
        for key, colour, marker, label in (("ephem", "0.6", "x", "python3-ephem"),
                                           ("precise", "tab:blue", ".", "precise theory")):
            values, kept = errors(events, name, key)
            years = [pref.decimal_year(e["jd"]) for e in kept]
            ax.plot(years, values, marker, ms=2.5, color=colour, label=label, linestyle="none")
        ax.axhline(goal, color="tab:red", ls="--", lw=0.8, label="goal")
        ax.axhline(-goal, color="tab:red", ls="--", lw=0.8)
        ax.set_title(name, fontsize=9)
        ax.set_ylabel(f"less DE431 ({unit})", fontsize=8)
        ax.grid(alpha=0.3)
    for ax in axes.flat[len(shown):]:
        ax.axis("off")
    axes.flat[0].legend(fontsize="x-small", loc="upper left")
    fig.suptitle("The almanac per kind against DE431 (DE431's ΔT given): the precise theory and python3-ephem")
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="build folder with the probes")
    args = parser.parse_args()
    events = collect(probes(args.build), SLOW_YEARS, MOON_YEARS, PLACES, DAY_STEP)
    stats = summary(events)
    lines = section(events, stats)
    docs = os.path.join(HERE, "..", "..", "docs")
    print(write_section(os.path.join(docs, "ACCURACY.md"), BEGIN, END, lines))
    plot(events, stats, os.path.join(docs, PLOT))


if __name__ == "__main__":
    main()
