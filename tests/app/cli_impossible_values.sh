#!/bin/sh
# Values no component or variant has, put in one file of a copy of the demo tree (an empty workspace), given to the
# commands that run on them: each is refused with exit 2 and one line on standard error that names the file or the
# field, no report is written and no input file changed. Taken as read, they hung the sizing (a module of 1e308 Wp),
# printed NaN energies (a current coefficient of 1e308 mA/°C), a negative yearly energy (an inverter's minimum MPP
# voltage of -160 V), a module above its datasheet power (a series resistance of -1 Ohm), the modules at ambient
# temperature (a constant heat loss factor of 0), simulated a whole year for a start date that is no date, and
# 12:00 to 23:00 for a period of one hour, whose report then failed with exit 0.
# A workspace copy of a component that cannot be read is refused with its path, never passed over for the copy
# beside the project; a message never shows a number as stars and zeros.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_impossible_values: wrong: $*"; exit 1; }
demo="$work/Demo"
orig="$work/orig"
cp -r "$demo" "$orig"

# refused NAME FIELD COMMAND...: exit 2 within a minute, one line on standard error naming FIELD, no report
# written, no file of the demo tree changed.
refused() {
  name="$1"
  field="$2"
  shift 2
  before=$(find "$demo" -type f -exec md5sum {} + | sort)
  rm -f "$work/out.pdf"
  timeout 120 "$@" >"$work/stdout" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2: $(head -c 300 "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: $(wc -l <"$work/err") lines on standard error: $(head -c 600 "$work/err")"
  grep -q -- "$field" "$work/err" || fail "$name: the message does not name $field: $(cat "$work/err")"
  grep -q '\*0000' "$work/err" && fail "$name: a number shown as stars and zeros: $(cat "$work/err")"
  [ ! -e "$work/out.pdf" ] || fail "$name: a report was written"
  after=$(find "$demo" -type f -exec md5sum {} + | sort)
  [ "$before" = "$after" ] || fail "$name: a file read was changed"
}

# FILE TAG VALUE: the first line "<indent>TAG=..." of the demo's FILE (relative to the tree) given VALUE; the
# other files as shipped.
spoil() {
  cp "$orig/$1" "$demo/$1"
  sed -i -e "0,\#^\( *$2=\)[^\r]*#s##\1$3#" "$demo/$1"
  cmp -s "$orig/$1" "$demo/$1" && fail "$1: $2 was not changed"
}
restore() { cp "$orig/$1" "$demo/$1"; }

module=PVModules/Tarvik_TarvikDemo400M.pan
inverter=Inverters/Generic_Grid_5kW.OND
variant=Projects/Greensboro_Demo.VC0
battery=Batteries/Tarvik_DemoOPzS2V500Ah.BTR
# FILE|TAG|VALUE|FIELD NAMED|SIZED: each with simulate and report --simulate on the grid demo, and with sizing
# unless the value is the simulation period's (which the sizing does not use).
while IFS='|' read -r file tag value field sized; do
  [ -z "$file" ] && continue
  spoil "$file" "$tag" "$value"
  refused "simulate with $tag=$value" "$field" "$cli" simulate "$prj"
  [ "$sized" = no ] || refused "sizing with $tag=$value" "$field" "$cli" sizing "$prj"
  refused "report with $tag=$value" "$field" "$cli" report "$prj" --simulate --out "$work/out.pdf"
  restore "$file"
done <<'CASES'
PVModules/Tarvik_TarvikDemo400M.pan|PNom|1e308|PNom read as 1e+308
PVModules/Tarvik_TarvikDemo400M.pan|PNom|1e20|PNom read as 1e+20
PVModules/Tarvik_TarvikDemo400M.pan|muISC|1e308|read as 1e+308
PVModules/Tarvik_TarvikDemo400M.pan|RSerie|-1|RSerie read as -1
Inverters/Generic_Grid_5kW.OND|VMppMin|-160|VMppMin read as -160
Projects/Greensboro_Demo.VC0|UFactor|0|UFactor read as 0
Projects/Greensboro_Demo.VC0|DateDebS|99/99/90|DateDebS|no
Projects/Greensboro_Demo.VC0|DateDebS|30/02/90|DateDebS|no
Projects/Greensboro_Demo.VC0|DateDebS||DateDebS|no
Projects/Greensboro_Demo.VC0|DateDebS|31/12/90 23:00|Invalid simulation dates|no
CASES
# The module command on the spoilt module itself.
spoil "$module" muISC 1e308
refused "module with muISC=1e308" "read as 1e+308" "$cli" module "$demo/$module"
restore "$module"
# One hour of one day.
cp "$orig/$variant" "$demo/$variant"
sed -i -e 's|^\(  DateDebS=\)[^\r]*|\115/06/90 12:00|' -e 's|^\(  DateFinS=\)[^\r]*|\115/06/90 13:00|' "$demo/$variant"
refused "report of one hour" "Invalid simulation dates" "$cli" report "$prj" --simulate --out "$work/out.pdf"
restore "$variant"
# The stand-alone pre-sizing's days of autonomy beyond the pre-sizing's 50: the sizing held 1000 and a million to
# the same 26 batteries in parallel.
for days in 1000 1e6; do
  spoil Projects/Greensboro_StandAlone.VC0 PreSizingNJours "$days"
  refused "sizing with PreSizingNJours=$days" "PreSizingNJours read as" "$cli" sizing "$demo/Projects/Greensboro_StandAlone.PRJ"
  restore Projects/Greensboro_StandAlone.VC0
done
# A battery whose capacity makes its voltage drop 1e306 mV: told with the figure written out.
spoil "$battery" CapNomC10 1e308
refused "stand-alone with CapNomC10=1e308" "e+30" "$cli" simulate "$demo/Projects/Greensboro_StandAlone.PRJ"
restore "$battery"
# The workspace's copy of the module, empty or cut short: refused with its path, the copy beside the project
# not taken instead.
own="$TARVIK_HOME/Tarvik7.0_Data/ComposPV/PVmodules"
mkdir -p "$own"
: >"$own/Tarvik_TarvikDemo400M.pan"
refused "an empty workspace copy" "$own/Tarvik_TarvikDemo400M.pan" "$cli" simulate "$prj"
head -c 600 "$orig/$module" >"$own/Tarvik_TarvikDemo400M.pan"
refused "a workspace copy cut short" "$own/Tarvik_TarvikDemo400M.pan" "$cli" simulate "$prj"
rm -f "$own/Tarvik_TarvikDemo400M.pan"
# The demo itself still runs.
"$cli" simulate "$prj" >/dev/null 2>&1 || fail "the demo is not simulated"

# Values taken as they are: the run ends, every figure it prints is a number and the array's and the grid's
# yearly energies are not below zero (an inverter of no minimum MPP voltage was given a current limit of 0 A, its
# night consumption the year's output); a report of the variant has the demo's own page count (a comment of 5000
# characters without a blank filled every page's header, 265 pages instead of 9; control characters took seconds
# each line to measure).
"$cli" report "$prj" --simulate --out "$work/out.pdf" >"$work/stdout" 2>"$work/err" || fail "the demo's report: $(cat "$work/err")"
pages=$(sed -n 2p "$work/stdout" | cut -d';' -f2)
[ -n "$pages" ] || fail "the demo's report tells no page count: $(cat "$work/stdout")"
# taken NAME: simulate and report --simulate on the demo tree as it now is.
taken() {
  timeout 120 "$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "$1: simulate: exit $?: $(head -c 300 "$work/err")"
  grep -qi 'nan\|inf' "$work/stdout" && fail "$1: a figure that is no number: $(cat "$work/stdout")"
  balance=$(sed -n 2p "$work/stdout")
  for col in 7 8; do
    v=$(echo "$balance" | cut -d';' -f$col)
    case "$v" in -*) fail "$1: a negative yearly energy in column $col: $balance" ;; esac
  done
  timeout 120 "$cli" report "$prj" --simulate --out "$work/out.pdf" >"$work/stdout" 2>"$work/err" ||
    fail "$1: report: exit $?: $(head -c 300 "$work/err")"
  got=$(sed -n 2p "$work/stdout" | cut -d';' -f2)
  [ "$got" = "$pages" ] || fail "$1: the report has $got pages, the demo's $pages"
}
spoil "$inverter" VMppMin 0
taken "VMppMin=0"
restore "$inverter"
long=$(printf '%05000d' 0 | tr 0 x)
spoil "$variant" Comment "$long"
taken "a comment of 5000 characters"
restore "$variant"
spoil "$variant" Comment "$(printf '\001\033%.0s' $(seq 2500))"
taken "a comment of 5000 control characters"
restore "$variant"
# A workspace module whose reading warns (a current coefficient of 30 mA/°C, above 0.2 % of its Isc) is used and
# told: one line naming its file, once.
cp "$orig/$module" "$own/Tarvik_TarvikDemo400M.pan"
sed -i -e "0,\#^\( *muISC=\)[^\r]*#s##\130#" "$own/Tarvik_TarvikDemo400M.pan"
"$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "a module that warns: exit $?: $(cat "$work/err")"
[ "$(grep -c 'warning: Tarvik_TarvikDemo400M.pan: ' "$work/err")" -eq 1 ] ||
  fail "a module that warns: its warning not told once: $(cat "$work/err")"
