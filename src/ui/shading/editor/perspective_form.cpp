#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/shading/editor/building_commands_editor.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/building/building_object.h"

#include "ui/shading/editor/commands_editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "project/array/main_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/objects/shd_object.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/view/fields_zone_node.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "ui/framework/button_row.h"
#include "ui/framework/screen_cursors.h"
#include "ui/framework/ui_prefs.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "shading/tools/gcr_tool.h"
#include "shading/tools/measure_tools.h"
#include "shading/view/avi_writer.h"
#include "ui/shading/editor/flow_layout.h"
#include "ui/shading/editor/panels_editor.h"
#include "ui/framework/app_state.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/system_folders.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

constexpr double kDeg = 0.01745329;

// The tool bars of the flow panel: name, caption key, actions.
struct TToolbarDef {
  const char* Name;
  const char* Caption;
  std::initializer_list<const char*> Actions;
};
const TToolbarDef kToolbars[] = {
    {"HistoryToolbar", "ToolsCatHistory", {"UndoAction", "RedoAction"}},
    {"SelectionToolbar", "ToolsCatSelection",
     {"SelectObjectAction", "RectangleObjectSelectionAction", "LassoObjectSelectionAction"}},
    {"CameraViewToolbar", "ToolsCatPOV",
     {"PanAction", "RotateCameraAction", "PerspectiveViewAction", "TopViewAction", "FrontViewAction",
      "SideViewAction", "NormalToFaceViewAction", "SunViewAction"}},
    {"CameraZoomToolbar", "ToolsCatZoom", {"ZoomInAction", "ZoomOutAction", "ZoomRectAction", "ZoomToFitAction"}},
    {"RenderToolbar", "ToolsCatRender", {"SwitchRenderModeAction", "SwitchCameraStyleAction"}},
    {"ModulesToolbar", "ToolsCatModules", {"ShowModulesAction", "ShowModulesStringsAction"}},
    {"MeasureToolBar", "ToolsCatMeasure", {"MeasureDistanceAction", "MeasureAngleAction"}},
    {"ModifyToolbar", "ToolsCatModify", {"EditObjectAction", "MoveObjectAction", "RotateObjectAction", "RotateSceneAction"}},
    {"ToolsToolbar", "ToolsCatTools", {"DrawObjectsAction", "EditZonesAction", "EditGroundImageAction"}},
    {"ReferentialToolbar", "ToolsCatReferential", {"GeoReferentialAction", "BuildingReferentialAction"}},
    {"ViewOptionsToolbar", "ViewOptions", {"ShowCardinalDirectionsAction", "ShowGridsAction", "ShowAxesAction"}},
};
// Hidden in their tool bars at first (the user may show them).
bool HiddenAtFirst(std::string_view aAction) {
  return aAction == "NormalToFaceViewAction" || aAction == "SunViewAction" || aAction == "RotateSceneAction" ||
         aAction == "EditGroundImageAction";
}

// The menus: caption key and the actions (null: a separator).
struct TMenuDef {
  const char* Caption;
  const char* Name;
  std::initializer_list<const char*> Actions;
};
const TMenuDef kMenus[] = {
    {"File", "FileMenu",
     {"NewSceneAction", "ReadSceneAction", "ReadBuildingAction", "ReadObjectsAction", nullptr, "Import3DFileAction",
      "ImportHelios3DAction", "ImportCSVGroundAction", "ImportGroundImageAction", nullptr, "ExportSceneAction",
      "ExportObjectsAction", "ExportBuildingAction", nullptr, "SaveToImageFileAction", "CopyImageToClipboardAction",
      "PrintAction", "SaveViewForReportAction", "LoadViewFromReportAction", nullptr, "OpenShdSummaryAction",
      nullptr, "SaveAndCloseAction", "CancelAction"}},
    {"Create", "CreateMenu",
     {"CreateElemObjectAction", "CreateBuildingObjectAction", "CreateGroundObjectAction", nullptr,
      "CreatePolyFieldAction", "CreateRectFieldAction", "CreateTableFieldAction", "CreateShedFieldAction",
      "CreateDomeFieldAction", "CreateSunShieldsFieldAction", "CreateTrackerFieldAction", nullptr,
      "CreateBiFacialGroundAction", nullptr, "DrawTriangleAction", "DrawParallelepipedeAction", "DrawHouseAction",
      "DrawTreeAction", "DrawCableAction", "DrawExtrudedPolygonAction", "DrawTableFieldAction"}},
    {"Select", "SelectMenuItem",
     {"SelectObjectAction", "RectangleObjectSelectionAction", "LassoObjectSelectionAction", "SelectAllObjectsAction",
      nullptr, "SelectObjectsTouchingAction", "SelectObjectsIncludedAction", nullptr, "SelectSimilarFacesAction",
      "SelectAdjacentFacesAction", "AdvancedSelectionAction", nullptr, "EnableGroundObjectsSelectionAction",
      "EnableGroundImagesSelectionAction"}},
    {"Edit", "EditMenu",
     {"UndoAction", "RedoAction", nullptr, "CopyAction", "PasteAction", "DeleteObjectAction", nullptr,
      "EditObjectAction", "GroupedModifAction", "UngroupObjectAction", nullptr, "MoveObjectAction",
      "RotateObjectAction", "RotateSceneAction", "AutoAltitudeAction", nullptr, "TransformFacesToPVFieldsAction",
      "TransformPVFieldsToObjectsAction", "TransformTableFieldsToShedFieldsAction",
      "TransformTableFieldsToSingleShedFieldAction", "TransformToGroundObjectAction", "TransformToTrackerAction",
      "ReverseFacesAction", "IdentifySelectedObjectAction"}},
    {"View", "ViewMenu",
     {"PerspectiveViewAction", "TopViewAction", "FrontViewAction", "SideViewAction", "SunViewAction",
      "NormalToFaceViewAction", "DefaultViewAction", nullptr, "ZoomInAction", "ZoomOutAction", "ZoomRectAction",
      "ZoomToFitAction", "SetupObserverPositionAction", nullptr, "SwitchRenderModeAction", "SwitchCameraStyleAction",
      "ShowModulesAction", "ShowModulesStringsAction", nullptr, "ShowCardinalDirectionsAction", "ShowGridsAction",
      "ShowAxesAction", "ShowBackfacesAction", "ShowSolarPathAction", nullptr, "EnableAntialiasingAction",
      "EnableRealTimeShadowsAction", "EnableCameraAnimationAction", "EnableHighlightingAction", nullptr,
      "GeoReferentialAction", "BuildingReferentialAction"}},
    {"Tools", "ToolsMenu",
     {"MeasureDistanceAction", "MeasureAngleAction", nullptr, "EditZonesAction", "EditGroundImageAction",
      "EditGCRAction", nullptr, "EditSunPositionAction", "ShadingAnimationAction", nullptr, "EditOrientationsAction",
      "EditOrientToolAction", "EditPartialSystemToolAction", "EditBacktrackingManagementAction",
      "EditThinObjectsAction", nullptr, "PositionTablesAction", "PositionAndTiltTablesAction",
      "CheckSceneValidityAction",
      "IgnoreInterpenetrationAction", "EnableSFOptimAction", "EnablePartialShadingsAction"}},
    {"UiHelp", "HelpMenu", {"OpenHelpAction", "OpenGroupsHelpAction"}},
};

// A tool bar or button the user (or the options) took away; before the window first shows every child still
// reads as hidden, so this is kept apart from the widget's own state.
bool UserHidden(const QWidget* aWidget) { return aWidget->property("userHidden").toBool(); }
void SetUserHidden(QWidget* aWidget, bool aHidden) {
  aWidget->setProperty("userHidden", aHidden);
  aWidget->setVisible(!aHidden);
}

std::map<tObjPVType, TPerspectiveForm::TPropertyDialog>& PropertyDialogs() {
  static std::map<tObjPVType, TPerspectiveForm::TPropertyDialog> dialogs;
  return dialogs;
}

TDate TodayAt(int aHour, int aMinute) {
  const QDateTime now = QDateTime::currentDateTime();
  TDate d;
  d.Year = uint8_t(now.date().year() % 100);
  d.Month = uint8_t(now.date().month());
  d.Day = uint8_t(now.date().day());
  d.Hour = uint8_t(aHour < 0 ? now.time().hour() : aHour);
  d.Minute = uint8_t(aMinute < 0 ? now.time().minute() : aMinute);
  return d;
}

}  // namespace

// ---- TCategoryPanel ----

TCategoryPanel::TCategoryPanel(QWidget* aParent, const QString& aName) : QWidget(aParent) {
  setObjectName(aName);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  fHeader = new QToolButton(this);
  fHeader->setObjectName(aName + QStringLiteral("Header"));
  fHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fHeader->setArrowType(Qt::DownArrow);
  fHeader->setCheckable(true);
  fHeader->setChecked(true);
  fHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fContent = new QWidget(this);
  fContent->setObjectName(aName + QStringLiteral("Content"));
  l->addWidget(fHeader);
  l->addWidget(fContent);
  connect(fHeader, &QToolButton::toggled, this, [this](bool aOpen) {
    fContent->setVisible(aOpen);
    fHeader->setArrowType(aOpen ? Qt::DownArrow : Qt::RightArrow);
    if (OnToggled) OnToggled(!aOpen);
  });
}

bool TCategoryPanel::Collapsed() const { return !fHeader->isChecked(); }

void TCategoryPanel::SetCollapsed(bool aCollapsed) { fHeader->setChecked(!aCollapsed); }

// ---- Construction ----

