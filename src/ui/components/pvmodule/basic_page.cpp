/*
 * Builds the first page of the PV module dialog, with its identity, datasheet values, model
 * summary and small operating-point tool, and keeps it in step with the module. The constructor
 * only creates and places controls; SetTextLanguage fills the captions, DefVar ties the editable
 * controls to variables through the transfer controller, and StoreVar recomputes everything shown
 * in plain labels. Data goes from controls to variables through the controller's Restore calls,
 * and back to the screen through the form's StoreVariables. Handlers that change the module
 * therefore read back first, stop on a failure, alter the module and then refresh. Labels and
 * values are matched by array index, so layout, captions and refresh must keep the same order.
 */
#include "ui/components/pvmodule/basic_page.h"

#include <array>
#include <initializer_list>

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "base/objects/sort_object.h"
#include "base/environment/env_manager.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

namespace {

// The parent owns the edit, so callers keep a plain pointer. The width is an upper limit: the
// layout may still make the edit narrower.
QLineEdit* BasicPageEdit(QWidget* aParent, const char* aName, int aWidth = 70) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QLatin1String(aName));
  e->setMaximumWidth(aWidth);
  return e;
}

// The summary's lines: name keys in the order of the values.
const char* const kBasicSummaryKeys[11] = {"R_shunt", "Rsh_G_0", "R_serieModel", "R_serieApparent", "R_serieMax",
                                           "IoRef",   "Gamma",   "muVoc",        "muPMaxFixed",     "D2MuTau",
                                           "SpectralCorr"};

}  // namespace

