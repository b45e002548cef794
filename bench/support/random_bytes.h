#pragma once
// Bytes that do not compress, the same for the same seed: the payload of the benchmarks'
// files.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace quillo::bench {

inline std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string bytes(size, '\0');
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t v = rng();
    std::memcpy(&bytes[i], &v, 8);
  }
  return bytes;
}

}  // namespace quillo::bench
