"""planete-tabel's option names as the user types them: each English name and
each alias at the built program, what it changes against a run without it,
and the messages of a refusal, in the spelling typed; the listing of the
options against the program, and the manual page's OPTIONS as the option
table writes them.

Usage: /usr/bin/python3 test_option_names.py PATH_TO_PLANETE_TABEL PATH_TO_TABEL_OPTION_DOCS PATH_TO_THE_MANUAL_PAGE
"""

import os
import re
import select
import subprocess
import unittest

from tabel_support import REFUSAL_HINT, TIMEOUT, default_signals, program, run, take_program

DOCS = None  # tabel_option_docs: what the option table tells a reader
PAGE = None  # the built manual page planete-tabel.1

CLUJ = "46.77,23.59,360"
INSTANT = "2024-03-15T18:00"
DAYS = ["--from", "2024-06-21", "--to", "2024-06-22"]
RANGE = ["--from", "2000-01-01", "--to", "2000-01-02", "--step", "12h"]
# 10^10 instants and more: a run that shows a progress line wherever it may.
LONG = ["--from", "2000-01-01", "--to", "2317-01-01", "--step", "1s"]


def docs(kind):
    done = subprocess.run([DOCS, kind], capture_output=True, timeout=TIMEOUT, check=True)
    if done.stderr:
        raise AssertionError(f"{DOCS} {kind}: {done.stderr!r}")
    return done.stdout.decode("ascii")


def listing():
    """(spellings, the word of the value's kind, the words of a choice) of
    every option not hidden, from the option table."""
    rows = []
    for line in docs("listing").splitlines():
        spellings, kind, *choices = line.split("\t")
        rows.append((spellings.split(" "), kind, choices[0].split(" ") if choices else []))
    return rows


def valued():
    """The spellings of the options that take a value."""
    return {spelling for spellings, kind, _ in listing() if kind != "none" for spelling in spellings}


def header(out):
    return out.splitlines()[0].split(",")


def seconds_of_day(hh_mm_ss):
    hours, minutes, seconds = hh_mm_ss.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + int(seconds)


def local_times_ahead(out, seconds):
    """Whether every event's local time (ora_locala) is its UT (ut) and so
    many seconds, across midnight too."""
    rows = [line.split(",") for line in out.splitlines()[1:]]
    events = [row for row in rows if row[3]]
    return len(events) > 10 and all(
        (seconds_of_day(row[3].split("T")[1]) + seconds) % 86400 == seconds_of_day(row[4])
        for row in events)