TPerspectiveForm::TPerspectiveForm(QWidget* aParent, const QString& aName)
    : TFormAnc(aParent, aName.isEmpty() ? QStringLiteral("PerspectiveForm") : aName) {
  setObjectName(aName.isEmpty() ? QStringLiteral("PerspectiveForm") : aName);
  // Every 3D editor window keeps its window and its toolbars between openings, under its own name.
  SetPrefSection(QStringLiteral("Shd_") + objectName());
  SetHelpScreen(kPerspectiveHelpTopic);
  // The variant's plane the scene's fields take their orientation from: Cancel gives it back whole.
  KeepWholeCopy(fPlanCapteurs);
  SetCaption(this, "ShadingSceneConstr");
  setSizeGripEnabled(true);
  fView = new TView3DWidget(this);
  fView->setObjectName(QStringLiteral("SceneViewer"));
  fView->setMinimumSize(200, 150);
  fView->installEventFilter(this);
  fView->setMouseTracking(true);
  fView->OnSelectionChanged = [this] { OnSelectionChangedInView(); };
  // A click chooses what the Select menu lets it choose; a zone of tables is the zones tool's, never an object.
  // Where only PV faces are chosen (the module layout's view), a click never chooses an object.
  fView->ClickSelectable = [this](const TGLShdObject& aNode) {
    return !fRestrictSelectionToPVFaces && SelectableInView(aNode);
  };
  // The pointer highlights an object of the scene a click may choose; a ground image never: it lies under the
  // scene and would light up at almost every move of the pointer.
  fView->Highlightable = [this](const TGLShdObject& aNode) {
    return aNode.ParentObject() != nullptr && aNode.ParentObject()->ObjPVType != pvShdGroundImage &&
           SelectableInView(aNode);
  };
  // Faces are clicked on where the options allow it: PV faces only in the module layout's view, else any face, in
  // the realistic view only (the technical view draws edges, where a face under the pointer is a guess).
  fView->FacePicking = [this] {
    using P = TView3DWidget::TFacePicking;
    if (!fOptions.Has(poAllowFaceSelection)) return P::fpNone;
    if (fRestrictSelectionToPVFaces) return P::fpPVFacesOnly;
    return fView->Nodes().ViewMode() == tViewMode::vmRealist ? P::fpAnyFace : P::fpNone;
  };
  fView->OnFaceClicked = [this](TGLShdObject&, PFace) {
    UpdateUI();
    if (OnFaceSelected) OnFaceSelected();
  };
  BuildActions();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 0, 2, 0);
  root->setSpacing(2);
  fMenuBar = new QMenuBar(this);
  fMenuBar->setObjectName(QStringLiteral("PerspMenu"));
  root->setMenuBar(fMenuBar);
  BuildMenus();
  auto* top = new QHBoxLayout;
  fToolbarsPanel = new QWidget(this);
  fToolbarsPanel->setObjectName(QStringLiteral("ToolbarsPanel"));
  fToolbarsFlow = new TFlowLayout(fToolbarsPanel);
  fToolbarsPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fToolbarsPanel, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowToolbarsPopup(fToolbarsPanel->mapToGlobal(p)); });
  BuildToolbars();
  top->addWidget(fToolbarsPanel, 1);
  fMoreToolbarsBtn = new QToolButton(this);
  fMoreToolbarsBtn->setObjectName(QStringLiteral("MoreToolbarsBtn"));
  fMoreToolbarsBtn->setText(QStringLiteral("\u00bb"));
  SetCaption(fMoreToolbarsBtn, "ToolsMoreToolbars");
  fMoreToolbarsBtn->setText(QStringLiteral("\u00bb"));
  connect(fMoreToolbarsBtn, &QToolButton::clicked, this, [this] { ShowMoreToolbars(); });
  top->addWidget(fMoreToolbarsBtn, 0, Qt::AlignTop);
  fHelpToolbar = new QToolBar(this);
  fHelpToolbar->setObjectName(QStringLiteral("HelpToolbar"));
  fHelpToolbar->addAction(Action("OpenHelpAction"));
  top->addWidget(fHelpToolbar, 0, Qt::AlignTop);
  root->addLayout(top);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(fView, 1);
  fToggleRightPanel = new QPushButton(QStringLiteral(">"), this);
  fToggleRightPanel->setObjectName(QStringLiteral("TogglePageControlPanel"));
  fToggleRightPanel->setFixedSize(14, 41);
  connect(fToggleRightPanel, &QPushButton::clicked, this, [this] {
    const bool show = fRightPanel->isHidden();
    fRightPanel->setVisible(show);
    fToggleRightPanel->setText(show ? QStringLiteral(">") : QStringLiteral("<"));
    // Hidden with the panel; Save and close and Cancel stay on their keys.
    ButtonRow()->setVisible(show && fOptions.Has(poShowOkCancelButtons));
  });
  middle->addWidget(fToggleRightPanel, 0, Qt::AlignVCenter);
  BuildRightPanel();
  middle->addWidget(fRightPanel);
  root->addLayout(middle, 1);
  // Enter is the view's and the entries': neither OK nor Cancel is the default button. Both go through the
  // editor's commands, as their keys do: OK ends the tool in use before it saves and closes.
  TButtonRow* buttons = AddButtonRow(root, brOKCancel | brNoDefaultButton);
  buttons->SetOKKey({"CloseScene", toCapital});
  buttons->SetCancelKey({"PspCancel", toCapital});
  buttons->SetOnOK([this] { Action("SaveAndCloseAction")->trigger(); });
  buttons->SetOnCancel([this] { Action("CancelAction")->trigger(); });
  fStatusBar = new QStatusBar(this);
  fStatusBar->setObjectName(QStringLiteral("StatusBar"));
  fStatusBar->setSizeGripEnabled(false);
  static constexpr int kPanelWidths[6] = {190, 190, 22, 190, 190, 190};
  for (int i = 0; i < 6; ++i) {
    auto* p = new QLabel(fStatusBar);
    p->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // As wide as their texts, but never holding the window wider than the user makes it.
    p->setMinimumWidth(1);
    p->setMaximumWidth(kPanelWidths[i]);
    p->resize(kPanelWidths[i], p->height());
    p->setFrameShape(QFrame::StyledPanel);
    fStatusBar->addWidget(p);
    fPanels[size_t(i)] = p;
  }
  fPanels[2]->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
  root->addWidget(fStatusBar);
  fAutoSaveTimer = new QTimer(this);
  fAutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
  fAutoSaveTimer->setInterval(kAutoSaveIntervalMs);
  connect(fAutoSaveTimer, &QTimer::timeout, this, [this] { OnAutoSave(); });
  fCameraAnim = new QVariantAnimation(this);
  fCameraAnim->setStartValue(0.0);
  fCameraAnim->setEndValue(1.0);
  connect(fCameraAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    fView->View().Camera = CameraBetween(fCameraFrom, fCameraTo, v.toDouble());
    fView->update();
  });
  connect(fCameraAnim, &QVariantAnimation::finished, this, [this] {
    fView->View().Camera = fCameraTo;
    AfterViewChange();
  });
  fAnimTimer = new QTimer(this);
  fAnimTimer->setInterval(0);
  connect(fAnimTimer, &QTimer::timeout, this, [this] { AnimationTick(); });
  ConnectViewActions();
  resize(1200, 720);
}

TPerspectiveForm::~TPerspectiveForm() {
  // The tool windows go first, while the view and the edit session they act on still live: the children are
  // freed after this body, the view among the first, and a window hidden then would reach a freed session.
  if (TEditorCommands* commands = TEditorCommands::Of(*this)) commands->ToolDialogs().FreeAll();
  fAutoSaveTimer->stop();
  fAnimTimer->stop();
  if (Recording()) AbortRecording();
  if (fObjetOmbrage != nullptr) fObjetOmbrage->EndEdition();
  if (fShdScene) {
    // The variant answers its own scene again (never a pointer to the copy going now).
    if (TVCalcul* v = Variant(); v != nullptr && fSetCurrentScene) v->SetCurrentShdScene(fCurrentSceneBefore);
    fView->SetScene(nullptr);
  }
}

std::function<bool(std::string&)>& TPerspectiveForm::DrawingCheck() {
  static std::function<bool(std::string&)> check;
  return check;
}

bool TPerspectiveForm::CanDraw(std::string& bWhy) {
  if (DrawingCheck()) return DrawingCheck()(bWhy);
  return ScenePictureRenderer().TryRenderingContext(bWhy);
}

std::function<TDate()>& TPerspectiveForm::Clock() {
  static std::function<TDate()> clock;
  return clock;
}

int& TPerspectiveForm::CameraTransitionMs() {
  static int ms = 300;
  return ms;
}

QAction* TPerspectiveForm::Action(std::string_view aName) const {
  const auto it = fActions.find(aName);
  return it == fActions.end() ? nullptr : it->second;
}

TCategoryPanel* TPerspectiveForm::ToolPanel(const QString& aName) const {
  const auto it = fToolPanels.find(aName);
  return it == fToolPanels.end() ? nullptr : it->second;
}

void TPerspectiveForm::BuildActions() {
  for (const TEditorActionDef& d : EditorActionDefs()) {
    auto* a = new QAction(this);
    const QString name = QString::fromUtf8(d.Name.data(), int(d.Name.size()));
    a->setObjectName(name);
    const std::string_view suffix = EditorActionCaptionSuffix(d.Name);
    SetCaption(a, {std::string(d.Caption).c_str(), toCapital, QString::fromUtf8(suffix.data(), int(suffix.size()))});
    a->setCheckable(d.Checkable || d.AutoCheck);
    if (!d.Shortcut.empty()) {
      a->setShortcut(QKeySequence(QString::fromUtf8(d.Shortcut.data(), int(d.Shortcut.size()))));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setVisible(d.DesignVisible);
    addAction(a);
    fActions[std::string(d.Name)] = a;
    // Actions of one group exclude each other; one of a group of choices (checked when chosen) stays chosen when
    // it is chosen again. A tool or panel of a group without choices (the move and rotate tools, the zones, ground
    // image, ground occupation and altitude panels) hears that it was put down, so that it hides what it shows.
    if (d.Group != 0) {
      const int group = d.Group;
      const bool choice = d.AutoCheck;
      connect(a, &QAction::toggled, this, [this, group, choice, a](bool aOn) {
        if (!aOn) {
          if (choice && !GroupHasChecked(group)) {
            const QSignalBlocker block(a);
            a->setChecked(true);
          }
          return;
        }
        for (const TEditorActionDef& o : EditorActionDefs())
          if (o.Group == group)
            if (QAction* other = Action(o.Name); other != nullptr && other != a && other->isChecked()) {
              const QSignalBlocker block(choice ? other : nullptr);
              other->setChecked(false);
            }
      });
    }
  }
  Action("SelectObjectsTouchingAction")->setChecked(true);
  for (const char* on : {"ShowGridsAction", "ShowAxesAction", "ShowCardinalDirectionsAction", "ShowBackfacesAction",
                         "EnableHighlightingAction"})
    Action(on)->setChecked(true);
}

bool TPerspectiveForm::GroupHasChecked(int aGroup) const {
  for (const TEditorActionDef& d : EditorActionDefs())
    if (d.Group == aGroup)
      if (const QAction* a = Action(d.Name); a != nullptr && a->isChecked()) return true;
  return false;
}

bool TPerspectiveForm::SelectIncludedObjectsOnly() const { return Action("SelectObjectsIncludedAction")->isChecked(); }

void TPerspectiveForm::BuildMenus() {
  for (const TMenuDef& m : kMenus) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(m.Name));
    SetCaption(menu->menuAction(), {m.Caption, toCapital});
    for (const char* a : m.Actions) {
      if (a == nullptr)
        menu->addSeparator();
      else
        menu->addAction(Action(a));
    }
    fMenuBar->addMenu(menu);
    if (std::string_view(m.Name) == "ToolsMenu") {
      // The developers' menu: built with the others, never shown to a user.
      auto* debug = new QMenu(this);
      debug->setObjectName(QStringLiteral("DebugMenuItem"));
      fMenuBar->addMenu(debug)->setVisible(false);
    }
  }
}

void TPerspectiveForm::BuildToolbars() {
  for (const TToolbarDef& t : kToolbars) {
    auto* box = new QWidget(fToolbarsPanel);
    box->setObjectName(QString::fromLatin1(t.Name));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 0);
    l->setSpacing(0);
    auto* bar = new QToolBar(box);
    bar->setObjectName(QString::fromLatin1(t.Name) + QStringLiteral("Bar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setIconSize(QSize(16, 16));
    for (const char* a : t.Actions) {
      QAction* act = Action(a);
      bar->addAction(act);
      if (HiddenAtFirst(a))
        if (QWidget* b = bar->widgetForAction(act)) SetUserHidden(b, true);
    }
    auto* caption = new QLabel(box);
    caption->setObjectName(QString::fromLatin1(t.Name) + QStringLiteral("Caption"));
    SetCaption(caption, {t.Caption, toCapital});
    caption->setAlignment(Qt::AlignHCenter);
    caption->setStyleSheet(QStringLiteral("color: gray;"));
    l->addWidget(bar);
    l->addWidget(caption);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& p) { ToolbarMenu(box)->exec(box->mapToGlobal(p)); });
    fToolbarsFlow->addWidget(box);
    fToolbars.push_back(bar);
  }
}

