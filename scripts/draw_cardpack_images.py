#!/usr/bin/env python3
"""Draws the card pack's pictures into resources/images as SVG: the card behind a wallet row,
the kind icons, the common-red-packet badges, the save-picture button, the order form's
cap, separator, poster placeholder and icons, the pick-up results and item icons of the goods,
coupon and red-packet pop-ups, and the order picture's template and poster frame. Standard library only."""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
GREEN = "#93D629"
ORANGE = "#F57643"
RED = "#E04B4B"
INK = "#1A1D24"


def svg(name, w, h, body, stretch=False):
    ratio = ' preserveAspectRatio="none"' if stretch else ""
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{ratio}>'
                f'{body}</svg>\n')


def card_background():
    # A white ticket card with a notch on each side and a dashed tear line near the left.
    w, h = 359, 80
    path = (f"M3 0 H{w - 3} Q{w} 0 {w} 3 V32 A8 8 0 0 0 {w} 48 V{h - 3} Q{w} {h} {w - 3} {h} H3 Q0 {h} 0 {h - 3} "
            f"V48 A8 8 0 0 0 0 32 V3 Q0 0 3 0 Z")
    svg("UserCardCellBg", w, h, f'<path d="{path}" fill="white"/>'
        f'<line x1="50" y1="8" x2="50" y2="{h - 8}" stroke="#E3DED9" stroke-width="1" stroke-dasharray="3 3"/>',
        stretch=True)


def kind_icons():
    svg("image_buyfilm", 30, 30, f'<circle cx="15" cy="15" r="15" fill="{GREEN}"/>'
        '<rect x="7" y="9" width="16" height="12" rx="1.5" fill="none" stroke="white" stroke-width="1.6"/>'
        '<path d="M7 13 H23 M11 9 V13 M15 9 V13 M19 9 V13" stroke="white" stroke-width="1.4"/>')
    svg("image_coupon", 30, 30, f'<circle cx="15" cy="15" r="15" fill="{ORANGE}"/>'
        '<path d="M7 10 H23 V13 A2 2 0 0 0 23 17 V20 H7 V17 A2 2 0 0 0 7 13 Z" fill="none" stroke="white" '
        'stroke-width="1.6"/><path d="M13 10 V20" stroke="white" stroke-width="1.2" stroke-dasharray="1.5 1.5"/>')
    svg("image_buyother", 30, 30, '<circle cx="15" cy="15" r="15" fill="#4A90E2"/>'
        '<path d="M10 12 L12 23 H18 L20 12 Z" fill="none" stroke="white" stroke-width="1.6" stroke-linejoin="round"/>'
        '<circle cx="12" cy="10" r="2.2" fill="white"/><circle cx="15" cy="8.5" r="2.4" fill="white"/>'
        '<circle cx="18" cy="10" r="2.2" fill="white"/>')
    svg("image_redpacket1", 30, 30, f'<circle cx="15" cy="15" r="15" fill="{RED}"/>'
        '<rect x="9" y="7" width="12" height="16" rx="1.5" fill="none" stroke="white" stroke-width="1.6"/>'
        '<path d="M9 11 Q15 15 21 11" fill="none" stroke="white" stroke-width="1.4"/>'
        '<circle cx="15" cy="13.5" r="1.8" fill="#F8D24A"/>')


def common_badges():
    for name, colour in (("image_CommonOrange", ORANGE), ("image_CommonGray", "#B4B0AC")):
        svg(name, 30, 30, f'<circle cx="15" cy="15" r="13" fill="none" stroke="{colour}" stroke-width="1.5"/>'
            f'<text x="15" y="19" font-size="10" text-anchor="middle" fill="{colour}" '
            'font-family="Noto Sans CJK SC">通用</text>')


def save_buttons():
    arrow = ('<path d="M26.5 16 V32 M20 26 L26.5 32.5 L33 26" fill="none" stroke="white" stroke-width="2.6" '
             'stroke-linecap="round" stroke-linejoin="round"/><path d="M18 36 H35" stroke="white" stroke-width="2.6" '
             'stroke-linecap="round"/>')
    for name, fill, op in (("btn_savePhoto", INK, "0.6"), ("btn_savePhotoSelected", "#000000", "0.85")):
        svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="{fill}" fill-opacity="{op}" stroke="white" '
            f'stroke-opacity="0.8" stroke-width="1.5"/>{arrow}')


