#pragma once
// The Huawei-type physical inverters of one PV array: its sub-arrays with a status for each, and for each inverter
// (twelve in view, a scroll bar for the rest) the sub-array of the strings on each of its MPPT inputs and the
// number of strings there (1 or 2), its DC power and PNom ratio; the list's rule check and the nominal PNom ratio
// limit. Rows are acted on by the mouse: the row last pressed is the one the menu inserts after or deletes, and each
// row has its own insert and delete buttons. It edits the array in place: OK keeps every change once the list is
// tidied (a string count that differs from the sub-arrays' may be given to them); Cancel, Escape and the close box
// give the array back as it came in.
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
class QToolButton;

namespace tarvik {
class TMainArray;
class THWInverter;
class THWInverterList;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kHWInverterHelpContext = 6601;
inline constexpr int kHWStringsConfigHelpTopic = 667;
inline constexpr int kHWShowSubArraysId = 102;
inline constexpr int kHWShowNbSeriesId = 103;
inline constexpr int kHWRatioLimId = 105;
inline constexpr int kHWInvRows = 12;
inline constexpr int kHWMPPTCols = 4;
inline constexpr int kHWSubArrayRows = 6;

class THWInverterDefForm : public TInverterListForm {
 public:
  // The array must have its Huawei inverter list.
  THWInverterDefForm(QWidget* aParent, TMainArray& bArray);
  ~THWInverterDefForm() override;

  THWInverterList& List() const { return *fList; }
  // The sub-array combo box and the strings edit of row aNoLig (1..12) and MPPT input aNoCol; null for another input.
  QComboBox* GetCombo(int aNoLig, int aNoCol) const;
  QLineEdit* GetNStrEdit(int aNoLig, int aNoCol) const;
  QLabel* InverterNbLabel(int aRow) const { return fRows[idx(aRow)].Nb; }
  QLabel* InverterModelLabel(int aRow) const { return fRows[idx(aRow)].Model; }
  QLabel* PNomDCLabel(int aRow) const { return fRows[idx(aRow)].PNomDC; }
  QLabel* PNomRatioLabel(int aRow) const { return fRows[idx(aRow)].Ratio; }
  QToolButton* InsertButton(int aRow) const { return fRows[idx(aRow)].Insert; }
  QToolButton* DeleteButton(int aRow) const { return fRows[idx(aRow)].Delete; }
  QLabel* SubArrayName(int aRow) const { return fSA[idx(aRow)].Name; }
  QLabel* SubArrayStrAttr(int aRow) const { return fSA[idx(aRow)].NStrAttr; }
  QLabel* SubArrayMPPTAttr(int aRow) const { return fSA[idx(aRow)].NInvAttr; }
  QLabel* SubArrayStatus(int aRow) const { return fSA[idx(aRow)].Warning; }
  QLabel* MPPTHeader(int aCol) const { return fMPPTHead[idx(aCol)]; }
  QLabel* NStrHeader(int aCol) const { return fNStrHead[idx(aCol)]; }
  QLabel* TotalInvertersLabel() const { return fTotal; }
  QLabel* AdviceLabel() const { return fAdvice; }
  // The inverter row (1..12) the last mouse press designated; 0 for none.
  int LineSelected() const { return fLineSelected; }
  // How many times the inverter rows were filled anew (their combo boxes rebuilt).
  int RowsRebuilt() const { return fRowsRebuilt; }

  void StoreVariables() override;
  void OnClickAddInverter() override;
  void OnClickInsertInverter() override;
  void OnClickDeleteInverter();
  void OnClickInitializeInverters() override;
  void OnClickUpdateSubArrays() override;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void ListReplaced() override;
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  static size_t idx(int aOneBased) { return static_cast<size_t>(aOneBased - 1); }
  struct TInvRow {
    QLabel* Nb = nullptr;
    QLabel* Model = nullptr;
    std::array<QComboBox*, kHWMPPTCols> Str{};
    std::array<QLineEdit*, kHWMPPTCols> NStr{};
    QLabel* PNomDC = nullptr;
    QLabel* Ratio = nullptr;
    QToolButton* Insert = nullptr;
    QToolButton* Delete = nullptr;
  };
  struct TSARow {
    QLabel* Name = nullptr;
    QLabel* NSerie = nullptr;
    QLabel* NParall = nullptr;
    QLabel* NMPPT = nullptr;
    QLabel* NStrAttr = nullptr;
    QLabel* Model = nullptr;
    QLabel* NInvAttr = nullptr;
    QLabel* Warning = nullptr;
  };
  void FillSubArrayCombo(QComboBox* aCombo, const tarvik::THWInverter& aInv);
  int FillOneInverterCombos(int aNoHWInverter, int aNoLineEdit);
  int FillAllCombos(int aNoInvBeg);
  void StoreSAStrings();
  void StoreSubArrays();
  void OnChangeStringCombo(int aRow, int aCol);
  void OnChangeNStrings(int aRow, int aCol);
  // The row (1..12) of a row control, 0 for another widget.
  int RowOf(const QObject* aWidget) const;
  void Refresh(bool aRebuildRows);

  THWInverterList* fList = nullptr;
  int fNoHWInvBeg = 1;
  int fNoHWInvBegA = 0;
  int fNColMax = 0;
  int fLineSelected = 0;
  bool fRebuildRows = false;
  int fRowsRebuilt = 0;
  std::array<std::array<int, kHWMPPTCols>, kHWInvRows> fNoSAString{};
  std::array<std::array<int, kHWMPPTCols>, kHWInvRows> fNStringInMPPT{};
  std::array<TInvRow, kHWInvRows> fRows{};
  std::array<TSARow, kHWSubArrayRows> fSA{};
  std::array<QLabel*, kHWMPPTCols> fMPPTHead{};
  std::array<QLabel*, kHWMPPTCols> fNStrHead{};
  QLabel* fSATitle = nullptr;
  QLabel* fSAHead[6] = {};
  QPushButton* fSAHelp = nullptr;
  QLabel* fRatio2Label = nullptr;
  QLabel* fAddSupprHead = nullptr;
  QLabel* fTotal = nullptr;
  QLabel* fAdvice = nullptr;
};

}  // namespace tarvik::ui
