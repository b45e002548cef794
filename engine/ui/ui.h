#pragma once
// engine/ui: canvases drawn over the 3D view, laid out for a reference resolution, with
// images, text labels and widgets that the pointer presses.
//
// FEATURES
//   layout for engine/render's Screen size (the window's, or 540 x 1124 headless)
//   Canvas + CanvasScaler: fit 1080 x 2248 (by width, height or a blend) to the screen; higher
//   sort orders draw above and are hit first
//   RectTransform: anchors, pivot, anchored position and size inside the parent's rectangle;
//   the object's local position, scale and rotation apply on top (tweens move UI elements)
//   Image (PNG sprite or a made rectangle, rounded rectangle, circle or star; colour with
//   alpha; filled horizontally or vertically), RawImage (a picture), Text (FreeType, UTF-8
//   Latin and Chinese, size, colour, nine alignments, wrapping; shown through the interface
//   language's string table unless told not to)
//   Button (click listeners added and removed; pressed look), Toggle (value change only on a
//   change; optional ToggleGroup), Slider (value clamped to its range; fill and handle)
//   UiServer: layout, the pointer hit test (later siblings above earlier ones), clicks
//   (press and release on the same widget), pointer down / up / click / enter / exit / drag
//   and select notifications to receiver components, IsPointerOverUi(fingerId), and screen
//   quads for the overlay; all of it headless too
//   a missing font is one log line and labels draw nothing
//
// DEPENDENCIES
//   engine/core, engine/locale (the string table), engine/input (the pointer), engine/render
//   (textures, the overlay, the screen size), engine/math, FreeType
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_server.h"
#include "engine/ui/widgets.h"

namespace engine {

// Registers Canvas, CanvasScaler, RectTransform, Image, RawImage, Text, Button, Toggle,
// ToggleGroup and Slider with their file fields.
void RegisterUiComponents();

}  // namespace engine
