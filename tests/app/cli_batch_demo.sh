#!/bin/sh
# batch with the demo's parameter file (six tilts and azimuths of the demo variant) over a generated Greensboro
# year: every line is simulated and the command ends with 0. Over a year at 36 deg N a plane at 30 deg toward the
# equator gathers more than a facade, and more than the same plane turned 45 deg toward the east or the west.
# Then the faults a user meets first: a column title the program does not know is answered with the titles it
# knows, and a variant whose meteo file is missing is one error before any line runs (exit 2 both).
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
params="$work/Demo/UserBatch/Greensboro_Demo_Tilts.CSV"
wrong=0

rc=0
results="$("$cli" batch "$prj" --params "$params" --threads 3)" || rc=$?
echo "demo file: rc=$rc"
tr -d '\r' <"$results" | awk -F';' '
  $1 ~ /^Ident/ { for (i = 1; i <= NF; i++) if ($i == "E_Grid") col = i }
  $1 ~ /^SIM_/ { e[$1] = $col; if ($col == "") empty++ }
  END {
    ok = col > 0 && !empty && e["SIM_2"] > e["SIM_6"] && e["SIM_2"] > e["SIM_4"] && e["SIM_2"] > e["SIM_5"]
    print (ok ? "demo lines ok" : "wrong: demo lines") ": " e["SIM_1"] " " e["SIM_2"] " " e["SIM_3"] " " e["SIM_4"] " " e["SIM_5"] " " e["SIM_6"]
    exit !ok
  }' || wrong=1
[ "$rc" -eq 0 ] || wrong=1
rm -f "$results"

# "tilted" is no title of the line below "Plane".
sed 's/;tilt;azim;/;tilted;azim;/' "$params" >"$work/bad_title.CSV"
rc=0
"$cli" batch "$prj" --params "$work/bad_title.CSV" 2>"$work/err" >/dev/null || rc=$?
echo "unknown title: rc=$rc"
grep -q "tilted" "$work/err" || { echo "wrong: the unknown title is not named"; wrong=1; }
grep -q "^  Plane;tilt$" "$work/err" || { echo "wrong: the known titles are not listed"; wrong=1; }
[ "$rc" -eq 2 ] || wrong=1

rm "$work/Demo/Meteo/Greensboro_USA_TMY3.MET"
rc=0
"$cli" batch "$prj" --params "$params" 2>"$work/err" >/dev/null || rc=$?
grep "^batch:" "$work/err" >"$work/said"
echo "no meteo: rc=$rc, $(wc -l <"$work/said") line(s) of the command"
cat "$work/said"
[ "$rc" -eq 2 ] && [ "$(wc -l <"$work/said")" -eq 1 ] && grep -q "Greensboro_USA_TMY3\.MET" "$work/said" || wrong=1
grep -q "SIM_" "$work/err" && { echo "wrong: a line was run"; wrong=1; }
ls "$work/Demo/UserBatch" | grep -q "Results" && { echo "wrong: a results file was written"; wrong=1; }
[ "$wrong" -eq 0 ] && echo "batch demo ok"
exit "$wrong"