rm -f "$own/Tarvik_TarvikDemo400M.pan"

# The other files the program reads: the meteo file, a TMY3 file imported, the pump, the pump's and the
# stand-alone controllers, the battery, the needs, the sheds, the variant's losses, the inverter and the economic
# evaluation. Taken as read, each of these gave a figure with exit 0: a year of 0 W/m2 (a multiplier of the coded
# hours of 1e9 or below 0), a state of charge of 1.5, no array energy (an internal resistance of -1 Ohm), fewer
# appliances than the demo's (a billion read as none), hours of use that are no mask of a day's hours (a text as
# none, -1 as all: January's load 56.17 kWh for 45.76), days a week and rings of the hour dial out of their range, a PR of 0.007 (rows at a pitch of 0 m), a table of zero
# flows after a read error; or one command took what another refused (EfficEuro 105, NBlockSerie 0), or the
# message named no value ("Read error").
met=Meteo/Greensboro_USA_TMY3.MET
pump=Pumps/Demo_Centrifugal_1kW.PMP
ctl=Regulators/Tarvik_DemoPWM48V60A.RLT
standalone="$demo/Projects/Greensboro_StandAlone.PRJ"
pumping="$demo/Projects/Greensboro_Pumping.PRJ"
# FILE|TAG|VALUE|FIELD NAMED|COMMAND (demo-tree paths given as @FILE, @@ the spoilt file itself)
while IFS='|' read -r file tag value field command; do
  [ -z "$file" ] && continue
  spoil "$file" "$tag" "$value"
  # shellcheck disable=SC2086
  set -- $(echo "$command" | sed -e "s|@@|$demo/$file|g" -e "s|@|$demo/|g")
  refused "$* with $tag=$value" "$field" "$cli" "$@"
  restore "$file"
