"""The Debian package as a user gets it: made by cpack -G DEB from the build
tree, its control fields and its file list as dpkg-deb shows them, then
extracted into a scratch root, where the programs run, the manual pages
render by name, and the compressed files and documents are what the sources
say (the README's links lead to the files installed beside it); lintian
finds no error and no warning in it.

Usage: /usr/bin/python3 test_package.py CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION LIBDIR [python]

LIBDIR is the library directory under the prefix (lib/<triplet> on Debian).
With "python" the build also makes python3-planete, which is checked the
same way and whose module is imported from its extracted root.
Without dpkg-deb, dpkg-shlibdeps, lintian or man the test is skipped (exit
77); under CI=true that is a failure.
"""

import fnmatch
import gzip
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))

from screen_texts import (  # noqa: E402
    REFERENCE_ANSWERS,
    TITLE_LINES,
    normalize,
    plain_answers,
    prompt_lines,
    reference_table_lines,
    screen_bytes,
)
from terminal_harness import skip_or_fail  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from readme_links import broken_links, relative_links, without_links  # noqa: E402

CPACK = BUILD = SOURCE = WORK = VERSION = LIBDIR = None
PYTHON = False  # whether the build makes python3-planete too
TIMEOUT = 120
MAN_PAGES = ["planete", "planete-tabel"]
TOOLS = {"dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev", "lintian": "lintian", "man": "man-db"}


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, timeout=TIMEOUT, **kwargs)


def changelog_entry():
    """(version with revision, maintainer) of packaging/changelog's latest entry."""
    with open(os.path.join(SOURCE, "packaging", "changelog"), encoding="utf-8") as f:
        text = f.read()
    version = re.match(r"planete \(([^)]+)\) ", text).group(1)
    maintainer = re.search(r"^ -- (.+ <[^>]+>)  ", text, re.M).group(1)
    return version, maintainer


def source_files(folder):
    """Paths below SOURCE/folder, relative to it."""
    top = os.path.join(SOURCE, folder)
    return sorted(os.path.relpath(os.path.join(d, n), top) for d, _, names in os.walk(top) for n in names)


def expected_files():
    """Every file the package must hold, as dpkg-deb lists it (shell patterns)."""
    doc = "./usr/share/doc/planete/"
    cmake = f"./usr/{LIBDIR}/cmake/planete/"
    return sorted(
        ["./usr/bin/planete", "./usr/bin/planete-tabel"]
        + ["./usr/share/bash-completion/completions/planete-tabel"]
        + [f"./usr/share/man/man1/{page}.1.gz" for page in MAN_PAGES]
        + [f"./usr/include/planete/{h}" for h in source_files("include/planete")]
        + [f"./usr/{LIBDIR}/libplanete.a", f"./usr/{LIBDIR}/pkgconfig/planete.pc"]
        + [cmake + n for n in ("planeteConfig.cmake", "planeteConfigVersion.cmake", "planeteTargets.cmake")]
        + [cmake + "planeteTargets-*.cmake"]
        + [doc + "copyright", doc + "changelog.Debian.gz", doc + "README.md"]
        + [doc + d for d in source_files("docs")]
        + ["./usr/share/lintian/overrides/planete"]
    )


