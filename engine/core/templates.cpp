/*
 * Turns JSON text into trees of scene objects, for reusable templates and for whole scenes. A
 * build runs in a fixed order: parse the text, create the objects with their components and
 * children, then resolve the references between objects, which can only work once the whole tree
 * exists. An include runs the same three steps with a nested builder and hands its objects to the
 * including tree. Loaded templates are kept in an internal scene and cached by key, while scene
 * trees go to the caller uncached. The first failure stops a build, and its text is logged and the
 * result is empty.
 */
#include "engine/core/templates.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <fstream>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

std::filesystem::path DefaultContentRoot() { return AppPaths::Get().ContentRoot(); }

namespace {

// Whether an include names a template inside the content it comes from: relative, with no
// ".." step, no backslash and no drive.
bool IsContentPath(std::string_view path) {
  // An empty path is refused here too, so the loop below has at least one character to look at.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  // Compares whole steps between slashes, so "a/../b" is refused while "a..b" passes. After the
  // last step end is path.size(), which puts start one past it and ends the loop; a trailing slash
  // merely gives one more, empty step.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Parses JSON with comments; nesting past kMaxNestingDepth, a number out of range or any
// other failure is an error text instead of an exception.
bool ParseJson(const std::string& text, json& out, std::string& error) {
  // The parser reports the outermost object or array at depth 0, so exactly kMaxNestingDepth
  // levels pass and the next opening bracket throws. Stopping during the parse also bounds how
  // deep BuildObject can recurse through "children".
  const json::parser_callback_t depthLimit = [](int depth, json::parse_event_t event, json&) {
    if (depth >= kMaxNestingDepth &&
        (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
      throw std::length_error("nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    // True keeps the value; false would silently drop it from the result.
    return true;
  };
  try {
    out = json::parse(text, depthLimit, true, /*ignore_comments=*/true);
    return true;
  } catch (const json::exception& e) {
    // The parser's own exceptions and the length_error of the depth callback share no json base
    // class, so each needs its own handler.
    error = std::string("not valid JSON: ") + e.what();
  } catch (const std::length_error& e) {
    error = std::string("not valid JSON: ") + e.what();
  }
  return false;
}

// Nothing is returned only when the file cannot be opened. An empty file gives an empty text,
// which then fails in ParseJson as invalid JSON rather than being reported as missing.
std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Builds one file's tree and resolves its references once the tree is whole. The builders
// of one build, the included files' among them, share one count of the objects made.
class TreeBuilder : public FieldContext {
 public:
  // The source and the object count are borrowed, so both must outlive the builder.
  TreeBuilder(const TemplateSource& source, std::string where, std::vector<std::string> includeStack,
              size_t* objectCount)
      : source_(source), where_(std::move(where)), stack_(std::move(includeStack)), objectCount_(objectCount) {}

  const std::string& Error() const { return error_; }

  bool Parse(const std::string& text, json& out) {
    std::string error;
    // Fail returns false, so the expression both records the error and gives the result.
    return ParseJson(text, out, error) || Fail("", error);
  }

  // Builds an object (and its subtree) under parent into tree.
  bool BuildObject(const json& j, SceneObject* parent, ObjectTree& tree, const std::string& place) {
    if (!j.is_object()) return Fail(place, "expected an object");
    // The include depth alone does not bound the size: if each template includes the next one
    // twice, eight levels already give 256 copies. The shared count stops such growth before the
    // next object is made.
    if (++*objectCount_ > kMaxTemplateObjects)
      return Fail(place, "the template grows past " + std::to_string(kMaxTemplateObjects) +
                             " objects with its includes");
    SceneObject* o = nullptr;
    if (j.contains("include")) {
      if (!j["include"].is_string()) return Fail(place + ".include", "expected a template path");
      o = Include(j["include"].get<std::string>(), parent, tree, place);
      if (!o) return false;
    } else {
      // A name that is no text is reported by Apply; value() would throw on it.
      const bool named = j.contains("name") && j["name"].is_string();
      // Without a usable name the object starts as "Object".
      o = tree.Add(named ? j["name"].get<std::string>() : std::string("Object"), parent);
    }
    // Runs after the include, so keys written beside "include" override what the template set on
    // its root, and components and children listed there add to the template's own.
    return Apply(j, *o, tree, place);
  }

  // Call once all objects exist. A reference fails when its path finds nothing, or when assign
  // refuses the target because it is of the wrong kind.
  bool Resolve(const std::function<SceneObject*(std::string_view)>& find) {
    for (auto& p : pending_) {
      SceneObject* target = find(p.path);
      if (!target || !p.assign(target)) return Fail(p.place, "nothing of the right kind at path '" + p.path + "'");
    }
    pending_.clear();
    return true;
  }

  void ResolveLater(std::string path, std::function<bool(SceneObject*)> assign) override {
    // Called by a field's read function while BuildComponent has place_ set to that field, so a
    // failure found much later in Resolve can still name where the reference was written.
    pending_.push_back({std::move(path), std::move(assign), place_});
  }

 private:
  struct Pending {
    std::string path;
    std::function<bool(SceneObject*)> assign;
    std::string place;
  };

  bool Fail(const std::string& place, const std::string& what) {
    if (error_.empty()) error_ = where_ + (place.empty() ? "" : ": " + place) + ": " + what;
    return false;
  }

  SceneObject* Include(const std::string& path, SceneObject* parent, ObjectTree& tree, const std::string& place) {
    if (!IsContentPath(path)) {
      Fail(place + ".include", "include '" + path + "' leaves the content folder");
      return nullptr;
    }
    if (stack_.size() >= kMaxIncludeDepth) {
      Fail(place + ".include", "includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " templates");
      return nullptr;
    }
    // The outermost file is not on the stack, so a template that includes itself is caught one
    // level down, when its included copy asks for it again.
    for (auto& s : stack_)
      if (s == path) { Fail(place + ".include", "template '" + path + "' includes itself"); return nullptr; }
    std::optional<std::string> text = source_.ReadTemplate(path);
    if (!text) { Fail(place + ".include", "no template '" + path + "' (" + source_.Describe(path) + ")"); return nullptr; }
    // A copy, so the path counts only for what is nested inside this include; the same template
    // may be included twice side by side.
    auto stack = stack_;
    stack.push_back(path);
    TreeBuilder inner(source_, "template '" + path + "' (" + source_.Describe(path) + ")", stack, objectCount_);
    json j;
    ObjectTree sub;
    if (!inner.Parse(*text, j) || !inner.BuildObject(j, nullptr, sub, "root")) {
      Fail(place + ".include", inner.Error());
      return nullptr;
    }
    SceneObject* root = sub.Root();
    // The template's references are resolved against its own root, "." being the root itself,
    // before the including file renames or adds anything. They therefore bind to the same objects
    // wherever the template is included.
    if (!inner.Resolve([root](std::string_view p) { return p == "." ? root : (root->GetTransform().Find(p) ? &root->GetTransform().Find(p)->GetObject() : nullptr); })) {
      Fail(place + ".include", inner.Error());
      return nullptr;
    }
    for (auto& o : sub.objects) tree.objects.push_back(std::move(o));
    // Without a parent the included root becomes the root of the including tree.
    if (parent) root->GetTransform().SetParent(&parent->GetTransform(), false);
    return root;
  }

  bool Apply(const json& j, SceneObject& o, ObjectTree& tree, const std::string& place) {
    static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "include"};
    // Keys are checked before anything is applied, so a misspelt one is an error instead of being
    // ignored. "include" is listed because BuildObject has already handled it.
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kKeys) known = known || key == k;
      if (!known) return Fail(place, "unknown key '" + key + "'");
    }
    std::string err;
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail(place + ".name", "expected a text");
      o.SetName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return Fail(place + ".tag", "expected a text");
      o.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& layer = j["layer"];
      // The range is tested at 64 bits before narrowing: 4294967299 would otherwise turn into
      // layer 3 as a 32-bit int. Negative numbers take the signed branch and fail there, and 5.0
      // is a floating-point number, so it is refused as well.
      const bool inRange = layer.is_number_unsigned()
                               ? layer.get<std::uint64_t>() <= 31
                               : layer.is_number_integer() && layer.get<std::int64_t>() >= 0 && layer.get<std::int64_t>() <= 31;
      if (!inRange)
        return Fail(place + ".layer", "expected a whole number in 0..31");
      o.SetLayer(static_cast<int>(layer.get<std::uint64_t>()));
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(place + ".active", "expected true or false");
      o.SetActive(j["active"].get<bool>());
    }
    Transform& t = o.GetTransform();
    if (j.contains("position")) {
      Vec3 v;
      if (!FieldCodec<Vec3>::Read(j["position"], v, err)) return Fail(place + ".position", err);
      t.SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
      Quat q;
      if (!FieldCodec<Quat>::Read(j["rotation"], q, err)) return Fail(place + ".rotation", err);
      t.SetLocalRotation(q);
    }
    if (j.contains("scale")) {
      Vec3 v;
      if (!FieldCodec<Vec3>::Read(j["scale"], v, err)) return Fail(place + ".scale", err);
      t.SetLocalScale(v);
    }
    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) return Fail(place + ".components", "expected a list");
      for (size_t i = 0; i < list.size(); ++i)
        if (!BuildComponent(list[i], o, place + ".components[" + std::to_string(i) + "]")) return false;
    }
    if (j.contains("children")) {
      const json& list = j["children"];
      if (!list.is_array()) return Fail(place + ".children", "expected a list");
      for (size_t i = 0; i < list.size(); ++i)
        if (!BuildObject(list[i], &o, tree, place + ".children[" + std::to_string(i) + "]")) return false;
    }
    return true;
  }

