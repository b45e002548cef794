// The hub's level side: the five gameplay handlers it owns and the level operations the
// panels and the saw call.
#include <filesystem>

#include "engine/core/app_paths.h"
#include "engine/render/camera.h"
#include "game/data/data_manager.h"
#include "game/data/level_stars.h"
#include "game/frame/main_manager.h"
#include "game/frame/main_mono.h"
#include "game/play/balloon_handler.h"
#include "game/play/customs_handle.h"
#include "game/play/map_handle.h"
#include "game/play/mouse_pos_handle.h"
#include "game/play/play_area.h"
#include "game/play/play_hub.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/star_level.h"
#include "game/play/tools_manager.h"
#include "game/ui/level_panels.h"
#include "game/ui/panel_hub.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

// What the gameplay handlers and the panels call on the hub, forwarded to the level operations.
class HubSeam : public PlayHub, public PanelHub {
 public:
  // Keeps a reference, so the hub must outlive the seam; it does, since the hub owns the seam
  // through m_seam.
  explicit HubSeam(MainManager& hub) : hub_(hub) {}
  void GetMouseDownObj(engine::SceneObject* obj) override { hub_.GetMouseDownObj(obj); }
  void GetMouseDown(engine::Vec3 pos) override { hub_.GetMouseDown(pos); }
  void GetDragPos(engine::Vec3 pos) override { hub_.GetDragPos(pos); }
  void GetMouseUpPos(engine::Vec3 pos) override { hub_.GetMouseUpPos(pos); }
  void GetOnLongPress() override { hub_.GetOnLongPress(); }
  void GetStarLevel(int star) override { hub_.GetStarLevel(star); }
  void OnSawToothBoundOutdary() override { hub_.OnSawToothBoundOutdary(); }
  // Read from the hub on each call, so the result follows a handler that Init replaces, and is
  // null until CreateHandlers has made the first one.
  CustomsHandle* CH() override { return hub_.CH.get(); }
  MapHandle* MP() override { return hub_.MP.get(); }
  engine::Vec3 GetSawToothScale() override { return hub_.GetSawToothScale(); }
  bool IsGameStopped() override { return hub_.GetGameState() == GameState::Stop; }

  void SetLecvel() override { hub_.SetLecvel(); }
  void RefreshCurLevel() override { hub_.RefreshCurLevel(); }
  void EnterNext() override { hub_.EnterNext(); }
  void ClearMap() override { hub_.ClearMap(); }
  void SawToothStopMove() override { hub_.SawToothStopMove(); }
  void BInPanelMain(bool value) override { hub_.BInPanelMain(value); }
  engine::Vec3 GetSawToothPos() override { return hub_.GetSawToothPos(); }
  BalloonHandler* BH() override { return hub_.BH.get(); }

 private:
  MainManager& hub_;
};

// Both are defined here and not in the header because destroying the unique_ptr members needs the
// complete handler and HubSeam types, which the header only declares.
MainManager::MainManager() = default;
MainManager::~MainManager() = default;

void MainManager::CreateHandlers() {
  // The seam is made and installed before the handlers, so their Init can already reach the hub
  // through it. On a repeated run this assignment destroys the previous seam, so both interfaces
  // have to be pointed at the new one straight away.
  m_seam = std::make_unique<HubSeam>(*this);
  PlayHub::Install(m_seam.get());
  PanelHub::Install(m_seam.get());
  // On a first run the handlers come into being one by one: while CH->Init runs, SC, BH and MP are
  // still null. The null tests in the level operations cover calls that arrive that early.
  Mph = std::make_unique<MousePosHandle>();
  Mph->SetCom(Com);
  Mph->Init();
  CH = std::make_unique<CustomsHandle>();
  CH->SetCom(Com);
  CH->Init();
  // From here on Com is handed over after Init, unlike for Mph and CH, so the Init of these three
  // cannot count on having it.
  SC = std::make_unique<SawCtlHandler>();
  SC->Init();
  SC->SetCom(Com);
  BH = std::make_unique<BalloonHandler>();
  BH->Init();
  BH->SetCom(Com);
  MP = std::make_unique<MapHandle>();
  MP->Init();
  MP->SetCom(Com);
}

