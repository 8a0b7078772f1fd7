"""The one list of prerequisites, scripts/prerequisites.txt, against what
reads it and what tells of it: the scripts' checks (run on a list of missing
packages), the package list of .ci/run (its first lines run as they are) and
the README's lists of packages.

Usage: /usr/bin/python3 test_prerequisites.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
TIMEOUT = 20
KINDS = {"command", "file", "glob", "python"}
USERS = {"test", "python", "windows", "run", "ci"}


def entries():
    """(package, kind, what, users) of each line of the list."""
    rows = []
    with open(os.path.join(SOURCE, "scripts", "prerequisites.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 4:
                raise AssertionError(f"prerequisites.txt:{number}: {len(fields)} fields: {line!r}")
            rows.append((fields[0], fields[1], fields[2], set(fields[3].split(","))))
    return rows


def packages_of(user):
    return {package for package, _, _, users in entries() if user in users}


def bash(script, cwd=None):
    return subprocess.run(["bash", "-c", script], cwd=cwd or SOURCE, capture_output=True,
                          text=True, timeout=TIMEOUT)


def readme():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        return f.read()


def quoted_names(text):
    return set(re.findall(r"`([^`]+)`", text))


class TheList(unittest.TestCase):
    def test_every_line_has_a_known_check_and_users(self):
        rows = entries()
        self.assertTrue(rows)
        for package, kind, what, users in rows:
            self.assertIn(kind, KINDS, package)
            self.assertTrue(users <= USERS, f"{package}: {sorted(users - USERS)}")
            self.assertTrue(what, package)

    def test_each_script_checks_its_own_lines(self):
        for script, user in (("scripts/test", "test"), ("scripts/test", "python"),
                             ("scripts/test-windows", "windows"), ("scripts/run", "run")):
            with open(os.path.join(SOURCE, script), encoding="utf-8") as f:
                text = f.read()
            self.assertIn(f"require_prerequisites {user}\n", text, script)
            # No package is named by hand beside the list any more.
            self.assertNotRegex(text, r"require_(command|file|glob|python_module) ", script)

    def test_a_missing_package_stops_with_its_apt_line(self):
        with tempfile.TemporaryDirectory() as scratch:
            fake = os.path.join(scratch, "prerequisites.txt")
            with open(fake, "w", encoding="utf-8") as f:
                f.write("# a comment line\n"
                        "sh              command  sh                     test\n"
                        "no-such-tool    command  no-such-tool-here      test,run\n"
                        "no-such-file    file     /no/such/file          test\n"
                        "no-such-glob    glob     /no/such/*/glob        test\n"
                        "python3-nosuch  python   no_such_module_here    test\n"
                        "for-others      command  no-such-tool-either    windows\n")
            done = bash(f". scripts/prerequisites.sh; prerequisites_list={fake}; "
                        "require_prerequisites test; finish_prerequisites; echo passed")
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertEqual(done.stdout, "")
        self.assertIn("  sudo apt-get install no-such-tool no-such-file no-such-glob python3-nosuch\n",
                      done.stderr)
        for line in ("lipseste: comanda 'no-such-tool-here' (pachetul Debian 'no-such-tool')",
                     "lipseste: /no/such/file (pachetul Debian 'no-such-file')",
                     "lipseste: /no/such/*/glob (pachetul Debian 'no-such-glob')",
                     "lipseste: modulul Python 'no_such_module_here' pentru /usr/bin/python3 "
                     "(pachetul Debian 'python3-nosuch')"):
            self.assertIn(line + "\n", done.stderr)
        self.assertNotIn("for-others", done.stderr)
        self.assertNotIn("'sh'", done.stderr)

    def test_ci_installs_every_package_of_the_list(self):
        # The lines of .ci/run before its loop over the packages, run from its
        # folder as the script runs them (it changes to the top folder).
        with open(os.path.join(SOURCE, ".ci", "run"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        head = lines[: next(k for k, line in enumerate(lines) if line.startswith("missing=("))]
        done = bash("set -- ; " + "\n".join(line.replace('"$0"', '"./run"') for line in head)
                    + '\nprintf "%s\\n" "${packages[@]}"', cwd=os.path.join(SOURCE, ".ci"))
        self.assertEqual(done.returncode, 0, done.stderr)
        listed = done.stdout.split()
        self.assertEqual(len(listed), len(set(listed)), listed)
        self.assertEqual(set(listed), {package for package, _, _, _ in entries()})


class TheReadme(unittest.TestCase):
    def test_build_and_test_names_what_scripts_test_checks(self):
        text = readme()
        sentence = re.search(r"On a Debian machine with (.*?):\n", text, re.S)
        self.assertIsNotNone(sentence)
        self.assertEqual(quoted_names(sentence.group(1)), packages_of("test"))

    def test_the_python_section_names_what_its_tests_need(self):
        text = readme()
        section = text[text.index("\n## Python\n"):]
        paragraph = section[: section.index("\n\n", section.index("apt-get install"))]
        every = {package for package, _, _, _ in entries()}
        names = {n for n in quoted_names(paragraph)
                 if n in every or re.fullmatch(r"python3-[a-z0-9.-]+|[a-z0-9.+-]+-dev", n)}
        self.assertEqual(names, packages_of("python"))

    def test_the_windows_section_names_what_its_script_adds(self):
        text = readme()
        sentence = re.search(r"with mingw-w64 \(packages(.*?)\):", text, re.S)
        self.assertIsNotNone(sentence)
        named = quoted_names(sentence.group(1))
        self.assertTrue(named <= packages_of("windows"), sorted(named - packages_of("windows")))
        self.assertEqual(packages_of("windows") - packages_of("test") - named, set())


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
