#pragma once
// Game-wide platform settings: the advertisement position names of the maker's ad service,
// in the order the ad routes index them.
#include <array>
#include <string>

namespace AndroidInvoke {

class Const {
 public:
  // The one instance, built on first use (a function-local static: its creation is locked).
  static const Const& Instance();

  // "banner", "mrvb_chapin", "mrvb_video", "express".
  const std::array<std::string, 4>& GetAdPositionList() const { return m_lisAdPosition; }
  const std::string& Banner() const { return m_lisAdPosition[0]; }
  const std::string& Interstitial() const { return m_lisAdPosition[1]; }
  const std::string& RewardVideo() const { return m_lisAdPosition[2]; }
  const std::string& Express() const { return m_lisAdPosition[3]; }

 private:
  Const() = default;
  std::array<std::string, 4> m_lisAdPosition{"banner", "mrvb_chapin", "mrvb_video", "express"};
};

}  // namespace AndroidInvoke