done <<CASES
$met|WRFactor|1e9|WRFactor (GlobHor) read as 1e+09|simulate $prj
$met|WRFactor|-2777.778|WRFactor (GlobHor) read as -2777.78|simulate $prj
$met|WRFactor|1e9|WRFactor (GlobHor) read as 1e+09|meteo-check @@
$pump|Point_1|0.00,nan|0.00,nan|pump @@ --head 1.5
$pump|Point_1|0.00,nan|0.00,nan|simulate $pumping
$pump|PMax_Abs|-1200|PMax_Abs read as -1200|simulate $pumping
$pump|PMax_Abs|-1200|PMax_Abs read as -1200|pump @@ --head 1.5
$pump|CnvEffic_EuroMax|140,160|CnvEffic_EuroMax read as 140|pump @@ --head 1.5
RegulPmp/Tarvik_DemoMPPT1200W.RLP|EfficMax|150|EfficMax read as 150|simulate $pumping
$ctl|SOCChDecl|1.5|SOCChDecl read as 1.5|controller @@ --battery @$battery
$ctl|SOCChDecl|1.5|SOCChDecl read as 1.5|simulate $standalone
$ctl|SelfCurrentCh|-50|SelfCurrentCh read as -50|controller @@ --battery @$battery
$battery|ResInterne|-1|ResInterne read as -1|simulate $standalone
$battery|NBlockSerie|0|NBlockSerie read as 0|simulate $standalone
$battery|NBlockSerie|0|NBlockSerie read as 0|battery @@
$battery|BattTempRef|-300|BattTempRef read as -300|battery @@
$battery|BattTempRef|-300|BattTempRef read as -300|simulate $standalone
Needs/Demo_Household.LOD|NApp|1000000000|NApp read as 1000000000|needs @@
Needs/Demo_Household.LOD|HoursDefined|abc,-1,|HoursDefined read as abc|needs @@
Needs/Demo_Household.LOD|HoursDefined|16252928,-1,|HoursDefined read as -1|needs @@
Needs/Demo_Household.LOD|NJourW_E|9|NJourW_E read as 9|needs @@
Needs/Demo_Household.LOD|NValperHour|1000000|NValperHour read as 1000000|needs @@
$variant|PMismMPP|-50|PMismMPP read as -50|simulate $prj
$variant|LIDLoss|-10|LIDLoss read as -10|simulate $prj
$variant|Quantity|nan|Quantity=nan|economics $prj
$inverter|EfficEuro|105|EfficEuro read as 105|inverter @@ --pin 2000
$inverter|EfficEuro|105|EfficEuro read as 105|simulate $prj
$inverter|Point_5|1000,1500|Point_5 (PIn, POut) read as 1000,1500|inverter @@ --pin 2000
$inverter|Point_5|1000,1500|Point_5 (PIn, POut) read as 1000,1500|simulate $prj
CASES

