#!/usr/bin/env bash
# Full-screen mode on an Xorg server with the dummy driver (1024x768 with 800x600 and 640x480 modes), on
# the bare server or under a window manager: icewm with its taskbar, xfwm4 with xfce4-panel, or kwin_x11,
# which composites. From the topic choice the full-screen button switches the display to 800x600, and
# the screen shows the frameless window's own picture at 0,0 with nothing stacked over it; a window
# manager gives it the full-screen state. Leaving restores 1024x768 with the framed window whole,
# centred and on the screen, and the close question centred over it. In full-screen mode the close
# question opens over the game with nothing else coming over it, and "нет", Escape or Tab and space
# close it with the game still in full-screen mode.
# On the bare server another client sets a mode before the game starts (as a desktop does at log-in)
# and while full-screen mode is on; neither stops the switches; and the exit button in full-screen mode
# restores the display before the game ends with status 0. KWin's picture depended on timing, so it runs
# from three fresh starts. Needs root to start the server and the window manager installed: skipped
# otherwise.
# Usage: fullscreen.sh <Kvelor> <folder for the screenshots> [icewm | xfwm4 | kwin]
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
out=$(realpath "$2")
wm=${3:-}
need_tools Xorg xdotool xrandr xdpyinfo xprop xwininfo import convert compare
case $wm in
'') runs=1 ;;
icewm) need_tools icewm dbus-daemon && runs=1 ;;
xfwm4)
    need_tools xfwm4 xfce4-panel dbus-daemon dbus-send && runs=1
    for xfconfd in /usr/lib/*/xfce4/xfconf/xfconfd; do :; done
    [ -x "$xfconfd" ] || {
        echo "SKIP: xfconfd is not installed"
        exit 77
    }
    ;;
kwin) need_tools kwin_x11 dbus-daemon && runs=3 ;;
*) fail "unknown window manager $wm" ;;
esac
[ "$(id -u)" = 0 ] || {
    echo "SKIP: starting an Xorg server needs root"
    exit 77
}
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "SKIP: the Xorg dummy driver is not installed"
    exit 77
}

make_work
# The window managers keep their settings and caches in the private folders too.
mkdir -p "$work/home"
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
config=$(realpath "$here/../../support/xorg-dummy.conf")
server= manager= bus= settings= pid=
stop_server() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    pid= manager= server=
}
cleanup() {
    stop_server
    [ -n "$settings" ] && kill "$settings" 2>/dev/null && wait "$settings" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if [ -n "$wm" ]; then
    # The desktop's session bus: kwin_x11 and xfce4-panel need one.
    eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
        sed -n '1s/^/export DBUS_SESSION_BUS_ADDRESS=/p; 2s/^/bus=/p')"
    [ -n "$bus" ] || fail "no session bus"
fi

display_size() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\).*/\1x\2/p'; }

# Starts an Xorg server of its own on the first free display number: a number that another server
# took meanwhile makes this one end, and the next is tried.
start_server() {
    local number=55
    while :; do
        while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
        [ "$number" -lt 155 ] || fail "no free display number"
        export DISPLAY=:$number
        Xorg "$DISPLAY" -noreset -nolisten tcp -config "$config" -logfile "$work/Xorg.log" >/dev/null 2>&1 &
        server=$!
        for _ in $(seq 1 150); do
            kill -0 "$server" 2>/dev/null || break
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
        sleep 0.5
        kill -0 "$server" 2>/dev/null && break
        wait "$server" 2>/dev/null
        grep -q "already active" "$work/Xorg.log" || {
            tail -n 20 "$work/Xorg.log"
            fail "Xorg did not come up"
        }
        number=$((number + 1))
    done
    xdpyinfo >/dev/null 2>&1 || {
        tail -n 20 "$work/Xorg.log"
        fail "Xorg did not come up"
    }
    [ "$(display_size)" = 1024x768 ] || fail "the server starts at $(display_size)"
}

