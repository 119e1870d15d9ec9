// The editor's camera, views, grids, mouse and keys, sun and animation, and pictures.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QDesktopServices>
#include <QFile>
#include <QPainter>
#include <QUrl>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTimeEdit>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <cmath>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/files/file_ops.h"
#include "util/files/path_utils.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/shd_object.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/view/avi_writer.h"
#include "util/core/log.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/shading/shading_factor_views.h"
#include "report/document/print.h"
#include "report/objects/scene_print.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/summary_window.h"
#include "ui/report/report_output.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/panels_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/framework/app_state.h"
#include "ui/view3d/scene_picture.h"
#include "geometry/clipping.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

constexpr double kDegR = 0.01745329;

TVector3f Cross(TVector3f a, TVector3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TVector3f Normalised(TVector3f v) {
  const double l = VectorLength3f(v);
  return l > 0 ? TVector3f{float(v.x / l), float(v.y / l), float(v.z / l)} : v;
}

TAABB Grow(TAABB a, const TAABB& b) {
  a.Min = {std::min(a.Min.x, b.Min.x), std::min(a.Min.y, b.Min.y), std::min(a.Min.z, b.Min.z)};
  a.Max = {std::max(a.Max.x, b.Max.x), std::max(a.Max.y, b.Max.y), std::max(a.Max.z, b.Max.z)};
  return a;
}

TDate Combine(const TDate& aDate, const TDate& aTime) {
  TDate d = aDate;
  d.Hour = aTime.Hour;
  d.Minute = aTime.Minute;
  d.Second = aTime.Second;
  return d;
}

// A copy of a snapshot (top row first) as an image.
QImage ImageOf(const TBitmap& b) {
  const QImage view(b.Data.data(), b.Width, b.Height, int(b.RowBytes()),
                    b.PixelFormat == pf32bit ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  return view.copy();
}

}  // namespace

void TPerspectiveForm::ConnectViewActions() {
  auto on = [this](const char* aName, std::function<void()> aRun) {
    connect(Action(aName), &QAction::triggered, this, [run = std::move(aRun)] { run(); });
  };
  on("PerspectiveViewAction", [this] { StandardView("Perspective"); });
  on("TopViewAction", [this] { StandardView("Top"); });
  on("FrontViewAction", [this] { StandardView("Front"); });
  on("SideViewAction", [this] { StandardView("Side"); });
  on("SunViewAction", [this] { StandardView("Sun"); });
  on("NormalToFaceViewAction", [this] { NormalToFaceView(); });
  on("ZoomInAction", [this] { ZoomBy(true); });
  on("ZoomOutAction", [this] { ZoomBy(false); });
  on("ZoomToFitAction", [this] {
    // Where only PV faces are chosen (the module layout's view), the one face chosen is framed alone.
    if (fRestrictSelectionToPVFaces) {
      const std::vector<PFace> faces = fView->Nodes().SelectedFaces();
      if (faces.size() == 1) return ZoomOnFace(*faces.front());
    }
    const auto& sel = fView->Nodes().SelectedObjects();
    ZoomOnObjects(sel);
  });
  on("DefaultViewAction", [this] {
    fForceInstantCameraTransition = true;
    StandardView("Perspective");
    ZoomOnScene();
  });
  on("SwitchCameraStyleAction", [this] {
    TViewCamera& c = fView->View().Camera;
    c.Orthogonal = !c.Orthogonal;
    QAction* fit = Action("ZoomToFitAction");
    if (!c.Orthogonal) {
      // The perspective sees as far as it looks; framed twice, the second framing measured from the first.
      c.DepthOfView = 3.4028235e38;
      fit->trigger();
      fit->trigger();
    } else {
      // Framed, then put back far enough for the grid (the grids' update places the orthogonal camera).
      fit->trigger();
    }
  });
  on("SwitchRenderModeAction", [this] {
    TGLShdScene& n = fView->Nodes();
    if (n.ViewMode() == tViewMode::vmTechnical) {
      n.SwitchToRealisticMode();
      fView->View().Mode = tViewMode::vmRealist;
    } else {
      n.SwitchToTechnicalMode();
      fView->View().Mode = tViewMode::vmTechnical;
    }
    fView->View().Shadows = n.ViewMode() == tViewMode::vmRealist && Action("EnableRealTimeShadowsAction")->isChecked();
    fView->update();
  });
  on("ShowModulesAction", [this] {
    fView->Nodes().ShowModules = Action("ShowModulesAction")->isChecked();
    fView->View().ShowModules = fView->Nodes().ShowModules;
    if (fView->Nodes().ShowModules && Action("ShowModulesStringsAction")->isChecked())
      Action("ShowModulesStringsAction")->setChecked(false);
    fView->Nodes().ForceDisplayRefresh();
    fView->update();
  });
  on("ShowModulesStringsAction", [this] {
    const bool strings = Action("ShowModulesStringsAction")->isChecked();
    if (strings && Action("ShowModulesAction")->isChecked()) {
      Action("ShowModulesAction")->setChecked(false);
      fView->Nodes().ShowModules = false;
      fView->View().ShowModules = false;
    }
    // Every PV field draws its modules from the module layout, in their strings' colours, or not.
    if (TShdScene* s = WorkingScene()) {
      for (TShdField* f : s->ObjectsList.Fields()) f->ShowModulesFromML = strings;
      if (s->ModuleLayout() != nullptr) s->UpdateFromModuleLayout();
    }
    fView->Nodes().ForceDisplayRefresh();
    fView->update();
  });
  on("ShowGridsAction", [this] { UpdateGrids(); fView->update(); });
  for (const char* n : {"ShowAxesAction", "ShowCardinalDirectionsAction", "ShowBackfacesAction",
                        "EnableHighlightingAction", "EnableAntialiasingAction"})
    on(n, [this] { UpdateUI(); fView->update(); });
  on("EnableRealTimeShadowsAction", [this] {
    fView->View().Shadows = fView->Nodes().ViewMode() == tViewMode::vmRealist &&
                            Action("EnableRealTimeShadowsAction")->isChecked();
    UpdateUI();
    fView->update();
  });
  // The ground options are read by each selection as it chooses (GroundSelectable).
  for (const char* n : {"EnableGroundObjectsSelectionAction", "EnableGroundImagesSelectionAction"})
    on(n, [this] { UpdateUI(); });
  // These three are the user's preferences, read by every editor and by the report's picture.
  for (const char* n : {"EnableAntialiasingAction", "EnableRealTimeShadowsAction", "EnableCameraAnimationAction"})
    on(n, [this] { KeepRenderPreferences(); UpdateUI(); });
  on("ShowSolarPathAction", [this] { UpdateSunPathDisplay(true); });
  on("EnableSFOptimAction", [this] {
    if (!fShdScene) return;
    fShdScene->Calcul ^= 1u << 21;
    fShdScene->SetSimulParEdited();
    fShdScene->RAZTablesOmbrage(false);
    SetModified();
    UpdateUI();
  });
  // The tools of the left button.
  on("SelectObjectAction", [this] { SetSelectedTool(tSelectedTool::stSelect); });
  on("PanAction", [this] { SetSelectedTool(tSelectedTool::stSweep); });
  on("RotateCameraAction", [this] { SetSelectedTool(tSelectedTool::stRotate3DView); });
  on("RectangleObjectSelectionAction", [this] { SetSelectedTool(tSelectedTool::stRectangleSelection); });
  on("LassoObjectSelectionAction", [this] { SetSelectedTool(tSelectedTool::stLassoSelection); });
  on("ZoomRectAction", [this] { SetSelectedTool(tSelectedTool::stRectangleZoom); });
  on("MeasureDistanceAction", [this] { SetSelectedTool(tSelectedTool::stMeasureDistance); });
  on("MeasureAngleAction", [this] { SetSelectedTool(tSelectedTool::stMeasureAngle); });
  on("SelectAllObjectsAction", [this] {
    TGLShdScene& n = fView->Nodes();
    n.ClearObjectsSelection();
    for (const auto& c : n.Children())
      if (c->ParentObject() == nullptr || GroundSelectable(*c->ParentObject())) n.SelectObject(c.get(), ssShift);
    OnSelectionChangedInView();
    fView->update();
  });
  on("EditObjectAction", [this] { EditSelectedObject(); });
  // The sun and the animation.
  on("EditSunPositionAction", [this] {
    fRightPanel->setCurrentWidget(fToolsPage);
    ToolPanel(QStringLiteral("SunPositionCP"))->SetCollapsed(false);
  });
  on("ShadingAnimationAction", [this] {
    fRightPanel->setCurrentWidget(fToolsPage);
    ToolPanel(QStringLiteral("ShadingsAnimationCP"))->SetCollapsed(false);
  });
  on("SetSunPositionAction", [this] { ApplySunPosition(); });
  on("StartAnimationAction", [this] { StartAnimation(); });
  on("ShowAnimationSaveBoxAction", [this] {
    fVideoBox->show();
    UpdateUI();
  });
  on("CloseAnimationSaveBoxAction", [this] {
    fVideoBox->hide();
    UpdateUI();
  });
  ConnectOutputActions();
  // The observer's panel opened on the tools page and brought into sight, showing the camera as it stands.
  on("SetupObserverPositionAction", [this] {
    TCategoryPanel* p = ToolPanel(QStringLiteral("ObserverPositionCP"));
    fRightPanel->setCurrentWidget(fToolsPage);
    if (!p->Collapsed() && p->OnToggled) p->OnToggled(false);
    p->SetCollapsed(false);
    if (auto* scroll = fToolsPage->findChild<QScrollArea*>(QStringLiteral("ToolsCPG"))) scroll->ensureWidgetVisible(p);
  });
  // The summary of the scene over the editor, once every value typed is taken.
  on("OpenShdSummaryAction", [this] {
    if (TransferController().RestoreVariables() != 0) return;
    TransferController().StoreVariables();
    ShowShadingSummaryWindow(this);
  });
  // Help, closing.
  on("OpenHelpAction", [this] { WHelp(kPerspectiveHelpTopic); });
  on("GroundImageHelpAction", [this] { WHelp(kPerspectiveHelpTopic); });
  on("OpenGroupsHelpAction", [this] { WHelp(kPerspectiveGroupsHelpTopic); });
  on("SaveAndCloseAction", [this] {
    if (fSelectedTool == tSelectedTool::stDrawShadingObject) SetSelectedTool(tSelectedTool::stSelect);
    accept();
  });
  on("CancelAction", [this] { reject(); });
  on("MoreToolbarsAction", [this] { ShowMoreToolbars(); });
}

void TPerspectiveForm::ConnectOutputActions() {
  auto on = [this](const char* aName, std::function<void()> aRun) {
    connect(Action(aName), &QAction::triggered, this, [run = std::move(aRun)] { run(); });
  };
  on("SaveAnimationAction", [this] {
    if (TransferController().RestoreVariables() != 0 || !fShdScene) return;
    const QString file = ChooseVideoFile();
    if (!file.isEmpty()) RecordAnimation(file, fVideoSize->currentIndex(), fVideoDuration->currentIndex());
  });
  on("SaveViewForReportAction", [this] { SaveViewForReport(); });
  on("SaveToImageFileAction", [this] {
    const QString folder = QDir(CurrentDataPath()).filePath(QStringLiteral("UserData"));
    QDir().mkpath(folder);
    TCustomSaveDialogVista dlg(this);
    dlg.Title = UiText("SaveSceneToImage", toCapital);
    dlg.DefaultFolder = folder;
    dlg.FileName = QStringLiteral("scene.jpg");
    dlg.FileTypes = QStringLiteral("BMP file (*.bmp);;JPG file (*.jpg);;PNG file (*.png)");
    dlg.FileTypeIndex = 1;
    // The name saved is the one chosen with its type's extension: that file is the one asked about; No offers the
    // dialog again.
    dlg.OverwritePrompt = false;
    std::string name;
    for (;;) {
      if (!dlg.Execute()) return;
      name = ImageFileName(dlg.FileName.toStdString(), dlg.FileTypeIndex + 1, {".bmp", ".jpg", ".png"});
      dlg.FileName = QString::fromStdString(name);
      if (!QFileInfo::exists(dlg.FileName) ||
          UiMessages().Ask(this, UiText("ShdFileExistsOverwrite"), UiText("Warning", toCapital)))
        break;
    }
    if (SaveViewImage(QString::fromStdString(name)))
      Tell(UiText("PerspFileSavedOK"));
    else
      Tell(UiText("FileWriteError") + QStringLiteral(" : ") + QString::fromStdString(name), mtWarning);
  });
  on("PrintAction", [this] {
    if (!fShdScene) return;
    // The report's picture of the scene is the view as it stands, lent for the time of the print.
    TScenePrintSnapshot lent(*fView, *fShdScene, 2 * std::max(1, fView->width()), 2 * std::max(1, fView->height()), 184);
    const std::unique_ptr<IPrintable> printable = MakeScenePrint(*fShdScene, &ScenePictureRenderer());
    TPrint print("ShadingScene", "");
    // The editor's print is the scene's description: its picture, diagrams and tables are asked for apart.
    TPrintOptions options = printable->GetPrintOptions();
    options.Exclude(TPrintOption::proShdScene);
    options.Exclude(TPrintOption::proShdIsoShadingPlot);
    options.Exclude(TPrintOption::proShdShadingFactorTable);
    print.AddPrintObject(printable.get(), options);
    try {
      if (RunPrint) RunPrint(print);
      else (void)PrintDocumentOnPrinter(this, print);
    } catch (const std::exception& ex) {
      WriteLogMsg(std::string("PrintDocument: ") + ex.what(), "TPerspectiveForm", "PrintActionExecute", ltErr);
      Tell(QString::fromStdString(ex.what()), mtWarning);
    }
  });
  on("CopyImageToClipboardAction", [this] {
    const TBitmap b = fView->Snapshot(fView->width(), fView->height(), 96);
    if (b.Empty()) return;
    QGuiApplication::clipboard()->setImage(ImageOf(b));
  });
  on("LoadViewFromReportAction", [this] { LoadViewFromReport(true); });
}

// ---- Camera ----

bool TPerspectiveForm::CameraMoving() const { return fCameraAnim->state() == QAbstractAnimation::Running; }

TVector3f TPerspectiveForm::SunDirection() const {
  const int sgn = fShdScene ? fShdScene->SgnLatProjet() : 1;
  return SceneSunDirection(fView->View().SunHeight, fView->View().SunAzimuth, sgn);
}

void TPerspectiveForm::StartCameraMove(const TViewCamera& aTarget) {
  fCameraAnim->stop();
  const bool animate = !fForceInstantCameraTransition && CameraTransitionMs() > 0 &&
                       Action("EnableCameraAnimationAction")->isChecked() && isVisible();
  fForceInstantCameraTransition = false;
  if (!animate) {
    fView->View().Camera = aTarget;
    AfterViewChange();
    return;
  }
  fCameraFrom = fView->View().Camera;
  fCameraTo = aTarget;
  fCameraAnim->setDuration(CameraTransitionMs());
  fCameraAnim->start();
}

void TPerspectiveForm::StandardView(std::string_view aView) {
  TViewCamera c = fView->View().Camera;
  const int sgn = fShdScene ? fShdScene->SgnLatProjet() : 1;
  if (aView == "Perspective") {
    PerspectiveViewCamera(c, sgn);
  } else if (aView == "Top") {
    TopViewCamera(c, sgn);
  } else if (aView == "Front") {
    if (IsFrontView(c)) return UpdateUI();
    FrontViewCamera(c);
  } else if (aView == "Side") {
    if (IsSideView(c)) return UpdateUI();
    SideViewCamera(c);
  } else if (aView == "Sun") {
    if (IsViewFromSun(c, SunDirection())) return UpdateUI();
    SunViewCamera(c, SunDirection());
  }
  StartCameraMove(c);
}

void TPerspectiveForm::NormalToFaceView() {
  const std::vector<PFace> faces = fView->Nodes().SelectedFaces();
  if (faces.size() != 1 || faces[0]->Parent == nullptr) return;
  const TFace& f = *faces[0];
  const TVertexArray& v = f.Parent->VerticesAbsolute();
  TVector3f centre{0, 0, 0};
  int n = 0;
  for (int32_t i : f.Indices)
    if (i >= 0 && size_t(i) < v.size()) {
      centre = centre + v[size_t(i)];
      ++n;
    }
  if (n == 0) return;
  centre = centre * (1.0f / float(n));
  const TVector3f normal = Normalised(f.NormalVectAbsolute);
  if (VectorLength3f(normal) == 0) return;
  // A face of the field edited in its dialog is seen in the field's own frame.
  TFaceUpField field;
  if (const auto* pv = dynamic_cast<const TShdField*>(f.Parent); pv != nullptr && pv->IsBeingEdited()) {
    field.Field = true;
    field.Tracker = dynamic_cast<const TShdTrackerField*>(pv) != nullptr;
    const auto* shed = dynamic_cast<const TShdShedField*>(pv);
    field.Shed = shed != nullptr && !field.Tracker;
    field.Tilt = pv->DInclin;
    field.BaseSlope = shed != nullptr ? shed->BaseSlope : 0;
    if (field.Tracker && !f.Indices.empty() && size_t(f.Indices.front()) < v.size() && size_t(f.Indices.back()) < v.size())
      field.TrackerEdge = v[size_t(f.Indices.back())] - v[size_t(f.Indices.front())];
  }
  TViewCamera c = fView->View().Camera;
  const double d = std::max(1.0, double(VectorLength3f(c.Position - c.Target)));
  c.Target = centre;
  c.Position = centre + normal * float(d);
  c.Up = NormalToFaceUp(normal, field);
  StartCameraMove(c);
}

void TPerspectiveForm::AfterViewChange() {
  UpdateGrids();
  UpdateUI();
  // The observer's fields show where the camera now stands.
  if (TEditorCommands* c = TEditorCommands::Of(*this); c != nullptr && c->HasPanels()) c->Panels().StoreVariables();
  fView->update();
}

void TPerspectiveForm::ZoomBy(bool aIn) {
  TViewCamera& c = fView->View().Camera;
  const double s0 = c.SceneScale;
  const bool done = aIn ? ZoomInCamera(c) : ZoomOutCamera(c);
  if (!done) return;
  // The modules are drawn only above a scale of 0.3: crossing it builds the nodes again.
  if ((s0 <= 0.3) != (c.SceneScale <= 0.3)) fView->Nodes().ForceDisplayRefresh();
  AfterViewChange();
}

void TPerspectiveForm::ZoomOnScene() { ZoomOnObjects({}); }

void TPerspectiveForm::ZoomOnObjects(const std::vector<TGLShdObject*>& aObjects) {
  TGLShdScene& n = fView->Nodes();
  std::vector<TGLShdObject*> list;
  for (TGLShdObject* o : aObjects) list.push_back(o);
  if (list.empty())
    for (const auto& ch : n.Children()) list.push_back(ch.get());
  TAABB box{{-10, -10, 0}, {10, 10, 0}};
  if (!list.empty()) {
    box = list.front()->AxisAlignedBoundingBoxAbsolute(true, false);
    for (TGLShdObject* o : list) box = Grow(box, o->AxisAlignedBoundingBoxAbsolute(true, false));
  }
  ZoomOnBox(box);
}

void TPerspectiveForm::ZoomOnFace(const TFace& aFace) {
  if (aFace.Parent == nullptr) return;
  const TVertexArray& v = aFace.Parent->VerticesAbsolute();
  bool any = false;
  TAABB box{};
  for (int32_t i : aFace.Indices) {
    if (i < 0 || size_t(i) >= v.size()) continue;
    const TVector3f p = v[size_t(i)];
    box = any ? Grow(box, TAABB{p, p}) : TAABB{p, p};
    any = true;
  }
  if (!any) return;
  TViewCamera& c = fView->View().Camera;
  // A perspective camera is put back until the face fits its field of view (a fixed distance would cut a face
  // seen through a wide angle).
  if (!c.Orthogonal) return ZoomOnBox(box);
  // The orthogonal view is twice the face's diagonal a high (scale 25 / (a / 2)), centred on the face.
  const TVector3f centre = (box.Min + box.Max) * 0.5f;
  const double a = VectorLength3f(box.Max - box.Min);
  c.Position = c.Position + (centre - c.Target);
  c.Target = centre;
  if (a > 0) c.SceneScale = std::clamp(25 / (a / 2), 0.001, 2000.0);
  AfterViewChange();
}

void TPerspectiveForm::CentreOnFace(const TFace& aFace) {
  TViewCamera& c = fView->View().Camera;
  const double scale = c.SceneScale;
  const TVector3f offset = c.Position - c.Target;
  ZoomOnFace(aFace);
  if (c.Orthogonal)
    c.SceneScale = std::min(c.SceneScale, scale);
  else
    c.Position = c.Target + offset;
  AfterViewChange();
}

void TPerspectiveForm::ZoomOnBox(const TAABB& aBox) {
  TViewCamera& c = fView->View().Camera;
  c.Width = std::max(1, fView->width());
  c.Height = std::max(1, fView->height());
  const TAABB& box = aBox;
  CenterCameraOn(c, box);
  // The box's corners seen from the camera centred on it: the largest offsets from the screen's centre.
  double dx = 0, dy = 0;
  for (float x : {box.Min.x, box.Max.x})
    for (float y : {box.Min.y, box.Max.y})
      for (float z : {box.Min.z, box.Max.z}) {
        const TVector3f p = c.WorldToScreen({x, y, z});
        dx = std::max(dx, std::fabs(p.x - c.Width / 2.0));
        dy = std::max(dy, std::fabs(p.y - c.Height / 2.0));
      }
  ScaleCameraToFit(c, dx, dy);
  AfterViewChange();
}

void TPerspectiveForm::UpdateSunPathDisplay(bool aToggled) {
  const TGeoSite* site = fShdScene ? fShdScene->SceneSite() : nullptr;
  // Only the editor itself (the window with the main menu) draws it; the views made on it for other uses do not.
  const bool shown = fLayout.Panels.MainMenu && Action("ShowSolarPathAction")->isChecked() && site != nullptr;
  // Drawn anew when asked, or when the scene's extent changed its size.
  if (shown && (aToggled || fSunPathDiameter != fGrids.SunPathDiameter)) {
    fSunPathDiameter = fGrids.SunPathDiameter;
    fView->ShowSunPath(site->Latitude, site->Longitude, fSunPathDiameter);
  } else if (!shown && aToggled) {
    fView->HideSunPath();
  }
  fView->update();
}

void TPerspectiveForm::UpdateGrids() {
  TGLShdScene& n = fView->Nodes();
  bool empty = n.Children().empty();
  TAABB box{};
  if (!empty) {
    box = n.Children().front()->AxisAlignedBoundingBoxAbsolute(true, false);
    for (const auto& ch : n.Children()) box = Grow(box, ch->AxisAlignedBoundingBoxAbsolute(true, false));
  }
  // Grown by the zones' outlines, which may lie beyond the objects.
  if (fShdScene)
    for (const auto& z : fShdScene->Zones)
      for (const TVector3f& p : z->Poly) {
        box = empty ? TAABB{p, p} : Grow(box, TAABB{p, p});
        empty = false;
      }
  fGrids = GridsFor(box, empty, fView->View().Camera, Action("ShowGridsAction")->isChecked());
  TGLSceneModule& m = fView->Module();
  TGLSceneModule::SampleGrid(m.GridXY, 0, 1, fGrids.XY.Min, fGrids.XY.Max, fGrids.Step);
  TGLSceneModule::SampleGrid(m.GridXZ, 0, 2, {fGrids.XZ.Min.x, float(fGrids.XZAtY), fGrids.XZ.Min.z},
                             {fGrids.XZ.Max.x, float(fGrids.XZAtY), fGrids.XZ.Max.z}, fGrids.Step);
  TGLSceneModule::SampleGrid(m.GridYZ, 1, 2, {float(fGrids.YZAtX), fGrids.YZ.Min.y, fGrids.YZ.Min.z},
                             {float(fGrids.YZAtX), fGrids.YZ.Max.y, fGrids.YZ.Max.z}, fGrids.Step);
  m.GridXY.Visible = fGrids.ShowXY;
  m.GridXZ.Visible = fGrids.ShowXZ;
  m.GridYZ.Visible = fGrids.ShowYZ;
  fView->View().Grid = fGrids.ShowXY || fGrids.ShowXZ || fGrids.ShowYZ;
  PlaceOrthogonalCamera(fView->View().Camera, fGrids.XY, empty ? TAABB{} : box);
  fPanels[0]->setText(QString::fromStdString(GridCellSizeText(fGrids.Step)));
  if (fSunPathDiameter != fGrids.SunPathDiameter) UpdateSunPathDisplay(false);
}

// ---- Selection by rectangle and lasso ----

namespace {

// The view's camera as the objects' screen tests see it.
class TCameraViewer final : public TShdViewer {
 public:
  explicit TCameraViewer(const TViewCamera& aCamera) : fCamera(aCamera) {}
  int Height() const override { return fCamera.Height; }
  TVector3f WorldToScreen(TVector3f aWorld) const override { return fCamera.WorldToScreen(aWorld); }

 private:
  const TViewCamera& fCamera;
};

// Each object met is added, or taken away while Ctrl is held.
TShiftState Each(TShiftState aShift) { return (aShift & ssCtrl) != 0 ? TShiftState(ssCtrl) : TShiftState(ssShift); }

}  // namespace

bool TPerspectiveForm::GroundSelectable(const TShdObject& aObject) const {
  switch (NodeClassOf(aObject.ObjPVType)) {
    case TShdNodeClass::ncGround:
      return Action("EnableGroundObjectsSelectionAction")->isChecked();
    case TShdNodeClass::ncGroundImage:
      return Action("EnableGroundImagesSelectionAction")->isChecked();
    default:
      return true;
  }
}

void TPerspectiveForm::SelectObjectsInRect(int aLeft, int aTop, int aRight, int aBottom, TShiftState aShift) {
  TGLShdScene& n = fView->Nodes();
  if ((aShift & (ssShift | ssCtrl)) == 0) n.ClearObjectsSelection();
  const TScreenRect r{std::min(aLeft, aRight), std::min(aTop, aBottom), std::max(aLeft, aRight), std::max(aTop, aBottom)};
  TViewCamera& c = fView->View().Camera;
  c.Width = fView->width();
  c.Height = fView->height();
  const TCameraViewer viewer(c);
  if (r.Right > r.Left && r.Bottom > r.Top && fShdScene)
    for (const auto& o : fShdScene->Objects()) {
      if (!GroundSelectable(*o)) continue;
      const TSpaceContains in = o->TestInSelectionRect(viewer, r);
      if (in == TSpaceContains::ScContainsFully ||
          (in == TSpaceContains::ScContainsPartially && !SelectIncludedObjectsOnly()))
        n.SelectObject(o.get(), Each(aShift));
    }
  // A change of selection records no step of its own (each command's step keeps the selection): selecting after
  // an undo must not drop what can be redone.
  UpdateTreesSelections();
  OnSelectionChangedInView();
  fView->update();
}

void TPerspectiveForm::SelectObjectsInPath(const std::vector<QPoint>& aPoints, TShiftState aShift) {
  TGLShdScene& n = fView->Nodes();
  if ((aShift & (ssShift | ssCtrl)) == 0) n.ClearObjectsSelection();
  TViewCamera& c = fView->View().Camera;
  c.Width = fView->width();
  c.Height = fView->height();
  if (aPoints.size() > 2 && fShdScene) {
    TIntPath path;
    for (const QPoint& p : aPoints)
      path.push_back({ClipperLib::cInt(p.x() * kClipScale), ClipperLib::cInt((c.Height - p.y()) * kClipScale)});
    const TCameraViewer viewer(c);
    for (const auto& o : fShdScene->Objects()) {
      if (!GroundSelectable(*o)) continue;
      const TSpaceContains in = o->TestInSelectionPath(viewer, path);
      if (in == TSpaceContains::ScContainsFully ||
          (in == TSpaceContains::ScContainsPartially && !SelectIncludedObjectsOnly()))
        n.SelectObject(o.get(), Each(aShift));
    }
  }
  // A change of selection records no step of its own (each command's step keeps the selection): selecting after
  // an undo must not drop what can be redone.
  UpdateTreesSelections();
  OnSelectionChangedInView();
  fView->update();
}

void TPerspectiveForm::ZoomToRect(int aLeft, int aTop, int aRight, int aBottom) {
  const int w = aRight - aLeft, h = aBottom - aTop;
  if (w > 0 && h > 0) {
    TViewCamera& c = fView->View().Camera;
    TVector4f start, dir;
    ScreenPointToRay(c, aLeft + w / 2, aTop + h / 2, start, dir);
    const TVector3f n = c.Direction();
    const double den = dir.x * n.x + dir.y * n.y + dir.z * n.z;
    if (std::fabs(den) > 1e-9) {
      const double t = ((c.Target.x - start.x) * n.x + (c.Target.y - start.y) * n.y + (c.Target.z - start.z) * n.z) / den;
      const TVector3f hit{float(start.x + dir.x * t), float(start.y + dir.y * t), float(start.z + dir.z * t)};
      c.Position = c.Position + (hit - c.Target);
      c.Target = hit;
    }
    const double fw = double(fView->width()) / w, fh = double(fView->height()) / h;
    const double f = fh > fw ? fw : fh;
    if (c.Orthogonal) {
      c.SceneScale = std::clamp(c.SceneScale * f, 0.001, 2000.0);
    } else {
      c.Position = c.Target - c.Direction() * float(VectorLength3f(c.Position - c.Target) / f);
      if (VectorLength3f(c.Position - c.Target) < 20) c.Target = c.Target + c.Direction() * 1.0f;
    }
    AfterViewChange();
  }
  UpdateTreesSelections();
}

// ---- Mouse and keys ----

bool TPerspectiveForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != fView) return TFormAnc::eventFilter(aWatched, aEvent);
  TViewCamera& c = fView->View().Camera;
  switch (aEvent->type()) {
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(aEvent);
      const int delta = e->angleDelta().y();
      if (delta == 0) return true;
      const bool in = delta > 0;
      if (!Action(in ? "ZoomInAction" : "ZoomOutAction")->isEnabled()) return true;
      // Towards the point under the pointer: the target moves a tenth of the way there.
      TVector4f start, dir;
      const QPoint p = e->position().toPoint();
      ScreenPointToRay(c, p.x(), p.y(), start, dir);
      const TVector3f s{start.x, start.y, start.z}, d{dir.x, dir.y, dir.z};
      // The plane through the target across the ray; the point and the shift kept to the centimetre.
      const auto cm = [](TVector3f a) {
        return TVector3f{float(std::round(a.x * 100.0) / 100), float(std::round(a.y * 100.0) / 100),
                         float(std::round(a.z * 100.0) / 100)};
      };
      const double den = d.x * d.x + d.y * d.y + d.z * d.z;
      if (den > 1e-18) {
        const TVector3f toT = c.Target - s;
        const double t = (toT.x * d.x + toT.y * d.y + toT.z * d.z) / den;
        const TVector3f hit = cm(s + d * float(t));
        const TVector3f v = cm(in ? (hit - c.Target) * 0.1f : (c.Target - hit) * 0.090909094f);
        c.Target = c.Target + v;
        // An orthogonal camera is moved with its target too (not put one metre before it): it sees the same, and
        // keeps the distance the observer's fields show.
        c.Position = c.Position + v;
      }
      ZoomBy(in);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      // A double click during a drawing closes it at the point clicked, as its right click does (its first click
      // put the point down); the selected objects' dialog is not what the user asked for then.
      if (const TEditorCommands* commands = TEditorCommands::Of(*this);
          e->button() == Qt::LeftButton && commands != nullptr && commands->DrawingInView()) {
        QMouseEvent press(QEvent::MouseButtonPress, e->position(), e->globalPosition(), Qt::RightButton,
                          Qt::RightButton, e->modifiers());
        QApplication::sendEvent(fView, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::RightButton,
                            Qt::NoButton, e->modifiers());
        QApplication::sendEvent(fView, &release);
        return true;
      }
      if (e->button() == Qt::LeftButton && fView->Nodes().NSelectedObjects() > 0) {
        LetGoOfHandles();
        EditSelectedObject();
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      fMouseAt = e->position().toPoint();
      // Seen before the tools take the press: a right press ends (or gives up) the drawing under way.
      const TEditorCommands* commands = TEditorCommands::Of(*this);
      fRightPressOnDrawing = e->button() == Qt::RightButton && commands != nullptr && commands->DrawingInView();
      fCameraAnim->stop();
      if (e->button() == Qt::MiddleButton) {
        fMiddleDrag = true;
        if ((e->modifiers() & Qt::ShiftModifier) && Action("PanAction")->isEnabled())
          SetTemporaryTool(tSelectedTool::stSweep);
        else if ((e->modifiers() & Qt::ControlModifier) &&
                 (Action("ZoomInAction")->isEnabled() || Action("ZoomOutAction")->isEnabled()))
          SetTemporaryTool(tSelectedTool::stFineZoom);
        else if (Action("RotateCameraAction")->isEnabled())
          SetTemporaryTool(tSelectedTool::stRotate3DView);
        return true;
      }
      if (e->button() == Qt::LeftButton &&
          (fSelectedTool == tSelectedTool::stSweep || fSelectedTool == tSelectedTool::stRotate3DView ||
           fSelectedTool == tSelectedTool::stFineZoom))
        return true;
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      const QPoint p = e->position().toPoint();
      const int dx = fMouseAt.x() - p.x(), dy = p.y() - fMouseAt.y();
      bool handled = false;
      tSelectedTool gesture = tSelectedTool::stNoSelectedTool;
      if (fMiddleDrag && (e->buttons() & Qt::MiddleButton)) {
        // The keys held now choose the gesture, whichever began it.
        gesture = (e->modifiers() & Qt::ShiftModifier)     ? tSelectedTool::stSweep
                  : (e->modifiers() & Qt::ControlModifier) ? tSelectedTool::stFineZoom
                                                           : tSelectedTool::stRotate3DView;
      } else if (e->buttons() & Qt::LeftButton) {
        if (fSelectedTool == tSelectedTool::stSweep || fSelectedTool == tSelectedTool::stRotate3DView ||
            fSelectedTool == tSelectedTool::stFineZoom)
          gesture = fSelectedTool;
      }
      if (gesture == tSelectedTool::stSweep) {
        const TVector3f f = c.Direction();
        const TVector3f right = Normalised(Cross(f, c.Up));
        const TVector3f up = Normalised(Cross(right, f));
        double k;
        if (c.Orthogonal)
          k = 1920.0 / std::max(1, fView->width()) / (c.SceneScale * 20);
        else
          k = VectorLength3f(c.Position - c.Target) / 1000;
        const TVector3f m = right * float(k * dx) + up * float(-k * dy);
        c.Position = c.Position + m;
        c.Target = c.Target + m;
        // A perspective camera is never taken under the ground.
        if (!c.Orthogonal && c.Position.z < 0) c.Position.z = c.Target.z = 0;
        handled = true;
      } else if (gesture == tSelectedTool::stFineZoom) {
        DragZoomCamera(c, p.y() - fMouseAt.y());
        handled = true;
      } else if (gesture == tSelectedTool::stRotate3DView) {
        const TVector3f r = c.Position - c.Target;
        const double dist = VectorLength3f(r);
        double az = std::atan2(r.y, r.x) + dx / 5.0 * kDegR;
        double el = std::asin(std::clamp(r.z / (dist > 0 ? dist : 1), -1.0, 1.0)) + (fMouseAt.y() - p.y()) / 5.0 * kDegR;
        el = std::clamp(el, -1.5706, 1.5706);
        c.Position = {float(c.Target.x + dist * std::cos(el) * std::cos(az)),
                      float(c.Target.y + dist * std::cos(el) * std::sin(az)), float(c.Target.z + dist * std::sin(el))};
        c.Up = {0, 0, 1};
        // Never from below: an orthogonal camera under its target comes up to its height, a perspective one under
        // the ground to the ground.
        if (c.Orthogonal && c.Position.z < c.Target.z) c.Position.z = c.Target.z;
        else if (!c.Orthogonal && c.Position.z < 0) c.Position.z = 0;
        handled = true;
      }
      fMouseAt = p;
      // The point under the pointer on the ground (or on the plane the elevation view shows).
      TVector4f start, dir;
      ScreenPointToRay(c, p.x(), p.y(), start, dir);
      TVector3f n{0, 0, 1}, o{0, 0, 0};
      if (IsOrthoElevationView(c)) {
        n = Normalised(c.Position - c.Target);
        if (!IsFrontView(c) && !IsBackView(c) && !IsSideView(c)) o = c.Target;
      }
      const double den = dir.x * n.x + dir.y * n.y + dir.z * n.z;
      if (std::fabs(den) > 1e-9) {
        const double t = ((o.x - start.x) * n.x + (o.y - start.y) * n.y + (o.z - start.z) * n.z) / den;
        const TVector3f hit{float(start.x + dir.x * t), float(start.y + dir.y * t), float(start.z + dir.z * t)};
        fPanels[3]->setText(QString::fromStdString(CursorPositionText(c, hit)));
      }
      if (handled) {
        UpdateGrids();
        fView->update();
        return true;
      }
      // Once the view has taken the move (its tools, its highlight), the object under the pointer is described.
      if (e->buttons() == Qt::NoButton) QTimer::singleShot(0, this, [this, p] { HoverTooltip(p); });
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      if (e->button() == Qt::MiddleButton) {
        fMiddleDrag = false;
        SetTemporaryTool(tSelectedTool::stNoSelectedTool);
        return true;
      }
      if (e->button() == Qt::LeftButton &&
          (fSelectedTool == tSelectedTool::stSweep || fSelectedTool == tSelectedTool::stRotate3DView ||
           fSelectedTool == tSelectedTool::stFineZoom)) {
        // In a property dialog the camera tools fall back to selection after each drag.
        if (fObjetOmbrage != nullptr) SetSelectedTool(tSelectedTool::stSelect);
        AfterViewChange();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(aEvent);
      if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_C) {
        Action("CopyAction")->trigger();
        return true;
      }
      if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_V) {
        Action("PasteAction")->trigger();
        return true;
      }
      if (e->modifiers() == Qt::ShiftModifier &&
          (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        const tViewTurnKey key = e->key() == Qt::Key_Up     ? tViewTurnKey::Up
                                 : e->key() == Qt::Key_Down ? tViewTurnKey::Down
                                 : e->key() == Qt::Key_Left ? tViewTurnKey::Left
                                                            : tViewTurnKey::Right;
        TViewCamera to = c;
        if (TurnViewByKey(to, key)) StartCameraMove(to);
        return true;
      }
      if (e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control) UpdateUI(e->modifiers() & Qt::ShiftModifier,
                                                                              e->modifiers() & Qt::ControlModifier);
      return false;
    }
    case QEvent::ContextMenu: {
      auto* e = static_cast<QContextMenuEvent*>(aEvent);
      // A right click that ended a drawing was the drawing's: no menu, whether the platform asks for it at the
      // press or at the release.
      if (e->reason() == QContextMenuEvent::Mouse && fRightPressOnDrawing) return true;
      LetGoOfHandles();
      if (e->reason() == QContextMenuEvent::Mouse) SelectForContextMenu(e->pos());
      const std::unique_ptr<QMenu> menu = SceneObjectMenu();
      if (!menu->isEmpty()) {
        // Its commands know they come from here (a paste lands under the mouse) while it is open.
        fInSceneObjectMenu = true;
        menu->exec(e->globalPos());
        fInSceneObjectMenu = false;
      }
      return true;
    }
    default:
      return false;
  }
}

