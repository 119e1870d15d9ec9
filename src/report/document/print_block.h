#pragma once
// Layout blocks: a report section described as a tree of blocks that lays itself out over the pages. A block has
// a title, its own lines, lines in three columns (title, value, unit) held by a column holder, and children placed
// in a grid of columns; a block whose parent is the report is a main block: a framed section with a centred title,
// repeated on every page it runs onto. Heights are counted in interlines of the report.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/document/print.h"
#include "report/document/rich_text.h"

namespace tarvik {

enum tBorderFrame : uint8_t { bfLeft = 1, bfRight = 2, bfTop = 4, bfBottom = 8 };
enum class TBlockAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

class TPrintBlock : public IPrintable {
 public:
  // A main block of the report.
  TPrintBlock(TPrint& aPrint, std::string aStoredBlockName, std::string aTitle);
  ~TPrintBlock() override;
  TPrintBlock(const TPrintBlock&) = delete;
  TPrintBlock& operator=(const TPrintBlock&) = delete;

  // ---- tree ----
  TPrintBlock& CreateChildBlock(std::string aTitle, std::string aStoredBlockName);
  class TPrintImageBlock& CreateChildImageBlock(std::string aTitle, std::string aStoredBlockName);
  void CreateLineSeparatorBlock();
  // Removes the child added last (none: nothing), for a child that turns out to have nothing to draw.
  void DropLastChild() {
    if (!fChildrens.empty()) fChildrens.pop_back();
  }
  int GetChildrenCount() const { return static_cast<int>(fChildrens.size()); }
  TPrintBlock& Child(int i) { return *fChildrens[static_cast<size_t>(i)]; }
  // Appends a block of the same report as the last child, this block its parent; aBlock is then taken. A null
  // block, one of another report, or one that holds this block is refused (false) and left with the caller.
  bool AddChildBlock(std::unique_ptr<TPrintBlock>&& aBlock);
  // Takes a child out of the list without freeing it: a block of its own of the same report. Null when aBlock is
  // not a child.
  std::unique_ptr<TPrintBlock> ExtractChildBlock(const TPrintBlock* aBlock);
  TPrintBlock* GetFirstChild() const { return fChildrens.empty() ? nullptr : fChildrens.front().get(); }
  bool HasChildren() const { return !fChildrens.empty(); }
  int GetTotalChildBlockWidth() const;
  TPrint& GetPrint() const;
  TPrintBlock& GetMainParentBlock();
  bool IsMain() const { return fParentBlock == nullptr; }
  int GetDepth() const { return IsMain() ? 0 : fParentBlock->GetDepth() + 1; }
  int GetTitledDepth() const;
  int GetParentNColumns() const;
  double GetParentWidth() const;
  double GetWidthMM() const { return GetParentWidth() / GetParentNColumns(); }
  double BlockWidthMM() const { return GetWidthMM() * fNColInParent; }
  // GetWidthMM in the report's device pixels.
  int GetWidthPix() const;
  bool IsFirstColumn() const;
  bool IsLastColumn() const;
  std::string GetBlockKey() const;
  const std::string& Name() const { return fStoredBlockName; }
  const std::string& Title() const { return fTitle; }

  // ---- settings ----
  void SetTitle(std::string aTitle) { fTitle = std::move(aTitle); }
  void SetBorderFrame(uint8_t aSides) { fBorderFrames = aSides; }
  void SetAdditionnalSpace(double aTop, double aBot) { fAddTopBlockSize = aTop, fAddBotBlockSize = aBot; }
  void SetIsLargeTextBlock(bool v) { fIsLargeTextBlock = v; }
  void ForceLineReturn(bool v) { fForceLineReturn = v; }
  void AllowReorder(bool v) { fAllowReorder = v; }
  void SetDrawFrame(bool v) { fDrawFrame = v; }
  void SetTableOfContent(bool v) { fIsTableOfContent = v; }
  void SetNColInParent(int v);
  void SetBlockWidth(int v) { SetNColInParent(v); }
  void SetChildNColumns(int v);
  void SetPosition(int v, bool aFixed);
  void SetTextColumnsWidth(int aTitleWidth, int aValWidth, int aUnitWidth);
  void SetTextMargin(double v);
  void SetTextAlignment(TBlockAlignment a) { fTextAlignment = a; }
  // The block's own lines (those without value or unit) placed by aAlignment in aSizePt points (0: the body text's),
  // each line as high as its size asks. Set before the lines are added: a line too wide is cut at that size.
  void SetLinesStyle(TBlockAlignment aAlignment, double aSizePt);
  int Position() const { return fBlockPosInGrid; }
  int NColInParent() const { return fNColInParent; }
  int ChildNColumns() const { return fChildsNColumns; }

