/*
 * Compares the yearly horizontal global irradiation of several sites and meteo files, as a list,
 * statistics and plots, and holds the helpers that fill the site combos and load objects of the
 * database lists. A handler loads the chosen object into fSiteDB or fMeteoDB, adds it to fCompare
 * and calls Refresh, which recomputes the statistics before it rebuilds the list and redraws the
 * plot. Handlers that depend on the controls first call ControlsValid, since Refresh ends by
 * writing the variables back into them. Combo items carry the number of their object in the
 * database list, counted from 1, and the rows of the comparison list are numbered from 1 too.
 */
#include "ui/meteo/meteo_compare_form.h"
#include "ui/meteo/meteo_file_form.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "meteo/meteo.h"
#include "plot/meteo/meteo_compare_plots.h"
#include "plot/qt/qpainter_canvas.h"
#include "site/site_form_rules.h"
#include "site/site_lists.h"
#include "ui/framework/plot_form.h"
#include "ui/meteo/synthetic_form.h"
#include "ui/site/site_form.h"
#include "ui/framework/tool_openers.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The four plot radios take kCompareKindFirstId + 0 to + 3, that is 101 to 104, so other ids must
// stay out of that range.
constexpr int kCompareKindFirstId = 101, kCompareMaskId = 110, kCompareMonthlyId = 120, kCompareHourlyId = 121;

}  // namespace

// The database list of a kind, filled on first use.
TListeObjetsPV* CompareList(tObjPVType aKind) {
  // A list already registered for the kind is used as it is; one is created just when there is
  // none. The result may still be null, and callers test for it.
  TListeObjetsPV* list = DatabaseListOfType(aKind);
  if (!list) list = CreateDatabaseListOfType(nullptr, aKind, true, false);
  // Emptiness is the sign that the list must be read. OnClickOpenMeteo relies on this: it empties
  // the list with FreeAll, and the next call here reads the files again.
  if (list && list->Count() == 0) {
    list->SetMask();
    list->MessVide = false;  // an empty workspace is said by the empty combo
    list->SetListe();
  }
  return list;
}

namespace {

// Finds the mask anywhere in the name, without regard to case or to spaces around the mask: " gen
// " matches "Geneva". A blank mask matches nothing, otherwise an empty edit would add the whole
// database to the comparison.
bool CompareMaskMatches(const std::string& aName, const std::string& aMask) {
  const std::string mask = LowerCaseStr(TrimSpaces(aMask));
  return !mask.empty() && LowerCaseStr(aName).find(mask) != std::string::npos;
}

// The element of the list, or nothing when it cannot be read: a loader gives an empty object with a serious error
// for a file it cannot read, which must not be compared as data. The error's text goes to aWhy.
std::unique_ptr<TObjPV> CompareLoad(TListeObjetsPV& aList, int aNoObj, std::string* aWhy = nullptr) {
  std::unique_ptr<TObjPV> obj;
  // The loaders take no number: they read the list's current element, so it must be set before
  // either of them is called. The list stays on that element afterwards.
  aList.NoObjet = aNoObj;
  tErrorRec rec;
  // A list of sites has its own loader, every other list goes through the general one. Both fill
  // obj and report through the error record.
  if (auto* sites = dynamic_cast<TListeLieuGeogr*>(&aList)) rec = sites->LoadCurrentSite(obj);
  else rec = LoadObjPV(aList, obj);
  // Milder errors let the object through without a word. From esSerious up the object is dropped,
  // and aWhy gets a text even when the record has none, so a caller can take a non-empty aWhy as
  // the sign of failure.
  if (rec.GetSeverity() >= esSerious) {
    if (aWhy) *aWhy = rec.EMessage.empty() ? std::string("the file cannot be read") : rec.EMessage;
    return nullptr;
  }
  return obj;
}

// Hands the object over as a T. Ownership is released only once the cast has succeeded; an object
// of another type stays with aObj, is destroyed on return and gives null, as a null argument does.
template <class T>
std::unique_ptr<T> CompareCast(std::unique_ptr<TObjPV> aObj) {
  if (auto* t = dynamic_cast<T*>(aObj.get())) {
    aObj.release();
    return std::unique_ptr<T>(t);
  }
  return nullptr;
}

QString CompareKWh(double aValue) { return QString::fromStdString(ReStr(aValue, 0, 0)) + QStringLiteral(" kWh/y"); }

}  // namespace

// Lists the named sites of aCountry, or of every country when it is empty. The site last used is
// selected if it is among them; otherwise nothing is, and the caller decides what to do with index
// -1.
void FillSiteListCombo(QComboBox* aCombo, const std::string& aCountry) {
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  TListeObjetsPV* list = CompareList(pvSite);
  if (!list) return;
  int select = -1;
  for (int k = 1; k <= list->NObjets; ++k) {
    const TSortObject* s = list->SortObject(k);
    if (!s || s->Site.empty() || (!aCountry.empty() && s->Pays != aCountry)) continue;
    if (InitVar && InitVar->LastSite == k) select = aCombo->count();
    // The list number goes along as item data because skipped sites make rows and numbers differ:
    // if site 2 of 3 lies in another country, rows 0 and 1 carry 1 and 3.
    aCombo->addItem(QString::fromStdString(s->Site + (s->Pays.empty() ? "" : " (" + s->Pays + ")")), k);
  }
  aCombo->setCurrentIndex(select);
}

