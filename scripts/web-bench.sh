#!/usr/bin/env bash
# The page's budgets (bench/web/budget.mjs): builds the test page and measures it in headless
# Chromium; prints one JSON object.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/web.sh build --test >&2
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >&2
node bench/web/budget.mjs
