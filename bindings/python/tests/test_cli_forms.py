"""The command line's words in Python: texts of instants wherever an instant
goes (each the very Julian date planete-tabel reads from it), offsets as
--utc-offset writes them, latitudes and longitudes as --location writes
them; the almanac's ``other`` empty where the program's ``corp2`` is, and
an eclipse's contacts as datetime64 beside their Julian dates, the
program's own seconds; the refusals of malformed texts."""

import datetime

import numpy as np
import pytest
from conftest import CLUJ, TABEL_BODIES, assert_bitwise, assert_same_bytes, tabel_csv

import planete

# Texts of instants in each of the program's forms: a date alone, a blank for
# the T, a trailing Z, decimals of the second, a year before 1582 (the
# library's Julian calendar) and before year 0, a Julian date.
TEXTS = [
    "2026-12-26",
    "2026-12-26T18:30",
    "2026-12-26 18:30:15.25Z",
    "2000-02-29T23:59:59.999999",
    "1000-01-01",
    "-0044-03-15T12:00",
    "12345-06-07T08:09:10.5",
    "JD2451545.25",
    "JD-5",
]


def test_a_text_is_the_julian_date_the_program_reads_from_it():
    rows, err = tabel_csv(*TEXTS)
    assert err == "" and len(rows) == len(TEXTS)
    wanted = [float(r["jd"]) for r in rows]
    assert_bitwise(planete.julian_day(TEXTS), wanted, "julian_day of the texts")
    assert_bitwise([planete.julian_day(t) for t in TEXTS], wanted, "one text at a time")
    # The program's calendar, not numpy's: 1000-01-01 is the Julian calendar's.
    assert planete.julian_day("1000-01-01") == planete.julian_day(1000, 1, 1) == 2086307.5
    assert planete.julian_day(np.datetime64("1000-01-01")) == 2086302.5
    # And the places of the program at them, to the bit.
    got = planete.positions(np.array(TEXTS))
    for b, body in enumerate(TABEL_BODIES):
        assert_bitwise(got["ra_hours"][:, b], [float(r[f"{body}_alfa_h"]) for r in rows], f"{body} ra")


CLUJ_LAT, CLUJ_LON, CLUJ_HEIGHT = CLUJ


@pytest.mark.parametrize(
    "name,call",
    [
        ("positions", lambda t: planete.positions(t)),
        ("phases", lambda t: planete.phases(t)),
        ("observe", lambda t: planete.observe(t, CLUJ_LAT, CLUJ_LON, CLUJ_HEIGHT)),
        ("delta_t", lambda t: planete.delta_t(t)),
        ("precise positions", lambda t: planete.positions(t, theory="precise")),
        ("almanac start", lambda t: planete.almanac(t, 2461500.5)),
        ("almanac end", lambda t: planete.almanac(2461380.5, t)),
    ],
)
def test_every_instant_argument_takes_the_texts(name, call):
    def same(got, wanted, what):
        got, wanted = np.asarray(got), np.asarray(wanted)
        (assert_bitwise if wanted.dtype.names is None else assert_same_bytes)(got, wanted, what)

    text = "2026-12-26T18:30:15.25"
    jd = planete.julian_day(2026, 12, 26, 18, 30, 15.25)
    same(call(text), call(jd), name)
    # An array mixing texts, Julian dates and moments (not the almanac's ends).
    if not name.startswith("almanac"):
        moment = np.datetime64("2026-12-26T18:30:15.250")
        mixed = np.array([text, jd, moment], dtype=object)
        wanted = np.asarray(call(np.array([jd, jd, planete.julian_day(moment)])))
        same(call(mixed), wanted, f"{name}, mixed")


def test_now_is_the_clock_read_once_for_the_call():
    def clock():
        return planete.julian_day(datetime.datetime.now(datetime.timezone.utc))

    # Within an hour of the clock read around it (the clock may be set meanwhile).
    hour = 1 / 24
    before = clock()
    now, acum = planete.julian_day(["now", "acum"])
    after = clock()
    assert now == acum
    assert before - hour <= now <= after + hour
    assert before - hour <= float(planete.julian_day("now")) <= clock() + hour
    assert len(planete.almanac("now", planete.julian_day("now") + 40)) > 5


