#pragma once
// Templates: object trees written as JSON under content/Resources, loaded by path without
// extension ("Map/Map1") and copied into the scene by Instantiate. The same reader builds
// scene files (content/Scenes/<name>.json).
//
// An object is
//   { "name": "Saw", "tag": "wall", "layer": 14, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "TypeName", "field": value, "enabled": true } ],
//     "children": [ object, ... ] }
// or an inclusion of another template, with any of the keys above laid over it:
//   { "include": "Balloon/Balloon", "name": "Balloon (3)", "position": [1, 2, 0] }
// where listed components set fields of the included root's component of the same type, or
// are added when it has none. References to objects are paths: "." is the file's root and
// "A/B" is a path below it (in a scene file, from a root object).
//
// Limits, so that a hostile or broken file fails with a line naming the file and the place
// instead of exhausting the stack or the memory: JSON nesting (kMaxNestingDepth), includes
// within includes (kMaxIncludeDepth) and the objects one build makes with all its includes
// (kMaxTemplateObjects). An include names a path inside the content it comes from: absolute
// paths and ".." steps are refused.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"

namespace engine {

class Engine;

inline constexpr int kMaxNestingDepth = 128;
inline constexpr size_t kMaxIncludeDepth = 16;
inline constexpr size_t kMaxTemplateObjects = 50000;

// Where template texts come from: the content folder, or an archive.
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  // The text of the template at path (no extension); nullopt when there is none.
  virtual std::optional<std::string> ReadTemplate(std::string_view path) const = 0;
  // How a path is shown in log lines ("content/Resources/Map/Map1.json").
  virtual std::string Describe(std::string_view path) const = 0;
};

class FolderTemplateSource : public TemplateSource {
 public:
  explicit FolderTemplateSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<std::string> ReadTemplate(std::string_view path) const override;
  std::string Describe(std::string_view path) const override;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;  // holds <path>.json files
};

class Templates {
 public:
  explicit Templates(Engine* engine);
  ~Templates();

  // content/ by default (QUILLO_CONTENT_DIR or the build's source tree).
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& ContentRoot() const { return root_; }

  // The template at content/Resources/<path>.json, built once and kept; null with a log line
  // naming the file and the place when it is missing or broken (a broken one is logged the
  // first time only, until Clear).
  SceneObject* Load(std::string_view path);
  bool Exists(std::string_view path) const;
  // Forgets every loaded template.
  void Clear();

  // Builds an object tree from a template text; includes come from the given source.
  std::optional<ObjectTree> Build(const std::string& text, const std::string& where, const TemplateSource& source);
  // Builds and keeps a template from another source (an archive) under a key of its own.
  SceneObject* LoadFrom(const TemplateSource& source, std::string_view path, const std::string& key);
  // The objects of a scene file, ready to adopt together.
  std::optional<std::vector<ObjectTree>> BuildScene(const std::string& sceneName);
  // The objects of a scene file's text; where names it in log lines.
  std::optional<std::vector<ObjectTree>> BuildSceneText(const std::string& text, const std::string& where);

  Scene& Store() { return *store_; }
  const TemplateSource& Resources() const { return *resources_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<FolderTemplateSource> resources_;
  std::unique_ptr<Scene> store_;                          // never live: hooks do not run
  std::unordered_map<std::string, SceneObject*> loaded_;  // by path
  std::unordered_set<std::string> broken_;                // keys whose template did not build
};

// The content folder the build or the environment points at.
std::filesystem::path DefaultContentRoot();

}  // namespace engine
