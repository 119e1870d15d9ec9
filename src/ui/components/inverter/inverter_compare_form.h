#pragma once
// The inverter behaviour from measured data (the measured data's tables and graphs, graph "Inverter efficiency"):
// the hours of the data's period holding the array output and the inverters' output (the grid energy when the
// data have no inverter output), against the efficiency model of an inverter of the database, for the number of
// inverters installed. Graph shows the chosen graph type in the plot window; there the profile's points are dragged
// with the mouse (types 3 and 4) and "Adjust" fits the profile to the measured hours. The number of inverters, the
// array's power and the inverter's file go into the measured data as they are edited (flagged modified); the
// inverter itself changes in memory only, till the user keeps it in a file. Open shows the inverter in its own
// dialog; an inverter saved there is chosen in the list.
//   Close   (Escape, the close box) closes; an inverter changed by dragging or Adjust is first offered for saving
//           (Yes: the component save dialog, which writes under the inverter's own name or under a name the user
//           types, asking before it replaces a file; the inverter saved is then the data's and is in the list; the
//           save dialog left without saving keeps this dialog open; No: closes, the changes dropped).
#include <functional>
#include <memory>

#include "base/databases/database_list.h"
#include "ui/framework/form_anc.h"
#include "util/text/date_type.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TGridInverter;
class TMeteo;
class TEffOnduleurPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TColumnListBox;
class TPlotForm;
class TSaveComponentForm;

inline constexpr int kInvCompareHelpTopic = 425;
inline constexpr int kInvCompareErrorHelpTopic = 432;
inline constexpr int kInvCmpNInverterId = 101;
inline constexpr int kInvCmpTypeId = 102;
inline constexpr int kInvCmpPNomId = 110;

class TInverterComparisonForm : public TFormAnc {
 public:
  TInverterComparisonForm(QWidget* aParent, TMeteo& bData, const TDate& aFirst, const TDate& aLast);
  ~TInverterComparisonForm() override;

  // Why the data cannot be compared (empty when they can): the caller shows it instead of running the dialog.
  std::string BufErr;
  // The inverter compared (loaded from the list, or given); null when none.
  TGridInverter* Inverter() const { return fInverter.get(); }
  void SetInverter(std::unique_ptr<TGridInverter> aInverter);
  // The Graph action.
  void ShowGraph();
  // Told of the plot window before it shows (tests act on it from there).
  std::function<void(TPlotForm&)> OnPlotWindow;
  QComboBox* InverterCombo() const { return fInverters; }
  // Whether the inverter was changed by dragging or Adjust and not yet saved.
  bool InverterChanged() const { return fInverterChanged; }
  // Given the component save dialog shown without its own loop (tests).
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // The Open action.
  void OpenInverter();

 protected:
  void OnExecute() override;
  void RevertModel() override {}  // the values typed go into the measured data as they are edited
  int CanClose() override;
  void reject() override;

 private:
  void FillInverters();
  // The list's inverters in the combo, the data's selected (none selected when the data name none listed).
  void FillCombo();
  void LoadChosen(int aIndex);
  // The list sorted on column aNoColTri (from 1), the inverter chosen kept.
  void SortInverters(int aNoColTri);
  void ShowState();
  // An inverter changed and not saved offered for saving; false keeps the dialog open.
  bool OfferSave();

  TMeteo& fData;
  TDate fFirst, fLast;
  std::unique_ptr<TGridInverter> fInverter;
  int fTypePlot = 1;
  bool fInverterChanged = false;
  QComboBox* fInverters = nullptr;
  // The grid inverter list's rows in columns under the combo; a title pressed sorts the list on its column.
  TColumnListBox* fInverterView = nullptr;
  TListColBox fColBox;
  TListControl fColRows;
  QPushButton* fOpen = nullptr;
  QLineEdit *fNInverter = nullptr, *fPNom = nullptr;
  QGroupBox* fTypeFrame = nullptr;
  QButtonGroup* fTypes = nullptr;
};

}  // namespace tarvik::ui
