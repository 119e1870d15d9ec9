#!/bin/sh
# The folders of src/ui stand in the order src/ui/layers.txt states, the lowest first: a file may include its own
# folder and the folders below it, never one above. A folder with a layers.txt of its own orders its sub-folders
# the same way (the files at its top stand above them all); a folder whose sub-folders include one another, or its
# top files, must have one. Lists every include between two folders that runs upwards, or between two parts of a
# folder with no order, naming the file, the header and the two folders, and fails on any. With --all it prints
# every arrow between two folders (the one above marked), and fails on none.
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
  # The sub-folders of aTop in the order of aTop/layers.txt (false when it has none); the files at the top rank last.
  function inner(aTop,   file, line, w, k) {
    if (aTop in innerCount) return innerCount[aTop] > 0
    file = aTop "/layers.txt"; k = 0
    while ((getline line < file) > 0) {
      sub(/#.*/, "", line)
      if (line ~ /^[[:space:]]*$/) continue
      split(line, w, " ")
      innerRank[aTop, w[1]] = k++
    }
    close(file)
    innerCount[aTop] = k
    return k > 0
  }
  # The sub-folder of aTop that aPath lies in, "." for a file at the top.
  function part(aPath,   a) { return split(aPath, a, "/") >= 3 ? a[2] : "." }
  {
    file = $1; inc = $2
    from = file; sub(/\/.*/, "", from); to = inc; sub(/\/.*/, "", to)
    order = "layers.txt"
    if (from == to) {
      top = from; fs = part(file); ts = part(inc)
      if (fs == ts) next
      # Two parts of one folder include each other only in an order the folder states: without one, an include
      # between them is named (its sub-folders could else come to include each other both ways).
      if (!inner(top)) {
        print file ": includes ui/" inc " (" (fs == "." ? top : top "/" fs) " -> " (ts == "." ? top : top "/" ts) \
          "), but " top "/ has no layers.txt ordering its sub-folders"
        bad++; next
      }
      order = top "/layers.txt"
      if (fs != "." && !((top, fs) in innerRank)) { print file ": folder " top "/" fs " is not in " order; bad++; next }
      if (ts != "." && !((top, ts) in innerRank)) {
        print file ": includes ui/" inc ", folder " top "/" ts " is not in " order; bad++; next
      }
      up = (ts == "." ? innerCount[top] : innerRank[top, ts]) > (fs == "." ? innerCount[top] : innerRank[top, fs])
      from = fs == "." ? top : top "/" fs; to = ts == "." ? top : top "/" ts
    } else {
      if (!(from in rank)) { print file ": folder " from " is not in layers.txt"; bad++; next }
      if (!(to in rank)) { print file ": includes ui/" inc ", folder " to " is not in layers.txt"; bad++; next }
      up = rank[to] > rank[from]
    }
    if (mode == "--all") {
      if (!((from, to) in seen)) { seen[from, to] = 1; arrows++; if (up) ups++ }
      print (up ? "up   " : "down ") from " -> " to "  " file " -> ui/" inc
      next
    }
    if (!up) next
    print file ": includes ui/" inc " (" from " -> " to "), against the order of " order
    bad++
  }
  END {
    if (mode == "--all") { printf "%d arrows between folders, %d of them upwards\n", arrows, ups; exit 0 }
    if (bad) { printf "%d include(s) against the order of src/ui/layers.txt\n", bad; exit 1 }
    print "ui folders in order"
  }'
