/*
 * Lets the user work out monthly meteo values for one site and see them as a graph, a table or a
 * printed report. A TMeteoMens tool holds the site, the plane and rows geometry, the effects taken
 * into account and the chosen variables; the widgets show and edit that state through bindings of
 * the transfer controller, registered by id in OnExecute. The rows pages and the IAM page borrow
 * bindings while they are shown and hand back those the general page needs, so leaving one page
 * must come before entering the next. ControlsValid brings the typed entries into the variables,
 * StoreVariables shows the variables again, and the three outputs pass through CheckCalcul first.
 */
#include "ui/meteo/meteo_mens_form.h"
#include "util/core/global_vars.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "base/environment/init_var.h"
#include "plot/engine/plot_axis.h"
#include "plot/simulation/simul_plot_paint.h"
#include "plot/solar/meteo_mens_views.h"
#include "plot/solar/sheds_drawing.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "site/horizon.h"
#include "site/site_form_rules.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_compare_form.h"
#include "ui/framework/orientation_views.h"
#include "ui/report/report_preview_form.h"
#include "ui/framework/tool_openers.h"
#include "ui/site/horizon_form.h"
#include "ui/site/site_form.h"
#include "ui/site/sun_path_form.h"
#include "util/core/log.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// Radians in one degree. The form divides by it to show an angle and multiplies by it to store
// one, so a whole degree stepped on the form reads back as the same degree.
constexpr double kMmFormDeg = 0.01745329;
// The units offered as radio buttons, in their order on screen. The first is also the fallback of
// OnExecute when the tool holds a unit outside this list, which would leave no button to check.
constexpr tUnitIdent kMmFormUnits[] = {uikWh_m2_d, uikWh_m2, uiMJ_m2_d, uiMJ_m2, uiW_m2};
// The sun-path window of the rows: the plane's and rows' limits, month labels, both menus, the legend, the day
// paths, the hour lines and the year's band.
constexpr int kMmFormSunPathOptions = kShadingGraphOptions | (1 << 8);

QString MmFormDeg(double aRad) {
  return QString::fromStdString(ReStr(aRad / kMmFormDeg, 5, 1) + " " + TUnits::UName(uiDeg));
}

}  // namespace

void RegisterMeteoMensTool() {
  RegisterToolOpener(TToolKind::MonthlyMeteo, [](TFormAnc& aParent) { TMeteoMensForm::Execute(&aParent); });
}

