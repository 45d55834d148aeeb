#!/usr/bin/env bash
# Builds the game for web browsers with Debian's emscripten and writes a static site folder
# (index.html, antcolony.js, antcolony.wasm, antcolony.data) that any web server can host.
#
#   bash scripts/build-web.sh [SITE_DIR]        (default build/web/site)
#
# Installs what is missing (apt), builds the libraries once into a cache folder outside the work
# tree ($ANTCOLONY_WEB_CACHE, default ~/.cache/antcolony-web; reused when present), then the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
site=${1:-$root/build/web/site}
cache=${ANTCOLONY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/antcolony-web}
jobs=${ANTCOLONY_WEB_JOBS:-$(nproc)}
export ANTCOLONY_WEB_JOBS=$jobs

bash scripts/install-deps.sh "${ANTCOLONY_WEB_PACKAGES:---web}"

# Debian's emcc runs node tools that need Debian's node modules (acorn), also with another node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

bash scripts/web/deps.sh "$cache"
prefix=$cache/prefix

build=$root/build/web
mkdir -p "$root/build"
# Only the cache's libraries are seen: never the machine's own (their headers are glibc's).
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= \
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DANTCOLONY_TESTS="${ANTCOLONY_WEB_TESTS:-OFF}" -DANTCOLONY_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$build.configure.log" ||
    { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target antcolony

mkdir -p "$site"
app=$build/apps/antcolony
for f in index.html antcolony.js antcolony.wasm antcolony.data; do
    cp "$app/$f" "$site/$f"
done
size=$(cat "$site"/* | gzip -9 | wc -c)
echo "web build: $site ($(du -sk "$site" | cut -f1) KiB, $((size / 1024)) KiB gzipped)"
