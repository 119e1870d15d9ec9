/*
 * Shows sample tables that can be tilted, turned and sloped, with the resulting angles as numbers,
 * a plot and 3D figures. The angles live in the tables of fFields, in radians; edits, arrows and
 * sliders write them there, and Refresh carries them back to the controls, labels, plot and view
 * of the tab shown. The constructor builds the tables, then the plots, then the pages that show
 * the plots; OnExecute binds the controls after the base form has run. fShownTab decides which
 * tables and figures count, so it has to change before Refresh runs.
 */
#include "ui/shading/objects/orient_tool_form.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QStyle>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "plot/shading/orient_tool_plots.h"
#include "shading/building/building_object.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "site/orient_params.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

const TPerspectiveOptions kOrientToolOptions{
    poPanCamera,      poRotateCamera,    poNormalToFace,  poSunView,       poPerspectiveView, poTopView,
    poFrontView,      poSideView,        poZoomIn,        poZoomOut,       poZoomRect,        poZoomToFit,
    poRealisticView,  poTechnicalView,   poSwitchCameraStyle, poMeasureDistance, poMeasureAngle,
    poShowOkCancelButtons, poAllowResize, poUIPrefs,      poShowRightPanel, poAllowHideRightPanel};

namespace {

// A hair under pi / 180: 180 degrees give 3.1415922, so the end of a range stays just below pi.
// Angles go to radians and back with this same factor, which keeps whole degrees whole after
// rounding.
constexpr double kOtfDeg = 0.01745329;  // radians per degree of the sliders
// The sample tables' size: one table of modules' usual proportions.
constexpr double kSampleLength = 5.0, kSampleWidth = 2.0, kSampleTilt = 30.0 * kOtfDeg;

std::unique_ptr<TShdTableField> SampleTable(TShdBuildingObject* aParent) {
  // A table as the scene makes a new one (its sizes, frame, colours and its origin at the lower centre), at the
  // tool's starting tilt.
  auto t = std::make_unique<TShdTableField>(aParent);
  // The defaults come first: called after the three lines below, they could overwrite the tool's
  // sizes and tilt.
  t->SetCreationDefaults();
  t->LongShed = kSampleLength;
  t->LargShed = kSampleWidth;
  t->DInclin = kSampleTilt;
  return t;
}

QString DegreeText(double aRad) {
  return QString::fromStdString(ReStr(aRad / kOtfDeg, 0, 1) + " " + TUnits::UName(uiDeg));
}

// The tool's colours: the tilt blue, the azimuth red, the angle dark green; the sectors of the angles seen through.
constexpr TVector4f kOtfBlue{0, 0, 1, 1}, kOtfRed{1, 0, 0, 1}, kOtfGreen{0, 128.0f / 255, 0, 1};
constexpr float kOtfSectorOpacity = 0.3f;
// The figures are drawn half as large again as a unit normal.
constexpr double kOtfFigureScale = 1.5;

TVector4f Seen(TVector4f c) { return {c.x, c.y, c.z, kOtfSectorOpacity}; }

// Clears the bit of each listed item from the full set. The cast restores the set's type, since &
// and ~ may widen a small integer to int.
constexpr TGLOTItems AllBut(std::initializer_list<TGLOTItem> aItems) {
  TGLOTItems r = kAllOTItems;
  for (TGLOTItem i : aItems) r = TGLOTItems(r & ~OTItem(i));
  return r;
}

// A plane's figure: the tilt in blue, the azimuth in red, their sectors seen through.
void PlaneFigureColours(TGLOrientationsTool& d) {
  // The whole set is coloured first and the sector after it; in the other order the opaque colour
  // would replace the sector's 0.3 alpha.
  d.SetTiltColor(kAllOTItems, kOtfBlue);
  d.SetTiltColor(OTItem(otiAngle), Seen(kOtfBlue));
  d.SetAzimuthColor(kAllOTItems, kOtfRed);
  d.SetAzimuthColor(OTItem(otiAngle), Seen(kOtfRed));
}

// Column-major matrix: the diagonal scales, elements 12 to 14 move. The move is not scaled, so the
// tip of a unit normal (0, 0, 1) lands at (aX, aY, aZ + 1.5).
TMatrix4d FigureAt(double aX, double aY, double aZ) {
  TMatrix4d m = IdentityMatrix4d();
  m[0] = m[5] = m[10] = kOtfFigureScale;
  m[12] = aX;
  m[13] = aY;
  m[14] = aZ;
  return m;
}

QLabel* ColouredValue(QWidget* aParent, const char* aName, const char* aColour) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(aColour)));
  return l;
}

