#pragma once
// Registries of handlers, as the hub and the data store keep them: an event (the ordered list
// of entries that a call runs over) and a map from handler to the entry made for it. The map
// is what makes a handler unique: a handler is identified by its object and member function,
// so a freshly built value finds the entry registered earlier.
//
// The event's list is replaced as a whole by every change, and a call runs over the list it
// found when it began. A handler removed during a call by an earlier one still runs in that
// call, one added runs from the next call on, and a handler can unregister itself from inside
// its own call: the entry it runs from stays alive until the call is over. The target object of
// an entry removed mid-call must therefore outlive that call.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/handler.h"

namespace proQuillo {

template <class... Args>
class HandlerEvent {
 public:
  using Entry = std::shared_ptr<const engine::Handler<Args...>>;

  bool HasEntries() const { return entries_ && !entries_->empty(); }
  size_t Count() const { return entries_ ? entries_->size() : 0; }

  void Add(Entry entry) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    next->push_back(std::move(entry));
    entries_ = std::move(next);
  }

  // Removes the last occurrence of this very entry; the list is left alone when it has none.
  void Remove(const Entry& entry) {
    if (!entries_) return;
    for (size_t i = entries_->size(); i-- > 0;) {
      if ((*entries_)[i] != entry) continue;
      auto next = std::make_shared<std::vector<Entry>>(*entries_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      entries_ = std::move(next);
      return;
    }
  }

  void Clear() { entries_.reset(); }

  // Calls every entry of the list as it stands now, in registration order.
  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) (*entry)(args...);
  }

 private:
  std::shared_ptr<const std::vector<Entry>> entries_;  // replaced, never changed in place
};

// Absent until its owner's Init creates it.
template <class... Args>
using HandlerMap = std::optional<std::unordered_map<engine::Handler<Args...>, typename HandlerEvent<Args...>::Entry>>;

// False, with nothing changed, when the map is absent or already holds the handler.
template <class... Args>
bool RegisterHandler(HandlerEvent<Args...>& event, HandlerMap<Args...>& dic, const engine::Handler<Args...>& callback) {
  if (!dic || dic->count(callback)) return false;
  auto entry = std::make_shared<const engine::Handler<Args...>>(callback);
  dic->emplace(callback, entry);
  event.Add(std::move(entry));
  return true;
}

// False, with nothing changed, when the map is absent or does not hold the handler.
template <class... Args>
bool UnregisterHandler(HandlerEvent<Args...>& event, HandlerMap<Args...>& dic, const engine::Handler<Args...>& callback) {
  if (!dic) return false;
  auto found = dic->find(callback);
  if (found == dic->end()) return false;
  event.Remove(found->second);
  dic->erase(found);
  return true;
}

}  // namespace proQuillo
