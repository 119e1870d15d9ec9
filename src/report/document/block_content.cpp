#include "report/document/block_content.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "plot/content/curve_set_plot.h"
#include "report/document/table_print.h"
#include "util/tables/report_table.h"

namespace tarvik {

namespace {

constexpr int kContentFullWidth = 99;

// The grid of a block holds at most this many columns.
constexpr size_t kGridColumns = 20;

// The bold marks of the block texts: a report table draws its header bold itself.
std::vector<std::string> PlainCells(std::vector<std::string> row) {
  for (std::string& cell : row)
    if (!cell.empty() && cell.front() == '@') cell.erase(0, 1);
  return row;
}

// A table of more columns than a block's grid holds: drawn as a report table that wraps its columns into bands
// below, each band repeating the row labels, so that no column is lost. The first row is the heading.
void FillWideTable(TPrintBlock& parent, const std::vector<std::vector<std::string>>& table, size_t cols) {
  const auto plain = PlainCells;
  // Laid out on a page-wide geometry; the drawing rescales it to the box.
  auto t = std::make_shared<TDynamicReportTable>(tmPrint, static_cast<int>(table.size()) - 1, static_cast<int>(cols),
                                                 1000, 700);
  t->SetHeaderLine(0, plain(table.front()));
  for (size_t r = 1; r < table.size(); ++r) t->SetLine(static_cast<int>(r - 1), plain(table[r]));
  t->Format();
  const double ratio = t->HClient > 0 ? static_cast<double>(t->WClient) / t->HClient : 2.0;
  TPrintImageBlock& img = parent.CreateChildImageBlock({}, "Table");
  img.SetTable(t, 1, ratio, parent.ChildNColumns(), 0);
}

void FillTable(TPrintBlock& parent, const std::vector<std::vector<std::string>>& table) {
  size_t cols = 0;
  for (const auto& row : table) cols = std::max(cols, row.size());
  if (cols == 0) return;
  if (cols > kGridColumns) {
    FillWideTable(parent, table, cols);
    return;
  }
  // Each column as wide as its longest text asks (characters, not bytes; the bold heading a little wider), in a
  // grid of at most 20 columns; no column narrower than two while the grid holds them.
  const auto chars = [](const std::string& s) {
    return static_cast<double>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
  };
  std::vector<double> longest(cols, 1);
  double total = 0;
  for (size_t c = 0; c < cols; ++c) {
    for (size_t r = 0; r < table.size(); ++r)
      if (c < table[r].size()) longest[c] = std::max(longest[c], chars(table[r][c]) * (r == 0 ? 1.15 : 1.0));
    total += longest[c];
  }
  const int narrowest = cols * 2 <= 20 ? 2 : 1;
  std::vector<int> widths(cols, 1);
  int grid = 0;
  for (size_t c = 0; c < cols; ++c) {
    widths[c] = std::max(narrowest, static_cast<int>(std::lround(20.0 * longest[c] / total)));
    grid += widths[c];
  }
  while (grid > 20) {
    auto widest = std::max_element(widths.begin(), widths.end());
    --*widest;
    --grid;
  }
  TPrintBlock& t = parent.CreateChildBlock({}, "Table");
  t.SetNColInParent(parent.ChildNColumns());
  t.ForceLineReturn(true);
  t.SetChildNColumns(grid);
  t.AllowReorder(false);
  for (size_t c = 0; c < cols; ++c) {
    TPrintBlock& col = t.CreateChildBlock({}, "TableCol" + std::to_string(c + 1));
    col.SetNColInParent(widths[c]);
    col.SetTextColumnsWidth(93, 1, 1);
    col.SetTextMargin(1.5);
    for (size_t r = 0; r < table.size(); ++r) {
      const std::string cell = c < table[r].size() ? table[r][c] : std::string();
      col.AddLine(r == 0 && !cell.empty() && cell.front() != '@' ? "@" + cell : cell);
    }
  }
}

void AddContentLines(TPrintBlock& b, const TReportBlockContent& c) {
  for (const TReportLine& l : c.Lines) {
    if (l.Value.empty() && l.Unit.empty()) b.AddWrapLine(l.Title);
    else b.AddLine(l.Title, l.Value, l.Unit);
  }
}

// The block's table as a report table of the picture's size, laid out for printing: its first rows (as many as
// the slot says, at least one) its header.
std::shared_ptr<TDynamicReportTable> TableOfContent(const TReportBlockContent& c) {
  int cols = 0;
  for (const auto& row : c.Table) cols = std::max(cols, static_cast<int>(row.size()));
  const int rows = static_cast<int>(c.Table.size());
  const int heads = std::clamp(c.Image->TableHeaderLines, 1, rows);
  const int lines = rows - heads;
  auto t = std::make_shared<TDynamicReportTable>(tmPrint, std::max(lines, 1), cols, c.Image->TableWidth,
                                                 c.Image->TableHeight);
  t->SetWidthMode(c.Image->TableColumnsSame, false);
  for (int h = 0; h < heads; ++h) t->SetHeaderLine(h, PlainCells(c.Table[static_cast<size_t>(h)]));
  for (int l = 0; l < lines; ++l) t->SetLine(l, PlainCells(c.Table[static_cast<size_t>(l + heads)]));
  if (!c.Image->ComparedTable.empty()) {
    // The compared variant's lines under its own header, beside ours: the table highlights what differs.
    TStringTable compared;
    for (size_t r = static_cast<size_t>(heads); r < c.Image->ComparedTable.size(); ++r) {
      std::vector<std::string> row = PlainCells(c.Image->ComparedTable[r]);
      row.resize(static_cast<size_t>(std::max(cols, 1)));
      compared.AddLine(row);
    }
    t->SetCompleteTable(t->ContentTable(), &compared);
  }
  t->FramedLines = c.Image->TableFramedLines;
  t->FrameBetweenHeaderLines = c.Image->TableFrameBetweenHeaderLines;
  t->ColumnPosText = c.Image->TableColumnPosText;
  t->Format();
  return t;
}

bool IsLineSeparator(const TReportBlockContent& c) {
  return c.Name == "LineSeparator" && c.Title.empty() && c.Lines.empty() && c.Children.empty() && !c.Image &&
         c.Table.empty();
}

}  // namespace

void FillBlockFromContent(TPrintBlock& b, const TReportBlockContent& c, const TImageSlotDrawer* aDrawer) {
  if (c.LineColumns != std::array<int, 3>{40, 30, 25})
    b.SetTextColumnsWidth(c.LineColumns[0], c.LineColumns[1], c.LineColumns[2]);
  if (c.LargeText) b.SetIsLargeTextBlock(true);
  if (c.ChildColumns > 0 && !b.IsMain()) b.SetChildNColumns(c.ChildColumns);
  if (c.TextCentred || c.TextSizePt > 0)
    b.SetLinesStyle(c.TextCentred ? TBlockAlignment::taCenter : TBlockAlignment::taLeftJustify, c.TextSizePt);
  AddContentLines(b, c);
  for (const TReportBlockContent& ch : c.Children) {
    if (IsLineSeparator(ch)) {
      b.CreateLineSeparatorBlock();
      continue;
    }
    const int width = ch.BlockWidth >= kContentFullWidth ? b.ChildNColumns() : ch.BlockWidth;
    if (ch.Image) {
      TPrintImageBlock& img = b.CreateChildImageBlock(ch.Title, ch.Name);
      img.SetNColInParent(std::min(width, ch.Image->ColumnsInParent > 0 ? ch.Image->ColumnsInParent : width));
      if (ch.Image->MarginMm >= 0) img.SetImageMargin(ch.Image->MarginMm);
      if (aDrawer != nullptr && (*aDrawer)(ch, img)) continue;
      // A table drawn at a scale below 1 takes that share of the box's width: its box is as much lower.
      const double scale = ch.Image->Scale > 0 ? ch.Image->Scale : 1;
      if (std::shared_ptr<TTableau> t = ch.Image->CellTable) {
        const double ratio = t->HClient > 0 ? static_cast<double>(t->WClient) / t->HClient : 690.0 / 120.0;
        AddContentLines(img, ch);
        // The table's source is kept with it: the table reads from it when it draws.
        std::shared_ptr<TTableau> held(std::make_shared<std::pair<std::shared_ptr<TTableau>, std::shared_ptr<const void>>>(
                                           t, ch.Image->CellTableSource),
                                       t.get());
        img.SetTable(held, scale, ratio / scale, img.NColInParent(), ch.Image->MarginMm);
        continue;
      }
      if (!ch.Table.empty() && ch.Image->TableWidth > 0 && ch.Image->TableHeight > 0) {
        std::shared_ptr<TDynamicReportTable> t = TableOfContent(ch);
        const double ratio = ch.Image->AspectRatio > 0 ? ch.Image->AspectRatio
                             : t->HClient > 0     ? static_cast<double>(t->WClient) / t->HClient
                                                  : static_cast<double>(ch.Image->TableWidth) / ch.Image->TableHeight;
        img.SetTable(t, scale, ratio / scale, img.NColInParent(), ch.Image->MarginMm);
        continue;
      }
      if (!ch.Table.empty()) {
        // A table nobody draws as a picture: its lines and its texts, in a block of its own.
        b.DropLastChild();
        TPrintBlock& child = b.CreateChildBlock(ch.Title, ch.Name);
        child.SetNColInParent(width);
        AddContentLines(child, ch);
        FillTable(child, ch.Table);
        continue;
      }
      const double ratio = ch.Image->PageHeightMm > 0 ? std::max(1.0, b.BlockWidthMM() - 2) / ch.Image->PageHeightMm
                           : ch.Image->AspectRatio > 0 ? ch.Image->AspectRatio
                                                       : 1.6;
      img.SetPlot(std::make_shared<TCurveSetPlot>(ch.Image->Plot), ch.Image->Scale, ratio, img.NColInParent(), -1);
      continue;
    }
    TPrintBlock& child = b.CreateChildBlock(ch.Title, ch.Name);
    child.SetNColInParent(width);
    if (ch.GridPosition > 0) child.SetPosition(ch.GridPosition, ch.GridPositionFixed);
    if (ch.ForceLineReturn) child.ForceLineReturn(true);
    if (ch.TextMarginMm >= 0) child.SetTextMargin(ch.TextMarginMm);
    if (ch.SpaceBelowLines > 0) child.SetAdditionnalSpace(0, ch.SpaceBelowLines);
    FillBlockFromContent(child, ch, aDrawer);
  }
  if (!c.Table.empty()) FillTable(b, c.Table);
}

void PrintContentBlock(TPrint& aPrint, const TReportBlockContent& c, const TImageSlotDrawer* aDrawer) {
  TPrintBlock main(aPrint, c.Name, c.Title);
  main.SetChildNColumns(std::max(1, c.ChildColumns));
  FillBlockFromContent(main, c, aDrawer);
  main.Print();
  aPrint.YPos += 0.5 * aPrint.Interligne;
}

void PrintContentBlocks(TPrint& aPrint, const TReportBlockContent& aRoot, const TImageSlotDrawer* aDrawer) {
  for (const TReportBlockContent& c : aRoot.Children) {
    // Between main blocks a separator is a line of space, never an empty frame.
    if (IsLineSeparator(c)) {
      aPrint.YPos += aPrint.Interligne;
      continue;
    }
    PrintContentBlock(aPrint, c, aDrawer);
  }
}

}  // namespace tarvik
