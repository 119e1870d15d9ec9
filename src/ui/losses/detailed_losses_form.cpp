#include "ui/losses/detailed_losses_form.h"

#include "ui/framework/save_object_form.h"
#include "ui/losses/array_losses_plot_form.h"

#include "ui/losses/ohmic_page.h"
#include "ui/losses/transformer_group.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/losses/ageing.h"
#include "project/losses/spectral_correction.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "util/core/error_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "ui/array/mismatch_string_form.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/circuit_window.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/summary_window.h"
#include "ui/losses/array_behaviour_form.h"

namespace tarvik::ui {

namespace {
// The list of named spectral sets: a custom set (or none) stands for no item, so no choice is a valid entry that
// leaves the set untouched rather than a missing one.
class TSpectralSetCombo : public TTransferControlComboBox {
 public:
  using TTransferControlComboBox::TTransferControlComboBox;

 protected:
  bool DoRestoreVariable() override {
    if (static_cast<QComboBox*>(Control())->currentIndex() < 0) return true;
    return TTransferControlComboBox::DoRestoreVariable();
  }
  bool DoCheckEntry() override {
    return static_cast<QComboBox*>(Control())->currentIndex() < 0 || TTransferControlComboBox::DoCheckEntry();
  }
};

// The page tabs' caption keys, in the order of tLossPage.
// The module page's caption is made of two keys (SetTextLanguage) and has none here.
constexpr const char* kPageKeys[lpCount] = {"ThermalParameter", "OhmicLosses", nullptr,
                                            "SoilingLoss",      "IAMLosses",   "Auxiliaries",
                                            "Ageing",           "Unavailability", "LightSoaking",
                                            "SpectralCorrection"};
// The banner of each whole-system page (none on the IAM page: it keeps its text).
constexpr const char* kBannerKeys[lpCount] = {"ThermalParamsDefForWholeSystem",
                                              "OhmicParamsDefForWholeSystem",
                                              "ModuleParamsDefForWholeSystem",
                                              "SoilingParamsDefForWholeSystem",
                                              nullptr,
                                              "AuxiliariesParamsDefForWholeSystem",
                                              "AgeingParamsDefForWholeSystem",
                                              "UnavailabilityParamsDefForWholeSystem",
                                              "LightSoakingParamsDefForWholeSystem",
                                              "SpectralCorrParamsDefForWholeSystem"};
constexpr int kPageMountBits[4] = {ma_bits::kMountFree, ma_bits::kMountSemi, ma_bits::kMountInsulated,
                               ma_bits::kMountDomes};

TSysteme& SystemOf(TVCalcul& aVariant) { return *aVariant.Systeme; }

// A meteo file of the variant records the array temperature.
bool HasMeasuredArrayTemp(TVCalcul& aVariant) {
  if (const TMeteo* m = aVariant.MeteoSimul.get(); m != nullptr && m->GetMetOption(meoTempArrayMeasured)) return true;
  const TMeteo* p = aVariant.GetMeteoPrj();
  return p != nullptr && p->GetMetOption(meoTempArrayMeasured);
}
}  // namespace

TDetailedLossesForm::TDetailedLossesForm(QWidget* aParent, TVCalcul& bVariant, TAgeing* aToolAgeing)
    : TFormAnc(aParent, QStringLiteral("DetailedLossesForm")),
      fVariant(bVariant),
      fArray(*bVariant.GetMainArray()),
      fSystem(SystemOf(bVariant)),
      fToolAgeing(aToolAgeing),
      fSpareAgeing(std::make_unique<TAgeing>()) {
  setObjectName(QStringLiteral("DetailedLossesForm"));
  SetHelpScreen(kDetailedLossesHelpTopic);
  SetCaption(this, "PVFieldDetailedLosses");
  fArray.EnsureFirstSubArray();
  fArray.SelectSubArray(1);
  BuildFrame();
  // The ohmic page (wiring, AC line, transformer) on the sub-array the selector shows; what it writes outside its
  // bindings is in the array, given back whole by Cancel.
  fOhmicPage = new TOhmicPage(*this, fArray, fPages);
  fOhmicPage->LossCheck = [this] { return fVariant.VerifLosses({}); };
  SetOhmicPage(fOhmicPage);
  resize(1000, 640);
  fArrayCopy = &KeepWholeCopy(fArray);
  fSystemCopy = &KeepWholeCopy(fSystem);
  fCircuitBuilder = std::make_unique<TCircuitBuilder>(&fArray);
}

TDetailedLossesForm::~TDetailedLossesForm() {
  // The single-line diagram works on this dialog's builder: it falls back to another opener, or goes.
  ReleaseCircuitWindow(this);
}

TSubArray* TDetailedLossesForm::Sub() const { return fArray.SubArrayEff(); }

TAgeing& TDetailedLossesForm::Ag() const {
  if (fToolAgeing != nullptr) return *fToolAgeing;
  if (auto* a = dynamic_cast<TAgeing*>(fArray.Ageing.get())) return *a;
  return *fSpareAgeing;  // after a Cancel took the created model away: nothing the user sees
}

void TDetailedLossesForm::BuildFrame() {
  auto* layout = new QVBoxLayout(this);
  fSubPanel = new QWidget(this);
  fSubPanel->setObjectName(QStringLiteral("SubsystemsPanel"));
  auto* subRow = new QHBoxLayout(fSubPanel);
  subRow->setContentsMargins(4, 2, 4, 2);
  auto* subLabel = new QLabel(fSubPanel);
  SetCaption(subLabel, "ConcernedSubArray");
  fSubArrays = new QComboBox(fSubPanel);
  fSubArrays->setObjectName(QStringLiteral("SubSystemsComboB"));
  subLabel->setBuddy(fSubArrays);
  subRow->addWidget(subLabel);
  subRow->addWidget(fSubArrays, 1);
  fCopyToAll = NewCaptioned<QPushButton>(*this, fSubPanel, "SubsystemsBtn", "ApplyToAllSubarrays");
  connect(fCopyToAll, &QPushButton::clicked, this, [this] { OnCopyToAll(); });
  subRow->addWidget(fCopyToAll);
  layout->addWidget(fSubPanel);
  fBanner = new QLabel(this);
  fBanner->setObjectName(QStringLiteral("SystemLossLabel"));
  fBanner->setAutoFillBackground(true);
  fBanner->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 3px;"));
  fSubPanel->setStyleSheet(QStringLiteral("#SubsystemsPanel { background-color: #DEE8F8; }"));
  layout->addWidget(fBanner);

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  fPage[lpThermal] = BuildThermal();
  auto* ohmic = new QLabel(this);
  ohmic->setObjectName(QStringLiteral("OhmicPagePending"));
  ohmic->setWordWrap(true);
  SetCaption(ohmic, "OhmicPageLater");
  fPage[lpOhmic] = ohmic;
  fPage[lpModule] = BuildModule();
  fPage[lpSoiling] = BuildSoiling();
  fPage[lpIAM] = BuildIAM();
  fPage[lpAuxiliaries] = BuildAuxiliaries();
  fPage[lpAgeing] = BuildAgeing();
  fPage[lpUnavailability] = BuildUnavailability();
  fPage[lpLightSoaking] = BuildLightSoaking();
  fPage[lpSpectral] = BuildSpectral();
  for (int p = 0; p < lpCount; ++p) {
    fPages->addTab(fPage[p], QString());
    if (kPageKeys[p] != nullptr) SetTabCaption(fPages, p, {kPageKeys[p], toCapital});
  }
  fPages->setTabEnabled(lpOhmic, false);  // until the wiring pages are handed in
  WatchPageControl(fPages);
  layout->addWidget(fPages, 1);

  AddButtonRow(layout, brOKCancel | brHelp);
  fOverview = ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), "SystemOverview",
                                     [this] {
                                       // The overview shows the values as typed: they are read back and kept first.
                                       if (TransferController().RestoreVariables() != 0) return;
                                       TransferController().StoreVariables();
                                       ShowSummaryWindow(this);
                                     });
  fCircuit = ButtonRow()->AddButton(QStringLiteral("RSSystemCircuitBtn"), "SingleLineDiagram", [this] { OnCircuit(); });
  // The losses as typed so far, drawn on the selected sub-array's characteristics over the still open dialog.
  ButtonRow()->AddButton(QStringLiteral("LossGraphBtn"), "LossesGraph", [this] {
    if (TransferController().RestoreVariables() != 0 || Sub() == nullptr) return;
    // On the IAM page the law as edited is committed as at OK (with the question whether all sub-arrays take it);
    // the page stays, the law now as it was entered.
    if (ActivePage() == lpIAM) {
      IAMPageLeft();
      IAMPageEntered();
    }
    // The graph draws what OK would keep: the same booking first (the ageing model kept for it).
    if (fArrayAtOpen != nullptr && fSystemCopy->AtOpen() != nullptr)
      (void)CommitLosses(fArray, *fArrayAtOpen, fSystem, *fSystemCopy->AtOpen(), true);
    TArrayLossesPlotForm graph(this, *Sub());
    RunTool ? RunTool(graph) : graph.TFormAnc::Execute();
  });
  connect(fSubArrays, &QComboBox::activated, this, [this](int i) { OnChangeSubArray(i); });
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    const tLossPage p = ActivePage();
    WriteLogMsg("Page " + std::to_string(fShownPage) + " -> " + std::to_string(p), "TDetailedLossesForm",
                "OnChangePageControl", ltNorm);
    if (fShownPage == lpIAM && p != lpIAM) IAMPageLeft();
    if (p == lpIAM && fShownPage != lpIAM) IAMPageEntered();
    fShownPage = p;
    SetHelpScreen(p >= 0 && p < lpCount ? kLossPageHelpTopics[p] : kDetailedLossesHelpTopic);
    RefreshPanels();
  });
}

void TDetailedLossesForm::SetOhmicPage(QWidget* aPage) {
  if (aPage == nullptr) return;
  const int at = lpOhmic;
  QWidget* old = fPage[lpOhmic];
  fPages->removeTab(at);
  fPages->insertTab(at, aPage, QString());
  SetTabCaption(fPages, at, {kPageKeys[lpOhmic], toCapital});
  fPages->setTabEnabled(at, true);
  fPage[lpOhmic] = aPage;
  if (old != nullptr) old->deleteLater();
}

void TDetailedLossesForm::ShowPage(tLossPage aPage) { fPages->setCurrentWidget(fPage[aPage]); }

