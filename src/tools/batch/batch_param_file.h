#pragma once
// The batch parameter file the batch dialog writes for the user to complete in a spreadsheet: the header (the
// project, the variant, what to do), the title lines of the parameters the runs vary, then one run line "SIM_1"
// with the variant's present values, or the run lines of the file it replaces, their values kept for the
// parameters still used.
#include <cstdint>
#include <string>

namespace tarvik {

class TBatchParametersTable;
class TBatchSimul;
class TVCalcul;

// The header lines of a parameter file: titles, the date of writing, the project and the variant, the
// instructions (those about run comments only when the runs name their variant files: aUseNoVci).
void InitializeBatchHeader(TBatchParametersTable& bTable, const std::string& aProjectName, const std::string& aVariantName,
                           const std::string& aVariantComment, bool aUseNoVci);
// Fills bTable as the parameter file of aBatch: aVariant gives the present values of a new file (aNewFile) or of a
// replaced file without run line; otherwise the run lines of aExistingPath are taken over.
// Here beside the file's writer rather than a member of the settings, and with nothing to answer: the model has no
// current project nor UserBatch folder of its own to read, so the caller hands in the project's name, the variant
// the present values come from and the replaced file's full path, and filling cannot fail.
void FillBatchParamTable(TBatchSimul& aBatch, const TVCalcul& aVariant, TBatchParametersTable& bTable,
                         const std::string& aProjectName, const std::string& aVariantName,
                         const std::string& aVariantComment, bool aNewFile, const std::string& aExistingPath);
// Writes aBatch's parameter file ParamsFileName into aFolder. A file that cannot be opened or read is not
// overwritten: the name moves to the folder's next free one. A file already holding run lines keeps them.
// 0 when written, 16 when the file could not be written.
uint32_t WriteBatchParametersFile(TBatchSimul& aBatch, const TVCalcul& aVariant, const std::string& aFolder,
                                  const std::string& aProjectName, const std::string& aVariantName,
                                  const std::string& aVariantComment);

}  // namespace tarvik
