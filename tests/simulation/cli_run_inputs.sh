#!/bin/sh
# What simulate tells before the first hour, through the command line, on the demo project over generated years:
#  - the tracker variant (.VC3) names its tracking: unlimited rows, limits -60/60 deg, backtracking, GCR 0.40;
#  - the weather of Amsterdam (52.37 N, 4.90 E) for the site of Greensboro (36.10 N, 79.95 W), some 6,590 km apart
#    by the great circle: a warning naming the distance in words, and the run goes on (exit 0);
#  - a period from 1 July to 31 January: an error, exit 2, and no yearly line.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
# The demo copy stops on its own first failure; the checks below go on past theirs to report them all.
. "$(dirname "$0")/../app/demo_copy.sh"
set +e
met="$work/Demo/Meteo/Greensboro_USA_TMY3.MET"
wrong=0

"$cli" simulate "$prj" --variant 3 >"$work/tracker.out" 2>"$work/tracker.err"
rc=$?
if [ $rc -ne 0 ] || ! grep -q "tracking: unlimited rows.*-60/60 deg, backtracking on (GCR 0.40" "$work/tracker.err"; then
  echo "wrong: tracker run (rc=$rc): $(cat "$work/tracker.err")"
  wrong=1
fi
# The ground cover ratio is the collectors' width over the pitch, as the orientation dialog and the report say: the
# same rows with 2 cm inactive bands at each edge still say 0.40 and 2.00 m (not 0.41 and 2.04 m).
sed -e 's/^      LargHaut=.*/      LargHaut=0.020/' -e 's/^      LargBas=.*/      LargBas=0.020/' \
  "$work/Demo/Projects/Greensboro_Demo.VC3" >"$work/Demo/Projects/Greensboro_Demo.VC4"
"$cli" simulate "$prj" --variant 4 >"$work/bands.out" 2>"$work/bands.err"
if ! grep -q "backtracking on (GCR 0.40: width 2.00 m, pitch 5.00 m)" "$work/bands.err"; then
  echo "wrong: the ground cover ratio with inactive bands: $(grep -o '(GCR[^)]*)' "$work/bands.err")"
  wrong=1
fi
if grep -q " km from the site" "$work/tracker.err"; then
  echo "wrong: the site's own weather is warned about"
  wrong=1
fi

# The same generator on a site moved to Amsterdam: the meteo file's site is Amsterdam's.
sed -e 's/^  Latitude=.*/  Latitude=52.3700/' -e 's/^  Longitude=.*/  Longitude=4.9000/' -e 's/^  TimeZone=.*/  TimeZone=1.00/' \
  -e 's/^  SiteName=.*/  SiteName=Amsterdam/' "$work/Demo/Sites/Greensboro_USA.SIT" >"$work/Amsterdam.SIT"
"$cli" meteo-gen --site "$work/Amsterdam.SIT" --seed 7 --out "$met" >/dev/null || exit 1
"$cli" simulate "$prj" >"$work/far.out" 2>"$work/far.err"
rc=$?
km=$(sed -n "s/.*were measured \([0-9]*\) km from the site 'Greensboro'.*/\1/p" "$work/far.err")
if [ $rc -ne 0 ] || [ -z "$km" ] || [ "$km" -lt 6520 ] || [ "$km" -gt 6660 ]; then
  echo "wrong: far weather (rc=$rc, km=$km): $(cat "$work/far.err")"
  wrong=1
fi
# The warning says what the limit is in words, not by the name of the setting that holds it.
if grep -q "pi_" "$work/far.err"; then
  echo "wrong: the warning names an inner setting: $(cat "$work/far.err")"
  wrong=1
fi

# The first variant's period turned round.
vc0="$work/Demo/Projects/Greensboro_Demo.VC0"
sed -e 's|DateDebS=.*|DateDebS=01/07/90 00:00|' -e 's|DateFinS=.*|DateFinS=31/01/90 23:00|' "$vc0" >"$work/vc0" &&
  mv "$work/vc0" "$vc0"
"$cli" simulate "$prj" >"$work/dates.out" 2>"$work/dates.err"
rc=$?
if [ $rc -ne 2 ] || [ -s "$work/dates.out" ] || ! grep -q "01/07/90 00:00 31/01/90 23:00" "$work/dates.err"; then
  echo "wrong: reversed dates (rc=$rc): $(cat "$work/dates.out" "$work/dates.err")"
  wrong=1
fi
[ $wrong -eq 0 ] && echo "run inputs: ok"
exit $wrong
