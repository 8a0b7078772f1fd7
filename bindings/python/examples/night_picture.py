"""Draws the README's picture: the night of 2026 December 22 at Cluj.

Usage: PYTHONPATH=build/bindings/python /usr/bin/python3 \\
       bindings/python/examples/night_picture.py docs/night_cluj.png
"""

import sys

import planete.plot

figure = planete.plot.night(46.77, 23.59, "2026-12-22", utc_offset=2, height=360)
figure.savefig(sys.argv[1], dpi=80, metadata={"Software": None})
