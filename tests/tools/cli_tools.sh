#!/bin/sh
# ageing and scan through the command line on the demo variant over a generated year at Greensboro (36.1 deg N).
# ageing: three years of operation, one line each, the energy falling year after year with the array's default
# degradation (0.4 %/year: about -0.4 % a year), the first year's PR loss against the start of operation about
# -0.2 %; every other year of four runs years 1, 2 (the start of operation is extrapolated from years 1 and 2), 3
# and 4; one year alone has no PR loss (empty). scan: the step
# at the variant's own tilt and azimuth (30, 0) gives the energy simulate prints; the plane at 30 deg gathers
# more than at 0 and at 60. Bad options and a parameter the variant does not have: one message, exit 2. Any
# check that fails ends the script with 1.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh" >/dev/null
wrong=0
"$cli" ageing "$prj" --years 3 --threads 2 >"$work/ageing.csv" 2>/dev/null
cat "$work/ageing.csv"
awk -F';' '
  NR == 1 { if ($0 != "year;E_Grid;PR;degradation") bad = "header" ; next }
  # kWh with 2 decimals, PR with 3, the PR loss in % with 2 decimals (empty where undefined)
  !/^[0-9]+;[0-9]+[.][0-9][0-9];[0-9][.][0-9][0-9][0-9];(-?[0-9]+[.][0-9][0-9])?$/ { bad = bad " line " NR }
  { n++; e[$1] = $2; d[$1] = $4 }
  END {
    if (bad != "" || n != 3) { print "ageing wrong: " bad " " n " lines"; exit 1 }
    r2 = e[2] / e[1]; r3 = e[3] / e[2]
    if (r2 < 0.993 || r2 > 0.999 || r3 < 0.993 || r3 > 0.999) { print "ageing wrong: ratios " r2 " " r3; exit 1 }
    if (d[1] > -0.05 || d[1] < -0.5 || d[3] >= d[2] || d[2] >= d[1]) { print "ageing wrong: losses " d[1] " " d[2] " " d[3]; exit 1 }
    print "ageing ok"
  }' "$work/ageing.csv" || wrong=1
# Every other year of four: years 1 and 3 with year 2, and the last year itself.
years=$("$cli" ageing "$prj" --years 4 --gap 2 --threads 2 2>/dev/null | awk -F';' 'NR > 1 { printf "%s ", $1 }')
[ "$years" = "1 2 3 4 " ] && echo "last year ok" || { echo "ageing every 2 of 4 years ran: $years"; wrong=1; }
"$cli" ageing "$prj" --years 1 2>/dev/null | tail -1 | grep -q '^1;[0-9.]*;0\.[0-9][0-9][0-9];$' && echo "one year ok" || wrong=1
year=$("$cli" simulate "$prj" 2>/dev/null | awk -F';' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "E_Grid") c = i } NR == 2 { print $c }')
"$cli" scan "$prj" --param Tilt=0:60:30 --param Azimuth=-10:10:10 --threads 3 >"$work/scan.csv" 2>/dev/null
cat "$work/scan.csv"
awk -F';' -v year="$year" '
  NR == 1 { if ($0 != "Tilt;Azimuth;E_Grid;PR") { print "scan header wrong"; exit 1 } next }
  { n++; e[$1 "/" $2] = $3 }
  END {
    if (n != 9 || e["30/0"] != year || e["30/0"] <= e["0/0"] || e["30/0"] <= e["60/0"]) {
      print "scan wrong: " n " steps, " e["30/0"] " against " year; exit 1
    }
    print "scan ok"
  }' "$work/scan.csv" || wrong=1
for bad in "ageing $prj --years 0" "ageing $prj --gap x" "scan $prj" "scan $prj --param Tilt=0:25:10" \
           "scan $prj --param Pitch=2:4:1" "scan $prj --param Foo=1:2:1" "ageing $work/none.PRJ"; do
  rc=0
  # shellcheck disable=SC2086
  "$cli" $bad >/dev/null 2>"$work/err.txt" || rc=$?
  lines=$(wc -l <"$work/err.txt")
  if [ "$rc" -ne 2 ] || [ "$lines" -ne 1 ]; then echo "wrong for '$bad': rc=$rc, $lines message line(s)"; wrong=1; fi
done
[ "$wrong" -eq 0 ] && echo "tools ok"
exit "$wrong"
