"""The links of an installed README, checked against the files installed
beside it: the package's test and the Windows ZIP's test share it."""

import os
import re

LINK = re.compile(r"\[([^\]]*)\]\(([^)\s]+)\)")


def relative_links(text):
    """The targets of the Markdown links of text that name a file (no
    address with a scheme, no anchor of the page itself), each without its
    #fragment."""
    targets = []
    for _, target in LINK.findall(text):
        if target.startswith("#") or re.match(r"[a-z]+:", target):
            continue
        targets.append(target.split("#", 1)[0])
    return targets


def broken_links(path):
    """The relative links of the Markdown file at path that lead to no file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    folder = os.path.dirname(path)
    return sorted({t for t in relative_links(text) if not os.path.isfile(os.path.join(folder, t))})


def without_links(text):
    """text with each link's text and target left out: what an installed
    README shares with the source one."""
    return LINK.sub("[]()", text)
