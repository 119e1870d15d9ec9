#include "tools/ageing/aging_runs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/losses/ageing.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/variant_source.h"
#include "simvars/par_simul.h"
#include "simvars/var_simul_list.h"
#include "tools/ageing/aging_file.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/side_by_side.h"
#include "tools/runs/tool_run.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

bool MeteoHasHours(const TMeteo* aMeteo) {
  return aMeteo != nullptr && aMeteo->VarMeteo && aMeteo->VarMeteo->Contains(viGlobHor) &&
         aMeteo->VarMeteo->NValHour() > 0;
}

// A grid system's storage is a battery too, which wears from year to year as a stand-alone system's does.
bool AgingCarriesWear(const TVCalcul& aVariant) {
  const TSysteme* sys = aVariant.SystemeObj();
  return sys != nullptr && (sys->UsesBattery() || aVariant.usesGridStorage());
}

// The work copy every run copies: no ageing tool of its own, the study's degradation model on its PV array.
tErrorRec PrepareAgingWork(const TAgingTool& aTool, int aThreads, TToolCopy& bWork) {
  tErrorRec rec;
  TVCalcul& v = *bWork.Variant;
  v.AgingTool = TOpaqueBlock{};
  v.SetBit(kVCBitAgingTool, false);
  // Every year runs over its meteo data's whole period, whatever period the variant was last simulated over: a
  // variant last run over one month would otherwise give a month's results as its "yearly" values. The runs copy
  // this flag with the work copy, side by side as in turn.
  v.SetBit(kVCBitBatchUsed, true);
  TMainArray* array = v.GetMainArray();
  if (array == nullptr || array->NSubArrays() == 0) {
    rec.SetError(efGEN_Error, {}, "the variant has no PV array to age");
    rec.EMessage = "the variant has no PV array to age";
    return rec;
  }
  rec.KeepFirstError(ReadArrayComponents(*array, bWork.Projet->CheminS));
  if (rec.HasFatalError()) return rec;
  PrepareToolWork(bWork);
  if (aTool.Aging() != nullptr) {
    if (std::unique_ptr<TObjPV> copy = CopyAgeingModel(aTool.Aging())) array->Ageing = std::move(copy);
  }
  if (!array->Ageing) (void)CreateObjPVOfType(pvAgeing, array->Ageing);
  auto* ageing = dynamic_cast<TAgeing*>(array->Ageing.get());
  if (ageing == nullptr) {
    rec.SetError(efGEN_Error, {});
    rec.EMessage = "no degradation model is available for the PV array";
    return rec;
  }
  ageing->SetParentObj(array);
  UpdateFromMainArray(*ageing, array);
  // The model's random mismatch curves, side by side on the study's threads (drawn first, in order: the curves
  // do not depend on the threads).
  ageing->ParallelFor = [aThreads](int32_t aCount, const std::function<void(int32_t)>& aWork) {
    RunPiecesSideBySide(aThreads, static_cast<size_t>(aCount), [&](size_t k) { aWork(static_cast<int32_t>(k)); });
  };
  (void)ageing->CreateAlldata(3);
  ageing->ParallelFor = nullptr;
  array->SetDegradation(true);
  if (!ageing->IsValidAgeing()) {
    rec.SetError(efGEN_Error, {});
    rec.EMessage = "the degradation model of the PV array cannot be set up";
  }
  return rec;
}

// A run's meteo file where the project looks for meteo files (the read-only and user data, the project's folder,
// the meteo folder beside it); the name itself when none holds it.
std::string AgingMeteoPath(const std::string& aName, const std::string& aProjectFolder) {
  namespace fs = std::filesystem;
  const std::string name = TrimSpaces(aName);
  if (fs::path(name).has_parent_path()) return name;
  std::error_code ec;
  for (const std::string& folder : ComponentFoldersSearched(pvMeteo, aProjectFolder))
    if (fs::is_regular_file(fs::path(folder) / name, ec)) return (fs::path(folder) / name).string();
  return name;
}

}  // namespace

