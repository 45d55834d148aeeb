#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the game folders' sources that this branch changed since it
# left main, or, on main itself, that the last commit changed; `--all` checks every game source.
# A whole run costs about as much CPU as a build, so CI checks only what changed.
# Usage: scripts/tidy.sh BUILD_DIR [--all]   (BUILD_DIR holds compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder with compile_commands.json}
games='src/(boosts|colony|content|economy|hazards|popups|services|sim|state|tutorial)/.*\.cpp$'
if [ "${2:-}" = "--all" ]; then
    mapfile -t files < <(git ls-files src | grep -E "$games" || true)
else
    base=""
    if git rev-parse -q --verify main >/dev/null; then
        base=$(git merge-base HEAD main)
    fi
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse -q --verify HEAD~1 || true)
    fi
    if [ -z "$base" ]; then
        mapfile -t files < <(git ls-files src | grep -E "$games" || true)
    else
        mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- src | grep -E "$games" || true)
    fi
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no game sources to check"
    exit 0
fi
echo "tidy: ${#files[@]} game sources"
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
