#!/usr/bin/env bash
# Builds, installs into out/ and shows the programs at work in demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja
cmake --build build
cmake --install build --prefix out >/dev/null
mkdir -p demo
cd demo
if [ -x ../out/bin/orvandel ]; then
    ../out/bin/make-demo . 2>/dev/null || true
    exec ../out/bin/orvandel
fi
head -c 23040 /dev/zero > KORMATH1.KZ1
../out/bin/lvlpack KORMATH1.KZ1 KORMATH1.PAK
../out/bin/lvlunpak KORMATH1.PAK KORMATH1.OUT
cmp KORMATH1.KZ1 KORMATH1.OUT && ls -l KORMATH1.KZ1 KORMATH1.PAK KORMATH1.OUT