tLossPage TDetailedLossesForm::ActivePage() const {
  for (int p = 0; p < lpCount; ++p)
    if (fPages->currentWidget() == fPage[p]) return static_cast<tLossPage>(p);
  return lpThermal;
}

// ---- Pages ----

QWidget* TDetailedLossesForm::BuildThermal() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ThermalTab"));
  auto* v = new QVBoxLayout(page);
  fThermalInfo = NewNamed<QLabel>(page, QStringLiteral("ThermalInfoLabel"));
  fThermalInfo->setWordWrap(true);
  v->addWidget(fThermalInfo);
  auto* group = NewCaptioned<QGroupBox>(*this, page, "ThermalLossGroupB", "FieldThermalLossFactor");
  auto* g = new QGridLayout(group);
  // The factor's name and its law above its two terms.
  auto* lossFactor = NewCaptioned<QLabel>(*this, group, "ThermalLossFactorLabel", "ThermalLossFactor");
  auto* law = NewCaptioned<QLabel>(*this, group, "ThermalLawLabel", "U_Uc_Uv_WindVel");
  g->addWidget(lossFactor, 0, 0);
  g->addWidget(law, 0, 1, 1, 2);
  fUc = AddEditRow(g, 1, "ConstantLossFactorUc", TRowUnit(uiW_m2K), "ThermalUcFactEdit", 6);
  fUv = AddEditRow(g, 2, "WindLossFactorUv", TRowUnit::Later(), "ThermalUvFactEdit", 6);
  g->addWidget(PageHelpButton(page, "TemperHelpBtn", kThermalLossHelpTopic), 1, 3, Qt::AlignLeft);
  auto* mountCaption = new QLabel(group);
  SetCaption(mountCaption, "DefaultValueMounting");
  g->addWidget(mountCaption, 3, 0, 1, 3);
  const TTextKey mountKeys[4] = {"FreeMountedModules", "SemiIntegratedAirDuct", "IntegrationFullyInsul",
                                 {"Domes", toCapital}};
  const char* mountNames[4] = {"ThermalUCNom1CheckB", "ThermalUCNom2CheckB", "ThermalUCNom3CheckB",
                               "ThermalUCNom4CheckB"};
  for (int i = 0; i < 4; ++i) {
    fMount[i] = new QCheckBox(group);
    fMount[i]->setObjectName(QString::fromLatin1(mountNames[i]));
    SetCaption(fMount[i], mountKeys[i]);
    g->addWidget(fMount[i], 4 + i, 0, 1, 3);
  }
  v->addWidget(group);
  // The NOCT says how one free-standing module heats in set conditions, not how this array is mounted: it is shown
  // only once the user asks for it past the warning, and stays shown until the dialog closes.
  fNOCTInfo = NewCaptioned<QGroupBox>(*this, page, "NOCTInfoGroupB", "NOCTequivFactor");
  auto* ig = new QVBoxLayout(fNOCTInfo);
  for (QLabel*& l : fNOCTInfoText) {
    l = new QLabel(fNOCTInfo);
    l->setWordWrap(true);
    ig->addWidget(l);
  }
  auto* see = NewCaptioned<QPushButton>(*this, fNOCTInfo, "NOCTShowBtn", "SeeNOCTanyway");
  auto* seeRow = new QHBoxLayout;
  seeRow->addWidget(see);
  seeRow->addWidget(PageHelpButton(fNOCTInfo, "NOCTHelpBtn", kNOCTHelpTopic));
  seeRow->addStretch(1);
  ig->addLayout(seeRow);
  connect(see, &QPushButton::clicked, this, [this] { OnClickSeeNOCT(); });
  v->addWidget(fNOCTInfo);
  fNOCTFactor = NewCaptioned<QGroupBox>(*this, page, "NOCTFactorGroupB", "StandardNOCTFactor");
  auto* ng = new QGridLayout(fNOCTFactor);
  ng->addWidget(NewCaptioned<QLabel>(*this, fNOCTFactor, "AlternativeDefLabel", "AlternativeDefinition"), 0, 0, 1, 3);
  fNOCTEdit = AddEditRow(ng, 1, "NOCTCcoefficient", TRowUnit(uiDegC), "NoctCoeffEdit", 6);
  fNOCTEdit->setEnabled(false);  // derived, never typed
  fNOCTFor = NewNamed<QLabel>(fNOCTFactor, QStringLiteral("NOCTForLabel"));
  ng->addWidget(fNOCTFor, 2, 0, 1, 3);
  fNOCTDefText = NewNamed<QLabel>(fNOCTFactor, QStringLiteral("NOCTDefinitionLabel"));
  fNOCTDefText->setWordWrap(true);
  ng->addWidget(fNOCTDefText, 3, 0, 1, 3);
  v->addWidget(fNOCTFactor);
  fNOCTDef = NewCaptioned<QGroupBox>(*this, page, "NoctDefGroupB", "NoctDefinition");
  auto* dg = new QVBoxLayout(fNOCTDef);
  fNOCTOpen = NewCaptioned<QRadioButton>(*this, fNOCTDef, "NOCTOpenCircuitRadioB", "OpenCircuitAtVoc");
  fNOCTLoaded = NewCaptioned<QRadioButton>(*this, fNOCTDef, "NOCTLoadedRadioB", "LoadedAtPmpp");
  dg->addWidget(fNOCTOpen);
  dg->addWidget(fNOCTLoaded);
  dg->addWidget(PageHelpButton(fNOCTDef, "NOCTDefHelpBtn", kNOCTHelpTopic), 0, Qt::AlignLeft);
  v->addWidget(fNOCTDef);
  fNOCTFactor->hide();
  fNOCTDef->hide();
  fTempMeasured = NewCaptioned<QCheckBox>(*this, page, "TArrayMeasuredCheckB", "UseMeasuredTemp");
  v->addWidget(fTempMeasured);
  v->addStretch(1);
  return page;
}

QWidget* TDetailedLossesForm::BuildModule() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("MismatchTab"));
  auto* v = new QVBoxLayout(page);
  // One group per loss: its value, its default box, its note or tool, its help.
  auto group = [&](const char* aName, const TTextKey& aKey) {
    auto* gb = NewCaptioned<QGroupBox>(*this, page, QString::fromLatin1(aName), aKey);
    v->addWidget(gb);
    return std::make_pair(gb, new QGridLayout(gb));
  };
  auto box = [&](QGroupBox* aGroup, QGridLayout* aGrid, int aRow, const char* aName,
                 const TTextKey& aKey = {"Default", toCapital}, int aCol = 3) {
    auto* b = NewCaptioned<QCheckBox>(*this, aGroup, QString::fromLatin1(aName), aKey);
    aGrid->addWidget(b, aRow, aCol);
    return b;
  };
  auto note = [&](QGroupBox* aGroup, QGridLayout* aGrid, int aRow, const char* aName, const char* aKey) {
    auto* l = NewCaptioned<QLabel>(*this, aGroup, QString::fromLatin1(aName), aKey);
    l->setWordWrap(true);
    aGrid->addWidget(l, aRow, 0, 1, 5);
    return l;
  };
  const TRowUnit percent = TRowUnit::Text(QStringLiteral("%"));
  auto [quality, qg] = group("ModuleQualityGroupB", {"ModuleQuality", toCapital});
  fQuality = AddEditRow(qg, 0, "ModuleEfficiencyLoss", percent, "ModQualityEdit", 6);
  fQualityDef = box(quality, qg, 0, "ModQualityCheckB");
  qg->addWidget(PageHelpButton(quality, "ModQualityHelpBtn", kModQualityHelpTopic), 0, 5);
  note(quality, qg, 1, "ModQualityInfoLabel", "DeviationByManuf");
  fQualityNeg = new QLabel(quality);
  fQualityNeg->setObjectName(QStringLiteral("ModQualityNegLabel"));
  SetCaption(fQualityNeg, "NegValuesOverPerf");
  qg->addWidget(fQualityNeg, 0, 4);
  auto [lid, lg] = group("LIDGroupB", "LID_LightInducedDegrad");
  fLIDGroup = lid;
  fLID = AddEditRow(lg, 0, "LIDlossfactor", percent, "LIDFactorEdit", 6);
  fLIDModule = box(lid, lg, 0, "LIDFactorModuleCheckB", "TakeValueFromModule", 4);
  fLIDDef = box(lid, lg, 0, "LIDFactorCheckB");
  lg->addWidget(PageHelpButton(lid, "LIDHelpBtn", kLIDHelpTopic), 0, 5);
  note(lid, lg, 1, "LIDInfoLabel", "DegradCrystallineModInTheFirstOperHoursByRespectToManufFlash");
  auto [modules, mg] = group("ModuleMismatchGroupB", "ModuleMismatchLosses");
  fMismMPPDef = box(modules, mg, 0, "MismMPPCheckB");
  fMismMPP = AddEditRow(mg, 0, "PowerLossesAtMPP", percent, "MismMPPEdit", 6);
  auto* modulesBtn = NewCaptioned<QPushButton>(*this, modules, "ModulesMismatchButton", "DetailedComputation");
  mg->addWidget(modulesBtn, 0, 4);
  mg->addWidget(PageHelpButton(modules, "MismatchHelpBtn", kModuleMismatchHelpTopic), 0, 5);
  auto [strings, sg] = group("StringMismatchGroupB", "StringsVoltageMismatch");
  auto* stringsBtn = NewCaptioned<QPushButton>(*this, strings, "StringMismatchBtn", "DetailedStudy");
  sg->addWidget(stringsBtn, 0, 4);
  fStringMismDef = box(strings, sg, 0, "StringMismCheckB");
  fStringMism = AddEditRow(sg, 0, "PowerLossesAtMPP", percent, "StringMismEdit", 6);
  sg->addWidget(PageHelpButton(strings, "StringMismatchHelpBtn", kStringMismatchHelpTopic), 0, 5);
  for (QGridLayout* grid : {qg, lg, mg, sg}) grid->setColumnStretch(6, 1);
  fOptimizerInfo = new QLabel(page);
  fOptimizerInfo->setObjectName(QStringLiteral("OptimizerInfoLabel"));
  fOptimizerInfo->setWordWrap(true);
  v->addWidget(fOptimizerInfo);
  v->addStretch(1);
  // The detailed studies: the modules' mismatch of this array, the strings' voltage mismatch of the variant.
  connect(modulesBtn, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    TArrayCharactForm tool(this, 2, &fArray);
    RunTool ? RunTool(tool) : tool.TFormAnc::Execute();
  });
  connect(stringsBtn, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    TMismatchStringForm tool(this, fVariant);
    RunTool ? RunTool(tool) : tool.TFormAnc::Execute();
    TransferController().StoreVariables();
  });
  return page;
}

