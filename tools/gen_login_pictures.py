#!/usr/bin/env python3
"""Writes the start-up and loading pictures under assets/pictures/: the logo shown first (U8SDKLogo.png),
the start pictures UI_game_start*.png, one per text language, the loading pictures that the
"loadingimage" table names (loading_01.png ...; a match opens on one of them) and the board under the
loading tip, UI_loading_tip_board.png (the loading page is up before any atlas is read), and the
backgrounds ingame_bg_01.png to ingame_bg_03.png that the "bg_image" table names for the online boards
(countryside under the board, with no castle of its own to stand out from it), and the promotion packs'
pictures promo_1.png to promo_3.png that the "promotionpopup" table names (a crown over coins on a
banner of its own colour, 400 x 220). Plain pictures
made for the sample assets: a castle on a hill under the sky, in a light of its own for each picture, so
that a screenshot shows which one is up.

    python3 tools/gen_login_pictures.py
"""
import json
import os

import gen_atlases
import sample_art
import sample_canvas
from sample_canvas import VGrad, shade

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "pictures")
W, H = 800, 480


def blit(target, source, x0, y0):
    """Lays source over target with its top-left corner at (x0, y0)."""
    for y in range(source.h):
        ty = y0 + y
        if not 0 <= ty < target.h:
            continue
        for x in range(source.w):
            tx = x0 + x
            if not 0 <= tx < target.w:
                continue
            i, j = y * source.w + x, ty * target.w + tx
            a = source.a[i]
            if a <= 0.0:
                continue
            keep = 1.0 - a
            target.r[j] = source.r[i] + target.r[j] * keep
            target.g[j] = source.g[i] + target.g[j] * keep
            target.b[j] = source.b[i] + target.b[j] * keep
            target.a[j] = a + target.a[j] * keep


def landscape(sky_top, sky_bottom, hill, banner, seed):
    """A castle on a hill under the sky, with the seat colours' banners on the towers."""
    c = sample_canvas.Canvas(W, H)
    c.fill(sample_canvas.sd_box(W / 2, H / 2, W / 2, H / 2), VGrad((0, sky_top), (H * 0.7, sky_bottom)))
    # A sun or a moon, and far hills.
    c.fill(sample_canvas.sd_circle(140 + 90 * (seed % 5), 90, 34), shade(sky_bottom, 1.5), 0.8)
    c.fill(sample_canvas.sd_ellipse(180, 430, 320, 120), shade(hill, 0.8))
    c.fill(sample_canvas.sd_ellipse(640, 440, 360, 130), shade(hill, 0.9))
    c.fill(sample_canvas.sd_ellipse(400, 520, 520, 170), VGrad((350, hill), (480, shade(hill, 0.6))))
    # The castle, drawn in a frame of its own and laid on the hill.
    castle = sample_canvas.Canvas(256, 256)
    sample_art.castle(sample_art.Pen(castle), 3, banner)
    blit(c, castle, 400 - 128, 372 - 256)
    # A road up the hill.
    c.fill(sample_canvas.sd_polygon([(380, 372), (420, 372), (470, 480), (330, 480)]), (196, 170, 120), 0.9)
    return c


def countryside(sky_top, sky_bottom, field, seed):
    """Fields and far hills for a board to lie on: quiet, so the board reads over it."""
    c = sample_canvas.Canvas(W, H)
    c.fill(sample_canvas.sd_box(W / 2, H / 2, W / 2, H / 2), VGrad((0, sky_top), (H * 0.35, sky_bottom)))
    c.fill(sample_canvas.sd_ellipse(200 + 40 * seed, 200, 420, 90), shade(field, 0.75))
    c.fill(sample_canvas.sd_ellipse(620 - 30 * seed, 210, 380, 80), shade(field, 0.85))
    c.fill(sample_canvas.sd_box(W / 2, 350, W / 2, 150), VGrad((200, field), (H, shade(field, 0.7))))
    # Furrows across the near fields.
    for n in range(6):
        y = 260 + n * 40
        c.fill(sample_canvas.sd_box(W / 2, y, W / 2, 3), shade(field, 0.8 + 0.03 * n), 0.5)
    return c


