/*
 * Runs the dialog that turns an outside meteo source (a file, a web service or the clear-sky
 * model) into site and meteo files of the program. The constructor builds the widgets, OnExecute
 * binds them to the working values in fConf through the shared TransferController, and a change in
 * a bound control leads to Refresh. Refresh settles what depends on the change, asks fSteps for a
 * view of the current import state, and ApplyView puts that view on the widgets. Handlers
 * typically read the controls with RestoreVariables, stop on an invalid entry, change fConf, then
 * call Refresh and StoreVariables in that order. OnClickImport generates the files in a scratch
 * folder under a progress window and moves them into the meteo folder once complete.
 */
#include "ui/meteo/meteo_import_form.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/environment/web_services.h"
#include "base/objects/countries.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/import/site_lookups.h"
#include "site/geo_site.h"
#include "site/monthly_files.h"
#include "site/site_import.h"
#include "site/site_lists.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/column_item_delegate.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/path_label.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_temperature_form.h"
#include "ui/meteo/pvgis_db_picture.h"
#include "ui/meteo/source_type_combo.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/text/dates.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {

namespace {

// The provider's page named in the link: the source's name, except where the page is a tool of the provider's.
std::string SourceLinkName(tSourceTypeMet aSource) {
  using enum tSourceTypeMet;
  // The sources whose link leads to a tool shared by several of them, or to a page with a name of
  // its own, are caught first; what is left falls through to the display name in the catalogue.
  if (aSource == stNREL_SAM) return "SAM CSV format";
  if (aSource == stNREL_NSRDB30 || aSource == stNREL_NSRDB60 || aSource == stNREL_NSRDBTMY) return "NSRDB viewer";
  if (aSource == stPVGISweb) return "PVGIS tools";
  return std::string(SourceTypeCatalogueField(aSource, scfDisplayName));
}

constexpr double kMetImpDeg = 0.017453292519943295;
const QColor kMetImpGreen(0, 128, 0);
const QColor kMetImpRed(205, 0, 0);

// The base layers hold their texts as std::string; fromStdString reads them as UTF-8, so a text in
// another encoding would show wrong accents.
QString Q(const std::string& aText) { return QString::fromStdString(aText); }

// The width of an edit of aDigits digits, with a digit's room on each side.
constexpr int MetImpWidth(int aDigits) { return aDigits + 2; }

// A row's control or unit over more columns of its grid than the row builder gives it.
void MetImpSpan(QGridLayout* aGrid, QWidget* aWidget, int aRow, int aCol, int aColSpan) {
  // The row builder has already placed the widget, so its old cell is given up first; removeWidget
  // neither deletes it nor changes its parent. With aCol 1 and aColSpan 2 the widget covers
  // columns 1 and 2 and leaves column 3 free for a button.
  aGrid->removeWidget(aWidget);
  aGrid->addWidget(aWidget, aRow, aCol, 1, aColSpan);
}

// The button comes back without caption or handler: SetTextLanguage gives the text, the
// constructor the click. A push button in a dialog is auto-default unless told otherwise, and
// Enter typed in an edit could then press it.
QPushButton* MetImpButton(QWidget* aParent, const char* aName) {
  auto* b = new QPushButton(aParent);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

// A "?" beside a time zone.
// The web meteo service's user manual, where its databases are described.
constexpr const char* kPVGISUserManualPage =
    "https://joint-research-centre.ec.europa.eu/photovoltaic-geographical-information-system-pvgis/"
    "getting-started-pvgis/pvgis-user-manual_en";

// The click is left to the caller, because the button beside the irradiation database list is made
// here too and opens a picture instead of the time zone text.
QToolButton* MetImpTimeZoneHelpButton(QWidget* aParent, const char* aName) {
  auto* b = new QToolButton(aParent);
  b->setObjectName(QLatin1String(aName));
  b->setText(QStringLiteral("?"));
  b->setAutoRaise(true);
  return b;
}

// The enum range is filled as a whole and three values are then taken out by their item data.
// findData answers -1 for a value that is not in the list, and removeItem ignores that index.
// rnNone stays as an empty line, so a site without a region can be shown.
void FillRegionCombo(QComboBox* aCombo) {
  FillEnumCombo(aCombo, rnNone, rnCountries, std::function<std::string(tRegion)>([](tRegion r) {
                  return r == rnNone ? std::string() : T(RegionStr(r));
                }));
  // Only the continents are a site's region.
  for (tRegion r : {rnCountries, rnFavorites, rnAll}) aCombo->removeItem(aCombo->findData(static_cast<int>(r)));
}

// The dialog's own country lists, filled from the countries table, rather than combos lent to the site list and
// given back: the site list keeps no combos of the dialogs, and each of the two panels edits the working site's
// country by its own binding.
void FillCountryCombo(QComboBox* aCombo) {
  // Editable, so a country missing from the table can still be held as text. Index -1 leaves the
  // combo empty; without it the first country of the table would show for a site that names none.
  aCombo->setEditable(true);
  aCombo->clear();
  // The countries are numbered from 1, not 0. Without a table the list stays empty and a name can
  // still be typed.
  if (const TCountries* countries = GlobalCountries())
    for (int i = 1; i <= countries->NCountries(); ++i) aCombo->addItem(Q(countries->GetCountryNameByNo(i)));
  aCombo->setCurrentIndex(-1);
}

// The source list shows its choice as the name and period of the item, not the stored text with its colour.
class TMetImpSourceCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  // The base class would paint the raw item text, so it is not called. An item "A;B;C" shows as "A
  // (B)"; one without a semicolon shows as it is, because value(1) of a one-field list is an empty
  // string. The item text itself is left unchanged.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QStringList fields = currentText().split(QLatin1Char(';'));
    opt.currentText = fields.value(0) + (fields.value(1).isEmpty() ? QString() : QStringLiteral("   (") + fields.value(1) + QLatin1Char(')'));
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
  }
};

// The years a file import wrote: one file for a reference year or a single-year site, else one per civil year.
int WrittenMeteoYears(TMeteoImportConf& aConf) {
  // Gives the number told in the box after a file import. A reference year counts as one even when
  // its site is multi-year, so the order of the tests does not matter but both are needed.
  if (aConf.Meteo().isRefYear() || !aConf.SiteDlgConst().isMultiYear()) return 1;
  return aConf.SiteDlgConst().GetNbCivilYears();
}

}  // namespace

// One set of handlers for the whole program, built at the first call. A handler may be empty: the
// places that call one test it first, and ApplyView greys the map, site and synthetic generation
// buttons while theirs is missing.
TMeteoImportOpeners& MeteoImportOpeners() {
  static TMeteoImportOpeners openers;
  return openers;
}

// Creates the widgets and their connections; values and lists wait for OnExecute. fSteps works on
// *fConf, so fConf has to be constructed before it and must stay the same object for the life of
// the form.
TMeteoImportForm::TMeteoImportForm(QWidget* aParent, tSourceTypeMet aSourceType, bool aRegionShown)
    : TFormAnc(aParent, QStringLiteral("MeteoImportForm")),
      fConf(std::make_unique<TMeteoImportConf>()),
      fSteps(*fConf),
      fInitialSource(aSourceType),
      fRegionShown(aRegionShown) {
  setObjectName(QStringLiteral("MeteoImportForm"));
  SetHelpScreen(kMeteoImportHelpTopic);
  fConf->SetSourceType(aSourceType);
  // The label this writes to is created further down, so nothing before that point may report
  // progress. OnClickImport puts the progress window's handler in place of this one for its run.
  fConf->SetProgressHandler([this](double, const std::string& aMessage) {
    // Shown by the interface thread, at once when the report comes from it; a worker's report is queued to it.
    QMetaObject::invokeMethod(
        this,
        [this, text = Q(aMessage)] {
          fProgressLabel->setText(text);
          fProgressLabel->setVisible(!text.isEmpty());
          // Painted at once: a long read on the interface thread does not return to the event
          // loop, so an ordinary update would show only when the read is over.
          fProgressLabel->repaint();
        },
        Qt::AutoConnection);
    return true;
  });

  auto* main = new QVBoxLayout(this);
  fSourceGroup = new QGroupBox(this);
  fSourceGroup->setObjectName(QStringLiteral("ExtDataSourceGroupB"));
  auto* sg = new QVBoxLayout(fSourceGroup);
  fSource = new TMetImpSourceCombo(fSourceGroup);
  fSource->setObjectName(QStringLiteral("DataSourceComboB"));
  fSource->setItemDelegate(new TColumnItemDelegate({0, 85}, fSource));
  fSource->setMinimumContentsLength(50);
  sg->addWidget(fSource);
  fSourceInfo = new QLabel(fSourceGroup);
  fSourceInfo->setObjectName(QStringLiteral("SourceInfoLabel"));
  fSourceInfo->setWordWrap(true);
  sg->addWidget(fSourceInfo);
  fLink = new QLabel(fSourceGroup);
  fLink->setObjectName(QStringLiteral("LinkLabel"));
  fLink->setOpenExternalLinks(true);
  sg->addWidget(fLink);
  auto* legend = new QHBoxLayout;
  const auto legendLabel = [this](const char* aName, const QColor& aColour) {
    auto* l = new QLabel(fSourceGroup);
    l->setObjectName(QLatin1String(aName));
    // A label does not paint its palette's Window colour by itself; without the auto-fill the
    // legend would have no coloured ground.
    l->setAutoFillBackground(true);
    l->setMargin(2);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, aColour);
    l->setPalette(p);
    return l;
  };
  fMonthlyDataLabel = legendLabel("MonthlyDataLabel", QColor(0xFF, 0xC0, 0x84));
  fHourlyDataLabel = legendLabel("HourlyDataLabel", QColor(0xB0, 0xFF, 0xB0));
  legend->addWidget(fMonthlyDataLabel);
  legend->addWidget(fHourlyDataLabel);
  legend->addStretch(1);
  sg->addLayout(legend);
  main->addWidget(fSourceGroup);

  auto* middle = new QHBoxLayout;
  auto* panels = new QVBoxLayout;
  // The panels come before the connections below, which use the buttons and the year list created
  // in them. They share one column, and UpdateSourceType shows the one that suits the source.
  BuildGeneralPanel();
  BuildSitePanel();
  BuildClearSkyPanel();
  panels->addWidget(fGeneralPanel);
  panels->addWidget(fSitePanel);
  panels->addWidget(fClearSkyPanel);
  panels->addStretch(1);
  middle->addLayout(panels, 1);

  auto* right = new QVBoxLayout;
  fInstructionsTitle = new QLabel(this);
  right->addWidget(fInstructionsTitle);
  fInfo = new QLabel(this);
  fInfo->setObjectName(QStringLiteral("InfoLabel"));
  fInfo->setWordWrap(true);
  fInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  fInfo->setMinimumWidth(260);
  fInfo->setMaximumWidth(340);
  fInfo->setMinimumHeight(120);
  // The height hint is ignored, so a long instruction text does not stretch the window: the label
  // takes the height left over by its stretch factor, from 120 pixels up, while its width stays
  // between 260 and 340.
  fInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  fInfo->setAutoFillBackground(true);
  QPalette pal = fInfo->palette();
  pal.setColor(QPalette::Window, QColor(0xDE, 0xE8, 0xF8));
  fInfo->setPalette(pal);
  fInfo->setMargin(6);
  right->addWidget(fInfo, 1);
  // Built after fInfo, whose place it takes when shown; it is not added to the layout, so it takes
  // no room while hidden.
  BuildRadDBPanel();
  fProgressLabel = new QLabel(this);
  fProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  fProgressLabel->hide();
  right->addWidget(fProgressLabel);
  fFilesTitle = new QLabel(this);
  fSiteFileLabel = new QLabel(this);
  fSiteFileLabel->setObjectName(QStringLiteral("SiteFileCreatedLabel"));
  fMeteoFileLabel = new QLabel(this);
  fMeteoFileLabel->setObjectName(QStringLiteral("MetFileCreatedLabel"));
  right->addWidget(fFilesTitle);
  right->addWidget(fSiteFileLabel);
  right->addWidget(fMeteoFileLabel);
  middle->addLayout(right, 0);
  main->addLayout(middle, 1);

  TButtonRow* buttons = AddButtonRow(main, brClose | brHelp);
  fImport = buttons->AddButton(QStringLiteral("ImportBtn"), {"Import", toCapital}, [this] { OnClickImport(); });
  fTemper = buttons->AddButton(QStringLiteral("TemperBtn"), {"Temperatures", toCapital}, [this] { OnClickTemper(); });
  fShowSite = buttons->AddButton(QStringLiteral("ShowSiteBtn"), {"ShowSite", toCapital}, [this] { OnClickOpenSite(); });
  fSaveSite = buttons->AddButton(QStringLiteral("SaveSiteBtn"), {"SaveSite", toCapital}, [this] { OnClickSaveSite(); });
  // Its text follows the source (SetTextLanguage).
  fSaveMeteo = buttons->AddButton(QStringLiteral("SaveMeteoBtn"), {}, [this] { OnClickCreateMeteo(); });
  fClear = buttons->AddButton(QStringLiteral("ClearBtn"), {"Clear", toCapital}, [this] { OnClickClear(); });
  fClose = buttons->Button(brClose);
  fHelp = buttons->Button(brHelp);
  // The keyboard goes along the row as it shows.
  setTabOrder(fClear, fClose);
  setTabOrder(fClose, fHelp);
  for (QPushButton* b : {fClose, fHelp}) b->setAutoDefault(false);
  // Help opens the chosen source's own topic, not the dialog's: the row's own wiring gives way to it.
  fHelp->setObjectName(QStringLiteral("ImportHelpBtn"));
  // A null method cuts every slot of the button row from this click. Left in place, the row's
  // handler would open the dialog's topic besides the source's own.
  disconnect(fHelp, &QPushButton::clicked, buttons, nullptr);
  connect(fHelp, &QPushButton::clicked, this, [this] {
    const TMetImportSource* s = FindMetImportSource(fConf->SourceType());
    if (s != nullptr)
      WHelp(s->HelpTopic);
    else
      AskBox(UiText("PleaseChooseExtSource", toPointAfter), UiText("Information", toCapital), 64);
  });
  connect(fOpen, &QPushButton::clicked, this, [this] { OnClickFSource(); });
  connect(fChangeTarget, &QPushButton::clicked, this, [this] { OnClickChangeCible(); });
  // activated answers a choice made by the user, not setCurrentIndex or clear, so filling or
  // emptying the year list from code does not run the handler.
  connect(fYear, qOverload<int>(&QComboBox::activated), this, [this](int) { OnChangeYearCombo(); });
  connect(fGetFromCoord, &QPushButton::clicked, this, [this] { OnClickGetFromWeb(); });
  connect(fGPGetFromWeb, &QPushButton::clicked, this, [this] { OnClickGetFromWeb(); });
  connect(fShowMap, &QPushButton::clicked, this, [this] {
    if (!MeteoImportOpeners().Map) return;
    MeteoImportOpeners().Map(*this, fConf->SiteDlg());
    TGeoSite& site = fConf->SiteDlg();
    // The map works on the site itself. Its region follows the country the map leaves there; with
    // no country the former region is kept.
    if (!site.Country.empty()) site.Region = RegionOfCountryName(site.Country);
    TransferController().ClearActualSender();
    Refresh();
    TransferController().StoreVariables();
  });
  // The controller reports a change without saying which; Refresh finds out with
  // HasVariableChanged. The controller is shared, so this handler holds a pointer to the form open
  // now.
  TransferController().OnVariableChanged = [this] { Refresh(); };
}

