/*
 * Lets the user set conditions and loss effects for one sub-array, draws the resulting I-V curves
 * and prints them. The conditions live in fPlot: OnExecute binds the controls to them, and a
 * change leads through StoreVariables to a repaint, in which TPVArrayPlot::Paint computes the
 * curves again. OnPrint reads the controls back, then passes the same conditions and the plot's
 * content to the array's report. The sub-array is held by reference, so it must outlive the
 * window.
 */
#include "ui/losses/array_losses_plot_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "plot/content/array_loss_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_report/array_report.h"
#include "project/variant/vcalcul.h"
#include "report/document/content_print.h"
#include "report/document/print.h"
#include "ui/framework/button_row.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {
constexpr int kAlIrradId = 101, kAlAngleId = 102, kAlBeamId = 103, kAlTambId = 104, kAlWindId = 105,
              kAlTracerId = 111;
}  // namespace

// Starts without curves: Content is first filled by Paint, from conditions that begin as the
// sub-array's defaults.
TPVArrayPlot::TPVArrayPlot(const TSubArray& aSubArray)
    : TCurveSetPlot({}, tPlotMode::pmImage), SubArray(aSubArray), Conditions(DefaultArrayPlotConditions(aSubArray)) {}

// Values is emptied first so that no figure of the previous conditions survives. When the
// characteristics can't be computed the content becomes empty, and the base class paints that
// instead of the old curves.
void TPVArrayPlot::Paint() {
  Values = {};
  Content = ArrayCharacteristicsPlot(SubArray, Conditions, Values) ? ArrayLossPlotContent(Values) : TCurveSetContent{};
  TCurveSetPlot::Paint();
}

// The call names TFormAnc because the static Execute of this class hides the inherited one.
int TArrayLossesPlotForm::Execute(QWidget* aParent, const TSubArray& aSubArray) {
  TArrayLossesPlotForm form(aParent, aSubArray);
  return form.TFormAnc::Execute();
}

TArrayLossesPlotForm::TArrayLossesPlotForm(QWidget* aParent, const TSubArray& aSubArray)
    : TFormAnc(aParent, QStringLiteral("ArrayLossesPlotForm")), fPlot(aSubArray) {
  setObjectName(QStringLiteral("ArrayLossesPlotForm"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  PVArrayImage = new TPlotView(this, &fPlot);
  PVArrayImage->setObjectName(QStringLiteral("PVArrayImage"));
  PVArrayImage->setMinimumSize(520, 400);
  top->addWidget(PVArrayImage, 1);
  auto* right = new QVBoxLayout;
  // Capitalised as the array tool's other "external conditions" groups are: the stored text is in lower case.
  auto* cond = NewCaptioned<QGroupBox>(*this, this, "ExternalCondGroupB", {"ExternalConditions", toCapital});
  auto* cg = new QGridLayout(cond);
  IrradEdit = AddEditRow(cg, 0, TTextKey("Irradiance", toCapital), uiW_m2, QStringLiteral("IrradEdit"), 6);
  IncidAngleEdit = AddEditRow(cg, 1, TTextKey("IncidenceAngle", toCapital), uiDeg, QStringLiteral("IncidAngleEdit"), 6);
  BeamGlobalEdit = AddEditRow(cg, 2, TTextKey("BeamGlobal", toCapital), uiPCent, QStringLiteral("BeamGlobalEdit"), 6);
  TambEdit = AddEditRow(cg, 3, TTextKey("AmbientTemper", toCapital), uiDegC, QStringLiteral("TambEdit"), 6);
  WindVelEdit = AddEditRow(cg, 4, TTextKey("WindVelocity", toCapital), uim_s, QStringLiteral("WindVelEdit"), 6);
  right->addWidget(cond);
  auto* effects = NewCaptioned<QGroupBox>(*this, this, "LossEffectGroupB", {"LossEffect", toCapital});
  auto* el = new QVBoxLayout(effects);
  const auto box = [&](QCheckBox*& bBox, const char* aName, const char* aKey) {
    bBox = NewCaptioned<QCheckBox>(*this, effects, QString::fromLatin1(aName), TTextKey(aKey, toCapital));
    el->addWidget(bBox);
  };
  box(NomCondCheckB, "NomCondCheckB", "NominalConditions");
  box(QualityCheckB, "QualityCheckB", "ModQual");
  box(MismatchCheckB, "MismatchCheckB", "ArrayMismatch");
  box(IncidAngleCheckB, "IncidAngleCheckB", "IncidenceAngleEffect");
  box(TempCheckB, "TempCheckB", "TemperatureEffect");
  box(OhmicCheckB, "OhmicCheckB", "WiringOhmicLoss");
  box(DiodeCheckB, "DiodeCheckB", "SerieDiodeLoss");
  // The nominal conditions are always the first curve.
  NomCondCheckB->setEnabled(false);
  right->addWidget(effects);
  right->addStretch(1);
  top->addLayout(right);
  root->addLayout(top, 1);
  AddButtonRow(root, brClose);
  ButtonRow()->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnPrint(); });
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  // A default that can be replaced before printing. The preview gets a null variant when the
  // array's parent is not a TVCalcul.
  RunPreview = [this](TPrint& bPrint) {
    TReportPreviewForm preview;
    TMainArray* array = fPlot.SubArray.MainArray();
    preview.Execute(this, bPrint, array != nullptr ? dynamic_cast<TVCalcul*>(array->VCalculParent()) : nullptr);
  };
}

