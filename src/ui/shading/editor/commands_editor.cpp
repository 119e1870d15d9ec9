#include "ui/shading/editor/commands_editor.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeView>
#include <algorithm>

#include "shading/editing/scene_edit_session.h"
#include "shading/editing/single_array_fit.h"
#include "shading/editing/ground_picture_files.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/building/building_object.h"
#include "shading/import/ground_points.h"
#include "base/environment/init_var.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/import/helios_import.h"
#include "shading/import/model_import.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/user_images.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/panels_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/tools/gcr_tool.h"
#include "shading/tools/ground_image_tool.h"
#include "shading/tools/rotate_gizmo.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shading/editor/trees_models.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/view3d/import_3d_thread.h"
#include "base/environment/analytics.h"

namespace tarvik::ui {

namespace {
constexpr const char* kCommandsName = "EditorCommands";
// What was imported into scenes, in the usage statistics (when the user lets them be kept).
void AddSceneImportEvent(const std::string& aName) {
  if (TAnalytics* a = GlobalAnalytics(); a != nullptr && !aName.empty())
    (void)a->AddEvent("3DScene", "3DScene_Import", aName, 1);
}
// A 3D model file by its extension: ".dae", ".3ds", ".pvc" (whatever their case).
std::string ModelImportEventName(const QString& aFile) {
  const QString ext = QFileInfo(aFile).suffix().toLower();
  if (ext == QLatin1String("dae") || ext == QLatin1String("3ds") || ext == QLatin1String("pvc"))
    return "3DScene_Import_" + ext.toUpper().toStdString();
  return {};
}
// The open project's file name (empty without one): saved scenes and collections are proposed under it.
std::string ProjectFileName() {
  const std::shared_ptr<TProjet> p = CurrentProject();
  return p ? p->NomF : std::string();
}
// The shapes of the draw menu.
constexpr const char* kDrawShapes[] = {"DrawTriangleAction", "DrawParallelepipedeAction", "DrawHouseAction",
                                       "DrawTreeAction",     "DrawCableAction",           "DrawExtrudedPolygonAction",
                                       "DrawTableFieldAction"};
// The backtracking dialog, when shown, kept out of sight while a command remakes the trackers and tables it lists,
// and shown again (reading the scene anew) once the command is over.
class TBacktrackingAside {
 public:
  explicit TBacktrackingAside(TEditorToolDialogs& aDialogs)
      : fWindow(aDialogs.Shown(tEditorToolDialog::Backtracking) ? aDialogs.Find(tEditorToolDialog::Backtracking)
                                                                : nullptr) {
    if (fWindow != nullptr) fWindow->Window().hide();
  }
  ~TBacktrackingAside() {
    if (fWindow != nullptr) fWindow->Show();
  }
  TBacktrackingAside(const TBacktrackingAside&) = delete;
  TBacktrackingAside& operator=(const TBacktrackingAside&) = delete;

 private:
  TEditorToolWindow* fWindow;
};
// The members of the group, zone and partial-shadings nodes selected in the tree, else of the group clicked.
std::vector<TShdObject*> SelectedGroupsMembers(QTreeView& aTree, const TShdObjectGroup* aClicked) {
  std::vector<const TShdObjectGroup*> groups;
  QModelIndexList rows = aTree.selectionModel()->selectedRows();
  // In the tree's order, not the order the nodes were selected in.
  std::sort(rows.begin(), rows.end());
  if (auto* model = dynamic_cast<TSceneTreeModel*>(aTree.model()))
    for (const QModelIndex& i : rows)
      if (const TSceneTreeModel::TNode* n = model->NodeOf(i);
          n != nullptr && (n->Type == TNodeType::tntGroup || n->Type == TNodeType::tntFieldZone ||
                           n->Type == TNodeType::tntPartialShadingsGroup))
        // The node keeps the zone as a zone: it is made a group from there, never straight from the void pointer.
        groups.push_back(n->Type == TNodeType::tntFieldZone
                             ? static_cast<const TShdObjectGroup*>(static_cast<const TShdZone*>(n->Item))
                             : static_cast<const TShdObjectGroup*>(n->Item));
  if (groups.empty()) groups.push_back(aClicked);
  return TSceneEditSession::MembersOf(groups);
}
// The groups of the group and partial-shadings nodes selected in the tree, in the tree's order, else the one clicked.
std::vector<TShdObjectGroup*> SelectedGroupNodes(QTreeView& aTree, TShdObjectGroup* aClicked) {
  std::vector<TShdObjectGroup*> groups;
  if (auto* model = dynamic_cast<TSceneTreeModel*>(aTree.model())) {
    QModelIndexList rows = aTree.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& i : rows)
      if (const TSceneTreeModel::TNode* n = model->NodeOf(i);
          n != nullptr && (n->Type == TNodeType::tntGroup || n->Type == TNodeType::tntPartialShadingsGroup))
        groups.push_back(const_cast<TShdObjectGroup*>(static_cast<const TShdObjectGroup*>(n->Item)));
  }
  if (groups.empty()) groups.push_back(aClicked);
  return groups;
}
}  // namespace

TEditorCommands::TEditorCommands(TPerspectiveForm& aForm)
    : QObject(&aForm),
      fForm(aForm),
      fSession(std::make_unique<TSceneEditSession>(*aForm.WorkingScene(), aForm.View().Nodes(), &aForm.History())) {
  setObjectName(kCommandsName);
  fTrees = std::make_unique<TTreesSync>(*aForm.ObjectsTree(), *aForm.GroupsTree(), *fSession,
                                        aForm.Options().Has(poRightPanelShowObjects),
                                        aForm.Options().Has(poRightPanelShowGroups));
  ConnectSelection();
  fSession->Open();
  fPanels = std::make_unique<TToolPanelValues>(fForm, *this);
  fToolDialogs = std::make_unique<TEditorToolDialogs>(fForm);
  ConnectHandles();
  ConnectDrawing();
  ConnectZones();
  ConnectGroundCoverage();
  ConnectGroundImage();
  fSession->StoreTools = [this](TShadingHistoryStep& bStep) { StoreTools(bStep); };
  fSession->RestoreTools = [this](const TShadingHistoryStep& aStep) { RestoreTools(aStep); };
  // The opening's step knows the tools as they stand too: undo comes back to them.
  fSession->CommandDone();
  fKnownSelection = fSession->Nodes.GetSelectionString();
  ConnectTreeMenus();
  ConnectToolDialogs();
  ConnectFileCommands();
  ConnectEditCommands();
  ConnectCreateCommands();
  // The window placed its grids for the scene it opened with.
  fGridsExtent = ContentExtent();
}

void TEditorCommands::ConnectSelection() {
  fSession->ContentChanged = [this] { AfterCommand(); };
  fTrees->SelectionChangedByTree = [this] {
    UpdateGizmo();
    fKnownSelection = fSession->Nodes.GetSelectionString();
    if (fPanels) fPanels->StoreVariables();
    fForm.View().update();
    fForm.UpdateUI();
    if (fToolDialogs) fToolDialogs->ObjectSelected();
  };
  // The view's own selection (clicks, rubber bands) shows in the trees and is a step as any selection.
  std::function<void()> before = fForm.OnObjectSelected;
  fForm.OnObjectSelected = [this, before] {
    AfterSelectionInView();
    if (fToolDialogs) fToolDialogs->ObjectSelected();
    if (before) before();
  };
}

void TEditorCommands::ConnectHandles() {
  // The window's handles: a drag (or a run of arrow keys) is one undo step.
  if (TGL3DMoveGizmo* g = fForm.MoveGizmo()) {
    AddListener(g->OnMoveStart, TListener::Make(this, this, [this](void*) { fSession->BeginSelectionMove(); }));
    AddListener(g->OnMoveEnd, TListener::Make(this, this, [this](void*) {
                  fSession->EndSelectionMove();
                  RebuildEditedMask();
                  fToolDialogs->ObjectMoved();
                }));
  }
  if (TGL3DRotateGizmo* g = fForm.RotateGizmo()) {
    AddListener(g->OnRotationStart, TListener::Make(this, this, [this](void*) { fSession->BeginSelectionMove(); }));
    AddListener(g->OnRotationEnd, TListener::Make(this, this, [this](void*) {
                  fSession->EndSelectionMove(true);
                  RebuildEditedMask();
                  fToolDialogs->ObjectMoved();
                }));
  }
  // Taking up or putting down the move or rotate tool is a step of its own, so that undo brings the tool back with
  // the objects.
  for (const char* name : {"MoveObjectAction", "RotateObjectAction"})
    if (QAction* a = fForm.Action(name))
      // The state rules offer both only with a selection (or a zone being edited).
      QObject::connect(a, &QAction::triggered, this, [this, a, rotate = name[0] == 'R'] {
        if (rotate) {
          fForm.RotateGizmo()->TiltRotationType = TTiltRotationType::trtSetTilt;
          fForm.RotateGizmo()->AzimuthRotationType = TAzimuthRotationType::artOwnOrigin;
          if (fSession->SelectedObjects().empty() && (fZoneTool == nullptr || fZoneTool->EditedZone() == nullptr))
            fSession->Nodes.SelectAll();
        }
        // From the view's object menu the handles come up for this selection only: the tool bar's action stays as
        // it was (the menu's click toggled it). Ctrl held is not taken as the menu for a move: the move's own
        // shortcut is Ctrl+B, which would then never take the tool up.
        const bool fromMenu = fForm.FromSceneObjectMenu();
        if (fromMenu) {
          {
            const QSignalBlocker quiet(a);
            a->setChecked(!a->isChecked());
          }
          fForm.StartSceneObjectMenuTool(rotate ? tSelectedTool::stModifOrient : tSelectedTool::stModifPos);
        }
        if (a->isChecked() || fromMenu)
          if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("MoveRotateCP"))) p->SetCollapsed(false);
        fSession->StoreToHistory();
        fKnownSelection = fSession->Nodes.GetSelectionString();
        fTrees->UpdateTreesSelections();
        if (fPanels) fPanels->StoreVariables();
        UpdateGizmo();
      });
  // Turning the whole scene: taken up, every object is chosen (the state rules keep the command on only while all
  // are), the handles turn about the scene's origin and the panel of the typed azimuth opens; put down, it closes.
  if (QAction* a = fForm.Action("RotateSceneAction")) {
    QObject::connect(a, &QAction::triggered, this, [this, a] {
      TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("RotateSceneCP"));
      if (a->isChecked()) {
        fSession->Nodes.SelectAll();
        if (TGL3DRotateGizmo* g = fForm.RotateGizmo()) g->AzimuthRotationType = TAzimuthRotationType::artSceneOrigin;
        fForm.RightPanel()->setCurrentIndex(1);
        if (p != nullptr) p->SetCollapsed(false);
      } else if (p != nullptr) {
        p->SetCollapsed(true);
      }
      fSession->StoreToHistory();
      fKnownSelection = fSession->Nodes.GetSelectionString();
      fTrees->UpdateTreesSelections();
      if (fPanels) fPanels->StoreVariables();
      UpdateGizmo();
    });
    // Opening the panel by its header takes the command up.
    if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("RotateSceneCP")))
      p->OnToggled = [a](bool aCollapsed) {
        if (!aCollapsed && a->isEnabled() && !a->isChecked()) a->trigger();
      };
  }
}

