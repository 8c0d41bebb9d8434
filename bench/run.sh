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
#   margineer /U over 2,000 files of 2 to 8 KB of each script (Greek, CJK, English with typographic
#     punctuation, Hangul, kana, Hebrew with points, Thai, Devanagari, Arabic with vowel marks,
#     emoji, and the manual pages in Japanese, Korean, Russian and German that the machine has,
#     rendered for a terminal), at /V0 to /V3 against the floor, at /V0 against
#     `LC_ALL=C.UTF-8 wc -L`, and in UTF-16 against the floor;
#   with BENCH_BEFORE=DIR (the build folder of another tree, e.g. build/release of an older
#     commit), each program workload also runs against that build's program: after/before;
#   instructions a character by callgrind (valgrind) over 200 files of each set, when valgrind
#     is there and neither BENCH_ONLY nor BENCH_NO_CALLGRIND is set;
#   with BENCH_ARM64=1, the arm64 programs' guest instructions under qemu-aarch64 (counted by
#     bench/guest_instructions.cpp, a plugin of qemu's), every set's build against the plain
#     set's alone, and against BENCH_BEFORE_ARM64=DIR (another tree's arm64 build) when given;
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

# One folder of 2,000 files of 2 to 8 KB for each script of the table below, made here, and
# rendered manual pages in four languages where the machine has them (their bold and underlined
# words are overstruck with backspaces, as a terminal's renderer writes them); each again in
# UTF-16, under scripts16/.
[ -f "$work/.made-scripts" ] || python3 - "$work" <<'PY'
import glob, gzip, os, random, subprocess, sys

work = sys.argv[1]

def chars(*ranges):
    return [chr(c) for first, last in ranges for c in range(first, last + 1)]

def words_of(letters, marks=(), mark_rate=0.0, lengths=(2, 8)):
    def word():
        out = []
        for _ in range(random.randint(*lengths)):
            out.append(random.choice(letters))
            if marks and random.random() < mark_rate:
                out.append(random.choice(marks))
        return "".join(out)
    return word

def english():
    word = random.choice("the quick brown fox jumps over a lazy dog while margins wait".split())
    pick = random.random()
    if pick < 0.15:
        return "\u201c" + word + "\u201d"
    if pick < 0.25:
        return word + "\u2019s"
    if pick < 0.32:
        return word + " \u2014"
    if pick < 0.36:
        return word + "\u2026"
    return word

emoji = chars((0x1F600, 0x1F64F), (0x1F300, 0x1F5FF), (0x1F680, 0x1F6C5))
def emoji_word():
    pick = random.random()
    if pick < 0.1:
        return "\u2764\ufe0f"
    if pick < 0.2:
        return "\U0001F469\u200d\U0001F4BB"
    return "".join(random.choice(emoji) for _ in range(random.randint(1, 4)))

scripts = {
    "greek": words_of(chars((0x3B1, 0x3C9), (0x3AC, 0x3AF))),
    "cjk": words_of(chars((0x4E00, 0x9FFF)), lengths=(1, 4)),
    "english": english,
    "hangul": words_of(chars((0xAC00, 0xD7A3)), lengths=(1, 4)),
    "kana": words_of(chars((0x3041, 0x3096), (0x30A1, 0x30FA), (0x30FC, 0x30FC)), lengths=(2, 6)),
    "hebrew": words_of(chars((0x5D0, 0x5EA)), chars((0x5B0, 0x5BC)), 0.3),
    "thai": words_of(chars((0xE01, 0xE2E)), chars((0xE31, 0xE31), (0xE34, 0xE3A), (0xE48, 0xE4B)), 0.35),
    "devanagari": words_of(chars((0x915, 0x939)), chars((0x93E, 0x94D), (0x902, 0x902)), 0.5),
    "arabic": words_of(chars((0x627, 0x64A)), chars((0x64B, 0x652)), 0.6),
    "emoji": emoji_word,
}

