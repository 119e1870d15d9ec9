#include "simulation/engine/batch_exec.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "tarvik/build_info.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simvars/par_simul.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/side_by_side.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_fich_writer.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

struct TBatchExecution::TLine {
  int Index = 0;  // the table's line
  std::string Ident;
  std::shared_ptr<TProjet> Projet;
  std::unique_ptr<TVCalcul> Work;
  TVariantRunSource Source;
  TErrorList Errors;
  bool Simulate = false;
  bool Aborted = false;
};

namespace {

// The abort of the batch reaches each run through its progress protocol.
struct TAbortWatch {
  std::atomic<bool>* Flag = nullptr;
  const std::function<bool()>* Asked = nullptr;
  TProgressState Check(double, double, const std::string&, const std::string&) {
    if (!Flag->load() && Asked != nullptr && *Asked && (*Asked)()) Flag->store(true);
    return Flag->load() ? prsAbort : prsContinue;
  }
};

std::string FatalMessages(const TErrorList& aList, int aMax, std::string_view aSepar) {
  std::string out;
  int n = 0;
  for (int i = 1; i <= aList.Count() && n < aMax; ++i) {
    const tErrorRec r = aList.GetError(i);
    if (!r.HasFatalError()) continue;
    if (n++ > 0) out += aSepar;
    out += r.EMessage;
  }
  return out;
}

}  // namespace

TBatchExecution::TBatchExecution(const TVCalcul& aVariant, const TBatchSimul& aSettings) {
  fProjet = std::make_shared<TProjet>(false);
  if (aVariant.Projet) {
    fProjet->CopyInst(*aVariant.Projet);
    fProjet->NomF = aVariant.Projet->NomF;
    fProjet->CheminS = aVariant.Projet->CheminS;
  }
  fVCalcul = std::make_unique<TVCalcul>(fProjet);
  fVCalcul->CopyInst(aVariant);
  fVCalcul->Projet = fProjet;
  fVCalcul->NomF = aVariant.NomF;
  fVCalcul->CheminS = aVariant.CheminS;
  // The lines write no hourly file unless their own column names one: a file of the variant itself, written by
  // every line, would be replaced line after line.
  fVCalcul->SetBit(kVCBitSimulFich, false);
  fSettings.CopyInst(aSettings);
  // The components the variant names, read once (from the workspace, else beside the project): the lines' copies
  // carry them, and the checks before each run see them.
  if (TMainArray* array = fVCalcul->GetMainArray(); array != nullptr && array->NSubArrays() > 0)
    (void)ReadArrayComponents(*array, fProjet->CheminS);
  // The meteo hours too: every line's project copy carries them instead of each line reading the file.
  LoadProjectMeteo(*fProjet, fVCalcul.get());
}

TBatchExecution::~TBatchExecution() = default;

void TBatchExecution::VerifBeforeSimul(const TProjet* aProjet, TVCalcul& aVariant, TErrorList& bErrors) {
  if (bErrors.HasNoFatalError() && aProjet != nullptr) {
    tErrorRec rec = aProjet->VerifProjet(0, 0);
    bErrors.AddAndClear(rec);
  }
  // A line that changed the number of rows asks for the scene to be built again, its tables freed: the run then
  // computes them (a missing table is no error here).
  if (auto* scene = dynamic_cast<TShdScene*>(aVariant.ShdScene.get());
      bErrors.HasNoFatalError() && scene != nullptr && scene->SimulUses(TSceneShading::Linear) &&
      ((scene->Calcul >> shd_scene_bits::kRebuild) & 1u) != 0) {
    tErrorRec rec = scene->ConstruitScene(17);
    if (rec.ErrCode != ewSHD_TableNotComputed) bErrors.AddAndClear(rec);
  }
  if (bErrors.HasNoFatalError()) {
    tErrorRec rec = aVariant.VerifVCalcul(tErrOptions{eoDistFields}, ecNone);
    bErrors.AddAndClear(rec);
  }
  bErrors.RemoveDuplicates();
}

