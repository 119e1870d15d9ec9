/*
 * Lays out a report as a tree of blocks on a column grid and prints it, paging as it goes. A
 * block's label, value and unit lines sit in three text blocks kept apart from its other children
 * and printed by the same recursion. Printing places the children in the grid, compares their
 * predicted height in lines with the room left on the page, then draws frame, title, lines and
 * children while moving the shared XPos and YPos (mm) of the print. Predicted heights must match
 * the distances advanced while printing, so a spacing change belongs in both. Image blocks fit one
 * picture, plot, table or drawing into a box; rich text blocks wrap formatted runs over pages.
 */
#include "report/document/print_block.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_base.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "report/document/table_print.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tables/cell_table.h"

namespace tarvik {

namespace {

// Lines larger than the body text's 8 points take the height their size asks.
double LineHeightFactor(double aSizePt) { return aSizePt > 8 ? aSizePt / 8 : 1.0; }

constexpr TPlotColor kLeaderGrey = 0x808080;

// Narrows the range [a, b) from both ends and copies what is left. The two bytes of a non-breaking
// space are tested together, so the bytes C2 A0 20 41 give "A", while a lone C2 that starts
// another character stays.
std::string TrimLine(const std::string& s) {
  // Spaces and non-breaking spaces (U+00A0, C2 A0 in UTF-8) at both ends.
  size_t a = 0, b = s.size();
  for (;;) {
    if (a < b && s[a] == ' ') ++a;
    else if (a + 1 < b && static_cast<unsigned char>(s[a]) == 0xC2 && static_cast<unsigned char>(s[a + 1]) == 0xA0) a += 2;
    else break;
  }
  // Comparing with a stops this scan where the first one ended, so a line of blanks gives an empty
  // string.
  for (;;) {
    if (b > a && s[b - 1] == ' ') --b;
    else if (b >= a + 2 && static_cast<unsigned char>(s[b - 2]) == 0xC2 && static_cast<unsigned char>(s[b - 1]) == 0xA0) b -= 2;
    else break;
  }
  return s.substr(a, b - a);
}

// A box of a page canvas seen as a canvas of its own: coordinates shifted by the box's corner.
class TBoxCanvas final : public TPlotCanvas {
 public:
  // The page's resolution is taken over at once because Sync writes this canvas's FontDpi back to
  // the page before each call. A caller may set another value after construction.
  TBoxCanvas(TPlotCanvas& t, int x, int y, int w, int h) : fT(t), fX(x), fY(y), fW(w), fH(h) {
    FontDpi = t.FontDpi;
  }
  int Width() const override { return fW; }
  int Height() const override { return fH; }
  void Line(TPixPoint a, TPixPoint b) override { Sync(), fT.Line(S(a), S(b)); }
  void Polyline(std::span<const TPixPoint> p) override { Sync(), fT.Polyline(Shift(p)); }
  void Polygon(std::span<const TPixPoint> p) override { Sync(), fT.Polygon(Shift(p)); }
  void FillRect(int x1, int y1, int x2, int y2) override { Sync(), fT.FillRect(x1 + fX, y1 + fY, x2 + fX, y2 + fY); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Sync(), fT.Ellipse(x1 + fX, y1 + fY, x2 + fX, y2 + fY); }
  void SetPixel(int x, int y, TPlotColor c) override { Sync(), fT.SetPixel(x + fX, y + fY, c); }
  void TextOut(int x, int y, std::string_view s, int a) override { Sync(), fT.TextOut(x + fX, y + fY, s, a); }
  TTextSize TextExtent(std::string_view s) override { return Sync(), fT.TextExtent(s); }
  void DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& i) override {
    Sync(), fT.DrawImage(x1 + fX, y1 + fY, x2 + fX, y2 + fY, i);
  }
  // The rectangle is cut to the box before it is shifted, so drawing code inside cannot widen its
  // clip beyond the box: with a box 100 wide, an x2 of 150 becomes 100 + fX.
  void SetClip(int x1, int y1, int x2, int y2) override {
    Sync(), fT.SetClip(std::max(x1, 0) + fX, std::max(y1, 0) + fY, std::min(x2, fW) + fX, std::min(y2, fH) + fY);
  }
  // Goes back to the box's edges, not to an unclipped page. To lift the clip altogether, ClearClip
  // has to be called on the page canvas itself, as the image block does after drawing.
  void ClearClip() override { Sync(), fT.SetClip(fX, fY, fX + fW, fY + fH); }

 private:
  // Pen, brush, font and text settings are plain fields that drawing code assigns without a call
  // to intercept, so they are copied to the page canvas before each forwarded call. A new
  // forwarding method has to start with Sync too, or it draws with the settings of an earlier
  // call.
  void Sync() {
    fT.Pen = Pen, fT.Brush = Brush, fT.Font = Font, fT.TransparentText = TransparentText;
    fT.TextBackColor = TextBackColor, fT.FontDpi = FontDpi;
  }
  TPixPoint S(TPixPoint p) const { return {p.X + fX, p.Y + fY}; }
  // The temporary returned here lives until the end of the calling expression, which is long
  // enough for the span made from it in Polyline and Polygon.
  std::vector<TPixPoint> Shift(std::span<const TPixPoint> p) const {
    std::vector<TPixPoint> r;
    r.reserve(p.size());
    for (TPixPoint q : p) r.push_back(S(q));
    return r;
  }
  // Borrowed, not owned: the box must not outlive the page canvas it draws on.
  TPlotCanvas& fT;
  int fX, fY, fW, fH;
};

}  // namespace

// ---- creation ----

TPrintBlock::TPrintBlock(TPrint& aPrint, std::string aStoredBlockName, std::string aTitle)
    : fParentPrint(&aPrint), fStoredBlockName(std::move(aStoredBlockName)), fTitle(std::move(aTitle)) {
  fChildsNColumns = 3;
  fBlockPosInGrid = 1;
  fDrawFrame = true;
  BuildColumns();
}

TPrintBlock::TPrintBlock(TPrintBlock* aParent, std::string aStoredBlockName, std::string aTitle, bool aIsTextBlock)
    : fParentBlock(aParent), fStoredBlockName(std::move(aStoredBlockName)), fTitle(std::move(aTitle)),
      fIsTextBlock(aIsTextBlock) {
  // A parent of another kind than a report or a block cannot be given (the constructors take one of the two): the
  // wrong-parent warning has no case left; a null parent can still come.
  if (aParent == nullptr) ShowWarning("Print block created without parent", T("Error"));
  // Text blocks get no columns of their own. This ends the recursion, since BuildColumns itself
  // creates text blocks through this constructor.
  if (!fIsTextBlock) BuildColumns();
}

TPrintBlock::~TPrintBlock() = default;

// Builds a holder block with three text columns under it. The holder is kept in fLinesChild, not
// in fChildrens, so the grid code does not count it as a child; its fColumnsOwner makes it span
// the owner's whole width as a grid of one column.
void TPrintBlock::BuildColumns() {
  fLinesChild.reset(new TPrintBlock(this, "TextBlock", {}, true));
  fLinesChild->fColumnsOwner = this;
  // The sum of the three column widths below, 40 + 30 + 25, so that they fill exactly one row.
  fLinesChild->fChildsNColumns = 95;
  fLinesChild->fBlockPosInGrid = 1;
  // The holder's fChildrens owns the new column; the plain pointer returned stays valid as long as
  // the holder does.
  const auto column = [this](const char* name, int width, TBlockAlignment al, double margin) {
    auto c = std::unique_ptr<TPrintBlock>(new TPrintBlock(fLinesChild.get(), name, {}, true));
    c->fNColInParent = width;
    c->fBlockPosInGrid = 1;
    c->fTextAlignment = al;
    c->fTextMarginMM = margin;
    TPrintBlock* p = c.get();
    fLinesChild->fChildrens.push_back(std::move(c));
    return p;
  };
  // When printed, ReorderBlocksInGrid puts these at grid positions 1, 41 and 71. They must be
  // created in this order, as positions follow from it.
  fTitleChild = column("ColTitle", 40, TBlockAlignment::taLeftJustify, 5.0);
  fValChild = column("ColValue", 30, TBlockAlignment::taRightJustify, 0.5);
  fUnitChild = column("ColUnit", 25, TBlockAlignment::taLeftJustify, 0.5);
}

