#include "ui/results/result_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/window_openers.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "plot/engine/plot_base.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/results/result_graphs.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "base/environment/analytics.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "meteo/meteo.h"
#include "project/variant/vcalcul.h"
#include "base/objects/obj_pv_types.h"
#include "report/document/print.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/object_choice_form.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/results/result_plot_form.h"
#include "ui/results/result_plot_hor_form.h"
#include "ui/results/result_tab_form.h"
#include "util/core/error_codes.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

constexpr int kResizeRedrawMs = 250;

QString RQ(const std::string& s) { return QString::fromStdString(s); }

// A value label of a figure row.
QLabel* ValueLabel(QWidget* aParent) {
  auto* l = new QLabel(aParent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(70);
  return l;
}

// A graph image: the picture drawn at the label's size.
QLabel* GraphImage(QWidget* aParent, const QString& aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(aName);
  l->setMinimumSize(200, 150);
  l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::StyledPanel);
  return l;
}

QImage RenderPlot(TPlot& aPlot, int aWidth, int aHeight) {
  QImage image(std::max(aWidth, 1), std::max(aHeight, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, image.width(), image.height());
  aPlot.RenderPicture(canvas, 96);
  return image;
}

bool Drawable(const TSimulPlot& p) {
  return p.NValAcc > 0 || (p.IsHistogram() && p.Histo && p.Histo->NCan > 0 && !p.Histo->Accum.empty());
}

}  // namespace

