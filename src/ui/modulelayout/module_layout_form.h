#pragma once
// The editor of a variant's module layout: the modules placed on the tables of the near-shading scene, drawn as a
// plan, with the array's counts and the layout's checks above them. It edits the variant's own layout in place;
// Cancel, Escape and the close box give back the layout and the scene as they were at opening, and OK marks the
// layout as a changed simulation input only when it differs from that copy.
//
// The pages follow the layout's state (ml_editor_rules.h): the electrical page once every module is placed, the
// Shadings 3D page once every module is attributed and the strings check clean, the IV page once the shades are
// computed. The Shadings 3D page computes the shades of one clear day on a worker thread under the progress window
// (an abort leaves the layout and the scene as they were) and steps through the day's results; the IV page shows
// the curves and factors of one inverter input at the step shown, and the rule of the linear shading (shaded corners,
// or the exact shaded areas the editor opens on). That rule is no simulation input (the simulation always takes the
// exact areas): OK keeps the user's choice as an edit to save, without invalidating the variant's results.
#include <array>
#include <functional>
#include <memory>

#include <QPoint>
#include <QString>

#include "plot/engine/mouse_label.h"
#include "ui/framework/form_anc.h"
#include "ui/modulelayout/ml_editor_rules.h"
#include "ui/modulelayout/ml_mouse_rules.h"
#include "ui/modulelayout/ml_shading_rules.h"
#include "ui/modulelayout/ml_view3d.h"

class QAction;
class QBoxLayout;
class QEvent;
class QPoint;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QScrollBar;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace tarvik {
class TInvCircuit;
class TInvCircuitPlot;
class TShdFactorDayPlot;
struct TShadingFactorResult;
class TModule;
class TMLTable;
class TModuleLayout;
class TMLTablesPlot;
class TShdScene;
class TSubArray;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// Help topics of the editor's help buttons (its own topic is 530).
inline constexpr int kMLMechanicalHelpTopic = 531;
inline constexpr int kMLElectricalHelpTopic = 532;
inline constexpr int kMLAutoAttribHelpTopic = 533;
inline constexpr int kMLShadingsHelpTopic = 534;
inline constexpr int kMLIVCurvesHelpTopic = 535;
inline constexpr int kMLProceduresHelpTopic = 537;

class TOrientDrawView;
class TScaleUpDown;
class TMLStringsAttribForm;
class TThreadProgressForm;
class TPVModule_IVShadingForm;

// Binding ids of the editor (the all-tables page's controls).
inline constexpr int kMLShowOrientId = 102;
inline constexpr int kMLSpacingXId = 114, kMLSpacingYId = 115;
inline constexpr int kMLLandscapeId = 121, kMLPortraitId = 122;
inline constexpr int kMLFromLeftId = 123, kMLCentredHId = 124, kMLFromRightId = 125;
inline constexpr int kMLFromBottomId = 126, kMLCentredVId = 127, kMLFromTopId = 128;
inline constexpr int kMLNamesDontShowId = 104;  // 104 to 107: the names written over the tables, 0 to 3
inline constexpr int kMLRowPaddingId = 116;
inline constexpr int kMLShowStringNumbersId = 201;
inline constexpr int kMLShdDateId = 401, kMLShowShdFactId = 402, kMLShowRelLossId = 403;
// How the linear shading finds a sub-module's shaded area: from its shaded corners (fast) or from the shades'
// outlines (slow, exact).
inline constexpr int kMLLinShdCornersId = 404, kMLLinShdGeometricId = 405;
// The bit of the layout's Calcul that shows relative losses instead of shading factors.
inline constexpr uint8_t kMLBitRelativeLosses = 12;
// The day's steps, in minutes.
inline constexpr int kMLShdStepMinutes = 15;

class TModuleLayoutForm : public TFormAnc {
 public:
  // aVariant holds the layout (its ModuleLayout must exist).
  TModuleLayoutForm(QWidget* aParent, TVCalcul& bVariant);
  ~TModuleLayoutForm() override;
  // Cancel, Escape and the close box: the string check of the layout edited and of the one at opening go to the
  // developer's log before the copies are given back, and again after.
  void reject() override;

