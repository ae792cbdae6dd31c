#!/bin/sh
# Runs the browser test (or, with --tools-only, only installs its tools): the page of WEB_DIR/site in headless Chromium, compared
# with the headless runner CLI. puppeteer-core comes from the npm registry
# into WEB_DIR/test-tools once; it drives the system's chromium and never
# downloads a browser of its own.
set -e
WEB_DIR=$1
CLI=$2
HERE=$(dirname "$0")
TOOLS=$WEB_DIR/test-tools
PUPPETEER_VERSION=26.3.0
if [ ! -f "$TOOLS/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$TOOLS"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$TOOLS" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$PUPPETEER_VERSION"
fi
[ "$3" = --tools-only ] && exit 0
exec node "$HERE/browser_test.mjs" "$WEB_DIR/site" "$CLI" "$TOOLS/node_modules"
