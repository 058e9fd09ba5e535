#!/usr/bin/env python3
"""Copies a text file written in UTF-8 into code page 932 (Shift-JIS) with
CRLF line ends: the Japanese package's install note, in the form that the
text editor of every Japanese Windows opens as it is. A character that code
page 932 lacks ends the copy with an error instead of a garbled note."""
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    lines = text.splitlines()
    with open(target, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


if __name__ == "__main__":
    main()
