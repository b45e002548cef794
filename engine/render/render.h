#pragma once
// engine/render: what the player sees.
//
// FEATURES
//   Window (server): SDL2 window, OpenGL 3.3 core, 540 x 1124 resizable, F11 fullscreen,
//     close = quit, screenshots as PNG; leaving it out is the headless run
//   Camera: perspective / orthographic, clear colour and flags, depth order, viewport rect,
//     render target; screen (pixels, y up) <-> viewport (0..1) <-> world, rays; headless too
//   Screen: the drawable size, or a virtual 540 x 1124 screen when headless
//   MeshRenderer, Mesh, Material: built-in cube, sphere, cylinder, saw blade, quad and JSON
//     content meshes; materials with colour, texture, lighting, transparency; shared or own
//   ParticleEffect: bursts and streams of billboards, colour and size over life
//   TrailRenderer: a fading ribbon behind a moving object
//   RenderTexture + ReadPixels: off-screen targets read back into 24-bit RGB textures
//   Texture: RGBA8 pixels on the CPU, PNG load / encode (stb), lazy GPU upload
//   Overlay: 2D quads in screen pixels drawn over the 3D view in submission order, per frame
//   RegisterRenderComponents: the component names for scene and template files
//   A broken mesh, material, texture or effect file is a log line; the object is drawn
//   without it.
//
// DEPENDENCIES
//   engine/core, engine/math, engine/input (the window feeds SDL events to the pointer),
//   stb_image / stb_image_write; for the window only: SDL2 (loaded with dlopen when the window
//   starts, engine/input/sdl_library.h), libepoxy (OpenGL 3.3 core) and Xlib (the window's own
//   GL context on X11)
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/particles.h"
#include "engine/render/ray.h"
#include "engine/render/render_components.h"
#include "engine/render/render_target.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "engine/render/window.h"
