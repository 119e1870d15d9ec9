#include "shading/ground/picture_size.h"

#include <cstdint>
#include <fstream>

namespace tarvik {

namespace picture_size_detail {
uint32_t Be16(const std::string& b, size_t i) { return (uint32_t(uint8_t(b[i])) << 8) | uint8_t(b[i + 1]); }
uint32_t Be32(const std::string& b, size_t i) { return (Be16(b, i) << 16) | Be16(b, i + 2); }
uint32_t Le16(const std::string& b, size_t i) { return uint32_t(uint8_t(b[i])) | (uint32_t(uint8_t(b[i + 1])) << 8); }
int32_t Le32(const std::string& b, size_t i) { return int32_t(Le16(b, i) | (Le16(b, i + 2) << 16)); }

bool JpegSize(const std::string& b, int& width, int& height) {
  // Segments from the start-of-image marker: the first start-of-frame (C0..CF but C4, C8, CC) holds the size.
  size_t i = 2;
  while (i + 9 < b.size()) {
    if (uint8_t(b[i]) != 0xFF) return false;
    const uint8_t marker = uint8_t(b[i + 1]);
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const uint32_t len = Be16(b, i + 2);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      height = int(Be16(b, i + 5));
      width = int(Be16(b, i + 7));
      return true;
    }
    if (len < 2) return false;
    i += 2 + len;
  }
  return false;
}
}  // namespace picture_size_detail

bool THeaderPictureSize::SizeFromHeader(const std::string& b, int& width, int& height) {
  using namespace picture_size_detail;
  width = height = 0;
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    width = int(Be32(b, 16));
    height = int(Be32(b, 20));
  } else if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    width = int(Le16(b, 6));
    height = int(Le16(b, 8));
  } else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    width = Le32(b, 18);
    const int32_t h = Le32(b, 22);
    height = h < 0 ? -h : h;  // a negative height means rows stored from the top
  } else if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
    if (!JpegSize(b, width, height)) return false;
  } else {
    return false;
  }
  return width > 0 && height > 0;
}

tErrorRec THeaderPictureSize::PictureSize(const std::string& path, int& width, int& height) const {
  tErrorRec rec;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    rec.SetError(efIOF_ErrorReadingFile, {}, path);
    return rec;
  }
  // The size of a JPEG may stand after its embedded thumbnails and tables: the first 256 kB are enough.
  std::string bytes(256 * 1024, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  if (!SizeFromHeader(bytes, width, height)) rec.SetError(ewGEN_Warn, {}, "Unknown picture format: " + path);
  return rec;
}

const TPictureSizeReader& DefaultPictureSizeReader() {
  static const THeaderPictureSize reader;
  return reader;
}

}  // namespace tarvik