// The target name is copied before the base class closes the dialog, so the field holds the name
// as it stood at that moment, whichever button led here.
void TMeteoImportForm::done(int aResult) {
  fTargetAtClose = fConf->TargetFileName();
  TFormAnc::done(aResult);
}

// Hands back the last site and region OnExecute took from InitVar, as changed since by a clear-sky
// site chosen or a site saved. It is done on destruction, so it does not depend on how the dialog
// was closed.
TMeteoImportForm::~TMeteoImportForm() {
  if (InitVar) {
    InitVar->LastSite = fNoLastSite;
    InitVar->LastRegion = fLastRegion;
  }
}

// Captions of rows and groups begin with a capital, as every caption of the program does, where the stored texts
// ("country", "location") are the lower-case forms the sentences use.
void TMeteoImportForm::BuildGeneralPanel() {
  // Captions stand in column 0, controls from column 1, buttons in column 3 and the time zone's
  // "?" in column 4. The counter row is advanced by the last call that uses a row; a new row has
  // to do the same, or two rows land on each other.
  fGeneralPanel = new QGroupBox(this);
  fGeneralPanel->setObjectName(QStringLiteral("GeneralPanel"));
  auto* g = new QGridLayout(fGeneralPanel);
  int row = 0;
  fSourceFile = AddEditRow(g, row, "SourceFile", {}, QStringLiteral("SourceFGEdit"), 0);
  MetImpSpan(g, fSourceFile, row, 1, 2);
  // Room for thirty zeros in the edit's own font, so the minimum follows the font size instead of
  // a fixed number of pixels.
  fSourceFile->setMinimumWidth(fSourceFile->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
  fSourceFile->setReadOnly(true);
  fOpen = MetImpButton(fGeneralPanel, "OpenBtn");
  g->addWidget(fOpen, row++, 3);
  fTargetLabel = AddRow(g, row, {"InternalFileToBeCreated", toCapital}, new QLabel(fGeneralPanel), {},
                        QStringLiteral("TargetFGVLabel"));
  MetImpSpan(g, fTargetLabel, row, 1, 2);
  fChangeTarget = MetImpButton(fGeneralPanel, "ChooseTargetFGBtn");
  g->addWidget(fChangeTarget, row++, 3);
  fYear = AddRow(g, row, "YearToBeRead", new QComboBox(fGeneralPanel), {}, QStringLiteral("GPYearComboB"));
  MetImpSpan(g, fYear, row++, 1, 2);
  fGPSite = AddEditRow(g, row, {"Site", toCapital}, {}, QStringLiteral("GPSiteEdit"), 0);
  MetImpSpan(g, fGPSite, row++, 1, 3);
  fGPCountry = AddRow(g, row, {"Country", toCapital}, new QComboBox(fGeneralPanel), {},
                      QStringLiteral("GPCountryComboB"));
  MetImpSpan(g, fGPCountry, row++, 1, 3);
  fGPRegion = AddRow(g, row, {"Region", toCapital}, new QComboBox(fGeneralPanel), {}, QStringLiteral("GPRegionComboB"));
  MetImpSpan(g, fGPRegion, row++, 1, 3);
  fGPTZone = AddEditRow(g, row, {"TimeZone", toCapital}, {}, QStringLiteral("GPTZoneEdit"), MetImpWidth(6));
  UpDownBesideEdit(fGPTZone, "GPTZoneUpDown", fGPTZoneUp, fGPTZoneDown);
  fGPGetFromWeb = MetImpButton(fGeneralPanel, "GPGetFromWebBtn");
  g->addWidget(fGPGetFromWeb, row, 2, 1, 2);
  fGPHelpTZone = MetImpTimeZoneHelpButton(fGeneralPanel, "GPHelpTZoneBtn");
  connect(fGPHelpTZone, &QToolButton::clicked, this, [this] { OnClickHelpZone(); });
  g->addWidget(fGPHelpTZone, row++, 4);
  // The time zone's mean difference between legal and solar time at the site, once it has coordinates.
  auto* gpDiff = new QHBoxLayout;
  fGPAverDiffLabel = new QLabel(fGeneralPanel);
  fGPAverDiffLabel->setObjectName(QStringLiteral("GPTZoneAverDiffLabel"));
  fGPTimeDiffLabel = new QLabel(fGeneralPanel);
  fGPTimeDiffLabel->setObjectName(QStringLiteral("GPHleg_HsolLabel"));
  gpDiff->addWidget(fGPAverDiffLabel);
  gpDiff->addWidget(fGPTimeDiffLabel, 1);
  g->addLayout(gpDiff, row++, 1, 1, 3);
  fDataSource = AddEditRow(g, row, {"DataSource", toCapital}, {}, QStringLiteral("GPDataSourceEdit"), 0);
  MetImpSpan(g, fDataSource, row++, 1, 3);
  // Where the file says it was measured, to be checked before the import.
  fGPCoord = AddRow(g, row, {"GeographicalCoord", toCapital}, new QLabel(fGeneralPanel), {},
                    QStringLiteral("GPCoordVLabel"));
  // Lets the user mark and copy the coordinates with the mouse, which a plain label does not
  // allow.
  fGPCoord->setTextInteractionFlags(Qt::TextSelectableByMouse);
  MetImpSpan(g, fGPCoord, row++, 1, 3);
  g->setColumnStretch(1, 1);
}

// Name, country, region and time zone are bound in OnExecute to the same values as their twins in
// the general panel. The two panels are not shown together, so an entry made in one is found in
// the other when the source changes.
void TMeteoImportForm::BuildSitePanel() {
  fSitePanel = new QGroupBox(this);
  fSitePanel->setObjectName(QStringLiteral("SitePanel"));
  auto* v = new QVBoxLayout(fSitePanel);
  auto* loc = new QGridLayout;
  fSiteS = AddEditRow(loc, 0, {"Site", toCapital}, {}, QStringLiteral("SiteSEdit"), 0);
  fCountryS = AddRow(loc, 1, {"Country", toCapital}, new QComboBox(fSitePanel), {}, QStringLiteral("CountrySComboB"));
  fRegionS = AddRow(loc, 2, {"Region", toCapital}, new QComboBox(fSitePanel), {}, QStringLiteral("RegionSComboB"));
  loc->setColumnStretch(1, 1);
  v->addLayout(loc);
  fGeoGroup = new QGroupBox(fSitePanel);
  fGeoGroup->setObjectName(QStringLiteral("GeogrGroupB"));
  auto* g = new QGridLayout(fGeoGroup);
  fDecimalLabel = new QLabel(fGeoGroup);
  fDMSLabel = new QLabel(fGeoGroup);
  g->addWidget(fDecimalLabel, 0, 1);
  g->addWidget(fDMSLabel, 0, 2, 1, 3);
  // Each coordinate's row: the decimal value (the row's edit), then its degrees, minutes and seconds and the
  // sign's meaning in the columns the unit would take.
  fLat = AddEditRow(g, 1, {"Latitude", toCapital}, {}, QStringLiteral("LatitEdit"), MetImpWidth(9));
  // "-180" takes four characters and "-59" three, hence 4 for the degrees and 3 for the minutes
  // and seconds; MetImpWidth adds two more, which gives widths of 6 and 5.
  fLatD = NewEdit(QStringLiteral("LatitDEdit"), MetImpWidth(4), fGeoGroup);
  fLatM = NewEdit(QStringLiteral("LatitMEdit"), MetImpWidth(3), fGeoGroup);
  fLatS = NewEdit(QStringLiteral("LatitSEdit"), MetImpWidth(3), fGeoGroup);
  fNSLabel = new QLabel(fGeoGroup);
  fLong = AddEditRow(g, 2, {"Longitude", toCapital}, {}, QStringLiteral("LongEdit"), MetImpWidth(9));
  fLongD = NewEdit(QStringLiteral("LongDEdit"), MetImpWidth(4), fGeoGroup);
  fLongM = NewEdit(QStringLiteral("LongMEdit"), MetImpWidth(3), fGeoGroup);
  fLongS = NewEdit(QStringLiteral("LongSEdit"), MetImpWidth(3), fGeoGroup);
  // A coordinate is shown with four decimals and its sign: -179.9999.
  for (QLineEdit* e : {fLat, fLong}) EditKeepValueRoom(e, 9);
  fEWLabel = new QLabel(fGeoGroup);
  // Row 0 holds the headings. The loop places the latitude's fields on row 1 and the longitude's
  // on row 2, and leaves row at 3 for the altitude below.
  int row = 1;
  for (auto [d, m, s, sign] : {std::tuple{fLatD, fLatM, fLatS, fNSLabel}, std::tuple{fLongD, fLongM, fLongS, fEWLabel}}) {
    g->addWidget(d, row, 2);
    g->addWidget(m, row, 3);
    g->addWidget(s, row, 4);
    g->addWidget(sign, row++, 5);
  }
  fAlt = AddEditRow(g, row, {"Altitude", toCapital}, "AboveSea", QStringLiteral("AltEdit"), MetImpWidth(6));
  // The unit takes columns 2 to 5, the room the degrees, minutes, seconds and sign have in the
  // rows above; in column 2 alone its text would widen the degrees.
  MetImpSpan(g, RowUnit(fAlt), row++, 2, 4);
  fTZone = AddEditRow(g, row, {"TimeZone", toCapital}, {}, QStringLiteral("TZoneEdit"), MetImpWidth(6));
  UpDownBesideEdit(fTZone, "TZoneUpDown", fTZoneUp, fTZoneDown);
  fAverDiffLabel = new QLabel(fGeoGroup);
  fAverDiffLabel->setObjectName(QStringLiteral("TLTSAverDiffLabel"));
  g->addWidget(fAverDiffLabel, row, 2, 1, 3);
  fHelpTZone = MetImpTimeZoneHelpButton(fGeoGroup, "HelpZoneBtn");
  connect(fHelpTZone, &QToolButton::clicked, this, [this] { OnClickHelpZone(); });
  g->addWidget(fHelpTZone, row++, 5);
  fTimeDiffLabel = new QLabel(fGeoGroup);
  fTimeDiffLabel->setObjectName(QStringLiteral("Hleg_HsolLabel"));
  g->addWidget(fTimeDiffLabel, row++, 2, 1, 4);
  v->addWidget(fGeoGroup);
  auto* pv = new QGridLayout;
  fPVGISVer = AddRow(pv, 0, {"Version", toCapital}, new QComboBox(fSitePanel), {}, QStringLiteral("PVGISverDBComboB"));
  fPVGISDB = AddRow(pv, 1, "IrradiationDatabase", new QComboBox(fSitePanel), {}, QStringLiteral("PVGISradDBComboB"));
  // Which database covers which part of the world, in a picture over the instructions.
  fRadDBBtn = MetImpTimeZoneHelpButton(fSitePanel, "PVGISRadDBBitBtn");
  connect(fRadDBBtn, &QToolButton::clicked, this, [this] { OnClickRadDBHelp(); });
  pv->addWidget(fRadDBBtn, 1, 3);
  v->addLayout(pv);
  auto* web = new QHBoxLayout;
  fGetFromCoord = MetImpButton(fSitePanel, "GetFromCoordBtnSP");
  fShowMap = MetImpButton(fSitePanel, "ShowMapBtn");
  web->addWidget(fGetFromCoord);
  web->addWidget(fShowMap);
  web->addStretch(1);
  v->addLayout(web);
}

// The country combo here filters the list of sites and is not bound to the working site's country.
// The four coordinate values are plain labels: a site is chosen from the list, not typed.
void TMeteoImportForm::BuildClearSkyPanel() {
  fClearSkyPanel = new QGroupBox(this);
  fClearSkyPanel->setObjectName(QStringLiteral("ClearSkyPanel"));
  auto* g = new QGridLayout(fClearSkyPanel);
  fCSCountry = AddRow(g, 0, {"Country", toCapital}, new QComboBox(fClearSkyPanel), {},
                      QStringLiteral("CSCountryComboB"));
  MetImpSpan(g, fCSCountry, 0, 1, 2);
  fCSSite = AddRow(g, 1, "Site", new QComboBox(fClearSkyPanel), {}, QStringLiteral("CSSiteComboB"));
  MetImpSpan(g, fCSSite, 1, 1, 2);
  fCSCoordGroup = new QGroupBox(fClearSkyPanel);
  fCSCoordGroup->setObjectName(QStringLiteral("CSCoordGroupB"));
  auto* cg = new QGridLayout(fCSCoordGroup);
  // Each caption carries its text key as a property and no text. SetTextLanguage goes through the
  // labels of the group and fills those that have a key, so the value labels beside them are left
  // alone.
  const auto value = [this, cg](int aRow, const char* aKey, const char* aName) {
    auto* caption = new QLabel(fCSCoordGroup);
    caption->setObjectName(QLatin1String(aName) + QStringLiteral("Caption"));
    caption->setProperty("textKey", QLatin1String(aKey));
    auto* v = new QLabel(fCSCoordGroup);
    v->setObjectName(QLatin1String(aName));
    cg->addWidget(caption, aRow, 0);
    cg->addWidget(v, aRow, 1);
    return v;
  };
  fCSLatV = value(0, "Latitude", "CSLatitudeVLabel");
  fCSLonV = value(1, "Longitude", "CSLongitudeVLabel");
  fCSAltV = value(2, "Altitude", "CSAltitudeVLabel");
  fCSTzV = value(3, "TimeZone", "CSTimeZoneVLabel");
  cg->setColumnStretch(1, 1);
  g->addWidget(fCSCoordGroup, 2, 0, 1, 3);
  fCSModelGroup = new QGroupBox(fClearSkyPanel);
  fCSModelGroup->setObjectName(QStringLiteral("CSModelParamsGroupB"));
  auto* mg = new QGridLayout(fCSModelGroup);
  fLinkeEdit = AddEditRow(mg, 0, "LinkTurbidity", {}, QStringLiteral("LinkeCoeffEdit"), MetImpWidth(6));
  fLinkeDefault = new QCheckBox(fCSModelGroup);
  fLinkeDefault->setObjectName(QStringLiteral("LinkeCoeffCheckB"));
  mg->addWidget(fLinkeDefault, 0, 2);
  mg->setColumnStretch(1, 1);
  g->addWidget(fCSModelGroup, 3, 0, 1, 3);
  fCSTempGroup = new QGroupBox(fClearSkyPanel);
  fCSTempGroup->setObjectName(QStringLiteral("CSTemperaturesGroupB"));
  auto* tg = new QVBoxLayout(fCSTempGroup);
  fMonthAver = new QCheckBox(fCSTempGroup);
  fMonthAver->setObjectName(QStringLiteral("TempMonthlyAverCheckB"));
  fCSTemperInfo = new QLabel(fCSTempGroup);
  fCSTemperInfo->setObjectName(QStringLiteral("CSTemperInfoLabel"));
  fCSTemperInfo->setWordWrap(true);
  tg->addWidget(fMonthAver);
  tg->addWidget(fCSTemperInfo);
  g->addWidget(fCSTempGroup, 4, 0, 1, 3);
  g->setColumnStretch(1, 1);
  // The sites offered are those of the country chosen (all of them without one); the site chosen stays.
  connect(fCSCountry, qOverload<int>(&QComboBox::activated), this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    FillClearSkySites();
    Refresh();
  });
  connect(fCSSite, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    // An existing site of the list for the clear-sky model.
    auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
    if (sites == nullptr || aIndex < 0) return;
    // An invalid value typed elsewhere keeps the site as it was; the window is refreshed all the same.
    const bool controlsValid = TransferController().RestoreVariables() == 0;
    // A database town is read from its line, a file from the folder: the list knows which.
    if (controlsValid) sites->NoObjet = fCSSite->itemData(aIndex).toInt();
    // LoadCurrentSite reads the site NoObjet points to, so the number is set before it. obj owns
    // what was loaded and goes at the end of this handler, hence the copy into the working site.
    // With nothing loaded the cast gives null and the block is skipped.
    std::unique_ptr<TObjPV> obj;
    if (controlsValid) (void)sites->LoadCurrentSite(obj);
    if (const auto* loaded = dynamic_cast<const TGeoSite*>(obj.get())) {
      fConf->SiteDlg().CopyInst(*loaded);
      // A database town's line names its country, not its region: the list's keys give it.
      TGeoSite& chosen = fConf->SiteDlg();
      if (chosen.Region == rnNone) chosen.Region = sites->SetRegionFromNoObj(sites->NoObjet);
      // When the number in the list gives no region either, the country decides.
      if (chosen.Region == rnNone) chosen.Region = RegionOfCountry(chosen.Country);
      if (fConf->SiteDlgConst().IsValidSite(255)) {
        // Remembered only for a site that passes the validity test; the destructor writes both
        // values to InitVar.
        fNoLastSite = sites->NoObjet;
        fLastRegion = chosen.Region;
        // A site without turbidity values answers 0, which the clear-sky model cannot take: the former value stays.
        fLinke = loaded->LinkeTurbidity(0) > 0 ? loaded->LinkeTurbidity(0) : fLinke;
        // The site's turbidity is the one its default box gives back.
        TTransferController& tc = TransferController();
        tc.SetDefault(tc.GetTransferControl(kMetImpLinkeId), fLinkeDefault, fLinke);
        ShowClearSkySiteValues(loaded);
      }
    }
    Refresh();
    TransferController().StoreVariables();
  });
}

