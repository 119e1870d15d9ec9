#pragma once
// Plain integers used as bit sets (tag options, modification states, display options ...), and small value
// records shared by several areas. Bit n has the value 2^n. A bit number at or beyond the width is outside the
// set: a test gives false, setting or clearing leaves the value unchanged. In the signed widths the top bit is the
// sign bit (setting bit 15 of an int16_t makes it negative).
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvik {

namespace bits_detail {
template <class TInt>
constexpr bool BitOn(TInt value, uint8_t n) {
  using U = std::make_unsigned_t<TInt>;
  return n < sizeof(TInt) * 8 && ((static_cast<U>(value) >> n) & 1u) != 0;
}
template <class TInt>
constexpr void SetBit(TInt& value, uint8_t n) {
  using U = std::make_unsigned_t<TInt>;
  if (n < sizeof(TInt) * 8) value = static_cast<TInt>(static_cast<U>(static_cast<U>(value) | (U{1} << n)));
}
template <class TInt>
constexpr void ClearBit(TInt& value, uint8_t n) {
  using U = std::make_unsigned_t<TInt>;
  if (n < sizeof(TInt) * 8) value = static_cast<TInt>(static_cast<U>(static_cast<U>(value) & ~(U{1} << n)));
}
}  // namespace bits_detail

constexpr bool BitOnI64(int64_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitI64(int64_t& value, uint8_t n) { bits_detail::SetBit(value, n); }

constexpr bool BitOnI(int32_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitI(int32_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitI(int32_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

constexpr bool BitOnLW(uint32_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitLW(uint32_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitLW(uint32_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

constexpr bool BitOnSI(int16_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitSI(int16_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitSI(int16_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

constexpr bool BitOnW(uint16_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitW(uint16_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitW(uint16_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

constexpr bool BitOnShI(int8_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitShI(int8_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitShI(int8_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

constexpr bool BitOnB(uint8_t value, uint8_t n) { return bits_detail::BitOn(value, n); }
constexpr void SetBitB(uint8_t& value, uint8_t n) { bits_detail::SetBit(value, n); }
constexpr void ClearBitB(uint8_t& value, uint8_t n) { bits_detail::ClearBit(value, n); }

// Bit n inverted.
void ToggleBitI(int32_t& value, uint8_t n);
// Bit n of target becomes bit n of source.
void CopyBitLW(uint32_t source, uint32_t& target, uint8_t n);
// The target bit takes the value of the source bit, then the source bit is cleared.
void MoveBitLW(uint32_t& value, uint8_t sourceBit, uint8_t targetBit);
// Number of bits on among bits 0 to 31.
int CountBitsI(int32_t value);
// The field of width bits whose leftmost bit is at position (1 = most significant bit, bit 31): value shifted
// right by 33 - position - width and masked. Callers keep 1 <= width <= 30 and position + width <= 33; outside
// that range the shift is clamped to 0..31 and the mask to 32 bits, so no undefined shift occurs.
uint32_t GetBitField(uint32_t value, int position, int width);

// Small records shared by several areas; every field starts at 0 or empty.
struct RealI {
  double R = 0;
  int32_t I = 0;
};
struct RealXY {
  double X = 0, Y = 0;
};
struct IntegerXY {
  int32_t I1 = 0, I2 = 0;
};
struct StringI {
  std::string S;
  int32_t I = 0;
};
}  // namespace tarvik
