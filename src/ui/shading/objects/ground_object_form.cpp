/*
 * Edits a ground mesh in a working copy shown in the 3D view, with a page of commands for its
 * points and faces. The constructor builds the widgets; OnExecute then ties the edits to variables
 * through the transfer controller and adds the view's tools, so the form is usable only after it.
 * A mesh change runs in a fixed order: change the ground, rebuild its 3D object, rebuild the view,
 * realign the tools, store one undo step, refresh the page. The choice of points lives in the
 * ground's SelectedVertices, shared by the view's tools, the position entries and the extended
 * selection, whose three settings are kept in the form.
 */
#include "ui/shading/objects/ground_object_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shading/ground/ground_object.h"
#include "shading/ground/ground_selection.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/tools/transversal_cut_tool.h"
#include "ui/framework/screen_cursors.h"
#include "ui/view3d/view3d_widget.h"
#include "util/text/units.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/control_helpers.h"
#include "ui/shading/objects/elem_object_form.h"

namespace tarvik::ui {

namespace {

// One panel of the page's category group: a header that folds its content away.
TCategoryPanel* Panel(QWidget* aPage, const char* aName, QVBoxLayout* aInto) {
  auto* panel = new TCategoryPanel(aPage, QString::fromLatin1(aName));
  aInto->addWidget(panel);
  return panel;
}

}  // namespace

// Only widgets and signals are made here. OnExecute, SetTextLanguage and the history find many of
// them later, some by object name, so a name changed here must be changed there too: findChild
// returns null for a name that no longer matches.
TGroundObjectForm::TGroundObjectForm(QWidget* aParent, TShdGroundObject& bObject)
    : TShdObjectForm(aParent, QStringLiteral("GroundObjectForm"), bObject,
                     kShdObjectDialogOptions | TPerspectiveOptions{poObjectRectangleSelection, poObjectLassoSelection}) {
  setObjectName(QStringLiteral("GroundObjectForm"));
  // Proposed from the present face count before the controller first writes the edit. Generate and
  // Simplify propose anew, as the count has changed by then.
  fWantedPolygons = GroundWantedPolygons(Working().NFaces());
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EditTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  fName = AddEditRow(top, 0, {"Name", toCapital}, {}, QStringLiteral("ObjectNameEdit"));
  v->addLayout(top);
  fShadowCasting = new QCheckBox(page);
  fShadowCasting->setObjectName(QStringLiteral("EnableShadowCastingCheckBox"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  v->addWidget(fShadowCasting);
  auto* invert = new QAction(this);
  invert->setObjectName(QStringLiteral("InvertFacesAction"));
  SetCaption(invert, "ShdInvertFaces");
  connect(invert, &QAction::triggered, this, [this] { InvertFaces(); });
  auto* invertBtn = new QToolButton(page);
  invertBtn->setObjectName(QStringLiteral("InvertFacesBtn"));
  invertBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
  invertBtn->setDefaultAction(invert);
  v->addWidget(invertBtn);

  TCategoryPanel* posPanel = Panel(page, "GroundPointsPositionCP", v);
  SetCaption(posPanel->Header(), {"GroundSelectionPosition", toCapital});
  QWidget* pos = posPanel->Content();
  auto* pg = new QGridLayout(pos);
  AddEditRow(pg, 0, "XCoord", uim, QStringLiteral("GroundPosXEdit"));
  AddEditRow(pg, 1, "YCoord", uim, QStringLiteral("GroundPosYEdit"));
  AddEditRow(pg, 2, "ZCoord", uim, QStringLiteral("GroundPosZEdit"));
  // Refresh enables this button only while a directly chosen point exists, since the typed
  // position is that of a point.
  fApply = new QPushButton(pos);
  fApply->setObjectName(QStringLiteral("ApplyPointsPositionBtn"));
  SetCaption(fApply, {"Apply", toCapital});
  pg->addWidget(fApply, 3, 1);
  connect(fApply, &QPushButton::clicked, this, [this] { ApplyPosition(); });

  TCategoryPanel* simpPanel = Panel(page, "SimplifyGroundCP", v);
  SetCaption(simpPanel->Header(), "ShdSimplifyGeometry");
  QWidget* simp = simpPanel->Content();
  auto* sg = new QGridLayout(simp);
  fCurrentPolygons = AddRow(sg, 0, "ShdGroundCurrentPolygons", new QLabel(simp), {}, QStringLiteral("CurrentPolygonsVLabel"));
  AddEditRow(sg, 1, "ShdGroundWantedPolygons", {}, QStringLiteral("WantedPolygonsEdit"));
  auto* simplify = new QPushButton(simp);
  simplify->setObjectName(QStringLiteral("SimplifyBtn"));
  SetCaption(simplify, "ShdGroundSimplify");
  sg->addWidget(simplify, 2, 1);
  connect(simplify, &QPushButton::clicked, this, [this] { Simplify(); });

  TCategoryPanel* genPanel = Panel(page, "GenerateCP", v);
  SetCaption(genPanel->Header(), {"GroundGenerateGround", toCapital});
  auto* genBox = new QGroupBox(genPanel->Content());
  genBox->setObjectName(QStringLiteral("GenerateGroupBox"));
  SetCaption(genBox, {"Generate", toCapital});
  (new QVBoxLayout(genPanel->Content()))->addWidget(genBox);
  QWidget* gen = genBox;
  auto* gg = new QGridLayout(gen);
  AddEditRow(gg, 0, {"Width", toCapital}, uim, QStringLiteral("WidthEdit"));
  AddEditRow(gg, 1, {"Length", toCapital}, uim, QStringLiteral("LengthEdit"));
  // UpDownBesideEdit fills the pair with the two arrow buttons. They do nothing until OnExecute
  // attaches them to the edit's variable.
  UpDownBesideEdit(AddEditRow(gg, 2, {"GroundCellsX", toCapital}, {}, QStringLiteral("XDivEdit")), "XDivUpDown",
                   fXDivUpDown.first, fXDivUpDown.second);
  UpDownBesideEdit(AddEditRow(gg, 3, {"GroundCellsY", toCapital}, {}, QStringLiteral("YDivEdit")), "YDivUpDown",
                   fYDivUpDown.first, fYDivUpDown.second);
  auto* generate = new QPushButton(gen);
  generate->setObjectName(QStringLiteral("GenerateBtn"));
  SetCaption(generate, {"GroundGenerate", toCapital});
  gg->addWidget(generate, 4, 1);
  connect(generate, &QPushButton::clicked, this, [this] { Generate(); });

  TCategoryPanel* extPanel = Panel(page, "ExtSelectionCP", v);
  SetCaption(extPanel->Header(), {"GroundExtendedSelection", toCapital});
  QWidget* ext = extPanel->Content();
  auto* eg = new QGridLayout(ext);
  UpDownBesideEdit(AddEditRow(eg, 0, {"GroundExtendTo", toCapital}, uim, QStringLiteral("SelExtendEdit")), "UpDown1",
                   fReachUpDown.first, fReachUpDown.second);
  fWeight = AddRow(eg, 1, {"GroundWeight", toCapital}, new QSlider(Qt::Horizontal, ext), {},
                   QStringLiteral("SelWeightTrackBar"));
  // The range and the value are set before the signals are connected, so that building the page
  // computes no selection. The resting values, 100 here and 0 for the accentuation, are those
  // ClearExtension goes back to.
  fWeight->setRange(0, 100);
  fWeight->setValue(100);
  fAccent = AddRow(eg, 2, {"GroundAccentuation", toCapital}, new QSlider(Qt::Horizontal, ext), {},
                   QStringLiteral("SelAccenTrackBar"));
  fAccent->setRange(-100, 100);
  fAccent->setValue(0);
  auto* reset = new QPushButton(ext);
  reset->setObjectName(QStringLiteral("ResetExtSelBtn"));
  SetCaption(reset, {"GroundReset", toCapital});
  eg->addWidget(reset, 3, 1);
  connect(reset, &QPushButton::clicked, this, [this] { ResetExtendedSelection(); });
  // The weights follow the bars as they move; the accentuation's bar let go is one undo step (the weight's is not:
  // its step comes with the accentuation chosen after it, or with the next change of the points).
  connect(fWeight, &QSlider::valueChanged, this, [this](int x) {
    // The field is kept up to date even before the form is ready; only the computing on the ground
    // has to wait.
    fExtSelWeight = x;
    if (FormReady()) UpdateExtendedSelection();
  });
  connect(fAccent, &QSlider::valueChanged, this, [this](int x) {
    fExtSelAcc = x;
    if (FormReady()) UpdateExtendedSelection();
  });
  connect(fWeight, &QSlider::sliderReleased, this, [this] {
    fExtSelWeight = fWeight->value();
    if (FormReady()) UpdateExtendedSelection();
  });
  // Storing on release makes a whole drag one undo step. Storing in valueChanged would give a step
  // for each position the bar passes through.
  connect(fAccent, &QSlider::sliderReleased, this, [this] { StoreToHistory(); });

  // The transversal cut: its tool in the view, the section slid across the ground, the view turned to face it.
  fCutAction = new QAction(this);
  fCutAction->setObjectName(QStringLiteral("TransversalCutAction"));
  fCutAction->setCheckable(true);
  SetCaption(fCutAction, {"GroundTransversalCut", toCapital});
  // The signal triggered comes from the user's action and not from setChecked, so UpdateUI can set
  // the check mark without choosing a tool again. Unchecking goes back to the selection tool.
  connect(fCutAction, &QAction::triggered, this, [this](bool aOn) {
    SetSelectedTool(aOn ? tSelectedTool::stTransversalCut : tSelectedTool::stSelect);
  });
  fViewCutAction = new QAction(this);
  fViewCutAction->setObjectName(QStringLiteral("SetViewToFaceCutAction"));
  SetCaption(fViewCutAction, "ShdGroundSetViewTransversalCut");
  connect(fViewCutAction, &QAction::triggered, this, [this] { ViewFacingCut(); });
  fCutPanel = Panel(page, "TransversalCutCP", v);
  SetCaption(fCutPanel->Header(), {"GroundTransversalCut", toCapital});
  // Folded until the cut is used; unfolding it takes the cut tool. Unfolded it is as tall as its content (not a
  // fixed 135 pixels: the fonts, and so the rows, differ between platforms).
  fCutPanel->SetCollapsed(true);
  // Set after the first folding, which therefore calls nothing. Folding the panel does not leave
  // the cut tool, and the test on SelectedTool avoids choosing it again when it is already in use.
  // UpdateUI folds the panel once another tool is taken.
  fCutPanel->OnToggled = [this](bool aCollapsed) {
    if (!aCollapsed && FormReady() && SelectedTool() != tSelectedTool::stTransversalCut)
      SetSelectedTool(tSelectedTool::stTransversalCut);
  };
  QWidget* cutBox = fCutPanel->Content();
  auto* cg = new QGridLayout(cutBox);
  auto* cutBtn = new QToolButton(cutBox);
  cutBtn->setObjectName(QStringLiteral("TransversalCutBtn"));
  cutBtn->setDefaultAction(fCutAction);
  cg->addWidget(cutBtn, 0, 0, 1, 2);
  auto* slide = new QLabel(cutBox);
  slide->setObjectName(QStringLiteral("SlideCutLabel"));
  SetCaption(slide, "ShdGroundSlideCut");
  cg->addWidget(slide, 1, 0, 1, 2);
  fCutScroll = new QScrollBar(Qt::Horizontal, cutBox);
  fCutScroll->setObjectName(QStringLiteral("CutScrollBar"));
  // The ends 0 and 100 are left out, so the bar asks for a cut between 1 and 99 percent; it starts
  // in the middle.
  fCutScroll->setRange(1, 99);
  fCutScroll->setValue(50);
  fCutScroll->setPageStep(10);
  cg->addWidget(fCutScroll, 2, 0, 1, 2);
  connect(fCutScroll, &QScrollBar::valueChanged, this, [this](int aPos) { ScrollCut(aPos); });
  // The button says "Update" (the action's own caption is its hint): it follows the action's state by hand, as a
  // default action would put the action's text on it.
  auto* viewCut = new QPushButton(cutBox);
  viewCut->setObjectName(QStringLiteral("SetViewCutBtn"));
  SetCaption(viewCut, {"Update", toCapital});
  // Goes through the action, so the button and the action share one command and one enabled state:
  // triggering a disabled action does nothing.
  connect(viewCut, &QPushButton::clicked, fViewCutAction, &QAction::trigger);
  // The button is the context of the connection, which therefore ends with it.
  connect(fViewCutAction, &QAction::changed, viewCut, [this, viewCut] {
    viewCut->setEnabled(fViewCutAction->isEnabled());
  });
  cg->addWidget(viewCut, 3, 0, 1, 2);
  v->addStretch();

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("EditScroll"));
  // The page takes the width of the scroll area and scrolls when the unfolded panels are taller
  // than the dialog.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);
  AddCustomPage(scroll, {"Parameters", toCapital});
  SetCaption(this, "GroundObject");
}

// The cast is unchecked: it relies on the working object being of the kind given to the
// constructor, which accepts nothing but a ground.
TShdGroundObject& TGroundObjectForm::Working() const { return static_cast<TShdGroundObject&>(WorkingObj()); }

// An object of another kind opens no dialog and answers as a cancelled one does, so the caller
// needs no case of its own for it.
int TGroundObjectForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* g = dynamic_cast<TShdGroundObject*>(&bObject);
  if (g == nullptr) return mrCancel;
  TGroundObjectForm dlg(aParent, *g);
  return dlg.Execute();
}

void TGroundObjectForm::SetTextLanguage() {
  TShdObjectForm::SetTextLanguage();
  // The commands' hints.
  const struct {
    const char *Name, *Key;
    tTextOptions Options;
  } hints[] = {{"ApplyPointsPositionBtn", "Apply", toCapital},
               {"SimplifyBtn", "ShdGroundSimplify", 0},
               {"GenerateBtn", "GroundGenerate", toCapital},
               {"ResetExtSelBtn", "GroundReset", toCapital},
               {"SetViewCutBtn", "ShdGroundSetViewTransversalCut", 0}};
  for (const auto& h : hints)
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(h.Name))) w->setToolTip(UiText(h.Key, h.Options));
  if (auto* a = findChild<QAction*>(QStringLiteral("InvertFacesAction"))) a->setToolTip(UiText("ShdInvertFaces"));
  if (fCutAction != nullptr) fCutAction->setToolTip(UiText("GroundTransversalCut"));
  if (fViewCutAction != nullptr) fViewCutAction->setToolTip(UiText("ShdGroundSetViewTransversalCut"));
  // Refresh writes the controller's variables to the edits, so it must wait until OnExecute has
  // registered them.
  if (FormReady()) Refresh();
}