void MainManager::EnterGame() {
  if (CH) CH->EnterGame();
}
void MainManager::EnterNext() {
  if (CH) CH->EnterNext();
}
void MainManager::ExitGame() {
  if (CH) CH->ExitGame();
}
void MainManager::RestartGame() {
  if (CH) CH->RestartGame();
}

void MainManager::SetLecvel() {
  if (CH) SetLevel(CH->CurLevel);
}

void MainManager::SetLevel(int level) {
  // Tested together up front, so that a level is never started with its map but without its saw or
  // balloons.
  if (!MP || !SC || !BH) return;
  MP->CreateMap(level);
  // The position is read from MP, so the map has to be created first, and the camera is moved
  // before FramePlayArea works with it. Without a main camera the rest of the level is still set
  // up.
  if (engine::Camera* camera = engine::Camera::Main()) {
    camera->GetTransform().SetPosition(MP->GetCameraPos());
    FramePlayArea(*camera);
  }
  // The flag is false for a newly built level; RefreshCurLevel passes true when it replays one.
  SC->SetLevel(level, false);
  BH->SetLevel(level);
  ToolsManager::Instance().RemoveAtAllEffect();
  // Level 2 still shows the guidance; level 3 is the first to hide it.
  if (level <= 2) {
    ShowGuidance();
  } else {
    HideGuidances();
  }
}

// Neither creates the map nor moves the camera, so the level must already have been built by
// SetLevel. MP is not needed and therefore not tested.
void MainManager::RefreshCurLevel() {
  if (!CH || !SC || !BH) return;
  RefreshPaneMain();
  BH->RefreshCurLevel();
  SC->SetLevel(CH->CurLevel, true);
  ToolsManager::Instance().RemoveAtAllEffect();
  // Higher levels need no hiding here, since SetLevel did that when it built them.
  if (CH->CurLevel <= 2) ShowGuidance();
}

void MainManager::ClearMap() {
  if (MP) MP->ClearMap();
}

void MainManager::OnSawToothBoundOutdary() {
  // Read once before anything else, so the panel is chosen by the result the saw left with, even
  // though Default is relayed further down. Without a balloon handler the result counts as Default
  // and leads to the failure panel.
  StarLevel star = BH ? BH->GetCurStarLevel() : StarLevel::Default;
  // Called for every outcome, including three stars, which opens no panel here.
  AndroidInvoke::TuvoGame::OpenAdInters();
  switch (star) {
    case StarLevel::One:
    case StarLevel::Two:
      RelayStarLevel(static_cast<int>(StarLevel::Default));
      ShowSuccessPanel();
      break;
    case StarLevel::Zero:
    case StarLevel::Default:
      ShowFaildPanel();
      break;
    default:
      break;  // three stars end the level by their own path
  }
}

// Records the star for the current level and then tells the saw. The two steps are independent:
// without CH nothing is recorded, yet the saw still hears of the star.
void MainManager::GetStarLevel(int star) {
  if (CH) LevelStars::Record(CH->CurLevel, star);
  if (SC) SC->GetStarLevel(star);
}
void MainManager::SawToothStopMove() {
  if (SC) SC->StopMove();
}
void MainManager::GetOnLongPress() {
  if (SC) SC->GetOnLongPress();
}
void MainManager::BInPanelMain(bool value) {
  if (SC) SC->BInPanelMain(value);
}
void MainManager::GetMouseDown(engine::Vec3 pos) {
  if (SC) SC->GetMouseDown(pos);
}
void MainManager::GetMouseDownObj(engine::SceneObject* obj) {
  if (SC) SC->GetMouseDownObj(obj);
}
void MainManager::GetMouseUpPos(engine::Vec3 vec) {
  if (SC) SC->GetMouseUpPos(vec);
}
void MainManager::GetDragPos(engine::Vec3 pos) {
  if (SC) SC->GetDragPos(pos);
  // Runs on every drag, even when there is no saw controller to receive the position.
  HideGuidanceIfOpen();
}

