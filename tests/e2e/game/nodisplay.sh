#!/usr/bin/env bash
# Without any display, and with none chosen, both programs say so in plain words on stderr and end with
# status 1, instead of Qt's abort. A platform the user named is still taken.
# Usage: nodisplay.sh <program folder>
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../lib.sh"
bin=$(realpath "$1")
make_work
trap 'rm -rf "$work"' EXIT
cd "$work/elsewhere" || exit 1

# An X display number nobody serves: the lowest from 400 on without a socket or a lock (the other
# end-to-end tests start their servers from 110 to 299).
free=400
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# program, DISPLAY (- for unset, @ for the free display), expected reason
while read -r program display reason; do
    display=${display//@/:$free}
    if [ "$display" = - ]; then
        set -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    else
        set -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display"
    fi
    said=$(timeout 20 "$@" "$bin/$program" 2>&1 </dev/null)
    status=$?
    expected="$program: cannot open a display (${reason//@/:$free})"
    [ "$status" = 1 ] || fail "$program with DISPLAY=$display ended with status $status: $said"
    [ "$said" = "$expected" ] || fail "$program with DISPLAY=$display said: $said"
done <<EOF2
Kvelor - DISPLAY is not set
launcher - DISPLAY is not set
Kvelor @ no X server answers at DISPLAY=@
launcher @ no X server answers at DISPLAY=@
EOF2

# The user's own platform is taken even without a display: the launcher comes up offscreen and runs
# until it is stopped.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$bin/launcher" 2>"$work/launcher.err" &
pid=$!
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the offscreen launcher ended: $(cat "$work/launcher.err")"
kill "$pid"
echo PASS