void TEditorCommands::ConnectDrawing() {
  // Drawing: the shape chosen starts a drawing; each drawing ended is one undo step and the next one starts.
  fDrawTool = fForm.AddTool(std::make_unique<TGLObjectDrawTool>(&fForm.View().ToolViewer(), &fForm.View().Tooltip()));
  fDrawTool->Visible = false;
  fDrawTool->OnEndDrawEvent = [this] {
    fSession->DrawnObjectAdded(fDrawTool->GetObject());
    StartDraw(fDrawShape);
  };
  fDrawTool->OnCancelDrawEvent = [this] {
    // The object under way was never a step: it only leaves the scene.
    if (TShdObject* o = fDrawTool->GetObject();
        o != nullptr && fSession->Scene.ObjectsList.ShdObjectByCreated(o->NoObjCreated) == o)
      fSession->Scene.DeleteObject(o);
    StartDraw(fDrawShape);
    fForm.UpdateGrids();
    fTrees->UpdateTrees();
  };
  for (const char* shape : kDrawShapes) Connect(shape, [this, shape] { StartDraw(shape); });
  Connect("DrawObjectsAction", [this] {
    QMenu menu(&fForm);
    for (const char* shape : kDrawShapes)
      if (QAction* a = fForm.Action(shape); a != nullptr && a->isVisible()) menu.addAction(a);
    menu.exec(QCursor::pos());
    fForm.UpdateUI();
  });
  std::function<void(tSelectedTool)> toolBefore = fForm.OnSelectedToolChanged;
  fForm.OnSelectedToolChanged = [this, toolBefore](tSelectedTool aFrom) {
    if (aFrom == tSelectedTool::stDrawShadingObject && fForm.SelectedTool() != tSelectedTool::stDrawShadingObject)
      StopDraw();
    if (toolBefore) toolBefore(aFrom);
  };
}

void TEditorCommands::ConnectZones() {
  // The zones drawn and edited in the view while zone editing is on; each change of the tool is one undo step.
  auto zones = std::make_unique<TFieldsZoneTool>(&fSession->Scene, &fForm.View().ToolViewer().Camera(),
                                                 &fForm.View().Nodes());
  fZoneTool = zones.get();
  fZoneToolHost = fForm.AddTool(std::make_unique<TDispatchedTool<TFieldsZoneTool>>(
      &fForm.View().ToolViewer(), &fForm.View().Tooltip(), std::move(zones)));
  fZoneToolHost->Visible = false;
  const auto changed = [this](TFieldsZoneTool&) {
    fSession->Scene.SetModified(true);
    fSession->StoreToHistory();
    AfterCommand();
  };
  for (auto* ev : {&fZoneTool->OnZoneAdded, &fZoneTool->OnVertexAdded, &fZoneTool->OnVertexMoved,
                   &fZoneTool->OnVertexDeleted, &fZoneTool->OnZoneRotated})
    ev->push_back(changed);
  // A table deleted by hand: the session records it before it goes, so that undo brings it back.
  fZoneTool->DeleteTable = [this](TShdObject& aTable) { fSession->DeleteZoneTable(aTable); };
  fZoneTool->OnTableDeleted.push_back([this](TFieldsZoneTool&) { AfterCommand(); });
  // The table added is the scene's newest object: undo takes it away again.
  fZoneTool->OnTableAdded.push_back([this](TFieldsZoneTool&) {
    fSession->ZoneTableAdded(
        fSession->Scene.ObjectsList.ShdObjectByCreated(fSession->Scene.ObjectsList.GetLastCreated()));
  });
  fZoneTool->OnRowMoveStart.push_back([this](TFieldsZoneTool& t) {
    if (t.EditedZone() != nullptr) fSession->BeginZoneRowMove(*t.EditedZone());
  });
  fZoneTool->OnRowMoved.push_back([this](TFieldsZoneTool& t) {
    if (t.EditedZone() != nullptr) fSession->EndZoneRowMove(*t.EditedZone());
  });
  Connect("ZoneSelectAllTablesAction", [this] {
    TShdZone* z = fPanels->EditedZone();
    if (z == nullptr) return;
    const std::string before = fSession->Nodes.GetSelectionString();
    std::vector<TShdObject*> members;
    for (TShdObject* o : z->Objects()) members.push_back(o);
    fSession->Select(members);
    fSession->SelectionMade(before);
    AfterSelectionInView();
    if (fToolDialogs) fToolDialogs->ObjectSelected();
  });
  for (const auto& [name, sub] : {std::pair{"ZoneAddTableAction", TFieldZoneTool::fztAddTable},
                                  std::pair{"ZoneSlideRowAction", TFieldZoneTool::fztSlideRow}})
    if (QAction* a = fForm.Action(name))
      QObject::connect(a, &QAction::toggled, this, [this, tool = sub](bool aOn) {
        fZoneTool->SetSubTool(aOn ? tool : TFieldZoneTool::fztNone);
        fForm.UpdateUI();
        fForm.View().update();
      });
  fZoneTool->OnZoneSelected.push_back([this](TFieldsZoneTool& t) {
    fSession->Select({});
    fSyncingZone = true;
    fPanels->SetEditedZone(t.EditedZone());
    fSyncingZone = false;
    fSession->StoreToHistory();
    AfterCommand();
  });
  fZoneTool->OnZoneDeleted.push_back([this](TFieldsZoneTool&) {
    // A drawing given up before its third corner: the zone is gone, and so is its editing.
    fPanels->SetEditedZone(nullptr);
    AfterCommand();
  });
  fPanels->OnEditedZoneSet = [this](TShdZone* aZone) {
    if (fSyncingZone || !fZoneToolHost->Visible) return;
    fZoneTool->SetupZones(0);
    fZoneTool->SetEditedZone(aZone);
  };
  if (QAction* a = fForm.Action("EditZonesAction"))
    QObject::connect(a, &QAction::toggled, this, [this](bool aOn) {
      fZoneToolHost->Visible = aOn;
      TCategoryPanel* panel = fForm.ToolPanel(QStringLiteral("FieldZoneCP"));
      if (aOn) {
        // Zones are drawn on the ground: seen from above, the selection tool in force, no object selected.
        fForm.SetSelectedTool(tSelectedTool::stSelect);
        const std::string before = fSession->Nodes.GetSelectionString();
        fSession->Select({});
        fSession->SelectionMade(before);
        if (QAction* top = fForm.Action("TopViewAction")) top->trigger();
        if (!fSession->Scene.Zones.empty() || !fSession->Scene.ZonesMasks.empty()) fForm.ZoomOnScene();
        if (panel != nullptr) {
          QTabWidget* tabs = fForm.RightPanel();
          for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(panel)) tabs->setCurrentIndex(i);
          panel->SetCollapsed(false);
        }
        fZoneTool->SetupZones(0);
        fZoneTool->SetEditedZone(fPanels->EditedZone());
        fKnownSelection = fSession->Nodes.GetSelectionString();
        fTrees->UpdateTreesSelections();
      } else {
        fZoneTool->Clear();
        if (panel != nullptr) panel->SetCollapsed(true);
      }
      fForm.View().update();
      fForm.UpdateUI();
    });
  // The panel is a way to the tool too: opened by its header, it takes zone editing up; closed, it puts it down.
  if (QAction* a = fForm.Action("EditZonesAction"))
    if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("FieldZoneCP")))
      p->OnToggled = [a](bool aCollapsed) {
        if (a->isChecked() == aCollapsed && a->isEnabled()) a->trigger();
      };
  const struct {
    const char* Action;
    bool Mask;
    uint8_t Type;
  } draws[] = {{"ZoneDrawPolyAction", false, 0},    {"ZoneDrawRectAction", false, 1},
               {"ZoneDrawLassoAction", false, 2},   {"ZoneDrawPolyMaskAction", true, 0},
               {"ZoneDrawRectMaskAction", true, 1}, {"ZoneDrawLassoMaskAction", true, 2}};
  for (const auto& d : draws) Connect(d.Action, [this, d] { DrawNewZone(d.Mask, d.Type); });
}

void TEditorCommands::ConnectGroundCoverage() {
  auto tool = std::make_unique<TGCRTool>(&fSession->Scene, &fForm.View().ToolViewer().Camera());
  fGCRTool = tool.get();
  fGCRToolHost = fForm.AddTool(std::make_unique<TDispatchedTool<TGCRTool>>(&fForm.View().ToolViewer(),
                                                                          &fForm.View().Tooltip(), std::move(tool)));
  fGCRToolHost->Visible = false;
  // A polygon generated, drawn to its end, edited or deleted: one step with the polygons as they now stand.
  fGCRTool->OnChange = [this](TGCRTool&) { fSession->GroundPolygonsChanged(); };
  // The empty ground clicked: the objects chosen in the view go, as a click there does without the tool.
  fGCRTool->OnEmptyPress = [this] {
    TView3DWidget& view = fForm.View();
    if (view.Nodes().NSelectedObjects() == 0) return;
    view.Nodes().ClearObjectsSelection();
    if (view.OnSelectionChanged) view.OnSelectionChanged();
    view.update();
  };
  QAction* edit = fForm.Action("EditGCRAction");
  QObject::connect(edit, &QAction::toggled, this, [this](bool aOn) {
    fGCRToolHost->Visible = aOn;
    if (aOn) {
      if (fSession->Scene.GroundPoly.empty()) fSession->Scene.CalculateGroundProjection();
      fGCRTool->Build();
      if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GCRCP"))) {
        fForm.RightPanel()->setCurrentWidget(fForm.RightPanel()->findChild<QWidget*>(QStringLiteral("ToolsTabSheet")));
        p->SetCollapsed(false);
        if (auto* scroll = fForm.RightPanel()->findChild<QScrollArea*>(QStringLiteral("ToolsCPG")))
          scroll->ensureWidgetVisible(p);
      }
      // The default footprint made above is what the scene's ground is until the user draws: the opening is a
      // step of its own, but no change of the scene.
      fSession->StoreToHistory().ViewOnly = true;
      fSession->CommandDone();
    } else if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GCRCP"))) {
      // Put down by another panel's tool taken up: its panel closes as when closed by its header.
      p->SetCollapsed(true);
    }
    AfterCommand();
  });
  // The panel is the way to the tool (its command has no place of its own in the menus): opened, it takes the tool
  // up; closed, it puts it down.
  if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GCRCP")))
    p->OnToggled = [edit](bool aCollapsed) {
      if (edit->isChecked() == aCollapsed) edit->trigger();
    };
  Connect("GCRGenerateAction", [this] {
    // An offset typed and not yet confirmed counts.
    if (fForm.TransferController().RestoreVariables() != 0) return;
    fSession->GenerateGroundPolygons();
    fGCRTool->Build();
    fForm.View().update();
  });
  Connect("GCRDrawPolyAction", [this] {
    fGCRTool->StartDraw();
    fForm.View().update();
    fForm.UpdateUI();
  });
  Connect("GCRDeletePolyAction", [this] { fGCRTool->DeleteSelectedPoly(); });
  Connect("GCRGenerateBifacialAction", [this] { fSession->GenerateBifacialGrounds(); });
}

