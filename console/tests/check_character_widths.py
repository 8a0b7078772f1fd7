"""The committed width table (console/character_width_table.cpp) is what
scripts/character_widths.py makes from the Unicode character database that
Debian's unicode-data package installs. Skipped (exit 77) when the package is
not installed (a failure under CI=true, where .ci/run installs it), or when it
holds another Unicode version than the one the table was made from: the build
never needs it.

Usage: /usr/bin/python3 check_character_widths.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys

UNICODE_DIR = "/usr/share/unicode"


def main():
    source = sys.argv[1]
    widths = os.path.join(UNICODE_DIR, "EastAsianWidth.txt")
    if not os.path.exists(widths):
        print(f"SKIPPED: {UNICODE_DIR} is missing (Debian package unicode-data)")
        return 1 if os.environ.get("CI") == "true" else 77
    with open(widths, encoding="utf-8") as f:
        installed = re.search(r"EastAsianWidth-([0-9.]+)\.txt", f.readline())
    table_path = os.path.join(source, "console", "character_width_table.cpp")
    with open(table_path, encoding="utf-8") as f:
        made_from = re.search(r"Unicode ([0-9.]+) character database", f.read(400))
    if not installed or not made_from or installed.group(1) != made_from.group(1):
        found = installed.group(1) if installed else "an unknown version"
        print(f"SKIPPED: {UNICODE_DIR} holds Unicode {found}, the table was made from "
              f"{made_from.group(1) if made_from else 'an unknown version'}")
        return 77
    fresh = subprocess.run(
        [sys.executable, os.path.join(source, "scripts", "character_widths.py"), UNICODE_DIR],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    with open(table_path, encoding="utf-8") as f:
        committed = f.read()
    if fresh != committed:
        print("console/character_width_table.cpp differs from a fresh run of scripts/character_widths.py")
        return 1
    print(f"the committed table is the one generated from {UNICODE_DIR}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