// The block is owned by fChildrens, and the reference survives later additions because the vector
// holds pointers. It ends when the child is destroyed, which for a printed child of a main block
// can happen at a page change.
TPrintBlock& TPrintBlock::CreateChildBlock(std::string aTitle, std::string aStoredBlockName) {
  fChildrens.push_back(std::unique_ptr<TPrintBlock>(new TPrintBlock(this, std::move(aStoredBlockName), std::move(aTitle), false)));
  return *fChildrens.back();
}

TPrintImageBlock& TPrintBlock::CreateChildImageBlock(std::string aTitle, std::string aStoredBlockName) {
  auto* b = new TPrintImageBlock(this, std::move(aStoredBlockName), std::move(aTitle));
  fChildrens.push_back(std::unique_ptr<TPrintBlock>(b));
  return *b;
}

// A full-width block with one line of blanks. The line trims to nothing when printed but still
// counts as a line of height, which makes the gap.
void TPrintBlock::CreateLineSeparatorBlock() {
  TPrintBlock& b = CreateChildBlock({}, {});
  // The width is set before the position, since SetPosition limits the position by the width.
  b.SetNColInParent(fChildsNColumns);
  b.SetPosition(1, true);
  b.AddLine("      ");
}

// Sum of the children's widths in grid columns. Compared with fChildsNColumns it tells whether
// they can stand in one row: widths 2, 1 and 1 in a grid of 3 give 4, so more than one row.
int TPrintBlock::GetTotalChildBlockWidth() const {
  int w = 0;
  for (const auto& c : fChildrens) w += c->fNColInParent;
  return w;
}

// Takes a block only if it belongs to the same print. On false the caller's pointer is untouched
// and still owns the block, because the move comes after the checks.
bool TPrintBlock::AddChildBlock(std::unique_ptr<TPrintBlock>&& aBlock) {
  if (aBlock == nullptr || &aBlock->GetPrint() != &GetPrint()) return false;
  // The block may not be this one or an ancestor of it: a cycle would make the walks up to the
  // root endless.
  for (const TPrintBlock* b = this; b != nullptr; b = b->fParentBlock)
    if (b == aBlock.get()) return false;
  aBlock->fParentBlock = this;
  fChildrens.push_back(std::move(aBlock));
  return true;
}

// Hands a child over to the caller, or returns null if the pointer is null or not a direct child.
std::unique_ptr<TPrintBlock> TPrintBlock::ExtractChildBlock(const TPrintBlock* aBlock) {
  const auto it = std::find_if(fChildrens.begin(), fChildrens.end(),
                               [aBlock](const std::unique_ptr<TPrintBlock>& c) { return c.get() == aBlock; });
  if (aBlock == nullptr || it == fChildrens.end()) return nullptr;
  std::unique_ptr<TPrintBlock> out = std::move(*it);
  fChildrens.erase(it);
  // Once detached the block is the root of its own tree, and GetPrint reads the print from the
  // root. The print is therefore stored in it here, which also lets AddChildBlock accept it again.
  out->fParentPrint = &GetPrint();
  out->fParentBlock = nullptr;
  return out;
}

int TPrintBlock::GetWidthPix() const { return static_cast<int>(std::lround(GetWidthMM() / GetPrint().DimPixPr())); }

// References are keyed by line number counted from 1, which is the size after the push.
// PrintOwnLines looks them up with the same numbering.
void TPrintBlock::AppendLineWithRef(std::string aLine, const std::string& aRef) {
  fLines.push_back(std::move(aLine));
  fPageRefs[static_cast<int>(fLines.size())] = aRef;
}

// Walks up to the root and reads the print there; the fParentPrint of a block that has a parent is
// not consulted.
TPrint& TPrintBlock::GetPrint() const {
  const TPrintBlock* b = this;
  while (b->fParentBlock != nullptr) b = b->fParentBlock;
  return *b->fParentPrint;
}

TPrintBlock& TPrintBlock::GetMainParentBlock() {
  TPrintBlock* b = this;
  while (b->fParentBlock != nullptr) b = b->fParentBlock;
  return *b;
}

// Counts the titled blocks from this one up to, but not including, the main block. A titled block
// inside an untitled child of the main block has depth 1, and PrintTitle picks its font from this.
int TPrintBlock::GetTitledDepth() const {
  if (IsMain()) return 0;
  return fParentBlock->GetTitledDepth() + (fTitle.empty() ? 0 : 1);
}

// The main block and the holder of the text columns each fill a grid of one column.
int TPrintBlock::GetParentNColumns() const {
  if (IsMain() || fColumnsOwner != nullptr) return 1;
  return fParentBlock->fChildsNColumns;
}

double TPrintBlock::GetParentWidth() const {
  if (IsMain()) {
    const TPrint& p = GetPrint();
    return p.DXmmPage - p.MargeG - p.MargeD;
  }
  if (fColumnsOwner != nullptr) return fColumnsOwner->BlockWidthMM();
  return fParentBlock->BlockWidthMM();
}

// True if the block touches the left edge of the whole tree: it and each of its ancestors must
// start in the first column of their grid.
bool TPrintBlock::IsFirstColumn() const {
  for (const TPrintBlock* b = this; b != nullptr; b = b->fParentBlock)
    if (b->fBlockPosInGrid > 1) return false;
  return true;
}

// The same test for the right edge, on the last column covered. In a grid of 3, position 2 with
// width 2 ends at 2 + 2 - 1 = 3 and passes; width 1 ends at 2 and fails.
bool TPrintBlock::IsLastColumn() const {
  for (const TPrintBlock* b = this; b != nullptr; b = b->fParentBlock)
    if (b->fBlockPosInGrid + b->fNColInParent - 1 < b->GetParentNColumns()) return false;
  return true;
}

// Joins the nearest named ancestor and the block's own name with a dash. The holder "TextBlock" is
// passed over, so the label column of a block named PrjMetData gets "PrjMetData-ColTitle". Outside
// the main block a key holds at least the dash, even when names are empty.
std::string TPrintBlock::GetBlockKey() const {
  if (IsMain()) return fStoredBlockName;
  std::string anc;
  for (const TPrintBlock* b = fParentBlock; b != nullptr; b = b->fParentBlock)
    if (!b->fStoredBlockName.empty() && b->fStoredBlockName != "TextBlock") {
      anc = b->fStoredBlockName;
      break;
    }
  return anc + "-" + fStoredBlockName;
}

// ---- settings ----

void TPrintBlock::SetNColInParent(int v) { fNColInParent = std::clamp(v, 1, GetParentNColumns()); }

// The lower limit of 1 also keeps the clamps in SetNColInParent and SetPosition valid, as both use
// this count as their upper bound.
void TPrintBlock::SetChildNColumns(int v) { fChildsNColumns = std::clamp(v, 1, fIsTextBlock ? 1000 : 20); }

// Limits the position so that the block still ends inside the grid: in 3 columns, a width of 2
// allows positions 1 and 2. Set the width first, since a later change of width does not check the
// position again.
void TPrintBlock::SetPosition(int v, bool aFixed) {
  fBlockPosInGrid = std::clamp(v, 1, std::max(1, GetParentNColumns() - fNColInParent + 1));
  fBlockPosFixed = aFixed;
}

// The widths are shares of the block: 40, 30 and 25 in a 76 mm block give 32, 24 and 20 mm. In a
// block wider than 95 mm PrintColumnLines replaces the total, unless SetLinesStyle was used, and
// the numbers then stand for about as many millimetres.
void TPrintBlock::SetTextColumnsWidth(int aTitleWidth, int aValWidth, int aUnitWidth) {
  if (fIsTextBlock) return;
  fLinesChild->fChildsNColumns = std::max(1, aTitleWidth + aValWidth + aUnitWidth);
  fTitleChild->fNColInParent = std::max(1, aTitleWidth);
  fValChild->fNColInParent = std::max(1, aValWidth);
  fUnitChild->fNColInParent = std::max(1, aUnitWidth);
}

void TPrintBlock::SetLinesStyle(TBlockAlignment aAlignment, double aSizePt) {
  if (fIsTextBlock) return;
  // The lines' column keeps its share of the block's width however wide the block is: a centred line is centred on
  // the block, not on a column of the usual label width.
  fIsLargeTextBlock = true;
  fTitleChild->fTextAlignment = aAlignment;
  // The size is kept twice: the title column prints with it, and this block's copy lets
  // AddWrapLine measure with the same font. A size of 0 stands for the body text's own size.
  fTitleChild->fLinesSizePt = aSizePt > 0 ? aSizePt : 0;
  fLinesSizePt = fTitleChild->fLinesSizePt;
}

