#pragma once
// How a render texture is written in scene and template files: its size in pixels,
// [width, height]; reading the field makes a render texture of that size.
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/render/render_target.h"

namespace engine {
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
  static bool Read(const nlohmann::json& j, std::shared_ptr<RenderTexture>& out, std::string& error) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer() ||
        j[0].get<int>() <= 0 || j[1].get<int>() <= 0) {
      error = "expected a render texture size [width, height] in pixels";
      return false;
    }
    out = std::make_shared<RenderTexture>(j[0].get<int>(), j[1].get<int>());
    return true;
  }
};
}  // namespace engine
