#pragma once
// ToolsManager: the facade through which game code reaches its services. Init makes the
// picture, delayed-call, audio, effect, camera and math services (in that order; the delayed-call
// handler registers with the hub's frame registry, so the hub is initialised first) and plugs
// them into the gameplay seam (PlayServices). Most operations forward to one service; the
// resource loading, destruction, activation, number tween and scrambler are its own.
//
// Before Init every forward does nothing and reads give null or zero.
//
// The facade lives for the whole process; Instance makes it on first use, without a lock and
// without Init. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/data/delay_handle.h"
#include "game/play/audio_handle.h"
#include "game/play/camera_handle.h"
#include "game/play/effect_handle.h"
#include "game/play/main_mono_refs.h"
#include "game/play/math_handle.h"
#include "game/play/picture_handle.h"
#include "game/play/tools_play_services.h"

namespace proQuillo {

class MainMono;

class ToolsManager {
 public:
  using Callback = std::function<void()>;
  using EffectCallback = EffectHandle::Callback;

  static ToolsManager& Instance();

  // Stores Com and a copy of the entry component's scene references (after its pool is built).
  void SetComponent(MainMono* com, const MainMonoRefs& refs);
  // Makes the services, replacing any made before, and installs them behind PlayServices.
  void Init();
  // RemoveAtAll of the picture, delay, audio, effect and camera services, in that order.
  void RemoveAtAll();
  // Destroys every live effect.
  void RemoveAtAllEffect();

  // Instantiates the template at path. Null when there is none (logged "MainManager
  // __ResourcesLoad Resources load <path> is null") or when the path names a resource of
  // another kind (silently). Nothing is cached here: every call makes a new copy.
  engine::SceneObject* ResourcesLoad(const std::string& str, engine::Vec3 pos, engine::Quat rota,
                                     engine::Transform* parent);
  engine::SceneObject* ResourcesLoad(const std::string& str);
  // The packaged picture at path; null, silently, when there is none.
  std::shared_ptr<engine::Texture> ResourcesLoadTexture(const std::string& str);
  // A new copy of the material at path each call; a missing resource is logged as above.
  std::shared_ptr<engine::Material> ResourcesLoadMaterial(const std::string& str);
  static void DestroyObj(engine::SceneObject* obj);
  static void DestroyObj(engine::Component* obj);
  // Sets the object's own active flag when it differs.
  static void SwitchObj(engine::SceneObject* obj, bool bo);
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return go->AddComponent<T>();
  }
  // A number from statr to end over time seconds (default ease), each value given to action.
  engine::Tween NumChange(float statr, float end, float time, std::function<void(float)> action);
  // Scrambles the file in place; false, logged, when it cannot be read or written.
  bool EncryptFile(const std::string& resFile);
  // Scrambles the bytes in place and returns them.
  std::vector<uint8_t>& Decode(std::vector<uint8_t>& data_bytes);

  // Pictures.
  void GetPictrue(int index, engine::RawImage* raw);
  void SavePictrue(const engine::Texture& tex2D, const std::string& pathOrName);
  void SavePictrue(engine::RenderTexture& rt, const std::string& pathOrName);
  std::shared_ptr<engine::Texture> ReadPictrue(const std::string& path, engine::Vec2 size);

  // Delayed calls.
  std::shared_ptr<strDelay> DelayCall(float time, Callback callback);
  std::shared_ptr<strDelay> DelayCallUnScale(float time, Callback callback);
  void RemoveDelay(const std::shared_ptr<strDelay>& data);
  void RemoveAllDelay();
  void ShowDelayLog();

  // Audio. PlayBgAudio ignores loop: music always loops.
  void PlayBgAudio(int index, bool loop);
  void PlayAudio(int index, bool loop, float pitch);
  void StopAudio(int index);
  void StopAudtioAtAll();
  void SwitchBgAudio(bool bo);
  void SwitchAudioAtAll(bool bo);
  std::shared_ptr<engine::AudioClip> GetAudio(int index);

  // Effects.
  engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                  engine::Transform* parent = nullptr, const EffectCallback& callback = nullptr);
  engine::SceneObject* ShowEffectPool(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                      engine::Transform* parent = nullptr, const EffectCallback& callback = nullptr);
  void ShowTextEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                      engine::Transform* parent, const std::string& parameter, const EffectCallback& callback = nullptr);
  void HideEffect(engine::SceneObject* obj);

  // Camera.
  void SetCamera(engine::Vec3 pos);
  void SetMandatoryCamera(engine::Vec3 pos);
  void SetMandatoryCameraRota(engine::Vec3 rota);
  void SetMandatoryCameraLocalPos(engine::Vec3 pos);
  void SetFieldOfView(float view, float time);
  float GetFieldOfView();
  engine::Vec3 GetCameraPos();
  void SetCameraDepth(float depth);
  void SetCameraParent(engine::Transform* tran);
  void AnimSetToLocalPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void AnimSetToRota(engine::Vec3 rota, float time, Callback callback);
  void ThirdPersonCameraRota(engine::Vec3 fl);
  void SwitchCameraEnable(bool bo);
  void SetCamProjection(bool bo);
  void SetClearFlags(int type);
  void ShakeCamera(float seconds, float strength);
  void SetAnimCamera(engine::Vec3 pos, float time, Callback callback);
  void SetAnimCamera2(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void SetAnimCamera2(engine::Vec3 pos);
  void SetAnimCameraPosRota2(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void FixedUpdata();

  // Math, text and dates.
  engine::Vec3 GetIntersectionXZ(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                 engine::Vec3 lineBEnd);
  engine::Vec3 GetIntersectionXY(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                 engine::Vec3 lineBEnd);
  engine::Vec3 RotaFormCenterXZ(float angle, engine::Vec3 q);
  engine::Vec3 RotaFormCenterXY(float angle, engine::Vec3 q);
  engine::Vec2 RotaFormCenterXY(float angle, engine::Vec2 q);
  // The panel position of a world point seen by the main camera; (0, 0) without one.
  engine::Vec2 Pos3D2Panel(engine::Vec3 pos3d);
  bool IsInSidePloy(std::span<const engine::Vec2> points, engine::Vec2 chkP);
  int Str2Int(std::string_view str);
  float Str2Float(std::string_view str);
  std::string DateTime2String(const DateTime& date);
  DateTime String2DateTime(std::string_view str);
  engine::Vec3 rtRoundLine(engine::Vec3 line, engine::Vec3 p, float Aplha);
  engine::Vec2 GetPanelReferenceResolution();

  MainMono* Com = nullptr;              // the scene entry component
  std::unique_ptr<PictureHandle> PH;    // screenshots and pictures
  std::unique_ptr<DelayHandle> DH;      // delayed calls
  std::unique_ptr<AudioHandle> AH;      // music and sounds
  std::unique_ptr<EffectHandle> EH;     // particle effects
  std::unique_ptr<CameraHandle> CaH;    // the main camera
  std::unique_ptr<MathHandle> MH;       // math, text and dates

  const MainMonoRefs& Refs() const { return m_refs; }

 private:
  ToolsManager() = default;
  // The reference height of the panel canvas's scaler.
  float PanelReferenceHeight() const;

  MainMonoRefs m_refs;               // the entry component's scene references
  ToolsPlayServices m_playServices;  // what gameplay reaches through PlayServices
};

}  // namespace proQuillo
