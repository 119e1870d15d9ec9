/*
 * Edits the twelve monthly temperatures directly in the caller's site, so that the edits and the
 * three imports work on one shared state, fSite.TempM with its source text. The constructor takes
 * a snapshot of that state and builds the widgets, OnExecute binds the edits and fills the country
 * and site lists, and RevertModel puts the snapshot back. The imports and a change of site end in
 * Show, which checks the months and brings the buttons and the yearly mean in line. A site picked
 * in the list waits in fChosen until its import is clicked.
 */
#include "ui/meteo/meteo_temperature_form.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/import/import_steps.h"
#include "site/monthly_files.h"
#include "site/site_import.h"
#include "site/site_lists.h"
#include "base/objects/sort_object.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {

namespace {
// Text keys given to AddRow as row labels. Index 0 is January, whereas TempM counts its months
// from 1.
constexpr std::array<const char*, 12> kTemperMonthKeys{"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November",
                                                       "December"};
// Object names in the same month order as the keys above: entry m names the edit kept in
// fMonths[m], so the two tables must stay aligned.
constexpr std::array<const char*, 12> kTemperEditNames{"TJanEdit", "TFevEdit", "TMarEdit", "TAprEdit",
                                                       "TMayEdit", "TJunEdit", "TJulEdit", "TAugEdit",
                                                       "TSepEdit", "TOctEdit", "TNovEdit", "TDecEdit"};
}  // namespace

// bSite is held by reference and must outlive the dialog. The snapshot is taken in the
// initialisers because OnExecute overwrites the source text, after which the opening text would be
// lost.
TTemperatureForm::TTemperatureForm(QWidget* aParent, TGeoSite& bSite)
    : TFormAnc(aParent, QStringLiteral("TemperatureForm")),
      fSite(bSite),
      fTempAtOpen(bSite.TempM),
      fSourceAtOpen(bSite.SourceValM),
      fDefinedAtOpen(bSite.isTempMDefined()) {
  setObjectName(QStringLiteral("TemperatureForm"));
  SetHelpScreen(kTemperatureHelpTopic);
  auto* main = new QVBoxLayout(this);
  fHeader = new QLabel(this);
  fHeader->setObjectName(QStringLiteral("ChooseOptionLabel"));
  main->addWidget(fHeader);
  auto* row = new QHBoxLayout;
  fTemperGroup = new QGroupBox(this);
  fTemperGroup->setObjectName(QStringLiteral("TemperGroupB"));
  auto* g = new QGridLayout(fTemperGroup);
  // m starts at 0 here, so fMonths[0] is January; OnExecute pairs fMonths[m - 1] with TempM[m].
  for (int m = 0; m < 12; ++m) {
    auto* e = new QLineEdit(fTemperGroup);
    // As wide as a negative temperature with its decimals.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")));
    EditKeepValueRoom(e, kEditValueRoomChars);
    fMonths[static_cast<size_t>(m)] = AddRow(g, m, kTemperMonthKeys[static_cast<size_t>(m)], e, {},
                                             QLatin1String(kTemperEditNames[static_cast<size_t>(m)]));
  }
  // The year is a label and not an edit: Show computes it from the months.
  fYearValue = AddRow(g, 12, {"Year_fem", toCapital}, new QLabel(fTemperGroup), {}, QStringLiteral("YearVLabel"));
  row->addWidget(fTemperGroup);
  auto* sources = new QVBoxLayout;
  // The values typed, or one of the three sources, each after its "or".
  const auto addOr = [this, sources](int aNo) {
    // The label is only named and stored here, its text coming from SetTextLanguage. Numbers 1 to
    // 3 go to slots 0 to 2 of fOrLabels, whose size sets the limit.
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("Or%1Label").arg(aNo));
    fOrLabels[static_cast<size_t>(aNo - 1)] = l;
    sources->addWidget(l);
  };
  addOr(1);
  fImportGroup = new QGroupBox(this);
  fImportGroup->setObjectName(QStringLiteral("ImportGroupB"));
  auto* ig = new QGridLayout(fImportGroup);
  fCountryCombo =
      AddRow(ig, 0, {"Country", toCapital}, new QComboBox(fImportGroup), {}, QStringLiteral("CountryComboB"));
  fSiteCombo = AddRow(ig, 1, {"Site", toCapital}, new QComboBox(fImportGroup), {}, QStringLiteral("SiteComboB"));
  fRegion = AddRow(ig, 2, {"Region", toCapital}, new QLabel(fImportGroup), {}, QStringLiteral("RegionEdit"));
  fImport = new QPushButton(fImportGroup);
  fImport->setObjectName(QStringLiteral("ImportBtn"));
  ig->addWidget(fImport, 3, 1);
  sources->addWidget(fImportGroup);
  addOr(2);
  fNasaGroup = new QGroupBox(this);
  fNasaGroup->setObjectName(QStringLiteral("ImportNasaGroupB"));
  auto* ng = new QVBoxLayout(fNasaGroup);
  fNasa = new QPushButton(fNasaGroup);
  fNasa->setObjectName(QStringLiteral("ImportNasaBtn"));
  ng->addWidget(fNasa);
  sources->addWidget(fNasaGroup);
  addOr(3);
  fListGroup = new QGroupBox(this);
  fListGroup->setObjectName(QStringLiteral("ImportListGroupB"));
  auto* lg = new QVBoxLayout(fListGroup);
  fListInfo = new QLabel(fListGroup);
  fListInfo->setObjectName(QStringLiteral("ImportListInfoLabel"));
  fListInfo->setWordWrap(true);
  fPaste = new QPushButton(fListGroup);
  fPaste->setObjectName(QStringLiteral("PasteBtn"));
  lg->addWidget(fListInfo);
  lg->addWidget(fPaste);
  sources->addWidget(fListGroup);
  sources->addStretch(1);
  row->addLayout(sources, 1);
  main->addLayout(row);
  TButtonRow* buttons = AddButtonRow(main, brOKCancel);
  fOk = buttons->OkButton();
  fCancel = buttons->CancelButton();
  connect(fImport, &QPushButton::clicked, this, [this] { OnClickImport(); });
  connect(fNasa, &QPushButton::clicked, this, [this] { OnClickImportNasa(); });
  connect(fPaste, &QPushButton::clicked, this, [this] { OnClickPasteClipboard(); });
  // activated is emitted for a user's choice, not when code adds items or sets the index, so
  // filling the combos does not load a site for each item added.
  connect(fSiteCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { OnChangeSite(); });
  // Refilling the sites emits no activated signal, so OnChangeSite is called by hand; otherwise
  // fChosen would still hold a site of the previous country.
  connect(fCountryCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
    FillSites();
    OnChangeSite();
  });
  TransferController().OnVariableChanged = [this] { UpdateMonthlyTemperatures(fSite); };
}

