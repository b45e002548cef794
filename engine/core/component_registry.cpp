/*
 * Keeps the component types known by name and by C++ type, and uses them to clone components and
 * redirect their object references. A type's fields are searched along its base chain, so a
 * derived type need not list inherited ones. RemapTable maps original objects to their
 * replacements, for the fields' remap functions to look up.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Object* RemapTable::Find(const Object* from) const {
  auto before = [](const std::pair<const Object*, Object*>& a, const std::pair<const Object*, Object*>& b) {
    return std::less<const Object*>()(a.first, b.first);
  };
  if (!sorted_) {
    std::stable_sort(entries_.begin(), entries_.end(), before);
    sorted_ = true;
  }
  // The search lands just past the entries equal to from, so the one before it is the match. As
  // the sort is stable, the last added of several duplicates wins: after A to X and A to Y, A
  // gives Y.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), std::pair<const Object*, Object*>(from, nullptr), before);
  if (after == entries_.begin() || std::prev(after)->first != from) return nullptr;
  return std::prev(after)->second;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

// Registering a name again reuses its entry and keeps what it holds. byName_ owns the entries, and
// byType_ only points to them.
ComponentType& ComponentRegistry::Slot(std::string name, std::type_index type) {
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    it = byName_.emplace(std::move(name), std::move(t)).first;
  }
  it->second->type = type;
  byType_[type] = it->second.get();
  return *it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& source) const {
  // Looks up the exact runtime type: an unregistered subclass gives null and is not copied as its
  // base.
  const ComponentType* t = Find(typeid(source));
  if (!t || !t->clone) return nullptr;
  return t->clone(source);
}

const ComponentField* ComponentType::FindField(std::string_view field) const {
  // The type's own fields come first, so they hide base fields of the same name.
  for (const ComponentType* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

void ComponentType::Remap(Component& c, const RemapTable& table) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.remap) f.remap(c, table);
}

}  // namespace engine
