#!/usr/bin/env bash
# Builds the page with its test hook and runs the browser tests (tests/web) in the system's
# Chromium through playwright-core, pinned in package-lock.json. The desktop program the tests
# compare with is build/ci/src/upmerge (UPMERGE_BIN names another).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/web.sh build --test
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
# One file at a time (each starts its own server and browser); Debian 12's Node 18 has no
# --test-concurrency.
status=0
for file in tests/web/*.test.mjs; do
  node --test "$file" || status=1
done
exit $status
