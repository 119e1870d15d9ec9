#pragma once
// The orientation of a collector plane: its field type (every type the simulation handles; for the sensor plane of
// a meteo format the fixed plane and the single trackers), and for that type its fields: the tilt and azimuth, the
// seasonal tilts and winter months, several orientations, the rows of sheds and sun shields (pitch, width, inactive
// bands, count, with their ground cover ratio and limit angle), the trackers' axis, limits, tracking law and
// backtracking (with its pitch and width). Beside them the drawings follow every edit: the plane's views (with the
// axis view of single-axis trackers), the rows' cross-section whose handles drag the pitch, the widths and the
// tilt into the plane, the trackers' cross-section with its sun that can be dragged; and, for a variant's fixed
// planes, the yearly transposition factor against the tilt and the azimuth with the current orientation on them.
// From here the sun-path diagram with the plane's limits opens, the sheds' optimisation plot, and, when the
// variant has a near-shading scene, the scene's orientations can be taken into the plane.
//
// The plane is edited in place: each entry is written into it as soon as it is left (or its typing pauses). The
// checks of the entries (orientation_rules.h), of the variant's plane and of its scene show under the fields in
// their severity's colour.
//   OK      keeps the plane (the variant's diffuse factors are then computed again if it changed). OK is off while
//           a check is an error, and the dialog stays open over an entry that is refused.
//   Cancel  (Escape, the close box) gives back the plane whole as it was at opening (a whole copy: a change of
//           field type rewrites many of its fields) and the scene's averaging of its orientations.
//   Help    opens the dialog's topic (kOrientationHelpTopic).
//
// This dialog is the framework's living example (ui/framework/README.md, "A dialog in five steps").
#include <array>
#include <memory>
#include <vector>

#include "ui/framework/form_anc.h"
#include "ui/project/orientation_rules.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TVCalcul;
class TPlanCapteurs;
class TDessinPlan;
class TDessinSheds;
class TDessinTrackers;
class TOrientationPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TOrientDrawView;

// The help topic of the dialog.
inline constexpr int kOrientationHelpTopic = 4201;

// Ids of the dialog's bindings.
inline constexpr int kOrFieldTypeId = 1;
inline constexpr int kOrTiltId = 2;
inline constexpr int kOrAzimId = 3;
inline constexpr int kOrSummerTiltId = 4;
inline constexpr int kOrWinterTiltId = 5;
inline constexpr int kOrWinterMonth1Id = 10;  // to 21, January to December
inline constexpr int kOrNOrientId = 25;
inline constexpr int kOrMultiTilt1Id = 30;  // to 37
inline constexpr int kOrMultiAzim1Id = 40;  // to 47
inline constexpr int kOrPitchId = 50;
inline constexpr int kOrWidthId = 51;
inline constexpr int kOrTopBandId = 52;
inline constexpr int kOrBottomBandId = 53;
inline constexpr int kOrNRowsId = 54;
inline constexpr int kOrAxisTiltId = 60;
inline constexpr int kOrAxisAzimId = 61;
inline constexpr int kOrPhiMinId = 62;
inline constexpr int kOrPhiMaxId = 63;
inline constexpr int kOrTiltMinId = 64;
inline constexpr int kOrTiltMaxId = 65;
inline constexpr int kOrAzimMinId = 66;
inline constexpr int kOrAzimMaxId = 67;
inline constexpr int kOrPlaneTiltId = 68;
inline constexpr int kOrBacktrackingId = 70;
inline constexpr int kOrLawAstroId = 71;
inline constexpr int kOrLawOptimId = 72;
inline constexpr int kOrWindStowId = 73;
inline constexpr int kOrWindStowSpeedId = 74;
inline constexpr int kOrWindStowPosId = 75;

class TOrientationForm : public TFormAnc {
 public:
  // aVariant may be null (the sensor plane of a meteo format); the plane is the variant's or the caller's.
  TOrientationForm(QWidget* aParent, int aCallKind, TVCalcul* aVariant, TPlanCapteurs& bPlane);
  ~TOrientationForm() override;
  // Runs the dialog modally on the plane; its modal result.
  static int Execute(QWidget* aParent, int aCallKind, TVCalcul* aVariant, TPlanCapteurs& bPlane);
  using TFormAnc::Execute;