def write_set(name, text_of):
    """2,000 files of 2 to 8 KB in UTF-8 under scripts/NAME, the same in UTF-16 under scripts16."""
    for top in ("scripts", "scripts16"):
        os.makedirs(os.path.join(work, top, name), exist_ok=True)
    for i in range(2000):
        size = random.randint(2048, 8192)
        text = text_of(size)
        name_i = "S%04d.TXT" % i
        with open(os.path.join(work, "scripts", name, name_i), "wb") as f:
            f.write(text.encode())
        with open(os.path.join(work, "scripts16", name, name_i), "wb") as f:
            f.write(b"\xff\xfe" + text.encode("utf-16-le"))

random.seed(3)
for name, word in scripts.items():
    def text_of(size, word=word):
        lines, length = [], 0
        while length < size:
            line = " ".join(word() for _ in range(random.randint(3, 10)))
            lines.append(line)
            length += len(line.encode()) + 2
        return "\r\n".join(lines) + "\r\n"
    write_set(name, text_of)

for language in ("ja", "ko", "ru", "de"):
    pages = sorted(glob.glob("/usr/share/man/%s/man[18]/*.gz" % language))
    rendered = []
    for page in pages:
        done = subprocess.run(["man", "-Tutf8", "-l", page], capture_output=True,
                              env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        if done.returncode == 0 and done.stdout:
            rendered.append(done.stdout.decode("utf-8", "replace"))
    if not rendered:
        print("no %s manual pages here: no row for them" % language)
        continue
    lines = [line for page in rendered for line in page.split("\n")]
    at = [0]
    def text_of(size):
        out, length = [], 0
        while length < size:
            out.append(lines[at[0] % len(lines)])
            at[0] += 1
            length += len(out[-1].encode()) + 1
        return "\n".join(out) + "\n"
    write_set("man-" + language, text_of)
open(os.path.join(work, ".made-scripts"), "w").close()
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
  # A row of each script against the floor and against wc -L (at /V0, /V1, /V2 and /V3 for the
  # UTF-8, /V0 for the UTF-16), before/after with BENCH_BEFORE.
  for dir in "$work"/scripts/*/; do
    name="$(basename "$dir")"
    for switches in "/U /V0" "/U /V1" "/U /V2" "/U /V3"; do
      echo "$name $switches vs floor${tab}scripts/$name${tab}'$margineer' '*.TXT' $switches > /dev/null${tab}'$floor' *.TXT > /dev/null"
    done
    echo "$name /U /V0 vs wc -L${tab}scripts/$name${tab}'$margineer' '*.TXT' /U /V0 > /dev/null${tab}LC_ALL=C.UTF-8 wc -L *.TXT > /dev/null"
    echo "$name UTF-16 /U /V0 vs floor${tab}scripts16/$name${tab}'$margineer' '*.TXT' /U /V0 > /dev/null${tab}'$floor' *.TXT > /dev/null"
    [ -z "$before" ] || {
      echo "$name /U /V0 after/before${tab}scripts/$name${tab}'$margineer' '*.TXT' /U /V0 > /dev/null${tab}'$before/margineer/margineer' '*.TXT' /U /V0 > /dev/null"
      echo "$name UTF-16 /U /V0 after/before${tab}scripts16/$name${tab}'$margineer' '*.TXT' /U /V0 > /dev/null${tab}'$before/margineer/margineer' '*.TXT' /U /V0 > /dev/null"
    }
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

# Instructions a character, counted by callgrind (valgrind) over the first 200 files of each
# script: the whole program's, and beyond the open+read floor's on the same files.
if command -v valgrind > /dev/null && [ -z "${BENCH_ONLY:-}${BENCH_NO_CALLGRIND:-}" ]; then
  echo "== instructions a character (callgrind, 200 files of each script, /U /V0)"
  python3 - "$work" "$margineer" "$floor" <<'PY'
import glob, os, re, subprocess, sys, tempfile

work, margineer, floor = sys.argv[1:4]

def instructions(command, folder):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out + "/cg"]
                       + command, cwd=folder, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        summary = open(out + "/cg").read()
        return int(re.search(r"^summary: (\d+)", summary, re.M).group(1))

print("%-28s %10s %12s %12s" % ("text", "characters", "Ir/char", "beyond floor"))
rows = [("ascii", os.path.join(work, "files"), "utf-8")]
rows += [(os.path.basename(d), d, "utf-8") for d in sorted(glob.glob(work + "/scripts/*"))]
rows += [(os.path.basename(d) + " UTF-16", d, "utf-16") for d in sorted(glob.glob(work + "/scripts16/*"))]
for label, folder, encoding in rows:
    names = sorted(os.listdir(folder))[:200]
    count = sum(len(open(os.path.join(folder, n), "rb").read().decode(encoding, "replace"))
                for n in names)
    with tempfile.TemporaryDirectory(dir=work) as subset:  # one wildcard, as in the timed rows
        for n in names:
            os.link(os.path.join(folder, n), os.path.join(subset, n))
        program = instructions([margineer, "*.TXT", "/U", "/V0"], subset)
        reading = instructions([floor] + names, subset)
    print("%-28s %10d %12.1f %12.1f" % (label, count, program / count, (program - reading) / count),
          flush=True)
PY
fi

# arm64, with BENCH_ARM64=1: the guest instructions of the arm64 programs under qemu-aarch64,
# counted by bench/guest_instructions.cpp (a plugin of qemu's code generator), over the first 200
# files of each set at /U /V0: the build of every set (NEON chosen) against a build of the plain
# set alone, and against BENCH_BEFORE_ARM64 (another tree's arm64 build folder) when given.
if [ -n "${BENCH_ARM64:-}" ] && command -v qemu-aarch64 > /dev/null; then
  echo "== arm64 guest instructions (qemu-aarch64, 200 files of each set, /U /V0)"
  (cd "$top" && cmake --preset arm64 > /dev/null && cmake --build --preset arm64 --target margineer > /dev/null &&
    cmake --preset arm64 -B build/arm64-plain -DPROJECT_INSTRUCTION_SETS=plain -DPROJECT_TESTS=OFF > /dev/null &&
    cmake --build build/arm64-plain --target margineer > /dev/null)
  "${CXX:-c++}" -std=c++20 -shared -fPIC -O2 -o "$work/guest_instructions.so" "$top/bench/guest_instructions.cpp"
  python3 - "$work" "$top/build/arm64/margineer/margineer" "$top/build/arm64-plain/margineer/margineer" \
    "${BENCH_BEFORE_ARM64:+$BENCH_BEFORE_ARM64/margineer/margineer}" <<'PY'
import glob, os, re, subprocess, sys, tempfile

work, neon, plain, before = sys.argv[1:5]
plugin = os.path.join(work, "guest_instructions.so")

def guest(program, folder):
    done = subprocess.run(["qemu-aarch64", "-plugin", plugin, program, "*.TXT", "/U", "/V0"],
                          cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.search(r"guest instructions: (\d+)", done.stderr).group(1))

print("%-24s %14s %14s %8s %s" % ("set", "NEON", "plain", "ratio", "NEON/before" if before else ""))
folders = [os.path.join(work, "utf8"), os.path.join(work, "utf16")]
folders += sorted(glob.glob(work + "/scripts/*")) + sorted(glob.glob(work + "/scripts16/*"))
for folder in folders:
    label = os.path.relpath(folder, work)
    with tempfile.TemporaryDirectory(dir=work) as subset:
        for n in sorted(os.listdir(folder))[:200]:
            os.link(os.path.join(folder, n), os.path.join(subset, n))
        a, b = guest(neon, subset), guest(plain, subset)
        extra = " %8.2f" % (a / guest(before, subset)) if before else ""
        print("%-24s %14d %14d %8.2f%s" % (label, a, b, a / b, extra), flush=True)
PY
fi