  bool BuildComponent(const json& j, SceneObject& o, const std::string& place) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return Fail(place, "expected an object with a \"type\"");
    std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) return Fail(place, "unknown component type '" + typeName + "'");
    Component* c = nullptr;
    // A component of exactly this type is reused, so an including file can change single fields of
    // a template's component and keep the rest. For the same reason, two entries of one type in a
    // list end up as one component, with later values winning.
    for (auto& existing : o.Components()) {
      // typeid gives the dynamic type through this reference; a derived class does not match its
      // base.
      const Component& candidate = *existing;
      if (std::type_index(typeid(candidate)) == type->type) { c = existing.get(); break; }
    }
    if (!c) {
      std::unique_ptr<Component> fresh = type->create();
      c = fresh.get();
      o.AddComponent(std::move(fresh));  // the tree is in no scene yet: no hooks
    }
    // A json object iterates its keys in sorted order, not as written in the file, so a field's
    // read function must not depend on the file's order.
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      std::string fieldPlace = place + " (" + typeName + ")." + key;
      // Handled before the field lookup, so a field registered under the name "enabled" would not
      // be reached from here.
      if (key == "enabled") {
        if (!value.is_boolean()) return Fail(fieldPlace, "expected true or false");
        c->SetEnabled(value.get<bool>());
        continue;
      }
      const ComponentField* f = type->FindField(key);
      if (!f) return Fail(fieldPlace, "no such field");
      // Must be set before read, which may call ResolveLater.
      place_ = fieldPlace;
      std::string err;
      if (!f->read(*c, value, *this, err)) return Fail(fieldPlace, err);
    }
    return true;
  }

  const TemplateSource& source_;
  std::string where_;                 // the file, for messages
  std::vector<std::string> stack_;    // templates being included, outermost first
  std::vector<Pending> pending_;      // references to resolve once the tree is whole
  std::string place_;                 // the field being read
  std::string error_;                 // the first failure
  size_t* objectCount_;               // objects made so far in this build
};

}  // namespace

