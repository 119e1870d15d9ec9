#pragma once
// The summary of a variant's run: its yearly values with their units, the loss tree from the horizontal global to
// what the system delivers, and the run's pictures (loss diagram, normalised productions, performance ratio), one
// page each.
#include <vector>

#include <QDialog>
#include <QImage>
#include <QWidget>

class QTabWidget;
class QTableWidget;

namespace tarvik {
class TPlot;
}

namespace tarvik::ui {

class TProjectSession;

// A plot drawn at the widget's size (redrawn when the size changes).
class TPlotView : public QWidget {
 public:
  TPlotView(QWidget* aParent, TPlot& aPlot);
  // The plot drawn into a picture of aWidth x aHeight pixels.
  QImage Render(int aWidth, int aHeight) const;
  QSize sizeHint() const override { return {640, 480}; }
  // The plot changed: drawn again at the next paint.
  void Invalidate() {
    fCache = {};
    update();
  }

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  TPlot& fPlot;
  QImage fCache;
};

class TResultsForm : public QDialog {
 public:
  TResultsForm(QWidget* aParent, const TProjectSession& aSession);
  QTableWidget* YearlyTable() const { return fYearly; }
  QTableWidget* LossTable() const { return fLosses; }
  QTabWidget* Pages() const { return fPages; }
  const std::vector<TPlotView*>& PlotViews() const { return fPlotViews; }

 private:
  QTabWidget* fPages = nullptr;
  QTableWidget* fYearly = nullptr;
  QTableWidget* fLosses = nullptr;
  std::vector<TPlotView*> fPlotViews;
};

}  // namespace tarvik::ui
