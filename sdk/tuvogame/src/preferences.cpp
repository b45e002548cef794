// Tuvogame_GamePreferences_*: a typed key-value store in the store file. Every write is durable
// when it returns, so flush has nothing left to do. A value read as another type than it was
// written gives the default.
#include <cstdlib>
#include <sstream>

#include "internal.h"

namespace tuvolib {
namespace {

std::optional<std::string> Read(const char* key, const char* type) {
  auto rows = Store::Get().Query("SELECT value FROM prefs WHERE key = ? AND typeof(value) = ?", {Str(key), std::string(type)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].value_or("");
}

void Write(const char* key, const std::string& valueSql, const std::string& value) {
  Store::Get().Exec("INSERT INTO prefs(key, value) VALUES(?1, " + valueSql + ") ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    {Str(key), value});
}

}  // namespace
}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

int Tuvogame_GamePreferences_getInt(const char* key, int defaultValue) {
  auto value = Read(key, "integer");
  return value ? std::atoi(value->c_str()) : defaultValue;
}
void Tuvogame_GamePreferences_setInt(const char* key, int value, int) { Write(key, "CAST(?2 AS INTEGER)", std::to_string(value)); }

float Tuvogame_GamePreferences_getFloat(const char* key, float defaultValue) {
  auto value = Read(key, "real");
  return value ? std::strtof(value->c_str(), nullptr) : defaultValue;
}
void Tuvogame_GamePreferences_setFloat(const char* key, float value, int) {
  std::ostringstream text;
  text.precision(9);
  text << value;
  Write(key, "CAST(?2 AS REAL)", text.str());
}

char* Tuvogame_GamePreferences_getString(const char* key, const char* defaultValue, TuvoCreateStringFunc create) {
  auto value = Read(key, "text");
  std::string text = value ? *value : Str(defaultValue);
  return create ? create(text.c_str()) : nullptr;
}
void Tuvogame_GamePreferences_setString(const char* key, const char* value, int) { Write(key, "?2", Str(value)); }

void Tuvogame_GamePreferences_flush(void) {}

int Tuvogame_GamePreferences_hasKey(const char* key) {
  return Store::Get().Query("SELECT 1 FROM prefs WHERE key = ?", {Str(key)}).empty() ? 0 : 1;
}
void Tuvogame_GamePreferences_deleteKey(const char* key, int) { Store::Get().Exec("DELETE FROM prefs WHERE key = ?", {Str(key)}); }

}  // extern "C"