  // Whether OK left the plane otherwise than it opened.
  bool Changed() const { return fChanged; }
  TPlanCapteurs& Plane() { return fPlane; }
  QComboBox* FieldTypeCombo() const { return fFieldType; }
  // The edits: TFormAnc::Control<QLineEdit>(id), the OK and Cancel buttons: ButtonRow().
  QCheckBox* BacktrackingBox() const { return fBacktracking; }
  QCheckBox* WindStowBox() const { return fWindStow; }
  QCheckBox* WinterMonthBox(int aMonth) const { return fMonths[static_cast<size_t>(aMonth - 1)]; }
  QRadioButton* OptimisedLawButton() const { return fLawOptim; }
  QGroupBox* Group(tOrientPage aPage) const { return fGroups[static_cast<size_t>(aPage)]; }
  QLabel* Figures() const { return fFigures; }
  QLabel* Message() const { return fMessage; }
  QPushButton* ShadingGraphButton() const { return fSunPathBtn; }
  QPushButton* OptimisationButton() const { return fOptimBtn; }
  QPushButton* FromSceneButton() const { return fFromSceneBtn; }
  // The drawings and their views (the plot views only for a variant's site).
  TDessinPlan& PlanDrawing() { return *fPlan; }
  TDessinPlan& AxisDrawing() { return *fPlanAxis; }
  TDessinSheds& ShedsDrawing() { return *fSheds; }
  TDessinTrackers& TrackersDrawing() { return *fTrackers; }
  TOrientDrawView* PlanView() const { return fPlanView; }
  TOrientDrawView* AxisView() const { return fPlanAxisView; }
  TOrientDrawView* ShedsView() const { return fShedsView; }
  TOrientDrawView* TrackersView() const { return fTrackersView; }
  TOrientDrawView* TiltPlotView() const { return fTiltPlotView; }
  TOrientDrawView* AzimPlotView() const { return fAzimPlotView; }
  TOrientationPlot* TiltPlot() const { return fTiltPlot.get(); }
  // Under the curves: the plane's transposition factor, its loss against the optimum and its irradiation.
  QLabel* PlaneFigures() const { return fPlaneFigures; }
  // The check shown under the fields.
  const tErrorRec& Check() const { return fCheck; }
  // Everything shown again after a change of the plane made outside the bindings (a drag, the scene).
  void Refresh();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void SnapshotModel() override;
  void RevertModel() override;
  void OnAccepted() override;

 private:
  // A row of a group and the fields of the field type that show it.
  struct TOrRow {
    uint32_t Field;
    QFormLayout* Form;
    QWidget* Control;
  };
  void AddOrRow(QFormLayout* aForm, uint32_t aField, const char* aKey, const char* aName, const TRowUnit& aUnit = {},
                QWidget* aControl = nullptr);
  void BuildGroups();
  void BindFields();
  void ShowLayout();
  void UpdateDrawings();
  void UpdateChecks();
  void OnShadingGraph();
  void OnOptimisation();
  void OnFromScene();

  int fCallKind;
  TVCalcul* fVariant;
  TPlanCapteurs& fPlane;
  const TWholeCopy<TPlanCapteurs>& fPlaneCopy;  // the plane as it opened, given back by Cancel
  bool fSceneAverageAtOpen = false;
  bool fChanged = false;
  tErrorRec fCheck;
  std::vector<TFieldType> fKinds;

  QComboBox* fFieldType = nullptr;
  std::array<QGroupBox*, 6> fGroups{};
  std::vector<TOrRow> fRows;
  std::array<QCheckBox*, 12> fMonths{};
  // The table of several orientations: a number, a tilt and an azimuth a line.
  std::array<QLabel*, 8> fMultiLabels{};
  std::array<QLineEdit*, 8> fMultiTilts{};
  std::array<QLineEdit*, 8> fMultiAzims{};
  QLabel* fMultiTiltHead = nullptr;
  QLabel* fMultiAzimHead = nullptr;
  QCheckBox* fBacktracking = nullptr;
  QCheckBox* fWindStow = nullptr;
  QRadioButton* fLawAstro = nullptr;
  QRadioButton* fLawOptim = nullptr;
  QLabel* fHeteroText = nullptr;
  QLabel* fFigures = nullptr;
  QLabel* fPlaneFigures = nullptr;
  QLabel* fMessage = nullptr;
  QPushButton* fSunPathBtn = nullptr;
  QPushButton* fOptimBtn = nullptr;
  QPushButton* fFromSceneBtn = nullptr;

  std::unique_ptr<TDessinPlan> fPlan, fPlanAxis;
  std::unique_ptr<TDessinSheds> fSheds;
  std::unique_ptr<TDessinTrackers> fTrackers;
  std::unique_ptr<TOrientationPlot> fTiltPlot, fAzimPlot;
  TOrientDrawView* fPlanView = nullptr;
  TOrientDrawView* fPlanAxisView = nullptr;
  TOrientDrawView* fShedsView = nullptr;
  TOrientDrawView* fTrackersView = nullptr;
  QWidget* fPlotsBox = nullptr;
  TOrientDrawView* fTiltPlotView = nullptr;
  TOrientDrawView* fAzimPlotView = nullptr;
};

}  // namespace tarvik::ui