// Fills the combo once: a later call finds items in it and leaves them, and the user's choice,
// alone. The set gives each country once and in order.
void FillSiteCountryCombo(QComboBox* aCombo) {
  TListeObjetsPV* list = CompareList(pvSite);
  const QSignalBlocker block(aCombo);
  if (aCombo->count() != 0 || !list) return;
  std::set<std::string> countries;
  for (int k = 1; k <= list->NObjets; ++k)
    if (const TSortObject* s = list->SortObject(k); s && !s->Pays.empty()) countries.insert(s->Pays);
  // The blank first entry stands for no filter, as FillSiteListCombo takes an empty country for
  // all of them.
  aCombo->addItem(QString());
  for (const std::string& c : countries) aCombo->addItem(QString::fromStdString(c));
}

// Loads a site by its list number and remembers the number, so that the next FillSiteListCombo
// selects it again. A combo without a selection gives 0 here, hence null; a file that cannot be
// read gives null too.
std::unique_ptr<TGeoSite> LoadSiteOfList(int aNoObj) {
  TListeObjetsPV* list = CompareList(pvSite);
  if (!list || aNoObj <= 0) return nullptr;
  if (InitVar) InitVar->LastSite = aNoObj;
  return CompareCast<TGeoSite>(CompareLoad(*list, aNoObj));
}

// Ties three tools to their windows, not the comparison alone: the synthetic generation and the
// meteo tables and graphs are registered here as well.
void RegisterMeteoCompareTool() {
  RegisterToolOpener(TToolKind::MeteoCompare, [](TFormAnc& aParent) { TMeteoCompareForm::Execute(&aParent); });
  RegisterToolOpener(TToolKind::Synthetic, [](TFormAnc& aParent) { TGenerSyntheForm::Execute(&aParent, nullptr); });
  RegisterToolOpener(TToolKind::MeteoFiles, [](TFormAnc& aParent) { TMeteoTablesGraphsForm::Run(&aParent, 1, 0); });
}

