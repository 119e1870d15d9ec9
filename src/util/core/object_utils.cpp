/*
 * Turns addresses into trace text, picks single values out of JSON, reads streams, splits URLs and
 * cuts white margins off bitmaps; the parts share no state. A JSON lookup runs in two passes:
 * JsonReader checks the whole text, then reads an object's stored source slice again to collect
 * its members, and a nested lookup repeats the second pass on the inner slice. For trimming,
 * TrimBitmapMargins converts to 24 bits, lets TrimBitmapMarginsArea choose the rectangle through a
 * background test, and copies it.
 */
#include "util/core/object_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "util/text/encoding.h"

namespace tarvik {

std::string PointerToStr(const void* object) {
  if (!object) return "$0000:$0000";
  const auto address = reinterpret_cast<uintptr_t>(object);
  uint16_t groups[4];
  // The address is widened to 64 bits first, since shifting a 32-bit uintptr_t by 32 or 48 would
  // be undefined; there the two high groups come out as 0.
  for (int g = 0; g < 4; ++g) groups[g] = static_cast<uint16_t>((static_cast<uint64_t>(address) >> (16 * g)) & 0xFFFF);
  int top = 1;
  for (int g = 3; g >= 2; --g) {
    if (groups[g] != 0) {
      top = g;
      break;
    }
  }
  std::string out;
  char buffer[8];
  for (int g = top; g >= 0; --g) {
    std::snprintf(buffer, sizeof buffer, "%04X", groups[g]);
    if (!out.empty()) out += ':';
    out += buffer;
  }
  return out;
}

const void* OffsetPointer(const void* address, intptr_t offset) {
  const auto base = reinterpret_cast<uintptr_t>(address);
  // The sum is modular, so a negative offset subtracts: from 0x1000, -0x10 gives 0x0FF0. A result
  // on the wrong side of the base shows that the sum left the address space, as with 0x1000 and
  // -0x2000.
  const uintptr_t result = base + static_cast<uintptr_t>(offset);
  if ((offset > 0 && result < base) || (offset < 0 && result > base)) return nullptr;
  return reinterpret_cast<const void*>(result);
}

// ---- JSON ----------------------------------------------------------------------------------------------------

namespace {

enum class JsonKind { String, Number, True, False, Null, Object, Array };

// Raw is a view into the text handed to the reader, not a copy, so that text must outlive the
// value. Text stays empty for objects and arrays.
struct JsonValue {
  JsonKind Kind = JsonKind::Null;
  std::string Text;      // scalars: the value's text (strings decoded)
  std::string_view Raw;  // the value as written
};

struct JsonMember {
  std::string Name;
  JsonValue Value;
};

// A strict reader of one JSON value (RFC 8259); nothing beyond what the callers need is kept.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : fText(text) {}

  // Reads the whole text as one value; false on any syntax error or trailing text.
  bool ReadDocument(JsonValue& value) {
    SkipBlanks();
    if (!ReadValue(value, 0)) return false;
    SkipBlanks();
    return fPos == fText.size();
  }

  // The members of an object value read earlier, in order.
  static bool Members(const JsonValue& object, std::vector<JsonMember>& members) {
    members.clear();
    if (object.Kind != JsonKind::Object) return false;
    // Raw begins at the opening brace, because ReadValue is called after the blanks are skipped.
    // The depth count restarts at 0, so this pass is never stricter than the first.
    JsonReader reader(object.Raw);
    return reader.ReadObject(nullptr, &members, 0);
  }

 private:
  // Bounds the recursion of ReadValue through ReadObject and ReadArray, so that deeply nested
  // input fails instead of exhausting the stack. The outermost value has depth 0: 257 arrays
  // inside one another are accepted, 258 are not.
  static constexpr int kMaxDepth = 256;

  void SkipBlanks() {
    while (fPos < fText.size() && (fText[fPos] == ' ' || fText[fPos] == '\t' || fText[fPos] == '\n' ||
                                   fText[fPos] == '\r'))
      ++fPos;
  }
  bool Literal(std::string_view word) {
    if (fText.substr(fPos, word.size()) != word) return false;
    fPos += word.size();
    return true;
  }

