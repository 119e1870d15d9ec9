/*
 * Derives an RC4 key from a pass phrase through SHA-1 and runs data through the key stream, in
 * memory or from file to file. Each deciphering call builds its own TRc4 and so starts the stream
 * afresh, while successive Apply calls on one object continue it; the file copy needs this to
 * treat its blocks as one stream. Failures of the file functions come back as a return value, a
 * bool or an errno-style code.
 */
#include "util/core/cipher.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>

#include "util/core/hash_digests.h"

namespace tarvik {

TRc4::TRc4(std::string_view key) {
  for (int i = 0; i < 256; ++i) fS[i] = static_cast<uint8_t>(i);
  if (key.empty()) return;  // an empty key leaves the identity permutation (never used: keys are 16 bytes)
  uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    // The key repeats over the 256 steps, and the cast wraps the sum modulo 256, so j stays a
    // valid index of fS.
    j = static_cast<uint8_t>(j + fS[i] + static_cast<uint8_t>(key[static_cast<size_t>(i) % key.size()]));
    std::swap(fS[i], fS[j]);
  }
}

void TRc4::Apply(char* data, size_t size) {
  for (size_t k = 0; k < size; ++k) {
    // fI and fJ live on between calls: data cut into pieces comes out the same as in one call.
    fI = static_cast<uint8_t>(fI + 1);
    fJ = static_cast<uint8_t>(fJ + fS[fI]);
    std::swap(fS[fI], fS[fJ]);
    data[k] = static_cast<char>(static_cast<uint8_t>(data[k]) ^ fS[static_cast<uint8_t>(fS[fI] + fS[fJ])]);
  }
}

std::array<uint8_t, 20> Sha1(std::string_view data) {
  TSha1 sha;
  sha.Update(data);
  return sha.Final();
}

std::string Rc4KeyFromPassPhrase(std::string_view passPhrase, int keyBytes) {
  const auto hash = Sha1(passPhrase);
  // The hash has 20 bytes, so no longer key can be taken from it.
  const size_t n = static_cast<size_t>(std::clamp(keyBytes, 1, 20));
  std::string key(reinterpret_cast<const char*>(hash.data()), n);
  if (n == 5) key.append(11, '\0');  // 40-bit keys carry eleven bytes of zero salt
  return key;
}

std::string DecipherData(std::string_view data, std::string_view passPhrase, int keyBytes) {
  std::string out(data);
  TRc4 rc4(Rc4KeyFromPassPhrase(passPhrase, keyBytes));
  rc4.Apply(out);
  return out;
}

bool ReadWholeFile(const std::string& path, std::string& data) {
  data.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  data.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(data.data(), size)) {
    data.clear();
    return false;
  }
  return true;
}

bool DecipherFileToMemory(const std::string& path, std::string_view passPhrase, std::string& data, int keyBytes) {
  if (!ReadWholeFile(path, data)) return false;
  TRc4 rc4(Rc4KeyFromPassPhrase(passPhrase, keyBytes));
  rc4.Apply(data);
  return true;
}

int DecipherFileCopy(const std::string& source, const std::string& target, std::string_view passPhrase, int keyBytes) {
  struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
  if (!in) return errno ? errno : ENOENT;
  std::unique_ptr<FILE, FileCloser> out(std::fopen(target.c_str(), "wb"));
  // 0 means success to the caller, so a failure that left errno at 0 still needs a code of its
  // own.
  if (!out) return errno ? errno : EACCES;
  TRc4 rc4(Rc4KeyFromPassPhrase(passPhrase, keyBytes));
  char block[512];
  int error = 0;
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof block, in.get());
    if (n > 0) {
      rc4.Apply(block, n);
      if (std::fwrite(block, 1, n, out.get()) != n) {
        error = errno ? errno : EIO;
        break;
      }
    }
    // A short block is the end of the file or a read error, and ferror tells which. A file of
    // exactly 1024 bytes takes a third read, of 0 bytes.
    if (n < sizeof block) {
      if (std::ferror(in.get())) error = errno ? errno : EIO;
      break;
    }
  }
  // Closed here and not by the deleter, because fclose writes out the last buffered bytes and can
  // fail doing so. An earlier error keeps precedence.
  if (std::fclose(out.release()) != 0 && !error) error = errno ? errno : EIO;
  if (error) std::remove(target.c_str());  // a partial target would pass for a good one
  return error;
}

}  // namespace tarvik