// Builds and connects the controls but loads nothing from the database: the combos, the starting
// site and file and the transfer records come in OnExecute, the texts in SetTextLanguage.
TMeteoCompareForm::TMeteoCompareForm(QWidget* aParent, const TMeteo* aMeteo)
    : TFormAnc(aParent, QStringLiteral("MeteoCompareForm")) {
  setObjectName(QStringLiteral("MeteoCompareForm"));
  SetHelpScreen(kMeteoCompareHelpTopic);
  // The dialog works on its own copy, which OnChangeMeteoFile may replace without touching the
  // caller's object. NomF is set explicitly because the combo's hint and OnClickOpenMeteo need the
  // file name.
  if (aMeteo) {
    fMeteoDB = std::make_unique<TMeteo>();
    fMeteoDB->CopyInst(*aMeteo);
    fMeteoDB->NomF = aMeteo->NomF;
  }
  // The object name of a title is also its text key: SetTextLanguage looks up the label's text by
  // it, so renaming a title changes what it shows.
  const auto title = [this](QWidget* aParentW, const char* aKey) {
    auto* l = new QLabel(aParentW);
    l->setObjectName(QString::fromLatin1(aKey));
    fTitles.push_back(l);
    return l;
  };
  // Made as a child of the dialog; adding the button to a group's layout later moves it under that
  // group.
  const auto button = [this](const char* aName) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(aName));
    return b;
  };
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left, 1);

  auto* files = new QGroupBox(this);
  files->setObjectName(QStringLiteral("DBFileGroup"));
  auto* fg = new QGridLayout(files);
  CountryCBox = new QComboBox(files);
  CountryCBox->setObjectName(QStringLiteral("CountryCBox"));
  SiteCBox = new QComboBox(files);
  SiteCBox->setObjectName(QStringLiteral("SiteCBox"));
  MeteoCBox = new QComboBox(files);
  MeteoCBox->setObjectName(QStringLiteral("MeteoCBox"));
  MeteoCBox->setMinimumContentsLength(30);
  // The columns every list of meteo files of the program draws (its file, site, source and kind), rather than
  // widths of this combo's own: the same file reads the same in each of them.
  UseMeteoItemDrawing(MeteoCBox, kMeteoFileComboCols);
  AddSiteBtn = button("AddSiteBtn");
  AddMeteoBtn = button("AddMeteoBtn");
  OpenSiteBtn = button("OpenSiteBtn");
  OpenMeteoBtn = button("OpenMeteoBtn");
  fg->addWidget(title(files, "Country"), 0, 0);
  fg->addWidget(CountryCBox, 0, 1);
  // The "?" of the file choice: the tool's page.
  DBFileHelpBtn = new QToolButton(files);
  DBFileHelpBtn->setObjectName(QStringLiteral("DBFileHelpBtn"));
  DBFileHelpBtn->setText(QStringLiteral("?"));
  DBFileHelpBtn->setAutoRaise(true);
  connect(DBFileHelpBtn, &QToolButton::clicked, this, [this] { WHelp(kMeteoCompareHelpTopic); });
  fg->addWidget(DBFileHelpBtn, 0, 3, Qt::AlignRight);
  fg->addWidget(title(files, "MonthlyData"), 1, 0);
  SiteLabel = new QLabel(files);
  SiteLabel->setObjectName(QStringLiteral("SiteLabel"));
  SiteLabel->setBuddy(SiteCBox);
  auto* siteLine = new QHBoxLayout;
  siteLine->addWidget(SiteLabel);
  siteLine->addWidget(SiteCBox, 1);
  fg->addLayout(siteLine, 1, 1);
  fg->addWidget(OpenSiteBtn, 1, 2);
  fg->addWidget(AddSiteBtn, 1, 3);
  fg->addWidget(title(files, "HourlyData"), 2, 0);
  fg->addWidget(MeteoCBox, 2, 1);
  fg->addWidget(OpenMeteoBtn, 2, 2);
  fg->addWidget(AddMeteoBtn, 2, 3);
  AddSiteNameEdit = new QLineEdit(files);
  AddSiteNameEdit->setObjectName(QStringLiteral("AddSiteNameEdit"));
  AddSiteNameBtn = button("AddSiteNameBtn");
  MonthlyDataCheckB = new QCheckBox(files);
  MonthlyDataCheckB->setObjectName(QStringLiteral("MonthlyDataCheckB"));
  HourlyDataCheckB = new QCheckBox(files);
  HourlyDataCheckB->setObjectName(QStringLiteral("HourlyDataCheckB"));
  fg->addWidget(title(files, "SiteMetNameMask"), 3, 0);
  fg->addWidget(AddSiteNameEdit, 3, 1);
  fg->addWidget(AddSiteNameBtn, 3, 2);
  auto* checks = new QHBoxLayout;
  checks->addWidget(MonthlyDataCheckB);
  checks->addWidget(HourlyDataCheckB);
  checks->addStretch();
  fg->addLayout(checks, 4, 1, 1, 2);
  left->addWidget(files);

  auto* data = new QGroupBox(this);
  data->setObjectName(QStringLiteral("DataGroup"));
  auto* dl = new QVBoxLayout(data);
  // A plain tree widget without header: the sites compared as a list, read only, so no column has a filter to open.
  CompareSitesListB = new QTreeWidget(data);
  CompareSitesListB->setObjectName(QStringLiteral("CompareSitesListB"));
  CompareSitesListB->setColumnCount(4);
  CompareSitesListB->setRootIsDecorated(false);
  CompareSitesListB->setHeaderHidden(true);
  CompareSitesListB->setColumnWidth(0, 18);
  CompareSitesListB->setColumnWidth(1, 95);
  CompareSitesListB->setColumnWidth(2, 190);
  // A tree widget receives its mouse events on the viewport, so the filter must sit there. Without
  // tracking, moves would arrive only while a button is down and the hints of eventFilter would
  // not follow the mouse.
  CompareSitesListB->viewport()->installEventFilter(this);
  CompareSitesListB->viewport()->setMouseTracking(true);
  dl->addWidget(CompareSitesListB);
  ClearChoiceBtn = button("ClearChoiceBtn");
  auto* dlb = new QHBoxLayout;
  dlb->addStretch();
  dlb->addWidget(ClearChoiceBtn);
  dl->addLayout(dlb);
  left->addWidget(data, 1);

  auto* right = new QVBoxLayout;
  top->addLayout(right, 1);
  auto* stats = new QGroupBox(this);
  stats->setObjectName(QStringLiteral("StatsGroup"));
  auto* sg = new QGridLayout(stats);
  const auto value = [stats](const char* aName) {
    auto* l = new QLabel(stats);
    l->setObjectName(QString::fromLatin1(aName));
    l->setMinimumWidth(90);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  GlobHAverageVLabel = value("GlobHAverageVLabel");
  GlobHP90VLabel = value("GlobHP90VLabel");
  GlobHRMSVLabel = value("GlobHRMSVLabel");
  GlobHRMSPCLabel = value("GlobHRMSPCLabel");
  sg->addWidget(title(stats, "GlobHP50"), 0, 0);
  sg->addWidget(GlobHAverageVLabel, 0, 1);
  sg->addWidget(title(stats, "GlobHP90"), 1, 0);
  sg->addWidget(GlobHP90VLabel, 1, 1);
  sg->addWidget(title(stats, "GlobHRMS_YrToYr"), 2, 0);
  sg->addWidget(GlobHRMSVLabel, 2, 1);
  sg->addWidget(GlobHRMSPCLabel, 2, 2);
  right->addWidget(stats);

  auto* plots = new QGroupBox(this);
  plots->setObjectName(QStringLiteral("PlotGroup"));
  auto* pl = new QVBoxLayout(plots);
  auto* radios = new QHBoxLayout;
  const char* radioNames[4] = {"GlobHorRadioB", "DiffkWhRadioB", "DiffPCRadioB", "HistoProbRadioB"};
  for (int i = 0; i < 4; ++i) {
    PlotRadio[i] = new QRadioButton(plots);
    PlotRadio[i]->setObjectName(QString::fromLatin1(radioNames[i]));
    radios->addWidget(PlotRadio[i]);
  }
  pl->addLayout(radios);
  // Both plots are made on the same fCompare and get nothing passed to them later: Refresh merely
  // redraws the view shown. The views hold plain pointers to them.
  fBarsPlot = std::make_unique<TGlobHComparePlot>(fCompare, tPlotMode::pmImage);
  fHistoPlot = std::make_unique<TGlobH_Histo>(fCompare, tPlotMode::pmImage);
  PlotStack = new QStackedWidget(plots);
  GlobHDistribImage = new TPlotView(PlotStack, fBarsPlot.get());
  GlobHDistribImage->setObjectName(QStringLiteral("GlobHDistribImage"));
  HistoProbImage = new TPlotView(PlotStack, fHistoPlot.get());
  HistoProbImage->setObjectName(QStringLiteral("HistoProbImage"));
  PlotStack->addWidget(GlobHDistribImage);
  PlotStack->addWidget(HistoProbImage);
  PlotStack->setMinimumSize(420, 300);
  pl->addWidget(PlotStack, 1);
  right->addWidget(plots, 1);
  // The row under the plots only: the choice lists on the left reach the dialog's foot.
  AddButtonRow(right, brClose);
  CopyPlotToClipBBtn = ButtonRow()->AddButton(QStringLiteral("CopyPlotToClipBBtn"), {"CopyToClipboard", toCapital},
                                              [this] { OnClickCopyPlotToClipB(); });
  ExportTableBtn = ButtonRow()->AddButton(QStringLiteral("ExportTableBtn"), "ExportTable",
                                          [this] { OnClickExportToClipB(); });
  CloseBtn = ButtonRow()->Button(brClose);
  setTabOrder(ExportTableBtn, CloseBtn);  // the keyboard goes along the row as it shows

  // The messages go through this callback so that it can be replaced; the handlers skip the
  // message when it is unset.
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::information(this, aCaption, aText); };
  // The combos are connected by activated, which Qt sends for a choice of the user and not for
  // setCurrentIndex. Code that selects an item itself must therefore call the handler, as
  // OnChangeCountry does.
  connect(CountryCBox, &QComboBox::activated, this, [this] { OnChangeCountry(); });
  connect(SiteCBox, &QComboBox::activated, this, [this] { OnChangeSite(); });
  connect(MeteoCBox, &QComboBox::activated, this, [this] { OnChangeMeteoFile(); });
  connect(OpenSiteBtn, &QPushButton::clicked, this, [this] { OnClickOpenSite(); });
  connect(OpenMeteoBtn, &QPushButton::clicked, this, [this] { OnClickOpenMeteo(); });
  connect(AddSiteBtn, &QPushButton::clicked, this, [this] { OnClickAddSite(); });
  connect(AddMeteoBtn, &QPushButton::clicked, this, [this] { OnClickAddMeteo(); });
  connect(AddSiteNameBtn, &QPushButton::clicked, this, [this] { OnClickAddSiteName(); });
  connect(ClearChoiceBtn, &QPushButton::clicked, this, [this] { OnClickClearChoice(); });
}