void TBatchExecution::PrepareLine(TLine& bLine) {
  {
    std::lock_guard lock(fTableMutex);
    bLine.Ident = fTable.GetSIMIdent(bLine.Index);
  }
  WriteLogMsg("*** Batch execution of line\r\n" + bLine.Ident, "TSimulationForm", "RunBatch", ltNorm);
  // A file cut inside its last line: the values it lost would be the variant's own, a run nobody asked for.
  if (fTable.IsLineCut(bLine.Index)) {
    tErrorRec cut;
    cut.SetError(efGEN_Err, {}, bLine.Ident + ": the parameter file ends inside this line, before its last parameter: not run");
    bLine.Errors.AddAndClear(cut);
    return;
  }
  // The line's own project and variant: a site change or any parameter stays with this line.
  bLine.Projet = std::make_shared<TProjet>(false);
  bLine.Projet->CopyInst(*fProjet);
  bLine.Projet->NomF = fProjet->NomF;
  bLine.Projet->CheminS = fProjet->CheminS;
  bLine.Work = std::make_unique<TVCalcul>(bLine.Projet);
  bLine.Work->CopyInst(*fVCalcul);
  bLine.Work->Projet = bLine.Projet;
  bLine.Work->NomF = fVCalcul->NomF;
  bLine.Work->CheminS = fVCalcul->CheminS;
  if (TMainArray* array = bLine.Work->GetMainArray(); array != nullptr && array->NSubArrays() > 0) {
    tErrorRec rec = ReadArrayComponents(*array, bLine.Projet->CheminS);
    bLine.Errors.AddAndClear(rec);
  }
  bLine.Work->SetBit(kVCBitBatchUsed, true);
  {
    // The settings mark the parameters they apply and the table takes the line's shown values; a site or meteo
    // column reads the workspace's lists: one line at a time.
    std::lock_guard lock(fTableMutex);
    (void)fSettings.SetParameters(bLine.Index, fTable, bLine.Work.get(), bLine.Errors);
  }
  bLine.Work->SetOptimizedSimul(fOptimizedSimul);
  VerifBeforeSimul(bLine.Work->Projet.get(), *bLine.Work, bLine.Errors);
  if (!bLine.Errors.HasNoFatalError()) return;
  tErrorRec rec = PrepareVariantRun(*bLine.Work, bLine.Source, fShareHistos ? &fHistos : nullptr);
  if (bLine.Source.Objects.VarList == nullptr && rec.HasNoFatalError())
    rec.SetError(efSIM_InitSimulData, {}, "variant", "no variables");
  if (fShareDiffuse) bLine.Source.Objects.DiffuseShare = &fDiffuse;
  bLine.Errors.AddAndClear(rec);
  if (bLine.Errors.HasNoFatalError()) PrepareLineOutputFile(bLine);
  bLine.Simulate = bLine.Errors.HasNoFatalError();
}

void TBatchExecution::PrepareLineOutputFile(TLine& bLine) {
  if (!bLine.Work->isSimulFichDefined()) return;
  tErrorRec rec = PrepareVariantOutputFile(*bLine.Work, bLine.Source, fOutputFolder, build_info::kVersion);
  if (rec.HasErrorOrWarning()) {
    bLine.Errors.AddAndClear(rec);
    return;
  }
  TSimulFich* def = bLine.Source.OutputFile.get();
  if (def == nullptr) return;
  // A file named by an earlier line too is written under this line's name beside it: never by two runs at once,
  // nor over the other line's.
  if (fSharedOutputLines.count(bLine.Index) != 0) {
    const std::filesystem::path name(def->NomFichWr);
    const std::string own = name.stem().string() + "_" + bLine.Ident + name.extension().string();
    tErrorRec w;
    w.SetError(ewGEN_Warning, {}, "the hourly file " + def->NomFichWr + " is named by an earlier line: written as " + own);
    bLine.Errors.AddAndClear(w);
    def->NomFichWr = own;
  }
}

