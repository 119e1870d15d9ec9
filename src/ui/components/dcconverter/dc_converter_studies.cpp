// The DC converter dialog's study pages: the output behaviour of optimizers in series (current mismatch or
// partial shadings), the SolarEdge string at the inverter's fixed voltage, the efficiency profiles; and the sizes
// and commercial pages.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/converter_plot_data.h"
#include "components/converters/dc_converter_edit.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/vendor/solar_edge.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/math/profile.h"

namespace tarvik::ui {

namespace {

// Creates an empty label. The object name is what matters: the StoreVar methods find the label by
// it through DCCSetText or findChild, so a name changed here must be changed there too.
QLabel* DCCStudyLabel(QWidget* aParent, const QString& aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(aName);
  return l;
}

// "Description" and the device it describes, on a page's first line.
QHBoxLayout* DCCDescriptionRow(QWidget* aPage, const char* aPrefix) {
  auto* row = new QHBoxLayout;
  row->addWidget(DCCStudyLabel(aPage, QLatin1String(aPrefix) + QStringLiteral("DescriptionLabel")));
  row->addWidget(DCCStudyLabel(aPage, QLatin1String(aPrefix) + QStringLiteral("DescriptionVLabel")), 1);
  return row;
}

// The parent also decides which buttons exclude each other: Qt makes radio buttons with the same
// parent exclusive by default. Each set of choices therefore needs its own group box as aParent.
QRadioButton* DCCRadio(QWidget* aParent, const char* aName) {
  auto* r = new QRadioButton(aParent);
  r->setObjectName(QLatin1String(aName));
  return r;
}

// Sets a label of aParent by object name.
void DCCSetText(QWidget* aParent, const char* aName, const QString& aText) {
  // The search goes through all descendants. A name that matches no label is passed over silently,
  // so a misspelt name shows up as a label that stays empty rather than as an error.
  if (auto* l = aParent->findChild<QLabel*>(QLatin1String(aName))) l->setText(aText);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Output behaviour

void TDCConverterForm::BuildOutputPage() {
  // Creates and names the widgets without values or captions. DefVarOutput binds the inputs to
  // OutputStudy, and StoreVarOutputPlotTab sets the computed texts and shows or hides the rows.
  // Both look many widgets up by the names given here, so the page must be built before either
  // runs.
  QWidget* page = Page("OutputPlotTab");
  // The settings on the left, the drawing beside them.
  auto* outer = new QHBoxLayout(page);
  auto* layout = new QVBoxLayout;
  outer->addLayout(layout);
  // The pane starts without a plot; MakePlots hands it one when a module is known.
  fOutputPane = new TComponentPlotPane(page, nullptr);
  fOutputPane->setObjectName(QStringLiteral("OutputImage"));
  outer->addWidget(fOutputPane, 1);
  {
    auto* head = new QHBoxLayout;
    head->addWidget(DCCStudyLabel(page, QStringLiteral("IVDescriptionLabel")));
    head->addWidget(DCCStudyLabel(page, QStringLiteral("IVDescriptionVLabel")), 1);
    head->addWidget(ComponentHelpButton(page, *this, kDCCHelpInput, "OutputHelpBtn"));
    layout->addLayout(head);
  }
  layout->addWidget(DCCStudyLabel(page, QStringLiteral("IVSpecificitiesLabel")));
  layout->addWidget(DCCStudyLabel(page, QStringLiteral("BuckModeLabel")));
  auto* top = new QHBoxLayout;
  auto* kindGroup = new QGroupBox(page);
  kindGroup->setObjectName(QStringLiteral("PlotKindGroupB"));
  auto* kg = new QVBoxLayout(kindGroup);
  kg->addWidget(DCCRadio(kindGroup, "IVCurveradioB"));
  kg->addWidget(DCCRadio(kindGroup, "PVCurveRadioB"));
  top->addWidget(kindGroup);
  auto* mismatch = new QGroupBox(page);
  mismatch->setObjectName(QStringLiteral("MismatchGroupB"));
  auto* mg = new QVBoxLayout(mismatch);
  mg->addWidget(DCCRadio(mismatch, "CurrentMismatchRadioB"));
  mg->addWidget(DCCRadio(mismatch, "PartialShadingsRadioB"));
  top->addWidget(mismatch);
  top->addStretch(1);
  layout->addLayout(top);
  // Current mismatch: optimizers in series and the operating power of each module.
  fCurrMismatchGroup = new QGroupBox(page);
  fCurrMismatchGroup->setObjectName(QStringLiteral("CurrentMismatchGroupB"));
  auto* cg = new QGridLayout(fCurrMismatchGroup);
  // The order is one, four, two, not ascending. DefVarOutput and StoreVarOutputPlotTab rely on it:
  // index 1 is the choice of four in series and index 2 the choice of two.
  const char* const currNames[3] = {"CurrOneOptRadioB", "CurrFourOptRadioB", "CurrTwoOptRadioB"};
  auto* currRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) currRow->addWidget(fCurrRadios[i] = DCCRadio(fCurrMismatchGroup, currNames[i]));
  cg->addLayout(currRow, 0, 0, 1, 3);
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("OptimizPNomLabel")), 1, 0);
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("OptimizPNomVLabel")), 1, 1);
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("OptimizNModVLabel")), 2, 0, 1, 3);
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("POperPerModuleLabel")), 3, 0, 1, 3);
  const char* const rowNames[4] = {"MainModuleP", "SecModuleP", "ThrdModuleP", "FourModuleP"};
  // Each row is kept as three widgets (label, edit, unit) so that StoreVarOutputPlotTab can show
  // or hide it as a whole. The edit is stored a second time in fPOperEdits with its own type,
  // which the binding in DefVarOutput needs.
  for (int i = 0; i < 4; ++i) {
    const QString n = QLatin1String(rowNames[i]);
    fPOperRows[i][0] = DCCStudyLabel(fCurrMismatchGroup, n + QStringLiteral("Label"));
    fPOperEdits[i] = new QLineEdit(fCurrMismatchGroup);
    fPOperEdits[i]->setObjectName(n + QStringLiteral("Edit"));
    fPOperEdits[i]->setMaximumWidth(80);
    fPOperRows[i][1] = fPOperEdits[i];
    fPOperRows[i][2] = DCCStudyLabel(fCurrMismatchGroup, n + QStringLiteral("ULabel"));
    // The power rows take grid rows 4 to 7, below the four lines above; the total then stands in
    // row 8.
    for (int c = 0; c < 3; ++c) cg->addWidget(fPOperRows[i][c], 4 + i, c);
  }
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("PtotModulesLabel")), 8, 0);
  cg->addWidget(DCCStudyLabel(fCurrMismatchGroup, QStringLiteral("PtotModulesVLabel")), 8, 1);
  cg->setColumnStretch(3, 1);
  layout->addWidget(fCurrMismatchGroup);
  // Partial shadings: optimizers in series, irradiances and the shaded sub-modules.
  fShadingsGroup = new QGroupBox(page);
  fShadingsGroup->setObjectName(QStringLiteral("PartialShadingsGroupB"));
  auto* sg = new QGridLayout(fShadingsGroup);
  // Must keep the same order as currNames, because the same three transfer ids are moved between
  // the two sets of buttons and the captions are copied index by index.
  const char* const shdNames[3] = {"ShdOneOptRadioB", "ShdFourOptRadioB", "ShdTwoOptRadioB"};
  auto* shdRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) shdRow->addWidget(fShdRadios[i] = DCCRadio(fShadingsGroup, shdNames[i]));
  sg->addLayout(shdRow, 0, 0, 1, 4);
  sg->addWidget(DCCStudyLabel(fShadingsGroup, QStringLiteral("ShdNbModulesOptLabel")), 1, 0, 1, 4);
  const char* const irr[2] = {"Global", "Diffuse"};
  for (int i = 0; i < 2; ++i) {
    sg->addWidget(DCCStudyLabel(fShadingsGroup, QLatin1String(irr[i]) + QStringLiteral("Label")), 2 + i, 0);
    auto* e = new QLineEdit(fShadingsGroup);
    e->setObjectName(QLatin1String(irr[i]) + QStringLiteral("Edit"));
    e->setMaximumWidth(80);
    sg->addWidget(e, 2 + i, 1);
    sg->addWidget(DCCStudyLabel(fShadingsGroup, QLatin1String(irr[i]) + QStringLiteral("ULabel")), 2 + i, 2);
  }
  auto* shaded = new QGroupBox(fShadingsGroup);
  shaded->setObjectName(QStringLiteral("ShadedSubModGroupB"));
  auto* hg = new QGridLayout(shaded);
  // Each module has a panel of its own, so hiding the panel hides its four boxes at once. Object
  // names count from 1 while the arrays count from 0: fShaded[2][1] is named SubMod32CheckB.
  for (int i = 0; i < 4; ++i) {
    fModulePanels[i] = new QWidget(shaded);
    fModulePanels[i]->setObjectName(QStringLiteral("Module%1Panel").arg(i + 1));
    auto* ml = new QHBoxLayout(fModulePanels[i]);
    ml->setContentsMargins(0, 0, 0, 0);
    for (int j = 0; j < 4; ++j) {
      fShaded[i][j] = new QCheckBox(fModulePanels[i]);
      fShaded[i][j]->setObjectName(QStringLiteral("SubMod%1%2CheckB").arg(i + 1).arg(j + 1));
      ml->addWidget(fShaded[i][j]);
    }
    hg->addWidget(fModulePanels[i], i, 1);
  }
  const char* const amptLabels[4] = {"AMPTOptA1Label", "AMPTOptA2Label", "AMPTOptB1Label", "AMPTOptB2Label"};
  // Label i shares grid row i with module panel i, so the two must be shown and hidden together;
  // StoreVarOutputPlotTab does this.
  for (int i = 0; i < 4; ++i) hg->addWidget(DCCStudyLabel(shaded, QLatin1String(amptLabels[i])), i, 0);
  sg->addWidget(shaded, 4, 0, 1, 4);
  sg->setColumnStretch(3, 1);
  layout->addWidget(fShadingsGroup);
  layout->addStretch(1);
}

