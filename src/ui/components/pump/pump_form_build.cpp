// The pump dialog's widgets, page by page, and their fixed texts.
#include <functional>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/components/common/component_texts.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The X and Y scale buttons of a plot picture (bits 0 and 1 of the plot's ScaleButtons), hidden until placed.
void PumpScaleButtons(QWidget* aImage, std::array<TScaleUpDown*, 7>& bButtons, const char* aXName, const char* aYName,
                      const std::function<void(int, bool)>& aClicked) {
  // Slot 0 takes the X button and slot 1 the Y button. The arrays passed in have seven slots, and
  // the other five stay null, so code that walks a whole array has to test each pointer.
  for (int axis = 0; axis < 2; ++axis) {
    // The callback is captured by value. The callers pass a lambda that is turned into a temporary
    // std::function, gone once this function returns, so a captured reference would dangle by the
    // first click. The axis is copied too, giving each button its own number.
    auto* b = new TScaleUpDown(aImage, axis == 0 ? Qt::Horizontal : Qt::Vertical,
                               [aClicked, axis](bool aNext) { aClicked(axis, aNext); });
    // SetTextsOthers looks the buttons up by these names to give them their tooltips, so a name
    // changed here has to be changed there as well.
    b->setObjectName(QLatin1String(axis == 0 ? aXName : aYName));
    b->hide();
    // Having the picture as parent makes the button's position relative to the picture and ties
    // its lifetime to it. The array only borrows the pointer.
    bButtons[static_cast<size_t>(axis)] = b;
  }
}

}  // namespace


namespace {

// The label starts empty. Its object name is how PumpSetText finds it later, so a name that
// differs between the two places leaves the label blank without any error.
QLabel* PumpBuildLabel(QWidget* aParent, const QString& aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(aName);
  return l;
}

// The width is an upper limit, not a fixed size, so a layout short of room can still make the edit
// narrower.
QLineEdit* PumpBuildEdit(QWidget* aParent, const QString& aName, int aWidth = 70) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(aName);
  e->setMaximumWidth(aWidth);
  return e;
}

// A value row of the pump's pages: its edit named aStem + "Edit" (70 px wide, as all the pump's value edits), its
// caption and unit labels keeping the names aStem + "Label" and aStem + "ULabel" that tests and pictures find.
struct TPumpRowDef {
  // Only the pointer is kept, so the characters must live until PumpRow has used them. Callers
  // that compose the stem in a local std::string rely on PumpRow copying it during the call.
  const char* Stem;
  TTextKey Caption;
};

// The framework's row of aDef in aForm; the unit label left for the dialog to write unless aUnit says otherwise.
QLineEdit* PumpRow(TFormAnc& aForm, QWidget* aParent, QGridLayout* aGrid, int aRow, const TPumpRowDef& aDef,
                   int aCol = 0, const TRowUnit& aUnit = TRowUnit::Later()) {
  // The stem is copied into a QString at once, which ends the dependence on the caller's
  // characters. For "GNNomVoltage" the edit becomes "GNNomVoltageEdit" and the labels
  // "GNNomVoltageLabel" and "GNNomVoltageULabel".
  const QString stem = QLatin1String(aDef.Stem);
  const QString name = stem + QStringLiteral("Edit");
  // The calls run from the inside out: the edit is made, AddRow puts it in the grid with its
  // caption and unit, then NameRowLabels renames the two labels from the stem. Pages that put
  // something beside a row leave three columns for it: the detailed page's check boxes stand in
  // column 3, and the second set of tool rows on the graphs page starts there.
  return NameRowLabels(aForm, aForm.AddRow(aGrid, aRow, aDef.Caption, PumpBuildEdit(aParent, name), aUnit, name, aCol),
                       stem);
}

// The box is returned without items. Filling it and reacting to a choice are left to the code that
// holds the pointer.
QComboBox* PumpBuildCombo(QWidget* aParent, const char* aName) {
  auto* c = new QComboBox(aParent);
  c->setObjectName(QLatin1String(aName));
  return c;
}

// The group has no title yet; PumpSetText reaches it by name, after trying labels and buttons.
QGroupBox* PumpBuildGroup(QWidget* aParent, const char* aName) {
  auto* g = new QGroupBox(aParent);
  g->setObjectName(QLatin1String(aName));
  return g;
}

// The units group of a page: head and flow-rate unit boxes named with the page's prefix.
QGroupBox* PumpBuildUnits(QWidget* aParent, const char* aPrefix, QComboBox*& bHead, QComboBox*& bFlow) {
  // With the prefix "GN" the names become "GNHydroUnitsGroupB", "GNHeadUnitsLabel",
  // "GNHeadUnitsComboB" and so on. The two boxes are handed back through references to entries of
  // the member arrays, and a page must use the same index in both: 0 for general, 1 for curves, 2
  // for graphs.
  const QString p = QLatin1String(aPrefix);
  // The composed std::string is a temporary that lasts to the end of this statement. That is long
  // enough, since PumpBuildGroup copies the characters into the object name.
  auto* g = PumpBuildGroup(aParent, (std::string(aPrefix) + "HydroUnitsGroupB").c_str());
  auto* l = new QGridLayout(g);
  l->addWidget(PumpBuildLabel(g, p + QStringLiteral("HeadUnitsLabel")), 0, 0);
  bHead = PumpBuildCombo(g, (std::string(aPrefix) + "HeadUnitsComboB").c_str());
  l->addWidget(bHead, 0, 1);
  l->addWidget(PumpBuildLabel(g, p + QStringLiteral("FlowRUnitsLabel")), 1, 0);
  bFlow = PumpBuildCombo(g, (std::string(aPrefix) + "FlowRUnitsComboB").c_str());
  l->addWidget(bFlow, 1, 1);
  return g;
}

// Writes a text to the widget of the given name, whatever its kind: a label or button gets it as
// text, a group box as title. Nothing happens when no such widget exists under aRoot, so a
// misspelled name shows up only as a missing text.
void PumpSetText(QWidget* aRoot, const char* aName, const QString& aText) {
  // The search goes through all levels below aRoot and takes the first match of the type, so names
  // have to be unique within a page. Check boxes, radio buttons, push buttons and tool buttons are
  // all covered by the QAbstractButton branch.
  if (auto* l = aRoot->findChild<QLabel*>(QLatin1String(aName))) l->setText(aText);
  else if (auto* b = aRoot->findChild<QAbstractButton*>(QLatin1String(aName))) b->setText(aText);
  else if (auto* g = aRoot->findChild<QGroupBox*>(QLatin1String(aName))) g->setTitle(aText);
}

}  // namespace

