#pragma once
// HotFixMono: the update scene's component. It hosts every fetch and wait of the update
// driver as a routine, shows the start panel ("Canvas/PanelStart" with its "Button") and
// the offer panel ("Canvas/PanelHotFix" with "Text", "Download", "Start", and a "Progress"
// label for the running download), and turns the buttons into driver calls. The update
// begins only when the start button is pressed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/archive.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "engine/web/web_request.h"

namespace Hotfix {

struct HotFixProgress;

class HotFixMono : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panelStart;
  engine::Ref<engine::SceneObject> panelHotFix;
  engine::Ref<engine::Button> m_btnHotfixStart;
  engine::Ref<engine::Button> m_btnDownload;
  engine::Ref<engine::Button> m_btnStart;

  void HotFixStart();
  void StartGame();
  void HotFixDowmload();

  // The offer panel with the download size.
  void ShowPanelHotFix(int32_t size);
  // The running download on the offer panel: archives done of total, and bytes.
  void ShowProgress(const HotFixProgress& progress);
  // Calls action once after time seconds; nothing when action is empty.
  void WaitCall(std::function<void()> action, int32_t time);
  // Text of a URL without its first three bytes (the manifests' mark); "Error" when nothing
  // answered or the body was empty. The status code is not looked at.
  void GetText(const std::string& pathf, std::function<void(std::string)> callback);
  // Bytes of a URL, or none (with the fetch's error logged) when it failed.
  void GetPathByte(const std::string& path, const std::string& Name,
                   std::function<void(std::optional<std::string>, std::string)> callback);
  // The bytes of a URL handed to sink as they arrive (a large download written as it comes),
  // then callback(true, Name) once all of them went there, or callback(false, Name) with the
  // fetch's error logged.
  void GetPathStream(const std::string& path, const std::string& Name, engine::WebBodySink sink,
                     std::function<void(bool, std::string)> callback);

 protected:
  void OnCreate() override;

 private:
  engine::Routine WaitRoutine(std::function<void()> action, int32_t time);
};

// The size text of the offer panel: "1023KB", "本次更新共需要更新内容：1.0MB", "0.50GB".
std::string HotFixSizeText(int32_t size);

}  // namespace Hotfix
