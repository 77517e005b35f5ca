"""A small encoder of project files for the end-to-end tests: crafts files
that lumora itself would never write (too many breakpoints, objects, tracks
or breakpoint entries). It mirrors the byte format documented in
host/project_file.h and the record layout of extension/record.cpp.

  python3 e2e_craft.py IN OUT EDIT...   reads IN, applies each EDIT, writes OUT

Edits: breakpoints=N (N page breakpoints), objects=N (N copies of the first
object, ids lumora1..N), tracks=N (N empty tracks in every object),
entries=N (N breakpoint entries in every object), title=TEXT (first track's
title, may hold \\x escapes).
"""
import struct
import sys
import zlib

MAGIC = b"LUMORAPJ"


def string(text):
    units = text.encode("utf-16-le")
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
    assert r.at == len(data)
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


def read_project(data):
    assert data[:8] == MAGIC and zlib.crc32(data[:-4]) == struct.unpack("<I", data[-4:])[0]
    r = Reader(data[:-4])
    r.take(16)
    page = Reader(r.take(struct.unpack("<I", data[12:16])[0]))
    title = page.string()
    breakpoints = [struct.unpack("<i", page.take(4))[0] for _ in range(page.count())]
    rules = [page.string() for _ in range(page.count())]
    objects = []
    for _ in range(r.u32()):
        element = r.string()
        objects.append((element, read_record(r.take(r.u32()))))
    return title, breakpoints, rules, objects


def write_project(title, breakpoints, rules, objects):
    page = string(title) + count(len(breakpoints))
    page += b"".join(struct.pack("<i", w) for w in breakpoints)
    page += count(len(rules)) + b"".join(string(x) for x in rules)
    out = bytearray(MAGIC + struct.pack("<II", 1, len(page)) + page)
    out += struct.pack("<I", len(objects))
    for element, fields in objects:
        record = write_record(fields)
        out += string(element) + struct.pack("<I", len(record)) + record
    return bytes(out) + struct.pack("<I", zlib.crc32(bytes(out)))


TRACKS = 2 + 1 + 19 + 11 + 5  # position of the tracks in the fields
ENTRIES = TRACKS + 1 + 1 + 4


def main():
    title, breakpoints, rules, objects = read_project(open(sys.argv[1], "rb").read())
    for edit in sys.argv[3:]:
        name, value = edit.split("=", 1)
        if name == "breakpoints":
            breakpoints = [320 + i for i in range(int(value))]
        elif name == "objects":
            objects = [("lumora%d" % (i + 1), objects[0][1]) for i in range(int(value))]
        elif name == "tracks":
            for _, fields in objects:
                fields[TRACKS] = [""] * int(value)
        elif name == "entries":
            for _, fields in objects:
                fields[ENTRIES] = [(str(i), "10|24|0|0|42|0") for i in range(-1, int(value) - 1)]
        elif name == "title":
            text = value.encode().decode("unicode_escape")
            for _, fields in objects:
                parts = (fields[TRACKS][0].split("|") + [""] * 5)[:5]
                parts[1] = text
                fields[TRACKS][0] = "|".join(parts)
        else:
            sys.exit("unknown edit " + name)
    open(sys.argv[2], "wb").write(write_project(title, breakpoints, rules, objects))


if __name__ == "__main__":
    main()
