#include "ui/components/pvmodule/shaded_module_form.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/transfer_controller.h"
#include "project/modulelayout/inv_circuit.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

TShadedModuleCase ShadedModuleCaseFromLayout(TVCalcul& aVariant, int32_t aNoMLTable, int32_t aNoModule) {
  TShadedModuleCase c;
  TModuleLayout* layout = aVariant.ModuleLayout.get();
  TMLTable* table = nullptr;
  if (layout != nullptr && aNoMLTable >= 1 && aNoMLTable <= layout->NMLTables())
    table = dynamic_cast<TMLTable*>(layout->MLTables[static_cast<size_t>(aNoMLTable - 1)].get());
  TModule* module = table != nullptr && aNoModule >= 1 && aNoModule <= static_cast<int32_t>(table->Modules.size())
                        ? table->Modules[static_cast<size_t>(aNoModule - 1)].get()
                        : nullptr;
  TMainArray* array = aVariant.GetMainArray();
  // The table names its sub-array by its identifier, not by its place in the array.
  TSubArray* sub = array != nullptr && table != nullptr ? table->SubArrayPar() : nullptr;
  if (sub == nullptr || !sub->PVModule) {
    c.Error = "Error: Concerned SubArray not defined";
    return c;
  }
  if (module == nullptr) {
    c.Error = T("ModuleXXInSubFYYNotRecognized", {IntStr(aNoModule), IntStr(aNoMLTable)}) + ". ";
    return c;
  }
  c.Module = std::make_unique<TPVModuleShd>();
  c.Module->CopyInstShd(*sub->PVModule, msModLayout);
  c.Modules = {module};
  // Behind an optimizer that takes several modules at an input, the curves are the optimizer's: all its modules,
  // in string order (consecutive places of the module's string).
  const int32_t perOptimizer = sub->OptIN_NModSerie * sub->OptIN_NModParall;
  if (sub->UsesOptimizer() && sub->Optimizer && perOptimizer > 1 && module->NoModInString >= 1)
    if (const TInvCircuit* circuit = layout->InvCircuitByString(module->NoStringPar)) {
      const int32_t string = module->NoStringPar - circuit->NoStringBeg + 1;
      const int32_t first = (module->NoModInString - 1) / perOptimizer * perOptimizer + 1;
      std::vector<const TShdModuleView*> group;
      for (int32_t p = first; p < first + perOptimizer; ++p)
        if (const TShdModuleView* m = circuit->ModuleInv(string, p)) group.push_back(m);
      if (!group.empty()) c.Modules = std::move(group);
    }
  // Which module of which table the curves are of, for a user's report of curves that look wrong.
  const auto n3 = [](int32_t v) { return ReStr(v, 3, 0); };
  WriteLogMsg("IN  PVModule_IVShadingForm, DateM = " + DateStr(layout->DateOmbreM, "dd/mm/yy hh:nn") +
                  "\r\nNoMLTable =" + n3(aNoMLTable) + " (in Modulelayout.SubFields)\r\nNoModule  =" + n3(aNoModule) +
                  " (in MLTable)  \r\nCreation of " + IntStr(1) + " modules : \r\nModuleIN[0]: , NoModule =" +
                  IntStr(module->NoModule) + ", NoModLig =" + IntStr(module->NoModLig) + ", NoModCol =" +
                  IntStr(module->NoModCol) + ", NoStringPar =" + IntStr(module->NoStringPar) + "\r\n",
              "TPVModule_IVShadingForm", "OnFormReady", ltNorm);
  c.ShadedArea = module->GetShadeArea();
  c.ModArea = module->ModuleArea();
  c.NSubModules = table->NSubModules();
  c.Layout = table->SubModLayout;
  c.Optimizer = sub->UsesOptimizer() ? sub->Optimizer.get() : nullptr;
  c.NPar = sub->OptIN_NModParall;
  const int n = sub->NoOrientation > 0 ? sub->NoOrientation : 1;
  c.GlobPrf = layout->GlobPlane(n);
  c.DiffPrf = layout->DiffPlane(n);
  c.TempPrf = layout->TempModEff(n);
  c.DateText = DateStr(layout->DateOmbreM, "dd/mm/yy hh:nn");
  c.TableText = T("Table_Modules") + " #" + IntStr(aNoMLTable) + "  " + table->Comment;
  c.SubArrayText = array->NSubArrays() > 1 ? T("SubArray") + "  " + sub->Comment : std::string();
  // Where the module stands electrically: its string in its inverter input, its place in the string, or, behind an
  // optimizer that takes modules at its inputs, the optimizer's place and its modules.
  if (const TInvCircuit* circuit = module->NoStringPar > 0 ? layout->InvCircuitByString(module->NoStringPar) : nullptr)
    c.StringText = T("String", toCapital) + " #" + IntStr(module->NoStringPar - circuit->NoStringBeg + 1) + "  " +
                   T("InInvMPPTInput", {IntStr(circuit->NoInvCircuit)});
  const bool behindOptimizer =
      c.Optimizer != nullptr && sub->OptimizerType != opNone && sub->OptimizerType != opMaxim;
  if (!behindOptimizer || module->NoModInString < 1) {
    c.PositionText = T("Module", toCapital) + " #" + IntStr(module->NoModInString > 0 ? module->NoModInString : aNoModule) +
                     "  " + (module->NoModInString > 0 ? T("InTheString") + ", " : std::string()) +
                     T(table->ModOrient == moLandScape ? "Landscape" : "Portrait");
  } else {
    const int32_t per = std::max(perOptimizer, 1);
    c.PositionText = T("Optimizer", toCapital) + " #" + IntStr((module->NoModInString - 1) / per + 1) + "  " +
                     (per == 1 ? T("Module", toCapital) + " #" + IntStr(aNoModule) + " " + T("InTheTable_Module")
                               : IntStr(static_cast<int32_t>(c.Modules.size())) + " " + T("InputModules"));
  }
  // The drawing: every module of the curves with its sub-modules in their curves' colours, and the table's shadows.
  table->BuildSubModulesCorners();
  for (const TShdModuleView* view : c.Modules) {
    const auto* m = dynamic_cast<const TModule*>(view);
    if (m == nullptr) continue;
    const double x0 = m->GetOrigX(), y0 = m->GetOrigY();
    c.Drawing.Modules.push_back({x0, y0, x0 + table->ModWidthInTable(), y0 + table->ModHeightInTable()});
    for (int32_t i = 1; i <= table->NSubModules(); ++i) {
      // At the module's grid place, as the shading computes them.
      TPoly2D sub = table->CreateSubModule(i, 0);
      sub.Translation({x0, y0});
      if (sub.Count() > 0) c.Drawing.SubModules.push_back({sub.GetXMin(), sub.GetYMin(), sub.GetXMax(), sub.GetYMax()});
    }
  }
  for (const TPoly2D& shade : table->Shades) {
    std::vector<TContentPoint>& poly = c.Drawing.Shades.emplace_back();
    for (const TPoint2D& q : shade.Points()) poly.push_back({q.X, q.Y});
  }
  return c;
}

