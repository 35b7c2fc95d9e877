// The browser's render target: its pixels come from the canvas through the texture (WebGL 1
// copies no framebuffer into another).
#include <GLES2/gl2.h>

#include "game/target_format.h"

// The canvas is opaque (context.js): its drawing buffer holds no alpha, and a copy into a
// texture may take only the channels the buffer has.
void matchWindowPixelOrder(const Texture2D& texture) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texture.width, texture.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void copyWindowToTexture(const Texture2D& texture, int x, int y, int windowX, int windowY,
                         int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, windowX, windowY, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
}
