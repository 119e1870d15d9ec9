#pragma once
// The property dialog of a ground: a triangulated terrain of the scene. Its name and shadow casting; a new regular
// grid of a size and a number of cells; a simplification down to a wanted number of triangles; the points chosen in
// it extended to the points around them with a weight that fades with the distance; the chosen points brought to a
// typed position (the extended ones by their share).
#include <QPointer>

#include "ui/shading/objects/shd_object_form.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QToolButton;

namespace tarvik {
class TGL3DMoveGizmo;
class TGLMouseKeyboardHandlingTool;
class TGLTransversalCutTool;
class TGLGroundVerticesEditTool;
class TShdGroundObject;
}

namespace tarvik::ui {

inline constexpr int kGroundWidthId = 1;
inline constexpr int kGroundLengthId = 2;
inline constexpr int kGroundXDivId = 3;
inline constexpr int kGroundYDivId = 4;
inline constexpr int kGroundReachId = 5;
inline constexpr int kGroundWantedId = 6;
inline constexpr int kGroundPosXId = 7;
inline constexpr int kGroundShadowCastingId = 10;
inline constexpr int kGroundCommentId = 11;

class TGroundObjectForm : public TShdObjectForm {
 public:
  TGroundObjectForm(QWidget* aParent, TShdGroundObject& bObject);
  static int Run(QWidget* aParent, TShdObject& bObject);
  TShdGroundObject& Working() const;
  int WantedPolygons() const { return fWantedPolygons; }
  double Reach() const { return fExtSelDistance; }
  int EndWeight() const { return fExtSelWeight; }
  int Accent() const { return fExtSelAcc; }
  // The chosen points changed (the view's point tool tells it; the tests too): the extension made anew.
  void OnVerticesSelectionChanged();
  // The view's tools: the points' handles (a click chooses, Shift adds, Ctrl removes, a drag moves one point), the
  // move arrows on the first chosen point (the others follow by their weights), the transversal cut.
  TGLGroundVerticesEditTool* PointsTool() const { return fEditTool; }
  TGL3DMoveGizmo* PointsGizmo() const { return fPointsGizmo; }
  TGLTransversalCutTool* CutTool() const { return fCutTool; }
  QScrollBar* CutScrollBar() const { return fCutScroll; }
  // The rectangle and lasso of the view choose points, not objects.
  void SelectObjectsInRect(int aLeft, int aTop, int aRight, int aBottom, TShiftState aShift) override;
  void SelectObjectsInPath(const std::vector<QPoint>& aPoints, TShiftState aShift) override;
  void UpdateUI(bool aShift = false, bool aCtrl = false) override;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void HistoryRestored() override;
  std::vector<double> StepValues() const override;
  void SetStepValues(const std::vector<double>& aValues) override;

 private:
  void UpdateExtendedSelection();
  void Generate();
  // Every triangle turned the other way (the ground seen from below, as an imported one may come): one undo step.
  void InvertFaces();
  void Simplify();
  void ApplyPosition();
  void ResetExtendedSelection();
  // Reach 0, full weight at its end, no accentuation: the bars too, without their handlers.
  void ClearExtension();
  void PlaceOnSelection();
  void Refresh();
  void AddViewTools();
  void OnVerticesMoved();
  void ScrollCut(int aPosition);
  void ViewFacingCut();

  TGLGroundVerticesEditTool* fEditTool = nullptr;
  TGLMouseKeyboardHandlingTool* fEditHost = nullptr;
  TGL3DMoveGizmo* fPointsGizmo = nullptr;
  TGLTransversalCutTool* fCutTool = nullptr;
  QScrollBar* fCutScroll = nullptr;
  TCategoryPanel* fCutPanel = nullptr;
  std::pair<QToolButton*, QToolButton*> fXDivUpDown{}, fYDivUpDown{}, fReachUpDown{};
  QAction* fCutAction = nullptr;
  QAction* fViewCutAction = nullptr;

  double fNewWidth = 100.0;
  double fNewLength = 100.0;
  int fNewXDivisions = 10;
  int fNewYDivisions = 10;
  double fExtSelDistance = 0.0;
  int fExtSelWeight = 100;
  int fExtSelAcc = 0;
  int fWantedPolygons = 1;
  float fRefVertex[3] = {0, 0, 0};
  QLineEdit* fName = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QLabel* fCurrentPolygons = nullptr;
  QSlider* fWeight = nullptr;
  QSlider* fAccent = nullptr;
  QPushButton* fApply = nullptr;
};

}  // namespace tarvik::ui
