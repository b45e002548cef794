#pragma once
// DesktopHost: how a desktop host (a window that can show toasts and ads, and vibrate a pad)
// registers with the desktop services library. The library then hands it every toast, ad and
// vibration the game asks for; the host answers an ad it opened with AdResult and, once the
// ad is gone, AdClosed, quoting the ticket it was given, from any thread (the answers reach
// the game on its main thread). Without a registered host the library prints toasts and
// answers ads "not filled".
//
// The hooks are called on the thread that made the request (the game's main thread).
// Register fails (false) when the library lacks the desktop extension (a phone build).
#include <functional>
#include <string>

namespace tuvogame {

struct DesktopHostHooks {
  std::function<void(const std::string& text)> showToast;
  std::function<void(int milliseconds, int amplitude)> vibrate;
  std::function<void()> cancelVibrate;
  std::function<bool(const std::string& position)> isAdReady;
  std::function<void(const std::string& position, int ticket)> openAd;
  std::function<void(const std::string& position)> closeAd;
  std::function<void(const std::string& text)> copyToClipboard;
};

class DesktopHost {
 public:
  static bool Register(DesktopHostHooks hooks);
  static void Unregister();
  static void AdResult(int ticket, bool isSuccess, int preEcpm);
  static void AdClosed(int ticket, bool isReward);
  // The window gained or lost the focus: the game's foreground/background and music listeners.
  static void FocusChanged(bool focused);
};

}  // namespace tuvogame
