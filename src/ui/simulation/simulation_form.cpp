#include "ui/simulation/simulation_form.h"

#include <algorithm>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "meteo/meteo.h"
#include "project/variant/vcalcul.h"
#include "util/files/file_ops.h"
#include "ui/framework/button_row.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/simulation/hourly_values_form.h"
#include "ui/simulation/simulation_batch.h"
#include "ui/tools/batch_simul_form.h"
#include "ui/tools/ageing_form.h"
#include "ui/tools/optimization_form.h"

namespace tarvik::ui {

namespace {
QString SimQ(const std::string& aText) { return QString::fromStdString(aText); }
}  // namespace

TSimulationForm::TSimulationForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("SimulationForm")), fVariant(&bVariant) {
  setObjectName(QStringLiteral("TSimulationForm"));
  SetHelpScreen(bVariant.ObjPVType == pvVCalculMes ? kSimulationMesHelpTopic : kSimulationHelpTopic);
  auto* layout = new QVBoxLayout(this);

  // ---- What will be simulated ----
  auto* input = new QGroupBox(this);
  input->setObjectName(QStringLiteral("ProjectGroupB"));
  SetCaption(input, {"SimulationParams", toCapital});
  auto* grid = new QGridLayout(input);
  fComment = AddEditRow(grid, 0, {"Variant", toCapital}, {}, QStringLiteral("CommentEdit"), 40);
  grid->addWidget(fComment, 0, 1, 1, 6);
  fProject = AddRow(grid, 1, {"Project_", toCapital}, new QLabel(input), {}, QStringLiteral("ProjectVLabel"));
  fSite = AddRow(grid, 2, {"Site", toCapital}, new QLabel(input), {}, QStringLiteral("SiteVLabel"));
  fSystem = AddRow(grid, 3, {"SystemLong", toCapital}, new QLabel(input), {}, QStringLiteral("SystemVLabel"));
  fHorizon = AddRow(grid, 4, {"Horizon", toCapital}, new QLabel(input), {}, QStringLiteral("HorizonVLabel"));
  for (int i = 0; i < 4; ++i) {
    for (auto [line, col, side] : {std::tuple{&fLeft[i], 0, "L"}, std::tuple{&fRight[i], 4, "R"}}) {
      const QString n = QStringLiteral("Par%1%2").arg(i + 1).arg(QLatin1String(side));
      line->Caption = new QLabel(input);
      line->Caption->setObjectName(n + QStringLiteral("Label"));
      line->Value = new QLabel(input);
      line->Value->setObjectName(n + QStringLiteral("VLabel"));
      line->Unit = new QLabel(input);
      line->Unit->setObjectName(n + QStringLiteral("ULabel"));
      grid->addWidget(line->Caption, 5 + i, col);
      grid->addWidget(line->Value, 5 + i, col + 1, Qt::AlignRight);
      grid->addWidget(line->Unit, 5 + i, col + 2);
    }
  }
  grid->setColumnMinimumWidth(3, 24);
  layout->addWidget(input);

  // ---- Definitions made before a run ----
  auto* tools = new QGroupBox(this);
  tools->setObjectName(QStringLiteral("PreliminaryGroupB"));
  SetCaption(tools, {"AdvancedTools", toCapital});
  auto* toolGrid = new QGridLayout(tools);
  auto* info = new QLabel(tools);
  info->setObjectName(QStringLiteral("SimulprelimInfoLabel"));
  info->setWordWrap(true);
  fPrelimInfo = info;  // two texts in one: SetTextLanguage
  toolGrid->addWidget(info, 0, 0, 1, 3);
  auto* helpTools = new QPushButton(tools);
  helpTools->setObjectName(QStringLiteral("HelpPrelimBtn"));
  SetCaption(helpTools, {"UiHelp", toCapital});
  connect(helpTools, &QPushButton::clicked, this, [this] { WHelp(kSimulationToolsHelpTopic); });
  toolGrid->addWidget(helpTools, 0, 3);
  fHourlyBtn = ToolButton("SimulValHorBtn", "HourlyDataStorage");
  fSpecialGraphsBtn = ToolButton("SimulPlotBtn", {"SpecialGraphs", toCapital});
  fOutputFileBtn = ToolButton("SimulFichBtn", {"OutputFile", toCapital});
  fComparisonsBtn = ToolButton("ComparisonsBtn", {"Comparisons", toCapital});
  fBatchBtn = ToolButton("BatchSimulBtn", {"BatchSimulation", toCapital});
  fOptimizationBtn = ToolButton("OptimizToolBtn", {"OptimizationTool", toCapital});
  fAgeingBtn = ToolButton("AgingToolBtn", "AgingToolBtn");
  int n = 0;
  for (QPushButton* b : {fHourlyBtn, fSpecialGraphsBtn, fOutputFileBtn, fComparisonsBtn, fBatchBtn, fOptimizationBtn,
                         fAgeingBtn}) {
    toolGrid->addWidget(b, 1 + n / 4, n % 4);
    ++n;
  }
  connect(fHourlyBtn, &QPushButton::clicked, this, [this] { OnHourlyValues(); });
  // The special graphs take the simulation's dates where they have none of their own.
  connect(fSpecialGraphsBtn, &QPushButton::clicked, this, [this] {
    if (!OpenSpecialGraphs) return;
    OnTool(true, [this](QWidget* aParent, TVCalcul& bVariant) {
      SetSpecialGraphsDates(bVariant);
      OpenSpecialGraphs(aParent, bVariant);
    });
  });
  connect(fOutputFileBtn, &QPushButton::clicked, this, [this] { OnTool(true, OpenOutputFile); });
  connect(fComparisonsBtn, &QPushButton::clicked, this, [this] { OnTool(true, OpenComparisons); });
  // The batch and the optimisation scans of the variant: their dialogs keep what they make in the variant.
  connect(fBatchBtn, &QPushButton::clicked, this, [this] {
    OnTool(true, [this](QWidget* aParent, TVCalcul& aVariant) {
      TBatchSimulForm dlg(aParent, aVariant, BatchFolderOrDefault());
      dlg.Execute();
    });
  });
  connect(fOptimizationBtn, &QPushButton::clicked, this, [this] {
    OnTool(true, [this](QWidget* aParent, TVCalcul& aVariant) {
      TOptimizationToolForm dlg(aParent, aVariant);
      if (SaveVariant) dlg.SaveVariant = [this] { (void)SaveFromTool(); };
      dlg.Execute();
    });
    // The tool may have made another variant the dashboard's current one.
    TakeCurrentVariant();
  });
  // The ageing tool works on the results of the last run, not on this dialog's entries: it reads nothing back.
  connect(fAgeingBtn, &QPushButton::clicked, this, [this] {
    OnTool(false, [this](QWidget* aParent, TVCalcul& aVariant) {
      (void)TAgingToolForm::Run(aParent, aVariant, [this](TAgingToolForm& aDlg) {
        if (SaveVariant) aDlg.SaveVariant = [this] { return SaveFromTool(); };
        aDlg.VariantSaved = [this](const std::string& aFileName) {
          if (AgedVariantSaved) AgedVariantSaved(aFileName);
        };
        // Unsaved: the project's changes or this dialog's own, not yet flagged.
        aDlg.VariantNeedsSaving = [this] {
          return (ProjectNeedsSaving && ProjectNeedsSaving()) || fToolEdited ||
                 SimulationVariantEdited(fOpening, *fVariant);
        };
        if (OnAgeingDialog) OnAgeingDialog(aDlg);
      });
    });
  });
  layout->addWidget(tools);

  // ---- Output file ----
  fOutputGroup = new QGroupBox(this);
  fOutputGroup->setObjectName(QStringLiteral("OutputFileGroupB"));
  SetCaption(fOutputGroup, {"OutputFile", toCapital, QStringLiteral(" .csv")});
  auto* outLayout = new QHBoxLayout(fOutputGroup);
  fOutputCheck = new QCheckBox(fOutputGroup);
  fOutputCheck->setObjectName(QStringLiteral("OutputCheckB"));
  SetCaption(fOutputCheck, {"EnableOutputFile", toCapital});
  outLayout->addWidget(fOutputCheck);
  layout->addWidget(fOutputGroup);

  // ---- Simulation dates ----
  auto* dates = new QGroupBox(this);
  dates->setObjectName(QStringLiteral("SimulationGroupBox"));
  SetCaption(dates, {"SimulationDates", toCapital});
  auto* dateGrid = new QGridLayout(dates);
  auto* datesInfo = new QLabel(dates);
  datesInfo->setObjectName(QStringLiteral("SimulDatesInfo"));
  datesInfo->setWordWrap(true);
  SetCaption(datesInfo, {"SimulDatesInfo", toCapital});
  dateGrid->addWidget(datesInfo, 0, 0, 1, 4);
  fGenericYear = new QLabel(dates);
  fGenericYear->setObjectName(QStringLiteral("Year1990InfoLabel"));
  fGenericYear->setWordWrap(true);
  SetCaption(fGenericYear, {"GenericYearInfo", toCapital});
  dateGrid->addWidget(fGenericYear, 1, 0, 1, 4);
  auto datePicker = [&](const char* aName) {
    auto* d = new QDateEdit(dates);
    d->setObjectName(QLatin1String(aName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  fBegin = AddRow(dateGrid, 2, "From_Masc", datePicker("DebSimulDateTimeP"), {}, QStringLiteral("DebSimulDateTimeP"));
  fBeginDefault = new QCheckBox(dates);
  fBeginDefault->setObjectName(QStringLiteral("BegCheckB"));
  SetCaption(fBeginDefault, {"MeteoBeginning", toCapital});
  dateGrid->addWidget(fBeginDefault, 2, 3);
  fEnd = AddRow(dateGrid, 3, "UpTo_Masc", datePicker("FinSimulDateTimeP"), {}, QStringLiteral("FinSimulDateTimeP"));
  fEndDefault = new QCheckBox(dates);
  fEndDefault->setObjectName(QStringLiteral("EndCheckB"));
  SetCaption(fEndDefault, {"MeteoEnd", toCapital});
  dateGrid->addWidget(fEndDefault, 3, 3);
  layout->addWidget(dates);

  // ---- Batch mode: the parameter file the next run takes its lines from ----
  fBatchGroup = new QGroupBox(this);
  fBatchGroup->setObjectName(QStringLiteral("BatchModeGroupB"));
  SetCaption(fBatchGroup, {"BatchModeParameterFile", toCapital});
  auto* batchLayout = new QHBoxLayout(fBatchGroup);
  fBatchFile = new QLabel(fBatchGroup);
  fBatchFile->setObjectName(QStringLiteral("BatchParamFileLabel"));
  fBatchFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  batchLayout->addWidget(fBatchFile, 1);
  fOpenBatchFolder = new QPushButton(fBatchGroup);
  fOpenBatchFolder->setObjectName(QStringLiteral("OpenInExpPngBitBtn"));
  SetCaption(fOpenBatchFolder, {"WksOpenDirInExplorer", toCapital});
  connect(fOpenBatchFolder, &QPushButton::clicked, this, [this] {
    const std::string folder = BatchFolderOrDefault();
    if (OpenFolder)
      OpenFolder(folder);
    else
      (void)ExploreDir(folder);
  });
  batchLayout->addWidget(fOpenBatchFolder);
  layout->addWidget(fBatchGroup);
  layout->addStretch(1);

  // ---- Buttons ----
  AddButtonRow(layout, brHelp);
  fOverviewBtn = ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), "SystemOverview", [this] {
    if (!ReadBack()) return;
    // The window stands over this dialog while it is open, then goes back beside the dashboard.
    TSummaryForm::ShowSummary(this);
  });
  // Hidden for the systems without an overview (stand-alone, pumping), it keeps its place: the buttons beside it
  // stand where the user finds them for every variant, and Enter's Simulation never where Close is for another.
  QSizePolicy overviewPolicy = fOverviewBtn->sizePolicy();
  overviewPolicy.setRetainSizeWhenHidden(true);
  fOverviewBtn->setSizePolicy(overviewPolicy);
  fResultsBtn = ButtonRow()->AddButton(QStringLiteral("ResultsBtn"), {"Results", toCapital}, [this] { OnResults(); });
  fSimulationBtn = ButtonRow()->AddButton(QStringLiteral("SimulationBtn"), {"Simulation", toCapital}, [this] { OnSimulation(); });
  fCloseBtn = ButtonRow()->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  setMinimumSize(700, 600);
  fSimulationBtn->setDefault(true);
  fSimulationBtn->setAutoDefault(true);
  TransferController().OnVariableChanged = [this] { Refresh(); };
}

QPushButton* TSimulationForm::ToolButton(const char* aName, const TTextKey& aKey) {
  auto* b = new QPushButton(this);
  b->setObjectName(QLatin1String(aName));
  SetCaption(b, aKey);
  return b;
}

void TSimulationForm::OnExecute() {
  PrepareVariantForSimulation(*fVariant);
  // Taken after the preparation: results dropped there are the dialog's doing, no edit of the user's.
  fOpening = SimulationOpening(*fVariant);
  // Bound through the variant pointer: the results window and the optimisation tool may make another variant
  // current, which the dialog then takes as its own.
  TransferController().AddRecString(
      kSimCommentId, 80, [this] { return fVariant->Comment; }, [this](const std::string& a) { fVariant->Comment = a; },
      fComment);
  const TMeteo* meteo = fVariant->GetMeteoEff();
  const TDate first = meteo != nullptr ? meteo->DateDebF : kDefaultDate;
  const TDate last = meteo != nullptr ? meteo->DateFinF : kLatestDate;
  auto* beg = TransferController().AddRecDate(
      kSimDateDebId, [this] { return fVariant->DateDebSPrev; }, [this](TDate d) { fVariant->DateDebSPrev = d; }, fBegin,
      first, last);
  TransferController().SetDefault(beg, fBeginDefault, first);
  auto* fin = TransferController().AddRecDate(
      kSimDateFinId, [this] { return fVariant->DateFinSPrev; }, [this](TDate d) { fVariant->DateFinSPrev = d; }, fEnd,
      first, last);
  TransferController().SetDefault(fin, fEndDefault, last);
  TransferController().AddRecBit<int32_t>(
      kSimOutputFileId, kVCBitSimulFich, [this] { return fVariant->Calcul; },
      [this](int32_t a) { fVariant->Calcul = a; }, fOutputCheck);
  ShowSummary();
  EnableTools();
}

void TSimulationForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("Simulation", toCapital) + QStringLiteral(", ") + UiText("Variant", toCapital) + QStringLiteral("  \"") +
                 SimQ(fVariant->Comment) + QStringLiteral("\""));
  if (fPrelimInfo != nullptr)
    fPrelimInfo->setText(UiText("OptionalFurtherDefinitions", toCapital) + QLatin1Char(' ') +
                         UiText("ForRefinedDataAnalysis"));
  if (fProject != nullptr) ShowSummary();
  if (fHourlyBtn != nullptr) EnableTools();
}

