/*
 * Lays out the widgets of the main page and ties them to the inverter being edited. The
 * constructor gives the controls object names, and the other methods find them again by those
 * names, so a renamed widget has to be renamed in the binding, texting and refresh code too.
 * DefVar binds edits and boxes to fields of the inverter and its converter under numeric ids.
 * StoreVar then brings the page in line with the inverter: it picks the rows to show, runs the
 * input rules, moves bindings between the two input groups and sets decimals. It ends with
 * ShowCheck, which judges the values the rules have left.
 */
#include "ui/components/inverter/main_param_page.h"

#include <string>
#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "ui/components/inverter/efficiency_page.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// One row of a group: its caption label, edit and unit label by object name ("VMPPMin" gives VMPPMinLabel,
// VMPPMinEdit, VMPPMinULabel), the caption's text key and options, and the unit.
struct TInvMainRow {
  // The stem of the row's object names. StoreVar passes the same stem to its showRow helper, which
  // adds "Edit" to find the row.
  const char* Name;
  const char* Key;
  tUnitIdent Unit;
  // A row that names no options gets a capitalised caption; a row with 0 keeps the text as it is.
  tTextOptions Options = toCapital;
};

// The position in this table is the grid row, and the constructor puts its extra widgets beside
// these rows by plain number: PSeuil is row 8, PNomDC row 9, PMaxDC row 10 and IMaxDC row 11.
// Inserting or moving an entry shifts the rows but not those widgets, so the numbers in the
// constructor must follow.
constexpr TInvMainRow kInvMainInputRows[] = {
    {"VMPPMin", "MinimumMPPVoltage", uiV},        {"Vmpp_PNom", "MinVoltageForPNom", uiV},
    {"IMaxInput", "MaximumInputCurrent", uiA},    {"IMaxMainInput", "MaximumCurrent", uiA},
    {"IMaxSecInput", "MaxCurrentSecondaryInput", uiA}, {"VmppNom", "NominalMPPVoltage", uiV},
    {"VMPPMax", "MaximumMPPVoltage", uiV},        {"VAbsMax", "AbsMaxPVVoltage", uiV},
    {"PSeuil", "PowerThreshold", uiW},            {"PNomDC", "NominalPVPower", uikW},
    {"PMaxDC", "MaximumPVPower", uikW},           {"IMaxDC", "MaximumPVCurrent", uiA}};
// The fixed-DC group's first two captions with their first letters as they stand in the text file.
constexpr TInvMainRow kInvMainSERows[] = {
    {"SEInvVDC", "FixedInputDCVoltage", uiV, 0},  {"SEInvVmaxDC", "MaximumDCVoltage", uiV, 0},
    {"SEInvInomDC", "NominalInputCurrent", uiA}, {"SEInvImaxDC", "MaximumInputCurrent", uiA},
    {"SEInvPmaxDC", "MaximumInputPower", uikW}, {"SEPThreshold", "PowerThreshold", uiW}};
// Here too the index is the grid row: INomAC is row 3 and IMaxAC row 4, where the constructor
// places their default boxes, and the phases and frequencies follow in rows 5 and 6.
constexpr TInvMainRow kInvMainOutputRows[] = {{"VoltageAC", "GridVoltage", uiV},
                                              {"PNomAC", "NominalACPower", uikW},
                                              {"PMaxAC", "MaximumACPower", uikW},
                                              {"INomAC", "NominalACCurrent", uiA},
                                              {"IMaxAC", "MaximumACCurrent", uiA}};

// The rows of aRows into aGrid as the framework's rows, with the "+/-" label of the bipolar inputs (hidden until
// the inverter is bipolar) in the column between caption and edit.
template <size_t N>
void InvMainAddRows(TGridInverterForm& aForm, QWidget* aParent, QGridLayout* aGrid, const TInvMainRow (&aRows)[N]) {
  // The array's length comes from its type, so a table can grow without a count to keep in step.
  // Row i of the table is row i of the grid, counted from 0.
  for (size_t i = 0; i < N; ++i) {
    const QString n = QLatin1String(aRows[i].Name);
    const int row = static_cast<int>(i);
    auto* edit = new QLineEdit(aParent);
    edit->setObjectName(n + QStringLiteral("Edit"));
    edit->setMinimumWidth(55);
    edit->setMaximumWidth(80);
    // The caption starts in column 0, with column 1 left free for the "+/-" label added below.
    ComponentRow(aForm, aGrid, row, n, {aRows[i].Key, aRows[i].Options}, edit, aRows[i].Unit, 0, 1);
    auto* bi = new QLabel(QStringLiteral("+/-"), aParent);
    bi->setObjectName(n + QStringLiteral("BiLabel"));
    // A child hidden explicitly stays hidden when its group is shown. Each row gets this label,
    // but StoreVar shows it for five voltage rows at most, so the others must start out hidden.
    bi->hide();
    aGrid->addWidget(bi, row, 1);
  }
}

