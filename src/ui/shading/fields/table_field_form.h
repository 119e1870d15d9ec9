#pragma once
// The property dialog of one PV table with its frame: a small 3D editor of the table with three pages ahead of the
// editor's, the basic parameters (name, tilt, azimuth and base-line slope with the real orientation they give,
// the table's sizes and areas, its position, colours), the sizes of the table and the partition into module
// strings. It also edits the sample table of a zone of tables, where the zone decides the name, base line, origin
// and, when it sets its tables' tilt, the tilt.
//
// It edits a working copy as the other field dialogs do: the scene's table changes on OK only, Cancel on a change
// asks whether to keep it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/shading/fields/field_form_base.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TShdScene;
class TShdTableField;
class TShdZone;
}  // namespace tarvik

namespace tarvik::ui {

class TPartitionPage;
class TTableSizesPage;

inline constexpr int kTableCommentId = 100;
inline constexpr int kTableShadowCastingId = 101;
inline constexpr int kTableTiltId = 104;
inline constexpr int kTableAzimutId = 105;
inline constexpr int kTableBaseLineId = 106;

class TTableFieldForm : public TFieldFormBase {
 public:
  // aZone: the zone whose sample table bField is (none for a table of the scene).
  TTableFieldForm(QWidget* aParent, TShdTableField& bField, const TShdZone* aZone = nullptr);
  ~TTableFieldForm() override;

  int Execute();
  // What the 3D editor runs for a table (of the scene, or the sample of one of its zones).
  static int Run(QWidget* aParent, TShdObject& bObject);
  static std::function<void(TTableFieldForm&)>& OnOpen();

  TShdTableField& Working() const { return *fField; }
  const TShdZone* Zone() const { return fZone; }
  // The handle tool's cursor (move, or cross with a plus) kept through it.
  void UpdateUI(bool aShift = false, bool aCtrl = false) override { UpdateUIKeepingHandleCursor(aShift, aCtrl); }

 protected:
  void OnExecute() override;
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void SetTextLanguage() override;
  void Refresh() override;
  void PrepareForCompare(bool aAccepting) override;

 private:
  QWidget* BuildBasicPage();
  void Bind();
  void OnValueChanged();

  const TShdZone* fZone = nullptr;
  TShdTableField* fField = nullptr;

  QWidget* fBasicPage = nullptr;
  std::unique_ptr<TTableSizesPage> fSizes;
  QLabel* fTableWidth = nullptr;
  QLabel* fTableLength = nullptr;
};

}  // namespace tarvik::ui
