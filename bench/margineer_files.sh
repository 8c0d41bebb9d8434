#!/usr/bin/env bash
# Times margineer over 20,000 small text files (1 to 8 KB), given one quoted wildcard so that it
# expands it itself, at the default verbosity and at /V0, against `LC_ALL=C wc -L` over the same
# files: warm cache, the three commands in turn in every round, and the median wall time of
# each with the median of the per-round ratios to `wc -L`.
# Usage: bench/margineer_files.sh [path/to/margineer]   (default: the release build)
#        ROUNDS=21 bench/margineer_files.sh              (default: 11 rounds)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
margineer="${1:-$top/build/release/margineer/margineer}"
rounds="${ROUNDS:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
python3 - "$work/files" <<'PY'
import os, random, sys
random.seed(1)
words = "the quick brown fox jumps over a lazy dog while margins and pitches wait".split()
for i in range(20000):
    size = random.randint(1024, 8192)
    out = bytearray()
    while len(out) < size:
        line = " ".join(random.choice(words) for _ in range(random.randint(3, 12)))
        if random.random() < 0.2:
            line = "\t" + line
        out += line.encode() + b"\r\n"
    with open(os.path.join(sys.argv[1], "F%05d.TXT" % i), "wb") as f:
        f.write(out[:size])
PY
cd "$work/files"
mapfile -t names < <(ls)

run() {  # which: 0 margineer, 1 margineer /V0, 2 wc -L
  case "$1" in
    0) "$margineer" '*.TXT' > /dev/null || true ;;
    1) "$margineer" '*.TXT' /V0 > /dev/null || true ;;
    2) LC_ALL=C wc -L "${names[@]}" > /dev/null ;;
  esac
}
seconds() {  # which: the wall time of one run, in seconds
  local start end
  start=$EPOCHREALTIME
  run "$1"
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for which in 0 1 2; do run "$which"; done  # warm the cache
: > "$work/t0"; : > "$work/t1"; : > "$work/t2"; : > "$work/r0"; : > "$work/r1"
for _ in $(seq "$rounds"); do
  t0=$(seconds 0); t1=$(seconds 1); t2=$(seconds 2)
  echo "$t0" >> "$work/t0"; echo "$t1" >> "$work/t1"; echo "$t2" >> "$work/t2"
  awk -v a="$t0" -v b="$t2" 'BEGIN { print a / b }' >> "$work/r0"
  awk -v a="$t1" -v b="$t2" 'BEGIN { print a / b }' >> "$work/r1"
done
printf '%-28s median %7.3f s\n' "LC_ALL=C wc -L *.TXT" "$(median < "$work/t2")"
printf '%-28s median %7.3f s   %5.3f x wc -L\n' "margineer '*.TXT'" \
  "$(median < "$work/t0")" "$(median < "$work/r0")"
printf '%-28s median %7.3f s   %5.3f x wc -L\n' "margineer '*.TXT' /V0" \
  "$(median < "$work/t1")" "$(median < "$work/r1")"
echo "($rounds rounds, each command once per round in turn; ratios are medians of the rounds' own)"