def logo():
    c = sample_canvas.Canvas(256, 128)
    pen = sample_art.Pen(sample_canvas.Canvas(128, 128))
    c.fill(sample_canvas.sd_box(128, 64, 124, 60, 18), (36, 40, 56))
    c.fill(sample_canvas.sd_outline(sample_canvas.sd_box(128, 64, 124, 60, 18), 4), sample_art.GOLD)
    sample_art.shield(pen, sample_art.RED)
    sample_art.crown(pen, sample_art.COIN, cy=30)
    blit(c, pen.c, 64, 0)
    return c


def pack_picture(n, light):
    """A promotion pack's picture: a crown over a heap of coins on a gold-framed banner."""
    w, h = 400, 220
    c = sample_canvas.Canvas(w, h)
    c.fill(sample_canvas.sd_box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 16), VGrad((0, light), (h, shade(light, 0.5))))
    c.fill(sample_canvas.sd_outline(sample_canvas.sd_box(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 14), 4), sample_art.GOLD)
    art = sample_art.Pen(sample_canvas.Canvas(64, 64))
    sample_art.coins(art, 2 + n)
    sample_art.crown(art, sample_art.COIN, cy=18)
    big = sample_canvas.Canvas(128, 128)
    for y in range(128):
        for x in range(128):
            i, j = (y // 2) * 64 + x // 2, y * 128 + x
            big.r[j], big.g[j], big.b[j], big.a[j] = art.c.r[i], art.c.g[i], art.c.b[i], art.c.a[i]
    blit(c, big, w // 2 - 64, h // 2 - 70)
    return c


def save(path, canvas):
    with open(path, "wb") as f:
        f.write(gen_atlases.png_rgba(canvas.w, canvas.h, canvas.rgba()))


def main():
    os.makedirs(OUT, exist_ok=True)
    save(os.path.join(OUT, "U8SDKLogo.png"), logo())
    # One light per start picture (its language) and per loading picture.
    starts = {
        "UI_game_start.png": ((40, 70, 150), (150, 190, 240), (70, 130, 70)),
        "UI_game_start_ch.png": ((130, 40, 40), (240, 170, 110), (110, 120, 60)),
        "UI_game_start_twn.png": ((30, 90, 80), (150, 220, 190), (60, 120, 80)),
        "UI_game_start_en.png": ((30, 40, 90), (120, 140, 210), (60, 100, 70)),
        "UI_game_start_jp.png": ((90, 40, 110), (230, 160, 200), (90, 110, 80)),
    }
    for n, (name, (top, bottom, hill)) in enumerate(starts.items()):
        save(os.path.join(OUT, name), landscape(top, bottom, hill, sample_art.SEAT[1 + n % 4], n))
    with open(os.path.join(ROOT, "assets", "data", "loadingimage.json"), encoding="utf-8") as f:
        loading = [row["file"] for row in json.load(f)]
    lights = [((60, 110, 190), (180, 210, 240)), ((200, 110, 60), (250, 210, 140)), ((20, 30, 70), (70, 90, 150)),
              ((90, 140, 110), (200, 230, 200)), ((120, 60, 110), (240, 170, 150))]
    for n, name in enumerate(loading):
        top, bottom = lights[n % len(lights)]
        save(os.path.join(OUT, name), landscape(top, bottom, (70, 120 - 10 * (n % 3), 70), sample_art.SEAT[1 + n % 4],
                                                n + 2))
    # The backgrounds behind an online match's board.
    fields = [((70, 120, 170), (170, 200, 220), (70, 120, 60)), ((150, 110, 80), (230, 200, 150), (120, 110, 60)),
              ((50, 60, 110), (120, 130, 180), (60, 90, 80))]
    for n, (top, bottom, field) in enumerate(fields, 1):
        save(os.path.join(OUT, "ingame_bg_%02d.png" % n), countryside(top, bottom, field, n))
    # The board under a loading tip, stretched to the tip's size.
    tip = sample_canvas.Canvas(64, 64)
    sample_art.panel(sample_art.Pen(tip), top=(40, 46, 66), bottom=(24, 28, 42))
    save(os.path.join(OUT, "UI_loading_tip_board.png"), tip)
    # The promotion packs' pictures.
    for n, light in enumerate([(150, 40, 40), (40, 90, 150), (60, 120, 60)], 1):
        save(os.path.join(OUT, "promo_%d.png" % n), pack_picture(n, light))


if __name__ == "__main__":
    main()
