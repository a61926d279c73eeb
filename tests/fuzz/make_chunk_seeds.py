#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the get_bitmap seeds that carry ancillary chunks into corpus/get_bitmap/.

Each is the six-pixel picture of the translation tests (red, green, blue; half-transparent
white, transparent black, #123456) with chunks the decoder reads past: text in all three
forms, colour profiles and the other colour chunks, Exif, animation, private chunks, chunks
after the pixels, and a palette picture with the chunks that refer to a palette. The fuzzer
mutates them from there, so it reaches the code that handles chunks, not only the pixels.
Every seed decodes to the six pixels; the translation tests check that.

    tests/fuzz/make_chunk_seeds.py
"""

import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "get_bitmap")

SIX = [[(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)],
       [(255, 255, 255, 128), (0, 0, 0, 0), (0x12, 0x34, 0x56, 255)]]


def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data) & 0xffffffff
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def rgba_pixels():
    return b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in SIX)


def picture(before=b"", after=b"", colour=6, pixels=None, palette=b""):
    header = struct.pack(">IIBBBBB", 3, 2, 8, colour, 0, 0, 0)
    data = zlib.compress(pixels if pixels is not None else rgba_pixels(), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + before + palette
            + chunk(b"IDAT", data) + after + chunk(b"IEND", b""))


def text(keyword, words):
    return chunk(b"tEXt", keyword + b"\0" + words)


def ztext(keyword, words):
    return chunk(b"zTXt", keyword + b"\0\0" + zlib.compress(words, 9))


def itext(keyword, words, compressed):
    body = zlib.compress(words, 9) if compressed else words
    return chunk(b"iTXt", keyword + b"\0" + bytes([int(compressed), 0]) + b"en\0Comment\0"
                 + body)


def profile():
    # Not a real ICC profile; the decoder never looks inside one.
    return chunk(b"iCCP", b"display\0\0" + zlib.compress(b"\0\0\x02\x0cacspAPPL" * 40, 9))


def colour_chunks():
    return (chunk(b"sRGB", b"\0") + chunk(b"gAMA", struct.pack(">I", 45455))
            + chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000,
                                         15000, 6000))
            + chunk(b"sBIT", b"\x08\x08\x08\x08"))


def layout_chunks():
    return (chunk(b"pHYs", struct.pack(">IIB", 3780, 3780, 1))
            + chunk(b"oFFs", struct.pack(">iiB", 10, -10, 0))
            + chunk(b"sCAL", b"\x011.5\x002.5")
            + chunk(b"pCAL", b"temperature\0" + struct.pack(">iiBB", 0, 255, 0, 1) + b"K\x000"))


def misc_chunks():
    return (chunk(b"bKGD", struct.pack(">HHH", 0, 0, 0))
            + chunk(b"tIME", struct.pack(">HBBBBB", 2026, 12, 22, 10, 41, 0))
            + chunk(b"sPLT", b"six\0\x08" + b"".join(bytes(pixel) + b"\0\1" for row in SIX
                                                  for pixel in row))
            + chunk(b"eXIf", b"MM\0*\0\0\0\x08\0\0"))


def animation():
    control = struct.pack(">IIIIIHHBB", 0, 3, 2, 0, 0, 1, 10, 0, 0)
    return chunk(b"acTL", struct.pack(">II", 1, 0)) + chunk(b"fcTL", control)


def palette_picture():
    colours = [pixel for row in SIX for pixel in row]
    plte = chunk(b"PLTE", b"".join(bytes(pixel[:3]) for pixel in colours))
    trns = chunk(b"tRNS", bytes(pixel[3] for pixel in colours))
    extra = (chunk(b"bKGD", b"\x02") + chunk(b"hIST", struct.pack(">6H", 1, 1, 1, 1, 1, 1))
             + chunk(b"sPLT", b"six\0\x08" + b"".join(bytes(pixel) + b"\0\1"
                                                       for pixel in colours)))
    indices = b"\0\0\1\2\0\3\4\5"
    return picture(palette=plte + trns + extra, colour=3, pixels=indices)


SEEDS = {
    "chunk_text.png": picture(text(b"Comment", b"six pixels")),
    "chunk_ztxt.png": picture(ztext(b"Description", b"six pixels, " * 50)),
    "chunk_itxt.png": picture(itext(b"Title", b"six pixels", False)
                              + itext(b"Comment", b"six pixels, " * 50, True)),
    "chunk_iccp.png": picture(profile()),
    "chunk_colour.png": picture(colour_chunks()),
    "chunk_layout.png": picture(layout_chunks()),
    "chunk_misc.png": picture(misc_chunks()),
    "chunk_animation.png": picture(animation(), chunk(b"fdAT", b"\0\0\0\1" + zlib.compress(
        rgba_pixels(), 9))),
    "chunk_private.png": picture(chunk(b"prVt", b"\1\2\3\4") + chunk(b"vpAg", b"\0" * 9)),
    "chunk_after_pixels.png": picture(after=text(b"Comment", b"after") + misc_chunks()
                                      + ztext(b"Comment", b"after " * 20)),
    "chunk_bad_crc.png": picture(chunk(b"tEXt", b"Comment\0crc", crc=0)),
    "chunk_inflating.png": picture(ztext(b"Comment", b"x" * 3_000_000)
                                   + chunk(b"iCCP", b"icc\0\0" + zlib.compress(
                                       b"\0" * 3_000_000, 9))),
    "chunk_all.png": picture(text(b"Comment", b"all") + ztext(b"Comment", b"all")
                             + itext(b"Comment", b"all", True) + profile() + colour_chunks()
                             + layout_chunks() + misc_chunks() + animation(),
                             text(b"Comment", b"after")),
    "chunk_palette.png": palette_picture(),
}


def main():
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
