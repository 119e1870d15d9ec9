/*
 * Edits the output side of the inverter: its power factor limits, the meaning of its nominal
 * power, and how its AC power falls with temperature, with a plot of the latter. The constructor
 * names the widgets, and the captions, bindings and enabling all go by those names. DefVar binds
 * the fields and creates the plot over the same converter, so a redraw shows the edited values.
 * StoreVar tells the output rules which control was changed, lets them settle the dependent
 * values, then updates texts and enabling and redraws. The cosines belong to the page, and the
 * rules receive them together with the inverter.
 */
#include "ui/components/inverter/out_param_page.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/converter_plot_data.h"
#include "components/converters/grid_inverter.h"
#include "plot/content/curve_set_plot.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_widgets.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The rows of the AC power versus temperature: label, value (an edit or a label), unit, "at"/"up to" label,
// temperature edit, its unit.
struct TInvTempRow {
  const char* Prefix;  // "PowerLimit1" gives PowerLimit1Label, PowerLimit1Edit, PowerLimit1ULabel, PowerLimit1TLabel...
  bool ValueEdit;      // the power is typed (else shown in <Prefix>VLabel)
};
// The order is the order on screen. The first two powers are shown and not typed, as they are
// edited on the main page; the two limits have edits here.
constexpr TInvTempRow kInvTempRows[] = {
    {"NomACPower", false}, {"MaxACPower", false}, {"PowerLimit1", true}, {"PowerLimitAbs", true}};

// A power like the main page writes it: three significant digits, at most one decimal.
QString InvOutPowerText(double aKW, const QString& aUnit) {
  // From 100 up there is no decimal, below that one: 250 is written without decimals and 5 with
  // one. The absolute value makes a negative power follow the same rule.
  const int ndec = std::fabs(aKW) >= 100 ? 0 : 1;
  return QString::fromStdString(ReStr(aKW, 0, static_cast<uint8_t>(ndec))) + aUnit;
}

}  // namespace

