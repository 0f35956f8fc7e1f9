"""The desktop program as a user meets it, run by run-e2e inside its X session
(and with --wine inside its wine prefix): runs of the window, clicked, typed
and pasted at, its snippets read back from the clipboard and held against the
literal and zembrolt-cli's (texts code page 936 never held among them), the
addresses it opens read from the recording xdg-open, the settings file read
at start-up and its warning shown, 聊 with accounts too long to open; with
--wine also the end of the Windows session, the window at 200 %, a run as
Windows 7 and, with --accessible-tree, what a screen reader hears. With
--only settings-in-the-way, only the runs with something in the settings
file's place that no settings file holds (a named pipe, a folder, an empty file).

    e2e_desktop.py [--wine [--accessible-tree TOOL]] [--only RUNS] ZEMBROLT ZEMBROLT_CLI
                   [STATUS_HOST [CLOSING_PAGE]] --work DIR
"""

import argparse
import os
import re
import subprocess
import sys
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
import control_table  # noqa: E402
import xdrive  # noqa: E402
from xdrive import Failure, Program, check, wait_for  # noqa: E402

TABLE = control_table.read()
ACCOUNT, HOVER, STYLE2 = (TABLE.names[k] for k in ("kAccountBox", "kHoverBox", "kStyle2Radio"))
WEB, FORUM, COPY, CHAT = (TABLE.names[k] for k in ("kWebButton", "kForumButton", "kCopyButton", "kChatButton"))
HOVER_HINT = "点击这里给我发消息"
BEYOND_CODE_PAGE = Path(__file__).resolve().parents[1] / "data" / "beyond-code-page-936.txt"
UID_WE = "%E6%88%91%E4%BB%AC"  # the account box's hint 我们, encoded
ROLES = {"Button": "push button", "EditBox": "text", "Label": "static text", "PicBox": "graphic",
         "RadioBox": "radio button"}


def say(text):
    print(f"e2e: {text}", flush=True)


def difference(expected, got):
    """Both texts and where they part, for a failure message."""
    if got is None:
        return f"  expected: {expected.decode(errors='replace')}\n  got:      nothing (nobody serves the clipboard)"
    lines = f"  expected: {expected.decode(errors='replace')}\n  got:      {got.decode(errors='replace')}"
    parted = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), None)
    if parted is not None:
        return f"{lines}\n  first difference at byte {parted + 1}"
    if len(expected) != len(got):
        return f"{lines}\n  the shorter one ends after byte {min(len(expected), len(got))}"
    return lines


