#pragma once
// Picture files of the report (logos, cover picture, image blocks): PNG, JPEG (".JPG", ".JPEG") and uncompressed
// BMP (24 or 32 bits), by the file's extension in any case. The size in the file's header is checked before any
// pixel is decoded, so a picture too large to print (or a header that claims so) is refused without its memory.
// The PNG and JPEG libraries are loaded on the first picture of their kind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/engine/canvas.h"
#include "util/files/file_errors.h"

namespace tarvik {

enum class tPictureKind : uint8_t { pkUnknown, pkPNG, pkJPEG, pkBMP };

// At most this many pixels on a side, and in all.
inline constexpr int kPictureMaxSide = 16384;
inline constexpr int64_t kPictureMaxPixels = 40'000'000;

// The kind of a file name's extension ("png", ".JPEG", "Bmp" ...); pkUnknown for any other.
tPictureKind PictureKindOfName(std::string_view aFileName);

// Decodes a picture held in memory. False, with bWhy, for a broken or too large picture; bImage is then empty.
bool DecodePicture(std::span<const uint8_t> aBytes, tPictureKind aKind, TPlotImage& bImage, std::string& bWhy);
// Reads a picture file (its kind by its extension). On failure bKind, when given, tells what failed: the file
// missing, the file too large for memory, the stream (ifOther), or the picture itself (ifDecoding).
bool ReadPictureFile(const std::string& aPath, TPlotImage& bImage, std::string& bWhy,
                     tImageFileFailure* bKind = nullptr);

// The picture shrunk (by averaging) so that it is at most aMaxWidth x aMaxHeight pixels, keeping its ratio; the
// same picture when it is smaller already.
TPlotImage ShrinkPicture(const TPlotImage& aImage, int aMaxWidth, int aMaxHeight);

}  // namespace tarvik
