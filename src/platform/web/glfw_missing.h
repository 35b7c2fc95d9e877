// Force-included (-include) when building raylib for the web with emscripten 3.1.6, whose
// GLFW lacks two calls raylib's web backend makes. A browser canvas has neither window
// attributes nor a content scale of its own, so both do nothing.
#pragma once
#define glfwSetWindowAttrib(window, attrib, value) ((void)(window), (void)(attrib), (void)(value))
#define glfwSetWindowContentScaleCallback(window, callback) ((void)(window), (void)(callback))