void TSimulationForm::ShowSummary() {
  const TSimulationSummary s = SimulationSummary(*fVariant);
  fProject->setText(SimQ(s.Project));
  fProject->setToolTip(SimQ(s.Project));
  fSite->setText(SimQ(s.Site));
  fSystem->setText(SimQ(s.System));
  fHorizon->setText(SimQ(s.Horizon));
  for (int i = 0; i < 4; ++i) {
    for (auto [line, src] : {std::pair{&fLeft[i], &s.Left[i]}, std::pair{&fRight[i], &s.Right[i]}}) {
      line->Caption->setText(SimQ(src->Caption));
      line->Value->setText(SimQ(src->Value));
      line->Unit->setText(SimQ(src->Unit));
    }
  }
  fGenericYear->setVisible(s.GenericYear);
}

void TSimulationForm::EnableTools() {
  const TSimulationToolRules r = SimulationToolRules(*fVariant);
  // A tool's button says why it is off: the variant does not allow it, or the program has not its dialog yet.
  auto set = [](QPushButton* aButton, bool aAllowed, bool aBuilt, const char* aWhyNot) {
    aButton->setEnabled(aAllowed && aBuilt);
    aButton->setToolTip(!aAllowed ? UiText(aWhyNot) : !aBuilt ? UiText("UiSimToolNotAvailable") : QString());
  };
  set(fHourlyBtn, true, true, "");
  set(fSpecialGraphsBtn, true, static_cast<bool>(OpenSpecialGraphs), "");
  set(fOutputFileBtn, true, static_cast<bool>(OpenOutputFile), "");
  set(fComparisonsBtn, r.Comparisons, static_cast<bool>(OpenComparisons), "UiSimOnlyMeasuredVariant");
  set(fBatchBtn, r.Batch, true, "UiSimOnlyOrdinaryVariant");
  set(fOptimizationBtn, r.Optimization, true, "UiSimNoOptimizableParameter");
  set(fAgeingBtn, r.Ageing, true, "UiSimNoAgeingForBattery");
  fOutputGroup->setEnabled(r.OutputFile);
  fOverviewBtn->setVisible(r.SystemOverview);
  const std::string batchFile = SimulationBatchFile(*fVariant);
  fBatchGroup->setVisible(!batchFile.empty());
  fBatchFile->setText(SimQ(batchFile));
  fResultsBtn->setEnabled(r.Results && static_cast<bool>(ShowResults));
}

