#!/bin/sh
# The demo variant's report as a PDF file, checked with the PDF tools: a sound file, A4 pages, RC4 protection
# that allows printing and copying but not changes or notes, every font embedded, the section titles, the
# project, the variant, the array losses, the predefined graphs, the single-line diagram (its inverter's power
# with its unit, on a picture page without the report's header and page number) and the yearly energy in its text (the cover
# page first, without its number), the summary's site, meteo and period, the main results' monthly table and
# economics, one produced energy, the document's title, no pictures, one outline entry per section title.
# Usage: check_report_pdf.sh TARVIK_CLI PROJECT.PRJ WORK_DIR
set -u
cli="$1"; prj="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
out="$work/report.pdf"
fail() { echo "check_report_pdf: wrong: $*"; exit 1; }
line=$("$cli" report "$prj" --simulate --out "$out" | tail -1) || fail "the report command failed"
[ -f "$out" ] || fail "no file written"
qpdf --check "$out" >"$work/check.txt" 2>&1 || fail "qpdf --check: $(cat "$work/check.txt")"
pages=$(echo "$line" | cut -d';' -f2)
egrid=$(echo "$line" | cut -d';' -f5)
info=$(pdfinfo "$out") || fail "pdfinfo"
echo "$info" | grep -q "^Pages: *$pages\$" || fail "page count is not $pages"
echo "$info" | grep -q "^Page size: *595 x 842 pts" || fail "pages are not A4 595 x 842"
echo "$info" | grep -q "^Encrypted: *yes (print:yes copy:yes change:no addNotes:no algorithm:RC4)" || fail "protection: $(echo "$info" | grep Encrypted)"
echo "$info" | grep -q "^Author: *Tarvik" || fail "author"
fonts=$(pdffonts "$out" | tail -n +3)
[ -n "$fonts" ] || fail "no fonts"
echo "$fonts" | awk '{ if ($(NF-4) != "yes") bad = 1 } END { exit bad }' || fail "a font is not embedded"
text=$(pdftotext "$out" -) || fail "pdftotext"
for t in "Project: Grid-connected demo at Greensboro" "Variant:" "Results summary" "Array losses" "DC wiring losses" "Main results" "Loss diagram" "Predefined graphs" "Daily input/output diagram" "Table of contents" "Single-line diagram" "Injection point" "Inverter (5 kVA)" "$egrid" "Page 2/$pages" "Tarvik - Simulation report"; do
  echo "$text" | grep -qF "$t" || fail "text '$t' missing"
done
# The single-line diagram's page: a picture page without the report's header (project, variant) nor page number,
# the sheet's grid references, the title block's identifiers, variant and date.
n=1; diag=0
while [ $n -le "$pages" ]; do
  pdftotext -f $n -l $n "$out" - | grep -qF "Injection point" && diag=$n
  n=$((n + 1))
done
[ $diag -gt 0 ] || fail "no single-line diagram page"
dtext=$(pdftotext -f $diag -l $diag "$out" -)
for t in "Single-line diagram" "PV module" "Inverter" "VC0 : " "13"; do
  echo "$dtext" | grep -qF "$t" || fail "diagram page $diag: text '$t' missing"
done
for t in "Project: Grid-connected demo at Greensboro" "Page $diag/$pages"; do
  echo "$dtext" | grep -qF "$t" && fail "diagram page $diag: text '$t' there"
done
[ "$(echo "$dtext" | grep -cx "[A-I]")" -ge 18 ] || fail "diagram page $diag: grid letters missing"
echo "$dtext" | grep -qE "^[0-9]{2}/[0-9]{2}/[0-9]{2}$" || fail "diagram page $diag: no date"
# What a client reads first: the simulated site, the meteo data and period on the summary; the monthly table with
# its legend and the payback on the main results; the date of the simulation in the pages' header.
for t in "Project summary" "Latitude" "36.10" "Altitude" "Meteo data" "NREL TMY3" "Simulated period: 01/01 to 31/12" \
  "Balances and main results" "GlobHor" "E_Grid" "Legends" "Horizontal global irradiation" "Economic evaluation" \
  "Payback period" "Simulated on "; do
  echo "$text" | grep -qF "$t" || fail "text '$t' missing"
