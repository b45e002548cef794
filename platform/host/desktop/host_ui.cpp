/*
 * Builds the pieces the host's screens are made of, each a new object under a given parent and in
 * that parent's scene. Child makes the placed rectangle that Box and Label put an image or a text
 * on, and ButtonBox joins a Box, a Label and a click handler. Whether a piece takes the pointer is
 * decided here, through the raycast flag of its image or text.
 */
#include "platform/host/desktop/host_ui.h"

#include "engine/core/scene.h"

namespace AndroidInvoke::desktop {

namespace {
constexpr int kHostSortOrder = 1000;  // above the game's canvases

// The size adds to the span between the anchors: anchors {0, 1} and {1, 1} with size {0, 200} give
// a strip as wide as the parent and 200 high, while equal anchors make size the whole size.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name, const Place& place) {
  engine::SceneObject* o = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(place.anchorMin);
  rect->SetAnchorMax(place.anchorMax);
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.offset);
  return o;
}
}  // namespace

engine::SceneObject* HostCanvas(engine::SceneObject& parent) {
  engine::SceneObject* o = parent.GetScene()->CreateObject("Canvas", &parent.GetTransform());
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>()->sortOrder = kHostSortOrder;
  auto* scaler = o->AddComponent<engine::CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;  // as the game's own canvases
  return o;
}

engine::SceneObject* Box(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color color,
                         bool blocks) {
  engine::SceneObject* o = Child(parent, name, place);
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = blocks;
  return o;
}

engine::Text* Label(engine::SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Color color, engine::TextAnchor alignment, const Place& place) {
  engine::SceneObject* o = Child(parent, name, place);
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // A caption lies over its button's box, so it must let the pointer through to it.
  label->raycastTarget = false;
  return label;
}

engine::Button* ButtonBox(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                          const Place& place, std::function<void()> onClick) {
  // The box blocks the pointer, so a click on the button does not reach what lies below.
  engine::SceneObject* o = Box(parent, name, place, {0.95f, 0.95f, 0.95f, 1}, true);
  o->GetComponent<engine::Image>()->shape = "rounded";
  Label(*o, "Text", caption, 48, {0.1f, 0.1f, 0.1f, 1});
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener(engine::Handler<>(button, std::move(onClick)));
  return button;
}

}  // namespace AndroidInvoke::desktop
