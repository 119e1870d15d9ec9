#!/bin/sh
# The iam command on the demo's meteo year: the default ASHRAE law (b0 0.05) at 60, 70 and 80 degrees is
# 1 - 0.05 (1/cos - 1) = 95.0, 90.4 and 76.2 %; each line's global loss is its beam, diffuse and albedo losses
# added (within the rounding of the printed figures); the Sandia line is empty without a module that has a
# Sandia model; a tilt outside 0 to 90 and a missing meteo file exit with 2.
# Arguments: the tarvik-cli program, the demo's meteo file.
cli="$1"
met="$2"
out="$("$cli" iam "$met" --tilt 30 --azimuth 0)" || { echo "iam: exit $?"; exit 1; }
echo "$out" | grep -q '^own;95\.0;90\.4;76\.2;' || { echo "iam: own line wrong: $out"; exit 1; }
echo "$out" | grep -q '^sandia;;;;;;;$' || { echo "iam: sandia line not empty"; exit 1; }
echo "$out" | awk -F';' 'NR > 1 && $2 != "" { d = $5 - ($6 + $7 + $8); if (d > 0.015 || d < -0.015) bad = 1 }
  END { exit bad }' || { echo "iam: losses do not add up"; exit 1; }
"$cli" iam "$met" --tilt 95 --azimuth 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "iam: tilt 95 not refused with 2"; exit 1; }
"$cli" iam no_such.MET --tilt 30 --azimuth 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "iam: missing file not refused with 2"; exit 1; }
echo "iam ok"
