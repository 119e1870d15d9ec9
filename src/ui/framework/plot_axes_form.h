#pragma once
// The axes dialog of a curve plot ("Axis and aspect modifications"): the lower and upper extremities, the main
// division, the numbers of divisions and subdivisions of the X and Y axes, each with a "Default" box that gives
// the value back to the automatic scaling; the vertical and horizontal grid; the diameter of the points; for plots
// that scroll day by day, the number of days shown. It shows the number of points and the data range.
//
// Every value read back goes at once into the plot (TPlotAxesEdit), so the changes stand whether the dialog ends
// with OK or Cancel; the caller repaints the plot afterwards. A "Default" box cannot be unticked: editing its
// value clears it.
#include <memory>

#include "plot/engine/plot_axes_edit.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvik {
class TPlotCourbe;
}

namespace tarvik::ui {

class TPlotAxesForm : public TFormAnc {
 public:
  TPlotAxesForm(QWidget* aParent, TPlotCourbe& aPlot);
  ~TPlotAxesForm() override;

  // Runs the dialog modally on the plot; answers 0 (the plot is changed either way).
  static int Execute(QWidget* aParentForm, TPlotCourbe& aPlot);

  TPlotAxesEdit& Edit() { return *fEdit; }

  // One axis's controls (index 0: X, 1: Y).
  struct TAxisControls {
    QLineEdit *LowEdit = nullptr, *UpEdit = nullptr, *DivEdit = nullptr, *NDivEdit = nullptr,
              *NSubDivEdit = nullptr;
    QCheckBox *LowCBox = nullptr, *UpCBox = nullptr, *DivCBox = nullptr, *NDivCBox = nullptr,
              *NSubDivCBox = nullptr;
    QToolButton *UpUp = nullptr, *UpDown = nullptr, *LowUp = nullptr, *LowDown = nullptr;
    // The up-downs of the numbers of divisions and subdivisions (NDivXUpDown, NSubDivXUpDown and the Y ones).
    QWidget *NDivUpDown = nullptr, *NSubDivUpDown = nullptr;
    QToolButton *NDivNext = nullptr, *NDivPrev = nullptr, *NSubDivNext = nullptr, *NSubDivPrev = nullptr;
    QLabel *MinLabel = nullptr, *MaxLabel = nullptr;
  };
  const TAxisControls& Axis(int aIndex) const { return fAxis[aIndex]; }
  QLineEdit* RadiusEdit = nullptr;
  QLineEdit* NDaysEdit = nullptr;
  QWidget* NDaysUpDown = nullptr;
  QToolButton *NDaysNext = nullptr, *NDaysPrev = nullptr;
  QCheckBox *VertGridCBox = nullptr, *HorGridCBox = nullptr;
  QComboBox* SeriesCBox = nullptr;
  QLabel* NPtsLabel = nullptr;
  QGroupBox *XGroup = nullptr, *YGroup = nullptr, *ZoomGroupB = nullptr, *AspectGroup = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // OK: the grids as ticked, and the day scroll bar of a plot scrolled by days set up again for the days shown.
  void OnAccepted() override;
  // The values left stand: Cancel does not take them back.
  void RevertModel() override {}

 private:
  void BuildAxis(int aIndex, QGroupBox* aGroup);
  void BindAxis(int aIndex, tPlotAxisId aAxis);
  void ShowAxis(int aIndex, tPlotAxisId aAxis);
  void ShowAll();

  TPlotCourbe& fPlot;
  std::unique_ptr<TPlotAxesEdit> fEdit;
  TAxisControls fAxis[2];
};

}  // namespace tarvik::ui
