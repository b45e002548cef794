/*
 * Passes calls from game code on to the services it owns, and does resource loading, object
 * destruction and number tweens itself. SetComponent must come before Init: the first stores the
 * scene references, the second hands them to newly built services. The service pointers stay null
 * until then, so forwards test them and an early call is dropped or answered with null or zero.
 * Math helpers that need no stored state go to static functions and work at any time.
 */
#include "game/play/tools_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "game/play/main_mono_pictures.h"
#include "game/play/resource_kind.h"
#include "game/play/scrambler.h"

namespace proQuillo {
namespace {

void LogMissing(const std::string& str) {
  engine::Log::Info("MainManager __ResourcesLoad Resources load " + str + " is null");
}

}  // namespace

// A missing canvas and a canvas without a scaler end in the same logged fallback. The log text
// spells the number out, so it has to be edited together with the constant.
float ToolsManager::PanelReferenceHeight() const {
  engine::Transform* canvas = m_refs.m_tranCanvas.Get();
  engine::CanvasScaler* scaler = canvas ? canvas->GetObject().GetComponent<engine::CanvasScaler>() : nullptr;
  if (!scaler) {
    engine::Log::Error("ToolsManager Init: no canvas scaler on the panel canvas; panels assumed 2248 high");
    return MathHandle::kPanelReferenceHeight;
  }
  return scaler->referenceResolution.y;
}

ToolsManager& ToolsManager::Instance() {
  // Never destroyed: the delayed-call handler stays registered with the hub for the process.
  static ToolsManager* instance = new ToolsManager();
  return *instance;
}

// This only stores the values. Services receive them in Init, so calling this later does not by
// itself pass new references on.
void ToolsManager::SetComponent(MainMono* com, const MainMonoRefs& refs) {
  Com = com;
  m_refs = refs;
}

// Each service gets its references before its own Init runs, and that order has to hold when a
// service is added. Calling this again discards the old services along with whatever state they
// held.
void ToolsManager::Init() {
  PH = std::make_unique<PictureHandle>();
  PH->SetCom(Com, m_refs);
  DH.reset();  // the old handler leaves the hub before the new one joins
  DH = std::make_unique<DelayHandle>();
  AH = std::make_unique<AudioHandle>();
  AH->SetCom(Com, m_refs);
  AH->Init();
  EH = std::make_unique<EffectHandle>();
  EH->SetCom(Com, m_refs);
  EH->Init();
  // Assignment alone would construct the new handler while the old one still existed, since
  // make_unique finishes before the old pointer is released. Resetting first makes sure the old
  // camera handler is gone.
  CaH.reset();
  CaH = std::make_unique<CameraHandle>();
  CaH->SetCom(Com, m_refs);
  MH = std::make_unique<MathHandle>();
  MH->SetCom(Com);
  // The screen size is passed as it is at this moment. Nothing else in this class passes it to the
  // math service again.
  MH->Init(PanelReferenceHeight(), static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  // Installed last, so the services exist by the time gameplay is given this way in. The pointer
  // to a member stays valid because the facade is never destroyed.
  PlayServices::Install(&m_playServices);
}

// The services are told to clear themselves but are not freed, so forwards still reach them
// afterwards. The math service is not part of this.
void ToolsManager::RemoveAtAll() {
  if (PH) PH->RemoveAtAll();
  if (DH) DH->RemoveAtAll();
  if (AH) AH->RemoveAtAll();
  if (EH) EH->RemoveAtAll();
  if (CaH) CaH->RemoveAtAll();
}

void ToolsManager::RemoveAtAllEffect() {
  if (EH) EH->RemoveAtAll();
}

engine::SceneObject* ToolsManager::ResourcesLoad(const std::string& str, engine::Vec3 pos, engine::Quat rota,
                                                 engine::Transform* parent) {
  engine::Engine* e = engine::Engine::Current();
  ResourceKind kind = FindResourceKind(str);
  // Having no current engine is logged with the same message as an unknown path, so that message
  // does not prove the resource is absent.
  if (!e || kind == ResourceKind::None) {
    LogMissing(str);
    return nullptr;
  }
  if (kind != ResourceKind::Object) return nullptr;
  engine::SceneObject* source = e->GetTemplates().Load(str);  // a broken template is logged there
  if (!source) return nullptr;
  // The template itself is left untouched and stays with the engine; the caller gets a separate
  // object, placed in the current scene.
  return e->GetScene().Instantiate(*source, pos, rota, parent);
}

engine::SceneObject* ToolsManager::ResourcesLoad(const std::string& str) {
  // No turn at all: an all-zero quaternion would be no rotation the engine can apply.
  return ResourcesLoad(str, {0, 0, 0}, engine::Quat::Identity(), nullptr);
}

std::shared_ptr<engine::Texture> ToolsManager::ResourcesLoadTexture(const std::string& str) {
  // One test covers both an unknown path and a resource of another kind, so the caller cannot tell
  // them apart.
  if (FindResourceKind(str) != ResourceKind::Texture) return nullptr;
  return engine::Texture::LoadResource(str);
}

std::shared_ptr<engine::Material> ToolsManager::ResourcesLoadMaterial(const std::string& str) {
  ResourceKind kind = FindResourceKind(str);
  if (kind == ResourceKind::None) {
    LogMissing(str);
    return nullptr;
  }
  // The path exists but names something else, which gives null without a log line.
  if (kind != ResourceKind::Material) return nullptr;
  return engine::Material::LoadCopy(str);
}

// The object's own scene does the destroying, and an object that belongs to no scene is left
// alone.
void ToolsManager::DestroyObj(engine::SceneObject* obj) {
  if (obj && obj->GetScene()) obj->GetScene()->Destroy(obj);
}

// The component itself is handed to the scene, not the object that carries it. To remove the whole
// object, use the other overload.
void ToolsManager::DestroyObj(engine::Component* obj) {
  if (obj && obj->GetScene()) obj->GetScene()->Destroy(obj);
}

// The comparison uses the object's own flag, not its effective visibility. Switching on an object
// that is already flagged active under a hidden parent therefore does nothing.
void ToolsManager::SwitchObj(engine::SceneObject* obj, bool bo) {
  if (obj && obj->ActiveSelf() != bo) obj->SetActive(bo);
}

engine::Tween ToolsManager::NumChange(float statr, float end, float time, std::function<void(float)> action) {
  // The current number lives on the heap because the tween keeps using both lambdas after this
  // function has returned. Each holds a share, so the number lasts as long as either lambda. Going
  // from 0 to 10, the getter first reports 0 and then whatever the setter stored last.
  auto value = std::make_shared<float>(statr);
  return engine::Tweens::Float([value] { return *value; },
                               [value, action = std::move(action)](float v) {
                                 *value = v;
                                 // The action is optional; without one the tween still runs and
                                 // only the stored number changes.
                                 if (action) action(v);
                               },
                               end, time);
}

bool ToolsManager::EncryptFile(const std::string& resFile) { return ScrambleFile(resFile); }

// The same call also encodes, since XOR with an unchanged key undoes itself. The result is the
// caller's own vector, not a copy.
std::vector<uint8_t>& ToolsManager::Decode(std::vector<uint8_t>& data_bytes) { return ScrambleBytes(data_bytes); }

// Unlike saving and reading below, this does not go through the picture service. It needs the host
// reference from SetComponent, but not Init.
void ToolsManager::GetPictrue(int index, engine::RawImage* raw) {
  engine::Component* host = m_refs.host.Get();
  if (!host) {
    engine::Log::Error("ToolsManager GetPictrue: no entry component to run on");
    return;
  }
  MainMonoPictures::ReadPictrue(*host, index, raw);
}

void ToolsManager::SavePictrue(const engine::Texture& tex2D, const std::string& pathOrName) {
  if (PH) PH->SavePictrue(tex2D, pathOrName);
}

void ToolsManager::SavePictrue(engine::RenderTexture& rt, const std::string& pathOrName) {
  if (PH) PH->SavePictrue(rt, pathOrName);
}

std::shared_ptr<engine::Texture> ToolsManager::ReadPictrue(const std::string& path, engine::Vec2 size) {
  return PH ? PH->ReadPictrue(path, size) : nullptr;
}

// A null result means there is no delay service and the callback has been dropped, so work that
// must happen cannot rely on it before Init.
std::shared_ptr<strDelay> ToolsManager::DelayCall(float time, Callback callback) {
  return DH ? DH->DelayCall(time, std::move(callback)) : nullptr;
}

std::shared_ptr<strDelay> ToolsManager::DelayCallUnScale(float time, Callback callback) {
  return DH ? DH->DelayCallUnScale(time, std::move(callback)) : nullptr;
}

void ToolsManager::RemoveDelay(const std::shared_ptr<strDelay>& data) {
  if (DH) DH->RemoveDelay(data);
}

void ToolsManager::RemoveAllDelay() {
  if (DH) DH->RemoveAtAll();
}

void ToolsManager::ShowDelayLog() {
  if (DH) DH->ShowDelayLog();
}

void ToolsManager::PlayBgAudio(int index, bool /*loop*/) {
  if (AH) AH->PlayBGIndex(index);
}

void ToolsManager::PlayAudio(int index, bool loop, float pitch) {
  if (AH) AH->PlayIndex(index, loop, pitch);
}

void ToolsManager::StopAudio(int index) {
  if (AH) AH->StopIndex(index);
}

void ToolsManager::StopAudtioAtAll() {
  if (AH) AH->StopAtAll();
}

void ToolsManager::SwitchBgAudio(bool bo) {
  if (AH) AH->SwitchBgAudio(bo);
}

void ToolsManager::SwitchAudioAtAll(bool bo) {
  if (AH) AH->SwitchAudioAtAll(bo);
}

std::shared_ptr<engine::AudioClip> ToolsManager::GetAudio(int index) { return AH ? AH->GetAudio(index) : nullptr; }

// Without the effect service the result is null and the callback is not passed to anyone, so
// callers must test the pointer before using the object.
engine::SceneObject* ToolsManager::ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                              float lifeSeconds, engine::Transform* parent,
                                              const EffectCallback& callback) {
  return EH ? EH->ShowEffect(name, pos, rota, lifeSeconds, parent, callback) : nullptr;
}

engine::SceneObject* ToolsManager::ShowEffectPool(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                                  float lifeSeconds, engine::Transform* parent,
                                                  const EffectCallback& callback) {
  return EH ? EH->ShowEffectPool(name, pos, rota, lifeSeconds, parent, callback) : nullptr;
}

void ToolsManager::ShowTextEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                  engine::Transform* parent, const std::string& parameter,
                                  const EffectCallback& callback) {
  if (EH) EH->ShowTextEffect(name, pos, rota, lifeSeconds, parent, parameter, callback);
}