bool TEditorCommands::DrawingInView() const {
  if (fDrawTool != nullptr && fDrawTool->Visible && fDrawTool->GetObject() != nullptr) return true;
  if (fZoneToolHost != nullptr && fZoneToolHost->Visible && fZoneTool->Drawing()) return true;
  if (GroundCoverageToolShown())
    for (const auto& e : fGCRTool->Polys())
      if (e->Drawing()) return true;
  return false;
}

bool TEditorCommands::GroundCoverageToolShown() const { return fGCRToolHost != nullptr && fGCRToolHost->Visible; }

void TEditorCommands::ShowGroundCoverageTool(bool aShown) {
  if (fGCRToolHost == nullptr || fGCRToolHost->Visible == aShown) return;
  fGCRToolHost->Visible = aShown;
  fForm.View().update();
}

bool TEditorCommands::GroundImageToolShown() const {
  return fGroundImageToolHost != nullptr && fGroundImageToolHost->Visible;
}

void TEditorCommands::ConnectGroundImage() {
  auto tool = std::make_unique<TGroundImageTool>(&fForm.View().ToolViewer().Camera());
  fGroundImageTool = tool.get();
  fGroundImageToolHost = fForm.AddTool(std::make_unique<TDispatchedTool<TGroundImageTool>>(
      &fForm.View().ToolViewer(), &fForm.View().Tooltip(), std::move(tool)));
  fGroundImageToolHost->Visible = false;
  // A point picked or nudged is the image's until its placement is applied: the panel shows it, the scene is changed
  // (the placement itself, applied from the panel, is the undo step).
  fGroundImageTool->OnVertexDefined.push_back([this](TGroundImageTool&) {
    fPanels->StoreVariables();
    fSession->Scene.SetModified(true);
    fForm.View().update();
  });
  fPanels->OnEditedGroundImageSet = [this](TShdGroundImage*) { SyncGroundImageTool(); };
  // The altitude tool taken up: the selection tool, its panel open in sight on the tools tab.
  if (QAction* alt = fForm.Action("AutoAltitudeAction"))
    QObject::connect(alt, &QAction::toggled, this, [this](bool aOn) {
      if (aOn) {
        fForm.SetSelectedTool(tSelectedTool::stSelect);
        fForm.RightPanel()->setCurrentWidget(fForm.RightPanel()->findChild<QWidget*>(QStringLiteral("ToolsTabSheet")));
        if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("AutoAltitudeCP"))) {
          p->SetCollapsed(false);
          if (auto* scroll = fForm.RightPanel()->findChild<QScrollArea*>(QStringLiteral("ToolsCPG")))
            scroll->ensureWidgetVisible(p);
        }
      }
      fForm.UpdateUI();
    });
  QAction* edit = fForm.Action("EditGroundImageAction");
  if (edit == nullptr) return;
  QObject::connect(edit, &QAction::toggled, this, [this](bool aOn) {
    SyncGroundImageTool();
    TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GroundImageCP"));
    if (!aOn || p == nullptr) return;
    // Taken up, its panel is open in sight.
    fForm.RightPanel()->setCurrentWidget(fForm.RightPanel()->findChild<QWidget*>(QStringLiteral("ToolsTabSheet")));
    p->SetCollapsed(false);
    if (auto* scroll = fForm.RightPanel()->findChild<QScrollArea*>(QStringLiteral("ToolsCPG")))
      scroll->ensureWidgetVisible(p);
  });
  // Taken up or put down by the user, a step of its own: undo comes back to the image being edited. (An import or
  // an edit command that takes it up is one step with it.)
  QObject::connect(edit, &QAction::triggered, this, [this] {
    fSession->StoreToHistory();
    fSession->CommandDone();
    AfterCommand();
  });
}

void TEditorCommands::SyncGroundImageTool() {
  if (fGroundImageTool == nullptr) return;
  const QAction* a = fForm.Action("EditGroundImageAction");
  const bool on = a != nullptr && a->isChecked();
  TShdGroundImage* image = on && fPanels ? fPanels->EditedGroundImage() : nullptr;
  // The same image kept: the point whose turn it is stays.
  if (fGroundImageTool->EditedGroundImage() != image) fGroundImageTool->SetEditedGroundImage(image);
  if (fGroundImageToolHost->Visible != on) {
    fGroundImageToolHost->Visible = on;
    fForm.View().update();
  }
}

void TEditorCommands::ConnectTreeMenus() {
  for (QTreeView* t : {fForm.ObjectsTree(), fForm.GroupsTree()}) {
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& aAt) {
      if (std::unique_ptr<QMenu> m = NodeMenu(*t, t->indexAt(aAt))) m->exec(t->viewport()->mapToGlobal(aAt));
    });
    QObject::connect(t, &QAbstractItemView::doubleClicked, this, [this, t](const QModelIndex& aIndex) {
      NodeDoubleClicked(*t, aIndex);
    });
  }
}

bool TEditorCommands::NodeDoubleClicked(QTreeView& aTree, const QModelIndex& aIndex) {
  auto* model = dynamic_cast<TSceneTreeModel*>(aTree.model());
  const TSceneTreeModel::TNode* node = model != nullptr ? model->NodeOf(aIndex) : nullptr;
  if (node == nullptr || node->Type != TNodeType::tntShadingObject || node->Object == nullptr) return false;
  TShdObject* obj = node->Object->ParentObject();
  // The back faces of a dome are edited from the main field's row only.
  if (auto* d = dynamic_cast<TShdDomeField*>(obj); d != nullptr && !d->IsMainField() && d->GetPairField() != nullptr)
    return false;
  return EditSceneObject(obj);
}

void TEditorCommands::ConnectFileCommands() {
  Connect("Import3DFileAction", [this] {
    const QString f = OpenFile(UiText("Import3DFile", toCapital),
                               UiText("FileType3DScene", toCapital) + QStringLiteral(" (*.dae *.3ds *.pvc)"));
    if (f.isEmpty()) return;
    if (QFileInfo(f).size() > 20000000 &&
        !UiMessages().Ask(&fForm, UiText("H3DSizeWarning"), UiText("H3DSizeWarningTitle", toCapital)))
      return;
    Import3DFile(f);
    AddSceneImportEvent(ModelImportEventName(f));
  });
  Connect("ImportHelios3DAction", [this] {
    bool clean = true;
    if (fSession->Scene.ObjectsList.Count() > 0)
      clean = UiMessages().Ask(&fForm, UiText("3DImportNewScene"), UiText("Warning", toCapital));
    const QString f = OpenFile(UiText("ImportHelios3DFile", toCapital), QStringLiteral("Helios3D file (*.h2p)"));
    if (!f.isEmpty()) ImportExchangeFile(f, clean);
  });
  Connect("ReadSceneAction", [this] {
    std::unique_ptr<TObjPV> read;
    const int r = Choose(pvShading, read);
    auto* scene = dynamic_cast<TShdScene*>(read.get());
    if ((r != mrOk && r != 11) || scene == nullptr) return;
    if (fSession->Scene.ObjectsList.Count() > 0 &&
        !UiMessages().Ask(&fForm, UiText("ReadingWillOverwriteShading"), UiText("Warning", toCapital)))
      return;
    // The kept dialogs point at the scene's objects, which the scene read replaces.
    fToolDialogs->FreeAll();
    // A large scene takes a while to be built again: the shared progress window tells it after half a second.
    ProgressStart(UiText("ReadingAShadingScene").toStdString(),
                  UiText("ReadingScene").toStdString() + " " + scene->Comment, UiText("PleaseWait").toStdString() + " ...",
                  0, false, {}, 500);
    struct TProgressClose {
      ~TProgressClose() { ProgressEnd(); }
    } closeProgress;
    fSession->ReplaceScene(*scene);
    ShowWholeScene();
  });
  Connect("ReadObjectsAction", [this] {
    std::unique_ptr<TObjPV> read;
    const int r = Choose(pvShdObjects, read);
    auto* objects = dynamic_cast<TShdComposedObject*>(read.get());
    if ((r != mrOk && r != 11) || objects == nullptr) return;
    fSession->AddObjectsFrom(objects->ObjectsList);
    // The whole scene framed: what was read may lie outside the view.
    fForm.ZoomOnScene();
  });
  Connect("ReadBuildingAction", [this] {
    std::unique_ptr<TObjPV> read;
    const int r = Choose(pvShdBuilding, read);
    if ((r != mrOk && r != 11) || dynamic_cast<TShdBuildingObject*>(read.get()) == nullptr) return;
    std::unique_ptr<TShdObject> building(static_cast<TShdBuildingObject*>(read.release()));
    building->SetParentObj(&fSession->Scene);
    fSession->AddNewObject(std::move(building));
    fForm.ZoomOnScene();
  });
  Connect("ExportSceneAction", [this] {
    // A drawing under way is given up first: the scene saved holds no half-drawn object.
    if (fForm.SelectedTool() == tSelectedTool::stDrawShadingObject) fForm.SetSelectedTool(tSelectedTool::stSelect);
    TShdScene& scene = fSession->Scene;
    // Saving leaves the scene's modified state as it was: the edits still go back to the variant at OK.
    const auto modif = scene.GetModifVal();
    if (scene.NomF.empty() && !ProjectFileName().empty())
      scene.NomF = TSceneEditSession::ProposedFileName(ProjectFileName(), "SHD");
    // Written as a scene is kept, in the site's frame; the view goes on in the frame it shows.
    KeepSceneInTheSiteFrame(scene);
    SaveWithoutClipboard(scene, UiText("SaveTheShadingScene", toCapital));
    ShowSceneInItsFrame(scene);
    scene.SetModifVal(modif);
    if (scene.DisplayedCoordReference == refBuilding) AfterCommand();
    fForm.UpdateUI();
  });
  Connect("ExportObjectsAction", [this] {
    std::unique_ptr<TShdComposedObject> c = fSession->SelectionAsCollection();
    c->NomF = TSceneEditSession::ProposedFileName(ProjectFileName(), "SHO");
    SaveWithoutClipboard(*c, UiText(TSceneEditSession::CollectionTitleKey(c->ObjectsList.Count()), toCapital));
  });
  Connect("ImportCSVGroundAction", [this] {
    const QString f = OpenFile(UiText("ImportCSVGround", toCapital), QStringLiteral("CSV file (*.csv);;TXT file (*.txt)"),
                               InitVar != nullptr ? QString::fromStdString(InitVar->ShadingsImportGroundCSVPath) : QString());
    if (!f.isEmpty()) ImportGroundPoints(f);
  });
  Connect("ImportGroundImageAction", [this] {
    const QString f = OpenFile(UiText("ImportGroundImage", toCapital),
                               UiText("FileTypeImage", toCapital) + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp);;") +
                                   UiText("FileTypeAll", toCapital) + QStringLiteral(" (*.*)"),
                               UserImagesFolder());
    if (!f.isEmpty()) ImportGroundImage(f);
  });
}

