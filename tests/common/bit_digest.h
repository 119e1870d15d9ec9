#pragma once
// A digest of doubles by their bit patterns (FNV-1a over each value's eight bytes): any change of any bit of any
// value changes it. The tests that keep results identical across a speed-up record their outputs with it.
#include <bit>
#include <cstdint>

namespace tarvik::test {

struct TBitDigest {
  uint64_t H = 14695981039346656037ull;
  void Add(double aValue) {
    uint64_t bits = std::bit_cast<uint64_t>(aValue);
    for (int k = 0; k < 8; ++k) {
      H ^= bits & 0xffu;
      H *= 1099511628211ull;
      bits >>= 8;
    }
  }
};

}  // namespace tarvik::test