// The title column gets the margin as well, because it prints the labels; the value and unit
// columns keep theirs.
void TPrintBlock::SetTextMargin(double v) {
  fTextMarginMM = std::clamp(v, 0.0, 50.0);
  if (!fIsTextBlock) fTitleChild->fTextMarginMM = fTextMarginMM;
}

// ---- lines ----

void TPrintBlock::AddLine(std::string aLine) {
  if (fIsTextBlock) {
    fLines.push_back(std::move(aLine));
    return;
  }
  AddLine(std::move(aLine), {}, {});
}

// Adds one entry to each of the three columns, empty or not. Line n of the label, value and unit
// then stand at the same height, so nothing should add to one column alone.
void TPrintBlock::AddLine(std::string aTitle, std::string aVal, std::string aUnit) {
  if (fIsTextBlock) return;
  fTitleChild->fLines.push_back(std::move(aTitle));
  fValChild->fLines.push_back(std::move(aVal));
  fUnitChild->fLines.push_back(std::move(aUnit));
}

void TPrintBlock::AddLine(std::string aTitle, std::string aVal, std::string aUnit, const std::string& aRef) {
  if (fIsTextBlock) return;
  AddLine(std::move(aTitle), std::move(aVal), std::move(aUnit));
  // The columns grow together, so the title column's new size is the line's number in all three.
  const int n = static_cast<int>(fTitleChild->fLines.size());
  fTitleChild->fPageRefs[n] = aRef;
  fValChild->fPageRefs[n] = aRef;
  fUnitChild->fPageRefs[n] = aRef;
}