void TTemperatureForm::RevertModel() {
  TFormAnc::RevertModel();
  // A Cancel that kept what was typed or imported would not cancel: Cancel, Escape and the close box give the
  // temperatures and their source back as they were at opening. The imports change them outside the bindings.
  fSite.TempM = fTempAtOpen;
  fSite.SourceValM = fSourceAtOpen;
  // The import from a site sets this option, so it has to go back with the values; restoring the
  // months alone would leave them marked as defined.
  fSite.SetSiteOption(lgoTempMDef, fDefinedAtOpen);
}

void TTemperatureForm::OnExecute() {
  // Holds from the opening on: a site accepted without an import leaves with this text, and an
  // import that succeeds replaces it.
  fSite.SourceValM = "manually entered";
  TTransferController& tc = TransferController();
  for (int m = 1; m <= 12; ++m) {
    auto* c = tc.AddRecReal(kTemperatureFirstId + m, 6, 1, 0, 0, 1, fSite.TempM[static_cast<size_t>(m)],
                            fMonths[static_cast<size_t>(m - 1)]);
    // Neighbouring months are linked by identifier: March, 103, has 102 above and 104 below.
    // January has 0 above and December 0 below, since the column ends there.
    c->ArrUpID = m > 1 ? kTemperatureFirstId + m - 1 : 0;
    c->ArrDownID = m < 12 ? kTemperatureFirstId + m + 1 : 0;
  }
  // The countries of the sites list, the edited site's own chosen; its sites offered by name.
  if (auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite))) {
    QStringList countries;
    for (const std::string& c : sites->SiteCountries()) countries << QString::fromStdString(c);
    fCountryCombo->addItems(countries);
    // indexOf gives -1 for a country that is not in the list; the maximum turns this into 0, so
    // the first country is chosen instead of none.
    fCountryCombo->setCurrentIndex(std::max<int>(0, static_cast<int>(countries.indexOf(QString::fromStdString(fSite.Country)))));
  }
  // The order matters: FillSites reads the country just chosen, and OnChangeSite reads the site
  // FillSites left current. The latter ends in Show, which also sets the first state of the
  // buttons.
  FillSites();
  OnChangeSite();
}

void TTemperatureForm::FillSites() {
  // An emptied combo makes the first item added to it current, so a country with sites has one
  // selected at once. Without a sites list it stays empty, and OnChangeSite then leaves fChosen
  // null.
  fSiteCombo->clear();
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return;
  const std::string country = fCountryCombo->currentText().toStdString();
  // Objects are numbered from 1. The number travels as the item's data because the filter makes
  // combo rows and object numbers differ: if only objects 4 and 9 match, row 1 carries 9.
  for (int k = 1; k <= sites->NObjets; ++k)
    if (const TSortObject* o = sites->SortObject(k); o != nullptr && !o->Site.empty() && o->Pays == country)
      fSiteCombo->addItem(QString::fromStdString(o->Site), k);
}

