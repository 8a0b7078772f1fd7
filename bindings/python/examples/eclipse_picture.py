"""Draws the README's picture: the path of the total eclipse of the Sun of
2027 August 2 (plain axes where python3-cartopy is not installed, as for the
picture in the README).

Usage: PYTHONPATH=build/bindings/python /usr/bin/python3 \\
       bindings/python/examples/eclipse_picture.py docs/eclipse_2027_08_02.png
"""

import sys

import numpy as np

import planete.plot

figure = planete.plot.eclipse_path(np.datetime64("2027-08-02T10:07"), step_minutes=2)
figure.savefig(sys.argv[1], dpi=80, metadata={"Software": None})
