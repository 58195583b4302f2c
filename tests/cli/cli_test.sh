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

case_tools() {
  run 0 tools 27C256
  contains out.txt "has no tools"
  run 2 --port sim tool 27C256 protect-verify
  contains err.txt "tilvar-cli tools DEVICE lists them"
  run 2 tools NoSuchChip
  # Whether FILE is needed depends on the device: an EPROM program needs one.
  run 2 --port sim program 27C256
  contains err.txt "needs a data FILE"
  run 2 --port sim read 27C256
  run 2 --port sim blank 27C256 extra.bin
}

case_usage() {
  run 0 --help
  contains out.txt "Examples:"
  for c in devices read program verify blank erase id check tools tool convert checksum ident; do contains out.txt "$c"; done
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


# 32 KiB of varied bytes (a 27C256's worth) and the all-0xFF 2 KiB block.
make_data() {
  head -c 32768 /dev/urandom >data.bin
  head -c 2048 /dev/zero | tr '\0' '\377' >ff2k.bin
}

case_convert() {
  make_data
  for ext in hex s19 s2 s3 s rom; do
    run 0 convert data.bin "via.$ext"
    out=via.$ext
    # The S-record writer takes the record type from the size (S1 for 32 KiB)
    # and appends that type's extension when the name has another.
    case $ext in s|s2|s3) out=via.$ext.S19 ;; esac
    [ -f "$out" ] || fail "convert wrote no $out"
    run 0 convert "$out" "back-$ext.bin"
    cmp data.bin "back-$ext.bin" || fail "round trip through .$ext"
  done
  grep -q '^:00000001FF' via.hex || fail "HEX end record"
  # Another tool reads what we write.
  objcopy -I ihex -O binary via.hex objcopy.bin && cmp data.bin objcopy.bin || fail "objcopy reads our HEX"
  # --device sets the size saved: the 2 KiB block padded to a 27C256 with 0xFF.
  run 0 --device 27C256 convert ff2k.bin padded.bin
  [ "$(stat -c %s padded.bin)" = 32768 ] || fail "padded size $(stat -c %s padded.bin)"
  [ "$(tr -d '\377' <padded.bin | wc -c)" = 0 ] || fail "padding is not 0xFF"
}

case_checksum() {
  make_data
  run 0 checksum ff2k.bin
  contains out.txt "bytes  2048"
  contains out.txt "sum16  0xF800"
  contains out.txt "crc32  0x3F55D17F"
  printf 123456789 >check.bin
  run 0 checksum check.bin
  contains out.txt "sum16  0x01DD"
  contains out.txt "crc32  0xCBF43926"
  # Over a 27C256's size: the nine digits, then 0xFF to the end.
  run 0 --device 27C256 checksum check.bin
  contains out.txt "bytes  32768"
  contains out.txt "$(printf 'sum16  0x%04X' $(( (0x1DD + (32768 - 9) * 0xFF) & 0xFFFF )))"
}

case_bad_input() {
  printf ':10000000000102030405060708090A0B0C0D0E0F00\r\n:00000001FF\r\n' >badsum.hex
  run 2 convert badsum.hex out.bin
  contains err.txt "Błąd odczytu sumy kontrolnej!"
  [ ! -e out.bin ] || fail "a failed load still wrote its output"
  run 2 checksum missing.bin
  run 2 --port sim program 27C256 badsum.hex
  run 2 convert badsum.hex out.txt        # no format by that extension
  run 2 convert badsum.hex out.eep        # an AVR EEPROM area, not for plain data
  : >empty.bin
  run 2 --port sim program 27C256 empty.bin
  contains err.txt "holds no data"
  # Another chip's larger image is not cut down to this chip's size.
  head -c 40000 /dev/urandom >big.img && cp big.img big.orig
  run 2 --port sim --sim-image big.img blank 27C256
  cmp big.img big.orig || fail "the larger image was changed"
}

case_unknown_device() {
  run 2 --port sim blank 27C2566
  contains err.txt "27C2566"
  run 2 --port sim blank 27C25
  contains err.txt "27C256"   # a candidate listed
  # One part of a caption that names several ("27C4096, 27C240").
  run 0 --port sim blank 27c240
  contains out.txt "układ pusty"
  run 0 devices 27C256
  contains out.txt "EPROM/27Cxxx"
}

case_sim_round_trip() {
  make_data
  run 0 --port sim --sim-image chip.img blank 27C256
  contains out.txt "układ pusty"
  run 0 --port sim --sim-image chip.img program 27C256 data.bin
  contains out.txt "Programator OK"
  contains out.txt "Zaprogramowano OK"
  cmp data.bin chip.img || fail "the image does not hold the programmed bytes"
  run 0 --port sim --sim-image chip.img read 27C256 dump.hex
  run 0 convert dump.hex dump.bin
  cmp data.bin dump.bin || fail "read back differs"
  run 0 --port sim --sim-image chip.img verify 27C256 data.bin
  contains out.txt "Weryfikacja OK"
  run 0 --quiet --port sim --sim-image chip.img verify 27C256 data.bin
  [ ! -s out.txt ] || fail "--quiet printed: $(cat out.txt)"
  run 1 --port sim --sim-image chip.img blank 27C256
  # A byte the chip does not hold: the first difference, exit 1.
  cp data.bin other.bin
  printf '\x5b' | dd of=other.bin bs=1 seek=$((0x1234)) conv=notrunc status=none
  if cmp -s data.bin other.bin; then printf '\x5c' | dd of=other.bin bs=1 seek=$((0x1234)) conv=notrunc status=none; fi
  run 1 --port sim --sim-image chip.img verify 27C256 other.bin
  contains err.txt "Błąd w 0x001234"
}