void ToolsManager::HideEffect(engine::SceneObject* obj) {
  if (EH) EH->HideEffect(obj);
}

void ToolsManager::ShakeCamera(float seconds, float strength) {
  if (CaH) CaH->Shake(seconds, strength);
}
void ToolsManager::SetCamera(engine::Vec3 pos) {
  if (CaH) CaH->SetCameraPos(pos);
}
void ToolsManager::SetMandatoryCamera(engine::Vec3 pos) {
  if (CaH) CaH->SetMandatoryCamera(pos);
}
void ToolsManager::SetMandatoryCameraRota(engine::Vec3 rota) {
  if (CaH) CaH->SetMandatoryCameraRota(rota);
}
void ToolsManager::SetMandatoryCameraLocalPos(engine::Vec3 pos) {
  if (CaH) CaH->SetMandatoryCameraLocalPos(pos);
}
void ToolsManager::SetFieldOfView(float view, float time) {
  if (CaH) CaH->SetFieldOfView(view, time);
}
// Before Init this gives 0, which means no camera service rather than a real angle.
float ToolsManager::GetFieldOfView() { return CaH ? CaH->GetFieldOfView() : 0.0f; }
engine::Vec3 ToolsManager::GetCameraPos() { return CaH ? CaH->GetCameraPos() : engine::Vec3{0, 0, 0}; }
void ToolsManager::SetCameraDepth(float depth) {
  if (CaH) CaH->SetCameraDepth(depth);
}
void ToolsManager::SetCameraParent(engine::Transform* tran) {
  if (CaH) CaH->SetCameraParent(tran);
}
void ToolsManager::AnimSetToLocalPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  if (CaH) CaH->AnimSetToLocalPosRota(pos, time, rota, std::move(callback));
}
void ToolsManager::AnimSetToRota(engine::Vec3 rota, float time, Callback callback) {
  if (CaH) CaH->AnimSetToRota(rota, time, std::move(callback));
}
void ToolsManager::ThirdPersonCameraRota(engine::Vec3 fl) {
  if (CaH) CaH->ThirdPersonCameraRota(fl);
}
void ToolsManager::SwitchCameraEnable(bool bo) {
  if (CaH) CaH->SwitchCameraEnable(bo);
}
void ToolsManager::SetCamProjection(bool bo) {
  if (CaH) CaH->SetCamProjection(bo);
}
void ToolsManager::SetClearFlags(int type) {
  if (CaH) CaH->SetClearFlags(type);
}
// The camera service uses different names for these moves. This one and the four-argument
// SetAnimCamera2 both reach AnimSetToPos, the latter with a rotation added. The one-argument
// SetAnimCamera2 reaches AnimSetToPos2, and SetAnimCameraPosRota2 reaches AnimSetToPosRota.
void ToolsManager::SetAnimCamera(engine::Vec3 pos, float time, Callback callback) {
  if (CaH) CaH->AnimSetToPos(pos, time, std::move(callback));
}
void ToolsManager::SetAnimCamera2(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  if (CaH) CaH->AnimSetToPos(pos, time, rota, std::move(callback));
}
void ToolsManager::SetAnimCamera2(engine::Vec3 pos) {
  if (CaH) CaH->AnimSetToPos2(pos);
}
void ToolsManager::SetAnimCameraPosRota2(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  if (CaH) CaH->AnimSetToPosRota(pos, time, rota, std::move(callback));
}
// Only the camera service takes part in this step, and nothing in this class calls it, so the step
// has to be driven from outside.
void ToolsManager::FixedUpdata() {
  if (CaH) CaH->FixedUpdata();
}

