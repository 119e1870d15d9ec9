#!/bin/sh
# The demo's sheds variant drawn by plot layout: its orientation and its print page written as pictures, the
# report of the variant with its module layout page; bad input (a page or an orientation the layout lacks, a
# variant without a layout) gives one line on stderr and exit 2, and no file.
# Usage: check_layout_plot_cli.sh TARVIK_CLI DATA_DIR WORK_DIR
set -u
cli="$1"; data="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "check_layout_plot_cli: wrong: $*"; exit 1; }
export TARVIK_HOME="$work/home"
# The demo's results are read from its standard output alone: its warnings go to standard error.
out=$(cd "$work" && "$cli" demo --data "$data" 2>"$work/demo.err") || fail "the demo failed: $(cat "$work/demo.err")"
prj=$(echo "$out" | sed -n 's/^The demo variant on four rows of sheds with their near shadings (\(.*\), \.VC1):$/\1/p')
[ -f "$prj" ] || fail "no sheds project written ($prj)"
grep -q "PrintPages=Start" "${prj%.PRJ}.VC1" || fail "the layout has no print page"
"$cli" plot layout "$prj" --variant 1 --out "$work/layout.png" 2>"$work/err" || fail "plot layout: $(cat "$work/err")"
[ "$(head -c 4 "$work/layout.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "layout.png is not a PNG"
"$cli" plot layout "$prj" --variant 1 --page 1 --outlines --out "$work/page.svg" 2>"$work/err" ||
  fail "plot layout --page 1: $(cat "$work/err")"
grep -q "<svg" "$work/page.svg" || fail "page.svg is not an SVG"
for bad in "--page 2" "--orient 3" "--variant 0" "--page x"; do
  # shellcheck disable=SC2086
  "$cli" plot layout "$prj" $bad --out "$work/bad.png" 2>"$work/err" >/dev/null
  rc=$?
  [ "$rc" = 2 ] || fail "$bad: exit $rc"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$bad: $(cat "$work/err")"
  [ ! -e "$work/bad.png" ] || fail "$bad wrote a picture"
done
rep=$("$cli" report "$prj" --variant 1 --simulate --out "$work/report.pdf" 2>"$work/err") ||
  fail "report: $(cat "$work/err")"
text=$(pdftotext "$work/report.pdf" -) || fail "pdftotext"
echo "$text" | grep -q "Module layout" || fail "no module layout page in the report ($rep)"
echo "check_layout_plot_cli: $rep"
echo "check_layout_plot_cli: ok"
