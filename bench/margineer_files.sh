#!/usr/bin/env bash
# Times margineer over 20,000 small text files (1 to 8 KB), given one quoted wildcard so that it
# expands it itself, against `LC_ALL=C wc -L` over the same files, in one run, warm cache.
# Usage: bench/margineer_files.sh [path/to/margineer]   (default: the release build)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
margineer="${1:-$top/build/release/margineer/margineer}"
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
measure() {  # label, command...: best wall time of 5 runs, and peak memory
  local label="$1" best="" rss=""
  shift
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/t" "$@" > /dev/null 2>&1 || true
    read -r secs kib < <(tail -n 1 "$work/t")
    if [ -z "$best" ] || awk "BEGIN{exit !($secs < $best)}"; then best=$secs; fi
    rss=$kib
  done
  printf '%-28s %6.2f s   peak %6d KiB\n' "$label" "$best" "$rss"
}
"$margineer" '*.TXT' /V0 > /dev/null || true   # warm the cache
LC_ALL=C wc -L ./*.TXT > /dev/null
measure "margineer '*.TXT' /V0" "$margineer" '*.TXT' /V0
measure "margineer '*.TXT'" "$margineer" '*.TXT'
measure "LC_ALL=C wc -L *.TXT" env LC_ALL=C wc -L $(ls)