void TSimulationForm::Refresh() {
  // Dates typed outside the meteo data (an end before the beginning) are brought back, and the user told.
  if (LimitSimulationDates(*fVariant))
    UiMessages().Tell(this, SimQ(SimulationDatesMessage(*fVariant)), UiText("Error", toCapital), mtWarning);
  ShowSummary();
  EnableTools();
  TransferController().StoreVariables();
}

bool TSimulationForm::ReadBack() {
  const int id = TransferController().RestoreVariables();
  if (id != 0) {
    FocusTransferControl(id);
    return false;
  }
  return true;
}

void TSimulationForm::FlagEdit() {
  if (fEditFlagged) return;
  fEditFlagged = true;
  fEdited = SimulationVariantEdited(fOpening, *fVariant);
  if (fEdited) fVariant->SetObjectEdited();
}

int TSimulationForm::CanClose() {
  FlagEdit();
  return mrOk;
}

void TSimulationForm::OnSimulation() {
  if (!ReadBack()) return;
  FlagEdit();
  // Measured plane-of-array irradiance is transposed back by Hay's model for this run only: the user's choice
  // comes back afterwards whatever the run did.
  const int32_t prefs = InitVar ? InitVar->Calcul : 0;
  const TMeteo* meteo = fVariant->GetMeteoEff();
  if (InitVar && meteo != nullptr && meteo->isPOAMeasured()) InitVar->SetHay();
  int results = mrOk;
  // No to the batch leaves the batch mode: the run is then an ordinary one, with its own questions.
  if (fVariant->IsBatchModeActivated() &&
      !UiMessages().Ask(this, UiText("BatchModeActivated", toCapital), UiText("Info", toCapital)))
    fVariant->DeactivateBatchMode();
  if (fVariant->IsBatchModeActivated()) {
    fRunStarted = true;
    RecordSimulationStart(*fVariant, true);
    RunBatch();
  } else if (AskBeforeRun(*fVariant)) {
    fRunStarted = true;
    RecordSimulationStart(*fVariant, false);
    if (RunVariant) results = RunVariant();
  }
  if (InitVar) InitVar->Calcul = prefs;
  done(results == mrSimulationResults ? mrSimulationResults : mrOk);
}

