#!/usr/bin/env bash
# Installs what the web build needs and builds the C libraries the game links for the browser.
#
#   scripts/web-deps.sh            prints the folder of the built libraries (include/ and lib/)
#
# Debian packages: emscripten, chromium, fonttools and the fonts, when any is missing (as
# scripts/deps.sh does). The libraries come from Debian 12's own source packages, at the versions
# pinned below, fetched through a private sources list with deb-src entries (the machine's apt
# set-up is left as it is) and compiled with emcc into ~/.cache/upmerge-web/<key>, where the key
# names those versions, the compiler and this recipe; a folder that is there is used as it is.
# UPMERGE_WEB_CACHE moves the cache, UPMERGE_WEB_JOBS sets the parallel jobs (default: nproc).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(emscripten chromium python3-fonttools python3-brotli dpkg-dev tcl make cmake
  fonts-noto-core fonts-noto-cjk fonts-eurofurence librsvg2-bin imagemagick)

# Debian 12's source packages, exactly as it ships them.
SOURCES=(
  zlib=1:1.2.13.dfsg-1+deb12u1
  libpng1.6=1.6.39-2+deb12u6
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  sqlite3=3.40.1-2+deb12u2
  gmp=2:6.2.1+dfsg1-1.1
)
# Raised whenever the way the libraries are built below changes.
RECIPE=3
# Threads are on: the page is cross-origin isolated, so the game's worker threads (replay
# writer, remote values, analytics upload) run as they do on the desktop.
CFLAGS_WEB="-O2 -pthread"