// The box is made without a text. SetTextLanguage captions the frequency and efficiency boxes; the
// threshold default box has a separate label beside it instead.
QCheckBox* InvMainCheck(QWidget* aParent, const char* aName) {
  auto* b = new QCheckBox(aParent);
  b->setObjectName(QLatin1String(aName));
  return b;
}

// The check's group: its light-blue ground and its caption in the check's colour. One sheet holds both, as a
// widget has one sheet and setting the caption's colour alone would take the ground away.
QString WarningGroupSheet(const QColor& aTitle) {
  // The selectors name the object, so the ground stays on this one group and does not spread to
  // the label inside it. They match only while the group is called WarningGroupB. QColor::name
  // gives the "#rrggbb" form, so black is put in as "#000000".
  return QStringLiteral("QGroupBox#WarningGroupB { background-color: rgb(222, 232, 248); }"
                        " QGroupBox#WarningGroupB::title { color: %1; }")
      .arg(aTitle.name());
}
}  // namespace

// Builds the widgets from top to bottom: identity, the two sides next to each other, then the
// check. Nothing is bound or captioned here beyond what the row helpers do with the form they are
// given.
TGridInverterMainPage::TGridInverterMainPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("MainParamTab")) {
  auto* layout = new QVBoxLayout(this);
  // Identity.
  auto* ident = new QGridLayout;
  AddComponentIdentityRows(aForm, ident, this, "DataSource");
  fOrigin = new QLabel(this);
  fOrigin->setObjectName(QStringLiteral("OrigDatabaseLabel"));
  fAvailability = new QLabel(this);
  fAvailability->setObjectName(QStringLiteral("AvailabilityLabel"));
  // Row 2 of the identity grid takes the two read-only texts, which StoreVar fills from the
  // inverter.
  ident->addWidget(fOrigin, 2, 1);
  ident->addWidget(fAvailability, 2, 3);
  // The data source tells a one-maker fixed-voltage inverter (read from its remarks): its help beside it.
  ident->addWidget(ComponentHelpButton(this, aForm, kInvSolarEdgeHelp, "SolarEdgeHelpBtn"), 1, 4);
  layout->addLayout(ident);

  auto* sides = new QHBoxLayout;
  // Input side, MPPT inputs.
  auto* inputColumn = new QVBoxLayout;
  fInputGroup = new QGroupBox(this);
  fInputGroup->setObjectName(QStringLiteral("InputSideGroup"));
  auto* ig = new QGridLayout(fInputGroup);
  InvMainAddRows(aForm, fInputGroup, ig, kInvMainInputRows);
  auto* pthreshDefault = InvMainCheck(fInputGroup, "PSeuilDefaultCheckB");
  auto* defaultLabel = new QLabel(fInputGroup);
  defaultLabel->setObjectName(QStringLiteral("DefaultPThreshLabel"));
  // Row 8 is the PSeuil row of the input table, so the default box, its label and its help button
  // stand beside the threshold edit.
  ig->addWidget(pthreshDefault, 8, 4);
  ig->addWidget(defaultLabel, 8, 5);
  ig->addWidget(ComponentHelpButton(fInputGroup, aForm, kInvDefaultPThreshHelp, "DefaultPThreshHelpBtn"), 8, 6);
  auto* required = new QLabel(fInputGroup);
  required->setObjectName(QStringLiteral("RequiredLabel"));
  auto* contractual = new QLabel(fInputGroup);
  contractual->setObjectName(QStringLiteral("InputLimInfoLabel"));
  contractual->setStyleSheet(QStringLiteral("color: navy"));
  // The contractual note stands in row 9 as a heading over the two "required" boxes, which sit in
  // rows 10 and 11 beside the maximum power and the maximum current.
  ig->addWidget(contractual, 9, 4, 1, 2);
  ig->addWidget(required, 10, 5);
  ig->addWidget(ComponentHelpButton(fInputGroup, aForm, kInvRequiredHelp, "RequiredHelpBtn"), 10, 6);
  ig->addWidget(InvMainCheck(fInputGroup, "PMaxDCRecCheckB"), 10, 4);
  ig->addWidget(InvMainCheck(fInputGroup, "IMaxDCRecCheckB"), 11, 4);
  fBiPolar = new QLabel(fInputGroup);
  fBiPolar->setObjectName(QStringLiteral("BiPolarLabel"));
  fBiPolar->setStyleSheet(QStringLiteral("color: maroon"));
  // The table fills rows 0 to 11, so row 12 is the first free one.
  ig->addWidget(fBiPolar, 12, 0, 1, 4);
  ig->setColumnStretch(5, 1);
  inputColumn->addWidget(fInputGroup);
  // Input side at a fixed DC voltage: the same bindings on its own edits.
  fSEGroup = new QGroupBox(this);
  fSEGroup->setObjectName(QStringLiteral("SEInputSideGroupB"));
  auto* sg = new QGridLayout(fSEGroup);
  // Of these edits only SEInvInomDCEdit gets a binding of its own in DefVar. The other five stay
  // unbound until StoreVar moves the matching binding over from the MPPT group.
  InvMainAddRows(aForm, fSEGroup, sg, kInvMainSERows);
  auto* vmaxInfo = new QLabel(fSEGroup);
  vmaxInfo->setObjectName(QStringLiteral("SEInvVmaxDCInfoLabel"));
  auto* imaxInfo = new QLabel(fSEGroup);
  imaxInfo->setObjectName(QStringLiteral("SEInvImaxDCInfoLabel"));
  // Rows 1 and 3 are the maximum voltage and the maximum input current in the fixed-DC table, the
  // two values these notes explain.
  sg->addWidget(vmaxInfo, 1, 4);
  sg->addWidget(imaxInfo, 3, 4);
  sg->setColumnStretch(4, 1);
  // The MPPT group is the one shown at first; StoreVar swaps the two once it has read the
  // operating mode.
  fSEGroup->hide();
  inputColumn->addWidget(fSEGroup);
  inputColumn->addStretch(1);
  // The input side takes 6 parts of the spare width against 5 for the output side.
  sides->addLayout(inputColumn, 6);

  // Output side.
  auto* outputColumn = new QVBoxLayout;
  fOutputGroup = new QGroupBox(this);
  fOutputGroup->setObjectName(QStringLiteral("OutputSideGroupB"));
  auto* og = new QGridLayout(fOutputGroup);
  InvMainAddRows(aForm, fOutputGroup, og, kInvMainOutputRows);
  og->addWidget(InvMainCheck(fOutputGroup, "INomACCheckB"), 3, 4);
  og->addWidget(InvMainCheck(fOutputGroup, "IMaxACCheckB"), 4, 4);
  auto* phases = new QHBoxLayout;
  for (const char* n : {"MonophasedRadioB", "TriphasedRadioB", "BiphasedRadioB"}) {
    // The radio buttons share the output group as their parent, and Qt makes radio buttons of one
    // parent exclude each other. Giving them separate parents would let two phase choices look
    // selected at once.
    auto* r = new QRadioButton(fOutputGroup);
    r->setObjectName(QLatin1String(n));
    phases->addWidget(r);
  }
  og->addLayout(phases, 5, 0, 1, 5);
  fFrequencyGroup = new QGroupBox(fOutputGroup);
  fFrequencyGroup->setObjectName(QStringLiteral("FrequencyGroupB"));
  auto* fg = new QHBoxLayout(fFrequencyGroup);
  // These are check boxes because an inverter may be marked for more than one grid frequency; each
  // has its own bit.
  for (const char* n : {"F50CheckB", "F60CheckB", "F17CheckB"}) fg->addWidget(InvMainCheck(fFrequencyGroup, n));
  og->addWidget(fFrequencyGroup, 6, 0, 1, 5);
  og->setColumnStretch(4, 1);
  outputColumn->addWidget(fOutputGroup);
  // Efficiencies.
  fEffGroup = new QGroupBox(this);
  fEffGroup->setObjectName(QStringLiteral("EffGroupB"));
  auto* eg = new QGridLayout(fEffGroup);
  auto* effMax = new QLabel(fEffGroup);
  effMax->setObjectName(QStringLiteral("EffMaxLabel"));
  fEffMaxV = new QLabel(fEffGroup);
  fEffMaxV->setObjectName(QStringLiteral("EffMaxVLabel"));
  fEffEur = new QLabel(fEffGroup);
  fEffEur->setObjectName(QStringLiteral("EffEurLabel"));
  fEffEurV = new QLabel(fEffGroup);
  fEffEurV->setObjectName(QStringLiteral("EffEurVLabel"));
  eg->addWidget(effMax, 0, 0);
  eg->addWidget(fEffMaxV, 0, 1);
  eg->addWidget(fEffEur, 1, 0);
  eg->addWidget(fEffEurV, 1, 1);
  eg->addWidget(ComponentHelpButton(fEffGroup, aForm, kInvAutoProfileHelp, "HelpEffEurBtn"), 1, 2);
  eg->addWidget(InvMainCheck(fEffGroup, "EfficVoltageCheckB"), 2, 0, 1, 2);
  eg->setColumnStretch(2, 1);
  outputColumn->addWidget(fEffGroup);
  outputColumn->addStretch(1);
  sides->addLayout(outputColumn, 5);
  layout->addLayout(sides, 1);

  // The inverter's check.
  fWarningGroup = new QGroupBox(this);
  fWarningGroup->setObjectName(QStringLiteral("WarningGroupB"));
  // The black caption is a starting value: ShowCheck writes the whole sheet again with the colour
  // of its result.
  fWarningGroup->setStyleSheet(WarningGroupSheet(QColor(Qt::black)));
  auto* wg = new QVBoxLayout(fWarningGroup);
  fWarning = new QLabel(fWarningGroup);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  wg->addWidget(fWarning);
  // The check's help button tells its own hint, when it has one, in a box. It is given none and stands out of
  // sight, as the check says all on the page.
  auto* warningHelp = new QPushButton(fWarningGroup);
  warningHelp->setObjectName(QStringLiteral("WarningHelpBitBtn"));
  warningHelp->setVisible(false);
  connect(warningHelp, &QPushButton::clicked, this, [this, warningHelp] {
    if (!warningHelp->toolTip().isEmpty())
      (void)Form.MessageBoxSafe(warningHelp->toolTip(), UiText("ErrorWithEfficiency"), kMbInformationOk);
  });
  layout->addWidget(fWarningGroup);
}

