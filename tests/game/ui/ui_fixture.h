#pragma once
// The scene the panel manager places panels in, as the entry component holds it: a panel
// canvas with the layers "Normal" and "Tips", and a back canvas; headless, with the UI server
// and a scripted pointer, and the panel templates of this folder.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/ui/ui_components.h"
#include "game/ui/ui_manager.h"
#include "harness.h"

namespace proQuillo::uitest {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::RegisterUiComponents();
    RegisterUiPanelComponents();
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    h.UseContent(QUILLO_TEST_FIXTURES "/content");
    h.Pointer();  // the input server takes its turn before the UI server
    ui = &h.Engine().AddServer<engine::UiServer>();
    canvas = MakeCanvas("Canvas", 0);
    normal = Layer("Normal", canvas);
    tips = Layer("Tips", canvas);
    back = MakeCanvas("CanvasBack", -1);
    manager.Init();
    manager.SetComponent(nullptr, UiCanvasRefs{&canvas->GetTransform(), &back->GetTransform()});
  }

  engine::SceneObject* MakeCanvas(const char* name, int sortOrder) {
    engine::SceneObject* o = h.Scene().CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    o->AddComponent<engine::CanvasScaler>();
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  // A layer covering its whole canvas.
  engine::SceneObject* Layer(const char* name, engine::SceneObject* parent) {
    engine::SceneObject* o = h.Scene().CreateObject(name, &parent->GetTransform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return o;
  }
  // Screen pixels of a canvas point on the default 540 x 1124 screen (half the reference).
  static engine::Vec2 Px(engine::Vec2 canvasPoint) { return (canvasPoint + engine::Vec2{540, 1124}) * 0.5f; }
  // A press and release at a point, starting with the next frame.
  void Tap(engine::Vec2 at) {
    int next = h.Pointer().Frame() + 1;
    h.Pointer().Press(next, at).Release(next + 1);
    h.Frames(3);
  }

  quillo::test::Harness h;
  engine::UiServer* ui = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* normal = nullptr;
  engine::SceneObject* tips = nullptr;
  engine::SceneObject* back = nullptr;
  UIManager& manager = UIManager::Instance();
};

}  // namespace proQuillo::uitest
