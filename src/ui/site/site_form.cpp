#include "ui/site/site_form.h"

#include "base/environment/params.h"
#include "ui/framework/save_object_form.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <functional>
#include <map>
#include <system_error>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/countries.h"
#include "base/environment/web_services.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/import/site_lookups.h"
#include "meteo/import/site_source.h"
#include "meteo/import/site_web_import.h"
#include "meteo/import/web_api_readers.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "meteo/outside_generator.h"
#include "meteo/synth_generator.h"
#include "site/monthly_files.h"
#include "site/site_import.h"
#include "util/core/global_vars.h"
#include "site/site_lists.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/site/meteo_web_forms.h"
#include "ui/site/site_map.h"
#include "ui/site/sun_path_form.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/files/path_utils.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

double SiteAltitudeMin() { return GlobalParams().GetVal(pi_AltitudeSiteMin, -450); }
double SiteAltitudeMax() { return GlobalParams().GetVal(pi_AltitudeSiteMax, 6000); }

// The program's degree, the one the site file keeps its coordinates with: coordinates typed and the same read back
// from the file are the same radians.
constexpr double kSiteFormDeg = 0.01745329;
// The colour of the warning panels (the program's panel of warnings).
const char* const kSiteFormPanelStyle = "QFrame { background-color: #DEE8F8; }";

std::map<int, TGeoSiteForm::TServiceDialog>& SiteFormServiceDialogs() {
  static std::map<int, TGeoSiteForm::TServiceDialog> dialogs;
  return dialogs;
}

TGeoSiteForm::TSunPathWindow& SiteFormSunPathWindow() {
  static TGeoSiteForm::TSunPathWindow window;
  return window;
}

QString SiteFormQ(const std::string& aText) { return QString::fromStdString(aText); }

// The meteo page's head line: the site and its country.
QString SiteCommentText(const TGeoSite& aSite) {
  return UiText("Site", toCapital | toColonAfter) + SiteFormQ(aSite.SiteName) + QStringLiteral("    (") +
         SiteFormQ(aSite.Country) + QLatin1Char(')');
}

std::string SiteFormS(const QString& aText) { return aText.toStdString(); }

// The rows' keys: head, unit (irradiation rows take the display unit), decimals, limits, factor.
struct TSiteRowDef {
  const char* HeadKey;
  int NDec;
  double Min, Max, Mult;
  TTransferControlOptions Options;
};
const TSiteRowDef kSiteRowDefs[kSiteMonthlyRows + 1] = {
    {"", 0, 0, 0, 1, 0},
    {"GlobHor", 1, 0, 1000, 1, tcoForceMinMaxNoMsg | tcoElimRounded},
    {"DiffHor", 1, 0, 1000, 1, tcoForceMinMaxNoMsg | tcoElimRounded},
    {"Temperature", 1, 0, 0, 1, 0},
    {"WindVelocity", 2, 0, 30, 1, tcoForceMinMaxNoMsg},
    {"LinkTurbidity", 3, 1.5, 7, 1, tcoForceMinMaxNoMsg},
    {"RelHum", 1, 1, 100, 100, tcoForceMinMaxNoMsg},
};

TMonthlyRow& SiteFormRowOf(TGeoSite& aSite, int aRow) {
  switch (aRow) {
    case smrGlobal: return aSite.GlobalM;
    case smrDiffuse: return aSite.DiffusM;
    case smrTemp: return aSite.TempM;
    case smrWind: return aSite.VitVentM;
    case smrLinke: return aSite.LinkeM;
    default: return aSite.RelHumM;
  }
}

// The region of a country, whether the program's countries table is loaded or not (the other windows keep the
// lists they had).
tRegion SiteFormRegionOf(const std::string& aCountry) { return RegionOfCountryName(aCountry); }

const tUnitIdent kSiteFormUnits[7] = {uiNone, uikWh_m2_d, uikWh_m2_m, uiMJ_m2_d, uiMJ_m2_m, uiW_m2, uiRatio};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction

TGeoSiteForm::TGeoSiteForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("GeoSiteForm")),
      fSiteMN(std::make_unique<TGeoSite>()),
      fCountryModel(std::make_unique<TListControl>()),
      fRegionModel(std::make_unique<TListControl>()) {
  setObjectName(QStringLiteral("GeoSiteForm"));
  SetHelpScreen(kSiteHelpTopic);
  fSiteCopy = &KeepWholeCopy(fSite);
  auto* layout = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("GeogrPageControl"));
  layout->addWidget(fTabs, 1);
  BuildGeoTab();
  BuildMeteoTab();
  BuildMapTab();
  // Save is the row's OK; Close keeps the edits in the caller's site unsaved (its own closing).
  TButtonRow* row = AddButtonRow(layout, brOK | brCancel | brClose);
  fPrintBtn = row->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnPrint(); });
  fNewSiteBtn = row->AddButton(QStringLiteral("NewSiteBtn"), {"NewSite", toCapital}, [this] { OnNewSite(); });
  row->SetOKKey("UiSave");
  row->SetOnClose([this] { OnClose(); });
  fSaveBtn = row->OkButton();
  fCloseBtn = row->Button(brClose);
  fCancelBtn = row->CancelButton();
  SaveSiteAs = [this](TGeoSite& bSite) {
    return SaveObjPVDialog(bSite, this, 80, UiText("Save_Indic") + QLatin1Char(' ') + UiText("TheGeographicalSiteFile"),
                           QString::fromStdString(ObjPVTypeDir(pvSite)));
  };
  SaveMeteoAs = [this](TMeteo& bMeteo, int aStyle) {
    return SaveObjPVDialog(bMeteo, QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this,
                           aStyle, UiText("Save_Indic") + QLatin1Char(' ') + UiText("TheMeteoFile"),
                           QString::fromStdString(ObjPVTypeDir(pvMeteo)));
  };
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint);
  };
  connect(fTabs, &QTabWidget::currentChanged, this, [this](int) {
    if (!FormReady()) return;
    TransferController().SetActualSender(fTabs);
    Refresh();
  });
  // The paste buttons follow what the clipboard holds, not a timer.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteButtons(); });
  TransferController().OnVariableChanged = [this] { UpdateDerived(); };
  fSolcastCover.SetCheck([this](double aLat, double aLon) {
    return TReadSolcastAPI::CheckCoverage(aLat, aLon, HttpClient).HasNoFatalError();
  });
  fSolarAnywhereCover.SetCheck([this](double aLat, double aLon) {
    return TReadSolarAnywhereAPI::CheckCoverage(aLat, aLon, HttpClient).HasNoFatalError();
  });
}

TGeoSiteForm::~TGeoSiteForm() {
  GiveBackCountryBoxes();
  DropStagedMeteo();
}

void TGeoSiteForm::AddWarningLine(int aIndex, QWidget* aTab, QVBoxLayout* aLayout, const QString& aName) {
  const size_t i = static_cast<size_t>(aIndex);
  fWarningPanel[i] = new QFrame(aTab);
  fWarningPanel[i]->setStyleSheet(QString::fromLatin1(kSiteFormPanelStyle));
  auto* line = new QHBoxLayout(fWarningPanel[i]);
  fWarning[i] = new QLabel(fWarningPanel[i]);
  fWarning[i]->setObjectName(aName);
  fWarning[i]->setWordWrap(true);
  line->addWidget(fWarning[i]);
  aLayout->addWidget(fWarningPanel[i]);
}

void TGeoSiteForm::BuildGeoTab() {
  fGeoTab = new QWidget(fTabs);
  fGeoTab->setObjectName(QStringLiteral("GeogrCoordTab"));
  auto* v = new QVBoxLayout(fGeoTab);
  fLocationGroup = new QGroupBox(fGeoTab);
  auto* loc = new QGridLayout(fLocationGroup);
  // The site's name runs on under the two look-up buttons: its row is laid here across two columns.
  fSiteEdit = AddRow(static_cast<QGridLayout*>(nullptr), 0, {"SiteName", toCapital}, new QLineEdit(fLocationGroup),
                     {}, QStringLiteral("SiteEdit"));
  loc->addWidget(RowCaption(fSiteEdit), 0, 0);
  loc->addWidget(fSiteEdit, 0, 1, 1, 2);
  fCountryBox = AddRow(loc, 1, {"Country", toCapital}, new QComboBox(fLocationGroup), {}, QStringLiteral("CountryCBox"));
  fCountryBox->setEditable(true);
  fRegionBox = AddRow(loc, 2, {"Region", toCapital}, new QComboBox(fLocationGroup), {}, QStringLiteral("RegionCBox"));
  fGetFromCoordBtn = new QPushButton(fLocationGroup);
  fGetFromNameBtn = new QPushButton(fLocationGroup);
  fGetFromCoordBtn->setObjectName(QStringLiteral("GetFromCoordBtn"));
  fGetFromNameBtn->setObjectName(QStringLiteral("GetFromNameBtn"));
  loc->addWidget(fGetFromCoordBtn, 1, 2);
  loc->addWidget(fGetFromNameBtn, 2, 2);
  v->addWidget(fLocationGroup);

  fCoordGroup = new QGroupBox(fGeoTab);
  auto* g = new QGridLayout(fCoordGroup);
  fDecimalHead = new QLabel(fCoordGroup);
  fDmsHead = new QLabel(fCoordGroup);
  g->addWidget(fDecimalHead, 0, 1);
  g->addWidget(fDmsHead, 0, 3, 1, 3);
  const auto edit = [this](const char* aName, int aWidth) {
    auto* e = new QLineEdit(fCoordGroup);
    e->setObjectName(QString::fromLatin1(aName));
    e->setMaximumWidth(aWidth);
    return e;
  };
  fLatEdit = edit("LatitEdit", 100);
  fLatDEdit = edit("LatitDEdit", 50);
  fLatMEdit = edit("LatitMEdit", 50);
  fLatSEdit = edit("LatitSEdit", 50);
  fLatSign = new QLabel(fCoordGroup);
  fLonEdit = edit("LongEdit", 100);
  fLonDEdit = edit("LongDEdit", 50);
  fLonMEdit = edit("LongMEdit", 50);
  fLonSEdit = edit("LongSEdit", 50);
  fLonSign = new QLabel(fCoordGroup);
  // Latitude and longitude: the decimal value's row, then the degrees, minutes, seconds and the sign's meaning.
  AddRow(g, 1, {"Latitude", toCapital}, fLatEdit, {}, QStringLiteral("LatitEdit"));
  AddRow(g, 2, {"Longitude", toCapital}, fLonEdit, {}, QStringLiteral("LongEdit"));
  // The decimal values' unit, beside them (the degrees, minutes and seconds carry their own heads).
  fLatUnit = new QLabel(fCoordGroup);
  fLatUnit->setObjectName(QStringLiteral("LatitUEdit"));
  fLonUnit = new QLabel(fCoordGroup);
  fLonUnit->setObjectName(QStringLiteral("LongUEdit"));
  g->addWidget(fLatUnit, 1, 2);
  g->addWidget(fLonUnit, 2, 2);
  // The decimal values keep the room of their nine characters ("-179.9999") beside their unit.
  for (QLineEdit* e : {fLatEdit, fLonEdit}) EditKeepValueRoom(e, 9);
  int col = 3;
  for (QWidget* w : {static_cast<QWidget*>(fLatDEdit), static_cast<QWidget*>(fLatMEdit),
                     static_cast<QWidget*>(fLatSEdit), static_cast<QWidget*>(fLatSign)})
    g->addWidget(w, 1, col++);
  col = 3;
  for (QWidget* w : {static_cast<QWidget*>(fLonDEdit), static_cast<QWidget*>(fLonMEdit),
                     static_cast<QWidget*>(fLonSEdit), static_cast<QWidget*>(fLonSign)})
    g->addWidget(w, 2, col++);
  // The altitude's unit ("m above sea level") spans the columns of the degrees, minutes and seconds.
  fAltEdit = AddRow(static_cast<QGridLayout*>(nullptr), 0, {"Altitude", toCapital}, edit("AltEdit", 100), "AboveSea",
                    QStringLiteral("AltEdit"));
  g->addWidget(RowCaption(fAltEdit), 3, 0);
  g->addWidget(fAltEdit, 3, 1);
  g->addWidget(RowUnit(fAltEdit), 3, 2, 1, 4);
  fTZoneEdit = AddRow(g, 4, {"TimeZone", toCapital}, edit("TZoneEdit", 100), {}, QStringLiteral("TZoneEdit"));
  fTZoneUp = new QToolButton(fCoordGroup);
  fTZoneUp->setArrowType(Qt::UpArrow);
  fTZoneDown = new QToolButton(fCoordGroup);
  fTZoneDown->setArrowType(Qt::DownArrow);
  fTZoneHelp = new QToolButton(fCoordGroup);
  fTZoneHelp->setText(QStringLiteral("?"));
  fTZoneHelp->setObjectName(QStringLiteral("HelpBtn"));
  auto* tzRow = new QHBoxLayout;
  tzRow->addWidget(fTZoneUp);
  tzRow->addWidget(fTZoneDown);
  tzRow->addWidget(fTZoneHelp);
  tzRow->addStretch(1);
  g->addLayout(tzRow, 4, 2, 1, 4);
  fTimeDiff = new QLabel(fCoordGroup);
  fTimeDiff->setObjectName(QStringLiteral("TimeDiffLabel"));
  g->addWidget(fTimeDiff, 5, 0, 1, 7);
  fImportCoordLabel = new QLabel(fCoordGroup);
  fImportCoordLabel->setObjectName(QStringLiteral("ImportCoordLabel"));
  fImportCoordLabel->setVisible(false);
  g->addWidget(fImportCoordLabel, 6, 0, 1, 7);
  v->addWidget(fCoordGroup);

  auto* row = new QHBoxLayout;
  fShowMapBtn = new QPushButton(fGeoTab);
  fSunPathsBtn = new QPushButton(fGeoTab);
  fShowMapBtn->setObjectName(QStringLiteral("ShowMapBtn"));
  fSunPathsBtn->setObjectName(QStringLiteral("SunPathsBtn"));
  row->addWidget(fShowMapBtn);
  row->addWidget(fSunPathsBtn);
  row->addStretch(1);
  v->addLayout(row);

  fImportGroup = new QGroupBox(fGeoTab);
  fImportGroup->setObjectName(QStringLiteral("DataImportGroupB"));
  auto* ig = new QGridLayout(fImportGroup);
  fSourceGroup = new QButtonGroup(fImportGroup);
  for (int s = sisMeteonorm; s <= sisSolargis; ++s) {
    auto* b = new QRadioButton(fImportGroup);
    b->setObjectName(QStringLiteral("SourceRadioB%1").arg(s));
    fSourceGroup->addButton(b, s);
    fSourceBtn[static_cast<size_t>(s)] = b;
    ig->addWidget(b, (s - 1) % 4, (s - 1) / 4);
  }
  auto* pv = new QGridLayout;
  fPVGISVersionBox = AddRow(pv, 0, {"Version", toCapital}, new QComboBox(fImportGroup), {},
                            QStringLiteral("PVGISverComboB"));
  fPVGISVersionBox->addItem(QStringLiteral("5.1"), static_cast<int>(v5_1));
  fPVGISVersionBox->addItem(QStringLiteral("5.2"), static_cast<int>(v5_2));
  ig->addLayout(pv, 3, 1);
  fImportBtn = new QPushButton(fImportGroup);
  fImportBtn->setObjectName(QStringLiteral("ImportMeteoBtn"));
  ig->addWidget(fImportBtn, 0, 2);
  fImportHelpBtn = AddHelpButton(fImportGroup, kSiteImportHelpTopic, "ImportHelpBtn");
  // After the page: why the outside generator is offered disabled, when it is.
  connect(fImportHelpBtn, &QToolButton::clicked, this, [this] {
    if (!ReadBack() || fSourceBtn[sisMeteonorm]->isEnabled()) return;
    Tell(SiteFormQ(T("MeteonormImportInfo", {kMeteonormVersion, kDotNetVersion}, toCapital)),
         QStringLiteral("Meteonorm ") + SiteFormQ(std::string(kMeteonormVersion)), 48);
  });
  ig->addWidget(fImportHelpBtn, 1, 2, Qt::AlignLeft);
  fSourceNote = new QLabel(fImportGroup);
  fSourceNote->setWordWrap(true);
  fSourceNote->setObjectName(QStringLiteral("SourceNote"));
  ig->addWidget(fSourceNote, 4, 0, 1, 3);
  v->addWidget(fImportGroup);

  AddWarningLine(0, fGeoTab, v, QStringLiteral("WarningLabel"));
  v->addStretch(1);
  fTabs->addTab(fGeoTab, QString());

  connect(fCountryBox, &QComboBox::activated, this, [this](int) { OnCountryChanged(); });
  connect(fGetFromCoordBtn, &QPushButton::clicked, this, [this] { OnGetFromCoord(); });
  connect(fGetFromNameBtn, &QPushButton::clicked, this, [this] { OnGetFromName(); });
  connect(fShowMapBtn, &QPushButton::clicked, this, [this] {
    if (fTabs->indexOf(fMapTab) >= 0) fTabs->setCurrentWidget(fMapTab);
  });
  connect(fImportBtn, &QPushButton::clicked, this, [this] { OnImportMeteo(); });
  connect(fSunPathsBtn, &QPushButton::clicked, this, [this] {
    if (ReadBack() && SiteFormSunPathWindow()) SiteFormSunPathWindow()(this, *fSite);
  });
  connect(fTZoneHelp, &QToolButton::clicked, this, [this] {
    if (ReadBack()) Tell(SiteFormQ(fSite->HelpFusHoraireText()), UiText("TimeZone", toCapital), 64);
  });
}

