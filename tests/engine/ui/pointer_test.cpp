/*
 * Plays a scripted pointer over small UI trees and checks which object each press, release or
 * hover reaches. A test builds its elements on the fixture's canvas and queues moves and presses
 * by frame number; h.Frames(n) then runs the next n frames. Frame numbers start at 0 in each test
 * and carry on across calls, so after h.Frames(1) the next tap belongs to frame 1. Positions are
 * canvas units from the canvas centre, which Px turns into pixels. Results are read from click
 * counters, from a button's draw colour or from the shared log that Recorder writes.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {
using engine::Vec2;
using quillo::test::UiFixture;

// Writes every pointer notification it receives as "<object>.<kind>".
class Recorder : public engine::Component,
                 public engine::PointerDownReceiver,
                 public engine::PointerUpReceiver,
                 public engine::PointerClickReceiver,
                 public engine::PointerEnterReceiver,
                 public engine::PointerExitReceiver {
 public:
  // Must be set before the first frame that can notify this component, since Note writes straight
  // through it. The vector belongs to the test, and recorders that share one also show the order
  // between objects.
  std::vector<std::string>* log = nullptr;
  void Note(const char* kind) { log->push_back(GetName() + "." + kind); }
  void OnPointerDown(const engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }
  void OnPointerEnter(const engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Note("exit"); }
};

class PointerTest : public UiFixture {
 protected:
  engine::Button* ButtonAt(const char* name, engine::SceneObject* parent, Vec2 size, Vec2 at, int* clicks) {
    engine::Image* img = ImageAt(name, parent, size, at);
    auto* b = img->GetObject().AddComponent<engine::Button>();
    // The counter is captured as a pointer, so it must outlive the frames that run. The same
    // pointer is the handler's first argument.
    b->onClick.AddListener(engine::Handler<>(clicks, [clicks] { ++*clicks; }));
    return b;
  }
  // A panel covering the whole canvas.
  engine::SceneObject* Panel(const char* name, engine::SceneObject* parent) {
    engine::SceneObject* p = h.Scene().CreateObject(name, &parent->GetTransform());
    auto* rt = p->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // With the anchors in opposite corners, a size delta of zero gives exactly the parent's size.
    // The panel has no graphic, so a raycast does not report it and it only groups its children in
    // draw order.
    rt->SetSizeDelta({0, 0});
    return p;
  }
  // The click comes with the release, so frames up to and including frame + 1 must have run before
  // a count is checked.
  void Tap(int frame, Vec2 at) { h.Pointer().Press(frame, at).Release(frame + 1); }
};

TEST_F(PointerTest, ALaterPanelCoversAnEarlierOneAndAHigherCanvasCoversBoth) {
  engine::SceneObject* normal = Panel("Normal", canvas);
  int clicks = 0;
  ButtonAt("BtnGo", normal, {300, 120}, {0, 0}, &clicks);
  engine::SceneObject* tips = Panel("Tips", canvas);
  engine::Image* cover = ImageAt("Cover", tips, {400, 400}, {0, 0});

  Vec2 centre = Px({0, 0});
  h.Frames(1);
  EXPECT_EQ(ui->Raycast(centre), &cover->GetObject());
  // The two hits are the cover and the button beneath it.
  EXPECT_EQ(ui->RaycastAll(centre).size(), 2u);
  Tap(1, centre);
  h.Frames(3);
  EXPECT_EQ(clicks, 0) << "the cover on the later layer takes the press";

  cover->raycastTarget = false;  // a picture that lets the pointer through
  Tap(4, centre);
  h.Frames(3);
  EXPECT_EQ(clicks, 1);

  // A canvas with a higher sort order, made earlier, is still above.
  engine::SceneObject* front = MakeCanvas("Front", 10);
  // Sibling order alone would now put this canvas at the bottom, so only its sort order of 10
  // against 0 can bring the veil to the top.
  front->GetTransform().SetAsFirstSibling();
  engine::Image* veil = ImageAt("Veil", front, {100, 100});
  EXPECT_EQ(ui->Raycast(centre), &veil->GetObject());
  // Upwards from the centre the veil reaches 50 units and the button 60. So 65 misses both, 55
  // finds the button, and 50 lies exactly on the veil's edge, which counts as inside.
  EXPECT_EQ(ui->Raycast(Px({0, 65})), nullptr) << "above the veil and the button, through the cover";
  EXPECT_EQ(ui->Raycast(Px({0, 55})), &normal->GetTransform().Find("BtnGo")->GetObject());
  EXPECT_EQ(ui->Raycast(Px({0, 50})), &veil->GetObject());
}

TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  ButtonAt("A", canvas, {200, 200}, {-300, 0}, &a);
  engine::Button* bb = ButtonAt("B", canvas, {200, 200}, {300, 0}, &b);
  // A label on the button passes its presses to the button.
  engine::SceneObject* label = h.Scene().CreateObject("Text", &bb->GetTransform());
  auto* lrt = label->AddComponent<engine::RectTransform>();
  // The label covers x from 225 to 375, so onLabel at 320 lands on the label's image and not
  // directly on B's own.
  lrt->SetSizeDelta({150, 60});
  label->AddComponent<engine::Image>();

  Vec2 onA = Px({-300, 0}), onB = Px({300, 0}), onLabel = Px({320, 10});
  h.Pointer().Press(0, onA).Release(1);                   // click A
  h.Pointer().Press(3, onA).Move(4, onB).Release(5);      // press A, release B: none
  h.Pointer().Press(7, Px({0, 900})).Move(8, onB).Release(9);  // press nothing, release B: none
  h.Pointer().Press(11, onLabel).Release(12);             // click B through its label
  // Runs frames 0 to 13. The last event is the release in frame 12, so the pointer still rests on
  // the label when the hover is checked.
  h.Frames(14);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(engine::UiServer::IsPointerOverUi(0));
  h.Pointer().Move(14, Px({0, 900}));
  h.Frames(1);
  EXPECT_FALSE(engine::UiServer::IsPointerOverUi(0));
  EXPECT_FALSE(engine::UiServer::IsPointerOverUi(-1));
}

TEST_F(PointerTest, RemovedListenersAndDisabledButtonsGetNoClicks) {
  // Inside this test the name hides the fixture's Panel helper. Two objects of one type show that
  // removal looks at the object as well as at the member function.
  struct Panel {
    int count = 0;
    void OnClick() { ++count; }
  } panel, other;
  engine::Image* img = ImageAt("BtnSet", canvas, {200, 200});
  auto* button = img->GetObject().AddComponent<engine::Button>();
  button->onClick.AddListener(engine::Handler<>(&panel, &Panel::OnClick));
  button->onClick.AddListener(engine::Handler<>(&other, &Panel::OnClick));
  Vec2 at = Px({0, 0});
  Tap(0, at);
  h.Frames(2);
  EXPECT_EQ(panel.count, 1);
  // Removing with a freshly built handler finds the one added.
  button->onClick.RemoveListener(engine::Handler<>(&panel, &Panel::OnClick));
  Tap(2, at);
  h.Frames(2);
  EXPECT_EQ(panel.count, 1);
  EXPECT_EQ(other.count, 2);

  button->SetInteractable(false);
  Tap(4, at);
  h.Frames(2);
  EXPECT_EQ(other.count, 2);
  EXPECT_EQ(img->DrawColor(), button->disabledColor);
  button->SetInteractable(true);
  // Interactable is switched back on first, so that the disabled component alone is what stops the
  // next click.
  button->SetEnabled(false);
  Tap(6, at);
  h.Frames(2);
  EXPECT_EQ(other.count, 2);
}

TEST_F(PointerTest, PressedLookLastsWhileHeldOverTheButton) {
  int clicks = 0;
  engine::Button* b = ButtonAt("Btn", canvas, {200, 200}, {0, 0}, &clicks);
  engine::Image* img = b->GetObject().GetComponent<engine::Image>();
  // The press is held through frames 0 to 3 while the pointer leaves and returns. Each h.Frames
  // call below stops just after one of these events: frames 0, 2, 3 and 4.
  h.Pointer().Press(0, Px({0, 0})).Move(2, Px({0, 800})).Move(3, Px({0, 0})).Release(4);
  h.Frames(1);
  EXPECT_EQ(img->DrawColor(), b->pressedColor);
  h.Frames(2);
  EXPECT_EQ(img->DrawColor(), b->normalColor) << "dragged off";
  h.Frames(1);
  EXPECT_EQ(img->DrawColor(), b->pressedColor) << "back on";
  h.Frames(1);
  EXPECT_EQ(img->DrawColor(), b->highlightedColor) << "released, still hovered";
  // Leaving the button and coming back while held does not cancel the click, because the release
  // still falls on the pressed button.
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ReceiversHearDownUpClickEnterAndExitInOrder) {
  std::vector<std::string> log;
  engine::Image* outer = ImageAt("Outer", canvas, {400, 400});
  engine::Image* inner = ImageAt("Inner", &outer->GetObject(), {100, 100});
  for (engine::Image* i : {outer, inner}) i->GetObject().AddComponent<Recorder>()->log = &log;

  h.Pointer().Move(0, Px({150, 0}))         // into Outer only
      .Move(1, Px({0, 0}))                  // into Inner (still in Outer)
      .Press(2, Px({0, 0}))
      .Move(3, Px({150, 0}))                // out of Inner while held
      .Release(4)                           // up to Inner, no click: released on Outer
      .Move(5, Px({0, 900}));               // out of everything
  h.Frames(6);
  // Entering Inner does not exit Outer, as Inner is its child. The release goes to Inner, where
  // the press began, although the pointer is over Outer by then.
  EXPECT_EQ(log, (std::vector<std::string>{"Outer.enter", "Inner.enter", "Inner.down", "Inner.exit", "Inner.up",
                                           "Outer.exit"}));
  log.clear();
  Tap(6, Px({0, 0}));
  h.Frames(2);
  // Enter runs from parent to child, but the press, release and click stop at Inner: Outer records
  // none of them.
  EXPECT_EQ(log, (std::vector<std::string>{"Outer.enter", "Inner.enter", "Inner.down", "Inner.up", "Inner.click"}));
}

TEST_F(PointerTest, AThrowingListenerIsLoggedAndTheOthersRun) {
  int clicks = 0;
  engine::Button* b = ButtonAt("Btn", canvas, {200, 200}, {0, 0}, &clicks);
  b->onClick.AddListener(engine::Handler<>(&b, [] { throw std::runtime_error("listener failed"); }));
  int after = 0;
  // Added after the throwing listener, so its count shows that the call loop goes on past the
  // exception.
  b->onClick.AddListener(engine::Handler<>(&after, [&after] { ++after; }));
  Tap(0, Px({0, 0}));
  h.Frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception, "listener failed"), 1);
}

}  // namespace

// The layout at the end of a frame is reused by the next frame's pointer pass when nothing
// changed in between; every kind of change made between frames must still reach that pass.
TEST_F(PointerTest, APressRightAfterAChangeBetweenFramesHitsTheUiAsItIsNow) {
  int clicks = 0;
  engine::Button* button = ButtonAt("Btn", canvas, {100, 100}, {0, 0}, &clicks);
  engine::RectTransform* rect = button->GetObject().GetComponent<engine::RectTransform>();
  engine::SceneObject* front = MakeCanvas("Front", -1);
  ImageAt("Cover", front, {100, 100}, {300, 0});
  engine::CanvasScaler* scaler = canvas->GetComponent<engine::CanvasScaler>();
  h.Frames(2);

  // Each press point is chosen to tell the old layout from the new: x = 130 is outside the first
  // button (50 either side) and inside the grown one (150). In the last case the scale goes from
  // 0.5 to 1, so the button covers pixels 420 to 720; the press is at pixel 500, just beyond its
  // old edge at 495. The click counts add up over the cases, so an unchanged count means that the
  // press was blocked.
  struct Case { const char* what; std::function<void()> change; Vec2 press; int clicks; };
  const Case cases[] = {
      {"the button grows", [&] { rect->SetSizeDelta({300, 100}); }, {130, 0}, 1},
      {"the button moves", [&] { button->GetTransform().SetLocalPosition({300, 0, 0}); }, {300, 0}, 2},
      {"the canvas below comes on top", [&] { front->GetComponent<engine::Canvas>()->sortOrder = 1; }, {300, 0}, 2},
      {"and goes back below", [&] { front->GetComponent<engine::Canvas>()->sortOrder = -1; }, {300, 0}, 3},
      {"the canvas scales to a smaller reference", [&] { scaler->referenceResolution = {540, 1124}; }, {460, 0}, 4},
  };
  for (const Case& k : cases) {
    k.change();
    int next = h.Pointer().Frame() + 1;
    // Px keeps the default half scale even after the reference resolution changes, so the point is
    // a fixed screen pixel.
    Tap(next, Px(k.press));
    h.Frames(3);
    EXPECT_EQ(clicks, k.clicks) << k.what;
  }
}
