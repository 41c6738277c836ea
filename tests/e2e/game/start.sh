#!/usr/bin/env bash
# Starts the game from a working folder of its own, looks at the intro, clicks it and looks at the
# topic choice. Exit 77 (skipped) where Xvfb, xdotool or ImageMagick are missing.
# Usage: start.sh <Kvelor>
set -uo pipefail
script=$(realpath "$0")
here=$(dirname "$script")
source "$here/../lib.sh"
game=$(realpath "$1")
need_tools xvfb-run xdotool import convert
if [ -z "${E2E_INNER:-}" ]; then
    make_work
    trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
    cd "$work/elsewhere" || exit 1
    E2E_INNER=1 xvfb-run -n "${KVELOR_XVFB_SERVER:-99}" -a -s "-screen 0 1024x768x24" bash "$script" "$game"
    exit $?
fi

# What the game writes to the standard error goes to the test's output, to be read when no intro shows.
"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
main=$(wait_window 808 632) || fail "no main window"
# A loaded machine may take a while to paint: wait until the intro is no longer black.
wait_until brighter "$main" 400 154 0 || fail "the intro is never painted"
sleep 0.5
read -r ir ig ib <<<"$(client_pixel "$main" 400 154)"
echo "intro $ir $ig $ib"
# The intro is a warm dusk; the topic choice shows its light background with the topic pictures.
[ "$ir" -gt 80 ] && [ "$ir" -gt $((ib + 30)) ] && [ $((ir + ig + ib)) -lt 450 ] || fail "no intro on screen"
click_at "$main" $((FRAME_BORDER + 400)) $((FRAME_BORDER + FRAME_CAPTION + 288))
# The topic choice comes after a 1000 ms blend.
wait_until brighter "$main" 188 154 450
read -r cr cg cb <<<"$(client_pixel "$main" 188 154)"
echo "choice $cr $cg $cb"
[ "$cr $cg $cb" != "$ir $ig $ib" ] || fail "the click did not lead on"
[ $((cr + cg + cb)) -gt 450 ] || fail "no topic choice after the click"
echo PASS
