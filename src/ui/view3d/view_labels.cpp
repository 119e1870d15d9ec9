#include "ui/view3d/view_labels.h"

#include <cmath>

#include <QPainter>

#include "shading/view/orientation_aids.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/texts.h"

namespace tarvik::ui {

void PaintViewLabels(QPainter& aPainter, const TScenePictureView& aView, int aSgnLat, bool aAxes, bool aCompass) {
  const TViewCamera& c = aView.Camera;
  const double s = GLLineScale();
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing);
  auto label = [&](TVector3f aPoint, const QString& aText, QColor aColor, int aSize, bool aBold) {
    float x = 0, y = 0;
    if (!LabelScreenPlace(c, aPoint, x, y)) return;
    QFont f("Arial");
    f.setPixelSize(aSize);
    f.setBold(aBold);
    aPainter.setFont(f);
    aPainter.setPen(aColor);
    aPainter.drawText(QPointF(x, y + aSize), aText);
  };
  if (aView.Sun) {
    const TVector3f sun = SceneSunDirection(aView.SunHeight, aView.SunAzimuth, aSgnLat);
    // Named only above the horizon, as its wedge is drawn: a sun under the ground lights nothing in the view.
    if (sun.z > 0)
      label({sun.x * 1e6f, sun.y * 1e6f, sun.z * 1e6f}, QString::fromStdString(T("Sun", toCapital)), Qt::red,
            static_cast<int>(std::lround(13 * s)), false);
  }
  // Text sizes in pixels: 10, 11 and 12 points at 96 dpi.
  if (aView.Cardinal)
    for (const TCardinalLabel& l : CardinalLabels(aSgnLat, aAxes))
      label(l.Point, QString::fromStdString(aAxes ? T(l.Key) : T(l.Key, toCapital)), QColor(128, 128, 128),
            static_cast<int>(std::lround((aAxes ? 16 : 15) * s)), aAxes);
  if (aCompass) {
    // The compass' camera follows the view's own direction and up, not the fixed camera of its view type: this
    // editor's standard views look from the equator's side (up -Y in the north), where the fixed camera would turn
    // the arrow against the picture.
    TGLCompassDrawer compass;
    compass.Initialize(c, aView.BuildingFrame ? aView.AzimuthOffset : 0.0);
    QPolygonF arrow;
    for (const TVector3f& q : CompassNorthArrow()) {
      const TVector3f w = compass.ToScreen(q, aSgnLat);
      arrow << QPointF(50 + w.x, 50 + 150 - w.y);
    }
    aPainter.setPen(QPen(QColor(191, 191, 191), 3 * s));
    aPainter.drawPolyline(arrow);
    // The letter of north at (-2.5, 4, 0) of the compass' frame, beyond the arrow's tip.
    const TVector3f n = compass.ToScreen({-2.5f, 4.0f, 0}, aSgnLat);
    const QPointF at(50 + n.x, 50 + 150 - n.y);
    // The letter is a flat text scaled 0.1 in the compass' own frame, so its size follows that frame, not a point
    // size: 20 pixels bold is its size in the 150-pixel corner.
    QFont f("Arial");
    f.setPixelSize(static_cast<int>(std::lround(20 * s)));
    f.setBold(true);
    aPainter.setFont(f);
    aPainter.drawText(QRectF(at.x() - 20, at.y() - 14, 40, 28), Qt::AlignCenter, QString::fromStdString(T("Nord_Char")));
  }
  aPainter.restore();
}

}  // namespace tarvik::ui
