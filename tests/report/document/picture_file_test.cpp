// Picture files of the report: PNG (colour and palette with transparency), JPEG and BMP read to their pixels, the
// size limit checked on the header before decoding, broken files refused; a picture shrunk by averaging; the
// report's pictures read once per document (a broken one reported once, a missing one silently absent) and the
// page header's logo on every page when the settings show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../shading/shading_log_capture.h"
#include "common/temp_folder.h"
#include "report/document/picture_file.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

const std::filesystem::path kSeeds = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "../fuzz/corpus/picture_file";

TPlotColor Rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }
TPlotColor At(const TPlotImage& i, int x, int y) { return i.Pixels[static_cast<size_t>(y) * i.Width + x]; }

TEST(PictureFile, KnownKindsReadToTheirPixels) {
  TPlotImage img;
  std::string why;
  // 6 x 4, red 40 x, green 60 y, blue 128.
  ASSERT_TRUE(ReadPictureFile((kSeeds / "rgb.png").string(), img, why)) << why;
  EXPECT_EQ(img.Width, 6);
  EXPECT_EQ(img.Height, 4);
  EXPECT_EQ(At(img, 0, 0), Rgb(0, 0, 128));
  EXPECT_EQ(At(img, 5, 3), Rgb(200, 180, 128));
  // Palette red, green, blue by (x + y) mod 3, green half transparent, blue fully: on white.
  ASSERT_TRUE(ReadPictureFile((kSeeds / "palette_alpha.png").string(), img, why)) << why;
  EXPECT_EQ(At(img, 0, 0), Rgb(255, 0, 0));
  // Composed on white in linear light: a red channel between the two, above the plain mean of sRGB values.
  const TPlotColor halfGreen = At(img, 1, 0);
  EXPECT_GT(halfGreen & 0xFF, 127u);
  EXPECT_LT(halfGreen & 0xFF, 230u);
  EXPECT_EQ((halfGreen >> 8) & 0xFF, 255u);
  EXPECT_EQ(At(img, 2, 0), Rgb(255, 255, 255));  // blue, fully transparent
  // 5 x 3 rows stored bottom up: the first stored row (green 0) is the picture's last.
  ASSERT_TRUE(ReadPictureFile((kSeeds / "small24.bmp").string(), img, why)) << why;
  EXPECT_EQ(img.Width, 5);
  EXPECT_EQ(img.Height, 3);
  EXPECT_EQ(At(img, 0, 2), Rgb(0, 0, 200));
  EXPECT_EQ(At(img, 4, 0), Rgb(200, 160, 200));
  ASSERT_TRUE(ReadPictureFile((kSeeds / "gradient.jpg").string(), img, why)) << why;
  EXPECT_EQ(img.Width, 12);
  EXPECT_EQ(img.Height, 8);
  // Lossy: the first column is near pure red at the top (255, 0, 0).
  EXPECT_GT(At(img, 0, 0) & 0xFF, 200u);
}

