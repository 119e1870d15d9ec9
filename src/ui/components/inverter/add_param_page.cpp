/*
 * Builds the page of an inverter's secondary parameters, ties its edits and buttons to the fields
 * of the inverter, and keeps what is shown in step with them. The constructor creates the widgets,
 * DefVar binds them to the transfer controller under numeric ids, and StoreVar applies the rules
 * between the input counts before it shows, hides or enables groups. What links these steps is the
 * object name: a widget named in the constructor is found again by that name in DefVar, StoreVar
 * and SetTextLanguage. The values themselves live in the inverter and not in the page, and the
 * widgets must exist before the other methods look them up.
 */
#include "ui/components/inverter/add_param_page.h"

#include <algorithm>
#include <string>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>

#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "base/objects/commercial.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_widgets.h"
#include "ui/components/inverter/main_param_page.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// The protections: the row's label and the name of its three buttons (yes, no, not available).
struct TInvProtectionRow {
  // Object name of the row's caption, which the constructor creates and SetTextLanguage fills.
  const char* Label;
  const char* Buttons;  // "DCSwitch" gives DCSwitchYRadioB, DCSwitchNRadioB, DCSwitchNARadioB
  // Key of the caption's text. It can differ from Buttons: the ACDisconnect row takes its text
  // from ACDisconnectAdjust.
  const char* Key;
};
// The order is shared with the array protections in DefVar, which is indexed by the same row
// number: row 2, ACDisconnect, is bound to DiscAdjust. Moving a row here without moving its field
// there would bind the buttons to another protection, and would also change the ids of the
// buttons.
constexpr TInvProtectionRow kInvProtectionRows[] = {{"DCSwitchLabel", "DCSwitch", "DCSwitch"},
                                                    {"ACSwitchLabel", "ACSwitch", "ACSwitch"},
                                                    {"ACDisconnectLabel", "ACDisconnect", "ACDisconnectAdjust"},
                                                    {"ENSLabel", "ENS", "ENS"},
                                                    {"IsolSurvLabel", "IsolSurv", "IsolMonitor"}};

// Same order as transfos in DefVar, where the place in the list also gives the id: place 3,
// TransfoLFRadioB, stands for itLFTransfo and has the id 211 + 3 = 214.
constexpr const char* kInvTransfoButtons[] = {"TransfoNotSpecRadioB", "TransfoLessRadioB", "TransfoUndefRadioB",
                                              "TransfoLFRadioB", "TransfoHFRadioB"};
// Same order as masterSlaves in DefVar, and also the order of the rows on the page. Place 4,
// InternalMSRadioB, stands for msInternalMS and has the id 221 + 4 = 225.
constexpr const char* kInvMasterSlaveButtons[] = {"NoMasterSlaveRadioB", "MasterSlaveRadioB", "MasterRadioB",
                                                  "SlaveRadioB", "InternalMSRadioB"};

// A count's row of the framework (caption, edit) in aGrid's row aRow, its up-down beside the edit; aRole names the
// caption (aRole + "Label"), the edit (aRole + "Edit") and the up-down (aRole + "UpDown").
void InvAddCountRow(TGridInverterForm& aForm, QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aRole,
                    const TTextKey& aCaption) {
  // With aRole "NumberDCInputs" the widgets become NumberDCInputsLabel, NumberDCInputsEdit and
  // NumberDCInputsUpDown, the names that DefVar and StoreVar look for. A std::string is needed
  // because two C strings cannot be joined with +.
  const std::string role = aRole;
  ComponentRow(aForm, aGrid, aRow, QLatin1String(aRole), aCaption, InvEdit(aParent, (role + "Edit").c_str(), 60));
  aGrid->addWidget(InvUpDown(aParent, (role + "UpDown").c_str()).Frame, aRow, 2);
}

// A value's row of the framework (caption, edit, unit) in aGrid's row aRow, named after aRole as above.
void InvAddValueRow(TGridInverterForm& aForm, QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aRole,
                    const TTextKey& aCaption, const TRowUnit& aUnit) {
  ComponentRow(aForm, aGrid, aRow, QLatin1String(aRole), aCaption,
               InvEdit(aParent, (std::string(aRole) + "Edit").c_str(), 60), aUnit);
}

}  // namespace

