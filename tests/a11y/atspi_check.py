"""The window as a screen reader reads it: the real program with the toolkit's
accessibility bridge on, read through pyatspi, the client screen readers are
built on. Run by run-atspi-test inside a private D-Bus session on its X
session; without --with-bus it checks that the window works and stays silent
when there is no accessibility bus at all.

    atspi_check.py PROGRAM CLI --work DIR [--with-bus]
"""

import argparse
import os
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
import control_table  # noqa: E402
import xdrive  # noqa: E402
from xdrive import Failure, Program, wait_for  # noqa: E402

TABLE = control_table.read()
NAMES = TABLE.names
ACCOUNT, CODE, WEB, COPY = NAMES["kAccountBox"], NAMES["kCodeBox"], NAMES["kWebButton"], NAMES["kCopyButton"]
EMPTY_ACCOUNT = "请输入旺旺号码"


def check(condition, what):
    xdrive.check(condition, what)
    print(f"atspi: ok: {what}", flush=True)


def accessible(name):
    return TABLE.controls[name]["accessible"]


def start_program(args, log):
    program = Program(args.program, log, TABLE)
    program.start()
    return program


def copy_through_the_window(program, args):
    """Generates web code and copies it with the mouse, as a sighted user does;
    returns the clipboard's bytes."""
    xdrive.clipboard_offer(b"marker")
    program.click(WEB)
    program.click(COPY)
    wait_for(lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets(timeout=1)), 20)
    return xdrive.clipboard_text(timeout=20)


def log_is_empty(log):
    return not Path(log).exists() or Path(log).read_bytes() == b""


def without_bus(args):
    """No accessibility bus, no session bus: the bridge finds nothing to talk to."""
    log = os.path.join(args.work, "no-bus.log")
    program = start_program(args, log)
    try:
        copied = copy_through_the_window(program, args)
        check(copied == xdrive.cli_snippet(args.cli, "web", args.work, "我们", "点击这里给我发消息", 1),
              "without an accessibility bus the window makes and copies the web code")
        check(log_is_empty(log), "and says nothing about the missing bus: "
              + Path(log).read_text(errors="replace")[:300])
    finally:
        program.stop()


# --- with the bus ---------------------------------------------------------------

def find_application(pyatspi, pid, timeout=30):
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        return None
    app = wait_for(found, timeout, interval=0.2)
    if app is None:
        raise Failure("the program never showed up on the accessibility bus")
    return app


def role_of_kind(pyatspi, kind):
    return {"Button": pyatspi.ROLE_PUSH_BUTTON, "EditBox": pyatspi.ROLE_TEXT, "Label": pyatspi.ROLE_LABEL,
            "PicBox": pyatspi.ROLE_IMAGE, "RadioBox": pyatspi.ROLE_RADIO_BUTTON}[kind]


def check_tree(pyatspi, frame):
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == TABLE.title,
          f"the window is a frame named {TABLE.title} (a {frame.getRoleName()} named {frame.name!r})")
    seen = sorted((child.getRole(), child.name) for child in frame)
    wanted = sorted((role_of_kind(pyatspi, c["kind"]), c["accessible"]) for c in TABLE.controls.values())
    check(seen == wanted, f"its {len(frame)} children are the {len(wanted)} controls, with the roles of their "
          f"kinds and the names of the table; seen: {[(str(r).split('ROLE_')[-1].split()[0], n) for r, n in seen]}")


def control(frame, name):
    for child in frame:
        if child.name == accessible(name):
            return child
    raise Failure(f"no control named {accessible(name)}")


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{button.name} offers no Press action, only {names}")
    action.doAction(names.index("Press"))


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def check_actions_and_text(pyatspi, frame, args):
    code_box = control(frame, CODE)
    expected = xdrive.cli_snippet(args.cli, "web", args.work, "我们", "点击这里给我发消息", 1).decode("utf-8")
    press(control(frame, WEB))
    got = wait_for(lambda: text_of(code_box) or None, 20)
    check(got == expected, f"{accessible(WEB)} pressed through its action fills {accessible(CODE)}, and its text "
          f"read through the text interface equals zembrolt-cli's web code ({len(expected)} characters)")

    press(control(frame, COPY))
    text = code_box.queryText()

    def whole_selection():
        return text.getNSelections() == 1 and tuple(text.getSelection(0)) == (0, text.characterCount)
    check(wait_for(whole_selection, 20), f"{accessible(COPY)} pressed through its action selects the whole code")


