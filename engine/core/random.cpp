#include "engine/core/random.h"

#include <algorithm>

namespace engine {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::Global() {
  static Random* global = new Random();  // never destroyed: usable during exit
  return *global;
}

void Random::Seed(std::uint32_t seed) { engine_.seed(seed); }

// Lemire's multiply-and-reject: unbiased for every bound, one draw in the common case.
std::uint32_t Random::UniformBelow(std::uint32_t bound) {
  std::uint64_t product = std::uint64_t(engine_()) * bound;
  auto low = std::uint32_t(product);
  if (low < bound) {
    const std::uint32_t threshold = std::uint32_t(-bound) % bound;
    while (low < threshold) {
      product = std::uint64_t(engine_()) * bound;
      low = std::uint32_t(product);
    }
  }
  return std::uint32_t(product >> 32);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(min));
  return int(std::int64_t(min) + UniformBelow(span));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  constexpr float kTop = float((1u << 24) - 1);
  return float(engine_() >> 8) / kTop;
}

float Random::Range(float min, float max) {
  const float value = min + (max - min) * Value();
  // Rounding can step just past a bound; the bounds themselves are valid results.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

Random::Point2 Random::InsideUnitCircle() {
  // Rejection from the enclosing square keeps the density uniform over the disc.
  for (;;) {
    Point2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace engine
