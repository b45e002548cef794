/*
 * Computes MD5 digests through libcrypto, which is loaded at run time and reached through a table
 * of function pointers. Md5Hex and FileMd5Hex both feed an Md5Stream and take its result, which
 * HexLower turns into text. Without the library the stream has no context: updates do nothing and
 * the digest is an empty string.
 */
#include "engine/assets/md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/shared_library.h"

namespace engine {
namespace {

// libcrypto is loaded when the first digest is made (only MD5 is used from it).
struct CryptoLibrary {
  // The leading :: picks the OpenSSL function, whose name the member repeats.
  decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
  decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
  decltype(&::EVP_md5) EVP_md5;
  decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex;
  decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
  decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;
};

// Uses one name for both the symbol and the member; it expects variables called library and c
// where it is used.
#define QUILLO_BIND(name) library.Bind(#name, c.name)

const CryptoLibrary* LoadCrypto() {
  return LoadLibraryOnce<CryptoLibrary>("libcrypto.so.3", "MD5", [](SharedLibrary& library, CryptoLibrary& c) {
    QUILLO_BIND(EVP_MD_CTX_new);
    QUILLO_BIND(EVP_MD_CTX_free);
    QUILLO_BIND(EVP_md5);
    QUILLO_BIND(EVP_DigestInit_ex);
    QUILLO_BIND(EVP_DigestUpdate);
    QUILLO_BIND(EVP_DigestFinal_ex);
  });
}

#undef QUILLO_BIND

// Only called once the stream has a context, so the library is loaded.
const CryptoLibrary& Crypto() { return *LoadCrypto(); }

}  // namespace

Md5Stream::Md5Stream() {
  if (!LoadCrypto()) return;  // logged; the digest stays empty
  ctx_ = Crypto().EVP_MD_CTX_new();
  Crypto().EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), Crypto().EVP_md5(), nullptr);
}

Md5Stream::~Md5Stream() {
  if (ctx_) Crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
}

void Md5Stream::Update(std::string_view bytes) {
  if (ctx_) Crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), bytes.data(), bytes.size());
}

std::string Md5Stream::FinishHex() {
  if (!ctx_) return {};
  auto* ctx = static_cast<EVP_MD_CTX*>(ctx_);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Crypto().EVP_DigestFinal_ex(ctx, digest, &length);
  // A finished context takes no more data until it is initialized again, so this readies the
  // stream for the next digest.
  Crypto().EVP_DigestInit_ex(ctx, Crypto().EVP_md5(), nullptr);
  return HexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string HexLower(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that bytes from 0x80 up give an index of 0 to 15: 0xAF becomes 10 and 15, written
  // "af".
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Md5Hex(std::string_view bytes) {
  Md5Stream digest;
  digest.Update(bytes);
  return digest.FinishHex();
}

// When libcrypto is missing, a readable file gives an empty string, not nullopt, so callers need
// to tell the two apart.
std::optional<std::string> FileMd5Hex(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    Log::Error("MD5 of " + path + " failed: " + std::strerror(errno));
    return std::nullopt;
  }
  Md5Stream digest;
  std::vector<char> block(1 << 20);
  size_t n = 0;
  while ((n = std::fread(block.data(), 1, block.size(), file.get())) > 0) digest.Update(std::string_view(block.data(), n));
  // fread returns 0 both at the end and on an error; without this check a partly read file would
  // get a digest.
  if (std::ferror(file.get())) {
    Log::Error("MD5 of " + path + " failed: read error");
    return std::nullopt;
  }
  return digest.FinishHex();
}

}  // namespace engine