// A plot 200 pixels high where the screen has the room; on a small laptop's screen a little lower, so that the
// window fits it without its content scrolling.
void PlotHeight(QWidget* aPlot) {
  aPlot->setMinimumHeight(170);
  aPlot->setMaximumHeight(200);
}

}  // namespace

std::function<void(TOrientToolForm&)>& TOrientToolForm::OnOpen() {
  static std::function<void(TOrientToolForm&)> hook;
  return hook;
}

// The plots take references to the tables and the pages take pointers to the plots, hence the
// order; PrepareObject gets the container last, with its tables built. A latitude sign of 0
// becomes 1, so the formulas receive no zero.
TOrientToolForm::TOrientToolForm(QWidget* aParent, int aLatSign, TPerspectiveOptions aOptions)
    : TPerspectiveForm(aParent, QStringLiteral("OrientToolForm")),
      fLatSign(aLatSign < 0 ? -1 : 1),
      fFields(std::make_unique<TShdBuildingObject>()) {
  setObjectName(QStringLiteral("OrientToolForm"));
  // AddElem takes over the table and returns a reference to it, so fField1 is a plain pointer into
  // fFields. The cast holds because SampleTable makes a TShdTableField.
  fField1 = static_cast<TShdTableField*>(&fFields->AddElem(SampleTable(fFields.get())));
  auto t21 = SampleTable(fFields.get());
  // Half the length plus 2: 0.5 * 5 + 2 = 4.5. The other table gets -4.5, so the two origins lie 9
  // apart along X, with the angle figure's place at X = 0 midway between them.
  t21->DOrigine.X = 0.5 * t21->LongShed + 2.0;
  fField21 = static_cast<TShdTableField*>(&fFields->AddElem(std::move(t21)));
  auto t22 = SampleTable(fFields.get());
  t22->DOrigine.X = -(0.5 * fField21->LongShed + 2.0);
  fField22 = static_cast<TShdTableField*>(&fFields->AddElem(std::move(t22)));
  fFields->ListeObjetsElem->SetLastCreated();
  fFields->ConstruitObjet3D();
  fPlot1 = std::make_unique<TTiltAzimSlopePlot>(*fField1);
  fPlot1->LatitudeSign = fLatSign;
  fPlot2 = std::make_unique<TTiltAzimDiffPlot>(*fField21, *fField22);

  fCustomTabs = new QTabWidget(this);
  fCustomTabs->setObjectName(QStringLiteral("CustomTabs"));
  fCustomTabs->hide();
  fOnePlaneTab = BuildOnePlaneTab();
  fTwoPlanesTab = BuildTwoPlanesTab();
  fCustomTabs->addTab(fOnePlaneTab, QString());
  fCustomTabs->addTab(fTwoPlanesTab, QString());
  PrepareObject(*fFields, aOptions.Empty() ? kOrientToolOptions : aOptions);
  // OK only closes: the tool changes only its own tables.
  ButtonRow()->SetOKKey({"Close", toCapital});
  // The exit picture, 24 pixels, on the button and on the editor's save-and-close command: the platform's close
  // picture, the program drawing no picture files of its own.
  const QIcon exit = style()->standardIcon(QStyle::SP_DialogCloseButton);
  if (QPushButton* ok = ButtonRow()->OkButton()) {
    ok->setIcon(exit);
    ok->setIconSize(QSize(24, 24));
  }
  if (QAction* a = Action("SaveAndCloseAction")) a->setIcon(exit);
  // Read before WidenRightPanelToItsRows first runs: setFixedWidth overwrites the maximum too, and
  // a later reading would give the widened size instead of the editor's.
  fEditorPanelWidth = RightPanel()->maximumWidth();
}

