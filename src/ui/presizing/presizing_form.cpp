#include "ui/presizing/presizing_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/presizing/module_forms.h"
#include "ui/presizing/presizing_pages.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "ui/meteo/meteo_compare_form.h"
#include "site/site_form_rules.h"
#include "ui/site/horizon_form.h"
#include "ui/site/site_form.h"
#include "util/core/param_ident.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The light of a step as the button's glyph: the light pictures of the images' "dimens" folder (unlit green, lit
// green, lit red), painted when a picture cannot be read so that the steps still show their state.
QIcon LightIcon(tPresizeLight aLight) {
  const QLatin1String file = aLight == plRed ? QLatin1String("RougeOn.png") : aLight == plGreen ? QLatin1String("VertOn.png")
                                                                                                : QLatin1String("VertOff.png");
  QPixmap p(QDir(TDimensForm::DimensImagesPath()).filePath(file));
  if (p.isNull()) {
    p = QPixmap(14, 14);
    p.fill(aLight == plRed ? QColor(220, 30, 30) : aLight == plGreen ? QColor(20, 190, 40) : QColor(170, 200, 170));
  }
  // A step not open yet still shows its light as it is.
  QIcon icon(p);
  icon.addPixmap(p, QIcon::Disabled);
  return icon;
}

// Only the three kinds have a model class: a kind stored by another entry of the home window (or an older
// preferences file) would leave the hub without a model to give its steps, so it pre-sizes a grid system.
tSystemType PresizeKind() {
  const tSystemType k = InitVar ? InitVar->LastSystemType : stGrid;
  return k == stBattery || k == stPumping ? k : stGrid;
}

const char* PresizeBackgroundName(tSystemType aKind) {
  return aKind == stBattery ? "Tarvik_autonome.png" : aKind == stPumping ? "Tarvik_pompage.png" : "Tarvik_reseau.png";
}

const char* PresizeCaptionKey(tSystemType aKind) {
  return aKind == stBattery ? "StandAloneSystemPresizing" : aKind == stPumping ? "PumpingSystemPresizing"
                                                                                : "GridSystemPresizing";
}

std::unique_ptr<TObjPV> NewPresizeModel(tSystemType aKind) {
  if (aKind == stBattery) return std::make_unique<TDimensIsole>();
  if (aKind == stPumping) return std::make_unique<TDimensPump>();
  return std::make_unique<TDimensGrid>();
}

}  // namespace

// ---- the hub ----

