// The panel manager and the panel lifecycle: showing, re-showing, hiding, the layers, the
// missing-template and missing-layer cases, and the relays to the in-level panel.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/base_panel.h"
#include "ui_fixture.h"

namespace proQuillo {

using Journal = std::vector<std::string>;
// Null outside a running UiManagerTest. The probes write through it unchecked, so they may only be
// driven while that fixture lives.
Journal* g_journal = nullptr;  // where the probe panels of the running test write

// A panel that writes each lifecycle call as "<id>.<call>", finds its button in OnInit,
// attaches a click listener in AddEvent and detaches it in RemoveAtAll.
class ProbePanelBase : public BasePanel {
 public:
  // The counter is shared by all probe classes and never reset, so an id is unique across the
  // whole test run. Tests therefore read the id from the panel instead of expecting a fixed
  // number.
  explicit ProbePanelBase(const char* path) : id(++made) { ABpath(path); }
  static inline int made = 0;
  int id;
  int clicks = 0;
  int inits = 0;  // per panel object: a fresh object starts again from 0
  // Stays empty when the template has no Panel/BtnClose, and then no listener is added or removed.
  engine::Ref<engine::Button> m_btnClose;
  // Recorded in RemoveAtAll before the listener is taken off, to prove that the button still
  // exists when that hook runs.
  bool buttonReachableOnRemove = false;
  std::function<void()> whenClicked;  // runs inside the click handler

 protected:
  void Note(const char* call) { g_journal->push_back(std::to_string(id) + "." + call); }
  void OnInit() override {
    Note("init");
    ++inits;
    if (engine::Transform* t = m_myTran ? m_myTran->Find("Panel/BtnClose") : nullptr)
      m_btnClose = t->GetObject().GetComponent<engine::Button>();
  }
  void AddEvent() override {
    Note("add");
    // The handler is identified by object and method. RemoveAtAll builds an equal one to take this
    // listener off again, so both places must name the same pair.
    if (m_btnClose) m_btnClose->onClick.AddListener(engine::Handler<>(this, &ProbePanelBase::Click));
  }
  void OnDestroy() override { Note("destroy"); }

 public:
  void OnShow() override { Note("show"); }
  void RemoveAtAll() override {
    Note("remove");
    buttonReachableOnRemove = static_cast<bool>(m_btnClose);
    if (m_btnClose) m_btnClose->onClick.RemoveListener(engine::Handler<>(this, &ProbePanelBase::Click));
  }
  // The callback runs first so that a test can hide the panel from inside its own click. The
  // increment then needs the panel object to be still alive, which is what the self-hiding test
  // relies on.
  void Click() {
    if (whenClicked) whenClicked();
    ++clicks;  // a member touched after the handler above ran
  }
};

// Each probe is a class of its own because the manager keeps panels by class name, here
// "proQuillo.PanelProbe". Two showings of one class would give the same panel, not two.
class PanelProbe : public ProbePanelBase {
 public:
  PanelProbe() : ProbePanelBase("Panel/PanelProbe") {}
};
class PanelCover : public ProbePanelBase {
 public:
  PanelCover() : ProbePanelBase("Panel/PanelCover") {}
};
// Its path has no template, so showing it takes the failure route: one logged error and a panel
// without a scene object.
class PanelNoTemplate : public ProbePanelBase {
 public:
  PanelNoTemplate() : ProbePanelBase("Panel/PanelNoTemplate") {}
};
// Stands in for the in-level panel behind the three relays.
class PanelMainProbe : public ProbePanelBase {
 public:
  PanelMainProbe() : ProbePanelBase("Panel/PanelMainProbe") {}
  // GetStarLevel ends up here, RefreshPaneMain in ResetDefault and UpdatePanelMainInfo in
  // UpdateInfo. These entries carry no id, so the journal alone does not tell which of two such
  // panels was reached.
  void UpdateStarLevle(int starLevel) { g_journal->push_back("star " + std::to_string(starLevel)); }
  void ResetDefault() { g_journal->push_back("reset"); }
  void UpdateInfo() { g_journal->push_back("info"); }
};

namespace uitest {
namespace {

// The manager is one shared instance, so panels could carry over between tests. The base
// constructor calls Init, which leaves no panel open, before the journal is connected here.
class UiManagerTest : public UiFixture {
 protected:
  UiManagerTest() { g_journal = &journal; }
  ~UiManagerTest() override { g_journal = nullptr; }
  // Hands over the entries and leaves the journal empty, so each expectation covers just the calls
  // since the last Take. A bare Take() discards what the setup steps wrote.
  Journal Take() { return std::exchange(journal, {}); }
  static std::string Id(const std::shared_ptr<ProbePanelBase>& p) { return std::to_string(p->id); }
  Journal journal;
};

TEST_F(UiManagerTest, ShowBuildsThePanelOnItsLayerRunsOnShowTwiceAndKeepsItUnderItsFullName) {
  auto panel = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  ASSERT_TRUE(panel);
  std::string i = Id(panel);
  // OnShow runs once before AddEvent and once after it, so an override must cope with being called
  // while no listener is attached yet.
  EXPECT_EQ(Take(), (Journal{i + ".init", i + ".show", i + ".add", i + ".show"}));

  engine::SceneObject* go = panel->GetGameObject();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetName(), "PanelProbe(Clone)");
  EXPECT_EQ(go->GetTransform().GetParent(), &normal->GetTransform());
  EXPECT_EQ(go->GetComponent<engine::RectTransform>()->GetAnchoredPosition(), (engine::Vec2{0, 0}))
      << "the template's own offset (50, 60) is cleared";

