#pragma once
// Finds the texts a player reads: the Text labels of the content's templates, and the Chinese
// string literals of the sources and scripts that are not written to the log. Used by the language tests
// to hold every such text against the English catalogue.
#include <filesystem>
#include <string>
#include <vector>

#include "text_fit.h"

namespace proQuillo::paneltest {

struct FoundText {
  std::string text;
  std::string where;  // file and object path, or file and line
};

using quillo::test::HasChinese;

// Every Text component's text in the JSON files below root (templates and scenes) that is
// shown through the string table (its "localize" field is not false). A file that is not
// JSON throws.
std::vector<FoundText> TemplateTexts(const std::filesystem::path& root);

// Every Chinese string literal in the .h/.cpp files below root whose statement does not write
// to the log (engine::Log::..., LogMag::Log) and whose line does not end in a comment
// "// (logged) ..." (a text handed on to be logged elsewhere). Comments are skipped.
std::vector<FoundText> ShownLiterals(const std::filesystem::path& root);

// The same for the Lua scripts below root: Chinese string literals outside "--" comments, on
// lines that do not write to the log (Quillo.Log).
std::vector<FoundText> ScriptLiterals(const std::filesystem::path& root);

}  // namespace proQuillo::paneltest
