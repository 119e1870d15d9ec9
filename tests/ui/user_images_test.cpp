// Images picked for the reports are copied into the user images folder: kinds by extension in any case, a large
// picture asks first, one already there is used in place, and a clash of names gives a copy under a new name in
// that same folder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>

#include <gtest/gtest.h>

#include "ui/framework/ui_text.h"
#include "ui/framework/user_images.h"
#include "ui_test_app.h"
#include "user_actions.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik::ui {
namespace {

// A BMP file's header alone (24 bits per pixel): enough for the size, read without decoding.
void WriteBmpHeader(const QString& aPath, int32_t aWidth, int32_t aHeight) {
  QByteArray h(54, '\0');
  auto put32 = [&h](int aAt, uint32_t aValue) {
    for (int i = 0; i < 4; ++i) h[aAt + i] = static_cast<char>((aValue >> (8 * i)) & 0xFF);
  };
  h[0] = 'B';
  h[1] = 'M';
  const uint32_t row = ((static_cast<uint32_t>(aWidth) * 3 + 3) / 4) * 4;
  put32(2, 54 + row * static_cast<uint32_t>(aHeight));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(aWidth));
  put32(22, static_cast<uint32_t>(aHeight));
  h[26] = 1;
  h[28] = 24;
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(h);
}

class UserImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Source = tarvik_testing::UiTestFolder(QStringLiteral("picked"));
    Images = tarvik_testing::UiTestFolder(QStringLiteral("UserImages"));
    Elsewhere = tarvik_testing::UiTestFolder(QStringLiteral("elsewhere"));
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QDir(Source).filePath(QStringLiteral("logo.png"))));
    ASSERT_TRUE(logo.save(QDir(Source).filePath(QStringLiteral("photo.jpeg")), "JPEG"));
    ASSERT_TRUE(logo.save(QDir(Source).filePath(QStringLiteral("PHOTO2.JPEG")), "JPEG"));
    ASSERT_TRUE(QFile::copy(QDir(Source).filePath(QStringLiteral("logo.png")), QDir(Source).filePath(QStringLiteral("photo.gif"))));
    Ask.ConfirmLarge = [this](const QString&) {
      ++LargeAsked;
      return false;
    };
    Ask.ConfirmRename = [](const QString&) { return true; };
    Ask.Tell = [this](const QString& aText) { Told = aText; };
  }
  QString Picked(const char* aName) const { return QDir(Source).filePath(QString::fromLatin1(aName)); }
  QString InImages(const char* aName) const { return QDir(Images).filePath(QString::fromLatin1(aName)); }

  QString Source, Images, Elsewhere, Told;
  TImageImportAsk Ask;
  int LargeAsked = 0;
};

TEST_F(UserImagesTest, KindsAreKnownByTheirExtensionInAnyCase) {
  struct TCase {
    const char* Name;
    bool Taken;
  };
  Ask.LogClass = "TContactForm";
  for (const TCase& c : {TCase{"photo.jpeg", true}, TCase{"PHOTO2.JPEG", true}, TCase{"logo.png", true},
                         TCase{"photo.gif", false}}) {
    QString log;
    const QString got = ImportUserImage(Picked(c.Name), Images, Ask, &log);
    EXPECT_EQ(got, c.Taken ? InImages(c.Name) : QString()) << c.Name;
    EXPECT_EQ(QFile::exists(InImages(c.Name)), c.Taken) << c.Name;
    EXPECT_EQ(log.contains(QStringLiteral("extension gif")), !c.Taken) << log.toStdString();
  }
  EXPECT_FALSE(Told.isEmpty());
  // The refusal stands in the program's log too, under the dialog that asked.
  ASSERT_TRUE(GlobalLogExists());
  std::ifstream file(GlobalLogFileName());
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = logged.rfind("Image extension gif can not be handled");
  ASSERT_NE(at, std::string::npos);
  const size_t lineStart = logged.rfind('\n', at);
  const std::string line = logged.substr(lineStart == std::string::npos ? 0 : lineStart, at - lineStart);
  EXPECT_NE(line.find("TContactForm"), std::string::npos) << line;
  EXPECT_NE(line.find("SelectImageFromFile"), std::string::npos) << line;
}