  EXPECT_EQ(UIManager::PanelName<PanelProbe>(), "proQuillo.PanelProbe");
  EXPECT_EQ(manager.GetPanel<PanelProbe>(), panel);
  EXPECT_EQ(manager.GetPanel("proQuillo.PanelProbe"), panel);
  EXPECT_EQ(manager.GetPanel<PanelCover>(), nullptr) << "another class is not open";

  // The panel's widgets work: its listener from AddEvent hears a tap on its button.
  Tap(Px({0, 0}));
  // Px turns canvas point (0, 0) into ((0 + 540) / 2, (0 + 1124) / 2) = (270, 562), the middle of
  // the screen, where the button lies. Tap runs three frames, enough for the press and the
  // release.
  EXPECT_EQ(panel->clicks, 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
}

TEST_F(UiManagerTest, ShowingAnOpenPanelReShowsTheSameOneAndSwitchesItBackOn) {
  auto first = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  std::string i = Id(first);
  Take();
  first->GetGameObject()->SetActive(false);

  auto again = manager.ShowPanel<PanelProbe>(panelLevel::Tips);  // the level of a second show does not matter
  EXPECT_EQ(again, first);
  // No second init or add: a repeated AddEvent would attach the click listener twice, and one tap
  // would count as two.
  EXPECT_EQ(Take(), (Journal{i + ".show"}));
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
  EXPECT_EQ(normal->GetTransform().ChildCount(), 1);
  EXPECT_EQ(tips->GetTransform().ChildCount(), 0);
  EXPECT_EQ(first->inits, 1);

  // Only the panel's own flag is switched: a layer that is off stays off.
  normal->SetActive(false);
  manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  EXPECT_FALSE(normal->ActiveSelf());
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
}

TEST_F(UiManagerTest, HideDestroysThePanelAfterItsHooksAndShowingAgainBuildsAFreshOne) {
  auto first = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  // These references watch the scene object and its button from outside, as the panel gives up its
  // own object as soon as it is hidden.
  engine::Ref<engine::SceneObject> firstGo(first->GetGameObject());
  engine::Ref<engine::Button> firstButton = first->m_btnClose;
  std::string i = Id(first);
  Take();

  manager.HidePanel<PanelProbe>();
  // OnDestroy comes before RemoveAtAll, and both have run by the time HidePanel returns.
  EXPECT_EQ(Take(), (Journal{i + ".destroy", i + ".remove"}));
  EXPECT_TRUE(first->buttonReachableOnRemove) << "widgets stay usable while the panel is hidden";
  ASSERT_TRUE(firstButton) << "the object goes at the end of the frame";
  EXPECT_EQ(firstButton->onClick.ListenerCount(), 0u);
  // The panel lets go of its object at once, although the object itself exists until the frame
  // ends. Code that holds a hidden panel must expect null here.
  EXPECT_EQ(first->GetGameObject(), nullptr);
  EXPECT_EQ(manager.GetPanel<PanelProbe>(), nullptr);
  EXPECT_FALSE(manager.IsOpen("proQuillo.PanelProbe"));
  h.Frames(1);
  EXPECT_FALSE(firstGo);
  EXPECT_EQ(normal->GetTransform().ChildCount(), 0);

  // A panel object someone still holds (a pending callback) stays valid without its widgets.
  EXPECT_EQ(first->clicks, 0);

  auto second = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  // The first panel is still held by this test, so the two addresses cannot coincide and the
  // comparison is meaningful.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->inits, 1) << "a fresh panel reads its data anew";
  ASSERT_NE(second->GetGameObject(), nullptr);
  EXPECT_EQ(normal->GetTransform().ChildCount(), 1);
  std::string j = Id(second);
  EXPECT_EQ(Take(), (Journal{j + ".init", j + ".show", j + ".add", j + ".show"}));

  // Hiding what is not open, or asking for it, is silent.
  h.ClearLogs();
  manager.HidePanel<PanelCover>();
  manager.HidePanel("proQuillo.PanelNothing");
  EXPECT_EQ(manager.GetPanel<PanelCover>(), nullptr);
  EXPECT_TRUE(h.Logs().empty());
  EXPECT_TRUE(Take().empty());
}

TEST_F(UiManagerTest, APanelThatHidesItselfFromItsOwnHandlerLivesToTheEndOfTheFrame) {
  struct Case {
    const char* name;
    panelLevel level;  // Window: a panel without a scene object
  };
  for (Case c : {Case{"with its object", panelLevel::Normal}, Case{"without an object", panelLevel::Window}}) {
    SCOPED_TRACE(c.name);
    auto panel = manager.ShowPanel<PanelProbe>(c.level);
    // A weak pointer observes the panel without prolonging its life, so it expires exactly when
    // the last owner lets go.
    std::weak_ptr<PanelProbe> weak = panel;
    bool aliveAfterHide = false;
    // The lambda must not capture the shared pointer by value: the panel would then own itself
    // through whenClicked and never be freed.
    panel->whenClicked = [&] {
      manager.HidePanel<PanelProbe>();
      aliveAfterHide = !weak.expired();
    };
    panel.reset();  // only the manager holds it now
    // The pointer from lock() lasts only for this statement. That the panel outlives it, as the
    // assertion below checks, shows that something else holds it until the frame ends.
    weak.lock()->Click();
    EXPECT_TRUE(aliveAfterHide);
    ASSERT_FALSE(weak.expired()) << "still there for the rest of the frame";
    EXPECT_EQ(weak.lock()->clicks, 1);
    EXPECT_EQ(manager.GetPanel<PanelProbe>(), nullptr);
    h.Frames(1);
    EXPECT_TRUE(weak.expired()) << "freed with the frame's destroyed objects";
  }
  // The same through a real tap on the panel's button.
  auto panel = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  std::weak_ptr<PanelProbe> weak = panel;
  panel->whenClicked = [&] { manager.HidePanel<PanelProbe>(); };
  panel.reset();
  Tap(Px({0, 0}));
  // Tap has already run past the frame of the click, so the deferred release is over and no extra
  // frame is needed.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(normal->GetTransform().ChildCount(), 0);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception), 0);
}

TEST_F(UiManagerTest, EachLevelPlacesThePanelOnItsLayerAndWindowHasNone) {
  struct Case {
    panelLevel level;
    engine::SceneObject* parent;  // null: no scene object
    const char* logged;          // the missing-layer line, if any
  };
  // Normal and Tips are layers below the main canvas, while Back hangs directly on the back
  // canvas. The last two rows get no scene object, and a level without a name is logged by its
  // number, here 7.
  const Case cases[] = {
      {panelLevel::Normal, normal, nullptr},
      {panelLevel::Tips, tips, nullptr},
      {panelLevel::Back, back, nullptr},
      {panelLevel::Window, nullptr, "未找到对应UI层级:Window"},
      {static_cast<panelLevel>(7), nullptr, "未找到对应UI层级:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PanelLevelName(c.level));
    // Clears away the previous row's panel. The frame lets its object really go, so child counts
    // and sibling order start fresh; on the first pass nothing is open and the hide does nothing.
    manager.HidePanel<PanelProbe>();
    h.Frames(1);
    h.ClearLogs();
    Take();

    auto panel = manager.ShowPanel<PanelProbe>(c.level);
    ASSERT_TRUE(panel);
    EXPECT_EQ(manager.GetPanel<PanelProbe>(), panel) << "kept in the table either way";
    std::string i = Id(panel);
    if (c.parent) {
      engine::SceneObject* go = panel->GetGameObject();
      ASSERT_NE(go, nullptr);
      EXPECT_EQ(go->GetTransform().GetParent(), &c.parent->GetTransform());
      EXPECT_EQ(go->GetComponent<engine::RectTransform>()->GetAnchoredPosition(), (engine::Vec2{0, 0}));
      // The anchored position covers only x and y, so Back is also checked for a zero z.
      if (c.level == panelLevel::Back) {
        EXPECT_EQ(go->GetTransform().GetLocalPosition(), engine::Vec3::Zero());
      }
      EXPECT_EQ(Take(), (Journal{i + ".init", i + ".show", i + ".add", i + ".show"}));
      EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(panel->GetGameObject(), nullptr);
      EXPECT_EQ(Take(), (Journal{i + ".show"})) << "no scene object: no OnInit, no AddEvent";
      EXPECT_EQ(h.Count(engine::LogLevel::Error, c.logged), 1);
      // Together with the count above, this shows that the missing-layer line is the only thing
      // logged.
      EXPECT_EQ(h.Logs().size(), 1u);
    }
  }
  // The last rows build no object and the Back panel was removed on the pass after it, so the sum
  // is 0 + 0 + 0 + 2.
  EXPECT_EQ(normal->GetTransform().ChildCount() + tips->GetTransform().ChildCount() +
                back->GetTransform().ChildCount() + canvas->GetTransform().ChildCount(),
            2) << "only the two layers are left below the canvases";
}

TEST_F(UiManagerTest, AMissingTemplateIsOneLineAndThePanelStaysOpenWithoutAnObject) {
  auto panel = manager.ShowPanel<PanelNoTemplate>(panelLevel::Normal);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetGameObject(), nullptr);
  // The path given to ABpath is what appears in the message, not the class name under which the
  // panel is kept.
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "UIManager __Createpanel :Panel/PanelNoTemplate is not find"), 1);
  EXPECT_EQ(h.Logs().size(), 1u) << "nothing else is logged, the loader's own line included";
  std::string i = Id(panel);
  // Only OnShow runs, and once, since OnInit, AddEvent and the second OnShow belong to a panel
  // that got its object.
  EXPECT_EQ(Take(), (Journal{i + ".show"}));

