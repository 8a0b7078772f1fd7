"""The manual pages as man shows them: rendered by `man --warnings -l` at 80
columns without a single warning, every section there, every option that a
program's --help lists present in its page, and every example's output the
built program's real output.

Usage: /usr/bin/python3 test_man_pages.py MAN_DIR PATH_TO_PLANETE PATH_TO_PLANETE_TABEL

MAN_DIR holds the configured pages planete.1 and planete-tabel.1. Without
`man` the test is skipped (exit 77); under CI=true that is a failure.
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

MAN_DIR = None
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PROGRAMS = {}  # page name -> path of the program it documents
TIMEOUT = 60

SECTIONS = [
    "NAME",
    "SYNOPSIS",
    "DESCRIPTION",
    "OPTIONS",
    "KEYS OF THE LINE EDITOR",
    "NUMBER FORMS",
    "EXIT STATUS",
    "ENVIRONMENT",
    "FILES",
    "ACCURACY",
    "EXAMPLES",
    "SEE ALSO",
]
EXIT_CODES = {"planete": ["0", "1", "106", "200", "205", "207", "255"], "planete-tabel": ["0", "1", "2"]}

# The only escapes an example block of a page may hold, and what they stand for.
EXAMPLE_ESCAPES = {"\\-": "-", "\\e": "\\", "\\&": ""}


def skip_or_fail(reason):
    if os.environ.get("CI") == "true":
        print(f"FAILED: {reason} (required under CI=true)")
        raise SystemExit(1)
    print(f"SKIPPED: {reason}")
    raise SystemExit(77)


def render(page):
    """The page as man shows it at 80 columns; fails on any warning."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANPAGER="cat", PAGER="cat")
    done = subprocess.run(
        ["man", "--warnings", "-l", os.path.join(MAN_DIR, page + ".1")],
        capture_output=True,
        env=env,
        timeout=TIMEOUT,
    )
    if done.returncode != 0 or done.stderr:
        raise AssertionError(f"man {page}: exit {done.returncode}, warnings:\n{done.stderr.decode()}")
    return done.stdout.decode("utf-8")


def sections(text):
    """Section heading (a line at column 0) -> the lines under it."""
    result, current = {}, None
    for line in text.splitlines()[1:-1]:  # the header and footer lines aside
        if line and not line[0].isspace():
            current = line
            result[current] = []
        elif current is not None:
            result[current].append(line)
    return result


def help_options(page):
    """The options that the program's --help lists under "Optiuni:"."""
    done = subprocess.run([PROGRAMS[page], "--help"], capture_output=True, timeout=TIMEOUT, check=True)
    block = done.stdout.decode("ascii").split("Optiuni:\n", 1)[1].split("\n\n", 1)[0]
    return sorted(set(re.findall(r"--[a-z]+(?:-[a-z]+)*", block)))


def squeezed(lines):
    """Lines as man shows them: trailing blanks gone, runs of empty lines as one."""
    out = []
    for line in (line.rstrip() for line in lines):
        if not (line == "" and out and out[-1] == ""):
            out.append(line)
    return out


def run_example(command):
    """The output of a command of an EXAMPLES section, run with the built
    programs first on PATH; CR LF line ends as the terminal shows them."""
    dirs = {os.path.dirname(path) for path in PROGRAMS.values()}
    env = dict(os.environ, PATH=os.pathsep.join([*dirs, os.environ["PATH"]]))
    done = subprocess.run(["sh", "-c", command], capture_output=True, env=env, timeout=TIMEOUT)
    return done.stdout.decode("ascii").replace("\r\n", "\n")


def rendered_examples(text):
    """(command, the lines below it to the end of the section, without the
    command's indentation) of each "$ command" of the EXAMPLES section; a
    command continues on the next line after a trailing backslash."""
    lines = sections(text)["EXAMPLES"]
    examples = []
    for i, line in enumerate(lines):
        if not line.lstrip().startswith("$ ") or (i > 0 and lines[i - 1].endswith("\\")):
            continue
        indent = len(line) - len(line.lstrip())
        command = [line.lstrip()[2:]]
        j = i
        while command[-1].endswith("\\"):
            j += 1
            command.append(lines[j].strip())
        below = [rest[indent:] if rest.startswith(" " * indent) else rest for rest in lines[j + 1 :]]
        examples.append(("\n".join(command), below))
    return examples