void TBatchExecution::FindSharedOutputFiles() {
  fSharedOutputLines.clear();
  if (!fTable.ContainsUserPar(piHourlyFile)) return;
  std::set<std::string> named;
  for (int l : fTable.SIMLines()) {
    const std::string name = UpperCaseStr(NomFichSansChemin(TrimSpaces(fTable.GetUserPar(piHourlyFile, l))));
    if (!name.empty() && !named.insert(name).second) fSharedOutputLines.insert(l);
  }
}

void TBatchExecution::RunLine(TLine& bLine, const TDoubleProgressEvent* aProgress) {
  if (!bLine.Simulate) return;
  bLine.Source.Objects.BatchMode = true;
  TVariantRun run(bLine.Source.Objects);
  TSimulation sim(run);
  TAbortWatch watch{&fAbort, &fAbortRequested};
  sim.SetDoubleProgressHandler(TDoubleProgressEvent(&watch, &TAbortWatch::Check));
  if (aProgress != nullptr) sim.SetDoubleProgressHandler(*aProgress);
  const tErrorRec rec = sim.ExecSimulation(bLine.Ident);
  for (int i = 1; i <= run.ErrorList().Count(); ++i) bLine.Errors.Add(run.ErrorList().GetError(i));
  if (rec.ErrCode == efSIM_SimulAborted) {
    bLine.Aborted = true;
    bLine.Errors.Add(rec);
    // The line gets no results: neither does it leave the hourly file it had begun (a batch run keeps it open
    // until here).
    if (TSimulFichWriter* file = run.OutputFile(); file != nullptr) file->Abort();
    // Where the run stopped: the hour the list had reached.
    const TVarSimulList* list = bLine.Source.Objects.VarList;
    WriteLogMsg(bLine.Ident + ": simulation aborted by the user: DateSim = " +
                    (list != nullptr ? DateStr(list->DateSim, "dd/mm/yy hh:nn") : std::string("-")),
                "TSimulationForm", "ExecBatchStep", ltNorm);
  } else if (rec.HasNoErrorOrWarning()) {
    WriteLogMsg("Simulation for " + bLine.Ident + " terminated", "TSimulationForm", "ExecBatchStep", ltNorm);
  } else {
    bLine.Errors.Add(rec);
  }
}

void TBatchExecution::FinishLine(TLine& bLine, TErrorList& bBatchErrors) {
  if (bLine.Aborted) {
    // No values, no error text: the line is as if not run.
    for (int i = 1; i <= bLine.Errors.Count(); ++i) bBatchErrors.Add(bLine.Errors.GetError(i));
    return;
  }
  if (bLine.Simulate && bLine.Errors.HasNoFatalError()) {
    std::lock_guard lock(fTableMutex);
    // The battery's voltage and capacity follow from the system: shown as the run used them.
    for (tParIdent p : {piUnivBattVolt, piUnivBattCapa}) {
      if (!fTable.ContainsUserPar(p)) continue;
      TParSimul* par = fTable.ParSimul(p);
      (void)bLine.Work->GetParSimul(par);
      fTable.SetUserPar(p, bLine.Index, par->ValueGlobStr());
    }
    TVarSimulList& L = *bLine.Source.Objects.VarList;
    for (TVarIdent v : fTable.ResultVars()) {
      if (!L.Contains(v)) continue;
      const tUnitVarType type = L.VarType(v);
      const tUnitIdent unit = ResultUnit(type);
      const double value = L.ValueN(v, 14, vaYear, unit, 1.0);
      const uint8_t decimals = type == tUnitVarType::vtFactor ? 4 : 3;
      fTable.SetResultVar(v, bLine.Index, TrimSpaces(ReStrSignif(value, 0, 4, decimals)));
    }
  }
  // The line's variant saved: every line (save mode 3), or the lines whose save column says yes. Under a new
  // free name unless the settings overwrite the variant's file.
  // A line whose run itself failed is saved all the same: its variant holds the line's parameters, which is what
  // the user looks into to find why.
  if (bLine.Simulate && (fSettings.GetSaveMode() == 3 || bLine.Work->GetModifBit(8))) {
    bLine.Work->RAZModifBit(8);
    if (fSettings.GetSaveAs() <= 1) bLine.Work->NomF = bLine.Work->GetNextVCName();
    tErrorRec rec = bLine.Work->WriteObj(bLine.Work->NomF, bLine.Work->CheminS);
    bLine.Errors.AddAndClear(rec);
  }
  {
    std::lock_guard lock(fTableMutex);
    fTable.SetErrorMess(bLine.Index, SeparsToComma(bLine.Errors.AllMessages(", ")));
  }
  // A line whose run failed has no results to report.
  if (fSettings.SavePdfReport && fPrintLineReport && bLine.Simulate && bLine.Errors.HasNoFatalError() &&
      bLine.Source.Objects.VarList != nullptr)
    fPrintLineReport(bLine.Ident, *bLine.Work, bLine.Source.Objects, *bLine.Source.Objects.VarList);
  if (!bLine.Errors.HasNoFatalError())
    bBatchErrors.Add(efGEN_Err, bLine.Ident.empty() ? std::string() : T("Line") + " " + bLine.Ident + "\r\n" +
                                                                         FatalMessages(bLine.Errors, 5, ","),
                     {}, {});
}

