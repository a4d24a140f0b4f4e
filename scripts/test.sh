#!/usr/bin/env bash
# Builds everything (warnings as errors) and runs every test; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset="${1:-ci}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_AUDIODRIVER=dummy
ctest --preset "$preset"
