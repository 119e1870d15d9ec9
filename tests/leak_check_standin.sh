#!/bin/sh
# Stand-in for a sanitised test program, for the test of leak_check_retry.sh: its first run (no marker file MARK
# yet) ends as KIND says, with the leak checker's crash at exit; any later run passes.
# Usage: leak_check_standin.sh MARK crash|leak|failed
test -e "$1" && exit 0
: > "$1"
case "$2" in
  leak) echo "ERROR: LeakSanitizer: detected memory leaks" ;;
  failed) echo "[  FAILED  ] Suite.Case" ;;
esac
echo "Tracer caught signal 11: addr=0x101f8"
echo "==1==LeakSanitizer has encountered a fatal error."
exit 1
