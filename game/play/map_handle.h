#pragma once
// MapHandle turns a level number into a map: it picks the map index (random above the last
// fixed map), instantiates the map template under "GameGear", records the saw's rest position
// and scale and the camera position from the template's anchors, and destroys the anchors.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/random.h"
#include "engine/math/math.h"

namespace proQuillo {

class MainMono;

class MapHandle {
 public:
  static constexpr const char* str1 = "SawTooth";
  static constexpr const char* str2 = "Camera";
  static constexpr const char* str3 = "SphereGroup";
  static constexpr const char* str4 = "GameGear";

  void SetCom(MainMono* com) { Com = com; }
  // Finds "GameGear".
  void Init();
  void CreateMap(int level);
  engine::Vec3 GetCameraPos() const { return m_vecCamerPos; }
  engine::Vec3 GetSawToothPos() const { return m_vecSawtoothPos; }
  engine::Vec3 GetSawToothScale() const { return m_vecSawtoothScale; }
  void ClearMap();
  void RemoveAtAll() {}

  // Random draws for maps above the last fixed one; the global generator unless set (tests).
  void SetRandom(engine::Random* random) { m_random = random; }

  MainMono* Com = nullptr;
  engine::Ref<engine::Transform> m_tranGameGear;   // parent of every map instance
  engine::Ref<engine::SceneObject> m_goMap;        // the map instance in play
  engine::Ref<engine::Transform> m_tranMap;
  engine::Ref<engine::SceneObject> m_sphereGroup;  // the instance's balloon group
  engine::Ref<engine::Transform> m_tranSawTooth;   // anchors, destroyed once read
  engine::Ref<engine::Transform> m_tranCamera;
  engine::Vec3 m_vecSawtoothPos;
  engine::Vec3 m_vecSawtoothScale;
  engine::Vec3 m_vecCamerPos;
  int m_nRandom = 0;                 // the map index in play
  std::optional<std::vector<int>> m_lisRandom;  // history of random picks, created on first use

 private:
  int RandomLevel();
  void FindGameGear();

  engine::Random* m_random = nullptr;
};

}  // namespace proQuillo
