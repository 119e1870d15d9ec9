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

#include "ui/shading/fields/field_form_base.h"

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
class TGLPolyFieldModulesTool;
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

class TPolyFieldForm : public TFieldFormBase {
 public:
  TPolyFieldForm(QWidget* aParent, TShdPolyField& bField);

  int Execute();
  static int Run(QWidget* aParent, TShdObject& bObject);
  static std::function<void(TPolyFieldForm&)>& OnOpen();

  TShdPolyField& Working() const { return *fField; }
  QTableWidget* PointsGrid() const { return fGrid; }
  // The modules placed and removed with the mouse while the field is defined by its modules.
  TGLPolyFieldModulesTool* ModulesTool() const { return fModulesTool; }
  bool ModulesToolActive() const;
  bool VerticesToolActive() const;
  // Vertex aIndex (from 0) deleted; a negative index leaves the first three. Never below three vertices.
  void DeleteVertex(int aIndex);

 protected:
  void OnExecute() override;
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void OnHandleMoved() override;
  void OnHandleMoving(int aVertex) override;
  void OnHandleDeleted(int aVertex) override;
  void OnHandleAdded(int aVertex) override;
  void SetTextLanguage() override;
  void Refresh() override;
  void RestoreWorking(const TShdObject& aKept) override;
  void OnChangePVModule() override;
  void UpdateUI(bool aShift = false, bool aCtrl = false) override;
  void UpdateGrids() override;

 private:
  QWidget* BuildBasicPage();
  QWidget* BuildSizesPage();
  void Bind();
  void OnValueChanged();
  void FillGrid();
  void OnGridEdited(int aRow, int aCol);
  void OnGridCellLeft();
  // A module added or removed in the view.
  void OnModulesChanged();
  // The module places' grid, while it shows, in place of the editor's grids.
  void ShowModuleGrid();

  TShdPolyField* fField = nullptr;
  bool fPointsGridChangeVal = false;
  bool fFillingGrid = false;
  TGLPolyFieldModulesTool* fModulesTool = nullptr;
  TGLMouseKeyboardHandlingTool* fModulesHost = nullptr;

  QWidget* fBasicPage = nullptr;
  QLabel* fTableWidth = nullptr;
  QLabel* fTableLength = nullptr;
  QLineEdit* fRowPadding = nullptr;
  QGroupBox* fPointsBox = nullptr;
  QTableWidget* fGrid = nullptr;
};

}  // namespace tarvik::ui
