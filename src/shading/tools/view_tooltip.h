#pragma once
// The box of guidance next to the pointer in the 3D view: rows of an optional bold title and a caption, on a light
// yellow translucent box that keeps 20 pixels from the pointer and flips to the left of or above it near the view's
// right or bottom edge. One tooltip per view; the view empties it before each mouse event and places it at the
// pointer after, the tools write their rows while they handle the event. Its size and text places are computed
// here from the font's metrics; the view draws them.
#include <string>
#include <vector>

namespace tarvik {

// What the size computation asks of the font the view draws with.
class TTooltipFont {
 public:
  virtual ~TTooltipFont() = default;
  // Width in pixels of one line of text in the regular style (the widest line of a text of several).
  virtual int TextWidth(const std::string& aText) const = 0;
  virtual int CharHeight() const = 0;
  virtual int VerticalSpacing() const = 0;
};

struct TGLTooltipRow {
  std::string Title;
  std::string Caption;
  int TitleLinesCount = 0;
  int CaptionLinesCount = 0;
  // The row's height in text lines: its larger count, at least 1.
  int Lines() const;
};

// Lines of a text, split at line breaks; 0 for an empty text.
int TooltipLinesCount(const std::string& aText);

// One text of the drawn box: where it starts (window pixels from the top-left corner, the top of its first line)
// and whether it is bold.
struct TTooltipText {
  int X = 0;
  int Y = 0;
  bool Bold = false;
  std::string Text;
};

struct TTooltipLayout {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // window pixels, y downwards
  std::vector<TTooltipText> Texts;
};

class TGLTooltip {
 public:
  static constexpr int kMouseMargin = 20;
  static constexpr int kPadding = 10;
  static constexpr int kTitleCaptionPadding = 10;

  void AddRow(const std::string& aTitle, const std::string& aCaption);
  void AddEmptyRow() { AddRow("", ""); }
  void Clear() { fRows.clear(); }
  // Shown at (aX, aY) when it has rows, hidden otherwise.
  void Update(int aX, int aY);

  const std::vector<TGLTooltipRow>& Rows() const { return fRows; }
  bool Visible() const { return fVisible; }
  int X() const { return fX; }
  int Y() const { return fY; }

  // The box's size (titles are measured in the regular style, then widened by 1.3 for the bold glyphs).
  void ComputeSize(const TTooltipFont& aFont, int& bWidth, int& bHeight, int& bTitleWidth) const;
  // The box and its texts for a view of aViewWidth x aViewHeight pixels.
  TTooltipLayout Layout(const TTooltipFont& aFont, int aViewWidth, int aViewHeight) const;

 private:
  std::vector<TGLTooltipRow> fRows;
  bool fVisible = false;
  int fX = 0, fY = 0;
};

}  // namespace tarvik
