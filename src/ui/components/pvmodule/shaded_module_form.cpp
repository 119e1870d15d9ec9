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
#include "util/core/runtime_env.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

void ShadedModuleFormPlace(int aPosX, int aPosY, int aWinWidth, int aWinHeight, int aScreenWidth, int aScreenHeight,
                           int& bLeft, int& bTop) {
  bLeft = std::min(aPosX, aScreenWidth - aWinWidth - 2);
  bTop = std::min(aPosY, aScreenHeight - aWinHeight - 28);
}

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
  // The inverter input holding the module: its sub-array, the module's places and the modules of its optimizer.
  TInvCircuit* circuit = nullptr;
  if (layout != nullptr) {
    const int32_t no = layout->NoInvCircuitByModule(aNoMLTable, aNoModule);
    if (no >= 1 && no <= static_cast<int32_t>(layout->InvCircuits.size()))
      circuit = layout->InvCircuits[static_cast<size_t>(no - 1)].get();
  }
  // Without an input, the table's sub-array (the table names it by its identifier): a module that no input holds
  // is told as such, its sub-array is not what is missing.
  TSubArray* sub = nullptr;
  if (array != nullptr && circuit != nullptr) sub = array->SubArrayById(circuit->NoSubArrayPar);
  else if (array != nullptr && table != nullptr) sub = table->SubArrayPar();
  if (sub == nullptr || !sub->PVModule) {
    c.Error = "Error: Concerned SubArray not defined";
    return c;
  }
  c.Module = std::make_unique<TPVModuleShd>();
  c.Module->CopyInstShd(*sub->PVModule, msModLayout);
  c.Optimizer = sub->UsesOptimizer() ? sub->Optimizer.get() : nullptr;
  c.NPar = sub->OptIN_NModParall;
  if (table != nullptr) {
    c.NSubModules = table->NSubModules();
    c.Layout = table->SubModLayout;
  }
  if (circuit == nullptr || module == nullptr) {
    c.NotInCircuit = T("ModuleXXInSubFYYNotRecognized", {IntStr(aNoModule), IntStr(aNoMLTable)}) + ". ";
    return c;
  }
  // The input's copies of the module, or of all the modules of its optimizer in string order, taken over by the
  // case: they stay as they were while the window shows them, whatever the input does meanwhile.
  const int32_t place = circuit->NoModuleInInvC(aNoModule, aNoMLTable);
  circuit->CreatesModulesIN(place);
  c.ModulesIN = std::move(circuit->ModulesIN);
  circuit->ClearModulesIn();
  for (const auto& m : c.ModulesIN) {
    c.Modules.push_back(m.get());
    // The loss split compares the areas with the powers of the same modules: the group's behind an optimizer.
    c.ShadedArea += m->GetShadeArea();
    c.ModArea += m->ModuleArea();
  }
  // Which module of which table the curves are of, for a user's report of curves that look wrong.
  const auto n3 = [](int32_t v) { return ReStr(v, 3, 0); };
  std::string log = "IN  PVModule_IVShadingForm, DateM = " + DateStr(layout->DateOmbreM, "dd/mm/yy hh:nn") +
                    "\r\nNoMLTable =" + n3(aNoMLTable) + " (in Modulelayout.SubFields)\r\nNoModule  =" + n3(aNoModule) +
                    " (in MLTable)  \r\nCreation of " + IntStr(static_cast<int32_t>(c.ModulesIN.size())) +
                    " modules : \r\n";
  for (size_t i = 0; i < c.ModulesIN.size(); ++i) {
    const TModule& m = *c.ModulesIN[i];
    log += "ModuleIN[" + IntStr(static_cast<int32_t>(i)) + "]: , NoModule =" + IntStr(m.NoModule) +
           ", NoModLig =" + IntStr(m.NoModLig) + ", NoModCol =" + IntStr(m.NoModCol) +
           ", NoSubFieldPar =" + IntStr(m.Table != nullptr ? m.Table->NoMLTable : 0) +
           ", NoStringPar =" + IntStr(m.NoStringPar) +
           ", NoSubArrayPar =" + IntStr(m.Table != nullptr ? m.Table->NoSubArrayPar : 0) + "\r\n";
  }
  WriteLogMsg(log, "TPVModule_IVShadingForm", "OnFormReady", ltNorm);
  (void)circuit->CheckAndLogShades(0);
  const int n = sub->NoOrientation > 0 ? sub->NoOrientation : 1;
  c.GlobPrf = layout->GlobPlane(n);
  c.DiffPrf = layout->DiffPlane(n);
  c.TempPrf = layout->TempModEff(n);
  c.DateText = DateStr(layout->DateOmbreM, "dd/mm/yy hh:nn");
  c.Table = {T("Table_Modules") + " #" + IntStr(aNoMLTable), table->Comment};
  if (array->NSubArrays() > 1) c.SubArray = {T("SubArray"), sub->Comment};
  // Where the module stands electrically: its string in its inverter input, its place in the string, or, behind an
  // optimizer that takes modules at its inputs, the optimizer's place and its modules.
  c.String = {T("String", toCapital) + " #" + IntStr(circuit->NoStringInInvC(aNoModule, aNoMLTable)),
              T("InInvMPPTInput", {IntStr(circuit->NoInvCircuit)})};
  const tOptimizerType type = c.Optimizer != nullptr ? sub->OptimizerType : opNone;
  if (type == opNone || type == opMaxim) {
    c.Position = {T("Module", toCapital) + " #" + IntStr(circuit->NoModInString(place)),
                  T("InTheString") + ", " + T(table->ModOrient == moLandScape ? "Landscape" : "Portrait")};
  } else {
    const int32_t perInput = sub->OptIN_NModSerie * sub->OptIN_NModParall;
    c.Position = {T("Optimizer", toCapital) + " #" + IntStr(circuit->NoOptimizerInStr(place)),
                  perInput == 1 ? T("Module", toCapital) + " #" + IntStr(aNoModule) + " " + T("InTheTable_Module")
                                : IntStr(circuit->NModInOptimizer(circuit->NoOptimizerInInv(place))) + " " +
                                      T("InputModules")};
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
  // Where the module stands: table, sub-array, string and place, each caption with its value.
  auto* places = new QGridLayout;
  static const char* const kPlaceNames[4] = {"TableName", "SubArrayName", "StringNo", "ModulePos"};
  for (int k = 0; k < 4; ++k) {
    fPlaceL[k] = new QLabel(this);
    fPlaceV[k] = new QLabel(this);
    fPlaceL[k]->setObjectName(QString::fromLatin1(kPlaceNames[k]) + QStringLiteral("Label"));
    fPlaceV[k]->setObjectName(QString::fromLatin1(kPlaceNames[k]) + QStringLiteral("VLabel"));
    places->addWidget(fPlaceL[k], k, 0);
    places->addWidget(fPlaceV[k], k, 1);
  }
  places->setColumnStretch(1, 1);
  left->addLayout(places);
  // The developer's label: shown in the developer mode only, and empty.
  fTestLabel = new QLabel(this);
  fTestLabel->setObjectName(QStringLiteral("TestLabel"));
  fTestLabel->setVisible(RuntimeEnv().Debug);
  left->addWidget(fTestLabel);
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
  // The refresh needs the module's input: without it, nothing is drawn and the loss labels stay empty.
  if (!fCase.Drawable()) {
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
  // The captions as designed, then, for a module its input holds, its own numbers and values.
  static const char* const kPlaceKeys[4] = {"Table_Modules", "SubArray", "String", "ModulePosition"};
  const TShadedModulePlace* const shown[4] = {&fCase.Table, &fCase.SubArray, &fCase.String, &fCase.Position};
  for (int k = 0; k < 4; ++k) {
    const bool known = !shown[k]->Label.empty();
    fPlaceL[k]->setText(known ? QString::fromStdString(shown[k]->Label) : UiText(kPlaceKeys[k]));
    fPlaceV[k]->setText(QString::fromStdString(shown[k]->Value));
  }
  fTestLabel->clear();
  // With one sub-array in the array there is no sub-array to name.
  const bool oneSubArray = fCase.Drawable() && fCase.SubArray.Label.empty();
  fPlaceL[1]->setVisible(!oneSubArray);
  fPlaceV[1]->setVisible(!oneSubArray);
  fFactorL[1]->setText(UiText("Linear_ShadedArea", toCapital) + QStringLiteral(" / ") + UiText("Beam"));
  fFactorL[2]->setText(UiText("Electrical", toCapital) + QStringLiteral(" / ") + UiText("Beam"));
}

}  // namespace tarvik::ui
