#!/bin/sh
# presize grid at the demo site (Greensboro, 36.1 deg N), a 30 deg plane toward the equator: 10 kWp of
# polycrystalline modules (10.5 %) cover 10 / 0.105 = 95.2 m2; the year's output is the sum of the months'; the
# plane gathers more than the horizontal over the year; the yield per kWp is the energy over the power. The same
# energy asked back gives the same power. A bad option and a kind not built: one message, exit 2.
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
[ $wrong -eq 0 ] && echo "presize ok"
exit $wrong
