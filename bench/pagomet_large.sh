#!/usr/bin/env bash
# Times pagomet on a 1 GiB text file of CR LF lines (about 60 characters, a form feed every 60
# lines) against `wc -l` on the same file, in one run, warm cache; and pagomet's peak memory on
# that file and on a 1 MiB one.
# Usage: bench/pagomet_large.sh [path/to/pagomet]   (default: the release build)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pagomet="${1:-$top/build/release/pagomet/pagomet}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, sys
line = b"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed.\r\n"  # 64 bytes
page = line * 59 + b"\f" + line
with open(os.path.join(sys.argv[1], "SMALL.TXT"), "wb") as f:
    f.write((page * (1024 * 1024 // len(page) + 1))[: 1024 * 1024])
chunk = page * 4096
with open(os.path.join(sys.argv[1], "LARGE.TXT"), "wb") as f:
    left = 1024 ** 3
    while left > 0:
        f.write(chunk[:left])
        left -= min(left, len(chunk))
PY
cd "$work"
measure() {  # label, command...: best wall time of 5 runs, and peak memory
  local label="$1" best="" rss=""
  shift
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/t" "$@" > "$work/out" 2>&1 || true
    read -r secs kib < <(tail -n 1 "$work/t")
    if [ -z "$best" ] || awk "BEGIN{exit !($secs < $best)}"; then best=$secs; fi
    rss=$kib
  done
  printf '%-28s %6.3f s   peak %6d KiB\n' "$label" "$best" "$rss"
}
cat LARGE.TXT > /dev/null   # warm the cache
measure "pagomet LARGE.TXT" "$pagomet" LARGE.TXT
tr -d '\r' < "$work/out" | tail -n 1
measure "wc -l LARGE.TXT" wc -l LARGE.TXT
measure "cat LARGE.TXT > /dev/null" cat LARGE.TXT
measure "pagomet SMALL.TXT" "$pagomet" SMALL.TXT
