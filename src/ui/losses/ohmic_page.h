#pragma once
// The ohmic losses page of the detailed losses dialog: the DC wiring loss of the sub-array shown (a global
// resistance or its loss fraction at STC, the detailed wiring computation, the series diode's drop), the AC line
// from the inverters to the injection point or to the MV transformer (length, section, metal, its loss fraction and
// voltage drop at the reference power), and the external MV transformer (transformer_group.h). The page lives in a
// host dialog whose bindings it registers (Bind, from the host's OnExecute); the host runs Refresh after every
// read-back. Cancel is the host's: every value the page changes is a bound one, or (the detailed wiring, the copy
// to the other sub-arrays) one the host keeps whole.
#include <cstdint>
#include <functional>

#include <QWidget>

#include "project/array/main_array.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TMainArray;
class TSubArray;
class TWiringResistance;
}  // namespace tarvik

namespace tarvik::ui {

class TFormAnc;
class TTransformerGroup;

// The controls of one AC line (LV, MV or HV): its voltage (none on the LV line, whose voltage is the inverters'),
// length, loss fraction, section, metal, and what it carries with its voltage drop.
struct TACLineControls {
  QGroupBox* Group = nullptr;
  QLineEdit* Voltage = nullptr;
  QLineEdit* Length = nullptr;
  QLineEdit* LossFrac = nullptr;
  QComboBox* Section = nullptr;
  QRadioButton* Copper = nullptr;
  QRadioButton* Alu = nullptr;
  QLabel* Current = nullptr;
  QLabel* Drop = nullptr;
  QLabel* DropCaption = nullptr;
  // What the dialog shows and edits: the owner's section and length, the loss fraction at the reference power.
  int32_t NoSectDlg = 0;
  double LengthDlg = 0;
  double LossFracDlg = 0;
  // The section's warning at the last step: 483 undersized, 484 oversized, 0 none.
  int32_t Warning = 0;
};

inline constexpr int kOhmicFractionId = 201;
inline constexpr int kOhmicResistanceId = 202;
inline constexpr int kOhmicDiodeId = 203;
inline constexpr int kOhmicByResistanceId = 204;
inline constexpr int kOhmicByFractionId = 205;
inline constexpr int kOhmicDefaultId = 206;
inline constexpr int kOhmicUsesCalcId = 207;
inline constexpr int kOhmicACPresentId = 211;
inline constexpr int kOhmicACSectionId = 212;
inline constexpr int kOhmicACLengthId = 213;
inline constexpr int kOhmicACLossFracId = 214;
inline constexpr int kOhmicACCopperId = 215;
inline constexpr int kOhmicACAluId = 216;
inline constexpr int kOhmicACByInverterId = 217;
inline constexpr int kOhmicACWholeSystemId = 218;
inline constexpr int kOhmicMVVoltageId = 221;
inline constexpr int kOhmicMVSectionId = 223;
inline constexpr int kOhmicMVLengthId = 224;
inline constexpr int kOhmicMVLossFracId = 225;
inline constexpr int kOhmicMVCopperId = 226;
inline constexpr int kOhmicMVAluId = 227;
inline constexpr int kOhmicUsesMVTrfId = 231;
inline constexpr int kOhmicUsesHVTrfId = 232;
inline constexpr int kOhmicTrfThisSubId = 233, kOhmicTrfWholeId = 234;
inline constexpr int kOhmicHVVoltageId = 261;
inline constexpr int kOhmicHVSectionId = 263;
inline constexpr int kOhmicHVLengthId = 264;
inline constexpr int kOhmicHVLossFracId = 265;
inline constexpr int kOhmicHVCopperId = 266;
inline constexpr int kOhmicHVAluId = 267;
// The help of the page and of its groups: the DC wiring (the page's), the AC lines, the AC wire sections.
inline constexpr int kOhmicHelpTopic = 641;
inline constexpr int kOhmicACHelpTopic = 647;
inline constexpr int kOhmicSectionsHelpTopic = 6471;

class TOhmicPage : public QWidget {
 public:
  TOhmicPage(TFormAnc& aForm, TMainArray& bArray, QWidget* aParent);

  // The page's bindings, on the sub-array aSubArray gives each time (the DC values: a frame with a sub-array
  // selector gives the one it shows, then stores the variables again) and the array (the AC line, the
  // transformer). The fixed form binds one sub-array.
  void Bind(std::function<TSubArray*()> aSubArray);
  void Bind(TSubArray& bSub);
  // After a read-back the values that follow the one the user changed, then what the page shows.
  void OnVariableChanged();
  void Refresh();
  // The DC values of the sub-array shown given to the other sub-arrays (each keeps its own resistance).
  void CopyToOtherSubArrays();
  // Opens the detailed wiring computation on the sub-array's wiring: true on OK (default: the modal dialog).
  std::function<bool(TSubArray&, TWiringResistance&)> OpenDetailedWiring;
  void OnClickDetailedWiring();
  // The array's values the page writes outside its bindings, kept at opening and given back on Cancel after the
  // bindings' values.
  void Snapshot();
  void Revert();

