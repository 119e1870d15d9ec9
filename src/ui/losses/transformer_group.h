#pragma once
// The external transformers, a group of the ohmic losses page: the MV transformer(s) of the whole system or the
// shown sub-array's own, and the HV transformer after them, one at a time as the choice list shows them. A
// transformer's losses are given as generic fractions of the reference AC power, or from its data sheet (nominal
// power, iron loss, copper loss, global loss, efficiency: each typed value completes the others), the generic
// fractions then derived from the data sheet; the HV transformer is always given by its data sheet. The check of
// the nominal power against the inverters and the grid limit goes to the page's warning line (a sizing remark is a
// warning: it does not stop the simulation). It edits the array in place through its host dialog's bindings; the
// host's Cancel gives every bound value back, and the data sheet's values with them (they are written to the array
// only from the bound buffers).
#include <functional>
#include <vector>

#include <QWidget>

#include "project/array_settings/ohmic_editor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik {
class TSubArray;
class TMainArray;
}

namespace tarvik::ui {

class TFormAnc;

inline constexpr int kTrfNbMVId = 241;
inline constexpr int kTrfGridVoltageId = 242;
inline constexpr int kTrfNightDisconnectId = 243;
inline constexpr int kTrfIronLossPCId = 245;
inline constexpr int kTrfIronLosskWId = 246;
inline constexpr int kTrfResLossPCId = 247;
inline constexpr int kTrfIronDefaultId = 248;
inline constexpr int kTrfResDefaultId = 249;
inline constexpr int kTrfUsesDatasheetId = 251;
inline constexpr int kTrfDSNomPowerId = 254;
inline constexpr int kTrfDSIronLossId = 255;
inline constexpr int kTrfDSCopperLossId = 256;
inline constexpr int kTrfDSGlobalLossId = 257;
inline constexpr int kTrfDSGlobalEfficId = 258;
inline constexpr int kTrfHelpTopic = 648;

// The transformer the group shows: none, the whole system's MV one(s), the HV one, the shown sub-array's own MV.
enum class tTrfShown : uint8_t { None = 0, SystemMV = 1, HV = 2, SubArrayMV = 3 };
// The choice list's items, in this order: the system's MV transformer when it has one, the shown sub-array's own
// when it has one (never both), the HV transformer when one is used.
std::vector<tTrfShown> TransformerItems(const TMainArray& aArray, const TSubArray* aShown);
// The item shown once the list is filled again: the first; with two, the one shown before when it is still there,
// and the HV transformer when it has just been added.
tTrfShown ChooseTransformer(const std::vector<tTrfShown>& aItems, tTrfShown aPrevious, bool aHVJustAdded);

class TTransformerGroup : public QWidget {
 public:
  TTransformerGroup(TFormAnc& aForm, TMainArray& bArray, QWidget* aParent);

  // Registers the bindings with the host's controller (once, from its OnExecute) and loads the data sheet.
  void Bind();
  // After a read-back: the values that follow the one typed, then written to the array.
  void OnVariableChanged(const QWidget* aSender);
  // What the group shows for the array as it now is (enabled edits, the check's warning).
  void Refresh();
  // The list's and the name's texts again, in the language now chosen.
  void SetTextLanguage() { UpdateChoice(); }

  // The sub-array shown (the ohmic page's); the group edits its own MV transformer when it has one.
  std::function<TSubArray*()> SubOf;
  // The sub-array whose own transformer the group shows (null: the whole system's, or the HV one).
  TSubArray* OwnTransformerOf() const;
  tTrfShown Shown() const { return fShown; }
  // Another transformer chosen in the list: what shows with it beyond this group (the page's line).
  std::function<void()> ShownChanged;

  // The reference AC power and the inverters' nominal AC power of one transformer (kW).
  double PRefPerTransformer() const;
  double PNomInvPerTransformer() const;
  const TTrfCheck& Check() const { return fCheck; }
  const TTrfDatasheet& Sheet() const { return fSheet; }

