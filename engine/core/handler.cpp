#include "engine/core/handler.h"

namespace engine {

size_t HashHandlerKey(const HandlerKey& key) {
  // FNV-1a over the target pointer and the member function bytes, mixed with the class.
  size_t h = 1469598103934665603ull;
  auto mix = [&h](const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(reinterpret_cast<const unsigned char*>(&key.target), sizeof(key.target));
  mix(key.function.data(), key.function.size());
  return h ^ key.owner.hash_code();
}

}  // namespace engine
