"""planete.exe under wine in a tmux pane: the line editor's keys, a letter of
several bytes, Esc and Ctrl-C reach the program as key events of the console.

What this checks is wine's console on a Unix terminal: wine decodes the bytes
that tmux sends into the key events (virtual key, UTF-16 letter, modifiers)
that the program reads with ReadConsoleInputW, and turns the terminal's
Ctrl-C into the console's control event. A real Windows keyboard and console
are not exercised; the mapping of the events themselves is covered by the
unit tests (ConsoleKeyEvent).

Usage: /usr/bin/python3 test_tmux_windows.py PLANETE_EXE
(run by CTest with wine's environment set).
"""

import unittest

from wine_support import command, programs_from_arguments

from screen_texts import CREDIT_TABLE, PROMPTS, REFERENCE_ANSWERS, TITLE_LINES, plain_answers, run_lines  # noqa: E402
from terminal_harness import TmuxSession, skip_or_fail, tmux_available  # noqa: E402

PROGRAM = None

# Wine's console on a terminal leaves the terminal's Ctrl-C to the terminal,
# which sends SIGINT to the whole foreground group: the shell that records the
# exit status catches it (a caught signal is not inherited, so wine still gets
# it) and waits for the program.
WRAPPER = "trap : INT; " + TmuxSession.WRAPPER


class WineTmuxSession(TmuxSession):
    WRAPPER = WRAPPER


def as_screen(lines):
    lines = [line.rstrip() for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


class WineConsoleKeys(unittest.TestCase):
    maxDiff = None

    def start(self):
        session = WineTmuxSession(command(PROGRAM))
        self.addCleanup(session.close)
        self.assertEqual(session.wait_for_text(TITLE_LINES[-1].strip(), timeout=60), as_screen(TITLE_LINES))
        return session

    def shows(self, session, line):
        """Waits until the last line of the screen is `line`."""
        lines = session.wait_until(lambda lines: bool(lines) and lines[-1] == line)
        self.assertEqual(lines[-1] if lines else None, line)

    def test_editing_keys_and_a_whole_run(self):
        t = self.start()
        t.send_keys("Enter")
        t.wait_for_text(PROMPTS[0].strip())
        # Backspace erases, the cursor keys, F1, F11, F12, Home, Alt-X and Shift-Tab are
        # ignored; Esc erases the whole line.
        t.send_text("19x")
        t.send_keys("BSpace", "Left", "F1", "F11", "F12", "Home", "M-x", "BTab")
        t.send_text("99")
        self.shows(t, PROMPTS[0] + "1999")
        t.send_keys("Escape")
        self.shows(t, PROMPTS[0].rstrip())
        t.send_text("2000")
        t.send_keys("Enter")
        # Ctrl-F types the previous line again (2000), Ctrl-A erases it; a letter of
        # two UTF-8 bytes is typed and erased whole.
        t.wait_for_text(PROMPTS[1].strip())
        t.send_keys("C-f")
        self.shows(t, PROMPTS[1] + "2000")
        t.send_keys("C-a")
        t.send_text("ă")
        self.shows(t, PROMPTS[1] + "ă")
        t.send_keys("BSpace")
        self.shows(t, PROMPTS[1].rstrip())
        for prompt, answer in zip(PROMPTS[1:], REFERENCE_ANSWERS[1:]):
            t.send_text(answer)
            t.send_keys("Enter")
        t.wait_for_text(CREDIT_TABLE.strip(), timeout=30)
        self.assertEqual(t.screen(), as_screen(run_lines(plain_answers(REFERENCE_ANSWERS))), "result table")
        t.send_keys("Enter")
        self.assertEqual(t.wait_exit(timeout=30), 0)
        before, after = t.stty_before_after()
        self.assertEqual(after, before, "terminal settings after the program")

    def test_ctrl_c_at_a_prompt_ends_with_255(self):
        t = self.start()
        t.send_keys("Enter")
        t.wait_for_text(PROMPTS[0].strip())
        t.send_text("19")
        t.send_keys("C-c")
        self.assertEqual(t.wait_exit(timeout=30), 255)
        self.assertEqual(t.screen()[-1], PROMPTS[0] + "19^C")
        before, after = t.stty_before_after()
        self.assertEqual(after, before, "terminal settings after the program")

    def test_esc_on_the_title_screen_ends_with_0(self):
        t = self.start()
        t.send_keys("Escape")
        self.assertEqual(t.wait_exit(timeout=30), 0)
        self.assertEqual(t.screen(), as_screen(TITLE_LINES), "the screen is not cleared at the end")


if __name__ == "__main__":
    (PROGRAM,) = programs_from_arguments(1)
    if not tmux_available():
        skip_or_fail("tmux")
    unittest.main(verbosity=2)