std::unique_ptr<QMenu> TPerspectiveForm::ToolbarMenu(QWidget* aBox) {
  auto menu = std::make_unique<QMenu>(this);
  QToolBar* bar = aBox->findChild<QToolBar*>();
  if (bar != nullptr)
    for (QAction* a : bar->actions()) {
      QWidget* b = bar->widgetForAction(a);
      QAction* item = menu->addAction(a->text());
      item->setCheckable(true);
      item->setChecked(b != nullptr && !UserHidden(b));
      connect(item, &QAction::toggled, this, [this, b](bool on) {
        if (b != nullptr) SetUserHidden(b, !on);
        UpdateToolbarsLayout();
      });
    }
  menu->addSeparator();
  // A bar moves past its nearest shown neighbour: a hidden bar between would make the move look like nothing.
  const auto neighbour = [this, aBox](int aStep) {
    for (int i = fToolbarsFlow->IndexOfWidget(aBox) + aStep; i >= 0 && i < fToolbarsFlow->count(); i += aStep)
      if (QWidget* w = fToolbarsFlow->itemAt(i)->widget(); w != nullptr && !UserHidden(w)) return i;
    return -1;
  };
  for (const auto& [key, step] : {std::pair<const char*, int>{"MoveLeft", -1}, {"MoveRight", 1}}) {
    const int to = neighbour(step);
    QAction* move = menu->addAction(UiText(key, toCapital));
    move->setObjectName(QLatin1String(key));
    move->setEnabled(to >= 0);
    connect(move, &QAction::triggered, this, [this, aBox, to] {
      fToolbarsFlow->MoveWidget(aBox, to);
      UpdateToolbarsLayout();
    });
  }
  QAction* hide = menu->addAction(UiText("Hide", toCapital));
  hide->setObjectName(QStringLiteral("Hide"));
  connect(hide, &QAction::triggered, this, [this, aBox] {
    SetUserHidden(aBox, true);
    UpdateToolbarsLayout();
  });
  return menu;
}

int TPerspectiveForm::ToolbarPlace(QWidget* aBox) const { return fToolbarsFlow->IndexOfWidget(aBox); }

void TPerspectiveForm::ShowToolbarsPopup(const QPoint& aAt) {
  QMenu menu(this);
  for (QToolBar* bar : fToolbars) {
    QWidget* box = bar->parentWidget();
    QAction* item = menu.addAction(box->findChild<QLabel*>()->text());
    item->setCheckable(true);
    item->setChecked(!UserHidden(box));
    connect(item, &QAction::toggled, this, [this, box, bar](bool on) {
      SetUserHidden(box, !on);
      // A bar taken back whose buttons were all hidden comes back with them: without a shown button it would
      // go again at once, and its own menu with it.
      if (on) {
        bool shown = false;
        for (QAction* a : bar->actions())
          if (QWidget* b = bar->widgetForAction(a); b != nullptr && !UserHidden(b)) shown = true;
        if (!shown)
          for (QAction* a : bar->actions())
            if (QWidget* b = bar->widgetForAction(a)) SetUserHidden(b, false);
      }
      UpdateToolbarsLayout();
    });
  }
  menu.exec(aAt);
}

void TPerspectiveForm::ShowMoreToolbars() {
  QMenu menu(this);
  for (QWidget* box : fToolbarsFlow->WrappedWidgets()) {
    auto* bar = box->findChild<QToolBar*>();
    if (bar == nullptr) continue;
    QMenu* sub = menu.addMenu(box->findChild<QLabel*>()->text());
    for (QAction* a : bar->actions())
      if (QWidget* b = bar->widgetForAction(a); b != nullptr && !UserHidden(b) && a->isVisible()) sub->addAction(a);
  }
  if (!menu.isEmpty()) menu.exec(fMoreToolbarsBtn->mapToGlobal(QPoint(0, fMoreToolbarsBtn->height())));
}

void TPerspectiveForm::UpdateToolbarsLayout() {
  // A bar without a visible button goes; the panel goes with its last bar.
  bool any = false;
  for (QToolBar* bar : fToolbars) {
    bool shown = false;
    for (QAction* a : bar->actions())
      if (QWidget* b = bar->widgetForAction(a); b != nullptr && !UserHidden(b) && a->isVisible()) shown = true;
    QWidget* box = bar->parentWidget();
    if (!shown) SetUserHidden(box, true);
    any = any || !UserHidden(box);
  }
  fToolbarsPanel->setVisible(any);
  fToolbarsPanel->setFixedHeight(52);
  fToolbarsFlow->setGeometry(fToolbarsPanel->rect());
  fToolbarsFlow->activate();
  fMoreToolbarsBtn->setVisible(any && !fToolbarsFlow->WrappedWidgets().isEmpty());
}

void TPerspectiveForm::BuildRightPanel() {
  fRightPanel = new QTabWidget(this);
  fRightPanel->setObjectName(QStringLiteral("RightPanelPageControl"));
  fRightPanel->setFixedWidth(300);
  auto* objects = new QWidget(fRightPanel);
  objects->setObjectName(QStringLiteral("ObjectsTabSheet"));
  auto* ol = new QVBoxLayout(objects);
  auto* split = new QSplitter(Qt::Vertical, objects);
  split->setObjectName(QStringLiteral("ObjectsCPG"));
  // Plain trees: they list the scene's objects and groups to pick from, with no column filter, no cell edited in
  // place and no edit of several rows, so the shared tree's additions would add nothing but its taller rows.
  fObjectsTree = new QTreeView(split);
  fObjectsTree->setObjectName(QStringLiteral("ObjectsTree"));
  // The groups tree under its tool bar (a new group made there).
  fGroupsBox = new QWidget(split);
  fGroupsBox->setObjectName(QStringLiteral("GroupsCP"));
  auto* gl = new QVBoxLayout(fGroupsBox);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setSpacing(0);
  auto* groupsBar = new QToolBar(fGroupsBox);
  groupsBar->setObjectName(QStringLiteral("GroupsCPToolbar"));
  groupsBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  groupsBar->addAction(Action("NewGroupAction"));
  gl->addWidget(groupsBar);
  fGroupsTree = new QTreeView(fGroupsBox);
  fGroupsTree->setObjectName(QStringLiteral("GroupsTree"));
  gl->addWidget(fGroupsTree);
  // The objects tree takes 70 % of the height; the splitter keeps 50 pixels for each tree.
  split->setStretchFactor(0, 7);
  split->setStretchFactor(1, 3);
  split->setChildrenCollapsible(false);
  fObjectsTree->setMinimumHeight(50);
  fGroupsTree->setMinimumHeight(50);
  ol->addWidget(split);
  fRightPanel->addTab(objects, QString());
  SetTabCaption(fRightPanel, 0, {"ToolsSceneObjects", toCapital});
  fToolsPage = new QWidget(fRightPanel);
  fToolsPage->setObjectName(QStringLiteral("ToolsTabSheet"));
  auto* tl = new QVBoxLayout(fToolsPage);
  auto* scroll = new QScrollArea(fToolsPage);
  scroll->setObjectName(QStringLiteral("ToolsCPG"));
  scroll->setWidgetResizable(true);
  auto* panels = new QWidget(scroll);
  auto* pl = new QVBoxLayout(panels);
  pl->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, const char*> tools[] = {
      {"FieldZoneCP", "ZoneEditing"},           {"AutoAltitudeCP", "SetAutoAltitude"},
      {"ShadingsAnimationCP", "ShadingsAnimation"}, {"SunPositionCP", "SunPosition"},
      {"GroundImageCP", "GroundImage"},         {"ObserverPositionCP", "ObserverPosition"},
      {"RotateSceneCP", "PspRotateSceneCP"},    {"GCRCP", "ShdGroundOccupation"},
      {"MoveRotateCP", "ToolsMoveAndRotate"}};
  for (const auto& [name, caption] : tools) {
    auto* p = new TCategoryPanel(panels, QString::fromLatin1(name));
    SetCaption(p->Header(), {caption, toCapital});
    new QVBoxLayout(p->Content());
    pl->addWidget(p);
    fToolPanels[QString::fromLatin1(name)] = p;
  }
  pl->addStretch(1);
  scroll->setWidget(panels);
  tl->addWidget(scroll);
  fRightPanel->addTab(fToolsPage, QString());
  SetTabCaption(fRightPanel, 1, {"ToolsPanel", toCapital});
  fReferentialPage = new QWidget(fRightPanel);
  fRightPanel->addTab(fReferentialPage, QString());
  SetTabCaption(fRightPanel, 2, {"ToolsCatReferential", toCapital});
  fReferentialPage->setObjectName(QStringLiteral("ReferentialTabSheet"));
  auto* rl = new QVBoxLayout(fReferentialPage);
  auto* az = new TCategoryPanel(fReferentialPage, QStringLiteral("AzimuthCP"));
  SetCaption(az->Header(), {"PspAzimuthCP", toCapital});
  new QVBoxLayout(az->Content());
  fToolPanels[QStringLiteral("AzimuthCP")] = az;
  rl->addWidget(az);
  rl->addStretch(1);
  BuildSunPanels();
}

