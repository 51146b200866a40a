#!/usr/bin/env python3
"""Draws the membership pictures into resources/images: the growth dial's hand, the red dot, the
growth page's gift icon and divider (SVG), the membership view's one-time cartoon "growth.gif"
and the growth page's endless cartoon of 172 frames "GrowthCartoon1" ... "GrowthCartoon172"
(SVG). Standard library only; the GIF encoder is the UI kit script's."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_kit_images import lzw_encode  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
SIDE = 225  # the cartoon's square in points (292 / 1.3)
C = SIDE / 2
GREEN = "#93D629"


def svg(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def small_pictures():
    # The hand: a faint track round the cartoon with a green arc and knob at twelve o'clock;
    # turning the picture moves the knob round the track.
    r = 104
    arc = (f'<path d="M{C:.1f} {C - r:.1f} A{r} {r} 0 0 1 {C + r * math.sin(0.5):.1f} {C - r * math.cos(0.5):.1f}" '
           f'fill="none" stroke="{GREEN}" stroke-width="6" stroke-linecap="round"/>')
    svg("image_growthProcess", SIDE, SIDE,
        f'<circle cx="{C}" cy="{C}" r="{r}" fill="none" stroke="#9AA0B4" stroke-opacity="0.5" stroke-width="4"/>'
        f'{arc}<circle cx="{C}" cy="{C - r}" r="9" fill="white" stroke="{GREEN}" stroke-width="4"/>')
    svg("image_tip", 10, 10, '<circle cx="5" cy="5" r="4.5" fill="#F23B2F"/>')
    svg("image_icon3", 27, 27,
        '<rect x="1" y="8" width="25" height="18" rx="3" fill="#F5A623"/><rect x="1" y="8" width="25" height="6" '
        'fill="#E08A0B"/><rect x="11.5" y="8" width="4" height="18" fill="#FFFFFF" fill-opacity="0.85"/>'
        '<path d="M13.5 8 C9 1 3 4 7 8 M13.5 8 C18 1 24 4 20 8" fill="none" stroke="#FFFFFF" stroke-width="2"/>')
    svg("image_line", 375, 7, '<rect width="375" height="7" fill="#F5F0ED"/><rect width="375" height="1" fill="#E3DDD8"/>'
        '<rect y="6" width="375" height="1" fill="#E3DDD8"/>')


def bucket(cx, base_y, blink, mouth):
    """A popcorn bucket with a face; base_y is the bottom of the bucket."""
    top, w_top, w_bot, h = base_y - 62, 70, 52, 62
    stripes = []
    for i in range(5):
        x0t = cx - w_top / 2 + i * w_top / 5
        x0b = cx - w_bot / 2 + i * w_bot / 5
        colour = "#E8473B" if i % 2 == 0 else "#FFFFFF"
        stripes.append(f'<path d="M{x0t:.1f} {top:.1f} L{x0t + w_top / 5:.1f} {top:.1f} L{x0b + w_bot / 5:.1f} '
                       f'{base_y:.1f} L{x0b:.1f} {base_y:.1f} Z" fill="{colour}"/>')
    kernels = "".join(f'<circle cx="{cx + dx:.1f}" cy="{top + dy:.1f}" r="{r}" fill="#FFF3C4" stroke="#F2C94C" '
                      f'stroke-width="1.2"/>'
                      for dx, dy, r in ((-26, -4, 10), (-9, -12, 11), (9, -11, 11), (26, -4, 10), (0, -2, 9)))
    eye_h = 1.2 if blink else 6
    face = (f'<ellipse cx="{cx - 11:.1f}" cy="{top + 26:.1f}" rx="4.5" ry="{eye_h}" fill="#3A2A2A"/>'
            f'<ellipse cx="{cx + 11:.1f}" cy="{top + 26:.1f}" rx="4.5" ry="{eye_h}" fill="#3A2A2A"/>'
            f'<path d="M{cx - 9:.1f} {top + 38:.1f} Q{cx:.1f} {top + 38 + mouth:.1f} {cx + 9:.1f} {top + 38:.1f}" '
            f'fill="none" stroke="#3A2A2A" stroke-width="2.4" stroke-linecap="round"/>')
    return kernels + "".join(stripes) + face


def disc():
    return (f'<defs><radialGradient id="g" cx="50%" cy="38%" r="60%"><stop offset="0" stop-color="#5B4BC4"/>'
            f'<stop offset="1" stop-color="#2A2163"/></radialGradient></defs>'
            f'<circle cx="{C}" cy="{C}" r="94" fill="url(#g)"/>')


def cartoon_frames():
    # 172 frames over 12 s: the bucket bobs twice a loop, blinks, and kernels pop out and fall
    # back in arcs; stars twinkle round it. The last frame leads back into the first.
    n = 172
    for f in range(n):
        t = f / n
        bob = 6 * math.sin(2 * math.pi * 2 * t)
        blink = (f % 43) in (0, 1, 2)
        mouth = 7 + 3 * math.sin(2 * math.pi * 4 * t)
        parts = [disc()]
        for i, (sx, sy) in enumerate(((58, 62), (170, 70), (52, 140), (176, 150), (112, 40))):
            a = 0.3 + 0.7 * (0.5 + 0.5 * math.sin(2 * math.pi * (3 * t + i / 5)))
            s = 3 + 2 * a
            parts.append(f'<path d="M{sx} {sy - s:.1f} L{sx + s / 3:.1f} {sy - s / 3:.1f} L{sx + s:.1f} {sy} '
                         f'L{sx + s / 3:.1f} {sy + s / 3:.1f} L{sx} {sy + s:.1f} L{sx - s / 3:.1f} {sy + s / 3:.1f} '
                         f'L{sx - s:.1f} {sy} L{sx - s / 3:.1f} {sy - s / 3:.1f} Z" fill="#FFE27A" '
                         f'fill-opacity="{a:.2f}"/>')
        for k in range(3):
            p = (t * 4 + k / 3) % 1
            x = C + (k - 1) * 34 * p
            y = 96 + bob - 70 * p + 90 * p * p
            parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="#FFF3C4" stroke="#F2C94C" stroke-width="1"/>')
        parts.append(bucket(C, 160 + bob, blink, mouth))
        svg(f"GrowthCartoon{f + 1}", SIDE, SIDE, "".join(parts))


def fill_circle(px, w, h, cx, cy, r, colour):
    for y in range(max(0, int(cy - r - 1)), min(h, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(w, int(cx + r + 2))):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                px[y * w + x] = colour


def fill_poly(px, w, h, pts, colour):
    ys = [p[1] for p in pts]
    for y in range(max(0, int(min(ys))), min(h, int(max(ys)) + 1)):
        yc = y + 0.5
        xs = []
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
            if (y1 <= yc < y2) or (y2 <= yc < y1):
                xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(a + 0.5)), min(w, int(b + 0.5))):
                px[y * w + x] = colour


def growth_gif():
    # The membership view's cartoon, played once: the bucket jumps up into the disc, lands with a
    # squash and smiles, while a few kernels pop out.
    w = h = SIDE
    palette = [(255, 255, 255), (42, 33, 99), (91, 75, 196), (232, 71, 59), (255, 255, 255), (255, 243, 196),
               (58, 42, 42), (255, 226, 122)]
    bg, dark, light, red, white, corn, ink, star = range(8)
    frames = []
    count = 16
    for f in range(count):
        t = f / (count - 1)
        px = [bg] * (w * h)
        fill_circle(px, w, h, C, C, 94, dark)
        fill_circle(px, w, h, C, C - 24, 58, light)
        jump = 60 * (1 - t) ** 2 if t < 0.8 else 0
        squash = 1 + (0.12 * math.sin(math.pi * (t - 0.8) / 0.2) if t >= 0.8 else 0)
        base = 160 + jump
        top = base - 62 / squash
        wt, wb = 70 * squash, 52 * squash
        for i in range(5):
            x0t = C - wt / 2 + i * wt / 5
            x0b = C - wb / 2 + i * wb / 5
            fill_poly(px, w, h, [(x0t, top), (x0t + wt / 5, top), (x0b + wb / 5, base), (x0b, base)],
                      red if i % 2 == 0 else white)
        for dx, dy, r in ((-24, -4, 10), (-8, -11, 10), (8, -11, 10), (24, -4, 10)):
            fill_circle(px, w, h, C + dx * squash, top + dy, r, corn)
        for ex in (-11, 11):
            fill_circle(px, w, h, C + ex, top + 26, 4.5, ink)
        if t > 0.6:
            for k in range(3):
                p = (t - 0.6) / 0.4
                fill_circle(px, w, h, C + (k - 1) * 40 * p, top - 20 - 40 * p + 50 * p * p, 5, corn)
        for sx, sy in ((58, 62), (170, 70), (112, 40)):
            if (f + sx) % 3:
                fill_circle(px, w, h, sx, sy, 3, star)
        frames.append(px)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF2, 0, 0)
    for c in palette:
        out += bytes(c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for px in frames:
        # 0.08 s a frame; the background (entry 0) is transparent.
        out += b"\x21\xF9\x04\x09" + struct.pack("<H", 8) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        out += bytes([3])
        data = lzw_encode(px, 3)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    with open(os.path.join(OUT, "growth.gif"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    small_pictures()
    cartoon_frames()
    growth_gif()
