/*
 * Turns a variant's stored batch block into a batch execution and its outcome into one text for
 * the user. The run reads the settings, hooks progress and the optional line reports onto the
 * options, then executes in the calling thread's turn and returns when the batch ends. Report
 * failures gather in the outcome while lines run; the message function reads them afterwards, with
 * the Told flag deciding which text applies.
 */
#include "ui/simulation/simulation_batch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/environment/workspace.h"
#include "project/batch/batch_simul.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "report/pdf/unattended_report.h"
#include "simulation/output/variant_report.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

TVariantBatchOutcome RunVariantBatch(const TVCalcul& aVariant, const TVariantBatchRun& aRun) {
  TVariantBatchOutcome out;
  TBatchSimul settings;
  // An unreadable block returns with Told still false, so the message function passes on this
  // error's text.
  if (const tErrorRec r = settings.ReadBlock(aVariant.BatchSimul); r.HasFatalError()) {
    out.Exec.Result = r;
    return out;
  }
  // Set on the local settings only: the variant is const and its stored block keeps its own state.
  settings.BatchActivated = true;
  TBatchExecOptions o;
  o.BatchFolder = aRun.Folder.empty() ? UserBatchDir() : aRun.Folder;
  o.Threads = std::max(1, aRun.Threads);
  o.AbortRequested = aRun.AbortRequested;
  if (aRun.Progress)
    o.RunProgress = [&aRun](int aLine, int aCount, double aFraction, double, const std::string& aStage,
                            const std::string& aDetail) {
      // The shading tables before the lines: their stage and caption, the batch not begun.
      if (aLine < 0) return aRun.Progress(0, aFraction, aStage + " - " + aDetail) ? prsContinue : prsAbort;
      const double batch = (aLine + std::clamp(aFraction, 0.0, 1.0)) / std::max(aCount, 1);
      return aRun.Progress(batch, aFraction, aDetail) ? prsContinue : prsAbort;
    };
  if (settings.SavePdfReport) {
    const std::string folder = aRun.ReportFolder.empty() ? UserDataDir() : aRun.ReportFolder;
    const TProjet* projet = aVariant.Projet.get();
    o.PrintLineReport = [&out, folder, projet](const std::string& aIdent, TVCalcul& aWork, const TRunObjects& aObjects,
                                               TVarSimulList& aResults) {
      // A line's ident comes from the parameter file: one that is no plain file name gets no report.
      const std::string name = PdfReportName(aWork.NomF, aIdent);
      if (name.empty()) {
        out.ReportsFailed.push_back(aIdent + ": " + ReportNameProblem(aIdent));
        return;
      }
      // With an error code, a folder that can't be created throws no filesystem error into the
      // batch.
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::string path = AddChemin(folder, name + ".pdf");
      const std::string projectName = projet != nullptr ? NomFichSansChemin(projet->NomF) : std::string();
      const TReportPdfResult r = WriteUnattendedRunReport(aWork, aObjects, aResults, projet, projectName, name, path);
      if (r.Ok)
        ++out.ReportsWritten;
      else
        out.ReportsFailed.push_back(path + ": " + r.Why);
    };
  }
  TBatchExecution exec(aVariant, settings);
  out.Exec = exec.ExecBatch(o);
  // Set even when Exec holds an error, so its EMessage isn't repeated later.
  out.Told = true;
  return out;
}

std::string VariantBatchMessage(const TVariantBatchOutcome& aOutcome) {
  if (!aOutcome.Told)
    return aOutcome.Aborted() ? T("BatchRunAbortedSuccessfully")
                              : T("BatchErrorsInParameters", toCapital) + "\n" + aOutcome.Exec.Result.EMessage;
  std::string text;
  // One line per failed report, without a leading line break; no failures leave the text empty.
  for (const std::string& why : aOutcome.ReportsFailed)
    text += (text.empty() ? "" : "\n") + T("UiSimBatchReportFailed") + " " + why;
  return text;
}

}  // namespace tarvik::ui
