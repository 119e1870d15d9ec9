#pragma once
// The 3D shading editor: the near-shading scene of a variant (or one shading object of a property dialog) seen and
// edited in 3D, with its tool bars, menus, right panel of trees and tool panels, status bar and the framework's
// button row of OK and Cancel (neither the default button: Enter is the view's and never closes the window).
//
// On a scene it edits a working copy: the variant answers the copy as its current scene while the window is open.
// OK ("Save and close") writes the copy back into the caller's scene; Cancel, Escape and the close box on a
// modified copy ask whether to keep the changes (Yes keeps them as OK does, No drops them, Cancel stays open), and
// any end but OK puts the variant's collector plane back as it was at opening. While the window is open the copy
// is saved every five minutes as "__auto__" + the variant's file name + ".SHD" in the data folder's "Shadings",
// written whole to a ".tmp" first. On one object the object is edited in place between its StartEdition and
// EndEdition (the property dialog keeps its own copy).
//
// A property dialog derives from it: OnExecute and the virtuals below, AddTool for its own tools, and a page
// control named "CustomTabs" whose pages come first in the right panel; one whose OK only closes names its own
// key (ButtonRow()->SetOKKey) once it has prepared its object. The commands are actions found by name
// (Action("UndoAction")); what they do is connected by the editor's command code.
#include <QPointer>

#include <array>
#include <vector>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/obj_pv_types.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/shading_history.h"
#include "ui/framework/form_anc.h"
#include "ui/shading/editor/editor_rules.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/view3d/view3d_widget.h"
#include "util/core/object_utils.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QVariantAnimation;

namespace tarvik {
class TFace;
class TAviFromBitmaps;
class TPrint;
class TPlanCapteurs;
class TShdObject;
class TShdScene;
class TSceneEditSession;
class TShdTrackerField;
class TVCalcul;
struct TShadingFactorResult;
}  // namespace tarvik

namespace tarvik::ui {

class TFlowLayout;
class TThreadProgressForm;

// The help topics of the editor.
inline constexpr int kPerspectiveHelpTopic = 27;
inline constexpr int kPerspectiveGroupsHelpTopic = 34;
// The bindings of the sun and animation panels.
inline constexpr int kShadingDateId = 10120;
inline constexpr int kSunHeightId = 10121;
inline constexpr int kSunAzimutId = 10122;
inline constexpr int kShadingTimeId = 10124;
inline constexpr int kAnimDateId = 10130;
// The auto-save's period and its retry while another window is active.
inline constexpr int kAutoSaveIntervalMs = 300000;
inline constexpr int kAutoSaveRetryMs = 1000;

// A collapsible panel of the right panel's tools page: a header button and its content.
class TCategoryPanel : public QWidget {
 public:
  TCategoryPanel(QWidget* aParent, const QString& aName);
  QWidget* Content() const { return fContent; }
  QToolButton* Header() const { return fHeader; }
  bool Collapsed() const;
  void SetCollapsed(bool aCollapsed);
  std::function<void(bool aCollapsed)> OnToggled;

 private:
  QToolButton* fHeader = nullptr;
  QWidget* fContent = nullptr;
};

class TPerspectiveForm : public TFormAnc {
 public:
  explicit TPerspectiveForm(QWidget* aParent, const QString& aName = {});
  ~TPerspectiveForm() override;

  // Cancel, Escape's twin Ctrl+Q and the close box: the question on a changed copy, then the plane given back.
  void reject() override;
  // The pop-up of one tool bar's box: its buttons shown or hidden, moved left or right past the nearest shown bar,
  // hidden whole.
  std::unique_ptr<QMenu> ToolbarMenu(QWidget* aBox);
  // The box's place in the tool bars' flow.
  int ToolbarPlace(QWidget* aBox) const;

