#pragma once
// SkinDataHandle: which skins are unlocked and which one is selected, mirrored in the settings
// store ("SkinLockState", "SelectID"). The lock states are kept as text, one character a skin
// in skin order ("0" locked, any other character unlocked), and reach callers as a list with
// 0 for locked and 1 for unlocked.
#include <string>
#include <vector>

namespace proQuillo {

class SkinDataHandle {
 public:
  // Skins in the store, and the lock text of a first run: the first one owned.
  static constexpr size_t kSkinCount = 9;
  static constexpr const char* kStartingLockText = "100000000";

  // Reads both keys; a lock text of fewer than kSkinCount states is padded with locked ones
  // (an empty one becomes kStartingLockText), stored, and named in a warning.
  void Init();

  int GetSelectID() const { return m_selectID; }
  void SetSelectID(int n);

  // A fresh list made from the lock text.
  std::vector<int> GetSkinLockState() const { return LockTextToList(m_skinLockState); }
  // Stores the list as text and writes it.
  void SetSkinLockState(const std::vector<int>& lis);
  // Writes the lock text and the selected skin from memory.
  void SaveSkinData();

  // One entry per 16-bit unit of the text: 0 for "0", 1 for anything else ("1a0" gives 1, 1, 0;
  // a character outside the basic plane is two units and gives 1, 1). "" gives an empty list.
  static std::vector<int> LockTextToList(const std::string& text);
  // The decimal text of every entry, in order; an empty list gives "".
  static std::string ListToLockText(const std::vector<int>& lis);

  std::string m_skinLockState;  // lock text, one character a skin
  int m_selectID = 0;           // the selected skin

 private:
  void RepairLockText();
};

}  // namespace proQuillo
