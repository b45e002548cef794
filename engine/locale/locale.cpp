/*
 * Keeps the current interface language and its string table, and picks a language from the
 * environment. SetLanguage loads a table and swaps it in; Translate and Format then read from it.
 * Texts without an entry fall back to themselves, so the source language works with an empty
 * table. Nothing here locks, so switching must not overlap with lookups on another thread.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "engine/locale/locale.h"

namespace engine {

Locale& Locale::Get() {
  static Locale locale;
  return locale;
}

std::string Locale::FileOf(const std::string& language) {
  return AppPaths::Get().ContentRoot() + "/Locale/" + language + ".po";
}

bool Locale::SetLanguage(const std::string& language) {
  if (language == language_) return true;
  // The catalogue is loaded into a local table and moved in only on success, so a refused or
  // broken language leaves the old table, name and generation untouched. For the source language
  // the local table stays empty, which clears the old one.
  StringTable table;
  if (language != kSourceLanguage) {
    // Only a plain language code names a file: nothing from a setting reaches outside Locale/.
    bool plain = !language.empty() && language.size() <= 16 &&
                 std::all_of(language.begin(), language.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
                 });
    if (!plain) {
      Log::Error("Locale: not a language code: " + language);
      return false;
    }
    if (!table.Load(FileOf(language))) return false;
  }
  table_ = std::move(table);
  language_ = language;
  ++generation_;
  Log::Info("Locale: language " + language_);
  return true;
}

std::vector<std::string> Locale::Available() const {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a missing Locale folder gives an empty range instead of an exception, and
  // the list then holds just the source language.
  for (const auto& entry : std::filesystem::directory_iterator(AppPaths::Get().ContentRoot() + "/Locale", ec))
    if (entry.path().extension() == ".po") out.push_back(entry.path().stem().string());
  std::sort(out.begin(), out.end());
  // A .po file named after the source language would list it twice, so it is removed before being
  // put in front.
  out.erase(std::remove(out.begin(), out.end(), kSourceLanguage), out.end());
  out.insert(out.begin(), kSourceLanguage);
  return out;
}

std::string Locale::NativeName(const std::string& language) const {
  if (language == kSourceLanguage) return kSourceLanguageName;
  if (language == language_) return table_.HeaderField("X-Language-Name");
  StringTable other;
  // Reads the whole catalogue from disk on each call for a language that is not current.
  return other.Load(FileOf(language)) ? other.HeaderField("X-Language-Name") : "";
}

// Returns a reference either to the argument or into the table, so it must not be kept past the
// argument's life or the next language switch.
const std::string& Locale::Translate(const std::string& source) const {
  const auto& entries = table_.Entries();
  if (entries.empty()) return source;
  auto it = entries.find(source);
  return it == entries.end() ? source : it->second;
}

std::string Locale::Format(const std::string& pattern, const std::vector<std::string>& values) const {
  const std::string& shown = Translate(pattern);
  std::string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    size_t close = shown[i] == '{' ? shown.find('}', i) : std::string::npos;
    // Accepts one or two digits: in "{12}" close - i is 3 and passes, while "{123}" stays as
    // written. So does a number with no value. Inserted values are not scanned again, so a value
    // containing "{0}" is shown literally.
    if (close != std::string::npos && close > i + 1 && close - i <= 3 &&
        std::all_of(shown.begin() + static_cast<long>(i) + 1, shown.begin() + static_cast<long>(close),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      size_t index = std::stoul(shown.substr(i + 1, close - i - 1));
      if (index < values.size()) {
        out += values[index];
        i = close;
        continue;
      }
    }
    out += shown[i];
  }
  return out;
}

namespace {
// "en_GB.UTF-8@euro" -> "en_GB", then "en".
std::vector<std::string> Candidates(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> out;
  if (locale.empty() || locale == "C" || locale == "POSIX") return out;
  out.push_back(locale);
  size_t cut = locale.find('_');
  if (cut != std::string::npos) out.push_back(locale.substr(0, cut));
  return out;
}
}  // namespace

std::string LanguageFromEnvironment(const std::vector<std::string>& available, const std::string& fallback,
                                    const EnvironmentReader& getenv) {
  auto read = [&](const char* name) -> std::string {
    const char* v = getenv ? getenv(name) : std::getenv(name);
    return v ? v : "";
  };
  std::vector<std::string> wanted;
  std::string list = read("LANGUAGE");
  // For "de:fr" the pieces start at 0 and 3, and at = 6 ends the loop. An empty list runs once
  // with an empty piece, which yields no candidates.
  for (size_t at = 0; at <= list.size();) {
    size_t colon = std::min(list.find(':', at), list.size());
    for (auto& c : Candidates(list.substr(at, colon - at))) wanted.push_back(c);
    at = colon + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = read(name);
    // An empty variable counts as unset, but the first one with a value ends the search: LC_ALL=C
    // hides LANG=de_DE although "C" itself adds no candidate.
    if (v.empty()) continue;
    for (auto& c : Candidates(v)) wanted.push_back(c);
    break;
  }
  for (const auto& w : wanted)
    if (std::find(available.begin(), available.end(), w) != available.end()) return w;
  return fallback;
}

}  // namespace engine