// The order matters: the variables are registered before the base class runs the form, the view's
// tools come after it, and Refresh is last because UpdateUI leaves the tools alone until they
// exist.
void TGroundObjectForm::OnExecute() {
  SetHelpScreen(kPerspectiveHelpTopic);
  fExtSelDistance = 0.0;
  // The weight and the accentuation are taken from their bars, which have no variable in the
  // controller; the reach has an edit, and starts at 0.
  fExtSelWeight = fWeight->value();
  fExtSelAcc = fAccent->value();
  TTransferController& c = TransferController();
  TShdGroundObject& g = Working();
  const auto edit = [this](const char* aName) { return findChild<QLineEdit*>(QString::fromLatin1(aName)); };
  c.AddRecReal(kGroundWidthId, {.NCar = 6, .NDec = 2, .Min = 1.0, .Max = 10000.0}, fNewWidth, edit("WidthEdit"));
  c.AddRecReal(kGroundLengthId, {.NCar = 6, .NDec = 2, .Min = 1.0, .Max = 10000.0}, fNewLength, edit("LengthEdit"));
  // Both directions take 2 to 100 cells, and the arrows change the count by 1.
  c.AttachUpDown(c.AddRecInt(kGroundXDivId, 2, 100, fNewXDivisions, edit("XDivEdit")), fXDivUpDown.first,
                 fXDivUpDown.second, 1.0);
  c.AttachUpDown(c.AddRecInt(kGroundYDivId, 2, 100, fNewYDivisions, edit("YDivEdit")), fYDivUpDown.first,
                 fYDivUpDown.second, 1.0);
  c.AttachUpDown(c.AddRecReal(kGroundReachId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 1000.0}, fExtSelDistance,
                              edit("SelExtendEdit")),
                 fReachUpDown.first, fReachUpDown.second, 1.0);
  c.AddRecInt(kGroundWantedId, 1, 100000, fWantedPolygons, edit("WantedPolygonsEdit"));
  const char* posNames[3] = {"GroundPosXEdit", "GroundPosYEdit", "GroundPosZEdit"};
  // The identifiers are counted up from the one for X, so those for Y and Z must stay the next two
  // numbers, in that order.
  for (int i = 0; i < 3; ++i)
    c.AddRecSingle(kGroundPosXId + i, {.NCar = 6, .NDec = 2, .Min = -100000.0, .Max = 100000.0}, fRefVertex[i],
                   edit(posNames[i]));
  // Shadow casting is a single bit of Calcul. This entry and the name are bound straight to the
  // ground's own fields, so a change reaches the ground without a button.
  c.AddRecBit(kGroundShadowCastingId, kElemShadowCastingBit, g.Calcul, fShadowCasting);
  c.AddRecString(kGroundCommentId, 60, g.Comment, fName);
  c.OnVariableChanged = [this] {
    // The generation's and the position's entries wait for their buttons; the others change the ground's data.
    if (ControlIDChanged(kGroundReachId)) UpdateExtendedSelection();
    // Only then is anything shown again: a refresh would write every edit anew, the one being typed in too (the
    // arrows' pending value is read back as the user starts typing in another edit).
    if (ControlIDChanged(kGroundShadowCastingId) || ControlIDChanged(kGroundCommentId) ||
        ControlIDChanged(kGroundReachId)) {
      // The ground is brought up to date before the step is stored, and Refresh comes last. For
      // the reach, UpdateExtendedSelection has already run, so the step holds the new weights.
      Working().StructureChanged();
      UpdateGrids();
      StoreToHistory();
      Refresh();
    }
  };
  TShdObjectForm::OnExecute();
  AddViewTools();
  Refresh();
}

