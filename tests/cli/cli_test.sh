#!/usr/bin/env bash
# End-to-end cases of tilvar-cli.  usage: cli_test.sh CASE TILVAR_CLI WORKDIR
set -uo pipefail
case_name=$1
cli=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every case sees the texts as the sources write them (the program's Polish,
# the command line's English): no catalogue is read. The languages case
# reads the built ones.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
export TILVAR_LOCALEDIR=/nonexistent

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
# dry_run_agrees TRACE WHAT: the seconds the dry run in err.txt says are
# within 3 % of the board time of the run TRACE recorded (1.193182 MHz ticks).
dry_run_agrees() {
  local ticks said
  ticks=$(awk 'END { print $1 }' "$1")
  said=$(grep -o '[0-9.]* s)\?' err.txt | tail -1 | grep -o '[0-9.]*')
  awk -v t="$ticks" -v s="$said" 'BEGIN { r = s / (t * 0.8381e-6); exit !(r > 0.97 && r < 1.03) }' ||
    fail "$2: the dry run says ${said:-nothing} s, the run took $ticks ticks"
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

# Sector-write flash: the interference warning is a note, never a question;
# the AT29C256's jumper box stays one. The hidden 29F0x0 group's leaves are
# listed with --all and run by their menu path.
case_sector_flash() {
  head -c 1000 /dev/urandom >data.bin
  run 0 --port sim --sim-image at29.img program "AT29C010      (128)" data.bin
  contains err.txt "note: "
  run 0 --port sim --sim-image at29.img verify "AT29C010      (128)" data.bin
  run 0 --port sim --sim-image at29.img id "AT29C010      (128)"
  contains out.txt "AT29C010A"
  run 2 --port sim program "AT29C256      (64)" data.bin
  contains err.txt "Pin3 <-> Pin31"
  run 2 devices EN29F040
  run 0 devices --all EN29F040
  contains out.txt "hidden in the window"
  run 2 tools EN29F002T
  contains err.txt "Bez zabezpieczenia 29F0x0/EON/EN29F002T"
  run 0 tools "Bez zabezpieczenia 29F0x0/EON/EN29F002T"
  contains out.txt "unprotect-all"
  run 0 --yes --port sim tool "Bez zabezpieczenia 29F0x0/EON/EN29F002T" protect-all
  contains err.txt "OE#,A9"
  run 0 --port sim tool MX29F040 sector-read
  run 1 --port sim tool MX29F040 sector-protect
}

# The microcontrollers' tool buttons by name on the virtual board.
case_mcu_tools() {
  run 0 tools "AT90S8515   DIP40"
  contains out.txt "avr-lock"
  contains out.txt "avr-fuse"
  run 0 --port sim tool "AT89S53       (12KB)" spi
  contains out.txt "Funkcja SPI aktywna"
  run 0 --port sim tool "AT89S53       (12KB)" read-lock
  contains out.txt "Bit 1,2,3 (D2,1,0) = 000"
  # A chip whose lock bits cannot be read: said, and the run did not succeed.
  run 1 --port sim tool "AT89C51       (4KB)" read-lock
  contains out.txt "Nie mogę odczytać bit blokady"
  run 0 --port sim tool "AT90S2313   DIP20" avr-fuse
  contains out.txt "Wypalenie bitu"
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
  # Every extension in and out, written under exactly the name given.
  for ext in hex ihx ihex h86 s19 s28 s37 s1 s2 s3 s srec mot rom; do
    run 0 convert data.bin "via.$ext"
    [ -f "via.$ext" ] || fail "convert wrote no via.$ext"
    run 0 convert "via.$ext" "back-$ext.bin"
    cmp data.bin "back-$ext.bin" || fail "round trip through .$ext"
  done
  # The S-record type the name asks for; the smallest that fits otherwise.
  for pair in s19:S1 s1:S1 s28:S2 s2:S2 s37:S3 s3:S3 s:S1 srec:S1 mot:S1; do
    ext=${pair%%:*} type=${pair##*:}
    grep -q "^$type" "via.$ext" || fail ".$ext holds no $type records"
  done
  grep -q '^:00000001FF' via.hex || fail "HEX end record"
  # Other tools read what we write, and we read theirs.
  objcopy -I ihex -O binary via.ihx objcopy.bin && cmp data.bin objcopy.bin || fail "objcopy reads our .ihx"
  srec_cat via.s28 -o srec_cat.bin -binary && cmp data.bin srec_cat.bin || fail "srec_cat reads our .s28"
  srec_cat data.bin -binary -o theirs.s37 -motorola -address-length=4 || fail "srec_cat writes"
  run 0 convert theirs.s37 theirs.bin
  cmp data.bin theirs.bin || fail "we read srec_cat's .s37"
  # S1 records cannot address 128 KiB: refused, nothing written.
  head -c 131072 /dev/zero >big.bin
  run 2 convert big.bin big.s19
  [ -e big.s19 ] && fail "a refused .s19 was written"
  run 0 convert big.bin big.s28
  # Standard input and output.
  "$cli" --format hex convert data.bin - >stdout.hex 2>err.txt </dev/null || fail "convert to stdout"
  cmp stdout.hex via.hex || fail "stdout differs from the file"
  "$cli" --format hex convert - stdin.bin <stdout.hex >out.txt 2>err.txt || fail "convert from stdin"
  cmp data.bin stdin.bin || fail "stdin round trip"
  run 2 convert - x.bin
  contains err.txt "--format"
  # --device sets the size saved: the 2 KiB block padded to a 27C256 with 0xFF.
  run 0 --device 27C256 convert ff2k.bin padded.bin
  [ "$(stat -c %s padded.bin)" = 32768 ] || fail "padded size $(stat -c %s padded.bin)"
  [ "$(tr -d '\377' <padded.bin | wc -c)" = 0 ] || fail "padding is not 0xFF"
}

# Files the command line refuses before the port is touched (exit 2), each
# run anyway with --force.
case_input_checks() {
  make_data
  run 0 convert data.bin good.hex
  srec_cat data.bin -binary -offset 0x8000 -o rom8000.hex -intel || fail "srec_cat"
  head -n 500 good.hex >cut.hex
  run 0 convert data.bin good.s19
  grep -v '^S9' good.s19 >cut.s19
  cp good.hex text.bin
  head -c 65536 /dev/urandom >big.bin
  for c in "rom8000.hex:entirely outside" "cut.hex:no end record" "cut.s19:no termination record" \
           "text.bin:holds Intel HEX text" "big.bin:past the end"; do
    file=${c%%:*} why=${c#*:}
    run 2 --port sim --sim-image chip.img program 27C256 "$file"
    contains err.txt "$why"
    [ -e chip.img ] && fail "$file: the port was touched"
    run 0 --port sim --sim-image forced.img --force program 27C256 "$file"
    contains err.txt "--force: going on"
    rm -f forced.img
  done
  # The offset counts: 16 KiB fit from 0x4000, 16 KiB + 1 do not.
  head -c 16384 data.bin >half.bin
  run 0 --port sim --yes --offset 4000 program 27C256 half.bin
  head -c 16385 data.bin >half1.bin
  run 2 --port sim --yes --offset 4000 program 27C256 half1.bin
  contains err.txt "0x4000 from the offset"
  # A record refused says where and why.
  awk 'NR == 3 { $0 = substr($0, 1, length($0) - 3) "00" } { print }' good.hex >badsum.hex
  run 2 --port sim program 27C256 badsum.hex
  contains err.txt "badsum.hex, wiersz 3: suma kontrolna 0x00, powinna być 0x"
  printf ':10000000ZZ\n' >nonhex.hex
  run 2 convert nonhex.hex x.bin
  contains err.txt "nonhex.hex, wiersz 1, kolumna 10"
}

# --offset refused where it would mislead, program --erase, --dry-run.
case_run_options() {
  make_data
  for c in blank erase id; do
    run 2 --port sim --offset 100 $c 29F040
    contains err.txt "takes no --offset"
  done
  run 2 --port sim --erase program 27C256 data.bin
  contains err.txt "has no erase"
  # A written flash chip takes other data only after an erase.
  head -c 524288 /dev/urandom >one.bin
  head -c 524288 /dev/urandom >two.bin
  run 0 --port sim --sim-image flash.img program 29F040 one.bin
  run 1 --port sim --sim-image flash.img program 29F040 two.bin
  run 0 --port sim --sim-image flash.img --erase program 29F040 two.bin
  contains out.txt "Zaprogramowano OK"
  cmp two.bin flash.img || fail "program --erase left other data"
  # --dry-run touches no port (lpt1 cannot be opened here) and tells the
  # board time a real run on the virtual board takes.
  run 0 --port sim --trace t.txt program 27C256 data.bin
  run 0 --port sim --sim-image chip.img --dry-run program 27C256 data.bin
  contains err.txt "program of 27C256 takes about "
  dry_run_agrees t.txt "program 27C256"
  [ -e chip.img ] && fail "a dry run wrote an image"
  run 0 --port lpt1 --dry-run program 27C256 data.bin
  contains err.txt "no port was touched"
  # A trace that cannot be written is reported after the read was saved.
  run 2 --port sim --trace /dev/full read 27C256 kept.bin
  contains err.txt "trace"
  [ "$(stat -c %s kept.bin)" = 32768 ] || fail "the read was lost with the trace"
  run 0 --port lpt1 --dry-run verify 27C256 data.bin
  contains err.txt "verify of 27C256 takes about"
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
  contains out.txt "32 KiB"
  # The name printed on the chip.
  run 0 --port sim blank M27C512-12
  contains err.txt 'is "EPROM/27Cxxx/27C512"'
  run 0 devices d27c256-20
  contains out.txt "EPROM/27Cxxx/27C256"
  run 0 devices --all 27C202
  contains out.txt "selects nothing"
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
  run 1 --port sim --sim-image chip.img --first verify 27C256 other.bin
  contains err.txt "Błąd w 0x001234"
}

# The 8/16-bit flash in word mode: a leaf of a hidden group, run by its menu
# path; the chip image holds the words as the buffer does (low byte first).
case_word_flash() {
  local leaf="Flash 16 bit (LV)/29Fx00/MBM29LV160"
  head -c 4096 /dev/urandom >data.bin
  run 0 devices --all MBM29LV160
  contains out.txt "hidden in the window"
  run 0 --port sim --sim-image word.img program "$leaf" data.bin
  contains out.txt "Zaprogramowano OK"
  cmp -n 4096 data.bin word.img || fail "the image does not hold the programmed words"
  run 0 --port sim --sim-image word.img verify "$leaf" data.bin
  contains out.txt "Weryfikacja OK"
  run 0 --port sim --sim-image word.img id "$leaf"
  contains out.txt "0x2249"
  run 0 --port sim --sim-image word.img erase "$leaf"
  contains out.txt "Skasowano układ-kontrola DQ7"
  run 0 --port sim --sim-image word.img blank "$leaf"
  contains out.txt "układ pusty"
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

# id prints the CFI rows when the chip answered the query, and not otherwise.
case_cfi_id() {
  run 0 --port sim id "39SF/49F040"
  contains out.txt "Query-unique ASCII string - QRY -"
  contains out.txt "Number of Erase Block Regions within device"
  run 0 --port sim id 28F010
  contains out.txt " 0x89"
  if grep -qF "Query-unique" out.txt; then fail "a chip without CFI printed CFI rows"; fi
}

# The virtual chip's image: refused before the run when it could not be kept,
# rewritten only when the chip changed, with its mode, through a link.
case_sim_image() {
  make_data
  run 2 --port sim --sim-image no-such-folder/chip.img program 27C256 data.bin
  contains err.txt "no-such-folder"
  [ ! -e no-such-folder ] || fail "a folder was made"
  run 0 --port sim --sim-image chip.img program 27C256 data.bin
  chmod 640 chip.img
  touch -d '2001-01-01 00:00' chip.img
  run 0 --port sim --sim-image chip.img verify 27C256 data.bin
  [ "$(stat -c %Y chip.img)" = "$(date -d '2001-01-01 00:00' +%s)" ] || fail "an unchanged image was rewritten"
  ln -s chip.img link.img
  head -c 32768 /dev/zero >zero.bin
  run 0 --port sim --sim-image link.img program 27C256 zero.bin
  [ -L link.img ] || fail "the link was replaced by a file"
  cmp zero.bin chip.img || fail "the image behind the link does not hold the programmed bytes"
  [ "$(stat -c %a chip.img)" = 640 ] || fail "the image lost its mode: $(stat -c %a chip.img)"
  # An image of another chip's size is refused and left as it is.
  head -c 1000 /dev/zero >small.img
  run 2 --port sim --sim-image small.img program 27C256 data.bin
  contains err.txt "small.img holds 1000 bytes"
  [ "$(stat -c %s small.img)" = 1000 ] || fail "the image was grown"
  if [ "$(id -u)" != 0 ]; then
    chmod 444 chip.img
    run 2 --port sim --sim-image chip.img program 27C256 data.bin
    contains err.txt "chip.img"
  fi
}

# The virtual chip's own actions: a used EPROM refuses other data until
# erased as under a UV lamp; without --sim-image they act on the window's
# image of the chip in the user's data folder.
case_sim_actions() {
  export HOME=$PWD/home XDG_DATA_HOME=
  head -c 100 /dev/urandom >a.bin
  head -c 100 /dev/zero | tr '\0' '\125' >b.bin
  run 0 --port sim --sim-image c.img program 27C256 a.bin
  run 1 --port sim --sim-image c.img program 27C256 b.bin
  run 0 --port sim --sim-image c.img sim-erase 27C256
  contains out.txt "(image c.img)"
  [ "$(tr -d '\377' <c.img | wc -c)" = 0 ] || fail "the erased 27C256 holds other than 0xFF"
  run 0 --port sim --sim-image c.img program 27C256 b.bin
  local window=home/.local/share/Tilvar/Eprom
  run 0 --port sim sim-fill 27C256 a.bin
  contains out.txt "$window/chip-0-204-32768.bin"
  cmp -n 100 a.bin "$window/chip-0-204-32768.bin" || fail "the fill is not in the window's image"
  run 0 --port sim --sim-image "$window/chip-0-204-32768.bin" verify 27C256 a.bin
  run 0 --port sim sim-reset 27C256
  run 0 --port sim --sim-image "$window/chip-0-204-32768.bin" blank 27C256
  # The 8748's cells erase to 0x00.
  run 0 --port sim sim-erase "D8748H  Vpp= 21V"
  [ "$(tr -d '\0' <"$window"/chip-28-101-1024.bin | wc -c)" = 0 ] || fail "the erased 8748 holds other than 0x00"
  head -c 40000 /dev/zero >big.bin
  run 2 --port sim sim-fill 27C256 big.bin
  contains err.txt "40000"
  run 2 sim-erase 27C256
  contains err.txt "--port sim"
  run 2 --port sim sim-erase NoSuchChip
}

# verify reads the chip once and lists every difference.
case_verify_differences() {
  make_data
  # The file's bytes there are not 0x00, so each planted 0x00 differs.
  for a in 16 8192 32767; do
    printf '\x5A' | dd of=data.bin bs=1 seek=$a conv=notrunc status=none
  done
  run 0 --port sim --sim-image chip.img program 27C256 data.bin
  # Three bytes changed in the chip's image, at 0x10, 0x2000 and 0x7FFF.
  for a in 16 8192 32767; do
    printf '\x00' | dd of=chip.img bs=1 seek=$a conv=notrunc status=none
  done
  run 1 --port sim --sim-image chip.img --diff all.txt verify 27C256 data.bin
  contains err.txt "3 bytes differ in 3 ranges"
  contains err.txt "0x000010  chip 0x00  file 0x$(xxd -s 16 -l 1 -p data.bin | tr a-f A-F)"
  contains err.txt "0x007FFF  chip 0x00"
  [ "$(wc -l <all.txt)" = 3 ] || fail "--diff lists $(wc -l <all.txt) lines"
  # The first 4 KiB hold one of them; --length keeps to them.
  run 1 --port sim --sim-image chip.img --length 1000 verify 27C256 data.bin
  contains err.txt "1 bytes differ in 1 ranges"
  # An offset: file byte i against chip byte 0x2000 + i.
  tail -c +8193 data.bin | head -c 16 >part.bin
  run 1 --port sim --sim-image chip.img --offset 2000 --yes verify 27C256 part.bin
  contains err.txt "0x002000  chip 0x00"
  # read --length: 16 bytes from the offset.
  run 0 --port sim --sim-image chip.img --offset 10 --length 0x10 --yes read 27C256 part-read.bin
  [ "$(stat -c %s part-read.bin)" = 16 ] || fail "read --length saved $(stat -c %s part-read.bin) bytes"
  cmp -n 16 part-read.bin <(tail -c +17 chip.img) || fail "read --length read other bytes"
}

case_offset_question() {
  make_data
  run 2 --port sim --sim-image chip.img --offset 100 --force --first verify 27C256 data.bin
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

# SIGTERM, SIGHUP and a broken pipe (SIGPIPE) cancel as Ctrl-C does: the
# run ends on its cancel path powered down, exit 1, the virtual chip saved
# with what was programmed.
case_signals() {
  make_data
  for sig in TERM HUP PIPE; do
    rm -f chip.img t.txt
    TILVAR_CLI_INTERRUPT_AT_PUMP=1000 TILVAR_CLI_SIGNALS=$sig \
      run 1 --port sim --sim-image chip.img --trace t.txt program 27C256 data.bin
    contains err.txt "Anulowano wykonanie"
    last_control=$(awk '$2 == "control" && $3 == "W" { v = $4 } END { print v }' t.txt)
    [ $(( last_control & 4 )) = 0 ] || fail "$sig: supply left on: $last_control"
    [ $(( last_control & 1 )) = 1 ] || fail "$sig: programming voltage left on: $last_control"
    [ -f chip.img ] || fail "$sig: the virtual chip was not saved"
    cmp -n 900 data.bin chip.img || fail "$sig: the saved chip lacks the first bytes"
    cmp -s data.bin chip.img && fail "$sig: the whole chip was programmed"
  done
}

# A second Ctrl-C ends the process at once (a run stuck away from its message
# pump), saying so, exit 1 rather than death by the signal.
case_second_interrupt() {
  make_data
  TILVAR_CLI_INTERRUPT_AT_PUMP=1000 TILVAR_CLI_SIGNALS=INT,INT run 1 --port sim program 27C256 data.bin
  contains err.txt "stopped at once"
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

case_sram_and_jumper() {
  # An SRAM test programs without a file; an NVRAM keeps its data in the image.
  run 0 --port sim program "6116      2KB"
  contains out.txt "Test układu OK"
  run 2 --port sim program "6116      2KB" data.bin
  head -c 2048 /dev/urandom >nv.bin
  run 0 --port sim --sim-image nv.img program "DS1220  2KB" nv.bin
  contains out.txt "Zaprogramowano OK"
  cmp nv.bin nv.img || fail "the NVRAM image does not hold the programmed bytes"
  # The jumper erase asks the user to fit a jumper: refused without a terminal.
  run 2 --port sim erase "W27x512  (Vpe 14V)"
  contains err.txt "Ustaw zworę"
}

# PIC: the device-ID panel printed, the OTP program's question asked ahead.
case_pic() {
  run 0 --port sim id "PIC 16F873A"
  contains out.txt "0x0E40 PIC 16F873A"
  head -c 512 /dev/zero >z.bin
  run 2 --port sim program "12C508/A  (OTP)" z.bin
  contains err.txt "Czy na pewno chcesz programować układ?"
  run 0 --port sim --yes program "12C508/A  (OTP)" z.bin
  contains out.txt "Zaprogramowano OK"
}

# A PIC18F through its HEX file: program memory, the configuration at
# 0x300000 and the data EEPROM at 0xF00000 programmed, and read back to the
# same places.
case_pic18() {
  printf '%s\r\n' ':0400000012345678E8' ':020000040030CA' ':0E000000FF220D0EFF0181FF0FC00FE00F4029' \
    ':0200000400F00A' ':04000000A1B2C3D412' ':00000001FF' >app.hex
  run 0 --port sim --sim-image c18.img program PIC18F452 app.hex
  contains out.txt "Zaprogramowano OK"
  run 0 --port sim --sim-image c18.img read PIC18F452 back.hex
  # The unimplemented configuration bits read back 0.
  contains back.hex ':0E00000000220D0E000181000FC00FE00F4026'
  contains back.hex ':0200000400F00A'
  grep -qi '^:10000000A1B2C3D4' back.hex || fail "the data EEPROM did not read back at 0xF00000"
  run 0 --port sim --sim-image c18.img verify PIC18F452 app.hex
  contains out.txt "Weryfikacja OK"
  run 0 --port sim id PIC18F452
  contains out.txt "0x0424 PIC18F452"
  run 0 --port sim --sim-image c18.img erase PIC18F452
  run 0 --port sim --sim-image c18.img blank PIC18F452
  contains out.txt "Układ czysty"
}

case_port_unavailable_chip() {
  run 3 --port /dev/parport-nonexistent blank 27C256
  contains err.txt "no such device"
}

# The same run in English and in Polish: the locale variables alone choose
# (no locale but C is generated here), --lang overrides them.
case_languages() {
  unset TILVAR_LOCALEDIR
  make_data
  LANG=en_US.UTF-8 run 0 --port sim --sim-image c.img program 27C256 data.bin
  cat out.txt err.txt >en.txt
  for t in "Buffer loaded" "Programmer OK" "Programming..." "Verifying..." "Programmed OK"; do contains en.txt "$t"; done
  grep -q "Programator\|Zaprogramowano\|Weryfikacja" en.txt && { cat en.txt; fail "Polish in the English run"; }
  LANG=en_US.UTF-8 run 0 --help
  contains out.txt "Examples:"
  contains out.txt "answer every question yes"
  LANG=en_US.UTF-8 run 2 --port sim program NoSuchChip data.bin
  contains err.txt "tilvar-cli: unknown device \"NoSuchChip\""
  LANGUAGE=en LANG=pl_PL.UTF-8 run 2 --port sim program NoSuchChip data.bin
  contains err.txt "unknown device"
  LANG=pl_PL.UTF-8 run 0 --lang en --port sim --sim-image c.img verify 27C256 data.bin
  contains out.txt "Verify OK"

  # Polish: pl_PL and no locale at all give the program's texts exactly.
  LANG=pl_PL.UTF-8 run 0 --port sim --sim-image c.img program 27C256 data.bin
  cat out.txt err.txt >pl.txt
  (unset LANG; run 0 --port sim --sim-image c.img program 27C256 data.bin) || exit 1
  cat out.txt err.txt >none.txt
  cmp -s pl.txt none.txt || { diff pl.txt none.txt; fail "pl_PL and no locale differ"; }
  for t in "Bufor załadowano     " "Programator OK   " "Programowanie..." "Weryfikacja..." "Zaprogramowano OK  "; do
    contains pl.txt "$t"
  done
  LANG=en_US.UTF-8 run 0 --lang pl --port sim --sim-image c.img verify 27C256 data.bin
  contains out.txt "Weryfikacja OK  "
  LANG=pl_PL.UTF-8 run 2 --port sim program NoSuchChip data.bin
  contains err.txt "tilvar-cli: nieznany układ \"NoSuchChip\""
  run 2 --lang de check
}

# Firmware hub: a JEDEC-set part programmed into its image, verified and
# erased; the Intel-set part answers its own ID.
case_firmware_hub() {
  head -c 4096 /dev/urandom >fwh.bin
  run 0 --port sim --sim-image fwh.img program SST49LF002A fwh.bin
  contains out.txt "Zaprogramowano OK"
  cmp -n 4096 fwh.bin fwh.img || fail "the image does not hold the programmed bytes"
  run 0 --port sim --sim-image fwh.img verify SST49LF002A fwh.bin
  contains out.txt "Weryfikacja OK"
  run 0 --port sim --sim-image fwh.img erase SST49LF002A
  contains out.txt "Skasowano układ-kontrola DQ7"
  [ "$(head -c 4096 fwh.img | tr -d '\377' | wc -c)" = 0 ] || fail "the erase left programmed bytes"
  run 0 --port sim id "intel 82802AB"
  contains out.txt " 0xAD"
}

# The Intel 16-bit boot-block flash sits in a hidden group: listed with
# --all, run by its menu path on the virtual board through a chip image.
case_boot16() {
  local c3="Flash 16 bit (LV)/INTEL 28Fx00/28F800 C3B"
  head -c 4096 /dev/urandom >data.bin
  run 0 devices --all "28F800 C3B"
  contains out.txt "$c3"
  run 0 --port sim --sim-image c3.img program "$c3" data.bin
  contains out.txt "Zaprogramowano OK"
  cmp -n 4096 data.bin c3.img || fail "the image does not hold the programmed words"
  run 0 --port sim --sim-image c3.img verify "$c3" data.bin
  contains out.txt "Weryfikacja OK"
  run 0 --port sim --sim-image c3.img id "$c3"
  contains out.txt "0x88C1 28F800 C3B"
  run 0 --port sim --sim-image c3.img erase "$c3"
  contains out.txt "Kasowanie OK"
  run 0 --port sim --sim-image c3.img blank "$c3"
  contains out.txt "układ pusty"
}

# A finished read is never lost: an output that cannot be written is refused
# before the chip is touched (the reason named), and one whose write still
# fails after the read leaves the data in a rescue file, named.
case_read_kept() {
  make_data
  run 0 --port sim --sim-image chip.img program 27C256 data.bin
  mkdir locked
  if [ "$(id -u)" = 0 ]; then
    # root writes anywhere: the refusal is seen as a user without rights.
    chown 65534:65534 chip.img . && chmod 755 locked
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  else
    chmod 555 locked
    as_user() { "$@"; }
  fi
  as_user "$cli" --port sim --sim-image chip.img read 27C256 locked/out.bin >out.txt 2>err.txt </dev/null
  [ $? = 2 ] || fail "a read to a folder it cannot write in was not refused"
  contains err.txt "locked/out.bin cannot be written: brak uprawnień"
  grep -q "Odczytano OK" out.txt && fail "the chip was read for a file that cannot be written"
  [ ! -e locked/out.bin ] || fail "a file was made"
  # The write fails after the read (a file size limit): the HEX file does
  # not fit, the rescue keeps the bytes in the state folder.
  export XDG_STATE_HOME="$work/state"
  ( ulimit -f 64; exec "$cli" --port sim --sim-image chip.img read 27C256 out.hex ) >out.txt 2>err.txt </dev/null
  [ $? = 2 ] || fail "a read whose file was not written did not exit 2"
  contains out.txt "Odczytano OK"
  contains err.txt "out.hex"
  contains err.txt "plik zbyt duży"
  contains err.txt "the chip's contents are kept in $work/state/tilvar/out-"
  kept=$(ls "$work"/state/tilvar/out-*)
  cmp "$kept" data.bin || fail "the rescue file does not hold the chip"
  [ ! -e out.hex ] || fail "a partial out.hex was left"
}

# Commands a device does not offer are refused before the port or any file
# is touched; a file that would be cut to a chip is refused as program does.
case_refusals() {
  echo keep >keep.bin
  run 2 --port sim read "SRAM/6264      8KB" keep.bin
  contains err.txt "read does nothing for"
  [ "$(cat keep.bin)" = keep ] || fail "the output file was replaced"
  run 2 --port sim erase 27C256
  contains err.txt "Nie mogę skasować układu"
  grep -q "Programator OK" out.txt && fail "the port was touched before the refusal"
  run 2 --port sim id 28C256
  contains err.txt "id does nothing for"
  grep -q "Programator OK" out.txt && fail "the port was touched before the refusal"
  # A PIC read to a binary file would lose its configuration word and IDs.
  run 2 --port sim read "PIC 16F84A  (P 5mS)" pic.bin
  contains err.txt "a binary file holds only the program words of PIC 16F84A  (P 5mS)"
  [ ! -e pic.bin ] || fail "a file was made"
  grep -q "Programator OK" out.txt && fail "the port was touched before the refusal"
  run 0 --force --port sim read "PIC 16F84A  (P 5mS)" pic.bin
  [ "$(stat -c %s pic.bin)" = 2048 ] || fail "--force did not write the program words"
  head -c 32768 /dev/urandom >big.bin
  run 2 --device 24C16 convert big.bin small.bin
  contains err.txt "past the end of 24C16"
  [ ! -e small.bin ] || fail "convert cut the data"
  run 0 --force --device 24C16 convert big.bin small.bin
  [ "$(stat -c %s small.bin)" = 2048 ] || fail "--force did not cut to the chip"
  # A PIC binary longer than the chip's program words would put its tail in
  # the configuration word: refused before the port.
  run 2 --port sim program "PIC 16F84A  (P 5mS)" big.bin
  contains err.txt "its 0x8000 bytes are more than the 0x800 bytes of PIC 16F84A  (P 5mS)'s program words"
  grep -q "Programator OK" out.txt && fail "the port was touched before the refusal"
}

# Input files: a name that says no format needs --format; a HEX file with
# blank lines or a Ctrl-Z after its end loads; a folder or an unreadable file
# is named with the reason; an S-record count that does not match refuses.
case_inputs() {
  make_data
  cp data.bin good.xyz
  run 2 --port sim program 27C256 good.xyz
  contains err.txt "good.xyz: the extension names no format"
  grep -q "Programator OK" out.txt && fail "the port was touched for a file of no format"
  run 0 --port sim --sim-image chip.img --format bin program 27C256 good.xyz
  cmp chip.img data.bin || fail "--format bin did not program the file"
  run 0 convert data.bin data.hex
  { cat data.hex; printf '\r\n\r\n\032'; } >tail.hex
  run 0 --port sim --sim-image chip.img verify 27C256 tail.hex
  mkdir folder.bin
  run 2 --port sim program 27C256 folder.bin
  contains err.txt "folder.bin: is a folder, not a file"
  printf 'S1040000AA51\r\nS5030002FA\r\nS9030000FC\r\n' >count.s19
  run 2 convert count.s19 out.bin
  contains err.txt "rekord liczby rekordów podaje 2 rekordów danych, plik ma ich 1"
  # A reader that goes away cancels, as during a chip run: exit 1.
  head -c 1048576 /dev/urandom >big.bin
  "$cli" --format hex convert big.bin - 2>err.txt </dev/null | head -c 10 >/dev/null
  [ "${PIPESTATUS[0]}" = 1 ] || fail "a broken pipe did not exit 1 from convert"
  chmod 000 data.hex
  if [ "$(id -u)" = 0 ]; then
    # root reads anything: the refusal is seen as a user without rights.
    setpriv --reuid=65534 --regid=65534 --clear-groups "$cli" --format bin convert data.hex - >out.txt 2>err.txt </dev/null
  else
    "$cli" --format bin convert data.hex - >out.txt 2>err.txt </dev/null
  fi
  [ $? = 2 ] || fail "an unreadable file was not refused"
  contains err.txt "data.hex: brak uprawnień"
}

# The files a user saves program back: an AVR's EEPROM read to .eep programs
# that EEPROM again, and the verify checks it.
case_avr_eeprom() {
  local avr="AVR/AT90S2313   DIP20"
  head -c 2048 /dev/urandom >flash.bin
  run 0 --port sim --sim-image a.img program "$avr" flash.bin
  run 0 --port sim --sim-image a.img read "$avr" ee.eep
  # Other EEPROM contents, then the saved ones programmed back.
  printf ':040000001122334452\r\n:00000001FF\r\n' >other.eep
  run 0 --port sim --sim-image a.img program "$avr" other.eep
  run 0 --port sim --sim-image a.img read "$avr" check.eep
  grep -q "^:1000000011223344" check.eep || fail "the EEPROM does not hold other.eep"
  run 0 --port sim --sim-image a.img program "$avr" ee.eep
  run 0 --port sim --sim-image a.img verify "$avr" ee.eep
  run 0 --port sim --sim-image a.img read "$avr" back.eep
  cmp ee.eep back.eep || fail "the EEPROM did not get its saved contents back"
  # The flash was not touched by the EEPROM's runs.
  run 0 --port sim --sim-image a.img verify "$avr" flash.bin
}

# --offset: every command asks first (--yes answers), reports chip addresses,
# and a read saved as HEX or S-records keeps the chip addresses it read, so
# the file programs back where it came from.
case_offsets() {
  make_data
  run 0 --port sim --sim-image chip.img program 27C256 data.bin
  tail -c +8193 data.bin | head -c 16 >part.bin
  local args
  while IFS='|' read -r args; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    run 2 --port sim --sim-image chip.img --offset 2000 $args
    contains err.txt "ofset od 0x002000"
    grep -q "Programator OK" out.txt && fail "$args: the port was touched before the question"
  done <<'EOF2'
read 27C256 r.bin
--length 10 read 27C256 r.hex
verify 27C256 part.bin
--first verify 27C256 part.bin
program 27C256 part.bin
EOF2
  # A byte changed at chip address 0x2005: named as such by both verifies.
  printf '\x00' | dd of=chip.img bs=1 seek=$((0x2005)) conv=notrunc status=none
  for first in "" --first; do
    # shellcheck disable=SC2086
    run 1 --port sim --sim-image chip.img --offset 2000 --yes $first verify 27C256 part.bin
    grep -q "0x002005" err.txt || { cat err.txt; fail "verify $first did not name chip address 0x2005"; }
    grep -q "0x000005 " err.txt && fail "verify $first named the file address"
  done
  # Reads from 0x7FF0: binary holds the bytes, HEX and S-records their addresses too.
  tail -c 16 chip.img >tail.bin
  for ext in bin hex s19; do
    run 0 --port sim --sim-image chip.img --offset 7FF0 --yes read 27C256 t.$ext
  done
  cmp t.bin tail.bin || fail "the binary read is not the chip's last 16 bytes"
  grep -q "^:107FF000" t.hex || { cat t.hex; fail "the HEX read does not start at 0x7FF0"; }
  grep -q "^S1137FF0" t.s19 || { cat t.s19; fail "the S-record read does not start at 0x7FF0"; }
  for ext in hex s19; do
    rm -f blank.img
    run 0 --port sim --sim-image blank.img program 27C256 t.$ext
    cmp <(tail -c 16 blank.img) tail.bin || fail "t.$ext did not program back to 0x7FF0"
    [ "$(head -c 32752 blank.img | tr -d '\377' | wc -c)" = 0 ] || fail "t.$ext wrote below 0x7FF0"
    run 0 --port sim --sim-image chip.img verify 27C256 t.$ext
  done
}

# An AVR's HEX file with flash and EEPROM (at 0x40000) programs, verifies
# and reads back both; a flash-only file leaves the EEPROM alone.
case_avr_both() {
  local avr="AVR/AT90S2313   DIP20"
  head -c 2048 /dev/urandom >flash.bin
  run 0 convert flash.bin flash.hex
  { grep -v '^:00000001FF' flash.hex; printf ':020000040004F6\r\n:040000001122334452\r\n:00000001FF\r\n'; } >both.hex
  run 0 --port sim --sim-image a.img program "$avr" both.hex
  run 0 --port sim --sim-image a.img read "$avr" r.bin
  cmp r.bin flash.bin || fail "the flash does not hold both.hex's flash data"
  run 0 --port sim --sim-image a.img read "$avr" r.eep
  grep -q "^:1000000011223344FFFF" r.eep || { cat r.eep; fail "the EEPROM does not hold both.hex's EEPROM data"; }
  run 0 --port sim --sim-image a.img read "$avr" r.hex
  grep -q "^:020000040004F6" r.hex && grep -q "^:1000000011223344FF" r.hex || { cat r.hex; fail "the HEX read lacks the EEPROM"; }
  run 0 --port sim --sim-image a.img verify "$avr" r.hex
  # The EEPROM changed: a verify of both memories says so, one of the flash does not.
  printf ':040000005566778842\r\n:00000001FF\r\n' >other.eep
  run 0 --port sim --sim-image a.img program "$avr" other.eep
  run 1 --port sim --sim-image a.img verify "$avr" both.hex
  contains err.txt "0x040000  chip 0x55  file 0x11"
  for first in "" --first; do
    # shellcheck disable=SC2086
    run 0 --port sim --sim-image a.img $first verify "$avr" flash.hex
  done
  run 0 --port sim --sim-image a.img program "$avr" flash.bin
  run 0 --port sim --sim-image a.img read "$avr" r.eep
  grep -q "^:1000000055667788FF" r.eep || { cat r.eep; fail "a flash file's program changed the EEPROM"; }
  # Data past the flash and before the EEPROM lies in no memory.
  { grep -v '^:00000001FF' flash.hex; printf ':021000001122BB\r\n:00000001FF\r\n'; } >gap.hex
  run 2 --port sim --sim-image a.img program "$avr" gap.hex
  contains err.txt "its data at 0x1000 to 0x1001 lies outside the memories of"
}

# PIC files: a word wider than its memory, or data outside every memory, is
# refused before the port (--force masks it); the data EEPROM is programmed,
# verified and read back with the program, and left alone without it.
case_pic_words() {
  local pic="PIC 16F84A  (P 5mS)" file expect
  printf ':08000000831603135530FF3F86\r\n:0642000011002200330052\r\n:00000001FF\r\n' >both.hex
  printf ':08000000831603135530FF3F86\r\n:00000001FF\r\n' >prog.hex
  run 0 --port sim --sim-image p.img program "$pic" both.hex
  run 0 --port sim --sim-image p.img read "$pic" r.hex
  grep -q "^:1042000011002200330" r.hex || { cat r.hex; fail "the data EEPROM was not programmed"; }
  run 0 --port sim --sim-image p.img verify "$pic" both.hex
  run 0 --port sim --sim-image p.img verify "$pic" prog.hex
  while IFS='|' read -r device file expect; do
    [ -n "$device" ] || continue
    printf '%s\r\n:00000001FF\r\n' "$file" >wide.hex
    run 2 --port sim --sim-image p.img program "$device" wide.hex
    contains err.txt "$expect"
    grep -q "Programator OK" out.txt && fail "$file: the port was touched"
  done <<'EOF2'
PIC 16F84A  (P 5mS)|:02002000BC4AD8|Słowo 0x0010 ma wartość 0x4ABC, szerszą niż 14 bitów
PIC 16F84A  (P 5mS)|:02400E00FFFFB2|Słowo 0x2007 ma wartość 0xFFFF, szerszą niż 14 bitów
PIC 16F84A  (P 5mS)|:02420000550166|Słowo 0x2100 ma wartość 0x0155, szerszą niż 8 bitów
PIC 16F84A  (P 5mS)|:0260000000009E|its data at 0x6000 to 0x6001 lies outside the memories of
12C508JW|:02000A00FF1FD6|Słowo 0x0005 ma wartość 0x1FFF, szerszą niż 12 bitów
EOF2
  printf ':02002000BC4AD8\r\n:00000001FF\r\n' >wide.hex
  run 0 --force --port sim --sim-image p.img program "$pic" wide.hex
  contains err.txt "(--force: going on)"
  run 0 --force --port sim --sim-image p.img read "$pic" w.bin
  [ "$(xxd -s 32 -l 2 -p w.bin)" = bc0a ] || fail "--force did not program the masked word: $(xxd -s 32 -l 2 -p w.bin)"
}

# A word the parser does not know is named, with the nearest it knows; the
# menu paths read in the language of the messages and are taken in either.
case_words() {
  while IFS='|' read -r args said; do
    # shellcheck disable=SC2086
    run 2 $args
    contains err.txt "$said"
  done <<'EOF2'
write 27C256 x.bin|unknown command "write"; did you mean "program"?
reed 27C256 x.bin|unknown command "reed"; did you mean "read"?
nosuch|unknown command "nosuch"; the commands are: devices, read
--bogus check|unknown option --bogus (tilvar-cli --help lists them)
--port sim --ofset 10 read 27C256 x.bin|unknown option --ofset; did you mean --offset?
devices --al|unknown option --al; did you mean --all?
|a command is required: devices, read
read|DEVICE is required
--offset|--offset needs a value
read 27C256 a.bin b.bin|unexpected arguments: b.bin
--lang de check|--lang: "de" is not one of: pl en
--port sim --length 12k read 27C256 x.bin|--length 12k: expected a hexadecimal byte count
EOF2
  unset TILVAR_LOCALEDIR
  run 2 --lang pl nosuch
  contains err.txt 'nieznane polecenie "nosuch"'
  run 0 --lang en devices 16F84
  contains out.txt "PIC microcontroller/PIC 16x84/PIC 16F84 "
  grep -q Mikroprocesor out.txt && fail "a Polish menu path under --lang en"
  for path in "PIC microcontroller/PIC 16x84/PIC 16F84" "Mikroprocesor PIC/PIC 16x84/PIC 16F84"; do
    run 0 --lang en --port sim id "$path"
  done
  run 2 --lang en --port sim id "PIC microcontroller/PIC 16x84"
  # --offset and --length are both hexadecimal, 0x or not.
  head -c 32768 /dev/urandom >chip.img
  for args in "--offset 100 --length 10" "--offset 0x100 --length 0x10"; do
    # shellcheck disable=SC2086
    run 0 --port sim --sim-image chip.img $args --yes read 27C256 part.bin
    cmp part.bin <(tail -c +257 chip.img | head -c 16) || fail "$args read other bytes"
  done
}

# A verify reads only the bytes it compares, and the dry run's estimate is
# the board time of the run it simulates.
case_verify_range() {
  head -c 256 /dev/urandom >f.bin
  run 0 --port sim --sim-image c.img program 29F010 f.bin
  run 0 --port sim --sim-image c.img --trace read.txt read 29F010 all.bin
  run 0 --port sim --sim-image c.img --trace verify.txt verify 29F010 f.bin
  [ $(( $(wc -l <verify.txt) * 100 )) -lt "$(wc -l <read.txt)" ] ||
    fail "a verify of 256 bytes made $(wc -l <verify.txt) port accesses, a whole read $(wc -l <read.txt)"
  # Its last byte differs: found; a byte past the file is not compared.
  printf '\x00' | dd of=c.img bs=1 seek=256 conv=notrunc status=none
  run 0 --port sim --sim-image c.img verify 29F010 f.bin
  printf '\x00' | dd of=c.img bs=1 seek=255 conv=notrunc status=none
  run 1 --port sim --sim-image c.img verify 29F010 f.bin
  contains err.txt "0x0000FF  chip 0x00"
  contains err.txt "1 bytes differ"
  # The dry run of the same verify: within 3 % of the real run's board time.
  head -c 255 f.bin >g.bin
  for args in "verify 29F010 g.bin" "program 29F010 g.bin" "--length 80 verify 29F010 g.bin"; do
    rm -f d.img
    run 0 --port sim --sim-image d.img program 29F010 g.bin
    [[ $args == program* ]] && rm -f d.img
    # shellcheck disable=SC2086
    run 0 --port sim --sim-image d.img --trace t.txt $args
    # shellcheck disable=SC2086
    run 0 --port lpt1 --dry-run $args
    dry_run_agrees t.txt "$args"
    contains err.txt "under a second"
  done
}

# Before a program or erase the chip's electronic ID is read where that
# raises no voltage the chip's own run would not: another chip or an empty
# socket is refused untouched; id --expect answers the same for scripts.
case_id_check() {
  head -c 256 /dev/urandom >f.bin
  run 0 --port sim --sim-image c.img program 29F010 f.bin
  run 0 --port sim --sim-image c.img erase 29F010
  while IFS='|' read -r socket args said; do
    rm -f other.img
    local image=(--sim-image other.img)
    [ "$socket" = none ] && image=()
    # shellcheck disable=SC2086
    run 1 --port sim --sim-chip "$socket" "${image[@]}" $args
    contains err.txt "$said"
    contains err.txt "--no-id-check goes on"
    grep -q "OK" out.txt && fail "$args: ran on the chip: $(cat out.txt)"
    if [ -e other.img ]; then
      [ "$(tr -d '\377' <other.img | wc -c)" = 0 ] || fail "$args: the other chip was written"
    fi
  done <<'EOF2'
29F040|program 29F010 f.bin|the chip answers ID 0x01 0xA4 (the catalogue's "Flash 29/39/49Fxxx/29F
29F040|erase 29F010|not 0x01 0x20 of 29F010
none|program 29F010 f.bin|no chip answers in the socket (ID 0xFF 0xFF; 29F010 expects 0x01 0x20)
AT90S2313|erase AT90S8515|the chip answers ID 0x1E 0x9101 (the catalogue's "AVR/AT90S2313   DIP20")
EOF2
  # --no-id-check runs on whatever the socket holds (the 29F040 takes
  # other unlock addresses than the 29F010's, so the write fails).
  run 1 --port sim --sim-chip 29F040 --no-id-check program 29F010 f.bin
  contains out.txt "Programowanie..."
  run 0 --port sim --sim-chip AT89C52 --no-id-check erase AT89C51
  # id --expect: 0 only for the selected chip.
  run 0 --port sim id 29F010 --expect
  run 1 --port sim --sim-chip 29F040 id 29F010 --expect
  contains err.txt "the chip answers ID 0x01 0xA4"
  run 1 --port sim --sim-chip none id "AT89C51       (4KB)" --expect
  contains err.txt "no chip answers in the socket"
  run 2 --port sim id "PIC 16F84" --expect
  contains err.txt "has no electronic ID"
  grep -q "Programator OK" out.txt && fail "the port was touched for an ID that cannot be expected"
  run 2 --port sim --sim-chip nosuch id 29F010
  run 2 --sim-chip none check
}

# The names printed on chips nobody tuned the search for.
case_markings() {
  run 0 --port sim id AM29F040B-90JC
  contains err.txt 'AM29F040B-90JC is "Flash 29/39/49Fxxx/29Fxxx/29F040"'
  run 0 devices 82802AC8
  contains out.txt "intel 82802AC"
  run 0 devices HM6264LP-70
  contains out.txt "6264      8KB"
  run 0 devices 93LC46B-I/P
  contains out.txt "93C46A (16bit)"
  grep -q "8bit" out.txt && fail "a 16-bit 93LC46B offered an 8-bit leaf"
  run 2 --port sim blank AT89S52-24PU
  contains err.txt "AT89S52       (8KB)\" selects nothing"
  run 2 --port sim blank 27C2561
  contains err.txt 'unknown device "27C2561"; the nearest names:'
  contains err.txt "EPROM/27Cxxx/27C256"
  run 2 devices 27C2561
  contains err.txt "EPROM/27Cxxx/27C256"
}

# --json: one document on standard output, the messages on standard error.
case_json() {
  head -c 256 /dev/urandom >f.bin
  run 0 --json --port sim --sim-image c.img --trace t.txt program 29F010 f.bin
  jq -e -s 'length == 1' out.txt >/dev/null || fail "not one JSON document: $(cat out.txt)"
  jq -e '.command == "program" and .result == "ok" and .exit == 0 and
         .device == "Flash 29/39/49Fxxx/29Fxxx/29F010" and .id_check.matches' out.txt >/dev/null ||
    fail "program: $(cat out.txt)"
  contains err.txt "Zaprogramowano OK"
  # board_seconds is the board time of the run (1.193182 MHz ticks).
  awk -v t="$(awk 'END { print $1 }' t.txt)" -v s="$(jq .board_seconds out.txt)" \
    'BEGIN { r = s / (t * 0.8381e-6); exit !(r > 0.99 && r < 1.01) }' || fail "board_seconds $(jq .board_seconds out.txt)"
  for a in 16 200; do printf '\x00' | dd of=c.img bs=1 seek=$a conv=notrunc status=none; done
  run 1 --json --port sim --sim-image c.img verify 29F010 f.bin
  jq -e --arg b "0x$(xxd -s 16 -l 1 -p f.bin | tr a-f A-F)" '.result == "failed" and .exit == 1 and
         .differing_bytes == 2 and .differing_ranges == 2 and (.differences | length) == 2 and
         .differences[0] == {address: "0x000010", chip: "0x00", file: $b} and .differences[1].address == "0x0000C8"' \
    out.txt >/dev/null || fail "verify: $(cat out.txt)"
  run 0 --json --port sim id 29F010
  jq -e '.id.maker == "0x01" and .id.device == "0x20" and
         (.id.known_as | index("Flash 29/39/49Fxxx/29Fxxx/29F010")) != null' out.txt >/dev/null || fail "id: $(cat out.txt)"
  run 0 --json devices 29F040
  jq -e '(.devices | length) >= 3 and all(.devices[]; .path and .usable)' out.txt >/dev/null || fail "devices: $(cat out.txt)"
  printf 123456789 >check.bin
  run 0 --json checksum check.bin
  jq -e '.bytes == 9 and .crc32 == "0xCBF43926" and .sum16 == "0x01DD"' out.txt >/dev/null || fail "checksum: $(cat out.txt)"
  run 2 --json --port sim program NoSuchChip f.bin
  jq -e '.result == "refused" and .exit == 2' out.txt >/dev/null || fail "refusal: $(cat out.txt)"
}

# run DEVICE STEP...: one call for a whole job, stopping at the first failure.
case_chain() {
  head -c 256 /dev/urandom >f.bin
  run 0 --json --port sim --sim-image c.img --trace t.txt run 29F010 erase blank program=f.bin verify=f.bin read=back.bin
  jq -e '[.steps[].result] == ["ok", "ok", "ok", "ok", "ok"] and [.steps[].step][2] == "program=f.bin" and
         .result == "ok" and .device == "Flash 29/39/49Fxxx/29Fxxx/29F010" and .board_seconds > 0 and
         all(.steps[]; .board_seconds > 0)' out.txt >/dev/null || fail "chain: $(cat out.txt)"
  cmp -n 256 f.bin back.bin || fail "the chain's read did not read what it programmed"
  contains err.txt "step 3/5 program=f.bin: ok"
  # Each step powers the board down, as its own run does.
  downs=$(awk "$awk_lib"'$2 == "control" && $3 == "W" { on = bit(hex($4), 2); if (was && !on) n++; was = on }
    END { print n + 0 }' t.txt)
  [ "$downs" -ge 5 ] || fail "the supply went off $downs times in 5 steps"
  # The first failure ends the chain: the written chip is not blank.
  run 1 --json --port sim --sim-image c.img run 29F010 blank verify=f.bin
  jq -e '(.steps | length) == 1 and .steps[0].result == "failed" and .result == "failed"' out.txt >/dev/null ||
    fail "stop: $(cat out.txt)"
  # One virtual chip for the whole chain, also without an image, and in a dry run.
  run 0 --port sim run 29F010 program=f.bin verify=f.bin
  run 0 --port lpt1 --dry-run run 29F010 program=f.bin verify=f.bin
  contains err.txt "step 2/2 verify=f.bin: ok"
  # A step refused before the port: nothing runs.
  run 2 --port sim --sim-image c2.img run 29F010 erase program=missing.bin
  contains err.txt "step 2 (program=missing.bin) is refused: nothing was run"
  [ -e c2.img ] && fail "a refused chain touched the chip"
  run 2 --port sim run 29F010 erase=1
  contains err.txt "step erase=1 takes no value"
  run 2 --port sim run 29F010 program
  contains err.txt "step program needs its file: program=FILE"
}

# The values a tool or a PIC program writes, given on the command line:
# checked before the port, written, shown back.
case_tool_values() {
  # Lock modes and levels as the sheets read them back: AVR mode 2 programs
  # LB1 (bit 7 of the lock byte), mode 3 LB1 and LB2; AT89S53 level N
  # programs lock bits 1..N.
  while IFS='|' read -r device step shown; do
    run 0 --lang en --port sim run "$device" "$step" "${shown%%=*}"
    contains out.txt "${step%%=*} written: ${step#*=}"
    contains out.txt "${shown#*=}"
  done <<'EOF2'
AT90S2313|avr-lock=1|id=lock:         0xFF
AT90S2313|avr-lock=2|id=lock:         0x7F
AT90S2313|avr-lock=3|id=lock:         0x3F
AT89S53|lock=1|read-lock=(D2,1,0) = 100
AT89S53|lock=2|read-lock=(D2,1,0) = 110
AT89S53|lock=3|read-lock=(D2,1,0) = 111
EOF2
  run 0 --port sim tool AT90S2313 avr-fuse --value 0xFE
  contains out.txt "avr-fuse written: 0xFE"
  run 0 --port sim tool AT90S2333 avr-fuse --value 0xE1
  # Refused before the port: what the part lacks, or no number.
  while IFS='|' read -r args said; do
    # shellcheck disable=SC2086
    run 2 --port sim $args
    contains err.txt "$said"
    grep -q "Programator OK\|Blokada\|Wypalenie" out.txt && fail "$args touched the chip"
  done <<'EOF2'
tool AT90S2313 avr-fuse --value 0xFD|avr-fuse: AT90S2313   DIP20 takes fuse bytes whose bits outside 0x21 are 1
tool AT90S2313 avr-fuse --value 0x1FF|takes fuse bytes
tool AT90S2313 avr-fuse --value zz|avr-fuse: "zz" is not a number
tool AT90S2313 avr-lock --level 4|avr-lock: AT90S2313   DIP20 takes the lock modes 1 to 3
tool AT89C2051 lock --level 3|lock: AT89C2051 takes the lock levels 1 to 2
tool AT89S53 read-lock --level 1|read-lock takes no value
--level 2 blank AT89S53|--value and --level go with tool
run AT89S53 erase lock=4|step 2 (lock=4) is refused: nothing was run
EOF2
  # A PIC's configuration word instead of the file's: the read finds it at 0x2007.
  printf '\x01\x00\x02\x00' >p.bin
  run 0 --port sim --sim-image pic.img --config 0x3FF1 program "PIC 16F84A" p.bin
  contains out.txt "config written: 0x3FF1"
  run 0 --port sim --sim-image pic.img read "PIC 16F84A" back.hex
  grep -q "^:10400000.\{28\}F13F" back.hex || fail "configuration word not 0x3FF1: $(grep '^:104000' back.hex)"
  run 2 --port sim --config 0x13FF1 program "PIC 16F84A" p.bin
  contains err.txt "implements the configuration bits 0x3FFF only"
  run 2 --port sim --config 1 program 27C256 p.bin
  contains err.txt "has no configuration word"
  # And its ID: a digit to each of the four ID words at 0x2000.
  run 0 --port sim --sim-image pic.img --pic-id 1A2B program "PIC 16F84A" p.bin
  contains out.txt "pic-id written: 0x1A2B"
  run 0 --port sim --sim-image pic.img read "PIC 16F84A" back.hex
  grep -q "^:10400000F13FFA3FF23FFB3F" back.hex || fail "ID words not 1, A, 2, B: $(grep '^:104000' back.hex)"
  run 2 --port sim --pic-id 12345 program "PIC 16F84A" p.bin
  contains err.txt "expected up to four hexadecimal digits"
  run 2 --port sim --pic-id 12 read "PIC 16F84A" x.hex
  contains err.txt "go with program"
}

# detect: the socket's chip found by the 5 V ID reads of the families the
# switches serve; nothing that needs a programming voltage is probed.
case_detect() {
  run 0 --json --port sim --sim-chip "39SF/49F010" --trace t.txt detect 29F010
  jq -e '.detected[0].same_switches and (.detected | map(.path) | index("Flash 29/39/49Fxxx/39/49Fxxx/39SF/49F010")) != null and
         (.probes | length) >= 2 and (.probes | map(.id) | index("0xBF 0xB5")) != null' out.txt >/dev/null || fail "detect: $(cat out.txt)"
  contains err.txt "probed as"
  # The programming voltage (control bit 0 clear with the supply on) never rises.
  awk "$awk_lib"'$2 == "control" && $3 == "W" { v = hex($4); if (bit(v, 2) && !bit(v, 0)) { print; exit 1 } }' t.txt ||
    fail "detect raised a programming voltage"
  run 0 --port sim --sim-chip "AT29C010      (128)" detect 29F010
  contains out.txt "AT29C010"
  run 1 --port sim --sim-chip none detect 29F010
  contains err.txt "no chip answers in the socket"
  # An EPROM's switches: its ID needs 12 V on A9, so nothing is probed.
  run 2 --port sim detect 27C256
  contains err.txt "not probed, their ID read needs a programming voltage"
  run 2 --dry-run detect 29F010
  contains err.txt "--dry-run goes with read, program, verify, blank, erase, id and run"
}

# program --changed: the chip read first, only the pages that differ
# written; flash that must gain a bit is refused before it is written.
case_changed() {
  while IFS='|' read -r device size; do
    head -c "$size" /dev/urandom | tr '\000' '\001' >a.bin
    cp a.bin b.bin
    for k in 0 1 2 3 4 5 6 7 8 9; do
      printf '\x00' | dd of=b.bin bs=1 seek=$((k * size / 10 + 3)) conv=notrunc status=none
    done
    rm -f c.img
    run 0 --port sim --sim-image c.img program "$device" a.bin
    run 0 --json --port sim --sim-image c.img --changed program "$device" b.bin
    jq -e --argjson size "$size" '.result == "ok" and .changed_bytes == 10 and .written_bytes > 0 and
           .written_bytes < $size / 16' out.txt >/dev/null || fail "$device: $(cat out.txt)"
    contains err.txt "10 bytes differed"
    cmp b.bin <(head -c "$size" c.img) || fail "$device: the chip does not hold the file"
    run 0 --port sim --sim-image c.img --changed program "$device" b.bin
    contains out.txt "the chip holds the data already: nothing written"
  done <<'EOF2'
I2C/24Cxxx/24C512    (128)|65536
EEPROM/AT28Cxxx/AT28C256  (64)|32768
Flash  AT29C/29EExxx/AT29C040A    (256)|524288
29F040|524288
EOF2
  # Flash: a byte that must gain a bit needs an erase; the chip is left as it was.
  cp c.img kept.img
  printf '\xFF' | dd of=b.bin bs=1 seek=3 conv=notrunc status=none
  run 1 --port sim --sim-image c.img --changed program 29F040 b.bin
  contains err.txt "an erase is needed first: at 0x000003 the chip holds 0x00 and the file 0xFF"
  cmp c.img kept.img || fail "the flash was written"
  run 2 --port sim --changed program 27C256 a.bin
  contains err.txt "writes the whole file"
  run 2 --port sim --changed --erase program 29F040 a.bin
  contains err.txt "--changed goes with program, without --erase"
}

"case_$case_name"
echo "1 passed, 0 failed"