@pytest.mark.parametrize(
    "text,error,named",
    [
        ("2026-13-01", ValueError, "month 13"),
        ("2026-02-30", ValueError, "day 30"),
        ("1582-10-10", ValueError, "1582 October 5 to 14"),
        ("2026-12-26T24:00", ValueError, "hour 24"),
        ("2026-12-26T18:60", ValueError, "minute 60"),
        ("2026-12-26T18:30:60", ValueError, "second 60"),
        ("2026-12-26T18", ValueError, "not an instant"),
        ("26-12-2026", ValueError, "not an instant"),
        ("JD1e5", ValueError, "not an instant"),
        ("JD", ValueError, "not an instant"),
        ("Now", ValueError, "not an instant"),
        ("", ValueError, "not an instant"),
        ("2026-12-26T18:30:00.1234567", ValueError, "not an instant"),
    ],
)
def test_a_malformed_text_is_refused_naming_it(text, error, named):
    for call in (planete.julian_day, planete.positions, lambda t: planete.almanac(t, 2461500.5)):
        with pytest.raises(error) as caught:
            call(text)
        assert repr(text) in str(caught.value) and named in str(caught.value), str(caught.value)
    # The program refuses the same texts.
    rows, err = tabel_csv(text, allowed_codes=(2,))
    assert rows == [] and err.startswith("planete-tabel: ")


def test_a_number_is_still_no_moment_for_julian_day():
    with pytest.raises(TypeError):
        planete.julian_day(2451545.0)
    with pytest.raises(TypeError, match="not an instant"):
        planete.positions(np.array(["2026-12-26", None], dtype=object))


@pytest.mark.parametrize(
    "text,minutes",
    [("+02:00", 120), ("+2", 120), ("2", 120), ("-03:30", -210), ("5:45", 345), ("-14:00", -840), ("+14", 840), ("0", 0)],
)
def test_an_offset_as_the_program_writes_it(text, minutes):
    days = np.arange(np.datetime64("2026-12-26"), np.datetime64("2026-12-28"))
    got = planete.day_events(days, CLUJ_LAT, CLUJ_LON, utc_offset=text)
    assert_same_bytes(got, planete.day_events(days, CLUJ_LAT, CLUJ_LON, utc_offset=minutes / 60), text)
    rows, _ = tabel_csv("--events", "--location", "46.77,23.59", "--utc-offset", text,
                        "--from", "2026-12-26", "--to", "2026-12-27")
    assert [r["ora_locala"] for r in rows] == [str(t).replace("T", " ")[11:] for t in got["local_time"]]


@pytest.mark.parametrize("text", ["+0200", "+15", "-14:01", "+02:60", "+2:5", "EET", "", "+02:00:00", "2.5"])
def test_a_malformed_offset_is_refused_with_the_forms(text):
    with pytest.raises(ValueError) as caught:
        planete.day_events("2026-12-26", CLUJ_LAT, CLUJ_LON, utc_offset=text)
    message = str(caught.value)
    assert repr(text) in message and "+02:00, +2, -03:30" in message, message


@pytest.mark.parametrize(
    "lat,lon,degrees",
    [
        ("46.77N", "23.59E", (46.77, 23.59)),
        ("33.5S", "70.25W", (-33.5, -70.25)),
        ("33.5S", "70.25V", (-33.5, -70.25)),
        ("-33.5", "+70.25", (-33.5, 70.25)),
        ("90N", "180E", (90.0, 180.0)),
        (".5N", "5.E", (0.5, 5.0)),
    ],
)
def test_a_place_as_the_program_writes_it(lat, lon, degrees):
    jd = planete.julian_day(2026, 12, 26, 18)
    assert_same_bytes(planete.observe(jd, lat, lon), planete.observe(jd, *degrees), f"{lat},{lon}")
    assert_same_bytes(
        planete.day_events("2026-12-26", lat, lon), planete.day_events("2026-12-26", *degrees), f"{lat},{lon} events"
    )
    # Arrays of texts, numbers among them.
    lats = np.array([lat, degrees[0]], dtype=object)
    assert_same_bytes(planete.observe(jd, lats, lon), planete.observe(jd, np.array(2 * [degrees[0]]), degrees[1]), "arrays")


