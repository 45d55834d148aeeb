#!/usr/bin/env bash
# Installs what is missing, checks the format, builds and tests twice: clang with the address and
# undefined-behaviour sanitizers, then GCC unoptimised without debug information (the cheapest
# GCC build, so both compilers' rules are kept), and runs clang-tidy on the changed game sources.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
bash scripts/format-check.sh
cmake --preset clang
cmake --build --preset clang -j "$jobs"
ctest --test-dir build/clang --output-on-failure -j "$jobs"
bash scripts/tidy.sh build/clang
cmake --preset gcc-plain
cmake --build --preset gcc-plain -j "$jobs"
ctest --test-dir build/gcc-plain --output-on-failure -j "$jobs"
# A short run of every fuzz target (seconds each), replaying the kept corpora and crash inputs.
bash scripts/fuzz.sh
