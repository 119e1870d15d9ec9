#pragma once
// The study of the soft shade of a thin object (a pole, a wire, a bar) above a row of PV cells: the user types the
// object's width, its distance to the array and the cell size, drags the sun across the cross-section, and reads
// the shade's total width, its width at half its maximum, its maximum intensity, its integral, and the largest
// loss it causes on one cell while the sun crosses the object (the value to give as the fraction for the electrical
// effect). The window works on its own data and hands nothing back: it has Close only. The cells' sweep runs when
// the window opens and after an entry changed, not while the sun is dragged.
#include <memory>

#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvik {
class TShdLossCellPlot;
class TThinObjectPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;
class TScaleUpDown;

inline constexpr int kThinObjectsHelpTopic = 504;
inline constexpr int kThinWidthId = 101, kThinDistanceId = 102, kThinCellSizeId = 103;

class TThinObjectsForm : public TFormAnc {
 public:
  explicit TThinObjectsForm(QWidget* aParent);
  ~TThinObjectsForm() override;
  // What the 3D editor's thin objects tool runs: the window, modal over aParent.
  static int Run(QWidget* aParent);

  TThinObjectPlot& ThinPlot() { return *fThinPlot; }
  TShdLossCellPlot& LossPlot() { return *fLossPlot; }
  TPlotView* ThinView() const { return fThinView; }
  TPlotView* LossView() const { return fLossView; }
  // The largest average loss of one cell of the last sweep (%).
  double CellMaxLoss() const { return fCellMaxLoss; }
  bool SunDragged() const { return fMouseDown; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  // The one refresh: the cross-section's values (and, with aSweep, the cells' sweep), the pictures and the labels.
  void Refresh(bool aSweep);
  void OnMouseDownSun(int aX, int aY);
  void OnMouseMoveSun(int aX, int aY);
  void OnMouseUpSun();
  void ShowMouseLines(int aX, int aY);

  std::unique_ptr<TThinObjectPlot> fThinPlot;
  std::unique_ptr<TShdLossCellPlot> fLossPlot;
  TPlotView* fThinView = nullptr;
  TPlotView* fLossView = nullptr;
  TScaleUpDown* fScaleY = nullptr;
  QToolButton *fWidthUp = nullptr, *fWidthDown = nullptr, *fDistUp = nullptr, *fDistDown = nullptr;
  QLineEdit *fWidth = nullptr, *fDistance = nullptr, *fCellSize = nullptr;
  QLabel *fIntensity = nullptr, *fShadeWidth = nullptr, *fHalfWidth = nullptr, *fIntegral = nullptr,
         *fOneCell = nullptr;
  double fCellMaxLoss = 0.0;
  bool fMouseDown = false;
};

}  // namespace tarvik::ui