// The plot views are Qt children, deleted by the base class after fPlot1, fPlot2 and fFields are
// gone. Dropping their pointers here keeps a view from reaching a freed plot in between.
TOrientToolForm::~TOrientToolForm() {
  // The container is this window's: the editor lets go of it before either is freed.
  fPlot1View->SetPlot(nullptr);
  fPlot2View->SetPlot(nullptr);
  ReleaseEditedObject();
}

int TOrientToolForm::Run(TPerspectiveForm& aEditor) {
  const TShdScene* scene = aEditor.WorkingScene();
  TOrientToolForm dlg(&aEditor, scene != nullptr ? scene->SgnLatProjet() : 1);
  return dlg.Execute();
}

int TOrientToolForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

// Fills two grid rows, aRow with the entry and its arrows and aRow + 1 with the slider, so callers
// step by two: 0, 2, 4. aName is the stem of the object names: OnePlaneTilt gives
// OnePlaneTiltEdit, OnePlaneTiltUpDown and OnePlaneTiltTrackB.
TOrientToolForm::TAngleRow TOrientToolForm::AddAngleRow(QGridLayout* aGrid, int aRow, const char* aCaption,
                                                          const QString& aName, int aMin, int aMax) {
  TAngleRow r;
  r.Edit = AddEditRow(aGrid, aRow, {aCaption, toCapital}, uiDeg, aName + QStringLiteral("Edit"));
  r.Edit->setMinimumWidth(r.Edit->fontMetrics().horizontalAdvance(QStringLiteral("-180.00")));
  // The call fills r.Up and r.Down. The Latin-1 temporary lives to the end of the statement, so
  // its constData pointer is valid throughout the call.
  aGrid->addWidget(UpDownColumn(aGrid->parentWidget(), (aName + QStringLiteral("UpDown")).toLatin1().constData(),
                                r.Up, r.Down),
                   aRow, 3);
  r.Slider = new QSlider(Qt::Horizontal, aGrid->parentWidget());
  r.Slider->setObjectName(aName + QStringLiteral("TrackB"));
  r.Slider->setTickPosition(QSlider::NoTicks);
  r.Slider->setRange(aMin, aMax);
  // The slider under its row: the right panel is narrow, the caption keeps its room.
  aGrid->addWidget(r.Slider, aRow + 1, 0, 1, 4);
  return r;
}

QWidget* TOrientToolForm::BuildOnePlaneTab() {
  auto* tab = new QWidget(fCustomTabs);
  tab->setObjectName(QStringLiteral("OnePlaneTab"));
  auto* v = new QVBoxLayout(tab);
  auto* title = new QLabel(tab);
  title->setObjectName(QStringLiteral("OnePlaneTitleLabel"));
  title->setWordWrap(true);
  SetCaption(title, {"RealOrientWithBaseSlope", toCapital});
  v->addWidget(title);
  auto* plane = new QGroupBox(tab);
  plane->setObjectName(QStringLiteral("OnePlaneLayoutGroupB"));
  SetCaption(plane, {"Plane", toCapital});
  auto* g = new QGridLayout(plane);
  fTilt1 = AddAngleRow(g, 0, "ShdOrientNominalTilt", QStringLiteral("OnePlaneTilt"), 0, 90);
  fAzim1 = AddAngleRow(g, 2, "ShdOrientNominalAzimuth", QStringLiteral("OnePlaneAzimuth"), -180, 180);
  fSlope1 = AddAngleRow(g, 4, "ShdOrientBaseslope", QStringLiteral("OnePlaneBaseSlope"), -90, 90);
  v->addWidget(plane);
  auto* real = new QGroupBox(tab);
  real->setObjectName(QStringLiteral("OnePlaneOrientationBox"));
  SetCaption(real, {"RealTilt_Azimuth", toCapital});
  auto* rg = new QGridLayout(real);
  fRealTilt = AddRow(rg, 0, {"Tilt", toCapital}, ColouredValue(real, "OnePlaneRealTiltVLabel", "#0000FF"), {},
                     QStringLiteral("OnePlaneRealTiltVLabel"));
  fRealAzim = AddRow(rg, 1, {"Azimuth", toCapital}, ColouredValue(real, "OnePlaneRealAzimuthVLabel", "#FF0000"), {},
                     QStringLiteral("OnePlaneRealAzimuthVLabel"));
  RowCaption(fRealTilt)->setStyleSheet(QStringLiteral("color: #0000FF;"));
  RowCaption(fRealAzim)->setStyleSheet(QStringLiteral("color: #FF0000;"));
  v->addWidget(real);
  fPlot1View = new TPlotView(tab, fPlot1.get());
  fPlot1View->setObjectName(QStringLiteral("OnePlaneImage"));
  fPlot1View->setMinimumWidth(272);
  PlotHeight(fPlot1View);
  v->addWidget(fPlot1View);
  v->addStretch();
  return tab;
}