TResultForm::TResultForm(QWidget* aParent, TProjectSession& bSession, bool aSimulate)
    : TFormAnc(aParent, QStringLiteral("ResultForm")), fSession(bSession), fForceSimulation(aSimulate) {
  SetPrefSection(QStringLiteral("ResultForm"));  // keeps its window between openings
  PosX = PosY = -4;  // on its parent's corner, until the window it kept is put back
  setObjectName(QStringLiteral("ResultForm"));
  SetHelpScreen(kResultFormHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  // What was simulated, and the chosen sub-array.
  auto* inputs = new QGroupBox(this);
  inputs->setObjectName(QStringLiteral("SimulInputsGroupB"));
  SetCaption(inputs, "SimulationParams");
  auto* ig = new QGridLayout(inputs);
  fProject = AddRow(ig, 0, {"Project_", toCapital}, new QLabel(inputs), {}, QStringLiteral("ProjectV"));
  fSite = AddRow(ig, 1, {"Site", toCapital}, new QLabel(inputs), {}, QStringLiteral("SiteV"));
  fSystem = AddRow(ig, 2, {"SystemType_Short", toCapital}, new QLabel(inputs), {}, QStringLiteral("SystemV"));
  fDates =
      AddRow(ig, 3, {"Simulation", toCapital}, new QLabel(inputs), TRowUnit::Later(), QStringLiteral("SimulDates"));
  auto* sub = new QGroupBox(inputs);
  sub->setObjectName(QStringLiteral("SubArrayPanel"));
  auto* sg = new QGridLayout(sub);
  fSubArrayName = new QLabel(sub);
  fSubArrayName->setObjectName(QStringLiteral("SubArrayLabel"));
  sg->addWidget(fSubArrayName, 0, 0, 1, 3);
  fSubArrayChoice = new QWidget(sub);
  fSubArrayChoice->setObjectName(QStringLiteral("SubArrayChoicePanel"));
  auto* choice = new QHBoxLayout(fSubArrayChoice);
  choice->setContentsMargins(0, 0, 0, 0);
  auto* noLabel = new QLabel(fSubArrayChoice);
  SetCaption(noLabel, "SubFieldNo");
  choice->addWidget(noLabel);
  fSubArrayEdit = NewEdit(QStringLiteral("SubArrayEdit"), 3, fSubArrayChoice);
  noLabel->setBuddy(fSubArrayEdit);
  choice->addWidget(fSubArrayEdit);
  UpDownBesideEdit(fSubArrayEdit, "SubArrayUpDown", fSubArrayUp, fSubArrayDown);
  fSubArrayOf = new QLabel(fSubArrayChoice);
  fSubArrayOf->setObjectName(QStringLiteral("SubArrayOfLabel"));
  choice->addWidget(fSubArrayOf);
  choice->addStretch(1);
  sg->addWidget(fSubArrayChoice, 0, 3, 1, 3);
  fModule = AddRow(sg, 1, {"WksPVModules", toCapital}, new QLabel(sub), {}, QStringLiteral("PVModuleV"));
  fPNom = AddRow(sg, 2, {"NominalPower", toCapital}, new QLabel(sub), uikWp, QStringLiteral("Par2L"));
  fVmpp = AddRow(sg, 3, "MPPVoltage", new QLabel(sub), uiV, QStringLiteral("Par3L"));
  fImpp = AddRow(sg, 4, "MPPCurrent", new QLabel(sub), uiA, QStringLiteral("Par4L"));
  fPar1R = AddRow(sg, 1, "", new QLabel(sub), {}, QStringLiteral("Par1R"), 3);
  fPar2R = AddRow(sg, 2, "", new QLabel(sub), TRowUnit::Later(), QStringLiteral("Par2R"), 3);
  fPar3R = AddRow(sg, 3, "", new QLabel(sub), TRowUnit::Later(), QStringLiteral("Par3R"), 3);
  fPar4R = AddRow(sg, 4, "", new QLabel(sub), TRowUnit::Later(), QStringLiteral("Par4R"), 3);
  // Their captions change with the system kind: labels of their own in the column before.
  for (int r = 1; r <= 4; ++r) {
    auto* caption = new QLabel(sub);
    caption->setObjectName(QStringLiteral("Par%1RLabel").arg(r));
    sg->addWidget(caption, r, 3);
  }
  ig->addWidget(sub, 4, 0, 1, 3);
  top->addWidget(inputs, 1);

  // The main yearly figures: one group for every kind but pumping, one for pumping.
  fMainGroup = new QGroupBox(this);
  fMainGroup->setObjectName(QStringLiteral("MainResultsMainGroupB"));
  SetCaption(fMainGroup, {"MainResults", toCapital});
  auto* mg = new QGridLayout(fMainGroup);
  fProd =
      AddRow(mg, 0, {"SystemProduction", toCapital}, ValueLabel(fMainGroup), TRowUnit::Later(), QStringLiteral("Prod"));
  fSpecProd =
      AddRow(mg, 1, {"SpecificProd", toCapital}, ValueLabel(fMainGroup), TRowUnit::Later(), QStringLiteral("SpecProd"));
  fPR = AddRow(mg, 2, "PR", ValueLabel(fMainGroup), {}, QStringLiteral("PR"));
  fBifacialPR = AddRow(mg, 3, {"BifacialPR", toCapital}, ValueLabel(fMainGroup), {}, QStringLiteral("BifacialPR"));
  fYield =
      AddRow(mg, 4, {"NormalizedProd", toCapital}, ValueLabel(fMainGroup), "kWh_kWp_day", QStringLiteral("AnnualYield"));
  fArrayLoss =
      AddRow(mg, 5, {"ArrayLosses", toCapital}, ValueLabel(fMainGroup), "kWh_kWp_day", QStringLiteral("ArrayLoss"));
  fSystemLoss = AddRow(mg, 6, {"SystemLosses", toCapital}, ValueLabel(fMainGroup), "kWh_kWp_day",
                       QStringLiteral("SystemLoss"));
  fInvestment =
      AddRow(mg, 7, {"Investment", toCapital}, ValueLabel(fMainGroup), TRowUnit::Later(), QStringLiteral("Investment"));
  fSpecInvest =
      AddRow(mg, 8, {"SpecInvestment", toCapital}, ValueLabel(fMainGroup), TRowUnit::Later(), QStringLiteral("SpecInvest"));
  fEnergyCost =
      AddRow(mg, 9, {"EnergyCost", toCapital}, ValueLabel(fMainGroup), TRowUnit::Later(), QStringLiteral("EnergyCost"));
  top->addWidget(fMainGroup);
  fPumpGroup = new QGroupBox(this);
  fPumpGroup->setObjectName(QStringLiteral("MainResultsPmpGroupB"));
  SetCaption(fPumpGroup, {"MainResults", toCapital});
  auto* pg = new QGridLayout(fPumpGroup);
  fWaterPumped = AddRow(pg, 0, {"WaterPumped", toCapital}, ValueLabel(fPumpGroup), uim3_year, QStringLiteral("WaterPumped"));
  fWaterNeeds = AddRow(pg, 1, {"WaterNeeds", toCapital}, ValueLabel(fPumpGroup), uim3_year, QStringLiteral("WaterNeeds"));
  fMissingWater =
      AddRow(pg, 2, {"MissingWater", toCapital}, ValueLabel(fPumpGroup), TRowUnit::Text("%"), QStringLiteral("MissingWater"));
  fEnergyPump = AddRow(pg, 3, {"EnergyAtPump", toCapital}, ValueLabel(fPumpGroup), uikWh_y, QStringLiteral("EnergyPump"));
  fUnusedEnergy = AddRow(pg, 4, {"UnusedEnergy", toCapital}, ValueLabel(fPumpGroup), uikWh_y, QStringLiteral("UnusedEnergy"));
  fUnusedFrac = AddRow(pg, 5, {"UnusedFraction", toCapital}, ValueLabel(fPumpGroup), TRowUnit::Later(),
                       QStringLiteral("UnusedFrac"));
  fSpecEnergy = AddRow(pg, 6, {"SpecificEnergy", toCapital}, ValueLabel(fPumpGroup), uikWh_m3, QStringLiteral("SpecEnergy"));
  fSystemEffic = AddRow(pg, 7, {"SystemEfficiency", toCapital}, ValueLabel(fPumpGroup), TRowUnit::Text("%"),
                        QStringLiteral("SystemEffic"));
  fPumpEffic =
      AddRow(pg, 8, {"PumpEfficiency", toCapital}, ValueLabel(fPumpGroup), TRowUnit::Text("%"), QStringLiteral("PumpEffic"));
  top->addWidget(fPumpGroup);

  // Four graphs, two above two, each with its choice above it.
  fGraphsPanel = new QWidget(this);
  fGraphsPanel->setObjectName(QStringLiteral("GraphsPanel"));
  auto* gl = new QVBoxLayout(fGraphsPanel);
  gl->setContentsMargins(0, 0, 0, 0);
  fVertical = new QSplitter(Qt::Vertical, fGraphsPanel);
  fVertical->setObjectName(QStringLiteral("Splitter1"));
  fTop = new QSplitter(Qt::Horizontal, fVertical);
  fTop->setObjectName(QStringLiteral("TopGraphsPanel"));
  fBottom = new QSplitter(Qt::Horizontal, fVertical);
  fBottom->setObjectName(QStringLiteral("BottomGraphsPanel"));
  for (int i = 0; i < 4; ++i) {
    auto* cell = new QWidget(i < 2 ? fTop : fBottom);
    auto* cl = new QVBoxLayout(cell);
    cl->setContentsMargins(0, 0, 0, 0);
    fCombos[static_cast<size_t>(i)] = new QComboBox(cell);
    fCombos[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Image%1ComboBox").arg(i + 1));
    cl->addWidget(fCombos[static_cast<size_t>(i)]);
    fImages[static_cast<size_t>(i)] = GraphImage(cell, QStringLiteral("Image%1").arg(i + 1));
    cl->addWidget(fImages[static_cast<size_t>(i)], 1);
  }
  gl->addWidget(fVertical);
  layout->addWidget(fGraphsPanel, 1);
  for (QSplitter* s : {fTop, fBottom, fVertical})
    connect(s, &QSplitter::splitterMoved, this, [this] {
      if (fForceSimulation) return;  // the live redraws of the run take the resize's place
      fResizeTimer->start(kResizeRedrawMs);
    });
  fResizeTimer = new QTimer(this);
  fResizeTimer->setSingleShot(true);
  connect(fResizeTimer, &QTimer::timeout, this, [this] { DrawGraphics(); });

  TButtonRow* row = AddButtonRow(layout, brHelp);
  row->AddButton(QStringLiteral("ResultsTabBtn"), {"Tables", toCapital}, [this] {
    if (!fSession.HasResults()) return;
    TResultTabForm dlg(this, fSession);
    dlg.Execute();
  });
  row->AddButton(QStringLiteral("ResultGraphBtn"), {"PredefGraphs", toCapital}, [this] {
    if (!fSession.HasResults()) return;
    TResultPlotForm dlg(this, fSession);
    dlg.Execute();
  });
  row->AddButton(QStringLiteral("HourlyGraphBtn"), {"HourlyGraphs", toCapital}, [this] {
    if (!fSession.HasResults()) return;
    TResultPlotHorForm dlg(this, fSession);
    dlg.Execute();
  });
  row->AddButton(QStringLiteral("ReportBtn"), {"Report", toCapital}, [this] { OnReport(); });
  row->AddButton(QStringLiteral("LossDiagramBtn"), "LossDiagram", [this] { OnLossDiagram(); });
  fOverviewBtn = row->AddButton(QStringLiteral("SystemOverviewBtn"), "SystemOverview", [this] {
    if (TransferController().RestoreVariables() != 0) return;
    TransferController().StoreVariables();
    TSummaryForm::ShowSummary(this);
  });
  // The variant's economic evaluation, as the dashboard opens it; its figures here follow what OK wrote.
  row->AddButton(QStringLiteral("EconomicsBtn"), "EconomicEvaluation", [this] {
    if (TransferController().RestoreVariables() != 0 || fSession.Variant() == nullptr) return;
    if (TEcoEvaluationForm::Run(this, *fSession.Variant())) fSession.SetModified();
    ShowFigures();
  });
  row->AddButton(QStringLiteral("RecenterBtn"), "Recenter", [this] { Recenter(); });
  fLoadBtn = row->AddButton(QStringLiteral("LoadBtn"), {"Load", toCapital}, [this] { OnLoad(); });
  fSaveBtn = row->AddButton(QStringLiteral("SaveBtn"), {"Save_Infin", toCapital}, [this] { OnSave(); });
  row->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  // No minimum of 1180 x 700: the placement brings the window to its design size (1164 x 661 client) after the
  // graph panels took the sizes kept in UIPrefs.ini, and a larger minimum would stretch them off those sizes again.
  resize(1180, 700);
}

TResultForm::~TResultForm() = default;

int64_t TResultForm::Now() const {
  if (Clock) return Clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

tSystemType TResultForm::Kind() const {
  const TVCalcul* v = fSession.Variant();
  return v != nullptr ? v->GetSystemType() : stNone;
}

void TResultForm::OnExecute() {
  TVCalcul* v = fSession.Variant();
  if (v == nullptr) return;
  fProject->setText(RQ(v->GetProjectComment()));
  const TGeoSite* site = v->GetSiteEff();
  fSite->setText(site != nullptr ? RQ(site->SiteName) : QString());
  const TSysteme* sys = v->Systeme.get();
  fSystem->setText(sys != nullptr ? RQ(sys->SystemTypeLStr(2)) : QString());
  fOverviewBtn->setVisible(Kind() == stGrid || Kind() == stDCGrid);
  fNoSubArray = 1;
  const TMainArray* array = v->GetMainArray();
  const int n = array != nullptr ? array->NSubArrays() : 0;
  fSubArrayChoice->setVisible(n >= 2);
  if (n >= 2) {
    // A sub-array's panel is seen at each step of the arrows, not after the pause.
    TransferController().AttachUpDown(TransferController().AddRecInt(kResSubArrayId, 1, n, fNoSubArray, fSubArrayEdit),
                                      fSubArrayUp, fSubArrayDown, 1, true);
    fSubArrayOf->setText(QStringLiteral("/ %1").arg(n));
  }
  // The choices start at the kind's defaults; the preferences, read before, may have set them.
  for (int i = 0; i < 4; ++i)
    fAdaptors[static_cast<size_t>(i)] = TransferController().AddRecAdaptor<tPlotDefault>(
        kResGraph1Id + i, fPlotDef[static_cast<size_t>(i)], fCombos[static_cast<size_t>(i)]);
  FillGraphCombos();
  TransferController().OnVariableChanged = [this] {
    UpdateSubArray();
    DrawGraphics();
  };
  UpdateSubArray();
  ShowFigures();
}

void TResultForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  const TVCalcul* v = fSession.Variant();
  QString caption = UiText("Results", toCapital) + QStringLiteral(", ") + UiText("Variant") + QLatin1Char(' ');
  if (v != nullptr) {
    const std::vector<std::string>& files = fSession.VariantFiles();
    const int cur = fSession.CurrentVariant();
    if (cur >= 0 && cur < static_cast<int>(files.size())) {
      const std::string& f = files[static_cast<size_t>(cur)];
      const size_t dot = f.find_last_of('.');
      caption += RQ(dot == std::string::npos ? std::string() : f.substr(dot + 1));
    }
    caption += QStringLiteral("  \"") + RQ(v->Comment) + QLatin1Char('"');
  }
  setWindowTitle(caption);
  ShowFigures();
  UpdateSubArray();  // the kind's captions over the rows' own
}

void TResultForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  if (fForceSimulation && !fRunStarted) {
    fRunStarted = true;
    QTimer::singleShot(0, this, [this] { RunSimulation(); });
  } else if (!fForceSimulation) {
    fResizeTimer->start(kResizeRedrawMs);
  }
}

void TResultForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  if (!fForceSimulation && fResizeTimer != nullptr && isVisible()) fResizeTimer->start(kResizeRedrawMs);
}

