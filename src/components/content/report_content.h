#pragma once
// Report and plot content as plain data. The model objects describe here what their report blocks and plots
// hold (block names, titles, lines of label / value / unit, child blocks, image slots, curves with their axes,
// points, titles and annotations); the report and plot layers turn these descriptions into pages and drawings.
// Nothing here draws, measures text or allocates outside the values it holds.
//
// Colours are 24-bit values written $BBGGRR (red in the low byte), as the drawing layer takes them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "util/text/date_type.h"

namespace tarvik {

class TCommercial;
class TTableau;
class TObjPV;

// ---- Report options ----

// Options the user ticks for an object of the report, numbered as the report settings store them (the last,
// proUndefined, means no option: no parent option, the code of a custom option).
enum class TPrintOption : uint8_t {
#define X(name, number) name = number,
#include "components/content/print_options.def"
#undef X
};
inline constexpr int kPrintOptionCount = static_cast<int>(TPrintOption::proUndefined) + 1;

// A set of TPrintOption values: 256 bits, one per code a byte can hold.
class TPrintOptions {
 public:
  static constexpr int kCapacity = 256;
  static_assert(kPrintOptionCount <= kCapacity, "TPrintOptions too small");

  constexpr TPrintOptions() = default;
  constexpr TPrintOptions(std::initializer_list<TPrintOption> options) {
    for (TPrintOption o : options) Include(o);
  }

  constexpr bool Has(TPrintOption o) const {
    const unsigned i = static_cast<unsigned>(o);
    return (fWords[i / 64] >> (i % 64)) & 1u;
  }
  constexpr TPrintOptions& Include(TPrintOption o) {
    const unsigned i = static_cast<unsigned>(o);
    fWords[i / 64] |= uint64_t{1} << (i % 64);
    return *this;
  }
  constexpr TPrintOptions& Exclude(TPrintOption o) {
    const unsigned i = static_cast<unsigned>(o);
    fWords[i / 64] &= ~(uint64_t{1} << (i % 64));
    return *this;
  }
  constexpr bool Empty() const {
    for (uint64_t w : fWords)
      if (w != 0) return false;
    return true;
  }
  // The codes held, in ascending order.
  std::vector<TPrintOption> Codes() const {
    std::vector<TPrintOption> r;
    for (int i = 0; i < kCapacity; ++i)
      if ((fWords[i / 64] >> (i % 64)) & 1u) r.push_back(static_cast<TPrintOption>(i));
    return r;
  }
  constexpr TPrintOptions operator&(const TPrintOptions& o) const {
    TPrintOptions r;
    for (int i = 0; i < 4; ++i) r.fWords[i] = fWords[i] & o.fWords[i];
    return r;
  }
  constexpr TPrintOptions operator|(const TPrintOptions& o) const {
    TPrintOptions r;
    for (int i = 0; i < 4; ++i) r.fWords[i] = fWords[i] | o.fWords[i];
    return r;
  }
  constexpr bool operator==(const TPrintOptions&) const = default;

