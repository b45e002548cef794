/*
 * Reuses one hidden box for every toast. Show sets the text and restarts the age, Tick adds the
 * frame's time and hides the box after 1.6 + 0.5 = 2.1 seconds, and Apply turns the age into the
 * transparency of box and label. Without regular Tick calls a toast stays up.
 */
#include "platform/host/desktop/toasts.h"

#include <algorithm>

#include "platform/host/desktop/host_ui.h"

namespace AndroidInvoke::desktop {

namespace {
const engine::Color kBack{0.1f, 0.1f, 0.1f, 0.85f};
}

void Toasts::Build(engine::SceneObject& canvas) {
  engine::SceneObject* root = Box(canvas, "Toast", {{0.1f, 0.22f}, {0.9f, 0.22f}, {0, 130}, {0, 0}}, kBack, false);
  root->GetComponent<engine::Image>()->shape = "rounded";
  back_ = root->GetComponent<engine::Image>();
  label_ = Label(*root, "Text", "", 44, engine::Color::White());
  root->SetActive(false);
  root_ = root;
}

void Toasts::Show(const std::string& text) {
  if (!root_) return;
  if (label_) label_->SetText(text);
  age_ = 0;
  root_->SetActive(true);
  // Comes after the activation because Opacity is 0 while the box is inactive. It also undoes the
  // fade the last toast left on the colours.
  Apply();
}

void Toasts::Tick(float unscaledDelta) {
  if (!IsShowing()) return;
  age_ += unscaledDelta;
  if (age_ >= kShownSeconds + kFadeSeconds) {
    root_->SetActive(false);
    return;
  }
  Apply();
}

bool Toasts::IsShowing() const { return root_ && root_->ActiveSelf(); }

std::string Toasts::Text() const { return IsShowing() && label_ ? label_->GetText() : std::string(); }

float Toasts::Opacity() const {
  if (!IsShowing()) return 0;
  // At age 1.85 this is 1 - 0.25 / 0.5 = 0.5; before 1.6 it exceeds 1 and is clamped.
  return std::clamp(1 - (age_ - kShownSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

void Toasts::Apply() {
  const float a = Opacity();
  if (back_) back_->color.a = kBack.a * a;
  if (label_) label_->color.a = a;
}

}  // namespace AndroidInvoke::desktop