// The texts of this page: the keys it shares with the report, the system page and the messages of the pre-sizing
// are the shared ones; its own captions and sentences keep the keys of the "Presizing" group (UiPs...), whose
// wordings hold the places of the figures ({1}...) and the phrasing these controls show, which the shared keys of
// the same names (axis titles, report lines) do not.
TDimensForm::TDimensForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("DimensForm")), fModel(NewPresizeModel(PresizeKind())) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {PresizeCaptionKey(PresizeKind()), toCapital});
  fSteps.assign(5, nullptr);
  fLights.assign(5, plUnlit);
  // The step buttons stand in a column beside the picture, in the order of the steps, rather than at fixed places
  // on it: a layout keeps them readable and reachable by the keyboard at any DPI and font size.
  auto* grid = new QGridLayout;
  const struct {
    tPresizeStep Step;
    const char* Name;
    const char* Key;
    bool Bold;
  } steps[] = {{psSite, "LocationBtn", "UiPsSiteAndMeteo", false},
               {psHorizon, "HorizonBtn", "UiPsHorizon", false},
               {psNeeds, "UsersNeedBtn", "UiPsUsersNeed", false},
               {psSystem, "SystemBtn", "UiPsSystem", true},
               {psResults, "ResultsBtn", "UiPsResults", true}};
  int row = 0;
  for (const auto& s : steps) {
    // Only the stand-alone kind asks the user's needs (the pumping kind's are on its system page).
    if (s.Step == psNeeds && !IsStandalone()) continue;
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(s.Name));
    b->setMinimumSize(170, 40);
    if (s.Bold) {
      QFont f = b->font();
      f.setBold(true);
      b->setFont(f);
    }
    SetCaption(b, {s.Key, toCapital});
    grid->addWidget(b, row++, 0);
    fSteps[static_cast<size_t>(s.Step)] = b;
  }
  connect(fSteps[psSite], &QPushButton::clicked, this, [this] { OnClickLocation(); });
  connect(fSteps[psSystem], &QPushButton::clicked, this, [this] { OnClickSystem(); });
  if (fSteps[psNeeds] != nullptr) connect(fSteps[psNeeds], &QPushButton::clicked, this, [this] { OnClickUsersNeed(); });
  connect(fSteps[psResults], &QPushButton::clicked, this, [this] { OnClickResults(); });
  connect(fSteps[psHorizon], &QPushButton::clicked, this, [this] { OnClickHorizon(); });
  RunHorizonEditor = [](THorizonForm& aEditor, const TGeoSite& aSite, TStoredHorizon& aHorizon) {
    return aEditor.Execute(&aSite, aHorizon);
  };
  auto* menus = new QMenuBar(this);
  menus->setObjectName(QStringLiteral("MainMenu"));
  QMenu* file = menus->addMenu(QString());
  file->setObjectName(QStringLiteral("File1"));
  SetCaption(file->menuAction(), {"UiPsFile", toCapital});
  const auto item = [this](QMenu* aMenu, const char* aName, const char* aKey, void (TDimensForm::*aAct)()) {
    QAction* a = aMenu->addAction(QString(), this, [this, aAct] { (this->*aAct)(); });
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, {aKey, toCapital});
  };
  item(file, "LoadMenu", "UiPsLoad", &TDimensForm::OnClickLoad);
  item(file, "PreferencesMenu", "UiPsPreferences", &TDimensForm::OnClickPreferences);
  item(file, "DirectoriesMenu", "UiPsWorkspace", &TDimensForm::OnClickDirectories);
  file->addSeparator();
  item(file, "ExitMenu", "UiPsExit", &TDimensForm::OnClickExit);
  QAction* help = menus->addAction(QString(), this, [this] { WHelp(kPresizingHelpTopic); });
  help->setObjectName(QStringLiteral("Help1"));
  SetCaption(help, {"UiPsHelp", toCapital});
  // The sketch of the system being pre-sized, the steps beside it.
  fBackground = new QLabel(this);
  fBackground->setObjectName(QStringLiteral("BackgroundImage"));
  fBackgroundFile = LoadDimensImage(QLatin1String(PresizeBackgroundName(PresizeKind())), fBackground);
  grid->setRowStretch(row, 1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(fBackground, 0, Qt::AlignTop);
  columns->addLayout(grid);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menus);
  layout->addLayout(columns, 1);
  AddButtonRow(layout, brClose | brHelp);
  ShowState();
}

QString TDimensForm::DimensImagesPath() {
  // The images folder of the program, its "dimens" folder.
  return QFileInfo(TSystemSchemaForm::SchemaPicturePath(QStringLiteral("x.png"))).dir().filePath(QStringLiteral("dimens"));
}

QString TDimensForm::LoadDimensImage(const QString& aName, QLabel* bImage) {
  const QString path = QDir(DimensImagesPath()).filePath(aName);
  const QImage image = QImageReader(path).read();
  if (image.isNull()) {
    // Said in the log only: the window works as well without its sketch.
    WriteLogMsg((path + QStringLiteral(": ") + UiText("ShdGroundImageInvalidImageFormat")).toStdString(), "TDimensForm",
                "LoadDimensImage", ltErr);
    return {};
  }
  bImage->setPixmap(QPixmap::fromImage(image));
  return path;
}

TDimensForm::~TDimensForm() = default;

int TDimensForm::Execute(QWidget* aParent) {
  TDimensForm dlg(aParent);
  return dlg.TFormAnc::Execute();
}

TDimensGrid* TDimensForm::Grid() const { return dynamic_cast<TDimensGrid*>(fModel.get()); }
TDimensIsole* TDimensForm::Isole() const { return dynamic_cast<TDimensIsole*>(fModel.get()); }
TDimensPump* TDimensForm::Pump() const { return dynamic_cast<TDimensPump*>(fModel.get()); }
bool TDimensForm::IsStandalone() const { return Isole() != nullptr && Pump() == nullptr; }
TGeoSite& TDimensForm::Site() const { return Grid() != nullptr ? Grid()->Site : Isole()->Site; }