QString TGridInverterMainPage::Caption() const { return UiText("MainParameter", toCapital); }


// Writes the texts that depend on the language. The small helper skips a label it does not find,
// while the groups are reached through their members.
void TGridInverterMainPage::SetTextLanguage() {
  const auto setText = [this](const char* aName, const QString& aText) {
    if (auto* w = findChild<QLabel*>(QLatin1String(aName))) w->setText(aText);
  };
  // A caption of two texts (the framework's rows hold one key): written over the row's after the framework's texting.
  setText("IMaxMainInputLabel", UiText("MaximumCurrent", toCapital) + QStringLiteral(", ") + UiText("MainInput"));
  setText("SEInvVmaxDCInfoLabel", UiText("DuringOverpowerCond", toBrackets));
  setText("SEInvImaxDCInfoLabel", UiText("OverpowerRaisesVoltage", toBrackets));
  setText("BiPolarLabel", UiText("BiPolarVoltageInput"));
  setText("DefaultPThreshLabel", UiText("Default", toCapital));
  setText("InputLimInfoLabel", UiText("ContractualSpec"));
  setText("RequiredLabel", UiText("Required", toCapital));
  setText("EffMaxLabel", UiText("MaximumEfficiency", toCapital));
  // The titles are put together from two texts, the second in brackets, for instance side name,
  // then "(" and the kind of source, then ")".
  fInputGroup->setTitle(UiText("InputSide") + QStringLiteral(" (") + UiText("DCPVField") + QStringLiteral(")"));
  fSEGroup->setTitle(UiText("InputSide", toCapital) + QStringLiteral(" (") + UiText("OperationFixedDCInput") +
                     QStringLiteral(")"));
  fOutputGroup->setTitle(UiText("OutputSide") + QStringLiteral(" (") + UiText("ACgrid") + QStringLiteral(")"));
  fFrequencyGroup->setTitle(UiText("Frequency", toCapital));
  fEffGroup->setTitle(UiText("Efficiency", toCapital));
  // The numbers stay the same in any language and only the unit is looked up, so the first box
  // reads "50 " followed by the unit.
  Box("F50CheckB")->setText(QStringLiteral("50 ") + ComponentUnit(uiHz));
  Box("F60CheckB")->setText(QStringLiteral("60 ") + ComponentUnit(uiHz));
  Box("F17CheckB")->setText(QStringLiteral("16.7 ") + ComponentUnit(uiHz));
  Box("EfficVoltageCheckB")->setText(UiText("EfficiencyDefined3V", toCapital));
  Radio("MonophasedRadioB")->setText(UiText("MonoPhased", toCapital));
  Radio("TriphasedRadioB")->setText(UiText("TriPhased", toCapital));
  Radio("BiphasedRadioB")->setText(UiText("BiPhased", toCapital));
}