# One hour of 21 June (the 14th code of the global's Day_2106) given another value: from 2000 W/m2 up, no sky
# gives it. The hour is left dark and told once on reading, by the run and by the check alike; the year stays the
# demo's (2e8 W/m2 packed with the other hours brought them all to 0, 1e8 took a quarter of the year away, and the
# check said the file was OK with June at 10,186 kWh/m2).
"$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "the demo is not simulated: $(cat "$work/err")"
demoYear=$(sed -n 2p "$work/stdout")
"$cli" meteo-check "$demo/$met" >"$work/stdout" 2>"$work/err" || fail "the demo's meteo-check: $(cat "$work/err")"
demoJune=$(grep '^6;' "$work/stdout" | cut -d';' -f2)
for code in 2BLnMW 15ftgG 6laZE 5Ca; do
  cp "$orig/$met" "$demo/$met"
  awk -v code="+$code" 'done != 1 && /^ *Day_2106=/ {
      eq = index($0, "="); head = substr($0, 1, eq); body = substr($0, eq + 1); cr = ""
      if (body ~ /\r$/) { cr = "\r"; sub(/\r$/, "", body) }
      n = 0; out = ""
      while (match(body, /^[+-][0-9A-Za-z]+/)) {
        tok = substr(body, 1, RLENGTH); body = substr(body, RLENGTH + 1)
        if (++n == 14) tok = code
        out = out tok
      }
      $0 = head out cr; done = 1
    } { print }' "$orig/$met" >"$demo/$met"
  cmp -s "$orig/$met" "$demo/$met" && fail "the hour of 21 June was not changed to $code"
  "$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "an hour at $code: simulate: exit $?: $(cat "$work/err")"
  grep -q 'warning: Greensboro_USA_TMY3.MET: 1 hour(s) .* left dark, the first GlobHor 21/06/90 13:00' "$work/err" ||
    fail "an hour at $code: the dropped hour not told: $(cat "$work/err")"
  year=$(sed -n 2p "$work/stdout")
  for col in 1 8; do
    a=$(echo "$demoYear" | cut -d';' -f$col)
    b=$(echo "$year" | cut -d';' -f$col)
    awk -v a="$a" -v b="$b" 'BEGIN { exit !(b > 0.98 * a && b < 1.01 * a) }' ||
      fail "an hour at $code: the year is not the demo's (column $col $b, the demo's $a)"
  done
  "$cli" meteo-check "$demo/$met" >"$work/stdout" 2>"$work/err" || fail "an hour at $code: meteo-check: exit $?"
  grep -q '^check;Warning;ewMET_ImpossibleHoursDropped;' "$work/stdout" ||
    fail "an hour at $code: the check does not tell the hour: $(sed -n 2p "$work/stdout")"
  june=$(grep '^6;' "$work/stdout" | cut -d';' -f2)
  awk -v a="$demoJune" -v b="$june" 'BEGIN { exit !(b > 0.98 * a && b <= a + 0.01) }' ||
    fail "an hour at $code: June holds $june kWh/m2, the demo's $demoJune"
