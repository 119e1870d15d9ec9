/*
 * Drives one synthetic year from the choice of a site to a written file. The generator fGen holds
 * its own copy of the site, fMeteo describes the year to be made, and the transfer controller
 * moves their values to and from the controls. A changed variable leads to Refresh, which
 * recomputes the grid, the check and the buttons, then stores the variables in the controls.
 * Generation first restores the controls, then fills a copy of fMeteo on a worker and hands it to
 * FinishGeneration. The bindings are added in OnExecute, once the model is prepared.
 */
#include "ui/meteo/synthetic_form.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "base/objects/sort_object.h"
#include "meteo/meteo_sources.h"
#include "meteo/outside_generator.h"
#include "meteo/synthetic_check.h"
#include "site/site_form_rules.h"
#include "site/site_lists.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/button_row.h"
#include "ui/components/common/component_texts.h"
#include "ui/site/site_form.h"
#include "ui/meteo/meteo_compare_form.h"
#include "util/core/global_vars.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr int kSyntheSourceId = 101, kSyntheTypeId = 102, kSyntheUnitsId = 111, kSyntheDiffuseId = 113,
              kSyntheSeedId = 114, kSyntheRegionId = 200, kSyntheCountryPrefixId = 112;
// One list serves two ends: the constructor makes a radio button for each entry, in this order,
// and DisplayUnit accepts a site's unit only when it is listed here. A unit added here therefore
// gains both its button and its right to be shown.
constexpr tUnitIdent kSyntheUnits[] = {uikWh_m2_d, uikWh_m2_m, uiMJ_m2_d, uiMJ_m2_m, uiW_m2, uiRatio};

// The site dialog over the site the year is made from: viewed, not saved from there.
constexpr tSiteFormOptions kSyntheSiteView = 16423;

}  // namespace

