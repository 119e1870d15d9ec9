/*
 * Builds a dialog that edits the lengths, sections and grouping of a sub-array's DC wire circuits,
 * and shows the resistances, loss, mass and price that follow from them. The controls are bound
 * through the transfer controller to the fields of the wiring and of a small pair of counts. The
 * click handlers share one order: read the controls back and stop if that fails, change the
 * wiring, name the control that acted, then redisplay through StoreVariables. That method works
 * from the named sender, which decides whether the section lists are refilled and which
 * optimisation tick survives. OnExecute has to bind the fields and settle the counts before the
 * first display.
 */
#include "ui/array/wiring_resistance_form.h"

#include <cmath>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "plot/content/curve_set_plot.h"
#include "plot/wiring/wiring_schema.h"
#include "project/array/sub_array.h"
#include "ui/array/wire_properties_form.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Pale red of a section too small for its circuit's current.
const QColor kWiringUndersized(0xFF, 0xB0, 0xB0);

// The number of decimals is narrowed to eight bits, so it has to stay between 0 and 255; the calls
// here pass 0 or 1.
QString WiringNum(double v, int aDec) { return QString::fromStdString(ReStrN(v, static_cast<uint8_t>(aDec))); }

// Three significant digits, at most aMaxDec decimals.
QString WiringSig3(double v, int aMaxDec) {
  return QString::fromStdString(ReStrSignif(v, 0, 3, static_cast<uint8_t>(aMaxDec)));
}

QString WiringUnit(tUnitIdent aUnit) { return QString::fromStdString(std::string(TUnits::FixedName(aUnit))); }

// A sample of a circuit's wire as the sketch draws it: its colour, and one, two or three strokes for the string,
// group and main circuits.
QLabel* WiringWireSample(QWidget* aParent, const char* aName, const QColor& aColour, int aStrokes) {
  auto* label = new QLabel(aParent);
  label->setObjectName(QLatin1String(aName));
  const qreal dpr = aParent->devicePixelRatioF();
  // The pixmap is sized in device pixels and then told its ratio, so the painter below keeps
  // working in a 36 by 12 space. At a ratio of 2 the bitmap is 72 by 24 pixels, yet a line from x
  // = 2 to 34 still spans the sample.
  QPixmap pix(QSize(36, 12) * dpr);
  pix.setDevicePixelRatio(dpr);
  // A new pixmap has undefined contents, so it is cleared before the strokes are drawn.
  pix.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to the label; a pixmap should
    // not be copied while a painter is still active on it.
    QPainter p(&pix);
    p.setPen(QPen(aColour, 2));
    // Centres the strokes on y = 6, 4 units apart: one stroke lies at 6, two at 4 and 8, three at
    // 2, 6 and 10, which still fits the height of 12.
    const int y0 = 6 - (aStrokes - 1) * 2;
    for (int k = 0; k < aStrokes; ++k) p.drawLine(2, y0 + 4 * k, 34, y0 + 4 * k);
  }
  label->setPixmap(pix);
  return label;
}

}  // namespace

