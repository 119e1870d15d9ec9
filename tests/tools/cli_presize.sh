#!/bin/sh
# presize grid at the demo site (Greensboro, 36.1 deg N), a 30 deg plane toward the equator: 10 kWp of
# polycrystalline modules (10.5 %) cover 10 / 0.105 = 95.2 m2; the year's output is the sum of the months'; the
# plane gathers more than the horizontal over the year; the yield per kWp is the energy over the power. The same
# energy asked back gives the same power. Stand-alone (the demo household, 4 days, 5 %): the loss of load found is
# the one asked, the voltage the one given, the same seed the same figures. Pumping, 10 m3 a day lifted 20 m:
# rho g H V = 1000 x 9.80665 x 20 x 10 J = 0.545 kWh a day, the tank 5 days of needs, the pump the array after
# half of its 10 % losses over 1.2, 5 % of the water missing. A bad option or value: one message, exit 2. With
# --report the figures stay the same and the PDF report of the model follows; a missing folder is refused first.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh" >/dev/null
set +e
site="$work/Demo/Sites/Greensboro_USA.SIT"
wrong=0
"$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --pnom 10 >"$work/p.csv" || wrong=1
cat "$work/p.csv"
awk -F';' '
  NR == 1 { if ($0 != "month;GlobHor_kWh_m2_d;GlobPlane_kWh_m2_d;EOut_kWh_d;EOut_kWh") { print "header wrong"; exit 1 } next }
  $1 ~ /^[0-9]+$/ { n++; sum += $5 }
  $1 == "year" { year = $5; hor = $2; plane = $3 }
  $1 == "area" { area = $2 } $1 == "pnom" { pnom = $2 } $1 == "energy" { mwh = $2 } $1 == "specific_yield" { sy = $2 }
  END {
    if (n != 12 || area < 95.1 || area > 95.3 || pnom != 10) { print "sizes wrong " n " " area " " pnom; exit 1 }
    if (sum < year - 6 || sum > year + 6 || mwh * 1000 < year - 1 || mwh * 1000 > year + 1) { print "sums wrong"; exit 1 }
    if (plane <= hor) { print "plane wrong"; exit 1 }
    if (sy < mwh * 100 - 1 || sy > mwh * 100 + 1) { print "yield wrong"; exit 1 }
    print "grid ok"; printf "%s\n", mwh > "'"$work/mwh"'"
  }' "$work/p.csv" || wrong=1
mwh=$(cat "$work/mwh")
"$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --energy "$mwh" | grep -q '^pnom;10\.00[0-9];kWp$' && echo "energy back ok" || wrong=1
"$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --pnom 10 --technology silicon >/dev/null 2>&1; [ $? -eq 2 ] && echo "bad option ok" || wrong=1
"$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --pnom 10 --area 50 >/dev/null 2>&1; [ $? -eq 2 ] && echo "two sizes ok" || wrong=1
needs="$work/Demo/Needs/Demo_Household.LOD"
sa="presize standalone --site $site --tilt 45 --azimuth 0 --needs $needs --autonomy 4 --plol 5 --voltage 24 --seed 3"
$cli $sa >"$work/s1.csv" && $cli $sa >"$work/s2.csv" || wrong=1
cat "$work/s1.csv"
cmp -s "$work/s1.csv" "$work/s2.csv" && echo "same seed ok" || wrong=1
awk -F';' '
  NR == 1 { if ($1 != "month" || NF != 9) { print "header wrong"; exit 1 } next }
  $1 ~ /^[0-9]+$/ { n++ } $1 == "lol" { lol = $2 } $1 == "battery_voltage" { v = $2 } $1 == "pnom" { p = $2 }
  END { if (n != 12 || lol < 4.85 || lol > 5.15 || v != 24 || p <= 0) { print "standalone wrong"; exit 1 } print "standalone ok" }
' "$work/s1.csv" || wrong=1
$cli $sa --years 5 >"$work/y.csv" || wrong=1
awk -F';' '
  $1 == "years" { n = $2 } $1 == "pnom_mean" { mean = $2 } $1 == "pnom_sd" { sd = $2 } $1 == "pnom_p99" { p99 = $2 }
  $1 == "pnom_worst" { worst = $2 }
  END {
    # P99 lies 2.33 deviations above the mean (within the rounding of the printed figures).
    if (n != 5 || sd <= 0 || p99 < mean + 2.33 * sd - 2 || p99 > mean + 2.33 * sd + 2 || worst < mean) { print "years wrong"; exit 1 }
    print "years ok"
  }' "$work/y.csv" || wrong=1
"$cli" presize pumping --site "$site" --tilt 30 --azimuth 0 --water 10 --head 20 --seed 3 >"$work/w.csv" || wrong=1
cat "$work/w.csv"
awk -F';' '
  $1 == "year" { pumped = $6; missing = $7 }
  $1 == "hydraulic_energy" { e = $2 } $1 == "tank" { tank = $2 } $1 == "missing" { miss = $2 }
  $1 == "pnom" { p = $2 } $1 == "pump_power" { pp = $2 }
  END {
    if (e != 0.545 || tank != 50.0 || miss < 4.7 || miss > 5.3) { print "pumping sizes wrong " e " " tank " " miss; exit 1 }
    if (pp < p * 0.95 / 1.2 - 1 || pp > p * 0.95 / 1.2 + 1) { print "pump power wrong"; exit 1 }
    if (missing < 0.47 || missing > 0.53) { print "missing water wrong"; exit 1 }
    print "pumping ok"
  }' "$work/w.csv" || wrong=1
"$cli" presize standalone --site "$site" --tilt 45 --azimuth 0 --needs "$needs" --autonomy 4 --plol 80 >/dev/null 2>&1; [ $? -eq 2 ] && echo "bad plol ok" || wrong=1
"$cli" presize standalone --site "$site" --tilt 45 --azimuth 0 --needs "$work/Demo/Needs/Demo_Water_Village.LOD" --autonomy 4 --plol 5 >/dev/null 2>&1; [ $? -eq 2 ] && echo "water needs refused ok" || wrong=1
"$cli" presize pumping --site "$site" --tilt 30 --azimuth 0 --water 10 --head 0 >/dev/null 2>&1; [ $? -eq 2 ] && echo "no head ok" || wrong=1
"$cli" presize pumping --site "$site" --tilt 30 --azimuth 0 --water 10 --head 20 --plol 5 >/dev/null 2>&1; [ $? -eq 2 ] && echo "foreign option ok" || wrong=1
# --report: the same figures, and the report of the model as computed: its plots' legends and its table.
"$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --pnom 10 --report "$work/grid.pdf" >"$work/pr.csv" &&
  cmp -s "$work/p.csv" "$work/pr.csv" && pdftotext "$work/grid.pdf" - | grep -q "Global horizontal" &&
  $cli $sa --report "$work/sa.pdf" >"$work/s3.csv" && cmp -s "$work/s1.csv" "$work/s3.csv" && [ -s "$work/sa.pdf" ] &&
  "$cli" presize pumping --site "$site" --tilt 30 --azimuth 0 --water 10 --head 20 --seed 3 --report "$work/w.pdf" >/dev/null &&
  pdftotext "$work/w.pdf" - | grep -q "Tank Level and Missing Water Probability" && echo "report ok" || wrong=1
out=$("$cli" presize grid --site "$site" --tilt 30 --azimuth 0 --pnom 10 --report "$work/none/g.pdf" 2>/dev/null)
[ $? -eq 2 ] && [ -z "$out" ] && echo "report folder refused ok" || wrong=1
[ $wrong -eq 0 ] && echo "presize ok"
exit $wrong