  // It is open, so showing it again re-shows it without another attempt.
  EXPECT_EQ(manager.ShowPanel<PanelNoTemplate>(panelLevel::Normal), panel);
  EXPECT_EQ(Take(), (Journal{i + ".show"}));
  EXPECT_EQ(h.Logs().size(), 1u);
  EXPECT_EQ(normal->GetTransform().ChildCount(), 0);

  // Hiding it runs its hooks and forgets it.
  manager.HidePanel<PanelNoTemplate>();
  // The hooks run even though there is no scene object, so overrides have to tolerate missing
  // widgets.
  EXPECT_EQ(Take(), (Journal{i + ".destroy", i + ".remove"}));
  EXPECT_EQ(manager.GetPanel<PanelNoTemplate>(), nullptr);
}

TEST_F(UiManagerTest, AMissingLayerChildIsLoggedAndThePanelStaysOnTheCanvas) {
  // Layers are found by name, so renaming one makes the lookup fail while its canvas is still
  // there. Unlike the Window level, the panel is then still built, one step higher on the canvas
  // itself.
  tips->SetName("Overlays");
  auto panel = manager.ShowPanel<PanelProbe>(panelLevel::Tips);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "未找到对应UI层级:Tips"), 1);
  ASSERT_NE(panel->GetGameObject(), nullptr);
  EXPECT_EQ(panel->GetGameObject()->GetTransform().GetParent(), &canvas->GetTransform());
  EXPECT_EQ(panel->inits, 1);

  // Without canvases at all nothing is built.
  manager.HidePanel<PanelProbe>();
  // CreatePanel is called directly below because its null result is the point; ShowPanel would
  // still return a panel.
  manager.SetComponent(nullptr, UiCanvasRefs{});
  h.ClearLogs();
  EXPECT_EQ(manager.CreatePanel("Panel/PanelProbe", panelLevel::Normal), nullptr);
  EXPECT_EQ(manager.CreatePanel("Panel/PanelProbe", panelLevel::Back), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "未找到对应UI层级:Normal"), 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "未找到对应UI层级:Back"), 1);
}

