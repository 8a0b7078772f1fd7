"""What the Windows tests share: the harness of the end-to-end tests, the
command line that runs a program (a .exe under wine), and the start of a test
that compares a Windows program with its Linux build.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "apps", "planete", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "apps", "planete", "tests", "hostile"))

from terminal_harness import skip_or_fail  # noqa: E402


def command(program, *args):
    """The command line of a program: a Windows one under wine (its prefix and
    quiet settings come from CTest's environment)."""
    return ["wine", program, *args] if program.endswith(".exe") else [program, *args]


def programs_from_arguments(count):
    """Takes the first `count` arguments as program paths (for unittest.main,
    which must not see them); skipped or failed (under CI=true) without wine or
    without a Linux program."""
    programs = [os.path.abspath(p) for p in sys.argv[1 : count + 1]]
    del sys.argv[1 : count + 1]
    if shutil.which("wine") is None:
        skip_or_fail("wine")
    for program in programs:
        if not os.access(program, os.X_OK):
            skip_or_fail(program)
    return programs
