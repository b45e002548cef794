#pragma once
// Seedable pseudo-random numbers for gameplay: integer ranges with the upper bound excluded,
// float ranges with both bounds included, a unit value and points inside the unit circle.
//
// The mapping from generator output to a range is done here rather than by the standard
// distributions, whose algorithms differ between standard libraries: a seed gives the same
// sequence on every build. An instance is not locked; the game draws from the main thread.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  struct Point2 {
    float x = 0;  // horizontal coordinate
    float y = 0;  // vertical coordinate
  };

  // Seeded from the system's entropy source; call Seed for a repeatable sequence.
  Random();
  explicit Random(std::uint32_t seed);

  // The process-wide instance that game code draws from.
  static Random& Global();

  void Seed(std::uint32_t seed);

  // Uniform integer in [min, maxExclusive); min itself when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform float between min and max, both included (either order).
  float Range(float min, float max);
  // Uniform float in [0, 1], both included.
  float Value();
  // Uniform point inside the circle of radius 1 around the origin.
  Point2 InsideUnitCircle();

 private:
  std::uint32_t UniformBelow(std::uint32_t bound);

  std::mt19937 engine_;  // the generator every draw comes from
};

}  // namespace engine