  TTransformerGroup* Transformer() const { return fTransformer; }
  QRadioButton* ByResistanceRadio() const { return fByRes; }
  QRadioButton* ByFractionRadio() const { return fByFrac; }
  QLineEdit* ResistanceEdit() const { return fRes; }
  QLineEdit* FractionEdit() const { return fFrac; }
  QCheckBox* DefaultBox() const { return fDefault; }
  QCheckBox* DiodeDefaultBox() const { return fDiodeDefault; }
  QCheckBox* UsesCalcBox() const { return fUsesCalc; }
  QPushButton* DetailedButton() const { return fDetailed; }
  QLineEdit* DiodeEdit() const { return fDiode; }
  QCheckBox* ACPresentBox() const { return fACPresent; }
  QLineEdit* ACLengthEdit() const { return fLV.Length; }
  QLineEdit* ACLossFracEdit() const { return fLV.LossFrac; }
  QComboBox* ACSectionCombo() const { return fLV.Section; }
  QLabel* ACVoltageDropLabel() const { return fLV.Drop; }
  QCheckBox* UsesMVTransformerBox() const { return fUsesMV; }
  QCheckBox* UsesHVTransformerBox() const { return fUsesHV; }
  QRadioButton* ACByInverterRadio() const { return fACByInv; }
  QRadioButton* ACWholeSystemRadio() const { return fACWhole; }
  // The MV transformer of the sub-array shown (each has its own) or of the whole system.
  QRadioButton* TrfThisSubArrayRadio() const { return fTrfThisSub; }
  QRadioButton* TrfWholeSystemRadio() const { return fTrfWhole; }
  const TACLineControls& LVLine() const { return fLV; }
  const TACLineControls& MVLine() const { return fMV; }
  const TACLineControls& HVLine() const { return fHV; }
  // The page's warning panel: the first error or warning of the AC lines (an inverter without output voltage, an
  // undersized or oversized section), of the transformer's data sheet and of the variant's loss check.
  QLabel* ACWarningLabel() const { return fACWarning; }
  // The variant's check of its losses (none: the page is on an array alone).
  std::function<tErrorRec()> LossCheck;

 private:
  TACLineControls BuildLine(QWidget* aParent, const char* aName, bool aWithVoltage);
  void BindLine(TACLineControls& bLine, int aFirstId, TWireMaterial TMainArray::*aMetal);
  void FillSections(TACLineControls& bLine, int aKind);
  void FillAllSections();
  void ACStep(const QWidget* aSender);
  void ShowWarning();
  void LineStep(TACLineControls& bLine, int aKind, const QWidget* aSender);
  void ACWireFromDialog(const QWidget* aSender);
  bool SenderOf(const TACLineControls& aLine, const QWidget* aSender) const;
  // The array's values the page writes outside its bindings (the lines' sections and lengths, gathered or
  // dispatched, the transformer's), for a host without a whole copy of the array.
  struct TKept {
    int32_t ACSect = 0, MVSect = 0, HVSect = 0;
    double ACLength = 0, MVLength = 0, HVLength = 0;
    double IronFrac = 0, ResFrac = 0, NomPower = 0, Iron = 0, Copper = 0;
    decltype(TMainArray::Calcul) Calcul{};
  };
  TFormAnc& fForm;
  TMainArray& fArray;
  TSubArray* Sub() const { return fSubOf ? fSubOf() : nullptr; }
  std::function<TSubArray*()> fSubOf;
  TKept fKept;
  QGroupBox* fDCGroup = nullptr;
  QRadioButton* fByRes = nullptr;
  QRadioButton* fByFrac = nullptr;
  QLineEdit* fRes = nullptr;
  QLineEdit* fFrac = nullptr;
  QCheckBox* fDefault = nullptr;
  QCheckBox* fDiodeDefault = nullptr;
  QCheckBox* fUsesCalc = nullptr;
  QPushButton* fDetailed = nullptr;
  QLineEdit* fDiode = nullptr;
  QGroupBox* fACGroup = nullptr;
  QCheckBox* fACPresent = nullptr;
  QRadioButton* fACByInv = nullptr;
  QRadioButton* fACWhole = nullptr;
  QCheckBox* fUsesMV = nullptr;
  QCheckBox* fUsesHV = nullptr;
  QRadioButton *fTrfThisSub = nullptr, *fTrfWhole = nullptr;
  // The MV transformer shown is the whole system's (else the sub-array's own).
  bool fTrfWholeSyst = true;
  TACLineControls fLV, fMV, fHV;
  QTabWidget* fLineTabs = nullptr;
  QLabel* fACWarning = nullptr;
  // What the AC step found: an inverter without output voltage, else the first section warning.
  tErrorRec fACError;
  QGroupBox* fTrfGroup = nullptr;
  TTransformerGroup* fTransformer = nullptr;
};

}  // namespace tarvik::ui