void TPerspectiveForm::BuildSunPanels() {
  // The sun's position by date and time, or by its angles.
  auto* sun = ToolPanel(QStringLiteral("SunPositionCP"))->Content();
  auto* grid = new QGridLayout;
  fSunByTime = new QRadioButton(sun);
  fSunByTime->setObjectName(QStringLiteral("SunPosByTimeRadioB"));
  SetCaption(fSunByTime, {"SunPositionByTime", toCapital});
  fSunByAngles = new QRadioButton(sun);
  fSunByAngles->setObjectName(QStringLiteral("SunPosByAnglesRadioB"));
  SetCaption(fSunByAngles, {"SunPositionOrBy", toCapital});
  fSunByTime->setChecked(true);
  grid->addWidget(fSunByTime, 0, 0, 1, 3);
  fShadingDate = AddRow(grid, 1, {"Date", toCapital}, new QDateEdit(sun), {}, QStringLiteral("ShadingDateEdit"));
  fShadingDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fShadingTime = AddRow(grid, 2, {"PspTime", toCapital}, new QTimeEdit(sun), {}, QStringLiteral("ShadingTimeEdit"));
  fShadingTime->setDisplayFormat(QStringLiteral("HH:mm"));
  grid->addWidget(fSunByAngles, 3, 0, 1, 3);
  fSunHeightEdit = AddEditRow(grid, 4, {"Height", toCapital}, TRowUnit::Text(QStringLiteral("\u00b0")),
                              QStringLiteral("SunHeightEdit"), 6);
  fSunAzimutEdit = AddEditRow(grid, 5, {"Azimuth", toCapital}, TRowUnit::Text(QStringLiteral("\u00b0")),
                              QStringLiteral("SunAzimutEdit"), 6);
  auto* steps = new QGridLayout;
  auto button = [this, sun, steps](const char* aName, const TTextKey& aKey, int aRow, int aCol,
                                   std::function<void()> aRun) {
    auto* b = new QPushButton(sun);
    b->setObjectName(QString::fromLatin1(aName));
    SetCaption(b, aKey);
    connect(b, &QPushButton::clicked, this, std::move(aRun));
    steps->addWidget(b, aRow, aCol);
    return b;
  };
  button("M30MinBtn", "Decr30min", 0, 0, [this] { StepHalfHour(false); });
  button("P30MinBtn", "Incr30min", 0, 1, [this] { StepHalfHour(true); });
  // Their captions, a sign and the word, are made in SetTextLanguage.
  fTenDaysButtons[0] = button("M10DaysBtn", {}, 1, 0, [this] { StepTenDays(false); });
  fTenDaysButtons[1] = button("P10DaysBtn", {}, 1, 1, [this] { StepTenDays(true); });
  auto* sl = static_cast<QVBoxLayout*>(sun->layout());
  sl->addLayout(grid);
  sl->addLayout(steps);
  auto* apply = new QPushButton(sun);
  apply->setObjectName(QStringLiteral("ApplySunPositionBtn"));
  SetCaption(apply, {"Apply", toCapital});
  connect(apply, &QPushButton::clicked, Action("SetSunPositionAction"), &QAction::trigger);
  sl->addWidget(apply);
  connect(fShadingDate, &QDateEdit::userDateChanged, this, [this] { OnChangeTime(); });
  connect(fShadingTime, &QTimeEdit::userTimeChanged, this, [this] { OnChangeTime(); });
  connect(fSunHeightEdit, &QLineEdit::textEdited, this, [this] { fSunByAngles->setChecked(true); });
  connect(fSunAzimutEdit, &QLineEdit::textEdited, this, [this] { fSunByAngles->setChecked(true); });
  // The shading of one day, step by step.
  auto* anim = ToolPanel(QStringLiteral("ShadingsAnimationCP"))->Content();
  auto* ag = new QGridLayout;
  fAnimDatePicker = AddRow(ag, 0, {"DayOfYear", toCapital}, new QDateEdit(anim), {}, QStringLiteral("AnimDatePicker"));
  fAnimDatePicker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fStepDuration = AddRow(ag, 1, {"AnimStepDuration", toCapital}, new QComboBox(anim), {},
                         QStringLiteral("StepDurationCBox"));
  auto* al = static_cast<QVBoxLayout*>(anim->layout());
  al->addLayout(ag);
  auto* start = new QPushButton(anim);
  start->setObjectName(QStringLiteral("StartAnimationBtn"));
  SetCaption(start, {"PspStartAnimation", toCapital});
  connect(start, &QPushButton::clicked, Action("StartAnimationAction"), &QAction::trigger);
  al->addWidget(start);
  // The video of a computed animation is offered here, beside its start: the button follows its action (shown
  // once the animation is computed).
  auto* saveBox = new QToolButton(anim);
  saveBox->setObjectName(QStringLiteral("ShowAnimationSaveBoxBtn"));
  saveBox->setDefaultAction(Action("ShowAnimationSaveBoxAction"));
  saveBox->setToolButtonStyle(Qt::ToolButtonTextOnly);
  al->addWidget(saveBox);
  fFactOmbrImage = new QLabel(anim);
  fFactOmbrImage->setObjectName(QStringLiteral("FactOmbrImage"));
  fFactOmbrImage->setMinimumHeight(120);
  fFactOmbrImage->setStyleSheet(QStringLiteral("background: white;"));
  al->addWidget(fFactOmbrImage);
  fAnimScroll = new QScrollBar(Qt::Horizontal, anim);
  fAnimScroll->setObjectName(QStringLiteral("AnimationScrollB"));
  fAnimScroll->setMinimum(1);
  fAnimScroll->setPageStep(4);
  fAnimScroll->hide();
  al->addWidget(fAnimScroll);
  // The step shown: its date, the sun, and the shading factors (the module strings' when fields have modules).
  auto* info = new QGroupBox(anim);
  info->setObjectName(QStringLiteral("AnimationInfoBox"));
  SetCaption(info, {"Information", toCapital});
  auto* il = new QVBoxLayout(info);
  const char* infoNames[kAnimInfoRows] = {"AnimationDateLabel", "AnimationSunHeightLabel", "AnimationSunAzLabel",
                                          "AnimationSFLinearLabel", "AnimationSFModulesLabel"};
  for (int i = 0; i < kAnimInfoRows; ++i) {
    fAnimInfo[i] = new QLabel(info);
    fAnimInfo[i]->setObjectName(QLatin1String(infoNames[i]));
    il->addWidget(fAnimInfo[i]);
  }
  fAnimInfo[kAnimInfoRows - 1]->hide();
  al->addWidget(info);
  // The video of the computed day.
  auto* video = new QGroupBox(anim);
  video->setObjectName(QStringLiteral("VideoRecordingGroup"));
  SetCaption(video, {"RecordingAviFile", toCapital});
  auto* vg = new QGridLayout(video);
  fVideoSize = AddRow(vg, 0, {"VideoSize", toCapital}, new QComboBox(video), {}, QStringLiteral("VideoDimensionsCBox"));
  fVideoDuration = AddRow(vg, 1, {"PspDuration", toCapital}, new QComboBox(video), {}, QStringLiteral("VideoDurationCBox"));
  auto* rate = new QLabel(video);
  rate->setObjectName(QStringLiteral("VideoSaveDetailsLabel"));
  rate->setWordWrap(true);
  rate->setStyleSheet(QStringLiteral("color: purple;"));
  SetCaption(rate, "AnimFramerateInfo");
  vg->addWidget(rate, 2, 0, 1, 3);
  auto* save = new QPushButton(video);
  save->setObjectName(QStringLiteral("SaveAnimationBtn"));
  SetCaption(save, {"PspSaveAnimation", toCapital});
  connect(save, &QPushButton::clicked, Action("SaveAnimationAction"), &QAction::trigger);
  vg->addWidget(save, 3, 0);
  // The video is recorded frame by frame on the event loop (the view draws on this thread), so the window stays
  // live while it runs, and the user may stop it; the unfinished file is then removed.
  fVideoAbort = new QPushButton(video);
  fVideoAbort->setObjectName(QStringLiteral("AbortVideoBtn"));
  SetCaption(fVideoAbort, {"PspAbort", toCapital});
  fVideoAbort->setEnabled(false);
  connect(fVideoAbort, &QPushButton::clicked, this, [this] { AbortRecording(); });
  vg->addWidget(fVideoAbort, 3, 1);
  auto* closeBox = new QPushButton(video);
  closeBox->setObjectName(QStringLiteral("CloseAnimationSaveBoxBtn"));
  SetCaption(closeBox, {"PspCloseAnimationSaveBox", toCapital});
  connect(closeBox, &QPushButton::clicked, Action("CloseAnimationSaveBoxAction"), &QAction::trigger);
  vg->addWidget(closeBox, 3, 2);
  fVideoProgress = new QLabel(video);
  fVideoProgress->setObjectName(QStringLiteral("VideoProgressLabel"));
  vg->addWidget(fVideoProgress, 4, 0, 1, 3);
  video->hide();
  fVideoBox = video;
  al->addWidget(video);
  fRecordTimer = new QTimer(this);
  fRecordTimer->setInterval(0);
  connect(fRecordTimer, &QTimer::timeout, this, [this] { RecordTick(); });
  connect(fAnimScroll, &QScrollBar::valueChanged, this, [this](int aStep) {
    if (!fAnimTimer->isActive()) ShowAnimationStep(aStep);
  });
  connect(fStepDuration, &QComboBox::activated, this, [this] {
    // Another step: the day computed goes.
    if (fShdScene) fShdScene->InvalidateShades();
    UpdateUI();
  });
  // Opened, a panel shows the values as they stand now (the sun may have moved while it was closed).
  ToolPanel(QStringLiteral("SunPositionCP"))->OnToggled = [this](bool) { UpdateUI(); StoreVariables(); };
  ToolPanel(QStringLiteral("ShadingsAnimationCP"))->OnToggled = [this](bool) { UpdateUI(); StoreVariables(); };
}

void TPerspectiveForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fTenDaysButtons[0]->setText(QStringLiteral("- 10 ") + UiText("Days"));
  fTenDaysButtons[1]->setText(QStringLiteral("+ 10 ") + UiText("Days"));
  // The step the user chose is kept (not the first one): a day's animation already computed stands at that step,
  // and showing another would let the replay and the saved video speak of a step they were not made at.
  const int item = std::max(0, fStepDuration->currentIndex());
  fStepDuration->clear();
  for (const char* n : {"15 ", "10 ", "5 ", "1 "}) fStepDuration->addItem(QString::fromLatin1(n) + UiText("Minutes"));
  fStepDuration->setCurrentIndex(item);
  fVideoSize->clear();
  fVideoSize->addItem(UiText("Small_Fem", toCapital) + QStringLiteral(" (720x480)"));
  fVideoSize->addItem(UiText("Medium_Fem", toCapital) + QStringLiteral(" (1280x720)"));
  fVideoSize->addItem(UiText("Large_Fem", toCapital) + QStringLiteral(" (1920x1080)"));
  fVideoSize->setCurrentIndex(1);
  if (fVideoDuration->count() == 0) {
    // Not translated: a number of seconds reads the same everywhere.
    for (const char* d : {"3 seconds", "5 seconds", "10 seconds"}) fVideoDuration->addItem(QString::fromLatin1(d));
    fVideoDuration->setCurrentIndex(1);
  }
  setWindowTitle(UiText("ShadingSceneConstr", toCapital));
  Action("SaveAndCloseAction")->setText(ButtonRow()->OkButton()->text());
  for (auto& [name, a] : fActions) {
    a->setToolTip(a->text());
    // The tool bars' buttons show a short word, the menus the whole caption.
    const std::string shortKey = "PspShort" + name.substr(0, name.size() - 6);
    if (const std::string t = T(shortKey, toCapital); !t.empty() && t.find("Short") == std::string::npos) a->setIconText(QString::fromStdString(t));
  }
  fMoreToolbarsBtn->setText(QStringLiteral("\u00bb"));
  // The lines that name the selection and the step shown, in the language now chosen.
  if (TEditorCommands* commands = TEditorCommands::Of(*this); commands != nullptr && commands->HasPanels())
    commands->Panels().ShowSelectionText();
  if (fAnimInfo[0] != nullptr && !fAnimInfo[0]->text().isEmpty()) ShowSunInformation();
}

// ---- Runs ----

TVCalcul* TPerspectiveForm::Variant() const {
  return fEditedShdScene != nullptr ? fEditedShdScene->VCalcul() : nullptr;
}

void TPerspectiveForm::AttachScene(TShdScene* aScene) {
  fView->SetScene(aScene);
  fHistory.Scene = &fView->Nodes();
}

void TPerspectiveForm::PrepareScene(TShdScene& bScene, TPerspectiveOptions aOptions) {
  // The pick table is not emptied on opening a scene: this window's nodes and tool handles registered when it was
  // made (as may another open view's), and every element frees its own id when it goes, so a former scene's ids are
  // free already; emptying it would leave the live ones without a pick colour.
  SetReferenceTick();
  fEditedShdScene = &bScene;
  for (const auto& o : bScene.Objects()) o->ResetModifVal();
  fShdScene = std::make_unique<TShdScene>(bScene.SgnLatProjet());
  fShdScene->SetParentObj(bScene.GetParentObj());
  fShdScene->CopyInst(bScene);
  // Kept in the site's frame, shown in the frame the user left it in.
  ShowSceneInItsFrame(*fShdScene);
  for (const auto& o : fShdScene->Objects()) o->ResetModifVal();
  fPlanCapteurs = bScene.EnIncid_PlanCapteurs();
  TakeWholeCopies();
  fShdScene->ResetModifVal();
  if (TVCalcul* v = Variant()) {
    const TObjPV* own = dynamic_cast<const TObjPV*>(v->Scene());
    const TObjPV* before = v->GetCurrentShdScene();
    fCurrentSceneBefore = before == own ? nullptr : before;
    v->SetCurrentShdScene(fShdScene.get());
    fSetCurrentScene = true;
  }
  fView->Nodes().ShowModules = InitVar != nullptr && InitVar->ShadingsRenderModules && !InitVar->ShadingsRenderModulesFromML;
  WriteLogMsg("Creation: fShdScene = " + std::to_string(reinterpret_cast<uintptr_t>(fShdScene.get())) +
                  "\r\nfShdScene.fSceneObjects = " + std::to_string(reinterpret_cast<uintptr_t>(&fView->Nodes())),
              "TPerspectiveForm", "Execute", ltNorm);
  AttachScene(fShdScene.get());
  fOptions = aOptions;
  // The auto-save beside the variant's file name in the data folder's "Shadings".
  if (TVCalcul* v = Variant(); v != nullptr && !v->NomF.empty())
    fAutoSaveFile = QDir(CurrentDataPath()).filePath(QStringLiteral("Shadings/__auto__") +
                                                     QString::fromStdString(v->NomF) + QStringLiteral(".SHD"));
  fUnmodifiedAtOpen = true;
}

