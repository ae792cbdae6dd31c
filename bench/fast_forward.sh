#!/bin/sh
# Fast-forward on the desktop as a user gets it, under Xvfb with SDL's dummy
# audio driver: Tab held for a stretch of wall time on the Alice 90 and on
# the MC-10, each at its built-in firmware's prompt (the speed the window
# reports twice a second: emulated seconds per wall second); then the time
# from `korvane --run FILE` to the program's start, for a 16 KB machine-code
# program on the built-in firmware (the MC-10 with 16 KB more, Korvane
# BASIC's CLOADM and EXEC; the Alice 90, the monitor's L and G).
#   usage: bench/fast_forward.sh [BUILD_DIR] [SECONDS]
set -e
BUILD_DIR=${1:-build}
SECONDS_HELD=${2:-10}
KORVANE=$(cd "$BUILD_DIR" && pwd)/korvane
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# 16 KB at 0x4400 (below the stack and strings Korvane BASIC keeps at the top
# of RAM): NOPs, then RTS; runs from its load address.
python3 - "$WORK/big.k7" <<'PY'
import sys
def block(kind, data):
    out = bytes([0x55] * 15 + [0x3C, kind, len(data)]) + bytes(data)
    return out + bytes([(kind + len(data) + sum(data)) & 0xFF, 0x55])
code = [0x01] * (16384 - 1) + [0x39]
tape = block(0, list(b"BIG     ") + [2, 0, 0, 0x44, 0x00, 0x44, 0x00])
for i in range(0, len(code), 255):
    tape += block(1, code[i:i + 255])
tape += block(0xFF, [])
open(sys.argv[1], "wb").write(tape)
PY

cat > "$WORK/inside.sh" <<'INSIDE'
set -e
cd "$WORK"
for machine in 3 0; do
  rm -f korvane.ini
  SDL_AUDIODRIVER=dummy KORVANE_REPORT_PACE=1 "$KORVANE" --home "$WORK" --machine $machine 2> "$WORK/stderr" &
  PID=$!
  sleep 4
  # A first run shows the About box: Enter closes it.
  xdotool key Return || true
  sleep 1
  WID=$(xdotool search --onlyvisible --pid $PID | head -1)
  xdotool mousemove 100 100 windowfocus --sync "$WID"
  xdotool keydown Tab
  sleep "$SECONDS_HELD"
  xdotool keyup Tab
  sleep 1
  kill -TERM $PID; wait $PID || true
  echo "machine $machine, Tab held $SECONDS_HELD s:"
  grep 'fast-forward' "$WORK/stderr" | sed 1d | awk '{print $3}' | tr -d x | sort -n |
    awk '{v[NR]=$1} END {if (NR) printf "  %d measures, x%.0f..x%.0f, median x%.0f\n", NR, v[1], v[NR], v[int((NR+1)/2)]}'
done
for machine in 4 3; do
  for run in 1 2 3; do
    SDL_AUDIODRIVER=dummy KORVANE_REPORT_FIRST_FRAME=1 "$KORVANE" --home "$WORK" --machine $machine --run "$WORK/big.k7" \
      2> "$WORK/stderr" &
    PID=$!
    sleep 5
    kill -TERM $PID; wait $PID || true
    echo "machine $machine, korvane --run big.k7 (16 KB): $(grep -E 'first frame|program started' "$WORK/stderr" | tr '\n' ' ')"
  done
done
INSIDE
WORK="$WORK" KORVANE="$KORVANE" SECONDS_HELD="$SECONDS_HELD" \
  xvfb-run -a -s "-screen 0 1280x1024x24" sh "$WORK/inside.sh"
