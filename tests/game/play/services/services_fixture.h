/*
 * Builds a small running game in a temporary folder for each test and takes it down again. SetUp
 * writes the content first, then opens the settings, adds the servers, creates the scene objects
 * and collects them in refs, and last initialises the hub and the tools services. From then on
 * each frame of the harness reaches the host component, which ticks the hub and so drives delayed
 * calls. The services are reached through a singleton that outlives a test, so SetUpTools makes
 * them anew, and tests call it again after changing refs or settings.
 */
#pragma once
// A headless engine with what the tools services stand on: the hub ticking each frame (the
// delayed-call handler counts down from it), silent audio, tweens, web requests, a main
// camera, an effect group, the music, looping and one-shot sources, and a content folder
// written by the fixture (effect templates, pictures, a material and short sound clips).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/app_paths.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/web/web.h"
#include "game/frame/main_manager.h"
#include "game/play/tools_manager.h"
#include "harness.h"

namespace proQuillo::test {

namespace fs = std::filesystem;

// Passes the engine's frame on to the hub. Without it on a scene object, delayed calls would not
// count down and timed effects would stay.
class HubTicker : public engine::Component {
 protected:
  void OnFrame() override { MainManager::Instance().InvokeUpdate(); }
};

// A mono 16-bit WAV of a quiet tone lasting the given seconds.
inline void WriteWav(const fs::path& file, float seconds) {
  const uint32_t rate = 8000;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> samples(frames);
  // The sign flips every 20 samples, a square wave of 8000 / 40 = 200 Hz, at about 1% of full
  // volume.
  for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 40 < 20) ? 300 : -300);
  // The bytes are written in the machine's own order, which on a little-endian machine is the
  // order WAV uses.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  fs::create_directories(file.parent_path());
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The size in the header leaves out its own first 8 bytes: 36 bytes of header plus two for each
  // sample. A clip of 0.5 s has 4000 samples, so this is 8036.
  u32(o, 36 + frames * 2);
  o.write("WAVEfmt ", 8);
  // The format block is 16 bytes long: PCM, one channel, the rate, bytes per second, 2 bytes per
  // frame and 16 bits per sample. The byte rate and frame size must change along with the sample
  // type.
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, frames * 2);
  o.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * 2));
}

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // An existing file is replaced, and the temporary stream closes at the end of the statement, so
  // the text can be read right after.
  std::ofstream(file, std::ios::binary) << text;
}

// A picture of one colour.
inline engine::Texture Solid(int w, int h, engine::Color c) {
  engine::Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, c);
  return t;
}

inline void WritePng(const fs::path& file, const engine::Texture& t) {
  fs::create_directories(file.parent_path());
  // A fatal assertion returns from this helper alone, so the helper must be void and the calling
  // test runs on.
  ASSERT_TRUE(t.WritePng(file.string()));
}

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr int kPool = 3;

  void SetUp() override {
    content = h.DataDir() / "content";
    data = h.DataDir() / "data";
    fs::create_directories(data);
    WriteContent();
    h.UseContent(content);
    // The clip cache outlasts a test, and the same clip names are written anew into each test's
    // folder.
    engine::AudioClip::ClearCache();
    engine::AppPaths::Get().SetDataFolder(data.string());
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    engine::SettingsStore::Get().DeleteAll();

    h.Engine().AddServer<engine::AudioServer>(engine::AudioServer::Mode::Silent);
    tweens = &h.Engine().AddServer<engine::TweenServer>();
    web = &h.Engine().AddServer<engine::WebServer>();

    engine::Scene& s = h.Scene();
    engine::SceneObject* cameraObject = s.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    effects = s.CreateObject("Effects");
    engine::SceneObject* main = s.CreateObject("MainMono");
    host = main->AddComponent<HubTicker>();

    refs.host = host;
    engine::SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::CanvasScaler>();
    refs.m_tranCanvas = &canvas->GetTransform();
    refs.m_tranEffectGroup = &effects->GetTransform();
    refs.m_auBG = s.CreateObject("BG", &main->GetTransform())->AddComponent<engine::AudioSource>();
    refs.m_auFrontLoop = s.CreateObject("FrontLoop", &main->GetTransform())->AddComponent<engine::AudioSource>();
    for (int i = 0; i < kPool; ++i)
      refs.m_listAudio.push_back(
          s.CreateObject("Front(Clone)", &main->GetTransform())->AddComponent<engine::AudioSource>());
    // The two targets differ in size so that a test can tell which one a picture was taken from.
    refs.m_renGet = std::make_shared<engine::RenderTexture>(16, 8);
    refs.m_renWin = std::make_shared<engine::RenderTexture>(4, 4);
    refs.defaultHouseBgColor = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}};

    MainManager::Instance().Init();
    SetUpTools();
  }

  // Hands the references over and makes the services, as the start-up sequence does.
  void SetUpTools() {
    // The references go in before Init, which makes the services that work on them.
    tools().SetComponent(nullptr, refs);
    tools().Init();
  }

  void TearDown() override {
    // These are process-wide, so whatever is left set here would reach into the next test.
    PlayServices::Install(nullptr);
    engine::SettingsStore::Get().Close();
    engine::AppPaths::Get().SetDataFolder("");
    engine::AudioClip::ClearCache();
  }

  // Called from SetUp and not from a constructor, so a derived fixture can override it to write
  // other content.
  virtual void WriteContent() {
    WriteText(content / "Resources/Effect/Hit.json", R"({ "name": "Hit" })");
    WriteText(content / "Resources/Effect/baokai 01.json", R"({ "name": "baokai 01", "children": [ { "name": "Ring" } ] })");
    WriteText(content / "Resources/Material/pifu01.json", R"({ "material": { "color": "#FF0000" } })");
    WritePng(content / "Resources/Texture/wood.png", Solid(2, 2, {0.5f, 0.25f, 0, 1}));
    WritePng(content / "Resources/LobbyPicture/house5.png", Solid(3, 2, {0, 0, 1, 1}));
    WritePng(content / "Resources/Default/6666667.png", Solid(2, 3, {1, 0, 1, 1}));
    WriteWav(content / "Resources/Audio/ballonBlast.wav", 0.5f);
    WriteWav(content / "Resources/Audio/colWall.wav", 0.5f);
    WriteWav(content / "Resources/Audio/colWind.wav", 0.5f);
    WriteWav(content / "Resources/Audio/BGM.wav", 2.0f);
  }

  // Frames until the condition holds, giving loopback servers and file fetches real time.
  bool FramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return h.FramesUntil(condition, limit);
  }

  static ToolsManager& tools() { return ToolsManager::Instance(); }
  // Looks the service up at each call, so it gives the present one even after SetUpTools has run
  // again.
  AudioHandle& audio() { return *tools().AH; }
  engine::AudioSource& Pool(int i) { return *refs.m_listAudio[static_cast<size_t>(i)].Get(); }

  // Declared first and so destroyed last: the references and pointers below do not outlive the
  // engine they belong to.
  quillo::test::Harness h;
  fs::path content, data;
  MainMonoRefs refs;
  engine::Camera* camera = nullptr;
  engine::SceneObject* effects = nullptr;
  HubTicker* host = nullptr;
  engine::TweenServer* tweens = nullptr;
  engine::WebServer* web = nullptr;
};

}  // namespace proQuillo::test
