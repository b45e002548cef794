/*
 * Ties the update scene's panels and buttons to HotFixManager and runs that driver's fetches and
 * waits as routines of this component. Creation resolves the panels and hooks the buttons; presses
 * go to the driver, and the show methods put its sizes and counts on screen. A panel, button or
 * label that is not found stays an empty reference, which is tested before use. Fetch results
 * arrive after the starting call has returned, so callbacks own what they need.
 */
#include "hotfix/hot_fix_mono.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/locale/locale.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/web/web.h"
#include "hotfix/ab_handle.h"
#include "hotfix/hot_fix_manager.h"
#include "platform/native/tuvo_thread.h"

namespace Hotfix {

namespace {
using engine::Log;

// value to the given decimals, halves away from zero, no digit grouping.
std::string Decimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  char text[64];
  // Rounding comes first because printf rounds an exact tie to even by default: 2.5 with 0
  // decimals would print "2", while std::round makes it 3.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::round(value * scale) / scale);
  return text;
}

std::string Megabytes(int64_t bytes) { return Decimals(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + "MB"; }

// Null when the panel, the child or its Text component is missing, so callers test the result
// before setting text.
engine::Text* LabelUnder(engine::SceneObject* panel, std::string_view child) {
  if (!panel) return nullptr;
  engine::Transform* t = panel->GetTransform().Find(child);
  return t ? t->GetObject().GetComponent<engine::Text>() : nullptr;
}

void SetActive(engine::Transform* t, bool active) {
  if (t) t->GetObject().SetActive(active);
}
}  // namespace

std::string HotFixSizeText(int32_t size) {
  const float x = static_cast<float>(size / 8);
  if (size < 8192) return Decimals(x, 0) + "KB";
  if (size < 4194304) return engine::Locale::Get().Format("本次更新共需要更新内容：{0}MB", {Decimals(x * 0.0009765625f, 1)});
  return Decimals(x * 9.536743e-7f, 2) + "GB";
}

void HotFixMono::OnCreate() {
  tuvogame::TuvoThread::init();
  // The first Instance call makes the driver and runs its Init, so this line can do both before
  // the component is handed over.
  HotFixManager::Instance().SetCom2ABHandle(this);
  engine::Scene* scene = GetScene();
  // An active root of that name, the rest through its transforms: a panel the scene starts
  // hidden is found as well (a scene path sees active objects only).
  auto find = [scene](std::string_view path) -> engine::SceneObject* {
    // Splits at the first slash: "Canvas/PanelStart/Button" looks for a root "Canvas", then
    // "PanelStart/Button" below it. When that root lacks the rest, the loop goes on to the next
    // root of the same name.
    const size_t slash = path.find('/');
    for (engine::SceneObject* root : scene->Roots()) {
      if (root->GetName() != path.substr(0, slash) || !root->ActiveInHierarchy()) continue;
      if (slash == std::string_view::npos) return root;
      if (engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetObject();
    }
    return nullptr;
  };
  auto button = [&](const char* path) {
    engine::SceneObject* o = find(path);
    return engine::Ref<engine::Button>(o ? o->GetComponent<engine::Button>() : nullptr);
  };
  panelStart = engine::Ref<engine::SceneObject>(find("Canvas/PanelStart"));
  panelHotFix = engine::Ref<engine::SceneObject>(find("Canvas/PanelHotFix"));
  m_btnHotfixStart = button("Canvas/PanelStart/Button");
  m_btnDownload = button("Canvas/PanelHotFix/Download");
  m_btnStart = button("Canvas/PanelHotFix/Start");
  // Hidden until ShowPanelHotFix. The buttons inside are already resolved and get their listeners
  // while the panel is inactive.
  if (panelHotFix) panelHotFix->SetActive(false);
  if (m_btnHotfixStart) m_btnHotfixStart->onClick.AddListener(engine::Handler<>(this, &HotFixMono::HotFixStart));
  if (m_btnDownload) m_btnDownload->onClick.AddListener(engine::Handler<>(this, &HotFixMono::HotFixDowmload));
  if (m_btnStart) m_btnStart->onClick.AddListener(engine::Handler<>(this, &HotFixMono::StartGame));
}

void HotFixMono::HotFixStart() {
  // One press starts one flow: the button leaves while it runs.
  if (m_btnHotfixStart) m_btnHotfixStart->SetInteractable(false);
  HotFixManager::Instance().HotFixStart();
}

void HotFixMono::StartGame() { HotFixManager::Instance().StartGame(); }

void HotFixMono::HotFixDowmload() { HotFixManager::Instance().DownloadRes(); }

// Trades the start panel for the offer and hides the "Progress" label, which stays away until
// ShowProgress turns it on.
void HotFixMono::ShowPanelHotFix(int32_t size) {
  if (!panelHotFix) return;
  if (panelStart) panelStart->SetActive(false);
  panelHotFix->SetActive(true);
  SetActive(panelHotFix->GetTransform().Find("Progress"), false);
  if (engine::Text* label = LabelUnder(panelHotFix.Get(), "Text")) label->SetText(HotFixSizeText(size));
}

void HotFixMono::ShowProgress(const HotFixProgress& p) {
  if (!panelHotFix) return;
  engine::Transform& panel = panelHotFix->GetTransform();
  // An empty list has done and total both 0, so the counts cannot tell running from finished and
  // the driver's flag decides. With 3 of 3 done the closing text shows, whatever the flag says.
  const bool running = p.done < p.total || (p.total == 0 && HotFixManager::Instance().IsDownloading());
  SetActive(panel.Find("Download"), false);
  SetActive(panel.Find("Start"), false);
  SetActive(panel.Find("Progress"), true);
  if (engine::Text* label = LabelUnder(panelHotFix.Get(), "Progress")) {
    // Put together from counts, so translated here; the label shows it as set.
    const engine::Locale& locale = engine::Locale::Get();
    // For 2 of 5 archives and 1572864 of 10485760 bytes, the untranslated text reads "下载中 2/5
    // 1.5MB / 10.0MB".
    std::string text = locale.Format("下载中 {0}/{1}  {2} / {3}", {std::to_string(p.done), std::to_string(p.total),
                                                                  Megabytes(p.bytesDone), Megabytes(p.bytesTotal)});
    if (p.failed > 0) text += locale.Format("  失败 {0}", {std::to_string(p.failed)});
    // Replaces the whole line, counts and failure suffix included, once nothing is running.
    if (!running) text = locale.Translate(p.failed > 0 ? "下载失败，下次启动重试" : "下载完成");
    label->SetText(text);
  }
}

// The empty action is dropped here because WaitRoutine calls it without a test, and calling an
// empty std::function throws.
void HotFixMono::WaitCall(std::function<void()> action, int32_t time) {
  if (!action) return;
  StartRoutine(WaitRoutine(std::move(action), time));
}

void HotFixMono::GetText(const std::string& pathf, std::function<void(std::string)> callback) {
  StartRoutine(engine::FetchText(this, pathf, std::move(callback)));
}

void HotFixMono::GetPathByte(const std::string& path, const std::string& Name,
                             std::function<void(std::optional<std::string>, std::string)> callback) {
  // Name is copied into the callback since the caller's string may be gone when the reply comes.
  // Handing it back lets one callback serve several files.
  StartRoutine(engine::FetchBytes(this, path, [Name, callback](std::optional<std::string> bytes) {
    if (callback) callback(std::move(bytes), Name);
  }));
}

void HotFixMono::GetPathStream(const std::string& path, const std::string& Name, engine::WebBodySink sink,
                               std::function<void(bool, std::string)> callback) {
  StartRoutine(engine::FetchToSink(this, path, std::move(sink), [Name, callback](bool ok) {
    if (callback) callback(ok, Name);
  }));
}

// Parameters are taken by value so that they live in the coroutine's frame; a reference to
// WaitCall's argument would dangle once WaitCall returned during the wait.
engine::Routine HotFixMono::WaitRoutine(std::function<void()> action, int32_t time) {
  co_await engine::WaitSeconds{static_cast<float>(time)};
  action();
}

}  // namespace Hotfix