// Stacks the identity fields, then the electric and hydraulic groups side by side with equal
// stretch, then the help button. Most captions stay empty here and are written by SetTextsGeneral,
// which depends on the object names given below; the PumpRow lines bring their own captions.
void TPumpForm::BuildGeneral(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* ident = new QGridLayout;
  const char* const names[4] = {"Model", "Manufacturer", "File", "DataSource"};
  // Two caption and edit pairs stand on each line. For i = 3 (DataSource) the row is 3 / 2 = 1 and
  // the columns are 2 for the caption and 3 for the edit; for i = 2 (File) they are row 1, columns
  // 0 and 1.
  for (int i = 0; i < 4; ++i) {
    ident->addWidget(PumpBuildLabel(aTab, QLatin1String(names[i]) + QStringLiteral("Label")), i / 2, (i % 2) * 2);
    ident->addWidget(PumpBuildEdit(aTab, QLatin1String(names[i]) + QStringLiteral("Edit"), 260), i / 2, (i % 2) * 2 + 1);
  }
  // Both labels go into the edit columns 1 and 3, so each stands under an edit and not under a
  // caption.
  ident->addWidget(PumpBuildLabel(aTab, QStringLiteral("OrigDatabaseLabel")), 2, 1);
  ident->addWidget(PumpBuildLabel(aTab, QStringLiteral("AvailabilityLabel")), 2, 3);
  layout->addLayout(ident);
  auto* sides = new QHBoxLayout;
  // Electric side.
  auto* el = PumpBuildGroup(aTab, "GNElectricGroupB");
  auto* eg = new QGridLayout(el);
  // Each help button stands beside what it explains.
  eg->addWidget(PumpBuildLabel(el, QStringLiteral("GNMotorTypeLabel")), 0, 0);
  fMotorCombo = PumpBuildCombo(el, "GNMotorTypeComboB");
  // The box takes its width from its items and follows them when they change, which matters
  // because it is still empty when the page is laid out.
  fMotorCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  eg->addWidget(fMotorCombo, 0, 1, 1, 2);
  eg->addWidget(ComponentHelpButton(el, *this, kPumpHelpMotor, "GNMotorTypeHelpBtn"), 0, 3);
  auto* pcu = PumpBuildGroup(el, "GNIntegrPCUGroupB");
  auto* pl = new QVBoxLayout(pcu);
  for (const char* n : {"GNNoPCURadioB", "GNDCPCURadioB", "GNMPPTPCURadioB"}) {
    // Radio buttons with the same parent exclude each other in Qt. Parenting these three to their
    // own group keeps them independent of the pump layout pair on the hydraulic side, and the
    // step-down check box below stays free as well.
    auto* r = new QRadioButton(pcu);
    r->setObjectName(QLatin1String(n));
    // The layout is empty only on the first pass, because each pass adds one item. So the first
    // radio button shares its line with the help button, and the next two are added alone.
    if (pl->count() > 0) {
      pl->addWidget(r);
      continue;
    }
    auto* first = new QHBoxLayout;
    first->addWidget(r, 1);
    first->addWidget(ComponentHelpButton(pcu, *this, kPumpHelpPCU, "GNIntegrPCUHelpBtn"));
    pl->addLayout(first);
  }
  fStepDown = new QCheckBox(pcu);
  fStepDown->setObjectName(QStringLiteral("GNStepDownCheckB"));
  pl->addWidget(fStepDown);
  // The converter group spans all four columns, so the help button in column 3 of the line above
  // does not narrow it.
  eg->addWidget(pcu, 1, 0, 1, 4);
  eg->addWidget(PumpBuildLabel(el, QStringLiteral("GNConvertInfoLabel")), 2, 0, 1, 4);
  const TPumpRowDef electric[4] = {{"GNNomVoltage", {"NomVoltage", toCapital}},
                                   {"GNMinPower", {"PowerAtHmin"}},
                                   {"GNNomPower", {"PowerAtHnom"}},
                                   {"GNMaxPower", {"PowerAtHMax"}}};
  // The four rows take grid rows 3 to 6, just under the information line in row 2.
  for (int i = 0; i < 4; ++i) PumpRow(*this, el, eg, 3 + i, electric[i]);
  // Row 7 takes the spare height and keeps the rows above packed at the top. A fifth electric row
  // would land on 7, and the stretch would then have to move down.
  eg->setRowStretch(7, 1);
  sides->addWidget(el, 1);
  // Hydraulic side.
  auto* hy = PumpBuildGroup(aTab, "GNHydraulicGroupB");
  auto* hg = new QGridLayout(hy);
  hg->addWidget(PumpBuildLabel(hy, QStringLiteral("GNPumpTechnolLabel")), 0, 0);
  fTechnolCombo = PumpBuildCombo(hy, "GNPumpTechnolComboB");
  hg->addWidget(fTechnolCombo, 0, 1, 1, 2);
  // The name begins with a small "gn". Object names are compared with case, and SetTextsGeneral
  // uses this same spelling to set the tooltip.
  hg->addWidget(ComponentHelpButton(hy, *this, kPumpHelpTechnol, "gnPumpTechnolHelpBtn"), 0, 3);
  auto* lay = PumpBuildGroup(hy, "GNPumpLayoutGroupB");
  auto* ll = new QHBoxLayout(lay);
  for (const char* n : {"GNSurfaceRadioB", "GNDeepWellRadioB"}) {
    // These two exclude each other because they share the layout group as parent.
    auto* r = new QRadioButton(lay);
    r->setObjectName(QLatin1String(n));
    ll->addWidget(r);
  }
  hg->addWidget(lay, 1, 0, 1, 2);
  // The boxes go into entry 0 of the unit arrays, the general page's place.
  hg->addWidget(PumpBuildUnits(hy, "GN", fHeadUnitCombos[0], fFlowUnitCombos[0]), 1, 2, 1, 2);
  // Running conditions: a column per head.
  auto* rc = new QGridLayout;
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNRunningCondLabel")), 0, 0);
  // The general help again beside the running conditions, which it explains too.
  rc->addWidget(ComponentHelpButton(hy, *this, kPumpHelpGeneral, "GeneralHelpBtn2"), 0, 5);
  const char* const heads[3] = {"GNHeadMin", "GNHeadNom", "GNHeadMax"};
  // The first name is spelled "Gn", unlike its neighbours. Lookups are case-sensitive, so other
  // code has to use exactly this spelling.
  const char* const edits[3] = {"GnHeadMinEdit", "GNHeadNomEdit", "GNHeadMaxEdit"};
  const char* const flows[3] = {"GNFlowRHMinVLabel", "GNFlowRHNomVLabel", "GNFlowRHMaxVLabel"};
  const char* const powers[3] = {"GNPowerHMinVLabel", "GNPowerHNomVLabel", "GNPowerHMaxVLabel"};
  const char* const effics[3] = {"GNEfficHMinVLabel", "GNEfficHNomVLabel", "GNEfficHMaxVLabel"};
  // Column 0 holds the captions, column 4 the units and column 5 the help button, so the three
  // heads fill columns 1 to 3. For k = 1 the nominal head's title, edit, flow rate, power and
  // efficiency all stand in column 2.
  for (int k = 0; k < 3; ++k) {
    // The heads array holds stems, so "Label" is added: "GNHeadMin" becomes "GNHeadMinLabel". The
    // other four arrays hold complete names and are used as they are.
    rc->addWidget(PumpBuildLabel(hy, QLatin1String(heads[k]) + QStringLiteral("Label")), 0, k + 1);
    rc->addWidget(PumpBuildEdit(hy, QLatin1String(edits[k])), 1, k + 1);
    // Flow rate, power and efficiency are labels and not edits: of the running conditions, only
    // the heads can be typed here.
    rc->addWidget(PumpBuildLabel(hy, QLatin1String(flows[k])), 2, k + 1);
    rc->addWidget(PumpBuildLabel(hy, QLatin1String(powers[k])), 3, k + 1);
    rc->addWidget(PumpBuildLabel(hy, QLatin1String(effics[k])), 4, k + 1);
  }
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNRunningHeadLabel")), 1, 0);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNRunningHeadULabel")), 1, 4);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNFlowRateLabel")), 2, 0);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNFlowRateULabel")), 2, 4);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNPowerLabel")), 3, 0);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNPowerULabel")), 3, 4);
  rc->addWidget(PumpBuildLabel(hy, QStringLiteral("GNEfficLabel")), 4, 0);
  hg->addLayout(rc, 2, 0, 1, 4);
  fCurrentLimitLabel = PumpBuildLabel(hy, QStringLiteral("GNCurrentLimitLabel"));
  // Word wrap lets a long text grow downwards. On a single line it would set a minimum width for
  // the whole hydraulic side.
  fCurrentLimitLabel->setWordWrap(true);
  fCurrentLimitLabel->setStyleSheet(QStringLiteral("color: maroon"));
  hg->addWidget(fCurrentLimitLabel, 3, 0, 1, 4);
  hg->setRowStretch(4, 1);
  sides->addWidget(hy, 1);
  layout->addLayout(sides, 1);
  auto* help = new QHBoxLayout;
  help->addStretch(1);
  help->addWidget(ComponentHelpButton(aTab, *this, kPumpHelpGeneral, "GeneralHelpBtn"));
  layout->addLayout(help);
}

