#!/usr/bin/env python3
"""Crafts project files for the end-to-end tests and benchmarks, byte for
byte as the host writes them, including what `lumora` itself refuses to
write (too many breakpoints, objects, tracks or breakpoint entries, hostile
rules and track lines). It mirrors the byte format documented in
host/project/project_file.h and the record layout of extension/record.cpp.

  e2e_project.py FILE rules RULE...      replace the page's publish rules
  e2e_project.py FILE tracks LINE...     replace the first object's tracks
  e2e_project.py FILE tracks-from LIST   the same, one track line per line of LIST
  e2e_project.py IN OUT EDIT...          read IN, apply each EDIT, write OUT

The first three change FILE in place. In the last form OUT is any name but
those three words, and the edits are: breakpoints=N (N page breakpoints),
objects=N (N copies of the first object, ids lumora1..N), tracks=N (N empty
tracks in every object), entries=N (N breakpoint entries in every object),
title=TEXT (the first track's title in every object, may hold \\x escapes).
"""
import struct
import sys
import zlib

MAGIC = b"LUMORAPJ"
COMMANDS = ("rules", "tracks", "tracks-from")


def string(text):
    units = text.encode("utf-16-le", "surrogatepass")
    n = len(units) // 2
    if n < 0xFF:
        head = bytes([n])
    elif n < 0xFFFE:
        head = b"\xff" + struct.pack("<H", n)
    else:
        head = b"\xff\xff\xff" + struct.pack("<I", n)
    return b"\xff\xfe\xff" + head + units


def count(n):
    return struct.pack("<H", n) if n < 0xFFFF else b"\xff\xff" + struct.pack("<I", n)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        chunk = self.data[self.at:self.at + n]
        assert len(chunk) == n, "ran out of bytes"
        self.at += n
        return chunk

    def rest(self):
        return self.take(len(self.data) - self.at)

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        assert self.take(3) == b"\xff\xfe\xff", "only the UTF-16 form is read here"
        n = self.take(1)[0]
        if n == 0xFF:
            n = self.u16()
            if n == 0xFFFF:
                n = self.u32()
        return self.take(2 * n).decode("utf-16-le", "surrogatepass")

    def count(self):
        n = self.u16()
        return self.u32() if n == 0xFFFF else n


# The record: (kind, how many) in order; i integer, s string, a string
# array (the tracks), m string map (the breakpoint entries).
RECORD = [("i", 2), ("s", 1), ("i", 19), ("s", 11), ("i", 5), ("a", 1), ("i", 1),
          ("s", 4), ("m", 1), ("i", 3), ("s", 3)]
TRACKS = 2 + 1 + 19 + 11 + 5  # position of the tracks in the fields
ENTRIES = TRACKS + 1 + 1 + 4


def read_record(data):
    r, fields = Reader(data), []
    for kind, n in RECORD:
        for _ in range(n):
            if kind == "i":
                fields.append(r.u32())
            elif kind == "s":
                fields.append(r.string())
            elif kind == "a":
                fields.append([r.string() for _ in range(r.count())])
            else:
                fields.append([(r.string(), r.string()) for _ in range(r.count())])
    assert r.at == len(data), "the record is longer than its fields"
    return fields


def write_record(fields):
    out, values = bytearray(), iter(fields)
    for kind, n in RECORD:
        for _ in range(n):
            v = next(values)
            if kind == "i":
                out += struct.pack("<I", v)
            elif kind == "s":
                out += string(v)
            elif kind == "a":
                out += count(len(v)) + b"".join(string(t) for t in v)
            else:
                out += count(len(v)) + b"".join(string(k) + string(x) for k, x in v)
    return bytes(out)


class Project:
    """The page's fields (and what a later version appends to the page,
    kept as it is) and each object's element id and record fields."""

    def __init__(self, data):
        assert data[:8] == MAGIC, "not a project file"
        assert zlib.crc32(data[:-4]) == struct.unpack("<I", data[-4:])[0], "bad checksum"
        r = Reader(data[:-4])
        r.take(8)
        self.version = r.u32()
        page = Reader(r.take(r.u32()))
        self.title = page.string()
        self.breakpoints = [struct.unpack("<i", page.take(4))[0] for _ in range(page.count())]
        self.rules = [page.string() for _ in range(page.count())]
        self.page_tail = page.rest()
        self.objects = []
        for _ in range(r.u32()):
            element = r.string()
            self.objects.append((element, read_record(r.take(r.u32()))))

    def encode(self):
        page = string(self.title) + count(len(self.breakpoints))
        page += b"".join(struct.pack("<i", w) for w in self.breakpoints)
        page += count(len(self.rules)) + b"".join(string(x) for x in self.rules)
        page += self.page_tail
        out = bytearray(MAGIC + struct.pack("<II", self.version, len(page)) + page)
        out += struct.pack("<I", len(self.objects))
        for element, fields in self.objects:
            record = write_record(fields)
            out += string(element) + struct.pack("<I", len(record)) + record
        return bytes(out) + struct.pack("<I", zlib.crc32(bytes(out)))


def command(project, name, values):
    if name == "rules":
        project.rules = values
    else:
        if name == "tracks-from":
            values = open(values[0], encoding="utf-8").read().splitlines()
        project.objects[0][1][TRACKS] = values


def edit(project, name, value):
    if name == "breakpoints":
        project.breakpoints = [320 + i for i in range(int(value))]
    elif name == "objects":
        first = project.objects[0][1]
        project.objects = [("lumora%d" % (i + 1), list(first)) for i in range(int(value))]
    elif name == "tracks":
        for _, fields in project.objects:
            fields[TRACKS] = [""] * int(value)
    elif name == "entries":
        for _, fields in project.objects:
            fields[ENTRIES] = [(str(i), "10|24|0|0|42|0") for i in range(-1, int(value) - 1)]
    elif name == "title":
        text = value.encode().decode("unicode_escape")
        for _, fields in project.objects:
            parts = (fields[TRACKS][0].split("|") + [""] * 5)[:5]
            parts[1] = text
            fields[TRACKS][0] = "|".join(parts)
    else:
        sys.exit("e2e_project.py: unknown edit " + name)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        project = Project(f.read())
    if sys.argv[2] in COMMANDS:
        out = sys.argv[1]
        command(project, sys.argv[2], sys.argv[3:])
    else:
        out = sys.argv[2]
        for e in sys.argv[3:]:
            name, _, value = e.partition("=")
            edit(project, name, value)
    with open(out, "wb") as f:
        f.write(project.encode())


if __name__ == "__main__":
    main()
