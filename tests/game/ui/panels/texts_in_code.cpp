/*
 * Gathers texts by walking a directory tree and reading each matching file whole. JSON is parsed
 * and descended object by object, C++ is scanned character by character, and Lua is matched line
 * by line with a regular expression. The two literal scans undo escapes before they test for
 * Chinese, while the JSON walk takes label text in whatever language it is. Places are given
 * relative to the root passed in, and results follow the directory iterator's order, which is
 * unspecified, so callers must not rely on it.
 */
#include "texts_in_code.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>


namespace proQuillo::paneltest {
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which TemplateTexts then rejects as not JSON.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Depth-first, with the path growing by one "/name" per object: a Text on "Label" below "Panel" in
// a.json is reported at "a.json:/Panel/Label". An object without a name appears as "?".
void Walk(const nlohmann::json& node, const std::string& path, const std::string& file, std::vector<FoundText>& out) {
  if (node.is_array()) {
    for (const auto& n : node) Walk(n, path, file, out);
    return;
  }
  if (!node.is_object()) return;
  if (auto objects = node.find("objects"); objects != node.end()) Walk(*objects, path, file, out);  // a scene
  const std::string here = path + "/" + node.value("name", std::string("?"));
  // A missing "localize" counts as true, so only an explicit false leaves a label out. The
  // is_object test has to come first, because value() throws on anything else.
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const auto& c : *comps)
      if (c.is_object() && c.value("type", std::string()) == "Text" && c.value("localize", true) &&
          c.contains("text") && c["text"].is_string())
        out.push_back({c["text"].get<std::string>(), file + ":" + here});
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (const auto& k : *kids) Walk(k, here, file, out);
}

// The literal's text with its escapes undone (only the ones our sources use).
std::string Unescape(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      char c = body[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += body[i];
    }
  }
  return out;
}

}  // namespace

std::vector<FoundText> TemplateTexts(const fs::path& root) {
  std::vector<FoundText> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".json") continue;
    // Scenes open with comments, as the engine's reader allows.
    auto json = nlohmann::json::parse(ReadFile(e.path()), nullptr, false, true);
    // The parse runs with exceptions off, so a bad file comes back as a discarded value and the
    // error can name its path.
    if (json.is_discarded()) throw std::runtime_error("not JSON: " + e.path().string());
    Walk(json, "", fs::relative(e.path(), root).string(), out);
  }
  return out;
}

std::vector<FoundText> ShownLiterals(const fs::path& root) {
  static const std::regex logCall(R"(\b(Log::[A-Za-z]+|LogMag::Log)\s*\()");
  std::vector<FoundText> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string src = ReadFile(e.path());
    // The code with comments and literal bodies blanked, so statement ends and log calls are
    // found only in code; the literals themselves are kept aside with their places.
    std::string code = src;
    // "at" is the offset of the opening quote. Blanking never changes the length, so the same
    // offset is valid in both src and code.
    struct Literal { size_t at; std::string body; };
    std::vector<Literal> literals;
    for (size_t i = 0; i < src.size(); ++i) {
      if (src.compare(i, 2, "//") == 0) {
        size_t end = src.find('\n', i);
        end = end == std::string::npos ? src.size() : end;
        std::fill(code.begin() + static_cast<long>(i), code.begin() + static_cast<long>(end), ' ');
        i = end;
      } else if (src.compare(i, 2, "/*") == 0) {
        // An unclosed comment runs to the end of the file: in 100 characters, find gives npos, min
        // picks 98, and adding 2 gives 100.
        size_t end = std::min(src.find("*/", i + 2), src.size() - 2) + 2;
        std::fill(code.begin() + static_cast<long>(i), code.begin() + static_cast<long>(end), ' ');
        i = end - 1;
      } else if (src[i] == '\'' ) {
        // Character literals are stepped over so that a double quote inside one does not open a
        // string.
        size_t j = i + 1;
        while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
        i = j;
      } else if (src[i] == '"') {
        size_t j = i + 1;
        while (j < src.size() && src[j] != '"' && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
        literals.push_back({i, src.substr(i + 1, j - i - 1)});
        // The quotes stay and only the body is blanked, so a semicolon or brace inside a text
        // cannot pass for the end of a statement.
        std::fill(code.begin() + static_cast<long>(i) + 1, code.begin() + static_cast<long>(j), ' ');
        i = j;
      }
    }
    for (const auto& lit : literals) {
      const std::string text = Unescape(lit.body);
      if (!HasChinese(text)) continue;
      // The statement reaches from just after the previous ; { or } to the next semicolon, so a
      // log call is found even when the literal stands on a later line than the call.
      size_t begin = code.find_last_of(";{}", lit.at);
      begin = begin == std::string::npos ? 0 : begin + 1;
      size_t end = std::min(code.find(';', lit.at), code.size());
      if (std::regex_search(code.substr(begin, end - begin), logCall)) continue;
      // A text handed on to be logged says so on its line: "// (logged) ...".
      const size_t lineEnd = std::min(src.find('\n', lit.at), src.size());
      // Searched in src, because the marker is a comment and is already blanked in code.
      if (src.substr(lit.at, lineEnd - lit.at).find("// (logged)") != std::string::npos) continue;
      const auto line = 1 + std::count(src.begin(), src.begin() + static_cast<long>(lit.at), '\n');
      out.push_back({text, fs::relative(e.path(), root).string() + ":" + std::to_string(line)});
    }
  }
  return out;
}

std::vector<FoundText> ScriptLiterals(const fs::path& root) {
  static const std::regex literal(R"lit("((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)')lit");
  std::vector<FoundText> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".lua") continue;
    std::istringstream in(ReadFile(e.path()));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.find("Quillo.Log(") != std::string::npos) continue;
      std::string code;  // the line up to a comment that is not inside a literal
      for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
        const std::string before = line.substr(0, static_cast<size_t>(m->position()));
        if (before.find("--") != std::string::npos) break;
        // Group 1 holds a double-quoted body and group 2 a single-quoted one. The test is on
        // matched, since an empty body is a match too.
        const std::string text = Unescape((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
        if (HasChinese(text)) out.push_back({text, fs::relative(e.path(), root).string() + ":" + std::to_string(n)});
      }
    }
  }
  return out;
}

}  // namespace proQuillo::paneltest
