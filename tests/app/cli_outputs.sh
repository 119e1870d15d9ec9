#!/bin/sh
# What the writing commands do with the names they are given, on a copy of the demo tree:
# - an output never replaces a file the command reads (the project, a variant, a component, the site, the batch's
#   parameter file; by its own name, another spelling or a hard link), and a report's name ends with .pdf: one
#   line on standard error, exit 2, the input left whole;
# - a batch line whose ident would lead its report out of the data folder is refused before any line runs;
# - a batch's results into a folder that does not exist fail before any line runs;
# - a batch whose reports could none be written ends with 2;
# - a report sweeps the work folders that killed reports left beside its target;
# - meteo-import --name takes a meteo file's name (.MET, no folder).
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_outputs: wrong: $*"; exit 1; }
dir="$work/Demo/Projects"
pan="$work/Demo/PVModules/Tarvik_TarvikDemo400M.pan"
sit="$work/Demo/Sites/Greensboro_USA.SIT"
ond="$work/Demo/Inverters/Generic_Grid_5kW.OND"
params="$work/params.CSV"
printf 'Tilts\r\n\r\nIdent;Plane;Simul\r\n;tilt;Comment\r\n;[deg];\r\n\r\nSIM_1;10.0;low\r\n' >"$params"
ln "$dir/Greensboro_Demo.VC0" "$work/hard_link.pdf"
sums() { cksum "$prj" "$dir/Greensboro_Demo.VC0" "$dir/Greensboro_Demo.VC2" "$pan" "$ond" "$sit" "$params"; }
before="$(sums)"

# refused NAME PATTERN COMMAND...: exit 2 and one line on standard error matching PATTERN, nothing on standard output.
refused() {
  name="$1"
  pattern="$2"
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line on standard error: $(cat "$work/err")"
  grep -q "$pattern" "$work/err" || fail "$name: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$name: printed $(cat "$work/out")"
}
is_input="is one the command reads"
refused "report over its project" "must end with .pdf" "$cli" report "$prj" --simulate --out "$prj"
refused "report over its variant" "must end with .pdf" "$cli" report "$prj" --simulate --out "$dir/Greensboro_Demo.VC0"
refused "report of a module over it" "must end with .pdf" "$cli" report "$pan" --out "$pan"
refused "report as docx" "report: the file .*x.docx must end with .pdf" "$cli" report "$prj" --simulate --out "$work/x.docx"
refused "report over a hard link of its variant" "$is_input" "$cli" report "$prj" --simulate --out "$work/hard_link.pdf"
refused "ageing over its project" "must end with .pdf" "$cli" ageing "$prj" --years 2 --report "$prj"
refused "ageing over a hard link of its variant" "$is_input" "$cli" ageing "$prj" --years 2 --report "$work/hard_link.pdf"
refused "presize over its site" "must end with .pdf" "$cli" presize grid --site "$sit" --tilt 30 --azimuth 0 --pnom 5 --report "$sit"
refused "batch over its project" "batch: the file .*Greensboro_Demo.PRJ $is_input" "$cli" batch "$prj" --params "$params" --out "$prj"
refused "batch over its variant" "$is_input" "$cli" batch "$prj" --params "$params" --out "$dir/Greensboro_Demo.VC2"
refused "batch over its variant's hard link" "$is_input" "$cli" batch "$prj" --params "$params" --out "$work/hard_link.pdf"
refused "batch over its parameter file" "$is_input" "$cli" batch "$prj" --params "$params" --out "$dir/../../params.CSV"
refused "batch over its variant's module" "$is_input" "$cli" batch "$prj" --params "$params" --out "$pan"
refused "results over its variant's inverter" "$is_input" "$cli" simulate "$prj" --csv "$ond"
refused "batch into a missing folder" "batch: the folder .*no_such_folder does not exist" "$cli" batch "$prj" --params "$params" --out "$work/no_such_folder/r.csv"
[ "$(sums)" = "$before" ] || fail "an input was changed"

# meteo-import --name names the meteo file: a name of another ending, or with a folder, is refused before anything
# is read, and the site file of that name in the folder keeps its bytes.
tmy3="$src/data/DataRO/Demo/Meteo/723170TYA.CSV"
mkdir -p "$work/imported"
printf 'the site file of the folder\r\n' >"$work/imported/X.SIT"
site_sum="$(cksum <"$work/imported/X.SIT")"
refused "meteo-import named .SIT" "meteo-import: the file .*X.SIT must end with .MET" \
  "$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/imported" --name X.SIT
refused "meteo-import named with a folder" "meteo-import: --name takes a file name without folder" \
  "$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/imported" --name ../X.MET
[ "$(cksum <"$work/imported/X.SIT")" = "$site_sum" ] || fail "meteo-import changed the folder's X.SIT"
[ "$(ls -A "$work/imported")" = "X.SIT" ] && [ ! -e "$work/X.MET" ] || fail "meteo-import left: $(ls -A "$work/imported" "$work")"
"$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/imported" --name X.MET >"$work/out" 2>"$work/err" ||
  fail "meteo-import --name X.MET: $(cat "$work/err")"
grep -q "^site file;X.SIT$" "$work/out" && grep -q "^meteo file;X.MET$" "$work/out" || fail "meteo-import --name X.MET: $(cat "$work/out")"
head -c 40 "$work/imported/X.MET" | grep -q "PVObject_=pvMeteo" || fail "X.MET is no meteo file"

# An ident that leads out of the data folder.
printf 'Tilts\r\n\r\nIdent;Plane;Simul\r\n;tilt;Comment\r\n;[deg];\r\n\r\nSIM_1;10.0;low\r\nSIM_1/../../../../../x;35.0;up\r\n' >"$work/escape.CSV"
refused "batch of an escaping ident" "batch: the line 'SIM_1/../../../../../x' cannot name its report file" \
  "$cli" batch "$prj" --params "$work/escape.CSV" --reports
[ -z "$(find "$work" -name 'x.pdf')" ] || fail "a report was written outside the data folder"
[ -z "$(find "$work" -name '*.CSV' -newer "$work/escape.CSV")" ] || fail "the batch with an escaping ident ran"

# Reports that cannot be written (the data folder is a file): the batch fails.
data="$TARVIK_HOME/Tarvik7.0_Data"
mkdir -p "$data" && rm -rf "$data/UserData" && : >"$data/UserData"
"$cli" batch "$prj" --params "$params" --reports >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "batch without any report written: exit $rc: $(cat "$work/err")"
grep -q "^batch: no report could be written (1 line(s) simulated; first: SIM_1: " "$work/err" ||
  fail "batch without reports: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "batch without reports: not one line: $(cat "$work/err")"
rm -f "$data/UserData"

# A killed report's work folder (its process gone) beside the target goes; a folder of another name stays.
mkdir -p "$work/reports/.tarvik-report-999999999-1" "$work/reports/keep"
: >"$work/reports/.tarvik-report-999999999-1/page1.pdf"
"$cli" report "$pan" --out "$work/reports/module.pdf" >/dev/null 2>"$work/err" || fail "module report: $(cat "$work/err")"
[ ! -e "$work/reports/.tarvik-report-999999999-1" ] || fail "the killed report's work folder stayed"
[ -d "$work/reports/keep" ] || fail "another folder was removed"
[ "$(ls -A "$work/reports" | wc -l)" -eq 2 ] || fail "left in the folder: $(ls -A "$work/reports")"
echo "cli_outputs: ok"