QWidget* TOrientToolForm::BuildTwoPlanesTab() {
  auto* tab = new QWidget(fCustomTabs);
  tab->setObjectName(QStringLiteral("TwoPlanesTab"));
  auto* v = new QVBoxLayout(tab);
  auto* title = new QLabel(tab);
  title->setObjectName(QStringLiteral("TwoPlanesTitleLabel"));
  title->setWordWrap(true);
  SetCaption(title, {"NormalsPlanesAngDiff", toCapital});
  v->addWidget(title);
  // Pointers to the row members let one loop fill both planes: k = 0 makes the controls named with
  // 1 and fills fTilt21 and fAzim21, k = 1 those named with 2 and fills fTilt22 and fAzim22. There
  // is no base slope row, so these tables keep the BaseSlope they were created with.
  TAngleRow* rows[2][2] = {{&fTilt21, &fAzim21}, {&fTilt22, &fAzim22}};
  for (int k = 0; k < 2; ++k) {
    auto* box = new QGroupBox(tab);
    box->setObjectName(QStringLiteral("TwoPlanesLayout%1GroupB").arg(k + 1));
    SetCaption(box, {"Plane", toCapital, k == 0 ? " 1" : " 2"});
    auto* g = new QGridLayout(box);
    *rows[k][0] = AddAngleRow(g, 0, "ShdOrientNominalTilt", QStringLiteral("TwoPlanesTilt%1").arg(k + 1), 0, 90);
    *rows[k][1] =
        AddAngleRow(g, 2, "ShdOrientNominalAzimuth", QStringLiteral("TwoPlanesAzimuth%1").arg(k + 1), -180, 180);
    v->addWidget(box);
  }
  auto* angleBox = new QGroupBox(tab);
  angleBox->setObjectName(QStringLiteral("TwoPlanesAngleGroupB"));
  SetCaption(angleBox, {"AngleBetweenPlanes", toCapital});
  auto* ag = new QGridLayout(angleBox);
  fAngle = AddRow(ag, 0, {"Angle", toCapital}, ColouredValue(angleBox, "TwoPlanesAngleVLabel", "#008000"), {},
                  QStringLiteral("TwoPlanesAngleVLabel"));
  RowCaption(fAngle)->setStyleSheet(QStringLiteral("color: #008000;"));
  v->addWidget(angleBox);
  fPlot2View = new TPlotView(tab, fPlot2.get());
  fPlot2View->setObjectName(QStringLiteral("TwoPlanesImage"));
  fPlot2View->setMinimumWidth(272);
  PlotHeight(fPlot2View);
  v->addWidget(fPlot2View);
  auto* radios = new QHBoxLayout;
  // Radio buttons under the same parent exclude each other in Qt, so the pair needs no button
  // group.
  fByTilt = new QRadioButton(tab);
  fByTilt->setObjectName(QStringLiteral("TwoPlanesTiltRadioB"));
  SetCaption(fByTilt, {"Tilt", toCapital});
  fByAzim = new QRadioButton(tab);
  fByAzim->setObjectName(QStringLiteral("TwoPlanesAzimuthRadioB"));
  SetCaption(fByAzim, {"Azimuth", toCapital});
  radios->addWidget(fByTilt);
  radios->addWidget(fByAzim);
  radios->addStretch();
  v->addLayout(radios);
  v->addStretch();
  return tab;
}

