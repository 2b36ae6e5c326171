#!/usr/bin/env python3
# Makes a 16x16 button face (a 24-bit Windows bitmap, as the add-in pastes
# faces from its program folder) from a PNG of the icon theme, laid on the
# grey of a button: the shipped data/QVabout.bmp, QVHelp.bmp and
# QVexport.bmp were made from adwaita-icon-theme's 16x16 help-about,
# help-contents and document-send icons with
#   tools/face_bitmaps.py /usr/share/icons/Adwaita/16x16/actions/help-about-symbolic.symbolic.png data/QVabout.bmp
# Standard library only (zlib): 8-bit, non-interlaced PNGs.
import struct, sys, zlib
def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos = 8; idat = b''; ihdr = None
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos+4]); kind = data[pos+4:pos+8]; body = data[pos+8:pos+8+n]; pos += 12 + n
        if kind == b'IHDR': ihdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT': idat += body
    w, h, depth, ctype, _, _, interlace = ihdr
    assert depth == 8 and interlace == 0, ihdr
    ch = {6: 4, 2: 3, 4: 2, 0: 1}[ctype]
    raw = zlib.decompress(idat); stride = w * ch; rows = []; prev = bytearray(stride); i = 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-ch] if x >= ch else 0; b = prev[x]; c = prev[x-ch] if x >= ch else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p-a), abs(p-b), abs(p-c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    px = []
    for line in rows:
        r = []
        for x in range(w):
            v = line[x*ch:(x+1)*ch]
            if ch == 4: R, G, B, A = v
            elif ch == 3: R, G, B = v; A = 255
            elif ch == 2: R = G = B = v[0]; A = v[1]
            else: R = G = B = v[0]; A = 255
            r.append((R, G, B, A))
        px.append(r)
    return w, h, px
def write_bmp(path, w, h, px, bg=(240, 240, 240)):
    rowbytes = (w * 3 + 3) & ~3; body = b''
    for y in range(h - 1, -1, -1):
        row = b''
        for R, G, B, A in px[y]:
            mix = lambda c, k: (c * A + k * (255 - A)) // 255
            row += bytes((mix(B, bg[2]), mix(G, bg[1]), mix(R, bg[0])))
        body += row + b'\0' * (rowbytes - w * 3)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + body)
w, h, px = read_png(sys.argv[1]); write_bmp(sys.argv[2], w, h, px)