// A file the image reader cannot read gives the file's error record: a missing one its own, a broken one a read
// error; the import of a broken one logs it as a file that could not be opened.
TEST_F(UserImagesTest, AnUnreadableImageGivesTheFileErrorRecord) {
  {
    QFile f(Picked("broken.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  Ask.LogClass = "TContactForm";
  EXPECT_EQ(ImportUserImage(Picked("broken.png"), Images, Ask), QString());
  ASSERT_TRUE(GlobalLogExists());
  std::ifstream file(GlobalLogFileName());
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Error opening: " + Picked("broken.png").toStdString()), std::string::npos);
  struct TCase {
    const char* Name;
    TErrorCode Code;
  };
  for (const TCase& c : {TCase{"broken.png", efIOF_ErrorReadingFile}, TCase{"absent.png", ebIOF_FileNotFound}}) {
    QImageReader reader(Picked(c.Name));
    EXPECT_FALSE(reader.size().isValid() && reader.canRead()) << c.Name;
    const tErrorRec rec = ImageReaderError(reader, "TContactForm", "SelectImageFromFile", Picked(c.Name));
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Name;
  }
}

TEST_F(UserImagesTest, APictureOfMoreThanTwentyMillionPixelsAsksFirst) {
  WriteBmpHeader(Picked("large.bmp"), 5000, 4001);
  WriteBmpHeader(Picked("limit.bmp"), 5000, 4000);
  EXPECT_TRUE(ImportUserImage(Picked("large.bmp"), Images, Ask).isEmpty());  // the user said no
  EXPECT_EQ(LargeAsked, 1);
  EXPECT_EQ(ImportUserImage(Picked("limit.bmp"), Images, Ask), InImages("limit.bmp"));
  EXPECT_EQ(LargeAsked, 1);
}

TEST_F(UserImagesTest, AnImageAlreadyInTheFolderIsUsedWhereItIs) {
  ASSERT_TRUE(QFile::copy(Picked("logo.png"), InImages("logo.png")));
  Ask.ConfirmRename = [](const QString&) -> bool {
    ADD_FAILURE() << "no clash with itself";
    return false;
  };
  EXPECT_EQ(ImportUserImage(InImages("logo.png"), Images, Ask), InImages("logo.png"));
  EXPECT_EQ(QDir(Images).entryList(QDir::Files).size(), 1);
}

TEST_F(UserImagesTest, AClashOfNamesGivesACopyUnderTheNewNameInTheFolder) {
  QImage other(3, 3, QImage::Format_RGB32);
  other.fill(Qt::blue);
  ASSERT_TRUE(other.save(InImages("logo.png")));
  QString offeredFolder, offeredMask;
  // The save dialog answered with another folder and no extension.
  Ask.AskNewName = [&](const QString& aFolder, const QString&, const QString& aMask) {
    offeredFolder = aFolder;
    offeredMask = aMask;
    return QDir(Elsewhere).filePath(QStringLiteral("logo2"));
  };
  const QString got = ImportUserImage(Picked("logo.png"), Images, Ask);
  EXPECT_EQ(offeredFolder, Images);
  EXPECT_EQ(offeredMask, UiText("FileTypeImage") + QStringLiteral(" (*.png)"));
  EXPECT_EQ(got, InImages("logo2.png"));
  EXPECT_EQ(QImage(got).size(), QSize(8, 6));                   // the picked image
  EXPECT_EQ(QImage(InImages("logo.png")).size(), QSize(3, 3));  // the one there before, untouched
  EXPECT_FALSE(QFile::exists(QDir(Elsewhere).filePath(QStringLiteral("logo2.png"))));
  // Giving up the new name imports nothing.
  Ask.AskNewName = [](const QString&, const QString&, const QString&) { return QString(); };
  EXPECT_TRUE(ImportUserImage(Picked("logo.png"), Images, Ask).isEmpty());
}

// A picture that cannot be read is told with its path in lines of at most 60 characters, broken after its folders;
// a picked file that is not there is neither read nor copied, its place in the folder the answer.
TEST_F(UserImagesTest, AnUnreadablePicksPathIsToldInShortLinesAndAMissingOneGivesItsPlace) {
  const QString deep = QDir(Source).filePath(QStringLiteral("a_rather_long_folder_name_for_logos/another_long_level_of_folders"));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString broken = QDir(deep).filePath(QStringLiteral("broken.png"));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  EXPECT_TRUE(ImportUserImage(broken, Images, Ask).isEmpty());
  const QStringList lines = Told.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4) << Told.toStdString();
  EXPECT_EQ(lines.mid(0, lines.size() - 2).join(QString()), broken);
  for (const QString& l : lines.mid(0, lines.size() - 2)) EXPECT_LE(l.size(), 60) << l.toStdString();
  EXPECT_TRUE(lines[lines.size() - 2].isEmpty());
  EXPECT_EQ(lines.back(), QString::fromStdString(T("LogoImportError")));

  EXPECT_EQ(ImportUserImage(Picked("absent.png"), Images, Ask), InImages("absent.png"));
  EXPECT_FALSE(QFile::exists(InImages("absent.png")));
}

// A user image named bare is found in the user images folder; a missing one leaves the picture shown; stretched it
// fits the control in proportion, else the control takes its size; an unreadable one is told and leaves the control.
TEST_F(UserImagesTest, LoadImageFromFileFindsShowsAndReports) {
  const QString name = QStringLiteral("load_image_test_logo.png");
  const QString inFolder = QDir(UserImagesFolder()).filePath(name);
  QImage wide(40, 10, QImage::Format_RGB32);
  wide.fill(Qt::green);
  ASSERT_TRUE(wide.save(inFolder));
  QLabel label;
  label.setFixedSize(96, 48);
  LoadImageFromFile(&label, name, true, true);
  ASSERT_FALSE(label.pixmap().isNull());
  EXPECT_LE(label.pixmap().width(), 96);
  EXPECT_EQ(label.pixmap().width(), label.pixmap().height() * 4);  // in proportion
  const qint64 shown = label.pixmap().cacheKey();
  LoadImageFromFile(&label, QStringLiteral("no_such_logo.png"), true, true);
  EXPECT_EQ(label.pixmap().cacheKey(), shown);

  QLabel free;
  LoadImageFromFile(&free, inFolder, false, true);
  EXPECT_EQ(free.pixmap().size(), QSize(40, 10));
  EXPECT_GE(free.width(), 40);

  const QString broken = QDir(UserImagesFolder()).filePath(QStringLiteral("load_image_test_broken.png"));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  tarvik_testing::TRecordedBoxes boxes;
  LoadImageFromFile(&label, broken, true, true);
  ASSERT_EQ(boxes.Texts.size(), 1u);
  const std::string want = "\n\n" + T("ShdGroundImageInvalidImageFormat");
  EXPECT_EQ(boxes.Texts[0].substr(boxes.Texts[0].size() - want.size()), want);
  EXPECT_EQ(label.pixmap().cacheKey(), shown);
  QFile::remove(inFolder);
  QFile::remove(broken);
}

}  // namespace
}  // namespace tarvik::ui
