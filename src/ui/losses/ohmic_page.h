#pragma once
// The ohmic losses page of the detailed losses dialog: the DC wiring loss of the sub-array shown (a global
// resistance or its loss fraction at STC, the detailed wiring computation, the series diode's drop), the AC line
// from the inverters to the injection point or to the MV transformer (length, section, metal, its loss fraction and
// voltage drop at the reference power), and the external MV transformer (transformer_group.h). The page lives in a
// host dialog whose bindings it registers (Bind, from the host's OnExecute); the host runs Refresh after every
// read-back. Cancel is the host's: every value the page changes is a bound one, or (the detailed wiring, the copy
// to the other sub-arrays) one the host keeps whole.
#include <functional>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TMainArray;
class TSubArray;
class TWiringResistance;
}  // namespace tarvik

namespace tarvik::ui {

class TFormAnc;
class TTransformerGroup;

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
inline constexpr int kOhmicUsesMVTrfId = 231;
inline constexpr int kOhmicHelpTopic = 641;
inline constexpr int kOhmicACHelpTopic = 647;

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
  // The array's values the page writes outside its bindings (the metal, the transformer's), kept at opening and
  // given back on Cancel after the bindings' values.
  void Snapshot();
  void Revert();

  TTransformerGroup* Transformer() const { return fTransformer; }
  QRadioButton* ByResistanceRadio() const { return fByRes; }
  QRadioButton* ByFractionRadio() const { return fByFrac; }
  QLineEdit* ResistanceEdit() const { return fRes; }
  QLineEdit* FractionEdit() const { return fFrac; }
  QCheckBox* DefaultBox() const { return fDefault; }
  QCheckBox* UsesCalcBox() const { return fUsesCalc; }
  QPushButton* DetailedButton() const { return fDetailed; }
  QLineEdit* DiodeEdit() const { return fDiode; }
  QCheckBox* ACPresentBox() const { return fACPresent; }
  QLineEdit* ACLengthEdit() const { return fACLength; }
  QLineEdit* ACLossFracEdit() const { return fACLossFrac; }
  QComboBox* ACSectionCombo() const { return fACSection; }
  QLabel* ACVoltageDropLabel() const { return fACDrop; }
  QCheckBox* UsesMVTransformerBox() const { return fUsesMV; }

 private:
  void FillSections();
  void ACStep(const QWidget* aSender);
  struct TKept {
    int Metal = 0;
    double IronFrac = 0, ResFrac = 0, NomPower = 0, Iron = 0, Copper = 0;
  };
  TFormAnc& fForm;
  TMainArray& fArray;
  TSubArray* Sub() const { return fSubOf ? fSubOf() : nullptr; }
  std::function<TSubArray*()> fSubOf;
  TKept fKept;
  double fACLossFracDlg = 0;
  int fACNoSectDlg = 0;
  QGroupBox* fDCGroup = nullptr;
  QRadioButton* fByRes = nullptr;
  QRadioButton* fByFrac = nullptr;
  QLineEdit* fRes = nullptr;
  QLineEdit* fFrac = nullptr;
  QCheckBox* fDefault = nullptr;
  QCheckBox* fUsesCalc = nullptr;
  QPushButton* fDetailed = nullptr;
  QLineEdit* fDiode = nullptr;
  QGroupBox* fACGroup = nullptr;
  QCheckBox* fACPresent = nullptr;
  QLineEdit* fACLength = nullptr;
  QLineEdit* fACLossFrac = nullptr;
  QComboBox* fACSection = nullptr;
  QRadioButton* fACCopper = nullptr;
  QRadioButton* fACAlu = nullptr;
  QLabel* fACCurrent = nullptr;
  QLabel* fACDrop = nullptr;
  QCheckBox* fUsesMV = nullptr;
  QGroupBox* fTrfGroup = nullptr;
  TTransformerGroup* fTransformer = nullptr;
};

}  // namespace tarvik::ui