// Binds the page's inputs to the fields of OutputStudy. The transfer records refer to the study's
// own fields, so later code changes those fields in place. The starting powers are set before the
// edits are bound, and the shading pattern is set at the end, from the series count the study
// holds at opening.
void TDCConverterForm::DefVarOutput() {
  TTransferController& t = TransferController();
  TOptimizerOutputStudy& s = OutputStudy;
  QWidget* page = Page("OutputPlotTab");
  auto radio = [page](const char* n) { return page->findChild<QRadioButton*>(QLatin1String(n)); };
  // The study's powers start from the module's nominal power (the optimizer's without a module).
  const TPVModule* m = Optimizer->PVModule();
  // PNomConv is in kW and the study works in W: without a usable module, a 0.6 kW optimizer gives
  // 600 W. The same value becomes the upper limit of the four power edits below.
  const double p = m != nullptr && m->PNom > 0 ? m->PNom : Optimizer->Converter->PNomConv * 1000;
  s.POper = OptimizerOperPowersDefault(p);
  // Two records share one variable, each with the value its button stands for: 1 or 2 in PlotKind
  // here, and likewise in MismatchKind below.
  t.AddRecInt(kDCCIVCurveId, 1, s.PlotKind, radio("IVCurveradioB"));
  t.AddRecInt(kDCCPVCurveId, 2, s.PlotKind, radio("PVCurveRadioB"));
  t.AddRecInt(kDCCCurrMismatchId, 1, s.MismatchKind, radio("CurrentMismatchRadioB"));
  t.AddRecInt(kDCCShadingsId, 2, s.MismatchKind, radio("PartialShadingsRadioB"));
  // The three series choices are bound to the shading group's buttons to begin with.
  // StoreVarOutputPlotTab moves these ids to the buttons of whichever group is visible, so both
  // groups drive the single field PlotNModule.
  t.AddRecInt(kDCCOneOptId, 1, s.PlotNModule, fShdRadios[0]);
  t.AddRecInt(kDCCFourOptId, 4, s.PlotNModule, fShdRadios[1]);
  t.AddRecInt(kDCCTwoOptId, 2, s.PlotNModule, fShdRadios[2]);
  // The four ids are consecutive from kDCCPOperId, and StoreVarOutputPlotTab finds the controls
  // again by the same sum. The limits here are 20 W to p with a factor of 1; some optimizer kinds
  // get others later.
  for (int i = 0; i < 4; ++i)
    t.AddRecReal(kDCCPOperId + i, 6, 0, 20, p, 1, s.POper[static_cast<size_t>(i)], fPOperEdits[i],
                 tcoForceMinMaxNoMsg);
  t.AddRecReal(kDCCGlobalId, 6, 0, 50, 1100, 1, s.GlobalP, page->findChild<QLineEdit*>(QStringLiteral("GlobalEdit")),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kDCCDiffuseId, 6, 0, 50, 500, 1, s.DiffusP,
               page->findChild<QLineEdit*>(QStringLiteral("DiffuseEdit")), tcoForceMinMaxNoMsg);
  // The sixteen boxes use consecutive ids, row by row: module index 2 and sub-module index 3 give
  // kDCCShadedId + 11. Other ids must stay out of this range.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      t.AddRecBoolean(kDCCShadedId + 4 * i + j, s.ShadedMat[static_cast<size_t>(i)][static_cast<size_t>(j)],
                      fShaded[i][j]);
  // The label is set or hidden once here, as it depends on the optimizer's kind alone, and that
  // does not change while the dialog is open.
  if (Optimizer->OptimizType == opAmptStr) {
    // The two converters' rows stand one row lower, under the label of the operating powers.
    DCCSetText(page, "POperPerModuleLabel", UiText("OperatingPowerPerModule", toColonAfter));
  } else if (auto* l = page->findChild<QLabel*>(QStringLiteral("POperPerModuleLabel"))) {
    l->hide();
  }
  SetShadingDefault();
}

