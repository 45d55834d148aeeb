#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments, KILLS times, on one real save, and checks the save
# after every kill: it opens cleanly, holds whole commits only, and its progress never goes back.
#
#   scripts/kill-campaign.sh KILLS [BUILD_DIR]     (BUILD_DIR defaults to build/debug)
#
# The game runs headless with its autoplayer (antcolony-sim --in-place on the save), so it plays,
# buys and commits as a player's game does. Before each kill the committed progress is read beside
# it; after the kill the save must hold at least that much, since a commit that has returned is on
# disk. Prints one summary line; exits 1 on the first failure, keeping the save for a look.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:?usage: scripts/kill-campaign.sh KILLS [BUILD_DIR]}
build=${2:-build/debug}
sim=$build/apps/antcolony-sim/antcolony-sim
check=$build/tests/save_check
for bin in "$sim" "$check"; do
    [ -x "$bin" ] || { echo "kill-campaign: $bin is not built" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/antcolony-kills-XXXXXX")
data=$work/data
save=$data/prefs.sqlite3
mkdir -p "$data"

progress() { sed -n 's/^progress //p'; }

last=0
worst=0
failures=0
for ((k = 1; k <= kills; k++)); do
    "$sim" --data-dir "$data" --in-place --hours 1000 --seed "$k" >/dev/null 2>"$work/sim.err" &
    pid=$!
    # Somewhere from start-up (opening, the first commit) to well into play.
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.02 + (r % 1000) / 1000.0 }')"
    before=$("$check" --peek "$save" | progress)
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! out=$("$check" "$save"); then
        echo "kill-campaign: kill $k: $out (save kept in $work)" >&2
        exit 1
    fi
    after=$(echo "$out" | progress)
    if [ "$after" -lt "$before" ] || [ "$after" -lt "$last" ]; then
        echo "kill-campaign: kill $k: progress went back ($last, $before before the kill, $after after; save kept in $work)" >&2
        exit 1
    fi
    if [ $((before - after)) -gt "$worst" ]; then worst=$((before - after)); fi
    last=$after
done
echo "kill-campaign: $kills kills, $failures failures, progress $last at the end, worst loss of committed progress $worst"
rm -rf "$work"