 private:
  std::array<uint64_t, 4> fWords{};
};

// ---- Plot content ----

// Line formats of curves and straight lines.
enum class TContentLine : uint8_t {
  clNone,      // no line (points only)
  clSingle,    // thin solid line
  clDouble,    // double-width solid line
  clDottedN,   // fine dotted line
  clDotLineS,  // short dash-dot line
  clDotLineM,  // medium dash-dot line
  clTriple,    // triple-width solid line
  clDottedH,   // heavy dotted line
  clDottedL,   // long dotted line
  clDotLineMDbl,  // medium dash-dot line, double width
  clMixtLDbl,     // long mixed dash line, double width
};

// How the values of a channel are drawn.
// ckSteps holds each value up to the next one; ckHisto draws a bar over each value, 0.7 of the spacing wide.
enum class TContentCurveKind : uint8_t { ckCurve, ckPoints, ckSteps, ckHisto };

struct TContentPoint {
  double X = 0;
  double Y = 0;
};

// A time axis of a plot: its values count hours, days or months from the first of its start date's month.
enum class TContentTimeAxis : uint8_t { ctNone, ctHours, ctDays, ctMonths };

// One axis of a plot. With Fixed the bounds, main division and sub-divisions are used as given; otherwise the
// plot layer grades the axis from ValMin .. ValMax (MainDiv and NSubDiv 0: chosen by the plot layer).
struct TContentAxis {
  std::string Title;
  double ValMin = 0;
  double ValMax = 1;
  double MainDiv = 0;
  int NSubDiv = 0;
  bool Fixed = false;
  // The bounds of a graded axis moved out by these shares of its range (negative: brought in).
  double ExtMin = 0;
  double ExtMax = 0;
  // Graded in decades (values of 1 or more): a range of hours from one to hundreds reads on it.
  bool Logarithmic = false;
  // Grid lines at the main divisions (dotted where the plot is shown in its window, single elsewhere).
  bool Grid = false;
  // The graduation texts turned by this many degrees (90: reading upwards, where many labels share the axis).
  int GradDir = 0;
  // A time axis from TimeStart to TimeEnd, graded in dates (the bounds above are then unused).
  TContentTimeAxis Time = TContentTimeAxis::ctNone;
  TDate TimeStart{}, TimeEnd{};
};

// One channel (numbered from 1 like the plot engine's channels) of (x, y) values.
struct TContentChannel {
  int Number = 1;
  std::string Title;  // legend entry of the channel, empty for none
  std::vector<TContentPoint> Points;
  TContentCurveKind Kind = TContentCurveKind::ckCurve;
  TContentLine Line = TContentLine::clSingle;
  int PointStyle = 0;          // point symbol number of the plot engine, 0 for none
  double PointRadiusMm = 0;    // radius of the channel's point symbols, mm; 0 the plot's own
  uint32_t Color = 0;          // $BBGGRR
  uint32_t NegColor = 0;       // colour of negative values (the plot engine's convention), 0 for the same colour
  bool SecondaryAxis = false;  // ordinates read on the secondary Y axis
  bool LegendWhenEmpty = false;  // a channel without values still shows its legend entry
  // By point of a bar channel: that bar's own colour (none: the channel's).
  std::vector<uint32_t> BarColors{};
};

// A point symbol placed at data coordinates.
struct TContentMark {
  TContentPoint At;
  int Symbol = 0;
  double Thickness = 1;
  double RadiusMm = 1;
  uint32_t Color = 0;
};

// A text placed at data coordinates, shifted by an offset in page millimetres (positive upwards / rightwards).
struct TContentText {
  std::string Text;
  TContentPoint At;
  double OffsetXmm = 0;
  double OffsetYmm = 0;
  int PosHor = -1;     // 0 the text begins at its place, 1 centred on it, 2 ends there; -1 by the X offset's sign
  int64_t Color = -1;  // $BBGGRR; -1 the canvas colour
  bool Bold = false;
  // The index of an earlier text of the plot that this one must not overwrite: where the two would stand less than
  // 4 mm apart on the page (only known when drawn), this one goes 4 mm above that one, or 4 mm below it from the
  // same height down.
  int KeepApartFrom = -1;
  // A maximum-power label's drawing options (-1 for other texts): its heights are only known when it is drawn, so
  // that is where the registered height (bit 2) and the kept-apart one (bit 3) are written to the log.
  int32_t MppLabelOptions = -1;
  // The height At.Y is read on the secondary Y axis.
  bool SecondaryAxis = false;
  // Degrees counter-clockwise (90: read upwards, along a vertical line it names). A turned text stays where it is
  // put: the search for a free height is for horizontal texts.
  int Dir = 0;
  // A text that stays where it is put, over whatever it crosses: the search for a free height would part it from
  // the point it names.
  bool KeepsItsPlace = false;
  // Written on the plot's background colour, readable over the curves it crosses.
  bool OnBackground = false;
  // Put within 10 mm of the frame's left side, it starts 1 mm right of the X axis' lower bound instead, left
  // aligned: a text beside a point near the axis would run out of the frame.
  bool ClearOfLeftMargin = false;
  // At.X not read: the text stands OffsetXmm from the frame's right side as the axis was graded.
  bool XFromFrameEnd = false;
  // A label of a shape drawn only while the shape is large enough to hold it: its extent SpanX along the X axis
  // (or, when SpanX is 0, SpanY along the Y axis), in data units, must cover MinSpanMm on the page (0: always).
  double SpanX = 0, SpanY = 0, MinSpanMm = 0;
  int SizePt = 0;  // the text's size in points; 0 the content's own 9 pt
};

// A text at aAt, aDx/aDy page millimetres away, placed by aPosHor (as TContentText's) in aColor.
inline TContentText ContentTextAt(std::string aText, TContentPoint aAt, double aDx, double aDy, int aPosHor,
                                  uint32_t aColor) {
  TContentText t;
  t.Text = std::move(aText);
  t.At = aAt;
  t.OffsetXmm = aDx;
  t.OffsetYmm = aDy;
  t.PosHor = aPosHor;
  t.Color = aColor;
  return t;
}

// An arrow from a point at data coordinates: its direction in degrees on the page (0 to the right, 180 to the
// left), its length and the size of the symbol drawn at its start, in page millimetres.
struct TContentArrow {
  TContentPoint From;
  double AngleDeg = 0;
  double LengthMm = 18;
  double SymbolMm = 3.5;
  int StartSymbol = 8;  // point symbol number of the plot engine at the start, 0 for none
  TContentLine Line = TContentLine::clDouble;
  uint32_t Color = 0;
};

// A segment between two points at data coordinates.
struct TContentSegment {
  TContentPoint From;
  TContentPoint To;
  TContentLine Line = TContentLine::clSingle;
  uint32_t Color = 0;
};

// A straight line y = Slope * x + Intercept across the X range.
// The colour value that draws a line in the canvas's current pen colour (near-black 1 is not used as a colour).
inline constexpr uint32_t kContentPenColor = 1;

struct TContentStraight {
  double Slope = 0;
  double Intercept = 0;
  TContentLine Line = TContentLine::clSingle;
  uint32_t Color = 0;  // $BBGGRR; kContentPenColor keeps the pen of what was drawn last
};

// Everything a curve plot shows, in drawing order: channels, then marks, straight lines, segments and arrows, then
// texts.
// A polygon filled in one colour, at data coordinates, drawn under the curves (a shadow on a drawing).
struct TContentArea {
  std::vector<TContentPoint> Points;
  uint32_t Color = 0;  // $BBGGRR
};

// Where the curve titles start when the content chooses it (page millimetres): the first title at
// X = XPage x the page's width, Y = YPage x the page's height, plus the frame's bottom margin when YFromMarge, plus
// YMm; each further title StepMm lower (a negative step writes them upwards). The frame then leaves them there.
struct TContentLegendPlace {
  double XPage = 0;
  double YPage = 0;
  bool YFromMarge = false;
  double YMm = 0;
  double StepMm = 4;
  // Places measured from the frame: X from the left margin, Y from the frame's far side (margin plus frame height).
  bool XFromMarge = false;
  double XMm = 0;
  bool YFromFrameEnd = false;
  // A share of the frame's width added to X.
  double XFrame = 0;
  // A share of the frame's height added to Y.
  double YFrame = 0;
};

// A text on a line of the text column beside the curves, at the line's place moved right by OffsetXmm (written from
// there), in its own colour: a second column of a table.
struct TContentColumnCell {
  size_t Line = 0;  // index in ColumnLines
  double OffsetXmm = 0;
  std::string Text;
  int64_t Color = -1;  // $BBGGRR; -1 the canvas colour
};

struct TCurveSetContent {
  std::vector<std::string> TitleLines;  // plot title lines (first = main title)
  std::optional<TContentLegendPlace> LegendPlace;  // none: the plot's own place for the legend
  TContentAxis AxisX;
  TContentAxis AxisY;
  std::optional<TContentAxis> AxisY2;  // secondary Y axis when the plot has one
  std::vector<std::string> ColumnLines;  // lines of the text column beside the curves (written top down)
  std::vector<bool> ColumnLinesBold;     // by line of ColumnLines: written in bold (a line without entry: not)
  std::vector<double> ColumnGapsAftermm; // by line of ColumnLines: room left under it, in mm (none without entry)
  std::vector<double> ColumnIndentmm;    // by line of ColumnLines: moved right by this many mm (none without entry)
  // The text column written from the curve titles' texts, on the line after the last title (else at the frame's
  // top right).
  bool ColumnUnderLegend = false;
  std::vector<TContentColumnCell> ColumnCells;
  int LegendLinesSkipped = 0;            // empty legend lines kept above the first curve title
  double LegendLineMm = 0;               // length of the legend's line samples, mm; 0 the plot's own (8)
  std::vector<TContentArea> Areas;
  std::vector<TContentChannel> Channels;
  std::vector<TContentMark> Marks;
  std::vector<TContentText> Texts;
  std::vector<TContentStraight> Straights;
  std::vector<TContentArrow> Arrows;
  std::vector<TContentSegment> Segments;
  // The share of the spacing of its values that a histogram bar covers, centred on its value; 0: the plot's own
  // (0.7).
  double BarWidth = 0;
  // The bars of the bar channels side by side in each step of 1 of their values: the share of the step they cover
  // together, the bars per step (0: one per bar channel with values), the place of the first, the share of its
  // place a bar fills (kept only with several titled channels) and a shift of the whole (-0.5: each step's bars
  // centred on its value), and the step itself (1 but for bars whose values step by another width, a bin of a
  // histogram). None: every bar centred on its value, BarWidth wide.
  struct TBins {
    double TotalWidth = 0.7;
    int NBins = 0;
    int FirstBin = 1;
    double WidthFrac = 1;
    double Shift = 0;
    double DX = 1;
  };
  std::optional<TBins> Bins;
  // The main title's text size; 0 the plot's own.
  int TitleSize = 0;
  // The frame's edges the curves are cut at (bits: 1 left, 2 right, 4 bottom, 8 top); all four by default.
  uint8_t ClipAxes = 15;

