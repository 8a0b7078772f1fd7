"""The bash completion of planete-tabel, as bash gives it at Tab: the file the
build writes from the option table, sourced in a fresh `bash --norc` (nothing
else loaded, as in a root shell without bash-completion) and after
bash-completion, its function called with COMP_WORDS and COMP_CWORD as bash
sets them; asked for the completions of a few command lines and for every
option of the table's listing.

Usage: /usr/bin/python3 test_completion.py PATH_TO_THE_COMPLETION_FILE PATH_TO_TABEL_OPTION_DOCS
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
from terminal_harness import skip_or_fail  # noqa: E402

COMPLETION = None
DOCS = None  # tabel_option_docs, whose listing holds the options of the table
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
TIMEOUT = 10

BODIES = ["mercur", "venus", "marte", "jupiter", "saturn", "uranus", "neptun", "soare", "luna"]

# The shells the file is sourced in: a fresh one, and one with bash-completion.
FRESH, WITH_BASH_COMPLETION = "fresh", "bash-completion"


def tab_words(line):
    """COMP_WORDS as bash makes them at Tab at the end of line: words apart by
    blanks, and the characters of COMP_WORDBREAKS that the values here hold
    ('=', ':') words of their own; an empty last word after a blank."""
    words = [part for word in line.split() for part in re.split(r"([=:]+)", word) if part]
    return words + [""] if line.endswith(" ") else words


def complete(line, shell=FRESH):
    """The words bash offers at the end of line, a command line of planete-tabel."""
    loads = f"source {shlex.quote(BASH_COMPLETION)}\n" if shell == WITH_BASH_COMPLETION else ""
    script = (
        loads
        + f"source {shlex.quote(COMPLETION)}\n"
        "COMP_LINE=$1; COMP_POINT=${#COMP_LINE}; shift\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(( $# - 1 ))\n"
        "$(complete -p planete-tabel | sed 's/.*-F \\([^ ]*\\).*/\\1/') planete-tabel "
        "\"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n"
    )
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", script, "bash", line, *tab_words(line)],
                          capture_output=True, timeout=TIMEOUT, text=True, env={"PATH": os.environ["PATH"]})
    if done.returncode != 0 or done.stderr:
        raise AssertionError(f"{line!r} ({shell}): exit {done.returncode}, {done.stderr!r}")
    return sorted(w for w in done.stdout.split("\n") if w)


class Completion(unittest.TestCase):
    def test_the_file_names_its_function_for_the_program(self):
        with open(COMPLETION, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("complete -F _planete_tabel planete-tabel", text)

    def test_the_words_offered(self):
        cases = [
            ("planete-tabel --for", ["--format"]),
            ("planete-tabel --format ", ["csv", "text"]),
            ("planete-tabel --format t", ["text"]),
            ("planete-tabel --loc", ["--loc", "--location"]),
            ("planete-tabel --fu", ["--fus"]),
            ("planete-tabel --utc", ["--utc-offset"]),
            ("planete-tabel --bo", ["--bodies"]),
            ("planete-tabel --ab", ["--above-horizon"]),
            ("planete-tabel --sex", ["--sexagesimal"]),
            ("planete-tabel --bodies ", BODIES),
            ("planete-tabel --bodies m", ["marte", "mercur"]),
            ("planete-tabel --bodies marte,", ["marte," + b for b in BODIES]),
            ("planete-tabel --bodies marte,ju", ["marte,jupiter"]),
            ("planete-tabel --from n", ["now"]),
            ("planete-tabel --pre", ["--precise", "--presiune", "--pressure"]),
            ("planete-tabel --precise --fr", ["--frame", "--from"]),
            ("planete-tabel --precise --frame ", ["apparent", "icrs"]),
            ("planete-tabel --precise --delta-t ", []),
            ("planete-tabel --location ", []),
            # The hidden options of the tests are not offered.
            ("planete-tabel --test", []),
            ("planete-tabel --x", []),
        ]
        for line, words in cases:
            for shell in (FRESH, WITH_BASH_COMPLETION):
                with self.subTest(line=line, shell=shell):
                    self.assertEqual(complete(line, shell), sorted(words))

    def test_a_fresh_shell_has_nothing_of_bash_completion_and_completes_after_equals(self):
        done = subprocess.run(["bash", "--norc", "--noprofile", "-c",
                               f"source {shlex.quote(COMPLETION)}; type _init_completion"],
                              capture_output=True, timeout=TIMEOUT, text=True, env={"PATH": os.environ["PATH"]})
        self.assertNotEqual(done.returncode, 0, "the shell is fresh: no _init_completion")
        self.assertEqual(tab_words("planete-tabel --format=t"), ["planete-tabel", "--format", "=", "t"])
        cases = [
            ("planete-tabel --format=", ["csv", "text"]),
            ("planete-tabel --format=t", ["text"]),
            ("planete-tabel --bodies=marte,ju", ["marte,jupiter"]),
            ("planete-tabel --precise --frame=i", ["icrs"]),
            ("planete-tabel --from=a", ["acum", "azi"]),
            ("planete-tabel --location=", []),
            ("planete-tabel --from 2026-12-26T18:", []),
            ("planete-tabel --from 2026-12-26T18:00 --t", ["--temperature", "--temperatura", "--time-zone", "--to"]),
            ("planete-tabel ", ["acum", "now"]),
        ]
        for line, words in cases:
            for shell in (FRESH, WITH_BASH_COMPLETION):
                with self.subTest(line=line, shell=shell):
                    self.assertEqual(complete(line, shell), sorted(words))

    def test_every_spelling_of_every_option_is_offered_alone_and_with_the_value_it_takes(self):
        done = subprocess.run([DOCS, "listing"], capture_output=True, timeout=TIMEOUT, check=True)
        rows = [line.split("\t") for line in done.stdout.decode("ascii").splitlines()]
        self.assertGreater(len(rows), 15)
        offered = complete("planete-tabel -")
        spellings = [spelling for fields in rows for spelling in fields[0].split(" ")]
        # Every spelling, and nothing else: the hidden options stay hidden.
        self.assertEqual(offered, sorted(spellings))
        for spelling_list, kind, *choices in rows:
            for spelling in spelling_list.split(" "):
                with self.subTest(spelling=spelling, kind=kind):
                    self.assertEqual(complete(f"planete-tabel {spelling[:-1]}").count(spelling), 1)
                    after = complete(f"planete-tabel {spelling} ")
                    if kind in ("choice", "list"):
                        self.assertEqual(after, sorted(choices[0].split(" ")))
                    elif kind == "instant":
                        self.assertEqual(after, ["acum", "azi", "now", "today"])
                    elif kind == "zone":
                        # The zones of the system's database, and none of its tables.
                        self.assertIn("Europe/Bucharest", after)
                        self.assertIn("UTC", after)
                        self.assertFalse([w for w in after if "." in w or w[0].islower()])
                    elif kind != "none":
                        self.assertEqual(after, [], "no words for a value typed by hand")


if __name__ == "__main__":
    COMPLETION, DOCS = sys.argv.pop(1), sys.argv.pop(1)
    if shutil.which("bash") is None:
        skip_or_fail("bash")
    if not os.path.exists(BASH_COMPLETION):
        skip_or_fail("bash-completion (apt-get install bash-completion)")
    unittest.main()
