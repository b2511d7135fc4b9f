#!/usr/bin/env python3
"""Prints what an AVI file holds, walking its RIFF chunks with struct alone.

"video RATE SCALE W H BITS" and "audio TAG CHANNELS RATE BITS" from the
stream headers and formats, "frames N" (video chunks), "first RRGGBB..."
(the first frame top to bottom, red green blue per pixel, from a 24-bit
bottom-up DIB), and for 16-bit PCM "samples N" with "channel C MIN MAX" per
channel. A damaged file prints "error WHY" and exits 1.
"""
import struct
import sys


def fail(why):
    print("error " + why)
    sys.exit(1)


def walk(data, pos, end, found):
    while pos + 8 <= end:
        fourcc, size = struct.unpack("<4sI", data[pos:pos + 8])
        body = pos + 8
        if body + size > end:
            fail("chunk %r runs past its parent" % fourcc)
        if fourcc in (b"RIFF", b"LIST"):
            found.append((fourcc + data[body:body + 4], body + 4, body + size))
            walk(data, body + 4, body + size, found)
        else:
            found.append((fourcc, body, body + size))
        pos = body + size + (size & 1)


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"AVI ":
        fail("signature")
    found = []
    walk(data, 0, len(data), found)
    kinds, width, height, channels = [], 0, 0, 0
    frames, first, sound = 0, None, bytearray()
    for fourcc, start, end in found:
        body = data[start:end]
        if fourcc == b"strh":
            kind = body[:4]
            kinds.append(kind)
            scale, rate = struct.unpack("<II", body[20:28])
            if kind == b"vids":
                print("video-rate %d %d" % (rate, scale))
            elif kind == b"auds":
                print("audio-rate %d %d" % (rate, scale))
        elif fourcc == b"strf" and kinds and kinds[-1] == b"vids":
            _, width, height, _, bits = struct.unpack("<IiiHH", body[:16])
            print("video %d %d %d" % (width, height, bits))
        elif fourcc == b"strf" and kinds and kinds[-1] == b"auds":
            tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            print("audio %d %d %d %d" % (tag, channels, rate, bits))
        elif fourcc in (b"00db", b"00dc"):
            frames += 1
            if first is None:
                first = body
        elif fourcc == b"01wb":
            sound += body
    print("frames %d" % frames)
    if first is not None:
        stride = (width * 3 + 3) & ~3
        out = bytearray()
        for y in range(height):
            row = first[(height - 1 - y) * stride:(height - 1 - y) * stride + width * 3]
            for x in range(width):
                b, g, r = row[x * 3:x * 3 + 3]
                out += bytes([r, g, b])
        print("first " + out.hex())
    if channels:
        count = len(sound) // (2 * channels)
        values = struct.unpack("<%dh" % (count * channels), sound[:count * 2 * channels])
        print("samples %d" % count)
        for c in range(channels):
            column = values[c::channels] or (0,)
            print("channel %d %d %d" % (c, min(column), max(column)))
    print("end")


main()
