#pragma once
// The printable single-line diagram of a circuit in a window: the sheet (plot/circuit/circuit_diagram) drawn by
// QPainter around a camera point of the sheet, at a zoom where 17 shows the whole sheet. The view itself keeps no
// setting: the circuit window gives it the diagram, the zoom and the camera, and hears of drags and wheel turns.
// The same sheet is what Print sends to the report preview (one page of the circuit's paper) and what Copy puts on
// the clipboard.
#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

#include "plot/circuit/circuit_diagram.h"

namespace tarvik {
class IPrintable;
class TCircuitBuilder;
}  // namespace tarvik

namespace tarvik::ui {

class TSingleLineDiagramView : public QWidget {
 public:
  explicit TSingleLineDiagramView(QWidget* aParent = nullptr);
  ~TSingleLineDiagramView() override;

  // A new diagram laid out on the builder's circuit and paper (null: nothing drawn).
  void Rebuild(const TCircuitBuilder* aBuilder, const std::string& aTitle, const TDiagramDisplay& aDisplay = {});
  const TCircuitDiagram* Diagram() const { return fDiagram.get(); }
  // The camera: the point of the sheet (mm, Y up) shown at the view's centre, and the zoom (10 to 100).
  void SetCamera(double aX, double aY, int aZoom);
  double CameraX() const { return fCameraX; }
  double CameraY() const { return fCameraY; }
  int Zoom() const { return fZoom; }
  double PixelsPerMm() const;

  // A drag moved the pointer by (dx, dy) pixels; a wheel turned.
  std::function<void(int, int)> OnDrag;
  std::function<void(int)> OnWheel;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;

 private:
  std::unique_ptr<TCircuitDiagram> fDiagram;
  double fCameraX = 0, fCameraY = 0;
  int fZoom = 17;
  QPoint fMouse;
  bool fDragging = false;
};

// The sheet drawn at 160 pixels per inch (a null image without a diagram).
QImage SingleLineDiagramImage(const TCircuitDiagram& aDiagram);

// The diagram as the report's only printable object: one page of the diagram's paper filled by the sheet.
std::unique_ptr<IPrintable> SingleLineDiagramPrintable(const TCircuitDiagram& aDiagram);

}  // namespace tarvik::ui
