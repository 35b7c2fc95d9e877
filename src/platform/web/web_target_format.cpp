// The browser build never copies between framebuffers (OpenGL ES 2): the target's pixel
// order does not matter there.
#include "game/target_format.h"

void matchWindowPixelOrder(const Texture2D& /*texture*/) {}
