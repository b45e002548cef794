/*
 * Turns the settings store's notices into one line of text on the given layer. The store's
 * listener only raises a shared flag; the next OnFrame lowers it and passes the current notice to
 * Show, so the scene is touched only from the frame. Show builds the line when first needed, then
 * reuses it, and hides it on an empty notice.
 */
#include "game/ui/save_notice.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_store.h"
#include "engine/locale/locale.h"
#include "engine/ui/rect_transform.h"

namespace proQuillo {

void SaveNotice::OnCreate() {
  // The store may have started without its file before this component existed: the first
  // frame reads its notice either way.
  std::shared_ptr<std::atomic<bool>> changed = m_changed;
  // The listener shares ownership of the flag and does not capture the component, so a call that
  // outlasts the component still writes to live memory.
  engine::SettingsStore::Get().SetNoticeListener([changed](const std::string&) { *changed = true; });
}

void SaveNotice::OnDestroy() { engine::SettingsStore::Get().SetNoticeListener(nullptr); }

void SaveNotice::OnFrame() {
  // The flag is cleared before the notice is read, so a change arriving in between raises it again
  // for the next frame.
  if (!m_changed->exchange(false)) return;
  Show(engine::SettingsStore::Get().Notice());
}

std::string SaveNotice::ShownText() const {
  if (!m_txtNotice || !m_txtNotice->GetObject().ActiveInHierarchy()) return {};
  return m_txtNotice->GetText();
}

void SaveNotice::Show(const std::string& notice) {
  if (notice.empty()) {
    if (m_txtNotice) m_txtNotice->GetObject().SetActive(false);
    return;
  }
  if (!m_txtNotice) {
    if (!m_tranLayer || !GetScene()) return;
    engine::SceneObject* line = GetScene()->CreateObject("SaveNotice", m_tranLayer.Get());
    auto* rect = line->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 1});  // across the top of the screen
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({-40, 160});
    rect->SetAnchoredPosition({0, -20});
    auto* text = line->AddComponent<engine::Text>();
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(1, 0.35f, 0.3f, 1);
    text->raycastTarget = false;  // the panels below stay playable
    m_txtNotice = engine::Ref<engine::Text>(text);
  }
  m_txtNotice->SetText(engine::Locale::Get().Translate(kTitle) + "\n" + notice);
  m_txtNotice->GetObject().SetActive(true);
  m_txtNotice->GetTransform().SetAsLastSibling();
}

}  // namespace proQuillo
