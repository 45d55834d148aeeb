#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target antcolony
exec build/release/apps/antcolony/antcolony "$@"
