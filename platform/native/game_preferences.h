#pragma once
// GamePreferences: the native SDK library's key-value store. flush = true asks the library to
// write at once.
#include <string>

namespace tuvogame {

class GamePreferences {
 public:
  static int getInt(const std::string& key, int defaultValue);
  static void setInt(const std::string& key, int value, bool flush);
  static float getFloat(const std::string& key, float defaultValue);
  static void setFloat(const std::string& key, float value, bool flush);
  // The library makes the text with TuvoUtils::createStringDelegate; the binding frees it.
  static std::string getString(const std::string& key, const std::string& defaultValue);
  static void setString(const std::string& key, const std::string& value, bool flush);
  static void flush();
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key, bool flush);
};

}  // namespace tuvogame