# Starts the window manager and waits until it manages the screen and, with a panel, has reserved the
# panel's room.
start_wm() {
    case $wm in
    icewm) icewm >"$work/wm.log" 2>&1 & ;;
    xfwm4)
        # Started by the bus, the settings daemon would outlive the test and write into its folder
        # after it; started here, the test ends it.
        if [ -z "$settings" ]; then
            "$xfconfd" >"$work/xfconfd.log" 2>&1 &
            settings=$!
            for _ in $(seq 1 50); do
                dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
                    string:org.xfce.Xfconf 2>/dev/null | grep -q "boolean true" && break
                sleep 0.1
            done
        fi
        xfwm4 >"$work/wm.log" 2>&1 &
        xfce4-panel >"$work/panel.log" 2>&1 &
        ;;
    kwin) kwin_x11 >"$work/wm.log" 2>&1 & ;;
    esac
    manager=$!
    local area=
    for _ in $(seq 1 100); do
        area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*, [0-9]*, [0-9]*, [0-9]*\).*/\1/p')
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            [ "$wm" = kwin ] && return 0
            [ -n "$area" ] && [ "$area" != "0, 0, 1024, 768" ] && return 0
        fi
        sleep 0.1
    done
    cat "$work/wm.log"
    fail "$wm did not come up (work area: $area)"
}

# Waits up to 10 s until the point ($2, $3) of window $1's client area has a brightness (r+g+b, 0..765)
# of at least $4.
wait_lit() {
    local lit
    for _ in $(seq 1 20); do
        lit=$(import -window "$1" -crop "1x1+$((FRAME_BORDER + $2))+$((FRAME_BORDER + FRAME_CAPTION + $3))" +repage \
            png:- | convert - -format "%[fx:int(255*(r+g+b))]" info:)
        [ "${lit:-0}" -ge "$4" ] && return 0
        sleep 0.5
    done
    return 1
}

