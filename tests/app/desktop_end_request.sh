#!/bin/sh
# The desktop program asked to end from outside (SIGTERM, as `kill` and a shutdown send it), twice on one home
# folder: each run ends with 0 and removes its session flag, and the second start finds no broken-off session
# (it would say so on the terminal and warn in every dialog). Usage: desktop_end_request.sh TARVIK
t="$1"
h=$(mktemp -d)
trap 'rm -rf "$h"' EXIT
TARVIK_HOME="$h"
QT_QPA_PLATFORM=offscreen
export TARVIK_HOME QT_QPA_PLATFORM
flag="$h/Admin/Running.flag"
for run in 1 2; do
  "$t" >"$h/out$run" 2>&1 &
  pid=$!
  # The flag is written once the environment is loaded, just before the home window: the run is then a session.
  n=0
  while [ ! -f "$flag" ] && [ $n -lt 1200 ] && kill -0 $pid 2>/dev/null; do
    sleep 0.1
    n=$((n + 1))
  done
  [ -f "$flag" ] || echo "FAILED run $run: no session flag"
  kill -TERM $pid
  wait $pid
  echo "run $run rc=$?"
  [ -f "$flag" ] && echo "FAILED run $run left its session flag"
  cat "$h/out$run"
done
exit 0