  // Chooses the kind from the first character; anything unfamiliar goes to ReadNumber, which
  // refuses it unless it starts a number. Containers are only checked here and their contents
  // discarded; Raw is what lets Members come back to them.
  bool ReadValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth || fPos >= fText.size()) return false;
    const size_t start = fPos;
    bool ok = false;
    switch (fText[fPos]) {
      case '{': value.Kind = JsonKind::Object, ok = ReadObject(nullptr, nullptr, depth); break;
      case '[': value.Kind = JsonKind::Array, ok = ReadArray(depth); break;
      case '"': value.Kind = JsonKind::String, ok = ReadString(&value.Text); break;
      case 't': value.Kind = JsonKind::True, ok = Literal("true"), value.Text = "true"; break;
      case 'f': value.Kind = JsonKind::False, ok = Literal("false"), value.Text = "false"; break;
      case 'n': value.Kind = JsonKind::Null, ok = Literal("null"), value.Text = "null"; break;
      default: value.Kind = JsonKind::Number, ok = ReadNumber(); break;
    }
    if (!ok) return false;
    value.Raw = fText.substr(start, fPos - start);
    // The number is kept as spelled, never converted, so "1.50" or a long run of digits loses
    // nothing.
    if (value.Kind == JsonKind::Number) value.Text = std::string(value.Raw);
    return true;
  }

  // With members null the object is only checked; otherwise its members are appended in source
  // order, duplicates included. After a comma the loop insists on another quoted name, so {"a":1,}
  // is refused.
  bool ReadObject(JsonValue*, std::vector<JsonMember>* members, int depth) {
    if (fPos >= fText.size() || fText[fPos] != '{') return false;
    ++fPos;
    SkipBlanks();
    if (fPos < fText.size() && fText[fPos] == '}') {
      ++fPos;
      return true;
    }
    for (;;) {
      SkipBlanks();
      JsonMember member;
      if (fPos >= fText.size() || fText[fPos] != '"' || !ReadString(&member.Name)) return false;
      SkipBlanks();
      if (fPos >= fText.size() || fText[fPos] != ':') return false;
      ++fPos;
      SkipBlanks();
      if (!ReadValue(member.Value, depth + 1)) return false;
      if (members) members->push_back(std::move(member));
      SkipBlanks();
      if (fPos >= fText.size()) return false;
      if (fText[fPos] == '}') {
        ++fPos;
        return true;
      }
      if (fText[fPos] != ',') return false;
      ++fPos;
    }
  }

  bool ReadArray(int depth) {
    ++fPos;  // '['
    SkipBlanks();
    if (fPos < fText.size() && fText[fPos] == ']') {
      ++fPos;
      return true;
    }
    for (;;) {
      SkipBlanks();
      JsonValue element;
      if (!ReadValue(element, depth + 1)) return false;
      SkipBlanks();
      if (fPos >= fText.size()) return false;
      if (fText[fPos] == ']') {
        ++fPos;
        return true;
      }
      if (fText[fPos] != ',') return false;
      ++fPos;
    }
  }

  // Builds the code four bits at a time: "00e9" ends as 0xE9. A bad digit leaves fPos inside the
  // escape, which does not matter because the failure ends the whole read.
  bool ReadHex4(char32_t& code) {
    if (fPos + 4 > fText.size()) return false;
    code = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = fText[fPos++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<char32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // Reads a string at fPos (on its opening quote); the decoded UTF-8 text goes to out.
  bool ReadString(std::string* out) {
    ++fPos;  // opening quote
    std::string text;
    while (fPos < fText.size()) {
      const char c = fText[fPos++];
      if (c == '"') {
        if (out) *out = std::move(text);
        return true;
      }
      // Without the cast, the bytes of UTF-8 sequences would be negative where char is signed and
      // would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        // UTF-8 bytes pass through unchanged: turning every character outside ASCII into "?" before parsing would
        // lose the accented names and units of the web services' answers.
        text += c;
        continue;
      }
      if (fPos >= fText.size()) return false;
      const char e = fText[fPos++];
      switch (e) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          char32_t code = 0;
          if (!ReadHex4(code)) return false;
          // A high surrogate needs the escape behind it: D83D followed by DE00 gives 0x10000 +
          // (0x3D << 10) + 0x200 = 0x1F600.
          if (code >= 0xD800 && code <= 0xDBFF && fText.substr(fPos, 2) == "\\u") {
            const size_t save = fPos;
            fPos += 2;
            char32_t low = 0;
            if (!ReadHex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else fPos = save;  // a lone high surrogate; the next escape is read on its own
          }
          AppendUtf8(text, code);  // lone surrogates become U+FFFD
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  // A leading 0 stands alone: of "012" only "0" is taken, and the caller then refuses the "1". A
  // dot or an exponent needs at least one digit after it, so "1." and "2e" fail.
  bool ReadNumber() {
    const size_t start = fPos;
    auto digits = [&] {
      const size_t s = fPos;
      while (fPos < fText.size() && fText[fPos] >= '0' && fText[fPos] <= '9') ++fPos;
      return fPos > s;
    };
    if (fPos < fText.size() && fText[fPos] == '-') ++fPos;
    if (fPos < fText.size() && fText[fPos] == '0') {
      ++fPos;
    } else if (!digits()) {
      return false;
    }
    if (fPos < fText.size() && fText[fPos] == '.') {
      ++fPos;
      if (!digits()) return false;
    }
    if (fPos < fText.size() && (fText[fPos] == 'e' || fText[fPos] == 'E')) {
      ++fPos;
      if (fPos < fText.size() && (fText[fPos] == '+' || fText[fPos] == '-')) ++fPos;
      if (!digits()) return false;
    }
    return fPos > start;
  }

  std::string_view fText;
  size_t fPos = 0;
};

// The value of the first member of that name, or none.
const JsonValue* FindMember(const std::vector<JsonMember>& members, std::string_view name) {
  for (const JsonMember& m : members)
    if (m.Name == name) return &m.Value;
  return nullptr;
}

std::string ScalarText(const JsonValue& value) {
  return value.Kind == JsonKind::Object || value.Kind == JsonKind::Array ? std::string() : value.Text;
}

// Reads the top-level object's members; false (error set when the text is JSON but not an object) otherwise.
bool TopMembers(std::string_view json, std::vector<JsonMember>& members, std::string* error) {
  JsonValue top;
  JsonReader reader(json);
  // A syntax error anywhere, even after the wanted member, fails the lookup, and error gets no
  // message for it.
  if (!reader.ReadDocument(top)) return false;
  if (top.Kind != JsonKind::Object) {
    if (error) *error = "The JSON text is not an object";
    return false;
  }
  return JsonReader::Members(top, members);
}

}  // namespace

std::string GetValueFromJson(std::string_view json, std::string_view name, std::string* error) {
  if (error) error->clear();
  std::vector<JsonMember> members;
  if (!TopMembers(json, members, error)) return {};
  const JsonValue* value = FindMember(members, name);
  return value ? ScalarText(*value) : std::string();
}

std::string GetNestedValueFromJson(std::string_view json, std::string_view objectName, std::string_view name,
                                   std::string* error) {
  if (error) error->clear();
  std::vector<JsonMember> members;
  if (!TopMembers(json, members, error)) return {};
  const JsonValue* object = FindMember(members, objectName);
  if (!object) return {};
  if (object->Kind != JsonKind::Object) {
    if (error) *error = "The JSON member \"" + std::string(objectName) + "\" is not an object";
    return {};
  }
  std::vector<JsonMember> inner;
  // For {"a":{"b":2}} asked for a and b, the inner object's Raw is {"b":2}, and reading it gives b
  // with the text "2".
  if (!JsonReader::Members(*object, inner)) return {};
  const JsonValue* value = FindMember(inner, name);
  return value ? ScalarText(*value) : std::string();
}

// ---- streams and URLs ----------------------------------------------------------------------------------------

std::string StreamToStr(std::istream* stream) {
  if (!stream) return {};
  // A stream already read to its end can carry a failure flag under which seekg would do nothing,
  // so the flags go first. If the seek itself fails, the loop is skipped and the result is empty.
  stream->clear();
  stream->seekg(0, std::ios::beg);
  std::string out;
  std::vector<char> block(1 << 20);
  while (*stream) {
    stream->read(block.data(), static_cast<std::streamsize>(block.size()));
    // A short last read sets the failure flags, yet gcount still tells how much arrived: 2.5 MiB
    // come as 1, 1 and 0.5 MiB. Appending before the stream is tested again keeps that last piece.
    out.append(block.data(), static_cast<size_t>(stream->gcount()));
  }
  return out;
}

// Decoding comes before the search, so an encoded slash separates segments as a plain one does:
// "x/a%2Fb.pdf" becomes "x/a/b.pdf" and gives "b.pdf". A text ending in a slash gives an empty
// segment.
std::string UrlLastSegment(std::string_view url) {
  std::string text;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url.substr(i, 3) == "%2F") {
      text += '/';
      i += 2;
    } else {
      text += url[i];
    }
  }
  const size_t p = text.rfind('/');
  return p == std::string::npos ? text : text.substr(p + 1);
}