QPushButton* TDimensForm::StepButton(tPresizeStep aStep) const { return fSteps[static_cast<size_t>(aStep)]; }

tPresizeLight TDimensForm::StepLight(tPresizeStep aStep) const { return fLights[static_cast<size_t>(aStep)]; }

void TDimensForm::OnExecute() {}

void TDimensForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  ShowState();
}

void TDimensForm::ShowState() {
  setWindowTitle(Q(PresizeWindowTitle(UiText(PresizeCaptionKey(PresizeKind()), toCapital).toStdString(), fModel->Comment)));
  const auto* stored = dynamic_cast<const TStoredHorizon*>(HorizonOf().get());
  const bool horizon = stored != nullptr && stored->Horizon.IsDefined();
  for (tPresizeStep s : {psSite, psHorizon, psNeeds, psSystem, psResults}) {
    QPushButton* b = fSteps[static_cast<size_t>(s)];
    if (b == nullptr) continue;
    const TPresizeStepState st = PresizeStepState(fModel->GetModifVal(), s, horizon);
    b->setEnabled(st.Enabled);
    b->setIcon(LightIcon(st.Light));
    fLights[static_cast<size_t>(s)] = st.Light;
  }
}

void TDimensForm::OnClickLocation() {
  TDimensSituationForm::Execute(this, *fModel, Site());
  ShowState();
}

std::unique_ptr<TObjPV>& TDimensForm::HorizonOf() const { return Grid() != nullptr ? Grid()->Horizon : Isole()->Horizon; }
TMeteoMens& TDimensForm::MeteoOf() const { return Grid() != nullptr ? Grid()->Meteo : Isole()->Meteo; }

void TDimensForm::OnClickHorizon() {
  if (fModel->GetModifBit(kPresizeSiteBit)) return;
  std::unique_ptr<TObjPV>& held = HorizonOf();
  if (dynamic_cast<TStoredHorizon*>(held.get()) == nullptr) {
    auto fresh = std::make_unique<TStoredHorizon>(fModel.get());
    fresh->Comment = UiText("UiPsHorizonAt").replace(QStringLiteral("{1}"), Q(Site().SiteName)).toStdString();
    held = std::move(fresh);
  }
  auto& stored = static_cast<TStoredHorizon&>(*held);
  const double before = stored.Horizon.HauteurMoy();
  THorizonForm editor(this);
  // With the system defined, the plane and its shading limit are drawn over the horizon.
  if (!fModel->GetModifBit(kPresizeSystemBit)) {
    editor.SetOrient(MeteoOf().OrientParams());
    editor.HauteurAzimutOpt |= (1 << 2) | (1 << 4);
  }
  RunHorizonEditor(editor, Site(), stored);
  if (std::fabs(stored.Horizon.HauteurMoy() - before) > 1e-8) fModel->SetModifBit(0);
  // The computations see the horizon only while the switch is on and the line attached.
  MeteoOf().TypeCalcul[2] = stored.Horizon.IsDefined();
  PresizingAttachHorizon(MeteoOf(), held);
  ShowState();
}

void TDimensForm::OnClickLoad() {
  std::unique_ptr<TObjPV> loaded;
  const tObjPVType kind = fModel->ObjPVType;
  const int r = ChoixObjetPV(this, kind, 25, fLastLoaded, loaded);
  if (r != mrOk || !loaded || loaded->ObjPVType != kind) return;
  fModel = std::move(loaded);
  // A stored pre-sizing had its site, needs and system given (it is saved from its results): every step is done,
  // and it matches its file.
  fModel->SetModifVal(4);
  ShowState();
}

void TDimensForm::OnClickPreferences() {
  const TParamTitle kind = Grid() != nullptr ? pt_GridPreSiz : IsStandalone() ? pt_BattPreSiz : pt_PumpPreSiz;
  TParamEditForm editor(this, ParamTitleBit(kind) | ParamTitleBit(pt_PreSizeCosts));
  editor.Execute();
}

void TDimensForm::OnClickDirectories() {
  OpenWorkspace(this);
}

void TDimensForm::OnClickExit() { done(mrOk); }