// Creates, names and places the widgets. Most of the texts wait for SetTextLanguage, and the
// binding to the wiring waits for OnExecute, so no value is displayed here.
TWiringResistanceForm::TWiringResistanceForm(QWidget* aParent, TSubArray& aSubArray, TWiringResistance& bWiring)
    : TFormAnc(aParent, QStringLiteral("WiringResistanceForm")), fSubArray(aSubArray), fWiring(bWiring) {
  // Opening adjusts the wiring and the tools change it outside the bindings: Cancel gives it back whole, as it
  // came in (the copy is taken at the start of the opening).
  KeepWholeCopy(fWiring);
  setObjectName(QStringLiteral("WiringResistanceForm"));
  SetHelpScreen(kWiringHelpTopic);
  auto* main = new QVBoxLayout(this);
  // The layout's own minimum, which grows with the group row: a fixed minimum would let that row be squeezed.
  main->setSizeConstraint(QLayout::SetMinimumSize);
  // This is only the starting size; the lower limit follows the layout through the constraint
  // above.
  resize(700, 500);

  // The grid has eight columns. Rows 0 and 1 hold the headings, 2 to 4 the circuits, 5 the group
  // counts, 6 to 9 the totals and 10 the warning. A row put in between means renumbering those
  // below it.
  fResistancesGroup = new QGroupBox(this);
  fResistancesGroup->setObjectName(QStringLiteral("ResistancesGroupB"));
  auto* g = new QGridLayout(fResistancesGroup);
  fOneString = new QLabel(fResistancesGroup);
  fOneString->setObjectName(QStringLiteral("OneStringLabel"));
  fNModules = new QLabel(fResistancesGroup);
  fNModules->setObjectName(QStringLiteral("NModulesLabel"));
  fNModules->setStyleSheet(QStringLiteral("color: maroon"));
  g->addWidget(fOneString, 0, 0);
  g->addWidget(fNModules, 0, 1);
  fLengthHead = new QLabel(fResistancesGroup);
  fSectionHead = new QLabel(fResistancesGroup);
  fCurrentHead = new QLabel(fResistancesGroup);
  fResHead = new QLabel(fResistancesGroup);
  fLengthHead->setObjectName(QStringLiteral("AverLengthLabel"));
  fSectionHead->setObjectName(QStringLiteral("SectionLabel"));
  fCurrentHead->setObjectName(QStringLiteral("CurrentLabel"));
  fResHead->setObjectName(QStringLiteral("ResistanceLabel"));
  fArrayResHead = new QLabel(fResistancesGroup);
  fPerCircuitHead = new QLabel(fResistancesGroup);
  fPerCircuitHead->setObjectName(QStringLiteral("PerCircuitGroupB"));
  fArrayResHead->setObjectName(QStringLiteral("GlobalGroupB"));
  g->addWidget(fPerCircuitHead, 0, 4, 1, 2);
  g->addWidget(fArrayResHead, 0, 6, 1, 2);
  g->addWidget(fLengthHead, 1, 1, 1, 2);
  g->addWidget(fSectionHead, 1, 3);
  g->addWidget(fCurrentHead, 1, 4);
  g->addWidget(fResHead, 1, 5);
  static const char* const kLengthNames[] = {"StringLEdit", "GroupsLEdit", "ChampsLEdit"};
  static const char* const kComboNames[] = {"StringSComboB", "GroupsSComboB", "ChampsSComboB"};
  static const char* const kLabelNames[] = {"StringsLabel", "GroupsLabel", "ChampsLabel"};
  static const char* const kSampleNames[] = {"FilBleuImage", "FilMagentaImage", "FilVertmage"};
  // The colours of the circuits' wires in the sketch.
  const QColor kWireColours[] = {QColor(0, 0, 255), QColor(255, 0, 255), QColor(0, 255, 0)};
  for (int c = 0; c < 3; ++c) {
    auto* label = new QLabel(fResistancesGroup);
    label->setObjectName(QLatin1String(kLabelNames[c]));
    label->setWordWrap(true);
    fWireSample[static_cast<size_t>(c)] =
        WiringWireSample(fResistancesGroup, kSampleNames[c], kWireColours[c], c + 1);
    auto* len = new QLineEdit(fResistancesGroup);
    len->setObjectName(QLatin1String(kLengthNames[c]));
    len->setMaximumWidth(len->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    auto* sec = new QComboBox(fResistancesGroup);
    sec->setObjectName(QLatin1String(kComboNames[c]));
    fCircuitLabel[static_cast<size_t>(c)] = label;
    fLength[static_cast<size_t>(c)] = len;
    fSection[static_cast<size_t>(c)] = sec;
    fCurrent[static_cast<size_t>(c)] = new QLabel(fResistancesGroup);
    fResistance[static_cast<size_t>(c)] = new QLabel(fResistancesGroup);
    fCount[static_cast<size_t>(c)] = new QLabel(fResistancesGroup);
    fArrayRes[static_cast<size_t>(c)] = new QLabel(fResistancesGroup);
    static const char* const kRowNames[] = {"String", "Groups", "Champs"};
    const QString row = QLatin1String(kRowNames[c]);
    static const char* const kCountNames[] = {"NStringLabel", "NGroupsLabel", "NChampsLabel"};
    fCurrent[static_cast<size_t>(c)]->setObjectName(row + QStringLiteral("CurrLabel"));
    fResistance[static_cast<size_t>(c)]->setObjectName(row + QStringLiteral("ResLabel"));
    fArrayRes[static_cast<size_t>(c)]->setObjectName(row + QStringLiteral("ResTLabel"));
    fCount[static_cast<size_t>(c)]->setObjectName(QLatin1String(kCountNames[c]));
    g->addWidget(label, c + 2, 0);
    g->addWidget(fWireSample[static_cast<size_t>(c)], c + 2, 1);
    g->addWidget(len, c + 2, 2);
    g->addWidget(sec, c + 2, 3);
    g->addWidget(fCurrent[static_cast<size_t>(c)], c + 2, 4);
    g->addWidget(fResistance[static_cast<size_t>(c)], c + 2, 5);
    g->addWidget(fCount[static_cast<size_t>(c)], c + 2, 6);
    g->addWidget(fArrayRes[static_cast<size_t>(c)], c + 2, 7);
  }
  // The box sits in row 5 as a single item, so StoreVariables can hide both count rows together
  // with the group circuit.
  fGroupBox2 = new QGroupBox(fResistancesGroup);
  auto* g2 = new QGridLayout(fGroupBox2);
  fGroupBox2->setObjectName(QStringLiteral("Layout2GroupBox"));
  // Two rows whose edits have their up and down buttons in the unit's column, made after each edit (the tab
  // order); the captions keep their names.
  fStringsPerGroup = AddRow(g2, 0, {"NumberOfStringsPerGroup", toCapital}, new QLineEdit(fGroupBox2), {},
                            QStringLiteral("NStringsGroupEdit"));
  RowCaption(fStringsPerGroup)->setObjectName(QStringLiteral("NbStringsLabel"));
  g2->addWidget(UpDownColumn(fGroupBox2, "NStringsGroupUpDown", fStringsUp, fStringsDown), 0, 2);
  fGroups = AddRow(g2, 1, {"NumberOfGroupsGlobal", toCapital}, new QLineEdit(fGroupBox2), {},
                   QStringLiteral("NGroupsEdit"));
  RowCaption(fGroups)->setObjectName(QStringLiteral("NbGroupsLabel"));
  g2->addWidget(UpDownColumn(fGroupBox2, "NGroupsUpDown", fGroupsUp, fGroupsDown), 1, 2);
  for (QLineEdit* e : {fStringsPerGroup, fGroups})
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
  g2->setColumnStretch(3, 1);
  g->addWidget(fGroupBox2, 5, 0, 1, 8);
  fGlobalResLabel = new QLabel(fResistancesGroup);
  fGlobalResLabel->setObjectName(QStringLiteral("GlobalResistanceLabel"));
  fGlobalRes = new QLabel(fResistancesGroup);
  fGlobalRes->setObjectName(QStringLiteral("FieldResTLabel"));
  fLossCaption = new QLabel(fResistancesGroup);
  fLossCaption->setObjectName(QStringLiteral("LossLabel"));
  fLossValue = new QLabel(fResistancesGroup);
  fLossValue->setObjectName(QStringLiteral("LossVLabel"));
  fMassCaption = new QLabel(fResistancesGroup);
  fMassCaption->setObjectName(QStringLiteral("TotalCopperMassLabel"));
  fMass = new QLabel(fResistancesGroup);
  fMass->setObjectName(QStringLiteral("CopperMassVLabel"));
  fPriceCaption = new QLabel(fResistancesGroup);
  fPriceCaption->setObjectName(QStringLiteral("TotalWireCostLabel"));
  fPrice = new QLabel(fResistancesGroup);
  fPrice->setObjectName(QStringLiteral("PriceLabel"));
  g->addWidget(fGlobalResLabel, 6, 0, 1, 5);
  g->addWidget(fGlobalRes, 6, 5, 1, 3);
  g->addWidget(fLossCaption, 7, 0, 1, 5);
  g->addWidget(fLossValue, 7, 5, 1, 3);
  g->addWidget(fMassCaption, 8, 0, 1, 5);
  g->addWidget(fMass, 8, 5, 1, 3);
  g->addWidget(fPriceCaption, 9, 0, 1, 5);
  g->addWidget(fPrice, 9, 5, 1, 3);
  fWarning = new QLabel(fResistancesGroup);
  fWarning->setObjectName(QStringLiteral("WireWarningLabel"));
  fWarning->setWordWrap(true);
  g->addWidget(fWarning, 10, 0, 1, 8);
  main->addWidget(fResistancesGroup);
  // The form owns the plot and the view receives a bare pointer to it, so the plot has to exist
  // before the view and outlive it.
  fSchemaPlot = std::make_unique<TWiringPlot>(tPlotMode::pmImage);
  fSchemaView = new TPlotView(this, fSchemaPlot.get());
  fSchemaView->setObjectName(QStringLiteral("SchemaImage"));
  // Hidden at first: OnClickSchema shows it in place of the resistances group, so the two share
  // the same area of the window.
  fSchemaView->setVisible(false);
  main->addWidget(fSchemaView, 1);

  auto* row = new QHBoxLayout;
  fLayoutGroup = new QGroupBox(this);
  fLayoutGroup->setObjectName(QStringLiteral("WiringGroupB"));
  auto* lg = new QVBoxLayout(fLayoutGroup);
  fParallel = new QRadioButton(fLayoutGroup);
  fParallel->setObjectName(QStringLiteral("ParallelStringsRadioB"));
  fGroupsLayout = new QRadioButton(fLayoutGroup);
  fGroupsLayout->setObjectName(QStringLiteral("GroupsPStringsLabel"));
  lg->addWidget(fParallel);
  lg->addWidget(fGroupsLayout);
  row->addWidget(fLayoutGroup);
  fOptimGroup = new QGroupBox(this);
  fOptimGroup->setObjectName(QStringLiteral("OptimisationGroupB"));
  auto* og = new QGridLayout(fOptimGroup);
  fTargetLabel = new QLabel(fOptimGroup);
  fTargetLabel->setObjectName(QStringLiteral("TargetLabel"));
  fTarget = new QLineEdit(fOptimGroup);
  fTarget->setObjectName(QStringLiteral("TargetLossEdit"));
  fTarget->setMaximumWidth(fTarget->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
  fTargetUnit = new QLabel(fOptimGroup);
  fTargetUnit->setObjectName(QStringLiteral("TargetUnitLabel"));
  fMinCopper = new QCheckBox(fOptimGroup);
  fMinCopper->setObjectName(QStringLiteral("MinimizeCopperCheckB"));
  fMinCost = new QCheckBox(fOptimGroup);
  fMinCost->setObjectName(QStringLiteral("MinimizeCostCheckB"));
  fHelp = new QPushButton(QStringLiteral("?"), fOptimGroup);
  fHelp->setMaximumWidth(fHelp->fontMetrics().horizontalAdvance(QStringLiteral("  ?  ")) + 16);
  fHelp->setObjectName(QStringLiteral("HelpBtn"));
  og->addWidget(fTargetLabel, 0, 0);
  og->addWidget(fTarget, 0, 1);
  og->addWidget(fTargetUnit, 0, 2);
  og->addWidget(fMinCopper, 1, 0, 1, 3);
  og->addWidget(fMinCost, 2, 0, 1, 3);
  og->addWidget(fHelp, 2, 3);
  row->addWidget(fOptimGroup);
  main->addLayout(row);

  // Enter in an edit confirms the dialog (OK is the row's default, not the sketch or wires button). The sketch
  // button's text follows what the window shows (SetTextLanguage).
  TButtonRow* buttons = AddButtonRow(main, brOKCancel);
  // The caption is left empty because it depends on the view being shown.
  fSchema = buttons->AddButton(QStringLiteral("SchemaBtn"), {}, [this] { OnClickSchema(); });
  fWires = buttons->AddButton(QStringLiteral("WireBtn"), {"Wires", toCapital}, [this] { OnClickWires(); });
  fOk = buttons->OkButton();
  fCancel = buttons->CancelButton();

  connect(fHelp, &QPushButton::clicked, this, [this] { WHelp(kWiringOptimiseHelpTopic); });
  // The clicked signal comes from a click and not from setChecked, so a tick changed by the
  // program does not start another search.
  connect(fMinCopper, &QCheckBox::clicked, this, [this] { OnClickMinimizeCopper(); });
  connect(fMinCost, &QCheckBox::clicked, this, [this] { OnClickMinimizeCost(); });
  connect(fParallel, &QRadioButton::clicked, this, [this] { OnChangeLayout(fParallel); });
  connect(fGroupsLayout, &QRadioButton::clicked, this, [this] { OnChangeLayout(fGroupsLayout); });
  // The counts are reconciled before the display, because StoreVariables shows NGroupP and derives
  // the circuits' figures from the wiring, not from the typed pair.
  TransferController().OnVariableChanged = [this] {
    ApplyTypedCounts();
    StoreVariables();
  };
}

// The number of groups and the strings per group depend on each other, so a change of either is
// turned into one value, NGroupP. The flag tells ApplyGroupCounts whether the number of groups was
// the one typed. The fields are identified by address, so these must be the same members that
// OnExecute binds. Other edits leave NGroupP alone.
void TWiringResistanceForm::ApplyTypedCounts() {
  TTransferController& tc = TransferController();
  const int32_t strings = fWiring.SubArray != nullptr ? fWiring.SubArray->NStringCh() : 1;
  if (tc.HasVariableChanged(&fCounts.NStringGroup) || tc.HasVariableChanged(&fCounts.NGroupPTot))
    fWiring.NGroupP = ApplyGroupCounts(fCounts, strings, tc.HasVariableChanged(&fCounts.NGroupPTot));
}


// Left to Qt, the view would be deleted with the other children in the base destructor, after the
// members, and so after the plot it points to. Deleting it here also takes it off the parent's
// list of children, so it is not deleted twice.
TWiringResistanceForm::~TWiringResistanceForm() {
  // The view draws the plot: it goes first.
  delete fSchemaView;
}

void TWiringResistanceForm::OnClickSchema() {
  // When the read-back fails, the current view stays, with the entry still on screen to be
  // corrected.
  if (TransferController().RestoreVariables() != 0) return;
  // The mode is switched before StoreVariables, which prepares the sketch only while the mode is
  // on.
  fModeAff = !fModeAff;
  fSchemaView->setVisible(fModeAff);
  fResistancesGroup->setVisible(!fModeAff);
  fSchema->setText(UiText(fModeAff ? "Parameter" : "Sketch", toCapital));
  // With the sketch button as the sender, the section lists are not refilled, and both
  // optimisation ticks are cleared.
  TransferController().SetActualSender(fSchema);
  StoreVariables();
}

// Prepares the wiring for editing in a fixed order: copy for Cancel, target, bindings, counts,
// section lists, then the first display. The bindings refer to counts that are computed further
// down, so nothing may be displayed before those are set.
void TWiringResistanceForm::OnExecute() {
  // The copy Cancel gives back is the wiring as it came in, before the opening's adjustments below.
  TakeWholeCopies();
  fLossMode = fWiring.GetLossType();
  const int32_t strings = fWiring.SubArray != nullptr ? fWiring.SubArray->NStringCh() : std::max(fSubArray.NStringCh, 1);
  // The target is taken afresh from the parameters at each opening, replacing what the wiring
  // held. In loss mode it is stored as a fraction, so a parameter of 1.5 gives 0.015; otherwise it
  // is a voltage and is stored unchanged.
  fWiring.TargetLoss = fLossMode ? GlobalParams().GetVal(pi_WiringLossDef, 1.5) / 100
                                 : GlobalParams().GetVal(pi_WiringUDropDef, 0.5);
  const int32_t mains = WiringMainCircuits(fSubArray);
  TTransferController& tc = TransferController();
  // Both radio buttons are bound to TypeLayout: 1 stands for parallel strings, 2 for groups of
  // strings. StoreVariables tests the same two values.
  tc.AddRecSmallInt(kWiringParallelId, 1, fWiring.TypeLayout, fParallel);
  tc.AddRecSmallInt(kWiringGroupsLayoutId, 2, fWiring.TypeLayout, fGroupsLayout);
  tc.AddRecReal(kWiringTargetId, 5, 1, 0.1, fLossMode ? 10 : 20, fLossMode ? 100 : 1, fWiring.TargetLoss, fTarget);
  // Each step of a count changes the other one and the sections offered: read back at each click.
  tc.AttachUpDown(tc.AddRecReal(kWiringStringsPerGroupId, 5, 1, 1, StringsPerGroupMax(strings, mains), 1,
                                fCounts.NStringGroup, fStringsPerGroup),
                  fStringsUp, fStringsDown, 1, true);
  // The lower bound is one group per main circuit. The maximum keeps the range from being inverted
  // when there are fewer strings than main circuits: 3 strings and 4 mains give 4 to 4.
  tc.AttachUpDown(tc.AddRecReal(kWiringGroupsId, 5, 1, mains, std::max(strings, mains), 1, fCounts.NGroupPTot,
                                fGroups),
                  fGroupsUp, fGroupsDown, 1, true);
  tc.AddRecReal(kWiringLengthFirstId, 6, 0, 0, 0, 1, fWiring.LongString, fLength[0]);
  tc.AddRecReal(kWiringLengthFirstId + 1, 6, 0, 0, 0, 1, fWiring.LongGroup, fLength[1]);
  tc.AddRecReal(kWiringLengthFirstId + 2, 6, 0, 0, 0, 1, fWiring.LongChamp, fLength[2]);
  for (int c = 1; c <= 3; ++c)
    tc.AddRecInt(kWiringSectionFirstId + c - 1, fWiring.NoSect[static_cast<size_t>(c)], fSection[static_cast<size_t>(c - 1)],
                 tcoUseItemPointer);
  // The counts of the layout: the main circuits from the sub-array, at least as many groups.
  fWiring.NMPPTEff = static_cast<int16_t>(mains);
  // The number of groups is brought into range first, since it is the divisor for the strings per
  // group two lines below and must not be zero.
  fWiring.NGroupP = OpeningGroups(fWiring.NGroupP, mains, strings);
  fCounts.NGroupPTot = fWiring.NGroupP;
  fCounts.NStringGroup = strings / fCounts.NGroupPTot;
  // The lists depend on the circuits' currents, which follow the group counts, so they are filled
  // only after those are settled.
  for (int c = 1; c <= 3; ++c) FillCombo(c);
  KeepSectionsInReach(fWiring);
  // This second copy is taken after the opening's adjustments, unlike the one that Cancel gives
  // back, so the two can differ even if the user changes nothing.
  fOpened.CopyInst(&fWiring);
  StoreVariables();
}

// Rebuilds the list of sections for circuit 1, 2 or 3, and may change the wiring: a chosen section
// that is no longer offered is replaced. It does not select the chosen item; that is left to the
// controller's StoreVariables, which must follow.
void TWiringResistanceForm::FillCombo(int aCircuit) {
  QComboBox* combo = fSection[static_cast<size_t>(aCircuit - 1)];
  // Clearing and refilling moves the current index, which would otherwise be signalled as if the
  // user had picked a section.
  const QSignalBlocker block(combo);
  combo->clear();
  // The smallest section that carries the circuit's current. Smaller ones may still be offered,
  // but in red: if the list starts at 3 and the minimum is 5, sections 3 and 4 are coloured and 5
  // is plain.
  const int32_t m = fWiring.NoSectMin(fWiring.Current(aCircuit));
  for (int32_t i = FirstOfferedSection(fWiring, aCircuit); i <= TWiringResistance::kNSections; ++i) {
    // The first two sections are written with one decimal, the others as whole numbers. The
    // section number goes along as the item's data.
    combo->addItem(WiringNum(TWiringResistance::Section(i), i <= 2 ? 1 : 0) + QStringLiteral(" ") + WiringUnit(uimm2),
                   i);
    if (i < m) {
      combo->setItemData(combo->count() - 1, kWiringUndersized, Qt::BackgroundRole);
      // The text is forced to black because a dark theme's light text would be hard to read on the
      // pale background.
      combo->setItemData(combo->count() - 1, QColor(Qt::black), Qt::ForegroundRole);
    }
  }
  // This is a reference into the wiring, so the assignment below changes the wiring itself and not
  // a local copy.
  int32_t& s = fWiring.NoSect[static_cast<size_t>(aCircuit)];
  if (combo->findData(s) < 0) s = m;
}

// Redisplays everything from the wiring: computed labels first, then the state of the controls and
// the lists, and the bound fields last. It also changes the wiring in places (group length,
// sections, inverters drawn), so it is more than a display routine.
void TWiringResistanceForm::StoreVariables() {
  TTransferController& tc = TransferController();
  // The sender steers the steps below. A null one, with no control named, makes the section lists
  // refill as well.
  QWidget* sender = tc.ActualSender();
  // The group circuit does not exist with parallel strings, so its length is dropped and not just
  // hidden: on return to the group layout the user has to enter it again.
  if (fWiring.TypeLayout == 1) fWiring.LongGroup = 0;
  WriteLogMsg("ActualSender = " + (sender != nullptr ? sender->objectName().toStdString() : std::string()) +
                  "\r\nWiringResistance.NoSect[1] = " + std::to_string(fWiring.NoSect[1]) +
                  "\r\nWiringResistance.NoSect[2] = " + std::to_string(fWiring.NoSect[2]) +
                  "\r\nWiringResistance.NoSect[3] = " + std::to_string(fWiring.NoSect[3]),
              "TWiringResistanceForm", "StoreVariables", ltNorm);
  const int32_t strings = fWiring.SubArray != nullptr ? fWiring.SubArray->NStringCh() : 1;
  fNModules->setText(QString::number(fSubArray.NModSerie) + QStringLiteral(" ") + UiText("Modules", 0));
  fCount[0]->setText(QString::number(strings) + QStringLiteral(" ") + UiText("Strings", 0) + QStringLiteral(" : "));
  fCount[1]->setText(QString::number(fWiring.NGroupP) + QStringLiteral(" ") + UiText("Groups", 0) + QStringLiteral(" : "));
  fCount[2]->setText(QString::number(fWiring.NMPPTEff) + QStringLiteral(" ") + UiText("Inverters", 0) +
                     QStringLiteral(" : "));
  // With a single main circuit the count says nothing, so it is left out.
  fCount[2]->setVisible(fWiring.NMPPTEff > 1);
  // The floor of 1 prevents a division by zero when a count is not yet set.
  const double divisors[] = {static_cast<double>(std::max(strings, 1)), static_cast<double>(std::max<int16_t>(fWiring.NGroupP, 1)),
                             static_cast<double>(std::max<int16_t>(fWiring.NMPPTEff, 1))};
  for (int c = 1; c <= 3; ++c) {
    const size_t k = static_cast<size_t>(c - 1);
    // The current the circuit's minimum section is chosen for (the module's datasheet current at its MPP).
    fCurrent[k]->setText(WiringSig3(fWiring.Current(c), 1) + QStringLiteral(" ") + WiringUnit(uiA));
    fResistance[k]->setText(WiringNum(fWiring.ResistCircuit(c), 0) + QStringLiteral(" ") + WiringUnit(uimOhm));
    // Equal circuits in parallel divide the resistance by their number: 120 mOhm per string
    // circuit with 10 strings counts as 12 mOhm for the array.
    fArrayRes[k]->setText(WiringSig3(fWiring.ResistCircuit(c) / divisors[k], 3) + QStringLiteral(" ") + WiringUnit(uimOhm));
  }
  fGlobalRes->setText(WiringSig3(fWiring.ResGlobal(), 3) + QStringLiteral(" ") + WiringUnit(uimOhm));
  if (fLossMode) {
    // Without a sub-array the load is 0, and the loss is then shown as 0 in place of a division by
    // zero.
    const double rLoad = fWiring.SubArray != nullptr ? fWiring.SubArray->ResLoadMPP(1000, 25) : 0;
    // The wiring is in milliohms and the load in ohms, so the ratio is divided by 1000 and
    // multiplied by 100 for percent, that is divided by 10. For example 30 mOhm on a 2 Ohm load
    // gives 30 / 2 / 10 = 1.5 %.
    fLossValue->setText(WiringNum(rLoad > 0 ? fWiring.ResGlobal() / rLoad / 10 : 0, 1) + QStringLiteral(" %"));
    fTargetUnit->setText(QStringLiteral("%"));
  } else {
    fLossValue->setText(WiringNum(fWiring.VoltageDropGlobal(), 1) + QStringLiteral(" ") + WiringUnit(uiV));
    fTargetUnit->setText(WiringUnit(uiV));
  }
  fMass->setText(WiringNum(fWiring.MassGlobal(), 0) + QStringLiteral(" ") + WiringUnit(uikg));
  fPrice->setText(WiringNum(fWiring.PrixGlobal(), 0) + QStringLiteral(" ") + QString::fromStdString(fWiring.NomMonnWires));
  const bool groups = fWiring.TypeLayout == 2;
  // The whole group row and the count box appear and disappear together. A widget added to that
  // row belongs in this list too, or it would stay visible with parallel strings.
  SetControlsVisible({fCircuitLabel[1], fWireSample[1], fLength[1], fSection[1], fCurrent[1], fResistance[1], fCount[1],
                      fArrayRes[1], fGroupBox2},
                     groups);
  // The lengths decide whether the copper search is available, while the cost search has its own
  // condition. The warning label is never hidden here: it only turns from red to maroon once the
  // lengths are defined.
  const bool defined = WiringLengthsDefined(fWiring);
  fWarning->setStyleSheet(defined ? QStringLiteral("color: maroon") : QStringLiteral("color: red"));
  fMinCopper->setEnabled(defined);
  fMinCost->setEnabled(CostOptimisationPossible(fWiring));
  // A tick tells only that the last action was that optimisation.
  for (QCheckBox* box : {fMinCopper, fMinCost}) {
    // The box that started the action is skipped, since its own handler sets the tick from the
    // result of the search.
    if (box == sender) continue;
    const QSignalBlocker block(box);
    box->setChecked(false);
  }
  // The sections offered follow the circuits' currents (the group counts) and the metal's admissible currents (the
  // wire properties).
  // (An up-down's click reads its edit back with the edit as the sender.)
  if (sender == nullptr || sender == fStringsPerGroup || sender == fGroups || sender == fWires)
    for (int c = 1; c <= 3; ++c) FillCombo(c);
  // This runs even when the lists were not refilled, because a picked section or an optimisation
  // can also have changed the set.
  KeepSectionsInReach(fWiring);
  // An undersized section is allowed and only flagged by a tooltip. The check comes after the
  // sections are settled, and an empty text removes a tooltip left from an earlier choice.
  for (int c = 1; c <= 3; ++c) {
    const bool under = fWiring.NoSect[static_cast<size_t>(c)] < fWiring.NoSectMin(fWiring.Current(c));
    fSection[static_cast<size_t>(c - 1)]->setToolTip(under ? UiText("UndersizedSection", toCapital) : QString());
  }
  if (fModeAff) {
    TWiringSchemaInputs in;
    in.NStringCh = strings;
    in.NModSerie = fSubArray.NModSerie;
    in.NInverter = fSubArray.NInverter;
    in.NInvMPPT = fSubArray.NInvMPPT;
    // Without an inverter one MPPT input is assumed, so the sketch can still be worked out.
    in.InverterNbMPPT = fSubArray.Inverter ? fSubArray.Inverter->NbMPPT : 1;
    in.UsesMultiMPPT = fSubArray.UsesMultiMPPT();
    in.SystemType = fSubArray.SystemType();
    // The inverters drawn are the only thing the sketch gives back to the wiring.
    fWiring.NInvEff = static_cast<int16_t>(WiringSchemaContent(fWiring, in).NInvEff);
    // The plot receives the wiring itself along with the inputs, so NInvEff has to be updated
    // before this call.
    fSchemaPlot->SetSketch(&fWiring, in);
    static_cast<TPlotView*>(fSchemaView)->Invalidate();
  }
  // This comes last so that the lists already contain the items to select and the sections have
  // their final values.
  tc.StoreVariables();
}

// The read-back puts the new layout into TypeLayout. The lists are refilled here because a radio
// button is not among the senders for which StoreVariables does it.
void TWiringResistanceForm::OnChangeLayout(QWidget* aSender) {
  if (TransferController().RestoreVariables() != 0) return;
  for (int c = 1; c <= 3; ++c) FillCombo(c);
  TransferController().SetActualSender(aSender);
  StoreVariables();
}

// The display is refreshed whether or not the search succeeds. The tick is set afterwards from the
// result, so it reports a set that was found and not merely the click; clicking a ticked box
// searches again.
void TWiringResistanceForm::OnClickMinimizeCopper() {
  if (TransferController().RestoreVariables() != 0) return;
  TransferController().SetActualSender(fMinCopper);
  const double r = OptimizeKeepingSections(1);
  StoreVariables();
  const QSignalBlocker block(fMinCopper);
  fMinCopper->setChecked(r > 1e-9);
}

void TWiringResistanceForm::OnClickMinimizeCost() {
  if (TransferController().RestoreVariables() != 0) return;
  TransferController().SetActualSender(fMinCost);
  const double r = OptimizeKeepingSections(2);
  // Without a result the sections are back to what they were, so the display is not rebuilt and
  // only the tick is removed.
  if (r >= 1e-9) StoreVariables();
  const QSignalBlocker block(fMinCost);
  fMinCost->setChecked(r >= 1e-9);
}

// Mode 1 is used for the copper mass and 2 for the cost. The caller gets the search's own result
// back, and a value below 1e-9 means that nothing was found.
double TWiringResistanceForm::OptimizeKeepingSections(int32_t aMode) {
  // A search that finds nothing leaves the last set it tried: the user's sections are kept instead.
  const std::array<int32_t, 4> kept = fWiring.NoSect;
  const double r = fWiring.OptimizeSections(aMode);
  // Written as a negated comparison so that a NaN also counts as a failure; with a plain r < 1e-9
  // it would keep the last set tried.
  if (!(r >= 1e-9)) fWiring.NoSect = kept;
  return r;
}

// The typed values are read back first, so the wire dialog starts from the wiring as it is on
// screen. OpenWireProperties, when set, takes the place of the built-in dialog and gets the same
// wiring to edit.
void TWiringResistanceForm::OnClickWires() {
  if (TransferController().RestoreVariables() != 0) return;
  if (OpenWireProperties) {
    OpenWireProperties(fWiring);
  } else {
    TWirePropertiesForm dlg(this, fWiring);
    // The result is not needed: a cancelled dialog restores the wiring itself, and the redisplay
    // below is right in both cases.
    dlg.Execute();
  }
  // The metal, the resistivity and the prices may have changed.
  TransferController().SetActualSender(fWires);
  // With the wires button as the sender, the section lists are rebuilt, since another metal
  // changes the admissible currents and with them the minimum sections.
  StoreVariables();
}

void TWiringResistanceForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("WiringResistance", toCapital));
  fResistancesGroup->setTitle(UiText("WiringLayout", toCapital));
  fGroupBox2->setTitle(UiText("WiringLayout", toCapital));
  fLayoutGroup->setTitle(UiText("WiringLayout", toCapital));
  fParallel->setText(UiText("ParallelStrings", toCapital));
  fGroupsLayout->setText(UiText("GroupParallelStrings", toCapital));
  fOneString->setText(UiText("OneString", toCapital) + QStringLiteral(" : "));
  fLengthHead->setText(UiText("AverLength", toCapital) + QStringLiteral(" [") + WiringUnit(uim) + QStringLiteral("/") +
                       UiText("Circuit", 0) + QStringLiteral("]"));
  fSectionHead->setText(UiText("Section", toCapital) + QStringLiteral(" [") + WiringUnit(uimm2) + QStringLiteral("]"));
  fCurrentHead->setText(UiText("Current", toCapital));
  fResHead->setText(UiText("Resistance", toCapital));
  fArrayResHead->setText(UiText("GlobalArray", toCapital));
  fPerCircuitHead->setText(UiText("PerCircuit", toCapital));
  fCircuitLabel[0]->setText(UiText("StringModuleConnections", toCapital));
  fCircuitLabel[1]->setText(UiText("ConnectionsToMainBox", toCapital));
  // The main circuit ends at a different device depending on the kind of system; those not listed
  // in the switch keep the inverter caption.
  const char* mainKey = "MainBoxToInverter";
  switch (fSubArray.SystemType()) {
    case stDCGrid: mainKey = "MainBoxToDisconnector"; break;
    case stBattery: mainKey = "MainBoxToBattery"; break;
    case stPumping: mainKey = "MainBoxToPumpOrConverter"; break;
    default: break;
  }
  fCircuitLabel[2]->setText(UiText(mainKey, toCapital));
  fGlobalResLabel->setText(UiText("FieldGlobalWiringResistance", toCapital));
  // The loss type is asked of the wiring and not read from fLossMode, which OnExecute sets, so the
  // caption does not depend on which of the two methods runs first.
  fLossCaption->setText(UiText(fWiring.GetLossType() ? "MPPLossFractionSTC" : "OhmicGlobalVoltageDrop", toCapital));
  fMassCaption->setText(UiText("TotalCopperMass", toCapital));
  fPriceCaption->setText(UiText("TotalWireCost", toCapital));
  fWarning->setText(UiText("SpecifyTotalWireLength", toCapital));
  fOptimGroup->setTitle(UiText("Optimization", toCapital));
  fTargetLabel->setText(UiText(fWiring.GetLossType() ? "TargeLossFraction" : "TargetVoltageDrop", toCapital));
  fMinCopper->setText(UiText("MinimizeCopperMass", toCapital));
  fMinCost->setText(UiText("MinimizeCost", toCapital));
  // The button names the view that a click leads to, not the current one, and follows the same
  // rule as OnClickSchema so that a change of language keeps it right.
  fSchema->setText(UiText(fModeAff ? "Parameter" : "Sketch", toCapital));
}

}  // namespace tarvik::ui
