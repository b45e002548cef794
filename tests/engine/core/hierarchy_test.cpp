// Transforms, parenting and the find rules.
#include <gtest/gtest.h>

#include <functional>

#include "harness.h"

namespace quillo::test {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Compares each axis on its own with an absolute tolerance, since placements that went through
// float rotations and scales seldom come out exact.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Hierarchy, WorldPlacementFollowsParentRotationAndScale) {
  Harness h;
  SceneObject* parent = h.Scene().CreateObject("p");
  parent->GetTransform().SetPosition({1, 0, 0});
  parent->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* child = h.Scene().CreateObject("c", &parent->GetTransform());
  // The local point is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the parent's (1,
  // 0, 0), which gives (3, 0, 0). Turning or moving before scaling would suit other parents but
  // not this order.
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // forward of a parent turned 90 degrees about y is +x; scaled by 2.
  ExpectNear(child->GetTransform().GetPosition(), {3, 0, 0});
  // The way back: (1, 4, 0) less the parent's position is (0, 4, 0), a turn about y leaves that
  // alone, and dividing by the scale of 2 gives a local (0, 2, 0).
  child->GetTransform().SetPosition({1, 4, 0});
  ExpectNear(child->GetTransform().GetLocalPosition(), {0, 2, 0});
}

// World placements are kept between reads; every way an ancestor's placement can change
// must show in the next read.
TEST(Hierarchy, WorldPlacementReadAgainFollowsEveryChangeAbove) {
  Harness h;
  SceneObject* top = h.Scene().CreateObject("top");
  SceneObject* mid = h.Scene().CreateObject("mid", &top->GetTransform());
  SceneObject* leaf = h.Scene().CreateObject("leaf", &mid->GetTransform());
  leaf->GetTransform().SetLocalPosition({1, 0, 0});
  engine::Transform& t = leaf->GetTransform();
  // This read comes before any change so that a placement is already kept; without it the first
  // case could not show a stale one.
  ExpectNear(t.GetPosition(), {1, 0, 0});
  struct Case { const char* what; std::function<void()> change; Vec3 expect; };
  SceneObject* other = h.Scene().CreateObject("other");
  other->GetTransform().SetPosition({0, 10, 0});
  // The changes add up, so their order matters. With the top at x = 2 the leaf is at (3, 0, 0);
  // turning the middle about z points the leaf's offset up, giving (2, 1, 0); doubling the top
  // gives (2, 2, 0). Moved under the other parent with its local placement kept, the middle stands
  // at (0, 10, 0) unscaled, and the leaf at (0, 11, 0).
  const Case cases[] = {
      {"the top moves", [&] { top->GetTransform().SetPosition({2, 0, 0}); }, {3, 0, 0}},
      {"the middle turns", [&] { mid->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90)); }, {2, 1, 0}},
      {"the top grows", [&] { top->GetTransform().SetLocalScale({2, 2, 2}); }, {2, 2, 0}},
      {"the middle moves to another parent", [&] { mid->GetTransform().SetParent(&other->GetTransform(), false); }, {0, 11, 0}},
  };
  for (const Case& c : cases) {
    c.change();
    ExpectNear(t.GetPosition(), c.expect);
    // The origin put through the matrix is the object's position. This checks the kept matrix
    // apart from GetPosition, and names the case when it fails.
    EXPECT_NEAR(t.LocalToWorld().MultiplyPoint3x4({}).y, c.expect.y, 1e-4f) << c.what;
    ExpectNear(t.InverseTransformPoint(c.expect), {});  // the inverse is kept too
    // Writing the position the leaf already has must leave its local offset at (1, 0, 0); a stale
    // inverse in the parent would give another offset.
    t.SetPosition(c.expect);                            // and read back through the parent's
    ExpectNear(t.GetLocalPosition(), {1, 0, 0});
  }
  // A tree handed to the scene under a parent stands where that parent puts it.
  engine::ObjectTree tree;
  tree.Add("adopted", nullptr)->GetTransform().SetLocalPosition({1, 0, 0});
  // Read while the tree is still on its own, so that the root has a kept placement which Adopt
  // must then discard: under a parent at (0, 10, 0) the same point becomes (1, 10, 0).
  ExpectNear(tree.Root()->GetTransform().TransformPoint({}), {1, 0, 0});
  SceneObject* adopted = h.Scene().Adopt(std::move(tree), &other->GetTransform());
  ExpectNear(adopted->GetTransform().TransformPoint({}), {1, 10, 0});
}

TEST(Hierarchy, ReparentingKeepsOrResetsWorldPlacement) {
  Harness h;
  SceneObject* a = h.Scene().CreateObject("a");
  a->GetTransform().SetPosition({5, 0, 0});
  SceneObject* b = h.Scene().CreateObject("b");
  b->GetTransform().SetPosition({1, 1, 0});
  // With true the world position stays and the local one is worked out anew: (1, 1, 0) less (5, 0,
  // 0) is (-4, 1, 0).
  b->GetTransform().SetParent(&a->GetTransform(), true);
  ExpectNear(b->GetTransform().GetPosition(), {1, 1, 0});
  ExpectNear(b->GetTransform().GetLocalPosition(), {-4, 1, 0});
  SceneObject* c = h.Scene().CreateObject("c");
  c->GetTransform().SetPosition({1, 1, 0});
  // With false the local (1, 1, 0) stays as it is and is now read from the parent, so the object
  // jumps to (6, 1, 0).
  c->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(c->GetTransform().GetPosition(), {6, 1, 0});
}

