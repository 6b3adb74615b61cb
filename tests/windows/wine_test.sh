#!/usr/bin/env bash
# The Windows build tried under Wine on a private Xvfb display: the parts of the ctest tests of label
# windows in the windows build tree (tests/windows/CMakeLists.txt), one part a run:
#   setup      a Wine prefix made anew in GAME_BUILD/wine-test and an Xvfb display
#              (QUOBBLE_WINE_DISPLAY, else one at random), kept for the parts after it (the unit
#              tests run in them too, under CMake's emulator, Wine)
#   replays    the stored recorded games, replayed by quobble-replay.exe with every state hash matching
#   zip        the zip's two READMEs (CRLF, the Chinese one with a byte-order mark); its game: the
#              title screen (its pixels), a press on the grass button enters level 1 with its
#              status line, Escape returns to the title
#   installer  a silent install (files, Start-menu entry, Apps and Features entry), the installed
#              game starts, a silent uninstall leaves nothing behind
#   cpu        the idle title screen's and level 1's CPU of the zip's game and of a Linux build of
#              the game, LINUX_GAME (else QUOBBLE_WINE_CPU), one after the other on the same display
#   cleanup    stops the prefix's Wine server and the display
#
#   tests/windows/wine_test.sh PART GAME_BUILD [ZIP SETUP_EXE [LINUX_GAME]]
set -euo pipefail
part=$1
game_build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$game_build/wine-test
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The prefix and the display of setup. No Mono and no Gecko: the game needs neither, and Wine
# would offer to download them.
export WINEPREFIX=$out/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A server the tests after this find running: two tests starting together with none running could
# each start one, and the loser's client is cut off. cleanup stops it. Wine's own services start
# here too, from wineboot: started by a test's program, they would keep its output open, and ctest
# would wait for them.
start_server() {
  wineserver -p </dev/null >>"$out/server.log" 2>&1 || { cat "$out/server.log" >&2; return 1; }
  wineboot </dev/null >>"$out/server.log" 2>&1 || { cat "$out/server.log" >&2; return 1; }
}

if [ "$part" = setup ]; then
  missing=()
  for tool in wine wineboot wineserver winepath Xvfb xdotool import convert compare unzip; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "The Windows checks cannot run: ${missing[*]} missing (scripts/deps windows installs them)" >&2
    exit 1
  fi
  # Made anew: nothing of an earlier run can hide a leftover.
  rm -rf "$out"
  mkdir -p "$out"
  # Both outlive this part, so they hold none of its output (ctest waits for that to close).
  display=${QUOBBLE_WINE_DISPLAY:-":$((150 + RANDOM % 50))"}
  setsid Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  echo $! >"$out/xvfb.pid"
  echo "$display" >"$out/display"
  export DISPLAY=$display
  sleep 1
  kill -0 "$(cat "$out/xvfb.pid")" 2>/dev/null ||
    { echo "Xvfb could not start on $display (another server there?)" >&2; exit 1; }
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  start_server
  pass "a Wine prefix in $WINEPREFIX, Xvfb on $display"
  exit 0
fi

if [ "$part" = cleanup ]; then
  wineserver -k 2>/dev/null || true
  [ -f "$out/xvfb.pid" ] && kill "$(cat "$out/xvfb.pid")" 2>/dev/null || true
  rm -f "$out/xvfb.pid"
  exit 0
fi

[ -f "$out/display" ] || { echo "No Wine prefix: the setup part makes it" >&2; exit 1; }
export DISPLAY=$(cat "$out/display")
zip=${3:-}
setup=${4:-}
linux_game=${5:-${QUOBBLE_WINE_CPU:-}}
for f in ${zip:+"$zip"} ${setup:+"$setup"}; do
  [ -f "$f" ] || { echo "The Windows checks need $f: cpack --preset windows makes it" >&2; exit 1; }
done
# The zip as a player unpacks it: one folder.
stage=
if [ -n "$zip" ]; then
  rm -rf "$out/zip"
  unzip -q "$zip" -d "$out/zip"
  stage=$(find "$out/zip" -mindepth 1 -maxdepth 1 -type d)
  [ "$(echo "$stage" | wc -l)" = 1 ] && [ -f "$stage/quobble.exe" ] ||
    { echo "FAIL: the zip holds no single folder with quobble.exe"; exit 1; }
fi

# --- 3. the game ------------------------------------------------------------------------------------
# Pixel checks with ImageMagick: RMSE of two pictures, 0 (same) to 1.
rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
title_ref=$out/title_ref.png
convert "$root/assets/title.jpg" "$title_ref"

