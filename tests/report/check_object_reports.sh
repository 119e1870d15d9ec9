#!/bin/sh
# The reports of the demo's own component and meteo files: each a sound PDF file of one page or more whose text
# holds the object's title and a value of its own (the module's model, the inverter's, the pump's curve table,
# the meteo's monthly sums and yearly horizontal global, the battery's table, the genset's model); a file of
# another kind is refused with one line and exit 2. The user's logo (--logo) stands on every page; a logo that is
# no picture is refused with one line and exit 2, before any file is written.
# Usage: check_object_reports.sh TARVIK_CLI DEMO_DIR WORK_DIR
set -u
cli="$1"; demo="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "check_object_reports: wrong: $*"; exit 1; }
check() {
  file="$1"; shift
  out="$work/$(basename "$file").pdf"
  line=$("$cli" report "$demo/$file" --out "$out" | tail -1) || fail "report of $file failed"
  pages=$(echo "$line" | cut -d';' -f2)
  [ "$pages" -ge 1 ] 2>/dev/null || fail "$file: no pages in '$line'"
  qpdf --check "$out" >/dev/null 2>&1 || fail "$file: qpdf --check"
  text=$(pdftotext "$out" -) || fail "$file: pdftotext"
  for t in "$@"; do
    echo "$text" | grep -qF "$t" || fail "$file: text '$t' missing"
  done
}
check PVModules/Tarvik_TarvikDemo400M.pan "PV module - Tarvik Demo 400M" "Commercial data"
check Inverters/Generic_Grid_5kW.OND "Inverter - Grid 5 kW 1 MPPT" "Prod. since 2015"
check Pumps/Demo_Centrifugal_1kW.PMP "Pump - Demo Centrifugal 1 kW" "Pump parameter tables" "Flowrate"
check Meteo/Greensboro_USA_TMY3.MET "Hourly meteo - monthly sums" "September" "1566.2"
check Batteries/Tarvik_DemoOPzS2V500Ah.BTR "Battery - Demo OPzS 2V 500Ah" "whole battery" "Vnom"
check Gensets/Tarvik_DemoGenset3kW.GEN "Back-up generator - Demo genset 3kW"
if "$cli" report "$demo/Needs/Demo_Household.LOD" --out "$work/needs.pdf" 2>/dev/null; then
  fail "a user needs file has no report of its own"
fi
[ -f "$work/needs.pdf" ] && fail "a refused report left a file"
logo="$demo/../../../fuzz/corpus/picture_file/rgb.png"
"$cli" report "$demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR" --logo "$logo" --out "$work/logo.pdf" >/dev/null ||
  fail "report with a logo failed"
npages=$(pdfinfo "$work/logo.pdf" | sed -n 's/^Pages: *//p')
# Every page: the program's small logo at the top left and the user's logo at the top right; without --logo the
# program's alone.
for n in $(seq 1 "$npages"); do
  [ "$(pdfimages -f "$n" -l "$n" -list "$work/logo.pdf" | tail -n +3 | grep -c .)" -eq 2 ] || fail "no logo on page $n"
done
"$cli" report "$demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR" --out "$work/nologo.pdf" >/dev/null || fail "report"
npages=$(pdfinfo "$work/nologo.pdf" | sed -n 's/^Pages: *//p')
[ "$(pdfimages -list "$work/nologo.pdf" | tail -n +3 | grep -c .)" -eq "$npages" ] && \
  ! pdfimages -list "$work/nologo.pdf" | tail -n +3 | awk '$4 != 360 || $5 != 300' | grep -q . ||
  fail "a picture without --logo other than the program's"
for bad in /etc/hostname "$work/missing.png"; do
  err=$("$cli" report "$demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR" --logo "$bad" --out "$work/bad.pdf" 2>&1 >/dev/null)
  [ $? -eq 2 ] || fail "a bad logo $bad is not refused with exit 2"
  [ "$(echo "$err" | wc -l)" -eq 1 ] || fail "not one line for $bad: $err"
  echo "$err" | grep -q "logo" || fail "the message does not name the logo: $err"
  [ -f "$work/bad.pdf" ] && fail "a refused logo left a file"
done
echo "check_object_reports: ok"
