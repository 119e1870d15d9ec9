/*
 * Turns PNG, JPEG and BMP files into flat arrays of packed RGB pixels, and scales such arrays
 * down. ReadPictureFile picks the kind from the name, loads the bytes and hands them to
 * DecodePicture, which calls one decoder per kind. Each decoder checks the size from the picture's
 * header through PictureSizeAllowed before it allocates pixels, and packs them with PictureRgb.
 * Failures travel up as a text, which ReadPictureFile also sorts into a failure kind. The state
 * kept between calls is the two tables of library functions, each filled once on first use.
 */
#include "report/document/picture_file.h"

#include <dlfcn.h>

#include <cstdio>  // before the JPEG library's header, which uses FILE

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace tarvik {

namespace {

// The PNG and JPEG libraries are opened the first time a picture of their kind is read: the commands that read
// none start without them.
template <class F>
bool PictureSymbol(void* aHandle, const char* aName, F& bTarget) {
  // F is deduced from the table's field, whose type comes from the library header through
  // decltype, so the pointer takes the declared signature without spelling it out.
  bTarget = reinterpret_cast<F>(dlsym(aHandle, aName));
  return bTarget != nullptr;
}

// An empty Failure means that all the pointers are set; with a text in it some may be null, so
// callers test Failure before any call.
struct TPngLibrary {
  decltype(&png_image_begin_read_from_memory) BeginRead = nullptr;
  decltype(&png_image_finish_read) FinishRead = nullptr;
  decltype(&png_image_free) Free = nullptr;
  std::string Failure;
};

const TPngLibrary& PngLibrary() {
  // A function-local static is initialised once, even with several threads calling, and a failed
  // load is remembered too: later pictures get the same refusal without another try. The handle is
  // never closed, so the pointers stay valid.
  static const TPngLibrary lib = [] {
    TPngLibrary l;
    void* h = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr || !PictureSymbol(h, "png_image_begin_read_from_memory", l.BeginRead) ||
        !PictureSymbol(h, "png_image_finish_read", l.FinishRead) || !PictureSymbol(h, "png_image_free", l.Free))
      l.Failure = "the PNG library (libpng16.so.16) could not be loaded";
    return l;
  }();
  return lib;
}

struct TJpegLibrary {
  decltype(&jpeg_std_error) StdError = nullptr;
  // jpeg_create_decompress is a macro in the header and cannot be looked up by name; this is the
  // function behind it, which takes the version and structure size explicitly.
  decltype(&jpeg_CreateDecompress) Create = nullptr;
  decltype(&jpeg_mem_src) MemSrc = nullptr;
  decltype(&jpeg_read_header) ReadHeader = nullptr;
  decltype(&jpeg_start_decompress) Start = nullptr;
  decltype(&jpeg_read_scanlines) ReadScanlines = nullptr;
  decltype(&jpeg_finish_decompress) Finish = nullptr;
  decltype(&jpeg_destroy_decompress) Destroy = nullptr;
  std::string Failure;
};

const TJpegLibrary& JpegLibrary() {
  static const TJpegLibrary lib = [] {
    TJpegLibrary l;
    void* h = dlopen("libjpeg.so.62", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr || !PictureSymbol(h, "jpeg_std_error", l.StdError) ||
        !PictureSymbol(h, "jpeg_CreateDecompress", l.Create) || !PictureSymbol(h, "jpeg_mem_src", l.MemSrc) ||
        !PictureSymbol(h, "jpeg_read_header", l.ReadHeader) || !PictureSymbol(h, "jpeg_start_decompress", l.Start) ||
        !PictureSymbol(h, "jpeg_read_scanlines", l.ReadScanlines) ||
        !PictureSymbol(h, "jpeg_finish_decompress", l.Finish) ||
        !PictureSymbol(h, "jpeg_destroy_decompress", l.Destroy))
      l.Failure = "the JPEG library (libjpeg.so.62) could not be loaded";
    return l;
  }();
  return lib;
}

// The start of the refusal of a size beyond the limits: a memory failure, not a broken picture.
constexpr std::string_view kTooLargeWhy = "the picture is too large (";

// The sizes come in as 64-bit values so that a PNG or JPEG header's unsigned 32-bit width cannot
// turn negative on the way.
bool PictureSizeAllowed(int64_t w, int64_t h, std::string& bWhy) {
  if (w <= 0 || h <= 0) {
    bWhy = "the picture has no pixels";
    return false;
  }
  // The sides are tested first, which keeps the product small. Both limits matter: 8000 x 5000 is
  // exactly 40,000,000 and passes, 8000 x 5001 is refused though each side is under 16384.
  if (w > kPictureMaxSide || h > kPictureMaxSide || w * h > kPictureMaxPixels) {
    // ReadPictureFile recognises this refusal by its opening words and reports ifMemory, so the
    // text must go on starting with kTooLargeWhy.
    bWhy = std::string(kTooLargeWhy) + std::to_string(w) + " x " + std::to_string(h) + " pixels)";
    return false;
  }
  return true;
}

// Red goes in the lowest byte: (12, 49, 124) gives 0x7C310C. Each argument must be within 0 to
// 255, or it spills into the next colour.
TPlotColor PictureRgb(unsigned r, unsigned g, unsigned b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

bool DecodePng(std::span<const uint8_t> aBytes, TPlotImage& bImage, std::string& bWhy) {
  const TPngLibrary& png = PngLibrary();
  if (!png.Failure.empty()) {
    bWhy = png.Failure;
    return false;
  }
  png_image img;
  // libpng expects the structure zeroed and its version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  // This reads the header only; the pixels wait for FinishRead, which leaves room for the size
  // check between them.
  if (png.BeginRead(&img, aBytes.data(), aBytes.size()) == 0) {
    bWhy = std::string("not a readable PNG picture: ") + img.message;
    png.Free(&img);
    return false;
  }
  if (!PictureSizeAllowed(img.width, img.height, bWhy)) {
    png.Free(&img);
    return false;
  }
  // Transparent parts on white, as on the page.
  img.format = PNG_FORMAT_RGB;
  png_color white{255, 255, 255};
  // PNG_IMAGE_SIZE depends on img.format, so the format has to be set before this line; with RGB
  // it comes to three bytes a pixel.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means rows packed without padding, which the 3 * i indexing below relies on.
  if (png.FinishRead(&img, &white, rgb.data(), 0, nullptr) == 0) {
    bWhy = std::string("broken PNG picture: ") + img.message;
    png.Free(&img);
    return false;
  }
  // FinishRead has released libpng's state by now, so the successful path needs no Free.
  bImage.Width = static_cast<int>(img.width);
  bImage.Height = static_cast<int>(img.height);
  bImage.Pixels.resize(static_cast<size_t>(bImage.Width) * bImage.Height);
  for (size_t i = 0; i < bImage.Pixels.size(); ++i)
    bImage.Pixels[i] = PictureRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return true;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back here.
struct TJpegError {
  // Must stay the first member: libjpeg keeps a pointer to Mgr, and JpegErrorExit casts that
  // pointer back to the whole TJpegError.
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// Formats the message into the structure before the jump, since DecodeJpegRows reads it from there
// after landing in its setjmp branch.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->Message);
  std::longjmp(e->Jump, 1);
}
// Replaces the default output, which would write libjpeg's messages to stderr.
void JpegNoMessage(j_common_ptr) {}

// Plain C state only between setjmp and longjmp: the pixel buffer is the caller's, sized once the header is read.
bool DecodeJpegRows(const TJpegLibrary& jpeg, const uint8_t* aData, size_t aSize, std::vector<uint8_t>& bRgb,
                    int& bW, int& bH, std::string& bWhy) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg.StdError(&err.Mgr);
  // StdError fills in the whole manager, so the two replacements must come after it.
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.output_message = JpegNoMessage;
  err.Message[0] = '\0';
  // The jump target has to be set before the first call that can fail, Create included. A fatal
  // error in any later libjpeg call resumes here with a nonzero value.
  if (setjmp(err.Jump) != 0) {
    jpeg.Destroy(&cinfo);
    bWhy = std::string("broken JPEG picture: ") + err.Message;
    return false;
  }
  // The library compares this version and size with its own and raises an error if the header
  // compiled against does not match.
  jpeg.Create(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
  jpeg.MemSrc(&cinfo, aData, static_cast<unsigned long>(aSize));
  // With TRUE, a stream without an image is a fatal error and goes through the jump, so the result
  // needs no test.
  jpeg.ReadHeader(&cinfo, TRUE);
  if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height, bWhy)) {
    jpeg.Destroy(&cinfo);
    return false;
  }
  // ReadHeader sets the default output colour space and Start acts on it, so the choice must be
  // made between the two.
  cinfo.out_color_space = JCS_RGB;
  jpeg.Start(&cinfo);
  bW = static_cast<int>(cinfo.output_width);
  bH = static_cast<int>(cinfo.output_height);
  if (cinfo.output_components != 3) {
    jpeg.Destroy(&cinfo);
    bWhy = "JPEG picture of an unknown colour space";
    return false;
  }
  bRgb.resize(static_cast<size_t>(bW) * bH * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // ReadScanlines advances output_scanline, so the target row is worked out afresh each time
    // round.
    JSAMPROW row = bRgb.data() + static_cast<size_t>(cinfo.output_scanline) * bW * 3;
    jpeg.ReadScanlines(&cinfo, &row, 1);
  }
  jpeg.Finish(&cinfo);
  jpeg.Destroy(&cinfo);
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> aBytes, TPlotImage& bImage, std::string& bWhy) {
  // Input this short is refused before the library is even loaded.
  if (aBytes.size() < 4) {
    bWhy = "not a JPEG picture";
    return false;
  }
  const TJpegLibrary& jpeg = JpegLibrary();
  if (!jpeg.Failure.empty()) {
    bWhy = jpeg.Failure;
    return false;
  }
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!DecodeJpegRows(jpeg, aBytes.data(), aBytes.size(), rgb, w, h, bWhy)) return false;
  bImage.Width = w;
  bImage.Height = h;
  bImage.Pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < bImage.Pixels.size(); ++i)
    bImage.Pixels[i] = PictureRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return true;
}

