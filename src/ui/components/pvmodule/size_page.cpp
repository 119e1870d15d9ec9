/*
 * Builds the dialog page for a PV module's sizes, cells, voltages, by-pass diodes, partition and
 * special kinds, and keeps it in step with the module being edited. The constructor makes the
 * widgets once, DefVar binds them to the module's fields through the transfer controller, and
 * StoreVar recomputes after a change what is shown, hidden or warned about. The adjust box, the
 * partition combo and the remarks have no binding and are handled by signal connections. DefVar
 * must run before OnClose, because it records the opening cell sizes and partition that OnClose
 * may put back. CellModified, TileMode and SubModSpecial are the page's own state, shared between
 * these steps.
 */
#include "ui/components/pvmodule/size_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/common/component_rows.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

// DefVar reinterprets SubModLayout as a uint8_t reference for the radio buttons. With a wider enum
// they would read and write only one byte of it.
static_assert(sizeof(tSubModLayout) == 1, "the partition radio buttons bind the layout as a byte");

namespace {

// The partitions of the radio buttons, in their order, with their object names.
const tSubModLayout kSizePageRadioLayouts[6] = {slInLength,       slInWidth,        slTwinHalfCells,
                                                slTwinThrdCells5, slTwinThrdCells6, slShingledCells};
// Index i means the same partition here, in kSizePageRadioLayouts and in kSizePageRadioKeys, so an
// entry moved in one table must move in all three.
const char* const kSizePageRadioNames[6] = {"PartitionInLengthRadioB",   "PartitionInWidthRadioB",
                                            "PartTwinHalfCellsRadioB",   "PartTwinThirdCells5RadioB",
                                            "PartTwinThirdCells6RadioB", "PartShingledCellsRadioB"};
const char* const kSizePageRadioKeys[6] = {"InLength", "InWidth", "TwinHalfCells", "TwinThirdCells5", "TwinThirdCells6",
                                           "ShingledCells"};
// Indexed like fEdits, by id minus 301: MaxVoltageIECEdit at 13 belongs to id 314. Slots 11 and 12
// fall on the tile check box (312) and the by-pass edit (313), which are not kept in fEdits.
const char* const kSizePageEditNames[15] = {"LengthEdit",     "WidthEdit",     "ThickEdit",      "WeightEdit",
                                            "CellsInSerieEdit", "CellsParallelEdit", "CellWidthEdit", "CellHeightEdit",
                                            "CellAreaEdit",   "TileLengthEdit", "TileWidthEdit", "",
                                            "",               "MaxVoltageIECEdit", "MaxVoltageULEdit"};

// The captions of the page (fLabels) and the units of their rows (uiNone: none).
const char* const kSizePageKeys[20] = {"Length", "Width", "Thickness", "Weight", "ModuleArea_Short", "inSeries",
                                       "inParallel", "CellWidth", "CellHeight", "CellArea", "CellsArea",
                                       "MaximumVoltageIEC", "MaximumVoltageUL", "NbOfSubmodules", "SubModPartition",
                                       "ApparentLength", "ApparentWidth", "ConcentrationFactor",
                                       "FullAcceptanceAngle", "NullAcceptanceAngle"};
// Parallel to kSizePageKeys, entry by entry. These are display units: the module holds its lengths
// in metres, and the Mult of 1000 in DefVar's bindings brings them to the millimetres named here,
// so the two must change together.
const tUnitIdent kSizePageUnits[20] = {uimm, uimm, uimm, uikg, uim2, uiNone, uiNone, uimm, uimm, uicm2,
                                       uim2, uiV, uiV, uiNone, uiNone, uimm, uimm, uiNone, uiDeg, uiDeg};

// What the areas, the maximum voltage and the bifaciality factor mean, under their values.
const TPVModelInfoText kSizePageInfos[3] = {
    {"AreaInfoLabel", "AreaInfo1", toCapital, "AreaInfo2", toCapital},
    {"MaxVoltageInfoLabel", "MaxArrayVoltageInfo", toPointAfter},
    {"BifacialityInfoLabel", "Bifaciality_Info1", toCapital}};

// The Qt parent owns the edit, so the page keeps plain pointers and deletes none of them.
QLineEdit* SizePageEdit(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QLatin1String(aName));
  e->setMaximumWidth(70);
  return e;
}

}  // namespace

