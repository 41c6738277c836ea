#!/usr/bin/env bash
# Named pipes in place of the game's files never make it wait. First Media.dll, the font and the
# cursors are pipes (Media.dll's with a writer ready to give it the real library): the first error box
# names FSArrow1, as without Media.dll. Then topic 1's question file is a pipe: choosing the topic
# shows the error box with the reason, and the game still answers its close box.
# Usage: pipes.sh <program folder> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
bin=$(realpath "$1")
out=$(realpath "$2")
need_tools xvfb-run xdotool import convert xclip
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    writer=
    trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT
    folder="$work/program"
    mkdir -p "$folder"
    cp -a "$bin/." "$folder/"
    for file in Media.dll comic.ttf arrow.cur hand.cur clock.cur; do
        rm -f "$folder/$file"
        mkfifo "$folder/$file"
    done
    # Waits in its open until someone opens the pipe for reading, then writes the library once.
    cat "$bin/Media.dll" >"$folder/Media.dll" &
    writer=$!
    cd "$work/elsewhere" || exit 1
    E2E_INNER=media xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" \
        bash "$script" "$folder" "$out" || exit $?

    rm -rf "$folder"
    mkdir -p "$folder"
    cp -a "$bin/." "$folder/"
    rm -f "$folder/Data/1q.dat"
    mkfifo "$folder/Data/1q.dat"
    E2E_INNER=topic xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" \
        bash "$script" "$folder" "$out"
    exit $?
fi

"$bin/Kvelor" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
rule=---------------------------
if [ "$E2E_INNER" = media ]; then
    box=$(error_box_text) || fail "no error box: the game waits for a pipe"
    expected=$(printf '%s\n' "$rule" "Квелор" "$rule" "Resource FSArrow1 not found." "$rule" "OK" "$rule")
    [ "$box" = "$expected" ] || fail "first error box says: $box"
    echo PASS
    exit 0
fi

# The main window: the 800×600 screen in the skinned frame.
main=$(wait_window $((800 + 2 * FRAME_BORDER)) $((600 + 2 * FRAME_BORDER + FRAME_CAPTION))) ||
    fail "no main window"
geometry "$main"
left=$((X + FRAME_BORDER))
top=$((Y + FRAME_BORDER + FRAME_CAPTION))
# The brightness (r+g+b, 0..765) of a point of the screen.
brightness() {
    import -window root -crop "1x1+$((left + $1))+$((top + $2))" +repage png:- |
        convert - -format "%[fx:int(255*(r+g+b))]" info:
}
# Waits up to 10 s until a point of the screen is brighter than $3.
wait_bright() {
    for _ in $(seq 1 50); do
        [ "$(brightness "$1" "$2")" -gt "$3" ] && return 0
        sleep 0.2
    done
    return 1
}
wait_bright 400 250 0 || fail "no intro"
click_at "$main" $((FRAME_BORDER + 400)) $((FRAME_BORDER + FRAME_CAPTION + 300))
# The topic choice comes after a 1000 ms blend: its light background.
wait_bright 300 250 450 || fail "no topic choice after the intro"
sleep 1.2
click_at "$main" $((FRAME_BORDER + 100)) $((FRAME_BORDER + FRAME_CAPTION + 288)) # topic 1
box=$(error_box_text) || fail "no error box for the pipe: the game waits for it"
reason="Topic file \"$bin/Data/1q.dat\" is not a regular file."
[ "$(sed -n 4p <<<"$box")" = "$reason" ] || fail "the error box says: $box"
import -window root "$out/pipes-topic.png"

click_close_box "$main"
dialog=$(wait_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "the game does not answer its close box"
sleep 0.5
click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
wait_exit "$pid" || fail "the game still runs after \"да\""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo PASS
