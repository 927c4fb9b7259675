#!/usr/bin/env bash
# jalv, an LV2 host for JACK, runs the built LV2 on a dummy JACK server: a click on
# capsules 1 and 6 (one capsule alone passes through as a test signal) comes out encoded,
# on the second-order channels that pair of directions excites and on no others. JACK
# runs in a sandbox of the test's own (support/jack-sandbox.sh).
#   jalv-hosts-the-lv2.sh <CorvaneConverter.lv2>
# Exit status 77 (skipped, with the reason) where no private /dev/shm can be had.
set -uo pipefail
bundle=$1

. "$(dirname "$0")/support/jack-sandbox.sh"
enter_private_shm "$0" "$@"
start_dummy_server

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

click_source 1600
for capsule in 1 6; do
  jack_connect "$click" "Corvane Converter:audio_in_$capsule" || fail "cannot connect the click to capsule $capsule"
done
sleep 1 # the filters come into force

outputs=()
for c in $(seq 1 9); do outputs+=("Corvane Converter:audio_out_$c"); done
jack_rec -f "$work/out.wav" -d 2 -b 16 "${outputs[@]}" >"$work/rec.log" 2>&1 || fail "jack_rec failed"
levels=()
for c in $(seq 1 9); do
  levels+=("$(rms_of "$work/out.wav" "$c")")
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
