#!/bin/sh
# A stand-alone and a pumping variant simulated through the command line over a generated year at Greensboro:
# a workspace is made with the demo's components in their folders, the two variants of the fixture project and
# the generated meteo year, then each variant prints its yearly balance.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
set -e
cli="$1"
src="$2"
work="$3"
rm -rf "$work"
data="$work/Tarvik7.0_Data"
compos="$data/ComposPV"
mkdir -p "$compos/PVmodules" "$compos/Batteries" "$compos/Regulators" "$compos/Pumps" "$compos/RegulPmp" \
  "$data/Meteo" "$data/Projects"
demo="$src/data/DataRO/Demo"
kinds="$src/tests/simulation/data/kinds"
cp "$demo/PVModules/Tarvik_TarvikDemo400M.pan" "$compos/PVmodules/"
cp "$demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR" "$compos/Batteries/"
cp "$demo/Regulators/Tarvik_DemoPWM48V60A.RLT" "$compos/Regulators/"
cp "$demo/Pumps/Demo_Centrifugal_1kW.PMP" "$compos/Pumps/"
cp "$kinds/Generic_MPPT_DCConv_1kW.RLP" "$compos/RegulPmp/"
cp "$kinds"/Kinds_Greensboro.* "$data/Projects/"
TARVIK_HOME="$work"
export TARVIK_HOME
"$cli" meteo-gen --site "$demo/Sites/Greensboro_USA.SIT" --seed 7 --out "$data/Meteo/Greensboro_Gen.MET" >/dev/null
"$cli" simulate "$data/Projects/Kinds_Greensboro.PRJ" --variant 1
"$cli" simulate "$data/Projects/Kinds_Greensboro.PRJ" --variant 2 --losses