def source_examples(page):
    """(command, block text) of each example block (.EX to .EE that starts
    with "$ ") of the page's source, with its escapes resolved."""
    with open(os.path.join(MAN_DIR, page + ".1"), encoding="ascii") as f:
        source = f.read()
    examples = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE\n", source, re.S | re.M):
        if not block.startswith("$ "):
            continue
        leftover = re.sub(r"\\[-e&]", "", block)
        if "\\" in leftover:
            raise AssertionError(f"{page}: an escape other than {list(EXAMPLE_ESCAPES)} in\n{block}")
        text = re.sub(r"\\[-e&]", lambda m: EXAMPLE_ESCAPES[m.group(0)], block)
        first, _, rest = text.partition("\n")
        command = [first[2:]]
        while command[-1].endswith("\\"):
            line, _, rest = rest.partition("\n")
            command.append(line.strip())
        examples.append(("\n".join(command), rest))
    return examples


class Pages(unittest.TestCase):
    maxDiff = None

    def test_each_renders_without_warnings_within_80_columns_with_every_section(self):
        for page in PROGRAMS:
            with self.subTest(page):
                text = render(page)
                wide = [line for line in text.splitlines() if len(line) > 80]
                self.assertEqual(wide, [], "wider than 80 columns")
                self.assertEqual([s for s in SECTIONS if s not in sections(text)], [], "sections missing")
                version = subprocess.run([PROGRAMS[page], "--version"], capture_output=True, check=True)
                number = version.stdout.decode("ascii").split()[-1]
                self.assertIn(f"planete {number}", text.splitlines()[-1], "the program's version in the footer")

    def test_every_option_of_the_help_is_in_the_page(self):
        for page in PROGRAMS:
            with self.subTest(page):
                text = render(page)
                options = help_options(page)
                self.assertGreater(len(options), 1, "no options found in --help")
                missing = [o for o in options if not re.search(rf"(?<![\w-]){o}(?![\w-])", text)]
                self.assertEqual(missing, [], "options of --help missing from the page")

    def test_every_exit_status_is_in_its_section(self):
        for page, codes in EXIT_CODES.items():
            with self.subTest(page):
                status = "\n".join(sections(render(page))["EXIT STATUS"])
                missing = [c for c in codes if not re.search(rf"^ +{c}\b|, {c}\b", status, re.M)]
                self.assertEqual(missing, [], "exit statuses without their entry")

    def test_no_option_is_parted_from_its_bracket_or_its_value(self):
        # "(--presiune 0" reads as one word: at 80 columns no line ends with
        # an opening bracket (broken after it, hyphenated or not), and no
        # option ends a line whose next line starts with its number.
        for page in PROGRAMS:
            with self.subTest(page):
                text = render(page)
                parted = re.findall(r".*[(\[][-\u2010]?\n.*", text)
                parted += re.findall(r".*(?<![\w-])--[a-z-]+\n\s+[-+]?\d.*", text)
                self.assertEqual(parted, [])

    def test_fault_locations_name_the_routines_that_report_faults(self):
        # The high bytes a page (and the README) names are those of the
        # routines in docs/FAULTS.md's table, no more and no fewer.
        with open(os.path.join(SOURCE_DIR, "docs", "FAULTS.md"), encoding="utf-8") as f:
            faults = f.read()
        routines = sorted({code[:2] for code in re.findall(r"^\| `([0-9A-F]{4})` \| `\w+` \|", faults, re.M)})
        self.assertGreater(len(routines), 1, "no routine table in docs/FAULTS.md")
        with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        texts = {"planete": " ".join(render("planete").split()), "README.md": readme}
        for name, text in texts.items():
            with self.subTest(name):
                lists = re.findall(r"high byte: ([^)]*)\)", text)
                self.assertEqual(len(lists), 1, "one list of the routines' high bytes")
                self.assertEqual(sorted(re.findall(r"\b([0-9A-F]{2}) [a-zA-Z]", lists[0])), routines)

    def test_examples_show_the_programs_real_output(self):
        for page in PROGRAMS:
            text = render(page)
            shown = rendered_examples(text)
            exact = source_examples(page)
            self.assertGreater(len(shown), 0, f"{page}: no example")
            self.assertEqual([c for c, _ in shown], [c for c, _ in exact])
            for (command, below), (_, block) in zip(shown, exact):
                with self.subTest(page=page, command=command):
                    output = run_example(command)
                    self.assertNotEqual(output, "")
                    # The source holds the output byte for byte; man shows it
                    # without trailing blanks and with runs of empty lines as one.
                    self.assertEqual(block, output)
                    expected = squeezed(output.splitlines())
                    self.assertEqual(squeezed(below)[: len(expected)], expected)


if __name__ == "__main__":
    MAN_DIR = sys.argv[1]
    PROGRAMS = {"planete": os.path.abspath(sys.argv[2]), "planete-tabel": os.path.abspath(sys.argv[3])}
    if shutil.which("man") is None:
        skip_or_fail("man is missing (Debian package man-db)")
    unittest.main(argv=sys.argv[:1], verbosity=2)
