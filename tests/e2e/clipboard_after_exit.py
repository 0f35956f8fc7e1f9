"""A copy outlives the program: run by run-clipboard-after-exit inside its X
session. Copies, closes the window, and reads the clipboard back, with no
clipboard manager (the keeper serves the text until another program copies)
and with a stand-in manager (the toolkit hands the text over to it)."""

import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
import control_table  # noqa: E402
import xdrive  # noqa: E402
from xdrive import Failure, Program, check, wait_for  # noqa: E402

NAMES = control_table.read().names
ACCOUNT, WEB, COPY = NAMES["kAccountBox"], NAMES["kWebButton"], NAMES["kCopyButton"]
KEEPER = "zembrolt-clipboard-keeper"


def keeper_pids():
    """Processes behind the keeper's window on this display."""
    r = xdrive.run(["xdotool", "search", "--name", f"^{KEEPER}$"], capture_output=True, text=True)
    pids = []
    for window in r.stdout.split():
        p = xdrive.run(["xdotool", "getwindowpid", window], capture_output=True, text=True)
        if p.returncode == 0:
            pids.append(int(p.stdout))
    return pids


def alive(pid):
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


def copy_and_close(args, work, keys, account=None):
    """Makes web code (of ACCOUNT pasted into its box), copies it, closes with
    KEYS; returns the snippet zembrolt-cli gives for the same input."""
    program = Program(args.program, os.path.join(work, "program.log"))
    program.start()
    if account is not None:
        xdrive.clipboard_offer(account.encode())
        program.click(ACCOUNT)
        program.key("ctrl+a", "ctrl+v")
    program.click(WEB)
    program.click(COPY)
    check(wait_for(lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets()), 30), "the copy did not happen")
    program.key(keys)
    status = program.wait_exit(20)
    if status is None:
        program.stop()
    check(status == 0, f"the program ended with {status} after {keys}")
    return xdrive.cli_snippet(args.cli, "web", work, account if account is not None else "我们")


def expect_kept(expected, what):
    check(xdrive.clipboard_text(timeout=20) == expected, f"{what}: the clipboard lost the snippet")
    targets = xdrive.clipboard_targets() or []
    check("text/plain;charset=utf-8" in targets, f"{what}: offers only {targets}")
    check(xdrive.clipboard_read("text/plain;charset=utf-8", 20) == expected, f"{what}: text/plain;charset=utf-8 differs")
    print(f"ok: {what}: {len(expected)} bytes still pasteable after the program ended", flush=True)


def without_manager(args, work):
    expected = copy_and_close(args, work, "Escape")
    expect_kept(expected, "copy, Esc")
    keepers = keeper_pids()
    check(len(keepers) == 1, f"expected one keeper, found {keepers}")
    xdrive.clipboard_offer(b"another program's text")
    check(wait_for(lambda: not alive(keepers[0]), 10), "the keeper still runs after another program copied")
    check(xdrive.clipboard_text() == b"another program's text", "the keeper took the clipboard back")
    print("ok: the keeper ended when another program copied", flush=True)

    # Larger than one request: served in increments.
    account = "".join(chr(0x4E00 + (i * 7919) % 20902) for i in range(35000))
    expected = copy_and_close(args, work, "alt+F4", account)
    check(len(expected) > 256 * 1024, "the snippet should need increments")
    expect_kept(expected, "large copy, Alt+F4")
    keepers = keeper_pids()
    xdrive.clipboard_offer(b"x")
    check(wait_for(lambda: not any(alive(p) for p in keepers), 10), "the keeper of the large copy still runs")

    # Nothing copied: nothing to keep.
    program = Program(args.program, os.path.join(work, "program.log"))
    program.start()
    program.key("Escape")
    check(program.wait_exit(20) == 0, "the program did not end")
    time.sleep(0.5)
    check(not [p for p in keeper_pids() if alive(p)], "a keeper started though nothing was copied")
    check(xdrive.clipboard_text() == b"x", "the clipboard changed though nothing was copied")
    print("ok: no keeper when the program did not own the clipboard", flush=True)


def with_manager(args, work):
    manager = subprocess.Popen([args.manager], stdout=subprocess.PIPE, text=True)
    try:
        check(manager.stdout.readline().strip() == "ready", "the stand-in manager did not start")
        expected = copy_and_close(args, work, "Escape")
        saved = manager.stdout.readline().strip()
        check(saved == f"saved {len(expected)}", f"the manager was not handed the snippet ({saved})")
        expect_kept(expected, "copy, Esc, with a clipboard manager")
        time.sleep(0.3)
        check(not [p for p in keeper_pids() if alive(p)], "a keeper runs beside the clipboard manager")
        print("ok: the clipboard manager, not the keeper, keeps the copy", flush=True)
    finally:
        manager.kill()
        manager.wait()


def main():
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("cli")
    parser.add_argument("manager")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    tmp = os.environ["TMPDIR"]
    try:
        without_manager(args, args.work)
        with_manager(args, args.work)
        left = os.listdir(tmp)
        check(not left, f"files left behind in the temporary folder: {left}")
    except (Failure, xdrive.DriveError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        log = Path(args.work, "program.log")
        if log.exists():
            sys.stderr.write(log.read_text(errors="replace"))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
