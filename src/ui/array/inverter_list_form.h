#pragma once
// What the SolarEdge-type and Huawei-type inverter list dialogs share: the array edited in place and its copy for
// Cancel, the sub-arrays group with its scroll bar and adjust button, the design parameters (ratio limit, the way
// the combo items show the sub-arrays, the reinitialisation), the inverters group with its scroll bar and popup
// menu, the warning panel, the questions and the OK/Cancel row. Each dialog lays out its own rows in the grids
// given here and fills them.
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "ui/array/inverter_list_rules.h"
#include "ui/array/inverter_list_widgets.h"
#include "ui/framework/button_row.h"
#include "ui/framework/form_anc.h"

namespace tarvik::ui {

class TInverterListForm : public TFormAnc {
 public:
  ~TInverterListForm() override;

  QLineEdit* RatioEdit() const { return fRatio; }
  QRadioButton* ShowSubArraysRadio() const { return fShowSA; }
  QRadioButton* ShowNbSeriesRadio() const { return fShowSeries; }
  QScrollBar* InvertersScroll() const { return fInvScroll; }
  QScrollBar* SubArrayScroll() const { return fSAScroll; }
  QLabel* WarningLabel() const { return fWarning; }
  QWidget* WarningPanel() const { return fWarningPanel; }
  QPushButton* ReinitButton() const { return fReinit; }
  QPushButton* AdjustButton() const { return fAdjust; }
  QPushButton* OkButton() const;
  QPushButton* CancelButton() const;
  QMenu* InverterMenu() const { return fMenu; }

  // The questions (caption, text; true for Yes); unset: message boxes. The deletion question also carries a
  // don't-ask-again box, whose state it writes.
  std::function<bool(const QString&, const QString&)> Ask;
  std::function<bool(const QString&, const QString&, bool&)> AskDontAsk;

  virtual void StoreVariables() = 0;
  virtual void OnClickAddInverter() = 0;
  virtual void OnClickInsertInverter() = 0;
  virtual void OnClickInitializeInverters() = 0;
  virtual void OnClickUpdateSubArrays() = 0;

 protected:
  TInverterListForm(QWidget* aParent, const QString& aName, TMainArray& bArray);

  // The groups, each with its grid; the dialog places the widgets made here and its own rows in them.
  QGridLayout* MakeSubArraysGroup(QWidget* aParent);
  QGridLayout* MakeParamsGroup(QWidget* aParent);
  QGridLayout* MakeInvertersGroup(QWidget* aParent);
  // The warning panel under the inverters, its text label first; the panel's layout takes what the dialog adds.
  QVBoxLayout* MakeWarningPanel(QWidget* aParent, QBoxLayout* aInto);
  // A label of row aRow (from 1) of a group, named aStem + the row's number + "Label".
  static QLabel* RowLabel(QWidget* aGroup, const char* aStem, int aRow);
  // One row of the sub-arrays' table: a RowLabel per stem for sub-array aRow (from 1), laid in grid row aGridRow
  // from column 0 on, the labels in the order of the stems.
  template <size_t N>
  std::array<QLabel*, N> AddSubArrayRow(QGridLayout* aGrid, const char* const (&aStems)[N], int aRow, int aGridRow);
  // The buttons, the menu's actions and the scroll bars wired to the dialog's handlers; aHelpTopic for "?".
  void ConnectCommon(std::initializer_list<QScrollBar*> aScrolls, int aHelpTopic, std::function<void()> aMenuDelete);

  // The array as it came in, kept as the dialog opens and given back by Cancel.
  void KeepArrayAsOpened();
  void RevertModel() override;
  // The copy given back replaces the array's inverter lists: the dialog takes its list anew.
  virtual void ListReplaced() {}

  // The sub-arrays' scroll bar at its start, shown when there are more than aRows sub-arrays.
  void ResetSubArrayScroll(int aRows);
  // The first sub-array shown (from 1), by the scroll bar.
  int FirstSubArrayShown() const;
  static void ShowStatus(QLabel* aLabel, const TInvListStatus& aStatus, const QString& aText);
  // A scroll bar over aMax positions (from 1), aPage a page, its value kept within.
  static void SetScroll(QScrollBar* aBar, int aMax, int aPage);
  // The list's rule check in the warning panel (shown on a warning or an error).
  void ShowCheck(const tErrorRec& aRec, const QString& aText);
  bool AskUser(const QString& aCaption, const QString& aText);
  bool ConfirmDelete(const QString& aText);
  // The texts of the shared widgets; the dialog texts its own after.
  void SetTextLanguage() override;

