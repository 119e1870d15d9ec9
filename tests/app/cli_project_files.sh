#!/bin/sh
# A project received from someone else, on a copy of the demo tree: the files it names are looked for by their file
# names in the places of their kind only. Named with folders (absolute, "../"), linked out of their folder, or of
# another kind, they are refused with exit 2 and one line naming the field and the name, never with a line of the
# file; taken as given, "MeteoFileName=../../outside.MET" was simulated and "PVModule=/etc/passwd" opened with its
# first line shown. A name saved on another machine ("C:\...\x.pan") is found by its file name.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_project_files: wrong: $*"; exit 1; }
demo="$work/Demo"
orig="$work/orig"
cp -r "$demo" "$orig"
standalone="$demo/Projects/Greensboro_StandAlone.PRJ"
# A file outside the tree, and one line of it that no message may show.
secret="$work/outside/secret.txt"
mkdir -p "$work/outside"
printf 'secret-line-of-another-file\nsecond-line\n' >"$secret"
cp "$demo/Meteo/Greensboro_USA_TMY3.MET" "$work/outside.MET"
cp "$demo/Inverters/Generic_Grid_5kW.OND" "$work/outside/Outside.OND"
cp "$secret" "$demo/PVModules/Copied.pan"
ln -s "$secret" "$demo/PVModules/Linked.pan" 2>/dev/null && links=yes
ln -s "$work/outside.MET" "$demo/Meteo/Linked.MET" 2>/dev/null

# FILE TAG VALUE: the first line "<indent>TAG=..." of the demo's FILE given VALUE.
spoil() {
  cp "$orig/$1" "$demo/$1"
  awk -v tag="$2" -v value="$3" 'done != 1 && index($0, tag "=") > 0 && match($0, "^ *" tag "=") {
      cr = ""; if ($0 ~ /\r$/) cr = "\r"
      $0 = substr($0, 1, RLENGTH) value cr; done = 1
    } { print }' "$orig/$1" >"$demo/$1"
  cmp -s "$orig/$1" "$demo/$1" && fail "$1: $2 was not changed"
}
restore() { cp "$orig/$1" "$demo/$1"; }

# FILE|TAG|VALUE|SAID|COMMAND (@PRJ the grid demo, @SA the stand-alone demo): exit 2, one line naming SAID, no
# line of a file outside the tree.
while IFS='|' read -r file tag value said command; do
  [ -z "$file" ] && continue
  case "$value" in *Linked*) [ "$links" = yes ] || continue ;; esac
  spoil "$file" "$tag" "$value"
  # shellcheck disable=SC2086
  set -- $(echo "$command" | sed -e "s|@PRJ|$prj|g" -e "s|@SA|$standalone|g")
  timeout 120 "$cli" "$@" >"$work/stdout" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$* with $tag=$value: exit $rc, expected 2: $(head -c 300 "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* with $tag=$value: $(wc -l <"$work/err") lines: $(head -c 600 "$work/err")"
  grep -qF -- "$said" "$work/err" || fail "$* with $tag=$value: the message does not say $said: $(cat "$work/err")"
  grep -q 'secret-line\|root:' "$work/err" && fail "$* with $tag=$value: a line of another file shown: $(cat "$work/err")"
  restore "$file"
done <<CASES
Projects/Greensboro_Demo.PRJ|MeteoFileName|../../outside.MET|MeteoFileName=../../outside.MET|simulate @PRJ
Projects/Greensboro_Demo.PRJ|MeteoFileName|$work/outside.MET|MeteoFileName=$work/outside.MET|simulate @PRJ
Projects/Greensboro_Demo.PRJ|MeteoFileName|Linked.MET|not followed|simulate @PRJ
Projects/Greensboro_Demo.VC0|PVModule|/etc/passwd|PVModule=/etc/passwd|simulate @PRJ
Projects/Greensboro_Demo.VC0|PVModule|../../../../../../../../../etc/passwd|PVModule=../../../../../../../../../etc/passwd|simulate @PRJ
Projects/Greensboro_Demo.VC0|PVModule|$secret|PVModule=$secret|report @PRJ --simulate --out $work/out.pdf
Projects/Greensboro_Demo.VC0|PVModule|Copied.pan|not a file of the kind pvModule|simulate @PRJ
Projects/Greensboro_Demo.VC0|PVModule|Linked.pan|not followed|simulate @PRJ
Projects/Greensboro_Demo.VC0|GInverter|$work/outside/Outside.OND|GInverter=$work/outside/Outside.OND|simulate @PRJ
Projects/Greensboro_StandAlone.VC0|Controller|../../../../../../../../../etc/passwd|Controller=../../../../../../../../../etc/passwd|simulate @SA
Projects/Greensboro_StandAlone.VC0|BatteryFile|/etc/passwd|BatteryFile=/etc/passwd|simulate @SA
CASES
[ ! -e "$work/out.pdf" ] || fail "a report was written"

# The module as a project saved on another machine names it: found by its file name beside the project.
spoil Projects/Greensboro_Demo.VC0 PVModule 'C:\Users\me\Tarvik7.0_Data\ComposPV\PVmodules\Tarvik_TarvikDemo400M.pan'
"$cli" simulate "$prj" >"$work/stdout" 2>"$work/err" || fail "a module named with another machine's folders: $(cat "$work/err")"
restore Projects/Greensboro_Demo.VC0
echo "cli_project_files: ok"
