// The pointer-event relay: one per object, each notification of the UI server reaching its
// slot with the relay's own object, and copies that carry no callbacks.
#include <string>
#include <vector>

#include "game/ui/event_trigger_listener.h"
#include "ui_fixture.h"

namespace proQuillo::uitest {
namespace {

class EventTriggerListenerTest : public UiFixture {
 protected:
  // A raycast target of 200 x 200 at a canvas point, on the Normal layer.
  engine::SceneObject* Target(const char* name, engine::Vec2 at) {
    engine::SceneObject* o = h.Scene().CreateObject(name, &normal->GetTransform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition(at);
    o->AddComponent<engine::Image>();
    return o;
  }
  // Sets every slot to write "<slot>:<object name>".
  void Record(EventTriggerListener* l) {
    auto note = [this](const char* slot) {
      return [this, slot](engine::SceneObject* go) { journal.push_back(std::string(slot) + ":" + go->GetName()); };
    };
    l->onClick = note("click");
    l->onDown = note("down");
    l->onEnter = note("enter");
    l->onExit = note("exit");
    l->onUp = note("up");
    l->onSelect = note("select");
  }
  std::vector<std::string> journal;
};

TEST_F(EventTriggerListenerTest, GetAddsOneRelayAndThenReturnsIt) {
  engine::SceneObject* a = Target("A", {0, 0});
  EventTriggerListener* first = EventTriggerListener::Get(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EventTriggerListener::Get(a), first);
  EXPECT_EQ(a->GetComponents<EventTriggerListener>().size(), 1u);

  EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "EventTriggerListener Get go is null"), 1);
}

TEST_F(EventTriggerListenerTest, PointerNotificationsReachTheirSlotsWithTheRelaysObject) {
  engine::SceneObject* a = Target("A", {-300, 0});
  engine::SceneObject* b = Target("B", {300, 0});
  Record(EventTriggerListener::Get(a));
  Record(EventTriggerListener::Get(b));
  int updates = 0;
  EventTriggerListener::Get(a)->onUpdateSelect = [&](engine::SceneObject* go) {
    if (go == a) ++updates;
  };

  auto& p = h.Pointer();
  int f = p.Frame() + 1;
  p.Move(f, Px({-300, 0})).Press(f + 1, Px({-300, 0})).Release(f + 2);
  h.Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:A", "select:A", "down:A", "up:A", "click:A"}));
  EXPECT_EQ(updates, 2) << "the frame of the press and the next";
  journal.clear();

  // Pressed on A, released over B: A hears down and up, nobody a click.
  p.Press(f + 3, Px({-300, 0})).Move(f + 4, Px({300, 0})).Release(f + 5);
  h.Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"down:A", "exit:A", "enter:B", "up:A"}));
  journal.clear();

  // Selection moves with the next press; A's update slot stops hearing.
  p.Press(f + 6, Px({300, 0})).Release(f + 7);
  h.Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"select:B", "down:B", "up:B", "click:B"}));
  int before = updates;
  h.Frames(2);
  EXPECT_EQ(updates, before);
}

TEST_F(EventTriggerListenerTest, EmptySlotsAreSkippedAndASlotMayReplaceItselfWhileItRuns) {
  engine::SceneObject* a = Target("A", {0, 0});
  EventTriggerListener* relay = EventTriggerListener::Get(a);
  int clicks = 0;
  relay->onClick = [&, relay](engine::SceneObject*) {
    ++clicks;
    relay->onClick = nullptr;  // a one-shot callback
  };
  Tap(Px({0, 0}));
  Tap(Px({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception), 0);
}

TEST_F(EventTriggerListenerTest, ACopiedObjectHasARelayWithNoCallbacks) {
  engine::SceneObject* a = Target("A", {0, 0});
  int clicks = 0;
  EventTriggerListener::Get(a)->onClick = [&](engine::SceneObject*) { ++clicks; };
  engine::SceneObject* copy = h.Scene().Instantiate(*a, &normal->GetTransform());
  EventTriggerListener* copied = copy->GetComponent<EventTriggerListener>();
  ASSERT_NE(copied, nullptr) << "the relay is a registered, copyable component";
  EXPECT_FALSE(copied->onClick);
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);

  // The copy lies above the original and takes the press without calling the original's slot.
  Tap(Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  a->GetTransform().SetAsLastSibling();
  Tap(Px({0, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace proQuillo::uitest
