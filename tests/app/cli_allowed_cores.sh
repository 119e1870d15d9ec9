#!/bin/sh
# The command line held by taskset to one CPU, then to two, of those this test may use: the demo, whose shading
# factor tables take one thread a core, runs with nothing on standard error from the thread library (which warns
# there of every request for more workers than the cores allowed), and prints its sheds variant's balance.
# Arguments: the tarvik-cli program, the source tree, a scratch folder (emptied first).
set -u
cli="$1"; src="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "cli_allowed_cores: wrong: $*"; exit 1; }
command -v taskset >/dev/null 2>&1 || { echo "cli_allowed_cores: no taskset here"; exit 77; }
# The first two CPUs of this process's list ("0-3,8,10-11").
cpus=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status | tr ',' '\n' |
  awk -F'-' '{ last = NF > 1 ? $2 : $1; for (i = $1; i <= last; i++) print i }' | head -2)
first=$(echo "$cpus" | sed -n 1p)
second=$(echo "$cpus" | sed -n 2p)
[ -n "$first" ] || fail "no CPU in /proc/self/status"
for mask in "$first" ${second:+"$first,$second"}; do
  mkdir -p "$work/$mask"
  (cd "$work/$mask" && TARVIK_HOME="$work/$mask/home" taskset -c "$mask" "$cli" demo --data "$src/data" \
    >"$work/$mask/demo.out" 2>"$work/$mask/demo.err") || fail "demo on CPU $mask: $(cat "$work/$mask/demo.err")"
  ! grep -q "TBB" "$work/$mask/demo.err" || fail "demo on CPU $mask: $(grep "TBB" "$work/$mask/demo.err")"
  grep -q "^The demo variant on four rows of sheds" "$work/$mask/demo.out" || fail "demo on CPU $mask: no sheds variant"
  echo "demo on CPU $mask: nothing from the thread library"
done
echo "cli_allowed_cores: ok"