# The child of the root that holds window $1: the window manager's frame, or the window itself.
top_window() {
    local top parent root
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    top=$(printf '0x%x' "$1")
    while parent=$(xwininfo -tree -id "$top" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        top=$parent
    done
    echo "$top"
}

# The mapped windows stacked above window $1 that meet the rectangle $2,$3 $4×$5, one a line.
windows_over() {
    local top child info cx cy cw ch
    top=$(top_window "$1")
    # xwininfo lists the root's children from the top of the stack down.
    for child in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        [ "$child" = "$top" ] && break
        info=$(xwininfo -id "$child" 2>/dev/null) || continue
        grep -q "Map State: IsViewable" <<<"$info" || continue
        eval "$(awk '/Absolute upper-left X/ {print "cx=" $4} /Absolute upper-left Y/ {print "cy=" $4}
            /^ *Width:/ {print "cw=" $2} /^ *Height:/ {print "ch=" $2}' <<<"$info")"
        # A window manager's hot edge (icewm shows its taskbar when the pointer touches the bottom row):
        # a line that takes no picture and only the pointer's arrival at the screen's edge.
        grep -q "Class: InputOnly" <<<"$info" && { [ "$cw" = 1 ] || [ "$ch" = 1 ]; } && continue
        if [ $((cx)) -lt $(($2 + $4)) ] && [ $((cx + cw)) -gt $(($2)) ] &&
            [ $((cy)) -lt $(($3 + $5)) ] && [ $((cy + ch)) -gt $(($3)) ]; then
            echo "$child ${cw}x$ch+$cx+$cy"
        fi
    done
}

# What is wrong with the screen's picture of window $1 at $2,$3 $4×$5 (empty: nothing): it must equal the
# window's own picture, with nothing over it.
picture_fault() {
    local over differ
    over=$(windows_over "$1" "$2" "$3" "$4" "$5")
    [ -z "$over" ] || {
        echo "windows stacked over the game: $over"
        return
    }
    import -window root "$work/screen.png"
    import -window "$1" "$work/window.png"
    convert "$work/screen.png" -crop "$4x$5+$2+$3" +repage "$work/shown.png"
    differ=$(compare -metric AE "$work/shown.png" "$work/window.png" null: 2>&1)
    [ "$differ" = 0 ] || echo "$differ pixels of the screen differ from the window's picture"
}

# What is wrong with full-screen window $1 (empty: nothing).
full_screen_fault() {
    [ "$(display_size)" = 800x600 ] || {
        echo "the display is $(display_size)"
        return
    }
    geometry "$1"
    [ "$X,$Y,$WIDTH,$HEIGHT" = 0,0,800,600 ] || {
        echo "the window is ${WIDTH}x$HEIGHT at $X,$Y"
        return
    }
    if [ -n "$wm" ] && ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; then
        echo "the window lacks the full-screen state"
        return
    fi
    picture_fault "$1" 0 0 800 600
}

# What is wrong with framed window $1 after leaving full-screen mode (empty: nothing).
windowed_fault() {
    [ "$(display_size)" = 1024x768 ] || {
        echo "the display is $(display_size)"
        return
    }
    geometry "$1"
    [ "$X,$Y,$WIDTH,$HEIGHT" = 108,68,808,632 ] || {
        echo "the window is ${WIDTH}x$HEIGHT at $X,$Y, not centred"
        return
    }
    if xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; then
        echo "the window keeps the full-screen state"
        return
    fi
    picture_fault "$1" 108 68 808 632
}

# Waits up to 10 s for check $1 to find nothing wrong with window $2; fails with what it found last,
# keeping the screen as $3.png. The pointer rests on the choice's heading meanwhile, where nothing
# changes under it.
expect() {
    local fault
    xdotool mousemove --window "$2" 400 40
    for _ in $(seq 1 20); do
        fault=$("$1" "$2")
        [ -z "$fault" ] && return 0
        sleep 0.3
    done
    import -window root "$out/$3.png"
    fail "$3${wm:+ under $wm}: $fault"
}

# The full-screen button: client (758, 2) 40×25 in windowed mode, (758, 29) in full-screen mode.
full_screen_on() {
    click_at "$main" $((FRAME_BORDER + 778)) $((FRAME_BORDER + FRAME_CAPTION + 14))
    main=$(wait_window 800 600) || fail "no frameless 800x600 window after the full-screen button"
    expect full_screen_fault "$main" "fullscreen${wm:+-$wm}"
}
full_screen_off() {
    click_at "$main" 778 41
    main=$(wait_window 808 632) || fail "no framed window after leaving full-screen mode"
    expect windowed_fault "$main" "windowed${wm:+-$wm}"
}

# The close question's place in full-screen mode: centred on the 800x600 screen.
DIALOG_X=$(((800 - DIALOG_WIDTH) / 2)) DIALOG_Y=$(((600 - DIALOG_HEIGHT) / 2))

# The screen's picture of the close question's place, as $1.png.
dialog_area() {
    import -window root -crop "${DIALOG_WIDTH}x$DIALOG_HEIGHT+$DIALOG_X+$DIALOG_Y" +repage "$work/$1.png"
}

# What is wrong with the screen while the close question is open over full-screen window $1 (empty:
# nothing): only the question, in its place, may be stacked over the game, and the screen outside it
# shows the game's picture.
dialog_fault() {
    local over differ box
    over=$(windows_over "$1" 0 0 800 600 | grep -v " ${DIALOG_WIDTH}x$DIALOG_HEIGHT+$DIALOG_X+$DIALOG_Y\$")
    [ -z "$over" ] || {
        echo "windows stacked over the game: $over"
        return
    }
    box="rectangle $DIALOG_X,$DIALOG_Y $((DIALOG_X + DIALOG_WIDTH - 1)),$((DIALOG_Y + DIALOG_HEIGHT - 1))"
    import -window root png:- | convert - -crop 800x600+0+0 +repage -fill black -draw "$box" "$work/shown.png"
    import -window "$1" png:- | convert - -fill black -draw "$box" "$work/game.png"
    differ=$(compare -metric AE "$work/shown.png" "$work/game.png" null: 2>&1)
    [ "$differ" = 0 ] || echo "$differ pixels of the screen outside the close question differ from the game's picture"
}

# Opens the close question with the exit button (758, 2), shown in full-screen mode only, and checks
# the screen while it is open; the question's place is kept as before.png as it was before.
open_question_in_full_screen() {
    local fault differ shown=
    xdotool mousemove --window "$main" 400 40
    sleep 0.3
    dialog_area before
    click_at "$main" 778 14
    xdotool mousemove --window "$main" 400 40
    for _ in $(seq 1 30); do
        sleep 0.3
        dialog_area open
        if [ -z "$shown" ]; then
            [ "$(compare -metric AE "$work/open.png" "$work/before.png" null: 2>&1)" = 0 ] && continue
            shown=1
        fi
        fault=$(dialog_fault "$main")
        [ -z "$fault" ] && break
    done
    [ -n "$shown" ] || fail "no close question in full-screen mode${wm:+ under $wm}"
    [ -z "$fault" ] || {
        import -window root "$out/dialog${wm:+-$wm}.png"
        fail "the close question in full-screen mode${wm:+ under $wm}: $fault"
    }
    # Its client area shows the question, not the game under it.
    differ=$(compare -metric AE "$work/open.png" "$work/before.png" null: 2>&1)
    [ "$differ" -gt $((DIALOG_WIDTH * DIALOG_HEIGHT * 2 / 3)) ] || {
        import -window root "$out/dialog${wm:+-$wm}.png"
        fail "the close question shows only $differ pixels of its own${wm:+ under $wm}"
    }
}

# Clicks client point ($1, $2) of the close question in full-screen mode.
click_question() {
    xdotool mousemove $((DIALOG_X + FRAME_BORDER + $1)) $((DIALOG_Y + FRAME_BORDER + FRAME_CAPTION + $2))
    sleep 0.2
    xdotool click 1
}

# Opens the close question in full-screen mode and answers with key $1 ("Escape", "Tab space": "нет")
# or, with no key, a click on "нет" (86, 59): the question goes and the game stays in full-screen mode.
answer_no_in_full_screen() {
    open_question_in_full_screen
    if [ -n "${1:-}" ]; then
        # shellcheck disable=SC2086
        xdotool key $1
    else
        click_question $((86 + 35)) $((59 + 12))
    fi
    xdotool mousemove --window "$main" 400 40
    for _ in $(seq 1 30); do
        sleep 0.3
        dialog_area after
        [ "$(compare -metric AE "$work/after.png" "$work/before.png" null: 2>&1)" = 0 ] && break
    done
    [ "$(compare -metric AE "$work/after.png" "$work/before.png" null: 2>&1)" = 0 ] ||
        fail "the close question stays after \"нет\" (${1:-click})${wm:+ under $wm}"
    kill -0 "$pid" 2>/dev/null || fail "the game ended after \"нет\" (${1:-click})${wm:+ under $wm}"
    expect full_screen_fault "$main" "fullscreen-after-dialog${wm:+-$wm}"
}

# "да" (168, 60) ends the game with status 0 and leaves the display at 1024x768.
game_ends() {
    wait_exit "$pid" || fail "the game still runs after \"да\""
    pid=
    [ "$status" = 0 ] || fail "the game ended with status $status"
    [ "$(display_size)" = 1024x768 ] || fail "the display stays at $(display_size) after the game"
}

# The close question, its window centred over the rectangle at $1,$2 $3×$4; "да" ends the game.
answer_yes() {
    dialog=$(wait_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "no close question"
    sleep 0.5
    geometry "$dialog"
    [ "$X,$Y" = $(($1 + ($3 - DIALOG_WIDTH) / 2)),$(($2 + ($4 - DIALOG_HEIGHT) / 2)) ] || fail "the dialog is at $X,$Y"
    click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
    game_ends
}

cd "$work/elsewhere" || exit 1
for _ in $(seq 1 "$runs"); do
    start_server
    if [ -n "$wm" ]; then
        start_wm
    else
        xrandr -s 1024x768 || fail "xrandr could not set the mode"
    fi
    "$game" &
    pid=$!
    main=$(wait_window 808 632) || fail "no main window"
    # A loaded machine may take a while to paint the intro, and the topic choice comes after a blend.
    wait_lit "$main" 400 300 1 || fail "no intro on screen"
    sleep 0.5
    click_at "$main" 400 300
    wait_lit "$main" 200 200 600 || fail "no topic choice after the intro"
    sleep 0.5

    full_screen_on
    if [ -z "$wm" ]; then
        xrandr --output DUMMY0 --mode 800x600 || fail "xrandr could not set the mode"
        sleep 0.5
    else
        # The close question over the game: nothing else may come over it while it is open.
        answer_no_in_full_screen
        answer_no_in_full_screen Escape
        answer_no_in_full_screen "Tab space"
    fi
    full_screen_off
    if [ -n "$wm" ]; then
        click_close_box "$main"
        answer_yes 108 68 808 632
    else
        # Full screen again, then another client's mode, the exit button (758, 2), shown in full-screen
        # mode only, and "да".
        full_screen_on
        xrandr --output DUMMY0 --mode 800x600 || fail "xrandr could not set the mode"
        sleep 0.5
        open_question_in_full_screen
        click_question $((168 + 35)) $((60 + 12))
        game_ends
    fi
    stop_server
done
echo PASS
