#pragma once
// A canvas scaled to 1080 x 2248 on a headless engine with a scripted pointer, and helpers
// that build elements under it.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "harness.h"

namespace quillo::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    h.Pointer();  // the input server takes its turn before the UI server
    ui = &h.Engine().AddServer<engine::UiServer>();
    canvas = MakeCanvas("Canvas", 0);
  }
  ~UiFixture() override { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  engine::SceneObject* MakeCanvas(const char* name, int sortOrder, float match = 0) {
    engine::SceneObject* o = h.Scene().CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    o->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = match;
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  // An element with anchors min = max = anchor, a size and an anchored position.
  engine::RectTransform* Element(const char* name, engine::SceneObject* parent, engine::Vec2 size, engine::Vec2 at = {},
                                 engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::SceneObject* o = h.Scene().CreateObject(name, &parent->GetTransform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  engine::Image* ImageAt(const char* name, engine::SceneObject* parent, engine::Vec2 size, engine::Vec2 at = {}) {
    return Element(name, parent, size, at)->GetObject().AddComponent<engine::Image>();
  }
  // Screen pixels of a canvas point at the default 540 x 1124 screen (half the reference).
  static engine::Vec2 Px(engine::Vec2 canvasPoint) { return (canvasPoint + engine::Vec2{540, 1124}) * 0.5f; }

  Harness h;
  engine::UiServer* ui = nullptr;
  engine::SceneObject* canvas = nullptr;
};

}  // namespace quillo::test