std::string TSimulationForm::BatchFolderOrDefault() const { return BatchFolder.empty() ? UserBatchDir() : BatchFolder; }

// The batch runs on the progress window's worker, not on the engine's simulation thread (MakeBatchRun gives that
// thread the same body): the window, in the desktop layer, shows the batch's and the line's progress and asks
// before it aborts, which the engine's thread cannot.
void TSimulationForm::RunBatch() {
  TVariantBatchOutcome outcome;
  TThreadProgressForm progress(this, UiText("UiSimBatch"));
  if (OnBatchProgress) OnBatchProgress(progress);
  const int threads = BatchThreads > 0                          ? BatchThreads
                      : InitVar && !InitVar->EnableMultiThreading ? 1
                                                                  : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int result = progress.Run(
      [&](TProgressSink& aSink) {
        TVariantBatchRun run;
        run.Folder = BatchFolderOrDefault();
        run.Threads = threads;
        run.AbortRequested = [&aSink] { return aSink.AbortRequested(); };
        run.Progress = [&aSink](double aBatch, double aLine, const std::string& aText) {
          return aSink.Update2(aLine, aBatch, aText);
        };
        // The variant is only read: the lines run on the batch's own copies.
        outcome = RunVariantBatch(*fVariant, run);
        return !outcome.Exec.Result.HasFatalError();
      },
      true, true);
  if (result == trAborted && !outcome.Told) outcome.Exec.Result.SetError(efBTM_BatchAbortedByUser, {});
  // The batch's own boxes have told how it ended; what is left is a batch that could not start, or the reports
  // of its lines that could not be written.
  const std::string text = VariantBatchMessage(outcome);
  if (text.empty()) return;
  const bool failed = !outcome.Told && !outcome.Aborted() && result != trAborted;
  UiMessages().Tell(this, SimQ(text), UiText(failed ? "Error" : "Warning", toCapital), failed ? mtError : mtWarning);
}

