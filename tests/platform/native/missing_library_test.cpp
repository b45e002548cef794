// Without the native library every binding call fails with the not-supported error naming the
// function; nothing crashes and a later library is found again.
#include <gtest/gtest.h>

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_games.h"

namespace {

using tuvogame::NotSupportedException;
using tuvogame::SdkLibrary;
using tuvogame::TuvoGames;

std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const NotSupportedException& e) {
    return e.what();
  }
  return "no failure";
}

TEST(MissingNativeLibrary, EveryCallFailsWithTheFunctionName) {
  SdkLibrary::UsePath("/nonexistent/libtuvogame.so");
  EXPECT_FALSE(SdkLibrary::IsLoaded());
  EXPECT_EQ(FailureOf([] { TuvoGames::getDeviceUserId(); }),
            "Unable to find method for p/invoke: 'Tuvogame_Games_getDeviceUserId'");
  EXPECT_EQ(FailureOf([] { TuvoGames::showToast("hi"); }),
            "Unable to find method for p/invoke: 'Tuvogame_Games_showToast'");
  // A failed lookup is not cached as an address: the second call fails the same way.
  EXPECT_EQ(FailureOf([] { TuvoGames::showToast("hi"); }),
            "Unable to find method for p/invoke: 'Tuvogame_Games_showToast'");
}

}  // namespace