// Makes and lays out the widgets without most of their texts or any module values: SetTextLanguage
// fills the fixed texts, DefVar and StoreVar the values. The member pointers set here are used
// unchecked by those methods, so a control removed here must go there too.
TPVModuleSizePage::TPVModuleSizePage(TPVModuleForm& aForm) : TPVModulePage(aForm, QStringLiteral("SizeTab")) {
  auto* layout = new QVBoxLayout(this);
  fComment = ComponentPageTitleLabel(this);
  layout->addLayout(PVModelDescriptionRow(this, fComment, "Description2Label", fDescription));
  // A row of the framework: its caption is fLabels[aLabel] (key kSizePageKeys[aLabel]), its unit in the unit cell.
  const auto row = [&](QGridLayout* aGrid, int aRow, int aLabel, QWidget* aControl, const char* aRole) {
    // Captions marked uiNone get an empty row unit, which leaves the unit cell free for something
    // else, such as the help button beside the concentration factor.
    ComponentRow(aForm, aGrid, aRow, QLatin1String(aRole), {kSizePageKeys[aLabel], toCapital}, aControl,
                 kSizePageUnits[aLabel] != uiNone ? TRowUnit(kSizePageUnits[aLabel]) : TRowUnit());
    // The caption is looked up by its control, so this has to follow the building of the row.
    fLabels[aLabel] = aForm.RowCaption(aControl);
  };
  // The by-pass diodes' and the partition's captions stand over their controls: no rows.
  for (int i : {13, 14}) fLabels[i] = new QLabel(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // Module.
  fModuleGroup = new QGroupBox(this);
  auto* mg = new QGridLayout(fModuleGroup);
  const char* const moduleRoles[4] = {"Length", "Width", "Thick", "Weight"};
  // Edit, grid row and caption share the index only for these four. From the module area on, which
  // has a caption but no edit, the numberings part.
  for (int i = 0; i < 4; ++i) {
    fEdits[i] = SizePageEdit(fModuleGroup, kSizePageEditNames[i]);
    row(mg, i, i, fEdits[i], moduleRoles[i]);
  }
  fModuleArea = new QLabel(fModuleGroup);
  row(mg, 4, 4, fModuleArea, "ModuleArea");
  // The captions take the room left, so that the values and their units stand at the group's right as before.
  mg->setColumnStretch(0, 1);
  left->addWidget(fModuleGroup);
  // Cells.
  fCellsGroup = new QGroupBox(this);
  auto* cg = new QGridLayout(fCellsGroup);
  const char* const cellRoles[5] = {"CellsInSerie", "CellsParallel", "CellWidth", "CellHeight", "CellArea"};
  // Three offsets run together: edit i goes to grid row i - 4 and takes caption i + 1, because
  // caption 4 is the module area's. For i = 6, CellWidthEdit lands in row 2 with caption 7,
  // CellWidth.
  for (int i = 4; i < 9; ++i) {
    fEdits[i] = SizePageEdit(fCellsGroup, kSizePageEditNames[i]);
    row(cg, i - 4, i + 1, fEdits[i], cellRoles[i - 4]);
  }
  // The adjust box and the help beside the units.
  fCellAreaAuto = new QCheckBox(fCellsGroup);
  fCellAreaAuto->setObjectName(QStringLiteral("CellAreaCheckB"));
  // Row 4 is the cell area's row, and column 3 lies beyond caption, value and unit.
  cg->addWidget(fCellAreaAuto, 4, 3);
  cg->addWidget(ComponentHelpButton(fCellsGroup, Form, 4143, "CellSizeHelpBtn"), 2, 3);
  fCellsArea = new QLabel(fCellsGroup);
  row(cg, 5, 10, fCellsArea, "CellsArea");
  fInfos[0] = PVModelInfoLabel(fCellsGroup, kSizePageInfos[0]);
  // Spans four columns, one more than the voltage group's note, because the adjust box and the
  // help button add a fourth column to this grid.
  cg->addWidget(fInfos[0], 6, 0, 1, 4);
  cg->setColumnStretch(0, 1);
  left->addWidget(fCellsGroup);
  // Maximum voltages.
  fVoltageGroup = new QGroupBox(this);
  auto* vg = new QGridLayout(fVoltageGroup);
  fInfos[1] = PVModelInfoLabel(fVoltageGroup, kSizePageInfos[1]);
  vg->addWidget(fInfos[1], 2, 0, 1, 3);
  fEdits[13] = SizePageEdit(fVoltageGroup, kSizePageEditNames[13]);
  fEdits[14] = SizePageEdit(fVoltageGroup, kSizePageEditNames[14]);
  // Captions 11 and 12 go with edits 13 and 14: fLabels follows kSizePageKeys, while fEdits
  // follows the binding ids.
  row(vg, 0, 11, fEdits[13], "MaxVoltageIEC");
  row(vg, 1, 12, fEdits[14], "MaxVoltageUL");
  vg->setColumnStretch(0, 1);
  left->addWidget(fVoltageGroup);
  left->addStretch(1);
  // By-pass diodes and partition.
  fByPassGroup = new QGroupBox(this);
  auto* bg = new QGridLayout(fByPassGroup);
  fByPass = SizePageEdit(fByPassGroup, "NByPassDiodeEdit");
  auto* byPassRow = new QHBoxLayout;
  byPassRow->setSpacing(2);
  byPassRow->addWidget(fByPass);
  // Fills fByPassUp and fByPassDown, which DefVar attaches to the by-pass count's binding.
  byPassRow->addWidget(UpDownColumn(fByPassGroup, "NByPassDiodeUpDown", fByPassUp, fByPassDown));
  fByPassUnit = new QLabel(fByPassGroup);
  fByPassUnit->setObjectName(QStringLiteral("NByPassDiodeULabel"));
  byPassRow->addWidget(fByPassUnit);
  fByPassMeaning = new QLabel(fByPassGroup);
  fByPassMeaning->setObjectName(QStringLiteral("NByPassDiodesLabel"));
  byPassRow->addWidget(fByPassMeaning);
  byPassRow->addStretch(1);
  // The label was created as a child of the page; adding it to this layout makes the group box its
  // parent.
  bg->addWidget(fLabels[13], 0, 0, 1, 2);
  // Added after the stretch, so the button stands at the right end of the row.
  byPassRow->addWidget(ComponentHelpButton(fByPassGroup, Form, 4141, "ByPassDiodeHelpBtn"));
  bg->addLayout(byPassRow, 0, 2, 1, 2);
  bg->addWidget(fLabels[14], 1, 0, 1, 3);
  bg->addWidget(ComponentHelpButton(fByPassGroup, Form, 4142, "PartitionSubModHelpBtn"), 1, 3, Qt::AlignRight);
  for (int i = 0; i < 6; ++i) {
    fPartRadios[i] = new QRadioButton(fByPassGroup);
    fPartRadios[i]->setObjectName(QLatin1String(kSizePageRadioNames[i]));
    // Two buttons a row, each two columns wide: index 3 goes to row 2 + 1 = 3, column 2. The six
    // fill rows 2 to 4, and the other partitions follow in row 5.
    bg->addWidget(fPartRadios[i], 2 + i / 2, (i % 2) * 2, 1, 2);
  }
  fPartOther = new QCheckBox(fByPassGroup);
  fPartOther->setObjectName(QStringLiteral("PartitionOtherCheckB"));
  fPartCombo = new QComboBox(fByPassGroup);
  fPartCombo->setObjectName(QStringLiteral("PartitionComboB"));
  bg->addWidget(fPartOther, 5, 0, 1, 2);
  bg->addWidget(fPartCombo, 5, 2, 1, 2);
  right->addWidget(fByPassGroup);
  // Special kinds.
  auto* kinds = new QHBoxLayout;
  fTile = new QCheckBox(this);
  fTile->setObjectName(QStringLiteral("TileModuleCheckB"));
  fConcentrating = new QCheckBox(this);
  fConcentrating->setObjectName(QStringLiteral("ConcentratingCheckB"));
  fBifacial = new QCheckBox(this);
  fBifacial->setObjectName(QStringLiteral("BiFacialModuleCheckB"));
  kinds->addWidget(fTile);
  kinds->addWidget(fConcentrating);
  kinds->addWidget(fBifacial);
  right->addLayout(kinds);
  fTileGroup = new QGroupBox(this);
  auto* tg = new QGridLayout(fTileGroup);
  fEdits[9] = SizePageEdit(fTileGroup, kSizePageEditNames[9]);
  fEdits[10] = SizePageEdit(fTileGroup, kSizePageEditNames[10]);
  fAppArea = new QLabel(fTileGroup);
  // The developer's check of the automatic cell sizes, under the special kinds.
  fCellSizeTest = new QLabel(this);
  fCellSizeTest->setObjectName(QStringLiteral("CellSizeTestLabel"));
  // Decided once, when the page is built: a debug mode switched on later does not show the label
  // on a page already made. A missing environment manager counts as no debug mode.
  fCellSizeTest->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  right->addWidget(fCellSizeTest);
  row(tg, 0, 15, fEdits[9], "TileLength");
  row(tg, 1, 16, fEdits[10], "TileWidth");
  tg->setColumnStretch(0, 1);
  // No framework row here: StoreVar writes caption, value and unit into this one label.
  tg->addWidget(fAppArea, 2, 1);
  right->addWidget(fTileGroup);
  fConcGroup = new QGroupBox(this);
  auto* cc = new QGridLayout(fConcGroup);
  fConcFactor = SizePageEdit(fConcGroup, "ConcentrFactorEdit");
  fFullAngle = SizePageEdit(fConcGroup, "FullAcceptAngleEdit");
  fNullAngle = SizePageEdit(fConcGroup, "NullAcceptAngleEdit");
  row(cc, 0, 17, fConcFactor, "ConcentrFactor");
  row(cc, 1, 18, fFullAngle, "FullAcceptAngle");
  row(cc, 2, 19, fNullAngle, "NullAcceptAngle");
  cc->setColumnStretch(0, 1);
  cc->addWidget(ComponentHelpButton(fConcGroup, Form, 420, "ConcentrationHelpBtn"), 0, 2);
  right->addWidget(fConcGroup);
  fBifacGroup = new QGroupBox(this);
  fBifacGroup->setObjectName(QStringLiteral("BifacialityGroupB"));
  auto* bfv = new QVBoxLayout(fBifacGroup);
  auto* bfg = new QHBoxLayout;
  bfv->addLayout(bfg);
  fInfos[2] = PVModelInfoLabel(fBifacGroup, kSizePageInfos[2]);
  bfv->addWidget(fInfos[2]);
  fBifacFactor = SizePageEdit(fBifacGroup, "BiFacialityFactorEdit");
  fBifacDefault = new QCheckBox(fBifacGroup);
  fBifacDefault->setObjectName(QStringLiteral("BiFacialityFactorCheckB"));
  fBifacFactorLabel = new QLabel(fBifacGroup);
  fBifacFactorLabel->setObjectName(QStringLiteral("BiFacialityFactorLabel"));
  // This caption is laid by hand, outside the framework's rows, so SetTextLanguage has to set its
  // text itself.
  bfg->addWidget(fBifacFactorLabel);
  bfg->addWidget(fBifacFactor);
  bfg->addWidget(fBifacDefault);
  bfg->addStretch(1);
  bfg->addWidget(ComponentHelpButton(fBifacGroup, Form, 411, "BiFacialityHelpBtn"));
  right->addWidget(fBifacGroup);
  fTechnolGroup = new QGroupBox(this);
  auto* rg = new QVBoxLayout(fTechnolGroup);
  fRemarks = new QPlainTextEdit(fTechnolGroup);
  fRemarks->setObjectName(QStringLiteral("RemarksRichEdit"));
  fRemarks->setMaximumHeight(80);
  rg->addWidget(fRemarks);
  right->addWidget(fTechnolGroup);
  right->addStretch(1);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);
  // The panel stands below both columns and is hidden as a whole, so that without a message it
  // takes no room.
  fWarningPanel = new QWidget(this);
  fWarning = ComponentNotePanel(fWarningPanel);
  layout->addWidget(fWarningPanel);
  // What only some modules have (tiles, a concentrator, a rear side, a special partition, a warning) waits hidden
  // until the page shows a module that has it: shown all at once before, the page would ask the dialog for the
  // height of every kind together, and the basic page would scroll on a laptop's screen.
  for (QWidget* w : {static_cast<QWidget*>(fTileGroup), static_cast<QWidget*>(fConcGroup),
                     static_cast<QWidget*>(fBifacGroup), static_cast<QWidget*>(fPartCombo), fWarningPanel})
    w->setVisible(false);
  // The adjust box is no binding: its click refreshes the page with it as the cause.
  connect(fCellAreaAuto, &QCheckBox::clicked, this, [this] {
    // The sender is set before the refresh because StoreVar passes its object name on to the cell
    // size calculation. The clicked signal comes from the user only, so StoreVar can set the box
    // without coming back here.
    Controller().SetActualSender(fCellAreaAuto);
    Form.StoreVariables();
  });
  // The other partitions: no binding, since the combo holds none of the radio buttons' partitions (a binding would
  // count it as a wrong entry while they are chosen).
  connect(fPartCombo, &QComboBox::activated, this, [this] {
    // The layout is read from the item's data, not from its position, so the entries' order is
    // free. It is written before the refresh, since StoreVar selects the combo's entry from the
    // module's layout.
    Module().SubModLayout = static_cast<tSubModLayout>(fPartCombo->currentData().toInt());
    Controller().SetActualSender(fPartCombo);
    Form.StoreVariables();
  });
  // Typing only sets modification bit 0; the text reaches the module later, through
  // RemarksToModule. The focus test keeps changes made by the program from counting as the user's.
  connect(fRemarks, &QPlainTextEdit::textChanged, this, [this] {
    if (Form.FormReady() && fRemarks->hasFocus()) Module().SetModifBit(0);
  });
}

