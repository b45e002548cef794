#pragma once
// MainManager, the hub of the game scene: it fans the engine's frame, physics-step and late
// ticks, the one-second and 0.05-second ticks, the switch flag and game-state changes out to
// registered handlers, and keeps the game state and game step.
//
// Every registry ignores a second registration of the same handler, an unregistration of a
// handler it does not hold, and any use before Init, without a word. Handlers run in
// registration order; see handler_registry.h for changes made while a call is under way.
//
// The hub lives for the whole process and is created on first use of Instance, without a
// lock and without Init: the start-up sequence sets Com and calls Init once. Init installs the
// hub behind the narrow interfaces the rooms below reach it through: FrameHooks (its frame
// registries), PlayHub (gameplay) and PanelHub (the panels).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handler.h"
#include "engine/math/math.h"
#include "game/data/frame_hooks.h"
#include "game/data/handler_registry.h"
#include "game/frame/game_state.h"

namespace engine {
class Button;
class RawImage;
class SceneObject;
}  // namespace engine

namespace proQuillo {

class MainMono;
class MousePosHandle;
class CustomsHandle;
class SawCtlHandler;
class BalloonHandler;
class MapHandle;
class HubSeam;

class MainManager : public FrameHooks {
 public:
  using UpdateEvent = engine::Handler<>;
  using FixedUpdateEvent = engine::Handler<>;
  using LateUpdateEvent = engine::Handler<>;
  using OneSecondEvent = engine::Handler<>;
  using FixedTimeEvent = engine::Handler<>;
  using EFSwitchEvent = engine::Handler<bool>;
  using GameStateChange = engine::Handler<GameState>;

  static MainManager& Instance();

  void SetComponent(MainMono* com) { Com = com; }
  // Creates the seven registries (empty) and the five gameplay handlers, then sets the game
  // state to Runtime.
  void Init();

  void RegisterUpdate(const UpdateEvent& callback) override;
  void UnregisterUpdate(const UpdateEvent& callback) override;
  void InvokeUpdate();

  void RegisterFixedUpdate(const FixedUpdateEvent& callback) override;
  void UnregisterFixedUpdate(const FixedUpdateEvent& callback) override;
  void InvokeFixedUpdate();

  void RegisterLateUpdate(const LateUpdateEvent& callback) override;
  void UnregisterLateUpdate(const LateUpdateEvent& callback) override;
  void InvokeLateUpdate();

  void RegisterOneSecond(const OneSecondEvent& callback);
  void UnregisterOneSecond(const OneSecondEvent& callback);
  void InvokeOneSecond();

  void RegisterFixedTime(const FixedTimeEvent& callback);
  void UnregisterFixedTime(const FixedTimeEvent& callback);
  void InvokeFixedTime();

  void RegisterEFSwitch(const EFSwitchEvent& callback);
  void UnregisterEFSwitch(const EFSwitchEvent& callback);
  void InvokeEFSwitch(bool bo);

  void RegisterGameState(const GameStateChange& callback);
  void UnregisterGameState(const GameStateChange& callback);
  // Calls the game-state handlers with bo; the stored state is left as it is.
  void InvokeGameState(GameState bo);

  GameState GetGameState() const { return myGameState; }
  // Stores the state, calls the game-state handlers with it, logs "游戏状态:<name>".
  void SetGameState(GameState state);
  GameStep GetGameStep() const { return myStep; }
  // Stores the step and logs "游戏进程:<name>"; no handler hears of it.
  void SetGameStep(GameStep step);

  // Level operations, called by the panels and the saw.
  void EnterGame();
  void EnterNext();
  void ExitGame();
  void RestartGame();
  void SetLecvel();            // builds the current level
  void SetLevel(int level);    // builds the given level: map, camera, saw, balloons
  void RefreshCurLevel();      // replays the current level on the built map
  void ClearMap();
  void OnSawToothBoundOutdary();  // the saw has left the play area: ends the level
  void GetStarLevel(int star);
  void SawToothStopMove();
  void GetOnLongPress();
  void BInPanelMain(bool value);
  void GetMouseDown(engine::Vec3 pos);
  void GetMouseDownObj(engine::SceneObject* obj);
  void GetMouseUpPos(engine::Vec3 vec);
  void GetDragPos(engine::Vec3 pos);
  engine::Vec3 GetCameraPos() const;
  engine::Vec3 GetSawToothPos() const;
  engine::Vec3 GetSawToothScale() const;
  void ShowAdInters();
  void ResetAtAll();
  void RemoveAtAll();
  void GetWinPictrue(engine::RawImage* raw);
  void CheckSDKButton(engine::Button* button, const std::string& url);
  // Per-platform bundle folders (absent on other platforms).
  std::optional<std::string> GetWritePersistentABPath() const;
  std::optional<std::string> GetABReadPersistentPath() const;
  std::optional<std::string> GetReadPersistentABPath() const;
  std::optional<std::string> GetReadStreamingABPath() const;

  MainMono* Com = nullptr;  // the scene entry component
  std::unique_ptr<MousePosHandle> Mph;  // pointer input
  std::unique_ptr<CustomsHandle> CH;    // level-number keeper
  std::unique_ptr<SawCtlHandler> SC;    // saw controller
  std::unique_ptr<BalloonHandler> BH;   // balloon group and star level
  std::unique_ptr<MapHandle> MP;        // map builder

 private:
  MainManager();
  ~MainManager() override;
  void CreateHandlers();

  std::unique_ptr<HubSeam> m_seam;  // how gameplay and the panels reach these operations

  GameState myGameState = GameState::Runtime;  // backing value of the game state
  GameStep myStep = GameStep::DrawWeapon;      // backing value of the game step

  HandlerEvent<> m_UpdateEvent;                // frame ticks
  HandlerMap<> m_dicUpdate;
  HandlerEvent<> m_FixedUpdateEvent;           // physics steps
  HandlerMap<> m_dicFixedUpdate;
  HandlerEvent<> m_LateUpdateEvent;            // after all frame updates
  HandlerMap<> m_dicLateUpdate;
  HandlerEvent<bool> m_EFSwitchEvent;          // switch flag
  HandlerMap<bool> m_dicEFSwitchEvent;
  HandlerEvent<> m_OneSecondEvent;             // every second of game time
  HandlerMap<> m_dicOneSecondEvent;
  HandlerEvent<> m_FixedTimeEvent;             // every 0.05 s of game time
  HandlerMap<> m_dicFixedTimeEvent;
  HandlerEvent<GameState> m_GameStateEvent;    // game-state changes
  HandlerMap<GameState> m_dicGameStateEvent;
};

}  // namespace proQuillo
