"""The X session of x-session.sh for Python scripts: the shell helper starts
Xvfb (and openbox) and holds them in a child process; this side reads the
session's environment. The session ends when close() is called or this process
ends in any way (its end closes the child's standard input), and the child
cleans up as it does for shell scripts."""

import os
import subprocess
import sys
from pathlib import Path

HELPER = Path(__file__).resolve().parent / "x-session.sh"


class SessionError(Exception):
    pass


class XSession:
    def __init__(self, window_manager=True, name=None):
        args = ["bash", "-c", 'source "$0" && xs_serve "$@"', str(HELPER)]
        if not window_manager:
            args.append("--no-wm")
        env = dict(os.environ, XS_NAME=name or Path(sys.argv[0]).name)
        self.shell = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        folder = self.shell.stdout.readline().decode().strip()
        if not folder:
            self.shell.wait()
            raise SessionError("the X session did not start")
        self.dir = folder
        raw = Path(folder, "env").read_bytes().decode()
        # The programs under test get the session's environment, as they do in the shell scripts.
        self.env = dict(item.split("=", 1) for item in raw.split("\0") if "=" in item)

    def alive(self):
        """Whether the X server still runs (the child ends with it)."""
        return self.shell.poll() is None

    def close(self):
        if self.shell.stdin:
            self.shell.stdin.close()
        try:
            self.shell.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.shell.terminate()
            self.shell.wait()
        self.shell.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