QPushButton* TDetailedLossesForm::PageHelpButton(QWidget* aPage, const char* aName, int aTopic) {
  auto* b = NewCaptioned<QPushButton>(*this, aPage, aName, {"Help", toCapital});
  connect(b, &QPushButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  return b;
}

QWidget* TDetailedLossesForm::BuildSoiling() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("SoilingTab"));
  auto* v = new QVBoxLayout(page);
  auto* year = NewCaptioned<QGroupBox>(*this, page, "YearSoilingGroupB", "YearlySoilLossFactor");
  auto* g = new QGridLayout(year);
  fSoilYear = AddEditRow(g, 0, "YearlyLossFactor", TRowUnit::Text(QStringLiteral("%")), "YearSoilingEdit", 6);
  fSoilYearDef = NewCaptioned<QCheckBox>(*this, year, "YearSoilingCheckB", {"Default", toCapital});
  g->addWidget(fSoilYearDef, 0, 3);
  g->addWidget(PageHelpButton(year, "SoilingHelpBtn", 677), 0, 4, Qt::AlignLeft);
  fSoilMonthly = NewCaptioned<QCheckBox>(*this, year, "MonthSoilingCheckB", "DefineMonthlyValues");
  g->addWidget(fSoilMonthly, 1, 0, 1, 4);
  g->setColumnStretch(5, 1);
  v->addWidget(year);
  fSoilMonthGroup = NewCaptioned<QGroupBox>(*this, page, "MonthSoilingGroupB", "MonthlySoilingValues");
  auto* mv = new QVBoxLayout(fSoilMonthGroup);
  const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The short month names of the program's dates.
  const char* shortKeys[12] = {"January_short", "February_short", "March_short",     "April_short",
                               "May_short",     "June_short",     "July_short",      "August_short",
                               "September_short", "October_Short", "November_short", "December_short"};
  auto* mg = new QGridLayout;
  for (int m = 0; m < 12; ++m) {
    fSoilMonth[m] = AddEditRow(mg, m % 6, shortKeys[m], TRowUnit::Text(QStringLiteral("%")),
                               QString::fromLatin1(months[m]) + "Edit", 5, (m / 6) * 3);
  }
  mv->addLayout(mg);
  // Every month as the first month of winter, the one of the site's hemisphere.
  fSoilCopy = new QPushButton(fSoilMonthGroup);
  fSoilCopy->setObjectName(QStringLiteral("SetSoilingButton"));
  connect(fSoilCopy, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    const size_t from = fVariant.SgnLat() == 1 ? 1 : 7;
    for (size_t m = 1; m <= 12; ++m) fArray.SoilingLossM[m] = fArray.SoilingLossM[from];
    TransferController().SetActualSender(nullptr);
    OnStore();
    TransferController().StoreVariables();
  });
  auto* copyRow = new QHBoxLayout;
  copyRow->addWidget(fSoilCopy);
  copyRow->addStretch(1);
  mv->addLayout(copyRow);
  v->addWidget(fSoilMonthGroup);
  v->addStretch(1);
  return page;
}

QWidget* TDetailedLossesForm::BuildAuxiliaries() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AuxiliariesTab"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewCaptioned<QLabel>(*this, page, "AuxiliariesTitleLabel", "AuxiliariesEnerLosses"));
  auto* top = new QHBoxLayout;
  fAuxUsed = NewCaptioned<QCheckBox>(*this, page, "AuxUsedCheckB", "AuxiliaryConsDefined");
  top->addWidget(fAuxUsed);
  top->addWidget(PageHelpButton(page, "AuxiliariesHelpBtn", 440));
  top->addStretch(1);
  v->addLayout(top);
  // During operation: the continuous loss from a threshold of the inverters' output, the proportional one from its
  // own; the inverters' own auxiliaries as the defaults of the continuous loss and of its threshold.
  fAuxDayGroup = NewCaptioned<QGroupBox>(*this, page, "AuxDayGroupB", "AuxiliariesDuringOper");
  auto* g = new QGridLayout(fAuxDayGroup);
  fAuxInvDefault = new QLabel(fAuxDayGroup);
  fAuxInvDefault->setObjectName(QStringLiteral("AuxInvDefaultLabel"));
  SetCaption(fAuxInvDefault, "DefaultFromInvDef");
  g->addWidget(fAuxInvDefault, 0, 3, 1, 2);
  fAux[0] = AddEditRow(g, 1, "ContinuousAuxilLoss", TRowUnit::Later(), "AuxContinuousEdit", 7);
  fAux[1] = AddEditRow(g, 2, "FromInvPowerThresh", TRowUnit(uikW), "AuxCThresholdEdit", 7);
  fAux[2] = AddEditRow(g, 3, "PropToInvPower", TRowUnit::Later(), "AuxPropPoperEdit", 7);
  fAux[3] = AddEditRow(g, 4, "FromInvPowerThresh", TRowUnit(uikW), "AuxPThresholdEdit", 7);
  fAuxConstDef = NewCaptioned<QCheckBox>(*this, fAuxDayGroup, "AuxContinuousCheckB", {"Default", toCapital});
  g->addWidget(fAuxConstDef, 1, 3);
  fAuxCThreshDef = NewCaptioned<QCheckBox>(*this, fAuxDayGroup, "AuxCThresholdCheckB", {"Default", toCapital});
  g->addWidget(fAuxCThreshDef, 2, 3);
  g->setColumnStretch(4, 1);
  v->addWidget(fAuxDayGroup);
  fAuxNightGroup = NewCaptioned<QGroupBox>(*this, page, "AuxNightGroupB", "NightAuxiliariesLoss");
  auto* ng = new QGridLayout(fAuxNightGroup);
  fAux[4] = AddEditRow(ng, 0, "NightAuxiliariesCons", TRowUnit::Later(), "AuxNightEdit", 7);
  auto* excluding = NewCaptioned<QLabel>(*this, fAuxNightGroup, "AuxNightExclLabel", "ExcludingInvNightLoss");
  ng->addWidget(excluding, 0, 3);
  ng->setColumnStretch(4, 1);
  v->addWidget(fAuxNightGroup);
  fAuxInfo = new QLabel(page);
  fAuxInfo->setObjectName(QStringLiteral("AuxiliariesInfoLabel"));
  fAuxInfo->setWordWrap(true);
  v->addWidget(fAuxInfo);
  v->addStretch(1);
  return page;
}

QWidget* TDetailedLossesForm::BuildUnavailability() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("UnavailabilityTab"));
  auto* v = new QVBoxLayout(page);
  auto* system = NewCaptioned<QGroupBox>(*this, page, "UnavOfSystemGroupB", "UnavOfSystem");
  auto* sv = new QVBoxLayout(system);
  auto* g = new QGridLayout;
  fUnavFrac = AddEditRow(g, 0, "UnavTimeFraction", TRowUnit::Text(QStringLiteral("%")), "UnavTimeFracEdit", 6);
  fUnavFracDef = NewCaptioned<QCheckBox>(*this, system, "UnavTimeFracCheckB", {"Default", toCapital});
  g->addWidget(fUnavFracDef, 0, 3);
  g->addWidget(PageHelpButton(system, "UnavailabilityHelpBtn", kLossPageHelpTopics[lpUnavailability]), 0, 4);
  fUnavDays = AddEditRow(g, 1, "UnavDuration", TRowUnit::Text(UiText("Days") + QStringLiteral("/") + UiText("Year_Short")),
                         "UnavTotDurationEdit", 6);
  fUnavNb = AddEditRow(g, 2, "NumberPeriods", {}, "UnavNbPeriodEdit", 3);
  g->addWidget(UpDownColumn(system, "UnavNbPeriodUpDown", fUnavNbUp, fUnavNbDown), 2, 2, Qt::AlignLeft);
  sv->addLayout(g);
  fUnavRandom = NewCaptioned<QPushButton>(*this, system, "UnavSetRandomBtn", "SetRandom");
  connect(fUnavRandom, &QPushButton::clicked, this, [this] { OnRandomUnav(); });
  auto* row = new QHBoxLayout;
  row->addWidget(fUnavRandom);
  row->addStretch(1);
  sv->addLayout(row);
  v->addWidget(system);
  auto* periods = NewCaptioned<QGroupBox>(*this, page, "UnavPeriodsGroupB", "UnavPeriods");
  auto* pg = new QGridLayout(periods);
  // The column heads, enabled with the group.
  auto* begins = new QLabel(periods);
  SetCaption(begins, "BeginningDateHour");
  auto* lasts = new QLabel(periods);
  SetCaption(lasts, "Duration");
  pg->addWidget(begins, 0, 0);
  pg->addWidget(lasts, 0, 1);
  for (int i = 0; i < 5; ++i) {
    auto* d = new QDateTimeEdit(periods);
    d->setObjectName(QStringLiteral("UnavDate%1Picker").arg(i + 1));
    d->setDisplayFormat(QStringLiteral("dd MMM"));
    fUnavDate[i] = d;
    auto* h = new QDateTimeEdit(periods);
    h->setObjectName(QStringLiteral("UnavHour%1Picker").arg(i + 1));
    h->setDisplayFormat(QStringLiteral("HH:00"));
    fUnavHour[i] = h;
    fUnavDur[i] = NewEdit(QStringLiteral("UnavDuration%1Edit").arg(i + 1), 5, periods);
    auto* unit = new QLabel(periods);
    SetCaption(unit, "Hour");
    fUnavUnit[i] = unit;
    auto* when = new QHBoxLayout;
    when->addWidget(d);
    when->addWidget(h);
    pg->addLayout(when, i + 1, 0);
    pg->addWidget(fUnavDur[i], i + 1, 1);
    pg->addWidget(unit, i + 1, 2);
  }
  pg->setColumnStretch(3, 1);
  v->addWidget(periods);
  // The periods that overlap, and apart from them the durations that do not add up to the total.
  fUnavOverlap = new QLabel(page);
  fUnavOverlap->setObjectName(QStringLiteral("OverlapErrLabel"));
  fUnavOverlap->setStyleSheet(QStringLiteral("color: #C00000;"));
  v->addWidget(fUnavOverlap);
  fUnavMsg = new QLabel(page);
  fUnavMsg->setObjectName(QStringLiteral("UnavErrLabel"));
  fUnavMsg->setStyleSheet(QStringLiteral("color: #C00000;"));
  v->addWidget(fUnavMsg);
  v->addStretch(1);
  return page;
}

