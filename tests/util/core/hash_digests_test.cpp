// The two digests against the examples of their standards: SHA-1 of FIPS 180 (and RFC 3174), MD5 of RFC 1321 (the
// appendix's test suite). Each message is also fed in pieces that cut across the 64-byte blocks; the 56-byte SHA-1
// example and the 62- and 80-byte MD5 ones leave no room for the length in their last block.
#include "util/core/hash_digests.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

template <size_t N>
std::string Hex(const std::array<uint8_t, N>& aDigest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (const uint8_t b : aDigest) {
    s.push_back(kHex[b >> 4]);
    s.push_back(kHex[b & 15]);
  }
  return s;
}

// The digest of aText fed whole, and fed in pieces of aPiece bytes.
template <class TDigest>
std::pair<std::string, std::string> Digests(const std::string& aText, size_t aPiece) {
  TDigest whole;
  whole.Update(aText);
  TDigest pieces;
  for (size_t at = 0; at < aText.size(); at += aPiece) pieces.Update(std::string_view(aText).substr(at, aPiece));
  return {Hex(whole.Final()), Hex(pieces.Final())};
}

TEST(HashDigests, Sha1OfTheStandardsExamples) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& [text, expected] : cases)
    for (const size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}}) {
      const auto [whole, pieces] = Digests<TSha1>(text, piece);
      EXPECT_EQ(whole, expected) << text.size() << " bytes";
      EXPECT_EQ(pieces, expected) << text.size() << " bytes in pieces of " << piece;
    }
}

TEST(HashDigests, Md5OfTheRfcTestSuite) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, expected] : cases)
    for (const size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}}) {
      const auto [whole, pieces] = Digests<TMd5>(text, piece);
      EXPECT_EQ(whole, expected) << '"' << text << '"';
      EXPECT_EQ(pieces, expected) << '"' << text << "\" in pieces of " << piece;
    }
}

}  // namespace
}  // namespace tarvik