void TResultForm::reject() {
  // Closing the results changes nothing: Escape and the close box close as Close does.
  accept();
}

void TResultForm::RunSimulation() {
  TThreadProgressForm progress(this, UiText("UiSimulation"));
  // The progress window stays where the framework puts every long computation's, the screen's centre, rather than
  // 150 pixels above this window's top: the results open near the top of the work area, where that falls off screen.
  if (OnRunStart) OnRunStart(progress);
  fLiveGate.Start(Now());
  fCostlyGate.SimulationStarted();
  tErrorRec outcome;
  const int result = [&] {
    const TBusyCursor busy;
    return progress.Run(
        [this, &outcome](TProgressSink& aSink) {
          outcome = fSession.Simulate([&aSink](double f) { return aSink.Update(f); },
                                      [this](TVarSimulList& aList, TSimulPlotSet& aPlots) {
                                        if (!fLiveGate.Due(Now())) return;
                                        // The run waits while the window draws what it has accumulated so far.
                                        QMetaObject::invokeMethod(
                                            this,
                                            [this, &aList, &aPlots] {
                                              ++fLiveRedraws;
                                              DrawGraphics(&aList, &aPlots);
                                              ShowFigures();
                                            },
                                            Qt::BlockingQueuedConnection);
                                      });
          return outcome.HasNoFatalError() && outcome.ErrCode != efSIM_SimulAborted;
        },
        true, true);
  }();
  fForceSimulation = false;
  RecordRunInStatistics(GlobalAnalytics(), result == trAborted,
                        fSession.Variant() != nullptr ? fSession.Variant()->SimDuration : 0);
  if (result != trDone || !fSession.HasResults()) {
    if (result == trFailed) Tell(RQ(outcome.EMessage), mtWarning);
    done(kResultRunAborted);
    return;
  }
  fSession.SetModified();
  FillGraphCombos();
  DrawGraphics();
  ShowFigures();
  TransferController().StoreVariables();
}