// Places the electric side, with its converter, extra curve and specific parameters, beside the
// hydraulic side and its data set. The six parameter lines are a window on a list that may be
// longer, moved by the scroll bar.
void TPumpForm::BuildDetailed(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("DPDescriptionLabel")));
  d->addWidget(ComponentPageTitleLabel(aTab), 1);
  // The title label is fetched back by its position in the layout: index 0 is the caption and
  // index 1 the title. A widget inserted before it would receive the name in its place.
  d->itemAt(1)->widget()->setObjectName(QStringLiteral("DPDescriptionVLabel"));
  layout->addLayout(d);
  auto* row = new QHBoxLayout;
  auto* el = PumpBuildGroup(aTab, "DPElectricSideGroupB");
  auto* eg = new QGridLayout(el);
  eg->addWidget(PumpBuildLabel(el, QStringLiteral("DPMotorTypeDPLabel")), 0, 0);
  eg->addWidget(PumpBuildLabel(el, QStringLiteral("DPMotorTypeVDPLabel")), 0, 1);
  eg->addWidget(PumpBuildLabel(el, QStringLiteral("DPConverterLabel")), 1, 0);
  QLineEdit* convName = PumpBuildEdit(el, QStringLiteral("DPConvertNameEdit"), 160);
  // The converter's name is only shown here; read-only still lets the user select and copy it.
  convName->setReadOnly(true);
  eg->addWidget(convName, 1, 1);
  // The electrical efficiencies' captions, beside the converter they belong to.
  {
    auto* effic = new QHBoxLayout;
    effic->addWidget(PumpBuildLabel(el, QStringLiteral("Unknown_1Label")));
    effic->addWidget(PumpBuildLabel(el, QStringLiteral("Unknown_2Label")));
    effic->addStretch(1);
    // Row 5 lies below row 4, which takes the spare height, so these captions keep to the bottom
    // of the group.
    eg->addLayout(effic, 5, 0, 1, 2);
  }
  auto* extra = PumpBuildGroup(el, "DPExtraCurveGroupB");
  auto* xl = new QHBoxLayout(extra);
  fIVProfile = new QCheckBox(extra);
  fIVProfile->setObjectName(QStringLiteral("DPI_VprofileCheckB"));
  xl->addWidget(fIVProfile);
  xl->addWidget(PumpBuildLabel(extra, QStringLiteral("DPCurrentVoltageCurveLabel")), 1);
  eg->addWidget(extra, 2, 0, 1, 2);
  auto* specificGroup = PumpBuildGroup(el, "DPSpecificParamsGroupB");
  auto* sg = new QGridLayout(specificGroup);
  // Names count from 1 while grid rows and array entries count from 0: "DPAvParam3" stands in row
  // 2 with its check box in fParamDefault[2].
  for (int i = 1; i <= 6; ++i) {
    // The string has to stay alive through the PumpRow call, because the row definition holds only
    // a pointer to its characters.
    const std::string n = "DPAvParam" + std::to_string(i);
    // The captions and units are the parameters' own, written as the page shows them.
    PumpRow(*this, specificGroup, sg, i - 1, {n.c_str(), {"CurveParameter", toCapital}});
    // The check box goes to column 3, right after the caption, edit and unit of the row; the
    // scroll bar beside it spans all six rows in column 4.
    fParamDefault[static_cast<size_t>(i - 1)] = new QCheckBox(specificGroup);
    fParamDefault[static_cast<size_t>(i - 1)]->setObjectName(QString::fromStdString(n + "CheckB"));
    sg->addWidget(fParamDefault[static_cast<size_t>(i - 1)], i - 1, 3);
  }
  fParamScroll = new QScrollBar(Qt::Vertical, specificGroup);
  fParamScroll->setObjectName(QStringLiteral("DPAvParamScrollB"));
  sg->addWidget(fParamScroll, 0, 4, 6, 1);
  // The signal comes for a change made by code as well as for one made by the user, so setting the
  // bar's value during a refresh can come back here unless that is guarded.
  connect(fParamScroll, &QScrollBar::valueChanged, this, [this] {
    // The entries are read back before the refresh, since the refresh gives the lines to other
    // parameters and would write over what was just typed. The refresh runs only when the
    // read-back answers 0; otherwise the page is left as it is.
    if (TransferController().RestoreVariables() == 0) StoreVariables();
  });
  eg->addWidget(specificGroup, 3, 0, 1, 2);
  eg->setRowStretch(4, 1);
  row->addWidget(el, 1);
  auto* hy = PumpBuildGroup(aTab, "DPHydraulicSideGroupB");
  auto* hl = new QVBoxLayout(hy);
  auto* pt = new QHBoxLayout;
  pt->addWidget(PumpBuildLabel(hy, QStringLiteral("DPPumpTypeLabel")));
  pt->addWidget(PumpBuildLabel(hy, QStringLiteral("DPPumpTypeVLabel")), 1);
  hl->addLayout(pt);
  auto* ds = PumpBuildGroup(hy, "DPAvailableDataGroupB");
  auto* dl = new QVBoxLayout(ds);
  fDataSetCombo = PumpBuildCombo(ds, "DPAvailDataComboB");
  {
    auto* comboRow = new QHBoxLayout;
    comboRow->addWidget(fDataSetCombo, 1);
    // This button is made by hand because its topic depends on the pump's model at the time of the
    // click. ComponentHelpButton is given one fixed topic when it is built.
    auto* help = new QToolButton(ds);
    help->setObjectName(QStringLiteral("DPDataSetHelpBtn"));
    help->setText(QStringLiteral("?"));
    connect(help, &QToolButton::clicked, this, [this] { OnClickHelpDataSet(); });
    comboRow->addWidget(help);
    dl->addLayout(comboRow);
  }
  QLabel* info = PumpBuildLabel(ds, QStringLiteral("DPModelInfoLabel"));
  info->setWordWrap(true);
  dl->addWidget(info);
  // The stretch keeps the box and its information text at the top when the group is taller than
  // they need.
  dl->addStretch(1);
  hl->addWidget(ds, 1);
  row->addWidget(hy, 1);
  layout->addLayout(row, 1);
}

