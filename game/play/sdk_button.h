#pragma once
// CheckSDKButton: shows a picture fetched from a URL on a button and makes sure the button
// is shown. The entry component starts it on itself (and the hub on the entry component):
//
//   StartRoutine(CheckSDKButton(button, url));
//
// The fetched picture becomes the sprite of the button's image (its target graphic, or the
// image on the button's object), whole and centred, and the image takes the picture's own
// size. A fetch that fails is logged and leaves the button as it was, hidden or not.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"

namespace proQuillo {

engine::Routine CheckSDKButton(engine::Ref<engine::Button> button, std::string url);

}  // namespace proQuillo
