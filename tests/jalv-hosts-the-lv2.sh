#!/usr/bin/env bash
# jalv, an LV2 host for JACK, runs the built LV2 on a dummy JACK server: a click on
# capsules 1 and 6 (one capsule alone passes through as a test signal) comes out encoded,
# on the second-order channels that pair of directions excites and on no others. Runs in a mount namespace of its own with a
# private /dev/shm (JACK's shared metadata database can deadlock clients that start
# together), starts one client at a time and stops every child by its PID.
#   jalv-hosts-the-lv2.sh <CorvaneConverter.lv2>
# Exit status 77 (skipped, with the reason) where no private /dev/shm can be had.
set -uo pipefail
bundle=$1

skip() { echo "SKIPPED: $*"; exit 77; }
if [ -z "${CORVANE_PRIVATE_SHM:-}" ]; then
  exec unshare --mount --propagation private env CORVANE_PRIVATE_SHM=1 "$0" "$@" || skip "no mount namespace here"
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
trap 'exec 3>&-; stop "${children[@]}"; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; tail -n 20 "$work"/*.log >&2; exit 1; }
start() { local log=$1; shift; setpriv --pdeathsig KILL "$@" >"$work/$log.log" 2>&1 & children+=("$!"); }

start jackd jackd --no-realtime -d dummy -r 48000 -p 512 -C 8 -P 9
jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "the JACK server did not start"

# jalv reads commands from its standard input; a pipe held open keeps it running.
export LV2_PATH=$(cd "$(dirname "$bundle")" && pwd)
mkfifo "$work/commands"
setpriv --pdeathsig KILL jalv urn:tarnwick:corvane-converter <"$work/commands" >"$work/jalv.log" 2>&1 &
children+=("$!")
exec 3>"$work/commands"
for _ in $(seq 1 100); do
  [ "$(jack_lsp 2>/dev/null | grep -c '^Corvane Converter:audio_out_')" -eq 9 ] && break
  sleep 0.1
done
[ "$(jack_lsp | grep -c '^Corvane Converter:audio_in_')" -eq 9 ] || fail "jalv did not bring up the plug-in's nine inputs"
[ "$(jack_lsp | grep -c '^Corvane Converter:audio_out_')" -eq 9 ] || fail "jalv did not bring up the plug-in's nine outputs"

start metro jack_metro --bpm 600 --frequency 1600 --duration 60
for _ in $(seq 1 50); do jack_lsp | grep -q '^metro:' && break; sleep 0.1; done
click=$(jack_lsp | grep -m1 '^metro:') || fail "no click source"
for capsule in 1 6; do
  jack_connect "$click" "Corvane Converter:audio_in_$capsule" || fail "cannot connect the click to capsule $capsule"
done
sleep 1 # the filters come into force

outputs=()
for c in $(seq 1 9); do outputs+=("Corvane Converter:audio_out_$c"); done
jack_rec -f "$work/out.wav" -d 2 -b 16 "${outputs[@]}" >"$work/rec.log" 2>&1 || fail "jack_rec failed"
levels=()
for c in $(seq 1 9); do
  levels+=("$(sox "$work/out.wav" -n remix "$c" stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')")
done
echo "output RMS per channel: ${levels[*]}"
# Capsules 1 and 6 sit at opposite elevations: together they have no height (channel 3,
# Z), and R is off by default (channel 7); the rest carries the click.
for c in 1 2 4 5 6 8 9; do
  awk -v v="${levels[$((c - 1))]}" 'BEGIN { exit !(v > 0.01) }' || fail "channel $c is silent"
done
for c in 3 7; do
  awk -v v="${levels[$((c - 1))]}" 'BEGIN { exit !(v < 0.001) }' || fail "channel $c carries sound"
done
echo "jalv hosts the LV2"
