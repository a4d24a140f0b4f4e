#!/usr/bin/env bash
# Builds the release program and starts the game; extra arguments go to upmerge.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target upmerge -j "$(nproc)"
exec build/release/src/upmerge "$@"
