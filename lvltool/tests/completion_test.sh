#!/usr/bin/env bash
# The bash completion offers commands, the options of each command, classes
# and shares where they go, and file names elsewhere.
set -euo pipefail
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch KORMATH1.KZ1

complete_line() { # the words of a command line; the last one is being typed
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _lvltool
    echo "${COMPREPLY[*]}"
}
expect() { # expected, then the words
    local want=$1
    shift
    local got
    got=$(complete_line "$@")
    [ "$got" = "$want" ] || { echo "for '$*': got '$got', want '$want'"; exit 1; }
}

expect "thin thicken" lvltool th
expect "--help --version" lvltool --
expect "--short-ok --seed" lvltool maze KORMATH1.KZ1 --s
expect "--packed" lvltool mirror --p
expect "--text" lvltool print --t
expect "" lvltool count --t
expect "everything" lvltool change KORMATH1.KZ1 e
expect "KORMATH1.KZ1" lvltool change K
expect "techbots" lvltool scramble KORMATH1.KZ1 t
expect "10 100" lvltool thicken KORMATH1.KZ1 Food 1
expect "KORMATH1.KZ1" lvltool render K
echo "completion works"
