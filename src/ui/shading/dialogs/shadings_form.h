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
// Every change runs the variant's shading check: its finding shows in the status box, with the remedy it offers
// (taking the scene's orientations into the plane, or choosing the backtracking of the trackers); a scene that
// cannot be used (none, no field, trackers without shading) falls back to no shadings by itself. The module
// layout mode is refused on thin-film modules and on a module layout that is not ready. The Table button checks
// the distances between the fields, then opens the shading factor table window; OK offers to compute the
// tables when the chosen use needs them.
// Graph shows the iso-shading diagram of the tables. Import reads a stored scene in place of the variant's (Cancel
// gives the former one back), Export saves the scene to a file of its own, Print previews the scene's report.
#include <functional>
#include <memory>

#include "ui/framework/form_anc.h"
#include "ui/framework/whole_copy.h"
#include "ui/shading/dialogs/shadings_rules.h"
#include "util/core/error_rec.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvik {
class TObjPV;
class TPrint;
class TVCalcul;
class TShdScene;
class TPlanCapteurs;
}  // namespace tarvik

namespace tarvik::ui {

class TPerspectiveForm;
class TShdFactorTableForm;
class TIsoShadingPlotForm;
class TBacktrackingForm;

inline constexpr int kShadingsHelpTopic = 26;
inline constexpr int kShdModulesHelpTopic = 31;
inline constexpr int kShdThinObjectHelpTopic = 504;

inline constexpr int kShdCommentId = 100;
inline constexpr int kShdModulesFracId = 103;
inline constexpr int kShdThinFracId = 104;
inline constexpr int kShdUseId = 110;
inline constexpr int kShdSlowId = 111;
inline constexpr int kShdWithoutBTId = 101;
inline constexpr int kShdWithBTId = 102;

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
  // The shading check's finding as the status box shows it (tests read it).
  const tErrorRec& Check() const { return fCheck; }
  // Called with the editor before it opens (tests drive it from there).
  std::function<void(TPerspectiveForm&)> OnEditor;
  // Called with the factor table window before it opens (tests drive it from there).
  std::function<void(TShdFactorTableForm&)> OnTableWindow;
  // Called with the iso-shading window before it opens.
  std::function<void(TIsoShadingPlotForm&)> OnIsoWindow;
  // Called with the backtracking dialog before it opens.
  std::function<void(TBacktrackingForm&)> OnBacktrackingWindow;
  // The scene files' choice and save, and the report preview (unset: the program's own windows).
  std::function<int(std::unique_ptr<TObjPV>& bRead)> ChooseScene;
  std::function<int(TShdScene& bScene)> SaveScene;
  std::function<void(TPrint& bPrint)> RunPreview;
  // The time in milliseconds, which decides whether a long distance check may be switched off (unset: the
  // steady clock).
  std::function<double()> NowMs;

  // ---- The scene's files and its print ----
  // A stored scene read in place of the variant's (asked first over a scene that holds objects); Cancel of the
  // dialog gives the former scene back.
  void OnClickRead();
  // The scene saved to a file of its own, proposed under the project's name; the variant's scene is unchanged.
  void OnClickSave();
  void OnClickPrint();

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  // The constructor's group boxes, made in the order they stand (the order controls are made is the tab order).
  QGroupBox* BuildCompatibilityBox();
  QGroupBox* BuildStatusBox();
  QGroupBox* BuildCalcModeBox();
  void OnClickPerspective();
  void OnClickTable();
  void OnClickGraph();
  void OnClickUpdateOrientation();
  void OnClickBacktracking();
  // Thin-film modules cannot run the detailed mode: told, true.
  bool RefusedOnThinFilm();
  // The use chosen by a click: the module layout only when its modules and its layout allow it, else linear.
  tShdUse AllowedUse(tShdUse aUse);
  // Runs the shading check and shows its finding and what follows from it.
  void Refresh();
  // The backtracking choice just clicked, into the plane and every tracker's own plane.
  void ApplyBacktracking();
  void ShowCompatibility();
  QPushButton* HelpButton(QWidget* aParent, const char* aName, int aTopic);

  TVCalcul& fVariant;
  TShdScene& fScene;
  TPlanCapteurs* fPlane = nullptr;
  const TWholeCopy<TShdScene>& fSceneCopy;
  bool fEditorKept = false;
  bool fChanged = false;
  bool fTablesComputed = false;
  bool fPlaneEdited = false;
  bool fInRefresh = false;
  // The backtracking radio buttons: 0 none clicked since the dialog opened, 1 without, 2 with.
  uint8_t fAllBackTracking = 0;
  tErrorRec fCheck;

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
  QPushButton* fModulesFracHelp = nullptr;
  QLabel* fThinDef = nullptr;
  QPushButton* fThinFracHelp = nullptr;
  QWidget *fModulesFracUpDown = nullptr, *fThinFracUpDown = nullptr;
  QToolButton *fModulesFracUp = nullptr, *fModulesFracDown = nullptr, *fThinFracUp = nullptr, *fThinFracDown = nullptr;
  QPushButton* fExportBtn = nullptr;
  QPushButton* fPrintBtn = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fAdvice = nullptr;
  QPushButton* fUpdateBtn = nullptr;
  QRadioButton* fWithBT = nullptr;
  QRadioButton* fWithoutBT = nullptr;
  QPushButton* fBTManageBtn = nullptr;
  QPushButton* fTableBtn = nullptr;
  QPushButton* fGraphBtn = nullptr;
  QPushButton* fOverviewBtn = nullptr;
  QLabel *fPVSurf = nullptr, *fPVTilt = nullptr, *fPVAzim = nullptr;
  QLabel *fShdSurf = nullptr, *fShdTilt = nullptr, *fShdAzim = nullptr, *fSeeOverview = nullptr;
};

}  // namespace tarvik::ui