void TPerspectiveForm::PrepareObject(TShdObject& bObject, TPerspectiveOptions aOptions) {
  fObjetOmbrage = &bObject;
  // One object edited alone: OK closes it (a descendant whose OK only closes names its own key after this).
  ButtonRow()->SetOKKey({"CloseObject", toCapital});
  bObject.StartEdition();
  // A field met again shows its modules when it is defined by them; a new one, not yet changed, shows them.
  if (bObject.IsNewObj() && !bObject.GetModified())
    fView->Nodes().ShowModules = true;
  else if (const auto* field = dynamic_cast<const TShdField*>(&bObject))
    fView->Nodes().ShowModules = field->IsDefByModules();
  fView->Nodes().Build(&bObject);
  fHistory.Scene = &fView->Nodes();
  fOptions = aOptions.Without(poRightPanelShowGroups);
}

void TPerspectiveForm::ReleaseEditedObject() {
  if (fObjetOmbrage == nullptr) return;
  fObjetOmbrage->EndEdition();
  fObjetOmbrage = nullptr;
  fView->SetScene(nullptr);
}

int TPerspectiveForm::Execute(TShdScene& bScene, TPerspectiveOptions aOptions) {
  PrepareScene(bScene, aOptions);
  return TFormAnc::Execute();
}

int TPerspectiveForm::Execute(TShdObject& bObject, TPerspectiveOptions aOptions) {
  PrepareObject(bObject, aOptions);
  return TFormAnc::Execute();
}

int TPerspectiveForm::ExecuteMDI(TShdScene& aScene, TPerspectiveOptions aOptions) {
  fEditedShdScene = &aScene;
  fShdScene = std::make_unique<TShdScene>(aScene.SgnLatProjet());
  fShdScene->SetParentObj(aScene.GetParentObj());
  fShdScene->CopyInst(aScene);
  ShowSceneInItsFrame(*fShdScene);
  // A free window writes nothing back: the variant's collector plane, which the window that opened it may change
  // meanwhile, is not put back when it closes.
  AttachScene(fShdScene.get());
  fOptions = aOptions;
  return TFormAnc::ExecuteMDI();
}

void TPerspectiveForm::OnExecute() {
  // The selection layers and the measures, offered the view's events while their action is checked.
  fRectLayer = AddTool(std::make_unique<TGLRectangleSelectionLayer>(&fView->ToolViewer(), &fView->Tooltip()));
  fRectLayer->OnSelectionEnd = [this](const TGLRectangleSelectionLayer::TRect& r, TShiftState aShift) {
    if (fSelectedTool == tSelectedTool::stRectangleZoom)
      ZoomToRect(r.Left, r.Top, r.Right, r.Bottom);
    else
      SelectObjectsInRect(r.Left, r.Top, r.Right, r.Bottom, aShift);
    // The layer hides itself once the button is up: the tool in force shows it again for the next drag.
    QTimer::singleShot(0, this, [this] { UpdateUI(); });
  };
  fLassoLayer = AddTool(std::make_unique<TGLLassoSelectionLayer>(&fView->ToolViewer(), &fView->Tooltip()));
  fLassoLayer->OnSelectionEnd = [this](const TIntPath&, TShiftState aShift) {
    std::vector<QPoint> pts;
    for (const auto& p : fLassoLayer->Points()) pts.emplace_back(p.X, p.Y);
    SelectObjectsInPath(pts, aShift);
    QTimer::singleShot(0, this, [this] { UpdateUI(); });
  };
  // The handles are offered the events first, the move's before the rotation's.
  fMoveGizmo = AddTool(std::make_unique<TGL3DMoveGizmo>(&fView->ToolViewer(), &fView->Tooltip()), 0);
  fRotateGizmo = AddTool(std::make_unique<TGL3DRotateGizmo>(&fView->ToolViewer(), &fView->Tooltip()), 1);
  fMoveGizmo->Visible = fRotateGizmo->Visible = false;
  for (const char* a : {"MoveObjectAction", "RotateObjectAction"})
    connect(Action(a), &QAction::toggled, this, [this] { UpdateUI(); });
  // Taken up on a scene, the turn of the whole scene chooses every object first: the state rules keep it on only
  // while all are. (Inside a building's own dialog the choice of its walls and roofs is that dialog's.)
  connect(Action("RotateSceneAction"), &QAction::toggled, this, [this](bool aOn) {
    if (aOn && fShdScene && fObjetOmbrage == nullptr) fView->Nodes().SelectAll();
    UpdateUI();
  });
  fMeasureDistance = AddTool(std::make_unique<TGLMeasureDistanceTool>(&fView->ToolViewer(), &fView->Tooltip()));
  fMeasureAngle = AddTool(std::make_unique<TGLMeasureAngleTool>(&fView->ToolViewer(), &fView->Tooltip()));
  for (TGLMouseKeyboardHandlingTool* t : {static_cast<TGLMouseKeyboardHandlingTool*>(fRectLayer),
                                          static_cast<TGLMouseKeyboardHandlingTool*>(fLassoLayer), fMeasureDistance,
                                          fMeasureAngle})
    t->Visible = false;
  ApplyOptions();
  TakeCustomTabs();
  SetSelectedTool(tSelectedTool::stSelect);
  fView->setCursor(ScreenCursor(crPointer));
  // The sun south-west-ish and 30 degrees high until the user places it; the panel's date is now.
  fDateDlg = fTimeDlg = Clock() ? Clock()() : TodayAt(-1, -1);
  SetSunPosition(20 * kDeg, 30 * kDeg);
  const bool south = fShdScene && fShdScene->SgnLatProjet() < 0;
  fAnimDate = fDateDlg;
  fAnimDate.Hour = fAnimDate.Minute = fAnimDate.Second = 0;
  fAnimDate.Year = uint8_t((fAnimDate.Year + 99) % 100);
  fAnimDate.Month = south ? 6 : 12;
  fAnimDate.Day = 21;
  Action("EnableAntialiasingAction")->setChecked(InitVar != nullptr && InitVar->ShadingsRenderAntialiasing);
  Action("EnableRealTimeShadowsAction")->setChecked(InitVar != nullptr && InitVar->ShadingsRenderRealTimeShadows);
  Action("EnableCameraAnimationAction")->setChecked(InitVar == nullptr || InitVar->ShadingsRenderCameraAnimation);
  Action("ShowModulesAction")->setChecked(fView->Nodes().ShowModules);
  OpenModulesStrings();
  UpdateTrees(false);
  // The bindings of the sun and animation panels, on the working scene.
  TTransferController& tc = TransferController();
  if (fShdScene) {
    tc.AddRecDate(kShadingDateId, [this] { return fDateDlg; }, [this](TDate d) { fDateDlg = d; }, fShadingDate,
                  kDefaultDate, kLatestDate);
    tc.AddRecTime(kShadingTimeId, [this] { return fTimeDlg; }, [this](TDate d) { fTimeDlg = d; }, fShadingTime);
    tc.AddRecAngle(kSunHeightId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 90.0}, [this] { return fHSolDlg; },
                   [this](double v) { fHSolDlg = v; }, fSunHeightEdit);
    tc.AddRecAngle(kSunAzimutId, {.NCar = 6, .NDec = 0, .Min = -180.0, .Max = 180.0}, [this] { return fAzSolDlg; },
                   [this](double v) { fAzSolDlg = v; }, fSunAzimutEdit);
    tc.AddRecDate(kAnimDateId, [this] { return fAnimDate; },
                  [this](TDate d) {
                    if (d == fAnimDate) return;
                    fAnimDate = d;
                    // Another day: the day computed goes, and the commands that need it follow.
                    if (fShdScene) fShdScene->InvalidateShades();
                    UpdateUI();
                  },
                  fAnimDatePicker, kDefaultDate, kLatestDate);
  }
  fRightPanel->setCurrentIndex(0);
  for (auto& [name, p] : fToolPanels) p->SetCollapsed(true);
  if (fOptions.Has(poAutoSave) && !fAutoSaveFile.isEmpty()) fAutoSaveTimer->start(kAutoSaveIntervalMs);
  fForceInstantCameraTransition = true;
  StandardView("Perspective");
  ZoomOnScene();
  InstallEditorCommands(*this);
  InstallBuildingCommands(*this);
  UpdateUI();
}

void TPerspectiveForm::TakeCustomTabs() {
  auto* custom = findChild<QTabWidget*>(QStringLiteral("CustomTabs"));
  if (custom == nullptr || custom == fRightPanel) return;
  int at = 0;
  while (custom->count() > 0) {
    QWidget* page = custom->widget(0);
    const QString title = custom->tabText(0);
    custom->removeTab(0);
    fRightPanel->insertTab(at++, page, title);
  }
  custom->hide();
  // The editor's pages now stand after the dialog's: their captions follow them (the dialog texts its own).
  if (at > 0) {
    int i = at;
    for (const char* key : {"ToolsSceneObjects", "ToolsPanel", "ToolsCatReferential"})
      SetTabCaption(fRightPanel, i++, {key, toCapital});
  }
  fRightPanel->setCurrentIndex(0);
}

