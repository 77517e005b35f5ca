#!/usr/bin/env python3
"""Crafts project files for the end-to-end tests, byte for byte as the host
writes them, including what `lumora` itself refuses to write.

  e2e_project.py FILE rules RULE...      replace the page's publish rules
  e2e_project.py FILE tracks LINE...     replace the first object's tracks
  e2e_project.py FILE tracks-from LIST   the same, one track line per line of LIST

The page and the record use the archive encodings of the project file
(host/project_file.h): strings as FF FE FF, a length and UTF-16 units.
"""
import struct
import sys
import zlib

MAGIC = b"LUMORAPJ"


def read_string(b, at):
    assert b[at:at + 3] == b"\xff\xfe\xff", "not a Unicode string"
    at += 3
    n = b[at]
    at += 1
    if n == 0xFF:
        n = struct.unpack_from("<H", b, at)[0]
        at += 2
        if n == 0xFFFF:
            n = struct.unpack_from("<I", b, at)[0]
            at += 4
    return b[at:at + 2 * n].decode("utf-16-le", "surrogatepass"), at + 2 * n


def write_string(text):
    units = text.encode("utf-16-le", "surrogatepass")
    n = len(units) // 2
    if n < 0xFF:
        head = bytes([n])
    elif n < 0xFFFE:
        head = b"\xff" + struct.pack("<H", n)
    else:
        head = b"\xff\xff\xff" + struct.pack("<I", n)
    return b"\xff\xfe\xff" + head + units


def read_count(b, at):
    n = struct.unpack_from("<H", b, at)[0]
    if n != 0xFFFF:
        return n, at + 2
    return struct.unpack_from("<I", b, at + 2)[0], at + 6


def write_count(n):
    return struct.pack("<H", n) if n < 0xFFFF else b"\xff\xff" + struct.pack("<I", n)


def read_array(b, at):
    n, at = read_count(b, at)
    items = []
    for _ in range(n):
        s, at = read_string(b, at)
        items.append(s)
    return items, at


def write_array(items):
    return write_count(len(items)) + b"".join(write_string(s) for s in items)


def load(path):
    b = open(path, "rb").read()
    assert b[:8] == MAGIC
    at = 12
    page_length = struct.unpack_from("<I", b, at)[0]
    at += 4
    page = b[at:at + page_length]
    at += page_length
    title, p = read_string(page, 0)
    widths = struct.unpack_from("<H", page, p)[0]
    p += 2 + 4 * widths
    rules_at = p
    rules, p = read_array(page, p)
    page_head, page_tail = page[:rules_at], page[p:]
    count = struct.unpack_from("<I", b, at)[0]
    at += 4
    objects = []
    for _ in range(count):
        element, at = read_string(b, at)
        length = struct.unpack_from("<I", b, at)[0]
        at += 4
        objects.append([element, b[at:at + length]])
        at += length
    return {"page_head": page_head, "rules": rules, "page_tail": page_tail, "objects": objects}


def save(path, project):
    page = project["page_head"] + write_array(project["rules"]) + project["page_tail"]
    out = MAGIC + struct.pack("<I", 1) + struct.pack("<I", len(page)) + page
    out += struct.pack("<I", len(project["objects"]))
    for element, record in project["objects"]:
        out += write_string(element) + struct.pack("<I", len(record)) + record
    out += struct.pack("<I", zlib.crc32(out))
    open(path, "wb").write(out)


def tracks_span(record):
    """Where the track array of a record starts and ends."""
    at = 8  # format version, objectId
    _, at = read_string(record, at)  # fontName
    at += 4 * 19  # fontSize to reservedWords 2
    for _ in range(11):  # iconLibrary to loopLabel
        _, at = read_string(record, at)
    at += 4 * 5  # reservedWords 5 to 9
    start = at
    _, end = read_array(record, at)
    return start, end


def main():
    path, what, values = sys.argv[1], sys.argv[2], sys.argv[3:]
    project = load(path)
    if what == "rules":
        project["rules"] = values
    elif what in ("tracks", "tracks-from"):
        if what == "tracks-from":
            values = open(values[0], encoding="utf-8").read().splitlines()
        record = project["objects"][0][1]
        start, end = tracks_span(record)
        project["objects"][0][1] = record[:start] + write_array(values) + record[end:]
    else:
        sys.exit("e2e_project.py: unknown change " + what)
    save(path, project)


if __name__ == "__main__":
    main()
