#!/usr/bin/env python3
"""pagomet's page counts against the print system's text filter.

  print_filter_test.py corpus DIR [MANPAGE ...]
      Gathers the texts into DIR: the samples, the licence texts of the system, manual pages
      rendered by groff (the given ones and some of the system's, some at a wider line length),
      C headers with tabs, and made-up texts with lines of 80 to 300 characters, tabs,
      backspaces at the width and form feeds. Only texts the filter and pagomet are meant to
      print alike are kept (see EXCLUDED); each goes in twice, with line feeds and with CR LF.
  print_filter_test.py compare DIR PAGOMET GEOMETRY
      Prints every text of DIR with texttopdf at GEOMETRY, counts the PDF's pages with pdfinfo,
      and compares them with pagomet's count at the matching /N /C.

  print_filter_test.py centre MARGINEER TEXT...
      For Letter at 12 characters per inch and A4 at 10: takes the left margin margineer
      suggests for the sheet's width, prints each text with the filter at that margin (in
      points) and no right margin, and finds with pdftotext -bbox that the longest line's gaps
      to the left and right edges of the sheet differ by at most one character's width.

Exits 77 (skipped) where texttopdf or pdfinfo (pdftotext) is missing.
"""
import concurrent.futures
import glob
import gzip
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

FILTER = "/usr/lib/cups/filter/texttopdf"
GENERIC_PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"

# The filter's page at its own margins, as measured: without a PPD it prints on Letter; A4 needs
# a PPD that offers it. name: (options, PPD or None, lines per page, columns per line)
GEOMETRIES = {
    "letter-10cpi-6lpi": ("cpi=10 lpi=6", None, 60, 80),
    "letter-12cpi-8lpi": ("cpi=12 lpi=8", None, 80, 96),
    "a4-10cpi-6lpi": ("PageSize=A4 cpi=10 lpi=6", GENERIC_PPD, 64, 77),
    "a4-12cpi-8lpi": ("PageSize=A4 cpi=12 lpi=8", GENERIC_PPD, 85, 93),
}

EXCLUDED = """Left out of the comparison, since the two count them apart on purpose or by nature:
  a byte outside printable ASCII other than tab, backspace, line feed, form feed and the carriage
  return of a CR LF (the filter gives control bytes and bytes of other texts no column, and
  pagomet ends the text at a Ctrl-Z); a lone carriage return (the filter overprints, pagomet
  ends the line); a form feed that does not stand alone on its line (the filter breaks the page
  where it stands), a stretch between two form feeds of whole pages but one row, and a last
  stretch after a form feed of whole pages or of nothing (the filter prints the rest of a form
  feed's line as the first row of the next page, and a form feed ends even a page just begun).
"""


def skip(reason):
    print("skipped: " + reason)
    sys.exit(77)


def printable(data):
    """Whether data holds only what both print alike: printable ASCII, tab, backspace, line
    feed, form feed, and carriage returns only before a line feed."""
    if re.search(rb"[^\x08\x09\x0a\x0c\x20-\x7e\r]", data):
        return False
    return re.search(rb"\r(?!\n)", data) is None


