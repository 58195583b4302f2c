#!/usr/bin/env bash
# End-to-end cases of tilvar-cli.  usage: cli_test.sh CASE TILVAR_CLI WORKDIR
set -uo pipefail
case_name=$1
cli=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

fail() { echo "FAIL: $*" >&2; exit 1; }

# run EXPECTED_CODE ARGS...: runs the binary (stdin not a terminal), keeps
# stdout in out.txt and stderr in err.txt, checks the exit code.
run() {
  local expected=$1; shift
  "$cli" "$@" >out.txt 2>err.txt </dev/null
  local code=$?
  if [ "$code" != "$expected" ]; then
    echo "--- stdout"; cat out.txt; echo "--- stderr"; cat err.txt
    fail "tilvar-cli $* exited $code, expected $expected"
  fi
}
# Portable awk helpers (mawk has no strtonum or and()).
awk_lib='function hex(s,  i, v) { v = 0; s = toupper(s); sub(/^0X/, "", s)
           for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
           return v }
         function bit(v, k) { return int(v / 2 ^ k) % 2 }'
contains() { grep -qF -- "$2" "$1" || { cat "$1"; fail "$1 lacks '$2'"; }; }

case_usage() {
  run 0 --help
  contains out.txt "Examples:"
  for c in devices read program verify blank erase id check convert checksum ident; do contains out.txt "$c"; done
  run 0 --version
  contains out.txt "tilvar-cli 0.97h"
  run 2 frobnicate
  run 2 --port lpt9 check
  contains err.txt "lpt9"
  run 2 --port 0x10000 check
  run 2 --sim-image x.bin check
}

case_port_unavailable() {
  run 3 --port /dev/parport-nonexistent check
  contains err.txt "/dev/parport-nonexistent: no such device"
}

# The presence check, as the trace shows it: data bit 0 set, status read with
# bit 7 clear, data bit 0 cleared, status read with bit 7 set, in that order and
# 1000 ticks apart.
case_check_trace() {
  run 0 --port sim --trace trace.txt check
  contains out.txt "Programator OK"
  awk "$awk_lib"'
    $1 !~ /^[0-9]+$/ || ($3 != "W" && $3 != "R") { print "bad line: " $0; exit 1 }
    $1 < last { print "time runs back: " $0; exit 1 }
    { last = $1; v = hex($4) }
    step == 0 && $2 == "data" && $3 == "W" && bit(v, 0) == 1 { step = 1; t = $1; next }
    step == 1 && $2 == "status" && $3 == "R" { if (bit(v, 7) != 0 || $1 - t < 1000) { print "first read: " $0; exit 1 } step = 2; next }
    step == 2 && $2 == "data" && $3 == "W" && bit(v, 0) == 0 { step = 3; t = $1; next }
    step == 3 && $2 == "status" && $3 == "R" { if (bit(v, 7) == 0 || $1 - t < 1000) { print "second read: " $0; exit 1 } step = 4; next }
    END { if (step != 4) { print "presence check not found, step " step; exit 1 } }
  ' trace.txt || fail "trace of check"
  # The run ends powered down: the last control write has the supply bit (C2) clear.
  last_control=$(awk '$2 == "control" && $3 == "W" { v = $4 } END { print v }' trace.txt)
  [ $(( last_control & 4 )) = 0 ] || fail "supply left on: $last_control"
}

case_check_trace_vcd() {
  run 0 --port sim --trace trace.VCD check
  contains trace.VCD '$timescale 100 ps $end'
  contains trace.VCD '$enddefinitions $end'
  contains trace.VCD '$var wire 1 A D0 $end'
  awk '/^#/ { t = substr($0, 2) + 0; if (t < last) { print "time runs back: " $0; exit 1 } last = t; n++ }
       END { if (n < 10) { print "only " n " time steps"; exit 1 } }' trace.VCD || fail "VCD times"
}

"case_$case_name"
echo "1 passed, 0 failed"
