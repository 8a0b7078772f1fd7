"""Drive a built program as a user does: in a pseudo-terminal, under tmux, or with piped input.

Standard library only; run with /usr/bin/python3.

Pseudo-terminal:

    with PtySession([program], rows=25, cols=80, utf8=False) as s:
        s.expect(b"pentru iesire")      # wait until the output holds these bytes (or a
                                        # compiled bytes regex); searching starts where
                                        # the previous expect matched; returns the output
        s.wait_raw()                    # wait until the program has put the terminal in raw mode
        s.send(b"\\r")                  # one key (a byte or a whole escape sequence), then a pause
        s.type("2000")                  # each character as its own key
        s.signal(signal.SIGINT)         # a signal from outside
        result = s.wait(timeout=20)     # wait for the end (kills the program after timeout)

    result.output          every byte the program wrote
    result.exit_code       exit status, or None when ended by a signal
    result.exit_signal     the signal that ended it, or None
    result.timed_out       True when the harness had to kill it
    result.termios_before  the terminal's settings (termios.tcgetattr list) before start
    result.termios_after   ... after the program ended; a program that restores
                           the terminal leaves them equal
    result.describe()      "exit 0", "signal 15", "killed after timeout"

    The program is the session leader with the pseudo-terminal as its
    controlling terminal and as standard input, output and error. The
    harness keeps the slave side open, so the settings can be read at any
    time (s.termios_now()) and after the program has ended.

Piped input:

    result = run_piped([program], b"2000\\n...", stdin_kind="pipe" or "file")
    result.output, result.stderr, result.exit_code, result.exit_signal, result.timed_out

Pipes of which the test is the slow end, either of them left non-blocking as a
parent may leave it:

    result = run_slow_pipes([program], [b"\\n", b"2000\\n", ...], nonblocking_input=True,
                            nonblocking_output=True)

    Each line is written once the program waits, the output is read in small
    pieces once the program waits, and a non-blocking output pipe is full (one
    page) when the program starts; result.output is what came after that page.

tmux (a private server, killed on close):

    if not tmux_available(): skip_or_fail("tmux")   # exits 77 (skipped), or 1 under CI=true
    with TmuxSession([program], cols=80, rows=25) as t:
        t.wait_for_text("pentru iesire")   # poll the pane until a line holds the text
        t.wait_until(lambda lines: ...)    # poll until the check holds; returns the lines
        t.send_keys("Enter")               # tmux key names
        t.send_text("2000")                # literal text
        t.screen()                         # the visible lines, right blanks trimmed,
                                           # empty lines at the bottom dropped
        t.wait_exit()                      # the program's exit status once it ended
        t.stty_before_after()              # `stty -g` before and after the program
        t.cursor()                         # (x, y) of the pane's cursor, 0-based
        t.stty_now()                       # `stty -a` of the pane's terminal now

Every program the harness starts meets each signal with its default action and
none blocked (default_signals), as a shell started from a login would give it:
Python starts with SIGPIPE and SIGXFSZ ignored, a child inherits an ignore across
exec, and a shell cannot undo it. A test that starts a program itself passes
preexec_fn=default_signals.

SKIP_RETURN_CODE (77) is what a test exits with when a tool it needs is missing.
"""

import fcntl
import os
import re
import resource
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import uuid
from dataclasses import dataclass, field

SKIP_RETURN_CODE = 77

# Pause after each key, long enough for a lone Esc to be told from the start
# of an escape sequence (the program waits at most about 50 ms).
KEY_PAUSE = 0.1
# Pause between the characters of typed text.
CHAR_PAUSE = 0.03
# Guards against a hang, not limits on speed.
EXPECT_TIMEOUT = 10.0
EXIT_TIMEOUT = 20.0


def default_signals():
    """Sets every signal to its default action and unblocks them all; for a child
    between fork and exec (subprocess's preexec_fn)."""
    for sig in signal.valid_signals():
        if sig in (signal.SIGKILL, signal.SIGSTOP):
            continue
        try:
            signal.signal(sig, signal.SIG_DFL)
        except (OSError, ValueError):
            pass  # one that the C library keeps for itself
    signal.pthread_sigmask(signal.SIG_SETMASK, [])


