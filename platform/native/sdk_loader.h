#pragma once
// SdkLoader: brings the native SDK up, once, on the main thread at start-up: the dispatcher
// learns the main thread, the library gets the app-thread request, the library starts, and
// crash reporting registers its handlers. The library's app-thread work then runs inside
// Tuvogame_SdkLoader_dispatchAppThread, posted to the main thread whenever it asks.
#include <string>

namespace tuvogame {

class SdkLoader {
 public:
  // Returns false (logged) when the library is missing; the game runs on without it.
  static bool init();
  // True once init has brought the library up.
  static bool IsInitialized();
  // Tells the desktop library to keep its files in the game's data folder.
  static void ShareDataFolder();

 private:
  // Called by the library from any thread when it needs the main thread.
  static void CRequestAppThreadFunc();
  static inline unsigned s_initializedGeneration = 0;  // the library generation brought up, 0 for none
};

}  // namespace tuvogame
