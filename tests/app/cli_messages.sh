#!/bin/sh
# What a user reads on standard error, on a copy of the demo tree:
# - a variant whose plane cannot be read: every command on it fails with one line (exit 2), the readers' own
#   entries (each error told again by every enclosing reader) left to the log;
# - a project whose module lies in the project's own folder, where components are not looked for: one line that
#   names the folders looked in;
# - the demo's run: no error line, and no warning of a full tank per hour.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_messages: wrong: $*"; exit 1; }
dir="$work/Demo/Projects"
mkdir -p "$work/bad"
cp "$prj" "$work/bad/Bad.PRJ"
sed -e 's/^\( *TranspositionAlgorithm=\).*/\1abc/' -e 's/^\( *InclPlR=\).*/\1abc/' "$dir/Greensboro_Demo.VC0" >"$work/bad/Bad.VC0"
cmp -s "$dir/Greensboro_Demo.VC0" "$work/bad/Bad.VC0" && fail "the variant was not spoilt"
printf 'P\r\n\r\nIdent;Plane;Simul\r\n;tilt;Comment\r\n;[deg];\r\n\r\nSIM_1;10.0;low\r\n' >"$work/params.CSV"

# one_line NAME COMMAND...: exit 2 and one line on standard error.
one_line() {
  name="$1"
  shift
  "$@" >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: $(wc -l <"$work/err") lines on standard error: $(cat "$work/err")"
}
one_line "report of a spoilt variant" "$cli" report "$work/bad/Bad.PRJ" --simulate --out "$work/bad.pdf"
grep -q "^report: cannot read the variant 'Bad.VC0'" "$work/err" || fail "report: $(cat "$work/err")"
[ ! -e "$work/bad.pdf" ] || fail "a report of the spoilt variant was written"
one_line "simulate of a spoilt variant" "$cli" simulate "$work/bad/Bad.PRJ"
one_line "array of a spoilt variant" "$cli" array "$work/bad/Bad.PRJ"
one_line "batch of a spoilt variant" "$cli" batch "$work/bad/Bad.PRJ" --params "$work/params.CSV"
one_line "ageing of a spoilt variant" "$cli" ageing "$work/bad/Bad.PRJ" --years 2

# The module beside the project, in its own folder: not found there, and the message says where it was looked for.
mkdir -p "$work/own/Projects" "$work/own/Inverters" "$work/own/Meteo"
cp "$prj" "$dir/Greensboro_Demo.VC0" "$work/Demo/PVModules/Tarvik_TarvikDemo400M.pan" "$work/own/Projects/"
cp "$work/Demo/Inverters/Generic_Grid_5kW.OND" "$work/own/Inverters/"
cp "$work/Demo/Meteo/Greensboro_USA_TMY3.MET" "$work/own/Meteo/"
one_line "simulate without its module" "$cli" simulate "$work/own/Projects/Greensboro_Demo.PRJ"
grep -q "Tarvik_TarvikDemo400M.pan.*looked for in .*$work/own/PVmodules/" "$work/err" ||
  fail "the missing module's folders: $(cat "$work/err")"

# The demo: the grid variant, the sheds, the stand-alone household and the village pump, on a workspace of its own.
TARVIK_HOME="$work/demo-home" "$cli" demo >"$work/demo.out" 2>"$work/demo.err" || fail "demo: $(cat "$work/demo.err")"
grep -q "error:" "$work/demo.err" && fail "the demo prints an error: $(grep "error:" "$work/demo.err")"
[ "$(grep -ci "tank full" "$work/demo.err")" -le 1 ] || fail "the demo repeats the full tank: $(head -5 "$work/demo.err")"
[ "$(wc -l <"$work/demo.err")" -le 5 ] || fail "the demo prints $(wc -l <"$work/demo.err") lines on standard error"
grep -q "^Simulation of the pumping demo" "$work/demo.out" || fail "the demo did not run the pumping demo"
echo "cli_messages: ok"
