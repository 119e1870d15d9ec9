#pragma once
// Deciphering of enciphered read-only files (the language text file and others): RC4 over the whole file with one
// running key stream, the key derived from a pass phrase through SHA-1 the way the Windows CryptoAPI derives an
// RC4 key from a SHA-1 hash without flags (the key is the first bytes of the hash; see Rc4KeyFromPassPhrase).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// RC4 stream cipher; enciphering and deciphering are the same operation.
class TRc4 {
 public:
  explicit TRc4(std::string_view key);
  // XORs the data with the next bytes of the key stream, in place.
  void Apply(char* data, size_t size);
  void Apply(std::string& data) { Apply(data.data(), data.size()); }

 private:
  std::array<uint8_t, 256> fS{};
  uint8_t fI = 0, fJ = 0;
};

// Length of the RC4 key derived from the pass phrase's SHA-1 hash: 16 bytes (128 bits), the default RC4 key
// length of the platform's default full RSA provider (the Strong/Enhanced provider), without salt.
inline constexpr int kRc4DefaultKeyBytes = 16;

// SHA-1 of the pass phrase's bytes (no terminator), 20 bytes.
std::array<uint8_t, 20> Sha1(std::string_view data);
// The RC4 key for a pass phrase: the first keyBytes bytes of its SHA-1 hash. A 5-byte (40-bit) key, the default
// of the old Base provider, is followed by its 11 bytes of zero salt, as that provider does.
std::string Rc4KeyFromPassPhrase(std::string_view passPhrase, int keyBytes = kRc4DefaultKeyBytes);

// Deciphers (or enciphers) data in memory with the key of the pass phrase.
std::string DecipherData(std::string_view data, std::string_view passPhrase, int keyBytes = kRc4DefaultKeyBytes);
// Reads a whole file into data; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& data);
// Reads and deciphers a whole file into memory, nothing written to disk; false when it cannot be read.
bool DecipherFileToMemory(const std::string& path, std::string_view passPhrase, std::string& data,
                          int keyBytes = kRc4DefaultKeyBytes);
// Deciphers a whole file into a new file, in blocks of 512 bytes with one running key stream. Returns 0 on
// success, else the errno-style error of the failing file operation (the target is then removed).
int DecipherFileCopy(const std::string& source, const std::string& target, std::string_view passPhrase,
                 int keyBytes = kRc4DefaultKeyBytes);

}  // namespace tarvik
