#!/usr/bin/env bash
# Every way out asks "Вы хотите выйти в Windows?" in the yes/no dialog, a window of its own centred
# over the main window, and asks it once: "нет" keeps the game running, "да" ends it with status 0.
# The frame's close box on the intro, then the exit button of the topic choice in full-screen mode
# (on Xvfb's single mode the window goes frameless, 800×600, centred on the unchanged display).
# Usage: close.sh <Kvelor> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
out=$2
need_tools xvfb-run xdotool import convert
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    trap 'rm -rf "$work"' EXIT
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$game" "$(realpath "$out")"
    exit $?
fi

pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

# Asks to close the way $1 names and answers $2: "нет" at client (86, 59) 70×25, "да" at (168, 60).
ask() {
    local dialog text
    if [ "$1" = frame ]; then
        click_close_box "$main"
    else
        click_at "$main" 778 14
    fi
    dialog=$(wait_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "no close question after the $1 ($2)"
    sleep 0.5
    geometry "$dialog"
    [ "$X" = $((mx + (mw - WIDTH) / 2)) ] && [ "$Y" = $((my + (mh - HEIGHT) / 2)) ] ||
        fail "dialog at $X,$Y is not centred over the main window at $mx,$my"
    import -window root "$out/close-question-$1.png"
    # The question: dark letters on the label's row (client 0,20 329×26).
    text=$(dark_share "$out/close-question-$1.png" "329x26+$((X + FRAME_BORDER))+$((Y + FRAME_BORDER + FRAME_CAPTION + 20))")
    awk "BEGIN { exit !($text > 0.03) }" || fail "no question text in the dialog (dark share $text)"
    if [ "$2" = no ]; then
        click_at "$dialog" $((FRAME_BORDER + 86 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 59 + 12))
        wait_no_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT" || fail "the dialog stays after \"нет\""
        sleep 1
        kill -0 "$pid" 2>/dev/null || fail "the game ended after \"нет\" ($1)"
        [ -n "$(windows_of_size "$mw" "$mh")" ] || fail "the main window went after \"нет\" ($1)"
    else
        click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
        # Until the game has ended (the exit button blends the screen into black for a second first),
        # no other question may come up; the answered dialog itself may take a moment to go.
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            windows_of_size "$DIALOG_WIDTH" "$DIALOG_HEIGHT" | grep -qvx "$dialog" &&
                asked_again "$1"
            sleep 0.1
        done
        wait_exit "$pid" || fail "the game still runs after \"да\" ($1)"
        pid=
        [ "$status" = 0 ] || fail "the game ended with status $status ($1)"
    fi
}

# Fails after saving the screen and every dialog-sized window for looking at.
asked_again() {
    local w
    import -window root "$out/asked-again-$1.png"
    for w in $(windows_of_size "$DIALOG_WIDTH" "$DIALOG_HEIGHT"); do
        echo "window $w (the answered dialog: $dialog)"
        import -window "$w" "$out/asked-again-$1-$w.png"
    done
    fail "asked again after \"да\" ($1)"
}

start() {
    "$game" &
    pid=$!
    main=$(wait_window 808 632) || fail "no main window"
    sleep 1
    geometry "$main"
    mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
}

start
ask frame no
ask frame yes

start
click_at "$main" 400 300
sleep 2.5
click_at "$main" $((FRAME_BORDER + 778)) $((FRAME_BORDER + FRAME_CAPTION + 14))
main=$(wait_window 800 600) || fail "no frameless window in full-screen mode"
sleep 0.5
geometry "$main"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
[ "$X,$Y" = 112,84 ] || fail "the full-screen window is at $X,$Y on the 1024x768 display"
ask exit no
ask exit yes
echo PASS