  const TContentChannel* Channel(int number) const {
    for (const TContentChannel& c : Channels)
      if (c.Number == number) return &c;
    return nullptr;
  }
};

// ---- Report blocks ----

// One line of a block: label, value (right-aligned) and unit. A text line alone has only Title.
struct TReportLine {
  std::string Title;
  std::string Value;
  std::string Unit;
};

// The image of an image block: a plot scaled into the block.
struct TReportImageSlot {
  TCurveSetContent Plot;
  double Scale = 1;
  double AspectRatio = 0;   // width / height; 0 or less: from the content
  int ColumnsInParent = 1;  // limited by the report layer to the parent's columns
  double MarginMm = -1;     // negative: default margin
  // The block's table (its first row the header) drawn as a report table of that size in pixels; 0: no picture,
  // the table is printed as texts.
  int TableWidth = 0, TableHeight = 0;
  // That table's data columns all one width (else each as its texts ask).
  bool TableColumnsSame = false;
  // The table's first rows that are its header (drawn bold, repeated in every band).
  int TableHeaderLines = 1;
  // The same table of another variant the report is compared with (its header rows first, as the block's Table):
  // the cells that differ from it are highlighted. Empty: no comparison.
  std::vector<std::vector<std::string>> ComparedTable{};
  // Lines under the header (from 0) that get a frame line above them, such as the totals closing a table.
  std::vector<int> TableFramedLines{};
  // A frame line between the header lines too (else only above the first and under the last).
  bool TableFrameBetweenHeaderLines = true;
  // Text place in each column (from 0): a positive offset from the left, a negative one from the right, 0 (or a
  // column not given) centred.
  std::vector<int> TableColumnPosText{};
  // A cell table laid out by its owner, drawn in the slot in place of the block's Table (which keeps its texts for
  // a printing without drawing), with what it reads when that would not outlive the content.
  std::shared_ptr<TTableau> CellTable{};
  std::shared_ptr<const void> CellTableSource{};
  // Above 0: a plot drawn on a page of its parent block's width less 2 mm by this height in mm, placed at that
  // page's width over its height (AspectRatio is then not read).
  double PageHeightMm = 0;
};

// A report block: stored name, title, lines and child blocks in order. A block with an Image is an image block.
struct TReportBlockContent {
  std::string Name;   // stored block name
  std::string Title;  // may be empty
  int BlockWidth = 1;    // columns of the parent spanned (99: full width)
  int ChildColumns = 1;  // columns in which the children are laid out
  bool ForceLineReturn = false;  // the block ends its row of the parent's grid: what follows starts a new row
  // The block's column in the parent's grid, from 1 (0: where the layout puts it); a fixed one is kept there, a free
  // one is only where the layout begins to look.
  int GridPosition = 0;
  bool GridPositionFixed = false;
  void SetPosition(int aPosition, bool aFixed) {
    GridPosition = aPosition;
    GridPositionFixed = aFixed;
  }
  double TextMarginMm = -1;      // margin of its texts; negative: the default
  double SpaceBelowLines = 0;    // room left under the block, in lines of the body text
  // Its lines without value or unit centred on the block, and their size in points (0: the body text's).
  bool TextCentred = false;
  double TextSizePt = 0;
  std::array<int, 3> LineColumns{40, 30, 25};  // parts of the width of label, value and unit (of 95)
  // Its label, value and unit columns keep their LineColumns shares however wide the block is (else, in a block
  // wider than 95 mm, the shares become millimetres).
  bool LargeText = false;
  std::vector<TReportLine> Lines;
  std::vector<TReportBlockContent> Children;
  std::optional<TReportImageSlot> Image;
  // A table block: rows of cells, the first row its header (empty for a block without table). An image block with
  // a table is a table its printer draws as a picture; printed without that drawing, it is the table of texts.
  std::vector<std::vector<std::string>> Table;