TMeteoCompareForm::~TMeteoCompareForm() {
  // The views go before the plots they show.
  GlobHDistribImage->SetPlot(nullptr);
  HistoProbImage->SetPlot(nullptr);
}

int TMeteoCompareForm::Execute(QWidget* aParentForm, const TMeteo* aMeteo) {
  TMeteoCompareForm form(aParentForm, aMeteo);
  // The qualified name is needed because the static Execute of this class hides the inherited one.
  form.TFormAnc::Execute();
  return 0;
}

// The order matters: the combos are filled first, then the starting file and site are loaded and
// name the mask, and only then are the controls tied to the variables, so that the first Refresh
// shows those values.
void TMeteoCompareForm::OnExecute() {
  FillSiteCombo();
  FillMeteoCombo();
  // A meteo handed to the constructor is kept; the combo's file is loaded only when there was
  // none.
  if (!fMeteoDB && MeteoCBox->currentIndex() >= 0) OnChangeMeteoFile();
  else if (fMeteoDB) fCompare.SiteName = fMeteoDB->SiteM;
  // The site last used, loaded at the opening, names the mask when there is one.
  if (SiteCBox->currentIndex() >= 0) fSiteDB = LoadSiteOfList(SiteCBox->currentData().toInt());
  if (fSiteDB) fCompare.SiteName = fSiteDB->SiteName;
  // Each radio stands for the value i + 1 of PlotKind, so the fourth, the histogram, is 4, the
  // value Refresh tests for.
  TTransferController& tc = TransferController();
  for (int i = 0; i < 4; ++i)
    tc.AddRecByte(kCompareKindFirstId + i, static_cast<uint8_t>(i + 1), fCompare.PlotKind, PlotRadio[i]);
  tc.AddRecString(kCompareMaskId, 50, fCompare.SiteName, AddSiteNameEdit);
  tc.AddRecBoolean(kCompareMonthlyId, UseMonthlyData, MonthlyDataCheckB);
  tc.AddRecBoolean(kCompareHourlyId, UseHourlyData, HourlyDataCheckB);
  // A change in a registered control then refreshes the whole dialog: typing a mask enables the
  // button beside it, another radio switches the plot.
  tc.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

// Brings the contents of the controls into the variables; 0 means that they were accepted. A
// handler calls it before its work because the Refresh that follows writes the variables back and
// would otherwise overwrite what was just typed.
bool TMeteoCompareForm::ControlsValid() { return TransferController().RestoreVariables() == 0; }

void TMeteoCompareForm::FillSiteCombo() {
  // At the first call the country combo is still empty, so the sites of every country are listed;
  // later the chosen country filters them.
  const QString country = CountryCBox->currentText();
  FillSiteCountryCombo(CountryCBox);
  FillSiteListCombo(SiteCBox, country.toStdString());
}

void TMeteoCompareForm::FillMeteoCombo() {
  TListeObjetsPV* list = CompareList(pvMeteo);
  const QSignalBlocker block(MeteoCBox);
  MeteoCBox->clear();
  if (!list) return;
  int select = -1;
  for (int k = 1; k <= list->NObjets; ++k) {
    const TSortObject* s = list->SortObject(k);
    // The list's slot of a new object has no file: nothing to compare.
    if (!s || s->StatusBit(kSortReadFailed) || list->NomFich(k).empty()) continue;
    if (InitVar && InitVar->LastMeteo == k) select = MeteoCBox->count();
    const std::string site = s->Site.empty() ? s->Comment : s->Site;
    MeteoCBox->addItem(QString::fromStdString(site + "  -  " + list->NomFich(k)), k);
    // The line drawn in columns is kept under its own role, beside the plain text of the item.
    MeteoCBox->setItemData(MeteoCBox->count() - 1, MeteoListLine(*list, k), kMeteoLineRole);
  }
  // Unlike the site combo, this one falls back to its first file when the last one used is not
  // listed, so index -1 means an empty combo.
  if (select < 0 && MeteoCBox->count() > 0) select = 0;
  MeteoCBox->setCurrentIndex(select);
}

void TMeteoCompareForm::OnChangeCountry() {
  FillSiteCombo();
  // The site last used may lie in another country, which leaves nothing selected; the first site
  // of the new country is then taken. OnChangeSite is called by hand, as this selection sends no
  // activated signal.
  if (SiteCBox->count() > 0 && SiteCBox->currentIndex() < 0) SiteCBox->setCurrentIndex(0);
  OnChangeSite();
}

void TMeteoCompareForm::OnChangeSite() {
  if (!ControlsValid()) return;
  const int k = SiteCBox->currentData().toInt();
  // Without a selection the data reads as 0 and the site loaded before stays. A failed load, by
  // contrast, leaves fSiteDB null and the mask as it was.
  if (k <= 0) return;
  fSiteDB = LoadSiteOfList(k);
  if (fSiteDB) fCompare.SiteName = fSiteDB->SiteName;
  Refresh();
}

void TMeteoCompareForm::OnChangeMeteoFile() {
  // OnExecute calls this method before the controls are tied to their variables, hence the
  // FormReady tests here and before Refresh.
  if (FormReady() && !ControlsValid()) return;
  TListeObjetsPV* list = CompareList(pvMeteo);
  const int k = MeteoCBox->currentData().toInt();
  if (!list || k <= 0) return;
  std::string why;
  // The previous file is dropped even when the new one cannot be read; fMeteoDB is then null, and
  // adding or opening does nothing until another file is chosen.
  fMeteoDB = CompareCast<TMeteo>(CompareLoad(*list, k, &why));
  if (!why.empty() && Tell) Tell(UiText("Error", toCapital), QString::fromStdString(why));
  if (InitVar) InitVar->LastMeteo = k;
  if (fMeteoDB) fCompare.SiteName = fMeteoDB->SiteM;
  if (FormReady()) Refresh();
}

void TMeteoCompareForm::OnClickOpenSite() {
  if (!ControlsValid()) return;
  // Nothing may be loaded yet, for instance after a failed load: the combo's site is tried once
  // more before giving up.
  if (!fSiteDB) OnChangeSite();
  if (!fSiteDB) return;
  // A look at the site of the list: its geography and monthly values, nothing to save.
  TGeoSiteForm dlg(this);
  dlg.Execute(*fSiteDB, 0, kSiteFormComparison);
  Refresh();
}

void TMeteoCompareForm::OnClickOpenMeteo() {
  if (!ControlsValid() || !fMeteoDB || fMeteoDB->NomF.empty()) return;
  // The file's own folder has precedence; the standard meteo folder serves when the object carries
  // none.
  const std::string folder = fMeteoDB->CheminS.empty() ? ObjPVTypeDir(pvMeteo) : fMeteoDB->CheminS;
  {
    // The block destroys the window before the list it may have changed is emptied and read again.
    TMeteoTablesGraphsForm window(this, 2, {AddChemin(folder, fMeteoDB->NomF)}, 1);
    window.Execute();
  }
  // The window may have saved or deleted the file: the list is read again and the file shown taken anew.
  if (TListeObjetsPV* list = CompareList(pvMeteo)) list->FreeAll();
  FillMeteoCombo();
  OnChangeMeteoFile();
  Refresh();
}

void TMeteoCompareForm::OnClickAddSite() {
  if (!ControlsValid()) return;
  if (!fSiteDB) OnChangeSite();
  // AddSite takes one of the two pointers and null for the other. The loaded object stays owned by
  // the dialog, so the same site can be opened or added again.
  if (fSiteDB) fCompare.AddSite(fSiteDB.get(), nullptr);
  Refresh();
}

void TMeteoCompareForm::OnClickAddMeteo() {
  if (!ControlsValid()) return;
  if (fMeteoDB) fCompare.AddSite(nullptr, fMeteoDB.get());
  Refresh();
}

void TMeteoCompareForm::OnClickAddSiteName() {
  if (!ControlsValid()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A copy keeps the mask fixed while AddSite works on fCompare during the loops.
  const std::string mask = fCompare.SiteName;
  // Sites come first, then meteo files, when both boxes are checked. Elements that cannot be read
  // are skipped without a message. CompareLoad is used directly, so the last site and file
  // remembered in InitVar do not change, and each loaded object ends right after its AddSite.
  if (UseMonthlyData)
    if (TListeObjetsPV* list = CompareList(pvSite))
      for (int k = 1; k <= list->NObjets; ++k)
        if (const TSortObject* s = list->SortObject(k); s && CompareMaskMatches(s->Site, mask))
          if (auto site = CompareCast<TGeoSite>(CompareLoad(*list, k))) fCompare.AddSite(site.get(), nullptr);
  if (UseHourlyData)
    if (TListeObjetsPV* list = CompareList(pvMeteo))
      for (int k = 1; k <= list->NObjets; ++k)
        if (const TSortObject* s = list->SortObject(k); s && CompareMaskMatches(s->Site, mask))
          if (auto met = CompareCast<TMeteo>(CompareLoad(*list, k))) fCompare.AddSite(nullptr, met.get());
  // The wait cursor is stacked by Qt and must be taken off once for each setting: a return added
  // between the two calls would leave it on.
  QApplication::restoreOverrideCursor();
  Refresh();
  if (CompareSitesListB->topLevelItemCount() > 0) CompareSitesListB->setCurrentItem(CompareSitesListB->topLevelItem(0));
}

void TMeteoCompareForm::OnClickClearChoice() {
  fCompare.ClearCompareSitesList();
  Refresh();
}

// aNoItem counts from 1, as ItemAt gives it; the same holds for both numbers of MoveItem.
void TMeteoCompareForm::DeleteItem(int aNoItem) {
  fCompare.DeleteCompareSite(aNoItem);
  Refresh();
}

void TMeteoCompareForm::MoveItem(int aFrom, int aTo) {
  if (fCompare.MoveCompareSite(aFrom, aTo)) Refresh();
}

void TMeteoCompareForm::OnClickExportToClipB() {
  // With nothing to export the clipboard keeps its contents.
  if (!ControlsValid() || fCompare.Items.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(fCompare.ExportTableText(GetSeparCar())));
  const QString text = QString::fromStdString(T("XXSetsOfDataCopied", {std::to_string(fCompare.Items.size())})) +
                       QStringLiteral("\n\n") + UiText("YouCanOpenExcelFile") + QStringLiteral(" ") +
                       UiText("OrAnyTextFile") + QStringLiteral(", ") + UiText("AndPasteItAsLine") +
                       QStringLiteral("\n\n") + UiText("InExcelUseDataConvert");
  if (Tell) Tell(UiText("Information", toCapital), text);
  Refresh();
}

void TMeteoCompareForm::OnClickCopyPlotToClipB() {
  // The cast is unchecked: it holds because both pages of the stack are TPlotView. A page of
  // another kind would need a test here.
  auto* view = static_cast<TPlotView*>(PlotStack->currentWidget());
  TPlot* plot = view->Plot();
  if (plot == nullptr) return;
  // At the clipboard's resolution of the preferences, as the plot window copies: a pasted picture stays sharp.
  const int dpi = InitVar ? InitVar->PixPerInchClipB : 150;
  // Sizes are kept at 1 or more, since an image without width or height is null and cannot be
  // painted on.
  const TTextSize size = plot->PictureSize(std::max(view->width(), 1), std::max(view->height(), 1), dpi);
  QImage image(std::max(size.Width, 1), std::max(size.Height, 1), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the background must be filled before the plot is drawn.
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is handed to the clipboard.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, image.width(), image.height());
    plot->RenderPicture(canvas, dpi);
  }
  QApplication::clipboard()->setImage(image);
  // The same plot object has just been drawn at another size and resolution, so the view is drawn
  // again.
  view->Invalidate();
}

void TMeteoCompareForm::FillList() {
  const QSignalBlocker block(CompareSitesListB);
  CompareSitesListB->clear();
  // Over no item the list says what it is for; each item adds its own figures before it.
  CompareSitesListB->setToolTip(UiText("CompareSitesHint"));
  // Set by CalculStatistics, which Refresh runs before this method; called earlier, the
  // percentages would refer to the previous average.
  const double aver = fCompare.GlobH_Aver;
  for (const TMeteoCompareItem& item : fCompare.Items) {
    // The text of an item holds its columns separated by semicolons. Four are shown: missing ones
    // stay blank and further ones are ignored, so "a; b" gives "a", "b" and two empty cells.
    const std::vector<std::string> fields = SplitFields(item.Text, ';');
    QStringList columns;
    for (size_t i = 0; i < 4; ++i)
      columns << (i < fields.size() ? QString::fromStdString(TrimSpaces(fields[i])) : QString());
    auto* row = new QTreeWidgetItem(CompareSitesListB, columns);
    const double v = TMeteoCompare::YearlyValue(item.Site.get());
    QString hint = QString::fromStdString(JoinWithSepar(T("HorizGlobal", toCapital), ReStr(v, 0, 0), ":")) +
                   QStringLiteral(" ") + QString::fromStdString(TUnits::UName(uikWh_m2_y, true));
    // Deviation from the average: 1100 against 1000 gives 100 * 100 / 1000 = 10 %. The test avoids
    // dividing by an average of zero.
    if (aver > 1)
      hint += QStringLiteral(" (") + QString::fromStdString(ReStr((v - aver) * 100 / aver, 0, 1)) +
              QStringLiteral("% ") + UiText("WithRespectToAverage") + QStringLiteral(")");
    if (item.Site)
      hint += QStringLiteral("\n") + QString::fromStdString(JoinWithSepar(T("File", toCapital), item.Site->NomF, ":"));
    hint += QStringLiteral("\n\n") + UiText("CompareSitesHint");
    // The hint is set on each column; eventFilter reads that of column 0 for the whole row.
    for (int c = 0; c < 4; ++c) row->setToolTip(c, hint);
  }
}

// Brings everything shown in line with fCompare and the loaded objects. The statistics come before
// FillList, which uses their average, and the variables go back to the controls last.
void TMeteoCompareForm::Refresh() {
  const bool hasItems = !fCompare.Items.empty();
  ExportTableBtn->setEnabled(hasItems);
  // A mask of mere spaces counts as none, as in CompareMaskMatches, so the button that would add
  // nothing is disabled.
  const bool mask = !TrimSpaces(fCompare.SiteName).empty();
  SetControlsEnabled({AddSiteNameBtn, MonthlyDataCheckB, HourlyDataCheckB}, mask);
  MeteoCBox->setToolTip(fMeteoDB ? QString::fromStdString(T("MeteoHint", {fMeteoDB->SiteM, fMeteoDB->SourceM,
                                                                           fMeteoDB->TypeM, fMeteoDB->NomF}))
                                 : QString());
  // Cleared beforehand, so that no figures of an earlier choice remain when CalculStatistics finds
  // nothing to work on.
  for (QLabel* l : {GlobHAverageVLabel, GlobHP90VLabel, GlobHRMSVLabel, GlobHRMSPCLabel}) l->clear();
  CopyPlotToClipBBtn->setEnabled(false);
  if (fCompare.CalculStatistics() > 0) {
    GlobHAverageVLabel->setText(CompareKWh(fCompare.GlobH_Aver));
    GlobHP90VLabel->setText(CompareKWh(fCompare.GlobH_P90));
    GlobHRMSVLabel->setText(CompareKWh(fCompare.GlobH_RMS));
    // The year-to-year spread as a share of the average: 50 out of 1000 gives 5 %. The label stays
    // blank for an average of 1 or less.
    if (fCompare.GlobH_Aver > 1)
      GlobHRMSPCLabel->setText(
          QString::fromStdString(PercentStr(fCompare.GlobH_RMS * 100 / fCompare.GlobH_Aver, 0, 1)));
    CopyPlotToClipBBtn->setEnabled(true);
  }
  FillList();
  // Kinds 1 to 3 share the bars view; 4 has a view of its own.
  const bool histo = fCompare.PlotKind == 4;
  PlotStack->setCurrentWidget(histo ? static_cast<QWidget*>(HistoProbImage) : GlobHDistribImage);
  (histo ? HistoProbImage : GlobHDistribImage)->Invalidate();
  // Shows values that a handler has set in the variables, such as the name of a newly loaded site
  // in the mask edit.
  TransferController().StoreVariables();
}

// Gives the row under the mouse counted from 1, or 0 over no item, so the first row is 1 and
// callers test for no > 0.
int TMeteoCompareForm::ItemAt(const QPoint& aViewportPos) const {
  QTreeWidgetItem* item = CompareSitesListB->itemAt(aViewportPos);
  return item ? CompareSitesListB->indexOfTopLevelItem(item) + 1 : 0;
}

bool TMeteoCompareForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == CompareSitesListB->viewport()) {
    if (aEvent->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      const int no = ItemAt(e->position().toPoint());
      // A right press deletes the row at once, without a question. The event stops here, so the
      // tree does not act on a row that is gone.
      if (e->button() == Qt::RightButton) {
        if (no > 0) DeleteItem(no);
        return true;
      }
      // Keeps the row where a drag may begin. The press still reaches the tree, which selects the
      // row as usual.
      fDragItem = no;
      fButtonDown = e->button() == Qt::LeftButton;
    } else if (aEvent->type() == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      const int no = ItemAt(e->position().toPoint());
      // Rows move while the mouse does, not at the release. Pressing on row 2 and passing over 3
      // and 4 calls MoveItem(2, 3), then MoveItem(3, 4), because fDragItem follows the row. The
      // button is tested in the event as well, in case its release was not seen here.
      if (fButtonDown && (e->buttons() & Qt::LeftButton) && no > 0 && fDragItem > 0 && no != fDragItem) {
        MoveItem(fDragItem, no);
        fDragItem = no;
        // MoveItem may have rebuilt the list, so the row is looked up again by its number and made
        // current.
        CompareSitesListB->setCurrentItem(CompareSitesListB->topLevelItem(no - 1));
      }
      // The hint of the item under the mouse (the list's own over no item) shows at once and stays 3 s, in
      // place of the platform's delayed tooltip.
      QTreeWidgetItem* over = no > 0 ? CompareSitesListB->topLevelItem(no - 1) : nullptr;
      const QString hint = over ? over->toolTip(0) : CompareSitesListB->toolTip();
      // Showing the hint only when its text changes keeps it from restarting at each small move.
      if (hint != fShownHint) {
        fShownHint = hint;
        QToolTip::showText(e->globalPosition().toPoint(), hint, CompareSitesListB->viewport(), {}, 3000);
      }
    } else if (aEvent->type() == QEvent::ToolTip) {
      // Swallowed, or the delayed tooltip of the platform would appear besides the one shown
      // above.
      return true;
    } else if (aEvent->type() == QEvent::Leave) {
      // Forgetting the hint lets it show again when the mouse comes back to the same row.
      fShownHint.clear();
    } else if (aEvent->type() == QEvent::MouseButtonRelease) {
      fButtonDown = false;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TMeteoCompareForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("MeteoCompareForm"));
  // The titles find their texts by their object names; the other controls are given their keys one
  // by one.
  for (QLabel* l : fTitles) l->setText(UiText(l->objectName().toStdString(), toCapital));
  SiteLabel->setText(UiText("Site", toCapital));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("DBFileGroup"))) g->setTitle(UiText("DataInDB"));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("DataGroup"))) g->setTitle(UiText("DataChoice"));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("StatsGroup"))) g->setTitle(UiText("GlobHorStats"));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("PlotGroup"))) g->setTitle(UiText("Graphs"));
  OpenSiteBtn->setText(UiText("OpenSite", toCapital));
  OpenMeteoBtn->setText(UiText("OpenMeteo", toCapital));
  AddSiteBtn->setText(UiText("AddToCompa"));
  AddMeteoBtn->setText(UiText("AddToCompa"));
  AddSiteNameBtn->setText(UiText("AddAllCompa"));
  MonthlyDataCheckB->setText(UiText("MonthlyData"));
  HourlyDataCheckB->setText(UiText("HourlyData"));
  ClearChoiceBtn->setText(UiText("Clear", toCapital));
  // Same order as the names given in the constructor: the index ties key, radio and PlotKind
  // together.
  const char* radioKeys[4] = {"GlobHorYear", "DifferencekWh", "DifferencePC", "HistoAndProba"};
  for (int i = 0; i < 4; ++i) PlotRadio[i]->setText(UiText(radioKeys[i]));
  CopyPlotToClipBBtn->setToolTip(UiText("CopyToClipboardAsImage"));
  // The hints and figures are composed in Refresh and FillList, so they must be built again for
  // the new language.
  Refresh();
}

}  // namespace tarvik::ui