TPVModule_IVShadingForm::TPVModule_IVShadingForm(QWidget* aParent, TShadedModuleCase aCase)
    : TFormAnc(aParent, QStringLiteral("PVModuleIVShadingForm")), fCase(std::move(aCase)) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fInfo = new QLabel(this);
  fInfo->setWordWrap(true);
  left->addWidget(fInfo);
  fDrawingImage = new TPVModelImage(this);
  fDrawingImage->setMinimumSize(220, 140);
  left->addWidget(fDrawingImage);
  fIrrGroup = new QGroupBox(this);
  auto* ig = new QGridLayout(fIrrGroup);
  fGlobalL = new QLabel(fIrrGroup);
  fGlobalV = new QLabel(fIrrGroup);
  fDiffuseL = new QLabel(fIrrGroup);
  fDiffuseV = new QLabel(fIrrGroup);
  fTemperL = new QLabel(fIrrGroup);
  fTemperV = new QLabel(fIrrGroup);
  ig->addWidget(fGlobalL, 0, 0);
  ig->addWidget(fGlobalV, 0, 1);
  ig->addWidget(fDiffuseL, 1, 0);
  ig->addWidget(fDiffuseV, 1, 1);
  ig->addWidget(fTemperL, 2, 0);
  ig->addWidget(fTemperV, 2, 1);
  left->addWidget(fIrrGroup);
  fShdGroup = new QGroupBox(this);
  auto* sg = new QGridLayout(fShdGroup);
  fPmppL = new QLabel(fShdGroup);
  fPmppV = new QLabel(fShdGroup);
  sg->addWidget(fPmppL, 0, 0);
  sg->addWidget(fPmppV, 0, 1);
  for (int k = 0; k < 3; ++k) {
    fFactorL[k] = new QLabel(fShdGroup);
    fFactorV[k] = new QLabel(fShdGroup);
    sg->addWidget(fFactorL[k], k + 1, 0);
    sg->addWidget(fFactorV[k], k + 1, 1);
  }
  left->addWidget(fShdGroup);
  fCurveGroup = new QGroupBox(this);
  auto* cg = new QVBoxLayout(fCurveGroup);
  for (QRadioButton*& r : fMode) {
    r = new QRadioButton(fCurveGroup);
    cg->addWidget(r);
  }
  left->addWidget(fCurveGroup);
  left->addStretch(1);
  SetCaption(fGlobalL, {"Global", toCapital});
  SetCaption(fTemperL, {"Temper_short", toCapital});
  SetCaption(fDiffuseL, {"DiffuseFraction", toCapital});
  SetCaption(fShdGroup, {"ShadingLoss", toCapital});
  SetCaption(fPmppL, {"ShadedModulePmpp", toCapital});
  SetCaption(fFactorL[0], {"GlobalShadingFactor", toCapital});
  SetCaption(fCurveGroup, {"CurveType", toCapital});
  SetCaption(fMode[0], "IVCurves");
  SetCaption(fMode[1], "PVCurves");
  SetCaption(fMode[2], "PVSimpleCurve");
  // A window to look at: Close ends it as Cancel does.
  AddButtonRow(left, brClose | brCloseCancels);
  layout->addLayout(left);
  fCurvesImage = new TPVModelImage(this);
  layout->addWidget(fCurvesImage, 1);
  const bool optimizerPlot = fCase.Optimizer != nullptr && fCase.Optimizer->OptimizType != opNone &&
                             fCase.Optimizer->OptimizType != opMaxim;
  fCurves = std::make_unique<TShadedModuleIVPlot>(optimizerPlot);
  fDrawing = std::make_unique<TShadedModulePlot>();
  fDrawing->Drawing = fCase.Drawing;
  fCurvesImage->SetPlot(fCurves.get());
  fDrawingImage->SetPlot(fDrawing.get());
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  resize(1000, 620);
}