// Breaks a text into lines that go to the label column. It measures with the print's canvas and
// leaves the body font, or this block's line size, set there.
void TPrintBlock::AddWrapLine(const std::string& aLine) {
  if (fIsTextBlock) return;
  TPrint& p = GetPrint();
  p.SetFontType(tFontType::ftBodyText);
  if (fLinesSizePt > 0) p.Canvas->Font.Size = fLinesSizePt;
  const double avail = BlockWidthMM() - 2 * fTextMarginMM;
  const auto wrap = [&](const std::string& piece) {
    const double w = p.TextWidthmm(piece);
    // A text that measures nothing is added as it is, which also keeps w from being a zero divisor
    // below.
    if (w <= avail || w <= 0) {
      AddLine(piece);
      return;
    }
    // Length of a line estimated from the average width of a character: 200 characters measuring
    // 300 mm with 150 mm available give n = 100. At least 1, since with 0 the loop below might
    // remove nothing and not end.
    const auto n = std::max<size_t>(1, static_cast<size_t>(std::lround(piece.size() * avail / w)));
    std::string_view rest = piece;
    while (rest.size() > n) {
      // Looks for the last blank at or before index n, so a word ending exactly at n stays on the
      // line. With no such blank, or one at the very start that would give an empty line, the text
      // is cut at n.
      size_t cut = rest.rfind(' ', n);
      if (cut == std::string_view::npos || cut == 0) cut = n;
      AddLine(std::string(rest.substr(0, cut)));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    if (!rest.empty()) AddLine(std::string(rest));
  };
  if (p.TextWidthmm(aLine) <= avail) {
    AddLine(aLine);
    return;
  }
  size_t start = 0;
  if (aLine.find("\r\n") == std::string::npos) {
    wrap(aLine);
    return;
  }
  // Running up to and including the size keeps a closing line break: "a\r\n" gives "a" with start
  // 0, then an empty line with start 3.
  while (start <= aLine.size()) {
    size_t end = aLine.find("\r\n", start);
    if (end == std::string::npos) end = aLine.size();
    wrap(aLine.substr(start, end - start));
    start = end + 2;
  }
}

bool TPrintBlock::HasColumnLines() const {
  return !fIsTextBlock && (!fTitleChild->fLines.empty() || !fValChild->fLines.empty() || !fUnitChild->fLines.empty());
}

// ---- heights and grid ----

double TPrintBlock::OwnLinesHeight() const {
  if (fIsTextBlock) return static_cast<double>(fLines.size()) * LineHeightFactor(fLinesSizePt);
  if (HasColumnLines()) return std::round(fLinesChild->GetHeightInLines(GetPrint().Interligne));
  return 0;
}

// Predicts the block's height in lines by filling rows as the grid does, without moving anything.
// In 3 columns, children of width 2, 2 and 1 with heights 5, 3 and 4 make a row of 5 and a row of
// 4, so 9, plus half a line between rows in a main block.
double TPrintBlock::GetHeightInLines(double aInterline) const {
  double rows = 0, row = 0;
  int col = 0;
  // PrintChildren leaves the same half line between the rows of a main block.
  const double rowGap = IsMain() ? 0.5 : 0;
  for (const auto& c : fChildrens) {
    // A fixed block skips the free columns before it.
    if (c->fBlockPosFixed && col < c->fBlockPosInGrid) col = c->fBlockPosInGrid - 1;
    int e = col + c->fNColInParent;
    const double hc = c->GetHeightInLines(aInterline);
    if (c->fForceLineReturn) {
      rows += std::max(row, hc) + rowGap;
      col = 0;
      row = 0;
      continue;
    }
    // The child does not fit in the row: close the row at its tallest block and start the next
    // with this one.
    if (e > fChildsNColumns) {
      rows += row + rowGap;
      row = 0;
      e = c->fNColInParent + (c->fBlockPosFixed ? c->fBlockPosInGrid - 1 : 0);
    }
    col = e;
    row = std::max(row, hc);
  }
  const double children = rows + row;
  const double lines = OwnLinesHeight();
  double h = children;
  // A main block counts 3 lines beside its content: PrintBlock moves down one line above the
  // title, one for it and a half after it, and the rest is left at the bottom. Other blocks count
  // just their title.
  if (IsMain()) h += lines + 3;
  else h += lines + (!fTitle.empty() && !fIsTextBlock ? 1 : 0);
  return fAddTopBlockSize + h + fAddBotBlockSize;
}

// Gives children without a fixed position their place in the grid, and may change their order to
// fill gaps. In 3 columns, widths 2, 2, 1 become 2, 1, 2: the third child moves up into position 3
// of the first row. It must run before the children are placed, as Place reads these positions.
void TPrintBlock::ReorderBlocksInGrid() {
  const int N = fChildsNColumns;
  int col = 0;
  // First free column after a block, counted from 0; a filled row gives 0, the start of the next
  // one.
  const auto advance = [N](int c, int n) { return c + n < N ? c + n : 0; };
  for (size_t i = 0; i < fChildrens.size(); ++i) {
    TPrintBlock* b = fChildrens[i].get();
    const int n = b->fNColInParent;
    const bool mayGo = !b->fBlockPosFixed || b->fBlockPosInGrid == col + 1;
    if (mayGo && col + n <= N) {
      if (!b->fBlockPosFixed) b->fBlockPosInGrid = col + 1;
      col = b->fForceLineReturn ? 0 : advance(col, n);
      continue;
    }
    if (!fAllowReorder) {
      if (!b->fBlockPosFixed) b->fBlockPosInGrid = col + n <= N ? col + 1 : 1;
      col = b->fForceLineReturn ? 0 : advance(b->fBlockPosInGrid - 1, n);
      continue;
    }
    // Searches the later children for one narrow enough for the free columns. Those with a fixed
    // position or a forced line return stay where they are.
    size_t j = i + 1;
    for (; j < fChildrens.size(); ++j) {
      const TPrintBlock* c = fChildrens[j].get();
      if (N - col >= c->fNColInParent && !c->fBlockPosFixed && !c->fForceLineReturn) break;
    }
    if (j < fChildrens.size()) {
      std::unique_ptr<TPrintBlock> c = std::move(fChildrens[j]);
      fChildrens.erase(fChildrens.begin() + static_cast<std::ptrdiff_t>(j));
      c->fBlockPosInGrid = col + 1;
      col = advance(col, c->fNColInParent);
      // The filler goes in front of b, which moves to i + 1, so the loop meets b next with the new
      // col.
      fChildrens.insert(fChildrens.begin() + static_cast<std::ptrdiff_t>(i), std::move(c));
      if (!b->fBlockPosFixed) b->fBlockPosInGrid = 1;  // examined again at i + 1
      continue;
    }
    // Nothing fills the gap: a fixed block keeps its position, another goes to the start of the
    // next row if it is too wide for this one.
    if (b->fBlockPosFixed) {
      col = b->fForceLineReturn ? 0 : advance(b->fBlockPosInGrid - 1, n);
    } else {
      if (col + n > N) col = 0;
      b->fBlockPosInGrid = col + 1;
      col = b->fForceLineReturn ? 0 : advance(col, n);
    }
  }
}

// ---- printing ----

void TPrintBlock::Print(TPrint& aPrint, const TPrintOptions&, TPrintBlock*) { PrintBlock(aPrint); }

// Sets the left edge, counted from the parent's, so the parent must have been placed before. With
// a parent at 15 mm, a width of 120 mm over 2 columns and position 2, the block starts at 15 + 60
// = 75 mm.
void TPrintBlock::Place(TPrint& p) {
  const double w = BlockWidthMM();
  if (IsMain()) p.XPos = p.MargeG + w * (fBlockPosInGrid - 1);
  else p.XPos = fParentBlock->fXPos + (w / fNColInParent) * (std::max(1, fBlockPosInGrid) - 1);
  fXPos = p.XPos;
}

// Prints the block and its children from the current YPos and leaves YPos below it, XPos at its
// left edge. The grid is ordered first because heights and positions depend on it.
void TPrintBlock::PrintBlock(TPrint& p) {
  ReorderBlocksInGrid();
  if (IsMain()) {
    const double room = p.DYmmPage - p.MargeBFixed - p.YPos;
    const bool oneRow = fChildsNColumns >= GetTotalChildBlockWidth();
    const double need = (GetHeightInLines(p.Interligne) + 0.5) * p.Interligne;
    // A block of a few rows (half a page at most) is kept whole: where it does not fit it starts the next page,
    // rather than leaving its last row alone there under the title repeated; a longer one goes on row by row.
    // Its rows are each fitted with a line and a half to spare at the page's end: the whole block too.
    const bool keptWhole = oneRow || need <= 0.5 * (p.DYmmPage - p.MargeBFixed - p.YPosBegPrintArea);
    const double spare = oneRow ? 0.0 : 1.5 * p.Interligne;
    // A block that may run over several pages still starts on the next one when fewer than 12
    // lines are left here.
    if ((keptWhole && need + spare > room) || (!oneRow && room < 12 * p.Interligne)) {
      p.AddPage(GetBlockKey(), {}, true);
      // The bottom reached on the page before means nothing on the new one.
      fY1 = 0;
    }
  }
  Place(p);
  // The frame of an inner block can be drawn first, from its predicted height. A main block's
  // waits for its content, as its bottom is known only then.
  if (!IsMain()) DrawBlockFrame(p);
  fY0 = p.YPos;
  // The frame of a main block forgets where the block began on its page; its height is counted from there.
  const double yStart = p.YPos;
  if (IsMain()) p.YPos += p.Interligne;
  if (!fTitle.empty()) PrintTitle(p);
  if (IsMain()) p.YPos += 0.5 * p.Interligne;
  PrintColumnLines(p);
  PrintOwnLines(p);
  if (fChildrens.empty()) {
    p.YPos = std::max(p.YPos, fY0);
    DrawBlockFrame(p);
  } else {
    PrintChildren(p);
  }
  const double y0 = fY0 > 1e-9 ? fY0 : yStart;
  // Ends at the lower of the printed bottom of the rows and the predicted height, so the next
  // block overlaps neither.
  p.YPos = std::max(fY1, y0 + GetHeightInLines(p.Interligne) * p.Interligne);
  // The 3 lines counted for a main block include a title; without one that line is given back.
  if (IsMain() && fTitle.empty()) p.YPos -= p.Interligne;
  // Lets DeleteFinishedChildren remove the block once its page is done.
  if (!fIsTextBlock) fFinishedPrint = true;
  p.XPos = fXPos;
}

// Prints the label, value and unit columns side by side through the holder block; YPos ends below
// the longest of them, and XPos is put back.
void TPrintBlock::PrintColumnLines(TPrint& p) {
  if (!HasColumnLines()) return;
  const double w = BlockWidthMM();
  // Beyond 95 mm the grid gets one column per millimetre. The widths 40, 30 and 25 are then about
  // millimetres, and values stay near their labels instead of spreading over a wide block.
  if (w > 95 && !fIsLargeTextBlock) fLinesChild->fChildsNColumns = static_cast<int>(std::lround(w));
  if (fIsTableOfContent) fTitleChild->fIsTableOfContent = fValChild->fIsTableOfContent = true;
  const double x = p.XPos;
  fLinesChild->PrintBlock(p);
  p.XPos = x;
}

// Prints a text block's lines downwards, aligned within its width.
void TPrintBlock::PrintOwnLines(TPrint& p) {
  if (fLines.empty()) return;
  const double left = fXPos;
  const double w = BlockWidthMM();
  const std::string key = GetBlockKey();
  const bool valueColumn = fStoredBlockName == "ColValue";
  for (size_t k = 0; k < fLines.size(); ++k) {
    p.SetFontType(tFontType::ftBodyText);
    if (fLinesSizePt > 0) p.Canvas->Font.Size = fLinesSizePt;
    const std::string text = TrimLine(fLines[k]);
    // A leading '@' is left out of the measured width, so right-aligned and centred lines are
    // placed by the text after it.
    const double tw = p.TextWidthmm(text.size() > 1 && text[0] == '@' ? std::string_view(text).substr(1) : text);
    // The leading blanks of a left-justified line of words are its indent (the sub-items under their group's
    // heading); a number padded to its width is not indented by its padding.
    size_t indent = 0;
    while (indent < fLines[k].size() && fLines[k][indent] == ' ') ++indent;
    if (indent < fLines[k].size() && std::string_view("0123456789+-.,").find(fLines[k][indent]) != std::string_view::npos)
      indent = 0;
    switch (fTextAlignment) {
      case TBlockAlignment::taLeftJustify:
        p.XPos = left + fTextMarginMM + (indent > 0 && !text.empty() ? p.TextWidthmm(std::string(indent, ' ')) : 0.0);
        break;
      case TBlockAlignment::taRightJustify: p.XPos = left + w - fTextMarginMM - tw; break;
      case TBlockAlignment::taCenter: p.XPos = left + (w - tw) / 2; break;
    }
    const double xStart = p.XPos;
    const bool checked = valueColumn || fLines.size() == 1 || key == "PrjMetData-ColTitle";
    p.TextOutPr(0, text, checked && !key.empty() && p.Highlight(key, text));
    if (fIsTableOfContent) {
      // The grey line leading to the page number is drawn only where more than 20 mm are free
      // after the text.
      const double xEnd = xStart + tw;
      if (left + w - xEnd > 20)
        p.ColorHorLine(xEnd + fTextMarginMM / 2, left + w, p.YPos + 0.7 * p.Interligne, 0.2, kLeaderGrey);
      // Lines are counted from 0 here and from 1 in fPageRefs.
      const auto ref = fPageRefs.find(static_cast<int>(k) + 1);
      if (ref != fPageRefs.end() && !ref->second.empty())
        p.AddLink(xStart, p.YPos - 0.25, xEnd + 0.05 * (xEnd - left), p.YPos + 0.8 * p.Interligne - 0.25, ref->second);
    }
    // The same factor as in OwnLinesHeight, so that the lines take exactly the height predicted
    // for them.
    p.YPos += p.Interligne * LineHeightFactor(fLinesSizePt);
    p.XPos = left;
    if (!key.empty() && !text.empty()) p.SendToDictionnary(key, text);
  }
}

// Prints the title and moves down one line, the line that GetHeightInLines counts for it. The
// title must not be empty, since its first character is read; callers check this. XPos and the
// body font are set again at the end.
void TPrintBlock::PrintTitle(TPrint& p) {
  const double x = p.XPos;
  const std::string t = fTitle.front() == '@' ? fTitle : "@" + fTitle;
  if (IsMain()) {
    p.SetFontType(tFontType::ftMainBlockHeader);
    p.XPos = p.MargeG + GetWidthMM() / 2;
    p.TextOutPr(1, t);
  } else if (IsImageBlock()) {
    p.SetFontType(tFontType::ftMiddleBlockHeader);
    p.XPos = fXPos + BlockWidthMM() / 2;
    p.TextOutPr(1, t);
  } else {
    p.SetFontType(GetTitledDepth() <= 1 ? tFontType::ftMiddleBlockHeader : tFontType::ftSmallBlockHeader);
    p.XPos = fXPos + fTextMarginMM;
    p.TextOutPr(0, t, p.Highlight(GetBlockKey(), fTitle));
  }
  p.YPos += p.Interligne;
  p.XPos = x;
  if (!IsMain()) p.SendToDictionnary(GetBlockKey(), fTitle);
  p.SetFontType(tFontType::ftBodyText);
}

// Draws the sides chosen in fBorderFrames, where 0 means all four if fDrawFrame is set. A main
// block is framed from fY0 down to the bottom reached so far, another block from YPos over its
// predicted height.
void TPrintBlock::DrawBlockFrame(TPrint& p) {
  if (!fDrawFrame && fBorderFrames == 0) return;
  const double I = p.Interligne;
  const double yMax = p.DYmmPage - p.MargeBFixed - I - 1.5;
  const double colW = GetWidthMM();
  double X1 = p.XPos;
  double X2 = std::clamp(X1 + colW * fNColInParent, X1, p.DXmmPage - p.MargeD);
  double Y1 = p.YPos;
  // The upper limit is raised to Y1 when the block starts below yMax, because std::clamp needs its
  // low bound not above its high one.
  double Y2 = std::clamp(p.YPos + GetHeightInLines(I) * I, Y1, std::max(Y1, yMax));
  const double lw = 0.2;
  const bool all = fBorderFrames == 0;
  if (IsMain()) {
    X1 = p.MargeG;
    X2 = std::clamp(X1 + colW * fNColInParent, X1, p.DXmmPage - p.MargeD);
    // The start of the frame is used up here: a further call without a new fY0 begins at the top
    // of the print area. Callers that still need the value keep a copy or set it again.
    if (fY0 > 1e-9) {
      Y1 = fY0;
      fY0 = 0;
    } else {
      Y1 = p.YPosBegPrintArea;
    }
    const double h = GetHeightInLines(I);
    if (IsImageBlock()) Y2 = fTitle.empty() ? Y1 + (h - 1) * I : Y1 + h * I;
    else Y2 = std::max(fY1, p.YPos + 1.5);
    Y2 = std::clamp(Y2, Y1, std::max(Y1, yMax));
    // The title is measured in the font it is printed with, which sizes the gap left for it in the
    // top line.
    p.SetFontType(tFontType::ftMainBlockHeader);
    double top = Y1 + I;
    if (!fTitle.empty()) {
      top = Y1 + 1.5 * I;
      const double tw = p.TextWidthmm(fTitle);
      if (all || (fBorderFrames & bfTop)) {
        // Leaves 10 mm free on both sides of a title centred on the page: on a 210 mm page, a 50
        // mm title has the line stop at 70 mm and go on at 140 mm.
        p.LigneHor(X1, (p.DXmmPage - tw - 20) / 2, top, lw);
        p.LigneHor((p.DXmmPage + tw + 20) / 2, X2, top, lw);
      }
    } else if (all || (fBorderFrames & bfTop)) {
      p.LigneHor(X1, X2, top, lw);
    }
    if (all || (fBorderFrames & bfLeft)) p.LigneVer(X1, top, Y2, lw);
    if (all || (fBorderFrames & bfRight)) p.LigneVer(X2, top, Y2, lw);
    if (all || (fBorderFrames & bfBottom)) p.LigneHor(X1, X2, Y2, lw);
    p.SetFontType(tFontType::ftBodyText);
    return;
  }
  // Frames at the outer edges of the tree are moved inwards by their depth, so nested frames do
  // not fall on one another there.
  const double inset = fIsTextBlock ? 1.5 : 0.5 * GetDepth();
  if (IsFirstColumn()) X1 += inset;
  if (IsLastColumn()) X2 -= inset;
  if (all) {
    p.Cadre(X1, X2, Y1, Y2, lw);
    return;
  }
  if (fBorderFrames & bfTop) p.LigneHor(X1, X2, Y1, lw);
  if (fBorderFrames & bfBottom) p.LigneHor(X1, X2, Y2, lw);
  if (fBorderFrames & bfLeft) p.LigneVer(X1, Y1, Y2, lw);
  if (fBorderFrames & bfRight) p.LigneVer(X2, Y1, Y2, lw);
}

// Returns the number of children if the block is not among them. It finds a child again by address
// after earlier ones were deleted.
size_t TPrintBlock::IndexOf(const TPrintBlock* b) const {
  for (size_t i = 0; i < fChildrens.size(); ++i)
    if (fChildrens[i].get() == b) return i;
  return fChildrens.size();
}

// Destroys the printed children of a main block, so its predicted height covers just what is still
// to come. Indices into fChildrens change, and callers must look theirs up again.
void TPrintBlock::DeleteFinishedChildren() {
  if (!IsMain()) return;
  std::erase_if(fChildrens, [](const std::unique_ptr<TPrintBlock>& c) { return c->fFinishedPrint; });
}

// Closes the main block's frame on this page and opens it on the next, with its title repeated.
// The frame must be drawn before AddPage, while YPos and fY1 still belong to the old page.
void TPrintBlock::ContinueOnNewPage(TPrint& p, double& rowBottom) {
  TPrintBlock& main = GetMainParentBlock();
  const double x = p.XPos;
  main.DrawBlockFrame(p);
  p.AddPage(main.GetBlockKey(), {}, true);
  // The continued frame starts here.
  main.fY0 = p.YPos;
  rowBottom = 0;
  fY1 = 0;
  p.YPos += p.Interligne;
  if (!main.fTitle.empty()) main.PrintTitle(p);
  p.YPos += 0.5 * p.Interligne;
  p.XPos = x;
}

// Copies the layout and the lines, but not the children. Lines go column by column into this
// block's own text blocks, because the column pointers belong to each block and cannot be copied.
void TPrintBlock::CopyLayoutFrom(const TPrintBlock& b) {
  fChildsNColumns = b.fChildsNColumns;
  fNColInParent = b.fNColInParent;
  fBlockPosInGrid = b.fBlockPosInGrid;
  fBlockPosFixed = b.fBlockPosFixed;
  fForceLineReturn = b.fForceLineReturn;
  fAllowReorder = b.fAllowReorder;
  fTitle = b.fTitle;
  fDrawFrame = b.fDrawFrame;
  fBorderFrames = b.fBorderFrames;
  fTextMarginMM = b.fTextMarginMM;
  fLines = b.fLines;
  fPageRefs = b.fPageRefs;
  if (!fIsTextBlock && !b.fIsTextBlock) {
    fLinesChild->fChildsNColumns = b.fLinesChild->fChildsNColumns;
    const std::array<std::pair<TPrintBlock*, const TPrintBlock*>, 3> cols{
        {{fTitleChild, b.fTitleChild}, {fValChild, b.fValChild}, {fUnitChild, b.fUnitChild}}};
    for (auto [to, from] : cols) {
      to->fNColInParent = from->fNColInParent;
      to->fLines = from->fLines;
      to->fPageRefs = from->fPageRefs;
      to->fTextMarginMM = from->fTextMarginMM;
      to->fTextAlignment = from->fTextAlignment;
    }
  }
}

// Fits child i to the page by moving its last children into a continuation block inserted right
// after it. With a title and four rows of 10 lines, and 25 lines of room, the height goes 41, 31,
// 21; 21 + 1.5 fits, so two rows move on. If no cut helps, the children return to it, h is
// recomputed and the result is false.
bool TPrintBlock::SplitAtPageEnd(TPrint& p, size_t i, double& h) {
  TPrintBlock* b = fChildrens[i].get();
  const double limit = p.DYmmPage - p.MargeBFixed;
  if (limit - p.YPos < 8 * p.Interligne) return false;
  std::vector<std::unique_ptr<TPrintBlock>> waiting;
  const auto fits = [&] { return p.YPos + (h + 1.5) * p.Interligne <= limit; };
  // Taken from the end and put at the front of the waiting list, which keeps their order. At least
  // one child stays.
  while (!fits() && b->fChildrens.size() > 1) {
    waiting.insert(waiting.begin(), std::move(b->fChildrens.back()));
    b->fChildrens.pop_back();
    h = b->GetHeightInLines(p.Interligne);
  }
  if (fits() && !waiting.empty()) {
    auto cont = std::unique_ptr<TPrintBlock>(new TPrintBlock(this, b->fStoredBlockName, b->fTitle, b->fIsTextBlock));
    cont->CopyLayoutFrom(*b);
    for (auto& c : waiting) {
      // Parent links give position, width and key, so they must point to the new owner.
      c->fParentBlock = cont.get();
      cont->fChildrens.push_back(std::move(c));
    }
    fChildrens.insert(fChildrens.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(cont));
    return true;
  }
  for (auto& c : waiting) b->fChildrens.push_back(std::move(c));
  h = b->GetHeightInLines(p.Interligne);
  return false;
}

// Prints the children row by row. Blocks of a row start at the same YPos, and the next row starts
// below the lowest of them.
void TPrintBlock::PrintChildren(TPrint& p) {
  double rowBottom = 0;
  size_t i = 0;
  const double I = p.Interligne;
  while (i < fChildrens.size()) {
    TPrintBlock* b = fChildrens[i].get();
    double h = b->GetHeightInLines(I);
    bool nextStartsRow = false;
    const int bEnd = b->fBlockPosInGrid + b->fNColInParent - 1;
    if (bEnd < fChildsNColumns) {
      // Finds the height of the rest of the row, so that the page test covers the blocks beside
      // this one as well. A child standing no further right than b belongs to a later row.
      for (size_t j = i + 1; j < fChildrens.size(); ++j) {
        const TPrintBlock* c = fChildrens[j].get();
        if (c->fBlockPosInGrid <= b->fBlockPosInGrid || b->fForceLineReturn) {
          nextStartsRow = j == i + 1;
          break;
        }
        h = std::max(h, c->GetHeightInLines(I));
      }
    }
    bool split = false;
    // A row that would not fit starts a new page, unless the page has just begun: a row taller than a page is
    // printed where it is rather than after an empty page.
    const bool pageJustBegun = p.YPos <= p.YPosBegPrintArea + 2 * I;
    if (p.YPos + (h + 1.5) * I > p.DYmmPage - p.MargeBFixed && !pageJustBegun) {
      // Only a main block's children, or those one level below, are split, and only if their own
      // children need more than one row.
      if ((IsMain() || (fParentBlock != nullptr && fParentBlock->IsMain())) &&
          b->GetTotalChildBlockWidth() > b->fChildsNColumns)
        split = SplitAtPageEnd(p, i, h);
      if (!split) {
        if (IsMain()) {
          DeleteFinishedChildren();
          // Deleting the printed children moved b to a lower index.
          i = IndexOf(b);
        }
        ContinueOnNewPage(p, rowBottom);
      }
    }
    const double y0 = p.YPos;
    b->PrintBlock(p);
    bool endRow = b->fNColInParent >= fChildsNColumns || b->fForceLineReturn || nextStartsRow;
    if (!endRow) {
      // The row goes on if the next child still fits: in 3 columns, position 1 and width 1
      // followed by a width of 2 gives 2 + 1 + 1 - 1 = 3.
      const bool goesOn = bEnd < fChildsNColumns && i + 1 < fChildrens.size() &&
                          fChildrens[i + 1]->fNColInParent + b->fBlockPosInGrid + b->fNColInParent - 1 <= fChildsNColumns;
      endRow = !goesOn;
    }
    rowBottom = std::max(rowBottom, p.YPos);
    if (!endRow) {
      // The next block stands beside this one, so go back up to the top of the row.
      p.YPos = y0;
    } else {
      p.YPos = rowBottom;
      if (IsMain() && i + 1 < fChildrens.size()) p.YPos += 0.5 * I;
    }
    // Read by DrawBlockFrame and at the end of PrintBlock as the bottom of the content.
    fY1 = rowBottom;
    if (i + 1 == fChildrens.size() && IsMain() && fDrawFrame) {
      p.XPos = fXPos;
      DrawBlockFrame(p);
    }
    // The continuation made by SplitAtPageEnd starts on the next page. Its address is taken before
    // the deletion, since the index no longer holds after it.
    if (split && i + 1 < fChildrens.size()) {
      const TPrintBlock* next = fChildrens[i + 1].get();
      if (IsMain()) DeleteFinishedChildren();
      ContinueOnNewPage(p, rowBottom);
      i = IndexOf(next);
      continue;
    }
    ++i;
  }
}

// ---- image block ----

namespace {

// The pen run a plot's paint leaves open, drawn as the plot's own picture rendering draws it.
struct TPlotRunFlush : TPlot {
  // The member pointer is named through the derived struct, which may do so even for a protected
  // member, yet has the base's type and so applies to a plain TPlot.
  static void Flush(TPlot& p) { (p.*&TPlotRunFlush::RunFlush)(); }
};

}  // namespace

// Draws a plot into a page box with its own margins and scale, then puts back the canvas, mode and
// scaling it had, so a plot shared with a window can go on being used there.
void PaintReportPlot(TPlot& bPlot, TPlotCanvas& bBox, double aScale, double aBlockWidthMM) {
  const double oldScaling = bPlot.Scaling;
  const bool oldHigh = bPlot.HighDPI;
  TPlotCanvas* oldCanvas = bPlot.Canvas;
  const tPlotMode oldMode = bPlot.PlotMode;
  // The page's 600 pixels per inch over the screen's 96, at the block's scale.
  bPlot.Scaling = (aScale > 0 ? aScale : 1) * 600.0 / 96.0;
  bPlot.HighDPI = true;
  bPlot.SetCanvas(&bBox, tPlotMode::pmBitMap);
  // Beyond 160 mm of width the excess goes to the margins: 190 mm gives extra = 15, so a left
  // margin of 30 and a plot area of PageX - 50.
  const double extra = aBlockWidthMM > 160 ? (aBlockWidthMM - 160) / 2 : 0;
  bPlot.MargeX = 15 + extra;
  bPlot.CadreX = std::max(bPlot.PageX - bPlot.MargeX - 5 - extra, 1.0);
  // The plot's ordinates run upwards: its margin at the x axis is the bottom one, its titles stand above the frame.
  bPlot.MargeY = bPlot.AxeX != nullptr && !bPlot.AxeX->Title.empty() ? 10 : 5;
  const int titles = (bPlot.Tit1.empty() ? 0 : 1) + (bPlot.Tit2.empty() ? 0 : 1);
  // Room above the plot area for two titles, one or none. With PageY = 100, a titled x axis and
  // one title, the area is 100 - 10 - 5 = 85.
  bPlot.CadreY = std::max(bPlot.PageY - bPlot.MargeY - (titles == 2 ? 10 : titles == 1 ? 5 : 2), 1.0);
  // The axes are refitted after the frame has changed and before painting.
  for (TPlotAxe* axe : {bPlot.AxeX, bPlot.AxeY, bPlot.AxeZ})
    if (axe != nullptr) axe->SetCadre();
  bPlot.Paint();
  TPlotRunFlush::Flush(bPlot);
  bPlot.Scaling = oldScaling;
  bPlot.HighDPI = oldHigh;
  bPlot.Canvas = oldCanvas;
  bPlot.PlotMode = oldMode;
  bPlot.InitDimPlot();
}

void TPrintImageBlock::SetImage(TPlotImage aImage) {
  // A graphic without width keeps the ratio too: a ratio of 0 would leave its box without a width to divide by.
  if (aImage.Height > 0 && aImage.Width > 0) fRatio = static_cast<double>(aImage.Width) / aImage.Height;
  // The ratio is read before this move empties aImage. The other contents are then dropped, since
  // a block shows one at a time.
  fImage = std::move(aImage);
  fPicture.reset();
  fImageName.clear();
  fDraw = nullptr;
  fPlot.reset();
  fTable.reset();
}

bool TPrintImageBlock::SetImageFile(const std::string& aName) {
  tErrorRec failure;
  // Assigned before the result is known: after a failure the block has no file picture.
  fPicture = GetPrint().Picture(aName, TPrint::kPictureBrokenKey, "SetImage", &failure);
  // A reader failing in no known way of a file or an image is the program's own fault: it ends the document.
  if (failure.ErrCode == efGEN_Err) GetPrint().Raise(failure);
  if (fPicture == nullptr) return false;
  fImageName = aName;
  fRatio = static_cast<double>(fPicture->Width) / fPicture->Height;
  fDraw = nullptr;
  fPlot.reset();
  fTable.reset();
  return true;
}

// Replaces whatever the block showed. A ratio of 0 or less keeps the present one. SetPlot and
// SetTable call it without a drawing to clear the block first.
void TPrintImageBlock::SetDrawing(TDrawContent aDraw, double aRatio, double aScale) {
  fDraw = std::move(aDraw);
  fPicture.reset();
  fImage = {};
  fPlot.reset();
  fTable.reset();
  if (aRatio > 0) fRatio = aRatio;
  fScale = aScale;
}

void TPrintImageBlock::SetPlot(std::shared_ptr<TPlot> aPlot, double aScale, double aRatio, int aNColInParent,
                               double aImageMarginMM) {
  if (aPlot == nullptr) return;
  SetDrawing(nullptr, aRatio, aScale);
  fPlot = std::move(aPlot);
  SetNColInParent(std::clamp(aNColInParent, 1, GetParentNColumns()));
  // A negative margin keeps the current one; SetTable takes 4 mm instead.
  if (aImageMarginMM >= 0) SetImageMargin(aImageMarginMM);
}

void TPrintImageBlock::SetTable(std::shared_ptr<TTableau> aTable, double aScale, double aRatio, int aNColInParent,
                                double aImageMarginMM) {
  if (aTable == nullptr) return;
  SetDrawing(nullptr, 0, aScale);
  SetImageMargin(aImageMarginMM >= 0 ? aImageMarginMM : 4);
  fTable = std::move(aTable);
  // The width in columns and the margin must be set before the ratio is worked out, as
  // BlockWidthMM depends on them.
  SetNColInParent(std::clamp(aNColInParent, 1, GetParentNColumns()));
  if (aRatio > 0) {
    fRatio = aRatio;
    return;
  }
  // The table's own height: its rows and its top offset above and below them, each of its screen pixels (96 per
  // inch) on the page's (600 per inch).
  const double a = std::clamp(BlockWidthMM() - 2 * fImageMarginMM, 10.0, 190.0);
  const double mmPerPixel = GetPrint().DimPixPr();
  // 20 screen pixels become 20 x 6.25 = 125 page pixels, rounded to whole ones, then millimetres.
  const auto mm = [mmPerPixel](int aScreenPixels) {
    return static_cast<double>(std::lround(aScreenPixels * 600.0 / 96.0)) * mmPerPixel;
  };
  double height = 2 * mm(fTable->YT);
  for (int i = 0; i <= fTable->NLig && i < static_cast<int>(fTable->Ligne.size()); ++i)
    height += mm(fTable->Ligne[static_cast<size_t>(i)].Dimension);
  // The scale shortens the box: 180 mm of width and 60 mm of rows give a ratio of 3 at scale 1,
  // and 6, so half the height, at scale 0.5. Without a height the old ratio stays.
  if (height > 0 && aScale > 0) fRatio = a / (height * aScale);
}

void TPrintImageBlock::SetImageMargin(double v) { fImageMarginMM = std::clamp(v, 0.0, 50.0); }
// Counted in lines. GetHeightInLines applies it as the upper limit, and PrintBlock shrinks the
// content to fit it.
void TPrintImageBlock::SetMaxSize(int aNLines) { fMaxSize = std::clamp(aNLines, 3, 55); }

// Height of the content from its width and ratio, plus text, title and main block lines. At 120
// mm, ratio 2 and lines of 4 mm the content takes 15 lines; with a title 16, and floor + 1 makes
// it 17, if fMaxSize allows.
double TPrintImageBlock::GetHeightInLines(double aInterline) const {
  double w = fFixedWidthMM > 0 ? fFixedWidthMM : BlockWidthMM();
  // The loss diagram keeps its own page width whatever block holds it.
  if (dynamic_cast<const TLossPlot*>(fPlot.get()) != nullptr) w = kLossDiagramWidthMm;
  if (HasPicture()) w -= 2 * fImageMarginMM;
  double a = w / (fRatio * aInterline);
  // No line taken back for a report or pre-sizing table: those of this program end on their closing frame line,
  // not on empty lines, so a block a line shorter would let the next block run over the table's last rows.
  const double b = OwnLinesHeight();
  if (IsMain()) a += b + 3;
  else a += b + (fTitle.empty() ? 0 : 1);
  const double h = std::clamp(std::floor(a) + 1, 1.0, static_cast<double>(fMaxSize));
  return h + fAddTopBlockSize + fAddBotBlockSize;
}

// Left edge of the content. The start is 1 mm inside the block, hence the 2 mm taken off: with
// start 11, a block of 100 and content of 60, centring gives 11 + 19 = 30, which leaves 20 mm on
// both sides.
double TPrintImageBlock::ContentLeft(tAlignment aAlignment, double aStart, double aBlockWidth, double aWidth) {
  switch (aAlignment) {
    case tAlignment::taLeftJustify: return aStart;
    case tAlignment::taRightJustify: return aStart + (aBlockWidth - aWidth - 2);
    case tAlignment::taCenter: break;
  }
  return aStart + (aBlockWidth - aWidth - 2) / 2;
}

// An image block is not cut: a main one that does not fit moves whole to the next page, an inner
// one relies on its parent's page test. The frame comes first, as its height is known beforehand.
void TPrintImageBlock::PrintBlock(TPrint& p) {
  const double I = p.Interligne;
  const double w = BlockWidthMM();
  double h = GetHeightInLines(I);
  Place(p);
  double y0 = p.YPos;
  fY0 = p.YPos;
  if (IsMain()) {
    if (p.YPos + (h + 1.5) * I > p.DYmmPage - p.MargeBFixed - 3) {
      p.AddPage(GetBlockKey(), {}, true);
      p.YPos = p.YPosBegPrintArea;
      y0 = fY0 = p.YPos;
    }
    const double x = p.XPos;
    DrawBlockFrame(p);
    // Drawing the main frame cleared fY0.
    fY0 = y0;
    p.XPos = x;
  } else {
    DrawBlockFrame(p);
  }
  if (IsMain()) p.YPos += I;
  if (!fTitle.empty()) PrintTitle(p);
  if (IsMain()) p.YPos += 0.5 * I;
  PrintColumnLines(p);
  PrintOwnLines(p);
  const double start = fXPos + 1;
  const bool loss = dynamic_cast<const TLossPlot*>(fPlot.get()) != nullptr;
  double iw = w - 2 * fImageMarginMM;
  // The loss diagram's height follows its own 180 mm, as its block's does: from the block's width it would run
  // taller than the room its lines were spaced for.
  if (loss) iw = std::min(iw, kLossDiagramWidthMm);
  double ih = iw / fRatio;
  double boxH = ih + 2;
  const double room = (fMaxSize - (fTitle.empty() ? 0 : 1) - OwnLinesHeight()) * I;
  // Too tall for the lines allowed: the height is cut and the width follows from the ratio. A room
  // of 80 mm gives a height of 78 and, at ratio 1.5, a width of 117.
  if (boxH > room) {
    boxH = room;
    ih = boxH - 2;
    iw = ih * fRatio;
  }
  const double x = ContentLeft(fAlignment, start, w, iw);
  const double y = p.YPos + (boxH - ih) / 2;
  const int px = p.XPix(x), py = p.YPix(y);
  const int pw = static_cast<int>(std::lround(iw / p.DimPixPr()));
  const int ph = static_cast<int>(std::lround(ih / p.DimPixPr()));
  // Content without a size in pixels is skipped; the block still takes its height.
  if (pw > 0 && ph > 0) {
    if (HasPicture()) {
      p.DrawImage(p.Canvas, fPicture ? *fPicture : fImage, px, py, pw, ph, fImageName);
    } else if (loss) {
      // The loss diagram on its own page size, 5 mm in from the content's left, at most 180 x 215 mm.
      const int lw = static_cast<int>(std::lround(std::clamp(iw, 1.0, 180.0) / p.DimPixPr()));
      const int lh = static_cast<int>(std::lround(std::clamp(ih, 1.0, 215.0) / p.DimPixPr()));
      TBoxCanvas box(*p.Canvas, p.XPix(x + 5), py, lw, lh);
      box.SetClip(0, 0, lw, lh);
      box.FontDpi = 96;  // the plot's fonts are sized for screen pixels, scaled to the page
      fPlot->RenderPicture(box, static_cast<int>(std::lround(600 * (fScale > 0 ? fScale : 1))));
      // Called on the page canvas, since the box's own ClearClip would leave the page clipped to
      // the box.
      p.Canvas->ClearClip();
    } else if (fPlot != nullptr) {
      TBoxCanvas box(*p.Canvas, px, py, pw, ph);
      box.SetClip(0, 0, pw, ph);
      box.FontDpi = 96;
      PaintReportPlot(*fPlot, box, fScale, w);
      p.Canvas->ClearClip();
    } else if (fTable != nullptr) {
      // Every table, the meteo ones too, is drawn into the block's own box, fitted to the content's width (its
      // scale below 1 a share of it, centred): printed as an object of its own it would stand on the page outside
      // the block, and laid out again at the content's width it would lose the columns the report measured.
      TBoxCanvas box(*p.Canvas, px, py, pw, ph);
      box.SetClip(0, 0, pw, ph);
      DrawTableInBox(*fTable, box, fScale);
      p.Canvas->ClearClip();
    } else if (fDraw) {
      TBoxCanvas box(*p.Canvas, px, py, pw, ph);
      box.SetClip(0, 0, pw, ph);
      fDraw(box);
      p.Canvas->ClearClip();
    }
  }
  h = GetHeightInLines(I);
  // Counted from the block's top, not from where the text lines left YPos, so the step equals the
  // predicted height.
  p.YPos = y0 + h * I;
  if (IsMain() && fTitle.empty()) p.YPos -= I;
  fFinishedPrint = true;
  p.XPos = fXPos;
}

// ---- rich text ----

bool TRichEditBlock::SetTextForRichEdit(std::string_view aText) {
  fText = ReadRichText(aText);
  return !fText.Empty();
}

// Goes to the top of a page and prints the title there. Unless forced, no page is added while YPos
// is within 3 lines of the top.
void TRichEditBlock::StartRichPage(TPrint& p, bool aForce) {
  if (aForce || p.YPos > p.YPosBegPrintArea + 3 * p.Interligne) p.AddPage(GetBlockKey(), {}, true);
  p.XPos = p.MargeG;
  p.YPos = p.YPosBegPrintArea;
  fY0 = p.YPos;
  p.YPos += p.Interligne;
  if (!fTitle.empty()) PrintTitle(p);
  p.YPos += 0.5 * p.Interligne;
}

// Fills lines word by word from runs of differing fonts and writes a line when the next word does
// not fit. Lines are gathered first because their height and alignment depend on all their pieces.
void TRichEditBlock::PrintBlock(TPrint& p) {
  if (fText.Empty()) return;
  if (fTextOnNewPage) StartRichPage(p, false);
  else fY0 = p.YPos;
  fXPos = p.MargeG;
  const double left = p.MargeG + fTextMarginMM;
  const double right = p.DXmmPage - p.MargeD - fTextMarginMM;
  const double bottom = p.DYmmPage - p.MargeB - 2 * p.Interligne;
  const std::string key = GetBlockKey();
  bool printedOnPage = false;
  const auto fontOf = [&](const TRichRun& r) {
    TCanvasFont f{kReportFontName, r.SizePt > 0 ? r.SizePt : 8, r.Bold, r.Italic, r.Color};
    return f;
  };
  // Frames the part printed on this page, half a line below the last text.
  const auto endPage = [&] {
    const double y = p.YPos;
    p.XPos = p.MargeG;
    fY1 = p.YPos + 0.5 * p.Interligne;
    DrawBlockFrame(p);
    p.YPos = y;
  };
  // A line: pieces of runs with their font; written when full.
  struct TPiece {
    std::string Text;
    TCanvasFont Font;
    bool Underline, Strike;
    double Width;
  };
  TRichAlign align = TRichAlign::raLeft;  // the paragraph's, for the line being filled
  std::vector<TPiece> line;
  double lineW = 0;
  bool stopped = false;
  // Writes the gathered line and empties it. It returns false when the text must stop, and the
  // caller then leaves both loops. An empty line still moves down by the height of 8 point text,
  // which keeps blank paragraphs.
  const auto flush = [&](bool aParagraphEnd) -> bool {
    double hPx = FontPixelHeight(8, 600);
    for (const TPiece& pc : line) hPx = std::max<double>(hPx, FontPixelHeight(pc.Font.Size, 600));
    const double h = std::max(p.Interligne, hPx * p.DimPixPr() * 1.25);
    // Tested once, not in a loop: a line too tall even for a new page is printed there rather than
    // adding pages without end.
    if (p.YPos + h > bottom) {
      // The text goes on on a new page; without several pages it stops, unless nothing was printed yet: a text
      // that does not fit the room left begins on a page of its own rather than being dropped.
      if (!fMultiPage && printedOnPage) return false;
      endPage();
      StartRichPage(p, true);
      printedOnPage = false;
    }
    double x = left;
    // A line wider than the page starts at the left margin instead of being shifted out to the
    // left.
    if (align == TRichAlign::raCenter) x += std::max(0.0, (right - left - lineW) / 2);
    if (align == TRichAlign::raRight) x += std::max(0.0, right - left - lineW);
    std::string text;
    for (const TPiece& pc : line) {
      p.Canvas->Font = pc.Font;
      p.Canvas->TransparentText = true;
      p.Canvas->TextOut(p.XPix(x), p.YPix(p.YPos), pc.Text, 0);
      if (pc.Underline) {
        const double yu = p.YPos + FontPixelHeight(pc.Font.Size, 600) * p.DimPixPr();
        p.ColorHorLine(x, x + pc.Width, yu, 0.15, pc.Font.Color);
      }
      if (pc.Strike) {
        const double ys = p.YPos + 0.55 * FontPixelHeight(pc.Font.Size, 600) * p.DimPixPr();
        p.ColorHorLine(x, x + pc.Width, ys, 0.15, pc.Font.Color);
      }
      x += pc.Width;
      text += pc.Text;
    }
    if (!key.empty() && !text.empty()) p.SendToDictionnary(key, text);
    printedOnPage = printedOnPage || !line.empty();
    p.YPos += h * (aParagraphEnd ? 1.0 : 1.0);
    line.clear();
    lineW = 0;
    return true;
  };
  for (const TRichParagraph& para : fText.Paragraphs) {
    align = para.Align;
    if (para.Bullet && !para.Runs.empty()) {
      const TCanvasFont f = fontOf(para.Runs.front());
      p.Canvas->Font = f;
      const std::string dot = "\xE2\x80\xA2 ";  // a bullet and a space before the paragraph's first word
      const double w = p.Canvas->TextWidth(dot) * p.DimPixPr();
      line.push_back({dot, f, false, false, w});
      lineW += w;
    }
    for (const TRichRun& run : para.Runs) {
      const TCanvasFont f = fontOf(run);
      size_t i = 0;
      while (i < run.Text.size()) {
        size_t j = run.Text.find(' ', i);
        // A word keeps the blank after it: "ab cd" is taken as "ab " and "cd", so the pieces join
        // without lost spaces.
        j = j == std::string::npos ? run.Text.size() : j + 1;
        const std::string word = run.Text.substr(i, j - i);
        p.Canvas->Font = f;
        const double w = p.Canvas->TextWidth(word) * p.DimPixPr();
        // A single word wider than the line is not broken: on an empty line it is placed anyway,
        // so the loop moves on.
        if (lineW + w > right - left && !line.empty()) {
          if (!flush(false)) {
            stopped = true;
            break;
          }
        }
        // Words of the same look are joined into one piece, so the line is written and underlined
        // in fewer parts.
        if (!line.empty() && line.back().Font == f && line.back().Underline == run.Underline &&
            line.back().Strike == run.Strike) {
          line.back().Text += word;
          line.back().Width += w;
        } else {
          line.push_back({word, f, run.Underline, run.Strike, w});
        }
        lineW += w;
        i = j;
      }
      if (stopped) break;
    }
    if (stopped || !flush(true)) break;
  }
  // Closes the frame on the last page, also when the text was stopped early.
  endPage();
  p.XPos = p.MargeG;
  p.SetFontType(tFontType::ftBodyText);
}

}  // namespace tarvik