void TMeteoImportForm::FillClearSkySites() {
  // The sites of the list (database towns and the user's files) by name and country, each carrying its number; the
  // site chosen stays chosen when its country is still offered.
  const int chosen = fCSSite->currentData().isValid() ? fCSSite->currentData().toInt() : 0;
  const std::string country = fCSCountry->currentData().toString().toStdString();
  // Clearing and refilling would report index changes while the list is half built; the signals
  // stay blocked until the function returns.
  const QSignalBlocker block(fCSSite);
  fCSSite->clear();
  if (auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite)))
    for (int k = 1; k <= sites->NObjets; ++k) {
      const TSortObject* o = sites->SortObject(k);
      if (o == nullptr || o->Site.empty() || (!country.empty() && o->Pays != country)) continue;
      // The item carries the site's number, since its place in the combo differs once a country
      // filters the list. If sites 3 and 7 are kept, they stand at indexes 0 and 1 with 3 and 7 as
      // data, and the handler above sets NoObjet from that data.
      fCSSite->addItem(Q(o->Site + (o->Pays.empty() ? std::string() : " (" + o->Pays + ")")), k);
    }
  // The numbers begin at 1, so 0 means that nothing was chosen. When the former site belongs to
  // another country, findData answers -1 and the combo shows no choice.
  fCSSite->setCurrentIndex(chosen > 0 ? fCSSite->findData(chosen) : -1);
}

