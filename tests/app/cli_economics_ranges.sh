#!/bin/sh
# economics and report --simulate on the demo variant with one field of its economic evaluation (or of its carbon
# balance) out of range, as a file edited by hand holds it: each is refused with exit 2, the message naming the
# field, its value and its range, and the report writes no file. Taken as read, these gave an LCOE of -nan and an
# infinite NPV (ProdReduction -1e308), an NPV of 2.1e21 (ProdReduction 5, a production growing 500 % a year), an
# infinite NPV with IRR and payback 0 (a tariff of 1e308), -inf tCO2 saved (a lifetime of 1e308 years), a loan of
# -10 years and an inverter lifetime of -12 accepted, a unit price of -180 taken as 0 so that installation and
# financing silently differed, a project life of 1,000,000 cut to 50 years, and "not profitable over a long time"
# for a discount or loan rate, a tariff or a connection tax of 1e308 or an inverter lifetime of 1e-300; a discount
# rate of -90 % gave an NPV of 4.1e27, one of -100 % (or -99.999 %, kept to 4 decimals) the NPV undiscounted.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fails=0
wrong() {
  echo "wrong: $*"
  fails=1
}
n=0
# FROM|TO|MESSAGE: the first line FROM of the variant's file replaced by TO; the message both commands must give.
while IFS='|' read -r from to message; do
  [ -z "$from" ] && continue
  n=$((n + 1))
  dir="$work/Demo/case$n"
  mkdir "$dir"
  cp "$work/Demo/Projects/Greensboro_Demo.PRJ" "$work/Demo/Projects/Greensboro_Demo.VC0" "$dir"
  sed -i "0,/^\( *\)$from\(\r\?\)\$/s//\1$to\2/" "$dir/Greensboro_Demo.VC0"
  grep -q "^ *$to.\?\$" "$dir/Greensboro_Demo.VC0" || { wrong "$to: the demo has no line $from"; continue; }
  "$cli" economics "$dir/Greensboro_Demo.PRJ" >"$dir/eco.out" 2>&1
  rc=$?
  [ $rc -eq 2 ] || wrong "economics with $to: exit $rc"
  grep -qF "$message" "$dir/eco.out" || wrong "economics with $to: $(head -c 300 "$dir/eco.out")"
  grep -q "^npv;" "$dir/eco.out" && wrong "economics with $to: figures printed"
  "$cli" report "$dir/Greensboro_Demo.PRJ" --simulate --out "$dir/report.pdf" >"$dir/report.out" 2>&1
  rc=$?
  [ $rc -eq 2 ] || wrong "report with $to: exit $rc"
  grep -qF "$message" "$dir/report.out" || wrong "report with $to: $(head -c 300 "$dir/report.out")"
  [ -e "$dir/report.pdf" ] && wrong "report with $to: a PDF written"
done <<'CASES'
ProdReduction=-0.0100|ProdReduction=-1e308|ProdReduction read as -1e+308: outside its range [-1, 1]
ProdReduction=-0.0100|ProdReduction=5|ProdReduction read as 5: outside its range [-1, 1]
SummerPeakSaleTariff=0.12000|SummerPeakSaleTariff=1e308|SummerPeakSaleTariff read as 1e+308: outside its range [0, 1e+06]
System_Lifetime=30.00|System_Lifetime=1e308|System_Lifetime read as 1e+308: outside its range [0, 100]
Duration=10|Duration=-10|Loan 1 Duration read as -10: outside its range [0, 50]
InvertersLifeTime=12.00|InvertersLifeTime=-12|InvertersLifeTime read as -12: outside its range 0 or [1, 100]
InvertersLifeTime=12.00|InvertersLifeTime=1e-300|InvertersLifeTime read as 1e-300: outside its range 0 or [1, 100]
UnitPrice=180.00000|UnitPrice=-180|UnitPrice (Tarvik Demo 400M) read as -180: outside its range [0, 1e+15]
ProjectLife=25|ProjectLife=1000000|ProjectLife read as 1000000: outside its range [1, 50]
Amount=4175.00|Amount=1e308|Loan 1 Amount read as 1e+308: outside its range [0, 1e+15]
DiscountRate=0.0300|DiscountRate=1e308|DiscountRate read as 1e+308: outside its range [-0.5, 1]
DiscountRate=0.0300|DiscountRate=-0.9|DiscountRate read as -0.9: outside its range [-0.5, 1]
DiscountRate=0.0300|DiscountRate=-0.99999|DiscountRate read as -0.99999: outside its range [-0.5, 1]
DiscountRate=0.0300|DiscountRate=-1|DiscountRate read as -1: outside its range [-0.5, 1]
Rate=0.04000|Rate=1e308|Loan 1 Rate read as 1e+308: outside its range [0, 1]
ConnectionTax=20|ConnectionTax=1e308|ConnectionTax read as 1e+308: outside its range [0, 1e+15]
CASES
echo "$n cases"
# The demo itself is computed and reported.
"$cli" economics "$prj" >"$work/demo.out" 2>&1 || wrong "the demo refused: $(head -c 300 "$work/demo.out")"
exit $fails