// Clears the whole matrix first, so choices made earlier are lost; that is why it belongs to the
// opening and not to each refresh. With one optimizer, one sub-module of the first module is
// shaded. With two, modules 1, 2 and 3 get one, two and three shaded sub-modules and the fourth
// gets none. Any other count leaves the matrix cleared.
void TDCConverterForm::SetShadingDefault() {
  TOptimizerOutputStudy& s = OutputStudy;
  for (auto& row : s.ShadedMat) row.fill(false);
  if (s.PlotNModule == 1) {
    s.ShadedMat[0][0] = true;
  } else if (s.PlotNModule == 2) {
    s.ShadedMat[0][0] = true;
    s.ShadedMat[1][0] = s.ShadedMat[1][1] = true;
    s.ShadedMat[2][0] = s.ShadedMat[2][1] = s.ShadedMat[2][2] = true;
  }
}

// Brings the page in line with OutputStudy: which group and rows are visible, their captions,
// limits and totals, and finally the plot. The order matters. General visibility and captions come
// first, then the switch on the optimizer's group overrides them for particular kinds, and the
// plot is updated last, when the powers have their final order.
void TDCConverterForm::StoreVarOutputPlotTab() {
  TOptimizerOutputStudy& s = OutputStudy;
  TTransferController& t = TransferController();
  QWidget* page = Page("OutputPlotTab");
  const tOptimizerType kind = Optimizer->OptimizType;
  const TConverter& v = *Optimizer->Converter;
  DCCSetText(page, "BuckModeLabel", UiText(Optimizer->IsBuckOnly() ? "BuckOnlyMode" : "BuckBoostMode"));
  fCurrMismatchGroup->setVisible(s.MismatchKind == 1);
  fShadingsGroup->setVisible(s.MismatchKind == 2);
  // The modules on one input are strings in parallel times modules in series: 1 x 2 gives a = 2.
  // The second count, b, uses the B series length and serves the dual string optimizer's caption
  // and the total.
  const int32_t a = Optimizer->NModINParall * Optimizer->NModINSerie;
  const int32_t b = Optimizer->NModINParall * Optimizer->NModINSerieB;
  // The series choice follows the mismatch kind; four for a low-voltage output, two above 200 V.
  QRadioButton** radios = s.MismatchKind == 1 ? fCurrRadios : fShdRadios;
  t.MoveControl(kDCCOneOptId, radios[0]);
  t.MoveControl(kDCCFourOptId, radios[1]);
  t.MoveControl(kDCCTwoOptId, radios[2]);
  const bool four = OptimizerSeriesChoice(v.VOutMax) == 4;
  // Applied to both groups, not just the visible one, so that switching the mismatch kind offers
  // the same choice. The one-optimizer button, index 0, is left alone.
  for (QRadioButton** r : {fCurrRadios, fShdRadios}) {
    r[1]->setVisible(four);
    r[2]->setVisible(!four);
  }
  // The captions are set on the shading buttons first because the loop below copies them to the
  // mismatch buttons. The Maxim case further down then replaces two of the copies, so it has to
  // come after.
  fShdRadios[0]->setText(UiText(kind == opAmptStr ? "OneStringOptimizer" : "OneOptimizer", kind == opAmptStr ? toCapital : 0));
  fShdRadios[2]->setText(kind == opAmptStr ? UiText("DualStringOptimizer", toCapital) : UiText("2OptimizersInSeries"));
  fShdRadios[1]->setText(UiText("4OptimizersInSeries"));
  for (int i = 0; i < 3; ++i) fCurrRadios[i]->setText(fShdRadios[i]->text());
  // General rule for the power rows: with one optimizer only the first row shows. The switch below
  // depends on this having run, since its cases turn single rows back on or off.
  for (int i = 1; i < 4; ++i)
    for (QWidget* w : fPOperRows[i]) w->setVisible(s.PlotNModule > 1);
  // From kW to W for display. The figure covers the whole device, which is why the dual string
  // optimizer's one-converter view halves it: 1.2 kW is shown as 600 W for converter A.
  double f = v.PNomConv * 1000;
  QString pnomLabel = UiText("Optimizer", toCapital) + QLatin1Char(' ') + UiText("PMax", toCapital);
  QString nmod = QString::number(a) + QLatin1Char(' ') + UiText("PVModulesPerOptimizer");
  if (kind == opAmptStr) {
    if (s.PlotNModule == 1) {
      pnomLabel = UiText("Optimizer", toCapital) + QStringLiteral("#A, ") + UiText("PMax", toCapital);
      f /= 2;
      nmod = UiText("Optimizer", toCapital) + QStringLiteral(" #A: ") + QString::number(a) +
             UiText("Modules", toSpaceBefore);
    } else if (s.PlotNModule == 2) {
      pnomLabel = UiText("Dual", toCommaAfter) + UiText("PMax", toCapital);
      nmod = UiText("Inputs", static_cast<tTextOptions>(toCapital | toColonAfter)) + QString::number(a) +
             QStringLiteral(" + ") + QString::number(b) + UiText("Modules", toSpaceBefore);
    }
  }
  // The dual string optimizer's four-in-series view keeps the caption of the view before it.
  if (kind != opAmptStr || s.PlotNModule != 4) DCCSetText(page, "OptimizPNomLabel", pnomLabel);
  DCCSetText(page, "OptimizPNomVLabel", ComponentNumUnit(f, 0, uiW));
  DCCSetText(page, "OptimizNModVLabel", nmod);
  if (auto* l = page->findChild<QLabel*>(QStringLiteral("OptimizNModVLabel"))) l->setVisible(a > 1);
  const QString rowKeys[4] = {QStringLiteral("MainModulePLabel"), QStringLiteral("SecModulePLabel"),
                              QStringLiteral("ThrdModulePLabel"), QStringLiteral("FourModulePLabel")};
  // The cast is sound because BuildOutputPage puts a QLabel in column 0 of each row.
  auto label = [&](int i, const QString& aText) { static_cast<QLabel*>(fPOperRows[i][0])->setText(aText); };
  const TPVModule* m = PVModule;
  const double pMod = m != nullptr && m->PNom > 0 ? m->PNom : v.PNomConv * 1000;
  // Resets factor and upper limit of the four bound edits, keeping the minimum of 20 and the
  // number format. The controls are found by id and tested with a dynamic cast, so an id that
  // gives no edit control is skipped.
  auto params = [&](double aMult, double aMax) {
    for (int i = 0; i < 4; ++i)
      if (auto* c = dynamic_cast<TTransferControlEdit*>(t.TableTransfer().GetItemByID(kDCCPOperId + i)))
        c->SetParams(6, 0, 20, aMax, aMult);
  };
  switch (OptimizerGroupOf(kind)) {
    case TOptimizerGroup::Ampt:
      if (kind == opAmpt) {
        // All four rows as the power of an optimizer's a modules: optimizers 3 and 4 of the chain have a modules
        // too, and the plot multiplies every row by a.
        params(a, a * pMod);
        label(0, UiText("FirstModule"));
        label(1, UiText("SecondModule"));
      } else {
        label(0, UiText("Converter", toCapital) + QStringLiteral(" A"));
        label(1, UiText("Converter", toCapital) + QStringLiteral(" B"));
        // Overrides the general rule above: with two converters in view only rows A and B remain,
        // and rows 3 and 4 return when four are in series.
        for (int i = 2; i < 4; ++i)
          for (QWidget* w : fPOperRows[i]) w->setVisible(s.PlotNModule == 4);
      }
      break;
    // Two rows, best and worst, are enough for two optimizers in series; the other two appear with
    // four.
    case TOptimizerGroup::TigoLike:
      label(0, UiText("BestModule", toCapital));
      label(1, UiText("WorstModule", toCapital));
      for (int i = 2; i < 4; ++i)
        for (QWidget* w : fPOperRows[i]) w->setVisible(s.PlotNModule == 4);
      break;
    case TOptimizerGroup::Maxim: {
      // Replaces the captions copied from the shading group, since these choices count modules
      // here, not optimizers.
      fCurrRadios[0]->setText(UiText("OneModule", toCapital));
      fCurrRadios[1]->setText(UiText("4ModulesInSeries"));
      if (s.MismatchKind == 1 && s.PlotNModule == 1) {
        // One module: the rows are its sub-modules, each a third of the module (more rows for more sub-modules).
        params(1.0 / 3, pMod);
        label(0, UiText("BestSubMod.", toCapital));
        label(1, UiText("Intermediary", toCapital));
        label(2, UiText("WorstSubMod", toCapital));
        const bool fourth = Optimizer->NOptPerModule() > 3;
        // The general rule hid these rows because PlotNModule is 1, yet here they stand for
        // sub-modules of the one module and must be shown.
        for (int i = 1; i < 3; ++i)
          for (QWidget* w : fPOperRows[i]) w->setVisible(true);
        for (QWidget* w : fPOperRows[3]) w->setVisible(fourth);
        // The last visible row has to be the worst one. With a fourth row, the third becomes a
        // second intermediary and the fourth takes over the caption of the worst.
        if (fourth) {
          label(2, UiText("Intermediary", toCapital));
          label(3, UiText("WorstSubMod", toCapital));
        }
      } else {
        // Puts factor and limit back to whole modules; otherwise the third set by the one-module
        // view would remain after the user leaves it.
        params(1, pMod);
        label(0, UiText("BestModule", toCapital));
        label(1, UiText("Intermediary", toCapital));
        label(2, UiText("Intermediary", toCapital));
        label(3, UiText("WorstModule", toCapital));
      }
      // Changes the stored powers themselves so that they never rise from one row to the next, as
      // the captions from best to worst promise. It must run before the total and the plot below,
      // which read the same values.
      OptimizerOperPowersNonIncreasing(s.POper);
      break;
    }
    default:
      break;
  }
  const bool several = s.PlotNModule > 1;
  for (const char* n : {"PtotModulesLabel", "PtotModulesVLabel"})
    if (auto* w = page->findChild<QWidget*>(QLatin1String(n))) w->setVisible(several);
  // The count is modules per optimizer times optimizers in series: with a = 2 and four optimizers
  // the caption speaks of 8 modules.
  DCCSetText(page, "PtotModulesLabel",
             QString::fromStdString(T("TotalXXmodules", {std::to_string(a * s.PlotNModule)})));
  DCCSetText(page, "PtotModulesVLabel",
             ComponentNumUnit(OptimizerOutputTotal(kind, a, b, s.PlotNModule, s.POper), 0, uiW));
  DCCSetText(page, "ShdNbModulesOptLabel", nmod);
  // Shaded sub-modules: the module panels by the optimizers in series, the sub-modules by the diodes.
  const int32_t n = Optimizer->NModINSerie;
  const TPVModule* optModule = Optimizer->PVModule();
  // Three sub-modules are assumed when the optimizer has no module to ask.
  const int32_t nDiode = optModule != nullptr ? optModule->NDiode : 3;
  // The second panel also shows for a single optimizer when it has two or more modules in series;
  // panels 3 and 4 need more than one optimizer.
  fModulePanels[1]->setVisible(s.PlotNModule > 1 || n > 1);
  fModulePanels[2]->setVisible(s.PlotNModule > 1);
  fModulePanels[3]->setVisible(s.PlotNModule > 1);
  // Boxes 1 and 2 are never hidden here. A module with two diodes hides boxes 3 and 4, and one
  // with three hides box 4, unless the optimizer has several modules in series, in which case all
  // four stay.
  for (int i = 0; i < 4; ++i) {
    fShaded[i][2]->setVisible(nDiode > 2 || n > 1);
    fShaded[i][3]->setVisible(nDiode > 3 || n > 1);
  }
  const bool dual = kind == opAmptStr;
  const char* const amptLabels[4] = {"AMPTOptA1Label", "AMPTOptA2Label", "AMPTOptB1Label", "AMPTOptB2Label"};
  // isVisibleTo asks whether the panel would show if the shadings group did. Plain isVisible would
  // give false whenever the group or its page is hidden, and the labels of the B rows would then
  // be hidden wrongly.
  for (int i = 0; i < 4; ++i)
    if (auto* l = page->findChild<QLabel*>(QLatin1String(amptLabels[i])))
      l->setVisible(dual && (i < 2 || fModulePanels[i]->isVisibleTo(fShadingsGroup)));
  // The sub-modules chosen stay as they are when the series count or the mismatch kind changes: the default is
  // set once, at opening.
  PlotOutputStudy();
}