# (the spellings of one option, the arguments with {} where it stands, and
# what its run shows: a predicate on (exit status, stdout, stderr)). Each
# spelling is tried as a separate argument and, for an option with a value,
# as --name=value, and each run against the same arguments without the
# option and its value: the two differ, except for the options of UNSEEN.
OPTIONS = [
    (["--format"], ["{}", "text", INSTANT],
     lambda code, out, err: code == 0 and out.startswith("2024-03-15T18:00:00  JD ")),
    (["--from"], ["{}", "2000-01-01", "--to", "2000-01-02", "--step", "12h"],
     lambda code, out, err: code == 0 and out.splitlines()[1].startswith("2000-01-01T00:00:00,")),
    (["--to"], ["--from", "2000-01-01", "{}", "2000-01-02", "--step", "12h"],
     lambda code, out, err: code == 0 and out.splitlines()[-1].startswith("2000-01-02T00:00:00,")),
    (["--step"], ["--from", "2000-01-01", "--to", "2000-01-02", "{}", "12h"],
     lambda code, out, err: code == 0 and len(out.splitlines()) == 4),
    (["--jobs"], ["{}", "3", *RANGE], None),
    (["--progress"], ["{}", *RANGE],
     lambda code, out, err: code == 0 and "planete-tabel: 3 din 3 momente" in err),
    (["--no-progress"], ["{}", *RANGE], None),
    (["--location", "--loc"], ["{}", CLUJ, INSTANT],
     lambda code, out, err: code == 0 and "luna_alt_grd" in header(out)),
    (["--pressure", "--presiune"], ["--location", CLUJ, "{}", "0", INSTANT],
     lambda code, out, err: (code, err) == (0, "")),
    (["--temperature", "--temperatura"], ["--location", CLUJ, "{}", "-30", INSTANT],
     lambda code, out, err: (code, err) == (0, "")),
    (["--phases", "--faze"], ["{}", INSTANT],
     lambda code, out, err: code == 0 and "luna_faza_grd" in header(out)),
    (["--events", "--evenimente"], ["{}", "--location", CLUJ, *DAYS],
     lambda code, out, err: code == 0 and header(out)[:3] == ["data", "corp", "eveniment"]),
    (["--altitude"], ["--events", "--location", CLUJ, *DAYS, "{}", "-8,6"],
     lambda code, out, err: (code, err) == (0, "") and ",soare,urcare_-8.0," in out),
    (["--next"], ["--location", CLUJ, "{}", INSTANT],
     lambda code, out, err: (code, err) == (0, "") and header(out)[:3] == ["data", "corp", "eveniment"]
     and ",soare,rasarit," in out),
    (["--eclipse-path"], ["--almanac", "{}", *DAYS],
     lambda code, out, err: (code, err) == (0, "") and out.startswith('{"type":"FeatureCollection"')),
    (["--utc-offset", "--fus"], ["--events", "--location", CLUJ, *DAYS, "{}", "+03:00"],
     lambda code, out, err: (code, err) == (0, "") and local_times_ahead(out, 3 * 3600)),
    (["--time-zone"], ["--events", "--location", CLUJ, "--from", "2027-07-01", "--to", "2027-07-02",
                       "{}", "Europe/Bucharest"],
     lambda code, out, err: (code, err) == (0, "") and header(out)[4:6] == ["ora_locala", "fus"] and
     local_times_ahead(out, 3 * 3600)),
    (["--bodies"], ["{}", "luna, marte", INSTANT],
     lambda code, out, err: code == 0 and header(out)[:3] == ["instant", "jd", "marte_alfa_h"] and
     {name.split("_")[0] for name in header(out)[2:]} == {"marte", "luna"}),
    (["--columns"], ["--location", CLUJ, "{}", "alt, ra", INSTANT],
     lambda code, out, err: code == 0 and
     [name.split("_", 1)[1] for name in header(out)[2:]] == ["alfa_h"] * 9 + ["alt_grd"] * 9),
    (["--above-horizon"], ["--location", CLUJ, "{}", INSTANT],
     lambda code, out, err: (code, err) == (0, "") and ",," in out.splitlines()[1]),
    (["--sexagesimal"], ["--format", "text", "{}", INSTANT],
     lambda code, out, err: code == 0 and "MERCUR   00 37 15.9    +04 36 48 " in out),
    (["--precise"], ["{}", INSTANT],
     lambda code, out, err: (code, err) == (0, "") and header(out)[:3] == ["instant", "jd", "delta_t_s"]),
    (["--delta-t"], ["--precise", "{}", "-2.5", INSTANT],
     lambda code, out, err: (code, err) == (0, "") and out.splitlines()[1].split(",")[2] == "-2.5"),
    (["--frame"], ["--precise", "{}", "icrs", "--format", "text", INSTANT],
     lambda code, out, err: (code, err) == (0, "") and "astrometrice ICRS" in out.splitlines()[1]),
    (["--almanac", "--almanah"], ["{}", *DAYS],
     lambda code, out, err: code == 0 and header(out)[:3] == ["data", "ut", "ora_locala"]),
    (["--help", "-h"], ["{}", "--bogus"],
     lambda code, out, err: code == 0 and out.startswith("Utilizare: planete-tabel")),
    (["--version", "-V"], ["{}", "--bogus"],
     lambda code, out, err: code == 0 and out.startswith("planete-tabel ")),
]

# The options that an option needs beside it to be taken, and an instant it
# computes (the precise theory's years are 1000 to 3000).
NEEDS = {"--delta-t": (["--precise"], "JD2451545"), "--frame": (["--precise"], "JD2451545"),
         "--columns": (["--location", CLUJ, "--phases"], "JD2451545")}

# What these change is not in the bytes of a run: the threads (Threads) and
# the progress line that a terminal would show (Progress).
UNSEEN = {"--jobs", "--no-progress"}