// Names given here are built from a row's prefix plus a suffix, so a search for a full name such
// as PowerLimit1TEdit finds its users but not the place where it is made.
TGridInverterOutParamsPage::TGridInverterOutParamsPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("POutParamsTab")) {
  auto* layout = new QVBoxLayout(this);
  AddTitleRow(layout, "DescrLabel4", "CommentLabel4");
  auto* top = new QHBoxLayout;
  // Power factor.
  auto* pf = InvNamed<QGroupBox>(this, "PowerFactorGroupB");
  auto* pg = new QGridLayout(pf);
  auto* allows = new QHBoxLayout;
  allows->addWidget(InvNamed<QCheckBox>(pf, "AllowsPowerFactCheckB"));
  allows->addStretch(1);
  allows->addWidget(ComponentHelpButton(pf, Form, kInvPowerFactorHelp, "PowerFactorHelpBtn"));
  pg->addLayout(allows, 0, 0, 1, 4);
  // Two rows of the framework a line: the tangent's, then the cosine's (its caption of two texts, "CosPhi" and
  // leading or lagging, written over the row's in SetTextLanguage).
  const struct {
    const char* Role;
    const char* Key;
    int Col;
  } pfRows[] = {{"TanPhiMin", "TanPhiMin", 0}, {"CosPhiLead", "CosPhi", 2},
                {"TanPhiMax", "TanPhiMax", 0}, {"CosPhiLag", "CosPhi", 2}};
  // Row 0 holds the check box and its help. The row moves on after an entry in column 2, so the
  // table must list each pair with its tangent first: TanPhiMin and CosPhiLead share row 1,
  // TanPhiMax and CosPhiLag row 2.
  int pfRow = 1;
  for (const auto& r : pfRows) {
    ComponentRow(aForm, pg, pfRow, QLatin1String(r.Role), {r.Key, toCapital},
                 InvEdit(pf, (std::string(r.Role) + "Edit").c_str(), 60), {}, r.Col);
    if (r.Col == 2) ++pfRow;
  }
  top->addWidget(pf, 1);
  auto* def = InvNamed<QGroupBox>(this, "PNomDefGroupB");
  auto* dg = new QVBoxLayout(def);
  // Both buttons have the group as parent, so Qt lets one be chosen at a time.
  dg->addWidget(InvNamed<QRadioButton>(def, "PnomApparentRadioB"));
  dg->addWidget(InvNamed<QRadioButton>(def, "PnomActiveRadioB"));
  dg->addStretch(1);
  top->addWidget(def);
  layout->addLayout(top);

  // The AC power as a function of the temperature, with its plot.
  auto* bottom = new QHBoxLayout;
  auto* temp = InvNamed<QGroupBox>(this, "PNomFTempGroupB");
  auto* tg = new QGridLayout(temp);
  int row = 0;
  for (const TInvTempRow& r : kInvTempRows) {
    const std::string p = r.Prefix;
    // The two check boxes are slipped in above the rows they govern, and each takes a grid row.
    // The nominal power is thus in row 0, the overpower box in 1, the maximum power in 2, the
    // temperature box in 3, the limits in 4 and 5.
    if (p == "MaxACPower") tg->addWidget(InvNamed<QCheckBox>(temp, "AllowsOverpowerCheckB"), row++, 0, 1, 6);
    if (p == "PowerLimit1") tg->addWidget(InvNamed<QCheckBox>(temp, "TempLimitationCheckB"), row++, 0, 1, 6);
    tg->addWidget(InvNamed<QLabel>(temp, (p + "Label").c_str()), row, 0);
    if (r.ValueEdit) {
      tg->addWidget(InvEdit(temp, (p + "Edit").c_str(), 60), row, 1);
      tg->addWidget(InvNamed<QLabel>(temp, (p + "ULabel").c_str()), row, 2);
    } else {
      // A shown power carries its unit in its text, so its label spans the edit and unit columns
      // and the temperature columns stay aligned.
      tg->addWidget(InvNamed<QLabel>(temp, (p + "VLabel").c_str()), row, 1, 1, 2);
    }
    tg->addWidget(InvNamed<QLabel>(temp, (p + "TLabel").c_str()), row, 3);
    tg->addWidget(InvEdit(temp, (p + "TEdit").c_str(), 50), row, 4);
    // The same suffix means two things: in a typed row ULabel is the unit of the power and TULabel
    // that of the temperature, while in a shown row ULabel is the unit of the temperature.
    tg->addWidget(InvNamed<QLabel>(temp, (p + (r.ValueEdit ? "TULabel" : "ULabel")).c_str()), row, 5);
    ++row;
  }
  auto* eval = InvNamed<QGroupBox>(temp, "TempEvaluationGroupB");
  // The shared style holds bare declarations; the selector around them keeps them on the group
  // box, as a bare sheet would also reach the label inside.
  eval->setStyleSheet(QStringLiteral("QGroupBox { ") + QLatin1String(kComponentWarningPanelStyle) + QStringLiteral(" }"));
  auto* eg = new QVBoxLayout(eval);
  auto* info = InvNamed<QLabel>(eval, "TempEvalInfoLabel");
  info->setWordWrap(true);
  eg->addWidget(info);
  tg->addWidget(eval, row++, 0, 1, 6);
  // The row counter now points past the evaluation group, at row 7, and that empty row takes the
  // spare height.
  tg->setRowStretch(row, 1);
  tg->setColumnStretch(6, 1);
  bottom->addWidget(temp, 1);
  fTempImage = new TPVModelImage(this);
  fTempImage->setObjectName(QStringLiteral("PnomTempImage"));
  bottom->addWidget(fTempImage, 1);
  layout->addLayout(bottom, 1);
}

// The plot goes before its picture (a child widget, destroyed after the members).
TGridInverterOutParamsPage::~TGridInverterOutParamsPage() { fTempImage->SetPlot(nullptr); }

QString TGridInverterOutParamsPage::Caption() const { return UiText("OutputParameters", toCapital); }


