#!/usr/bin/env bash
# Whole-program timing of both programs against the tools that do the nearest job, side by side
# in one run on a warm page cache: each workload runs its pair in turn (A B A B ...) for a number
# of rounds, and the table gives the median wall time of each and the median of the per-round
# ratios A/B (wall and CPU time).
#
#   pagomet on 256 MiB and 1 GiB of CR LF lines of 64 bytes, a form feed every 60 lines, against
#     `wc -l` and `cat > /dev/null`; then, against `wc -l`, 1 GiB each of 2-byte lines (CR LF
#     alone), lines of 63 bytes ended by a carriage return alone, a form feed at the start of
#     every line, nothing but form feeds, and lines of 100 KB; with a printable width (/C80, and
#     /U /C80) against the same run without it, on the lines of 64 bytes, of 2 and of 100 KB;
#   margineer over 20,000 files of 1 to 8 KB, one quoted wildcard that it expands itself, at the
#     default verbosity and at /V0, against `LC_ALL=C wc -L` given the same files, and with /U;
#   margineer /U over 20,000 files of UTF-8 text of mostly two- and three-byte characters, and
#     over the same texts in UTF-16, against `LC_ALL=C.UTF-8 wc -L` given the UTF-8 files (it
#     reads no UTF-16; like margineer it counts East Asian wide characters 2 and marks 0 and
#     moves tabs to the next multiple of 8);
#   each program's workloads against bench/read_floor.cpp, the open+fstat+read+close of the same
#     files and nothing else: how far a scan is from the reading alone;
#   with BENCH_BEFORE=DIR (the build folder of another tree, e.g. build/release of an older
#     commit), each program workload also runs against that build's program: after/before;
#   start-up of runs that open nothing (`pagomet NOSUCH.TXT` in an empty folder,
#     `margineer --version`): a loop of that many runs against the same loop of `/bin/true`.
#
# Usage: [BENCH_BEFORE=DIR] [BENCH_ONLY=REGEX] [BENCH_INPUTS=DIR] bench/run.sh [ROUNDS]
#   (default 11 rounds; about five minutes in all). BENCH_ONLY keeps the workloads whose label
#   matches; BENCH_INPUTS keeps the inputs in DIR, made there once and used again after.
# Builds the release preset first; needs bash, python3, cmake and about 7 GiB in $TMPDIR (and as
# much free memory, so that the inputs stay in the page cache).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-11}"

echo "== building the release preset"
(cd "$top" && cmake --preset release > /dev/null && cmake --build --preset release > /dev/null)
pagomet="$top/build/release/pagomet/pagomet"
margineer="$top/build/release/margineer/margineer"
before="${BENCH_BEFORE:-}"

if [ -n "${BENCH_INPUTS:-}" ]; then
  work="$BENCH_INPUTS"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
floor="$work/read_floor"
"${CXX:-c++}" -O2 -o "$floor" "$top/bench/read_floor.cpp"

echo "== making the inputs in $work"
[ -f "$work/.made" ] || python3 - "$work" <<'PY'
import os, random, sys

work = sys.argv[1]
line = b"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed.\r\n"  # 64 bytes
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

page = line * 59 + b"\f" + line
write("BENCH256.TXT", page, 256 * MiB)
write("BENCH1G.TXT", page, 1024 * MiB)
write("SHORT.TXT", b"\r\n", 1024 * MiB)
write("CRONLY.TXT", line[:-1], 1024 * MiB)
write("FFLINES.TXT", b"\f" + line[1:], 1024 * MiB)
write("FFONLY.TXT", b"\f", 1024 * MiB)
write("LONG.TXT", (b"x" * 99 + b" ") * 1000 + b"\r\n", 1024 * MiB)

files = os.path.join(work, "files")
os.mkdir(files)
random.seed(1)
words = "the quick brown fox jumps over a lazy dog while margins and pitches wait".split()
for i in range(20000):
    size = random.randint(1024, 8192)
    out = bytearray()
    while len(out) < size:
        text = " ".join(random.choice(words) for _ in range(random.randint(3, 12)))
        if random.random() < 0.2:
            text = "\t" + text
        out += text.encode() + b"\r\n"
    with open(os.path.join(files, "F%05d.TXT" % i), "wb") as f:
        f.write(out[:size])

