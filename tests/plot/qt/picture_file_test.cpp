// One picture per file format through the QPainter canvas, checked by reading the file back.
#include <gtest/gtest.h>

#include <QImage>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/content/curve_set_plot.h"
#include "plot/qt/picture_backend.h"
#include "plot/qt/plot_picture_file.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("tarvik_plot_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TCurveSetContent c;
    c.TitleLines = {"Picture"};
    c.AxisX = {"x", 0, 10, 0, 0, false};
    c.AxisY = {"y", 0, 5, 0, 0, false};
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Title = "line";
    ch.Color = 0xFF0000;
    ch.Line = TContentLine::clDouble;
    ch.Points = {{0, 0}, {5, 4}, {10, 1}};
    plot = std::make_unique<TCurveSetPlot>(std::move(c));
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  std::unique_ptr<TCurveSetPlot> plot;
};

TEST_F(PictureFile, PngBmpJpegOfExpectedSize) {
  for (const char* name : {"a.png", "b.BMP", "c.jpg"}) {
    const fs::path f = dir / name;
    ASSERT_FALSE(SavePlotPicture(*plot, f.string(), 640, 480, 96).HasErrorOrWarning()) << name;
    QImage img(QString::fromStdString(f.string()));
    ASSERT_FALSE(img.isNull()) << name;
    EXPECT_EQ(img.width(), 640);
    EXPECT_EQ(img.height(), 480);
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100) << name;
  }
  // 300 dpi: the same page at 2000 x 1500 pixels.
  const fs::path big = dir / "big.PNG";
  ASSERT_FALSE(SavePlotPicture(*plot, big.string(), 640, 480, 300).HasErrorOrWarning());
  QImage img(QString::fromStdString(big.string()));
  EXPECT_EQ(img.width(), 2000);
  EXPECT_EQ(img.height(), 1500);
}

TEST_F(PictureFile, SvgWithSizeAndDrawing) {
  const fs::path f = dir / "p.svg";
  ASSERT_FALSE(SavePlotPicture(*plot, f.string(), 800, 600, 96).HasErrorOrWarning());
  const std::string s = Read(f);
  EXPECT_NE(s.find("<svg"), std::string::npos);
  EXPECT_NE(s.find("viewBox=\"0 0 800 600\""), std::string::npos);
  EXPECT_NE(s.find("<polyline"), std::string::npos);
  EXPECT_NE(s.find("Picture"), std::string::npos);
}

TEST_F(PictureFile, PdfPageSize) {
  const fs::path f = dir / "p.pdf";
  ASSERT_FALSE(SavePlotPicture(*plot, f.string(), 960, 480, 96).HasErrorOrWarning());
  const std::string s = Read(f);
  ASSERT_EQ(s.rfind("%PDF", 0), 0u);
  // 960 x 480 pixels at 96 dpi are 10 x 5 inches: 720 x 360 points.
  const size_t box = s.find("/MediaBox [0 0 720");
  ASSERT_NE(box, std::string::npos);
  const std::string dims = s.substr(box, s.find(']', box) - box);
  EXPECT_NE(dims.find(" 360"), std::string::npos) << dims;
  EXPECT_EQ(dims.find(" 720.5"), std::string::npos) << dims;
  EXPECT_GT(s.size(), 2000u);  // a page with content, not an empty one
}

TEST_F(PictureFile, UnknownExtensionIsAnError) {
  const fs::path f = dir / "p.gif";
  const tErrorRec e = SavePlotPicture(*plot, f.string(), 640, 480, 96);
  EXPECT_TRUE(e.HasFatalError());
  EXPECT_FALSE(fs::exists(f));
  EXPECT_EQ(PictureFormatOfName("x.JPEG"), TPictureFormat::pfJpeg);
  EXPECT_EQ(PictureFormatOfName("dir.png/file"), TPictureFormat::pfUnknown);
}

// A plot being printed makes no picture and reports nothing; a size of nothing is an error.
TEST_F(PictureFile, NothingWhilePrinting) {
  const fs::path f = dir / "p.png";
  EXPECT_TRUE(SavePlotPicture(*plot, f.string(), 0, 480, 96).HasFatalError());
  plot->PlotMode = tPlotMode::pmPrint;
  EXPECT_FALSE(SavePlotPicture(*plot, f.string(), 640, 480, 96).HasErrorOrWarning());
  EXPECT_FALSE(fs::exists(f));
  TPlotImage image;
  EXPECT_FALSE(RenderPlotImage(*plot, 640, 480, 96, image).HasErrorOrWarning());
  EXPECT_EQ(image.Width, 0);
}

