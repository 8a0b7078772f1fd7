"""The ZIP for Windows users, as a user meets it: made by cpack in the Windows
build folder, unpacked into an empty folder, holding one folder named as the
archive with both programs, the README, the licence, the manual pages as text
and the documents of docs/ (the accuracy report that --help and the pages
point to) and nothing else; the README's links lead to files in that folder;
the unpacked programs run under wine and import only DLLs of the system.

Usage: /usr/bin/python3 test_zip_windows.py BUILD_DIR VERSION
(run by CTest with wine's environment set).
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from wine_support import command, programs_from_arguments

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "packaging", "tests"))
from readme_links import broken_links, relative_links, without_links  # noqa: E402

BUILD = None
VERSION = None

DOCUMENTS = sorted(os.listdir(os.path.join(SOURCE, "docs")))
CONTENTS = {"planete.exe", "planete-tabel.exe", "README.md", "LICENSE", "planete.txt", "planete-tabel.txt",
            *DOCUMENTS}
# What a Windows installation has of its own (the C runtime msvcrt.dll included).
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ws2_32.dll"}


class WindowsZip(unittest.TestCase):
    def test_unpacked_zip(self):
        with tempfile.TemporaryDirectory() as work:
            done = subprocess.run(["cpack", "-B", work], cwd=BUILD, capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            name = f"planete-{VERSION}-windows-x86_64"
            (archive,) = glob.glob(os.path.join(work, f"{name}.zip"))
            unpacked = os.path.join(work, "unpacked")
            with zipfile.ZipFile(archive) as z:
                files = {n for n in z.namelist() if not n.endswith("/")}
                self.assertEqual(files, {f"{name}/{c}" for c in CONTENTS})
                z.extractall(unpacked)
            self.assertEqual(os.listdir(unpacked), [name], "one folder at the top")
            folder = os.path.join(unpacked, name)
            self.assertIn("ACCURACY.md", DOCUMENTS)
            for document in DOCUMENTS:
                with open(os.path.join(folder, document), "rb") as f, \
                        open(os.path.join(SOURCE, "docs", document), "rb") as g:
                    self.assertEqual(f.read(), g.read(), document)
            readme = os.path.join(folder, "README.md")
            with open(readme, encoding="utf-8") as f, open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as g:
                self.assertEqual(without_links(f.read()), without_links(g.read()), "only the links differ")
            with open(readme, encoding="utf-8") as f:
                self.assertLessEqual({"ACCURACY.md", "LICENSE"}, set(relative_links(f.read())))
            self.assertEqual(broken_links(readme), [], "links of the README that lead nowhere")
            for page in ("planete.txt", "planete-tabel.txt"):
                with open(os.path.join(folder, page), encoding="utf-8") as f:
                    text = f.read()
                self.assertIn("SYNOPSIS", text)
                self.assertNotIn("\b", text, "overstrikes left in the text")
                self.assertNotIn("\x1b", text, "escape sequences left in the text")
            for program in ("planete.exe", "planete-tabel.exe"):
                path = os.path.join(folder, program)
                done = subprocess.run(command(path, "--version"), capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, f"{program[:-4]} {VERSION}\n".encode())
                dump = subprocess.run(
                    ["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True, text=True, check=True
                ).stdout
                dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
                self.assertLessEqual(dlls, SYSTEM_DLLS, f"{program} needs DLLs beyond the system's")


if __name__ == "__main__":
    BUILD, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2]
    del sys.argv[1:3]
    programs_from_arguments(0)  # wine is needed
    if shutil.which("cpack") is None:
        sys.exit("cpack is missing")
    unittest.main(verbosity=2)
