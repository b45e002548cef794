/*
 * XORs data with a four-byte key that repeats along it, either in a buffer or over a whole file.
 * The key is checked at compile time, so a malformed one stops the build. The file route reads
 * everything into memory, runs the buffer routine on it and swaps a finished temporary file into
 * place.
 */
#include "game/play/scrambler.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"

#ifndef QUILLO_SCRAMBLER_KEY
#error "QUILLO_SCRAMBLER_KEY (4 ASCII letters) must be set by the build"
#endif

namespace proQuillo {
namespace {

// It is constexpr so that the static_assert below can call it. Empty text passes, which is why the
// length is checked separately.
constexpr bool IsAsciiLetters(std::string_view text) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

constexpr std::string_view kKeyText = QUILLO_SCRAMBLER_KEY;
static_assert(kKeyText.size() == 4 && IsAsciiLetters(kKeyText), "the scrambler key is 4 ASCII letters");

std::string Reason() { return std::strerror(errno); }

}  // namespace

const std::array<uint8_t, 4>& ScramblerKey() {
  static const std::array<uint8_t, 4> key{static_cast<uint8_t>(kKeyText[0]), static_cast<uint8_t>(kKeyText[1]),
                                          static_cast<uint8_t>(kKeyText[2]), static_cast<uint8_t>(kKeyText[3])};
  return key;
}

std::vector<uint8_t>& ScrambleBytes(std::vector<uint8_t>& bytes) {
  const auto& key = ScramblerKey();
  // Positions count from the start of the buffer, so byte 5 uses key[1]. A piece cut from a longer
  // scrambled run decodes correctly only if it began at a multiple of 4.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % 4];
  return bytes;
}

bool ScrambleFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("ToolsManager EncryptFile cannot read " + path + ": " + Reason());
    return false;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    engine::Log::Error("ToolsManager EncryptFile cannot read " + path + ": " + Reason());
    return false;
  }
  in.close();
  ScrambleBytes(bytes);

  const std::string temp = path + ".scrambling";
  {
    // The enclosing block closes this stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a late write error, such as a full disk, into the check below; the
    // destructor would swallow it.
    out.flush();
    if (!out) {
      engine::Log::Error("ToolsManager EncryptFile cannot write " + temp + ": " + Reason());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::Log::Error("ToolsManager EncryptFile cannot replace " + path + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace proQuillo