// Creation order matters in places: the labels must exist before the rows that place them, and a
// group box needs its own layout before widgets go in. Nothing here reads the module's values, so
// the page stays without data until DefVar and StoreVar have run.
TPVModuleBasicPage::TPVModuleBasicPage(TPVModuleForm& aForm) : TPVModulePage(aForm, QStringLiteral("BasicTab")) {
  auto* layout = new QVBoxLayout(this);
  // Identity.
  auto* ident = new QGridLayout;
  // The four identity edits are created by the shared helper; the page keeps the pointers so that
  // DefVar can bind them and AfterRefresh can set their hints.
  const TComponentIdentityRows identRows = AddComponentIdentityRows(aForm, ident, this, "DataSource_Short", 260);
  fModel = identRows.Model;
  fManufacturer = identRows.Manufacturer;
  fFile = identRows.File;
  fDataSource = identRows.DataSource;
  // The identity's captions are the rows'; the page's other labels stand in the array after them.
  for (int i = 0; i < 4; ++i) fLabels[i] = aForm.RowCaption(std::array{fModel, fManufacturer, fFile, fDataSource}[i]);
  // Labels start as children of the page. Adding one to the layout of a group box reparents it to
  // that box, so the tool's labels 22 and 23 end up inside fTool and the datasheet labels inside
  // fSpecs.
  for (int i = 4; i < static_cast<int>(std::size(fLabels)); ++i) fLabels[i] = new QLabel(this);
  fOrigin = new QLabel(this);
  fAvailability = new QLabel(this);
  ident->addWidget(fOrigin, 2, 1);
  ident->addWidget(fAvailability, 2, 3);
  ident->addWidget(ComponentHelpButton(this, Form, 419, "MainParamHelpBtn"), 0, 4);
  layout->addLayout(ident);
  // Nominal power, tolerances, technology.
  auto* pnomRow = new QHBoxLayout;
  fPNom = BasicPageEdit(this, "NomPowerEdit");
  fTolLow = BasicPageEdit(this, "PNomTolLowEdit", 50);
  fTolUp = BasicPageEdit(this, "PNomTolUpEdit", 50);
  fTechnology = new QComboBox(this);
  fTechnology->setObjectName(QStringLiteral("TechnologyCBox"));
  fConcentr = new QLabel(this);
  fConcentr->setStyleSheet(QStringLiteral("color: maroon"));
  pnomRow->addWidget(fLabels[4]);
  pnomRow->addWidget(fPNom);
  pnomRow->addWidget(fLabels[5]);
  pnomRow->addWidget(fLabels[6]);
  pnomRow->addWidget(fTolLow);
  pnomRow->addWidget(fTolUp);
  pnomRow->addWidget(fLabels[7]);
  pnomRow->addWidget(ComponentHelpButton(this, Form, 409, "PNomValuesHelpBtn"));
  pnomRow->addSpacing(16);
  pnomRow->addWidget(fLabels[8]);
  pnomRow->addWidget(fTechnology);
  pnomRow->addWidget(fConcentr);
  pnomRow->addStretch(1);
  layout->addLayout(pnomRow);

  auto* middle = new QHBoxLayout;
  // Datasheet values.
  fSpecs = new QGroupBox(this);
  auto* specs = new QGridLayout(fSpecs);
  fGRef = BasicPageEdit(fSpecs, "GRefEdit", 60);
  fTRef = BasicPageEdit(fSpecs, "TRefEdit", 60);
  fIsc = BasicPageEdit(fSpecs, "ModIscEdit");
  fVoc = BasicPageEdit(fSpecs, "ModVocEdit");
  fImp = BasicPageEdit(fSpecs, "ModImppEdit");
  fVmp = BasicPageEdit(fSpecs, "ModVMppEdit");
  fMuIsc = BasicPageEdit(fSpecs, "ModMuIscEdit");
  fMuIscPC = BasicPageEdit(fSpecs, "ModMuIscPCEdit");
  fNCells = BasicPageEdit(fSpecs, "BasicNCellsEdit", 50);
  fNCellsV = new QLabel(fSpecs);
  // Rows: reference conditions, Isc / Voc, Impp / Vmpp, temperature coefficient (each: label, edit, label, edit,
  // units), then the cells.
  // Each row under its title (reference conditions, short-circuit current, maximum power point, temperature
  // coefficient).
  QLineEdit* const rowEdits[4][2] = {{fGRef, fTRef}, {fIsc, fVoc}, {fImp, fVmp}, {fMuIsc, fMuIscPC}};
  const char* const rowTitleNames[4] = {"ReferenceCondLabel", "ShortCircuitCurrLabel", "ModMaxPowerLabel",
                                        "ModTempCoeffLabel"};
  // Every row takes three consecutive labels from index 9: first caption, second caption, units.
  // Row 1 (Isc / Voc) uses 12, 13 and 14, row 3 uses 18, 19 and 20, and 21 is left for the cell
  // count. SetTextLanguage writes its texts by the same indices.
  for (int r = 0; r < 4; ++r) {
    fRowTitles[r] = new QLabel(fSpecs);
    fRowTitles[r]->setObjectName(QLatin1String(rowTitleNames[r]));
    specs->addWidget(fRowTitles[r], r, 0);
    specs->addWidget(fLabels[9 + 3 * r], r, 1);
    specs->addWidget(rowEdits[r][0], r, 2);
    specs->addWidget(fLabels[10 + 3 * r], r, 3);
    specs->addWidget(rowEdits[r][1], r, 4);
    specs->addWidget(fLabels[11 + 3 * r], r, 5);
  }
  specs->addWidget(fLabels[21], 4, 0, 1, 2);
  specs->addWidget(fNCells, 4, 2);
  specs->addWidget(fNCellsV, 4, 3, 1, 2);
  specs->addWidget(ComponentHelpButton(fSpecs, Form, 415, "SpecHelpBtn"), 0, 7);
  // The empty column 6 takes the spare width, which keeps the edits together on the left and
  // pushes the help button in column 7 to the right edge.
  specs->setColumnStretch(6, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(fSpecs);
  fModelUsed = new QGroupBox(this);
  auto* used = new QHBoxLayout(fModelUsed);
  fStandardModel = new QRadioButton(fModelUsed);
  fStandardModel->setObjectName(QStringLiteral("StandardModelRadioB"));
  fSandiaModel = new QRadioButton(fModelUsed);
  fSandiaModel->setObjectName(QStringLiteral("SandiaModelRadioB"));
  used->addWidget(fStandardModel);
  used->addWidget(fSandiaModel);
  left->addWidget(fModelUsed);
  // The internal model tool.
  fTool = new QGroupBox(this);
  auto* tool = new QGridLayout(fTool);
  fGOper = BasicPageEdit(fTool, "GOperEdit", 60);
  fTOper = BasicPageEdit(fTool, "TOperEdit", 60);
  // The helper returns the widget that holds both arrows and sets the two button pointers, which
  // DefVar needs to attach them to the edit.
  QWidget* const gOperArrows = UpDownColumn(fTool, "GOperUpDown", fGOperUp, fGOperDown);
  QWidget* const tOperArrows = UpDownColumn(fTool, "TOperUpDown", fTOperUp, fTOperDown);
  // The row has no parent while it is being filled; addLayout on the tool's grid then takes
  // ownership of it and moves its widgets into the grid's parent widget.
  const auto operRow = [](QLineEdit* aEdit, QWidget* aArrows, QLabel* aUnit) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(aEdit);
    row->addWidget(aArrows);
    row->addWidget(aUnit);
    row->addStretch(1);
    return row;
  };
  fTOperLabel = new QLabel(fTool);
  fTOperULabel = new QLabel(fTool);
  tool->addWidget(fLabels[22], 0, 0, 1, 2);
  tool->addLayout(operRow(fGOper, gOperArrows, fLabels[23]), 0, 2, 1, 4);
  tool->addWidget(fTOperLabel, 1, 0, 1, 2);
  tool->addLayout(operRow(fTOper, tOperArrows, fTOperULabel), 1, 2, 1, 4);
  fOperMaxPower = new QLabel(fTool);
  fOperMaxPower->setObjectName(QStringLiteral("OperMaxPowerLabel"));
  tool->addWidget(fOperMaxPower, 2, 0, 1, 6);
  // Eight results in two columns, from grid row 3 on, because rows 0 to 2 hold the conditions and
  // the heading. Even indices go left, odd ones right: i = 5 gives row 5, with its name in columns
  // 3 and 4 and its value in column 5.
  for (int i = 0; i < 8; ++i) {
    fOperNames[i] = new QLabel(fTool);
    fOperValues[i] = new QLabel(fTool);
    fOperValues[i]->setObjectName(QStringLiteral("operValue%1").arg(i + 1));
    fOperValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tool->addWidget(fOperNames[i], 3 + i / 2, (i % 2) * 3, 1, 2);
    tool->addWidget(fOperValues[i], 3 + i / 2, (i % 2) * 3 + 2);
  }
  tool->addWidget(ComponentHelpButton(fTool, Form, 412, "ModelToolHelpBtn"), 0, 6);
  left->addWidget(fTool);
  middle->addLayout(left, 3);
  // The model summary.
  fSummary = new QGroupBox(this);
  auto* summ = new QGridLayout(fSummary);
  fSummNotCalc = new QLabel(fSummary);
  fSummNotCalc->setStyleSheet(QStringLiteral("color: red"));
  fSummMain = new QLabel(fSummary);
  fSummParams = new QLabel(fSummary);
  QFont bold = fSummMain->font();
  bold.setBold(true);
  fSummMain->setFont(bold);
  fSummParams->setFont(bold);
  summ->addWidget(fSummNotCalc, 0, 0, 1, 2);
  summ->addWidget(fSummMain, 1, 0, 1, 2);
  for (int i = 0; i < 11; ++i) {
    fSummNames[i] = new QLabel(fSummary);
    fSummValues[i] = new QLabel(fSummary);
    fSummValues[i]->setObjectName(QStringLiteral("summaryValue%1").arg(i + 1));
    fSummValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The gaps leave room for headings: values 0 to 4 take rows 2 to 6, row 7 is the model
    // parameters' heading, values 5 to 9 take rows 8 to 12, row 13 is the amorphous heading and
    // value 10 takes row 14. The degradation follows in row 15.
    const int row = i < 5 ? 2 + i : i < 10 ? 8 + i - 5 : 14;
    summ->addWidget(fSummNames[i], row, 0);
    summ->addWidget(fSummValues[i], row, 1);
  }
  summ->addWidget(fSummParams, 7, 0, 1, 2);
  // The amorphous modules' own parameter (the spectral correction) under its heading.
  fAmorphParam = new QLabel(fSummary);
  fAmorphParam->setObjectName(QStringLiteral("AmorphParamLabel"));
  summ->addWidget(fAmorphParam, 13, 0, 1, 2);
  fDegrad = new QLabel(fSummary);
  fDegradV = new QLabel(fSummary);
  summ->addWidget(fDegrad, 15, 0);
  summ->addWidget(fDegradV, 15, 1);
  summ->addWidget(ComponentHelpButton(fSummary, Form, 407, "ParamsHelpBtn"), 16, 1, Qt::AlignRight | Qt::AlignBottom);
  // The last row absorbs the spare height, so the summary lines stay packed at the top and the
  // help button sits at the bottom.
  summ->setRowStretch(16, 1);
  middle->addWidget(fSummary, 2);
  layout->addLayout(middle, 1);
  // The check's message.
  fWarningPanel = new QWidget(this);
  fWarningPanel->setObjectName(QStringLiteral("WarningPanel"));
  // This call must come before the button is added: the lines below use the panel's layout, and
  // nothing else here gives it one.
  fWarning = ComponentNotePanel(fWarningPanel);
  fAdjustVmpImp = new QPushButton(fWarningPanel);
  fAdjustVmpImp->setObjectName(QStringLiteral("AdjustVmpImpBtn"));
  Form.SetCaption(fAdjustVmpImp, "UiPVModuleAdjustVmpImp");
  fWarningPanel->layout()->addWidget(fAdjustVmpImp);
  fWarningPanel->layout()->setAlignment(fAdjustVmpImp, Qt::AlignRight);
  connect(fAdjustVmpImp, &QPushButton::clicked, this, [this] { OnClickAdjustVmpImp(); });
  layout->addWidget(fWarningPanel);
  // The developer's buttons, shown only in the debug mode: "Test" shows the model's internal values, "DLL Test"
  // does nothing.
  auto* dev = new QHBoxLayout;
  fTest = new QPushButton(this);
  fTest->setObjectName(QStringLiteral("TestBtn"));
  Form.SetCaption(fTest, "UiPVModuleDevTest");
  fDLLTest = new QPushButton(this);
  Form.SetCaption(fDLLTest, "UiPVModuleDevDllTest");
  fDLLTest->setObjectName(QStringLiteral("DLLTestBtn"));
  dev->addWidget(fTest);
  dev->addWidget(fDLLTest);
  dev->addStretch(1);
  layout->addLayout(dev);
  // Without an environment manager the page behaves as outside the debug mode. The state is read
  // once, so a later change of the mode does not show or hide the buttons of an existing page.
  const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
  fTest->setVisible(debug);
  fDLLTest->setVisible(debug);
  connect(fTest, &QPushButton::clicked, this, [this] { OnClickTest(); });
  // QComboBox emits activated only when the user picks an entry. Filling the list or setting its
  // index from code therefore does not reset the module's parameters through OnChangeTechnology.
  connect(fTechnology, &QComboBox::activated, this, [this] { OnChangeTechnology(); });
}