// Reads a little-endian value: bytes 36 00 00 00 (hex) give 54. The caller must ensure that at + 3
// is inside b. The casts come before the shifts because a byte of 0x80 or more shifted by 24 would
// not fit an int.
uint32_t BmpU32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t BmpU16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Uncompressed bitmaps of 24 or 32 bits, rows bottom up (or top down for a negative height).
bool DecodeBmp(std::span<const uint8_t> b, TPlotImage& bImage, std::string& bWhy) {
  // The 54 bytes cover all the fixed header reads below, the last of which ends at byte 33.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    bWhy = "not a BMP picture";
    return false;
  }
  const uint32_t offset = BmpU32(b, 10);
  const auto w = static_cast<int32_t>(BmpU32(b, 18));
  const auto hs = static_cast<int32_t>(BmpU32(b, 22));
  const uint16_t bits = BmpU16(b, 28);
  const uint32_t compression = BmpU32(b, 30);
  const bool topDown = hs < 0;
  // Widened before the sign changes, as the lowest 32-bit value has no positive counterpart. A
  // negative width is not turned round; PictureSizeAllowed refuses it.
  const int64_t h = topDown ? -static_cast<int64_t>(hs) : hs;
  if ((bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) {
    bWhy = "BMP picture of " + std::to_string(bits) + " bits or compressed: only 24 and 32 bits are read";
    return false;
  }
  if (!PictureSizeAllowed(w, h, bWhy)) return false;
  const size_t bytesPerPixel = bits / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are stored
  // in 16.
  const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) / 4 * 4;
  // The offset is tested first so that the subtraction cannot wrap below zero.
  if (offset > b.size() || stride * static_cast<size_t>(h) > b.size() - offset) {
    bWhy = "BMP picture shorter than its size";
    return false;
  }
  bImage.Width = w;
  bImage.Height = static_cast<int>(h);
  bImage.Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int64_t y = 0; y < h; ++y) {
    // The result is top down. In a bottom-up file of 3 rows, y = 0 reads stored row 2 and y = 2
    // reads stored row 0.
    const size_t row = offset + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const size_t at = row + static_cast<size_t>(x) * bytesPerPixel;
      // The file stores blue, green, red; a fourth byte at 32 bits is ignored.
      bImage.Pixels[static_cast<size_t>(y) * w + x] = PictureRgb(b[at + 2], b[at + 1], b[at]);
    }
  }
  return true;
}

}  // namespace

