"""The texts the program shows and the screens they make, for the end-to-end tests.

Everything here is built from the program's fixed texts and from independent
reference figures (tests/data/screen_texts.txt and j2000_reference.csv, read
by reference_data.py), never from the program's own output:

    TITLE_LINES, PROMPTS, HEADING, CREDIT_TABLE   the dialogue's texts
    fixed(x, width, decimals)                     the console's fixed-point layout
    reference_table_lines()                       the 15 result-table lines for
                                                  2000 January 1, 12:00:00 UT
    Answer(keys, echo)                            one typed answer: keys sent, echo shown
    plain_answers(texts)                          answers typed without editing
    run_lines(answers, closing)                   the screen lines after the prompts
    screen_bytes(lines)                           lines as the program writes them (CR LF)
    normalize(output)                             clear sequences -> CLEAR, report location
                                                  -> LOCATION, so outputs compare exactly
    as_lines(output)                              output split after each line end
    report(number)                                the run-time error report line, normalized

Bytes: the program writes single-byte characters; texts are encoded as
latin-1 so that any byte 0..255 round-trips.
"""

import math
import re
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal
from typing import NamedTuple

from reference_data import j2000_reference, screen_texts

CRLF = b"\r\n"

# Marker that normalize() puts where the program cleared the screen.
CLEAR = b"<clear>"
# Marker that normalize() puts in place of the report's eight hex digits.
LOCATION = b"<location>"

CLEAR_SEQUENCES = re.compile(rb"\x1b\[H\x1b\[2J|\x1b\[2J\x1b\[H")
REPORT = re.compile(rb"Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.")

_TEXTS = screen_texts()
TITLE_LINES = _TEXTS["title"]
PROMPTS = _TEXTS["prompts"]
HEADING = _TEXTS["heading"]
CREDIT_TABLE = _TEXTS["credit"]
DECLINATION_LABEL = _TEXTS["declination"]
MAGNITUDE_LABEL = _TEXTS["magnitude"]
# Each row's label as written ("          MERCUR  :  ALFA = "), by the name in it.
LABELS = {
    text.split(":")[0].strip(): text
    for text in [*_TEXTS["planet_labels"], _TEXTS["sun_label"], _TEXTS["moon_label"]]
}
PLANET_NAMES = [text.split(":")[0].strip() for text in _TEXTS["planet_labels"]]

# The instant of the reference run and the answers that type it.
REFERENCE_ANSWERS = ["2000", "1", "1", "12", "0", "0"]
REFERENCE_JD = 2451545.0

# Right ascension (h), declination (deg), magnitude of the seven planets at
# JD 2451545.0, and the Sun's right ascension and declination: the reference
# figures of tests/data/j2000_reference.csv, to six decimals, the model's
# formulas evaluated apart from this program.
_J2000 = j2000_reference()
_PLANET_ROWS = list(_J2000.values())[: len(PLANET_NAMES)]
PLANET_REFERENCE = [(r["right_ascension_h"], r["declination_deg"], r["magnitude"]) for r in _PLANET_ROWS]
SUN_REFERENCE = (_J2000["sun"]["right_ascension_h"], _J2000["sun"]["declination_deg"])
# The Moon's ecliptic longitude and latitude at JD 2451545.0 (degrees, five
# decimals); the test converts them to equatorial itself.
MOON_ECLIPTIC_REFERENCE = (_J2000["moon"]["longitude_deg"], _J2000["moon"]["latitude_deg"])

# How far the program's figures may lie from the six-decimal references
# (their rounding plus the program's own double-precision rounding).
REFERENCE_TOLERANCE = 2e-6
# Half a unit of the last decimal of the Moon's five-decimal inputs.
MOON_INPUT_HALF_UNIT = 5e-6


def fixed(x, width, decimals):
    """The console's fixed-point text of x: magnitude cut to 12 significant
    digits, rounded half away from zero, minus sign also on a negative value
    that rounds to zero, right-justified in width, never cut."""
    magnitude = Decimal(repr(abs(x)))
    if magnitude != 0:
        keep = magnitude.adjusted() - 11
        magnitude = magnitude.quantize(Decimal(1).scaleb(keep), rounding=ROUND_DOWN)
    rounded = magnitude.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    text = ("-" if x < 0 else "") + f"{rounded:.{decimals}f}"
    return text.rjust(width)


def fixed_of_range(low, high, width, decimals):
    """The one fixed-point text that every value in [low, high] prints as;
    fails when the range straddles a rounding boundary (then the reference is
    not precise enough to say what the program must print)."""
    texts = {fixed(low, width, decimals), fixed(high, width, decimals)}
    if len(texts) != 1:
        raise ValueError(f"reference range [{low}, {high}] prints as any of {sorted(texts)}")
    return texts.pop()


