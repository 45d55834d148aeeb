#!/usr/bin/env bash
# A long simulator soak: HOURS game hours of greedy play with the soak test's invariants checked
# after every game minute (roster and saved ant count agree, gold a real amount, no pile-up of
# scene objects, only the game's keys with their types and ranges in the save).
#
#   scripts/soak.sh HOURS        e.g. scripts/soak.sh 100
#
# Builds the optimised test program (build/release) first. Prints the milestones reached.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:?usage: scripts/soak.sh HOURS}
case $hours in
    '' | *[!0-9.]*) echo "usage: scripts/soak.sh HOURS (a number)" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target test_sim
start=$(date +%s)
ANTCOLONY_SOAK_HOURS=$hours build/release/tests/test_sim --gtest_filter='Soak.*' --gtest_brief=0
echo "soak: $hours game hours in $(( $(date +%s) - start )) s of wall time, every invariant held"
