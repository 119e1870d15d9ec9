// The pages of the DC converter dialog: the main page's four kind panels (display only), the input modules page,
// the output study, the SolarEdge string study, the efficiency profiles, the sizes and the commercial data.
#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/converter_plot_data.h"
#include "components/converters/dc_converter_edit.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/vendor/solar_edge.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// One line of a kind panel. Role is joined to the panel's prefix to name its three widgets: SEPBox
// and MaxPower give SEPBoxMaxPowerLabel, SEPBoxMaxPowerEdit and SEPBoxMaxPowerULabel. Id selects
// both the converter field bound in DefVarMain and the side, input or output, the row is put on.
// Mult turns the stored value into the shown one: a power stored as 0.4 appears as 400 W with the
// factor 1000.
struct TDCCPanelRow {
  int Id;
  const char* Role;
  const char* Key;
  tUnitIdent Unit;
  int NDec;
  double Mult;
};

// Of the four tables only this one has a minimum output voltage, and only this one has no power
// threshold.
constexpr TDCCPanelRow kDCCSERows[] = {
    {kDCCPNomId, "MaxPower", "MaximumPower", uiW, 0, 1000},
    {kDCCVMppMinId, "VMinMPPT", "MinimumMPPVoltage", uiV, 0, 1},
    {kDCCVMppMaxId, "VMaxMPPT", "MaximumMPPVoltage", uiV, 0, 1},
    {kDCCVAbsMaxId, "VMaxAbs", "MaximumVocVoltage", uiV, 0, 1},
    {kDCCIInMaxId, "IInMax", "MaximumInputCurrent", uiA, 1, 1},
    {kDCCNInputsId, "INbInputs", "NumberOfInputs", uiNone, 0, 1},
    {kDCCVOutMinId, "VOutMin", "MinimumOutputVoltage", uiV, 0, 1},
    {kDCCVOutMaxId, "VOutMax", "MaximumOutputVoltage", uiV, 1, 1},
    {kDCCIOutMaxId, "IOutMax", "MaximumOutputCurrent", uiA, 1, 1}};
// The two slope rows are built and bound like the others, but BuildMainPage hides their widgets.
constexpr TDCCPanelRow kDCCAmptRows[] = {
    {kDCCVMppMinId, "MinMPPVoltage", "MinimumMPPVoltage", uiV, 0, 1},
    {kDCCVMppMaxId, "MaxMPPVoltage", "MaximumMPPVoltage", uiV, 0, 1},
    {kDCCVAbsMaxId, "MaxAbsVoltage", "MaximumAbsolutePVVoltage", uiV, 0, 1},
    {kDCCIInMaxId, "MaxInCurrent", "MaximumInputCurrent", uiA, 1, 1},
    {kDCCPThreshId, "PowerThresh", "PowerThreshold", uiW, 1, 1},
    {kDCCPNomId, "MaxPower", "MaximumOutputPower", uiW, 0, 1000},
    {kDCCVOutMaxId, "MaxOutVoltage", "MaximumOutputVoltage", uiV, 1, 1},
    {kDCCIOutMaxId, "MaxOutCurrent", "MaximumOutputCurrent", uiA, 1, 1},
    {kDCCVSlopeId, "VoltLimitSlope", "LimitingVoltageSlope", uiNone, 0, 1},
    {kDCCISlopeId, "CurrLimitSlope", "LimitingCurrentSlope", uiNone, 3, 1}};
// The role ClippedVoltage holds VOutMax. StoreVarMainParam looks this row's widgets up by their
// full names, such as TigoClippedVoltageEdit, so a change of the role or of the prefix must be
// made there too, or the row would no longer be hidden and shown.
constexpr TDCCPanelRow kDCCTigoRows[] = {
    {kDCCPNomId, "MaxPower", "MaximumPower", uiW, 0, 1000},
    {kDCCVMppMinId, "MinMPPVoltage", "MinimumMPPVoltage", uiV, 0, 1},
    {kDCCVMppMaxId, "MaxMPPVoltage", "MaximumMPPVoltage", uiV, 0, 1},
    {kDCCVAbsMaxId, "MaxAbsVoltage", "MaximumPVVoltage", uiV, 0, 1},
    {kDCCIInMaxId, "MaxInCurrent", "MaximumInputCurrent", uiA, 1, 1},
    {kDCCPThreshId, "PowerThresh", "PowerThreshold", uiW, 1, 1},
    {kDCCNInputsId, "NbInputs", "NumberOfInputs", uiNone, 0, 1},
    {kDCCVOutMaxId, "ClippedVoltage", "ClippedToAFixedVoltage", uiV, 1, 1},
    {kDCCIOutMaxId, "MaxOutCurrent", "MaximumOutputCurrent", uiA, 1, 1}};