# The window of the game started as process $1 (Wine keeps the pid of the program it runs).
game_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^Quobble" 2>/dev/null | head -1 || true
}
shot() {  # the window's client area
  import -window "$1" "$2" 2>/dev/null
  convert "$2" -crop 640x640+0+0 +repage "$2"
}

# Takes shots of window $1 into $2 every half second until RMSE against $3 is below $4 (or, with
# "above", above it), for at most $5 seconds; prints the last RMSE. Fails when it never got there.
wait_for_picture() {
  local wid=$1 file=$2 ref=$3 limit=$4 seconds=$5 mode=${6:-below} d= i
  for ((i = 0; i < seconds * 2; i++)); do
    shot "$wid" "$file"
    d=$(rmse "$file" "$ref")
    if [ "$mode" = above ]; then below "$limit" "$d" && { echo "$d"; return 0; }
    else below "$d" "$limit" && { echo "$d"; return 0; }; fi
    sleep 0.5
  done
  echo "$d"
  return 1
}

# Starts the game at Windows path $1 (the environment as a player's), checks the title, the level
# and the way back; $2 names it in the report.
check_game() {
  local exe=$1 what=$2 wid pid d
  wine "$exe" >"$out/game-$what.log" 2>&1 &
  pid=$!
  wid=$(game_window)
  if [ -z "$wid" ]; then
    fail "$what: no window"
    return
  fi
  # Under Wine without a window manager the first frame comes a few seconds after the window.
  if d=$(wait_for_picture "$wid" "$out/$what-title.png" "$title_ref" 0.12 30); then
    pass "$what: the title screen (RMSE $d against the title picture)"
  else
    fail "$what: the title screen is not there (RMSE $d)"
  fi
  xdotool mousemove --window "$wid" 580 100 click 1
  if d=$(wait_for_picture "$wid" "$out/$what-level.png" "$title_ref" 0.2 10 above); then
    pass "$what: the grass button entered a level (RMSE $d)"
  else
    fail "$what: no level after the grass button (RMSE $d)"
  fi
  # The status line (or the first level's hint) writes light text over the top row of cells.
  local light
  light=$(convert "$out/$what-level.png" -crop 640x20+0+0 +repage -colorspace Gray -threshold 75% \
    -format '%[fx:mean*w*h]' info:)
  if below 20 "$light"; then pass "$what: a status line over the top row ($light light pixels)"; else fail "$what: no status line ($light light pixels)"; fi
  xdotool key --window "$wid" Escape 2>/dev/null
  if d=$(wait_for_picture "$wid" "$out/$what-back.png" "$out/$what-title.png" 0.03 10); then
    pass "$what: Escape went back to the title (RMSE $d)"
  else
    fail "$what: not back at the title after Escape (RMSE $d)"
  fi
  kill "$pid" 2>/dev/null || true
  wineserver -w
}

# The parts that wait for Wine to finish (wineserver -w) run alone (RUN_SERIAL): they stop the
# persistent server, so that Wine starts and ends its own as on a player's machine, and leave a
# persistent one again for the tests after them.
wine_alone() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  trap 'wineserver -k 2>/dev/null || true; wineserver -w; start_server' EXIT
}

