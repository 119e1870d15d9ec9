#!/bin/sh
# Runs a command of a test, its output passed through, and fails when the command's exit code is not the one
# expected: CTest ignores the exit code of a test that matches its output (PASS_REGULAR_EXPRESSION), so the line
# printed here is also what such a test's FAIL_REGULAR_EXPRESSION catches (see tests/CMakeLists.txt). A command
# expected to fail names its code (2: bad input), so that a crash or a sanitizer's report does not pass for it.
# Usage: expect_exit.sh CODE COMMAND [ARGUMENT...]
want="$1"
shift
"$@"
rc=$?
if [ "$rc" -ne "$want" ]; then
  echo "expect_exit: wrong exit code $rc (expected $want) of $1"
  exit 1
fi
exit 0
