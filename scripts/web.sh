#!/usr/bin/env bash
# The game as a web page.
#
#   scripts/web.sh build [--test]    builds the page into build/web/ (--test: with the test hook
#                                    window.upmerge.state())
#   scripts/web.sh serve [--port N]  serves build/web/ on 127.0.0.1 (default port 8080)
#
# Both install what they miss (scripts/web-deps.sh: emscripten, chromium, fonttools and the
# browser build of the C libraries, kept in ~/.cache/upmerge-web). The page's files: index.html,
# upmerge.js/.wasm/.worker.js (the program), upmerge-data.js/.data (assets and subset fonts), the
# manifest, the service worker and the icons.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
command="${1:-}"
shift || true

build() {
  local test=OFF
  while [ $# -gt 0 ]; do
    case "$1" in
      --test) test=ON ;;
      *) echo "web.sh build: unknown option $1" >&2; exit 2 ;;
    esac
    shift
  done
  local prefix
  prefix="$("$root/scripts/web-deps.sh")"
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  local objects="$root/build/web-obj"
  local out="$root/build/web"
  emcmake cmake -S "$root" -B "$objects" -DCMAKE_BUILD_TYPE=Release -DUPMERGE_WEB_PREFIX="$prefix" \
    -DUPMERGE_BUILD_TESTS=OFF -DUPMERGE_BUILD_BENCH=OFF -DUPMERGE_WEB_TEST="$test" >/dev/null
  cmake --build "$objects" -j "${UPMERGE_WEB_JOBS:-$(nproc)}" --target upmerge_page

  rm -rf "$out"
  mkdir -p "$out/icons"
  local fonts="$objects/fonts"
  if [ ! -f "$fonts/stamp" ] || [ -n "$(find "$root/assets/Config" "$root/scripts/web-fonts.py" -newer "$fonts/stamp" | head -n 1)" ]; then
    rm -rf "$fonts"
    /usr/bin/python3 "$root/scripts/web-fonts.py" "$root/assets" "$fonts"
    touch "$fonts/stamp"
  fi
  # The assets where the program finds installed ones, the fonts where it finds Debian's.
  (cd "$out" && /usr/bin/python3 /usr/share/emscripten/tools/file_packager.py upmerge.data \
    --preload "$root/assets@/usr/share/upmerge/assets" \
    --preload "$fonts/truetype@/usr/share/fonts/truetype" \
    --preload "$fonts/opentype@/usr/share/fonts/opentype" \
    --exclude '*.sh' --js-output=upmerge-data.js 2>&1 >/dev/null | grep -v '^Remember to build' >&2 || true)
  [ -s "$out/upmerge.data" ] || { echo "upmerge: packing the assets failed" >&2; exit 1; }
  cp "$objects"/src/upmerge.js "$objects"/src/upmerge.wasm "$objects"/src/upmerge.worker.js "$out/"
  cp "$root"/web/index.html "$root"/web/manifest.webmanifest "$root"/web/sw.js "$out/"
  for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$root/packaging/io.github.upmerge.Upmerge.svg" \
      -o "$out/icons/upmerge-$size.png"
  done
  # The service worker caches every file of this build under a name that changes with them.
  local version
  version="$(cd "$out" && find . -type f ! -name sw.js | sort | xargs sha256sum | sha256sum | cut -c1-12)"
  local files
  files="$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | sort | sed 's|.*|  "&",|')"
  /usr/bin/python3 - "$out/sw.js" "$version" "$files" <<'PY'
import sys
path, version, files = sys.argv[1:]
text = open(path).read().replace("@VERSION@", version).replace("  @FILES@", files)
open(path, "w").write(text)
PY
  if [ "$test" = ON ]; then
    sed -i 's|<!-- @TEST_HOOK@ -->|<script>window.upmergeTestBuild = true;</script>|' "$out/index.html"
  fi
  echo "upmerge: the page is in $out ($(du -sh "$out" | cut -f1))"
}

serve() {
  local port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port="$2"; shift ;;
      *) echo "web.sh serve: unknown option $1" >&2; exit 2 ;;
    esac
    shift
  done
  [ -f "$root/build/web/index.html" ] || build
  exec /usr/bin/python3 "$root/scripts/web-serve.py" "$root/build/web" "$port"
}

case "$command" in
  build) build "$@" ;;
  serve) serve "$@" ;;
  *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
