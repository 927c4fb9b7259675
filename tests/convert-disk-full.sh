#!/bin/bash
# A disk that fills while the last frames and the header are written: the conversion
# fails with its reason, exit status 1, and leaves neither a short result nor a partial
# file. The file-size limit stands in for a full disk (the same error, EFBIG for ENOSPC).
#   convert-disk-full.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; cat "$work/stdout" "$work/stderr" >&2 2>/dev/null; exit 1; }

"$simulate" "$work/take.wav" 30 0 1 >/dev/null
"$convert" "$work/take.wav" --output vmic --output-folder "$work/full" >/dev/null || fail "the unlimited conversion failed"
size=$(stat -c %s "$work/full/take-vmic.wav")
rm -rf "$work/full"

# Room for all but the last 2 kB: only the final flush can fail.
(
    trap '' XFSZ
    ulimit -f $(( (size - 2048) / 1024 ))
    exec "$convert" "$work/take.wav" --output vmic --output-folder "$work/full"
) >"$work/stdout" 2>"$work/stderr"
status=$?

[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q "failed    $work/take.wav: could not write $work/full/take-vmic.wav (disk full?)" "$work/stderr" || fail "no reason given"
grep -q "0 of 1 converted, 1 failed" "$work/stdout" || fail "no summary"
[ -z "$(ls -A "$work/full")" ] || fail "left behind: $(ls -A "$work/full")"
echo "a full disk is reported and leaves nothing behind"