// Texts go by object name, and InvSetText sorts out whether it has a label, a button or a group. A
// name that matches nothing is passed over silently, so a misspelt one shows up as a missing
// caption.
void TGridInverterOutParamsPage::SetTextLanguage() {
  const QWidget& p = *this;
  const struct {
    const char* Name;
    const char* Key;
  } texts[] = {{"DescrLabel4", "Description"},
               {"PowerFactorGroupB", "PowerFactor"},
               {"AllowsPowerFactCheckB", "AllowsPowerFactorSpecification"},
               {"PNomDefGroupB", "NominalACPowerDefinition"},
               {"NomACPowerLabel", "NomACPower_short"},
               {"AllowsOverpowerCheckB", "AllowsOverPower"},
               {"MaxACPowerLabel", "MaximumACPower_short"},
               {"TempLimitationCheckB", "HightTemperatureLimitation"},
               {"PowerLimitAbsLabel", "PowerLimitAbs_short"},
               {"TempEvaluationGroupB", "TempEvaluationForLimits"},
               {"TempEvalInfoLabel", "TempEvalInfo"}};
  for (const auto& t : texts) InvSetText(p, t.Name, UiText(t.Key, toCapital));
  // Has to be written after the framework has put its one-key caption on the row, or the word for
  // lagging or leading would be lost.
  InvSetText(p, "CosPhiLagLabel", UiText("CosPhi", toCapital) + QLatin1Char(' ') + UiText("Lagging", toCapital));
  InvSetText(p, "CosPhiLeadLabel", UiText("CosPhi", toCapital) + QLatin1Char(' ') + UiText("Leading", toCapital));
  InvSetText(p, "PnomApparentRadioB", UiText("ApparentPower", toCapital) + QStringLiteral(" ") + ComponentUnit(uikVA));
  InvSetText(p, "PnomActiveRadioB", UiText("ActivePower", toCapital) + QStringLiteral(" ") + ComponentUnit(uikW));
  InvSetText(p, "PNomFTempGroupB",
             UiText("MaximumACPower", toCapital) + QStringLiteral(" f(") + UiText("Temperature") + QStringLiteral(")"));
  InvSetText(p, "NomACPowerTLabel", UiText("UpTo"));
  InvSetText(p, "PowerLimit1Label", UiText("PowerLimit") + QStringLiteral(" #1"));
  for (const char* n : {"PowerLimit1ULabel", "PowerLimitAbsULabel"}) InvSetText(p, n, ComponentUnit(uikWac));
  // For the nominal and maximum power rows this label is the temperature's unit, as their power
  // has its unit in the value text.
  for (const char* n : {"NomACPowerULabel", "MaxACPowerULabel", "PowerLimit1TULabel", "PowerLimitAbsTULabel"})
    InvSetText(p, n, ComponentUnit(uiDegC));
  // The "at" before a temperature has no word of its own in Turkish.
  const bool turkish = CurrentLanguage() == lgTurkish;
  for (const char* n : {"MaxACPowerTLabel", "PowerLimit1TLabel", "PowerLimitAbsTLabel"}) {
    InvSetText(p, n, UiText("AtValue"));
    // Set in both directions, so that a change from Turkish to another language brings the labels
    // back.
    Label(n)->setVisible(!turkish);
  }
}

// Binds the tangents to the inverter and the cosines to the page's own fCosPhi, then makes the
// plot.
void TGridInverterOutParamsPage::DefVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  TTransferController& t = Controller();
  t.AddRecBit(kInvOutPowerFactorId, kInvBitPowerFactor, inv.Calcul, Box("AllowsPowerFactCheckB"));
  t.AddRecBit(kInvOutOverpowerId, kInvBitPNomOverload, inv.Calcul, Box("AllowsOverpowerCheckB"));
  t.AddRecBit(kInvOutTempLimitId, kInvBitTempLimit, inv.Calcul, Box("TempLimitationCheckB"));
  // Both buttons work on one bit. The second is inverted, so a set bit selects apparent power and
  // a cleared one active power, and no state leaves both off.
  t.AddRecBit(kInvOutApparentId, kInvBitPNomApparent, inv.Calcul, Radio("PnomApparentRadioB"));
  t.AddRecBit(kInvOutActiveId, kInvBitPNomApparent, inv.Calcul, Radio("PnomActiveRadioB"), tcoInvert);
  // The sign tells the two limits apart: the minimum tangent runs from -10 to 0 and the maximum
  // from 0 to 10. A cosine cannot carry that sign, so both of them run from 0 to 1.
  t.AddRecReal(kInvOutTanPhiMinId, {.NCar = 6, .NDec = 3, .Min = -10, .Max = 0}, inv.TanPhiMin, Edit("TanPhiMinEdit"));
  t.AddRecReal(kInvOutCosPhiLeadId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 1}, fCosPhi.Min, Edit("CosPhiLeadEdit"));
  t.AddRecReal(kInvOutTanPhiMaxId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 10}, inv.TanPhiMax, Edit("TanPhiMaxEdit"));
  t.AddRecReal(kInvOutCosPhiLagId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 1}, fCosPhi.Max, Edit("CosPhiLagEdit"));
  // The four temperatures share one format: whole degrees from 0 to 100.
  const TEditFormat temperature{.NCar = 6, .NDec = 0, .Min = 0, .Max = 100};
  t.AddRecReal(kInvOutTPNomId, temperature, c.TPNom, Edit("NomACPowerTEdit"));
  t.AddRecReal(kInvOutTPMaxId, temperature, c.TPMax, Edit("MaxACPowerTEdit"));
  t.AddRecReal(kInvOutPLim1Id, {.NCar = 6, .NDec = 1}, c.PLim1, Edit("PowerLimit1Edit"));
  t.AddRecReal(kInvOutTPLim1Id, temperature, c.TPLim1, Edit("PowerLimit1TEdit"));
  t.AddRecReal(kInvOutPLimAbsId, {.NCar = 6, .NDec = 1}, c.PLimAbs, Edit("PowerLimitAbsEdit"));
  t.AddRecReal(kInvOutTPLimAbsId, temperature, c.TPLimAbs, Edit("PowerLimitAbsTEdit"));
  // The starting cosines are derived from the inverter, as the page keeps them outside it.
  fCosPhi = InverterCosPhiAtOpening(inv);
  fTempPlot = std::make_unique<TConvertTempPlot>(c, tPlotMode::pmImage);
  // The page owns the plot and the picture gets a bare pointer, which the destructor clears before
  // the plot is destroyed.
  fTempImage->SetPlot(fTempPlot.get());
}

