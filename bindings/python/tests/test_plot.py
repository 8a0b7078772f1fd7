"""planete.plot.night: the figure's curves are observe() at their sample
instants, the night runs from the Sun's set to its rise (the whole day where
the Sun does not set), the twilights are shaded, the horizon drawn and the
Moon's illuminated fraction in the legend; a PNG is written from it."""

import sys

import numpy as np
import pytest
from conftest import CLUJ

import planete


def curves(figure):
    axes = figure.axes[0]
    return {line.get_label(): line for line in axes.get_lines()}


@pytest.mark.parametrize(
    "place,day,offset",
    [
        (CLUJ, "2026-12-22", 2),
        ((78.22, 15.65, 10.0), "2026-06-21", 1),  # the midnight Sun: the whole day
        ((78.22, 15.65, 10.0), "2026-12-21", 1),  # the polar night: the whole day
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
    events = planete.day_events([np.datetime64(day), np.datetime64(day) + 1], place[0], place[1], offset, place[2])
    sun = events[events["body"] == "sun"]
    sets = sun[(sun["kind"] == "set") & (sun["day"] == np.datetime64(day))]["ut"]
    if sets.size:
        rises = sun[(sun["kind"] == "rise") & (sun["day"] == np.datetime64(day) + 1)]["ut"]
        assert ut[0] == sets[-1] and ut[-1] == rises[0]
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