def elf_section_names(path):
    """The section names of a 64-bit little-endian ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise AssertionError(f"{path}: not a 64-bit little-endian ELF file")
    shoff = int.from_bytes(data[0x28:0x30], "little")
    shentsize, shnum, shstrndx = (int.from_bytes(data[o : o + 2], "little") for o in (0x3A, 0x3C, 0x3E))

    def header(i):
        base = shoff + i * shentsize
        return int.from_bytes(data[base : base + 4], "little"), int.from_bytes(data[base + 24 : base + 32], "little")

    strtab = header(shstrndx)[1]
    names = []
    for i in range(shnum):
        start = strtab + header(i)[0]
        names.append(data[start : data.index(b"\0", start)].decode("ascii"))
    return names


def check_gzip_as_debian_makes_it(test, path):
    """gzip -9n: no file name, no time stamp, the flag of the best compression."""
    with open(path, "rb") as f:
        head = f.read(10)
    test.assertEqual(head[:3], b"\x1f\x8b\x08", path)
    test.assertEqual(head[3] & 0x08, 0, f"{path}: holds a file name")
    test.assertEqual(head[4:8], b"\0\0\0\0", f"{path}: holds a time stamp")
    test.assertEqual(head[8], 2, f"{path}: not compressed with -9")


def check_lintian_clean(test, deb):
    """lintian, at every level to pedantic, finds no error and no warning."""
    done = run(["lintian", "--fail-on", "error,warning", "--display-level", ">=pedantic", deb])
    output = done.stdout.decode()
    print(f"lintian ({done.returncode}):\n{output}", end="")
    test.assertEqual(done.returncode, 0, output)
    test.assertNotRegex(output, r"(?m)^[EW]: ")


class Package(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        done = run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", WORK])
        if done.returncode != 0:
            raise AssertionError(f"cpack: exit {done.returncode}\n{done.stdout.decode()}{done.stderr.decode()}")
        cls.version, cls.maintainer = changelog_entry()
        cls.arch = run(["dpkg", "--print-architecture"], check=True).stdout.decode().strip()
        cls.deb = os.path.join(WORK, f"planete_{cls.version}_{cls.arch}.deb")
        if not os.path.isfile(cls.deb):
            raise AssertionError(f"cpack made no {cls.deb}: {sorted(os.listdir(WORK))}")
        cls.root = os.path.join(WORK, "root")
        run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    def in_root(self, path):
        return os.path.join(self.root, path.lstrip("./"))

    def test_control_fields(self):
        def field(name):
            return run(["dpkg-deb", "-f", self.deb, name], check=True).stdout.decode().rstrip("\n")

        self.assertEqual(field("Package"), "planete")
        self.assertEqual(field("Version"), self.version)
        self.assertTrue(self.version.startswith(VERSION + "-"), self.version)
        self.assertEqual(field("Architecture"), self.arch)
        self.assertEqual(field("Maintainer"), self.maintainer)
        self.assertEqual(field("Section"), "science")
        # Computed by dpkg-shlibdeps from what the programs link.
        depends = [d.split()[0] for d in field("Depends").split(", ")]
        for library in ("libc6", "libstdc++6"):
            self.assertIn(library, depends)
        summary, *long_lines = field("Description").split("\n")
        self.assertTrue(0 < len(summary) <= 80, summary)
        self.assertGreaterEqual(len(long_lines), 3)
        described = " ".join(long_lines)
        for part in ("planete-tabel", "almanac", "eclipses", "rises", "precise theory"):
            self.assertIn(part, described)

    def test_lists_every_file_and_nothing_else_owned_by_root(self):
        listing = run(["dpkg-deb", "-c", self.deb], check=True).stdout.decode().splitlines()
        entries = [line.split(None, 5) for line in listing]
        files = sorted(e[5] for e in entries if not e[0].startswith("d"))
        expected = expected_files()
        missing = [p for p in expected if not fnmatch.filter(files, p)]
        extra = [f for f in files if not any(fnmatch.fnmatch(f, p) for p in expected)]
        self.assertEqual((missing, extra), ([], []), "files missing from the package, files it should not hold")
        for mode, owner, *_, path in entries:
            self.assertEqual(owner, "root/root", path)
            executable = mode.startswith("d") or path.startswith("./usr/bin/")
            self.assertEqual(mode[1:], "rwxr-xr-x" if executable else "rw-r--r--", path)

    def test_programs_are_stripped(self):
        for program in ("planete", "planete-tabel"):
            with self.subTest(program):
                names = elf_section_names(self.in_root(f"usr/bin/{program}"))
                kept = [n for n in names if n in (".symtab", ".comment") or n.startswith(".debug")]
                self.assertEqual(kept, [])

    def test_planete_in_pipe_mode_prints_the_table_of_2000_january_1_noon(self):
        answers = "".join(line + "\n" for line in ["", *REFERENCE_ANSWERS, ""]).encode()
        done = run([self.in_root("usr/bin/planete")], input=answers)
        expected = (
            screen_bytes(TITLE_LINES)
            + screen_bytes(prompt_lines(plain_answers(REFERENCE_ANSWERS)))
            + screen_bytes(reference_table_lines())
            + b"\r\n"
        )
        self.assertEqual((done.returncode, normalize(done.stdout)), (0, expected))
        self.assertEqual(done.stderr, b"")
        done = run([self.in_root("usr/bin/planete"), "--version"])
        self.assertEqual((done.returncode, done.stdout), (0, f"planete {VERSION}\n".encode()))

    def test_planete_tabel_computes_one_instant_as_the_built_one(self):
        args = ["--format", "text", "2000-01-01T12:00"]
        extracted = run([self.in_root("usr/bin/planete-tabel"), *args])
        built = run([os.path.join(BUILD, "planete-tabel"), *args])
        self.assertEqual((extracted.returncode, extracted.stderr), (0, b""))
        self.assertTrue(extracted.stdout.startswith(b"2000-01-01T12:00:00  JD 2451545.000000000\n"),
                        extracted.stdout)
        self.assertEqual(extracted.stdout, built.stdout)

    def test_man_pages_render_by_name_from_the_root(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANPAGER="cat", PAGER="cat")
        for page in MAN_PAGES:
            with self.subTest(page):
                done = run(["man", "--warnings", "-M", self.in_root("usr/share/man"), page], env=env)
                self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
                lines = done.stdout.decode().splitlines()
                self.assertTrue(lines[0].startswith(page.upper() + "(1)"), lines[0])
                self.assertIn(f"planete {VERSION}", lines[-1])
                self.assertIn("NAME", lines)

    def test_compressed_files_and_documents_are_the_sources(self):
        pairs = [(f"usr/share/man/man1/{p}.1.gz", os.path.join(BUILD, "man", p + ".1")) for p in MAN_PAGES]
        pairs.append(("usr/share/doc/planete/changelog.Debian.gz", os.path.join(SOURCE, "packaging", "changelog")))
        for packed, source in pairs:
            with self.subTest(packed):
                check_gzip_as_debian_makes_it(self, self.in_root(packed))
                with gzip.open(self.in_root(packed)) as f, open(source, "rb") as g:
                    self.assertEqual(f.read(), g.read())
        documents = [(d, os.path.join("docs", d)) for d in source_files("docs")]
        for name, source in documents:
            with self.subTest(name):
                with open(self.in_root(f"usr/share/doc/planete/{name}"), "rb") as f, \
                        open(os.path.join(SOURCE, source), "rb") as g:
                    self.assertEqual(f.read(), g.read())

    def test_readme_is_the_source_one_with_links_to_the_installed_files(self):
        installed = self.in_root("usr/share/doc/planete/README.md")
        with open(installed, encoding="utf-8") as f, open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as g:
            text, source = f.read(), g.read()
        self.assertEqual(without_links(text), without_links(source), "only the links differ")
        links = relative_links(text)
        self.assertIn("copyright", links, "the licence is the copyright file")
        self.assertIn("ACCURACY.md", links)
        self.assertEqual(broken_links(installed), [], "links of the installed README that lead nowhere")

    def test_copyright_is_machine_readable_with_the_licence_text(self):
        with open(self.in_root("usr/share/doc/planete/copyright"), encoding="utf-8") as f:
            copyright_file = f.read()
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        notice = re.search(r"^Copyright \(c\) (.+)$", licence, re.M).group(1)
        self.assertTrue(copyright_file.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn(f"\nFiles: *\nCopyright: {notice}\nLicense: Expat\n", copyright_file)
        body = licence.split(notice, 1)[1].strip("\n")
        indented = "\n".join(" " + line if line else " ." for line in body.split("\n"))
        self.assertTrue(copyright_file.endswith(indented + "\n"), copyright_file)

    def test_lintian_finds_no_error_and_no_warning(self):
        check_lintian_clean(self, self.deb)


class PythonPackage(unittest.TestCase):
    """python3-planete, made by the same cpack run when the Python package is
    built: its fields, its files, the module imported from the extracted root
    and one computation, its copyright and changelog, lintian."""

    maxDiff = None

    @classmethod
    def setUpClass(cls):
        if not PYTHON:
            raise unittest.SkipTest("the Python package is not built in this build folder")
        Package.setUpClass()  # makes both packages
        cls.version, _ = changelog_entry()
        cls.arch = run(["dpkg", "--print-architecture"], check=True).stdout.decode().strip()
        cls.deb = os.path.join(WORK, f"python3-planete_{cls.version}_{cls.arch}.deb")
        if not os.path.isfile(cls.deb):
            raise AssertionError(f"cpack made no {cls.deb}: {sorted(os.listdir(WORK))}")
        cls.root = os.path.join(WORK, "python-root")
        shutil.rmtree(cls.root, ignore_errors=True)
        run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.dist = os.path.join(cls.root, "usr", "lib", "python3", "dist-packages")

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name], check=True).stdout.decode().rstrip("\n")

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "python3-planete")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(self.field("Section"), "python")
        depends = self.field("Depends").split(", ")
        minor = f"{sys.version_info.major}.{sys.version_info.minor}"
        following = f"{sys.version_info.major}.{sys.version_info.minor + 1}"
        for stated in ("python3-numpy", f"python3 (>= {minor}~)", f"python3 (<< {following})"):
            self.assertIn(stated, depends)
        # The C++ runtime, computed by dpkg-shlibdeps from the module.
        self.assertIn("libstdc++6", [d.split()[0] for d in depends])
        # What planete.plot, planete.to_frame and planete.dask import.
        self.assertEqual(self.field("Suggests").split(", "),
                         ["python3-matplotlib", "python3-pandas", "python3-dask", "python3-distributed"])
        described = " ".join(self.field("Description").split("\n")[1:])
        for part in ("almanac", "planete.to_frame", "planete.dask", "planete.plot", "eclipses"):
            self.assertIn(part, described)

    def run_in_venv(self, system_site_packages, package_dir, code="import planete"):
        """A run of code by the interpreter of a fresh venv (made from this
        one, without pip), the package found through PYTHONPATH."""
        venv = os.path.join(WORK, "venv-system" if system_site_packages else "venv-bare")
        shutil.rmtree(venv, ignore_errors=True)
        made = run([sys.executable, "-m", "venv", "--without-pip", *(["--system-site-packages"] * system_site_packages), venv])
        self.assertEqual(made.returncode, 0, made.stderr.decode())
        env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME")}
        env["PYTHONPATH"] = package_dir
        done = run([os.path.join(venv, "bin", "python"), "-c", code], env=env)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def test_a_venv_with_the_system_s_packages_imports_it_and_one_without_says_why_not(self):
        code, out, err = self.run_in_venv(True, self.dist, "import planete; print(planete.julian_day('2000-01-01T12:00'))")
        self.assertEqual((code, out, err), (0, "2451545.0\n", ""))
        code, _, err = self.run_in_venv(False, self.dist)
        self.assertNotEqual(code, 0)
        last = err.strip().splitlines()[-1]
        self.assertTrue(last.startswith("ImportError: planete needs numpy, which this interpreter ("), last)
        self.assertIn("--system-site-packages", last)

    def test_another_interpreter_s_module_is_named_with_the_way_out(self):
        # The package with its module renamed as if built for another Python.
        copy = os.path.join(WORK, "foreign")
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(os.path.join(self.dist, "planete"), os.path.join(copy, "planete"))
        module = fnmatch.filter(os.listdir(os.path.join(copy, "planete")), "_planete.cpython-*.so")[0]
        os.rename(os.path.join(copy, "planete", module), os.path.join(copy, "planete", "_planete.cpython-39-x86_64-linux-gnu.so"))
        code, _, err = self.run_in_venv(True, copy)
        self.assertNotEqual(code, 0)
        last = err.strip().splitlines()[-1]
        self.assertTrue(last.startswith("ImportError: planete's compiled module (_planete.cpython-39-x86_64-linux-gnu.so) "
                                        "cannot be loaded by this interpreter ("), last)
        self.assertIn("/usr/bin/python3 -m venv --system-site-packages", last)

    def test_lists_the_package_and_its_documents(self):
        listing = run(["dpkg-deb", "-c", self.deb], check=True).stdout.decode().splitlines()
        entries = [line.split(None, 5) for line in listing]
        files = sorted(e[5] for e in entries if not e[0].startswith("d"))
        package = "./usr/lib/python3/dist-packages/planete/"
        expected = sorted(
            [package + n for n in ("__init__.py", "__init__.pyi", "_arrays.py", "_frames.py", "_solar.py", "_texts.py", "_zones.py", "dask.py", "plot.py", "py.typed")]
            + [package + "_planete.cpython-*.so"]
            + ["./usr/share/doc/python3-planete/" + n for n in ("copyright", "changelog.Debian.gz")]
            + ["./usr/share/lintian/overrides/python3-planete"]
        )
        missing = [p for p in expected if not fnmatch.filter(files, p)]
        extra = [f for f in files if not any(fnmatch.fnmatch(f, p) for p in expected)]
        self.assertEqual((missing, extra), ([], []))
        for mode, owner, *_, path in entries:
            self.assertEqual((owner, mode[1:]), ("root/root", "rwxr-xr-x" if mode.startswith("d") else "rw-r--r--"), path)
        module = fnmatch.filter(files, package + "_planete.cpython-*.so")[0]
        names = elf_section_names(os.path.join(self.root, module.lstrip("./")))
        self.assertEqual([n for n in names if n in (".symtab", ".comment") or n.startswith(".debug")], [])

    def test_imports_from_the_root_and_computes(self):
        code = (
            "import planete, sys\n"
            "assert planete.__file__.startswith(sys.argv[1]), planete.__file__\n"
            "p = planete.positions(planete.julian_day(2000, 1, 1, 12))\n"
            "print(planete.__version__, '%.3f' % p['ra_hours'][2], '%.1f' % p['magnitude'][2])\n"
        )
        env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        env["PYTHONPATH"] = self.dist
        done = run([sys.executable, "-c", code, self.dist], env=env)
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        self.assertEqual(done.stdout.decode(), f"{VERSION} 22.034 1.2\n")

    def test_copyright_and_changelog_are_the_first_package_s(self):
        first = os.path.join(WORK, "root", "usr", "share", "doc", "planete")
        mine = os.path.join(self.root, "usr", "share", "doc", "python3-planete")
        for name in ("copyright", "changelog.Debian.gz"):
            with open(os.path.join(first, name), "rb") as f, open(os.path.join(mine, name), "rb") as g:
                self.assertEqual(g.read(), f.read(), name)
        check_gzip_as_debian_makes_it(self, os.path.join(mine, "changelog.Debian.gz"))

    def test_lintian_finds_no_error_and_no_warning(self):
        check_lintian_clean(self, self.deb)


if __name__ == "__main__":
    missing = [f"{tool} (Debian package {package})" for tool, package in TOOLS.items() if not shutil.which(tool)]
    if missing:
        skip_or_fail(", ".join(missing))
    CPACK, BUILD, SOURCE, WORK, VERSION, LIBDIR = sys.argv[1:7]
    PYTHON = sys.argv[7:8] == ["python"]
    unittest.main(argv=sys.argv[:1], verbosity=2)
