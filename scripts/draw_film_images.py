#!/usr/bin/env python3
"""Draws the pictures of the film page and the showtime list into resources/images as SVG.
Standard library only."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_kit_images import svg  # noqa: E402

ORANGE = "#F57643"
ORANGE_DARK = "#ED6237"


def round_button(name, glyph, pressed):
    fill_opacity = "0.8" if pressed else "0.6"
    svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="24" fill="#1A1D24" fill-opacity="{fill_opacity}" '
        f'stroke="white" stroke-opacity="0.8" stroke-width="1.5"/>{glyph}')


def film_page():
    svg("movie_info_more", 24, 8, '<g fill="white" fill-opacity="0.8"><circle cx="5" cy="4" r="1.6"/>'
        '<circle cx="12" cy="4" r="1.6"/><circle cx="19" cy="4" r="1.6"/></g>')
    pencil = ('<path d="M19 34 L21 27 L32 16 L37 21 L26 32 Z M30 18 L35 23" fill="none" stroke="white" '
              'stroke-width="2.2" stroke-linejoin="round"/>')
    round_button("btn_edit", pencil, False)
    round_button("btn_edit_selected", pencil, True)
    arrow = ('<path d="M17 30 L26.5 21 L36 30" fill="none" stroke="white" stroke-width="2.8" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    round_button("btn_arrowup", arrow, False)
    round_button("btn_arrowup_selected", arrow, True)
    svg("movie_detail_mask", 375, 57, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="white" stop-opacity="0"/><stop offset="1" stop-color="white"/>'
        '</linearGradient></defs><rect width="375" height="57" fill="url(#g)"/>')


def showtime_list():
    # Four frames of a member card turning its shine across.
    for i in range(1, 5):
        x = 2 + (i - 1) * 6
        svg(f"imageCard{i}", 26, 24, '<rect x="1" y="4" width="24" height="16" rx="2.5" fill="#FFD36B" '
            'stroke="white" stroke-width="1"/><rect x="1" y="8" width="24" height="3" fill="#E0A93A"/>'
            f'<path d="M{x} 20 L{x + 5} 4 L{x + 8} 4 L{x + 3} 20 Z" fill="white" fill-opacity="0.55"/>')
    svg("adRight", 26, 24, '<path d="M9 5 L17 12 L9 19" fill="none" stroke="white" stroke-width="2.4" '
        'stroke-linecap="round" stroke-linejoin="round"/>')
    svg("image_showtime_morning", 12, 12, '<circle cx="6" cy="6" r="2.6" fill="#F5A623"/>'
        + "".join(f'<line x1="{6 + 3.8 * math.cos(a):.2f}" y1="{6 + 3.8 * math.sin(a):.2f}" '
                  f'x2="{6 + 5.4 * math.cos(a):.2f}" y2="{6 + 5.4 * math.sin(a):.2f}" stroke="#F5A623" '
                  'stroke-width="1.1" stroke-linecap="round"/>'
                  for a in (k * math.pi / 4 for k in range(8))))
    svg("image_showtime_night", 12, 12, '<path d="M7.5 1 A5 5 0 1 0 11 8.5 A4 4 0 0 1 7.5 1 Z" fill="#5B6BC0"/>')


if __name__ == "__main__":
    film_page()
    showtime_list()