void TDimensForm::OnClickUsersNeed() {
  TDimensIsole* m = Isole();
  if (m == nullptr || !IsStandalone()) return;
  TDomesticUseForm needs(this);
  needs.ExecutePreSizing(*m);
  if (needs.Changed()) m->SetModifBit(0);
  if (m->GetModifBit(0)) m->RAZModifBit(kPresizeNeedsBit);
  // Appliances used on five days a week or fewer: the battery bridges the days of a week without use.
  const THouseHoldUses* uses = m->HouseHoldUses();
  const THouseAppliances* appls = uses != nullptr ? uses->HouseAppls[1].get() : nullptr;
  if (appls != nullptr && appls->NWorkingDays <= 5) m->NJourStock = appls->NWorkingDays;
  ShowState();
}

void TDimensForm::OnClickSystem() {
  if (fModel->GetModifBit(kPresizeSiteBit)) {
    UiMessages().Tell(this, UiText("PleaseDefineLocationFirst"), UiText("Warning", toCapital), mtWarning);
    return;
  }
  // The plane first (and the array's size for the grid kind, whose module choices follow).
  TDimensArrayForm::Execute(this, *fModel);
  ShowState();
}

void TDimensForm::OnClickResults() {
  if (TDimensGrid* g = Grid())
    TDimensGridResultForm::Execute(this, *g);
  else if (TDimensPump* p = Pump())
    TDimensPumpResultForm::Execute(this, *p);
  else if (TDimensIsole* m = Isole())
    TDimensIsoleResultForm::Execute(this, *m);
  ShowState();
}

// ---- the site page ----

TDimensSituationForm::TDimensSituationForm(QWidget* aParent, TObjPV& bModel, TGeoSite& bSite)
    : TFormAnc(aParent, QStringLiteral("DimensSituationForm")), fModel(bModel), fSite(bSite) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"UiPsProjectLocation", toCapital});
  auto* project = new QGroupBox(this);
  SetCaption(project, {"UiPsProject", toCapital});
  auto* pGrid = new QGridLayout(project);
  fName = AddEditRow(pGrid, 0, {"ProjectName", toCapital}, {}, "CommentEdit");
  fName->setMinimumWidth(360);
  auto* location = new QGroupBox(this);
  SetCaption(location, {"Location", toCapital});
  auto* lGrid = new QGridLayout(location);
  fCountries = AddRow(lGrid, 0, {"Country", toCapital}, new QComboBox(this), {}, "CountryComboB");
  fSites = AddRow(lGrid, 1, {"UiPsSite", toCapital}, new QComboBox(this), {}, "SiteComboB");
  auto* open = new QPushButton(location);
  open->setObjectName(QStringLiteral("OpenBtn"));
  SetCaption(open, {"UiPsOpenSite", toCapital});
  lGrid->addWidget(open, 1, 3);
  connect(open, &QPushButton::clicked, this, [this] { OnClickOpenSite(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(project);
  layout->addWidget(location);
  AddButtonRow(layout, brOKCancel | brHelp);
  // At least 600 pixels, and no upper bound: a translated caption or a larger font may need more.
  setMinimumWidth(600);
  FillSites();
  connect(fSites, &QComboBox::activated, this, [this] { OnChangeSite(); });
  connect(fCountries, &QComboBox::activated, this, [this] { OnChangeCountry(); });
}

int TDimensSituationForm::Execute(QWidget* aParent, TObjPV& bModel, TGeoSite& bSite) {
  TDimensSituationForm dlg(aParent, bModel, bSite);
  return dlg.TFormAnc::Execute();
}

void TDimensSituationForm::FillSites() {
  // The program's list of sites, which every site chooser picks from. A site file put in the workspace's folder
  // since the list was read is added at its end: the numbers the list gave before (the preference LastSite
  // among them) keep naming the same sites.
  if (TListeObjetsPV* list = CompareList(pvSite)) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ObjPVTypeDir(pvSite), ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      if (e.is_regular_file(ec) && ext == ".SIT") (void)list->AddFromNomFich(e.path().filename().string());
    }
  }
  FillSiteCountryCombo(fCountries);
  FillCountrySites();
}

void TDimensSituationForm::FillCountrySites() {
  // The sites of the country chosen (all of them on the first, empty, item), the one chosen last selected.
  FillSiteListCombo(fSites, fCountries->currentText().toStdString());
}

