/*
 * Edits the electrical model parameters of a PV module on a set of sub-pages, with values beside
 * or above their graphs. The constructor builds the widgets, DefVar binds them to the module's
 * fields and flags, and StoreVar refreshes the sub-page shown. A click handler typically changes
 * the module, names its control as the controller's ActualSender and asks the dialog to refresh;
 * that refresh comes back to StoreVar, where the sub-page's store method looks at the sender to
 * decide which flags change before the model is computed and shown. The selected shunt point and
 * the last resistances are kept between refreshes.
 */
#include "ui/components/pvmodule/model_params_page.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "components/pv_module/pv_model_tuning.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/error_messages.h"
#include "ui/components/common/component_texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The sub-pages' explanations: each page's title line over its values and plot, its sentences under them.
const TPVModelInfoText kModelInfos[TModelParamsPage::kInfoCount] = {
    {"ParamsInfo1Label", "ModelInfo1"},          {"ParamsInfo2Label", "ModelInfo2"},
    {"RShuntInfoLabel", "RshuntExpInfo"},        {"RShuntInfo2Label", "RshuntExpInfo2"},
    {"RecombTitreLabel", "RecombCorrInfo1"},     {"RecombInfo1Label", "RecombCorrInfo2"},
    {"RecombInfo3Label", "RecombCorrInfo3"},     {"SpectralTitlelabel", "SpectralCorrInfo1"},
    {"SpectralInfo1Label", "SpectralCorrInfo2"}, {"SpectralInfo2Label", "SpectralCorrInfo3"},
    {"TemperTitleLabel", "TempCorrInfo1"},       {"TemperCoeffInfo1Label", "TempCorrInfo2"},
    {"TemperCoeffInfo2Label", "TempCorrInfo3"},  {"TemperCoeffInfo3Label", "TempCorrInfo4", toExclamAfter}};

}  // namespace

// A sub-page laid out as its values beside its plot (the row given back), with the explanations aTop over them and
// aBottom under them, across the page's width.
QHBoxLayout* TModelParamsPage::InfoFramedRow(QWidget* aTab, std::initializer_list<int> aTop,
                                              std::initializer_list<int> aBottom) {
  auto* v = new QVBoxLayout(aTab);
  // The same index picks the text in kModelInfos and the slot in fInfos. SetTextLanguage later
  // walks through the whole array, so an index that no tab creates would leave it an unset label.
  // The tabs share the fourteen out as 0-1, 2-3, 4-6, 7-9 and 10-13.
  for (int i : aTop) v->addWidget(fInfos[i] = PVModelInfoLabel(aTab, kModelInfos[i]));
  auto* h = new QHBoxLayout;
  v->addLayout(h, 1);
  for (int i : aBottom) v->addWidget(fInfos[i] = PVModelInfoLabel(aTab, kModelInfos[i]));
  return h;
}

TModelParamsPage::TModelParamsPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
    : TPVModuleSubPage(aParent, aModule, aController) {
  setObjectName(QStringLiteral("ModelParamTab"));
  auto* layout = new QVBoxLayout(this);
  fCommentLabel = new QLabel(this);
  fParamsForTarvikLabel = new QLabel(this);
  layout->addLayout(PVModelDescriptionRow(this, fCommentLabel, "Description1Label", fDescription));
  layout->addWidget(fParamsForTarvikLabel);
  fSubPages = new QTabWidget(this);
  fSubPages->setObjectName(QStringLiteral("ParamsPageControl"));
  layout->addWidget(fSubPages, 1);
  // The database keeper's tool, shown only when the hidden parameters ask for it: where the model's Pmpp
  // coefficient turns sign, how near Rserie stands to its maximum, and the paste of a database line.
  fDatabaseUpdateGroup = new QGroupBox(this);
  fDatabaseUpdateGroup->setObjectName(QStringLiteral("DatabaseUpdateGroupB"));
  auto* dbl = new QHBoxLayout(fDatabaseUpdateGroup);
  fDebugMuPmppLimit = new QLabel(fDatabaseUpdateGroup);
  fDebugMuPmppLimit->setObjectName(QStringLiteral("DebugMuPmppLimitVLabel"));
  fDebugRsRsMax = new QLabel(fDatabaseUpdateGroup);
  fDebugRsRsMax->setObjectName(QStringLiteral("DebugRs_RsMaxVLabel"));
  fDebugPaste = new QPushButton(fDatabaseUpdateGroup);
  fDebugPaste->setObjectName(QStringLiteral("DebugPasteBtn"));
  // The paste itself belongs to whoever sets OnDebugPaste; while it is unset, the button does
  // nothing.
  connect(fDebugPaste, &QPushButton::clicked, this, [this] {
    if (OnDebugPaste) OnDebugPaste();
  });
  fDebugMuPmppLimitLabel = new QLabel(fDatabaseUpdateGroup);
  fDebugMuPmppLimitLabel->setObjectName(QStringLiteral("DebugMuPmppLimitLabel"));
  fDebugRsRsMaxLabel = new QLabel(fDatabaseUpdateGroup);
  fDebugRsRsMaxLabel->setObjectName(QStringLiteral("DebugRs_RsMaxLabel"));
  dbl->addWidget(fDebugMuPmppLimitLabel);
  dbl->addWidget(fDebugMuPmppLimit);
  dbl->addWidget(fDebugRsRsMaxLabel);
  dbl->addWidget(fDebugRsRsMax);
  dbl->addStretch(1);
  dbl->addWidget(fDebugPaste);
  fDatabaseUpdateGroup->hide();
  layout->addWidget(fDatabaseUpdateGroup);

  // ---- Rshunt - Rserie ----
  BuildRshRsTab();
  // The order of the addTab calls fixes the tab numbers. SetTextLanguage captions tabs 0 to 6 by
  // number and StartSubPage selects by number, so a tab inserted here shifts both.
  fSubPages->addTab(fRshRsTab, QString());

  // ---- RShunt expon. ----
  BuildRShuntExpTab();
  fSubPages->addTab(fRShuntExpTab, QString());

  // ---- Recombination loss ----
  BuildRecombTab();
  fSubPages->addTab(fRecombTab, QString());

  // ---- Spectral correction ----
  BuildSpectralTab();
  fSubPages->addTab(fSpectralTab, QString());

  // ---- CPV utilisation factor ----
  BuildCPVTab();
  fSubPages->addTab(fCPVTab, QString());

  // ---- Temper. coefficient ----
  BuildTempCoeffTab();
  fSubPages->addTab(fTempCoeffTab, QString());

  // ---- Explicit Params ----
  BuildExplTab();
  fSubPages->addTab(fExplTab, QString());

  // These three plots exist from the start, because the refresh and the mouse handlers use them
  // without a test; the spectral, temperature and CPV plots are made when their sub-page is first
  // stored. The page owns the plots, and the images receive plain pointers to them.
  fModelPlot = std::make_unique<TPVModuleModelPlot>(fModule);
  fRShuntPlot = std::make_unique<TRShuntPlot>(fModule);
  fVcoPlot = std::make_unique<TVcoPlot>(fModule);
  fModelImage->SetPlot(fModelPlot.get());
  fRShuntImage->SetPlot(fRShuntPlot.get());
  fRecombImage->SetPlot(fVcoPlot.get());

  // Connected last: the first addTab makes its tab current and emits currentChanged, which would
  // otherwise run the sub-page handler on a half-built page.
  ConnectControls();
}

void TModelParamsPage::BuildRshRsTab() {
  fRshRsTab = new QWidget(fSubPages);
  auto* h = InfoFramedRow(fRshRsTab, {}, {0, 1});
  auto* left = new QVBoxLayout;
  // The model's basic parameters in one group: each caption, the quantity's symbol, then its edit or value.
  auto* basic = new QGroupBox(fRshRsTab);
  basic->setObjectName(QStringLiteral("Rsh_RsGroupB"));
  fRshRsGroup = basic;
  auto* bv = new QVBoxLayout(basic);
  auto* g = new QGridLayout;
  const auto symbol = [&](const char* aName) {
    auto* l = new QLabel(basic);
    l->setObjectName(QLatin1String(aName));
    return l;
  };
  fDefaultLabel = new QLabel(basic);
  g->addWidget(fDefaultLabel, 0, 3);
  // Makes one row of the resistance grid: caption, symbol, edit and default box. The caption,
  // symbol and box are handed back through the reference parameters and the edit as the result, so
  // one call sets four members.
  const auto editRow = [&](int aRow, QLabel*& aLabel, QLabel*& aSymbol, const char* aSymbolName, QLineEdit* aEdit,
                           QCheckBox*& aCheck, const char* aCheckName) {
    aLabel = new QLabel(basic);
    aSymbol = symbol(aSymbolName);
    aCheck = new QCheckBox(basic);
    aCheck->setObjectName(QLatin1String(aCheckName));
    g->addWidget(aLabel, aRow, 0);
    g->addWidget(aSymbol, aRow, 1);
    g->addWidget(aEdit, aRow, 2);
    g->addWidget(aCheck, aRow, 3);
    return aEdit;
  };
  fRShuntEdit = editRow(1, fRShuntLabel, fRShuntRLabel, "RShuntRLabel", PVModelEdit(basic, "RShuntEdit"), fRShuntCheckB,
                        "RShuntCheckB");
  fRSerieEdit = editRow(2, fRSerieLabel, fRSerieRLabel, "RSerieRLabel", PVModelEdit(basic, "RSerieEdit"), fRSerieCheckB,
                        "RSerieCheckB");
  g->addWidget(PVModelHelpButton(basic, 4071, "RSerie_RShuntHelpBtn"), 1, 4);
  bv->addLayout(g);
  fRsLowLightCheckB = new QCheckBox(basic);
  fRsLowLightCheckB->setObjectName(QStringLiteral("RsLowLightCheckB"));
  bv->addWidget(fRsLowLightCheckB);
  auto* f = new QGridLayout;
  int fr = 0;
  // Appends a caption, an optional symbol and a value label at row fr, then moves fr on. The order
  // of the calls is therefore the order on screen.
  auto row = [&](QLabel*& l, QLabel* aSymbol, QLabel*& v) {
    l = new QLabel(basic);
    v = new QLabel(basic);
    f->addWidget(l, fr, 0);
    if (aSymbol != nullptr) f->addWidget(aSymbol, fr, 1);
    f->addWidget(v, fr, 2);
    ++fr;
  };
  row(fRSerieMaxLabel, nullptr, fRSerieMaxVLabel);
  row(fRSerieAppLabel, fRSerieAppRLabel = symbol("RSerieAppRLabel"), fRSerieAppVLabel);
  row(fDiodeSaturLabel, fDiodeSaturRLabel = symbol("DiodeSaturRLabel"), fDiodeSaturVLabel);
  row(fGammaLabel, fGammaRLabel = symbol("GammaRLabel"), fGammaVLabel);
  // The temperature coefficient of gamma, when the module has one, beside gamma's value.
  fMuGammaLabel = symbol("muGammaLabel");
  // After the gamma row fr already points at the next one. The rows so far are 0 to 3 and fr is 4,
  // so fr - 1 places this label on gamma's own row, in the column after its value.
  f->addWidget(fMuGammaLabel, fr - 1, 3);
  row(fMuVcoLabel, fMuVcoRLabel = symbol("ParamsMuVcoRLabel"), fMuVcoVLabel);
  f->addWidget(PVModelHelpButton(basic, 418, "RS_GammaHelpBtn"), fr, 2, Qt::AlignLeft);
  f->setColumnStretch(4, 1);
  bv->addLayout(f);
  left->addWidget(basic);
  auto* plotGroup = new QGroupBox(fRshRsTab);
  plotGroup->setObjectName(QStringLiteral("ModelPlotGroupB"));
  fModelPlotGroup = plotGroup;
  auto* pv = new QVBoxLayout(plotGroup);
  fPlotIV = new QRadioButton(plotGroup);
  fPlotPV = new QRadioButton(plotGroup);
  fPlotEff = new QRadioButton(plotGroup);
  fPlotEffDummy = new QLabel(plotGroup);
  pv->addWidget(fPlotIV);
  pv->addWidget(fPlotPV);
  pv->addWidget(fPlotEff);
  pv->addWidget(fPlotEffDummy);
  left->addWidget(plotGroup);
  fShowOptimBtn = new QPushButton(fRshRsTab);
  fShowOptimBtn->setObjectName(QStringLiteral("ShowOptimizationBtn"));
  left->addWidget(fShowOptimBtn);
  left->addStretch(1);
  h->addLayout(left);
  fModelImage = new TPVModelImage(fRshRsTab);
  h->addWidget(fModelImage, 1);
}