QWidget* TDetailedLossesForm::BuildLightSoaking() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("LightSoakingTab"));
  auto* v = new QVBoxLayout(page);
  auto* gain = NewCaptioned<QGroupBox>(*this, page, "LightSoakingGroupB", "LightSoakingGain");
  auto* g = new QGridLayout(gain);
  fLightSoak = AddEditRow(g, 0, "LightSoakingFactor", TRowUnit::Text(QStringLiteral("%")), "LightSoakingFactorEdit", 6);
  fLightSoakDef = NewCaptioned<QCheckBox>(*this, gain, "LightSoakingFactorCheckB", {"Default", toCapital});
  g->addWidget(fLightSoakDef, 0, 3);
  fLightSoakModule = NewCaptioned<QCheckBox>(*this, gain, "LightSoakingFromModCheckB", "TakeValueFromModule");
  g->addWidget(fLightSoakModule, 0, 4);
  g->addWidget(PageHelpButton(gain, "LightSoakingHelpBtn", 676), 0, 5, Qt::AlignLeft);
  fLightSoakInfo = new QLabel(gain);
  fLightSoakInfo->setObjectName(QStringLiteral("LightSoakingInfoLabel"));
  fLightSoakInfo->setWordWrap(true);
  g->addWidget(fLightSoakInfo, 1, 0, 1, 6);
  g->setColumnStretch(6, 1);
  v->addWidget(gain);
  v->addStretch(1);
  return page;
}

QWidget* TDetailedLossesForm::BuildSpectral() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("SpectralTab"));
  auto* v = new QVBoxLayout(page);
  fSpectral = NewCaptioned<QCheckBox>(*this, page, "SpctCrrUseInSimCheckB", "SpcCrrInSimulation");
  // The correction's help beside its box, the FirstSolar model's beside the choice of its coefficients.
  auto* useRow = new QHBoxLayout;
  useRow->addWidget(fSpectral);
  useRow->addWidget(PageHelpButton(page, "SpctCrrHelpBtn", kLossPageHelpTopics[lpSpectral]));
  useRow->addStretch(1);
  v->addLayout(useRow);
  // The FirstSolar model: its set follows the modules' technology or is chosen; a custom set's coefficients typed.
  fSpectralModel = NewCaptioned<QGroupBox>(*this, page, "SpctCrrFirstSolarModelGroupB", "FirstSolarModelShort");
  auto* model = new QVBoxLayout(fSpectralModel);
  fSpectralTech = NewCaptioned<QCheckBox>(*this, fSpectralModel, "UseModTechCheckB", "AccordingToPVModTechno");
  model->addWidget(fSpectralTech);
  fSpectralSetPanel = new QWidget(fSpectralModel);
  fSpectralSetPanel->setObjectName(QStringLiteral("SpctCrrFSCoeffSetPanel"));
  auto* sg = new QGridLayout(fSpectralSetPanel);
  sg->setContentsMargins(0, 0, 0, 0);
  fSpectralSet = AddRow(sg, 0, "SpcCrrCoefficientSet", new QComboBox(fSpectralSetPanel), {}, "SpctCrrCoeffSetComboB");
  fSpectralDefSet = NewCaptioned<QCheckBox>(*this, fSpectralSetPanel, "SpctCrrCoeffSetDefaultCheckB", "Default");
  sg->addWidget(fSpectralDefSet, 0, 3);
  sg->setColumnStretch(4, 1);
  FillEnumCombo<TSpectCorrCoeffSet>(fSpectralSet, scCdTe, scCdTeFS42,
                                    [](TSpectCorrCoeffSet c) { return TSpectralCorrection::GetCoeffSetStr(c); });
  model->addWidget(fSpectralSetPanel);
  fSpectralCoeffPanel = new QWidget(fSpectralModel);
  fSpectralCoeffPanel->setObjectName(QStringLiteral("SpctCrrFSCoeffPanel"));
  auto* g = new QGridLayout(fSpectralCoeffPanel);
  g->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < TSpectralCorrection::kNCoefficients; ++i) {
    fSpectralCoeff[static_cast<size_t>(i)] = NewEdit(QStringLiteral("SpctCrrFSCoeff%1Edit").arg(i), 11, fSpectralCoeffPanel);
    g->addWidget(new QLabel(QStringLiteral("C%1:").arg(i), fSpectralCoeffPanel), i, 0);
    g->addWidget(fSpectralCoeff[static_cast<size_t>(i)], i, 1);
  }
  g->setColumnStretch(2, 1);
  model->addWidget(fSpectralCoeffPanel);
  // What the model does and what it is meant for, under its settings.
  for (const char* key : {"SpcCrrFSModelInfo1", "SpcCrrFSModelInfo2"}) {
    auto* info = new QLabel(fSpectralModel);
    info->setObjectName(QLatin1String(key));
    info->setWordWrap(true);
    SetCaption(info, key);
    model->addWidget(info);
  }
  // The model's help beside its group, at hand while the group is disabled too.
  auto* modelRow = new QHBoxLayout;
  modelRow->addWidget(fSpectralModel);
  modelRow->addWidget(PageHelpButton(page, "SpectralFSModelHelpBtn", kSpectralModelHelpTopic), 0, Qt::AlignTop);
  modelRow->addStretch(1);
  v->addLayout(modelRow);
  // What the correction needs: precipitable water (or the humidity it is derived from) and one module type.
  // Each line after its caption.
  auto* needs = new QGridLayout;
  fSpectralMeteo = new QLabel(page);
  fSpectralMeteo->setObjectName(QStringLiteral("SpctCrrMeteoInfoLabel"));
  fSpectralMeteo->setWordWrap(true);
  fSpectralModules = new QLabel(page);
  fSpectralModules->setObjectName(QStringLiteral("SpctCrrModulesInfoLabel"));
  fSpectralModules->setWordWrap(true);
  int row = 0;
  for (const auto& [key, line] : {std::pair{"SpcCrrMeteoInput", fSpectralMeteo}, std::pair{"SpcCrrPVModules", fSpectralModules}}) {
    auto* caption = new QLabel(page);
    caption->setObjectName(QLatin1String(key) + QStringLiteral("Label"));
    SetCaption(caption, key);
    needs->addWidget(caption, row, 0, Qt::AlignTop);
    needs->addWidget(line, row++, 1);
  }
  needs->setColumnStretch(1, 1);
  v->addLayout(needs);
  v->addStretch(1);
  return page;
}

// ---- Bindings ----

void TDetailedLossesForm::BindSubArrayBit(int aID, QCheckBox* aBox, bool aCalcul2, int aBit) {
  TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      aID, aBox,
      [this, aCalcul2, aBit] {
        const TSubArray* s = Sub();
        return s != nullptr && (aCalcul2 ? s->Calcul2Bit(aBit) : s->CalculBit(aBit));
      },
      [this, aCalcul2, aBit](bool aOn) {
        if (TSubArray* s = Sub()) aCalcul2 ? s->SetCalcul2Bit(aBit, aOn) : s->SetCalculBit(aBit, aOn);
      }));
}