// A null site empties the four values; UpdateSourceType uses this when the clear-sky model is
// chosen afresh.
void TMeteoImportForm::ShowClearSkySiteValues(const TGeoSite* aSite) {
  // A time zone of 5.75 h reads as it is, a whole one without decimals.
  fCSLatV->setText(aSite ? Q(DegStr(aSite->Latitude, 0, 2) + TUnits::UName(uiDeg)) : QString());
  fCSLonV->setText(aSite ? Q(DegStr(aSite->Longitude, 0, 2) + TUnits::UName(uiDeg)) : QString());
  fCSAltV->setText(aSite ? Q(ReStr(aSite->Altitude, 0, 0) + " " + TUnits::UName(uim)) : QString());
  fCSTzV->setText(aSite ? Q(ReStrCompact(aSite->TimeZone, 2)) : QString());
}

void TMeteoImportForm::OnClickHelpZone() {
  // What the time zone is and what it means at this site, as the site dialog tells it; nothing while an entry is
  // wrong.
  if (TransferController().RestoreVariables() != 0) return;
  Tell(Q(fConf->SiteDlgConst().HelpFusHoraireText()));
}

void TMeteoImportForm::BuildRadDBPanel() {
  // Shown over the instructions; a click on it closes it.
  fRadDBPanel = new TFramedPanel(this);
  fRadDBPanel->setObjectName(QStringLiteral("RadDBPanel"));
  fRadDBPanel->setAutoFillBackground(true);
  QPalette pal = fRadDBPanel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  fRadDBPanel->setPalette(pal);
  auto* v = new QVBoxLayout(fRadDBPanel);
  fRadDBImage51 = new TPVGISDBPicture(fRadDBPanel, v5_1);
  fRadDBImage51->setObjectName(QStringLiteral("RadDBImage51"));
  fRadDBImage52 = new TPVGISDBPicture(fRadDBPanel, v5_2);
  fRadDBImage52->setObjectName(QStringLiteral("RadDBImage52"));
  v->addWidget(fRadDBImage51);
  v->addWidget(fRadDBImage52);
  // The provider's user manual, opened in the browser.
  fRadSourceLabel = new QLabel(fRadDBPanel);
  fRadSourceLabel->setObjectName(QStringLiteral("PVGISRadSourcePanel"));
  fRadSourceLabel->setWordWrap(true);
  // linkActivated is emitted because the label does not open external links itself, unlike fLink
  // in the source group, which is told to do so.
  QObject::connect(fRadSourceLabel, &QLabel::linkActivated, fRadSourceLabel,
                   [](const QString& aUrl) { (void)OpenWithShell(aUrl.toStdString()); });
  v->addWidget(fRadSourceLabel);
  v->addStretch(1);
  // The pictures cover the panel, so a click lands on them and not on the panel behind; all three
  // are watched. The label with the link is left out, so that its link can still be clicked.
  for (QWidget* w : {static_cast<QWidget*>(fRadDBPanel), static_cast<QWidget*>(fRadDBImage51),
                     static_cast<QWidget*>(fRadDBImage52)})
    w->installEventFilter(this);
  fRadDBPanel->hide();
}

// Returning true ends the press here, so that it does not go on to what lies behind the panel.
// Other events and other widgets pass to the base class.
bool TMeteoImportForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::MouseButtonPress &&
      (aWatched == fRadDBPanel || aWatched == fRadDBImage51 || aWatched == fRadDBImage52)) {
    fRadDBPanel->hide();
    return true;
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// Works as a switch: a second click hides the panel. The picture follows the PVGIS version held by
// fConf.
void TMeteoImportForm::OnClickRadDBHelp() {
  fRadDBImage51->setVisible(fConf->PVGISverDB == v5_1);
  fRadDBImage52->setVisible(fConf->PVGISverDB == v5_2);
  if (fRadDBPanel->isVisible()) {
    fRadDBPanel->hide();
    return;
  }
  // Taken anew at each opening, as the window may have been resized. Both widgets are children of
  // the form, so the geometry of one is valid for the other; raise then puts the panel over the
  // label it covers.
  fRadDBPanel->setGeometry(fInfo->geometry());
  fRadDBPanel->show();
  fRadDBPanel->raise();
}

// Lists are filled and controls bound first, then UpdateSourceType chooses the panel, and Refresh
// comes last because it reads what is visible and needs the bound controls.
void TMeteoImportForm::OnExecute() {
  if (InitVar) {
    fNoLastSite = InitVar->LastSite;
    fLastRegion = InitVar->LastRegion;
  }
  // A dialog opened for a given source hides the choice of source and keeps the one given. Opened
  // with stNone it starts further down from the source remembered in InitVar, or from an empty
  // name when there is no InitVar.
  fSourceGroup->setVisible(fInitialSource == tSourceTypeMet::stNone);
  fSiteFileLabel->hide();
  fMeteoFileLabel->hide();
  fFilesTitle->hide();
  fDataSource->setEnabled(false);
  TTransferController& tc = TransferController();
  fSource->clear();
  for (const TMetImportSource& s : MetImportSources()) AddSourceTypeItem(fSource, Q(MetImportSourceItem(s)), s.Value);
  tc.AddTransferControl(std::make_unique<TTransferControlSourceTypeComboB>(
      kMetImpSourceId, [this] { return fConf->SourceType(); },
      [this](tSourceTypeMet aSource) { fConf->SetSourceType(aSource); }, fSource));
  if (fInitialSource == tSourceTypeMet::stNone)
    fConf->SetSourceType(MetImportStartSource(InitVar ? InitVar->LastMetImport : std::string()));

  // The bindings below hold on to the fields of this one site object. The working site is
  // therefore changed in place, as CopyInst does for a clear-sky site, and must not be exchanged
  // for another object while the dialog is open.
  TGeoSite& site = fConf->SiteDlg();
  tc.AddRecString(kMetImpSiteSId, 40, site.SiteName, fSiteS);
  tc.AddRecString(kMetImpGPSiteId, 40, site.SiteName, fGPSite);
  tc.AddRecString(kMetImpDataSourceId, 160, [this] { return fConf->GetMeteoSourceM(); },
                  [this](const std::string& aText) { fConf->SetMeteoSourceM(aText); }, fDataSource);
  FillCountryCombo(fGPCountry);
  FillCountryCombo(fCountryS);
  tc.AddRecString(kMetImpGPCountryId, 40, site.Country, fGPCountry);
  tc.AddRecString(kMetImpCountrySId, 30, site.Country, fCountryS);
  FillRegionCombo(fGPRegion);
  FillRegionCombo(fRegionS);
  AddRecEnumT<tRegion>(tc, kMetImpGPRegionId, [this] { return fConf->SiteDlgConst().Region; },
                       [this](tRegion r) { fConf->SiteDlg().Region = r; }, fGPRegion);
  AddRecEnumT<tRegion>(tc, kMetImpRegionSId, [this] { return fConf->SiteDlgConst().Region; },
                       [this](tRegion r) { fConf->SiteDlg().Region = r; }, fRegionS);
  SetRowVisible(fGPRegion, fRegionShown);
  // Both time zone edits go through fConf's accessors and not through the site's field, so the two
  // panels show one value and a change takes the same path from either. The range is -12 to 12
  // hours.
  tc.AttachUpDown(tc.AddRecReal(kMetImpGPTZoneId, 6, 1, -12, 12, 1, [this] { return fConf->GetTimeZone(); },
                                 [this](double aTZ) { fConf->SetTimeZone(aTZ); }, fGPTZone, tcoForceMinMaxNoMsg),
                   fGPTZoneUp, fGPTZoneDown, 1, true);
  tc.AttachUpDown(tc.AddRecReal(kMetImpTZoneId, 6, 1, -12, 12, 1, [this] { return fConf->GetTimeZone(); },
                                 [this](double aTZ) { fConf->SetTimeZone(aTZ); }, fTZone, tcoForceMinMaxNoMsg),
                   fTZoneUp, fTZoneDown, 1, true);
  tc.AddRecAngle(kMetImpLatitudeId, 9, 4, -90, 90, [this] { return fConf->SiteDlgConst().Latitude; },
                 [this](double a) { fConf->SiteDlg().Latitude = a; }, fLat, tcoForceMinMaxNoMsg);
  tc.AddRecAngle(kMetImpLongitudeId, 9, 4, -180, 180, [this] { return fConf->SiteDlgConst().Longitude; },
                 [this](double a) { fConf->SiteDlg().Longitude = a; }, fLong, tcoForceMinMaxNoMsg);
  // Minutes and seconds may be negative because a whole number 0 cannot carry a sign: -0.5 degrees
  // has 0 degrees, so the minus has to stand on the 30 minutes. The lower limits given here are
  // the widest; SetDMSLimits adjusts them to the values entered.
  tc.AddRecInt(kMetImpLatDegId, -90, 90, fLatDMS.Deg, fLatD, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMetImpLatMinId, -59, 59, fLatDMS.Min, fLatM, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMetImpLatSecId, -59, 59, fLatDMS.Sec, fLatS, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMetImpLongDegId, -180, 180, fLongDMS.Deg, fLongD, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMetImpLongMinId, -59, 59, fLongDMS.Min, fLongM, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMetImpLongSecId, -59, 59, fLongDMS.Sec, fLongS, tcoForceMinMaxNoMsg);
  // Up and down walk the coordinates' grid: the latitude's decimal, degrees and minutes over the longitude's, the
  // longitude over the altitude, the altitude over the time zone (the seconds keep their arrows).
  const auto arrows = [&tc](int aId, int aUp, int aDown) {
    if (TTransferControl* c = tc.GetTransferControl(aId)) {
      c->ArrUpID = aUp;
      c->ArrDownID = aDown;
    }
  };
  arrows(kMetImpLatitudeId, 0, kMetImpLongitudeId);
  arrows(kMetImpLatDegId, 0, kMetImpLongDegId);
  arrows(kMetImpLatMinId, 0, kMetImpLongMinId);
  arrows(kMetImpLongitudeId, kMetImpLatitudeId, kMetImpAltitudeId);
  arrows(kMetImpLongDegId, kMetImpLatDegId, kMetImpAltitudeId);
  arrows(kMetImpLongMinId, kMetImpLatMinId, kMetImpAltitudeId);
  // The limits and the default of the site's altitude and of the clear sky's turbidity are hidden parameters.
  const TParams& par = GlobalParams();
  tc.AddRecReal(kMetImpAltitudeId, 6, 0, par.GetVal(pi_AltitudeSiteMin, -450), par.GetVal(pi_AltitudeSiteMax, 6000), 1,
                site.Altitude, fAlt, tcoForceMinMaxNoMsg);
  auto* linke = tc.AddRecReal(kMetImpLinkeId, 6, 1, par.GetVal(pi_LinkeTurbidityMin, 1.5),
                              par.GetVal(pi_LinkeTurbidityMax, 7), 1, fLinke, fLinkeEdit, tcoForceMinMaxNoMsg);
  tc.SetDefault(linke, fLinkeDefault, par.GetVal(pi_LinkeTurbidity, 3.5));
  // Set apart from the others because the altitude's control exists only from a few lines above;
  // earlier the call would have done nothing.
  arrows(kMetImpAltitudeId, kMetImpLongitudeId, kMetImpTZoneId);
  tc.AddRecBoolean(kMetImpMonthAverId, fMonthAverTemper, fMonthAver);
  auto* ver = tc.AddRecAdaptor<tPVGISDBVer>(kMetImpPVGISVerId, fConf->PVGISverDB, fPVGISVer);
  ver->AddEntry(QStringLiteral("5.1"), v5_1);
  ver->AddEntry(QStringLiteral("5.2"), v5_2);
  // The adaptor is kept in a field because the list is filled again whenever the version changes.
  // The version's own list has two fixed entries and needs no such field.
  fPVGISDBAdaptor = tc.AddRecAdaptor<tSourceTypeMet>(kMetImpPVGISDBId, fConf->PVGISradDB, fPVGISDB);
  // The databases of the PVGIS version the program uses (5.2 unless the preferences name 5.1) until the dialog
  // holds a version of its own (Refresh).
  FillPVGISRadDBCombo(fConf->PVGISverDB != vNone ? fConf->PVGISverDB
                                                 : InitVar && InitVar->PVGISVersion == v5_1 ? v5_1 : v5_2);
  {
    const QSignalBlocker block(fCSCountry);
    fCSCountry->clear();
    // The first item carries an empty string as data, which FillClearSkySites reads as no filter.
    fCSCountry->addItem(UiText("AllCountries", toCapital), QString());
    if (auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite)))
      for (const std::string& country : sites->SiteCountries()) fCSCountry->addItem(Q(country), Q(country));
    fCSCountry->setCurrentIndex(0);
  }
  FillClearSkySites();
  fCSSite->setCurrentIndex(-1);
  // Called directly because Refresh does so only when the source control reports a change or the
  // source was replaced. The panel must be chosen before Refresh looks at what is visible.
  UpdateSourceType();
  Refresh();
  // A remembered source the list does not hold gave way to the standard format: shown at once.
  if (fView.SourceReplaced) Refresh();
  // Done last, when the panels that do not belong to the source are hidden, so the window is
  // fitted to what shows.
  adjustSize();
}

void TMeteoImportForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("ImportMeteoDataFromSources"));
  fSourceGroup->setTitle(UiText("ExternalDataSource"));
  fOpen->setText(UiText("Choose", toCapital));
  fChangeTarget->setText(UiText("ChangeFileName", toCapital));
  fGeneralPanel->setTitle(UiText("Location", toCapital));
  fSitePanel->setTitle(UiText("Location", toCapital));
  fGeoGroup->setTitle(UiText("GeographicalCoord"));
  fDecimalLabel->setText(UiText("Decimal", toCapital));
  fDMSLabel->setText(UiText("Deg_Min", toCapital));
  fNSLabel->setText(UiText("LatitudeSign"));
  fEWLabel->setText(UiText("LongitudeSign"));
  for (QLabel* l : {fAverDiffLabel, fGPAverDiffLabel}) l->setText(UiText("AverDiff"));
  // The colon as the language writes it, the address a link in place of its text.
  const QString link = QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kPVGISUserManualPage));
  // The character 1 marks the place of the link while the sentence is joined and HTML-escaped. The
  // link goes in afterwards; put in earlier, its own tags would be escaped and show as text.
  fRadSourceLabel->setText(
      Q(JoinWithSepar(T("Source", toCapital), "\x01", ":")).toHtmlEscaped().replace(QChar(1), link));
  fGetFromCoord->setText(UiText("GetFromCoord"));
  fGPGetFromWeb->setText(UiText("GetFromCoord"));
  fShowMap->setText(UiText("SelectOnMap"));
  fClearSkyPanel->setTitle(UiText("ChooseSite"));
  fLinkeDefault->setText(UiText("Default", toCapital));
  fMonthAver->setText(UiText("TempDailyEqMonthly"));
  fCSCoordGroup->setTitle(UiText("GeographicalCoord"));
  fCSModelGroup->setTitle(UiText("ModelParameters"));
  fCSTempGroup->setTitle(UiText("TempAccordingToIrrad"));
  fCSTemperInfo->setText(UiText("YouCanModifyTemp"));
  for (QLabel* l : fCSCoordGroup->findChildren<QLabel*>())
    if (const QString key = l->property("textKey").toString(); !key.isEmpty())
      l->setText(UiText(key.toStdString(), toCapital));
  fMonthlyDataLabel->setText(UiText("MonthlyData"));
  fHourlyDataLabel->setText(UiText("HourlyData"));
  fInstructionsTitle->setText(UiText("InfoForImporting"));
  fFilesTitle->setText(UiText("FileCreateStatus"));
  // Taken from the last view, as ApplyView does, so a change of language keeps the caption the
  // source calls for.
  fSaveMeteo->setText(UiText(fView.SaveMeteoCaptionKey, toCapital));
}

// At most one of the three panels shows. Runs when the source changes, not at each refresh,
// because it also empties the source file's name and starts the clear-sky model anew.
void TMeteoImportForm::UpdateSourceType() {
  const tImportPanel panel = MetImportPanel(fConf->SourceType());
  fGeneralPanel->setVisible(panel == ipGeneral);
  fSitePanel->setVisible(panel == ipSite);
  fClearSkyPanel->setVisible(panel == ipClearSky);
  // The clear-sky model starts afresh when it is chosen, not at each refresh after (the site just chosen stays).
  const bool already = panel == ipClearSky && fClearSkyShown;
  // Updated after already was read, and cleared as soon as another panel shows, so a later return
  // to the clear sky starts it afresh.
  fClearSkyShown = panel == ipClearSky;
  if (panel == ipClearSky && !already) {
    fCSSite->setCurrentIndex(-1);
    ShowClearSkySiteValues(nullptr);
    fMonthAverTemper = true;
    fConf->SetImportState(isNomFIN_Chosen);
  }
  const bool pvgis = fConf->SourceType() == tSourceTypeMet::stPVGISweb;
  SetRowVisible(fPVGISDB, pvgis);
  SetRowVisible(fPVGISVer, pvgis);
  fRadDBBtn->setVisible(pvgis);
  // The picture explains the PVGIS databases and would otherwise stay over the instructions of a
  // source that has none.
  if (!pvgis) fRadDBPanel->hide();
  fSourceFile->clear();
}

// Keeps the decimal coordinates and their degrees, minutes and seconds alike. A changed
// sexagesimal field wins: 46, 12 and 30 give 46 + 12/60 + 30/3600 = 46.2083 degrees. Otherwise the
// decimal value is split, which also covers coordinates set by the map or by a web lookup.
// Latitude and longitude are decided separately.
void TMeteoImportForm::UpdateCoordinates() {
  const TTransferController& tc = TransferController();
  TGeoSite& site = fConf->SiteDlg();
  const bool latDMS = tc.HasVariableChanged(kMetImpLatDegId) || tc.HasVariableChanged(kMetImpLatMinId) ||
                      tc.HasVariableChanged(kMetImpLatSecId);
  const bool longDMS = tc.HasVariableChanged(kMetImpLongDegId) || tc.HasVariableChanged(kMetImpLongMinId) ||
                       tc.HasVariableChanged(kMetImpLongSecId);
  if (latDMS)
    site.Latitude = JoinDMS(fLatDMS);
  else
    fLatDMS = SplitDMS(site.Latitude);
  if (longDMS)
    site.Longitude = JoinDMS(fLongDMS);
  else
    fLongDMS = SplitDMS(site.Longitude);
  // Last, because the limits are worked out from the parts that either branch has just settled.
  SetDMSLimits();
}

// Moves the lower limits only; the upper ones stay at 59 as bound in OnExecute. The cast leaves
// out a control that is missing or is no edit.
void TMeteoImportForm::SetDMSLimits() {
  TTransferController& tc = TransferController();
  const auto limit = [&tc](int aID, int aMin) {
    if (auto* e = dynamic_cast<TTransferControlEdit*>(tc.GetTransferControl(aID))) e->SetValMin(aMin);
  };
  limit(kMetImpLatMinId, DMSMinutesLowerLimit(fLatDMS));
  limit(kMetImpLatSecId, DMSSecondsLowerLimit(fLatDMS));
  limit(kMetImpLongMinId, DMSMinutesLowerLimit(fLongDMS));
  limit(kMetImpLongSecId, DMSSecondsLowerLimit(fLongDMS));
}

void TMeteoImportForm::Refresh() {
  // A box shown here runs its own event loop, and StoreVariables writes into controls, so a change
  // could be reported while a refresh is under way. Each way out below has to release the flag, or
  // the dialog would no longer refresh.
  if (fRefreshing) return;
  fRefreshing = true;
  TTransferController& tc = TransferController();
  // The source comes first: it decides which panel shows, and the view below is worked out with
  // the year list's visibility.
  if (tc.HasVariableChanged(kMetImpSourceId)) {
    UpdateSourceType();
    if (InitVar) InitVar->LastMetImport = SourceTypeMetToStr(fConf->SourceType());
  }
  // The binding has already put the name into the site; passing it through SetSiteName lets fConf
  // take the change up as it does for a name found on the web.
  if (tc.HasVariableChanged(kMetImpSiteSId) || tc.HasVariableChanged(kMetImpGPSiteId))
    fConf->SetSiteName(fConf->SiteDlgConst().SiteName);
  if (tc.HasVariableChanged(kMetImpGPCountryId) || tc.HasVariableChanged(kMetImpCountrySId)) {
    // A change of country replaces the region, even one picked by hand; a region picked afterwards
    // stays until the country changes again.
    fConf->SiteDlg().Region = RegionOfCountryName(fConf->SiteDlgConst().Country);
  }
  if ((tc.HasVariableChanged(kMetImpPVGISVerId) || tc.HasVariableChanged(kMetImpPVGISDBId)) &&
      fConf->ImportState() > isParamsReady) {
    // Values read earlier belong to the former version or database. They are dropped and the state
    // steps back, so the import has to run again before anything further can be done with them.
    // The comparison relies on the order of the states in their enum.
    fConf->InitMeteo();
    fConf->SetImportState(isParamsReady);
  }
  // The form's part of a re-initialisation (the file status in the steps' refresh); the controller's own part runs
  // as it enters isInit (SetImportState), and once is enough: no control that writes into it is enabled there.
  if (fConf->ImportState() == isInit) {
    fSourceFile->clear();
    fTargetLabel->clear();
  }
  // File sources take their coordinates from the file, so the sexagesimal fields are kept in step
  // for coordinate sources only.
  if (IsMetImportCoordSource(fConf->SourceType())) UpdateCoordinates();
  // -1 tells the steps that no year is chosen, also when the list is hidden.
  fView = fSteps.Refresh(fYear->isVisible() ? fYear->currentIndex() : -1);
  if (fView.SourceReplaced) {
    // fView was worked out for a source that has just given way, so it is not applied. The panels
    // are set for the new source and the widgets wait for a second Refresh, which OnExecute makes.
    UpdateSourceType();
    fRefreshing = false;
    return;
  }
  // Each version offers its own databases: a version chosen in its combo brings its list.
  if (fView.PVGISControlsVisible && fConf->PVGISverDB != fPVGISDBVersion) {
    // fPVGISDBVersion tells for which version the list was filled, so it is refilled only when
    // that differs. Refilling loses the combo's choice; StoreVariables then selects the database
    // held by fConf again.
    FillPVGISRadDBCombo(fConf->PVGISverDB);
    TransferController().StoreVariables();
  }
  // The database was replaced by one that covers the site: said once, with nothing to answer.
  if (!fView.WarningBox.empty()) AskBox(Q(fView.WarningBox), UiText("Warning"), 48);
  ApplyView();
  fRefreshing = false;
}

