#!/bin/sh
# The shipped demo project run where it lies, as a first run from a fresh clone does: from the source tree's root,
# with an empty home folder, its meteo file and components found in the data tree beside it. Then the same project
# with its module, inverter and meteo file in the workspace: the array's figures and the simulated year must be
# the same. Last, a copy of the project whose inverter is nowhere: array ends with 2.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
cli="$1"
src="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/empty" || exit 1
wrong() {
  echo "wrong: $*"
  exit 1
}
demo="$src/data/DataRO/Demo"
cd "$src" || exit 1
prj=data/DataRO/Demo/Projects/Greensboro_Demo.PRJ

# Beside the project, nothing in the home folder.
TARVIK_HOME="$work/empty" "$cli" simulate "$prj" >"$work/sim_beside.txt" 2>"$work/sim_beside.err" ||
  wrong "simulate with an empty home: rc=$? $(cat "$work/sim_beside.err")"
if grep -qi "not loaded" "$work/sim_beside.err"; then
  wrong "a component found beside the project is also reported: $(cat "$work/sim_beside.err")"
fi
TARVIK_HOME="$work/empty" "$cli" array "$prj" >"$work/array_beside.txt" 2>"$work/array_beside.err" ||
  wrong "array with an empty home: rc=$? $(cat "$work/array_beside.err")"

# The same components and meteo in the workspace.
data="$work/home/Tarvik7.0_Data"
mkdir -p "$data/ComposPV/PVmodules" "$data/ComposPV/Inverters" "$data/Meteo"
cp "$demo/PVModules/Tarvik_TarvikDemo400M.pan" "$data/ComposPV/PVmodules/"
cp "$demo/Inverters/Generic_Grid_5kW.OND" "$data/ComposPV/Inverters/"
cp "$demo/Meteo/Greensboro_USA_TMY3.MET" "$data/Meteo/"
TARVIK_HOME="$work/home" "$cli" simulate "$prj" >"$work/sim_home.txt" 2>"$work/sim_home.err" ||
  wrong "simulate from the workspace: rc=$? $(cat "$work/sim_home.err")"
TARVIK_HOME="$work/home" "$cli" array "$prj" >"$work/array_home.txt" 2>"$work/array_home.err" ||
  wrong "array from the workspace: rc=$? $(cat "$work/array_home.err")"
cmp -s "$work/sim_beside.txt" "$work/sim_home.txt" ||
  wrong "simulate differs with the folder: $(diff "$work/sim_beside.txt" "$work/sim_home.txt")"
cmp -s "$work/array_beside.txt" "$work/array_home.txt" ||
  wrong "array differs with the folder: $(diff "$work/array_beside.txt" "$work/array_home.txt")"

# The wiring of the sub-array: the default loss of 1.5 % at STC, whatever the folder.
wiring=$(grep -A1 "^sub_array;pnom_ref_kW;modules_area_m2;wiring_mohm;wiring_loss_stc_pc" "$work/array_beside.txt" |
  tail -1 | cut -d';' -f4,5)
echo "wiring: $wiring"

# A copy of the project whose inverter is in neither place.
mkdir -p "$work/copy/Projects" "$work/copy/PVModules" "$work/copy/Meteo"
cp "$demo/Projects/Greensboro_Demo.PRJ" "$demo/Projects/Greensboro_Demo.VC0" "$work/copy/Projects/"
cp "$demo/PVModules/Tarvik_TarvikDemo400M.pan" "$work/copy/PVModules/"
cp "$demo/Meteo/Greensboro_USA_TMY3.MET" "$work/copy/Meteo/"
TARVIK_HOME="$work/empty" "$cli" array "$work/copy/Projects/Greensboro_Demo.PRJ" >/dev/null 2>"$work/array_missing.err"
rc=$?
[ "$rc" -eq 2 ] || wrong "array without its inverter: rc=$rc"
grep -q "Generic_Grid_5kW" "$work/array_missing.err" || wrong "the missing inverter is not named: $(cat "$work/array_missing.err")"
echo "missing inverter: rc=$rc"

# The stand-alone and pumping demo projects simulate where they lie too, each with its loss tree.
for p in StandAlone Pumping; do
  TARVIK_HOME="$work/empty" "$cli" simulate "data/DataRO/Demo/Projects/Greensboro_$p.PRJ" --losses \
    >"$work/sim_$p.txt" 2>"$work/sim_$p.err" || wrong "simulate the $p demo: rc=$? $(cat "$work/sim_$p.err")"
  grep -q "^stage or loss;value;unit;share %" "$work/sim_$p.txt" || wrong "no loss tree for the $p demo"
done
echo "off-grid demos: simulated"
