#include "engine/assets/md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
struct DigestContext {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~DigestContext() { EVP_MD_CTX_free(ctx); }
};

std::string Finish(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx, digest, &length);
  return HexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}
}  // namespace

std::string HexLower(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Md5Hex(std::string_view bytes) {
  DigestContext d;
  EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr);
  EVP_DigestUpdate(d.ctx, bytes.data(), bytes.size());
  return Finish(d.ctx);
}

std::optional<std::string> FileMd5Hex(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    Log::Error("MD5 of " + path + " failed: " + std::strerror(errno));
    return std::nullopt;
  }
  DigestContext d;
  EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr);
  std::vector<char> block(1 << 20);
  size_t n = 0;
  while ((n = std::fread(block.data(), 1, block.size(), file.get())) > 0) EVP_DigestUpdate(d.ctx, block.data(), n);
  if (std::ferror(file.get())) {
    Log::Error("MD5 of " + path + " failed: read error");
    return std::nullopt;
  }
  return Finish(d.ctx);
}

}  // namespace engine
