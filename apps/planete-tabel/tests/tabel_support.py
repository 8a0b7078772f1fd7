"""What the tests of the built planete-tabel share: the program, taken from
the script's command line once (tests/support/program_under_test.py), the
guard against a hang, its runs, and what they compare its answers with.

    take_program(n)             in the script's main: the program's path, and
                                the n arguments after it (returned)
    program(*args)              the command line that runs it with args
    run(args, stdin=b"")        (exit code, standard output, standard error),
                                the streams as text
    run_bytes(args, **streams)  the finished run (subprocess.CompletedProcess),
                                its streams as bytes; standard input empty
                                unless input= or stdin= is given
    TIMEOUT                     seconds a run may take before it counts as hung
    REFUSAL_HINT                the line under a refused command line's message
    write_error(errno)          the message of an output that failed so
    significand(text)           a decimal number's digits and exponent, to
                                compare a figure with the shortest form

Every run meets each signal with its default action (default_signals), as
from a shell. Importing this module puts tests/support on the import path.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
from program_under_test import PROGRAM_ARGS, take_program  # noqa: E402, F401
from terminal_harness import default_signals  # noqa: E402

# A guard against a hang, not a measure of speed.
TIMEOUT = 60

# The one line under a refused command line's message (the usage is --help's).
REFUSAL_HINT = "Incercati 'planete-tabel --help'."

def program(*args):
    """The command line that runs the program with args."""
    return [*PROGRAM_ARGS, *args]


def run(args, stdin=b""):
    done = run_bytes(args, input=stdin)
    return done.returncode, done.stdout.decode("ascii"), done.stderr.decode("ascii")


def run_bytes(args, **streams):
    """The finished run of the program with args (str or bytes), its streams
    as bytes."""
    streams.setdefault("stdout", subprocess.PIPE)
    streams.setdefault("stderr", subprocess.PIPE)
    if "input" not in streams:
        streams.setdefault("stdin", subprocess.DEVNULL)
    streams.setdefault("preexec_fn", default_signals)
    return subprocess.run(program(*args), timeout=TIMEOUT, **streams)


def write_error(number):
    """The message of an output that failed with errno `number`."""
    return b"planete-tabel: eroare la scrierea iesirii: " + os.strerror(number).encode() + b"\n"


def significand(text):
    """(sign, digits without leading or trailing zeros, decimal exponent of
    the first digit) of a decimal number."""
    mantissa, _, exponent = text.lower().partition("e")
    sign = mantissa.startswith("-")
    whole, _, fraction = mantissa.lstrip("-").partition(".")
    digits = (whole + fraction).lstrip("0")
    place = len(whole) - (len(whole + fraction) - len((whole + fraction).lstrip("0")))
    return sign, digits.rstrip("0"), place + int(exponent or 0)