// The same quantities, units and decimals in the same order as in kDCCAmptRows; only the roles and
// some caption keys differ, because the widget names of the two panels do.
constexpr TDCCPanelRow kDCCMaximRows[] = {
    {kDCCVMppMinId, "VmppMin", "MinimumMPPVoltage", uiV, 0, 1},
    {kDCCVMppMaxId, "VmppMax", "MaximumMPPVoltage", uiV, 0, 1},
    {kDCCVAbsMaxId, "VMaxAbs", "MaximumAbsolutePVVoltage", uiV, 0, 1},
    {kDCCIInMaxId, "InCurrent", "MaximumInputCurrent", uiA, 1, 1},
    {kDCCPThreshId, "PThresh", "PowerThreshold", uiW, 1, 1},
    {kDCCPNomId, "POut", "MaximumOutputPower", uiW, 0, 1000},
    {kDCCVOutMaxId, "VOutMax", "MaximumOutputVoltage", uiV, 1, 1},
    {kDCCIOutMaxId, "IOutMax", "MaximumOutputCurrent", uiA, 1, 1},
    {kDCCVSlopeId, "VoltLimSlope", "LimitingVoltageSlope", uiNone, 0, 1},
    {kDCCISlopeId, "CurrLimSlope", "LimitingCurrentSlope", uiNone, 3, 1}};

// What makes one kind panel: its object name, the prefix of its row widgets, its table of rows
// with their count, and a text key.
struct TDCCPanelDef {
  const char* Panel;
  const char* Prefix;
  const TDCCPanelRow* Rows;
  int NRows;
  const char* Info;
};
// The position in this array is the panel number k, 0 to 3. The efficiency tables below, the name
// arrays in BuildMainPage, fKindPanels, fKindWarnings and the choice by group in DefVarMain all
// use the same number, so a panel can only be moved or added in all of them together.
constexpr TDCCPanelDef kDCCPanels[4] = {
    {"SolarEdgePanel", "SEPBox", kDCCSERows, static_cast<int>(std::size(kDCCSERows)), "SolarEdgeOptimizer"},
    {"AmptPanel", "Ampt", kDCCAmptRows, static_cast<int>(std::size(kDCCAmptRows)), "AMPTIVPowerCurve"},
    {"TigoPanel", "Tigo", kDCCTigoRows, static_cast<int>(std::size(kDCCTigoRows)), "TigoOptCurrentBoost"},
    {"MaximPanel", "Maxim", kDCCMaximRows, static_cast<int>(std::size(kDCCMaximRows)), "MaximBuckOnlyEachSubMod"}};

// The efficiency labels of each panel: the caption keys and the two value columns' object names.
constexpr const char* kDCCEffNames[4][3][2] = {
    {{"SEBoostRatioV1Label", "SEBoostRatioV2Label"},
     {"SEMaxEfficV1Label", "SEMaxEfficV2Label"},
     {"SEEUROEfficV1Label", "SEEUROEfficV2Label"}},
    {{"", ""}, {"AmptEffMaxVLabel", ""}, {"AmptEffEurVLabel", ""}},
    {{"TigoBoostRatioV1Label", "TigoBoostRatioV3Label"},
     {"TigoMaxEfficV1Label", "TigoMaxEfficV3Label"},
     {"TigoEuroEfficV1Label", "TigoEuroEfficV3Label"}},
    {{"MaximEfficInfoVLabel", ""}, {"MaximMaxEfficVLabel", ""}, {"MaximEuroEfficVLabel", ""}}};
// The rows' captions of each panel: ratio (the AMPT's names its profile whole, the Maxim's its automatic profile),
// maximum and European efficiency.
constexpr const char* kDCCEffCaptions[4][3] = {
    {"SEBoostRatioLabel", "SEMaxEfficLabel", "SEEUROEfficLabel"},
    {"AmptEfficProfileLabel", "AmptEffMaxLabel", "AmptEffEurLabel"},
    {"TigoBoostRatioLabel", "TigoMaxEfficLabel", "TigoEuroEfficLabel"},
    {"MaximEfficInfoLabel", "MaximMaxEfficLabel", "MaximEuroEfficLabel"}};
constexpr const char* kDCCEffGroups[4] = {"SEEffGroupB", "AmptEfficGroupB", "TigoEfficiencyGroupB",
                                          "MaximEfficiencyGroupB"};

// The help topic of the kind panel's "?" for the optimizer kind shown; 0: none.
int DCCKindHelpTopic(tOptimizerType aKind) {
  // The topic goes by kind and not by panel: opTigo, opHuawei and opSungrow share one panel but
  // have a topic each, while opAmpt and opAmptStr share theirs.
  switch (aKind) {
    case opSolarEdge: return kDCCHelpSolarEdge;
    case opTigo: return 660;
    case opAmpt:
    case opAmptStr: return 659;
    case opMaxim: return 661;
    case opHuawei: return 6601;
    case opSungrow: return 6602;
    default: return 0;
  }
}

// The object name is how the binding and refresh methods find a label again, and most of those
// lookups skip a name they do not find. A misspelt name therefore shows up as an empty label and
// not as an error.
QLabel* DCCNamedLabel(QWidget* aParent, const QString& aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(aName);
  return l;
}

QLineEdit* DCCNamedEdit(QWidget* aParent, const QString& aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(aName);
  e->setMaximumWidth(80);
  return e;
}

// Returns the panel and hands its label back through bLabel. The two are made together, which is
// why ShowWarning tests only the label before it uses both. The panel stays hidden until there is
// a message.
QWidget* DCCWarningPanel(QWidget* aParent, const QString& aPrefix, QLabel*& bLabel) {
  auto* panel = new QWidget(aParent);
  panel->setObjectName(aPrefix + QStringLiteral("WarningPanel"));
  panel->setAutoFillBackground(true);
  panel->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  auto* l = new QVBoxLayout(panel);
  bLabel = DCCNamedLabel(panel, aPrefix + QStringLiteral("WarningLabel"));
  bLabel->setWordWrap(true);
  l->addWidget(bLabel);
  panel->hide();
  return panel;
}