tUnitIdent TBatchExecution::ResultUnit(tUnitVarType aType) const {
  if (aType == tUnitVarType::vtEnergy) return fEnergyUnit;
  if (aType == tUnitVarType::vtIrrad) return fIrradUnit;
  return fUnits.UnitByVType(aType, vaYear, utGlob, ucCurrent, usUnits);
}

TProgressState TBatchExecution::ShdTableProgress(const TBatchExecOptions& aOptions, double aFraction,
                                                 const std::string& aMessage) {
  if (!aOptions.RunProgress) return prsContinue;
  return aOptions.RunProgress(-1, 0, aFraction, 0.0, aMessage, T("CompShdFactTable"));
}

bool TBatchExecution::CalculTablesOmbrage(TVCalcul& bVariant, const TBatchExecOptions& aOptions,
                                          const std::atomic<bool>* aAbort) {
  auto* scene = dynamic_cast<TShdScene*>(bVariant.ShdScene.get());
  if (scene == nullptr || !scene->SimulUses(TSceneShading::Linear) || scene->NFields() == 0) return true;
  // Missing or stale tables, and tables an older program computed (their figures may differ from this one's), are
  // computed once for the whole batch: every line's copy carries them, unless its parameters move the fields.
  if (scene->CheckTablesOmbrage(scene->SimulShadings, false) && !bVariant.ShdTableFromOldVersion()) return true;
  scene->RAZTablesOmbrage();
  TShdTablesRun run;
  // On every core unless the user turned parallel work off.
  run.Threads = InitVar != nullptr && !InitVar->EnableMultiThreading ? 1 : 0;
  // The computation reports its fraction alone: its stage stays the one the batch starts with.
  const std::string stage = T("SimulationInit");
  bool stopped = ShdTableProgress(aOptions, 0, stage) == prsAbort;
  if (aOptions.RunProgress)
    run.Progress = [&](double f) {
      if (ShdTableProgress(aOptions, f, stage) == prsAbort) stopped = true;
    };
  run.Aborted = [&] {
    return stopped || (aAbort != nullptr && aAbort->load()) || (aOptions.AbortRequested && aOptions.AbortRequested());
  };
  return scene->CalculTablesOmbrageMultiThread(kShdTableKinds, run);
}

namespace {

// The batch's lines between the threads: the positions not started, and those run (or given up) whose results the
// calling thread has still to write. Every hand-over goes through the mutex.
struct TLineQueue {
  std::mutex Mutex;
  std::deque<size_t> ToRun;
  std::deque<size_t> Run;
};

}  // namespace

