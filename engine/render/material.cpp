/*
 * Turns JSON material files under the content root's Resources folder into shared Material
 * objects. Load looks in a process-wide cache first, and only on a miss reads the file and hands
 * its text to Parse, which knows nothing of the cache. LoadCopy goes through Load too, then clones
 * the result, so the file is still read once.
 */
#include "engine/render/material.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// The less<> comparator lets Load search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
  return cache;
}

std::filesystem::path ResourcesFolder() {
  return (Engine::Current() ? Engine::Current()->GetTemplates().ContentRoot() : DefaultContentRoot()) / "Resources";
}
}  // namespace

std::shared_ptr<Material> Material::Parse(std::string_view text, const std::string& where, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) { error = "not a JSON object"; return nullptr; }
  // The "material" wrapper is optional: a bare object with the same keys parses alike.
  if (j.contains("material")) j = j["material"];
  if (!j.is_object()) { error = "'material' is not an object"; return nullptr; }
  auto m = std::make_shared<Material>();
  m->name = where;
  if (j.contains("color") && !FieldCodec<Color>::Read(j["color"], m->color, error)) { error = "color: " + error; return nullptr; }
  // Absent keys keep the Material's defaults; a value of the wrong type fails the whole parse.
  for (auto [key, flag] : {std::pair{"lit", &m->lit}, std::pair{"transparent", &m->transparent}, std::pair{"overlay", &m->overlay}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_boolean()) { error = std::string(key) + ": expected true or false"; return nullptr; }
    *flag = j[key].get<bool>();
  }
  if (j.contains("texture")) {
    if (!j["texture"].is_string()) { error = "texture: expected a path"; return nullptr; }
    std::string tex = j["texture"].get<std::string>();
    // The test is case-sensitive: "Texture/a" becomes "Texture/a.png", but "a.PNG" becomes
    // "a.PNG.png".
    if (!tex.ends_with(".png")) tex += ".png";
    m->texture = Texture::LoadPng((ResourcesFolder() / tex).string());
    if (!m->texture) Log::Error("Material " + where + ": texture '" + tex + "' left out");
  }
  return m;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
  auto& cache = Cache();
  // A hit may be null, which is a remembered failure. The key is the path alone, so a changed
  // content root has no effect on cached entries until ClearCache.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::filesystem::path file = ResourcesFolder() / (std::string(path) + ".json");
  std::ifstream in(file, std::ios::binary);
  // Failures are remembered too, so a broken file is logged once, not once per renderer.
  if (!in) {
    Log::Error("Material: no material file " + file.string());
    cache.emplace(std::string(path), nullptr);
    return nullptr;
  }
  std::string error;
  auto m = Parse(std::string(std::istreambuf_iterator<char>(in), {}), std::string(path), error);
  if (!m) {
    Log::Error("Material: " + file.string() + ": " + error);
    cache.emplace(std::string(path), nullptr);
    return nullptr;
  }
  cache.emplace(std::string(path), m);
  return m;
}

std::shared_ptr<Material> Material::LoadCopy(std::string_view path) {
  auto m = Load(path);
  // The clone has its own colour and flags but points to the same Texture as the cached material.
  return m ? m->Clone() : nullptr;
}

std::shared_ptr<Material> Material::Default() {
  static auto m = [] {
    auto d = std::make_shared<Material>();
    d->name = "Default";
    return d;
  }();
  return m;
}

// Materials still held elsewhere live on; the next Load of any path reads its file again, failed
// ones included. Default's material is kept outside the cache and stays.
void Material::ClearCache() { Cache().clear(); }

}  // namespace engine
