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

#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/field_form_parts.h"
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

class TRectFieldForm : public TPerspectiveForm {
 public:
  TRectFieldForm(QWidget* aParent, TShdRectField& bField);
  ~TRectFieldForm() override;

  int Execute();
  // What the 3D editor runs for a rectangular field.
  static int Run(QWidget* aParent, TShdObject& bObject);
  // Told of every dialog before it opens (tests drive it from there).
  static std::function<void(TRectFieldForm&)>& OnOpen();

  TShdRectField& Working() const { return *fField; }
  TPartitionPage& Partition() const { return *fPartition; }

  void reject() override;

 protected:
  void OnExecute() override;
  void OnAccepted() override;
  void SetTextLanguage() override;
  void StoreToHistory() override;

 private:
  QWidget* BuildBasicPage();
  QWidget* BuildSizesPage();
  void Bind();
  void OnValueChanged();
  void OnChangePVModule();
  void OnChangePage(int aIndex);
  void PickColor(bool aSurface);
  void FillRectangleCombos();
  void Refresh();
  void RebuildView();
  TShdScene* Scene() const;
  bool Differs(const TShdRectField& aRef) const;

  TShdRectField& fFieldIn;
  std::unique_ptr<TShdRectField> fFieldINForCancel;
  std::unique_ptr<TShdRectField> fField;
  std::vector<std::string> fModSizeList;
  // The module geometry as the last refresh left it: what a changed orientation or gap counts the modules by.
  TModuleGeometry fGeomBefore;
  double fLongDlg = 0.0, fLargDlg = 0.0, fXOrigDlg = 0.0, fYOrigDlg = 0.0;
  bool fClosing = false;

  QTabWidget* fTabs = nullptr;
  QWidget* fBasicPage = nullptr;
  QWidget* fSizesPage = nullptr;
  std::unique_ptr<TPartitionPage> fPartition;
  // Basic page
  QLineEdit* fComment = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QLineEdit* fCount = nullptr;
  std::pair<QToolButton*, QToolButton*> fCountUpDown;
  QComboBox* fSelected = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzimut = nullptr;
  QLabel* fThisRectArea = nullptr;
  QLabel* fTotalArea = nullptr;
  QLabel* fRequiredArea = nullptr;
  QLabel* fNModThisRect = nullptr;
  QLabel* fNModObject = nullptr;
  QLabel* fNModRequired = nullptr;
  QLabel* fX = nullptr;
  QLabel* fY = nullptr;
  QLabel* fZ = nullptr;
  QLabel* fTiltV = nullptr;
  QLabel* fAzimV = nullptr;
  QToolButton* fColorF = nullptr;
  QToolButton* fColorL = nullptr;
  // Sizes page
  QComboBox* fSelectedSizes = nullptr;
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
  QLineEdit* fXOrig = nullptr;
  QLineEdit* fYOrig = nullptr;
  QLabel* fThisRectArea2 = nullptr;
  QLabel* fNModField = nullptr;
  QLabel* fTotalArea2 = nullptr;
  QLabel* fRequiredArea2 = nullptr;
};

}  // namespace tarvik::ui
