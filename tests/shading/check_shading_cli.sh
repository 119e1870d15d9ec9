#!/bin/sh
# The demo's sheds variant (.VC1) written by the demo into a fresh workspace and read back: its balance printed by
# the demo, then the shading command on it and the pictures of its factors. Sun facing the four rows at 10 deg:
# each back row loses 1 - P sin(a) / (W sin(a + b)) = 1 - 5 sin 10 / (2.03 sin 35) = 0.2543 of the beam, the scene
# 3/4 of it (0.1907).
# Usage: check_shading_cli.sh TARVIK_CLI DATA_DIR WORK_DIR
set -u
cli="$1"; data="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "check_shading_cli: wrong: $*"; exit 1; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
export TARVIK_HOME="$work/home"
# The demo's results are read from its standard output alone: its warnings go to standard error.
out=$(cd "$work" && "$cli" demo --data "$data" 2>"$work/demo.err") || fail "the demo failed: $(cat "$work/demo.err")"
prj=$(echo "$out" | sed -n 's/^The demo variant on four rows of sheds with their near shadings (\(.*\), \.VC1):$/\1/p')
[ -f "$prj" ] || fail "no sheds project written ($prj)"
# The balance under that line: a header line, then the values, taken by column name.
balance=$(echo "$out" | awk -F';' '
  /^The demo variant on four rows of sheds/ { part = 1; next }
  part == 1 { for (i = 1; i <= NF; i++) col[$i] = i; part = 2; next }
  part == 2 { if (col["E_Grid"] && col["PR"]) print $col["E_Grid"] ";" $col["PR"]; exit }')
awk -v b="$balance" 'BEGIN { n = split(b, v, ";"); exit !(n == 2 && v[1] > 0 && v[2] > 0.5 && v[2] < 1) }' ||
  fail "no balance of .VC1 (E_Grid;PR): $balance"

sun=$("$cli" shading "$prj" --variant 1 --sun 10 0) || fail "shading --sun failed"
[ "$(echo "$sun" | head -1)" = "orientation;beam_shading_factor;shaded_fraction" ] || fail "header: $sun"
f0=$(echo "$sun" | sed -n 's/^0;\([0-9.]*\);\([0-9.]*\)$/\2/p')
near "$f0" 0.19074 0.001 || fail "scene's shaded fraction $f0, not 3/4 of the back row's"
b0=$(echo "$sun" | sed -n 's/^0;\([0-9.]*\);.*$/\1/p')
near "$b0" 0.80926 0.001 || fail "beam factor $b0"
echo "$sun" | grep -q "^orientation;diffuse_factor;albedo_factor$" || fail "diffuse lines last: $sun"
# A sun behind the plane is "behind" wherever a factor would stand: at one sun, and in every table cell the table
# finds behind its plane (25 deg tilt facing the equator: below 25 deg at azimuth 180, the first such cell of a
# column included), never a number.
for sunpos in "10 180" "20 180" "2 -120"; do
  # shellcheck disable=SC2086
  behind=$("$cli" shading "$prj" --variant 1 --sun $sunpos) || fail "shading behind the plane ($sunpos)"
  echo "$behind" | grep -q "^0;behind;1.0000$" || fail "sun behind the plane ($sunpos): $behind"
done

table=$("$cli" shading "$prj" --variant 1 --table) || fail "shading --table failed"
[ "$(echo "$table" | head -1)" = "orientation;sun_height_deg;sun_azimuth_deg;factor" ] || fail "table header"
[ "$(echo "$table" | sed -n 2p)" = "1;2.0;-180.0;behind" ] || fail "first cell: $(echo "$table" | sed -n 2p)"
for c in "20.0;180.0" "20.0;-160.0" "10.0;-140.0" "2.0;-100.0" "2.0;120.0"; do
  echo "$table" | grep -q "^1;$c;behind$" || fail "cell $c behind the plane: $(echo "$table" | grep "^1;$c;")"
done
for c in "30.0;180.0" "20.0;-120.0" "2.0;-80.0"; do
  echo "$table" | grep -q "^1;$c;[0-9]" || fail "cell $c in front of the plane: $(echo "$table" | grep "^1;$c;")"
done
cell=$(echo "$table" | sed -n 's/^1;10.0;0.0;\(.*\)$/\1/p')
near "$cell" 0.80926 0.001 || fail "table cell at 10 deg facing the rows: $cell"
[ "$(echo "$table" | awk -F';' '$1 == 1 && NF == 4' | wc -l)" = 190 ] || fail "cells of the table"

for bad in "--variant 0" "--variant 1 --sun 0 0" "--variant 1 --sun -5 10" "--variant 1 --sun 10" "--variant 1 --bogus"; do
  # shellcheck disable=SC2086
  msg=$("$cli" shading "$prj" $bad 2>&1 >/dev/null); rc=$?
  [ "$rc" = 2 ] || fail "'$bad' exits with $rc"
  [ "$(echo "$msg" | wc -l)" = 1 ] || fail "'$bad' gives more than one line: $msg"
done
# Pictures of the scene's factors: the linear table of orientation 1 and the loss over the 21st of December.
"$cli" plot shading "$prj" --variant 1 --kind table --out "$work/table.png" 2>/dev/null || fail "plot shading table"
[ -s "$work/table.png" ] || fail "no table picture"
"$cli" plot shading "$prj" --variant 1 --kind day --date 12-21 --step 30 --out "$work/day.svg" 2>/dev/null ||
  fail "plot shading day"
grep -q "<svg" "$work/day.svg" || fail "no day picture"
for bad in "--kind iso" "--orient 9" "--date 02-30" "--step 0" "--kind table --out $work/t.svg"; do
  # shellcheck disable=SC2086
  msg=$("$cli" plot shading "$prj" --variant 1 --out "$work/x.png" $bad 2>&1 >/dev/null); rc=$?
  [ "$rc" = 2 ] || fail "plot shading '$bad' exits with $rc"
  [ "$(echo "$msg" | wc -l)" = 1 ] || fail "plot shading '$bad' gives more than one line: $msg"
done
echo "check_shading_cli: ok"
