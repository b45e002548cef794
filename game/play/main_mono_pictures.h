#pragma once
// The picture routines of the entry component: they show stored, packaged or downloaded
// pictures in raw-image widgets. Each routine runs on the given host component (the entry
// component) and stops early when it is destroyed; a widget destroyed meanwhile is left alone.
//
//   ReadPictrue (index, raw)      packaged "LobbyPicture/house<index>" for index <= 36,
//                                 else D/House<index>.jpg; the fallback "Default/6666667"
//                                 when that file cannot be fetched
//   ReadWinPictrue (raw)          D/Win.jpg, or the fallback
//   ReadNetImage (url, callback)  the fetched picture to the callback; nothing on failure
//   ReadNetImage2 (url, size, raw) a downloaded picture into the widget; a failure is logged
//                                 and leaves the widget as it was
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/web/web.h"

namespace proQuillo {

class MainMonoPictures {
 public:
  static constexpr int kLastHousePicture = 36;
  static constexpr const char* kFallbackPicture = "Default/6666667";

  static void ReadPictrue(engine::Component& host, int index, engine::RawImage* raw);
  // Shows the packaged house picture (or nothing, when it is missing) and says whether there
  // was one; false at once above index 36.
  static bool GetHouseDefault(int index, engine::RawImage* raw);
  static void ReadWinPictrue(engine::Component& host, engine::RawImage* raw);
  static void ReadNetImage(engine::Component& host, const std::string& pathf,
                           std::function<void(std::shared_ptr<engine::Texture>)> callback);
  static void ReadNetImage2(engine::Component& host, const std::string& pathf, engine::Vec2 size, engine::RawImage* raw);

  // The routines themselves.
  static engine::Routine LoadImage(std::string path, engine::Ref<engine::RawImage> raw);
  static engine::Routine LoadImage(std::string pathf, std::function<void(std::shared_ptr<engine::Texture>)> callback);
  static engine::Routine GetText(std::string pathf, engine::Vec2 size, engine::Ref<engine::RawImage> raw);
};

// A fetched picture as a texture.
std::shared_ptr<engine::Texture> ToTexture(const engine::WebImage& image);
// "file:///" + D + "/" + file: a file URL into the data folder.
std::string DataFileUrl(const std::string& file);

}  // namespace proQuillo
