#pragma once
// The near shadings of a variant: whether and how its 3D scene is used in the simulation (no shadings, linear,
// by module strings, by the module layout on a grid system), the calculation mode (fast from the factor tables,
// slow in the simulation), the electrical fractions of module strings and of thin objects, the scene's
// description and a summary of what it holds. Its large button opens the 3D editor on the scene.
//
// The dialog edits the variant's scene in place, from the first click on, and the editor may rewrite it whole.
//   OK      keeps the scene: the variant's simulation parameters are flagged edited when the use, the mode, the
//           fractions or the description changed (the scene compares itself with its state at opening); Changed()
//           tells the caller whether anything did, the editor's accepted edits included. A wrong fraction keeps
//           the dialog open on it.
//   Cancel  (Escape, the close box) gives back the scene and its collector plane whole as they were at opening:
//           3D edits accepted in the editor are undone too.
// The factor tables, the graph, the import and export of the scene, its print and the backtracking choice are
// shown disabled for now.
#include <functional>

#include "ui/framework/form_anc.h"
#include "ui/framework/whole_copy.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TVCalcul;
class TShdScene;
class TPlanCapteurs;
}  // namespace tarvik

namespace tarvik::ui {

class TPerspectiveForm;

inline constexpr int kShadingsHelpTopic = 26;

inline constexpr int kShdCommentId = 100;
inline constexpr int kShdModulesFracId = 103;
inline constexpr int kShdThinFracId = 104;
inline constexpr int kShdUseId = 110;
inline constexpr int kShdSlowId = 111;

class TShadingsForm : public TFormAnc {
 public:
  // aScene is the variant's scene (the caller creates an empty one for a variant without).
  TShadingsForm(QWidget* aParent, TVCalcul& bVariant, TShdScene& bScene);
  ~TShadingsForm() override;

  using TFormAnc::Execute;
  // The dialog over the variant's scene, run modally: mrOk or mrCancel. aPrepare (tests) sees the dialog before it
  // opens; bChanged tells whether OK kept a change.
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr,
                     const std::function<void(TShadingsForm&)>& aPrepare = {});

  bool Changed() const { return fChanged; }
  // Called with the editor before it opens (tests drive it from there).
  std::function<void(TPerspectiveForm&)> OnEditor;

 protected:
  void OnExecute() override;
  void OnAccepted() override;
  void SetTextLanguage() override;

 private:
  void OnClickPerspective();
  void Refresh();

  TVCalcul& fVariant;
  TShdScene& fScene;
  TPlanCapteurs* fPlane = nullptr;
  const TWholeCopy<TShdScene>& fSceneCopy;
  bool fEditorKept = false;
  bool fChanged = false;

  QLineEdit* fComment = nullptr;
  QLabel* fSummary = nullptr;
  QPushButton* fPerspectiveBtn = nullptr;
  QButtonGroup* fUse = nullptr;
  QWidget* fUseFrame = nullptr;
  QRadioButton* fModLayoutRadio = nullptr;
  QButtonGroup* fSpeed = nullptr;
  QWidget* fSpeedFrame = nullptr;
  QRadioButton* fFastRadio = nullptr;
  QLineEdit* fModulesFrac = nullptr;
  QLineEdit* fThinFrac = nullptr;
};

}  // namespace tarvik::ui
