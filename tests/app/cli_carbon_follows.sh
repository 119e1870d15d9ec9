#!/bin/sh
# The carbon balance of a project made from the demo's (its site moved to Germany, its array made 2 strings of 15
# modules on 2 inverters, the detailed balance chosen): the balance's country is the site's and its quantities the
# array's, as the user typed none of them; a quantity the user typed stays. The demo's file had kept its own
# country and counts, so that the project printed "Country: USA", 6.0 kWp of modules and 1 inverter.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fails=0
wrong() {
  echo "wrong: $*"
  fails=1
}
vc="$work/Demo/Projects/Greensboro_Demo.VC0"
sed -i -e 's/Country=USA/Country=Germany/' "$work/Demo/Projects/Greensboro_Demo.PRJ" "$vc"
sed -i -e 's/^\( *NStringCh=\)1\(\r\?\)$/\12\2/' -e 's/^\( *NInverter=\)1\(\r\?\)$/\12\2/' \
  -e 's/^\( *LCE_System_Selection=\)lcesysDefault/\1lcesysDetailed/' "$vc"
grep -q "NStringCh=2" "$vc" && grep -q "NInverter=2" "$vc" && grep -q "LCE_System_Selection=lcesysDetailed" "$vc" ||
  wrong "the demo's variant has not the lines this test edits"

# The report's carbon balance: Germany's grid (381 gCO2/kWh in the IEA list), 30 modules of 400 W (12.0 kWp), 2
# inverters.
report() {
  "$cli" report "$prj" --simulate --out "$work/$1.pdf" >"$work/$1.out" 2>&1 || wrong "$1: the report: $(head -c 300 "$work/$1.out")"
  pdftotext -layout "$work/$1.pdf" "$work/$1.txt" || wrong "$1: pdftotext"
}
report follows
grep -Eq "Country: +Germany" "$work/follows.txt" || wrong "the balance's country: $(grep -E 'Country:' "$work/follows.txt")"
grep -Eiq "Grid lifecycle emissions: +381 " "$work/follows.txt" ||
  wrong "the grid's emissions: $(grep -Ei 'lifecycle emissions' "$work/follows.txt")"
grep -Eq "^ *Modules .* 12\.0 kWp" "$work/follows.txt" || wrong "the modules: $(grep -E '^ *Modules ' "$work/follows.txt")"
grep -Eq "^ *Inverters .* 2\.00 " "$work/follows.txt" || wrong "the inverters: $(grep -E '^ *Inverters ' "$work/follows.txt")"

# A quantity the user typed (their supports' weight) stays as typed.
sed -i 's/^\( *\)Supports_Unit=kg/\1Supports_Qty=777.0\r\n\1Supports_Unit=kg/' "$vc"
report typed
grep -Eq "^ *Supports .* 777" "$work/typed.txt" || wrong "the supports typed: $(grep -E '^ *Supports ' "$work/typed.txt")"
[ $fails -eq 0 ] && echo "cli_carbon_follows: ok"
