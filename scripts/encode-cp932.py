#!/usr/bin/env python3
"""Copies a C++ source written in UTF-8 and turns every non-ASCII character
inside its string literals into the octal escapes of its code page 932
(Shift-JIS) bytes, so that any compiler stores the texts as the host and
Windows expect them, whatever its execution character set. Octal escapes
have at most three digits, so a following digit or letter never joins them,
and a Shift-JIS trail byte of 0x5C never acts as a backslash."""
import re
import sys

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def encode_literal(match):
    out = []
    for ch in match.group(0):
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            out.extend("\\%03o" % b for b in ch.encode("cp932"))
    return "".join(out)


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    lines = []
    for line in text.splitlines(keepends=True):
        # Comments may hold any text; only code lines carry literals.
        if line.lstrip().startswith("//"):
            lines.append(line)
        else:
            lines.append(LITERAL.sub(encode_literal, line))
    with open(target, "w", encoding="utf-8") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()
