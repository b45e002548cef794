/*
 * Decides whether a request text names a local file, and reads such a file whole into memory.
 * LocalPath only works on the text and does not check that the file exists; ReadWholeFile reports
 * problems through FileRead::error, with ok left false.
 */
#include "engine/web/local_file.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine::web_detail {

namespace {
// Only text is lowered, so prefix must be given in lower case. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

std::optional<std::string> LocalPath(std::string_view url) {
  if (StartsWithNoCase(url, "file:")) {
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) rest.remove_prefix(2);
    // Removes nine characters, the host name without its slash, so "localhost/x" becomes "/x".
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    // Extra slashes come from appending an absolute path to "file:///"; they name the root.
    if (rest.starts_with('/')) {
      while (rest.size() > 1 && rest[1] == '/') rest.remove_prefix(1);
    }
    return std::string(rest);
  }
  if (url.find("://") != std::string_view::npos) return std::nullopt;
  return std::string(url);
}

FileRead ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileRead out;
  std::error_code ec;
  // Opening a folder as a stream can succeed on Linux, so it is ruled out first to give a clear
  // error.
  if (std::filesystem::is_directory(path, ec)) {
    out.error = "Cannot read file " + path + ": it is a folder";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "Cannot read file " + path + ": " + std::strerror(errno);
    return out;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // Checked before the buffer is sized, so a file over the limit costs no memory. One of exactly
  // maxBytes is accepted.
  if (size > 0 && static_cast<std::uint64_t>(size) > maxBytes) {
    out.error = "Cannot read file " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return out;
  }
  if (size > 0) {
    out.bytes.resize(static_cast<size_t>(size));
    in.read(out.bytes.data(), size);
  }
  // A file that shrank after it was measured ends the read early, which sets the stream's fail
  // state and is reported here.
  if (!in && size > 0) {
    out.error = "Cannot read file " + path + ": read failed";
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace engine::web_detail
