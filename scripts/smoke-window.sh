#!/usr/bin/env bash
# Starts the game in a real window on a virtual X display with a fresh data folder, lets the test
# hook click the WORKER button with SDL mouse events once the game runs (the splash and the loader
# take the first 127 frames), and checks that the game
# quit cleanly and that the purchase was made and saved.
# Usage: scripts/smoke-window.sh [ANTCOLONY_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/apps/antcolony/antcolony}
if [[ ! -x "$bin" ]]; then
    echo "smoke-window: no game program at $bin" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null; then
    echo "smoke-window: xvfb-run is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Leaks are checked by the headless tests. In a real window the X, GL and audio libraries run
# threads of their own, and LeakSanitizer's end-of-run scan of them crashes now and then under
# load, failing a run that worked; the leak scan is off for this one program.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

run() {
    # The game never finishes on its own: if the hook does not quit it, the time-out does.
    timeout -k 10 120 xvfb-run -a -s "-screen 0 720x1280x24" \
        "$bin" --data-dir "$work/data" --seed 7 "$@"
}

# The upgrade lessons are marked done, as in a returning player's save: the hook clicks the HUD's
# own button, which a lesson's overlay would cover.
lessons="--autotest-set IS_SPEED_GUIDENCE_COMPLETED=1 --autotest-set IS_WORKER_GUIDENCE_COMPLETED=1"
lessons+=" --autotest-set IS_POWER_GUIDENCE_COMPLETED=1"
set +e
# shellcheck disable=SC2086
run --frames 190 $lessons --autotest-set total_gold=1000.0 --autotest-click WorkerButton \
    >"$work/out" 2>"$work/err"
code=$?
set -e
cat "$work/out"
if [[ $code -ne 0 ]]; then
    echo "smoke-window: the game exited with $code" >&2
    cat "$work/err" >&2
    exit 1
fi
expect() {
    if ! grep -qF -- "$1" "$work/out"; then
        echo "smoke-window: expected \"$1\" in the game's output" >&2
        cat "$work/err" >&2
        exit 1
    fi
}
expect "autotest: click WorkerButton"
expect "autotest: WorkerButton: AntCount_World_0 (none) -> 2"
expect "autotest: WorkerButton: total_gold 1000 -> 995"
expect "autotest: done"

# The purchase survived the quit: the next start has two ants and buys the third.
set +e
run --frames 160 --autotest-click WorkerButton >"$work/out" 2>"$work/err"
code=$?
set -e
cat "$work/out"
[[ $code -eq 0 ]] || { echo "smoke-window: second run exited with $code" >&2; cat "$work/err" >&2; exit 1; }
expect "autotest: WorkerButton: AntCount_World_0 2 -> 3"
echo "smoke-window: ok"
