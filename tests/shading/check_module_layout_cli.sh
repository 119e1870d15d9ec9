#!/bin/sh
# The demo's sheds variant (.VC1) with its module layout: written by the demo into a fresh workspace (four tables
# from the four rows, two lines of 15 modules each, every module attributed automatically to its line's string),
# read back by the simulation, whose loss tree books an electrical shading loss (ShdElec) above 0, within the
# thin-strip rule's figures over the year and in two hours.
# Usage: check_module_layout_cli.sh TARVIK_CLI DATA_DIR WORK_DIR
set -u
cli="$1"; data="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "check_module_layout_cli: wrong: $*"; exit 1; }
export TARVIK_HOME="$work/home"
# The demo's results are read from its standard output alone: its warnings go to standard error.
out=$(cd "$work" && "$cli" demo --data "$data" 2>"$work/demo.err") || fail "the demo failed: $(cat "$work/demo.err")"
prj=$(echo "$out" | sed -n 's/^The demo variant on four rows of sheds with their near shadings (\(.*\), \.VC1):$/\1/p')
[ -f "$prj" ] || fail "no sheds project written ($prj)"
vc1="${prj%.PRJ}.VC1"
[ -f "$vc1" ] || fail "no .VC1 beside $prj"
grep -q "PVObject_ModuleLayout=pvModuleLayout" "$vc1" || fail "no module layout in $vc1"
grep -q "ModLayoutGlobState=mlDefInverters" "$vc1" || fail "the layout is not ready: $(grep ModLayoutGlobState "$vc1")"
[ "$(grep -c 'PVObject_[0-9]*=pvMLTable' "$vc1")" = 4 ] || fail "tables: $(grep -c pvMLTable "$vc1")"
[ "$(grep -c 'Module_[0-9]*=' "$vc1")" = 120 ] || fail "modules: $(grep -c 'Module_[0-9]*=' "$vc1")"
# Module_i=No,Lig,Col,String, inside each table's block: every string 1 to 8 holds 15 modules, all on one line of
# one table, and the eight strings on eight different lines.
places=$(awk -F'=' '/PVObject_[0-9]*=pvMLTable/ { t++ } /Module_[0-9]*=/ { split($2, m, ","); print t "," m[2] "," m[4] }' "$vc1")
for s in 1 2 3 4 5 6 7 8; do
  n=$(echo "$places" | awk -F',' -v s="$s" '$3 == s' | wc -l)
  [ "$n" = 15 ] || fail "string $s holds $n modules"
  [ "$(echo "$places" | awk -F',' -v s="$s" '$3 == s { print $1 "," $2 }' | sort -u | wc -l)" = 1 ] ||
    fail "string $s spreads over several lines"
done
[ "$(echo "$places" | awk -F',' '{ print $1 "," $2 }' | sort -u | wc -l)" = 8 ] || fail "not eight module lines"
loss=$("$cli" simulate "$prj" --variant 1 --losses) || fail "simulate --variant 1 failed"
elec=$(echo "$loss" | awk -F';' '$5 == "ShdElec" {print $2}')
[ -n "$elec" ] || fail "no ShdElec in the loss tree: $loss"
awk -v e="$elec" 'BEGIN { exit !(e > 0) }' || fail "ShdElec $elec is not above 0"
# The thin-strip rule: a strip of shade shallower than half the bottom cell row leaves the cells' current nearly
# whole. Over the year the rule books 25 to 30 kWh, as a model of the rows cell by cell does (darkening the whole
# cells under every strip books 35). On 10 January at 16:00 the row ahead casts a 5.6 cm strip on the modules'
# bottom cells of some 16 cm (laid landscape): no electrical loss. On 23 November at 16:00 the strip is deep
# enough to darken the bottom cells of every shaded module: some 150 W, where whole cells under every strip gave 900.
awk -v e="$elec" 'BEGIN { exit !(e >= 25 && e <= 30) }' || fail "yearly ShdElec $elec kWh is not 25 to 30"
"$cli" simulate "$prj" --variant 1 --csv "$work/hours.csv" --step hour --vars ShdElec >/dev/null ||
  fail "simulate --csv failed"
hour() { awk -F';' -v d="$1" '$1 == d {print $2}' "$work/hours.csv"; }
jan=$(hour "10/01/90 16:00"); nov=$(hour "23/11/90 16:00")
[ -n "$jan" ] && [ -n "$nov" ] || fail "the hours are not in $work/hours.csv"
awk -v e="$jan" 'BEGIN { exit !(e == 0) }' || fail "10/01 16:00 books $jan W of electrical loss, not 0"
awk -v e="$nov" 'BEGIN { exit !(e >= 100 && e <= 250) }' || fail "23/11 16:00 books $nov W, not about 150"
beam=$(echo "$loss" | awk -F';' '$5 == "FShdGl" {print $2}')
echo "check_module_layout_cli: ShdElec $elec kWh, near shading irradiance loss $beam kWh/m2"
echo "check_module_layout_cli: ok"
