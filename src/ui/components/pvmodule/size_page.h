#pragma once
// The PV module dialog's "Sizes and technology" page: module dimensions and weight, cells (counts, size, area),
// maximum array voltages, by-pass diodes and the partition into sub-modules, the three special kinds of module (tile,
// concentrating, bifacial: each excludes the two others) with their parameters, and the free text of the module's
// technology specificities. The module and cell-size checks show in the page's warning panel.
#include <array>

#include "components/pv_module/pv_module.h"
#include "ui/components/pvmodule/pv_module_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace tarvik::ui {

inline constexpr int kPVSizeLengthId = 301;
inline constexpr int kPVSizeWidthId = 302;
inline constexpr int kPVSizeThickId = 303;
inline constexpr int kPVSizeWeightId = 304;
inline constexpr int kPVSizeCellsSerieId = 305;
inline constexpr int kPVSizeCellsParallelId = 306;
inline constexpr int kPVSizeCellWidthId = 307;
inline constexpr int kPVSizeCellHeightId = 308;
inline constexpr int kPVSizeCellAreaId = 309;
inline constexpr int kPVSizeTileLengthId = 310;
inline constexpr int kPVSizeTileWidthId = 311;
inline constexpr int kPVSizeTileModeId = 312;
inline constexpr int kPVSizeByPassId = 313;
inline constexpr int kPVSizeVMaxIECId = 314;
inline constexpr int kPVSizeVMaxULId = 315;
inline constexpr int kPVSizePartOtherId = 324;
inline constexpr int kPVSizeConcentratingId = 326;
inline constexpr int kPVSizeConcFactorId = 327;
inline constexpr int kPVSizeFullAngleId = 328;
inline constexpr int kPVSizeNullAngleId = 329;
inline constexpr int kPVSizeBifacialId = 331;
inline constexpr int kPVSizeBifacFactorId = 332;

class TPVModuleSizePage : public TPVModulePage {
 public:
  explicit TPVModuleSizePage(TPVModuleForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override;
  void AfterPaste() override;
  void OnClose() override;

  QLineEdit* Edit(int aID) const;
  QCheckBox* TileBox() const { return fTile; }
  QCheckBox* ConcentratingBox() const { return fConcentrating; }
  QCheckBox* BifacialBox() const { return fBifacial; }
  QCheckBox* OtherPartitionBox() const { return fPartOther; }
  QCheckBox* CellAreaAutoBox() const { return fCellAreaAuto; }
  QCheckBox* BifacialDefaultBox() const { return fBifacDefault; }
  QComboBox* PartitionCombo() const { return fPartCombo; }
  QRadioButton* PartitionRadio(int aIndex) const { return fPartRadios[aIndex]; }
  QGroupBox* TileGroup() const { return fTileGroup; }
  QWidget* WarningPanel() const { return fWarningPanel; }
  QLabel* WarningLabel() const { return fWarning; }
  QPlainTextEdit* RemarksEdit() const { return fRemarks; }
  // The remarks editor's lines into the commercial data (export, OK).
  void RemarksToModule();

  bool TileMode = false;
  bool SubModSpecial = false;
  tSubModLayout SubModLayoutDlg = slNotDef;
  double CellWidthIN = 0, CellHeightIN = 0, CellAreaIN = 0;
  std::array<double, 2> CellSizeAuto{0, 0};
  int CellModified = 0;

 private:
  QLabel* fComment = nullptr;
  QLabel* fDescription = nullptr;  // the caption of the title row
  QLineEdit* fEdits[16] = {};  // by id - 301 for 301..315 (312 and 313 aside), see Edit()
  QLabel* fLabels[20] = {};
  QLabel* fModuleArea = nullptr;
  QLabel* fCellsArea = nullptr;
  QLabel* fAppArea = nullptr;
  QLabel* fByPassUnit = nullptr;         // "/Module" after the by-pass count
  QLabel* fByPassMeaning = nullptr;      // what the count means
  QLabel* fBifacFactorLabel = nullptr;
  QLabel* fCellSizeTest = nullptr;  // debug mode only
  // The areas', the maximum voltage's and the bifaciality's explanations.
  QLabel* fInfos[3] = {};
  QCheckBox* fCellAreaAuto = nullptr;
  QCheckBox* fTile = nullptr;
  QCheckBox* fConcentrating = nullptr;
  QCheckBox* fBifacial = nullptr;
  QCheckBox* fPartOther = nullptr;
  QCheckBox* fBifacDefault = nullptr;
  QRadioButton* fPartRadios[6] = {};
  QComboBox* fPartCombo = nullptr;
  QToolButton* fByPassUp = nullptr;
  QToolButton* fByPassDown = nullptr;
  QLineEdit* fByPass = nullptr;
  QLineEdit* fConcFactor = nullptr;
  QLineEdit* fFullAngle = nullptr;
  QLineEdit* fNullAngle = nullptr;
  QLineEdit* fBifacFactor = nullptr;
  QGroupBox* fModuleGroup = nullptr;
  QGroupBox* fCellsGroup = nullptr;
  QGroupBox* fVoltageGroup = nullptr;
  QGroupBox* fByPassGroup = nullptr;
  QGroupBox* fTileGroup = nullptr;
  QGroupBox* fConcGroup = nullptr;
  QGroupBox* fBifacGroup = nullptr;
  QGroupBox* fTechnolGroup = nullptr;
  QPlainTextEdit* fRemarks = nullptr;
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
};

}  // namespace tarvik::ui
