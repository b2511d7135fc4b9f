#!/usr/bin/env python3
"""Prints what a PNG or MNG file holds, decoded with zlib and struct alone.

For each image: "size W H", "text KEY=VALUE" per tEXt chunk, "pixels HEX"
(red, green and blue of every pixel, rows top to bottom). An MNG starts with
"mhdr W H TICKS" and prints "frame N" before each image. A damaged file
(bad signature, chunk CRC, unknown filter) prints "error WHY" and exits 1.
"""
import struct
import sys
import zlib

PNG_SIG = b"\x89PNG\r\n\x1a\n"
MNG_SIG = b"\x8aMNG\r\n\x1a\n"


def fail(why):
    print("error " + why)
    sys.exit(1)


def chunks(data, pos):
    while pos < len(data):
        if pos + 8 > len(data):
            fail("truncated chunk")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xffffffff != crc:
            fail("crc of " + kind.decode("latin-1"))
        yield kind.decode("latin-1"), body
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(header, idat, palette):
    width, height, depth, ctype = struct.unpack(">IIBB", header[:10])
    if depth != 8:
        fail("depth %d" % depth)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    out = bytearray()
    pos = 0
    for _ in range(height):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xff
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xff
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xff
            elif ftype == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 0xff
            elif ftype != 0:
                fail("filter %d" % ftype)
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if ctype == 3:
                out += palette[px[0] * 3:px[0] * 3 + 3]
            elif ctype in (0, 4):
                out += bytes([px[0]] * 3)
            else:
                out += px[:3]
        prev = line
    print("size %d %d" % (width, height))
    print("pixels " + out.hex())


def main():
    data = open(sys.argv[1], "rb").read()
    if data.startswith(PNG_SIG):
        mng = False
    elif data.startswith(MNG_SIG):
        mng = True
    else:
        fail("signature")
    frame = 0
    header, idat, palette = None, b"", b""
    for kind, body in chunks(data, 8):
        if kind == "MHDR":
            w, h, ticks = struct.unpack(">III", body[:12])
            print("mhdr %d %d %d" % (w, h, ticks))
        elif kind == "IHDR":
            if mng:
                print("frame %d" % frame)
                frame += 1
            header, idat, palette = body, b"", b""
        elif kind == "PLTE":
            palette = body
        elif kind == "tEXt":
            key, _, text = body.partition(b"\0")
            print("text %s=%s" % (key.decode("latin-1"), text.decode("latin-1")))
        elif kind == "IDAT":
            idat += body
        elif kind == "IEND":
            decode(header, idat, palette)
    print("end")


main()