  // Runs the editor modally. What the variant or its scene refuses outright (no field in the scene, a scene that
  // cannot be computed, partial shading factors, a fatal error of the variant, shingled modules the user will not
  // see as twin half-cell ones) is told, or asked, once before the window shows; a refusal opens nothing and gives
  // mrCancel, the layout and the scene as they were (a layout the variant refuses taken out of the simulation).
  int Execute();

  // The full refresh after every change: the state, the info lines, the pages and the plot.
  void StoreVariables();

  // Whether OK found the layout changed (and so flagged it for the simulation).
  bool Changed() const { return fChanged; }
  const TModuleLayout& LayoutAtOpening() const;

  // For tests and the screenshots: the controls a user works with.
  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(tMLPage aPage) const { return fPageWidgets[static_cast<size_t>(aPage) - 1]; }
  bool PageShown(tMLPage aPage) const;
  tMLPage ActivePage() const;
  QLabel* PlacementLabel() const { return fToBePositioned; }
  // The three lines labelling the module under the pointer (empty off the tables).
  const QString& ModuleLabel() const { return fModuleLabel; }
  QLabel* ModuleLabelBox() const { return fMouseLabelBox; }
  QLabel* AttributionLabel() const { return fToBeAssigned; }
  QLabel* InfoLabel() const { return fGeneralInfo; }
  QLabel* WarningLabel() const { return fWarning; }
  // The all-tables page's Set and Suppress buttons.
  QPushButton* SetModulesButton() const { return FillSetButton(tMLFillScope::All); }
  QPushButton* SuppressModulesButton() const { return FillSupprButton(tMLFillScope::All); }
  // The tables box: the table the mechanical page shows and edits, and its arrows to the next (up) and previous
  // table.
  QComboBox* MLTablesCombo() const { return fMLTables; }
  QToolButton* MLTablesArrow(bool aNext) const { return fMLTablesArrows[aNext ? 0 : 1]; }
  // The module arrangement's inner pages: every table, the tables chosen, the orientation shown. The spacing,
  // orientation and filling fields are bound to the page in view (Control<QLineEdit>(id) gives the edit of the page in view).
  QTabWidget* SetModulesPages() const { return fSetModulesPages; }
  QWidget* FillPage(tMLFillScope aScope) const { return fFill[static_cast<size_t>(aScope)].Page; }
  QPushButton* FillSetButton(tMLFillScope aScope) const { return fFill[static_cast<size_t>(aScope)].Set; }
  QPushButton* FillSupprButton(tMLFillScope aScope) const { return fFill[static_cast<size_t>(aScope)].Suppr; }
  // Add row, add column, suppress row, suppress column (0 to 3) of a page.
  QPushButton* FillRowColButton(tMLFillScope aScope, int aWhich) const {
    return fFill[static_cast<size_t>(aScope)].RowCol[static_cast<size_t>(aWhich)];
  }
  tMLFillScope ActiveFillScope() const;
  // The names written over the tables: the tool bar's action shows or hides their group.
  QAction* TablesNamesAction() const { return fTablesNames; }
  QGroupBox* NamesGroup() const { return fNamesGroup; }
  QPushButton* MatchAllButton() const { return fMatchAll; }
  QPushButton* MatchSelectionButton() const { return fMatchSel; }
  // Whether a table's size changed so that the scene's fields no longer match it.
  bool Is3DModified() const { return fIs3DModified; }
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  QPushButton* CancelButton() const { return ButtonRow()->CancelButton(); }
  QAction* ZoomInAction() const { return fZoomIn; }
  QAction* ZoomOutAction() const { return fZoomOut; }
  QAction* SaveImageAction() const { return fSaveImage; }
  QComboBox* ShowOrientCombo() const { return fShowOrient; }
  QLabel* ShowOrientLabel() const { return fShowOrientLabel; }
  QPushButton* FromShadings3DButton() const { return fFromShadings3D; }
  QLabel* TablesInfoLabel() const { return fTablesInfo; }
  TOrientDrawView* TablesView() const { return fTablesView; }
  TMLTablesPlot& TablesPlot() const { return *fPlot; }
  // The tables plot's window on its two axes.
  TMLAxisWindow AxisX() const;
  TMLAxisWindow AxisY() const;

