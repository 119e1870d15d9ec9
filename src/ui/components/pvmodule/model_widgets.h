#pragma once
// Small pieces the PV module tool windows share: a short number edit, an arrow button of an up-down pair, a check box
// set by the program (its click handler not fired), and the rows of an IAM profile table bound to the points shown
// in them.
#include <functional>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "util/core/texts.h"

class QAbstractButton;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWidget;

namespace tarvik {
class TCubicPlot;
}

namespace tarvik::ui {

class TTransferController;

// A number edit named aName (the name the tests and the window's reactions find it by), a few characters wide
// (at most aMaxWidth pixels).
QLineEdit* PVModelEdit(QWidget* aParent, const char* aName, int aMaxWidth = 90);
// A row of the fitted parameters in columns 0 to 2 of aGrid: a caption (aLabel, texted by the window), aControl
// (its edit or value label) and the box that holds the value fixed (aCheck, named aCheckName where the window finds
// it by name); aControl.
template <class T>
T* PVModelCheckRow(QGridLayout* aGrid, int aRow, QLabel*& aLabel, T* aControl, QCheckBox*& aCheck,
                   const char* aCheckName = nullptr) {
  QWidget* parent = aControl->parentWidget();
  aLabel = new QLabel(parent);
  aCheck = new QCheckBox(parent);
  if (aCheckName != nullptr) aCheck->setObjectName(QLatin1String(aCheckName));
  aGrid->addWidget(aLabel, aRow, 0);
  aGrid->addWidget(aControl, aRow, 1);
  aGrid->addWidget(aCheck, aRow, 2);
  return aControl;
}
QToolButton* PVModelArrow(QWidget* aParent, bool aUp);
// The explanation a page gives in words under or beside its values: one or two texts (the second on its own line),
// each with its text options. Word-wrapped, so that it takes the width of its page and not a long single line.
struct TPVModelInfoText {
  const char* Name;
  const char* Key;
  tTextOptions Options = 0;
  const char* Key2 = nullptr;
  tTextOptions Options2 = 0;
};
QLabel* PVModelInfoLabel(QWidget* aParent, const TPVModelInfoText& aText);
// A page's title row: its "Description" caption (made here, named aName, given its text by the page's texting)
// before the module's description aValue.
QHBoxLayout* PVModelDescriptionRow(QWidget* aParent, QLabel* aValue, const char* aName, QLabel*& bCaption);
// The label's text in the interface language (its captions are set again when the language changes).
void PVModelSetInfoText(QLabel* aLabel, const TPVModelInfoText& aText);
void PVModelSetChecked(QAbstractButton* aButton, bool aOn);
// A "?" button named aName that opens help topic aTopic of the dialog it shows in (the nearest dialog of the
// framework among its parents; none: nothing).
QToolButton* PVModelHelpButton(QWidget* aParent, int aTopic, const char* aName);

// A series resistance read back from a user's edit, told when the model cannot take it: a text typed under
// 0.01 ohm (the edit takes it as 0.01) says so; a value above the model's maximum aRSMax (ohm) says that maximum
// and brings bRserie to 0.995 x aRSMax, where the model still has a solution. True when bRserie was changed.
bool PVModelTellRSerieLimits(QWidget* aParent, const QString& aTyped, double& bRserie, double aRSMax);

// The table of an IAM profile's points: aRows rows of number label, angle and IAM edits (named Inc1Edit, IAM1Edit,
// ...), the scroll bar beside them and the Insert and Delete buttons below, laid out in aGrid.
struct TIAMPointRows {
  static constexpr int kMaxRows = 6;
  int Rows = 0;
  QLabel* Labels[kMaxRows] = {};
  QLineEdit* Inc[kMaxRows] = {};
  QLineEdit* Val[kMaxRows] = {};
  QScrollBar* Scroll = nullptr;
  QPushButton* Insert = nullptr;
  QPushButton* Delete = nullptr;
  // Asked at a click on Insert (true) or Delete (false) before the press is armed; false leaves it unarmed (the
  // explanation the page shows first was cancelled). Unset: armed at once.
  std::function<bool(bool aInsert)> BeforeArm;
  // The rows show the points aFirstRow (changed to stay within the profile's aNPoints) on; the scroll bar appears
  // with more points than rows. aShown false hides every row.
  void Show(int& aFirstRow, int aNPoints, bool aShown);
  // The rows as the plot's point rows say (number, shown or not), the scroll bar from the plot's range (no change
  // event raised), the hand cursor on aImage while the plot has an edit armed.
  void Follow(const TCubicPlot& aPlot, QWidget* aImage);
  // The scroll bar sets the plot's first row and fills the rows again; Insert and Delete arm the plot's insertion
  // and deletion (after BeforeArm, when set, said yes); then aRefresh. aPlot gives the plot (null: none yet).
  void ConnectPlot(QObject* aContext, std::function<TCubicPlot*()> aPlot, std::function<void()> aRefresh);
};
TIAMPointRows BuildIAMPointRows(QWidget* aParent, QGridLayout* aGrid, int aRows);

// Binds aRows rows of angle (ids aIncId..) and IAM factor (ids aValId..) edits to the point rows of the plot aPlot
// gives (XAff, YAff; null: no plot, the rows show 0 and keep nothing).
void BindCubicPlotRows(TTransferController& aController, int aIncId, int aValId, int aRows,
                       std::function<TCubicPlot*()> aPlot, QLineEdit* const* aIncEdits, QLineEdit* const* aValEdits);
// Whether aSender is one of the rows' edits.
bool IsPointRowEdit(const TIAMPointRows& aRows, const QWidget* aSender);

}  // namespace tarvik::ui
