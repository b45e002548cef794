/*
 * Runs the title screen's backdrop and its way out. LoadAnimMono moves its children each frame and
 * gives some of them a RoteMySelfMono spin, while PanelLoadHandle drives the camera's view and the
 * music through NumChange. BeginEnter ends the intro and clears the backdrop's Reset flag, the one
 * state the two share.
 */
#include "hotfix/title_screen.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Hotfix {

void RoteMySelfMono::OnCreate() {
  engine::Random& r = engine::Random::Global();
  rota_x = r.Range(-1.5f, 1.5f);
  rota_y = r.Range(-1.5f, 1.5f);
  rota_z = r.Range(-1.5f, 1.5f);
}

// The step is per frame, not per second: 1.5 degrees at 60 frames a second is 90 degrees a second.
void RoteMySelfMono::OnFrame() { GetTransform().Rotate({rota_x, rota_y, rota_z}); }

void LoadAnimMono::OnCreate() {
  Reset = true;
  // The children are listed once, so one attached later does not move. About half get a spin.
  for (engine::Transform* child : GetTransform().Children()) {
    list.emplace_back(child);
    if (engine::Random::Global().Range(0.0f, 100.0f) > 50) child->GetObject().AddComponent<RoteMySelfMono>();
  }
}

void LoadAnimMono::OnFrame() {
  for (engine::Ref<engine::Transform>& child : list) {
    if (!child) continue;
    child->Translate({0, 0, -5});
    // With Reset false the children keep moving but are no longer put back. A child whose z drops
    // by 5 a frame goes from -100 to -3000 in 580 frames.
    if (child->GetPosition().z <= -3000 && Reset) {
      engine::Random& r = engine::Random::Global();
      child->SetPosition({static_cast<float>(r.Range(-2000, 2000)), static_cast<float>(r.Range(-1000, 1000)), -100});
    }
  }
}

engine::Tween PanelLoadHandle::NumChange(float statr, float end, float time, std::function<void(float)> action,
                                         std::function<void()> complete) {
  // Set before the tween is made, because its getter reads value_. Both lambdas hold a bare this,
  // so the tween must not run once the panel is gone.
  value_ = statr;
  engine::Tween t = engine::Tweens::Float([this] { return value_; },
                                          [this, action](float v) {
                                            value_ = v;
                                            if (action) action(v);
                                          },
                                          end, time)
                        .SetEase(engine::Ease::Linear)
                        .SetLink(this);
  if (complete) t.OnComplete(std::move(complete));
  return t;
}

void PanelLoadHandle::OnCreate() {
  if (AS) AS->SetVolume(1);
  NumChange(90, 60, 10, [this](float v) {
    if (cam) cam->fieldOfView = v;
  });
  if (btnEnter) btnEnter->onClick.AddListener(engine::Handler<>(this, &PanelLoadHandle::BeginEnter));
}

void PanelLoadHandle::BeginEnter() {
  if (btnEnter) {
    btnEnter->GetObject().SetActive(false);
    // Names the same object and method as the AddListener call in OnCreate, so a second press does
    // not start the flight again.
    btnEnter->onClick.RemoveListener(engine::Handler<>(this, &PanelLoadHandle::BeginEnter));
  }
  if (mono) mono->Reset = false;
  if (Obj) Obj->SetActive(true);
  GetObject().SetActive(false);
  if (camera) {
    // Takes 8 seconds, like the fade below, so the music reaches silence about when the scene
    // changes.
    engine::Tweens::Move(*camera, {0, 0, -80}, 8).SetEase(engine::Ease::InOutSine).OnComplete([] {
      if (engine::Engine* eng = engine::Engine::Current()) eng->LoadScene("MainScene");
    });
  }
  // The action keeps its own copy of the reference and tests it at every step; halfway, after 4
  // seconds, the volume is 0.5.
  engine::Ref<engine::AudioSource> source = AS;
  NumChange(1, 0, 8, [source](float v) {
    if (source) source->SetVolume(v);
  });
}

void PanelLoadHandle::CameraBegin() {
  if (btnEnter) btnEnter->GetObject().SetActive(true);
  GetObject().SetActive(false);
}

}  // namespace Hotfix
