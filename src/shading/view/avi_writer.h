#pragma once
// An AVI movie from a sequence of frames (the day's animation of the 3D view): one video stream of the codec given
// by its FourCC (MJPG, DIB for uncompressed, or any that the codec library knows by its AVI tag), frame rate
// rate / scale per second. The first frame opens the file and fixes the size and colour depth for all others.
// Nothing is thrown: every call answers S_OK or E_FAIL, and the first failure's message stays in
// GetLastErrorMessage; after a failure every frame is refused.
//
// Frames are device-independent bitmaps: rows from the bottom up, 3 bytes (blue, green, red) or 4 (with alpha) per
// pixel, each row padded to 4 bytes as such bitmaps are.
#include <cstdint>
#include <memory>
#include <string>


namespace tarvik {

struct TBitmap;

inline constexpr int32_t kAviS_OK = 0;
inline constexpr int32_t kAviE_FAIL = static_cast<int32_t>(0x80004005u);

inline constexpr uint32_t AviFourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) | (uint32_t(uint8_t(d)) << 24);
}

class TAviFromBitmaps {
 public:
  TAviFromBitmaps(std::string aFileName, uint32_t aCodec, uint32_t aFrameRate, uint32_t aFrameScale,
                  uint32_t aQuality);
  ~TAviFromBitmaps();
  TAviFromBitmaps(const TAviFromBitmaps&) = delete;
  TAviFromBitmaps& operator=(const TAviFromBitmaps&) = delete;

  // A frame of aBitsPerPixel (24 or 32) bits, bottom-up rows.
  int32_t AppendNewFrame(int aWidth, int aHeight, const uint8_t* aBits, int aBitsPerPixel);
  // A frame from a bitmap of the program (top-down rows, red first), converted.
  int32_t AppendNewFrame(const TBitmap& aBitmap);
  const std::string& GetLastErrorMessage() const { return fErrMsg; }
  int FramesWritten() const { return fSample; }
  // Completes the file; later frames are refused. Runs again harmlessly.
  void CloseMovie();

 private:
  int32_t OpenMovie(int aWidth, int aHeight, int aBitsPerPixel);
  int32_t WriteBits(const uint8_t* aBits);
  int32_t Fail(const char* aMessage);

  struct TAviState;
  std::unique_ptr<TAviState> fState;
  std::string fFileName;
  uint32_t fCodec = 0, fRate = 1, fScale = 1, fQuality = 0;
  int fSelector = 1;  // 0 refused, 1 first frame, 2 later frames
  int fSample = 0;
  int fWidth = 0, fHeight = 0, fBitsPerPixel = 0;
  std::string fErrMsg;
};

}  // namespace tarvik
