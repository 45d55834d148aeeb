#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages. Safe to run again: it only
# asks apt for what is missing.
#
#   bash scripts/install-deps.sh            the desktop build and its tests (what CI runs)
#   bash scripts/install-deps.sh --web      the web build (scripts/build-web.sh)
#   bash scripts/install-deps.sh --web-test the web build and its browser test
#   bash scripts/install-deps.sh --pgo      the desktop build and the profile-guided release
#                                           (scripts/build-pgo.sh), which links mimalloc
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    clang libclang-rt-14-dev clang-tidy clang-format
    libsqlite3-dev nlohmann-json3-dev libre2-dev
    libcpp-httplib-dev libnotify-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
    xvfb xauth
    clang-14 libclang-rt-14-dev
)
# The web build compiles its libraries from Debian's source packages (dpkg-dev unpacks them;
# SQLite's amalgamation is generated with tcl and the host's compiler; node-ws is what
# emscripten's sockets need when the test programs run under node; RE2's Unicode tables are
# generated from unicode-data with perl and python3, as Debian's source leaves them out).
web=(emscripten tcl dpkg-dev make gcc cmake ninja-build pkg-config
    nlohmann-json3-dev googletest fonts-dejavu-core node-ws unicode-data perl python3)
case "${1:-}" in
    --web) packages=("${web[@]}") ;;
    # A node that is not Debian's brings its own npm, and Debian's npm cannot be installed beside
    # it: the one that is there is used.
    --web-test)
        packages=("${web[@]}" chromium python3)
        command -v npm >/dev/null || packages+=(npm)
        ;;
    --pgo) packages+=(libmimalloc-dev) ;;
    "") ;;
    *) echo "usage: install-deps.sh [--web|--web-test|--pgo]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
