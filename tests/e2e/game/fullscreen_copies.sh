#!/usr/bin/env bash
# Copies of the game agree on the desktop's mode, on an Xorg server with the dummy driver (1024x768 with
# 800x600 and 640x480 modes) and no window manager. Two copies go full screen, the first ends with "да",
# the second leaves full screen and ends: the display is back at 1024x768. A copy goes full screen and
# back, the player sets 640x480, the copy goes full screen and back again: the display is at 640x480.
# Needs root to start the server: skipped otherwise.
# Usage: fullscreen_copies.sh <Kvelor>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
need_tools Xorg xdotool xrandr xdpyinfo

make_work
server=
copies=
cleanup() {
    local p
    for p in $copies; do kill "$p" 2>/dev/null; done
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
start_xorg_dummy

display_size() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\).*/\1x\2/p'; }
expect_display() {
    [ "$(display_size)" = "$1" ] || fail "the display is $(display_size) $2, not $1"
}
expect_display 1024x768 "at the start"
cd "$work/elsewhere" || exit 1

# Starts a copy and brings it to the topic choice; its process is $copy, its main window $window.
start_copy() {
    "$game" &
    copy=$!
    copies="$copies $copy"
    window=$(wait_window_of "$copy" 808 632) || fail "no main window of $1"
    sleep 1
    click_at "$window" 400 300
    sleep 2.5
}

# The full-screen button: client (758, 2) 40×25 in windowed mode, (758, 29) in full-screen mode.
full_screen_on() {
    click_at "$window" $((FRAME_BORDER + 778)) $((FRAME_BORDER + FRAME_CAPTION + 14))
    window=$(wait_window_of "$copy" 800 600) || fail "no full-screen window of $1"
    sleep 1
}
full_screen_off() {
    click_at "$window" 778 41
    window=$(wait_window_of "$copy" 808 632) || fail "no framed window of $1 after leaving full-screen mode"
    sleep 1
}

# The screen's picture of the place where the close question shows in full-screen mode, as $1.png.
question_area() {
    import -window root -crop "${DIALOG_WIDTH}x$DIALOG_HEIGHT+$(((800 - DIALOG_WIDTH) / 2))+$(((600 - DIALOG_HEIGHT) / 2))" \
        +repage "$work/$1.png"
}

# Answers the close question of $copy with "да" and waits for the copy to end with status 0; the cleanup
# then leaves its process number alone. In full-screen mode (inside: the question is drawn inside the
# game's window, centred on it) the question has no window of its own: it is there once its place changes.
answer_yes() {
    local dialog
    if [ "${2:-}" = inside ]; then
        for _ in $(seq 1 30); do
            sleep 0.3
            question_area open
            [ "$(compare -metric AE "$work/open.png" "$work/before.png" null: 2>&1)" = 0 ] || break
        done
        sleep 0.5
        click_at "$window" $(((800 - DIALOG_WIDTH) / 2 + FRAME_BORDER + 168 + 35)) \
            $(((600 - DIALOG_HEIGHT) / 2 + FRAME_BORDER + FRAME_CAPTION + 60 + 12))
    else
        dialog=$(wait_window_of "$copy" "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "no close question of $1"
        sleep 0.5
        click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
    fi
    wait_exit "$copy" || fail "$1 still runs after \"да\""
    local p rest=
    for p in $copies; do [ "$p" = "$copy" ] || rest="$rest $p"; done
    copies=$rest
    [ "$status" = 0 ] || fail "$1 ended with status $status"
}

# Two copies in full screen; the first ends by its exit button, the second leaves full screen and ends.
start_copy A
full_screen_on A
a=$copy a_window=$window
expect_display 800x600 "with A in full screen"
start_copy B
full_screen_on B
expect_display 800x600 "with A and B in full screen"
b=$copy b_window=$window
# The exit button (758, 2), shown in full-screen mode only; B's window covers A's.
copy=$a window=$a_window
xdotool windowraise "$window"
sleep 0.5
question_area before
click_at "$window" 778 14
answer_yes A inside
expect_display 1024x768 "after A ended"
copy=$b window=$b_window
full_screen_off B
expect_display 1024x768 "after B left full-screen mode"
click_close_box "$window"
answer_yes B
expect_display 1024x768 "after both copies ended"

# The player sets another mode between two full-screen sessions of one copy.
start_copy C
full_screen_on C
full_screen_off C
expect_display 1024x768 "after C left full-screen mode"
xrandr -s 640x480 || fail "xrandr could not set the mode"
expect_display 640x480 "after xrandr"
# The window is larger than the display: bring its full-screen button (and later its close box) onto it.
xdotool windowmove "$window" -200 0
sleep 0.5
full_screen_on C
expect_display 800x600 "with C in full screen again"
full_screen_off C
expect_display 640x480 "after C left full-screen mode again"
xdotool windowmove "$window" -200 0
sleep 0.5
click_close_box "$window"
answer_yes C
expect_display 640x480 "after C ended"
echo PASS
