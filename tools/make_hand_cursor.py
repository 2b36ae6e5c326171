#!/usr/bin/env python3
"""Writes data/ie.cur: the hand cursor a hyperlink text box shows.

A 32 by 32 Windows cursor file with one 1-bit image, drawn below: '#' is
black, '.' is white, anything else lets the screen show through. The hot
spot is the tip of the pointing finger. Run from the repository's top
folder; the file is committed, so this only runs when the drawing changes.
"""
import struct
import sys

HAND = [
    "      ##                        ",
    "     #..#                       ",
    "     #..#                       ",
    "     #..#                       ",
    "     #..#                       ",
    "     #..###                     ",
    "     #..#..###                  ",
    "     #..#..#..##                ",
    "     #..#..#..#.#               ",
    " ### #..#..#..#..#              ",
    " #..##........#..#              ",
    " #...#...........#              ",
    "  #..#...........#              ",
    "   #.............#              ",
    "   #.............#              ",
    "    #............#              ",
    "    #...........#               ",
    "     #..........#               ",
    "     #.........#                ",
    "      #........#                ",
    "      #........#                ",
    "      ##########                ",
]
HOT_SPOT = (6, 0)
SIZE = 32


def rows():
    drawn = [line.ljust(SIZE)[:SIZE] for line in HAND]
    return drawn + [" " * SIZE] * (SIZE - len(drawn))


def mask(lines, bit_of):
    """The rows of a 1-bit mask, bottom row first, each 4 bytes."""
    out = b""
    for line in reversed(lines):
        value = 0
        for ch in line:
            value = (value << 1) | bit_of(ch)
        out += value.to_bytes(SIZE // 8, "big")
    return out


def cursor():
    lines = rows()
    colour = mask(lines, lambda ch: 1 if ch == "." else 0)
    transparent = mask(lines, lambda ch: 0 if ch in "#." else 1)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, len(colour) + len(transparent), 0, 0, 2, 0)
    image = header + palette + colour + transparent
    offset = 6 + 16
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), offset)
    return directory + entry + image


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "data/ie.cur"
    with open(target, "wb") as f:
        f.write(cursor())
