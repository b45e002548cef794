/*
 * Moves the player between levels by writing a level number to the settings store and then opening
 * that level through SLH. The store is the authority: EnterGame reads the number back each time,
 * so EnterNext only has to store the new one before entering. Init must come first, because
 * without SLH nothing is entered or left, yet EnterNext still advances the stored number.
 */
#include "game/play/customs_handle.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "game/data/player_keys.h"
#include "game/play/single_level_handle.h"

namespace proQuillo {

// Defined here because the unique_ptr member needs SingleLevelHandle complete to destroy it.
CustomsHandle::CustomsHandle() = default;
CustomsHandle::~CustomsHandle() = default;

void CustomsHandle::Init() {
  SLH = std::make_unique<SingleLevelHandle>();
  SLH->Init();
  SLH->SetCom(Com);
  RepairStoredLevel();
}

// A stored level below 0 builds no map and locks the player out; it starts again at 0.
void CustomsHandle::RepairStoredLevel() {
  auto& store = engine::SettingsStore::Get();
  const int stored = store.GetInt(PlayerKeys::CurLevel);
  if (stored >= 0) return;
  engine::Log::Warning("CustomsHandle: stored level " + std::to_string(stored) + " is below 0; it is now 0");
  store.SetInt(PlayerKeys::CurLevel, 0);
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
  // The last level number there is stays the current one instead of overflowing.
  const int level = GetCurLevel();
  const int next = level < std::numeric_limits<int>::max() ? level + 1 : level;
  store.SetInt("CurLevel", next);
  // The record only rises: advancing from level 3 with a record of 7 leaves 7.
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
