#pragma once
// The hourly result plots of the session's last run: up to five of the variant's result variables, each on the
// left or the right axis, as hourly values over some days from a first day, daily values, or monthly values, with
// curves (bars) or steps and the display units. Hourly and daily plots offer the variables whose hourly values
// the run kept (ten rows at a time over a scroll bar); monthly plots any variable of the list, chosen row by row
// (a variable of a kind no left variable has goes to the right axis): a row's combo opens the variable tree of the
// variant below it, and a click on a variable puts it in the row. Graph shows the plot in the program's plot
// window; "Set as default" keeps the selection as the default of the system kind.
//   Close     stores the choice with the loaded variant (not in its file) and closes.
//   Escape, the close box: the choice as it was at opening.
//   Help      the dialog's topic (kResultPlotHorHelpTopic).
// Every opening starts on hourly values (monthly ones without hourly values), one day from the first simulated
// day; the variables, the curve mode and the units are the variant's.
#include <array>
#include <functional>

#include "plot/results/hourly_plot_choice.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QTreeWidget;
class QToolButton;

namespace tarvik {
class TResultPlotHor;
}

namespace tarvik::ui {

class TPlotForm;
class TProjectSession;

inline constexpr int kResultPlotHorHelpTopic = 56;
inline constexpr int kRhpTypeDataId = 101, kRhpCurveModeId = 102, kRhpNbDaysId = 103, kRhpStartDayId = 104,
                     kRhpIrradUnitId = 107, kRhpEnergyUnitId = 108, kRhpHeadUnitId = 109, kRhpFlowUnitId = 110,
                     kRhpHorLeftId = 111, kRhpHorRightId = 121, kRhpMensLeftId = 141, kRhpMensRightId = 151;
inline constexpr int kRhpRows = 10, kRhpMensRows = 5;

class TResultPlotHorForm : public TFormAnc {
 public:
  TResultPlotHorForm(QWidget* aParent, TProjectSession& bSession);

  // Told of the plot window before it shows the plot (tests close it from there).
  std::function<void(TPlotForm&, TResultPlotHor&)> OnPlotWindow;
  QCheckBox* HourlyBox(int aRow, bool aRight) const { return aRight ? fHorRight[aRow] : fHorLeft[aRow]; }
  QCheckBox* MonthlyBox(int aRow, bool aRight) const { return aRight ? fMensRight[aRow] : fMensLeft[aRow]; }
  QComboBox* MonthlyCombo(int aRow) const { return fMensCombo[aRow]; }
  QTreeWidget* MonthlyTree() const { return fTree; }
  QScrollBar* RowsScrollBar() const { return fScroll; }
  QDateEdit* StartDayPicker() const { return fStartDay; }
  void ShowGraph();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  THourlyPlotChoice& Choice() const;
  // The dialog works over the session's run; without one its buttons do nothing.
  bool HasRun() const;
  void ChangeTypeData(bool aByUser);
  void FillUnitCombos();
  void ShowHourlyRows();      // the rows from the variables' axis flags
  void KeepHourlyRows();      // the rows' boxes back into the variables' flags
  void FillMonthlyRows();
  void ShowMonthlyCombo(int aRow);  // the row's combo holds its variable's label alone, or nothing
  void DropDownMonthly(int aRow);   // 1..5, 0 for none
  void TreeClicked();
  void SetCheckBoxMens(int aRow);   // 1..5
  void HideTree();
  void VariableChanged();
  void Refresh();
  bool StoreSelection();
  void SetDefault(bool aMonthly);
  void StepStartDay(bool aUp);

  TProjectSession& fSession;
  int fTypeData = 1, fNoVarFirst = 1, fNoVarFLast = 1, fNVarHor = 0;
  std::array<bool, kRhpRows> fLeft{}, fRight{};
  std::array<bool, kRhpMensRows> fMLeft{}, fMRight{};
  int fNoVarMens = 0;  // the monthly row whose tree is open, 0 for none
  std::array<int, kRhpMensRows> fMVar{};
  tVarAcc fUnitsAcc = vaNone;
  QLabel *fProject = nullptr, *fVariant = nullptr;
  QDateEdit* fStartDay = nullptr;
  QGroupBox *fHorGroup = nullptr, *fMensGroup = nullptr;
  std::array<QCheckBox*, kRhpRows> fHorLeft{}, fHorRight{};
  std::array<QCheckBox*, kRhpMensRows> fMensLeft{}, fMensRight{};
  std::array<QComboBox*, kRhpMensRows> fMensCombo{};
  QScrollBar* fScroll = nullptr;
  QTreeWidget* fTree = nullptr;
  QTimer* fComboTimer = nullptr;
  QWidget *fTimeGroup = nullptr, *fUnitsGroup = nullptr;
  QWidget *fTypeFrame = nullptr, *fCurveFrame = nullptr;
  QButtonGroup *fTypeGroup = nullptr, *fCurveGroup = nullptr;
  QLineEdit* fNbDays = nullptr;
  QWidget* fNbDaysUpDown = nullptr;
  QToolButton *fNbDaysUp = nullptr, *fNbDaysDown = nullptr;
  QToolButton *fDayDown = nullptr, *fDayUp = nullptr;
  QComboBox *fIrrad = nullptr, *fEnergy = nullptr, *fHead = nullptr, *fFlow = nullptr;
};

}  // namespace tarvik::ui
