"""What each state of the draw-order comparison must show, on the desktop and in the browser:
so that two equal but empty pictures cannot pass, a test of a pixel and the least number of
pixels that pass it."""


def colour(rgb):
    return lambda p: p == rgb


def dim_spark(p):
    """A streak that has faded on black: red equal to green, no blue."""
    return p[0] == p[1] and p[2] == 0 and 16 <= p[0] <= 100


SHOWS = {
    "fresh": (colour((128, 128, 128)), 81 * 300),        # the U of wall squares
    "tall-stack": (colour((0, 228, 48)), 10000),         # locked squares in template colours
    "piece-over-stack": (colour((127, 106, 79)), 10000),
    "paused": (colour((235, 235, 235)), 1000),           # "PAUSED" at its pulse's brightness
    "flashing": (colour((205, 0, 0)), 76 * 300),         # the four flashing rows' fills
    "sparks-emitted": (colour((128, 128, 0)), 500),      # yellow at alpha 128 on black
    "sparks-moved": (dim_spark, 300),
    "sparks-resting": (lambda p: p[0] == p[1] and p[2] == 0 and p[0] >= 16, 200),
    "sparks-flashing-paused": (colour((154, 0, 0)), 1000),
    "jets-among-sparks": (dim_spark, 300),
}
