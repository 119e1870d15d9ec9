/*
 * Counts the lines of each tooltip row as it is added, then turns the rows into a box and placed
 * texts using the metrics of the font passed in. Layout calls ComputeSize and starts from the
 * pointer position that Update stored, so rows are added and Update is called before Layout.
 */
#include "shading/tools/view_tooltip.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

int TooltipLinesCount(const std::string& aText) {
  if (aText.empty()) return 0;
  // A trailing line break counts as one more line: "a\n" gives 2.
  return 1 + static_cast<int>(std::count(aText.begin(), aText.end(), '\n'));
}

int TGLTooltipRow::Lines() const { return std::max({TitleLinesCount, CaptionLinesCount, 1}); }

void TGLTooltip::AddRow(const std::string& aTitle, const std::string& aCaption) {
  TGLTooltipRow r;
  r.Title = aTitle;
  r.Caption = aCaption;
  r.TitleLinesCount = TooltipLinesCount(aTitle);
  r.CaptionLinesCount = TooltipLinesCount(aCaption);
  fRows.push_back(std::move(r));
}

// Without rows only the visibility changes; the last position stays stored.
void TGLTooltip::Update(int aX, int aY) {
  fVisible = !fRows.empty();
  if (!fVisible) return;
  fX = aX;
  fY = aY;
}

void TGLTooltip::ComputeSize(const TTooltipFont& aFont, int& bWidth, int& bHeight, int& bTitleWidth) const {
  int t = 0, c = 0, n = 0;
  bool twoColumns = false;
  for (const TGLTooltipRow& r : fRows) {
    const int tw = static_cast<int>(std::nearbyint(1.3 * aFont.TextWidth(r.Title)));
    const int cw = aFont.TextWidth(r.Caption);
    t = std::max(t, tw);
    c = std::max(c, cw);
    n += r.Lines();
    // The gap between columns is added only when a single row has both a title and a caption;
    // titles and captions in separate rows share one column as wide as the widest.
    twoColumns = twoColumns || (tw != 0 && cw != 0);
  }
  bWidth = twoColumns ? kTitleCaptionPadding + t + c + 2 * kPadding : 2 * kPadding + std::max(t, c);
  bHeight = n * (aFont.VerticalSpacing() + aFont.CharHeight()) + 2 * kPadding;
  bTitleWidth = t;
}

TTooltipLayout TGLTooltip::Layout(const TTooltipFont& aFont, int aViewWidth, int aViewHeight) const {
  int w = 0, h = 0, tw = 0;
  ComputeSize(aFont, w, h, tw);
  // Offsets from the pointer, y downwards.
  int left = kMouseMargin, top = kMouseMargin, right = kMouseMargin + w, bottom = kMouseMargin + h;
  // With a view 800 wide, the pointer at 700 and a box of 100, 820 exceeds 800, so the box runs
  // from 580 to 680.
  if (fX + w + kMouseMargin > aViewWidth) {
    left = -w - kMouseMargin;
    right = -kMouseMargin;
  }
  if (fY + h + kMouseMargin > aViewHeight) {
    top = -h - kMouseMargin;
    bottom = -kMouseMargin;
  }
  TTooltipLayout l{fX + left, fY + top, fX + right, fY + bottom, {}};
  const int x = l.Left + kPadding;
  int y = l.Top + kPadding;
  for (const TGLTooltipRow& r : fRows) {
    if (!r.Title.empty()) {
      l.Texts.push_back({x, y, true, r.Title});
      if (!r.Caption.empty()) l.Texts.push_back({x + tw, y, false, r.Caption});
    } else if (!r.Caption.empty()) {
      l.Texts.push_back({x, y, false, r.Caption});
    }
    // The same step as in ComputeSize's height, so the rows fill the box exactly.
    y += r.Lines() * (aFont.VerticalSpacing() + aFont.CharHeight());
  }
  return l;
}

}  // namespace tarvik
