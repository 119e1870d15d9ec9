#!/bin/sh
# The folders of src/ui stand in the order src/ui/layers.txt states, the lowest first: a file may include its own
# folder and the folders below it, never one above. Lists every include between two folders that runs upwards,
# naming the file, the header and the two folders, and fails on any. With --all it prints every arrow between two
# folders (the one above marked), and fails on none.
#   check_ui_layers.sh SRC_UI_DIR [--all]
set -eu
dir=${1:?usage: check_ui_layers.sh SRC_UI_DIR [--all]}
mode=${2:-check}
layers=$dir/layers.txt
[ -f "$layers" ] || { echo "no $layers"; exit 2; }
cd "$dir"
find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | while read -r f; do
  sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/\([^"]*\)".*|\1|p' "$f" | while read -r inc; do
    echo "$f $inc"
  done
done | awk -v mode="$mode" -v layers="layers.txt" '
  BEGIN {
    n = 0
    while ((getline line < layers) > 0) {
      sub(/#.*/, "", line)
      if (line ~ /^[[:space:]]*$/) continue
      split(line, w, " ")
      rank[w[1]] = n++
    }
  }
  {
    file = $1; inc = $2
    from = file; sub(/\/.*/, "", from); to = inc; sub(/\/.*/, "", to)
    if (from == to) next
    if (!(from in rank)) { print file ": folder " from " is not in layers.txt"; bad++; next }
    if (!(to in rank)) { print file ": includes ui/" inc ", folder " to " is not in layers.txt"; bad++; next }
    up = rank[to] > rank[from]
    if (mode == "--all") {
      if (!((from, to) in seen)) { seen[from, to] = 1; arrows++; if (up) ups++ }
      print (up ? "up   " : "down ") from " -> " to "  " file " -> ui/" inc
      next
    }
    if (!up) next
    print file ": includes ui/" inc " (" from " -> " to "), against the order of layers.txt"
    bad++
  }
  END {
    if (mode == "--all") { printf "%d arrows between folders, %d of them upwards\n", arrows, ups; exit 0 }
    if (bad) { printf "%d include(s) against the order of src/ui/layers.txt\n", bad; exit 1 }
    print "ui folders in order"
  }'
