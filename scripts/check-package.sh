#!/usr/bin/env bash
# Makes the release packages (cmake --build --preset windows --target
# package) and checks each ZIP's contents: exactly the edition's DLL, its
# SHA-256 and the install note; the DLL the same as dist/<ed>/Vossimer.dll,
# the digest that of the DLL, the note naming the version and the edition.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build --preset windows --target package >/dev/null
python3 - <<'EOF'
import glob, hashlib, re, sys, zipfile

def fail(message):
    sys.exit("check-package: " + message)

editions = {"en": "English", "ja": "Japanese"}
for edition, name in editions.items():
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
        note = package.read("INSTALL.txt").decode("ascii")
    with open("dist/%s/Vossimer.dll" % edition, "rb") as built:
        if built.read() != dll:
            fail("the DLL in %s is not dist/%s/Vossimer.dll" % (path, edition))
    if digest != hashlib.sha256(dll).hexdigest() + "  Vossimer.dll\n":
        fail("Vossimer.dll.sha256 in %s does not hold the DLL's SHA-256: %r" % (path, digest))
    if not note.startswith("Vossimer %s, %s edition\n" % (version, name)):
        fail("INSTALL.txt in %s does not name version %s and the %s edition" % (path, version, name))
    print("check-package: %s holds %s (DLL %d bytes, SHA-256 %s...)" % (path, ", ".join(names), len(dll),
                                                                         digest[:12]))
EOF
