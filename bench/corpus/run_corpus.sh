#!/bin/sh
# The corpus runner on the small collection make_corpus.py writes: each
# program run for SECONDS of emulated time on the machine chosen for it.
#   usage: bench/corpus/run_corpus.sh [BUILD_DIR] [SECONDS]
set -e
BUILD_DIR=${1:-build}
SECONDS_RUN=${2:-10}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 "$(dirname "$0")/make_corpus.py" "$WORK" "$BUILD_DIR/korvane-cli"
"$BUILD_DIR/korvane-corpus" "$WORK" --seconds "$SECONDS_RUN"
