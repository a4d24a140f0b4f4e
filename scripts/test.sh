#!/usr/bin/env bash
# Installs what the tests need besides building and playing, builds everything (warnings as
# errors) and runs every test; ends with CTest's summary. The one argument is the preset (ci).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
preset="${1:-ci}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_AUDIODRIVER=dummy
ctest --preset "$preset"
