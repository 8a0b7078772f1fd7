"""planete-tabel's option names as the user types them: each English name and
each alias at the built program, what it changes, and the messages of a
refusal, in the spelling typed; the listing of the options for a completion
against the program.

Usage: /usr/bin/python3 test_option_names.py PATH_TO_PLANETE_TABEL PATH_TO_TABEL_OPTION_LISTING
"""

import subprocess
import sys
import unittest

PROGRAM = None
LISTING = None
TIMEOUT = 60

CLUJ = "46.77,23.59,360"
INSTANT = "2024-03-15T18:00"
DAYS = ["--from", "2024-06-21", "--to", "2024-06-22"]
RANGE = ["--from", "2000-01-01", "--to", "2000-01-02", "--step", "12h"]


def run(args, stdin=b""):
    done = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=TIMEOUT)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def header(out):
    return out.splitlines()[0].split(",")


# What an option changes in a run: its bytes, against the same run without it.
DIFFERS = "differs"  # standard output differs
SAME = "same"  # the same exit status and bytes (its change is elsewhere)

# (the spellings of one option, the arguments with {} where it stands, the
# arguments of the same run without it, and what it changes: DIFFERS, SAME,
# or a predicate on (exit status, stdout, stderr)). Each spelling is tried as
# a separate argument and, for an option with a value, as --name=value.
OPTIONS = [
    (["--format"], ["{}", "text", INSTANT], [INSTANT],
     lambda code, out, err: code == 0 and out.startswith("2024-03-15T18:00:00  JD ")),
    (["--from"], ["{}", "2000-01-01", "--to", "2000-01-02", "--step", "12h"], None,
     lambda code, out, err: code == 0 and out.splitlines()[1].startswith("2000-01-01T00:00:00,")),
    (["--to"], ["--from", "2000-01-01", "{}", "2000-01-02", "--step", "12h"], None,
     lambda code, out, err: code == 0 and out.splitlines()[-1].startswith("2000-01-02T00:00:00,")),
    (["--step"], ["--from", "2000-01-01", "--to", "2000-01-02", "{}", "12h"], None,
     lambda code, out, err: code == 0 and len(out.splitlines()) == 4),
    (["--jobs"], ["{}", "3", *RANGE], RANGE, SAME),
    (["--progress"], ["{}", *RANGE], RANGE,
     lambda code, out, err: code == 0 and "planete-tabel: 3 din 3 momente" in err),
    (["--no-progress"], ["{}", *RANGE], RANGE, SAME),
    (["--location", "--loc"], ["{}", CLUJ, INSTANT], [INSTANT],
     lambda code, out, err: code == 0 and "luna_alt_grd" in header(out)),
    (["--pressure", "--presiune"], ["--location", CLUJ, "{}", "0", INSTANT],
     ["--location", CLUJ, INSTANT], DIFFERS),
    (["--temperature", "--temperatura"], ["--location", CLUJ, "{}", "-30", INSTANT],
     ["--location", CLUJ, INSTANT], DIFFERS),
    (["--phases", "--faze"], ["{}", INSTANT], [INSTANT],
     lambda code, out, err: code == 0 and "luna_faza_grd" in header(out)),
    (["--events", "--evenimente"], ["{}", "--location", CLUJ, *DAYS], None,
     lambda code, out, err: code == 0 and header(out)[:3] == ["data", "corp", "eveniment"]),
    (["--utc-offset", "--fus"], ["--events", "--location", CLUJ, *DAYS, "{}", "+03:00"],
     ["--events", "--location", CLUJ, *DAYS], DIFFERS),
    (["--bodies"], ["{}", "luna, marte", INSTANT], [INSTANT],
     lambda code, out, err: code == 0 and header(out) == [
         "instant", "jd", "marte_alfa_h", "marte_delta_grd", "marte_magn", "marte_r_ua", "marte_d_ua",
         "marte_faza_grd", "luna_alfa_h", "luna_delta_grd"]),
    (["--above-horizon"], ["--location", CLUJ, "{}", INSTANT], ["--location", CLUJ, INSTANT], DIFFERS),
    (["--sexagesimal"], ["--format", "text", "{}", INSTANT], ["--format", "text", INSTANT], DIFFERS),
    (["--almanac", "--almanah"], ["{}", *DAYS], None,
     lambda code, out, err: code == 0 and header(out)[:3] == ["data", "ut", "ora_locala"]),
    (["--help", "-h"], ["{}", "--bogus"], None,
     lambda code, out, err: code == 0 and out.startswith("Utilizare: planete-tabel")),
    (["--version", "-V"], ["{}", "--bogus"], None,
     lambda code, out, err: code == 0 and out.startswith("planete-tabel ")),
]

