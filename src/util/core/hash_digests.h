#pragma once
// The two message digests the program needs, SHA-1 (the key of the enciphered read-only files) and MD5 (the
// checksums of downloaded files), computed here rather than through a cryptographic library: that library and the
// archive library that depends on it were loaded at every start of every program for these two small functions.
// Neither digest protects anything against an attacker here; both follow their standards (FIPS 180-4, RFC 1321).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvik {

// Fed in pieces of any size; Final gives the digest (the object is then spent).
class TSha1 {
 public:
  void Update(const void* aData, size_t aSize);
  void Update(std::string_view aData) { Update(aData.data(), aData.size()); }
  std::array<uint8_t, 20> Final();

 private:
  void Block(const uint8_t* aBlock);
  uint32_t fH[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  uint8_t fBuf[64] = {};
  size_t fBufLen = 0;
  uint64_t fBytes = 0;
};

class TMd5 {
 public:
  void Update(const void* aData, size_t aSize);
  void Update(std::string_view aData) { Update(aData.data(), aData.size()); }
  std::array<uint8_t, 16> Final();

 private:
  void Block(const uint8_t* aBlock);
  uint32_t fH[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  uint8_t fBuf[64] = {};
  size_t fBufLen = 0;
  uint64_t fBytes = 0;
};

}  // namespace tarvik
