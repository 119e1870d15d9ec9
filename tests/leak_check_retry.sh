#!/bin/sh
# Runs a sanitised test program and answers its exit code, except in one case: the leak checker's own
# thread-stopping step crashing at the program's exit ("LeakSanitizer has encountered a fatal error", "Tracer caught
# signal"), with no leak reported and no test failed. That is the checker failing, not the program (its misreading
# of a library's dynamic TLS block, which the sanitizer defaults of every program now prevent: see
# cmake/sanitizer_defaults.cpp), so the program is run once more, its leaks checked then, and the log says so. A
# leak it does report, or a failed test, is never run again.
# Usage: leak_check_retry.sh PROGRAM [ARGS...]
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$out" \
   && ! grep -q 'detected memory leaks' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  echo "(the leak checker itself failed at the program's exit: run again)"
  "$@"
  rc=$?
fi
rm -f "$out"
exit "$rc"