  // Zooms the tables plot one step in or out (the tool bar's and the wheel's actions).
  void OnClickZoomAv();
  void OnClickZoomArr();
  // Writes the tables plot as a picture, its kind by the file's extension (PNG, JPEG or BMP); false when not
  // written (an unknown extension included).
  bool SavePicture(const QString& aFile);
  // Asks for a file and saves the picture there.
  void OnClickSavePictureBtn();

  // The electrical page: the strings tree (an inverter input per top node, a string per child), the swap mode
  // and the automatic attribution's window.
  QTreeWidget* StringsTree() const { return fStringsTree; }
  QAction* SwapModulesAction() const { return fSwapModules; }
  QAction* DeselectAllAction() const { return fDeselectAll; }
  QPushButton* AutoAttributionButton() const { return fAutoAttr; }
  bool DragModuleAttrib() const { return fDragModuleAttrib; }
  TMLStringsAttribForm* StringsAttribForm() const { return fStringsAttribForm; }
  // Module aNoModule of table aNoTable given string aNoStringGlob (0: the string chosen in the tree); a refusal is
  // told. True when given.
  bool SetStringValues(int32_t aNoTable, int32_t aNoModule, int32_t aNoStringGlob = 0);
  // The module's string taken away. True when it had one, where a result that is always false would do: a stroke
  // refreshes the editor only after a module that changed, so that passing over free modules repaints nothing.
  bool RemoveStringValues(int32_t aNoTable, int32_t aNoModule);
  // The automatic attribution's window beside the editor (a second one takes the first one's place).
  void OnClickAutoAttribution();
  // Where the editor tells a refusal (caption, text); unset: a warning box.
  std::function<void(const QString&, const QString&)> Tell;
  // Where the editor asks a question (caption, text; true for Yes); unset: a question box.
  std::function<bool(const QString&, const QString&)> Ask;
  // The tables built again from the scene's fields, emptied of their modules (asked by the opening checks when
  // the tables and the scene's fields do not match).
  void OnClickGetMLTablesFrom3D();

  // The Shadings 3D page: the day, the Calculate button, the hour scroll bar and the step's values.
  QDateEdit* ShadingDate() const { return fShdDate; }
  QPushButton* CalculateShadesButton() const { return fShdCalculate; }
  QScrollBar* HourScrollBar() const { return fShdHour; }
  // The tables drawing's scroll bars, shown while a zoom leaves part of the drawing out.
  QScrollBar* TablesHScrollBar() const { return fTablesHScroll; }
  QScrollBar* TablesVScrollBar() const { return fTablesVScroll; }
  QLabel* ShadingTimeLabel() const { return fShdTime; }
  QLabel* GlobPlaneLabel() const { return fGlobPlane; }
  // A result row's value: of the whole system, or of the inverter input (always empty).
  QLabel* ShadingValue(tMLShdRow aRow, bool aSystem) const;
  QLabel* ShadingRowCaption(tMLShdRow aRow) const { return fShdRowCaptions[static_cast<size_t>(aRow)]; }
  QRadioButton* ShowRelativeLossesRadio() const { return fShowRelLoss; }
  // The shades of the chosen day computed on a worker thread under the progress window; an abort or a failure
  // leaves the layout and the scene as they were. The steps then run along the hour scroll bars.
  void OnClickCalculate3DShades();
  // Given the progress window before it runs (tests answer its questions).
  std::function<void(TThreadProgressForm&)> OnProgressWindow;

