"""The main window's controls as ui/control_table.h lays them out: the one
place the scripts that drive the window take control names, positions and the
window's sizes from, so that a control moved in the table moves for them too.
read() gives a ControlTable."""

import re
from dataclasses import dataclass
from pathlib import Path

CONTROL_TABLE = Path(__file__).resolve().parents[2] / "ui" / "control_table.h"


class TableError(Exception):
    pass


@dataclass(frozen=True)
class ControlTable:
    # name -> {"kind", "left", "top", "width", "height", "focus", "accessible"},
    # in the table's order; "accessible" is the name screen readers are given
    controls: dict
    # constant in names:: (kAccountBox) -> the control's name
    names: dict
    client: tuple  # width, height of the client area that holds every control
    outer: tuple  # width, height the window is centred by
    title: str  # the window's title, also its accessible name

    def centre(self, name):
        """The centre of control NAME in client coordinates."""
        c = self.controls[name]
        return c["left"] + c["width"] // 2, c["top"] + c["height"] // 2


def read(path=CONTROL_TABLE):
    source = Path(path).read_text(encoding="utf-8")
    names = dict(re.findall(r'constexpr std::string_view (k\w+) = "([^"]*)";', source))
    row = re.compile(r'\{(names::(k\w+)|"([^"]*)"), ControlKind::(\w+), "[^"]*", '
                     r'(\d+), (\d+), (\d+), (\d+), [^,]*, (\d+), "([^"]*)"\}')
    controls = {}
    constants = {}
    for m in row.finditer(source):
        if m.group(2):
            if m.group(2) not in names:
                raise TableError(f"{path}: names::{m.group(2)} is not defined there")
            name = names[m.group(2)]
            constants[m.group(2)] = name
        else:
            name = m.group(3)
        left, top, width, height, focus = (int(m.group(i)) for i in range(5, 10))
        controls[name] = {"kind": m.group(4), "left": left, "top": top, "width": width,
                          "height": height, "focus": focus, "accessible": m.group(10)}
    # Every row of the array, or the format has changed under this reader.
    count = re.search(r"std::array<ControlRow, (\d+)> kControls", source)
    if not count or len(controls) != int(count.group(1)):
        raise TableError(f"read {len(controls)} controls from {path}, not the rows of kControls")

    def size(which):
        values = [re.search(rf"constexpr int k{which}{side} = (\d+);", source) for side in ("Width", "Height")]
        if not all(values):
            raise TableError(f"{path} gives no k{which}Width and k{which}Height")
        return tuple(int(v.group(1)) for v in values)

    title = re.search(r'constexpr std::string_view kWindowTitle = "([^"]*)";', source)
    if not title:
        raise TableError(f"{path} gives no kWindowTitle")
    return ControlTable(controls, constants, size("Client"), size("Outer"), title.group(1))
