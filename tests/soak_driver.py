"""A random soak of the real window, run by tests/soak inside its X session.

Random actions go to the program: clicks on every control, Tab, Shift+Tab,
arrows, Space, Enter, typed ASCII, Chinese and pastes of up to 1 MiB through
the clipboard, copies, and now and then Esc, Alt+F4 or the close button, after
which the program starts again. A model follows what the window must hold
(focus, the hint rules, the boxes' texts where they are known) so that every
copied snippet, every opened chat address and every box read back can be
compared with zembrolt-cli for the same inputs. It reports crashes and hangs
(both must be 0), mismatches (must be 0), and resident memory per run, from
the end of a warm-up to the end of the run; neither a run nor the growth that
grows with the actions may reach 10 % of the warm size over 2000 actions."""

import argparse
import os
import random
import re
import string
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import control_table  # noqa: E402
import xdrive  # noqa: E402
from xdrive import Failure, Program, wait_for  # noqa: E402

TABLE = control_table.read()
STYLE1, STYLE2 = TABLE.names["kStyle1Radio"], TABLE.names["kStyle2Radio"]
ACCOUNT, HOVER, CODE = TABLE.names["kAccountBox"], TABLE.names["kHoverBox"], TABLE.names["kCodeBox"]
WEB, FORUM, COPY, CHAT = (TABLE.names[k] for k in ("kWebButton", "kForumButton", "kCopyButton", "kChatButton"))
BOXES = (ACCOUNT, HOVER, CODE)
BUTTONS = (WEB, FORUM, COPY, CHAT)
ACCOUNT_HINT, HOVER_HINT = "我们", "点击这里给我发消息"
UNKNOWN = None  # a box's text, or its caret, the model cannot tell

RESPONSE_SECONDS = 90  # the longest the program may take to answer (a 1 MiB paste and its snippet)
# The longest chat address 聊 hands to the shell; a longer one gets a notice.
LONGEST_CHAT_ADDRESS = int(re.search(r"kLongestChatAddress = (\d+);", (
    Path(__file__).resolve().parents[1] / "ui" / "window_actions.h").read_text(encoding="utf-8")).group(1))
# An empty box copies nothing: how long to wait for a box whose text is
# unknown (no random action empties a box, so this is seldom waited out).
EMPTY_BOX_SECONDS = RESPONSE_SECONDS


def same_address(address):
    """The address with percent-encoded unreserved characters decoded: the
    same address (RFC 3986), as the toolkit hands it to the browser."""
    return re.sub(r"%([0-9A-Fa-f]{2})",
                  lambda m: chr(int(m.group(1), 16)) if re.fullmatch(r"[A-Za-z0-9._~-]", chr(int(m.group(1), 16)))
                  else m.group(0), address)


def shorten(text, keep=60):
    text = repr(text)
    return text if len(text) <= 2 * keep else f"{text[:keep]}...{text[-keep:]} ({len(text)} characters)"


class Hang(Failure):
    pass


class Crash(Failure):
    pass


