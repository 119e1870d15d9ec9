#pragma once
// The efficiency profile of a converter on a dialog page: the display-mode and unit choices, the table of up to 11
// points (power and output power or efficiency), Insert, Delete and Validate, and the plot on which points are
// dragged, inserted (right press away from the points) and deleted (right press on one). The editing itself is
// TEfficProfileEditor's; this widget binds its controls to the editor's display table through the dialog's
// transfer controller, shows the editor's refresh, and asks and tells through the dialog's message boxes.
//
// The page calls Bind once, Refresh from its page routine while it is shown, and WriteBack after the dialog's
// read-back and after a changed value (the table goes back into the profile).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "ui/components/common/effic_profile_editor.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TConvertPlotNew;
class TCurveSetPlot;
class TEfficiencyCurveView;
}

namespace tarvik::ui {

class TPVModelImage;
class TScaleUpDown;
class TTransferController;

// The binding ids of the page (each dialog numbers its pages its own way).
struct TEffProfIds {
  int ModeFirst = 397;  // the three display modes: output, efficiency against input, against output
  int UnitW = 301, UnitkW = 302;
  int RowX = 310, RowY = 330;  // row i is RowX + i and RowY + i
};

class TEfficProfileWidget : public QWidget {
 public:
  // The grid inverter's table: its column titles name the DC input and the AC output powers (no unit), and its
  // edits are 8 characters wide. Set before Bind.
  bool GridInverterTable = false;
  int EditWidth() const { return GridInverterTable ? 8 : 6; }
  // aRows: rows of the table (11, or fewer for a display-only table); aUnits: the W / kW choice is offered.
  TEfficProfileWidget(QWidget* aParent, TTransferController& aController, TEfficProfileEditor& aEditor,
                      int aRows = kEffProfRows, bool aUnits = true);
  ~TEfficProfileWidget() override;

  void Bind(const TEffProfIds& aIds);
  // The grid inverter's way of inserting (TEfficProfileEditor::TypedInsertion): two edits, bound to aIdX and aIdY,
  // where the point is typed while the insertion lasts, shown with Validate, which adds it.
  void AddTypedInsertion(int aIdX, int aIdY);
  // The grid inverter's plot: drawn and edited through its editable efficiency curve (which must outlive the
  // widget), the presses, moves and releases going to the curve; the table shows the points it leaves. A typed
  // insertion in progress lets one left press away from the points insert there.
  void UseCurveEdit(TConvertPlotNew& aCurve);
  TEfficiencyCurveView* CurveView() const { return fCurveView; }
  TEfficProfileEditor& Editor() const { return fEditor; }
  // The read-out of the dragged point beside the mouse (ordinate, then abscissa).
  QLabel* MouseLabel() const { return fMouseLabel; }
  // The scale buttons of the ordinate's upper and lower bounds, shown in the efficiency modes (the converter's
  // plot; the grid inverter's page has buttons of its own for its curve).
  TScaleUpDown* ScaleYUpDown() const { return fScale[1]; }
  // True: the two buttons in every display mode, output against input too (set before the first paint).
  bool ScaleButtonsInEveryMode = false;
  // After a scale button stepped the ordinate (the page that wants its refresh then).
  std::function<void()> OnScaled;
  void OnClickScaleYUUpDown(bool aNext) { OnClickScale(false, aNext); }
  void OnClickScaleYLUpDown(bool aNext) { OnClickScale(true, aNext); }
  TScaleUpDown* ScaleYLUpDown() const { return fScale[5]; }
  QLineEdit* XInsertEdit() const { return fXInsert; }
  QLineEdit* YInsertEdit() const { return fYInsert; }
  // The page's refresh; aByAutoControl: the user changed the automatic profile or one of its efficiencies.
  TEffProfRefresh Refresh(bool aByAutoControl);
  // The table back into the profile; an output above its input is reported (and set to the input).
  void WriteBack();
  // Only the row of aEdit (one of the table's edits; anything else writes nothing) back into its point, so that the
  // points not typed keep their values whole.
  void WriteBackRow(const QWidget* aEdit);
  void SetTextLanguage();
  // False: the column titles are the quantities' names alone, the efficiency's with its unit ("Efficiency %"), as
  // the pump controller's page heads them; true: each with its unit in brackets.
  bool BracketUnitTitles = true;
  // True: the column titles are the quantities' names alone with no unit, the efficiency's capitalised ("PIn",
  // "POut", "Efficiency"), as the DC converter's display-only table heads them (before BracketUnitTitles).
  bool UnitlessTitles = false;
  // True: Insert and Delete stay on the page, greyed, while the table cannot be edited (a universal pump
  // controller); false: they are hidden then.
  bool KeepLockedButtons = false;
  // The table's power column in fixed decimals (a display-only table of round powers); -1: by the nominal power.
  int RowDecX = -1;
  // The table's efficiency or output column in fixed decimals, in every display mode; -1: by the mode.
  int RowDecY = -1;
  // False: the display mode group is captioned with its plain text, as the DC converter's page has it.
  bool ModeGroupCapital = true;
  // The page was entered: the warning of a failing profile may be shown again.
  void OnEnterPage() { fEditor.NWarnings = 0; }

