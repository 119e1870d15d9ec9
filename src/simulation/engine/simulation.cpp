#include "simulation/engine/simulation.h"

#include <exception>
#include <mutex>
#include <string>

#include "simulation/engine/run_end_check.h"
#include "simulation/output/simul_fich_writer.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The list's accumulation frozen for the hour loop, released when the loop ends (an exception included).
class TFrozenAccum {
 public:
  explicit TFrozenAccum(TVarSimulList& aList) : fList(aList) { fList.FreezeSimulAccum(); }
  ~TFrozenAccum() { fList.ReleaseSimulAccum(); }
  TFrozenAccum(const TFrozenAccum&) = delete;
  TFrozenAccum& operator=(const TFrozenAccum&) = delete;

 private:
  TVarSimulList& fList;
};

}  // namespace

std::string BatchCommentText(const std::string& aComment) {
  if (aComment.size() <= 45) return aComment;
  return aComment.substr(0, 44) + "...";
}

TSimulation::TSimulation(TSimulVariant& aVariant) : fVariant(aVariant) {}

TSimulation::~TSimulation() = default;

void TSimulation::SetDoubleProgressHandler(const TDoubleProgressEvent& aHandler) {
  if (fCallingHandlers) return;
  AddDoubleProgressHandler(fHandlers, aHandler);
}

TProgressState TSimulation::CallHandlers(double aFraction, double aFraction2, const std::string& aMessage,
                                         const std::string& aMessage2) {
  if (fHandlers.empty() || fCallingHandlers) return prsContinue;
  // Called every hour: in place, as the list cannot change during the calls (a copy would cost two allocations an
  // hour). Every handler hears the report even after one asked to abort.
  struct TCalling {
    bool& Flag;
    ~TCalling() { Flag = false; }
  } calling{fCallingHandlers};
  fCallingHandlers = true;
  TProgressState result = prsContinue;
  for (const TDoubleProgressEvent& h : fHandlers)
    if (h && h(aFraction, aFraction2, aMessage, aMessage2) == prsAbort) result = prsAbort;
  return result;
}

TProgressState TSimulation::ChildUpdateProgress(double aProgressFraction, const std::string& aMessage) {
  fChildProgressFrac = aProgressFraction;
  if (!aMessage.empty()) fChildProgressMessage = aMessage;
  return CallHandlers(fChildProgressFrac, fActualProgressFrac + 0.1 * fChildProgressFrac, {}, {});
}

std::string TSimulation::ProgressDetail(const std::string& aSimIdent) const {
  const std::string date = DateStr(fVariant.VarList().DateSim, "dd/mm/yy", ThreadGlobalVars().IsDateUS);
  const std::string text = T("Simulation", toCapital | toSpaceAfter);
  if (!fVariant.IsBatchModeActivated()) return text + date;
  return text + "\"" + BatchCommentText(fVariant.Comment()) + "\" - " + aSimIdent + " - " + date;
}

tErrorRec TSimulation::AccumSimulStep() {
  TVarSimulList& L = fVariant.VarList();
  L.SimulAccum(vaHour);
  if (L.DayEnd || L.SimulEnd) {
    L.NormAverages(vaDay);
    L.SimulAccum(vaDay);
  }
  if (L.MonthEnd || L.SimulEnd) {
    L.NormAverages(vaMonth);
    L.SimulAccum(vaMonth);
  }
  if (L.SimulEnd) L.NormAverages(vaYear);
  // Most runs write no output file: the hour then only feeds the hourly outputs.
  // A line of the output file that cannot be written ends the run with that I/O error.
  TSimulFichWriter* file = fVariant.OutputFile();
  if (file != nullptr && file->IsOpen())
    if (tErrorRec written = WriteStepValues(L, *file); written.HasErrorOrWarning()) return written;
  tErrorRec outputs = fVariant.HourlyOutputs();
  if (outputs.HasErrorOrWarning()) return outputs;
  if (L.SimulEnd && file != nullptr && file->IsOpen() && static_cast<tVarAcc>(fVariant.OutputStep()) == vaMonth)
    return file->WriteValues(vaYear);
  return {};
}

tErrorRec TSimulation::WriteStepValues(TVarSimulList& L, TSimulFichWriter& aFile) {
  const auto step = static_cast<tVarAcc>(fVariant.OutputStep());
  bool write = step == vaHour;
  if (L.DayEnd) {
    write = write || step == vaDay;
    if (L.MonthEnd && step == vaMonth) {
      ++fNoAcc;
      write = fNoAcc != 0;
    }
  }
  // A run that ends within its first month writes no month line, only the year line.
  if (L.SimulEnd && step == vaMonth) write = fNoAcc != 0;
  return write ? aFile.WriteValues(step) : tErrorRec{};
}