void TGeoSiteForm::BuildMeteoTab() {
  fMeteoTab = new QWidget(fTabs);
  fMeteoTab->setObjectName(QStringLiteral("MeteoTab"));
  auto* v = new QVBoxLayout(fMeteoTab);
  auto* top = new QGridLayout;
  fSiteCommentLabel = new QLabel(fMeteoTab);
  top->addWidget(fSiteCommentLabel, 0, 0, 1, 2);
  fSourceEdit = AddRow(top, 1, {"DataSource", toCapital}, new QLineEdit(fMeteoTab), {}, QStringLiteral("SourceValEdit"));
  v->addLayout(top);

  auto* table = new QGridLayout;
  table->setHorizontalSpacing(4);
  table->setVerticalSpacing(1);
  for (int m = 1; m <= 13; ++m) {
    fMonthHead[static_cast<size_t>(m)] = new QLabel(fMeteoTab);
    table->addWidget(fMonthHead[static_cast<size_t>(m)], m + 1, 0);
  }
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    const size_t ri = static_cast<size_t>(r);
    fRowHead[ri] = new QLabel(fMeteoTab);
    fRowHead[ri]->setAlignment(Qt::AlignCenter);
    fRowUnit[ri] = new QLabel(fMeteoTab);
    fRowUnit[ri]->setAlignment(Qt::AlignCenter);
    table->addWidget(fRowHead[ri], 0, r);
    table->addWidget(fRowUnit[ri], 1, r);
    for (int m = 1; m <= 12; ++m) {
      auto* e = new QLineEdit(fMeteoTab);
      e->setObjectName(QStringLiteral("Cell%1").arg(SiteCellId(r, m)));
      e->setMaximumWidth(72);
      e->setAlignment(Qt::AlignRight);
      fCells[ri][static_cast<size_t>(m)] = e;
      e->installEventFilter(this);
      table->addWidget(e, m + 1, r);
    }
    fYearCell[ri] = new QLabel(fMeteoTab);
    fYearCell[ri]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fYearCell[ri]->setObjectName(QStringLiteral("Year%1").arg(r));
    table->addWidget(fYearCell[ri], 14, r);
    static constexpr const char* kPasteNames[] = {"", "GlobHPasteBtn", "DiffHPasteBtn", "TAmbPasteBtn",
                                                  "WindPasteBtn", "LinkePasteBtn", "RelHumPasteBtn"};
    fPasteBtn[ri] = new QPushButton(fMeteoTab);
    fPasteBtn[ri]->setObjectName(QString::fromLatin1(kPasteNames[ri]));
    table->addWidget(fPasteBtn[ri], 15, r);
    // The Linke turbidity and humidity rows are typed, never pasted.
    if (r == smrLinke || r == smrRelHum) fPasteBtn[ri]->setVisible(false);
    connect(fPasteBtn[ri], &QPushButton::clicked, this, [this, r] { OnPaste(r); });
  }
  fHelpPasteBtn = new QPushButton(QStringLiteral("?"), fMeteoTab);
  fHelpPasteBtn->setObjectName(QStringLiteral("HelpPasteBtn"));
  fHelpPasteBtn->setMaximumWidth(28);
  table->addWidget(fHelpPasteBtn, 15, 0);
  connect(fHelpPasteBtn, &QPushButton::clicked, this, [this] { WHelp(kSitePasteHelpTopic); });
  v->addLayout(table);
  fYrVarLabel = new QLabel(fMeteoTab);
  v->addWidget(fYrVarLabel);

  auto* low = new QHBoxLayout;
  fRequiredGroup = new QGroupBox(fMeteoTab);
  auto* rq = new QVBoxLayout(fRequiredGroup);
  fExtraGroup = new QGroupBox(fMeteoTab);
  auto* ex = new QVBoxLayout(fExtraGroup);
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    auto* c = new QCheckBox(r == smrGlobal || r == smrTemp ? fRequiredGroup : fExtraGroup);
    c->setObjectName(QStringLiteral("RowCheck%1").arg(r));
    fRowCheck[static_cast<size_t>(r)] = c;
    (r == smrGlobal || r == smrTemp ? rq : ex)->addWidget(c);
  }
  low->addWidget(fRequiredGroup);
  low->addWidget(fExtraGroup);
  fUnitsGroup = new QGroupBox(fMeteoTab);
  auto* ug = new QVBoxLayout(fUnitsGroup);
  fUnitsButtons = new QButtonGroup(fUnitsGroup);
  for (int i = 1; i <= 6; ++i) {
    auto* b = new QRadioButton(fUnitsGroup);
    b->setObjectName(QStringLiteral("UnitBtn%1").arg(i));
    fUnitsButtons->addButton(b, i);
    fUnitBtn[static_cast<size_t>(i)] = b;
    ug->addWidget(b);
  }
  low->addWidget(fUnitsGroup);
  auto* ex2 = new QVBoxLayout;
  fExportLineBtn = new QPushButton(fMeteoTab);
  fExportTableBtn = new QPushButton(fMeteoTab);
  fImportLineBtn = new QPushButton(fMeteoTab);
  fExportLineBtn->setObjectName(QStringLiteral("ExportLineBtn"));
  fExportTableBtn->setObjectName(QStringLiteral("ExportTableBtn"));
  fImportLineBtn->setObjectName(QStringLiteral("ImportLineBtn"));
  ex2->addWidget(fExportLineBtn);
  ex2->addWidget(fExportTableBtn);
  ex2->addWidget(fImportLineBtn);
  ex2->addStretch(1);
  low->addLayout(ex2);
  v->addLayout(low);
  connect(fExportLineBtn, &QPushButton::clicked, this, [this] { OnExport(false); });
  connect(fExportTableBtn, &QPushButton::clicked, this, [this] { OnExport(true); });
  connect(fImportLineBtn, &QPushButton::clicked, this, [this] { OnImportLine(); });

  AddWarningLine(1, fMeteoTab, v, QStringLiteral("WarningLabelTab2"));
  fTabs->addTab(fMeteoTab, QString());
}

