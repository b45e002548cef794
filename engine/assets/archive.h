#pragma once
// A resource archive: a zip holding templates (JSON object trees, "<path>.json") and the
// assets they use, with an index entry "index.json" that names the main object:
//   { "main": "Effect/Star" }
// The whole archive is read and checked when it is opened, so a damaged one fails there and
// not half-way through a load. Templates built from it are kept in the engine's template
// store under a key of this archive's own, so two archives never share a built template.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/templates.h"
#include "engine/math/math.h"

namespace engine {

class Archive;
using ArchiveRef = std::shared_ptr<Archive>;

// What a named lookup looks for, by file name extension.
enum class AssetKind {
  Object,   // a template: .json (not the index)
  Texture,  // .png, .jpg, .jpeg
  Text,     // .txt, .csv, .xml, .lua, .bytes
  Bytes,    // any entry
};

inline constexpr std::string_view kArchiveIndexEntry = "index.json";

// "a/./b//c" -> "a/b/c"; nullopt for paths that would leave the archive or name nothing:
// empty, absolute, a drive, a backslash, a ".." segment, a NUL.
std::optional<std::string> NormalizeArchivePath(std::string_view path);

class Archive : public TemplateSource {
 public:
  // Null, with a warning line naming label and the reason (also put in *error), when the
  // bytes are no archive, are damaged, hold a path that leaves the archive, or have no
  // main object.
  static ArchiveRef FromBytes(std::string bytes, const std::string& label = "archive in memory",
                              std::string* error = nullptr);
  static ArchiveRef FromFile(const std::string& path, std::string* error = nullptr);

  const std::string& Label() const { return label_; }
  // The main object's template path (no extension).
  const std::string& MainPath() const { return main_; }
  // Every entry, sorted by path.
  std::vector<std::string> EntryPaths() const;
  bool Contains(std::string_view path) const;
  // An entry's bytes; nullopt when absent or when the path is refused.
  std::optional<std::string> Read(std::string_view path) const;

  // The entry of a named asset of a kind: the exact path (with or without extension) first,
  // then the entry whose file name without extension matches, letters in any case.
  std::optional<std::string> Find(std::string_view name, AssetKind kind) const;

  // The main object, built once into the template store; null with a log line when its
  // template does not build.
  SceneObject* LoadMain(Templates& templates) const;
  // A template object by name (see Find); null when there is none or it does not build.
  SceneObject* LoadObject(Templates& templates, std::string_view name) const;
  // A copy of the main object in the scene, as Instantiate makes it from a resource.
  SceneObject* InstantiateMain(Engine& engine, Vec3 position, Quat rotation, Transform* parent = nullptr) const;
  // The bytes of a named asset of a kind (textures stay encoded; the renderer decodes them).
  std::optional<std::string> LoadAsset(std::string_view name, AssetKind kind) const;

  // TemplateSource: "<path>.json" inside this archive.
  std::optional<std::string> ReadTemplate(std::string_view path) const override;
  std::string Describe(std::string_view path) const override;

 private:
  Archive() = default;
  SceneObject* LoadTemplate(Templates& templates, const std::string& path) const;

  std::string label_;                          // for log lines: the file or URL
  std::string main_;                           // template path of the main object
  std::map<std::string, std::string> entries_; // normalized path -> bytes
  uint64_t id_ = 0;                            // keeps template-store keys apart
};

}  // namespace engine
