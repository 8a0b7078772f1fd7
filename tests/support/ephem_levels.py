"""python3-ephem's crossings of an altitude level, as the tests of the
altitude levels and their accuracy report take them (ephem is imported by
the caller, which decides what its absence means):

    DUBLIN_JD                   ephem's dates count days from this Julian date
    observer(ephem, place, horizon, pressure)
                                an Observer at place (lat, lon, height) with the
                                horizon (degrees or ephem's text) and the air
                                (pressure in hPa, 10 C)
    crossings(ephem, place, body, level, start, pressure)
                                the crossings of the level by the centre of body
                                (an ephem body class) in [start, start + 1),
                                Julian dates: a sorted list of (jd, upward), or
                                "above" / "below" when none

ephem's crossings are its next_rising and next_setting with the horizon at
the level and use_center=True, from the day's start, repeated within the
day. Where ephem calls the body circumpolar although its altitude crosses
the level later in the day (the Moon far north, whose declination moves
fast), or where its search does not come back within 5 s (it loops on some
days of the Moon far north; POSIX only), the crossings of ephem's own
altitude sampled every 5 minutes and bisected to 0.1 s instead.
"""

import math
import signal

DUBLIN_JD = 2415020.0


class _Hang(Exception):
    pass


def _hang(*_):
    raise _Hang()


def observer(ephem, place, horizon, pressure):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(place[0]), str(place[1]), place[2]
    o.pressure, o.temp = pressure, 10.0
    o.horizon = str(horizon) if isinstance(horizon, (int, float)) else horizon
    return o


def _altitude(ephem, o, body, jd):
    o.date = ephem.Date(jd - DUBLIN_JD)
    return math.degrees(float(body(o).alt))


def _scanned(ephem, place, body, level, start, pressure):
    o = observer(ephem, place, level, pressure)
    times = [start + k * 5.0 / 1440.0 for k in range(289)]
    values = [_altitude(ephem, o, body, t) - level for t in times]
    found = []
    for a, b, va, vb in zip(times, times[1:], values, values[1:]):
        if (va >= 0.0) != (vb >= 0.0):
            low, high, vlow = a, b, va
            while high - low > 0.1 / 86400.0:
                mid = 0.5 * (low + high)
                vmid = _altitude(ephem, o, body, mid) - level
                if (vmid >= 0.0) == (vlow >= 0.0):
                    low, vlow = mid, vmid
                else:
                    high = mid
            if low < start + 1.0:
                found.append((0.5 * (low + high), vb >= 0.0))
    if not found:
        return "above" if values[0] >= 0.0 else "below"
    return found


def _searched(ephem, place, body, level, start, pressure):
    o = observer(ephem, place, level, pressure)
    found = []
    for upward, search in ((True, o.next_rising), (False, o.next_setting)):
        t = start
        while True:
            when = float(search(body(), start=ephem.Date(t - DUBLIN_JD), use_center=True)) + DUBLIN_JD
            if when >= start + 1.0:
                break
            if when >= t:  # ephem may come back with an earlier crossing: move on
                found.append((when, upward))
            t = max(t, when) + 1.0 / 1440.0
    return sorted(found)


def crossings(ephem, place, body, level, start, pressure):
    guarded = hasattr(signal, "SIGALRM")
    if guarded:
        previous = signal.signal(signal.SIGALRM, _hang)
        signal.alarm(5)
    try:
        return _searched(ephem, place, body, level, start, pressure)
    except (ephem.CircumpolarError, _Hang):
        return _scanned(ephem, place, body, level, start, pressure)
    finally:
        if guarded:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, previous)
