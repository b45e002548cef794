/*
 * Turns .po text into a table of translations and answers lookups from it. Load reads a whole file
 * and hands the text to Parse, which goes line by line, gathers one entry at a time and stores it
 * once a blank line, a new keyword or the end of the text closes it. Find and HeaderField then
 * read what the last parse left. Each parse starts from empty tables and a failed one leaves them
 * empty, so old and new strings never mix.
 */
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/locale/locale.h"

namespace engine {
namespace {

// One entry as it is read: which keyword a continued string belongs to.
struct Entry {
  std::string context, id, str;
  // The has flags are kept apart from the strings because an empty msgid is legal: it marks the
  // header.
  bool hasContext = false, hasId = false, hasStr = false, fuzzy = false, plural = false;
  int line = 0;  // where it starts, for faults found when it ends
};

// Narrows the view without copying, so the result lives no longer than the text behind s. Dropping
// '\r' matters for CRLF files, as getline removes only '\n'.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A quoted .po string with C escapes; false when it is not one.
bool Unquote(std::string_view s, std::string& out) {
  s = Trim(s);
  // The length test keeps a lone quote from counting as both its own opening and closing mark.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  s = s.substr(1, s.size() - 2);
  // Characters are appended to out, which is how continued lines build up one string.
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') return false;  // an unescaped quote inside
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool StringTable::Parse(std::string_view po, std::string* error) {
  entries_.clear();
  header_.clear();
  Entry e;
  std::string* continued = nullptr;  // the string the next bare "..." line adds to
  bool nextFuzzy = false;
  std::string ignored;  // what plural forms say
  int lineNo = 0;
  std::string fault;
  auto finish = [&]() -> bool {
    if (!e.hasId && !e.hasStr && !e.hasContext) return true;
    if (!e.hasId || !e.hasStr) {
      fault = "an entry needs both msgid and msgstr";
      lineNo = e.line;
      return false;
    }
    // Context "menu" with id "Open" gives "menu\x04Open", the same form that Find builds.
    std::string key = e.hasContext ? e.context + '\x04' + e.id : e.id;
    // This test comes first, so a header is kept even when it is flagged fuzzy.
    if (e.id.empty() && !e.hasContext) {
      header_ = e.str;
    } else if (!e.fuzzy && !e.plural && !e.str.empty()) {
      // Fuzzy, plural and untranslated entries never get here, so Find returns null for them and
      // they cannot clash as duplicates.
      if (!entries_.emplace(key, e.str).second) {
        fault = "a second entry for \"" + e.id + "\"";
        lineNo = e.line;
        return false;
      }
    }
    e = Entry{};
    // e is reset in place, so the old pointer would still be valid and a stray string would slip
    // into the next entry.
    continued = nullptr;
    return true;
  };
  std::istringstream in{std::string(po)};
  std::string raw;
  while (fault.empty() && std::getline(in, raw)) {
    ++lineNo;
    std::string_view line = Trim(raw);
    // The UTF-8 byte order mark would otherwise become part of the first keyword or hide a '#'.
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line = Trim(line.substr(3));
    if (line.empty()) {
      if (!finish()) break;
      continue;
    }
    if (line.front() == '#') {
      // "#," flags belong to the entry that follows; other comments are for translators.
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) nextFuzzy = true;
      continue;
    }
    if (line.front() == '"') {
      if (!continued) { fault = "a string that belongs to no keyword"; break; }
      if (!Unquote(line, *continued)) { fault = "a malformed string"; break; }
      continue;
    }
    size_t space = line.find_first_of(" \t");
    std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space);
    // A keyword that starts a new entry ends the one before it.
    if ((word == "msgctxt" || word == "msgid") && e.hasStr && !finish()) break;
    std::string* target = nullptr;
    if (!e.line) e.line = lineNo;
    if (word == "msgctxt" && !e.hasContext && !e.hasId) {
      e.hasContext = true;
      target = &e.context;
    } else if (word == "msgid" && !e.hasId) {
      e.hasId = true;
      target = &e.id;
    } else if (word == "msgstr" && e.hasId && !e.hasStr) {
      e.hasStr = true;
      target = &e.str;
    } else if ((word == "msgid_plural" || word.substr(0, 7) == "msgstr[") && e.hasId) {
      // Plural forms: the game shows none; read and left out.
      e.plural = true;
      // A msgstr[0] counts as the translation, so finish accepts the entry; msgid_plural alone
      // does not.
      e.hasStr = e.hasStr || word != "msgid_plural";
      target = &ignored;
    } else {
      fault = "unexpected \"" + std::string(word) + "\"";
      break;
    }
    // Applied after the old entry is closed, so a flag right above a msgid reaches the new one.
    if (nextFuzzy) e.fuzzy = true;
    nextFuzzy = false;
    if (!Unquote(rest, *target)) { fault = "a malformed string"; break; }
    continued = target;
  }
  // The last entry may have no blank line after it. A failure here sets fault, which the next test
  // picks up.
  if (fault.empty()) finish();
  if (!fault.empty()) {
    entries_.clear();
    header_.clear();
    if (error) *error = "line " + std::to_string(lineNo) + ": " + fault;
    return false;
  }
  return true;
}

bool StringTable::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    entries_.clear();
    header_.clear();
    Log::Error("StringTable: cannot read " + path);
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  if (!Parse(text.str(), &error)) {
    Log::Error("StringTable: " + path + " " + error);
    return false;
  }
  return true;
}

// The pointer leads into the table, so it must not be kept across another Parse or Load.
const std::string* StringTable::Find(std::string_view source, std::string_view context) const {
  std::string key = context.empty() ? std::string(source) : std::string(context) + '\x04' + std::string(source);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// The name must match exactly up to the first colon: "Language: de" gives "de" for "Language".
// Later colons stay in the value, and an absent field gives an empty string.
std::string StringTable::HeaderField(std::string_view name) const {
  std::istringstream in(header_);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon != std::string::npos && std::string_view(line).substr(0, colon) == name)
      return std::string(Trim(std::string_view(line).substr(colon + 1)));
  }
  return "";
}

}  // namespace engine