// Builds three views of one curve: the group that selects it, the table of its points and the
// picture in which they can be dragged. The widgets do no work themselves; buttons, box and mouse
// all lead to the OnClick, OnChange and OnMouse methods, which therefore have to keep the views in
// step.
void TPumpForm::BuildCurves(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("ICDescriptionLabel")));
  QLabel* v = ComponentPageTitleLabel(aTab);
  v->setObjectName(QStringLiteral("ICDescriptionVLabel"));
  d->addWidget(v, 1);
  layout->addLayout(d);
  auto* top = new QHBoxLayout;
  auto* cg = PumpBuildGroup(aTab, "ICCurveGroupB");
  auto* cl = new QGridLayout(cg);
  cl->addWidget(PumpBuildLabel(cg, QStringLiteral("ICCurveLabel")), 0, 0);
  fCurveCombo = PumpBuildCombo(cg, "ICCurveComboB");
  // The minimum width gives the box a usable size while it is still empty.
  fCurveCombo->setMinimumWidth(260);
  cl->addWidget(fCurveCombo, 0, 1, 1, 3);
  cl->addWidget(PumpBuildLabel(cg, QStringLiteral("ICCurveParamLabel")), 1, 0);
  // Caption and unit as the curves are parametered (head or voltage), written as the page shows them.
  PumpRow(*this, cg, cl, 1, {"ICParam", {"Pressure"}}, 1);
  fAddCurve = new QPushButton(cg);
  fAddCurve->setObjectName(QStringLiteral("ICAddCurveBtn"));
  fDeleteCurve = new QPushButton(cg);
  fDeleteCurve->setObjectName(QStringLiteral("ICDeleteCurveBtn"));
  cl->addWidget(fAddCurve, 2, 1);
  cl->addWidget(fDeleteCurve, 2, 2);
  top->addWidget(cg, 1);
  {
    QGroupBox* units = PumpBuildUnits(aTab, "IC", fHeadUnitCombos[1], fFlowUnitCombos[1]);
    // PumpBuildUnits has already named the group "ICHydroUnitsGroupB". SetTextsOthers looks for
    // "ICUnitsGroupB", so without this new name the title would stay empty. The labels and boxes
    // inside keep their composed names.
    units->setObjectName(QStringLiteral("ICUnitsGroupB"));
    top->addWidget(units);
  }
  top->addWidget(ComponentHelpButton(aTab, *this, kPumpHelpCurves, "ICCurveDataHelpBtn"));
  layout->addLayout(top);
  auto* body = new QHBoxLayout;
  auto* vg = PumpBuildGroup(aTab, "ICValuesGroupB");
  auto* vl = new QGridLayout(vg);
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("ICTitXLabel")), 0, 1);
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("ICTitYLabel")), 0, 2);
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("ICTitZLabel")), 0, 3);
  // The table has eight lines, the same number as the value arrays fX1, fY1 and fY5 and the rows
  // of the binding ids. Row r uses ids 310 + r, 330 + r and 350 + r, so row 8 ends at 318, 338 and
  // 358; more lines would need the arrays enlarged too.
  for (int r = 1; r <= 8; ++r) {
    vl->addWidget(PumpBuildLabel(vg, QStringLiteral("ICP%1Label").arg(r)), r, 0);
    for (int c = 0; c < 3; ++c) {
      // The column letter and the line number make the name: c = 1 and r = 3 give "Y3Edit". There
      // is no page prefix, so these names must not be used again elsewhere in the dialog.
      QLineEdit* e = PumpBuildEdit(vg, QStringLiteral("%1%2Edit").arg(QLatin1Char("XYZ"[c])).arg(r));
      vl->addWidget(e, r, c + 1);
      // The two lines belong together. The filter sends the edit's events through the dialog's
      // eventFilter, and the property tells these edits from the other watched widgets, such as
      // the plot pictures.
      e->setProperty(kPumpEndsPointDelete, true);
      e->installEventFilter(this);
    }
  }
  fInsertPt = new QPushButton(vg);
  fInsertPt->setObjectName(QStringLiteral("ICInsertButton"));
  fDeletePt = new QPushButton(vg);
  fDeletePt->setObjectName(QStringLiteral("ICDeleteButton"));
  // The buttons take row 9, directly under the eight value lines, and row 10 absorbs the spare
  // height. A longer table would push all three numbers down.
  vl->addWidget(fInsertPt, 9, 1);
  vl->addWidget(fDeletePt, 9, 2);
  vl->setRowStretch(10, 1);
  body->addWidget(vg);
  fProfilImage = new TPVModelImage(aTab);
  fProfilImage->setObjectName(QStringLiteral("ICProfilImage"));
  body->addWidget(fProfilImage, 1);
  layout->addLayout(body, 1);
  connect(fAddCurve, &QPushButton::clicked, this, [this] { OnClickAddCurve(); });
  connect(fDeleteCurve, &QPushButton::clicked, this, [this] { OnClickDeleteCurve(); });
  // The activated signal comes only from a choice by the user. Code can therefore refill the box
  // or set its index without calling OnChangeCurve.
  connect(fCurveCombo, &QComboBox::activated, this, [this] { OnChangeCurve(); });
  connect(fInsertPt, &QPushButton::clicked, this, [this] { OnClickInsert(); });
  connect(fDeletePt, &QPushButton::clicked, this, [this] { OnClickDelete(); });
  // The callbacks follow a mouse drag from press through move to release. The release carries no
  // position, so a handler that needs the end point has to remember it from the last move.
  fProfilImage->OnPress = [this](bool aRight, int aX, int aY) { OnMouseDownProfile(aRight, aX, aY); };
  fProfilImage->OnMove = [this](int aX, int aY) { OnMouseMoveProfile(aX, aY); };
  fProfilImage->OnRelease = [this] { OnMouseUpProfile(); };
  // The read-out is a child of the picture and is in no layout, so it floats over the drawing and
  // is placed in the picture's own coordinates. It stays hidden until it is needed.
  fMouseLabel = new QLabel(fProfilImage);
  fMouseLabel->setObjectName(QStringLiteral("MouseLabel"));
  fMouseLabel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128); border: 1px solid gray"));
  fMouseLabel->hide();
  // The first argument of OnClickPlotScale tells the plots apart: false for the curve plot here,
  // true for the threshold plot in BuildThresholds.
  PumpScaleButtons(fProfilImage, fProfilScale, "ScaleXUpDown", "ScaleYUpDown",
                   [this](int aAxis, bool aNext) { OnClickPlotScale(false, aAxis, aNext); });
  // The filter lets the dialog see the picture's events before the picture handles them.
  fProfilImage->installEventFilter(this);
}