done
# One produced energy throughout: every "Produced energy" line carries the summary's figure, to the kilowatt-hour
# (the results written in the unit the report's settings force carry two decimals more).
energy=$(echo "$egrid" | cut -d' ' -f1 | awk '{printf "%.0f\n", $1}')
produced=$(pdftotext -layout "$out" - | grep -E "Produced energy +[0-9]" | sed -E 's/.*Produced energy +([0-9.]+).*/\1/' |
  awk '{printf "%.0f\n", $1}' | sort -u)
[ "$produced" = "$energy" ] || fail "produced energy figures: $(echo $produced) (the summary: $energy)"
# No empty framed box: every block drawn on the summary page has its lines (a frame of nothing left no text).
echo "$text" | grep -qF "Author" && fail "the cover names an author it has nothing for"
# The document's title names the project and the variant, not the file.
echo "$info" | grep -q "^Title: *Grid-connected demo at Greensboro - Fixed plane 30 deg toward the equator" ||
  fail "document title: $(echo "$info" | grep Title)"
# Tables and plots are drawn, not pictures of themselves: the pictures are the program's word mark on the cover
# and its small logo at the top left of every other page.
images=$(pdfimages -list "$out" | tail -n +3)
npdf=$(pdfinfo "$out" | sed -n 's/^Pages: *//p')
[ "$(echo "$images" | grep -c .)" -eq "$npdf" ] && [ "$(echo "$images" | awk 'NR == 1 {print $1, $4}')" = "1 1772" ] &&
  ! echo "$images" | awk 'NR > 1 && ($4 != 360 || $5 != 300)' | grep -q . ||
  fail "the report's pictures: $images"
# Each section's title has its outline entry and no entry is an internal name; the contents lines link to the pages.
qpdf --show-npages "$out" >/dev/null || fail "page tree"
qpdf --json --json-key=outlines "$out" >"$work/outlines.json" 2>/dev/null || fail "outlines"
grep -q '"title": "Loss diagram"' "$work/outlines.json" || fail "no outline entry for the loss diagram"
for t in "Cover page" "Project and results summary" "Main results" "Single-line diagram" "Cost of the system"; do
  grep -qF "\"title\": \"$t\"" "$work/outlines.json" || fail "no outline entry '$t'"
done
grep -qE '"title": "(PrjSummary|VC[A-Za-z0-9]*)"' "$work/outlines.json" && fail "an outline entry is an internal name"
qpdf --qdf --object-streams=disable --decrypt "$out" "$work/plain.pdf" || fail "decrypt"
grep -aq "/Subtype /Link" "$work/plain.pdf" || fail "no link"
# The contents line of the main results leads to its named destination, which the document defines.
grep -aq "/Dest (VCMainRes)" "$work/plain.pdf" || fail "no link to the main results"
grep -aq "^ *(VCMainRes)" "$work/plain.pdf" || fail "no destination named VCMainRes"
# The ageing study's report: its page after the study's table, the table's three years, and no other output line.
aged=$("$cli" ageing "$prj" --years 3 --report "$work/aged.pdf") || fail "ageing --report failed"
[ "$(echo "$aged" | wc -l)" -eq 4 ] || fail "ageing printed more than its table: $aged"
[ -f "$work/aged.pdf" ] || fail "no ageing report written"
qpdf --check "$work/aged.pdf" >/dev/null 2>&1 || fail "qpdf --check of the ageing report"
atext=$(pdftotext "$work/aged.pdf" -) || fail "pdftotext of the ageing report"
for t in "Ageing tool results" "Time span of the simulation" "3 years" "Year of operation" "PR loss"; do
  echo "$atext" | grep -qF "$t" || fail "ageing report: text '$t' missing"
done
echo "$text" | grep -qF "Ageing tool results" && fail "a report without a study has its page"
"$cli" ageing "$prj" --years 2 --report /nonexistent/aged.pdf >/dev/null 2>&1
[ $? -eq 2 ] || fail "an ageing report into a missing folder is not refused with exit 2"
echo "check_report_pdf: ok $line"
