#!/usr/bin/env bash
# Installs the Debian packages one use of the sources needs, when any is missing:
#   scripts/deps.sh play       building the program and playing it (scripts/play.sh)
#   scripts/deps.sh [test]     that, and the tests, the checks and the Debian package (the rest)
#   scripts/deps.sh USE --list prints the packages of USE, one a line, and installs nothing
# It names what it will install before it asks for root (sudo, else su), and does nothing when
# everything is there.
set -euo pipefail

# One list per use. A new use adds its function here and its line in packages_for.
play_packages() {
  echo cmake g++ make pkg-config
  echo libsqlite3-dev libspdlog-dev nlohmann-json3-dev libcli11-dev libtweeny-dev
  echo libcurl4-openssl-dev libgmp-dev
  echo libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  # The texts are drawn with these, found by path or through fontconfig.
  echo fonts-noto-core fonts-noto-cjk fontconfig
}

test_packages() {
  echo googletest libgtest-dev libgmock-dev libbenchmark-dev
  echo clang clang-format libclang-rt-14-dev fonts-eurofurence
  # The real window under an X server, driven by keys.
  echo xvfb xauth xdotool
  # The install and the Debian package (scripts/package.sh): the icons rendered from their SVG,
  # the package's library dependencies, and the checks of the desktop entry, metainfo and man page.
  echo librsvg2-bin dpkg-dev file desktop-file-utils appstream man-db groff-base
}

packages_for() {
  case "$1" in
    play) play_packages ;;
    test) play_packages && test_packages ;;
    *)
      echo "usage: scripts/deps.sh [play|test] [--list]" >&2
      return 2
      ;;
  esac
}

purpose_of() {
  case "$1" in
    play) echo "building and playing" ;;
    test) echo "the tests" ;;
  esac
}

use="${1:-test}"
list="$(packages_for "$use")"
read -r -a packages <<<"${list//$'\n'/ }"
if [ "${2:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "upmerge: $(purpose_of "$use") need ${#missing[@]} Debian packages that are not installed:"
echo "${missing[*]}" | fold -s -w 96 | sed 's/ *$//; s/^/  /'
# Root directly, through sudo where this user may use it, else through su at a terminal.
if [ "$(id -u)" -eq 0 ]; then
  root=direct
  echo "upmerge: installing them with apt-get"
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  root=sudo
  echo "upmerge: installing them with sudo apt-get (sudo may ask for your password)"
elif [ -t 0 ]; then
  root=su
  echo "upmerge: installing them with apt-get as root (su asks for root's password)"
else
  echo "upmerge: install them as root (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi

# One command as root, so that a password is asked for once.
install=(sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"'
  sh "${missing[@]}")
case "$root" in
  direct) "${install[@]}" ;;
  sudo) sudo "${install[@]}" ;;
  su) su root -c "$(printf '%q ' "${install[@]}")" ;;
esac