void TSimulationForm::OnResults() {
  if (!ReadBack()) return;
  FlagEdit();
  const int results = ShowResults ? ShowResults(this) : mrOk;
  TakeCurrentVariant();
  (void)LimitSimulationDates(*fVariant);
  TransferController().StoreVariables();
  done(results == mrSimulationResults ? mrSimulationResults : mrOk);
}

void TSimulationForm::TakeCurrentVariant() {
  TVCalcul* current = CurrentVariant ? CurrentVariant() : nullptr;
  if (current == nullptr || current == fVariant) return;
  fVariant = current;
  // What the dialog compares at closing is the new variant's as it came.
  fOpening = SimulationOpening(*fVariant);
  fEditFlagged = false;
}

void TSimulationForm::reject() {
  // Escape and the close box close as Close does: the entries are kept.
  accept();
}

void TSimulationForm::OnHourlyValues() {
  if (!ReadBack()) return;
  if (OpenHourlyValues) {
    OpenHourlyValues(*fVariant);
  } else {
    THourlyValuesForm form(this, *fVariant);
    form.Execute();
  }
  Refresh();
}

void TSimulationForm::OnTool(bool aReadBack, const std::function<void(QWidget*, TVCalcul&)>& aOpener) {
  if (!aOpener || (aReadBack && !ReadBack())) return;
  // The batch, scans and ageing study a tool keeps in the variant are an edit of it, to be saved with the project
  // (none of them shows in what the dialog compares), unless the tool saved the variant itself.
  const auto blocks = [this] {
    return std::vector<std::vector<std::string>>{fVariant->BatchSimul.Lines, fVariant->OptimizationScans.Lines,
                                                 fVariant->AgingTool.Lines};
  };
  const auto before = blocks();
  fSavedInTool = false;
  aOpener(this, *fVariant);
  if (!fSavedInTool && blocks() != before) fToolEdited = true;
  Refresh();
}

bool TSimulationForm::SaveFromTool() {
  if (!SaveVariant || !SaveVariant()) return false;
  // Saved: nothing of this dialog's is left unsaved.
  fOpening = SimulationOpening(*fVariant);
  fToolEdited = false;
  fSavedInTool = true;
  return true;
}

}  // namespace tarvik::ui