// Puts the threshold values on the left and their plot on the right. The edits are not kept in
// members, so later code reaches them by object name, as the loop at the end of this method
// already does.
void TPumpForm::BuildThresholds(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("ThrDescriptionLabel")));
  QLabel* v = ComponentPageTitleLabel(aTab);
  v->setObjectName(QStringLiteral("ThrDescriptionVLabel"));
  d->addWidget(v, 1);
  layout->addLayout(d);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  fThrSpecGroup = PumpBuildGroup(aTab, "ThreshSpecGroupB");
  auto* sg = new QGridLayout(fThrSpecGroup);
  // The unit is given at once because a resistance is always shown in ohms on this row. Other
  // PumpRow calls leave the unit to be written later.
  PumpRow(*this, fThrSpecGroup, sg, 0, {"ThreshRes", {"ThreshResistance"}}, 0, TRowUnit("Ohm"));
  auto* volt = new QCheckBox(fThrSpecGroup);
  volt->setObjectName(QStringLiteral("ThreshVoltDefinedCheckB"));
  sg->addWidget(volt, 1, 0, 1, 3);
  left->addWidget(fThrSpecGroup);
  auto* vg = PumpBuildGroup(aTab, "ThrValuesGroupB");
  auto* vl = new QGridLayout(vg);
  const char* const heads[3] = {"ThrHeadMin", "ThrHeadMed", "ThrHeadMax"};
  for (int k = 0; k < 3; ++k) {
    // Each stem gives two labels: "ThrHeadMin" becomes the caption "ThrHeadMinLabel" in row 0 and
    // the value "ThrHeadMinVLabel" in row 1.
    vl->addWidget(PumpBuildLabel(vg, QLatin1String(heads[k]) + QStringLiteral("Label")), 0, k + 1);
    vl->addWidget(PumpBuildLabel(vg, QLatin1String(heads[k]) + QStringLiteral("VLabel")), 1, k + 1);
  }
  // The first row holds start currents or threshold powers, as the pump calls for.
  auto* first = new QVBoxLayout;
  // Both captions share one grid cell through a nested layout. Qt layouts give a hidden widget no
  // room, so whichever of the two is shown leaves no gap for the other.
  first->addWidget(PumpBuildLabel(vg, QStringLiteral("ThrStartCurrentLabel")));
  first->addWidget(PumpBuildLabel(vg, QStringLiteral("ThreshPowerLabel")));
  vl->addLayout(first, 2, 0);
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("ThreshVoltageLabel")), 4, 0);
  const char* const cur[3] = {"ThrIStartHMinEdit", "ThrIStartHMedEdit", "ThrIStartHMaxEdit"};
  const char* const vst[3] = {"ThrVStopHMinEdit", "ThrVStopHMedEdit", "ThrVStopHMaxEdit"};
  for (int k = 0; k < 3; ++k) {
    // Both rows follow the order of the heads above. For k = 2 the start edit and the stop voltage
    // edit of the highest head both stand in column 3, under its caption and value.
    vl->addWidget(PumpBuildEdit(vg, QLatin1String(cur[k])), 2, k + 1);
    vl->addWidget(PumpBuildEdit(vg, QLatin1String(vst[k])), 4, k + 1);
  }
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("Thresh1ULabel")), 2, 4);
  vl->addWidget(PumpBuildLabel(vg, QStringLiteral("Thresh2ULabel")), 4, 4);
  left->addWidget(vg);
  left->addStretch(1);
  // An information line of the page, empty until a text is given to it.
  left->addWidget(PumpBuildLabel(aTab, QStringLiteral("ThrInfoLabel")));
  left->addWidget(ComponentHelpButton(aTab, *this, kPumpHelpThresholds, "ThresholdHelpBtn"));
  body->addLayout(left);
  fThrImage = new TPVModelImage(aTab);
  fThrImage->setObjectName(QStringLiteral("ThresholdImage"));
  body->addWidget(fThrImage, 1);
  layout->addLayout(body, 1);
  PumpScaleButtons(fThrImage, fThrScale, "ThrHorizUpDown", "ThrVertUpDown",
                   [this](int aAxis, bool aNext) { OnClickPlotScale(true, aAxis, aNext); });
  fThrImage->installEventFilter(this);
  // A click in a threshold edit ends a deletion armed on the curves page, as a click in the value table does.
  for (const char* n : {"ThrIStartHMinEdit", "ThrIStartHMedEdit", "ThrIStartHMaxEdit", "ThrVStopHMinEdit",
                        "ThrVStopHMedEdit", "ThrVStopHMaxEdit", "ThreshResEdit"})
    if (auto* e = aTab->findChild<QLineEdit*>(QLatin1String(n))) {
      // This has to run after the edits are built, since they are found by name. "ThreshResEdit"
      // is the name PumpRow composes from the stem "ThreshRes". A name that is not found is passed
      // over silently, so renaming an edit above means changing the list too.
      e->setProperty(kPumpEndsPointDelete, true);
      e->installEventFilter(this);
    }
}

// Besides the sizes and weight, this page holds the one place where the remarks can be typed; the
// commercial page shows them read-only.
void TPumpForm::BuildSizes(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("SzDescriptionLabel")));
  QLabel* v = ComponentPageTitleLabel(aTab);
  v->setObjectName(QStringLiteral("SzDescriptionVLabel"));
  d->addWidget(v, 1);
  layout->addLayout(d);
  auto* g = PumpBuildGroup(aTab, "SzSizesGroupB");
  auto* gl = new QGridLayout(g);
  // The width is called a diameter for a deep-well pump as the page shows.
  const TPumpRowDef sizes[4] = {{"SzWidth", {"Diam_Width", toCapital}},
                                {"SzDepth", {"Depth", toCapital}},
                                {"SzHeight", {"Height", toCapital}},
                                {"SzWeight", {"Weight", toCapital}}};
  for (int i = 0; i < 4; ++i) PumpRow(*this, g, gl, i, sizes[i]);
  // Column 3 is empty and takes the spare width, which keeps captions, edits and units together on
  // the left.
  gl->setColumnStretch(3, 1);
  layout->addWidget(g);
  auto* r = PumpBuildGroup(aTab, "SzPumpAndTechnolGroupB");
  auto* rl = new QVBoxLayout(r);
  fRemarks = new QPlainTextEdit(r);
  fRemarks->setObjectName(QStringLiteral("SzRemarksRichEdit"));
  rl->addWidget(fRemarks);
  layout->addWidget(r, 1);
  connect(fRemarks, &QPlainTextEdit::textChanged, this, [this] {
    // The signal also comes when code fills the box, so the focus test lets only a change made
    // while the user is in the box mark the pump as modified. The pointer is null until a pump is
    // given to the dialog, hence the first test. Only the mark is set here; the text itself is not
    // copied to the pump.
    if (Pompe != nullptr && fRemarks->hasFocus()) Pompe->SetModifVal(1);
  });
}