def fixed_near(value, width, decimals, tolerance=REFERENCE_TOLERANCE):
    return fixed_of_range(value - tolerance, value + tolerance, width, decimals)


def mean_obliquity(jd):
    """Mean obliquity of the ecliptic, degrees (T in centuries from JD 2415020)."""
    t = (jd - 2415020) / 36525
    return 23.452294 - 0.013012 * t - 0.000001 * t * t


def ecliptic_to_equatorial(jd, longitude, latitude):
    """Right ascension (degrees, [0, 360)) and declination (degrees) of an
    ecliptic place, with the mean obliquity of jd."""
    eps, lam, beta = (math.radians(v) for v in (mean_obliquity(jd), longitude, latitude))
    s = math.cos(eps) * math.sin(beta) + math.sin(eps) * math.cos(beta) * math.sin(lam)
    y = -math.sin(eps) * math.sin(beta) + math.cos(eps) * math.cos(beta) * math.sin(lam)
    x = math.cos(lam) * math.cos(beta)
    a = math.atan(y / x)
    s1 = 1 if y >= 0 else -1
    s2 = 1 if a >= 0 else -1
    alpha = a + math.pi - (s1 + s2) * math.pi / 2
    delta = math.atan(s / (y / math.sin(alpha)))
    return math.degrees(alpha), math.degrees(delta)


def moon_texts():
    """The Moon's right ascension (hours) and declination as printed, from the
    five-decimal ecliptic reference: every longitude and latitude within half a
    unit of their last decimal must print the same text."""
    lam0, beta0 = MOON_ECLIPTIC_REFERENCE
    h = MOON_INPUT_HALF_UNIT
    corners = [
        ecliptic_to_equatorial(REFERENCE_JD, lam0 + dl, beta0 + db) for dl in (-h, h) for db in (-h, h)
    ]
    ras = [ra / 15 for ra, _ in corners]
    decs = [dec for _, dec in corners]
    return (
        fixed_of_range(min(ras) - 1e-9, max(ras) + 1e-9, 6, 3),
        fixed_of_range(min(decs) - 1e-9, max(decs) + 1e-9, 6, 3),
    )


def label(name):
    return LABELS[name]


def reference_table_lines():
    """The 15 lines of the result table for 2000 January 1, 12:00:00 UT."""
    rows = [
        label(name) + fixed_near(ra, 6, 3) + DECLINATION_LABEL + fixed_near(dec, 6, 3) + MAGNITUDE_LABEL + fixed_near(mag, 3, 1)
        for name, (ra, dec, mag) in zip(PLANET_NAMES, PLANET_REFERENCE)
    ]
    sun = label("SOARELE") + fixed_near(SUN_REFERENCE[0], 6, 3) + DECLINATION_LABEL + fixed_near(SUN_REFERENCE[1], 6, 3)
    moon_ra, moon_dec = moon_texts()
    moon = label("LUNA") + moon_ra + DECLINATION_LABEL + moon_dec
    return ["", HEADING, ""] + rows + ["", sun, moon, "", CREDIT_TABLE]


class Answer(NamedTuple):
    keys: list  # the keys sent, each bytes (one byte or one escape sequence)
    echo: str  # what the line shows, as written (erasures as BS, blank, BS)


def plain_answers(texts):
    return [Answer([c.encode("latin-1") for c in text], text) for text in texts]


def prompt_lines(answers):
    """The prompt lines with their echoed answers (one line per answer)."""
    return [prompt + answer.echo for prompt, answer in zip(PROMPTS, answers)]


def run_lines(answers, closing=""):
    """The screen lines after the second clear of a whole run: prompts with
    their answers, the table, then the closing line as typed."""
    return prompt_lines(answers) + reference_table_lines() + [closing]


def screen_bytes(lines):
    """Lines as the program writes them: each followed by CR LF."""
    return b"".join(line.encode("latin-1") + CRLF for line in lines)


def title_bytes(clear=CLEAR):
    return clear + screen_bytes(TITLE_LINES)


def report(number):
    return f"Runtime error {number:03d} at ".encode() + LOCATION + b"." + CRLF


def normalize(output):
    """Output with each clear sequence replaced by CLEAR and each report
    location by LOCATION."""
    output = CLEAR_SEQUENCES.sub(CLEAR, output)
    return REPORT.sub(lambda m: b"Runtime error " + m.group(1) + b" at " + LOCATION + b".", output)


def as_lines(output):
    """Output split after each line end, for comparisons that point at the line."""
    return output.splitlines(keepends=True)


def wrap80(text):
    """A typed line as an 80-column screen shows it: one row per 80 characters."""
    return [text[i : i + 80] for i in range(0, len(text), 80)] or [""]
