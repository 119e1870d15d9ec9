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
echo "cli_impossible_values: ok"
