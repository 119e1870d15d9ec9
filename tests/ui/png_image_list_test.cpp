// Pictures found by name, and the program's own 16-pixel icons.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include <QImage>

#include "ui/framework/png_image_list.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

QPixmap PngImageListTestFilled(const QColor& aColor) {
  QPixmap pm(16, 16);
  pm.fill(aColor);
  return pm;
}

// The first picture of a name wins; a name no picture has, in another case or empty, gives 0, the first picture.
TEST(PngImageListTest, ANameThatNoImageHasReturnsZero) {
  tarvik_testing::EnsureUiApp();
  TPngImageList list(16);
  EXPECT_EQ(list.PngImageListIndexOfName(QStringLiteral("Checked")), 0);  // an empty list too
  EXPECT_TRUE(list.ImageOfName(QStringLiteral("Checked")).isNull());
  list.Add(QStringLiteral("Unchecked"), PngImageListTestFilled(Qt::white));
  list.Add(QStringLiteral("Checked"), PngImageListTestFilled(Qt::black));
  list.Add(QStringLiteral("Checked"), PngImageListTestFilled(Qt::red));
  list.Add(QStringLiteral("PanCamera"), PngImageListTestFilled(Qt::blue));
  struct TCase {
    const char* Name;
    int Index;
  };
  for (const TCase c : {TCase{"Unchecked", 0}, TCase{"Checked", 1}, TCase{"PanCamera", 3}, TCase{"checked", 0},
                        TCase{"Checked ", 0}, TCase{"", 0}, TCase{"NoSuchImage", 0}})
    EXPECT_EQ(list.PngImageListIndexOfName(QString::fromLatin1(c.Name)), c.Index) << c.Name;
  EXPECT_EQ(list.ImageOfName(QStringLiteral("Checked")).toImage().pixelColor(8, 8), QColor(Qt::black));
  EXPECT_EQ(list.ImageOfName(QStringLiteral("NoSuchImage")).toImage().pixelColor(8, 8), QColor(Qt::white));
}

// The program's list holds every picture its windows ask for, 16 pixels square, each drawn differently.
TEST(PngImageListTest, TheProgramsIconsAreFoundByTheirNames) {
  tarvik_testing::EnsureUiApp();
  const TPngImageList& icons = Icons16();
  EXPECT_EQ(icons.Size(), 16);
  for (const char* name : {"Checked", "MidChecked", "Unchecked", "CheckAll", "UncheckAll", "PanCamera", "Params"}) {
    const int at = icons.PngImageListIndexOfName(QString::fromLatin1(name));
    EXPECT_EQ(icons.Name(at), QString::fromLatin1(name));
    const QImage image = icons.Image(at).toImage();
    EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    std::set<QRgb> colours;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << name;  // something is drawn on it
    for (const char* other : {"Checked", "MidChecked", "Unchecked", "CheckAll", "UncheckAll", "PanCamera", "Params"}) {
      if (std::string_view(other) == name) continue;
      EXPECT_NE(image, icons.ImageOfName(QString::fromLatin1(other)).toImage()) << name << " " << other;
    }
  }
}

}  // namespace
}  // namespace tarvik::ui
