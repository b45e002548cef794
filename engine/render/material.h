#pragma once
// Materials: colour, optional texture, lit or unlit, opaque or transparent. Content files are
// content/Resources/<path>.json, loaded by path without extension ("Material/pifu01"):
//   { "material": { "color": "#RRGGBB" | [r, g, b, a], "texture": "Texture/name",
//                   "lit": true, "transparent": false } }
// where "texture" is a PNG under content/Resources (extension optional).
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  std::string name;                  // content path, or the source's name for copies
  Color color = Color::White();      // multiplies the texture
  std::shared_ptr<Texture> texture;  // null: colour only
  bool lit = true;                   // shaded by the scene light
  bool transparent = false;          // blended, drawn after opaque objects, back to front
  bool overlay = false;              // blended and drawn last, over everything (aim marks)

  // The material at path, loaded once and shared by everyone who asks; null with a log line
  // when the file is missing or broken. A missing or broken texture is logged and left out.
  static std::shared_ptr<Material> Load(std::string_view path);
  // A new copy every time: changing it changes only its users.
  static std::shared_ptr<Material> LoadCopy(std::string_view path);
  static std::shared_ptr<Material> Parse(std::string_view json, const std::string& where, std::string& error);
  // The plain white lit material used when a renderer has none.
  static std::shared_ptr<Material> Default();
  static void ClearCache();

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine
