/*
 * Asks the library about sharing and matches its answers to waiting callbacks: quickShare appends
 * one, CShareResponse takes the front one.
 */
#include "platform/native/tuvo_share.h"

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

bool TuvoShare::isEnableShare() { return TUVO_NATIVE(Tuvogame_Share_isEnableShare)() != 0; }
bool TuvoShare::isSupportShare() { return TUVO_NATIVE(Tuvogame_Share_isSupportShare)() != 0; }
bool TuvoShare::isSupportShare(SharePlatform platform) {
  return TUVO_NATIVE(Tuvogame_Share_isSupportShare2)(static_cast<int>(platform)) != 0;
}

void TuvoShare::quickShare(std::function<void(ShareResponse)> callback) {
  const auto& native = TUVO_NATIVE(Tuvogame_Share_quickShare);
  if (!callback) {
    // Nothing is queued here, so no entry waits for an answer that will not come.
    native(nullptr);
    return;
  }
  native.Get();  // a missing function leaves nothing pending
  // Queued before the library call, so an answer during that call finds its entry.
  s_cShareResponseCallbacks.push_back([callback = std::move(callback)](int result, const char* reason) {
    callback(ShareResponse{static_cast<ShareResult>(result), TuvoUtils::FromNative(reason)});
  });
  native(&CShareResponse);
}

void TuvoShare::CShareResponse(int result, const char* reason) {
  if (s_cShareResponseCallbacks.empty()) return;
  auto wrapper = std::move(s_cShareResponseCallbacks.front());
  // Removed before it runs, so a callback may call quickShare again.
  s_cShareResponseCallbacks.pop_front();
  wrapper(result, reason);
}

}  // namespace tuvogame
