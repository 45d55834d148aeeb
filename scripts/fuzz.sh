#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each of them.
#
#   scripts/fuzz.sh              short run for CI: every kept corpus and crash input is replayed,
#                                then each target fuzzes for 5 seconds on a scratch copy of its
#                                corpus
#   scripts/fuzz.sh SECONDS [TARGET...]
#                                long run: each target (all by default) fuzzes for SECONDS and
#                                the inputs that reach new code are added to fuzz/corpus/TARGET,
#                                which is then merged down to the inputs that each add coverage
#
# A crash stops the run; the input that caused it is written to fuzz/regressions/TARGET/, where
# every later run replays it. Fix the fault, keep the file, commit both.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=""
if [ $# -gt 0 ]; then
    seconds=$1
    shift
    case $seconds in
        '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2; exit 2 ;;
    esac
fi

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG" >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/targets/*.cpp; do
        targets+=("$(basename "$f" .cpp)")
    done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
    bin="$build/$t"
    corpus=fuzz/corpus/$t
    regressions=fuzz/regressions/$t
    mkdir -p "$corpus" "$regressions"
    # Every input kept so far must still pass.
    kept=("$corpus"/* "$regressions"/*)
    kept=("${kept[@]/#*\/\*/}")
    files=()
    for k in "${kept[@]}"; do
        [ -f "$k" ] && files+=("$k")
    done
    if [ ${#files[@]} -gt 0 ]; then
        "$bin" -runs=0 "${files[@]}" >/dev/null 2>"$build/$t.replay.log" || {
            cat "$build/$t.replay.log" >&2
            echo "fuzz: $t fails on a kept input" >&2
            exit 1
        }
    fi
    if [ -z "$seconds" ]; then
        work="$build/corpus/$t"
        rm -rf "$work"
        mkdir -p "$work"
        cp -r "$corpus"/. "$work"/ 2>/dev/null || true
        run_time=5
    else
        work=$corpus
        run_time=$seconds
    fi
    log="$build/$t.log"
    if ! "$bin" -max_total_time="$run_time" -timeout=10 -rss_limit_mb=1024 \
        -artifact_prefix="$regressions/" "$work" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz: $t found a crash; the input is in $regressions/" >&2
        exit 1
    fi
    if [ -n "$seconds" ]; then
        # Keep the corpus small: only inputs that each add coverage stay.
        merged="$build/merged/$t"
        rm -rf "$merged"
        mkdir -p "$merged"
        "$bin" -merge=1 "$merged" "$corpus" >/dev/null 2>&1
        rm -rf "$corpus"
        mv "$merged" "$corpus"
    fi
    runs=$(grep -Eo '^Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || echo "?")
    echo "fuzz: $t: $runs inputs in ${run_time}s, no crash"
done