void TEditorCommands::ConnectEditCommands() {
  // With the move or rotate tool in hand, an undo or a redo moves objects as the handles do: the trackers' windows
  // measure their pitches again.
  const auto toldMoved = [this] {
    for (const char* name : {"MoveObjectAction", "RotateObjectAction"})
      if (QAction* a = fForm.Action(name); a != nullptr && a->isChecked()) {
        fToolDialogs->ObjectMoved();
        return;
      }
  };
  // The animation's day picture belongs to the scene as it stood: a step brought back shows it blank.
  const auto blankDayPicture = [this] {
    if (auto* picture = fForm.findChild<QLabel*>(QStringLiteral("FactOmbrImage"))) {
      QPixmap white(std::max(picture->width(), 1), std::max(picture->height(), 1));
      white.fill(Qt::white);
      picture->setPixmap(white);
    }
  };
  Connect("UndoAction", [this, toldMoved, blankDayPicture] {
    if (fSession->Undo()) toldMoved();
    blankDayPicture();
  });
  Connect("RedoAction", [this, toldMoved, blankDayPicture] {
    if (fSession->Redo()) toldMoved();
    blankDayPicture();
  });
  Connect("CopyAction", [this] {
    fSession->Copy();
    fForm.UpdateUI();
  });
  Connect("PasteAction", [this] { Paste(); });
  // With a zone edited, Delete deletes the zone (as the zone's menu does); else the selected objects.
  Connect("DeleteObjectAction", [this] {
    if (QAction* zones = fForm.Action("EditZonesAction"); zones != nullptr && zones->isChecked())
      if (TShdZone* z = fZoneTool != nullptr ? fZoneTool->EditedZone() : nullptr) {
        DeleteZone(*z);
        return;
      }
    fSession->DeleteSelected();
  });
  Connect("UngroupObjectAction", [this] {
    const TBacktrackingAside aside(*fToolDialogs);
    fSession->Ungroup();
  });
  Connect("TransformTableFieldsToShedFieldsAction", [this] {
    const TBacktrackingAside aside(*fToolDialogs);
    fSession->TablesToArrays();
  });
  Connect("TransformToTrackerAction", [this] {
    const TPerspectiveForm::TTrackerConversionDialog& dlg = TPerspectiveForm::TrackerConversionDialog();
    if (!dlg || fSession->SelectedObjects().empty()) return;
    if (const tErrorRec err = fSession->TrackersConversionCheck(); !err.HasNoErrorOrWarning()) {
      UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), UiText("Warning", toCapital), mtWarning);
      return;
    }
    std::unique_ptr<TShdTrackerField> templ = fSession->TrackerTemplate();
    bool closest = false;
    // Given up, the conversion leaves the scene as it was: its shading tables are kept and it is not flagged
    // changed (rebuilding and flagging it there would throw away computed tables for nothing).
    if (dlg(&fForm, *templ, closest) == mrCancel) return;
    templ->RAZModifBit(kTrkModifCreated);
    fSession->TablesToTrackers(*templ, closest);
  });
  Connect("TransformTableFieldsToSingleShedFieldAction", [this] { SingleArray(); });
  Connect("NewGroupAction", [this] { NewGroup(); });
  Connect("SelectSimilarFacesAction", [this] {
    fSession->SelectSimilarFaces();
    AfterFaceSelection();
  });
  Connect("SelectAdjacentFacesAction", [this] {
    fSession->SelectAdjacentFaces();
    AfterFaceSelection();
  });
  Connect("TransformFacesToPVFieldsAction", [this] { fSession->FacesToPVFields(); });
  Connect("TransformPVFieldsToObjectsAction", [this] { fSession->PVFieldsToObjects(); });
  Connect("TransformToGroundObjectAction", [this] {
    const std::vector<TShdObject*> sel = fSession->SelectedObjects();
    if (sel.empty()) return;
    if (sel.size() == 1 && dynamic_cast<const TShdGroundObject*>(sel.front()) != nullptr) {
      UiMessages().Tell(&fForm, UiText("SelectedAlreadyGroundObject"), UiText("Warning", toCapital), mtWarning);
      return;
    }
    if (!UiMessages().Ask(&fForm,
                          UiText(sel.size() == 1 ? "SelectedObjectWillBeTransformedToGround"
                                                 : "SelectedObjectsWillBeTransformedToGround"),
                          UiText("Warning", toCapital)))
      return;
    fSession->ObjectsToGround();
  });
  Connect("ReverseFacesAction", [this] { fSession->ReverseFaces(); });
  Connect("IdentifySelectedObjectAction", [this] {
    (void)fSession->IdentifySelected();
    fForm.UpdateUI();
  });
  Connect("PositionTablesAction", [this] { fSession->PositionTablesOnGround(false); });
  Connect("PositionAndTiltTablesAction", [this] { fSession->PositionTablesOnGround(true); });
  Connect("CheckSceneValidityAction", [this] {
    tErrorRec err = fSession->CheckFieldsDistances();
    // The fields apart, the scene's areas against the array's modules, as the simulation will judge them.
    if (err.IsEmpty())
      if (TVCalcul* variant = fForm.Variant()) {
        TVCalculCheckSource source(*variant, fSession->Scene);
        TVariantChecks checks(source);
        err = checks.VerifAreas(tErrOptions::FromBits(24), ecNone, 0);
      }
    if (!err.IsEmpty())
      UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), UiText("Warning", toCapital), mtWarning);
    else
      UiMessages().Tell(&fForm, UiText("ShdSceneCheckCorrect"), UiText("Info", toCapital), mtInformation);
    if (fPanels) fPanels->StoreVariables();
  });
  // The partial shadings factor: the action's check shows whether the scene uses it (the state rules set it).
  Connect("EnablePartialShadingsAction", [this] {
    TShdScene& scene = fSession->Scene;
    const bool on = !scene.UsesPartialShadingsFactor();
    const char* key = on ? "PartialElectricalCalculationsEnabled" : "PartialElectricalCalculationsDisabled";
    UiMessages().Tell(&fForm, UiText(key), UiText((std::string(key) + "Title").c_str(), toCapital), mtInformation);
    scene.SetUsesPartialShadingsFactor(on);
    fSession->Nodes.Rebuild();
    scene.SetSimulParEdited();
    scene.RAZTablesOmbrage();
    fForm.SetModified();
    AfterCommand();
  });
  Connect("IgnoreInterpenetrationAction", [this] {
    // The action's check shows the state: on now means the user asks to let the fields interpenetrate.
    if (!fSession->InterpenetrationAllowed()) {
      if (UiMessages().Ask(&fForm, UiText("ShdDisableInterpenetration"), UiText("Warning", toCapital)))
        fSession->SetInterpenetrationAllowed(true);
    } else {
      fSession->SetInterpenetrationAllowed(false);
    }
    if (QAction* a = fForm.Action("IgnoreInterpenetrationAction"); a != nullptr && a->isCheckable())
      a->setChecked(fSession->InterpenetrationAllowed());
    fForm.UpdateUI();
  });
}

void TEditorCommands::ConnectCreateCommands() {
  Connect("NewSceneAction", [this] { NewScene(); });
  for (const TEditorActionDef& d : EditorActionDefs())
    if (d.Category == "Create")
      Connect(std::string(d.Name).c_str(), [this, name = std::string(d.Name)] { CreateObject(name); });
  Connect("BuildingReferentialAction", [this] { fSession->ShowBuildingFrame(true); });
  Connect("GeoReferentialAction", [this] { fSession->ShowGeographicFrame(true); });
  // The frame switched (by its command or an undo): the building's is looked at from above, its tab shown; the
  // site's in perspective.
  fSession->FrameShown = [this] {
    const bool building = fSession->Scene.DisplayedCoordReference == refBuilding;
    if (QAction* view = fForm.Action(building ? "TopViewAction" : "PerspectiveViewAction")) view->trigger();
    if (!building) return;
    QTabWidget* tabs = fForm.RightPanel();
    const int i = tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("ReferentialTabSheet")));
    if (i >= 0 && tabs->isTabVisible(i)) tabs->setCurrentIndex(i);
  };
}

TEditorCommands::~TEditorCommands() = default;

TEditorCommands* TEditorCommands::Of(const TPerspectiveForm& aForm) {
  return aForm.findChild<TEditorCommands*>(kCommandsName, Qt::FindDirectChildrenOnly);
}

int TEditorCommands::ClipboardCount() const { return fSession->Clipboard.Count(); }

void TEditorCommands::Connect(const char* aAction, std::function<void()> aRun) {
  QAction* a = fForm.Action(aAction);
  if (a == nullptr) return;
  QObject::connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
}

TGL3DMoveGizmo* TEditorCommands::MoveGizmo() const { return fForm.MoveGizmo(); }
TGL3DRotateGizmo* TEditorCommands::RotateGizmo() const { return fForm.RotateGizmo(); }

void TEditorCommands::UpdateGizmo() {
  // The window's state rules show the handles; they follow the selection from there.
  fForm.UpdateUI();
  fForm.View().update();
}

namespace {
constexpr const char* kSelectedToolKey = "SelectedTool";
constexpr const char* kEditedZoneKey = "EditedZoneNum";
constexpr const char* kZoneSubToolKey = "ZoneSubTool";
// Zones and exclusion areas are numbered apart.
constexpr const char* kEditedZoneMaskKey = "EditedZoneIsMask";
constexpr const char* kEditedGroundImageKey = "EditedGroundImage";
constexpr const char* kEditedGCRPolyKey = "EditedGCRPolyNum";
const std::string kActCheckedPrefix = "ActChecked_";
}  // namespace

void TEditorCommands::StoreTools(TShadingHistoryStep& bStep) {
  if (fPanels) {
    if (const TShdZone* z = fPanels->EditedZone()) {
      bStep.SaveInteger(kEditedZoneKey, z->Num);
      bStep.SaveBoolean(kEditedZoneMaskKey, z->IsMask);
      if (fZoneTool != nullptr) bStep.SaveInteger(kZoneSubToolKey, int(fZoneTool->SubTool()));
    }
    if (const TShdGroundImage* g = fPanels->EditedGroundImage()) bStep.SaveInteger(kEditedGroundImageKey, g->NoObjCreated);
  }
  if (fGCRTool != nullptr && fGCRTool->GetSelectedPolyIndex() >= 0)
    bStep.SaveInteger(kEditedGCRPolyKey, fGCRTool->GetSelectedPolyIndex());
  bStep.SaveInteger(kSelectedToolKey, int(fForm.SelectedTool()));
  for (const TEditorActionDef& d : EditorActionDefs())
    if (const QAction* a = fForm.Action(d.Name); a != nullptr && a->isCheckable())
      bStep.SaveBoolean(kActCheckedPrefix + std::string(d.Name), a->isChecked());
}

void TEditorCommands::RebuildEditedMask() {
  TShdZone* z = fZoneTool != nullptr ? fZoneTool->EditedZone() : nullptr;
  if (z == nullptr || !z->IsMask) return;
  fZoneTool->SetupZones(z->Num);
  fZoneTool->SetEditedZone(z);
}

TShdZone* TEditorCommands::DrawNewZone(bool aMask, uint8_t aType) {
  if (QAction* a = fForm.Action("EditZonesAction"); a != nullptr && !a->isChecked()) a->trigger();
  fZoneTool->CancelDraw();
  TShdZone& z = aMask ? fSession->Scene.AddZoneMask(0) : fSession->Scene.AddZone(0);
  z.ZoneType = aType;
  // A rectangle starts from one corner at the origin, which the first click replaces.
  if (aType == 1) z.Poly.assign(1, TVector3f{});
  fZoneTool->SetupZones(z.Num);
  fZoneTool->SetEditedZone(&z);
  fSyncingZone = true;
  fPanels->SetEditedZone(&z);
  fSyncingZone = false;
  fZoneTool->StartDraw();
  fForm.View().update();
  fForm.UpdateUI();
  return &z;
}

