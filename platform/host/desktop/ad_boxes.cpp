/*
 * Creates the ad boxes once, hidden, and later shows them by setting their size, text or time and
 * activating them. Build has to run first; while a box's reference is empty, its show and close
 * calls do nothing. The interstitial and the splash each have a countdown that Tick runs down.
 * Their close buttons set it to zero and call Tick, so both ways of closing take the same path.
 */
#include "platform/host/desktop/ad_boxes.h"

#include "engine/locale/locale.h"
#include "platform/host/const.h"
#include "platform/host/desktop/host_ui.h"

namespace AndroidInvoke::desktop {

namespace {
constexpr float kBannerHeight = 170;  // canvas units of the full banner
const engine::Color kAdColour{0.98f, 0.82f, 0.25f, 0.95f};
const engine::Color kAdText{0.2f, 0.15f, 0.05f, 1};

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void AdBoxes::Build(engine::SceneObject& canvas) {
  const Const& names = Const::Instance();

  engine::SceneObject* banner = Box(canvas, names.Banner(), {{0, 0}, {1, 0}, {0, kBannerHeight}, {0, kBannerHeight / 2}},
                                    kAdColour, false);
  Label(*banner, "Text", "广告 banner", 44, kAdText);
  banner->SetActive(false);
  banner_ = banner;

  engine::SceneObject* inters = Box(canvas, names.Interstitial(), Fill(), {0, 0, 0, 0.6f}, true);
  engine::SceneObject* card = Box(*inters, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {860, 1200}, {0, 0}}, kAdColour, true);
  interstitialLabel_ = Label(*card, "Text", "", 56, kAdText);
  // Tick(0) hides the box at once, as 0 - 0 is already not above zero, and takes no time from the
  // splash's countdown. The button captures this, so the AdBoxes must outlive it.
  ButtonBox(*card, "Close", "X", {{1, 1}, {1, 1}, {120, 120}, {-80, -80}}, [this] { interstitialLeft_ = 0; Tick(0); });
  inters->SetActive(false);
  interstitial_ = inters;

  engine::SceneObject* splash = Box(canvas, "splash", Fill(), kAdColour, true);
  Label(*splash, "Text", "开屏广告  splash", 72, kAdText);
  ButtonBox(*splash, "Close", "X", {{1, 1}, {1, 1}, {140, 140}, {-110, -110}}, [this] { splashLeft_ = 0; Tick(0); });
  splash->SetActive(false);
  splash_ = splash;

  engine::SceneObject* express = Box(canvas, names.Express(), Fill(), kAdColour, false);
  Label(*express, "Text", "原生广告 express", 48, kAdText);
  express->SetActive(false);
  express_ = express;
}

void AdBoxes::ShowBanner(int percentHeight, bool native) {
  if (!banner_) return;
  if (auto* rect = RectOf(banner_)) {
    // At 50 percent the height is 170 * 50 / 100 = 85 and the offset 42.5. The offset follows the
    // height so that the box keeps standing on the bottom edge.
    const float height = kBannerHeight * static_cast<float>(percentHeight) / 100.0f;
    rect->SetSizeDelta({0, height});
    rect->SetAnchoredPosition({0, height / 2});
  }
  if (auto* label = banner_->GetTransform().Find("Text")) {
    if (auto* text = label->GetObject().GetComponent<engine::Text>()) text->SetText(native ? "原生广告 native banner" : "广告 banner");
  }
  banner_->SetActive(true);
}

void AdBoxes::CloseBanner() {
  if (banner_) banner_->SetActive(false);
}

bool AdBoxes::BannerShowing() const { return banner_ && banner_->ActiveSelf(); }

void AdBoxes::ShowInterstitial(float seconds, bool native) {
  if (!interstitial_) return;
  if (interstitialLabel_)
    // The ad's name is put together here, so it is translated here; the label shows it as set.
    interstitialLabel_->SetText(engine::Locale::Get().Translate(native ? "原生插屏广告" : "插屏广告") + "  " +
                                Const::Instance().Interstitial());
  // Showing it again while it is up starts the countdown afresh.
  interstitialLeft_ = seconds;
  interstitial_->SetActive(true);
}

void AdBoxes::ShowSplash(float seconds) {
  if (!splash_) return;
  splashLeft_ = seconds;
  splash_->SetActive(true);
}

void AdBoxes::ShowExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  auto* rect = RectOf(express_);
  if (!rect) return;
  // Anchors count upwards from the bottom, hence the 1 - top below, and dividing by 2000 gives
  // half a side. Top 700, left 500, width 800 and height 400 give a centre of (0.5, 0.7) from the
  // top left, so the anchors run from (0.1, 0.1) to (0.9, 0.5).
  const float left = static_cast<float>(percentLeft) / 1000, top = static_cast<float>(percentTop) / 1000;
  const float halfW = static_cast<float>(percentWidth) / 2000, halfH = static_cast<float>(percentHeight) / 2000;
  rect->SetAnchorMin({left - halfW, 1 - top - halfH});
  rect->SetAnchorMax({left + halfW, 1 - top + halfH});
  // With no extra size and no offset, the box fills exactly the rectangle between its anchors.
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
  express_->SetActive(true);
}

void AdBoxes::CloseExpress() {
  if (express_) express_->SetActive(false);
}

bool AdBoxes::ExpressShowing() const { return express_ && express_->ActiveSelf(); }

bool AdBoxes::IsModal() const {
  return (interstitial_ && interstitial_->ActiveSelf()) || (splash_ && splash_->ActiveSelf());
}

void AdBoxes::Tick(float unscaledDelta) {
  // The subtraction comes last in the condition, so time runs down only while the box is up.
  if (interstitial_ && interstitial_->ActiveSelf() && (interstitialLeft_ -= unscaledDelta) <= 0)
    interstitial_->SetActive(false);
  if (splash_ && splash_->ActiveSelf() && (splashLeft_ -= unscaledDelta) <= 0) splash_->SetActive(false);
}

}  // namespace AndroidInvoke::desktop
