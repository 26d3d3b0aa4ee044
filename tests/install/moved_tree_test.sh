#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves the whole tree, and runs the
# programs from there in a directory of their own.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/moved"
bin=$scratch/moved/bin
for program in orvandel lvlpack lvlunpak picback tilesheet make-demo lvltool; do
    [ -x "$bin/$program" ] || { echo "missing $program"; exit 1; }
done
[ "$(stat -c %s "$scratch/moved/share/orvandel/orvandel.dat")" -eq 63650 ]

mkdir "$scratch/work"
cd "$scratch/work"
"$bin/make-demo" . >/dev/null
for file in orvandel.cfg orvandel.dat KORMATH1.KZ1 LIBRARY.OV; do
    [ -f "$file" ] || { echo "make-demo left out $file"; exit 1; }
done
cmp orvandel.dat "$scratch/moved/share/orvandel/orvandel.dat"

"$bin/lvlpack" KORMATH1.KZ1 LEVEL.PAK
"$bin/lvlunpak" LEVEL.PAK LEVEL.OUT
cmp KORMATH1.KZ1 LEVEL.OUT
[ "$(stat -c %s LEVEL.PAK)" -lt 23040 ]
# lvltool draws with the moved tree's tile file when the directory has none.
rm orvandel.dat
"$bin/lvltool" render LEVEL.PAK level.png
[ "$(stat -c %s level.png)" -gt 1000 ]

# The editor finds the installed tile file from an empty directory: in a
# virtual display it starts and keeps running (until stopped here) instead of
# ending with "Cannot open ORVANDEL.DAT".
if command -v xvfb-run >/dev/null; then
    mkdir empty
    cd empty
    output=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 800x600x24" \
        timeout -s KILL 4 "$bin/orvandel" 2>/dev/null; echo "status $?")
    if [ "$output" != "status 137" ]; then
        echo "installed editor did not keep running: $output"
        exit 1
    fi
fi
echo "moved tree works"