done
restore "$met"

# A TMY3 file imported: records with columns 5 to 9 missing (each value taken from another column: 7.00 °C and
# 7.00 m/s in every month), and a global of 1e9 W/m2 (told as "cannot read back", its site file left behind):
# refused with the line and the value, nothing left in the output folder.
tmy3="$demo/Meteo/723170TYA.CSV"
cp "$tmy3" "$work/tmy3.csv"
awk -F, 'BEGIN { OFS = "," } NR <= 2 { print; next } { s = $1 "," $2 "," $3 "," $4; for (i = 10; i <= NF; ++i) s = s "," $i; print s }' \
  "$work/tmy3.csv" >"$tmy3"
rm -rf "$work/import"
refused "meteo-import with columns missing" "66 fields where the column titles name 71" "$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/import"
[ -z "$(ls -A "$work/import" 2>/dev/null)" ] || fail "meteo-import with columns missing left files: $(ls "$work/import")"
# The same columns gone from the column titles too: the counts agree, and the global was read from the DNI's
# uncertainty (54.66 kWh/m2 in the year, 7.00 °C in every month). The missing column is named.
awk -F, 'BEGIN { OFS = "," } NR == 1 { print; next } { s = $1 "," $2 "," $3 "," $4; for (i = 10; i <= NF; ++i) s = s "," $i; print s }' \
  "$work/tmy3.csv" >"$tmy3"
refused "meteo-import with the columns and their titles missing" "GHI column missing" "$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/import"
[ -z "$(ls -A "$work/import" 2>/dev/null)" ] || fail "meteo-import with the titles missing left files: $(ls "$work/import")"
awk -F, 'BEGIN { OFS = "," } NR == 15 { $5 = "1e9" } { print }' "$work/tmy3.csv" >"$tmy3"
refused "meteo-import with a GHI of 1e9" "GHI read as 1e+09" "$cli" meteo-import "$tmy3" --format tmy3 --out-dir "$work/import"
[ -z "$(ls -A "$work/import" 2>/dev/null)" ] || fail "meteo-import with a GHI of 1e9 left files: $(ls "$work/import")"
cp "$work/tmy3.csv" "$tmy3"

# A PVGIS typical year with its hours in reverse order (the year written from it read back as a monthly sum of
# -7.1e6 and refused as the output's fault), 100 hours missing (told as an error of an import that succeeded), 100
# hours given a second time (dropped without a word), and its February from 2008 with the 29th (a valid date told
# as a date read error, line 1435). The order is the input's fault; the others import the year.
pvgis="$src/tests/meteo/data/import/tmy_45.000_8.000_2005_2023.csv"
hours='/^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]:/'
tr -d '\r' <"$pvgis" | awk "$hours"' { d[n++] = $0; next } n > 0 && !done { for (i = n - 1; i >= 0; --i) print d[i]; done = 1 } { print }' >"$work/reverse.csv"
tr -d '\r' <"$pvgis" | awk "$hours"' { ++n; if (n > 3000 && n <= 3100) next } { print }' >"$work/missing.csv"
tr -d '\r' <"$pvgis" | awk "$hours"' { ++n; if (n > 3000 && n <= 3100) again = again $0 "\n"; print; if (n == 3100) printf "%s", again; next } { print }' >"$work/twice.csv"
tr -d '\r' <"$pvgis" | awk -F, -v OFS=, '$0 == "2,2007" { $0 = "2,2008" } /^200702/ { sub(/^2007/, "2008") }
  /^20080228:/ { day = day $0 "\n" } { print } /^20080228:2300/ { gsub(/20080228:/, "20080229:", day); printf "%s", day }' >"$work/leap.csv"
