#!/usr/bin/env bash
# A copy of the program folder whose topic 1 has 20 entries, the first question a line of words of
# 1 MB: the game opens the topic, takes clicks and keys in the question list, then the hint, shows
# the list, the question and the lit status line, and ends through its close question with status 0.
# Each wait is long: this checks that the game gets through, not how fast (bench_list_click does).
# Exit 77 (skipped) where Xvfb, xdotool or ImageMagick are missing.
# Usage: longentry.sh <program folder> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
bin=$(realpath "$1")
out=$(realpath -m "$2")
need_tools xvfb-run xdotool import convert iconv
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    trap 'rm -rf "$work"' EXIT
    folder="$work/program"
    mkdir -p "$folder" "$out"
    cp -a "$bin/." "$folder/"
    # Windows-1251 lines with CR LF: the count, the 1 MB question and 19 short ones; 20 answers.
    cp1251() { iconv -f UTF-8 -t CP1251; }
    phrase=$(printf 'Кто написал роман «Война и мир» и в каком году' | cp1251)
    {
        printf '20\r\n'
        yes "$phrase" | tr '\n' ' ' | head -c 1000000
        printf '?\r\n'
        for i in $(seq 1 19); do printf 'Вопрос номер %d?\r\n' "$i"; done | cp1251
    } >"$folder/Data/1q.dat"
    {
        printf '20\r\n'
        for i in $(seq 0 19); do printf 'Ответ %d\r\n' "$i"; done | cp1251
    } >"$folder/Data/1a.dat"
    [ "$(stat -c %s "$folder/Data/1q.dat")" -gt 1000000 ] || fail "the long topic was not written"
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$folder" "$out"
    exit $?
fi

"$bin/Kvelor" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

# Runs its arguments every half second until they succeed, for up to $1 seconds.
within() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 2))); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended"
        sleep 0.5
    done
    return 1
}
# The screen's 800×600 client area, saved as $out/longentry-$1.png.
shot() {
    import -window root -crop "800x600+$cx+$cy" +repage "$out/longentry-$1.png"
}
# Pixels of the last shot $1 in an area (w h x y of the client area) that match an fx expression.
count() {
    convert "$out/longentry-$1.png" -crop "$2x$3+$4+$5" +repage -fx "$6" -format "%[fx:int(mean*w*h+0.5)]" info:
}
click() {
    xdotool mousemove $((cx + $1)) $((cy + $2)) click 1
    sleep 0.3
}
blue='abs(r*255-214)<2&&abs(g*255-223)<2&&abs(b*255-247)<2'
navy='b>0.35&&r<0.25&&g<0.25'
dark='r+g+b<0.6'
painted() { shot intro && [ "$(count intro 1 1 400 250 'r+g+b>0')" -gt 0 ]; }
# A chosen item's light blue cell in the list area, and text in the question view.
game_shown() { shot game && [ "$(count game 500 420 30 88 "$blue")" -gt 500 ] && [ "$(count game 209 154 565 112 "$dark")" -gt 50 ]; }
# After the hint: the status line lit in navy, and the answer list with a light blue cell.
hint_shown() { shot hint && [ "$(count hint 208 70 567 295 "$navy")" -gt 30 ] && [ "$(count hint 500 420 30 88 "$blue")" -gt 200 ]; }
dialog_shown() { [ -n "$(windows_of_size "$DIALOG_WIDTH" "$DIALOG_HEIGHT")" ]; }

main=$(wait_window 808 632) || fail "no main window"
geometry "$main"
cx=$((X + FRAME_BORDER))
cy=$((Y + FRAME_BORDER + FRAME_CAPTION))
within 30 painted || fail "the intro is not painted"
click 400 300 # the intro
sleep 2.5
click 100 288 # topic 1
within 120 game_shown || fail "the game screen with the long topic does not show"

for y in 120 250 400 250 120; do click 300 "$y"; done
for key in Down Down Up End Home Down; do
    xdotool key "$key"
    sleep 0.2
done
click 603 563 # the hint, after everything above
within 120 hint_shown || fail "the game does not answer the hint"

click_close_box "$main"
within 60 dialog_shown || fail "no close question"
dialog=$(windows_of_size "$DIALOG_WIDTH" "$DIALOG_HEIGHT" | head -n 1)
sleep 0.5
click_at "$dialog" $((FRAME_BORDER + 168 + 35)) $((FRAME_BORDER + FRAME_CAPTION + 60 + 12))
for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
wait_exit "$pid" || fail "the game still runs after \"да\""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo PASS
