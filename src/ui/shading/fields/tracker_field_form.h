#pragma once
// The property dialog of a field of trackers (of one tracking kind: single axis north-south, tilted or east-west,
// vertical axis, tracking sun shields, two axes, rows on a north-south or east-west frame): a small 3D editor of
// the one field with its pages ahead of the editor's: the general parameters (name, the parameters the kind uses,
// areas, position, colours), the sizes of one tracker (by modules or by sensitive size, its bands, axis origin and
// central gap; the frame around the rows follows them) and the partition into module strings.
//
// It edits a working copy, shown turned to the axes; the scene's field, and the central gap of the variant's
// collector plane, change on OK only. Cancel on a change asks whether to keep it.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/shading/fields/field_form_base.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TPlanCapteurs;
class TShdScene;
class TShdTrackerField;
}  // namespace tarvik

namespace tarvik::ui {

class TPartitionPage;

inline constexpr int kTrackerHelpTopic = 502;
inline constexpr int kTrkCommentId = 100;
inline constexpr int kTrkShadowCastingId = 101;
inline constexpr int kTrkNRowsId = 111;
inline constexpr int kTrkPitchNSId = 112;
inline constexpr int kTrkPitchEWId = 113;
inline constexpr int kTrkAxisTiltId = 114;
inline constexpr int kTrkPitchSlopeId = 115;
inline constexpr int kTrkAxisPosXId = 116;
inline constexpr int kTrkAxisPosYId = 117;
inline constexpr int kTrkIndividualAxisId = 118;
inline constexpr int kTrkCommonAxisObjectId = 119;
inline constexpr int kTrkCommonAxisSceneId = 120;
inline constexpr int kTrkFrontGapId = 121;
inline constexpr int kTrkFrameWidthId = 122;
inline constexpr int kTrkFrameLengthId = 123;
inline constexpr int kTrkFrameThickId = 124;
inline constexpr int kTrkAxisOnFrameId = 125;
inline constexpr int kTrkFrameTiltId = 126;
inline constexpr int kTrkAxisOriginId = 167;
inline constexpr int kTrkByModulesId = 131;
inline constexpr int kTrkBySizeId = 132;
inline constexpr int kTrkModOrientId = 133;
inline constexpr int kTrkNModLengthId = 134;
inline constexpr int kTrkNModHeightId = 135;
inline constexpr int kTrkModSpacingXId = 136;
inline constexpr int kTrkModSpacingYId = 137;
inline constexpr int kTrkHeightId = 138;
inline constexpr int kTrkLengthId = 139;
inline constexpr int kTrkFrameLeftId = 161;  // to 164: left, bottom, right, top
inline constexpr int kTrkOriginId = 165;
inline constexpr int kTrkCentralGapId = 166;
inline constexpr int kTrkParam1Id = 211;  // to 214: the tracking limits of the kind, shown


class TTrackerFieldForm : public TFieldFormBase {
 public:
  TTrackerFieldForm(QWidget* aParent, TShdTrackerField& bField);

  int Execute();
  static int Run(QWidget* aParent, TShdObject& bObject);
  static std::function<void(TTrackerFieldForm&)>& OnOpen();

  TShdTrackerField& Working() const { return *fField; }
  TFieldType Kind() const;
  QWidget* TrackingPage() const { return fTrackingPage; }

 protected:
  void OnExecute() override;
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void SetTextLanguage() override;
  void Refresh() override;
  void PrepareForCompare(bool aAccepting) override;
  void WriteBack() override;
  void RestoreWorking(const TShdObject& aKept) override;
  void OnChangePVModule() override;

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildSizesPage();
  QWidget* BuildTrackingPage();
  void Bind();
  // The tracking page: the mode, backtracking, the kind's limits and the preview's bars and angles.
  void RefreshTracking();
  void OnChangeSunPosScrollBar(QScrollBar* aBar);
  // Limit aIndex (0 to 3) of the kind as the tracking page shows it; whether the kind has it.
  double TrackingLimit(int aIndex) const;
  bool HasTrackingLimit(int aIndex) const;
  // The rows, values and captions the kind uses.
  void OnChangeFieldType();
  void OnValueChanged();
  TPlanCapteurs* VariantPlane() const;
  void FrameFollows();

  TShdTrackerField* fField = nullptr;
  double fLastSetCentralGap = 0.0;
  double fTrackerLengthDlg = 0.0, fTrackerHeightDlg = 0.0;
  int fAxisModeDlg = 1;
  double fGapLengthDlg = 0.0, fGapHeightDlg = 0.0;
  double fDAzimutA = 0.0, fDAzimShow = 0.0;

  QWidget* fGeneralPage = nullptr;
  // General page
  QLineEdit* fNRows = nullptr;
  QLineEdit* fAxisTilt = nullptr;
  QLineEdit* fPitchSlope = nullptr;
  QLineEdit* fPitchNS = nullptr;
  QLineEdit* fPitchEW = nullptr;
  QWidget* fAxisType = nullptr;
  QRadioButton* fIndividualAxis = nullptr;
  QRadioButton* fCommonAxisObject = nullptr;
  QRadioButton* fCommonAxisScene = nullptr;
  QComboBox* fAxisOrigin = nullptr;
  QLineEdit* fAxisPosX = nullptr;
  QLineEdit* fAxisPosY = nullptr;
  QLineEdit* fFrontGap = nullptr;
  QLineEdit* fFrameWidth = nullptr;
  QLineEdit* fFrameLength = nullptr;
  QLineEdit* fFrameThick = nullptr;
  QLineEdit* fAxisOnFrame = nullptr;
  QLineEdit* fFrameTilt = nullptr;
  QLabel* fConcentration = nullptr;
  QLabel* fBacktracking = nullptr;
  TUpDown fNRowsUpDown, fAxisTiltUpDown, fPitchSlopeUpDown, fFrameTiltUpDown;
  QLabel* fTrackingMode = nullptr;
  // Sizes page
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLabel* fSensitiveArea = nullptr;
  QLabel* fSensitiveTotalArea = nullptr;
  QLabel* fReqTotArea = nullptr;
  QLineEdit* fFrame[4] = {};
  QComboBox* fOrigin = nullptr;
  QLineEdit* fCentralGap = nullptr;
  // Tracking page
  QWidget* fTrackingPage = nullptr;
  QLabel* fTrackingModeW = nullptr;
  QLabel* fBacktrackingV = nullptr;
  QLineEdit* fParam[4] = {};
  QScrollBar* fSunH = nullptr;
  QScrollBar* fSunAz = nullptr;
  QScrollBar* fPhi = nullptr;
  QLabel* fSunHLabel = nullptr;
  QLabel* fSunAzLabel = nullptr;
  QLabel* fTrackingAngles = nullptr;
};

}  // namespace tarvik::ui
