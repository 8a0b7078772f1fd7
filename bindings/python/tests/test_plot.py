"""planete.plot.night: the figure's curves are observe() at their sample
instants, the night runs from the Sun's set to its rise (the whole day where
the Sun does not set), the twilights are shaded, the horizon drawn and the
Moon's illuminated fraction in the legend; a PNG is written from it. The
night is the evening's: a set after local midnight (Akureyri in June) or a
clock twelve hours behind the place's still gives one night, from its set
to the next rise; the first day of the polar night ends 24 hours after its
set. The axis names the offset for every sign and half or quarter hour; a
step that is not a whole number of minutes is refused. The curves' colours
stay apart under simulated colour vision deficiencies, the bands tile the
night without seams (their boxes and their pixels), the ticks are whole
local hours written 18:00, each body is named at its curve, and the place
and offset may be the command line's texts."""

import sys

import numpy as np
import pytest
from conftest import CLUJ

import planete


AKUREYRI = (65.68, -18.09, 0.0)
LONGYEARBYEN = (78.22, 15.65, 10.0)
HOUR = np.timedelta64(1, "h")


def curves(figure):
    axes = figure.axes[0]
    return {line.get_label(): line for line in axes.get_lines()}


def sun_events(place, first_day, days, offset, kind):
    """The UT of the Sun's events of one kind over local days from first_day."""
    dates = np.datetime64(first_day) + np.arange(days)
    events = planete.day_events(dates, place[0], place[1], offset, place[2])
    return events[(events["body"] == "sun") & (events["kind"] == kind)]["ut"]


def local_noon(day, offset):
    return np.datetime64(day, "s") + np.timedelta64(12, "h") - np.timedelta64(round(offset * 60), "m")