QString TPVModuleSizePage::Caption() const { return UiText("SizesAndTechnology"); }
int TPVModuleSizePage::HelpTopic() const { return kPVModuleSizeHelp; }

// Finds an edit by its binding id. The named ids come first because their edits live outside
// fEdits, and one of them, 313, would otherwise fall on the unused slot 12. The result is null for
// an id without an edit, such as the tile box's 312, so callers must check it.
QLineEdit* TPVModuleSizePage::Edit(int aID) const {
  if (aID == kPVSizeByPassId) return fByPass;
  if (aID == kPVSizeConcFactorId) return fConcFactor;
  if (aID == kPVSizeFullAngleId) return fFullAngle;
  if (aID == kPVSizeNullAngleId) return fNullAngle;
  if (aID == kPVSizeBifacFactorId) return fBifacFactor;
  // Id 309 gives slot 8, the cell area, and id 314 gives slot 13, the IEC voltage.
  const int i = aID - kPVSizeLengthId;
  return i >= 0 && i < 15 ? fEdits[i] : nullptr;
}

// Can run again when the language changes: it replaces texts only, and rebuilds the partition
// combo while keeping its selection.
void TPVModuleSizePage::SetTextLanguage() {
  fDescription->setText(UiText("Description", toCapital));
  // The rows' captions and units are the framework's.
  fLabels[13]->setText(UiText(kSizePageKeys[13], toCapital));
  fLabels[14]->setText(UiText(kSizePageKeys[14], toColonAfter));
  fByPassUnit->setText(QStringLiteral("/") + UiText("Module"));
  fByPassMeaning->setText(UiText("IEFunctionalByPassDiodes", toBrackets));
  fBifacFactorLabel->setText(UiText("BifacialityFactor"));
  fModuleGroup->setTitle(UiText("Module", toCapital));
  fCellsGroup->setTitle(UiText("Cells", toCapital));
  fCellAreaAuto->setToolTip(UiText("AdjustCellSizes"));
  fVoltageGroup->setTitle(UiText("MaximumArrayVoltage"));
  fByPassGroup->setTitle(UiText("ByPassProtDiodes"));
  for (int i = 0; i < 6; ++i) fPartRadios[i]->setText(UiText(kSizePageRadioKeys[i], i < 2 ? toCapital : 0));
  fPartOther->setText(UiText("Other", toCapital));
  fTile->setText(UiText("TileModule"));
  fConcentrating->setText(UiText("CPVConcentratingMod"));
  fBifacial->setText(UiText("BifacialModule", toCapital));
  fTileGroup->setTitle(UiText("TileMountingArea"));
  fConcGroup->setTitle(UiText("ConcPVModule_CPV"));
  fBifacGroup->setTitle(UiText("BifacialModule", toCapital));
  fTechnolGroup->setTitle(UiText("ModuleTechnolSpecifities"));
  for (int i = 0; i < 3; ++i) PVModelSetInfoText(fInfos[i], kSizePageInfos[i]);
  // Clearing and refilling moves the combo's current index; the blocker keeps these passing states
  // from being signalled.
  const QSignalBlocker block(fPartCombo);
  const int cur = fPartCombo->currentIndex();
  fPartCombo->clear();
  fPartCombo->addItem(UiText("TwinHalfCells4"), static_cast<int>(slTwinHalfCells4));
  fPartCombo->addItem(UiText("StripsInlength"), static_cast<int>(slStripsL));
  fPartCombo->addItem(UiText("StripsInWidth"), static_cast<int>(slStripsW));
  fPartCombo->addItem(UiText("SpecialExotic"), static_cast<int>(slExotic));
  fPartCombo->addItem(UiText("Undefined"), static_cast<int>(slNotDef));
  // Going back by index works because the entries are added in the same order each time. On the
  // first call cur is -1, which also undoes Qt's selection of the first item added to an empty
  // combo; StoreVar then picks the right one.
  fPartCombo->setCurrentIndex(cur);
}