class Model:
    """What the window holds, as far as the actions tell."""

    def __init__(self, controls):
        self.cycle = sorted((c["focus"], name) for name, c in controls.items() if c["focus"] > 0)
        self.cycle = [name for _, name in self.cycle]
        self.focus = STYLE1
        self.style = 1
        self.text = {ACCOUNT: ACCOUNT_HINT, HOVER: HOVER_HINT, CODE: ""}
        # Where typing goes in each box: "start", "end", "all" (replaces the
        # whole text) or UNKNOWN.
        self.caret = {ACCOUNT: "start", HOVER: "start", CODE: "start"}
        self.code_inputs = None  # the inputs the code box's snippet was made from

    def set_text(self, box, text):
        # Replaced content puts the caret at the start.
        self.text[box] = text
        self.caret[box] = "start"

    def lose_focus(self):
        if self.focus == HOVER and self.text[HOVER] == "":
            self.set_text(HOVER, HOVER_HINT)

    def gain_focus(self, name):
        if name == HOVER and self.text[HOVER] == HOVER_HINT:
            self.set_text(HOVER, "")
        if name == ACCOUNT and self.text[ACCOUNT] == ACCOUNT_HINT:
            self.set_text(ACCOUNT, "")

    def move_focus(self, name):
        if name == self.focus:
            return
        self.lose_focus()
        self.focus = name
        self.gain_focus(name)

    def insert(self, box, typed):
        """TYPED goes in at the caret of BOX."""
        old, caret = self.text[box], self.caret[box]
        if caret == "all" or old == "":
            new = typed
        elif old is UNKNOWN or caret is UNKNOWN:
            new = UNKNOWN
        elif caret == "end":
            new = old + typed
        else:
            new = typed + old
            caret = UNKNOWN  # after the typed text, before the old one
        self.text[box] = new
        self.caret[box] = "end" if new is not UNKNOWN and caret is not UNKNOWN else UNKNOWN
        if box == CODE:
            self.code_inputs = None


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = args.work
        self.controls = TABLE.controls
        self.opened_file = os.path.join(self.work, "opened")
        self.log = []
        self.counts = {"actions": 0, "restarts": 0, "crashes": 0, "copies checked": 0, "copies unchecked": 0,
                       "boxes read back": 0, "chats checked": 0, "notices": 0, "big pastes": 0}
        self.runs = []
        self.cli_cache = {}
        self.program = None
        self.model = None
        self.opened_seen = 0

    # --- bookkeeping -----------------------------------------------------------

    def note(self, text):
        self.log.append(f"{self.counts['actions']:5d} {text}")
        if self.args.verbose:
            print(self.log[-1], flush=True)

    def opened_lines(self):
        try:
            return Path(self.opened_file).read_text(encoding="utf-8").splitlines()
        except OSError:
            return []

    def cli(self, command, account, hover=None, style=None):
        key = (command, account, hover, style)
        if key not in self.cli_cache:
            if len(self.cli_cache) > 64:
                self.cli_cache.clear()
            self.cli_cache[key] = xdrive.cli_snippet(self.args.cli, command, self.work, account, hover, style)
        return self.cli_cache[key]

    def alive_or_crash(self):
        if not self.program.running():
            status = self.program.process.returncode
            raise Crash(f"the program ended by itself with status {status}")

    # --- the program's life ----------------------------------------------------

    def start(self):
        self.program = Program(self.args.program, os.path.join(self.work, "program.log"), TABLE)
        self.program.start()
        self.model = Model(self.controls)
        self.opened_seen = len(self.opened_lines())
        self.note(f"started, pid {self.program.pid}")

    def settle(self):
        """The state resident memory is compared in: the hint texts back in the
        boxes (which clears their undo histories), a small snippet made and
        copied (which replaces the code box's text and its history)."""
        self.fill(ACCOUNT, ACCOUNT_HINT, paste=True)
        self.fill(HOVER, "s", paste=False)
        self.program.key("ctrl+a", "BackSpace")
        self.model.set_text(HOVER, "")
        self.click(WEB)  # the empty hover box gets its hint back as it loses the focus
        self.click(ACCOUNT)  # and the account box drops its hint as it gets it
        self.fill(ACCOUNT, "settle", paste=False)
        self.click(WEB)
        self.click(COPY)

    def begin_run(self):
        self.start()
        run = {"start": self.program.resident_kib(), "actions": 0}
        self.warm_up()
        self.settle()
        run["warm"] = self.program.resident_kib()
        self.runs.append(run)
        self.note(f"warm: {run['warm']} KiB")

    def warm_up(self):
        """Fills what the toolkit fills once and keeps, so that the baseline
        holds it: the undo records of the largest edit each single-line box
        will see (a megabyte pasted over a megabyte: the line editor keeps the
        room it once needed), the glyphs of the whole Chinese block, the
        layout of snippets of megabytes, and the drawings of every control in
        every state."""
        for name in self.controls:
            self.click(name)
            if name in BOXES:
                self.type_into_focus(self.ascii(8), paste=False)
        for keys in ["Tab"] * len(self.model.cycle) + ["shift+Tab"] * 3 + ["Right", "Down", "Left", "Up"]:
            self.press(keys)
        for box in (ACCOUNT, HOVER):
            self.fill(box, self.ascii(1 << 20, spaces=box == HOVER), paste=True)
            self.fill(box, self.ascii(1 << 20, spaces=box == HOVER), paste=True)
        for button in (WEB, COPY, FORUM, COPY):
            self.click(button)
        # Glyphs are kept per position within a pixel too: a few texts of
        # random Chinese meet most of them.
        for _ in range(3):
            for box in (ACCOUNT, HOVER):
                self.fill(box, self.big_text(chinese=True, size=1 << 20), paste=True)
        for button in (WEB, COPY, FORUM, COPY):
            self.click(button)

    def end_run(self, how):
        run = self.runs[-1]
        self.settle()
        run["end"] = self.program.resident_kib()
        self.close(how)

    def close(self, how):
        self.note(f"close with {how}")
        if how == "Esc":
            self.program.key("Escape")
        elif how == "Alt+F4":
            self.program.key("alt+F4")
        else:
            _, right, top, _ = self.program.frame_extents() or (0, 0, 20, 0)
            _, _, width, _ = self.program.client_geometry()
            self.program.click_at(self.program.left + width + right - top // 2 - 1,
                                  self.program.top - top // 2)
        status = self.program.wait_exit(30)
        if status is None:
            raise Hang(f"the window did not close with {how}")
        if status != 0:
            raise Crash(f"the program ended with status {status} after {how}")
        self.expect_opened(self.args.closing_page, f"closing page after {how}")
        self.counts["restarts"] += 1

    def expect_opened(self, address, what):
        lines = wait_for(lambda: len(self.opened_lines()) > self.opened_seen and self.opened_lines(), 15)
        if not lines:
            raise Failure(f"{what}: nothing was opened (expected {shorten(address)})")
        got = lines[self.opened_seen]
        self.opened_seen += 1
        if same_address(got) != same_address(address):
            raise Failure(f"{what}: opened {shorten(got)}, expected {shorten(address)}")

    # --- texts -----------------------------------------------------------------

    def chinese(self, n):
        # Mostly the CJK block; now and then a character code page 936 lacks.
        chars = []
        for _ in range(n):
            roll = self.rng.random()
            if roll < 0.97:
                chars.append(chr(self.rng.randint(0x4E00, 0x9FA5)))
            elif roll < 0.985:
                chars.append(self.rng.choice("，。！？：“”、…—·"))
            else:
                chars.append(self.rng.choice(["😀", "€", "é", "ß", "¥"]))
        return "".join(chars)

    def ascii(self, n, spaces=False):
        alphabet = string.ascii_letters + string.digits + string.punctuation + (" " * 8 if spaces else "")
        return "".join(self.rng.choice(alphabet) for _ in range(n))

    def big_text(self, chinese, size):
        if chinese:
            return self.chinese(size // 3)
        return self.ascii(size, spaces=self.rng.random() < 0.5)

    # --- actions -------------------------------------------------------------

    def click(self, name):
        m = self.model
        self.note(f"click {name}")
        if name in BUTTONS:
            self.button_action(name, lambda: self.program.click(name))
            return
        self.program.click(name)
        if self.controls[name]["focus"] == 0:
            return  # labels and pictures take nothing
        m.move_focus(name)
        if name in BOXES:
            # The caret lands where the pointer is.
            m.caret[name] = "end" if m.text[name] == "" else UNKNOWN
        else:
            m.style = 1 if name == STYLE1 else 2

    def button_action(self, name, trigger):
        """TRIGGER clicks the button NAME (with the mouse or Space); it takes the focus first."""
        m = self.model
        if name == COPY:
            self.copy_code(trigger)
            return
        trigger()
        m.move_focus(name)
        if name in (WEB, FORUM):
            self.generate(name)
        elif name == CHAT:
            account = m.text[ACCOUNT]
            address = self.cli("chat", account).decode("utf-8") if account else None
            too_long = address is not None and len(address.encode()) > LONGEST_CHAT_ADDRESS
            if account is UNKNOWN:
                too_long = bool(wait_for(self.notice_windows, 2.0))
            if too_long:
                if not wait_for(self.notice_windows, 10):
                    raise Failure("no notice for a chat address too long to open")
                self.counts["notices"] += 1
                self.dismiss_notice()
            elif address:
                self.expect_opened(address, "chat")
                self.counts["chats checked"] += 1
            elif account is UNKNOWN:
                # Whatever it opened, later checks count from here.
                time.sleep(0.5)
                self.opened_seen = len(self.opened_lines())

    def notice_windows(self):
        return self.program.windows_named("提示")

    def generate(self, button):
        m = self.model
        account = m.text[ACCOUNT]
        expect_notice = account == ""
        if account is UNKNOWN:
            expect_notice = bool(wait_for(self.notice_windows, 2.0))
        if expect_notice:
            if not wait_for(self.notice_windows, 10):
                raise Failure("no notice for an empty account")
            self.counts["notices"] += 1
            m.text[ACCOUNT] = ""
            self.dismiss_notice()
            return
        hover, style = m.text[HOVER], m.style
        m.code_inputs = (button, account, hover, style) if account is not UNKNOWN and hover is not UNKNOWN else None
        m.text[CODE] = UNKNOWN if m.code_inputs is None else self.expected_code()
        m.caret[CODE] = "start"

    def expected_code(self):
        button, account, hover, style = self.model.code_inputs
        if button == WEB:
            return self.cli("web", account, hover, style).decode("utf-8")
        return self.cli("forum", account).decode("utf-8")

    def dismiss_notice(self):
        how = self.rng.choice(["Return", "Escape", "space", "wait"])
        self.note(f"notice: {how}")
        if how != "wait":
            self.program.key(how)
        if not wait_for(lambda: not self.notice_windows(), 15):
            raise Failure(f"the notice did not close ({how})")

    def read_clipboard_after(self, action, may_stay=False, marker=True):
        """Runs ACTION, which makes the program copy, and gives what it copied.
        Without MARKER the clipboard must be another program's already (the
        source of a paste, which must not change before the paste is done)."""
        if marker:
            xdrive.clipboard_offer(b"soak marker")
        action()
        owned = wait_for(lambda: xdrive.owned_by_toolkit(xdrive.clipboard_targets(timeout=2)),
                         EMPTY_BOX_SECONDS if may_stay else RESPONSE_SECONDS)
        if not owned:
            self.alive_or_crash()
            if may_stay:
                return None
            raise Hang("the program did not answer the clipboard")
        data = xdrive.clipboard_text(timeout=RESPONSE_SECONDS)
        if data is None:
            raise Hang("the copied text could not be read")
        return data.decode("utf-8")

    def copy_code(self, trigger):
        m = self.model
        copied = self.read_clipboard_after(trigger)
        # The button takes the focus, then CopyCode puts it on the code box and
        # selects all of it.
        m.move_focus(COPY)
        m.move_focus(CODE)
        m.caret[CODE] = "all"
        if m.text[CODE] is UNKNOWN:
            self.counts["copies unchecked"] += 1
            return
        self.counts["copies checked"] += 1
        # The clipboard gets the box's text as it stands, every character kept.
        expected = m.text[CODE]
        if copied != expected:
            what = f"snippet of {m.code_inputs[0]}" if m.code_inputs else "code box"
            at = next((i for i, (a, b) in enumerate(zip(copied, expected)) if a != b), min(len(copied), len(expected)))
            raise Failure(f"copied {what} differs from zembrolt-cli: {len(copied)} characters, "
                          f"expected {len(expected)}; first difference at {at}: "
                          f"{copied[at:at + 20]!r} for {expected[at:at + 20]!r}")

    def read_back(self, box):
        """Copies a box's text with Ctrl+A, Ctrl+C and compares it with the model."""
        self.click(box)
        m = self.model
        self.note(f"read back {box}")
        if m.text[box] == "":
            # An empty box copies nothing: the clipboard stays as it was.
            self.program.key("ctrl+a", "ctrl+c")
            m.caret[box] = "all"
            return
        self.check_box(box)

    def check_box(self, box, after_paste=False):
        """Ctrl+A, Ctrl+C in the focused BOX: its text must be the model's.
        The program answers only once it has handled everything sent before."""
        m = self.model
        got = self.read_clipboard_after(lambda: self.program.key("ctrl+a", "ctrl+c"),
                                        may_stay=m.text[box] is UNKNOWN, marker=not after_paste)
        m.caret[box] = "all"
        expected = m.text[box]
        if got is None:
            got = ""  # an empty box copies nothing
        self.counts["boxes read back"] += 1
        if expected is not UNKNOWN and got != expected:
            raise Failure(f"{box} holds {shorten(got)}, expected {shorten(expected)}")
        m.text[box] = got
        if box == CODE and expected is UNKNOWN:
            m.code_inputs = None

    def fill(self, box, text, paste):
        """Replaces a box's text by typing or pasting TEXT."""
        self.click(box)
        m = self.model
        self.note(f"fill {box} with {len(text)} characters by {'paste' if paste else 'typing'}")
        if paste:
            xdrive.clipboard_offer(text.encode("utf-8"))
            self.program.key("ctrl+a", "ctrl+v")
        else:
            self.program.key("ctrl+a")
            self.program.type(text)
        m.caret[box] = "all"
        m.insert(box, text)
        if paste:
            # The clipboard may change again only once the paste is done.
            self.check_box(box, after_paste=True)

    def empty(self, box):
        self.click(box)
        self.note(f"empty {box}")
        self.program.key("ctrl+a", "BackSpace")
        self.model.text[box] = ""
        self.model.caret[box] = "end"
        if box == CODE:
            self.model.code_inputs = None

    def press(self, keys):
        """A key to whatever has the focus."""
        m = self.model
        focus = m.focus
        self.note(f"key {keys} on {focus}")
        if keys == "space" and focus in BUTTONS:
            # Space clicks the button: its action sends the key.
            self.button_action(focus, lambda: self.program.key("space"))
            return
        self.program.key(keys)
        if keys in ("Tab", "shift+Tab"):
            step = 1 if keys == "Tab" else -1
            target = m.cycle[(m.cycle.index(focus) + step) % len(m.cycle)]
            m.move_focus(target)
            if target in (ACCOUNT, HOVER):
                m.caret[target] = "all"  # tabbing into a single-line box selects its text
        elif keys in ("Left", "Right", "Up", "Down"):
            if focus in (STYLE1, STYLE2):
                target = STYLE2 if focus == STYLE1 else STYLE1
                m.style = 1 if target == STYLE1 else 2
                m.move_focus(target)
            elif focus in BOXES and m.text[focus] != "":
                m.caret[focus] = UNKNOWN
        elif keys == "space":
            if focus in BOXES:
                m.insert(focus, " ")
            elif focus in (STYLE1, STYLE2):
                m.style = 1 if focus == STYLE1 else 2

        elif keys == "Return":
            if focus == CODE:
                m.insert(CODE, "\n")

    def type_into_focus(self, text, paste):
        m = self.model
        focus = m.focus
        self.note(f"{'paste' if paste else 'type'} {len(text)} characters on {focus}")
        if paste:
            xdrive.clipboard_offer(text.encode("utf-8"))
            self.program.key("ctrl+v")
        else:
            self.program.type(text)
        if focus in BOXES:
            m.insert(focus, text)
            if paste:
                self.check_box(focus, after_paste=True)

    def random_action(self):
        unknown = [box for box in BOXES if self.model.text[box] is UNKNOWN]
        if unknown and self.rng.random() < 0.3:
            self.read_back(self.rng.choice(unknown))
            return
        roll = self.rng.random()
        names = list(self.controls)
        if roll < 0.30:
            self.click(self.rng.choice(names if self.rng.random() < 0.3 else list(self.model.cycle)))
        elif roll < 0.45:
            self.press(self.rng.choice(["Tab", "Tab", "shift+Tab"]))
        elif roll < 0.52:
            self.press(self.rng.choice(["Left", "Right", "Up", "Down"]))
        elif roll < 0.57:
            self.press("space")
        elif roll < 0.60:
            self.press("Return")
        elif roll < 0.68:
            self.type_into_focus(self.ascii(self.rng.randint(1, 12)), paste=False)
        elif roll < 0.74:
            self.type_into_focus(self.chinese(self.rng.randint(1, 12)), paste=True)
        elif roll < 0.84:
            box = self.rng.choice(BOXES)
            if self.rng.random() < 0.5:
                self.fill(box, self.ascii(self.rng.randint(1, 20)), paste=False)
            else:
                self.fill(box, self.chinese(self.rng.randint(1, 20)), paste=True)
        elif roll < 0.86:
            # Up to 1 MiB into a box, made into a snippet, copied twice.
            self.counts["big pastes"] += 1
            size = self.rng.choice([64, 256, 1024]) * 1024
            self.fill(self.rng.choice(BOXES), self.big_text(self.rng.random() < 0.6, size), paste=True)
            for button in (self.rng.choice([WEB, FORUM]), COPY, COPY):
                self.click(button)
        elif roll < 0.93:
            self.click(COPY)
        elif roll < 0.95:
            # An empty account makes the generate buttons show the notice.
            self.empty(self.rng.choice([ACCOUNT, ACCOUNT, HOVER, CODE]))
            if self.rng.random() < 0.7:
                self.click(self.rng.choice([WEB, FORUM]))
        else:
            self.read_back(self.rng.choice(BOXES))

    # --- the whole soak ------------------------------------------------------

    def run(self):
        total = self.args.actions
        self.begin_run()
        while self.counts["actions"] < total:
            self.counts["actions"] += 1
            self.runs[-1]["actions"] += 1
            if self.rng.random() < self.args.close_rate and self.counts["actions"] < total:
                self.end_run(self.rng.choice(["Esc", "Alt+F4", "close button"]))
                self.begin_run()
                continue
            self.random_action()
            self.alive_or_crash()
            if self.args.sample_every and self.runs[-1]["actions"] % self.args.sample_every == 0:
                self.settle()
                self.runs[-1].setdefault("samples", []).append(self.program.resident_kib())
                self.note(f"resident {self.runs[-1]['samples'][-1]} KiB")
        self.end_run(self.rng.choice(["Esc", "Alt+F4", "close button"]))

    def report(self):
        print("soak: run  actions  start KiB  warm KiB   end KiB  growth")
        done = [r for r in self.runs if "end" in r]
        for i, r in enumerate(done, 1):
            growth = (r["end"] - r["warm"]) / r["warm"]
            print(f"soak: {i:3d}  {r['actions']:7d}  {r['start']:9d}  {r['warm']:8d}  {r['end']:8d}  {growth:+6.1%}")
            if r.get("samples"):
                print(f"soak:      every {self.args.sample_every} actions: " + " ".join(map(str, r["samples"])))
        print("soak: " + ", ".join(f"{k} {v}" for k, v in self.counts.items()))
        if not done:
            return 0.0
        warm = sum(r["warm"] for r in done) / len(done)
        grown = [r["end"] - r["warm"] for r in done]
        actions = [r["actions"] for r in done]
        print(f"soak: resident memory after warm-up grew {sum(grown)} KiB in all over {sum(actions)} actions "
              f"in {len(done)} runs: {sum(grown) / warm:+.1%} of the mean warm size ({warm / 1024:.0f} MiB)")
        worst = max(g / r["warm"] for g, r in zip(grown, done))
        if len(done) < 3 or len(set(actions)) < 2:
            return max(worst, sum(grown) / warm)
        # Each run fills some caches anew once, whatever its length; what a
        # leak would add grows with the actions. A line through the runs
        # tells the two apart: growth = once + rate * actions.
        mean_x, mean_y = sum(actions) / len(done), sum(grown) / len(done)
        rate = (sum((x - mean_x) * (y - mean_y) for x, y in zip(actions, grown))
                / sum((x - mean_x) ** 2 for x in actions))
        once = mean_y - rate * mean_x
        # Carried over as many actions as the soak made, no further: a line
        # through a few short runs says little about ten times their length
        # (a 200-action soak once read a 2 MiB step between runs of 31 and
        # 144 actions as 8 MiB per 1000).
        total = sum(actions)
        per_total = max(rate, 0.0) * total / warm
        print(f"soak: that is about {once:.0f} KiB once a run and {rate * 1000:.0f} KiB per 1000 actions: "
              f"{per_total:+.1%} of the warm size over {total} actions in one run")
        return max(worst, per_total)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("cli")
    parser.add_argument("closing_page")
    parser.add_argument("--actions", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--close-rate", type=float, default=1 / 400)
    parser.add_argument("--work", required=True)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--artifacts", help="folder to keep a screenshot, the action log and the program's log in on failure")
    parser.add_argument("--sample-every", type=int, default=0,
                        help="settle and read resident memory every this many actions")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1 << 30)
    print(f"soak: {args.actions} actions, seed {args.seed}", flush=True)
    soak = Soak(args)
    failed = None
    try:
        soak.run()
    except Crash as e:
        soak.counts["crashes"] += 1
        failed = f"crash: {e}"
    except Hang as e:
        failed = f"hang: {e}"
    except (Failure, xdrive.DriveError) as e:
        failed = f"mismatch: {e}"
    if args.artifacts:
        os.makedirs(args.artifacts, exist_ok=True)
        Path(args.artifacts, "actions.log").write_text("\n".join(soak.log) + "\n", encoding="utf-8")
    if failed and args.artifacts:
        xdrive.run(["import", "-window", "root", os.path.join(args.artifacts, "screen.png")], timeout=30)
        tree = xdrive.run(["xwininfo", "-root", "-tree"], capture_output=True, timeout=30).stdout
        Path(args.artifacts, "windows.txt").write_bytes(tree)
    if soak.program:
        soak.program.stop()
    if failed and args.artifacts:
        log = Path(args.work, "program.log")
        if log.exists():
            Path(args.artifacts, "program.log").write_bytes(log.read_bytes())
    memory_growth = soak.report()
    if failed:
        print(f"soak: FAIL: {failed} (seed {args.seed})", file=sys.stderr)
        print("soak: the last actions:\n" + "\n".join(soak.log[-25:]), file=sys.stderr)
        if soak.model:
            m = soak.model
            print(f"soak: the model: focus {m.focus}, style {m.style}, "
                  + ", ".join(f"{box} {shorten(m.text[box], 20)} (caret {m.caret[box]})" for box in BOXES),
                  file=sys.stderr)
        log = Path(args.work, "program.log")
        if log.exists():
            sys.stderr.write(log.read_text(errors="replace")[-4000:])
        return 1
    if memory_growth >= 0.10:
        print("soak: FAIL: resident memory grows by 10 % or more", file=sys.stderr)
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