TGenerSyntheForm::TGenerSyntheForm(QWidget* aParent, const TGeoSite* aSite, int aOptions)
    : TFormAnc(aParent, QStringLiteral("GenerSyntheForm")),
      fGen(std::make_unique<TGenerSynthe>()),
      fChoixSite(aSite == nullptr),
      fOptions(aOptions) {
  setObjectName(QStringLiteral("GenerSyntheForm"));
  SetHelpScreen(kSyntheticHelpTopic);
  fGen->InitInst(aSite);
  // The text key is kept as the label's object name, so that SetTextLanguage can translate all the
  // labels of fTitles in one loop. Renaming such a label changes the text it looks up.
  const auto title = [this](QWidget* aParentW, const char* aKey) {
    auto* l = new QLabel(aParentW);
    l->setObjectName(QString::fromLatin1(aKey));
    fTitles.push_back(l);
    return l;
  };
  auto* layout = new QVBoxLayout(this);
  auto* source = new QGroupBox(this);
  source->setObjectName(QStringLiteral("SourceGroupB"));
  auto* sg = new QHBoxLayout(source);
  // The countries filter the sites offered (when the user chooses the site); Open shows the chosen site.
  fCountryLabel = new QLabel(source);
  fCountryLabel->setObjectName(QStringLiteral("CountryLabel"));
  sg->addWidget(fCountryLabel);
  CountryCBox = new QComboBox(source);
  CountryCBox->setObjectName(QStringLiteral("CountryCBox"));
  CountryCBox->setMinimumContentsLength(14);
  sg->addWidget(CountryCBox);
  NomCountryLabel = new QLabel(source);
  NomCountryLabel->setObjectName(QStringLiteral("NomCountryLabel"));
  sg->addWidget(NomCountryLabel);
  sg->addWidget(title(source, "Site"));
  SiteCBox = new QComboBox(source);
  SiteCBox->setObjectName(QStringLiteral("SiteCBox"));
  SiteCBox->setMinimumContentsLength(30);
  NomSiteLabel = new QLabel(source);
  NomSiteLabel->setObjectName(QStringLiteral("NomSiteLabel"));
  sg->addWidget(SiteCBox, 1);
  sg->addWidget(NomSiteLabel, 1);
  SiteOpenBtn = new QPushButton(source);
  SiteOpenBtn->setObjectName(QStringLiteral("SiteOpenBtn"));
  sg->addWidget(SiteOpenBtn);
  TestLabel = new QLabel(source);
  TestLabel->setObjectName(QStringLiteral("TestLabel"));
  TestLabel->hide();
  sg->addWidget(TestLabel);
  layout->addWidget(source);

  auto* met = new QGroupBox(this);
  met->setObjectName(QStringLiteral("MeteoGroupB"));
  auto* mg = new QGridLayout(met);
  const auto edit = [this, mg](int aRow, const char* aKey, const char* aName) {
    return AddEditRow(mg, aRow, {aKey, toCapital}, {}, QString::fromLatin1(aName), 0);
  };
  SiteMetEdit = edit(0, "Site", "SiteMetEdit");
  SourceMetEdit = edit(1, "Source", "SourceMetEdit");
  TypeMetEdit = edit(2, "Type", "TypeMetEdit");
  TypeMetEdit->setEnabled(false);
  FileEdit = edit(3, "FileName", "FileEdit");
  TRandomSeedEdit = edit(4, "RandomSeed", "TRandomSeedEdit");
  TRandomSeedEdit->setMaximumWidth(60);
  mg->setAlignment(TRandomSeedEdit, Qt::AlignLeft);
  UpDownBesideEdit(TRandomSeedEdit, "TRandomSeedUpDown", SeedUp, SeedDown);
  CountryPrefixCheckB = new QCheckBox(met);
  CountryPrefixCheckB->setObjectName(QStringLiteral("CountryPrefixCheckB"));
  CountryPrefixCheckB->hide();
  mg->addWidget(CountryPrefixCheckB, 5, 1);
  UseRandomSeedHelptBtn = AddHelpButton(met, 365, "UseRandomSeedHelptBtn");
  mg->addWidget(UseRandomSeedHelptBtn, 4, 2, Qt::AlignLeft);
  layout->addWidget(met);

  auto* data = new QGroupBox(this);
  data->setObjectName(QStringLiteral("DataPanel"));
  auto* dg = new QGridLayout(data);
  for (int m = 1; m <= 13; ++m) {
    auto* h = new QLabel(data);
    h->setObjectName(QStringLiteral("MonthTitle%1").arg(m));
    h->setAlignment(Qt::AlignRight);
    dg->addWidget(h, 0, m);
  }
  const char* rowKeys[3] = {"Global", "Diffuse", "Temper_short"};
  for (int row = 0; row < 3; ++row) {
    QLabel* rowTitle = title(data, rowKeys[row]);
    if (row == 1) fDiffuseLabel = rowTitle;
    dg->addWidget(rowTitle, row + 1, 0);
    for (int m = 0; m < 13; ++m) {
      auto* v = new QLabel(data);
      v->setObjectName(QStringLiteral("Value%1_%2").arg(row).arg(m + 1));
      v->setAlignment(Qt::AlignRight);
      v->setMinimumWidth(44);
      // The array counts from 0 and the object name's column from 1: December's diffuse is
      // Values[1][11] and is named Value1_12.
      Values[static_cast<size_t>(row)][static_cast<size_t>(m)] = v;
      dg->addWidget(v, row + 1, m + 1);
    }
  }
  GlobalULabel = new QLabel(data);
  GlobalULabel->setObjectName(QStringLiteral("GlobalULabel"));
  dg->addWidget(GlobalULabel, 1, 14);
  DiffuseULabel = new QLabel(data);
  DiffuseULabel->setObjectName(QStringLiteral("DiffuseULabel"));
  dg->addWidget(DiffuseULabel, 2, 14);
  TemperULabel = new QLabel(data);
  TemperULabel->setObjectName(QStringLiteral("TemperULabel"));
  dg->addWidget(TemperULabel, 3, 14);
  UnitsGroup = new QGroupBox(data);
  UnitsGroup->setObjectName(QStringLiteral("UnitsGroup"));
  UnitsButtons = new QButtonGroup(UnitsGroup);
  auto* units = new QHBoxLayout(UnitsGroup);
  for (tUnitIdent u : kSyntheUnits) {
    auto* b = new QRadioButton(UnitsGroup);
    b->setText(u == uiRatio ? UiText("KT") + QStringLiteral(" Kt") : QString::fromStdString(TUnits::UName(u)));
    // The button's id is the unit's enum value, not its position, so the integer bound in
    // OnExecute can be cast straight back to tUnitIdent.
    UnitsButtons->addButton(b, static_cast<int>(u));
    units->addWidget(b);
  }
  units->addStretch();
  dg->addWidget(UnitsGroup, 4, 0, 1, 15);
  layout->addWidget(data);

  auto* gener = new QGroupBox(this);
  gener->setObjectName(QStringLiteral("GenerGroupBox"));
  auto* gg = new QHBoxLayout(gener);
  UseDiffuseCheckB = new QCheckBox(gener);
  UseDiffuseCheckB->setObjectName(QStringLiteral("UseDiffuseCheckB"));
  TypeRegionCBox = new QComboBox(gener);
  TypeRegionCBox->setObjectName(QStringLiteral("TypeRegionCBox"));
  TypeRegionCBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  gg->addWidget(UseDiffuseCheckB);
  UseDiffuseHelpBtn = AddHelpButton(gener, 364, "UseDiffuseHelpBtn");
  gg->addWidget(UseDiffuseHelpBtn);
  gg->addStretch();
  RegionTypeLabel = new QLabel(gener);
  RegionTypeLabel->setObjectName(QStringLiteral("RegionTypeLabel"));
  RegionTypeLabel->setBuddy(TypeRegionCBox);
  gg->addWidget(RegionTypeLabel);
  gg->addWidget(TypeRegionCBox);
  HelpTegionBtn = AddHelpButton(gener, 362, "HelpTegionBtn");
  gg->addWidget(HelpTegionBtn);
  WindHelpBtn = AddHelpButton(gener, 363, "WindHelpBtn");
  gg->addWidget(WindHelpBtn);
  layout->addWidget(gener);

  WarningLabel = new QLabel(this);
  WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
  WarningLabel->setWordWrap(true);
  WarningLabel->setAutoFillBackground(true);
  QPalette pal = WarningLabel->palette();
  pal.setColor(QPalette::Window, QColor(222, 232, 248));
  WarningLabel->setPalette(pal);
  layout->addWidget(WarningLabel);
  // Close leaves what was generated and typed as it is (no Cancel to give back).
  TButtonRow* row = AddButtonRow(layout, brClose);
  row->SetOnClose([this] { done(mrCancel); });
  CloseBtn = row->Button(brClose);
  GenerationButton = row->AddRightButton(QStringLiteral("GenerationButton"), "ExecuteGeneration",
                                       [this] { OnClickGeneration(); });
  GenerationButton->setDefault(true);  // Enter generates, as it always did
  setTabOrder(GenerationButton, CloseBtn);

  // The questions and messages are function members that a caller can replace; this has to happen
  // after construction, which assigns the defaults.
  Inform = [this](const QString& aText, const QString& aCaption) { QMessageBox::information(this, aCaption, aText); };
  ConfirmReplace = [this](const QString& aPath) {
    return QMessageBox::question(this, windowTitle(), UiText("OverwriteFile") + QStringLiteral("\n") + aPath) ==
           QMessageBox::Yes;
  };
  // The activated signal is emitted for a choice by the user and not for setCurrentIndex, which is
  // why OnExecute calls OnChangeSite itself after filling the combo.
  connect(SiteCBox, &QComboBox::activated, this, [this] { OnChangeSite(); });
  connect(CountryCBox, &QComboBox::activated, this, [this] { OnChangeCountry(); });
  connect(SiteOpenBtn, &QPushButton::clicked, this, [this] { OnClickOpenSite(); });
  OpenSite = [this](TGeoSite& bSite) {
    TGeoSiteForm dlg(this);
    (void)dlg.Execute(bSite, 0, kSyntheSiteView);
  };
}