# The serial EEPROMs on the virtual board: an SPI round trip through the
# chip image, a Microwire program and its bulk erase.
case_serial_eeproms() {
  head -c 8192 /dev/urandom >spi.bin
  run 0 --port sim --sim-image spi.img program "25x640  (32)" spi.bin
  contains out.txt "Zaprogramowano OK"
  cmp spi.bin spi.img || fail "the SPI image does not hold the programmed bytes"
  run 0 --port sim --sim-image spi.img read "25x640  (32)" back.bin
  cmp spi.bin back.bin || fail "SPI read back differs"
  head -c 128 /dev/urandom >mw.bin
  run 0 --port sim --sim-image mw.img program "93C46 (8bit)" mw.bin
  cmp mw.bin mw.img || fail "the Microwire image does not hold the programmed bytes"
  run 0 --port sim --sim-image mw.img erase "93C46 (8bit)"
  contains out.txt "Kasowanie 93Cxx"
  head -c 128 /dev/zero | tr '\0' '\377' >ff128.bin
  cmp ff128.bin mw.img || fail "the erase left data"
}

case_offset_question() {
  make_data
  run 2 --port sim --sim-image chip.img --offset 100 verify 27C256 data.bin
  contains err.txt "ofset od 0x000100"
  run 2 --port sim --offset zz read 27C256 x.bin
  run 2 --port sim --offset 8000 read 27C256 x.bin
  run 0 --port sim --sim-image chip.img --offset 100 --yes read 27C256 x.bin
}

# Ctrl-C in the middle of programming: the run stops as Cancel does, the
# board ends powered down, exit 1.
case_interrupt() {
  make_data
  TILVAR_CLI_INTERRUPT_AT_PUMP=1000 run 1 --port sim --sim-image chip.img --trace t.txt program 27C256 data.bin
  contains err.txt "Anulowano wykonanie"
  last_control=$(awk '$2 == "control" && $3 == "W" { v = $4 } END { print v }' t.txt)
  [ $(( last_control & 4 )) = 0 ] || fail "supply left on: $last_control"
  [ $(( last_control & 1 )) = 1 ] || fail "programming voltage left on: $last_control"
  # Only the bytes before the interrupt were programmed.
  cmp -s data.bin chip.img && fail "the whole chip was programmed"
  cmp -n 900 data.bin chip.img || fail "the first bytes were not programmed"
}

# ROM identification against a one-product, one-image database made here.
case_ident() {
  mkdir db
  { printf 'Test Product'; head -c 68 /dev/zero; } >db/romident.gam
  # product 0, name "check.bin", CRC-32 0xCBF43926 of "123456789" (little-endian).
  { printf '\x00\x00check.bin'; head -c 9 /dev/zero; printf '\x26\x39\xF4\xCB'; head -c 4 /dev/zero; } >db/romident.rom
  [ "$(stat -c %s db/romident.rom)" = 28 ] || fail "test database record size"
  printf 123456789 >check.bin
  run 0 --romident-dir db ident check.bin
  contains out.txt "check.bin from Test Product"
  printf 12345678 >other.bin
  run 1 --romident-dir db ident other.bin
  contains err.txt "NOT FOUND!"
  run 2 --romident-dir nowhere ident check.bin
  contains err.txt "romident"
}

# --skip-ff and --fast reach the routines: the trace of the same run gets
# shorter (no program pulses for 0xFF bytes; unlock-bypass cycles).
case_program_options() {
  head -c 32768 /dev/zero | tr '\0' '\377' >ff.bin
  run 0 --port sim --trace skip.txt --skip-ff program 27C256 ff.bin
  run 0 --port sim --trace noskip.txt program 27C256 ff.bin
  skip=$(tail -1 skip.txt | cut -d' ' -f1); noskip=$(tail -1 noskip.txt | cut -d' ' -f1)
  [ $(( skip * 2 )) -lt "$noskip" ] || fail "--skip-ff: $skip ticks, without it $noskip"
  head -c 1024 /dev/urandom >k.bin
  run 0 --port sim --sim-image flash.img --trace fast.txt --fast program 29F040 k.bin
  cmp -n 1024 k.bin flash.img || fail "--fast programmed other bytes"
  run 0 --port sim --trace slow.txt program 29F040 k.bin
  [ "$(wc -l <fast.txt)" -lt "$(wc -l <slow.txt)" ] || fail "--fast did not change the program cycles"
}

# On a terminal (script gives the run one) the offset question is asked once,
# before the run; no clear answer stops before the chip is touched.
case_terminal_question() {
  make_data
  printf 'y\n' | script -qec "$cli --port sim --sim-image chip.img --offset 100 read 27C256 x.bin" /dev/null >log.txt \
    || { cat log.txt; fail "answered yes, the read failed"; }
  [ "$(grep -c 'ofset od 0x000100 \[y/n\]' log.txt)" = 1 ] || { cat log.txt; fail "the question was not asked once"; }
  [ -f x.bin ] || fail "no file read"
  printf 'x\nx\nx\n' | script -qec "$cli --port sim --sim-image chip.img --trace t.txt --offset 100 read 27C256 y.bin" /dev/null >log.txt
  [ $? = 2 ] || { cat log.txt; fail "no clear answer: expected exit 2"; }
  contains log.txt "no clear answer"
  [ ! -e y.bin ] && [ ! -s t.txt ] || fail "the run went on without an answer"
}

case_port_unavailable_chip() {
  run 3 --port /dev/parport-nonexistent blank 27C256
  contains err.txt "no such device"
}

"case_$case_name"
echo "1 passed, 0 failed"