QString DCCPercentText(double aValue, int aNDec) { return QString::fromStdString(PercentStr(aValue, 0, aNDec)); }
// The text is empty when OptimizerRatioPercent finds no ratio to give, so the label stays blank
// instead of showing 0.
QString DCCRatioText(double aVNomEff) {
  double p = 0;
  return OptimizerRatioPercent(aVNomEff, p) ? DCCPercentText(p, 0) : QString();
}

// The design temperatures come from the current project; without one, -10 stands for the minimum
// and 50, below, for operation.
double DCCTempMin() {
  const std::shared_ptr<TProjet> p = CurrentProject();
  return p ? p->DesignTempMin : -10;
}
double DCCTempOperation() {
  const std::shared_ptr<TProjet> p = CurrentProject();
  return p ? p->TempOper : 50;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Main page

void TDCConverterForm::BuildMainPage() {
  // The widgets of all four kinds are built once, here, before any optimizer is known. DefVarMain
  // later shows the one panel that fits the optimizer and binds its rows.
  QWidget* page = Page("MainParamTab");
  auto* layout = new QVBoxLayout(page);
  auto* ident = new QGridLayout;
  const char* const identNames[4] = {"Model", "Manufacturer", "File", "DataSource"};
  // Two pairs a row: Model and Manufacturer on row 0, File and DataSource on row 1, with captions
  // in columns 0 and 2 and edits in columns 1 and 3. The two labels added on row 2 thus stand
  // under the edits.
  for (int i = 0; i < 4; ++i) {
    ident->addWidget(DCCNamedLabel(page, QLatin1String(identNames[i]) + QStringLiteral("Label")), i / 2, (i % 2) * 2);
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(identNames[i]) + QStringLiteral("Edit"));
    e->setEnabled(false);
    ident->addWidget(e, i / 2, (i % 2) * 2 + 1);
  }
  // The places where a database record states its origin and its availability; an optimizer's says neither.
  ident->addWidget(DCCNamedLabel(page, QStringLiteral("OrigDatabaseLabel")), 2, 1);
  ident->addWidget(DCCNamedLabel(page, QStringLiteral("AvailabilityLabel")), 2, 3);
  layout->addLayout(ident);
  for (int k = 0; k < 4; ++k) {
    const TDCCPanelDef& d = kDCCPanels[k];
    auto* panel = new QWidget(page);
    panel->setObjectName(QLatin1String(d.Panel));
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    // The rows of panel 0 are prefixed SEPBox, but its efficiency info label starts with SE alone,
    // so the prefix is replaced for that use.
    const QString prefix = QLatin1String(k == 0 ? "SE" : d.Prefix);
    static constexpr const char* kInfoNames[4] = {"SEBasicInfoLabel", "AmptInfo1Label", "TigoInfo1Label",
                                                  "MaximInfoLabel"};
    auto* info = DCCNamedLabel(panel, QLatin1String(kInfoNames[k]));
    info->setWordWrap(true);
    // The kind's help beside its description: the topic of the optimizer kind the panel shows.
    static constexpr const char* kHelpNames[4] = {"SolarEdgeMainHelpBtn", "AmptMainHelpBtn", "TigoMainHelpBtn",
                                                  "MaximHelpBtn"};
    auto* help = new QToolButton(panel);
    help->setObjectName(QLatin1String(kHelpNames[k]));
    help->setText(QStringLiteral("?"));
    // The optimizer is looked up at the click, since Optimizer is still null while the page is
    // built. A kind without a topic makes the button do nothing.
    connect(help, &QToolButton::clicked, this, [this] {
      if (const int topic = Optimizer != nullptr ? DCCKindHelpTopic(Optimizer->OptimizType) : 0; topic > 0) WHelp(topic);
    });
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(info, 1);
    infoRow->addWidget(help, 0, Qt::AlignTop);
    pl->addLayout(infoRow);
    if (k == 1) pl->addWidget(DCCNamedLabel(panel, QStringLiteral("AmptStringInfoLabel")));
    auto* row = new QHBoxLayout;
    // The data sheet's input side and output side, each in its group.
    static constexpr const char* kInputGroups[4] = {"SEInputSideGroup", "AmptInputGroupB", "TigoInputGroupB",
                                                    "MaximInputGroupB"};
    static constexpr const char* kOutputGroups[4] = {"SEOutputSideGroupB", "AmptOutputGroupB", "TigoOutputGroupB",
                                                     "MaximOutputGroupB"};
    auto* sides = new QVBoxLayout;
    auto* params = new QGroupBox(panel);
    params->setObjectName(QLatin1String(kInputGroups[k]));
    auto* g = new QGridLayout(params);
    auto* output = new QGroupBox(panel);
    output->setObjectName(QLatin1String(kOutputGroups[k]));
    auto* og = new QGridLayout(output);
    // The rows of one table are split over two grids, so each side counts its own. After the loop
    // the counters give the next free row of each grid: for panel 2 that is input row 7 and output
    // row 2, where its extra labels go.
    int inRows = 0, outRows = 0;
    for (int i = 0; i < d.NRows; ++i) {
      const TDCCPanelRow& r = d.Rows[i];
      // What the device delivers: the output voltages and current, the output power of the devices rated by it,
      // and the limiting slopes of the output.
      const bool out = r.Id == kDCCVOutMinId || r.Id == kDCCVOutMaxId || r.Id == kDCCIOutMaxId ||
                       r.Id == kDCCVSlopeId || r.Id == kDCCISlopeId || (r.Id == kDCCPNomId && (k == 1 || k == 3));
      QGroupBox* box = out ? output : params;
      QGridLayout* grid = out ? og : g;
      const int at = out ? outRows++ : inRows++;
      const QString n = QLatin1String(d.Prefix) + QLatin1String(r.Role);
      QLabel* label = DCCNamedLabel(box, n + QStringLiteral("Label"));
      QLineEdit* edit = DCCNamedEdit(box, n + QStringLiteral("Edit"));
      edit->setEnabled(false);
      QLabel* unit = DCCNamedLabel(box, n + QStringLiteral("ULabel"));
      grid->addWidget(label, at, 0);
      grid->addWidget(edit, at, 1);
      grid->addWidget(unit, at, 2);
      // The limiting slopes are parameters of the model, not of the data sheet the panel shows.
      if (d.Rows[i].Id == kDCCVSlopeId || d.Rows[i].Id == kDCCISlopeId)
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit), static_cast<QWidget*>(unit)})
          w->hide();
    }
    if (k == 2) {
      // The output voltage's limit: the module's Voc, or (clipped) the fixed voltage of the row below.
      og->addWidget(DCCNamedLabel(output, QStringLiteral("TigoMaxOutVoltageLabel")), outRows, 0);
      og->addWidget(DCCNamedLabel(output, QStringLiteral("TigoVocModuleLabel")), outRows, 1);
      og->addWidget(DCCNamedLabel(output, QStringLiteral("TigoVocModuleVLabel")), outRows, 2);
      g->addWidget(DCCNamedLabel(params, QStringLiteral("TigoPerModuleLabel")), inRows, 0, 1, 3);
    }
    // The empty fourth column takes the spare width, which keeps caption, edit and unit close
    // together.
    g->setColumnStretch(3, 1);
    og->setColumnStretch(3, 1);
    sides->addWidget(params);
    sides->addWidget(output);
    sides->addStretch(1);
    row->addLayout(sides, 3);
    auto* eff = new QGroupBox(panel);
    eff->setObjectName(QLatin1String(kDCCEffGroups[k]));
    auto* eg = new QGridLayout(eff);
    for (int r = 0; r < 3; ++r) {
      eg->addWidget(DCCNamedLabel(eff, QLatin1String(kDCCEffCaptions[k][r])), r, 0);
      // An empty name leaves the cell without a label. Panels 1 and 3 have a single value column,
      // and the first row of panel 1 has a caption only, into which StoreVarMainParam writes the
      // whole text.
      for (int c = 0; c < 2; ++c)
        if (kDCCEffNames[k][r][c][0] != '\0')
          eg->addWidget(DCCNamedLabel(eff, QLatin1String(kDCCEffNames[k][r][c])), r, 1 + c);
    }
    // The optimizers whose efficiency follows their boost ratio say that their columns are its profiles.
    if (k == 0 || k == 2) {
      auto* effInfo = DCCNamedLabel(eff, prefix + QStringLiteral("EfficiencyInfoLabel"));
      effInfo->setWordWrap(true);
      eg->addWidget(effInfo, 3, 0, 1, 3);
    }
    eg->setRowStretch(4, 1);
    row->addWidget(eff, 2);
    pl->addLayout(row);
    static constexpr const char* kInfo2Names[4] = {"SEModifInfoLabel", "AmptInfo2Label", "TigoInfo2Label",
                                                   "MaximInfo2Label"};
    pl->addWidget(DCCNamedLabel(panel, QLatin1String(kInfo2Names[k])));
    // The warning widgets do not follow the row prefixes: panel 0 uses SE and panel 1 uses AMPT in
    // capitals. The call also fills fKindWarnings[k], through which ShowWarning reaches the label.
    fKindWarningPanels[k] = DCCWarningPanel(panel, k == 0 ? QStringLiteral("SE") : k == 1 ? QStringLiteral("AMPT")
                                                                                          : QLatin1String(d.Prefix),
                                            fKindWarnings[k]);
    pl->addWidget(fKindWarningPanels[k]);
    pl->addStretch(1);
    fKindPanels[k] = panel;
    panel->hide();
    layout->addWidget(panel, 1);
  }
}