// Ties an edit and its arrows to one angle of a table. The limits are in degrees while bVar is in
// radians; the lambdas pass the radians as they are and leave the conversion to the angle record.
// They hold bVar by reference, so the table must outlive any use of the binding.
void TOrientToolForm::BindAngle(int aID, const TAngleRow& aRow, double& bVar, double aMinDeg, double aMaxDeg) {
  TTransferController& c = TransferController();
  TTransferControlEdit* b = c.AddRecAngle(aID, {.NCar = 6, .NDec = 1, .Min = aMinDeg, .Max = aMaxDeg},
                                          [&bVar] { return bVar; }, [&bVar](double v) { bVar = v; }, aRow.Edit);
  c.AttachUpDown(b, aRow.Up, aRow.Down, 1.0, true);
  // Truncation goes toward zero, so the slider stays within the limits: -90.5 would give -90 and
  // 90.5 would give 90.
  aRow.Slider->setRange(int(std::trunc(aMinDeg)), int(std::trunc(aMaxDeg)));
}

void TOrientToolForm::WidenRightPanelToItsRows() {
  // The editor's panel is a little narrower than the longest caption beside its entry, its arrows and its unit:
  // the panel takes the width its pages need, never less than the editor's.
  QTabWidget* panel = RightPanel();
  // With an editor width of 300 and pages needing 320 the panel takes 320; if another language
  // then needs 280, it goes back to 300, because the editor's width was kept apart.
  panel->setFixedWidth(std::max(fEditorPanelWidth, panel->minimumSizeHint().width()));
}

// The base runs first, as the pages must be in the right panel before their tabs can be found
// there. The figures are set up before the first Refresh, which updates and places them.
void TOrientToolForm::OnExecute() {
  TPerspectiveForm::OnExecute();
  WidenRightPanelToItsRows();
  // A building edited alone offers the building's file commands: the sample tables are no building.
  for (const char* a : {"NewSceneAction", "ReadBuildingAction", "ReadObjectsAction", "ExportObjectsAction",
                        "ExportBuildingAction", "CreateElemObjectAction", "SetupObserverPositionAction",
                        "DefaultViewAction", "CancelAction"})
    HideAction(a);
  // Nothing to cancel: the tool changes only its own tables.
  ButtonRow()->CancelButton()->hide();
  // The tables' sides and edges read best in their colours: a technical view turns realistic.
  if (View().Nodes().ViewMode() == tViewMode::vmTechnical)
    if (QAction* a = Action("SwitchRenderModeAction")) a->trigger();
  SetTabCaption(RightPanel(), RightPanel()->indexOf(fOnePlaneTab), {"ShdOrientBaseslope", toCapital});
  SetTabCaption(RightPanel(), RightPanel()->indexOf(fTwoPlanesTab), {"AngleBetweenPlanes", toCapital});
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this] { TabsChange(); });

  BindAngle(kOrientToolTilt1Id, fTilt1, fField1->DInclin, 0, 90);
  BindAngle(kOrientToolAzim1Id, fAzim1, fField1->DAzimut, -180, 180);
  BindAngle(kOrientToolSlopeId, fSlope1, fField1->BaseSlope, -90, 90);
  BindAngle(kOrientToolTilt21Id, fTilt21, fField21->DInclin, 0, 90);
  BindAngle(kOrientToolAzim21Id, fAzim21, fField21->DAzimut, -180, 180);
  BindAngle(kOrientToolTilt22Id, fTilt22, fField22->DInclin, 0, 90);
  BindAngle(kOrientToolAzim22Id, fAzim22, fField22->DAzimut, -180, 180);
  TTransferController& c = TransferController();
  // Both buttons share one variable: the tilt button stands for 1, the azimuth button for 2.
  c.AddRecByte(kOrientToolByTiltId, 1, fPlot2->PlotType, fByTilt);
  c.AddRecByte(kOrientToolByAzimId, 2, fPlot2->PlotType, fByAzim);
  c.OnVariableChanged = [this] { Refresh(); };

  // A slider sets the angles of its tab's tables to the sliders' whole degrees.
  const auto onePlane = [this] {
    // All three angles are written, not just the dragged one, so the sliders must already be in
    // step with the table; Refresh sees to that. A typed tilt of 30.4 stands at 30 on its slider
    // and becomes 30 as soon as the azimuth slider moves.
    fField1->DInclin = fTilt1.Slider->value() * kOtfDeg;
    fField1->DAzimut = fAzim1.Slider->value() * kOtfDeg;
    fField1->BaseSlope = fSlope1.Slider->value() * kOtfDeg;
    Refresh();
  };
  const auto twoPlanes = [this] {
    fField21->DInclin = fTilt21.Slider->value() * kOtfDeg;
    fField21->DAzimut = fAzim21.Slider->value() * kOtfDeg;
    fField22->DInclin = fTilt22.Slider->value() * kOtfDeg;
    fField22->DAzimut = fAzim22.Slider->value() * kOtfDeg;
    Refresh();
  };
  for (QSlider* s : {fTilt1.Slider, fAzim1.Slider, fSlope1.Slider})
    connect(s, &QSlider::valueChanged, this, onePlane);
  for (QSlider* s : {fTilt21.Slider, fAzim21.Slider, fTilt22.Slider, fAzim22.Slider})
    connect(s, &QSlider::valueChanged, this, twoPlanes);
  SetUpFigures();
  ShowTabObjects(0);
  Refresh();
}

