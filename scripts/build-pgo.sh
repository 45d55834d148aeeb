#!/usr/bin/env bash
# Builds the release with profile-guided optimisation, linked with mimalloc, into build/pgo (GCC
# only), in three steps:
#   1. a counting build of the simulator and the two benchmarks (ANTCOLONY_PGO=generate),
#   2. a short training run on fixed seeds: the greedy player's hour, the maximal colony, and the
#      window's drawing of the walking colony (the counts land beside the objects),
#   3. the whole release built again from those counts (the preset's ANTCOLONY_PGO=use).
# The plain release (preset release) is left as it is. The training never reads a save of the
# player's: the simulator keeps its store in memory and the benchmarks build their own colony.
#
#   bash scripts/build-pgo.sh          (JOBS=N to use other than 4 jobs)
#
# A source changed afterwards builds with its ordinary optimisation and a warning; run the script
# again to train afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --pgo
jobs=${JOBS:-4}
dir=build/pgo

cmake --preset pgo -DANTCOLONY_PGO=generate
cmake --build --preset pgo -j "$jobs" --target antcolony-sim SimBench RenderBench
# Counts add up run after run: start from none, so that the profile is this training's alone.
find "$dir" -name '*.gcda' -delete

echo "Training (about half a minute)"
"$dir/apps/antcolony-sim/antcolony-sim" --hours 1 --seed 2 --policy greedy >/dev/null
"$dir/apps/antcolony-sim/antcolony-sim" --hours 0.1 --seed 3 --policy idle \
    --set AntCount_World_0=50 --set AntLevel_World_0=50 --set SpeedLevel_World_0=50 \
    --set CargoCount_World_0=8 --set total_ants=50 >/dev/null
SIMBENCH_FRAMES=20000 "$dir/bench/SimBench" >/dev/null 2>&1
# The drawing is trained headlessly as the window draws: the walking colony, changes only.
"$dir/bench/RenderBench" --frames 120 --walking --changes >/dev/null

cmake --preset pgo
cmake --build --preset pgo -j "$jobs"
echo "Built with profile-guided optimisation: $dir"
