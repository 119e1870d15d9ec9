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

#include "ui/array/inverter_list_form.h"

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

class TSEInverterDefForm : public TInverterListForm {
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
  QScrollBar* StringsScroll() const { return fStrScroll; }
  QTabWidget* Pages() const { return fPages; }
  int StringsMax() const { return fStringsMax; }
  double RatioMax() const { return fRatioMax; }

  // The information boxes; unset: message boxes.
  std::function<void(const QString&, const QString&)> Inform;

  void StoreVariables() override;
  void OnClickAddInverter() override;
  void OnClickInsertInverter() override;
  void OnClickDeleteInverter(QWidget* aSender);
  void OnClickInitializeInverters() override;
  void OnClickUpdateSubArrays() override;
  // The input whose row holds the focused control (a string combo or the delete button); 0 for none.
  int NoActiveInverter() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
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
  void StoreSubArrays();

  TSEInverterList* fList = nullptr;
  int fNoSEInvBeg = 1;
  int fNoStrINBeg = 1;
  bool fFirstPNomLow = true;
  int fStringsMax = 10;
  double fRatioMax = 1.35;
  std::array<std::array<int, kSEStrCols>, kSEInvRows> fNoSAString{};
  std::array<TInvRow, kSEInvRows> fRows{};
  std::array<TSARow, kSESubArrayRows> fSA{};
  std::array<QLabel*, kSEStrCols> fColHead{};
  QLabel* fSAHead[5] = {};
  QTabWidget* fPages = nullptr;
  QWidget* fInputsTab = nullptr;
  QWidget* fMixedTab = nullptr;
  QLabel* fTestLabel = nullptr;
  QLabel* fNbStringsMaxLabel = nullptr;
  QLineEdit* fNbStringsMax = nullptr;
  QWidget* fStrUpDown = nullptr;
  QToolButton* fStrUp = nullptr;
  QToolButton* fStrDown = nullptr;
  QLabel* fMoreLeft = nullptr;
  QLabel* fMoreRight = nullptr;
  QScrollBar* fStrScroll = nullptr;
};

}  // namespace tarvik::ui