std::optional<std::string> FolderTemplateSource::ReadTemplate(std::string_view path) const {
  // Checked here as well as in Include, because Load and Exists pass their path straight to the
  // source.
  if (!IsContentPath(path)) return std::nullopt;
  return ReadFile(folder_ / (std::string(path) + ".json"));
}

std::string FolderTemplateSource::Describe(std::string_view path) const {
  return (folder_ / (std::string(path) + ".json")).string();
}

Templates::Templates(Engine* engine) : store_(std::make_unique<Scene>("(templates)", engine, false)) {
  SetContentRoot(DefaultContentRoot());
}

Templates::~Templates() = default;

void Templates::SetContentRoot(fs::path root) {
  root_ = std::move(root);
  resources_ = std::make_unique<FolderTemplateSource>(root_ / "Resources");
  // Keys are paths relative to the root, so under a new root they may mean other files. Objects
  // already loaded stay in store_ until Clear.
  loaded_.clear();
  broken_.clear();
}

// Reads the file without parsing it, so a template that would fail to build still exists.
bool Templates::Exists(std::string_view path) const { return resources_->ReadTemplate(path).has_value(); }

void Templates::Clear() {
  // Forgetting the broken keys too lets a corrected file be tried again.
  loaded_.clear();
  broken_.clear();
  store_->DestroyAll();
}

