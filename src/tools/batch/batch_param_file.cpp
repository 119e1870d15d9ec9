#include "tools/batch/batch_param_file.h"

#include <filesystem>

#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "project/variant/vcalcul.h"
#include "simvars/par_simul.h"
#include "tools/batch/batch_files.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// The status bits of TBatchFilesManager::GetStatusFile.
constexpr uint32_t kStatusUnreadable = (1u << 1) | (1u << 2) | (1u << 3);
constexpr uint32_t kStatusHasRuns = (1u << 8) | (1u << 9);
// What WriteBatchParametersFile answers when the file could not be written.
constexpr uint32_t kWriteFailed = 1u << 4;

// The present value of the parameter in the variant, as a cell of the file.
std::string PresentValue(TBatchParametersTable& aTable, const TVCalcul& aVariant, tParIdent aPar) {
  TParSimul* p = aTable.ParSimul(aPar);
  if (p == nullptr) return {};
  (void)aVariant.GetParSimul(p);
  return p->ValueGlobStr();
}

}  // namespace

void InitializeBatchHeader(TBatchParametersTable& bTable, const std::string& aProjectName, const std::string& aVariantName,
                           const std::string& aVariantComment, bool aUseNoVci) {
  bTable.InitializeHeader(aProjectName, aVariantName, aVariantComment, aUseNoVci);
}

void FillBatchParamTable(TBatchSimul& aBatch, const TVCalcul& aVariant, TBatchParametersTable& bTable,
                         const std::string& aProjectName, const std::string& aVariantName,
                         const std::string& aVariantComment, bool aNewFile, const std::string& aExistingPath) {
  InitializeBatchHeader(bTable, aProjectName, aVariantName, aVariantComment, aBatch.IsUsedForBatch(piNoVci));
  if (!aNewFile) bTable.UpdateDate();  // a file rewritten with its runs says when it was modified
  // The save columns follow the save mode: the runs then say which of them save their variant.
  aBatch.UsedForBatch(piSaveVCi, false);
  aBatch.UsedForBatch(piSaveasVCi, false);
  if (aBatch.GetSaveMode() == 2 || aBatch.GetSaveMode() == 4)
    aBatch.UsedForBatch(aBatch.GetSaveAs() == 1 ? piSaveasVCi : piSaveVCi, true);
  (void)aBatch.IsDefined();  // the used list rebuilt from the flags, in identifier order
  std::vector<tParIdent> params = aBatch.GetUsedParams();
  if (aBatch.GetSaveMode() == 3) params.insert(params.begin(), piSaveVCi);
  bTable.AddTitleLines();
  bTable.AddLine({});
  for (tParIdent p : params) bTable.AddUserParameter(p);
  bool runs = false;
  if (!aNewFile) {
    TBatchParametersTable old;
    (void)old.LoadFromFile(aExistingPath, &params, false);
    for (int line : old.SIMLines()) {
      const int l = bTable.AddSimLine(old.GetSIMIdent(line));
      for (tParIdent p : params)
        if (old.ContainsUserPar(p)) bTable.SetUserPar(p, l, old.GetUserPar(p, line));
      runs = true;
    }
  }
  if (!runs) {
    const int l = bTable.AddSimLine("SIM_1");
    for (tParIdent p : params) bTable.SetUserPar(p, l, PresentValue(bTable, aVariant, p));
  }
  for (int k = 0; k < 3; ++k) bTable.AddLine({});
  bTable.AddLine({T("BatchParFileCloseExcel")});
}

uint32_t WriteBatchParametersFile(TBatchSimul& aBatch, const TVCalcul& aVariant, const std::string& aFolder,
                                  const std::string& aProjectName, const std::string& aVariantName,
                                  const std::string& aVariantComment) {
  TBatchFilesManager files(nullptr, aFolder);
  uint32_t status = files.GetStatusFile(aBatch.ParamsFileName);
  if ((status & kStatusUnreadable) != 0) {
    // A file locked or unreadable is never written over: the runs go to a new name.
    aBatch.ParamsFileName = files.FreeName(aBatch.ParamsFileName);
    status = 0;
  }
  const std::string path = (std::filesystem::path(aFolder) / aBatch.ParamsFileName).string();
  const bool newContent = (status & kStatusHasRuns) == 0;
  TBatchParametersTable table;
  FillBatchParamTable(aBatch, aVariant, table, aProjectName, aVariantName, aVariantComment, newContent, path);
  std::error_code ec;
  std::filesystem::create_directories(aFolder, ec);
  return table.Write(path, aBatch.GetSeparator()).HasFatalError() ? kWriteFailed : 0;
}

}  // namespace tarvik
