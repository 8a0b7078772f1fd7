"""The command line's words for instants, offsets and places, read as
planete-tabel reads them, so that a string that the program takes means the
same in Python. Each reader returns the parts of its form (or None where
the text is not of it); the package turns them into its numbers.

    instant(text)       ("now",), ("jd", days) or ("civil", year, month, day,
                        hour, minute, microsecond)
    offset(text)        minutes from UT, or None
    angle(text, sides)  degrees, or None
"""

import math as _math
import re as _re

__all__ = ["INSTANT_FORMS", "OFFSET_FORMS", "instant", "offset", "angle"]

#: The forms of an instant, for a message.
INSTANT_FORMS = "'now' (or 'acum'), 'JD<number>' or 'YYYY-MM-DD[THH:MM[:SS[.ffffff]]][Z]' (a blank for the T)"
#: The forms of an offset, for a message.
OFFSET_FORMS = "[+|-]HH[:MM], the hour of one or two digits (+02:00, +2, -03:30, 5:45)"

# A decimal number as the program reads one: a sign (where taken), digits
# and at most one point, no exponent.
_UNSIGNED = r"(?:\d+\.?\d*|\.\d+)"
_SIGNED = r"[+-]?" + _UNSIGNED
_JD = _re.compile(r"JD(" + _SIGNED + r")", _re.ASCII)
# The year has an optional sign and 4 or 5 digits; the seconds up to 6 decimals.
_CIVIL = _re.compile(r"([+-]?\d{4,5})-(\d\d)-(\d\d)(?:[T ](\d\d):(\d\d)(?::(\d\d)(?:\.(\d{1,6}))?)?)?Z?", _re.ASCII)
_OFFSET = _re.compile(r"([+-]?)(\d{1,2})(?::(\d\d))?", _re.ASCII)


def instant(text):
    """The parts of an instant written as planete-tabel takes one: the
    present instant ('now', 'acum'), a Julian date ('JD2461400.5') or a
    date and time of UT (a date alone is 0h; the fields are not checked
    here, the calendar checks them); None for any other text."""
    if text in ("now", "acum"):
        return ("now",)
    match = _JD.fullmatch(text)
    if match:
        days = float(match.group(1))
        return ("jd", days) if _math.isfinite(days) else None
    match = _CIVIL.fullmatch(text)
    if match:
        year, month, day, hour, minute, second, decimals = match.groups()
        microsecond = int(second or 0) * 1_000_000 + int((decimals or "").ljust(6, "0"))
        return ("civil", int(year), int(month), int(day), int(hour or 0), int(minute or 0), microsecond)
    return None


def offset(text):
    """The minutes of an offset from UT written as --utc-offset takes one
    (an optional sign, an hour of one or two digits, optionally ':' and two
    digits of minutes); None for any other text. The ranges are the
    caller's to check."""
    match = _OFFSET.fullmatch(text)
    if not match:
        return None
    sign, hours, minutes = match.groups()
    if minutes is not None and int(minutes) > 59:
        return None
    total = int(hours) * 60 + int(minutes or 0)
    return -total if sign == "-" else total


def angle(text, positive, negative):
    """Degrees of a latitude or a longitude written as --location takes one:
    a signed decimal number ('-33.5'), or an unsigned one followed by a
    letter of its side ('46.77N', '23.59E'; the letters in positive and
    negative); None for any other text."""
    if text and text[-1] in positive + negative:
        if not _re.fullmatch(_UNSIGNED, text[:-1], _re.ASCII):
            return None
        degrees = float(text[:-1])
        return -degrees if text[-1] in negative else degrees
    return float(text) if _re.fullmatch(_SIGNED, text, _re.ASCII) else None