// Creates the plots of the pages in use and ties them to their panes. Without a module it creates
// none, and PlotOutputStudy and PlotStringStudy then return at once because their plot pointer is
// null.
void TDCConverterForm::MakePlots() {
  // The drawings need a module: the optimizer's own, else the one the caller gave.
  TPVModule* m = Optimizer->PVModule() != nullptr ? Optimizer->PVModule() : PVModule;
  if (m == nullptr) return;
  if (PageShown("InputModulesTab")) {
    // The dialog owns the plot and the pane receives a bare pointer. Assigning a new plot destroys
    // the one before, so SetPlot must follow directly, or the pane would keep pointing at a
    // deleted object.
    OptimizerInputPlot = std::make_unique<TOptimizerInputPlot>(*Optimizer, *m);
    fInputPane->SetPlot(OptimizerInputPlot.get());
  }
  if (PageShown("OutputPlotTab")) {
    OptimizerOutputPlot = std::make_unique<TOptimizerOutputPlot>(*Optimizer, *m);
    OptimizerOutputPlot->PlotModule = true;
    OptimizerOutputPlot->ScaleUpDownBits = 1 << 1;  // the vertical axis's upper bound
    fOutputPane->SetPlot(OptimizerOutputPlot.get());
  }
  if (fStringPageAtOpening) {
    // An inverter is handed over only if it is a SolarEdge one; in the other cases, including no
    // sub-array, the plot is built with a null inverter.
    TGridInverter* inv = SubArray != nullptr && SubArray->Inverter && SubArray->Inverter->IsSolarEdge()
                             ? SubArray->Inverter.get()
                             : nullptr;
    SolarEdgeStringPlot = std::make_unique<TSolarEdgeStringPlot>(*Optimizer, inv, *m);
    SolarEdgeStringPlot->ScaleUpDownBits = 1 << 1;
    fStringPane->SetPlot(SolarEdgeStringPlot.get());
  }
}