// After a paste no single edit was the sender, so the rules get a cause of their own and can
// settle the pasted values as a whole.
void TGridInverterOutParamsPage::AfterPaste() { InverterOutputRules(Inverter(), tInverterOutputCause::Paste, fCosPhi); }

// Refreshes the page in an order that matters: the rules come before the power texts, the hints,
// the enabling and the plot, which read the values they leave.
void TGridInverterOutParamsPage::StoreVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  const QWidget& p = *this;
  ShowTitle();
  InvSetEnabled(p,
                {"TanPhiMinLabel", "TanPhiMinEdit", "CosPhiLeadLabel", "CosPhiLeadEdit", "TanPhiMaxLabel", "TanPhiMaxEdit",
                 "CosPhiLagLabel", "CosPhiLagEdit", "PNomDefGroupB", "PnomApparentRadioB", "PnomActiveRadioB"},
                inv.HasPowerFactor());
  tInverterOutputCause cause = tInverterOutputCause::Other;
  const struct {
    const char* Sender;
    tInverterOutputCause Cause;
  } causes[] = {{"TanPhiMinEdit", tInverterOutputCause::TanPhiMin},   {"TanPhiMaxEdit", tInverterOutputCause::TanPhiMax},
                {"CosPhiLeadEdit", tInverterOutputCause::CosPhiLead}, {"CosPhiLagEdit", tInverterOutputCause::CosPhiLag},
                {"AllowsPowerFactCheckB", tInverterOutputCause::PowerFactorBox}};
  // A tangent and its cosine describe the same limit, so the rules must know which one was typed.
  // After an entry in CosPhiLeadEdit the cause is CosPhiLead; a sender outside the table leaves it
  // at Other.
  for (const auto& k : causes)
    if (Form.SenderIs(k.Sender)) cause = k.Cause;
  InverterOutputRules(inv, cause, fCosPhi);
  // The leading blank is part of the unit, as InvOutPowerText joins number and unit directly.
  const QString unit = QLatin1Char(' ') + ComponentUnit(inv.IsPNomAppPower() ? uikVA : uikWac);
  Label("NomACPowerVLabel")->setText(InvOutPowerText(c.PNomConv, unit));
  QCheckBox* overpower = Box("AllowsOverpowerCheckB");
  overpower->setToolTip(c.HasValidPMaxOut() ? UiText("MaxACPowerSpecifiedMainPage", toCapital)
                                            : UiText("OverPowerCheckBHint", toCapital));
  Label("MaxACPowerVLabel")->setText(InvOutPowerText(c.PMaxOUT, unit));
  // A maximum-power temperature too close to the nominal one is worth a word.
  const double minDiff = GlobalParams().GetVal(148, 5);
  QLineEdit* tpMax = Edit("MaxACPowerTEdit");
  // The hint depends on how far the maximum-power temperature lies below the nominal one. With a
  // least difference of 5, temperatures of 50 and 47 differ by 3 and give the hint, while 50 and
  // 40 give an empty tool tip, which also clears an earlier hint.
  tpMax->setToolTip(minDiff > c.TPNom - c.TPMax
                        ? QString::fromStdString(T("MaxACPowerEditHint", {ReStr(minDiff, 0, 0) + " " +
                                                                         TUnits::UName(uiDegC)}, toCapital))
                        : QString());
  InvSetEnabled(p, {"MaxACPowerLabel", "MaxACPowerVLabel", "MaxACPowerTLabel", "MaxACPowerTEdit", "MaxACPowerULabel"},
                inv.HasPnomOverload());
  InvSetEnabled(p,
                {"PowerLimit1Label", "PowerLimit1Edit", "PowerLimit1ULabel", "PowerLimit1TLabel", "PowerLimit1TEdit",
                 "PowerLimit1TULabel", "PowerLimitAbsLabel", "PowerLimitAbsEdit", "PowerLimitAbsULabel",
                 "PowerLimitAbsTLabel", "PowerLimitAbsTEdit", "PowerLimitAbsTULabel"},
                inv.HasTempLimitation());
  // The note on evaluating temperatures matters as soon as one of the two temperature-dependent
  // options is on, so either is enough to show it.
  InvSetVisible(p, {"TempEvaluationGroupB"}, inv.HasPnomOverload() || inv.HasTempLimitation());
  // The plot draws from the converter, so it is redrawn once the rules have finished with it.
  fTempImage->Redraw();
}

}  // namespace tarvik::ui
