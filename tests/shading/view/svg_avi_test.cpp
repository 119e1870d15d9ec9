/*
 * Checks the picture and movie exporters by their output. The SVG tests set the description and
 * modules, call Draw, then compare the resulting text line by line and against the saved file. The
 * movie tests append frames through the writer, let it go out of scope, and open the file with
 * FFmpeg's libavformat, so size, rate, codec and title are judged by a separate reader. Failure
 * cases check the returned code together with the message kept by the writer. Files are written
 * under the system's temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "shading/view/avi_writer.h"
#include "shading/view/svg_image.h"
#include "util/core/object_utils.h"

namespace tarvik {
namespace {

// getline drops the line feed, and a final one adds no empty entry, so the line counts expected
// below do not depend on how the text ends.
std::vector<std::string> SvgLines(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

TEST(SvgImage, ModuleOfAStringAsThePictureWritesIt) {
  TSvgImage svg(800, 600);
  svg.SetDescription(kSvgModulesDescription);
  svg.Zoom = 10;
  svg.AddModule({TVector3f{2, 3, 0}, {4, 3, 0}, {4, 4, 0}, {2, 4, 0}}, 2);
  svg.AddModule({TVector3f{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0);
  svg.Draw();
  const auto l = SvgLines(svg.Text());
  // Four lines of head, two polygons, two labels and the closing tag.
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  EXPECT_EQ(l[1], "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
  EXPECT_EQ(l[2], "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">");
  EXPECT_EQ(l[3], "  <desc>TARVIK Modules strings SVG export</desc>");
  // (2, 3) m at zoom 10 and height 600: 20, 10 x (150 - 3).
  EXPECT_EQ(l[4], "  <polygon points=\"20.000,1470.000 40.000,1470.000 40.000,1460.000 20.000,1460.000 \" fill=\"rgb(255, 128, 128)\"/>");  // 0x8080FF, red the low byte
  // The 27 characters are the 25 of the fill attribute and the "/>" after it, so the match must
  // end the line.
  EXPECT_EQ(l[5].find("fill=\"rgb(192, 224, 255)\""), l[5].size() - 27);  // string 0
  // Labels after the polygons: anchor (10 (3 - 1), 10 (3.5 - 0.4)) = (20, 31); x + 7, 1500 - 31 - 3.
  EXPECT_EQ(l[6], "  <text x=\"27.000\" y=\"1466.000\" font-family=\"Arial\" font-size=\"4px\" font-weight=\"bold\" fill=\"rgb(0, 0, 0)\">S 2</text>");
  EXPECT_NE(l[7].find(">S 0</text>"), std::string::npos);
  EXPECT_EQ(l[8], "</svg>");
}

TEST(SvgImage, EmptyPictureAndFile) {
  TSvgImage svg(100, 100);
  svg.SetDescription("a & b");
  svg.Draw();
  const auto l = SvgLines(svg.Text());
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[3], "  <desc>a &amp; b</desc>");
  const auto file = std::filesystem::temp_directory_path() / "tarvik_svg_test.svg";
  ASSERT_TRUE(svg.SaveToFile(file.string()));
  // Binary, so that line ends are compared byte for byte with the text in memory.
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), svg.Text());
  std::filesystem::remove(file);
  // The file was just removed, so the directories under its path do not exist and the save has to
  // fail.
  EXPECT_FALSE(svg.SaveToFile((file / "no" / "such.svg").string()));
}

// Ok stays false unless the file opens, its stream information is read and it holds exactly one
// stream.
struct AviReadBack {
  int Width = 0, Height = 0, Frames = 0;
  AVRational Rate{0, 1};
  AVCodecID Codec = AV_CODEC_ID_NONE;
  std::string Title;
  bool Ok = false;
};

AviReadBack ReadAvi(const std::string& f) {
  AviReadBack r;
  AVFormatContext* fmt = nullptr;
  // On failure libavformat frees the context itself, so there is nothing to close here.
  if (avformat_open_input(&fmt, f.c_str(), nullptr, nullptr) < 0) return r;
  if (avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->nb_streams == 1) {
    const AVStream* s = fmt->streams[0];
    r.Width = s->codecpar->width;
    r.Height = s->codecpar->height;
    // A zero numerator means the average rate is unknown; the stream's base rate then stands in.
    r.Rate = s->avg_frame_rate.num != 0 ? s->avg_frame_rate : s->r_frame_rate;
    r.Codec = s->codecpar->codec_id;
    if (const AVDictionaryEntry* t = av_dict_get(s->metadata, "title", nullptr, 0)) r.Title = t->value;
    AVPacket* p = av_packet_alloc();
    // Packets are counted without being decoded, one per video frame. Each must be unreferenced
    // before the next read, or its buffer leaks.
    while (av_read_frame(fmt, p) >= 0) {
      ++r.Frames;
      av_packet_unref(p);
    }
    av_packet_free(&p);
    r.Ok = true;
  }
  avformat_close_input(&fmt);
  return r;
}

TEST(AviWriter, MovieReadBackWithItsFramesAndRate) {
  struct Case {
    const char* Name;
    uint32_t Codec;
    AVCodecID Expected;
  } cases[] = {{"motion JPEG", AviFourCC('M', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG},
               {"uncompressed", AviFourCC('D', 'I', 'B', ' '), AV_CODEC_ID_RAWVIDEO}};
  for (const Case& c : cases) {
    const auto file = std::filesystem::temp_directory_path() / ("tarvik_avi_" + std::string(c.Name[0] == 'm' ? "m" : "u") + ".avi");
    {
      // The inner block destroys the writer before ReadAvi opens the same file.
      TAviFromBitmaps avi(file.string(), c.Codec, 5, 1, 7500);
      TBitmap b(64, 48, pf24bit, 0);
      for (int k = 0; k < 7; ++k) {
        // Sets one byte of every three-byte pixel in row k. The bitmap is reused, so frame k
        // carries k + 1 such rows and no two frames are alike.
        for (int x = 0; x < 64; ++x) b.Row(k)[3 * x] = 255;
        ASSERT_EQ(avi.AppendNewFrame(b), kAviS_OK) << c.Name << ": " << avi.GetLastErrorMessage();
      }
      EXPECT_EQ(avi.GetLastErrorMessage(), "") << c.Name;
      // A frame of another size is refused, and so is every later one.
      TBitmap other(32, 32, pf24bit, 0);
      EXPECT_EQ(avi.AppendNewFrame(other), kAviE_FAIL) << c.Name;
      EXPECT_EQ(avi.AppendNewFrame(b), kAviE_FAIL) << c.Name;
      EXPECT_EQ(avi.FramesWritten(), 7) << c.Name;
    }
    const AviReadBack r = ReadAvi(file.string());
    ASSERT_TRUE(r.Ok) << c.Name;
    EXPECT_EQ(r.Width, 64) << c.Name;
    EXPECT_EQ(r.Height, 48) << c.Name;
    EXPECT_EQ(r.Frames, 7) << c.Name;
    // Cross-multiplied, so an unreduced rate such as 10/2 passes as well: 10 = 5 x 2.
    EXPECT_EQ(r.Rate.num * 1, 5 * r.Rate.den) << c.Name;
    EXPECT_EQ(r.Codec, c.Expected) << c.Name;
    EXPECT_EQ(r.Title, "Video Stream") << c.Name;
    std::filesystem::remove(file);
  }
}

TEST(AviWriter, FailuresKeepTheFirstMessage) {
  const auto file = std::filesystem::temp_directory_path() / "tarvik_avi_fail.avi";
  // A file left by an earlier run would defeat the check that none is created.
  std::filesystem::remove(file);
  { TAviFromBitmaps unused(file.string(), AviFourCC('M', 'J', 'P', 'G'), 5, 1, 0); }
  EXPECT_FALSE(std::filesystem::exists(file));  // no frame, no file
  TAviFromBitmaps avi(file.string(), AviFourCC('Z', 'Z', 'Z', 'Z'), 5, 1, 0);
  // A row takes 64 x 3 = 192 bytes, a multiple of four, so the buffer needs no padding between
  // rows.
  std::vector<uint8_t> bits(64 * 48 * 3, 0);
  EXPECT_EQ(avi.AppendNewFrame(64, 48, bits.data(), 24), kAviE_FAIL);
  EXPECT_EQ(avi.GetLastErrorMessage(), "Unable to Create Compressed Stream: Check your CODEC options");
  EXPECT_EQ(avi.AppendNewFrame(64, 48, bits.data(), 24), kAviE_FAIL);
  EXPECT_EQ(avi.GetLastErrorMessage(), "Unable to Create Compressed Stream: Check your CODEC options");
  // The codec is one that works above, so the missing directory is what fails, with a message of
  // its own.
  TAviFromBitmaps bad((file.parent_path() / "no" / "such" / "x.avi").string(), AviFourCC('M', 'J', 'P', 'G'), 5, 1, 0);
  EXPECT_EQ(bad.AppendNewFrame(64, 48, bits.data(), 24), kAviE_FAIL);
  EXPECT_EQ(bad.GetLastErrorMessage(), "Unable to Create the Movie File");
}

}  // namespace
}  // namespace tarvik
