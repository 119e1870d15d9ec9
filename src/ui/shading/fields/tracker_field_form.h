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

#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/field_form_parts.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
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

class TTrackerFieldForm : public TPerspectiveForm {
 public:
  TTrackerFieldForm(QWidget* aParent, TShdTrackerField& bField);
  ~TTrackerFieldForm() override;

  int Execute();
  static int Run(QWidget* aParent, TShdObject& bObject);
  static std::function<void(TTrackerFieldForm&)>& OnOpen();

  TShdTrackerField& Working() const { return *fField; }
  TFieldType Kind() const;

  void reject() override;

 protected:
  void OnExecute() override;
  void OnAccepted() override;
  void SetTextLanguage() override;
  void StoreToHistory() override;

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildSizesPage();
  void Bind();
  // The rows, values and captions the kind uses.
  void OnChangeFieldType();
  void OnValueChanged();
  void OnChangePVModule();
  void OnChangePage(int aIndex);
  void PickColor(bool aSurface);
  void Refresh();
  void RebuildView();
  TShdScene* Scene() const;
  TPlanCapteurs* VariantPlane() const;
  bool Differs(const TShdTrackerField& aRef) const;
  void FrameFollows();

  TShdTrackerField& fFieldIn;
  std::unique_ptr<TShdTrackerField> fFieldINForCancel;
  std::unique_ptr<TShdTrackerField> fField;
  std::vector<std::string> fModSizeList;
  double fLastSetCentralGap = 0.0;
  double fTrackerLengthDlg = 0.0, fTrackerHeightDlg = 0.0;
  int fAxisModeDlg = 1;
  double fGapLengthDlg = 0.0, fGapHeightDlg = 0.0;
  double fDAzimutA = 0.0, fDAzimShow = 0.0;
  bool fClosing = false;

  QTabWidget* fTabs = nullptr;
  QWidget* fGeneralPage = nullptr;
  QWidget* fSizesPage = nullptr;
  std::unique_ptr<TPartitionPage> fPartition;
  // General page
  QLineEdit* fComment = nullptr;
  QCheckBox* fShadowCasting = nullptr;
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
  std::pair<QToolButton*, QToolButton*> fNRowsUpDown, fAxisTiltUpDown, fPitchSlopeUpDown, fFrameTiltUpDown;
  QLabel* fTrackingMode = nullptr;
  QLabel* fTotalArea = nullptr;
  QLabel* fRequiredArea = nullptr;
  QLabel* fDefByModules = nullptr;
  QLabel* fNbOfModules = nullptr;
  QLabel* fX = nullptr;
  QLabel* fY = nullptr;
  QLabel* fZ = nullptr;
  QLabel* fTiltV = nullptr;
  QLabel* fAzimV = nullptr;
  QToolButton* fColorF = nullptr;
  QToolButton* fColorL = nullptr;
  // Sizes page
  QRadioButton* fByModules = nullptr;
  QRadioButton* fBySize = nullptr;
  QComboBox* fRefModule = nullptr;
  QLabel* fRefModuleV = nullptr;
  QLabel* fModWidth = nullptr;
  QLabel* fModLength = nullptr;
  QComboBox* fModOrient = nullptr;
  QLineEdit* fNModLength = nullptr;
  QLineEdit* fNModHeight = nullptr;
  std::pair<QToolButton*, QToolButton*> fNModLengthUpDown, fNModHeightUpDown;
  QLineEdit* fModSpacingX = nullptr;
  QLineEdit* fModSpacingY = nullptr;
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLabel* fSensitiveArea = nullptr;
  QLabel* fSensitiveTotalArea = nullptr;
  QLineEdit* fFrame[4] = {};
  QComboBox* fOrigin = nullptr;
  QLineEdit* fCentralGap = nullptr;
};

}  // namespace tarvik::ui
