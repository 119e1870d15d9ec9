#!/bin/sh
# A batch whose lines name their meteo file, run on four threads: a line on a copy of the project's meteo file gives
# the project's own energy, a line on another year another energy, a file found nowhere fails its line by its name
# while the others run. The files are beside the project's meteo file, where the project's own is found.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh"
set +e
fail() { echo "cli_batch_meteo: wrong: $*"; exit 1; }
cp "$work/Demo/Meteo/Greensboro_USA_TMY3.MET" "$work/Demo/Meteo/Same_Copy.MET"
"$cli" meteo-gen --site "$work/Demo/Sites/Greensboro_USA.SIT" --seed 8 --out "$work/Demo/Meteo/Other_Year.MET" >/dev/null ||
  fail "meteo-gen"
params="$work/Demo_BatchParams_0.CSV"
printf 'Meteo of the demo\r\n\r\nIdent;Meteo data;Plane;Simul\r\n;*.MET file;tilt;Comment\r\n;;[deg];\r\n\r\n' >"$params"
printf 'SIM_1;;25.0;own\r\nSIM_2;Same_Copy;25.0;copy\r\nSIM_3;Other_Year.MET;25.0;other\r\nSIM_4;Nowhere;25.0;none\r\nSIM_5;Same_Copy;25.0;copy again\r\n' >>"$params"
# A line that waited for an answer nobody gives would hold the batch: it must end well before the limit.
timeout 300 "$cli" batch "$prj" --params "$params" --threads 4 --out "$work/results.csv" >"$work/out.txt" 2>"$work/err.txt"
rc=$?
[ $rc -eq 1 ] || fail "the batch should end with 1 (one line not simulated), not $rc: $(cat "$work/err.txt")"
egrid() { grep "^$1;" "$work/results.csv" | awk -F';' '{print $(NF-1)}'; }
own=$(egrid SIM_1)
[ -n "$own" ] || fail "SIM_1 has no E_Grid: $(cat "$work/results.csv")"
[ "$(egrid SIM_2)" = "$own" ] || fail "the copy of the project's meteo gives $(egrid SIM_2), not $own"
[ "$(egrid SIM_5)" = "$own" ] || fail "the copy again gives $(egrid SIM_5), not $own"
other=$(egrid SIM_3)
[ -n "$other" ] && [ "$other" != "$own" ] || fail "another year gives '$other' (the project's $own)"
grep "^SIM_4;" "$work/results.csv" | grep -q "Nowhere.MET" || fail "the missing file is not named: $(grep '^SIM_4;' "$work/results.csv")"
[ -z "$(egrid SIM_4)" ] || fail "the line without its meteo has results"
echo "cli_batch_meteo: ok"
