#pragma once
// Component types by name, so that scene and template files can create components and set
// their fields, and so that object trees can be copied with references inside the copy
// pointing at the copy.
//
//   registry.Register<Spin>("proQuillo.RoteMySelfMono")
//       .Field("m_floSpeed", &Spin::m_floSpeed)
//       .Field("m_tranTarget", &Spin::m_tranTarget);   // Ref<Transform>: a path in the file
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"

namespace engine {

// Maps objects and components of a source tree to their copies.
// Filled while copying, then only read: a list sorted at the first lookup, not a node per
// entry (a map copy adds a few hundred).
class RemapTable {
 public:
  void Add(const Object* from, Object* to) {
    entries_.emplace_back(from, to);
    sorted_ = false;
  }
  template <class T>
  void Apply(Ref<T>& ref) const {
    if (T* t = ref.Get())
      if (Object* to = Find(static_cast<const Object*>(t))) ref = Ref<T>(dynamic_cast<T*>(to));
  }

 private:
  // The copy of from, the last one added if it was added twice; null if it is not in the tree.
  Object* Find(const Object* from) const;
  mutable std::vector<std::pair<const Object*, Object*>> entries_;
  mutable bool sorted_ = true;
};

// What a field reader needs from the file loader: where it is (for messages) and a way to
// resolve object paths once the whole tree exists.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Resolves a path ("." for the file's root, "A/B" from it) after the tree is built; the
  // callback gets null and the loader reports an error when nothing is there.
  virtual void ResolveLater(std::string path, std::function<bool(SceneObject*)> assign) = 0;
};

struct ComponentField {
  std::string name;
  // Reads the JSON value into the component; false with an error text on a bad value.
  std::function<bool(Component&, const nlohmann::json&, FieldContext&, std::string&)> read;
  // Points references that lead inside a copied tree at the copy (null for plain values).
  std::function<void(Component&, const RemapTable&)> remap;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // null: not copyable
  std::vector<ComponentField> fields;
  const ComponentType* base = nullptr;  // fields of the base type apply too
  const ComponentField* FindField(std::string_view field) const;
  void Remap(Component& c, const RemapTable& table) const;
};

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  template <class T>
  ComponentTypeBuilder<T> Register(std::string name);
  // Declares that T's fields include those registered for Base.
  template <class T, class Base>
  void Inherit();

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::unique_ptr<Component> Clone(const Component& source) const;

 private:
  ComponentType& Slot(std::string name, std::type_index type);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  ComponentTypeBuilder& Field(std::string name, M T::*member) {
    ComponentField f;
    f.name = std::move(name);
    if constexpr (IsRef<M>::value) {
      using Target = typename IsRef<M>::Target;
      f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
        if (j.is_null()) return true;
        if (!j.is_string()) { error = "expected an object path"; return false; }
        T* self = static_cast<T*>(&c);
        Ref<Component> owner(&c);
        ctx.ResolveLater(j.get<std::string>(), [self, owner, member](SceneObject* o) {
          if (!owner) return true;
          Target* target = RefTarget<Target>(o);
          if (!target) return false;
          self->*member = Ref<Target>(target);
          return true;
        });
        return true;
      };
      f.remap = [member](Component& c, const RemapTable& t) { t.Apply(static_cast<T&>(c).*member); };
    } else if constexpr (IsRefList<M>::value) {
      using Target = typename IsRefList<M>::Target;
      f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
        if (!j.is_array()) { error = "expected a list of object paths"; return false; }
        T* self = static_cast<T*>(&c);
        (self->*member).assign(j.size(), Ref<Target>());
        for (size_t i = 0; i < j.size(); ++i) {
          if (j[i].is_null()) continue;
          if (!j[i].is_string()) { error = "expected an object path at [" + std::to_string(i) + "]"; return false; }
          ctx.ResolveLater(j[i].get<std::string>(), [self, member, i](SceneObject* o) {
            Target* target = RefTarget<Target>(o);
            if (!target) return false;
            if (i < (self->*member).size()) (self->*member)[i] = Ref<Target>(target);
            return true;
          });
        }
        return true;
      };
      f.remap = [member](Component& c, const RemapTable& t) {
        for (auto& r : static_cast<T&>(c).*member) t.Apply(r);
      };
    } else {
      f.read = [member](Component& c, const nlohmann::json& j, FieldContext&, std::string& error) {
        return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, error);
      };
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // A field whose value goes through a setter (for components that react to changes).
  template <class V>
  ComponentTypeBuilder& Setter(std::string name, void (T::*setter)(V)) {
    using M = std::remove_cvref_t<V>;
    ComponentField f;
    f.name = std::move(name);
    f.read = [setter](Component& c, const nlohmann::json& j, FieldContext&, std::string& error) {
      M value{};
      if (!FieldCodec<M>::Read(j, value, error)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  template <class R>
  struct IsRef : std::false_type {};
  template <class X>
  struct IsRef<Ref<X>> : std::true_type { using Target = X; };
  template <class R>
  struct IsRefList : std::false_type {};
  template <class X>
  struct IsRefList<std::vector<Ref<X>>> : std::true_type { using Target = X; };

  template <class X>
  static X* RefTarget(SceneObject* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<X, SceneObject>) return o;
    else if constexpr (std::is_same_v<X, Transform>) return &o->GetTransform();
    else return o->GetComponent<X>();
  }

  ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
  ComponentType& t = Slot(std::move(name), typeid(T));
  t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  if constexpr (std::is_copy_constructible_v<T>) {
    t.clone = [](const Component& c) { return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c))); };
  }
  t.fields.clear();
  return ComponentTypeBuilder<T>(t);
}

template <class T, class Base>
void ComponentRegistry::Inherit() {
  auto it = byType_.find(typeid(T));
  auto base = byType_.find(typeid(Base));
  if (it != byType_.end() && base != byType_.end()) it->second->base = base->second;
}

}  // namespace engine
