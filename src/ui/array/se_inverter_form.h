#pragma once
// The SolarEdge-type inverter inputs of one PV array: its sub-arrays with a status for each, the inputs with the
// sub-array of each of their strings (up to four string columns and twelve inputs in view, scroll bars for the
// rest), their DC power and PNom ratio, the list's rule check, and two design parameters (the largest number of
// strings on one input, the nominal PNom ratio limit). It edits the array in place: OK keeps every change and
// dispatches the inverters' AC power to the sub-arrays; Cancel, Escape and the close box give the array back as it
// came in. The list's rule check is shown in the warning panel only: it never keeps the dialog open.
#include <array>
#include <functional>
#include <memory>

#include "ui/array/inverter_list_widgets.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TMainArray;
class TSEInverterList;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kSEInverterHelpTopic = 658;
inline constexpr int kSEStringsConfigHelpTopic = 666;
inline constexpr int kSEStringsMaxId = 101;
inline constexpr int kSEShowSubArraysId = 102;
inline constexpr int kSEShowNbSeriesId = 103;
inline constexpr int kSERatioLimId = 105;
inline constexpr int kSEInvRows = 12;
inline constexpr int kSEStrCols = 4;
inline constexpr int kSESubArrayRows = 6;

class TSEInverterDefForm : public TFormAnc {
 public:
  // The array must have its SolarEdge inverter list (the array makes it when read or created).
  TSEInverterDefForm(QWidget* aParent, TMainArray& bArray);
  ~TSEInverterDefForm() override;

  TSEInverterList& List() const { return *fList; }
  QComboBox* StringCombo(int aRow, int aCol) const { return fRows[idx(aRow)].Str[idx(aCol)]; }
  QLabel* InverterNbLabel(int aRow) const { return fRows[idx(aRow)].Nb; }
  QLabel* PNomDCLabel(int aRow) const { return fRows[idx(aRow)].PNomDC; }
  QLabel* PNomRatioLabel(int aRow) const { return fRows[idx(aRow)].Ratio; }
  QToolButton* DeleteButton(int aRow) const { return fRows[idx(aRow)].Delete; }
  QLabel* SubArrayName(int aRow) const { return fSA[idx(aRow)].Name; }
  QLabel* SubArrayStatus(int aRow) const { return fSA[idx(aRow)].Warning; }
  QLabel* ColumnHeader(int aCol) const { return fColHead[idx(aCol)]; }
  QLineEdit* StringsMaxEdit() const { return fNbStringsMax; }
  QToolButton* StringsMaxUp() const { return fStrUp; }
  QToolButton* StringsMaxDown() const { return fStrDown; }
  QLineEdit* RatioEdit() const { return fRatio; }
  QRadioButton* ShowSubArraysRadio() const { return fShowSA; }
  QRadioButton* ShowNbSeriesRadio() const { return fShowSeries; }
  QScrollBar* InvertersScroll() const { return fInvScroll; }
  QScrollBar* StringsScroll() const { return fStrScroll; }
  QScrollBar* SubArrayScroll() const { return fSAScroll; }
  QLabel* WarningLabel() const { return fWarning; }
  QWidget* WarningPanel() const { return fWarningPanel; }
  QPushButton* ReinitButton() const { return fReinit; }
  QPushButton* AdjustButton() const { return fAdjust; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  QTabWidget* Pages() const { return fPages; }
  int StringsMax() const { return fStringsMax; }
  double RatioMax() const { return fRatioMax; }

  // The questions (caption, text; true for Yes) and the information boxes; unset: message boxes. The deletion
  // question also carries a don't-ask-again box, whose state it writes.
  std::function<bool(const QString&, const QString&)> Ask;
  std::function<bool(const QString&, const QString&, bool&)> AskDontAsk;
  std::function<void(const QString&, const QString&)> Inform;

  void StoreVariables();
  void OnClickAddInverter();
  void OnClickInsertInverter();
  void OnClickDeleteInverter(QWidget* aSender);
  void OnClickInitializeInverters();
  void OnClickUpdateSubArrays();
  // The input whose row holds the focused control (a string combo or the delete button); 0 for none.
  int NoActiveInverter() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void SnapshotModel() override;
  void RevertModel() override;
  int CanClose() override;

 private:
  static size_t idx(int aOneBased) { return static_cast<size_t>(aOneBased - 1); }
  struct TInvRow {
    QLabel* Nb = nullptr;
    QLabel* Model = nullptr;
    std::array<QComboBox*, kSEStrCols> Str{};
    QLabel* PNomDC = nullptr;
    QLabel* Ratio = nullptr;
    QToolButton* Delete = nullptr;
  };
  struct TSARow {
    QLabel* Name = nullptr;
    QLabel* NSerie = nullptr;
    QLabel* NParall = nullptr;
    QLabel* NInv = nullptr;
    QLabel* Model = nullptr;
    QLabel* Warning = nullptr;
  };
  void FillSubArrayCombo(QComboBox* aCombo, const std::string& aNomFInverter);
  // A sub-array as a combo item shows it: its name, or its optimizers in series and orientation.
  QString SubArrayItemText(int aNoSubArray) const;
  void OnChangeStringCombo(QComboBox* aCombo);
  bool AskUser(const QString& aCaption, const QString& aText);
  void StoreSubArrays();
  void SetScroll(QScrollBar* aBar, int aMax, int aPage);

  TMainArray& fArray;
  TSEInverterList* fList = nullptr;
  std::unique_ptr<TMainArray> fArrayIN;
  int fNoSEInvBeg = 1;
  int fNoStrINBeg = 1;
  int fNoSALineBeg = 1;
  bool fShowSAMode = true;
  bool fFirstPNomLow = true;
  bool fNotConfirmDeleteInv = false;
  int fStringsMax = 10;
  double fRatioMax = 1.35;
  std::array<std::array<int, kSEStrCols>, kSEInvRows> fNoSAString{};
  std::array<TInvRow, kSEInvRows> fRows{};
  std::array<TSARow, kSESubArrayRows> fSA{};
  std::array<QLabel*, kSEStrCols> fColHead{};
  QGroupBox* fSAGroup = nullptr;
  QGroupBox* fParamsGroup = nullptr;
  QGroupBox* fInvGroup = nullptr;
  QLabel* fSAHead[5] = {};
  QScrollBar* fSAScroll = nullptr;
  QPushButton* fAdjust = nullptr;
  QTabWidget* fPages = nullptr;
  QWidget* fInputsTab = nullptr;
  QWidget* fMixedTab = nullptr;
  QLabel* fTestLabel = nullptr;
  QLabel* fNbStringsMaxLabel = nullptr;
  QLineEdit* fNbStringsMax = nullptr;
  QWidget* fStrUpDown = nullptr;
  QToolButton* fStrUp = nullptr;
  QToolButton* fStrDown = nullptr;
  QLabel* fRatioLabel = nullptr;
  QLineEdit* fRatio = nullptr;
  QCheckBox* fRatioDefault = nullptr;
  QRadioButton* fShowSA = nullptr;
  QRadioButton* fShowSeries = nullptr;
  QPushButton* fReinit = nullptr;
  QPushButton* fHelp = nullptr;
  QLabel* fPNomHead = nullptr;
  QLabel* fRatioHead = nullptr;
  QLabel* fMoreLeft = nullptr;
  QLabel* fMoreRight = nullptr;
  QScrollBar* fInvScroll = nullptr;
  QScrollBar* fStrScroll = nullptr;
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
  QMenu* fMenu = nullptr;
  TInvListMenu fMenuActs;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
