# shellcheck shell=bash
# A private wine prefix for every test of the Windows programs: 64-bit, in a
# temporary folder, with no offer to install Mono or Gecko, Chinese fonts for
# the dialogs, and cleanup on every way out (normal end, failure, INT, TERM).
# Console programs need no display; a test of a window sources x-session.sh
# too and starts its X session before it runs the window.
#
# Source it from bash, then:
#   wp_start            makes the prefix and starts its wine server; exports
#                       WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES, and
#                       WP_WINE, the program that runs a Windows program
#   wp_at_exit COMMAND  runs COMMAND at exit, before the prefix goes (last
#                       registered runs first); may come before wp_start
#   wp_require FILE...  skips the test (status 77, ctest's skip) when a
#                       Windows program it runs was not built (make windows)
#
# WP_KEEP=1 keeps the prefix for a look after the run.

WP_DIR="" WP_WINE=""
WP_AT_EXIT=()

wp_say() { printf '%s: %s\n' "${WP_NAME:-${0##*/}}" "$*" >&2; }

wp_at_exit() { WP_AT_EXIT+=("$*"); }

# Ends every wine process of the prefix with its server, and removes it.
_wp_remove_prefix() {
  local i
  for ((i = ${#WP_AT_EXIT[@]} - 1; i >= 0; i--)); do eval "${WP_AT_EXIT[i]}" || true; done
  [ -n "$WP_DIR" ] || return 0
  WINEPREFIX="$WP_DIR/prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$WP_DIR/prefix" wineserver -w 2>/dev/null || true
  if [ "${WP_KEEP:-0}" = 1 ]; then wp_say "kept $WP_DIR"; else rm -rf "$WP_DIR"; fi
}

_wp_cleanup() {
  local status=$?
  trap - EXIT INT TERM
  _wp_remove_prefix
  exit "$status"
}

wp_require() {
  local file
  for file in "$@"; do
    if [ ! -f "$file" ]; then
      wp_say "no $file: run make windows first"
      exit 77
    fi
  done
}

wp_start() {
  # With an X session (x-session.sh) the session's exit removes the prefix,
  # before it stops the X server; else this file's own.
  if declare -F xs_at_exit >/dev/null; then
    xs_at_exit _wp_remove_prefix
  else
    trap _wp_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
  fi
  WP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zembrolt-wine-XXXXXX")
  export WINEPREFIX="$WP_DIR/prefix" WINEARCH=win64 WINEDEBUG=-all
  # Wine reads Linux paths and arguments in the locale's character set, and
  # gives the programs the Western code page 1252 as their ANSI code page.
  export LC_ALL=C.UTF-8
  # No Mono (.NET) and no Gecko (HTML): wine would offer to download them.
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
  # The programs read their settings under the prefix's user folders, not $HOME's.
  export HOME="$WP_DIR/home"
  mkdir -p "$HOME"
  WP_WINE=$(command -v wine64 || command -v wine)
  if [ -z "$WP_WINE" ]; then wp_say "wine is not installed (scripts/install-deps)"; return 1; fi
  export WP_WINE
  # One server, kept running, serves every program of the test: none starts
  # one of its own. Without a display wine makes the prefix all the same.
  mkdir -p "$WINEPREFIX"
  wineserver -p
  if ! wineboot --init >"$WP_DIR/wineboot.log" 2>&1; then
    wp_say "wineboot failed:"; cat "$WP_DIR/wineboot.log" >&2; return 1
  fi
  _wp_install_fonts
}

# The display's DPI (96 = 100 %). Windows takes a new one at the next sign-in,
# and wine 10 the same way: each monitor's DPI is read when its server starts.
# So the server is ended and started again, as the prefix's sign-in.
wp_set_dpi() {
  "$WP_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
}

# WenQuanYi Micro Hei in the prefix's font folder, named for the Chinese
# fonts and the dialog fonts Windows programs ask for.
_wp_install_fonts() {
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  [ -f "$font" ] || { wp_say "no Chinese font at $font (scripts/install-deps)"; return 1; }
  ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/wqy-microhei.ttc"
  local reg="$WP_DIR/fonts.reg" name
  {
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
    printf '"WenQuanYi Micro Hei (TrueType)"="wqy-microhei.ttc"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for name in "SimSun" "NSimSun" "SimHei" "Microsoft YaHei" "Microsoft YaHei UI" "MS Shell Dlg" "MS Shell Dlg 2"; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$name"
    done
  } >"$reg"
  "$WP_WINE" regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
}
