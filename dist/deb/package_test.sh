#!/usr/bin/env bash
# Builds the Debian package from the build directory, checks it with lintian
# and unpacks it into a temporary root (dpkg-deb -x), then runs the programs
# from there: the codec's round trip, lvltool render with the installed tile
# file, and the editor in a virtual display finding its data.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$scratch/out/orvandel_2.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no $deb:"; ls "$scratch/out"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q libpng16 || { echo "dependencies not found"; exit 1; }

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
        { cat "$scratch/lintian.log"; echo "lintian found faults"; exit 1; }
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
share=$root/usr/share
for file in applications/orvandel.desktop metainfo/org.orvandel.Orvandel.metainfo.xml \
    icons/hicolor/256x256/apps/orvandel.png bash-completion/completions/lvltool \
    doc/orvandel/copyright doc/orvandel/changelog.gz man/man6/orvandel.6.gz \
    man/man1/lvltool.1.gz orvandel/orvandel.dat; do
    [ -f "$share/$file" ] || { echo "the package lacks $file"; exit 1; }
done

# lvltool needs no window: it must not pull in SDL.
if objdump -p "$bin/lvltool" | grep -q 'NEEDED.*SDL'; then echo "lvltool links SDL"; exit 1; fi

mkdir "$scratch/work"
cd "$scratch/work"
cp "$share/orvandel/demo/KORMATH1.KZ1" .
"$bin/lvlpack" KORMATH1.KZ1 LEVEL.PAK
"$bin/lvlunpak" LEVEL.PAK LEVEL.OUT
cmp KORMATH1.KZ1 LEVEL.OUT

# No tile file here: lvltool finds the packaged one beside its program.
"$bin/lvltool" render LEVEL.PAK level.png
[ "$(head -c 8 level.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    { echo "render wrote no PNG picture"; exit 1; }
[ "$("$bin/lvltool" count LEVEL.PAK | wc -l)" -gt 10 ]

# The editor starts in an empty directory and keeps running (until stopped
# here) instead of ending with "Cannot open ORVANDEL.DAT".
if command -v xvfb-run >/dev/null; then
    mkdir empty
    cd empty
    status=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 800x600x24" \
        timeout -s KILL 4 "$bin/orvandel" >/dev/null 2>&1 || echo $?)
    [ "$status" = 137 ] || { echo "the packaged editor did not keep running: $status"; exit 1; }
fi
echo "package $(basename "$deb") works"
