#!/bin/sh
# The commands compute with the program's hidden parameters, read from "Param.dat" of the read-only data as the
# desktop reads them. The stand-alone pre-sizing of the demo household (a mean load of 61.5 W, every day the
# same) for 5 days of autonomy at 48 V: 61.5 W x 24 h x 5 days = 7380 Wh drawn from the battery's usable part,
# its efficiency (85 %) times what lies above the minimum state of charge; at the shipped 20 % that is
# 7380 / (0.85 x 0.8) / 48 V = 226.1 Ah at C100, 180.9 Ah at C10 (C100 = 1.25 x C10): 181 Ah (the model's own 15 %
# would give 170 Ah). A data folder whose table says 60 %: 7380 / (0.85 x 0.4) / 48 / 1.25 = 361.8 Ah.
# Arguments: the tarvik-cli program, the read-only data folder, a scratch folder.
cli="$1"
data="$2"
work="$3"
demo="$data/Demo"
capacity() {
  "$cli" presize standalone --site "$demo/Sites/Greensboro_USA.SIT" --tilt 45 --azimuth 0 \
    --needs "$demo/Needs/Demo_Household.LOD" --autonomy 5 --plol 5 --voltage 48 --seed 3 2>/dev/null |
    awk -F';' '$1 == "battery_capacity" { print $2 }'
}
c="$(capacity)"
[ "$c" = "181" ] || { echo "hidden-params: shipped table: capacity $c Ah, not 181"; exit 1; }
rm -rf "$work"
mkdir -p "$work/DataRO"
for f in "$data"/*; do
  [ "$(basename "$f")" = "Param.dat" ] || ln -s "$(cd "$(dirname "$f")" && pwd)/$(basename "$f")" "$work/DataRO/"
done
sed 's/^700;pi_SOCMin;20;/700;pi_SOCMin;60;/' "$data/Param.dat" >"$work/DataRO/Param.dat"
grep -q '^700;pi_SOCMin;60;' "$work/DataRO/Param.dat" || { echo "hidden-params: no minimum state of charge line"; exit 1; }
c="$(TARVIK_HOME="$work" capacity)"
[ "$c" = "362" ] || { echo "hidden-params: a table of 60 %: capacity $c Ah, not 362"; exit 1; }
echo "hidden-params ok"