void TOrientToolForm::SetUpFigures() {
  TGLOrientationsTool& one = View().Orientations(kFigurePlane);
  PlaneFigureColours(one);
  one.SetTiltVisible(kAllOTItems);
  one.SetAzimuthVisible(AllBut({otiArrowText}));
  one.SetAngleVisible(0);
  TGLOrientationsTool& angle = View().Orientations(kFigureAngle);
  // From general to particular: all items green, then the sector translucent, then the arrows and
  // their texts blue. The later calls override the first for the items they name.
  angle.SetAngleColor(kAllOTItems, kOtfGreen);
  angle.SetAngleColor(OTItem(otiAngle), Seen(kOtfGreen));
  angle.SetAngleColor(OTItem(otiArrow) | OTItem(otiArrowText), kOtfBlue);
  angle.SetTiltVisible(0);
  angle.SetAzimuthVisible(0);
  angle.SetAngleVisible(kAllOTItems);
  for (int k : {kFigurePlane1, kFigurePlane2}) {
    TGLOrientationsTool& d = View().Orientations(k);
    PlaneFigureColours(d);
    d.SetTiltVisible(AllBut({otiAxisAbs}));
    d.SetAngleVisible(0);
  }
  View().Orientations(kFigurePlane1).SetAzimuthVisible(AllBut({otiArrowText}));
  View().Orientations(kFigurePlane2).SetAzimuthVisible(AllBut({otiArrowText, otiAxisOrd}));
  TextFigures();
}

// Kept apart from the colours so that a change of language can redo the texts alone. The angle
// figure's two texts equal those of the planes' own figures.
void TOrientToolForm::TextFigures() {
  const std::string normal = T("Normal", toCapital);
  View().Orientations(kFigurePlane).TiltText = normal;
  TGLOrientationsTool& angle = View().Orientations(kFigureAngle);
  angle.AngleText1 = normal + " 1";
  angle.AngleText2 = normal + " 2";
  View().Orientations(kFigurePlane1).TiltText = normal + " 1";
  View().Orientations(kFigurePlane2).TiltText = normal + " 2";
}

// Computes the angles of the shown tab's figures only; the other tab's catch up when TabsChange
// calls Refresh. Visibility and place are set for all four, which also hides the figures of the
// tab just left.
void TOrientToolForm::UpdateFigures() {
  const auto at = [](const TShdTableField& t) { return FigureAt(t.DOrigine.X, t.DOrigine.Y, t.DOrigine.Z); };
  TView3DWidget& v = View();
  if (fShownTab == 0) {
    v.Orientations(kFigurePlane).Update(fField1->DInclin, fField1->DAzimut, fField1->BaseSlope, fLatSign);
  } else {
    TGLOrientationsTool& angle = v.Orientations(kFigureAngle);
    angle.Update(fField21->DInclin, fField21->DAzimut, fField21->BaseSlope, fLatSign);
    angle.UpdateAngle(fField21->DInclin, fField21->DAzimut, fField21->BaseSlope, fField22->DInclin,
                      fField22->DAzimut, fField22->BaseSlope, fLatSign);
    v.Orientations(kFigurePlane1).Update(fField21->DInclin, fField21->DAzimut, fField21->BaseSlope, fLatSign);
    v.Orientations(kFigurePlane2).Update(fField22->DInclin, fField22->DAzimut, fField22->BaseSlope, fLatSign);
  }
  // Each tab shows its own figures: the first plane's on it, the angle's at the scene's origin, each plane's on it.
  v.ShowOrientations(kFigurePlane, fShownTab == 0, at(*fField1));
  v.ShowOrientations(kFigureAngle, fShownTab == 1, FigureAt(0, 0, 0));
  v.ShowOrientations(kFigurePlane1, fShownTab == 1, at(*fField21));
  v.ShowOrientations(kFigurePlane2, fShownTab == 1, at(*fField22));
}

