#pragma once
// Byte builders for fixtures of the older untagged (binary) file layouts. The bytes are produced here
// independently of the stream writers, so that a fixture checks the readers rather than echoing the writers.
//
// Six-byte reals: exponent byte biased by 129, then the 39-bit mantissa least significant byte first with an
// implicit leading 1, the sign in the top bit of the last byte. Hand-checked values (see LegacyBytes.Real48 in
// tests/util): 1 -> 81 00 00 00 00 00, 600 -> 8A 00 00 00 00 16, -5 -> 83 00 00 00 00 A0, 0 -> six zero bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace tarvik_testing::legacy {

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x & 0xFF);
  return s;
}
inline std::string U8(int v) { return Bytes({v}); }
inline std::string LE16(int v) { return Bytes({v, v >> 8}); }
inline std::string LE32(int64_t v) {
  const auto u = static_cast<uint32_t>(v);
  return Bytes({static_cast<int>(u), static_cast<int>(u >> 8), static_cast<int>(u >> 16), static_cast<int>(u >> 24)});
}

// The six-byte real nearest to v (truncated mantissa; exact for the short binary fractions fixtures use).
inline std::string Real48(double v) {
  if (v == 0) return std::string(6, '\0');
  const bool neg = v < 0;
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, m in [0.5, 1)
  // Mantissa bits after the implicit leading 1: (2m - 1) * 2^39.
  auto frac = static_cast<uint64_t>(std::ldexp(2 * m - 1, 39));
  std::string s(6, '\0');
  s[0] = static_cast<char>(e - 1 + 129);
  for (int i = 1; i <= 5; ++i) {
    s[i] = static_cast<char>(frac & 0xFF);
    frac >>= 8;
  }
  if (neg) s[5] = static_cast<char>(static_cast<uint8_t>(s[5]) | 0x80);
  return s;
}

// A date as stored: year, month, day, hour, minute, second, one byte each (year as the stream stores it).
inline std::string Date6(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return Bytes({y, mo, d, h, mi, s}); }

// The record end of the binary layouts: "/" CR LF.
inline std::string CLN() { return "/\r\n"; }

// A Pascal short string of capacity cap: a length byte then cap bytes (the text, padded with zeros).
inline std::string ShortStr(const std::string& text, int cap) {
  std::string t = text.substr(0, static_cast<size_t>(cap));
  std::string s = U8(static_cast<int>(t.size())) + t;
  s.append(static_cast<size_t>(cap) - t.size(), '\0');
  return s;
}

// The two header lines of an untagged object block: "pv<kind>;<comment>" then its version line.
inline std::string Header(const std::string& kind, const std::string& comment, const std::string& version,
                          uint32_t calcul = 0) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "%08X", calcul);
  return "pv" + kind + ";" + comment + "\r\nVersion=" + version + ";Flags=$" + flags + ";0;0\r\n";
}

}  // namespace tarvik_testing::legacy
