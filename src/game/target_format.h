#pragma once

#include <raylib.h>

// Re-creates the texture's storage (a render target's colour buffer) in the window's pixel
// order, at its size; what it held is lost. Software GL drivers copy between framebuffers of
// one pixel order as plain memory; between two orders they draw the copy through a shader.
// The game links the GL version (target_format_gl.cpp; the browser's in src/platform/web), tests
// a recording fake.
void matchWindowPixelOrder(const Texture2D& texture);

// Copies the window's pixels of the width x height rectangle at (windowX, windowY) into the
// texture at (x, y), both counted as GL counts them (rows from the bottom), rows in the same
// order. Anything still batched must have been drawn.
void copyWindowToTexture(const Texture2D& texture, int x, int y, int windowX, int windowY,
                         int width, int height);
