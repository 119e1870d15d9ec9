#pragma once
// The property dialog of a polygonal PV field: a flat polygon in one collector plane filled with rows of modules.
// Its pages: the basic parameters (name, orientation, areas, module count, position, colours), the polygon (by its
// vertices in a grid, or by the modules, the polygon then their envelope; the reference module, its orientation,
// gaps and the shift of each row) and the partition into module strings.
//
// It edits a working copy as the other field dialogs do: the scene's field changes on OK only, Cancel on a change
// asks whether to keep it, and every change is a step of the dialog's own undo history.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/field_form_parts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TShdPolyField;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TPartitionPage;

inline constexpr int kPolyCommentId = 100;
inline constexpr int kPolyShadowCastingId = 101;
inline constexpr int kPolyTiltId = 104;
inline constexpr int kPolyAzimutId = 105;
inline constexpr int kPolyByModulesId = 121;
inline constexpr int kPolyBySummitsId = 122;
inline constexpr int kPolyModOrientId = 123;
inline constexpr int kPolyModSpacingXId = 127;
inline constexpr int kPolyModSpacingYId = 128;
inline constexpr int kPolyRowPaddingId = 129;

class TPolyFieldForm : public TPerspectiveForm {
 public:
  TPolyFieldForm(QWidget* aParent, TShdPolyField& bField);
  ~TPolyFieldForm() override;

  int Execute();
  static int Run(QWidget* aParent, TShdObject& bObject);
  static std::function<void(TPolyFieldForm&)>& OnOpen();

  TShdPolyField& Working() const { return *fField; }
  QTableWidget* PointsGrid() const { return fGrid; }
  // Vertex aIndex (from 0) deleted; a negative index leaves the first three. Never below three vertices.
  void DeleteVertex(int aIndex);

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
  void FillGrid();
  void OnGridEdited(int aRow, int aCol);
  void OnGridCellLeft();
  void Refresh();
  void RebuildView();
  TShdScene* Scene() const;
  bool Differs(const TShdPolyField& aRef) const;

  TShdPolyField& fFieldIn;
  std::unique_ptr<TShdPolyField> fFieldINForCancel;
  std::unique_ptr<TShdPolyField> fField;
  std::vector<std::string> fModSizeList;
  bool fPointsGridChangeVal = false;
  bool fFillingGrid = false;
  bool fClosing = false;

  QTabWidget* fTabs = nullptr;
  QWidget* fBasicPage = nullptr;
  QWidget* fSizesPage = nullptr;
  std::unique_ptr<TPartitionPage> fPartition;
  QLineEdit* fComment = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QLabel* fTableWidth = nullptr;
  QLabel* fTableLength = nullptr;
  QLabel* fTotalArea = nullptr;
  QLabel* fRequiredArea = nullptr;
  QLabel* fDefByModules = nullptr;
  QLabel* fNbOfModules = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzimut = nullptr;
  std::pair<QToolButton*, QToolButton*> fTiltUpDown, fAzimutUpDown;
  QLabel* fX = nullptr;
  QLabel* fY = nullptr;
  QLabel* fZ = nullptr;
  QLabel* fTiltV = nullptr;
  QLabel* fAzimV = nullptr;
  QToolButton* fColorF = nullptr;
  QToolButton* fColorL = nullptr;
  QRadioButton* fByModules = nullptr;
  QRadioButton* fBySummits = nullptr;
  QComboBox* fRefModule = nullptr;
  QLabel* fRefModuleV = nullptr;
  QLabel* fModWidth = nullptr;
  QLabel* fModLength = nullptr;
  QComboBox* fModOrient = nullptr;
  QLineEdit* fModSpacingX = nullptr;
  QLineEdit* fModSpacingY = nullptr;
  QLineEdit* fRowPadding = nullptr;
  QGroupBox* fPointsBox = nullptr;
  QTableWidget* fGrid = nullptr;
};

}  // namespace tarvik::ui