void TResultForm::FillGraphCombos() {
  TSimulPlotSet* plots = fSession.SimulPlots();
  for (int i = 0; i < 4; ++i) {
    TComboBoxAdaptor<tPlotDefault>* a = fAdaptors[static_cast<size_t>(i)];
    if (a == nullptr) continue;
    a->Clear();
    if (plots != nullptr)
      for (const TGraphOffer& o : OfferedGraphs(*plots, Kind())) a->AddEntry(RQ(o.Comment), o.Default);
  }
  TransferController().StoreVariables();
}

void TResultForm::ShowFigures() {
  TVCalcul* v = fSession.Variant();
  if (v == nullptr || v->Systeme.get() == nullptr || v->GetMainArray() == nullptr || !v->VarList) return;
  const tSystemType kind = Kind();
  fMainGroup->setVisible(kind != stPumping);
  fPumpGroup->setVisible(kind == stPumping);
  const auto [dates, note] = SimulDatesText(v->DateDebS, v->DateFinS);
  fDates->setText(RQ(dates));
  RowUnit(fDates)->setText(RQ(note));
  const int days = SimulDays(v->DateDebS, v->DateFinS);
  if (kind != stPumping) {
    const TFigureText prod = ProductionText(v->GetUsefulEnergy(uikWh, false), days);
    fProd->setText(RQ(prod.Value));
    RowUnit(fProd)->setText(RQ(prod.Unit));
    fSpecProd->setText(RQ(ReStr(v->GetSpecificProd(), 0, 0)));
    RowUnit(fSpecProd)->setText(RQ(SpecificProdUnit(days)));
    fPR->setText(RQ(ReStr(v->TotalOf(viPR, vaMonth, uiNone), 0, 3)));
    const bool bifacial = v->GetMainArray()->UsesBiFacial();
    SetRowVisible(fBifacialPR, bifacial);
    if (bifacial) fBifacialPR->setText(RQ(ReStr(v->GetBifacialPR(), 0, 3)));
    fYield->setText(RQ(ReStr(v->TotalOf(viYf, vaMonth, uiNone), 0, 2)));
    fArrayLoss->setText(RQ(ReStr(v->TotalOf(viLc, vaMonth, uiNone), 0, 2)));
    fSystemLoss->setText(RQ(ReStr(v->TotalOf(viLs, vaMonth, uiNone), 0, 2)));
    const bool eco = v->isEcoEvalValid();
    for (QLabel* l : {fInvestment, fSpecInvest, fEnergyCost}) SetRowVisible(l, eco);
    if (eco && v->isEcoEvalDefined() && !v->EcoEvaluation.IsEmpty()) {
      // The evaluation reads the variant's results through its source (without it the energy cost is 0).
      TEcoVariantSource source(v);
      TEcoEvaluation e(&source);
      if (!e.FromBlock(v->EcoEvaluation, v->GetVersion()).HasFatalError()) {
        fInvestment->setText(RQ(ReStr(e.TotalInstallCost(), 0, 0)));
        RowUnit(fInvestment)->setText(RQ(e.Currency));
        fSpecInvest->setText(RQ(SpecificInvestmentText(e.TotalInstallCost(), v->GetMainArray()->PNomPV(0, 0))));
        RowUnit(fSpecInvest)->setText(RQ(e.Currency + "/" + T("Wp")));
        fEnergyCost->setText(RQ(ReStrSignif(e.Lcoe(), 0, 3, 2)));
        RowUnit(fEnergyCost)->setText(RQ(e.Currency + "/kWh"));
      }
    }
  } else {
    fWaterPumped->setText(RQ(ReStr(v->GetWPumped(uim3_year), 0, 0)));
    fWaterNeeds->setText(RQ(ReStr(v->GetWNeeds(uim3_year), 0, 0)));
    fMissingWater->setText(RQ(ReStr(v->GetMissingWater(), 0, 1)));
    fEnergyPump->setText(RQ(ReStr(v->GetEnergyPump(uikWh), 0, 0)));
    fUnusedEnergy->setText(RQ(ReStr(v->GetUnusedEnergy(uikWh), 0, 0)));
    fUnusedFrac->setText(RQ(ReStr(v->GetUnusedFrac(), 0, 1)));
    RowUnit(fUnusedFrac)->setText(RQ(T("XXOfYY", {TUnits::UName(uiPCent), "EarrMpp"})));
    fSpecEnergy->setText(RQ(ReStr(v->GetPumpSpecEnergy(), 0, 2)));
    fSystemEffic->setText(RQ(ReStr(v->GetSystemEffic(), 0, 1)));
    fPumpEffic->setText(RQ(ReStr(v->GetPumpEffic(), 0, 1)));
  }
  fLoadBtn->setEnabled(fSession.VariantFiles().size() > 1);
}