void TTemperatureForm::OnChangeSite() {
  // The chosen site is read at once (a database town from its line, a user's site from its file), so that its
  // region shows and the import takes what was read.
  fChosen.reset();
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites != nullptr && fSiteCombo->currentIndex() >= 0) {
    // LoadCurrentSite takes no number, so the chosen object must first be made the list's current
    // one.
    sites->NoObjet = fSiteCombo->currentData().toInt();
    std::unique_ptr<TObjPV> obj;
    (void)sites->LoadCurrentSite(obj);
    // The type of the loaded object decides, not the call's result. A null or a different object
    // fails the cast and is left to obj, so fChosen stays empty; on a match, release hands the
    // ownership to fChosen.
    if (dynamic_cast<TGeoSite*>(obj.get()) != nullptr) {
      fChosen.reset(static_cast<TGeoSite*>(obj.release()));
      // A database town's line names its country, not its region.
      if (fChosen->Region == rnNone) fChosen->Region = sites->SetRegionFromNoObj(sites->NoObjet);
      // Last resort when the list gives no region either: the country's name decides.
      if (fChosen->Region == rnNone) fChosen->Region = RegionOfCountry(fChosen->Country);
    }
  }
  fRegion->setText(fChosen ? QString::fromStdString(T(RegionStr(fChosen->Region))) : QString());
  Show();
}

void TTemperatureForm::Show() {
  const bool valid = UpdateMonthlyTemperatures(fSite);
  fOk->setEnabled(valid);
  // A plain mean with equal weights, whatever the months' lengths: six months at 5 and six at 15
  // show 10.0.
  double sum = 0;
  for (int m = 1; m <= 12; ++m) sum += fSite.TempM[static_cast<size_t>(m)];
  fYearValue->setText(QString::number(sum / 12, 'f', 1));
  fImport->setEnabled(fChosen != nullptr);
  TransferController().StoreVariables();
}

void TTemperatureForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("DefMonthlyTemperatures"));
  fHeader->setText(UiText("ChooseTemperSource"));
  fTemperGroup->setTitle(UiText("Temperatures", toCapital));
  fImportGroup->setTitle(UiText("ImportFromSiteInDB"));
  fImport->setText(UiText("ImportTemperatures"));
  fNasaGroup->setTitle(UiText("ImportFromNasaDB"));
  fNasa->setText(UiText("ImportNasaTemperatures"));
  fListGroup->setTitle(UiText("ImportList12values"));
  fListInfo->setText(UiText("CopyListTemp"));
  fPaste->setText(UiText("PasteTemperatures"));
  for (QLabel* l : fOrLabels) l->setText(UiText("Or", toColonAfter));
}

void TTemperatureForm::OnClickImport() {
  // The button is disabled while no site is read, but the method is public and can be called
  // without it.
  if (!fChosen) return;
  for (int m = 1; m <= 12; ++m) fSite.TempM[static_cast<size_t>(m)] = fChosen->TempM[static_cast<size_t>(m)];
  fSite.SetSiteOption(lgoTempMDef, true);
  // A town of the program's database has no file of its own: it is named by its name.
  fSite.SourceValM = fChosen->IsOriginalDB() || fChosen->NomF.empty() ? fChosen->SiteName + ".SIT" : fChosen->NomF;
  Show();
}

void TTemperatureForm::OnClickImportNasa() {
  // The grid is read into a scratch site prepared from fSite by CopyInst, so a failed read leaves
  // the user's months and source text alone.
  TGeoSite grid;
  grid.CopyInst(fSite);
  std::string message;
  // Only a grid point that gave twelve plausible months replaces what the user has.
  if (ReadNASA_New(grid, message, 1) != 0 || !UpdateMonthlyTemperatures(grid)) {
    // The message can be empty even after a successful read, when it is the check of the months
    // that failed; the general text is shown then.
    const QString text = QString::fromStdString(message.empty() ? T("XXDataUnavailable", {"NASA-SSE"}) : message);
    if (Tell)
      Tell(text);
    else
      QMessageBox::information(this, UiText("Info"), text);
    return;
  }
  // Unlike the import from a site, slot 13 after the twelve months is copied as well.
  for (int m = 1; m <= 13; ++m) fSite.TempM[static_cast<size_t>(m)] = grid.TempM[static_cast<size_t>(m)];
  fSite.SourceValM = "NASA-SSE";
  Show();
}

void TTemperatureForm::OnClickPasteClipboard() {
  // A non-zero result ends the paste before the clipboard is read.
  if (TransferController().RestoreVariables() != 0) return;
  const QString clip = ClipboardText ? ClipboardText() : QApplication::clipboard()->text();
  const std::string text = clip.toStdString();
  // The text is read twice: first with true, where a mere warning is enough to refuse it, and only
  // once accepted with false. The source text changes on that second path alone.
  if (ReadTempList(fSite, text, true).HasErrorOrWarning()) {
    const QString why = UiText("ClipboardContentsNotValid") + QStringLiteral("\r\n\n") + UiText("CopyListTemp");
    if (Tell)
      Tell(why);
    else
      QMessageBox::information(this, UiText("Info"), why);
  } else {
    (void)ReadTempList(fSite, text, false);
    fSite.SourceValM = "clipboard";
  }
  // Reached after a refusal too, so the display is settled from fSite on both paths.
  Show();
}

}  // namespace tarvik::ui
