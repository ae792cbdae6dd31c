#!/bin/sh
# assemble.sh SOURCE OUTPUT LISTING: crasm always exits 0, so a failed
# assembly is told by its listing; the stale output is removed first so
# that nothing old is ever embedded.
set -e
source=$1
output=$2
listing=$3
rm -f "$output"
cd "$(dirname "$source")"
crasm -o "$output" "$(basename "$source")" > "$listing" 2>/dev/null || true
if ! grep -q 'ERRORS: *0$' "$listing" || [ ! -s "$output" ]; then
  grep -A1 '^>>' "$listing" >&2 || true
  echo "assemble.sh: $source failed, see $listing" >&2
  rm -f "$output"
  exit 1
fi
