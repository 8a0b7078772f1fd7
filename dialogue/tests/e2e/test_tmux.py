"""The screen as a real terminal shows it: the program under tmux at 80x25 and
at a wider size, keys sent with send-keys, the pane captured and compared with
the expected screen. The program keeps 80 columns itself, so both sizes show
the same lines.

Usage: /usr/bin/python3 test_tmux.py PATH_TO_PLANETE
Skipped (exit 77) without tmux; under CI=true a missing tmux fails.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from screen_texts import CREDIT_TABLE, PROMPTS, REFERENCE_ANSWERS, TITLE_LINES, plain_answers, run_lines, wrap80  # noqa: E402
from terminal_harness import TmuxSession, skip_or_fail, tmux_available  # noqa: E402

PROGRAM = None

SIZES = [(80, 25), (120, 40)]
# Typed at the closing step: longer than a line, so it must go on at the start
# of the next line at every terminal width.
CLOSING_TEXT = "x" * 90


def as_screen(lines):
    """Lines as a captured pane shows them: right blanks trimmed, no empty
    lines at the bottom."""
    lines = [line.rstrip() for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


class TmuxScreen(unittest.TestCase):
    def test_whole_run(self):
        for cols, rows in SIZES:
            with self.subTest(f"{cols}x{rows}"):
                with TmuxSession([PROGRAM], cols=cols, rows=rows) as t:
                    screen = t.wait_for_text(TITLE_LINES[-1].strip())
                    self.assertEqual(screen, as_screen(TITLE_LINES), "title screen")

                    t.send_keys("Enter")
                    for prompt, answer in zip(PROMPTS, REFERENCE_ANSWERS):
                        t.wait_for_text(prompt.strip())
                        t.send_text(answer)
                        t.send_keys("Enter")
                    t.wait_for_text(CREDIT_TABLE.strip())
                    answers = plain_answers(REFERENCE_ANSWERS)
                    self.assertEqual(t.screen(), as_screen(run_lines(answers)), "result table")

                    t.send_text(CLOSING_TEXT)
                    expected = as_screen(run_lines(answers)[:-1] + wrap80(CLOSING_TEXT))
                    self.assertEqual(t.wait_until(lambda lines: lines == expected), expected, "closing line typed")

                    t.send_keys("Enter")
                    self.assertEqual(t.wait_exit(), 0, "exit status")
                    # The screen is not cleared at the end, and the terminal is as before.
                    self.assertEqual(t.screen(), expected, "screen after the end")
                    before, after = t.stty_before_after()
                    self.assertEqual(after, before, "terminal settings after the end")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    if not tmux_available():
        skip_or_fail("tmux")
    unittest.main(verbosity=2)