void TPerspectiveForm::ApplyOptions() {
  const bool buildingRef = fShdScene && fShdScene->DisplayedCoordReference == refBuilding;
  // A building edited alone is the building editor: its menu offers the building's file commands, not the scene's.
  const bool buildingMenu = dynamic_cast<const TShdBuildingObject*>(fObjetOmbrage) != nullptr;
  fLayout = ApplyPerspectiveOptions(fOptions, buildingMenu, fShdScene != nullptr && fObjetOmbrage == nullptr,
                                    buildingRef);
  if (buildingMenu)
    for (const char* n : {"ReadSceneAction", "ExportSceneAction", "Import3DFileAction", "ImportHelios3DAction",
                          "ImportCSVGroundAction", "ImportGroundImageAction"})
      if (auto it = fLayout.Actions.find(n); it != fLayout.Actions.end()) it->second.Visible = false;
  // The options decide what shows; the toggles keep their own state.
  for (auto& [name, st] : fLayout.Actions)
    if (const QAction* a = Action(name)) st.Checked = a->isChecked();
  ApplyActionStates(fLayout.Actions);
  const TEditorPanels& p = fLayout.Panels;
  fMenuBar->setVisible(p.MainMenu);
  // A button whose action is hidden leaves its bar.
  for (QToolBar* bar : fToolbars)
    for (QAction* a : bar->actions())
      if (!a->isVisible())
        if (QWidget* b = bar->widgetForAction(a)) SetUserHidden(b, true);
  // The help bar holds the help command alone: without it the bar goes. The bar, left empty, would keep its
  // button shown where it last laid it out, past the window's right edge.
  fHelpToolbar->setVisible(Action("OpenHelpAction")->isVisible());
  fRightPanel->setVisible(p.RightPanel);
  fToggleRightPanel->setVisible(p.TogglePanel);
  fObjectsTree->setVisible(p.ObjectsCP);
  fGroupsTree->setVisible(p.GroupsCP);
  fGroupsBox->setVisible(p.GroupsCP);
  auto tab = [this](QWidget* aPage, bool aOn) {
    const int i = fRightPanel->indexOf(aPage);
    if (i >= 0) fRightPanel->setTabVisible(i, aOn);
  };
  tab(fObjectsTree->parentWidget()->parentWidget(), p.ObjectsTab);
  tab(fToolsPage, p.ToolsTab);
  tab(fReferentialPage, p.ReferentialTab);
  ToolPanel(QStringLiteral("SunPositionCP"))->setVisible(p.SunPositionCP);
  ToolPanel(QStringLiteral("FieldZoneCP"))->setVisible(p.FieldZoneCP);
  ToolPanel(QStringLiteral("GroundImageCP"))->setVisible(p.GroundImageCP);
  ButtonRow()->setVisible(p.OkCancelPanel);
  setSizeGripEnabled(!p.FixedBorder);
  if (fFixedBorder != p.FixedBorder) {
    fFixedBorder = p.FixedBorder;
    // Fixed at the size it shows; before it is ready, at the size its placement gives it (LoadUIPrefs).
    if (!fFixedBorder) {
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (FormReady()) {
      setFixedSize(size());
    }
  }
  UpdateToolbarsLayout();
}

void TPerspectiveForm::LoadUIPrefs() {
  TFormAnc::LoadUIPrefs();
  if (fFixedBorder) setFixedSize(size());
  // The opening's undo step taken again with the display the preferences gave: undone to, the step kept before
  // them would bring back the display they replaced. Nothing has been done in the window yet.
  if (TEditorCommands* commands = TEditorCommands::Of(*this); commands != nullptr && fHistory.StepCount() == 1) {
    fHistory.Clear();
    commands->Session().StoreToHistory();
  }
  // Framed again in the size the preferences gave the window.
  fForceInstantCameraTransition = true;
  ZoomOnScene();
  UpdateUI();
}

QToolBar* TPerspectiveForm::AddCustomToolbar(const QString& aName, const char* aCaption,
                                             std::initializer_list<QAction*> aActions) {
  auto* box = new QWidget(fToolbarsPanel);
  box->setObjectName(aName);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(2, 2, 2, 0);
  l->setSpacing(0);
  auto* bar = new QToolBar(box);
  bar->setObjectName(aName + QStringLiteral("Bar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : aActions) {
    addAction(a);
    bar->addAction(a);
  }
  auto* caption = new QLabel(box);
  SetCaption(caption, {aCaption, toCapital});
  caption->setAlignment(Qt::AlignHCenter);
  caption->setStyleSheet(QStringLiteral("color: gray;"));
  l->addWidget(bar);
  l->addWidget(caption);
  fToolbarsFlow->addWidget(box);
  fToolbars.push_back(bar);
  UpdateToolbarsLayout();
  return bar;
}

void TPerspectiveForm::HideAction(std::string_view aName) {
  if (auto it = fLayout.Actions.find(aName); it != fLayout.Actions.end()) it->second = {false, false, false};
  if (QAction* a = Action(aName)) a->setVisible(false);
}

void TPerspectiveForm::EnableModulesStrings(bool aEnabled) {
  if (auto it = fLayout.Actions.find("ShowModulesStringsAction"); it != fLayout.Actions.end())
    it->second.Enabled = aEnabled;
  Action("ShowModulesStringsAction")->setEnabled(aEnabled);
}

void TPerspectiveForm::OpenModulesStrings() {
  bool offered = false;
  TVCalcul* v = Variant();
  TModuleLayout* layout = fShdScene && fObjetOmbrage == nullptr ? fShdScene->ModuleLayout() : nullptr;
  if (v != nullptr && layout != nullptr && layout->ModLayoutGlobState > mlBegStrings) {
    // The layout's strings are drawn only from a layout the run could use: neither changed since it was computed
    // (state bit 0) nor refused by its check.
    TVCalculCheckSource source(*v);
    TVariantChecks checks(source);
    const tErrorRec r = checks.VerifModuleLayout({}, ecNone);
    offered = (r.EState & (kStateNoOther | kStateFatal)) == 0;
  }
  const bool shown = offered && InitVar != nullptr && InitVar->ShadingsRenderModulesFromML;
  EnableModulesStrings(offered);
  {
    const QSignalBlocker quiet(Action("ShowModulesStringsAction"));
    Action("ShowModulesStringsAction")->setChecked(shown);
  }
  if (!shown) return;
  for (TShdField* f : fShdScene->ObjectsList.Fields()) f->ShowModulesFromML = true;
  fShdScene->UpdateFromModuleLayout();
  fView->Nodes().ForceDisplayRefresh();
}

void TPerspectiveForm::ApplyActionStates(const TActionStates& aStates) {
  for (const auto& [name, s] : aStates) {
    QAction* a = Action(name);
    if (a == nullptr) continue;
    if (a->isVisible() != s.Visible) a->setVisible(s.Visible);
    if (a->isEnabled() != s.Enabled) a->setEnabled(s.Enabled);
    if (a->isCheckable() && a->isChecked() != s.Checked) {
      const QSignalBlocker block(a);
      a->setChecked(s.Checked);
    }
  }
}

// ---- State ----

bool TPerspectiveForm::Modified() const {
  if (fModified) return true;
  if (!fShdScene || fEditedShdScene == nullptr) return false;
  if (fShdScene->DisplayedCoordReference != refBuilding) return fShdScene->IsEqual(*fEditedShdScene) != 0;
  // Shown turned in the building's frame: compared as it would be kept, in the site's frame.
  TShdScene kept(fShdScene->SgnLatProjet());
  kept.SetParentObj(fShdScene->GetParentObj());
  kept.CopyInst(*fShdScene);
  KeepSceneInTheSiteFrame(kept);
  return kept.IsEqual(*fEditedShdScene) != 0;
}

TEditorState TPerspectiveForm::GatherState(bool aShift, bool aCtrl) const {
  TEditorState s;
  TGLShdScene& n = fView->Nodes();
  s.SceneEdited = fShdScene != nullptr && fObjetOmbrage == nullptr;
  s.BuildingReferential = fShdScene && fShdScene->DisplayedCoordReference == refBuilding;
  s.Selected = fSelectedTool;
  s.Temporary = fTemporaryTool;
  s.SceneObjectMenuTool = fSceneObjectMenuTool;
  s.Shift = aShift;
  s.Ctrl = aCtrl;
  s.Camera = fView->View().Camera;
  s.ViewFromSun = IsViewFromSun(s.Camera, SunDirection());
  s.NSelectedObjects = n.NSelectedObjects();
  s.NSelectedFaces = int(n.SelectedFaces().size());
  s.ViewFacingSelectedFace = s.NSelectedFaces == 1 && n.IsViewFacingSelectedFace(s.Camera);
  s.NSelectedFields = n.NSelectedFields();
  s.NSelectedTableFields = n.NSelectedTableFields();
  s.NSelectedFixedTables = n.NSelectedFixedTables();
  bool allMesh = s.NSelectedObjects > 0;
  for (const TGLShdObject* o : n.SelectedObjects())
    if (o->ParentObject() == nullptr || o->ParentObject()->ObjPVType != pvShdGenObject) allMesh = false;
  s.AllSelectedMesh = allMesh;
  s.OneGroundImageSelected = s.NSelectedObjects == 1 && n.SelectedObjects()[0]->ParentObject() != nullptr &&
                             n.SelectedObjects()[0]->ParentObject()->ObjPVType == pvShdGroundImage;
  s.NDrawnObjects = int(n.Children().size());
  s.AllDrawnSelected = s.NDrawnObjects > 0 && s.NSelectedObjects >= s.NDrawnObjects;
  s.CanUndo = fHistory.CanUndo();
  s.CanRedo = fHistory.CanRedo();
  if (const TEditorCommands* c = TEditorCommands::Of(*this)) {
    s.ClipboardCount = c->ClipboardCount();
    s.GCRPanelVisible = Action("EditGCRAction")->isChecked();
    s.GCRPolygonSelected = s.GCRPanelVisible && c->GroundCoverageTool()->SelectedPoly() != nullptr;
    s.ZoneEditWithZone = Action("EditZonesAction")->isChecked() && c->ZoneTool() != nullptr &&
                         c->ZoneTool()->EditedZone() != nullptr;
    if (const TFieldsZoneTool* zt = c->ZoneTool()) {
      s.ZoneToolPresent = true;
      const TShdZone* z = zt->EditedZone();
      s.ZoneEdited = z != nullptr;
      s.ZoneDrawing = zt->Drawing();
      s.ZoneIsMask = z != nullptr && z->IsMask;
      s.ZoneNTables = z != nullptr ? static_cast<int>(z->Objects().size()) : 0;
      s.ZoneSubTool = zt->SubTool();
      const TCategoryPanel* zp = ToolPanel(QStringLiteral("FieldZoneCP"));
      const QCheckBox* autoLength = zp != nullptr ? zp->findChild<QCheckBox*>(QStringLiteral("ZoneAutoLengthCB")) : nullptr;
      s.ZoneAutoLength = autoLength != nullptr && autoLength->isChecked();
    }
  }
  if (const TVCalcul* v = Variant(); v != nullptr && v->GetMainArray() != nullptr)
    s.Bifacial = v->GetMainArray()->UsesBiFacial();
  if (const TBuildingEditorCommands* b = TBuildingEditorCommands::Of(*this)) s.ClipboardCount = b->ClipboardCount();
  s.HasReportView = fShdScene && fShdScene->HasUsableReportView();
  s.SceneCalcul = fShdScene ? fShdScene->Calcul : 0;
  s.PartialShadingsFactor = fShdScene && fShdScene->UsesPartialShadingsFactor();
  if (fShdScene) {
    s.NTrackers = fShdScene->NTrackerTables();
    s.HasTrackingField = fShdScene->IsTracking() != 0;
    s.PartialSystemAllowed = fShdScene->IsPartialSystemAllowed();
    s.BacktrackingAllowed = fShdScene->IsBacktrackingAllowed(1);
    s.AnimationComputed = fShdScene->DayShadingFactors.Results.empty() == false;
  }
  s.VideoBoxVisible = fVideoBox != nullptr && !fVideoBox->isHidden();
  const TCategoryPanel* sunCP = ToolPanel(QStringLiteral("SunPositionCP"));
  const TCategoryPanel* animCP = ToolPanel(QStringLiteral("ShadingsAnimationCP"));
  s.SunPanelsExpanded = (sunCP->isVisible() && !sunCP->Collapsed()) || (animCP->isVisible() && !animCP->Collapsed());
  return s;
}

void TPerspectiveForm::UpdateUI(bool aShift, bool aCtrl) {
  TActionStates current = fLayout.Actions;
  for (auto& [name, st] : current)
    if (const QAction* a = Action(name)) st.Checked = a->isChecked();
  const TEditorState state = GatherState(aShift, aCtrl);
  const TEditorUI ui = UpdateEditorUI(state, current);
  ApplyActionStates(ui.Actions);
  if (TEditorCommands* c = TEditorCommands::Of(*this); c != nullptr && state.ZoneToolPresent) {
    if (ui.ResetZoneSubTool) c->ZoneTool()->SetSubTool(TFieldZoneTool::fztNone);
    if (const TCategoryPanel* zp = ToolPanel(QStringLiteral("FieldZoneCP"))) {
      for (const char* n : {"ZoneFieldPropBtn", "FillZoneBtn"})
        if (auto* w = zp->findChild<QWidget*>(QString::fromLatin1(n))) w->setEnabled(ui.Zone.SampleAndFill);
      for (const char* n : {"ZoneGroupBox", "ZoneMaskGroupBox"})
        if (auto* w = zp->findChild<QWidget*>(QString::fromLatin1(n))) w->setEnabled(ui.Zone.Groups);
    }
  }
  // The property command needs a dialog for the first selected object's kind.
  if (QAction* edit = Action("EditObjectAction"); edit->isEnabled()) {
    const auto& sel = fView->Nodes().SelectedObjects();
    const TShdObject* first = sel.empty() ? nullptr : sel.front()->ParentObject();
    edit->setEnabled(first != nullptr && (PropertyDialogFor(first->ObjPVType) != nullptr ||
                                          (first->ObjPVType == pvShdGroundImage && TEditorCommands::Of(*this))));
  }
  if (QAction* a = Action("TransformToTrackerAction"); a != nullptr && a->isEnabled() && !TrackerConversionDialog())
    a->setEnabled(false);
  // The commands on the selection tell, when disabled, what they need.
  for (const char* n : {"MoveObjectAction", "RotateObjectAction", "EditObjectAction", "UngroupObjectAction",
                        "DeleteObjectAction", "TransformToTrackerAction"})
    if (QAction* a = Action(n))
      a->setToolTip(QString::fromStdString(ActionHint(n, a->text().toStdString(), a->isEnabled())));
  // A tool whose dialog is not registered cannot open.
  for (const auto& [name, kind] : {std::pair{"EditOrientationsAction", tEditorToolDialog::Orientations},
                                   std::pair{"EditBacktrackingManagementAction", tEditorToolDialog::Backtracking},
                                   std::pair{"EditPartialSystemToolAction", tEditorToolDialog::PartialSystem},
                                   std::pair{"AdvancedSelectionAction", tEditorToolDialog::ObjectSelection},
                                   std::pair{"GroupedModifAction", tEditorToolDialog::ObjectSelection}})
    if (QAction* a = Action(name); a != nullptr && a->isEnabled() && !EditorToolDialogAvailable(kind))
      a->setEnabled(false);
  if (QAction* a = Action("EditOrientToolAction"); a != nullptr && a->isEnabled() && !OrientationToolDialog())
    a->setEnabled(false);
  if (QAction* a = Action("EditThinObjectsAction"); a != nullptr && a->isEnabled() && !ThinObjectsToolDialog())
    a->setEnabled(false);
  // A new object goes through its dialog before it joins the scene: a kind without one cannot be created yet. One
  // object edited alone has no scene to add to (a building takes its elementary objects only).
  const bool sceneCommands = TEditorCommands::Of(*this) != nullptr;
  const bool buildingCommands = TBuildingEditorCommands::Of(*this) != nullptr;
  for (const TEditorActionDef& d : EditorActionDefs())
    if (d.Category == "Create")
      if (QAction* a = Action(d.Name); a != nullptr && a->isEnabled())
        a->setEnabled(PropertyDialogFor(CreatedObjectKind(d.Name)) != nullptr &&
                      (sceneCommands || (buildingCommands && d.Name == "CreateElemObjectAction")));
  if (TEditorCommands* c = TEditorCommands::Of(*this)) c->ShowGroundCoverageTool(ui.Shown.GCRCP);
  if (ui.Cursor != kCursorUnchanged) fView->setCursor(ScreenCursor(ui.Cursor));
  if (fRectLayer != nullptr) {
    fRectLayer->Visible = ui.Shown.RectangleLayer;
    fLassoLayer->Visible = ui.Shown.LassoLayer;
    fMeasureDistance->Visible = ui.Shown.DistanceTool;
    fMeasureAngle->Visible = ui.Shown.AngleTool;
    const std::vector<TGLShdObject*>& sel = fView->Nodes().SelectedObjects();
    fMoveGizmo->Visible = ui.Shown.MoveGizmo;
    fRotateGizmo->Visible = ui.Shown.RotateGizmo;
    // With a zone edited, the handles move and turn the zone.
    TGLFieldsZone* zone = nullptr;
    if (const TEditorCommands* c = TEditorCommands::Of(*this); c != nullptr && state.ZoneEditWithZone)
      zone = c->ZoneTool()->EditedGLZone();
    if (fMoveGizmo->Visible) zone != nullptr ? fMoveGizmo->Update(zone) : fMoveGizmo->Update(&sel);
    if (fRotateGizmo->Visible) zone != nullptr ? fRotateGizmo->Update(zone) : fRotateGizmo->Update(&sel);
    ToolPanel(QStringLiteral("MoveRotateCP"))->setVisible(ui.Shown.MoveRotateCP);
    // The altitude and ground image panels are there only while their action is taken up.
    for (const auto& [name, shown] : {std::pair{"AutoAltitudeCP", ui.Shown.AutoAltitudeCP},
                                      std::pair{"GroundImageCP", ui.Shown.GroundImageCP}})
      if (TCategoryPanel* cp = ToolPanel(QString::fromLatin1(name))) cp->setVisible(shown);
  }
  fView->View().Axes = ui.Shown.Axes;
  fView->Module().SetAxesDashed(ui.Shown.AxesDashed);
  fView->View().Cardinal = ui.Shown.CardinalDirections;
  fView->View().BuildingFrame = fShdScene && fShdScene->DisplayedCoordReference == refBuilding;
  fView->View().AzimuthOffset = fShdScene ? fShdScene->RefAzimOffset : 0.0;
  fView->View().SingleObject = fObjetOmbrage != nullptr || !fShdScene;
  fView->View().Grid = Action("ShowGridsAction")->isChecked();
  const int refTab = fRightPanel->indexOf(fReferentialPage);
  if (refTab >= 0) fRightPanel->setTabVisible(refTab, ui.Shown.ReferentialTab && fLayout.Panels.RightPanel);
  if (fShdScene) {
    const bool computed = ui.Shown.AnimationScrollBar;
    fAnimScroll->setVisible(computed);
    if (!computed && !Recording()) fVideoBox->hide();
  }
  // The status bar.
  fPanels[0]->setText(QString::fromStdString(GridCellSizeText(fGrids.Step)));
  fPanels[1]->setText(QString::fromStdString(ViewNameText(fView->View().Camera, Action("TopViewAction")->isChecked(),
                                                          Action("FrontViewAction")->isChecked(),
                                                          fShdScene != nullptr && fObjetOmbrage == nullptr,
                                                          fShdScene && fShdScene->DisplayedCoordReference == refBuilding)));
  UpdateSceneStatistics();
  FitStatusPanels();
}

void TPerspectiveForm::UpdateSceneStatistics() {
  fPanels[4]->clear();
  fPanels[5]->clear();
  if (!fShdScene || fObjetOmbrage != nullptr) return;
  fShdScene->SurfActiveCalc.fill(-1.0);
  fPanels[4]->setText(QString::fromStdString(
      fShdScene->UsesPartialShadingsFactor()
          ? PartialShadingsText(fShdScene->GetPartialShadingsFactor(), fShdScene->NFields(true, 0),
                                fShdScene->NFields(false, 0), fShdScene->GetPVSurface(true),
                                fShdScene->GetPVSurface(false))
          : ActiveAreaText(fShdScene->SurfActive(0, false))));
  const int modules = fShdScene->NModules(0);
  fPanels[5]->setText(UiText("TotalNbOfModules", toCapital) + QStringLiteral(": ") +
                      (modules < 0 ? UiText("N_A") : QString::number(modules)));
}

void TPerspectiveForm::FitStatusPanels() {
  std::vector<int> widths, texts;
  const QFontMetrics fm(fStatusBar->font());
  for (size_t i = 0; i < fPanels.size(); ++i) {
    widths.push_back(fPanels[i]->maximumWidth());
    texts.push_back(i == 2 ? -1 : fm.horizontalAdvance(fPanels[i]->text()));
  }
  const std::vector<int> w = ui::FitStatusPanels(widths, texts, 2, std::max(width(), 200));
  for (size_t i = 0; i < fPanels.size(); ++i)
    if (w[i] != widths[i]) fPanels[i]->setMaximumWidth(std::max(22, w[i]));
}

bool TPerspectiveForm::event(QEvent* aEvent) {
  const bool done = TFormAnc::event(aEvent);
  if (aEvent->type() == QEvent::WindowUnblocked && isVisible() && QApplication::activeWindow() == nullptr)
    activateWindow();
  return done;
}

void TPerspectiveForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  if (fToolbarsFlow != nullptr && isVisible()) {
    UpdateToolbarsLayout();
    UpdateUI();
  }
}

// ---- Window preferences ----

namespace {

// The display toggles kept with the window, and their defaults.
const std::pair<const char*, std::pair<const char*, bool>> kRenderPrefs[] = {
    {"Render_CardinalDirections", {"ShowCardinalDirectionsAction", true}},
    {"Render_GroundImagesSelection", {"EnableGroundImagesSelectionAction", false}},
    {"Render_GroundObjectsSelection", {"EnableGroundObjectsSelectionAction", false}},
    {"Render_ShowGrids", {"ShowGridsAction", true}},
    {"Render_ShowAxes", {"ShowAxesAction", true}},
    {"Render_ShowBackfaces", {"ShowBackfacesAction", true}},
    {"Render_ShowSolarPath", {"ShowSolarPathAction", false}},
};

}  // namespace

void TPerspectiveForm::LoadUIPrefsItems(const TUIPrefs& aPrefs) {
  const QString& section = PrefSection();
  std::vector<std::pair<int, QWidget*>> placed;
  for (QToolBar* bar : fToolbars) {
    QWidget* box = bar->parentWidget();
    const QString key = QStringLiteral("TB_") + box->objectName();
    SetUserHidden(box, aPrefs.Integer(section, key + QStringLiteral("_Visible"), UserHidden(box) ? 0 : 1) == 0);
    for (QAction* a : bar->actions())
      if (QWidget* b = bar->widgetForAction(a); b != nullptr && a->isVisible())
        SetUserHidden(b, aPrefs.Integer(section, key + QStringLiteral("_Act_") + a->objectName() + QStringLiteral("_Visible"),
                                        UserHidden(b) ? 0 : 1) == 0);
    const int at = aPrefs.Integer(section, key + QStringLiteral("_Index"), -1);
    if (at >= 0 && at < fToolbarsFlow->count()) placed.emplace_back(at, box);
  }
  // In increasing places; of two bars with one place the later read takes it.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, box] : placed) fToolbarsFlow->MoveWidget(box, at);
  if (fOptions.Has(poShowRightPanel) && fOptions.Has(poAllowHideRightPanel) &&
      aPrefs.Integer(section, QStringLiteral("RightPanel_Visible"), 1) == 0 && !fRightPanel->isHidden())
    fToggleRightPanel->click();
  // The split between the objects tree and the groups tree, as the user left it (both trees shown).
  if (auto* split = findChild<QSplitter*>(QStringLiteral("ObjectsCPG"));
      split != nullptr && !fObjectsTree->isHidden() && !fGroupsTree->isHidden()) {
    const int objects = aPrefs.Integer(section, QStringLiteral("ObjectsCP_Height"), 0);
    const int groups = aPrefs.Integer(section, QStringLiteral("GroupsCP_Height"), 0);
    if (objects > 0 && groups > 0) split->setSizes({objects, groups});
  }
  for (const auto& [key, toggle] : kRenderPrefs) {
    QAction* a = Action(toggle.first);
    const bool on = aPrefs.Integer(section, QString::fromLatin1(key), toggle.second ? 1 : 0) != 0;
    if (a->isChecked() != on) a->trigger();
  }
  UpdateToolbarsLayout();
  UpdateUI();
}

void TPerspectiveForm::SaveUIPrefsItems(TUIPrefs& bPrefs) const {
  const QString& section = PrefSection();
  for (QToolBar* bar : fToolbars) {
    QWidget* box = bar->parentWidget();
    const QString key = QStringLiteral("TB_") + box->objectName();
    bPrefs.SetInteger(section, key + QStringLiteral("_Visible"), UserHidden(box) ? 0 : 1);
    bPrefs.SetInteger(section, key + QStringLiteral("_Index"), fToolbarsFlow->IndexOfWidget(box));
    for (QAction* a : bar->actions())
      if (QWidget* b = bar->widgetForAction(a); b != nullptr && a->isVisible())
        bPrefs.SetInteger(section, key + QStringLiteral("_Act_") + a->objectName() + QStringLiteral("_Visible"),
                          UserHidden(b) ? 0 : 1);
  }
  if (fOptions.Has(poShowRightPanel) && fOptions.Has(poAllowHideRightPanel))
    bPrefs.SetInteger(section, QStringLiteral("RightPanel_Visible"), fRightPanel->isHidden() ? 0 : 1);
  if (const auto* split = findChild<QSplitter*>(QStringLiteral("ObjectsCPG"));
      split != nullptr && !fObjectsTree->isHidden() && !fGroupsTree->isHidden()) {
    // The trees share their place by a splitter: neither is ever collapsed.
    const QList<int> sizes = split->sizes();
    bPrefs.SetInteger(section, QStringLiteral("ObjectsCP_Collapsed"), 0);
    bPrefs.SetInteger(section, QStringLiteral("ObjectsCP_Height"), sizes.value(0));
    bPrefs.SetInteger(section, QStringLiteral("GroupsCP_Collapsed"), 0);
    bPrefs.SetInteger(section, QStringLiteral("GroupsCP_Height"), sizes.value(1));
  }
  for (const auto& [key, toggle] : kRenderPrefs)
    bPrefs.SetInteger(section, QString::fromLatin1(key), Action(toggle.first)->isChecked() ? 1 : 0);
  // The module display goes under both of its keys.
  bPrefs.SetInteger(section, QStringLiteral("Render_ShowModules"), Action("ShowModulesAction")->isChecked() ? 1 : 0);
  for (const char* key : {"Render_Antialiasing", "Render_Modules", "Render_RealTimeShadows", "Render_CameraAnimation"}) {
    const char* action = std::string_view(key) == "Render_Antialiasing"     ? "EnableAntialiasingAction"
                         : std::string_view(key) == "Render_Modules"        ? "ShowModulesAction"
                         : std::string_view(key) == "Render_RealTimeShadows" ? "EnableRealTimeShadowsAction"
                                                                             : "EnableCameraAnimationAction";
    bPrefs.SetInteger(section, QString::fromLatin1(key), Action(action)->isChecked() ? 1 : 0);
  }
}

// ---- Tools ----

void TPerspectiveForm::SetSelectedTool(tSelectedTool aTool) {
  fTemporaryTool = tSelectedTool::stNoSelectedTool;
  const tSelectedTool from = fSelectedTool;
  fSelectedTool = aTool;
  fView->Tooltip().Clear();
  if (from != aTool && OnSelectedToolChanged) OnSelectedToolChanged(from);
  UpdateUI();
}

void TPerspectiveForm::SetTemporaryTool(tSelectedTool aTool) {
  fTemporaryTool = aTool;
  UpdateUI();
}

void TPerspectiveForm::StoreToHistory() {
  TShadingHistoryStep& step = fHistory.NewStep();
  // One object edited alone: the step keeps it whole, for the dialog that edits it to come back to.
  if (fObjetOmbrage != nullptr) step.SaveObjetOmbrage(kEditedObjectKey, *fObjetOmbrage);
  step.SaveSelection();
  step.SaveZonesAndGroups();
  UpdateUI();
}

void TPerspectiveForm::RestoreFromHistory() {
  fView->update();
  UpdateUI();
}

// ---- Property dialogs ----

void TPerspectiveForm::RegisterPropertyDialog(tObjPVType aKind, TPropertyDialog aDialog) {
  PropertyDialogs()[aKind] = std::move(aDialog);
}

TPerspectiveForm::TObjectGroupsDialog& TPerspectiveForm::ObjectGroupsDialog() {
  static TObjectGroupsDialog dialog;
  return dialog;
}

TPerspectiveForm::TTrackerConversionDialog& TPerspectiveForm::TrackerConversionDialog() {
  static TTrackerConversionDialog dialog;
  return dialog;
}

const TPerspectiveForm::TPropertyDialog* TPerspectiveForm::PropertyDialogFor(tObjPVType aKind) {
  const auto& d = PropertyDialogs();
  const auto it = d.find(aKind);
  return it == d.end() || !it->second ? nullptr : &it->second;
}

bool TPerspectiveForm::EditSelectedObject() {
  // On a scene the commands run the dialog, so that a confirmed change is one undo step.
  if (TEditorCommands* c = TEditorCommands::Of(*this)) return c->EditObject();
  if (TBuildingEditorCommands* b = TBuildingEditorCommands::Of(*this)) return b->EditPart();
  const auto& sel = fView->Nodes().SelectedObjects();
  if (sel.empty() || sel.front()->ParentObject() == nullptr) return false;
  TShdObject& obj = *sel.front()->ParentObject();
  const TPropertyDialog* dlg = PropertyDialogFor(obj.ObjPVType);
  if (dlg == nullptr) return false;
  if ((*dlg)(this, obj) == mrOk) {
    SetModified();
    fView->Nodes().Rebuild();
    UpdateTrees(true);
  }
  UpdateUI();
  return true;
}

void TPerspectiveForm::OnSelectionChangedInView() {
  fSceneObjectMenuTool = tSelectedTool::stNoSelectedTool;
  UpdateTreesSelections();
  UpdateUI();
  if (OnObjectSelected) OnObjectSelected();
}

bool TPerspectiveForm::SelectableInView(const TGLShdObject& aNode) const {
  if (dynamic_cast<const TGLFieldsZone*>(&aNode) != nullptr) return false;
  return aNode.ParentObject() == nullptr || GroundSelectable(*aNode.ParentObject());
}

PFace TPerspectiveForm::GetSelectedPVFace() const { return fView->Nodes().FirstSelectedFace(); }

// ---- Closing ----

void TPerspectiveForm::reject() {
  BeforeClosing();
  if (fShdScene && fObjetOmbrage == nullptr && FormReady() && Modified()) {
    int answer = mrNone;
    if (AskKeepModif) {
      answer = AskKeepModif();
    } else if (UiMessages().Answer) {
      answer = UiMessages().Ask(this, UiText("KeepModifShading"), UiText("Warning", toCapital)) ? 6 : 7;
    } else {
      QMessageBox box(QMessageBox::Question, UiText("Warning", toCapital), UiText("KeepModifShading"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
      box.button(QMessageBox::Yes)->setText(UiText("Yes", toCapital));
      box.button(QMessageBox::No)->setText(UiText("No", toCapital));
      box.button(QMessageBox::Cancel)->setText(UiText("UiCancel"));
      const int b = box.exec();
      answer = b == QMessageBox::Yes ? 6 : b == QMessageBox::No ? 7 : 2;
    }
    if (answer == 6) {
      accept();
      return;
    }
    if (answer != 7) return;  // stays open with its state
  }
  fAutoSaveTimer->stop();
  fAnimTimer->stop();
  TFormAnc::reject();
}

void TPerspectiveForm::KeepRenderPreferences() {
  if (InitVar == nullptr) return;
  InitVar->ShadingsRenderModules = Action("ShowModulesAction")->isChecked();
  InitVar->ShadingsRenderModulesFromML = Action("ShowModulesStringsAction")->isChecked();
  InitVar->ShadingsRenderAntialiasing = Action("EnableAntialiasingAction")->isChecked();
  InitVar->ShadingsRenderRealTimeShadows = Action("EnableRealTimeShadowsAction")->isChecked();
  InitVar->ShadingsRenderCameraAnimation = Action("EnableCameraAnimationAction")->isChecked();
  // Written at once, so the choice outlives a program that ends abnormally later; a failure is logged by the
  // writer and costs the user only this choice.
  if (!InitVar->FileName.empty()) (void)InitVar->WriteIniFile();
}

void TPerspectiveForm::BeforeClosing() {
  KeepRenderPreferences();
  if (fSelectedTool == tSelectedTool::stDrawShadingObject) SetSelectedTool(tSelectedTool::stSelect);
}

int TPerspectiveForm::CanClose() {
  BeforeClosing();
  return mrOk;
}

void TPerspectiveForm::OnAccepted() {
  fAutoSaveTimer->stop();
  fAnimTimer->stop();
  if (fShdScene && fEditedShdScene != nullptr && fObjetOmbrage == nullptr) {
    // The objects go back to where they stand on the site; the frame they were shown in is kept with them.
    KeepSceneInTheSiteFrame(*fShdScene);
    fEditedShdScene->CopyInst(*fShdScene);
    fEditedShdScene->SetShadingsMode();
  }
}

// ---- Auto-save ----

void TPerspectiveForm::OnAutoSave() {
  const bool active = IsActiveForm ? IsActiveForm() : QApplication::activeWindow() == this;
  if (!active) {
    // Retried each second until the user is back in the editor (never during a box opened from it).
    fAutoSaveTimer->setInterval(kAutoSaveRetryMs);
    return;
  }
  fAutoSaveTimer->setInterval(kAutoSaveIntervalMs);
  if (KeepAutoSaves() || !fShdScene || fAutoSaveFile.isEmpty()) return;
  auto out = TDOSStr::FromString("", dosCreate);
  // Saved as the scene is kept: in the site's frame.
  if (fShdScene->DisplayedCoordReference == refBuilding) {
    TShdScene kept(fShdScene->SgnLatProjet());
    kept.SetParentObj(fShdScene->GetParentObj());
    kept.CopyInst(*fShdScene);
    KeepSceneInTheSiteFrame(kept);
    kept.Write(*out);
  } else {
    fShdScene->Write(*out);
  }
  const std::string text = out->TakeText();
  // Written whole under ".tmp" first: the former save is replaced only by a complete one.
  const QString tmp = fAutoSaveFile + QStringLiteral(".tmp");
  QDir().mkpath(QFileInfo(fAutoSaveFile).absolutePath());
  if (QFileInfo(tmp).isFile()) QFile::remove(tmp);
  QSaveFile file(tmp);
  QString error;
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit()) {
    error = file.errorString();
  } else {
    if (QFileInfo::exists(fAutoSaveFile)) QFile::remove(fAutoSaveFile);
    if (!QFile::rename(tmp, fAutoSaveFile)) error = QStringLiteral("cannot rename ") + tmp;
  }
  // The failure is a file error, told as the file reports it (no exception, hence no class name, is involved).
  if (!error.isEmpty())
    WriteLogMsg("Failed to auto-save scene : " + error.toStdString(), "TPerspectiveForm", "OnAutoSave", ltErr);
}

}  // namespace tarvik::ui
