#include "platform/native/desktop_host.h"

#include "platform/native/sdk_library.h"

namespace tuvogame {

namespace {

DesktopHostHooks g_hooks;  // the registered host's hooks

// The library takes plain functions; each calls the matching hook when there is one.
const TuvoDesktopHost kTrampolines = {
    .showToast = [](const char* text) { if (g_hooks.showToast) g_hooks.showToast(text ? text : ""); },
    .vibrate = [](int ms, int amplitude) { if (g_hooks.vibrate) g_hooks.vibrate(ms, amplitude); },
    .cancelVibrate = [] { if (g_hooks.cancelVibrate) g_hooks.cancelVibrate(); },
    .isAdReady = [](const char* position) { return g_hooks.isAdReady && g_hooks.isAdReady(position ? position : "") ? 1 : 0; },
    .openAd = [](const char* position, int ticket) { if (g_hooks.openAd) g_hooks.openAd(position ? position : "", ticket); },
    .closeAd = [](const char* position) { if (g_hooks.closeAd) g_hooks.closeAd(position ? position : ""); },
    .copyToClipboard = [](const char* text) { if (g_hooks.copyToClipboard) g_hooks.copyToClipboard(text ? text : ""); },
};

// The table handed to the library: only the kinds the host offers, so the library's own
// answer (toasts on stderr, "not filled") stands in for the rest.
TuvoDesktopHost Offered(const DesktopHostHooks& hooks) {
  TuvoDesktopHost host{};
  if (hooks.showToast) host.showToast = kTrampolines.showToast;
  if (hooks.vibrate) host.vibrate = kTrampolines.vibrate;
  if (hooks.cancelVibrate) host.cancelVibrate = kTrampolines.cancelVibrate;
  if (hooks.isAdReady) host.isAdReady = kTrampolines.isAdReady;
  if (hooks.openAd) host.openAd = kTrampolines.openAd;
  if (hooks.closeAd) host.closeAd = kTrampolines.closeAd;
  if (hooks.copyToClipboard) host.copyToClipboard = kTrampolines.copyToClipboard;
  return host;
}

}  // namespace

bool DesktopHost::Register(DesktopHostHooks hooks) {
  try {
    const auto& setHost = TUVO_NATIVE(tuvogame_desktop_setHost);
    setHost.Get();
    g_hooks = std::move(hooks);
    TuvoDesktopHost host = Offered(g_hooks);
    setHost(&host);
    return true;
  } catch (const NotSupportedException&) {
    return false;
  }
}

void DesktopHost::Unregister() {
  try {
    TUVO_NATIVE(tuvogame_desktop_setHost)(nullptr);
  } catch (const NotSupportedException&) {
  }
  g_hooks = DesktopHostHooks{};
}

void DesktopHost::AdResult(int ticket, bool isSuccess, int preEcpm) {
  TUVO_NATIVE(tuvogame_desktop_adResult)(ticket, isSuccess ? 1 : 0, preEcpm);
}

void DesktopHost::AdClosed(int ticket, bool isReward) { TUVO_NATIVE(tuvogame_desktop_adClosed)(ticket, isReward ? 1 : 0); }

void DesktopHost::FocusChanged(bool focused) { TUVO_NATIVE(tuvogame_desktop_focusChanged)(focused ? 1 : 0); }

}  // namespace tuvogame
