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
    // The compass' own camera looks at the north arrow from the view's direction, so that the arrow points to
    // the north of the picture.
    TViewCamera cc;
    const TVector3f d = c.Direction();
    cc.Position = {-50 * d.x, -50 * d.y, -50 * d.z};
    cc.Up = c.Up;
    cc.Target = {0, 0, 0};
    cc.Orthogonal = true;
    cc.SceneScale = TViewCamera::kOrthoBaseHeight / 10;
    cc.Width = cc.Height = 150;
    QPolygonF arrow;
    for (const TVector3f& q : CompassNorthArrow()) {
      // The arrow points along +Y in its own frame; north is -Y in the northern hemisphere, +Y in the southern.
      const TVector3f w = cc.WorldToScreen({q.x, -q.y * aSgnLat, q.z});
      arrow << QPointF(50 + w.x, 50 + 150 - w.y);
    }
    aPainter.setPen(QPen(QColor(191, 191, 191), 3 * s));
    aPainter.drawPolyline(arrow);
    // The letter of north at (-2.5, 4, 0) of the compass' frame, beyond the arrow's tip.
    const TVector3f n = cc.WorldToScreen({-2.5f, -4.0f * aSgnLat, 0});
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