[ "$(grep -c '^20080229:' "$work/leap.csv")" -eq 24 ] || fail "the leap day was not written"
# pvgis NAME: meteo-import of NAME.csv; the year's line of the monthly values in $year, standard error in err.
pvgis() {
  rm -rf "$work/import"
  timeout 120 "$cli" meteo-import "$work/$1.csv" --format pvgis --out-dir "$work/import" >"$work/stdout" 2>"$work/err"
  rc=$?
  year=$(tr -d '\r' <"$work/stdout" | grep '^year;')
}
refused "meteo-import of hours in reverse order" "the hours are out of order: the last line is dated 01/01/90 00:00, before the first (31/12/90 23:00) (line 8778)" \
  "$cli" meteo-import "$work/reverse.csv" --format pvgis --out-dir "$work/import"
[ -z "$(ls -A "$work/import" 2>/dev/null)" ] || fail "meteo-import of hours in reverse order left files: $(ls "$work/import")"
tr -d '\r' <"$pvgis" >"$work/good.csv"
pvgis good
[ "$rc" -eq 0 ] && [ ! -s "$work/err" ] || fail "the PVGIS year: exit $rc: $(cat "$work/err")"
goodYear="$year"
# NAME|exit 0 with this one line on standard error (empty: none)|the year's line as the file's
while IFS='|' read -r name told same; do
  [ -z "$name" ] && continue
  pvgis "$name"
  [ "$rc" -eq 0 ] || fail "meteo-import of $name: exit $rc: $(cat "$work/err")"
  if [ -z "$told" ]; then
    [ ! -s "$work/err" ] || fail "meteo-import of $name: $(cat "$work/err")"
  else
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^meteo-import: warning: $told" "$work/err" ||
      fail "meteo-import of $name: not one warning '$told': $(cat "$work/err")"
  fi
  [ "$same" = no ] || [ "$year" = "$goodYear" ] || fail "meteo-import of $name: the year $year, the file's $goodYear"
done <<'CASES'
missing|100 lines missing|no
twice|100 line(s) dated before a line above them, the first at line 3119|yes
leap||yes
CASES

# The sheds variant of the demo's workspace with its rows at a pitch of 0 m (every table on the first).
"$cli" demo >/dev/null 2>&1 || fail "the demo does not run"
sheds="$TARVIK_HOME/Tarvik7.0_Data/Projects/DemoSheds"
cp "$sheds/Greensboro_Demo.VC1" "$work/sheds.VC1"
sed -i -e "0,\#^\( *PitchNS=\)[^\r]*#s##\10.000#" "$sheds/Greensboro_Demo.VC1"
cmp -s "$work/sheds.VC1" "$sheds/Greensboro_Demo.VC1" && fail "the sheds' PitchNS was not changed"
refused "the sheds at a pitch of 0 m" "PitchNS read as 0" "$cli" simulate "$sheds/Greensboro_Demo.PRJ" --variant 1
cp "$work/sheds.VC1" "$sheds/Greensboro_Demo.VC1"
"$cli" simulate "$sheds/Greensboro_Demo.PRJ" --variant 1 >/dev/null 2>&1 || fail "the demo's sheds are not simulated"

# transpose: a line dated 30 February first (taken for a line of titles without a word), an hour 25:61, and a
# diffuse above the global (900 > 500 gave 468.5 W/m2 on the plane): each line skipped and told by its field and
# value, the good line transposed, and the command ends with 1.
printf '2020-02-30;12:00;500;100\n2020-02-28;25:61;500;100\n2003-06-21;12:00;500;900\n2003-06-21;12:00;900;150\n' |
  "$cli" transpose --lat 45 --lon 6 --tz 1 --tilt 30 --azimuth 0 --model perez >"$work/stdout" 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "transpose of impossible lines: exit $rc"
[ "$(wc -l <"$work/stdout")" -eq 2 ] || fail "transpose of impossible lines: $(cat "$work/stdout")"
for told in "line 1 skipped: the date '2020-02-30' is no day" "line 2 skipped: the time '25:61' is no time" \
            "line 3 skipped: the diffuse '900' above the global '500'"; do
  grep -q "^transpose: $told" "$work/err" || fail "transpose: not told '$told': $(cat "$work/err")"
done
[ "$(wc -l <"$work/err")" -eq 3 ] || fail "transpose of impossible lines: $(cat "$work/err")"

