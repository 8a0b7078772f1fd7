"""The bash completion of planete-tabel, as bash gives it: the file the build
writes from the option table, sourced after bash-completion, asked for the
completions of a few command lines and for every option of the table's
listing.

Usage: /usr/bin/python3 test_completion.py PATH_TO_THE_COMPLETION_FILE PATH_TO_TABEL_OPTION_DOCS
"""

import os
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


def complete(line):
    """The words bash offers at the end of line, a command line of planete-tabel."""
    script = (
        f"source {shlex.quote(BASH_COMPLETION)}\n"
        f"source {shlex.quote(COMPLETION)}\n"
        "COMP_LINE=$1; COMP_POINT=${#COMP_LINE}\n"
        "read -r -a COMP_WORDS <<< \"$COMP_LINE\"\n"
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
        "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
        "$(complete -p planete-tabel | sed 's/.*-F \\([^ ]*\\).*/\\1/') planete-tabel "
        "\"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n"
    )
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", script, "bash", line],
                          capture_output=True, timeout=TIMEOUT, text=True)
    if done.returncode != 0 or done.stderr:
        raise AssertionError(f"{line!r}: exit {done.returncode}, {done.stderr!r}")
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
            with self.subTest(line=line):
                self.assertEqual(complete(line), sorted(words))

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
