#pragma once
// Text encodings: UTF-8 (the system's strings) and code page 1252 (the single-byte encoding of the CSV tables the
// system writes and of older files).
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

// Decodes the UTF-8 character at byte index i and advances i past it. A malformed byte gives U+FFFD and advances
// by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends the UTF-8 form of a code point (surrogates and values above U+10FFFF become U+FFFD).
void AppendUtf8(std::string& out, char32_t code);
// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view text);
// Byte length of the first n characters of a UTF-8 text (the whole length when it has fewer).
size_t Utf8PrefixBytes(std::string_view text, size_t n);
// Byte index where the last character of a UTF-8 text begins (0 for an empty text).
size_t Utf8LastCharStart(std::string_view text);
// Whether a text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// A text as one line of it is drawn: the control characters (U+0000 to U+001F, U+007F, U+0080 to U+009F) left
// out and a tab drawn as a space. No font has a glyph for them: drawn, each stood as a box, and measuring a line
// of them had the font machinery search every font installed for each.
std::string DrawableText(std::string_view text);

// The code-page-1252 encoding. Stateless, so one object serves every thread.
class TEncoding1252 {
 public:
  // The code point of a byte (the five undefined bytes 81, 8D, 8F, 90, 9D map to the C1 controls of that value).
  static char32_t ToCodePoint(unsigned char byte);
  // The byte of a code point; false when the code page has none.
  static bool FromCodePoint(char32_t code, unsigned char& byte);
  // Single-byte text to UTF-8.
  std::string ToUtf8(std::string_view bytes) const;
  // UTF-8 text to single bytes; a character the code page lacks becomes the replacement byte.
  std::string FromUtf8(std::string_view utf8, char replacement = '?') const;
};

// Appends the UTF-8 form of code-page-1252 bytes to out (no allocation when out has room).
void Append1252AsUtf8(std::string_view bytes, std::string& out);
// Appends the UTF-8 form of UTF-16 bytes (little- or big-endian) to out; an unpaired surrogate gives U+FFFD and a
// last odd byte is dropped.
void AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, std::string& out);
// The UTF-16 bytes of a UTF-8 text, appended to out.
void AppendUtf8AsUtf16(std::string_view utf8, bool bigEndian, std::string& out);

// The shared code-page-1252 encoding object, created on first use and kept for the whole run (thread-safe).
const TEncoding1252& GetEncoding1252();

}  // namespace tarvik
