#pragma once
// Small pictures found by name: the windows ask for "Checked", "Unchecked", "PanCamera" ... rather than for a
// place in a list, so that a list can grow or be ordered anew without a caller showing the wrong picture.
#include <vector>

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace tarvik::ui {

class TPngImageList {
 public:
  explicit TPngImageList(int aSize) : fSize(aSize) {}
  // The side of every picture, in pixels.
  int Size() const { return fSize; }
  int Count() const { return static_cast<int>(fImages.size()); }
  void Add(const QString& aName, const QPixmap& aImage);
  // The name and the picture at aIndex; empty outside the list.
  QString Name(int aIndex) const;
  QPixmap Image(int aIndex) const;
  QIcon Icon(int aIndex) const;
  // The index of the first picture named exactly aName (case counts); 0, the first picture, when none is, so
  // that a caller asking for a picture the list lacks still shows one.
  int PngImageListIndexOfName(const QString& aName) const;
  // The picture PngImageListIndexOfName finds.
  QPixmap ImageOfName(const QString& aName) const { return Image(PngImageListIndexOfName(aName)); }
  QIcon IconOfName(const QString& aName) const { return Icon(PngImageListIndexOfName(aName)); }

 private:
  struct TNamed {
    QString Name;
    QPixmap Image;
  };
  int fSize;
  std::vector<TNamed> fImages;
};

// The program's 16-pixel icons, drawn by the program itself at their first use (no picture files to ship or
// lose): "Checked", "MidChecked", "Unchecked" (the checks of the filter popups and of the parameter editor's
// Default column), "CheckAll", "UncheckAll" (the select popup's buttons), "PanCamera" (the arrows of moving a
// view) and "Params" (three sliders: the parameter editor's title picture). One list for every window.
inline const TPngImageList& Icons16();

// Inline, so that the framework's few pictures add no source file of their own to the unity batches.

inline void TPngImageList::Add(const QString& aName, const QPixmap& aImage) { fImages.push_back({aName, aImage}); }

inline QString TPngImageList::Name(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? fImages[static_cast<size_t>(aIndex)].Name : QString();
}

inline QPixmap TPngImageList::Image(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? fImages[static_cast<size_t>(aIndex)].Image : QPixmap();
}

inline QIcon TPngImageList::Icon(int aIndex) const {
  const QPixmap image = Image(aIndex);
  return image.isNull() ? QIcon() : QIcon(image);
}

inline int TPngImageList::PngImageListIndexOfName(const QString& aName) const {
  for (int i = 0; i < Count(); ++i)
    if (fImages[static_cast<size_t>(i)].Name == aName) return i;
  return 0;
}

namespace png_image_list_detail {

template <class TDraw>
inline QPixmap Drawn16(TDraw aDraw) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  aDraw(p);
  p.end();
  return pm;
}

// A white box with a dark frame, 13 pixels wide in the middle of the picture: the three checks share it, so that
// only the mark inside tells them apart.
inline void CheckBox(QPainter& aP) {
  aP.setPen(QPen(QColor(0x4D, 0x4D, 0x4D), 1));
  aP.setBrush(Qt::white);
  aP.drawRect(QRectF(1.5, 1.5, 13, 13));
}

}  // namespace png_image_list_detail

inline const TPngImageList& Icons16() {
  using namespace png_image_list_detail;
  static const TPngImageList list = [] {
    TPngImageList l(16);
    l.Add(QStringLiteral("Checked"), Drawn16([](QPainter& p) {
            CheckBox(p);
            p.setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{QPointF(4.5, 8.0), QPointF(7.0, 10.8), QPointF(11.8, 5.0)});
          }));
    l.Add(QStringLiteral("MidChecked"), Drawn16([](QPainter& p) {
            CheckBox(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4D, 0x4D, 0x4D));
            p.drawRect(QRectF(5, 5, 7, 7));
          }));
    l.Add(QStringLiteral("Unchecked"), Drawn16([](QPainter& p) { CheckBox(p); }));
    // Two boxes, one behind the other: every entry at once, ticked or cleared.
    const auto twoBoxes = [](QPainter& p, bool aTicked) {
      p.setPen(QPen(QColor(0x4D, 0x4D, 0x4D), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 1.5, 9, 9));
      p.drawRect(QRectF(1.5, 5.5, 9, 9));
      if (!aTicked) return;
      p.setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF{QPointF(3.5, 10.0), QPointF(5.5, 12.3), QPointF(9.0, 7.5)});
      p.drawPolyline(QPolygonF{QPointF(10.5, 4.0), QPointF(11.6, 5.3), QPointF(13.0, 3.5)});
    };
    l.Add(QStringLiteral("CheckAll"), Drawn16([&twoBoxes](QPainter& p) { twoBoxes(p, true); }));
    l.Add(QStringLiteral("UncheckAll"), Drawn16([&twoBoxes](QPainter& p) { twoBoxes(p, false); }));
    // Four arrows from the middle: the view follows the pointer.
    l.Add(QStringLiteral("PanCamera"), Drawn16([](QPainter& p) {
            p.setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(8, 2), QPointF(8, 14));
            p.drawLine(QPointF(2, 8), QPointF(14, 8));
            p.setBrush(QColor(0x1F, 0x1F, 0x1F));
            p.drawPolygon(QPolygonF{QPointF(8, 1), QPointF(5.5, 4), QPointF(10.5, 4)});
            p.drawPolygon(QPolygonF{QPointF(8, 15), QPointF(5.5, 12), QPointF(10.5, 12)});
            p.drawPolygon(QPolygonF{QPointF(1, 8), QPointF(4, 5.5), QPointF(4, 10.5)});
            p.drawPolygon(QPolygonF{QPointF(15, 8), QPointF(12, 5.5), QPointF(12, 10.5)});
          }));
    // Three sliders, each knob at its own place: values set by hand.
    l.Add(QStringLiteral("Params"), Drawn16([](QPainter& p) {
            p.setPen(QPen(QColor(0x4D, 0x4D, 0x4D), 1.5, Qt::SolidLine, Qt::RoundCap));
            for (const double y : {3.5, 8.0, 12.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
            p.setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1));
            p.setBrush(QColor(0x3A, 0x7B, 0xD5));
            for (const QPointF& knob : {QPointF(10.5, 3.5), QPointF(5.0, 8.0), QPointF(8.5, 12.5)})
              p.drawRoundedRect(QRectF(knob.x() - 1.8, knob.y() - 2.2, 3.6, 4.4), 1, 1);
          }));
    // An eraser on its stroke: every entry of a list wiped at once.
    l.Add(QStringLiteral("Erase"), Drawn16([](QPainter& p) {
            p.setPen(QPen(QColor(0x4D, 0x4D, 0x4D), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
            p.setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xE8, 0x6A, 0x8A));
            p.drawPolygon(QPolygonF{QPointF(8.5, 2), QPointF(14.5, 8), QPointF(10, 12.5), QPointF(4, 6.5)});
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF{QPointF(4, 6.5), QPointF(10, 12.5), QPointF(8, 14.5), QPointF(5, 14.5),
                                    QPointF(2, 11.5), QPointF(2, 8.5)});
          }));
    // A red cross: this one entry deleted.
    l.Add(QStringLiteral("Delete"), Drawn16([](QPainter& p) {
            p.setPen(QPen(QColor(0xC8, 0x1E, 0x1E), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
          }));
    return l;
  }();
  return list;
}


}  // namespace tarvik::ui
