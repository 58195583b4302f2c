#!/usr/bin/env bash
# The manual pages: they render without warnings, and tilvar-cli(1) names
# every subcommand and option `tilvar-cli --help` lists and every exit code.
#   manual_test.sh TILVAR_CLI tilvar-cli.1 tilvar-eprom.1
set -uo pipefail
cli=$1 page=$2
shift
failed=0
for p in "$@"; do
  if ! out=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$p" 2>&1) || [ -n "$out" ]; then
    echo "FAIL: $p: $out"
    failed=1
  fi
done
text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
help=$("$cli" --lang en --help) || { echo "FAIL: $cli --help"; exit 1; }
# Options: the words beginning with - in the option column.
options=$(sed -n '/^Options:/,/^$/p' <<<"$help" | awk '{print $1}' | tr ',' '\n' | grep '^-')
commands=$(sed -n '/^Subcommands:/,/^$/p' <<<"$help" | awk 'NR > 1 && NF {print $1}')
[ -n "$options" ] && [ -n "$commands" ] || { echo "FAIL: no options or subcommands read from --help"; exit 1; }
for o in $options; do
  grep -q -- "$o\b" <<<"$text" || { echo "FAIL: $page lacks the option $o"; failed=1; }
done
for c in $commands; do
  grep -qE "^ {7}$c( |$)" <<<"$text" || { echo "FAIL: $page has no entry for the subcommand $c"; failed=1; }
done
exits=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text")
for code in 0 1 2 3; do
  grep -qE "^ {7}$code( |$)" <<<"$exits" || { echo "FAIL: $page does not describe exit code $code"; failed=1; }
done
exit $failed