def check_focus_reported(pyatspi, program, frame):
    """Tab moves the focus; the bridge reports each move as an event."""
    from gi.repository import GLib

    focused = []
    deadline = []
    style2 = accessible(NAMES["kStyle2Radio"])

    # Listens until the move to 风格二 is reported, or for 10 s: a slow
    # (sanitized) window may report it late.
    def on_focus(event):
        if event.detail1:
            focused.append(event.source.name)
            if deadline and event.source.name == style2:
                GLib.source_remove(deadline.pop())
                pyatspi.Registry.stop()
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    program.click(NAMES["kStyle1Radio"])

    def tab_then_wait():
        program.key("Tab")
        deadline.append(GLib.timeout_add(10000, lambda: pyatspi.Registry.stop() and False))
        return False
    GLib.timeout_add(500, tab_then_wait)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    check(focused and focused[-1] == style2, f"a Tab is reported as the focus moving to {style2} (seen {focused})")


def find_notice(pyatspi, app):
    from gi.repository import GLib

    try:
        for window in app:
            if window is not None and window.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                return window
    except GLib.GError:
        # The notice closing while it is asked about: the registry still
        # listed it, but its object is already gone.
        return None
    return None


def texts_in(acc):
    out = [acc.name, acc.description]
    for child in acc:
        if child is not None:
            out += texts_in(child)
    return out


def check_notice(pyatspi, app, frame):
    account = control(frame, ACCOUNT)
    account.queryEditableText().setTextContents("")
    check(wait_for(lambda: text_of(account) == "", 10), f"{accessible(ACCOUNT)} emptied through its text interface")
    press(control(frame, WEB))
    notice = wait_for(lambda: find_notice(pyatspi, app), 10, interval=0.1)
    check(notice is not None, "an empty account brings up the notice as a dialog or alert")
    check(any(EMPTY_ACCOUNT in t for t in texts_in(notice)),
          f"the notice {notice.name!r} carries its text {EMPTY_ACCOUNT} (seen {texts_in(notice)})")
    ok = pyatspi.findDescendant(notice, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(ok is not None, f"the notice has its button ({ok and ok.name})")
    press(ok)
    check(wait_for(lambda: find_notice(pyatspi, app) is None, 10), "its OK button, pressed through its action, closes it")
    account.queryEditableText().setTextContents("我们")


def accessibility_bus_pids():
    """The launcher that owns org.a11y.Bus on the session bus, and the bus
    daemons it started."""
    from gi.repository import Gio, GLib

    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "GetConnectionUnixProcessID", GLib.Variant("(s)", ("org.a11y.Bus",)),
                              GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
    launcher = reply.unpack()[0]
    children = []
    for task in Path(f"/proc/{launcher}/task").iterdir():
        children += [int(pid) for pid in (task / "children").read_text().split()]
    return launcher, children


def check_bus_dying(program, args, log):
    """The accessibility bus goes away under the running window."""
    launcher, daemons = accessibility_bus_pids()
    check(daemons, f"the accessibility bus runs (launcher {launcher}, bus {daemons})")
    for pid in daemons:
        os.kill(pid, signal.SIGKILL)
    def gone(pid):
        # Reaped (no /proc entry, even between two looks at it) or a zombie.
        try:
            return "Z" in Path(f"/proc/{pid}/stat").read_text().split()[2]
        except FileNotFoundError:
            return True

    check(wait_for(lambda: all(gone(pid) for pid in daemons), 10), "the accessibility bus is gone")
    copied = copy_through_the_window(program, args)
    check(copied == xdrive.cli_snippet(args.cli, "web", args.work, "我们", "点击这里给我发消息", 1),
          "with the bus gone the window still makes and copies the web code")
    check(program.running(), "and keeps running")


def with_bus(args):
    import pyatspi

    log = os.path.join(args.work, "with-bus.log")
    program = start_program(args, log)
    try:
        app = find_application(pyatspi, program.pid)
        frames = [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME]
        check(len(frames) == 1, f"the application shows one frame ({[w.getRoleName() for w in app]})")
        frame = frames[0]
        check_tree(pyatspi, frame)
        check_actions_and_text(pyatspi, frame, args)
        check_focus_reported(pyatspi, program, frame)
        check_notice(pyatspi, app, frame)
        check_bus_dying(program, args, log)
    finally:
        program.stop()
    check(log_is_empty(log), "the program said nothing on the way: " + Path(log).read_text(errors="replace")[:300])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("cli")
    parser.add_argument("--work", required=True)
    parser.add_argument("--with-bus", action="store_true")
    args = parser.parse_args()
    # The bridge is asked for in both runs, as an assistive technology asks for it.
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    try:
        (with_bus if args.with_bus else without_bus)(args)
    except (Failure, xdrive.DriveError) as e:
        print(f"atspi: FAIL: {e}", file=sys.stderr, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
