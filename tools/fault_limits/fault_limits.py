#!/usr/bin/python3
"""Finds the limits of docs/FAULTS.md again and holds the document to them.

    /usr/bin/python3 tools/fault_limits/fault_limits.py [--build build] [--step 10]

builds the tool fault_limits in the build folder (configured as usual, with
the tests), runs its bisection (`fault_limits limits`) and its scan
(`fault_limits scan STEP`), prints both, and then checks docs/FAULTS.md: each
first fault and its neighbour must appear there as the tool writes them (17
significant digits), and every location that the scan met must be listed.
Exit 0 when the document agrees, 1 when it does not. The scan takes about a
minute with the default step of 10 days.
"""
import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def run(command):
    print("$", " ".join(str(part) for part in command), flush=True)
    done = subprocess.run(command, check=True, capture_output=True, text=True)
    sys.stdout.write(done.stdout)
    return done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build folder")
    parser.add_argument("--step", default="10", help="days between the dates of the scan")
    args = parser.parse_args()

    run(["cmake", "--build", args.build, "--target", "fault_limits"])
    tool = pathlib.Path(args.build) / "tools" / "fault_limits" / "fault_limits"
    limits = run([tool, "limits"])
    scan = run([tool, "scan", args.step])

    document = (ROOT / "docs" / "FAULTS.md").read_text(encoding="utf-8")
    # The document writes a minus as −, an exponent without its +, and the
    # limits that hold for both signs once, as magnitudes.
    plain = document.replace("−", "-")
    missing = []
    for match in re.finditer(r"first at \S+ (\S+) \(.*?\): (.*?); its neighbour (\S+) ", limits):
        for value in (match.group(1), match.group(3)):
            written = value.replace("e+", "e")
            if written not in plain and not (written[0] == "-" and written[1:] in plain):
                missing.append(f"the limit {value}")
    for location in sorted(set(re.findall(r"^  (\d{3} at [0-9A-F]{4}:[0-9A-F]{4}):", scan, re.M))):
        number, place = location.split(" at ")
        if f"{number} at {place}" not in document:
            missing.append(f"the location {location}")
    if missing:
        print("docs/FAULTS.md does not give " + ", ".join(missing))
        return 1
    print("docs/FAULTS.md gives every limit and every location found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