tPictureKind PictureKindOfName(std::string_view aName) {
  const size_t dot = aName.rfind('.');
  // A name without a dot is taken whole as the extension, so a bare "png" works too.
  std::string ext(dot == std::string_view::npos ? aName : aName.substr(dot + 1));
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the unsigned cast.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == "PNG") return tPictureKind::pkPNG;
  if (ext == "JPG" || ext == "JPEG") return tPictureKind::pkJPEG;
  if (ext == "BMP") return tPictureKind::pkBMP;
  return tPictureKind::pkUnknown;
}

bool DecodePicture(std::span<const uint8_t> aBytes, tPictureKind aKind, TPlotImage& bImage, std::string& bWhy) {
  bImage = {};
  bool ok = false;
  switch (aKind) {
    case tPictureKind::pkPNG: ok = DecodePng(aBytes, bImage, bWhy); break;
    case tPictureKind::pkJPEG: ok = DecodeJpeg(aBytes, bImage, bWhy); break;
    case tPictureKind::pkBMP: ok = DecodeBmp(aBytes, bImage, bWhy); break;
    default: bWhy = "pictures of that kind cannot be handled (PNG, JPEG and BMP can)";
  }
  // A decoder may have set sizes or pixels before failing; clearing here keeps a partial picture
  // from the caller.
  if (!ok) bImage = {};
  return ok;
}