tErrorRec AgingToolOfVariant(TVCalcul& aVariant, TAgingTool& bTool) {
  bTool = TAgingTool{};
  bTool.SetParentObj(&aVariant);
  if (aVariant.AgingTool.IsEmpty()) return {};
  return ReadAgingToolBlock(aVariant.AgingTool, bTool, aVariant.GetMainArray());
}

tErrorRec AgingRunFailure(const TAgingRunOutcome& aRun) {
  for (const tErrorRec& e : aRun.Errors)
    if (e.HasFatalError()) return e;
  return {};
}

std::string AgingRunCaption(const TSimulSpec& aRun, int32_t aLastYear) {
  const int32_t year = aRun.fMultYear ? FullYear(aRun.fDateBegF.Year) : aRun.fYearSim;
  return T("MeteoData", toCapital) + ": " + aRun.MeteoName(1).S + " - " + T("Year_fem", toCapital) + ": " +
         std::to_string(year) + " / " + std::to_string(aLastYear);
}

// The year on two digits, so that a study's files list in the order of its years in any folder view; the run's
// number first, as two runs of two series may share a year.
std::string AgingRunSuffix(const TSimulSpec& aRun) {
  const std::string year = std::to_string(aRun.fYearSim);
  return "_" + std::to_string(aRun.fSimID) + "_Yr_" + (year.size() < 2 ? "0" + year : year);
}

// The variant's name leads the run and year: the reports go to the user's data folder, shared by every project and
// variant, where a bare "3_Yr_11.pdf" would overwrite the report of another variant's study without a word.
std::string AgingReportName(const std::string& aVariantFile, const TSimulSpec& aRun) {
  std::string name = std::filesystem::path(aVariantFile).filename().string();
  if (const size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
  return name + AgingRunSuffix(aRun);
}

// The names are all fixed before the runs, which go at once and write their files at their end: the variant's own
// next-name operation, which looks in the folder for the next free name, would give every run the same one.
std::vector<std::string> ReserveAgingVariantNames(const TVCalcul& aVariant, int aCount) {
  std::vector<std::string> out;
  if (aCount <= 0) return out;
  const std::filesystem::path own(aVariant.NomF);
  std::string stem = own.stem().string();
  if (stem.empty() && aVariant.Projet) stem = std::filesystem::path(aVariant.Projet->NomF).stem().string();
  std::set<std::string> taken;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(aVariant.CheminS.empty() ? "." : aVariant.CheminS, ec))
    taken.insert(UpperCaseStr(e.path().filename().string()));
  taken.insert(UpperCaseStr(own.filename().string()));
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // "VC0" to "VCZ", then "VD0" on, as the variant files of a project are numbered.
  for (char letter = 'C'; letter <= 'Z' && static_cast<int>(out.size()) < aCount; ++letter)
    for (char d : kDigits) {
      if (static_cast<int>(out.size()) >= aCount) break;
      const std::string name = stem + ".V" + std::string(1, letter) + std::string(1, d);
      if (taken.insert(UpperCaseStr(name)).second) out.push_back(name);
    }
  return out;
}