void TPerspectiveForm::StartSceneObjectMenuTool(tSelectedTool aTool) {
  fSceneObjectMenuTool = aTool;
  UpdateUI();
  fView->update();
}

void TPerspectiveForm::LetGoOfHandles() {
  bool handled = false;
  if (fMoveGizmo != nullptr) {
    if (fMoveGizmo->Dragging()) fMoveGizmo->OnMouseUp(TMouseButton::mbLeft, 0, 0, 0, handled);
    fMoveGizmo->Cancel();
  }
  if (fRotateGizmo != nullptr) {
    if (fRotateGizmo->Dragging()) fRotateGizmo->OnMouseUp(TMouseButton::mbLeft, 0, 0, 0, handled);
    fRotateGizmo->Cancel();
  }
}

void TPerspectiveForm::SelectForContextMenu(QPoint aAt) {
  // The menu is about what was clicked: an object outside the selection (or nothing) is selected as a plain click
  // would, alone; a click on a selected object keeps the whole selection. Not while a field zone is edited.
  if (QAction* zones = Action("EditZonesAction"); zones != nullptr && zones->isChecked()) return;
  TView3DWidget& view = *fView;
  const PPickEntry hit = view.PickObjectAt(aAt.x(), aAt.y(), view.Nodes().ViewMode() != tViewMode::vmRealist);
  auto* node = hit != nullptr ? dynamic_cast<TGLShdObject*>(hit->Obj) : nullptr;
  if (node != nullptr && view.ClickSelectable && !view.ClickSelectable(*node)) node = nullptr;
  const std::vector<TGLShdObject*>& sel = view.Nodes().SelectedObjects();
  if (node != nullptr && std::find(sel.begin(), sel.end(), node) != sel.end()) return;
  const std::string before = view.Nodes().GetSelectionString();
  if (node != nullptr)
    view.Nodes().SelectObject(node, 0);
  else
    view.Nodes().ClearObjectsSelection();
  if (view.Nodes().GetSelectionString() != before && view.OnSelectionChanged) view.OnSelectionChanged();
  view.update();
}