void TModelParamsPage::BuildRShuntExpTab() {
  fRShuntExpTab = new QWidget(fSubPages);
  auto* h = InfoFramedRow(fRShuntExpTab, {2}, {});
  auto* left = new QVBoxLayout;
  fRShuntGroup = new QGroupBox(fRShuntExpTab);
  fRShuntGroup->setObjectName(QStringLiteral("RShuntGroupB"));
  auto* g = new QGridLayout(fRShuntGroup);
  fRSh0DefLabel = new QLabel(fRShuntExpTab);
  g->addWidget(fRSh0DefLabel, 0, 2);
  fRSh0Edit = PVModelCheckRow(g, 1, fRSh0Label, PVModelEdit(fRShuntExpTab, "RSh0Edit"), fRSh0CheckB, "RSh0CheckB");
  fRShuntExpEdit =
      PVModelCheckRow(g, 2, fRShuntExpLabel, PVModelEdit(fRShuntExpTab, "RShuntExpEdit"), fRShuntExpCheckB);
  g->addWidget(PVModelHelpButton(fRShuntExpTab, 485, "RShExpHelpBtn"), 1, 3);
  left->addWidget(fRShuntGroup);
  auto* box = new QGroupBox(fRShuntExpTab);
  box->setObjectName(QStringLiteral("SelectedPointGroupB"));
  fSelectedPointGroup = box;
  auto* bg = new QGridLayout(box);
  fGIncPtLabel = new QLabel(box);
  fGIncidPtEdit = PVModelEdit(box, "GIncidPtEdit");
  fGIncUp = PVModelArrow(box, true);
  fGIncDown = PVModelArrow(box, false);
  fRShPtLabel = new QLabel(box);
  fRShuntPtEdit = PVModelEdit(box, "RShuntPtEdit");
  fRShUp = PVModelArrow(box, true);
  fRShDown = PVModelArrow(box, false);
  bg->addWidget(fGIncPtLabel, 0, 0);
  bg->addWidget(fGIncidPtEdit, 0, 1);
  bg->addWidget(fGIncUp, 0, 2);
  bg->addWidget(fGIncDown, 0, 3);
  bg->addWidget(fRShPtLabel, 1, 0);
  bg->addWidget(fRShuntPtEdit, 1, 1);
  bg->addWidget(fRShUp, 1, 2);
  bg->addWidget(fRShDown, 1, 3);
  fRShNPtsLabel = new QLabel(box);
  fRShNPtsLabel->setObjectName(QStringLiteral("RShNPtsLabel"));
  bg->addWidget(fRShNPtsLabel, 2, 0, 1, 2);
  fRShFitBtn = new QPushButton(box);
  fRShFitBtn->setObjectName(QStringLiteral("RShFitBtn"));
  bg->addWidget(fRShFitBtn, 2, 2, 1, 2);
  bg->addWidget(PVModelHelpButton(box, 486, "HelpAddPointBtn"), 0, 4);
  // This explanation sits inside the point tool's group and not under the whole sub-page, which is
  // why InfoFramedRow above is given index 2 alone.
  fInfos[3] = PVModelInfoLabel(box, kModelInfos[3]);
  bg->addWidget(fInfos[3], 3, 0, 1, 5);
  left->addWidget(box);
  left->addStretch(1);
  h->addLayout(left);
  fRShuntImage = new TPVModelImage(fRShuntExpTab);
  fRShuntImage->setObjectName(QStringLiteral("RShuntImage"));
  h->addWidget(fRShuntImage, 1);
}

void TModelParamsPage::BuildRecombTab() {
  fRecombTab = new QWidget(fSubPages);
  auto* h = InfoFramedRow(fRecombTab, {4}, {5, 6});
  auto* left = new QVBoxLayout;
  // The recombination term in its group: its caption, its edit with its unit and its default box (under its
  // caption), its maximum, the adjustment to a Pmpp coefficient; the graph's choices in their own group.
  fRecombGroup = new QGroupBox(fRecombTab);
  fRecombGroup->setObjectName(QStringLiteral("RecombGroupB"));
  auto* rv = new QVBoxLayout(fRecombGroup);
  fRecombParamLabel = new QLabel(fRecombGroup);
  fRecombParamLabel->setObjectName(QStringLiteral("RecombParamLabel"));
  rv->addWidget(fRecombParamLabel);
  auto* g = new QGridLayout;
  fRecombDefaultLabel = new QLabel(fRecombGroup);
  fRecombDefaultLabel->setObjectName(QStringLiteral("RecombDefaultLabel"));
  g->addWidget(fRecombDefaultLabel, 0, 3);
  fRecombLabel = new QLabel(fRecombGroup);
  fRecombLabel->setObjectName(QStringLiteral("d2MuTauLabel"));
  fRecombEdit = PVModelEdit(fRecombGroup, "RecombEdit");
  fRecombULabel = new QLabel(fRecombGroup);
  fRecombULabel->setObjectName(QStringLiteral("RecombULabel"));
  fRecombCheckB = new QCheckBox(fRecombGroup);
  fRecombCheckB->setObjectName(QStringLiteral("RecombCheckB"));
  g->addWidget(fRecombLabel, 1, 0);
  g->addWidget(fRecombEdit, 1, 1);
  g->addWidget(fRecombULabel, 1, 2);
  g->addWidget(fRecombCheckB, 1, 3);
  fD2MuTauMaxLabel = new QLabel(fRecombGroup);
  fD2MuTauMaxLabel->setObjectName(QStringLiteral("d2MuTauMaxLabel"));
  fAdjustD2MuTauCheckB = new QCheckBox(fRecombGroup);
  fAdjustD2MuTauCheckB->setObjectName(QStringLiteral("AdjustD2MuTauCheckB"));
  fmuPmppD2Label = new QLabel(fRecombGroup);
  fmuPmppD2Edit = PVModelEdit(fRecombGroup, "muPmppTempCoeffEdit");
  g->addWidget(PVModelHelpButton(fRecombGroup, 484, "RecombHelpBtn"), 1, 4);
  g->addWidget(fD2MuTauMaxLabel, 2, 0, 1, 4);
  g->addWidget(fAdjustD2MuTauCheckB, 3, 0, 1, 4);
  g->addWidget(fmuPmppD2Label, 4, 0);
  g->addWidget(fmuPmppD2Edit, 4, 1);
  rv->addLayout(g);
  left->addWidget(fRecombGroup);
  fRecombGraphGroup = new QGroupBox(fRecombTab);
  fRecombGraphGroup->setObjectName(QStringLiteral("GraphGroupB"));
  auto* gv = new QVBoxLayout(fRecombGraphGroup);
  for (QRadioButton*& r : fVcoRadio) {
    // The loop variable is a reference to the member pointer, so the buttons are stored as they
    // are made. Their order matters: button k is bound to the value k + 1 of TypeVcoPlot in DefVar
    // and captioned from the same position in SetTextLanguage.
    r = new QRadioButton(fRecombGraphGroup);
    gv->addWidget(r);
  }
  left->addWidget(fRecombGraphGroup);
  left->addStretch(1);
  h->addLayout(left);
  fRecombImage = new TPVModelImage(fRecombTab);
  h->addWidget(fRecombImage, 1);
}

void TModelParamsPage::BuildSpectralTab() {
  fSpectralTab = new QWidget(fSubPages);
  auto* h = InfoFramedRow(fSpectralTab, {7}, {8, 9});
  auto* left = new QVBoxLayout;
  fSpectralGroup = new QGroupBox(fSpectralTab);
  fSpectralGroup->setObjectName(QStringLiteral("SpectralGroupB"));
  auto* sv = new QVBoxLayout(fSpectralGroup);
  fSpectralCheckB = new QCheckBox(fSpectralTab);
  auto* spectralRow = new QHBoxLayout;
  spectralRow->addWidget(fSpectralCheckB);
  spectralRow->addWidget(PVModelHelpButton(fSpectralTab, 487, "SpectralHelpBtn"));
  spectralRow->addStretch(1);
  sv->addLayout(spectralRow);
  auto* f = new QFormLayout;
  fAirMassRefLabel = new QLabel(fSpectralTab);
  fAirMassRefEdit = PVModelEdit(fSpectralTab, "AirMassRefEdit");
  f->addRow(fAirMassRefLabel, fAirMassRefEdit);
  sv->addLayout(f);
  left->addWidget(fSpectralGroup);
  left->addStretch(1);
  h->addLayout(left);
  fSpectralImage = new TPVModelImage(fSpectralTab);
  h->addWidget(fSpectralImage, 1);
}

