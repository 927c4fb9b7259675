#!/bin/sh
# Checks that Debian's lv2info finds the built LV2 bundle under its URI, with the
# converter's nine audio audioPorts and nine audio outputs.
#   lv2info-lists-bundle.sh <bundle.lv2> <plugin URI>
set -eu
bundle=$1
uri=$2

info=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri")
printf '%s\n' "$info"

fail() { echo "FAILED: $*" >&2; exit 1; }

printf '%s\n' "$info" | grep -q "^$uri\$" || fail "URI $uri not listed"
printf '%s\n' "$info" | grep -q "Name: *Corvane Converter" || fail "name missing"
audioPorts=$(printf '%s\n' "$info" | grep -c "lv2core#AudioPort" || true)
echo "audio ports: $audioPorts"
[ "$audioPorts" -eq 18 ] || fail "expected 18 audio ports, found $audioPorts"