std::unique_ptr<QMenu> TPerspectiveForm::SceneObjectMenu() {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("SceneObjectMenu"));
  const std::vector<TGLShdObject*>& sel = fView->Nodes().SelectedObjects();
  const bool severalTables = std::any_of(sel.begin(), sel.end(), [](const TGLShdObject* n) {
    const auto* f = n->ParentObject() != nullptr ? dynamic_cast<const TShdShedField*>(n->ParentObject()) : nullptr;
    return f != nullptr && f->NTablesInArray > 1;
  });
  const auto enabled = [this](const char* aName) { return Action(aName)->isEnabled(); };
  // Each command as its action allows it now.
  const struct {
    const char* Action;
    bool Shown;
  } items[] = {
      {"EditObjectAction", enabled("EditObjectAction") && sel.size() == 1},
      {"GroupedModifAction", enabled("GroupedModifAction") && sel.size() > 1},
      {"MoveObjectAction", enabled("MoveObjectAction") && !Action("RotateSceneAction")->isChecked()},
      {"RotateObjectAction", enabled("RotateObjectAction") && !Action("RotateSceneAction")->isChecked()},
      {"CopyAction", enabled("CopyAction")},
      {"PasteAction", enabled("PasteAction")},
      {"DeleteObjectAction", enabled("DeleteObjectAction")},
      {"AutoAltitudeAction", enabled("AutoAltitudeAction")},
      {"ZoomToFitAction", enabled("ZoomToFitAction")},
      {"SetupObserverPositionAction", enabled("SetupObserverPositionAction")},
      {"TransformFacesToPVFieldsAction", fShdScene && !sel.empty() && Action("TransformFacesToPVFieldsAction")->isVisible()},
      {"TransformPVFieldsToObjectsAction",
       fShdScene && !sel.empty() && Action("TransformPVFieldsToObjectsAction")->isVisible()},
      {"TransformToGroundObjectAction", fShdScene && !sel.empty() && Action("TransformToGroundObjectAction")->isVisible()},
      {"UngroupObjectAction", enabled("UngroupObjectAction") && severalTables},
  };
  for (const auto& i : items)
    if (i.Shown) menu->addAction(Action(i.Action));
  if (enabled("ZoomToFitAction")) {
    QAction* centre = menu->addAction(UiText("CenterViewOnObject", toCapital));
    centre->setObjectName(QStringLiteral("CenterViewOnObjectMenuItem"));
    connect(centre, &QAction::triggered, this, [this] { ZoomOnObjects(fView->Nodes().SelectedObjects()); });
  }
  return menu;
}