def spelled(template, spelling, attached):
    """The arguments of template with the option at {}: separate from its
    value, or as spelling=value."""
    args = list(template)
    at = args.index("{}")
    if attached:
        args[at:at + 2] = [f"{spelling}={args[at + 1]}"]
    else:
        args[at] = spelling
    return args


def without(template, takes_value):
    """The arguments of template without the option at {} and its value."""
    at = template.index("{}")
    return template[:at] + template[at + 1 + int(takes_value):]


class EverySpelling(unittest.TestCase):
    def test_each_spelling_does_what_its_option_does_and_the_run_without_it_does_not(self):
        takes_value = valued()
        for spellings, template, shows in OPTIONS:
            plain = run(without(template, spellings[0] in takes_value))
            results = []
            for spelling in spellings:
                for attached in (False, True) if spelling in takes_value else (False,):
                    args = spelled(template, spelling, attached)
                    with self.subTest(args=args):
                        result = run(args)
                        results.append((args, result))
                        if spellings[0] in UNSEEN:
                            self.assertEqual(result, plain)
                        else:
                            self.assertNotEqual(result, plain, "the option changes the run")
                            self.assertTrue(shows(*result), result)
            # Every spelling of one option gives the same bytes.
            for args, result in results[1:]:
                with self.subTest(args=args, like=results[0][0]):
                    self.assertEqual(result, results[0][1])


