#include "game/data/skin_data_handle.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "game/data/player_keys.h"

namespace proQuillo {
namespace {

// How many 16-bit units the UTF-8 sequence starting with this lead byte stands for, and how
// many bytes it takes. A byte that starts no valid sequence counts as one unit of one byte,
// as a decoder's replacement character would.
struct Utf8Step {
  size_t bytes;
  int units;
};

Utf8Step StepAt(const std::string& text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >= 0xF0 && lead <= 0xF4) ? 4 : 0;
  if (length == 0 || i + length > text.size()) return {1, 1};
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return {1, 1};
  return {length, length == 4 ? 2 : 1};
}

}  // namespace

void SkinDataHandle::Init() {
  auto& store = engine::SettingsStore::Get();
  m_skinLockState = store.GetString(PlayerKeys::SkinLockState);
  m_selectID = store.GetInt(PlayerKeys::SelectID);
  RepairLockText();
}

// A lock text with fewer states than skins leaves the missing skins unbuyable: a purchase
// would charge for a skin it cannot mark. It is padded with locked states; an empty one is
// the starting text, where the first skin is owned.
void SkinDataHandle::RepairLockText() {
  const size_t states = LockTextToList(m_skinLockState).size();
  if (states >= kSkinCount) return;
  const std::string before = m_skinLockState;
  m_skinLockState = states == 0 ? std::string(kStartingLockText) : m_skinLockState + std::string(kSkinCount - states, '0');
  engine::Log::Warning("SkinDataHandle: stored skin locks \"" + before + "\" hold " + std::to_string(states) + " of " +
                       std::to_string(kSkinCount) + " skins; now \"" + m_skinLockState + "\"");
  engine::SettingsStore::Get().SetString(PlayerKeys::SkinLockState, m_skinLockState);
}

void SkinDataHandle::SetSelectID(int n) {
  m_selectID = n;
  engine::SettingsStore::Get().SetInt(PlayerKeys::SelectID, m_selectID);
}

void SkinDataHandle::SetSkinLockState(const std::vector<int>& lis) {
  m_skinLockState = ListToLockText(lis);
  engine::SettingsStore::Get().SetString(PlayerKeys::SkinLockState, m_skinLockState);
}

void SkinDataHandle::SaveSkinData() {
  auto& store = engine::SettingsStore::Get();
  store.SetString(PlayerKeys::SkinLockState, m_skinLockState);
  store.SetInt(PlayerKeys::SelectID, m_selectID);
}

std::vector<int> SkinDataHandle::LockTextToList(const std::string& text) {
  std::vector<int> lis;
  for (size_t i = 0; i < text.size();) {
    Utf8Step step = StepAt(text, i);
    int state = (step.bytes == 1 && text[i] == '0') ? 0 : 1;
    for (int u = 0; u < step.units; ++u) lis.push_back(state);
    i += step.bytes;
  }
  return lis;
}

std::string SkinDataHandle::ListToLockText(const std::vector<int>& lis) {
  std::string text;
  for (int state : lis) text += std::to_string(state);
  return text;
}

}  // namespace proQuillo
