#!/usr/bin/env bash
# The Standalone as a JACK client on a dummy JACK server: it appears with eight inputs,
# plays what comes in (the input is live from the start) and its outputs carry sound.
# JACK runs in a sandbox of the test's own (support/jack-sandbox.sh).
#   standalone-plays-through-jack.sh STANDALONE_EXECUTABLE
# Exit status 77 (skipped, with the reason) where no private /dev/shm can be had.
set -uo pipefail
standalone=$1

. "$(dirname "$0")/support/jack-sandbox.sh"
enter_private_shm xvfb-run -a "$0" "$@"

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

start_dummy_server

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

click_source 880
for i in $(seq 1 8); do jack_connect "$click" "Corvane Converter:in_$i" || fail "cannot connect input $i"; done

jack_rec -f "$work/out.wav" -d 2 -b 16 "Corvane Converter:out_1" >"$work/rec.log" 2>&1 || fail "jack_rec failed"
rms=$(rms_of "$work/out.wav")
echo "output RMS: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.001) }' || fail "the output is silent (RMS $rms): the input is muted or JACK carries nothing"
echo "the Standalone plays through JACK"
