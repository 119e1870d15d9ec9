#pragma once
// Report content (the blocks that model objects describe as data) laid out as layout blocks: every child of a
// content root becomes a main block of the report, its lines go into the three columns, its children into the
// block's grid, an image slot becomes an image block drawing its plot, a table a row of columns. The content is
// only read: what the layout changes (positions, splits, finished blocks) happens on the blocks made from it.
#include "components/content/report_content.h"
#include "report/document/print_block.h"

namespace tarvik {

void FillBlockFromContent(TPrintBlock& aBlock, const TReportBlockContent& aContent);
// Each child of aRoot as a main block at the report's position, printed in order.
void PrintContentBlocks(TPrint& aPrint, const TReportBlockContent& aRoot);
// One main block made from aContent itself, printed.
void PrintContentBlock(TPrint& aPrint, const TReportBlockContent& aContent);

}  // namespace tarvik
