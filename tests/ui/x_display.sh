#!/bin/sh
# Runs the test program's X display cases (the 3D views drawn through their windows' contexts) under an X server of
# their own: Xvfb on a free display it picks and names itself (-displayfd), with the xcb platform, never the
# offscreen one: once with the driver as it is, once with Mesa offering OpenGL 2.1 at most (no context of the 3D
# view's kind can be had). Without Xvfb it says so and answers 77 (the test is then skipped).
# Usage: x_display.sh TEST_PROGRAM GTEST_FILTER GTEST_FILTER_WITHOUT_OPENGL_3_3
t="$1"
filter="$2"
old="$3"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the X display cases were not run"
  exit 77
fi
d=$(mktemp -d) || exit 1
mkfifo "$d/display" || exit 1
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$d/display" 2>"$d/xvfb.log" &
x=$!
# The server writes its display number once it accepts clients; a server that ends first leaves the line empty.
read -r n < "$d/display"
if [ -z "$n" ]; then
  echo "FAILED Xvfb did not start:"
  cat "$d/xvfb.log"
  rm -rf "$d"
  exit 1
fi
env -u WAYLAND_DISPLAY -u MESA_GL_VERSION_OVERRIDE DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$t" --gtest_filter="$filter"
rc=$?
env -u WAYLAND_DISPLAY DISPLAY=":$n" QT_QPA_PLATFORM=xcb MESA_GL_VERSION_OVERRIDE=2.1 "$t" --gtest_filter="$old" || rc=1
kill "$x"
wait "$x" 2>/dev/null
rm -rf "$d"
exit $rc
