#!/usr/bin/env python3
"""Draws the UI kit's pictures into resources/images: SVG for most, a PNG where the app asks
for the literal name "pull_refresh@2x.png", and the animated "Loading.gif" (Qt reads GIFs but
cannot write them, so this holds a tiny GIF encoder). Standard library only."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
GREEN = "#51B122"


def svg(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def spinner_frames():
    # Nine spokes; the bright one moves a step per frame (nine frames, one turn).
    for frame in range(9):
        parts = []
        for i in range(9):
            a = 2 * math.pi * i / 9 - math.pi / 2
            x1, y1 = 13 + 6 * math.cos(a), 13 + 6 * math.sin(a)
            x2, y2 = 13 + 11 * math.cos(a), 13 + 11 * math.sin(a)
            age = (frame - i) % 9
            opacity = max(0.2, 1 - age * 0.1)
            parts.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="white" '
                         f'stroke-width="2.6" stroke-linecap="round" opacity="{opacity:.2f}"/>')
        svg(f"loading_{frame + 1}", 26, 26, "".join(parts))


def result_icons():
    ring = '<circle cx="15" cy="15" r="13.5" fill="none" stroke="white" stroke-width="2"/>'
    svg("success", 30, 30, ring + '<path d="M8.5 15.5 L13 20 L21.5 10.5" fill="none" stroke="white" '
        'stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("error", 30, 30, ring + '<path d="M10 10 L20 20 M20 10 L10 20" stroke="white" stroke-width="2.4" '
        'stroke-linecap="round"/>')
    svg("warning_0", 30, 30, ring + '<path d="M15 7.5 L15 17.5" stroke="white" stroke-width="2.6" '
        'stroke-linecap="round"/><circle cx="15" cy="22" r="1.7" fill="white"/>')


def buttons():
    def round_button(name, glyph, pressed):
        fill = "#000000" if pressed else "#1A1D24"
        op = "0.85" if pressed else "0.6"
        svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="{fill}" fill-opacity="{op}" '
            f'stroke="white" stroke-opacity="0.8" stroke-width="1.5"/>{glyph}')
    cross = '<path d="M19 19 L34 34 M34 19 L19 34" stroke="white" stroke-width="2.6" stroke-linecap="round"/>'
    left = ('<path d="M30 17 L21 26.5 L30 36" fill="none" stroke="white" stroke-width="2.8" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    right = ('<path d="M23 17 L32 26.5 L23 36" fill="none" stroke="white" stroke-width="2.8" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    for base, glyph in (("btn_close", cross), ("btn_left", left), ("btn_right", right), ("btn_toback", left)):
        round_button(base, glyph, False)
        round_button(base + "_selected", glyph, True)
    svg("btn_textfiled_delete", 18, 18, '<circle cx="9" cy="9" r="8" fill="#B4B4B4"/><path d="M6 6 L12 12 M12 6 '
        'L6 12" stroke="white" stroke-width="1.6" stroke-linecap="round"/>')


def backdrops():
    svg("image_toastBack", 375, 667, '<rect width="375" height="667" fill="black" fill-opacity="0.6"/>')
    svg("image_article_image_default", 351, 200,
        '<rect width="351" height="200" fill="#2B2E36"/>'
        '<rect x="145.5" y="70" width="60" height="46" rx="4" fill="none" stroke="#6B6F7A" stroke-width="3"/>'
        '<circle cx="160" cy="84" r="5" fill="#6B6F7A"/>'
        '<path d="M149 112 L166 94 L178 106 L186 99 L202 112 Z" fill="#6B6F7A"/>')


def scan_marks():
    corners = {
        "cor1": "M2 23 L2 2 L23 2",
        "cor2": "M2 2 L23 2 L23 23",
        "cor3": "M2 2 L2 23 L23 23",
        "cor4": "M23 2 L23 23 L2 23",
    }
    for name, d in corners.items():
        svg(name, 25, 25, f'<path d="{d}" fill="none" stroke="{GREEN}" stroke-width="4" stroke-linecap="square"/>')
    svg("QRCodeScanLine", 375, 12,
        '<defs><linearGradient id="g" x1="0" x2="1" y1="0" y2="0">'
        f'<stop offset="0" stop-color="{GREEN}" stop-opacity="0"/>'
        f'<stop offset="0.5" stop-color="{GREEN}" stop-opacity="1"/>'
        f'<stop offset="1" stop-color="{GREEN}" stop-opacity="0"/></linearGradient>'
        '<radialGradient id="r" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="' + GREEN +
        '" stop-opacity="0.45"/><stop offset="1" stop-color="' + GREEN + '" stop-opacity="0"/></radialGradient></defs>'
        '<ellipse cx="187.5" cy="6" rx="160" ry="6" fill="url(#r)"/>'
        '<rect x="25" y="5" width="325" height="2" fill="url(#g)"/>')
    svg("image_arrow_up", 15, 22, '<path d="M7.5 20 L7.5 3 M2 8.5 L7.5 3 L13 8.5" fill="none" stroke="white" '
        'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')


def notice_box():
    # The notice box's loudspeaker and its close button, white on the black bar.
    svg("image_sound", 30, 30, '<path d="M5 11.5 L10 11.5 L16 6 L16 24 L10 18.5 L5 18.5 Z" fill="white"/>'
        '<path d="M19.5 11 Q22 15 19.5 19 M22.5 8 Q27 15 22.5 22" fill="none" stroke="white" stroke-width="1.8" '
        'stroke-linecap="round"/>')
    svg("btn_popviewclose", 45, 45, '<path d="M17 17 L28 28 M28 17 L17 28" stroke="white" stroke-opacity="0.85" '
        'stroke-width="2" stroke-linecap="round"/>')


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def pull_refresh_arrow():
    # 32 × 32 points at 2×: a grey arrow pointing down, with soft edges by supersampling.
    size = 64

    def inside(x, y):
        shaft = 28 <= x <= 36 and 8 <= y <= 40
        head = y >= 36 and y <= 58 and abs(x - 32) <= (58 - y) * 0.9
        return shaft or head

    def pixel(px, py):
        hits = sum(inside(px + (i + 0.5) / 4, py + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return (120, 120, 120, round(255 * hits / 16))

    png(os.path.join(OUT, "pull_refresh@2x.png"), size, size, pixel)


def lzw_encode(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    codes = []
    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    size = min_code_size + 1
    out_bits, nbits, data = 0, 0, bytearray()

    def emit(code):
        nonlocal out_bits, nbits
        out_bits |= code << nbits
        nbits += size
        while nbits >= 8:
            data.append(out_bits & 0xFF)
            out_bits >>= 8
            nbits -= 8

    emit(clear)
    prefix = (indices[0],)
    for value in indices[1:]:
        candidate = prefix + (value,)
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        prefix = (value,)
    emit(table[prefix])
    emit(end)
    if nbits:
        data.append(out_bits & 0xFF)
    return bytes(data)


def loading_gif():
    # 60 × 60, eight frames of a ring of dots whose bright dot goes round, 0.1 s each, looping.
    w = h = 60
    palette = [(43, 46, 54), (90, 94, 104), (140, 145, 155), (200, 204, 210), (147, 214, 41)]
    palette += [(0, 0, 0)] * (8 - len(palette))
    frames = []
    for f in range(8):
        pixels = [0] * (w * h)
        for i in range(8):
            a = 2 * math.pi * i / 8 - math.pi / 2
            cx, cy = 30 + 18 * math.cos(a), 30 + 18 * math.sin(a)
            age = (f - i) % 8
            colour = 4 if age == 0 else 3 if age == 1 else 2 if age == 2 else 1
            r = 5 if age == 0 else 4
            for y in range(int(cy - r - 1), int(cy + r + 2)):
                for x in range(int(cx - r - 1), int(cx + r + 2)):
                    if 0 <= x < w and 0 <= y < h and (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        pixels[y * w + x] = colour
        frames.append(pixels)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF2, 0, 0)  # global colour table of 8 entries
    for c in palette:
        out += bytes(c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for pixels in frames:
        out += b"\x21\xF9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"  # 0.1 s
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        out += bytes([3])
        data = lzw_encode(pixels, 3)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    with open(os.path.join(OUT, "Loading.gif"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    spinner_frames()
    result_icons()
    buttons()
    backdrops()
    scan_marks()
    notice_box()
    pull_refresh_arrow()
    loading_gif()