// Sellers stand on the left, prices and currency on the right. The handlers connected at the end
// for sellers, currency and rates are not declared in this class but come from the component
// dialog base, so a change to them reaches beyond the pump dialog.
void TPumpForm::BuildCommercial(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("ComDescriptionLabel")));
  QLabel* v = ComponentPageTitleLabel(aTab);
  v->setObjectName(QStringLiteral("ComDescriptionVLabel"));
  d->addWidget(v, 1);
  layout->addLayout(d);
  auto* m = new QHBoxLayout;
  m->addWidget(PumpBuildLabel(aTab, QStringLiteral("ComManufacturerLabel")));
  m->addWidget(PumpBuildEdit(aTab, QStringLiteral("ComManufacturerEdit"), 400), 1);
  layout->addLayout(m);
  // The remarks are typed on the Sizes page; here they only show, so that nothing is typed where it is not kept.
  auto* rm = new QHBoxLayout;
  rm->addWidget(PumpBuildLabel(aTab, QStringLiteral("ComRemarksLabel")), 0, Qt::AlignTop);
  fComRemarks = new QPlainTextEdit(aTab);
  fComRemarks->setObjectName(QStringLiteral("ComRemarksEdit"));
  fComRemarks->setReadOnly(true);
  fComRemarks->setMaximumHeight(60);
  rm->addWidget(fComRemarks, 1);
  layout->addLayout(rm);
  auto* row = new QHBoxLayout;
  fSellersGroup = PumpBuildGroup(aTab, "SellersGroupBox");
  auto* sg = new QVBoxLayout(fSellersGroup);
  fSellers = new QListWidget(fSellersGroup);
  fSellers->setObjectName(QStringLiteral("SellerListBox"));
  sg->addWidget(fSellers, 1);
  auto* sb = new QHBoxLayout;
  // The pointer is taken by reference, so the call sets the member itself. The parent is a
  // separate argument because the rates button belongs to the currency group and not to the
  // sellers group.
  const auto button = [](QWidget* aParent, QPushButton*& b, const char* aName) {
    b = new QPushButton(aParent);
    b->setObjectName(QLatin1String(aName));
  };
  button(fSellersGroup, fOpenSeller, "OpenSellerBtn");
  button(fSellersGroup, fAddSeller, "AddSellerBtn");
  button(fSellersGroup, fRemoveSeller, "RemoveSellerBtn");
  button(fSellersGroup, fHelpPrices, "HelpPricesBtn");
  // This text is the same in every language, so SetTextsOthers has no entry for the button.
  fHelpPrices->setText(QStringLiteral("?"));
  fHelpPrices->setFixedWidth(28);
  // The buttons stand from left to right in the order of this list.
  for (QPushButton* b : {fOpenSeller, fAddSeller, fRemoveSeller, fHelpPrices}) sb->addWidget(b);
  sg->addLayout(sb);
  sg->addWidget(PumpBuildLabel(fSellersGroup, QStringLiteral("SellerCommentLabel")));
  fSellerComment = new QPlainTextEdit(fSellersGroup);
  fSellerComment->setObjectName(QStringLiteral("SellerCommentMemo"));
  fSellerComment->setMaximumHeight(70);
  sg->addWidget(fSellerComment);
  row->addWidget(fSellersGroup, 1);
  auto* right = new QVBoxLayout;
  fPricesGroup = PumpBuildGroup(aTab, "PricesGroupBox");
  auto* pg = new QGridLayout(fPricesGroup);
  // The four arrays run in parallel, one entry per price row. Their names follow no common pattern
  // ("ForUnitLabel" but "For2Label"), which is why they are written out and not composed.
  const char* const priceEdits[4] = {"Quantity1PriceEdit", "Quantity2PriceEdit", "Quantity3PriceEdit", "Quantity4PriceEdit"};
  const char* const forLabels[4] = {"ForUnitLabel", "For2Label", "For3Label", "For4Label"};
  const char* const pieces[4] = {"Piece1Label", "Pieces2Label", "Pieces3Label", "Pieces4Label"};
  const char* const currencies[4] = {"UnitCurrencyLabel", "QXCurrencyLabel", "QYCurrencyLabel", "QZCurrencyLabel"};
  // The price column's title over the rows "for <quantity> pieces <price> <currency>".
  pg->addWidget(PumpBuildLabel(fPricesGroup, QStringLiteral("UnitPriceLabel")), 0, 3, 1, 2);
  for (int i = 0; i < 4; ++i) {
    const int r = i + 1;
    pg->addWidget(PumpBuildLabel(fPricesGroup, QLatin1String(forLabels[i])), r, 0);
    // The first row is the price of a single piece and has no quantity to type, so its column 1
    // stays empty. For i = 1 the edit is "Quantity2Edit", in row 2 beside "Quantity2PriceEdit".
    if (i > 0) pg->addWidget(PumpBuildEdit(fPricesGroup, QStringLiteral("Quantity%1Edit").arg(i + 1), 60), r, 1);
    pg->addWidget(PumpBuildLabel(fPricesGroup, QLatin1String(pieces[i])), r, 2);
    pg->addWidget(PumpBuildEdit(fPricesGroup, QLatin1String(priceEdits[i]), 90), r, 3);
    pg->addWidget(PumpBuildLabel(fPricesGroup, QLatin1String(currencies[i])), r, 4);
  }
  pg->addWidget(PumpBuildLabel(fPricesGroup, QStringLiteral("PriceDateLabel")), 5, 0);
  auto* date = new QDateEdit(fPricesGroup);
  date->setObjectName(QStringLiteral("PriceDatePicker"));
  date->setCalendarPopup(true);
  pg->addWidget(date, 5, 1, 1, 3);
  right->addWidget(fPricesGroup);
  auto* cur = PumpBuildGroup(aTab, "CurrencyGroupB");
  auto* cl = new QHBoxLayout(cur);
  fCurrency = PumpBuildCombo(cur, "CurrencyBox");
  button(cur, fRates, "RatesButton");
  cl->addWidget(fCurrency, 1);
  cl->addWidget(fRates);
  right->addWidget(cur);
  right->addStretch(1);
  row->addLayout(right, 1);
  layout->addLayout(row, 1);
  // The signal comes from a click on a seller and not from code that fills the list or moves its
  // selection, so a refill does not call OnChangeSeller.
  connect(fSellers, &QListWidget::itemClicked, this, [this] { OnChangeSeller(); });
  connect(fOpenSeller, &QPushButton::clicked, this, [this] { OnClickOpenSeller(); });
  connect(fAddSeller, &QPushButton::clicked, this, [this] { OnClickAddSeller(); });
  connect(fRemoveSeller, &QPushButton::clicked, this, [this] { OnClickRemoveSeller(); });
  // As with the curve box, only a choice by the user reaches the handler; showing the pump's
  // currency does not count as changing it.
  connect(fCurrency, &QComboBox::activated, this, [this] { OnChangeCurrency(); });
  connect(fRates, &QPushButton::clicked, this, [this] { OnClickRates(); });
  connect(fHelpPrices, &QPushButton::clicked, this, [this] { WHelp(kPumpHelpPrices); });
  connect(fSellerComment, &QPlainTextEdit::textChanged, this, [this] {
    // Without focus the change comes from code showing another seller's comment, and writing it
    // back would be pointless. Without a displayed seller there is no price record to put the
    // comment in, so this test must come before DisplayedSellerPrice is used.
    if (!fSellerComment->hasFocus() || !Pricing().HasDisplayedSeller()) return;
    std::vector<std::string> lines;
    // Empty lines are kept: "a", a blank line and "b" give three entries, and a cleared box gives
    // one empty entry and not an empty list.
    for (const QString& l : fSellerComment->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
    DisplayedSellerPrice().Comments = lines;
    // The comment is put into the displayed seller's record first and then written, so that the
    // write includes it. This happens at each change of the text, not when the box is left.
    Pricing().WriteDisplayed();
  });
}