// Copies the study into the plot and then asks for a redraw. The plot holds its own copies, so a
// change to OutputStudy is not drawn until this has run.
void TDCConverterForm::PlotOutputStudy() {
  if (!OptimizerOutputPlot) return;
  const TOptimizerOutputStudy& s = OutputStudy;
  TOptimizerOutputPlot& p = *OptimizerOutputPlot;
  p.PlotKind = s.PlotKind;
  p.MismatchKind = s.MismatchKind;
  p.PlotNModule = s.PlotNModule;
  p.GlobalP = s.GlobalP;
  p.DiffusP = s.DiffusP;
  // The plot counts modules and sub-modules from 1.
  for (size_t i = 0; i < 4; ++i) {
    // Shifted by one on the way: the study's first power goes to index 1, and ShadedMat[2][1] goes
    // to [3][2].
    p.POper[i + 1] = s.POper[i];
    for (size_t j = 0; j < 4; ++j) p.ShadedMat[i + 1][j + 1] = s.ShadedMat[i][j];
  }
  fOutputPane->Invalidate();
}

// Copies the string study to its plot. StoreVarSolarEdgeOut calls it last, since NOptMin, NOptMax
// and GlobalP are worked out there and would otherwise be drawn with their former values.
void TDCConverterForm::PlotStringStudy() {
  if (!SolarEdgeStringPlot) return;
  const TSolarEdgeStringStudy& s = StringStudy;
  TSolarEdgeStringPlot& p = *SolarEdgeStringPlot;
  p.PlotKind = s.PlotKind;
  p.InvVoltage = s.InvVoltage;
  p.NOptSerie = s.NOptSerie;
  p.NOptMin = s.NOptMin;
  p.NOptMax = s.NOptMax;
  p.GlobalI = s.GlobalI;
  p.GlobalP = s.GlobalP;
  fStringPane->Invalidate();
}

// ---------------------------------------------------------------------------------------------------------------
// SolarEdge string

void TDCConverterForm::BuildStringPage() {
  // As on the output page, only named widgets are created here. DefVarString binds the buttons,
  // the voltage edit and the sliders, and StoreVarSolarEdgeOut fills in the value labels.
  QWidget* page = Page("SolarEdgeOutTab");
  auto* outer = new QHBoxLayout(page);
  auto* layout = new QVBoxLayout;
  outer->addLayout(layout);
  fStringPane = new TComponentPlotPane(page, nullptr);
  fStringPane->setObjectName(QStringLiteral("SEOutputImage"));
  outer->addWidget(fStringPane, 1);
  {
    auto* head = new QHBoxLayout;
    head->addWidget(DCCStudyLabel(page, QStringLiteral("SEDescriptionLabel")));
    head->addWidget(DCCStudyLabel(page, QStringLiteral("SEDescriptionVLabel")), 1);
    head->addWidget(ComponentHelpButton(page, *this, kDCCHelpInput, "SESizingHelpBtn"));
    layout->addLayout(head);
    // The page's line for what sets the device apart; a SolarEdge optimizer has nothing to say there yet.
    layout->addWidget(DCCStudyLabel(page, QStringLiteral("SESpecificitiesLabel")));
  }
  auto* row = new QHBoxLayout;
  auto* kind = new QGroupBox(page);
  kind->setObjectName(QStringLiteral("SEPlotKindGroupB"));
  auto* kg = new QVBoxLayout(kind);
  kg->addWidget(DCCRadio(kind, "SEIVcurveRadioB"));
  kg->addWidget(DCCRadio(kind, "SEPVcurveRadioB"));
  row->addWidget(kind);
  auto* sizing = new QGroupBox(page);
  sizing->setObjectName(QStringLiteral("SESizingGroupB"));
  auto* sg = new QGridLayout(sizing);
  // Pairs of caption and value names, one grid row each. The empty name in the last pair means
  // that no value label is made, because the voltage edit takes that cell.
  const char* const rows[4][2] = {{"SEInvPowerLabel", "SEInvPowerVLabel"},
                                  {"SEOverloadAccLabel", "SEOverloadAccVLabel"},
                                  {"SEOverloadRealLabel", "SEOverloadRealVLabel"},
                                  {"SEInputVoltageLabel", ""}};
  for (int i = 0; i < 4; ++i) {
    sg->addWidget(DCCStudyLabel(sizing, QLatin1String(rows[i][0])), i, 0);
    if (rows[i][1][0] != '\0') sg->addWidget(DCCStudyLabel(sizing, QLatin1String(rows[i][1])), i, 1);
  }
  auto* v = new QLineEdit(sizing);
  v->setObjectName(QStringLiteral("SEInputVoltageEdit"));
  v->setMaximumWidth(80);
  sg->addWidget(v, 3, 1);
  sg->addWidget(DCCStudyLabel(sizing, QStringLiteral("SEInputVoltageULabel")), 3, 2);
  sg->addWidget(DCCStudyLabel(sizing, QStringLiteral("SEFixedVoltageLabel")), 3, 3);
  sg->addWidget(DCCStudyLabel(sizing, QStringLiteral("SEMinMaxOptimizersLabel")), 4, 0, 1, 3);
  row->addWidget(sizing, 1);
  layout->addLayout(row);
  auto* oper = new QGroupBox(page);
  oper->setObjectName(QStringLiteral("SEOperConditionsGroupB"));
  auto* og = new QGridLayout(oper);
  const char* const tracks[2][3] = {{"SENOptimizerLabel", "SENOptimizerTrackB", "SENOptimizerVLabel"},
                                    {"SEIrradianceLabel", "SEIrradianceTrackB", "SEIrradianceVLabel"}};
  for (int i = 0; i < 2; ++i) {
    og->addWidget(DCCStudyLabel(oper, QLatin1String(tracks[i][0])), i, 0);
    // The sliders get no range here; the limits are given when DefVarString binds them.
    auto* s = new QSlider(Qt::Horizontal, oper);
    s->setObjectName(QLatin1String(tracks[i][1]));
    og->addWidget(s, i, 1);
    og->addWidget(DCCStudyLabel(oper, QLatin1String(tracks[i][2])), i, 2);
  }
  layout->addWidget(oper);
  layout->addStretch(1);
}

