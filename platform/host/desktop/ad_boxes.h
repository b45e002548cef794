#pragma once
// The desktop host's advertisements other than the rewarded video, drawn as labelled boxes
// where a phone would show them, each named after its ad position (Const): the banner along
// the bottom, the interstitial in the middle over a dimmed game, the splash over the whole
// screen, and the express box in the rectangle the game gives.
//
// The banner and the express box leave the pointer to the game (they sit over panels the
// player still has to use); the interstitial and the splash take it until they close, by
// their close button or by themselves after their time.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace AndroidInvoke::desktop {

class AdBoxes {
 public:
  void Build(engine::SceneObject& canvas);

  // percentHeight: of the full banner height (100: the full banner).
  void ShowBanner(int percentHeight, bool native);
  void CloseBanner();
  bool BannerShowing() const;
  void ShowInterstitial(float seconds, bool native);
  void ShowSplash(float seconds);
  // A rectangle in thousandths of the screen: its centre at (left, top) from the top-left
  // corner, as the result panels measure their box.
  void ShowExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight);
  void CloseExpress();
  bool ExpressShowing() const;
  // True while a box that takes the pointer is up.
  bool IsModal() const;
  void Tick(float unscaledDelta);

 private:
  engine::Ref<engine::SceneObject> banner_, bannerLabel_, interstitial_, splash_, express_;
  engine::Ref<engine::Text> interstitialLabel_;
  float interstitialLeft_ = 0, splashLeft_ = 0;  // seconds until they close by themselves
};

}  // namespace AndroidInvoke::desktop
