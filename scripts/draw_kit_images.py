#!/usr/bin/env python3
"""Draws the UI kit's and the photo pickers' pictures into resources/images: SVG for most, a PNG
where the app asks for the literal name "pull_refresh@2x.png", and the animated "Loading.gif" and
"loading_black_280x180.gif" (Qt reads GIFs but cannot write them, so this holds a tiny GIF
encoder). Standard library only."""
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


def ring_gif(name, w, h, background, palette_dots, ring_radius=18, dot=4):
    # Eight frames of a ring of dots whose bright dot goes round, 0.1 s each, looping.
    palette = [background] + palette_dots
    palette += [(0, 0, 0)] * (8 - len(palette))
    frames = []
    for f in range(8):
        pixels = [0] * (w * h)
        for i in range(8):
            a = 2 * math.pi * i / 8 - math.pi / 2
            cx, cy = w / 2 + ring_radius * math.cos(a), h / 2 + ring_radius * math.sin(a)
            age = (f - i) % 8
            colour = 4 if age == 0 else 3 if age == 1 else 2 if age == 2 else 1
            r = dot + 1 if age == 0 else dot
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
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out)


def loading_gif():
    ring_gif("Loading.gif", 60, 60, (43, 46, 54), [(90, 94, 104), (140, 145, 155), (200, 204, 210), (147, 214, 41)])


def picker_images():
    # The photo pickers: check boxes, camera cell, placeholders, album check, title and arrows.
    tick = '<path d="{d}" fill="none" stroke="white" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>'
    svg("album_defult", 40, 40, '<circle cx="27" cy="27" r="10" fill="black" fill-opacity="0.25" stroke="white" '
        'stroke-width="1.6"/>')
    svg("checkBox_selected", 40, 40, '<circle cx="27" cy="27" r="10.8" fill="#93D629"/>'
        + tick.format(d="M21.5 27.2 L25.6 31 L32.5 23.6", w="2.2"))
    svg("picker_photo_filter_checked", 20, 20, '<circle cx="10" cy="10" r="9" fill="#93D629" stroke="white" '
        'stroke-width="1.2"/>' + tick.format(d="M5.6 10.2 L8.8 13.2 L14.4 7.2", w="1.8"))
    svg("compose_photograph_background", 120, 120, '<rect width="120" height="120" fill="#EDE7DF"/>')
    camera = ('<rect x="4" y="9" width="40" height="28" rx="4" fill="none" stroke="{c}" stroke-width="2.4"/>'
              '<path d="M15 9 L18 4 L30 4 L33 9" fill="none" stroke="{c}" stroke-width="2.4" stroke-linejoin="round"/>'
              '<circle cx="24" cy="23" r="8" fill="none" stroke="{c}" stroke-width="2.4"/>'
              '<circle cx="37" cy="15" r="1.6" fill="{c}"/>')
    svg("compose_photograph", 48, 40, camera.format(c="#8C8378"))
    svg("compose_photograph_highlighted", 48, 40, camera.format(c="#504D4B"))
    svg("assets_placeholder_picture", 75, 75, '<rect width="75" height="75" fill="#E4E1DC"/>'
        '<rect x="21" y="24" width="33" height="26" rx="3" fill="none" stroke="#B3ADA5" stroke-width="2"/>'
        '<circle cx="30" cy="32" r="3" fill="#B3ADA5"/><path d="M24 48 L34 38 L41 45 L45 41 L52 48 Z" fill="#B3ADA5"/>')
    svg("navigationbar_title_highlighted", 10, 10, '<rect width="10" height="10" rx="3" fill="black" fill-opacity="0.12"/>')
    chevron = '<path d="{d}" fill="none" stroke="#504D4B" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    svg("navigationbar_arrow_down", 24, 16, chevron.format(d="M5 4.5 L12 11.5 L19 4.5"))
    svg("navigationbar_arrow_up", 24, 16, chevron.format(d="M5 11.5 L12 4.5 L19 11.5"))
    svg("image_circle", 35, 35, '<circle cx="17.5" cy="17.5" r="15.5" fill="black" fill-opacity="0.3" stroke="#98D33B" '
        'stroke-width="2"/>')
    svg("ImageNull_750x418", 375, 209, '<rect width="375" height="209" fill="#333333"/>'
        '<rect x="157.5" y="76" width="60" height="46" rx="4" fill="none" stroke="#777777" stroke-width="3"/>'
        '<circle cx="172" cy="90" r="5" fill="#777777"/>'
        '<path d="M161 118 L178 100 L190 112 L198 105 L214 118 Z" fill="#777777"/>'
        '<path d="M150 70 L225 128" stroke="#333333" stroke-width="6"/>'
        '<path d="M150 70 L225 128" stroke="#777777" stroke-width="2.5" stroke-linecap="round"/>')
    ring_gif("loading_black_280x180.gif", 280, 180, (0, 0, 0),
             [(60, 60, 60), (110, 110, 110), (170, 170, 170), (147, 214, 41)], ring_radius=24, dot=5)