// ---- bitmaps -------------------------------------------------------------------------------------------------

int BytesPerPixel(TPixelFormat format) {
  switch (format) {
    case pf8bit: return 1;
    case pf16bit: return 2;
    case pf24bit: return 3;
    case pf32bit: return 4;
    // Zero marks a format whose pixels are not handled here: RowBytes is then 0 and To24Bit
    // returns an empty image.
    default: return 0;
  }
}

TBitmap::TBitmap(int width, int height, TPixelFormat format, uint8_t fill)
    : Width(std::max(0, width)), Height(std::max(0, height)), PixelFormat(format) {
  // Negative sizes were clamped to 0 above; cast to size_t they would ask for an enormous buffer.
  Data.assign(RowBytes() * static_cast<size_t>(Height), fill);
}

TBitmap TBitmap::To24Bit() const {
  const int b = BytesPerPixel(PixelFormat);
  // Data is public and may be shorter than the sizes claim, so its length is checked before a row
  // is read.
  if (b == 0 || Empty() || Data.size() < RowBytes() * static_cast<size_t>(Height)) return TBitmap(0, 0, pf24bit);
  if (PixelFormat == pf24bit) return *this;
  TBitmap out(Width, Height, pf24bit);
  for (int y = 0; y < Height; ++y) {
    const uint8_t* src = Row(y);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < Width; ++x) {
      const uint8_t* p = src + static_cast<size_t>(x) * static_cast<size_t>(b);
      uint8_t* q = dst + static_cast<size_t>(x) * 3;
      if (b >= 3) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
      } else {
        q[0] = q[1] = q[2] = p[b - 1];  // grey level (high byte of 16 bits)
      }
    }
  }
  return out;
}