// Runs once, from OnExecute. The form keeps plain pointers to the tools, while AddTool takes them
// over; UpdateUI takes a non-null fEditTool as the sign that the others are there too.
void TGroundObjectForm::AddViewTools() {
  TView3DWidget& view = View();
  // The points' handles, offered the events after every other tool: a click on a handle chooses its point.
  auto points = std::make_unique<TGLGroundVerticesEditTool>(&Working(), &view.ToolViewer().Camera());
  points->PointSize = 4;
  // The pointer must be taken before the next statement moves the tool into its host. The form
  // talks to the tool for its points and to the host for whether it is shown and takes events.
  fEditTool = points.get();
  fEditHost = AddTool(std::make_unique<TDispatchedTool<TGLGroundVerticesEditTool>>(&view.ToolViewer(),
                                                                                 &view.Tooltip(), std::move(points)));
  fEditTool->OnSelectionChanged = [this](TGLObjectVerticesEditTool&) { OnVerticesSelectionChanged(); };
  // The move arrows on the chosen points, offered the events first, so that a drag of an arrow chooses nothing.
  fPointsGizmo = AddTool(std::make_unique<TGL3DMoveGizmo>(&view.ToolViewer(), &view.Tooltip()), 0);
  fPointsGizmo->Visible = false;
  // Called at the end of a drag, not during it, so one drag of the arrows is one undo step.
  AddListener(fPointsGizmo->OnMoveEnd, TListener::Make(this, this, [this](void*) { OnVerticesMoved(); }));
  fCutTool = AddTool(std::make_unique<TGLTransversalCutTool>(&Working(), &view.ToolViewer(), &view.Tooltip()));
  fCutTool->Visible = false;
  // The section is computed as the view draws it: the dialog follows after the frame, not inside it.
  fCutTool->OnCutCalculated = [this](TGLTransversalCutTool& t) {
    const int pos = t.GetPositionPercentage();
    const bool viewable = t.Tag() > 1;
    // Leaving when the bar and the action already agree ends a cycle: UpdateUI asks for a new
    // frame, the frame computes the cut, and the cut calls back here.
    if (pos == fCutScroll->value() && viewable == fViewCutAction->isEnabled()) return;
    // The position is captured by value, as the call runs later. With the form as its context, the
    // timer's call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this, pos] {
      fCutScroll->blockSignals(true);
      // The signals are blocked so that ScrollCut does not send the position back to the tool that
      // has just reported it. The value is kept within the bar: 0 is shown as 2, 55 as 55, and 100
      // as 99.
      fCutScroll->setValue(std::clamp(std::max(pos, 2), fCutScroll->minimum(), fCutScroll->maximum()));
      fCutScroll->blockSignals(false);
      UpdateUI();
    });
  };
  // The view chooses points here, never objects.
  OnObjectSelected = [this] {
    // Nothing chosen means nothing to clear, so no redraw is asked for.
    if (View().Nodes().SelectedObjects().empty()) return;
    View().Nodes().ClearObjectsSelection();
    View().update();
  };
  // The ground may already hold chosen points when the dialog opens; the arrows and the position
  // entries start from them.
  PlaceOnSelection();
}

