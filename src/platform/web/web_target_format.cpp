// The browser's render target: its pixels come from the canvas through the texture (WebGL 1
// copies no framebuffer into another).
#include <GLES2/gl2.h>

#include "game/target_format.h"

// The copy into the texture is drawn back unblended, texel for pixel: the order of the
// texture's channels does not matter.
void matchWindowPixelOrder(const Texture2D& /*texture*/) {}

void copyWindowToTexture(const Texture2D& texture, int x, int y, int windowX, int windowY,
                         int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, windowX, windowY, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
}
