#pragma once
// MainMono: the entry component of the main scene, and the one component of it that the
// engine drives. It runs the start-up sequence, seeds first-run player data, builds the
// one-shot sound pool, starts the one-second and 0.05-second routines and forwards every
// frame, physics-step and late tick to the hub. Its scene references are read by the
// services through the hub's Com.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/render_target.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"

namespace proQuillo {

class MainMono : public engine::Component {
 public:
  // Scene references, in declaration order.
  engine::Ref<engine::Transform> m_tranCanvas;        // panel canvas; children "Normal" and "Tips"
  engine::Ref<engine::Transform> m_tranCanvasBack;    // holds panels of level Back
  engine::Ref<engine::Transform> m_tranEffectGroup;   // parent of spawned effects
  std::shared_ptr<engine::RenderTexture> m_renGet;    // target of the house screenshots
  std::shared_ptr<engine::RenderTexture> m_renWin;    // target of the win screenshot
  engine::Ref<engine::AudioSource> m_auBG;            // music
  engine::Ref<engine::AudioSource> m_auFront;         // template of the one-shot sources
  engine::Ref<engine::AudioSource> m_auFrontLoop;     // looping effect source
  std::vector<engine::Ref<engine::AudioSource>> m_listAudio;  // the one-shot pool, built by CreateAudio
  int AudioNumber = 0;                                // sources in the pool
  std::vector<engine::Color> defaultHouseBgColor;     // camera clear colours
  std::shared_ptr<engine::LuaEnv> luaEnv;             // set by InitLua

  // Builds the one-shot pool: AudioNumber copies of m_auFront's object under this one.
  void CreateAudio();
  // Shows the picture at url on the button (and activates the button).
  void CheckSDKButton(engine::Button* button, const std::string& url);
  // Pictures: packaged, stored or downloaded, into raw images.
  void ReadPictrue(int index, engine::RawImage* raw);
  void ReadWinPictrue(engine::RawImage* raw);
  void ReadNetImage(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> callback);
  void ReadNetImage2(const std::string& url, engine::Vec2 size, engine::RawImage* raw);
  // A second, smaller script host kept from development that nothing calls: an environment
  // whose modules come from "/Script/LuaScripts/" of the application data path and that runs
  // "TestLua"; it binds no ticks. A failure is logged like the main host's.
  void InitLua();
  // The module loader of InitLua: fileName + ".lua" in that folder, as UTF-8 bytes.
  static std::optional<std::string> CustomMyLoader(const std::string& fileName);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  engine::Routine OneSecondRoutine();
  engine::Routine FixedTimeRoutine();
};

// Registers MainMono for scene files ("proQuillo.MainMono"); render textures are written as
// their size, [width, height].
void RegisterMainMono();

}  // namespace proQuillo
