#pragma once
// The one random generator of the game: a Mersenne twister with a draw that gives the same numbers
// with every standard library, so a seed replays the same game everywhere.

#include <cstdint>
#include <random>

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  /// An integer from lo to hi, both ends included; lo when hi < lo.
  int Next(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r = engine_();
    while (r >= limit) r = engine_();
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
  }

 private:
  std::mt19937 engine_;
};
