#pragma once
// A drawing of the plot engine shown live in a widget: painted into a picture of the widget's size through the
// QPainter canvas, with the mouse handed to the drawing in the picture's pixels (the drawings' handles and the
// trackers' sun are dragged so). The drawing is the caller's; the view only paints it and passes the mouse on.
#include <functional>

#include <QImage>
#include <QWidget>

namespace tarvik {
class TPlot;
}

namespace tarvik::ui {

class TOrientDrawView : public QWidget {
 public:
  TOrientDrawView(QWidget* aParent, TPlot& aPlot);
  // A drawing that another object owns and may replace or free (a scene's day plot): asked for at each paint;
  // without one the picture is blank.
  TOrientDrawView(QWidget* aParent, std::function<TPlot*()> aSource);
  // Paints the drawing again at the widget's size and shows it.
  void Redraw();
  // The mouse in the picture's pixels, with the drawing's canvas in place (a drawing may paint while it drags);
  // after a move or a release with the button down the view paints again and calls OnDragged.
  std::function<void(int, int)> OnPress, OnMove;
  std::function<void()> OnRelease;
  std::function<void()> OnDragged;
  const QImage& Picture() const { return fPicture; }
  QSize sizeHint() const override { return {360, 260}; }

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  // Runs aWork with the drawing bound to a canvas over the picture.
  void WithCanvas(const std::function<void()>& aWork, bool aClear);
  void SetUp();
  TPlot* Drawing() const { return fSource ? fSource() : fPlot; }
  TPlot* fPlot = nullptr;
  std::function<TPlot*()> fSource;
  QImage fPicture;
  bool fDragging = false;
};

}  // namespace tarvik::ui