void TGeoSiteForm::BuildMapTab() {
  fMapTab = new QWidget(fTabs);
  fMapTab->setObjectName(QStringLiteral("MapTabSheet"));
  auto* h = new QHBoxLayout(fMapTab);
  fMap = CreateMapPage(fMapTab);
  fMap->View()->setMinimumSize(420, 320);
  h->addWidget(fMap->View(), 1);
  auto* side = new QVBoxLayout;
  fMapInfo = new QLabel(fMapTab);
  fMapInfo->setObjectName(QStringLiteral("MapInfoLabel"));
  fMapInfo->setWordWrap(true);
  fMapInfo->setMaximumWidth(240);
  // The map's help beside its instructions: how to find and accept a point.
  fMapInfoBtn = new QToolButton(fMapTab);
  fMapInfoBtn->setObjectName(QStringLiteral("MapInfoBtn"));
  fMapInfoBtn->setText(QStringLiteral("?"));
  connect(fMapInfoBtn, &QToolButton::clicked, this, [this] { WHelp(kSiteNewHelpTopic); });
  auto* info = new QHBoxLayout;
  info->addWidget(fMapInfo, 1);
  info->addWidget(fMapInfoBtn, 0, Qt::AlignTop);
  side->addLayout(info);
  fMapPointGroup = new QGroupBox(fMapTab);
  auto* pg = new QGridLayout(fMapPointGroup);
  for (int i = 0; i < 6; ++i) {
    fMapTitle[static_cast<size_t>(i)] = new QLabel(fMapPointGroup);
    fMapValue[static_cast<size_t>(i)] = new QLabel(QStringLiteral("--"), fMapPointGroup);
    fMapValue[static_cast<size_t>(i)]->setObjectName(QStringLiteral("MapValue%1").arg(i));
    pg->addWidget(fMapTitle[static_cast<size_t>(i)], i, 0);
    pg->addWidget(fMapValue[static_cast<size_t>(i)], i, 1);
  }
  side->addWidget(fMapPointGroup);
  fAcceptPointBtn = new QPushButton(fMapTab);
  fAcceptPointBtn->setObjectName(QStringLiteral("ImportGmapDataBtn"));
  side->addWidget(fAcceptPointBtn);
  side->addStretch(1);
  h->addLayout(side);
  fTabs->addTab(fMapTab, QString());
  fMap->OnChanged = [this] { OnMapChanged(); };
  fMap->OnStateChanged = [this] { UpdateMapTab(); };
  connect(fAcceptPointBtn, &QPushButton::clicked, this, [this] { OnAcceptPoint(); });
  // The look-ups of the page's point and place go to the geographic web service.
  SetMapWebLookUps(fMapReader, this, [this] { return HttpClient; });
  fMapReader.OnNotFound = [this](const std::string& aLoc) {
    const QString text = SiteFormQ(T("LocalityXXNotFound", {std::string_view(aLoc)}));
    fMapInfo->setText(text);
    Tell(text, UiText("Search", toCapital), 48);
    WriteLogMsg(fMapInfo->text().toStdString(), "TGeoSiteForm", "SetGeoDataFromHtmlDocument", ltWarn);
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

void TGeoSiteForm::SetSunPathWindow(TSunPathWindow aWindow) { SiteFormSunPathWindow() = std::move(aWindow); }

void TGeoSiteForm::SetServiceDialog(tSiteImportSource aSource, TServiceDialog aDialog) {
  if (aDialog)
    SiteFormServiceDialogs()[aSource] = std::move(aDialog);
  else
    SiteFormServiceDialogs().erase(aSource);
}

const TGeoSite& TGeoSiteForm::SiteAtOpen() const { return *fSiteCopy->AtOpen(); }

int TGeoSiteForm::Execute(TGeoSite& aSite, int aNoObjetPV, tSiteFormOptions aOptions) {
  Prepare(aSite, aNoObjetPV, aOptions);
  return TFormAnc::Execute();
}

void TGeoSiteForm::Prepare(TGeoSite& aSite, int aNoObjetPV, tSiteFormOptions aOptions) {
  fSite = &aSite;
  // What Cancel gives back: the caller's site before the dialog touches it (a new site is cleared after).
  TakeWholeCopies();
  fNoObjetPV = aNoObjetPV;
  fOptions = aOptions;
  // The object chooser opens the dialog through the definition dialogs' registry, whose owner need not be the
  // chooser's window: its options (kSiteFormChooser, the only ones that show the import line) tell it apart too.
  fSavingAllowed = HasSiteFormOption(aOptions, sfoNewSite) ||
                   (parentWidget() != nullptr && parentWidget()->window()->inherits("QDialog") &&
                    parentWidget()->window()->objectName() == QStringLiteral("ChoixObjetPVForm")) ||
                   HasSiteFormOption(aOptions, sfoSiteImportVisible);
  IsCalledFromMeteoTablesGraphF = false;
  for (const QWidget* w = parentWidget(); w != nullptr && !IsCalledFromMeteoTablesGraphF; w = w->parentWidget())
    IsCalledFromMeteoTablesGraphF = w->objectName() == QStringLiteral("MeteoTablesGraphsForm");
  fSourceValMSaved.clear();
  // At the parent form's left and top edges.
  PosX = -4;
  PosY = -4;
}

void TGeoSiteForm::SnapshotModel() {
  // Taken once, as the caller's site stood before the dialog touched it (a new site is cleared after).
  if (fSnapshotTaken || fSite == nullptr) return;
  fSnapshotTaken = true;
  fSiteMN->CopyInst(*fSite);
  fCountryIN = fSite->Country;
}

void TGeoSiteForm::OnExecute() {
  TGeoSite& s = *fSite;
  // The thread's months for the monthly units: a common year.
  ThreadGlobalVars().NbJourMois[2] = 28;
  const bool newSite = HasSiteFormOption(fOptions, sfoNewSite);
  fAllRowsInUse = newSite;
  SnapshotModel();
  if (newSite) {
    s.InitInst();
    s.SetNewObj();
    s.Latitude = s.Longitude = 0;
    s.Altitude = 0;
  }
  // The table opens in the site's display unit, or without one in the unit last chosen in this dialog.
  if (s.UnitAff != uiNone) fUnit = s.UnitAff;
  fUnit = SiteDisplayUnit(fUnit);
  for (int i = 1; i <= 6; ++i)
    if (kSiteFormUnits[i] == fUnit) fUnitChoice = i;
  LoadDefParam();
  fPVGISVersion = static_cast<int>(v5_2);
  if (InitVar) {
    const std::string v = InitVar->ReadString("Meteo", "PVGISVersion");
    if (v == "5.1" || v == "v5_1") fPVGISVersion = static_cast<int>(v5_1);
  }
  if (fImportSource < 1 || fImportSource > 7) fImportSource = sisMeteonorm;
  if (!CreateMeteonormClient()->IsAvailable() && fImportSource == sisMeteonorm) fImportSource = sisNASA;
  s.ResetModifVal();
  s.F_NeedsSaving = false;
  fLat = DegreesToDms(s.Latitude / kSiteFormDeg);
  fLon = DegreesToDms(s.Longitude / kSiteFormDeg);

  // Which tabs and buttons exist.
  const auto tabShown = [this](QWidget* aTab, bool aShown) {
    const int i = fTabs->indexOf(aTab);
    if (!aShown && i >= 0) fTabs->removeTab(i);
  };
  tabShown(fMapTab, HasSiteFormOption(fOptions, sfoMapTabVisible));
  tabShown(fMeteoTab, HasSiteFormOption(fOptions, sfoMonthlyTabVisible));
  tabShown(fGeoTab, HasSiteFormOption(fOptions, sfoGeoTabVisible));
  SetControlsVisible({fSaveBtn}, HasSiteFormOption(fOptions, sfoOkSaveBtnVisible));
  SetControlsVisible({fCloseBtn}, HasSiteFormOption(fOptions, sfoCloseBtnVisible));
  SetControlsVisible({fCancelBtn}, HasSiteFormOption(fOptions, sfoCancelBtnVisible));
  SetControlsVisible({fNewSiteBtn}, HasSiteFormOption(fOptions, sfoNewSiteBtnVisible));
  SetControlsVisible({fImportGroup}, HasSiteFormOption(fOptions, sfoDataImportVisible));
  SetControlsVisible({fExportLineBtn, fExportTableBtn}, HasSiteFormOption(fOptions, sfoSiteExportVisible));
  SetControlsVisible({fImportLineBtn}, HasSiteFormOption(fOptions, sfoSiteImportVisible));
  SetControlsVisible({fHelpPasteBtn}, HasSiteFormOption(fOptions, sfoPasteBtnsVisible));
  SetControlsVisible({fShowMapBtn}, HasSiteFormOption(fOptions, sfoMapTabVisible));
  if (HasSiteFormOption(fOptions, sfoNoWarning)) SetControlsVisible({fWarningPanel[0], fWarningPanel[1]}, false);
  if (newSite && fTabs->indexOf(fMapTab) >= 0)
    fTabs->setCurrentWidget(fMapTab);
  else if (HasSiteFormOption(fOptions, sfoOpenMonthlyTab) && fTabs->indexOf(fMeteoTab) >= 0)
    fTabs->setCurrentWidget(fMeteoTab);
  else if (fTabs->indexOf(fGeoTab) >= 0)
    fTabs->setCurrentWidget(fGeoTab);
  SetHelpScreen(newSite ? kSiteNewHelpTopic : kSiteHelpTopic);

  const bool readOnly = HasSiteFormOption(fOptions, sfoReadOnly);
  SetControlsEnabled({fCountryBox, fRegionBox, fSiteEdit, fSourceEdit}, !readOnly);
  if (readOnly) {
    for (QWidget* w : fCoordGroup->findChildren<QWidget*>()) w->setEnabled(false);
    fAcceptPointBtn->setVisible(false);
  }
  fRowCheck[smrGlobal]->setEnabled(false);
  fRowCheck[smrTemp]->setEnabled(false);
  FillCountryBoxes();
  RegisterBindings();
  const bool noGenerator = !CreateMeteonormClient()->IsAvailable();
  fSourceBtn[sisMeteonorm]->setEnabled(!noGenerator);
  // Even a read-only site shows its sun paths.
  fSunPathsBtn->setEnabled(static_cast<bool>(SiteFormSunPathWindow()));
  UpdateDerived();
}

void TGeoSiteForm::LoadDefParam() { fDefParam = SiteRowsInUse(*fSite, fAllRowsInUse); }

void TGeoSiteForm::FillCountryBoxes() {
  // The countries and regions offered are those of the site list: its boxes are lent to the dialog.
  fSiteList = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (fSiteList != nullptr) {
    fListBox2 = fSiteList->ComboBox2;
    fListBox3 = fSiteList->ComboBox3;
    fListAffOptions = fSiteList->AffOptions;
    fSiteList->ComboBox2 = fCountryModel.get();
    fSiteList->ComboBox3 = fRegionModel.get();
    fSiteList->AffOptions = 12;
    fSiteList->FillCountryAndRegionCombos(false, -1);
  }
  const QSignalBlocker b1(fCountryBox);
  const QSignalBlocker b2(fRegionBox);
  fCountryBox->clear();
  for (const TListItem& e : fCountryModel->Items) fCountryBox->addItem(SiteFormQ(e.Text));
  fRegionBox->clear();
  fRegionBox->addItem(QString(), static_cast<int>(rnNone));
  if (fRegionModel->Items.empty())
    for (int n = static_cast<int>(rnAfrica); n <= static_cast<int>(rnPacific); ++n)
      fRegionModel->AddObject(RegionText(static_cast<tRegion>(n)), n);
  for (const TListItem& e : fRegionModel->Items) fRegionBox->addItem(SiteFormQ(e.Text), e.Object);
}

void TGeoSiteForm::GiveBackCountryBoxes() {
  if (fSiteList == nullptr) return;
  if (DatabaseListOfType(pvSite) == fSiteList) {
    fSiteList->ComboBox2 = fListBox2;
    fSiteList->ComboBox3 = fListBox3;
    fSiteList->AffOptions = fListAffOptions;
  }
  fSiteList = nullptr;
}

void TGeoSiteForm::RegisterBindings() {
  TTransferController& c = TransferController();
  TGeoSite& s = *fSite;
  constexpr TTransferControlOptions force = tcoForceMinMaxNoMsg | tcoNAValue;
  c.AddRecString(kSiteNameId, 60, s.SiteName, fSiteEdit);
  c.AddRecString(kSiteCountryId, 20, s.Country, fCountryBox);
  c.AddRecEnum(
      kSiteRegionId, [this] { return static_cast<int>(fSite->Region); },
      [this](int v) { fSite->Region = static_cast<tRegion>(v); }, fRegionBox);
  c.AddRecAngle(kSiteLatId, {.NCar = 9, .NDec = 4, .Min = -90, .Max = 90, .Options = force},
                [this] { return fSite->Latitude; }, [this](double v) { fSite->Latitude = v; }, fLatEdit);
  c.AddRecInt(kSiteLatDegId, -90, 90, fLat.Deg, fLatDEdit, force);
  c.AddRecInt(kSiteLatMinId, -59, 59, fLat.Min, fLatMEdit, force);
  c.AddRecInt(kSiteLatSecId, -59, 59, fLat.Sec, fLatSEdit, force);
  c.AddRecAngle(kSiteLonId, {.NCar = 9, .NDec = 4, .Min = -180, .Max = 180, .Options = force},
                [this] { return fSite->Longitude; }, [this](double v) { fSite->Longitude = v; }, fLonEdit);
  c.AddRecInt(kSiteLonDegId, -180, 180, fLon.Deg, fLonDEdit, force);
  c.AddRecInt(kSiteLonMinId, -59, 59, fLon.Min, fLonMEdit, force);
  c.AddRecInt(kSiteLonSecId, -59, 59, fLon.Sec, fLonSEdit, force);
  // Up and down: a latitude field to the longitude field of its column, the longitude fields on to the altitude
  // (the seconds have no neighbours).
  const int latIds[3] = {kSiteLatId, kSiteLatDegId, kSiteLatMinId}, lonIds[3] = {kSiteLonId, kSiteLonDegId, kSiteLonMinId};
  for (int k = 0; k < 3; ++k) {
    c.GetTransferControl(latIds[k])->ArrDownID = lonIds[k];
    c.GetTransferControl(lonIds[k])->ArrUpID = latIds[k];
    c.GetTransferControl(lonIds[k])->ArrDownID = kSiteAltId;
  }
  // The altitude's limits are hidden parameters (28, 29).
  c.AddRecReal(kSiteAltId, {.NCar = 6, .NDec = 0, .Min = SiteAltitudeMin(), .Max = SiteAltitudeMax(), .Options = force},
               s.Altitude, fAltEdit)
      ->ArrUpID = kSiteLonId;
  TTransferControlEdit* tz =
      c.AddRecReal(kSiteTZoneId, {.NCar = 6, .NDec = 1, .Min = -12, .Max = 12, .Options = force}, s.TimeZone, fTZoneEdit);
  c.AttachUpDown(tz, fTZoneUp, fTZoneDown, 1.0, true);
  c.AddRecRadioGroup(
      kSiteImportSourceId, [this] { return fImportSource; }, [this](int v) { fImportSource = v; }, fImportGroup,
      fSourceGroup);
  c.AddRecInt(kSitePVGISVersionId, fPVGISVersion, fPVGISVersionBox, tcoUseItemPointer);
  // The monthly table.
  c.AddRecString(kSiteSourceTextId, 100, s.SourceValM, fSourceEdit);
  c.AddRecRadioGroup(
      kSiteUnitsId, [this] { return fUnitChoice; },
      [this](int v) {
        fUnitChoice = v;
        fUnit = kSiteFormUnits[std::clamp(v, 1, 6)];
        fSite->UnitAff = fUnit;
      },
      fUnitsGroup, fUnitsButtons);
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    const TSiteRowDef& d = kSiteRowDefs[r];
    TMonthlyRow& row = SiteFormRowOf(s, r);
    for (int m = 1; m <= 12; ++m)
      c.AddRecReal(SiteCellId(r, m), 6, d.NDec, d.Min, d.Max, d.Mult, row[static_cast<size_t>(m)],
                   fCells[static_cast<size_t>(r)][static_cast<size_t>(m)], d.Options);
    c.AddRecString(SiteCellId(r, 13), 6, fTotalStr[static_cast<size_t>(r)], fYearCell[static_cast<size_t>(r)]);
    if (r != smrGlobal && r != smrTemp)
      c.AddRecBoolean(SiteRowDefaultId(r), fDefParam[static_cast<size_t>(r)], fRowCheck[static_cast<size_t>(r)]);
  }
  UpdateIrradUnits();
}

void TGeoSiteForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("LieuGeogrForm", toCapital));
  // The title names the site shown: texted again, it names it again.
  if (fSite != nullptr) UpdateCaption();
  fTabs->setTabText(fTabs->indexOf(fGeoTab), UiText("GeographicalCoord", toCapital));
  fTabs->setTabText(fTabs->indexOf(fMeteoTab), UiText("MonthlyMeteo", toCapital));
  fTabs->setTabText(fTabs->indexOf(fMapTab), UiText("InteractiveMap", toCapital));
  fLocationGroup->setTitle(UiText("Location", toCapital));
  fGetFromCoordBtn->setText(UiText("GetFromCoord", toCapital));
  fGetFromNameBtn->setText(UiText("GetFromName", toCapital));
  fCoordGroup->setTitle(UiText("GeographicalCoord", toCapital));
  fDecimalHead->setText(UiText("Decimal", toCapital));
  fDmsHead->setText(UiText("Deg_Min_Sec"));
  fLatSign->setText(UiText("LatitudeSign"));
  fLonSign->setText(UiText("LongitudeSign"));
  for (QLabel* u : {fLatUnit, fLonUnit}) u->setText(SiteFormQ(TUnits::UName(uiDeg)));
  fImportCoordLabel->setText(UiText("GoogleMapCoordImportedSuccessfully", toCapital));
  fShowMapBtn->setText(UiText("ShowMap", toCapital));
  fSunPathsBtn->setText(UiText("SunPaths", toCapital));
  fImportGroup->setTitle(UiText("MeteoDataImport"));
  const char* sourceNames[8] = {"", "", "NASA-SSE", "PVGIS TMY", "NREL / NSRDB TMY", "Solcast TMY",
                                "SolarAnywhere\u00AE TGY", "Solargis TMY"};
  fSourceBtn[sisMeteonorm]->setText(QStringLiteral("Meteonorm ") + SiteFormQ(std::string(kMeteonormVersion)));
  for (int s = sisNASA; s <= sisSolargis; ++s) fSourceBtn[static_cast<size_t>(s)]->setText(QString::fromUtf8(sourceNames[s]));
  fSourceBtn[sisNASA]->setToolTip(UiText("DefaultMeteoData", toCapital));
  fImportBtn->setText(UiText("Import", toCapital));
  fImportBtn->setToolTip(UiText("ImportMonthlyAndHourly"));
  fSiteCommentLabel->setText(fSite != nullptr ? SiteCommentText(*fSite) : QString());
  const char* months[14] = {"", "January", "February", "March", "April", "May", "June", "July", "August",
                            "September", "October", "November", "December", "Year_fem"};
  for (int m = 1; m <= 13; ++m) fMonthHead[static_cast<size_t>(m)]->setText(UiText(months[m], toCapital));
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    fRowHead[static_cast<size_t>(r)]->setText(UiText(kSiteRowDefs[r].HeadKey, toCapital));
    fPasteBtn[static_cast<size_t>(r)]->setText(UiText("Paste", toCapital));
    fPasteBtn[static_cast<size_t>(r)]->setToolTip(UiText("Paste12ExcelValues", toCapital));
  }
  fRowUnit[smrTemp]->setText(SiteFormQ(TUnits::UName(uiDegC)));
  fRowUnit[smrWind]->setText(SiteFormQ(TUnits::UName(uim_s)));
  fRowUnit[smrLinke]->setText(QStringLiteral("[-]"));
  fRowUnit[smrRelHum]->setText(QStringLiteral("%"));
  fRequiredGroup->setTitle(UiText("RequiredData", toCapital));
  fExtraGroup->setTitle(UiText("ExtraData", toCapital));
  const char* checks[7] = {"", "GlobHor", "DiffHor", "AverageExtTemp", "WindVel", "LinkTurbidity", "RelHum"};
  for (int r = 1; r <= kSiteMonthlyRows; ++r) fRowCheck[static_cast<size_t>(r)]->setText(UiText(checks[r], toCapital));
  fUnitsGroup->setTitle(UiText("IrradiationUnits", toCapital));
  for (int i = 1; i <= 5; ++i) fUnitBtn[static_cast<size_t>(i)]->setText(SiteFormQ(TUnits::UName(kSiteFormUnits[i])));
  fUnitBtn[6]->setText(UiText("KT", toCapital) + QStringLiteral(" Kt"));
  fExportLineBtn->setText(UiText("ExportLine", toCapital));
  fExportTableBtn->setText(UiText("ExportTable", toCapital));
  fImportLineBtn->setText(UiText("ImportAsLine", toCapital));
  for (QPushButton* b : {fExportLineBtn, fExportTableBtn}) b->setToolTip(UiText("SiteMeteoExportInfo", toCapital));
  fImportLineBtn->setToolTip(UiText("SiteMeteoImportnfo", toCapital));
  fMapInfo->setText(UiText("GoogleMapInstructions", toCapital));
  fMapInfoBtn->setToolTip(UiText("Help", toCapital));
  fMapPointGroup->setTitle(UiText("SelectedPoint", toCapital));
  const QString deg = QStringLiteral(" (") + SiteFormQ(TUnits::UName(uiDeg)) + QLatin1Char(')');
  fMapTitle[0]->setText(UiText("Locality", toCapital));
  fMapTitle[1]->setText(UiText("Country", toCapital));
  fMapTitle[2]->setText(UiText("Latitude", toCapital) + deg);
  fMapTitle[3]->setText(UiText("Longitude", toCapital) + deg);
  fMapTitle[4]->setText(UiText("Altitude", toCapital) + QStringLiteral(" (") + SiteFormQ(TUnits::UName(uim)) +
                        QLatin1Char(')'));
  fMapTitle[5]->setText(UiText("TimeZone", toCapital));
  fAcceptPointBtn->setText(UiText("AcceptSiteCoord"));
}