def order_form():
    # The bottom cap: the form's white edge ending in small scallops (turned over at the top).
    w, h = 345, 17
    step = 15
    d = f"M0 0 H{w} V9"
    x = w
    while x > 0:
        nx = max(0, x - step)
        d += f" Q{(x + nx) / 2} {h + 2} {nx} 9"
        x = nx
    d += " Z"
    svg("bg_orderform", w, h, f'<path d="{d}" fill="white"/>', stretch=True)
    # The separator between rows: white with a notch at each end and a dashed line between.
    w, h = 345, 12
    svg("image_fgjc", w, h, f'<path d="M0 0 H{w} V0.5 A5.5 5.5 0 0 0 {w} 11.5 V{h} H0 V11.5 A5.5 5.5 0 0 0 0 0.5 Z" '
        f'fill="white"/><line x1="10" y1="6" x2="{w - 10}" y2="6" stroke="#D8D3CE" stroke-width="1" '
        'stroke-dasharray="4 3"/>', stretch=True)
    svg("image_movie_logo_default", 35, 35, '<rect width="35" height="35" fill="#D9D4CF"/>'
        '<rect x="9" y="11" width="17" height="13" rx="1.5" fill="none" stroke="white" stroke-width="1.6"/>'
        '<path d="M15 14.5 L21 17.5 L15 20.5 Z" fill="white"/>')
    svg("image_icon2", 35, 35, '<rect width="35" height="35" rx="4" fill="#F5A623"/>'
        '<path d="M11 14 L13.5 28 H21.5 L24 14 Z" fill="white"/>'
        '<circle cx="13.5" cy="12" r="2.6" fill="white"/><circle cx="17.5" cy="10" r="2.8" fill="white"/>'
        '<circle cx="21.5" cy="12" r="2.6" fill="white"/>'
        '<path d="M15 14 L16 28 M20 14 L19 28" stroke="#F5A623" stroke-width="1.2"/>')
    svg("image_vip", 30, 24, '<rect x="0.5" y="0.5" width="29" height="23" rx="3" fill="#C9A45C"/>'
        '<text x="15" y="16.5" font-size="10" font-weight="bold" text-anchor="middle" fill="white" '
        'font-family="Noto Sans CJK SC">VIP</text>')
    svg("image_dikouicon", 32, 18, f'<rect x="0.5" y="0.5" width="31" height="17" rx="3" fill="{ORANGE}"/>'
        '<text x="16" y="13" font-size="11" text-anchor="middle" fill="white" '
        'font-family="Noto Sans CJK SC">抵扣</text>')


def item_pop_ups():
    svg("image_GoodsSuccess", 40, 40, f'<circle cx="20" cy="20" r="19" fill="{GREEN}"/>'
        '<path d="M11 20.5 L17.5 27 L29.5 14" fill="none" stroke="white" stroke-width="3.2" '
        'stroke-linecap="round" stroke-linejoin="round"/>')
    svg("image_Expired", 40, 40, '<circle cx="20" cy="20" r="19" fill="#B4B0AC"/>'
        '<circle cx="20" cy="20" r="10.5" fill="none" stroke="white" stroke-width="2.6"/>'
        '<path d="M20 13.5 V20.5 L24.5 23" fill="none" stroke="white" stroke-width="2.6" stroke-linecap="round"/>')
    svg("image_redEnvelope", 25, 25, f'<rect width="25" height="25" rx="4" fill="{ORANGE}"/>'
        '<path d="M5 8 H20 V10.5 A2 2 0 0 0 20 14.5 V17 H5 V14.5 A2 2 0 0 0 5 10.5 Z" fill="none" stroke="white" '
        'stroke-width="1.5"/><path d="M10.5 8 V17" stroke="white" stroke-width="1.1" stroke-dasharray="1.4 1.4"/>')
    svg("image_redPacket", 23, 25, f'<rect x="1" y="0.5" width="21" height="24" rx="2.5" fill="{RED}"/>'
        '<path d="M1 7 Q11.5 14 22 7" fill="none" stroke="#B83232" stroke-width="1.4"/>'
        '<circle cx="11.5" cy="10.5" r="3" fill="#F8D24A"/>')


def order_picture():
    # Drawn at 375 x 667 points, which the app loads as 750 x 1334 pixels: the picture's texts
    # are placed in those pixels (a text's top measured from the bottom edge), the left column
    # holds the captions and, at (35, 350) px, the poster in its round frame.
    w, h = 375, 667
    body = ['<rect width="375" height="667" fill="#F5F0ED"/>',
            '<rect x="10" y="10" width="355" height="647" rx="8" fill="white"/>',
            f'<path d="M10 18 Q10 10 18 10 H357 Q365 10 365 18 V40 H10 Z" fill="{GREEN}"/>',
            '<text x="187.5" y="30" font-size="13" text-anchor="middle" fill="white" '
            'font-family="Noto Sans CJK SC">电影票 · 取票凭证</text>']
    for y in (160, 325, 398, 472, 530):
        body.append(f'<circle cx="10" cy="{y}" r="6" fill="#F5F0ED"/><circle cx="365" cy="{y}" r="6" fill="#F5F0ED"/>'
                    f'<line x1="22" y1="{y}" x2="353" y2="{y}" stroke="#D8D3CE" stroke-width="1" '
                    'stroke-dasharray="4 3"/>')
    for y, caption in ((95, "取票"), (287, "座位"), (356, "票价"), (425, "影院"), (492, "客服"), (566, "须知")):
        body.append(f'<text x="40" y="{y}" font-size="11" text-anchor="middle" fill="#9B9590" '
                    f'font-family="Noto Sans CJK SC">{caption}</text>')
    svg("image_ablum", w, h, "".join(body))
    # The poster's frame: white corners around a round window with a thin ring.
    svg("image_round", 50, 50, '<path d="M0 0 H50 V50 H0 Z M25 2 A23 23 0 1 0 25 48 A23 23 0 1 0 25 2 Z" '
        'fill="white" fill-rule="evenodd"/><circle cx="25" cy="25" r="23" fill="none" stroke="#E3DED9" '
        'stroke-width="1.5"/>')


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    card_background()
    kind_icons()
    common_badges()
    save_buttons()
    order_form()
    item_pop_ups()
    order_picture()
