#pragma once
// The inverter behaviour from measured data (the measured data's tables and graphs, graph "Inverter efficiency"):
// the hours of the data's period holding the array output and the inverters' output (the grid energy when the
// data have no inverter output), against the efficiency model of an inverter of the database, for the number of
// inverters installed. Graph shows the chosen graph type in the plot window; there the profile's points are dragged
// with the mouse (types 3 and 4) and "Adjust" fits the profile to the measured hours. The number of inverters, the
// array's power and the inverter's file go into the measured data as they are edited (flagged modified); the
// inverter itself changes in memory only.
//   Close   (Escape, the close box) closes.
#include <memory>

#include "ui/framework/form_anc.h"
#include "util/text/date_type.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvik {
class TGridInverter;
class TMeteo;
class TEffOnduleurPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotForm;

inline constexpr int kInvCompareHelpTopic = 425;
inline constexpr int kInvCmpNInverterId = 101;
inline constexpr int kInvCmpTypeId = 102;
inline constexpr int kInvCmpPNomId = 110;

class TInverterComparisonForm : public TFormAnc {
 public:
  TInverterComparisonForm(QWidget* aParent, TMeteo& bData, const TDate& aFirst, const TDate& aLast);
  ~TInverterComparisonForm() override;

  // The inverter compared (loaded from the list, or given); null when none.
  TGridInverter* Inverter() const { return fInverter.get(); }
  void SetInverter(std::unique_ptr<TGridInverter> aInverter);
  // The Graph action.
  void ShowGraph();
  // Told of the plot window before it shows (tests act on it from there).
  std::function<void(TPlotForm&)> OnPlotWindow;
  QComboBox* InverterCombo() const { return fInverters; }

 protected:
  void OnExecute() override;
  void RevertModel() override {}  // the values typed go into the measured data as they are edited

 private:
  void FillInverters();
  void LoadChosen(int aIndex);
  void ShowState();

  TMeteo& fData;
  TDate fFirst, fLast;
  std::unique_ptr<TGridInverter> fInverter;
  int fTypePlot = 1;
  QComboBox* fInverters = nullptr;
  QLineEdit *fNInverter = nullptr, *fPNom = nullptr;
  QGroupBox* fTypeFrame = nullptr;
  QButtonGroup* fTypes = nullptr;
};

}  // namespace tarvik::ui
