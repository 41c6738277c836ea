#!/bin/bash
# Plays one answer of topic 1 in the real game: the topic choice opens the game screen with 20
# answers to 20 questions, a question is picked, the hint opens the answers with the right one
# selected, "ответить" flashes the right-answer picture, marks the question used and counts it.
# Screenshots go to the folder given second (kept for looking at). Exit 77 (skipped) where Xvfb,
# xdotool or ImageMagick are missing.
set -u
source "$(dirname "$(realpath "$0")")/../lib.sh"
game=$(realpath "$1")
shots=$(realpath -m "$2")
need_tools xvfb-run xdotool import convert compare
mkdir -p "$shots"
make_work
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work" || exit 1
cat >inner.sh <<'INNER'
set -u
shots=$2
"$1" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for _ in $(seq 50); do xdotool search --name "Квелор" >/dev/null 2>&1 && break; sleep 0.2; done
sleep 1
win=$(xdotool search --name "Квелор" | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
# The 800x600 screen sits at the bottom centre of the skinned frame.
border=$(((WIDTH - 800) / 2))
X=$((X + border))
Y=$((Y + HEIGHT - 600 - border))
# Clicks at a point of the screen's client area.
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-0.4}"; }
shot() { import -window root -crop 800x600+$X+$Y +repage "$shots/$1.png"; }
# Pixels of an area (w h x y of the client area) that match an fx expression.
count() { convert "$shots/$1.png" -crop "$2x$3+$4+$5" +repage -fx "$6" -format "%[fx:int(mean*w*h+0.5)]" info:; }
# Top edge of the selected item's light blue cell in the list area, -1 when none.
selected_top() {
    convert "$shots/$1.png" -crop 500x420+30+88 +repage -fill black +opaque "rgb(214,223,247)" \
        -fill white -opaque "rgb(214,223,247)" -trim -format "%Y" info: 2>/dev/null | tr -d '+' || echo -1
}
# A loaded machine may take a while to paint the intro: wait until its middle is no longer black, or 10 s.
for _ in $(seq 20); do
    lit=$(import -window root -crop 1x1+$((X + 400))+$((Y + 250)) +repage png:- |
        convert - -format "%[fx:int(255*(r+g+b))]" info:)
    [ "${lit:-0}" -gt 0 ] && break
    sleep 0.5
done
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
echo OK
INNER
result=$(xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash inner.sh "$game" "$shots" 2>"$work/stderr" | tail -1)
echo "$result"
[ "$result" = OK ] || { cat "$work/stderr"; exit 1; }