@pytest.mark.parametrize(
    "place,day,offset",
    [
        (CLUJ, "2026-12-22", 2),
        (LONGYEARBYEN, "2026-06-21", 1),  # the midnight Sun: the whole day
        (LONGYEARBYEN, "2026-12-21", 1),  # the polar night: the whole day
    ],
)
def test_curves_are_observe_at_their_instants(place, day, offset):
    import planete.plot

    figure = planete.plot.night(place[0], place[1], day, offset, height=place[2])
    lines = curves(figure)
    assert "horizon" in lines and lines["horizon"].get_ydata()[0] == 0
    bodies = [label for label in lines if label != "horizon"]
    assert [b.split(" ")[0] for b in bodies] == list(planete.BODIES)
    local = np.asarray(lines[bodies[0]].get_xdata(orig=True))
    ut = local - np.timedelta64(offset, "h")
    sky = planete.observe(planete.julian_day(ut), *place)
    for i, label in enumerate(bodies):
        line = lines[label]
        np.testing.assert_array_equal(np.asarray(line.get_xdata(orig=True)), local)
        np.testing.assert_array_equal(np.asarray(line.get_ydata(orig=True)), sky["altitude_degrees"][:, i], label)
    # From the first set at or after local noon (before the next noon) to
    # the first rise after it.
    noon = local_noon(day, offset)
    sets = sun_events(place, day, 3, offset, "set")
    sets = sets[(sets >= noon) & (sets < noon + 24 * HOUR)]
    if sets.size:
        rises = sun_events(place, day, 3, offset, "rise")
        assert ut[0] == sets[0] and ut[-1] == rises[rises > sets[0]][0]
    else:
        midnight = np.datetime64(day, "s") - np.timedelta64(offset, "h")
        assert ut[0] == midnight and ut[-1] == midnight + np.timedelta64(1, "D")
    lit = planete.phases(planete.julian_day(ut[len(ut) // 2]))["illuminated_fraction"][8]
    assert bodies[-1] == f"moon ({lit:.0%} lit)"
    shaded = [c.get_label() for c in figure.axes[0].collections]
    assert shaded == ["civil twilight", "nautical twilight", "astronomical twilight", "night"]


def test_matplotlib_only_for_the_figure(tmp_path):
    import subprocess

    code = "import sys, planete; planete.positions(2451545.0); print('matplotlib' in sys.modules)"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "False"
    import planete.plot

    path = tmp_path / "night.png"
    planete.plot.night(*CLUJ[:2], "2026-12-22", 2, height=CLUJ[2]).savefig(path, dpi=60)
    assert path.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def night_data(place, day, offset, step=2):
    """The night's UT instants and the Sun's altitudes as the figure holds them."""
    import planete.plot

    figure = planete.plot.night(place[0], place[1], day, offset, height=place[2], step_minutes=step)
    sun = curves(figure)["sun"]
    local = np.asarray(sun.get_xdata(orig=True))
    return local - np.timedelta64(round(offset * 60), "m"), np.asarray(sun.get_ydata(orig=True)), figure


@pytest.mark.parametrize(
    "place,day,offset,hours",
    [
        # The Sun sets at 00:10 on the 7th: the night of the 6th starts then
        # and is about two hours long (not the set of 00:06 on the 6th,
        # which ends the night of the 5th).
        (AKUREYRI, "2026-06-06", 0, (1.5, 3.0)),
        # A clock twelve hours behind the place: the set falls in the local
        # morning of the 23rd, the night still about fifteen and a half hours.
        (CLUJ, "2026-12-22", -12, (15.0, 16.0)),
        (CLUJ, "2026-12-22", 2, (15.0, 16.0)),
        (CLUJ, "2026-12-22", 14, (15.0, 16.0)),
    ],
)
def test_one_night_from_the_evening_set_to_the_next_rise(place, day, offset, hours):
    import planete.plot

    start, end = planete.plot.night_span(place[0], place[1], day, offset, height=place[2])
    ut, sun, _ = night_data(place, day, offset)
    assert (ut[0], ut[-1]) == (start, end)
    assert hours[0] * HOUR < end - start < hours[1] * HOUR
    # Every sample: the start, then every two minutes, then the end.
    assert len(ut) == -(-(end - start) // np.timedelta64(2, "m")) + 1
    assert np.all(np.diff(ut)[:-1] == np.timedelta64(2, "m"))
    # One night: the Sun below the horizon all through it.
    assert sun[0] < 0.5 and sun[-1] < 0.5 and np.all(sun[1:-1] < 0.0)
    # Its set is the first after local noon of the day, its end the first rise after.
    noon = local_noon(day, offset)
    sets = sun_events(place, day, 3, offset, "set")
    assert start in sets and not np.any((sets >= noon) & (sets < start))
    rises = sun_events(place, day, 3, offset, "rise")
    assert end == rises[rises > start][0]


def test_a_set_after_local_midnight():
    import planete.plot

    start, end = planete.plot.night_span(AKUREYRI[0], AKUREYRI[1], "2026-06-06", 0)
    assert np.datetime64("2026-06-07T00:00") < start < end < np.datetime64("2026-06-07T03:00")
    # The rises and the set of the 7th, local and UT alike here.
    assert start in sun_events(AKUREYRI, "2026-06-07", 1, 0, "set")
    assert end == sun_events(AKUREYRI, "2026-06-07", 1, 0, "rise")[0]


def test_the_first_day_of_the_polar_night_ends_a_day_after_its_set():
    import planete.plot

    # Longyearbyen's last set of the autumn: 12:09 local on 2026 October 26,
    # then no rise until February.
    day = "2026-10-26"
    start, end = planete.plot.night_span(*LONGYEARBYEN[:2], day, 1, height=LONGYEARBYEN[2])
    assert start in sun_events(LONGYEARBYEN, day, 1, 1, "set") and start >= local_noon(day, 1)
    assert end == start + 24 * HOUR
    rises = sun_events(LONGYEARBYEN, day, 3, 1, "rise")
    assert rises.size == 1 and rises[0] < start  # that morning's rise only
    ut, sun, _ = night_data(LONGYEARBYEN, day, 1, step=10)
    assert (ut[0], ut[-1]) == (start, end) and np.all(sun[1:-1] < 0.0)


@pytest.mark.parametrize(
    "offset,label",
    [
        (0, "UT+00:00"),
        (2, "UT+02:00"),
        (-12, "UT-12:00"),
        (14, "UT+14:00"),
        (-3.5, "UT-03:30"),
        (-0.5, "UT-00:30"),
        (0.5, "UT+00:30"),
        (5.75, "UT+05:45"),
        (-9.75, "UT-09:45"),
        (np.timedelta64(-210, "m"), "UT-03:30"),
    ],
)
def test_the_axis_names_the_offset(offset, label):
    import planete.plot

    figure = planete.plot.night(*CLUJ[:2], "2026-12-22", offset, height=CLUJ[2], step_minutes=30)
    assert figure.axes[0].get_xlabel() == f"local time ({label})"


@pytest.mark.parametrize("step", [1.9, 0.5, 0, -2, float("nan"), float("inf"), True, "2", None])
def test_a_step_not_of_whole_minutes_is_refused(step):
    import planete.plot

    with pytest.raises(ValueError, match="step_minutes"):
        planete.plot.night(*CLUJ[:2], "2026-12-22", 2, height=CLUJ[2], step_minutes=step)


def test_a_whole_step_in_any_number_type():
    ut, _, _ = night_data(CLUJ, "2026-12-22", 2, step=5)
    for step in (5.0, np.int64(5), np.float32(5)):
        again, _, _ = night_data(CLUJ, "2026-12-22", 2, step=step)
        np.testing.assert_array_equal(again, ut)
    assert np.all(np.diff(ut)[:-1] == np.timedelta64(5, "m"))


# Simulations of the colour vision deficiencies (Machado, Oliveira and
# Fernandes 2009, severity 1), on linear sRGB.
DEFICIENCIES = {
    "normal": np.eye(3),
    "protanopia": np.array([[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]]),
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]]),
    "tritanopia": np.array([[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]]),
}


def cielab(rgb, deficiency):
    """CIELAB (D65) of an sRGB colour (0 to 1) as seen with a deficiency."""
    rgb = np.asarray(rgb[:3], dtype=float)
    linear = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    linear = np.clip(DEFICIENCIES[deficiency] @ linear, 0, 1)
    xyz = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]) @ linear
    xyz /= [0.95047, 1.0, 1.08883]
    f = np.where(xyz > (6 / 29) ** 3, np.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return np.array([116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])])