void TBatchExecution::RunLines(const std::vector<int>& aLines, const TBatchExecOptions& aOptions,
                               TBatchExecResult& bOut) {
  const int count = static_cast<int>(aLines.size());
  const int threads = std::clamp(aOptions.Threads, 1, std::clamp(count, 1, 256));
  // Each line holds its own project, variant, meteo data and variables from its start until its values are written.
  std::vector<TLine> all(aLines.size());
  TLineQueue q;
  {
    std::lock_guard lock(q.Mutex);
    for (size_t k = 0; k < all.size(); ++k) {
      all[k].Index = aLines[k];
      q.ToRun.push_back(k);
    }
  }
  const auto take = [&]() -> std::optional<size_t> {
    std::lock_guard lock(q.Mutex);
    // An abort asked before a line starts keeps it from starting, whichever thread would have taken it.
    if (!fAbort.load() && fAbortRequested && fAbortRequested()) fAbort.store(true);
    if (fAbort.load() || q.ToRun.empty()) return std::nullopt;
    const size_t k = q.ToRun.front();
    q.ToRun.pop_front();
    return k;
  };
  int done = 0;
  const auto finish = [&](size_t k) {
    TLine& line = all[k];
    FinishLine(line, bOut.BatchErrors);
    if (line.Simulate && !line.Aborted) ++bOut.LinesRun;
    ++done;
    const bool failed = !line.Errors.HasNoFatalError();
    if (aOptions.LineDone && aOptions.LineDone(done, count, line.Ident, failed) == prsAbort) fAbort.store(true);
    line = TLine{};
  };
  // The results of the lines run, written on the calling thread in the lines' order (the lines told, the variants
  // saved and their names do not depend on which thread ended first); a line ended early waits for those before.
  std::vector<char> ran(all.size(), 0);
  size_t nextToWrite = 0;
  const auto finishRun = [&] {
    std::deque<size_t> ready;
    {
      std::lock_guard lock(q.Mutex);
      ready.swap(q.Run);
    }
    for (size_t k : ready) ran[k] = 1;
    while (nextToWrite < all.size() && ran[nextToWrite] != 0) finish(nextToWrite++);
  };
  // A worker takes the next line from the queue, prepares and simulates it, and hands it back, until none is left
  // or the batch is aborted.
  const auto work = [&] {
    while (const std::optional<size_t> k = take()) {
      PrepareLine(all[*k]);
      RunLine(all[*k], nullptr);
      std::lock_guard lock(q.Mutex);
      q.Run.push_back(*k);
    }
  };
  // The calling thread runs lines too, reporting the hours of its own; between two of them it writes the results
  // of the lines ended meanwhile.
  const auto callerWork = [&] {
    for (;;) {
      finishRun();
      const std::optional<size_t> k = take();
      if (!k) break;
      PrepareLine(all[*k]);
      const int position = static_cast<int>(*k);
      const TDoubleProgressEvent progress = TDoubleProgressEvent::Make(
          this, nullptr, [&](double f1, double f2, const std::string& m1, const std::string& m2) {
            if (!aOptions.RunProgress) return prsContinue;
            const TProgressState s = aOptions.RunProgress(position, count, f1, f2, m1, m2);
            if (s == prsAbort) fAbort.store(true);
            return s;
          });
      RunLine(all[*k], aOptions.RunProgress ? &progress : nullptr);
      ran[*k] = 1;
    }
  };
  RunSideBySide(threads, work, callerWork);
  // The lines that ended while the calling thread ran its last one.
  finishRun();
}