void TPVModuleBasicPage::OnClickTest() {
  (void)Form.MessageBoxSafe(QString::fromStdString(PVModuleModelTestText(Module())), QStringLiteral("Internal and Model values"),
                            kMbInformationOk);
}

QString TPVModuleBasicPage::Caption() const { return UiText("BasicData", toCapital); }
int TPVModuleBasicPage::HelpTopic() const { return kPVModuleBasicHelp; }

// Maps a control id to its line edit. Ids of other kinds of control, such as the technology list
// or the two model radio buttons, give nullptr, so callers must check the result.
QLineEdit* TPVModuleBasicPage::Edit(int aID) const {
  switch (aID) {
    case kPVBasicModelId: return fModel;
    case kPVBasicFileId: return fFile;
    case kPVBasicManufacturerId: return fManufacturer;
    case kPVBasicDataSourceId: return fDataSource;
    case kPVBasicTolLowId: return fTolLow;
    case kPVBasicTolUpId: return fTolUp;
    case kPVBasicPNomId: return fPNom;
    case kPVBasicGRefId: return fGRef;
    case kPVBasicTRefId: return fTRef;
    case kPVBasicIscId: return fIsc;
    case kPVBasicVocId: return fVoc;
    case kPVBasicMuIscId: return fMuIsc;
    case kPVBasicImpId: return fImp;
    case kPVBasicVmpId: return fVmp;
    case kPVBasicNCellsId: return fNCells;
    case kPVBasicMuIscPCId: return fMuIscPC;
    case kPVBasicGOperId: return fGOper;
    case kPVBasicTOperId: return fTOper;
    default: return nullptr;
  }
}