def test_the_curves_stay_apart_in_colour_for_every_colour_vision():
    import matplotlib.colors

    import planete.plot

    figure = planete.plot.night(*CLUJ[:2], "2026-12-22", 2, height=CLUJ[2], step_minutes=30)
    lines = curves(figure)
    colours = {label.split(" ")[0]: matplotlib.colors.to_rgb(line.get_color()) for label, line in lines.items() if label != "horizon"}
    bands = {c.get_label(): c.get_facecolor()[0] for c in figure.axes[0].collections}
    for deficiency in DEFICIENCIES:
        seen = {body: cielab(rgb, deficiency) for body, rgb in colours.items()}
        pairs = [(float(np.linalg.norm(seen[a] - seen[b])), a, b) for i, a in enumerate(seen) for b in list(seen)[i + 1:]]
        # CIE76 distances: about 2 is the least seen; these are far apart.
        assert min(pairs) > (15.0,), (deficiency, min(pairs))
        for band in ("night", "astronomical twilight"):
            behind = cielab(bands[band], deficiency)
            nearest = min((float(np.linalg.norm(lab - behind)), body) for body, lab in seen.items())
            assert nearest > (20.0,), (deficiency, band, nearest)


def test_the_bands_meet_without_seams():
    import planete.plot

    from matplotlib.backends.backend_agg import FigureCanvasAgg

    figure = planete.plot.night(*CLUJ[:2], "2026-12-22", 2, height=CLUJ[2])
    axes = figure.axes[0]
    # Their boxes tile the night from its first sample to its last: each
    # band's box ends where the next one's begins.
    spans = sorted((min(p.vertices[:, 0]), max(p.vertices[:, 0])) for c in axes.collections for p in c.get_paths())
    x = [matplotlib_number(t) for t in np.asarray(axes.get_lines()[0].get_xdata(orig=True))[[0, -1]]]
    assert len(spans) >= 7  # the night, and three twilights on either side
    assert (spans[0][0], spans[-1][1]) == (pytest.approx(x[0]), pytest.approx(x[1]))
    assert all(a[1] == b[0] for a, b in zip(spans, spans[1:])), "a gap or an overlap between two bands"
    # And drawn, a row of pixels across them is band colours only.
    for artist in [*axes.get_lines(), *axes.texts]:
        artist.set_visible(False)
    axes.grid(False)
    canvas = FigureCanvasAgg(figure)
    canvas.draw()
    pixels = np.asarray(canvas.buffer_rgba())[..., :3]
    box = axes.get_window_extent()
    # (off the spines, which are drawn smooth)
    row = pixels[pixels.shape[0] - int(box.y0 + box.height / 2), int(box.x0) + 4 : int(box.x1) - 4]
    shades = {tuple(int(round(255 * v)) for v in c.get_facecolor()[0][:3]) for c in axes.collections}
    assert {tuple(p) for p in row} <= shades


