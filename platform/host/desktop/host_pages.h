#pragma once
// The desktop host's privacy policy and user agreement: a page over the game with a title
// bar, a close button and the text of a local file under content/Pages/, scrolled by
// dragging.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace AndroidInvoke::desktop {

// Drags on the page move its text up and down within the text's length.
class PageScroller : public engine::Component, public engine::PointerDragReceiver {
 public:
  engine::Ref<engine::RectTransform> body;  // the text, anchored to the page's top
  float maxOffset = 0;                       // how far the text can move up
  float offset = 0;                          // how far it has moved
  void ScrollBy(float canvasUnits);
  void OnPointerDrag(const engine::PointerEventData& e) override;
};

class HostPages {
 public:
  void Build(engine::SceneObject& canvas);
  // Opens the page with the text of content/Pages/<file>; a missing file is logged and the
  // page says so.
  void Open(const std::string& title, const std::string& file);
  void Close();
  bool IsOpen() const;
  PageScroller* Scroller() const { return scroller_.Get(); }
  std::string BodyText() const;

 private:
  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::Text> title_, body_;
  engine::Ref<PageScroller> scroller_;
};

}  // namespace AndroidInvoke::desktop