// ---------------------------------------------------------------------------------------------------------------
// The refresh

void TGeoSiteForm::Refresh() {
  UpdateDerived();
  TransferController().StoreVariables();
}

void TGeoSiteForm::UpdateDerived() {
  if (fInRefresh || fSite == nullptr) return;
  fInRefresh = true;
  QWidget* sender = TransferController().ActualSender();
  SyncCoordinates(sender);
  UpdateMeteoTab(sender);
  UpdateModifState();
  UpdateCaption();
  QWidget* tab = fTabs->currentWidget();
  if (tab == fGeoTab) UpdateGeoTab();
  if (tab == fMapTab) UpdateMapTab();
  // After the tabs: the geographic tab gives a country typed its region, which Save asks.
  UpdateButtons();
  UpdateWarning();
  UpdateImportSources();
  fImportCoordLabel->setVisible(sender == fAcceptPointBtn);
  // A new site holding an imported year keeps its monthly values (they are the year's), and the coordinates of a
  // year a service made for them.
  const bool imported = fSite->IsNewObj() && !fStagedMeteo.empty();
  EnableMonthlyEditing(!imported);
  if (imported && fImportedLocksCoords) {
    // The service made the year for these coordinates: nothing may move the site away from them.
    EnableCoordEditing(false);
    SetControlsVisible({fGetFromCoordBtn, fGetFromNameBtn, fAcceptPointBtn, fImportGroup, fNewSiteBtn,
                        fExportTableBtn, fExportLineBtn, fImportLineBtn},
                       false);
  }
  if (imported && !fImportedLocksCoords) CheckImportedMeteo();
  TransferController().ClearActualSender();
  fInRefresh = false;
}

void TGeoSiteForm::SyncCoordinates(QWidget* aSender) {
  TGeoSite& s = *fSite;
  const auto sync = [&](double& bAngle, TDmsAngle& bDms, QWidget* aDecimal, QWidget* aDeg, QWidget* aMin,
                        QWidget* aSec, int aMinId, int aSecId) {
    if (aSender == aDeg || aSender == aMin || aSender == aSec)
      bAngle = DmsToDegrees(bDms) * kSiteFormDeg;
    else
      bDms = DegreesToDms(bAngle / kSiteFormDeg);
    // A point typed anew is not the map's point any more (new seconds keep it).
    if (aSender == aDecimal || aSender == aDeg || aSender == aMin) {
      fMapLoaded = false;
      fMapReader.ResetPoint();
      fMapValue[2]->setText(QStringLiteral("--"));
      fMapValue[3]->setText(QStringLiteral("--"));
    }
    if (auto* m = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(aMinId)))
      m->SetValMin(DmsMinuteLowLimit(bDms.Deg));
    if (auto* m = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(aSecId)))
      m->SetValMin(DmsSecondLowLimit(bDms.Deg, bDms.Min));
  };
  sync(s.Latitude, fLat, fLatEdit, fLatDEdit, fLatMEdit, fLatSEdit, kSiteLatMinId, kSiteLatSecId);
  sync(s.Longitude, fLon, fLonEdit, fLonDEdit, fLonMEdit, fLonSEdit, kSiteLonMinId, kSiteLonSecId);
}

void TGeoSiteForm::UpdateModifState() {
  UpdateSiteModifState(*fSite, SiteAtOpen(), fSiteMN.get(), HasSiteFormOption(fOptions, sfoReadOnly),
                       fSourceValMSaved);
}

void TGeoSiteForm::UpdateButtons() {
  const TSiteButtons b = SiteFormButtons(*fSite, fOptions);
  fPrintBtn->setEnabled(b.Print);
  fSaveBtn->setVisible(b.SaveShown);
  fSaveBtn->setEnabled(b.SaveEnabled);
  fCloseBtn->setVisible(b.CloseShown);
  if (b.SaveShown) fCancelBtn->setVisible(true);
  fExportLineBtn->setEnabled(b.Export);
  fExportTableBtn->setEnabled(b.Export);
  SetControlsEnabled({fGetFromCoordBtn, fGetFromNameBtn}, b.LookUps);
  fImportBtn->setEnabled(b.Import);
}

void TGeoSiteForm::UpdateCaption() {
  const TGeoSite& s = *fSite;
  std::error_code ec;
  const bool exists = !s.NomF.empty() && std::filesystem::exists(std::filesystem::path(s.CheminS) / s.NomF, ec);
  setWindowTitle(SiteFormQ(SiteFormCaption(s, exists, SiteFormS(windowTitle()))));
}

