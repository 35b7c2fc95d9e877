// The canvas's WebGL context, made before the game asks for one; the game's request then gets
// this one. The game draws no depth and no stencil and covers the canvas in opaque colours, so
// the browser need not clear a depth and stencil buffer at every frame, nor blend the canvas
// into the page when it composes the window.
Module["canvas"].getContext("webgl", {alpha: false, depth: false, stencil: false,
                                      antialias: false});