TEST_F(UiManagerTest, APanelShownLaterOnALayerIsDrawnAndHitAboveTheEarlierOnes) {
  auto probe = manager.ShowPanel<PanelProbe>(panelLevel::Normal);
  Tap(Px({0, 0}));
  EXPECT_EQ(probe->clicks, 1);

  auto cover = manager.ShowPanel<PanelCover>(panelLevel::Normal);
  // Index 1 means it was added behind the probe in the child list, and later siblings are drawn
  // and hit on top.
  EXPECT_EQ(cover->GetGameObject()->GetTransform().GetSiblingIndex(), 1);
  Tap(Px({0, 0}));
  EXPECT_EQ(probe->clicks, 1) << "the later panel takes the press";

  manager.HidePanel<PanelCover>();
  // The hidden cover's object exists until the frame ends, so the tap waits for it to be gone.
  h.Frames(1);
  Tap(Px({0, 0}));
  EXPECT_EQ(probe->clicks, 2);

  // Tips lie above Normal, whichever was shown first.
  manager.ShowPanel<PanelCover>(panelLevel::Tips);
  Tap(Px({0, 0}));
  // The count stays at 2 because the cover on Tips takes the press, although it is no longer a
  // sibling of the probe.
  EXPECT_EQ(probe->clicks, 2);
}