  // ---- lines ----
  void AddLine(std::string aLine);
  void AddLine(std::string aTitle, std::string aVal, std::string aUnit);
  void AddLine(std::string aTitle, std::string aVal, std::string aUnit, const std::string& aRef);
  void AddWrapLine(const std::string& aLine);
  // A line of the block's own (on a column: one row of it), with the page reference of its row.
  void AppendLine(std::string aLine) { fLines.push_back(std::move(aLine)); }
  void AppendLineWithRef(std::string aLine, const std::string& aRef);
  bool HasColumnLines() const;
  const std::vector<std::string>& Lines() const { return fLines; }

  // ---- layout ----
  virtual double GetHeightInLines(double aInterline) const;
  // The lines the cover page's contacts block needs: its height in lines.
  double CoverPageUserClientBlockSize(double aInterline) const { return GetHeightInLines(aInterline); }
  void ReorderBlocksInGrid();

  // IPrintable: prints the block and its subtree at the report's position.
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return fTitle; }
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;
  void Print() { Print(GetPrint(), {}, nullptr); }

 protected:
  TPrintBlock(TPrintBlock* aParent, std::string aStoredBlockName, std::string aTitle, bool aIsTextBlock);
  virtual void PrintBlock(TPrint& p);
  void Place(TPrint& p);
  void PrintTitle(TPrint& p);
  void PrintOwnLines(TPrint& p);
  void PrintColumnLines(TPrint& p);
  void DrawBlockFrame(TPrint& p);
  virtual bool IsImageBlock() const { return false; }
  double OwnLinesHeight() const;

  TPrintBlock* fParentBlock = nullptr;
  TPrint* fParentPrint = nullptr;
  std::vector<std::unique_ptr<TPrintBlock>> fChildrens;
  std::string fStoredBlockName;
  int fChildsNColumns = 1;
  int fNColInParent = 1;
  int fBlockPosInGrid = -1;
  bool fBlockPosFixed = false;
  bool fForceLineReturn = false;
  bool fAllowReorder = true;
  std::string fTitle;
  std::vector<std::string> fLines;
  std::map<int, std::string> fPageRefs;
  std::unique_ptr<TPrintBlock> fLinesChild;
  TPrintBlock* fTitleChild = nullptr;
  TPrintBlock* fValChild = nullptr;
  TPrintBlock* fUnitChild = nullptr;
  TPrintBlock* fColumnsOwner = nullptr;  // set on a column holder: the block whose columns it holds
  bool fIsTextBlock = false;
  bool fIsLargeTextBlock = false;
  bool fIsTableOfContent = false;
  double fAddTopBlockSize = 0, fAddBotBlockSize = 0;
  bool fDrawFrame = false;
  uint8_t fBorderFrames = 0;
  TBlockAlignment fTextAlignment = TBlockAlignment::taLeftJustify;
  double fTextMarginMM = 5.0;
  double fLinesSizePt = 0;  // the size of the lines of a text block (0: the body text's)
  double fY0 = 0, fY1 = 0, fXPos = 0;
  bool fFinishedPrint = false;

 private:
  void BuildColumns();
  void PrintChildren(TPrint& p);
  bool SplitAtPageEnd(TPrint& p, size_t i, double& h);
  void ContinueOnNewPage(TPrint& p, double& rowBottom);
  void DeleteFinishedChildren();
  size_t IndexOf(const TPrintBlock* b) const;
  void CopyLayoutFrom(const TPrintBlock& b);
};

class TPlot;
class TTableau;

// A box of the grid filled with a picture or a drawing (a plot, a table) scaled to the block's width, at most
// fMaxSize interlines high.
class TPrintImageBlock : public TPrintBlock {
 public:
  // Where the content stands across the block when it is narrower than the block.
  enum class tAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
  // Draws the content into a canvas of the box's size in device pixels.
  using TDrawContent = std::function<void(TPlotCanvas& aBox)>;

  // A main block of the report: a framed section of its own, starting a new page when its box does not fit.
  TPrintImageBlock(TPrint& aPrint, std::string aStoredBlockName, std::string aTitle)
      : TPrintBlock(aPrint, std::move(aStoredBlockName), std::move(aTitle)) {}

