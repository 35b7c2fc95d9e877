#pragma once

#include <raylib.h>

// Re-creates the texture's storage (a render target's colour buffer) in the window's pixel
// order, at its size; what it held is lost. Software GL drivers copy between framebuffers of
// one pixel order as plain memory; between two orders they draw the copy through a shader.
// The game links the GL version (target_format_gl.cpp), tests a recording fake.
void matchWindowPixelOrder(const Texture2D& texture);
