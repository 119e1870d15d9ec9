#!/bin/sh
# simulate --vars list names every variable with its unit and caption, and a variable reads the same wherever a run
# prints it: the demo variant over a generated Greensboro year prints its module quality gain in the loss tree and
# through --vars with one sign and one number of decimals, and its performance ratio in the balance and through
# --vars alike.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
wrong=0

"$cli" simulate --vars list >"$work/list"
head -n 1 "$work/list"
# One line per variable: E_Grid in kWh, GlobInc in kWh/m2, PR without unit; no group heading, no empty caption.
for want in "E_Grid;kWh;Energy injected into grid" "E_User;kWh;Energy supplied to the user" "GlobInc;kWh/m²;" "PR;;Performance ratio" "T_Amb;°C;"; do
  grep -q "^$want" "$work/list" || { echo "wrong: no line '$want'"; wrong=1; }
done
awk -F';' 'NR > 1 && (NF != 3 || $1 == "" || $3 == "") { bad++ } END { if (NR < 250 || bad) { print "wrong: " NR " lines, " bad " bad"; exit 1 } }' \
  "$work/list" || wrong=1
names="$(awk -F';' 'NR > 1 { printf "%s%s", sep, $1; sep = "," }' "$work/list")"

# Each name of the list is one --vars takes: those the demo's run does not compute are refused as such (no empty
# column printed, exit 2), and the others give a column each.
rc=0
"$cli" simulate "$prj" --vars "$names" >"$work/all" 2>"$work/all.err" || rc=$?
[ "$rc" -eq 2 ] || { echo "wrong: variables the run lacks are not refused ($rc)"; wrong=1; }
if grep -q "unknown variable" "$work/all.err"; then echo "wrong: a listed name is unknown: $(cat "$work/all.err")"; wrong=1; fi
sed -n 's/.* does not compute \([^ ]*\) .*/\1/p' "$work/all.err" | tr ',' '\n' >"$work/lacking"
[ -s "$work/lacking" ] || { echo "wrong: the refusal names no variable: $(cat "$work/all.err")"; wrong=1; }
computed="$(echo "$names" | tr ',' '\n' | grep -vxF -f "$work/lacking" | paste -sd, -)"
"$cli" simulate "$prj" --vars "$computed" >"$work/all" || { echo "wrong: the variables the run computes are refused"; wrong=1; }
[ "$(head -n 1 "$work/all" | tr ';' '\n' | wc -l)" -eq "$(echo "$computed" | tr ',' '\n' | wc -l)" ] || { echo "wrong: columns"; wrong=1; }
# Every column printed has its value.
if sed -n 2p "$work/all" | tr ';' '\n' | grep -qx ''; then echo "wrong: an empty value"; wrong=1; fi
# A tracker run holds its angles every hour: the demo's trackers give their rotation and the plane's tilt (its size)
# in the hourly file; a fixed plane's run has no rotation: refused, no file written.
rc=0
"$cli" simulate "$prj" --variant 3 --vars PhiAng,PlTilt,GlobInc --csv "$work/angles.csv" --step hour \
  >/dev/null 2>"$work/angles.err" || rc=$?
if [ "$rc" -ne 0 ] || ! tr -d '\r' <"$work/angles.csv" | grep -q "^Date;PhiAng;PlTilt;GlobInc$"; then
  echo "wrong: the trackers' angles ($rc): $(cat "$work/angles.err")"; wrong=1
else
  tr -d '\r' <"$work/angles.csv" | awk -F';' '
    $1 ~ /^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9] / { n++; p = $2 < 0 ? -$2 : $2; if (p - $3 > 0.01 || $3 - p > 0.01) bad++; if (p > 1) turned++ }
    END { ok = n == 8760 && !bad && turned > 3000; print (ok ? "" : "wrong: ") "tracker angles: " n " hours, " turned " turned, " bad + 0 " unlike"; exit !ok }' || wrong=1
fi
rc=0
"$cli" simulate "$prj" --variant 0 --vars PhiAng,GlobInc --csv "$work/fixed.csv" 2>"$work/fixed.err" || rc=$?
if [ "$rc" -ne 2 ] || ! grep -q "does not compute PhiAng " "$work/fixed.err" || [ -e "$work/fixed.csv" ]; then
  echo "wrong: a fixed plane's rotation ($rc): $(cat "$work/fixed.err")"; wrong=1
fi
"$cli" simulate "$prj" --losses >"$work/tree"
"$cli" simulate "$prj" --vars ModQual,PR >"$work/vars"
cat "$work/vars"
tree_q="$(awk -F';' '$1 ~ /Module quality loss/ { print $2 }' "$work/tree")"
tree_pr="$(awk -F';' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "PR") c = i } NR == 2 { print $c }' "$work/tree")"
vars_q="$(sed -n 2p "$work/vars" | cut -d';' -f1)"
vars_pr="$(sed -n 2p "$work/vars" | cut -d';' -f2)"
echo "ModQual: tree $tree_q, --vars $vars_q; PR: balance $tree_pr, --vars $vars_pr"
# The demo's modules are better than their label: a gain, negative as the variable holds it.
case "$vars_q" in -*.[0-9][0-9]) ;; *) echo "wrong: ModQual '$vars_q' is no gain with 2 decimals"; wrong=1 ;; esac
[ "$tree_q" = "$vars_q" ] || { echo "wrong: ModQual differs"; wrong=1; }
case "$vars_pr" in 0.[0-9][0-9][0-9]) ;; *) echo "wrong: PR '$vars_pr' has not 3 decimals"; wrong=1 ;; esac
[ "$tree_pr" = "$vars_pr" ] || { echo "wrong: PR differs"; wrong=1; }
[ "$wrong" -eq 0 ] && echo "vars ok"
exit "$wrong"