void TMeteoImportForm::FillPVGISRadDBCombo(tPVGISDBVer aVersion) {
  fPVGISDBVersion = aVersion;
  if (fPVGISDBAdaptor == nullptr) return;
  const QSignalBlocker block(fPVGISDB);
  fPVGISDBAdaptor->Clear();
  // The databases are offered in the order of the enum, each one tested against the set of the
  // version. They go in through the adaptor and not straight into the combo, so a text stays
  // paired with its value.
  for (int i = 0; i < kSourceTypeMetCount; ++i)
    if (PVGISDBSetOfVersion(aVersion).Contains(static_cast<tSourceTypeMet>(i)))
      fPVGISDBAdaptor->AddEntry(Q(std::string(SourceTypeCatalogueField(static_cast<tSourceTypeMet>(i), scfDisplayName))),
                                static_cast<tSourceTypeMet>(i));
}

// Carries the view to the widgets. It reads fConf but changes nothing in it, so ShowRunInfo can
// call it without a full Refresh.
void TMeteoImportForm::ApplyView() {
  const TImportView& v = fView;
  if (!fRunInfo.isEmpty() && fConf->ImportState() != fRunInfoState) fRunInfo.clear();
  fInfo->setText(fRunInfo.isEmpty() ? Q(v.Info) : fRunInfo);
  QPalette pal = fInfo->palette();
  // Green is kept for the state's own text when the view asks for it; the outcome of a run shows
  // in red.
  pal.setColor(QPalette::WindowText, v.InfoGreen && fRunInfo.isEmpty() ? kMetImpGreen : kMetImpRed);
  fInfo->setPalette(pal);
  fSourceInfo->setText(Q(SourceInfoHelpKey(fConf->SourceType())));
  const std::string page(SourceProviderPage(fConf->SourceType()));
  fLink->setVisible(!page.empty());
  // Both values go through one arg call, which fills the markers in a single pass: a percent
  // sequence within the address is not taken for a marker, as it could be with two calls in a row.
  // Both are escaped, since the label reads them as HTML.
  if (!page.empty())
    fLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(Q(page).toHtmlEscaped(),
                            UiText("GoToXXWebPage")
                                .replace(QStringLiteral("{1}"), Q(SourceLinkName(fConf->SourceType())))
                                .toHtmlEscaped()));
  // isVisibleTo asks whether the panel would show once the form does. isVisible would answer false
  // as long as the dialog itself is not on the screen.
  fOpen->setVisible(v.OpenVisible && fGeneralPanel->isVisibleTo(this));
  fImport->setVisible(v.ImportVisible);
  fImport->setEnabled(v.ImportEnabled);
  fSaveMeteo->setVisible(v.SaveMeteoVisible);
  // Only the synthetic generation depends on a handler from outside; the clear-sky model is worked
  // out by the form, so its caption leaves the button to the view alone.
  fSaveMeteo->setEnabled(v.SaveMeteoEnabled && (v.SaveMeteoCaptionKey != "SyntheticGeneration" ||
                                                 static_cast<bool>(MeteoImportOpeners().SyntheticGeneration)));
  fSaveMeteo->setText(UiText(v.SaveMeteoCaptionKey, toCapital));
  fTemper->setVisible(v.TemperVisible);
  fTemper->setEnabled(v.TemperEnabled);
  fChangeTarget->setEnabled(v.ChooseTargetEnabled);
  fShowSite->setVisible(v.ShowSiteVisible);
  fShowSite->setEnabled(v.ShowSiteEnabled && static_cast<bool>(MeteoImportOpeners().ViewSite));
  fShowSite->setToolTip(Q(v.ShowSiteHint));
  fSaveSite->setVisible(v.SaveSiteVisible);
  fSaveSite->setEnabled(v.SaveSiteEnabled);
  fClear->setVisible(v.ClearVisible);
  fClear->setEnabled(v.ClearEnabled);
  fShowMap->setEnabled(v.ShowMapEnabled && static_cast<bool>(MeteoImportOpeners().Map));
  fGetFromCoord->setEnabled(v.GetFromCoordEnabled);
  fGPGetFromWeb->setEnabled(v.GetFromCoordEnabled);
  fGPSite->setEnabled(v.GeneralSiteEnabled);
  const bool india = fConf->SourceType() == tSourceTypeMet::stNRELIndia;
  // For this source the country and region stay locked even while the other general fields can be
  // edited.
  SetControlsEnabled({fGPCountry, fGPRegion}, v.GeneralFieldsEnabled && !india);
  SetControlsEnabled({fGPTZone, fGPTZoneUp, fGPTZoneDown, fDataSource}, v.GeneralFieldsEnabled);
  SetChildrenEnabled(fGeoGroup, v.CoordinatesEnabled);
  SetControlsEnabled({fCountryS, fRegionS}, v.CoordinatesEnabled);
  fSiteS->setEnabled(v.SiteNameEnabled);
  SetRowVisible(fYear, v.YearsVisible);
  SetControlsVisible({fFilesTitle, fSiteFileLabel, fMeteoFileLabel}, v.FileLabelsVisible);
  const QString ok = QStringLiteral("\u2714 "), ko = QStringLiteral("\u2718 ");
  fSiteFileLabel->setText((fSteps.GetSiteFileWrittenStatus() ? ok : ko) + Q(v.SiteFileLabel));
  fMeteoFileLabel->setText((fSteps.GetMeteoFileWrittenStatus() ? ok : ko) + Q(v.MeteoFileLabel));
  fTargetLabel->setText(Q(fConf->TargetFileName()));
  fTargetLabel->setToolTip(Q(fConf->TargetFileName()));
  fSourceFile->setText(Q(NomFichSansChemin(fConf->SourceFileName())));
  fSourceFile->setToolTip(Q(fConf->SourceFileName()));  // the whole path, where the edit shows the name
  // The legal time's mean lead on solar time over the year, once the site has its coordinates and time zone.
  const double meanDiff = fConf->SiteDlgConst().DHLegHSolMoy();
  const QString diff = std::isfinite(meanDiff)
                           ? UiText("TimeDiff", toCapital | toEqualAfter) + Q(HoursToHMStr(meanDiff))
                           : QString();
  for (QLabel* l : {fTimeDiffLabel, fGPTimeDiffLabel}) l->setText(diff);
  SetControlsVisible({fAverDiffLabel, fGPAverDiffLabel, fTimeDiffLabel, fGPTimeDiffLabel}, !diff.isEmpty());
  // The chosen file's coordinates, once its header was read.
  const TGeoSite& read = fConf->SiteDlgConst();
  // The read date is shown for file sources only, once a file is named and both coordinates have a
  // text; the whole row goes when one of these is missing.
  const bool located = fConf->ImportState() != isInit && IsMetImportFileSource(fConf->SourceType()) &&
                       !fConf->SourceFileName().empty() && !read.LatitudeStr().empty() && !read.LongitudeStr().empty();
  // The altitude is rounded to whole metres, so 431.6 reads "432 m". It is left out when it is not
  // finite or equals -9999, and the coordinates then stand alone.
  fGPCoord->setText(located ? Q(read.LatitudeStr() + "   " + read.LongitudeStr() + "   " +
                                (std::isfinite(read.Altitude) && read.Altitude != -9999.0 ? std::to_string(static_cast<int>(std::lround(read.Altitude))) + " m"
                                                              : std::string()))
                            : QString());
  SetRowVisible(fGPCoord, located);
}

// Box, when set, answers in place of the message box. The callers that put a question take 6 as
// the go-ahead and any other answer as a refusal. The flags are cut to 16 bits, which the largest
// value used here, 16432, fits.
int TMeteoImportForm::AskBox(const QString& aText, const QString& aCaption, int aFlags) {
  if (Box) return Box(aText, aCaption, aFlags);
  return MessageBoxSafe(aText.toStdString(), aCaption.toStdString(), static_cast<uint16_t>(aFlags));
}