void TDetailedLossesForm::OnExecute() {
  // The copies Cancel gives back, before the pages' bindings and steps touch the array (the AC lines' sections
  // are fitted to their currents): the variant comes back as the caller gave it.
  TakeWholeCopies();
  // The LID default is that of crystalline modules in a grid system; the module's own LID only where the module
  // gives one. The first sub-array is the one shown at opening.
  if (TSubArray* s1 = fArray.SubArray(1)) {
    if (!(fArray.HasCrystalline() && fSystem.SystemType == stGrid)) s1->SetCalcul2Bit(sa_bits::kLIDDefault, false);
    if (!s1->IsLidLossModDefined()) s1->SetCalcul2Bit(sa_bits::kLIDFromModule, false);
    // Light soaking the same way: its default only where the page shows (CIS modules in a grid system), the
    // module's gain only where the module states one; taken from the modules, the array holds the last one stated.
    if (!(fArray.HasCIS() && fSystem.SystemType == stGrid)) s1->SetCalcul2Bit(sa_bits::kLightSoakDefault, false);
    if (!s1->IsLightSoakingModDefined()) s1->SetCalcul2Bit(sa_bits::kLightSoakFromModule, false);
    if (s1->Calcul2Bit(sa_bits::kLightSoakFromModule))
      for (int32_t i = 1; i <= fArray.NSubArrays(); ++i)
        if (const TSubArray* s = fArray.SubArray(i); s != nullptr && s->IsLightSoakingModDefined())
          fArray.LightSoaking = s->PVModule->LightSoak;
  }
  TTransferController& c = TransferController();
  // Thermal: the whole array.
  // Uc within the hidden parameters' range: its lower end keeps the loss factor, and so the NOCT, defined.
  const double ucMin = GlobalParams().GetVal(pi_HeatLossMin, 10), ucMax = GlobalParams().GetVal(pi_HeatLossMax, 40);
  c.AddRecReal(kLossUcId, {.NCar = 6, .NDec = 1, .Min = ucMin, .Max = ucMax}, fArray.KTh, fUc);
  c.AddRecReal(kLossUvId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 12}, fArray.KThVent, fUv);
  c.AddRecReal(kLossNOCTId, {.NCar = 6, .NDec = 0, .Min = 20, .Max = 100}, fNOCT, fNOCTEdit);
  const int mountIds[4] = {kLossMountFreeId, kLossMountSemiId, kLossMountInsulId, kLossMountDomesId};
  for (int i = 0; i < 4; ++i) c.AddRecBit(mountIds[i], static_cast<uint8_t>(kPageMountBits[i]), fArray.Calcul, fMount[i]);
  c.AddRecBit(kLossNOCTOpenId, static_cast<uint8_t>(ma_bits::kNOCTLoaded), fArray.Calcul, fNOCTOpen, tcoInvert);
  c.AddRecBit(kLossNOCTLoadedId, static_cast<uint8_t>(ma_bits::kNOCTLoaded), fArray.Calcul, fNOCTLoaded);
  c.AddRecBit(kLossTempMeasuredId, static_cast<uint8_t>(ma_bits::kTempArrayMeasured), fArray.Calcul, fTempMeasured);
  fTempMeasured->setVisible(HasMeasuredArrayTemp(fVariant));

  // Module quality, LID, mismatch: the selected sub-array, whichever it is when read.
  auto sub = [this](double TSubArray::*aField) {
    return std::make_pair([this, aField] { return Sub()->*aField; },
                          [this, aField](double aV) { Sub()->*aField = aV; });
  };
  auto [qG, qS] = sub(&TSubArray::PQualityModP);
  // Five characters, not four: with its sign an over-performance from -10 % ("-10.00") would be cut by the edit.
  c.AddRecReal(kLossQualityId, {.NCar = 5, .NDec = 2, .Min = -30, .Max = 30}, qG, qS, fQuality);
  auto [mG, mS] = sub(&TSubArray::PMismMPP);
  c.AddRecReal(kLossMismMPPId, {.NCar = 4, .NDec = 2, .Min = 0, .Max = 20}, mG, mS, fMismMPP);
  auto [sG, sS] = sub(&TSubArray::PMismString);
  c.AddRecReal(kLossStringMismId, {.NCar = 4, .NDec = 2, .Min = 0, .Max = 20}, sG, sS, fStringMism);
  auto [lG, lS] = sub(&TSubArray::LIDLoss);
  c.AddRecReal(kLossLIDId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 20, .Options = tcoNAValue}, lG, lS, fLID);
  BindSubArrayBit(kLossQualityDefId, fQualityDef, false, sa_bits::kDefaultPQuality);
  BindSubArrayBit(kLossMismMPPDefId, fMismMPPDef, false, sa_bits::kDefaultPMismMPP);
  BindSubArrayBit(kLossStringMismDefId, fStringMismDef, false, sa_bits::kDefaultPMismString);
  BindSubArrayBit(kLossLIDDefId, fLIDDef, true, sa_bits::kLIDDefault);
  BindSubArrayBit(kLossLIDModuleId, fLIDModule, true, sa_bits::kLIDFromModule);
  auto [lsG, lsS] = sub(&TSubArray::LightSoaking);
  c.AddRecReal(kLossLightSoakId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 20}, lsG, lsS, fLightSoak);
  BindSubArrayBit(kLossLightSoakDefId, fLightSoakDef, true, sa_bits::kLightSoakDefault);
  BindSubArrayBit(kLossLightSoakModuleId, fLightSoakModule, true, sa_bits::kLightSoakFromModule);

  // Soiling: the whole array, shown in %.
  c.AddRecReal(kLossSoilYearId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100}, fArray.SoilingLoss,
               fSoilYear);
  for (int m = 0; m < 12; ++m)
    c.AddRecReal(kLossSoilJanId + m, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100},
                 fArray.SoilingLossM[static_cast<size_t>(m) + 1], fSoilMonth[m]);
  // The months stand in two columns, January to June and July to December: the arrow keys walk a column and
  // cross to the same row of the other one.
  for (int m = 0; m < 12; ++m) {
    TTransferControl* month = c.GetTransferControl(kLossSoilJanId + m);
    if (month == nullptr) continue;
    month->ArrUpID = m % 6 != 0 ? kLossSoilJanId + m - 1 : 0;
    month->ArrDownID = m % 6 != 5 ? kLossSoilJanId + m + 1 : 0;
    month->ArrRightID = m < 6 ? kLossSoilJanId + m + 6 : 0;
    month->ArrLeftID = m >= 6 ? kLossSoilJanId + m - 6 : 0;
  }
  c.AddRecBit(kLossSoilMonthlyId, static_cast<uint8_t>(ma_bits::kMonthlySoiling), fArray.Calcul, fSoilMonthly);
  c.AddRecBit(kLossSoilYearDefId, static_cast<uint8_t>(ma_bits::kYearlySoiling), fArray.Calcul, fSoilYearDef);
  SetCaption(fSoilCopy, fVariant.SgnLat() == 1 ? "SetAllAsJanuary" : "SetAllAsJuly");

  // IAM: the selected sub-array's law.
  BindIAM();

  // Auxiliaries: the system's. A consumption is never negative (it would book a gain).
  c.AddRecBit(kLossAuxUsedId, static_cast<uint8_t>(kSysBitAuxiliaries), fSystem.Calcul, fAuxUsed);
  // The consumptions in the unit the size of the plant asks: W for a small one, kW with fewer decimals for a
  // large one.
  const double pInv = fArray.PNomInvAC();
  const bool inW = pInv <= 50;
  const TEditFormat auxPower{.NCar = 7, .NDec = inW ? 0 : pInv >= 1000 ? 1 : 2, .Min = 0, .Max = 1e9,
                             .Mult = inW ? 1 : 0.001};
  TTransferControl* auxConst = c.AddRecReal(kLossAuxConstId, auxPower, fSystem.AuxPower_Const, fAux[0]);
  TTransferControl* auxCThresh =
      c.AddRecReal(kLossAuxCThreshId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 1e6}, fSystem.AuxPower_CThresh, fAux[1]);
  c.AddRecReal(kLossAuxPoutId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 1e6}, fSystem.AuxPower_Pout, fAux[2]);
  c.AddRecReal(kLossAuxPThreshId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 1e6}, fSystem.AuxPower_PThresh, fAux[3]);
  c.AddRecReal(kLossAuxNightId, auxPower, fSystem.AuxPower_Night, fAux[4]);
  for (QLineEdit* e : {fAux[0], fAux[4]})
    if (QLabel* u = RowUnit(e)) u->setText(QString::fromStdString(TUnits::UName(inW ? uiW : uikW)));
  const double invAux = fArray.InvAux_Losses(), invThresh = fArray.InvAux_LossThreshold() / 1000;
  c.SetDefault(auxConst, fAuxConstDef, invAux);
  c.SetDefault(auxCThresh, fAuxCThreshDef, invThresh);
  fAuxConstDef->setVisible(invAux > 0.5);
  fAuxCThreshDef->setVisible(invThresh > 0.5);
  fAuxInvDefault->setVisible(invAux > 0.5 || invThresh > 0.5);

  // Ageing: the array's use of the model, the model and its plot.
  BindAgeing();

  // Unavailability: the system's. The starts are bound to the system's own dates, the date picker writing the day
  // and the hour picker the hour: working copies would keep the starts from before a new draw (after a new fraction)
  // and write them back over the drawn ones at the next store, losing the draw.
  TTransferControl* unavFrac = c.AddRecReal(kLossUnavFracId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100},
                                            fSystem.UnavFraction, fUnavFrac);
  c.SetDefault(unavFrac, fUnavFracDef, GlobalParams().GetVal(pi_UnavailabilityLoss, 2) / 100);
  c.AddRecReal(kLossUnavDaysId, {.NCar = 6, .NDec = 2}, fSystem.UnavTotDuration, fUnavDays);
  // The number of periods steps by its arrows at once: the rows and durations follow each click.
  c.AttachUpDown(c.AddRecInt(kLossUnavNbId, 0, 5, fSystem.UnavNbPeriods, fUnavNb), fUnavNbUp, fUnavNbDown, 1, true);
  for (int i = 0; i < 5; ++i) {
    const size_t n = static_cast<size_t>(i) + 1;
    c.AddRecDateTime(kLossUnavDate1Id + i, [this, n] { return fSystem.UnavBegDateTime[n]; },
                     [this, n](TDate aD) {
                       TDate& d = fSystem.UnavBegDateTime[n];
                       d.Year = aD.Year;
                       d.Month = aD.Month;
                       d.Day = aD.Day;
                     },
                     static_cast<QDateTimeEdit*>(fUnavDate[i]))
        ->SetParams(kDefaultDate, kLatestDate);
    c.AddRecDateTime(kLossUnavHour1Id + i, [this, n] { return fSystem.UnavBegDateTime[n]; },
                     [this, n](TDate aD) {
                       TDate& d = fSystem.UnavBegDateTime[n];
                       d.Hour = aD.Hour;
                       d.Minute = aD.Minute;
                       d.Second = aD.Second;
                     },
                     static_cast<QDateTimeEdit*>(fUnavHour[i]))
        ->SetParams(kDefaultDate, kLatestDate);
    c.AddRecInt(kLossUnavDur1Id + i, 0, 8760, fSystem.UnavDuration[n], fUnavDur[i]);
  }

  // Spectral correction: the whole array, its set first brought to the first module's technology when it follows it.
  fArray.UpdateDefaultCoeffs();
  // Switched on without precipitable water nor humidity: said, and switched on all the same (the page keeps saying
  // it; the simulation then does without).
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kLossSpectralId, fSpectral, [this] { return fArray.UsesFSSpectralCorr(); },
      [this](bool aOn) { SetUseSpectralCorr(aOn); }));
  // The set of the first sub-array's module technology, ticked while it is the one chosen.
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kLossSpectralDefSetId, fSpectralDefSet, [this] { return IsSpctCrrDefaultSet(); },
      [this](bool aOn) { SetSpctCrrDefaultSet(aOn); }));

  // The coefficient set of the correction (any coefficient typed makes it a custom set).
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kLossSpectralTechId, fSpectralTech, [this] { return fArray.GetUseDefaultCoeffs(); },
      [this](bool aOn) { fArray.SetUseDefaultCoeffs(aOn); }));
  // No set and custom coefficients have no item: the list then shows no choice, which keeps the set as it is.
  c.AddTransferControl(std::make_unique<TSpectralSetCombo>(
      kLossSpectralSetId, fSpectralSet,
      [this] { return Spectral() != nullptr ? Spectral()->GetCoeffSetInt() : int(scNone); },
      [this](int aSet) {
        if (TSpectralCorrection* sc = Spectral()) sc->SetCoeffSetInt(aSet);
      }));
  for (int i = 0; i < TSpectralCorrection::kNCoefficients; ++i)
    c.AddRecReal(kLossSpectralC0Id + i, {.NCar = 11, .NDec = 7, .Min = -100000, .Max = 100000, .Options = tcoNAValue},
                 [this, i] { return Spectral() != nullptr ? Spectral()->GetCoefficient(i) : 0.0; },
                 [this, i](double aV) {
                   if (TSpectralCorrection* sc = Spectral()) sc->SetCoefficient(i, aV);
                 },
                 fSpectralCoeff[static_cast<size_t>(i)]);

  fOhmicPage->Bind([this] { return Sub(); });
  c.OnVariableChanged = [this] { OnStore(); };
  c.OnControlExit = [this](QWidget* aControl) {
    WriteLogMsg("Exit " + (aControl != nullptr ? aControl->objectName().toStdString() : std::string("nil")) +
                    ", page " + std::to_string(ActivePage()),
                "TDetailedLossesForm", "OnExitControl", ltNorm);
  };

  // Which pages show for this system.
  const tSystemType kind = fSystem.SystemType;
  const TLossPagesShown shown = LossPagesShown(kind, fArray.HasCIS(), true, fToolAgeing != nullptr);
  for (int p = 0; p < lpCount; ++p) fPages->setTabVisible(p, shown.Shown[p]);
  fOverview->setVisible(fToolAgeing == nullptr && (kind == stGrid || kind == stDCGrid));
  fAgeingUsed->setVisible(fToolAgeing == nullptr);
  fKeepMC->setVisible(fToolAgeing == nullptr);
  fAgeingReport->setVisible(fToolAgeing == nullptr);
  if (fToolAgeing != nullptr) ShowPage(lpAgeing);  // else the page the opener chose, the thermal one by default
  SetHelpScreen(kLossPageHelpTopics[ActivePage()]);
  OnStore();
}