// The height is found first, since the sides are then searched only over the rows kept. For 1000
// by 1500 pixels m is 20: a last marked row 900 gives height 921, and marks from column 57 on fall
// in the block at 50, so leftCut is 30.
TTrimArea TrimBitmapMarginsArea(int width, int height, const std::function<bool(int, int, int)>& isBackground,
                                bool symmetric) {
  const int W = width, H = height;
  if (W <= 0 || H <= 0 || !isBackground) return {};
  const int m = static_cast<int>(std::floor(0.02 * W));

  // Bottom: the last row that is not background, the margin below it; never below 800 rows, never above the image.
  int newH = H;
  for (int y = H - 1; y >= 0; --y) {
    if (!isBackground(y, 0, W)) {
      newH = y + 1 + m;
      newH = newH < 800 ? 800 : std::min(newH, H);
      break;
    }
  }
  // Sides: blocks of 10 columns from each edge inwards, over the rows kept. Rows beyond the image are never read,
  // also when the height was raised above it.
  const int rowsScanned = std::min(newH, H);
  auto blockDiffers = [&](int x0) {
    for (int y = 0; y < rowsScanned; ++y)
      if (!isBackground(y, x0, 10)) return true;
    return false;
  };
  // -1 means that no mark was found. As firstCol it fails the final test, just as a mark in the
  // first block does, where the cut is -m.
  int leftCut = -1, rightCut = -1;
  for (int i = 1; i <= W / 10 - 1; ++i) {
    if (blockDiffers(10 * (i - 1))) {
      leftCut = 10 * (i - 1) - m;
      break;
    }
  }
  for (int i = 1; i <= (W - 1) / 10; ++i) {
    if (blockDiffers(W - 1 - 10 * i)) {
      rightCut = 10 * (i - 1) - m;
      break;
    }
  }
  // Symmetric cutting takes the smaller cut on both sides: cuts of 30 and 80 on 1000 columns leave
  // 940 from column 30, against 890 when each side is cut on its own.
  int newW = symmetric ? W - 2 * std::min(leftCut, rightCut) : W - leftCut - rightCut;
  newW = newW < 600 ? 600 : std::min(newW, W);
  const int firstCol = symmetric ? std::min(leftCut, rightCut) : leftCut;
  // A cut applies only when height and width both shrink and the left edge moves inwards. With the
  // minimums above, images up to 600 wide or up to 800 high are therefore never cut.
  if (!(newH > 0 && newH < H && newW > 0 && newW < W && firstCol > 0 && firstCol < W)) return {};
  return {firstCol, newW, newH};
}

TBitmap TrimBitmapMargins(const TBitmap* bitmap, bool symmetric) {
  TBitmap result(0, 0, pf24bit);
  if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) return result;
  const TBitmap image = bitmap->To24Bit();  // the caller's bitmap is left as it is
  if (image.Empty()) return result;
  constexpr int b = 3;
  constexpr uint8_t kWhite = 0xFF;
  const TTrimArea area = TrimBitmapMarginsArea(
      image.Width, image.Height,
      [&image](int y, int x0, int n) {
        const uint8_t* p = image.Row(y) + static_cast<size_t>(x0) * b;
        // One channel below 0xFF makes a pixel count as a mark, so nearly white pixels stop the
        // cut as well.
        return std::all_of(p, p + static_cast<size_t>(n) * b, [](uint8_t v) { return v == kWhite; });
      },
      symmetric);
  if (area.Empty()) return result;

  // The copied rectangle may reach past the right edge when the width was raised to its minimum; the part outside
  // the image stays background.
  result = TBitmap(area.Width, area.Height, pf24bit, kWhite);
  // Left is below the image width, so copied is positive. With Left 450, width 600 and an image of
  // 1000 columns, 550 are copied per row and the other 50 keep the white fill.
  const int copied = std::min(area.Width, image.Width - area.Left);
  for (int y = 0; y < area.Height; ++y)
    std::copy_n(image.Row(y) + static_cast<size_t>(area.Left) * b, static_cast<size_t>(copied) * b, result.Row(y));
  return result;
}

}  // namespace tarvik
