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
    # "btn_edit" (the preview's back-to-editing button) is the film page's pencil, drawn by draw_film_images.py.

# ---- The home: floating buttons, carousel buttons and hearts, the intro, tips and hints ----

RED = "#F0506E"


def home_buttons():
    def round_button(name, glyph, pressed):
        fill = "#000000" if pressed else "#1A1D24"
        op = "0.85" if pressed else "0.55"
        svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="{fill}" fill-opacity="{op}" '
            f'stroke="white" stroke-opacity="0.8" stroke-width="1.5"/>{glyph}')
    scan = ('<path d="M17 23 V17 H23 M30 17 H36 V23 M36 30 V36 H30 M23 36 H17 V30" fill="none" stroke="white" '
            'stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M19 26.5 H34" stroke="' + GREEN + '" stroke-width="2" stroke-linecap="round"/>')
    head = ('<circle cx="26.5" cy="21.5" r="5.5" fill="none" stroke="white" stroke-width="2.2"/>'
            '<path d="M16.5 36 C17.5 29.5 21.5 27.5 26.5 27.5 C31.5 27.5 35.5 29.5 36.5 36" fill="none" '
            'stroke="white" stroke-width="2.2" stroke-linecap="round"/>')
    card = ('<rect x="15" y="19" width="23" height="16" rx="2.5" fill="none" stroke="white" stroke-width="2"/>'
            '<path d="M15 24 H38" stroke="white" stroke-width="2"/>'
            '<path d="M19 30.5 H25" stroke="#F5C542" stroke-width="2" stroke-linecap="round"/>')
    skip = ('<path d="M18 19 L26 26.5 L18 34 M27 19 L35 26.5 L27 34" fill="none" stroke="white" stroke-width="2.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    for base, glyph in (("btn_scan", scan), ("btn_head", head), ("btn_card", card), ("btn_skip", skip)):
        round_button(base, glyph, False)
        round_button(base + "_selected", glyph, True)
    # The carousel's buttons: 146 × 40, their right 20 points beyond the screen's edge.
    svg("btn_buy", 146, 40, f'<rect width="146" height="40" rx="16" fill="{GREEN}"/>'
        '<path d="M14 13 H34 V17 A3 3 0 0 0 34 23 V27 H14 V23 A3 3 0 0 0 14 17 Z" fill="white" fill-opacity="0.9"/>')
    svg("btn_want", 146, 40, '<rect x="0.75" y="0.75" width="144.5" height="38.5" rx="19.25" fill="#000000" '
        'fill-opacity="0.45" stroke="white" stroke-opacity="0.85" stroke-width="1.5"/>')
    svg("btn_want_p", 146, 40, f'<rect width="146" height="40" rx="20" fill="{RED}" fill-opacity="0.92"/>')


HEART = "M15.5 26 C7 19.5 4 15.5 4 11.5 C4 8 6.6 5.5 9.8 5.5 C12.2 5.5 14.2 6.8 15.5 8.8 C16.8 6.8 18.8 5.5 21.2 5.5 C24.4 5.5 27 8 27 11.5 C27 15.5 24 19.5 15.5 26 Z"


def hearts():
    def heart(name, scale, fill, fill_opacity, ring=0.0, crack=0.0):
        t = 15.5 * (1 - scale)
        body = (f'<g transform="translate({t:.2f} {t:.2f}) scale({scale:.3f})"><path d="{HEART}" fill="{fill}" '
                f'fill-opacity="{fill_opacity:.2f}" stroke="white" stroke-width="{1.6 / scale:.2f}" stroke-linejoin="round"/></g>')
        if ring:
            body += (f'<circle cx="15.5" cy="15.5" r="{8 + 7 * ring:.2f}" fill="none" stroke="{RED}" '
                     f'stroke-opacity="{1 - ring:.2f}" stroke-width="{2.5 * (1 - ring) + 0.3:.2f}"/>')
        if crack:
            body += (f'<path d="M15.5 8.8 L13.5 13 L17 16 L14.5 21" fill="none" stroke="#1A1D24" '
                     f'stroke-width="{1.8 * crack:.2f}" stroke-linecap="round" stroke-linejoin="round"/>')
        svg(name, 31, 31, body)
    heart("like1", 1.0, "white", 0.0)
    # Marking: the heart shrinks, fills red and bursts out with a ring (frames 2 to 8).
    for i, (scale, ring) in enumerate([(0.6, 0.0), (0.75, 0.15), (0.95, 0.3), (1.15, 0.5), (1.08, 0.7), (1.0, 0.85)], 2):
        heart(f"like{i}", scale, RED, 1.0, ring)
    heart("like8", 1.0, RED, 1.0)
    # Un-marking: the red heart cracks, fades and shrinks back to the outline (frames 2 to 12).
    for i in range(2, 13):
        k = (i - 2) / 10
        heart(f"unlike{i}", 1.0 - 0.25 * math.sin(math.pi * k), RED, 1.0 - k, 0.0, min(1.0, 2.5 * k) * (1 - k))


def activity_hint():
    # A small burst at the activity button's corner: rays that grow and fade in turn.
    for f in range(4):
        parts = ['<circle cx="10" cy="10" r="3" fill="#F5C542"/>']
        for i in range(8):
            a = 2 * math.pi * i / 8 + f * math.pi / 16
            grow = ((i + f) % 4) / 3
            r1, r2 = 4.5, 5.5 + 3.5 * grow
            parts.append(f'<line x1="{10 + r1 * math.cos(a):.2f}" y1="{10 + r1 * math.sin(a):.2f}" '
                         f'x2="{10 + r2 * math.cos(a):.2f}" y2="{10 + r2 * math.sin(a):.2f}" stroke="#F5C542" '
                         f'stroke-width="1.4" stroke-linecap="round" stroke-opacity="{1 - 0.6 * grow:.2f}"/>')
        svg(f"ActivityCenterLine{f}", 20, 20, "".join(parts))


def diamonds():
    # The VIP button's diamond with a glint running over its facets, 27 frames over 1.5 s (plain
    # shapes only: the renderer reads SVG Tiny, which has no clipping).
    facets = ["M17 21 L21.5 16 L24.5 21 Z", "M21.5 16 L31.5 16 L28.5 21 L24.5 21 Z", "M31.5 16 L36 21 L28.5 21 Z",
              "M17 21 L24.5 21 L26.5 35 Z", "M24.5 21 L28.5 21 L26.5 35 Z", "M28.5 21 L36 21 L26.5 35 Z"]
    for f in range(1, 28):
        lit = (f - 1) / 26 * 7 - 0.5
        parts = []
        for i, d in enumerate(facets):
            glow = max(0.0, 1 - abs(i - lit))
            shade = "#BDEBFF" if i in (1, 4) else "#8FD8FF"
            parts.append(f'<path d="{d}" fill="{shade}"/>')
            if glow:
                parts.append(f'<path d="{d}" fill="white" fill-opacity="{0.8 * glow:.2f}"/>')
        parts.append('<path d="M17 21 L21.5 16 H31.5 L36 21 L26.5 35 Z M17 21 H36" fill="none" stroke="white" '
                     'stroke-width="1.3" stroke-linejoin="round"/>')
        if 18 <= f <= 24:
            k = 1 - abs(f - 21) / 4
            parts.append(f'<path d="M38 {13 - 3 * k:.2f} L39 {15 - k:.2f} L{41 + 2 * k:.2f} 16 L39 {17 + k:.2f} '
                         f'L38 {19 + 3 * k:.2f} L37 {17 + k:.2f} L{35 - 2 * k:.2f} 16 L37 {15 - k:.2f} Z" fill="white"/>')
        svg(f"image_Diamond{f}", 53, 53, "".join(parts))


def scroll_tip():
    # The swipe hint: a pill with its text, and over it a finger mark sliding left with chevrons
    # that light up in turn (50 frames over 2.6 s). The frames are PNG at 2×: fifty SVG renders
    # would hold up the home's first frame.
    svg("pic_huadongtishi", 175, 30, '<rect width="175" height="30" rx="15" fill="#000000" fill-opacity="0.55"/>'
        '<text x="108" y="19.5" font-family="Noto Sans CJK SC" font-size="12" fill="white" text-anchor="middle">'
        '左右滑动切换影片</text>')
    w, h = 350, 60

    def chevron_cover(px, py, cx):
        # Distance from the chevron's two strokes (points), as coverage of a 1.8-point pen.
        def seg(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(px - ax - t * dx, py - ay - t * dy)
        d = min(seg(cx + 3, 10, cx - 2, 15), seg(cx - 2, 15, cx + 3, 20))
        return max(0.0, min(1.0, 0.9 + 0.5 - d * 1.0)) if d < 1.4 else 0.0

    for f in range(1, 51):
        t = (f - 1) / 49
        dot = 52 - 36 * t
        lit = [1.0 if int(t * 6) % 3 == 2 - i else 0.3 for i in range(3)]

        def pixel(x, y):
            alpha = 0.0
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                px, py = (x + sx) / 2, (y + sy) / 2
                a = 0.0
                if px < 50:
                    for i in range(3):
                        a = max(a, chevron_cover(px, py, 20 + i * 9) * lit[i])
                if math.hypot(px - dot, py - 15) <= 6:
                    a = max(a, 0.9 - 0.5 * t)
                alpha += a / 4
            return (255, 255, 255, round(255 * alpha))

        png(os.path.join(OUT, f"ScrollTipImg{f}@2x.png"), w, h, pixel)


def home_pictures():
    # The poster shading: a narrow vertical gradient the carousel scales to fill the screen.
    stops = [(0.0, 0.35), (0.25, 0.0), (0.5, 0.05), (1.0, 0.85)]

    def shade(x, y):
        f = y / 333
        for (f0, a0), (f1, a1) in zip(stops, stops[1:]):
            if f0 <= f <= f1:
                return (0, 0, 0, round(255 * (a0 + (a1 - a0) * (f - f0) / (f1 - f0))))
        return (0, 0, 0, 0)

    png(os.path.join(OUT, "movie_index_mask.png"), 4, 334, shade)
    svg("movie_arrow_up", 11.5, 13, '<path d="M1.5 8 L5.75 2 L10 8 M5.75 2 V12" fill="none" stroke="white" '
        'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("ImageNull_750x1136", 375, 568, '<rect width="375" height="568" fill="#23262E"/>'
        '<rect x="147.5" y="244" width="80" height="60" rx="6" fill="none" stroke="#4A4E58" stroke-width="4"/>'
        '<path d="M147.5 262 H227.5 M167.5 244 L160 262 M187.5 244 L180 262 M207.5 244 L200 262" stroke="#4A4E58" '
        'stroke-width="3"/><text x="187.5" y="336" font-family="Noto Sans CJK SC" font-size="14" fill="#6B6F7A" '
        'text-anchor="middle">海报加载失败</text>')
    svg("AddCinemaTips", 127, 94, '<path d="M63.5 4 L56 16 H60.5 V34 H66.5 V16 H71 Z" fill="white"/>'
        '<rect x="4" y="44" width="119" height="44" rx="10" fill="none" stroke="white" stroke-width="1.5" '
        'stroke-dasharray="5 4"/><text x="63.5" y="63" font-family="Noto Sans CJK SC" font-size="13" fill="white" '
        'text-anchor="middle">点击这里</text><text x="63.5" y="80" font-family="Noto Sans CJK SC" font-size="13" '
        'fill="white" text-anchor="middle">添加常去影院</text>')
    svg("Location", 15, 15, '<path d="M7.5 14 C4 9.8 2.5 7.4 2.5 5.5 A5 5 0 0 1 12.5 5.5 C12.5 7.4 11 9.8 7.5 14 Z" '
        'fill="none" stroke="#ACACAC" stroke-width="1.3"/><circle cx="7.5" cy="5.6" r="1.8" fill="#ACACAC"/>')
    svg("btn_czmg", 41, 41, '<circle cx="20.5" cy="20.5" r="20.5" fill="#2B2E36"/>'
        '<circle cx="16" cy="18" r="7" fill="#F5C542"/><path d="M27 12 A8.5 8.5 0 1 0 30 27 A7 7 0 1 1 27 12 Z" '
        'fill="#DCE3F0"/><text x="20.5" y="36" font-family="Noto Sans CJK SC" font-size="7" fill="white" '
        'text-anchor="middle">晨钟暮鼓</text>')
    svg("image_recommend_collapse", 41, 41, '<circle cx="20.5" cy="20.5" r="20.5" fill="#1A1D24"/>'
        '<path d="M13 17 L20.5 24.5 L28 17" fill="none" stroke="white" stroke-width="2.4" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
    for name, colour, glyph in (("image_recommend_morning_logo_default", "#F5C542", '<circle cx="20.5" cy="20.5" r="8" fill="#F5C542"/>'),
                                ("image_recommend_night_logo_default", "#DCE3F0",
                                 '<path d="M24 12 A9 9 0 1 0 29 26 A7.5 7.5 0 1 1 24 12 Z" fill="#DCE3F0"/>')):
        svg(name, 41, 41, f'<circle cx="20.5" cy="20.5" r="20.5" fill="#2B2E36"/>{glyph}')
    avatar = ('<circle cx="20.5" cy="20.5" r="20.5" fill="#3A3E48"/><circle cx="20.5" cy="16" r="6.5" fill="#8A8F9A"/>'
              '<path d="M8.5 34 C10 26.5 14.5 24 20.5 24 C26.5 24 31 26.5 32.5 34 Z" fill="#8A8F9A"/>')
    svg("image_user_logo_default", 41, 41, avatar)
    svg("UndefinedHeadImg", 41, 41, avatar)
    ring_gif("Loading_1.gif", 90, 90, (43, 46, 54), [(90, 94, 104), (140, 145, 155), (200, 204, 210), (147, 214, 41)])


def topic_images():
    # The article row's bar (33 × 33 pictures drawn inside 53-point buttons with 10-point insets).
    share = ('<path d="M11 17 V26 H22 V17" fill="none" stroke="#6C6C6C" stroke-width="1.8" stroke-linejoin="round"/>'
             '<path d="M16.5 20 V6 M11.5 11 L16.5 6 L21.5 11" fill="none" stroke="#6C6C6C" stroke-width="1.8" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    svg("button_news_share", 33, 33, share)
    heart = ('<g transform="translate(1 1)"><path d="' + HEART + '" fill="{fill}" stroke="{stroke}" '
             'stroke-width="1.8" stroke-linejoin="round"/></g>')
    svg("button_heart_gray", 33, 33, heart.format(fill="none", stroke="#6C6C6C"))
    svg("button_heart_red", 33, 33, heart.format(fill=RED, stroke=RED))
    svg("newsComment", 33, 33, '<path d="M7 8 H26 V22 H15 L10 27 V22 H7 Z" fill="none" stroke="#6C6C6C" '
        'stroke-width="1.8" stroke-linejoin="round"/><circle cx="12" cy="15" r="1.3" fill="#6C6C6C"/>'
        '<circle cx="16.5" cy="15" r="1.3" fill="#6C6C6C"/><circle cx="21" cy="15" r="1.3" fill="#6C6C6C"/>')
    # The issue badges: a sun for the morning issue, a moon for the evening one.
    svg("image_morning", 55, 20, '<rect width="55" height="20" rx="10" fill="#F5A623"/>'
        '<circle cx="11" cy="10" r="4" fill="white"/><text x="35" y="14.5" font-size="11" fill="white" '
        'text-anchor="middle" font-family="Noto Sans CJK SC">晨钟</text>')
    svg("image_night", 55, 20, '<rect width="55" height="20" rx="10" fill="#3B4A7A"/>'
        '<path d="M12 5 A5.5 5.5 0 1 0 16 13.5 A4.5 4.5 0 1 1 12 5 Z" fill="white"/><text x="35" y="14.5" '
        'font-size="11" fill="white" text-anchor="middle" font-family="Noto Sans CJK SC">暮鼓</text>')
    def calendar(name, colour):
        svg(name, 33, 33, f'<rect x="6" y="8" width="21" height="19" rx="2.5" fill="none" stroke="{colour}" '
            f'stroke-width="1.8"/><path d="M6 13.5 H27 M11.5 5.5 V10 M21.5 5.5 V10" stroke="{colour}" '
            f'stroke-width="1.8" stroke-linecap="round"/><rect x="10" y="17" width="4" height="3.5" fill="{colour}"/>'
            f'<rect x="15" y="17" width="4" height="3.5" fill="{colour}"/><rect x="20" y="17" width="3" height="3.5" '
            f'fill="{colour}"/>')
    calendar("btn_calendar", "#4A4A4A")
    calendar("btn_calendar_selected", GREEN)
    svg("image_recomend_header_image_default", 375, 258, '<rect width="375" height="258" fill="#2B2E36"/>'
        '<circle cx="300" cy="70" r="34" fill="#F5C542" fill-opacity="0.8"/>'
        '<path d="M0 258 L0 190 L80 130 L150 185 L230 110 L375 210 L375 258 Z" fill="#3A3E48"/>')
    # The calendar's unread mark over an issue's logo.
    svg("image_recommend_logo_mask", 55, 55, '<circle cx="27.5" cy="27.5" r="27.5" fill="black" fill-opacity="0.35"/>'
        '<circle cx="45" cy="10" r="6" fill="' + RED + '" stroke="white" stroke-width="1.5"/>')


def share_and_activity_images():
    # The share panel's six targets (60 × 45: a round badge over the label's room), its default
    # thumbnail, the activity page's bar buttons, the activity card's picture placeholder and
    # the activity centre's empty picture.
    def target(name, colour, glyph):
        svg(name, 60, 45, f'<circle cx="30" cy="22.5" r="21" fill="{colour}"/>{glyph}')
    bubble = ('<ellipse cx="26" cy="20" rx="10" ry="8" fill="white"/><ellipse cx="35" cy="26" rx="8.5" ry="6.5" '
              'fill="white" stroke="{c}" stroke-width="1.2"/><circle cx="22.5" cy="18.5" r="1.3" fill="{c}"/>'
              '<circle cx="29" cy="18.5" r="1.3" fill="{c}"/>')
    target("button_share_weichat", "#3FB14A", bubble.format(c="#3FB14A"))
    target("button_share_weichat_friend", "#2E9C5B",
           '<circle cx="30" cy="22.5" r="11" fill="none" stroke="white" stroke-width="2.4"/>'
           '<path d="M30 11.5 L30 22.5 M39.5 28 L30 22.5 M20.5 28 L30 22.5" stroke="white" stroke-width="2.4" '
           'stroke-linecap="round"/>')
    target("button_share_weibo", "#E6162D",
           '<ellipse cx="28.5" cy="25" rx="11" ry="8" fill="white"/><ellipse cx="27.5" cy="26" rx="4.5" ry="3.5" '
           'fill="#222"/><path d="M35 12 A8 8 0 0 1 42 19" fill="none" stroke="#F5A623" stroke-width="2.2" '
           'stroke-linecap="round"/>')
    penguin = ('<ellipse cx="30" cy="24" rx="8" ry="10.5" fill="{b}"/><ellipse cx="30" cy="27" rx="5.3" ry="6.6" '
               'fill="white"/><circle cx="27.4" cy="19" r="1.4" fill="white"/><circle cx="32.6" cy="19" r="1.4" '
               'fill="white"/><path d="M25 30 L22 34 M35 30 L38 34" stroke="#F5A623" stroke-width="2" '
               'stroke-linecap="round"/>')
    target("button_share_qq_friend", "#1DA1F2", penguin.format(b="#1B1B1B"))
    target("button_share_qzone", "#F5B316",
           '<path d="M30 10 L33.8 18.6 L43 19.4 L36 25.5 L38.2 34.5 L30 29.6 L21.8 34.5 L24 25.5 L17 19.4 '
           'L26.2 18.6 Z" fill="white"/>')
    target("button_share_copy", "#6C7A89",
           '<path d="M26.5 25.5 L33.5 18.5" stroke="white" stroke-width="2.4" stroke-linecap="round"/>'
           '<path d="M28 15.5 L31 12.5 A4.6 4.6 0 0 1 37.5 19 L34.5 22" fill="none" stroke="white" '
           'stroke-width="2.4" stroke-linecap="round"/><path d="M32 28.5 L29 31.5 A4.6 4.6 0 0 1 22.5 25 '
           'L25.5 22" fill="none" stroke="white" stroke-width="2.4" stroke-linecap="round"/>')
    svg("image_share_weichat_defaut", 120, 120,
        '<rect width="120" height="120" rx="18" fill="#1A1D24"/><circle cx="60" cy="52" r="26" fill="none" '
        'stroke="#93D629" stroke-width="6"/><circle cx="60" cy="52" r="7" fill="#93D629"/>'
        '<rect x="30" y="88" width="60" height="8" rx="4" fill="#93D629" opacity="0.8"/>')
    svg("button_return ClearLong", 52, 23,
        '<path d="M12 4.5 L5 11.5 L12 18.5" fill="none" stroke="white" stroke-width="2.2" '
        'stroke-linecap="round" stroke-linejoin="round"/>')
    svg("button_white_share", 33, 33,
        '<path d="M16.5 4 L16.5 20 M10.5 10 L16.5 4 L22.5 10" fill="none" stroke="white" stroke-width="2.2" '
        'stroke-linecap="round" stroke-linejoin="round"/><path d="M9 15 L6 15 L6 29 L27 29 L27 15 L24 15" '
        'fill="none" stroke="white" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("noActivity", 309, 481,
        '<rect x="4" y="4" width="301" height="473" rx="12" fill="white" fill-opacity="0.08" stroke="white" '
        'stroke-opacity="0.35" stroke-width="2" stroke-dasharray="10 8"/>'
        '<rect x="104" y="150" width="101" height="72" rx="8" fill="none" stroke="white" stroke-opacity="0.7" '
        'stroke-width="4"/><path d="M104 174 L205 174" stroke="white" stroke-opacity="0.7" stroke-width="4"/>'
        '<path d="M154.5 150 L154.5 222" stroke="white" stroke-opacity="0.7" stroke-width="4"/>'
        '<path d="M154.5 150 C140 128 120 134 130 148 M154.5 150 C169 128 189 134 179 148" fill="none" '
        'stroke="white" stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>'
        '<text x="154.5" y="290" font-size="24" text-anchor="middle" fill="white" fill-opacity="0.85" '
        'font-family="Noto Sans CJK SC">暂时没有活动</text>'
        '<text x="154.5" y="326" font-size="16" text-anchor="middle" fill="white" fill-opacity="0.6" '
        'font-family="Noto Sans CJK SC">影城上新活动后会在这里出现</text>')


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
    picker_images()
    publish_images()
    home_buttons()
    hearts()
    activity_hint()
    diamonds()
    scroll_tip()
    home_pictures()
    topic_images()
    share_and_activity_images()
