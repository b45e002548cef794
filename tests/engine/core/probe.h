/*
 * Gives tests a component whose hooks append "label.hook" to one journal shared by the whole
 * program, so a test can compare the order of calls as a plain list. Tests that compare the whole
 * list clear it first, since entries stay from one test to the next. A second component only holds
 * data, and both are entered in the global registry under the names that template files use.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, and a few small
// components the template tests set fields on.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"

namespace quillo::test {

// A static inside an inline function is one object for the whole program, so every test file that
// includes this header shares the list.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Component {
 public:
  std::string label = "probe";
  bool throwOnFrame = false;

 protected:
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnFrame() override {
    // Noted before the throw, so the journal shows the hook was reached even when it fails.
    Note("frame");
    if (throwOnFrame) throw std::runtime_error("probe failed");
  }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// Fields of every kind a file can set.
class Gadget : public engine::Component {
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string title;
  engine::Vec3 offset;
  engine::Color tint;
  std::vector<int> steps;
  engine::Ref<engine::Transform> target;
  engine::Ref<Gadget> partner;
  std::vector<engine::Ref<engine::SceneObject>> items;
};

// The template fixture calls this before each test on the same global registry, so registering a
// name again must be accepted.
inline void RegisterTestComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Probe>("Test.Probe").Field("label", &Probe::label);
  r.Register<Gadget>("Test.Gadget")
      .Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("on", &Gadget::on)
      .Field("title", &Gadget::title)
      .Field("offset", &Gadget::offset)
      .Field("tint", &Gadget::tint)
      .Field("steps", &Gadget::steps)
      .Field("target", &Gadget::target)
      .Field("partner", &Gadget::partner)
      .Field("items", &Gadget::items);
}

}  // namespace quillo::test