void TModelParamsPage::BuildCPVTab() {
  fCPVTab = new QWidget(fSubPages);
  auto* v = new QVBoxLayout(fCPVTab);
  fUsesCPVCheckB = new QCheckBox(fCPVTab);
  auto* cpvRow = new QHBoxLayout;
  cpvRow->addWidget(fUsesCPVCheckB);
  cpvRow->addWidget(PVModelHelpButton(fCPVTab, 420, "CPVUFactorHelpBtn"));
  cpvRow->addStretch(1);
  v->addLayout(cpvRow);
  // The three corrections side by side, each in its group: slope below and above the threshold, the threshold and
  // the correction's weight, each with its unit where it has one.
  auto* groups = new QHBoxLayout;
  static const char* kCPVNames[12] = {"DNILowSlopeEdit",      "DNIUpSlopeEdit",      "DNIThresholdEdit",
                                      "DNIWeightEdit",        "AirMassLowSlopeEdit", "AirMassUpSlopeEdit",
                                      "AirMassThresholdEdit", "AirMassWeightEdit",   "AmbTempLowSlopeEdit",
                                      "AmbTempUpSlopeEdit",   "AmbTempThresholdEdit", "AmbTempWeightEdit"};
  static const char* kCPVLabelNames[12] = {
      "DNILowSlopeLabel",     "DNIUpSlopeLabel",     "DNIThresholdLabel",  "DNIWeightLabel",
      "AirMassLowSlopeLabel", "AirMassUpSlopeLabel", "AirMassThreshLabel", "AirMassWeightLabel",
      "AmbTempLowSlopeLabel", "AmbTempUpSlopeLabel", "AmbTempThreshLabel", "AmbTempWeightLabel"};
  static const char* kCPVUnitNames[12] = {"DNILowSlopeULabel",     "DNIUpSlopeULabel",     "DNIThreshULabel",
                                          "DNIWeightULabel",       "AirMassLowSlopeULabel", "AirMassUpSlopeULabel",
                                          "AirMassThreshULabel",   "AirMassWeightULabel",   "AmbTempLowSlopeULabel",
                                          "AmbTempUpSlopeULabel",  "AmbTempThreshULabel",   "AmbTempWeightULabel"};
  static const char* kGroupNames[3] = {"DNICorrGroupB", "AirMassCorrGroupB", "AmbTempCorrGroupB"};
  for (int grp = 0; grp < 3; ++grp) {
    fCPVGroups[grp] = new QGroupBox(fCPVTab);
    fCPVGroups[grp]->setObjectName(QLatin1String(kGroupNames[grp]));
    auto* g = new QGridLayout(fCPVGroups[grp]);
    for (int r = 0; r < 4; ++r) {
      // The twelve CPV values run in one sequence of four per group: slope below, slope above,
      // threshold, weight. Group 2, row 1 gives k = 9, the upper slope for the ambient
      // temperature, which DefVar binds to ConcParams[10], since that array is used from index 1.
      // The three name tables, the captions and the units follow the same sequence.
      const int k = grp * 4 + r;
      fCPVLabels[k] = new QLabel(fCPVGroups[grp]);
      fCPVLabels[k]->setObjectName(QLatin1String(kCPVLabelNames[k]));
      fCPVEdits[k] = PVModelEdit(fCPVGroups[grp], kCPVNames[k]);
      fCPVUnits[k] = new QLabel(fCPVGroups[grp]);
      fCPVUnits[k]->setObjectName(QLatin1String(kCPVUnitNames[k]));
      g->addWidget(fCPVLabels[k], r, 0);
      g->addWidget(fCPVEdits[k], r, 1);
      g->addWidget(fCPVUnits[k], r, 2);
    }
    groups->addWidget(fCPVGroups[grp]);
  }
  v->addLayout(groups);
  auto* imgs = new QHBoxLayout;
  for (TPVModelImage*& im : fCPVImages) {
    im = new TPVModelImage(fCPVTab);
    imgs->addWidget(im, 1);
  }
  v->addLayout(imgs, 1);
}

void TModelParamsPage::BuildTempCoeffTab() {
  fTempCoeffTab = new QWidget(fSubPages);
  fTempCoeffTab->setObjectName(QStringLiteral("TempCoeffTab"));
  auto* h = InfoFramedRow(fTempCoeffTab, {10}, {11, 12, 13});
  auto* left = new QVBoxLayout;
  fTemperGroup = new QGroupBox(fTempCoeffTab);
  fTemperGroup->setObjectName(QStringLiteral("TemperGroupB"));
  auto* tv = new QVBoxLayout(fTemperGroup);
  fTempCoeffCheckB = new QCheckBox(fTempCoeffTab);
  tv->addWidget(fTempCoeffCheckB);
  auto* g = new QGridLayout;
  // The required coefficient: its caption, "at STC", the edit, its unit, and its default box with its own caption.
  fmuPMaxLabel = new QLabel(fTempCoeffTab);
  fmuPMaxLabel->setObjectName(QStringLiteral("muPMaxLabel"));
  fmuPMaxSTCLabel = new QLabel(fTempCoeffTab);
  fmuPMaxSTCLabel->setObjectName(QStringLiteral("muPMaxSTCLabel"));
  fmuPMaxEdit = PVModelEdit(fTempCoeffTab, "muPMaxEdit");
  fmuPMaxULabel = new QLabel(fTempCoeffTab);
  fmuPMaxULabel->setObjectName(QStringLiteral("muPMaxULabel"));
  fmuPMaxDefaultLabel = new QLabel(fTempCoeffTab);
  fmuPMaxDefaultLabel->setObjectName(QStringLiteral("muPMaxDefaultLabel"));
  fmuPMaxCheckB = new QCheckBox(fTempCoeffTab);
  fmuPMaxCheckB->setObjectName(QStringLiteral("muPMaxCheckB"));
  g->addWidget(fmuPMaxLabel, 0, 0);
  g->addWidget(fmuPMaxSTCLabel, 0, 1);
  g->addWidget(fmuPMaxEdit, 0, 2);
  g->addWidget(fmuPMaxULabel, 0, 3);
  g->addWidget(fmuPMaxDefaultLabel, 0, 4);
  g->addWidget(fmuPMaxCheckB, 0, 5);
  fmuGammaCoeffLabel = new QLabel(fTempCoeffTab);
  fmuGammaVLabel = new QLabel(fTempCoeffTab);
  g->addWidget(PVModelHelpButton(fTempCoeffTab, 410, "TemperHelpBtn"), 0, 6);
  g->addWidget(fmuGammaCoeffLabel, 1, 0, 1, 2);
  g->addWidget(fmuGammaVLabel, 1, 2, 1, 3);
  tv->addLayout(g);
  left->addWidget(fTemperGroup);
  left->addStretch(1);
  h->addLayout(left);
  fTempCoeffImage = new TPVModelImage(fTempCoeffTab);
  h->addWidget(fTempCoeffImage, 1);
}

void TModelParamsPage::BuildExplTab() {
  fExplTab = new QWidget(fSubPages);
  auto* v = new QVBoxLayout(fExplTab);
  fExplParamsLabel = new QLabel(fExplTab);
  fExplParamsLabel->setObjectName(QStringLiteral("ExplParamsLabel"));
  v->addWidget(fExplParamsLabel);
  // Five groups: the photo-current, the saturation current, the shunt and the series resistances and the diode's
  // factor; in each a row is its caption, its edit (or the value it follows from) and its unit.
  static const char* kGroupNames[kExplGroups] = {"PhotoCurrExplGroupB", "RevCurrentGroupB", "RshExplGroupB",
                                                 "RsExplGroupB", "GammaExplGroupB"};
  QGridLayout* grids[kExplGroups];
  auto* columns = new QGridLayout;
  for (int k = 0; k < kExplGroups; ++k) {
    fExplGroups[k] = new QGroupBox(fExplTab);
    fExplGroups[k]->setObjectName(QLatin1String(kGroupNames[k]));
    grids[k] = new QGridLayout(fExplGroups[k]);
    // Fills the columns downwards, three groups in each: k = 2 goes to row 2, column 0 and k = 4
    // to row 1, column 1. That leaves row 2, column 1 free for the Set Standard Model button
    // placed at the end.
    columns->addWidget(fExplGroups[k], k % 3, k / 3);
  }
  v->addLayout(columns);
  int rows[kExplGroups] = {};
  // Puts a caption, a value and, unless aUnit is negative, a unit on the next free row of a group.
  // It places labels that already exist, so the loops creating captions and units must have run
  // before its first call. The row counters start at zero for each group, so the calls within a
  // group settle its order.
  const auto line = [&](int aGroup, int aCaption, QWidget* aValue, int aUnit) {
    QGridLayout* g = grids[aGroup];
    const int r = rows[aGroup]++;
    g->addWidget(fExplCaptions[aCaption], r, 0);
    g->addWidget(aValue, r, 1);
    if (aUnit >= 0) g->addWidget(fExplUnits[aUnit], r, 2);
  };
  static const char* kCaptionNames[kExplCaptions] = {
      "Photocurr_GLabel", "Photocurr_TLabel", "Io_STCLabel",  "muIo_GLabel",    "Rsh_ExplLabel",  "muRsh_GLabel",
      "muRsh_TLabel",     "Rs_ExplLabel",     "muRs_GLabel",  "muRs_TLabel",    "Gamma_ExplLabel", "muGamma_GLabel",
      "muGamma_TLabel",   "muGamma_T2Label"};
  for (int k = 0; k < kExplCaptions; ++k) {
    fExplCaptions[k] = new QLabel(fExplTab);
    fExplCaptions[k]->setObjectName(QLatin1String(kCaptionNames[k]));
  }
  static const char* kUnitNames[kExplUnits] = {"Io_STCULabel", "muIo_GULabel",    "muRsh_TULabel",  "muRs_UGLabel",
                                               "muRs_TULabel", "muGamma_GULabel", "muGamma_TULabel", "muGamma_T2ULabel"};
  for (int k = 0; k < kExplUnits; ++k) {
    fExplUnits[k] = new QLabel(fExplTab);
    fExplUnits[k]->setObjectName(QLatin1String(kUnitNames[k]));
  }
  static const char* kExplNames[9] = {"Io_STCEdit",     "muIo_GEdit",     "muRsh_TEdit",
                                      "muRs_GEdit",     "muRs_TEdit",     "Gamma_ExplEdit",
                                      "muGamma_GEdit",  "muGamma_TEdit",  "muGamma_T2Edit"};
  // The position in this table is also the position in the arrays of DefVar: edit k is bound under
  // kMPIoId + k to the k-th address there. Reordering the names without the addresses would show
  // one parameter under the caption of another.
  for (int k = 0; k < 9; ++k) fExplEdits[k] = PVModelEdit(fExplTab, kExplNames[k]);
  fPhotoGVLabel = new QLabel(fExplTab);
  fPhotoGVLabel->setObjectName(QStringLiteral("Photocurr_GVLabel"));
  fPhotoTVLabel = new QLabel(fExplTab);
  fPhotoTVLabel->setObjectName(QStringLiteral("Photocurr_TVLabel"));
  fRshExplVLabel = new QLabel(fExplTab);
  fRshExplVLabel->setObjectName(QStringLiteral("Rsh_ExplVLabel"));
  fRsh0ExplVLabel = new QLabel(fExplTab);
  fRsh0ExplVLabel->setObjectName(QStringLiteral("muRsh_VGLabel"));
  fRsExplVLabel = new QLabel(fExplTab);
  fRsExplVLabel->setObjectName(QStringLiteral("Rs_ExplULabel"));
  line(0, 0, fPhotoGVLabel, -1);
  line(0, 1, fPhotoTVLabel, -1);
  line(1, 2, fExplEdits[0], 0);
  line(1, 3, fExplEdits[1], 1);
  line(2, 4, fRshExplVLabel, -1);
  line(2, 5, fRsh0ExplVLabel, -1);
  line(2, 6, fExplEdits[2], 2);
  line(3, 7, fRsExplVLabel, -1);
  line(3, 8, fExplEdits[3], 3);
  line(3, 9, fExplEdits[4], 4);
  line(4, 10, fExplEdits[5], -1);
  line(4, 11, fExplEdits[6], 5);
  line(4, 12, fExplEdits[7], 6);
  line(4, 13, fExplEdits[8], 7);
  fSetStdModelBtn = new QPushButton(fExplTab);
  fSetStdModelBtn->setObjectName(QStringLiteral("SetStdModelBtn"));
  columns->addWidget(fSetStdModelBtn, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
  v->addStretch(1);
}

void TModelParamsPage::ConnectControls() {
  // The boxes are connected through clicked, which Qt emits for the user's action and not for
  // setChecked. The store methods can thus set the boxes from the module's flags without starting
  // the handlers again.
  connect(fRShuntCheckB, &QCheckBox::clicked, this, [this] { OnClickRShuntCheck(); });
  connect(fRSerieCheckB, &QCheckBox::clicked, this, [this] { OnClickRSerieCheck(); });
  connect(fRsLowLightCheckB, &QCheckBox::clicked, this, [this] { OnClickRsLowLightCheckB(); });
  connect(fRSerieEdit, &QLineEdit::textEdited, this, [this] {
    // Typing may go beyond the usual range: the limit is set again at the refresh. The default bit is cleared only
    // when the typed value is read back (StoreRshRs), not at each keystroke: a text then refused is given back,
    // and the module would be left flagged as set by hand while it holds the default value.
    if (auto* b = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kMPRSerieId))) b->SetValMax(1000);
  });
  // The default boxes of RShunt_0 and of the recombination are bound to no variable: their click makes them the
  // sender of the refresh, which sets the default and shows the box again as the module's bit says.
  for (QCheckBox* box : {fRSh0CheckB, fRecombCheckB})
    connect(box, &QCheckBox::clicked, this, [this, box] { fController.ControlExit(box); });
  connect(fRShFitBtn, &QPushButton::clicked, this, [this] { OnClickRshuntFit(true); });
  // As with the other click handlers, the work is done in the module first and the page is redrawn
  // from it afterwards, so the ticked state seen by the user comes from the flags and not from the
  // click.
  connect(fAdjustD2MuTauCheckB, &QCheckBox::clicked, this, [this] { OnCliclAdjustD2MuTau(); });
  connect(fSetStdModelBtn, &QPushButton::clicked, this, [this] { OnClickSetStandardModel(); });
  connect(fShowOptimBtn, &QPushButton::clicked, this, [this] {
    if (OnShowOptimization) OnShowOptimization();
  });
  // Entering the shunt sub-page with at least two measured points recomputes the fit for display,
  // without writing it into the model's parameters. Testing the count here also spares the user
  // the warning about missing points, which OnClickRshuntFit would give when fewer exist.
  connect(fSubPages, &QTabWidget::currentChanged, this, [this] {
    if (fSubPages->currentWidget() == fRShuntExpTab && fModule.RpMesure && fModule.RpMesure->NPtsEff > 1)
      OnClickRshuntFit(false);
    // The recombination term's range and default follow the resistances, which the other sub-pages may have
    // changed since.
    if (fSubPages->currentWidget() == fRecombTab)
      if (auto* b = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kMPRecombId))) {
        b->SetValMin(0);
        b->SetValMax(fModule.CalculD2MuTauMax());
        // The default is replaced along with the range, as it too is computed from the module's
        // present state; the one held by the binding may date from before the resistances were
        // changed.
        b->SetDefault(b->DefaultCtrl(), fModule.D2muTauDefault(false));
      }
    // Without this the sub-page just entered could take an old control as the cause of the
    // refresh: with the RShunt_0 edit still the sender, StoreRShuntExp would clear the default
    // flag although nothing was typed.
    fController.ClearActualSender();
    AskRefresh();
  });
  // Press, move and release together form the drag of a measured point; fButtonDown and
  // fNoPointDrag carry its state from one to the next.
  fRShuntImage->OnPress = [this](bool r, int x, int y) { RShuntImageMouseDown(r, x, y); };
  fRShuntImage->OnMove = [this](int x, int y) { RShuntImageMouseMove(x, y); };
  fRShuntImage->OnRelease = [this] { RShuntImageMouseUp(); };
}

