#!/usr/bin/env bash
# Kills a preference-store writer 1000 times at random points and checks after each kill that the
# store opens cleanly, holds one consistent commit and lost nothing reported as committed.
# Too slow for CI.
# Usage: scripts/kill-test.sh [BUILD_DIR] [ROUNDS] [SEED] [COMMIT_INTERVAL_S] [FRAME_SLEEP_US]
#                             [MAX_EXTRA_REPORTS]
# The defaults commit every frame with no pause between frames, so that most kills land inside a
# commit (about a minute for 1000 rounds under the sanitizers). "0.25 1000 2" runs the writer at
# the game's own pace instead (a few minutes for 1000 rounds).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/prefs}
rounds=${2:-1000}
seed=${3:-$RANDOM}
interval=${4:-0}
sleep_us=${5:-0}
max_extra=${6:-150}
if [[ ! -f "$build/build.ninja" && ! -f "$build/Makefile" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DANTCOLONY_SANITIZE=ON
fi
cmake --build "$build" --target prefs_writer prefs_kill_loop
echo "seed $seed, $rounds rounds, commit interval ${interval}s, ${sleep_us}us between frames"
exec "$build/tests/prefs_kill_loop" "$rounds" "$seed" "$interval" "$sleep_us" "$max_extra"
