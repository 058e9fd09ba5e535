#!/usr/bin/env bash
# Makes the release packages (cmake --build --preset windows --target
# package) and checks each ZIP's contents: exactly the edition's DLL, its
# SHA-256 and the install note; the DLL the same as dist/<ed>/Vossimer.dll,
# the digest that of the DLL, the note naming the version and written in the
# edition's language: English in ASCII, Japanese in code page 932 with CRLF
# line ends, every heading in Japanese.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build --preset windows --target package >/dev/null
python3 - <<'EOF'
import glob, hashlib, re, sys, zipfile

def fail(message):
    sys.exit("check-package: " + message)

JAPANESE = re.compile("[\u3040-\u30ff\u4e00-\u9fff]")  # kana and kanji


def check_note(path, edition, version, note):
    """Fails unless the install note is in the edition's language and encoding."""
    if edition == "en":
        try:
            text = note.decode("ascii")
        except UnicodeDecodeError:
            fail("INSTALL.txt in %s is not ASCII" % path)
        if not text.startswith("Vossimer %s, English edition\n" % version):
            fail("INSTALL.txt in %s does not name version %s and the English edition" % (path, version))
        return
    crlf = note.count(b"\r\n")
    if note.startswith(b"\xef\xbb\xbf") or note.count(b"\n") != crlf or note.count(b"\r") != crlf:
        fail("INSTALL.txt in %s is not code page 932 text with CRLF line ends" % path)
    try:
        text = note.decode("cp932")
    except UnicodeDecodeError:
        fail("INSTALL.txt in %s is not code page 932" % path)
    if not text.startswith("Vossimer %s \u65e5\u672c\u8a9e\u7248\r\n" % version):  # "Japanese edition"
        fail("INSTALL.txt in %s does not name version %s and the Japanese edition" % (path, version))
    # Every line that starts in column 1 (the title, the opening paragraph,
    # the headings) holds Japanese.
    for line in text.split("\r\n"):
        if line and not line.startswith((" ", "=")) and not JAPANESE.search(line):
            fail("INSTALL.txt in %s has a line in another language: %r" % (path, line))


for edition in ("en", "ja"):
    found = glob.glob("dist/Vossimer-*-%s.zip" % edition)
    if len(found) != 1:
        fail("expected one dist/Vossimer-<version>-%s.zip, found %s" % (edition, found or "none"))
    path = found[0]
    version = re.match(r"dist/Vossimer-([0-9]+\.[0-9]+)-%s\.zip$" % edition, path)
    if not version:
        fail("%s is not named Vossimer-<version>-%s.zip" % (path, edition))
    version = version.group(1)
    with zipfile.ZipFile(path) as package:
        names = sorted(package.namelist())
        if names != ["INSTALL.txt", "Vossimer.dll", "Vossimer.dll.sha256"]:
            fail("%s holds %s" % (path, names))
        dll = package.read("Vossimer.dll")
        digest = package.read("Vossimer.dll.sha256").decode("ascii")
        note = package.read("INSTALL.txt")
    with open("dist/%s/Vossimer.dll" % edition, "rb") as built:
        if built.read() != dll:
            fail("the DLL in %s is not dist/%s/Vossimer.dll" % (path, edition))
    if digest != hashlib.sha256(dll).hexdigest() + "  Vossimer.dll\n":
        fail("Vossimer.dll.sha256 in %s does not hold the DLL's SHA-256: %r" % (path, digest))
    check_note(path, edition, version, note)
    print("check-package: %s holds %s (DLL %d bytes, SHA-256 %s...)" % (path, ", ".join(names), len(dll),
                                                                         digest[:12]))
EOF
