#pragma once
// engine/locale: the interface language and the one string table every label is shown through.
//
// FEATURES
//   StringTable: a language's texts read from a gettext .po file (source text -> translation;
//   msgctxt, escapes, continued strings; untranslated and fuzzy entries left out, as msgfmt
//   does; the header's fields kept), with the line of the first fault in a broken file
//   Locale: the process-wide language. The source language (the texts as the content and the
//   code write them) needs no file; any other language "xx" is <content>/Locale/xx.po. Texts
//   with no entry stay as they are, so numbers and names pass through untouched.
//   Format: a translated pattern with numbered places for names and numbers
//   LanguageFromEnvironment: the language the system locale asks for, in gettext's order
//
// CONFIGURED WITH
//   the content root (engine/core AppPaths), the language set by the game
//
// DEPENDENCIES
//   engine/core (log, application paths)
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class StringTable {
 public:
  // Reads .po text. False, with "line N: what" in error, when it is not a well-formed
  // catalogue; the table is then left empty.
  bool Parse(std::string_view po, std::string* error = nullptr);
  // Reads a .po file; a missing or broken file is logged with its path and gives false.
  bool Load(const std::string& path);

  // The translation of a source text (in a context, "" for none); null when there is none.
  const std::string* Find(std::string_view source, std::string_view context = {}) const;
  // A field of the catalogue's header ("Language", "X-Language-Name"); "" when absent.
  std::string HeaderField(std::string_view name) const;
  // Every entry by its key: the source text, or context + '\x04' + source as gettext keys it.
  const std::unordered_map<std::string, std::string>& Entries() const { return entries_; }

 private:
  std::unordered_map<std::string, std::string> entries_;
  std::string header_;
};

class Locale {
 public:
  // The language the content and the code are written in.
  static constexpr const char* kSourceLanguage = "zh";
  static Locale& Get();

  const std::string& Language() const { return language_; }
  // Switches the language: the source language clears the table; another loads its .po.
  // A language with no readable file is logged and changes nothing (false).
  bool SetLanguage(const std::string& language);
  // The source language and every language with a .po file in <content>/Locale, sorted with
  // the source language first.
  std::vector<std::string> Available() const;
  // The language's name in its own tongue: the catalogue's "X-Language-Name" header field;
  // for the source language (which has no file) the name given here.
  std::string NativeName(const std::string& language) const;
  static constexpr const char* kSourceLanguageName = "中文";

  // What a player reads for a source text: its translation, or the text itself.
  const std::string& Translate(const std::string& source) const;
  // A text put together from a pattern and values: the pattern's translation with "{0}",
  // "{1}", ... replaced by the values, which are not translated ("第{0}关" -> "Level 12").
  // A label showing it keeps it until it is put together again.
  std::string Format(const std::string& pattern, const std::vector<std::string>& values) const;
  // The table of the current language (empty for the source language).
  const StringTable& Table() const { return table_; }
  // Counts language switches, so a cache of shown texts knows when to look again.
  uint64_t Generation() const { return generation_; }

 private:
  static std::string FileOf(const std::string& language);
  std::string language_ = kSourceLanguage;
  StringTable table_;
  uint64_t generation_ = 0;
};

// The language the environment asks for, in the order gettext chooses a catalogue: LANGUAGE
// (a colon-separated list of preferences), then the locale from LC_ALL, else LC_MESSAGES, else
// LANG. Unlike glibc, LANGUAGE counts in the "C" locale too: the game needs no system locale
// installed to be told its language. A value like "en_GB.UTF-8@euro" names "en_GB", then
// "en". The first one in available wins; none (unset, "C", an unknown language) gives fallback.
using EnvironmentReader = std::function<const char*(const char*)>;
std::string LanguageFromEnvironment(const std::vector<std::string>& available, const std::string& fallback,
                                    const EnvironmentReader& getenv = nullptr);

}  // namespace engine