void TDetailedLossesForm::SnapshotModel() {
  // After the whole copies, so that Cancel gives the file's values back as they were. The values shown with a
  // ticked default box are today's defaults; OK compares with the array so refreshed, so that an OK without an
  // edit books nothing.
  for (int i = 1; i <= fArray.NSubArrays(); ++i)
    if (TSubArray* s = fArray.SubArray(i)) {
      if (s->CalculBit(sa_bits::kDefaultPMismMPP)) s->PMismMPP = s->MPPMismatchDefault();
      if (s->CalculBit(sa_bits::kDefaultPMismString)) s->PMismString = s->StringMismatchDefault();
      if (s->CalculBit(sa_bits::kDefaultPQuality)) s->PQualityModP = s->GetPQualityModP();
    }
  fArray.SetUFactors_Defaults(false);
  // Every sub-array has its law to edit (a file without one reads the default law).
  for (int i = 1; i <= fArray.NSubArrays(); ++i)
    if (TSubArray* s = fArray.SubArray(i)) {
      if (!s->IAM) s->IAM = std::make_unique<TIAM>(s);
      // The law as the page will show it: the module's own when asked for, the profile of the model.
      if (s->UsesIAMModule()) {
        s->IAM->CopyInst(*s->PVModule->IAM);
        s->IAM->SetParentObj(s);
      }
      if (!s->IAM->IAMProfile || s->IAM->IAMMode != imUserProfile) s->IAM->InitProfil();
      else s->IAM->CheckProfil();
    }
  // A meteo file without a measured array temperature cannot feed the simulation with one.
  if (!HasMeasuredArrayTemp(fVariant)) fArray.SetCalculBit(ma_bits::kTempArrayMeasured, false);
  // The ageing model follows the array (its module, its average string) and the simulated year's factors follow
  // the model, before what OK compares with is taken: an opening alone books nothing.
  if (fSystem.SystemType != stBattery && (fToolAgeing != nullptr || fArray.Ageing != nullptr)) {
    UpdateFromMainArray(Ag(), &fArray);
    AgeingStep(nullptr);
  }
  fArrayAtOpen = std::make_unique<TMainArray>();
  fArrayAtOpen->CopyInst(fArray);
  // An ageing model made here goes again with a Cancel.
  if (fToolAgeing == nullptr && fArray.Ageing == nullptr && fSystem.SystemType != stBattery)
  {
    // The array's own kind of model (what the run reads its year's degradation from), as a file would give it.
    std::unique_ptr<TObjPV> made;
    if (CreateObjPVOfType(pvAgeing, made).HasNoFatalError() && dynamic_cast<TAgeing*>(made.get()) != nullptr)
      fArray.Ageing = std::move(made);
    else
      fArray.Ageing = std::make_unique<TAgeing>();
    fArray.Ageing->SetParentObj(&fArray);
    SetAgeingDefaultsOf(Ag(), fArray);
    UpdateFromMainArray(Ag(), &fArray);
  }
  OnStore();
}

void TDetailedLossesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fOhmicPage != nullptr && fOhmicPage->Transformer() != nullptr) fOhmicPage->Transformer()->SetTextLanguage();
  if (fPages != nullptr && fBanner != nullptr) {
    fPages->setTabText(lpModule, UiText("ModuleQuality", toCapital) + QStringLiteral(" - LID - ") +
                                   UiText("Mismatch", toCapital));
    // The page steps replace it; the IAM page keeps it.
    fBanner->setText(UiText("AreDefinedForWholeSystem"));
  }
  IAMTextLanguage();
  fThermalInfo->setText(UiText("YouCanDefineThermal") + QLatin1Char('\n') + UiText("ProgramGivesEquiv"));
  if (QLabel* u = RowUnit(fUv))
    u->setText(QString::fromStdString(TUnits::UName(uiW_m2K)) + QLatin1Char(' ') +
               QString::fromStdString(TUnits::UName(uim_s)));
  fNOCTFor->setText(QString::fromStdString(T("ForXX", {"\"Nominal Operating Cell Temperature\""})));
  fNOCTDefText->setText(UiText("TemperOfFreeMounted") + QLatin1Char(' ') + UiText("Under") + QLatin1Char(' ') +
                        UiText("NOCT_Gref_And_TRef"));
  fNOCTInfoText[0]->setText(UiText("NOCTIsOftenSpecified") + QLatin1Char(' ') + UiText("ThisIsAnAlternative"));
  fNOCTInfoText[1]->setText(UiText("DontUseNOCTapproach") + QLatin1Char(' ') + UiText("ThisIsConfusing"));
  fLightSoakInfo->setText(UiText("WithCIGStechnology", toCapital) + QLatin1Char(' ') + UiText("AfterSomeHundredsSun") +
                          QLatin1Char(' ') + UiText("OneObservesIncrease"));
  fAuxInfo->setText(UiText("AuxMayBeFans", toCapital) + QLatin1Char(' ') + UiText("AuxMayBeFans2"));
  if (QLabel* l = RowCaption(fAux[0])) l->setText(UiText("ContinuousAuxilLoss") + QLatin1Char(' ') + UiText("Fans_Etc"));
  for (QLineEdit* e : {fAux[1], fAux[3]})
    if (QLabel* l = RowCaption(e)) l->setText(QStringLiteral("... ") + UiText("FromInvPowerThresh"));
  if (QLabel* u = RowUnit(fAux[2]))
    u->setText(QString::fromStdString(TUnits::UName(uiW)) + QLatin1Char('/') + QString::fromStdString(TUnits::UName(uikW)));
  // What each threshold and the night value count, on the edit and on its caption.
  const std::pair<QLineEdit*, const char*> auxHints[] = {
      {fAux[1], "AuxilAppliedAbove"}, {fAux[3], "PropContribThresh"}, {fAux[4], "AuxNightHint"}};
  for (const auto& [edit, key] : auxHints) {
    edit->setToolTip(UiText(key));
    if (QLabel* caption = RowCaption(edit)) caption->setToolTip(UiText(key));
  }
  if (auto* excluding = findChild<QLabel*>(QStringLiteral("AuxNightExclLabel"))) excluding->setToolTip(UiText("AuxNightHint"));
  if (auto* warrUnit = findChild<QLabel*>(QStringLiteral("ModWarrantyUnitLabel")))
    warrUnit->setText(QStringLiteral("% ") + UiText("PNom"));
  const int at = fSubArrays->currentIndex();
  fSubArrays->clear();
  for (int i = 1; i <= fArray.NSubArrays(); ++i)
    if (const TSubArray* s = fArray.SubArray(i))
      fSubArrays->addItem(s->Comment.empty() ? UiText("SubArray") + QStringLiteral(" %1").arg(i)
                                             : QString::fromStdString(s->Comment));
  fSubArrays->setCurrentIndex(at >= 0 && at < fSubArrays->count() ? at : fArray.NoSubArrayEff() - 1);
  // Every tab's title in view, within the smallest screen.
  setMinimumWidth(std::min(fPages->tabBar()->sizeHint().width() + 40, 1340));
  RefreshPanels();
}

void TDetailedLossesForm::OnClickSeeNOCT() {
  if (TransferController().RestoreVariables() != 0) return;
  fNOCTInfo->hide();
  fNOCTFactor->show();
  fNOCTDef->show();
  TransferController().StoreVariables();
}

void TDetailedLossesForm::RefreshPanels() {
  if (fBanner == nullptr) return;
  const tLossPage p = ActivePage();
  const bool several = fArray.NSubArrays() > 1 && fToolAgeing == nullptr;
  fSubPanel->setVisible(several && IsSubArrayPage(p));
  fCopyToAll->setVisible(p == lpOhmic || p == lpModule || p == lpLightSoaking || p == lpIAM);
  fCircuit->setVisible(fToolAgeing == nullptr && fSystem.SystemType == stGrid && p == lpOhmic);
  fBanner->setVisible(several && !IsSubArrayPage(p));
  if (fToolAgeing != nullptr) {
    fBanner->setVisible(true);
    fBanner->setText(UiText("AgingParametersForTool"));
  } else if (kBannerKeys[p] != nullptr) {
    fBanner->setText(UiText(kBannerKeys[p]));
  }
}

// ---- What follows a change ----

