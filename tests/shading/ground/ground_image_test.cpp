#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "shading/ground/ground_image.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A picture size reader for the tests: every existing file is a picture of the given size.
class TFixedPictureSize : public TPictureSizeReader {
 public:
  TFixedPictureSize(int w, int h) : fW(w), fH(h) {}
  tErrorRec PictureSize(const std::string&, int& width, int& height) const override {
    width = fW;
    height = fH;
    return {};
  }

 private:
  int fW, fH;
};

// The first bytes of a PNG picture of 1000 x 500 pixels.
std::string ImagePngHeader() {
  return std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\x03\xe8", 4) +
         std::string("\0\0\x01\xf4", 4);
}

// A scratch folder of the test, removed with it.
struct GroundImageFolder : ::testing::Test {
  GroundImageFolder() : dir(fs::temp_directory_path() / ("tarvik_ground_image_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~GroundImageFolder() override { fs::remove_all(dir); }
  std::string Touch(const std::string& name, const std::string& bytes = "x") {
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
    return (dir / name).string();
  }
  fs::path dir;
};

TEST(GroundImage, NewImageKeepsItsRectangle) {
  // X1 (0,0,0) and X2 (-100,0,0) lie 100 apart and the distance is 100: scale 1, angle pi; the corners turn by -2 pi.
  TShdGroundImage img;
  EXPECT_FALSE(img.IsCastingShadows());
  EXPECT_EQ(img.Opacity, 255);
  img.TransformOn = true;
  TFixedPictureSize half(1000, 500);
  img.PictureSizeReader = &half;
  img.ConstruitObjet3D();
  EXPECT_DOUBLE_EQ(img.Scale(), 1.0);
  EXPECT_NEAR(img.Angle(), std::numbers::pi, 1e-12);
  ASSERT_EQ(img.NVertices(), 4);
  ASSERT_EQ(img.NFaces(), 1);
  EXPECT_EQ(img.FirstFace()->Kind, TFaceKind::fkGroundImage);
  EXPECT_TRUE(SameVertex(img.Vertices()[2], {-100, 0, 0}, 1e-4)) << "no picture read: height 0";
  // Reference points closer than 0.01: the scale is the distance over 0.01.
  img.Vertex2 = {0.001f, 0, 0};
  img.ConstruitObjet3D();
  EXPECT_NEAR(img.Scale(), 100.0 / 0.01, 1e-9);
}

TEST_F(GroundImageFolder, PictureProportionsAndOldGimCopies) {
  TShdGroundImage img;
  TFixedPictureSize wide(1000, 500);
  img.PictureSizeReader = &wide;
  EXPECT_EQ(img.LoadImage(false).ErrCode, efIOF_FileNameNotDef);
  Touch("site.png");
  img.UserImagesFolder = dir.string();
  img.SetFileName("site.png");
  EXPECT_TRUE(img.LoadImage(true).HasNoErrorOrWarning());
  img.ConstruitObjet3D();
  // 1000 x 500 pixels, 100 m wide, untransformed: 100 m by 50 m.
  EXPECT_TRUE(SameVertex(img.Vertices()[1], {0, 50, 0}, 1e-4));
  EXPECT_TRUE(SameVertex(img.Vertices()[2], {-100, 50, 0}, 1e-4));
  EXPECT_TRUE(img.GetModified());

  // Only "old.png.GIM" on disk: it is read where it lies and never renamed.
  const std::string gim = Touch("old.png.GIM");
  TShdGroundImage old;
  TFixedPictureSize tall(200, 400);
  old.PictureSizeReader = &tall;
  old.UserImagesFolder = dir.string();
  old.SetFileName("old.png");
  EXPECT_TRUE(old.LoadImage(false).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(old.WidthHeightRatio(), 2.0);
  EXPECT_TRUE(fs::exists(gim));
  EXPECT_FALSE(fs::exists(dir / "old.png"));

  // A missing picture: flagged, no error; a stored name leaving the folder is never followed.
  TShdGroundImage missing;
  missing.UserImagesFolder = dir.string();
  missing.SetFileName("../../etc/passwd");
  EXPECT_TRUE(missing.LoadImage(false).HasNoErrorOrWarning());
  EXPECT_FALSE(missing.ImageFileExists());
}

TEST_F(GroundImageFolder, HeaderSizes) {
  // Minimal headers of each kind, sizes written by hand.
  const std::string png = ImagePngHeader();
  std::string gif = std::string("GIF89a") + std::string("\x40\x01\xc8\x00", 4);
  std::string bmp(26, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[18] = char(0x20);  // 800
  bmp[19] = char(0x03);
  bmp[22] = char(0xA8);  // -600 (rows from the top)
  bmp[23] = char(0xFD);
  bmp[24] = char(0xFF);
  bmp[25] = char(0xFF);
  std::string jpg = std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00", 8) +
                    std::string("\xFF\xC0\x00\x11\x08\x02\x58\x03\x20\x03", 10) + std::string(8, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    int w, h;
  } cases[] = {{"a.png", png, 1000, 500}, {"a.gif", gif, 320, 200}, {"a.bmp", bmp, 800, 600}, {"a.jpg", jpg, 800, 600}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_TRUE(DefaultPictureSizeReader().PictureSize(Touch(c.name, c.bytes), w, h).HasNoErrorOrWarning()) << c.name;
    EXPECT_EQ(w, c.w) << c.name;
    EXPECT_EQ(h, c.h) << c.name;
  }
  int w = 0, h = 0;
  EXPECT_TRUE(DefaultPictureSizeReader().PictureSize(Touch("a.txt", "hello"), w, h).HasErrorOrWarning());
  EXPECT_TRUE(DefaultPictureSizeReader().PictureSize((dir / "none.png").string(), w, h).HasErrorOrWarning());
}

TEST(GroundImage, RecomputeAndPlacement) {
  TShdGroundImage img;
  img.ImageBaseWidth = 200;
  img.Vertex2 = {-100, 20, 0};
  img.RecomputeX1X2();
  EXPECT_TRUE(SameVertex(img.Vertex2, {-200, 40, 0}, 1e-4)) << "doubled with the width";
  // Placement of a southern scene: the azimuth turns the other way, only with TransformOn.
  TShdScene south(-1);
  auto owned = std::make_unique<TShdGroundImage>();
  owned->TransformOn = true;
  owned->DAzimut = 0.5;
  owned->DOrigine = TPoint3D(10, 0, 0);
  TShdGroundImage& placed = static_cast<TShdGroundImage&>(south.AddObject(std::move(owned)));
  const TVector3f p = placed.LocalToAbsolute({1, 0, 0});
  EXPECT_NEAR(p.x, 10 + std::cos(0.5), 1e-6);
  EXPECT_NEAR(p.y, std::sin(0.5), 1e-6);
  const TVector3f back = placed.AbsoluteToLocal(p);
  EXPECT_TRUE(SameVertex(back, {1, 0, 0}, 1e-5));
}

TEST_F(GroundImageFolder, RoundTripAndOlderFiles) {
  Touch("plan.png", ImagePngHeader());
  TShdGroundImage img;
  img.UserImagesFolder = dir.string();
  img.SetFileName("plan.png");
  ASSERT_TRUE(img.LoadImage(false).HasNoErrorOrWarning());
  img.Opacity = 0;
  img.TransformOn = true;
  img.Vertex1 = {3, 4, 0};
  img.DistanceX1_X2 = 55.5;
  img.ImageBaseWidth = 80;
  auto out = TDOSStr::FromString("", dosCreate);
  img.Write(*out);
  TShdGroundImage back;
  back.UserImagesFolder = dir.string();
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(back.IsEqual(img), 0u);
  EXPECT_DOUBLE_EQ(back.WidthHeightRatio(), 0.5) << "the picture read again";
  EXPECT_EQ(back.Opacity, 0) << "a zero opacity is written";
  // A file older than "ImageBaseWidth" takes the distance; the old tag names are read too.
  const std::string old =
      "PVObject_=pvShdGroundImage\r\n  Flags=$00000000\r\n  lOpacity=128\r\n  lDistanceX1_X2=42.00\r\n"
      "  lPoint3D_X2_T=-42.000,0.000,0.000\r\nEnd of PVObject pvShdGroundImage\r\n";
  TShdGroundImage fromOld;
  auto oldIn = TDOSStr::FromString(old, dosRead);
  ASSERT_TRUE(fromOld.Read(*oldIn).HasNoFatalError());
  EXPECT_EQ(fromOld.Opacity, 128);
  EXPECT_DOUBLE_EQ(fromOld.ImageBaseWidth, 42.0);
  EXPECT_TRUE(SameVertex(fromOld.Vertex2, {-42, 0, 0}, 1e-4));
}

// Answers every box with a fixed button and counts the questions.
class TAnswerBridge : public THeadlessUiBridge {
 public:
  explicit TAnswerBridge(int answer) : fAnswer(answer) {}
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    ++Asked;
    LastText = text;
    LastCaption = caption;
    return fAnswer;
  }
  int Asked = 0;
  std::string LastText, LastCaption;

 private:
  int fAnswer;
};

// A scene read back with a ground image whose picture is gone asks whether to take the image out: Yes removes
// it and marks the scene edited; from the command line nobody is asked and it stays.
TEST(GroundImage, AMissingPictureIsOfferedForRemovalWhenTheSceneIsRead) {
  TShdScene scene;
  auto image = std::make_unique<TShdGroundImage>();
  image->SetFileName("tarvik_no_such_picture_here.png");
  scene.AddObject(std::move(image));
  scene.AddObject(std::make_unique<TShdObject>());
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  const std::string text = out->TakeText();
  {
    TShdScene kept;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(kept.Read(*in).HasNoFatalError());
    EXPECT_EQ(kept.ObjectsList.Count(), 2) << text;
    const auto* gi = dynamic_cast<const TShdGroundImage*>(kept.ObjectsList.ShdObject(1));
    ASSERT_NE(gi, nullptr) << text;
    EXPECT_FALSE(gi->ImageFileExists()) << text;
    EXPECT_FALSE(kept.NeedsSaving());
  }
  TAnswerBridge yes(kIdYes);
  SetUiBridge(&yes);
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  TShdScene removed;
  auto in = TDOSStr::FromString(text, dosRead);
  const bool read = removed.Read(*in).HasNoFatalError();
  RuntimeEnv().RunContext = context;
  SetUiBridge(nullptr);
  ASSERT_TRUE(read);
  EXPECT_EQ(yes.Asked, 1);
  EXPECT_EQ(yes.LastText, T("ShdGroundImageNotFoundAtLoad", {"tarvik_no_such_picture_here.png"}));
  EXPECT_EQ(removed.ObjectsList.Count(), 1);
  EXPECT_TRUE(removed.NeedsSaving());
}

// A picture reader failing with a given error.
class TFailingPictureSize : public TPictureSizeReader {
 public:
  explicit TFailingPictureSize(TErrorCode aCode) : fCode(aCode) {}
  tErrorRec PictureSize(const std::string& path, int&, int&) const override {
    tErrorRec rec;
    rec.SetError(fCode, {}, "broken " + path);
    return rec;
  }

 private:
  TErrorCode fCode;
};

// How a picture that cannot be read reaches the user: a file that cannot be opened is logged once and flagged
// missing; any other reading error shows a warning box under its caption and is logged as a warning; an image
// without a file name is reported as an error.
TEST_F(GroundImageFolder, ReadingErrorsReachTheUser) {
  const std::string path = Touch("site.png");
  struct Case {
    TErrorCode code;
    bool box, stillExists;
    const char* level;
  } const cases[] = {{efIOF_ErrorReadingFile, false, false, "Err |"}, {ewGEN_Warn, true, true, "Warn|"}};
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  for (const Case& c : cases) {
    SCOPED_TRACE(ErrorCodeName(c.code, true));
    TAnswerBridge ok(kIdOK);
    SetUiBridge(&ok);
    std::string text, message;
    TShdGroundImage img;
    {
      shading_test::TLogCapture log("ground_image_errors");
      TFailingPictureSize failing(c.code);
      img.PictureSizeReader = &failing;
      img.UserImagesFolder = dir.string();
      img.SetFileName("site.png");
      const tErrorRec first = img.LoadImage(false);
      EXPECT_EQ(first.ErrCode, c.code);
      message = first.EMessage;
      EXPECT_EQ(img.LoadImage(false).ErrCode, c.code);
      text = log.Text();
    }
    SetUiBridge(nullptr);
    EXPECT_EQ(img.ImageFileExists(), c.stillExists);
    EXPECT_EQ(ok.Asked, c.box ? 2 : 0);
    if (c.box) {
      EXPECT_EQ(ok.LastCaption, T("GroundImageError", toCapital));
      EXPECT_EQ(ok.LastText, message);
    }
    // The level and the method of the message's line, once for a file that cannot be opened.
    const std::string line = std::string(c.level) + "TShdGroundImage |LoadImage ";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(message.substr(0, message.find('\r')), first), std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1) == std::string::npos, !c.box) << text;
  }
  {
    shading_test::TLogCapture log("ground_image_noname");
    TShdGroundImage unnamed;
    EXPECT_EQ(unnamed.LoadImage(false).ErrCode, efIOF_FileNameNotDef);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Filename not defined"), std::string::npos) << text;
    EXPECT_NE(text.find("LoadImage"), std::string::npos) << text;
  }
  RuntimeEnv().RunContext = context;
}

}  // namespace
}  // namespace tarvik
