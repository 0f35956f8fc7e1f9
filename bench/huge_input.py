"""Huge input in the real window, timed: run by bench/huge-input inside its X
session. Each case pastes a long Chinese account (or hover text) into its box,
measures what the window uses while the text sits there in the focused box,
makes web and forum code, copies each, and prints how long the window took
and whether the copy equals zembrolt-cli's snippet for the same input. A step
ends when the window has done its work and idles again, not when it first
draws something (that may be the code box emptied); a snippet counts as shown
only if the box's first row then holds text. With --baseline, other builds of
the window run each case right after this one, so that all are measured on
the same machine at the same time. A build named *.exe is the Windows window,
run under wine (bench/huge-input has made its prefix)."""

import argparse
import glob
import os
import random
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "lib"))
import control_table  # noqa: E402
import xdrive  # noqa: E402
from xdrive import Program, wait_for  # noqa: E402

NAMES = control_table.read().names
ACCOUNT, HOVER, CODE = NAMES["kAccountBox"], NAMES["kHoverBox"], NAMES["kCodeBox"]
WEB, FORUM, COPY = NAMES["kWebButton"], NAMES["kForumButton"], NAMES["kCopyButton"]
HOVER_HINT = "点击这里给我发消息"
QUIET = 0.5  # seconds of idling after which the window has done its work


def chinese_text(size_bytes, seed):
    """Random characters of the CJK block (all in code page 936), SIZE_BYTES of UTF-8."""
    rng = random.Random(seed)
    return "".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(size_bytes // 3))


class GaveUp(Exception):
    pass


class Case:
    def __init__(self, args, work, label):
        self.args = args
        self.work = work
        self.label = label
        self.rows = []
        self.failed = False

    def report(self, what, seconds, note=""):
        figure = f"{seconds:7.2f} s" if seconds is not None else f"gave up after {self.args.timeout:.0f} s"
        line = f"{self.label:<34} {what:<20} {figure}  {note}".rstrip()
        print(line, flush=True)
        if seconds is None:
            raise GaveUp(line)

    def timed(self, action, done):
        start = time.monotonic()
        action()
        if not wait_for(done, self.args.timeout, interval=0.01):
            return None
        return time.monotonic() - start


def paste_into(case, program, box, text, what="paste"):
    """Pastes TEXT into BOX, replacing what it holds; times it until the box's
    content could be copied back."""
    data = text.encode("utf-8")
    idle_after(case, program, time.monotonic(), asked=False)
    xdrive.clipboard_offer(data)
    program.click(box)  # the account box drops its hint on the focus
    program.key("ctrl+a")

    def paste():
        program.key("ctrl+v")
        program.key("ctrl+a", "ctrl+c")

    seconds = case.timed(paste, lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets(timeout=1)))
    back = xdrive.clipboard_text(timeout=case.args.timeout)
    whole = back == data
    case.failed |= not whole
    case.report(f"{what} {len(data) // 1024} KiB", seconds, "box holds it whole" if whole else "BOX CONTENT DIFFERS")


def at_rest(case, program, seconds=10):
    """The share of a processor the window uses while the pasted text sits in
    its focused box and nothing happens, over SECONDS."""
    idle_after(case, program, time.monotonic(), asked=False)
    before = program.cpu_seconds()
    time.sleep(seconds)
    share = (program.cpu_seconds() - before) / seconds
    print(f"{case.label:<34} {'at rest, focused':<20} {100 * share:7.1f} %  of a processor over {seconds} s",
          flush=True)


def busy_seconds(program):
    """The seconds the program's threads have run or waited for a processor:
    on a loaded machine a window waiting for its turn is still at work, though
    it uses little processor time meanwhile."""
    total = 0
    for task in glob.glob(f"/proc/{program.process.pid}/task/*/schedstat"):
        try:
            ran, waited = open(task).read().split()[:2]
        except (OSError, ValueError):  # a thread that has just ended
            continue
        total += int(ran) + int(waited)
    return total / 1e9


def idle_after(case, program, start, watch=None, asked=True):
    """Seconds from START to the end of the window's work: the start of the
    first stretch of QUIET seconds in which its process was busy (running or
    waiting for a processor) less than half the time (a caret blinking in a
    huge line, or the animated badges, may cost a little all the time) and,
    with WATCH (the code box's pixels as they were at START), the box did not
    change, having done something if ASKED to. None at the timeout."""
    started = busy_seconds(program)
    history = [(time.monotonic(), started)]  # (when, busy seconds by then)
    pixels, changed = watch, start
    while history[-1][0] - start < case.args.timeout:
        time.sleep(0.1)
        now, used = time.monotonic(), busy_seconds(program)
        history.append((now, used))
        while len(history) > 2 and history[1][0] <= now - QUIET:
            history.pop(0)
        if watch is not None and (shown := program.digest(CODE)) != pixels:
            pixels, changed = shown, now
        since, then_used = history[0]
        quiet = now - since >= QUIET and used - then_used < (now - since) / 2 and changed <= since
        if quiet and (not asked or used - started > 0.05 or pixels != watch):
            return since - start
    return None


