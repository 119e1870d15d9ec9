#!/bin/sh
# The iam command on the demo's meteo year: the default ASHRAE law (b0 0.05) at 60, 70 and 80 degrees is
# 1 - 0.05 (1/cos - 1) = 95.0, 90.4 and 76.2 %; each line's global loss is its beam, diffuse and albedo losses
# added (within the rounding of the printed figures); the Sandia line is empty without a module that has a
# Sandia model; a tilt outside 0 to 90 and a missing meteo file exit with 2. A user profile file is read as its
# points (at 60, 70 and 80 degrees its own factors); one of points that are no numbers ("nan"), of no points, of
# more points in use than it holds (999,999 and none) or with an angle of 1e308 is refused with 2, its message naming
# the point or the value and its range (taken, it gave a loss of 100 % or none at all).
# Arguments: the tarvik-cli program, the demo's meteo file, the folder of the test's IAM files, a scratch folder.
cli="$1"
met="$2"
iams="$3"
work="$4"
out="$("$cli" iam "$met" --tilt 30 --azimuth 0)" || { echo "iam: exit $?"; exit 1; }
echo "$out" | grep -q '^own;95\.0;90\.4;76\.2;' || { echo "iam: own line wrong: $out"; exit 1; }
echo "$out" | grep -q '^sandia;;;;;;;$' || { echo "iam: sandia line not empty"; exit 1; }
echo "$out" | awk -F';' 'NR > 1 && $2 != "" { d = $5 - ($6 + $7 + $8); if (d > 0.015 || d < -0.015) bad = 1 }
  END { exit bad }' || { echo "iam: losses do not add up"; exit 1; }
"$cli" iam "$met" --tilt 95 --azimuth 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "iam: tilt 95 not refused with 2"; exit 1; }
"$cli" iam no_such.MET --tilt 30 --azimuth 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "iam: missing file not refused with 2"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
sed 's/Point_2=1e308,1e308/Point_2=30,1/' "$iams/iam-profile-point-1e308.IAM" >"$work/profile.IAM"
out="$("$cli" iam "$met" --tilt 30 --azimuth 0 --iam "$work/profile.IAM")" || { echo "iam: profile: exit $?"; exit 1; }
echo "$out" | grep -q '^own;97\.0;92\.0;75\.0;[0-9]' || { echo "iam: profile line wrong: $out"; exit 1; }
sed 's/NPtsMax=1/NPtsMax=999999/; s/NPtsEff=0/NPtsEff=999999/' "$iams/iam-profile-empty.IAM" >"$work/iam-profile-cut.IAM"
for c in "empty:IAMProfile NPtsEff read as 0: outside its range \[2, 1e+06\]" \
         "nan:IAMProfile Point_1: Invalid numeric format ! \"0,nan\"" \
         "cut:IAMProfile NPtsEff read as 0: outside its range \[2, 1e+06\]" \
         "point-1e308:IAMProfile angle read as 1e+308: outside its range \[0, 90\] deg"; do
  name="${c%%:*}"
  want="${c#*:}"
  file="$iams/iam-profile-$name.IAM"
  [ -f "$file" ] || file="$work/iam-profile-$name.IAM"
  "$cli" iam "$met" --tilt 30 --azimuth 0 --iam "$file" >"$work/$name.out" 2>&1
  rc=$?
  [ $rc -eq 2 ] || { echo "iam: profile $name not refused with 2 ($rc): $(cat "$work/$name.out")"; exit 1; }
  grep -q "$want" "$work/$name.out" || { echo "iam: profile $name: $(cat "$work/$name.out")"; exit 1; }
done
echo "iam ok"