TEST(Hierarchy, CycleIsRefused) {
  Harness h;
  SceneObject* a = h.Scene().CreateObject("a");
  SceneObject* b = h.Scene().CreateObject("b", &a->GetTransform());
  // b is already below a, so this would close a loop. The refused call leaves a at the root and
  // logs a single error.
  a->GetTransform().SetParent(&b->GetTransform());
  EXPECT_EQ(a->GetTransform().GetParent(), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "own descendant"), 1);
}

TEST(Hierarchy, FindSeesActiveObjectsAndChildLookupSeesAll) {
  Harness h;
  SceneObject* ui = h.Scene().CreateObject("Canvas");
  SceneObject* normal = h.Scene().CreateObject("Normal", &ui->GetTransform());
  SceneObject* panel = h.Scene().CreateObject("Panel", &normal->GetTransform());
  EXPECT_EQ(h.Scene().Find("Panel"), panel);
  EXPECT_EQ(h.Scene().Find("Canvas/Normal/Panel"), panel);
  EXPECT_EQ(h.Scene().Find("/Canvas/Normal"), normal);
  EXPECT_EQ(h.Scene().Find("Normal/Panel"), nullptr);  // a path starts at a root
  // Switching off the middle object hides the panel from the scene's Find by name and by path,
  // though the panel's own switch is untouched. Find on a transform still reaches it.
  normal->SetActive(false);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_EQ(h.Scene().Find("Panel"), nullptr);
  EXPECT_EQ(h.Scene().Find("Canvas/Normal/Panel"), nullptr);
  EXPECT_EQ(ui->GetTransform().Find("Normal/Panel"), &panel->GetTransform());
  EXPECT_EQ(ui->GetTransform().Find("Normal/Missing"), nullptr);
}

TEST(Hierarchy, ComponentsInChildrenSkipInactiveUnlessAsked) {
  Harness h;
  SceneObject* root = h.Scene().CreateObject("root");
  SceneObject* off = h.Scene().CreateObject("off", &root->GetTransform());
  off->SetActive(false);
  h.Scene().CreateObject("on", &root->GetTransform());
  // The search includes the object it starts from: root and "on" make 2, and asking for inactive
  // ones adds "off" as the third.
  EXPECT_EQ(root->GetComponentsInChildren<engine::Transform>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<engine::Transform>(true).size(), 3u);
}

TEST(Hierarchy, VersionMovesOnEveryStructuralChangeAndNotOnMovement) {
  Harness h;
  SceneObject* a = h.Scene().CreateObject("a");
  SceneObject* b = h.Scene().CreateObject("b", &a->GetTransform());
  SceneObject* c = h.Scene().CreateObject("c", &a->GetTransform());
  SceneObject* d = h.Scene().CreateObject("d");
  // Filled by the "add component" case and destroyed by the one after it, so those two cases must
  // stay in that order.
  engine::Component* extra = nullptr;
  struct Case { const char* what; std::function<void()> change; bool moves; };
  // Each case works on what the ones before left behind. When "reorder" runs, c has gone to d and
  // b is the only child of a, yet the version must still move. Destroying and freeing are separate
  // cases because each must move it: an object stops being found at Destroy, and its memory goes
  // at FlushDestroys.
  const Case cases[] = {
      {"create", [&] { h.Scene().CreateObject("e", &d->GetTransform()); }, true},
      {"instantiate", [&] { h.Scene().Instantiate(*d); }, true},
      {"reparent", [&] { c->GetTransform().SetParent(&d->GetTransform()); }, true},
      {"reorder", [&] { b->GetTransform().SetAsLastSibling(); }, true},
      {"deactivate", [&] { b->SetActive(false); }, true},
      {"activate", [&] { b->SetActive(true); }, true},
      {"add component", [&] { extra = d->AddComponent<engine::Component>(); }, true},
      {"destroy component", [&] { h.Scene().Destroy(extra); }, true},
      {"free component", [&] { h.Scene().FlushDestroys(); }, true},
      {"destroy object", [&] { h.Scene().Destroy(c); }, true},
      {"free object", [&] { h.Scene().FlushDestroys(); }, true},
      {"move", [&] { a->GetTransform().SetLocalPosition({1, 2, 3}); }, false},
      {"rotate and scale", [&] { a->GetTransform().SetLocalScale({2, 2, 2}); }, false},
      {"rename and retag", [&] { a->SetName("A"); a->SetTag("Player"); }, false},
      {"activate the active", [&] { a->SetActive(true); }, false},
      {"reparent to the same parent", [&] { b->GetTransform().SetParent(&a->GetTransform()); }, false},
  };
  for (const Case& k : cases) {
    uint64_t before = engine::Scene::HierarchyVersion();
    k.change();
    // Only a difference is asked for, not its size, so one change may move the version by more
    // than one.
    EXPECT_EQ(engine::Scene::HierarchyVersion() != before, k.moves) << k.what;
  }
  // A scene load replaces every object.
  uint64_t before = engine::Scene::HierarchyVersion();
  h.Scene().DestroyAll();
  EXPECT_NE(engine::Scene::HierarchyVersion(), before);
}

}  // namespace
}  // namespace quillo::test
