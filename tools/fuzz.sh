#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# few seconds (first argument, 20 by default; a second argument runs only the
# targets whose names contain it). Each starts from its checked-in seeds with
# its dictionary and options (build-fuzz/fuzz/<name>.run). Any finding, an
# address error or undefined behaviour included, fails the run and shows the
# whole report; the input that caused it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
only=${2:-}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DORVANDEL_FUZZ=ON -DORVANDEL_BENCH=OFF \
    -DORVANDEL_EDITOR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target fuzzers
mkdir -p build-fuzz/corpus build-fuzz/artifacts build-fuzz/logs

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

for run in "$root"/build-fuzz/fuzz/fuzz_*.run; do
    fuzzer=${run%.run}
    name=$(basename "$fuzzer")
    [ -x "$fuzzer" ] || continue
    case "$name" in *"$only"*) ;; *) continue ;; esac
    seeds='' dict='' options=''
    # shellcheck disable=SC1090
    . "$run"
    corpus="$root/build-fuzz/corpus/$name"
    log="$root/build-fuzz/logs/$name.log"
    mkdir -p "$corpus"
    # A single input that runs for long is a hang: a finding too.
    args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30
          -artifact_prefix="$root/build-fuzz/artifacts/$name-")
    [ -n "$dict" ] && args+=(-dict="$dict")
    # shellcheck disable=SC2206
    [ -n "$options" ] && args+=($options)
    dirs=("$corpus")
    [ -n "$seeds" ] && [ -d "$seeds" ] && dirs+=("$seeds")
    echo "== $name for ${seconds}s"
    if "$fuzzer" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
        grep -E 'DONE|^Done ' "$log" | tail -n 2
    else
        # The report, from the first line of the finding to the end.
        sed -n '/ERROR\|runtime error\|^fuzz_[a-z_]*: \|headless backend:/,$p' "$log" | grep . ||
            tail -n 60 "$log"
        echo "$name failed; the input is in build-fuzz/artifacts/"
        exit 1
    fi
done
