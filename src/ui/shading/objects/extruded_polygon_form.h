#pragma once
// The property dialog of an extruded polygon: a plan of any shape raised vertically by a height. Its name, height,
// shadow casting and colour, and its points in a grid of coordinates: a value typed in the empty last row adds a
// point, a click on a point's delete cell removes it, a click on the header's removes every point after the third.
// The plan never goes below three points.
#include "ui/shading/objects/shd_object_form.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace tarvik {
class TShdExtrudedPolygon;
}

namespace tarvik::ui {

inline constexpr int kExtrudedHelpTopic = 28;
inline constexpr int kExtrudedShadowCastingId = 1;
inline constexpr int kExtrudedCommentId = 100;
inline constexpr int kExtrudedHeightId = 101;

class TShdExtrudedPolygonForm : public TShdObjectForm {
 public:
  TShdExtrudedPolygonForm(QWidget* aParent, TShdExtrudedPolygon& bObject);
  static int Run(QWidget* aParent, TShdObject& bObject);
  TShdExtrudedPolygon& Working() const;
  QTableWidget* PointsGrid() const { return fGrid; }
  // Point aIndex (from 0) removed, -1 every point after the third; nothing at three points or fewer.
  void DeleteVertex(int aIndex);

 protected:
  void OnExecute() override;
  // The window's kept display toggles, then the cardinal directions put away: a single object's plan is drawn
  // without them.
  void LoadUIPrefsItems(const TUIPrefs& aPrefs) override;
  void SetTextLanguage() override;
  void HistoryRestored() override;
  // The points' handles: dragged in the plan, added on an edge, removed by a right click (never below three).
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void HandleChanged(bool aDone) override;
  void HandleDeleted(int aVertex) override { DeleteVertex(aVertex); }

 private:
  void FillPointsGrid();
  void OnCellEdited(int aRow, int aColumn);
  void Changed();
  void Refresh();
  QLineEdit* fComment = nullptr;
  QLineEdit* fHeight = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QToolButton* fColorF = nullptr;
  QTableWidget* fGrid = nullptr;
  bool fFilling = false;
};

}  // namespace tarvik::ui
