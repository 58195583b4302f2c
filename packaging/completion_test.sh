#!/usr/bin/env bash
# The bash completion of tilvar-cli, driven as bash drives it.
#   completion_test.sh COMPLETION_SCRIPT CLI_FOLDER
set -uo pipefail
script=$1
export PATH="$(cd "$2" && pwd):$PATH"
bc=/usr/share/bash-completion/bash_completion
[ -r "$bc" ] || { echo "bash-completion not installed: skipped"; exit 0; }
# shellcheck disable=SC1090
source "$bc"
source "$script"
cd "$(mktemp -d)" || exit 1
touch fw.hex fw.bin notes.txt
mkdir data

failed=0
# complete LINE: COMPREPLY for the cursor at the end of LINE.
complete_line() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tilvar_cli tilvar-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}
expect() {  # LINE WANTED (space-separated, sorted)
  local got
  got=$(complete_line "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: '$1' completes to '$got', expected '$2'"
    failed=1
  fi
}
has() {  # LINE WORD: WORD is among the completions
  local got
  got=" $(complete_line "$1") "
  if [[ $got != *" $2 "* ]]; then
    echo "FAIL: '$1' completions lack '$2'"
    failed=1
  fi
}
lacks() {
  local got
  got=" $(complete_line "$1") "
  if [[ $got == *" $2 "* ]]; then
    echo "FAIL: '$1' completions offer '$2'"
    failed=1
  fi
}

expect "tilvar-cli ch" "check checksum"
expect "tilvar-cli " "blank check checksum convert detect devices erase id ident program read run sim-erase sim-fill sim-reset tool tools verify"
expect "tilvar-cli --la" "--lang"
expect "tilvar-cli --lang " "en pl"
expect "tilvar-cli --si" "--sim-chip --sim-image --sim-pace"
expect "tilvar-cli --format " "bin hex srec"
expect "tilvar-cli --fo" "--force --format"
expect "tilvar-cli --js" "--json"
expect "tilvar-cli --no" "--no-id-check"
has "tilvar-cli --port sim --sim-chip " "none"
has "tilvar-cli --port sim --sim-chip 29F0" "29F040"
ports="lpt1 lpt2 lpt3 sim"
for p in /dev/parport*; do [ -e "$p" ] && ports="$ports $p"; done
expect "tilvar-cli --port " "$(tr ' ' '\n' <<<"$ports" | sort | paste -sd' ')"
expect "tilvar-cli --port=s" "sim"
expect "tilvar-cli --port sim " "blank check checksum convert detect devices erase id ident program read run sim-erase sim-fill sim-reset tool tools verify"
has "tilvar-cli --port sim run 29F0" "29F040"
has "tilvar-cli --port sim run 29F040 " "program="
expect "tilvar-cli tools 27C2" "27C256"
expect "tilvar-cli --port sim program 27C25" "27C256"
has "tilvar-cli --port sim read 24C" "24C02"
lacks "tilvar-cli read 28C" "28C64"   # a family not in this build
expect "tilvar-cli --port sim program 27C256 fw." "fw.bin fw.hex"
expect "tilvar-cli --yes program 27C256 fw.hex " ""
expect "tilvar-cli convert fw.hex n" "notes.txt"
expect "tilvar-cli --device 27C51" "27C512"
expect "tilvar-cli --romident-dir d" "data"
expect "tilvar-cli check " ""
exit $failed