void TGeoSiteForm::UpdateWarning() {
  // A site edited for its geography only is not asked its monthly values; a site only looked at is still told
  // what it lacks.
  const bool geographyOnly =
      HasSiteFormOption(fOptions, sfoGeoTabChangeOnly) && !HasSiteFormOption(fOptions, sfoReadOnly);
  const tErrorRec r = SiteFormWarning(*fSite, fDefParam, IsCalledFromMeteoTablesGraphF, geographyOnly);
  const QString text = r.HasErrorOrWarning() ? SiteFormQ(r.EMessage) : QString();
  const QString colour = QStringLiteral("#%1").arg(SiteWarningColorRgb(r), 6, 16, QLatin1Char('0'));
  const bool shown = !text.isEmpty() && !HasSiteFormOption(fOptions, sfoNoWarning);
  for (size_t i = 0; i < 2; ++i) {
    fWarningPanel[i]->setVisible(shown);
    fWarning[i]->setText(text);
    fWarning[i]->setToolTip(text);
    fWarning[i]->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  }
  fShowMapBtn->setVisible(text.isEmpty() && HasSiteFormOption(fOptions, sfoMapTabVisible));
}

void TGeoSiteForm::UpdateGeoTab() {
  TGeoSite& s = *fSite;
  if (s.Region == rnNone && !s.Country.empty()) s.Region = SiteFormRegionOf(s.Country);
  // The legal time's mean lead on solar time over the year.
  const double meanDiff = s.DHLegHSolMoy();
  if (std::isfinite(meanDiff))
    fTimeDiff->setText(UiText("AverDiff", toCapital | toSpaceAfter) + UiText("TimeDiff", toEqualAfter) +
                       SiteFormQ(HoursToHMStr(meanDiff)));
  else
    fTimeDiff->clear();
}

void TGeoSiteForm::UpdateMeteoTab(QWidget* aSender) {
  TGeoSite& s = *fSite;
  for (int r = smrDiffuse; r <= smrRelHum; ++r)
    if (aSender == fRowCheck[static_cast<size_t>(r)]) {
      // The rows in use are the site's defined rows.
      s.SetSiteOption(static_cast<TLieuGeoOptions>(r - 1), fDefParam[static_cast<size_t>(r)]);
    }
  fSiteCommentLabel->setText(SiteCommentText(s));
  const bool paste = HasSiteFormOption(fOptions, sfoPasteBtnsVisible);
  const bool editable = !HasSiteFormOption(fOptions, sfoReadOnly);
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    const bool used = fDefParam[static_cast<size_t>(r)];
    for (int m = 1; m <= 13; ++m)
      if (TTransferControl* t = TransferController().GetTransferControl(SiteCellId(r, m))) t->SetEnabled(used);
    for (int m = 1; m <= 12; ++m) fCells[static_cast<size_t>(r)][static_cast<size_t>(m)]->setVisible(used);
    fYearCell[static_cast<size_t>(r)]->setVisible(used);
    fRowHead[static_cast<size_t>(r)]->setVisible(used);
    fRowUnit[static_cast<size_t>(r)]->setVisible(used);
    if (r <= smrWind) fPasteBtn[static_cast<size_t>(r)]->setVisible(used && paste && editable);
  }
  s.UpdateYearValues();
  UpdateIrradUnits();
  for (int r = 1; r <= kSiteMonthlyRows; ++r) fTotalStr[static_cast<size_t>(r)] = SiteYearCell(s, r, fUnit);
  fYrVarLabel->setVisible(s.YrToYrVariability > 0.1);
  fYrVarLabel->setText(UiText("GlobHor", toCapital) + QLatin1Char(' ') +
                       SiteFormQ(LowerCaseStr(T("YearToYearVariability"))) + QStringLiteral(": ") +
                       SiteFormQ(ReStrCompact(s.YrToYrVariability, 1)) + SiteFormQ(TUnits::UName(uiPCent)));
  UpdatePasteButtons();
}

void TGeoSiteForm::UpdateIrradUnits() {
  TGeoSite& s = *fSite;
  if (fUnit == uiRatio) s.CalculExtraTerrMensuels();
  const int dec = SiteIrradDecimals(fUnit);
  for (int r : {smrGlobal, smrDiffuse}) {
    for (int m = 1; m <= 12; ++m)
      if (auto* t = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(SiteCellId(r, m))))
        t->SetParams(6, dec, 0, 1000, SiteIrradDisplayFactor(s, fUnit, m));
    fRowUnit[static_cast<size_t>(r)]->setText(SiteFormQ(TUnits::UName(fUnit)));
  }
}

void TGeoSiteForm::UpdatePasteButtons() {
  if (!HasSiteFormOption(fOptions, sfoPasteBtnsVisible) || fSite == nullptr) return;
  const bool twelve = PastedNumberCount(SiteFormS(QGuiApplication::clipboard()->text())) >= 12;
  for (int r = smrGlobal; r <= smrWind; ++r) fPasteBtn[static_cast<size_t>(r)]->setEnabled(twelve);
}

void TGeoSiteForm::UpdateMapTab() {
  // The page tells its state and its point by events (site_map.h): no timer polls it, so the polling's waiting
  // texts ("MapNotReady", "PleaseWait ...", "NewSiteCoordinates") have no moment to be shown.
  if (fMap == nullptr) return;
  if (HasSiteFormOption(fOptions, sfoMapTabVisible) && fTabs->currentWidget() == fMapTab && !fMapLoaded &&
      fMap->State() != msNotBuilt) {
    const TGeoSite& s = *fSite;
    const double lat = std::isfinite(s.Latitude) && s.Latitude != -9999 ? s.Latitude / kSiteFormDeg : 0.0;
    const double lon = std::isfinite(s.Longitude) && s.Longitude != -9999 ? s.Longitude / kSiteFormDeg : 0.0;
    fMap->Load(lat, lon);
    fMapLoaded = true;
    SetHtmlInputValue(QStringLiteral("SiteLatValue"), *fMap, fLatEdit->text());
    SetHtmlInputValue(QStringLiteral("SiteLngValue"), *fMap, fLonEdit->text());
    SetHtmlInputValue(QStringLiteral("UpdateCounterValue"), *fMap, QStringLiteral("1"));
  }
  switch (fMap->State()) {
    case msNotBuilt: fMapInfo->setText(UiText("MapNotBuiltIn", toCapital)); break;
    case msOffline:
      fMapInfo->setText(UiText("GoogleMapNotAvailable"));
      if (!fMapOfflineLogged) WriteLogMsg("Can not access Interactive Map", "TLieuGeogrForm", "LoadMap()", ltErr);
      fMapOfflineLogged = true;
      break;
    case msLoading: fMapInfo->setText(UiText("UpdatingGeoData", toCapital) + QStringLiteral(" ...")); break;
    case msReady:
      if (fMapInfo->text() == UiText("UpdatingGeoData", toCapital) + QStringLiteral(" ...") ||
          fMapInfo->text() == UiText("GoogleMapNotAvailable"))
        fMapInfo->setText(UiText("GoogleMapInstructions", toCapital));
      break;
  }
  fAcceptPointBtn->setEnabled(fMapReader.PointComplete() && !HasSiteFormOption(fOptions, sfoReadOnly));
}

void TGeoSiteForm::UpdateImportSources() {
  TSiteSources src = SiteImportSources(*fSite, CreateMeteonormClient()->IsAvailable(), fSolcastCover,
                                       fSolarAnywhereCover);
  fNSRDBDataSet = src.NSRDBDataSet;
  QStringList notes;
  if (!CreateMeteonormClient()->IsAvailable())
    notes << UiText("OutsideGeneratorUnavailable", toCapital);
  for (tSiteImportSource s : {sisSolcast, sisSolarAnywhere, sisSolargis}) {
    if (SiteFormServiceDialogs().count(s) == 0) {
      src.Enabled[static_cast<size_t>(s)] = false;
    }
  }
  if (SiteFormServiceDialogs().empty()) notes << UiText("ServiceDialogsNotYet", toCapital);
  for (int s = sisMeteonorm; s <= sisSolargis; ++s) {
    QRadioButton* b = fSourceBtn[static_cast<size_t>(s)];
    const bool on = s == sisMeteonorm ? CreateMeteonormClient()->IsAvailable() : fImportBtn->isEnabled() && src.Enabled[static_cast<size_t>(s)];
    b->setEnabled(on || (s <= sisPVGIS && s != sisMeteonorm));
  }
  fSourceBtn[sisMeteonorm]->setToolTip(CreateMeteonormClient()->IsAvailable()
                                           ? QString::fromStdString(T("MeteoInterpolatedbyMN", {kMeteonormVersion}))
                                           : UiText("OutsideGeneratorUnavailable", toCapital));
  fSourceNote->setText(notes.join(QLatin1Char('\n')));
  fPVGISVersionBox->setEnabled(fImportSource == sisPVGIS);
  RowCaption(fPVGISVersionBox)->setEnabled(fImportSource == sisPVGIS);
}

void TGeoSiteForm::EnableCoordEditing(bool aEnable) {
  const bool e = aEnable && !HasSiteFormOption(fOptions, sfoReadOnly);
  SetControlsEnabled({fLatEdit, fLatDEdit, fLatMEdit, fLatSEdit, fLonEdit, fLonDEdit, fLonMEdit, fLonSEdit, fAltEdit,
                      fTZoneEdit},
                     e);
}

void TGeoSiteForm::EnableMonthlyEditing(bool aEnable) {
  const bool e = aEnable && !HasSiteFormOption(fOptions, sfoReadOnly);
  SetControlsEnabled({fSourceEdit, fRowCheck[smrDiffuse], fRowCheck[smrWind], fRowCheck[smrLinke],
                      fRowCheck[smrRelHum]},
                     e);
  for (int r = 1; r <= kSiteMonthlyRows; ++r) {
    const bool used = fDefParam[static_cast<size_t>(r)];
    for (int m = 1; m <= 12; ++m) fCells[static_cast<size_t>(r)][static_cast<size_t>(m)]->setEnabled(e && used);
    if (r <= smrWind && !e) fPasteBtn[static_cast<size_t>(r)]->setVisible(false);
  }
}

bool TGeoSiteForm::ReadBack() { return TransferController().RestoreVariables() == 0; }



int TGeoSiteForm::Tell(const QString& aText, const QString& aTitle, int aFlags) {
  // A message is a sentence, whichever text opens it (many of the texts it is made of run on inside a sentence).
  const QString text = SiteFormQ(CapitalizeStr(SiteFormS(aText)));
  if (Ask) return Ask(text, aTitle, aFlags);
  return MessageBoxSafe(SiteFormS(text), SiteFormS(aTitle), static_cast<uint16_t>(aFlags));
}

// ---------------------------------------------------------------------------------------------------------------
// Handlers of the geographic tab

void TGeoSiteForm::OnNewSite() {
  // A new site is what Cancel leaves too.
  for (TGeoSite* s : {fSite, fSiteCopy->Kept(), fSiteMN.get()}) {
    if (s == nullptr) continue;
    s->InitInst();
    s->Latitude = s->Longitude = 0;
    s->Altitude = 0;
  }
  fSite->SetNewObj();
  DropStagedMeteo();
  TransferController().ClearActualSender();
  fAllRowsInUse = true;
  LoadDefParam();
  if (fTabs->indexOf(fMapTab) >= 0) fTabs->setCurrentWidget(fMapTab);
  EnableMonthlyEditing(true);
  EnableCoordEditing(true);
  Refresh();
}

void TGeoSiteForm::OnCountryChanged() {
  if (!ReadBack()) return;
  TransferController().SetActualSender(fCountryBox);
  if (fSiteList != nullptr) fSite->Region = fSiteList->SetRegionFromCountry(fSite->Country);
  if (fSite->Region == rnNone || fSiteList == nullptr) fSite->Region = SiteFormRegionOf(fSite->Country);
  Refresh();
}

