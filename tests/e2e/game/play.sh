#!/usr/bin/env bash
# Plays one answer of topic 1 in the real game: the topic choice opens the game screen with 20
# answers to 20 questions, a question is picked, the hint opens the answers with the right one
# selected, "ответить" flashes the right-answer picture, marks the question used and counts it.
# Screenshots go to the folder given second (kept for looking at). Exit 77 (skipped) where Xvfb,
# xdotool or ImageMagick are missing.
# Usage: play.sh <Kvelor> <folder for the screenshots>
set -u
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
shots=$(realpath -m "$2")
need_tools xvfb-run xdotool import convert compare
if [ -z "${E2E_INNER:-}" ]; then
    mkdir -p "$shots"
    make_work
    trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$game" "$shots"
    exit $?
fi

"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
main=$(wait_window 808 632) || fail "no main window"
# A loaded machine may take a while to paint the intro: wait until its middle is no longer black.
wait_until brighter "$main" 400 250 0 || fail "the intro is never painted"
# The 800x600 screen's corner on the display.
geometry "$main"
ox=$((X + FRAME_BORDER))
oy=$((Y + FRAME_BORDER + FRAME_CAPTION))
# Clicks at a point of the screen, then waits $3 seconds.
click() {
    click_at "$main" $((FRAME_BORDER + $1)) $((FRAME_BORDER + FRAME_CAPTION + $2))
    sleep "${3:-0.4}"
}
shot() { import -window root -crop 800x600+$ox+$oy +repage "$shots/$1.png"; }
# Pixels of an area (w h x y of the client area) that match an fx expression.
count() { convert "$shots/$1.png" -crop "$2x$3+$4+$5" +repage -fx "$6" -format "%[fx:int(mean*w*h+0.5)]" info:; }
# Top edge of the selected item's light blue cell in the list area, -1 when none.
selected_top() {
    convert "$shots/$1.png" -crop 500x420+30+88 +repage -fill black +opaque "rgb(214,223,247)" \
        -fill white -opaque "rgb(214,223,247)" -trim -format "%Y" info: 2>/dev/null | tr -d '+' || echo -1
}
green='g>r+0.15&&g>b+0.15'
navy='b>0.35&&r<0.25&&g<0.25'

click 400 300 2.5 # the intro
click 100 288 2.5 # topic 1
shot 1_start
# The first question is chosen: its cell is light blue with a black frame.
[ "$(count 1_start 500 420 30 88 'abs(r*255-214)<2&&abs(g*255-223)<2&&abs(b*255-247)<2')" -gt 500 ] ||
    fail "no chosen question on the game screen"

click 300 182 # the sixth question or so
shot 2_picked
click 603 563 1.2 # the hint
shot 3_hint
[ "$(count 3_hint 208 70 567 295 "$navy")" -gt 30 ] || fail "the status line does not light up"
right=$(selected_top 3_hint)
[ "$right" -ge 0 ] || fail "the hint selected no answer"

# Count the answers: Home, then Down until the selection stops moving.
click 300 130 # an answer; the list takes the keyboard
xdotool key Home
sleep 0.2
shot 4_home
tops=("$(selected_top 4_home)")
for i in $(seq 2 24); do
    xdotool key Down
    sleep 0.15
    shot 4_step
    top=$(selected_top 4_step)
    [ "$top" = "${tops[-1]}" ] && break
    tops+=("$top")
done
[ "${#tops[@]}" -eq 20 ] || fail "the answer list holds ${#tops[@]} answers, not 20"

click 603 563 1.2 # the hint again selects the right answer
shot 5_before
click 740 563 1.0 # "ответить": the picture fades in
shot 6_flash
[ "$(count 6_flash 224 75 558 293 "$green")" -gt 1000 ] || fail "no right-answer picture"
sleep 3.5
shot 7_after
# Back to the questions, the answered one ticked, the right answers counted.
[ "$(count 7_after 18 420 8 88 "$green")" -gt 8 ] || fail "no tick at the answered question"
convert "$shots/5_before.png" -crop 40x30+738+437 +repage counter_before.png
convert "$shots/7_after.png" -crop 40x30+738+437 +repage counter_after.png
[ "$(compare -metric AE counter_before.png counter_after.png null: 2>&1)" -gt 20 ] ||
    fail "the right answers counter did not change"
echo PASS
