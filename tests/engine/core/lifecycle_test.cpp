// Hooks, activation, deferred destroy and weak handles on a live scene.
#include <gtest/gtest.h>

#include "harness.h"
#include "probe.h"

namespace quillo::test {
namespace {

using engine::Ref;
using engine::SceneObject;

// The journal outlives each test, so it is emptied before every one; the harness, being a member,
// is built anew for each test.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Harness h;
};

TEST_F(Lifecycle, HooksRunInEngineOrderAcrossFrames) {
  SceneObject* o = h.Scene().CreateObject("o");
  o->AddComponent<Probe>();
  // Create and enable have run by the time AddComponent returns, while start waits for the first
  // frame and comes before that frame's physics step.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.create", "probe.enable"}));
  Journal().clear();
  h.Engine().Frame(0.02f);  // exactly one physics step
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.start", "probe.step", "probe.frame", "probe.late"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActive) {
  SceneObject* parent = h.Scene().CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = h.Scene().CreateObject("child", &parent->GetTransform());
  child->AddComponent<Probe>();
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  h.Frames(2);
  EXPECT_TRUE(Journal().empty());
  // Switching the parent on reaches the child, whose own switch was on all along, and runs both
  // hooks before SetActive returns.
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.create", "probe.enable"}));
  Journal().clear();
  // A second round gives disable and enable but no create, which runs once in a component's life.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.disable", "probe.enable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  SceneObject* o = h.Scene().CreateObject("o");
  SceneObject* child = h.Scene().CreateObject("child", &o->GetTransform());
  auto* p = child->AddComponent<Probe>();
  Ref<SceneObject> ref(o), childRef(child);
  Ref<Probe> probeRef(p);
  h.Frames(1);
  Journal().clear();
  // Only the parent is named here, yet the child and its component go with it, which is why a
  // handle to each is held.
  h.Scene().Destroy(o);
  EXPECT_TRUE(ref);  // usable for the rest of the frame
  EXPECT_EQ(o->GetName(), "o");
  EXPECT_EQ(h.Scene().Find("o"), nullptr);  // but no longer found
  h.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  // The component lies on the child and still gets disable before destroy, each once.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.disable", "probe.destroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  SceneObject* o = h.Scene().CreateObject("o");
  auto* p = o->AddComponent<Probe>();
  Ref<Probe> ref(p);
  h.Scene().Destroy(p);
  h.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(h.Scene().Find("o"), o);
}

TEST_F(Lifecycle, ThrowingHookIsLoggedWithTypeAndTheFrameGoesOn) {
  // The label is set after AddComponent has run the first hooks, so those were noted as "probe.";
  // the journal is cleared below for that reason.
  auto* bad = h.Scene().CreateObject("bad")->AddComponent<Probe>();
  bad->label = "bad";
  bad->throwOnFrame = true;
  auto* good = h.Scene().CreateObject("good")->AddComponent<Probe>();
  good->label = "good";
  Journal().clear();
  // A frame of 0.001 s is far shorter than the 0.02 s step, so no physics step comes between the
  // hooks looked at here.
  h.Engine().Frame(0.001f);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception, "std::runtime_error: probe failed"), 1);
  EXPECT_NE(h.Logs().back().stackTrace.find("quillo::test::Probe.OnFrame"), std::string::npos);
  // "good" was added after "bad", so its frame hook would be missing if the exception had ended
  // the round. "bad" also still gets its late hook in the same frame.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "good.frame"), Journal().end());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "bad.late"), Journal().end());
}

TEST_F(Lifecycle, DisabledComponentGetsNoTicks) {
  auto* p = h.Scene().CreateObject("o")->AddComponent<Probe>();
  Journal().clear();
  p->SetEnabled(false);
  // The disable hook runs inside SetEnabled, before any frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.disable"}));
  h.Engine().Frame(0.02f);
  EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "probe.frame") == Journal().end());
  p->SetEnabled(true);
  h.Engine().Frame(0.001f);
  EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "probe.frame") != Journal().end());
}

// A frame hook only, on a type of its own and on a type derived from it; and a type with none.
class FrameOnly : public engine::Component {
 public:
  std::string label;

 protected:
  void OnFrame() override { Journal().push_back(label); }
};
// Overrides nothing itself: the hook it inherits must count as its own, or it would get no ticks.
class DerivedFrameOnly : public FrameOnly {};
class Hookless : public engine::Component {};

TEST_F(Lifecycle, OnlyTypesWithAHookTickAndTheyKeepTheirOrderAsOthersDropOut) {
  auto ticker = [&](FrameOnly* t, const char* label) { t->label = label; };
  auto quiet = [&](const char* name) { h.Scene().CreateObject(name)->AddComponent<Hookless>(); };
  // Hookless components before, between and after the tickers, some made after the scene has
  // learned that their type has no hooks.
  quiet("q0");
  ticker(h.Scene().CreateObject("a")->AddComponent<FrameOnly>(), "a");
  quiet("q1");
  ticker(h.Scene().CreateObject("b")->AddComponent<DerivedFrameOnly>(), "b");
  // One frame runs before more components are made, so the later Hookless ones meet a scene that
  // has already ticked that type.
  h.Frames(1);
  quiet("q2");
  ticker(h.Scene().CreateObject("c")->AddComponent<FrameOnly>(), "c");
  quiet("q3");
  // The frame above already noted "a" and "b". The three frames below must give a, b, c each time,
  // in the order of creation, with the quiet components leaving no gap or shift.
  Journal().clear();
  h.Frames(3);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b", "c"}));
}

}  // namespace
}  // namespace quillo::test
