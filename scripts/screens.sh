#!/usr/bin/env bash
# Renders a fixed set of moments of the game into docs/screenshots and one contact sheet
# (docs/screenshots/contact-sheet.png), so that the look can be reviewed after a change.
#
#   bash scripts/screens.sh [GAME]      (default build/release/apps/antcolony/antcolony)
#
# Each picture runs the game without a window from a fresh data folder (the splash and the
# loader take the first 127 frames); saved keys set the moment up. Needs python3 for the sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/apps/antcolony/antcolony}
[ -x "$game" ] || { echo "no game at $game: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

shot() {  # shot NAME FRAMES [ARGS...]
    local name=$1 frames=$2
    shift 2
    "$game" --data-dir "$(mktemp -d -p "$tmp")" --seed 3 --mute --screenshot "$out/$name.png" \
        --frames "$frames" "$@" >"$tmp/$name.log" 2>&1 ||
        { echo "$name failed:" >&2; cat "$tmp/$name.log" >&2; return 1; }
}

# A player past the first world: its three foods eaten (game level 3), so the lessons of the
# upgrades, the tap and the chests count as done and none covers the picture.
done0="--autotest-set is_world_completed_0=1 --autotest-set ate_food_w0=3 --autotest-set game_level=3"
levels=(3 3 8 15 25) # the game level at the start of each world: the foods of the worlds before
world_sets() {  # the keys of a player in world $1 with 8 ants and 3 traps
    local w=$1 s
    s="$done0 --autotest-set game_level=${levels[$w]}"
    s="$s --autotest-set last_loaded_world=$w --autotest-set AntCount_World_$w=8"
    s="$s --autotest-set complate_guidance_trap=1 --autotest-set TrapCount_World_$w=3"
    for p in $(seq 1 "$w"); do
        s="$s --autotest-set is_world_buy_$p=1 --autotest-set is_world_buyable_$p=1"
    done
    echo "$s"
}

pids=()
# A fresh install: the first ants on their way, then the first lesson once WORKER can be paid.
shot game 700 & pids+=($!)
shot lesson-worker 1327 & pids+=($!)
shot consent 200 --autotest-consent Required & pids+=($!)
shot rate-us 200 --autotest-show RateUsPanel --autotest-hover RateUsStar3 & pids+=($!)
# shellcheck disable=SC2086
shot many-ants 1000 $done0 --autotest-set AntCount_World_0=40 --autotest-set total_gold=2500 & pids+=($!)
# shellcheck disable=SC2086
# The level-end popup as the game opens it: forty ants finish a food 36 s in.
shot first-popup 2300 $done0 --autotest-set AntCount_World_0=40 --autotest-set total_gold=2500 &
pids+=($!)
# Level 2: the ant-force chest lesson is still ahead, so no regular chest runs (a right chest
# left untapped would hold the visit back); the first visit comes 120 s in.
eater="--autotest-set AntCount_World_0=6 --autotest-set AntLevel_World_0=6
    --autotest-set game_level=2 --autotest-set ate_food_w0=2 --autotest-set complate_guidance_trap=1"
# shellcheck disable=SC2086
shot ant-eater 7450 $eater & pids+=($!)
# shellcheck disable=SC2086
shot trap-popup 9500 $eater --autotest-set total_gold=500.0 & pids+=($!)
# The popup's button buys a trap and uses it: the trap snaps shut under the ant eater.
# shellcheck disable=SC2086
shot trap 9500 $eater --autotest-set total_gold=500.0 --autotest-click TrapUseButton & pids+=($!)
# Level 3: every lesson is behind; with seed 6 both chests stand at 45 s.
shot chests 2700 --seed 6 --autotest-set game_level=3 --autotest-set ate_food_w0=2 \
    --autotest-set AntCount_World_0=3 --autotest-set AntLevel_World_0=3 & pids+=($!)
# shellcheck disable=SC2086
shot world-panel 427 $done0 --autotest-set is_world_buyable_1=1 --autotest-set is_world_buy_1=1 \
    --autotest-set last_loaded_world=1 --autotest-set is_world_buyable_2=1 \
    --autotest-set total_gold=9000.5 --autotest-set AntCount_World_0=6 \
    --autotest-set AntCount_World_1=4 --autotest-click WorldButton --autotest-click World1 &
pids+=($!)
# The lessons: SPEED (a new player with gold for it), the trap lesson at the first visit, the x2
# gold chest lesson after the 15th delivery of the first food. Rendered, not on the sheet.
lessons_done="--autotest-set IS_WORKER_GUIDENCE_COMPLETED=1 --autotest-set IS_POWER_GUIDENCE_COMPLETED=1"
# shellcheck disable=SC2086
shot lesson-speed 330 $lessons_done --autotest-set total_gold=12.0 & pids+=($!)
# Game level 2: the ant force chest lesson is still open, so no regular right chest holds the visit.
shot lesson-trap 7700 --autotest-set AntCount_World_0=6 --autotest-set AntLevel_World_0=6 \
    --autotest-set game_level=2 --autotest-set ate_food_w0=2 & pids+=($!)
# shellcheck disable=SC2086
shot lesson-chest 4800 $lessons_done --autotest-set IS_SPEED_GUIDENCE_COMPLETED=1 \
    --autotest-set AntCount_World_0=3 --autotest-set AntLevel_World_0=3 & pids+=($!)
for w in 0 1 2 3 4; do
    # shellcheck disable=SC2046
    shot "world-$w" 1027 $(world_sets "$w") & pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ "$status" = 0 ] || exit 1

python3 scripts/contact_sheet.py "$out/contact-sheet.png" 4 2 \
    "$out/game.png" "$out/lesson-worker.png" "$out/first-popup.png" "$out/many-ants.png" "$out/ant-eater.png" \
    "$out/trap-popup.png" "$out/trap.png" "$out/chests.png" \
    "$out/world-0.png" "$out/world-1.png" "$out/world-2.png" "$out/world-3.png" \
    "$out/world-4.png" "$out/world-panel.png" "$out/consent.png" "$out/rate-us.png"
echo "screens: $out/contact-sheet.png"
