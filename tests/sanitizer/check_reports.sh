#!/bin/sh
# Fails when any process of the sanitizer suite left a sanitizer report:
# the tests' processes write them to files under DIR (log_path), so a report
# counts even from a child whose output a test swallowed or whose status it
# did not check. A file holding only the list of suppressed leaks is no
# report.
#   usage: tests/sanitizer/check_reports.sh DIR
DIR=$1
found=0
for report in "$DIR"/*; do
  [ -f "$report" ] || continue
  grep -q -e "ERROR: " -e "runtime error" -e "SUMMARY: " "$report" || continue
  if [ "$found" = 0 ]; then echo "sanitizer reports in $DIR:"; fi
  found=1
  echo "--- $report"
  head -60 "$report"
done
[ "$found" = 0 ]