// Creates the widgets only: no value is read here and the bindings come in DefVar. Inputs and
// consumptions go to the left column, transformer, master/slave and protections to the right one.
TGridInverterAddParamsPage::TGridInverterAddParamsPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("AddParamTab")) {
  auto* layout = new QVBoxLayout(this);
  AddTitleRow(layout, "DescrLabel2", "CommentLabel2");
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);

  // Inputs: string inverter, multi-MPPT, the unbalanced inputs.
  auto* secondary = InvNamed<QGroupBox>(this, "SecondaryParamsGroupB");
  auto* sl = new QVBoxLayout(secondary);
  auto* dcInputs = new QGridLayout;
  InvAddCountRow(aForm, secondary, dcInputs, 0, "NumberDCInputs", {"NumberOfDCInputs", toCapital});
  // The empty column 3 takes the spare width, so that the caption, the edit and the up-down stay
  // together at the left. The other grids of the page use the same means.
  dcInputs->setColumnStretch(3, 1);
  sl->addLayout(dcInputs);
  auto* stringGroup = InvNamed<QGroupBox>(secondary, "StringInverterGroupB");
  auto* stg = new QGridLayout(stringGroup);
  stg->addWidget(InvNamed<QCheckBox>(stringGroup, "StringInverterCheckB"), 0, 0, 1, 3);
  // A second edit for the same count as NumberDCInputsEdit. Both belong to inv.NbInputs, and
  // StoreVar decides which of the two the control works on.
  InvAddCountRow(aForm, stringGroup, stg, 1, "NbStringInputs", {"NumberOfStringInputs"});
  stg->setColumnStretch(3, 1);
  sl->addWidget(stringGroup);
  auto* mppt = InvNamed<QGroupBox>(secondary, "MultiMpptGroupB");
  auto* mg = new QGridLayout(mppt);
  mg->addWidget(InvNamed<QCheckBox>(mppt, "MultiMpptCheckB"), 0, 0, 1, 3);
  mg->addWidget(ComponentHelpButton(mppt, Form, kInvMultiMPPTHelp, "MultiMPPTHelpBtn"), 0, 3, Qt::AlignRight);
  InvAddCountRow(aForm, mppt, mg, 1, "NbMultiMpptInputs", {"NumberOfMPPTInputs", toCapital});
  mg->addWidget(InvNamed<QCheckBox>(mppt, "UnbalancedMPPTCheckB"), 2, 0, 1, 3);
  mg->setColumnStretch(3, 1);
  sl->addWidget(mppt);
  // The fixed-voltage architecture has no MPPT choice: a note instead.
  auto* se = InvNamed<QGroupBox>(secondary, "SEMultiMPPTGroupB");
  auto* seg = new QVBoxLayout(se);
  for (const char* n : {"SEInfo1Label", "SEInfo2Label"}) {
    auto* l = InvNamed<QLabel>(se, n);
    l->setWordWrap(true);
    seg->addWidget(l);
  }
  // Hidden until StoreVar finds the SolarEdge bit set; it then takes the place of MultiMpptGroupB.
  se->hide();
  sl->addWidget(se);
  auto* unbal = InvNamed<QGroupBox>(secondary, "UnbalMPPTGroupB");
  auto* ug = new QHBoxLayout(unbal);
  const struct {
    const char* Group;
    const char* Prefix;
  } inputs[] = {{"MainMPPTGroupB", "Main"}, {"SecondMPPTGroupB", "Sec"}};
  // The prefix makes the names distinct: the first turn creates MainMaxISCEdit and
  // MainNbDCInputsEdit, the second SecMaxISCEdit and SecNbDCInputsEdit. DefVar binds the two
  // counts, while the current edits receive their controls in StoreVar.
  for (const auto& in : inputs) {
    auto* g = InvNamed<QGroupBox>(unbal, in.Group);
    auto* gg = new QGridLayout(g);
    const std::string p = in.Prefix;
    InvAddValueRow(aForm, g, gg, 0, (p + "MaxISC").c_str(), {"MaxCurrent", toCapital}, uiA);
    InvAddCountRow(aForm, g, gg, 1, (p + "NbDCInputs").c_str(), {"NumberOfDCInputs", toCapital});
    ug->addWidget(g);
  }
  // Shown by StoreVar once the inverter is unbalanced.
  unbal->hide();
  sl->addWidget(unbal);
  left->addWidget(secondary);

  // Consumptions.
  auto* aux = InvNamed<QGroupBox>(this, "AuxiliaryGroupB");
  auto* ag = new QGridLayout(aux);
  InvAddValueRow(aForm, aux, ag, 0, "Auxiliary", {"FansAndAuxiliary"}, uikW);
  // Its caption is "... " before the text (a row's key may end with a sign, never begin with one): written over the
  // row's in SetTextLanguage.
  InvAddValueRow(aForm, aux, ag, 1, "AuxThresh", {"FromOutputPower"}, uikW);
  ag->addWidget(ComponentHelpButton(aux, Form, kInvFanAndAuxHelp, "FanAndAuxHelpBtn"), 0, 3, Qt::AlignRight);
  ag->setColumnStretch(3, 1);
  left->addWidget(aux);
  auto* night = InvNamed<QGroupBox>(this, "NightConsumptionGroupB");
  auto* ng = new QGridLayout(night);
  InvAddValueRow(aForm, night, ng, 0, "NightCons", {"NightConsumption"}, uiW);
  ng->setColumnStretch(3, 1);
  left->addWidget(night);
  left->addStretch(1);

  // Transformer and master/slave.
  auto* transfo = InvNamed<QGroupBox>(this, "TransfoGroupB");
  auto* tg = new QVBoxLayout(transfo);
  // Radio buttons with the same parent exclude each other in Qt, so the group box as parent is
  // enough to make these five a single choice, apart from the master/slave buttons in their own
  // box.
  for (const char* n : kInvTransfoButtons) tg->addWidget(InvNamed<QRadioButton>(transfo, n));
  right->addWidget(transfo);
  auto* ms = InvNamed<QGroupBox>(this, "MasterSlaveGroupB");
  auto* msg = new QGridLayout(ms);
  // The five modes take rows 0 to 4, so the threshold and the number of units follow in rows 5 and
  // 6. StoreVar shows at most one of these two rows, according to the mode.
  for (int i = 0; i < 5; ++i) msg->addWidget(InvNamed<QRadioButton>(ms, kInvMasterSlaveButtons[i]), i, 0, 1, 3);
  // The threshold's unit is "%" and the nominal power's text: written in SetTextLanguage.
  InvAddValueRow(aForm, ms, msg, 5, "MSThresh", {"Threshold", toCapital}, TRowUnit::Later());
  // A number of units has no physical unit, hence the empty last argument. The row is made without
  // an up-down, so the count is typed.
  InvAddValueRow(aForm, ms, msg, 6, "NbMSInterne", {"NbUnits", toCapital}, {});
  msg->setColumnStretch(3, 1);
  right->addWidget(ms);
  // Protections: one panel of three buttons per row, so that each row is a choice of its own.
  auto* other = InvNamed<QGroupBox>(this, "OtherSpecGroupB");
  auto* og = new QGridLayout(other);
  og->addWidget(InvNamed<QLabel>(other, "YesLabel"), 0, 1);
  og->addWidget(InvNamed<QLabel>(other, "NoLabel"), 0, 2);
  og->addWidget(InvNamed<QLabel>(other, "NALabel"), 0, 3);
  // Row 0 holds the Yes, No and N/A headings.
  int row = 1;
  for (const TInvProtectionRow& p : kInvProtectionRows) {
    og->addWidget(InvNamed<QLabel>(other, p.Label), row, 0);
    // Each protection is a choice of its own among its three buttons.
    auto* choice = new QButtonGroup(other);
    const std::string b = p.Buttons;
    int col = 1;
    for (const char* suffix : {"YRadioB", "NRadioB", "NARadioB"}) {
      auto* r = InvNamed<QRadioButton>(other, (b + suffix).c_str());
      // The fifteen buttons share the parent other, and Qt would make them one single choice. The
      // button group of the row limits the exclusion to its three buttons.
      choice->addButton(r);
      og->addWidget(r, row, col++);
    }
    ++row;
  }
  og->setColumnStretch(4, 1);
  right->addWidget(other);
  right->addStretch(1);
}

