#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ clang make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libspdlog-dev nlohmann-json3-dev libcli11-dev libtweeny-dev libcurl4-openssl-dev
  libgmp-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-noto-core fonts-noto-cjk fonts-eurofurence
  clang-format libclang-rt-14-dev xvfb xauth xdotool
  # The install and the Debian package (scripts/package.sh): the icons rendered from their SVG,
  # the package's library dependencies, and the checks of the desktop entry, metainfo and man page.
  librsvg2-bin dpkg-dev file fontconfig desktop-file-utils appstream man-db groff-base
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  SUDO=(sudo)
else
  echo "upmerge: these Debian packages are missing: ${missing[*]}" >&2
  echo "upmerge: install them as root (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi

echo "upmerge: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${missing[@]}"