void TDCConverterForm::DefVarMain() {
  // Binds the identification edits and the rows of the one panel that suits the optimizer. The
  // edits are disabled, so the bindings serve to show the values.
  TTransferController& t = TransferController();
  TCommercial& c = *Optimizer->Commercial;
  TConverter& v = *Optimizer->Converter;
  QWidget* page = Page("MainParamTab");
  t.AddRecString(kDCCModelId, 40, c.Model, page->findChild<QLineEdit*>(QStringLiteral("ModelEdit")));
  t.AddRecFileName(kDCCFileId, 50, "dcc", Optimizer->NomF, page->findChild<QLineEdit*>(QStringLiteral("FileEdit")));
  t.AddRecString(kDCCManufacturerId, 40, c.Manufacturer,
                 page->findChild<QLineEdit*>(QStringLiteral("ManufacturerEdit")));
  t.AddRecString(kDCCDataSourceId, 40, c.DataSource, page->findChild<QLineEdit*>(QStringLiteral("DataSourceEdit")));
  const TOptimizerGroup group = OptimizerGroupOf(Optimizer->OptimizType);
  // The numbers are the positions in kDCCPanels. With -1, for a group without a panel, all four
  // panels are hidden and the method ends after the identification edits.
  const int k = group == TOptimizerGroup::SolarEdge ? 0
                : group == TOptimizerGroup::Ampt    ? 1
                : group == TOptimizerGroup::TigoLike ? 2
                : group == TOptimizerGroup::Maxim    ? 3
                                                     : -1;
  for (int j = 0; j < 4; ++j) fKindPanels[j]->setVisible(j == k);
  if (k < 0) return;
  // A Tigo-like device of two inputs shows its values per input (copies, never written back).
  const bool perInput = k == 2 && Optimizer->CnvNInputs == 2;
  if (perInput) {
    // The powers and voltages are halved: a VMPPMax of 120 V shows as 60 V an input, and a
    // PNomConv of 0.8 as 400 W. The currents are shown as stored. The halves are members of the
    // form, so the bound variables outlive this call.
    PNomConvAff = v.PNomConv / 2;
    VMppMinAff = v.VMppMin / 2;
    VMppMaxAff = v.VMPPMax / 2;
    VAbsMaxAff = v.VAbsMax / 2;
    PSeuilAff = v.PThresh / 2;
  }
  // Set in both directions, since the label says that the values above it are per module and would
  // be false for a device shown whole.
  if (auto* l = fKindPanels[2]->findChild<QLabel*>(QStringLiteral("TigoPerModuleLabel"))) l->setVisible(perInput);
  // A Tigo-like device says whether its input takes one module or two.
  if (k == 2 && (Optimizer->CnvNInputs == 1 || Optimizer->CnvNInputs == 2))
    if (auto* g = fKindPanels[2]->findChild<QGroupBox*>(QStringLiteral("TigoInputGroupB")))
      g->setTitle(UiText(Optimizer->CnvNInputs == 1 ? "InputSideOneModule" : "InputSideDualModule"));
  const TDCCPanelDef& d = kDCCPanels[k];
  // The panels use the same ids for the same quantities. Binding only the rows of panel k keeps
  // each id tied to a single edit, and looking the edit up inside that panel finds the right one.
  for (int i = 0; i < d.NRows; ++i) {
    const TDCCPanelRow& r = d.Rows[i];
    QLineEdit* e = fKindPanels[k]->findChild<QLineEdit*>(QLatin1String(d.Prefix) + QLatin1String(r.Role) +
                                                         QStringLiteral("Edit"));
    // The number of inputs is an integer, so it has its own kind of binding and skips the choice
    // among the real values below.
    if (r.Id == kDCCNInputsId) {
      t.AddRecInt(r.Id, 0, 0, Optimizer->CnvNInputs, e);
      continue;
    }
    double* var = nullptr;
    switch (r.Id) {
      case kDCCPNomId: var = perInput ? &PNomConvAff : &v.PNomConv; break;
      case kDCCVMppMinId: var = perInput ? &VMppMinAff : &v.VMppMin; break;
      case kDCCVMppMaxId: var = perInput ? &VMppMaxAff : &v.VMPPMax; break;
      case kDCCVAbsMaxId: var = perInput ? &VAbsMaxAff : &v.VAbsMax; break;
      case kDCCIInMaxId: var = &v.IMaxDC; break;
      case kDCCVOutMinId: var = &v.VOutMin; break;
      case kDCCVOutMaxId: var = &v.VOutMax; break;
      case kDCCIOutMaxId: var = &v.IMaxAC; break;
      case kDCCPThreshId: var = perInput ? &PSeuilAff : &v.PThresh; break;
      case kDCCVSlopeId: var = &v.VLimSlope; break;
      case kDCCISlopeId: var = &v.ILimSlope; break;
      default: break;
    }
    // An id that the switch does not know leaves var null and its edit unbound. A new row
    // therefore needs a case above as well as its line in the table.
    if (var != nullptr) t.AddRecReal(r.Id, 6, r.NDec, 0, 0, r.Mult, *var, e);
  }
}