// Makes one binding for each value under the ids of the header. Ids matter beyond this method:
// StoreVar looks bindings up by id to move them, change their decimals or give them a default.
void TGridInverterMainPage::DefVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  TCommercial& com = *inv.Commercial;
  TTransferController& t = Controller();
  // The converter's least input voltage is the lower bound for the three DC voltages bound with
  // explicit limits below.
  const double vMin = TConverter::GetVminIn();
  const TTransferControlOptions naRounded = tcoNAValue | tcoElimRounded;
  // The current per MPPT input is worked out from the inverter here, ahead of the table below that
  // binds this very field to IMaxInputEdit. Without this step the edit would start from whatever
  // the field held before.
  c.IMaxPerMPPT = inv.IMaxInput(true, false, true);
  t.AddRecString(kInvMainModelId, 80, com.Model, Edit("ModelEdit"));
  t.AddRecFileName(kInvMainFileId, 80, "ond", inv.NomF, Edit("FileEdit"));
  t.AddRecString(kInvMainManufacturerId, 80, com.Manufacturer, Edit("ManufacturerEdit"));
  t.AddRecString(kInvMainDataSourceId, 80, com.DataSource, Edit("DataSourceEdit"));
  // This binds the lower MPP voltage, but only to begin with: StoreVar gives the same id new
  // accessors that follow the operating mode.
  t.AddRecReal(kInvMainVMppMinId, {.NCar = 6, .NDec = 0, .Min = vMin, .Max = 3000, .Options = tcoForceMinMaxNoMsg},
               c.VMppMin, Edit("VMPPMinEdit"));
  t.AddRecReal(kInvMainVMppMaxId, {.NCar = 6, .NDec = 0, .Min = vMin, .Max = 5000, .Options = tcoForceMinMaxNoMsg},
               c.VMPPMax, Edit("VMPPMaxEdit"));
  t.AddRecReal(kInvMainVAbsMaxId, {.NCar = 6, .NDec = 0, .Min = vMin, .Max = 5000, .Options = tcoForceMinMaxNoMsg},
               c.VAbsMax, Edit("VAbsMaxEdit"));
  t.AddRecReal(kInvMainPThreshId, {.NCar = 6, .NDec = 0, .Options = tcoForceMinMaxNoMsg}, c.PThresh,
               Edit("PSeuilEdit"));
  t.AddRecReal(kInvMainVOutId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 100000, .Options = tcoForceMinMaxNoMsg},
               c.VOutConv, Edit("VoltageACEdit"));
  t.AddRecReal(kInvMainPNomACId, {.NCar = 6, .NDec = 3}, c.PNomConv, Edit("PNomACEdit"));
  t.AddRecReal(kInvMainPMaxACId, {.NCar = 6, .NDec = 3}, c.PMaxOUT, Edit("PMaxACEdit"));
  // These bindings differ only in id, field, edit and decimals, hence the table. Voltages take no
  // decimal, powers and currents one; StoreVar later resets the decimals of several of them from
  // the nominal power.
  const struct {
    int Id;
    double* Var;
    const char* Edit;
    int NDec;
  } reals[] = {{kInvMainVmppPNomId, &c.Vmpp_PMax, "Vmpp_PNomEdit", 0}, {kInvMainIMaxInputId, &c.IMaxPerMPPT, "IMaxInputEdit", 1},
               {kInvMainPNomDCId, &c.PNomDC, "PNomDCEdit", 1},        {kInvMainPMaxDCId, &c.PMaxDC, "PMaxDCEdit", 1},
               {kInvMainIMaxDCId, &c.IMaxDC, "IMaxDCEdit", 1},        {kInvMainINomACId, &c.INomAC, "INomACEdit", 1},
               {kInvMainIMaxACId, &c.IMaxAC, "IMaxACEdit", 1},        {kInvMainVmppNomId, &c.VmppNom, "VmppNomEdit", 0},
               {kInvMainINomDCId, &c.INomDC, "SEInvInomDCEdit", 1},   {kInvIMaxMainInputId, &inv.IscMaxMain, "IMaxMainInputEdit", 1},
               {kInvIMaxSecInputId, &inv.IscMaxSec, "IMaxSecInputEdit", 1}};
  for (const auto& r : reals)
    t.AddRecReal(r.Id, {.NCar = 6, .NDec = r.NDec, .Options = naRounded}, *r.Var, Edit(r.Edit));
  // The contractual limits and the frequencies are single bits of the same word, inv.Calcul, so
  // each box changes its own bit and leaves its neighbours alone.
  t.AddRecBit(kInvMainPMaxDCReqId, kInvBitPNomDCContract, inv.Calcul, Box("PMaxDCRecCheckB"));
  t.AddRecBit(kInvMainIMaxDCReqId, kInvBitIMaxDCContract, inv.Calcul, Box("IMaxDCRecCheckB"));
  t.AddRecBit(kInvMainF50Id, kInvBit50Hz, inv.Calcul, Box("F50CheckB"));
  t.AddRecBit(kInvMainF60Id, kInvBit60Hz, inv.Calcul, Box("F60CheckB"));
  t.AddRecBit(kInvMainF17Id, kInvBit17Hz, inv.Calcul, Box("F17CheckB"));
  // The three-voltage choice goes through methods of the inverter and not a plain field, hence the
  // getter and setter. Both keep a reference to the inverter, which therefore has to outlive this
  // binding.
  t.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kInvMainEffic3VId, Box("EfficVoltageCheckB"), TGetter<bool>([&inv] { return inv.UsesEffic3Voltages(); }),
      TSetter<bool>([&inv](bool aOn) { inv.SetEffic3Voltages(aOn); })));
  t.AddRecBoolean(kInvMainPThreshDefaultId, c.IsDefaultPThresh, Box("PSeuilDefaultCheckB"));
  // Three buttons stand for one variable: each is tied to c.MonoTri with the value it represents.
  t.AddRecRadioButton(kInvMonoId, coMono, c.MonoTri, Radio("MonophasedRadioB"));
  t.AddRecRadioButton(kInvTriId, coTri, c.MonoTri, Radio("TriphasedRadioB"));
  t.AddRecRadioButton(kInvBiId, coBi, c.MonoTri, Radio("BiphasedRadioB"));
  // The arrow keys walk the input side, then the output side, top to bottom.
  const auto chain = [&t](std::initializer_list<int> aIds) {
    const std::vector<int> ids(aIds);
    for (size_t i = 0; i < ids.size(); ++i)
      if (TTransferControl* ctl = t.GetTransferControl(ids[i])) {
        // The ends of a chain get 0 for the missing neighbour. In the first chain, 111 gets 101
        // above and 120 below, while 100 has 0 above and 124 has 0 below.
        ctl->ArrUpID = i > 0 ? ids[i - 1] : 0;
        ctl->ArrDownID = i + 1 < ids.size() ? ids[i + 1] : 0;
      }
  };
  // The numbers are the ids from the header in the order of the rows on screen, not in numeric
  // order: 127, the nominal voltage, comes between 121 and 112. The two currents of an unbalanced
  // inverter (206, 207) and the fixed-DC nominal current (128) belong to neither chain.
  chain({100, 101, 111, 120, 121, 127, 112, 117, 113, 122, 123, 124});
  chain({102, 103, 114, 115, 116, 125, 126});
}

