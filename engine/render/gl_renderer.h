#pragma once
// The OpenGL 3.3 core renderer behind the window: draws every camera's view of the scene
// (meshes, particles, trails) into the screen or its render target, then the 2D overlay.
// It needs a current GL context; the window makes one. Private to engine/render.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Camera;
class Texture;
struct Mesh;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Ok() const { return ok_; }
  // The whole picture for a drawable of this size: cameras by depth, then the overlay.
  void DrawFrame(int width, int height);
  // RGBA of the screen's back buffer, rows bottom first.
  bool ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& rgba);
  uint64_t Generation() const { return generation_; }
  // Time the last DrawFrame spent inside the driver's draw and upload calls: with a software
  // rasteriser the vertex work runs there, on our thread, and is not our code's cost.
  double DriverMs() const { return driverMs_; }

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;  // immediate geometry: position, uv, colour
  };
  void DrawCamera(Camera& cam, int screenW, int screenH);
  void DrawOverlay(int width, int height);
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Mat4& viewProj, const class Material& mat);
  void DrawImmediate(const std::vector<Vertex>& verts, const Mat4& mvp, Texture* texture, int mode);
  void BindTexture(Texture* t);
  void Upload(const Mesh& mesh);
  void ReleasePending();

  bool ok_ = false;
  uint64_t generation_ = 0;
  unsigned meshProgram_ = 0, immProgram_ = 0;
  unsigned immVao_ = 0, immVbo_ = 0;
  struct MeshUniforms { int mvp, normalMat, color, useTex, lit, tex, lightDir; } mu_{};
  struct ImmUniforms { int mvp, mode, tex; } iu_{};
  std::vector<Vertex> scratch_;
  double driverMs_ = 0;
};

}  // namespace engine