class Desktop:
    """The runs of the window, one after another, and what they share."""

    def __init__(self, args):
        self.args = args
        self.host = args.host
        self.work = args.work
        self.opened = os.path.join(self.work, "opened")  # the stand-in xdg-open writes a line per call
        self.wine = os.environ["WP_WINE"] if args.wine else None
        # The stand-in comes first on the program's PATH, and nothing of the caller's after it.
        self.env = dict(os.environ, PATH=f"{self.work}/bin:/usr/local/bin:/usr/bin:/bin")
        self.scale = 1  # the screen's scale factor, which multiplies the window's sizes
        self.runs = 0
        self.program = None

    # --- starting and ending ---------------------------------------------------

    def start(self, activated=True):
        Path(self.opened).write_bytes(b"")
        self.runs += 1
        log = os.path.join(self.work, f"program-{self.runs}.log")
        self.program = Program(self.args.program, log, TABLE, launcher=[self.wine] if self.wine else [],
                               env=self.env)
        try:
            self.program.start(activated=activated)
        except xdrive.DriveError as e:
            raise Failure(str(e), log) from None
        self.check_place()

    def check_place(self):
        """The client area holds the controls, and the window is centred."""
        left, top, width, height = self.program.client_geometry()
        (client_width, client_height), (outer_width, outer_height) = TABLE.client, TABLE.outer
        check(width >= client_width and height >= client_height,
              f"client area is {width}x{height}, too small for the controls ({client_width}x{client_height})")
        say(f"window {self.program.window}, client area {width}x{height} at {left},{top}")

        # Centred by the outer size: the frame's corner, found from the frame
        # extents the window manager reports, sits there.
        frame_left, _, frame_top, _ = self.program.frame_extents() or (0, 0, 0, 0)
        _, _, screen_width, screen_height = xdrive.geometry("root")
        want_left = (screen_width - self.scale * outer_width) // 2
        want_top = (screen_height - self.scale * outer_height) // 2
        if self.wine:
            # Under wine the window manager draws the frame, not Windows: what
            # holds is that the client area lies inside the outer rectangle
            # centred there. Wine 10 fits the client into the manager's frame,
            # whose caption is not Windows' own: a few pixels either way.
            slack = 4 * self.scale
            check(want_left - slack <= left and want_top - slack <= top
                  and left + width <= want_left + self.scale * outer_width + slack
                  and top + height <= want_top + self.scale * outer_height + slack,
                  f"client area {width}x{height} at {left},{top} is not inside the outer rectangle "
                  f"{self.scale * outer_width}x{self.scale * outer_height} centred at {want_left},{want_top} "
                  f"(frame extents {self.program.frame_extents()})")
        else:
            check((left - frame_left, top - frame_top) == (want_left, want_top),
                  f"frame at {left - frame_left},{top - frame_top}, not centred at {want_left},{want_top}")

    def ended(self, what, timeout):
        """Waits for the program to end, which must be with status 0."""
        status = self.program.wait_exit(timeout)
        check(status is not None, f"{what}: the program is still running", self.program.log_path)
        check(status == 0, f"{what}: the program exited with status {status} instead of 0", self.program.log_path)

    def check_closes(self, what, n, keys):
        """The window is closed with KEYS; the closing page is opened as address N."""
        check(wait_for(self.program.active, 10), f"{what}: the window is not active")
        self.program.key(keys)
        self.ended(what, 15)
        self.check_opened(f"{what}: closing page", n, self.args.closing_page)
        check(len(self.opened_lines()) == n, f"{what}: more addresses opened than expected", self.opened)

    def log(self):
        return Path(self.program.log_path).read_text(errors="replace")

    # --- driving -----------------------------------------------------------------

    def click(self, name):
        self.program.click(name)

    def type(self, text):
        self.program.type(text, delay_ms=20)

    def set_dpi(self, dpi):
        """The display's DPI (96 = 100 %), taken as at a new sign-in: wine 10
        reads each monitor's DPI when its server starts, as Windows does."""
        xdrive.run([self.wine, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], capture_output=True, timeout=60)
        for step in ("-k", "-w"):
            xdrive.run(["wineserver", step], capture_output=True, timeout=60)
        # The server goes on in the background: no pipe of ours is left open in it.
        xdrive.run(["wineserver", "-p"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def cli(self, *args):
        """The command line's snippet without its newline."""
        r = xdrive.run([self.args.cli, *args], capture_output=True, timeout=60)
        check(r.returncode == 0, f"zembrolt-cli {' '.join(args)} failed: {r.stderr.decode(errors='replace')}")
        return r.stdout[:-1]

    # --- checks ------------------------------------------------------------------

    def expect_clipboard(self, expected, what, timeout=5):
        deadline = time.monotonic() + timeout
        while (got := xdrive.clipboard_text(timeout=5)) != expected:
            if time.monotonic() > deadline:
                raise Failure(f"{what}\n{difference(expected, got)}")
            time.sleep(0.05)

    def check_copied(self, what, literal, from_cli):
        """The code box copied to the clipboard equals the literal and the command line's snippet."""
        literal = literal.encode()
        self.click(COPY)
        self.expect_clipboard(literal, f"{what}: the clipboard does not hold the expected snippet")
        check(from_cli == literal, f"{what}: zembrolt-cli gives another snippet than expected\n"
              + difference(literal, from_cli))
        say(f"ok: {what}")

    def opened_lines(self):
        try:
            return Path(self.opened).read_text(encoding="utf-8").splitlines()
        except OSError:
            return []

    def check_opened(self, what, n, address):
        """Waits for the N-th recorded address and checks it."""
        lines = wait_for(lambda: len(self.opened_lines()) >= n and self.opened_lines(), 10)
        check(lines, f"{what}: nothing was opened (expected {address})", self.opened, self.program.log_path)
        got = lines[n - 1]
        # Wine's shell hands an address on in its canonical form: a bare host
        # gets its "/" (the same page to every browser).
        if self.wine and got == address + "/" and re.fullmatch(r"https?://[^/]+", address):
            got = address
        check(got == address, f"{what}: opened the wrong address\n  expected: {address}\n  got:      {got}",
              self.opened)
        say(f"ok: {what}")

    def classic_web(self, uid, style, alt):
        return (f'<a target="_blank" href="http://{self.host}/msg.ww?v=2&uid={uid}&s={style}" >'
                f'<img border="0" src="http://{self.host}/online.ww?v=2&uid={uid}&s={style}" alt="{alt}" /></a>')

    # --- the runs ----------------------------------------------------------------

    def check_accessible_tree(self):
        """Read from another process, the way a screen reader reads: the window,
        then every control in the table's order, named and in its role."""
        heard_file = os.path.join(self.work, "accessible")
        with open(heard_file, "wb") as out:
            r = xdrive.run([self.wine, self.args.accessible_tree], stdout=out, stderr=subprocess.PIPE, timeout=60)
        check(r.returncode == 0, "the screen reader's view could not be read:\n"
              + r.stderr.decode(errors="replace"))
        expected = [f"{TABLE.title}\twindow"] + [f"{c['accessible']}\t{ROLES[c['kind']]}"
                                                 for c in TABLE.controls.values()]
        heard = Path(heard_file).read_text(encoding="utf-8").splitlines()
        wrong = [f"expected {want!r}, heard {got!r}"
                 for want, got in zip(expected + [""] * len(heard), heard + [""] * len(expected)) if want != got]
        check(not wrong, "screen readers hear another window:\n" + "\n".join(wrong), heard_file)
        say("ok: screen readers hear every control by its name and role")

    def first_run(self):
        """Snippets, chat, Alt+F4."""
        say("first run")
        self.start()
        if self.args.accessible_tree:
            self.check_accessible_tree()

        # The account box still shows its hint "我们": the button takes the
        # focus, not the box, so the hint is the account. Hover text is the
        # hover box's hint.
        host = self.host
        self.click(WEB)
        web_we = self.classic_web(UID_WE, 1, HOVER_HINT)
        self.check_copied("web code of the initial account 我们", web_we,
                          self.cli("web", "--account", "我们", "--hover", HOVER_HINT, "--style", "1"))
        self.click(CHAT)
        self.check_opened("chat with 我们", 1, f"http://{host}/msg.ww?v=2&uid={UID_WE}&s=1")

        # Typed account and hover text with characters that must be encoded or
        # escaped; focusing each box clears its hint. Style 2.
        account, uid, hover = "seller 01&s=9", "seller%2001%26s%3D9", 'Hi "there" <&>'
        self.click(ACCOUNT)
        self.type(account)
        self.click(HOVER)
        self.type(hover)
        self.click(STYLE2)
        self.click(WEB)
        self.check_copied("web code, typed account and hover text, style 2",
                          self.classic_web(uid, 2, "Hi &quot;there&quot; &lt;&amp;&gt;"),
                          self.cli("web", "--account", account, "--hover", hover, "--style", "2"))

        self.click(FORUM)
        forum_typed = f"[url=http://{host}/msg.ww?v=2&uid={uid}&s=1][img]http://{host}/online.ww?v=2&uid={uid}&s=1[/img][/url]"
        self.check_copied("forum code, typed account", forum_typed, self.cli("forum", "--account", account))

        self.click(CHAT)
        chat = self.cli("chat", "--account", account).decode()
        check(chat == f"http://{host}/msg.ww?v=2&uid={uid}&s=1", f"zembrolt-cli chat gives {chat}")
        self.check_opened("chat with a typed account", 2, chat)

        # Empty account: the chat button opens nothing. The next chat proves
        # the button was handled (events run in order), so a stray address would show.
        self.click(ACCOUNT)
        self.program.key("ctrl+a", "BackSpace")
        self.click(CHAT)
        self.click(ACCOUNT)
        self.type("z9")
        self.click(CHAT)
        self.check_opened("chat after one with an empty account", 3, f"http://{host}/msg.ww?v=2&uid=z9&s=1")
        time.sleep(0.5)  # a stray earlier call would have been recorded by now
        check(len(self.opened_lines()) == 3, "chat with an empty account opened something", self.opened)
        say("ok: chat with an empty account opens nothing")

        self.check_closes("Alt+F4", 4, "alt+F4")
        # The last copy outlives the program that made it.
        self.expect_clipboard(forum_typed.encode(),
                              "after the program ended the clipboard no longer holds the last copy", timeout=0)
        say("ok: the clipboard keeps the last copy after the program ends")
        return web_we

    def every_character_run(self):
        """Texts code page 936 never held, pasted into both boxes: the copied
        snippet and the chat address carry every character."""
        say("every-character run")
        self.start()
        rows = [line.split("\t", 1) for line in BEYOND_CODE_PAGE.read_text(encoding="utf-8").splitlines()
                if line and not line.startswith("#")]
        for n, (name, text) in enumerate(rows, 1):
            for box in (ACCOUNT, HOVER):
                xdrive.clipboard_offer(text.encode())
                self.click(box)
                self.program.key("ctrl+a", "ctrl+v")
            self.click(WEB)
            uid = urllib.parse.quote(text.encode(), safe="-._")
            snippet = self.classic_web(uid, 1, text)
            self.check_copied(f"web code of {name}", snippet,
                              self.cli("web", "--account", text, "--hover", text, "--style", "1"))
            # The copy selected the whole code box, counted in the box's own
            # units: a key typed now replaces all of it.
            self.type("x")
            self.click(COPY)
            self.expect_clipboard(b"x", f"web code of {name}: the copy did not select the whole code box")
            self.click(CHAT)
            self.check_opened(f"chat with {name}", n, f"http://{self.host}/msg.ww?v=2&uid={uid}&s=1")
        self.check_closes("Escape after the every-character run", len(rows) + 1, "Escape")

    def long_account_run(self):
        """聊 with accounts whose chat address no shell takes whole: the notice
        says so, nothing is opened and the window stays."""
        say("long-account run")
        self.start()
        for name, account in (("1,200 characters", "a" * 1200), ("1 MiB", "b" * (1 << 20))):
            xdrive.clipboard_offer(account.encode())
            self.click(ACCOUNT)
            self.program.key("ctrl+a", "ctrl+v")
            self.click(CHAT)
            check(wait_for(lambda: self.program.windows_named("提示"), 20),
                  f'no notice "提示" for 聊 with an account of {name}', self.program.log_path)
            check(wait_for(lambda: not self.program.windows_named("提示"), 15), "the notice did not close by itself")
            check(self.program.running(), f"the window ended after 聊 with an account of {name}",
                  self.program.log_path)
            check(not self.opened_lines(), f"an address was opened for an account of {name}", self.opened)
            say(f"ok: 聊 with an account of {name}: a notice, nothing opened, the window stays")
        self.check_closes("Escape after long accounts", 1, "Escape")

    def second_run(self):
        """The empty-account notice, Escape."""
        say("second run")
        self.start()
        # Focusing the account box clears "我们"; generating then shows the
        # notice "提示", which closes by itself.
        self.click(ACCOUNT)
        self.click(WEB)
        check(wait_for(lambda: self.program.windows_named("提示"), 10), 'no notice "提示" for an empty account',
              self.program.log_path)
        shown_at = time.monotonic()
        say("ok: notice for an empty account")
        check(wait_for(lambda: not self.program.windows_named("提示"), 15), "the notice did not close by itself")
        open_ms = round((time.monotonic() - shown_at) * 1000)
        # It closes after 5 s; polling and a busy machine only make that look longer.
        check(open_ms >= 4500, f"the notice closed after {open_ms} ms, before its 5 s")
        say(f"ok: the notice closed by itself after {open_ms} ms")
        self.check_closes("Escape", 1, "Escape")

    def keyboard_run(self):
        """The focus cycle, the radio arrows, Space on buttons."""
        say("keyboard-only run")
        self.start()
        # The focus starts on style 1; Down checks style 2 and moves there.
        # Tab on to the account box (its hint clears), the hover box (its hint
        # clears), the code box and the web button, which Space presses. Enter
        # in a line box and on a button does nothing, and moves no focus.
        account, hover = "kb user 01", "tabbed"
        key = self.program.key
        key("Down", "Tab")
        self.type(account)
        key("Return", "Tab")
        self.type(hover)
        key("Tab", "Tab", "Return", "space")
        web = self.cli("web", "--account", account, "--hover", hover, "--style", "2")
        # Shift+Tab back and forth lands on the copy button two steps on.
        key("Tab", "shift+Tab", "Tab", "Tab", "space")
        self.expect_clipboard(web, "keyboard: the clipboard does not hold the web code")
        say("ok: keyboard only: style by arrow, boxes by Tab, buttons by Space")
        # Copy left the focus in the code box; four Tabs on is the chat button.
        key("Tab", "Tab", "Tab", "Tab", "space")
        self.check_opened("keyboard: chat", 1, self.cli("chat", "--account", account).decode())
        self.check_closes("Escape after keyboard use", 2, "Escape")

    def settings_file(self):
        """Where the window reads its settings, and the name its warnings give it."""
        folder = Path(os.environ["XDG_CONFIG_HOME"], "Zembrolt")
        named = str(folder / "zembrolt.conf")
        if self.wine:
            appdata = xdrive.run([self.wine, "cmd", "/c", "echo %APPDATA%"], capture_output=True, text=True,
                                 timeout=60).stdout.strip()
            folder = Path(xdrive.run(["winepath", "-u", appdata], capture_output=True, text=True,
                                     timeout=60).stdout.strip(), "Zembrolt")
            named = f"{appdata}\\Zembrolt\\zembrolt.conf"
        folder.mkdir(parents=True, exist_ok=True)
        return folder / "zembrolt.conf", named

    def settings_runs(self, web_we):
        """The settings file picks the CDN service for 1688; then one that names nothing."""
        # Up to here no settings file existed: the classic snippets above are
        # the defaults. Now the window reads one at start-up.
        settings, named = self.settings_file()
        settings.write_text("[snippets]\nservice=alicdn\nsite=cnalichn\n")
        say("third run: settings file with service=alicdn, site=cnalichn")
        self.start()
        check("zembrolt:" not in self.log(), "a warning for a valid settings file", self.program.log_path)

        cdn = "https://amos.alicdn.com"
        keys_we = f"v=2&uid={UID_WE}&site=cnalichn&s=1&charset=utf-8"
        on_cdn = ("--account", "我们", "--service", "alicdn", "--site", "cnalichn")
        self.click(WEB)
        self.check_copied("web code of 我们 on the CDN service, 1688",
                          f'<a target="_blank" href="{cdn}/msg.aw?{keys_we}"><img border="0" '
                          f'src="{cdn}/online.aw?{keys_we}" alt="{HOVER_HINT}" /></a>', self.cli("web", *on_cdn))
        self.click(FORUM)
        self.check_copied("forum code of 我们 on the CDN service, 1688",
                          f"[url={cdn}/msg.aw?{keys_we}][img]{cdn}/online.aw?{keys_we}[/img][/url]",
                          self.cli("forum", *on_cdn))
        self.click(CHAT)
        self.check_opened("chat with 我们 on the CDN service", 1, f"{cdn}/msg.aw?{keys_we}")
        self.check_closes("Alt+F4 after CDN snippets", 2, "alt+F4")

        settings.write_text("[snippets]\nservice=alicdn\nsite=cn1688\n")
        say("fourth run: settings file with an unknown site")
        self.start(activated=False)
        warnings = [line for line in self.log().splitlines() if "zembrolt:" in line]
        check(len(warnings) == 1, f"expected one warning line, got {len(warnings)}", self.program.log_path)
        check(f"zembrolt: {named}: unknown site=cn1688 " in warnings[0],
              "the warning does not name the file and the value", self.program.log_path)
        say("ok: one warning line for an unknown site")
        # A window started from the menu has no terminal: it says so itself,
        # in a notice that closes by itself.
        check(wait_for(lambda: self.program.windows_named("提示"), 10),
              'no notice "提示" for the settings file', self.program.log_path)
        check(wait_for(lambda: not self.program.windows_named("提示"), 15),
              "the settings notice did not close by itself")
        check(wait_for(self.program.active, 10), "the window did not take the focus after the notice")
        say("ok: the window showed the warning in a notice that closed by itself")
        # The whole choice falls back to the defaults: the classic web code of run one.
        self.click(WEB)
        self.check_copied("web code of 我们 with the defaults after a bad setting", web_we,
                          self.cli("web", "--account", "我们", "--hover", HOVER_HINT, "--style", "1"))
        self.check_closes("Escape after a bad setting", 1, "Escape")

    def settings_in_the_way_runs(self):
        """What no settings file holds in its place: a named pipe and a folder,
        which cannot be read, and an empty file. Each time the window comes as
        it always does; the pipe and the folder get the settings notice. Under
        wine a folder only: a Windows user meets no named pipe there."""
        settings, named = self.settings_file()
        cases = [("a folder", settings.mkdir, settings.rmdir, True)]
        if not self.wine:
            cases = [("a named pipe", lambda: os.mkfifo(settings), settings.unlink, True), *cases,
                     ("an empty file", lambda: settings.write_bytes(b""), settings.unlink, False)]
        for what, make, remove, unreadable in cases:
            make()
            say(f"run with {what} in place of the settings file")
            asked = time.monotonic()
            self.start(activated=not unreadable)
            say(f"the window came {time.monotonic() - asked:.1f} s after the start")
            warnings = [line for line in self.log().splitlines() if "zembrolt:" in line]
            if unreadable:
                check(len(warnings) == 1 and f"zembrolt: cannot read the settings file {named};" in warnings[0],
                      f"{what}: no warning that the settings file cannot be read", self.program.log_path)
                check(wait_for(lambda: self.program.windows_named("提示"), 10),
                      f'{what}: no notice "提示" for the settings file', self.program.log_path)
                check(wait_for(lambda: not self.program.windows_named("提示"), 15),
                      f"{what}: the settings notice did not close by itself")
                say(f"ok: with {what} the window came, with the settings notice")
            else:
                check(not warnings, f"{what}: a warning for an empty settings file", self.program.log_path)
                say(f"ok: with {what} the window came, without a warning")
            self.check_closes(f"Escape with {what} as the settings file", 1, "Escape")
            remove()

    def windows_runs(self):
        """The end of the session closes the window like a close request; Windows 7; 200 %."""
        say("end of the Windows session")
        self.start()
        xdrive.run(["wineboot", "--end-session"], capture_output=True, timeout=60)
        self.ended("end of the session", 15)
        self.check_opened("end of the session: closing page", 1, self.args.closing_page)

        # The oldest Windows the programs promise: wine then says it is 6.1.
        say("Windows 7")
        xdrive.run([self.wine, "reg", "add", r"HKCU\Software\Wine", "/v", "Version", "/d", "win7", "/f"],
                   capture_output=True, timeout=60)
        ver = xdrive.run([self.wine, "cmd", "/c", "ver"], capture_output=True, text=True, timeout=60).stdout
        check("6.1" in ver, f"wine does not play Windows 7: {ver.strip()}")
        self.start()
        self.click(ACCOUNT)
        self.type("win7 shop")
        self.click(FORUM)
        self.check_copied("forum code on Windows 7", f"[url=http://{self.host}/msg.ww?v=2&uid=win7%20shop&s=1]"
                          f"[img]http://{self.host}/online.ww?v=2&uid=win7%20shop&s=1[/img][/url]",
                          self.cli("forum", "--account", "win7 shop"))
        self.check_closes("Escape on Windows 7", 1, "Escape")

        # At 150 % the badges are drawn at the captions' scale where they stood
        # at 100 %, not left at their plain size in the corner of their boxes.
        say("Windows at 150 %")
        self.set_dpi(144)
        self.scale = 1.5
        self.start()
        for name in ("图片框1", "图片框3"):  # the online badges of both styles
            c = TABLE.controls[name]
            want = [round(c[k] * 1.5) for k in ("left", "top", "width", "height")]
            got = xdrive.drawn_box(self.program.window, want[0] - 4, want[1] - 4, want[2] + 8, want[3] + 8)
            check(got is not None and all(abs(g - w) <= 1 for g, w in zip(got, want)),
                  f"at 150 % the badge {c['accessible']} is drawn at {got}, not at {want} (left, top, width, height)")
        say("ok: at 150 % the badges are drawn at one and a half times their size, where they stood")
        self.check_closes("Escape at 150 %", 1, "Escape")

        # At 200 % the window and its controls are laid out at twice the size.
        say("Windows at 200 %")
        self.set_dpi(192)
        self.scale = 2
        self.start()
        _, _, width, height = self.program.client_geometry()
        client_width, client_height = TABLE.client
        check((width, height) == (2 * client_width, 2 * client_height),
              f"at 200 % the client area is {width}x{height}, not twice {client_width}x{client_height}")
        say(f"ok: at 200 % the client area is {width}x{height}")
        self.check_closes("Escape at 200 %", 1, "Escape")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--accessible-tree")
    parser.add_argument("--only", choices=["settings-in-the-way"],
                        help="only these runs, not the whole user's session")
    parser.add_argument("program")
    parser.add_argument("cli")
    parser.add_argument("host", nargs="?", default="amos1.taobao.com")
    parser.add_argument("closing_page", nargs="?", default="http://www.taobao.com")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    desktop = Desktop(args)
    try:
        if args.only == "settings-in-the-way":
            desktop.settings_in_the_way_runs()
        else:
            web_we = desktop.first_run()
            desktop.every_character_run()
            desktop.long_account_run()
            desktop.second_run()
            desktop.keyboard_run()
            desktop.settings_runs(web_we)
            if args.wine:
                desktop.windows_runs()
    except (Failure, xdrive.DriveError) as e:
        print(f"e2e: FAIL: {e}", file=sys.stderr)
        for f in getattr(e, "files", ()):
            if os.path.exists(f) and os.path.getsize(f) > 0:
                print(f"--- {os.path.basename(f)}:\n{Path(f).read_text(errors='replace')}", file=sys.stderr)
        return 1
    finally:
        if desktop.program:
            desktop.program.stop()
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
