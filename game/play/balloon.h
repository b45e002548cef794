#pragma once
// Balloon: the component each balloon mesh object carries at run time. The saw's touch pops
// it (its parent, the balloon as a whole, is hidden at once) with a sound, a vibration, the pop
// effect of the selected skin, a squash of its body and a hit pause of the blade's picture.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace proQuillo {

class Balloon : public engine::Component, public engine::TriggerListener {
 public:
  Balloon() = default;
  Balloon(const Balloon&) = default;

  // Whether the balloon as a whole is set active; a popped balloon reads false.
  bool GetBSelfActive() const;
  void SetBSelfActive(bool value);
  void UpdateMateril(const std::shared_ptr<engine::Material>& newMat) { UpdateMaterial(newMat); }

  engine::Ref<engine::SceneObject> m_objParent;   // the balloon as a whole
  engine::Ref<engine::Collider> m_col;            // the pop effect shows at its position
  engine::Vec3 m_vecSacleParent;                  // the parent's local scale at creation
  std::string m_strNeedColName = "SawTooth";      // the object that pops it
  engine::Ref<engine::MeshRenderer> m_meshRender;
  std::shared_ptr<engine::Material> m_matInit, m_matCur;

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void UpdateMaterial(const std::shared_ptr<engine::Material>& mat);
};

}  // namespace proQuillo
