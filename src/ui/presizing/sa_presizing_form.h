#pragma once
// The detailed sizing of a stand-alone array over many random years (TSAPresizingForm): on a stand-alone
// pre-sizing model, the required loss of load, the battery (capacity, voltage), its minimum state of charge and the
// array's efficiency are edited, each with a box that gives its value at opening back; the required array power is
// searched again over 30 synthetic years at each change of the loss of load, capacity or voltage, and "Calculate"
// adds 30 years more to the statistics (average, year-to-year spread, the power met 99 % of the years, the worst
// year). OK keeps the model as edited, every edit read back; Cancel gives the model back as it was at opening.
#include <memory>

#include "ui/framework/form_anc.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tarvik {
class TDimensIsole;
}

namespace tarvik::ui {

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
  const TDimensIsole& AtOpening() const { return *fAtOpening; }

 protected:
  void OnExecute() override;
  void RevertModel() override;

 private:
  void Refresh();
  void OnClickCalculate();

  TDimensIsole& fModel;
  std::unique_ptr<TDimensIsole> fAtOpening;
  QPushButton* fCalculate = nullptr;
};

}  // namespace tarvik::ui
