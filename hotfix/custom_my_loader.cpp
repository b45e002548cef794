/*
 * Reads Lua scripts from disk and turns their bytes into UTF-8 for the script host. CustomMyLoader
 * reads the whole file and hands it to ScriptTextToUtf8, which picks the conversion by the leading
 * byte-order mark; ModuleLoader wraps a plain loader function in the form the host takes.
 */
#include "hotfix/custom_my_loader.h"

#include <fstream>
#include <iterator>

namespace Hotfix {
namespace {

// Packs c into one to four bytes, six bits to each continuation byte: U+20AC gives E2 82 AC.
// Surrogates are not filtered here; Utf16ToUtf8 replaces them first.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its mark; a lone surrogate becomes U+FFFD as text readers do.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  auto unit = [&](std::size_t i) {
    auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
    auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
    return static_cast<uint32_t>(hi << 8 | lo);
  };
  std::string out;
  out.reserve(bytes.size());
  // Starts behind the two-byte mark; a single byte left over at the end is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step below skips the
      // low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::string ScriptTextToUtf8(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
  if (bytes.rfind("\xFF\xFE", 0) == 0) return Utf16ToUtf8(bytes, false);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return Utf16ToUtf8(bytes, true);
  return bytes;
}

engine::LuaLoader ModuleLoader(std::optional<std::string> (*loader)(const std::string& fileName)) {
  return [loader](const std::string& name) -> std::optional<engine::LuaModuleSource> {
    std::optional<std::string> code = loader(name);
    if (!code) return std::nullopt;
    return engine::LuaModuleSource{std::move(*code), name + ".lua"};
  };
}

std::optional<std::string> CustomMyLoader(const std::string& folder, const std::string& fileName) {
  std::ifstream in(folder + "/" + fileName + ".lua", std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read that breaks off partway gives nothing rather than a cut-off script.
  if (in.bad()) return std::nullopt;
  return ScriptTextToUtf8(std::move(bytes));
}

}  // namespace Hotfix
