#!/bin/sh
# Stored values no system has, given to the commands that size on them, on a copy of the demo tree: each is refused
# with one line on standard error that names the field (exit 2), and nothing is written: no report, no change to
# the files read.
# - presize: a site whose March global is 1e308 (the yield came out infinite), a household appliance of 1e308 W
#   or -8 W (an infinite or negative array);
# - sizing: a sub-array count written "abc", "inf" or blank (read as 0 before), the stand-alone pre-sizing's pack
#   voltage NaN, -48, 0 or 1e308 (it proposed 1 battery in series), its loss-of-load NaN, -1 battery in series;
# - report --logo naming a folder, a named pipe or /dev/zero: told it is no regular file, never opened (a pipe
#   with no writer would hold the command forever, /dev/zero has no end).
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_bad_values: wrong: $*"; exit 1; }
demo="$work/Demo"
site="$demo/Sites/Greensboro_USA.SIT"
needs="$demo/Needs/Demo_Household.LOD"
mkdir -p "$work/bad"

# refused NAME FIELD COMMAND...: exit 2, one line on standard error naming FIELD, no $work/out.pdf written and no
# file of the demo tree changed.
refused() {
  name="$1"
  field="$2"
  shift 2
  before=$(find "$demo" "$work/bad" -type f -exec md5sum {} + | sort)
  rm -f "$work/out.pdf"
  "$@" >"$work/stdout" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: $(wc -l <"$work/err") lines on standard error: $(cat "$work/err")"
  grep -q -- "$field" "$work/err" || fail "$name: the message does not name $field: $(cat "$work/err")"
  [ ! -e "$work/out.pdf" ] || fail "$name: a report was written"
  after=$(find "$demo" "$work/bad" -type f -exec md5sum {} + | sort)
  [ "$before" = "$after" ] || fail "$name: a file read was changed"
}

# A copy of FILE with the first line "<indent>TAG=..." given VALUE, as $work/bad/NAME.
spoil() {
  sed -e "0,/^\( *$2=\).*/s//\1$3/" "$1" >"$work/bad/$4"
  cmp -s "$1" "$work/bad/$4" && fail "$4: $2 was not changed"
}

# presize: the site's March global, an appliance's power.
sed -e 's/^\(  GlobalM=[^,]*,[^,]*,\)[^,]*/\11e308/' "$site" >"$work/bad/Site.SIT"
cmp -s "$site" "$work/bad/Site.SIT" && fail "the site was not spoilt"
refused "presize grid on a site of 1e308 MJ/m2" "GlobalM" \
  "$cli" presize grid --site "$work/bad/Site.SIT" --tilt 30 --azimuth 0 --pnom 10 --report "$work/out.pdf"
refused "presize standalone on a site of 1e308 MJ/m2" "GlobalM" \
  "$cli" presize standalone --site "$work/bad/Site.SIT" --tilt 45 --azimuth 0 --needs "$needs" --autonomy 4 --plol 5
for power in 1e308 -8 NaN; do
  spoil "$needs" AppPower "$power" Needs.LOD
  refused "presize standalone with an appliance of $power W" "AppPower" \
    "$cli" presize standalone --site "$site" --tilt 45 --azimuth 0 --needs "$work/bad/Needs.LOD" --autonomy 4 \
    --plol 5 --report "$work/out.pdf"
done

# sizing: the grid demo's sub-array counts, the stand-alone demo's pre-sizing keys and battery count. The spoilt
# variant replaces the demo's own in a copy of the project's folder.
sizing_refuses() {
  kind="$1" tag="$2" value="$3"
  rm -rf "$work/bad/Projects"
  cp -r "$demo/Projects" "$work/bad/Projects"
  spoil "$demo/Projects/Greensboro_$kind.VC0" "$tag" "$value" "Projects/Greensboro_$kind.VC0"
  refused "sizing with $tag=$value" "$tag" "$cli" sizing "$work/bad/Projects/Greensboro_$kind.PRJ" --variant 0
}
for tag in NModSerie NStringCh NInverter; do
  for value in abc inf ""; do sizing_refuses Demo "$tag" "$value"; done
done
for value in NaN -48 0 1e308; do sizing_refuses StandAlone PreSizingUBattery "$value"; done
sizing_refuses StandAlone PreSizingLOL NaN
sizing_refuses StandAlone NBattSerie -1
# The demo variants themselves are sized.
"$cli" sizing "$demo/Projects/Greensboro_StandAlone.PRJ" --variant 0 >/dev/null || fail "the stand-alone demo is not sized"

# report --logo: what is no regular file is told so, and never read.
mkfifo "$work/bad/logo.fifo" || fail "no named pipe"
for logo in "$work/bad" "$work/bad/logo.fifo" /dev/zero; do
  refused "report with the logo $logo" "is not a regular file" \
    "$cli" report "$demo/Projects/Greensboro_Demo.PRJ" --simulate --out "$work/out.pdf" --logo "$logo"
done
refused "report with a missing logo" "does not exist" \
  "$cli" report "$demo/Projects/Greensboro_Demo.PRJ" --simulate --out "$work/out.pdf" --logo "$work/bad/none.png"
echo "cli_bad_values: ok"
