#pragma once
// Mesh renderers draw a mesh with a material at their object's transform. Each renderer
// either shares a material with others (changing it changes all of them) or takes its own
// instance on first GetMaterial() (changing that changes only this renderer).
//
// Fields in files: "mesh" (built-in name or content path), "material" (content path),
// "color" (gives this renderer its own instance in that colour).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o);

  std::string meshName = "Cube";     // built-in name or content path
  std::string materialPath;          // content path; empty: the default material
  std::optional<Color> color;        // own instance in this colour

  // The shared material (loaded on first use); never null.
  std::shared_ptr<Material> GetSharedMaterial();
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own instance, copied from the shared one on the first call.
  std::shared_ptr<Material> GetMaterial();
  // Sets the material this renderer draws with (it counts as its own from then on).
  void SetMaterial(std::shared_ptr<Material> m);

  // Null when the mesh is broken or missing (logged once); nothing is drawn then.
  std::shared_ptr<const Mesh> GetMesh();
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // What the renderer draws with now.
  const std::shared_ptr<Material>& CurrentMaterial();

 private:
  void Resolve();
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool resolved_ = false;  // mesh and material looked up
  bool ownsInstance_ = false;  // material_ is this renderer's own
};

}  // namespace engine