case $part in
replays)
echo "== the recorded games under Wine"
replays=()
for f in "$root"/tests/replays/*.rec; do replays+=("$(winepath -w "$f")"); done
if wine "$game_build/tools/replay/quobble-replay.exe" play "${replays[@]}" >"$out/replay.log" 2>&1; then
  pass "${#replays[@]} recorded games replay with every hash matching"
else
  fail "the recorded games under Wine"
fi
sed 's/^/  /' "$out/replay.log"

;;
zip)
# The texts beside the game: both READMEs with Windows' line ends, the Chinese one opening with the
# UTF-8 byte-order mark that older Notepad needs to read it as UTF-8.
for f in README.txt README.zh-CN.txt; do
  if [ ! -f "$stage/$f" ]; then
    fail "zip: no $f"
  elif grep -qv $'\r$' "$stage/$f"; then
    fail "zip: $f has lines without CRLF"
  else
    pass "zip: $f with CRLF line ends"
  fi
done
if [ -f "$stage/README.zh-CN.txt" ] && [ "$(head -c 3 "$stage/README.zh-CN.txt" | od -An -tx1 | tr -d ' \n')" = efbbbf ]; then
  pass "zip: README.zh-CN.txt begins with the UTF-8 byte-order mark"
else
  fail "zip: README.zh-CN.txt does not begin with the UTF-8 byte-order mark"
fi
wine_alone
echo "== the game under Wine"
check_game "$(winepath -w "$stage/quobble.exe")" zip

;;
installer)
wine_alone
echo "== the installer under Wine"
drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/Quobble"
menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quobble.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quobble'
wineserver -w
( cd "$drive_c" && find . | grep -viE '^\./(windows|users/[^/]+/(temp|appdata/local/temp))(/|$)' | sort ) >"$out/files-before.txt"
wine "$setup" /S
wineserver -w
for f in quobble.exe uninstall.exe LICENSE.txt OFL.txt README.txt README.zh-CN.txt; do
  [ -f "$installed/$f" ] || fail "installer: $f is not in Program Files\\Quobble"
done
[ -f "$menu_entry" ] && pass "installer: the Start-menu entry for all users" || fail "installer: no Start-menu entry"
wine reg query "$key" /reg:64 >"$out/uninstall-key.txt" 2>&1 || true
for v in "DisplayName.*Quobble" "Publisher.*The Quobble authors" "DisplayVersion.*[0-9]" \
         "DisplayIcon.*quobble.exe" "UninstallString.*uninstall.exe" "QuietUninstallString.*/S"; do
  grep -qE "$v" "$out/uninstall-key.txt" || fail "installer: Apps and Features entry lacks $v"
done
pass "installer: Apps and Features entry ($(grep -cE 'REG_' "$out/uninstall-key.txt") values)"

check_game 'C:\Program Files\Quobble\quobble.exe' installed

wine "$installed/uninstall.exe" /S
# The uninstaller runs from a copy in the temporary folder and returns at once: wait for Wine.
wineserver -w
( cd "$drive_c" && find . | grep -viE '^\./(windows|users/[^/]+/(temp|appdata/local/temp))(/|$)' | sort ) >"$out/files-after.txt"
if diff "$out/files-before.txt" "$out/files-after.txt" >"$out/files-left.txt"; then
  pass "uninstaller: every file and folder is gone"
else
  fail "uninstaller: files left or changed:"
  cat "$out/files-left.txt"
fi
if wine reg query "$key" /reg:64 >/dev/null 2>&1; then
  fail "uninstaller: the Apps and Features entry is still there"
else
  pass "uninstaller: the Apps and Features entry is gone"
fi

;;
cpu)
wine_alone
if [ -n "$linux_game" ]; then
  seconds=${CPU_SECONDS:-10}
  ticks=$(getconf CLK_TCK)
  # Percent of one core used by the processes $@ over $seconds.
  cpu() {
    local t0=0 t1=0 p
    for p in "$@"; do t0=$((t0 + $(awk '{ print $14 + $15 }' "/proc/$p/stat"))); done
    sleep "$seconds"
    for p in "$@"; do t1=$((t1 + $(awk '{ print $14 + $15 }' "/proc/$p/stat"))); done
    awk -v a="$t0" -v b="$t1" -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }'
  }
  # The wineserver of this prefix: it does work for the game (messages, waits), so its CPU counts.
  our_wineserver() {
    local p
    for p in $(pgrep -x 'wineserver(64)?' || true); do
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
    done
  }
  measure() {  # command...; prints "title level" (the program keeps its pid through Wine's exec)
    "$@" >/dev/null 2>&1 &
    local pid=$! wid title level
    wid=$(game_window)
    sleep 3
    local pids=("$pid" $(our_wineserver))
    title=$(cpu "${pids[@]}")
    xdotool mousemove --window "$wid" 580 100 click 1
    sleep 1
    level=$(cpu "${pids[@]}")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$title $level"
  }
  read -r lt ll < <(SDL_AUDIODRIVER=dummy measure "$linux_game")
  read -r wt wl < <(SDL_AUDIODRIVER=dummy measure wine "$(winepath -w "$stage/quobble.exe")")
  wineserver -w
  echo "== CPU, percent of one core over ${seconds} s (same display, one after the other)"
  printf '  %-22s %12s %12s\n' "" "idle title" "level 1"
  printf '  %-22s %12s %12s\n' "Linux build" "$lt" "$ll"
  printf '  %-22s %12s %12s\n' "Windows build, Wine" "$wt" "$wl"
  echo "  (Wine: the game's process and this prefix's wineserver together)"
fi

;;
*) echo "unknown part $part" >&2; exit 2 ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "Windows under Wine: $failures checks failed (see $out)"
  exit 1
fi
echo "Windows under Wine: every check passed."