// Defined in this file, where the plot classes are fully known, so that the unique_ptr members can
// delete their plots.
TModelParamsPage::~TModelParamsPage() = default;

// The control that caused the current refresh, as the controller recorded it. This is not
// QObject::sender(), which tells the emitter of a Qt signal and knows nothing of the binding
// controller.
QWidget* TModelParamsPage::Sender() const { return fController.ActualSender(); }

void TModelParamsPage::DefVar() {
  fSubPages->setCurrentIndex(StartSubPage);
  TPVModule& m = fModule;
  // On opening, the two default flags are set again from the values, provided the module is valid
  // and its check ends in an information or a warning. A shunt of 305 ohm beside a default of 300
  // counts as default and one of 310 does not, as the difference must be under 10; for the series
  // resistance the tolerance is 0.004 ohm. With any other outcome the flags stay as they were
  // loaded.
  if (m.IsValidModel()) {
    const tErrorRec rec = m.VerifPVModule({}, ecNone);
    const tErrorSeverity s = GetErrorSeverity(rec.ErrCode);
    if (s == esInfo || s == esWarning) {
      m.SetRShuntDefault(std::fabs(m.Rshunt - m.RshuntDef) < 10);
      m.SetRSerieDefault(std::fabs(m.Rserie - m.RserieDef) < 0.004);
    }
  }
  // The values before the next change. ApplyRShuntDefault needs the old shunt resistance to scale
  // RShunt_0 in proportion, so they must be set before a click can arrive.
  RShuntLast = m.Rshunt;
  RSerieLast = m.Rserie;
  TTransferController& c = fController;
  // The limits given here for the two resistances are starting values. StoreRshRs replaces them
  // with limits taken from the module, and typing into the series resistance widens its range
  // until the next refresh.
  c.AddRecReal(kMPRShuntId, 6, 0, 10, 100000, 1, m.Rshunt, fRShuntEdit, tcoForceMinMaxNoMsg);
  c.AddRecReal(kMPRSerieId, 6, 3, 0.01, 50, 1, m.Rserie, fRSerieEdit, tcoForceMinMaxNoMsg);
  c.AddRecBit(kMPRsLowLightId, kPVMAskRsFromLowLight, m.Calcul, fRsLowLightCheckB);
  // Three radio buttons share one variable, each standing for one value of it. StoreRshRs hands
  // that value unchanged to the plot as its PlotType, so the numbers here must stay those the plot
  // expects.
  c.AddRecInt(kMPPlotIVId, 1, fPlotType, fPlotIV);
  c.AddRecInt(kMPPlotPVId, 2, fPlotType, fPlotPV);
  c.AddRecInt(kMPPlotEffId, 5, fPlotType, fPlotEff);
  c.AddRecReal(kMPRSh0Id, 6, 0, 0, 0, 1, m.RShunt_0, fRSh0Edit);
  auto* exp = c.AddRecReal(kMPRShuntExpId, 6, 1, 0, 0, 1, m.RShuntExp, fRShuntExpEdit);
  // This default box is handled by the controller itself, which is given both the box and the
  // default value. The box of RShunt_0 has no such binding, because its default is computed from
  // the module, and is handled in StoreRShuntExp.
  c.SetDefault(exp, fRShuntExpCheckB, GlobalParams().GetVal(pi_RshExpdefault, 5.5));
  // RShMes and GIncMes are fields of the page and not of the module: they hold the selected
  // point's resistance and irradiance while these are edited. StoreRShuntExp copies them into the
  // point, and the arrows change them in steps of 10.
  c.AttachUpDown(c.AddRecReal(kMPRShPtId, 6, 0, 0, 0, 1, RShMes, fRShuntPtEdit), fRShUp, fRShDown, 10);
  c.AttachUpDown(c.AddRecReal(kMPGIncPtId, 6, 0, 0, 0, 1, GIncMes, fGIncidPtEdit), fGIncUp, fGIncDown, 10);
  // Recombination, spectral, temperature, explicit and CPV parameters.
  c.AddRecReal(kMPRecombId, 6, 2, 0, m.D2MuTauMax, 1, m.D2MuTau, fRecombEdit, tcoElimRounded);
  c.AddRecReal(kMPmuPmppD2Id, 6, 2, 0, 0, 1, m.muPMaxD2mt, fmuPmppD2Edit);
  for (int k = 0; k < 4; ++k) c.AddRecInt(kMPVocPlotId + k, k + 1, TypeVcoPlot, fVcoRadio[k]);
  // The recombination sub-page edits its own copy of the required Pmpp coefficient, started here
  // from the module's value. StoreRecomb writes it back to muPMaxReq when the user edits it, and
  // shows the model's own coefficient in it while no adjustment is asked for.
  m.muPMaxD2mt = m.muPMaxReq;
  c.AddRecBit(kMPSpectralId, kPVMSpectralCorr, m.Calcul, fSpectralCheckB);
  c.AddRecReal(kMPAirMassId, 6, 2, 0, 0, 1, m.AirMassRef, fAirMassRefEdit);
  // A module specified at standard test conditions has its reference air mass fixed at 1.5 by that
  // standard, so the value is imposed and the edit closed. For another reference the user's value
  // is kept.
  const bool stc = m.IsSTCRef();
  fAirMassRefLabel->setEnabled(!stc);
  fAirMassRefEdit->setEnabled(!stc);
  if (stc) m.AirMassRef = 1.5;
  c.AddRecBit(kMPTempCoeffId, kPVMCorrMuGamma, m.Calcul, fTempCoeffCheckB);
  auto* mu = c.AddRecReal(kMPmuPMaxId, 6, 3, GlobalParams().GetVal(pi_muPmppMin, -0.6),
                          GlobalParams().GetVal(pi_muPmppMax, 0), 1, m.muPMaxReq, fmuPMaxEdit, tcoForceMinMaxNoMsg);
  c.SetDefault(mu, fmuPMaxCheckB, GlobalParams().GetVal(pi_muPmppReqDefault, -0.4));
  // Decimals, multipliers and addresses are matched by position with the nine edits of the
  // explicit sub-page. The multiplier 100 goes with the units in per cent: a stored 0.002 per K is
  // shown as 0.20 % / K. The saturation current and gamma itself are shown as they are stored.
  double* expl[9] = {&m.I0Ref, &m.muIoref_G, &m.muRp_T, &m.muRs_G, &m.muRs_T, &m.Gamma, &m.muGamma_G, &m.muGamma_T,
                     &m.muGamma_T2};
  static constexpr int kExplDec[9] = {0, 2, 2, 2, 2, 2, 2, 3, 3};
  static constexpr double kExplMult[9] = {1, 100, 100, 100, 100, 1, 100, 100, 100};
  for (int k = 0; k < 9; ++k) c.AddRecReal(kMPIoId + k, 6, kExplDec[k], 0, 0, kExplMult[k], *expl[k], fExplEdits[k]);
  c.AddRecBit(kMPCPVUseId, kPVMCPVUFactor, m.Calcul, fUsesCPVCheckB);
  static constexpr int kCPVDec[12] = {3, 3, 2, 2, 3, 3, 2, 2, 3, 3, 0, 2};
  for (int k = 0; k < 12; ++k)
    c.AddRecReal(kMPCPVFirstId + k, 6, kCPVDec[k], 0, 0, 1, m.ConcParams[static_cast<size_t>(k + 1)], fCPVEdits[k]);
  // The graph of the Voc coefficient is the one chosen at each opening, whatever was looked at
  // before.
  TypeVcoPlot = 2;
}