void TEditorCommands::StartDraw(const std::string& aShape) {
  std::unique_ptr<TShdObject> o = fSession->NewDrawnObject(aShape);
  if (!o) return;
  fDrawShape = aShape;
  for (const char* shape : kDrawShapes)
    if (QAction* a = fForm.Action(shape)) {
      const QSignalBlocker quiet(a);
      a->setChecked(aShape == shape);
    }
  fDrawTool->Init(&fSession->Scene, std::move(o), nullptr);
  fDrawTool->Visible = true;
  if (fForm.SelectedTool() != tSelectedTool::stDrawShadingObject)
    fForm.SetSelectedTool(tSelectedTool::stDrawShadingObject);
  fForm.View().update();
}

void TEditorCommands::StopDraw() {
  // The object under way goes with the drawing, unrecorded.
  fDrawTool->Cancel();
  fDrawTool->Visible = false;
  fDrawShape.clear();
  for (const char* shape : kDrawShapes)
    if (QAction* a = fForm.Action(shape)) {
      const QSignalBlocker quiet(a);
      a->setChecked(false);
    }
  fForm.View().update();
}

void TEditorCommands::RestoreTools(const TShadingHistoryStep& aStep) {
  // A drawing under way is no part of any step: it goes, and starts again below when the step was drawing.
  if (fDrawTool->GetObject() != nullptr) fDrawTool->Cancel();
  if (auto t = aStep.GetInteger(kSelectedToolKey)) fForm.SetSelectedTool(static_cast<tSelectedTool>(*t));
  for (const TEditorActionDef& d : EditorActionDefs()) {
    QAction* a = fForm.Action(d.Name);
    const auto on = aStep.GetBoolean(kActCheckedPrefix + std::string(d.Name));
    if (a == nullptr || !a->isCheckable() || !on || a->isChecked() == *on) continue;
    // The state comes back as it was; the action's own command must not run again (it would store a step).
    const QSignalBlocker quiet(a);
    a->setChecked(*on);
  }
  std::string shape;
  for (const char* d : kDrawShapes)
    if (const QAction* a = fForm.Action(d); a != nullptr && a->isChecked()) shape = d;
  if (fForm.SelectedTool() == tSelectedTool::stDrawShadingObject && !shape.empty())
    StartDraw(shape);
  else if (fForm.SelectedTool() != tSelectedTool::stDrawShadingObject && fDrawTool->Visible)
    StopDraw();
  // The ground polygons came back with the step: their tool follows them, the polygon selected then selected again.
  if (fGCRTool != nullptr) {
    fGCRTool->Build();
    if (const auto selected = aStep.GetInteger(kEditedGCRPolyKey))
      fGCRTool->SelectPoly(*selected);
    else
      fGCRTool->SelectNone();
  }
  // The ground occupation panel is open exactly while its tool is taken up (its opening is a step of its own).
  if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GCRCP"));
      p != nullptr && p->Collapsed() == fForm.Action("EditGCRAction")->isChecked())
    p->SetCollapsed(!fForm.Action("EditGCRAction")->isChecked());
  if (!fPanels) return;
  if (auto no = aStep.GetInteger(kEditedZoneKey)) {
    const bool mask = aStep.GetBoolean(kEditedZoneMaskKey).value_or(false);
    for (const auto& z : mask ? fSession->Scene.ZonesMasks : fSession->Scene.Zones)
      if (z->Num == *no) fPanels->SetEditedZone(z.get());
    if (auto sub = aStep.GetInteger(kZoneSubToolKey); sub && fZoneToolHost->Visible)
      fZoneTool->SetSubTool(static_cast<TFieldZoneTool>(*sub));
  } else {
    fPanels->SetEditedZone(nullptr);
  }
  if (auto no = aStep.GetInteger(kEditedGroundImageKey))
    fPanels->SetEditedGroundImage(
        dynamic_cast<const TShdGroundImage*>(fSession->Scene.ObjectsList.ShdObjectByCreated(*no)));
  // The action's state came back without its signal; the image may be a new object of the same number.
  SyncGroundImageTool();
}

std::vector<float> TEditorCommands::ContentExtent() {
  std::vector<float> e;
  const auto add = [&e](const TVector3f& aMin, const TVector3f& aMax) {
    if (e.empty()) {
      e = {aMin.x, aMin.y, aMin.z, aMax.x, aMax.y, aMax.z};
      return;
    }
    e[0] = std::min(e[0], aMin.x), e[1] = std::min(e[1], aMin.y), e[2] = std::min(e[2], aMin.z);
    e[3] = std::max(e[3], aMax.x), e[4] = std::max(e[4], aMax.y), e[5] = std::max(e[5], aMax.z);
  };
  for (const auto& ch : fForm.View().Nodes().Children()) {
    const TAABB b = ch->AxisAlignedBoundingBoxAbsolute(true, false);
    add(b.Min, b.Max);
  }
  for (const auto& z : fSession->Scene.Zones)
    for (const TVector3f& p : z->Poly) add(p, p);
  return e;
}

void TEditorCommands::AfterCommand() {
  // The ground polygons may have been made anew (a new or read scene): their tool follows them.
  if (fGCRTool != nullptr && fGCRTool->Polys().size() != fSession->Scene.GroundPoly.size()) fGCRTool->Build();
  // The zones may have been made anew (an undo, a fill): the tool's nodes follow them, its edited zone kept.
  if (fZoneToolHost != nullptr && fZoneToolHost->Visible && !fZoneTool->Drawing() && !fZoneTool->DraggingPoint() &&
      !fZoneTool->Rotating() && !fZoneTool->DraggingRow()) {
    fZoneTool->SetupZones(0);
    fZoneTool->SetEditedZone(fPanels->EditedZone());
  }
  SyncGroundImageTool();
  UpdateGizmo();
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTrees();
  // The content may now reach beyond the grids (made, moved, brought back by undo): they and the orthogonal
  // camera follow its extent. Only when that changed: a command that moves nothing leaves the camera as it stands.
  if (std::vector<float> extent = ContentExtent(); extent != fGridsExtent) {
    fGridsExtent = std::move(extent);
    fForm.UpdateGrids();
  }
  if (fPanels) fPanels->StoreVariables();
  if (fToolDialogs) fToolDialogs->SceneChanged();
  if (fSession->HistoryChangedScene()) fForm.SetModified();
  fForm.View().update();
  fForm.UpdateUI();
}

void TEditorCommands::AfterSelectionInView() {
  UpdateGizmo();
  fSession->SelectionMade(fKnownSelection);
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTreesSelections();
  if (fPanels) fPanels->StoreVariables();
  fForm.UpdateUI();
}

void TEditorCommands::AfterFaceSelection() {
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTreesSelections();
  UpdateGizmo();
}

std::optional<QString> TEditorCommands::TextFromUser(const char* aCaptionKey, const char* aPromptKey,
                                                     const QString& aValue) {
  const QString caption = UiText(aCaptionKey, toCapital), prompt = UiText(aPromptKey, toCapital);
  if (AskText) return AskText(caption, prompt, aValue);
  bool ok = false;
  const QString t = QInputDialog::getText(&fForm, caption, prompt, QLineEdit::Normal, aValue, &ok);
  if (!ok) return std::nullopt;
  return t;
}

std::optional<std::pair<QString, QString>> TEditorCommands::TextsFromUser(const char* aCaptionKey, const char* aFirstKey,
                                                                        const char* aSecondKey) {
  const QString caption = UiText(aCaptionKey, toCapital);
  const QString first = UiText(aFirstKey, toCapital), second = UiText(aSecondKey, toCapital);
  if (AskTexts) return AskTexts(caption, first, second);
  QDialog box(&fForm);
  box.setWindowTitle(caption);
  auto* form = new QFormLayout(&box);
  auto* a = new QLineEdit(&box);
  auto* b = new QLineEdit(&box);
  form->addRow(first, a);
  form->addRow(second, b);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  form->addRow(buttons);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return std::make_pair(a->text(), b->text());
}

QString TEditorCommands::OpenFile(const QString& aCaption, const QString& aFilter, const QString& aFolder) {
  if (AskOpenFile) return AskOpenFile(aCaption, aFilter);
  return QFileDialog::getOpenFileName(&fForm, aCaption, aFolder, aFilter);
}

int TEditorCommands::Choose(tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
  if (ChooseObject) return ChooseObject(aKind, bRead);
  int no = 0;
  return ChoixObjetPV(&fForm, aKind, 25, no, bRead);
}

int TEditorCommands::Save(TObjPV& aObj, const QString& aTitle) {
  if (SaveObject) return SaveObject(aObj, aTitle);
  return SaveObjPVDialog(aObj, &fForm, 147, aTitle, {});
}

void TEditorCommands::SaveWithoutClipboard(TObjPV& aObj, const QString& aTitle) {
  fForm.Action("CopyAction")->setEnabled(false);
  fForm.Action("PasteAction")->setEnabled(false);
  Save(aObj, aTitle);
  fForm.UpdateUI();
}

TShdObject* TEditorCommands::ImportGroundPoints(const QString& aFile) {
  const QFileInfo info(aFile);
  if (InitVar) InitVar->ShadingsImportGroundCSVPath = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/')).toStdString();
  long long lines = 0;
  if (QFile in(aFile); in.open(QIODevice::ReadOnly))
    while (!in.atEnd()) {
      in.readLine();
      ++lines;
    }
  if (GroundPointsNeedConfirmation(lines) &&
      !UiMessages().Ask(&fForm, UiText("H3DSizeWarning"), UiText("H3DSizeWarningTitle", toCapital)))
    return nullptr;
  TGroundPointsReport report;
  TImportError error;
  std::unique_ptr<TShdGroundObject> ground = RunGroundPointsImport(&fForm, aFile.toStdString(), report, error);
  if (!ground) {
    if (report.Aborted) return nullptr;
    const std::string& key = report.MessageKey;
    if (key == "GroundImportWrongFormat")
      UiMessages().Tell(&fForm, UiText("GroundImportWrongFormat"), UiText("GroundImportResults", toCapital), mtError);
    else if (key == "GroundImportNotEnoughPoints" && report.IgnoredLines == 0)
      UiMessages().Tell(&fForm, UiText("GroundImportNotEnoughPoints"), UiText("GroundImportErrors", toCapital), mtError);
    else if (key == "GroundImportNotEnoughPoints" || key == "GroundImportLinesIgnored")
      UiMessages().Tell(&fForm, UiText("GroundImportLinesIgnored", toCapital) + QStringLiteral(" : ") +
                                    QString::number(report.IgnoredLines),
                        UiText("GroundImportErrors", toCapital), mtError);
    else if (key == "GroundImportTriangulationFailed")
      UiMessages().Tell(&fForm, UiText("GroundImportTriangulationFailed"), UiText("H3DSimplifyWarningTitle", toCapital),
                        mtWarning);
    else  // a file that cannot be read: the reader's own text says why
      UiMessages().Tell(&fForm, UiText("FileImportFailed", toCapital) + QStringLiteral("\n") +
                                    QString::fromStdString(error.Text()),
                        UiText("GroundImportErrors", toCapital), mtError);
    return nullptr;
  }
  ground->Source = GroundPointsSource(aFile.toStdString());
  ground->Comment = info.fileName().toStdString();
  ground->SetParentObj(&fSession->Scene);
  const bool csv = ground->Source == tObjectSource::osGroundCSV;
  TShdObject* added = fSession->AddNewObject(std::move(ground));
  AddSceneImportEvent(csv ? "3DScene_Import_CSVGround" : "3DScene_Import_TXTGround");
  // The import says how it went: the lines it could not take, else that the whole file made the ground.
  if (report.IgnoredLines > 0)
    UiMessages().Tell(&fForm, UiText("GroundImportLinesIgnored", toCapital) + QStringLiteral(" : ") +
                                  QString::number(report.IgnoredLines),
                      UiText("GroundImportResults", toCapital), mtInformation);
  else
    UiMessages().Tell(&fForm, UiText("GroundImportSuccess"), UiText("GroundImportResults", toCapital), mtInformation);
  fForm.ZoomOnScene();
  return added;
}

