#!/bin/bash
# Media.dll is the same on every build of a commit: its resources compiled and linked again, twice, with
# the build's own commands, at two build times far apart, give the program folder's bytes both times.
#   reproducible.sh MEDIA_DLL COMPILE_COMMAND... -- LINK_COMMAND...
set -euo pipefail
built=$1
shift
compile=()
while [ "$1" != -- ]; do
    compile+=("$1")
    shift
done
shift
link=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# binutils stamps SOURCE_DATE_EPOCH where it is set, and the clock's time where not.
for epoch in 1000000000 2000000000; do
    SOURCE_DATE_EPOCH=$epoch "${compile[@]}" -o "$work/media.o"
    SOURCE_DATE_EPOCH=$epoch "${link[@]}" -o "$work/Media.dll" "$work/media.o"
    if ! cmp -s "$built" "$work/Media.dll"; then
        echo "FAIL: Media.dll built at SOURCE_DATE_EPOCH=$epoch differs from $built (offset, bytes in octal):"
        cmp -l "$built" "$work/Media.dll" | head -n 10
        exit 1
    fi
done
echo OK
