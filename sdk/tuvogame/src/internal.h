#pragma once
// What the library's families share: the app-thread queue, the data folder and its store,
// the desktop host, and small helpers for the C interface.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/tuvogame/tuvogame.h"

namespace tuvolib {

// ---- app thread (app_thread.cpp) ----
// Runs work inside the next Tuvogame_SdkLoader_dispatchAppThread, asking the game for its
// main thread through the registered request function.
void PostToApp(std::function<void()> work);
// True on the thread that called Tuvogame_SdkLoader_init.
bool OnAppThread();
// True (and a line on stderr) when a blocking function is called on the app thread.
bool RefuseOnAppThread(const char* function);

// ---- files (files.cpp) ----
std::string DataFolder();  // created on demand
std::string CrashQueueFolder();
void SetDataFolder(const char* folder);
std::string ReadTextFile(const std::string& path);
// Writes under a temporary name, flushes and renames: the file is whole or absent.
bool WriteFileAtomically(const std::string& path, const std::string& text);
void AppendLine(const std::string& path, const std::string& line);
// "[tuvogame] " + text on stderr.
void Say(const std::string& text);
// text into buf (size bytes, NUL-terminated, cut at a UTF-8 boundary).
void WriteOut(char* buf, int size, const std::string& text);
std::string Str(const char* text);

// ---- the store (store.cpp): one SQLite file, every write durable when it returns ----
class Store {
 public:
  static Store& Get();
  // A statement with bound texts and integers; rows come back as texts.
  using Value = std::optional<std::string>;
  using Row = std::vector<Value>;
  bool Exec(const std::string& sql, const std::vector<Value>& params = {});
  std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {});
  // Runs body inside one transaction (body returns false to roll back).
  bool Transaction(const std::function<bool()>& body);
  // The folder changed: the next use opens the file there.
  void Reopen();
};

// ---- the desktop host (games.cpp) ----
TuvoDesktopHost Host();

// ---- app information (games.cpp) ----
std::string DeviceUserId();

// ---- string maps (cmap.cpp) ----
const std::vector<std::pair<std::string, std::string>>* MapPairs(TuvoCMap map);
std::string MapValue(TuvoCMap map, const std::string& key);

}  // namespace tuvolib