bool TEditorCommands::Import3DFile(const QString& aFile) {
  const std::string path = aFile.toStdString();
  TModelImportResult read;
  TImportError error;
  const int result = RunModelImport(&fForm, path, {}, read, error);
  if (result == trFailed) {
    // A 3DS file the reader cannot take is told as a warning of its own reader, with the reader's message.
    if (QFileInfo(aFile).suffix().compare(QStringLiteral("3ds"), Qt::CaseInsensitive) == 0)
      UiMessages().Tell(&fForm, QString::fromStdString(error.Text()), QStringLiteral("Import 3DS"), mtWarning);
    else
      UiMessages().Tell(&fForm, UiText("FileImportFailed", toCapital) + QStringLiteral("\n") +
                                    QString::fromStdString(error.Text()),
                        UiText("AnErrorOccured", toCapital), mtError);
    return false;
  }
  if (result != trDone || read.Objects.empty()) return false;
  TImportFinishSettings settings;
  settings.Scale = read.UnitScale;
  // The trackers the review may ask for take this template (kept until the import is finished).
  TShdTrackerField tracker(&fSession->Scene);
  if (const TImportReviewTool& review = ImportReviewDialog()) {
    const std::string ext = "." + QFileInfo(aFile).suffix().toStdString();
    if (review(&fForm, read, ext, tracker, settings) != mrOk) return false;
  }
  TShdObjectList final(0, nullptr);
  if (RunImportFinish(&fForm, read.Objects, settings, final) != trDone) return false;
  // Only now, on this thread, the working scene and its history change.
  std::vector<std::unique_ptr<TShdObject>> objects = final.ReleaseAll();
  return fSession->AddImportedObjects(std::move(objects), QFileInfo(aFile).fileName().toStdString()) != nullptr;
}

bool TEditorCommands::ImportExchangeFile(const QString& aFile, bool aClean) {
  TShdScene read(fSession->Scene.SgnLatProjet());
  THeliosReport report;
  TImportError error;
  const int result =
      RunHeliosImport(&fForm, aFile.toStdString(), fSession->Scene.SgnLatProjet(), read, true, report, error);
  // The reader's own text says what was wrong with the file; the bare error only when it has none (an open error).
  const QString why = QString::fromStdString(report.ErrText.empty() ? error.Text() : report.ErrText);
  if (result == trFailed) {
    UiMessages().Tell(&fForm, UiText("FileImportFailed", toCapital) + QStringLiteral("\n") + why,
                      UiText("AnErrorOccured", toCapital), mtError);
    return false;
  }
  if (result != trDone) return false;
  // A bad table or an unknown placement code leaves the rest of the file read: the user is told what was skipped.
  if (report.Err > 0) UiMessages().Tell(&fForm, why, UiText("Warning", toCapital), mtWarning);
  if (read.ObjectsList.Count() == 0) return false;
  if (aClean) fToolDialogs->FreeAll();
  const TOrientAssignment r = fSession->AddExchangeFileObjects(read, aClean);
  AddSceneImportEvent("3DScene_Import_H2P");
  if (r.Unassigned > 0)
    UiMessages().Tell(&fForm, UiText("ShdImportOrientationsOverflow").replace(QStringLiteral("{1}"),
                                                                               QString::number(r.Unassigned)),
                      UiText("Warning", toCapital), mtWarning);
  // The tables read are fixed fields to be put in orientations next; a scene of trackers has none to set.
  const auto& items = fSession->Scene.ObjectsList.Items();
  const auto firstField = std::find_if(items.begin(), items.end(),
                                       [](const auto& o) { return dynamic_cast<const TShdField*>(o.get()) != nullptr; });
  if (firstField != items.end() && dynamic_cast<const TShdTrackerField*>(firstField->get()) == nullptr &&
      fToolDialogs->Open(tEditorToolDialog::Orientations) != nullptr)
    fForm.UpdateUI();
  return true;
}

TShdObject* TEditorCommands::ImportGroundImage(const QString& aFile) {
  QImageReader reader(aFile);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    UiMessages().Tell(&fForm, UiText("ShdGroundImageInvalidImageFormat"), UiText("Error", toCapital), mtWarning);
    (void)ImageReaderError(reader, "TPerspectiveForm", "ImportGroundImageActionExecute", aFile);
    return nullptr;
  }
  if (GroundPictureNeedsConfirmation(size.width(), size.height()) &&
      !UiMessages().Ask(&fForm, UiText("ShdGroundImageSizeWarning"), UiText("Warning", toCapital)))
    return nullptr;
  namespace fs = std::filesystem;
  const fs::path chosen = fs::path(aFile.toStdString());
  const fs::path folder = fs::path(UserImagesFolder().toStdString());
  TGroundPicturePlan plan = PlanGroundPicture(chosen, folder);
  if (plan.Step == TGroundPictureStep::AskNewName) {
    // The picture already in the folder under that name is the user's: the copy takes another name.
    if (!UiMessages().Confirm(&fForm,
                              UiText("ShdGroundImageFileExists").replace(QStringLiteral("{1}"),
                                                                         QString::fromStdString(chosen.filename().string())),
                              UiText("WksExportFileExists", toCapital)))
      return nullptr;
    // The new name is typed (the folder is fixed) and a name in use is refused, not replaced: the picture of that
    // name may be the ground of another scene, which a replacement would change behind the user's back.
    std::optional<fs::path> target;
    QString proposed = QString::fromStdString(chosen.filename().string());
    while (!target) {
      const std::optional<QString> typed = TextFromUser("ShdGroundImageNewFilename", "ShdGroundImageNewFilename", proposed);
      if (!typed) return nullptr;
      target = RenamedGroundPicture(folder, typed->toStdString(), chosen);
      if (!target) {
        UiMessages().Tell(&fForm, UiText("ShdGroundImageNameTaken"), UiText("Warning", toCapital), mtWarning);
        proposed = *typed;
      }
    }
    plan.Target = *target;
    plan.Step = TGroundPictureStep::Copy;
  }
  if (plan.Step == TGroundPictureStep::Copy) {
    std::string error;
    if (!CopyGroundPicture(chosen, plan.Target, error)) {
      UiMessages().Tell(&fForm, QString::fromStdString(error), UiText("Error", toCapital), mtError);
      return nullptr;
    }
  }
  auto image = std::make_unique<TShdGroundImage>(&fSession->Scene);
  image->Source = tObjectSource::osGroundImage;
  image->Comment = chosen.stem().string();
  image->SetFileName(plan.Target.filename().string());
  image->LoadImage(true);
  image->ConstruitObjet3D();
  TShdObject* added = fSession->AddNewObject(std::move(image));
  AddSceneImportEvent("3DScene_Import_GroundImage");
  // The new image is the one the ground-image panel edits.
  if (QAction* a = fForm.Action("EditGroundImageAction"); a != nullptr && a->isCheckable() && !a->isChecked())
    a->setChecked(true);
  fPanels->SetEditedGroundImage(static_cast<TShdGroundImage*>(added));
  // Seen from above and framed on it, where the user lays it with its two reference points.
  if (added != nullptr && !added->Faces().empty()) fForm.ZoomOnFace(*added->Faces().front());
  if (QAction* top = fForm.Action("TopViewAction")) top->trigger();
  return added;
}

void TEditorCommands::Paste() {
  TPastePlacement place;
  place.GridStepX = place.GridStepY = fForm.Grids().Step;
  const TViewCamera& c = fForm.View().View().Camera;
  place.SideView = IsSideView(c);
  // From the view's object menu, or with Ctrl held: the copies go under the mouse, and the move tool follows.
  const bool atMouse = fForm.FromSceneObjectMenu() || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  if (atMouse && fSession->Clipboard.Count() > 0) {
    const QPoint p = fForm.View().mapFromGlobal(QCursor::pos());
    if (fForm.View().rect().contains(p)) {
      // The plane of the paste: the ground at the first copy's height; in an elevation view the plane facing the
      // camera, through the target (front and side views: through that height on the origin's vertical).
      const double z0 = fSession->Clipboard.Items().front()->DOrigine.Z;
      TVector4f start, dir;
      ScreenPointToRay(c, p.x(), p.y(), start, dir);
      TVector3f n{0, 0, 1}, o{0, 0, float(z0)};
      place.ElevationView = IsOrthoElevationView(c);
      if (place.ElevationView) {
        const TVector3f v = c.Target - c.Position;
        const double l = VectorLength3f(v);
        if (l > 0) n = v * float(1 / l);
        if (!IsFrontView(c) && !IsSideView(c)) o = c.Target;
      }
      const double den = n.x * dir.x + n.y * dir.y + n.z * dir.z;
      if (std::fabs(den) > 1e-30) {
        const double t = ((o.x - start.x) * n.x + (o.y - start.y) * n.y + (o.z - start.z) * n.z) / den;
        if (t >= 0) {
          place.HasPoint = true;
          place.Point = {start.x + dir.x * t, start.y + dir.y * t, start.z + dir.z * t};
        }
      }
    }
  }
  if (fSession->Paste(place) > 0 && atMouse) fForm.StartSceneObjectMenuTool(tSelectedTool::stModifPos);
}

void TEditorCommands::NewScene() {
  if (!UiMessages().Ask(&fForm, UiText("ShdClearSceneWarning"), UiText("Warning", toCapital))) return;
  fToolDialogs->FreeAll();
  fSession->NewScene();
  ShowWholeScene();
}

void TEditorCommands::ShowWholeScene() {
  // The default view at once: the perspective, then the scene framed in it (framed first, the scene would be
  // framed from the former direction and lie off the frame once turned).
  if (QAction* view = fForm.Action("DefaultViewAction")) view->trigger();
}