QString TGridInverterAddParamsPage::Caption() const { return UiText("AdditionalParameter", toCapital); }


// Writes the captions that do not come from a framework row, by object name. Rows made with
// InvAddCountRow and InvAddValueRow were given their text key at creation and are absent from the
// table, apart from the two composed texts written at the end.
void TGridInverterAddParamsPage::SetTextLanguage() {
  const QWidget& p = *this;
  const struct {
    const char* Name;
    const char* Key;
    bool Capital;
  } texts[] = {{"DescrLabel2", "Description", true},
               {"SecondaryParamsGroupB", "SecondaryParameter", true},
               {"MultiMpptGroupB", "Multi_MPPT", true},
               {"MultiMpptCheckB", "MultiMPPTCapability", true},
               {"UnbalancedMPPTCheckB", "UnbalancedMPPT", true},
               {"UnbalMPPTGroupB", "UnbalancedMPPT", true},
               {"MainMPPTGroupB", "MainMPPTinput", true},
               {"SecondMPPTGroupB", "SecondaryMPPTinput", true},
               {"StringInverterGroupB", "StringInverter", true},
               {"StringInverterCheckB", "WithSecurities", true},
               {"SEMultiMPPTGroupB", "SolarEdgeArchitecture", false},
               {"SEInfo1Label", "InverterInputConstVoltage", false},
               {"SEInfo2Label", "MayAcceptStrings", false},
               {"TransfoGroupB", "Transformer", true},
               {"TransfoNotSpecRadioB", "NotSpecified", true},
               {"TransfoLessRadioB", "Transformerless", true},
               {"TransfoUndefRadioB", "TransfoNotSpec", true},
               {"TransfoLFRadioB", "LFtransfo", true},
               {"TransfoHFRadioB", "HFtransfo", true},
               {"MasterSlaveGroupB", "Master_Slave", true},
               {"NoMasterSlaveRadioB", "NoM_Scapability", true},
               {"MasterRadioB", "Master", true},
               {"SlaveRadioB", "Slave", true},
               {"MasterSlaveRadioB", "Master_Slave", true},
               {"InternalMSRadioB", "InternalM_S", true},
               {"AuxiliaryGroupB", "AuxiliaryConsumptions", false},
               {"NightConsumptionGroupB", "InverterNightConsumption", true},
               {"OtherSpecGroupB", "OtherSpecifications", true},
               {"YesLabel", "Yes_short", true},
               {"NoLabel", "No_short", true},
               {"NALabel", "N_A", true}};
  for (const auto& t : texts) InvSetText(p, t.Name, UiText(t.Key, t.Capital ? toCapital : 0));
  for (const TInvProtectionRow& r : kInvProtectionRows) InvSetText(p, r.Label, UiText(r.Key, toCapital));
  InvSetText(p, "MSThreshULabel", ComponentUnit(uiPCent) + QLatin1Char(' ') + UiText("PNom", toCapital));
  InvSetText(p, "AuxThreshLabel", QStringLiteral("... ") + UiText("FromOutputPower"));
}