@pytest.mark.parametrize(
    "lat,lon,named",
    [
        ("46.77E", 0, "latitude"),
        ("46,77", 0, "latitude"),
        ("N", 0, "latitude"),
        ("-46.77N", 0, "latitude"),
        ("46.77n", 0, "latitude"),
        (0, "23.59N", "longitude"),
        (0, "1e2", "longitude"),
        ("91N", 0, "latitude"),
        (0, "181W", "longitude"),
    ],
)
def test_a_malformed_or_far_place_is_refused_naming_the_angle(lat, lon, named):
    with pytest.raises(ValueError, match=f"^{named} "):
        planete.observe(2461400.5, lat, lon)


def test_the_almanac_other_body_and_contacts_as_the_program_writes_them():
    rows = planete.almanac("2027-01-01", "2028-01-01")
    csv_rows, err = tabel_csv("--almanac", "--from", "2027-01-01", "--to", "2027-12-31")
    assert err == "" and len(rows) == len(csv_rows) > 200
    romanian = dict(zip(planete.BODIES, TABEL_BODIES), **{"": ""})
    assert [romanian[o] for o in rows["other"]] == [r["corp2"] for r in csv_rows]
    assert (rows["other"] == "").sum() > 100 and (rows["other"] != "").sum() > 10
    contacts = ["penumbral_begin", "partial_begin", "total_begin", "total_end", "partial_end", "penumbral_end"]
    eclipses = 0
    for row, csv_row in zip(rows, csv_rows):
        for contact, column in zip(contacts, ["p1_ut", "u1_ut", "u2_ut", "u3_ut", "u4_ut", "p4_ut"]):
            ut, jd = row[f"{contact}_ut"], row[f"{contact}_jd"]
            assert np.isnat(ut) == np.isnan(jd) == (csv_row[column] == "")
            if csv_row[column]:
                assert ut == np.datetime64(csv_row[column], "s")
                eclipses += contact == "penumbral_begin"
    assert eclipses == 3  # 2027: three eclipses of the Moon, all penumbral
    frame = planete.to_frame(rows)
    assert list(frame.columns) == list(planete.ALMANAC_DTYPE.names)


@pytest.mark.parametrize(
    "bodies,kinds,english",
    [
        ("marte,luna", None, ["mars", "moon"]),
        (["soare", "venus"], None, ["sun", "venus"]),
        ("mars, luna", "full_moon, moon_conjunction", ["mars", "moon"]),
        ("neptun", "conjunction", ["neptune"]),
    ],
)
def test_the_almanac_takes_the_program_s_names_and_lists_of_the_bodies(bodies, kinds, english):
    span = ("2027-01-01", "2028-01-01")
    wanted_kinds = None if kinds is None else [k.strip() for k in kinds.split(",")]
    wanted = planete.almanac(*span, bodies=english, kinds=wanted_kinds)
    assert len(wanted) > 0
    assert_same_bytes(planete.almanac(*span, bodies=bodies, kinds=kinds), wanted, f"{bodies} {kinds}")
    # The program's rows for the same bodies.
    names = bodies if isinstance(bodies, str) else ",".join(bodies)
    rows, _ = tabel_csv("--almanac", "--bodies", names, "--from", "2027-01-01", "--to", "2027-12-31")
    everything = planete.almanac(*span, bodies=english)
    assert [r["ut"] for r in rows] == [str(t) for t in everything["ut"]]


@pytest.mark.parametrize("bodies", ["pluto", "marte,,luna", "", ["mars", 3], "Marte"])
def test_an_unknown_body_is_refused(bodies):
    with pytest.raises(ValueError, match="bodies: .* is not one of mercury, .* \\(or mercur, "):
        planete.almanac("2027-01-01", "2027-02-01", bodies=bodies)
