#!/bin/sh
# Converted results read back with an independent reader (libsndfile's sndfile-info):
# ambiX results carry no speaker positions, FuMa results are AMB files (the B-format
# sub-format), stereo results are stereo, and all are 32-bit float.
#   convert-results-carry-no-speaker-layout.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
command -v sndfile-info >/dev/null || { echo "SKIPPED: sndfile-info is not installed (Debian package sndfile-programs)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$simulate" "$work/take.wav" 30 0 0.5 >/dev/null || fail "cannot simulate a take"
for case in ambix2:wav:9:0x0 ambix1:wav:4:0x0 fuma2:amb:9:0x0 fuma1:amb:4:0x0 vmic:wav:2:0x3 ms:wav:2:0x3; do
  IFS=: read -r output extension channels expected <<EOT
$case
EOT
  result="$work/take-$output.$extension"
  "$convert" "$work/take.wav" --output $output --output-folder "$work" >/dev/null 2>&1 || fail "$output did not convert"
  [ -s "$result" ] || fail "no $(basename "$result")"
  info=$(sndfile-info "$result")
  mask=$(printf '%s\n' "$info" | awk -F': ' '/Channel Mask/ { print $2; exit }' | cut -d' ' -f1)
  found=$(printf '%s\n' "$info" | awk -F': *' '/^  Channels/ { print $2; exit }')
  [ "$found" = "$channels" ] || fail "$(basename "$result") has $found channels, expected $channels"
  [ "$mask" = "$expected" ] || fail "$(basename "$result") has channel mask '$mask', expected $expected"
  printf '%s\n' "$info" | grep -q "IEEE float" || fail "$(basename "$result") is not 32-bit float"
  if [ "$extension" = amb ]; then
    printf '%s\n' "$info" | grep -qi "ambisonic\|B_FORMAT\|b-format" || fail "$(basename "$result") is not B-format: $(printf '%s\n' "$info" | grep -i subformat -A2)"
  fi
  echo "$(basename "$result"): $found channels, mask $mask"
done
echo "every result follows its format's convention"