void TArrayLossesPlotForm::OnPrint() {
  // The controls are read into the conditions first; a non-zero result ends here, before anything
  // is built.
  if (TransferController().RestoreVariables() != 0) return;
  TMainArray* array = fPlot.SubArray.MainArray();
  if (array == nullptr) return;
  const auto* variant = dynamic_cast<const TVCalcul*>(array->VCalculParent());
  // The array's report with this window's plot as the effect of each loss, at the conditions typed here; its
  // characteristics and loss factors are the variant report's.
  TPrintOptions options = GetPrintOptions(*array);
  options.Exclude(TPrintOption::proArrFieldParams).Exclude(TPrintOption::proArrLossFactor);
  TLossEffectsPlot plot;
  const TArrayPlotConditions& k = fPlot.Conditions;
  // Filled by position: irradiance, ambient temperature, wind, incidence angle, beam fraction,
  // which is not the order of the edits in the window.
  plot.Conditions = {k.GlobInc, k.Tamb, k.WindSpeed, k.AngIncid, k.Dir_Global};
  plot.Plot = fPlot.Content;
  TContentPrint printable("MainArray", T("PVArray", toCapital), options,
                          [array, &plot](const TPrintOptions& aOpt) { return ArrayReport(*array, aOpt, &plot); });
  // A variant whose NomF is VC0 gives VC0-MainArray. The print points to printable, whose builder
  // refers to plot; both are locals, so RunPreview must be done with them when it returns.
  TPrint print((variant != nullptr ? variant->NomF : std::string()) + "-MainArray", "");
  print.AddPrintObject(&printable, options);
  try {
    if (RunPreview) RunPreview(print);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("PrintPreviewForm: ") + e.what(), "TArrayLossesPlotForm", "OnClickPrint", ltErr);
    // Said here rather than raised again: an exception leaving a Qt slot ends the program, and with it the
    // user's unsaved project.
    Tell(QString::fromStdString(e.what()), mtWarning);
  }
}

// fPlot is a member and is destroyed before the base class deletes the child widgets, so the view
// must let go of it here.
TArrayLossesPlotForm::~TArrayLossesPlotForm() { PVArrayImage->SetPlot(nullptr); }

// The bindings refer to fields of fPlot.Conditions, which lives as long as the form; the angle
// goes through a getter and a setter instead. StoreVariables at the end shows the starting values.
void TArrayLossesPlotForm::OnExecute() {
  TTransferController& c = TransferController();
  TArrayPlotConditions& k = fPlot.Conditions;
  c.AddRecReal(kAlIrradId, 6, 0, 0, 1200, 1, k.GlobInc, IrradEdit);
  c.AddRecAngle(kAlAngleId, 6, 0, 0, 80, [&k] { return k.AngIncid; }, [&k](double aValue) { k.AngIncid = aValue; },
                IncidAngleEdit);
  c.AddRecReal(kAlBeamId, 6, 0, 0, 100, 100, k.Dir_Global, BeamGlobalEdit);
  c.AddRecReal(kAlTambId, 6, 0, -20, 50, 1, k.Tamb, TambEdit);
  c.AddRecReal(kAlWindId, 6, 0, 0, 10, 1, k.WindSpeed, WindVelEdit);
  // The order must follow the effects' indices in Tracer: NomCondCheckB gets id 111 and Tracer[1],
  // DiodeCheckB id 117 and Tracer[7]. Tracer[0] has no box.
  QCheckBox* boxes[7] = {NomCondCheckB, QualityCheckB, MismatchCheckB, IncidAngleCheckB,
                         TempCheckB,    OhmicCheckB,   DiodeCheckB};
  for (int i = 0; i < 7; ++i) c.AddRecBoolean(kAlTracerId + i, k.Tracer[static_cast<size_t>(i + 1)], boxes[i]);
  StoreVariables();
}

// The nominal curve is switched on before the controls are written, so its disabled box shows
// checked whatever the conditions held. Invalidate then asks for the paint that computes the
// curves.
void TArrayLossesPlotForm::StoreVariables() {
  fPlot.Conditions.Tracer[1] = true;
  TransferController().StoreVariables();
  PVArrayImage->Invalidate();
}

void TArrayLossesPlotForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("PVArrayBehaviourLoss"));
  // The temperature is not part of the caption given to NewCaptioned, so it is added after the
  // base call.
  NomCondCheckB->setText(UiText("NominalConditions", toCapital) + QStringLiteral(" (25°C)"));
}

}  // namespace tarvik::ui
