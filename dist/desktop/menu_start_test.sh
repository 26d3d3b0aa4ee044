#!/usr/bin/env bash
# Starts the built editor as the desktop entry does, in a fresh home, on a
# virtual display: it sets up ~/.local/share/orvandel/levels with make-demo
# and keeps running there. A start without --desktop leaves it alone.
set -euo pipefail
editor=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 0; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() { # the editor in a virtual display for 4 s; its exit status (137: still running)
    SDL_AUDIODRIVER=dummy SDL_VIDEO_X11_NODIRECTCOLOR=1 ORVANDEL_SCALE=1 \
        xvfb-run -a -s "-screen 0 800x600x24" timeout -s KILL 4 "$@" >/dev/null 2>&1 || echo $?
}

mkdir "$scratch/home" "$scratch/terminal"
cd "$scratch/terminal"
status=$(HOME="$scratch/home" XDG_DATA_HOME= run "$editor")
[ "$status" = 137 ] || { echo "a start from a terminal ended: $status"; exit 1; }
[ -z "$(ls -A "$scratch/home")" ] || { echo "a start from a terminal touched the home"; exit 1; }

status=$(HOME="$scratch/home" XDG_DATA_HOME= run "$editor" --desktop)
[ "$status" = 137 ] || { echo "a menu start ended: $status"; exit 1; }
levels=$scratch/home/.local/share/orvandel/levels
for file in KORMATH1.KZ1 LIBRARY.OV orvandel.cfg orvandel.dat; do
    [ -f "$levels/$file" ] || { echo "the levels directory lacks $file"; exit 1; }
done
[ -z "$(ls -A "$scratch/terminal")" ] || { echo "a menu start wrote into the old directory"; exit 1; }

# A chosen directory and XDG_DATA_HOME are honoured; a user's level survives.
mkdir -p "$scratch/data" "$scratch/chosen"
echo edited > "$scratch/chosen/KORMATH1.KZ1"
HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" run "$editor" --desktop >/dev/null
[ -f "$scratch/data/orvandel/levels/KORMATH1.KZ1" ] || { echo "XDG_DATA_HOME was not used"; exit 1; }
HOME="$scratch/home" run "$editor" --desktop "$scratch/chosen" >/dev/null
[ "$(cat "$scratch/chosen/KORMATH1.KZ1")" = edited ] || { echo "a chosen directory was set up anew"; exit 1; }
echo "menu start works"