void TResultForm::UpdateSubArray() {
  TVCalcul* v = fSession.Variant();
  TMainArray* array = v != nullptr ? v->GetMainArray() : nullptr;
  if (array == nullptr || array->NSubArrays() < 1) return;
  const int n = std::clamp(fNoSubArray, 1, array->NSubArrays());
  TSubArray* s = array->SubArray(n);
  if (s == nullptr) return;
  fSubArrayName->setText(RQ(s->Comment));
  fPNom->setText(RQ(ReStrSignif(s->PNomPV(0, 0), 0, 3, 2)));
  if (TPVModule* m = s->PVModule.get()) {
    fModule->setText(m->Commercial ? RQ(m->Commercial->Model) : QString());
    // The module's own maximum power point at standard conditions, under its name.
    const TModuleMpp mpp = ModuleMppAtStc(*s);
    fVmpp->setText(RQ(ReStr(mpp.Voltage, 0, 1)));
    fImpp->setText(RQ(ReStrSignif(mpp.Current, 0, 3, 1)));
  }
  static const TUnits kInitialUnits;
  const TSubArrayRows rows = SubArrayRows(*v, fSession.RunObjects() != nullptr ? fSession.RunObjects()->Systeme : nullptr,
                                          *s, GlobalUnits != nullptr ? *GlobalUnits : kInitialUnits);
  const std::array<QLabel*, 4> right{fPar1R, fPar2R, fPar3R, fPar4R};
  for (size_t i = 0; i < right.size(); ++i) {
    findChild<QLabel*>(right[i]->objectName() + QStringLiteral("Label"))->setText(RQ(rows.Right[i].Caption));
    right[i]->setText(RQ(rows.Right[i].Value));
    if (QLabel* unit = RowUnit(right[i])) unit->setText(RQ(rows.Right[i].Unit));
  }
  // A pumping system shows the water to lift in place of the module's MPP voltage and current.
  if (rows.PumpingLeft) {
    const std::array<QLabel*, 2> left{fVmpp, fImpp};
    for (size_t i = 0; i < left.size(); ++i) {
      RowCaption(left[i])->setText(RQ(rows.Left[i].Caption));
      left[i]->setText(RQ(rows.Left[i].Value));
      RowUnit(left[i])->setText(RQ(rows.Left[i].Unit));
    }
  }
}