// Sets the captions in two passes: plain ones from the key table, then composed ones written by
// index. The composed texts must come last, because labels 13, 18 and 19 also have a key and would
// otherwise lose their longer caption.
void TPVModuleBasicPage::SetTextLanguage() {
  const char* const keys[24] = {"", "", "", "", "NomPower", "", "",
                                "", "Technology", "GRef", "TRef", "", "Isc", "Voc", "", "Impp", "Vmpp", "",
                                "muIsc", "muIsc", "", "NbCellsInSeries", "GOper", ""};
  // An empty key leaves the label alone: 0 to 3 belong to the identity rows, and the others are
  // composed below. Only indices under 9, the labels above the datasheet group, are forced to a
  // capital; symbols such as Isc and Voc keep their own case.
  for (int i = 0; i < 24; ++i)
    if (keys[i][0] != 0) fLabels[i]->setText(UiText(keys[i], i < 9 ? toCapital : 0));
  fLabels[5]->setText(QStringLiteral("(") + UiText("atSTC") + QStringLiteral(")  ") + ComponentUnit(uiWp));
  fLabels[6]->setText(UiText("Tol_Short", toCapital) + QStringLiteral(" -/+"));
  fLabels[7]->setText(ComponentUnit(uiPCent));
  fLabels[11]->setText(ComponentUnit(uiW_m2) + QStringLiteral("   ") + ComponentUnit(uiDegC));
  fLabels[14]->setText(ComponentUnit(uiA) + QStringLiteral("  /  ") + ComponentUnit(uiV));
  fLabels[13]->setText(UiText("OpenCircuit", toCapital | toSpaceAfter) + UiText("Voc"));
  const char* const rowTitleKeys[4] = {"ReferenceConditions", "ShortCircuitCurrent", "MaxPowerPoint",
                                       "TemperatureCoefficient"};
  for (int r = 0; r < 4; ++r) fRowTitles[r]->setText(UiText(rowTitleKeys[r], r == 1 ? 0 : toCapital));
  fOperMaxPower->setText(UiText("MaxPowerPoint", toCapital));
  fAmorphParam->setText(UiText("ForAmorphous"));
  fLabels[17]->setText(ComponentUnit(uiA) + QStringLiteral("  /  ") + ComponentUnit(uiV));
  fLabels[18]->setText(UiText("muIsc") + QLatin1Char(' ') + ComponentUnit(uimA) + QLatin1Char('/') + ComponentUnit(uiDegC));
  fLabels[19]->setText(UiText("Or", toSpaceAfter) + QStringLiteral(" ") + UiText("muIsc"));
  fLabels[20]->setText(ComponentUnit(uiPCent) + QLatin1Char('/') + ComponentUnit(uiDegC));
  fLabels[23]->setText(ComponentUnit(uiW_m2));
  fTOperLabel->setText(UiText("TOper"));
  fTOperULabel->setText(ComponentUnit(uiDegC));
  fSpecs->setTitle(UiText("ManufacturerSpec") + QLatin1Char(' ') + UiText("Or") + QLatin1Char(' ') +
                   UiText("OtherMeasurements"));
  fConcentr->setText(UiText("CPVConcentratingMod"));
  fModelUsed->setTitle(UiText("ModelUsed"));
  fStandardModel->setText(UiText("StandardTarvik"));
  fSandiaModel->setText(UiText("SandiaModel"));
  fSummary->setTitle(UiText("ModelSummary"));
  fSummMain->setText(UiText("MainParameter"));
  fSummNotCalc->setText(UiText("ModelNotYetComputed"));
  fSummParams->setText(UiText("ModelParameters"));
  // The index ties name to value: StoreVar writes fSummValues in the order of these keys, so a new
  // line needs the same place in both, as well as a grid row in the constructor.
  for (int i = 0; i < 11; ++i) fSummNames[i]->setText(UiText(kBasicSummaryKeys[i]));
  fDegrad->setText(UiText("DegradedModule"));
  fTool->setTitle(UiText("InternalModel") + QStringLiteral(" - ") + UiText("OperatingConditions"));
  // Same order as the values that StoreVar writes to fOperValues: power, its temperature
  // coefficient, current and voltage at maximum power, Isc, Voc, then the efficiencies per cell
  // area and per module area.
  const QString operKeys[8] = {UiText("Pmpp"),
                               UiText("TemperCoeff", toCapital),
                               UiText("Current", toCapital | toSpaceAfter) + QStringLiteral("   ") + UiText("Impp"),
                               UiText("Voltage", toCapital) + QStringLiteral(" ") + UiText("Vmpp"),
                               UiText("ShortCircuitCurrent", toCapital) + QStringLiteral(" ") + UiText("Isc"),
                               UiText("OpenCircuit", toCapital) + QStringLiteral(" ") + UiText("Voc"),
                               UiText("Efficiency", toCapital) + QStringLiteral(" / ") + UiText("CellsArea_Short"),
                               UiText("Efficiency", toCapital) + QStringLiteral(" / ") + UiText("ModuleArea_Short")};
  for (int i = 0; i < 8; ++i) fOperNames[i]->setText(operKeys[i]);
}

