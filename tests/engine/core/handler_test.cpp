/*
 * Uses handlers built from an object and a member function as keys of an unordered_map, where
 * equality and hash must depend on both parts, and calls one to see it reach its object.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/core/handler.h"

namespace {

struct Panel {
  int ticks = 0;
  void Tick() { ++ticks; }
  void Other() {}
};

TEST(Handler, SameObjectAndMemberAreOneKey) {
  Panel a, b;
  std::unordered_map<engine::Handler<>, int> registry;
  registry[engine::Handler<>(&a, &Panel::Tick)] = 1;
  EXPECT_EQ(registry.count(engine::Handler<>(&a, &Panel::Tick)), 1u);  // built anew, same key
  EXPECT_EQ(registry.count(engine::Handler<>(&b, &Panel::Tick)), 0u);  // other object
  EXPECT_EQ(registry.count(engine::Handler<>(&a, &Panel::Other)), 0u); // other member
  engine::Handler<>(&a, &Panel::Tick)();
  EXPECT_EQ(a.ticks, 1);
}

}  // namespace