void TMeteoImportForm::OnClickFSource() {
  const tSourceTypeMet source = fConf->SourceType();
  const TSourceFileDialog d = SourceFileDialog(source);
  // d.Folder points to the member of InitVar that remembers the folder for this kind of source, or
  // is null when there is none. It is read here and written further down with the folder of the
  // file chosen.
  const QString start = InitVar && d.Folder ? Q((*InitVar).*d.Folder) : QString();
  const QString current = Q(fConf->SourceFileName());
  QString chosen;
  if (ChooseSourceFile) {
    chosen = ChooseSourceFile(d, start, current);
  } else {
    TCustomOpenDialogVista dlg(this);
    dlg.Title = Q(d.Title);
    dlg.DefaultFolder = start;
    dlg.FileName = current;
    dlg.FileTypes = Q(d.TypeName) + QStringLiteral(" (") + Q(d.Mask) + QStringLiteral(")");
    if (dlg.Execute()) chosen = dlg.FileName;
  }
  // A cancelled dialog leaves the name empty, and nothing has been changed up to here.
  if (chosen.isEmpty()) return;
  // The file is read under the hourglass (a large file takes a while); the boxes after it show the normal cursor.
  auto busy = std::make_unique<TBusyCursor>();
  const tErrorRec check = fConf->SetNomFSource(chosen.toStdString());
  busy.reset();
  if (source == tSourceTypeMet::stSolarGISHour) {
    // Which kind the Solargis file was read as: an hourly file taken for a monthly one shows here.
    const TMeteo& met = fConf->Meteo();
    std::string line = "Open file + " + met.NomFSource + "\r\nSolarGIS, SourceTypeFmt = " + SourceTypeMetToStr(met.SourceTypeFmt);
    if (check.HasErrorOrWarning()) line += "\r\n" + check.EMessage;
    WriteLogMsg(line, "TMeteoImportForm", "OnClickFSource", ltNorm);
  }
  // A file that names its country but no region: the region of that country.
  TGeoSite& read = fConf->SiteDlg();
  if (read.Region == rnNone && !read.Country.empty()) read.Region = RegionOfCountryName(read.Country);
  // The answer is carried out part by part: the box first, so the user learns the reason even when
  // the choice is then abandoned, next a change of source, the state, the years and, after the
  // refresh, the information text.
  const TFileChoiceAnswer a = JudgeFileChoice(source, *fConf, check, chosen.toStdString());
  if (!a.Box.empty())
    // The warning's caption is the file reader's own word, the same in every language.
    AskBox(Q(a.Box), a.BoxIsWarning ? QStringLiteral("Warning") : UiText("Error", toCapital), 48);
  if (a.Abandon) return;
  if (a.NewSource) {
    fConf->SetSourceType(*a.NewSource);
    UpdateSourceType();
    // The first read took the file for the other SolarGIS kind, so it is read again under the new
    // source. Its result is not judged a second time.
    if (*a.NewSource == tSourceTypeMet::stSolarGISMonth || *a.NewSource == tSourceTypeMet::stSolarGISHour)
      (void)fConf->SetNomFSource(chosen.toStdString());
  }
  // Set after the change of source and the second read, so the state that was judged right is the
  // one that stands.
  if (a.State) fConf->SetImportState(*a.State);
  if (a.ShowYears && fYear->count() == 0 && check.HasNoFatalError()) {
    for (const auto& [text, year] : fConf->SolarGisYears()) fYear->addItem(Q(text), year);
    // setCurrentIndex does not emit activated, so OnChangeYearCombo does not run and fConf has to
    // be given the year directly.
    fYear->setCurrentIndex(0);
    (void)fConf->SetYear(0);
  }
  if (!a.ShowYears) fYear->clear();
  // Another file drops the target name, which was made or typed for the former one; the same file
  // chosen again keeps it. Blanks at the ends and upper or lower case do not make it another file.
  if (QString::compare(chosen.trimmed(), current.trimmed(), Qt::CaseInsensitive) != 0) fConf->SetNomFCible({});
  if (InitVar && d.Folder) (*InitVar).*d.Folder = CheminFich(false, fConf->SourceFileName());
  fProgressLabel->hide();
  TransferController().ClearActualSender();
  {
    const TBusyCursor refreshing;
    Refresh();
  }
  // Put in after Refresh, which writes the label itself, and only when the state has no text of
  // its own.
  if (a.Info && fInfo->text().isEmpty()) fInfo->setText(Q(*a.Info));
  TransferController().StoreVariables();
}

// The year list is not bound to the controller, so the handler does the round itself: it reads the
// other entries, names the list as the sender, passes the year stored with the item and refreshes.
void TMeteoImportForm::OnChangeYearCombo() {
  if (TransferController().RestoreVariables() != 0) return;
  TransferController().SetActualSender(fYear);
  (void)fConf->SetYear(fYear->currentData().toInt());
  Refresh();
  TransferController().StoreVariables();
}

void TMeteoImportForm::OnClickChangeCible() {
  const bool month = fConf->SourceType() == tSourceTypeMet::stSolarGISMonth;
  // The monthly SolarGIS data end up in a site file, other sources in a meteo file. Folder,
  // extension, title and filter follow from this one choice.
  const tObjPVType kind = month ? pvSite : pvMeteo;
  const QString folder = Q(ObjPVTypeDir(kind));
  const std::string ext = ObjPVTypeExt(kind, true);
  QString name = Q(fConf->TargetFileName());
  if (name.isEmpty()) name = QStringLiteral("*") + Q(ext);
  const QString title = month ? UiText("Create_Indic", toCapital) + QLatin1Char(' ') + UiText("TarvikGeographicalSite") +
                                    QLatin1Char(' ') + UiText("WithMeteoMonthData", toBrackets)
                              : UiText("Create_Indic", toCapital) + UiText("TarvikMeteoHourlyFile");
  const QString filter = (month ? UiText("TarvikGeographicalSite") : UiText("TarvikMeteoHourlyFile")) +
                         QStringLiteral(" (*") + Q(ext) + QStringLiteral(")");
  QString chosen;
  if (ChooseTargetFile) {
    chosen = ChooseTargetFile(title, folder, name, filter);
  } else {
    TCustomSaveDialogVista dlg(this);
    dlg.Title = title;
    dlg.DefaultFolder = folder;
    dlg.FileName = Q(AddChemin(folder.toStdString(), name.toStdString()));
    dlg.FileTypes = filter;
    dlg.DefaultExtension = Q(ext);
    // Choosing a name writes nothing yet. An existing file is asked about when it is about to be
    // written, in OnClickImport or in SaveSitFile.
    dlg.OverwritePrompt = false;
    if (dlg.Execute()) chosen = dlg.FileName;
  }
  if (chosen.isEmpty()) return;
  // Only the name counts: the extension is forced to that of the file kind and a folder chosen in
  // the dialog is dropped. "other/Rome.txt" becomes "Rome" with the program's extension, in the
  // program's own folder.
  fConf->SetCustomTargetFileName(NomFichSansChemin(ChangeExtensionFich(chosen.toStdString(), ext)));
  Refresh();
  TransferController().StoreVariables();
}

// Returns the paths that really arrived in the meteo folder. A file the user refuses to replace,
// or that can be neither moved nor copied, is missing from the result, and callers treat an empty
// result as nothing written.
std::vector<std::string> TMeteoImportForm::PlaceWrittenFiles(const std::vector<std::string>& aWritten,
                                                             const std::string& aAsked) {
  std::vector<std::string> placed;
  const std::filesystem::path meteoDir(ObjPVTypeDir(pvMeteo));
  std::error_code ec;
  std::filesystem::create_directories(meteoDir, ec);
  for (const std::string& f : aWritten) {
    const std::filesystem::path from(f);
    const std::filesystem::path to = meteoDir / from.filename();
    // aAsked is the target the user has already agreed to replace in OnClickImport, so the
    // question is not put twice for it.
    if (std::filesystem::exists(to) && to.filename().string() != aAsked) {
      // A year file of the same name is there already: replaced only when the user says so, asked as the
      // single-year target is.
      if (!OverwriteAllowed(2, to.string())) continue;
    }
    // rename replaces a file that is already there. Where it fails, across two volumes for
    // instance, the file is copied; the original then stays in the scratch folder and goes with
    // it.
    std::filesystem::rename(from, to, ec);
    if (ec) {
      ec.clear();
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!ec) placed.push_back(to.string());
  }
  return placed;
}

// Checks the entries, asks about an existing target, generates in a scratch folder, places and
// registers the files, then tells the outcome. The NASA source ends earlier, as it fills the
// working site and writes no meteo file.
void TMeteoImportForm::OnClickImport() {
  fRunInfo.clear();
  TMeteo& meteo = fConf->Meteo();
  if (meteo.SourceTypeFmt == tSourceTypeMet::stNone) fConf->SetSourceType(fConf->SourceType());
  if (TransferController().RestoreVariables() != 0) {
    Refresh();
    return;
  }
  const bool pvgis = IsPVGISKind(meteo.SourceTypeFmt);
  if (meteo.SourceTypeFmt == tSourceTypeMet::stNASA) {
    std::string message;
    // Reads straight into the working site without the progress window; a result other than 0 is
    // an error with its text in message. The state falls back to isInit then, so the next Refresh
    // empties the source and target names.
    const int r = ReadNASA_New(fConf->SiteDlg(), message, 1);
    if (r != 0) {
      AskBox(Q(message), UiText("Error", toCapital), 48);
      fConf->SetImportState(isInit);
    } else {
      fConf->SetImportState(isImported);
    }
    TransferController().ClearActualSender();
    Refresh();
    TransferController().StoreVariables();
    return;
  }
  // A single-year target asked about before anything is read; the years of a multi-year source when they land.
  std::string asked;
  // PVGIS and multi-year sources make several files whose names are not known yet;
  // PlaceWrittenFiles asks about those one by one.
  if (!pvgis && !fConf->SiteDlgConst().isMultiYear() && !fConf->TargetFileName().empty()) {
    const std::filesystem::path target = std::filesystem::path(ObjPVTypeDir(pvMeteo)) / fConf->TargetFileName();
    if (std::filesystem::exists(target)) {
      if (!OverwriteAllowed(2, target.string())) {
        Refresh();
        TransferController().StoreVariables();
        return;
      }
      asked = fConf->TargetFileName();
    }
  }
  // The site has to name the irradiation database before it is copied to the meteo data on the
  // next line, or the copy would carry the former source.
  if (pvgis) fConf->SiteDlg().SetSourceType(fConf->PVGISradDB);
  fConf->TransferSiteDlgToSiteMet();
  // The files are written in a folder of this import's own, beside the meteo folder, and placed once complete.
  std::error_code ec;
  std::filesystem::create_directories(ObjPVTypeDir(pvMeteo), ec);
  // The X's become random characters. The folder lies inside the meteo folder, so moving a file
  // out of it is normally a mere rename. It is deleted with its contents when this function
  // returns, on an abort as well.
  QTemporaryDir scratch(Q(ObjPVTypeDir(pvMeteo)) + QStringLiteral("/.import-XXXXXX"));
  fConf->OutDir = scratch.path().toStdString();
  TImportProgress keep;
  tErrorRec result;
  TThreadProgressForm progress(this, UiText("MeteoDataImport"));
  if (OnImportProgress) progress.OnRefresh = OnImportProgress;
  if (OnImportStart) OnImportStart(progress);
  TProgressSink* sink = &progress.Sink();
  // sink points into progress, which lives only as long as this function. The handler is therefore
  // emptied straight after the run; left in place, it would later write through a dead pointer.
  fConf->SetProgressHandler([sink](double aFraction, const std::string& aMessage) { return sink->Update(aFraction, aMessage); });
  // Read before the run, so the work is handed a fixed value.
  const bool fileNameChanged = fConf->FileNameChanged();
  const int run = progress.Run([&](TProgressSink&) {
    result = fConf->GenerateMeteo(fileNameChanged);
    return result.HasNoFatalError();
  });
  fConf->SetProgressHandler({});
  fConf->OutDir.clear();
  // The second test catches an abort asked for while the last step was finishing: the run may then
  // have ended normally, and its files are still not placed.
  if (run == trAborted || sink->AbortRequested()) {
    // Nothing read reaches the meteo folder: the private folder goes with what it holds.
    fConf->SetImportState(isParamsReady);
    TransferController().ClearActualSender();
    Refresh();
    TransferController().StoreVariables();
    ShowRunInfo(UiText("ImportAborted"));
    return;
  }
  // A warning lets the files through; a fatal error places none, even if some were already written
  // in the scratch folder.
  const std::vector<std::string> placed =
      result.HasNoFatalError() ? PlaceWrittenFiles(fConf->WrittenFiles, asked) : std::vector<std::string>{};
  if (auto* list = DatabaseListOfType(pvMeteo))
    for (const std::string& f : placed) {
      // A negative number means the file did not enter the list. When several years are placed,
      // the last one registered becomes the remembered meteo file.
      const int no = list->AddFromNomFich(NomFichSansChemin(f));
      if (InitVar && no >= 0) InitVar->LastMeteo = no;
    }
  if (pvgis) {
    if (result.HasNoErrorOrWarning() && !placed.empty()) {
      const QString n = QString::number(fConf->SiteDlgConst().GetNbCivilYears());
      AskBox(UiText("XXMetFilesForYYCreatedInDB").replace(QStringLiteral("{1}"), n)
                 .replace(QStringLiteral("{2}"), Q(fConf->SiteDlgConst().SiteName)),
             UiText("Information", toCapital), 64);
      fConf->SetImportState(isImported);
      fSteps.SetMeteoFileWrittenStatus(true);
      ViewMeteoFile(placed.back());
    } else {
      // A place without PVGIS data: the box's Help button opens the page on the web services' coverage.
      const bool noData = result.ErrCode == efIMP_PVGIS_NoData;
      if (noData) ThreadGlobalVars().WMHelpSection = kMeteoWebHelpTopic;
      // 16432 is 48 with 16384 added, the part that brings the Help button. The help topic is set
      // before the box opens, as the button needs it while the box is on the screen.
      AskBox(Q(result.EMessage), UiText("MeteoDataImport", toCapital) + QLatin1Char(' ') + UiText("Error"),
             noData ? 16432 : 48);
      fConf->SetImportState(isParamsReady);
    }
  } else {
    // The generation may have reported its files as saved while none was placed, because the user
    // refused to replace them or the move failed. The state steps back so that the dialog does not
    // show a file that is not there.
    if (fConf->ImportState() == isMeteoSaved && placed.empty()) fConf->SetImportState(isParamsReady);
    if (result.HasNoErrorOrWarning() && !placed.empty()) {
      AskBox(UiText("XXMetFilesForYYCreatedInDB")
                 .replace(QStringLiteral("{1}"), QString::number(WrittenMeteoYears(*fConf)))
                 .replace(QStringLiteral("{2}"), Q(fConf->SiteDlgConst().SiteName)),
             UiText("Information", toCapital), 64);
      ViewMeteoFile(placed.back());
    }
  }
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
  // Comes after Refresh, which may still change the import state: ShowRunInfo notes the state it
  // finds, and the text would be dropped at the next change.
  if (!pvgis && result.HasErrorOrWarning() && MetImportSaysReadError(fConf->SourceType())) ShowRunInfo(UiText("ReadError"));
}