engine::Vec3 ToolsManager::GetIntersectionXZ(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                             engine::Vec3 lineBEnd) {
  // The function is static, so no math service object is needed and the call works before Init.
  // The same holds for the other helpers below that name MathHandle directly.
  return MathHandle::GetIntersectionXZ(lineAStart, lineAEnd, lineBStart, lineBEnd);
}
engine::Vec3 ToolsManager::GetIntersectionXY(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                             engine::Vec3 lineBEnd) {
  return MathHandle::GetIntersectionXY(lineAStart, lineAEnd, lineBStart, lineBEnd);
}
engine::Vec3 ToolsManager::RotaFormCenterXZ(float angle, engine::Vec3 q) { return MathHandle::RotaFormCenterXZ(angle, q); }
engine::Vec3 ToolsManager::RotaFormCenterXY(float angle, engine::Vec3 q) { return MathHandle::RotaFormCenterXY(angle, q); }
engine::Vec2 ToolsManager::RotaFormCenterXY(float angle, engine::Vec2 q) { return MathHandle::RotaFormCenterXY(angle, q); }
engine::Vec2 ToolsManager::Pos3D2Panel(engine::Vec3 pos3d) {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return {0, 0};
  // The point goes from world to viewport coordinates and then to the panel, using the screen size
  // read on this call rather than the one given to Init.
  return MathHandle::Pos3D2Panel(cam->WorldToViewportPoint(pos3d), static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height()));
}
bool ToolsManager::IsInSidePloy(std::span<const engine::Vec2> points, engine::Vec2 chkP) {
  return MathHandle::IsInSidePloy(points, chkP);
}
int ToolsManager::Str2Int(std::string_view str) { return MathHandle::Str2Int(str); }
float ToolsManager::Str2Float(std::string_view str) { return MathHandle::Str2Float(str); }
std::string ToolsManager::DateTime2String(const DateTime& date) { return MathHandle::DateTime2String(date); }
DateTime ToolsManager::String2DateTime(std::string_view str) { return MathHandle::String2DateTime(str); }
engine::Vec3 ToolsManager::rtRoundLine(engine::Vec3 line, engine::Vec3 p, float Aplha) {
  return MathHandle::rtRoundLine(line, p, Aplha);
}
// This one needs the numbers stored by Init, unlike its static neighbours. Test for zero before
// dividing by the result.
engine::Vec2 ToolsManager::GetPanelReferenceResolution() { return MH ? MH->GetPanelReferenceResolution() : engine::Vec2{0, 0}; }

}  // namespace proQuillo
