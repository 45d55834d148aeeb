#!/usr/bin/env bash
# The web version in a real browser: builds it, serves it on loopback and drives the system
# chromium as a phone (390x844 at pixel ratio 3) through puppeteer-core (web/test/phone-test.js).
# Then runs the core test programs under node. Not part of scripts/test.sh (see README).
#
#   bash scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${ANTCOLONY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/antcolony-web}
out=$root/build/web/test-output
mkdir -p "$out"

ANTCOLONY_WEB_PACKAGES=--web-test ANTCOLONY_WEB_TESTS=ON bash scripts/build-web.sh build/web/site
# The core test programs, for node (build-web.sh builds the game only); emcc's node tools need
# Debian's node modules, as in build-web.sh.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} \
    cmake --build build/web -j "${ANTCOLONY_WEB_JOBS:-$(nproc)}"

# The browser driver, installed once into the cache with npm.
node_dir=$cache/node
if ! cmp -s web/test/package.json "$node_dir/package.json" ||
    [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$node_dir"
    cp web/test/package.json "$node_dir/package.json"
    (cd "$node_dir" && npm install --no-audit --no-fund --silent)
fi

log=$out/server.log
python3 web/serve.py build/web/site 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    grep -q '^serving ' "$log" && break
    sleep 0.1
done
url=$(sed -n 's/^serving //p' "$log")
[ -n "$url" ] || { echo "the server did not start" >&2; cat "$log" >&2; exit 1; }

status=0
NODE_PATH=$node_dir/node_modules node web/test/phone-test.js "$url" "$out" || status=1

bash scripts/web/node-tests.sh build/web || status=1
exit $status
