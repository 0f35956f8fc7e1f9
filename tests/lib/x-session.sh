# shellcheck shell=bash
# A private X session for every script that shows the real program: Xvfb on a
# free display, openbox on it, a clean environment, and cleanup on every way
# out (normal end, failure, INT, TERM).
#
# Source it from bash, then:
#   xs_start [--no-wm] [SCREEN]  starts the session (SCREEN: 1024x768x24); exports
#                                DISPLAY and XS_DIR, a private folder removed at exit
#   xs_at_exit COMMAND...        runs COMMAND at exit, before the session stops
#                                (last registered runs first); may come before xs_start
#   xs_wait_until SECONDS COMMAND...   polls COMMAND until it succeeds
#   xs_stop PID                  ends a process this script started
#   xs_stand_in_xdg_open [FILE]  puts an xdg-open first on PATH that records each
#                                address as a line of FILE (or ignores it)
#   xs_program_window PID        waits for the visible window "Zembrolt" of PID
#   xs_is_active WINDOW          succeeds while WINDOW has the input focus
#   xs_client_geometry WINDOW    prints "LEFT TOP WIDTH HEIGHT" of its client area
#   xs_frame_extents WINDOW      prints "LEFT RIGHT TOP BOTTOM" of the frame around it
#   xs_serve [--no-wm] [SCREEN]  the session for a program in another language
#                                (tests/lib/x_session.py); see there
#
# Everything started here belongs to this shell: the exit trap stops it, and
# programs left connected to the display end with the X server.

XS_DIR="" XS_XVFB_PID="" XS_WM_PID=""
XS_AT_EXIT=()

xs_say() { printf '%s: %s\n' "${XS_NAME:-${0##*/}}" "$*" >&2; }

xs_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

xs_stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

_xs_cleanup() {
  local status=$?
  trap - EXIT INT TERM ERR
  local i
  for ((i = ${#XS_AT_EXIT[@]} - 1; i >= 0; i--)); do eval "${XS_AT_EXIT[i]}" || true; done
  xs_stop "$XS_WM_PID"
  xs_stop "$XS_XVFB_PID"
  [ -n "$XS_DIR" ] && rm -rf "$XS_DIR"
  exit "$status"
}

# The script's exits all lead through _xs_cleanup.
_xs_trap_exits() {
  trap _xs_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

xs_at_exit() {
  XS_AT_EXIT+=("$*")
  _xs_trap_exits
}

_xs_display_written() { grep -q '^[0-9][0-9]*$' "$XS_DIR/display"; }
_xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# shellcheck disable=SC2120 # arguments are optional
xs_start() {
  local wm=1
  if [ "${1:-}" = --no-wm ]; then wm=0; shift; fi
  local screen=${1:-1024x768x24}
  local tool tools=(Xvfb xdotool xclip xwininfo xprop)
  [ "$wm" = 0 ] || tools+=(openbox)
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { xs_say "$tool is missing (scripts/install-deps installs it)"; return 1; }
  done
  _xs_trap_exits
  XS_DIR="$(mktemp -d "${TMPDIR:-/tmp}/zembrolt-x.XXXXXX")"

  # Nothing inherited may pick a desktop environment, a browser, a message
  # bus, a session manager or a scale factor for the programs under test.
  unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
        GNOME_DESKTOP_SESSION_ID BROWSER DEFAULT_BROWSER SESSION_MANAGER \
        QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY
  # xdotool matches window titles in the locale's encoding: Chinese needs UTF-8.
  export LC_ALL=C.UTF-8
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XS_DIR/no-bus"
  export XDG_RUNTIME_DIR="$XS_DIR/runtime" XDG_CONFIG_HOME="$XS_DIR/config" XDG_CACHE_HOME="$XS_DIR/cache"
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  # Xvfb picks a free display itself and writes its number once it accepts clients.
  local display_fd
  exec {display_fd}>"$XS_DIR/display"
  Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp -noreset >"$XS_DIR/xvfb.log" 2>&1 &
  XS_XVFB_PID=$!
  exec {display_fd}>&-
  xs_wait_until 20 _xs_display_written || { xs_say "Xvfb did not start"; cat "$XS_DIR/xvfb.log" >&2; return 1; }
  DISPLAY=":$(cat "$XS_DIR/display")"
  export DISPLAY XS_DIR

  [ "$wm" = 1 ] || return 0
  openbox --sm-disable >"$XS_DIR/openbox.log" 2>&1 &
  XS_WM_PID=$!
  xs_wait_until 20 _xs_wm_ready || { xs_say "openbox did not start"; cat "$XS_DIR/openbox.log" >&2; return 1; }
}

# shellcheck disable=SC2120 # arguments are optional
xs_stand_in_xdg_open() {
  local record=${1:-/dev/null}
  mkdir -p "$XS_DIR/bin"
  cat >"$XS_DIR/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>'$record'
EOF
  chmod +x "$XS_DIR/bin/xdg-open"
  PATH="$XS_DIR/bin:$PATH"
  export PATH
}

xs_program_window() {
  timeout 20 xdotool search --sync --all --onlyvisible --pid "$1" --name '^Zembrolt$' 2>/dev/null | head -1
}

xs_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

xs_client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

xs_frame_extents() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  echo "${extents:-0 0 0 0}"
}

# Starts the session, writes its environment to $XS_DIR/env (NUL-separated),
# prints XS_DIR as one line, and holds the session until standard input closes
# (the caller is done, or gone) or the X server ends.
xs_serve() {
  xs_start "$@" || return 1
  env -0 >"$XS_DIR/env"
  printf '%s\n' "$XS_DIR"
  local input reader
  exec {input}<&0
  read -r -u "$input" _ &
  reader=$!
  xs_at_exit xs_stop "$reader"
  wait -n "$reader" "$XS_XVFB_PID" || true
}