// Shows the sub-pages that apply to the module. Tabs are hidden and not removed, so their numbers
// stay valid for SetTextLanguage. With external parameters the explicit sub-page takes the place
// of the recombination, spectral and temperature ones; the CPV sub-page depends on concentration
// alone, and the first two sub-pages are left as they are.
void TModelParamsPage::ShowSubPages() {
  TPVModule& m = fModule;
  const bool expl = m.CalculBit(kPVMExternalParams);
  fSubPages->setTabVisible(fSubPages->indexOf(fRecombTab), m.UsesRecombD2MuTau() && !expl);
  fSubPages->setTabVisible(fSubPages->indexOf(fSpectralTab), m.IsAmorphous() && !expl);
  fSubPages->setTabVisible(fSubPages->indexOf(fTempCoeffTab), !expl);
  fSubPages->setTabVisible(fSubPages->indexOf(fExplTab), expl);
  fSubPages->setTabVisible(fSubPages->indexOf(fCPVTab), m.IsConcentrating());
}

// The technology, the concentration flag or the resistances may have changed while another page
// was shown, so the visible tabs and the range of the recombination term are worked out again on
// entry. The cast gives null when there is no edit binding to adjust, and the range is then left
// alone.
void TModelParamsPage::OnEnter() {
  ShowSubPages();
  TPVModule& m = fModule;
  if (auto* b = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kMPRecombId))) {
    b->SetValMin(0);
    b->SetValMax(m.CalculD2MuTauMax());
  }
}

void TModelParamsPage::StoreVar() {
  TPVModule& m = fModule;
  // A module without commercial data keeps the previous text of the label; the pointer must be
  // tested.
  if (m.Commercial) fCommentLabel->setText(QString::fromStdString(m.Commercial->Manuf_Model()));
  // The Sandia flag is noted before it is cleared for the refresh, and put back near the end of
  // this method. The store methods and the redraws between the two points therefore compute with
  // the one-diode model even for a Sandia module.
  const bool sandia = m.UsesSandiaModel();
  fParamsForTarvikLabel->setVisible(sandia);
  // Every value shown comes from the one-diode model.
  m.SetCalculBit(kPVMUsesSandia, false);
  QWidget* tab = fSubPages->currentWidget();
  // Only the shown sub-page is stored, because these methods do more than display: they change
  // flags and recompute the model. Running StoreTempCoeff while another tab is open, for instance,
  // would reset gamma's coefficient or the recombination flags from a place the user is not
  // looking at.
  if (tab == fRshRsTab) StoreRshRs();
  if (tab == fRShuntExpTab) StoreRShuntExp();
  if (tab == fRecombTab) StoreRecomb();
  if (tab == fTempCoeffTab) StoreTempCoeff();
  if (tab == fExplTab) StoreExplicit();
  if (tab == fCPVTab) StoreCPV();
  if (tab == fSpectralTab) {
    if (!fSpectralPlot) {
      fSpectralPlot = std::make_unique<TSpectralCorrPlot>(m);
      fSpectralImage->SetPlot(fSpectralPlot.get());
    }
    fSpectralImage->Redraw();
  }
  StoreDatabaseUpdate();
  // Every path through this method has to reach this line. A return added further up would leave a
  // Sandia module switched to the one-diode model for the rest of the program.
  m.SetCalculBit(kPVMUsesSandia, sandia);
  // Taken after the sub-page has done its work, so that they hold the values the user now sees,
  // which are the old ones for the next change.
  RShuntLast = m.Rshunt;
  RSerieLast = m.Rserie;
}

void TModelParamsPage::StoreDatabaseUpdate() {
  // The parameter is a real number used as a switch, hence the comparison with 0.5 instead of a
  // test for equality. When it is off, the method stops before computing anything for the hidden
  // group.
  const bool shown = GlobalParams().GetVal(pi_DBToolsShow, 0.0) > 0.5;
  fDatabaseUpdateGroup->setVisible(shown);
  if (!shown) return;
  TPVModule& m = fModule;
  fDebugMuPmppLimit->setText(m.IsValidModel() ? ComponentNumUnit(m.muPmppReverseSignTemper(), 1, uiDegC)
                                              : UiText("N_A", toCapital));
  // The ratio in per cent: with Rserie at 0.3 ohm and a maximum of 0.4 it reads 75.0 %. The test
  // on RSMax avoids a division by zero for a model that has no maximum yet.
  fDebugRsRsMax->setText(m.RSMax > 0 ? ComponentNum(100.0 * m.Rserie / m.RSMax, 1) + QStringLiteral(" %")
                                     : UiText("N_A", toCapital));
}

void TModelParamsPage::StoreRshRs() {
  TPVModule& m = fModule;
  QWidget* s = Sender();
  fRsLowLightCheckB->setVisible(m.NRelEfficValid() > 3);
  // The tick stays only while the module's series resistance is still the one the low-light
  // efficiencies give, within 0.004 ohm. For a fitted 0.350, a value of 0.352 keeps it and 0.360
  // clears it. The fit is run on a copy, so that nothing it may write reaches the module being
  // shown. The flag and the box are cleared together, since the flag is bound to the box and would
  // bring the tick back.
  if (m.NRelEfficValid() >= 3) {
    TPVModule probe;
    probe.CopyInst(m);
    const double rsLL = probe.RSerieDefault_LowLight(false, true);
    if (std::fabs(rsLL - m.Rserie) > 0.004) {
      PVModelSetChecked(fRsLowLightCheckB, false);
      m.SetCalculBit(kPVMAskRsFromLowLight, false);
    }
  } else if (m.AskRsFromLowLight()) {
    // With fewer than three valid efficiencies there is nothing to fit the resistance on, so the
    // request is withdrawn.
    m.SetCalculBit(kPVMAskRsFromLowLight, false);
    PVModelSetChecked(fRsLowLightCheckB, false);
  }
  // A typed shunt or series resistance is no longer the default once it is read back changed.
  if (s == fRShuntEdit && fController.HasVariableChanged(kMPRShuntId)) m.SetRShuntDefault(false);
  if (s == fRSerieEdit && fController.HasVariableChanged(kMPRSerieId)) {
    m.SetRSerieDefault(false);
    // Under 0.01 ohm or above its maximum the model has no solution: said, and brought just under the maximum.
    if (PVModelTellRSerieLimits(this, fRSerieEdit->text(), m.Rserie, m.RSMax)) fController.StoreVariables();
  }
  // The model is solved again before the labels below are filled: the maximum resistance, the
  // saturation current and gamma all depend on the two resistances and would otherwise be shown
  // from the previous solution.
  if (s == fRShuntEdit || s == fRShuntCheckB || s == fRSerieEdit || s == fRSerieCheckB) (void)m.SetFullModele();
  // The boxes show whether the module follows its defaults (its flags), not whether the values lie near them: a
  // ticked box means the value is given back at each change of the datasheet, which a typed value close to the
  // default does not get.
  PVModelSetChecked(fRShuntCheckB, m.UsesRshuntDefault());
  PVModelSetChecked(fRSerieCheckB, m.UsesRSerieDefault());
  const QString ohm = QStringLiteral(" ") + ComponentUnit(uiOhm);
  // The maximum told to the user lies half a per cent under RSMax, so that entering the displayed
  // figure stays below the real limit: an RSMax of 0.400 ohm is shown as 0.398.
  fRSerieMaxVLabel->setText(ComponentNum(0.995 * m.RSMax, 3) + ohm);
  fRSerieAppVLabel->setText(ComponentNum(m.RSerieApparent(m.GRef, m.TRef), 2) + ohm);
  // Large currents get one decimal and small ones three: 35.27 nA reads 35.3, while 0.512 nA keeps
  // its three digits.
  fDiodeSaturVLabel->setText(ComponentNum(m.I0Ref, m.I0Ref > 20 ? 1 : 3) + QStringLiteral(" nA"));
  fGammaVLabel->setText(ComponentNum(m.Gamma, 2));
  // An undefined or zero coefficient leaves the place beside gamma empty. Otherwise the sign is
  // written apart from the absolute value, to read as a sum with gamma's value: -0.012 becomes "-
  // 0.012/K".
  if (IsPVUndef(m.muGamma) || std::fabs(m.muGamma) < 1e-9)
    fMuGammaLabel->clear();
  else
    fMuGammaLabel->setText(QString(m.muGamma >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral(" ") +
                           ComponentNum(std::fabs(m.muGamma), 3) + QStringLiteral("/K"));
  fMuVcoVLabel->setText(ComponentNum(m.GetmuVoc_mV(1000, 25), 1) + QStringLiteral(" mV/") + ComponentUnit(uiDegC));
  // Set after the model is solved, because the lowest shunt resistance depends on the module's
  // state at that moment.
  if (auto* b = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kMPRShuntId))) {
    b->SetValMin(m.RShuntMin(true));
    b->SetValMax(100000);
  }
  if (auto* b = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(kMPRSerieId))) {
    // This ends the wide range that typing opened. The upper limit is twice the model's maximum
    // but at least 1 ohm: an RSMax of 0.4 gives 1.0 and one of 0.8 gives 1.6. Since the limit lies
    // above RSMax, it does not by itself ensure that the model has a solution.
    b->SetValMin(0.01);
    b->SetValMax(std::max(2 * m.RSMax, 1.0));
  }
  // An efficiency needs an area to divide by, so without one the choice is closed and the label
  // under it carries the reason as its tool tip. The tip is emptied again once an area is given.
  const bool area = m.ModuleAreaEff() >= 1e-9;
  fPlotEff->setEnabled(area);
  fPlotEffDummy->setToolTip(area ? QString() : QString::fromStdString(GetErrorMessage(ewPAN_Area_NotDefined)));
  fModelPlot->Settings.PlotType = fPlotType;
  // An invalid module is not drawn; the image is simply not asked to redraw until the parameters
  // form a model again.
  if (m.IsValidModel()) fModelImage->Redraw();
}