void TDCConverterForm::DefVarString() {
  TTransferController& t = TransferController();
  TSolarEdgeStringStudy& s = StringStudy;
  QWidget* page = Page("SolarEdgeOutTab");
  // The starting voltage has to be taken before the edit is bound. Without a SolarEdge inverter
  // that has a converter, the study keeps the voltage it already holds.
  if (SubArray != nullptr && SubArray->Inverter && SubArray->Inverter->IsSolarEdge() && SubArray->Inverter->Converter)
    s.InvVoltage = SubArray->Inverter->Converter->VmppNom;
  t.AddRecInt(kDCCSEIVId, 1, s.PlotKind, page->findChild<QRadioButton*>(QStringLiteral("SEIVcurveRadioB")));
  t.AddRecInt(kDCCSEPVId, 2, s.PlotKind, page->findChild<QRadioButton*>(QStringLiteral("SEPVcurveRadioB")));
  t.AddRecReal(kDCCSEVoltageId, 6, 0, 100, 1000, 1, s.InvVoltage,
               page->findChild<QLineEdit*>(QStringLiteral("SEInputVoltageEdit")));
  // For a slider the two numbers are its lowest and highest position, unlike the radio buttons
  // above, where the single number is the button's value. The user can thus choose 5 to 50
  // optimizers, which may lie outside the range allowed for the string; StoreVarSolarEdgeOut marks
  // that by colour.
  t.AddRecInt(kDCCSENOptId, 5, 50, s.NOptSerie, page->findChild<QSlider*>(QStringLiteral("SENOptimizerTrackB")));
  // The positions 2 to 20 are steps of 50 W/m², so the slider covers 100 to 1000 W/m².
  t.AddRecInt(kDCCSEIrradId, 2, 20, s.GlobalI, page->findChild<QSlider*>(QStringLiteral("SEIrradianceTrackB")));
}

// Works out the allowed string length at the chosen voltage, fills the page's labels and then
// updates the plot. The inverter's nominal voltage and phase type are replaced for the length of
// the calculation and put back afterwards, so the project's inverter leaves this method as it
// came.
void TDCConverterForm::StoreVarSolarEdgeOut() {
  TSolarEdgeStringStudy& s = StringStudy;
  QWidget* page = Page("SolarEdgeOutTab");
  TGridInverter* inv =
      SubArray != nullptr && SubArray->Inverter && SubArray->Inverter->IsSolarEdge() ? SubArray->Inverter.get()
                                                                                     : nullptr;
  TMainArray* main = SubArray != nullptr ? SubArray->MainArray() : nullptr;
  // Without a main array and its inverter list there is nothing to calculate with, and NOptMin and
  // NOptMax keep the values they had.
  if (main != nullptr && main->SEInverterList && main->SEInverterList->SEList() != nullptr) {
    const int32_t n = SubArray->NoSubArray();
    // The allowed range at the chosen string voltage, three-phase; the inverter gets its own values back.
    struct TInvScope {
      TConverter* C;
      double V;
      tConvertOut M;
      // Restores the values in a destructor so that it happens on every way out of the block, also
      // when one of the list's calls throws. With no inverter C is null and nothing is written.
      ~TInvScope() {
        if (C != nullptr) {
          C->VmppNom = V;
          C->MonoTri = M;
        }
      }
    } scope{inv != nullptr ? inv->Converter.get() : nullptr, 0, coMono};
    if (scope.C != nullptr) {
      // The inverter's values must be saved before they are overwritten; the zero voltage and
      // single phase given above are mere placeholders that the destructor must not write back.
      scope.V = scope.C->VmppNom;
      scope.M = scope.C->MonoTri;
      scope.C->VmppNom = s.InvVoltage;
      scope.C->MonoTri = coTri;
    }
    TSEInverterList& list = *main->SEInverterList->SEList();
    // Both limits are read while the inverter still carries the study's voltage; after the closing
    // brace it has its own again.
    s.NOptMin = list.SENOptSerieMin(n);
    s.NOptMax = list.SENOptSerieMax(n, false);
  }
  DCCSetText(page, "SEInvPowerVLabel",
             inv != nullptr ? ComponentNumUnit(inv->Converter->PNomConv, 1, uikW) : QString());
  double ratio = 1.35;
  // The default is set again after a failed call, because the call receives ratio by reference and
  // may have changed it.
  if (SubArray != nullptr && !SubArray->SEPNomRatioMax(ratio)) ratio = 1.35;
  DCCSetText(page, "SEOverloadAccVLabel", QString::fromStdString(ReStr(ratio, 0, 2)));
  DCCSetText(page, "SEOverloadRealLabel", QString());
  DCCSetText(page, "SEOverloadRealVLabel", QString());
  DCCSetText(page, "SEMinMaxOptimizersLabel",
             QStringLiteral("=> ") + UiText("Minimum_Short", toSpaceAfter) + QString::number(s.NOptMin) +
                 QStringLiteral(", ") + UiText("Maximum_Short", toSpaceAfter) + QString::number(s.NOptMax) +
                 UiText("Optimizers", static_cast<tTextOptions>(toCapital | toSpaceBefore)));
  // Both limits count as allowed: with a range of 8 to 25, a string of 25 is accepted and one of
  // 26 is marked. Orange marks a string out of range and dark green one within it, on the range
  // label and the slider's value alike.
  const bool out = s.NOptSerie < s.NOptMin || s.NOptSerie > s.NOptMax;
  const QString color = out ? QStringLiteral("color: rgb(255, 128, 0);") : QStringLiteral("color: rgb(0, 64, 0);");
  for (const char* n : {"SEMinMaxOptimizersLabel", "SENOptimizerVLabel"})
    if (auto* l = page->findChild<QLabel*>(QLatin1String(n))) l->setStyleSheet(color);
  DCCSetText(page, "SENOptimizerVLabel", QString::number(s.NOptSerie));
  // Slider position 16 gives 800 W/m². GlobalP is derived from GlobalI at each refresh, so setting
  // it elsewhere has no lasting effect.
  s.GlobalP = 50.0 * s.GlobalI;
  DCCSetText(page, "SEIrradianceVLabel", ComponentNumUnit(s.GlobalP, 0, uiW_m2));
  PlotStringStudy();
}

// ---------------------------------------------------------------------------------------------------------------
// Efficiency profiles

