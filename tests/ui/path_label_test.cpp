// A path too long for its label keeps its ends and shows whole as the tip; the framed panel draws its thin frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/framework/path_label.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(PathLabel, ALongPathLosesItsMiddleAndIsWholeInTheTip) {
  tarvik_testing::EnsureUiApp();
  const QString path = QStringLiteral("/home/engineer/Projects/2026/Farm north barn/Shadings/North_barn_roof.SHD");
  TPathLabel label;
  label.SetCaptionHint(path);
  label.show();
  label.resize(2000, 20);
  EXPECT_EQ(label.text(), path);  // room enough: the whole path
  EXPECT_EQ(label.toolTip(), path);
  label.resize(label.fontMetrics().horizontalAdvance(path) / 3, 20);
  const QString shown = label.text();
  EXPECT_LT(shown.size(), path.size());
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral(".SHD"))) << shown.toStdString();
  EXPECT_EQ(label.toolTip(), path);
  EXPECT_EQ(label.Path(), path);
}

TEST(FramedPanel, DrawsAOnePixelLightGreyFrame) {
  tarvik_testing::EnsureUiApp();
  TFramedPanel panel;
  panel.resize(40, 30);
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::black);
  panel.render(&img, {}, {}, QWidget::DrawChildren);
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, TFramedPanel::kFrameColor);
  EXPECT_EQ(img.pixel(39, 29) & 0xFFFFFF, TFramedPanel::kFrameColor);
  EXPECT_EQ(img.pixel(20, 0) & 0xFFFFFF, TFramedPanel::kFrameColor);
  EXPECT_NE(img.pixel(20, 15) & 0xFFFFFF, TFramedPanel::kFrameColor);  // the inside is not the frame
}

}  // namespace
}  // namespace tarvik::ui
