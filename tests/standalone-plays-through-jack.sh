#!/usr/bin/env bash
# The Standalone as a JACK client on a dummy JACK server: it appears with eight inputs,
# plays what comes in (the input is live from the start) and its outputs carry sound.
# JACK keeps its metadata in one database in /dev/shm that every server and client of a
# user shares; clients starting together can deadlock in it. So this runs in a mount
# namespace of its own with a private /dev/shm, starts one client at a time and stops each
# child by its PID (SIGKILL after a grace period; a parent-death signal if we die).
#   standalone-plays-through-jack.sh STANDALONE_EXECUTABLE
# Exit status 77 (skipped, with the reason) where no private /dev/shm can be had.
set -uo pipefail
standalone=$1

skip() { echo "SKIPPED: $*"; exit 77; }
if [ -z "${CORVANE_PRIVATE_SHM:-}" ]; then
  exec unshare --mount --propagation private env CORVANE_PRIVATE_SHM=1 xvfb-run -a "$0" "$@" || skip "no mount namespace here"
fi
mount -t tmpfs -o size=512m tmpfs /dev/shm 2>/dev/null || skip "cannot mount a private /dev/shm"

work=$(mktemp -d)
children=()
stop() {
  local pid
  for pid in "$@"; do kill -TERM "$pid" 2>/dev/null; done
  for _ in $(seq 1 50); do
    local alive=0
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && return
    sleep 0.1
  done
  for pid in "$@"; do kill -KILL "$pid" 2>/dev/null; done
}
trap 'stop "${children[@]}"; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; tail -n 20 "$work"/*.log >&2; exit 1; }
start() { local log=$1; shift; setpriv --pdeathsig KILL "$@" >"$work/$log.log" 2>&1 & children+=("$!"); }

# The Standalone's own settings: JACK, the dummy server's ports. The input's mute is not
# set, as on a fresh machine.
export HOME=$work
mkdir -p "$HOME/.config"
cat > "$HOME/.config/Corvane Converter.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceInChans="11111111" audioDeviceOutChans="111111111"/>
  </VALUE>
</PROPERTIES>
XML

start jackd jackd --no-realtime -d dummy -r 48000 -p 512 -C 8 -P 9
jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "the JACK server did not start"

start standalone "$standalone"
for _ in $(seq 1 100); do
  [ "$(jack_lsp 2>/dev/null | grep -c '^Corvane Converter:in_')" -eq 8 ] && break
  sleep 0.1
done
inputs=$(jack_lsp | grep -c '^Corvane Converter:in_' || true)
outputs=$(jack_lsp | grep -c '^Corvane Converter:out_' || true)
echo "JACK ports: $inputs in, $outputs out"
[ "$inputs" -eq 8 ] || fail "expected 8 JACK inputs, found $inputs"
[ "$outputs" -ge 2 ] || fail "expected JACK outputs, found $outputs"

start metro jack_metro --bpm 600 --frequency 880 --duration 60
for _ in $(seq 1 50); do jack_lsp | grep -q '^metro:' && break; sleep 0.1; done
click=$(jack_lsp | grep -m1 '^metro:') || fail "no click source"
for i in $(seq 1 8); do jack_connect "$click" "Corvane Converter:in_$i" || fail "cannot connect input $i"; done

jack_rec -f "$work/out.wav" -d 2 -b 16 "Corvane Converter:out_1" >"$work/rec.log" 2>&1 || fail "jack_rec failed"
rms=$(sox "$work/out.wav" -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
echo "output RMS: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.001) }' || fail "the output is silent (RMS $rms): the input is muted or JACK carries nothing"
echo "the Standalone plays through JACK"
