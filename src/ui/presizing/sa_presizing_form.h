#pragma once
// The detailed sizing of a stand-alone array over many random years (TSAPresizingForm): on a stand-alone
// pre-sizing model, the required loss of load, the battery (capacity, voltage), its minimum state of charge and the
// array's efficiency are edited, each with a box that gives its value at opening back; the required array power is
// searched again over 30 synthetic years at each change of the loss of load, capacity or voltage, and "Calculate"
// adds 30 years more to the statistics (average, year-to-year spread, the power met 99 % of the years, the worst
// year). OK keeps the model as edited, every edit read back: a figure typed into the minimum SOC or efficiency edit,
// which compute nothing on leaving, would otherwise be dropped on OK while the dialog showed it as taken.
// Cancel gives the model back as it was at opening.
// One of two plots is drawn in the dialog, chosen by the "Show" radio buttons: the loss of load against the array
// power for three battery sizes (computed on workers under the hourglass, kept while the conditions stay),
// or the spread of the required power over the years with its normal law.
#include <array>
#include <functional>
#include <memory>

#include "tools/presizing/standalone_studies.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tarvik {
class TDimensIsole;
class TPLol_vs_PNomPVPlot;
class TPNomPresizingHisto;
}

namespace tarvik::ui {

class TPlotView;
class TThreadProgressForm;

inline constexpr int kSapPlolId = 101;
inline constexpr int kSapCapacityId = 102;
inline constexpr int kSapSocMinId = 103;
inline constexpr int kSapEfficId = 104;
inline constexpr int kSapVoltageId = 105;
// The plot shown: one group of two radio buttons (values 1 and 2) under the first of their two numbers.
inline constexpr int kSapPlotTypeId = 111;

class TSAPresizingForm : public TFormAnc {
 public:
  TSAPresizingForm(QWidget* aParent, TDimensIsole& bModel);
  ~TSAPresizingForm() override;
  static int Execute(QWidget* aParent, TDimensIsole& bModel);
  using TFormAnc::Execute;

  QLabel* Value(const char* aName) const;
  QPushButton* CalculateButton() const { return fCalculate; }
  // The model at opening (the defaults and what Cancel gives back).
  const TDimensIsole& AtOpening() const;

  // The loss-of-load curves last computed, and how many times they were.
  const TPlolCurves& Curves() const { return fCurves; }
  int CurveRuns() const { return fCurveRuns; }
  // 1 the loss-of-load curves, 2 the power distribution; 1 at opening.
  int PlotType() const { return fPlotType; }
  TPLol_vs_PNomPVPlot& PlolPlot() const { return *fPlolPlot; }
  TPNomPresizingHisto& DistributionPlot() const { return *fHisto; }

 protected:
  void OnExecute() override;

 private:
  void Refresh();
  void OnClickCalculate();
  // The curves of the model's conditions, computed again when they are stale.
  void UpdateCurves();
  void ShowPlotType();

  TDimensIsole& fModel;
  TPlolCurves fCurves;
  int fCurveRuns = 0;
  int fPlotType = 1;
  std::unique_ptr<TPLol_vs_PNomPVPlot> fPlolPlot;
  std::unique_ptr<TPNomPresizingHisto> fHisto;
  TPlotView* fPlolView = nullptr;
  TPlotView* fHistoView = nullptr;
  QButtonGroup* fShowButtons = nullptr;
  const TWholeCopy<TDimensIsole>* fAtOpening = nullptr;
  QPushButton* fCalculate = nullptr;
  // The up-downs of the five sizing parameters, in their rows' order.
  std::array<QToolButton*, 5> fUp{}, fDown{};
};

}  // namespace tarvik::ui