install_missing() {
  local missing=() pkg
  # Node.js may come from elsewhere than Debian; only a machine without it gets Debian's.
  command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
  for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "upmerge: install these Debian packages as root: ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "upmerge: installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

cache_key() {
  { printf '%s\n' "${SOURCES[@]}" "recipe $RECIPE" "$CFLAGS_WEB"; emcc --version | head -n 1; } |
    sha256sum | cut -c1-16
}

# Downloads and unpacks the pinned source packages into $1 through a private apt state.
fetch_sources() {
  local work="$1" apt="$1/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$work/src"
  cat >"$apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o "Dir::State::status=$apt/status" -o APT::Sandbox::User=root)
  : >"$apt/status"
  apt-get "${opts[@]}" update -qq
  (cd "$work/src" && apt-get "${opts[@]}" source -qq "${SOURCES[@]}" >/dev/null)
}

# Compiles C files into the static library lib/$1.a; the rest of the arguments are flags and
# files ("--" separates them).
compile_archive() {
  local name="$1" flags=() files=() seen=0 objs=()
  shift
  for arg in "$@"; do
    if [ "$arg" = "--" ]; then seen=1; elif [ $seen -eq 0 ]; then flags+=("$arg"); else files+=("$arg"); fi
  done
  local dir="$BUILD/obj/$name"
  mkdir -p "$dir"
  local i file
  for i in "${!files[@]}"; do
    objs+=("$dir/$i.o")
  done
  for i in "${!files[@]}"; do
    printf '%s\0' "emcc $CFLAGS_WEB ${flags[*]} -c ${files[$i]} -o $dir/$i.o"
  done | xargs -0 -P "$JOBS" -I{} sh -c '{}'
  emar rcs "$PREFIX/lib/$name.a" "${objs[@]}"
}

build_libraries() {
  local s="$BUILD/src"
  local zlib png ft hb sdl ttf img mix sqlite gmp
  zlib="$(echo "$s"/zlib-*/)" png="$(echo "$s"/libpng1.6-*/)" ft="$(echo "$s"/freetype-*/)"
  hb="$(echo "$s"/harfbuzz-*/)" sdl="$(echo "$s"/libsdl2-2*/)" ttf="$(echo "$s"/libsdl2-ttf-*/)"
  img="$(echo "$s"/libsdl2-image-*/)" mix="$(echo "$s"/libsdl2-mixer-*/)"
  sqlite="$(echo "$s"/sqlite3-*/)" gmp="$(echo "$s"/gmp-*/)"
  mkdir -p "$PREFIX/lib" "$PREFIX/include/SDL2"

  echo "== $((SECONDS - started)) s: zlib" >&2
  compile_archive libz -DHAVE_UNISTD_H -- "$zlib"{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$zlib"zlib.h "$zlib"zconf.h "$PREFIX/include/"

  echo "== $((SECONDS - started)) s: libpng" >&2
  cp "$png"scripts/pnglibconf.h.prebuilt "$png"pnglibconf.h
  compile_archive libpng -I"$PREFIX/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$png"{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$png"png.h "$png"pngconf.h "$png"pnglibconf.h "$PREFIX/include/"

  echo "== $((SECONDS - started)) s: freetype" >&2
  emcmake cmake -S "$ft" -B "$BUILD/freetype" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    >/dev/null
  cmake --build "$BUILD/freetype" -j "$JOBS" --target install >/dev/null

  echo "== $((SECONDS - started)) s: harfbuzz" >&2
  mkdir -p "$BUILD/obj/hb"
  em++ $CFLAGS_WEB -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT=0 \
    -I"$PREFIX/include/freetype2" -c "$hb"src/harfbuzz.cc -o "$BUILD/obj/hb/harfbuzz.o"
  emar rcs "$PREFIX/lib/libharfbuzz.a" "$BUILD/obj/hb/harfbuzz.o"
  mkdir -p "$PREFIX/include/harfbuzz"
  cp "$hb"src/hb*.h "$PREFIX/include/harfbuzz/"

  echo "== $((SECONDS - started)) s: SDL2" >&2
  emcmake cmake -S "$sdl" -B "$BUILD/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON >/dev/null
  cmake --build "$BUILD/sdl2" -j "$JOBS" --target install >/dev/null

  local sdlflags=(-I"$PREFIX/include/SDL2" -I"$PREFIX/include")
  echo "== $((SECONDS - started)) s: SDL2_ttf" >&2
  compile_archive libSDL2_ttf "${sdlflags[@]}" -I"$PREFIX/include/freetype2" \
    -I"$PREFIX/include/harfbuzz" -DTTF_USE_HARFBUZZ=1 -- "$ttf"SDL_ttf.c
  cp "$ttf"SDL_ttf.h "$PREFIX/include/SDL2/"

  echo "== $((SECONDS - started)) s: SDL2_image" >&2
  compile_archive libSDL2_image "${sdlflags[@]}" -DLOAD_PNG -DLOAD_SVG -DLOAD_BMP -- \
    "$img"{IMG,IMG_png,IMG_svg,IMG_bmp,IMG_stb,IMG_gif,IMG_jpg,IMG_jxl,IMG_lbm,IMG_pcx,IMG_pnm,IMG_qoi,IMG_tga,IMG_tif,IMG_webp,IMG_xcf,IMG_xpm,IMG_xv,IMG_xxx,IMG_avif}.c
  cp "$img"include/SDL_image.h "$PREFIX/include/SDL2/" 2>/dev/null || cp "$img"SDL_image.h "$PREFIX/include/SDL2/"

  echo "== $((SECONDS - started)) s: SDL2_mixer" >&2
  compile_archive libSDL2_mixer "${sdlflags[@]}" -I"$mix"include -I"$mix"src -I"$mix"src/codecs \
    -DMUSIC_OGG -DOGG_USE_STB -DMUSIC_WAV -- "$mix"src/*.c "$mix"src/codecs/*.c
  cp "$mix"include/SDL_mixer.h "$PREFIX/include/SDL2/"

  echo "== $((SECONDS - started)) s: SQLite" >&2
  # The single-file form is generated from the source tree by its own native tools.
  (cd "$sqlite" && mkdir -p native && cd native && ../configure >/dev/null && make -s sqlite3.c >/dev/null)
  # One tab holds the store (the page takes a lock first), so the log's index lives in the
  # process's memory (exclusive locking) rather than in a shared-memory file the browser lacks.
  compile_archive libsqlite3 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -- \
    "$sqlite"native/sqlite3.c
  cp "$sqlite"native/sqlite3.h "$PREFIX/include/"

  echo "== $((SECONDS - started)) s: mini-gmp" >&2
  compile_archive libgmp -- "$gmp"mini-gmp/mini-gmp.c
  cp "$gmp"mini-gmp/mini-gmp.h "$PREFIX/include/mini-gmp.h"
  # The game includes <gmp.h>; mini-gmp carries the part of its interface the game uses.
  printf '#pragma once\n#include "mini-gmp.h"\n' >"$PREFIX/include/gmp.h"

  printf '%s\n' "${SOURCES[@]}" >"$PREFIX/VERSIONS"
}

install_missing
# emcc's JavaScript tools need Debian's node modules (acorn), which a Node.js from elsewhere
# does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
CACHE="${UPMERGE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/upmerge-web}"
JOBS="${UPMERGE_WEB_JOBS:-$(nproc)}"
PREFIX="$CACHE/$(cache_key)"
if [ ! -f "$PREFIX/VERSIONS" ]; then
  BUILD="$(mktemp -d "${TMPDIR:-/tmp}/upmerge-web-libs.XXXXXX")"
  trap 'rm -rf "$BUILD"' EXIT
  rm -rf "$PREFIX"
  started=$SECONDS
  echo "upmerge: building the web libraries into $PREFIX" >&2
  fetch_sources "$BUILD" >&2
  build_libraries >&2
  echo "upmerge: the web libraries took $((SECONDS - started)) s with $JOBS jobs" >&2
fi
echo "$PREFIX"
