#pragma once
// The property dialog of a rectangular PV field: one or more rectangles of modules in one collector plane (roofs
// of buildings), a small 3D editor of the one field with three pages of its own ahead of the editor's: the basic
// parameters (name, plane, number of rectangles, areas and module counts, position, colours), the size of the
// selected rectangle (by whole modules of the variant's array or by sensitive size, its origin) and the partition
// into module strings.
//
// The dialog edits a working copy; the scene's field is written by OK only, when the copy differs from it (a new
// field always, which then stops being new). Cancel, Escape and the close box on a copy changed since the dialog
// opened ask whether to keep the changes (Yes as OK, No drops them, Cancel stays open); a wrong entry keeps the
// dialog open on it. Every change is one undo step of the dialog's own history.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/shading/fields/field_form_base.h"
#include "ui/shading/fields/fields_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TShdRectField;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TPartitionPage;

inline constexpr int kRectCommentId = 100;
inline constexpr int kRectShadowCastingId = 101;
inline constexpr int kRectCountId = 102;
inline constexpr int kRectSelectedId = 105;
inline constexpr int kRectTiltId = 106;
inline constexpr int kRectAzimutId = 107;
inline constexpr int kRectByModulesId = 121;
inline constexpr int kRectBySizeId = 122;
inline constexpr int kRectModOrientId = 124;
inline constexpr int kRectNModLengthId = 125;
inline constexpr int kRectNModHeightId = 126;
inline constexpr int kRectModSpacingXId = 127;
inline constexpr int kRectModSpacingYId = 128;
inline constexpr int kRectHeightId = 131;
inline constexpr int kRectLengthId = 132;
inline constexpr int kRectXOrigId = 133;
inline constexpr int kRectYOrigId = 134;

class TRectFieldForm : public TFieldFormBase {
 public:
  TRectFieldForm(QWidget* aParent, TShdRectField& bField);

  int Execute();
  // What the 3D editor runs for a rectangular field.
  static int Run(QWidget* aParent, TShdObject& bObject);
  // Told of every dialog before it opens (tests drive it from there).
  static std::function<void(TRectFieldForm&)>& OnOpen();

  TShdRectField& Working() const { return *fField; }

  // The handle tool's cursor (move, or cross with a plus) kept through it.
  void UpdateUI(bool aShift = false, bool aCtrl = false) override { UpdateUIKeepingHandleCursor(aShift, aCtrl); }

 protected:
  void OnExecute() override;
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void SetTextLanguage() override;
  void Refresh() override;
  void PrepareForCompare(bool aAccepting) override;
  void RestoreWorking(const TShdObject& aKept) override;
  void OnChangePage(int aIndex) override;
  void OnChangePVModule() override;

 private:
  QWidget* BuildBasicPage();
  QWidget* BuildSizesPage();
  void Bind();
  void OnValueChanged();
  void FillRectangleCombos();

  TShdRectField* fField = nullptr;
  // The module geometry as the last refresh left it: what a changed orientation or gap counts the modules by.
  TModuleGeometry fGeomBefore;
  double fLongDlg = 0.0, fLargDlg = 0.0, fXOrigDlg = 0.0, fYOrigDlg = 0.0;

  QWidget* fBasicPage = nullptr;
  // Basic page
  QLineEdit* fCount = nullptr;
  TUpDown fCountUpDown;
  QComboBox* fSelected = nullptr;
  QLabel* fThisRectArea = nullptr;
  QLabel* fNModThisRect = nullptr;
  QLabel* fNModObject = nullptr;
  QLabel* fNModRequired = nullptr;
  // Sizes page
  QComboBox* fSelectedSizes = nullptr;
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLineEdit* fXOrig = nullptr;
  QLineEdit* fYOrig = nullptr;
  QLabel* fThisRectArea2 = nullptr;
  QLabel* fNModField = nullptr;
  QLabel* fTotalArea2 = nullptr;
  QLabel* fRequiredArea2 = nullptr;
};

}  // namespace tarvik::ui
