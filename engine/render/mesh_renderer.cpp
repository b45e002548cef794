/*
 * Settles which mesh and material a component draws with. Each accessor first calls Resolve, which
 * turns the names from the file into shared objects once; after that the getters and setters work
 * on those objects. A flag records whether the material is this renderer's own, and so whether
 * GetMaterial still has to clone it.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

// A copy shares what the source draws with; its own instance, if it wants one, is made
// from that on its first GetMaterial().
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), meshName(o.meshName), materialPath(o.materialPath), color(o.color),
      mesh_(o.mesh_), material_(o.material_), resolved_(o.resolved_) {}

void MeshRenderer::Resolve() {
  if (resolved_) return;
  // Set before the lookups, so a failed mesh is not looked up again. Later changes to meshName,
  // materialPath or color have no effect.
  resolved_ = true;
  if (!mesh_ && !meshName.empty()) mesh_ = Meshes::Get(meshName);
  if (!material_ && !materialPath.empty()) material_ = Material::Load(materialPath);
  if (!material_) material_ = Material::Default();
  if (color) {
    // Cloned before colouring, or every renderer sharing this material would change colour.
    material_ = material_->Clone();
    material_->color = *color;
    ownsInstance_ = true;
  }
}

std::shared_ptr<Material> MeshRenderer::GetSharedMaterial() {
  Resolve();
  return material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  // Resolving first keeps a later first lookup from applying color to the new material.
  Resolve();
  material_ = m ? std::move(m) : Material::Default();
  ownsInstance_ = false;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  Resolve();
  if (!ownsInstance_) {
    material_ = material_->Clone();
    ownsInstance_ = true;
  }
  return material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  Resolve();
  material_ = m ? std::move(m) : Material::Default();
  ownsInstance_ = true;
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() {
  Resolve();
  return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // Without this, a null mesh set early would be replaced by the named one on the next lookup.
  Resolve();
  mesh_ = std::move(mesh);
}

const std::shared_ptr<Material>& MeshRenderer::CurrentMaterial() {
  Resolve();
  return material_;
}

}  // namespace engine
