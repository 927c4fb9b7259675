#!/bin/bash
# An interrupted run removes the partial result it was writing (SIGINT, SIGTERM, SIGHUP);
# a run that was killed outright leaves one, and the next run names it.
#   convert-interrupted.sh <corvane-convert> <corvane_simulate>
set -u
convert=$1
simulate=$2
work=$(mktemp -d)
children=()
trap 'kill -KILL "${children[@]}" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; cat "$work/stderr" >&2 2>/dev/null; exit 1; }

"$simulate" "$work/take.wav" 30 0 2 >/dev/null
inputs=()
for i in $(seq 1 80); do
    ln "$work/take.wav" "$work/take$i.wav" # one file's space, eighty inputs
    inputs+=("$work/take$i.wav")
done

partials() { find "$work/out" -name '.*.corvane-partial-*' 2>/dev/null; }

for signal in INT TERM HUP; do
    rm -rf "$work/out"
    "$convert" "${inputs[@]}" --output vmic --output-folder "$work/out" --jobs 1 >/dev/null 2>"$work/stderr" &
    pid=$!
    children=("$pid")
    seen=""
    for _ in $(seq 1 2000); do
        seen=$(partials)
        [ -n "$seen" ] && break
        sleep 0.005
    done
    [ -n "$seen" ] || fail "SIG$signal: no partial file was ever seen"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -gt 128 ] || fail "SIG$signal: exit status $status; the run was not interrupted"
    [ -z "$(partials)" ] || fail "SIG$signal left $(partials)"
done

# A run killed outright cannot clean up; the next run says what it left.
stale="$work/out/.take1-vmic.wav.corvane-partial-2147483646"
touch "$stale"
"$convert" "$work/take1.wav" --output vmic --output-folder "$work/out" --force >/dev/null 2>"$work/stderr" || fail "the next run failed"
grep -q "corvane-convert: $stale is a partial result of an interrupted run; it can be deleted" "$work/stderr" || fail "the stale partial file is not named"
echo "interrupted runs leave nothing behind"
