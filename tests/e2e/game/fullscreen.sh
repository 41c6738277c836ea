#!/usr/bin/env bash
# On an Xorg server with the dummy driver (1024x768 with 800x600 and 640x480 modes): from the topic
# choice the full-screen button switches the display to 800x600 with the frameless window covering it,
# and back to 1024x768 with the skinned frame; leaving by the exit button in full-screen mode restores
# the display before the game ends with status 0. Another client sets a mode before the game starts (as a
# desktop does at log-in) and while full-screen mode is on; neither stops the switches. Needs root to
# start the server: skipped otherwise.
# Usage: fullscreen.sh <Kvelor> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
out=$(realpath "$2")
need_tools Xorg xdotool xrandr xdpyinfo import convert
[ "$(id -u)" = 0 ] || {
    echo "SKIP: starting an Xorg server needs root"
    exit 77
}
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "SKIP: the Xorg dummy driver is not installed"
    exit 77
}

make_work
number=55
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
export DISPLAY=:$number
config=$(realpath "$here/../../support/xorg-dummy.conf")
Xorg "$DISPLAY" -noreset -nolisten tcp -config "$config" -logfile "$work/Xorg.log" >/dev/null 2>&1 &
server=$!
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 150); do
    xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || {
    tail -n 20 "$work/Xorg.log"
    fail "Xorg did not come up"
}

display_size() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\).*/\1x\2/p'; }
[ "$(display_size)" = 1024x768 ] || fail "the server starts at $(display_size)"
xrandr -s 1024x768 || fail "xrandr could not set the mode"

cd "$work/elsewhere" || exit 1
"$game" &
pid=$!
main=$(wait_window 808 632) || fail "no main window"
sleep 1
click_at "$main" 400 300
sleep 2.5
# The full-screen button: client (758, 2) 40×25 in windowed mode, (758, 29) in full-screen mode.
click_at "$main" $((FRAME_BORDER + 778)) $((FRAME_BORDER + FRAME_CAPTION + 14))
main=$(wait_window 800 600) || fail "no frameless 800x600 window after the full-screen button"
sleep 1
[ "$(display_size)" = 800x600 ] || fail "the display is $(display_size) in full-screen mode"
geometry "$main"
[ "$X,$Y" = 0,0 ] || fail "the full-screen window is at $X,$Y"
import -window root "$out/fullscreen.png"

xrandr --output DUMMY0 --mode 800x600 || fail "xrandr could not set the mode"
sleep 0.5
click_at "$main" 778 41
main=$(wait_window 808 632) || fail "no framed window after leaving full-screen mode"
sleep 1
[ "$(display_size)" = 1024x768 ] || fail "the display is $(display_size) after leaving full-screen mode"
geometry "$main"
[ "$X,$Y" = 108,68 ] || fail "the window is at $X,$Y, not centred"

# Full screen again, then the exit button (758, 2), shown in full-screen mode only, and "да".
click_at "$main" $((FRAME_BORDER + 778)) $((FRAME_BORDER + FRAME_CAPTION + 14))
main=$(wait_window 800 600) || fail "no full-screen window the second time"
sleep 1
[ "$(display_size)" = 800x600 ] || fail "the display is $(display_size) in full-screen mode the second time"
xrandr --output DUMMY0 --mode 800x600 || fail "xrandr could not set the mode"
sleep 0.5
click_at "$main" 778 14
dialog=$(wait_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "no close question after the exit button"
sleep 0.5
geometry "$dialog"
[ "$X,$Y" = $(((800 - DIALOG_WIDTH) / 2)),$(((600 - DIALOG_HEIGHT) / 2)) ] || fail "the dialog is at $X,$Y"
click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
wait_exit "$pid" || fail "the game still runs after \"да\""
pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$(display_size)" = 1024x768 ] || fail "the display stays at $(display_size) after the game"
echo PASS
