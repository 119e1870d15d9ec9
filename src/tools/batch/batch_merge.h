#pragma once
// The results files of slices of one batch (each run on a range of its run lines) merged into the file a single
// run over all the lines would have written. The slices come from one parameter file (every line equal but the
// run lines' error and result cells), no run line is run by two slices, and every run line by one: each run line
// of the merged file is the text of the slice that ran it, byte for byte, the other lines the text they share.
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

struct TBatchMergeOutcome {
  bool Ok = false;
  std::string Message;  // why the files cannot be merged
  std::string Text;     // the merged file's bytes
  int RunLines = 0;
};

// The merge of slice texts (the files' bytes) named for messages by aNames.
TBatchMergeOutcome MergeBatchResultTexts(const std::vector<std::string>& aTexts, const std::vector<std::string>& aNames);
// Reads the files (each at most 64 MB, a regular file) and merges them.
TBatchMergeOutcome MergeBatchResultFiles(const std::vector<std::string>& aFiles);

}  // namespace tarvik
