// The update stage's screens (title, start, the offer with its buttons and progress line) read
// at 4.5:1 against what they are drawn on, in every language: each screen shown alone over the
// scene's clear colour, its labels laid over the cards and buttons under them.
#include "engine/locale/locale.h"
#include "engine/math/color.h"
#include "run_fixture.h"
#include "text_contrast.h"

namespace quillo::test {
namespace {

TEST(ScreensRead, TheUpdateStagesScreensReadInEveryLanguage) {
  GameHarness h("");
  h.Engine().LoadSceneNow("HotFix");
  h.Frames(2);
  engine::SceneObject* canvas = h.Scene().Find("Canvas");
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