void TPerspectiveForm::HoverTooltip(QPoint aAt) {
  TGLShdScene& n = fView->Nodes();
  if (!Action("EnableHighlightingAction")->isChecked()) {
    if (n.HighlightedObject() != nullptr) {
      n.ClearObjectHighlighting();
      fView->update();
    }
    return;
  }
  TGLTooltip& tip = fView->Tooltip();
  const TGLShdObject* node = n.HighlightedObject();
  if (node == nullptr || node->ParentObject() == nullptr || !tip.Rows().empty() || fRestrictSelectionToPVFaces) return;
  const TShdObject* o = node->ParentObject();
  // A part of a building is described by its building.
  if (fObjetOmbrage == nullptr)
    if (const auto* parent = dynamic_cast<const TShdObject*>(o->GetParentObj())) o = parent;
  if (o->IsBeingEdited()) return;
  tip.AddRow(o->Comment, "");
  tip.AddRow("", T("XCoord") + ": " + ReStr(o->DOrigine.X, 0, 2));
  tip.AddRow("", T("YCoord") + ": " + ReStr(o->DOrigine.Y, 0, 2));
  tip.AddRow("", T("ZCoord") + ": " + ReStr(o->DOrigine.Z, 0, 2));
  tip.Update(aAt.x(), aAt.y());
  fView->update();
}

