#!/usr/bin/env bash
# Builds the web version and serves it on this machine only; open the printed address in a
# browser (a phone's browser reaches it through a tunnel or a copy of the folder on a server).
#
#   bash scripts/play-web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
bash scripts/build-web.sh "$site"
exec python3 web/serve.py "$site" "${1:-8080}"
