#pragma once
// An hour dial of the plot engine shown live in a widget: painted through the QPainter canvas at the widget's
// size, the left button drawing hours and the right one clearing them, a stroke going on over the sectors the
// pointer crosses. After each stroke's change OnChanged tells the owner, which copies the dial's hours out; OnReleased
// tells it the stroke ended.
#include <functional>

#include <QImage>
#include <QWidget>

namespace tarvik {
class THourDefPlot;
}

namespace tarvik::ui {

class THourDialView : public QWidget {
 public:
  THourDialView(QWidget* aParent, THourDefPlot& aDial);
  void Redraw();
  std::function<void()> OnChanged;
  std::function<void()> OnReleased;  // a stroke ended
  THourDefPlot& Dial() { return fDial; }
  // The middle of cell (ring 1.., hour 0..23) in the widget's pixels, as last painted.
  QPoint CellPoint(int aRing, int aHour) const;
  QSize sizeHint() const override { return {150, 150}; }

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  // Runs aWork with the dial bound to a canvas over the picture (cleared and scaled anew with aClear).
  bool WithCanvas(const std::function<bool()>& aWork, bool aClear);
  THourDefPlot& fDial;
  QImage fPicture;
  bool fStroke = false;
};

}  // namespace tarvik::ui
