// mingw's <GL/gl.h> includes <windows.h> unless these are defined, and its Rectangle,
// CloseWindow and ShowCursor clash with raylib's names. GL_BGRA is then in <GL/glext.h>.
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>
#if defined(_WIN32)
#include <GL/glext.h>
#endif

#include "game/target_format.h"
#include "rlgl.h"

void matchWindowPixelOrder(const Texture2D& texture) {
  // OpenGL ES takes no BGRA pixels.
  const int gl = rlGetVersion();
  if (gl != RL_OPENGL_33 && gl != RL_OPENGL_43) return;
  // X11's true-colour windows and Windows' device-independent bitmaps hold each pixel as the
  // bytes B, G, R, A. A sized RGBA8 texture would be stored R, G, B, A; unsized RGBA with BGRA
  // pixels lets the driver keep B, G, R, A.
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void copyWindowToTexture(const Texture2D& texture, int x, int y, int windowX, int windowY,
                         int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, windowX, windowY, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
}
