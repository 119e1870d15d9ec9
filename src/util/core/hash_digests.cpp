/*
 * Computes SHA-1 and MD5 digests incrementally over input of arbitrary piece sizes. Update passes
 * the bytes through Feed, which hands complete 64-byte blocks to the class's Block and keeps the
 * remainder in the object for the next call. Final pads through that same Update, so the last
 * block runs before the state words are written out as bytes. Both the buffer and the state are
 * altered by this, so a second Final or a later Update would not continue the original message.
 */
#include "util/core/hash_digests.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvik {

namespace {

uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The padding both digests share: 0x80, zeros up to 56 bytes of the last block, then the length in bits as eight
// bytes (big-endian for SHA-1, little-endian for MD5).
template <class TDigest>
void Pad(TDigest& d, uint64_t aBytes, bool aBigEndian) {
  // The byte count arrives by value, taken before the Update calls below add the padding to the
  // object's own counter.
  const uint64_t bits = aBytes * 8;
  static constexpr uint8_t kZeros[64] = {0x80};
  const size_t used = static_cast<size_t>(aBytes % 64);
  // The padding must end at byte 56 of a block. With 3 bytes used it is 53 long; with 60 used
  // there is no space left for the length, so 60 bytes run on into the next block.
  d.Update(kZeros, used < 56 ? 56 - used : 120 - used);
  uint8_t len[8];
  // A 3-byte message has 24 bits: the value 0x18 lands in len[7] for big-endian and in len[0] for
  // little-endian.
  for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (aBigEndian ? 56 - 8 * i : 8 * i));
  d.Update(len, 8);
}

// Appends aData to the block buffer, running aBlock on every full block.
template <class F>
void Feed(const void* aData, size_t aSize, uint8_t (&bBuf)[64], size_t& bBufLen, uint64_t& bBytes, F aBlock) {
  const auto* p = static_cast<const uint8_t*>(aData);
  bBytes += aSize;
  if (bBufLen > 0) {
    const size_t take = std::min(aSize, 64 - bBufLen);
    std::memcpy(bBuf + bBufLen, p, take);
    bBufLen += take;
    p += take;
    aSize -= take;
    // Still short of a full block, so all input has been consumed and the buffer waits for more.
    if (bBufLen < 64) return;
    aBlock(bBuf);
    bBufLen = 0;
  }
  // Full blocks are processed straight from the caller's memory without passing through the
  // buffer.
  for (; aSize >= 64; p += 64, aSize -= 64) aBlock(p);
  if (aSize > 0) std::memcpy(bBuf, p, aSize);
  bBufLen = aSize;
}

}  // namespace

void TSha1::Update(const void* aData, size_t aSize) {
  Feed(aData, aSize, fBuf, fBufLen, fBytes, [this](const uint8_t* b) { Block(b); });
}

void TSha1::Block(const uint8_t* aBlock) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = (uint32_t{aBlock[4 * t]} << 24) | (uint32_t{aBlock[4 * t + 1]} << 16) | (uint32_t{aBlock[4 * t + 2]} << 8) |
           uint32_t{aBlock[4 * t + 3]};
  // Each new word depends on earlier ones, down to t - 16, so the expansion has to run in
  // ascending order.
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = fH[0], b = fH[1], c = fH[2], d = fH[3], e = fH[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    // Unsigned arithmetic wraps modulo 2^32, which the digest relies on.
    const uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  }
  fH[0] += a;
  fH[1] += b;
  fH[2] += c;
  fH[3] += d;
  fH[4] += e;
}

std::array<uint8_t, 20> TSha1::Final() {
  Pad(*this, fBytes, true);
  std::array<uint8_t, 20> out{};
  // The most significant byte of each word comes first: byte 5 is fH[1] shifted right by 16.
  for (int i = 0; i < 20; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(fH[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

void TMd5::Update(const void* aData, size_t aSize) {
  Feed(aData, aSize, fBuf, fBufLen, fBytes, [this](const uint8_t* b) { Block(b); });
}

void TMd5::Block(const uint8_t* aBlock) {
  // K[i] = floor(|sin(i + 1)| x 2^32), as RFC 1321 defines its table.
  static const auto kK = [] {
    std::array<uint32_t, 64> k{};
    for (int i = 0; i < 64; ++i) k[static_cast<size_t>(i)] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return k;
  }();
  static constexpr int kS[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22,
                                 5,  9,  14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 5,  9,  14, 20,
                                 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t{aBlock[4 * i]} | (uint32_t{aBlock[4 * i + 1]} << 8) | (uint32_t{aBlock[4 * i + 2]} << 16) |
           (uint32_t{aBlock[4 * i + 3]} << 24);
  uint32_t a = fH[0], b = fH[1], c = fH[2], d = fH[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // The message words are visited in a different order in each group of 16 rounds: here i = 16
      // takes word 1 and i = 17 word 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Computed before the variables shift, because it needs the old a and the f made from the old
    // b, c and d.
    const uint32_t rotated = Rotl(a + f + kK[static_cast<size_t>(i)] + m[g], kS[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  fH[0] += a;
  fH[1] += b;
  fH[2] += c;
  fH[3] += d;
}

std::array<uint8_t, 16> TMd5::Final() {
  Pad(*this, fBytes, false);
  std::array<uint8_t, 16> out{};
  // The least significant byte comes first, unlike SHA-1: byte 5 is fH[1] shifted right by 8.
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(fH[i / 4] >> (8 * (i % 4)));
  return out;
}

}  // namespace tarvik
