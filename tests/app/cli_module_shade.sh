#!/bin/sh
# module-shade against the module command and hand figures: a shade that costs nothing gives the module's own
# figures (and N times its voltages and power in a string of N); one cell at half light gives two power maxima and
# less power; the points run by increasing voltage from the bypass diode's segment; bad input is one line on
# standard error and exit 2.
# A twin half-cell module takes its shades on its 6 halves: a dark half leaves its sub-module the other half's
# current, so near the module's maximum power current that sub-module is bypassed: about 2/3 of the power less the
# diode's 0.7 V at that current.
# Arguments: the tarvik-cli program, the demo module file (60 cells, 3 bypass diodes), the demo twin module file
# (2 x 54 half-cells, 3 diodes), a scratch folder.
cli="$1"
pan="$2"
twin="$3"
work="$4"
rm -rf "$work"
mkdir -p "$work"
wrong=0
fail() { echo "wrong: $*"; wrong=1; }

"$cli" module "$pan" >"$work/module" || fail "module exit $?"
# Impp;Vmpp;Pmpp;Isc;Voc as the module command prints them.
ref="$(awk -F';' '$1=="Impp"{i=$2} $1=="Vmpp"{v=$2} $1=="Pmpp"{p=$2} $1=="Isc"{s=$2} $1=="Voc"{o=$2}
  END{print i";"v";"p";"s";"o}' "$work/module")"

"$cli" module-shade "$pan" --shade 1:5:0 >"$work/lit" 2>"$work/err" || fail "fraction 0 exit $?"
[ "$(sed -n 1p "$work/lit")" = "Impp;Vmpp;Pmpp;Isc;Voc" ] || fail "header: $(sed -n 1p "$work/lit")"
[ "$(sed -n 2p "$work/lit")" = "$ref" ] || fail "fraction 0 gives $(sed -n 2p "$work/lit"), the module $ref"
[ "$(sed -n 3p "$work/lit")" = "V;I" ] || fail "curve header: $(sed -n 3p "$work/lit")"
[ -s "$work/err" ] && fail "fraction 0 wrote to standard error: $(head -n 1 "$work/err")"

# A string of 3 lit modules: the voltages and the power three times the module's, the currents the module's.
"$cli" module-shade "$pan" --shade 2:20:0 --string 3 >"$work/string" || fail "string exit $?"
echo "$ref" | awk -F';' -v got="$(sed -n 2p "$work/string")" '{
  split(got, g, ";");
  if (g[1] != $1 || g[4] != $4) { print "wrong: string currents " got " against " $0; exit 1 }
  if ((g[2] - 3 * $2) ^ 2 > 1e-6 || (g[3] - 3 * $3) ^ 2 > 1e-5 || (g[5] - 3 * $5) ^ 2 > 1e-6) {
    print "wrong: string voltages or power " got " against 3 x " $0; exit 1 }
}' || wrong=1

# One cell of sub-module 1 at half light.
"$cli" module-shade "$pan" --shade 1:1:0.5 >"$work/half" || fail "half light exit $?"
awk -F';' -v ref="$ref" 'NR == 2 { split(ref, r, ";"); pm = $3; if (!(pm < r[3] && pm > 0.6 * r[3])) {
    print "wrong: half-lit cell Pmpp " pm " against the module " r[3]; bad = 1 } }
  NR > 3 {
    if (NR > 4 && $1 + 0 <= v + 0) { print "wrong: voltage not increasing at line " NR; bad = 1 }
    v = $1; if (NR == 4 && $1 + 0 >= 0) { print "wrong: no bypass-diode segment below 0 V"; bad = 1 }
    if ($1 > 0) { n++; p[n] = $1 * $2 }
  }
  END {
    for (k = 2; k < n; k++) if (p[k] > p[k - 1] && p[k] >= p[k + 1]) m++;
    if (m < 2) { print "wrong: " m + 0 " power maxima with a cell at half light"; bad = 1 }
    for (k = 1; k <= n; k++) if (p[k] > best) best = p[k];
    split(ref, r, ";");
    exit bad
  }' "$work/half" || wrong=1

"$cli" module "$twin" >"$work/twin_module" || fail "twin module exit $?"
"$cli" module-shade "$twin" --shade 4:18:1 >"$work/twin" || fail "twin dark half exit $?"
awk -F';' -v got="$(sed -n 2p "$work/twin")" '$1 == "Impp" { i = $2 } $1 == "Pmpp" { p = $2 } END {
  split(got, g, ";"); hand = 2 / 3 * p - 0.7 * i;
  if ((g[3] - hand) ^ 2 > (0.025 * hand) ^ 2) { print "wrong: twin dark half " g[3] " W, by hand " hand; exit 1 } }' \
  "$work/twin_module" || wrong=1
