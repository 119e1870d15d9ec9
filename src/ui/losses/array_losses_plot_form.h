#pragma once
// The behaviour of one sub-array under chosen conditions, loss effect by loss effect: the ideal array at 25 °C,
// then module quality, mismatch, incidence angle, temperature, ohmic wiring and series diode, each drawn as its
// own I-V curve with its maximum power and loss. The user sets the irradiance, incidence angle, beam fraction,
// ambient temperature and wind velocity and chooses the effects drawn; every change redraws at once. The window
// works on its own conditions: the sub-array is read, never changed.
#include <functional>

#include "plot/content/curve_set_plot.h"
#include "project/variant/array_plot_data.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QLineEdit;

namespace tarvik {
class TPrint;
class TSubArray;
}

namespace tarvik::ui {

class TPlotView;

// The plot of the window: the array characteristics of the sub-array at the conditions, computed at each paint.
class TPVArrayPlot : public TCurveSetPlot {
 public:
  explicit TPVArrayPlot(const TSubArray& aSubArray);
  void Paint() override;
  const TSubArray& SubArray;
  TArrayPlotConditions Conditions;
  TArrayPlotValues Values;
};

class TArrayLossesPlotForm : public TFormAnc {
 public:
  TArrayLossesPlotForm(QWidget* aParent, const TSubArray& aSubArray);
  ~TArrayLossesPlotForm() override;
  // Opens the window modally on aSubArray (the detailed losses dialog's graph button).
  static int Execute(QWidget* aParent, const TSubArray& aSubArray);

  TPVArrayPlot& Plot() { return fPlot; }
  // Shows the report of the Print button (unset: nothing). The window sets the report preview; tests look at the
  // report instead.
  std::function<void(TPrint& bPrint)> RunPreview;
  void StoreVariables();

  TPlotView* PVArrayImage = nullptr;
  QLineEdit *IrradEdit = nullptr, *IncidAngleEdit = nullptr, *BeamGlobalEdit = nullptr, *TambEdit = nullptr,
            *WindVelEdit = nullptr;
  QCheckBox *NomCondCheckB = nullptr, *QualityCheckB = nullptr, *MismatchCheckB = nullptr,
            *IncidAngleCheckB = nullptr, *TempCheckB = nullptr, *OhmicCheckB = nullptr, *DiodeCheckB = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void OnPrint();
  TPVArrayPlot fPlot;
};

}  // namespace tarvik::ui