TEST(PictureFile, BrokenOrTooLargePicturesAreRefused) {
  // The failure's kind gives the file's error record: a size beyond the limits is one of memory, a broken
  // picture one of decoding, a missing file one of its own.
  struct TCase {
    const char* File;
    const char* Why;
    tImageFileFailure Kind;
  } cases[] = {{"huge_header.png", "too large", ifMemory}, {"huge_claim.bmp", "too large", ifMemory},
               {"truncated.bmp", "shorter", ifDecoding},   {"truncated.jpg", "JPEG", ifDecoding},
               {"absent.png", "cannot be opened", ifMissing}};
  for (const TCase& c : cases) {
    TPlotImage img;
    std::string why;
    tImageFileFailure kind = ifOther;
    EXPECT_FALSE(ReadPictureFile((kSeeds / c.File).string(), img, why, &kind)) << c.File;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.File << ": " << why;
    EXPECT_EQ(kind, c.Kind) << c.File;
    EXPECT_TRUE(img.Pixels.empty());
  }
  // A PNG file's bytes are no JPEG nor BMP picture.
  std::ifstream in(kSeeds / "rgb.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  TPlotImage img;
  std::string why;
  EXPECT_FALSE(DecodePicture(bytes, tPictureKind::pkJPEG, img, why));
  EXPECT_FALSE(DecodePicture(bytes, tPictureKind::pkBMP, img, why));
}

TEST(PictureFile, KindByExtensionInAnyCase) {
  EXPECT_EQ(PictureKindOfName("logo.PNG"), tPictureKind::pkPNG);
  EXPECT_EQ(PictureKindOfName("a/b.bmp"), tPictureKind::pkBMP);
  EXPECT_EQ(PictureKindOfName("x.JPEG"), tPictureKind::pkJPEG);
  EXPECT_EQ(PictureKindOfName("y.jpg"), tPictureKind::pkJPEG);
  EXPECT_EQ(PictureKindOfName("z.gif"), tPictureKind::pkUnknown);
  EXPECT_EQ(PictureKindOfName("png"), tPictureKind::pkPNG);  // a bare extension
}

TEST(PictureFile, ShrinkAveragesBlocks) {
  TPlotImage a;
  a.Width = 4, a.Height = 2;
  a.Pixels = {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(0, 200, 0), Rgb(0, 100, 0),
              Rgb(100, 0, 0), Rgb(200, 0, 0), Rgb(0, 0, 0), Rgb(0, 100, 40)};
  const TPlotImage s = ShrinkPicture(a, 2, 10);
  ASSERT_EQ(s.Width, 2);
  ASSERT_EQ(s.Height, 1);
  EXPECT_EQ(At(s, 0, 0), Rgb(100, 0, 0));
  EXPECT_EQ(At(s, 1, 0), Rgb(0, 100, 10));
  EXPECT_EQ(ShrinkPicture(a, 8, 8).Width, 4);  // never enlarged
}

// Two pages, each with an image block of the same broken picture and one of a missing picture.
class TPicturesPrint final : public IPrintable {
 public:
  std::string Broken, Missing;
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return "Pictures"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    for (int page = 0; page < 2; ++page) {
      p.AddPage("Pictures", {}, true);
      TPrintBlock b(p, "Pictures", "Pictures");
      b.SetChildNColumns(2);
      EXPECT_FALSE(b.CreateChildImageBlock({}, "Broken").SetImageFile(Broken));
      EXPECT_FALSE(b.CreateChildImageBlock({}, "Missing").SetImageFile(Missing));
      b.Print();
    }
  }
};

int ImagesOn(const TPageCanvas& aPage) {
  int n = 0;
  for (const TPageItem& it : aPage.Items) n += it.Kind == TRecordedKind::rkImage;
  return n;
}

TEST(PictureFile, ReportReadsEachPictureOnceAndShowsTheHeaderLogo) {
  test::TTempFolder dir;
  const std::string broken = (dir.Path() / "broken.png").string();
  std::ofstream(broken) << "not a picture";
  TPicturesPrint obj;
  obj.Broken = broken;
  obj.Missing = (dir.Path() / "missing.jpg").string();
  TPrint p;
  p.SetPrintObject(&obj, {});
  p.Generate();
  ASSERT_EQ(p.Warnings.size(), 1u);
  EXPECT_NE(p.Warnings[0].find("broken.png"), std::string::npos) << p.Warnings[0];
  EXPECT_NE(p.Warnings[0].find("\n\n" + T("ShdGroundImageInvalidImageFormat")), std::string::npos) << p.Warnings[0];
  // A kind no reader knows is only logged: there is nothing the user can mend in the file.
  {
    const std::string gif = (dir.Path() / "logo.gif").string();
    std::ofstream(gif) << "GIF89a";
    TPrint g;
    EXPECT_EQ(g.Picture(gif), nullptr);
    EXPECT_TRUE(g.Warnings.empty());
  }
  // The header logo: on every page with the setting, on none without; a wide logo fills the wide box.
  for (bool show : {true, false}) {
    TPrint q;
    q.Settings.HeaderShowLogo = show;
    q.HeaderLogoFile = (kSeeds / "rgb.png").string();
    q.SetPrintObject(&obj, {});
    q.Generate();
    ASSERT_EQ(q.PageCount(), 2);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(ImagesOn(q.Page(i)), show ? 1 : 0) << i;
  }
  // A broken header logo is told once as a file of the user's data folder, its path in the text.
  TPrint b;
  b.Settings.HeaderShowLogo = true;
  b.HeaderLogoFile = broken;
  b.SetPrintObject(&obj, {});
  b.Generate();
  const auto told = std::count_if(b.Warnings.begin(), b.Warnings.end(), [&](const std::string& w) {
    return w == T("MissingCorruptFilesInWKS", {WrapPathAtDelimiters(broken, 60)});
  });
  EXPECT_EQ(told, 1) << (b.Warnings.empty() ? std::string() : b.Warnings[0]);
  // A broken program logo is told and its record names the page's adding.
  {
    const TRuntimeEnv saved = RuntimeEnv();
    std::filesystem::create_directories(dir.Path() / "Images");
    std::ofstream(dir.Path() / "Images" / TPrint::kHeaderLogoFileName) << "not a picture";
    RuntimeEnv().DataROPath = dir.Path().string();
    TPrint l;
    l.SetPrintObject(&obj, {});
    shading_test::TLogCapture log("program_logo");
    l.Generate();
    const std::string text = log.Text();
    RuntimeEnv() = saved;
    const size_t at = text.find(TPrint::kHeaderLogoFileName);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t lineStart = text.rfind('\n', at) + 1;
    EXPECT_NE(text.substr(lineStart, text.find('\n', at) - lineStart).find("AddPage"), std::string::npos) << text;
  }
}