"$cli" module-shade "$twin" --shade 7:1:1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "a twin module's half 7 of 6 is not refused"

# A module file written here (72 cells, 3 diodes, plain line ends, no byte-order mark): a shade that costs
# nothing gives the module command's figures again.
mine="$work/Hand72.PAN"
cat >"$mine" <<'EOT'
PVObject_=pvModule
  Version=7.0.0
  Flags=$03
  PVObject_Commercial=pvCommercial
    Flags=$00
    Manufacturer=Hand
    Model=H-380
    Width=0.992
    Height=1.956
  End of PVObject pvCommercial
  Technol=mtSiPoly
  NCelS=72
  NCelP=1
  NDiode=3
  GRef=1000
  TRef=25.0
  PNom=380.0
  Isc=10.10
  Voc=48.20
  Imp=9.60
  Vmp=39.60
  muISC=5.00
  muVocSpec=-150.0
  RShunt=400
  Rp_0=1600
  Rp_Exp=5.50
  RSerie=0.350
  RDiode=0.010
  VRevDiode=-0.70
End of PVObject pvModule
EOT
"$cli" module "$mine" >"$work/mine_module" || fail "hand-written module exit $?"
mref="$(awk -F';' '$1=="Impp"{i=$2} $1=="Vmpp"{v=$2} $1=="Pmpp"{p=$2} $1=="Isc"{s=$2} $1=="Voc"{o=$2}
  END{print i";"v";"p";"s";"o}' "$work/mine_module")"
"$cli" module-shade "$mine" --shade 3:24:0 >"$work/mine_lit" || fail "hand-written module fraction 0 exit $?"
[ "$(sed -n 2p "$work/mine_lit")" = "$mref" ] || fail "hand-written module: $(sed -n 2p "$work/mine_lit"), module $mref"
# 72 cells cannot be shared among 7 diodes; a file without cells is no module: one line each, exit 2.
sed 's/NDiode=3/NDiode=7/' "$mine" >"$work/Seven.PAN"
sed '/NCelS=/d' "$mine" >"$work/NoCells.PAN"
for f in Seven NoCells; do
  "$cli" module-shade "$work/$f.PAN" --shade 1:1:0.5 >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$f exit $rc"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$f stderr: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$f wrote to standard output"
  [ "$f" = Seven ] && ! grep -q "72 cells in series do not divide evenly among its 7 bypass diodes" "$work/err" &&
    fail "Seven: $(cat "$work/err")"
done

# The module and plot commands read the same files: an unusable one is said once, not once per log line.
sed 's/Voc=48.20/Voc=30.0/' "$mine" >"$work/LowVoc.PAN"
for f in NoCells LowVoc; do
  for c in module plot; do
    if [ "$c" = module ]; then "$cli" module "$work/$f.PAN" >"$work/out" 2>"$work/err"
    else "$cli" plot iv "$work/$f.PAN" --out "$work/$f.png" >"$work/out" 2>"$work/err"; fi
    rc=$?
    [ "$rc" -eq 2 ] || fail "$c $f exit $rc"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$c $f stderr: $(cat "$work/err")"
    grep -q "cannot read" "$work/err" || fail "$c $f: $(cat "$work/err")"
  done
done

# Bad input: exit 2, one line on standard error, nothing on standard output.
for args in "--points 10 --shade 1:1:0.5" "--shade 1:1:0.5 --g" "--shade 4:1:0.5" "--shade 1:21:0.5" "--shade 1:1:1.5" "--shade 1:1" \
  "--g 0 --shade 1:1:0.5" "--points 5 --shade 1:1:0.5" "--string 0 --shade 1:1:0.5" "--frobnicate 1 --shade 1:1:0.5" \
  "" "--shade 1:1:0.5,1:2:0.5"; do
  # shellcheck disable=SC2086
  "$cli" module-shade "$pan" $args >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exit $rc"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args' stderr: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "'$args' wrote to standard output"
done
"$cli" module-shade "$work/no_such.PAN" --shade 1:1:0.5 >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing file does not exit 2"

[ "$wrong" -eq 0 ] && echo "module-shade ok"
exit "$wrong"
