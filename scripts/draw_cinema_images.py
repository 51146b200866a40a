#!/usr/bin/env python3
"""Draws the pictures of the cinema screens (information panel, followed cinemas, cinema
search) into resources/images as SVG. Standard library only."""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
GREY = "#ACACAC"
GREEN = "#93D629"


def svg(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def icons():
    stroke = f'fill="none" stroke="{GREY}" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round"'
    svg("image_downArrow", 18, 18, f'<path d="M4.5 7 L9 11.5 L13.5 7" {stroke}/>')
    svg("image_Location", 22.5, 22.5, f'<path d="M11.25 20 C6 14 5 11.5 5 9.25 A6.25 6.25 0 0 1 17.5 9.25 '
        f'C17.5 11.5 16.5 14 11.25 20 Z" {stroke}/><circle cx="11.25" cy="9.25" r="2.2" {stroke}/>')
    svg("image_phoneIcon", 22.5, 22.5, f'<path d="M7 4.5 L9.5 4.5 L10.8 8.2 L9 9.6 C9.9 11.6 11 12.7 13 13.6 '
        f'L14.4 11.8 L18 13.1 L18 15.6 C18 16.8 17 17.8 15.8 17.7 C10 17.2 5.3 12.5 4.8 6.7 C4.7 5.5 5.7 4.5 7 4.5 Z" {stroke}/>')
    svg("image_seatIcon", 22.5, 22.5, f'<path d="M7 11 L7 6.5 C7 5.4 7.9 4.5 9 4.5 L13.5 4.5 C14.6 4.5 15.5 5.4 15.5 6.5 '
        f'L15.5 11 M4.5 10 L4.5 15 L18 15 L18 10 M6.5 15 L6.5 18 M16 15 L16 18" {stroke}/>')
    svg("image_timeIcon", 22.5, 22.5, f'<circle cx="11.25" cy="11.25" r="7" {stroke}/><path d="M11.25 7 L11.25 11.5 '
        f'L14.5 13.2" {stroke}/>')
    svg("image_aboutIcon", 22.5, 22.5, f'<path d="M5 6 L14 6 L17.5 9.5 L17.5 17.5 L5 17.5 Z M8 10.5 L14.5 10.5 '
        f'M8 13.5 L14.5 13.5" {stroke}/>')


def masks():
    svg("black_bottom_mask", 375, 88, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1A1D24" stop-opacity="0"/><stop offset="0.6" stop-color="#1A1D24" '
        'stop-opacity="0.9"/><stop offset="1" stop-color="#1A1D24"/></linearGradient></defs>'
        '<rect width="375" height="88" fill="url(#g)"/>')
    svg("image_CinemaDown", 375, 60, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1A1D24" stop-opacity="0"/><stop offset="1" stop-color="#1A1D24"/>'
        '</linearGradient></defs><rect width="375" height="60" fill="url(#g)"/>')
    svg("imageLoginbackground", 375, 667, '<rect width="375" height="667" fill="#0B0D11" fill-opacity="0.72"/>')


def marks():
    def badge(name, char, color):
        svg(name, 17, 17, f'<rect x="0.5" y="0.5" width="16" height="16" rx="3" fill="none" stroke="{color}"/>'
            f'<text x="8.5" y="12.6" font-size="11" text-anchor="middle" fill="{color}" '
            f'font-family="Noto Sans CJK SC">{char}</text>')
    badge("image_piaoFont", "票", "#F0A33A")
    badge("image_shiFont", "食", GREEN)
    svg("photo_check_default", 32, 32, '<circle cx="16" cy="16" r="10" fill="#000" fill-opacity="0.2" stroke="white" '
        'stroke-width="1.4"/>')
    svg("SearchIcon", 36, 36, '<circle cx="16.5" cy="16.5" r="6" fill="none" stroke="white" stroke-opacity="0.7" '
        'stroke-width="1.6"/><path d="M21 21 L25.5 25.5" stroke="white" stroke-opacity="0.7" stroke-width="1.6" '
        'stroke-linecap="round"/>')


def ok_buttons():
    for name, fill in (("btn_ok", 0.12), ("btn_ok_selected", 0.25)):
        svg(name, 53, 53, f'<circle cx="26.5" cy="26.5" r="20" fill="white" fill-opacity="{fill}" stroke="white" '
            'stroke-opacity="0.5"/><path d="M18.5 27 L24 32.5 L34.5 21.5" fill="none" stroke="white" '
            'stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')


if __name__ == "__main__":
    icons()
    masks()
    marks()
    ok_buttons()
