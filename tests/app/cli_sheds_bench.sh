#!/bin/sh
# sheds-bench on a test line of unlimited rows: the demo 400 W module (2.008 x 1.002 m) two high in landscape
# (2.024 m), tilt 25 deg, pitch 5 m, a sun 10 deg high facing the rows: the rows' shadow covers by hand
# (W + 0.01 - P sin 10 / sin 35) / W = 0.2570 of the width (the model's centimetre included). Bad input (no file,
# no "TS_" line, a component key the table lacks) is one line on standard error and exit 2.
# Arguments: the tarvik-cli program, the read-only data folder, a scratch folder.
cli="$1"
data="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/comp"
wrong=0
fail() { echo "wrong: $*"; wrong=1; }
# The table's file names for the demo's module and inverter.
cp "$data/Demo/PVModules/Tarvik_TarvikDemo400M.pan" "$work/comp/Generic_Mono_440W_Bifacial.PAN"
cp "$data/Demo/Inverters/Generic_Grid_5kW.OND" "$work/comp/Generic_30kW.OND"
line='TS_;4;rows;Unlimited;;440 Wp, 72 cells;InLength;30 kW, 1 MPPT;3;;;10;6;;;;;6;3;10;2;;;2;;;;25.0;0;5.000;;0.156;LandScape;;500;100;10.00;0.00'
printf '%s\n' "$line" >"$work/one.csv"
"$cli" sheds-bench "$work/one.csv" --components "$work/comp" >"$work/out" 2>"$work/err" || fail "exit $?: $(head -n 1 "$work/err")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "$(wc -l <"$work/out") output lines"
lin="$(awk -F';' '{print $43}' "$work/out")"
awk -v f="$lin" 'BEGIN { exit !(f > 0.2565 && f < 0.2575) }' || fail "linear factor $lin, by hand 0.2570"
[ "$(cut -d';' -f2 "$work/out")" = "4" ] || fail "identifier $(cut -d';' -f2 "$work/out")"

one_line_exit2() {
  what="$1"
  shift
  "$cli" sheds-bench "$@" >"$work/bad" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$what: exit $rc"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: $(wc -l <"$work/err") lines on standard error"
}
one_line_exit2 "no file" "$work/none.csv"
printf 'not a test line\n' >"$work/empty.csv"
one_line_exit2 "no test line" "$work/empty.csv"
printf '%s\n' "$(echo "$line" | sed 's/30 kW, 1 MPPT/31 kW/')" >"$work/key.csv"
one_line_exit2 "unknown inverter" "$work/key.csv" --components "$work/comp"
grep -q 'Inverter file for "31 kW" not found' "$work/err" || fail "unknown inverter said: $(cat "$work/err")"
one_line_exit2 "no value" "$work/one.csv" --components
[ "$wrong" -eq 0 ] && echo "sheds-bench ok"
exit "$wrong"