// The left column chooses what is drawn, with the plot type, its parameters and the units; the
// right column shows the plot above the running conditions tool. The full graph button draws
// nothing here but leads to OnClickGraph.
void TPumpForm::BuildGraphs(QWidget* aTab) {
  auto* layout = new QVBoxLayout(aTab);
  auto* d = new QHBoxLayout;
  d->addWidget(PumpBuildLabel(aTab, QStringLiteral("GRDescriptionLabel")));
  QLabel* v = ComponentPageTitleLabel(aTab);
  v->setObjectName(QStringLiteral("GRDescriptionVLabel"));
  d->addWidget(v, 1);
  layout->addLayout(d);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* ct = PumpBuildGroup(aTab, "GRCurveTypeGroupB");
  auto* ctl = new QVBoxLayout(ct);
  // The order matters: SetTextsOthers gives out its radioKeys by the same index, so a plot added
  // or moved here has to be added or moved there too.
  const char* const radios[9] = {"GRH_FPlotRadioB", "GRF_PPlotRadioB", "GRF_VPlotRadioB", "GRI_FPlotRadioB", "GRI_VPlotRadioB",
                                 "GRE_FPlotRadioB", "GRE_PPlotRadioB", "GRE_VPlotRadioB", "GRV_PPlotRadioB"};
  for (int i = 0; i < 9; ++i) {
    // The common parent makes the nine exclude each other, so one plot type at most is checked.
    fPlotRadios[static_cast<size_t>(i)] = new QRadioButton(ct);
    fPlotRadios[static_cast<size_t>(i)]->setObjectName(QLatin1String(radios[i]));
    ctl->addWidget(fPlotRadios[static_cast<size_t>(i)]);
  }
  left->addWidget(ct);
  auto* pc = PumpBuildGroup(aTab, "ParamCGroupB");
  auto* pcl = new QGridLayout(pc);
  // The captions and units are the plot's parameter's, written as the page shows them.
  for (int i = 1; i <= 5; ++i) {
    // The stem is made anew for each row and has to live until PumpRow returns. The rows are named
    // "Param1Edit" to "Param5Edit" and stand in grid rows 0 to 4.
    const std::string n = "Param" + std::to_string(i);
    PumpRow(*this, pc, pcl, i - 1, {n.c_str(), {"CurveParameter", toCapital}});
  }
  left->addWidget(pc);
  left->addWidget(PumpBuildUnits(aTab, "GR", fHeadUnitCombos[2], fFlowUnitCombos[2]));
  auto* full = new QPushButton(aTab);
  full->setObjectName(QStringLiteral("GRGraphBtn"));
  connect(full, &QPushButton::clicked, this, [this] { OnClickGraph(); });
  left->addWidget(full);
  left->addStretch(1);
  top->addLayout(left);
  auto* right = new QVBoxLayout;
  fGraphImage = new TPVModelImage(aTab);
  fGraphImage->setObjectName(QStringLiteral("GRViewImage"));
  right->addWidget(fGraphImage, 1);
  auto* tool = PumpBuildGroup(aTab, "GRToolModelGroupB");
  auto* tl = new QGridLayout(tool);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRInputElectCondLabel")), 0, 0, 1, 3);
  PumpRow(*this, tool, tl, 1, {"GRToolVoltage", {"Voltage"}});
  PumpRow(*this, tool, tl, 2, {"GRToolCurrent", {"Current"}});
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRElectricPowerLabel")), 3, 0);
  // This line is put together by hand because its caption is called "GRElectricPowerLabel", which
  // does not come from the edit's stem as PumpRow would have it. It keeps to the same columns 0 to
  // 2 as the two rows above.
  tl->addWidget(PumpBuildEdit(tool, QStringLiteral("GRToolPowerEdit")), 3, 1);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRToolPowerULabel")), 3, 2);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GROutputHydroCondLabel")), 0, 3, 1, 3);
  // The starting column 3 puts the hydraulic rows to the right of the electric ones, on the same
  // grid rows 1 and 2.
  PumpRow(*this, tool, tl, 1, {"GRToolHead", {"Head", toCapital}}, 3);
  PumpRow(*this, tool, tl, 2, {"GRToolFlowR", {"Flowrate", toCapital}}, 3);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRToolEfficLabel")), 3, 3);
  // Efficiency and hydraulic power are labels because they are results; they cannot be typed.
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRToolEfficVLabel")), 3, 4);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRToolHydroPowerLabel")), 4, 3);
  tl->addWidget(PumpBuildLabel(tool, QStringLiteral("GRToolHydroPowerVLabel")), 4, 4);
  fToolWarning = PumpBuildLabel(tool, QStringLiteral("GRToolWarningLabel"));
  fToolWarning->setWordWrap(true);
  // The warning spans columns 0 to 5, the width of both sets of rows; the help button stands
  // outside them in column 6.
  tl->addWidget(fToolWarning, 5, 0, 1, 6);
  tl->addWidget(ComponentHelpButton(tool, *this, kPumpHelpModel, "GRToolHelpBtn"), 0, 6);
  right->addWidget(tool);
  top->addLayout(right, 1);
  layout->addLayout(top, 1);
}

// Writes texts to widgets that already exist and creates nothing, so it needs BuildGeneral to have
// run and can be run again when the language changes.
void TPumpForm::SetTextsGeneral() {
  // The search is limited to the general page, so the same object name on another page would not
  // be touched.
  QWidget* g = fTabs[kPumpBasicTab];
  const auto set = [g](const char* n, const QString& t) { PumpSetText(g, n, t); };
  set("ModelLabel", UiText("Model_Comp", toCapital));
  set("ManufacturerLabel", UiText("Manufacturer", toCapital));
  set("FileLabel", UiText("FileName", toCapital));
  set("DataSourceLabel", UiText("DataSource_Short", toCapital));
  set("GNElectricGroupB", UiText("ElectricSide"));
  set("GNMotorTypeLabel", UiText("MotorType", toCapital));
  set("GNIntegrPCUGroupB", QString::fromStdString(T("PumpInputDefined", toCapital | toColonAfter)));
  set("GNNoPCURadioB", UiText("WithoutPCU", toCapital) + QStringLiteral(" ") + UiText("DefinedWithController", toBrackets));
  set("GNDCPCURadioB", UiText("WithFixedDCConverter"));
  set("GNMPPTPCURadioB", UiText("WithMPPTInputConverter"));
  set("GNStepDownCheckB", UiText("StepDownConverter", toCapital));
  set("GNConvertInfoLabel", UiText("ValuesNominalHead"));
  // The powers' unit is the one their values are shown in (W, kW), once the pump is there.
  for (const char* n : {"GNMinPowerULabel", "GNNomPowerULabel", "GNMaxPowerULabel", "GNPowerULabel"})
    set(n, fPowerUA.UName.empty() ? ComponentUnit(uiW) : QString::fromStdString(fPowerUA.UName));
  set("GNHydraulicGroupB", UiText("HydraulicSide"));
  set("GNPumpTechnolLabel", UiText("PumpTechnology"));
  set("GNPumpLayoutGroupB", UiText("PumpLayout"));
  set("GNSurfaceRadioB", UiText("Surface_P"));
  set("GNDeepWellRadioB", UiText("DeepWell", toCapital));
  set("GNHydroUnitsGroupB", UiText("Units", toCapital));
  set("GNHeadUnitsLabel", UiText("Head", toCapital));
  set("GNFlowRUnitsLabel", UiText("Flowrate", toCapital));
  set("GNRunningCondLabel", UiText("RunningConditions", toSpaceColonAfter));
  set("GNRunningHeadLabel", UiText("RunningHead"));
  set("GNHeadMinLabel", UiText("H_Min", toPointAfter));
  set("GNHeadNomLabel", UiText("H_Nom", toPointAfter));
  set("GNHeadMaxLabel", UiText("H_Max"));
  set("GNFlowRateLabel", UiText("CorrespFlowrate"));
  set("GNPowerLabel", UiText("Power", toCapital));
  set("GNEfficLabel", UiText("Efficiency", toCapital));
  // A help button says what it opens the help on.
  const QString help = UiText("Help", toCapital) + QStringLiteral(": ");
  // Each pair joins a button's name to the text key of its subject. Both general help buttons get
  // the same subject because both open the same topic.
  for (auto [name, key] : {std::pair{"GeneralHelpBtn", "GeneralData"}, {"GeneralHelpBtn2", "GeneralData"},
                           {"GNMotorTypeHelpBtn", "MotorType"},
                           {"GNIntegrPCUHelpBtn", "PumpInputDefined"}, {"gnPumpTechnolHelpBtn", "PumpTechnology"}})
    if (auto* b = g->findChild<QAbstractButton*>(QLatin1String(name))) {
      b->setToolTip(help + UiText(key, toCapital));
      // The accessible name is read back from the tooltip, so it has to be set after it. The two
      // then stay equal in every language.
      b->setAccessibleName(b->toolTip());
    }
}

