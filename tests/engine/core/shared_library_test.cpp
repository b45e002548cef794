// Libraries loaded on first use: what is missing is named, a table loads once, and its functions
// are the library's own.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/shared_library.h"
#include "harness.h"

namespace quillo::test {
namespace {

// The types come from the C header's own declarations, so a pointer in the table cannot drift from
// the function's real signature.
struct StringFunctions {
  decltype(&::strlen) strlen;
  decltype(&::strcmp) strcmp;
};

TEST(SharedLibrary, NamesWhatIsMissingAndHowToInstallIt) {
  engine::SharedLibrary absent("libquillo-absent.so.9");
  EXPECT_NE(absent.Error().find("libquillo-absent.so.9 is missing"), std::string::npos) << absent.Error();
  EXPECT_NE(absent.Error().find("scripts/setup.sh"), std::string::npos) << absent.Error();
  size_t (*strlen)(const char*) = nullptr;
  // Binding from a library that did not load leaves the pointer null, and does not crash.
  absent.Bind("strlen", strlen);
  EXPECT_EQ(strlen, nullptr);

  engine::SharedLibrary libc("libc.so.6");
  libc.Bind("strlen", strlen);
  ASSERT_TRUE(libc.Error().empty()) << libc.Error();
  EXPECT_EQ(strlen("quillo"), 6u);
  int (*nothing)() = nullptr;
  // The library itself is loaded, so the error now names the function it lacks.
  libc.Bind("quillo_no_such_function", nothing);
  EXPECT_EQ(libc.Error(), "libc.so.6 has no quillo_no_such_function");
}

TEST(SharedLibrary, ATableLoadsOnceAndAnUnusableOneIsLoggedOnce) {
  Harness h;
  int binds = 0;
  auto load = [&] {
    auto bind = [&](engine::SharedLibrary& l, StringFunctions& t) {
      ++binds;
      l.Bind("strlen", t.strlen);
      l.Bind("strcmp", t.strcmp);
    };
    return engine::LoadLibraryOnce<StringFunctions>("libc.so.6", "Test", bind);
  };
  const StringFunctions* first = load();
  ASSERT_TRUE(first);
  EXPECT_EQ(load(), first);
  // The second call returned the same table without running the binder again.
  EXPECT_EQ(binds, 1);
  EXPECT_EQ(first->strcmp("a", "a"), 0);

  auto failing = [](std::string* error) {
    // This binder reports failure by returning a text. Library and table type are those loaded
    // above, yet the result is null, so the earlier success is not handed out for another binder.
    return engine::LoadLibraryOnce<StringFunctions>(
        "libc.so.6", "Test", [](engine::SharedLibrary&, StringFunctions&) { return std::string("did not initialise"); },
        error);
  };
  std::string error;
  EXPECT_EQ(failing(&error), nullptr);
  EXPECT_EQ(error, "did not initialise");
  // The error pointer may be null, and this repeated failure adds no second line to the log.
  EXPECT_EQ(failing(nullptr), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "Test: did not initialise"), 1);
}

}  // namespace
}  // namespace quillo::test
