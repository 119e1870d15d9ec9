#pragma once
// The array sizing window: how the sub-array being edited in the grid system dialog fits its inverters. Beside
// the dialog and not modal, it shows the array's and the inverters' powers, their ratios, a rough overload loss,
// and the array's I-V curves inside the inverter's voltage and current window. It edits nothing; the grid system
// dialog refreshes it after each change, and closes it when it closes.
#include <memory>

#include "plot/array/sizing_histo_plot.h"
#include "plot/array/voltage_sizing_plot.h"
#include "ui/framework/form_anc.h"
#include "ui/losses/array_sizing_rules.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tarvik {
class TMainArray;
}

namespace tarvik::ui {

class TPlotView;

inline constexpr int kArraySizingHelpTopic = 654;

class TArraySizingForm : public TFormAnc {
 public:
  TArraySizingForm(QWidget* aParent, TMainArray& aArray);
  ~TArraySizingForm() override;

  // The array shown from now on (the grid system dialog may hand another one), then everything shown again.
  void SetArray(TMainArray& aArray);
  void StoreVariables();
  const TArraySizingFigures& Figures() const { return fFigures; }
  TArrayVoltageSizingPlot& VoltagePlot() { return fPlot; }
  TArraySizingHisto& Histogram() { return fHisto; }

  TPlotView *ArrayImage = nullptr, *HistoImage = nullptr;
  QGroupBox* ModeRadioGroupB = nullptr;
  QRadioButton *HoursRadioB = nullptr, *IrradRadioB = nullptr, *EnergyRadioB = nullptr;
  QGroupBox* SizingCharactGroupB = nullptr;
  QLabel *PNomArraySTCVLabel = nullptr, *PMaxArrayCCLabel = nullptr, *PMaxArrayCCVLabel = nullptr,
         *PNomACInverterVLabel = nullptr, *PMaxACInverterLabel = nullptr, *PMaxACInverterVLabel = nullptr,
         *PMaxACInverterULabel = nullptr, *OverloadLossVLabel = nullptr, *OverloadLossPCVLabel = nullptr,
         *PNomRatioULabel = nullptr, *PMaxRatioLabel = nullptr, *PMaxRatioVLabel = nullptr,
         *ClearSkyCondLabel = nullptr, *OverloadLossModeLabel = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  TMainArray* fArray;
  TArrayVoltageSizingPlot fPlot;
  TArraySizingHisto fHisto;
  QButtonGroup* fModeButtons = nullptr;
  TArraySizingFigures fFigures;
};

// The one sizing window of the grid system dialog aParent: made and shown beside it, or brought forward.
TArraySizingForm* ShowArraySizing(QWidget* aParent, TMainArray& aArray);
// The open sizing window (null when none).
TArraySizingForm* ArraySizingWindow();
// When the window shows: it takes aArray and shows its values again.
void RefreshArraySizing(TMainArray& aArray);
// Frees the window (the grid system dialog closes, or opens a component's dialog).
void CloseArraySizing();

}  // namespace tarvik::ui