bool ReadPictureFile(const std::string& aPath, TPlotImage& bImage, std::string& bWhy, tImageFileFailure* bKind) {
  bImage = {};
  // Sets the outputs and returns false, so each failure is one return statement. On success
  // neither bKind nor bWhy is written.
  const auto fail = [&](tImageFileFailure aKind, std::string aWhy) {
    if (bKind != nullptr) *bKind = aKind;
    bWhy = std::move(aWhy);
    return false;
  };
  // The name is judged before the disk is touched: a missing file with an unknown extension is
  // reported as ifDecoding, not ifMissing.
  const tPictureKind kind = PictureKindOfName(aPath);
  if (kind == tPictureKind::pkUnknown)
    return fail(ifDecoding, "the picture " + aPath + " is of a kind that cannot be handled (PNG, JPEG and BMP can)");
  std::ifstream in(aPath, std::ios::binary);
  if (!in) {
    // The error_code overload keeps exists from throwing; a file that is there but cannot be
    // opened gives ifOther.
    std::error_code ec;
    return fail(std::filesystem::exists(aPath, ec) ? ifOther : ifMissing, "the picture " + aPath + " cannot be opened");
  }
  // Even a compressed picture of the largest size allowed fits in this many bytes.
  constexpr std::streamoff kMaxBytes = 4 * kPictureMaxPixels;
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the stream has failed, for instance on a source that cannot be positioned.
  const std::streamoff size = in.tellg();
  if (size < 0) return fail(ifOther, "the picture " + aPath + " cannot be read");
  if (size > kMaxBytes) return fail(ifMemory, "the picture " + aPath + " is too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return fail(ifOther, "the picture " + aPath + " cannot be read");
  // Kept apart from bWhy so that its opening words can be tested before the path is put in front.
  std::string why;
  if (!DecodePicture(bytes, kind, bImage, why))
    return fail(why.starts_with(kTooLargeWhy) ? ifMemory : ifDecoding, aPath + ": " + why);
  return true;
}

TPlotImage ShrinkPicture(const TPlotImage& a, int aMaxWidth, int aMaxHeight) {
  if (a.Width <= 0 || a.Height <= 0 || aMaxWidth <= 0 || aMaxHeight <= 0) return a;
  // The tighter side decides, and 1.0 caps the factor so nothing is enlarged: 400 x 200 into 100 x
  // 100 gives min(1, 0.25, 0.5) = 0.25, so 100 x 50.
  const double f = std::min({1.0, static_cast<double>(aMaxWidth) / a.Width, static_cast<double>(aMaxHeight) / a.Height});
  if (f >= 1.0) return a;
  TPlotImage r;
  // A very thin picture would round down to nothing: 1000 x 1 into 100 x 100 has a height of 0.1,
  // raised to 1.
  r.Width = std::max(1, static_cast<int>(a.Width * f));
  r.Height = std::max(1, static_cast<int>(a.Height * f));
  r.Pixels.resize(static_cast<size_t>(r.Width) * r.Height);
  for (int y = 0; y < r.Height; ++y) {
    // Each target row averages source rows y0 up to but not including y1. From 5 rows to 2, row 0
    // takes 0-1 and row 1 takes 2-4, so none is skipped or counted twice. Columns work the same
    // way.
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * a.Height / r.Height);
    // At least one source row is taken, which keeps the divisor n above zero.
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * a.Height / r.Height));
    for (int x = 0; x < r.Width; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * a.Width / r.Width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * a.Width / r.Width));
      uint64_t s[3] = {0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const TPlotColor c = a.Pixels[static_cast<size_t>(yy) * a.Width + xx];
          s[0] += c & 0xFF, s[1] += (c >> 8) & 0xFF, s[2] += (c >> 16) & 0xFF;
        }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      r.Pixels[static_cast<size_t>(y) * r.Width + x] =
          PictureRgb(static_cast<unsigned>(s[0] / n), static_cast<unsigned>(s[1] / n), static_cast<unsigned>(s[2] / n));
    }
  }
  return r;
}

}  // namespace tarvik
