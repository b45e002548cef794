#include "game/play/customs_handle.h"

#include "engine/core/settings_store.h"
#include "game/play/single_level_handle.h"

namespace proQuillo {

CustomsHandle::CustomsHandle() = default;
CustomsHandle::~CustomsHandle() = default;

void CustomsHandle::Init() {
  SLH = std::make_unique<SingleLevelHandle>();
  SLH->Init();
  SLH->SetCom(Com);
}

int CustomsHandle::GetCurLevel() {
  CurLevel = engine::SettingsStore::Get().GetInt("CurLevel");
  return CurLevel;
}

void CustomsHandle::EnterGame() {
  int level = GetCurLevel();
  if (SLH) SLH->EnterGame(level);
}

void CustomsHandle::EnterNext() {
  auto& store = engine::SettingsStore::Get();
  int next = GetCurLevel() + 1;
  store.SetInt("CurLevel", next);
  if (store.GetInt("MaxRoundCount") < next) store.SetInt("MaxRoundCount", next);
  if (SLH) SLH->ExitGame();
  EnterGame();
}

void CustomsHandle::RestartGame() {
  if (SLH) SLH->ExitGame();
  EnterGame();
}

void CustomsHandle::ExitGame() {
  if (SLH) SLH->ExitGame();
}

void CustomsHandle::RemoveAtAll() {
  if (SLH) SLH->RemoveAtAll();
}

void CustomsHandle::Reset() { engine::SettingsStore::Get().SetInt("CurLevel", 1); }

}  // namespace proQuillo
