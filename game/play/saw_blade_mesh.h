#pragma once
// The saw blade's mesh, made by the game: a disk of diameter 1 in the xy plane, 0.1 thick,
// with 12 rounded teeth (96 segments round), a rounded rim and a raised hub on the side that
// faces the camera. Every edge has smooth normals, so the scene light rolls over it; the
// texture coordinates map the xy plane (u = 0.5 + x, v = 0.5 + y) for the metal picture
// (content/Resources/Texture/SawMetal.png, made by tools/content/make_saw.py). Made in code
// because reading it as a content mesh costs start-up some milliseconds.
#include <memory>

#include "engine/render/mesh.h"

namespace proQuillo {

// Built on first use and shared.
std::shared_ptr<const engine::Mesh> SawBladeMesh();

}  // namespace proQuillo