void TResultForm::DrawGraphics(TVarSimulList* aList, TSimulPlotSet* aPlots) {
  fResizeTimer->stop();
  TSimulPlotSet* plots = aPlots != nullptr ? aPlots : fSession.SimulPlots();
  TVCalcul* v = fSession.Variant();
  TVarSimulList* list = aList != nullptr ? aList : (v != nullptr ? v->VarList.get() : nullptr);
  if (plots == nullptr || list == nullptr) return;
  for (int n = 1; n <= plots->Count(); ++n) {
    const TSimulPlot& p = *plots->SimulPlot(n);
    if (!Drawable(p)) continue;
    for (int i = 0; i < 4; ++i)
      if (p.PlotDefault == fPlotDef[static_cast<size_t>(i)]) DrawGraph(i, p, n, *list);
  }
  update();
}

void TResultForm::DrawGraph(int aImage, const TSimulPlot& aPlot, int aPosition, TVarSimulList& aList) {
  QLabel* image = fImages[static_cast<size_t>(aImage)];
  const int w = image->width() - 4, h = image->height() - 4;
  std::unique_ptr<TPlot> plot;
  if (aPlot.PlotType == tPlotType::ptVarNorm) {
    // The first four plots of a variant are its normalised productions, losses and performance ratio.
    if (aPosition > 4) return;
    TVCalcul* v = fSession.Variant();
    TNormalisedInputs norm;
    norm.SystemKind = Kind();
    norm.PNomkWp = v->GetMainArray() != nullptr ? v->GetMainArray()->PNomPV(0, 0) : 0.0;
    norm.PumpRegul = NormalisedPumpRegul(v->GetMainArray());
    if (const TRunObjects* o = fSession.RunObjects()) {
      norm.SelfConsumption = o->SelfConsumption;
      norm.GridStorage = o->GridStorage != nullptr;
      norm.LoadedDCGrid = Kind() == stDCGrid && o->UserNeeds != nullptr;
    }
    norm.CorrectedPR = aList.Contains(viPRTAux);
    norm.MeteoWithoutYear = fSession.MeteoWithoutYear();
    norm.DateDebS = v->DateDebS;
    norm.DateFinS = v->DateFinS;
    // The position is the one last shown: the predefined graphs dialog opens on it.
    v->NoSimulPlot = static_cast<uint8_t>(aPosition);
    // The performance ratio is drawn from the ratios the run stored, as the report shows it.
    if (aPosition == 4)
      plot = std::make_unique<TPerformanceRatioPlot>(aList, norm, true);
    else
      plot = std::make_unique<TVarNormaliseePlot>(aList, norm, aPosition, true);
  } else {
    if (aPlot.PlotDefault == tPlotDefault::pdTArrayvsGlobEff && !fCostlyGate.Due(Now())) return;
    // Drawn by the report's painter (bin width in the histogram's Y title, values and units scaled to their size,
    // bracketed units) so that an image here and the same graph on the variant's report read alike.
    std::unique_ptr<TPlotCourbe> curve = MakeSimulPlotPicture(aPlot, {.MeteoWithoutYear = fSession.MeteoWithoutYear()});
    if (!curve) return;
    curve->Tit1 = aPlot.Comment;
    // The inverters' clipping piles hours into the last bins: the axes are fitted to the others.
    if (aPlot.PlotDefault == tPlotDefault::pdDistrESyst)
      if (auto* histo = dynamic_cast<THistoPlot*>(curve.get())) {
        ApplyAxisFit(DistrESystAxisFit(histo->Histo), *histo);
        if (const std::string title = DistrESystXTitle(aPlot.VarX, aPlot.UnitX); !title.empty())
          histo->AxeX->Title = title;
      }
    plot = std::move(curve);
  }
  if (!plot) return;
  fPictures[static_cast<size_t>(aImage)] = RenderPlot(*plot, w, h);
  if (OnGraphDrawn) OnGraphDrawn(aImage, *plot, w, h);
  ++fDraws[static_cast<size_t>(aImage)];
  image->setPixmap(QPixmap::fromImage(fPictures[static_cast<size_t>(aImage)]));
}

void TResultForm::ShowGraphs(const std::array<tPlotDefault, 4>& aChoice) {
  fPlotDef = aChoice;
  TransferController().StoreVariables();
  DrawGraphics();
}

void TResultForm::Recenter() {
  const TGraphSizes s = RecenterSizes(fGraphsPanel->width(), fGraphsPanel->height());
  fVertical->setSizes({s.PanelHeight, s.PanelHeight});
  fTop->setSizes({s.ImageWidth, s.ImageWidth});
  fBottom->setSizes({s.ImageWidth, s.ImageWidth});
  fResizeTimer->start(kResizeRedrawMs);
}

void TResultForm::OnLossDiagram() {
  TVCalcul* v = fSession.Variant();
  if (v == nullptr || !fSession.HasResults()) return;
  if (v->GetVersion().IsOlderThanOrEqualTo(3, 3, 9)) {
    UiMessages().Tell(this, UiText("ResultGraphWarning1"), UiText("Warning", toCapital), mtWarning);
    return;
  }
  TLossDiagramForm dlg(this, fSession);
  dlg.Execute();
}

