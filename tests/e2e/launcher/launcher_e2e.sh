#!/usr/bin/env bash
# Runs the real launcher under Xvfb from a program folder whose name has spaces and quotes, started
# from another working folder: its picture shows, a click on "Начать Игру" opens the game program of
# that folder in that folder, and the launcher ends with status 0; after the exit question's Yes it ends
# without starting the game.
# Usage: launcher_e2e.sh <program folder of the build> <folder for the screenshot>
set -euo pipefail

bin=$1
out=$2

for tool in xvfb-run xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/program folder 'single' \"double\""
mkdir -p "$folder" "$work/elsewhere"
cp "$bin/launcher" "$bin/start_screen.bmp" "$folder/"
# Stands in for the game: tells where it ran.
cat >"$folder/Kvelor" <<'GAME'
#!/bin/sh
pwd >started
GAME
chmod +x "$folder/Kvelor"

export E2E_FOLDER="$folder" E2E_WORK="$work" E2E_OUT="$out"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
pixel() { convert "$E2E_OUT/screen.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }

cd "$E2E_WORK/elsewhere"
"$E2E_FOLDER/launcher" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 791 ] && [ "$HEIGHT" = 633 ] || fail "window is ${WIDTH}x$HEIGHT"
import -window root "$E2E_OUT/screen.png"

# The margin of the picture has its bottom-left colour and shows black; the card shows warm colours;
# the strip lies over the bottom rows.
read -r r g b <<<"$(pixel $((X + 4)) $((Y + 4)))"
[ "$r $g $b" = "0 0 0" ] || fail "margin shows $r $g $b, not black"
read -r r g b <<<"$(pixel $((X + 395)) $((Y + 100)))"
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] || fail "picture shows $r $g $b, not the start picture"
read -r r g b <<<"$(pixel $((X + 400)) $((Y + 620)))"
[ "$r $g $b" = "21 21 21" ] || fail "strip shows $r $g $b"

xdotool mousemove --window "$wid" 648 606 click 1
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "launcher still runs after the start click"; }
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "launcher ended with status $status"
for _ in $(seq 1 50); do
    [ -f "$E2E_FOLDER/started" ] && break
    sleep 0.1
done
[ -f "$E2E_FOLDER/started" ] || fail "the game program was not started"
[ "$(cat "$E2E_FOLDER/started")" = "$E2E_FOLDER" ] || fail "the game program ran in $(cat "$E2E_FOLDER/started")"

# Exit, then Yes: the launcher ends with status 0 and the game program is not started.
rm -f "$E2E_FOLDER/started"
"$E2E_FOLDER/launcher" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
sleep 1
xdotool mousemove --window "$wid" 88 606 click 1
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Выход$" | head -n 1) || fail "no exit question"
sleep 0.5
# Return answers with the default button, Yes; the key goes to the focused window.
xdotool windowfocus "$box"
sleep 0.3
xdotool key Return
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "launcher still runs after Yes"; }
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "launcher ended with status $status after Yes"
sleep 0.5
[ ! -e "$E2E_FOLDER/started" ] || fail "the game program was started after Yes"
echo "PASS"
'
