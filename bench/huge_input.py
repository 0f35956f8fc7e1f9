"""Huge input in the real window, timed: run by bench/huge-input inside its X
session. Each case pastes a long Chinese account (or hover text) into its box,
makes web and forum code, copies each, and prints how long the window took
and whether the copy equals zembrolt-cli's snippet for the same input. With
--baseline, another build of the window runs each case right after this one,
so that both are measured on the same machine at the same time."""

import argparse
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
        figure = f"{seconds:7.2f} s" if seconds is not None else f"> {self.args.timeout:.0f} s"
        line = f"{self.label:<30} {what:<20} {figure}  {note}".rstrip()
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


def settled_digest(program, name):
    """The control's pixels once they stop changing."""
    last = program.digest(name)
    while True:
        time.sleep(0.15)
        now = program.digest(name)
        if now == last:
            return now
        last = now


def generate_and_copy(case, program, button, what, expected):
    before = settled_digest(program, CODE)
    seconds = case.timed(lambda: program.click(button), lambda: program.digest(CODE) != before)
    case.report(f"{what}: shown", seconds)

    # The clipboard goes to xclip first, so the program's copy shows as its return.
    xdrive.clipboard_offer(b"marker")
    seconds = case.timed(lambda: program.click(COPY),
                         lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets(timeout=1)))
    start = time.monotonic()
    copied = xdrive.clipboard_text(timeout=case.args.timeout)
    transfer = time.monotonic() - start
    same = copied == expected
    case.failed |= not same
    note = (f"{len(expected) / 1e6:.2f} MB, equals zembrolt-cli" if same
            else f"DIFFERS from zembrolt-cli ({len(copied or b'')} of {len(expected)} bytes)")
    case.report(f"{what}: copied", seconds, f"(read back in {transfer:.2f} s) {note}")
    # Off the code box again, which then hides its selection.
    program.key("Tab")


def run_case(args, work, label, box, text, binary):
    case = Case(args, work, label)
    program = Program(binary, os.path.join(work, "program.log"))
    program.start()
    try:
        # The first paste also loads the glyphs of its characters; the second
        # shows what a paste costs once they are loaded.
        paste_into(case, program, box, text[::-1], "paste")
        paste_into(case, program, box, text, "paste again")
        account = text if box == ACCOUNT else "我们"
        hover = text if box == HOVER else HOVER_HINT
        web = xdrive.cli_snippet(args.cli, "web", work, account, hover, 1)
        generate_and_copy(case, program, WEB, "web code", web)
        if box == ACCOUNT:
            forum = xdrive.cli_snippet(args.cli, "forum", work, account)
            generate_and_copy(case, program, FORUM, "forum code", forum)
        print(f"{label:<30} {'resident memory':<20} {program.resident_kib() / 1024:7.1f} MiB", flush=True)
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
    parser.add_argument("--baseline", help="another build of the window, run after this one in each case")
    args = parser.parse_args()

    builds = [("", args.program)] + ([(" (baseline)", args.baseline)] if args.baseline else [])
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
