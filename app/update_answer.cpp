/*
 * Walks through the update scene's screens by itself. A routine started on creation waits for each
 * button in turn, presses it and waits for it to go, until the object MainMono shows that the main
 * scene is open; then it destroys its own object. Separately, at the end of each frame, it can
 * hold the frame back while fetches or file work are pending.
 */
#include "app/update_answer.h"

#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"
#include "engine/web/web_server.h"
#include "hotfix/hot_fix_manager.h"

namespace quillo {

namespace {
constexpr const char* kEnter = "Canvas/Title/BtnEnter";
constexpr const char* kStart = "Canvas/PanelStart/Button";
constexpr const char* kDownload = "Canvas/PanelHotFix/Download";
constexpr const char* kSkip = "Canvas/PanelHotFix/Start";
constexpr int kSettleFrames = 3;  // laid out before it is pressed, as a player would see it
}  // namespace

UpdateAnswer::UpdateAnswer(bool download, engine::ScriptedPointer* pointer, bool holdFrames)
    : download_(download), pointer_(pointer), holdFrames_(holdFrames) {}

void UpdateAnswer::OnCreate() { StartRoutine(Answer()); }

void UpdateAnswer::OnLateFrame() {
  if (!holdFrames_) return;
  // A fetch in flight: the frame waits for its socket (the next frame takes what came).
  if (engine::WebServer* web = engine::WebServer::Current(); web && web->InFlight() > 0) web->WaitForActivity(50);
  // The wait gives up after ten seconds in one frame, so stuck file work slows the run but cannot
  // hang it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Hotfix::HotFixManager::Instance().FileWorkPending() > 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool UpdateAnswer::MainSceneOpen() const { return GetScene()->Find("MainMono") != nullptr; }

// Returns the object only when it exists, is active along with its parents and carries a button
// that can be used; a greyed-out button counts as not shown.
engine::SceneObject* UpdateAnswer::Shown(const std::string& path) const {
  engine::SceneObject* o = GetScene()->Find(path);
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  auto* button = o->GetComponent<engine::Button>();
  return button && button->IsInteractable() ? o : nullptr;
}

void UpdateAnswer::Press(engine::SceneObject& o) {
  engine::Vec2 at;
  if (pointer_ && engine::ScreenCentreOf(o.GetTransform(), at)) {
    // The press is scripted for the coming frame and held for two: at frame 40 it goes down at 41
    // and up at 43.
    int f = pointer_->Frame() + 1;
    pointer_->Press(f, at).Release(f + 2);
  } else if (auto* button = o.GetComponent<engine::Button>()) {
    button->onClick.Invoke();
  }
}

engine::Routine UpdateAnswer::Answer() {
  for (const char* path : {kEnter, kStart, download_ ? kDownload : kSkip}) {
    co_await engine::WaitUntil{[this, path] { return Shown(path) || MainSceneOpen(); }};
    // The main scene can open before all three screens have come, for instance when no download is
    // offered; the remaining ones are then skipped.
    if (MainSceneOpen()) break;
    for (int i = 0; i < kSettleFrames; ++i) co_await engine::NextFrame{};
    // Looked up again, because the button may have gone or been disabled during the settling
    // frames.
    if (engine::SceneObject* o = Shown(path)) Press(*o);
    // Gone once pressed; wait so one press is not taken for the next screen.
    co_await engine::WaitUntil{[this, path] { return !Shown(path) || MainSceneOpen(); }};
  }
  co_await engine::WaitUntil{[this] { return MainSceneOpen(); }};
  done_ = true;
  // Comes last, since it destroys the object this routine runs on.
  GetScene()->Destroy(&GetObject());
}

UpdateAnswer* AnswerUpdateScreens(engine::Scene& scene, bool download, engine::ScriptedPointer* pointer,
                                  bool holdFrames) {
  engine::SceneObject* o = scene.CreateObject("UpdateAnswer");
  // Without this the change of scene would take the object along, and its routine would not see
  // the main scene open.
  scene.KeepOnLoad(o);
  return o->AddComponent<UpdateAnswer>(download, pointer, holdFrames);
}

}  // namespace quillo
