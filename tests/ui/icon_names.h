#pragma once
// Which of the program's 16-pixel icons a control shows, told by its pixels: a window that draws the wrong
// picture, or the style's own check box in place of a picture, is seen as the user sees it.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/framework/png_image_list.h"

namespace tarvik_testing {

// The name of the icon whose picture aImage is; empty when it is none of them.
inline QString Icon16Name(const QImage& aImage) {
  const tarvik::ui::TPngImageList& icons = tarvik::ui::Icons16();
  const QImage image = aImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < icons.Count(); ++i)
    if (icons.Image(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == image) return icons.Name(i);
  return {};
}

// The same for a picture as a window shows it, drawn over its background: aSeen is a 16 x 16 piece of a grab,
// whose top-left pixel is the background the picture's clear corners let through.
inline QString Icon16NameOnScreen(const QImage& aSeen) {
  const tarvik::ui::TPngImageList& icons = tarvik::ui::Icons16();
  const QImage seen = aSeen.convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < icons.Count(); ++i) {
    QImage over(16, 16, QImage::Format_RGB32);
    over.fill(seen.pixel(0, 0));
    QPainter p(&over);
    p.drawPixmap(0, 0, icons.Image(i));
    p.end();
    if (over == seen) return icons.Name(i);
  }
  return {};
}

inline QString Icon16Name(const QIcon& aIcon) {
  return aIcon.isNull() ? QString() : Icon16Name(aIcon.pixmap(16, 16).toImage());
}

}  // namespace tarvik_testing