// The tool is built before the arrows are placed, and Refresh comes last because PlaceOnSelection
// changes the position variables that it writes to the edits.
void TGroundObjectForm::HistoryRestored() {
  // Another copy of the ground: the tools follow its points.
  if (fEditTool != nullptr) fEditTool->Build();
  PlaceOnSelection();
  Refresh();
}

// The rectangle chooses points of the ground instead of objects. The corners come in the order of
// the drag and are sorted first: from (300, 200) to (100, 50) gives left 100, top 50, right 300,
// bottom 200. A rectangle without width or height is ignored, and the present choice stays.
void TGroundObjectForm::SelectObjectsInRect(int aLeft, int aTop, int aRight, int aBottom, TShiftState aShift) {
  if (fEditTool == nullptr) return;
  TToolRect r{std::min(aLeft, aRight), std::min(aTop, aBottom), std::max(aLeft, aRight), std::max(aTop, aBottom)};
  if (r.Right - r.Left <= 0 || r.Bottom - r.Top <= 0) return;
  fEditTool->RectangleSelect(r, aShift);
  PlaceOnSelection();
  View().update();
}

void TGroundObjectForm::SelectObjectsInPath(const std::vector<QPoint>& aPoints, TShiftState aShift) {
  // Fewer than three points enclose no area, so such a path leaves the choice as it was.
  if (fEditTool == nullptr || aPoints.size() <= 2) return;
  std::vector<std::pair<double, double>> lasso;
  lasso.reserve(aPoints.size());
  for (const QPoint& p : aPoints) lasso.emplace_back(p.x(), p.y());
  fEditTool->LassoSelect(lasso, aShift);
  PlaceOnSelection();
  View().update();
}

