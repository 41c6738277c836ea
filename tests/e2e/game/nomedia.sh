#!/usr/bin/env bash
# Without Media.dll beside the program (a copy of the program folder whose path has spaces, started
# from another working folder), the first error box names FSArrow1; the main window still stands,
# black and without screen, and closes through its frame and the close question with status 0.
# The boxes' texts are read as a player can: Ctrl+C in the box copies them to the clipboard.
# Usage: nomedia.sh <program folder> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
bin=$(realpath "$1")
out=$(realpath "$2")
need_tools xvfb-run xdotool import convert xclip
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    trap 'rm -rf "$work"' EXIT
    folder="$work/program folder без Media"
    mkdir -p "$folder"
    cp -a "$bin/." "$folder/"
    rm -f "$folder/Media.dll"
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$folder" "$out"
    exit $?
fi

"$bin/Kvelor" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
rule=---------------------------
box=$(error_box_text) || fail "no error box"
expected=$(printf '%s\n' "$rule" "Квелор" "$rule" "Resource FSArrow1 not found." "$rule" "OK" "$rule")
[ "$box" = "$expected" ] || fail "first error box says: $box"

# FormCreate stopped before the client size was set: the layout's 790×534 in the frame, all black.
main=$(wait_window 798 566) || fail "no main window after the error box"
sleep 0.5
import -window root "$out/nomedia.png"
geometry "$main"
dark=$(dark_share "$out/nomedia.png" "790x534+$((X + FRAME_BORDER))+$((Y + FRAME_BORDER + FRAME_CAPTION))")
[ "$dark" = 1 ] || fail "the window shows more than the black container ($dark dark)"

# The close question's dialog has no background picture either: one more box, then the question.
click_close_box "$main"
box=$(error_box_text) || fail "no error box for the dialog's background"
[ "$(sed -n 4p <<<"$box")" = "Resource DialogBackground not found." ] || fail "second error box says: $box"
dialog=$(wait_window "$DIALOG_WIDTH" "$DIALOG_HEIGHT") || fail "no close question"
sleep 0.5
click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
wait_exit "$pid" || fail "the game still runs after \"да\""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo PASS