void TPerspectiveForm::keyPressEvent(QKeyEvent* aEvent) {
  // Escape chooses the selection tool (and closes a tool in use) rather than closing the editor.
  if (aEvent->key() == Qt::Key_Escape && aEvent->modifiers() == Qt::NoModifier) {
    SetSelectedTool(tSelectedTool::stSelect);
    return;
  }
  // Enter is the view's and the entries': it presses a button only when that button has the focus. Left to the
  // dialog, it would press the window's first button (the right panel's toggle) as the default one.
  if ((aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) &&
      qobject_cast<QPushButton*>(QApplication::focusWidget()) == nullptr) {
    aEvent->accept();
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

// ---- Sun and animation ----

void TPerspectiveForm::SetSunPosition(double aAz, double aH) {
  const int sgn = fShdScene ? fShdScene->SgnLatProjet() : 1;
  const double offset = fShdScene && fShdScene->DisplayedCoordReference == refBuilding ? fShdScene->RefAzimOffset : 0;
  fView->View().SunHeight = aH;
  fView->View().SunAzimuth = aAz + offset;
  if (fShdScene) {
    fShdScene->HSolE = aH;
    fShdScene->AzSolE = sgn * aAz;
  }
  fHSolDlg = aH;
  fAzSolDlg = aAz;
  fView->update();
}

void TPerspectiveForm::FollowSunWithCamera(bool aWasFromSun) {
  if (!aWasFromSun) return;
  fForceInstantCameraTransition = true;
  StandardView("Sun");
}

void TPerspectiveForm::ApplySunPosition() {
  if (!fShdScene) return;
  const bool fromSun = IsViewFromSun(fView->View().Camera, SunDirection());
  if (TransferController().RestoreVariables() != 0) return;
  fShdScene->DateOmbreE = Combine(fDateDlg, fTimeDlg);
  double h = 0, az = 0;
  if (fSunByAngles->isChecked()) {
    h = fHSolDlg;
    az = fAzSolDlg;
  } else if (const TGeoSite* site = fShdScene->SceneSite()) {
    TSunGeom sun(*site, fShdScene->DateOmbreE);
    h = sun.HSolR;
    az = sun.AzSolR;
  }
  fShdScene->LastYear = fShdScene->DateOmbreE.Year;
  // The shades take the sun as the site sees it: the scene turns the azimuth by its latitude sign itself.
  fShdScene->CalculFactOmbrage(h, az);
  SetSunPosition(az, h);
  FollowSunWithCamera(fromSun);
  fView->Nodes().ForceDisplayRefresh();
  UpdateUI();
  TransferController().StoreVariables();
}

void TPerspectiveForm::OnChangeTime() {
  fSunByTime->setChecked(true);
  // Read back without a message while the user is typing; an entry not finished yet changes nothing.
  TTransferController& tc = TransferController();
  if (!tc.RestoreVariable(kShadingDateId, true) || !tc.RestoreVariable(kShadingTimeId, true)) return;
  if (!fShdScene) return;
  if (const TGeoSite* site = fShdScene->SceneSite()) {
    const TDate d = Combine(fDateDlg, fTimeDlg);
    fShdScene->DateOmbreE = d;
    const TSunGeom sun(*site, d);
    fShdScene->HSolE = sun.HSolR;
    fShdScene->AzSolE = fShdScene->SgnLatProjet() * sun.AzSolR;
    fShdScene->LastYear = d.Year;
    // The day animated is the day chosen here.
    fAnimDate = fDateDlg;
    fAnimDate.Hour = fAnimDate.Minute = fAnimDate.Second = 0;
    // The angle edits hold 0 to 90 degrees: a sun under the horizon shows 0, so that Apply still reads them back.
    fHSolDlg = std::clamp(sun.HSolR, 0.0, 90 * kDegR);
    fAzSolDlg = sun.AzSolR;
  }
  tc.StoreVariables();
  UpdateUI();
}

double TPerspectiveForm::SunriseHour(const TDate& aDate) const {
  const TGeoSite* site = fShdScene ? fShdScene->SceneSite() : nullptr;
  if (site == nullptr) return 0;
  return TSunGeom(*site, aDate).HSunrise;
}

double TPerspectiveForm::SunsetHour(const TDate& aDate) const {
  const TGeoSite* site = fShdScene ? fShdScene->SceneSite() : nullptr;
  if (site == nullptr) return 24;
  return TSunGeom(*site, aDate).HSunset;
}

void TPerspectiveForm::StepHalfHour(bool aForward) {
  if (!fShdScene || TransferController().RestoreVariables() != 0) return;
  const TDate now = Combine(fDateDlg, fTimeDlg);
  const TDate next = aForward ? Incr30Min(now, SunsetHour(now)) : Decr30Min(now, SunriseHour(now));
  fDateDlg = fTimeDlg = next;
  fSunByTime->setChecked(true);
  TransferController().StoreVariables();
  ApplySunPosition();
}

void TPerspectiveForm::StepTenDays(bool aForward) {
  if (!fShdScene || TransferController().RestoreVariables() != 0) return;
  TDate d = Combine(fDateDlg, fTimeDlg);
  TDateAddDays(d, aForward ? 10 : -10);
  // Never into the night: towards noon by quarters of an hour while the sun stands below 1 degree; at most 12 hours
  // of it, as in a polar night the sun never rises and the walk would not end.
  if (const TGeoSite* site = fShdScene->SceneSite())
    for (int i = 0; i < 48 && TSunGeom(*site, d).HSolR <= kDegR; ++i) TDateAddMinutes(d, d.Hour < 12 ? 15 : -15);
  fDateDlg = fTimeDlg = d;
  fSunByTime->setChecked(true);
  TransferController().StoreVariables();
  ApplySunPosition();
}

bool TPerspectiveForm::AnimationRunning() const { return fAnimTimer->isActive(); }

void TPerspectiveForm::StartAnimation() {
  if (!fShdScene || TransferController().RestoreVariables() != 0) return;
  // An object half drawn lies in the scene already: it would cast its shades over the day.
  if (TEditorCommands* commands = TEditorCommands::Of(*this); commands != nullptr && commands->DrawTool() != nullptr)
    commands->DrawTool()->Cancel();
  const TGeoSite* site = fShdScene->SceneSite();
  const int stepMinutes = AnimationStepMinutes(fStepDuration->currentIndex());
  // The day computed on a worker under the progress window (with its Abort; the steps done are kept). Meanwhile
  // nothing else reads the scene: the view does not draw, its nodes are refreshed after, the auto-save waits.
  const bool saving = fAutoSaveTimer->isActive();
  fAutoSaveTimer->stop();
  fView->setUpdatesEnabled(false);
  const auto shown = fView->Nodes().AnimationStepShown;
  fView->Nodes().AnimationStepShown = [] {};
  tErrorRec e;
  {
    TThreadProgressForm progress(this, UiText("ShadingsAnimation"));
    if (OnAnimationProgress) progress.OnRefresh = OnAnimationProgress;
    if (OnAnimationStart) OnAnimationStart(progress);
    TShdScene& scene = *fShdScene;
    const TDate day = fAnimDate;
    progress.Run([&](TProgressSink& aSink) {
      TShdAnimationRun run;
      run.Site = site;
      run.ProgressLines = [&aSink](double aFraction, const std::string& aDay, const std::string& aHour) {
        aSink.Update(aFraction, aDay + "\n" + aHour);
      };
      run.Aborted = [&aSink] { return aSink.AbortRequested(); };
      // The day plot is made with no canvas on the worker: the window paints it into its image.
      run.DayPlot = ShdFactorDayPlotMaker(tPlotMode::pmImage, nullptr, site);
      e = scene.CalculAnimation(day, stepMinutes, run);
      return !e.HasFatalError();
    });
  }
  fView->Nodes().AnimationStepShown = shown;
  fView->setUpdatesEnabled(true);
  fView->Nodes().ForceDisplayRefresh();
  if (saving) fAutoSaveTimer->start();
  PaintDayPlot();
  if (e.HasFatalError() || fShdScene->DayShadingFactors.Results.empty()) {
    if (!e.EMessage.empty()) Tell(QString::fromStdString(e.EMessage), mtWarning);
    UpdateUI();
    return;
  }
  const int n = int(fShdScene->DayShadingFactors.Results.size());
  {
    const QSignalBlocker block(fAnimScroll);
    fAnimScroll->setRange(1, n);
    fAnimScroll->setValue(1);
  }
  fAnimScroll->show();
  // The day played step by step on the event loop: the window answers the user all along.
  fAnimNextStep = 1;
  fAnimTimer->setInterval(AnimationStepPauseMs(stepMinutes, GlobalParams().GetVal(pi_AnimationPace, 100)));
  fAnimTimer->start();
  UpdateUI();
}

void TPerspectiveForm::AnimationTick() {
  if (!fShdScene || fAnimNextStep > fAnimScroll->maximum()) {
    fAnimTimer->stop();
    UpdateUI();
    return;
  }
  {
    const QSignalBlocker block(fAnimScroll);
    fAnimScroll->setValue(fAnimNextStep);
  }
  ShowAnimationStep(fAnimNextStep++);
}

void TPerspectiveForm::ShowAnimationStep(int aStep) {
  if (!fShdScene) return;
  const bool fromSun = IsViewFromSun(fView->View().Camera, SunDirection());
  if (!fShdScene->ApplyShadesFromStep(aStep)) return;
  SetSunPosition(fShdScene->SgnLatProjet() * fShdScene->AzSolE, fShdScene->HSolE);
  FollowSunWithCamera(fromSun);
  fView->Nodes().ForceDisplayRefresh();
  ShowSunInformation();
  PaintDayPlot();
  fView->update();
}

void TPerspectiveForm::PaintDayPlot() {
  auto* plot = fShdScene ? dynamic_cast<TShdFactorDayPlot*>(fShdScene->FactOmbrageJourPlot.get()) : nullptr;
  if (fFactOmbrImage == nullptr) return;
  if (plot == nullptr) {
    fFactOmbrImage->clear();
    return;
  }
  QImage picture(std::max(fFactOmbrImage->width(), 200), std::max(fFactOmbrImage->height(), 120),
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, picture.width(), picture.height());
    plot->SetCanvas(&canvas, tPlotMode::pmImage);
    plot->Paint();
    // No canvas outlives its painter.
    plot->Canvas = nullptr;
  }
  fFactOmbrImage->setPixmap(QPixmap::fromImage(picture));
}

void TPerspectiveForm::ShowSunInformation() {
  if (!fShdScene || fAnimInfo[0] == nullptr) return;
  const TShadingFactorResult& r = fShdScene->ShadingFactor;
  const auto line = [](const char* aKey, const QString& aValue) {
    return UiText(aKey, toCapital) + QStringLiteral(" : ") + aValue;
  };
  // The azimuth as the user gives it (the scene keeps it with the latitude's sign).
  const double az = fShdScene->SgnLatProjet() * fShdScene->AzSolE / kDegR;
  fAnimInfo[0]->setText(line("Date", QString::fromStdString(fShdScene->DateOmbreStr())));
  fAnimInfo[1]->setText(line("SunHeight", QString::number(fShdScene->HSolE / kDegR, 'f', 0) + QStringLiteral("\u00b0")));
  fAnimInfo[2]->setText(line("SunAzimuth", QString::number(az, 'f', 0) + QStringLiteral("\u00b0")));
  fAnimInfo[3]->setText(line("Linear", QString::number(r.LinFactors[0], 'f', 3)));
  fAnimInfo[4]->setText(line("AccordingToModStrings", QString::number(r.ModFactors[0], 'f', 3)));
  fAnimInfo[4]->setVisible(fShdScene->HasModulesDef());
}

void TPerspectiveForm::ApplyShades(const TShadingFactorResult* aResult) {
  if (aResult == nullptr || !fShdScene) return;
  const bool fromSun = IsViewFromSun(fView->View().Camera, SunDirection());
  SetSunPosition(fShdScene->SgnLatProjet() * aResult->SunAz, aResult->SunH);
  fShdScene->ApplyShades(aResult);
  FollowSunWithCamera(fromSun);
  fView->Nodes().ForceDisplayRefresh();
  fView->update();
}

// ---- Video ----

QString TPerspectiveForm::ChooseVideoFile() {
  TCustomSaveDialogVista dlg(this);
  dlg.Title = UiText("SaveTheShadingAnimation", toCapital);
  dlg.DefaultFolder = InitVar != nullptr ? QString::fromStdString(InitVar->ShadingsPath) : QString();
  const TVCalcul* variant = Variant();
  const std::string comment = variant != nullptr && variant->Projet ? variant->Projet->Comment : std::string();
  dlg.FileName = QString::fromStdString(comment.empty() ? std::string("animation") : NomFichValide(comment, false, false)) +
                 QStringLiteral(".avi");
  dlg.FileTypes = QStringLiteral("Video file (*.avi)");
  dlg.DefaultExtension = QStringLiteral(".avi");
  // The file written is the name chosen with the extension .avi: that file is the one checked and asked about.
  dlg.OverwritePrompt = false;
  int w = 0, h = 0;
  VideoSize(fVideoSize->currentIndex(), w, h);
  for (;;) {
    if (!dlg.Execute()) return {};
    const QFileInfo chosen(dlg.FileName);
    const QString file = chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".avi"));
    dlg.FileName = file;
    const QStorageInfo drive(chosen.absolutePath());
    if (drive.isValid() && drive.bytesAvailable() < qint64(w) * h * 512 &&
        !UiMessages().Ask(this, UiText("ShdVideoDiskSpace"), UiText("Warning", toCapital)))
      continue;
    if (TestWriteAccess(chosen.absolutePath().toStdString() + "/") != 1) {
      UiMessages().Tell(this, UiText("FolderNotWritable"), UiText("Error", toCapital), mtWarning);
      continue;
    }
    // Recording replaces the file: an existing one goes only when the user says so.
    if (QFileInfo::exists(file) &&
        !UiMessages().Ask(this, UiText("FileExists") + QLatin1Char('\n') + UiText("DoYoWantToOverwriteIt"),
                          UiText("Warning", toCapital)))
      return {};
    return file;
  }
}

