"""What the game shows and prints, for the tests that run it from a clone and installed."""

from harness import wait_until

WALL_FILL = (128, 128, 128)
WALL_LINE = (64, 64, 64)
HUD = (80, 80, 80)
TEMPLATE_FILLS = [(255, 161, 0), (253, 249, 0), (0, 121, 241), (230, 41, 55), (0, 228, 48),
                  (200, 122, 255), (127, 106, 79)]

EFFECTS = ["res/sfx/snd/flip.wav", "res/sfx/snd/move.wav", "res/sfx/snd/set.wav",
           "res/sfx/snd/line.wav", "res/sfx/snd/full.wav", "res/sfx/snd/crash.wav"]
SOURCES = ["Flip", "Move", "Set", "Line", "Full", "Crash"]
MUSIC = "res/sfx/mus/Glass Room.mp3"

# Standard output of a run with every asset in place: nothing else, in this order.
DESIGNED_LINES = ([f + " loaded successfully" for f in EFFECTS]
                  + [s + " source added!" for s in SOURCES]
                  + [MUSIC + " loaded successfully"])


def template_pixels(img, box):
    return sum(img.count(c, box) for c in TEMPLATE_FILLS)


def first_frame(app):
    """The first drawn frame (the window can be mapped before it is drawn)."""
    return wait_until(lambda: (lambda img: img if img.pixel(450, 70) == WALL_FILL else None)(
        app.screenshot()), 15, message="the first drawn frame")


def assert_walls(test, img):
    """Walls and floor: grey squares outlined in darker grey, at fixed pixels."""
    for r in range(31):
        y = 60 + 20 * r
        for x in (440, 840):
            test.assertEqual(img.pixel(x + 10, y + 10), WALL_FILL, (x, y))
            test.assertEqual(img.pixel(x, y + 10), WALL_LINE, (x, y))
            test.assertEqual(img.pixel(x + 19, y + 10), WALL_LINE, (x, y))
    for c in range(21):
        test.assertEqual(img.pixel(450 + 20 * c, 670), WALL_FILL, c)
        test.assertEqual(img.pixel(450 + 20 * c, 679), WALL_LINE, c)
    test.assertEqual(img.pixel(450, 681), (0, 0, 0))


def piece_cells(img):
    """(column, row) of every coloured square in the well, read at the squares' centres; img
    is anything with pixel(x, y) in game pixels."""
    fills = set(TEMPLATE_FILLS)
    return {(c, r) for c in range(1, 20) for r in range(30)
            if img.pixel(450 + 20 * c, 70 + 20 * r) in fills}


def shape(cells):
    """The squares moved to the top left corner: the piece's shape wherever it is."""
    left, top = min(c for c, _ in cells), min(r for _, r in cells)
    return frozenset((c - left, r - top) for c, r in cells)


def turns(cells):
    """The shape of the squares after a quarter turn either way."""
    return {shape({(r, -c) for c, r in cells}), shape({(-r, c) for c, r in cells})}
