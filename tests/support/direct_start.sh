#!/usr/bin/env bash
# Starts each test program given as a player would start it by hand: an empty environment but for a
# home whose settings hold statistics. Every program must pass and leave that home as it was.
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
hive="$home/.config/kvelor/HKEY_CURRENT_USER.reg"
mkdir -p "$(dirname "$hive")"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tirmond\\Kvelor\\1]\r\n"TrueAnswersCount"=dword:00000063\r\n"FalseAnswersCount"=dword:00000007\r\n\r\n' >"$hive"
before=$(ls -lR --time-style=full-iso "$home"; cat "$hive")

# The sanitizers' settings are not the user's; a sanitized build keeps them.
keep=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && keep+=("$name=${!name}")
done

status=0
for program in "$@"; do
    if ! (cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin "${keep[@]}" "$program" >"$home.log" 2>&1); then
        echo "$(basename "$program") failed when started directly:"
        tail -n 40 "$home.log"
        status=1
    fi
    rm -f "$home.log"
    after=$(ls -lR --time-style=full-iso "$home"; cat "$hive")
    if [ "$after" != "$before" ]; then
        echo "$(basename "$program") changed the home it was started with:"
        diff <(echo "$before") <(echo "$after")
        status=1
    fi
done
exit $status
