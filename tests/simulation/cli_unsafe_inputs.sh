#!/bin/sh
# Unsafe inputs and outputs through the command line, each checked on its own; any "wrong" line fails the test.
# - simulate with --csv naming the project's own variant file: refused (exit 2), the variant file unchanged;
# - meteo-import of an endless device: refused at once (exit 2), not read for ever;
# - a project file far larger than any project: refused (exit 2) without reading it;
# - a project file of NULs without a line end: the error printed is a line of readable size, not the file.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
# The demo copy stops on its own first failure; the checks below go on past theirs to report them all.
. "$(dirname "$0")/../app/demo_copy.sh"
set +e
fail=0
wrong() {
  echo "wrong: $*"
  fail=1
}
vc0="$work/Demo/Projects/Greensboro_Demo.VC0"
"$cli" meteo-gen --site "$work/Demo/Sites/Greensboro_USA.SIT" --seed 7 --out "$work/Demo/Meteo/Greensboro_USA_TMY3.MET" >/dev/null || wrong "meteo-gen"

cp "$vc0" "$work/vc0.saved"
"$cli" simulate "$prj" --csv "$vc0" >/dev/null 2>"$work/err1"
rc=$?
[ "$rc" -eq 2 ] || wrong "simulate --csv onto the variant: exit $rc"
grep -q "is one the command reads" "$work/err1" || wrong "simulate --csv onto the variant: $(cat "$work/err1")"
cmp -s "$vc0" "$work/vc0.saved" || wrong "the variant file was changed"
echo "csv onto the variant: exit $rc"

if command -v timeout >/dev/null 2>&1; then
  timeout 60 "$cli" meteo-import /dev/zero --out-dir "$work/imp" >/dev/null 2>"$work/err2"
else
  "$cli" meteo-import /dev/zero --out-dir "$work/imp" >/dev/null 2>"$work/err2"
fi
rc=$?
[ "$rc" -eq 2 ] || wrong "meteo-import /dev/zero: exit $rc"
grep -q "regular file" "$work/err2" || wrong "meteo-import /dev/zero: $(head -c 300 "$work/err2")"
echo "meteo-import of a device: exit $rc"

big="$work/Demo/Projects/Big.PRJ"
: >"$big"
truncate -s 100M "$big" 2>/dev/null || dd if=/dev/zero of="$big" bs=1 count=0 seek=100M 2>/dev/null
"$cli" simulate "$big" >/dev/null 2>"$work/err3"
rc=$?
[ "$rc" -eq 2 ] || wrong "a 100 MB project: exit $rc"
grep -q "far larger" "$work/err3" || wrong "a 100 MB project: $(head -c 300 "$work/err3")"
echo "a 100 MB project: exit $rc"

nul="$work/Demo/Projects/Nul.PRJ"
head -c 3000000 /dev/zero >"$nul"
"$cli" simulate "$nul" >/dev/null 2>"$work/err4"
rc=$?
size=$(wc -c <"$work/err4")
[ "$rc" -eq 2 ] || wrong "a project of NULs: exit $rc"
[ "$size" -lt 2000 ] || wrong "a project of NULs put $size bytes on standard error"
echo "a project of NULs: exit $rc, $size bytes of error"

[ "$fail" -eq 0 ] && echo "all refused"
exit "$fail"
