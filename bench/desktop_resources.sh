#!/bin/sh
# Measures the desktop application as a user runs it: idle at the built-in
# firmware's prompt under Xvfb with SDL's dummy audio driver, it reports the
# time to the first frame, the processor time it takes over a stretch of
# wall time (from /proc: user + system time of the process), its resident
# memory, and the emulation's pace while idle, while a menu is open and
# while the window is being resized. Each pace line also says how much
# sound was still queued when the timer woke, and how often none was (a gap
# in the sound).
#   usage: bench/desktop_resources.sh [BUILD_DIR] [SECONDS]
set -e
BUILD_DIR=${1:-build}
SECONDS_MEASURED=${2:-20}
KORVANE=$(cd "$BUILD_DIR" && pwd)/korvane
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Default settings, so no About box waits for a click.
printf '\004\000\013\007\003\350\000\000\310\000\310\000\000\360\000\004\000\000\000' > "$WORK/korvane.ini"

cat > "$WORK/inside.sh" <<'INSIDE'
set -e
cd "$WORK"
SDL_AUDIODRIVER=dummy KORVANE_REPORT_FIRST_FRAME=1 KORVANE_REPORT_PACE=1 "$KORVANE" 2> "$WORK/stderr" &
PID=$!
sleep 3
ticks() { awk '{print $14 + $15}' /proc/$PID/stat; }
hz=$(getconf CLK_TCK)
before=$(ticks); sleep "$SECONDS_MEASURED"; after=$(ticks)
echo "idle at the prompt: $(echo "$before $after $hz $SECONDS_MEASURED" | awk '{printf "%.2f", ($2-$1)*100/($3*$4)}')% of one core over $SECONDS_MEASURED s (load average $(cut -d' ' -f1 /proc/loadavg))"
grep pace "$WORK/stderr" | sed 's/^/  idle: /'
grep -E 'VmRSS|VmHWM' /proc/$PID/status | tr -s ' \t' ' '
WID=$(xdotool search --onlyvisible --pid $PID | head -1)
xdotool mousemove 100 100 windowfocus --sync "$WID"
echo "pace marks before the menu: $(grep -c pace "$WORK/stderr")"
xdotool key alt+f
sleep 11
echo "a menu open for 11 s: $(grep pace "$WORK/stderr" | tail -1)"
xdotool key Escape Escape
i=0
while [ $i -lt 55 ]; do
  xdotool windowsize "$WID" $((500 + (i % 10) * 30)) $((400 + (i % 10) * 20))
  sleep 0.2
  i=$((i + 1))
done
echo "resized 55 times in 11 s: $(grep pace "$WORK/stderr" | tail -1)"
kill -TERM $PID; wait $PID || true
grep 'first frame' "$WORK/stderr"
INSIDE
WORK="$WORK" KORVANE="$KORVANE" SECONDS_MEASURED="$SECONDS_MEASURED" \
  xvfb-run -a -s "-screen 0 1280x1024x24" sh "$WORK/inside.sh"
