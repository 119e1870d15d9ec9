# Sourced by the command-line scripts of tests/app and tests/simulation, with their arguments: the tarvik-cli program, the source tree,
# a scratch folder (emptied first). Sets cli, src, work and prj; copies the demo data to $work/Demo with a home folder
# of its own (TARVIK_HOME), and writes a generated Greensboro year (seed 7) as the demo project's meteo file.
set -e
cli="$1"
src="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/home"
cp -r "$src/data/DataRO/Demo" "$work/Demo"
TARVIK_HOME="$work/home"
export TARVIK_HOME
prj="$work/Demo/Projects/Greensboro_Demo.PRJ"
"$cli" meteo-gen --site "$work/Demo/Sites/Greensboro_USA.SIT" --seed 7 --out "$work/Demo/Meteo/Greensboro_USA_TMY3.MET" >/dev/null
