#include "game/play/saw_blade_mesh.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace proQuillo {
namespace {

constexpr int kTeeth = 12, kPerTooth = 8;  // outline samples: 96 round
constexpr int kRound = 3;                  // rings over each quarter of a round edge
constexpr float kTip = 0.5f, kRoot = 0.36f;
constexpr float kHalf = 0.05f;             // half the thickness
constexpr float kRim = 0.035f;             // radius of the rounded rim
constexpr float kFace = 0.30f;             // the flat face runs in to this circle...
constexpr float kHub = 0.15f, kHubRound = 0.022f;  // ...then the hub rises in a quarter round
constexpr float kPi = 3.14159265358979f;

struct Outline {
  std::vector<engine::Vec2> points, normals;  // the toothed edge and its outward normals
};

Outline ToothedOutline() {
  const int n = kTeeth * kPerTooth;
  std::vector<float> radius(n);
  for (int i = 0; i < n; ++i) {
    float u = static_cast<float>(i % kPerTooth) / kPerTooth;
    float rise = u < 0.72f ? u / 0.72f : (1 - u) / 0.28f;  // a long back, a steep front
    radius[i] = kRoot + (kTip - kRoot) * rise;
  }
  for (int pass = 0; pass < 3; ++pass) {  // rounds the tips and the gullets
    std::vector<float> r = radius;
    for (int i = 0; i < n; ++i) radius[i] = 0.25f * r[(i + n - 1) % n] + 0.5f * r[i] + 0.25f * r[(i + 1) % n];
  }
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / n;
    o.points.emplace_back(std::cos(a) * radius[i], std::sin(a) * radius[i]);
  }
  for (int i = 0; i < n; ++i) {  // from the neighbours: smooth round the outline
    engine::Vec2 t = o.points[(i + 1) % n] - o.points[(i + n - 1) % n];
    o.normals.push_back(engine::Vec2(t.y, -t.x).Normalized());
  }
  return o;
}

class Builder {
 public:
  explicit Builder(engine::Mesh& m) : m_(m) {}
  uint32_t Vertex(engine::Vec3 p, engine::Vec3 n) {
    m_.positions.push_back(p);
    m_.normals.push_back(n.Normalized());
    m_.uvs.emplace_back(0.5f + p.x, 0.5f + p.y);
    return static_cast<uint32_t>(m_.positions.size() - 1);
  }
  uint32_t Next() const { return static_cast<uint32_t>(m_.positions.size()); }
  // Quads between two rings of count vertices starting at a and b, closed round.
  void Strip(uint32_t a, uint32_t b, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t j = (i + 1) % count;
      m_.indices.insert(m_.indices.end(), {a + i, b + i, b + j, a + i, b + j, a + j});
    }
  }
  void Fan(uint32_t centre, uint32_t ring, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) m_.indices.insert(m_.indices.end(), {centre, ring + i, ring + (i + 1) % count});
  }

 private:
  engine::Mesh& m_;
};

std::shared_ptr<engine::Mesh> Make() {
  const Outline o = ToothedOutline();
  const auto n = static_cast<uint32_t>(o.points.size());
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "SawBlade (rounded)";
  Builder b(*mesh);
  // The rim: a half round from the front face (z = -kHalf, towards the camera) over the edge
  // to the back face.
  std::vector<uint32_t> rings;
  for (int k = 0; k <= 2 * kRound; ++k) {
    float phi = -kPi / 2 + kPi * static_cast<float>(k) / (2 * kRound);
    float side = kHalf - kRim;
    rings.push_back(b.Next());
    for (uint32_t i = 0; i < n; ++i) {
      engine::Vec2 c = o.points[i] - o.normals[i] * kRim, out = o.normals[i] * std::cos(phi);
      engine::Vec2 p = c + out * kRim;
      b.Vertex({p.x, p.y, std::sin(phi) * kRim + (phi > 0 ? side : -side)}, {out.x, out.y, std::sin(phi)});
    }
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k) b.Strip(rings[k], rings[k + 1], n);
  // The faces: from the rim's inner edge in to the face circle; the back closes there, the
  // front goes on to the hub.
  for (float z : {-kHalf, kHalf}) {
    const uint32_t rim = z < 0 ? rings.front() : rings.back();
    const engine::Vec3 facing(0, 0, z < 0 ? -1.0f : 1.0f);
    const uint32_t circle = b.Next();
    for (uint32_t i = 0; i < n; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / n;
      b.Vertex({std::cos(a) * kFace, std::sin(a) * kFace, z}, facing);
    }
    const uint32_t edge = b.Next();
    for (uint32_t i = 0; i < n; ++i) {
      engine::Vec3 p = mesh->positions[rim + i];
      b.Vertex({p.x, p.y, z}, facing);
    }
    b.Strip(edge, circle, n);
    if (z > 0) {
      b.Fan(b.Vertex({0, 0, z}, facing), circle, n);
      continue;
    }
    uint32_t prev = circle;
    for (int k = 0; k <= kRound; ++k) {  // the hub: its foot, then a quarter round to the top
      float t = kPi / 2 * static_cast<float>(k) / kRound;
      float r = kHub + kHubRound * std::cos(t), lift = kHubRound * std::sin(t);
      const uint32_t ring = b.Next();
      for (uint32_t i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / n;
        b.Vertex({std::cos(a) * r, std::sin(a) * r, z - lift}, {std::cos(a) * std::cos(t), std::sin(a) * std::cos(t), -std::sin(t)});
      }
      b.Strip(ring, prev, n);
      prev = ring;
    }
    b.Fan(b.Vertex({0, 0, z - kHubRound}, facing), prev, n);
  }
  return mesh;
}

}  // namespace

std::shared_ptr<const engine::Mesh> SawBladeMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = [] {
    std::shared_ptr<engine::Mesh> m = Make();
    std::string error;
    if (!m->Finish(error)) {
      engine::Log::Error("SawBladeMesh: " + error);
      return std::shared_ptr<engine::Mesh>();
    }
    return m;
  }();
  return mesh;
}

}  // namespace proQuillo