void TGroundObjectForm::UpdateUI(bool aShift, bool aCtrl) {
  TShdObjectForm::UpdateUI(aShift, aCtrl);
  // The form can be updated before AddViewTools has run; after this test the tools are used
  // without further checks.
  if (fEditTool == nullptr) return;
  const tSelectedTool tool = SelectedTool();
  fEditTool->Update();
  // A tool held for a moment (a key down) has the mouse: the points' tool waits.
  fEditHost->Enabled = TemporaryTool() == tSelectedTool::stNoSelectedTool &&
                       tool != tSelectedTool::stRectangleSelection && tool != tSelectedTool::stLassoSelection;
  const bool cutting = tool == tSelectedTool::stTransversalCut;
  fCutAction->setChecked(ActiveTool() == tSelectedTool::stTransversalCut);
  // A Tag above 1 is the condition for turning the view, the same one ViewFacingCut tests.
  fViewCutAction->setEnabled(cutting && fCutTool->Tag() > 1);
  fCutTool->Visible = cutting;
  // Folding is ignored by OnToggled, so this cannot choose a tool and come back here.
  if (!cutting) fCutPanel->SetCollapsed(true);
  // While cutting, a click places the cut: the points' tools keep still.
  fEditHost->Visible = !cutting;
  fPointsGizmo->Enabled = !cutting;
  if (fCutAction->isChecked()) View().setCursor(ScreenCursor(crCross));
  View().update();
}

