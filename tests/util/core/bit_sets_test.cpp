/*
 * Fixes the edge behaviour of the bit routines for each integer width: bit numbers past the width,
 * sign bits, and moves and copies within a word. The single-bit routines number bits from 0 at the
 * low end, while GetBitField numbers them from 1 at the high end.
 */
#include "util/core/bit_sets.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvik {
namespace {

TEST(BitSets, BitsOutsideTheWidthAreOutsideTheSet) {
  for (int32_t x : {0, 1, -1, 0x7FFFFFFF}) {
    // A plain shift by 32 or more is undefined in C++, and on processors that use only the low
    // five bits, 32 would test bit 0 and 255 bit 31.
    EXPECT_FALSE(BitOnI(x, 32));
    EXPECT_FALSE(BitOnI(x, 255));
    int32_t y = x;
    SetBitI(y, 40);
    EXPECT_EQ(y, x);
    ClearBitI(y, 32);
    EXPECT_EQ(y, x);
  }
  for (int b = 0; b < 256; ++b) EXPECT_FALSE(BitOnB(static_cast<uint8_t>(b), 8));
  uint8_t b = 0;
  SetBitB(b, 8);
  EXPECT_EQ(b, 0);
}

TEST(BitSets, SignBits) {
  EXPECT_TRUE(BitOnI64(int64_t{1} << 40, 40));
  int64_t i64 = 0;
  SetBitI64(i64, 63);
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  int16_t si = 0;
  SetBitSI(si, 15);
  EXPECT_EQ(si, -32768);
  si = -1;
  ClearBitSI(si, 15);
  EXPECT_EQ(si, 32767);
  int8_t shi = 0;
  SetBitShI(shi, 7);
  EXPECT_EQ(shi, -128);
  EXPECT_TRUE(BitOnI(-1, 31));
  uint16_t w = 0;
  SetBitW(w, 15);
  EXPECT_EQ(w, 0x8000);
  uint32_t lw = 0xFFFFFFFF;
  ClearBitLW(lw, 31);
  EXPECT_EQ(lw, 0x7FFFFFFFu);
}

TEST(BitSets, FurtherRoutines) {
  EXPECT_EQ(CountBitsI(-1), 32);
  EXPECT_EQ(CountBitsI(0), 0);
  EXPECT_EQ(CountBitsI(0x00F0), 4);
  int32_t t = 5;
  ToggleBitI(t, 0);
  EXPECT_EQ(t, 4);
  ToggleBitI(t, 1);
  EXPECT_EQ(t, 6);
  uint32_t m = 1;
  MoveBitLW(m, 0, 3);
  EXPECT_EQ(m, 8u);
  m = 0xF;
  MoveBitLW(m, 4, 0);  // an off source bit clears the target
  EXPECT_EQ(m, 0xEu);
  m = 1;
  // Source and target are the same bit: it ends cleared, so the clearing of the source has the
  // last word.
  MoveBitLW(m, 0, 0);
  EXPECT_EQ(m, 0u);
  uint32_t target = 0x3;
  CopyBitLW(1u << 5, target, 5);
  EXPECT_EQ(target, 0x23u);
  // An off source bit is copied too: 0x23 loses bit 0 and becomes 0x22.
  CopyBitLW(0, target, 0);
  EXPECT_EQ(target, 0x22u);
}

TEST(BitSets, GetBitField) {
  EXPECT_EQ(GetBitField(0x12345678, 25, 8), 0x78u);
  // Bits 17 to 24 from the top are the third byte, returned shifted down to the low end.
  EXPECT_EQ(GetBitField(0x12345678, 17, 8), 0x56u);
  EXPECT_EQ(GetBitField(0x12345678, 1, 8), 0x12u);
  EXPECT_EQ(GetBitField(0x80000000, 1, 1), 1u);
  std::string bitsText;
  for (int i = 1; i <= 32; ++i) bitsText += GetBitField(0xA0000001u, i, 1) ? '1' : '0';
  EXPECT_EQ(bitsText, "10100000000000000000000000000001");
}

TEST(BitSets, SmallRecordsStartEmpty) {
  // A const object without an initializer compiles only if its type supplies the starting values
  // itself.
  const RealI ri;
  const StringI si;
  EXPECT_EQ(ri.R, 0);
  EXPECT_EQ(ri.I, 0);
  EXPECT_TRUE(si.S.empty());
}

}  // namespace
}  // namespace tarvik