std::optional<ObjectTree> Templates::Build(const std::string& text, const std::string& where, const TemplateSource& source) {
  size_t objects = 0;
  TreeBuilder b(source, where, {}, &objects);
  json j;
  ObjectTree tree;
  if (!b.Parse(text, j) || !b.BuildObject(j, nullptr, tree, "root")) {
    Log::Error("Template " + b.Error());
    return std::nullopt;
  }
  SceneObject* root = tree.Root();
  // Paths start below the root and leave out its name, unlike in scenes, where the first step
  // names a root object.
  auto find = [root](std::string_view p) -> SceneObject* {
    if (p == ".") return root;
    Transform* t = root->GetTransform().Find(p);
    return t ? &t->GetObject() : nullptr;
  };
  if (!b.Resolve(find)) {
    Log::Error("Template " + b.Error());
    return std::nullopt;
  }
  return tree;
}

SceneObject* Templates::LoadFrom(const TemplateSource& source, std::string_view path, const std::string& key) {
  // A cached root that has since been destroyed is built anew and replaces the old entry.
  if (auto it = loaded_.find(key); it != loaded_.end() && it->second->IsAlive()) return it->second;
  if (broken_.contains(key)) return nullptr;  // logged when it first failed to build
  std::optional<std::string> text = source.ReadTemplate(path);
  // A missing file is not marked broken, so each call looks again and finds it once it appears; a
  // file that fails to build is not retried until Clear or SetContentRoot.
  if (!text) {
    Log::Error("Template '" + std::string(path) + "' not found (" + source.Describe(path) + ")");
    return nullptr;
  }
  std::optional<ObjectTree> tree = Build(*text, "'" + std::string(path) + "' (" + source.Describe(path) + ")", source);
  if (!tree) {
    broken_.insert(key);
    return nullptr;
  }
  SceneObject* root = store_->Adopt(std::move(*tree));
  loaded_[key] = root;
  return root;
}

SceneObject* Templates::Load(std::string_view path) { return LoadFrom(*resources_, path, std::string(path)); }

std::optional<std::vector<ObjectTree>> Templates::BuildScene(const std::string& sceneName) {
  fs::path file = root_ / "Scenes" / (sceneName + ".json");
  std::string where = "'" + sceneName + "' (" + file.string() + ")";
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    Log::Error("Scene '" + sceneName + "' not found (" + file.string() + ")");
    return std::nullopt;
  }
  return BuildSceneText(*text, where);
}

std::optional<std::vector<ObjectTree>> Templates::BuildSceneText(const std::string& text, const std::string& where) {
  size_t objects = 0;
  // Includes in a scene are read from the Resources folder, not from Scenes. One builder serves
  // all root objects, so they share the object limit and may refer to each other.
  TreeBuilder b(*resources_, where, {}, &objects);
  json j;
  std::vector<ObjectTree> trees;
  bool ok = b.Parse(text, j);
  // The builder holds no error for a wrong shape, so this is logged here; a parse failure skips
  // the test and is logged at the end.
  if (ok && (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())) {
    Log::Error("Scene " + where + ": expected an object with an \"objects\" list");
    return std::nullopt;
  }
  // Testing ok first keeps j["objects"] from being touched after a failed parse.
  for (size_t i = 0; ok && i < j["objects"].size(); ++i) {
    trees.emplace_back();
    ok = b.BuildObject(j["objects"][i], nullptr, trees.back(), "objects[" + std::to_string(i) + "]");
  }
  // "Door/Handle" splits into the root name "Door" and the path "Handle" below it. Where roots
  // share a name, the bare name gives the first one, while a longer path moves on to the next
  // until one contains it.
  auto find = [&trees](std::string_view p) -> SceneObject* {
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (auto& t : trees) {
      if (t.Root()->GetName() != first) continue;
      if (slash == std::string_view::npos) return t.Root();
      if (Transform* found = t.Root()->GetTransform().Find(p.substr(slash + 1))) return &found->GetObject();
    }
    return nullptr;
  };
  if (ok) ok = b.Resolve(find);
  if (!ok) {
    Log::Error("Scene " + b.Error());
    return std::nullopt;
  }
  return trees;
}

}  // namespace engine
