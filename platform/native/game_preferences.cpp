/*
 * Forwards each preference call to the matching function of the native library and keeps no state
 * of its own. Keys and texts cross as C strings without a length, so anything after an embedded
 * null character is lost, and booleans cross as 1 or 0.
 */
#include "platform/native/game_preferences.h"

#include <cstdlib>

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

int GamePreferences::getInt(const std::string& key, int defaultValue) {
  return TUVO_NATIVE(Tuvogame_GamePreferences_getInt)(key.c_str(), defaultValue);
}
void GamePreferences::setInt(const std::string& key, int value, bool flush) {
  TUVO_NATIVE(Tuvogame_GamePreferences_setInt)(key.c_str(), value, flush ? 1 : 0);
}
float GamePreferences::getFloat(const std::string& key, float defaultValue) {
  return TUVO_NATIVE(Tuvogame_GamePreferences_getFloat)(key.c_str(), defaultValue);
}
void GamePreferences::setFloat(const std::string& key, float value, bool flush) {
  TUVO_NATIVE(Tuvogame_GamePreferences_setFloat)(key.c_str(), value, flush ? 1 : 0);
}
std::string GamePreferences::getString(const std::string& key, const std::string& defaultValue) {
  // The allocator is passed along so that the returned text can be released with free on this
  // side. The text is copied into a std::string first, since the pointer is dead after the free.
  char* text = TUVO_NATIVE(Tuvogame_GamePreferences_getString)(key.c_str(), defaultValue.c_str(),
                                                                TuvoUtils::createStringDelegate);
  std::string result = TuvoUtils::FromNative(text);
  std::free(text);
  return result;
}
void GamePreferences::setString(const std::string& key, const std::string& value, bool flush) {
  TUVO_NATIVE(Tuvogame_GamePreferences_setString)(key.c_str(), value.c_str(), flush ? 1 : 0);
}
void GamePreferences::flush() { TUVO_NATIVE(Tuvogame_GamePreferences_flush)(); }
// The library answers with an int, and any nonzero value counts as present.
bool GamePreferences::hasKey(const std::string& key) {
  return TUVO_NATIVE(Tuvogame_GamePreferences_hasKey)(key.c_str()) != 0;
}
void GamePreferences::deleteKey(const std::string& key, bool flush) {
  TUVO_NATIVE(Tuvogame_GamePreferences_deleteKey)(key.c_str(), flush ? 1 : 0);
}

}  // namespace tuvogame