TEST_F(UiManagerTest, RelaysReachTheInLevelPanelOnceItIsOpenAndKeepThatOne) {
  manager.GetStarLevel<PanelMainProbe>(1);
  manager.RefreshPaneMain<PanelMainProbe>();
  // A call that finds no panel is dropped, not queued, and the miss is not remembered: the same
  // relays work once the panel is open.
  EXPECT_TRUE(Take().empty()) << "nothing to reach before it is shown";

  auto main = manager.ShowPanel<PanelMainProbe>(panelLevel::Normal);
  Take();
  manager.GetStarLevel<PanelMainProbe>(2);
  // Negative levels are passed on unchanged, without clamping.
  manager.GetStarLevel<PanelMainProbe>(-1);
  manager.RefreshPaneMain<PanelMainProbe>();
  manager.UpdatePanelMainInfo<PanelMainProbe>();
  EXPECT_EQ(Take(), (Journal{"star 2", "star -1", "reset", "info"}));

  // The first one found is kept: after a hide and a new showing the relays still go to it.
  manager.HidePanel<PanelMainProbe>();
  // Keeping main alive in this test makes sure that the new panel is a different object from the
  // one in the relay cache.
  auto second = manager.ShowPanel<PanelMainProbe>(panelLevel::Normal);
  ASSERT_NE(second, main);
  Take();
  manager.UpdatePanelMainInfo<PanelMainProbe>();
  EXPECT_EQ(Take(), (Journal{"info"}));
  h.Frames(1);
  // The frame has released what the hide left pending, so the manager no longer counts as an
  // owner. A count of 2 also proves that the cache did not switch to the second panel, which the
  // "info" entry alone could not show.
  EXPECT_EQ(main.use_count(), 2) << "held by this test and by the relay cache";
}

TEST_F(UiManagerTest, PanelsGetTheEntryComponentAndInitStartsFromNoPanel) {
  auto* com = reinterpret_cast<MainMono*>(&journal);  // never dereferenced: an identity only
  manager.SetComponent(com, UiCanvasRefs{&canvas->GetTransform(), &back->GetTransform()});
  // Derives from BasePanel directly and exposes Com through an accessor. It borrows the PanelCover
  // template, since the template path and the class name that keys the panel are independent.
  struct PanelComProbe : public BasePanel {
    PanelComProbe() { ABpath("Panel/PanelCover"); }
    MainMono* SeenCom() const { return Com; }
  };
  auto panel = manager.ShowPanel<PanelComProbe>(panelLevel::Normal);
  EXPECT_EQ(panel->SeenCom(), com);
  EXPECT_EQ(panel->GetPath(), "Panel/PanelCover");

  // Init forgets open panels, so the lookup fails even though this test still holds the panel
  // itself.
  manager.Init();
  EXPECT_EQ(manager.GetPanel<PanelComProbe>(), nullptr);
}

}  // namespace
}  // namespace uitest
}  // namespace proQuillo