  // The inverter input whose curves and factors are shown, chosen in either of two boxes with the same lines (a
  // header per sub-array, a line per input): on the Shadings 3D page and on the IV page; each with arrows to the
  // line above or below (headers passed over). A choice moves the table selection to the input's first table.
  QComboBox* ShdInvCircuitsCombo() const { return fShdInvCircuits; }
  QToolButton* InvCircuitArrow(bool aShadingsPage, bool aUp) const;
  // The IV page: the inverter input chosen, its curves, the step's irradiances and factors.
  QComboBox* InvCircuitsCombo() const { return fInvCircuits; }
  QScrollBar* IVHourScrollBar() const { return fIVHour; }
  QRadioButton* LinShadingsRadio(bool aGeometric) const { return aGeometric ? fLinShdGeometric : fLinShdCorners; }
  QPushButton* PlotIVModeButton() const { return fPlotIVMode; }
  // The IV plot's Y scale one step up or down (kept until the IV page's hour moves).
  TScaleUpDown* IVScaleYUpDown() const { return fIVScaleY; }
  QLabel* DiffuseRatioLabel() const { return fIVDiffGlob; }
  QLabel* IVValueLabel(const char* aName) const;
  TInvCircuitPlot& IVPlot() const { return *fIVPlot; }
  TOrientDrawView* IVView() const { return fIVView; }
  // The day's losses plot of the Shadings 3D page: the scene's day plot (none before a day is computed).
  const TShdFactorDayPlot* DayShadingPlot() const;
  TOrientDrawView* DayShadingView() const { return fDayView; }

  // The 3D view of the layout: opened and hidden by its button, which stays disabled without a maker. The maker
  // is the one the 3D editor registers for every editor; a test may give its own before the editor opens.
  static TMLView3DMaker& RegisteredView3DMaker();
  TMLView3DMaker View3DMaker;
  QPushButton* Open3DSceneButton() const { return fOpen3D; }
  TMLView3D* View3D() const { return fView3D.get(); }
  void OnClickOpen3DScene();
  // Erase def.: the tables built again from the scene as it was at opening, emptied of modules, strings and
  // shades; the scene no longer computes the electrical shading from the layout.
  QPushButton* EraseButton() const { return fErase; }
  // Print: the print dialog over the layout's print pages (TModuleLayoutPrintForm), which previews them; a failure
  // of the dialog is logged and passed on.
  QPushButton* PrintButton() const { return fPrint; }
  // System overview: the entries read back (a wrong one stops it), then the variant's summary window over the
  // editor. Shown for grid-connected and DC-grid systems only.
  QPushButton* SystemOverviewButton() const { return fOverview; }
  void OnClickOverview();
  // The shading of one module (table aNoMLTable, module aNoModule, from 1) at the step shown, in its own window
  // beside the editor; a second one takes the first one's place. Opened by a right click on the Shadings 3D page.
  void UpdateIVShadingsForm(int32_t aNoMLTable, int32_t aNoModule);
  TPVModule_IVShadingForm* IVShadingForm() const { return fIVShadingForm.get(); }
  void OnClickPrint();
  void OnClickErase();