void TEditorCommands::NewGroup() {
  const std::optional<QString> name =
      TextFromUser("ToolsAddGroup", "ToolsSetGroupName", QString::fromStdString(fSession->NewGroupName()));
  if (!name) return;
  // Its members chosen next in the object table (the objects selected in the view offered as chosen); left there
  // otherwise, the group stays empty. Made with them at once, the new group and its members are one undo step.
  std::vector<TShdObject*> chosen = fSession->SelectedObjects();
  if (const TObjectsChoice& choose = ObjectsChoiceDialog())
    if (choose(fForm, {}, false, chosen) != mrOk) chosen.clear();
  // Without the table (a build that has none) the group takes the view's selection, as the table would offer it.
  fSession->CreateGroup(name->toStdString(), chosen);
}

void TEditorCommands::InsertObjects(TShdObjectGroup& bGroup) {
  const TObjectsChoice& choose = ObjectsChoiceDialog();
  if (!choose) return;
  const TShdObjArray inGroup = bGroup.Objects();
  const std::vector<const TShdObject*> members(inGroup.begin(), inGroup.end());
  // The objects selected in the view are offered as chosen.
  std::vector<TShdObject*> chosen = fSession->SelectedObjects();
  if (choose(fForm, members, bGroup.IsPartial(), chosen) != mrOk || chosen.empty()) return;
  fSession->InsertObjects(bGroup, chosen);
}

void TEditorCommands::DeleteZone(TShdZone& bZone) {
  // With tables the user says whether they stay; an empty zone (an exclusion area holds none) goes at once.
  const bool keep =
      bZone.Indices.empty() || UiMessages().Ask(&fForm, UiText("ZoneKeepTables"), UiText("ZoneDelete", toCapital));
  fSession->DeleteZone(&bZone, keep);
}

void TEditorCommands::SingleArray() {
  std::vector<TShdTableField*> tables;
  for (TShdObject* o : fSession->SelectedObjects())
    if (auto* t = dynamic_cast<TShdTableField*>(o); t != nullptr && typeid(*t) == typeid(TShdTableField))
      tables.push_back(t);
  if (tables.size() < 2) return;
  TSingleArrayFit fit = fSession->FitSingleArrayOf(tables);
  if (!fit.ErrorKey.empty()) {
    UiMessages().Tell(&fForm, UiText(fit.ErrorKey) + QStringLiteral("\n\n") + UiText("ShdTransformCannotProcess"),
                      UiText("Error", toCapital), mtError);
    return;
  }
  if (!fit.WarningKeys.empty()) {
    QString text;
    for (const std::string& k : fit.WarningKeys) text += UiText(k) + QStringLiteral("\n");
    text += QStringLiteral("\n") + UiText("ShdTransformResultsInDifferentScene") + QStringLiteral("\n\n") +
            UiText("ShdTransformConfirmProceed");
    if (!UiMessages().Ask(&fForm, text, UiText("Warning", toCapital))) return;
  }
  const TBacktrackingAside aside(*fToolDialogs);
  fSession->ReplaceBySingleArray(std::move(fit));
}

TShdObject* TEditorCommands::CreateObject(const std::string& aAction) {
  std::unique_ptr<TShdObject> o = fSession->NewObjectFor(aAction);
  const TPerspectiveForm::TPropertyDialog* dlg =
      o ? TPerspectiveForm::PropertyDialogFor(CreatedObjectKind(aAction)) : nullptr;
  if (dlg == nullptr) return nullptr;
  return fSession->CreateObject(std::move(o), [this, dlg](TShdObject& x) { return (*dlg)(&fForm, x); });
}

bool TEditorCommands::EditObject() {
  const std::vector<TShdObject*> sel = fSession->SelectedObjects();
  return !sel.empty() && EditSceneObject(sel.front());
}

bool TEditorCommands::EditSceneObject(TShdObject* aObj) {
  // A view opened for looking only (no object editing) opens no dialog on a double click either.
  if (aObj == nullptr || !fForm.Options().Has(poEditObject)) return false;
  TShdObject* obj = aObj;
  // A ground image is placed by its panel, not by a dialog.
  if (auto* image = dynamic_cast<TShdGroundImage*>(obj)) {
    fSession->Select({image});
    if (QAction* a = fForm.Action("EditGroundImageAction"); a != nullptr && a->isCheckable() && !a->isChecked())
      a->setChecked(true);
    fPanels->SetEditedGroundImage(image);
    AfterSelectionInView();
    return true;
  }
  // The back faces of a dome follow its main field: the main field's dialog edits the pair.
  if (auto* d = dynamic_cast<TShdDomeField*>(obj); d != nullptr && !d->IsMainField() && d->GetPairField() != nullptr)
    obj = d->GetPairField();
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(obj->ObjPVType);
  if (dlg == nullptr) return false;
  fSession->EditObjectProperties(obj, [this, dlg](TShdObject& o) { return (*dlg)(&fForm, o); });
  // Confirmed or cancelled, the dialog may have rebuilt the field: the strings shown from the module layout are
  // laid on it again.
  if (QAction* a = fForm.Action("ShowModulesStringsAction"); a != nullptr && a->isChecked())
    if (fSession->Scene.ModuleLayout() != nullptr) fSession->Scene.UpdateFromModuleLayout();
  fForm.View().Nodes().Rebuild();
  // The trees point at the view's nodes, made anew just now.
  fTrees->UpdateTrees();
  fForm.UpdateUI();
  return true;
}