// The bar and the tool count in opposite directions: the bar at 30 gives the tool 70. The bar's
// range of 1 to 99 keeps the result within 1 to 99 too. The bar exists before the tool does, hence
// the test.
void TGroundObjectForm::ScrollCut(int aPosition) {
  if (fCutTool == nullptr) return;
  fCutTool->UpdateFromScrollBarPosition(100 - aPosition);
  View().update();
}

void TGroundObjectForm::ViewFacingCut() {
  if (fCutTool == nullptr || fCutTool->Tag() <= 1) return;
  TViewCamera& c = View().View().Camera;
  const TVector3f d = c.Position - c.Target;
  // The squares are summed in double, and the distance is kept by scaling the normal, which must
  // therefore have length 1. With the target at the origin and the camera at (3, 4, 0), the
  // distance is 5, and a normal of (1, 0, 0) puts the camera at (5, 0, 0). A camera standing on
  // its target is moved 1 away, so that it has a direction to look in.
  const double dist = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  const TVector3f n = fCutTool->CutPlaneNormal();
  // The camera as far from its target as before, along the cut's normal: the section is seen face on.
  c.Position = c.Target + n * float(dist > 0 ? dist : 1.0);
  c.Up = {0, 0, 1};
  View().update();
  UpdateUI();
}

