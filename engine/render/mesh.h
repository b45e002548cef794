#pragma once
// Meshes: triangle lists with normals and texture coordinates. Built in: "Cube" (1 x 1 x 1),
// "Sphere" (diameter 1), "Cylinder" (diameter 1, height 2, along y), "Quad" (1 x 1 in the xy
// plane, facing -z) and "SawBlade" (a toothed disk of diameter 1 in the xy plane, 0.1 thick).
// Content meshes are JSON files content/Resources/<path>.mesh:
//   { "positions": [x, y, z, ...], "normals": [...], "uvs": [u, v, ...], "indices": [...] }
// (normals and uvs optional; indices optional for a plain triangle list).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Mesh {
  std::string name;              // built-in name or content path
  std::vector<Vec3> positions;   // object space
  std::vector<Vec3> normals;     // one per position
  std::vector<Vec2> uvs;         // one per position
  std::vector<uint32_t> indices; // three per triangle
  Vec3 boundsMin, boundsMax;     // object-space box around the positions
  // The sphere of diameter 1 around the origin, which the triangles only approximate: the
  // renderer draws the exact surface (the built-in "Sphere").
  bool tracedSphere = false;
  // Closed and wound one way throughout: when it is opaque its back faces lie behind its
  // front ones, and the renderer does not draw them. The front faces turn clockwise seen
  // from outside in world space (the cube's), or the other way when reversedWinding.
  bool closed = false;
  bool reversedWinding = false;

  // The renderer's side: GPU buffers, tagged with the renderer generation that made them.
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint64_t generation = 0;
  };
  mutable Gpu gpu;

  // Fills in flat normals and zero uvs where missing, and the bounds; false when broken.
  bool Finish(std::string& error);
};

class Meshes {
 public:
  // A built-in shape or a content mesh, built once and shared; null with a log line when
  // the name is neither or the file is broken.
  static std::shared_ptr<const Mesh> Get(std::string_view nameOrPath);
  static std::shared_ptr<Mesh> Parse(std::string_view json, const std::string& where, std::string& error);
  static void ClearCache();
};

}  // namespace engine