def first_row(program):
    """The pixels of the code box's first row of text, left of any scroll bar."""
    c = program.controls[CODE]
    return xdrive.region_digest(program.window, c["left"] + 3, c["top"] + 3, c["width"] // 2, 14)


def generate_and_copy(case, program, button, what, expected, blank):
    idle_after(case, program, time.monotonic(), asked=False)
    before = program.digest(CODE)
    start = time.monotonic()
    program.click(button)
    seconds = idle_after(case, program, start, watch=before)
    shown = seconds is None or first_row(program) != blank
    case.failed |= not shown
    case.report(f"{what}: shown", seconds, "" if shown else "THE BOX SHOWS NO TEXT")

    # The clipboard goes to xclip first, so the program's copy shows as its return.
    xdrive.clipboard_offer(b"marker")
    start = time.monotonic()
    program.click(COPY)
    if not wait_for(lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets(timeout=1)), case.args.timeout, 0.01):
        case.report(f"{what}: copied", None, "nothing reached the clipboard")
    on_clipboard = time.monotonic() - start
    seconds = idle_after(case, program, start, asked=False)  # it has begun: the clipboard is the program's
    seconds = None if seconds is None else max(seconds, on_clipboard)
    start = time.monotonic()
    copied = xdrive.clipboard_text(timeout=case.args.timeout)
    transfer = time.monotonic() - start
    same = copied == expected
    case.failed |= not same
    note = (f"{len(expected) / 1e6:.2f} MB, equals zembrolt-cli" if same
            else f"DIFFERS from zembrolt-cli ({len(copied or b'')} of {len(expected)} bytes)")
    case.report(f"{what}: copied", seconds,
                f"(on the clipboard after {on_clipboard:.2f} s, read back in {transfer:.2f} s) {note}")
    # Off the code box again, which then hides its selection.
    program.key("Tab")


def run_case(args, work, label, box, text, binary):
    case = Case(args, work, label)
    windows = binary.endswith(".exe")
    program = Program(binary, os.path.join(work, "program.log"),
                      launcher=(os.environ["WP_WINE"],) if windows else ())
    # Wine may first start its own desktop process.
    program.start(timeout=60 if windows else 20)
    blank = first_row(program)  # the code box starts empty
    # Other work on a shared machine shows in the figures.
    print(f"{label:<34} {'load average':<20} {' '.join(f'{n:.2f}' for n in os.getloadavg())}", flush=True)
    try:
        # The first paste also loads the glyphs of its characters; the second
        # shows what a paste costs once they are loaded.
        paste_into(case, program, box, text[::-1], "paste")
        paste_into(case, program, box, text, "paste again")
        at_rest(case, program)
        account = text if box == ACCOUNT else "我们"
        hover = text if box == HOVER else HOVER_HINT
        web = xdrive.cli_snippet(args.cli, "web", work, account, hover, 1)
        generate_and_copy(case, program, WEB, "web code", web, blank)
        if box == ACCOUNT:
            forum = xdrive.cli_snippet(args.cli, "forum", work, account)
            generate_and_copy(case, program, FORUM, "forum code", forum, blank)
        print(f"{label:<34} {'resident memory':<20} {program.resident_kib() / 1024:7.1f} MiB", flush=True)
    except GaveUp:
        case.failed = True
    finally:
        program.stop()
    return not case.failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("cli")
    parser.add_argument("--work", required=True)
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--sizes", default="100,1024", help="account sizes in KiB of UTF-8")
    parser.add_argument("--baseline", action="append", default=[],
                        help="another build of the window, run after this one in each case (repeatable)")
    args = parser.parse_args()

    builds = [("", args.program)] + [(" (baseline)" if len(args.baseline) == 1 else f" (baseline {n})", binary)
                                     for n, binary in enumerate(args.baseline, 1)]
    for suffix, binary in builds:
        print(f"{suffix.strip(' ()') or 'this build'}: {binary}", flush=True)
    cases = [(f"account {kib} KiB", ACCOUNT, chinese_text(kib * 1024, kib))
             for kib in (int(s) for s in args.sizes.split(","))]
    cases.append(("hover text 1024 KiB", HOVER, chinese_text(1024 * 1024, 7)))
    ok = True
    for label, box, text in cases:
        for suffix, binary in builds:
            ok &= run_case(args, args.work, label + suffix, box, text, binary)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