bool TPerspectiveForm::Recording() const { return fAvi != nullptr; }

bool TPerspectiveForm::RecordAnimation(const QString& aFile, int aSizeItem, int aDurationItem) {
  if (Recording() || !fShdScene || fShdScene->DayShadingFactors.Results.empty()) return false;
  fAnimTimer->stop();
  const int steps = int(fShdScene->DayShadingFactors.Results.size());
  VideoSize(aSizeItem, fVideoW, fVideoH);
  if (QFileInfo::exists(aFile)) QFile::remove(aFile);
  fAvi = std::make_unique<TAviFromBitmaps>(aFile.toStdString(), 0x4356534D /* "MSVC" */,
                                           uint32_t(VideoFrameRate(steps, aDurationItem)), 1,
                                           VideoQuality(GlobalParams().GetVal(pi_VideoQuality, 0)));
  if (!fAvi->GetLastErrorMessage().empty()) {
    WriteLogMsg("Failed to create AVI file: " + fAvi->GetLastErrorMessage(), "TPerspectiveForm",
                "SaveAnimationActionExecute", ltErr);
    fAvi.reset();
    Tell(UiText("ShdVideoSaveFailed"), mtWarning);
    return false;
  }
  fVideoFile = aFile;
  fRecordStep = 1;
  fFramesRecorded = 0;
  fFrameErrorTold = false;
  fVideoAbort->setEnabled(true);
  fRecordTimer->start();
  UpdateUI();
  return true;
}