// Binds the edits and boxes to the module's fields and takes the page's starting state from them.
// The module must have its commercial part, which is dereferenced at once. Some cell sizes may be
// replaced here for display, which is why the opening ones are saved.
void TPVModuleSizePage::DefVar() {
  TPVModule& m = Module();
  TCommercial& c = *m.Commercial;
  TTransferController& t = Controller();
  // A stored height of 1.65 m shows as 1650 mm.
  t.AddRecReal(kPVSizeLengthId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 20000, .Mult = 1000}, c.Hauteur, fEdits[0]);
  t.AddRecReal(kPVSizeWidthId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 40000, .Mult = 1000}, c.Largeur, fEdits[1]);
  t.AddRecReal(kPVSizeThickId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 600, .Mult = 1000}, c.Profondeur, fEdits[2]);
  t.AddRecReal(kPVSizeWeightId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 1000}, c.Weight, fEdits[3]);
  t.AddRecInt(kPVSizeCellsSerieId, 0, 500, m.NCelS, fEdits[4], tcoNAValue);
  t.AddRecInt(kPVSizeCellsParallelId, 0, 100, m.NCelP, fEdits[5]);
  t.AddRecReal(kPVSizeCellWidthId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 10000, .Mult = 1000, .Options = tcoNAValue},
               m.CellWidthSpec, fEdits[6]);
  t.AddRecReal(kPVSizeCellHeightId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 10000, .Mult = 1000, .Options = tcoNAValue},
               m.CellHeightSpec, fEdits[7]);
  // No Mult here, unlike the width and height: the area is already held in square centimetres,
  // while the two lengths are held in metres.
  t.AddRecReal(kPVSizeCellAreaId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 10000, .Options = tcoNAValue}, m.CellAreaSpec,
               fEdits[8]);
  t.AddRecReal(kPVSizeTileLengthId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 20000, .Mult = 1000}, m.LongApp, fEdits[9]);
  t.AddRecReal(kPVSizeTileWidthId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 40000, .Mult = 1000}, m.LargApp, fEdits[10]);
  t.AddRecBoolean(kPVSizeTileModeId, TileMode, fTile);
  // The tile mode is derived from the apparent dimensions: above 0.02 m² the module counts as a
  // tile. 1.2 m by 0.4 m gives 0.48 and sets it, 0.1 m by 0.1 m gives 0.01 and does not.
  TileMode = m.LongApp * m.LargApp > 0.02;
  // These copies must be taken before the automatic sizes below overwrite the fields; afterwards
  // an undefined size could no longer be told from a defined one, and OnClose could not restore
  // it.
  CellWidthIN = m.CellWidthSpec;
  CellHeightIN = m.CellHeightSpec;
  CellAreaIN = m.CellAreaSpec;
  CellModified = 0;
  // A value below kPVUndef + 1 counts as undefined. One missing dimension is enough to replace
  // width, height and area together, so that the three shown agree with each other.
  if (m.CellWidthSpec < kPVUndef + 1 || m.CellHeightSpec < kPVUndef + 1) {
    CellSizeAuto = m.CellSize();
    m.CellWidthSpec = CellSizeAuto[0];
    m.CellHeightSpec = CellSizeAuto[1];
    // The factor turns square metres into square centimetres: 0.156 m by 0.156 m gives 243.36 cm².
    m.CellAreaSpec = CellSizeAuto[0] * CellSizeAuto[1] * 10000;
  }
  // The arrows keep to the maximum the dialog's refresh sets from the cells.
  t.AttachUpDown(t.AddRecInt(kPVSizeByPassId, 0, m.IsCrystalline() ? 5 : std::max(m.NCelS, 0), m.NDiode, fByPass,
                             tcoForceMinMaxNoMsg),
                 fByPassUp, fByPassDown, 1);
  t.AddRecReal(kPVSizeVMaxIECId, {.NCar = 6, .NDec = 0, .Options = tcoNAValue}, m.VMaxIEC, fEdits[13]);
  t.AddRecReal(kPVSizeVMaxULId, {.NCar = 6, .NDec = 0, .Options = tcoNAValue}, m.VMaxUL, fEdits[14]);
  auto& layout = reinterpret_cast<uint8_t&>(m.SubModLayout);
  // The six bindings share one variable, each button standing for one value of it. Their ids run
  // from 318 to 323, just below the Other box's 324, so a seventh button would collide with it.
  for (int i = 0; i < 6; ++i) t.AddRecByte(318 + i, static_cast<uint8_t>(kSizePageRadioLayouts[i]), layout, fPartRadios[i]);
  t.AddRecBoolean(kPVSizePartOtherId, SubModSpecial, fPartOther);
  // Concentrating and bifacial are two bits of the same Calcul field, whereas the tile mode is a
  // variable of the page.
  t.AddRecBit(kPVSizeConcentratingId, kPVMConcentrating, m.Calcul, fConcentrating);
  t.AddRecReal(kPVSizeConcFactorId, {.NCar = 6, .NDec = 0}, m.ConcentrFactor, fConcFactor);
  // The accessors capture the module by reference, so it must stay in place as long as the binding
  // is used.
  t.AddRecAngle(kPVSizeFullAngleId, {.NCar = 6, .NDec = 1, .Min = 0.1, .Max = 10},
                [&m] { return m.FullAcceptAngle; }, [&m](double v) { m.FullAcceptAngle = v; }, fFullAngle);
  t.AddRecAngle(kPVSizeNullAngleId, {.NCar = 6, .NDec = 1, .Min = 0.1, .Max = 10},
                [&m] { return m.NullAcceptAngle; }, [&m](double v) { m.NullAcceptAngle = v; }, fNullAngle);
  t.AddRecBit(kPVSizeBifacialId, kPVMBiFacial, m.Calcul, fBifacial);
  auto* bif = t.AddRecReal(kPVSizeBifacFactorId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 1, .Options = tcoForceMinMaxNoMsg},
                           m.BiFacialityFactor, fBifacFactor);
  bif->SetDefault(fBifacDefault, GlobalParams().GetVal(80, 0.8));
  // The partition at opening, which OnClose puts back if the layout then stands at slLast.
  SubModLayoutDlg = m.SubModLayout;
  QStringList lines;
  for (const std::string& r : m.Commercial->Remarks) lines << QString::fromStdString(r);
  // Without the blocker, filling the editor would emit textChanged as typing does.
  const QSignalBlocker block(fRemarks);
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
}