void TGeoSiteForm::OnGetFromCoord() {
  if (!ReadBack()) return;
  TGeoSite probe;
  probe.CopyPartial(2, *fSite);
  tErrorRec r;
  double alt = 0, tz = 0;
  bool hasAlt = false, hasTz = false;
  if (!RunWebLookUp(this, [&] {
        r = GetNearbySite(probe, HttpClient);
        hasAlt = r.HasNoFatalError() && GetAltitude(probe, alt, HttpClient).HasNoFatalError();
        hasTz = r.HasNoFatalError() && TimeZoneFromWeb(probe, tz, HttpClient).HasNoFatalError();
        return true;
      }))
    return;
  if (!r.HasNoFatalError()) {
    Tell(SiteFormQ(r.EMessage), UiText("GetFromCoord", toCapital), 48);
    return;
  }
  TGeoSite& s = *fSite;
  if (!probe.SiteName.empty() && probe.SiteName != s.SiteName) {
    bool replace = true;
    if (!TrimSpaces(s.SiteName).empty())
      replace = Tell(SiteFormQ(T("CmpCurrentSite", {std::string_view(s.SiteName)}) + "\n" +
                               T("NewSiteNameFound", {std::string_view(probe.SiteName)}) + "\n" +
                               T("ReplaceOldConfirm")),
                     UiText("SiteName", toCapital), 4) == 6;
    if (replace) s.SiteName = probe.SiteName;
  }
  if (!probe.Country.empty()) {
    s.Country = probe.Country;
    s.Region = SiteFormRegionOf(s.Country);
  }
  if (hasAlt && std::fabs(alt - s.Altitude) > 1 && alt > SiteAltitudeMin() && alt < SiteAltitudeMax()) s.Altitude = alt;
  if (hasTz && tz >= -13 && tz <= 13) s.TimeZone = tz;
  // The NSRDB data set is worked out again for the new point by the refresh (UpdateImportSources): a "none" of
  // the old point is not kept, as its reset to "init" would ask.
  Refresh();
}

void TGeoSiteForm::OnGetFromName() {
  if (!ReadBack()) return;
  double lat = 0, lon = 0, alt = 0, tz = 0;
  bool hasAlt = false, hasTz = false;
  std::string full;
  tErrorRec r;
  TGeoSite probe;
  if (!RunWebLookUp(this, [&] {
        r = GetCoordinates(fSite->SiteName, lat, lon, full, HttpClient);
        if (!r.HasNoFatalError()) return true;
        probe.Latitude = lat;
        probe.Longitude = lon;
        hasAlt = GetAltitude(probe, alt, HttpClient).HasNoFatalError();
        hasTz = TimeZoneFromWeb(probe, tz, HttpClient).HasNoFatalError();
        return true;
      }))
    return;
  if (!r.HasNoFatalError()) {
    Tell(SiteFormQ(r.EMessage), UiText("GetFromName", toCapital), 48);
    return;
  }
  TGeoSite& s = *fSite;
  if (std::fabs(lat) <= 90 * kSiteFormDeg) s.Latitude = lat;
  if (lon > -180 * kSiteFormDeg && lon <= 180 * kSiteFormDeg) s.Longitude = lon;
  if (hasAlt && std::fabs(alt - s.Altitude) > 1 && alt > SiteAltitudeMin() && alt < SiteAltitudeMax()) s.Altitude = alt;
  if (hasTz && tz >= -13 && tz <= 13) s.TimeZone = tz;
  fMapLoaded = false;
  Refresh();
}

// ---------------------------------------------------------------------------------------------------------------
// Imports

bool TGeoSiteForm::AskOverwrite(const QString& aIntro) {
  // A site that already holds complete, plausible monthly values is overwritten only when the user agrees.
  if (fSite->VerifSite(kSiteCheckComplete & ~0xFF).HasErrorOrWarning()) return true;
  return Tell(aIntro + QStringLiteral("\n\n") + UiText("DoYouReallyWantOverwrite", toCapital),
              UiText("Information", toCapital), 36) == 6;
}

void TGeoSiteForm::OnImportMeteo() {
  if (!ReadBack()) return;
  // Whatever fails or is cancelled leaves the site as it was.
  TGeoSite backup;
  backup.CopyInst(*fSite);
  tErrorRec r;
  switch (fImportSource) {
    case sisMeteonorm: r = ImportMeteonorm(); break;
    case sisNASA: r = ImportNASA(); break;
    case sisPVGIS:
    case sisNSRDB: r = ImportWebYear(static_cast<tSiteImportSource>(fImportSource)); break;
    default: r = ImportByServiceDialog(static_cast<tSiteImportSource>(fImportSource)); break;
  }
  if (r.HasNoFatalError()) {
    if (fTabs->indexOf(fMeteoTab) >= 0) fTabs->setCurrentWidget(fMeteoTab);
    fAllRowsInUse = false;
    // The imported values' derived rows (the extraterrestrial one for the site's latitude); a refused import leaves
    // the site untouched.
    if (fSite->isEqual(backup) != 0) fSite->UpdateCalcul();
    LoadDefParam();
  } else {
    fSite->CopyInst(backup);
    if (r.ErrCode != efGEN_Abort) {
      // A web service without data for the place: the box's Help button opens the page on the services' coverage.
      const bool coverage = (fImportSource == sisPVGIS || fImportSource == sisNSRDB) &&
                            (r.ErrCode == efIMP_PVGIS_NoData || r.ErrCode == efIMP_NSRDB_NoData);
      if (coverage) ThreadGlobalVars().WMHelpSection = kSiteImportHelpTopic;
      Tell(SiteFormQ(r.EMessage), UiText("MeteoDataImport", toCapital) + QLatin1Char(' ') + UiText("Error", toCapital),
           coverage ? 16432 : 48);
    }
  }
  Refresh();
}

const std::string& TGeoSiteForm::StagingDir() {
  // An imported year is written into a staging folder of the dialog's own: it joins the user's data only on Save.
  if (fStagingDir.empty()) {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) /
                     ("tarvik_site_import_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir, ec);
    fStagingDir = dir.string();
  }
  return fStagingDir;
}

tErrorRec TGeoSiteForm::ImportMeteonorm() {
  tErrorRec r;
  if (!AskOverwrite(SiteFormQ(T("LoadMeteonorm", {std::string_view(kMeteonormVersion)}, toCapital)) +
                    QStringLiteral(". \n\n") + UiText("MeteonormProvides", toCapital) + QStringLiteral(". "))) {
    // Keeping the site's own values is no failure: nothing imported, the monthly tab shows them.
    return r;
  }
  // The outside generator makes the site's year: the meteo object prepares the request (its synthetic options,
  // the generator's year, the site's source) and receives the hours and the generator's monthly values.
  TMeteo meteo;
  {
    const TBusyCursor busy;  // the outside generator works on this thread
    r = meteo.GetMeteonormDLL(fSite, {}, tRegionType::rtOpen);
  }
  if (r.HasFatalError()) return r;
  // The site becomes the year's own, under its default name; the year's site names the site's file and source.
  TGeoSite work;
  work.CopyInst(meteo.SiteMet);
  work.NomF = work.NomFDefault();
  meteo.SiteMet.SourceValM = work.NomF + " -- " + work.SourceValM;
  meteo.NomF = meteo.NomFDefault();
  meteo.Comment = meteo.SiteM + ";" + meteo.SourceM + ";" + meteo.TypeM;
  meteo.SetObjectEdited();
  const std::string staging = StagingDir();
  const tErrorRec w = meteo.WriteObj(meteo.NomF, staging);
  if (w.HasFatalError()) return w;
  TakeImportedYear(work, (std::filesystem::path(staging) / meteo.NomF).string());
  return r;
}

void TGeoSiteForm::TakeImportedYear(const TGeoSite& aSite, const std::string& aStagedMeteo) {
  DropStagedMeteo();
  fStagedMeteo = aStagedMeteo;
  fImportedLocksCoords = false;
  // A new site stays new with its imported year (the year is joined to it when it is first saved); it is edited,
  // so that closing the dialog offers to save the site with its year.
  const bool wasNew = fSite->IsNewObj();
  fSite->CopyInst(aSite);
  if (wasNew) fSite->SetNewObj();
  fSite->SetObjectEdited();
  fSiteMN->CopyInst(*fSite);
  fImportedSite = std::make_unique<TGeoSite>();
  fImportedSite->CopyInst(*fSite);
}

tErrorRec TGeoSiteForm::ImportNASA() {
  tErrorRec r;
  const QString intro = UiText("ImportNASAOver", toCapital | toPointAfter) + QStringLiteral("\n\n") +
                        UiText("NASANotBestData", toCapital | toCommaAfter) + UiText("NASACoversWorld") + QLatin1Char('.');
  // The grid gives every monthly row at once: whatever the site holds already is overwritten only when the user
  // agrees, a site without values is only told where they come from.
  const bool empty = fSite->GlobalM[13] < 10.0 && !fSite->IsValidTemp();
  if (empty) {
    Tell(intro, UiText("Information", toCapital), 64);
  } else if (Tell(intro + QStringLiteral("\n\n") + UiText("DoYouReallyWantOverwrite", toCapital),
                  UiText("Information", toCapital), 36) != 6) {
    // Keeping the site's own values is no failure: nothing imported, the monthly tab shows them.
    return r;
  }
  std::string message;
  TGeoSite work;
  work.CopyInst(*fSite);
  int code = 0;
  {
    const TBusyCursor busy;  // the grid is read on this thread
    code = ReadNASA_New(work, message, 0);
  }
  if (code != 0) {
    r.SetError(efIMP_ImportAborted);
    // The grid's own reason (a file missing, a cell without values) is what the user can act on.
    if (!message.empty()) r.EMessage += "\n" + message;
    return r;
  }
  work.SetSourceType(tSourceTypeMet::stNASA);
  work.SourceValM = SourceValMDefault(work);
  work.NomF = work.NomFDefault();
  for (TLieuGeoOptions o : {lgoWindMDef, lgoLinkeMDef, lgoRelHumMDef}) work.SetSiteOption(o, false);
  fSite->CopyInst(work);
  // Marked edited rather than cleared: the imported values are not in the site's file yet, and the dialog offers the
  // save only for an edited site.
  fSite->SetObjectEdited();
  fSiteMN->CopyInst(*fSite);
  DropStagedMeteo();
  return r;
}

tErrorRec TGeoSiteForm::ImportWebYear(tSiteImportSource aSource) {
  tErrorRec r;
  const QString service = aSource == sisPVGIS ? QStringLiteral("PVGIS v5 API") : QStringLiteral("NREL NSRDB API");
  // A place no NSRDB data set covers is told before anything is asked.
  if (aSource == sisNSRDB && fNSRDBDataSet.empty()) {
    r.SetError(efIMP_NSRDB_NoData);
    return r;
  }
  if (!AskOverwrite(UiText("LoadTMY", toCapital) + QLatin1Char('\n') + service + QStringLiteral("\n\n") +
                    UiText("APIRequiresConnection", toCapital))) {
    // Keeping the site's own values is no failure: nothing imported, the monthly tab shows them.
    return r;
  }
  TGeoSite asked;
  asked.CopyInst(*fSite);
  const tPVGISDBVer version = static_cast<tPVGISDBVer>(fPVGISVersion);
  const std::string dataSet = fNSRDBDataSet;
  const std::string staging = StagingDir();
  IHttpClient* client = HttpClient;
  TSiteWebImport result;
  // On a worker under a progress window rather than on the interface thread under the hourglass: the service may
  // take minutes to answer, and the window keeps the program painting and lets the user abort the request.
  TThreadProgressForm progress(this, UiText("MeteoDataImport", toCapital));
  if (OnImportProgress) OnImportProgress(progress);
  const int run = progress.Run([&](TProgressSink& aSink) {
    const TImportProgress step = [&aSink](double aFraction, const std::string& aText) {
      return aSink.Update(aFraction, aText);
    };
    aSink.Update(0.0, T("LoadTMY", toCapital));
    if (aSink.AbortRequested()) return false;
    result = aSource == sisPVGIS ? ImportPVGISTypicalYear(asked, version, staging, client, step)
                                 : ImportNSRDBTypicalYear(asked, dataSet, staging, client, step);
    if (!aSink.Update(1.0, {})) return false;
    return result.Error.HasNoFatalError();
  });
  if (run == trAborted || (run != trDone && result.Error.HasNoFatalError())) {
    if (!result.StagedMeteo.empty()) {
      std::error_code ec;
      std::filesystem::remove(result.StagedMeteo, ec);
    }
    r.SetError(efGEN_Abort);
    return r;
  }
  if (result.Error.HasFatalError() || result.Site == nullptr) return result.Error;
  TakeImportedYear(*result.Site, result.StagedMeteo);
  return r;
}

