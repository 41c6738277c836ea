#!/usr/bin/env bash
# A program folder whose name is no UTF-8 (Windows-1251 bytes, as archives made on Windows unpack):
# the launcher, started from another working folder, shows its picture and its start button opens the
# game of that folder, in that folder; the game finds its media and shows the intro without error box.
# Usage: foldername.sh <program folder> <folder for the screenshots>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
bin=$(realpath "$1")
out=$(realpath "$2")
need_tools xvfb-run xdotool import convert
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    # "Папка" in Windows-1251.
    folder="$work/$(printf '\xcf\xe0\xef\xea\xe0')"
    trap 'stop_game "$folder"; rm -rf "$work"' EXIT
    mkdir -p "$folder"
    cp -a "$bin/." "$folder/"
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$folder" "$out"
    exit $?
fi

# Windows titled "Квелор" smaller than the main window and not the yes/no dialog: error boxes.
error_boxes() {
    local w
    for w in $(xdotool search --onlyvisible --name "^Квелор$" 2>/dev/null); do
        WIDTH=
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
        [ -n "$WIDTH" ] && [ "$WIDTH" -lt 600 ] && echo "$w"
    done
    return 0
}

"$bin/launcher" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
launcher=$(wait_window 791 633) || fail "no launcher window"
sleep 1
geometry "$launcher"
import -window root "$out/foldername-launcher.png"
read -r r g b <<<"$(pixel "$out/foldername-launcher.png" $((X + 395)) $((Y + 100)))"
[ "$r" -gt "$b" ] && [ "$r" -gt 60 ] || fail "the launcher shows $r $g $b, not its start picture"
click_at "$launcher" 648 606
wait_exit "$pid" || fail "the launcher still runs after the start click"
[ "$status" = 0 ] || fail "the launcher ended with status $status"

game=
for _ in $(seq 1 100); do
    game=$(game_pids "$bin" | head -n 1)
    [ -n "$game" ] && break
    sleep 0.1
done
[ -n "$game" ] || fail "no game process from the program folder"
[ "$(readlink "/proc/$game/cwd")" = "$bin" ] || fail "the game runs in another folder"

# The intro's dusk sky, warm and dark, left of the name in the upper half; it leaves by itself after 5 s.
# An error box (a missing picture, say) fails at once with its text.
shown=
for _ in $(seq 1 50); do
    sleep 0.2
    [ -z "$(error_boxes)" ] || fail "the game shows an error box: $(error_box_text | sed -n 4p)"
    main=$(windows_of_size 808 632 | head -n 1)
    [ -n "$main" ] || continue
    import -window root "$out/foldername-game.png"
    geometry "$main"
    read -r r g b <<<"$(pixel "$out/foldername-game.png" $((X + WIDTH / 8)) $((Y + HEIGHT / 4)))"
    if [ "$r" -ge 80 ] && [ "$r" -le 200 ] && [ "$r" -gt $((b + 30)) ] && [ "$g" -lt "$r" ]; then
        shown=1
        break
    fi
done
[ -n "$shown" ] || fail "the game shows ${r:-nothing} ${g:-} ${b:-}, not the intro"
echo PASS