// Binds the editable controls to their variables with ranges and decimals, then prepares what the
// first refresh relies on: the tool's conditions, the arrow-key links, the technology list and the
// default resistances. The bindings refer to the module's own fields, so the module must outlive
// them.
void TPVModuleBasicPage::DefVar() {
  TPVModule& m = Module();
  TCommercial& c = *m.Commercial;
  TTransferController& t = Controller();
  // The limits of the reference irradiance come from the global parameters, so the range accepted
  // here can differ between installations.
  const double gMin = GlobalParams().GetVal(34, 950), gMax = GlobalParams().GetVal(35, 1050);
  t.AddRecString(kPVBasicModelId, 50, c.Model, fModel, tcoHighlightRequired);
  t.AddRecFileName(kPVBasicFileId, 80, "PAN", m.NomF, fFile);
  t.AddRecString(kPVBasicManufacturerId, 40, c.Manufacturer, fManufacturer, tcoHighlightRequired);
  t.AddRecString(kPVBasicDataSourceId, 40, c.DataSource, fDataSource);
  // The enumeration travels as an integer through this pair of functions. Both capture the module
  // by reference and run later, whenever the controller transfers the value.
  t.AddRecEnum(kPVBasicTechnologyId, [&m] { return static_cast<int>(m.Technol); },
               [&m](int v) { m.Technol = static_cast<tModTechnol>(v); }, fTechnology);
  // The lower tolerance is stored with its sign, from -15 to 0, and the upper one from 0 to 15. A
  // module of -3 / +5 % thus has PNomTolLow = -3 and PNomTolUp = 5.
  t.AddRecReal(kPVBasicTolLowId, {.NCar = 4, .NDec = 1, .Min = -15, .Max = 0, .Options = tcoForceMinMaxNoMsg | tcoNAValue},
               m.PNomTolLow, fTolLow);
  t.AddRecReal(kPVBasicTolUpId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 15, .Options = tcoForceMinMaxNoMsg | tcoNAValue},
               m.PNomTolUp, fTolUp);
  // Both radio buttons show the same bit of Calcul. With the bit set the Sandia button is checked;
  // with it clear the inverted standard button is, so the two cannot disagree.
  t.AddRecBit(kPVBasicStandardModelId, kPVMUsesSandia, m.Calcul, fStandardModel, tcoInvert);
  t.AddRecBit(kPVBasicSandiaModelId, kPVMUsesSandia, m.Calcul, fSandiaModel);
  t.AddRecReal(kPVBasicPNomId,
               {.NCar = 5, .NDec = 1, .Min = 1, .Max = 6000, .Options = tcoNoMsgBox | tcoHighlightRequired | tcoNAValue},
               m.PNom, fPNom);
  t.AddRecReal(kPVBasicGRefId, {.NCar = 5, .NDec = 0, .Min = gMin, .Max = gMax}, m.GRef, fGRef);
  t.AddRecReal(kPVBasicTRefId, {.NCar = 5, .NDec = 0, .Min = -10, .Max = 80}, m.TRef, fTRef);
  t.AddRecReal(kPVBasicIscId, {.NCar = 6, .NDec = 3, .Min = 0.1, .Max = 100, .Options = tcoNoMsgBox | tcoHighlightRequired},
               m.ISC, fIsc);
  t.AddRecReal(kPVBasicVocId, {.NCar = 6, .NDec = 2, .Min = 0.4, .Max = 1000, .Options = tcoNoMsgBox | tcoHighlightRequired},
               m.Voc, fVoc);
  t.AddRecReal(kPVBasicMuIscId, {.NCar = 6, .NDec = 1, .Min = -10, .Max = 40, .Options = tcoHighlightRequired | tcoElimRounded},
               m.MuISC, fMuIsc);
  t.AddRecReal(kPVBasicImpId, {.NCar = 6, .NDec = 3, .Min = 0.1, .Max = 100, .Options = tcoNoMsgBox | tcoHighlightRequired},
               m.Imp, fImp);
  t.AddRecReal(kPVBasicVmpId, {.NCar = 6, .NDec = 2, .Min = 0.4, .Max = 1000, .Options = tcoNoMsgBox | tcoHighlightRequired},
               m.Vmp, fVmp);
  // Zero lies within the accepted range, which is why the per-cell hint in StoreVar tests the
  // count before dividing.
  t.AddRecInt(kPVBasicNCellsId, 0, 500, m.NCelS, fNCells, tcoNoMsgBox | tcoHighlightRequired | tcoNAValue);
  // This is the Isc coefficient in percent, held by the form, while the edit in mA per degree is
  // bound to the module's MuISC. For an Isc of 10 A, 0.05 %/°C and 5 mA/°C are the same
  // coefficient.
  t.AddRecReal(kPVBasicMuIscPCId,
               {.NCar = 6, .NDec = 3, .Min = -0.3, .Max = 2, .Options = tcoHighlightRequired | tcoElimRounded},
               Form.muIscPC, fMuIscPC);
  // The operating conditions' arrows step the edit as typing would: the tool follows once the edit is read back.
  t.AttachUpDown(t.AddRecReal(kPVBasicGOperId, {.NCar = 5, .NDec = 0, .Min = 10, .Max = 1300}, GOper, fGOper), fGOperUp,
                 fGOperDown, 50);
  // AddRecReal returns the transfer control that the arrows are attached to. One click moves the
  // temperature by 5 and the irradiance by 50, for example from 1000 to 1050.
  t.AttachUpDown(t.AddRecReal(kPVBasicTOperId, {.NCar = 5, .NDec = 0, .Min = -20, .Max = 100}, TOper, fTOper), fTOperUp,
                 fTOperDown, 5);
  // The operating point belongs to the page and not to the module's data, so each DefVar puts the
  // tool back to standard test conditions.
  GOper = TPVModule::G_STC();
  TOper = TPVModule::T_STC();
  // The datasheet edits as a grid for the arrow keys.
  const struct {
    // Ids of the control itself and of its neighbours, with 0 where there is none. Links are
    // listed from both sides: 106 has 112 below it, and 112 has 106 above it. The ids are
    // literals, so renumbering the controls means updating this table too.
    int Id, Left, Right, Up, Down;
  } arrows[] = {{111, 0, 106, 0, 0},     {106, 111, 107, 0, 112}, {107, 106, 0, 0, 112}, {112, 0, 113, 106, 114},
                {113, 112, 0, 0, 115},   {114, 0, 115, 112, 117}, {115, 114, 0, 113, 118}, {117, 0, 118, 114, 116},
                {118, 117, 0, 115, 0},   {116, 0, 0, 117, 120},   {120, 0, 0, 116, 0}};
  // An id for which the controller has no control is skipped, so the table may name more controls
  // than are bound.
  for (const auto& a : arrows)
    if (TTransferControl* c = t.GetTransferControl(a.Id)) {
      c->ArrLeftID = a.Left;
      c->ArrRightID = a.Right;
      c->ArrUpID = a.Up;
      c->ArrDownID = a.Down;
    }
  {
    // Clearing and filling the list changes its current index. Blocking the signals keeps
    // listeners from reacting to a half-filled list; the block ends with this scope.
    const QSignalBlocker block(fTechnology);
    // Without the clearing, a second DefVar would append the fifteen entries again.
    fTechnology->clear();
    // Values start at 1 but rows at 0, so each entry carries its enumeration value as item data:
    // value 1 is in row 0 and value 15 in row 14, the last one, coloured below.
    for (int v = 1; v <= 15; ++v)
      fTechnology->addItem(QString::fromUtf8(ModTechnolLabel(static_cast<tModTechnol>(v)).data(),
                                             static_cast<qsizetype>(ModTechnolLabel(static_cast<tModTechnol>(v)).size())),
                           v);
    // "Not Specified" is no technology the model can work with: shown on the error colour.
    fTechnology->setItemData(fTechnology->count() - 1, QColor(240, 128, 128), Qt::BackgroundRole);
  }
  // Thin-film modules get their default shunt and series resistances from two separate
  // calculations, stored here; for the others a single call handles both, and its result is not
  // used.
  if (m.IsThinFilm()) {
    m.RshuntDef = m.RShuntDefault();
    m.RserieDef = m.RSerieDefault();
  } else {
    (void)m.SetRSerieRShunt_Default(6, 0);
  }
  // The choice between the two models makes sense only when the module has a Sandia model, so the
  // group is hidden otherwise.
  fModelUsed->setVisible(m.SandiaModelDefined(true));
}

