#pragma once
// Formatted texts of a report (variant notes, cover page texts): a subset of RTF read into paragraphs of runs
// (bold, italic, underline, strike-out, colour and highlight from the colour table, size, \uN characters; the
// paragraphs' alignment and bullets; unknown destinations skipped), or
// plain lines when the text is not RTF. The reader takes any bytes: nesting beyond a fixed depth is skipped, the
// text is UTF-8 whatever came in.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/engine/canvas.h"

namespace tarvik {

struct TRichRun {
  std::string Text;  // UTF-8
  bool Bold = false, Italic = false, Underline = false;
  TPlotColor Color = kClBlack;
  int SizePt = 0;  // 0: the block's size
  bool Strike = false;
  std::optional<TPlotColor> Back = std::nullopt;  // the highlight; none: the page shows through
  bool operator==(const TRichRun&) const = default;
};

enum class TRichAlign { raLeft, raCenter, raRight };

struct TRichParagraph {
  std::vector<TRichRun> Runs;
  TRichAlign Align = TRichAlign::raLeft;
  bool Bullet = false;
  bool operator==(const TRichParagraph&) const = default;
};

struct TRichText {
  std::vector<TRichParagraph> Paragraphs;
  bool Empty() const;
  // The text of each paragraph, runs joined.
  std::vector<std::string> PlainLines() const;
};

bool IsRichText(std::string_view aText);
TRichText ReadRichText(std::string_view aText);
// The text as RTF that ReadRichText reads back to the same runs: a colour table of the runs' colours, one group per
// run, "\\par" between paragraphs, characters beyond ASCII as "\\uN?" (those beyond 16 bits as "?").
std::string WriteRichText(const TRichText& aText);

}  // namespace tarvik
