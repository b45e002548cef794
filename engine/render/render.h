#pragma once
// engine/render: what the player sees.
//
// FEATURES
//   Texture: RGBA8 pixels on the CPU, PNG load / encode (stb), lazy GPU upload
//   Overlay: 2D quads in screen pixels drawn over the 3D view in submission order, per frame
//   Screen: the drawable size, or a virtual 540 x 1124 screen when headless
//
// DEPENDENCIES
//   engine/core, engine/math, engine/input (the window feeds SDL events to the pointer),
//   stb_image / stb_image_write, SDL2 and libepoxy (OpenGL 3.3 core) for the window only
#include "engine/render/overlay.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
