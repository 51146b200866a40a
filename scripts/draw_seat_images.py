#!/usr/bin/env python3
"""Draws the pictures of the seat-choice screen and the concession page into resources/images
as SVG: the legend's seats, the zoom button, the IMAX mark, the hall header's shadow, the
quantity buttons and the forward button. Standard library only."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_kit_images import svg  # noqa: E402

GREY = "#a7a7a7"


def seat(w, h, fill, edge, mark=""):
    """A seat as the map draws it (a cushion over its base), w × h points."""
    return (f'<rect x="1" y="1" width="{w - 2}" height="{h - 4}" rx="3" fill="{fill}" stroke="{edge}" '
            f'stroke-width="1.2"/><rect x="3" y="{h - 4}" width="{w - 6}" height="3" rx="1" fill="{edge}"/>{mark}')


def legend():
    svg("buttonSeat01", 17, 17, seat(17, 17, "#2fb36b", "#1f8a50",
                                     '<path d="M4.5 7.5 L7.3 10.2 L12.5 5" fill="none" stroke="white" '
                                     'stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>'))
    svg("buttonSeat02", 17, 17, seat(17, 17, "white", GREY))
    svg("buttonSeat03", 17, 17, seat(17, 17, "#e2574c", "#b8392f",
                                     '<path d="M5.5 4.5 L11.5 10.5 M11.5 4.5 L5.5 10.5" stroke="white" '
                                     'stroke-width="1.5" stroke-linecap="round"/>'))
    heart = ('<path d="M21 12 C16 8.8 16.4 4.2 18.9 4.2 C20.1 4.2 20.8 5 21 5.8 C21.2 5 21.9 4.2 23.1 4.2 '
             'C25.6 4.2 26 8.8 21 12 Z" fill="none" stroke="#f08cb0" stroke-width="1"/>')
    svg("buttonSeat04", 42, 17, seat(42, 17, "white", "#f08cb0", heart))


def zoom_buttons():
    # 44 points square, drawn at half size: a magnifier with minus (zoom out) or plus (zoom in).
    def magnifier(glyph):
        return ('<circle cx="22" cy="22" r="21" fill="#333333" fill-opacity="0.75"/>'
                '<circle cx="19.5" cy="19.5" r="9" fill="none" stroke="white" stroke-width="2.6"/>'
                '<path d="M26 26 L33 33" stroke="white" stroke-width="3.4" stroke-linecap="round"/>' + glyph)
    minus = '<path d="M15 19.5 H24" stroke="white" stroke-width="2.6" stroke-linecap="round"/>'
    plus = minus + '<path d="M19.5 15 V24" stroke="white" stroke-width="2.6" stroke-linecap="round"/>'
    svg("button_seat_shrink", 44, 44, magnifier(minus))
    svg("button_seat_enlarge", 44, 44, magnifier(plus))


def hall():
    # The IMAX mark, 64 × 24 points shown at half size.
    svg("image_showtime_imax", 64, 24, '<rect x="1" y="1" width="62" height="22" rx="4" fill="#1a5fb4"/>'
        '<text x="32" y="17.5" font-family="Noto Sans CJK SC, sans-serif" font-size="16" font-weight="bold" '
        'fill="white" text-anchor="middle" letter-spacing="1">IMAX</text>')
    # The shadow the hall header casts over the top of the seat map.
    svg("image_seat_hallheader_bg", 375, 15, '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="black" stop-opacity="0.16"/><stop offset="1" stop-color="black" '
        'stop-opacity="0"/></linearGradient></defs><rect width="375" height="15" fill="url(#s)"/>')


def concessions():
    ring = '<circle cx="12" cy="12" r="10.5" fill="white" stroke="#f57643" stroke-width="1.5"/>'
    bar = '<path d="M7.5 12 H16.5" stroke="#f57643" stroke-width="2" stroke-linecap="round"/>'
    svg("saleminus", 24, 24, ring + bar)
    svg("saleplus", 24, 24, ring + bar + '<path d="M12 7.5 V16.5" stroke="#f57643" stroke-width="2" '
        'stroke-linecap="round"/>')
    arrow = ('<path d="M23 17 L32 26.5 L23 36" fill="none" stroke="white" stroke-width="2.8" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    for name, opacity in (("btn_forward", "0.6"), ("btn_forward_selected", "0.8")):
        svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="#1A1D24" fill-opacity="{opacity}" '
            f'stroke="white" stroke-opacity="0.8" stroke-width="1.5"/>{arrow}')


if __name__ == "__main__":
    legend()
    zoom_buttons()
    hall()
    concessions()
