#!/usr/bin/env python3
"""Prints every character the game can show, for cutting the fonts down: printable ASCII, Latin-1,
the punctuation and symbols in its texts, its content files, and its source strings with their
escapes (\\u25B6, \\xE2\\x96\\xB6...) decoded, since a subset sees only what is printed here."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
EXTRA = "\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2190\u2192\u2191\u2193\u2605\u2606\u2713\u2715\u00d7\u20ac"
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(U[0-9a-fA-F]{8}|u[0-9a-fA-F]{4}|x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)')
SIMPLE = {"n": "\n", "t": "\t", "r": "", "0": ""}


def decode(literal):
    """A C++ string literal's text as the game sees it; byte escapes join as UTF-8."""
    out, pending = [], bytearray()

    def flush():
        if pending:
            out.append(pending.decode("utf-8", "ignore"))
            pending.clear()

    pos = 0
    for m in ESCAPE.finditer(literal):
        pending.extend(literal[pos:m.start()].encode("utf-8"))
        e = m.group(1)
        if e[0] in "uU":
            flush()
            out.append(chr(int(e[1:], 16)))
        elif e[0] == "x":
            pending.append(int(e[1:], 16))
        elif e[0] in "01234567" and e not in SIMPLE:
            pending.append(int(e, 8) & 0xFF)
        else:
            pending.extend(SIMPLE.get(e, e).encode("utf-8"))
        pos = m.end()
    pending.extend(literal[pos:].encode("utf-8"))
    flush()
    return "".join(out)


parts = ["".join(map(chr, range(0x20, 0x7F))), "".join(map(chr, range(0xA0, 0x100))), EXTRA]
for f in sorted((root / "assets" / "data").glob("*.json")):
    parts.append(f.read_text(encoding="utf-8", errors="ignore"))
for folder in ("game", "engine", "app", "platform"):
    for f in sorted((root / folder).rglob("*")):
        if f.suffix in (".cpp", ".h"):
            text = f.read_text(encoding="utf-8", errors="ignore")
            parts.extend(decode(m.group(1)) for m in LITERAL.finditer(text))
sys.stdout.write("".join(sorted(set("".join(parts)) - {"\n", "\t"})) + "\n")