// Freeing the generator and its site copy raises nothing here (their destructors do not throw), and a destructor
// could not raise it again: there is no " in  FreeAndNilD (SiteSynthe)" failure to log.
TGenerSyntheForm::~TGenerSyntheForm() = default;

int TGenerSyntheForm::Execute(QWidget* aParentForm, const TGeoSite* aSite, int aOptions) {
  TGenerSyntheForm form(aParentForm, aSite, aOptions);
  return form.TFormAnc::Execute();
}

// Prepares the model first (the site, then fMeteo), binds it next and calls Refresh last, whose
// StoreVariables needs the bindings to be there to fill the controls.
void TGenerSyntheForm::OnExecute() {
  SetControlsVisible({SiteCBox, CountryCBox, SiteOpenBtn}, fChoixSite);
  SetControlsVisible({NomSiteLabel, NomCountryLabel}, !fChoixSite);
  TestLabel->hide();
  if (fChoixSite) {
    const int last = InitVar ? InitVar->LastSite : 0;
    QString test = UiText("LastSite", toCapital) + QStringLiteral(" = ") + QString::number(last);
    if (TListeObjetsPV* list = CompareList(pvSite); list && last >= 1 && last <= list->NObjets)
      if (const TSortObject* s = list->SortObject(last)) test += QStringLiteral(": ") + QString::fromStdString(s->Site);
    TestLabel->setText(test);
    FillSiteCountryCombo(CountryCBox);
    FillSiteListCombo(SiteCBox);
    if (SiteCBox->currentIndex() < 0 && SiteCBox->count() > 0) {
      const QSignalBlocker block(SiteCBox);
      SiteCBox->setCurrentIndex(0);
    }
    OnChangeSite();
  } else {
    UpdateVarMeteo(*fGen, fMeteo);
  }
  fMeteo.MNRandomSeed = 1;
  fGen->RenormMois = 1;
  // This replaces the value OnChangeSite may have set: at opening the diffuse is used only if the
  // value 2 is set in aOptions and the site's diffuse is valid. With aOptions 0 the box starts
  // unticked even for valid data, whereas a site picked later ticks it whenever its diffuse is
  // valid.
  if (fGen->SiteSynthe)
    fGen->AskDiffHorRenorm = (fOptions & 2) != 0 && TGenerSynthe::IsValidDiffuse(*fGen->SiteSynthe);
  TTransferController& tc = TransferController();
  tc.AddRecString(kSyntheSiteMetId, 60, fMeteo.SiteM, SiteMetEdit);
  tc.AddRecString(kSyntheSourceId, 60, fMeteo.SourceM, SourceMetEdit);
  tc.AddRecString(kSyntheTypeId, 40, fMeteo.TypeM, TypeMetEdit);
  tc.AddRecFileName(kSyntheFileId, 60, "MET", fMeteo.NomF, FileEdit);
  // Bound through functions because the unit has two possible homes: the generator's site when
  // there is one, fUnitAff otherwise. Both functions look up fGen->SiteSynthe when they are
  // called, so a site replaced by OnChangeSite is followed.
  tc.AddRecInt(
      kSyntheUnitsId, [this] { return DisplayUnit(); },
      [this](int aUnit) {
        if (fGen->SiteSynthe) fGen->SiteSynthe->UnitAff = static_cast<tUnitIdent>(aUnit);
        else fUnitAff = aUnit;
      },
      UnitsGroup, UnitsButtons, tcoUseItemPointer);
  tc.AddRecBoolean(kSyntheDiffuseId, fGen->AskDiffHorRenorm, UseDiffuseCheckB);
  tc.AttachUpDown(tc.AddRecInt(kSyntheSeedId, 1, 10, fSeed, TRandomSeedEdit), SeedUp, SeedDown, 1, true);
  FillRegions();
  tc.AddRecInt(kSyntheRegionId, fRegionType, TypeRegionCBox, tcoUseItemPointer);
  if (InitVar) {
    InitVar->CountryPrefix = 0;
    tc.AddRecBit<int32_t>(kSyntheCountryPrefixId, 0, InitVar->CountryPrefix, CountryPrefixCheckB);
  }
  tc.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

int TGenerSyntheForm::DisplayUnit() const {
  const TGeoSite* site = fGen->SiteSynthe;
  if (!site) return fUnitAff;
  // A site showing no unit of its own, or one this dialog does not offer, is shown in the dialog's default unit;
  // the site keeps its own until the user picks another.
  for (tUnitIdent u : kSyntheUnits)
    if (u == site->UnitAff) return static_cast<int>(u);
  return uikWh_m2_m;
}

// The typology names depend on the hemisphere, so the list is rebuilt when the site changes;
// without a site, and on the equator, the northern names are used. Each rebuild also puts the
// choice back to rtOpen, so a typology picked for one site is not carried to the next.
void TGenerSyntheForm::FillRegions() {
  const bool north = !fGen->SiteSynthe || fGen->SiteSynthe->Latitude >= 0;
  const QSignalBlocker block(TypeRegionCBox);
  TypeRegionCBox->clear();
  for (int v = 0; v < static_cast<int>(tRegionType::rtLast); ++v) {
    const std::string t = RegionTypeToStr(static_cast<tRegionType>(v), north);
    // A value with no name gets no item, so row and value may differ: were value 3 nameless, row 3
    // would carry value 4. The value travels as item data for that reason.
    if (!t.empty()) TypeRegionCBox->addItem(QString::fromStdString(t), v);
  }
  fRegionType = static_cast<int>(tRegionType::rtOpen);
  // The drop-down opens a tenth wider than its widest text.
  int widest = 0;
  for (int i = 0; i < TypeRegionCBox->count(); ++i)
    widest = std::max(widest, TypeRegionCBox->fontMetrics().horizontalAdvance(TypeRegionCBox->itemText(i)));
  if (widest > 0) TypeRegionCBox->view()->setMinimumWidth(static_cast<int>(std::lround(widest * 1.1)));
}

// Takes the typed entries back first, and stops if that fails, since UpdateVarMeteo then works on
// fMeteo. A site that cannot be loaded leaves the generator and fMeteo's derived values as they
// were. Before the form is ready only the model is updated: OnExecute fills the regions and
// refreshes once it has come to the bindings.
void TGenerSyntheForm::OnChangeSite() {
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  if (const std::unique_ptr<TGeoSite> site = LoadSiteOfList(SiteCBox->currentData().toInt())) fGen->InitInst(site.get());
  else return;
  UpdateVarMeteo(*fGen, fMeteo);
  if (fGen->SiteSynthe) fGen->AskDiffHorRenorm = TGenerSynthe::IsValidDiffuse(*fGen->SiteSynthe);
  if (FormReady()) {
    FillRegions();
    Refresh();
  }
}

void TGenerSyntheForm::OnChangeCountry() {
  // Only the sites offered change: the site chosen stays until another is chosen.
  FillSiteListCombo(SiteCBox, CountryCBox->currentText().toStdString());
}

// The dialog gets the generator's own site, not a copy, so whatever it changes in that object
// counts for the generation, and Refresh then shows it. Entries typed here are restored first, or
// the StoreVariables at the end of Refresh would overwrite them.
void TGenerSyntheForm::OnClickOpenSite() {
  if (TransferController().RestoreVariables() != 0 || !fGen->SiteSynthe || !OpenSite) return;
  OpenSite(*fGen->SiteSynthe);
  Refresh();
}

// Rebuilds the whole display from fGen, fMeteo and the choices held in the form. Corrections to
// the variables come before the check, and StoreVariables comes last, so that the controls receive
// the corrected values.
void TGenerSyntheForm::Refresh() {
  fMeteo.MNRandomSeed = static_cast<int16_t>(fSeed);
  SiteCBox->setToolTip(SiteCBox->currentText());
  // The prefix changed: the default name follows it.
  if (TransferController().LastSender() == CountryPrefixCheckB) fMeteo.NomF = fMeteo.NomFDefault();
  TGeoSite* site = fGen->SiteSynthe;
  const auto unit = static_cast<tUnitIdent>(DisplayUnit());
  const bool diffuseOk = site && TGenerSynthe::IsValidDiffuse(*site);
  // A site without valid diffuse forces the option off before the check reads it; otherwise the
  // check would judge a request that the disabled box no longer lets the user withdraw.
  if (!diffuseOk) fGen->AskDiffHorRenorm = false;
  UseDiffuseCheckB->setEnabled(diffuseOk);
  fDiffuseLabel->setEnabled(diffuseOk);
  NomSiteLabel->setText(site ? QString::fromStdString(site->SiteName) : QString());
  NomCountryLabel->setText(site ? QString::fromStdString(site->Country) : QString());
  // Ratios are taken against the extraterrestrial irradiation. Twelve months adding up to less
  // than 1 are taken as not yet computed for this site and are filled in now, before
  // SyntheIrradFactor is called below.
  if (site && unit == uiRatio) {
    double sum = 0;
    for (int m = 1; m <= 12; ++m) sum += site->ExtraterrM[static_cast<size_t>(m)];
    if (sum < 1) site->CalculExtraTerrMensuels();
  }
  const int dec = SiteIrradDecimals(unit);
  for (int row = 0; row < 3; ++row) {
    const bool defined = site && (row == 0 ? site->isGlobMDefined() : row == 1 ? diffuseOk : site->isTempMDefined());
    // The sum is kept in the site's stored unit. The factor depends on the month, so converted
    // months could not simply be added: the year is the raw sum times the factor for index 13.
    // Twelve months of 100 give 1200 before that factor; temperatures are averaged instead, a sum
    // of 180 giving 15.0.
    double sum = 0;
    for (int m = 1; m <= 13; ++m) {
      QLabel* l = Values[static_cast<size_t>(row)][static_cast<size_t>(m - 1)];
      l->setVisible(row != 1 || diffuseOk);
      if (!defined) {
        l->clear();
        continue;
      }
      const TMonthlyRow& values = row == 0 ? site->GlobalM : row == 1 ? site->DiffusM : site->TempM;
      double v = 0;
      if (m <= 12) {
        v = values[static_cast<size_t>(m)];
        sum += v;
        v = row == 2 ? v : v * SyntheIrradFactor(*site, unit, m);
      } else {
        v = row == 2 ? sum / 12 : sum * SyntheIrradFactor(*site, unit, 13);
      }
      l->setText(QString::fromStdString(ReStr(v, 0, row == 2 ? 1 : dec)));
    }
  }
  GlobalULabel->setText(QString::fromStdString(TUnits::UName(unit, true)));
  DiffuseULabel->setText(GlobalULabel->text());
  DiffuseULabel->setEnabled(diffuseOk);
  TemperULabel->setText(QString::fromStdString(TUnits::UName(uiDegC, true)));
  TypeRegionCBox->setToolTip(QString::fromStdString(
      RegionTypeToStr(static_cast<tRegionType>(fRegionType), !site || site->Latitude >= 0)));
  // VerifSyntheParams is given a site object in every case, so without a real one it checks a
  // default site, built once.
  static const TGeoSite kNoSite;
  fCheck = VerifSyntheParams(fMeteo, site ? *site : kNoSite, fGen->AskDiffHorRenorm);
  WarningLabel->setVisible(!fCheck.IsEmpty());
  WarningLabel->setText(QString::fromStdString(fCheck.EMessage));
  // In the colour of its severity: a fatal check in red, an information in navy blue.
  QPalette warn = WarningLabel->palette();
  warn.setColor(QPalette::WindowText, ComponentSeverityColor(fCheck));
  WarningLabel->setPalette(warn);
  // A finding below esFatal still lets the user generate, with the warning in view.
  // OnClickGeneration reads this state back as the verdict of the last check.
  GenerationButton->setEnabled(fCheck.GetSeverity() < esFatal);
  LastIDErr = fCheck.ErrParam;
  TransferController().StoreVariables();
}

// Runs in stages, each of which may stop and leave the dialog open: the entries and the site, the
// consent to replace a file, the worker's run, then the writing. Only after the last does it close
// with mrOk.
void TGenerSyntheForm::OnClickGeneration() {
  if (TransferController().RestoreVariables() != 0 || !GenerationButton->isEnabled() || !fGen->SiteSynthe) return;
  // Once for the thread: the outside generator cannot run here, the program's own makes the year.
  TGlobalVars& gv = ThreadGlobalVars();
  // The flag belongs to the thread, not to the dialog, so reopening the dialog does not bring the
  // message back; it is set even when no Inform function is installed.
  if (!CreateMeteonormClient()->IsAvailable() && !gv.MNNetSynthGenWarningDisplayed) {
    if (Inform)
      Inform(QString::fromStdString(T("GenerationUsesMeteonormDotNET", {kMeteonormVersion, kDotNetVersion})),
             UiText("GenerationOfSyntheticData"));
    gv.MNNetSynthGenWarningDisplayed = true;
  }
  // The generation's own steps (ExecuteGeneration's two halves) with the dialog's question asked first: the year is
  // made on a worker under the progress window, whose abort a single call could not offer, and a worker asks nothing.
  const std::string folder = fMeteo.CheminS.empty() ? ObjPVTypeDir(pvMeteo) : fMeteo.CheminS;
  const std::string path = AddChemin(folder, fMeteo.NomF);
  // Without a ConfirmReplace function an existing file counts as refused. A refusal puts the focus
  // on the file name so that another can be typed.
  if (FichExiste(path) && !(ConfirmReplace && ConfirmReplace(QString::fromStdString(path)))) {
    FocusTransferControl(kSyntheFileId);
    return;
  }
  // The year is made into a copy: an aborted or failed run leaves the dialog's meteo as it was and writes nothing.
  auto result = std::make_unique<TMeteo>();
  result->CopyInst(fMeteo);
  result->CheminS = folder;
  result->SiteMet.CopyInst(*fGen->SiteSynthe);
  TGenerSynthe& gen = *fGen;
  // Set for every run, because the generator lives as long as the dialog and could otherwise go on
  // from the state a former run left.
  gen.SetRandomSeed(static_cast<uint64_t>(fSeed));
  TThreadProgressForm progress(this, UiText("GenerationOfSyntheticHourly"));
  if (OnProgressWindow) OnProgressWindow(progress);
  TMeteo& target = *result;
  const auto region = static_cast<tRegionType>(fRegionType);
  tErrorRec generated;
  // The work touches no widget, only gen, target and generated, which are declared before Run and
  // read after it. It answers false both for a refused progress update and for an error of
  // esSerious or more; generated tells the two apart afterwards.
  const int run = progress.Run([&gen, &target, region, &generated](TProgressSink& aSink) {
    if (!aSink.Update(0.05, T("GenerationOfSyntheticHourly"))) return false;
    generated = GenerateSyntheticYear(gen, target, region);
    return generated.GetSeverity() < esSerious && aSink.Update(1.0);
  });
  if (progress.Sink().AbortRequested()) return;
  // A run that did not finish and left no serious error has nothing to report. One that failed
  // with a serious error goes on to FinishGeneration, whose answer is shown below when it is
  // fatal.
  if (run != trDone && generated.GetSeverity() < esSerious) return;
  const tErrorRec w = FinishGeneration(gen, target, generated, true);
  // The error takes the place of the last check in fCheck and in the label until the next Refresh;
  // fWritten keeps its former value.
  if (w.HasFatalError()) {
    fCheck = w;
    WarningLabel->setText(QString::fromStdString(w.EMessage));
    WarningLabel->setVisible(true);
    return;
  }
  fWritten = path;
  done(mrOk);
}

// The group boxes and month titles are found by the object names given in the constructor; a name
// changed there would leave the text unset without any error.
void TGenerSyntheForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("GenerationOfSyntheticHourly"));
  for (QLabel* l : fTitles) l->setText(UiText(l->objectName().toStdString(), toCapital));
  for (int m = 1; m <= 13; ++m)
    if (auto* h = findChild<QLabel*>(QStringLiteral("MonthTitle%1").arg(m)))
      h->setText(m <= 12 ? QString::fromStdString(MonthName(m, 0, true)) : UiText("Year_fem", toCapital));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("SourceGroupB"))) g->setTitle(UiText("SourceDataSite"));
  UnitsGroup->setTitle(UiText("IrradiationUnits", toCapital));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("MeteoGroupB"))) g->setTitle(UiText("MeteoToBeCreated"));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("GenerGroupBox"))) g->setTitle(UiText("GenerationOptions"));
  UseDiffuseCheckB->setText(UiText("UseMonthlyDiffuse"));
  CountryPrefixCheckB->setText(UiText("CountryPrefix"));
  RegionTypeLabel->setText(UiText("RegionTypology", toSpaceColonAfter));
  fCountryLabel->setText(UiText("Country", toCapital) + QStringLiteral(" / ") + UiText("Region", toCapital));
  SiteOpenBtn->setText(UiText("Open", toCapital));
}

}  // namespace tarvik::ui