// Replaces the module's remarks by the editor's lines. Blank lines at the end are dropped and
// those in between kept: a, blank, b, blank gives three lines. An empty editor splits into one
// empty line, which is dropped too, so the remarks end up empty.
void TPVModuleSizePage::RemarksToModule() {
  std::vector<std::string> lines;
  for (const QString& l : fRemarks->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  Module().Commercial->Remarks = lines;
}

// Brings up to date what the page holds beside its bindings after the module's content was
// replaced: the remarks' text, the tile mode and missing cell sizes.
void TPVModuleSizePage::AfterPaste() {
  TPVModule& m = Module();
  {
    QStringList lines;
    for (const std::string& r : m.Commercial->Remarks) lines << QString::fromStdString(r);
    const QSignalBlocker block(fRemarks);
    fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  }
  // A bifacial module leaves the tile mode as it was, whatever its apparent dimensions.
  if (!m.isBiFacial()) TileMode = m.LongApp * m.LargApp > 0.02;
  // Here a missing area alone is also enough to recompute all three values, which it is not in
  // DefVar.
  if (m.CellAreaSpec < kPVUndef + 1 || m.CellWidthSpec < kPVUndef + 1 || m.CellHeightSpec < kPVUndef + 1) {
    const std::array<double, 2> size = m.CellSize();
    // The check runs before the new sizes are written; an error or a warning leaves the undefined
    // values as they are.
    if (m.VerifCellSize({}).HasNoErrorOrWarning()) {
      m.CellWidthSpec = size[0];
      m.CellHeightSpec = size[1];
      m.CellAreaSpec = size[0] * size[1] * 10000;
    }
  }
}

// Settles the module when the dialog closes: sizes that were only displayed are taken out again,
// and the remarks are copied in.
void TPVModuleSizePage::OnClose() {
  TPVModule& m = Module();
  if (m.SubModLayout == slLast) m.SubModLayout = SubModLayoutDlg;
  // A cell size the user did not type goes back to the one of the opening (the automatic one is only shown).
  if ((CellModified & kCellWidthTyped) == 0) m.CellWidthSpec = CellWidthIN;
  // Each value is judged by its own bit, so a typed width does not keep an automatic height or
  // area.
  if ((CellModified & kCellHeightTyped) == 0) m.CellHeightSpec = CellHeightIN;
  if ((CellModified & kCellAreaTyped) == 0) m.CellAreaSpec = CellAreaIN;
  // Has to follow the restoring above. If both sizes were undefined at opening and only the width
  // was typed, the height has just gone back to undefined and takes the automatic value here, so
  // the typed width does not stand alone. The next line does the same the other way round.
  if ((CellModified & kCellWidthTyped) != 0 && m.CellHeightSpec < kPVUndef + 1) m.CellHeightSpec = CellSizeAuto[1];
  if ((CellModified & kCellHeightTyped) != 0 && m.CellWidthSpec < kPVUndef + 1) m.CellWidthSpec = CellSizeAuto[0];
  // The remarks go into the commercial data first, because the specificities are then drawn from
  // them.
  RemarksToModule();
  m.SetSpecificitiesFromRemarks();
}

// Refreshes the page after a change. The order matters: cell sizes, special kinds and partition
// may each correct the module, and the visibility, the areas and the checks that follow must see
// the corrected values.
void TPVModuleSizePage::StoreVar() {
  TPVModule& m = Module();
  // The by-pass diodes' binding, lent to the additional data's page while that was shown, comes back.
  (void)Form.TransferController().MoveControl(kPVSizeByPassId, fByPass);
  fComment->setText(QString::fromStdString(m.Commercial->Manuf_Model()));
  const tPVModuleSender sender = Form.Sender();
  const QWidget* senderControl = Form.TransferController().ActualSender();
  // A refresh that no control caused passes an empty name.
  const std::string senderName = senderControl != nullptr ? senderControl->objectName().toStdString() : std::string();
  // Reads the adjust box as the user left it, so it must come before the box is set again from the
  // module below.
  SizePageCellSizes(m, sender, fCellAreaAuto->isChecked(), CellModified, senderName);
  const TCommercial* c = m.Commercial.get();
  if (c != nullptr && c->Hauteur > 0.1 && c->Largeur > 0.1 && m.NCelS > 0 && m.NCelP > 0)
    fCellSizeTest->setText(QString::fromStdString(SizePageCellSizeTest(m)));
  // Set without an event, so that showing the module's state is not taken for a click.
  CheckBoxSetCheckedNoEvent(fCellAreaAuto, m.IsCellSizeAuto());
  fModuleArea->setText(ComponentNum(m.ModuleArea(), 3));
  // Both dimensions must be defined; multiplying the undefined marker would show a meaningless
  // number as an area.
  const bool sizes = m.CellWidthSpec > kPVUndef + 1 && m.CellHeightSpec > kPVUndef + 1;
  // In square metres: 1 string of 60 cells of 0.156 m by 0.156 m gives 1.460.
  fCellsArea->setText(QString::fromStdString(
      ReStrCompact(sizes ? m.NCelP * m.NCelS * m.CellWidthSpec * m.CellHeightSpec : kPVUndef, 3)));
  SizePageSpecialKinds(m, TileMode, sender);
  // Comes after the special kinds are settled, so a module that has just become a tile or a
  // concentrator loses the bifacial box in the same refresh.
  fBifacial->setVisible(!TileMode && !m.IsConcentrating());
  if (sender == tPVModuleSender::PartitionOther) {
    SubModSpecial = true;
    // With a radio button's partition still in the module, the test below would clear the Other
    // box again at once. slExotic moves the layout out of that set; a layout already outside it is
    // kept.
    if (IsRadioPartition(m.SubModLayout)) m.SubModLayout = slExotic;
  }
  // The layout decides, not the box: choosing a radio button therefore clears Other and hides the
  // combo.
  SubModSpecial = !IsRadioPartition(m.SubModLayout);
  fPartCombo->setVisible(SubModSpecial);
  // For a radio button's partition findData returns -1, so the combo, hidden at that point, has no
  // entry selected.
  ComboBoxSetItemIndexNoEvent(fPartCombo, fPartCombo->findData(static_cast<int>(m.SubModLayout)));
  fTileGroup->setVisible(TileMode);
  fAppArea->setText(UiText("ApparentArea", toCapital) + QStringLiteral(" ") + ComponentNum(m.LargApp * m.LongApp, 3) +
                    QLatin1Char(' ') + ComponentUnit(uim2));
  fConcGroup->setVisible(m.IsConcentrating());
  fBifacGroup->setVisible(m.isBiFacial());
  tErrorRec rec = m.VerifPVModule(Form.VerifOptions, ecNone);
  // The cell sizes are checked only when the module itself gave neither error nor warning, so the
  // panel shows one message and the module's goes first.
  if (rec.HasNoErrorOrWarning()) rec = m.VerifCellSize(tErrOptions::FromBits(128));
  const QString text = QString::fromStdString(rec.EMessage);
  fWarningPanel->setVisible(!text.isEmpty());
  fWarning->setText(text);
  fWarning->setToolTip(text);
  // The colour follows the severity of the record whose message is shown, so it must be taken from
  // rec after the second check.
  fWarning->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(rec).name()));
  // Logged last, so that the line gives the layout and cell sizes as corrected by this refresh.
  WriteLogMsg("ActualSender = " + senderName + ", SubModLayout = " +
                  std::string(EnumTypeInfo<tSubModLayout>().Name(m.SubModLayout)) + ", Error = " + rec.EMessage +
                  "\nCellWidthSpec = " + ReStr(m.CellWidthSpec, 0, 3) + ", CellHeightSpec = " +
                  ReStr(m.CellHeightSpec, 0, 3),
              "TPVModuleForm", "StoreVarSize OUT", ltDev);
}

}  // namespace tarvik::ui