def rows_of(line, width):
    """The rows of one line as the filter prints it: its column counts from each row's start."""
    column, rows = 0, 1
    for b in line:
        if b == 9:
            column = (column // 8 + 1) * 8
            if column >= width:
                rows, column = rows + 1, 0
        elif b == 8:
            column = max(column - 1, 0)
        else:
            if column == width:
                rows, column = rows + 1, 0
            column += 1
    return rows


def form_feeds_alike(data, lines_per_page, width):
    """Whether every form feed of data stands alone on a line, and the rows after each leave the
    two counts alike: the filter prints the rest of a form feed's line (here an empty row) at
    the top of the next page, and a form feed on a page it has just begun still ends that page,
    so a stretch between two form feeds of whole pages but one row, or a last stretch of whole
    pages (or of nothing), takes a page more there."""
    if b"\f" not in data:
        return True
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    rows = None  # rows since the last form feed, None before the first
    for line in lines:
        if b"\f" in line:
            if line != b"\f":
                return False
            if rows is not None and (rows + 1) % lines_per_page == 0:
                return False
            rows = 0
        elif rows is not None:
            rows += rows_of(line, width)
    return rows is None or rows % lines_per_page != 0


def alike_everywhere(data):
    return printable(data) and all(
        form_feeds_alike(data, n, c) for _, _, n, c in GEOMETRIES.values())


def render(manpage, line_length=None):
    opener = gzip.open if manpage.endswith(".gz") else open
    with opener(manpage, "rb") as f:
        source = f.read()
    command = ["groff", "-man", "-Tascii", "-Wall"]
    if line_length:
        command += ["-rLL=%dn" % line_length]
    result = subprocess.run(command, input=source, capture_output=True, timeout=60,
                            env=dict(os.environ, LC_ALL="C"))
    return result.stdout if result.returncode == 0 else b""


def made_up_texts():
    """Texts with lines of 80 to 300 characters, tabs and backspaces at and around the widths,
    pages filled exactly and form feeds between pages."""
    rng = random.Random(35)
    words = ("print page margin column row width line text form feed tab filter sheet "
             "paper letter pitch spacing report count").split()
    widths = sorted({c for _, _, _, c in GEOMETRIES.values()})
    lengths = sorted({n for _, _, n, _ in GEOMETRIES.values()})

    def line(n):
        s = ""
        while len(s) < n:
            s += rng.choice(words) + " "
        return s[:n].encode()

    texts = {}
    for i in range(24):
        texts["long%02d.txt" % i] = b"".join(
            line(rng.randint(80, 300)) + b"\n" for _ in range(rng.randint(20, 200)))
    for w in widths:
        for k, part in enumerate([b"\t", b"x\t", b"\b", b"\bx", b"\bxy", b" ", b"\t\t"]):
            body = b""
            for back in range(0, 12):
                body += b"x" * (w - back) + part + b"\n" + b"y" * rng.randint(0, 2 * w) + b"\n"
            texts["edge%d-%d.txt" % (w, k)] = body
        texts["under%d.txt" % w] = b"".join(
            b"_\b" + ch for ch in [bytes([c]) for c in line(w + 5)]) + b"\n"
    for n in lengths:
        for extra in (-1, 0, 1):
            texts["full%d%+d.txt" % (n, extra)] = b"line\n" * (n + extra)
            texts["fullw%d%+d.txt" % (n, extra)] = line(85) * 2 + b"\n" + b"z\n" * (n + extra - 3)
    for i in range(12):
        body = b""
        for _ in range(rng.randint(1, 6)):
            body += b"".join(line(rng.randint(0, 200)) + b"\n" for _ in range(rng.randint(1, 150)))
            body += b"\f\n"
        body += b"end\n"
        texts["ff%02d.txt" % i] = body
    # For each page, one line of tabs or backspaces at the width, with as many short lines as
    # take the rows to a full page, and to one row more: a row too many or too few is a page.
    for geometry, (_, _, n, w) in GEOMETRIES.items():
        probes = [b"x" * (w - 8) + b"\t", b"x" * (w - 9) + b"\t", b"x" * w + b"\t",
                  b"x" * w + b"\t" + b"y" * (w - 1), b"x" * w + b"\by", b"x" * w + b"\byz",
                  b"x" * (w + 1) + b"\b" * 5 + b"y" * (w + 4), b"x" * (w + 6) + b"\t" + b"y" * (w - 8),
                  b"x" * w + b" ", b"x" * (2 * w), b"x" * (2 * w + 1), b"_\bx" * w,
                  b"\t" * (w // 8), b"\b\b" + b"x" * (w + 1), b"x" * (w - 1) + b"\t\b\by"]
        for k, probe in enumerate(probes):
            for more in (0, 1):
                texts["probe-%s-%02d-%d.txt" % (geometry, k, more)] = (
                    probe + b"\n" + b"z\n" * (n - rows_of(probe, w) + more))
    return texts


def gather(directory, manpages):
    if not shutil.which("groff"):
        print("note: no groff: the rendered manual pages are left out")
        manpages = []
    os.makedirs(directory, exist_ok=True)
    texts = {}
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "..", "samples", "*"))):
        texts["sample-" + os.path.basename(path)] = open(path, "rb").read()
    seen = set()
    for path in sorted(glob.glob("/usr/share/common-licenses/*")):
        real = os.path.realpath(path)
        if real not in seen:
            seen.add(real)
            texts["licence-" + os.path.basename(path)] = open(path, "rb").read()
    system = sorted(glob.glob("/usr/share/man/man1/*.1.gz"))
    chosen = system[:: max(1, len(system) // 110)][:110]
    for i, page in enumerate(list(manpages) + chosen):
        wide = 130 if i % 3 == 2 else None
        name = "man-%s%s.txt" % (os.path.basename(page).split(".")[0], "-wide" if wide else "")
        texts[name] = render(page, wide)
    headers = [h for h in sorted(glob.glob("/usr/include/*.h"))
               if b"\t" in open(h, "rb").read()]
    for h in headers[:90]:
        texts["source-" + os.path.basename(h)] = open(h, "rb").read()
    made = made_up_texts()
    kept, left = 0, []
    real = 0
    for name, data in list(texts.items()) + [("made-" + k, v) for k, v in made.items()]:
        if not data or not alike_everywhere(data):
            left.append(name)
            continue
        unix = data.replace(b"\r\n", b"\n")
        stem = re.sub(r"[^A-Za-z0-9._-]", "_", name)
        with open(os.path.join(directory, stem + ".lf"), "wb") as f:
            f.write(unix)
        with open(os.path.join(directory, stem + ".crlf"), "wb") as f:
            f.write(unix.replace(b"\n", b"\r\n"))
        kept += 1
        real += not name.startswith("made-")
    print("%d texts kept (%d real, %d made up); %d left out: %s" %
          (kept, real, kept - real, len(left), " ".join(left) or "none"))
    print(EXCLUDED, end="")


def filter_pages(path, geometry):
    options, ppd, _, _ = GEOMETRIES[geometry]
    env = dict(os.environ, CONTENT_TYPE="text/plain")
    env.pop("PPD", None)
    if ppd:
        env["PPD"] = ppd
    printed = subprocess.run([FILTER, "1", "user", "title", "1", options, path], env=env,
                             capture_output=True, timeout=120)
    if printed.returncode != 0:
        return "filter failed: " + printed.stderr.decode(errors="replace")[-200:]
    if not printed.stdout:
        return 0  # nothing to print: no page
    with tempfile.NamedTemporaryFile(suffix=".pdf") as pdf:
        pdf.write(printed.stdout)
        pdf.flush()
        info = subprocess.run(["pdfinfo", pdf.name], capture_output=True, text=True, timeout=60)
    found = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
    return int(found.group(1)) if found else "no page count: " + info.stderr[-200:]


def pagomet_pages(pagomet, switches, files, size):
    result = subprocess.run([pagomet] + switches + files + size, capture_output=True, timeout=120)
    counts = {}
    for line in result.stdout.decode(errors="replace").split("\r\n"):
        found = re.match(r"With \d+ lines of \d+ columns per page, (.*) is (-?\d+) pages? long\.$",
                         line)
        if found:
            counts[found.group(1)] = int(found.group(2))
    return counts


def differences(n, w):
    """The differences the man page names, at n lines of w columns: a text, pagomet's switches,
    and the pages the filter and pagomet make of it, in this order."""
    fill = lambda k: b"z\n" * k
    return [
        ("a lone carriage return overprints there", b"x" * (w - 5) + b"\r" + b"y" * (w + 1) +
         b"\n" + fill(n - 2), ["/U"], 1, 2),
        ("lone line feeds end no line without /U", fill(n + 1), [], 2, 1),
        ("a control byte takes a column here", b"x" * w + b"\x01\n" + fill(n - 1), ["/U"], 1, 2),
        ("a byte of another text takes a column here",
         b"x" * w + b"\xff\r\n" + b"z\r\n" * (n - 1), [], 1, 2),
        ("a Ctrl-Z ends the text here", fill(10) + b"\x1a\n" + fill(n), ["/U"], 2, 1),
        ("a stretch of whole pages but one row between form feeds",
         b"a\n\f\n" + fill(n - 1) + b"\f\nend\n", ["/U"], 4, 3),
        ("a text that ends with a form-feed line", fill(10) + b"\f\n", ["/U"], 2, 1),
        ("a form feed inside a line", fill(10) + b"ab\fcd\n" + fill(n), ["/U"], 3, 2),
    ]


def check_differences(pagomet, geometry):
    """Each difference the man page names, as it says: False where one is otherwise."""
    _, _, n, w = GEOMETRIES[geometry]
    size = ["/%d" % n, "/C%d" % w]
    right = True
    with tempfile.TemporaryDirectory() as work:
        for k, (what, text, switches, there, here) in enumerate(differences(n, w)):
            path = os.path.join(work, "d%d.txt" % k)
            with open(path, "wb") as f:
                f.write(text)
            found = (filter_pages(path, geometry),
                     pagomet_pages(pagomet, switches, [path], size).get(path))
            as_said = found == (there, here)
            right &= as_said
            print("%s %s: the filter %s, pagomet %s (said: %d and %d)" %
                  ("difference" if as_said else "DIFFERENCE NOT AS SAID", what, found[0],
                   found[1], there, here))
    return right


def compare(directory, pagomet, geometry):
    if not os.access(FILTER, os.X_OK):
        skip("no %s (cups-filters)" % FILTER)
    if not shutil.which("pdfinfo"):
        skip("no pdfinfo (poppler-utils)")
    _, ppd, lines_per_page, columns = GEOMETRIES[geometry]
    if ppd and not os.path.exists(ppd):
        skip("no %s (cups-filters) for A4" % ppd)
    # The page this filter prints at the geometry: another version of it may have other margins.
    with tempfile.TemporaryDirectory() as work:
        probe = os.path.join(work, "probe.txt")
        measured = []
        for text in (b"x\n" * lines_per_page, b"x\n" * (lines_per_page + 1),
                     b"x\n" * (lines_per_page - 1) + b"y" * columns + b"\n",
                     b"x\n" * (lines_per_page - 1) + b"y" * (columns + 1) + b"\n"):
            with open(probe, "wb") as f:
                f.write(text)
            measured.append(filter_pages(probe, geometry))
    if measured != [1, 2, 1, 2]:
        skip("this texttopdf prints another page than %d lines of %d columns at %s (pages %s)"
             % (lines_per_page, columns, geometry, measured))
    unix = sorted(glob.glob(os.path.join(directory, "*.lf")))
    if not unix:
        print("no texts in " + directory)
        return 1
    dos = [p[:-3] + ".crlf" for p in unix]
    size = ["/%d" % lines_per_page, "/C%d" % columns]
    # With line feeds for line ends under /U; CR LF as the line ends of the plain count.
    by_unix = pagomet_pages(pagomet, ["/U"], unix, size)
    by_dos = pagomet_pages(pagomet, [], dos, size)
    jobs = int(os.environ.get("PRINT_FILTER_JOBS", "2"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        printed = list(pool.map(lambda p: filter_pages(p, geometry), unix))
    differ = 0
    for path, crlf, pages in zip(unix, dos, printed):
        name = os.path.basename(path)[:-3]
        counts = (by_unix.get(path), by_dos.get(crlf))
        if not isinstance(pages, int) or counts != (pages, pages):
            differ += 1
            print("DIFFERS %s: the filter %s, pagomet /U %s, pagomet on CR LF %s" %
                  (name, pages, counts[0], counts[1]))
    print("%s (/%d /C%d): %d texts, %d agree, %d differ" %
          (geometry, lines_per_page, columns, len(unix), len(unix) - differ, differ))
    as_said = check_differences(pagomet, geometry)
    return 1 if differ or not as_said else 0


# name: (inches margineer is told, characters per inch, the filter's options, PPD, points wide)
SHEETS = {
    "letter-12cpi": ("8.5", 12, "cpi=12 lpi=6", None, 612.0),
    "a4-10cpi": ("8.27", 10, "PageSize=A4 cpi=10 lpi=6", GENERIC_PPD, 595.0),
}


def centre(margineer, texts):
    if not os.access(FILTER, os.X_OK):
        skip("no %s (cups-filters)" % FILTER)
    if not shutil.which("pdftotext"):
        skip("no pdftotext (poppler-utils)")
    if not os.path.exists(GENERIC_PPD):
        skip("no %s (cups-filters) for A4" % GENERIC_PPD)
    failed = 0
    for text in texts:
        for sheet, (inches, pitch, options, ppd, points) in SHEETS.items():
            margin = subprocess.run([margineer, text, "/W" + inches, "/P%d" % pitch],
                                    capture_output=True, timeout=60).returncode
            left = margin * 72 / pitch
            env = dict(os.environ, CONTENT_TYPE="text/plain")
            env.pop("PPD", None)
            if ppd:
                env["PPD"] = ppd
            printed = subprocess.run(
                [FILTER, "1", "user", "title", "1",
                 "%s page-left=%g page-right=0" % (options, left), text],
                env=env, capture_output=True, timeout=120)
            with tempfile.NamedTemporaryFile(suffix=".pdf") as pdf:
                pdf.write(printed.stdout)
                pdf.flush()
                boxes = subprocess.run(["pdftotext", "-bbox", pdf.name, "-"], capture_output=True,
                                       text=True, timeout=60).stdout
            words = [(float(a), float(b)) for a, b in
                     re.findall(r'<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"', boxes)]
            if not words or margin >= 255:
                print("FAILS %s on %s: margin %d, %d words" % (text, sheet, margin, len(words)))
                failed += 1
                continue
            gap_left = min(a for a, _ in words)
            gap_right = points - max(b for _, b in words)
            character = 72 / pitch
            verdict = "ok" if abs(gap_left - gap_right) <= character + 0.01 else "FAILS"
            failed += verdict != "ok"
            print("%s %s on %s: margin %d characters = %g points; gaps %.2f and %.2f points, "
                  "one character %.2f" % (verdict, os.path.basename(text), sheet, margin, left,
                                          gap_left, gap_right, character))
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == "corpus":
        gather(argv[1], argv[2:])
        return 0
    if len(argv) == 4 and argv[0] == "compare":
        return compare(argv[1], argv[2], argv[3])
    if len(argv) >= 3 and argv[0] == "centre":
        return centre(argv[1], argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