// Builds the widgets, the default openers and the connections; the bindings to the tool's values
// wait for OnExecute. Without a site the user picks one from the lists (fChoixSite); with one, the
// dialog opens on it.
TMeteoMensForm::TMeteoMensForm(QWidget* aParent, const TGeoSite* aSite)
    : TFormAnc(aParent, QStringLiteral("MeteoMensForm")), fTool(std::make_unique<TMeteoMens>()),
      fChoixSite(aSite == nullptr) {
  setObjectName(QStringLiteral("MeteoMensForm"));
  SetHelpScreen(80);
  if (aSite) fTool->SetSite(*aSite);
  // Made before the pages: BuildRowsPage dereferences its drawing to create the view. Index 0
  // serves the sheds, index 1 the sun shields.
  for (auto& d : fDrawings) d = std::make_unique<TDessinSheds>(tPlotMode::pmBitMap);

  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(PageControl, 1);
  GeneralTab = new QWidget;
  ShedTab = new QWidget;
  SunShieldTab = new QWidget;
  IAMTab = new QWidget;
  GeneralTab->setObjectName(QStringLiteral("GeneralTab"));
  ShedTab->setObjectName(QStringLiteral("ShedTab"));
  SunShieldTab->setObjectName(QStringLiteral("SunShieldTab"));
  IAMTab->setObjectName(QStringLiteral("IAMTab"));
  PageControl->addTab(GeneralTab, QString());
  PageControl->addTab(ShedTab, QString());
  PageControl->addTab(SunShieldTab, QString());
  PageControl->addTab(IAMTab, QString());
  BuildGeneralTab();
  BuildRowsPage(Sheds, ShedTab, QStringLiteral("Shed"));
  BuildRowsPage(SunShields, SunShieldTab, QStringLiteral("SS"));
  BuildIAMTab();

  // The row must exist before the next lines ask ButtonRow() to add to it.
  AddButtonRow(layout, brClose);
  GraphBtn = ButtonRow()->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { OnClickGraph(); });
  TableBtn = ButtonRow()->AddButton(QStringLiteral("TableBtn"), {"Table", toCapital}, [this] { OnClickTable(); });
  PrintBtn = ButtonRow()->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  CloseBtn = ButtonRow()->Button(brClose);
  setTabOrder(PrintBtn, CloseBtn);  // the keyboard goes along the row as it shows

  // The windows and boxes that the form shows are run through these function members, so a caller
  // can put its own answer in place of one without touching the handlers that use it.
  TellError = [this](const QString& aText) { QMessageBox::warning(this, UiText("Error", toCapital), aText); };
  RunPlotWindow = [this](TPlotForm& aForm) { aForm.Execute(this); };
  RunTablWindow = [this](TTablForm& aForm) { aForm.Execute(this, true); };
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint);
  };
  RunSiteDialog = [this](TGeoSite& aSite) {
    TGeoSiteForm form(this);
    return form.Execute(aSite, 0, kSiteFormDashboardNew);
  };
  RunHorizonEditor = [](THorizonForm& aForm, const TGeoSite& aSite, TStoredHorizon& aHorizon) {
    return aForm.Execute(&aSite, aHorizon);
  };
  RunSunPath = [this](const std::string& aTitle, const TOrientParams& aOrient, TGeoSite& aSite, THorizon* aHorizon) {
    OpenSunPathWindow(this, aTitle, kMmFormSunPathOptions, aOrient, aSite, aHorizon);
  };

  // The signals activated and clicked come from the user alone, so filling a combo or setting a
  // check box from code does not run these handlers. The list's itemSelectionChanged and the tabs'
  // currentChanged also fire on changes made by code, which is why such changes are made under a
  // QSignalBlocker where the handler must not run.
  connect(CountryCbox, &QComboBox::activated, this, [this] { OnChangeCountry(); });
  connect(SiteCBox, &QComboBox::activated, this, [this] { OnChangeSite(); });
  connect(SiteOpenBtn, &QPushButton::clicked, this, [this] { OnClickNewSite(); });
  connect(HorizonBtn, &QPushButton::clicked, this, [this] { OnClickHorizonModif(); });
  // The effect is copied into the lambda, since the loop's own binding is gone by the time the box
  // is clicked.
  for (const auto& [box, effect] : EffectBoxes()) connect(box, &QCheckBox::clicked, this, [this, e = effect] { OnClickEffect(e); });
  connect(ParamListBox, &QListWidget::itemSelectionChanged, this, [this] { OnClickParamList(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { WHelp(kMeteoMensHelpTopic); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int aIndex) { OnPageChanged(aIndex); });
}

TMeteoMensForm::~TMeteoMensForm() {
  // The widgets go after this object: the focus leaves them while it is whole, they call it no more, and the IAM
  // curve's view lets go of the curve.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
  if (IAMImage) IAMImage->SetPlot(nullptr);
}

// Runs the dialog from a local object, which is destroyed on return. The base's Execute is named
// in full because this static method of the same name hides it.
int TMeteoMensForm::Execute(QWidget* aParentForm, const TGeoSite* aSite) {
  TMeteoMensForm form(aParentForm, aSite);
  return form.TFormAnc::Execute();
}

// ---- Construction of the pages

void TMeteoMensForm::BuildGeneralTab() {
  // Creates a group box and records it in fGroups. Its title comes later from SetTextLanguage,
  // which finds the text by the object name given here, so a new group needs a line in that table
  // too.
  const auto group = [this](QWidget* aParentW, const char* aName) {
    auto* g = new QGroupBox(aParentW);
    g->setObjectName(QString::fromLatin1(aName));
    fGroups.push_back(g);
    return g;
  };
  auto* top = new QHBoxLayout(GeneralTab);
  auto* left = new QVBoxLayout;
  top->addLayout(left, 3);

  QGroupBox* site = group(GeneralTab, "SiteGroupBox");
  auto* sg = new QGridLayout(site);
  CountryCbox = AddRow(sg, 0, {"Country", toCapital}, new QComboBox(site), {}, QStringLiteral("CountryCbox"));
  SiteCBox = AddRow(sg, 1, {"Site", toCapital}, new QComboBox(site), {}, QStringLiteral("SiteCBox"));
  SiteCBox->setMinimumContentsLength(28);
  SiteOpenBtn = new QPushButton(site);
  SiteOpenBtn->setObjectName(QStringLiteral("SiteOpenBtn"));
  // In a dialog an auto-default button can take the Enter key typed in an edit; with this off,
  // Enter does not open the site dialog. The horizon and shading graph buttons are set the same
  // way.
  SiteOpenBtn->setAutoDefault(false);
  sg->addWidget(SiteOpenBtn, 1, 2);
  auto* values = new QHBoxLayout;
  // The four labels are created through the addresses of their members and stay empty until
  // ShowSiteValues fills them.
  for (QLabel** l : {&LatitudeVLabel, &LongitudeVLabel, &AltitudeVLabel, &TimezoneVLabel}) {
    *l = new QLabel(site);
    values->addWidget(*l);
  }
  LatitudeVLabel->setObjectName(QStringLiteral("LatitudeVLabel"));
  LongitudeVLabel->setObjectName(QStringLiteral("LongitudeVLabel"));
  AltitudeVLabel->setObjectName(QStringLiteral("AltitudeVLabel"));
  TimezoneVLabel->setObjectName(QStringLiteral("TimezoneVLabel"));
  sg->addLayout(values, 2, 0, 1, 3);
  left->addWidget(site);

  auto* middle = new QHBoxLayout;
  UnitsGroup = group(GeneralTab, "UnitsGroup");
  auto* ug = new QVBoxLayout(UnitsGroup);
  UnitsButtons = new QButtonGroup(UnitsGroup);
  for (tUnitIdent u : kMmFormUnits) {
    auto* r = new QRadioButton(QString::fromStdString(TUnits::UName(u)), UnitsGroup);
    r->setObjectName(QStringLiteral("Unit%1").arg(static_cast<int>(u)));
    // The button's id is the unit's enum value, which the radio group binding in OnExecute reads
    // and writes directly as UnitAff.
    UnitsButtons->addButton(r, static_cast<int>(u));
    ug->addWidget(r);
  }
  middle->addWidget(UnitsGroup);

  QGroupBox* params = group(GeneralTab, "GenParamGroupB");
  auto* pg = new QGridLayout(params);
  const auto edit = [this, params, pg](int aRow, const char* aKey, const char* aName, const TRowUnit& aUnit) {
    QLineEdit* e = AddRow(pg, aRow, {aKey, toCapital}, new QLineEdit(params), aUnit, QString::fromLatin1(aName));
    e->setMaximumWidth(70);
    return e;
  };
  GenTiltEdit = edit(0, "PlaneTilt", "GenTiltEdit", uiDeg);
  GenAzimEdit = edit(1, "Azimuth", "GenAzimEdit", uiDeg);
  GenAlbedoEdit = edit(2, "Albedo", "GenAlbedoEdit", {});
  GenIAMEdit = edit(3, "BatchParIAMb0", "GenIAMEdit", {});
  // The four edits took rows 0 to 3, so the labels go to rows 4, 5 and 6 and the stretch falls on
  // row 7, keeping the rows together at the top.
  int r = 4;
  GenMeanHorizonLabel = new QLabel(params);
  GenShedLabel = new QLabel(params);
  GenShedLimitLabel = new QLabel(params);
  GenMeanHorizonLabel->setObjectName(QStringLiteral("GenMeanHorizonLabel"));
  GenShedLabel->setObjectName(QStringLiteral("GenShedLabel"));
  GenShedLimitLabel->setObjectName(QStringLiteral("GenShedLimitLabel"));
  pg->addWidget(GenMeanHorizonLabel, r++, 0, 1, 3);
  pg->addWidget(GenShedLabel, r++, 0, 1, 3);
  pg->addWidget(GenShedLimitLabel, r++, 0, 1, 3);
  pg->setRowStretch(r, 1);
  middle->addWidget(params, 1);
  left->addLayout(middle);

  QGroupBox* effects = group(GeneralTab, "GenEffectsGroupB");
  auto* eg = new QGridLayout(effects);
  const auto check = [effects](const char* aName) {
    auto* c = new QCheckBox(effects);
    c->setObjectName(QString::fromLatin1(aName));
    return c;
  };
  HorizonCheck = check("HorizonCheck");
  TransposCheck = check("TransposCheck");
  ShedCheck = check("ShedCheck");
  SunShieldCheck = check("SunShieldCheck");
  IAMCheck = check("IAMCheck");
  HorizonBtn = new QPushButton(effects);
  HorizonBtn->setObjectName(QStringLiteral("HorizonBtn"));
  HorizonBtn->setAutoDefault(false);
  eg->addWidget(HorizonCheck, 0, 0);
  eg->addWidget(HorizonBtn, 0, 1);
  eg->addWidget(TransposCheck, 1, 0, 1, 2);
  eg->addWidget(ShedCheck, 2, 0, 1, 2);
  eg->addWidget(SunShieldCheck, 3, 0, 1, 2);
  eg->addWidget(IAMCheck, 4, 0, 1, 2);
  left->addWidget(effects);
  left->addStretch(1);

  QGroupBox* list = group(GeneralTab, "ValDispGroupB");
  auto* lg = new QVBoxLayout(list);
  ParamListBox = new QListWidget(list);
  ParamListBox->setObjectName(QStringLiteral("ParamListBox"));
  // In this mode a click toggles one item and leaves the others as they are, which lets
  // OnClickParamList find what changed by comparing the items with the tool's selection.
  ParamListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  ParamListBox->setMinimumWidth(180);
  HelpBtn = new QToolButton(list);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setText(QStringLiteral("?"));
  lg->addWidget(ParamListBox, 1);
  lg->addWidget(HelpBtn, 0, Qt::AlignRight);
  top->addWidget(list, 2);
}

// Builds either rows page from the same code. The edits get no binding here: the sheds page
// receives the five dimensions in OnExecute, and EnterRowsPage moves these and the two angles to
// whichever page is opened.
void TMeteoMensForm::BuildRowsPage(TRowsPage& bPage, QWidget* aTab, const QString& aPrefix) {
  // The page is recognised by its address, so the argument has to be the Sheds or SunShields
  // member itself, not a copy.
  const bool shields = &bPage == &SunShields;
  auto* top = new QHBoxLayout(aTab);
  bPage.Image = new TOrientDrawView(aTab, *fDrawings[shields ? 1 : 0]);
  bPage.Image->setObjectName(shields ? QStringLiteral("SunShieldImage") : QStringLiteral("ShedImage"));
  bPage.Image->setMinimumSize(360, 280);
  top->addWidget(bPage.Image, 1);
  auto* right = new QVBoxLayout;
  top->addLayout(right);
  // The order matters: EnterRowsPage gives edit k the binding kMeteoMensNShedsId + k, so these
  // names, the Edits array and the binding ids must keep one sequence. Index 1, for instance, is
  // the pitch in all three.
  static const char* const kNames[7] = {"NumberEdit", "PitchEdit", "ColWidthEdit", "TopBandEdit",
                                        "BotBandEdit", "TiltEdit", "AzimEdit"};
  bPage.Group = new QGroupBox(aTab);
  auto* gg = new QGridLayout(bPage.Group);
  bPage.OrientGroup = new QGroupBox(aTab);
  auto* og = new QGridLayout(bPage.OrientGroup);
  for (int k = 0; k < 7; ++k) {
    // Indexes 0 to 4, the rows' dimensions, belong to the first group; 5 and 6, tilt and azimuth,
    // to the orientation group.
    QWidget* owner = k < 5 ? static_cast<QWidget*>(bPage.Group) : bPage.OrientGroup;
    auto* e = new QLineEdit(owner);
    e->setObjectName(aPrefix + QLatin1String(kNames[k]));
    e->setMaximumWidth(70);
    bPage.Edits[static_cast<size_t>(k)] = e;
  }
  const char* const keys[5] = {shields ? "NbOfSunShields" : "NbOfSheds", "Pitch", "CollBandWidth",
                               "TopInactiveBand", "BottomInactiveBand"};
  // The first value is a count and shows no unit; the four after it are lengths.
  for (int k = 0; k < 5; ++k)
    AddRow(gg, k, {keys[k], toCapital}, bPage.Edits[static_cast<size_t>(k)], k > 0 ? TRowUnit(uim) : TRowUnit(),
           aPrefix + QLatin1String(kNames[k]));
  bPage.DragBtn = new QToolButton(bPage.Group);
  bPage.DragBtn->setObjectName(shields ? QStringLiteral("SSBtn") : QStringLiteral("ShedDragSButton"));
  bPage.DragBtn->setCheckable(true);
  // Dragging starts switched on; EnterRowsPage copies this state into the drawing's DragMode each
  // time the page opens.
  bPage.DragBtn->setChecked(true);
  bPage.DragBtn->setText(QStringLiteral("\u2194"));
  gg->addWidget(bPage.DragBtn, 5, 0);
  right->addWidget(bPage.Group);
  // Creates one arrow button and stores it through the reference b. The page is used only during
  // this call, while the click handler keeps its own copies of aTilt and aSteps. The handler needs
  // no page, since both pages edit the same orientation of the tool.
  const auto step = [this, &bPage](QToolButton*& b, const char* aText, bool aTilt, int aSteps) {
    b = new QToolButton(bPage.OrientGroup);
    b->setText(QString::fromUtf8(aText));
    b->setAutoRepeat(false);
    connect(b, &QToolButton::clicked, this, [this, aTilt, aSteps] { StepOrient(aTilt, aSteps); });
  };
  step(bPage.TiltUp, "\u25B2", true, 1);
  step(bPage.TiltDown, "\u25BC", true, -1);
  step(bPage.AzimUp, "\u25B2", false, 1);
  step(bPage.AzimDown, "\u25BC", false, -1);
  bPage.TiltUp->setObjectName(aPrefix + QStringLiteral("TiltUp"));
  bPage.TiltDown->setObjectName(aPrefix + QStringLiteral("TiltDown"));
  bPage.AzimUp->setObjectName(aPrefix + QStringLiteral("AzimUp"));
  bPage.AzimDown->setObjectName(aPrefix + QStringLiteral("AzimDown"));
  AddRow(og, 0, {"PlaneTilt", toCapital}, bPage.Edits[5], {}, aPrefix + QLatin1String(kNames[5]));
  og->addWidget(bPage.TiltUp, 0, 2);
  og->addWidget(bPage.TiltDown, 0, 3);
  AddRow(og, 1, {"Azimuth", toCapital}, bPage.Edits[6], {}, aPrefix + QLatin1String(kNames[6]));
  og->addWidget(bPage.AzimUp, 1, 2);
  og->addWidget(bPage.AzimDown, 1, 3);
  right->addWidget(bPage.OrientGroup);
  bPage.GraphBtn = new QPushButton(aTab);
  bPage.GraphBtn->setObjectName(shields ? QStringLiteral("SShieldGraphBtn") : QStringLiteral("ShedGraphBtn"));
  bPage.GraphBtn->setAutoDefault(false);
  right->addWidget(bPage.GraphBtn);
  right->addStretch(1);

  // A plain pointer is enough for the handlers below: fDrawings owns the drawing and keeps it for
  // as long as the form lives.
  TDessinSheds* d = fDrawings[shields ? 1 : 0].get();
  bPage.Image->OnPress = [d](int x, int y) { d->OnMouseDown(x, y); };
  // Moves of the mouse count only while a drag is under way; merely passing over the picture
  // changes nothing.
  bPage.Image->OnMove = [d](int x, int y) {
    if (d->ButtonDown) d->OnMouseMove(x, y);
  };
  // The dragged geometry is taken into the tool before OnMouseUpL ends the gesture. A release
  // without a drag leaves the tool's values alone, but is still passed on to the drawing.
  bPage.Image->OnRelease = [this, d] {
    if (d->ButtonDown) fTool->OrientParams() = d->Orient();
    d->OnMouseUpL();
  };
  bPage.Image->OnDragged = [this] { OnDrawingMoved(); };
  connect(bPage.DragBtn, &QToolButton::clicked, this, [this] { OnClickDragButton(); });
  connect(bPage.GraphBtn, &QPushButton::clicked, this, [this] { OnClickShedGraph(); });
  // Leaving an edit of the rows shows the drawing with what was typed.
  for (QLineEdit* e : bPage.Edits) connect(e, &QLineEdit::editingFinished, this, [this] { RedrawRows(); });
}

// The view starts without a curve. EnterIAM creates the plot and moves the bo binding from the
// general page's edit to the one built here.
void TMeteoMensForm::BuildIAMTab() {
  auto* top = new QHBoxLayout(IAMTab);
  IAMImage = new TPlotView(IAMTab);
  IAMImage->setObjectName(QStringLiteral("IAMImage"));
  IAMImage->setMinimumSize(420, 300);
  top->addWidget(IAMImage, 1);
  auto* g = new QGroupBox(IAMTab);
  g->setObjectName(QStringLiteral("IAMGroupB"));
  fGroups.push_back(g);
  auto* gl = new QGridLayout(g);
  auto* param = new QLabel(g);
  param->setObjectName(QStringLiteral("ASHRAEparamFull"));
  param->setWordWrap(true);
  SetCaption(param, {"ASHRAEparamFull", toCapital});
  gl->addWidget(param, 0, 0, 1, 2);
  // With bo = 0.05 and an incidence angle of 60 degrees, 1/cos(i) is 2, so IAM = 1 - 0.05 * (2 -
  // 1) = 0.95. At normal incidence the bracket is 0 and IAM is 1 for any bo.
  gl->addWidget(new QLabel(QStringLiteral("IAM = 1 - bo * (1/cos(i) - 1)"), g), 1, 0, 1, 2);
  IAMboEdit = AddRow(gl, 2, {"WithBo", toCapital, QStringLiteral(" =")}, new QLineEdit(g), {}, QStringLiteral("IAMboEdit"));
  IAMboEdit->setMaximumWidth(70);
  gl->setRowStretch(3, 1);
  top->addWidget(g);
}

// ---- Opening

void TMeteoMensForm::SetTool(const TGeoSite& aSite) {
  fTool->SetSite(aSite);
  // An optimum marked valid for the previous site must not be taken for one of the new site.
  fTool->OptimumValid = false;
}

// Prepares the opened dialog: the bindings first, then the site, the effects and the variable
// list, and one full refresh at the end. The change callback is set just before that refresh, so
// the steps above it do not each start one.
void TMeteoMensForm::OnExecute() {
  TTransferController& tc = TransferController();
  const auto inList = [](tUnitIdent u) { return std::find(std::begin(kMmFormUnits), std::end(kMmFormUnits), u) != std::end(kMmFormUnits); };
  if (!inList(fTool->UnitAff)) fTool->UnitAff = kMmFormUnits[0];
  tc.AddRecRadioGroup(
      kMeteoMensUnitsId, [this] { return static_cast<int>(fTool->UnitAff); },
      [this](int aUnit) { fTool->UnitAff = static_cast<tUnitIdent>(aUnit); }, UnitsGroup, UnitsButtons);
  // The bindings below keep references into this object for as long as the dialog is open. New
  // geometry must therefore be assigned into it, as the drag handlers do, and the tool must not be
  // replaced meanwhile.
  TOrientParams& o = fTool->OrientParams();
  // The limits are given in degrees, while InstTilt and InstAzim hold radians, as StepOrient's
  // arithmetic shows.
  tc.AddRecAngle(
      kMeteoMensTiltId, 6, 1, 0, 90, [&o] { return o.InstTilt; }, [&o](double v) { o.InstTilt = v; }, GenTiltEdit);
  tc.AddRecAngle(
      kMeteoMensAzimId, 6, 1, -180, 180, [&o] { return o.InstAzim; }, [&o](double v) { o.InstAzim = v; },
      GenAzimEdit);
  tc.AddRecReal(kMeteoMensAlbedoId, 5, 2, 0, 1, 1, AlbedoDlg, GenAlbedoEdit);
  tc.AddRecReal(kMeteoMensB0Id, 5, 2, 0, 0.5, 1, fTool->B0IAM, GenIAMEdit);
  // The dialog has an albedo of its own, which opens at 0.2 whatever the site holds. CheckCalcul
  // copies it into the site before a computation.
  AlbedoDlg = 0.2;

  if (fChoixSite) {
    OnChangeCountry();
  } else {
    // The caller's site shows by its name, as one of the list when it is there.
    FillSiteCountryCombo(CountryCbox);
    FillSiteListCombo(SiteCBox);
    const QSignalBlocker block(SiteCBox), blockCountry(CountryCbox);
    const TGeoSite& s = fTool->Site();
    CountryCbox->setCurrentIndex(std::max(0, CountryCbox->findText(QString::fromStdString(s.Country))));
    const QString name = QString::fromStdString(s.SiteName);
    // The search is by beginning, so an entry may carry more text after the site's name. An empty
    // name would match the first entry of any list, hence the direct -1; a site that is not found
    // gets an entry of its own at the top, with 0 as its number.
    int at = name.isEmpty() ? -1 : SiteCBox->findText(name, Qt::MatchStartsWith);
    if (at < 0) {
      SiteCBox->insertItem(0, name, 0);
      at = 0;
    }
    SiteCBox->setCurrentIndex(at);
    ShowSiteValues();
  }
  // A horizon already held by the form implies its effect; this is set before SyncChecks so that
  // the box shows it.
  if (fHorizon) fTool->TypeCalcul[mmeHorizon] = true;
  SyncChecks();
  // Neither rows page counts as defined at opening. LeaveRowsPage sets the flag of the page it
  // leaves, and CheckCalcul hands both flags to the input check.
  ShedDefined = SunShieldDefined = false;

  // The dimensions are bound once, to the sheds page at first, and travel to the sun shields page
  // when that one opens. The bands may be 0, but pitch and collector width stay at 0.1 or more.
  tc.AddRecSmallInt(kMeteoMensNShedsId, 3, 0, 200, o.NSheds, Sheds.Edits[0]);
  tc.AddRecReal(kMeteoMensPitchId, 6, 2, 0.1, 1000, 1, o.Pitch, Sheds.Edits[1]);
  tc.AddRecReal(kMeteoMensWidthId, 6, 2, 0.1, 1000, 1, o.CollectorWidth, Sheds.Edits[2]);
  tc.AddRecReal(kMeteoMensTopBandId, 6, 2, 0, 1000, 1, o.TopBandWidth, Sheds.Edits[3]);
  tc.AddRecReal(kMeteoMensBotBandId, 6, 2, 0, 1000, 1, o.BottomBandWidth, Sheds.Edits[4]);
  {
    // Without the blocker this page change would run OnPageChanged during the set-up; fPage is set
    // by hand below instead.
    const QSignalBlocker block(PageControl);
    PageControl->setCurrentWidget(GeneralTab);
  }
  fPage = GeneralTab;
  FillParamListBox();
  tc.OnVariableChanged = [this] { StoreVariables(); };
  StoreVariables();
}

void TMeteoMensForm::ShowSiteValues() {
  TGeoSite& s = fTool->Site();
  LatitudeVLabel->setText(QString::fromStdString(s.LatitudeStr()));
  LongitudeVLabel->setText(QString::fromStdString(s.LongitudeStr()));
  AltitudeVLabel->setText(QString::fromStdString(ReStr(s.Altitude, 0, 0) + " m"));
  TimezoneVLabel->setText(QString::fromStdString(ReStr(s.TimeZone, 0, 1)));
}

// Brings the check boxes and the tabs in line with TypeCalcul: a box is checked, and the sheds,
// sun shields and IAM tabs are visible, exactly when the effect is on. The effect's number is used
// directly as the index.
void TMeteoMensForm::SyncChecks() {
  const TMeteoMensEffects& e = fTool->TypeCalcul;
  for (const auto& [box, effect] : EffectBoxes()) {
    const QSignalBlocker block(box);
    box->setChecked(e[static_cast<size_t>(effect)]);
  }
  PageControl->setTabVisible(PageControl->indexOf(ShedTab), e[mmeSheds]);
  PageControl->setTabVisible(PageControl->indexOf(SunShieldTab), e[mmeSunShields]);
  PageControl->setTabVisible(PageControl->indexOf(IAMTab), e[mmeIAM]);
}

// The one table that pairs a check box with its effect. Connecting the clicks, showing the states
// and reading a click all go through it, so a new effect box is added here.
std::array<std::pair<QCheckBox*, int>, 5> TMeteoMensForm::EffectBoxes() const {
  return {{{HorizonCheck, mmeHorizon}, {TransposCheck, mmeTranspos}, {ShedCheck, mmeSheds},
           {SunShieldCheck, mmeSunShields}, {IAMCheck, mmeIAM}}};
}

// Besides checking, this reads the typed entries into the bound variables. Handlers call it before
// they use or change the tool's values, so they work on what is on screen and stop at a wrong
// entry.
bool TMeteoMensForm::ControlsValid() { return TransferController().RestoreVariables() == 0; }

// ---- Site

void TMeteoMensForm::OnChangeCountry() {
  // The country is remembered by its text, since its index may differ once the combo has been
  // filled again. When the text is not found, -1 becomes 0 and the first entry is taken.
  const QString country = CountryCbox->currentText();
  FillSiteCountryCombo(CountryCbox);
  {
    const QSignalBlocker block(CountryCbox);
    CountryCbox->setCurrentIndex(std::max(0, CountryCbox->findText(country)));
  }
  FillSiteListCombo(SiteCBox, CountryCbox->currentText().toStdString());
  // No entry is current when the fill selected none; the first is then taken so that OnChangeSite
  // has a site to load. An empty list stays without a choice.
  if (SiteCBox->currentIndex() < 0 && SiteCBox->count() > 0) {
    const QSignalBlocker block(SiteCBox);
    SiteCBox->setCurrentIndex(0);
  }
  OnChangeSite();
}

// Loads the chosen entry by the list number kept as its data. When nothing can be loaded, the tool
// keeps its former site, and the values shown again are those of that site.
void TMeteoMensForm::OnChangeSite() {
  const int no = SiteCBox->currentData().toInt();
  if (const std::unique_ptr<TGeoSite> site = LoadSiteOfList(no)) {
    SetTool(*site);
    fTool->SetModifVal(1);
    // The site and region are remembered only after a successful load, and only if the preferences
    // object exists.
    if (InitVar) {
      InitVar->LastSite = no;
      InitVar->LastRegion = site->Region;
    }
  }
  // The horizon belongs to the form, not to the site, so it outlives a change of site. The effect
  // is set again from whether the form holds one, and the box follows under a blocker.
  const bool horizon = fHorizon != nullptr;
  if (fTool->TypeCalcul[mmeHorizon] != horizon) {
    fTool->TypeCalcul[mmeHorizon] = horizon;
    const QSignalBlocker block(HorizonCheck);
    HorizonCheck->setChecked(horizon);
  }
  ShowSiteValues();
  // During the opening OnExecute does the refresh itself, once the remaining bindings are
  // registered.
  if (FormReady()) StoreVariables();
}

void TMeteoMensForm::OnClickNewSite() {
  // The site dialog edits a copy, so cancelling it leaves the tool's site as it was.
  TGeoSite copy;
  copy.CopyInst(fTool->Site());
  if (RunSiteDialog(copy) != mrOk) return;
  // The site dialog saved the site into the list and made it the preferred one.
  FillSiteListCombo(SiteCBox, CountryCbox->currentText().toStdString());
  if (SiteCBox->currentIndex() < 0) {
    // Saved in another country than the one the list shows: the list goes over to the site's country (which may
    // be new to it), or to every country, so that the site computed is the one saved.
    CountryCbox->clear();
    FillSiteCountryCombo(CountryCbox);
    {
      const QSignalBlocker block(CountryCbox);
      CountryCbox->setCurrentIndex(std::max(0, CountryCbox->findText(QString::fromStdString(copy.Country))));
    }
    FillSiteListCombo(SiteCBox, CountryCbox->currentText().toStdString());
  }
  // The saved site is loaded again through the list, which also updates the remembered site and
  // region; the local copy is dropped.
  OnChangeSite();
}

// ---- Effects and the variable list

void TMeteoMensForm::OnClickEffect(int aEffect) {
  // The click has already flipped the box by now. With a wrong entry on the form the effect is
  // refused, and SyncChecks puts the box back to the tool's state.
  if (!ControlsValid()) {
    SyncChecks();
    return;
  }
  bool on = false;
  for (const auto& [box, effect] : EffectBoxes())
    if (effect == aEffect) on = box->isChecked();
  MeteoMensSetEffect(fTool->TypeCalcul, aEffect, on);
  if (aEffect == mmeHorizon) {
    // The horizon is created the first time its effect is switched on. Switching the effect off
    // keeps a defined horizon, so switching it on again brings it back; an undefined one is
    // discarded.
    if (on && !fHorizon) fHorizon = std::make_unique<TStoredHorizon>();
    if (on) {
      fTool->Site().SetSiteOption(lgoHorizonDef, true);
      fTool->SetSharedHorizon(&fHorizon->Horizon);
    } else if (fHorizon && !fHorizon->Horizon.IsDefined()) {
      // The tool must let go of the horizon before it is destroyed, or it would be left with a
      // dangling pointer.
      fTool->SetSharedHorizon(nullptr);
      fHorizon.reset();
    }
  }
  // The field type changes only when a rows effect is switched on; switching it off leaves the
  // last type in the geometry.
  if ((aEffect == mmeSheds || aEffect == mmeSunShields) && on)
    fTool->OrientParams().SetFieldType(aEffect == mmeSheds ? ftSheds : ftSunShields);
  // Boxes and tabs are read back from TypeCalcul, so what shows is what MeteoMensSetEffect settled
  // on, not merely the state of the clicked box.
  SyncChecks();
  FillParamListBox();
  StoreVariables();
}

// Rebuilds the list with one item for each value row. Rows count from 1 and items from 0, so row r
// is item r - 1, the relation OnClickParamList relies on. The blocker keeps the rebuilding from
// being taken for clicks.
void TMeteoMensForm::FillParamListBox() {
  const QSignalBlocker block(ParamListBox);
  ParamListBox->clear();
  for (int row = 1; row <= TMeteoMens::kNValueRows; ++row) {
    const std::string text = MeteoMensRowIsHeading(row) ? std::string(TMeteoMens::ValueRowText(row))
                                                        : TMeteoMens::ValueRowShort(row);
    auto* item = new QListWidgetItem(QString::fromStdString(text), ParamListBox);
    if (MeteoMensRowIsHeading(row)) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
    // An item can be selected only once it is in the list; passing the list to its constructor has
    // put it there.
    item->setSelected(fTool->Selection[static_cast<size_t>(row)]);
  }
}

void TMeteoMensForm::OnClickParamList() {
  if (!ControlsValid()) return;
  // Each item whose state differs from the tool's choice is one the user clicked: taken when the rules let it,
  // else put back (a heading, an eleventh variable).
  const QSignalBlocker block(ParamListBox);
  for (int row = 1; row <= TMeteoMens::kNValueRows; ++row) {
    QListWidgetItem* item = ParamListBox->item(row - 1);
    const bool on = item->isSelected();
    if (on == fTool->Selection[static_cast<size_t>(row)]) continue;
    if (!MeteoMensSelectRow(fTool->Selection, row, on)) item->setSelected(!on);
  }
  // SelectList counts from 1: slot 0 and the slots after the last choice hold 0. If the chosen
  // rows are 2 and 5, NSelect is 2, SelectList[1] is 2 and SelectList[2] is 5.
  const std::vector<int> chosen = MeteoMensSelectList(fTool->Selection);
  fTool->NSelect = static_cast<int>(chosen.size());
  fTool->SelectList.fill(0);
  for (size_t k = 0; k < chosen.size(); ++k) fTool->SelectList[k + 1] = chosen[k];
}

// ---- Refresh

void TMeteoMensForm::StoreVariables() {
  // The form's refresh: it derives the labels and visibility from the tool, redraws the picture or
  // curve of the current page, and lastly has the controller show the bound values. It runs after
  // each change the controller reports, so it must not read the edits back.
  const TMeteoMensEffects& e = fTool->TypeCalcul;
  TOrientParams& o = fTool->OrientParams();
  HorizonBtn->setVisible(e[mmeHorizon]);
  HorizonBtn->setEnabled(e[mmeHorizon] && fTool->Site().isDefined());
  GenMeanHorizonLabel->setVisible(e[mmeHorizon]);
  // The effect can be on while the form holds no horizon yet; the mean height then shows as 0.
  if (e[mmeHorizon])
    GenMeanHorizonLabel->setText(UiText("AverageHorHeight", toCapital) + QStringLiteral(" = ") +
                                 MmFormDeg(fHorizon ? fHorizon->Horizon.HauteurMoy() : 0.0));
  const bool rows = e[mmeSheds] || e[mmeSunShields];
  SetControlsVisible({GenShedLabel, GenShedLimitLabel}, rows);
  if (rows) {
    GenShedLabel->setText(UiText(e[mmeSheds] ? "Sheds" : "SunShields", toCapital) + QStringLiteral(" :"));
    GenShedLimitLabel->setText(UiText("ShadingLimitAngle") + QStringLiteral(" = ") +
                               MmFormDeg(o.AngPrfLimSheds(o.Pitch, false)));
    RedrawRows();
  }
  // The curve follows a change of bo only while its page is in front; EnterIAM fills it anew at
  // the next visit.
  if (fIAMPlot && PageControl->currentWidget() == IAMTab) FillIAMCurve();
  TransferController().StoreVariables();
}

// Redraws the rows page in front, if there is one. The page out of sight needs nothing, as
// EnterRowsPage gives its drawing the current geometry on opening.
void TMeteoMensForm::RedrawRows() {
  for (int k = 0; k < 2; ++k) {
    TRowsPage& page = k == 0 ? Sheds : SunShields;
    if (PageControl->currentWidget() != (k == 0 ? ShedTab : SunShieldTab)) continue;
    fDrawings[static_cast<size_t>(k)]->SetOrient(fTool->OrientParams());
    page.Image->Redraw();
  }
}

// ---- Pages

void TMeteoMensForm::OnPageChanged(int aIndex) {
  // The tab widget has already switched when this runs; fPage still names the page being left,
  // whose bindings are in force, so ControlsValid checks that page's entries.
  QWidget* to = PageControl->widget(aIndex);
  if (to == fPage) return;
  if (!ControlsValid()) {
    // A wrong entry keeps its page.
    const QSignalBlocker block(PageControl);
    PageControl->setCurrentWidget(fPage);
    return;
  }
  // Leaving comes first because it returns the shared bindings to the general page. Going from the
  // sheds to the sun shields, the reverse order would take tilt and azimuth away from the page
  // just opened and clear its fDrawingPage.
  if (fPage == ShedTab) LeaveRowsPage(false);
  else if (fPage == SunShieldTab) LeaveRowsPage(true);
  else if (fPage == IAMTab) LeaveIAM();
  fPage = to;
  if (to == ShedTab) EnterRowsPage(Sheds, false);
  else if (to == SunShieldTab) EnterRowsPage(SunShields, true);
  else if (to == IAMTab) EnterIAM();
  else StoreVariables();
}

void TMeteoMensForm::EnterRowsPage(TRowsPage& aPage, bool aSunShields) {
  TTransferController& tc = TransferController();
  // The seven bindings move as a block, edit k taking id kMeteoMensNShedsId + k. The
  // StoreVariables call below then fills the edits, which may still show values from an earlier
  // visit.
  for (int k = 0; k < 7; ++k) tc.MoveControl(kMeteoMensNShedsId + k, aPage.Edits[static_cast<size_t>(k)]);
  fDrawingPage = &aPage;
  TDessinSheds& d = *fDrawings[aSunShields ? 1 : 0];
  d.DragMode = aPage.DragBtn->isChecked();
  d.SetOrient(fTool->OrientParams());
  StoreVariables();
  SetFocusSafe(aPage.Edits[1]);
}

// Hands only tilt and azimuth back to the general page, which has no edits for the rows'
// dimensions; those five stay with this page's edits until a rows page is entered again. The page
// counts as defined from here on.
void TMeteoMensForm::LeaveRowsPage(bool aSunShields) {
  TTransferController& tc = TransferController();
  tc.MoveControl(kMeteoMensTiltId, GenTiltEdit);
  tc.MoveControl(kMeteoMensAzimId, GenAzimEdit);
  fDrawingPage = nullptr;
  (aSunShields ? SunShieldDefined : ShedDefined) = true;
  StoreVariables();
}

// The drawing of the rows page in front, or null on the other pages; its callers test for that.
TDessinSheds* TMeteoMensForm::Drawing() const {
  if (fDrawingPage == &Sheds) return fDrawings[0].get();
  if (fDrawingPage == &SunShields) return fDrawings[1].get();
  return nullptr;
}

void TMeteoMensForm::OnClickDragButton() {
  TDessinSheds* d = Drawing();
  if (!d) return;
  // The drawing's mode decides and the button is set from it, so the two agree whatever the click
  // did to the checkable button.
  d->DragMode = !d->DragMode;
  fDrawingPage->DragBtn->setChecked(d->DragMode);
  RedrawRows();
}

// Runs during a drag: takes the geometry into the tool and refreshes just the edit of the dragged
// value, not the whole form.
void TMeteoMensForm::OnDrawingMoved() {
  TDessinSheds* d = Drawing();
  if (!d || !d->ButtonDown) return;
  fTool->OrientParams() = d->Orient();
  // NoPointDrag is the offset of the value's binding: a drag of point 1 refreshes
  // kMeteoMensNShedsId + 1, the pitch.
  int id = kMeteoMensNShedsId + d->NoPointDrag;
  // The sun shields' drawing has its bands the other way up.
  if (d->Orient().FieldType() == ftSunShields && (d->NoPointDrag == 3 || d->NoPointDrag == 4))
    id = d->NoPointDrag == 3 ? kMeteoMensBotBandId : kMeteoMensTopBandId;
  TransferController().StoreVariable(id);
}

// One click of an arrow moves the tilt by 1 degree or the azimuth by 5. The angle is first rounded
// to a whole degree, and the result is held within its limits: a tilt of 30.4 stepped up gives 31,
// and an azimuth of 178 stepped up would be 183 and stops at 180.
void TMeteoMensForm::StepOrient(bool aTilt, int aSteps) {
  if (!ControlsValid()) return;
  TOrientParams& o = fTool->OrientParams();
  if (aTilt) {
    o.InstTilt = std::clamp(std::nearbyint(o.InstTilt / kMmFormDeg) + aSteps, 0.0, 90.0) * kMmFormDeg;
  } else {
    o.InstAzim = std::clamp(std::nearbyint(o.InstAzim / kMmFormDeg) + 5.0 * aSteps, -180.0, 180.0) * kMmFormDeg;
  }
  StoreVariables();
}

void TMeteoMensForm::OnClickShedGraph() {
  if (!ControlsValid()) return;
  const bool shields = fDrawingPage == &SunShields;
  TGeoSite& site = fTool->Site();
  const std::string title = T(shields ? "SunShieldMutualShadingAtXX" : "ShedMutualShadingAtXX", {site.TitreLieu()});
  // A horizon that exists but is not defined yet is passed as null, so the sun-path window gets
  // one only when there is a line to draw.
  THorizon* horizon = fHorizon && fHorizon->Horizon.IsDefined() ? &fHorizon->Horizon : nullptr;
  RunSunPath(title, fTool->OrientParams(), site, horizon);
}

// ---- IAM

namespace {

// The incidence angle modifier's law over 0 to 90 degrees, with the line of no loss at 1; both axes fixed.
class TIAMPlot : public TStandardPlot {
 public:
  // Curve 2, the line at 1, needs just its two end points and is complete here. Curve 1 stays
  // empty until FillIAMCurve, which fills it again whenever bo changes.
  TIAMPlot() : TStandardPlot(tPlotMode::pmImage, std::string(), kMeteoMensIAMPoints, 2, 2) {
    Tit1 = T("IncidenceAngleModifier", toCapital) + " (IAM)";
    CurveType[1] = CurveType[2] = tCurveType::ctCurve;
    LineFmts[1] = TLineFmt::lfDouble;
    ColorCourbe[1] = 0xFF0000;
    LineFmts[2] = TLineFmt::lfDottedN;
    ColorCourbe[2] = kClBlack;
    NPlotVal[2] = 0;
    AddValue(2, 0, 1.0);
    AddValue(2, 90, 1.0);
  }

 protected:
  void SetUpAxes() override {
    const auto fixed = [](TPlotAxe& bAxe, const std::string& aTitle, double aUp, double aDiv) {
      bAxe.Title = aTitle;
      bAxe.SetAxe = saSubDiv;
      bAxe.ValLow = 0;
      bAxe.ValUp = aUp;
      bAxe.MainDiv = aDiv;
    };
    fixed(*AxeX, T("IncidenceAngle", toCapital) + " i", 90, 10);
    // The top of 1.1 leaves the line at 1 clear of the frame's upper edge. With both scales fixed,
    // a change of bo bends the curve and not the axes.
    fixed(*AxeY, T("IncidenceAngleModifier", toCapital) + " (IAM)", 1.1, 0.1);
    // The tab's small picture: narrow margins, the frame to 96 % of the page across and 89 % up; the titles placed
    // again on that frame by the default text styles.
    MargeX = 8;
    MargeY = 10;
    CadreX = 0.96 * PageX - 8;
    CadreY = 0.89 * PageY - 10;
    AxeX->SetCadre();
    AxeY->SetCadre();
    InitTextes();
  }
};

}  // namespace

void TMeteoMensForm::EnterIAM() {
  // Each entry of the tab takes the first two plot messages off, as each new IAM plot does.
  ThreadGlobalVars().PlotErrMessage = static_cast<uint16_t>(ThreadGlobalVars().PlotErrMessage & ~3u);
  if (!fIAMPlot) {
    fIAMPlot = std::make_unique<TIAMPlot>();
    IAMImage->SetPlot(fIAMPlot.get());
  }
  FillIAMCurve();
  // The same bo is bound to one edit at a time. Once moved, it must be stored so that this page's
  // edit shows the current value.
  TransferController().MoveControl(kMeteoMensB0Id, IAMboEdit);
  TransferController().StoreVariable(kMeteoMensB0Id);
}

void TMeteoMensForm::FillIAMCurve() {
  if (!fIAMPlot) return;
  TStandardPlot& p = *fIAMPlot;
  // Setting the count to 0 makes the points replace the former curve instead of being added after
  // it.
  p.NPlotVal[1] = 0;
  for (int k = 0; k < kMeteoMensIAMPoints; ++k) {
    // Points lie half a degree apart, so k = 120 is 60 degrees. The plot takes degrees while the
    // law is given radians.
    const double deg = 0.5 * k;
    p.AddValue(1, deg, IAMAshrae(fTool->B0IAM, deg * kMmFormDeg));
  }
  IAMImage->Invalidate();
}

void TMeteoMensForm::LeaveIAM() {
  // The view lets go of the plot before it is destroyed. With fIAMPlot null, the refresh below
  // skips the curve and just shows bo in the general page's edit.
  IAMImage->SetPlot(nullptr);
  fIAMPlot.reset();
  TransferController().MoveControl(kMeteoMensB0Id, GenIAMEdit);
  StoreVariables();
}

// ---- Horizon

void TMeteoMensForm::OnClickHorizonModif() {
  TransferController().SetActualSender(HorizonBtn);
  // Without a horizon object there is nothing to edit; it is created when the horizon effect is
  // switched on.
  if (!ControlsValid() || !fHorizon) return;
  THorizonForm editor(this);
  editor.HauteurAzimutOpt |= (1 << 2) | (1 << 3) | (1 << 4);
  editor.SetOrient(fTool->OrientParams());
  RunHorizonEditor(editor, fTool->Site(), *fHorizon);
  // Done whatever the editor answered: the tool gets the form's horizon again, and the refresh
  // shows its mean height.
  fTool->SetSharedHorizon(&fHorizon->Horizon);
  StoreVariables();
}

// ---- Computation and outputs

bool TMeteoMensForm::CheckCalcul() {
  // The gate before each output: true only when the entries are valid and the input check returns
  // state 0, with the tool then ready to compute. Otherwise the user has been told why and taken
  // to the page concerned where the state names one.
  if (!ControlsValid()) return false;
  TMeteoMensInputs in;
  in.SiteGlobDefined = fTool->Site().GetSiteOption(lgoGlobMDef);
  in.HorizonDefined = fHorizon && !fHorizon->Horizon.HorizonLine().empty();
  in.ShedDefined = ShedDefined;
  in.SunShieldDefined = SunShieldDefined;
  in.NSelect = fTool->NSelect;
  const TMeteoMensCheck check = MeteoMensCheckInputs(fTool->TypeCalcul, in);
  for (const std::string& key : check.Messages) TellError(UiText(key));
  fLastState = check.State;
  // Written before the state is tested, so the site receives the dialog's albedo even when the
  // check then refuses the computation.
  fTool->Site().Albedo = AlbedoDlg;
  // States 1 and 5 lead to the general page, 3 to the sheds and 4 to the sun shields; other states
  // stay where they are. Signals are not blocked here, so OnPageChanged runs and moves the
  // bindings along with the page.
  if (check.State == 1 || check.State == 5) PageControl->setCurrentWidget(GeneralTab);
  else if (check.State == 3) PageControl->setCurrentWidget(ShedTab);
  else if (check.State == 4) PageControl->setCurrentWidget(SunShieldTab);
  // The focus is set after the page change, since the widget must be on the page in front to take
  // it.
  if (check.State == 1) SetFocusSafe(SiteCBox);
  if (check.State == 5) SetFocusSafe(ParamListBox);
  if (check.State != 0) return false;
  // The tool's record of the effects it computes: bit 0 the transposition, bit 1 the IAM.
  fTool->Calcul = (fTool->Calcul & ~3u) | (fTool->TypeCalcul[3] ? 1u : 0u) | (fTool->TypeCalcul[6] ? 2u : 0u);
  // Comes last, once the albedo and the effect bits are in the tool.
  fTool->InitCalcul();
  return true;
}

void TMeteoMensForm::OnClickGraph() {
  if (!CheckCalcul()) return;
  TPlotForm& form = SharedPlotForm();
  TPrint& print = form.InitPrint("MeteoMens-Graph");
  // The sheet, the plot and its print wrapper are locals handed over as plain pointers to a window
  // shared with other callers. They must outlive RunPlotWindow and be detached before this method
  // returns.
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*fTool);
  print.SetPrintObject(
      sheet.get(),
      sheet->GetPrintOptions().Exclude(TPrintOption::proMetMTable).Exclude(TPrintOption::proMetMGraph));
  TMeteoMensPlot plot(*fTool, tPlotMode::pmForm);
  TPlotPrint printable(plot);
  print.AddPrintObject(&printable, {});
  form.Plot = &plot;
  RunPlotWindow(form);
  // The graph dies here: the shared window keeps no pointer to it, whoever ran the window.
  form.Plot = nullptr;
  form.View()->SetPlot(nullptr);
  form.ClearPrint();
}

