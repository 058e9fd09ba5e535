#!/usr/bin/env python3
"""Fails when a source file includes a folder its own folder may not include.

The plug-in's folders and the bundled host's folders are layered (STYLE.md):
each may include only those listed for it here.
"""
import pathlib
import re
import sys

ALLOWED = {
    "interface": set(),
    "plugin": {"interface"},
    "geometry": {"interface"},
    "resources": {"interface", "plugin"},
    "options": {"interface", "geometry", "plugin", "resources"},
    "commands": {"interface", "geometry", "plugin", "resources", "options"},
    # The host: each folder the ones below it, and the dialog ids it drives.
    "host/document": {"interface"},
    "host/session": {"interface", "host/document"},
    "host/files": {"interface", "host/document", "host/session"},
    "host/picture": {"interface", "host/document", "host/session", "host/files"},
    "host/validator": {"interface", "host/document", "host/session", "host/files"},
    "host/program": {"interface", "host/document", "host/session", "host/files", "host/picture", "host/validator",
                     "resources/ResourceIds.h"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "host" and len(parts) > 2:
        return "host/" + parts[1]
    return parts[0]


def main(top):
    faults = []
    for source in sorted(top.rglob("*")):
        if source.suffix not in (".h", ".cpp") or "build" in source.relative_to(top).parts:
            continue
        relative = source.relative_to(top).as_posix()
        own = folder_of(relative)
        if own not in ALLOWED:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            target_folder = folder_of(target)
            if target_folder == own or target_folder not in ALLOWED:
                continue
            if target_folder in ALLOWED[own] or target in ALLOWED[own]:
                continue
            faults.append(f"{relative}:{number}: {own}/ may not include {target}")
    for fault in faults:
        print(fault)
    print(f"check-layers: {len(faults)} includes across layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
