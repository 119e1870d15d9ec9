/*
 * Lays out four size fields, a free-text remarks editor and three groups of radio buttons, and
 * ties them to the inverter's commercial and converter parts. The constructor gives the widgets
 * the object names by which SetTextLanguage and DefVar find them again, so the names must match in
 * all three places. Sizes and radio buttons travel through the transfer controller; the remarks
 * bypass it. OnChangeRemarks writes them to the inverter at each text change, and ShowRemarks
 * brings them back without raising that signal.
 */
#include "ui/components/inverter/sizes_page.h"

#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_widgets.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// The sizes' rows: "Width" names WidthLabel, WidthEdit and WidthULabel, and is the caption's key.
const struct {
  // Changing a role also changes the edit's object name, which DefVar looks up as a literal such
  // as "WidthEdit".
  const char* Role;
  // The unit has to agree with the factor DefVar binds the field with: millimetres go with 1000,
  // kilograms with 1.
  tUnitIdent Unit;
} kInvSizeRows[] = {{"Width", uimm}, {"Depth", uimm}, {"Height", uimm}, {"Weight", uikg}};

// No remarks give an empty list, not a list of one empty line; ShowRemarks has to tell the two
// apart.
QStringList InvRemarkLines(const std::vector<std::string>& aRemarks) {
  QStringList lines;
  for (const std::string& l : aRemarks) lines << QString::fromStdString(l);
  return lines;
}

}  // namespace

TGridInverterSizesPage::TGridInverterSizesPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("SizesTab")) {
  auto* layout = new QVBoxLayout(this);
  AddTitleRow(layout, "DescrLabel5", "CommentLabel5");
  auto* top = new QHBoxLayout;
  auto* sizes = InvNamed<QGroupBox>(this, "SizesGroupB");
  auto* sg = new QGridLayout(sizes);
  // The bound is the length of kInvSizeRows: a fifth size needs it raised, and the stretch row
  // below moved from 4 to 5.
  for (int i = 0; i < 4; ++i) {
    const auto& r = kInvSizeRows[i];
    ComponentRow(aForm, sg, i, QLatin1String(r.Role), {r.Role, toCapital},
                 InvEdit(sizes, (std::string(r.Role) + "Edit").c_str(), 70), r.Unit);
  }
  sg->setRowStretch(4, 1);
  top->addWidget(sizes);
  auto* techno = InvNamed<QGroupBox>(this, "TechnologyGroupB");
  auto* tg = new QVBoxLayout(techno);
  fRemarks = InvNamed<QPlainTextEdit>(techno, "RemarksRichEdit");
  tg->addWidget(fRemarks);
  top->addWidget(techno, 1);
  layout->addLayout(top, 1);

  // The behaviour at the limits: options of very old inverters or of special studies.
  auto* oper = InvNamed<QGroupBox>(this, "OperatingGroupB");
  auto* og = new QVBoxLayout(oper);
  auto* obsolete = InvNamed<QLabel>(oper, "ObsoleteLabel");
  obsolete->setWordWrap(true);
  obsolete->setStyleSheet(QStringLiteral("color: maroon"));
  og->addWidget(obsolete);
  auto* groups = new QHBoxLayout;
  // A null HelpName stands for a group without a help button, as for the operating mode.
  const struct {
    const char* Group;
    std::vector<const char*> Buttons;
    int Help;
    const char* HelpName;
  } choices[] = {{"ModeOperRadioGroup", {"MPPTRadioB", "FixedVRadioB"}, 0, nullptr},
                 {"CompPMaxGroupB", {"BehavPLimitRadioB", "BehavPCutRadioB", "BehavPCuttoevRadioB"}, kInvCompPMaxHelp,
                  "CompPMaxHelpBtn"},
                 {"CompVMaxGroupB", {"BehavVLimitRadioB", "BehavVCutRadioB"}, kInvCompVMaxHelp, "CompVMaxHelpBtn"}};
  for (const auto& c : choices) {
    auto* g = InvNamed<QGroupBox>(oper, c.Group);
    auto* gl = new QVBoxLayout(g);
    for (const char* b : c.Buttons) gl->addWidget(InvNamed<QRadioButton>(g, b));
    if (c.HelpName != nullptr) gl->addWidget(ComponentHelpButton(g, Form, c.Help, c.HelpName), 0, Qt::AlignRight);
    gl->addStretch(1);
    groups->addWidget(g);
  }
  og->addLayout(groups);
  layout->addWidget(oper);
  connect(fRemarks, &QPlainTextEdit::textChanged, this, [this] { OnChangeRemarks(); });
}

QString TGridInverterSizesPage::Caption() const { return UiText("SizesAndTechnology"); }


