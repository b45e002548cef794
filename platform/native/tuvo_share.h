#pragma once
// TuvoShare: sharing through the native SDK library. The library's share callback carries no
// key, so pending shares wait in posting order and each answer goes to the oldest one.
#include <functional>
#include <list>
#include <string>

namespace tuvogame {

enum class SharePlatform { WeChat = 1, WeChat_Circle = 2, WeChat_Favorite = 3, QQ = 4, QZONE = 5 };
enum class ShareResult { Success = 0, Fail = 1, Cancel = 2 };

struct ShareResponse {
  ShareResult shareResult = ShareResult::Success;  // how the share ended
  std::string reason;                              // the library's text
};

class TuvoShare {
 public:
  static bool isEnableShare();
  static bool isSupportShare();
  static bool isSupportShare(SharePlatform platform);
  // Without a callback the library receives no function.
  static void quickShare(std::function<void(ShareResponse)> callback);

 private:
  static void CShareResponse(int result, const char* reason);
  static inline std::list<std::function<void(int, const char*)>> s_cShareResponseCallbacks;  // pending, oldest first
};

}  // namespace tuvogame