TBatchExecResult TBatchExecution::ExecBatch(const TBatchExecOptions& aOptions) {
  TBatchExecResult out;
  fAbortRequested = aOptions.AbortRequested;
  fPrintLineReport = aOptions.PrintLineReport;
  // The units of the results, the batch's own. The process-wide display units stay as they are: the lines run on
  // several threads while the desktop shows its windows in them, and a change from here would race with both.
  fEnergyUnit = fSettings.GetEnergyUnits() != uiNone ? fSettings.GetEnergyUnits() : fVCalcul->SuggestedEnergyUnits();
  if (fEnergyUnit == uiNone) fEnergyUnit = uikWh;
  fIrradUnit = fSettings.GetIrradUnits() != uiNone ? fSettings.GetIrradUnits() : uikWh_m2;
  fUnits = GlobalUnits ? *GlobalUnits : TUnits{};
  fUnits.EnergyUnit = fEnergyUnit;
  std::string folder = aOptions.BatchFolder.empty() ? UserBatchDir() : aOptions.BatchFolder;
  std::string paramsPath = (std::filesystem::path(folder) / fSettings.ParamsFileName).string();
  if (!aOptions.ParamsFile.empty()) {
    const std::filesystem::path p(aOptions.ParamsFile);
    paramsPath = p.string();
    folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    fSettings.ParamsFileName = p.filename().string();
  }
  fOutputFolder = (std::filesystem::path(folder) / "").string();
  if (!CalculTablesOmbrage(*fVCalcul, aOptions, &fAbort) && (fAbort.load() || (aOptions.AbortRequested && aOptions.AbortRequested()))) {
    out.Result.SetError(efBTM_BatchAbortedByUser);
    MessageBoxPSafe(T("BatchRunAbortedSuccessfully"), T("Information"), kMbOK | kMbIconInformation);
    return out;
  }
  const std::vector<tParIdent> used = fSettings.GetUsedParams();
  tErrorRec rec = fTable.LoadFromFile(paramsPath, &used, true);
  if (!rec.HasFatalError()) rec = fTable.ValidateInputParameters();
  if (rec.HasFatalError()) {
    MessageBoxPSafe(T("BatchErrorsInParameters") + "\r\n" + rec.EMessage + "\r\n\r\n" + T("PleaseCarefullyCheckFile"),
                    T("Warning"), kMbOK | kMbIconWarning);
    out.Result = rec;
    return out;
  }
  fTable.AddParamsShow(TBatchSimul::DetermineParamsShow(used));
  fTable.AddErrorColumn();
  std::vector<std::string> unitNames;
  for (TVarIdent v : fSettings.GetResultVars()) {
    const tUnitIdent unit = ResultUnit(DefaultVarType(v));
    unitNames.push_back(TUnits::UName(unit));
  }
  fTable.AddResultVariables(fSettings.GetResultVars(), unitNames);
  fOptimizedSimul = fVCalcul->usesOptimizedSimul();
  FindSharedOutputFiles();

  std::vector<int> lines = fTable.SIMLines();
  if (aOptions.FirstLine > 0 || aOptions.LastLine > 0) {
    const int n = static_cast<int>(lines.size());
    const int from = aOptions.FirstLine > 0 ? aOptions.FirstLine : 1;
    const int to = aOptions.LastLine > 0 ? aOptions.LastLine : n;
    if (from > to || to > n) {
      out.Result.SetError(efGEN_Err, {},
                          "run lines " + std::to_string(from) + " to " + std::to_string(to) +
                              " asked, the parameter file has " + std::to_string(n) + " run line(s)");
      return out;
    }
    lines = std::vector<int>(lines.begin() + (from - 1), lines.begin() + to);
  }
  // Lines that move no part of the plane's irradiance (plane, site, meteo) share one filling of its histograms.
  const std::vector<tParIdent> columns = fTable.UserParams();
  fShareHistos = std::none_of(columns.begin(), columns.end(), ParMovesPlaneIrradiance);
  // Lines that change nothing the sky and ground integrals read share one computation of the diffuse factors.
  fShareDiffuse = std::none_of(columns.begin(), columns.end(), ParMovesDiffuseFactors);
  RunLines(lines, aOptions, out);
  if (fAbort.load()) {
    out.BatchErrors.Add(efBTM_BatchAbortedByUser, {});
    out.Result.SetError(efBTM_BatchAbortedByUser, {});
    MessageBoxPSafe(T("BatchRunAbortedSuccessfully"), T("Information"), kMbOK | kMbIconInformation);
    return out;
  }
  std::string name;
  if (!aOptions.ResultsPath.empty()) {
    name = std::filesystem::path(aOptions.ResultsPath).filename().string();
    if (fTable.Write(aOptions.ResultsPath, ';').HasErrorOrWarning())
      out.BatchErrors.Add(efBTM_OpenSaveFileError, {}, aOptions.ResultsPath);
    else
      out.ResultsFile = aOptions.ResultsPath;
  } else {
    name = fSettings.SaveResultsFile(fTable, out.BatchErrors, folder);
    if (!out.BatchErrors.HasErrorCode(efBTM_OpenSaveFileError))
      out.ResultsFile = (std::filesystem::path(folder) / name).string();
  }
  // A results file that could not be written leaves the user nothing to find: the warning tells why instead.
  for (int i = 1; i <= out.BatchErrors.Count(); ++i) {
    const tErrorRec e = out.BatchErrors.GetError(i);
    if (e.ErrCode != efBTM_OpenSaveFileError) continue;
    MessageBoxPSafe(T("BatchErrorsInParameters") + "\r\n" + e.EMessage + "\r\n\r\n" + T("PleaseCarefullyCheckFile"),
                    T("Warning"), kMbOK | kMbIconWarning);
    return out;
  }
  MessageBoxPSafe(T("BatchExecutionCompleted") + "\r\n\r\n" + T("BatchYouCanFindResultsInXX_", {name}),
                  T("BatchExecutionCompleted"), kMbOK | kMbIconInformation);
  if (!out.BatchErrors.HasNoFatalError())
    MessageBoxPSafe(FatalMessages(out.BatchErrors, 20, "\r\n\r\n") + "\r\n\r\n" + T("PleaseCarefullyCheckFile"),
                    T("Warning"), kMbOK | kMbIconWarning);
  return out;
}