void TDCConverterForm::BuildEfficiencyPage() {
  // Lays out the upper part of the page. The profile table and plot are added by DefVarEfficiency
  // through page->layout(), so this must run first; otherwise there would be no layout to add them
  // to.
  QWidget* page = Page("EfficiencyTab");
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(DCCDescriptionRow(page, "Eff"));
  auto* row = new QHBoxLayout;
  fBoostGroup = new QGroupBox(page);
  fBoostGroup->setObjectName(QStringLiteral("CurrentBoostGroupB"));
  auto* bg = new QVBoxLayout(fBoostGroup);
  const char* const radios[3] = {"NoBoostRadioB", "Boost114PCRadioB", "Boost143PCRadioB"};
  for (int i = 0; i < 3; ++i) bg->addWidget(fProfileRadios[i] = DCCRadio(fBoostGroup, radios[i]));
  row->addWidget(fBoostGroup);
  auto* autoGroup = new QGroupBox(page);
  autoGroup->setObjectName(QStringLiteral("AutomaticGroupB"));
  auto* ag = new QGridLayout(autoGroup);
  const char* const effs[2] = {"MaxEffic", "EuroEffic"};
  for (int i = 0; i < 2; ++i) {
    ag->addWidget(DCCStudyLabel(autoGroup, QLatin1String(effs[i]) + QStringLiteral("Label")), i, 0);
    auto* e = new QLineEdit(autoGroup);
    e->setObjectName(QLatin1String(effs[i]) + QStringLiteral("Edit"));
    e->setMaximumWidth(80);
    // The two efficiencies are results shown in edits, so the edits are disabled although they are
    // bound like inputs.
    e->setEnabled(false);
    ag->addWidget(e, i, 1);
    ag->addWidget(DCCStudyLabel(autoGroup, QLatin1String(effs[i]) + QStringLiteral("ULabel")), i, 2);
  }
  row->addWidget(autoGroup);
  row->addStretch(1);
  layout->addLayout(row);
  // Stays hidden until StoreVarEfficiency has a reason to show. Its text is the converter check's
  // own message, whose length is not known here, hence the word wrap.
  fEffWarning = DCCStudyLabel(page, QStringLiteral("EffWarningLabel"));
  fEffWarning->setWordWrap(true);
  fEffWarning->setStyleSheet(QLatin1String(kComponentWarningPanelStyle));
  fEffWarning->hide();
  layout->addWidget(fEffWarning);
}

void TDCConverterForm::DefVarEfficiency() {
  TTransferController& t = TransferController();
  TConverter& c = *Optimizer->Converter;
  QWidget* page = Page("EfficiencyTab");
  t.AddRecReal(kDCCEfficMaxId, 6, 2, 0, 100, 1, c.EfficMax, page->findChild<QLineEdit*>(QStringLiteral("MaxEfficEdit")));
  t.AddRecReal(kDCCEfficEuroId, 6, 2, 0, 100, 1, c.EfficEuro,
               page->findChild<QLineEdit*>(QStringLiteral("EuroEfficEdit")));
  // These set the converter itself and not a copy: the page opens on the first of the three
  // profiles, in W. They come before the bindings below so that the controls are tied to valid
  // values.
  c.NoVEff = 1;
  c.UnitAff = uiW;
  // The manufacturer's profile is shown, never edited here: nine rows, in W. Its table has no Insert or Delete at
  // all (KeepLockedButtons left off), as no point of it can ever be added or taken away on this page.
  fEffEditor = std::make_unique<TEfficProfileEditor>(&c, false);
  // The widget works on the editor it is given by reference, so the editor is created first and is
  // held by the dialog as a member.
  fEffWidget = new TEfficProfileWidget(page, t, *fEffEditor, 9, false);
  page->layout()->addWidget(fEffWidget);
  // The manufacturer's profile is only looked at here, so its plot can be stepped in every display mode.
  fEffWidget->ScaleButtonsInEveryMode = true;
  fEffWidget->ScaleYUpDown()->setObjectName(QStringLiteral("ScaleYUpUpDown"));
  fEffWidget->ScaleYLUpDown()->setObjectName(QStringLiteral("ScaleYLowUpDown"));
  // A step of the plot's scale goes through the dialog's general refresh, not just a redraw of
  // this widget.
  fEffWidget->OnScaled = [this] { StoreVariables(); };
  // The manufacturer's powers are round figures: shown without decimals, whatever the optimizer's size.
  fEffWidget->RowDecX = 0;
  fEffWidget->RowDecY = 2;
  fEffWidget->ModeGroupCapital = false;
  fEffWidget->UnitlessTitles = true;
  fEffWidget->Image()->setObjectName(QStringLiteral("ProfilImage"));
  // The page rebuilds an automatic profile itself, and only when the device passes its check: the editor has no
  // Validate step here and never rebuilds the profile on its own.
  fEffEditor->ValidateStep = false;
  // The two efficiencies change only by the page's own step, from the profile of the chosen voltage or ratio.
  fEffEditor->SetsEfficiencies = false;
  fEffEditor->ShortEfficReadout = true;
  fEffWidget->SetTextLanguage();
  // The shared widget has no message box of its own here; its messages go through the dialog's.
  fEffWidget->MessageBox = [this](const QString& aText, const QString& aCaption, int aFlags) {
    return MessageBoxSafe(aText, aCaption, aFlags);
  };
  // The display mode is bound through the shared efficiency widget's three buttons (301 to 303), as the inverter's
  // efficiency page binds it: the widget, which both dialogs use, holds the buttons and no radio group.
  fEffWidget->Bind({kDCCModeAffId, kDCCUnitWId, kDCCUnitkWId, kDCCRowXId, kDCCRowYId});
  // The buttons stand for 1 to 3, which are also the indices used in ProfilPIOV and VNomEff.
  // Button 0 thus selects profile 1, and this shift by one returns throughout StoreVarEfficiency.
  for (int i = 0; i < 3; ++i) t.AddRecInt(kDCCNoVEffId + i, i + 1, c.NoVEff, fProfileRadios[i]);
}

// Fallback captions for devices without their own wording: the Ampt kinds that do not use three
// buck ratios, and kinds the switch in StoreVarEfficiency does not list.
void TDCConverterForm::SetBoostCaptionsByDefault() {
  SetCaption(fBoostGroup, {"CurrentBoostRatio"});
  const char* const keys[3] = {"NoBoost100PC", "Boost114PC", "Boost143PC"};
  for (int i = 0; i < 3; ++i) SetCaption(fProfileRadios[i], keys[i]);
}