// Does for the remaining pages what SetTextsGeneral does for the first, and can likewise be run
// again for another language.
void TPumpForm::SetTextsOthers() {
  // Each call names its page, and the search stays within it. A text given with the wrong page
  // finds no widget and is dropped without notice.
  const auto set = [this](TPumpPage p, const char* n, const QString& t) { PumpSetText(fTabs[p], n, t); };
  const TPumpPage dp = kPumpDetailedTab, ic = kPumpInputCurvesTab, th = kPumpThresholdTab, sz = kPumpSizesTab,
                  cm = kPumpCommercialTab, gr = kPumpGraphTab;
  set(dp, "DPDescriptionLabel", UiText("Description", toCapital));
  set(dp, "DPElectricSideGroupB", UiText("ElectricSide"));
  set(dp, "DPMotorTypeDPLabel", UiText("MotorType", toCapital));
  set(dp, "DPConverterLabel", UiText("Converter", toCapital));
  set(dp, "DPCurrentVoltageCurveLabel", UiText("Current_fVoltage_Head"));
  set(dp, "DPExtraCurveGroupB", UiText("ExtraAvailDataSets"));
  set(dp, "DPSpecificParamsGroupB", UiText("SpecificParamsReq", toSpaceColonAfter));
  set(dp, "DPHydraulicSideGroupB", UiText("HydraulicSide"));
  set(dp, "DPPumpTypeLabel", UiText("PumpType", toCapital));
  set(dp, "DPAvailableDataGroupB", UiText("AvailableDataSets"));
  for (const char* n : {"Unknown_1Label", "Unknown_2Label"}) set(dp, n, QStringLiteral("El. efficiency"));
  set(ic, "ICDescriptionLabel", UiText("Description", toCapital));
  set(ic, "ICCurveGroupB", UiText("HighlightedCurve"));
  set(ic, "ICCurveLabel", UiText("SetCurve", toColonAfter));
  set(ic, "ICCurveParamLabel", UiText("CurveParameter", toColonAfter));
  set(ic, "ICAddCurveBtn", UiText("AddCurve", toCapital));
  set(ic, "ICDeleteCurveBtn", UiText("DeleteCurve", toCapital));
  set(ic, "ICUnitsGroupB", UiText("Units", toCapital));
  set(ic, "ICHeadUnitsLabel", UiText("Head", toCapital));
  set(ic, "ICFlowRUnitsLabel", UiText("FlowRate", toCapital));
  set(ic, "ICValuesGroupB", UiText("Values", toCapital));
  set(ic, "ICInsertButton", UiText("Add", toCapital));
  set(ic, "ICDeleteButton", UiText("Delete", toCapital));
  // The plots' scale buttons say which axis they scale.
  for (const auto& [name, key] : {std::pair{"ScaleXUpDown", "XScaling"}, std::pair{"ScaleYUpDown", "YScaling"},
                                  std::pair{"ThrHorizUpDown", "XScaling"}, std::pair{"ThrVertUpDown", "YScaling"}})
    if (auto* b = findChild<QWidget*>(QLatin1String(name))) b->setToolTip(UiText(key));
  set(th, "ThrDescriptionLabel", UiText("Description", toCapital));
  set(th, "ThreshSpecGroupB", UiText("ThresholdSpecialParams"));
  set(th, "ThreshVoltDefinedCheckB", UiText("VoltageThreshDefined"));
  set(th, "ThrValuesGroupB", UiText("ThresholdValues"));
  set(th, "ThrHeadMinLabel", UiText("HeadMin", toCapital));
  set(th, "ThrHeadMedLabel", UiText("HeadMed", toCapital));
  set(th, "ThrHeadMaxLabel", UiText("HeadMax", toCapital));
  set(th, "ThrStartCurrentLabel", UiText("StartingOverCurrent"));
  set(th, "ThreshPowerLabel", UiText("PowerThreshold", toCapital));
  set(th, "Thresh1ULabel", ComponentUnit(uiV));
  set(th, "Thresh2ULabel", ComponentUnit(uiV));
  set(th, "ThreshVoltageLabel", UiText("FlowThreshVoltage"));
  set(sz, "SzDescriptionLabel", UiText("Description", toCapital));
  set(sz, "SzSizesGroupB", UiText("Sizes", toCapital));
  set(sz, "SzPumpAndTechnolGroupB", UiText("PumpDescr_Technol"));
  // These names come from PumpRow, which added "ULabel" to the stems and left the units unwritten.
  // The three lengths are in millimetres; the weight gets kilograms on its own.
  for (const char* n : {"SzWidthULabel", "SzDepthULabel", "SzHeightULabel"}) set(sz, n, ComponentUnit(uimm));
  set(sz, "SzWeightULabel", ComponentUnit(uikg));
  set(cm, "ComDescriptionLabel", UiText("Description", toCapital));
  set(cm, "ComManufacturerLabel", UiText("Manufacturer", toCapital));
  for (const char* n : {"ComRemarksLabel", "SellerCommentLabel"}) set(cm, n, UiText("Remarks", toCapital));
  set(cm, "SellersGroupBox", UiText("WksResellerForCmp", toCapital));
  set(cm, "OpenSellerBtn", UiText("Open", toCapital));
  set(cm, "AddSellerBtn", UiText("Add", toCapital));
  set(cm, "RemoveSellerBtn", UiText("Delete_Short", toCapital));
  set(cm, "PriceDateLabel", UiText("Date", toCapital));
  set(cm, "PricesGroupBox", UiText("Price", toCapital));
  set(cm, "UnitPriceLabel", UiText("UnitPrice", toCapital));
  set(cm, "Piece1Label", UiText("Piece"));
  // The three quantity rows take the plural, while the first row, for a single piece, has the
  // singular above.
  for (const char* n : {"Pieces2Label", "Pieces3Label", "Pieces4Label"}) set(cm, n, UiText("Pieces"));
  // In Turkish the word before the quantity is left out. The empty text is still written to the
  // labels, so a word from the language shown before does not stay there.
  const QString forText = CurrentLanguage() == lgTurkish ? QString() : UiText("For");
  for (const char* n : {"ForUnitLabel", "For2Label", "For3Label", "For4Label"}) set(cm, n, forText);
  set(cm, "CurrencyGroupB", UiText("Currency", toCapital));
  set(cm, "RatesButton", UiText("Rates", toCapital));
  set(gr, "GRDescriptionLabel", UiText("Description", toCapital));
  set(gr, "GRCurveTypeGroupB", UiText("ShowCurve"));
  // The keys stand in the order of the radio buttons in BuildGraphs: index 3 is "GRI_FPlotRadioB"
  // there and "Current_f_Flowrate" here.
  const char* const radioKeys[9] = {"Head_f_Flowrate",       "Flowrate_f_ElPpower",  "Flowrate_f_Voltage",
                                    "Current_f_Flowrate",    "Current_f_Voltage",    "Efficiency_f_FlowRate",
                                    "Efficiency_f_ElPower",  "Efficiency_f_Voltage", "VoltageLimit_f_Power"};
  // The buttons are reached through the member array and not by name, with no test for null, so
  // BuildGraphs must have filled all nine entries first.
  for (int i = 0; i < 9; ++i) fPlotRadios[static_cast<size_t>(i)]->setText(UiText(radioKeys[i]));
  // Index 8 is the last radio button, "GRV_PPlotRadioB". Its tooltip is tied to that position and
  // would go to another plot if the order changed.
  fPlotRadios[8]->setToolTip(UiText("LimitVForMPPTStepDown"));
  set(gr, "ParamCGroupB", UiText("CurveParameter"));
  set(gr, "GRHydroUnitsGroupB", UiText("Units", toCapital));
  set(gr, "GRHeadUnitsLabel", UiText("Head", toCapital));
  set(gr, "GRFlowRUnitsLabel", UiText("Flowrate", toCapital));
  set(gr, "GRGraphBtn", UiText("FullGraph"));
  set(gr, "GRToolModelGroupB", UiText("ToolComputingModel"));
  set(gr, "GRInputElectCondLabel", UiText("InputElectricalCond"));
  set(gr, "GRToolVoltageULabel", ComponentUnit(uiV));
  set(gr, "GRToolCurrentULabel", ComponentUnit(uiA));
  set(gr, "GRToolPowerULabel", ComponentUnit(uiW));
  set(gr, "GRElectricPowerLabel", UiText("ElectricPower"));
  set(gr, "GRToolEfficLabel", UiText("Global effic."));
  set(gr, "GRToolHydroPowerLabel", UiText("HydraulicPower"));
  set(gr, "GROutputHydroCondLabel", UiText("OutputHydraulicCond"));
}

}  // namespace tarvik::ui
