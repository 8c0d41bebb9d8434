#!/usr/bin/env bash
# pagomet on large files against `wc -l` on the same file, warm page cache, side by side: each
# pair runs in turn (A B A B ...) for a number of rounds, and the table gives the median wall
# time of each and the median of the per-round ratios. The files: 256 MiB and 1 GiB of CR LF
# lines of 64 bytes with a form feed every 60 lines, and 1 GiB of the same lines ended by a lone
# line feed, counted with /U. Then pagomet's peak memory on the 1 GiB file and on a 1 MiB one.
# (bench/run.sh times the other shapes of text and the other program.)
#
# Usage: bench/pagomet_large.sh [path/to/pagomet [ROUNDS]]   (default: the release build, 11)
# Needs bash, python3, /usr/bin/time and about 2.3 GiB in $TMPDIR (and as much free memory).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pagomet="${1:-$top/build/release/pagomet/pagomet}"
rounds="${2:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, sys

work = sys.argv[1]
MiB = 1024 * 1024

def write(name, unit, size):
    """Writes `unit` over and over, cut at `size` bytes."""
    chunk = unit * max(1, (4 * MiB) // len(unit))
    with open(os.path.join(work, name), "wb") as f:
        left = size
        while left > 0:
            piece = chunk[:left]
            f.write(piece)
            left -= len(piece)

line = b"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed.\r\n"  # 64 bytes
page = line * 59 + b"\f" + line
write("SMALL.TXT", page, MiB)
write("BENCH256.TXT", page, 256 * MiB)
write("BENCH1G.TXT", page, 1024 * MiB)
write("LINUX1G.TXT", page.replace(b"\r\n", b"\n"), 1024 * MiB)
PY

python3 - "$work" "$pagomet" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time

work, pagomet, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])

def wall(command):
    """Wall seconds of one run, its output thrown away."""
    start = time.perf_counter()
    subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

pairs = [
    ("pagomet BENCH256.TXT", [pagomet, "BENCH256.TXT"], ["wc", "-l", "BENCH256.TXT"]),
    ("pagomet BENCH1G.TXT", [pagomet, "BENCH1G.TXT"], ["wc", "-l", "BENCH1G.TXT"]),
    ("pagomet /U LINUX1G.TXT", [pagomet, "/U", "LINUX1G.TXT"], ["wc", "-l", "LINUX1G.TXT"]),
]
print("%-28s %9s %9s %19s" % ("A vs wc -l on the file", "A s", "wc -l s", "A/B (min-max)"))
for label, a, b in pairs:
    wall(a)  # warms the page cache
    wall(b)
    walls_a, walls_b, ratios = [], [], []
    for _ in range(rounds):
        wall_a = wall(a)
        wall_b = wall(b)
        walls_a.append(wall_a)
        walls_b.append(wall_b)
        ratios.append(wall_a / wall_b)
    print("%-28s %9.4f %9.4f %6.2f (%.2f-%.2f)" % (
        label, statistics.median(walls_a), statistics.median(walls_b),
        statistics.median(ratios), min(ratios), max(ratios)), flush=True)

for name in ("BENCH1G.TXT", "SMALL.TXT"):
    report = os.path.join(work, "memory")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, pagomet, name], cwd=work,
                   stdout=subprocess.DEVNULL, check=True)
    print("pagomet %-20s peak %6s KiB" % (name, open(report).read().split()[-1]))
PY