void TMeteoImportForm::ShowRunInfo(const QString& aText) {
  // The run's outcome takes the place of the state's own text at every refresh, until the import state changes
  // or another run starts.
  fRunInfo = aText;
  fRunInfoState = fConf->ImportState();
  ApplyView();
}

// Without a handler to open the file the question is not asked. Any answer but 6 leaves the file
// unopened.
void TMeteoImportForm::ViewMeteoFile(const std::string& aPath) {
  if (!MeteoImportOpeners().MeteoFile) return;
  if (AskBox(UiText("DoYouWantOpenHourlyMeteo"), UiText("Information", toCapital), 36) == 6)
    MeteoImportOpeners().MeteoFile(*this, aPath);
}

void TMeteoImportForm::OnClickCreateMeteo() {
  if (TransferController().RestoreVariables() != 0) return;
  TMeteo& meteo = fConf->Meteo();
  if (fConf->SourceType() != tSourceTypeMet::stClearSky) {
    // The generation itself lies outside the form: the handler gets the working site and returns
    // the path of the file it made, or an empty text when none was made. The state moves on only
    // in the first case.
    if (!MeteoImportOpeners().SyntheticGeneration) return;
    meteo.Comment = meteo.SiteM + ";" + meteo.SourceM + ";" + meteo.TypeM;
    const std::string generated = MeteoImportOpeners().SyntheticGeneration(*this, fConf->SiteDlg());
    meteo.SetMetOption(meoSynthetic, true);
    if (!generated.empty()) {
      fConf->SetImportState(isMeteoSaved);
      fSteps.SetMeteoFileWrittenStatus(true);
      ViewMeteoFile(generated);
    }
  } else if (fConf->ImportState() >= isSourceReady) {
    // 0 means success; any other result ends here without a save dialog. The turbidity and the
    // monthly average choice are those bound to the clear-sky panel.
    if (meteo.CreateClearSky(&fConf->SiteDlgConst(), fLinke, fMonthAverTemper) == 0) {
      meteo.NomF = meteo.NomFDefault();
      // The user names the new file (and may keep the name proposed) in the save dialog, as any new object; it
      // tells a write that failed and stays open.
      const int saved = SaveComponentDialog(meteo, this, true, false, WhileClearSkySaveOpen);
      // Only these two answers mean that a file was written. The name is read from meteo
      // afterwards, since the user may have changed the one proposed.
      if (saved == mrSavedOwnName || saved == mrSavedAsNew) {
        if (auto* list = DatabaseListOfType(pvMeteo)) {
          const int no = list->AddFromNomFich(meteo.NomF);
          if (InitVar && no >= 0) InitVar->LastMeteo = no;
        }
        fConf->SetImportState(isMeteoSaved);
      }
    }
  }
  Refresh();
  TransferController().StoreVariables();
}

// Returns true only when the site file was written. An existing file may be replaced after a
// question; otherwise the save dialog lets the user choose the name.
bool TMeteoImportForm::SaveSitFile() {
  TGeoSite& site = fConf->SiteDlg();
  // A multi-year site gets its default name again, unless the user has chosen a target name, which
  // is then kept.
  if (!fConf->FileNameChanged() && site.isMultiYear()) site.NomF = site.NomFDefault();
  const std::string folder = ObjPVTypeDir(pvSite);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool saved = false;
  bool replaced = false;
  if (std::filesystem::exists(std::filesystem::path(folder) / site.NomF)) {
    const QString text = UiText("TheGeographicalSiteFile") + QStringLiteral(" \"") + Q(site.NomF) +
                         QStringLiteral("\" ") + UiText("AlreadyExists") + QStringLiteral(", \r\n\n") +
                         UiText("DoYoWantToOverwriteIt");
    if (AskBox(text, UiText("WritingFile"), 36) == 6) {
      const tErrorRec rec = site.WriteObj(site.NomF, folder);
      saved = rec.HasNoFatalError();
      if (!saved) AskBox(Q(rec.FullMessage(0)), UiText("Error", toCapital), 48);
      // Set even when the write failed: the error has been told, and the save dialog is not opened
      // after it. A refusal leaves it false, so the user can give another name.
      replaced = true;
    }
  }
  // A new site, or one whose file the user keeps: named in the save dialog of objects (the default name proposed),
  // which tells a write that failed and stays open.
  if (!replaced) {
    const int r = SaveObjPVDialog(site, this, 80,
                                  UiText("Save_Indic") + QLatin1Char(' ') + UiText("TheGeographicalSiteFile"),
                                  Q(folder), WhileSiteSaveOpen);
    saved = r == mrSavedOwnName || r == mrSavedAsNew;
  }
  if (saved)
    AskBox(UiText("GeoSiteXXisNowSavedInDB").replace(QStringLiteral("{1}"), Q(site.NomF)),
           UiText("Information", toCapital), 64);
  return saved;
}

void TMeteoImportForm::OnClickSaveSite() {
  TGeoSite& site = fConf->SiteDlg();
  site.Comment = site.SiteName + ";" + site.Country + ";" + RegionStr(site.Region) + ";";
  Refresh();
  const tSourceTypeMet s = fConf->SourceType();
  // The test relies on the NREL sources standing next to each other in the enum, from stNREL_SAM
  // to stNREL_NSRDBTMY; a value inserted between them would be treated as one of them.
  if (s >= tSourceTypeMet::stNREL_SAM && s <= tSourceTypeMet::stNREL_NSRDBTMY) NSRDBSiteNames(site, fConf->Meteo().TypeM);
  if (SaveSitFile()) {
    fConf->SetImportState(isSiteSaved);
    fSteps.SetSiteFileWrittenStatus(true);
    if (auto* sites = DatabaseListOfType(pvSite)) {
      const int no = sites->AddFromNomFich(site.NomF);
      // Passed on to InitVar when the form is destroyed, so the saved site becomes the last site
      // used.
      if (no >= 0) fNoLastSite = no;
    }
    fLastRegion = rnCountries;
    Refresh();
  }
  TransferController().StoreVariables();
}

void TMeteoImportForm::OnClickOpenSite() {
  if (TransferController().RestoreVariables() != 0 || !MeteoImportOpeners().ViewSite) return;
  // The handler is given the working site itself, so what it changes there shows after the
  // refresh.
  MeteoImportOpeners().ViewSite(*this, fConf->SiteDlg());
  Refresh();
  TransferController().StoreVariables();
}

void TMeteoImportForm::OnClickTemper() {
  if (TransferController().RestoreVariables() != 0) return;
  TGeoSite& site = fConf->SiteDlg();
  // The temperature dialog notes its own source in SourceValM, a field that describes the site's
  // other values as well. On OK the new text moves to fConf and the site gets its former one back;
  // on Cancel only the second is needed.
  const std::string savedSource = site.SourceValM;
  TTemperatureForm dlg(this, site);
  // Only OK keeps the temperatures: a cancelled dialog has given them back (a Cancel that kept them would not
  // cancel), and the import's state stays as it was.
  if (dlg.Execute() == mrOk) {
    fConf->SetExtTempSource(site.SourceValM);
    site.SourceValM = savedSource;
    TakeDialogTemperatures(*fConf);
  } else {
    site.SourceValM = savedSource;
  }
  Refresh();
  TransferController().StoreVariables();
}

void TMeteoImportForm::OnClickClear() {
  // The state goes first: Refresh empties the file names only when it finds isInit. The year list
  // and the file status are not covered by that state and are cleared here.
  fConf->SetImportState(isInit);
  fSteps.ResetFileStatus();
  fYear->clear();
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void TMeteoImportForm::OnClickGetFromWeb() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fInfo->setText(UiText("ConnectingWebService"));
  // The lookup blocks the interface thread, so the notice must be painted before it starts;
  // otherwise it would appear when there is nothing left to wait for.
  repaint();
  // LocationLookups, when set, takes the place of the web services.
  const TLocationLookups lookups = LocationLookups ? LocationLookups() : WebLocationLookups();
  const tLocationSecured done = SecureCountryRegionTZ(fConf->SiteDlg(), fConf->SourceType(), lookups,
                                                     [this](const std::string& aName) { fConf->SetSiteName(aName); });
  QApplication::restoreOverrideCursor();
  // Were a degrees, minutes or seconds field still counted as changed, UpdateCoordinates would
  // write its old values over the coordinates just found.
  if (done == tLocationSecured::lsCoordinates) TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

// Execute returns when the dialog is closed; the form is then destroyed, which hands the last site
// and region to InitVar.
void OpenMeteoImport(QWidget* aParent) {
  TMeteoImportForm dlg(aParent);
  dlg.Execute();
}

}  // namespace tarvik::ui