// A picture file whose reader fails in no known way of a file or an image is the program's fault: the document
// ends with that record; a broken file is only told, and the pages go on.
class TOnePicturePrint final : public IPrintable {
 public:
  std::string File;
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return "Picture"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("Picture", {}, true);
    TPrintBlock b(p, "Picture", "Picture");
    EXPECT_FALSE(b.CreateChildImageBlock({}, "Photo").SetImageFile(File));
    b.Print();
  }
};

TEST(PictureFile, APictureFileFailingOfNoKnownKindEndsTheDocument) {
  TOnePicturePrint obj;
  obj.File = (kSeeds / "rgb.png").string();
  for (const bool unforeseen : {true, false}) {
    SCOPED_TRACE(unforeseen);
    TPrint p;
    p.PictureReader = [unforeseen](const std::string&, TPlotImage&, std::string& bWhy, tImageFileFailure* bKind) {
      if (unforeseen) throw std::logic_error("unforeseen");
      bWhy = "not a picture";
      *bKind = ifDecoding;
      return false;
    };
    p.SetPrintObject(&obj, {});
    EXPECT_EQ(p.Generate().ErrCode, unforeseen ? efGEN_Err : 0);
    EXPECT_EQ(p.Warnings.size(), 1u);
  }
}

// A graphic handed to a block that had a picture file takes its place whole: the file's name no longer names what
// the block draws (a graphic that cannot be drawn is logged without it), and a graphic without height leaves no
// picture, the ratio as it was.
TEST(PictureFile, AGraphicGivenReplacesThePictureFileAndItsName) {
  TPrint p;
  p.Generate();
  p.AddPage("Pictures", {}, true);
  TPrintBlock main(p, "Pictures", {});
  TPrintImageBlock& img = main.CreateChildImageBlock({}, "Photo");
  ASSERT_TRUE(img.SetImageFile((kSeeds / "rgb.png").string()));
  EXPECT_DOUBLE_EQ(img.Ratio(), 1.5);
  TPlotImage damaged;
  damaged.Width = 4;
  damaged.Height = 1;
  damaged.Pixels = {kClWhite};
  img.SetImage(damaged);
  EXPECT_DOUBLE_EQ(img.Ratio(), 4);
  shading_test::TLogCapture log("graphic_replaces_file");
  main.Print();
  const std::string text = log.Text();
  EXPECT_NE(text.find("Can not load"), std::string::npos) << text;
  EXPECT_EQ(text.find("rgb.png"), std::string::npos) << text;
  TPlotImage flat;
  flat.Width = 3;
  img.SetImage(flat);
  EXPECT_FALSE(img.HasPicture());
  EXPECT_DOUBLE_EQ(img.Ratio(), 4);
}

TEST(PictureFile, APathIsCutAfterItsFoldersIntoLinesOfAMessage) {
  struct TCase {
    const char* Name;
    const char* Path;
    size_t Width;
    const char* Expected;
  };
  for (const TCase& c : {TCase{"short", "/a/b.png", 60, "/a/b.png"},
                         TCase{"cut after a folder", "/home/user/pictures/logo.png", 12, "/home/user/\npictures/\nlogo.png"},
                         TCase{"a folder longer than a line keeps its own", "/averyveryverylongfolder/x.png", 8,
                               "/\naveryveryverylongfolder/\nx.png"},
                         TCase{"back-slashes too", "C:\\Data\\UserImages\\logo.png", 16, "C:\\Data\\\nUserImages\\\nlogo.png"}})
    EXPECT_EQ(WrapPathAtDelimiters(c.Path, c.Width), c.Expected) << c.Name;
}

}  // namespace
}  // namespace tarvik