std::unique_ptr<QMenu> TEditorCommands::NodeMenu(QTreeView& aTree, const QModelIndex& aIndex) {
  auto* model = dynamic_cast<TSceneTreeModel*>(aTree.model());
  // A click beside the rows is about the first selected node.
  const QModelIndex at = aIndex.isValid() || model == nullptr ? aIndex : model->FirstSelected(*aTree.selectionModel());
  const TSceneTreeModel::TNode* node = model != nullptr ? model->NodeOf(at) : nullptr;
  if (node == nullptr || node->Type == TNodeType::tntAbstract) return nullptr;
  auto menu = std::make_unique<QMenu>(&aTree);
  TSceneEditSession& ses = *fSession;
  const auto item = [&menu](const char* aName, const char* aKey, std::function<void()> aRun) {
    QAction* a = menu->addAction(UiText(aKey, toCapital));
    a->setObjectName(QString::fromLatin1(aName));
    QObject::connect(a, &QAction::triggered, menu.get(), [run = std::move(aRun)] { run(); });
    return a;
  };
  const auto selectObjects = [this, &ses](const std::vector<TShdObject*>& aMembers) {
    const std::string before = ses.Nodes.GetSelectionString();
    ses.Select(aMembers);
    ses.SelectionMade(before);
    AfterSelectionInView();
    if (fToolDialogs) fToolDialogs->ObjectSelected();
  };
  // Qt's trees select the row under a right press, so a user's right click comes with a selected node: a menu asked
  // for a row that is not selected (by the program) counts that row as the one node selected.
  int nNodes = 0;
  for (const QModelIndex& i : aTree.selectionModel()->selectedRows())
    if (const TSceneTreeModel::TNode* x = model->NodeOf(i); x != nullptr && x->Type != TNodeType::tntAbstract) ++nNodes;
  const int n = std::max(nNodes, 1);
  const bool showGroups = fForm.Options().Has(poRightPanelShowGroups);
  if (node->Type == TNodeType::tntGroup || node->Type == TNodeType::tntPartialShadingsGroup) {
    auto* g = const_cast<TShdObjectGroup*>(static_cast<const TShdObjectGroup*>(node->Item));
    const bool partial = node->Type == TNodeType::tntPartialShadingsGroup;
    // The members of the group nodes selected (the clicked one when none is), in the tree's order.
    const std::vector<TShdObject*> members = SelectedGroupsMembers(aTree, g);
    const bool anyMember = !members.empty();
    item("RenameGroupMenuItem", "GroupRename", [this, g] {
      if (auto name = TextFromUser("GroupRename", "GroupSetName", QString::fromStdString(g->Comment)))
        fSession->RenameGroup(*g, name->toStdString());
    })->setEnabled(n == 1 && !partial);
    // Chosen in the object table, for the one group whose menu it is.
    if (ObjectsChoiceDialog())
      item("InsertObjectsMenuItem", "GroupInsertObjects", [this, g] { InsertObjects(*g); })->setVisible(n == 1);
    const bool viewSelection = !ses.SelectedObjects().empty();
    item("InsertSelObjMenuItem", "GroupInsertSelObjects", [this, g] { fSession->InsertSelected(*g); })
        ->setVisible(n == 1 && viewSelection);
    item("RemoveSelObjMenuItem", "GroupRemoveSelObjects", [this, g] { fSession->RemoveSelected(*g); })
        ->setVisible(n == 1 && viewSelection);
    item("SelectObjectsMenuItem", "GroupSelectAllObjects", [selectObjects, members] { selectObjects(members); })
        ->setEnabled(anyMember);
    if (EditorToolDialogAvailable(tEditorToolDialog::ObjectSelection))
      item("GroupedModifGroupMenuItem", "GroupGroupModif", [this, members] { GroupedModification(members); })
          ->setEnabled(anyMember);
    // Clear and delete act on every group node selected in the tree (the clicked one when none is).
    const std::vector<TShdObjectGroup*> groups = SelectedGroupNodes(aTree, g);
    const bool several = n > 1;
    const char* clearKey = several ? "GroupsClear" : "GroupClear";
    item("ClearGroupMenuItem", clearKey, [this, groups, clearKey] {
      if (UiMessages().Ask(&fForm, UiText("GroupConfirmClear"), UiText(clearKey, toCapital)))
        fSession->ClearGroups(groups);
    })->setEnabled(anyMember);
    // Groups are deleted one at a time; the caption tells that several are selected. The partial-shadings group
    // belongs to the scene and is never deleted.
    item("DeleteGroupMenuItem", several ? "GroupsDelete" : "GroupDelete", [this, groups] {
      if (UiMessages().Ask(&fForm, UiText("GroupConfirmDelete"), UiText("GroupConfirmDeleteTitle", toCapital)))
        fSession->DeleteGroups(groups);
    })->setEnabled(n == 1 && !partial);
    AddOrientationItems(*menu, [this, &aTree, g] { return SelectedGroupsMembers(aTree, g); }, true);
    return menu;
  }
  if (node->Type == TNodeType::tntFieldZone) {
    auto* z = const_cast<TShdZone*>(static_cast<const TShdZone*>(node->Item));
    const int num = z->Num;
    const bool hasMembers = !z->Indices.empty();
    // The zone is looked up again at the click: a command before may have made the scene's zones anew.
    const auto zone = [&ses, num]() -> TShdZone* {
      for (const auto& it : ses.Scene.Zones)
        if (it->Num == num) return it.get();
      return nullptr;
    };
    item("RenameZoneMenuItem", "ZoneMenuRename", [this, zone] {
      TShdZone* zz = zone();
      if (zz == nullptr) return;
      if (auto name = TextFromUser("ZoneMenuRename", "ZoneSetName", QString::fromStdString(zz->Comment)))
        fSession->RenameZone(*zz, name->toStdString());
    });
    item("EditZoneMenuItem", "ZoneMenuModify", [this, zone] {
      TShdZone* zz = zone();
      if (zz == nullptr) return;
      if (QAction* a = fForm.Action("EditZonesAction"); a != nullptr && !a->isChecked()) a->trigger();
      fPanels->SetEditedZone(zz);
      if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("FieldZoneCP"))) {
        QTabWidget* tabs = fForm.RightPanel();
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->widget(i)->isAncestorOf(p)) tabs->setCurrentIndex(i);
        p->SetCollapsed(false);
      }
    });
    item("ZoneFill", "FillZone", [this, zone] {
      if (TShdZone* zz = zone()) {
        const tErrorRec err = fSession->FillZone(zz);
        if (!err.IsEmpty()) UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), {}, mtWarning);
      }
    });
    item("SelectZoneObjectsMenuItem", "GroupSelectAllObjects", [selectObjects, zone] {
      if (TShdZone* zz = zone()) selectObjects(TSceneEditSession::MembersOf({zz}));
    });
    if (EditorToolDialogAvailable(tEditorToolDialog::ObjectSelection))
      item("GroupedModifZoneMenuItem", "GroupGroupModif", [this, zone] {
        if (TShdZone* zz = zone()) GroupedModification(TSceneEditSession::MembersOf({zz}));
      });
    item("RenameZoneTablesMenuItem", "ZoneMenuRenameTables", [this, zone] { fSession->RenameZoneTables(zone()); });
    item("ClearZoneMenuItem", "ZoneMenuClear", [this, zone] {
      if (UiMessages().Ask(&fForm, UiText("ZoneConfirmClear"), UiText("ZoneMenuClear", toCapital)))
        fSession->ClearZone(zone());
    })->setEnabled(hasMembers);
    item("TransformZoneIntoGroupMenuItem", "ZoneMenuTransformIntoGroup", [this, zone] {
      if (UiMessages().Ask(&fForm, UiText("ShdZoneTransformToGroupWarning"),
                           UiText("ZoneMenuTransformIntoGroup", toCapital)))
        fSession->TransformZoneIntoGroup(zone());
    });
    item("DeleteZoneMenuItem", "ZoneMenuDelete", [this, zone] {
      if (TShdZone* zz = zone()) DeleteZone(*zz);
    });
    AddOrientationItems(*menu, [this, &aTree, zone] { return SelectedGroupsMembers(aTree, zone()); }, true, true);
    return menu;
  }
  // An object: the selected nodes of this tree are what the renaming commands change.
  TShdObject* obj = node->Object->ParentObject();
  item("CenterViewOnObjectMenuItem", "CenterViewOnObject", [this] {
    fForm.ZoomOnObjects(fSession->Nodes.SelectedObjects());
  })->setEnabled(n == 1);
  // A dome pair is one object to edit: its main field's dialog edits both.
  const bool singleDome = fSession->Nodes.IsSingleDomeSelected();
  item("EditObjectMenuItem", "PspEditObject", [this] { EditObject(); })
      ->setEnabled((n == 1 || singleDome) && TPerspectiveForm::PropertyDialogFor(obj->ObjPVType) != nullptr);
  const std::vector<TShdObject*> chosen = fSession->SelectedObjects();
  if (std::any_of(chosen.begin(), chosen.end(), [](const TShdObject* o) {
        const auto* f = dynamic_cast<const TShdShedField*>(o);
        return f != nullptr && f->NTablesInArray > 1;
      }))
    item("UngroupObjectMenuItem", "PspUngroupObject", [this] {
      const TBacktrackingAside aside(*fToolDialogs);
      fSession->Ungroup();
    });
  // A dome pair is one object to rename: the back faces bear the main field's name, which is the one proposed.
  const auto* dome = dynamic_cast<const TShdDomeField*>(obj);
  const TShdDomeField* domeMain = dome != nullptr && !dome->IsMainField() ? dome->GetPairField() : dome;
  item("RenameObjectMenuItem", "GroupObjectRename", [this, obj, domeMain] {
    const std::string proposed = domeMain != nullptr ? domeMain->Comment : obj->Comment;
    if (auto name = TextFromUser("GroupObjectRename", "GroupObjectRenameDetails", QString::fromStdString(proposed)))
      fSession->RenameObject(obj, name->toStdString());
  })->setEnabled(n == 1 || singleDome);
  item("RenameMultipleObjectMenuItem", "GroupObjectRenameAutoNumbering", [this] {
    if (auto base = TextFromUser("GroupObjectRenameAutoNumbering", "GroupObjectMultipleRenameDetails", {}))
      fSession->RenameMultiple(base->toStdString());
  })->setEnabled(n > 1);
  item("ReplacePartOfNameMenuItem", "GroupObjectReplacePartOfName", [this] {
    if (const auto texts = TextsFromUser("GroupObjectReplacePartOfName", "Replace", "By"))
      fSession->ReplacePartOfName(texts->first.toStdString(), texts->second.toStdString());
  })->setEnabled(n > 0);
  QAction* groupsSeparator = menu->addSeparator();
  groupsSeparator->setObjectName(QStringLiteral("ObjectGroupManagementSeparator"));
  bool groupItems = false;
  if (TPerspectiveForm::ObjectGroupsDialog()) {
    QAction* manage = item("ManageObjectGroupsMenuItem", "GroupObjectManageGroups", [this, obj] {
      // One undo step and the scene flagged changed whatever the user did there: OK's change is its own step; a
      // dialog left otherwise leaves one with the groups as they stand.
      if (TPerspectiveForm::ObjectGroupsDialog()(&fForm, *obj, *fSession) != mrOk) {
        fSession->StoreToHistory();
        fSession->CommandDone();
        fSession->Scene.SetModified(true);
      }
      fTrees->UpdateTrees();
      fForm.SetModified();
      fForm.UpdateUI();
    });
    manage->setVisible(showGroups && n == 1);
    groupItems = manage->isVisible();
  }
  // In the groups tree: the selected objects leave the group or zone the node stands under.
  if (&aTree == fForm.GroupsTree()) {
    const TSceneTreeModel::TNode* up = model->NodeOf(at.parent());
    TShdObjectGroup* g = nullptr;
    if (up != nullptr && (up->Type == TNodeType::tntGroup || up->Type == TNodeType::tntPartialShadingsGroup))
      g = const_cast<TShdObjectGroup*>(static_cast<const TShdObjectGroup*>(up->Item));
    else if (up != nullptr && up->Type == TNodeType::tntFieldZone)
      g = const_cast<TShdZone*>(static_cast<const TShdZone*>(up->Item));
    if (g != nullptr) {
      item("RemoveObjectFromGroupMenuItem", "GroupObjectRemoveFromGroup", [this, g] { fSession->RemoveSelected(*g); })
          ->setVisible(showGroups);
      groupItems = groupItems || showGroups;
    }
  }
  groupsSeparator->setVisible(groupItems);
  // Checked when every object chosen casts shadows; the command gives them all the other state.
  const std::vector<TShdObject*> casting = chosen.empty() ? std::vector<TShdObject*>{obj} : chosen;
  const bool allCast =
      std::all_of(casting.begin(), casting.end(), [](const TShdObject* o) { return o->IsCastingShadows(); });
  QAction* shadows = item("EnableShadowCastingMenuItem", "EnableShadowCasting",
                          [this, casting, allCast] { fSession->SetShadowCasting(casting, !allCast); });
  shadows->setCheckable(true);
  shadows->setChecked(allCast);
  AddOrientationItems(*menu, [this] { return fSession->SelectedObjects(); }, false);
  return menu;
}

void TEditorCommands::ConnectToolDialogs() {
  // The grouped modification is the object selection's table on the objects selected.
  for (const auto& [action, kind] :
       {std::pair{"EditOrientationsAction", tEditorToolDialog::Orientations},
        std::pair{"EditBacktrackingManagementAction", tEditorToolDialog::Backtracking},
        std::pair{"EditPartialSystemToolAction", tEditorToolDialog::PartialSystem},
        std::pair{"AdvancedSelectionAction", tEditorToolDialog::ObjectSelection},
        std::pair{"GroupedModifAction", tEditorToolDialog::ObjectSelection}})
    Connect(action, [this, kind = kind] {
      fToolDialogs->Open(kind);
      fForm.UpdateUI();
    });
  // The orientation analysis studies its own sample tables: its Close changes nothing here.
  Connect("EditOrientToolAction", [this] {
    if (const TEditorModalTool& tool = OrientationToolDialog()) tool(fForm);
  });
  // The thin-objects analysis reads the scene and changes nothing of it.
  Connect("EditThinObjectsAction", [this] {
    if (const TEditorModalTool& tool = ThinObjectsToolDialog()) tool(fForm);
    fForm.UpdateUI();
  });
}

void TEditorCommands::GroupedModification(const std::vector<TShdObject*>& aObjects) {
  const std::string before = fSession->Nodes.GetSelectionString();
  fSession->Select(aObjects);
  fSession->SelectionMade(before);
  AfterSelectionInView();
  fForm.Action("GroupedModifAction")->trigger();
}

void TEditorCommands::AddOrientationItems(QMenu& bMenu, std::function<std::vector<TShdObject*>()> aFields,
                                          bool aGroups, bool aZone) {
  if (!fToolDialogs->Shown(tEditorToolDialog::Orientations)) return;
  const std::vector<TShdObject*> now = aFields();
  const bool fields = std::any_of(now.begin(), now.end(), [](TShdObject* o) { return dynamic_cast<TShdField*>(o); });
  const int n = fSession->Scene.NOrient_Shd;
  bMenu.addSeparator();
  QAction* create = bMenu.addAction(UiText(aGroups ? "ShdCreateOrientFromGroups" : "ShdCreateOrientFromObjects",
                                           toCapital));
  create->setObjectName(aGroups ? QStringLiteral("CreateOrientFromGroupsAction")
                                : QStringLiteral("CreateOrientFromObjectsAction"));
  create->setEnabled(fields && n < kMaxSceneOrientations);
  QObject::connect(create, &QAction::triggered, &bMenu, [this, aFields] {
    fSession->CreateOrientationFor(aFields());
    fToolDialogs->UpdateOrientations();
    fForm.UpdateUI();
  });
  QMenu* add = bMenu.addMenu(UiText("ShdAddToOrientation", toCapital));
  add->setObjectName(aZone     ? QStringLiteral("AddToOrientationZoneMenu")
                     : aGroups ? QStringLiteral("AddToOrientGroupMenu")
                               : QStringLiteral("AddObjectToOrientMenu"));
  add->setEnabled(fields && n >= 1);
  for (int i = 1; i <= n; ++i) {
    QAction* a = add->addAction(UiText("Orientation", toCapital) + QStringLiteral(" #") + QString::number(i));
    a->setObjectName(QStringLiteral("Orientation%1").arg(i));
    a->setData(i);
    QObject::connect(a, &QAction::triggered, &bMenu, [this, aFields, a] {
      // The number is the item's, checked again: the scene may have lost orientations since the menu was made.
      fSession->AddToOrientation(aFields(), a->data().toInt());
      fToolDialogs->UpdateOrientations();
      fForm.UpdateUI();
    });
  }
}

void InstallEditorCommands(TPerspectiveForm& aForm) {
  if (aForm.WorkingScene() == nullptr || aForm.ObjectsTree() == nullptr || aForm.GroupsTree() == nullptr) return;
  if (TEditorCommands::Of(aForm) != nullptr) return;
  new TEditorCommands(aForm);
}

}  // namespace tarvik::ui
