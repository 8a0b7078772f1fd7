"""The tests' data files of tests/data/, as the Python tests read them (the
C++ tests read the same files through the headers CMake makes of them,
cmake/TestData.cmake):

    j2000_reference()   {body: {column: float or None}} of j2000_reference.csv,
                        the bodies in the file's order (the planets first)
    screen_texts()      {name: text, or list of texts for a NAME[]} of
                        screen_texts.txt
"""

import csv
import functools
import os
import re

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data")
TEXT_LINE = re.compile(r'([a-z_]+)(\[\])? +"([^"]*)"')


def _lines(name):
    with open(os.path.join(DATA, name), encoding="ascii", newline="") as f:
        return [line.rstrip("\r\n") for line in f]


@functools.lru_cache(maxsize=None)
def j2000_reference():
    rows = [line for line in _lines("j2000_reference.csv") if line and not line.startswith("#")]
    table = {}
    for row in csv.DictReader(rows):
        body = row.pop("body")
        table[body] = {column: (float(cell) if cell != "" else None) for column, cell in row.items()}
    return table


@functools.lru_cache(maxsize=None)
def screen_texts():
    texts = {}
    for line in _lines("screen_texts.txt"):
        if not line or line.startswith("#"):
            continue
        m = TEXT_LINE.fullmatch(line)
        if not m:
            raise ValueError(f"screen_texts.txt: not NAME \"TEXT\": {line!r}")
        name, is_list, text = m.groups()
        if is_list:
            texts.setdefault(name, []).append(text)
        elif name in texts:
            raise ValueError(f"screen_texts.txt: {name} given twice without []")
        else:
            texts[name] = text
    return texts
