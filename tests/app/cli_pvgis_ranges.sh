#!/bin/sh
# meteo-import of PVGIS answers whose values no sky or weather gives: a saved typical year of PVGIS imports as it is
# (its year's global horizontal as the monthly sums give it), and the same year with its global horizontal at
# -50 W/m2 or 1e308 in every hour, or answers of negative or 1e308 values throughout, fail with the value's column,
# what was read and its range in the message; one hour of 1e308 in a whole year is a warning naming it, the hour
# taken as missing (the year's global horizontal stays within 1 % of the file's).
# Taken as data, the negative answer imported as a year of -7.1 million kWh/m2 and the 1e308 one as nothing at all.
# Arguments: the tarvik-cli program, the folder of the import test files, a scratch folder (emptied first).
cli="$1"
data="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
tmy="$data/tmy_45.000_8.000_2005_2023.csv"
fails=0
wrong() {
  echo "wrong: $*"
  fails=1
}
# import NAME FILE: the command's output (both streams) in NAME.out, its exit code in rc.
import() {
  mkdir -p "$work/$1"
  "$cli" meteo-import "$2" --format pvgis --out-dir "$work/$1" >"$work/$1.out" 2>&1
  rc=$?
}
year() { tr -d '\r' <"$work/$1.out" | awk -F';' '$1 == "year" { print $2 }'; }

import good "$tmy"
[ $rc -eq 0 ] || wrong "the typical year: exit $rc"
grep -q "outside its range" "$work/good.out" && wrong "the typical year: a value refused"
good=$(year good)
echo "typical year: $good kWh/m2"

# The G(h) column (the 4th) of every hour, or of one hour of June, replaced.
tr -d '\r' <"$tmy" | awk -F',' -v OFS=',' '/^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]:/ { $4 = "-50" } { print }' >"$work/negative.csv"
tr -d '\r' <"$tmy" | awk -F',' -v OFS=',' '/^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]:/ { $4 = "1e308" } { print }' >"$work/huge.csv"
tr -d '\r' <"$tmy" | awk -F',' -v OFS=',' '/^[0-9][0-9][0-9][0-9]0615:1000/ { $4 = "1e308" } { print }' >"$work/one.csv"
for c in "negative:G(h) read as -50: outside its range \[-8, 1600\] W/m2" \
         "huge:G(h) read as 1e308: outside its range \[-8, 1600\] W/m2"; do
  name="${c%%:*}"
  import "$name" "$work/$name.csv"
  [ $rc -ne 0 ] || wrong "$name: exit 0"
  grep -q "${c#*:}" "$work/$name.out" || wrong "$name: $(head -c 400 "$work/$name.out")"
  echo "$name: exit $rc"
done
import one "$work/one.csv"
[ $rc -eq 0 ] || wrong "one hour of 1e308: exit $rc"
grep -q "warning: .*G(h) read as 1e308: outside its range" "$work/one.out" || wrong "one hour: $(cat "$work/one.out")"
awk -v a="$(year one)" -v b="$good" 'BEGIN { exit !(a > 0.99 * b && a < 1.01 * b) }' || wrong "one hour: year $(year one)"
echo "one hour of 1e308: year $(year one) kWh/m2"

for name in negative-values 1e308-values; do
  import "answer-$name" "$data/meteo-import-pvgis-$name.csv"
  [ $rc -ne 0 ] || wrong "answer of $name: exit 0"
  grep -q "read as [^:]*: outside its range" "$work/answer-$name.out" || wrong "answer of $name: $(head -c 400 "$work/answer-$name.out")"
  echo "answer of $name: exit $rc"
done
exit $fails
