"""planete.exe under wine with its input from a pipe or a file and its output
to a pipe: the same bytes, exit code and (empty) standard error as the Linux
build, on the README's run, on the piped cases of the end-to-end and hostile
tests and on random input; and the same answers to --help and --version.

Usage: /usr/bin/python3 test_pipe_windows.py LINUX_PLANETE PLANETE_EXE
(run by CTest with wine's environment set).
"""

import os
import random
import unittest
from concurrent.futures import ThreadPoolExecutor

from wine_support import command, programs_from_arguments

import test_faults  # noqa: E402 (found through wine_support's path)
import test_pipe  # noqa: E402
from screen_texts import REFERENCE_ANSWERS  # noqa: E402
from terminal_harness import run_piped  # noqa: E402

LINUX = None
WINDOWS = None


def lines(*texts, end="\n"):
    return "".join(text + end for text in texts).encode()


def piped_cases():
    """(name, input bytes, "pipe" or "file")."""
    cases = [(name, data, kind) for name, data, kind, _, _ in test_pipe.CASES]
    # The input ending at each prompt, and inside each answer.
    for count in range(7):
        typed = lines("", *REFERENCE_ANSWERS[:count])
        cases.append((f"input ends at prompt {count + 1}", typed, "pipe"))
        if count > 0:
            cases.append((f"input ends inside answer {count}", typed[:-1], "pipe"))
    # Floating faults and the alignment of a planet within rounding.
    for second, _ in test_faults.CASES:
        cases.append((f"seconds {second}", test_faults.answers_input(second), "pipe"))
    # Answers in every accepted form, a malformed one, NUL and bytes of 128 and more.
    cases += [
        ("hexadecimal and signed answers", lines("", "$7D0", "+1", "1", "12", "-0", ".0", ""), "pipe"),
        ("sixteen bits of 40000", lines("", "40000", "1", "1", "12", "0", "0", ""), "file"),
        ("malformed real", lines("", *REFERENCE_ANSWERS[:5], "1E64"), "pipe"),
        (
            "NUL and invalid UTF-8",
            b"\x00" + lines("20\x0000", *REFERENCE_ANSWERS[1:]) + b"\xc3\x28\xa0\xff\xfe\x80\r\n",
            "file",
        ),
        ("Ctrl-Z is a byte like any other", lines("", "2000\x1a", "1", "1", "12", "0", "0", ""), "pipe"),
    ]
    # Random bytes, as the hostile tests make them.
    rng = random.Random(1957)
    for k in range(60):
        size = rng.choice([1, 10, 100, 1000, 5000])
        alphabet = rng.choice([bytes(range(256)), b"0123456789 \n\r.+-$eE\x1b[", b"1\n"])
        data = bytes(rng.choice(alphabet) for _ in range(size))
        cases.append((f"random input {k}", data, rng.choice(["pipe", "file"])))
    return cases


def outcome(program, data, kind):
    result = run_piped(command(program), data, stdin_kind=kind, timeout=120)
    return result.timed_out, result.exit_code, result.exit_signal, result.output, result.stderr


class PipedLikeLinux(unittest.TestCase):
    maxDiff = None

    def test_same_bytes_and_exit_code_as_linux(self):
        cases = piped_cases()
        with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            windows = list(pool.map(lambda case: outcome(WINDOWS, case[1], case[2]), cases))
        exit_codes = {}
        for (name, data, kind), windows_outcome in zip(cases, windows):
            with self.subTest(name):
                linux_outcome = outcome(LINUX, data, kind)
                self.assertFalse(linux_outcome[0] or windows_outcome[0], "hung")
                self.assertEqual(windows_outcome, linux_outcome)
                exit_codes[linux_outcome[1]] = exit_codes.get(linux_outcome[1], 0) + 1
        print(f"{len(cases)} inputs; exit codes of the Linux build: {dict(sorted(exit_codes.items()))}")
        # The cases reach every way a piped run ends.
        self.assertLessEqual({0, 106, 205, 207, 255}, set(exit_codes))

    def test_help_and_version_are_the_same_bytes(self):
        for args in (["--help"], ["--version"]):
            with self.subTest(args=args):
                linux, windows = (run_piped(command(p, *args), b"", timeout=120) for p in (LINUX, WINDOWS))
                self.assertEqual((windows.exit_code, windows.output, windows.stderr), (linux.exit_code, linux.output, linux.stderr))


if __name__ == "__main__":
    LINUX, WINDOWS = programs_from_arguments(2)
    unittest.main(verbosity=2)