  // ---- Runs ----
  // Modal on a whole scene (a working copy, written back on OK): mrOk or mrCancel.
  int Execute(TShdScene& bScene, TPerspectiveOptions aOptions);
  // Modal on one object, edited in place (the groups tree never shows).
  int Execute(TShdObject& bObject, TPerspectiveOptions aOptions);
  // A free window on a copy of the scene; 1 at once.
  virtual int ExecuteMDI(TShdScene& aScene, TPerspectiveOptions aOptions);
  // The preparation of a modal run on a scene without running it (the window then shows with show()): what a
  // caller that must not block uses, and the tests.
  void PrepareScene(TShdScene& bScene, TPerspectiveOptions aOptions);
  void PrepareObject(TShdObject& bObject, TPerspectiveOptions aOptions);

  // ---- What the editor's parts share ----
  QAction* Action(std::string_view aName) const;
  TView3DWidget& View() const { return *fView; }
  TShdScene* WorkingScene() const { return fShdScene.get(); }
  // A command run from the view's object menu (while it is open) rather than a tool bar, a key or the main menu.
  bool FromSceneObjectMenu() const { return fInSceneObjectMenu; }
  // The move or rotate handles taken up for the selection without their action checked, as the view's object menu
  // takes them (until the selection changes by a click).
  void StartSceneObjectMenuTool(tSelectedTool aTool);
  // The variant whose scene is edited (none for a scene or an object edited alone).
  TVCalcul* Variant() const;
  TShdScene* EditedScene() const { return fEditedShdScene; }
  TShdObject* EditedObject() const { return fObjetOmbrage; }
  TShadingHistory& History() { return fHistory; }
  TPerspectiveOptions Options() const { return fOptions; }
  tSelectedTool SelectedTool() const { return fSelectedTool; }
  // The tool held only while a key is down (stNoSelectedTool for none), and the one that acts: that one, else the
  // selected one.
  tSelectedTool TemporaryTool() const { return fTemporaryTool; }
  tSelectedTool ActiveTool() const {
    return fTemporaryTool != tSelectedTool::stNoSelectedTool ? fTemporaryTool : fSelectedTool;
  }
  QTreeView* ObjectsTree() const { return fObjectsTree; }
  QTreeView* GroupsTree() const { return fGroupsTree; }
  QTabWidget* RightPanel() const { return fRightPanel; }
  QStatusBar* StatusBar() const { return fStatusBar; }
  QLabel* StatusPanel(int aIndex) const { return fPanels[static_cast<size_t>(aIndex)]; }
  // The collapsible panel of the tools page by name ("SunPositionCP", "FieldZoneCP" ...); null for none.
  TCategoryPanel* ToolPanel(const QString& aName) const;
  // The module strings of the layout offered (ShowModulesStringsAction enabled) or not; the state rules keep it.
  void EnableModulesStrings(bool aEnabled);
  // The working copy changed (the commands call it): Cancel then asks before dropping it.
  void SetModified() { fModified = true; }
  bool Modified() const;
  // The tools of the view: inserted among them (-1: appended) and offered the events in their order.
  template <class T>
  T* AddTool(std::unique_ptr<T> aTool, int aNotifyPos = -1);

  // ---- Virtuals the dialogs override ----
  virtual void UpdateUI(bool aShift = false, bool aCtrl = false);
  virtual void UpdateGrids();
  // A new step of the history, with the selection, the zones and groups and, for one object edited alone, a copy
  // of it under kEditedObjectKey.
  virtual void StoreToHistory();
  static constexpr const char* kEditedObjectKey = "ShadingObject";
  virtual void RestoreFromHistory();
  // Rectangle and lasso selection (pixels of the view, Y downwards; the lasso's points as the lasso tool gives
  // them): Shift adds, Ctrl removes, neither replaces; objects wholly inside, or also those touching.
  virtual void SelectObjectsInRect(int aLeft, int aTop, int aRight, int aBottom, TShiftState aShift);
  virtual void SelectObjectsInPath(const std::vector<QPoint>& aPoints, TShiftState aShift);
  // The zoom rectangle's end: the view centred on it and scaled to it (nothing for an empty one).
  void ZoomToRect(int aLeft, int aTop, int aRight, int aBottom);
  // Only the objects wholly inside a rectangle or a lasso are selected ("Included"), not those touching it: the
  // choice of the Select menu as it stands (an undo brings it back with the actions).
  bool SelectIncludedObjectsOnly() const;
  // Whether the Select menu lets a selection choose the object: a ground (bifacial or not) only with "Enable
  // ground objects selection", a ground image only with "Enable ground images selection". Every selection reads
  // it: the click, the rectangle, the lasso and Select all.
  bool GroundSelectable(const TShdObject& aObject) const;
  // A drawn object the view may choose by the Select menu (never a zone of tables).
  bool SelectableInView(const TGLShdObject& aNode) const;
  virtual void UpdateTrees(bool /*aNotify*/) {}
  virtual void UpdateTreesSelections() {}

