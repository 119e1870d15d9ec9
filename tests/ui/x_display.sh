#!/bin/sh
# Runs the test program's X display cases under an X server of their own: Xvfb on a free display it picks and names
# itself (-displayfd), 1366 x 768 (a small laptop's screen), with the xcb platform, never the offscreen one.
# The 3D views drawn through their windows' contexts: once with the driver as it is (GTEST_FILTER), once with Mesa
# offering OpenGL 2.1 at most (GTEST_FILTER_WITHOUT_OPENGL_3_3; no context of the 3D view's kind can be had).
# With --window-manager, openbox runs on the display first and frames and places the windows as a user's desktop
# does; the cases of GTEST_FILTER run once, once it has started. Without Xvfb (or openbox, when asked for) it says
# so and answers 77 (the test is then skipped).
# Usage: x_display.sh [--window-manager] TEST_PROGRAM GTEST_FILTER [GTEST_FILTER_WITHOUT_OPENGL_3_3]
wm=
if [ "$1" = "--window-manager" ]; then
  wm=1
  shift
fi
t="$1"
filter="$2"
old="$3"
for p in Xvfb ${wm:+openbox}; do
  if ! command -v "$p" >/dev/null 2>&1; then
    echo "$p is not installed: the X display cases were not run"
    exit 77
  fi
done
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
rc=0
w=
if [ -n "$wm" ]; then
  # Its settings and log in the run's own folder, not the user's. It runs the start-up command once it manages the
  # screen; one that ends first has failed.
  DISPLAY=":$n" XDG_CONFIG_HOME="$d" XDG_CACHE_HOME="$d" openbox --startup "touch $d/started" >"$d/openbox.log" 2>&1 &
  w=$!
  while [ ! -e "$d/started" ] && kill -0 "$w" 2>/dev/null; do sleep 0.1; done
  if [ ! -e "$d/started" ]; then
    echo "FAILED openbox did not start:"
    cat "$d/openbox.log"
    rc=1
  fi
fi
if [ $rc -eq 0 ]; then
  env -u WAYLAND_DISPLAY -u MESA_GL_VERSION_OVERRIDE DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$t" --gtest_filter="$filter" || rc=1
  if [ -n "$old" ]; then
    env -u WAYLAND_DISPLAY DISPLAY=":$n" QT_QPA_PLATFORM=xcb MESA_GL_VERSION_OVERRIDE=2.1 "$t" --gtest_filter="$old" || rc=1
  fi
fi
[ -n "$w" ] && kill "$w" 2>/dev/null && wait "$w" 2>/dev/null
kill "$x"
wait "$x" 2>/dev/null
rm -rf "$d"
exit $rc
