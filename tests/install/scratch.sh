# Sourced by the install checks, whose $1 is the build folder, after they set
# CHECK to their name: sets BUILD, WORK (a scratch folder removed at exit)
# and fail.
set -eu
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/korvane-$CHECK-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