# Unicode text: words of Greek and Cyrillic (two bytes a letter) and Japanese (three), a few
# ASCII ones between; the same texts in UTF-8 and in UTF-16 with its byte order mark.
unicode_words = ("καλημέρα κόσμε γράμμα σελίδα привет мир строка страница поле "
                 "日本語 文字 幅 余白 印刷 頁 行 and of").split()
for name in ("utf8", "utf16"):
    os.mkdir(os.path.join(work, name))
random.seed(2)
for i in range(20000):
    size = random.randint(1024, 8192)
    lines, length = [], 0
    while length < size:
        lines.append(" ".join(random.choice(unicode_words) for _ in range(random.randint(3, 10))))
        length += len(lines[-1].encode()) + 2
    out = "\r\n".join(lines) + "\r\n"
    name = "U%05d.TXT" % i
    with open(os.path.join(work, "utf8", name), "wb") as f:
        f.write(out.encode())
    with open(os.path.join(work, "utf16", name), "wb") as f:
        f.write(b"\xff\xfe" + out.encode("utf-16-le"))
os.mkdir(os.path.join(work, "empty"))
open(os.path.join(work, ".made"), "w").close()
PY

# One workload a line: label, folder, command A, command B (tab-separated; the commands are run
# by bash, so quoting and redirection work as typed).
loops=1000
loop() { echo "for ((i = 0; i < $loops; i++)); do $1 > /dev/null; done"; }
tab=$'\t'
{
  for file in BENCH256.TXT BENCH1G.TXT; do
    echo "pagomet $file vs wc -l${tab}.${tab}'$pagomet' $file > /dev/null${tab}wc -l $file > /dev/null"
    echo "pagomet $file vs cat${tab}.${tab}'$pagomet' $file > /dev/null${tab}cat $file > /dev/null"
  done
  for file in SHORT.TXT CRONLY.TXT FFLINES.TXT FFONLY.TXT LONG.TXT; do
    echo "pagomet $file vs wc -l${tab}.${tab}'$pagomet' $file > /dev/null${tab}wc -l $file > /dev/null"
  done
  # A printable width: every line measured, its rows counted, against the count by lines.
  for file in BENCH1G.TXT SHORT.TXT LONG.TXT; do
    echo "pagomet $file /C80 vs without${tab}.${tab}'$pagomet' $file /C80 > /dev/null${tab}'$pagomet' $file > /dev/null"
  done
  echo "pagomet /U BENCH1G.TXT /C80 vs /U${tab}.${tab}'$pagomet' /U BENCH1G.TXT /C80 > /dev/null${tab}'$pagomet' /U BENCH1G.TXT > /dev/null"
  for file in BENCH256.TXT BENCH1G.TXT SHORT.TXT CRONLY.TXT FFLINES.TXT FFONLY.TXT LONG.TXT; do
    echo "pagomet $file vs read floor${tab}.${tab}'$pagomet' $file > /dev/null${tab}'$floor' $file > /dev/null"
    [ -z "$before" ] ||
      echo "pagomet $file after/before${tab}.${tab}'$pagomet' $file > /dev/null${tab}'$before/pagomet/pagomet' $file > /dev/null"
  done
  echo "margineer '*.TXT' vs wc -L${tab}files${tab}'$margineer' '*.TXT' > /dev/null${tab}LC_ALL=C wc -L *.TXT > /dev/null"
  echo "margineer '*.TXT' /V0 vs wc -L${tab}files${tab}'$margineer' '*.TXT' /V0 > /dev/null${tab}LC_ALL=C wc -L *.TXT > /dev/null"
  echo "margineer '*.TXT' /U vs wc -L${tab}files${tab}'$margineer' '*.TXT' /U > /dev/null${tab}LC_ALL=C wc -L *.TXT > /dev/null"
  echo "margineer /U UTF-8 vs wc -L${tab}utf8${tab}'$margineer' '*.TXT' /U > /dev/null${tab}LC_ALL=C.UTF-8 wc -L *.TXT > /dev/null"
  echo "margineer /U UTF-16 vs wc -L UTF-8${tab}utf16${tab}'$margineer' '*.TXT' /U > /dev/null${tab}LC_ALL=C.UTF-8 wc -L ../utf8/*.TXT > /dev/null"
  # Against the floor: every workload of margineer over many small files, at each verbosity.
  for row in "files${tab}" "files${tab}/V0" "files${tab}/U" "utf8${tab}/U /V0" "utf8${tab}/U" \
    "utf8${tab}/U /V2" "utf8${tab}/U /V3" "utf16${tab}/U /V0" "utf16${tab}/U"; do
    folder="${row%%$tab*}"
    switches="${row#*$tab}"
    echo "margineer $folder $switches vs open+read floor${tab}$folder${tab}'$margineer' '*.TXT' $switches > /dev/null${tab}'$floor' *.TXT > /dev/null"
    [ -z "$before" ] ||
      echo "margineer $folder $switches after/before${tab}$folder${tab}'$margineer' '*.TXT' $switches > /dev/null${tab}'$before/margineer/margineer' '*.TXT' $switches > /dev/null"
  done
  echo "$loops x pagomet NOSUCH.TXT vs true${tab}empty${tab}$(loop "'$pagomet' NOSUCH.TXT")${tab}$(loop /bin/true)"
  echo "$loops x margineer --version vs true${tab}empty${tab}$(loop "'$margineer' --version")${tab}$(loop /bin/true)"
  # Start-up of the static-pie programs above (the archive for any Linux) against the
  # dynamically linked ones of the Debian package, built by the package preset.
  (cd "$top" && cmake --preset package > /dev/null &&
    cmake --build build/package --target margineer pagomet > /dev/null)
  deb="$top/build/package"
  echo "$loops x margineer --version static/.deb${tab}empty${tab}$(loop "'$margineer' --version")${tab}$(loop "'$deb/margineer/margineer' --version")"
  echo "$loops x pagomet NOSUCH.TXT static/.deb${tab}empty${tab}$(loop "'$pagomet' NOSUCH.TXT")${tab}$(loop "'$deb/pagomet/pagomet' NOSUCH.TXT")"
  echo "$loops x .deb margineer --version vs true${tab}empty${tab}$(loop "'$deb/margineer/margineer' --version")${tab}$(loop /bin/true)"
} > "$work/workloads"

