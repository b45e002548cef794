#pragma once
// A headless engine on the gameplay fixtures, with the settings store in the harness's
// temporary folder and the player data loaded from it.
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "game/frame/data_manager.h"
#include "harness.h"

namespace proQuillo::test {

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.UseContent(QUILLO_TEST_FIXTURES "/content");
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    engine::SettingsStore::Get().DeleteAll();
  }
  void TearDown() override { engine::SettingsStore::Get().Close(); }

  quillo::test::Harness h;
};

}  // namespace proQuillo::test
