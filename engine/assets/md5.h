#pragma once
// MD5 digests as 32 lowercase hexadecimal digits, the form the resource manifest stores.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A digest taken piece by piece, for bytes that arrive in parts (a download written as it
// comes). Not copyable; one thread at a time.
class Md5Stream {
 public:
  Md5Stream();
  ~Md5Stream();
  Md5Stream(const Md5Stream&) = delete;
  Md5Stream& operator=(const Md5Stream&) = delete;

  void Update(std::string_view bytes);
  // The digest of everything given so far; the stream starts over afterwards. Empty, matching
  // no digest, when libcrypto cannot be loaded (logged).
  std::string FinishHex();

 private:
  void* ctx_ = nullptr;  // EVP_MD_CTX*; none when libcrypto could not be loaded
};

std::string Md5Hex(std::string_view bytes);
// The digest of a file's whole content, read in large blocks; nullopt (and a log line) when
// the file cannot be read.
std::optional<std::string> FileMd5Hex(const std::string& path);
// Lowercase hexadecimal digits of any bytes, two a byte, no separators.
std::string HexLower(std::string_view bytes);

}  // namespace engine