void TDimensSituationForm::OnChangeCountry() {
  FillCountrySites();
  if (fSites->currentIndex() < 0 && fSites->count() > 0) {
    const QSignalBlocker block(fSites);
    fSites->setCurrentIndex(0);
  }
  OnChangeSite();
}

void TDimensSituationForm::OnClickOpenSite() {
  if (TransferController().RestoreVariables() != 0) return;
  // The site is looked at on a copy: what is changed there stays there (it is not saved from here either).
  TGeoSite copy;
  copy.CopyInst(fSite);
  copy.SetModifVal(0);
  TGeoSiteForm dlg(this);
  if (RunSiteDialog)
    RunSiteDialog(dlg, copy);
  else
    dlg.Execute(copy, 0, kSiteFormMeteoView);
  TransferController().StoreVariables();
}

void TDimensSituationForm::OnExecute() {
  // What the page changes outside its one binding, kept before its opening changes it.
  KeepWholeCopy(fSite);
  KeepWholeCopy(fModel.Comment);
  KeepWholeCopy(fModel.Calcul);
  TakeWholeCopies();
  fModifAtOpening = fModel.GetModifVal();
  TransferController().AddRecString(kPsCommentId, 60, fModel.Comment, fName);
  if (fModel.GetModifBit(kPresizeSiteBit)) {
    // A new pre-sizing starts on the site chosen last (else the first listed).
    if (fSites->currentIndex() < 0 && fSites->count() > 0) {
      const QSignalBlocker block(fSites);
      fSites->setCurrentIndex(0);
    }
    OnChangeSite();
  } else {
    // A pre-sizing with its site keeps it: shown as the list's site of its name and country, else by itself at the
    // top of the list (its row names no element: nothing is read for it).
    {
      const QSignalBlocker block(fCountries);
      fCountries->setCurrentIndex(std::max(0, fCountries->findText(Q(fSite.Country))));
    }
    FillCountrySites();
    const QSignalBlocker block(fSites);
    TListeObjetsPV* list = CompareList(pvSite);
    int at = -1;
    for (int i = 0; list != nullptr && i < fSites->count() && at < 0; ++i)
      if (const TSortObject* k = list->SortObject(fSites->itemData(i).toInt());
          k != nullptr && k->Site == fSite.SiteName && k->Pays == fSite.Country)
        at = i;
    if (at < 0) {
      fSites->insertItem(0, Q(fSite.SiteName), 0);
      fOwnSite = std::make_unique<TGeoSite>();
      fOwnSite->CopyInst(fSite);
      fOwnSite->NomF = fSite.NomF;
      at = 0;
    }
    fSites->setCurrentIndex(at);
  }
  fSiteInName = fSite.SiteName;
  // A new project is named by its kind's translated caption: the object's own kind name (ObjName) is the
  // untranslated identifier of the file kind.
  if (fModel.Comment.empty())
    fModel.Comment = UiText(PresizeCaptionKey(PresizeKind()), toCapital).toStdString() + "  " + UiText("AtXX").replace(QStringLiteral("{1}"), Q(fSite.SiteName)).toStdString();
}

void TDimensSituationForm::OnChangeSite() {
  const int no = fSites->currentData().toInt();
  if (no > 0) {
    // Read through the list (a line of the sites' database or a site file); the preferences remember it.
    const std::unique_ptr<TGeoSite> site = LoadSiteOfList(no);
    if (!site) {
      Tell(UiText("UiPsSiteUnreadable").replace(QStringLiteral("{1}"), fSites->currentText()), mtError);
      return;
    }
    fSite.CopyInst(*site);
    fSite.NomF = site->NomF;
    if (InitVar) InitVar->LastRegion = site->Region;
  } else {
    // Row 0, the pre-sizing's own site: a copy of it is taken again (after another site was chosen).
    if (!fOwnSite) return;
    fSite.CopyInst(*fOwnSite);
    fSite.NomF = fOwnSite->NomF;
  }
  fModel.SetModifBit(0);
  // Another site, another price: the module price typed for the former one gives way to its size class again.
  if (auto* g = dynamic_cast<TDimensGrid*>(&fModel)) g->Calcul &= ~(1u << 14);
  TransferController().RestoreVariables();
  fModel.Comment = PresizeRenameSite(fModel.Comment, fSiteInName, fSite.SiteName);
  fSiteInName = fSite.SiteName;
  TransferController().StoreVariables();
}

