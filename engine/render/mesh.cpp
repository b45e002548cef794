/*
 * Makes triangle meshes, either generated in code or parsed from JSON, and keeps one shared copy
 * for each name. Meshes::Get looks in a static map; on a miss Build runs the matching generator or
 * reads a file, and Mesh::Finish then checks the indices, fills in missing data and computes the
 * bounds before the result is stored. The generators append through one small builder, and
 * MarkClosed afterwards works out from the triangles how a solid shape is wound.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Grows positions, normals and uvs together, so one index is valid in all three lists.
struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh->positions.push_back(p);
    mesh->normals.push_back(n);
    mesh->uvs.push_back(uv);
    return static_cast<uint32_t>(mesh->positions.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { mesh->indices.insert(mesh->indices.end(), {a, b, c}); }
  // The four corners get vertices of their own, so neighbouring faces keep separate flat normals.
  // The triangles a-b-c and a-c-d share the diagonal and turn the way the corners are listed. The
  // normal n is taken as given, so the caller must keep it in line with the corners.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint32_t i = Vertex(a, n, {0, 0}), j = Vertex(b, n, {1, 0}), k = Vertex(c, n, {1, 1}), l = Vertex(d, n, {0, 1});
    Tri(i, j, k);
    Tri(i, k, l);
  }
};

std::shared_ptr<Mesh> MakeCube() {
  Builder b;
  const float h = 0.5f;
  // Each face: corners counter-clockwise seen from outside, then the normal.
  b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  return b.mesh;
}

// Makes (rings + 1) rows of (segments + 1) vertices, from the bottom pole up. The last column
// repeats the first one's place with u = 1, so a texture can run round without jumping back. With
// 8 rings and 14 segments that is 9 * 15 = 135 vertices.
std::shared_ptr<Mesh> MakeSphere(int rings, int segments) {
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings, phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments, theta = u * 2 * kPi;
      Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Vertex(n * 0.5f, n, {u, v});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // a is this row's vertex and c the one above it: with 14 segments, r = 1 and s = 2 give a =
      // 17 and c = 32.
      uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s), c = a + segments + 1;
      // At the poles one of the two has no area (its corners meet at the pole): left out.
      if (r > 0) b.Tri(a, c, a + 1);
      if (r < rings - 1) b.Tri(a + 1, c, c + 1);
    }
  return b.mesh;
}

// A prism around the z axis (radius at each angle from the profile), closed by two caps.
template <class Profile>
std::shared_ptr<Mesh> MakeDisk(int steps, float halfThickness, Profile radius) {
  // The profile is asked for angles 0 to steps inclusive, so radius(steps) must equal radius(0) or
  // the outline does not meet itself.
  Builder b;
  // Both caps run round the rim in the same direction, so seen from outside their triangles turn
  // opposite ways. MarkClosed therefore leaves shapes made here with closed false.
  for (float side : {-1.0f, 1.0f}) {
    uint32_t centre = b.Vertex({0, 0, side * halfThickness}, {0, 0, side}, {0.5f, 0.5f});
    uint32_t first = 0;
    for (int i = 0; i <= steps; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / steps, r = radius(i);
      Vec3 p(std::cos(a) * r, std::sin(a) * r, side * halfThickness);
      uint32_t v = b.Vertex(p, {0, 0, side}, {0.5f + p.x, 0.5f + p.y});
      if (i == 0) first = v;
      else b.Tri(centre, v - 1, v);
    }
    (void)first;
  }
  // Each wall step is a quad with its own normal, which keeps the edges between steps sharp.
  for (int i = 0; i < steps; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / steps, a1 = 2 * kPi * static_cast<float>(i + 1) / steps;
    float r0 = radius(i), r1 = radius(i + 1);
    Vec3 p0(std::cos(a0) * r0, std::sin(a0) * r0, 0), p1(std::cos(a1) * r1, std::sin(a1) * r1, 0);
    Vec3 n = Cross(p1 - p0, Vec3::Forward()).Normalized();
    // p0 + p1 points from the axis towards the middle of the edge, so this turns the normal
    // outward whichever sign the cross product had.
    if (Dot(n, p0 + p1) < 0) n = -n;
    Vec3 dz(0, 0, halfThickness);
    b.Quad(p0 - dz, p1 - dz, p1 + dz, p0 + dz, n);
  }
  return b.mesh;
}

// Cylinder along y: the disk maker works around z, so turn its points.
std::shared_ptr<Mesh> MakeCylinder() {
  auto m = MakeDisk(24, 1.0f, [](int) { return 0.5f; });
  // Normals must be turned along with the points. Swapping two axes is a mirror image, so it also
  // reverses the winding of each triangle.
  for (auto* list : {&m->positions, &m->normals})
    for (Vec3& p : *list) p = Vec3(p.x, p.z, p.y);
  return m;
}

std::shared_ptr<Mesh> MakeSawBlade() {
  const int teeth = 12;
  // 24 steps alternate between tip (0.5) and notch (0.38). Step 24 is even like step 0, so the
  // outline closes.
  return MakeDisk(teeth * 2, 0.05f, [](int i) { return i % 2 == 0 ? 0.5f : 0.38f; });
}

// For a shape around the origin that sees every triangle from inside (each built-in): closed
// when all its triangles turn the same way seen from outside, clockwise as the cube's or all
// the other way (the sphere's). The order is kept: reversed, a few pixels would change by a unit.
std::shared_ptr<Mesh> MarkClosed(std::shared_ptr<Mesh> m) {
  int clockwise = 0, other = 0;
  const auto& idx = m->indices;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Vec3 a = m->positions[idx[t]], b = m->positions[idx[t + 1]], c = m->positions[idx[t + 2]];
    // a + b + c is three times the triangle's centre, so the sign tells whether the cross product
    // points away from the origin. The cube's first triangle has cross product (0, 0, 1) and a z
    // sum of -1.5, giving -1.5: clockwise. A triangle giving exactly 0 counts for neither side.
    float outward = Dot(Cross(b - a, c - a), a + b + c);
    clockwise += outward < 0;
    other += outward > 0;
  }
  m->closed = clockwise == 0 || other == 0;
  m->reversedWinding = m->closed && other > 0;
  return m;
}

// Not passed through MarkClosed: a flat sheet encloses nothing, so closed stays false.
std::shared_ptr<Mesh> MakeQuad() {
  Builder b;
  b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return b.mesh;
}

// std::less<> lets find() take a string_view without building a string first.
std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
  return cache;
}

std::shared_ptr<Mesh> Build(std::string_view name) {
  if (name == "Cube") return MarkClosed(MakeCube());
  if (name == "Sphere") {
    // The triangles give the shape its bounds and any reader a plain mesh; the renderer
    // traces the exact sphere instead.
    auto sphere = MarkClosed(MakeSphere(8, 14));
    sphere->tracedSphere = true;
    return sphere;
  }
  if (name == "Cylinder") return MarkClosed(MakeCylinder());
  if (name == "SawBlade") return MarkClosed(MakeSawBlade());
  if (name == "Quad") return MakeQuad();
  // Any other name is a path below Resources: "props/crate" becomes Resources/props/crate.mesh.
  // Such meshes skip MarkClosed, whose test only holds for shapes around the origin, so closed
  // stays false.
  std::filesystem::path root = Engine::Current() ? Engine::Current()->GetTemplates().ContentRoot() : DefaultContentRoot();
  std::filesystem::path file = root / "Resources" / (std::string(name) + ".mesh");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Mesh: no built-in mesh or file for '" + std::string(name) + "' (" + file.string() + ")");
    return nullptr;
  }
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::string error;
  auto mesh = Meshes::Parse(text, file.string(), error);
  if (!mesh) Log::Error("Mesh: " + file.string() + ": " + error);
  return mesh;
}

}  // namespace

// May run twice on one mesh, since Parse calls it and then Get does: the second pass finds the
// lists complete and only recomputes the bounds.
bool Mesh::Finish(std::string& error) {
  if (indices.empty())
    for (uint32_t i = 0; i < positions.size(); ++i) indices.push_back(i);
  if (indices.size() % 3 != 0) { error = "the index count is not a multiple of 3"; return false; }
  // Must come before the normals are computed, because that loop reads positions by index without
  // a check.
  for (uint32_t i : indices)
    if (i >= positions.size()) { error = "index " + std::to_string(i) + " is past the last position"; return false; }
  // A list of the wrong length is replaced as a whole, not padded; the same goes for normals.
  if (uvs.size() != positions.size()) uvs.assign(positions.size(), Vec2{});
  if (normals.size() != positions.size()) {
    normals.assign(positions.size(), Vec3{});
    for (size_t t = 0; t < indices.size(); t += 3) {
      Vec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
      Vec3 n = Cross(b - a, c - a);
      // The cross product's length is twice the triangle's area, so at a shared vertex large
      // triangles weigh more in the average.
      for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
    }
    // A vertex used by no triangle, or only by ones without area, has a zero sum that cannot be
    // normalized; it gets the up vector.
    for (Vec3& n : normals) n = n.SqrMagnitude() > 0 ? n.Normalized() : Vec3::Up();
  }
  // Starting from the first position, not from zero, keeps the origin out of the box: points with
  // x from 5 to 6 give 5 to 6, not 0 to 6.
  boundsMin = boundsMax = positions.empty() ? Vec3{} : positions[0];
  for (Vec3 p : positions)
    for (int k = 0; k < 3; ++k) {
      boundsMin[k] = std::min(boundsMin[k], p[k]);
      boundsMax[k] = std::max(boundsMax[k], p[k]);
    }
  return true;
}

std::shared_ptr<Mesh> Meshes::Parse(std::string_view text, const std::string& where, std::string& error) {
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) { error = "not a JSON object"; return nullptr; }
  // A missing key counts as success and leaves the list empty, so Finish can fill it in. That is
  // why 'positions' needs its own check below.
  auto floats = [&](const char* key, size_t group, std::vector<float>& out) {
    if (!j.contains(key)) return true;
    const auto& a = j[key];
    if (!a.is_array() || a.size() % group != 0) { error = std::string("'") + key + "' must be a list of " + std::to_string(group) + "-number groups"; return false; }
    for (const auto& v : a) {
      if (!v.is_number()) { error = std::string("'") + key + "' holds a value that is not a number"; return false; }
      out.push_back(v.get<float>());
    }
    return true;
  };
  std::vector<float> pos, nor, uv;
  if (!j.contains("positions")) { error = "no 'positions'"; return nullptr; }
  if (!floats("positions", 3, pos) || !floats("normals", 3, nor) || !floats("uvs", 2, uv)) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = where;
  for (size_t i = 0; i + 2 < pos.size(); i += 3) mesh->positions.emplace_back(pos[i], pos[i + 1], pos[i + 2]);
  for (size_t i = 0; i + 2 < nor.size(); i += 3) mesh->normals.emplace_back(nor[i], nor[i + 1], nor[i + 2]);
  for (size_t i = 0; i + 1 < uv.size(); i += 2) mesh->uvs.emplace_back(uv[i], uv[i + 1]);
  if (j.contains("indices")) {
    if (!j["indices"].is_array()) { error = "'indices' must be a list"; return nullptr; }
    for (const auto& v : j["indices"]) {
      // Refuses -1 and also 1.0, which JSON parsing stores as a floating-point number.
      if (!v.is_number_unsigned()) { error = "'indices' holds a value that is not a whole number >= 0"; return nullptr; }
      mesh->indices.push_back(v.get<uint32_t>());
    }
  }
  if (mesh->positions.empty()) { error = "no positions"; return nullptr; }
  if (!mesh->Finish(error)) return nullptr;
  return mesh;
}

std::shared_ptr<const Mesh> Meshes::Get(std::string_view name) {
  auto& cache = Cache();
  // A hit may be null: a name that failed before stays failed until ClearCache.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh = Build(name);
  if (mesh) {
    std::string error;
    // Replaces the file path that Parse stored with the name asked for.
    mesh->name = std::string(name);
    if (!mesh->Finish(error)) mesh = nullptr;
  }
  // Broken ones are remembered too, so the log says it once.
  cache.emplace(std::string(name), mesh);
  return mesh;
}

// Meshes still held elsewhere live on through their shared pointers; the next Get builds a new
// copy and tries failed names again.
void Meshes::ClearCache() { Cache().clear(); }

}  // namespace engine
