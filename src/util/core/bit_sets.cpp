/*
 * Toggling, copying and moving a bit are composed from the header's inline test, set and clear,
 * which check the bit number themselves.
 */
#include "util/core/bit_sets.h"

#include <bit>

namespace tarvik {

void ToggleBitI(int32_t& value, uint8_t n) {
  if (BitOnI(value, n)) ClearBitI(value, n);
  else SetBitI(value, n);
}

void CopyBitLW(uint32_t source, uint32_t& target, uint8_t n) {
  if (BitOnLW(source, n)) SetBitLW(target, n);
  else ClearBitLW(target, n);
}

void MoveBitLW(uint32_t& value, uint8_t sourceBit, uint8_t targetBit) {
  if (BitOnLW(value, sourceBit)) SetBitLW(value, targetBit);
  else ClearBitLW(value, targetBit);
  // Cleared last, so equal source and target numbers leave the bit off.
  ClearBitLW(value, sourceBit);
}

int CountBitsI(int32_t value) { return std::popcount(static_cast<uint32_t>(value)); }

uint32_t GetBitField(uint32_t value, int position, int width) {
  // Position 1 with width 4 shifts by 28 and masks with 15: the top four bits.
  int shift = 33 - position - width;
  if (shift < 0) shift = 0;
  if (shift > 31) shift = 31;
  const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : width <= 0 ? 0u : (1u << width) - 1u;
  return (value >> shift) & mask;
}

}  // namespace tarvik
