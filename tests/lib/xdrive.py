"""Driving the real desktop program on an X display: the one driver of the
scripts that click and type at it on the session tests/lib/x-session.sh sets
up (the e2e runs, the clipboard after exit, the screen-reader test, the soak,
the huge-input bench). Its controls where control_table.py reads them, input
through xdotool, the window's place through xwininfo and xprop, the clipboard
through xclip, and the window's pixels through xwd."""

import hashlib
import os
import re
import signal
import struct
import subprocess
import tempfile
import time
from pathlib import Path

import control_table


class DriveError(Exception):
    """The program could not be driven: a tool failed, the window never came."""


class Failure(Exception):
    """The program did not do what a check expected. FILES (paths) show what
    it did: its log, a recording; the script prints those that hold something."""

    def __init__(self, message, *files):
        super().__init__(message)
        self.files = files


def check(condition, message, *files):
    if not condition:
        raise Failure(message, *files)


def run(args, timeout=10, **kwargs):
    return subprocess.run(args, timeout=timeout, check=False, **kwargs)


def xdotool(*args):
    if run(["xdotool", *args], timeout=30).returncode != 0:
        raise DriveError("xdotool " + " ".join(args) + " failed")


# --- the clipboard ------------------------------------------------------------

def clipboard_offer(data: bytes):
    """Puts DATA (UTF-8) on the clipboard, served by xclip until someone else takes it."""
    run(["xclip", "-i", "-selection", "clipboard", "-t", "UTF8_STRING"], input=data,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    # xclip serves from a process of its own; wait until it owns the selection.
    deadline = time.monotonic() + 10
    while clipboard_targets(timeout=2) != ["TARGETS", "UTF8_STRING"]:
        if time.monotonic() > deadline:
            raise DriveError("xclip did not take the clipboard")
        time.sleep(0.02)


# The readers that had no answer in time, still waiting for it, with when
# they were given up on.
_unanswered = []
# An owner answers within this or never will (an xclip that served the
# clipboard ends at once when another program takes it, requests unanswered).
UNANSWERED_SECONDS = 120


def _end_unanswered():
    now = time.monotonic()
    for reader, since in _unanswered:
        if reader.poll() is None and now - since > UNANSWERED_SECONDS:
            reader.kill()
            reader.wait()
    _unanswered[:] = [(reader, since) for reader, since in _unanswered if reader.poll() is None]


def clipboard_read(target, timeout):
    """The clipboard converted to TARGET, as bytes; None while nobody serves it.
    A reader that has no answer in time is left to take it: killed at once,
    its window's number could pass to the next xclip, which would then read
    the late answer (the formats, say) as the answer to its own request."""
    _end_unanswered()
    with tempfile.TemporaryFile() as out:
        reader = subprocess.Popen(["xclip", "-o", "-selection", "clipboard", "-t", target], stdout=out,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        try:
            status = reader.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            _unanswered.append((reader, time.monotonic()))
            return None
        out.seek(0)
        return out.read() if status == 0 else None


def clipboard_targets(timeout=2):
    """The formats the clipboard's owner offers; None while nobody answers."""
    data = clipboard_read("TARGETS", timeout)
    return None if data is None else data.decode("utf-8", "replace").split()


def owned_by_toolkit(targets):
    # xclip offers only TARGETS and UTF8_STRING; the program's toolkit (Qt, or
    # wine's clipboard for a Windows program) offers more.
    return targets is not None and any(t not in ("TARGETS", "UTF8_STRING") for t in targets)


def clipboard_text(timeout=60):
    """The clipboard as UTF-8 bytes, or None when nobody serves it."""
    return clipboard_read("UTF8_STRING", timeout)


# --- the screen ---------------------------------------------------------------

def geometry(window):
    """LEFT, TOP, WIDTH, HEIGHT of WINDOW's client area on the screen ("root": the screen's)."""
    target = ["-root"] if window == "root" else ["-id", str(window)]
    r = run(["xwininfo", *target], capture_output=True, text=True)
    if r.returncode != 0:
        raise DriveError(f"xwininfo could not find the window {window}")
    return tuple(int(re.search(rf"{key}:\s+(-?\d+)", r.stdout).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def windows_named(title, pid=None):
    """The visible windows titled TITLE (of process PID)."""
    of_pid = ["--pid", str(pid)] if pid is not None else []
    r = run(["xdotool", "search", "--all", "--onlyvisible", *of_pid, "--name", f"^{title}$"],
            capture_output=True, text=True)
    return r.stdout.split()


# --- pixels -------------------------------------------------------------------

def region_rows(window, left, top, width, height):
    """The window's pixels in the rectangle (client coordinates), a bytes
    object per row, or None when the window cannot be read."""
    r = run(["xwd", "-silent", "-id", str(window)], capture_output=True, timeout=10)
    if r.returncode != 0:
        return None
    data = r.stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line, ncolors = fields[0], fields[11], fields[12], fields[19]
    image_width, image_height = fields[4], fields[5]
    pixels = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    return [data[pixels + y * bytes_per_line + left * step:pixels + y * bytes_per_line + min(left + width, image_width) * step]
            for y in range(top, min(top + height, image_height))]


def region_digest(window, left, top, width, height):
    """A digest of the window's pixels in the rectangle (client coordinates)."""
    rows = region_rows(window, left, top, width, height)
    if rows is None:
        return None
    digest = hashlib.sha1()
    for row in rows:
        digest.update(row)
    return digest.hexdigest()


def drawn_box(window, left, top, width, height, step=4):
    """(left, top, width, height) of what differs from the colour at the
    rectangle's top-left corner, in client coordinates; None if nothing.
    STEP is the bytes of a pixel (4 on a 24-bit screen)."""
    rows = region_rows(window, left, top, width, height)
    if not rows:
        return None
    background = rows[0][:step]
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x in range(0, len(row), step):
            if row[x:x + step] != background:
                xs.append(x // step)
                ys.append(y)
    if not xs:
        return None
    return left + min(xs), top + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


# --- the program --------------------------------------------------------------

class Program:
    """One run of the desktop program: started, its window found, driven, ended."""

    def __init__(self, binary, log_path, table=None, launcher=(), env=None):
        # LAUNCHER runs BINARY (wine for a Windows program); ENV replaces the environment.
        self.command = [*launcher, binary]
        self.env = env
        self.log_path = log_path
        self.table = table or control_table.read()
        self.controls = self.table.controls
        self.process = None
        self.window = None
        self.left = self.top = 0

    def start(self, timeout=20, activated=True):
        """Starts the program and waits for its window; with ACTIVATED, also for
        the window to take the focus (a notice it opens at once takes it first)."""
        log = open(self.log_path, "ab")
        self.process = subprocess.Popen(self.command, stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                                        env=self.env)
        log.close()
        title = self.table.title
        try:
            r = run(["xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                     "--name", f"^{title}$"], capture_output=True, timeout=timeout)
            ids = r.stdout.split()
        except subprocess.TimeoutExpired:
            ids = []
        if not ids:
            raise DriveError(f"the window \"{title}\" did not appear")
        self.window = ids[0].decode()
        if activated and not wait_for(self.active, 10, interval=0.05):
            raise DriveError("the window was not activated")
        self.left, self.top, _, _ = self.client_geometry()

    @staticmethod
    def active_window():
        r = run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else None

    def active(self):
        """Whether the window has the input focus."""
        return self.active_window() == self.window

    def client_geometry(self):
        """LEFT, TOP, WIDTH, HEIGHT of the client area on the screen."""
        return geometry(self.window)

    def frame_extents(self):
        """LEFT, RIGHT, TOP, BOTTOM of the frame the window manager drew around
        the window; None where it reports none."""
        r = run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True)
        extents = [int(v) for v in re.findall(r"\d+", r.stdout.partition(" = ")[2])]
        return tuple(extents) if len(extents) == 4 else None

    def windows_named(self, title):
        """The program's visible windows titled TITLE (a notice, say)."""
        return windows_named(title, self.pid)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def cpu_seconds(self):
        """The processor time the program has used, user and system."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rpartition(")")[2].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def resident_kib(self):
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def centre(self, name):
        x, y = self.table.centre(name)
        return self.left + x, self.top + y

    def click(self, name):
        x, y = self.centre(name)
        xdotool("mousemove", str(x), str(y), "click", "1")

    def click_at(self, x, y):
        xdotool("mousemove", str(x), str(y), "click", "1")

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text, delay_ms=5):
        xdotool("type", "--delay", str(delay_ms), "--", text)

    def digest(self, name):
        c = self.controls[name]
        return region_digest(self.window, c["left"], c["top"], c["width"], c["height"])

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            if self.wait_exit(5) is None:
                self.process.kill()
                self.process.wait()


def wait_for(predicate, timeout, interval=0.02):
    """Polls PREDICATE until it gives a true value; returns it, or None at the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)


def cli_snippet(cli, command, work, account, hover=None, style=None):
    """zembrolt-cli's snippet for the inputs, as UTF-8 bytes without the newline."""
    # A batch of one line: an account may be longer than a command line holds.
    account_file = os.path.join(work, "cli-account")
    Path(account_file).write_bytes(account.encode("utf-8") + b"\n")
    args = [cli, command, "--accounts-file", account_file]
    if hover is not None:
        hover_file = os.path.join(work, "cli-hover")
        Path(hover_file).write_bytes(hover.encode("utf-8"))
        args += ["--hover-file", hover_file]
    if style is not None:
        args += ["--style", str(style)]
    r = run(args, capture_output=True, timeout=60)
    if r.returncode != 0:
        raise DriveError(f"zembrolt-cli {command} failed: {r.stderr.decode(errors='replace')}")
    return r.stdout[:-1] if r.stdout.endswith(b"\n") else r.stdout