  // ---- Tools and camera ----
  void SetSelectedTool(tSelectedTool aTool);
  // Told when the tool in force changes (the tool it replaces).
  std::function<void(tSelectedTool aFrom)> OnSelectedToolChanged;
  void SetTemporaryTool(tSelectedTool aTool);
  // The camera's moves take this long (0: at once; the tests' setting).
  static int& CameraTransitionMs();
  // Whether the editor can draw on this machine (a window context, or one without a window); the reason when not.
  // The tests put a failing one in.
  static std::function<bool(std::string& bWhy)>& DrawingCheck();
  static bool CanDraw(std::string& bWhy);
  // The date and time the sun panel starts from (unset: now; the tests set a day).
  static std::function<TDate()>& Clock();
  bool CameraMoving() const;
  void ZoomOnScene();
  void ZoomOnObjects(const std::vector<TGLShdObject*>& aObjects);
  // The view framed on one face (the face of its object that a property dialog shows).
  void ZoomOnFace(const TFace& aFace);
  // The view brought onto one face without coming closer than it stood: the orthogonal scale never grows, the
  // perspective camera keeps its distance and direction to its target.
  void CentreOnFace(const TFace& aFace);
  TVector3f SunDirection() const;
  // The sun path shown as its action says, as large as the scene asks; aToggled: the action was just run.
  void UpdateSunPathDisplay(bool aToggled);
  const TGridLayout& Grids() const { return fGrids; }
  // The move and rotate handles of the selection (shown while their action is checked); their start and end
  // notifications are the commands' to record.
  TGL3DMoveGizmo* MoveGizmo() const { return fMoveGizmo; }
  TGL3DRotateGizmo* RotateGizmo() const { return fRotateGizmo; }

  // ---- Sun and animation ----
  void SetSunPosition(double aAz, double aH);
  void ApplyShades(const TShadingFactorResult* aResult);
  bool AnimationRunning() const;
  // Told at each refresh of the progress window of the day's computation (tests abort from there).
  std::function<void(TThreadProgressForm&)> OnAnimationProgress;
  // Told of that progress window before the computation starts (tests hold its reports there).
  std::function<void(TThreadProgressForm&)> OnAnimationStart;
  QScrollBar* AnimationScrollBar() const { return fAnimScroll; }

  // ---- Video ----
  // The computed day recorded as a video: one frame a step at the size of aSizeItem (720 x 480, 1280 x 720,
  // 1920 x 1080) and the frame rate for aDurationItem (3, 5, 10 s), frames made on the event loop one at a time;
  // false when there is no day or the file cannot be made (said to the user). The Abort button stops it and
  // removes the unfinished file.
  bool RecordAnimation(const QString& aFile, int aSizeItem, int aDurationItem);
  // The video file to record, asked with its checks (free space, a folder that takes it, the overwrite question);
  // empty when the user gives up.
  QString ChooseVideoFile();
  bool Recording() const;
  void AbortRecording();
  int FramesRecorded() const { return fFramesRecorded; }
  // Told when a recording ended whole (the file); unset: the user is asked whether to play it.
  std::function<void(const QString&)> OnVideoRecorded;

