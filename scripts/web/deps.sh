#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, freetype, SDL2_ttf, SQLite, googletest) with
# Debian's emscripten, from Debian's own source packages, into a cache folder outside the work
# tree. A library already in the cache is not built again; delete the folder to start over.
#
# The sources are fetched with a private deb-src list derived from the machine's apt sources, and
# with private lists and cache folders, so that the machine's apt configuration stays as it is.
#
#   bash scripts/web/deps.sh CACHE_DIR
set -euo pipefail

cache=${1:?cache folder}
prefix=$cache/prefix
src=$cache/src
jobs=${ANTCOLONY_WEB_JOBS:-$(nproc)}
mkdir -p "$prefix" "$src"

apt_private() {
    local apt=$cache/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    # One-line sources become deb-src lines; deb822 files get deb-src types.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
    rm -f "$apt/sources.list.d/"*
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache")
    if [ ! -f "$apt/updated" ]; then
        apt-get "${apt_opts[@]}" update -qq
        touch "$apt/updated"
    fi
}

# Fetches and unpacks a source package once; prints its folder.
source_of() {
    local pkg=$1
    local dir
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n1)
    if [ -z "$dir" ]; then
        apt_private
        (cd "$src" && apt-get "${apt_opts[@]}" source -qq "$pkg" >&2)
        dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n1)
    fi
    [ -n "$dir" ] || { echo "no source folder for $pkg" >&2; exit 1; }
    echo "$dir"
}

cmake_build() {
    local name=$1 dir=$2
    shift 2
    local build=$cache/build/$name
    emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log"
    cmake --build "$build" -j "$jobs" >>"$cache/build/$name.log"
    cmake --install "$build" >>"$cache/build/$name.log"
    touch "$prefix/.done-$name"
}

done_already() { [ -f "$prefix/.done-$1" ]; }
mkdir -p "$cache/build"

if ! done_already freetype; then
    echo "web deps: freetype" >&2
    cmake_build freetype "$(source_of freetype freetype)" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if ! done_already sdl2; then
    echo "web deps: SDL2" >&2
    cmake_build sdl2 "$(source_of libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF
fi

if ! done_already sdl2-ttf; then
    echo "web deps: SDL2_ttf" >&2
    cmake_build sdl2-ttf "$(source_of libsdl2-ttf libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
fi
# SDL2_ttf writes its pkg-config file only when built shared: the static one is described here.
if [ ! -f "$prefix/lib/pkgconfig/SDL2_ttf.pc" ]; then
    cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<PC
prefix=$prefix
Name: SDL2_ttf
Description: TrueType fonts for SDL2 (built for the web)
Version: $(basename "$(source_of libsdl2-ttf libsdl2-ttf)" | sed 's/^libsdl2-ttf-//; s/+.*//')
Requires: sdl2 freetype2
Libs: -L\${prefix}/lib -lSDL2_ttf
Cflags: -I\${prefix}/include/SDL2
PC
fi

if ! done_already sqlite3; then
    echo "web deps: SQLite" >&2
    dir=$(source_of sqlite3 sqlite3)
    gen=$cache/build/sqlite3-gen
    # The amalgamation is generated on the host (it needs tclsh), then compiled for the web.
    if [ ! -f "$gen/sqlite3.c" ]; then
        mkdir -p "$gen"
        (cd "$gen" && "$dir/configure" --disable-tcl >"$cache/build/sqlite3.log" &&
            make -j "$jobs" sqlite3.c >>"$cache/build/sqlite3.log")
    fi
    # One thread only in the browser; no extension loading (there is no dlopen).
    emcc -O2 -c "$gen/sqlite3.c" -o "$gen/sqlite3.o" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    emar rcs "$prefix/lib/libsqlite3.a" "$gen/sqlite3.o"
    cp "$gen/sqlite3.h" "$gen/sqlite3ext.h" "$prefix/include/"
    version=$(sed -n 's/^#define SQLITE_VERSION[[:space:]]*"\(.*\)"/\1/p' "$gen/sqlite3.h")
    cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine (built for the web)
Version: $version
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC
    touch "$prefix/.done-sqlite3"
fi

if ! done_already json; then
    # Header-only; copied into a folder of its own so that the web build never sees the host's
    # /usr/include (its glibc headers break emscripten's).
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
    touch "$prefix/.done-json"
fi

if ! done_already gtest; then
    echo "web deps: googletest" >&2
    # Built with the game's exception model: objects of both kinds cannot be linked together.
    cmake_build gtest /usr/src/googletest -Dgtest_disable_pthreads=ON \
        -DCMAKE_CXX_FLAGS=-fwasm-exceptions
fi
if ! done_already re2; then
    echo "web deps: RE2" >&2
    # The link detection in labels matches on RE2; built with the game's exception model too.
    # Debian's source leaves out the generated tables: they are made here as its Makefile does.
    dir=$(source_of re2 re2)
    [ -f "$dir/re2/perl_groups.cc" ] || perl "$dir/re2/make_perl_groups.pl" >"$dir/re2/perl_groups.cc"
    for t in casefold groups; do
        [ -f "$dir/re2/unicode_$t.cc" ] ||
            (cd "$dir/re2" && python3 "make_unicode_$t.py" >"unicode_$t.cc")
    done
    cmake_build re2 "$dir" -DRE2_BUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS=-fwasm-exceptions
fi
# The static RE2 is described here when its build wrote no pkg-config file.
if [ ! -f "$prefix/lib/pkgconfig/re2.pc" ]; then
    cat >"$prefix/lib/pkgconfig/re2.pc" <<PC
prefix=$prefix
Name: re2
Description: RE2 regular expressions (built for the web)
Version: $(basename "$(source_of re2 re2)" | sed 's/^re2-//')
Libs: -L\${prefix}/lib -lre2
Cflags: -I\${prefix}/include
PC
fi
echo "web deps: ready in $prefix" >&2
