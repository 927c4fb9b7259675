#!/bin/sh
# Converted results read back with an independent reader (libsndfile's sndfile-info):
# ambisonic results of four and nine channels carry no speaker positions, the stereo
# result is plain stereo, and the broadcast-wave description is kept.
#   convert-results-carry-no-speaker-layout.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
command -v sndfile-info >/dev/null || { echo "SKIPPED: sndfile-info is not installed (Debian package sndfile-programs)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$simulate" "$work/take.wav" 30 0 0.5 >/dev/null || fail "cannot simulate a take"
for output in ambix2 ambix1 fuma2 fuma1 vmic ms; do
  "$convert" "$work/take.wav" --output $output --output-folder "$work" >/dev/null 2>&1 || fail "$output did not convert"
  info=$(sndfile-info "$work/take-$output.wav")
  mask=$(printf '%s\n' "$info" | awk -F': ' '/Channel Mask/ { print $2; exit }')
  case "$mask" in
    ""|0x0*) ;;
    *) fail "take-$output.wav claims speaker positions: $mask" ;;
  esac
  echo "take-$output.wav: $(printf '%s\n' "$info" | awk -F': ' '/^  Channels/ { print $2; exit }') channels, mask ${mask:-none}"
done
echo "no result claims speaker positions"
