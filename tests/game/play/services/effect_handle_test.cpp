// Effects spawned from "Effect/<name>" templates under the effect group, timed removal through
// the delayed-call handler, the per-name pools and RemoveAtAll, on real scene objects.
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace proQuillo::test {
namespace {

using EffectTest = ServicesTest;

TEST_F(EffectTest, AnEffectIsSpawnedUnderTheEffectGroupOrTheGivenParentAndHandedToTheCallback) {
  ToolsManager& t = tools();
  engine::SceneObject* heard = nullptr;
  // A lifetime of 0 means that no removal is scheduled: the effect stays until it is hidden or
  // everything is removed.
  engine::SceneObject* hit = t.ShowEffect("Hit", {1, 2, 3}, {0, 90, 0}, 0, nullptr,
                                          [&](engine::SceneObject* o) { heard = o; });
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(heard, hit);
  EXPECT_EQ(hit->GetName(), "Hit(Clone)");
  EXPECT_EQ(hit->GetTransform().GetParent(), &effects->GetTransform());
  EXPECT_NEAR(engine::Distance(hit->GetTransform().GetPosition(), {1, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(hit->GetTransform().GetEulerAngles().y, 90, 1e-3f);

  engine::SceneObject* other = h.Scene().CreateObject("Saw");
  engine::SceneObject* pop = t.ShowEffect("baokai 01", {0, 0, 0}, {0, 0, 0}, 0, &other->GetTransform());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetTransform().GetParent(), &other->GetTransform());
  // Effects under a foreign parent are listed too, which is how RemoveAtAll can reach them outside
  // the effect group.
  EXPECT_EQ(tools().EH->m_listObj.size(), 2u);
}

TEST_F(EffectTest, AMissingEffectIsLoggedListedAsAbsentAndStillHandedToTheCallback) {
  bool called = false;
  // A made-up non-null pointer, never dereferenced, so that a null handed to the callback differs
  // from a value that was not written.
  engine::SceneObject* heard = reinterpret_cast<engine::SceneObject*>(1);
  EXPECT_EQ(tools().ShowEffect("Nope", {}, {}, 0, nullptr,
                               [&](engine::SceneObject* o) {
                                 called = true;
                                 heard = o;
                               }),
            nullptr);
  EXPECT_TRUE(called);
  EXPECT_EQ(heard, nullptr);
  EXPECT_TRUE(h.Logged("***********EffectLost:Nope"));
  // The failed request still adds an entry, an empty reference, so code that walks m_listObj has
  // to expect nulls.
  ASSERT_EQ(tools().EH->m_listObj.size(), 1u);
  EXPECT_FALSE(tools().EH->m_listObj[0]);
}

// Counts direct children by their own active flag, each bool adding 0 or 1. An effect moved under
// another parent is not counted.
int ActiveChildren(const engine::SceneObject* group) {
  int n = 0;
  for (const engine::Transform* c : group->GetTransform().Children()) n += c->GetObject().ActiveSelf();
  return n;
}

// The next level's effects are the last level's, switched off by RemoveAtAll and shown
// again as fresh copies would be: placed, under the asked parent, at the template's scale.
TEST_F(EffectTest, RemoveAtAllSwitchesEveryLiveEffectOffAndTheNextRequestsTakeThemAgain) {
  ToolsManager& t = tools();
  // References are kept instead of raw pointers because they turn false once the object is
  // destroyed, which the checks below rely on.
  engine::Ref<engine::SceneObject> a = t.ShowEffect("Hit", {}, {}, 0);
  engine::Ref<engine::SceneObject> b = t.ShowEffect("baokai 01", {}, {}, 5);
  engine::Ref<engine::SceneObject> c = t.ShowEffectPool("Hit", {}, {}, 0);
  // Puts an empty entry into the list that RemoveAtAll has to step over.
  t.ShowEffect("Nope", {}, {}, 0);
  // Read before the scale is changed, while the copy still has the template's scale.
  const engine::Vec3 templateScale = c->GetTransform().GetLocalScale();
  c->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});  // as the saw's hit does
  t.RemoveAtAllEffect();
  EXPECT_TRUE(t.EH->m_listObj.empty());
  // A destruction takes effect with the frame. Letting one pass makes the next check prove that
  // the effects were switched off and not destroyed.
  h.Frames(1);
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf() || c->ActiveSelf());
  EXPECT_EQ(ActiveChildren(effects), 0);

  engine::SceneObject* other = h.Scene().CreateObject("Saw");
  engine::SceneObject* again = t.ShowEffect("Hit", {1, 2, 3}, {0, 90, 0}, 0, &other->GetTransform());
  // Idle copies come back in the order they were switched off. The list is walked from its end, so
  // c went idle before a, and a is what the following request gets.
  EXPECT_EQ(again, c.Get()) << "the newest is switched off first and taken first";
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_EQ(again->GetTransform().GetParent(), &other->GetTransform());
  EXPECT_NEAR(engine::Distance(again->GetTransform().GetPosition(), {1, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(again->GetTransform().GetEulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(engine::Distance(again->GetTransform().GetLocalScale(), templateScale), 0, 1e-6f);
  EXPECT_EQ(t.ShowEffect("Hit", {}, {}, 0), a.Get());
  engine::SceneObject* fresh = t.ShowEffect("Hit", {}, {}, 0);
  EXPECT_TRUE(fresh && fresh != a.Get() && fresh != c.Get()) << "with no idle one left, a new copy";
  // This copy was shown by a timed request of 5 s, and being switched off early does not keep it
  // from being used again.
  EXPECT_EQ(t.ShowEffect("baokai 01", {}, {}, 0), b.Get());
  // The list was emptied by RemoveAtAll and now holds the four shown since: c, a, the new copy and
  // b.
  EXPECT_EQ(t.EH->m_listObj.size(), 4u);
}

TEST_F(EffectTest, ATimedEffectRemovesItselfAfterItsLifetime) {
  engine::Ref<engine::SceneObject> timed = tools().ShowEffect("Hit", {}, {}, 1.0f);
  engine::Ref<engine::SceneObject> lasting = tools().ShowEffect("Hit", {}, {}, 0);
  h.Seconds(0.9f);
  EXPECT_TRUE(timed);
  h.Seconds(0.2f);
  // An effect from ShowEffect is destroyed when its time is up, unlike a pooled one, which is only
  // switched off. Its list entry goes with it.
  EXPECT_FALSE(timed);
  EXPECT_TRUE(lasting);
  EXPECT_EQ(tools().EH->m_listObj.size(), 1u);
}

// Its delayed removal still comes after a RemoveAtAll and must touch nothing else.
TEST_F(EffectTest, ATimedEffectRemovedEarlyDoesNotFailWhenItsRemovalComesDue) {
  tools().ShowEffect("Hit", {}, {}, 2.0f);
  tools().RemoveAtAllEffect();
  h.Frames(1);
  // This request takes the idle copy that the 2 s removal was scheduled for. The late call
  // therefore has to tell the earlier showing from this one, or it would remove an effect that is
  // in use.
  engine::Ref<engine::SceneObject> next = tools().ShowEffect("Hit", {}, {}, 0);
  h.Seconds(2.5f);
  EXPECT_TRUE(next);
  ASSERT_EQ(tools().EH->m_listObj.size(), 1u);
  EXPECT_EQ(tools().EH->m_listObj[0].Get(), next.Get());
}

TEST_F(EffectTest, APooledEffectIsSwitchedOffAfterItsLifetimeAndShownAgainForTheNextRequest) {
  ToolsManager& t = tools();
  // The copy counts as busy until its 0.5 s are over, so a second request in the same frame has to
  // make another one.
  engine::SceneObject* first = t.ShowEffectPool("Hit", {1, 0, 0}, {}, 0.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t.ShowEffectPool("Hit", {}, {}, 0.5f) == first, false);  // the first one is still busy
  h.Seconds(0.6f);
  EXPECT_FALSE(first->ActiveSelf());
  // Both lifetimes have run out, so both copies are idle. The pool holds idle copies only, and its
  // size drops to 1 when one is taken below.
  EXPECT_EQ(t.EH->m_dicPool["Hit"].size(), 2u);

  engine::SceneObject* again = t.ShowEffectPool("Hit", {4, 5, 6}, {0, 0, 30}, 0);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_NEAR(engine::Distance(again->GetTransform().GetPosition(), {4, 5, 6}), 0, 1e-5f);
  EXPECT_NEAR(again->GetTransform().GetEulerAngles().z, 30, 1e-3f);
  EXPECT_EQ(t.EH->m_dicPool["Hit"].size(), 1u);
  // Listed once however often it was shown.
  EXPECT_EQ(std::count(t.EH->m_listObj.begin(), t.EH->m_listObj.end(), engine::Ref<engine::SceneObject>(first)), 1);

  EXPECT_NE(t.ShowEffectPool("baokai 01", {}, {}, 0), first);  // pools are per name
  EXPECT_EQ(t.ShowEffectPool("Nope", {}, {}, 0), nullptr);
  EXPECT_TRUE(h.Logged("***********EffectLost:Nope"));
}

// An idle effect destroyed meanwhile (with its parent, say) is passed over; a new one is made.
TEST_F(EffectTest, APoolWhoseIdleEffectsWereDestroyedMakesANewOne) {
  ToolsManager& t = tools();
  engine::Ref<engine::SceneObject> first = t.ShowEffectPool("Hit", {}, {}, 0.2f);
  h.Seconds(0.3f);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->ActiveSelf());
  // The object still exists until the frame ends, so the pool's reference is not null yet. A plain
  // null check would hand out an effect that is about to vanish.
  h.Scene().Destroy(first.Get());
  engine::SceneObject* fresh = t.ShowEffectPool("Hit", {}, {}, 0);  // same frame: the old one is on its way out
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first.Get());
  EXPECT_TRUE(fresh->ActiveSelf());
  h.Frames(1);
  EXPECT_FALSE(first);
  // The dead entry was dropped while being passed over, and the new copy is in use, so nothing
  // idle remains.
  EXPECT_TRUE(t.EH->m_dicPool["Hit"].empty());
}

TEST_F(EffectTest, HideEffectRemovesOneEffect) {
  engine::Ref<engine::SceneObject> a = tools().ShowEffect("Hit", {}, {}, 0);
  engine::Ref<engine::SceneObject> b = tools().ShowEffect("Hit", {}, {}, 0);
  tools().HideEffect(a.Get());
  // Hiding destroys the object, and the reference turns false only once a frame has passed.
  h.Frames(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(tools().EH->m_listObj.size(), 1u);
}

// Gameplay reaches the effects and sounds through its seam once the facade is initialised.
TEST_F(EffectTest, TheGameplaySeamReachesTheRealServices) {
  // Initialising the tools in SetUp installed the real services behind this seam, and TearDown
  // takes them out again.
  PlayServices& seam = PlayServices::Get();
  engine::SceneObject* pop = seam.ShowEffect("baokai 01", {0, 1, 0}, {}, 0, nullptr);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetTransform().GetParent(), &effects->GetTransform());
  seam.PlayAudio(0, false, 1);
  EXPECT_TRUE(Pool(0).IsPlaying());
  bool ran = false;
  // The delay is counted by the hub, so it passes only because the fixture's host component ticks
  // the hub each frame.
  seam.DelayCall(0.1f, [&] { ran = true; });
  h.Seconds(0.2f);
  EXPECT_TRUE(ran);
  tools().RemoveAtAllEffect();
  h.Frames(1);
  EXPECT_EQ(ActiveChildren(effects), 0);
}

}  // namespace
}  // namespace proQuillo::test
