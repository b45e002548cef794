// The screens beside the game's panels fit their texts in every language, on a tall and a wide
// screen: the update stage's (title, start, the offer with its size, the progress line) and
// the desktop host's stand-ins (the video with its countdown, the banners, the interstitial,
// the splash, the express box, the toasts the game sends). Measured as the panels are, with
// the engine's own text layout. The update stage's screens also read at 4.5:1 against what
// they are drawn on: each shown alone over the scene's clear colour, its labels laid over the
// cards and buttons under them.
#include <functional>

#include "engine/locale/locale.h"
#include "engine/math/color.h"
#include "engine/render/screen.h"
#include "hotfix/hot_fix_mono.h"
#include "platform/host/desktop/desktop_host.h"
#include "run_fixture.h"
#include "text_contrast.h"
#include "text_fit.h"

namespace quillo::test {
namespace {

struct Size { int width, height; };

// Every label below root (shown or not) that does not fit, or that shows Chinese in English;
// gives the number measured.
int Measure(engine::SceneObject& root, const std::string& context, std::vector<std::string>& faults) {
  int measured = 0;
  const bool english = engine::Locale::Get().Language() != engine::Locale::kSourceLanguage;
  for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(true)) {
    const engine::Canvas* canvas = engine::RootCanvasOf(t->GetTransform());
    if (!canvas) continue;
    ++measured;
    std::string where = context + " " + t->GetTransform().GetParent()->GetObject().GetName() + "/" + t->GetObject().GetName() +
                        " \"" + t->GetShownText() + "\": ";
    if (std::string why = Misfit(*t, *canvas); !why.empty()) faults.push_back(where + why);
    if (english && t->localize && HasChinese(t->GetShownText())) faults.push_back(where + "shown in Chinese");
  }
  return measured;
}

// In every language on both screens: set up, then measure what set-up leaves on root.
void EveryLanguageAndScreen(GameHarness& h, const std::function<engine::SceneObject*(const std::string&)>& show,
                            int leastLabels) {
  ASSERT_NE(engine::Font::Default(), nullptr) << "the set-up script installs the CJK font";
  ASSERT_EQ(engine::Locale::Get().Available(), (std::vector<std::string>{"zh", "en"}));
  std::vector<std::string> faults;
  for (const Size s : {Size{540, 1124}, Size{1080, 1920}}) {
    engine::Screen::SetSize(s.width, s.height);
    for (const std::string& language : engine::Locale::Get().Available()) {
      ASSERT_TRUE(engine::Locale::Get().SetLanguage(language));
      h.Frames(1);
      const std::string context = language + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
      engine::SceneObject* root = show(context);
      ASSERT_NE(root, nullptr);
      EXPECT_GE(Measure(*root, context, faults), leastLabels) << context;
    }
  }
  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
  std::string all;
  for (const auto& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

// The update scene, started: its canvas, or null.
engine::SceneObject* UpdateStageCanvas(GameHarness& h) {
  h.Engine().LoadSceneNow("HotFix");
  h.Frames(2);
  return h.Scene().Find("Canvas");
}

TEST(ScreensFit, TheUpdateStagesScreensFitInEveryLanguage) {
  GameHarness h("");
  engine::SceneObject* canvas = UpdateStageCanvas(h);
  ASSERT_NE(canvas, nullptr);
  engine::Transform* offer = canvas->GetTransform().Find("PanelHotFix");
  ASSERT_NE(offer, nullptr);
  auto label = [&](const char* child) { return offer->Find(child)->GetObject().GetComponent<engine::Text>(); };
  ASSERT_TRUE(label("Text") && label("Progress"));
  EveryLanguageAndScreen(h, [&](const std::string&) {
    // The longest lines the code puts there: the size just under 4 GB, a long download with
    // failures, then its two endings (measured in turn below).
    const engine::Locale& l = engine::Locale::Get();
    label("Text")->SetText(Hotfix::HotFixSizeText(4194303));
    label("Progress")->SetText(l.Format("下载中 {0}/{1}  {2} / {3}", {"999", "999", "1023.9MB", "1023.9MB"}) +
                               l.Format("  失败 {0}", {"999"}));
    return canvas;
  }, 8);
  for (const char* ending : {"下载失败，下次启动重试", "下载完成"})
    EveryLanguageAndScreen(h, [&](const std::string&) {
      label("Progress")->SetText(engine::Locale::Get().Translate(ending));
      return &label("Progress")->GetObject();
    }, 1);
}

TEST(ScreensFit, TheDesktopHostsScreensFitInEveryLanguage) {
  GameHarness h;
  auto* desktop = h.Scene().CreateObject(AndroidInvoke::DesktopHost::kObjectName)->AddComponent<AndroidInvoke::DesktopHost>();
  h.Frames(1);
  engine::SceneObject* root = &desktop->GetObject();
  // Each stand-in in the state that fills it most, then every label measured.
  for (bool native : {false, true})
    EveryLanguageAndScreen(h, [&](const std::string&) {
      desktop->Ads().ShowBanner(100, native);
      desktop->Ads().ShowInterstitial(99, native);
      return root;
    }, 10);
  for (const char* toast : {"请先勾选同意隐私政策和用户协议，再开始游戏", "暂无视频广告，请稍后再试"})
    EveryLanguageAndScreen(h, [&](const std::string&) {
      desktop->Toast().Show(toast);
      if (!desktop->Video().IsShowing()) desktop->Video().Start(30, [](const std::string&) {});
      return root;
    }, 10);
}

TEST(ScreensRead, TheUpdateStagesScreensReadInEveryLanguage) {
  GameHarness h("");
  engine::SceneObject* canvas = UpdateStageCanvas(h);
  ASSERT_NE(canvas, nullptr);
  engine::Color clear;
  ASSERT_TRUE(engine::Color::FromHex("#0E1A33", clear));  // the title camera's background
  const char* screens[] = {"Title", "PanelStart", "PanelHotFix"};
  for (const std::string& language : engine::Locale::Get().Available()) {
    ASSERT_TRUE(engine::Locale::Get().SetLanguage(language));
    for (const char* shown : screens) {
      for (const char* screen : screens) canvas->GetTransform().Find(screen)->GetObject().SetActive(screen == shown);
      h.Frames(1);
      TextCheck check;
      check.backdrops = {clear};
      check.Walk(*canvas->GetTransform().Find(shown), language);
      EXPECT_FALSE(check.drawn.empty()) << shown << " was not walked";
      for (const std::string& f : check.faults) ADD_FAILURE() << f;
    }
  }
  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
}

}  // namespace
}  // namespace quillo::test
