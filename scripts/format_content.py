#!/usr/bin/env python3
"""Formats the content files (scenes, templates, assets: JSON) in one layout.

Two spaces a level, one member or item a line, except that an array of numbers stays on one
line ([0, 1.5, -2]) and empty arrays and objects are [] and {}. Key order, numbers and strings
are kept as written: a number's text is not reparsed, so 1.0 stays 1.0.

    format_content.py FILE...           rewrite the files that differ
    format_content.py --check FILE...   list the files that differ, exit 1 if any

A file that is not strict JSON (or holds a key twice) is reported and left alone; exit 2.
"""

import json
import sys


class Number(str):
    """A number kept as its text."""


class Object(list):
    """An object's members as (key, value) pairs, in order."""


def _refuse_constant(name):
    raise ValueError(f"{name} is not a JSON number")


def _object(pairs):
    seen = set()
    for key, _ in pairs:
        if key in seen:
            raise ValueError(f'duplicate key "{key}"')
        seen.add(key)
    return Object(pairs)


def parse(text):
    return json.loads(text, parse_float=Number, parse_int=Number,
                      parse_constant=_refuse_constant, object_pairs_hook=_object)


def _scalar(value):
    if isinstance(value, Number):
        return str(value)
    if value is True:
        return "true"
    if value is False:
        return "false"
    if value is None:
        return "null"
    return json.dumps(value, ensure_ascii=False)


def _write(value, indent, out):
    pad = "  " * (indent + 1)
    if isinstance(value, Object):
        if not value:
            out.append("{}")
            return
        out.append("{\n")
        for i, (key, item) in enumerate(value):
            out.append(pad + json.dumps(key, ensure_ascii=False) + ": ")
            _write(item, indent + 1, out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append("  " * indent + "}")
    elif isinstance(value, list):
        if not value:
            out.append("[]")
        elif all(isinstance(item, Number) for item in value):
            out.append("[" + ", ".join(value) + "]")
        else:
            out.append("[\n")
            for i, item in enumerate(value):
                out.append(pad)
                _write(item, indent + 1, out)
                out.append(",\n" if i + 1 < len(value) else "\n")
            out.append("  " * indent + "]")
    else:
        out.append(_scalar(value))


def format_text(text):
    out = []
    _write(parse(text), 0, out)
    return "".join(out) + "\n"


def main(argv):
    check = False
    files = []
    for arg in argv:
        if arg == "--check":
            check = True
        else:
            files.append(arg)
    differ, broken = [], []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            formatted = format_text(text)
        except ValueError as e:
            broken.append(f"{path}: {e}")
            continue
        if formatted == text:
            continue
        differ.append(path)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    for line in broken:
        print(line, file=sys.stderr)
    if check and differ:
        for path in differ:
            print(f"{path}: not formatted (make format)")
        return 1
    return 2 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