void TModelParamsPage::StoreRShuntExp() {
  TPVModule& m = fModule;
  QWidget* s = Sender();
  // A click on the box always means "take the default", whichever way Qt has toggled it. The
  // default is left by typing a value or by applying the fit, and the box is then set again from
  // the flag.
  if (s == fRSh0CheckB) {
    m.SetCalculBit(kPVMRSh0Default, true);
    m.RShunt_0 = m.RShunt_0Default();
  } else if (s == fRSh0Edit) {
    m.SetCalculBit(kPVMRSh0Default, false);
  }
  PVModelSetChecked(fRSh0CheckB, m.UsesRsh0Default());
  // Points are numbered from 1, so 0 means that none is selected, and the controls that edit a
  // point are closed.
  const bool sel = fNoPointDrag > 0;
  for (QWidget* w : {static_cast<QWidget*>(fGIncPtLabel), static_cast<QWidget*>(fGIncidPtEdit),
                     static_cast<QWidget*>(fGIncUp), static_cast<QWidget*>(fGIncDown),
                     static_cast<QWidget*>(fRShPtLabel), static_cast<QWidget*>(fRShuntPtEdit),
                     static_cast<QWidget*>(fRShUp), static_cast<QWidget*>(fRShDown)})
    w->setEnabled(sel);
  fRShNPtsLabel->setVisible(m.RpMesure != nullptr);
  if (m.RpMesure) {
    // This is how the edits and arrows move a point: the page's two fields are written into the
    // selected one at every refresh. Whoever selects a point must therefore load these fields from
    // it before asking for a refresh, or it would receive the values of the point selected before.
    // The number is checked against the count, in case the profile holds fewer points.
    if (sel && fNoPointDrag <= m.RpMesure->NPtsEff) {
      m.RpMesure->P(fNoPointDrag).X = GIncMes;
      m.RpMesure->P(fNoPointDrag).Y = RShMes;
    }
    fRShNPtsLabel->setText(QString::number(m.RpMesure->NPtsEff) + QStringLiteral(" ") + UiText("PtsDefined").trimmed());
  }
  fRShuntPlot->NoPointDrag = fNoPointDrag;
  fRShuntImage->Redraw();
}

void TModelParamsPage::StoreRecomb() {
  TPVModule& m = fModule;
  QWidget* s = Sender();
  // The recombination term has three origins, told by two flags: its default, a value typed by
  // hand with both flags off, or an adjustment to a required Pmpp coefficient. The branches here
  // never leave both flags on. D2muTauDefault is called in the same way for the default and the
  // adjustment, so the flags and the required coefficient are put in place before it.
  if (s == fRecombCheckB) {
    m.SetCalculBit(kPVMD2MuTauDefault, true);
    m.SetCalculBit(kPVMThinFilmD2MuTau, false);
    m.D2MuTau = m.D2muTauDefault(false);
  } else if (s == fRecombEdit) {
    m.SetCalculBit(kPVMThinFilmD2MuTau, false);
    m.SetCalculBit(kPVMD2MuTauDefault, false);
  } else if (s == fmuPmppD2Edit) {
    m.SetCalculBit(kPVMThinFilmD2MuTau, true);
    m.SetCalculBit(kPVMD2MuTauDefault, false);
    m.muPMaxReq = m.muPMaxD2mt;
    m.D2MuTau = m.D2muTauDefault(false);
  }
  // A changed term changes the whole solution, so the model is solved before the reached
  // coefficient is checked and before the graph is drawn.
  if (s == fRecombCheckB || s == fRecombEdit || s == fmuPmppD2Edit || s == fAdjustD2MuTauCheckB) (void)m.SetFullModele();
  const bool adjusted = m.CalculBit(kPVMThinFilmD2MuTau);
  if (adjusted && (s == fmuPmppD2Edit || s == fAdjustD2MuTauCheckB)) {
    // The coefficient actually reached is computed between one degree under and one over the
    // reference temperature, then compared with the request. Asking for -0.10 and reaching -0.13
    // brings the message; a gap of 0.005 passes silently. The check is tied to the two controls
    // that ask for the adjustment, so later refreshes do not repeat the message.
    m.muPMax = m.CalculmuPMax(m.GRef, m.TRef - 1, m.TRef + 1);
    if (std::fabs(m.muPMax - m.muPMaxReq) > 0.01) {
      const QString pc = QStringLiteral(" ") + ComponentUnit(uiPCent);
      UiMessages().Tell(this,
                        UiText("TheReqValueOfMuPmpp") + QStringLiteral(" = ") + ComponentNum(m.muPMaxReq, 2) + pc +
                            UiText("CannotBeReached") + QStringLiteral(". \n") + UiText("TheMinimalMuPmpp") +
                            QStringLiteral(" ") + ComponentNum(m.muPMax, 2) + pc + QStringLiteral(". \n\n") +
                            UiText("TryIncreaseRshunt") + QStringLiteral("\n") + UiText("YouMayAlsoActOnMuGamma"),
                        UiText("Warning"), mtWarning);
    }
  }
  // While no adjustment is asked for, the closed edit shows the coefficient the model gives by
  // itself, computed over 24 to 26 °C at 1000 W/m².
  if (!adjusted) m.muPMaxD2mt = m.CalculmuPMax(1000, 24, 26);
  fmuPmppD2Edit->setEnabled(adjusted);
  PVModelSetChecked(fRecombCheckB, m.UsesD2MuTauDefault());
  PVModelSetChecked(fAdjustD2MuTauCheckB, adjusted);
  fD2MuTauMaxLabel->setText(QStringLiteral("(") + UiText("MaximumValue", toCapital) + QStringLiteral(" ") +
                            ComponentNum(m.CalculD2MuTauMax(), 2) + QStringLiteral(" ") + UiText("OnePerVolt") +
                            QStringLiteral(")"));
  fVcoPlot->TypePlot = TypeVcoPlot;
  fRecombImage->Redraw();
}

void TModelParamsPage::StoreTempCoeff() {
  TPVModule& m = fModule;
  // Keeps the value as the user entered it, apart from muPMaxReq, which the branch without
  // correction overwrites.
  if (Sender() == fmuPMaxEdit) m.muPMaxReqIN = m.muPMaxReq;
  const bool corr = m.UsesCorrmuGamma();
  // The correction on gamma and the adjustment of the recombination term both aim at the same Pmpp
  // coefficient, so switching this one on withdraws the flags of the other. Gamma's coefficient is
  // then solved from the required value.
  if (corr) {
    m.SetCalculBit(kPVMD2MuTauDefault, false);
    m.SetCalculBit(kPVMThinFilmD2MuTau, false);
    m.muGamma = m.muGamma_Pmax(m.TRef, m.muPMaxReq);
  } else {
    // Gamma's coefficient must be zero before the Pmpp coefficient is computed, or the result
    // would still contain the correction just switched off. The requirement then takes the
    // computed value, so the closed edit shows what the bare model gives, and switching the
    // correction on again starts from there.
    m.muGamma = 0;
    m.muPMax = m.CalculmuPMax(m.GRef, m.TRef - 1, m.TRef + 1);
    m.muPMaxReq = m.muPMax;
  }
  for (QWidget* w : {static_cast<QWidget*>(fmuPMaxLabel), static_cast<QWidget*>(fmuPMaxSTCLabel),
                     static_cast<QWidget*>(fmuPMaxEdit), static_cast<QWidget*>(fmuPMaxULabel),
                     static_cast<QWidget*>(fmuGammaCoeffLabel), static_cast<QWidget*>(fmuGammaVLabel)})
    w->setEnabled(corr);
  fmuPMaxDefaultLabel->setVisible(corr);
  fmuPMaxCheckB->setVisible(corr);
  // Shown in per cent of gamma's unit: a stored -0.0005 reads -0.050.
  fmuGammaVLabel->setText(ComponentNum(100 * m.muGamma, 3) + QStringLiteral(" ") + ComponentUnit(uiPCent) + QStringLiteral("/") +
                          ComponentUnit(uiDegC));
  // The warning for amorphous modules, whose recombination term already gives their temperature behaviour.
  fInfos[13]->setVisible(m.UsesRecombD2MuTau());
  // Made on the first visit and kept afterwards; later refreshes only redraw it.
  if (!fTempPlot) {
    fTempPlot = std::make_unique<TTempCoeffPlot>(m);
    fTempCoeffImage->SetPlot(fTempPlot.get());
  }
  fTempCoeffImage->Redraw();
}

void TModelParamsPage::StoreExplicit() {
  // Fills in the values that this sub-page shows without letting them be edited; the nine editable
  // parameters are written by the controller through their bindings.
  TPVModule& m = fModule;
  fPhotoGVLabel->setText(ComponentNum(m.IPhRef, 2) + QStringLiteral(" ") + ComponentUnit(uiA) + QStringLiteral(" / ") +
                         ComponentUnit(uiW_m2));
  fPhotoTVLabel->setText(ComponentNum(m.MuISC, 1) + QStringLiteral(" ") + ComponentUnit(uimA) + QStringLiteral(" / ") +
                         ComponentUnit(uiDegC));
  fRshExplVLabel->setText(ComponentNum(m.Rshunt, 0) + QStringLiteral(" ") + ComponentUnit(uiOhm));
  fRsh0ExplVLabel->setText(ComponentNum(m.RShunt_0, 0) + QStringLiteral(" ") + ComponentUnit(uiOhm));
  fRsExplVLabel->setText(ComponentNum(m.Rserie, 2) + QStringLiteral(" ") + ComponentUnit(uiOhm));
}

void TModelParamsPage::StoreCPV() {
  TPVModule& m = fModule;
  // The three weights share a total of one, so the last is derived from the other two: 0.5 for the
  // DNI and 0.3 for the air mass leave 0.2 for the temperature. Its edit is closed, because a
  // typed value would be replaced here at the next refresh.
  m.ConcParams[12] = 1 - m.ConcParams[4] - m.ConcParams[8];
  fCPVEdits[11]->setEnabled(false);
  for (int k = 0; k < 3; ++k) {
    if (!fCPVPlots[k]) {
      fCPVPlots[k] = std::make_unique<TCPVUtilisFactorPlot>(m);
      // The same plot class draws all three corrections; NoCorr, from 1 to 3, tells it which one,
      // in the order of the groups above the images.
      fCPVPlots[k]->NoCorr = k + 1;
      fCPVImages[k]->SetPlot(fCPVPlots[k].get());
    }
    fCPVImages[k]->Redraw();
  }
}

// Gives the shunt resistance back to its default after asking the user, and tells whether that was
// done. A refusal returns before the module is touched. aRShuntLast is the resistance before the
// change, used both for the question and for scaling RShunt_0.
bool ApplyRShuntDefault(TPVModule& bModule, double aRShuntLast) {
  TPVModule& m = bModule;
  const double def = m.RShuntDefault();
  const int r = m.AskUserForRShuntModif(aRShuntLast, def);
  if (r != 1 && r != 6) return false;
  m.RshuntDef = def;
  m.SetRShuntDefault(true);
  // RShunt_0 either follows its own default or keeps its ratio to the shunt resistance. This has
  // to come after SetRShuntDefault, since Rshunt must hold the new value by now: going from 300 to
  // 400 ohm takes an RShunt_0 of 1200 to 1600. An old value of zero gives no ratio, and RShunt_0
  // is then left as it is.
  if (m.UsesRsh0Default()) {
    m.Rshunt_0Def = m.RShunt_0Default();
    m.SetRSh0Default(true);
  } else if (std::fabs(aRShuntLast) > 1e-9) {
    m.RShunt_0 = m.RShunt_0 * m.Rshunt / aRShuntLast;
  }
  // The highest possible series resistance moves with the shunt, so it is renewed before the model
  // is computed.
  m.RSMax = m.CalculRSMax_Vco();
  (void)m.CalculModele(false, false, m.UsesCorrmuGamma());
  return true;
}