// Without a map builder these three return a default Vec3, which a caller cannot tell from a real
// answer.
engine::Vec3 MainManager::GetCameraPos() const { return MP ? MP->GetCameraPos() : engine::Vec3{}; }
engine::Vec3 MainManager::GetSawToothPos() const { return MP ? MP->GetSawToothPos() : engine::Vec3{}; }
engine::Vec3 MainManager::GetSawToothScale() const { return MP ? MP->GetSawToothScale() : engine::Vec3{}; }

void MainManager::ShowAdInters() { AndroidInvoke::TuvoGame::OpenAdInters(); }

void MainManager::ResetAtAll() {
  ToolsManager::Instance().RemoveAllDelay();
  if (CH) CH->Reset();
  DataManager::Instance().SetParameter1(20);
  ToolsManager::Instance().StopAudtioAtAll();
  // Unused resources are freed by the engine when their last user lets go.
}

// The handler objects themselves stay alive, so the null tests elsewhere still pass afterwards. MP
// is not involved; the map is removed through ClearMap.
void MainManager::RemoveAtAll() {
  if (CH) CH->RemoveAtAll();
  if (SC) SC->RemoveAtAll();
  if (BH) BH->RemoveAtAll();
}

void MainManager::GetWinPictrue(engine::RawImage* raw) {
  if (Com) Com->ReadWinPictrue(raw);
}

// Goes through Com because the work runs as a routine, which a component has to start.
void MainManager::CheckSDKButton(engine::Button* button, const std::string& url) {
  if (Com) Com->CheckSDKButton(button, url);
}

namespace {
using engine::Platform;

// "Windows/", "IOS/", "Android/" (and "Linux/" for this desktop build, in the plain-path
// forms of Windows); the hub gives no bundle folder on macOS.
std::optional<std::string> BundleFolder(Platform p) {
  // Both macOS values stop here, which makes all four path getters return nothing on that
  // platform.
  if (p == Platform::OSXEditor || p == Platform::OSXPlayer) return std::nullopt;
  return engine::PlatformFolder(p);
}
}  // namespace

std::optional<std::string> MainManager::GetWritePersistentABPath() const {
  engine::AppPaths& paths = engine::AppPaths::Get();
  auto folder = BundleFolder(paths.GetPlatform());
  if (!folder) return std::nullopt;
  // The folder name brings its own trailing slash: a data folder "/data" on Android gives
  // "/data/Android/".
  return paths.DataFolder() + "/" + *folder;
}

std::optional<std::string> MainManager::GetABReadPersistentPath() const { return GetWritePersistentABPath(); }

std::optional<std::string> MainManager::GetReadPersistentABPath() const {
  engine::AppPaths& paths = engine::AppPaths::Get();
  auto path = GetWritePersistentABPath();
  if (!path) return std::nullopt;
  switch (paths.GetPlatform()) {
    case Platform::IPhone: return "file://" + *path;
    case Platform::Android: return "file:///" + *path;
    default: return path;
  }
}

std::optional<std::string> MainManager::GetReadStreamingABPath() const {
  engine::AppPaths& paths = engine::AppPaths::Get();
  auto folder = BundleFolder(paths.GetPlatform());
  if (!folder) return std::nullopt;
  std::string path = paths.PackagedFolder() + "/" + *folder;
  // Only iPhone gets a scheme here; Android's packaged folder is passed on as it is, unlike its
  // persistent path.
  return paths.GetPlatform() == Platform::IPhone ? "file://" + path : path;
}

}  // namespace proQuillo