// Binds the page to the current inverter. The controls are given the fields themselves, so the
// inverter must live as long as they do. The two maximum currents are not bound here: StoreVar
// brings their controls over.
void TGridInverterAddParamsPage::DefVar() {
  TGridInverter& inv = Inverter();
  TTransferController& t = Controller();
  t.AddRecBit(kInvAddStringInvId, kInvBitStringInv, inv.Calcul, Box("StringInverterCheckB"));
  auto* nbInputs = AddRecIntVar(t, kInvAddNbInputsId, 1, 1000, inv.NbInputs, Edit("NumberDCInputsEdit"));
  t.AddRecBit(kInvAddMultiMPPTId, kInvBitMultiMPPT, inv.Calcul, Box("MultiMpptCheckB"));
  auto* nbMPPT = AddRecIntVar(t, kInvAddNbMPPTId, 1, 1000, inv.NbMPPT, Edit("NbMultiMpptInputsEdit"));
  t.AddRecBit(kInvAddUnbalancedId, kInvBitUnbalanced, inv.Calcul, Box("UnbalancedMPPTCheckB"));
  auto* nbMain = AddRecIntVar(t, kInvAddNbInputsMainId, 1, 1000, inv.NbInputsMain, Edit("MainNbDCInputsEdit"));
  auto* nbSec = AddRecIntVar(t, kInvAddNbInputsSecId, 1, 1000, inv.NbInputsSec, Edit("SecNbDCInputsEdit"));
  // The up-downs step by one and are read back at each click (the counts decide what the page shows).
  const auto upDown = [this, &t](TTransferControlEdit* aCtrl, const char* aName) {
    // The arrows are found by the name of the up-down with Up or Down added:
    // NbMultiMpptInputsUpDown gives NbMultiMpptInputsUpDownUp and NbMultiMpptInputsUpDownDown.
    const QString n = QLatin1String(aName);
    t.AttachUpDown(aCtrl, findChild<QToolButton*>(n + QStringLiteral("Up")),
                   findChild<QToolButton*>(n + QStringLiteral("Down")), 1, true);
  };
  upDown(nbInputs, "NumberDCInputsUpDown");
  // The control of the input count has two up-downs, because StoreVar can move it to the string
  // inputs' edit. Whichever pair of arrows is clicked, the same count is stepped.
  upDown(nbInputs, "NbStringInputsUpDown");
  upDown(nbMPPT, "NbMultiMpptInputsUpDown");
  upDown(nbMain, "MainNbDCInputsUpDown");
  upDown(nbSec, "SecNbDCInputsUpDown");
  // Paired by place with kInvTransfoButtons: each button is given the value that the field takes
  // when it is chosen.
  const tInvTransfo transfos[] = {itNone, itWithout, itTransfo, itLFTransfo, itHFTransfo};
  for (int i = 0; i < 5; ++i)
    t.AddRecRadioButton(kInvAddTransfoId + i, transfos[i], inv.Transfo, Radio(kInvTransfoButtons[i]));
  const tMasterSlave masterSlaves[] = {msNo_M_S, msMasterSlave, msMaster, msSlave, msInternalMS};
  for (int i = 0; i < 5; ++i)
    t.AddRecRadioButton(kInvAddMasterSlaveId + i, masterSlaves[i], inv.MasterSlave, Radio(kInvMasterSlaveButtons[i]));
  t.AddRecReal(kInvAddMSThreshId, 6, 0, 0, 100, 100, inv.MS_Thresh, Edit("MSThreshEdit"));
  AddRecIntVar(t, kInvAddNbMSInterneId, 2, 100, inv.NbMSInterne, Edit("NbMSInterneEdit"));
  // Pointers to the fields in the order of kInvProtectionRows. The loop below uses one index r for
  // both, so the two lists must keep the same length and order.
  tYesNo* protections[] = {&inv.DC_Switch, &inv.AC_Switch, &inv.DiscAdjust, &inv.ENS_Protec, &inv.IsolSurvey};
  const tYesNo answers[] = {ynYes, ynNo, ynNA};
  const char* const suffixes[] = {"YRadioB", "NRadioB", "NARadioB"};
  // Three ids per row, with one number left out. Rows 0 to 2 take 231 to 239; the id is then 240
  // and jumps to 241, so row 3 takes 241 to 243 and row 4 takes 244 to 246.
  int id = kInvAddProtectionsId;
  for (int r = 0; r < 5; ++r) {
    const std::string b = kInvProtectionRows[r].Buttons;
    for (int k = 0; k < 3; ++k) {
      t.AddRecRadioButton(id++, answers[k], *protections[r], Radio((b + suffixes[k]).c_str()));
    }
    if (id == 240) id = 241;  // the ids of the fourth row start at 241
  }
  t.AddRecReal(kInvAddAuxLossId, 6, 2, 0, 0, 0.001, inv.Aux_Loss, Edit("AuxiliaryEdit"));
  t.AddRecReal(kInvAddAuxThreshId, 6, 1, 0, 0, 0.001, inv.Aux_Thresh, Edit("AuxThreshEdit"));
  t.AddRecReal(kInvAddNightLossId, 6, 1, 0, 0, 1, inv.Night_Loss, Edit("NightConsEdit"));
  // The edit accepts 2 to 100 units, so a lower stored count is raised to its lower limit: 0
  // becomes 2, while 5 stays 5. This is done whatever the master/slave mode is.
  inv.NbMSInterne = std::max(inv.NbMSInterne, 2);
}

