#!/usr/bin/env bash
# Builds the release program and its Debian package (build/package/upmerge_<version>_<arch>.deb)
# and checks both as a player's machine would see them: `cmake --install` into a scratch prefix
# (every file in place, the desktop entry, the metainfo and the man page validated), the package's
# fields and contents, and the game started from the install tree and from the unpacked package,
# where it must find its assets beside itself. With --install (CI does it), as root or with
# passwordless sudo, the package is also installed with apt-get, /usr/bin/upmerge is started,
# and the package is removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

install_for_real=false
[ "${1:-}" = "--install" ] && install_for_real=true

id=io.github.upmerge.Upmerge
build=build/package
scratch="$(mktemp -d)"
installed_by_us=false
SUDO=()
cleanup() {
  if $installed_by_us; then
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get remove --purge -y -qq upmerge \
      >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package: $*" >&2
  exit 1
}

# Runs the game as a player would: no override, and the XDG data folders empty, so that it has to
# find its assets beside itself. Checks --version and a screenshot of the home screen, which must
# be the build tree's picture to the byte: an asset left out of the install would show.
start_game() {
  local program="$1" where="$2"
  local version
  version="$(env -u UPMERGE_ASSETS_DIR "$program" --version)"
  [ "$version" = "upmerge $project_version" ] || fail "$where: --version printed '$version'"
  local shot="$scratch/$where.png"
  (cd "$scratch" && env -u UPMERGE_ASSETS_DIR XDG_DATA_HOME="$scratch/no-home" \
    XDG_DATA_DIRS="$scratch/no-dirs" SDL_AUDIODRIVER=dummy \
    "$program" --screenshot "$shot" --state home --frames 2 2>"$scratch/$where.log") ||
    { cat "$scratch/$where.log" >&2; fail "$where: the screenshot failed"; }
  file "$shot" | grep -q "PNG image data, 1080 x 1920" || fail "$where: no 1080×1920 PNG"
  [ "$where" = build ] || cmp -s "$shot" "$scratch/build.png" ||
    fail "$where: the home screen differs from the build tree's"
  echo "$where: $version, screenshot $(stat -c %s "$shot") bytes"
}

echo "== release build"
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
project_version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"

start_game "$PWD/$build/src/upmerge" build

echo "== install tree"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/upmerge share/upmerge/assets/Config/Player.json \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" share/man/man6/upmerge.6.gz; do
  [ -f "$prefix/$file" ] || fail "the install has no $file"
done
for size in 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" |
    grep -q "PNG image data, $size x $size" || fail "no ${size}×$size icon"
done
[ -z "$(find "$prefix" -name '*.sh')" ] || fail "a maintainer's script was installed"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The whole tree: the metainfo, its launchable desktop entry and the icon it names.
appstreamcli validate-tree --no-net "$prefix"
man_warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man6/upmerge.6.gz" 2>&1 >/dev/null)"
man_warnings+="$(zcat "$prefix/share/man/man6/upmerge.6.gz" | groff -man -ww -z 2>&1)"
[ -z "$man_warnings" ] || { echo "$man_warnings" >&2; fail "the man page has warnings"; }
# Every option that the program's help lists is described in the man page.
man_source="$(zcat "$prefix/share/man/man6/upmerge.6.gz")"
for command in "" sim stats prefs "prefs get" "prefs set" "prefs list" "prefs delete"; do
  # shellcheck disable=SC2086 # the command's words are separate arguments
  "$prefix/bin/upmerge" $command --help
done | grep -oE -- '--[a-z][a-z-]*' | sort -u | while read -r option; do
  grep -qF -- "${option//-/\\-}" <<<"$man_source" || fail "the man page lacks $option"
done
echo "install tree: $(du -sh --apparent-size "$prefix" | cut -f1), $(find "$prefix" -type f | wc -l) files"
start_game "$prefix/bin/upmerge" prefix

echo "== Debian package"
rm -f "$build"/upmerge_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/upmerge_*.deb)"
dpkg-deb --info "$deb" >"$scratch/info"
dpkg-deb --contents "$deb" >"$scratch/contents"
for field in "Package: upmerge" "Version: $project_version" "Section: games" "Maintainer: "; do
  grep -q "^ $field" "$scratch/info" || fail "the package has no '$field'"
done
for needed in libsdl2-2.0-0 libsdl2-image libsdl2-mixer libsdl2-ttf libsqlite3 libcurl4 \
  fonts-noto-core fonts-noto-cjk fontconfig; do
  grep "^ Depends:" "$scratch/info" | grep -q "$needed" || fail "the package does not depend on $needed"
done
for file in ./usr/bin/upmerge ./usr/share/upmerge/assets/Config/Player.json \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  ./usr/share/man/man6/upmerge.6.gz; do
  grep -q " $file\$" "$scratch/contents" || fail "the package has no $file"
done
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
grep "^ Depends:" "$scratch/info"
dpkg -x "$deb" "$scratch/root"
start_game "$scratch/root/usr/bin/upmerge" unpacked

if $install_for_real; then
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      SUDO=(sudo -n)
    else
      echo "installed: skipped (neither root nor passwordless sudo)"
      exit 0
    fi
  fi
  if dpkg-query -W -f='${Status}' upmerge 2>/dev/null | grep -q "install ok installed"; then
    echo "installed: skipped (an upmerge package is already installed here)"
    exit 0
  fi
  echo "== installed with apt-get"
  installed_by_us=true
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "$(realpath "$deb")" \
    >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; fail "apt-get install failed"; }
  [ "$(command -v upmerge)" = /usr/bin/upmerge ] || fail "apt-get installed no /usr/bin/upmerge"
  start_game /usr/bin/upmerge installed
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get remove --purge -y -qq upmerge \
    >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; fail "apt-get remove failed"; }
  installed_by_us=false
  [ ! -e /usr/bin/upmerge ] && [ ! -e /usr/share/upmerge ] || fail "the removal left files behind"
  echo "installed, started and removed again"
fi
echo "package checks: ${SECONDS} s"
