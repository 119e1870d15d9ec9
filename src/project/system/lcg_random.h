#pragma once
// The linear congruential generator of the stored random draws (unavailability periods): a 32-bit state s becomes
// s x 134775813 + 1; a draw below N is the upper 32 bits of s x N, a real draw s / 2^32. The same seed gives the
// same periods on every machine, so files and reports stay reproducible. Each draw owns its generator: nothing is
// shared between threads.
#include <chrono>
#include <cstdint>

namespace tarvik {

class TLcgRandom {
 public:
  explicit TLcgRandom(uint32_t seed) : fState(seed) {}
  // Seeded from the clock (a zero stored seed asks for it).
  static TLcgRandom FromClock() {
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
    return TLcgRandom(static_cast<uint32_t>(t ^ (t >> 32)));
  }
  // 0 .. n - 1.
  uint32_t Below(uint32_t n) {
    Next();
    return static_cast<uint32_t>((static_cast<uint64_t>(fState) * n) >> 32);
  }
  // [0, 1).
  double Real() {
    Next();
    return fState / 4294967296.0;
  }
  uint32_t State() const { return fState; }

 private:
  void Next() { fState = fState * 134775813u + 1u; }
  uint32_t fState;
};

}  // namespace tarvik