// Puts one tab's tables in the view and records the tab. The shapes are rebuilt from the current
// angles before the nodes are made from them; otherwise the view would show the previous angles.
void TOrientToolForm::ShowTabObjects(int aTab) {
  fShownTab = aTab;
  TGLShdScene& nodes = View().Nodes();
  for (TShdTableField* t : {fField1, fField21, fField22}) t->ConstruitObjet3D();
  if (aTab == 0) {
    nodes.Build(fField1);
  } else {
    nodes.Build(fField21);
    nodes.AddShadingObject(fField22);
  }
  // The tables are seen in their own colours, without the scene's lighting.
  nodes.SetLighting(false);
  for (const auto& child : nodes.Children()) child->SetLighting(false);
  View().update();
}

// Any other page of the right panel leaves the view as it is. The new tables go in before the
// zoom, which has to fit them, and Refresh then fills that tab's controls.
void TOrientToolForm::TabsChange() {
  QWidget* page = RightPanel()->currentWidget();
  if (page == fOnePlaneTab) ShowTabObjects(0);
  else if (page == fTwoPlanesTab) ShowTabObjects(1);
  else return;
  ZoomOnScene();
  Refresh();
}

void TOrientToolForm::Refresh() {
  if (fShownTab == 0) {
    // Set without an event: valueChanged would run the slider handler, which would cut a typed
    // 30.4 to 30. Rounding matters too, since 30 * kOtfDeg / kOtfDeg may come out just under 30
    // and would be truncated to 29.
    TrackBarSetPositionNoEvent(fTilt1.Slider, int(std::lround(fField1->DInclin / kOtfDeg)));
    TrackBarSetPositionNoEvent(fAzim1.Slider, int(std::lround(fField1->DAzimut / kOtfDeg)));
    TrackBarSetPositionNoEvent(fSlope1.Slider, int(std::lround(fField1->BaseSlope / kOtfDeg)));
    fRealTilt->setText(DegreeText(TiltBaseSlope(fField1->DInclin, fField1->DAzimut, fField1->BaseSlope)));
    fRealAzim->setText(DegreeText(AzimBaseSlope(fField1->DInclin, fField1->DAzimut, fField1->BaseSlope, fLatSign)));
    fPlot1View->Invalidate();
  } else {
    for (auto [row, value] : {std::pair{&fTilt21, fField21->DInclin}, std::pair{&fAzim21, fField21->DAzimut},
                              std::pair{&fTilt22, fField22->DInclin}, std::pair{&fAzim22, fField22->DAzimut}})
      TrackBarSetPositionNoEvent(row->Slider, int(std::lround(value / kOtfDeg)));
    // Depends on tilts and azimuths alone. Two planes tilted 30 degrees and facing opposite ways
    // have normals 60 degrees apart; equal tilts and azimuths give 0.
    fAngle->setText(DegreeText(
        AngBetweenPlanes(fField21->DInclin, fField21->DAzimut, fField22->DInclin, fField22->DAzimut)));
    fPlot2View->Invalidate();
  }
  // The tables are rebuilt from their angles first and the figures placed on them next.
  // StoreVariables then writes the angles into the edits, which is how a dragged slider shows in
  // its edit.
  ShowTabObjects(fShownTab);
  UpdateFigures();
  TransferController().StoreVariables();
}

void TOrientToolForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  setWindowTitle(UiText("OrientationsAnalyzeTool", toCapital));
  TextFigures();
  // Translated captions differ in length, so the panel is measured again, after the base has
  // changed its texts.
  if (FormReady()) WidenRightPanelToItsRows();
  View().update();
  // The editor's status bar is written by its state rules: texted again with them.
  if (FormReady()) UpdateUI();
}

}  // namespace tarvik::ui