  // ---- Pictures ----
  // The scene drawn at aWidth x aHeight and aDpi from the view saved for its report (else the whole scene), the
  // picture brought within the screen.
  static TBitmap PrintToBitmapRDP(const TShdScene& aScene, int aWidth, int aHeight, int aDpi,
                                  int aScreenWidth = 0, int aScreenHeight = 0);
  // The view as it stands in an image file (".bmp", ".jpg", ".png"); false when it could not be drawn or written.
  bool SaveViewImage(const QString& aFile);
  // Print: the scene's report with the view as it stands for its picture, laid out and sent to the printer dialog
  // (unset: the program's print without preview; the tests look at the document instead).
  std::function<void(TPrint&)> RunPrint;
  // The view as it stands kept in the scene for the report.
  void SaveViewForReport();
  void LoadViewFromReport(bool aResizeWindow);

  // ---- Auto-save ----
  const QString& AutoSaveFile() const { return fAutoSaveFile; }
  QTimer& AutoSaveTimer() const { return *fAutoSaveTimer; }
  void OnAutoSave();
  // Whether the editor is the window the user works in (the save waits otherwise); unset: the active window.
  std::function<bool()> IsActiveForm;
  // The question before dropping a modified copy: mrYes keeps it, mrNo drops it, anything else stays open. Unset:
  // a box through the program's message service.
  std::function<int()> AskKeepModif;

  // ---- The property dialogs of the objects, by kind ----
  // A kind without a dialog keeps the property command disabled for it.
  using TPropertyDialog = std::function<int(QWidget* aParent, TShdObject& bObject)>;
  static void RegisterPropertyDialog(tObjPVType aKind, TPropertyDialog aDialog);
  static const TPropertyDialog* PropertyDialogFor(tObjPVType aKind);
  // The dialog of the conversion of fixed tables into trackers, on the template tracker (its kind and tracking
  // plane) and whether each tracker takes the axis closest to its table's (its result: 1 OK, 2 Cancel). Unset,
  // the conversion stays disabled.
  using TTrackerConversionDialog = std::function<int(QWidget* aParent, TShdTrackerField& bTemplate, bool& bClosestAxis)>;
  static TTrackerConversionDialog& TrackerConversionDialog();
  // The dialog of the groups one object belongs to, from the objects tree's menu: it changes them through the
  // session (one undo step) on its OK. Unset, the menu offers no such command.
  using TObjectGroupsDialog = std::function<int(QWidget* aParent, TShdObject& bObject, TSceneEditSession& bSession)>;
  static TObjectGroupsDialog& ObjectGroupsDialog();
  // The view's menu of the selected objects (a right click in the view), its commands as their actions allow them.
  std::unique_ptr<QMenu> SceneObjectMenu();
  // Before the scene's menu opens at aAt (view pixels): what the right click hit becomes the selection.
  void SelectForContextMenu(QPoint aAt);
  // Before a dialog or a menu takes the mouse: the move and rotate handles let go. A drag under way ends as its
  // release would (the move so far is its undo step, the shades computed go), never left running behind the window.
  void LetGoOfHandles();
  // Opens the property dialog of the first selected object; false when none applies.
  bool EditSelectedObject();

  // Told when the selection of objects changes; told when a click in the view leaves a face selected (the first
  // selected face is then GetSelectedPVFace).
  std::function<void()> OnObjectSelected;
  std::function<void()> OnFaceSelected;
  PFace GetSelectedPVFace() const;