  // The picture given replaces any other content and any picture file named before; its ratio is taken when it
  // has a height.
  void SetImage(TPlotImage aImage);
  // A picture file (with its folder, or bare in the data folder's "UserImages"), read by the report once per
  // document: a missing file leaves the block without picture, a broken one is reported once and left out (the
  // block keeps its box and lines either way). False when there is no picture.
  bool SetImageFile(const std::string& aName);
  bool HasPicture() const { return fPicture != nullptr || fImage.Height > 0; }
  void SetDrawing(TDrawContent aDraw, double aRatio, double aScale = 1);
  // A plot drawn into the block when it prints, shared with the caller: aScale its scale, aRatio the content's
  // width / height, aNColInParent its width in the parent's columns (1 .. the parent's), aImageMarginMM its side
  // margins (kept when below 0).
  void SetPlot(std::shared_ptr<TPlot> aPlot, double aScale, double aRatio, int aNColInParent, double aImageMarginMM);
  // A cell table drawn into the block, as SetPlot; its side margins are 4 mm unless aImageMarginMM >= 0 says
  // otherwise, and without a ratio (aRatio <= 0) its box follows the height of its rows.
  void SetTable(std::shared_ptr<TTableau> aTable, double aScale, double aRatio, int aNColInParent,
                double aImageMarginMM);
  // Forgets the table: the caller's own goes on without the block.
  void ResetTable() { fTable.reset(); }
  const TTableau* Table() const { return fTable.get(); }
  double ImageMargin() const { return fImageMarginMM; }
  double Scale() const { return fScale; }
  void SetRatio(double r) { fRatio = r > 0 ? r : 1; }
  void SetImageMargin(double v);
  void SetMaxSize(int aNLines);
  int MaxSize() const { return fMaxSize; }
  double Ratio() const { return fRatio; }
  void SetFixedWidthMM(double w) { fFixedWidthMM = w; }
  void SetAlignment(tAlignment a) { fAlignment = a; }
  tAlignment Alignment() const { return fAlignment; }
  double GetHeightInLines(double aInterline) const override;
  // The content's left edge (mm) in a block from aStart of width aBlockWidth for a content of width aWidth.
  static double ContentLeft(tAlignment aAlignment, double aStart, double aBlockWidth, double aWidth);

 protected:
  friend class TPrintBlock;
  TPrintImageBlock(TPrintBlock* aParent, std::string aStoredBlockName, std::string aTitle)
      : TPrintBlock(aParent, std::move(aStoredBlockName), std::move(aTitle), false) {}
  void PrintBlock(TPrint& p) override;
  bool IsImageBlock() const override { return true; }

 private:
  double fRatio = 1.0;
  double fScale = 1.0;
  int fMaxSize = 55;
  double fImageMarginMM = 0;
  double fFixedWidthMM = 0;  // a drawing that always counts that width (0: the block's)
  tAlignment fAlignment = tAlignment::taCenter;
  TPlotImage fImage;
  std::shared_ptr<const TPlotImage> fPicture;  // a picture file's, shared with the report
  std::string fImageName;                       // the picture file's name, for a picture that cannot be drawn
  TDrawContent fDraw;
  std::shared_ptr<TTableau> fTable;
  std::shared_ptr<TPlot> fPlot;
};

// A plot painted into a report's box at aScale of the page's resolution, its frame laid out for a report block
// aBlockWidthMM wide: 15 mm on the left (and half of what the block has beyond 160 mm on either side), 5 mm on the
// right, room under the frame for the x axis' title and above it for the plot's titles.
void PaintReportPlot(TPlot& bPlot, TPlotCanvas& bBox, double aScale, double aBlockWidthMM);

// Formatted text (RTF or plain lines) over as many pages as it needs, each with the section's title; its height
// is not known in advance (0 lines).
class TRichEditBlock : public TPrintBlock {
 public:
  TRichEditBlock(TPrint& aPrint, std::string aStoredBlockName, std::string aTitle)
      : TPrintBlock(aPrint, std::move(aStoredBlockName), std::move(aTitle)) {}
  // A block of aParent's report, to be handed to aParent (AddChildBlock): its key is made under aParent's.
  TRichEditBlock(TPrintBlock& aParent, std::string aStoredBlockName, std::string aTitle)
      : TPrintBlock(&aParent, std::move(aStoredBlockName), std::move(aTitle), false) {}
  // True when the text holds at least one line.
  bool SetTextForRichEdit(std::string_view aText);
  void SetRichText(TRichText aText) { fText = std::move(aText); }
  void SetStartOnNewPage(bool v) { fTextOnNewPage = v; }
  void SetMultiPage(bool v) { fMultiPage = v; }
  double GetHeightInLines(double) const override { return 0; }

 protected:
  void PrintBlock(TPrint& p) override;

 private:
  void StartRichPage(TPrint& p, bool aForce);
  TRichText fText;
  bool fTextOnNewPage = true;
  bool fMultiPage = true;
};

}  // namespace tarvik