void TDimensSituationForm::RevertModel() {
  TFormAnc::RevertModel();
  fModel.SetModifVal(fModifAtOpening);
}

int TDimensSituationForm::CanClose() {
  // The monthly globals defined and plausible (bits 8 and 16 of the site's check): the pre-sizing works on them
  // alone. The site's flag of defined globals is left as the site holds it: set on a site that failed the check,
  // the next checks would take its missing months for defined.
  const tErrorRec check = fSite.VerifMonthlyValues((1 << 8) | (1 << 16));
  if (check.NotEmpty()) {
    UiMessages().Tell(this, UiText("MeteoDataNotSufficient").replace(QStringLiteral("{1}"), Q(check.EMessage)),
                      UiText("Error", toCapital), mtWarning);
    return mrNone;
  }
  if (ModifValues()) fModel.SetModifBit(0);
  fModel.RAZModifBit(kPresizeSiteBit);
  return mrOk;
}

// ---- the system page ----

TDimensSystemForm::TDimensSystemForm(QWidget* aParent, TDimensGrid& bModel)
    : TFormAnc(aParent, QStringLiteral("DimensSystemForm")), fModel(bModel) {
  SetHelpScreen(kPresizingHelpTopic);
  // The keys of this page are looked up as they are written.
  SetCaption(this, {"PreSystemSpec"});
  const struct {
    const char* Group;
    const char* GroupKey;
    const char* Names[3];
    const char* Keys[3];
    const char* Picture;  // the pictures' file names, numbered from 1 ("" : the technology's pressed pictures)
  } groups[] = {
      {"ModuleTypeGroupB", "ModuleType", {"ModuleStandardRadioB", "ModuleCustomRadioB", "ModuleUndefRadioB"},
       {"ModStandardType", "ModTranslucideCustom", "NotDefined"}, "PreSys_Module%1.bmp"},
      // The polycrystalline choice is looked up as its two neighbours are, so the group reads in one language.
      {"TechnologyGroupB", "Technology", {"TechnolMonoRadioB", "TechnolPolyRadioB", "TechnolThinFilmRadioB"},
       {"MonocrystallineCells", "PolycrystallineCells", "ThinFilm"}, ""},
      {"MountingGroupB", "MountingDisposition", {"MountingFlatRoofRadioB", "MountingFacadeRadioB", "MountingFreeRadioB"},
       {"FlatRoof", "FacadeOrTiltedRoof", "GroundBased"}, "PreSys_Mounting%1.bmp"},
      {"VentilationGroupB", "VentilationProperty", {"VentilFreeCRadioB", "VentilRoofRadioB", "NoVentilRadioB"},
       {"ModVentFreeAirCirculation", "ModVentilSemiIntegrated", "ModVentFullyInsulated"}, "PreSys_Ventil%1.bmp"},
  };
  auto* choices = new QGridLayout;
  int g = 0;
  for (const auto& gr : groups) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QLatin1String(gr.Group));
    SetCaption(box, {gr.GroupKey});
    auto* v = new QGridLayout(box);
    for (int k = 0; k < 3; ++k) {
      auto* r = new QRadioButton(box);
      r->setObjectName(QLatin1String(gr.Names[k]));
      SetCaption(r, {gr.Keys[k]});
      v->addWidget(r, k, 1);
      fRadios.push_back(r);
      if (*gr.Picture != '\0') {
        auto* picture = new QLabel(box);
        picture->setObjectName(QLatin1String(gr.Names[k]) + QStringLiteral("Image"));
        picture->setFixedSize(100, 41);
        TDimensForm::LoadDimensImage(QString::fromLatin1(gr.Picture).arg(k + 1), picture);
        v->addWidget(picture, k, 0);
      }
    }
    v->setColumnStretch(1, 1);
    choices->addWidget(box, g / 2, g % 2);
    ++g;
  }
  // Held down, a technology's picture shows what its cells look like.
  auto* technology = static_cast<QGridLayout*>(choices->itemAtPosition(0, 1)->widget()->layout());
  const char* pictures[] = {"TechnolMonoSpeedB", "TechnolPolySpeedB", "TechnolAmorphSpeedB"};
  for (int k = 0; k < 3; ++k) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(pictures[k]));
    b->setFixedSize(100, 41);
    b->setIconSize(QSize(96, 37));
    const QPixmap picture(TSystemSchemaForm::SchemaPicturePath(THelpImagesForm::PictureName(k + 1, 1)));
    if (!picture.isNull()) b->setIcon(QIcon(picture));
    else b->setText(QStringLiteral("?"));
    connect(b, &QToolButton::pressed, this, [this, k] { OnMouseDownCells(k + 1); });
    connect(b, &QToolButton::released, this, [this] { OnMouseUpCells(); });
    technology->addWidget(b, k, 0);
  }
  // The translucent module's cells are spaced in a window of their own, opened at each choice of it: on the click,
  // not as the mouse goes down, since a modal window opened on the press takes the release and the choice would
  // never be made.
  connect(fRadios[1], &QRadioButton::clicked, this, [this] { OnMouseCustomMade(); });
  auto* moduleGrid = static_cast<QGridLayout*>(choices->itemAtPosition(0, 0)->widget()->layout());
  fFillingCaption = new QLabel(this);
  fFillingCaption->setObjectName(QStringLiteral("FillingRatioLabel"));
  SetCaption(fFillingCaption, {"FillingRatio"});
  moduleGrid->addWidget(fFillingCaption, 3, 0);
  fFillingRatio = new QLabel(this);
  fFillingRatio->setObjectName(QStringLiteral("FillingVRatioLabel"));
  QFont bold = fFillingRatio->font();
  bold.setBold(true);
  fFillingRatio->setFont(bold);
  moduleGrid->addWidget(fFillingRatio, 3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  // OK and Cancel only: the help opens by F1.
  AddButtonRow(layout, brOKCancel);
  ButtonRow()->SetOKKey({"Ok"});
  ButtonRow()->SetCancelKey({"Cancel", toCapital});
}

