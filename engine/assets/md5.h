#pragma once
// MD5 digests as 32 lowercase hexadecimal digits, the form the resource manifest stores.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Md5Hex(std::string_view bytes);
// The digest of a file's whole content, read in large blocks; nullopt (and a log line) when
// the file cannot be read.
std::optional<std::string> FileMd5Hex(const std::string& path);
// Lowercase hexadecimal digits of any bytes, two a byte, no separators.
std::string HexLower(std::string_view bytes);

}  // namespace engine