def signal_name(sig):
    """The name of a signal; a real-time one as SIGRTMIN+k."""
    if signal.SIGRTMIN <= sig <= signal.SIGRTMAX:
        return f"SIGRTMIN+{sig - signal.SIGRTMIN}"
    return signal.Signals(sig).name


@dataclass
class Result:
    output: bytes = b""
    exit_code: int | None = None
    exit_signal: int | None = None
    timed_out: bool = False
    termios_before: list | None = None
    termios_after: list | None = None
    stderr: bytes = b""

    def describe(self):
        if self.timed_out:
            return "killed after timeout"
        if self.exit_signal is not None:
            return f"signal {self.exit_signal} ({signal_name(self.exit_signal)})"
        return f"exit {self.exit_code}"


def _decode_status(status, result):
    if os.WIFSIGNALED(status):
        result.exit_signal = os.WTERMSIG(status)
    else:
        result.exit_code = os.WEXITSTATUS(status)


class ExpectTimeout(AssertionError):
    pass


class PtySession:
    def __init__(self, argv, rows=25, cols=80, env=None, utf8=False):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        if utf8:  # a terminal that sends UTF-8, as the line discipline is told
            settings = termios.tcgetattr(self.slave)
            settings[0] |= getattr(termios, "IUTF8", 0o40000)  # Linux value
            termios.tcsetattr(self.slave, termios.TCSANOW, settings)
        self.result = Result(termios_before=termios.tcgetattr(self.slave))
        self._buffer = bytearray()
        self._search_from = 0
        self._status = None
        environment = dict(os.environ if env is None else env)
        environment.setdefault("TERM", "xterm")
        slave_for_child = os.dup(self.slave)
        self.pid = os.fork()
        if self.pid == 0:  # child: the pseudo-terminal becomes its terminal
            try:
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core file from a crash
                default_signals()
                os.login_tty(slave_for_child)
                os.execve(argv[0], list(argv), environment)
            finally:
                os._exit(127)
        os.close(slave_for_child)

    # --- reading
    def _pump(self, seconds):
        """Collect output for up to `seconds`; returns early when some came."""
        ready, _, _ = select.select([self.master], [], [], max(seconds, 0))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self._buffer += data
        return bool(data)

    def _reap(self):
        if self._status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self._status = status
        return self._status is not None

    def _drain(self):
        while self._pump(0.2):
            pass

    @property
    def output(self):
        return bytes(self._buffer)

    def _find(self, needle):
        """End of the first match at or after the search start, or -1."""
        if isinstance(needle, re.Pattern):
            m = needle.search(self._buffer, self._search_from)
            return m.end() if m else -1
        at = self._buffer.find(needle, self._search_from)
        return at + len(needle) if at >= 0 else -1

    def expect(self, needle, timeout=EXPECT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while (end := self._find(needle)) < 0:
            if self._reap():
                self._drain()
                if (end := self._find(needle)) >= 0:
                    break
                raise ExpectTimeout(f"program ended ({self._status:#x}) before writing {needle!r}; output: {self.output!r}")
            if time.monotonic() > deadline:
                raise ExpectTimeout(f"no {needle!r} within {timeout} s; output: {self.output!r}")
            self._pump(0.05)
        self._search_from = end
        return self.output

    def termios_now(self):
        return termios.tcgetattr(self.slave)

    def wait_raw(self, timeout=EXPECT_TIMEOUT):
        """Wait until echo and canonical input are off (the program's raw mode)."""
        deadline = time.monotonic() + timeout
        while self.termios_now()[3] & (termios.ECHO | termios.ICANON):
            if time.monotonic() > deadline or self._reap():
                raise ExpectTimeout(f"terminal not in raw mode; output: {self.output!r}")
            self._pump(0.02)

    # --- writing
    def send(self, key, pause=KEY_PAUSE):
        os.write(self.master, key)
        deadline = time.monotonic() + pause
        while time.monotonic() < deadline:
            self._pump(deadline - time.monotonic())

    def type(self, text, pause=CHAR_PAUSE):
        for c in text:
            self.send(c.encode("latin-1"), pause)

    def signal(self, sig):
        os.kill(self.pid, sig)

    # --- ending
    def wait(self, timeout=EXIT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while not self._reap():
            if time.monotonic() > deadline:
                self.result.timed_out = True
                os.kill(self.pid, signal.SIGKILL)
                _, self._status = os.waitpid(self.pid, 0)
                break
            self._pump(0.05)
        self._drain()
        if not self.result.timed_out:
            _decode_status(self._status, self.result)
        self.result.output = self.output
        self.result.termios_after = termios.tcgetattr(self.slave)
        return self.result

    def close(self):
        if not self._reap():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self._status = 0
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def run_piped(argv, data, stdin_kind="pipe", timeout=EXIT_TIMEOUT):
    """Run the program with `data` as its whole standard input (a pipe or a
    file) and its output to a pipe."""
    result = Result()
    with tempfile.TemporaryFile() as f:
        if stdin_kind == "file":
            f.write(data)
            f.seek(0)
            feed = {"stdin": f}
        else:
            feed = {"input": data}
        try:
            done = subprocess.run(
                list(argv), capture_output=True, timeout=timeout, preexec_fn=default_signals, **feed
            )
        except subprocess.TimeoutExpired as e:
            result.timed_out = True
            result.output = e.stdout or b""
            return result
    result.output, result.stderr = done.stdout, done.stderr
    if done.returncode < 0:
        result.exit_signal = -done.returncode
    else:
        result.exit_code = done.returncode
    return result


def process_waits(pid):
    """Whether the process sleeps in the kernel (state S): for a program that
    reads no terminal and no slow file, a wait for one of its pipes."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(") ", 1)[1][0] == "S"


SLOW_READ = 256  # bytes the slow reader takes at a time


def run_slow_pipes(argv, lines, nonblocking_input=False, nonblocking_output=False, timeout=EXIT_TIMEOUT):
    """Runs the program between two pipes of which the test is the slow end
    (see the module's text); its standard error goes to a pipe of its own."""
    result = Result()
    input_read, input_write = os.pipe()
    output_read, output_write = os.pipe()
    page = b""
    if nonblocking_output:
        fcntl.fcntl(output_write, fcntl.F_SETPIPE_SZ, 4096)
        os.set_blocking(output_write, False)
        try:
            while True:
                page += b"x" * os.write(output_write, b"x" * 4096)
        except BlockingIOError:
            pass
    os.set_blocking(input_read, not nonblocking_input)
    process = subprocess.Popen(
        list(argv), stdin=input_read, stdout=output_write, stderr=subprocess.PIPE, preexec_fn=default_signals
    )
    os.close(input_read)
    os.close(output_write)
    output = bytearray()
    pending = list(lines)
    deadline = time.monotonic() + timeout
    try:
        while True:
            # Each step only once the program waits, or has ended.
            while process.poll() is None and not process_waits(process.pid):
                if time.monotonic() > deadline:
                    raise subprocess.TimeoutExpired(argv, timeout)
                time.sleep(0.01)
            if time.monotonic() > deadline:
                raise subprocess.TimeoutExpired(argv, timeout)
            if pending:
                try:
                    os.write(input_write, pending.pop(0))
                except BrokenPipeError:  # the program has ended without reading on
                    pending = []
            elif input_write is not None:
                os.close(input_write)
                input_write = None
            if select.select([output_read], [], [], 0.01)[0]:
                chunk = os.read(output_read, SLOW_READ)
                if not chunk:
                    break
                output += chunk
    except subprocess.TimeoutExpired:
        result.timed_out = True
        process.kill()
    finally:
        for fd in (input_write, output_read):
            if fd is not None:
                os.close(fd)
        process.wait()
        result.stderr = process.stderr.read()
        process.stderr.close()
    if not output.startswith(page):
        raise AssertionError("the page that filled the output pipe came out changed")
    result.output = bytes(output[len(page) :])
    if process.returncode < 0:
        result.exit_signal = -process.returncode
    else:
        result.exit_code = process.returncode
    return result


# --- tmux


def tmux_available():
    return shutil.which("tmux") is not None


def skip_or_fail(tool):
    """End a test that cannot run without `tool`: skipped, or failed under CI=true."""
    if os.environ.get("CI") == "true":
        print(f"FAILED: {tool} is missing (required under CI=true)")
        raise SystemExit(1)
    print(f"SKIPPED: {tool} is missing")
    raise SystemExit(SKIP_RETURN_CODE)


class TmuxSession:
    # The program runs under a small shell that records the terminal's
    # settings before and after it and its exit status, then keeps the pane
    # open so that the screen after the end can be read as the user sees it.
    WRAPPER = (
        'cd "$0" && stty -g > before && "$@"; echo $? > status.tmp && stty -g > after'
        " && mv status.tmp status; exec sleep 3600"
    )

    def __init__(self, argv, cols=80, rows=25):
        self.socket = f"planete-e2e-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.env = {k: v for k, v in os.environ.items() if k != "TMUX"}
        self._dir = tempfile.TemporaryDirectory()
        config = os.path.join(self._dir.name, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g status off\n")  # the pane is the whole window
        command = shlex.join(["sh", "-c", self.WRAPPER, self._dir.name, *argv])
        self._socket_path = ""
        try:
            self._tmux("-f", config, "new-session", "-d", "-s", "e2e", "-x", str(cols), "-y", str(rows), command)
            self._socket_path = self._tmux("display-message", "-p", "#{socket_path}").strip()
        except BaseException:
            self.close()
            raise

    def _tmux(self, *args):
        done = subprocess.run(
            ["tmux", "-L", self.socket, *args],
            env=self.env,
            capture_output=True,
            text=True,
            timeout=EXPECT_TIMEOUT,
            preexec_fn=default_signals,  # the server, and through it the pane's program
        )
        if done.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def screen(self):
        lines = [line.rstrip() for line in self._tmux("capture-pane", "-p", "-t", "e2e").split("\n")]
        while lines and not lines[-1]:
            lines.pop()
        return lines

    def cursor(self):
        x, y = self._tmux("display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def stty_now(self):
        tty = self._tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-F", tty, "-a"], capture_output=True, text=True, check=True).stdout

    def wait_until(self, check, timeout=EXPECT_TIMEOUT):
        """Poll the pane until check(lines) holds; returns the last lines seen
        (the caller asserts on them)."""
        deadline = time.monotonic() + timeout
        while not check(lines := self.screen()) and time.monotonic() < deadline:
            time.sleep(0.05)
        return lines

    def wait_for_text(self, text, timeout=EXPECT_TIMEOUT):
        lines = self.wait_until(lambda lines: any(text in line for line in lines), timeout)
        if not any(text in line for line in lines):
            raise ExpectTimeout(f"no {text!r} on the screen within {timeout} s; screen: {lines!r}")
        return lines

    def send_keys(self, *keys):
        self._tmux("send-keys", "-t", "e2e", *keys)
        time.sleep(KEY_PAUSE)

    def send_text(self, text):
        self._tmux("send-keys", "-t", "e2e", "-l", text)
        time.sleep(KEY_PAUSE)

    def _file(self, name):
        with open(os.path.join(self._dir.name, name)) as f:
            return f.read().strip()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The program's exit status once it has ended (128 + n after signal
        n), or None on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                return int(self._file("status"))
            except FileNotFoundError:
                time.sleep(0.05)
        return None

    def stty_before_after(self):
        """`stty -g` of the pane's terminal before the program and after it."""
        return self._file("before"), self._file("after")

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True)
        if self._socket_path:  # tmux leaves the socket file behind
            try:
                os.unlink(self._socket_path)
            except FileNotFoundError:
                pass
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