void TResultForm::OnReport() {
  TVCalcul* v = fSession.Variant();
  const TRunObjects* run = fSession.RunObjects();
  if (v == nullptr || run == nullptr || !v->VarList || !fSession.HasResults()) return;
  WriteLogMsg("Preview report", "TResultForm", "OnClickReport", ltNorm);
  // The pages write the text of the system's kind as it stands into the variant: a report looked at leaves the
  // variant as it was (its file the same), the user's own text aside.
  const std::string kindText = v->SystemKindString;
  // Whatever fails on the way to the preview (the pages' inputs, the document, the preview) is reported, then
  // passed on.
  try {
  const std::string projectName = NomFichSansChemin(fSession.ProjectPath());
  const TVariantPrintInputs in = VariantPrintInputsOf(*v, *run, *v->VarList, fSession.Project(), projectName);
  TVariantPrint report(in);
  const std::vector<std::string>& files = fSession.VariantFiles();
  const int cur = fSession.CurrentVariant();
  const std::string variantName = cur >= 0 && cur < static_cast<int>(files.size())
                                      ? NomFichSansChemin(files[static_cast<size_t>(cur)])
                                      : v->Comment;
  TPrint print(variantName + "-Report");
  print.ProjectName = projectName;
  print.VariantName = v->Comment.empty() ? variantName : v->Comment;
  InitVariantPrint(print, report, in, fSession.Project() != nullptr ? &fSession.Project()->PrintSettings : nullptr);
  // In a remote session or without the 3D view's off-screen drawing, the scene's picture is the editor's; the
  // event is cleared however the preview ends.
  auto* scene = dynamic_cast<TShdScene*>(v->ShdScene.get());
  const TEnvManager* env = TEnvManager::Instance();
  if (scene != nullptr && ((env != nullptr && env->IsRemoteDesktop()) || !TShdScene::SupportsARBExtensions()))
    scene->SetRDPEvent([this](const TShdScene& aScene, int aWidth, int aHeight, int aDpi) {
      return OnPrintShadingsRDP(this, aScene, aWidth, aHeight, aDpi);
    });
  struct TClearRDPEvent {
    TShdScene* Scene;
    ~TClearRDPEvent() {
      if (Scene != nullptr) Scene->SetRDPEvent({});
    }
  } clearRDP{scene};
  TReportPreviewForm preview(this);
  // The variant's report, as the dashboard's Report shows it: its options, its cover page and the comparison with
  // another variant are offered from the preview.
  TProjet* project = fSession.Project();
  if (project != nullptr)
    preview.SetReportSource(PreviewReportSourceOf({&project->PrintSettings, v, &project->Client, nullptr},
                                                  {project, projectName, variantName}, nullptr));
  if (OnReportPreview) OnReportPreview(preview);
  preview.Execute(this, print, v);
  if (preview.ReportChanged()) fSession.SetModified();
  } catch (const std::exception& e) {
    v->SystemKindString = kindText;
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TResultForm", "OnClickReport");
    throw;
  }
  if (!v->SystemKindCustom) v->SystemKindString = kindText;
}

TBitmap TResultForm::OnPrintShadingsRDP(QWidget* aOwner, const TShdScene& aScene, int aWidth, int aHeight, int aDpi) {
  if (!WindowOpeners().ScenePicture) return {};
  try {
    return WindowOpeners().ScenePicture(aOwner, aScene, aWidth, aHeight, aDpi);
  } catch (const std::exception& e) {
    WriteLogMsg(e.what(), "TResultForm", "OnPrintShadingsRDP", ltErr);
    return {};
  }
}

QString TResultForm::LoadChoiceTitle() const {
  // Titled by the project's file, as the variants chosen are its own.
  return UiText("Project_", toCapital) + QLatin1Char(' ') + RQ(NomFichSansChemin(fSession.ProjectPath())) +
         QStringLiteral(", ") + UiText("PleaseChooseSimulVariant") + QLatin1Char(':');
}

void TResultForm::OnLoad() {
  if (CanClose() == mrNone) return;
  const std::vector<std::string>& files = fSession.VariantFiles();
  const int current = fSession.CurrentVariant();
  // The choice starts at the variant used last (the preferences number it in the list from 1), when it still is.
  const int last = InitVar ? InitVar->LastVCalcul - 1 : -1;
  const int start = last >= 0 && last < static_cast<int>(files.size()) ? last : current;
  int chosen = -1;
  int lastNo = -1;  // the choice's own number of the variant chosen, kept as the one used last
  if (ChooseVariant) {
    chosen = ChooseVariant(files, start);
  } else {
    // The object choice on the project's own variants, read from the project's folder (a project opened from
    // elsewhere than the projects' folder too); OK or a double click takes one.
    const TVCalcul* shown = fSession.Variant();
    TListeObjetsPV list(nullptr, 10, 0, shown != nullptr && shown->ObjPVType == pvVCalculMes ? pvVCalculMes : pvVCalcul);
    list.VariantsProjectFile = fSession.ProjectPath();
    list.NoObjet = std::max(start, 0) + 1;
    int result = mrCancel;
    {
      TChoixObjetPVForm form(this, list, kChoiceReturnsObject | kChoiceOKBtn | kChoiceCancelBtn, LoadChoiceTitle());
      form.OnDblClickClose = true;
      if (OnLoadChoice) QTimer::singleShot(0, &form, [this, &form] { OnLoadChoice(form); });
      result = form.Execute();
    }
    list.ObjetPVL.reset();  // the session reads the variant chosen itself
    const std::string name = result == mrOk ? list.GetNomFByFileNo(list.NoObjet) : std::string();
    for (size_t i = 0; i < files.size() && !name.empty(); ++i)
      if (SameTextTrimmed(NomFichSansChemin(files[i]), NomFichSansChemin(name))) chosen = static_cast<int>(i);
    lastNo = list.NoObjet;
  }
  // The variant shown is read again from its file too when chosen: what the user asked is what he gets.
  if (chosen < 0 || chosen >= static_cast<int>(files.size())) return;
  if (const tErrorRec r = fSession.SelectVariant(chosen); !r.HasNoFatalError()) {
    Tell(RQ(r.EMessage), mtWarning);
    return;
  }
  if (InitVar) InitVar->LastVCalcul = lastNo > 0 ? lastNo : chosen + 1;
  // The session keeps the results of the variant it ran only: a variant loaded has none to show.
  if (!fSession.HasResults()) {
    done(kResultLoadedWithout);
    return;
  }
  SetTextLanguage();
  FillGraphCombos();
  DrawGraphics();
  ShowFigures();
}

