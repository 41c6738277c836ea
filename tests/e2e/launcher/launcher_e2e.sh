#!/usr/bin/env bash
# Runs the real launcher under Xvfb from a copy of the whole program folder whose name has spaces and
# quotes, started from another working folder: its picture shows, a click on "Начать Игру" ends it with
# status 0 and opens the real game of that folder, in that folder, on its intro; both windows carry the
# same program icon; after the exit question's Yes it ends without starting the game, also when "Выход"
# was double-clicked.
# Usage: launcher_e2e.sh <program folder of the build> <folder for the screenshots>
set -euo pipefail

script=$(realpath "$0")
source "$(dirname "$script")/../lib.sh"
bin=$(realpath "$1")
out=$(realpath "$2")
if [ -z "${E2E_INNER:-}" ]; then
    # The game belongs to this build; its absence is a fault, not a missing tool.
    for file in launcher Kvelor; do
        [ -x "$bin/$file" ] || fail "$bin/$file is missing; build the whole project first"
    done
    need_tools xvfb-run xdotool xprop import convert pgrep
    make_work
    folder="$work/program folder 'single' \"double\""
    trap 'stop_game "$folder"; rm -rf "$work"' EXIT
    mkdir -p "$folder"
    cp -a "$bin/." "$folder/"
    cd "$work/elsewhere"
    status=0
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$folder" "$out" ||
        status=$?
    exit $status
fi

# Here $bin is the copied program folder.
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_game "$bin"' EXIT
# The window icon as the window manager reads it; empty when the window has none.
window_icon() { { xprop -id "$1" _NET_WM_ICON | grep -v "not found" || true; } | md5sum | cut -d" " -f1; }
no_icon=$(printf "" | md5sum | cut -d" " -f1)

"$bin/launcher" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
sleep 1
geometry "$wid"
echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 791 ] && [ "$HEIGHT" = 633 ] || fail "window is ${WIDTH}x$HEIGHT"
import -window root "$out/screen.png"
launcher_icon=$(window_icon "$wid")
[ "$launcher_icon" != "$no_icon" ] || fail "the launcher window has no icon"

# The margin of the picture has its bottom-left colour and shows black; the card shows warm colours;
# the strip lies over the bottom rows.
read -r r g b <<<"$(pixel "$out/screen.png" $((X + 4)) $((Y + 4)))"
[ "$r $g $b" = "0 0 0" ] || fail "margin shows $r $g $b, not black"
read -r r g b <<<"$(pixel "$out/screen.png" $((X + 395)) $((Y + 100)))"
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] || fail "picture shows $r $g $b, not the start picture"
read -r r g b <<<"$(pixel "$out/screen.png" $((X + 400)) $((Y + 620)))"
[ "$r $g $b" = "21 21 21" ] || fail "strip shows $r $g $b"

xdotool mousemove --window "$wid" 648 606 click 1
wait_exit "$pid" || fail "launcher still runs after the start click"
pid=
[ "$status" = 0 ] || fail "launcher ended with status $status"

# The launcher is gone, so a window with its title now belongs to the game.
gwid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no game window"
game=$(game_pids "$bin" | head -n 1)
[ -n "$game" ] || fail "no game process from the program folder"
[ "$(readlink "/proc/$game/cwd")" = "$bin" ] || fail "the game runs in $(readlink "/proc/$game/cwd")"
geometry "$gwid"
echo "game $game window $gwid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$(window_icon "$gwid")" = "$launcher_icon" ] || fail "the game window does not carry the launcher icon"
# The intro may need a moment to be painted, and leaves by itself after 5 s. Its dusk sky, warm and
# dark, lies left of the name in the upper half.
shown=
for _ in $(seq 1 8); do
    sleep 0.4
    import -window root "$out/game.png"
    read -r r g b <<<"$(pixel "$out/game.png" $((X + WIDTH / 8)) $((Y + HEIGHT / 4)))"
    if [ "$r" -ge 80 ] && [ "$r" -le 200 ] && [ "$r" -gt $((b + 30)) ] && [ "$g" -lt "$r" ]; then
        shown=1
        break
    fi
done
[ -n "$shown" ] || fail "game shows $r $g $b, not the intro"
stop_game "$bin"
[ -z "$(game_pids "$bin")" ] || fail "the game outlived KILL"

# Выход clicked once or twice (each click asks; the window stays usable), then Return, the default
# button Yes, in the front question: the launcher ends with status 0, every other question with it, and
# no later tick starts the game.
exit_with_yes() { # <clicks> <questions expected>
    "$bin/launcher" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Квелор" | head -n 1) || fail "no launcher window"
    sleep 1
    xdotool mousemove --window "$wid" 88 606 click --repeat "$1" --delay 120 1
    box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Выход$" | tail -n 1) || fail "no exit question"
    sleep 0.5
    questions=$(xdotool search --onlyvisible --name "^Выход$" | wc -l)
    [ "$questions" = "$2" ] || fail "$questions exit questions after $1 clicks"
    # The key goes to the focused window.
    xdotool windowfocus "$box"
    sleep 0.3
    xdotool key Return
    wait_exit "$pid" || fail "launcher still runs after Yes ($1 clicks)"
    pid=
    [ "$status" = 0 ] || fail "launcher ended with status $status after Yes ($1 clicks)"
    sleep 1
    [ -z "$(game_pids "$bin")" ] || fail "the game was started after Yes ($1 clicks)"
}
exit_with_yes 1 1
exit_with_yes 2 2
echo "PASS"
