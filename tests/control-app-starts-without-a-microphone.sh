#!/usr/bin/env bash
# Corvane Control on Debian's real hidraw backend, on a machine without the microphone:
# its window comes up, it keeps polling past its waiting ticks without an error, and it
# quits when asked.  Usage: control-app-starts-without-a-microphone.sh CORVANE_CONTROL
set -euo pipefail
app=$1

exec xvfb-run -a bash -s "$app" <<'SCRIPT'
set -uo pipefail
app=$1
log=$(mktemp)
"$app" > "$log" 2>&1 &
pid=$!

for _ in $(seq 1 80); do
  kill -0 "$pid" 2> /dev/null || { echo "Corvane Control exited early:"; cat "$log"; exit 1; }
  xwininfo -root -tree 2> /dev/null | grep -q '"Corvane Control"' && break
  sleep 0.25
done
xwininfo -root -tree 2> /dev/null | grep -q '"Corvane Control"' || { echo "no window named \"Corvane Control\""; cat "$log"; kill "$pid"; exit 1; }

sleep 2   # forty ticks: past the waiting ticks, polling for a microphone that is not there
kill -0 "$pid" 2> /dev/null || { echo "Corvane Control died while polling:"; cat "$log"; exit 1; }
kill -TERM "$pid"
wait "$pid" 2> /dev/null
if grep -E "JUCE Assertion|Segmentation|X Error|rror" "$log"; then
  exit 1
fi
echo "Corvane Control runs without a microphone"
SCRIPT
