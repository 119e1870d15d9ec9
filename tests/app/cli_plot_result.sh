#!/bin/sh
# plot result and simulate --plots on the demo project: the performance ratio the plot shows is the one of the
# demo's own totals, E_Grid / (GlobInc x 6 kWp) (15 modules of 400 W), computed here from the balance simulate
# prints; a kind that does not apply is refused with the list of those that do; every kind of a grid variant with
# an economic evaluation is written by simulate --plots.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
cli="$1"
src="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
prj="$src/data/DataRO/Demo/Projects/Greensboro_Demo.PRJ"
wrong=0

"$cli" simulate "$prj" >"$work/balance" 2>/dev/null || { echo "wrong: simulate exit $?"; exit 1; }
# GlobInc (column 4) and E_Grid (column 8) of the values line.
want="$(awk -F';' 'NR == 2 { printf "%.3f", $8 / ($4 * 6.0) }' "$work/balance")"
"$cli" plot result "$prj" --kind performance_ratio --out "$work/pr.svg" 2>"$work/err" || { echo "wrong: plot exit $?"; cat "$work/err"; wrong=1; }
grep -q "PR : [^<]*:  *$want<" "$work/pr.svg" || { echo "wrong: the plot's PR is not $want: $(grep -o 'PR : [^<]*' "$work/pr.svg")"; wrong=1; }

# The histogram reads the run's hourly values: the plane's global over the 8760 hours averages its yearly sum
# (column 4 of the balance) spread over the year, in W/m2, within a tenth (the bins are drawn at their middles).
"$cli" plot result "$prj" --kind histogram --var GlobInc --out "$work/hist.svg" 2>"$work/err" || { echo "wrong: histogram exit $?"; cat "$work/err"; wrong=1; }
mean="$(grep -o 'Mean value = [0-9.]*' "$work/hist.svg" | head -1 | sed 's/.*= //')"
awk -F';' -v m="${mean:-0}" 'NR == 2 { w = $4 * 1000 / 8760; if (m < w * 0.9 || m > w * 1.1) { print "wrong: hourly mean " m " W/m2, not about " w; exit 1 } }' \
  "$work/balance" || wrong=1

# The loss diagram of one month.
"$cli" plot result "$prj" --kind loss_diagram --month 6 --out "$work/june.svg" 2>/dev/null || { echo "wrong: loss diagram of June"; wrong=1; }
[ -s "$work/june.svg" ] || { echo "wrong: no loss diagram of June"; wrong=1; }

# The array's I-V curves: 15 modules of 400 W in one string give at 1000 W/m² about 6 kW less the heating of the
# modules (25 to 40 K above the air at 0.35 %/K: 5.2 to 6 kW), and at 200 W/m² about a fifth of that (cooler).
"$cli" plot result "$prj" --kind iv --out "$work/iv.svg" 2>/dev/null || { echo "wrong: iv"; wrong=1; }
awk 'BEGIN { n = 0 } { while (match($0, /Pmax = [0-9]+ W/)) { p[++n] = substr($0, RSTART + 7, RLENGTH - 9) + 0; $0 = substr($0, RSTART + RLENGTH) } }
  END { if (n != 5) { print "wrong: " n " maxima"; exit 1 }
        if (p[5] < 5200 || p[5] > 6000) { print "wrong: Pmax at 1000 W/m2 " p[5]; exit 1 }
        r = p[1] / p[5]; if (r < 0.17 || r > 0.23) { print "wrong: ratio 200/1000 " r; exit 1 } }' "$work/iv.svg" || wrong=1

# A kind that does not apply: exit 2, one line naming the kinds that do.
"$cli" plot result "$prj" --kind compare --out "$work/c.png" 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || { echo "wrong: compare exit $rc"; wrong=1; }
grep -q "does not apply to this variant: use loss_diagram, results_table, .*financial_table, .*carbon_balance, simul_" "$work/err" \
  || { echo "wrong: $(cat "$work/err")"; wrong=1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "wrong: more than one line"; wrong=1; }
"$cli" plot result "$prj" --kind histogram --var NoSuchVariable --out "$work/h.png" 2>"$work/err" && { echo "wrong: unknown variable accepted"; wrong=1; }
"$cli" plot result "$prj" --kind loss_diagram --month 13 --out "$work/h.png" 2>"$work/err" && { echo "wrong: month 13 accepted"; wrong=1; }

# Every kind of the grid variant as KIND.png.
"$cli" simulate "$prj" --plots "$work/pics" >/dev/null 2>"$work/err" || { echo "wrong: simulate --plots exit $?"; wrong=1; }
for kind in loss_diagram results_table month_hour_table normalised_productions loss_factors performance_ratio histogram iv \
  financial_table cash_flow cumulative_cash_flow income_pie cost_table carbon_balance simul_DistrEArray; do
  [ -s "$work/pics/$kind.png" ] || { echo "wrong: no $kind.png"; wrong=1; }
done
[ "$wrong" -eq 0 ] && echo "plot result ok"
exit "$wrong"