def publish_images():
    # The composer's slots, the editor's OK button and the preview's edit and submit buttons.
    plus = '<path d="M{c} {a} V{b} M{a} {c} H{b}" stroke="{col}" stroke-width="3" stroke-linecap="round"/>'
    svg("button_addimage", 100, 100, '<rect x="1" y="1" width="98" height="98" rx="4" fill="white" stroke="#D0D0D4" '
        'stroke-width="2" stroke-dasharray="6 4"/>' + plus.format(c=50, a=34, b=66, col="#BBBBBB")
        + '<text x="50" y="86" font-size="11" text-anchor="middle" fill="#AAAAAA">添加图片</text>')
    svg("button_addimage+", 100, 100, '<rect x="1" y="1" width="98" height="98" rx="4" fill="white" stroke="#D0D0D4" '
        'stroke-width="2" stroke-dasharray="6 4"/>' + plus.format(c=50, a=36, b=64, col="#BBBBBB"))
    svg("button_delete", 22, 22, '<circle cx="11" cy="11" r="10" fill="#E64340" stroke="white" stroke-width="1.5"/>'
        '<path d="M7 11 H15" stroke="white" stroke-width="2.2" stroke-linecap="round"/>')
    pen = ('<path d="M10 23 L10 19 L20 9 L24 13 L14 23 Z" fill="none" stroke="white" stroke-width="1.8" '
           'stroke-linejoin="round"/>')
    svg("image_editNofinish", 33, 33, '<circle cx="16.5" cy="16.5" r="12" fill="black" fill-opacity="0.35"/>' + pen)
    svg("image_editfinish", 33, 33, f'<circle cx="16.5" cy="16.5" r="12" fill="{GREEN}"/>'
        '<path d="M11 17 L15 21 L22.5 12.5" fill="none" stroke="white" stroke-width="2.2" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
    svg("button_insertimage", 25, 25, '<rect x="2" y="4" width="21" height="17" rx="2" fill="none" stroke="#888888" '
        'stroke-width="1.6"/><circle cx="8" cy="10" r="2" fill="#888888"/><path d="M4 19 L10 13 L14 17 L17 14 L21 19" '
        'fill="none" stroke="#888888" stroke-width="1.6" stroke-linejoin="round"/>')
    round_button = '<circle cx="26.5" cy="26.5" r="24" fill="{fill}"/>'
    for suffix, fill in (("", GREEN), ("_selected", "#3F8C1A")):
        svg("btn_ok" + suffix, 53, 53, round_button.format(fill=fill)
            + '<path d="M16 27 L23.5 34.5 L37 19.5" fill="none" stroke="white" stroke-width="3.2" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
        svg("btn_submit" + suffix, 53, 53, round_button.format(fill=fill)
            + '<path d="M15 27 L38 17 L31 38 L26 30 Z M26 30 L38 17" fill="none" stroke="white" stroke-width="2.4" '
            'stroke-linejoin="round"/>')
    for suffix, fill in (("", "#FFFFFF"), ("_selected", "#E6E6E6")):
        svg("btn_edit" + suffix, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="{fill}" stroke="#CCCCCC" '
            'stroke-width="1.5"/><path d="M17 36 L17 31 L31 17 L36 22 L22 36 Z" fill="none" stroke="#555555" '
            'stroke-width="2.2" stroke-linejoin="round"/>')


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    spinner_frames()
    result_icons()
    buttons()
    backdrops()
    scan_marks()
    pull_refresh_arrow()
    loading_gif()
    picker_images()
    publish_images()