  QCheckBox* UsesDatasheetBox() const { return fUsesDS; }
  // Gives the shown sub-array's own transformer to the others, after a question.
  QPushButton* CopyToSubArraysButton() const { return fCopyAll; }
  QLineEdit* TransformersEdit() const { return fNbTrf; }
  QToolButton* TransformersUpButton() const { return fNbUp; }
  // The grid voltage, shown with the HV transformer (the HV line's edit shows the same value).
  QLineEdit* GridVoltageEdit() const { return fGridVoltage; }
  QCheckBox* NightDisconnectBox() const { return fNight; }
  QCheckBox* IronDefaultBox() const { return fIronDef; }
  QCheckBox* ResDefaultBox() const { return fResDef; }
  QLineEdit* NomPowerEdit() const { return fNomPower; }
  QLineEdit* IronLossEdit() const { return fIron; }
  QLineEdit* CopperLossEdit() const { return fCopper; }
  QLineEdit* GlobalLossEdit() const { return fGlobal; }
  QLineEdit* EfficEdit() const { return fEffic; }
  QLineEdit* IronFracEdit() const { return fIronFrac; }
  QLineEdit* IronkWEdit() const { return fIronkW; }
  QLineEdit* ResFracEdit() const { return fResFrac; }
  // The data sheet's losses as shares of its nominal power (iron, copper, global).
  QLabel* IronPercentLabel() const { return fIronPC; }
  QLabel* CopperPercentLabel() const { return fCopperPC; }
  QLabel* GlobalPercentLabel() const { return fGlobalPC; }
  // The choice of the transformer shown (shown with more than one); the name of the one shown otherwise.
  QComboBox* ChoiceCombo() const { return fChoice; }
  QLabel* ChoiceInfoLabel() const { return fChoiceInfo; }
  QLabel* ResistanceLabel() const { return fResistance; }

 private:
  // The transformers there are now, in the list; the one shown kept, or chosen again when the list changed.
  void UpdateChoice();
  void OnChoice(int aRow);
  // The count's binding works only while an MV transformer exists.
  void FollowTransformerCount();
  // The data sheet shown is always used (the HV transformer's), or the MV transformers' are.
  bool UsesSheet() const;
  void LoadFromArray();
  void StoreToArray();
  bool DefaultBit(int aBit) const;
  void SetDefaultBit(int aBit, bool aOn);
  const TSubArray* fLoadedOwner = nullptr;
  tTrfShown fLoadedShown = tTrfShown::None;
  tTrfShown fShown = tTrfShown::None;
  std::vector<tTrfShown> fItems;
  QComboBox* fChoice = nullptr;
  QLabel* fChoiceInfo = nullptr;
  QLabel* fNbCaption = nullptr;
  QLabel* fResistance = nullptr;
  QLabel *fIronPC = nullptr, *fCopperPC = nullptr, *fGlobalPC = nullptr;
  TFormAnc& fForm;
  TMainArray& fArray;
  TTrfDatasheet fSheet;
  TTrfGeneric fGeneric;
  TTrfCheck fCheck;
  QCheckBox* fUsesDS = nullptr;
  QCheckBox *fNight = nullptr, *fIronDef = nullptr, *fResDef = nullptr;
  QPushButton* fCopyAll = nullptr;
  QLineEdit* fNbTrf = nullptr;
  QWidget* fNbUpDown = nullptr;
  QToolButton *fNbUp = nullptr, *fNbDown = nullptr;
  QLabel* fWholeCaption = nullptr;
  QLabel* fGridCaption = nullptr;
  QLabel* fGridUnit = nullptr;
  QLineEdit* fGridVoltage = nullptr;
  QLineEdit* fNomPower = nullptr;
  QLineEdit* fIron = nullptr;
  QLineEdit* fCopper = nullptr;
  QLineEdit* fGlobal = nullptr;
  QLineEdit* fEffic = nullptr;
  QLineEdit* fIronFrac = nullptr;
  QLineEdit* fIronkW = nullptr;
  QLineEdit* fResFrac = nullptr;
  QLabel* fRefPower = nullptr;
  QGroupBox* fGenericGroup = nullptr;
  QGroupBox* fSheetGroup = nullptr;
};

// The text of a transformer check for the page's warning line (empty when it found nothing).
QString TransformerCheckText(const TTrfCheck& aCheck);

}  // namespace tarvik::ui