// Gives the series resistance back to its default once the user accepts the efficiencies that go
// with it, and tells whether that was done. The default and the low-light fit are two exclusive
// origins of the value, so accepting one withdraws the request for the other.
bool ApplyRSerieDefault(TPVModule& bModule) {
  TPVModule& m = bModule;
  const int r = m.AskUserForRelEffic(m.RelEfficDefault());
  if (r != 1 && r != 6) return false;
  m.SetRSerieDefault(true);
  m.SetCalculBit(kPVMAskRsFromLowLight, false);
  return true;
}

// The refresh is asked for whatever the user answered. Qt has already toggled the box by the time
// this runs, so after a refusal it is the refresh that shows it again as the module's flag says.
void TModelParamsPage::OnClickRShuntCheck() {
  (void)ApplyRShuntDefault(fModule, RShuntLast);
  fController.SetActualSender(fRShuntCheckB);
  AskRefresh();
}

// Naming the box as the sender makes StoreRshRs solve the model again; without it the refresh
// would show the new resistance beside derived values of the old one.
void TModelParamsPage::OnClickRSerieCheck() {
  (void)ApplyRSerieDefault(fModule);
  fController.SetActualSender(fRSerieCheckB);
  AskRefresh();
}

void TModelParamsPage::OnClickRsLowLightCheckB() {
  TPVModule& m = fModule;
  // Unticking the box, or ticking it with too few efficiencies, is left to the normal read-back of
  // the binding, and the series resistance keeps its value. StoreRshRs then clears a request that
  // has no efficiencies to rest on.
  if (m.NRelEfficValid() < 3 || !fRsLowLightCheckB->isChecked()) {
    fController.ControlExit(fRsLowLightCheckB);
    return;
  }
  // The value now comes from the fit, so it no longer counts as the default. The refresh that
  // follows compares the module with the same fit and keeps the tick because the two agree.
  m.SetCalculBit(kPVMAskRsFromLowLight, true);
  m.SetRSerieDefault(false);
  m.Rserie = m.RSerieDefault_LowLight(true, true);
  fController.SetActualSender(fRsLowLightCheckB);
  AskRefresh();
}

// Fits RShunt_0 and the exponential parameter on the measured points. Called when the sub-page is
// entered, it stores the result in RP0Fit and RPExpFit alone; called from the button, it also
// makes the result the module's parameters.
void TModelParamsPage::OnClickRshuntFit(bool aFromButton) {
  TPVModule& m = fModule;
  if (!m.RpMesure) return;
  // The fit has two unknowns, so it needs two points at least.
  if (m.RpMesure->NPtsEff < 2) {
    UiMessages().Tell(this, UiText("PleaseDef2Rshunt") + QStringLiteral(". "), UiText("Warning"), mtWarning);
    return;
  }
  const TRShuntExpFit fit = FitRShuntExp(m);
  m.RP0Fit = fit.RP0;
  m.RPExpFit = fit.RPExp;
  if (aFromButton) {
    m.RShunt_0 = m.RP0Fit;
    m.RShuntExp = m.RPExpFit;
    // The fitted RShunt_0 is no longer the computed default. The sender is set to the button for
    // the same reason: StoreRShuntExp must not take the refresh for a click on the default box,
    // which would overwrite the fit.
    m.SetCalculBit(kPVMRSh0Default, false);
    m.SetModifBit(0);
    fController.SetActualSender(fRShFitBtn);
    AskRefresh();
  }
}

// Selects, adds or removes a measured point. The left button takes the point under the mouse and
// starts dragging it, or drops the selection on an empty place; the right button removes the point
// under the mouse, or adds one on an empty place and lets it be dragged at once.
void TModelParamsPage::RShuntImageMouseDown(bool aRight, int aX, int aY) {
  TPVModule& m = fModule;
  TRShuntPlot& plot = *fRShuntPlot;
  // The known point under the mouse, within about a millimetre.
  int hit = 0;
  if (m.RpMesure && plot.AxeX && plot.AxeY) {
    // The search starts from 5 pixels and keeps the nearest point: of two at 3 and 4.2 pixels the
    // first is taken, and one at exactly 5 is not reached. The distance is measured on the screen,
    // because irradiance and resistance have different scales.
    double best = 5;
    for (int32_t i = 1; i <= m.RpMesure->NPtsEff; ++i) {
      const double dx = plot.AxeX->ValPixS(m.RpMesure->P(i).X, false) - aX;
      const double dy = plot.AxeY->ValPixS(m.RpMesure->P(i).Y, false) - aY;
      const double d = std::hypot(dx, dy);
      if (d < best) {
        best = d;
        hit = i;
      }
    }
  }
  fNoPointDrag = hit;
  // Taking hold of a point, adding or removing one makes the earlier fit out of date, so its
  // result is erased. A left click on an empty place changes no point and keeps it.
  if (hit > 0 || aRight) {
    m.RP0Fit = 0;
    m.RPExpFit = 0;
    m.SetModifBit(0);
  }
  if (aRight && hit == 0) {
    if (!m.RpMesure) m.RpMesure = std::make_unique<TProfile>(3, 10);
    // Ten points at most: with nine defined another is accepted, and with ten the message is given
    // instead.
    if (m.RpMesure->NPtsEff < 10) {
      double x = 0, y = 0;
      plot.DataAt(aX, aY, x, y);
      m.RpMesure->AddPoint(x, y);
      // The new point is selected under the last number, and its coordinates are loaded into the
      // page's fields for the refresh below, which writes these fields back into the selected
      // point.
      fNoPointDrag = m.RpMesure->NPtsEff;
      GIncMes = x;
      RShMes = y;
      fButtonDown = true;
    } else {
      UiMessages().Tell(
          this,
          UiText("YouCantDefineMoreThan").replace(QStringLiteral("{1}"), QStringLiteral("10 ") + UiText("Points")) +
              QStringLiteral("  ! "),
          UiText("Warning"), mtWarning);
    }
  } else if (aRight && hit > 0) {
    m.RpMesure->ElimPoint(hit);
    // The number no longer stands for the removed point, so the selection and the drag end here;
    // otherwise the refresh would write the old coordinates into whichever point now has that
    // number.
    fNoPointDrag = 0;
    fButtonDown = false;
  } else {
    fButtonDown = hit > 0;
    if (hit > 0) {
      // Loaded before the refresh, so that selecting a point gives it back its own coordinates and
      // not those of the previous selection.
      GIncMes = m.RpMesure->P(hit).X;
      RShMes = m.RpMesure->P(hit).Y;
    }
  }
  // With the image as the sender, StoreRShuntExp touches neither the value nor the flag of
  // RShunt_0 and only updates the points and the graph.
  fController.SetActualSender(fRShuntImage);
  AskRefresh();
  if (fButtonDown) {
    // The point held tells its irradiance and resistance beside the mouse while it is dragged.
    delete fMouseLabel;
    fMouseLabel = new QLabel(fRShuntImage);
    fMouseLabel->setObjectName(QStringLiteral("RShuntMouseLabel"));
    fMouseLabel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128); color: black;"));
    fMouseLabel->resize(100, 30);
    // Run once by hand to write and place the label before the mouse has moved.
    RShuntImageMouseMove(aX, aY);
  }
}

void TModelParamsPage::RShuntImageMouseMove(int aX, int aY) {
  // Moves also arrive when no point is held, and these are ignored.
  if (!fButtonDown || fNoPointDrag <= 0 || !fModule.RpMesure) return;
  double x = 0, y = 0;
  fRShuntPlot->DataAt(aX, aY, x, y);
  GIncMes = x;
  RShMes = y;
  // The point is written directly, since no full refresh is made while dragging.
  if (fNoPointDrag <= fModule.RpMesure->NPtsEff) {
    fModule.RpMesure->P(fNoPointDrag).X = x;
    fModule.RpMesure->P(fNoPointDrag).Y = y;
  }
  if (fMouseLabel != nullptr) {
    fMouseLabel->setText(UiText("GIncid") + QStringLiteral("=") + ComponentNum(GIncMes, 0) + QLatin1Char(' ') +
                         ComponentUnit(uiW_m2) + QLatin1Char('\n') + UiText("RSh") + QStringLiteral(" = ") +
                         ComponentNum(RShMes, 0) + QLatin1Char(' ') + ComponentUnit(uiOhm));
    fMouseLabel->resize(fMouseLabel->sizeHint().expandedTo(QSize(100, 30)));
    // Keeps the label inside the image: with a width of 400 and a label of 100, a mouse at 350
    // would put it at 354 and it is held at 300. The inner max covers an image narrower than the
    // label, since std::clamp requires its upper bound not to lie under its lower one.
    const int lx = std::clamp(aX + 4, 0, std::max(0, fRShuntImage->width() - fMouseLabel->width()));
    const int ly = std::clamp(aY + 4, 0, std::max(0, fRShuntImage->height() - fMouseLabel->height()));
    fMouseLabel->move(lx, ly);
    fMouseLabel->show();
    fMouseLabel->raise();
  }
  // Just the two edits of the point and the graph are brought up to date at each move; the full
  // refresh waits until the button is released.
  fController.StoreVariable(kMPRShPtId);
  fController.StoreVariable(kMPGIncPtId);
  fRShuntImage->Redraw();
}

void TModelParamsPage::RShuntImageMouseUp() {
  if (!fButtonDown) return;
  fButtonDown = false;
  // The profile is compiled once the point has reached its final place, and before the refresh
  // that draws it.
  if (fModule.RpMesure) fModule.RpMesure->Compile(1);
  AskRefresh();
  delete fMouseLabel;
  // The pointer must be emptied: the next press deletes it again before making a new label, and
  // the move handler tests it.
  fMouseLabel = nullptr;
}

void TModelParamsPage::OnCliclAdjustD2MuTau() {
  // The edits are read back first, so that a value still being typed counts. A result other than
  // zero ends the click before the module is changed.
  if (fController.RestoreVariables() != 0) return;
  TPVModule& m = fModule;
  // The click always switches the adjustment on; it is left through the default box or by typing
  // the recombination term. The correction on gamma is withdrawn, as both act on the same Pmpp
  // coefficient.
  m.SetCalculBit(kPVMThinFilmD2MuTau, true);
  m.SetCalculBit(kPVMD2MuTauDefault, false);
  m.SetCalculBit(kPVMCorrMuGamma, false);
  // A requirement above -0.1 is treated as not yet given: -0.05 brings the request to define it
  // and leaves the term unchanged, while -0.4 is used at once. In both cases the adjustment stays
  // on and the refresh opens the edit, so that the user can type the coefficient.
  if (m.muPMaxReq > -0.1)
    UiMessages().Tell(this, UiText("PleaseDefineMuPMax"), UiText("Information"));
  else
    m.D2MuTau = m.D2muTauDefault(true);
  fController.SetActualSender(fAdjustD2MuTauCheckB);
  AskRefresh();
}

