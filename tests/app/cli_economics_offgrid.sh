#!/bin/sh
# economics on the stand-alone and the pumping demo variants, each given the grid demo's evaluation (its items, its
# loan, a fixed tariff of 0.12 USD per kWh or per m3): both are computed. The stand-alone system, never paid back,
# prints its figures with the note the report gives them, which names the investment (it has no inverter; the note
# had said "The inverter is not profitable"); the pumping system prints the cost of its water and the
# water pumped a year (the LCOE of a pumping system is no measure: its energy terms are 0).
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fails=0
wrong() {
  echo "wrong: $*"
  fails=1
}
projects="$work/Demo/Projects"
block() { sed -n '/^ *EconomicEval=TEcoEvaluation/,/^ *End of TEcoEvaluation/p' "$projects/Greensboro_Demo.VC0"; }
for kind in StandAlone Pumping; do
  f="$projects/Greensboro_$kind.VC0"
  { sed '$d' "$f"; block; tail -n 1 "$f"; } >"$f.new" && mv "$f.new" "$f"
  "$cli" economics "$projects/Greensboro_$kind.PRJ" >"$work/$kind.out" 2>"$work/$kind.err"
  rc=$?
  [ $rc -eq 0 ] || wrong "$kind: exit $rc: $(head -c 300 "$work/$kind.err")"
  grep -q "^npv;-\?[0-9]" "$work/$kind.out" || wrong "$kind: no NPV"
done
grep -q "^lcoe;0\.[0-9]*[1-9][0-9]*;USD/kWh" "$work/StandAlone.out" || wrong "stand-alone: $(grep lcoe "$work/StandAlone.out")"
grep -q "^economics: note: The investment is not profitable over a long time" "$work/StandAlone.err" ||
  wrong "stand-alone: the note: $(grep note "$work/StandAlone.err")"
grep -q "^water_cost;0\.0[1-9][0-9]*;USD/m3" "$work/Pumping.out" || wrong "pumping: $(grep water_cost "$work/Pumping.out")"
grep -q "^water_pumped;[1-9][0-9]*\.[0-9];m3/year" "$work/Pumping.out" || wrong "pumping: no water pumped"
grep -q "^lcoe;" "$work/Pumping.out" && wrong "pumping: an LCOE printed"
grep -q "^1;[1-9][0-9]*\.[0-9];" "$work/Pumping.out" || wrong "pumping: no water in year 1"
[ $fails -eq 0 ] && echo "cli_economics_offgrid: ok"
exit $fails