void TMeteoMensForm::OnClickTable() {
  if (!CheckCalcul()) return;
  TTablForm& form = SharedTablForm();
  TPrint& print = form.InitPrint("MeteoMens-Table");
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*fTool);
  print.SetPrintObject(
      sheet.get(),
      sheet->GetPrintOptions().Exclude(TPrintOption::proMetMTable).Exclude(TPrintOption::proMetMGraph));
  // The table is a local too: the shared window drops its pointer and its print once RunTablWindow
  // returns.
  TMeteoMensTab table(tmForm, 690, 480, *fTool, true);
  form.Tableau = &table;
  form.AddTablePrint(table, {});
  RunTablWindow(form);
  form.Tableau = nullptr;
  form.ClearPrint();
}

void TMeteoMensForm::OnClickPrint() {
  if (!CheckCalcul()) return;
  // The report is named after the site's file without its extension: the name becomes the saved document's file
  // name, where the site's ".SIT" would read as a second extension; a site without a file gives the tool's name
  // alone rather than one starting with a dash.
  const std::string site = NomFichSansExt(fTool->Site().NomF);
  TPrint print(site.empty() ? std::string("MensMeteo") : site + "-MensMeteo");
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*fTool);
  // No options are passed here, so, unlike for the graph and table windows, the sheet's table and
  // graph are not taken out.
  print.SetPrintObject(sheet.get());
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "TMeteoMensForm", "OnClickPrint", ltErr);
    TellError(QString::fromStdString(text));
    // Not raised again: out of a button's click it would only reach the event loop, which cannot report it
    // better than the box just shown.
  }
}