void TPerspectiveForm::RecordTick() {
  if (!fAvi || !fShdScene) return EndRecording(false);
  const int steps = int(fShdScene->DayShadingFactors.Results.size());
  if (fRecordStep > steps) return EndRecording(true);
  {
    const QSignalBlocker block(fAnimScroll);
    fAnimScroll->setValue(fRecordStep);
  }
  ShowAnimationStep(fRecordStep);
  const TBitmap b = fView->Snapshot(fVideoW, fVideoH, 96);
  if (b.Empty()) {
    // A view that cannot be captured leaves its step out and the recording goes on; told once per recording, as
    // one that fails usually fails for every step of the day.
    if (!fFrameErrorTold) {
      fFrameErrorTold = true;
      Tell(UiText("FileWriteError", toCapital) + QStringLiteral(" : ") + UiText("ShdVideoFrameNotCaptured"),
           mtWarning);
    }
    ++fRecordStep;
    return;
  }
  // The step's date, sun and shading factor written on the frame.
  QImage img = ImageOf(b).convertToFormat(QImage::Format_RGB888);
  {
    QPainter p(&img);
    QFont bold = p.font();
    bold.setBold(true);
    const TShadingFactorResult& r = fShdScene->ShadingFactor;
    const std::pair<const char*, QString> rows[] = {
        {"Date", QString::fromStdString(fShdScene->DateOmbreStr())},
        {"SunHeight", QString::number(fShdScene->HSolE / kDegR, 'f', 0) + QStringLiteral("\u00b0")},
        {"SunAzimuth", QString::number(fShdScene->AzSolE / kDegR, 'f', 0) + QStringLiteral("\u00b0")},
        {"Linear", QString::number(r.LinFactors.empty() ? 0.0 : r.LinFactors[0], 'f', 3)}};
    int y = 20;
    for (const auto& [key, value] : rows) {
      p.setFont(bold);
      p.drawText(20, y, UiText(key, toCapital));
      p.setFont(QFont());
      p.drawText(120, y, QStringLiteral(" : ") + value);
      y += 15;
    }
    // Fields defined by their modules: the factor of the module strings too.
    if (fShdScene->HasModulesDef()) {
      p.setFont(bold);
      p.drawText(20, y, UiText("AccordingToModStrings", toCapital));
      p.setFont(QFont());
      p.drawText(180, y, QStringLiteral(" : ") +
                             QString::number(r.ModFactors.empty() ? 0.0 : r.ModFactors[0], 'f', 3));
    }
  }
  TBitmap frame(img.width(), img.height(), pf24bit);
  for (int row = 0; row < img.height(); ++row)
    std::memcpy(frame.Row(row), img.constScanLine(row), frame.RowBytes());
  fAvi->AppendNewFrame(frame);
  if (!fAvi->GetLastErrorMessage().empty()) {
    WriteLogMsg("Error while generating AVI file: " + fAvi->GetLastErrorMessage(), "TPerspectiveForm",
                "SaveAnimationActionExecute", ltErr);
    return EndRecording(false);
  }
  ++fFramesRecorded;
  fVideoProgress->setText(UiText("ShdVideoSaving", toCapital) + QStringLiteral(": ") + UiText("WritingFile") +
                          QStringLiteral(" ") + QFileInfo(fVideoFile).fileName() +
                          QStringLiteral("  %1 / %2").arg(fRecordStep).arg(steps));
  ++fRecordStep;
}

