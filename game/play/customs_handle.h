#pragma once
// CustomsHandle keeps the current level number in the settings store ("CurLevel", and the
// highest level ever advanced to, "MaxRoundCount") and brackets each level with the level hook.
#include <memory>

namespace proQuillo {

class MainMono;
class SingleLevelHandle;

class CustomsHandle {
 public:
  CustomsHandle();
  ~CustomsHandle();

  void SetCom(MainMono* com) { Com = com; }
  // Creates the level hook; a stored level below 0 is repaired to 0 with a warning.
  void Init();
  void EnterGame();
  // Stores the next level number as the current one (the int32 top stays the top) and enters it.
  void EnterNext();
  void RestartGame();
  void ExitGame();
  void RemoveAtAll();
  // The stored current level becomes 1.
  void Reset();

  int CurLevel = 0;                          // the level number last read from "CurLevel"
  std::unique_ptr<SingleLevelHandle> SLH;    // the level hook
  MainMono* Com = nullptr;                   // the scene entry component

 private:
  int GetCurLevel();
  void RepairStoredLevel();
};

}  // namespace proQuillo