// Refreshes the page from the inverter. The order counts: the rules run before the defaults,
// decimals, efficiencies and check, which all read values the rules may have settled. Bindings are
// fetched by id each time, as their edit can differ from one pass to the next.
void TGridInverterMainPage::StoreVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  TTransferController& t = Controller();
  fOrigin->setText(QString::fromStdString(inv.IsOriginalDBStr()));
  fAvailability->setText(QString::fromStdString(inv.Commercial->AvailabilityStr()));
  // The tool tip repeats the whole text, which helps when a name is longer than its edit.
  for (const char* n : {"ModelEdit", "ManufacturerEdit", "FileEdit", "DataSourceEdit"})
    Edit(n)->setToolTip(Edit(n)->text());
  const bool mppt = c.ModeOper == cvMPPT;
  // The row is named by its edit: the form is handed the edit and works out from it what to show
  // or hide.
  const auto showRow = [this](const char* aName, bool aShown) {
    Form.SetRowVisible(findChild<QLineEdit*>(QLatin1String(aName) + QStringLiteral("Edit")), aShown);
  };
  // The first voltage of the input: the MPP window's lower end, or the fixed operating voltage.
  findChild<QLabel*>(QStringLiteral("VMPPMinLabel"))
      ->setText(mppt ? UiText("MinimumMPPVoltage", toCapital) : UiText("OperatingVoltage"));
  // One edit serves two fields. With an MPP window it reads and writes VMppMin; otherwise it works
  // on VAbsMax, whose own row is hidden then. The lambdas keep the mode by value, so they must be
  // set anew on each pass; left in place after a change of mode, they would write to the wrong
  // field.
  if (auto* ctl = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(kInvMainVMppMinId)))
    ctl->SetAccessors(TGetter<double>([&c, mppt] { return mppt ? c.VMppMin : c.VAbsMax; }),
                      TSetter<double>([&c, mppt](double v) { (mppt ? c.VMppMin : c.VAbsMax) = v; }));
  showRow("VMPPMax", mppt);
  showRow("VAbsMax", mppt);
  findChild<QLabel*>(QStringLiteral("IMaxInputLabel"))
      ->setText(UiText(inv.NbMPPT == 1 ? "MaximumInputCurrent" : "MaxCurrentPerMPPT", toCapital));
  // A balanced inverter shows one current for its inputs, an unbalanced one the main and secondary
  // currents in its place. Outside MPPT mode none of the four rows is shown.
  const bool unbalanced = inv.IsUnbalanced();
  showRow("Vmpp_PNom", mppt && !unbalanced);
  showRow("IMaxInput", mppt && !unbalanced);
  showRow("IMaxMainInput", mppt && unbalanced);
  showRow("IMaxSecInput", mppt && unbalanced);

  // The rules need to know what the user has just changed. Any sender not listed, such as the grid
  // voltage edit, counts as Other.
  tInverterEditCause cause = tInverterEditCause::Other;
  if (Form.SenderIs("IMaxInputEdit")) cause = tInverterEditCause::IMaxInput;
  // The threshold has two edits, as its binding moves between the groups, and both stand for the
  // same cause.
  if (Form.SenderIs("PSeuilEdit") || Form.SenderIs("SEPThresholdEdit")) cause = tInverterEditCause::PThresh;
  if (Form.SenderIs("PNomACEdit")) cause = tInverterEditCause::PNomAC;
  if (Form.SenderIs("PSeuilDefaultCheckB")) cause = tInverterEditCause::PThreshDefault;
  // Works on the inverter itself and returns nothing used here, so what follows has to read the
  // fields after this call.
  InverterMainPageRules(inv, cause);

  const bool bipolar = inv.IsBiPolar();
  fBiPolar->setVisible(bipolar);
  for (const char* n : {"VMPPMinBiLabel", "Vmpp_PNomBiLabel", "VmppNomBiLabel"})
    findChild<QLabel*>(QLatin1String(n))->setVisible(bipolar);
  // These two rows are hidden without an MPP window, so being bipolar is not enough: the sign
  // would otherwise stand alone in an empty row.
  for (const char* n : {"VMPPMaxBiLabel", "VAbsMaxBiLabel"}) findChild<QLabel*>(QLatin1String(n))->setVisible(bipolar && mppt);

  // The fixed-DC group holds the same bindings on its own edits.
  const bool fixedDC = c.ModeOper == cvDCDC;
  // One of the two groups is shown at a time. The fixed-DC one needs the mode cvDCDC exactly; a
  // mode that is neither cvMPPT nor cvDCDC keeps the ordinary group with its reduced rows.
  fSEGroup->setVisible(fixedDC);
  fInputGroup->setVisible(!fixedDC);
  const struct {
    int Id;
    const char* Mppt;
    const char* Fixed;
  } moved[] = {{kInvMainVmppNomId, "VmppNomEdit", "SEInvVDCEdit"},
               {kInvMainVAbsMaxId, "VAbsMaxEdit", "SEInvVmaxDCEdit"},
               {kInvMainIMaxDCId, "IMaxDCEdit", "SEInvImaxDCEdit"},
               {kInvMainPMaxDCId, "PMaxDCEdit", "SEInvPmaxDCEdit"},
               {kInvMainPThreshId, "PSeuilEdit", "SEPThresholdEdit"}};
  // The binding keeps its id and changes its edit. For a fixed-DC inverter, id 127 goes from
  // VmppNomEdit to SEInvVDCEdit; on the next pass it is already there and is left alone. Back in
  // another mode it returns to VmppNomEdit. The nominal DC current is not listed, as its one edit
  // is in the fixed-DC group.
  for (const auto& m : moved)
    if (TTransferControl* ctl = t.GetTransferControl(m.Id)) {
      QLineEdit* target = Edit(fixedDC ? m.Fixed : m.Mppt);
      if (ctl->Control() != target) t.MoveControl(m.Id, target);
    }
  // The two inputs' maximum currents come back from the additional page.
  for (const auto& [id, edit] : {std::pair{kInvIMaxMainInputId, "IMaxMainInputEdit"}, std::pair{kInvIMaxSecInputId, "IMaxSecInputEdit"}})
    if (TTransferControl* ctl = t.GetTransferControl(id); ctl != nullptr && ctl->Control() != Edit(edit))
      t.MoveControl(id, Edit(edit));

  // The default threshold is offered once there is a nominal power to speak of: 5 kW shows the
  // box, its label and its help, while 0 or exactly 0.1 kW hides them.
  const bool showDefault = c.PNomConv > 0.1;
  for (const char* n : {"PSeuilDefaultCheckB", "DefaultPThreshLabel", "DefaultPThreshHelpBtn"})
    findChild<QWidget*>(QLatin1String(n))->setVisible(showDefault);
  // The three frequencies stand side by side in one row: the 16.7 Hz box shown takes its own place after the other
  // two, which need not move to make room for it.
  Box("F17CheckB")->setVisible(inv.IsGridFrequency17Hz());

  // The AC currents' defaults follow the output.
  const TInverterACCurrents ac = InverterACCurrentDefaults(c);
  // The box beside each current goes with the default just worked out from the converter, so the
  // default has to be computed after the rules have run.
  t.SetDefault(t.GetTransferControl(kInvMainINomACId), Box("INomACCheckB"), ac.INom);
  t.SetDefault(t.GetTransferControl(kInvMainIMaxACId), Box("IMaxACCheckB"), ac.IMax);

  // Decimals as the nominal power calls for.
  const int ndec = InverterPowerNDec(c.PNomConv);
  // The threshold has its own number of decimals, which depends on the nominal power and on the
  // kInvBitSolarEdge bit. The cast gives null for a missing binding as well as for one that is not
  // an edit, and both are skipped.
  if (auto* ctl = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(kInvMainPThreshId)))
    ctl->SetParams(6, InverterPThreshNDec(c.PNomConv, inv.GetBit(kInvBitSolarEdge)), 0, 0, 1);
  for (int id : {kInvMainPNomACId, kInvMainPMaxACId, kInvMainPNomDCId, kInvMainPMaxDCId, kInvMainINomDCId,
                 kInvMainIMaxDCId, kInvMainINomACId, kInvMainIMaxACId})
    if (auto* ctl = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(id))) {
      const TValueFormat& f = ctl->Format();
      // Only the decimals are meant to change, so the limits the binding already has are passed
      // back in.
      ctl->SetParams(6, ndec, f.ValMin, f.ValMax, 1);
    }
  // The nominal power may be an apparent one; then both AC powers are labelled in kVA, though the
  // fields behind them stay the same.
  const QString powerUnit = ComponentUnit(inv.IsPNomAppPower() ? uikVA : uikW);
  findChild<QLabel*>(QStringLiteral("PNomACULabel"))->setText(powerUnit);
  findChild<QLabel*>(QStringLiteral("PMaxACULabel"))->setText(powerUnit);

  // Efficiencies.
  const bool threeV = inv.UsesEffic3Voltages();
  // With efficiencies given at three voltages the single European or CEC figure is not shown; the
  // maximum stays.
  fEffEur->setVisible(!threeV);
  fEffEurV->setVisible(!threeV);
  fEffEur->setText(UiText(inv.UsesCECEfficency() ? "CECEfficiency" : "EUROEfficiency", toCapital));
  fEffMaxV->setText(QString::fromStdString(PercentStr(c.EfficMax, 0, 2)));
  fEffEurV->setText(QString::fromStdString(PercentStr(c.EfficEuro, 0, 2)));
  // Without an efficiency profile there is nothing to show, so the whole group goes.
  fEffGroup->setVisible(c.ProfilPIO != nullptr);
  // The index goes to 1 only when the three-voltage box is the thing that changed and is now on.
  // Setting it on every pass would throw away another choice at each refresh.
  if (t.HasVariableChanged(kInvMainEffic3VId) && threeV) c.NoVEff = 1;
  // Comes last so that the message is about the values now on the page.
  ShowCheck();
}

