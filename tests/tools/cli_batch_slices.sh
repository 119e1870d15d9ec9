#!/bin/sh
# batch in slices: the demo's six run lines run as three slices (--lines 1-2, 3-4, 5-6, each with its own --out in
# one folder) merge into the very file one run over the six lines writes (cmp). Then what batch-merge refuses:
# two slices that overlap, a missing slice (its lines named), a file of another parameter file; and a slice
# beyond the file's run lines (exit 2 each). Last, slices of a parameter file that begins with its title line.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/../app/demo_copy.sh" >/dev/null
set +e
params="$work/Demo/UserBatch/Greensboro_Demo_Tilts.CSV"
wrong=0
"$cli" batch "$prj" --params "$params" --out "$work/all.CSV" >/dev/null 2>&1 || { echo "wrong: single run"; wrong=1; }
for r in 1-2 3-4 5-6; do
  "$cli" batch "$prj" --params "$params" --lines $r --out "$work/slice_$r.CSV" >/dev/null 2>&1 || { echo "wrong: slice $r"; wrong=1; }
done
"$cli" batch-merge --out "$work/merged.CSV" "$work/slice_5-6.CSV" "$work/slice_1-2.CSV" "$work/slice_3-4.CSV" || wrong=1
cmp "$work/all.CSV" "$work/merged.CSV" && echo "merge equals one run" || wrong=1
"$cli" batch "$prj" --params "$params" --lines 2-3 --out "$work/slice_2-3.CSV" >/dev/null 2>&1
"$cli" batch-merge --out "$work/m2.CSV" "$work/slice_1-2.CSV" "$work/slice_2-3.CSV" 2>"$work/err"; rc=$?
grep -q "SIM_2.*overlap" "$work/err" && [ $rc -eq 2 ] && echo "overlap refused" || { cat "$work/err"; wrong=1; }
"$cli" batch-merge --out "$work/m3.CSV" "$work/slice_1-2.CSV" "$work/slice_5-6.CSV" 2>"$work/err"; rc=$?
grep -q "SIM_3, SIM_4" "$work/err" && [ $rc -eq 2 ] && echo "gap named" || { cat "$work/err"; wrong=1; }
sed 's/;tilt;/;tilt;/; s/^SIM_6;90.0/SIM_6;85.0/' "$work/slice_5-6.CSV" >"$work/other.CSV"
"$cli" batch-merge --out "$work/m4.CSV" "$work/slice_1-2.CSV" "$work/slice_3-4.CSV" "$work/other.CSV" 2>"$work/err"; rc=$?
grep -q "one parameter file" "$work/err" && [ $rc -eq 2 ] && echo "other file refused" || { cat "$work/err"; wrong=1; }
"$cli" batch "$prj" --params "$params" --lines 5-9 --out "$work/x.CSV" 2>"$work/err" >/dev/null; rc=$?
grep -q "6 run line" "$work/err" && [ $rc -eq 2 ] && echo "slice beyond refused" || { cat "$work/err"; wrong=1; }
# A parameter file that begins with its title line, as a user writes one: the results the batch writes in UTF-8
# begin with the byte-order mark right before "Ident". Two slices of its eight run lines merge, whatever the order
# of the files, into the very bytes of one run over the eight lines, the mark once at the start.
printf 'Ident;Plane;Plane\r\n;tilt;azim\r\n' >"$work/titled.CSV"
for i in 1 2 3 4 5 6 7 8; do printf 'SIM_%d;%d.0;0.0\r\n' $i $((5 * i)) >>"$work/titled.CSV"; done
"$cli" batch "$prj" --params "$work/titled.CSV" --out "$work/titled_all.csv" >/dev/null 2>&1 || { echo "wrong: titled single run"; wrong=1; }
"$cli" batch "$prj" --params "$work/titled.CSV" --lines 1-4 --out "$work/a.csv" >/dev/null 2>&1 || { echo "wrong: titled 1-4"; wrong=1; }
"$cli" batch "$prj" --params "$work/titled.CSV" --lines 5-8 --out "$work/b.csv" >/dev/null 2>&1 || { echo "wrong: titled 5-8"; wrong=1; }
[ "$(head -c 8 "$work/a.csv" | od -An -tx1 | tr -d ' \n')" = "efbbbf4964656e74" ] || { echo "wrong: a.csv does not begin with the mark and Ident"; wrong=1; }
"$cli" batch-merge --out "$work/m.csv" "$work/b.csv" "$work/a.csv" >/dev/null 2>"$work/err" || { cat "$work/err"; wrong=1; }
cmp "$work/titled_all.csv" "$work/m.csv" && [ "$(grep -c "$(printf '\357\273\277')" "$work/m.csv")" -eq 1 ] &&
  echo "marked slices merged" || wrong=1
[ $wrong -eq 0 ] && echo "slices ok"
exit $wrong
