#pragma once
// Small routines that do not concern texts alone: releasing objects held in variables, the text of an address for
// traces, single values out of a JSON answer, a stream's content as text, the last segment of a URL, and cutting
// the white margins off a rendered image.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Releases the object held in the variable; the variable is null afterwards (also when the destructor throws).
template <class TObj>
void FreeAndNilObj(TObj*& object) {
  TObj* held = object;
  object = nullptr;
  delete held;
}
template <class TObj>
void FreeAndNilObj(std::unique_ptr<TObj>& object) {
  std::unique_ptr<TObj> held = std::move(object);
}

// "$0000:$0000" for null; otherwise the address as groups of four upper-case hexadecimal digits joined by ":",
// most significant first: the two low groups always, the higher ones from the highest non-zero one down
// (0x12345678 gives "1234:5678", 0x112345678 gives "0001:1234:5678").
std::string PointerToStr(const void* object);
// The address plus the offset; null when the result would wrap around the address space (a value the caller
// tests, as errors are values across the program, rather than an overflow exception out of a trace).
const void* OffsetPointer(const void* address, intptr_t offset);
inline double IntToReal(int32_t value) { return static_cast<double>(value); }

// The text of the value of the named member of the top-level JSON object: a string without its quotes (UTF-8,
// escapes decoded), a number as written, "true", "false" or "null"; empty for an object or array value, a missing
// member or a text that is not JSON. When the text is JSON but not an object, the result is empty and error (when
// given) receives a message, so that the caller can tell a wrong answer from a missing member.
std::string GetValueFromJson(std::string_view json, std::string_view name, std::string* error = nullptr);
// The same for the member inside the object held by the top-level member objectName; empty when either is
// missing; error receives a message when the text or objectName's value is not an object.
std::string GetNestedValueFromJson(std::string_view json, std::string_view objectName, std::string_view name,
                                   std::string* error = nullptr);

// The whole content of the stream from its start; empty when no stream is given.
std::string StreamToStr(std::istream* stream);
// Every "%2F" replaced by "/", then what follows the last "/" (the whole text when there is none).
std::string UrlLastSegment(std::string_view url);

// Pixel formats of images and their bytes per pixel.
enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
int BytesPerPixel(TPixelFormat format);

// A plain image in memory: rows from the top, each of Width * BytesPerPixel bytes (24 bits: R, G, B; 32 bits:
// R, G, B, A). White is the background of rendered images.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  TPixelFormat PixelFormat = pf24bit;
  std::vector<uint8_t> Data;

  TBitmap() = default;
  TBitmap(int width, int height, TPixelFormat format, uint8_t fill = 0xFF);
  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint8_t* Row(int y) { return Data.data() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t* Row(int y) const { return Data.data() + static_cast<size_t>(y) * RowBytes(); }
  size_t RowBytes() const { return static_cast<size_t>(Width) * static_cast<size_t>(BytesPerPixel(PixelFormat)); }
  // A copy in 24 bits per pixel (alpha dropped; 8 and 16 bits taken as grey levels); empty for other formats.
  TBitmap To24Bit() const;
};

// A new 24-bit image without the white margins of the bitmap (a margin of 2 % of the width is kept; the result
// is at least 600 wide and 800 high), or an empty (0 by 0) image when no cut applies.
TBitmap TrimBitmapMargins(const TBitmap* bitmap, bool symmetric);

// The part of an image TrimBitmapMargins keeps: Width x Height pixels from column Left of row 0. Raised to 600
// pixels, the width may reach past the image's right edge; what lies there is background. Empty when no cut applies.
struct TTrimArea {
  int Left = 0;
  int Width = 0;
  int Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TTrimArea&) const = default;
};
// That part for an image of width x height pixels whatever holds its pixels: isBackground(row, column, count) says
// whether the count pixels from that column on that row are all background. Pictures that are not TBitmaps (the
// plots' pixels, the toolkit's images) are cut by it without a copy into a bitmap.
TTrimArea TrimBitmapMarginsArea(int width, int height, const std::function<bool(int, int, int)>& isBackground,
                                bool symmetric);

}  // namespace tarvik