// Runs the inverter's own verification and turns its record into a text, a title and a colour. An
// offer to paste takes the place of that result, so it is handled after it.
void TGridInverterMainPage::ShowCheck() {
  TGridInverter& inv = Inverter();
  // The check gives a nameless inverter its default file name: shown, not kept (the user has changed nothing).
  const std::string nomF = inv.NomF;
  // The form's options are joined with eoDialog, then handed over as a plain 32-bit integer.
  const tErrorRec rec = inv.VerifGInverter(static_cast<int32_t>((Form.VerifOptions | tErrOptions(eoDialog)).Bits()), 0);
  inv.NomF = nomF;
  QString msg = QString::fromStdString(rec.EMessage);
  // The context, when there is one, stands above the message with an empty line between them.
  if (!rec.EContext.empty()) msg = QString::fromStdString(rec.EContext) + QStringLiteral("\n\n") + msg;
  // No message, no group: an inverter with nothing to report leaves this space to the rest of the
  // page.
  fWarningGroup->setVisible(!msg.isEmpty());
  fWarning->setText(msg);
  fWarning->setToolTip(msg);
  // The title follows the severity. Any other severity leaves the title of the previous pass in
  // place.
  switch (rec.GetSeverity()) {
    case esInfo: fWarningGroup->setTitle(UiText("Info", toCapital)); break;
    case esWarning: fWarningGroup->setTitle(UiText("Warning", toCapital)); break;
    case esFatal: fWarningGroup->setTitle(UiText("Error", toCapital)); break;
    default: break;
  }
  QColor colour = ComponentSeverityColor(rec);
  // An inverter line on the clipboard: the user is told how to take it.
  if (Form.PasteOffered()) {
    // The offer replaces the text, colour and title, and shows the group even if the check was
    // silent. It must therefore come after the setVisible above, which could hide it again. The
    // tool tip is not touched and still holds the check's own message.
    fWarning->setText(UiText("ImportInverterByClicking"));
    colour = QColor(Qt::red);
    fWarningGroup->setTitle(UiText("Info", toCapital));
    fWarningGroup->show();
  }
  fWarning->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
  // The group's caption in the same colour, the label keeping its own sheet.
  fWarningGroup->setStyleSheet(WarningGroupSheet(colour));
}

}  // namespace tarvik::ui