// ---- Keys and texts

void TMeteoMensForm::keyPressEvent(QKeyEvent* aEvent) {
  // The help topic is chosen from the page in front before the base handles the key, so help
  // opened from the keyboard matches that page. The IAM page shares the general page's topic.
  QWidget* page = PageControl->currentWidget();
  SetHelpScreen(page == ShedTab ? 36 : page == SunShieldTab ? 37 : 80);
  TFormAnc::keyPressEvent(aEvent);
}

void TMeteoMensForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("MetMensFCaption", toCapital));
  PageControl->setTabText(PageControl->indexOf(GeneralTab), UiText("GeneralTab", toCapital));
  PageControl->setTabText(PageControl->indexOf(ShedTab), UiText("Sheds", toCapital));
  PageControl->setTabText(PageControl->indexOf(SunShieldTab), UiText("SunShields", toCapital));
  PageControl->setTabText(PageControl->indexOf(IAMTab), UiText("IncidenceAngleEffect", toCapital));
  const std::pair<const char*, const char*> groups[] = {
      {"SiteGroupBox", "Site"}, {"UnitsGroup", "Units"}, {"GenParamGroupB", "Parameters"},
      {"GenEffectsGroupB", "TakingIntoAccount"}, {"ValDispGroupB", "VarToBeDrawn"},
      {"IAMGroupB", "IncidenceAngleModel"}};
  // Titles are matched by object name, so a group whose name is not in the table above keeps the
  // title it has. The groups of the rows pages are not in fGroups and are titled below.
  for (QGroupBox* g : fGroups)
    for (const auto& [name, key] : groups)
      if (g->objectName() == QLatin1String(name)) g->setTitle(UiText(key, toCapital));
  Sheds.Group->setTitle(UiText("Sheds", toCapital));
  SunShields.Group->setTitle(UiText("SunShields", toCapital));
  for (TRowsPage* p : {&Sheds, &SunShields}) {
    p->OrientGroup->setTitle(UiText("Orientation", toCapital));
    p->GraphBtn->setText(UiText("ShadingGraph", toCapital));
  }
  SiteOpenBtn->setText(UiText("Open", toCapital));
  HorizonCheck->setText(UiText("Horizon", toCapital));
  TransposCheck->setText(UiText("TranspoOnTiltedPlane", toCapital));
  ShedCheck->setText(UiText("MutualShadingsOfSheds", toCapital));
  SunShieldCheck->setText(UiText("MutualShadingsOfSunShields", toCapital));
  IAMCheck->setText(UiText("IncidenceAngleModifier", toCapital));
  HorizonBtn->setText(UiText("Horizon", toCapital));
  // The rows that show the tool's values take the new language from the refresh once the dialog is open.
  if (FormReady()) {
    StoreVariables();
    return;
  }
  // Before the opening these labels have no values to show; the first refresh writes them.
  GenMeanHorizonLabel->clear();
  GenShedLabel->clear();
  GenShedLimitLabel->clear();
}

}  // namespace tarvik::ui
