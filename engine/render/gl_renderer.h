#pragma once
// The OpenGL 3.3 core renderer behind the window: draws every camera's view of the scene
// (meshes, particles, trails) into the screen or its render target, then the 2D overlay.
// It needs a current GL context; the window makes one. Private to engine/render.
#include <cstdint>
#include <memory>
#include <tuple>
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
  // Draw calls the last DrawFrame made.
  int DrawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;  // immediate geometry: position, uv, colour
  };
  void DrawCamera(Camera& cam, int screenW, int screenH);
  // The overlay's quads from `first` on.
  void DrawOverlay(int width, int height, size_t first);
  // One mesh renderer's part of a frame.
  struct Item {
    const Mesh* mesh;
    const class Material* material;
    Mat4 model;
    float viewZ;   // depth in the camera's space
    size_t order;  // in the scene's order, for ties
    bool mirrored; // seen in a mirror (an odd number of negative scales, object and camera)
  };
  // What one instance of a batch brings to the mesh shader.
  struct Instance {
    float model[16];  // column-major
    float normal[9];  // column-major
    float color[4];
  };
  // Items that draw in one instanced call: the same mesh, texture and lighting.
  static std::tuple<const Mesh*, const void*, bool, bool> BatchKey(const Item& i);
  static bool SameBatch(const Item& a, const Item& b) { return BatchKey(a) == BatchKey(b); }
  // Draws runs of SameBatch items, one call per run; cullBackFaces: of closed meshes.
  void DrawBatches(const std::vector<Item>& items, bool cullBackFaces);
  void DrawImmediate(const std::vector<Vertex>& verts, const Mat4& mvp, Texture* texture, int mode);
  void BindTexture(Texture* t);
  void Upload(const Mesh& mesh);
  void ReleasePending();

  bool ok_ = false;
  uint64_t generation_ = 0;
  unsigned meshProgram_ = 0, sphereProgram_ = 0, immProgram_ = 0;
  std::shared_ptr<const Mesh> sphereBox_;  // the box a traced sphere is drawn in
  unsigned immVao_ = 0, immVbo_ = 0;
  struct MeshUniforms { int viewProj, useTex, lit, tex, lightDir, eye, far; } mu_{}, su_{};
  unsigned instanceVbo_ = 0;
  std::vector<Item> opaque_, transparent_, overlay_;  // this camera's, kept for their room
  std::vector<Instance> instances_;
  int drawCalls_ = 0;
  struct ImmUniforms { int mvp, mode, tex; } iu_{};
  std::vector<Vertex> scratch_;
  double driverMs_ = 0;
};

}  // namespace engine
