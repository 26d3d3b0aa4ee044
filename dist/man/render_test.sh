#!/usr/bin/env bash
# Renders each man page given with man -l and fails on any warning.
set -euo pipefail
status=0
for page in "$@"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        status=1
    fi
    [ "$(MANWIDTH=80 man -l "$page" 2>/dev/null | grep -c -E '^(NAME|SYNOPSIS|EXIT STATUS)$')" -eq 3 ] ||
        { echo "$page: missing a section"; status=1; }
done
[ $status -eq 0 ] && echo "$# man pages render cleanly"
exit $status