tErrorRec TGeoSiteForm::ImportByServiceDialog(tSiteImportSource aSource) {
  tErrorRec r;
  const auto found = SiteFormServiceDialogs().find(aSource);
  if (found == SiteFormServiceDialogs().end()) {
    r.SetError(efGEN_Abort);
    return r;
  }
  const QString service = aSource == sisSolcast ? QStringLiteral("Solcast API: ") + UiText("SolcastInfo", toCapital)
                          : aSource == sisSolarAnywhere ? QStringLiteral("SolarAnywhere\u00ae API")
                                                        : QStringLiteral("Solargis API");
  if (!AskOverwrite(UiText("LoadTMY", toCapital) + QLatin1Char('\n') + service + QStringLiteral("\n\n") +
                    UiText("APIRequiresConnection", toCapital))) {
    // Keeping the site's own values is no failure: nothing imported, the monthly tab shows them.
    return r;
  }
  // The account services say whether they cover the point once per coordinate, on a worker.
  TCoverageCache* cache = aSource == sisSolcast ? &fSolcastCover : aSource == sisSolarAnywhere ? &fSolarAnywhereCover : nullptr;
  if (cache != nullptr && cache->Known(*fSite) < 0) {
    TThreadProgressForm progress(this, UiText("MeteoDataImport", toCapital));
    TGeoSite probe;
    probe.CopyInst(*fSite);
    progress.Run([&](TProgressSink&) { return cache->Covers(probe); });
  }
  if (cache != nullptr && cache->Known(*fSite) != 1) {
    r.SetError(efIMP_NoDataImported);
    return r;
  }
  TGeoSite work;
  work.CopyInst(*fSite);
  std::string path;
  if (found->second(this, work, path) != mrOk) {
    r.SetError(efGEN_Abort);
    return r;
  }
  // The account services' year is written at once to the meteo folder under its default name and listed; the
  // site's Save then only offers to rename it. The service's own copy goes.
  std::unique_ptr<TObjPV> read;
  const tErrorRec rr = ReadObjetPV(pvMeteo, path, read);
  {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(std::filesystem::path(path).parent_path(), ec);  // its folder, when left empty
  }
  auto* meteo = dynamic_cast<TMeteo*>(read.get());
  if (rr.HasFatalError() || meteo == nullptr) {
    if (rr.HasFatalError()) return rr;
    r.SetError(efIMP_NoDataImported);
    return r;
  }
  meteo->NomF = meteo->NomFDefault();
  meteo->NomFSource = work.NomF;
  meteo->Comment = meteo->SiteM + ";" + meteo->SourceM + ";" + meteo->TypeM;
  const std::string folder = ObjPVTypeDir(pvMeteo);
  const std::string written = (std::filesystem::path(folder) / meteo->NomF).string();
  // The previous year goes only once this one is written: a failed write leaves it with the site restored.
  if (const tErrorRec w = meteo->WriteObj(meteo->NomF, folder); w.HasFatalError()) return w;
  int lastMeteo = 0;
  if (!fWrittenYear.empty() && fWrittenYear == written) {
    // Written over the previous year of the same name: that file is this one now, not one to remove.
    lastMeteo = fLastMeteoBeforeYear;
    fWrittenYear.clear();
    fStagedMeteo.clear();
    fImportedSite.reset();
  } else {
    DropStagedMeteo();
    lastMeteo = InitVar ? InitVar->LastMeteo : 0;
  }
  if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) {
    const int k = list->AddFromNomFich(meteo->NomF);
    if (InitVar && k > 0) InitVar->LastMeteo = k;
  }
  fStagedMeteo = written;
  fWrittenYear = fStagedMeteo;
  fLastMeteoBeforeYear = lastMeteo;
  fImportedLocksCoords = true;
  const bool wasNew = fSite->IsNewObj();
  fSite->CopyInst(work);
  if (wasNew) fSite->SetNewObj();
  fSite->SetObjectEdited();
  return r;
}