  TMainArray& fArray;
  int fNoSALineBeg = 1;
  bool fShowSAMode = true;
  bool fNotConfirmDeleteInv = false;
  QGroupBox* fSAGroup = nullptr;
  QGroupBox* fParamsGroup = nullptr;
  QGroupBox* fInvGroup = nullptr;
  QScrollBar* fSAScroll = nullptr;
  QPushButton* fAdjust = nullptr;
  QLabel* fRatioLabel = nullptr;
  QLineEdit* fRatio = nullptr;
  QCheckBox* fRatioDefault = nullptr;
  QRadioButton* fShowSA = nullptr;
  QRadioButton* fShowSeries = nullptr;
  QPushButton* fReinit = nullptr;
  QPushButton* fHelp = nullptr;
  QLabel* fPNomHead = nullptr;
  QLabel* fRatioHead = nullptr;
  QScrollBar* fInvScroll = nullptr;
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
  QMenu* fMenu = nullptr;
  TInvListMenu fMenuActs;

 private:
  std::unique_ptr<TMainArray> fArrayIN;
};

// The tool tip of each combo box shown: its whole text, which the box may cut.
template <class TRows>
void InvListComboTips(const TRows& aRows, int aRowsShown) {
  for (int j = 0; j < aRowsShown; ++j)
    for (QComboBox* cb : aRows[static_cast<size_t>(j)].Str)
      if (!cb->isHidden()) cb->setToolTip(cb->currentText());
}

// The shared pieces are defined here, in the header: both dialogs include it, and a source file of its own would
// move the unity batches of the folders after this one.

inline TInverterListForm::TInverterListForm(QWidget* aParent, const QString& aName, TMainArray& bArray)
    : TFormAnc(aParent, aName), fArray(bArray) {}

inline TInverterListForm::~TInverterListForm() = default;

inline QPushButton* TInverterListForm::OkButton() const { return ButtonRow() ? ButtonRow()->OkButton() : nullptr; }
inline QPushButton* TInverterListForm::CancelButton() const { return ButtonRow() ? ButtonRow()->CancelButton() : nullptr; }

inline QLabel* TInverterListForm::RowLabel(QWidget* aGroup, const char* aStem, int aRow) {
  return InvListLabel(aGroup, (aStem + std::to_string(aRow) + "Label").c_str());
}

template <size_t N>
std::array<QLabel*, N> TInverterListForm::AddSubArrayRow(QGridLayout* aGrid, const char* const (&aStems)[N], int aRow,
                                                          int aGridRow) {
  std::array<QLabel*, N> cells{};
  for (size_t c = 0; c < N; ++c) {
    cells[c] = RowLabel(fSAGroup, aStems[c], aRow);
    aGrid->addWidget(cells[c], aGridRow, static_cast<int>(c));
  }
  return cells;
}

inline QGridLayout* TInverterListForm::MakeSubArraysGroup(QWidget* aParent) {
  fSAGroup = new QGroupBox(aParent);
  fSAGroup->setObjectName(QStringLiteral("SubArraysGroupB"));
  auto* grid = new QGridLayout(fSAGroup);
  fSAScroll = new QScrollBar(Qt::Vertical, fSAGroup);
  fSAScroll->setObjectName(QStringLiteral("SubArrayScrollB"));
  fAdjust = new QPushButton(fSAGroup);
  fAdjust->setObjectName(QStringLiteral("SubArrayAdjustBtn"));
  return grid;
}

inline QGridLayout* TInverterListForm::MakeParamsGroup(QWidget* aParent) {
  fParamsGroup = new QGroupBox(aParent);
  fParamsGroup->setObjectName(QStringLiteral("DesignParamsGroupB"));
  auto* grid = new QGridLayout(fParamsGroup);
  fRatioLabel = InvListLabel(fParamsGroup, "NomPNomRatioLabel");
  fRatio = new QLineEdit(fParamsGroup);
  fRatio->setObjectName(QStringLiteral("NomPNomRatioEdit"));
  fRatio->setMaximumWidth(fRatio->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  fRatioDefault = new QCheckBox(fParamsGroup);
  fRatioDefault->setObjectName(QStringLiteral("NomPNomRatioCheckB"));
  fShowSA = new QRadioButton(fParamsGroup);
  fShowSA->setObjectName(QStringLiteral("ShowSubArraysRadioB"));
  fShowSeries = new QRadioButton(fParamsGroup);
  fShowSeries->setObjectName(QStringLiteral("ShowNbSeriesRadioB"));
  fReinit = new QPushButton(fParamsGroup);
  fReinit->setObjectName(QStringLiteral("ReinitInvertersBtn"));
  fHelp = new QPushButton(QStringLiteral("?"), fParamsGroup);
  fHelp->setObjectName(QStringLiteral("SEStringConfigHelpBtn"));
  fHelp->setMaximumWidth(fHelp->fontMetrics().horizontalAdvance(QStringLiteral("  ?  ")) + 16);
  return grid;
}

inline QGridLayout* TInverterListForm::MakeInvertersGroup(QWidget* aParent) {
  fInvGroup = new QGroupBox(aParent);
  fInvGroup->setObjectName(QStringLiteral("InvInputsGroupB"));
  auto* grid = new QGridLayout(fInvGroup);
  fPNomHead = InvListLabel(fInvGroup, "PnomPVTLabel");
  fRatioHead = InvListLabel(fInvGroup, "PNomRatioTLabel");
  fMenuActs = InvListMenu(this);
  fMenu = fMenuActs.Menu;
  fInvScroll = new QScrollBar(Qt::Vertical, fInvGroup);
  fInvScroll->setObjectName(QStringLiteral("InvertersScrollB"));
  return grid;
}

inline QVBoxLayout* TInverterListForm::MakeWarningPanel(QWidget* aParent, QBoxLayout* aInto) {
  fWarningPanel = InvListWarningPanel(aParent);
  auto* layout = new QVBoxLayout(fWarningPanel);
  fWarning = InvListLabel(fWarningPanel, "InvWarningLabel");
  fWarning->setWordWrap(true);
  layout->addWidget(fWarning);
  aInto->addWidget(fWarningPanel);
  return layout;
}

inline void TInverterListForm::ConnectCommon(std::initializer_list<QScrollBar*> aScrolls, int aHelpTopic,
                                      std::function<void()> aMenuDelete) {
  connect(fHelp, &QPushButton::clicked, this, [this, aHelpTopic] { WHelp(aHelpTopic); });
  connect(fReinit, &QPushButton::clicked, this, [this] { OnClickInitializeInverters(); });
  connect(fAdjust, &QPushButton::clicked, this, [this] { OnClickUpdateSubArrays(); });
  connect(fMenuActs.Insert, &QAction::triggered, this, [this] { OnClickInsertInverter(); });
  connect(fMenuActs.Add, &QAction::triggered, this, [this] { OnClickAddInverter(); });
  connect(fMenuActs.Delete, &QAction::triggered, this, std::move(aMenuDelete));
  for (QScrollBar* bar : aScrolls)
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
      if (TransferController().RestoreVariables() != 0) return;
      TransferController().SetActualSender(bar);
      StoreVariables();
    });
}

