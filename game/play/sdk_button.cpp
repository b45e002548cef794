/*
 * Fetches a picture in a coroutine, turns it into a sprite and puts that on a button before
 * showing it. Both parameters are taken by value because the routine suspends during the download
 * and may outlast the caller's own variables.
 */
#include "game/play/sdk_button.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "engine/web/web.h"
#include "game/play/main_mono_pictures.h"

namespace proQuillo {
namespace {

engine::Image* ButtonImage(engine::Button& button) {
  // A target graphic that is missing or is not an Image falls through to the component lookup,
  // which may also give null.
  if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic.Get())) return image;
  return button.GetObject().GetComponent<engine::Image>();
}

}  // namespace

engine::Routine CheckSDKButton(engine::Ref<engine::Button> button, std::string url) {
  engine::WebRequestRef request = engine::WebRequest::GetImage(url);
  request->Send();
  co_await request->Wait();
  // Without a picture there is nothing to show; showing the button bare would be worse.
  if (request->IsConnectionError() || request->IsHttpError() || !request->Image()) {
    engine::Log::Error("MainMono CheckSDKButton: no picture from " + url + " (" + request->Error() + ")");
    co_return;
  }
  // The button may have gone while the request was pending, so the reference is tested again
  // before use.
  if (!button) co_return;

  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = url;
  sprite->texture = ToTexture(*request->Image());
  if (!sprite->texture) co_return;
  sprite->uvMin = {0, 0};
  sprite->uvMax = {1, 1};
  if (engine::Image* image = ButtonImage(*button)) {
    image->SetSprite(sprite);
    if (engine::RectTransform* rect = image->GetRectTransform())
      rect->SetSizeDelta({static_cast<float>(sprite->texture->Width()), static_cast<float>(sprite->texture->Height())});
  }
  // This is reached even when no image was found, so such a button is still activated.
  engine::SceneObject& object = button->GetObject();
  if (!object.ActiveInHierarchy()) object.SetActive(true);
}

}  // namespace proQuillo
