#!/bin/sh
# Draws every window the desktop program lists for --screenshot, offscreen, each in its own process, and says
# "drawn NAME" or "FAILED NAME"; the failures' last lines of errors are repeated at the end, where a shortened log
# still shows them. The windows a user must find by name are checked to be listed, once each, and an unknown name
# must exit with 2.
# In the sanitised build the leak checker's own thread-stopping step crashed at the exit of a window with an OpenGL
# view ("LeakSanitizer has encountered a fatal error", no leak reported): it misread the dynamic TLS block of Mesa's
# LLVM wherever the heap placed it 16 bytes into a page, which the sanitizer defaults of every program now prevent
# (cmake/sanitizer_defaults.cpp). A window whose checker still fails in that way alone is drawn once more, and the
# log says so; a leak it does report, or any other failure, is never retried.
# Usage: draw_every_window.sh PROGRAM
t="$1"
# The offscreen platform needs no display, but finding one named (a developer's desktop, a CI machine's Xvfb) it
# makes its OpenGL contexts through the X server's GLX: the runs would then differ with the machine they run on.
unset DISPLAY WAYLAND_DISPLAY
# Mesa's software rasteriser draws on the calling thread: one drawing thread, whatever the machine's cores.
export LP_NUM_THREADS=0
h=$(mktemp -d) || exit 1
export TARVIK_HOME="$h"
"$t" --screenshot list > "$h/list" || echo "FAILED the list"
for n in main project plane progress results choice loss_diagram normalised performance_ratio preferences \
         save_object workspace component_choice site_choice crash_report tools new_project; do
  grep -qx "$n" "$h/list" || echo "FAILED not listed $n"
done
test "$(sort "$h/list" | uniq -d | wc -l)" = 0 || echo 'FAILED a name listed twice'
draw() {
  rm -f "$h/$1.png"
  "$t" --screenshot "$1" "$h/$1.png" 2>"$h/err" && test -s "$h/$1.png"
}
for n in $(cat "$h/list"); do
  if draw "$n"; then
    echo "drawn $n"
  elif grep -q 'LeakSanitizer has encountered a fatal error' "$h/err" && ! grep -q 'detected memory leaks' "$h/err" \
       && draw "$n"; then
    echo "drawn $n (again: the leak checker itself had failed)"
  else
    echo "FAILED $n"
    { echo "FAILED $n:"; tail -n 30 "$h/err"; } >> "$h/failed"
  fi
done
"$t" --screenshot nothing "$h/x.png" 2>&1
echo rc=$?
test -s "$h/failed" && cat "$h/failed"
rm -rf "$h"
exit 0
