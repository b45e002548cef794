#pragma once
// A headless engine on the gameplay fixtures, with the settings store in the harness's
// temporary folder and the player data loaded from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "game/data/data_manager.h"
#include "game/play/gameplay_components.h"
#include "game/play/play_services.h"
#include "harness.h"

namespace proQuillo::test {

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameplayComponents();
    h.UseContent(QUILLO_TEST_FIXTURES "/content");
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    engine::SettingsStore::Get().DeleteAll();
  }
  void TearDown() override { engine::SettingsStore::Get().Close(); }

  quillo::test::Harness h;
};

// Services that record what gameplay asked of them. Effects are real (empty) objects so that
// their placement and scale can be read; delayed calls wait until the test runs them.
class RecordingServices : public PlayServices {
 public:
  RecordingServices() { Install(this); }
  ~RecordingServices() override { Install(nullptr); }

  void PlayAudio(int index, bool loop, float pitch) override {
    sounds.push_back(index);
    EXPECT_FALSE(loop);
    EXPECT_EQ(pitch, 1);
  }
  engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3, float,
                                  engine::Transform* parent) override {
    effects.push_back(name);
    engine::SceneObject* fx = engine::Engine::Current()->GetScene().CreateObject(name, parent);
    fx->GetTransform().SetPosition(pos);
    lastEffect = fx;
    return fx;
  }
  void DelayCall(float seconds, std::function<void()> callback) override {
    delays.push_back({seconds, std::move(callback)});
  }
  void RemoveAllDelay() override {
    delays.clear();
    ++delayDrops;
  }
  void UIGetStarLevel(int level) override { stars.push_back(level); }
  void ShowPanelTips(const std::string& name) override { shown.push_back(name); }
  void HidePanel(const std::string& name) override { hidden.push_back(name); }

  struct Delay {
    float seconds;
    std::function<void()> callback;
  };
  std::vector<int> sounds;
  std::vector<std::string> effects;
  engine::Ref<engine::SceneObject> lastEffect;
  std::vector<Delay> delays;
  int delayDrops = 0;
  std::vector<int> stars;
  std::vector<std::string> shown, hidden;
};

}  // namespace proQuillo::test