 protected:
  void OnExecute() override;
  int CanClose() override;
  // The editor's display choices made the user's preferences, and the preferences file written.
  void KeepRenderPreferences();
  // What every way out runs first, OK or not: the display choices kept, a drawing in progress dropped.
  void BeforeClosing();
  void OnAccepted() override;
  void SetTextLanguage() override;
  void resizeEvent(QResizeEvent* aEvent) override;
  // The tool bars (shown, place, buttons), the right panel and the display toggles of the last closing.
  void LoadUIPrefsItems(const TUIPrefs& aPrefs) override;
  void SaveUIPrefsItems(TUIPrefs& bPrefs) const override;
  void LoadUIPrefs() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // A modal window opened from the editor (a property dialog, a question) has closed and left no window active:
  // the editor is the user's window again, its shortcuts with it (Ctrl+Z, Ctrl+Y...).
  bool event(QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  // The pages of a descendant's "CustomTabs" page control moved ahead into the right panel.
  void TakeCustomTabs();
  // The actions and tool bars as the options offer them.
  void ApplyOptions();
  void UpdateToolbarsLayout();
  // The state the rules read, gathered from the window and the scene.
  TEditorState GatherState(bool aShift, bool aCtrl) const;
  void ApplyActionStates(const TActionStates& aStates);
  // At opening: the module strings offered only for a scene of a variant whose layout has its strings and passes its
  // check; shown at once when the user left them shown.
  void OpenModulesStrings();
  // A tool bar of a descendant's own actions, placed after the editor's (its caption a text key).
  QToolBar* AddCustomToolbar(const QString& aName, const char* aCaption, std::initializer_list<QAction*> aActions);
  // An action a descendant does not offer, whatever the options say.
  void HideAction(std::string_view aName);
  // A dialog that owns the object it runs on lets go of it before freeing it: its edition ends, and neither the
  // view nor this destructor reach it again.
  void ReleaseEditedObject();
  bool fRestrictSelectionToPVFaces = false;
  bool fForceInstantCameraTransition = false;

 private:
  void BuildActions();
  bool GroupHasChecked(int aGroup) const;
  void BuildMenus();
  void BuildToolbars();
  void BuildRightPanel();
  void BuildSunPanels();
  void ConnectViewActions();
  // The actions that write the view or the animation out: to a file, the report, the printer, the clipboard.
  void ConnectOutputActions();
  void AttachScene(TShdScene* aScene);
  void StartCameraMove(const TViewCamera& aTarget);
  void StandardView(std::string_view aView);
  // The view along the normal of the one selected face, centred on it.
  void NormalToFaceView();
  void AfterViewChange();
  void ZoomBy(bool aIn);
  // The camera centred on the box and scaled to it.
  void ZoomOnBox(const TAABB& aBox);
  void ShowToolbarsPopup(const QPoint& aAt);
  void ShowMoreToolbars();
  void FitStatusPanels();
  void UpdateSceneStatistics();
  void OnSelectionChangedInView();
  void FollowSunWithCamera(bool aWasFromSun);
  // The tooltip of the object under the pointer: its name and origin.
  void HoverTooltip(QPoint aAt);
  void ApplySunPosition();
  // The date or time typed: the angles shown follow the sun of the site at that moment.
  void OnChangeTime();
  void StepHalfHour(bool aForward);
  void StepTenDays(bool aForward);
  void StartAnimation();
  void AnimationTick();
  void ShowAnimationStep(int aStep);
  // The information box of the sun position shown: date, sun height and azimuth, shading factors.
  void ShowSunInformation();
  // The scene's day plot painted into the animation panel's image (cleared without one).
  void PaintDayPlot();
  double SunriseHour(const TDate& aDate) const;
  double SunsetHour(const TDate& aDate) const;

  std::map<std::string, QAction*, std::less<>> fActions;
  TPerspectiveOptions fOptions;
  TOptionsLayout fLayout;
  TShdScene* fEditedShdScene = nullptr;
  std::unique_ptr<TShdScene> fShdScene;
  TShdObject* fObjetOmbrage = nullptr;
  TPlanCapteurs* fPlanCapteurs = nullptr;
  const TObjPV* fCurrentSceneBefore = nullptr;
  bool fSetCurrentScene = false;
  bool fModified = false;
  bool fFixedBorder = false;  // the options give no resizing
  QPushButton* fTenDaysButtons[2] = {nullptr, nullptr};  // ten days back, on
  bool fUnmodifiedAtOpen = true;
  TShadingHistory fHistory;
  tSelectedTool fSelectedTool = tSelectedTool::stSelect;
  tSelectedTool fTemporaryTool = tSelectedTool::stNoSelectedTool;
  tSelectedTool fSceneObjectMenuTool = tSelectedTool::stNoSelectedTool;
  bool fInSceneObjectMenu = false;
  TGridLayout fGrids;
  double fSunPathDiameter = 0;  // of the sun path drawn, 0 before any
  TGLRectangleSelectionLayer* fRectLayer = nullptr;
  TGLLassoSelectionLayer* fLassoLayer = nullptr;
  TGLMouseKeyboardHandlingTool* fMeasureDistance = nullptr;
  TGLMouseKeyboardHandlingTool* fMeasureAngle = nullptr;
  TGL3DMoveGizmo* fMoveGizmo = nullptr;
  TGL3DRotateGizmo* fRotateGizmo = nullptr;
  QString fAutoSaveFile;
  QTimer* fAutoSaveTimer = nullptr;
  // Widgets
  TView3DWidget* fView = nullptr;
  QMenuBar* fMenuBar = nullptr;
  QWidget* fToolbarsPanel = nullptr;
  TFlowLayout* fToolbarsFlow = nullptr;
  std::vector<QToolBar*> fToolbars;
  QToolButton* fMoreToolbarsBtn = nullptr;
  QToolBar* fHelpToolbar = nullptr;
  QTabWidget* fRightPanel = nullptr;
  QPushButton* fToggleRightPanel = nullptr;
  QTreeView* fObjectsTree = nullptr;
  QTreeView* fGroupsTree = nullptr;
  QWidget* fGroupsBox = nullptr;  // the groups tree with its tool bar
  QWidget* fToolsPage = nullptr;
  QWidget* fReferentialPage = nullptr;
  std::map<QString, TCategoryPanel*> fToolPanels;
  QStatusBar* fStatusBar = nullptr;
  std::array<QLabel*, 6> fPanels{};
  // Camera moves
  QVariantAnimation* fCameraAnim = nullptr;
  TViewCamera fCameraFrom, fCameraTo;
  QPoint fMouseAt;
  bool fMiddleDrag = false;
  bool fRightPressOnDrawing = false;  // the last right press came while a drawing was under way
  // Sun and animation
  QRadioButton* fSunByTime = nullptr;
  QRadioButton* fSunByAngles = nullptr;
  QDateEdit* fShadingDate = nullptr;
  QTimeEdit* fShadingTime = nullptr;
  QLineEdit* fSunHeightEdit = nullptr;
  QLineEdit* fSunAzimutEdit = nullptr;
  QDateEdit* fAnimDatePicker = nullptr;
  QComboBox* fStepDuration = nullptr;
  QScrollBar* fAnimScroll = nullptr;
  QLabel* fFactOmbrImage = nullptr;
  static constexpr int kAnimInfoRows = 5;
  QLabel* fAnimInfo[kAnimInfoRows] = {};
  QTimer* fAnimTimer = nullptr;
  // Video
  QWidget* fVideoBox = nullptr;
  QComboBox* fVideoSize = nullptr;
  QComboBox* fVideoDuration = nullptr;
  QLabel* fVideoProgress = nullptr;
  QPushButton* fVideoAbort = nullptr;
  QTimer* fRecordTimer = nullptr;
  std::unique_ptr<TAviFromBitmaps> fAvi;
  QString fVideoFile;
  int fRecordStep = 0, fFramesRecorded = 0, fVideoW = 0, fVideoH = 0;
  bool fFrameErrorTold = false;  // a frame not captured, told in this recording
  void RecordTick();
  void EndRecording(bool aWhole);
  int fAnimNextStep = 0;
  double fHSolDlg = 30 * 0.01745329, fAzSolDlg = 20 * 0.01745329;
  TDate fDateDlg{}, fTimeDlg{}, fAnimDate{};
};

template <class T>
T* TPerspectiveForm::AddTool(std::unique_ptr<T> aTool, int aNotifyPos) {
  return View().Tools().Add(std::move(aTool), aNotifyPos);
}

}  // namespace tarvik::ui