  // The dialog's message boxes (text, caption, flags: 48 warning, 65 information with OK and Cancel); the answer
  // (1 OK).
  std::function<int(const QString& aText, const QString& aCaption, int aFlags)> MessageBox;
  // The page's refresh after an edit of the widget's own (Insert, Validate, a press or release on the plot): the
  // dialog's update cycle, which calls Refresh. Unset: Refresh and the bindings shown again.
  std::function<void()> RequestRefresh;
  // After a drag moved a point (the dialog shows its efficiencies again).
  std::function<void()> OnPointMoved;

  void OnClickInsert();
  void OnClickDelete();
  void OnClickValidate();

  QLineEdit* XEdit(int aRow) const { return fX[static_cast<size_t>(aRow - 1)]; }
  QLineEdit* YEdit(int aRow) const { return fY[static_cast<size_t>(aRow - 1)]; }
  QRadioButton* ModeRadio(tConvertAffMode aMode) const { return fMode[static_cast<size_t>(aMode) - 1]; }
  QRadioButton* UnitRadio(bool akW) const { return fUnit[akW ? 1 : 0]; }
  QPushButton* InsertButton() const { return fInsert; }
  QPushButton* DeleteButton() const { return fDelete; }
  QPushButton* ValidateButton() const { return fValidate; }
  // The power unit in a label of its own ("EffPowerUnitLabel", above the rows) instead of in the column titles,
  // whose efficiency title then reads "[%]" without a blank.
  void ShowPowerUnitApart();
  QLabel* PowerUnitLabel() const { return fPowerUnit; }
  QLabel* TitXLabel() const { return fTitX; }
  QLabel* TitYLabel() const { return fTitY; }
  QLabel* ThreshLabel() const { return fThresh; }
  TPVModelImage* Image() const { return fImage; }
  TCurveSetPlot* PlotView() const { return fView.get(); }
  bool IsRowEdit(const QWidget* aControl) const;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  int Ask(const QString& aText, const QString& aCaption, int aFlags);
  void RefreshPage();
  void OnPress(bool aRight, int aX, int aY);
  void OnMove(int aX, int aY);
  void OnRelease();

  TTransferController& fController;
  TEfficProfileEditor& fEditor;
  TEffProfIds fIds;
  int fRows;
  QGroupBox *fModeGroup, *fUnitGroup, *fValuesGroup;
  std::array<QRadioButton*, 3> fMode{};
  std::array<QRadioButton*, 2> fUnit{};
  QLabel *fTitX, *fTitY;
  QLabel* fPowerUnit = nullptr;
  QLabel* fThresh = nullptr;
  std::array<QLineEdit*, kEffProfRows> fX{}, fY{};
  QPushButton *fInsert, *fDelete, *fValidate;
  QGridLayout* fValuesGrid = nullptr;
  QLineEdit *fXInsert = nullptr, *fYInsert = nullptr;
  int fInsertIdX = 0, fInsertIdY = 0;
  double fXInsertValue = 0, fYInsertValue = 0;  // the point typed for insertion (NaN: none)
  TPVModelImage* fImage;
  std::unique_ptr<TCurveSetPlot> fView;
  TConvertPlotNew* fCurve = nullptr;
  TEfficiencyCurveView* fCurveView = nullptr;  // fView when the curve draws the plot
  QLabel* fMouseLabel = nullptr;
  std::array<TScaleUpDown*, 7> fScale{};  // bits of the plot's scale buttons: 1 the ordinate's top, 5 its bottom
  void ShowReadOut(int aX, int aY);
  void PlaceScaleButtons();
  void OnClickScale(bool aLow, bool aNext);
  // The points whose output was set down to their input, each told in a box.
  void TellCapped(const std::vector<int>& aPoints);
};

}  // namespace tarvik::ui