def threads_of(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        return int(next(line for line in f if line.startswith("Threads:")).split()[1])


class Threads(unittest.TestCase):
    def most_threads(self, jobs):
        """The most threads that the program has while it writes the first
        8 MB of a long range with --jobs jobs."""
        proc = subprocess.Popen(program("--jobs", str(jobs), *LONG), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                preexec_fn=default_signals)
        most, read = threads_of(proc.pid), 0
        try:
            while read < 8 << 20:
                ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
                self.assertTrue(ready, "no more output")
                chunk = os.read(proc.stdout.fileno(), 1 << 16)
                self.assertTrue(chunk, "the output ended")
                read += len(chunk)
                most = max(most, threads_of(proc.pid))
        finally:
            proc.kill()
            proc.wait(timeout=TIMEOUT)
            proc.stdout.close()
        return most

    def test_jobs_is_the_number_of_workers(self):
        # One job: no thread beside the program's own. More: the workers and
        # the writer beside it.
        self.assertEqual(self.most_threads(1), 1)
        self.assertIn(self.most_threads(3), range(3, 3 + 2 + 1))


class Progress(unittest.TestCase):
    def output_before_progress(self, args, enough=None):
        """Runs the program with standard error on a terminal and reads its
        output: until a progress line shows there (returns the bytes of
        output read before it), or, with enough, until that many bytes of
        output came without one (returns None)."""
        master, slave = os.openpty()
        proc = subprocess.Popen(program(*args), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=slave, preexec_fn=default_signals)
        os.close(slave)
        read = 0
        try:
            while enough is None or read < enough:
                ready, _, _ = select.select([proc.stdout, master], [], [], TIMEOUT)
                self.assertTrue(ready, "neither output nor a progress line")
                if master in ready:
                    self.assertIn(b"\r", os.read(master, 4096))
                    return read
                chunk = os.read(proc.stdout.fileno(), 1 << 16)
                self.assertTrue(chunk, "the output ended")
                read += len(chunk)
            return None
        finally:
            proc.kill()
            proc.wait(timeout=TIMEOUT)
            proc.stdout.close()
            os.close(master)

    def test_no_progress_keeps_the_line_that_a_terminal_gets_by_default_away(self):
        before = self.output_before_progress(LONG)
        self.assertIsNotNone(before)
        # Four times the work after which the line came: none comes.
        self.assertIsNone(self.output_before_progress(["--no-progress", *LONG], 4 * before + (1 << 20)))


# (the English command line, the 1.0 one, the first line of the message of
# the English one, of the 1.0 one). The line after it is the same.
REFUSALS = [
    (["--utc-offset", "-02:00", "32767-12-31T23:00"], ["--fus", "-02:00", "32767-12-31T23:00"],
     "planete-tabel: 32767-12-31T23:00: mutat cu fusul, momentul iese din anii -32768 la 32767",
     "planete-tabel: 32767-12-31T23:00: mutat cu fusul, momentul iese din anii -32768 la 32767"),
    (["--pressure", "900", "JD1"], ["--presiune", "900", "JD1"],
     "planete-tabel: --pressure: refractia schimba doar altitudinile, care cer --location",
     "planete-tabel: --presiune: refractia schimba doar altitudinile, care cer --loc"),
    (["--temperature=9", "JD1"], ["--temperatura=9", "JD1"],
     "planete-tabel: --temperature: refractia schimba doar altitudinile, care cer --location",
     "planete-tabel: --temperatura: refractia schimba doar altitudinile, care cer --loc"),
    (["--events", *DAYS], ["--evenimente", *DAYS],
     "planete-tabel: --location: lipseste: --events cere locul observatorului",
     "planete-tabel: --loc: lipseste: --evenimente cere locul observatorului"),
    (["--events", "--location", CLUJ, *DAYS, "--phases"], ["--evenimente", "--loc", CLUJ, *DAYS, "--faze"],
     "planete-tabel: --phases: fazele sunt coloane ale tabelului, nu evenimente",
     "planete-tabel: --faze: fazele sunt coloane ale tabelului, nu evenimente"),
    (["--events", "--location", CLUJ, *DAYS, "--step", "1d"], ["--evenimente", "--loc", CLUJ, *DAYS, "--step", "1d"],
     "planete-tabel: --step: --events merge din zi in zi, fara pas",
     "planete-tabel: --step: --evenimente merge din zi in zi, fara pas"),
    (["--events", "--location", CLUJ, "--to", "2024-06-21"], ["--evenimente", "--loc", CLUJ, "--to", "2024-06-21"],
     "planete-tabel: --from: lipseste: --events cere --from si --to",
     "planete-tabel: --from: lipseste: --evenimente cere --from si --to"),
    (["--events", "--location", CLUJ, "--from", "32767-01-01", "--to", "32767-01-02"],
     ["--evenimente", "--loc", CLUJ, "--from", "32767-01-01", "--to", "32767-01-02"],
     "planete-tabel: --to: cu --events anii sunt intre -32767 si 32766",
     "planete-tabel: --to: cu --evenimente anii sunt intre -32767 si 32766"),
    (["--almanac", *DAYS, "--location", CLUJ, "--pressure", "900"],
     ["--almanah", *DAYS, "--loc", CLUJ, "--presiune", "900"],
     "planete-tabel: --pressure: almanahul este geocentric, fara aer; un loc ii adauga doar ce se vede din el",
     "planete-tabel: --presiune: almanahul este geocentric, fara aer; un loc ii adauga doar ce se vede din el"),
    (["--almanac", "--to", "2024-06-21"], ["--almanah", "--to", "2024-06-21"],
     "planete-tabel: --from: lipseste: --almanac cere --from si --to",
     "planete-tabel: --from: lipseste: --almanah cere --from si --to"),
    (["--almanac", *DAYS, "--events"], ["--almanah", *DAYS, "--evenimente"],
     "planete-tabel: --events: nu merge cu --almanac: sunt doua liste diferite",
     "planete-tabel: --evenimente: nu merge cu --almanah: sunt doua liste diferite"),
    (["--location", "1,2", "--location", "3,4", "JD1"], ["--loc", "1,2", "--loc", "3,4", "JD1"],
     "planete-tabel: --location: optiunea apare de doua ori",
     "planete-tabel: --loc: optiunea apare de doua ori"),
    (["--phases=da", "JD1"], ["--faze=da", "JD1"],
     "planete-tabel: --phases=da: optiunea nu primeste valoare",
     "planete-tabel: --faze=da: optiunea nu primeste valoare"),
    (["JD1", "--utc-offset"], ["JD1", "--fus"],
     "planete-tabel: --utc-offset: lipseste valoarea optiunii",
     "planete-tabel: --fus: lipseste valoarea optiunii"),
    (["--location", "91,0", "JD1"], ["--loc", "91,0", "JD1"],
     "planete-tabel: 91,0: latitudinea este intre -90 (90S) si 90 (90N) de grade",
     "planete-tabel: 91,0: latitudinea este intre -90 (90S) si 90 (90N) de grade"),
]


class Refusals(unittest.TestCase):
    def usage(self):
        """The usage lines, which --help starts with."""
        code, out, _ = run(["--help"])
        self.assertEqual(code, 0)
        return out.split("\n\n", 1)[0] + "\n"

    def test_a_message_names_the_options_in_the_spelling_typed_then_points_to_help(self):
        for english, old, english_line, old_line in REFUSALS:
            with self.subTest(args=english):
                code, out, err = run(english)
                old_code, old_out, old_err = run(old)
                self.assertEqual((code, out, old_code, old_out), (2, "", 2, ""))
                self.assertEqual(err.split("\n", 1)[0], english_line)
                self.assertEqual(old_err.split("\n", 1)[0], old_line)
                rest = err.split("\n", 1)[1]
                self.assertEqual(rest, REFUSAL_HINT + "\n", err)
                self.assertEqual(old_err.split("\n", 1)[1], rest, "the same line after")

    def test_the_usage_lines_name_the_options_in_english_and_list_the_romanian_names(self):
        usage = self.usage()
        names = set(re.findall(r"(?<![\w-])--[a-z-]+", usage))
        english = {spellings[0] for spellings, *_ in listing()}
        romanian = [spelling for spellings, *_ in listing() for spelling in spellings[1:]
                    if spelling.startswith("--")]
        self.assertGreaterEqual(len(romanian), 7)
        forms, _, after = usage.partition("Merg si numele romanesti:")
        self.assertLessEqual(set(re.findall(r"(?<![\w-])--[a-z-]+", forms)), english)
        self.assertEqual(re.findall(r"--[a-z-]+", after), romanian)
        self.assertTrue(names)


class Listing(unittest.TestCase):
    def test_the_listing_holds_the_options_of_the_program_and_their_values(self):
        rows = listing()
        # The same options and spellings as this test's table, the name first.
        self.assertEqual(sorted(spellings for spellings, *_ in rows),
                         sorted(spellings for spellings, *_ in OPTIONS))
        for spellings, kind, choices in rows:
            for spelling in spellings:
                with self.subTest(spelling=spelling, kind=kind):
                    # Last on the line: an option with a value says that the
                    # value is missing, one without never does; none is unknown.
                    code, out, err = run(["JD1", spelling])
                    self.assertNotIn("optiune necunoscuta", err)
                    self.assertEqual(f"planete-tabel: {spelling}: lipseste valoarea optiunii" in err,
                                     kind != "none", err)
            for choice in choices:
                with self.subTest(spelling=spellings, choice=choice):
                    needs, instant = NEEDS.get(spellings[0], ([], "JD1"))
                    self.assertEqual(run([*needs, spellings[0], choice, instant])[0], 0)

    def test_the_help_names_every_spelling_of_the_listing(self):
        code, out, _ = run(["--help"])
        self.assertEqual(code, 0)
        options = out.split("Optiuni:\n", 1)[1].split("\n\n", 1)[0]
        for spellings, *_ in listing():
            heads = spellings
            with self.subTest(option=heads[0]):
                # "  -h, --help", "  --location, --loc LAT,LON[,H]"
                short = [s for s in heads if not s.startswith("--")]
                longs = [s for s in heads if s.startswith("--")]
                names = ", ".join(short + longs)
                self.assertIn(f"\n  {names}", "\n" + options)


class ManualPage(unittest.TestCase):
    def test_the_pages_options_are_those_the_option_table_writes(self):
        # The build writes them into the page: a row's text changed and a page
        # not written again differ here.
        with open(PAGE, encoding="ascii") as f:
            page = f.read()
        options = page.split("\n.SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0] + "\n"
        self.assertEqual(options, docs("manual"))
        version = run(["--version"])[1].split()[-1]
        self.assertIn(f"planete\\-tabel {version}", options)


if __name__ == "__main__":
    DOCS, PAGE = take_program(2)
    unittest.main(verbosity=2)