// The arrows have already moved the points; this brings what depends on them up to date. The step
// is stored once the ground is complete, and Refresh then shows the position that PlaceOnSelection
// has read.
void TGroundObjectForm::OnVerticesMoved() {
  TShdGroundObject& g = Working();
  g.SetAbsoluteVertices();
  g.ConstruitObjet3D();
  g.StructureChanged();
  RebuildView();
  fEditTool->Build();
  PlaceOnSelection();
  StoreToHistory();
  Refresh();
}

// ---- Extended selection ----

void TGroundObjectForm::UpdateExtendedSelection() {
  TShdGroundObject& g = Working();
  // SelectedVertices is both read and rewritten: it pairs point indices with weights, and the
  // points around the directly chosen ones enter or leave it with the distance. No undo step is
  // stored here, because the bars call this for each value they pass; callers that need a step
  // store it afterwards.
  ExtendGroundSelection(g.Vertices(), g.SelectedVertices, fExtSelDistance, fExtSelWeight, fExtSelAcc);
  g.StructureChanged();
  Refresh();
}

// The extension is computed before the step is stored, so undo brings back the choice with its
// surrounding points.
void TGroundObjectForm::OnVerticesSelectionChanged() {
  PlaceOnSelection();
  UpdateExtendedSelection();
  StoreToHistory();
}

// Puts the three settings back to rest without touching the ground; storing and showing are left
// to the callers.
void TGroundObjectForm::ClearExtension() {
  fExtSelDistance = 0.0;
  // Unblocked, the first setValue would compute the selection while the other bar still had its
  // old value. As the handlers do not run, the two fields are set by hand below.
  fWeight->blockSignals(true);
  fAccent->blockSignals(true);
  fWeight->setValue(100);
  fAccent->setValue(0);
  fWeight->blockSignals(false);
  fAccent->blockSignals(false);
  fExtSelWeight = 100;
  fExtSelAcc = 0;
}

void TGroundObjectForm::ResetExtendedSelection() {
  ClearExtension();
  StoreToHistory();
  Refresh();
}

// These settings belong to the form and not to the ground, so they are handed over separately, as
// distance, weight, accentuation: a reach of 2.5 with the bars at 80 and -20 gives 2.5, 80, -20.
// SetStepValues reads them by position, so the two must change together.
std::vector<double> TGroundObjectForm::StepValues() const {
  return {fExtSelDistance, double(fExtSelWeight), double(fExtSelAcc)};
}

void TGroundObjectForm::SetStepValues(const std::vector<double>& aValues) {
  // A list of another length is ignored as a whole, leaving the present settings.
  if (aValues.size() != 3) return;
  fExtSelDistance = aValues[0];
  fExtSelWeight = int(aValues[1]);
  fExtSelAcc = int(aValues[2]);
  // Blocked so that setting the bars does not compute the selection anew on the ground; only the
  // form's settings change here.
  fWeight->blockSignals(true);
  fAccent->blockSignals(true);
  fWeight->setValue(fExtSelWeight);
  fAccent->setValue(fExtSelAcc);
  fWeight->blockSignals(false);
  fAccent->blockSignals(false);
}

// ---- Mesh operations ----

void TGroundObjectForm::Generate() {
  // The sizes and cell counts wait for this button, so what is still only typed is read into the
  // variables now.
  TransferController().RestoreVariables();
  TShdGroundObject& g = Working();
  // The chosen indices belong to the old mesh and would point at other points, or at none, in the
  // new one.
  g.SelectedVertices.clear();
  ClearExtension();
  if (!g.Generate(fNewWidth, fNewLength, fNewXDivisions, fNewYDivisions)) return;
  g.ConstruitObjet3D();
  g.StructureChanged();
  // Set before Refresh, which writes it to the edit.
  fWantedPolygons = GroundWantedPolygons(g.NFaces());
  RebuildView();
  if (fEditTool != nullptr) fEditTool->Build();
  PlaceOnSelection();
  StoreToHistory();
  UpdateGrids();
  if (QAction* z = Action("ZoomToFitAction")) z->trigger();
  Refresh();
}

// Kept as a button of the page (the action is on no tool bar, and nothing else would reach it) and one undo step,
// as every other change of the mesh is.
void TGroundObjectForm::InvertFaces() {
  TShdGroundObject& g = Working();
  g.InvertNormals();
  g.ConstruitObjet3D();
  g.StructureChanged();
  g.SetModified(true);
  RebuildView();
  // The choice of points is kept here, unlike in Generate and Simplify, which clear it.
  if (fEditTool != nullptr) fEditTool->Build();
  StoreToHistory();
  Refresh();
}

