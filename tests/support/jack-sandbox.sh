# Sourced by the tests that run JACK clients. JACK 1.9.21 keeps its port metadata in one
# database in /dev/shm that every server and client of a user shares; clients that start
# together on a busy machine can deadlock in it for good. So a test runs in a mount
# namespace of its own with a private /dev/shm, starts one client at a time, and stops
# every child by its PID (SIGKILL after a grace period; a parent-death signal if the test
# itself dies). Where no namespace can be had, the test is skipped (exit 77) with the reason.
#
#   . "$(dirname "$0")/support/jack-sandbox.sh"
#   enter_private_shm [wrapper ...] "$0" "$@"   # runs the test again inside the namespace
#   start_dummy_server; start name command ...; click_source; rms_of file [channel]

skip() { echo "SKIPPED: $*"; exit 77; }

enter_private_shm() {
  if [ -z "${CORVANE_PRIVATE_SHM:-}" ]; then
    exec unshare --mount --propagation private env CORVANE_PRIVATE_SHM=1 "$@" || skip "no mount namespace here"
  fi
  mount -t tmpfs -o size=512m tmpfs /dev/shm 2>/dev/null || skip "cannot mount a private /dev/shm"

  work=$(mktemp -d)
  children=()
  trap 'stop "${children[@]}"; rm -rf "$work"' EXIT
}

stop() {
  local pid
  for pid in "$@"; do kill -TERM "$pid" 2>/dev/null; done
  for _ in $(seq 1 50); do
    local alive=0
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && return
    sleep 0.1
  done
  for pid in "$@"; do kill -KILL "$pid" 2>/dev/null; done
}

fail() { echo "FAILED: $*" >&2; tail -n 20 "$work"/*.log >&2; exit 1; }

# start <log name> <command ...>: a child that dies with the test, its output in $work.
start() { local log=$1; shift; setpriv --pdeathsig KILL "$@" >"$work/$log.log" 2>&1 & children+=("$!"); }

start_dummy_server() {
  start jackd jackd --no-realtime -d dummy -r 48000 -p 512 -C 8 -P 9
  jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "the JACK server did not start"
}

# click_source <frequency>: starts jack_metro and sets $click to its port.
click_source() {
  start metro jack_metro --bpm 600 --frequency "$1" --duration 60
  for _ in $(seq 1 50); do jack_lsp | grep -q '^metro:' && break; sleep 0.1; done
  click=$(jack_lsp | grep -m1 '^metro:') || fail "no click source"
}

# rms_of <file> [channel]: the RMS amplitude of a recording, or of one of its channels.
rms_of() {
  if [ $# -gt 1 ]; then
    sox "$1" -n remix "$2" stat 2>&1 | awk '/RMS     amplitude/ { print $3 }'
  else
    sox "$1" -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }'
  fi
}