def matplotlib_number(value):
    import matplotlib.dates

    return matplotlib.dates.date2num(value) if isinstance(value, np.datetime64) else float(value)


@pytest.mark.parametrize("day,offset,every", [("2026-12-22", "+02:00", 2), ("2026-06-21", 2, 2), ("2026-12-21", 1, 3)])
def test_the_ticks_are_whole_local_hours(day, offset, every):
    import matplotlib.dates

    import planete.plot

    place = CLUJ if day != "2026-12-21" else LONGYEARBYEN
    from matplotlib.backends.backend_agg import FigureCanvasAgg

    figure = planete.plot.night(place[0], place[1], day, offset, height=place[2], step_minutes=10)
    axes = figure.axes[0]
    FigureCanvasAgg(figure).draw()
    ticks = [matplotlib.dates.num2date(t) for t in axes.get_xticks()]
    labels = [t.get_text() for t in axes.get_xticklabels()]
    assert len(ticks) >= 4
    assert labels == [f"{t.hour:02d}:{t.minute:02d}" for t in ticks]
    assert all(t.minute == 0 and t.second == 0 and t.hour % every == 0 for t in ticks)


def test_each_body_above_the_bottom_is_named_at_its_curve_in_its_colour():
    import planete.plot

    figure = planete.plot.night("46.77N", "23.59E", "2026-12-22", "+02:00", height=CLUJ[2])
    axes = figure.axes[0]
    lines = {label.split(" ")[0]: line for label, line in curves(figure).items() if label != "horizon"}
    names = {text.get_text(): text for text in axes.texts}
    shown = {b for b, line in lines.items() if np.max(line.get_ydata()) > -20}
    assert set(names) == shown and len(shown) == 9
    for body, text in names.items():
        line = lines[body]
        assert text.get_color() == line.get_color()
        # Anchored at one of the curve's own samples, within the picture.
        samples = [matplotlib_number(t) for t in np.asarray(line.get_xdata(orig=True))]
        i = int(np.argmin([abs(s - text.xy[0]) for s in samples]))
        assert (samples[i], line.get_ydata()[i]) == (pytest.approx(text.xy[0]), text.xy[1])
        assert -30 < text.xy[1] < 90
    # The texts of the place and the offset are the numbers'.
    same = planete.plot.night(46.77, 23.59, "2026-12-22", 2, height=CLUJ[2])
    np.testing.assert_array_equal(same.axes[0].get_lines()[0].get_ydata(), axes.get_lines()[0].get_ydata())