  void AddLine(std::string text) { Lines.push_back({std::move(text), {}, {}}); }
  // The block's table (filled before or after) drawn as a report table aWidth pixels wide across the parent's
  // columns, its first aHeaderLines rows its header: columns sized from their texts, those past the width carried
  // into bands below that repeat the row labels. The height follows from the rows when it is laid out.
  void DrawTableAsReportTable(int aHeaderLines, int aWidth = 690) {
    if (!Image) Image = TReportImageSlot{};
    Image->ColumnsInParent = 99;
    Image->TableWidth = aWidth;
    Image->TableHeight = 16 * static_cast<int>(std::max<size_t>(Table.size(), 1)) + 30;
    Image->TableHeaderLines = aHeaderLines;
  }
  void AddLine(std::string title, std::string value, std::string unit) {
    Lines.push_back({std::move(title), std::move(value), std::move(unit)});
  }
  // Appends a child and returns it (the reference is valid until the next child is added).
  TReportBlockContent& AddChild(std::string title, std::string name) {
    TReportBlockContent& c = Children.emplace_back();
    c.Title = std::move(title);
    c.Name = std::move(name);
    return c;
  }
  // First block of that stored name, this one or a descendant (depth first), or null.
  const TReportBlockContent* Find(std::string_view name) const {
    if (Name == name) return this;
    for (const TReportBlockContent& c : Children)
      if (const TReportBlockContent* f = c.Find(name)) return f;
    return nullptr;
  }
  // First line whose label is exactly that text in this block or its descendants, or null.
  const TReportLine* FindLine(std::string_view title) const {
    for (const TReportLine& l : Lines)
      if (l.Title == title) return &l;
    for (const TReportBlockContent& c : Children)
      if (const TReportLine* f = c.FindLine(title)) return f;
    return nullptr;
  }
};

// ---- Shared block builders ----

// The commercial data of a component into a parent block. With exactly {proCommManufModel}: a full-width child
// "CommercialManufModel" (text columns 40, 45, 10) with the manufacturer and the model. Otherwise a full-width child
// "CommercialData" titled with the text of "CommercialData" (2 columns when the parent has more than one) with the
// lines the options select: manufacturer and model, availability (when known), data source, file name and date
// (unless the name begins with "NEW"), remarks (when any), sizes and weight (when width and height are given).
// The owner gives the file name and date. Nothing is added when no commercial option is set.
void AddCommercialContent(TReportBlockContent& parent, const TCommercial& commercial, const TObjPV& owner,
                          const TPrintOptions& options);

}  // namespace tarvik