// Refreshes the page in dependent steps: captions for the device, then the efficiencies of the
// chosen profile, then the profile in use, then the automatic rebuild if the check passes. The
// table and plot are refreshed after these, since they show the profile that the earlier steps
// have just replaced.
void TDCConverterForm::StoreVarEfficiency() {
  TConverter& c = *Optimizer->Converter;
  const tOptimizerType kind = Optimizer->OptimizType;
  QWidget* page = Page("EfficiencyTab");
  DCCSetText(page, "EffDescriptionVLabel", QString::fromStdString(Optimizer->Commercial->Manuf_Model()));
  if (auto* modes = fEffWidget->findChild<QWidget*>(QStringLiteral("ModeAffGroupB")))
    modes->setVisible(kind != opTigo && kind != opAmptStr && kind != opHuawei && kind != opSungrow);
  // The choice of profile makes sense only for devices defined at three voltages or three buck
  // ratios; for others the group is hidden and the profile in use is not replaced from the three.
  const bool three = Optimizer->UsesEffic3Voltages() || Optimizer->UsesEffic3BuckRatios();
  fBoostGroup->setVisible(three);
  // Gives an empty text when no percentage can be worked out, so the caption then ends after its
  // equals sign.
  auto ratio = [](double aV) {
    double p = 0;
    return OptimizerRatioPercent(aV, p) ? QString::fromStdString(PercentStr(p, 0, 0)) : QString();
  };
  auto pct = [](double aV) { return QString::fromStdString(PercentStr(aV, 0, 0)); };
  // The group and its choices are named by the device (registered captions, so that F9 texts them again).
  const auto radio = [this](int aIndex, const TTextKey& aKey) { SetCaption(fProfileRadios[aIndex], aKey); };
  const tTextOptions eqAfter = static_cast<tTextOptions>(toCapital | toEqualAfter);
  const tTextOptions spAfter = static_cast<tTextOptions>(toCapital | toSpaceAfter);
  // VNomEff does not mean the same for each kind. Huawei's entries are shown as voltages, those of
  // Tigo, Maxim, Sungrow and the Ampt kinds with buck ratios as plain ratios times 100, and
  // SolarEdge's go through OptimizerRatioPercent.
  switch (kind) {
    case opSolarEdge:
      SetCaption(fBoostGroup, {"VoltageBuckRatio", toCapital});
      radio(0, "NoBuck100PC");
      radio(1, TTextKey("BuckVout_Vin", eqAfter, ratio(c.VNomEff[2])));
      radio(2, TTextKey("BuckVout_Vin", eqAfter, ratio(c.VNomEff[3])));
      break;
    case opAmpt:
    case opAmptStr:
      if (Optimizer->UsesEffic3BuckRatios()) {
        SetCaption(fBoostGroup, {"VoltageBuckRatio", toCapital});
        // Figures only, the same in every language (the device's kind does not change in the dialog).
        for (int i = 0; i < 3; ++i) fProfileRadios[i]->setText(pct(100 * c.VNomEff[static_cast<size_t>(i + 1)]));
        break;
      }
      SetBoostCaptionsByDefault();
      break;
    case opHuawei: {
      SetCaption(fBoostGroup, {"InputVoltage", toCapital});
      const char* const keys[3] = {"HighVoltage", "MediumVoltage", "LowVoltage"};
      for (int i = 0; i < 3; ++i)
        radio(i, TTextKey(keys[i], eqAfter, ComponentNumUnit(c.VNomEff[static_cast<size_t>(i + 1)], 0, uiV)));
      break;
    }
    case opTigo:
    case opMaxim:
    case opSungrow:
      SetCaption(fBoostGroup, {"CurrentBoostRatio"});
      radio(0, "NoBoost100PC");
      // A stored ratio of 1.14 is shown as 114 percent. Entry 1 is not read, as the first button
      // has a fixed caption for no boost.
      radio(1, TTextKey("Boost_short", spAfter, pct(100 * c.VNomEff[2])));
      radio(2, TTextKey("Boost_short", spAfter, pct(100 * c.VNomEff[3])));
      break;
    default:
      SetBoostCaptionsByDefault();
      break;
  }
  auto* autoGroup = page->findChild<QGroupBox*>(QStringLiteral("AutomaticGroupB"));
  if (c.UsesProfilAuto()) {
    autoGroup->setTitle(UiText("AutomaticProfile"));
  } else {
    autoGroup->setTitle(UiText("ResultingProfile"));
    // Without an automatic profile, both figures are read from the profile of the chosen voltage,
    // so they change with the button. With one, they are left as they are at this point.
    c.EfficMax = c.GetMaxEfficiency(c.NoVEff);
    c.EfficEuro = c.GetEurEfficiency(c.NoVEff);
  }
  // The profile in use follows the chosen voltage (a copy of it, so that its threshold point changes only the
  // profile in use).
  if (three && c.NoVEff >= 1 && c.NoVEff <= 3 && c.ProfilPIOV[static_cast<size_t>(c.NoVEff)]) {
    TProfile* own = c.NewOwnProfile();
    own->CopyInst(c.ProfilPIOV[static_cast<size_t>(c.NoVEff)].get());
  }
  // A definition that fails its check keeps its profile; the reason is said on the page (no box at each refresh).
  QString warning;
  if (Optimizer->UsesProfilAuto()) {
    // A mere warning is enough to hold back the rebuild, not just an error. The message goes to
    // the label and the profile stays as it was.
    const tErrorRec err = c.VerifConverter(tErrOptions{}, ecNone);
    if (err.HasErrorOrWarning())
      warning = QString::fromStdString(err.EMessage);
    else
      (void)c.SetAutoProfile(0, false);
  }
  // The table and the plot: the threshold as point 1, the rows in the converter's display mode.
  (void)fEffWidget->Refresh(false);
  // With no warning the text is empty and the label is hidden again, so a message disappears once
  // the definition passes.
  fEffWarning->setText(warning);
  fEffWarning->setVisible(!warning.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Sizes and commercial pages

void TDCConverterForm::BuildOtherPages() {
  // Builds two pages that need no plot or study. The sizes and commercial blocks are shared
  // components, and the ids passed to them must be this dialog's own so that its transfer records
  // do not clash.
  QWidget* sizes = Page("SizesTab");
  auto* sl = new QVBoxLayout(sizes);
  sl->addLayout(DCCDescriptionRow(sizes, "Size"));
  fSizes = new TComponentSizesGroup(sizes, *this, {kDCCWidthId, kDCCDepthId, kDCCHeightId, kDCCWeightId});
  sl->addWidget(fSizes);
  // The device's remarks, headed by their label, beside its sizes as the other component dialogs show them.
  auto* techno = new QGroupBox(sizes);
  techno->setObjectName(QStringLiteral("TechnologyGroupB"));
  auto* tl = new QVBoxLayout(techno);
  auto* remarksLabel = new QLabel(techno);
  remarksLabel->setObjectName(QStringLiteral("RemarksLabel"));
  tl->addWidget(remarksLabel);
  fRemarks = new QPlainTextEdit(techno);
  fRemarks->setObjectName(QStringLiteral("RemarksRichEdit"));
  // The remarks can be read and copied here but not changed.
  fRemarks->setReadOnly(true);
  tl->addWidget(fRemarks);
  sl->addWidget(techno, 1);
  QWidget* comm = Page("CommercialTab");
  auto* cl = new QVBoxLayout(comm);
  cl->addLayout(DCCDescriptionRow(comm, "Comm"));
  fCommercial = new TComponentCommercialBlock(
      *this, comm,
      TCommercialBlockIds{kDCCCommentId, kDCCYearBegId, kDCCYearEndId, kDCCDateId, kDCCUnitPriceId, kDCCQuantity1Id},
      kDCCHelpPrices);
  // Replaces the block's caption for the first year with this dialog's wording, not capitalised.
  fCommercial->YearBegKey = "AvailableOnMarketFrom";
  fCommercial->YearBegCapital = false;
  cl->addWidget(fCommercial, 1);
}

}  // namespace tarvik::ui
