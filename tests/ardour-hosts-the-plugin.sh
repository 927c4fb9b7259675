#!/usr/bin/env bash
# Ardour 7 (its headless session runner, ardour7-lua, on its dummy backend) hosts the
# built VST3 and LV2 on eight-channel tracks: see ardour/session-test.lua for the checks.
#   ardour-hosts-the-plugin.sh <CorvaneConverter.vst3> <CorvaneConverter.lv2> <corvane_simulate>
# Exit status 77 (skipped, with the reason) where Ardour is not installed.
set -uo pipefail
vst3=$1
lv2=$2
simulate=$3
here=$(cd "$(dirname "$0")" && pwd)

command -v ardour7-lua >/dev/null || { echo "SKIPPED: ardour7-lua is not installed (Debian package ardour)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Ardour's settings, caches and plug-in paths of its own, away from the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export VST3_PATH=$work/vst3 LV2_PATH=$work/lv2
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$VST3_PATH" "$LV2_PATH"
cp "$here/ardour/TestPlayer.lua" "$here/ardour/TestPadToNine.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
cp -r "$vst3" "$VST3_PATH/" && cp -r "$lv2" "$LV2_PATH/" || fail "cannot copy the bundles"

# ardour7-lua only reads Ardour's VST3 cache, which its scanner writes; a cache entry no
# newer than the bundle counts as stale, so the copies are dated back first.
find "$VST3_PATH" -exec touch -d '-1 minute' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$VST3_PATH/$(basename "$vst3")" \
    || fail "Ardour's VST3 scanner refused the bundle"

# A tone where the second order is within a dB of the ideal harmonics (docs/filter-accuracy.md).
azimuth=40 elevation=15
"$simulate" "$work/take.wav" $azimuth $elevation 1 48000 1600 >/dev/null || fail "cannot simulate the take"

for mode in create reopen; do
  timeout --kill-after=10 180 ardour7-lua "$here/ardour/session-test.lua" "$mode" "$work/session" "$work/take.wav" \
      $azimuth $elevation "$work/levels" > "$work/$mode.log" 2>&1
  status=$?
  grep -E "^(ok|FAILED) " "$work/$mode.log"
  [ "$status" -eq 0 ] || { grep -vE "^(ok|FAILED) " "$work/$mode.log" | tail -n 20 >&2; fail "ardour7-lua $mode ended with status $status"; }
done
echo "Ardour hosts the VST3 and the LV2"