// A picture that cannot be written whole (a disk full halfway, here a limit on the size of a file) leaves the
// picture it was to replace as it was, and no temporary beside it; so does a picture drawn and never completed
// (a program killed while drawing). Only a complete picture replaces the earlier one.
TEST_F(PictureFile, APictureNotWrittenWholeLeavesTheEarlierOne) {
  for (const char* name : {"old.png", "old.svg", "old.pdf"}) {
    const fs::path f = dir / name;
    ASSERT_FALSE(SavePlotPicture(*plot, f.string(), 640, 480, 96).HasErrorOrWarning()) << name;
    const std::string before = Read(f);
    ASSERT_GT(before.size(), 1000u) << name;
    // Files stop at 512 bytes for the time of the write; the new picture (3000 x 2250 pixels) is far larger.
    rlimit keep{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &keep), 0);
    void (*keepSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = keep;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const tErrorRec rec = SavePlotPicture(*plot, f.string(), 640, 480, 450);
    ::setrlimit(RLIMIT_FSIZE, &keep);
    std::signal(SIGXFSZ, keepSignal);
    EXPECT_TRUE(rec.HasErrorOrWarning()) << name << ": the cut picture was reported written";
    EXPECT_EQ(Read(f), before) << name << ": the earlier picture was replaced by a cut one";
    // Drawn, never ended nor written: the earlier picture stands until the device goes, and after.
    std::string why;
    TPictureBackend* backend = PictureBackend(why);
    ASSERT_NE(backend, nullptr) << why;
    TPictureRequest request;
    request.Format = PictureFormatOfName(name);
    request.FileName = f.string();
    request.Width = 640;
    request.Height = 480;
    std::unique_ptr<TPictureDevice> device = backend->Open(request);
    ASSERT_NE(device, nullptr) << name;
    plot->RenderPicture(device->Canvas(), 96);
    EXPECT_EQ(Read(f), before) << name << ": the picture was written in place while drawn";
    device.reset();
    EXPECT_EQ(Read(f), before) << name;
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << name << ": " << e.path();
  }
}

TEST_F(PictureFile, ImageForTheClipboard) {
  TPlotImage img;
  ASSERT_FALSE(RenderPlotImage(*plot, 400, 300, 192, img).HasErrorOrWarning());
  EXPECT_EQ(img.Width, 800);
  EXPECT_EQ(img.Height, 600);
  ASSERT_EQ(img.Pixels.size(), 800u * 600u);
  EXPECT_EQ(img.Pixels[0], 0xFFFFFFu);  // white background
  EXPECT_GT(std::count_if(img.Pixels.begin(), img.Pixels.end(), [](TPlotColor p) { return p == 0xFF0000u; }), 0);
}

// A plot whose pictures lose their white margins: a blue block of 40 x 100 pixels in the middle of its page with one
// pixel of another colour (at 96 dpi the page is the picture).
class TBlockPlot final : public TPlot {
 public:
  void Paint() override {
    Canvas->Brush = {0xFF0000, TBrushStyle::bsSolid};
    Canvas->FillRect(480, 100, 520, 200);
    Canvas->Brush = {0x123456, TBrushStyle::bsSolid};
    Canvas->FillRect(500, 150, 501, 151);
  }
  bool CropsPictureToContent() const override { return true; }
};

// Its picture file and its clipboard image are the same picture without the white margins, both sides alike: a
// margin of 2 % of the width kept, at least 600 x 800 pixels (here past the page's right edge, white there), every
// colour where it was; a picture less than 800 pixels high is never cut.
TEST_F(PictureFile, APictureIsCutToItsDrawingWithItsColours) {
  TBlockPlot block;
  TPlotImage img;
  ASSERT_FALSE(RenderPlotImage(block, 1000, 1200, 96, img).HasErrorOrWarning());
  // Cuts of 460 (left) and 450 (right) columns: 450 on both sides, from column 450, 600 wide; 800 rows.
  ASSERT_EQ(img.Width, 600);
  ASSERT_EQ(img.Height, 800);
  const fs::path f = dir / "cut.png";
  ASSERT_FALSE(SavePlotPicture(block, f.string(), 1000, 1200, 96).HasErrorOrWarning());
  const QImage file(QString::fromStdString(f.string()));
  ASSERT_EQ(file.width(), 600);
  ASSERT_EQ(file.height(), 800);
  struct TPixel {
    int X, Y;
    TPlotColor Color;
  };
  for (const TPixel& p : {TPixel{29, 150, 0xFFFFFF}, {30, 150, 0xFF0000}, {69, 199, 0xFF0000}, {70, 199, 0xFFFFFF},
                          {30, 99, 0xFFFFFF}, {50, 150, 0x123456}, {599, 150, 0xFFFFFF}, {560, 799, 0xFFFFFF}}) {
    EXPECT_EQ(img.Pixels[static_cast<size_t>(p.Y) * 600 + static_cast<size_t>(p.X)], p.Color) << p.X << "," << p.Y;
    const QRgb q = file.pixel(p.X, p.Y);
    EXPECT_EQ(static_cast<TPlotColor>(qRed(q) | (qGreen(q) << 8) | (qBlue(q) << 16)), p.Color) << p.X << "," << p.Y;
  }

  ASSERT_FALSE(RenderPlotImage(block, 1000, 700, 96, img).HasErrorOrWarning());
  EXPECT_EQ(img.Width, 1000);
  EXPECT_EQ(img.Height, 700);
  ASSERT_FALSE(SavePlotPicture(block, f.string(), 1000, 700, 96).HasErrorOrWarning());
  EXPECT_EQ(QImage(QString::fromStdString(f.string())).size(), QSize(1000, 700));
}

}  // namespace
}  // namespace tarvik::test