int TDimensSystemForm::Execute(QWidget* aParent, TDimensGrid& bModel) {
  TDimensSystemForm dlg(aParent, bModel);
  dlg.PosX = dlg.PosY = -4;  // on the parent's corner
  return dlg.TFormAnc::Execute();
}

QRadioButton* TDimensSystemForm::Radio(int aID) const {
  const int i = aID - kPsModuleStandardId;
  return i >= 0 && i < static_cast<int>(fRadios.size()) ? fRadios[static_cast<size_t>(i)] : nullptr;
}

void TDimensSystemForm::OnExecute() {
  // Over the corner of the page that opens it.
  if (const QWidget* parent = parentWidget() != nullptr ? parentWidget()->window() : nullptr)
    move(parent->frameGeometry().topLeft());
  TTransferController& c = TransferController();
  uint8_t* fields[] = {&fModel.TypeModule, &fModel.Technology, &fModel.Mounting, &fModel.Ventilation};
  for (int i = 0; i < 12; ++i)
    c.AddRecByte(kPsModuleStandardId + i, static_cast<uint8_t>(i % 3 + 1), *fields[i / 3], fRadios[static_cast<size_t>(i)]);
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensSystemForm::Refresh() {
  // A translucent module of its own says how much of it the cells fill.
  fFillingCaption->setVisible(fModel.TypeModule == 2);
  fFillingRatio->setVisible(fModel.TypeModule == 2);
  fFillingRatio->setText(Q(ReStr(fModel.EspaceRatio * 100, 3, 0)) + QLatin1Char(' ') + Q(TUnits::UName(uiPCent)));
}

void TDimensSystemForm::OnMouseCustomMade() {
  TDimensCustomModForm::Execute(this, fModel.EspaceRatio);
  Refresh();
}

void TDimensSystemForm::OnMouseDownCells(int aNoHelp) {
  OnMouseUpCells();
  fCellsHelp = new THelpImagesForm(this, aNoHelp);
  fCellsHelp->ExecuteMDI();
}

void TDimensSystemForm::OnMouseUpCells() {
  if (fCellsHelp == nullptr) return;
  fCellsHelp->close();
  fCellsHelp->deleteLater();
  fCellsHelp = nullptr;
}

void TDimensSystemForm::OnAccepted() {
  if (ModifValues()) fModel.SetModifBit(0);
  fModel.RAZModifBit(kPresizeSystemBit);
}

}  // namespace tarvik::ui
