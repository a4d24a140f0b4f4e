#!/usr/bin/env bash
# Installs what building and playing need (nothing of the tests), builds the release program
# without tests or benchmarks (the package preset) and starts the game. Every argument goes to
# the game: scripts/play.sh --data-dir DIR plays on the save in DIR, a fresh one when it is empty.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
# Only errors: a player is not told about the packaging tools this build does without.
cmake --preset package --log-level=ERROR >/dev/null
cmake --build --preset package --target upmerge -j "$(nproc)"
exec build/package/src/upmerge "$@"