void TPerspectiveForm::AbortRecording() {
  if (Recording()) EndRecording(false);
}

void TPerspectiveForm::EndRecording(bool aWhole) {
  fRecordTimer->stop();
  fVideoAbort->setEnabled(false);
  if (!fAvi) return;
  fAvi->CloseMovie();
  const bool failed = !fAvi->GetLastErrorMessage().empty();
  fAvi.reset();
  UpdateUI();
  if (!aWhole || failed) {
    // Nothing half-written is left behind.
    QFile::remove(fVideoFile);
    fVideoProgress->clear();
    if (failed) Tell(UiText("ShdVideoSaveFailed"), mtWarning);
    return;
  }
  if (OnVideoRecorded) {
    OnVideoRecorded(fVideoFile);
  } else if (UiMessages().Ask(this, UiText("DoYouWantPlayVideo"), UiText("VideoSaved", toCapital))) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fVideoFile))) {
      WriteLogMsg("No media player found", "TPerspectiveForm", "SaveAnimationActionExecute", ltWarn);
      UiMessages().Tell(this, UiText("ShdAnimNoPlayer"), UiText("ApplicationNotFound", toCapital), mtWarning);
    }
  }
}

// ---- Pictures ----

bool TPerspectiveForm::SaveViewImage(const QString& aFile) {
  const TBitmap b = fView->Snapshot(std::max(1, fView->width()), std::max(1, fView->height()), 96);
  if (b.Empty()) return false;
  const QImage img = ImageOf(b);
  const QString ext = QFileInfo(aFile).suffix().toLower();
  return img.save(aFile, ext == QStringLiteral("jpg") ? "JPG" : ext == QStringLiteral("png") ? "PNG" : "BMP");
}

TBitmap TPerspectiveForm::PrintToBitmapRDP(const TShdScene& aScene, int aWidth, int aHeight, int aDpi,
                                           int aScreenWidth, int aScreenHeight) {
  if (aScreenWidth <= 0 || aScreenHeight <= 0)
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      aScreenWidth = s->size().width();
      aScreenHeight = s->size().height();
    }
  const double ratio = aScene.HasUsableReportView() ? aScene.ReportView.ViewerRatio : 0.0;
  const TPictureSize size = ReportPictureSize(aWidth, aHeight, aDpi, ratio, aScreenWidth, aScreenHeight);
  // The saved view, when the scene has one, is the one the default view takes.
  return ScenePictureRenderer().RenderBitmap(aScene, size.Width, size.Height, size.Dpi);
}

void TPerspectiveForm::SaveViewForReport() {
  if (!fShdScene) return;
  TShdReportView& v = fShdScene->ReportView;
  const TViewCamera& c = fView->View().Camera;
  v.ViewModeV = fView->Nodes().ViewMode();
  v.ObservModeV = c.Orthogonal ? omAxonometry : omPerspective;
  v.ZoomV = c.SceneScale;
  v.HSolEV = fShdScene->HSolE;
  v.AzSolEV = fShdScene->AzSolE;
  v.CameraPos = c.Position;
  v.TargetPos = c.Target;
  v.ViewerWidth = fView->width();
  v.ViewerHeight = std::max(1, fView->height());
  v.ViewerRatio = double(v.ViewerWidth) / v.ViewerHeight;
  v.ShowModules = Action("ShowModulesAction")->isChecked();
  v.ShowGrids = Action("ShowGridsAction")->isChecked();
  v.ShowAxes = Action("ShowAxesAction")->isChecked();
  v.ShowCardinalDirections = Action("ShowCardinalDirectionsAction")->isChecked();
  v.EnableRealTimeShadows = Action("EnableRealTimeShadowsAction")->isChecked();
  v.EnableAntialiasing = Action("EnableAntialiasingAction")->isChecked();
  v.ShowBackfaces = Action("ShowBackfacesAction")->isChecked();
  v.IsOldFormat = false;
  fShdScene->SetCustomReportView(true);
  SetModified();
  UpdateUI();
}

void TPerspectiveForm::LoadViewFromReport(bool aResizeWindow) {
  if (!fShdScene || !fShdScene->HasCustomReportView()) return;
  const TShdReportView& v = fShdScene->ReportView;
  fShdScene->InvalidateShades();
  SetSunPosition(fShdScene->SgnLatProjet() * v.AzSolEV, v.HSolEV);
  if (aResizeWindow && v.ViewerWidth > 0 && v.ViewerHeight > 0)
    resize(size() + QSize(v.ViewerWidth, v.ViewerHeight) - fView->size());
  TViewCamera& c = fView->View().Camera;
  c.Orthogonal = v.ObservModeV == omAxonometry;
  c.SceneScale = v.ZoomV > 0 ? v.ZoomV : 1;
  c.Position = v.CameraPos;
  c.Target = v.TargetPos;
  if (v.IsOldFormat) ZoomOnScene();
  if (std::fabs(c.Direction().z + 1) < 0.001) c.Up = {0, -1, 0};
  const std::pair<const char*, bool> toggles[] = {
      {"ShowModulesAction", v.ShowModules}, {"ShowGridsAction", v.ShowGrids}, {"ShowAxesAction", v.ShowAxes},
      {"ShowCardinalDirectionsAction", v.ShowCardinalDirections},
      {"EnableRealTimeShadowsAction", v.EnableRealTimeShadows},
      {"EnableAntialiasingAction", v.EnableAntialiasing}, {"ShowBackfacesAction", v.ShowBackfaces}};
  for (const auto& [name, on] : toggles)
    if (Action(name)->isChecked() != on) Action(name)->trigger();
  if (v.ViewModeV != fView->Nodes().ViewMode()) Action("SwitchRenderModeAction")->trigger();
  AfterViewChange();
}

}  // namespace tarvik::ui