void TGridInverterSizesPage::SetTextLanguage() {
  const QWidget& p = *this;
  const struct {
    const char* Name;
    const char* Key;
    bool Capital;
  } texts[] = {{"DescrLabel5", "Description", true},     {"TechnologyGroupB", "TechnologySpecificities", false},
               {"SizesGroupB", "Sizes", true},           {"ModeOperRadioGroup", "OperatingMode", false},
               {"FixedVRadioB", "FixedVoltage", true},   {"MPPTRadioB", "MPPT", true},
               {"CompPMaxGroupB", "BehaviorAtPnom", false}, {"BehavPLimitRadioB", "Limitation", true},
               {"BehavPCutRadioB", "Cut", true},         {"BehavPCuttoevRadioB", "CutUpToEvening", true},
               {"CompVMaxGroupB", "BehaviourAtVmin_Vmax", false}, {"BehavVLimitRadioB", "Limitation", true},
               {"BehavVCutRadioB", "Cut", true}};
  for (const auto& t : texts) InvSetText(p, t.Name, UiText(t.Key, t.Capital ? toCapital : 0));
  InvSetText(p, "OperatingGroupB",
             UiText("OperatingConditions", toCapital) + QStringLiteral(" - ") + UiText("BehaviourAtLimits", toCapital));
  InvSetText(p, "ObsoleteLabel",
             UiText("ObsoleteOptions") + QLatin1Char(' ') + UiText("Or") + QLatin1Char(' ') + UiText("SpecialBehaviourAnal"));
}

void TGridInverterSizesPage::DefVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  TCommercial& com = *inv.Commercial;
  TTransferController& t = Controller();
  // Dimensions stored in m, typed in mm.
  t.AddRecReal(kInvSizesWidthId, 6, 0, 0, 0, 1000, com.Largeur, Edit("WidthEdit"));
  // With the factor 1000 a stored depth of 0.35 m is typed as 350.
  t.AddRecReal(kInvSizesDepthId, 6, 0, 0, 0, 1000, com.Profondeur, Edit("DepthEdit"));
  t.AddRecReal(kInvSizesHeightId, 6, 0, 0, 0, 1000, com.Hauteur, Edit("HeightEdit"));
  t.AddRecReal(kInvSizesWeightId, 6, 1, 0, 0, 1, com.Weight, Edit("WeightEdit"));
  // Buttons and values are paired by position, and the ids follow: index 2 binds
  // BehavPCuttoevRadioB to clCutToEvening under id 416. A new choice goes to the same place in
  // both arrays.
  const char* const pButtons[] = {"BehavPLimitRadioB", "BehavPCutRadioB", "BehavPCuttoevRadioB"};
  const tConvertLim pValues[] = {clLim, clCut, clCutToEvening};
  for (int i = 0; i < 3; ++i) t.AddRecRadioButton(kInvSizesCompPMaxId + i, pValues[i], c.CompPMax, Radio(pButtons[i]));
  t.AddRecRadioButton(kInvSizesCompVMaxId, clLim, c.CompVMax, Radio("BehavVLimitRadioB"));
  t.AddRecRadioButton(kInvSizesCompVMaxId + 1, clCut, c.CompVMax, Radio("BehavVCutRadioB"));
  t.AddRecRadioButton(kInvSizesModeOperId, cvMPPT, c.ModeOper, Radio("MPPTRadioB"));
  // The fixed voltage button stands for the value cvDCDC.
  t.AddRecRadioButton(kInvSizesModeOperId + 1, cvDCDC, c.ModeOper, Radio("FixedVRadioB"));
  // The remarks have no binding in the controller, so their first text is set by hand.
  ShowRemarks();
}

void TGridInverterSizesPage::ShowRemarks() {
  const QStringList lines = InvRemarkLines(Inverter().Commercial->Remarks);
  // Writes only on a difference, as setPlainText would reset the cursor and the undo history. An
  // empty editor splits into one empty string, which never equals an empty list, hence the second
  // test.
  if (fRemarks->toPlainText().split(QLatin1Char('\n')) == lines ||
      (lines.isEmpty() && fRemarks->toPlainText().isEmpty()))
    return;
  // Without the block, setPlainText would raise textChanged, and OnChangeRemarks would mark the
  // inverter edited though nobody typed.
  const QSignalBlocker block(fRemarks);
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
}

void TGridInverterSizesPage::OnChangeRemarks() {
  TGridInverter& inv = Inverter();
  std::vector<std::string> lines;
  for (const QString& l : fRemarks->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
  // An emptied editor still yields one empty string; it is stored as no remarks at all. Blank
  // lines among others are kept.
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  inv.Commercial->Remarks = lines;
  // The bit follows the text both ways: taking the wording out of the remarks clears it again.
  inv.SetBit(kInvBitBipolar, RemarksSayBipolar(lines));
  inv.SetObjectEdited();
}

void TGridInverterSizesPage::StoreVar() {
  TGridInverter& inv = Inverter();
  ShowTitle();
  // The remarks may have come from elsewhere (a paste, Cancel's copy): the editor follows while not being typed in.
  if (!fRemarks->hasFocus()) ShowRemarks();
  // The operating mode cannot be chosen while the bit tested here is set; the two limit groups
  // stay enabled.
  InvSetEnabled(*this, {"ModeOperRadioGroup"}, !inv.GetBit(kInvBitSolarEdge));
}

}  // namespace tarvik::ui
