#include "report/document/content_print.h"

#include "report/document/block_content.h"

namespace tarvik {

void TContentPrint::Print(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) {
  if (!fMake) return;
  const TReportBlockContent content = fMake(aOpt.Empty() ? fDefaults : aOpt);
  if (aParentBlock != nullptr) {
    FillBlockFromContent(*aParentBlock, content);
    return;
  }
  p.AddPage(fSection, fTitle, true);
  // A content whose root is a block of its own is one main block; a root without name only holds main blocks.
  if (!content.Name.empty()) PrintContentBlock(p, content);
  else PrintContentBlocks(p, content);
}

}  // namespace tarvik
