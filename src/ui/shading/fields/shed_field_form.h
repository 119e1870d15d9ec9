#pragma once
// The property dialog of a field of sheds, of sun shields on a wall, or of east-west domes: a small 3D editor of
// the one field with two pages of its own ahead of the editor's, "Basic parameters" (name, rows, pitches, slopes,
// orientation, the areas and the limit angle they give) and the sizes of one shed (by modules of the variant's
// array or by sensitive size, the frame, the origin).
//
// The dialog edits a working copy of the field; the scene's field is touched only by OK, and only when the copy
// differs from it (a new field is always written back and stops being new). Cancel, Escape and the close box on a
// copy that changed since the dialog opened ask whether to keep the changes: Yes ends as OK does, No drops them,
// Cancel keeps the dialog open. A wrong entry keeps the dialog open on it. For a dome, OK also makes its back
// faces the copy of the main field again.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/shading/fields/field_form_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TShdShedField;
}

namespace tarvik::ui {

// Basic page.
inline constexpr int kShedCommentId = 100;
inline constexpr int kShedShadowCastingId = 101;
inline constexpr int kShedNRowsId = 102;
inline constexpr int kShedPitchNSId = 103;
inline constexpr int kShedPitchEWId = 104;
inline constexpr int kShedPitchSlopeId = 105;
inline constexpr int kShedTopSpacingId = 106;
inline constexpr int kShedTiltId = 111;
inline constexpr int kShedAzimutId = 112;
inline constexpr int kShedBaselineId = 113;
// Sizes page.
inline constexpr int kShedByModulesId = 121;
inline constexpr int kShedBySizeId = 122;
inline constexpr int kShedModOrientId = 123;
inline constexpr int kShedNModLengthId = 125;
inline constexpr int kShedNModHeightId = 126;
inline constexpr int kShedModSpacingXId = 127;
inline constexpr int kShedModSpacingYId = 128;
inline constexpr int kShedHeightId = 131;
inline constexpr int kShedLengthId = 132;
inline constexpr int kShedFrameLeftId = 133;
inline constexpr int kShedFrameBottomId = 134;
inline constexpr int kShedFrameRightId = 135;
inline constexpr int kShedFrameTopId = 136;
inline constexpr int kShedOriginId = 137;

class TPartitionPage;

class TShedFieldForm : public TFieldFormBase {
 public:
  // aField: a sheds, sun-shield or dome field of a scene (for a dome its main field).
  TShedFieldForm(QWidget* aParent, TShdShedField& bField);

  // The dialog on the field, modal: mrOk or mrCancel.
  int Execute();
  // What the 3D editor runs for the kinds this dialog edits.
  static int Run(QWidget* aParent, TShdObject& bObject);
  // Told of every dialog before it opens (tests drive it from there).
  static std::function<void(TShedFieldForm&)>& OnOpen();

  TShdShedField& Working() const { return *fField; }
  bool IsDome() const;
  bool IsSunShield() const;
  // The handle tool's cursor (move, or cross with a plus) kept through it.
  void UpdateUI(bool aShift = false, bool aCtrl = false) override { UpdateUIKeepingHandleCursor(aShift, aCtrl); }

 protected:
  void OnExecute() override;
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void OnAccepted() override;
  void SetTextLanguage() override;
  void Refresh() override;
  void OnChangePVModule() override;

 private:
  QWidget* BuildBasicPage();
  QWidget* BuildSizesPage();
  void BindBasicPage();
  void BindSizesPage();
  void OnValueChanged();

  TShdShedField* fField = nullptr;

  QWidget* fBasicPage = nullptr;
  // Basic page
  QLineEdit* fNRows = nullptr;
  QLineEdit* fPitchNS = nullptr;
  QLineEdit* fPitchEW = nullptr;
  QLineEdit* fPitchSlope = nullptr;
  QLineEdit* fTopSpacing = nullptr;
  QLabel* fLimAngle = nullptr;
  QLabel* fGcr = nullptr;
  TUpDown fNRowsUpDown, fPitchSlopeUpDown;
  // Sizes page
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLabel* fSensitiveArea = nullptr;
  QLabel* fSensitiveTotalArea = nullptr;
  QLabel* fReqArea = nullptr;
  QLineEdit* fFrame[4] = {};
  QComboBox* fOrigin = nullptr;
};

// The field dialogs registered with the 3D editor for their kinds (the program's start and the tests call it).
void RegisterFieldDialogs();

}  // namespace tarvik::ui
