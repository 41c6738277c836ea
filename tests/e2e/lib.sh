# Helpers of the end-to-end tests, sourced by each test script. The programs are driven as a player
# drives them: windows found by title and size with xdotool, clicks at layout positions, screenshots.

# The skinned frame around a client area: border 4, caption bar 24 (the stored skin's "Form" metrics).
FRAME_BORDER=4
FRAME_CAPTION=24
# The yes/no dialog's window: client 330×95 in the frame.
DIALOG_WIDTH=338
DIALOG_HEIGHT=127

fail() {
    echo "FAIL: $*"
    exit 1
}

# Skips (exit 77) unless every named tool is installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed"
            exit 77
        }
    done
}

# A private home for one run: settings, runtime folder and a working folder that is not the program's.
make_work() {
    work=$(mktemp -d)
    mkdir -p "$work/config" "$work/runtime" "$work/elsewhere"
    chmod 700 "$work/runtime"
    export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy \
        QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=
}

# Visible windows titled "Квелор" of the given size, one id a line.
windows_of_size() {
    local w
    for w in $(xdotool search --onlyvisible --name "^Квелор$" 2>/dev/null); do
        # A window destroyed meanwhile prints nothing: forget the previous window's size first.
        WIDTH= HEIGHT=
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && echo "$w"
    done
    return 0
}

# Waits up to 10 s for a window of that size and prints its id.
wait_window() {
    local w
    for _ in $(seq 1 100); do
        w=$(windows_of_size "$1" "$2" | head -n 1)
        [ -n "$w" ] && {
            echo "$w"
            return 0
        }
        sleep 0.1
    done
    return 1
}

# Runs the command given until it succeeds, every 0.2 s for up to 10 s; false when it never does.
wait_until() {
    local end=$((SECONDS + 10))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}

# Waits up to 10 s until no window of that size is shown.
wait_no_window() {
    for _ in $(seq 1 100); do
        [ -z "$(windows_of_size "$1" "$2")" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for process $1 to end; its status is then in $status.
wait_exit() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && return 1
    status=0
    wait "$1" || status=$?
    return 0
}

# Game processes started from program folder $1, matched exactly by their program file.
game_pids() {
    local p
    for p in $(pgrep -x Kvelor || true); do
        [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$1/Kvelor" ] && echo "$p"
    done
    return 0
}

# Ends the game processes of program folder $1: TERM, and KILL for those still there after 3 s.
stop_game() {
    local p
    for p in $(game_pids "$1"); do kill -TERM "$p" 2>/dev/null || true; done
    for _ in $(seq 1 30); do
        [ -z "$(game_pids "$1")" ] && return 0
        sleep 0.1
    done
    for p in $(game_pids "$1"); do kill -KILL "$p" 2>/dev/null || true; done
    sleep 0.2
}

# Sets X, Y, WIDTH, HEIGHT of window $1.
geometry() {
    X= Y= WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# Clicks window $1 at its point ($2, $3).
click_at() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
}

# Clicks the close box of the skinned caption bar of window $1 (18 pixels, 3 from the right border).
click_close_box() {
    geometry "$1"
    click_at "$1" $((WIDTH - FRAME_BORDER - 3 - 9)) $((FRAME_BORDER + FRAME_CAPTION / 2))
}

# The text of the error box on screen: with the pointer over it (the server gives the keys to the window
# under the pointer), Ctrl+C copies caption and text as the system's message box does.
# Waits up to 10 s for the box; answers it with Return afterwards.
error_box_text() {
    local w=
    for _ in $(seq 1 100); do
        w=$(xdotool search --onlyvisible --name "^Квелор$" 2>/dev/null | while read -r w; do
            geometry "$w" 2>/dev/null
            [ -n "$WIDTH" ] && [ "$WIDTH" -lt 600 ] && [ "$WIDTH" != "$DIALOG_WIDTH" ] && echo "$w"
        done | head -n 1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || return 1
    sleep 0.3
    geometry "$w"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 12))
    sleep 0.2
    xdotool key ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
    xdotool key Return
}

# The colour "r g b" (0..255) the screen shows now at point ($2, $3) of window $1's client area.
client_pixel() {
    geometry "$1"
    local at="1x1+$((X + FRAME_BORDER + $2))+$((Y + FRAME_BORDER + FRAME_CAPTION + $3))"
    import -window root -crop "$at" +repage png:- |
        convert - -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
}

# Whether point ($2, $3) of window $1's client area is brighter than $4, as r + g + b (0..765).
brighter() {
    local r g b
    read -r r g b <<<"$(client_pixel "$1" "$2" "$3" 2>/dev/null)"
    [ "$((${r:-0} + ${g:-0} + ${b:-0}))" -gt "$4" ]
}

# The colour "r g b" (0..255) of point ($2, $3) of picture $1.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# The share of dark pixels (0..1) in a rectangle w×h+x+y of picture $1.
dark_share() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 30% -format "%[fx:1-mean]" info:
}

# Starts an Xorg server with the dummy driver (tests/support/xorg-dummy.conf: 1024x768 with 800x600 and
# 640x480) on the first free display from :55, exports DISPLAY and sets $server for the caller's cleanup.
# Needs make_work first; skips (exit 77) without root or the dummy driver.
start_xorg_dummy() {
    [ "$(id -u)" = 0 ] || {
        echo "SKIP: starting an Xorg server needs root"
        exit 77
    }
    [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
        echo "SKIP: the Xorg dummy driver is not installed"
        exit 77
    }
    local number=55 config
    config=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../support/xorg-dummy.conf")
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
    export DISPLAY=:$number
    Xorg "$DISPLAY" -noreset -nolisten tcp -config "$config" -logfile "$work/Xorg.log" >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 1 150); do
        xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || {
        tail -n 20 "$work/Xorg.log"
        fail "Xorg did not come up"
    }
}

# Waits up to 10 s for a visible window "Квелор" of process $1 with size $2×$3 and prints its id.
wait_window_of() {
    local w
    for _ in $(seq 1 100); do
        for w in $(xdotool search --all --onlyvisible --pid "$1" --name "^Квелор$" 2>/dev/null); do
            WIDTH= HEIGHT=
            eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
            [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] && {
                echo "$w"
                return 0
            }
        done
        sleep 0.1
    done
    return 1
}
