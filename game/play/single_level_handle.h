#pragma once
// SingleLevelHandle: the hook that the level keeper calls when a level is entered and left.
namespace proQuillo {

class MainMono;

class SingleLevelHandle {
 public:
  void SetCom(MainMono* com) { Com = com; }
  void Init() {}
  void EnterGame(int level) { (void)level; }
  // Leaving a level frees what it no longer needs: the engine releases an object's memory
  // when the object is destroyed and keeps loaded templates for the next level, so nothing
  // remains to be swept here.
  void ExitGame() {}
  void RemoveAtAll() {}

  MainMono* Com = nullptr;  // the scene entry component
};

}  // namespace proQuillo