void TDCConverterForm::StoreVarMainParam() {
  const tOptimizerType kind = Optimizer->OptimizType;
  TConverter& v = *Optimizer->Converter;
  // Writes a label by its object name and passes over a name that does not exist.
  auto set = [this](const char* aName, const QString& aText) {
    if (auto* l = findChild<QLabel*>(QLatin1String(aName))) l->setText(aText);
  };
  if (auto* l = findChild<QLabel*>(QStringLiteral("AmptStringInfoLabel"))) l->setVisible(kind == opAmptStr);
  // Only the labels of the optimizer's own group are written; the other panels are hidden and keep
  // whatever text they have. In groups SolarEdge and TigoLike the two value columns are the
  // profiles 1 and 3, and ratio, maximum and European efficiency must use the same index for a
  // column to describe one profile.
  switch (OptimizerGroupOf(kind)) {
    case TOptimizerGroup::SolarEdge:
      set("SEBoostRatioV1Label", DCCRatioText(v.VNomEff[1]));
      set("SEBoostRatioV2Label", DCCRatioText(v.VNomEff[3]));
      set("SEMaxEfficV1Label", DCCPercentText(v.GetMaxEfficiency(1), 1));
      set("SEMaxEfficV2Label", DCCPercentText(v.GetMaxEfficiency(3), 1));
      set("SEEUROEfficV1Label", DCCPercentText(v.GetEurEfficiency(1), 1));
      set("SEEUROEfficV2Label", DCCPercentText(v.GetEurEfficiency(3), 1));
      break;
    // This group reads the stored efficiencies of profile 1 directly, with two decimals where the
    // others have one. VNomEff[1] is a fraction here: 0.85 becomes 85 % in the caption.
    case TOptimizerGroup::Ampt:
      set("AmptInfo1Label", UiText(kind == opAmptStr ? "AMPTDualStringBuckConvDescr" : "AMPTIVCharactDescr"));
      if (auto* g = findChild<QGroupBox*>(QStringLiteral("AmptOutputGroupB")))
        g->setTitle(kind == opAmptStr ? UiText("OutSideDualOptimizer") : UiText("OutputSide"));
      set("AmptEffMaxVLabel", DCCPercentText(v.EfficMaxV[1], 2));
      set("AmptEffEurVLabel", DCCPercentText(v.EfficEuroV[1], 2));
      set("AmptEfficProfileLabel", QStringLiteral("Efficiency at Voltage buck = ") +
                                       DCCPercentText(100 * v.VNomEff[1], 0));
      break;
    // A single column, asked for with index 0 and not with the profile numbers 1 and 3 used for
    // the two-column groups.
    case TOptimizerGroup::Maxim:
      set("MaximMaxEfficVLabel", DCCPercentText(v.GetMaxEfficiency(0), 1));
      set("MaximEuroEfficVLabel", DCCPercentText(v.GetEurEfficiency(0), 1));
      break;
    case TOptimizerGroup::TigoLike: {
      QString info = UiText("TigoOptCurrentBoost");
      if (kind == opHuawei || kind == opSungrow) {
        // The three kinds share one text, in which the first occurrence of the four letters TIGO
        // is replaced for the two other kinds. Upper and lower case both match, and a text without
        // these letters is left as it is.
        const int at = info.indexOf(QStringLiteral("TIGO"), 0, Qt::CaseInsensitive);
        if (at >= 0) info.replace(at, 4, kind == opHuawei ? QStringLiteral("Huawei") : QStringLiteral("Sungrow"));
      }
      set("TigoInfo1Label", info);
      // VOutMax also tells whether the output is clipped: a value above 1 is a fixed voltage and
      // brings up its row, while below 1, as with 0, the limit shown is the Voc of the modules.
      const bool clipped = v.VOutMax > 1;
      for (const char* n : {"TigoVocModuleLabel", "TigoVocModuleVLabel"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n))) w->setVisible(v.VOutMax < 1);
      for (const char* n : {"TigoClippedVoltageLabel", "TigoClippedVoltageEdit", "TigoClippedVoltageULabel"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n))) w->setVisible(clipped);
      // The voltage is that of the whole string at the input: 2 modules in series with a VocMax of
      // 45.5 V give 91 V. The minimum design temperature is quoted beside it. Without a module the
      // label keeps its text.
      if (PVModule != nullptr)
        set("TigoVocModuleVLabel",
            QString::fromStdString(T("Voc_TempXXEqYY", {ReStr(DCCTempMin(), 0, 0) + " " + TUnits::UName(uiDegC),
                                                        ReStr(Optimizer->NModINSerie * PVModule->VocMax, 0, 1) + " " +
                                                            TUnits::UName(uiV)})));
      set("TigoBoostRatioV1Label", DCCRatioText(v.VNomEff[1]));
      set("TigoBoostRatioV3Label", DCCRatioText(v.VNomEff[3]));
      set("TigoMaxEfficV1Label", DCCPercentText(v.GetMaxEfficiency(1), 1));
      set("TigoMaxEfficV3Label", DCCPercentText(v.GetMaxEfficiency(3), 1));
      set("TigoEuroEfficV1Label", DCCPercentText(v.GetEurEfficiency(1), 1));
      set("TigoEuroEfficV3Label", DCCPercentText(v.GetEurEfficiency(3), 1));
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Input modules page

void TDCConverterForm::BuildInputPage() {
  // Builds the page for all kinds alike. DefVarInput and StoreVarInputModules later hide the parts
  // that do not apply, so nothing here depends on the optimizer.
  QWidget* page = Page("InputModulesTab");
  auto* layout = new QVBoxLayout(page);
  {
    // "Description" and the device it describes.
    auto* descr = new QHBoxLayout;
    descr->addWidget(DCCNamedLabel(page, QStringLiteral("IMDescriptionLabel")));
    descr->addWidget(DCCNamedLabel(page, QStringLiteral("IMDescriptionVLabel")), 1);
    layout->addLayout(descr);
  }
  layout->addWidget(DCCNamedLabel(page, QStringLiteral("IMSpecificitiesLabel")));
  {
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(DCCNamedLabel(page, QStringLiteral("INInfoLabel")), 1);
    infoRow->addWidget(ComponentHelpButton(page, *this, kDCCHelpInput, "InputHelpBtn"));
    layout->addLayout(infoRow);
  }
  auto* row = new QHBoxLayout;
  auto* module = new QGroupBox(page);
  module->setObjectName(QStringLiteral("InputModuleGroupB"));
  auto* mg = new QGridLayout(module);
  // Each name makes a caption ending in Label and a value ending in VLabel. StoreVarInputModules
  // fills the five values by these names, and also rewrites the last two captions, because they
  // quote a temperature.
  const char* const rows[5] = {"InputModName", "NbCellsSeries", "ModuleIsc", "ModuleVmax", "ModuleVmpp"};
  for (int i = 0; i < 5; ++i) {
    mg->addWidget(DCCNamedLabel(module, QLatin1String(rows[i]) + QStringLiteral("Label")), i, 0);
    mg->addWidget(DCCNamedLabel(module, QLatin1String(rows[i]) + QStringLiteral("VLabel")), i, 1);
  }
  row->addWidget(module, 1);
  auto* counts = new QGroupBox(page);
  counts->setObjectName(QStringLiteral("InputNbModGroupB"));
  auto* cg = new QGridLayout(counts);
  cg->addWidget(DCCNamedLabel(counts, QStringLiteral("NbInputsAvLabel")), 0, 0);
  cg->addWidget(DCCNamedLabel(counts, QStringLiteral("NbInputsAvVLabel")), 0, 1);
  // Shares the first row with the label giving the number of inputs. DefVarInput shows either the
  // one or the other.
  fNoConvCombo = new QComboBox(counts);
  fNoConvCombo->setObjectName(QStringLiteral("NoStringConvComboB"));
  cg->addWidget(fNoConvCombo, 0, 2);
  // The edit and the arrows of a count share a base name: NbModSeries gives NbModSeriesEdit,
  // NbModSeriesUpBtn and NbModSeriesDownBtn. DefVarInput uses what it finds under these names
  // without a null test, so both places must agree.
  for (int i = 0; i < 2; ++i) {
    const QString n = i == 0 ? QStringLiteral("NbModSeries") : QStringLiteral("NbModParall");
    cg->addWidget(DCCNamedLabel(counts, n + QStringLiteral("Label")), 1 + i, 0);
    cg->addWidget(DCCNamedEdit(counts, n + QStringLiteral("Edit")), 1 + i, 1);
    QToolButton* up = PVModelArrow(counts, true);
    up->setObjectName(n + QStringLiteral("UpBtn"));
    QToolButton* down = PVModelArrow(counts, false);
    down->setObjectName(n + QStringLiteral("DownBtn"));
    cg->addWidget(up, 1 + i, 2);
    cg->addWidget(down, 1 + i, 3);
  }
  row->addWidget(counts, 1);
  layout->addLayout(row);
  auto* maxim = new QGroupBox(page);
  maxim->setObjectName(QStringLiteral("MaximSubstrINGroupB"));
  auto* xg = new QVBoxLayout(maxim);
  xg->addWidget(DCCNamedLabel(maxim, QStringLiteral("MaximInInfo1Label")));
  xg->addWidget(DCCNamedLabel(maxim, QStringLiteral("MaximInInfo2Label")));
  // Its text gives the cells of a sub-module and is written in StoreVariables, not with the rest
  // of this page.
  xg->addWidget(DCCNamedLabel(maxim, QStringLiteral("MaximInfo3Label")));
  layout->addWidget(maxim);
  // Also sets fInWarning, the label through which ShowWarning reaches this page.
  fInWarningPanel = DCCWarningPanel(page, QStringLiteral("IN"), fInWarning);
  layout->addWidget(fInWarningPanel);
  // The input connections: the converter's window with the modules at its input.
  fInputPane = new TComponentPlotPane(page, nullptr);
  // The pane starts without a plot, which is made at opening. The destructor takes the plot out
  // again before it dies.
  fInputPane->setObjectName(QStringLiteral("InputImage"));
  layout->addWidget(fInputPane, 1);
}

void TDCConverterForm::DefVarInput() {
  TTransferController& t = TransferController();
  // The sub-array holds the valid counts, and the optimizer's own are working copies, overwritten
  // here at opening. Both strings are read whatever the kind, so B has a defined value before the
  // user turns to it. SubArray must not be null.
  Optimizer->NModINSerie = SubArray->OptIN_NModSerieEff(1, kOptINFirstInput);
  Optimizer->NModINSerieB = SubArray->OptIN_NModSerieEff(1, kOptINSecondInput);
  Optimizer->NModINParall = SubArray->OptIN_NModParall;
  QWidget* page = Page("InputModulesTab");
  auto edit = [page](const char* n) { return page->findChild<QLineEdit*>(QLatin1String(n)); };
  auto button = [page](const char* n) { return page->findChild<QToolButton*>(QLatin1String(n)); };
  // A count outside 1 to 40 is forced back without a message. The upper limit also keeps the
  // packed form of a dual-string optimizer readable, as A must stay below 50: 40 and 40 are stored
  // as 40 + 50 x 40 = 2040, which splits back into the same two counts.
  t.AttachUpDown(t.AddRecInt(kDCCNModSerieId, 1, 40, Optimizer->NModINSerie, edit("NbModSeriesEdit"),
                             tcoForceMinMaxNoMsg),
                 button("NbModSeriesUpBtn"), button("NbModSeriesDownBtn"), 1, true);
  t.AttachUpDown(t.AddRecInt(kDCCNModParallId, 1, 10, Optimizer->NModINParall, edit("NbModParallEdit"),
                             tcoForceMinMaxNoMsg),
                 button("NbModParallUpBtn"), button("NbModParallDownBtn"), 1, true);
  {
    // Clearing and filling the list changes its current item, which would otherwise be signalled
    // as a choice by the user. The data 1 and 2 of the items are the values NoConvString takes.
    const QSignalBlocker block(fNoConvCombo);
    fNoConvCombo->clear();
    fNoConvCombo->addItem(UiText("Converter", toCapital) + QStringLiteral(" A"), 1);
    fNoConvCombo->addItem(UiText("Converter", toCapital) + QStringLiteral(" B"), 2);
  }
  // The dialog opens on converter A, in agreement with the series count bound just above to
  // NModINSerie.
  NoConvString = 1;
  t.AddRecInt(kDCCNoConvId, NoConvString, fNoConvCombo);
  // A dual-string optimizer offers the choice of its converter where the other kinds show their
  // number of inputs.
  const bool dual = Optimizer->OptimizType == opAmptStr;
  auto* avV = page->findChild<QLabel*>(QStringLiteral("NbInputsAvVLabel"));
  avV->setText(QString::number(Optimizer->CnvNInputs));
  avV->setVisible(!dual);
  fNoConvCombo->setVisible(dual);
  // For this group the counts are shown but cannot be changed here: the edits are disabled and the
  // arrows hidden.
  if (OptimizerGroupOf(Optimizer->OptimizType) == TOptimizerGroup::TigoLike) {
    for (const char* n : {"NbModSeriesEdit", "NbModParallEdit"}) edit(n)->setEnabled(false);
    for (const char* n : {"NbModSeriesUpBtn", "NbModSeriesDownBtn", "NbModParallUpBtn", "NbModParallDownBtn"})
      button(n)->hide();
  }
}

void TDCConverterForm::StoreVarInputModules() {
  const tOptimizerType kind = Optimizer->OptimizType;
  TTransferController& t = TransferController();
  // The series count edit shows the chosen converter's string.
  if (TTransferControl* c = t.TableTransfer().GetItemByID(kDCCNModSerieId))
    c->SetVar(kind == opAmptStr && NoConvString == 2 ? Optimizer->NModINSerieB : Optimizer->NModINSerie);
  QWidget* page = Page("InputModulesTab");
  auto set = [page](const char* n, const QString& aText) {
    if (auto* l = page->findChild<QLabel*>(QLatin1String(n))) l->setText(aText);
  };
  // This is the module the optimizer itself gives, not the form's PVModule member. Without one the
  // values keep their last text.
  if (TPVModule* m = Optimizer->PVModule()) {
    set("InputModNameVLabel", QString::fromStdString(m->Commercial ? m->Commercial->Model : std::string()));
    // Called before the values are read, so that they come from a module brought up to date at
    // 1000 and 25, the irradiance and cell temperature of the standard test conditions.
    m->MiseAJourPMax(1000, 25);
    set("NbCellsSeriesVLabel", QString::number(m->NCelS));
    set("ModuleIscVLabel", ComponentNumUnit(m->ISC, 1, uiA));
    set("ModuleVmaxLabel", QString::fromStdString(
                               T("VocAtTXX", {ReStr(DCCTempMin(), 0, 0) + " " + TUnits::UName(uiDegC)}, toCapital)));
    set("ModuleVmaxVLabel", ComponentNumUnit(m->Voc_TMin(-9999), 1, uiV));
    set("ModuleVmppLabel",
        QString::fromStdString(
            T("VmppAtTXX", {ReStr(DCCTempOperation(), 0, 0) + " " + TUnits::UName(uiDegC)}, toCapital)));
    set("ModuleVmppVLabel", ComponentNumUnit(m->VMppOper, 1, uiV));
  }
  set("NbInputsAvLabel", kind == opAmptStr ? UiText("DualOptimizer2Converters") : UiText("NumberOfInputs", toCapital));
  // Kind opMaxim has no module counts to choose, so its explanatory group takes the place of the
  // introduction and of the group with the counts.
  const bool maxim = kind == opMaxim;
  for (const char* n : {"INInfoLabel", "InputNbModGroupB"})
    if (auto* w = page->findChild<QWidget*>(QLatin1String(n))) w->setVisible(!maxim);
  if (auto* w = page->findChild<QWidget*>(QStringLiteral("MaximSubstrINGroupB"))) w->setVisible(maxim);
  // The plot is null when there was no module to draw at opening. When it exists it first receives
  // its settings, and then the pane is invalidated so that it draws with them.
  if (OptimizerInputPlot) {
    // Converter B of a dual-string optimizer draws its own string.
    OptimizerInputPlot->NoInput = kind == opAmptStr && NoConvString == 2 ? 2 : 1;
    OptimizerInputPlot->Design = SubArray != nullptr ? SubArray->ProjectDesign() : nullptr;
    fInputPane->Invalidate();
  }
}

}  // namespace tarvik::ui
