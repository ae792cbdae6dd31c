#!/bin/sh
# Runs every fuzz target (fuzz/targets.txt) from its corpus, briefly as
# `make test` does: a finding (a crash, a sanitizer report, a leak, a hang)
# fails the run and leaves the input that caused it in the folder named in
# the message. With "keep" (`make fuzz`), the inputs a run found that reach
# something new are added to fuzz/corpus/TARGET, so later runs start from
# them. JOBS targets run at once (1 by default: one after the other).
#   usage: fuzz/run_short.sh FUZZ_BUILD_DIR [SECONDS_EACH [keep|nokeep [JOBS]]]
set -e
BUILD=$(cd "$1" && pwd)
SECONDS_EACH=${2:-2}
KEEP=${3:-}
JOBS=${4:-1}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# A run for one target (below) shares its caller's folder.
OUT=${5:-$(mktemp -d /tmp/korvane-fuzz-run-XXXXXX)}

# One target: its log, its findings and its verdict ("ok", "finding" or
# "merge failed") stay in $OUT/TARGET.
run_target() {
  target=$1
  mkdir -p "$OUT/$target/new" "$ROOT/fuzz/corpus/$target"
  # New inputs go to a scratch folder: the committed corpus stays as it is.
  if ! (cd "$OUT/$target" && "$BUILD/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=20 \
          -rss_limit_mb=2560 -print_final_stats=1 new "$ROOT/fuzz/corpus/$target" > log 2>&1); then
    echo finding > "$OUT/$target/verdict"
    return
  fi
  if [ "$KEEP" = keep ]; then
    # Only the new inputs that reach a branch nothing in the corpus reaches
    # (hit counts aside, which would keep thousands), the fewest that do;
    # what the corpus holds stays, the named seeds among it.
    (cd "$OUT/$target" && "$BUILD/fuzz_$target" -set_cover_merge=1 -use_counters=0 -timeout=20 \
       -rss_limit_mb=2560 "$ROOT/fuzz/corpus/$target" new > merge.log 2>&1) || {
      echo "merge failed" > "$OUT/$target/verdict"
      return
    }
  fi
  echo ok > "$OUT/$target/verdict"
}

# JOBS at a time, each next one started as soon as any has ended: xargs
# keeps the count, the script runs again as "one TARGET" for each.
if [ "${ONE_TARGET:-}" ]; then
  run_target "$ONE_TARGET"
  exit 0
fi
export OUT KEEP SECONDS_EACH
tr -s ' \n' '\n' < "$ROOT/fuzz/targets.txt" | grep . |
  xargs -P "$JOBS" -I{} env ONE_TARGET={} sh "$0" "$BUILD" "$SECONDS_EACH" "$KEEP" 1 "$OUT"

found=0
for target in $(cat "$ROOT/fuzz/targets.txt"); do
  log="$OUT/$target/log"
  verdict=$(cat "$OUT/$target/verdict" 2>/dev/null || echo finding)
  if [ "$verdict" != ok ]; then
    [ "$verdict" = finding ] || log="$OUT/$target/merge.log"
    tail -40 "$log"
    echo "fuzz_$target: $verdict; see $OUT/$target"
    found=1
    continue
  fi
  echo "fuzz_$target: $(grep -m1 stat::number_of_executed_units "$log" | awk '{print $2}') runs in" \
       "$(grep -m1 'Done [0-9]* runs in' "$log" | sed 's/.* in \([0-9]*\) second.*/\1/') s, no finding"
done
[ "$found" = 0 ] || exit 1
rm -rf "$OUT"