void TResultForm::OnSave() {
  const bool saved = SaveVariant ? SaveVariant() : fSession.Save().HasNoFatalError();
  if (saved) fSession.SetModified(false);
}

int TResultForm::CanClose() {
  // The bound controls read back first (Load comes here without OK's reading): an invalid one keeps the window.
  if (int id = TransferController().RestoreVariables(); id != 0 || (id = TransferController().FirstInvalidHidden()) != 0) {
    if (TTransferControl* c = TransferController().GetTransferControl(id)) {
      BringControlToView(c->Control());
      TransferController().RestoreVariable(c, false);
    }
    return mrNone;
  }
  TVCalcul* v = fSession.Variant();
  // The variant's own question after a run: the user may have said not to be asked again (he saves later), and
  // eliminations made in the comparison with measured data are offered for saving after a No.
  if (v != nullptr && fSession.Modified() && fSession.HasResults() && v->VariantSaveMessage() == mrYes) {
    OnSave();
    if (fSession.Modified()) return mrNone;  // not saved: the window stays open, the message said why
  }
  // Eliminations kept in the measured data live in that file's flags: saved where the user says (the file as read,
  // or another), else given up knowingly.
  if (v != nullptr && v->DataElimSaveMessage() == mrYes)
    (void)SaveObjPVDialog(*v->MeteoSimul, this, 150, QString(), QString::fromStdString(ObjPVTypeDir(pvMeteo)),
                          OnSaveMeasuredData, QString::fromStdString(v->MeteoSimul->SaveObjComment(true, false)));
  if (v != nullptr && v->MeteoSimul) v->MeteoSimul->ResetModifVal();
  return kResultClosed;
}

namespace {

// The graph panels' sizes kept in the preferences: the top panel's height, the first and third images' widths.
constexpr const char* kPanelSizeKeys[] = {"Image1Height", "Image1Width", "Image3Width"};
constexpr int kPanelSizeDefaults[] = {290, 496, 496};

}  // namespace

void TResultForm::LoadUIPrefsItems(const TUIPrefs& aPrefs) {
  // The window has its size here: a kept size takes its share of its splitter, the other part the rest.
  const std::array<QSplitter*, 3> splitters{fVertical, fTop, fBottom};
  for (size_t i = 0; i < splitters.size(); ++i) {
    const int kept = aPrefs.Integer(PrefSection(), QLatin1String(kPanelSizeKeys[i]), kPanelSizeDefaults[i]);
    const QList<int> now = splitters[i]->sizes();
    if (kept <= 0 || now.size() != 2) continue;
    const int total = now[0] + now[1];
    splitters[i]->setSizes({std::min(kept, total), std::max(total - kept, 0)});
  }
  const TGraphPrefs prefs = GraphPrefsOf(Kind());
  for (int i = 0; i < 4; ++i) {
    fPlotDef[static_cast<size_t>(i)] = prefs.Defaults[static_cast<size_t>(i)];
    if (prefs.Prefix.empty()) continue;
    const int stored = aPrefs.Integer(PrefSection(), RQ(prefs.Prefix) + QStringLiteral("PlotDef%1").arg(i + 1), -1);
    if (AcceptedGraphValue(stored)) fPlotDef[static_cast<size_t>(i)] = static_cast<tPlotDefault>(stored);
  }
}

void TResultForm::SaveUIPrefsItems(TUIPrefs& bPrefs) const {
  const std::array<const QSplitter*, 3> splitters{fVertical, fTop, fBottom};
  for (size_t i = 0; i < splitters.size(); ++i)
    bPrefs.SetInteger(PrefSection(), QLatin1String(kPanelSizeKeys[i]), splitters[i]->sizes().value(0));
  const TGraphPrefs prefs = GraphPrefsOf(Kind());
  if (prefs.Prefix.empty()) return;
  for (int i = 0; i < 4; ++i)
    bPrefs.SetInteger(PrefSection(), RQ(prefs.Prefix) + QStringLiteral("PlotDef%1").arg(i + 1),
                      static_cast<int>(fPlotDef[static_cast<size_t>(i)]));
}

}  // namespace tarvik::ui
