#!/bin/sh
# The framework README's "A dialog in twenty lines" is a real dialog's code, shortened: the file it names (the first
# `ui/....cpp` of the paragraph above the sample) holds every line of the sample, in the sample's order (leading and
# trailing spaces aside). A sample that drifts from the code, or names a class that does not exist, fails here.
#   check_readme_sample.sh SRC_UI_DIR
set -eu
dir=${1:?usage: check_readme_sample.sh SRC_UI_DIR}
readme=$dir/framework/README.md
[ -f "$readme" ] || { echo "no $readme"; exit 2; }
# The sample's source: named on the lines between "A dialog in twenty lines" and the code block.
src=$(awk '/^A dialog in twenty lines/ { on = 1 } on && /^```/ { exit } on' "$readme" |
      grep -o '`ui/[^`]*\.cpp`' | head -n 1 | tr -d '`')
[ -n "$src" ] || { echo "README sample names no source file"; exit 1; }
file=$dir/${src#ui/}
[ -f "$file" ] || { echo "README sample's source $src does not exist"; exit 1; }
awk '/^A dialog in twenty lines/ { on = 1; next } on && /^```cpp/ { code = 1; next } code && /^```/ { exit }
     code { print }' "$readme" | awk -v file="$file" -v src="$src" '
  function trim(s) { sub(/^[[:space:]]+/, "", s); sub(/[[:space:]]+$/, "", s); return s }
  BEGIN { n = 0; while ((getline line < file) > 0) text[++n] = trim(line); at = 1 }
  {
    want = trim($0)
    if (want == "") next
    ++lines
    while (at <= n && text[at] != want) ++at
    if (at > n) { printf "README sample line not in %s (or out of its order): %s\n", src, want; bad = 1; exit 1 }
    ++at
  }
  END {
    if (bad) exit 1
    if (lines == 0) { print "README sample is empty"; exit 1 }
    printf "README sample: %d lines of %s\n", lines, src
  }'
