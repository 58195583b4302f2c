#!/usr/bin/env bash
# Whole-process time of `tilvar-cli convert` of a 4 MiB Intel HEX file to
# binary, side by side with `objcopy -I ihex -O binary` on the same file.
#   bench/cli_convert.sh [path/to/tilvar-cli]   (default build/cli/tilvar-cli)
# Uses hyperfine when it is installed, else a timed loop of 10 runs each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/cli/tilvar-cli}
[ -x "$cli" ] || { echo "build tilvar-cli first (or pass its path)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 4 MiB of varied bytes, as objcopy writes HEX: 16-byte records, type 04 records.
head -c 4194304 /dev/urandom >data.bin
objcopy -I binary -O ihex data.bin data.hex
echo "input: data.hex, $(stat -c %s data.hex) bytes, $(wc -l <data.hex) records"

# Both must produce the same bytes before their times mean anything.
"$cli" --quiet convert data.hex ours.bin
objcopy -I ihex -O binary data.hex theirs.bin
cmp data.bin ours.bin
cmp data.bin theirs.bin

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs 15 \
    -n tilvar-cli "$cli --quiet convert data.hex ours.bin" \
    -n objcopy "objcopy -I ihex -O binary data.hex theirs.bin"
else
  for name in tilvar-cli objcopy; do
    start=$(date +%s%N)
    for _ in $(seq 10); do
      if [ $name = tilvar-cli ]; then "$cli" --quiet convert data.hex ours.bin
      else objcopy -I ihex -O binary data.hex theirs.bin; fi
    done
    end=$(date +%s%N)
    echo "$name: $(( (end - start) / 10000000 )) ms per run (mean of 10)"
  done
fi
