/*
 * Computes a launch's flight as a dense row of samples and then walks along it to set the dots at
 * even distances. The constructor gathers the dots and listens to their triggers; the wall
 * contacts these report decide how many dots are shown. Contacts arrive between redraws, so they
 * are kept in m_listColIndex, and each redraw takes the cut from that list.
 */
#include "game/play/create_move_path.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/play/path_sphere_behav.h"

namespace proQuillo {

CreateMovePath::CreateMovePath(engine::Transform* movePath) {
  m_triMinIndex = 100;
  if (!movePath) {
    engine::Log::Error("CreateMovePath: the move-path container can not be null");
    return;
  }
  m_tranSelf = movePath;
  m_childCount = movePath->ChildCount();
  // The dots keep these listeners after the preview is gone. The weak pointer expires with alive_,
  // so a late trigger no longer reaches this.
  std::weak_ptr<bool> alive = alive_;
  for (int i = 0; i < m_childCount; ++i) {
    engine::Transform* dot = movePath->GetChild(i);
    engine::SceneObject& o = dot->GetObject();
    m_listBall.push_back(dot);
    engine::MeshRenderer* mesh = o.GetComponent<engine::MeshRenderer>();
    // A child without a renderer still adds its null entry, which keeps the three lists on the
    // same index.
    m_lisMesh.push_back(mesh);
    SwitchEnable(mesh, false);
    PathSphereBehav* bh = o.GetComponent<PathSphereBehav>();
    if (!bh) bh = o.AddComponent<PathSphereBehav>();
    m_lisBh.push_back(bh);
    bh->AddTriggerEnterListener([this, alive](engine::Collider& c, int n) {
      if (!alive.expired()) OnDotEnter(c, n);
    });
    bh->AddTriggerExitListener([this, alive](engine::Collider& c, int n) {
      if (!alive.expired()) OnDotExit(c, n);
    });
  }
}

CreateMovePath::~CreateMovePath() = default;

void CreateMovePath::newMovePath(engine::Vec3 initPos, engine::Rigidbody* rig, engine::Vec3 dir, float force) {
  if (force != 0 && dir.SqrMagnitude() >= 1e-10f) CreatePath(initPos, rig, dir, force);
}

void CreateMovePath::CreatePath(engine::Vec3 initPos, engine::Rigidbody* rig, engine::Vec3 dir, float force) {
  float mass = rig ? rig->GetMass() : 1.0f;
  // Treats the force as an impulse: dir (1, 0, 0) with force 10 on mass 2 starts at 5 units per
  // second. A null rig counts as mass 1.
  engine::Vec3 v = dir * force / mass;
  CalculatePoint(initPos, rig, v, m_floInterval);
}

void CreateMovePath::CalculatePoint(engine::Vec3 initPos, engine::Rigidbody* that, engine::Vec3 vel, float distance) {
  if (m_bCloseCol) return;
  std::vector<engine::Vec3>& points = m_points;
  // Covers the first 2 seconds of flight.
  CalculateNewPos(initPos, that, vel, 2, points);
  pos = initPos;
  index = 0;
  // The cut is taken afresh from the dots touching a wall now, so it can move outward again once a
  // nearer dot is free.
  m_triMinIndex = 100;
  for (int c : m_listColIndex) m_triMinIndex = std::min(m_triMinIndex, c);
  // The first two spacings stay empty: the dots start some way from the saw.
  GetPoint(points, distance);
  // With a distance of 0.2 the two skipped points lie near 0.2 and 0.4, so dot 0 stands near 0.6
  // and dot 1 near 0.8.
  GetPoint(points, distance);
  for (size_t i = 0; i < m_listBall.size(); ++i) {
    engine::Vec3 p = GetPoint(points, distance);
    if (m_listBall[i]) m_listBall[i]->SetPosition(p);
    // The empty-list test also shows dots numbered 100 and up, which the default cut would hide.
    bool show = static_cast<int>(i) < m_triMinIndex || m_listColIndex.empty();
    SwitchEnable(m_lisMesh[i].Get(), show);
  }
}

void CreateMovePath::CalculateNewPos(engine::Vec3 initPos, engine::Rigidbody*, engine::Vec3 vel, float time1,
                                     std::vector<engine::Vec3>& points) {
  points.clear();
  float g = engine::Physics::GetGravity().y;
  points.reserve(static_cast<size_t>(time1 / 0.001f) + 1);
  // Uniform acceleration in y, with x moving evenly and z fixed. For a velocity of (3, 4) and a
  // gravity of -10, the sample at 0.5 s lies 1.5 to the right and 2 - 1.25 = 0.75 up.
  for (float t = 0.001f; t < time1; t += 0.001f)
    points.emplace_back(initPos.x + vel.x * t, initPos.y + vel.y * t + t * t * (0.5f * g), initPos.z);
}

engine::Vec3 CreateMovePath::GetPoint(const std::vector<engine::Vec3>& points, float dis) {
  for (size_t i = static_cast<size_t>(index); i < points.size(); ++i) {
    // Measures the straight line from the last point returned, not the length along the curve. The
    // search resumes at index, so one redraw passes over the samples only once.
    if (engine::Distance(points[i], pos) >= dis) {
      index = static_cast<int>(i);
      pos = points[i];
      return pos;
    }
  }
  return engine::Vec3::Zero();
}

void CreateMovePath::HideAllSphere() {
  for (auto& m : m_lisMesh) SwitchEnable(m.Get(), false);
}

void CreateMovePath::SetBCloseCol(bool value) {
  // The dots return to rest while the container is still inactive, so they do not re-enter physics
  // at their old places.
  if (!value) ResetDefault();
  m_bCloseCol = value;
  // A closed preview ignores what its dots touch, so they leave the physics world (and the
  // picture) until it opens again; leaving, they touch nothing.
  if (value) m_listColIndex.clear();
  if (m_tranSelf) m_tranSelf->GetObject().SetActive(!value);
}

void CreateMovePath::ResetDefault() {
  for (auto& t : m_listBall)
    if (t) t->SetLocalPosition(engine::Vec3::One());
}

void CreateMovePath::SwitchEnable(engine::MeshRenderer* mesh, bool bIsEnable) {
  if (mesh && mesh->IsEnabled() != bIsEnable) mesh->SetEnabled(bIsEnable);
}

void CreateMovePath::ShowBefore(int end) {
  for (size_t i = 0; i < m_lisMesh.size(); ++i) SwitchEnable(m_lisMesh[i].Get(), static_cast<int>(i) < end);
}

void CreateMovePath::OnDotEnter(engine::Collider& col, int n) {
  if (m_bCloseCol || !col.GetObject().CompareTag("wall")) return;
  // A dot touching two walls is listed twice, and each exit removes one entry, so it counts as
  // touching until both are left.
  m_listColIndex.push_back(n);
  if (n < m_triMinIndex) m_triMinIndex = n;
  // Hides the touching dot and those after it at once, without waiting for the next redraw.
  for (size_t i = static_cast<size_t>(std::max(n, 0)); i < m_lisMesh.size(); ++i) SwitchEnable(m_lisMesh[i].Get(), false);
}

void CreateMovePath::OnDotExit(engine::Collider& col, int n) {
  if (m_bCloseCol || !col.GetObject().CompareTag("wall")) return;
  auto it = std::find(m_listColIndex.begin(), m_listColIndex.end(), n);
  if (it != m_listColIndex.end()) m_listColIndex.erase(it);
  // The cut itself is not recomputed here. If dots 5 and 8 touch and 5 comes free, dots 0 to 4
  // stay shown until the next CalculatePoint moves the cut to 8.
  ShowBefore(m_triMinIndex);
}

}  // namespace proQuillo
