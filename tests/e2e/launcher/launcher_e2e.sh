#!/usr/bin/env bash
# Runs the real launcher under Xvfb from a copy of the whole program folder whose name has spaces and
# quotes, started from another working folder: its picture shows, a click on "Начать Игру" ends it with
# status 0 and opens the real game of that folder, in that folder, on its intro; both windows carry the
# same program icon; after the exit question's Yes it ends without starting the game, also when "Выход"
# was double-clicked.
# Usage: launcher_e2e.sh <program folder of the build> <folder for the screenshots>
set -euo pipefail

bin=$1
out=$2

# The game belongs to this build; its absence is a fault, not a missing tool.
for file in launcher Kvelor; do
    [ -x "$bin/$file" ] || { echo "FAIL: $bin/$file is missing; build the whole project first"; exit 1; }
done
for tool in xvfb-run xdotool xprop import convert pgrep; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
folder="$work/program folder 'single' \"double\""
mkdir -p "$folder" "$work/elsewhere"
cp -a "$bin/." "$folder/"

# Game processes started from the copied folder, matched exactly by their program file.
game_pids() {
    local p
    for p in $(pgrep -f "Kvelor" || true); do
        [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$folder/Kvelor" ] && echo "$p"
    done
    return 0
}
stop_game() {
    local p
    for p in $(game_pids); do kill -TERM "$p" 2>/dev/null || true; done
    for _ in $(seq 1 30); do
        [ -z "$(game_pids)" ] && return 0
        sleep 0.1
    done
    for p in $(game_pids); do kill -KILL "$p" 2>/dev/null || true; done
    sleep 0.2
}
trap 'stop_game; rm -rf "$work"' EXIT

# xvfb-run is a sh script, which drops exported bash functions; they travel as text instead.
E2E_HELPERS=$(declare -f game_pids stop_game)
export E2E_FOLDER="$folder" E2E_WORK="$work" E2E_OUT="$out" E2E_HELPERS
xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash -c '
set -euo pipefail
folder=$E2E_FOLDER
eval "$E2E_HELPERS"
fail() { echo "FAIL: $*"; stop_game; exit 1; }
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
# The window icon as the window manager reads it; empty when the window has none.
window_icon() { { xprop -id "$1" _NET_WM_ICON | grep -v "not found" || true; } | md5sum | cut -d" " -f1; }
no_icon=$(printf "" | md5sum | cut -d" " -f1)
wait_end() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill "$1"
    return 1
}

cd "$E2E_WORK/elsewhere"
"$E2E_FOLDER/launcher" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 791 ] && [ "$HEIGHT" = 633 ] || fail "window is ${WIDTH}x$HEIGHT"
import -window root "$E2E_OUT/screen.png"
launcher_icon=$(window_icon "$wid")
[ "$launcher_icon" != "$no_icon" ] || fail "the launcher window has no icon"

# The margin of the picture has its bottom-left colour and shows black; the card shows warm colours;
# the strip lies over the bottom rows.
read -r r g b <<<"$(pixel "$E2E_OUT/screen.png" $((X + 4)) $((Y + 4)))"
[ "$r $g $b" = "0 0 0" ] || fail "margin shows $r $g $b, not black"
read -r r g b <<<"$(pixel "$E2E_OUT/screen.png" $((X + 395)) $((Y + 100)))"
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] || fail "picture shows $r $g $b, not the start picture"
read -r r g b <<<"$(pixel "$E2E_OUT/screen.png" $((X + 400)) $((Y + 620)))"
[ "$r $g $b" = "21 21 21" ] || fail "strip shows $r $g $b"

xdotool mousemove --window "$wid" 648 606 click 1
wait_end "$pid" || fail "launcher still runs after the start click"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "launcher ended with status $status"

# The launcher is gone, so a window with its title now belongs to the game.
gwid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no game window"
game=$(game_pids | head -n 1)
[ -n "$game" ] || fail "no game process from the program folder"
[ "$(readlink "/proc/$game/cwd")" = "$E2E_FOLDER" ] || fail "the game runs in $(readlink "/proc/$game/cwd")"
eval "$(xdotool getwindowgeometry --shell "$gwid")"
echo "game $game window $gwid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$(window_icon "$gwid")" = "$launcher_icon" ] || fail "the game window does not carry the launcher icon"
# The intro may need a moment to be painted, and leaves by itself after 5 s. Its dusk sky, warm and
# dark, lies left of the name in the upper half.
shown=
for _ in $(seq 1 8); do
    sleep 0.4
    import -window root "$E2E_OUT/game.png"
    read -r r g b <<<"$(pixel "$E2E_OUT/game.png" $((X + WIDTH / 8)) $((Y + HEIGHT / 4)))"
    if [ "$r" -ge 80 ] && [ "$r" -le 200 ] && [ "$r" -gt $((b + 30)) ] && [ "$g" -lt "$r" ]; then
        shown=1
        break
    fi
done
[ -n "$shown" ] || fail "game shows $r $g $b, not the intro"
stop_game
[ -z "$(game_pids)" ] || fail "the game outlived KILL"

# Exit, then Yes: the launcher ends with status 0 and the game is not started.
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
wait_end "$pid" || fail "launcher still runs after Yes"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "launcher ended with status $status after Yes"
sleep 1
[ -z "$(game_pids)" ] || fail "the game was started after Yes"

# A double click on Выход asks twice, the window staying usable; Yes in the front question ends the
# launcher with status 0: the other question goes with it, and no later tick starts the game.
"$E2E_FOLDER/launcher" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
sleep 1
xdotool mousemove --window "$wid" 88 606 click --repeat 2 --delay 120 1
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Выход$" | tail -n 1) || fail "no exit question"
sleep 0.5
questions=$(xdotool search --onlyvisible --name "^Выход$" | wc -l)
[ "$questions" = 2 ] || fail "$questions exit questions after a double click"
xdotool windowfocus "$box"
sleep 0.3
xdotool key Return
wait_end "$pid" || fail "launcher still runs after Yes to a double click"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "launcher ended with status $status after Yes to a double click"
sleep 1
[ -z "$(game_pids)" ] || fail "the game was started after Yes to a double click"
echo "PASS"
'