TSimulationHandling::TBatchRun MakeBatchRun(const TVCalcul& aVariant, const TBatchSimul& aSettings,
                                            TBatchExecOptions aOptions, std::shared_ptr<TBatchExecResult> bResult) {
  return [&aVariant, &aSettings, aOptions, bResult](TSimulationHandling& aThread) {
    TBatchExecution exec(aVariant, aSettings);
    TBatchExecOptions o = aOptions;
    const auto caller = aOptions.LineDone;
    o.LineDone = [&aThread, caller](int aDone, int aCount, const std::string& aIdent, bool aFailed) {
      const double f = aCount > 0 ? static_cast<double>(aDone) / aCount : 1.0;
      TProgressState s = aThread.UpdateDoubleProgress(f, f, aIdent, T("Simulation"));
      if (caller && caller(aDone, aCount, aIdent, aFailed) == prsAbort) s = prsAbort;
      return aThread.Terminated() ? prsAbort : s;
    };
    o.AbortRequested = [&aThread]() { return aThread.Terminated(); };
    const auto callerRun = aOptions.RunProgress;
    o.RunProgress = [&aThread, callerRun](int aPosition, int aCount, double f1, double f2, const std::string& m1,
                                          const std::string& m2) {
      TProgressState s;
      if (aPosition < 0) {
        s = aThread.ShdTableProgress(f1, m1);
      } else {
        aThread.SetBatchPosition(aCount, aCount - aPosition - 1);
        s = aThread.BatchSimulProgress(f1, f2, m1, m2);
      }
      if (callerRun && callerRun(aPosition, aCount, f1, f2, m1, m2) == prsAbort) s = prsAbort;
      return s;
    };
    TBatchExecResult r = exec.ExecBatch(o);
    if (bResult) *bResult = std::move(r);
  };
}

}  // namespace tarvik