// Reads back the technology alone, then resets the parameters, then refreshes. The order is
// essential: the defaults must be worked out for the new technology, and the screen must show the
// result.
void TPVModuleBasicPage::OnChangeTechnology() {
  Controller().SetActualSender(fTechnology);
  // A failed read leaves the module's parameters as they were. RestoreVariable reports success as
  // true, unlike RestoreVariables in OnClickAdjustVmpImp, where 0 means success.
  if (!Controller().RestoreVariable(kPVBasicTechnologyId, true)) return;
  Module().SetParamsDefault(true);
  Form.StoreVariables();
}

// Refreshes what the bindings do not cover: hints, the summary, the tool's results and the check's
// message. It does more than display, since it also writes the operating-point results into the
// module, so it must run after any change of the data or of GOper and TOper.
void TPVModuleBasicPage::StoreVar() {
  TPVModule& m = Module();
  fOrigin->setText(QString::fromStdString(m.IsOriginalDBStr()));
  fAvailability->setText(QString::fromStdString(m.Commercial->AvailabilityStr()));
  const QString pnomHint = UiText("DifferDefinitionsPNom") + QStringLiteral(": \n") +
                           QString::fromStdString(m.PNomBalancesStr(1));
  // The nominal power's row and the tool's Pmpp row, captions and units too: wherever the user points at a power.
  for (QWidget* w : std::initializer_list<QWidget*>{fPNom, fLabels[4], fLabels[5], fOperNames[0], fOperValues[0]})
    w->setToolTip(pnomHint);
  // Volts per cell in series, for hints: 48 V over 72 cells gives 0.67. A voltage that is zero or
  // undefined, or a count of zero, gives an empty string, and Qt shows no tooltip for that.
  const auto perCell = [&m](double v) {
    return v > 1e-9 && m.NCelS > 0 ? ComponentNum(v / m.NCelS, 2) + QLatin1Char(' ') + UiText("V_cell") : QString();
  };
  fVoc->setToolTip(perCell(m.Voc));
  fLabels[13]->setToolTip(perCell(m.Voc));
  fVmp->setToolTip(perCell(m.Vmp));
  fLabels[16]->setToolTip(perCell(m.Vmp));
  // A single string of cells reads "in series"; with two strings in parallel the text becomes " x
  // 2", to be read after the count in the edit.
  fNCellsV->setText(m.NCelP == 1 ? UiText("InSeries") : QStringLiteral(" x ") + QString::number(m.NCelP));
  fConcentr->setVisible(m.IsConcentrating());
  // The explicit-parameters modules follow their file name.
  FollowExplicitParamsName(m);
  // One flag governs the rest: without a valid model the summary gives way to the red notice, and
  // the tool is disabled with its curve results at zero.
  const bool valid = m.IsValidModel();
  fSummNotCalc->setVisible(!valid);
  fSummMain->setVisible(valid);
  fSummParams->setVisible(valid);
  // Hidden first, because the block below, which alone can show this heading, is skipped for an
  // invalid model.
  fAmorphParam->setVisible(false);
  // Switches all eleven lines together. The optional ones (indices 1, 8, 9 and 10) are hidden
  // again below when they do not apply, so this loop has to run before them.
  for (int i = 0; i < 11; ++i) {
    fSummNames[i]->setVisible(valid);
    fSummValues[i]->setVisible(valid);
  }
  if (valid) {
    fSummValues[0]->setText(ComponentNumUnit(m.Rshunt, 0, uiOhm));
    // The second shunt value gets a line only when it exceeds Rshunt: 1200 against 300 is shown,
    // 300 against 300 is not.
    const bool rsh0 = m.RShunt_0 > m.Rshunt;
    fSummNames[1]->setVisible(rsh0);
    fSummValues[1]->setVisible(rsh0);
    fSummValues[1]->setText(ComponentNumUnit(m.RShunt_0, 0, uiOhm));
    fSummValues[2]->setText(ComponentNumUnit(m.Rserie, 2, uiOhm));
    fSummValues[3]->setText(ComponentNumUnit(m.RSerieApparent(m.GRef, m.TRef), 2, uiOhm));
    // The maximum is displayed half a percent below RSMax: a limit of 2.00 ohm appears as 1.99.
    fSummValues[4]->setText(ComponentNumUnit(0.995 * m.RSMax, 2, uiOhm));
    // The helper picks value, decimals and unit together, so a tiny current stays readable. Its
    // unit arrives as a name; anything other than the nA and µA names is shown in mA.
    const TShownValue i0 = I0RefShown(m.I0Ref);
    fSummValues[5]->setText(ComponentNum(i0.Value, i0.NDec) + QLatin1Char(' ') +
                            ComponentUnit(i0.Unit == "uinA" ? uinA : i0.Unit == "uiuA" ? uiuA : uimA));
    fSummValues[6]->setText(ComponentNum(m.Gamma, 3));
    // Taken at fixed conditions of 1000 W/m² and 25 °C, so this line does not move when the tool's
    // irradiance or temperature changes.
    fSummValues[7]->setText(ComponentNum(m.GetmuVoc_mV(1000, 25), 0) + QLatin1Char(' ') + ComponentUnit(uimV) + QLatin1Char('/') +
                            ComponentUnit(uiDegC));
    // The line appears only when a gamma correction is in use: more than 0.0001 in size and not
    // undefined. The margin of 1 above the undefined marker avoids an exact comparison of
    // floating-point values.
    const bool req = std::abs(m.muGamma) > 1e-4 && m.muGamma > kPVUndef + 1;
    fSummNames[8]->setVisible(req);
    fSummValues[8]->setVisible(req);
    // The coefficient is in percent per degree: the percent stays in its unit.
    fSummValues[8]->setText(ComponentNum(m.muPMaxReq, 2) + QLatin1Char(' ') + ComponentUnit(uiPCent) + QLatin1Char('/') +
                            ComponentUnit(uiDegC));
    const bool recomb = m.UsesRecombD2MuTau();
    fSummNames[9]->setVisible(recomb);
    fSummValues[9]->setVisible(recomb);
    fSummValues[9]->setText(ComponentNum(m.D2MuTau, 1) + QStringLiteral(" /") + ComponentUnit(uiV));
    const bool amorph = m.IsAmorphous();
    fSummNames[10]->setVisible(amorph);
    fAmorphParam->setVisible(amorph);
    fSummValues[10]->setVisible(amorph);
    fSummValues[10]->setText(m.CalculBit(kPVMSpectralCorr) ? QStringLiteral("ON") : QStringLiteral("OFF"));
  }
  // The degradation lines do not depend on the model's validity, so they stand outside the block
  // above.
  fDegrad->setVisible(m.IsDegraded());
  fDegradV->setVisible(m.IsDegraded());
  fDegradV->setText(QString::fromStdString(DegradStateText(m)));
  // The internal model tool.
  m.MiseAJourPMax(GOper, TOper);
  // Reset first, so that an invalid model shows zeros here and not the results of an earlier
  // refresh.
  m.VocOper = 0;
  m.IscOper = 0;
  if (valid) {
    // Open-circuit voltage is the voltage of the curve at zero current, and short-circuit current
    // the current at zero voltage; hence the 0 as third argument in both calls.
    m.VocOper = m.CaractV(GOper, TOper, 0, 1, 1e-5);
    m.IscOper = m.CaractI(GOper, TOper, 0, 1, 1e-6);
  }
  fOperValues[0]->setText(ComponentNumUnit(m.PMax, 1, uiW));
  // The coefficient is the change of maximum power over one degree from the tool's temperature,
  // for example between 25 and 26 °C. It is not computed for an invalid model, which shows 0.
  fOperValues[1]->setText(ComponentNum(valid ? m.CalculmuPMax(GOper, TOper, TOper + 1) : 0, 2) + QLatin1Char(' ') +
                          ComponentUnit(uiPCent) + QLatin1Char('/') + ComponentUnit(uiDegC));
  fOperValues[2]->setText(ComponentNumUnit(m.IMax, 2, uiA));
  fOperValues[3]->setText(ComponentNumUnit(m.VMax, 1, uiV));
  fOperValues[4]->setText(ComponentNumUnit(m.IscOper, 2, uiA));
  fOperValues[5]->setText(ComponentNumUnit(m.VocOper, 1, uiV));
  // A cell-area efficiency of 0.01 or less counts as not available and is shown as text; the
  // module-area efficiency has no such case.
  fOperValues[6]->setText(m.EfficC > 0.01 ? ComponentNumUnit(m.EfficC, 2, uiPCent) : UiText("N_A"));
  fOperValues[7]->setText(ComponentNumUnit(m.EfficB, 2, uiPCent));
  // Disables the conditions along with the results, so that no operating point can be entered
  // while there is no model to evaluate.
  SetChildrenEnabled(fTool, valid);
  // The check, or the invitation to paste a module line found on the clipboard.
  const tErrorRec rec = m.VerifPVModule(Form.VerifOptions, ecNone);
  // An empty message means there is nothing to report, and the whole panel is then hidden below.
  QString text = QString::fromStdString(rec.EMessage);
  QColor color = ComponentSeverityColor(rec);
  // These two results concern a nominal power that does not agree with Vmp times Imp. They are the
  // only ones for which the adjusting button is offered.
  bool balanceNote = rec.ErrCode == eiPAN_Pnom_VmpImp_Strict || rec.ErrCode == eiPAN_Pnom_VmpImp_Mism;
  std::string clip;
  // The clipboard is looked at on each refresh, and a module line found there replaces the check's
  // message. When the text cannot be read, the second test is not made and the check's message
  // stays. The button's flag is cleared as well, since its note is no longer displayed.
  if (Clipboard().GetText(clip) == TClipboardAccess::Done && GetClipBObjKind(clip, Form.CopySize) == 1) {
    text = QString::fromStdString(T("ImportPVModuleByClickingXX", {T("PasteFromTable", toCapital)}));
    color = Qt::red;
    balanceNote = false;
  }
  fAdjustVmpImp->setVisible(balanceNote);
  fWarningPanel->setVisible(!text.isEmpty());
  fWarning->setText(text);
  fWarning->setToolTip(text);
  // QColor::name gives the "#rrggbb" form that style sheets accept; red becomes "#ff0000".
  fWarning->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
}

// Reads back every control before adjusting, so that the calculation uses what is typed now. A
// nonzero result stops it here; going on would work with old values, and the refresh would
// overwrite the entry the user still has to correct.
void TPVModuleBasicPage::OnClickAdjustVmpImp() {
  if (Controller().RestoreVariables() != 0) return;
  Module().Adjust_Vmp_Imp_PNom();
  Form.StoreVariables();
}

// Works from the text in the edits and not from the module, so the edits must already be filled.
// The hints and the file name's colour are left alone while another page is shown. The empty style
// sheet for an ordinary name is needed to remove a colour set earlier.
void TPVModuleBasicPage::AfterRefresh() {
  if (!IsActive()) return;
  // The identity's edits show their whole text as hint, which a narrow edit may cut.
  for (QLineEdit* e : {fModel, fManufacturer, fFile, fDataSource}) e->setToolTip(e->text());
  // The file name is not yet a name while it is empty or the placeholder of new modules.
  fFile->setStyleSheet(Module().IsNewFileName() ? QStringLiteral("background-color: rgb(240, 128, 128)") : QString());
}

}  // namespace tarvik::ui
