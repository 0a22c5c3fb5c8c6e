# Prints the byte layout of named records as a saved .blend file's DNA block
# describes them (the layout of the Blender that saved it, in memory):
#
#   python3 tools/sdna_dump.py FILE.blend ID Object Mesh ...
#
# Reads the 12-byte header of files up to 4.x and the 17-byte header with
# 64-bit block lengths that 5.0 writes ("BLENDER17-01v0500"), and files that
# Blender compressed with Zstandard (needs the zstandard module, which the bpy
# environments carry).
import re
import struct
import sys


def file_bytes(path):
    data = open(path, "rb").read()
    if data[:4] == b"\x28\xb5\x2f\xfd":
        import zstandard

        data = zstandard.ZstdDecompressor().stream_reader(data).read()
    return data


def dna_block(data):
    assert data[:7] == b"BLENDER", "not a .blend file"
    if data[7:9] == b"17":
        # BHead: code, SDNAnr (int32), old address, length, count (64-bit).
        off, head, length_at, length_fmt = 17, 32, 16, "<q"
    else:
        ps = 8 if data[7:8] == b"-" else 4
        off, head, length_at, length_fmt = 12, 16 + ps, 4, "<i"
    while True:
        code = data[off:off + 4]
        (length,) = struct.unpack_from(length_fmt, data, off + length_at)
        if code == b"DNA1":
            return data[off + head:off + head + length]
        assert code != b"ENDB", "no DNA block"
        off += head + length


class Reader:
    def __init__(self, dna):
        self.dna, self.p = dna, 0

    def read(self, fmt):
        v = struct.unpack_from(fmt, self.dna, self.p)
        self.p += struct.calcsize(fmt)
        return v

    def align(self):
        self.p = (self.p + 3) & ~3

    def tag(self, name):
        assert self.dna[self.p:self.p + 4] == name
        self.p += 4

    def strings(self):
        (n,) = self.read("<i")
        out = []
        for _ in range(n):
            e = self.dna.index(b"\0", self.p)
            out.append(self.dna[self.p:e].decode())
            self.p = e + 1
        return out


def parse(dna):
    r = Reader(dna)
    r.tag(b"SDNA")
    r.tag(b"NAME")
    names = r.strings()
    r.align()
    r.tag(b"TYPE")
    types = r.strings()
    r.align()
    r.tag(b"TLEN")
    tlen = list(r.read("<%dh" % len(types)))
    r.align()
    r.tag(b"STRC")
    (n,) = r.read("<i")
    structs = {}
    for _ in range(n):
        t, nf = r.read("<hh")
        fields = []
        for _ in range(nf):
            ft, fn = r.read("<hh")
            fields.append((types[ft], names[fn]))
        structs[types[t]] = fields
    return types, tlen, structs


def main():
    types, tlen, structs = parse(dna_block(file_bytes(sys.argv[1])))
    for s in sys.argv[2:]:
        if s not in structs:
            print(s, "MISSING")
            continue
        print("==", s, "size", tlen[types.index(s)])
        o = 0
        for tp, name in structs[s]:
            base = 8 if name.startswith("*") or name.startswith("(*") else tlen[types.index(tp)]
            for a in re.findall(r"\[(\d+)\]", name):
                base *= int(a)
            print("  %5d %-20s %s" % (o, tp, name))
            o += base


main()