void TGroundObjectForm::Simplify() {
  TShdGroundObject& g = Working();
  // Counted before the change, to tell afterwards whether any face has gone.
  const int n = g.NFaces();
  // Nothing is touched when an entry is refused or no reduction is asked for: with 200 faces, a
  // wanted count of 200 or 300 leaves here, while 120 goes on.
  if (TransferController().RestoreVariables() != 0 || fWantedPolygons >= n) return;
  g.SelectedVertices.clear();
  ClearExtension();
  if (!g.Simplify(fWantedPolygons) || g.NFaces() == n)
    UiMessages().Tell(this, UiText("ShdGroundSimplificationFailed"), UiText("ShdGroundSimplification"), mtWarning);
  g.ConstruitObjet3D();
  g.StructureChanged();
  RebuildView();
  if (fEditTool != nullptr) fEditTool->Build();
  PlaceOnSelection();
  StoreToHistory();
  UpdateGrids();
  if (QAction* z = Action("ZoomToFitAction")) z->trigger();
  // The next proposal is made from the new face count, and replaces the number just used when
  // Refresh shows it.
  fWantedPolygons = GroundWantedPolygons(g.NFaces());
  Refresh();
}

// Moves the first directly chosen point to the typed position and takes the other chosen points
// along. With that point at (10, 20, 1) and (12, 20, 1.5) typed, the shift is (2, 0, 0.5);
// MoveGroundSelection applies it using the chosen points and their weights.
void TGroundObjectForm::ApplyPosition() {
  TShdGroundObject& g = Working();
  const int32_t first = FirstDirectGroundPoint(g.SelectedVertices);
  if (first < 0 || first >= g.NVertices()) return;
  // Reads the typed position into fRefVertex. When an entry is refused, the ground stays
  // unchanged.
  if (TransferController().RestoreVariables() != 0) return;
  const TVector3f at = g.Vertices()[size_t(first)];
  const TVector3f shift{fRefVertex[0] - at.x, fRefVertex[1] - at.y, fRefVertex[2] - at.z};
  // The new positions are worked out on a copy, because MoveVertex is given a displacement: the
  // difference between the copy and the point as it still stands in the ground.
  TVertexArray moved = g.Vertices();
  MoveGroundSelection(moved, g.SelectedVertices, shift);
  for (const auto& [i, w] : g.SelectedVertices)
    if (i >= 0 && i < g.NVertices()) g.MoveVertex(i, moved[size_t(i)] - g.Vertices()[size_t(i)]);
  g.SetAbsoluteVertices();
  g.ConstruitObjet3D();
  g.StructureChanged();
  RebuildView();
  PlaceOnSelection();
  StoreToHistory();
  Refresh();
}

// Run after a change of the choice or of the points' places. It only sets fRefVertex; the edits
// show it at the next Refresh. Without a directly chosen point, fRefVertex keeps its last value.
void TGroundObjectForm::PlaceOnSelection() {
  // The move arrows stand on the first chosen point (hidden without one).
  if (fPointsGizmo != nullptr) fPointsGizmo->Update(&Working());
  // The position shown is the first chosen point's until the user types another.
  const TShdGroundObject& g = Working();
  const int32_t first = FirstDirectGroundPoint(g.SelectedVertices);
  if (first < 0 || first >= g.NVertices()) return;
  const TVector3f p = g.Vertices()[size_t(first)];
  fRefVertex[0] = p.x;
  fRefVertex[1] = p.y;
  fRefVertex[2] = p.z;
}

void TGroundObjectForm::Refresh() {
  TShdGroundObject& g = Working();
  const int32_t first = FirstDirectGroundPoint(g.SelectedVertices);
  // The same test as in ApplyPosition, so the button is enabled only when there is a point to
  // move.
  fApply->setEnabled(first >= 0 && first < g.NVertices());
  fCurrentPolygons->setText(QString::number(g.NFaces()));
  // Writes the variables over the edits, so text not yet read is lost here. The commands that use
  // typed entries therefore call RestoreVariables before they get this far.
  TransferController().StoreVariables();
  UpdateUI();
}

}  // namespace tarvik::ui
