#!/usr/bin/env bash
# The Standalone build opens its editor in a real window on a virtual display, stays up,
# and quits when asked.  Usage: standalone-opens-under-xvfb.sh STANDALONE_EXECUTABLE
set -euo pipefail
standalone=$1

exec xvfb-run -a bash -s "$standalone" <<'SCRIPT'
set -uo pipefail
standalone=$1
log=$(mktemp)
"$standalone" > "$log" 2>&1 &
pid=$!

# The window appears at a small default size and then takes the editor's; wait for that.
geometry=""
width=0
height=0
for _ in $(seq 1 80); do
  if ! kill -0 "$pid" 2> /dev/null; then
    echo "the Standalone exited early:"; cat "$log"; exit 1
  fi
  geometry=$(xwininfo -root -tree 2> /dev/null | grep -m1 '"Corvane Converter"' | grep -oE '[0-9]+x[0-9]+\+' | tr -d + || true)
  if [ -n "$geometry" ]; then
    width=${geometry%x*}
    height=${geometry#*x}
    [ "$width" -ge 770 ] && [ "$height" -ge 600 ] && break
  fi
  sleep 0.25
done
if [ -z "$geometry" ]; then
  echo "no window named \"Corvane Converter\" appeared"; cat "$log"; kill "$pid"; exit 1
fi
echo "window: $geometry"

if [ "$width" -lt 770 ] || [ "$height" -lt 600 ]; then
  echo "the window is ${width} x ${height}, smaller than the editor"; kill "$pid"; exit 1
fi

sleep 2   # the editor's timer runs for a while
if ! kill -0 "$pid" 2> /dev/null; then
  echo "the Standalone died while showing its editor:"; cat "$log"; exit 1
fi
kill -TERM "$pid"
wait "$pid" 2> /dev/null
if grep -E "JUCE Assertion|Segmentation|X Error" "$log"; then
  exit 1
fi
echo "the Standalone showed its editor"
SCRIPT