// Brings the page in line with the inverter. The rules on the counts run first since they may
// change the inverter; the flags are read after them and then drive what is visible and enabled.
void TGridInverterAddParamsPage::StoreVar() {
  TGridInverter& inv = Inverter();
  TTransferController& t = Controller();
  const QWidget& p = *this;
  ShowTitle();
  // The rules need to know what the user has just changed, because that decides which value gives
  // way to the other. A refresh that comes from elsewhere counts as Other.
  tInverterInputsCause cause = tInverterInputsCause::Other;
  if (Form.SenderIs("MultiMpptCheckB")) cause = tInverterInputsCause::MultiMPPTBox;
  if (Form.SenderIs("NbMultiMpptInputsEdit")) cause = tInverterInputsCause::NbMPPTEdit;
  InverterInputsRules(inv, cause);
  // The sender has served once its rule has run. It is cleared so that a following refresh does
  // not take the same box or edit for the cause again.
  if (cause != tInverterInputsCause::Other) t.ClearActualSender();
  const bool unbalanced = inv.IsUnbalanced();
  const bool stringInv = inv.IsStringInverter();
  const bool solarEdge = inv.GetBit(kInvBitSolarEdge);
  const bool multi = inv.IsMultiMPPT();
  InvSetVisible(p, {"UnbalMPPTGroupB"}, unbalanced);
  // The maximum currents of the two inputs are edited here while this page is shown.
  t.MoveControl(kInvIMaxMainInputId, Edit("MainMaxISCEdit"));
  // DefVar of this page makes no control for these two ids; existing ones are moved to its edits,
  // and again at each refresh.
  t.MoveControl(kInvIMaxSecInputId, Edit("SecMaxISCEdit"));
  // A string inverter counts its string inputs; the DC inputs' edit then only shows the number.
  QLineEdit* dcInputs = Edit("NumberDCInputsEdit");
  // One control serves two edits. For a string inverter with 12 inputs it works on
  // NbStringInputsEdit; NumberDCInputsEdit is then bound to nothing, and the next line has to
  // write 12 into it.
  t.MoveControl(kInvAddNbInputsId, stringInv ? Edit("NbStringInputsEdit") : dcInputs);
  if (stringInv) dcInputs->setText(QString::number(inv.NbInputs));
  InvSetVisible(p, {"StringInverterGroupB"}, !unbalanced && !solarEdge);
  InvSetEnabled(p, {"NbStringInputsLabel", "NbStringInputsEdit", "NbStringInputsUpDown"}, stringInv);
  // With unbalanced inputs the counts are entered separately for the main and the second input, so
  // the common count is closed to typing.
  InvSetEnabled(p, {"NumberDCInputsLabel", "NumberDCInputsEdit", "NumberDCInputsUpDown"}, !unbalanced && !stringInv);
  // The unbalanced choice needs several MPPT inputs, so its box is open only together with their
  // number.
  InvSetEnabled(p, {"NbMultiMpptInputsLabel", "NbMultiMpptInputsEdit", "NbMultiMpptInputsUpDown", "UnbalancedMPPTCheckB"},
                multi);
  InvSetVisible(p, {"MultiMpptGroupB"}, !solarEdge);
  InvSetVisible(p, {"SEMultiMPPTGroupB"}, solarEdge);
  // These three modes work with a power threshold. Without master/slave there is none, and the
  // internal mode shows its number of units instead.
  const bool threshold = inv.MasterSlave == msMasterSlave || inv.MasterSlave == msMaster || inv.MasterSlave == msSlave;
  InvSetVisible(p, {"MSThreshLabel", "MSThreshEdit", "MSThreshULabel"}, threshold);
  InvSetVisible(p, {"NbMSInterneLabel", "NbMSInterneEdit"}, inv.MasterSlave == msInternalMS);
}

}  // namespace tarvik::ui
