#!/bin/sh
# The batch of the demo variant through the command line over a generated year at Greensboro (36.1 deg N): four
# lines vary the plane's tilt, one of them with a value that is no number. The results file keeps the parameter
# file's lines and adds the error and result columns; the line with the bad value is not simulated and says why,
# and the command ends with 1. Over a year at 36 deg N a plane tilted 35 deg toward the equator gathers more than
# one at 10 deg and far more than one at 80 deg. The results file is UTF-8. A parameter file that does not exist is one error line, exit 2.
# Any check that fails ends the script with 1.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh"
params="$work/Demo_BatchParams_0.CSV"
printf 'Tilts of the demo\r\n\r\nIdent;Plane;Simul\r\n;tilt;Comment\r\n;[deg];\r\n\r\nSIM_1;10.0;low\r\nSIM_2;35.0;near the latitude\r\nSIM_3;80.0;steep\r\nSIM_4;abc;not a number\r\n' >"$params"
rc=0
"$cli" batch "$work/Demo/Projects/Greensboro_Demo.PRJ" --params "$params" --threads 3 || rc=$?
echo "rc=$rc"
wrong=0
[ "$rc" -eq 1 ] || wrong=1
results="$work/Demo_BatchResults_0.CSV"
# UTF-8 with its byte order mark, as the program's other files.
[ "$(head -c 3 "$results" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] && echo "utf-8 mark ok" || wrong=1
tail -c +4 "$results" | tr -d '\r'
# E_Grid is the fourth result column after Ident, Plane, Simul and the error column.
awk -F';' '
  $1 ~ /^Ident/ { for (i = 1; i <= NF; i++) if ($i == "E_Grid") col = i }
  $1 == "SIM_1" { e1 = $col } $1 == "SIM_2" { e2 = $col } $1 == "SIM_3" { e3 = $col } $1 == "SIM_4" { e4 = $col; err4 = $4 }
  END {
    if (col > 0 && e2 > e1 && e1 > e3 && e3 > 0 && e4 == "" && err4 ~ /abc/) print "tilt order ok"
    else { print "tilt order wrong: " e1 " " e2 " " e3 " [" e4 "] " err4; exit 1 }
  }' <<EOT || wrong=1
$(tr -d '\r' <"$results")
EOT
rc=0
"$cli" batch "$work/Demo/Projects/Greensboro_Demo.PRJ" --params "$work/none.CSV" 2>&1 || rc=$?
echo "rc=$rc"
[ "$rc" -eq 2 ] || wrong=1
exit "$wrong"
