#pragma once
// The Lua host's module loader: a module name is one ".lua" file in the scripts folder, read
// as text whatever byte-order mark it was saved with, and handed to Lua as UTF-8.
#include <optional>
#include <string>

#include "engine/script/script.h"

namespace Hotfix {

// folder + "/" + fileName + ".lua" as UTF-8 without a byte-order mark; nothing when the file
// is missing or unreadable. The folder is used as given (no trailing separator expected).
std::optional<std::string> CustomMyLoader(const std::string& folder, const std::string& fileName);

// A module loader for a script environment from a loader of the shape above (module name to
// bytes); error messages name the module's file, "MainMono.lua:3: ...".
engine::LuaLoader ModuleLoader(std::optional<std::string> (*loader)(const std::string& fileName));

// Text bytes as UTF-8: a UTF-8 mark is dropped, UTF-16 (either order, by its mark) is
// converted; text without a mark is taken as UTF-8 already.
std::string ScriptTextToUtf8(std::string bytes);

}  // namespace Hotfix