void TSimulation::HandleErrorMessages() {
  fVariant.AccumSimulErrors();
  const TErrorList& errors = fVariant.ErrorList();
  // The findings in words, one after the other (most are warnings, not errors): the command line shows the entry
  // as one line.
  std::string findings;
  for (int i = 1; i <= errors.Count() && i <= 10; ++i) {
    const tErrorRec r = errors.GetError(i);
    if (r.EMessage.empty()) continue;
    findings += (findings.empty() ? "" : "; ") + r.EMessage + (r.EContext.empty() ? "" : " (" + r.EContext + ")");
  }
  if (!findings.empty())
    WriteLogMsg("Findings of the simulation: " + findings, "TSimulation", "HandleErrorMessages", ltWarn);
}

tErrorRec TSimulation::ExecSimulation(const std::string& aSimIdent) {
  // Withdrawn when the run returns and when it ends by an exception.
  const TKeepAwake keepAwake;
  tErrorRec result;
  int posHeure = 10000;
  int posInHeure = 0;
  fTimeBeg = TickCount64();
  TVarSimulList& L = fVariant.VarList();
  TErrorList& errors = fVariant.ErrorList();
  try {
    tErrorRec r = fVariant.SimulInitialisations(*this);
    if (r.HasErrorOrWarning()) {
      errors.Add(r);
      WriteLogMsg("Errors during SimulInitializations:\r\n" + errors.DispMessages(27, 8), "TSimulation",
                  "ExecSimulation", ltErr);
    }
    WriteLogMsg("*** After SimulInitializations ***", "TSimulation", "ExecSimulation", ltNorm);

    const TDate debS = fVariant.DateDebS();
    L.DateSim = debS;
    posHeure = 0;
    TProgressState state = prsContinue;
    // A plot that cannot take the hour's values ends the run with that error: what follows would be incomplete.
    tErrorRec stopped;
    if (errors.HasNoFatalError()) {
      posHeure = 1;
      // The last day is always simulated to its end.
      TDate finS = fVariant.DateFinS();
      finS.Hour = 23;
      fVariant.SetDateFinS(finS);
      L.SimulEnd = false;
      const std::string stage = fHandlers.empty() ? std::string() : T("ExecutesSimulationByHour");
      state = CallHandlers(0, fActualProgressFrac, stage, {});
      const double nDays = TDateDayDiff(finS, debS) + 1.0;
      const auto& monthDays = ThreadGlobalVars().NbJourMois;
      // The variables are set for the run: their accumulation is sorted once, not asked of each one every hour.
      const TFrozenAccum frozen(L);
      std::string detail;
      constexpr int kHourLogLines = 20;
      int hourLogLines = 0;
      int detailDay = -1;
      int numbersDay = -1, noValD = 0, noValM = 0;
      double dayFrac = 0, runFrac = 0;
      while (!L.SimulEnd && state == prsContinue) {
        posInHeure = 1;
        // Numbers and calendar flags of the hour, used by its step and by its accumulation.
        const TDate& d = L.DateSim;
        // The day and month numbers change with the day only (the hour's number is 24 per day on).
        const int dayKey = (d.Year * 16 + d.Month) * 32 + d.Day;
        if (dayKey != numbersDay) {
          numbersDay = dayKey;
          noValD = TDateDayDiff(d, L.DateBeg) + 1;
          noValM = TDateMonthDiff(d, L.DateBeg) + 1;
        }
        L.NoValHSim = 24 * (noValD - 1) + d.Hour - L.DateBeg.Hour + 1;
        L.NoValDSim = noValD;
        L.NoValMSim = noValM;
        L.DayEnd = d.Hour == 23;
        L.MonthEnd = L.DayEnd && d.Month >= 1 && d.Month <= 12 && d.Day == monthDays[d.Month];
        L.SimulEnd = CompareTDate(d, finS, 4) >= 0;
        // The hour's record lives for the hour: built in place, never assigned over the one before.
        tErrorRec hour = fVariant.ExecuteSimulationStep(*this);
        if (hour.NotEmpty() && hour.HasErrorOrWarning()) {
          hour.DateVal = L.DateSim;
          errors.Add(hour);
          // The log is shared by every run of the process (a batch runs several at once) and written under a lock:
          // a meteo file with a doubtful value every hour would serialise the runs on it. The first hours are logged
          // as they come; every hour stays dated in the run's error list, which is logged at the end.
          if (++hourLogLines <= kHourLogLines) {
            WriteLogMsg(hour.EMessage, "TSimulation", "ExecuteSimulationStep", ltNorm);
            const std::string text = hour.FullMessage(31);
            WriteLogMsg(hourLogLines < kHourLogLines ? text : text + "\r\n(further hours: in the run's messages)",
                        "TSimulation", "ExecuteSimulationStep", ltDev);
            WriteLogMsg("LErrorList.Count = " + std::to_string(errors.Count()) + " " + hour.EMessage, "TSimulation",
                        "ExecSimulation", ltNorm);
          }
        }
        posInHeure = 2;
        stopped = AccumSimulStep();
        ++fHoursSimulated;
        if (stopped.HasErrorOrWarning()) {
          stopped.DateVal = L.DateSim;
          errors.Add(stopped);
          break;
        }
        if (!fHandlers.empty()) {
          // The fractions and the detail (which names the day) change once a day: built then, reused each hour.
          const int day = (L.DateSim.Year * 16 + L.DateSim.Month) * 32 + L.DateSim.Day;
          if (day != detailDay || detail.empty()) {
            detailDay = day;
            dayFrac = nDays > 0 ? TDateDayDiff(L.DateSim, debS) / nDays : 1.0;
            runFrac = fActualProgressFrac <= 0 ? dayFrac : fActualProgressFrac + dayFrac * (1 - fActualProgressFrac);
            detail = ProgressDetail(aSimIdent);
          }
          state = CallHandlers(dayFrac, runFrac, stage, detail);
        }
        posInHeure = 3;
        L.RAZValSimul(kDefaultDate);
        TDateAddHours(L.DateSim, 1);
      }
      // The hours report the fraction at the start of their day: the end of the last one is said once more, so that
      // a complete run reaches 1.
      if (state == prsContinue && !stopped.HasErrorOrWarning() && !fHandlers.empty())
        (void)CallHandlers(1, 1, stage, detail);
    }
    const bool aborted = state == prsAbort;
    posHeure = 10001;
    if (aborted) {
      WriteLogMsg("Simulation aborted by the user: DateSim = " + DateStr(L.DateSim, "dd/mm/yy hh:nn"), "TSimulation",
                  "ExecSimulation", ltNorm);
      // A batch line's file stays open: the batch deletes it, the line having no results.
      if (TSimulFichWriter* file = fVariant.OutputFile();
          file != nullptr && file->IsOpen() && !fVariant.IsBatchModeActivated()) {
        (void)file->WriteTextLine(kSimulAbortedText);
        (void)file->Close();
      }
      fVariant.FreeMeteoText();
    }
    L.SetSingleMode();
    const bool ended = aborted || stopped.HasErrorOrWarning();
    fVariant.ClosingSteps(ended);
    posHeure = 10002;
    fVariant.SetSimDuration(TickCount64() - fTimeBeg);
    // A result that is no number, or an array energy below zero, is no result: the run ends with that error, never
    // as a successful one.
    const tErrorRec impossible = ended ? tErrorRec{} : YearlyResultImpossible(L);
    if (impossible.HasFatalError()) errors.Add(impossible);
    HandleErrorMessages();
    posHeure = 10003;
    if (aborted) {
      fVariant.SetSimulationAborted();
      result.SetError(efSIM_SimulAborted);
    } else if (stopped.HasErrorOrWarning()) {
      // The values of the hours run so far are no results of the period.
      fVariant.SetSimulationAborted();
      result = stopped;
    } else if (impossible.HasFatalError()) {
      result = impossible;
    } else {
      BeepIfEnabled();
      fVariant.SetSimulationSuccessful();
      result.SetError(eiSIM_SimulDone);
    }
    WriteLogMsg("*** End simulation " + ElapsedSecStr(fTimeBeg, 3) + " ***\r\nStatus = " + result.EMessage +
                    "\r\nVCalcul.HasValidResults = " + BoolStr(fVariant.HasValidResults()),
                "TSimulation", "ExecSimulation OUT", ltNorm);
  } catch (const std::exception& e) {
    ShowWarning(std::string(e.what()) + "\r\nPosHeure = " + std::to_string(posHeure) +
                    ", PosInHeure = " + std::to_string(posInHeure) + "\r\n\n" + errors.DispMessages(27, 5),
                "TSimulation.ExecSimulation");
    throw;
  }
  return result;
}

}  // namespace tarvik
