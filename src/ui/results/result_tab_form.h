#pragma once
// The result tables of the last run: the predefined monthly tables of the system kind, the user's custom table
// (a title and up to ten variables, kept in the preferences) and the month-by-hour table of one variable (sums,
// averages, maxima or minima of each hour of the day in each month, the null hours at both ends hidden on
// request). The chosen table is shown in the program's table window, from which it is printed, copied or saved.
// The month-by-hour table's variable is the one chosen last (kept in the preferences) when the results hold it,
// else the system's main energy; "Change variable" offers the variables whose hourly values the run kept.
// The custom table's variables: "Add a variable" shows the variables' tree in place of the tables (a click adds
// one before the selected variable, or at the end), Remove or a right click removes one, a drag reorders them.
// The preferences take the list when a variable is added from the tree or removed by a right click, and when the
// table is shown.
// The monthly tables are shown in the program's display units chosen here (irradiation and energy; head and pumped
// volume for pumping); an energy's month-by-hour table in kWh or MWh (chosen again for another kind of values),
// with 0 to 3 decimals.
//   Close   (Escape, the close box) closes; the table options are views, nothing to give back.
//   Help    opens the dialog's topic (kResultTabHelpTopic).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "simvars/month_table.h"
#include "simvars/var_ident.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "util/text/units.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace tarvik {
class TResultMensHorTab;
}

namespace tarvik::ui {

class TProjectSession;
class TTablForm;

inline constexpr int kResultTabHelpTopic = 56;
inline constexpr int kResTabHourSumsId = 121;  // .. 124: sums, averages, maxima, minima
inline constexpr int kResTabHideNullId = 127;
inline constexpr int kResTabTitleId = 101;
inline constexpr int kResTabIrradUnitId = 107;  // .. 110: irradiance, energy, head, pumped volume
inline constexpr int kResTabHourkWhId = 125;    // 126: MWh
inline constexpr int kResTabDecimalsId = 128;

class TResultTabForm : public TFormAnc {
 public:
  TResultTabForm(QWidget* aParent, TProjectSession& bSession);
  ~TResultTabForm() override;

  // Told of the table window before it shows a table (tests close it from there).
  std::function<void(TTablForm&)> OnTableWindow;
  QListWidget* TableList() const { return fTables; }
  QListWidget* VariableList() const { return fParams; }
  TResultMensHorTab* HourTable() const { return fHourTable.get(); }
  QTreeWidget* VariableTree() const { return fTree; }
  const std::vector<TVarIdent>& CustomVariables() const { return fCustom; }
  // The Table action on the list's choice.
  void ShowTable();

 protected:
  void OnExecute() override;
  void RevertModel() override {}  // table options are views of the results
  void reject() override { accept(); }

 private:
  tMonthTableIdent Chosen() const;
  void OnTableChosen();
  void Refresh();
  void FillTree(bool aHourlyOnly);
  void ShowTree(bool aShow);
  void OnAddVariable();
  void OnTreeClicked();
  void OnRemoveVariable(int aRow);
  void FillCustomList();
  void StoreCustomizedTable();
  void SetHourVariable(TVarIdent aVar);
  // The month-by-hour table's unit and decimals taken back into the dialog's copies.
  void TakeHourTableFormat();
  void FillUnitCombos();
  std::string& CustomTitle();

  TProjectSession& fSession;
  std::vector<tMonthTableIdent> fIds;
  std::unique_ptr<TResultMensHorTab> fHourTable;
  int fTypeHorTab = 1;
  bool fHideNull = false;
  QListWidget* fTables = nullptr;
  QListWidget* fParams = nullptr;
  QGroupBox* fHourGroup = nullptr;
  QLabel* fHourVariable = nullptr;
  QCheckBox* fHideNullBox = nullptr;
  // The month-by-hour table's energy unit (kWh or MWh) and decimals, as the dialog shows them.
  tUnitIdent fHourUnit = uikWh;
  int fDecimals = 0;
  QGroupBox *fUnitsGroup = nullptr, *fHourUnitsGroup = nullptr;
  QLineEdit* fDecimalsEdit = nullptr;
  QToolButton *fDecimalsUp = nullptr, *fDecimalsDown = nullptr;
  std::array<TComboBoxAdaptor<tUnitIdent>*, 4> fUnitAdaptors{};
  std::array<tUnitIdent, 4> fShownUnits{};  // as the lists show them
  std::array<QComboBox*, 4> fUnitCombos{};  // irradiance, energy, head, pumped volume
  std::vector<TVarIdent> fCustom;
  std::string fTitleWithoutPrefs;  // the custom title when the program runs without preferences
  QTreeWidget* fTree = nullptr;
  QLineEdit* fTitle = nullptr;
  QLabel *fChoose = nullptr, *fParamLabel = nullptr;
  QGroupBox* fParamGroup = nullptr;
  QPushButton* fAddBtn = nullptr;
};

}  // namespace tarvik::ui