void TDetailedLossesForm::OnStore() {
  const QWidget* sender = TransferController().ActualSender();
  const std::string where = (sender != nullptr ? sender->objectName().toStdString() : std::string("nil")) +
                            ", page " + std::to_string(ActivePage());
  WriteLogMsg("In " + where, "TDetailedLossesForm", "StoreVariables", ltNorm);
  fOhmicPage->OnVariableChanged();
  fOhmicPage->Refresh();
  if (ActivePage() == lpOhmic) UpdateSystemCircuit();
  // While its page shows; and at an opening or a new sub-array (the loaded NOCT takes the selected sub-array's
  // module), so that the page, shown later, holds a NOCT of its factors.
  if (ActivePage() == lpThermal || sender == nullptr || sender == fSubArrays) StoreVarThermal(sender);

  ModuleStep(sender);

  // Soiling: monthly values (the yearly one their mean) or the yearly one, the default or typed.
  if (sender == fSoilYearDef && fArray.CalculBit(ma_bits::kYearlySoiling))
    fArray.SoilingLoss = GlobalParams().GetVal(pi_SoilingLoss, 3) / 100;
  if (sender == fSoilYear) fArray.SetCalculBit(ma_bits::kYearlySoiling, false);
  const bool monthly = fArray.UsesMonthlySoiling();
  if (monthly) {
    double sum = 0;
    for (size_t m = 1; m <= 12; ++m) sum += fArray.SoilingLossM[m];
    fArray.SoilingLoss = sum / 12;
    fArray.SetCalculBit(ma_bits::kYearlySoiling, false);
  }
  for (QWidget* w : {static_cast<QWidget*>(fSoilYear), static_cast<QWidget*>(RowCaption(fSoilYear)),
                     static_cast<QWidget*>(RowUnit(fSoilYear))})
    if (w != nullptr) w->setEnabled(!monthly);
  fSoilYearDef->setVisible(!monthly);
  fSoilMonthGroup->setVisible(monthly);

  // Auxiliaries: none used, none booked (on their page: an opening elsewhere changes nothing).
  if (!fSystem.UsesAuxiliaries() && ActivePage() == lpAuxiliaries)
    fSystem.AuxPower_Const = fSystem.AuxPower_CThresh = fSystem.AuxPower_Pout = fSystem.AuxPower_PThresh =
        fSystem.AuxPower_Night = 0;
  for (QGroupBox* group : {fAuxDayGroup, fAuxNightGroup}) group->setEnabled(fSystem.UsesAuxiliaries());

  // Ageing.
  AgeingStep(sender);
  fWarrSlope->setText(QString::number(WarrantySlope(Ag()), 'f', 2) + QStringLiteral(" %/") + UiText("Year"));

  // Unavailability: the fraction and the days follow each other; a new total draws the periods again.
  if (sender == fUnavFrac || sender == fUnavDays) {
    if (sender == fUnavFrac) UnavDaysFromFraction(fSystem);
    else UnavFractionFromDays(fSystem);
    if (fSystem.UnavNbPeriods < 1) fSystem.UnavNbPeriods = 3;
    fSystem.SetRandomUnavail(UnavSeed());
  }
  // Without meteo dates nothing is drawn: the periods keep their starts and share the new total.
  if (sender == fUnavNb || sender == fUnavFrac || sender == fUnavDays) UnavShareDurations(fSystem);
  std::string why;
  const int r = fSystem.VerifUnavailParams(why);
  fUnavOverlap->setText(r > 0 && r < 6 ? QString::fromStdString(why) : QString());
  fUnavMsg->setText(r == 11 || r == 12 ? QString::fromStdString(why) : QString());
  // Only periods that add up and do not overlap switch the unavailability on, whatever made them so: periods the
  // user moved apart count as much as a new total (the fraction is saved with the unavailability only).
  if (fSystem.UnavFraction > 1e-9 && r == 0) fSystem.SetBit(kSysBitUnavail, true);
  for (int i = 0; i < 5; ++i) {
    fUnavDate[i]->setVisible(fSystem.UnavNbPeriods > i);
    fUnavHour[i]->setVisible(fSystem.UnavNbPeriods > i);
    fUnavDur[i]->setVisible(fSystem.UnavNbPeriods > i);
    fUnavUnit[i]->setVisible(fSystem.UnavNbPeriods > i);
  }
  // Periods of a negligible unavailability are not edited.
  fUnavDate[0]->parentWidget()->setEnabled(fSystem.UnavFraction > 5e-4);
  StoreVarSpectral();
  RefreshPanels();
  WriteLogMsg("Out " + where, "TDetailedLossesForm", "StoreVariables", ltNorm);
}

// The module page and the light soaking page, on the sub-array shown: a ticked default box brings the default back
// (the quality's box is a way back to the default: a click never unticks it); a typed value is the user's, unless
// it is the default itself; a value of one sub-array may hold for all, asked once per change.
void TDetailedLossesForm::SetUseSpectralCorr(bool aOn) {
  if (aOn && !fArray.UsesFSSpectralCorr()) {
    TErrorList l;
    fVariant.SpctCrrPossible(&l);
    if (l.Contains_Code(ewSPC_PrecWatNotAvailable))
      Tell(QString::fromStdString(l.GetErrorCode(ewSPC_PrecWatNotAvailable).EMessage), mtWarning);
  }
  fArray.SetFSSpectralCorr(aOn);
}

bool TDetailedLossesForm::IsSpctCrrDefaultSet() const {
  const TSubArray* s1 = fArray.SubArray(1);
  return Spectral() != nullptr && s1 != nullptr &&
         Spectral()->GetCoeffSetInt() == int(TSpectralCorrection::GetDefaultCoeffSet(s1->PVModule.get()));
}

void TDetailedLossesForm::SetSpctCrrDefaultSet(bool aOn) {
  const TSubArray* s1 = fArray.SubArray(1);
  if (aOn && s1 != nullptr && Spectral() != nullptr)
    Spectral()->SetCoeffSet(TSpectralCorrection::GetDefaultCoeffSet(s1->PVModule.get()));
}

void TDetailedLossesForm::StoreVarSpectral() {
  // Spectral correction: the set is chosen when it does not follow the modules' technology; the coefficients
  // are typed for a custom set only.
  TErrorList spc;
  fVariant.SpctCrrPossible(&spc);
  const auto spcText = [&spc](TErrorCode aCode) {
    for (const tErrorRec& r : spc)
      if (r.ErrCode == aCode) return QString::fromStdString(r.EMessage);
    return QString();
  };
  // Several module types: the correction cannot serve, it is switched off.
  const bool severalTypes = spc.Contains_Code(ewSPC_SeveralModuleTypes);
  if (severalTypes) fArray.SetFSSpectralCorr(false);
  const bool usable = spc.HasNoWarning() && fArray.UsesFSSpectralCorr();
  fSpectral->setEnabled(!severalTypes);
  if (spc.Contains_Code(ewSPC_PrecWatNotAvailable)) {
    fSpectralMeteo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    fSpectralMeteo->setText(spcText(ewSPC_PrecWatNotAvailable));
  } else {
    fSpectralMeteo->setStyleSheet(QStringLiteral("color: maroon;"));
    fSpectralMeteo->setText(spc.Contains_Code(eiSPC_PrecWatAvailable) ? spcText(eiSPC_PrecWatAvailable)
                            : spc.Contains_Code(eiSPC_RelHumAvailable)
                                ? spcText(eiSPC_RelHumAvailable) + QStringLiteral(". ") +
                                      UiText("SpcCrrItWillBeUsedForPrecWat")
                                : QString());
  }
  const TSubArray* first = fArray.SubArray(1);
  fSpectralModules->setText(
      severalTypes ? spcText(ewSPC_SeveralModuleTypes)
                   : UiText("PVmoduleModel") + QStringLiteral(": ") +
                         QString::fromStdString(first != nullptr && first->PVModule && first->PVModule->Commercial
                                                    ? first->PVModule->Commercial->Model
                                                    : std::string()));
  const bool spectral = usable && Spectral() != nullptr;
  fSpectralModel->setEnabled(spectral);
  fSpectralSetPanel->setEnabled(spectral && !fArray.GetUseDefaultCoeffs());
  fSpectralCoeffPanel->setEnabled(spectral && !fArray.GetUseDefaultCoeffs() && Spectral()->GetCoeffSetInt() == scCustom);
}

