#!/bin/sh
# Two runs writing the same output at once, on a copy of the demo tree: the first holds what it writes, the second
# is refused with exit 2 and one line naming the output and that another run writes it, before it computes or
# writes anything; the first's output is whole and no lock is left behind. Taken as they came, the last run won
# without a word and a shared pictures folder mixed two runs' pictures. The other run is a real one for the report,
# and for the rest a holder of the same lock (flock), the way a run holds it.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
. "$(dirname "$0")/demo_copy.sh"
set +e
fail() { echo "cli_two_writers: wrong: $*"; exit 1; }
demo="$work/Demo"
out="$work/out"
mkdir -p "$out"

# NAME SAID COMMAND...: exit 2, one line on standard error saying SAID, nothing on standard output (refused before
# any figure).
refused() {
  name="$1"
  said="$2"
  shift 2
  timeout 120 "$@" >"$work/stdout" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2: $(head -c 300 "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: $(wc -l <"$work/err") lines: $(head -c 600 "$work/err")"
  grep -qF -- "$said" "$work/err" || fail "$name: the message does not say $said: $(cat "$work/err")"
  [ ! -s "$work/stdout" ] || fail "$name: figures printed: $(head -c 300 "$work/stdout")"
}

# A report being written by a run: a second run onto the same file is told which process writes it. An optimised
# build writes the demo's report in about a tenth of a second: the first run is held (stopped) once its lock is
# there, so that the second surely meets it, and let go after; a first run that ended before its lock was seen is
# started again.
lock="$out/.report.pdf.tarvik-lock"
attempt=0
while :; do
  attempt=$((attempt + 1))
  "$cli" report "$prj" --simulate --out "$out/report.pdf" >"$work/first.out" 2>"$work/first.err" &
  first=$!
  i=0
  while [ ! -s "$lock" ] && kill -0 "$first" 2>/dev/null && [ "$i" -lt 60000 ]; do sleep 0.001; i=$((i + 1)); done
  kill -STOP "$first" 2>/dev/null
  [ -s "$lock" ] && kill -0 "$first" 2>/dev/null && break
  kill -CONT "$first" 2>/dev/null
  wait "$first"
  [ "$attempt" -lt 20 ] || fail "the first report holds no lock: $(cat "$work/first.err")"
done
refused "a second report onto the same file" "$out/report.pdf is being written by another run (process $first)" \
  "$cli" report "$prj" --simulate --out "$out/report.pdf"
kill -CONT "$first"
wait "$first" || fail "the first report: $(cat "$work/first.err")"
head -c 5 "$out/report.pdf" | grep -q '%PDF-' || fail "the first report is not a whole PDF file"
tail -c 1024 "$out/report.pdf" | grep -q '%%EOF' || fail "the first report is cut short"
[ ! -e "$lock" ] || fail "the report's lock is left behind"

# lockof FILE: the lock file of FILE, made as another run holding it makes it (its process id written in it); the
# cases hold it with flock while the command runs.
lockof() {
  l="$(dirname "$1")/.$(basename "$1").tarvik-lock"
  echo 12345 >"$l"
  echo "$l"
}
cp "$demo/UserBatch/Greensboro_Demo_Tilts.CSV" "$work/tilts.csv"
refused "batch --out onto a results file being written" "$out/batch.csv is being written by another run (process 12345)" \
  flock "$(lockof "$out/batch.csv")" "$cli" batch "$prj" --params "$work/tilts.csv" --out "$out/batch.csv"
[ ! -e "$out/batch.csv" ] || fail "the refused batch wrote its results"
refused "meteo-import --name onto a meteo file being written" "$out/Named.MET is being written by another run" \
  flock "$(lockof "$out/Named.MET")" "$cli" meteo-import "$demo/Meteo/723170TYA.CSV" --format tmy3 --name Named.MET --out-dir "$out"
[ ! -e "$out/Named.MET" ] && [ ! -e "$out/Named.SIT" ] || fail "the refused import wrote its files"
refused "simulate --csv onto a file being written" "$out/hours.csv is being written by another run" \
  flock "$(lockof "$out/hours.csv")" "$cli" simulate "$prj" --csv "$out/hours.csv"
# A folder of pictures being filled by another run: refused before the run, nothing put in it.
mkdir -p "$out/plots"
refused "simulate --plots into a folder being filled" "$out/plots is being filled by another run" \
  flock "$out/plots" "$cli" simulate "$prj" --plots "$out/plots"
[ -z "$(ls -A "$out/plots")" ] || fail "the refused run put pictures in the folder: $(ls "$out/plots")"

# A lock a killed run left holds nothing: the next run writes, and the lock goes.
echo 999999 >"$out/.Named.MET.tarvik-lock"
"$cli" meteo-import "$demo/Meteo/723170TYA.CSV" --format tmy3 --name Named.MET --out-dir "$out" >/dev/null 2>"$work/err" ||
  fail "an import after a killed run's lock: $(cat "$work/err")"
[ -s "$out/Named.MET" ] || fail "the import after a killed run's lock wrote no meteo file"
[ -z "$(ls -A "$out" | grep tarvik-lock)" ] || fail "a lock is left behind: $(ls -A "$out")"
echo "cli_two_writers: ok"
