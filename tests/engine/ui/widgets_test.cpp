/*
 * Drives toggles, toggle groups and sliders both through their setters and through scripted taps
 * and drags, and checks that listeners hear real changes only. Each listener appends to a vector,
 * so the expected lists show the number and order of notifications as well as the values. The last
 * test builds a panel from a JSON template and checks that two copies of it work independently.
 * Pointer events are queued by frame number and take effect when h.Frames runs those frames.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/component_registry.h"
#include "ui_fixture.h"

namespace {
using engine::Vec2;
using quillo::test::UiFixture;

class WidgetsTest : public UiFixture {
 protected:
  engine::Toggle* ToggleAt(const char* name, Vec2 at, std::vector<bool>* changes) {
    engine::Image* bg = ImageAt(name, canvas, {100, 100}, at);
    auto* t = bg->GetObject().AddComponent<engine::Toggle>();
    engine::Image* mark = ImageAt("Checkmark", &bg->GetObject(), {60, 60});
    // The mark lies on top of the background, so without this it would be the object the pointer
    // hits.
    mark->raycastTarget = false;
    // The toggle shows and hides this graphic with its state; while off, its draw colour has an
    // alpha of 0.
    t->graphic = engine::Ref<engine::Graphic>(mark);
    t->onValueChanged.AddListener(engine::Handler<bool>(changes, [changes](bool on) { changes->push_back(on); }));
    return t;
  }
};

TEST_F(WidgetsTest, AToggleFiresOnlyWhenItsStateChanges) {
  std::vector<bool> changes;
  engine::Toggle* t = ToggleAt("TogMusic", {0, 0}, &changes);
  auto* mark = t->graphic.Get();
  t->SetIsOn(true);
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  t->SetIsOn(false);
  // Of the four calls only the first is reported: the second repeats the state, the third is
  // silent, and the last finds the toggle already off.
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  EXPECT_EQ(mark->DrawColor().a, 0) << "the mark is hidden while off";
  h.Pointer().Press(0, Px({0, 0})).Release(1).Press(2, Px({0, 0})).Release(3);
  h.Frames(4);
  // The first tap turns the toggle on and the second turns it off, adding true and false to the
  // earlier entry.
  EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(t->IsOn());
}

TEST_F(WidgetsTest, AGroupKeepsOneToggleOn) {
  std::vector<bool> a, b;
  engine::ToggleGroup* group = canvas->AddComponent<engine::ToggleGroup>();
  engine::Toggle* ta = ToggleAt("Skin1", {-200, 0}, &a);
  engine::Toggle* tb = ToggleAt("Skin2", {200, 0}, &b);
  ta->SetGroup(group);
  tb->SetGroup(group);
  ta->SetIsOn(true);
  tb->SetIsOn(true);
  EXPECT_FALSE(ta->IsOn());
  // Switching tb on turns ta off through the group, and ta's listener hears that as an ordinary
  // change.
  EXPECT_EQ(a, (std::vector<bool>{true, false}));
  EXPECT_EQ(b, (std::vector<bool>{true}));
  // Tapping the one that is on does not turn the group off.
  h.Pointer().Press(0, Px({200, 0})).Release(1);
  h.Frames(2);
  EXPECT_TRUE(tb->IsOn());
  // The refused tap sends no notification either, so the list still holds the single true.
  EXPECT_EQ(b.size(), 1u);
  // From here the group may have no toggle on, so the same toggle can be switched off.
  group->allowSwitchOff = true;
  tb->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(b, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, SliderValuesAreClampedAndMoveFillAndHandle) {
  engine::RectTransform* track = Element("SliderCoin", canvas, {400, 40});
  track->GetObject().AddComponent<engine::Image>();  // the background takes the presses
  auto* slider = track->GetObject().AddComponent<engine::Slider>();
  engine::RectTransform* area = Element("Fill Area", &track->GetObject(), {0, 0});
  area->SetAnchorMin({0, 0});
  // The area fills the track exactly, so positions along it are fractions of the track's 400
  // units.
  area->SetAnchorMax({1, 1});
  // With a size of zero the fill's rectangle is just the span between its anchors. Moving
  // anchorMax.x from 0 to 0.4 therefore makes it 160 units wide.
  engine::RectTransform* fill = Element("Fill", &area->GetObject(), {0, 0});
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({0, 1});  // full height; the slider sets how far along
  fill->GetObject().AddComponent<engine::Image>();
  slider->fillRect = engine::Ref<engine::RectTransform>(fill);
  std::vector<float> changes;
  slider->onValueChanged.AddListener(engine::Handler<float>(&changes, [&](float v) { changes.push_back(v); }));

  struct Case { float in, out; };
  // Listeners compare the clamped value: -1 becomes 0, which the slider already holds, so nothing
  // is sent, while 2 becomes 1 and is sent once.
  for (Case c : {Case{-1, 0}, Case{2, 1}, Case{0.4f, 0.4f}, Case{0.4f, 0.4f}}) {
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.out) << c.in;
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, c.out);
  }
  EXPECT_EQ(changes, (std::vector<float>{1, 0.4f})) << "0 was already the value; the last 0.4 repeats it";

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(3.6f);
  EXPECT_EQ(slider->GetValue(), 4);
  // 3.6 rounds to 4, and 4 of the range 0 to 10 is 0.4.
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.4f);

  // Pressing three quarters along the track and dragging to its end.
  slider->wholeNumbers = false;
  slider->maxValue = 1;
  // The track runs from x = -200 to 200, so the press at 100 gives (100 + 200) / 400 = 0.75. The
  // drag ends at 300, beyond the track, and is held at 1.
  h.Pointer().Press(0, Px({100, 0})).Move(1, Px({300, 0})).Release(2);
  h.Frames(1);
  EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4);
  h.Frames(2);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1);
  // One more frame after the release lets the quads be read with the final value. The background
  // is drawn first, so the fill is quad 1.
  h.Frames(1);
  ASSERT_EQ(ui->Quads().size(), 2u);
  EXPECT_NEAR(ui->Quads()[1].max.x - ui->Quads()[1].min.x, 400 * 0.5f, 1e-3) << "the fill spans the track";
}

TEST_F(WidgetsTest, TemplatesBuildWidgetsAndCopiesPointAtTheirOwnParts) {
  // The template names its components by type, so the types are registered before it is loaded.
  engine::RegisterUiComponents();
  std::filesystem::create_directories(h.DataDir() / "Resources/Panel");
  // Paths such as TogMusic/Mark start at the template's root object, even when the component that
  // holds them sits deeper in the tree.
  std::ofstream(h.DataDir() / "Resources/Panel/PanelSetting.json") << R"({
    "name": "PanelSetting",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [
      {"name": "BtnClose", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 80]},
        {"type": "Image", "shape": "rounded", "color": "#FF8000"},
        {"type": "Button", "targetGraphic": "BtnClose"}]},
      {"name": "TogMusic", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [120, 60]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": "TogMusic/Mark"}],
       "children": [{"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 100]},
        {"type": "Text", "text": "设置 Settings", "fontSize": 48, "alignment": 4}]}
    ]})";
  h.UseContent(h.DataDir());
  // The name is relative to the Resources folder and has no extension.
  engine::SceneObject* tpl = h.Engine().GetTemplates().Load("Panel/PanelSetting");
  ASSERT_NE(tpl, nullptr);
  engine::SceneObject* a = h.Scene().Instantiate(*tpl, &canvas->GetTransform());
  engine::SceneObject* b = h.Scene().Instantiate(*tpl, &canvas->GetTransform());
  auto* tb = b->GetTransform().Find("TogMusic")->GetObject().GetComponent<engine::Toggle>();
  ASSERT_NE(tb, nullptr);
  EXPECT_TRUE(tb->IsOn());
  // The copied reference must lead to the mark inside b. One left pointing into the template or
  // into a would make this toggle drive another panel's mark.
  EXPECT_EQ(tb->graphic.Get(), b->GetTransform().Find("TogMusic/Mark")->GetObject().GetComponent<engine::Graphic>());
  auto* close = a->GetTransform().Find("BtnClose")->GetObject().GetComponent<engine::Button>();
  EXPECT_EQ(close->targetGraphic.Get(), close->GetObject().GetComponent<engine::Graphic>());
  EXPECT_EQ(a->GetTransform().Find("Title")->GetObject().GetComponent<engine::Text>()->GetText(), "设置 Settings");

  // The later copy is above: its close button takes the press.
  int closedA = 0, closedB = 0;
  // Both close buttons lie at the same place, so separate counters are needed to tell which copy
  // took the press.
  close->onClick.AddListener(engine::Handler<>(&closedA, [&] { ++closedA; }));
  b->GetTransform().Find("BtnClose")->GetObject().GetComponent<engine::Button>()->onClick.AddListener(
      engine::Handler<>(&closedB, [&] { ++closedB; }));
  h.Pointer().Press(0, Px({0, -300})).Release(1);
  h.Frames(2);
  EXPECT_EQ(closedA, 0);
  EXPECT_EQ(closedB, 1);
  // Also covers the loading and copying above, where a problem logged as an error would be
  // counted.
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
}

}  // namespace