inline void TInverterListForm::KeepArrayAsOpened() {
  fArrayIN = std::make_unique<TMainArray>();
  fArrayIN->CopyInstTyped(fArray);
}

inline void TInverterListForm::RevertModel() {
  // The bindings point into the array's inverter list, which the copy given back replaces: they are given back
  // first, while their list still stands (not a whole copy of the framework, which gives the copy back before them).
  TFormAnc::RevertModel();
  // Strings and inverters are made and freed outside the bindings: the array goes back whole.
  if (fArrayIN) fArray.CopyInstTyped(*fArrayIN);
  ListReplaced();
}

inline void TInverterListForm::ResetSubArrayScroll(int aRows) {
  const int nSA = fArray.NSubArrays();
  fSAScroll->setVisible(nSA > aRows);
  const QSignalBlocker block(fSAScroll);
  fSAScroll->setRange(1, std::max(nSA - aRows + 1, 1));
  fSAScroll->setValue(1);
}

inline int TInverterListForm::FirstSubArrayShown() const {
  return fSAScroll->isHidden() ? 1 : std::max(fSAScroll->value(), 1);
}

inline void TInverterListForm::ShowStatus(QLabel* aLabel, const TInvListStatus& aStatus, const QString& aText) {
  aLabel->setText(aText);
  aLabel->setToolTip(aText);
  aLabel->setStyleSheet(InvListRgbStyle(aStatus.Rgb) + (aStatus.Bold ? QStringLiteral("font-weight: bold;") : QString()));
}

inline void TInverterListForm::SetScroll(QScrollBar* aBar, int aMax, int aPage) {
  const QSignalBlocker block(aBar);
  aBar->setRange(1, std::max(aMax, 1));
  aBar->setPageStep(std::max(std::min(aBar->maximum() - 1, aPage), 1));
  aBar->setValue(std::clamp(aBar->value(), 1, aBar->maximum()));
}

inline void TInverterListForm::ShowCheck(const tErrorRec& aRec, const QString& aText) {
  fWarningPanel->setVisible(aRec.HasErrorOrWarning());
  fWarning->setText(aText);
  fWarning->setStyleSheet(InvListSeverityStyle(aRec));
}

inline bool TInverterListForm::AskUser(const QString& aCaption, const QString& aText) {
  return InvListAskBox(Ask, aCaption, aText);
}

inline bool TInverterListForm::ConfirmDelete(const QString& aText) {
  return InvListConfirmDelete(AskDontAsk, aText, fNotConfirmDeleteInv);
}

inline void TInverterListForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fSAGroup->setTitle(UiText("ExistingSubArrays", toCapital));
  fAdjust->setText(UiText("AdjustsSubArrays", toCapital));
  fParamsGroup->setTitle(UiText("DesignParams", toCapital));
  fReinit->setText(UiText("ReinitializesInverterList", toCapital));
  fRatioLabel->setText(UiText("NominalPNomRatio", toCapital));
  fShowSA->setText(UiText("ShowSubArrays", toCapital));
  fShowSeries->setText(UiText("ShowNbOptimizersSeries", toCapital));
  fInvGroup->setTitle(UiText("InvertersInputSpecification", toCapital));
  InvListMenuTexts(fMenuActs);
  fPNomHead->setText(UiText("PNomPV", toCapital));
  fRatioHead->setText(UiText("PnomRatio", toCapital));
}

}  // namespace tarvik::ui