VALUED = {"--format", "--from", "--to", "--step", "--jobs", "--location", "--loc", "--pressure",
          "--presiune", "--temperature", "--temperatura", "--utc-offset", "--fus", "--bodies"}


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


class EverySpelling(unittest.TestCase):
    def test_each_spelling_does_what_its_option_does(self):
        for spellings, template, without, changes in OPTIONS:
            plain = run(without) if without is not None else None
            results = []
            for spelling in spellings:
                for attached in (False, True) if spelling in VALUED else (False,):
                    args = spelled(template, spelling, attached)
                    with self.subTest(args=args):
                        result = run(args)
                        results.append((args, result))
                        if changes == SAME:
                            self.assertEqual(result, plain)
                        elif changes == DIFFERS:
                            self.assertEqual((result[0], result[2]), (0, ""))
                            self.assertNotEqual(result[1], plain[1], "the option changes the output")
                        else:
                            self.assertTrue(changes(*result), result)
            # Every spelling of one option gives the same bytes.
            for args, result in results[1:]:
                with self.subTest(args=args, like=results[0][0]):
                    self.assertEqual(result, results[0][1])


# (the English command line, the 1.0 one, the first line of the message of
# the English one, of the 1.0 one). The usage lines after it are the same.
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
    (["--almanac", *DAYS, "--location", CLUJ], ["--almanah", *DAYS, "--loc", CLUJ],
     "planete-tabel: --location: almanahul este geocentric, fara loc si fara aer",
     "planete-tabel: --loc: almanahul este geocentric, fara loc si fara aer"),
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
    def test_a_message_names_the_options_in_the_spelling_typed(self):
        for english, old, english_line, old_line in REFUSALS:
            with self.subTest(args=english):
                code, out, err = run(english)
                old_code, old_out, old_err = run(old)
                self.assertEqual((code, out, old_code, old_out), (2, "", 2, ""))
                self.assertEqual(err.split("\n", 1)[0], english_line)
                self.assertEqual(old_err.split("\n", 1)[0], old_line)
                rest = err.split("\n", 1)[1]
                self.assertTrue(rest.startswith("Utilizare: planete-tabel"), err)
                self.assertEqual(rest, old_err.split("\n", 1)[1], "the same usage lines")


class Listing(unittest.TestCase):
    def listing(self):
        done = subprocess.run([LISTING], capture_output=True, timeout=TIMEOUT, check=True)
        self.assertEqual(done.stderr, b"")
        return [line.split("\t") for line in done.stdout.decode("ascii").splitlines()]

    def test_the_listing_holds_the_options_of_the_program_and_their_values(self):
        rows = self.listing()
        # The same options and spellings as this test's table, the name first.
        self.assertEqual(sorted(fields[0].split(" ") for fields in rows),
                         sorted(spellings for spellings, *_ in OPTIONS))
        for spellings, kind, *choices in rows:
            for spelling in spellings.split(" "):
                with self.subTest(spelling=spelling, kind=kind):
                    # Last on the line: an option with a value says that the
                    # value is missing, one without never does; none is unknown.
                    code, out, err = run(["JD1", spelling])
                    self.assertNotIn("optiune necunoscuta", err)
                    self.assertEqual(f"planete-tabel: {spelling}: lipseste valoarea optiunii" in err,
                                     kind != "none", err)
            for choice in (choices[0].split(" ") if choices else []):
                with self.subTest(spelling=spellings, choice=choice):
                    self.assertEqual(run([spellings.split(" ")[0], choice, "JD1"])[0], 0)

    def test_the_help_names_every_spelling_of_the_listing(self):
        code, out, _ = run(["--help"])
        self.assertEqual(code, 0)
        options = out.split("Optiuni:\n", 1)[1].split("\n\n", 1)[0]
        for spellings, *_ in self.listing():
            heads = spellings.split(" ")
            with self.subTest(option=heads[0]):
                # "  -h, --help", "  --location, --loc LAT,LON[,H]"
                short = [s for s in heads if not s.startswith("--")]
                longs = [s for s in heads if s.startswith("--")]
                names = ", ".join(short + longs)
                self.assertIn(f"\n  {names}", "\n" + options)


if __name__ == "__main__":
    PROGRAM, LISTING = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
