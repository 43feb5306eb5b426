#!/usr/bin/env bash
# The browser end-to-end test of build-web/ (make test-web; --bench adds the browser figures).
# puppeteer-core comes from npm into a cache outside the clone and drives Debian's Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
version=26.3.0
modules="${MIXCUP_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/mixcup-web}/node-puppeteer-core-$version"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    mkdir -p "$modules"
    (cd "$modules" && npm install --no-audit --no-fund --silent "puppeteer-core@$version")
fi
shots="${MIXCUP_SHOTS_DIR:-$root/build-web/shots}"
mkdir -p "$shots"
NODE_PATH="$modules/node_modules" timeout 600 node "$root/tools/web/browser_test.cjs" \
    "${WEB_BUILD:-$root/build-web}" "$shots" "$@"