TPVModule_IVShadingForm::~TPVModule_IVShadingForm() = default;

void TPVModule_IVShadingForm::OnExecute() {
  static constexpr int kModes[3] = {1, 3, 4};
  for (int k = 0; k < 3; ++k) TransferController().AddRecInt(kShdFormModeId + k, kModes[k], fPlotIVMode, fMode[k]);
  fPlotIVMode = 1;
}

void TPVModule_IVShadingForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  StoreVariables();
}

void TPVModule_IVShadingForm::StoreVariables() {
  if (!fCase.Error.empty() || !fCase.Module) {
    fInfo->setText(QString::fromStdString(fCase.Error));
    TransferController().StoreVariables();
    return;
  }
  TShadedPlotInput& in = fCurves->Input;
  in.Shd = fCase.Module.get();
  in.Modules = fCase.Modules;
  in.NSubModules = fCase.NSubModules;
  in.Layout = fCase.Layout;
  in.Mode = static_cast<tShdPlotIVMode>(fPlotIVMode);
  in.Optimizer = fCase.Optimizer;
  in.NPar = fCase.NPar;
  in.GlobPrf = fCase.GlobPrf;
  in.DiffPrf = fCase.DiffPrf;
  in.TempPrf = fCase.TempPrf;
  fDrawingImage->Redraw();
  fCurvesImage->Redraw();  // the curves give the maxima the loss split reads
  const TShadedPlotResult& r = fCurves->Result;
  fLoss = ShadingLossFactors(r.Pmpp, r.PmppShaded, fCase.ShadedArea, fCase.ModArea, fCase.GlobPrf, fCase.DiffPrf);
  std::string info = fCase.TableText;
  for (const std::string* line : {&fCase.SubArrayText, &fCase.StringText, &fCase.PositionText})
    if (!line->empty()) info += "\n" + *line;
  fInfo->setText(QString::fromStdString(info));
  fIrrGroup->setTitle(UiText("ClearSky", toCapital) + QStringLiteral(", ") + QString::fromStdString(fCase.DateText));
  const QString sp = QStringLiteral(" ");
  fGlobalV->setText(QString::fromStdString(ReStr(fCase.GlobPrf, 0, 0)) + sp +
                    QString::fromStdString(TUnits::UName(uiW_m2)));
  const double diffPC = fCase.GlobPrf > 1e-9 ? fCase.DiffPrf * 100 / fCase.GlobPrf : 0;
  fDiffuseV->setText(QString::fromStdString(ReStr(diffPC, 0, 1) + " " + TUnits::UName(uiPCent)));
  fTemperV->setText(QString::fromStdString(ReStr(fCase.TempPrf, 0, 0) + " " + TUnits::UName(uiDegC)));
  fPmppV->setText(QString::fromStdString(ReStr(r.PmppShaded, 0, 1) + " " + TUnits::UName(uiW)));
  const double f[3] = {fLoss.Global, fLoss.Linear, fLoss.Electrical};
  for (int k = 0; k < 3; ++k)
    fFactorV[k]->setText(QString::fromStdString(ReStr(f[k] * 100, 0, 1) + " " + TUnits::UName(uiPCent)));
  TransferController().StoreVariables();
}

void TPVModule_IVShadingForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("ShadedPVModule") + QStringLiteral(": ") + UiText("DetailedIVCurvesSubmodules"));
  // The refresh adds the day to it.
  fIrrGroup->setTitle(UiText("ClearSky", toCapital));
  fFactorL[1]->setText(UiText("Linear_ShadedArea", toCapital) + QStringLiteral(" / ") + UiText("Beam"));
  fFactorL[2]->setText(UiText("Electrical", toCapital) + QStringLiteral(" / ") + UiText("Beam"));
}

}  // namespace tarvik::ui
