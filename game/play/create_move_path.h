#pragma once
// CreateMovePath places the preview dots along the ballistic curve that a launch with the
// current pull would follow, 0.2 units apart, and cuts the curve at the first dot that
// touches a wall.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"

namespace proQuillo {

class PathSphereBehav;

class CreateMovePath {
 public:
  static constexpr float m_floInterval = 0.2f;  // world units between consecutive dots

  // Takes the dot container ("3DSawTooth/MovePath"); every child is one dot.
  explicit CreateMovePath(engine::Transform* movePath);
  ~CreateMovePath();
  CreateMovePath(const CreateMovePath&) = delete;
  CreateMovePath& operator=(const CreateMovePath&) = delete;

  // Redraws the curve for a launch of dir * force on rig from initPos; nothing for a zero pull.
  void newMovePath(engine::Vec3 initPos, engine::Rigidbody* rig, engine::Vec3 dir, float force);
  void HideAllSphere();
  bool GetBCloseCol() const { return m_bCloseCol; }
  // Opening the preview first puts every dot back to its local rest position; a closed
  // preview's dot container is inactive.
  void SetBCloseCol(bool value);

  engine::Ref<engine::Transform> m_tranSelf;           // the dot container
  int m_childCount = 0;
  std::vector<engine::Ref<engine::Transform>> m_listBall;
  std::vector<engine::Ref<engine::MeshRenderer>> m_lisMesh;
  std::vector<engine::Ref<PathSphereBehav>> m_lisBh;
  int index = 0;                 // read position in the sampled curve
  int m_triMinIndex = 100;       // first dot touching a wall; 100 when none does
  engine::Vec3 pos;              // the last dot placed
  std::vector<int> m_listColIndex;  // dots touching a wall now
  bool m_bCloseCol = false;

 private:
  void CreatePath(engine::Vec3 initPos, engine::Rigidbody* rig, engine::Vec3 dir, float force);
  void CalculatePoint(engine::Vec3 initPos, engine::Rigidbody* that, engine::Vec3 vel, float distance);
  // Samples the flight curve into points, which keep their room: a drag frame allocates
  // nothing (the curve is 2000 samples, remade at every move of the finger).
  void CalculateNewPos(engine::Vec3 initPos, engine::Rigidbody* that, engine::Vec3 vel, float time1,
                       std::vector<engine::Vec3>& points);
  engine::Vec3 GetPoint(const std::vector<engine::Vec3>& points, float dis);
  void ResetDefault();
  void SwitchEnable(engine::MeshRenderer* mesh, bool bIsEnable);
  void OnDotEnter(engine::Collider& col, int index);
  void OnDotExit(engine::Collider& col, int index);
  void ShowBefore(int end);  // shows the dots before end, hides the rest
  std::vector<engine::Vec3> m_points;  // the sampled curve of the last CalculatePoint

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // dots outlive their preview
};

}  // namespace proQuillo
