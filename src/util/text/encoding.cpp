/*
 * Converts text between UTF-8, code page 1252 and UTF-16 bytes, and measures, filters and checks
 * UTF-8. DecodeUtf8 and AppendUtf8 do the work on single characters, and the other routines loop
 * over them. Those loops hand over their own index and end on any input, because DecodeUtf8 moves
 * it forward by at least one byte. Malformed input raises no error: it turns into U+FFFD, so a
 * caller that must refuse it asks IsValidUtf8 first.
 */
#include "util/text/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tarvik {

char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The caller makes sure that i < text.size(); an empty text must not get here.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t code = 0;
  // Smallest code point that needs this sequence length. C0 80 decodes to 0, below 0x80, and is
  // refused as an overlong form.
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, code = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, code = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, code = b0 & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte (80 to BF) or F8 to FF cannot begin a character.
    ++i;
    return 0xFFFD;
  }
  // i + extra is the index of the last byte needed. E2 82 at the end of a text needs index 2 of 2
  // bytes, so E2 gives U+FFFD and 82 then gives another.
  if (i + extra >= text.size()) {  // truncated sequence
    ++i;
    return 0xFFFD;
  }
  // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (b & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  // Replaced before the length is chosen, so the bytes appended are well-formed whatever code
  // comes in.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A malformed byte counts as one character, in step with DecodeUtf8.
size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    DecodeUtf8(text, i);
    ++n;
  }
  return n;
}

size_t Utf8PrefixBytes(std::string_view text, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n && i < text.size(); ++k) DecodeUtf8(text, i);
  return i;
}

// Scans from the front, so the result agrees with the other routines on malformed text too; the
// cost grows with the length.
size_t Utf8LastCharStart(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    start = i;
    DecodeUtf8(text, i);
  }
  return start;
}

std::string DrawableText(std::string_view text) {
  // C2 leads U+0080 to U+009F but also U+00A0 to U+00BF, so a hit only ends the quick scan; the
  // decoded character decides below.
  const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2; };
  size_t i = 0;
  while (i < text.size() && !control(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::string(text);
  std::string out(text.substr(0, i));
  out.reserve(text.size());
  while (i < text.size()) {
    const size_t at = i;
    const char32_t c = DecodeUtf8(text, i);
    if (c == U'\t') out.push_back(' ');
    else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F)) out.append(text.substr(at, i - at));
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // Thirty-two, then eight plain ASCII bytes at once (a whole text table is checked at every start of the
    // program).
    uint64_t word;
    if (i + 4 * sizeof word <= text.size()) {
      uint64_t w[4];
      std::memcpy(w, text.data() + i, sizeof w);
      // A byte of 0x80 or more has its top bit set, so one mask over the combined words finds it.
      // memcpy allows a start at any alignment.
      if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) == 0) {
        i += sizeof w;
        continue;
      }
    }
    if (i + sizeof word <= text.size()) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // plain ASCII, the bulk of any text
      ++i;
      continue;
    }
    const size_t before = i;
    // U+FFFD may also stand in the text itself as EF BF BD; a decoding error moves on by one byte
    // only, which tells the two apart.
    if (DecodeUtf8(text, i) == 0xFFFD && !(i - before == 3 && text.substr(before, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

namespace {
// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char32_t TEncoding1252::ToCodePoint(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? k1252High[byte - 0x80] : byte;
}

bool TEncoding1252::FromCodePoint(char32_t code, unsigned char& byte) {
  // 80 to 9F go through the table. Its undefined bytes hold their own value, so U+0081 gives byte
  // 81, while U+0080 has no entry and gives false.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    byte = static_cast<unsigned char>(code);
    return true;
  }
  for (size_t k = 0; k < k1252High.size(); ++k) {
    if (k1252High[k] == code) {
      byte = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string TEncoding1252::ToUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) AppendUtf8(out, ToCodePoint(b));
  return out;
}

std::string TEncoding1252::FromUtf8(std::string_view utf8, char replacement) const {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char byte = 0;
    // One byte comes out per decoded character. Malformed input also ends as the replacement,
    // since the code page has no U+FFFD.
    out += FromCodePoint(DecodeUtf8(utf8, i), byte) ? static_cast<char>(byte) : replacement;
  }
  return out;
}

const TEncoding1252& GetEncoding1252() {
  static const TEncoding1252 encoding;  // initialised once, thread-safe
  return encoding;
}

void Append1252AsUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out.push_back(c);
    else
      AppendUtf8(out, TEncoding1252::ToCodePoint(b));
  }
}

void AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
  auto unit = [&](size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
  };
  // unit() reads two bytes, so the length is made even first.
  const size_t n = bytes.size() & ~size_t{1};
  for (size_t k = 0; k < n; k += 2) {
    char32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 2 < n) {
      char32_t v = unit(k + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        k += 2;
        continue;
      }
    }
    // Only the lone surrogate is used up; the unit after it is read afresh.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
}

void AppendUtf8AsUtf16(std::string_view utf8, bool bigEndian, std::string& out) {
  auto put = [&](char32_t u) {
    const char hi = static_cast<char>((u >> 8) & 0xFF), lo = static_cast<char>(u & 0xFF);
    if (bigEndian) {
      out.push_back(hi);
      out.push_back(lo);
    } else {
      out.push_back(lo);
      out.push_back(hi);
    }
  };
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c >= 0x10000) {
      // Leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, then D83D and DE00.
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
}

}  // namespace tarvik
