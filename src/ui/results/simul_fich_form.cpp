/*
 * Edits the definition of a simulation's output file in a working copy, fEdit, which goes to the
 * variant on OK. The constructor only builds the controls; OnExecute then fills fEdit, binds its
 * fields to them through the shared transfer controller and builds the variable tree. A changed
 * control leads to Refresh, which applies the rules between fields and writes the values back to
 * the controls. Actions that use fEdit call RestoreVariables first, so that what is typed has
 * reached it. CanClose checks the file name, then stores the definition and the folder.
 */
#include "ui/results/simul_fich_form.h"

#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"

#include <filesystem>
#include <system_error>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/result_var_rules.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// fromStdString decodes UTF-8, so the strings passed here must be UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The date layouts are the same in every language.
constexpr const char* kDateItems[] = {"DD/MM/YY; Hour;  (Excel)", "MM/DD/YY; Hour;  (Excel)", "Month; Day; Hour;",
                                      "Day-of-year; Hour"};

}  // namespace

// No value of the definition is shown yet: fEdit is filled only in OnExecute. Each control gets a
// Qt parent, which deletes it with the form, and an object name, by which findChild can reach it
// from outside.
TSimulFichForm::TSimulFichForm(QWidget* aParent, TVCalcul& bVariant, int aMode, std::string aProjectFile,
                               std::string aVariantFile, std::string& bFolder)
    : TFormAnc(aParent, QStringLiteral("OutputFileForm")),
      fVariant(bVariant),
      fMode(aMode),
      fProjectFile(std::move(aProjectFile)),
      fVariantFile(std::move(aVariantFile)),
      fFolder(bFolder) {
  SetPrefSection(QStringLiteral("OutputFileForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("TSimulFichForm"));
  SetHelpScreen(kSimulFichHelpTopic);
  SetCaption(this, "ResultFileTitle");
  auto* layout = new QVBoxLayout(this);
  auto* panes = new QHBoxLayout;
  layout->addLayout(panes, 1);
  auto* left = new QVBoxLayout;
  panes->addLayout(left);

  // The file.
  auto* file = new QGroupBox(this);
  file->setObjectName(QStringLiteral("DataFileGroupB"));
  SetCaption(file, "ResultFileOutput");
  auto* fl = new QGridLayout(file);
  // This pair needs no button group: Qt makes radio buttons with the same parent exclude each
  // other. Both must stay children of this box, apart from the format and decimal pairs, which
  // have boxes of their own.
  fNoOutput = new QRadioButton(file);
  fNoOutput->setObjectName(QStringLiteral("NoOutputRadioB"));
  SetCaption(fNoOutput, "ResultFileNoOutput");
  fOutput = new QRadioButton(file);
  fOutput->setObjectName(QStringLiteral("OutputRadioB"));
  SetCaption(fOutput, "ResultFileName");
  fOutput->setToolTip(UiText("ResultFileOutputHint"));
  fFileEdit = new QLineEdit(file);
  fFileEdit->setObjectName(QStringLiteral("FileEdit"));
  fFileEdit->setMinimumWidth(260);
  fChangeBtn = new QPushButton(file);
  fChangeBtn->setObjectName(QStringLiteral("ChangeFileBtn"));
  SetCaption(fChangeBtn, "ResultFileChange");
  connect(fChangeBtn, &QPushButton::clicked, this, [this] { OnChangeFile(); });
  fFolderLabel = new QLabel(file);
  fFolderLabel->setObjectName(QStringLiteral("FolderLabel"));
  fFolderLabel->setWordWrap(true);
  fl->addWidget(fNoOutput, 0, 0, 1, 3);
  fl->addWidget(fOutput, 1, 0);
  fl->addWidget(fFileEdit, 1, 1);
  fl->addWidget(fChangeBtn, 1, 2);
  fl->addWidget(fFolderLabel, 2, 0, 1, 3);
  left->addWidget(file);

  // The fields and the decimal separator.
  auto* row = new QHBoxLayout;
  fFields = new QGroupBox(this);
  fFields->setObjectName(QStringLiteral("FieldsGroupB"));
  SetCaption(fFields, "ResultFileFieldsFormat");
  auto* ff = new QGridLayout(fFields);
  fCSV = new QRadioButton(fFields);
  fCSV->setObjectName(QStringLiteral("CSVRadioB"));
  SetCaption(fCSV, "ResultFileFormatCSV");
  ff->addWidget(fCSV, 0, 0, 1, 4);
  fSepar = AddRow(ff, 1, "Separator", new QComboBox(fFields), {}, QStringLiteral("SeparComboB"), 1);
  // The order is part of the data: NoSepar counts these entries from 1, so the comma is 2, the
  // value Refresh tests before it allows a decimal comma. An entry inserted before it would move
  // that rule to another separator.
  for (const char* s : {";", ",", "TAB", "SP"}) fSepar->addItem(QString::fromLatin1(s));
  fFixed = new QRadioButton(fFields);
  fFixed->setObjectName(QStringLiteral("FixedRadioB"));
  SetCaption(fFixed, "FixedWidth");
  ff->addWidget(fFixed, 2, 0, 1, 4);
  fColumns = AddEditRow(ff, 3, "ResultFileColWidth", TRowUnit("Char_Small"), QStringLiteral("ColumnsEdit"), 3, 1);
  fColumnsUpDown = UpDownBesideEdit(fColumns, "ColumnsUpDown", fColumnsUp, fColumnsDown);
  row->addWidget(fFields);
  auto* decimal = new QGroupBox(this);
  decimal->setObjectName(QStringLiteral("DecimalGroupB"));
  SetCaption(decimal, {"DecimalSeparator", toCapital});
  auto* dl = new QVBoxLayout(decimal);
  fPoint = new QRadioButton(decimal);
  fPoint->setObjectName(QStringLiteral("DecimalPointRadioB"));
  SetCaption(fPoint, {"DecimalPoint", 0, " ."});
  fComma = new QRadioButton(decimal);
  fComma->setObjectName(QStringLiteral("DecimalCommaRadioB"));
  SetCaption(fComma, {"DecimalComma", 0, " ,"});
  dl->addWidget(fPoint);
  dl->addWidget(fComma);
  dl->addStretch(1);
  row->addWidget(decimal);
  left->addLayout(row);

  // The dates, the period of the values and their units.
  auto radios = [](QGroupBox* aBox, QButtonGroup*& bGroup, const char* aFrame,
                   std::initializer_list<const char*> aNames, int aFirstId) {
    // The buttons get a frame of their own inside the box. The controller receives that frame
    // together with the button group, and OnVariableChanged recognises the period choice by it.
    auto* frame = new QWidget(aBox);
    frame->setObjectName(QString::fromLatin1(aFrame));
    auto* vl = new QVBoxLayout(frame);
    vl->setContentsMargins(0, 0, 0, 0);
    bGroup = new QButtonGroup(frame);
    int id = aFirstId;
    for (const char* name : aNames) {
      auto* b = new QRadioButton(frame);
      b->setObjectName(QString::fromLatin1(name));
      // Ids rise by one from aFirstId: the dates get 1 to 4, the periods start at vaHour. The
      // names must therefore follow the order of the values they stand for, and vaHour, vaDay and
      // vaMonth must be consecutive, since button() returns null for an id the group does not
      // have.
      bGroup->addButton(b, id++);
      vl->addWidget(b);
    }
    (new QVBoxLayout(aBox))->addWidget(frame);
    return frame;
  };
  fDates = new QGroupBox(this);
  fDates->setObjectName(QStringLiteral("DatesRadioGr"));
  SetCaption(fDates, "ResultFileDateHourFormat");
  fDatesFrame = radios(fDates, fDatesGroup, "DatesFrame", {"Dates1RadioB", "Dates2RadioB", "Dates3RadioB", "Dates4RadioB"}, 1);
  // The texts count from 0 and the ids from 1, so kDateItems[0] goes to button 1, Dates1RadioB.
  for (int i = 0; i < 4; ++i) fDatesGroup->button(i + 1)->setText(QString::fromLatin1(kDateItems[i]));
  left->addWidget(fDates);
  auto* row2 = new QHBoxLayout;
  fValues = new QGroupBox(this);
  fValues->setObjectName(QStringLiteral("ValuesRadioGr"));
  SetCaption(fValues, {"Values", toCapital});
  fValuesFrame = radios(fValues, fValuesGroup, "ValuesFrame", {"HourlyRadioB", "DailyRadioB", "MonthlyRadioB"},
                        static_cast<int>(vaHour));
  SetCaption(fValuesGroup->button(vaHour), {"Hourly", toCapital});
  SetCaption(fValuesGroup->button(vaDay), {"Daily", toCapital});
  SetCaption(fValuesGroup->button(vaMonth), {"Monthly", toCapital});
  row2->addWidget(fValues);
  fUnits = new QGroupBox(this);
  fUnits->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(fUnits, {"Units", toCapital});
  auto* ul = new QGridLayout(fUnits);
  fIrrad = AddRow(ul, 0, {"Irradiance", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("IrradComboB"));
  fEnergy = AddRow(ul, 1, {"Power", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("EnergyComboB"));
  fHead = AddRow(ul, 2, {"Head", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("HeadUnitsComboB"));
  fFlow = AddRow(ul, 3, {"FlowR_Short", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("FlowRUnitsComboB"));
  row2->addWidget(fUnits);
  left->addLayout(row2);
  left->addStretch(1);

  // The variables.
  auto* param = new QGroupBox(this);
  param->setObjectName(QStringLiteral("ParamGroupB"));
  SetCaption(param, "VariablesInSimulation");
  auto* pl = new QVBoxLayout(param);
  auto* info = new QLabel(param);
  info->setObjectName(QStringLiteral("VariableSelectInfolabel"));
  info->setWordWrap(true);
  SetCaption(info, "ResultFileSelVarInfo");
  pl->addWidget(info);
  auto* bar = new QToolBar(param);
  bar->setObjectName(QStringLiteral("ActionToolBar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pl->addWidget(bar);
  auto* lists = new QHBoxLayout;
  // A plain tree widget: the variables' tree of the shared variable selector, which builds and ticks its items.
  fTree = new QTreeWidget(param);
  fTree->setObjectName(QStringLiteral("ResultVarTreeView"));
  fTree->setMinimumWidth(300);
  lists->addWidget(fTree, 3);
  // The chosen variables, their count above them.
  auto* chosen = new QVBoxLayout;
  auto* count = new QLabel(param);
  count->setObjectName(QStringLiteral("ResultVarCountLabel"));
  chosen->addWidget(count);
  fList = new QListWidget(param);
  fList->setObjectName(QStringLiteral("ResultVarListView"));
  chosen->addWidget(fList, 1);
  auto* sortInfo = new QLabel(param);
  sortInfo->setObjectName(QStringLiteral("VariablesStoredInfoLabel"));
  sortInfo->setWordWrap(true);
  SetCaption(sortInfo, "ResultFileSortVarInfo");
  chosen->addWidget(sortInfo);
  lists->addLayout(chosen, 2);
  pl->addLayout(lists, 1);
  panes->addWidget(param, 1);
  // The selector is handed the tree, the list and the count label, so all three must exist by now.
  // The tree stays without variables until OnExecute calls InitializeTree.
  fSelector = new TResultVarSelector(fTree, fList, count);
  auto add = [this, bar](const char* aName, const char* aKey, std::function<void()> aRun) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, aKey);
    // With the form as context, the connection ends with it, so a callback that captured this
    // cannot run on a destroyed form.
    connect(a, &QAction::triggered, this, std::move(aRun));
    bar->addAction(a);
    // The tool bar makes its own button for an action, which exists only after addAction. It is
    // named after the action: SelectAllAction gives SelectAllActionBtn.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
      b->setObjectName(QLatin1String(aName) + QStringLiteral("Btn"));
  };
  add("SelectAllAction", "ResultVarSelectAll", [this] { fSelector->SelectAll(); });
  add("UnselectAllAction", "ResultVarUnselectAll", [this] { fSelector->UnselectAll(); });
  add("ExpandAllAction", "ResultVarExpandAll", [this] { fSelector->ExpandAll(); });
  add("CollapseAllAction", "ResultVarCollapseAll", [this] { fSelector->CollapseAll(); });
  add("LoadFromTemplateAction", "ResultVarLoadTemplate", [this] { LoadFromTemplate(); });
  add("SaveAsTemplateAction", "ResultVarSaveTemplate", [this] { SaveAsTemplate(); });
  // Help stands with the tools, its hint saying so.
  add("HelpAction", "Help", [this] { WHelp(0); });
  if (QAction* help = findChild<QAction*>(QStringLiteral("HelpAction"))) help->setToolTip(UiText("Help", toCapital));
  AddButtonRow(layout, brOKCancel);
  setMinimumSize(900, 600);
}

TSimulFichForm::~TSimulFichForm() = default;

// The order matters. PrepareOutputDefinition comes first because fOutputOn, the bindings and the
// selection all take their values from fEdit. The records stay tied to the fields of fEdit, so
// later code changes that object in place, as LoadFromTemplate does with CopyInst, and does not
// put another in its stead.
void TSimulFichForm::OnExecute() {
  PrepareOutputDefinition(fVariant, fMode, fProjectFile, fVariantFile, fFolder, ObjPVTypeDataRoot(), fEdit);
  TSimulFich& d = fEdit.Def;
  fOutputOn = d.UsesHourlyFile();
  // A batch is the one mode in which the choice of no output cannot be clicked.
  fNoOutput->setEnabled(fMode != kSimulFichFromBatch);
  const bool pumping = fVariant.GetSystemType() == stPumping;
  // Only the rows are hidden for other systems; both units stay bound and are still fitted to the
  // period by FillUnitCombos.
  SetRowVisible(fHead, pumping);
  SetRowVisible(fFlow, pumping);
  TTransferController& c = TransferController();
  c.AddRecString(kSfiFileId, 250, d.NomFichWr, fFileEdit);
  // Two records share one variable, each with the value its button stands for: fNoOutput false,
  // fOutput true. The format and the decimal separator are bound in the same way.
  c.AddRecBoolean(kSfiNoOutputId, false, fOutputOn, fNoOutput);
  c.AddRecBoolean(kSfiOutputId, true, fOutputOn, fOutput);
  c.AddRecByte(kSfiCSVId, kSimulFichSeparated, d.ASCIIFmt, fCSV);
  c.AddRecByte(kSfiFixedId, kSimulFichFixedWidth, d.ASCIIFmt, fFixed);
  c.AddRecInt(kSfiSeparId, fEdit.NoSepar, fSepar);
  c.AttachUpDown(c.AddRecByte(kSfiColumnsId, 2, 1, 12, d.NCarCol, fColumns), fColumnsUp, fColumnsDown, 1);
  c.AddRecByte(kSfiDatesId, d.DatesFmt, fDatesFrame, fDatesGroup);
  // The period is an enumeration, so it goes through a getter and a setter. The casts suffice
  // because the constructor gave the buttons the enumerators' values as ids.
  c.AddRecRadioGroup(kSfiValuesId, [this] { return static_cast<int>(fEdit.Def.TypeValW); },
                     [this](int aAcc) { fEdit.Def.TypeValW = static_cast<tVarAcc>(aAcc); }, fValuesFrame, fValuesGroup);
  // The pointer to member lets one helper serve four fields: the getter and setter look the unit
  // up in fEdit at each call. They do not capture c, a local reference needed only while the
  // record is added.
  auto unit = [this, &c](int aId, tUnitIdent TSimulFich::* aField, QComboBox* aCombo) {
    c.AddRecEnum(aId, [this, aField] { return static_cast<int>(fEdit.Def.*aField); },
                 [this, aField](int u) { fEdit.Def.*aField = static_cast<tUnitIdent>(u); }, aCombo);
  };
  unit(kSfiIrradUnitId, &TSimulFich::UnitWR, fIrrad);
  unit(kSfiEnergyUnitId, &TSimulFich::UnitWE, fEnergy);
  unit(kSfiHeadUnitId, &TSimulFich::UnitWH, fHead);
  unit(kSfiFlowUnitId, &TSimulFich::UnitWF, fFlow);
  c.AddRecBoolean(kSfiDecimalPointId, false, fEdit.DecimalComma, fPoint);
  c.AddRecBoolean(kSfiDecimalCommaId, true, fEdit.DecimalComma, fComma);
  c.OnVariableChanged = [this] {
    // A new period of the values: the units become those of the period, a power in W one in kW.
    QWidget* sender = TransferController().ActualSender();
    // The sender can be the frame or a button inside it, hence the ancestor test. It can also be
    // null, which must be ruled out before isAncestorOf is asked.
    if (sender != nullptr && (sender == fValuesFrame || fValuesFrame->isAncestorOf(sender))) {
      FitOutputUnits(fEdit.Def, true);
      // vaNone is none of the periods offered, so the FillUnitCombos call inside Refresh cannot
      // take the lists as up to date and rebuilds them.
      fUnitsAcc = vaNone;
    }
    Refresh();
  };

  // The variables the variant offers; one never simulated offers those a run of its kind makes.
  const TVarSimulList* offered = &OfferedRunVariables(fVariant, fOffered);
  // The tree is built before the selection is set, because ticking needs the items to be there.
  fSelector->InitializeTree(*offered);
  // A definition without variables starts from the text CanClose left in InitVar at the last OK,
  // or from an empty text when there is no InitVar.
  fSelector->SetSelection(d.VarIdentWr.empty() ? DefaultOutputVars(InitVar ? InitVar->SimulFichVarsW : std::string())
                                               : d.VarIdentWr);
  fSelector->SetTextLanguage();
  Refresh();
}

// Rebuilds the unit lists only when the period differs from the one they were made for. Refresh
// runs after each change, and most changes, such as another separator, leave the lists as they
// are.
void TSimulFichForm::FillUnitCombos() {
  TSimulFich& d = fEdit.Def;
  if (fUnitsAcc == d.TypeValW) return;
  fUnitsAcc = d.TypeValW;
  auto fill = [](QComboBox* aCombo, tUnitVarType aKind, tVarAcc aStep, tUnitIdent& bUnit) {
    // bUnit refers to the field of the definition, so a change of period can change the stored
    // unit as well as the list. It is settled before SetCombo, which receives it as the current
    // unit.
    bUnit = OutputUnitFor(aKind, aStep, bUnit);
    TUnitChooser ch;
    (void)TUnits::SetCombo(&ch, nullptr, aKind, aStep, bUnit, 0, true);
    // Clearing and refilling a combo box moves its current index and would emit change signals,
    // which could be taken for a choice of the user's and lead back into Refresh. The right entry
    // is selected later, by StoreVariables at the end of Refresh.
    const QSignalBlocker quiet(aCombo);
    aCombo->clear();
    // Captions and units are parallel lists, and the shorter one ends the loop, so no item is
    // added without its unit. The unit is kept as item data, since an entry's position changes
    // with the period.
    for (size_t i = 0; i < ch.Items.size() && i < ch.ItemUnits.size(); ++i)
      aCombo->addItem(Q(ch.Items[i]), static_cast<int>(ch.ItemUnits[i]));
  };
  fill(fIrrad, tUnitVarType::vtIrrad, d.TypeValW, d.UnitWR);
  fill(fEnergy, tUnitVarType::vtEnergy, d.TypeValW, d.UnitWE);
  fill(fHead, tUnitVarType::vtHead, d.TypeValW, d.UnitWH);
  fill(fFlow, tUnitVarType::vtFlowR, d.TypeValW, d.UnitWF);
}

// Brings the form in line with fEdit after a change, whether it came from a control or from code.
// It works from the current values alone, so calling it again does no harm.
void TSimulFichForm::Refresh() {
  TSimulFich& d = fEdit.Def;
  // The comma cannot separate both the fields and the decimals.
  if (fEdit.NoSepar == 2) fEdit.DecimalComma = false;
  const bool on = fOutputOn;
  const bool separated = d.ASCIIFmt == kSimulFichSeparated;
  // The flow-rate unit goes off with its group too: a disabled Qt group box disables every control inside it.
  SetControlsEnabled({fFileEdit, fChangeBtn, fFields, fDates, fValues, fUnits}, on);
  // With output on and fixed width chosen, the separator is off and the column width on; with
  // output off, both are off. The captions are listed too, so that they grey with their controls.
  SetControlsEnabled({fSepar, RowCaption(fSepar)}, on && separated);
  SetControlsEnabled({fColumns, fColumnsUpDown, RowCaption(fColumns), RowUnit(fColumns)}, on && !separated);
  const bool hourly = d.TypeValW == vaHour;
  SetCaption(RowCaption(fEnergy), {hourly ? "Power" : "Energy", toCapital});
  SetCaption(RowCaption(fIrrad), {hourly ? "Irradiance" : "Irradiation", toCapital});
  fFolderLabel->setText(Q(d.NomChemin));
  // The lists must be filled before StoreVariables, which can only select a unit that its combo
  // box already holds. StoreVariables also comes after the rules above, so the controls show the
  // corrected values.
  FillUnitCombos();
  TransferController().StoreVariables();
}

// Worked out from the data root at each call, so a root changed while the form is open is
// followed.
QString TSimulFichForm::TemplateFolder() const {
  return Q(AddChemin(ObjPVTypeDataRoot(), ObjPVTypeRelDir(pvSimulFile)));
}

void TSimulFichForm::OnChangeFile() {
  // A non-zero result means that a control's content was not accepted, so the action stops there.
  // On success a name just typed is in d and can be proposed below.
  if (TransferController().RestoreVariables() != 0) return;
  TSimulFich& d = fEdit.Def;
  const bool fixed = d.ASCIIFmt == kSimulFichFixedWidth;
  const QString proposed = Q(AddChemin(d.NomChemin, NomFichSansChemin(d.NomFichWr)));
  QString chosen;
  // When set, this callback stands in for the dialog and returns a path, empty for a cancel. No
  // folder is created on that branch.
  if (ChooseOutputFile) {
    chosen = ChooseOutputFile(proposed);
  } else {
    std::error_code ec;
    // The error code overload does not throw: if the folder cannot be made, the dialog still opens
    // and another can be chosen.
    std::filesystem::create_directories(d.NomChemin, ec);
    TCustomSaveDialogVista dlg(this);
    dlg.DefaultFolder = Q(d.NomChemin);
    dlg.FileName = proposed;
    dlg.FileTypes = fixed ? QStringLiteral("DAT (*.DAT)") : QStringLiteral("CSV (*.CSV)");
    dlg.DefaultExtension = fixed ? QStringLiteral("DAT") : QStringLiteral("CSV");
    if (dlg.Execute()) chosen = dlg.FileName;
  }
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  // The answer is split in two: /data/out/run.CSV gives the name run.CSV and the folder
  // /data/out/. The closing slash belongs to the stored folder.
  d.NomFichWr = info.fileName().toStdString();
  d.NomChemin = QDir::toNativeSeparators(info.absolutePath()).toStdString() + "/";
  Refresh();
}

void TSimulFichForm::SaveAsTemplate() {
  if (TransferController().RestoreVariables() != 0) return;
  // The model is written alone: the variant keeps its definition until OK.
  TSimulFichEdit e;
  // The separator and decimal choices are held beside Def, so CopyInst on Def does not bring them.
  // They are copied by hand, then ApplySeparators puts them into the copy that is written.
  e.Def.CopyInst(fEdit.Def);
  e.NoSepar = fEdit.NoSepar;
  e.DecimalComma = fEdit.DecimalComma;
  ApplySeparators(e);
  // The ticked variables live in the selector until OK, so fEdit.Def may still hold an older list.
  e.Def.VarIdentWr = fSelector->GetVarIdents();
  // A model is written with output on even when the form has it off; LoadFromTemplate likewise
  // turns output on.
  e.Def.SetOutputOn(true);
  e.Def.SetSilent(false);
  std::string name = e.Def.NomF;
  // A name under six characters gives way to the project's: A.SFI has five, so with the project
  // file Farm.PRJ the name becomes Farm, then Farm.SFI below. Without a project file it is
  // Default.SFI.
  if (name.size() < 6)
    name = fProjectFile.empty() ? std::string("Default") : NomFichSansExt(NomFichSansChemin(fProjectFile));
  name = ChangeExtensionFich(NomFichSansChemin(name), "SFI");
  const QString proposed = QDir(TemplateFolder()).filePath(Q(name));
  QString chosen;
  // The same callback serves both directions: true asks for a path to save to, false in
  // LoadFromTemplate for one to read. An empty answer cancels.
  if (ChooseTemplate) {
    chosen = ChooseTemplate(true, proposed);
  } else {
    // The program's object save dialog (the models' folder listed, the comment editable), which writes it.
    std::error_code ec;
    std::filesystem::create_directories(TemplateFolder().toStdString(), ec);
    e.Def.NomF = name;
    (void)SaveObjPVDialog(e.Def, this, kSfiTemplateSaveStyle, UiText("UiSfiSaveTemplateTitle"), TemplateFolder(),
                          OnTemplateSaveDialog);
    return;
  }
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  e.Def.NomF = info.fileName().toStdString();
  const tErrorRec rec = e.Def.WriteObj(e.Def.NomF, info.absolutePath().toStdString() + "/");
  if (rec.HasErrorOrWarning()) Tell(Q(T("UiSfiTemplateNotWrittenXX", {chosen.toStdString()})), mtWarning);
}

void TSimulFichForm::LoadFromTemplate() {
  // The name typed so far must be in d before the copy, as it is kept over the model's. Stopping
  // on a refused entry leaves the definition as it was.
  if (TransferController().RestoreVariables() != 0) return;
  // Both holders are declared outside the branches because t points into one of them and is used
  // after the branches end.
  TSimulFich read;
  std::unique_ptr<TObjPV> chosenObj;
  const TSimulFich* t = nullptr;
  if (ChooseTemplate) {
    const QString chosen = ChooseTemplate(false, TemplateFolder() + QStringLiteral("/"));
    if (chosen.isEmpty()) return;
    if (read.ReadObjet(chosen.toStdString()) != 0) {
      Tell(Q(T("UiSfiTemplateNotReadXX", {chosen.toStdString()})), mtWarning);
      return;
    }
    t = &read;
  } else {
    // The program's choice among the saved models, loaded by it; a double click chooses.
    int no = 0;
    if (ChoixObjetPV(this, pvSimulFile, kSfiTemplateChoiceMode, no, chosenObj, {}, true) != mrOk) return;
    // The cast gives null both for no object and for one of another type; either way the
    // definition is left alone.
    t = dynamic_cast<const TSimulFich*>(chosenObj.get());
    if (t == nullptr) return;
  }
  TSimulFich& d = fEdit.Def;
  // The output folder stays this machine's: a model keeps the folder of where it was made (another workspace, or
  // another computer), where the file could not be written.
  const std::string name = d.NomFichWr, folder = d.NomChemin;
  // The copy overwrites the name and the folder as well, which is why both were saved just above
  // and are put back here.
  d.CopyInst(*t);
  d.NomFichWr = name;
  d.NomChemin = folder;
  // Set after the copy, so that the definition belongs to this variant whatever parent the model
  // had.
  d.SetParentObj(&fVariant);
  // Another format value would match neither radio button, while Refresh would treat it as fixed
  // width, so it is turned into the separated format.
  if (d.ASCIIFmt != kSimulFichSeparated && d.ASCIIFmt != kSimulFichFixedWidth) d.ASCIIFmt = kSimulFichSeparated;
  // The form's separator choices lie outside Def and are worked out again from the copied fields;
  // otherwise the controls would go on showing the previous ones.
  fEdit.NoSepar = SeparatorIndexOf(d.Separateur);
  fEdit.DecimalComma = DecimalCommaOf(d.DecimalSep, fEdit.DecimalComma);
  fOutputOn = true;
  fSelector->SetSelection(d.VarIdentWr.empty() ? DefaultOutputVars(InitVar ? InitVar->SimulFichVarsW : std::string())
                                               : d.VarIdentWr);
  FitOutputUnits(d, false);
  // A model can have the same period as before but other units, a case that comparing periods
  // alone would miss, so the lists are marked as out of date.
  fUnitsAcc = vaNone;
  Refresh();
}

// Returns mrNone to refuse closing and mrOk to accept. The name is cleaned before it is tested,
// and nothing is stored until the test has passed.
int TSimulFichForm::CanClose() {
  TSimulFich& d = fEdit.Def;
  // The file goes into the folder shown: a typed name is a name, never a path.
  d.NomFichWr = NomFichSansChemin(TrimSpaces(d.NomFichWr));
  // A dot or two dots name folders, not files, and survive the removal of the path: out/.. leaves
  // two dots. Without output an empty name is accepted, as no file is asked for.
  if (fOutputOn && (d.NomFichWr.empty() || d.NomFichWr == "." || d.NomFichWr == "..")) {
    Tell(UiText("UiSfiNoFileName"), mtWarning);
    FocusTransferControl(kSfiFileId);
    return mrNone;
  }
  d.SetOutputOn(fOutputOn);
  // Comes after the name and the output switch are settled, since it passes fEdit on to the
  // variant. The variables are given separately, straight from the selector.
  fChanged = StoreOutputDefinition(fEdit, fSelector->GetVarIdents(), fVariant);
  fFolder = d.NomChemin;
  // Read once the definition is stored, this text becomes the starting selection for a later
  // definition that has no variables. A cancelled dialog does not get here and leaves the
  // remembered text unchanged.
  if (InitVar) InitVar->SimulFichVarsW = d.VariablesText();
  return mrOk;
}

}  // namespace tarvik::ui
