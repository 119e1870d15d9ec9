#pragma once
// The detailed sizing of a stand-alone array over many random years (TSAPresizingForm): on a stand-alone
// pre-sizing model, the required loss of load, the battery (capacity, voltage), its minimum state of charge and the
// array's efficiency are edited, each with a box that gives its value at opening back; the required array power is
// searched again over 30 synthetic years at each change of the loss of load, capacity or voltage, and "Calculate"
// adds 30 years more to the statistics (average, year-to-year spread, the power met 99 % of the years, the worst
// year). OK keeps the model as edited, every edit read back; Cancel gives the model back as it was at opening.
// Two plots open in the shared plot window: the loss of load against the array power for three battery sizes
// (computed on workers under the progress window, kept while the conditions stay), and the spread of the required
// power over the years with its normal law.
#include <array>
#include <functional>
#include <memory>

#include "tools/presizing/standalone_studies.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tarvik {
class TDimensIsole;
}

namespace tarvik::ui {

class TPlotForm;
class TThreadProgressForm;

inline constexpr int kSapPlolId = 101;
inline constexpr int kSapCapacityId = 102;
inline constexpr int kSapSocMinId = 103;
inline constexpr int kSapEfficId = 104;
inline constexpr int kSapVoltageId = 105;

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

  // The plot window's run (tests look at the plot and close it); the progress window of the curves, before it runs.
  std::function<int(TPlotForm& aWindow)> RunPlotWindow;
  std::function<void(TThreadProgressForm& aProgress)> OnProgress;
  // The loss-of-load curves last computed, and how many times they were.
  const TPlolCurves& Curves() const { return fCurves; }
  int CurveRuns() const { return fCurveRuns; }
  void OnClickPlolCurves();
  void OnClickDistribution();

 protected:
  void OnExecute() override;

 private:
  void Refresh();
  void OnClickCalculate();
  void ShowPlot(const TCurveSetContent& aContent, const QString& aCaption);

  TDimensIsole& fModel;
  TPlolCurves fCurves;
  int fCurveRuns = 0;
  const TWholeCopy<TDimensIsole>* fAtOpening = nullptr;
  QPushButton* fCalculate = nullptr;
  // The up-downs of the five sizing parameters, in their rows' order.
  std::array<QToolButton*, 5> fUp{}, fDown{};
};

}  // namespace tarvik::ui