void TModelParamsPage::OnClickSetStandardModel() {
  if (fController.RestoreVariables() != 0) return;
  TPVModule& m = fModule;
  if (!m.CalculBit(kPVMExternalParams)) return;
  // The flag of the external parameters is lifted while the model is solved, so that the one-diode
  // model computes its own values with no recombination term, and is then set again. The explicit
  // sub-page thus stays in use, filled with the standard solution as a starting point.
  m.SetCalculBit(kPVMExternalParams, false);
  m.SetCalculBit(kPVMD2MuTauDefault, false);
  m.SetCalculBit(kPVMThinFilmD2MuTau, false);
  m.D2MuTau = 0;
  (void)m.SetFullModele();
  m.SetCalculBit(kPVMExternalParams, true);
  // The irradiance and temperature dependences are cleared after the solution, which leaves the
  // parameters at their values for the reference conditions.
  m.muRp_T = m.muRs_G = m.muRs_T = m.muGamma_G = m.muGamma_T = m.muGamma_T2 = m.muIoref_G = m.Reserve2 = 0;
  fController.SetActualSender(fSetStdModelBtn);
  AskRefresh();
}

void TModelParamsPage::SetTextLanguage() {
  fDescription->setText(UiText("Description", toCapital));
  fParamsForTarvikLabel->setText(UiText("ParamsForTarvikModel"));
  // The database tool of the developer mode keeps its fixed English captions.
  fDatabaseUpdateGroup->setTitle(QStringLiteral("Tool for updating the Database (debug mode)"));
  fDebugPaste->setText(QStringLiteral("Paste from Table"));
  fDebugPaste->setToolTip(fDebugPaste->text());
  fDebugMuPmppLimitLabel->setText(QStringLiteral("muPmpp sign change  temper."));
  fDebugRsRsMaxLabel->setText(QStringLiteral("Rs / RsMax ratio"));
  // Tabs are captioned by their number in the order of the constructor, hidden ones included, so a
  // sub-page that appears later already has its text.
  fSubPages->setTabText(0, UiText("Rshunt") + QStringLiteral(" - ") + UiText("Rserie"));
  fSubPages->setTabText(1, UiText("RShuntExpon"));
  fSubPages->setTabText(2, UiText("RecombinationLoss"));
  fSubPages->setTabText(3, UiText("SpectralCorrection"));
  fSubPages->setTabText(4, UiText("CPVUtilizationFactors"));
  fSubPages->setTabText(5, UiText("TemperCoeff", toCapital));
  fSubPages->setTabText(6, UiText("ExplicitParams"));
  fRshRsGroup->setTitle(UiText("BasicModelParameters"));
  fDefaultLabel->setText(UiText("Default", toCapital));
  fRShuntRLabel->setText(UiText("Rsh"));
  fRSerieRLabel->setText(UiText("Rs"));
  fRSerieAppRLabel->setText(QStringLiteral("dV/dI"));
  fDiodeSaturRLabel->setText(UiText("IoRef"));
  fGammaRLabel->setText(UiText("Gamma", toCapital));
  fMuVcoRLabel->setText(UiText("muVoc"));
  // Shown until the refresh writes gamma's coefficient there, or clears it when the module has none.
  fMuGammaLabel->setText(UiText("MuGamma"));
  fModelPlotGroup->setTitle(UiText("Graph", toCapital));
  fRShuntGroup->setTitle(UiText("RShuntExponential"));
  // The refresh writes the count of points there when the module has them.
  fRShNPtsLabel->setText(UiText("NPtsDefined", toCapital));
  fRecombParamLabel->setText(UiText("RecombinationParameter"));
  fRecombGroup->setTitle(UiText("RecombinationLoss"));
  fRecombDefaultLabel->setText(UiText("Default", toCapital));
  fRecombULabel->setText(UiText("OnePerVolt"));
  fRecombGraphGroup->setTitle(UiText("Graph"));
  fSpectralGroup->setTitle(UiText("SpectralCorrection"));
  fTemperGroup->setTitle(UiText("TemperatureCorrOnGamma"));
  fRSh0DefLabel->setText(UiText("Default", toCapital));
  const QString ohm = QStringLiteral(" [") + ComponentUnit(uiOhm) + QStringLiteral("]");
  fRShuntLabel->setText(UiText("ShuntResistance") + ohm);
  fRSerieLabel->setText(UiText("SerieResModel", toCapital) + ohm);
  fRsLowLightCheckB->setText(UiText("SetRsFromLowLight"));
  fRSerieMaxLabel->setText(UiText("MaxRsForTheModel"));
  fRSerieAppLabel->setText(UiText("SerieResApparent", toCapital));
  fDiodeSaturLabel->setText(UiText("DiodeSaturCurrent"));
  fGammaLabel->setText(UiText("DiodeQualityFactor"));
  fMuVcoLabel->setText(UiText("VoltageTempCoeff"));
  fPlotIV->setText(UiText("IVCurve", toCapital));
  fPlotPV->setText(UiText("PVCurve", toCapital));
  fPlotEff->setText(UiText("RelEffic", toCapital));
  fShowOptimBtn->setText(UiText("UiShowOptimization"));
  fRSh0Label->setText(UiText("RshuntAtGinc_0") + ohm);
  fRShuntExpLabel->setText(UiText("ExponentialParameter"));
  fSelectedPointGroup->setProperty("title", UiText("FittingToolRsh"));
  fGIncPtLabel->setText(UiText("Gincid", toCapital) + QStringLiteral(" [") + ComponentUnit(uiW_m2) +
                        QStringLiteral("]"));
  fRShPtLabel->setText(UiText("R_shunt", toCapital) + ohm);
  fRShFitBtn->setText(UiText("Fit", toCapital));
  fRShFitBtn->setToolTip(UiText("FitOnRshuntPoints"));
  fRecombLabel->setText(UiText("Di2MuTau"));
  fAdjustD2MuTauCheckB->setText(UiText("AdjustD2MuTau") + QStringLiteral(" :"));
  fmuPmppD2Label->setText(UiText("muPmpp"));
  fRecombCheckB->setText(QString());
  // Captioned by the program's names of these quantities (those its reports give them, "MuVoc", "muPmpp"), in
  // the place of the design's fixed "muVoc" and "muPMax", so that the graph's choices read as its curves' titles.
  static const char* kVco[4] = {"Voc", "muVoc", "muPmpp", "RS_max"};
  // These captions follow the values 1 to 4 of TypeVcoPlot, so the table's order is tied to the
  // bindings and not to the layout alone.
  for (int k = 0; k < 4; ++k) fVcoRadio[k]->setText(UiText(kVco[k]));
  fSpectralCheckB->setText(UiText("ApplyTheCorrAmorphous"));
  fAirMassRefLabel->setText(UiText("AirMassRefCcond"));
  fUsesCPVCheckB->setText(UiText("UseCPVUtilizFactors"));
  static const char* kCPVGroupKeys[3] = {"DNICorrection", "AirMassCorrection", "AmbTemperCorrection"};
  for (int grp = 0; grp < 3; ++grp) {
    fCPVGroups[grp]->setTitle(UiText(kCPVGroupKeys[grp]));
    fCPVLabels[grp * 4]->setText(UiText("SlopeBelow"));
    fCPVLabels[grp * 4 + 1]->setText(UiText("SlopeAbove"));
    fCPVLabels[grp * 4 + 2]->setText(UiText("Threshold", toCapital));
    fCPVLabels[grp * 4 + 3]->setText(UiText("Weight", toCapital));
  }
  // The air mass has no unit: its slopes and threshold are pure numbers.
  const QString perKW = QStringLiteral("/") + ComponentUnit(uikW), perC = QStringLiteral("/") + ComponentUnit(uiDegC);
  // Four entries for each group, in the order of the edits. The weights are pure numbers as well,
  // which leaves units for the slopes and thresholds of the DNI and of the ambient temperature.
  const QString units[12] = {perKW, perKW, ComponentUnit(uikW), {}, {}, {}, {}, {}, perC, perC, ComponentUnit(uiDegC), {}};
  for (int k = 0; k < 12; ++k) fCPVUnits[k]->setText(units[k]);
  fTempCoeffCheckB->setText(UiText("ApplyTheCorrection"));
  fmuPMaxLabel->setText(UiText("PmppTemperCoeff"));
  fmuPMaxSTCLabel->setText(QStringLiteral("(") + UiText("atSTC") + QStringLiteral(")"));
  fmuPMaxULabel->setText(ComponentUnit(uiPCent) + QStringLiteral("/") + ComponentUnit(uiDegC));
  fmuPMaxDefaultLabel->setText(UiText("Default", toCapital));
  fmuGammaCoeffLabel->setText(QStringLiteral("=> ") + UiText("GammaTempCoeff") + QStringLiteral(" ="));
  // The explicit parameters are the developer's tool: its captions stay in English in every language.
  fExplParamsLabel->setText(QStringLiteral("Explicit model parameters definition  (Vavozuvez)"));
  static const char* kExplGroupTexts[kExplGroups] = {"Photo Current  Iph", "Reverse saturation current Io",
                                                     "Shunt  Resistance", "Series  Resistance",
                                                     "Diode Ideality Factor Gamma"};
  for (int k = 0; k < kExplGroups; ++k) fExplGroups[k]->setTitle(QString::fromUtf8(kExplGroupTexts[k]));
  static const char* kExplCaptionTexts[kExplCaptions] = {
      "Lin. irradiance dependence  (IphRef)", "Lin. temperature dependence (muIsc)", "Given  Io at STC (IoRef)",
      "Lin. Io irradiance dependency",        "Given Rshunt at STC",  "Lin. irradiance dependence:  Rsh(0)",
      "Lin. temperature dependence",          "Given Rserie at STC",  "Lin. irradiance dependence",
      "Lin. temperature dependence",          "Given Gamma at STC",   "Lin. irradiance dependence:",
      "Lin. temperature dependence",          "Quadr. temperature dependence"};
  for (int k = 0; k < kExplCaptions; ++k) fExplCaptions[k]->setText(QString::fromUtf8(kExplCaptionTexts[k]));
  static const char* kExplUnitTexts[kExplUnits] = {"nA",    "% / kW/m²", "% / K", "% / kW/m²",
                                                   "% / K", "% / kW/m²", "% / K", "% / K"};
  // The texts contain a superscript two, so they have to be read as UTF-8; taken as Latin-1 the
  // character would come out as two.
  for (int k = 0; k < kExplUnits; ++k) fExplUnits[k]->setText(QString::fromUtf8(kExplUnitTexts[k]));
  // The series resistance's value is written over this at each refresh.
  fRsExplVLabel->setText(QStringLiteral("0 ohm"));
  fSetStdModelBtn->setText(QStringLiteral("Set Standard Model"));
  // Relies on the constructor having made a label for every index.
  for (int i = 0; i < kInfoCount; ++i) PVModelSetInfoText(fInfos[i], kModelInfos[i]);
}

}  // namespace tarvik::ui
