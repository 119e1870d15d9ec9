#!/bin/sh
# Every command answers --help with its own usage on standard output and exit 0; -h and "help COMMAND" do the same,
# wherever the switch stands among the command's words, before it reads (or refuses) any other option or file (the
# one lookup serves every command: a few of them show it). The commands are listed here, not taken from the program,
# so that a command that loses its usage is caught.
# Arguments: the tarvik-cli program, a scratch folder (emptied first).
cli="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
wrong=0
n=0
for cmd in demo sun transpose meteo-gen meteo-import meteo-check module module-shade iam inverter pump needs plot track battery \
  controller simulate batch array economics ageing scan; do
  forms="$cmd --help"
  case "$cmd" in
    sun | simulate | plot) forms="$forms|$cmd -h|help $cmd|$cmd no_such_file.PRJ --frobnicate -h" ;;
  esac
  IFS='|'
  set -f
  # shellcheck disable=SC2086
  set -- $forms
  unset IFS
  for form in "$@"; do
    # shellcheck disable=SC2086
    "$cli" $form >"$work/out" 2>"$work/err"
    rc=$?
    first="$(head -n 1 "$work/out")"
    case "$first" in
      "Usage: tarvik-cli $cmd "*) ;;
      *) echo "wrong: '$form' first line: $first"; wrong=1 ;;
    esac
    [ "$rc" -eq 0 ] || { echo "wrong: '$form' exit $rc"; wrong=1; }
    [ -s "$work/err" ] && { echo "wrong: '$form' wrote to standard error: $(head -n 1 "$work/err")"; wrong=1; }
  done
  n=$((n + 1))
done
# The program's help lists every command and points at the commands' own help.
"$cli" --help >"$work/all" || { echo "wrong: --help exit $?"; wrong=1; }
grep -q "Run tarvik-cli COMMAND --help" "$work/all" || { echo "wrong: --help does not point at the commands' help"; wrong=1; }
# An error still names the command's own help.
"$cli" sun --frobnicate 2>"$work/err" && { echo "wrong: sun --frobnicate exit 0"; wrong=1; }
grep -q "(see tarvik-cli sun --help)" "$work/err" || { echo "wrong: sun's error: $(cat "$work/err")"; wrong=1; }
[ "$wrong" -eq 0 ] && echo "help ok for $n commands"
exit "$wrong"
