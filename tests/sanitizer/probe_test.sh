#!/bin/sh
# The sanitizer suite fails when a sanitizer fires: for each kind of fault,
# the probe ends with the sanitizers' own status (never 0, never the 1 of
# a refused file), leaves a report, and check_reports.sh then fails; with
# no fault it exits 0, leaves none, and the check passes. The sanitizers of
# one process share one exit code. UndefinedBehaviorSanitizer's reports (GCC's
# runtime) go to stderr whatever log_path says: its fault is caught by the
# status alone.
#   usage: probe_test.sh PROBE CHECK SCRATCH STATUS
PROBE=$1 CHECK=$2 SCRATCH=$3 STATUS=$4
set -u
fail() { echo "FAIL: $*"; exit 1; }
for case in "heap $STATUS" "overflow $STATUS" "leak $STATUS" "none 0"; do
  set -- $case
  rm -rf "$SCRATCH"; mkdir -p "$SCRATCH"
  ASAN_OPTIONS="detect_leaks=1:exitcode=$STATUS:log_path=$SCRATCH/asan" \
  UBSAN_OPTIONS="halt_on_error=1:exitcode=$STATUS:log_path=$SCRATCH/ubsan" \
  LSAN_OPTIONS="exitcode=$STATUS" \
    "$PROBE" "$1" > /dev/null 2>&1
  status=$?
  [ "$status" = "$2" ] || fail "probe $1 exited with $status, not $2"
  if [ "$1" = overflow ]; then
    :
  elif [ "$1" = none ]; then
    sh "$CHECK" "$SCRATCH" > /dev/null || fail "no fault, yet the check failed"
  else
    ! sh "$CHECK" "$SCRATCH" > /dev/null || fail "probe $1 left no report the check sees"
  fi
done
rm -rf "$SCRATCH"
echo "every fault failed the check"
