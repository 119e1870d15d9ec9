#!/bin/sh
# circuit through the command line on the demo variant: one inverter of 15 strings of 20 modules. The table is the
# injection point, the inverter and the string node, whose custom cable resistance gives its loss at STC; an SVG
# picture of the diagram is written; a bad option, a picture format it cannot write and a folder that does not
# exist: one message, exit 2.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh" >/dev/null
set +e
wrong=0
"$cli" circuit "$prj" --out "$work/c.svg" >"$work/circuit.csv" 2>/dev/null || wrong=1
cat "$work/circuit.csv"
awk -F';' '
  NR == 1 { if ($0 != "level;kind;name;wire;length_m;section_mm2;loss_pct") { print "header wrong"; exit 1 } next }
  { n++; lvl[n] = $1; kind[n] = $2; wire[n] = $4; loss[n] = $7 }
  END {
    if (n != 3 || kind[1] != "InjectionPoint" || kind[2] != "Inverter" || kind[3] != "String") { print "rows wrong"; exit 1 }
    if (lvl[3] != 2 || wire[3] != "Custom" || loss[3] + 0 <= 0 || loss[3] + 0 > 5) { print "string row wrong"; exit 1 }
    print "circuit ok"
  }' "$work/circuit.csv" || wrong=1
grep -q "<svg" "$work/c.svg" && echo "svg ok" || wrong=1
"$cli" circuit "$prj" --colour red >/dev/null 2>&1; [ $? -eq 2 ] && echo "bad option ok" || wrong=1
"$cli" circuit "$prj" --out "$work/c.gif" >/dev/null 2>&1; [ $? -eq 2 ] && echo "bad format ok" || wrong=1
# A folder that does not exist: the command's own line only, before anything is drawn.
"$cli" circuit "$prj" --out "$work/none/c.svg" >/dev/null 2>"$work/unwritable.txt"; rc=$?
if [ $rc -eq 2 ] && [ "$(wc -l <"$work/unwritable.txt")" -eq 1 ] && grep -q "^circuit: the folder .*/none does not exist" "$work/unwritable.txt"; then
  echo "unwritable ok"
else
  echo "unwritable wrong: rc=$rc"; cat "$work/unwritable.txt"; wrong=1
fi
[ $wrong -eq 0 ] && echo "tools ok"
exit $wrong
