#!/bin/bash
# Starts the game from a working folder of its own, looks at the intro, clicks it and looks at the
# topic choice. Exit 77 (skipped) where Xvfb, xdotool or ImageMagick are missing.
set -u
source "$(dirname "$(realpath "$0")")/../lib.sh"
game=$(realpath "$1")
need_tools xvfb-run xdotool import convert
make_work
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work" || exit 1
cat >inner.sh <<'INNER'
set -u
"$1" &
pid=$!
# The colour of one screen pixel as "r,g,b".
pixel() { import -window root "$2" && convert "$2" -format "%[fx:int(255*p{$1}.r)],%[fx:int(255*p{$1}.g)],%[fx:int(255*p{$1}.b)]" info:; }
for _ in $(seq 50); do xdotool search --name "Квелор" >/dev/null 2>&1 && break; sleep 0.2; done
# A loaded machine may take a while to paint: wait until the screen is no longer black, or 10 s.
for _ in $(seq 20); do
    intro=$(pixel "512,250" intro.png)
    [ "$intro" != "0,0,0" ] && break
    sleep 0.5
done
sleep 0.5
intro=$(pixel "512,250" intro.png)
xdotool mousemove 512 384 click 1
# The topic choice comes after a 1000 ms blend.
for _ in $(seq 20); do
    sleep 0.5
    choice=$(pixel "300,250" choice.png)
    [ "$((${choice//,/+}))" -gt 450 ] && break
done
kill "$pid"
wait "$pid" 2>/dev/null
echo "intro $intro choice $choice"
INNER
result=$(xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash inner.sh "$game" 2>"$work/stderr" | tail -1)
echo "$result"
[ -n "$result" ] || { echo "the run under Xvfb said nothing:"; cat "$work/stderr"; exit 1; }
read -r _ intro _ choice <<<"$result"
IFS=, read -r ir ig ib <<<"$intro"
IFS=, read -r cr cg cb <<<"$choice"
# The intro is a warm dusk; the topic choice shows its light background with the topic pictures.
[ "${ir:-0}" -gt 80 ] && [ "${ir:-0}" -gt $((${ib:-0} + 30)) ] && [ "$((${ir:-0} + ${ig:-0} + ${ib:-0}))" -lt 450 ] ||
    { echo "no intro on screen; the game and Xvfb said:"; cat "$work/stderr"; exit 1; }
[ "$intro" != "$choice" ] || { echo "the click did not lead on"; exit 1; }
[ "$((${cr:-0} + ${cg:-0} + ${cb:-0}))" -gt 450 ] || { echo "no topic choice after the click"; exit 1; }
exit 0