void TGeoSiteForm::RemoveUnkeptWrittenYear() {
  if (fWrittenYear.empty()) return;
  const std::string path = std::exchange(fWrittenYear, {});
  if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) {
    const int k = list->NoObjetFich(std::filesystem::path(path).filename().string());
    if (k > 0) list->RemoveFromList(k);
    if (InitVar && k > 0 && InitVar->LastMeteo == k) InitVar->LastMeteo = fLastMeteoBeforeYear;
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void TGeoSiteForm::DropStagedMeteo() {
  fImportedSite.reset();
  // The account services write their year into the meteo folder at once, so that the services' temporary copy can
  // go; but a Cancel (or a later import in its place) must leave nothing the user did not keep by OK.
  if (!fWrittenYear.empty() && fWrittenYear == fStagedMeteo) RemoveUnkeptWrittenYear();
  if (fStagedMeteo.empty()) return;
  std::error_code ec;
  if (!fStagingDir.empty() && std::filesystem::path(fStagedMeteo).parent_path() == std::filesystem::path(fStagingDir))
    std::filesystem::remove(fStagedMeteo, ec);
  fStagedMeteo.clear();
}

// A year imported for a point and then moved away from it would be saved as the new place's meteo: the user
// either drops the import (the site keeps its name and the new coordinates, its monthly values cleared) or takes
// the imported place back.
void TGeoSiteForm::CheckImportedMeteo() {
  constexpr double kMovedKm = 1.0;
  if (!fImportedSite || fSite->DistanceSite(*fImportedSite) <= kMovedKm) return;
  const QString text = QString::fromStdString(T("GeoCoordChangedInvalidate", {std::string("1")})) +
                       QStringLiteral("\n\n") + UiText("AreYouSureToProceed", toCapital);
  if (Tell(text, UiText("Info", toCapital), 36) == 6) {
    TGeoSite& s = *fSite;
    const std::string name = s.SiteName, country = s.Country;
    const double latitude = s.Latitude, longitude = s.Longitude, altitude = s.Altitude, timeZone = s.TimeZone;
    const tRegion region = s.Region;
    DropStagedMeteo();
    s.InitInst();
    s.SiteName = name;
    s.Country = country;
    s.Region = region;
    s.Latitude = latitude;
    s.Longitude = longitude;
    s.Altitude = altitude;
    s.TimeZone = timeZone;
    s.SetNewObj();
    s.SetObjectEdited();
    fSiteMN->CopyInst(s);
    EnableMonthlyEditing(true);
    UpdateModifState();
    UpdateButtons();
    UpdateCaption();
  } else {
    const std::string source = SiteSourceTextToKeep(*fSite, fSourceValMSaved);
    fSite->CopyInst(*fImportedSite);
    fSite->SourceValM = source;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The monthly tab

void TGeoSiteForm::OnPaste(int aRow) {
  if (!ReadBack()) return;
  const std::string text = SiteFormS(QGuiApplication::clipboard()->text());
  TGeoSite& s = *fSite;
  tErrorRec r;
  switch (aRow) {
    case smrGlobal: r = ReadGlobHList(s, text, fUnit, false); break;
    case smrDiffuse: r = ReadDiffHList(s, text, fUnit, false); break;
    case smrTemp: r = ReadTempList(s, text, false); break;
    case smrWind: r = ReadWindList(s, text, false); break;
    default: return;
  }
  if (r.HasErrorOrWarning()) {
    QString detail = r.ErrCode == efGEN_InvalidClipB
                         ? UiText("Pleasecopy12Values", toCapital) + QLatin1Char('\n') + UiText("FromExternalProgram")
                         : SiteFormQ(r.EMessage);
    Tell(UiText("ClipboardContentsNotValid", toCapital | toPointAfter) + QStringLiteral("\n\n") + detail,
         UiText("Information", toCapital), 64);
  }
  Refresh();
}

void TGeoSiteForm::OnExport(bool aTable) {
  if (!ReadBack()) return;
  const TGeoSite& s = *fSite;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string text = s.SetToString();
  if (aTable) text = s.SetToTableString(uikWh_m2);
  QGuiApplication::clipboard()->setText(SiteFormQ(text));
  QApplication::restoreOverrideCursor();
  const QString how = aTable ? UiText("YouCanPasteThemInEXCEL", toCapital)
                             : UiText("YouCanOpenExcelFile", toCapital) +
                                   QStringLiteral("  \"...Data\\Other\\Components.xls\"  ") + UiText("OrAnyTextFile") +
                                   QStringLiteral(", ") + UiText("AndPasteItAsLine");
  Tell(UiText("FullMeteoDataCopied", toCapital) + QStringLiteral(" \n\n") + how + QStringLiteral("\n\n") +
           UiText("InExcelUseDataConvert", toCapital),
       UiText("Information", toCapital), 64);
}

void TGeoSiteForm::OnImportLine() {
  const std::string text = SiteFormS(QGuiApplication::clipboard()->text());
  TGeoSite& s = *fSite;
  const tErrorRec r = s.GetFromString(text);
  QString msg;
  int flags = 48;
  const bool imported = r.ErrCode == ecNone || r.ErrCode == eiGEN_Info;
  switch (r.ErrCode) {
    case ecNone:
    case eiGEN_Info:
      msg = SiteFormQ(T("DataFor", {std::string_view(s.SiteName)}) + " " + T("ImportedWithSuccess"));
      flags = 64;
      break;
    case efIOF_EmptyLine:
    case efIOF_NoData:
    case efGEN_Error:
      msg = UiText("ClipbEmptyOrNotComplete", toCapital) + QStringLiteral("\n\n") +
            UiText("PleaseSelectAndCopy", toCapital | toExclamAfter);
      break;
    case efGEN_InvalidNumericFormat:
      msg = UiText("ClipbNoValidSiteData", toCapital) + QStringLiteral("\n\n") +
            UiText("PleaseSelectAndCopy", toCapital | toExclamAfter);
      break;
    case efGEN_FieldReadError:
    case efSIT_DefLatitude:
      msg = SiteFormQ(T("DataFor", {std::string_view(s.SiteName)}) + " : " + T("ReadError"));
      break;
    default:
      // The record's own message, where no text of the import's is given: an empty box would not say what failed.
      msg = SiteFormQ(r.EMessage);
      break;
  }
  if (flags == 48)
    msg += QStringLiteral("\n\n") + UiText("ForGettingCorrectFormat", toCapital | toCommaAfter) +
           UiText("YouCanExportAsTemplate");
  if (imported) {
    const tErrorRec check = s.VerifMonthlyValues(kSiteCheckMonthly | (1 << 17));
    if (check.HasErrorOrWarning())
      msg += QStringLiteral("\n\n") + UiText("ValuesNotQuiteSatisfactory", toCapital | toColonAfter) +
             QLatin1Char('\n') + SiteFormQ(check.EMessage);
  }
  Tell(msg, UiText("ImportingGeogrSite"), flags);
  TransferController().ClearActualSender();
  fAllRowsInUse = false;
  LoadDefParam();
  s.SetObjectEdited();
  Refresh();
}

bool TGeoSiteForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The arrows move among the month cells (an edit would keep left and right for its cursor).
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
      for (int r = 1; r <= kSiteMonthlyRows; ++r)
        for (int m = 1; m <= 12; ++m)
          if (fCells[static_cast<size_t>(r)][static_cast<size_t>(m)] == aWatched) {
            const tSiteArrow a = key == Qt::Key_Up     ? saUp
                                 : key == Qt::Key_Down ? saDown
                                 : key == Qt::Key_Left ? saLeft
                                                       : saRight;
            const TSiteCell to = SiteArrowTarget({r, m}, a, fDefParam);
            TransferController().ControlExit(fCells[static_cast<size_t>(r)][static_cast<size_t>(m)]);
            // A hidden target keeps the focus where it is.
            SetFocusSafe(fCells[static_cast<size_t>(to.Row)][static_cast<size_t>(to.Month)]);
            return true;
          }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------------------------------------------------------
// The map tab

void TGeoSiteForm::OnMapChanged() {
  const auto input = [this](const char* aName) {
    return SiteFormS(GetHtmlInputValue(QString::fromLatin1(aName), *fMap));
  };
  const TMapPageReader::TResult r = fMapReader.Update(input("LatValue"), input("LngValue"), input("AltValue"),
                                                      input("LocValue"), input("CountryValue"), input("TimezoneValue"));
  if (r.PushCoords) {
    SetHtmlInputValue(QStringLiteral("LatValue"), *fMap, SiteFormQ(r.PushLat));
    SetHtmlInputValue(QStringLiteral("LngValue"), *fMap, SiteFormQ(r.PushLng));
    fMapInfo->setText(UiText("GoogleMapInstructions", toCapital));
  }
  const TMapPoint& p = fMapReader.Point();
  const std::string* values[6] = {&p.Loc, &p.Country, &p.Lat, &p.Lng, &p.Alt, &p.Tz};
  for (size_t i = 0; i < 6; ++i) fMapValue[i]->setText(SiteFormQ(*values[i]));
  UpdateMapTab();
}

void TGeoSiteForm::OnAcceptPoint() {
  if (!fMapReader.PointComplete()) return;
  // The accepted point becomes the site; the copies of the opening stay, so that Cancel still gives it back.
  TGeoSite& s = *fSite;
  const bool wasNew = s.IsNewObj();
  s.InitInst();
  if (wasNew) s.SetNewObj();
  fMapReader.AcceptInto(s);
  LoadDefParam();
  TransferController().SetActualSender(fAcceptPointBtn);
  if (fTabs->indexOf(fGeoTab) >= 0) {
    fInRefresh = true;  // the page change must not refresh before the sender is seen
    fTabs->setCurrentWidget(fGeoTab);
    fInRefresh = false;
  }
  TransferController().SetActualSender(fAcceptPointBtn);
  Refresh();
  fImportCoordLabel->setVisible(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Closing and saving

void TGeoSiteForm::OnClose() {
  if (!ReadBack()) return;
  if (InitVar && fSiteList != nullptr && !fSite->NomF.empty()) {
    InitVar->LastSite = fSiteList->NoObjetFich(fSite->NomF);
    InitVar->LastRegion = fSite->Region;
  }
  // The edited values stay in the caller's site, unsaved.
  done(mrCancel);
}

void TGeoSiteForm::closeEvent(QCloseEvent* aEvent) {
  // The close box only leaves: the caller's site keeps the values edited, unsaved, as after Close but without the
  // preferences Close sets; a year imported meanwhile goes with the dialog.
  aEvent->ignore();
  done(mrCancel);
}

void TGeoSiteForm::RevertModel() {
  // The site comes back whole (the framework's copy); the meteo files staged for it go.
  DropStagedMeteo();
}

int TGeoSiteForm::CanClose() {
  TGeoSite& s = *fSite;
  s.Comment = s.SiteName + ";" + s.Country + ";" + RegionText(s.Region);
  const tErrorRec geo = s.VerifSite(kSiteCheckGeography);
  if (geo.HasErrorOrWarning()) {
    Tell(SiteFormQ(geo.EMessage), UiText("Error", toCapital), 48);
    const std::map<int, int> fields = {{efSIT_DefSiteName, kSiteNameId},   {efSIT_DefCountry, kSiteCountryId},
                                       {efSIT_DefRegion, kSiteRegionId},   {efSIT_DefLatitude, kSiteLatId},
                                       {efSIT_DefLongitude, kSiteLonId},   {efSIT_DefAltitude, kSiteAltId},
                                       {efSIT_DefTimeZone, kSiteTZoneId}};
    if (const auto f = fields.find(geo.ErrCode); f != fields.end()) ShowAndFocusTransferControl(f->second);
    return mrNone;
  }
  if (!HasSiteFormOption(fOptions, sfoGeoTabChangeOnly)) {
    bool ok = true;
    // Blanks alone name no source either.
    if (TrimSpaces(s.SourceValM).empty()) {
      Tell(UiText("Caution", toCapital) + QStringLiteral(" !\n") + UiText("MeteoSourceNotDefined", toCapital) +
               QLatin1Char('.'),
           UiText("Error", toCapital), 48);
      ShowAndFocusTransferControl(kSiteSourceTextId);
      ok = false;
    }
    s.UpdateCalcul();
    // A new site is checked too: never saved, nothing yet vouches for its monthly values. A missing source text
    // does not stop the check: its box follows the source's.
    if (s.NeedsSaving() || s.IsNewObj()) {
      const tErrorRec m = s.VerifMonthlyValues(kSiteCheckMonthly);
      if (m.HasErrorOrWarning()) {
        Tell(SiteFormQ(m.EMessage), UiText("Error", toCapital), 48);
        // The cell of the month found wrong, in its own row.
        const int row = SiteMonthlyRowOfFinding(m.ErrCode);
        if (row != 0) ShowAndFocusTransferControl(SiteCellId(row, std::clamp(m.IValue, 1, 12)));
        ok = false;
      }
    }
    if (!ok) return mrNone;
  }
  // Saving.
  s.ResetModifVal();
  // Ending with OK makes the year an account service wrote at its import the user's.
  if (!fSavingAllowed) {
    s.NomF = s.NewNomF();
    fWrittenYear.clear();
    return mrOk;
  }
  s.NomF = s.NomFDefault();
  if (s.isSourceType(tSourceTypeMet::stNREL_NSRDBTMY) || s.isSourceType(tSourceTypeMet::stPVGISweb))
    s.NomF = RenameTypicalYear1990(s.NomF);
  // The site file keeps no source kind: the import's is taken before the saved file is read back.
  const tSourceTypeMet source = s.GetSourceType();
  if (!SaveSiteFile()) return mrCancel;
  fWrittenYear.clear();
  if (fSiteList != nullptr) {
    const int k = fSiteList->AddToList(&s);
    if (InitVar) {
      InitVar->LastSite = k;
      if (s.Country != fCountryIN) InitVar->LastRegion = rnCountries;
    }
  }
  if (!fStagedMeteo.empty()) {
    SaveImportedMeteo(source);
    DropStagedMeteo();
  } else if (!s.AreEqualValues(SiteAtOpen())) {
    if (Tell(UiText("SiteModifAskRegenSynth", toCapital), UiText("Info", toCapital), 36) == 6) {
      TGenerSynthe gen;
      gen.InitInst(&s);
      auto meteo = CreateSynthMeteo(gen);
      (void)ExecuteGeneration(gen, *meteo, tRegionType::rtOpen, true);
    }
  }
  return mrOk;
}

namespace {

// The account services write their year themselves, before the site is saved.
bool SiteMeteoAlreadyWritten(tSourceTypeMet aSource) {
  using enum tSourceTypeMet;
  return aSource == stSolcast || aSource == stSolarAnywhereAPI || aSource == stSolargisAPI;
}

// The question that offers to save the year imported with a site, by the site's source: the generated years, the
// typical years of the free services, those of the account services (already written, under a name given here).
QString ImportedMeteoQuestion(tSourceTypeMet aSource, const std::string& aMeteoName) {
  using enum tSourceTypeMet;
  const QString save = UiText("DoYouWantSaveItFeminine", toCapital);
  for (tSourceTypeMet t : {stMeteonorm72DB, stMeteonorm72DBmod, stMeteonorm73DLL, stMeteonorm73DLLmod, stMeteonorm80DLL,
                           stMeteonorm80DLLmod, stMeteonorm81DLL, stMeteonorm81DLLmod, stNASA, stNASAmod})
    if (aSource == t) return UiText("SyntheticHourlyMetGenerated", toCapital) + QStringLiteral("\n\n") + save;
  if (aSource == stNREL_NSRDBTMY || aSource == stPVGISweb)
    return UiText("TypicalMeteoImported", toCapital) + QStringLiteral("\n\n") + save;
  if (SiteMeteoAlreadyWritten(aSource))
    return UiText("TypicalMeteoImported", toCapital) + QStringLiteral("\n\n") +
           SiteFormQ(T("METFileSavedAsXXWouldRename", {std::string_view(aMeteoName)}, toCapital));
  return save;
}

}  // namespace

void TGeoSiteForm::SaveImportedMeteo(tSourceTypeMet aSource) {
  const TGeoSite& s = *fSite;
  std::unique_ptr<TObjPV> read;
  const tErrorRec rr = ReadObjetPV(pvMeteo, fStagedMeteo, read);
  auto* meteo = dynamic_cast<TMeteo*>(read.get());
  if (rr.HasFatalError() || meteo == nullptr) {
    Tell(SiteFormQ(rr.EMessage), UiText("Error", toCapital), 48);
    return;
  }
  meteo->NomF = meteo->NomFDefault();
  meteo->NomFSource = s.NomF;
  meteo->Comment = meteo->SiteM + ";" + meteo->SourceM + ";" + meteo->TypeM;
  meteo->SiteMet.Albedo = s.Albedo;
  // The typical years of the free services: PVGIS's year names the site's file and its source; NSRDB's keeps the
  // service's own text with the data set's description, as the site took it.
  if (aSource == tSourceTypeMet::stPVGISweb) meteo->SiteMet.SourceValM = s.NomF + " -- " + s.SourceValM;
  else if (aSource == tSourceTypeMet::stNREL_NSRDBTMY) meteo->SiteMet.SourceValM = s.SourceValM;
  // A box's title begins with a capital, as every title of the program does.
  if (Tell(ImportedMeteoQuestion(aSource, meteo->NomF), UiText("Info", toCapital), 36) != 6) return;
  // The account services wrote their file already: the dialog then only names it.
  const int saved = SaveMeteoAs ? SaveMeteoAs(*meteo, SiteMeteoAlreadyWritten(aSource) ? 84 : 80) : mrCancel;
  if (saved != mrSavedOwnName && saved != mrSavedAsNew) return;
  fSavedMeteo = (std::filesystem::path(ObjPVTypeDir(pvMeteo)) / meteo->NomF).string();
  if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) {
    const int k = list->AddFromNomFich(meteo->NomF);
    if (InitVar && k > 0) InitVar->LastMeteo = k;
  }
}

bool TGeoSiteForm::SaveSiteFile() {
  TGeoSite& s = *fSite;
  const std::string folder = ObjPVTypeDir(pvSite);
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::path(folder) / s.NomF;
  bool overwrite = false;
  if (std::filesystem::exists(target, ec)) {
    const QString q = UiText("TheGeographicalSiteFile", toCapital) + QStringLiteral(" \"") + SiteFormQ(s.NomF) +
                      QStringLiteral("\" ") + UiText("AlreadyExists", toCommaAfter) + QStringLiteral("\n\n") +
                      UiText("DoYoWantToOverwriteIt", toCapital);
    // The question opens its own paragraph and the title stands alone: both begin with a capital, where the stored
    // texts are the lower-case forms that sentences use.
    overwrite = Tell(q, UiText("WritingFile", toCapital), 36) == 6;
  }
  if (!overwrite) {
    // A new file, or not over that one: the save dialog names it; leaving that dialog saves nothing.
    const int saved = SaveSiteAs ? SaveSiteAs(s) : mrCancel;
    if (saved != 13 && saved != 14) return false;
  } else {
    const tErrorRec r = s.WriteObj(s.NomF, folder);
    if (!r.HasNoFatalError()) {
      Tell(SiteFormQ(r.EMessage), UiText("Error", toCapital), 48);
      return false;
    }
  }
  fSavedSite = (std::filesystem::path(folder) / s.NomF).string();
  // The caller keeps what the file holds (its values at the file's decimals, its name and folder).
  TGeoSite stored;
  if (ReadGeoSiteFile(fSavedSite, stored).HasNoFatalError()) {
    const bool wasNew = s.IsNewObj();
    s.CopyInst(stored);
    if (wasNew) s.RAZNewObj();
  }
  Tell(SiteFormQ(T("GeoSiteXXisNowSavedInDB", {std::string_view(s.NomF)})), UiText("Information", toCapital), 64);
  return true;
}

void TGeoSiteForm::OnPrint() {
  // The site's own report, named after its file, with the site's print options.
  TPrint print(NomFichValide(fSite->NomF.empty() ? fSite->SiteName : fSite->NomF, false, false));
  std::unique_ptr<IPrintable> site = MakeObjectPrint(*fSite);
  if (!site) return;
  print.SetPrintObject(site.get(), site->GetPrintOptions());
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    // Reported, not raised again: an exception leaving a Qt slot would end the program. Told in a box rather than
    // through the developer error report, which outside debug mode only logs: the user would see nothing happen.
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "TGeoSiteForm", "OnClickPrint", ltErr);
    Tell(QString::fromStdString(text), UiText("Warning", toCapital), 48);
  }
}

// ---------------------------------------------------------------------------------------------------------------

void RegisterSiteDialogServices() {
  // The sources that need an account download through their own dialogs (the meteo folder's), numbered there 0
  // SolarAnywhere, 1 Solargis, 2 Solcast.
  const std::pair<tSiteImportSource, int> services[] = {
      {sisSolarAnywhere, 0}, {sisSolargis, 1}, {sisSolcast, 2}};
  for (const auto& entry : services) {
    const int service = entry.second;
    TGeoSiteForm::SetServiceDialog(entry.first, [service](QWidget* aOwner, TGeoSite& bSite, std::string& aMeteoPath) {
      return RunMeteoServiceDialog(service, aOwner, bSite, aMeteoPath);
    });
  }
  // The site's sun paths: no plane, the site's own options (bits 4 to 7 and 16 to 18), no horizon.
  TGeoSiteForm::SetSunPathWindow([](QWidget* aOwner, const TGeoSite& aSite) { OpenSiteSunPaths(aOwner, aSite); });
}

void RegisterSiteDefinitionDialog() {
  SetDefinitionDialog(pvSite, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObjPV, bool aNew) {
    auto* site = dynamic_cast<TGeoSite*>(bObjPV.get());
    if (site == nullptr) {
      bObjPV = std::make_unique<TGeoSite>();
      site = static_cast<TGeoSite*>(bObjPV.get());
    }
    TGeoSiteForm form(aOwner);
    return form.Execute(*site, 0, aNew ? kSiteFormChooserNew : kSiteFormChooser);
  });
}

}  // namespace tarvik::ui
