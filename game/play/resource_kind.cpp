/*
 * Maps an extensionless path to a resource kind by testing which file exists on disk.
 * FindResourceKind picks the content root, looks in its static table, and on a miss lets Probe
 * test the files and read the JSON. Found kinds stay in the table for the life of the process, so
 * a file deleted or changed later keeps its first answer.
 */
#include "game/play/resource_kind.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace proQuillo {
namespace {
namespace fs = std::filesystem;

ResourceKind Probe(const fs::path& resources, const std::string& path) {
  fs::path json = resources / (path + ".json");
  std::error_code ec;
  // The error_code overload turns a file system error into false, so an unreadable path falls
  // through to None instead of throwing.
  if (fs::is_regular_file(json, ec)) {
    std::ifstream in(json, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With exceptions off, broken JSON yields a discarded value that is not an object, so the file
    // counts as Object.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("material")) return ResourceKind::Material;
    return ResourceKind::Object;
  }
  if (fs::is_regular_file(resources / (path + ".png"), ec)) return ResourceKind::Texture;
  if (fs::is_regular_file(resources / (path + ".wav"), ec) || fs::is_regular_file(resources / (path + ".ogg"), ec))
    return ResourceKind::Clip;
  return ResourceKind::None;
}

}  // namespace

ResourceKind FindResourceKind(std::string_view path) {
  engine::Engine* e = engine::Engine::Current();
  fs::path root = e ? e->GetTemplates().ContentRoot() : engine::DefaultContentRoot();
  // A missing resource is not kept: content can appear later (tests, an unpacked update).
  static std::map<std::pair<std::string, std::string>, ResourceKind> known;
  auto key = std::make_pair(root.string(), std::string(path));
  if (auto it = known.find(key); it != known.end()) return it->second;
  ResourceKind kind = Probe(root / "Resources", key.second);
  if (kind != ResourceKind::None) known.emplace(std::move(key), kind);
  return kind;
}

}  // namespace proQuillo
