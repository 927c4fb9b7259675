#!/bin/sh
# A batch with bad files among good ones: the good ones convert, each bad one is named by
# the path as given with its reason, nothing half-written is left, and the exit status is
# 1. A sound-field map that cannot be written, or would overwrite one, fails its job.
#   convert-batch.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir card1 card2

"$simulate" card1/T001.wav 30 0 0.5 >/dev/null
"$simulate" card2/T002.wav -60 20 0.5 >/dev/null
echo "not audio" > card2/T001.wav

"$convert" card1/T001.wav card2/T001.wav card2/T002.wav --output fuma1 --output-folder out --jobs 2 >stdout 2>stderr
status=$?

fail() { echo "FAILED: $*" >&2; cat "$work/stdout" "$work/stderr" >&2; exit 1; }

# Two T001.wav into one folder would overwrite each other: refused before anything starts.
[ "$status" -eq 2 ] || fail "colliding results: exit status $status, expected 2"
grep -q "card1/T001.wav and card2/T001.wav would both write" stderr || fail "the colliding inputs are not named"
[ ! -e out ] || fail "something was written for a refused batch"

mv card2/T001.wav card2/T003.wav
"$convert" card1/T001.wav card2/T003.wav card2/T002.wav --output fuma1 --output-folder out --jobs 2 >stdout 2>stderr
status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ -s out/T001-fuma1.amb ] || fail "T001-fuma1.amb missing"
[ -s out/T002-fuma1.amb ] || fail "T002-fuma1.amb missing"
[ "$(ls -A out | wc -l)" -eq 2 ] || fail "unexpected files in the output folder: $(ls -A out)"
grep -q "failed    card2/T003.wav: is not an audio file" stderr || fail "the broken file is not named as given with its reason"
grep -q "2 of 3 converted, 1 failed (1.0 s of audio in .* s, .* x real time)" stdout || fail "no summary with the speed"

# Maps: a picture that cannot be written fails the run; one that exists is kept.
"$convert" card1/T001.wav --output-folder maps --map no-such-folder/field.png >stdout 2>stderr
status=$?
[ "$status" -eq 1 ] || fail "an unwritable map: exit status $status, expected 1"
grep -q "failed    card1/T001.wav: converted, but could not write the map" stderr || fail "the unwritable map is not reported"

echo "earlier picture" > field.png
"$convert" card1/T001.wav --output-folder maps2 --map field.png >stdout 2>stderr
status=$?
[ "$status" -eq 1 ] || fail "an existing map: exit status $status, expected 1"
grep -q "field.png exists (--force overwrites it)" stderr || fail "the existing map is not named"
[ "$(cat field.png)" = "earlier picture" ] || fail "the existing map was overwritten"
echo "batch behaved"
