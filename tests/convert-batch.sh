#!/bin/sh
# A batch with one bad file among good ones: the good ones convert, the bad one is named
# with its reason, nothing half-written is left, and the exit status is 1.
#   convert-batch.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$simulate" "$work/first.wav" 30 0 0.5 >/dev/null
"$simulate" "$work/second.wav" -60 20 0.5 >/dev/null
echo "not audio" > "$work/broken.wav"

"$convert" "$work/first.wav" "$work/broken.wav" "$work/second.wav" --output fuma1 --output-folder "$work/out" --jobs 2 \
    >"$work/stdout" 2>"$work/stderr"
status=$?

fail() { echo "FAILED: $*" >&2; cat "$work/stdout" "$work/stderr" >&2; exit 1; }

[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ -s "$work/out/first-fuma1.wav" ] || fail "first-fuma1.wav missing"
[ -s "$work/out/second-fuma1.wav" ] || fail "second-fuma1.wav missing"
[ ! -e "$work/out/broken-fuma1.wav" ] || fail "a result for the broken file exists"
[ "$(ls "$work/out" | wc -l)" -eq 2 ] || fail "unexpected files in the output folder: $(ls "$work/out")"
grep -q "broken.wav: not an audio file" "$work/stderr" || fail "the broken file is not named with its reason"
grep -q "2 of 3 converted, 1 failed" "$work/stdout" || fail "no summary"
echo "batch behaved"