TAgingStudyResult RunAgingStudy(const TVCalcul& aVariant, TAgingTool& bTool, const TAgingRunOptions& aOptions) {
  TAgingStudyResult out;
  const size_t n = bTool.fSimulSpecList.size();
  out.Runs.resize(n);
  for (size_t i = 0; i < n; ++i) out.Runs[i].SimID = bTool.fSimulSpecList[i].fSimID;
  if (n == 0) return out;

  TToolCopy work = ToolCopyOf(aVariant);
  if (tErrorRec rec = PrepareAgingWork(bTool, aOptions.Threads, work); rec.HasFatalError()) {
    out.Result = rec;
    return out;
  }
  const TVCalcul& workVariant = *work.Variant;
  const std::string comment = workVariant.Comment;
  if (const TMainArray* array = workVariant.GetMainArray())
    if (const auto* ageing = dynamic_cast<const TAgeing*>(array->Ageing.get()))
      WriteLogMsg("Aging parameters \r\n" + ageing->DisplayStr(13), "TAgingTool", "RunSimulation", ltDev);

  // The saved variants' names, fixed before any run, in list order.
  std::vector<std::string> names(n);
  {
    int asked = 0;
    for (const TSimulSpec& s : bTool.fSimulSpecList) asked += s.fSaveVCalcul ? 1 : 0;
    const std::vector<std::string> free = ReserveAgingVariantNames(aVariant, asked);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
      if (bTool.fSimulSpecList[i].fSaveVCalcul && k < free.size()) names[i] = free[k++];
  }

  // The chains of runs: a battery's wear goes from one run to the next of its series.
  std::vector<std::vector<size_t>> chains;
  if (AgingCarriesWear(workVariant)) {
    std::map<uint32_t, size_t> bySerie;
    for (size_t i = 0; i < n; ++i) {
      const auto [it, added] = bySerie.try_emplace(bTool.fSimulSpecList[i].fSerieID, chains.size());
      if (added) chains.emplace_back();
      chains[it->second].push_back(i);
    }
  } else {
    for (size_t i = 0; i < n; ++i) chains.push_back({i});
  }

  TToolAbort abort;
  abort.Asked = aOptions.AbortRequested;
  std::mutex copyMutex, progressMutex, reportMutex;
  std::atomic<int> done{0};
  const std::string prjMeteo = work.Projet ? work.Projet->NomFMeteo : std::string();
  const std::string prjFolder = work.Projet ? work.Projet->CheminS : std::string();
  // The runs on the study's own meteo see one plane under one sky: its irradiance histograms are filled once.
  TGlobPHistoShare histos;
  // Ageing changes no geometry (a year's meteo, its wear, its year): the diffuse factors are computed once.
  TDiffuseFactorsShare diffuse;

  // The other meteo files of the runs, each read once before any run (from this thread: a run reads no file and
  // fills no list of its own); a file that cannot be read fails its runs.
  std::map<std::string, std::shared_ptr<const TMeteo>> meteos;
  std::map<std::string, tErrorRec> meteoErrors;
  for (const TSimulSpec& s : bTool.fSimulSpecList) {
    if (s.fMeteoName.empty() || SameTextTrimmed(s.fMeteoName, prjMeteo)) continue;
    const std::string key = UpperCaseStr(TrimSpaces(s.fMeteoName));
    if (meteos.count(key) != 0 || meteoErrors.count(key) != 0) continue;
    std::unique_ptr<TObjPV> obj;
    tErrorRec rec = ReadComponentFile(pvMeteo, AgingMeteoPath(s.fMeteoName, prjFolder), prjFolder, obj);
    auto* m = dynamic_cast<TMeteo*>(obj.get());
    if (rec.HasNoFatalError() && !MeteoHasHours(m)) rec.SetError(efMET_MeteoFileNotFound, {}, s.fMeteoName);
    if (rec.HasNoFatalError())
      if (tErrorRec check = m->VerifMeteo(-1, 0, false, 0); check.GetSeverity() >= esBlocking) rec = check;
    if (rec.HasFatalError() || m == nullptr) {
      // The message names the file, whatever the reader said.
      if (rec.EMessage.find(TrimSpaces(s.fMeteoName)) == std::string::npos)
        rec.EMessage = TrimSpaces(s.fMeteoName) + ": " + rec.EMessage;
      meteoErrors[key] = rec;
      continue;
    }
    obj.release();
    meteos[key] = std::shared_ptr<const TMeteo>(m);
  }

  // One run at a time: a single thread, or a single chain (one series carrying its battery's wear).
  const bool oneAfterOther = aOptions.Threads <= 1 || chains.size() <= 1;
  const int32_t lastYear = bTool.fNYearsSimul + bTool.fFirstYear - 1;
  // bCarried: an earlier run of the series gave results, whose wear at their last hour (bSOWCycl, bSOWStat) this
  // run starts from.
  auto runOne = [&](size_t i, bool& bCarried, double& bSOWCycl, double& bSOWStat) {
    TSimulSpec& simulYear = bTool.fSimulSpecList[i];
    TAgingRunOutcome& o = out.Runs[i];
    TToolCopy c;
    if (!abort.Flag.load()) {
      // The work copy is only read, one copy at a time.
      std::lock_guard<std::mutex> lock(copyMutex);
      c = ToolCopyOf(workVariant);
    }
    if (c.Variant) {
      TVCalcul& v = *c.Variant;
      const bool ownMeteo = !simulYear.fMeteoName.empty() && !SameTextTrimmed(simulYear.fMeteoName, prjMeteo);
      if (ownMeteo) {
        // The run's year under its own meteo: the variant's and its project's.
        const std::string key = UpperCaseStr(TrimSpaces(simulYear.fMeteoName));
        if (const auto it = meteos.find(key); it != meteos.end()) {
          auto own = std::make_unique<TMeteo>();
          own->CopyInst(*it->second);
          // A variant that holds its meteo hours runs them: they are this year's now.
          if (MeteoHasHours(v.MeteoSimul.get())) v.MeteoSimul->CopyInst(*it->second);
          if (v.Projet) {
            v.Projet->SetMeteoPrj(std::move(own));
            v.Projet->NomFMeteo = TrimSpaces(simulYear.fMeteoName);
          }
        } else {
          tErrorRec rec = meteoErrors[key];
          o.Errors.AddAndClear(rec);
        }
      }
      WriteLogMsg("lNoSim = " + std::to_string(i + 1) + "\r\n" + simulYear.DisplayStr(1) +
                      "\r\nlSimulSpec.fYearSim = " + std::to_string(simulYear.fYearSim),
                  "TAgingToolThread", "RunSequential A", ltDev);
      if (TMainArray* array = v.GetMainArray()) {
        array->SetNoYearSimul(simulYear.fYearSim);
        WriteLogMsg("lSimulSpec.fYearSim   = " + std::to_string(simulYear.fYearSim) +
                        "\r\nMainArray.NoYearSimul = " + std::to_string(array->NoYearSimul) +
                        "\r\nDegradLossFactor = " + ReStr(array->DegradLossFactor, 0, 3) +
                        "\r\nDegradMismFactor = " + ReStr(array->DegradMismFactor, 0, 3),
                    "TAgingToolThread", "RunSequential B", ltDev);
      }
      if (TSysteme* sys = v.SystemeObj(); sys != nullptr && bCarried && AgingCarriesWear(v)) {
        sys->SOWCyclesBeg = bSOWCycl;
        sys->SOWStaticBeg = bSOWStat;
      }
      // The run's own files, as it asks: the variant's output file, its report.
      TToolRunExtras extras;
      if (simulYear.fOutputFile && !aOptions.OutputFolder.empty()) {
        extras.OutputFolder = aOptions.OutputFolder;
        extras.OutputSuffix = AgingRunSuffix(simulYear);
        extras.Version = aOptions.Version;
        extras.OutputWritten = &o.OutputPath;
      }
      if (aOptions.RunProgress)
        extras.Progress2 = [&, detail = std::string(), text2 = std::string()](
                               double, double aRun, const std::string& aMessage, const std::string& aDetail) mutable {
          // The detail changes once a day: the second message is built then, not every hour.
          if (text2.empty() || aDetail != detail) {
            detail = aDetail;
            text2 = aDetail + " - " + AgingRunCaption(simulYear, lastYear);
          }
          const double f = std::clamp(aRun, 0.0, 1.0);
          const double study = (oneAfterOther ? done.load() + f : done.load()) / static_cast<double>(n);
          aOptions.RunProgress(f, std::min(study, 1.0), aMessage, text2);
        };
      if (simulYear.fSaveReport && aOptions.PrintRunReport)
        extras.AfterRun = [&](TVCalcul& aWork, const TRunObjects& aRun, TVarSimulList& aResults) {
          std::lock_guard<std::mutex> lock(reportMutex);
          const tErrorRec rec =
              aOptions.PrintRunReport(AgingReportName(aVariant.NomF, simulYear), aWork, aRun, aResults, o.ReportPath);
          if (rec.HasErrorOrWarning()) o.Errors.Add(rec);
        };
      if (o.Errors.HasNoFatalError())
        o.Simulated = SimulateToolCopy(v, abort, "Year " + std::to_string(simulYear.fYearSim), o.Errors, o.Aborted,
                                       [&](TVarSimulList& L) {
                                         simulYear.CopyResult(&L);
                                         // The wear at the last hour is the year's value of these
                                         // instant-at-end variables: once the run is over the hour's own
                                         // cell no longer holds it (it reads 0, a battery worn out).
                                         const auto atEnd = [&L](TVarIdent aVar) {
                                           const double w = L.Contains(aVar) ? L.ValueN(aVar, 14, vaYear, uiNone, 1.0) : 1.0;
                                           return std::isfinite(w) ? w : 1.0;
                                         };
                                         simulYear.SOWCyclEnd = atEnd(viSOWCycl);
                                         simulYear.SOWStatEnd = atEnd(viSOWStat);
                                       },
                                       ownMeteo ? nullptr : &histos, &diffuse, &extras);

      if (o.Simulated) {
        bCarried = true;
        bSOWCycl = simulYear.SOWCyclEnd;
        bSOWStat = simulYear.SOWStatEnd;
      }
      if (o.Simulated && simulYear.fSaveVCalcul) {
        tErrorRec rec;
        if (names[i].empty()) {
          rec.SetError(efGEN_Error, {});
          rec.EMessage = "no free variant file name is left in the project for year " + std::to_string(simulYear.fYearSim);
        } else {
          v.RAZModifBit(8);
          v.NomF = names[i];
          v.Comment = comment + " - " + T("SimulationForYearNoXX", {std::to_string(simulYear.fYearSim)});
          rec = v.WriteObj(v.NomF, v.CheminS);
        }
        if (rec.HasErrorOrWarning()) o.Errors.Add(rec);
        else o.SavedName = names[i];
      }
    } else {
      o.Aborted = true;
    }
    std::lock_guard<std::mutex> lock(progressMutex);
    const int ended = ++done;
    if (aOptions.RunDone) aOptions.RunDone(ended, static_cast<int>(n), simulYear);
  };

  RunPiecesSideBySide(aOptions.Threads, chains.size(), [&](size_t k) {
    // A series' first run keeps the battery's starting wear the user set on the variant; every series does, the
    // second too, rather than the values last given to the first: the series run side by side, each on its copies.
    bool carried = false;
    double cyc = 1.0, stat = 1.0;
    for (size_t i : chains[k]) runOne(i, carried, cyc, stat);
  });

  if (abort.Flag.load()) {
    out.Result.SetError(efGEN_Abort, {});
    return out;
  }
  // A year that fails, is refused or ends without results keeps its former values and the others go on: the
  // study fails only when no year gave results (each year runs on its own copy, so "the work variant's results"
  // are those of the years). The failed years' messages stay in their outcomes.
  if (std::none_of(out.Runs.begin(), out.Runs.end(), [](const TAgingRunOutcome& o) { return o.Simulated; })) {
    out.Result.SetError(efGEN_Error, {});
    for (const TAgingRunOutcome& o : out.Runs)
      if (const tErrorRec first = AgingRunFailure(o); first.ErrCode != ecNone) {
        out.Result.EMessage = first.EMessage;
        break;
      }
  }
  return out;
}

}  // namespace tarvik
