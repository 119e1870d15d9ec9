#!/bin/sh
# The loss tree of `simulate --losses` against the run's own variables, on a copy of the demo projects over a
# generated Greensboro year: each variant is simulated once with its loss tree and once with its hourly output file,
# and the tree's values are checked against the hourly sums and against the balances that must close.
# - stand-alone (with its back-up genset): the direct use and the battery charge split the array's energy, each the
#   sum of its own variable (the charge from the array, EBatCPV, with a back-up); the missing energy is the missing
#   variable's sum; the solar, back-up and missing energies add up to the load.
# - grid (the fixed plane) and pumping: the grid energy and the pumped water are their variables' sums.
# - bifacial sheds: the rear side's chain closes on its irradiation: the ground's reflection brought to the modules'
#   area (over the rows' width / pitch, read from the variant file), less the view-factor loss, plus the sky and beam
#   gains, less the rear shading, is the rear irradiation; the view-factor loss is a share of that level below 100 %.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh"
projects="$work/Demo/Projects"
fails=0

# simulate P.PRJ VARIANT NAME: NAME.tree (the loss tree's lines) and NAME.sums (variable;sum in kWh or m3 of the
# hourly file, written in W or m3 per hour).
run() {
  "$cli" simulate "$projects/$1" --variant "$2" --losses >"$work/$3.out"
  sed -n '/^stage or loss;/,$p' "$work/$3.out" >"$work/$3.tree"
  "$cli" simulate "$projects/$1" --variant "$2" --csv "$work/$3.csv" --step hour --vars "$4" >/dev/null
  tr -d '\r' <"$work/$3.csv" | awk -F';' '
    /^Date;/ { for (i = 2; i <= NF; ++i) name[i] = $i; n = NF; next }
    n && $1 ~ /^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9] / { for (i = 2; i <= n; ++i) sum[i] += $i }
    END { for (i = 2; i <= n; ++i) printf "%s;%.4f\n", name[i], sum[i] }' >"$work/$3.sums"
}
# The tree's value (field 2) or share (field 4) of a variable.
tree() { awk -F';' -v v="$2" -v f="${3:-2}" '$5 == v { print $f; exit }' "$work/$1.tree"; }
# An hourly sum, in kWh (energies, given in Wh) or as it is (volumes).
hourly() { awk -F';' -v v="$2" -v d="${3:-1000}" '$1 == v { printf "%.4f\n", $2 / d }' "$work/$1.sums"; }
# near WHAT GOT WANT TOLERANCE
near() {
  if awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { exit !(a != "" && b != "" && a - b <= t && b - a <= t) }'; then
    echo "$1: $2 ($3)"
  else
    echo "wrong: $1 is $2, expected $3"
    fails=1
  fi
}

run Greensboro_StandAlone.PRJ 0 sa EArray,EDirect,EBatCPV,E_Miss,E_Load
near "stand-alone direct use" "$(tree sa EDirect)" "$(hourly sa EDirect)" 0.05
near "stand-alone battery charge" "$(tree sa EBatCh)" "$(hourly sa EBatCPV)" 0.05
near "stand-alone direct use + charge" "$(awk -v a="$(tree sa EDirect)" -v b="$(tree sa EBatCh)" 'BEGIN { print a + b }')" \
  "$(hourly sa EArray)" 0.1
near "stand-alone missing energy" "$(tree sa E_Miss)" "$(hourly sa E_Miss)" 0.05
near "stand-alone load" "$(tree sa E_Load)" "$(hourly sa E_Load)" 0.05
near "stand-alone solar + back-up + missing" \
  "$(awk -v a="$(tree sa E_Solar)" -v b="$(tree sa E_BkUp)" -v c="$(tree sa E_Miss)" 'BEGIN { print a + b + c }')" \
  "$(tree sa E_Load)" 0.02

run Greensboro_Demo.PRJ 0 grid E_Grid
near "grid energy" "$(tree grid E_Grid)" "$(hourly grid E_Grid)" 0.5

run Greensboro_Pumping.PRJ 0 pump WPumped
near "pumped water" "$(tree pump WPumped)" "$(hourly pump WPumped 1)" 0.5

run Greensboro_Demo.PRJ 2 bif GlobBak
tr -d '\r' <"$projects/Greensboro_Demo.VC2" >"$work/bif.vc"
ratio=$(awk -F'=' '/^ *Pitch=/ { p = $2 } /^ *LargCapt=/ { w = $2 } END { print w / p }' "$work/bif.vc")
level=$(awk -v g="$(tree bif GlobGnd)" -v r="$(tree bif ReflLss)" -v k="$ratio" 'BEGIN { print (g - r) / k }')
rear=$(awk -v l="$level" -v v="$(tree bif BkVFLss)" -v d="$(tree bif DifSBak)" -v b="$(tree bif BeamBak)" \
  -v s="$(tree bif BackShd)" 'BEGIN { print l - v - d - b - s }')
near "rear-side chain" "$rear" "$(tree bif GlobBak)" 0.05
near "view-factor loss share" "$(tree bif BkVFLss 4)" \
  "$(awk -v v="$(tree bif BkVFLss)" -v l="$level" 'BEGIN { print v * 100 / l }')" 0.01
if awk -v s="$(tree bif BkVFLss 4)" 'BEGIN { exit !(s > 0 && s < 100) }'; then
  echo "view-factor loss share below 100 %"
else
  echo "wrong: view-factor loss share $(tree bif BkVFLss 4) %"
  fails=1
fi
exit $fails
