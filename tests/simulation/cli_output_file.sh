#!/bin/sh
# The output file of a run through the command line: the demo variant over a generated year at Greensboro, written
# by month, by day and by hour with chosen variables. Each file has its 13 header lines (the program line first, the
# column titles on line 11 in the order asked, the units on 12, line 13 empty), every line ending in CR LF, then its
# data lines: 12 months and the yearly total, 365 days, 8760 hours, dated "dd/mm/yy" or "dd/mm/yy hh:nn". The
# monthly E_Grid adds up to the yearly-total line and to the yearly E_Grid the command prints (each monthly value
# keeps 5 significant digits: the sum may be off by up to 0.005 kWh a month), and the hourly and daily E_Grid add
# up to the same year within 1 kWh (an hourly file gives energies as the hour's mean power in W, so its sum is in Wh).
# Line 7 dates the file by this run (this year's date, not an empty one). Any check that fails ends the script with 1.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh"

# One run per step; the printed yearly line is kept for the sums.
for step in month day hour; do
  "$cli" simulate "$prj" --csv "$work/out_$step.CSV" --step "$step" --vars "E_Grid;GlobInc,T_Amb" >"$work/year_$step.txt"
done
tail -n 1 "$work/year_month.txt" | tr ';' '\n' | head -n 1 >"$work/e_grid_printed.txt"
echo "printed: $(head -n 1 "$work/year_month.txt") = $(tail -n 1 "$work/year_month.txt")"

# check STEP LINES DATE-REGEX: the header, the CR LF ends, the number of data lines, their dates and the E_Grid sum.
check() {
  f="$work/out_$1.CSV"
  awk -v step="$1" -v want="$2" -v datere="$3" -v printed="$(cat "$work/e_grid_printed.txt")" -v year="$(date +%y)" '
    { if (substr($0, length($0)) != "\r") crlf = 1; sub(/\r$/, "") }
    NR == 1 && $0 !~ /^TARVIK [0-9]+\.[0-9]+\.[0-9]+$/ { bad = bad " program-line" }
    NR == 7 && $0 !~ ("^Simulation date;;[0-3][0-9]/[01][0-9]/" year " [0-2][0-9]h[0-5][0-9]$") { bad = bad " date-line[" $0 "]" }
    NR == 11 { titles = $0 }
    NR == 12 { n = split($0, u, ";"); units = u[2] "|" u[3] "|" u[4] }
    NR == 13 && $0 != "" { bad = bad " line-13-not-empty" }
    NR > 13 {
      split($0, c, ";")
      if (c[1] == "Yearly total") { yearly = c[2]; next }
      ++lines
      if (c[1] !~ datere) { ++baddates; if (baddates == 1) firstbad = c[1] }
      sum += (step == "hour") ? c[2] / 1000 : c[2]
    }
    END {
      if (crlf) bad = bad " not-crlf"
      if (titles !~ /;E_Grid;GlobInc;T_Amb$/) bad = bad " titles[" titles "]"
      if (lines != want) bad = bad " lines=" lines
      if (baddates) bad = bad " dates[" firstbad "]"
      tol = (step == "month") ? 0.1 : 1.0
      d = sum - printed; if (d < 0) d = -d
      if (d > tol) bad = bad " sum=" sum "/printed=" printed
      if (step != "month" && yearly != "") bad = bad " yearly-line-in-" step
      if (step == "month") {
        e = yearly - printed; if (e < 0) e = -e
        if (yearly == "" || e > 0.05) bad = bad " yearly=" yearly
      }
      print step " file: " (bad == "" ? "ok" : "wrong:" bad) " (units " units ")"
      exit (bad != "")
    }' "$f"
}
wrong=0
check month 12 '^01/(0[1-9]|1[0-2])/[0-9][0-9]$' || wrong=1
check day 365 '^[0-3][0-9]/(0[1-9]|1[0-2])/[0-9][0-9]$' || wrong=1
check hour 8760 '^[0-3][0-9]/(0[1-9]|1[0-2])/[0-9][0-9] [0-2][0-9]:00$' || wrong=1
# The monthly file's last line is the yearly total.
last="$(tail -n 1 "$work/out_month.CSV" | tr -d '\r' | cut -d';' -f1)"
echo "$last"
[ "$last" = "Yearly total" ] || wrong=1
exit "$wrong"
