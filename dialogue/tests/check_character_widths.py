"""The committed width table (dialogue/character_width_table.cpp) is what
scripts/character_widths.py makes from the Unicode character database that
Debian's unicode-data package installs. Skipped (exit 77) when the package is
not installed: the build never needs it.

Usage: /usr/bin/python3 check_character_widths.py SOURCE_DIR
"""

import os
import subprocess
import sys

UNICODE_DIR = "/usr/share/unicode"


def main():
    source = sys.argv[1]
    if not os.path.exists(os.path.join(UNICODE_DIR, "EastAsianWidth.txt")):
        print(f"SKIPPED: {UNICODE_DIR} is missing (Debian package unicode-data)")
        return 77
    fresh = subprocess.run(
        [sys.executable, os.path.join(source, "scripts", "character_widths.py"), UNICODE_DIR],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    with open(os.path.join(source, "dialogue", "character_width_table.cpp"), encoding="utf-8") as f:
        committed = f.read()
    if fresh != committed:
        print("dialogue/character_width_table.cpp differs from a fresh run of scripts/character_widths.py")
        return 1
    print(f"the committed table is the one generated from {UNICODE_DIR}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
