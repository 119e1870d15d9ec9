#!/bin/sh
# simulate --losses on the demo variant over a generated Greensboro year, with a far horizon of 10 deg all around:
#  - the horizon counts in its own stage, whatever switch a file stored: the input checks set it from the line
#    before every run (a file's "Flags=$00" had left the beam unshaded while the diffuse factors took the horizon
#    in, and the incidence-angle stage booked its loss: "IAM factor on the global" above that of a free horizon);
#  - the incidence-angle loss then applies to less light, so it is below that of a free horizon;
#  - a line that rises nowhere above 2 deg (1 deg all around) is no horizon: the free horizon's figures.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh"
set +e
vc="$work/Demo/Projects/Greensboro_Demo.VC0"
cp "$vc" "$work/free.VC0"
wrong=0

# The demo's horizon with the given flags and a line of the given height at every 45 deg of azimuth.
with_line() {
  # The lines written end as the file's own do (CR LF).
  awk -v flags="$1" -v h="$2" '
    { eol = /\r$/ ? "\r" : "" }
    /PVObject_Horizon=pvHorizon/ { inhor = 1 }
    inhor && /^    Flags=/ { print "    Flags=$" flags eol; next }
    inhor && /HorizonLine=TCubicProfile/ { print; print "      NPtsMax=9" eol; print "      NPtsEff=9" eol; next }
    # The points follow the profile'"'"'s last field.
    inhor && /^      Mode=/ {
      print
      for (i = 0; i < 9; i++) printf "      Point_%d=%d,%s%s\n", i + 1, -180 + 45 * i, h, eol
      next
    }
    /End of PVObject pvHorizon/ { inhor = 0 }
    { print }' "$work/free.VC0" >"$vc"
}
# The horizon's and the incidence angle's losses (kWh/m2) and the yearly line's E_Grid of a run.
run() {
  "$cli" simulate "$prj" --losses >"$work/$1.out" 2>"$work/$1.err" || { echo "wrong: $1 did not run: $(cat "$work/$1.err")"; wrong=1; }
  hrz=$(awk -F';' '$1 ~ /Far shadings \/ horizon/ { print $2 }' "$work/$1.out")
  iam=$(awk -F';' '$1 ~ /IAM factor on the global/ { print $2 }' "$work/$1.out")
  grid=$(awk -F';' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "E_Grid") c = i } NR == 2 { print $c; exit }' "$work/$1.out")
  echo "$1: horizon $hrz, IAM $iam, E_Grid $grid"
  eval "hrz_$1=\$hrz iam_$1=\$iam grid_$1=\$grid"
}

run free
with_line 00 10.0
run off
with_line 01 10.0
run on
with_line 01 1.0
run flat

# A stored switch changes nothing: both runs are the same run.
[ "$hrz_off;$iam_off;$grid_off" = "$hrz_on;$iam_on;$grid_on" ] || { echo "wrong: the stored switch changes the run"; wrong=1; }
# The horizon takes a few percent of the 1780 kWh/m2 on the plane: the sky below 10 deg and the low sun.
awk -v h="$hrz_on" -v i="$iam_on" -v fi="$iam_free" -v g="$grid_on" -v fg="$grid_free" 'BEGIN {
  if (!(h > 20 && h < 120)) { print "wrong: the horizon takes " h " kWh/m2"; exit 1 }
  if (!(i < fi)) { print "wrong: the incidence-angle loss " i " is not below " fi " with a free horizon"; exit 1 }
  if (!(g < fg)) { print "wrong: E_Grid " g " is not below " fg " with a free horizon"; exit 1 }
}' || wrong=1
[ "$hrz_flat;$iam_flat;$grid_flat" = "$hrz_free;$iam_free;$grid_free" ] || { echo "wrong: a line below 2 deg shades"; wrong=1; }
[ "$wrong" -eq 0 ] && echo "horizon: ok"
