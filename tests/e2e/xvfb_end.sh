#!/bin/sh
# How the program ends from outside while its missing-files box waits, in a
# real window (SDL backend) under Xvfb:
# - SIGTERM ends it within 1 s with status 143, after blocking at the box
#   (its processor time while it waits is reported);
# - the X server killed under it (20 runs, SIGTERM and SIGKILL in turn) ends
#   it within 2 s, with one line on standard error and a status other than 0.
# The times seen are printed.
#   xvfb_end.sh <bin folder>
set -eu
bin=$1
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d /tmp/korv-xvfb-end-XXXXXX)
xpid=""
vpid=""
. "$(dirname "$0")"/xvfb_lib.sh
cleanup() {
  [ -n "$vpid" ] && kill -KILL "$vpid" 2>/dev/null || true
  stop_xvfb KILL
  rm -rf "$work"
}
trap cleanup EXIT
# No korvelan.ini beside the program: it stops at the missing-files box.
cp "$bin"/vexmoor "$bin"/lib*.so "$work"/
export KORV_CONFIG=$work/platform.ini KORV_BACKEND=sdl KORV_SCREEN=800x600 KORV_FULLSCREEN=0 KORV_DRIVES="C=/"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Processor time of a process in clock ticks (user and system).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_x() { start_xvfb 800x600x24; }

# Starts the program and waits until its window is mapped.
start_program() {
  "$work"/vexmoor 2>"$work"/stderr &
  vpid=$!
  wait_window "$vpid"
  sleep 0.5 # the box is up
  running || { echo "vexmoor ended before it was asked to" >&2; exit 1; }
}

# True while the program runs (an ended one stays a zombie until waited for).
running() { alive "$vpid"; }

# Waits at most $1 ms for the program to end; prints the time it took.
wait_end() {
  t0=$(now_ms)
  while running; do
    if [ $(( $(now_ms) - t0 )) -gt "$1" ]; then
      echo "vexmoor still runs after $1 ms" >&2
      exit 1
    fi
    sleep 0.02
  done
  echo $(( $(now_ms) - t0 ))
}

# SIGTERM at the box.
start_x
start_program
hz=$(getconf CLK_TCK)
a=$(ticks "$vpid")
sleep 2
b=$(ticks "$vpid")
echo "processor time at the box over 2 s: $(( (b - a) * 1000 / hz )) ms"
# A loop that polls instead of waiting would use about all of the 2 s.
[ $(( (b - a) * 1000 / hz )) -lt 1000 ] || { echo "vexmoor spins at its box" >&2; exit 1; }
kill -TERM "$vpid"
ms=$(wait_end 1000)
status=0
wait "$vpid" || status=$?
vpid=""
echo "SIGTERM: ended after $ms ms with status $status"
[ "$status" -eq 143 ] || { echo "expected status 143" >&2; exit 1; }
stop_xvfb

# The display goes away.
times=""
i=1
while [ "$i" -le 20 ]; do
  start_x
  start_program
  if [ $((i % 2)) -eq 0 ]; then kill -KILL "$xpid"; else kill -TERM "$xpid"; fi
  ms=$(wait_end 2000)
  status=0
  wait "$vpid" || status=$?
  vpid=""
  stop_xvfb
  lines=$(wc -l <"$work"/stderr)
  if [ "$status" -eq 0 ] || [ "$lines" -ne 1 ] || ! grep -q display "$work"/stderr; then
    echo "run $i: status $status, standard error:" >&2
    cat "$work"/stderr >&2
    exit 1
  fi
  times="$times $ms"
  i=$((i + 1))
done
echo "display lost: 20 of 20 ended, in ms:$times"
echo "message: $(cat "$work"/stderr)"
