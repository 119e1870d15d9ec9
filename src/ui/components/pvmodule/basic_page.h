#pragma once
// The PV module dialog's "Basic data" page: identity (model, manufacturer, file, data source, origin and
// availability), nominal power with its tolerances, technology, the datasheet values at the reference conditions,
// the choice of the Sandia model when the module has one, the model summary, and the internal model tool (the model
// at an irradiance and temperature the user chooses). A datasheet edit brings the one-diode model up to date at once
// (the dialog's refresh); the check's message shows in the warning panel in the colour of its severity.
#include "ui/components/pvmodule/pv_module_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvik::ui {

// Binding ids of the page.
inline constexpr int kPVBasicModelId = 100;
inline constexpr int kPVBasicFileId = 101;
inline constexpr int kPVBasicManufacturerId = 102;
inline constexpr int kPVBasicDataSourceId = 103;
inline constexpr int kPVBasicTechnologyId = 105;
inline constexpr int kPVBasicTolLowId = 106;
inline constexpr int kPVBasicTolUpId = 107;
inline constexpr int kPVBasicStandardModelId = 108;
inline constexpr int kPVBasicSandiaModelId = 109;
inline constexpr int kPVBasicPNomId = 111;
inline constexpr int kPVBasicGRefId = 112;
inline constexpr int kPVBasicTRefId = 113;
inline constexpr int kPVBasicIscId = 114;
inline constexpr int kPVBasicVocId = 115;
inline constexpr int kPVBasicMuIscId = 116;
inline constexpr int kPVBasicImpId = 117;
inline constexpr int kPVBasicVmpId = 118;
inline constexpr int kPVBasicNCellsId = 119;
inline constexpr int kPVBasicMuIscPCId = 120;
inline constexpr int kPVBasicGOperId = 121;
inline constexpr int kPVBasicTOperId = 122;

class TPVModuleBasicPage : public TPVModulePage {
 public:
  explicit TPVModuleBasicPage(TPVModuleForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override;
  void AfterRefresh() override;

  QLineEdit* Edit(int aID) const;
  QComboBox* TechnologyBox() const { return fTechnology; }
  QLabel* WarningLabel() const { return fWarning; }
  QWidget* WarningPanel() const { return fWarningPanel; }
  QLabel* SummaryNotCalcLabel() const { return fSummNotCalc; }
  QLabel* SummaryValue(int aIndex) const { return fSummValues[aIndex]; }
  QLabel* OperPmppLabel() const { return fOperValues[0]; }
  QLabel* CellsLabel() const { return fNCellsV; }
  QPushButton* TestButton() const { return fTest; }
  // Shown beside a nominal power that Vmp x Imp does not match: shares the difference between Vmp and Imp.
  QPushButton* AdjustVmpImpButton() const { return fAdjustVmpImp; }
  void OnClickAdjustVmpImp();
  // "Test": the model's internal values in a box (the model is left as it was).
  void OnClickTest();
  QLabel* I0RefLabel() const { return fSummValues[5]; }
  QLabel* DegradLabel() const { return fDegradV; }
  QGroupBox* ModelUsedGroup() const { return fModelUsed; }

  double GOper = 1000, TOper = 25;

 private:
  void OnChangeTechnology();

  QLabel* fOrigin = nullptr;
  QLabel* fAvailability = nullptr;
  QLabel* fLabels[24] = {};
  QLabel* fRowTitles[4] = {};  // the datasheet rows' titles
  QLabel* fOperMaxPower = nullptr;
  QLabel* fAmorphParam = nullptr;
  QLineEdit* fModel = nullptr;
  QLineEdit* fManufacturer = nullptr;
  QLineEdit* fFile = nullptr;
  QLineEdit* fDataSource = nullptr;
  QComboBox* fTechnology = nullptr;
  QLineEdit* fPNom = nullptr;
  QLineEdit* fTolLow = nullptr;
  QLineEdit* fTolUp = nullptr;
  QLineEdit* fGRef = nullptr;
  QLineEdit* fTRef = nullptr;
  QLineEdit* fIsc = nullptr;
  QLineEdit* fVoc = nullptr;
  QLineEdit* fImp = nullptr;
  QLineEdit* fVmp = nullptr;
  QLineEdit* fMuIsc = nullptr;
  QLineEdit* fMuIscPC = nullptr;
  QLineEdit* fNCells = nullptr;
  QLabel* fNCellsV = nullptr;
  QLabel* fConcentr = nullptr;
  QGroupBox* fSpecs = nullptr;
  QGroupBox* fModelUsed = nullptr;
  QRadioButton* fStandardModel = nullptr;
  QRadioButton* fSandiaModel = nullptr;
  QGroupBox* fSummary = nullptr;
  QLabel* fSummNotCalc = nullptr;
  QLabel* fSummMain = nullptr;
  QLabel* fSummParams = nullptr;
  QLabel* fSummNames[11] = {};
  QLabel* fSummValues[11] = {};
  QLabel* fDegrad = nullptr;
  QLabel* fDegradV = nullptr;
  QGroupBox* fTool = nullptr;
  QLineEdit* fGOper = nullptr;
  QLineEdit* fTOper = nullptr;
  QToolButton* fGOperUp = nullptr;
  QToolButton* fGOperDown = nullptr;
  QToolButton* fTOperUp = nullptr;
  QToolButton* fTOperDown = nullptr;
  QLabel* fTOperLabel = nullptr;
  QLabel* fTOperULabel = nullptr;
  QLabel* fOperNames[8] = {};
  QLabel* fOperValues[8] = {};
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
  QPushButton* fAdjustVmpImp = nullptr;
  QPushButton* fTest = nullptr;
  QPushButton* fDLLTest = nullptr;
};

}  // namespace tarvik::ui