echo "== timing, $rounds rounds of each pair after one warm-up"
python3 - "$work" "$rounds" <<'PY'
import os, re, resource, statistics, subprocess, sys, time

work, rounds = sys.argv[1], int(sys.argv[2])

def run(command, folder):
    """Wall and CPU seconds of one run of a bash command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(["bash", "-c", command], cwd=os.path.join(work, folder),
                          stdin=subprocess.DEVNULL)
    if done.returncode in (126, 127):
        sys.exit("cannot run: " + command)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu

print("%-40s %9s %9s %13s %6s" % ("workload (A vs B)", "A s", "B s", "A/B wall", "cpu"))
for entry in open(os.path.join(work, "workloads")):
    label, folder, a, b = entry.rstrip("\n").split("\t")
    if os.environ.get("BENCH_ONLY") and not re.search(os.environ["BENCH_ONLY"], label):
        continue
    run(a, folder)
    run(b, folder)
    walls_a, walls_b, wall_ratios, cpu_ratios = [], [], [], []
    for _ in range(rounds):
        wall_a, cpu_a = run(a, folder)
        wall_b, cpu_b = run(b, folder)
        walls_a.append(wall_a)
        walls_b.append(wall_b)
        wall_ratios.append(wall_a / wall_b)
        cpu_ratios.append(cpu_a / cpu_b if cpu_b > 0 else float("nan"))
    print("%-40s %9.4f %9.4f %6.2f (%.2f-%.2f) %6.2f" % (
        label, statistics.median(walls_a), statistics.median(walls_b),
        statistics.median(wall_ratios), min(wall_ratios), max(wall_ratios),
        statistics.median(cpu_ratios)), flush=True)
PY
