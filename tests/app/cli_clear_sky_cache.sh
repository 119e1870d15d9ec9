#!/bin/sh
# meteo-check with a clear-sky cache entry that is a named pipe (left there by mistake or on purpose): the check
# reads only regular files, without waiting, so it neither hangs on the pipe nor changes its findings, and it puts
# the sums back as a file of the same bytes.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
set -e
cli="$1"
src="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
XDG_CACHE_HOME="$work/cache"
export XDG_CACHE_HOME
met="$src/data/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET"
"$cli" meteo-check "$met" >"$work/first.txt"
set -- "$work/cache/tarvik"/ClearSkyDays-*.bin
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "wrong: no one cache entry: $*"
  exit 1
fi
entry="$1"
cp "$entry" "$work/entry.bin"
rm "$entry"
mkfifo "$entry"
"$cli" meteo-check "$met" >"$work/second.txt"
cmp "$work/first.txt" "$work/second.txt" || { echo "wrong: the findings changed"; exit 1; }
if [ -p "$entry" ] || [ ! -f "$entry" ]; then
  echo "wrong: the entry is not a file again"
  exit 1
fi
cmp "$entry" "$work/entry.bin" || { echo "wrong: the sums written differ"; exit 1; }
echo "pipe passed over"