void TDetailedLossesForm::StoreVarThermal(const QWidget* aSender) {
  for (int i = 0; i < 4; ++i)
    if (aSender == fMount[i]) ChooseMounting(fArray, kPageMountBits[i], fArray.CalculBit(kPageMountBits[i]));
  if (aSender == fUc || aSender == fUv) MountingFromFactors(fArray);
  fNOCT = fArray.NOCTFromUFactor(fArray.KTh, fArray.KThVent);
  const bool measured = fArray.UsesTempArrayMeasured();
  // Uc, Uv and the mounting defaults (captions too; the help stays at hand), and the NOCT information.
  for (QWidget* w : fUc->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (qobject_cast<QPushButton*>(w) == nullptr) w->setEnabled(!measured);
  fNOCTInfo->setEnabled(!measured);
  fNOCTEdit->setEnabled(false);
}

void TDetailedLossesForm::ModuleStep(const QWidget* aSender) {
  TSubArray* s = Sub();
  if (s == nullptr) return;
  using namespace sa_bits;
  const double lidDefault = GlobalParams().GetVal(pi_LIDLoss, 2);
  const double soakDefault = GlobalParams().GetVal(pi_LightSoaking, 2);
  if (aSender == fQualityDef) {
    s->SetCalculBit(kDefaultPQuality, true);
    s->PQualityModP = s->GetPQualityModP();
  }
  if (aSender == fQuality) s->SetCalculBit(kDefaultPQuality, false);
  // The mismatch boxes too are ways back to the default: a click never unticks them, a value typed does.
  if (aSender == fMismMPPDef) {
    s->SetCalculBit(kDefaultPMismMPP, true);
    s->PMismMPP = s->MPPMismatchDefault();
  }
  if (aSender == fMismMPP) s->SetCalculBit(kDefaultPMismMPP, false);
  if (aSender == fStringMismDef) {
    s->SetCalculBit(kDefaultPMismString, true);
    s->PMismString = s->StringMismatchDefault();
  }
  if (aSender == fStringMism) s->SetCalculBit(kDefaultPMismString, false);
  // LID: crystalline modules only.
  const TPVModule* m = s->PVModule.get();
  const bool crystalline = m != nullptr && (m->Technol == mtSiMono || m->Technol == mtSiPoly ||
                                            m->Technol == mtSiEFG || m->Technol == mtHIT);
  if (crystalline) {
    if (aSender == fLID) {
      s->SetCalcul2Bit(kLIDDefault, std::fabs(s->LIDLoss - lidDefault) < 0.1);
      s->SetCalcul2Bit(kLIDFromModule, false);
    }
    if (aSender == fLIDDef && s->Calcul2Bit(kLIDDefault)) {
      s->SetCalcul2Bit(kLIDFromModule, false);
      s->LIDLoss = lidDefault;
    }
    if (aSender == fLIDModule && s->Calcul2Bit(kLIDFromModule)) s->SetCalcul2Bit(kLIDDefault, false);
    if (s->Calcul2Bit(kLIDDefault) || s->Calcul2Bit(kLIDFromModule)) s->SetLidLossEff();
  } else {
    s->SetCalcul2Bit(kLIDDefault, false);
    s->SetCalcul2Bit(kLIDFromModule, false);
    s->LIDLoss = 0;
  }
  // Light soaking: CIS modules only (the page shows for them).
  if (aSender == fLightSoak) {
    s->SetCalcul2Bit(kLightSoakDefault, std::fabs(s->LightSoaking - soakDefault) < 0.1);
    s->SetCalcul2Bit(kLightSoakFromModule, false);
  }
  if (aSender == fLightSoakDef && s->Calcul2Bit(kLightSoakDefault)) {
    s->SetCalcul2Bit(kLightSoakFromModule, false);
    s->LightSoaking = soakDefault;
  }
  if (aSender == fLightSoakModule && s->Calcul2Bit(kLightSoakFromModule)) s->SetCalcul2Bit(kLightSoakDefault, false);
  // Only a CIS module soaks: the flags of another module's sub-array count for nothing and stay as they were (the
  // figure's update would clear them, a change the user did not make).
  if (m != nullptr && m->Technol == mtCIS && (s->Calcul2Bit(kLightSoakDefault) || s->Calcul2Bit(kLightSoakFromModule)))
    s->SetLightSoakingEff();
  fLIDGroup->setVisible(crystalline);
  fLIDModule->setVisible(s->IsLidLossModDefined());
  fLightSoakModule->setVisible(s->IsLightSoakingModDefined());
  fQualityNeg->setVisible(s->PQualityModP < 0);
  // Module-level optimizers: the modules of one input mismatch little, those of no other.
  const bool optimizers = s->UsesOptimizer() && s->OptimizerType != opAmptStr;
  fOptimizerInfo->setVisible(optimizers);
  if (optimizers)
    fOptimizerInfo->setText(UiText("ModuleLevelOptimizers") + QStringLiteral(": ") + QLatin1Char('\n') +
                            (s->OptIN_NModSerie == 1 ? UiText("NoMismatchLoss")
                                                     : UiText("XXMod_SlightMismatch").replace(
                                                           QStringLiteral("{1}"), QString::number(s->OptIN_NModSerie))));
  IAMStep();
  const std::pair<const QWidget*, tSubArrayLossValue> shared[] = {
      {fQuality, slQuality},         {fQualityDef, slQuality},         {fMismMPP, slMismatchMPP},
      {fMismMPPDef, slMismatchMPP},  {fStringMism, slStringMismatch},  {fStringMismDef, slStringMismatch},
      {fLID, slLID},                 {fLIDDef, slLID},                 {fLIDModule, slLID},
      {fLightSoak, slLightSoaking},  {fLightSoakDef, slLightSoaking},  {fLightSoakModule, slLightSoaking}};
  // The question goes with the value's default flag; on Yes the value follows it.
  const auto flagOf = [](tSubArrayLossValue aValue) -> std::pair<int, int> {
    switch (aValue) {
      case slQuality: return {1, sa_bits::kDefaultPQuality};
      case slMismatchMPP: return {1, sa_bits::kDefaultPMismMPP};
      case slStringMismatch: return {1, sa_bits::kDefaultPMismString};
      case slLID: return {2, sa_bits::kLIDDefault};
      case slLightSoaking: break;
    }
    return {2, sa_bits::kLightSoakDefault};
  };
  // A box of the LID or of the light soaking gives something to extend only once ticked.
  const bool unticked = (aSender == fLIDDef && !s->Calcul2Bit(kLIDDefault)) ||
                        (aSender == fLIDModule && !s->Calcul2Bit(kLIDFromModule)) ||
                        (aSender == fLightSoakDef && !s->Calcul2Bit(kLightSoakDefault)) ||
                        (aSender == fLightSoakModule && !s->Calcul2Bit(kLightSoakFromModule));
  if (fArray.NSubArrays() > 1 && aSender != nullptr && !unticked)
    for (const auto& [control, value] : shared)
      if (aSender == control) {
        const auto [kind, bit] = flagOf(value);
        if (ExtendToOtherArrays(kind, bit, false)) ExtendToOtherSubArrays(fArray, value);
        break;
      }
}

bool TDetailedLossesForm::ExtendToOtherArrays(int aKind, int aIndex, bool aNoQuestion) {
  if (fArray.NSubArrays() < 2) return false;
  if (!aNoQuestion && !UiMessages().Ask(this, UiText("DoYouWantExtend"), UiText("Warning", toCapital))) return false;
  return tarvik::ui::ExtendToOtherArrays(fArray, aKind, aIndex);
}

// "Apply this to all sub-arrays": the values of the page shown given to every other sub-array, without question.
void TDetailedLossesForm::OnCopyToAll() {
  if (TransferController().RestoreVariables() != 0 || Sub() == nullptr) return;
  switch (ActivePage()) {
    case lpOhmic: fOhmicPage->CopyToOtherSubArrays(); break;
    case lpModule:
      for (tSubArrayLossValue v : {slLID, slMismatchMPP, slQuality}) ExtendToOtherSubArrays(fArray, v);
      break;
    // A typed gain (neither the default nor the module's) goes to the others too, as the LID's does: giving only the
    // cleared flags would leave their own gains while the button said it gave this page to all.
    case lpLightSoaking: ExtendToOtherSubArrays(fArray, slLightSoaking); break;
    case lpIAM: fArray.IAMCopyToAll(*Sub()); break;
    default: return;
  }
  TransferController().SetActualSender(nullptr);
  OnStore();
  TransferController().StoreVariables();
}

void TDetailedLossesForm::OnCircuit() {
  if (TransferController().RestoreVariables() != 0) return;
  ShowCircuitWindow(this, *fCircuitBuilder);
  TransferController().StoreVariables();
}

// The single-line diagram follows the page: told when it shows, else its button says why it cannot open.
void TDetailedLossesForm::UpdateSystemCircuit() {
  TErrorList errors;
  fCircuitBuilder->UpdateCircuit(errors);
  if (CircuitWindowVisible()) {
    CircuitWindowChanged(errors);
    return;
  }
  // The developer sees the diagram of a circuit in error too.
  if (RuntimeEnv().Debug) return;
  const bool fatal = errors.HasFatalError();
  fCircuit->setEnabled(!fatal);
  fCircuit->setToolTip(fatal ? QString::fromStdString(errors.GetHigherError(esBlocking).EMessage) : QString());
}

TSpectralCorrection* TDetailedLossesForm::Spectral() const {
  // The array owns its correction as one of its parts; the dialog edits it in place like the array's fields.
  return fArray.fSpectralCorrection != nullptr
             ? const_cast<TSpectralCorrection*>(fArray.fSpectralCorrection->SpectralCorrection())
             : nullptr;
}

void TDetailedLossesForm::OnChangeSubArray(int aIndex) {
  fArray.SelectSubArray(aIndex + 1);
  if (ActivePage() == lpIAM) IAMPageEntered();  // the law shown is the other sub-array's now
  if (TSubArray* s = Sub()) {
    s->RSCablageUpdate();
    s->GetMismatch_Simul(15);
  }
  TransferController().SetActualSender(fSubArrays);
  const std::string no = std::to_string(aIndex + 1);
  WriteLogMsg("Before StoreVariables, sub-array " + no, "TDetailedLossesForm", "OnChangeSubArray", ltNorm);
  OnStore();
  TransferController().StoreVariables();
  WriteLogMsg("After StoreVariables, sub-array " + no, "TDetailedLossesForm", "OnChangeSubArray", ltNorm);
}

void TDetailedLossesForm::OnOpenIAMTool() {
  if (TransferController().RestoreVariables() != 0) return;
  TSubArray* s = Sub();
  if (s == nullptr) return;
  if (s->IAM == nullptr) s->IAM = std::make_unique<TIAM>(s);
  TIAMToolForm tool(this, *s->IAM, nullptr);
  tool.Execute();  // edits the sub-array's law in place; the dialog's Cancel gives it back with the array
  TransferController().StoreVariables();
}

void TDetailedLossesForm::OnRandomUnav() {
  if (TransferController().RestoreVariables() != 0) return;
  fSystem.SetRandomUnavail(UnavSeed());
  // The button as the sender: the other pages' opening steps do not run again for a new draw.
  TransferController().SetActualSender(fUnavRandom);
  OnStore();
  TransferController().StoreVariables();
}

void TDetailedLossesForm::OnSaveAgeingModel() {
  if (TransferController().RestoreVariables() != 0) return;
  TAgeing& a = Ag();
  const bool keep = a.KeepMCValues;
  const std::string name = a.NomF;
  a.KeepMCValues = true;  // a model file keeps its Monte-Carlo draws
  // A model never saved (or named by hand without the model's extension) is offered under the project's name.
  a.NomF = AgeingModelFileName(a.NomF, fVariant.Projet ? fVariant.Projet->NomF : CurrentProjectFileName());
  const int r = SaveObjPVDialog(a, this, 148, UiText("SaveAgeingParams"), QString(), WhileSavingModel);
  if (r != 13 && r != 14) {  // nothing written: the model stays as it was
    a.KeepMCValues = keep;
    a.NomF = name;
  }
  TransferController().StoreVariables();
}

int TDetailedLossesForm::CanClose() {
  // Reached only once every showing entry is valid: an invalid one keeps the dialog on it (the base accept) rather
  // than closing with that entry and those bound after it silently unread, which would drop the user's typing.
  if (fArrayAtOpen == nullptr || fSystemCopy->AtOpen() == nullptr) return mrOk;
  if (ActivePage() == lpIAM) IAMPageLeft();
  fOkChanged = CommitLosses(fArray, *fArrayAtOpen, fSystem, *fSystemCopy->AtOpen(), fToolAgeing != nullptr);
  // An OK that changed nothing leaves the array as the variant held it: the defaults refreshed for the pages (a
  // ticked default shown at today's value) are the dialog's own, made again at each opening.
  if (!fOkChanged && fArrayCopy->GiveBackWhenSavedAs(*fArrayAtOpen)) ModelGivenBack();
  return mrOk;
}

}  // namespace tarvik::ui
