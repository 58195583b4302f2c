#!/usr/bin/env bash
# Host time of `tilvar-cli verify` with the full difference list against the
# plain verify (--first) on a 4 MiB virtual chip (27C322): the plain verify on
# a chip that matches, the full list on the same chip with 10,000 bytes changed.
#   bench/cli_verify.sh [path/to/tilvar-cli]   (default build/cli/tilvar-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/cli/tilvar-cli}
[ -x "$cli" ] || { echo "build tilvar-cli first (or pass its path)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c 4194304 /dev/urandom >data.bin
cp data.bin chip.img
cp data.bin changed.img
# 10,000 bytes changed at spread addresses (inverted, so they differ).
python3 - <<'PY'
import random
random.seed(1)
b = bytearray(open("changed.img", "rb").read())
for a in random.sample(range(len(b)), 10000):
    b[a] ^= 0xFF
open("changed.img", "wb").write(b)
PY

plain="$cli --quiet --port sim --sim-image chip.img --first verify 27C322 data.bin"
full="$cli --quiet --port sim --sim-image changed.img --diff diff.txt verify 27C322 data.bin"
$plain
$full >/dev/null 2>&1 || true
[ "$(wc -l <diff.txt)" = 10000 ] || { echo "the list holds $(wc -l <diff.txt) lines" >&2; exit 1; }
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 5 -i -n "plain verify" "$plain" -n "full difference list" "$full"
else
  for name in plain full; do
    cmd=${!name}
    start=$(date +%s.%N)
    for _ in 1 2 3; do $cmd >/dev/null 2>&1 || true; done
    end=$(date +%s.%N)
    echo "$name: $(echo "($end - $start) / 3" | bc -l | cut -c1-6) s per run"
  done
fi