 protected:
  void OnExecute() override;
  void ModelGivenBack() override;
  void OnAccepted() override;
  void SetTextLanguage() override;
  void wheelEvent(QWheelEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  std::string StringChecksText(const TModuleLayout& aAtOpen);
  void LogStringChecks(const char* aWhen);
  // The window, in the order of its parts (that of the keyboard's focus too): the array's figures, the tables'
  // list, the pages; the tool bar, the names, the orientation shown, the drawings and the information panel; the
  // buttons.
  void BuildWindow();
  QGroupBox* BuildGeneralBox();
  // A page's explanation (aKey), word-wrapped.
  QLabel* InfoLabel(QWidget* aParent, const char* aName, const char* aKey);
  // The selected table's figures, the modules' arrangement on the tables, the matching to the 3D scene.
  void BuildMechanicalPage();
  // The module's sub-modules, the automatic attribution and the strings' tree.
  void BuildElectricalPage();
  QToolBar* BuildTablesToolBar();
  // The tables' drawing with its scroll bars, and the IV curves that take its place on the IV page.
  void BuildDrawings(QVBoxLayout* aRight);
  QWidget* BuildInfoPanel();
  void AddButtons(QVBoxLayout* aRoot);
  // A page left only when its checks let it; the page entered shows afresh.
  void ConnectPages();
  void BindFields();
  // On a screen too low for the whole left column, the column goes into a scroll area: the plot and the buttons
  // stay in view. Nothing changes on a screen that has the room.
  void HoldTheWidestPage();
  void ScrollSideColumnIfTooHigh();
  void OnClickSetModules(tMLFillScope aScope);
  void OnClickSupprModules(tMLFillScope aScope);
  void OnClickMatchTablesToModulesAll();
  void OnClickMatchTablesToModulesSel();
  // Add row (0), add column (1), suppress row (2), suppress column (3) on the tables the page concerns: the four
  // row and column handlers are one routine, as they share every step but the change made.
  void OnTableEdit(tMLFillScope aScope, int aWhich);
  void OnClickAddRow(tMLFillScope aScope) { OnTableEdit(aScope, 0); }
  void OnClickAddColumn(tMLFillScope aScope) { OnTableEdit(aScope, 1); }
  void OnClickSupprRow(tMLFillScope aScope) { OnTableEdit(aScope, 2); }
  void OnClickSupprColumn(tMLFillScope aScope) { OnTableEdit(aScope, 3); }
  // The tables box and the module arrangement's pages (module_layout_tables.cpp).
  struct TMLFillControls {
    QWidget* Page = nullptr;
    QLineEdit* SpacingX = nullptr;
    QLineEdit* SpacingY = nullptr;
    QLineEdit* RowPadding = nullptr;  // the selection page's only
    QWidget* RowPaddingRow = nullptr;
    std::array<QRadioButton*, 2> Orient{};
    std::array<QRadioButton*, 6> Fill{};
    std::array<QGroupBox*, 2> FillGroups{};
    QPushButton* Set = nullptr;
    QPushButton* Suppr = nullptr;
    std::array<QPushButton*, 4> RowCol{};
  };
  QGroupBox* BuildTablesBox();
  void FillMLTablesComboB(int32_t aNoSel);
  // Selects table aNo (kept within the tables); with aComboUpdate the box and the orientation shown follow it.
  // aSetVisible scrolls the drawing's vertical axis to bring the table into view.
  int32_t OnChangeMLTableSel(int32_t aNo, bool aComboUpdate, bool aSetVisible);
  void ShowTableInPlot(int32_t aNo);
  void OnClickMLTablesUpDown(bool aNext);
  void SyncMLTablesCombo();
  void BuildFillPage(tMLFillScope aScope);
  void BindFillPage(tMLFillScope aScope);
  void StoreVarFillPages(bool aCanEdit);
  void OnChangeSetModulesPageControl();
  bool FillConcerns(tMLFillScope aScope, const TMLTable& aTable, int32_t aNo) const;
  bool SetModulesConcerns(tMLFillScope aScope, const TMLTable& aTable, int32_t aNo) const;
  void BuildNamesGroup(QBoxLayout* aColumn);
  void BindNamesGroup();
  void SetNamesTexts();
  void OnClickShowNames();
  void OnClickApplyNames();
  void ShowGeneral();
  // The selected table's name, position, area and module size; the electrical page's module properties.
  void ShowTableInfo();
  const TSubArray* StringsTreeSubArray(const TInvCircuit& aInput) const;
  void StoreVarElectrical();
  void DeselectAllActionExecute();
  void RepaintTables();
  void ApplyZoom(double aZoom);
  // The bars follow the drawing's window (values set here fire nothing); a bar moved by the user moves the window.
  void SyncTablesScrollBars();
  void OnChangeMLTablesPlotScrollB(bool aVertical);
  void SetPageShown(tMLPage aPage, bool aShown);
  // The mouse on the tables plot (pixels of the drawing).
  void OnMouseDown(QPoint aAt, tMLButton aButton, bool aCtrl);
  void OnMouseMove(QPoint aAt);
  void OnMouseUp(QPoint aAt);
  // The table and module under a pixel of the drawing (0 when none).
  void ModuleUnder(QPoint aAt, int32_t& aNoTable, int32_t& aNoModule) const;
  void FillStringsTree();
  void PaintStringsTree();
  void StringsTreeNodeClick(QTreeWidgetItem* aItem);
  void StringsTreeDblClick();
  void OnClickDragModuleAttrib();
  void TellUser(const QString& aCaption, const QString& aText);
  void TellExcessModules();
  void ShowModuleLabel(QPoint aAt);
  void HideModuleLabel();
  QString GetInverterMPPTStringLabel(const TModule& aModule) const;
  // The titles of an inverter input: its inverter (and MPPT) number; with its sub-array and orientation.
  QString InvMPPTTitle(const TInvCircuit& aInput) const;
  QString StringsInvFullTitle(const TInvCircuit& aInput, int32_t aNoOrient) const;
  // The title of a strings tree row's input, at the row's orientation; empty for a row without input.
  QString StringsTreeInvTitle(const TNodeData& aNodeData) const;
  void StringsTreeAfterPaint();
  // The captions made of several texts, set again at every texting.
  void SetComposedCaptions();
  void BuildShadingPages();
  // One step of the day: the hour bar that moved (none after the day's computation).
  void OnChangeHour(QScrollBar* aSender);
  // The user chose the other linear shading mode.
  void OnChangeLinShadings();
  void SetAnimationScrollB(int aMax, int aPos);
  // The day's linear and electrical losses over its hours (hidden until a day is computed).
  void ShowDayShadingPlot();
  void UpdateShading3D(const TShadingFactorResult* aResult);
  // The values of the Shadings 3D page's two columns (the chosen inverter input's and the whole system's) from the
  // layout's last computed step.
  void ShowShading3DValues();
  void UpdateIVCurveTab();
  void StoreVarShadings3D();
  void StoreVarIVCurves();
  void FillInvCircuitsComboB();
  // The input of the line chosen in aSender (a header stands for the input after it).
  void OnChangeInvCircuitsCombo(QComboBox* aSender);
  // The line above (aUp) or below in both boxes.
  void OnClickInvCircuitsUpDown(bool aUp);
  void OnClickChangeCurveBtn();
  void OnClickIVScaleYUpDown(bool aUp);
  // The selected table's face selected in the 3D view; the table of the face chosen there selected here.
  void SelectTableIn3DView();
  void OnFaceSelectedIn3DView(int32_t aNoObjCreated, int32_t aElement, bool aTwoFacedTracker);
  void UpdateView3DModules();
  // The orientations of the scene, one line each, and the one shown chosen there.
  void FillShowOrientCombo();
  void OnChangeOrientCombo(int aIndex);
  // The checks once the window shows: a layout the variant or the scene cannot take closes the editor as Cancel.
  void RunOpeningChecks();
  // The checks Execute runs before the window shows; true when the editor may open. A refusal has been told.
  bool CheckBeforeOpening();
  bool fCheckedBeforeOpening = false;
  bool AskUser(const QString& aCaption, const QString& aText);
  bool fOpeningChecked = false;
  // The page change: what leaving the page shown before checks or sets, what entering the new one asks; false
  // when the change is refused, aBack then the page to show (the mechanical page kept, or the electrical page when
  // the Shadings 3D page's question is declined).
  bool OnChangePage(tMLPage aFrom, tMLPage aTo, tMLPage& aBack);
  // On OK: the scene's tables follow the layout's when the user agrees (asked when sizes changed), or at once when
  // the strings were just defined; declined, the scene goes back to its state at opening.
  void UpdateSceneOnOk(uint32_t aDiffers);
  tMLPage fPageA = tMLPage::Mechanical;
  // The construction check's code at the refresh before, and whether the refresh follows the user's click on a tab.
  TErrorCode fErrCodeA = ecNone;
  bool fFromPageControl = false;
  // What a new page asks whatever brought it: the tables' states brought up to date.
  void OnPageEntered();

  TVCalcul& fVariant;
  TModuleLayout& fLayout;
  TShdScene* fScene = nullptr;  // the variant's scene at opening (none: no copy)
  const TWholeCopy<TModuleLayout>* fLayoutCopy = nullptr;
  const TWholeCopy<TShdScene>* fSceneCopy = nullptr;
  std::unique_ptr<TMLTablesPlot> fPlot;
  tModLayoutState fStateA = mlNone;
  bool fChanged = false;
  double fZoom = 1.0;
  bool fFitPlot = true;
  // The press that started the present mouse work: its tool, its pixel and the plot's window then.
  tMouseTool fTool = tMouseTool::mtNone;
  bool fMouseDown = false;  // a press on the drawing whose release has not come yet
  QPoint fPressAt;
  int32_t fLabelTable = 0, fLabelModule = 0;  // the module whose label shows (0: none)
  QString fModuleLabel;
  // The module's label over the tables plot: 130 x 50, its lower-left corner 5 right of and 5 above the pointer,
  // pale yellow ($80FFFF).
  TMouseLabel fMouseLabel{130, 50, 5, 5, 0x80FFFF};
  QLabel* fMouseLabelBox = nullptr;
  bool fResyncing = false;  // a refresh of a resize running: the resizes it causes are its own
  double fPanLowX = 0, fPanLowY = 0;

  QLabel* fGeneralGroupTitle = nullptr;
  QLabel* fPVModule = nullptr;
  QLabel* fModSize = nullptr;
  QLabel* fNModSerie = nullptr;
  QLabel* fNModParall = nullptr;
  QLabel* fNModTot = nullptr;
  QLabel* fTotalPower = nullptr;
  QLabel* fToBePositioned = nullptr;
  QLabel* fNModAssigned = nullptr;
  QLabel* fToBeAssigned = nullptr;
  QLabel* fGeneralInfo = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fTableSizes = nullptr;
  QLabel* fTableName = nullptr;
  QLabel* fTablePosition = nullptr;
  QLabel* fModuleSizes = nullptr;
  QLabel* fTableArea = nullptr;
  QLabel* fTotalArea = nullptr;
  QLabel* fTileModule = nullptr;
  QLabel* fNbSubmodules = nullptr;
  QLabel* fSubModLayout = nullptr;
  QAction* fDeselectAll = nullptr;
  QLabel* fNModTable = nullptr;
  QComboBox* fShowOrient = nullptr;
  QLabel* fShowOrientLabel = nullptr;
  QPushButton* fFromShadings3D = nullptr;
  QLabel* fTablesInfo = nullptr;  // the modules of the orientation shown, with several orientations
  QTabWidget* fPages = nullptr;
  std::array<QWidget*, 4> fPageWidgets{};
  std::array<QString, 4> fPageTitles;
  QComboBox* fMLTables = nullptr;
  std::array<QToolButton*, 2> fMLTablesArrows{};  // next (up), previous (down)
  QTabWidget* fSetModulesPages = nullptr;
  std::array<TMLFillControls, 3> fFill{};
  tMLFillScope fBoundScope = tMLFillScope::All;
  QAction* fTablesNames = nullptr;
  QGroupBox* fNamesGroup = nullptr;
  std::array<QRadioButton*, 4> fNamesRadios{};
  QPushButton* fNamesApply = nullptr;
  QPushButton* fMatchAll = nullptr;
  QPushButton* fMatchSel = nullptr;
  bool fIs3DModified = false;
  QCheckBox* fShowStringNumbers = nullptr;
  QToolBar* fToolBar = nullptr;
  QAction* fZoomIn = nullptr;
  QAction* fZoomOut = nullptr;
  QAction* fSaveImage = nullptr;
  TOrientDrawView* fTablesView = nullptr;
  QScrollBar* fTablesHScroll = nullptr;
  QScrollBar* fTablesVScroll = nullptr;
  QLabel* fStringsTreeTitle = nullptr;
  QFrame* fStringsTreeHeader = nullptr;  // the inverter input's title over the tree's first row when scrolled
  QLabel* fStringsTreeHeaderLabel = nullptr;
  QTreeWidget* fStringsTree = nullptr;
  QAction* fSwapModules = nullptr;
  QPushButton* fAutoAttr = nullptr;
  bool fDisableRepaint = false;  // true while the print dialog is open
  bool fDragModuleAttrib = false;
  // The module and table a swap started on (none outside a swap).
  TModule* fModuleBegAttr = nullptr;
  TMLStringsAttribForm* fStringsAttribForm = nullptr;

  QDateEdit* fShdDate = nullptr;
  QPushButton* fShdCalculate = nullptr;
  QScrollBar* fShdHour = nullptr;
  QLabel* fShdTime = nullptr;
  QLabel* fGlobPlane = nullptr;
  QLabel* fDiffPlane = nullptr;
  QLabel* fSunHeight = nullptr;
  QLabel* fSunAzim = nullptr;
  QGroupBox* fShdResults = nullptr;
  std::array<QLabel*, kMLShdRows> fShdRowCaptions{};
  std::array<QLabel*, kMLShdRows> fShdTabValues{};
  std::array<QLabel*, kMLShdRows> fShdSysValues{};
  QRadioButton* fShowShdFact = nullptr;
  QRadioButton* fShowRelLoss = nullptr;
  QComboBox* fInvCircuits = nullptr;
  QComboBox* fShdInvCircuits = nullptr;
  // The arrows of the two boxes: [page: 0 Shadings 3D, 1 IV][0 up, 1 down].
  std::array<std::array<QToolButton*, 2>, 2> fInvArrows{};
  QScrollBar* fIVHour = nullptr;
  QRadioButton* fLinShdCorners = nullptr;
  QRadioButton* fLinShdGeometric = nullptr;
  // The linear shading mode the tables and the step shown were computed with.
  bool fLinShadingsShown = true;
  // The scene held a linear table for every orientation at the step shown: the layout knows its diffuse shading.
  bool fDiffuseKnown = false;
  QPushButton* fPlotIVMode = nullptr;
  TScaleUpDown* fIVScaleY = nullptr;
  QLabel* fIVDiffGlob = nullptr;
  QWidget* fIVResults = nullptr;
  tPlotIVMode fPlotIVModeSel = pmIVDetailed;
  std::unique_ptr<TInvCircuitPlot> fIVPlot;
  TOrientDrawView* fIVView = nullptr;
  TOrientDrawView* fDayView = nullptr;
  QPushButton* fOpen3D = nullptr;
  QPushButton* fErase = nullptr;
  QPushButton* fPrint = nullptr;
  QPushButton* fOverview = nullptr;
  std::unique_ptr<TPVModule_IVShadingForm> fIVShadingForm;
  std::unique_ptr<TMLView3D> fView3D;
};

}  // namespace tarvik::ui