# The variant's horizon line given NPTSMAX, NPTSEFF and the points (azimuth,height in degrees) after it.
horizon() {
  nmax="$1"
  neff="$2"
  shift 2
  cp "$orig/$variant" "$demo/$variant"
  awk -v nmax="$nmax" -v neff="$neff" -v pts="$*" '{ print }
    /^ *HorizonLine=TCubicProfile/ { printf "      NPtsMax=%s\r\n      NPtsEff=%s\r\n", nmax, neff; line = 1; next }
    line && /^ *Mode=/ {
      n = split(pts, p, " ")
      for (i = 1; i <= n; ++i) printf "      Point_%d=%s\r\n", i, p[i]
      line = 0
    }' "$orig/$variant" >"$demo/$variant"
  cmp -s "$orig/$variant" "$demo/$variant" && fail "the horizon line was not changed"
}
# A height above the zenith, an azimuth of two turns, counts of a billion (the two points then dropped): each
# refused by its point or count. A height below the horizontal is told and the year runs (it was taken for no
# horizon without a word).
horizon 2 2 -180,10 10,95
refused "a horizon height of 95" "HorizonLine Point_2 height read as 95: outside its range" "$cli" simulate "$prj"
horizon 2 2 10,10 720,10
refused "a horizon azimuth of 720" "HorizonLine Point_2 azimuth read as 720: outside its range" "$cli" simulate "$prj"
horizon 1e9 1e9 -180,10 180,10
refused "a horizon of 1e9 points" "NPtsMax read as 1e9: outside its range" "$cli" simulate "$prj"
horizon 3 3 -180,10 10,-30 180,10
"$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "a horizon below the horizontal: exit $?: $(cat "$work/err")"
[ "$(grep -c 'warning: Greensboro_Demo.VC0: HorizonLine Point_2: a height of -30' "$work/err")" -eq 1 ] ||
  fail "a horizon below the horizontal: not told once: $(cat "$work/err")"
restore "$variant"

# A module's power given twice (400 W, then 4000 W): the first is kept and the file is told to hold both.
cp "$orig/$module" "$demo/$module"
awk '{ print } /^ *PNom=/ && !done { print "  PNom=4000\r"; done = 1 }' "$orig/$module" >"$demo/$module"
"$cli" module "$demo/$module" >"$work/stdout" 2>"$work/err" || fail "a module's PNom given twice: exit $?: $(cat "$work/err")"
grep -q "warning: .*PNom given twice: 4000 at line 27 left aside, the first value 400.0 kept" "$work/err" ||
  fail "a module's PNom given twice: not told: $(cat "$work/err")"
restore "$module"

# A project without its .VC0: its first variant (.VC2) runs and the run says so, as --variant 0 refuses it.
mv "$demo/$variant" "$work/vc0"
"$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "a project without VC0: exit $?: $(cat "$work/err")"
grep -q "^simulate: the project '.*' has no variant VC0: its first variant 'Greensboro_Demo.VC2' is used$" "$work/err" ||
  fail "a project without VC0: the variant run not told: $(cat "$work/err")"
refused "--variant 0 of a project without VC0" "has no variant VC0" "$cli" simulate "$prj" --variant 0
refused "--variant 99 of the demo project" "has no variant VER (--variant 99)" "$cli" simulate "$prj" --variant 99
mv "$work/vc0" "$demo/$variant"

# simulate --plots onto a file, or into a file's folder: refused before the year is computed (the yearly balance
# was printed first).
: >"$work/plots.png"
refused "--plots onto a file" "--plots names a folder: '$work/plots.png' is a file" "$cli" simulate "$prj" --plots "$work/plots.png"
[ ! -s "$work/stdout" ] || fail "--plots onto a file: the year was computed: $(cat "$work/stdout")"
refused "--plots into a file" "is a file, not a folder to put it in" "$cli" simulate "$prj" --plots "$work/plots.png/pictures"
rm -f "$work/plots.png"

# A scan's planes held to the range of a batch line (a tilt of 200 gave a negative grid energy, an azimuth of 400
# figures): refused before anything is simulated.
refused "scan with a tilt of 200" "Tilt read as 200: outside its range" "$cli" scan "$prj" --param Tilt=100:200:50
refused "scan with an azimuth of 400" "Azimuth read as 400" "$cli" scan "$prj" --param Tilt=-90:-30:30 --param Azimuth=170:400:230

echo "cli_impossible_values: ok"
