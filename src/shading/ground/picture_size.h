#pragma once
// The size of a picture file, as the ground images need it (their proportions). A small interface, so that the
// desktop program may answer with its own picture loader; the headless reader here takes the size from the file's
// header (PNG, JPEG, GIF, BMP) without decoding the picture.
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

class TPictureSizeReader {
 public:
  virtual ~TPictureSizeReader() = default;
  // Width and height in pixels; an error record (the file named) when the file cannot be opened or is no picture
  // of a known kind.
  virtual tErrorRec PictureSize(const std::string& path, int& width, int& height) const = 0;
};

class THeaderPictureSize : public TPictureSizeReader {
 public:
  tErrorRec PictureSize(const std::string& path, int& width, int& height) const override;
  // The same on the file's first bytes (at least the header); false for no known kind.
  static bool SizeFromHeader(const std::string& bytes, int& width, int& height);
};

// The reader used when no other is given.
const TPictureSizeReader& DefaultPictureSizeReader();

}  // namespace tarvik
