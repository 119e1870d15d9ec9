/*
 * Converts between RTF and a simple model of paragraphs made of evenly formatted runs.
 * ReadRichText hands text with an RTF start to TRichReader and splits other text into lines. The
 * reader walks the input once, keeps the character format in a state that braces save and restore,
 * and sends each visible character through Put into the last paragraph. WriteRichText goes the
 * other way, first gathering the colours and then writing the paragraphs with control words that
 * the reader understands.
 */
#include "report/document/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace tarvik {

namespace {

// Text in groups nested deeper than this is not shown. The braces are still counted, so reading
// goes on normally once the deep groups are closed.
constexpr int kRichMaxDepth = 64;

// Windows-1252 bytes 0x80 .. 0x9F; the others of 0xA0 .. 0xFF are Latin-1.
constexpr std::array<uint16_t, 32> kCp1252High{0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Zero, surrogates and values past 0x10FFFF become U+FFFD, so at least one byte is added on each
// call and no NUL gets into the text. For example, 0x20AC takes the three-byte branch and gives E2
// 82 AC.
void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes outside 0x80 to 0x9F are their own code point. Byte 0x80 takes entry 0 of the table,
// 0x20AC; bytes without a character give 0xFFFD.
uint32_t Cp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b; }

// The format that belongs to a brace group: copied at "{" and brought back at "}". Alignment and
// bullet are kept in the reader instead, because they must outlast the group that sets them.
struct TRichState {
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  int Color = 0;  // index into the colour table
  int Back = 0;   // index into the colour table; 0: none
  int SizeHalfPt = 0;
  int SkipAfterU = 1;
  bool Skip = false;       // a destination whose text is not shown
  bool ColorTable = false;
};

// Reads one text. It keeps a view and no copy, so the characters must outlive the reader, and Read
// moves the result out, so a reader serves for a single call.
class TRichReader {
 public:
  explicit TRichReader(std::string_view s) : fS(s) {}

  TRichText Read() {
    // Put and the paragraph words work on the last paragraph, so one must exist from the start.
    // The trimming at the end leaves at least this one.
    fOut.Paragraphs.emplace_back();
    std::vector<TRichState> stack;
    TRichState st;
    int skipChars = 0;  // characters of the fallback after \uN still to skip
    while (fI < fS.size()) {
      const char c = fS[fI];
      if (c == '{') {
        ++fI;
        stack.push_back(st);
        // Set after the push, so the saved state keeps the old flag and the closing brace ends the
        // skipping.
        if (stack.size() > kRichMaxDepth) st.Skip = true;
        continue;
      }
      if (c == '}') {
        ++fI;
        // A closing brace too many changes nothing. Groups still open at the end of the input need
        // no handling either.
        if (!stack.empty()) {
          st = stack.back();
          stack.pop_back();
        }
        continue;
      }
      if (c == '\\') {
        ControlWord(st, stack, skipChars);
        continue;
      }
      ++fI;
      // Raw line breaks are not text in RTF; paragraphs come from control words. They are dropped
      // before the fallback count, so they do not use it up.
      if (c == '\r' || c == '\n') continue;
      if (skipChars > 0) {
        --skipChars;
        continue;
      }
      if (st.ColorTable) {
        // A semicolon ends an entry, even an empty one. "{\colortbl ;\red255\green0\blue0;}" gives
        // black as entry 0 and red as entry 1, so \cf1 means red.
        if (c == ';') fColors.push_back(fPending), fPending = kClBlack;
        continue;
      }
      if (st.Skip) continue;
      Put(st, Cp1252(static_cast<unsigned char>(c)));
    }
    while (fOut.Paragraphs.size() > 1 && fOut.Paragraphs.back().Runs.empty()) fOut.Paragraphs.pop_back();
    return std::move(fOut);
  }

 private:
  // Handles one control word or symbol, starting at its backslash, and moves past its parameter.
  // Words it does not know have no effect. Formatting words are obeyed in skipped groups too; only
  // what would show is held back there.
  void ControlWord(TRichState& st, const std::vector<TRichState>& stack, int& skipChars) {
    ++fI;  // the backslash
    if (fI >= fS.size()) return;
    const char c = fS[fI];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++fI;
      if (c == '\'') {
        // The digits are read before the skip test so that they are consumed in either case and do
        // not turn up as text.
        const uint32_t b = Hex(2);
        if (skipChars > 0) {
          --skipChars;
        } else if (!st.Skip && !st.ColorTable) {
          Put(st, Cp1252(static_cast<unsigned char>(b)));
        }
      } else if (c == '*') {
        // Hides the rest of the group, but its words are still handled, which is how \pnlvlblt
        // inside "{\*\pn" can mark a bullet.
        st.Skip = true;
      } else if (c == '~') {
        if (!st.Skip) Put(st, 0xA0);
      } else if (c == '\\' || c == '{' || c == '}') {
        if (skipChars > 0) --skipChars;
        else if (!st.Skip && !st.ColorTable) Put(st, static_cast<unsigned char>(c));
      } else if (c == '\n' || c == '\r') {
        // A backslash at the end of a line counts as \par.
        if (!st.Skip) NewParagraph();
      }
      return;
    }
    // Keeps up to 32 letters. The rest of a longer word is read past, or it would appear as text.
    std::string word;
    while (fI < fS.size() && std::isalpha(static_cast<unsigned char>(fS[fI])) && word.size() < 32) word += fS[fI++];
    while (fI < fS.size() && std::isalpha(static_cast<unsigned char>(fS[fI]))) ++fI;
    bool hasParam = false;
    long param = 0;
    bool neg = false;
    if (fI < fS.size() && fS[fI] == '-') neg = true, ++fI;
    int digits = 0;
    while (fI < fS.size() && std::isdigit(static_cast<unsigned char>(fS[fI]))) {
      // Nine digits at most are used, so the value stays below 2^31 and fits a 32-bit long.
      // Further digits are consumed without effect.
      if (digits < 9) param = param * 10 + (fS[fI] - '0');
      ++digits, ++fI, hasParam = true;
    }
    if (neg) param = -param;
    // One space ends a control word and is not text. A second one would be shown.
    if (fI < fS.size() && fS[fI] == ' ') ++fI;
    // A switch without a parameter turns on: \b and \b1 set bold, \b0 clears it.
    const auto on = [&] { return !hasParam || param != 0; };
    (void)stack;
    if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
        word == "footer" || word == "object" || word == "listtable" || word == "listoverridetable" ||
        word == "generator" || word == "themedata" || word == "datastore" || word == "latentstyles" ||
        word == "pntext") {
      // These groups hold data and not body text. The flag ends with the group that contains the
      // word.
      st.Skip = true;
    } else if (word == "colortbl") {
      st.ColorTable = true;
      // A later colour table replaces the earlier one.
      fColors.clear();
      fPending = kClBlack;
    } else if (st.ColorTable) {
      // Each component replaces its own byte of the pending colour: red the lowest, green the
      // next, blue the third. This branch comes before the formatting words, so those have no
      // effect inside the table.
      const auto v = static_cast<TPlotColor>(std::clamp(param, 0L, 255L));
      if (word == "red") fPending = (fPending & 0xFFFF00) | v;
      else if (word == "green") fPending = (fPending & 0xFF00FF) | (v << 8);
      else if (word == "blue") fPending = (fPending & 0x00FFFF) | (v << 16);
    } else if (word == "pnlvlblt") {
      // A bullet list's paragraph (the numbering destination itself is not shown).
      fBullet = true;
      fOut.Paragraphs.back().Bullet = true;
    } else if (word == "pard") {
      fBullet = false;
      fAlign = TRichAlign::raLeft;
      // The current paragraph was opened with the properties of the one before, so it must be
      // reset along with the values for later ones.
      fOut.Paragraphs.back().Bullet = false;
      fOut.Paragraphs.back().Align = fAlign;
    } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
      // Justified text is treated as left-aligned.
      fAlign = word == "qc" ? TRichAlign::raCenter : word == "qr" ? TRichAlign::raRight : TRichAlign::raLeft;
      fOut.Paragraphs.back().Align = fAlign;
    } else if (word == "par" || word == "line") {
      if (!st.Skip) NewParagraph();
    } else if (word == "tab") {
      if (!st.Skip) Put(st, ' ');
    } else if (word == "b") {
      st.Bold = on();
    } else if (word == "i") {
      st.Italic = on();
    } else if (word == "ul") {
      st.Underline = on();
    } else if (word == "ulnone") {
      st.Underline = false;
    } else if (word == "strike") {
      st.Strike = on();
    } else if (word == "highlight" || word == "cb") {
      st.Back = static_cast<int>(std::clamp(param, 0L, 1000L));
    } else if (word == "plain") {
      st.Bold = st.Italic = st.Underline = st.Strike = false;
      st.Color = st.Back = 0;
      // Zero stands for no stated size; WriteRichText then leaves out \fs.
      st.SizeHalfPt = 0;
    } else if (word == "fs") {
      st.SizeHalfPt = static_cast<int>(std::clamp(param, 0L, 400L));
    } else if (word == "cf") {
      st.Color = static_cast<int>(std::clamp(param, 0L, 1000L));
    } else if (word == "uc") {
      st.SkipAfterU = static_cast<int>(std::clamp(param, 0L, 10L));
    } else if (word == "u") {
      // The parameter is a signed 16-bit number, so codes above 0x7FFF arrive negative: -3913 +
      // 65536 = 61623, which is 0xF0B7.
      long cp = param < 0 ? param + 65536 : param;
      if (!st.Skip) Put(st, static_cast<uint32_t>(std::clamp(cp, 0L, 0xFFFFL)));
      skipChars = st.SkipAfterU;
    } else if (word == "emdash") {
      if (!st.Skip) Put(st, 0x2014);
    } else if (word == "endash") {
      if (!st.Skip) Put(st, 0x2013);
    } else if (word == "bullet") {
      if (!st.Skip) Put(st, 0x2022);
    }
  }

  // Reads up to n hex digits and stops in front of the first other character, which stays to be
  // read. No digit at all gives 0.
  uint32_t Hex(int n) {
    uint32_t v = 0;
    for (int k = 0; k < n && fI < fS.size(); ++k) {
      const char h = fS[fI];
      int d = -1;
      if (h >= '0' && h <= '9') d = h - '0';
      else if (h >= 'a' && h <= 'f') d = h - 'a' + 10;
      else if (h >= 'A' && h <= 'F') d = h - 'A' + 10;
      if (d < 0) break;
      v = v * 16 + static_cast<uint32_t>(d);
      ++fI;
    }
    return v;
  }

  // A paragraph keeps the paragraph properties of the one before until \pard.
  void NewParagraph() {
    fOut.Paragraphs.emplace_back();
    fOut.Paragraphs.back().Align = fAlign;
    fOut.Paragraphs.back().Bullet = fBullet;
  }

  // Adds a character to the last run, or opens a new run when the format differs. A run is
  // therefore never empty, and a paragraph without runs is a blank line. Colours are looked up
  // now, so the colour table must come before the text that uses it. An index outside the table
  // gives black text or no background.
  void Put(const TRichState& st, uint32_t cp) {
    TRichParagraph& p = fOut.Paragraphs.back();
    const TPlotColor color =
        st.Color > 0 && static_cast<size_t>(st.Color) < fColors.size() ? fColors[static_cast<size_t>(st.Color)] : kClBlack;
    // The division drops a half point: \fs23 gives 11.
    const int size = st.SizeHalfPt / 2;
    std::optional<TPlotColor> back;
    if (st.Back > 0 && static_cast<size_t>(st.Back) < fColors.size()) back = fColors[static_cast<size_t>(st.Back)];
    if (p.Runs.empty() || p.Runs.back().Bold != st.Bold || p.Runs.back().Italic != st.Italic ||
        p.Runs.back().Underline != st.Underline || p.Runs.back().Strike != st.Strike ||
        p.Runs.back().Color != color || p.Runs.back().Back != back || p.Runs.back().SizePt != size) {
      TRichRun r;
      r.Bold = st.Bold, r.Italic = st.Italic, r.Underline = st.Underline, r.Strike = st.Strike, r.Color = color;
      r.Back = back, r.SizePt = size;
      p.Runs.push_back(r);
    }
    AppendUtf8(p.Runs.back().Text, cp);
  }

  std::string_view fS;
  size_t fI = 0;
  TRichText fOut;
  std::vector<TPlotColor> fColors;
  // The colour table entry being built, stored at the next semicolon.
  TPlotColor fPending = kClBlack;
  TRichAlign fAlign = TRichAlign::raLeft;
  bool fBullet = false;
};

}  // namespace

// Blanks count as text; paragraphs without any characters do not.
bool TRichText::Empty() const {
  for (const TRichParagraph& p : Paragraphs)
    for (const TRichRun& r : p.Runs)
      if (!r.Text.empty()) return false;
  return true;
}

// Blank paragraphs give empty strings, so line numbers match paragraph numbers.
std::vector<std::string> TRichText::PlainLines() const {
  std::vector<std::string> r;
  for (const TRichParagraph& p : Paragraphs) {
    std::string s;
    for (const TRichRun& run : p.Runs) s += run.Text;
    r.push_back(std::move(s));
  }
  return r;
}

bool IsRichText(std::string_view aText) {
  while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\r' || aText.front() == '\n')) aText.remove_prefix(1);
  return aText.starts_with("{\\rtf");
}

TRichText ReadRichText(std::string_view aText) {
  if (IsRichText(aText)) return TRichReader(aText).Read();
  TRichText t;
  size_t start = 0;
  // The comparison includes the end, so an empty text still gives one paragraph. "a\r\nb\n" first
  // gives "a", "b" and a blank one, which the trimming below removes.
  while (start <= aText.size()) {
    size_t end = aText.find('\n', start);
    if (end == std::string_view::npos) end = aText.size();
    std::string_view line = aText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TRichParagraph p;
    if (!line.empty()) p.Runs.push_back(TRichRun{.Text = std::string(line)});
    t.Paragraphs.push_back(std::move(p));
    start = end + 1;
  }
  while (t.Paragraphs.size() > 1 && t.Paragraphs.back().Runs.empty()) t.Paragraphs.pop_back();
  return t;
}

namespace {

// The next code point of UTF-8 text (a broken byte stands for itself), and its length.
uint32_t RichTextNextCodePoint(std::string_view s, size_t i, size_t& bLen) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length: 110 two bytes, 1110 three, 11110 four.
  // Anything else, or a sequence cut off by the end of the text, is taken as one byte.
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + static_cast<size_t>(n) > s.size()) n = 1;
  uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
  for (int k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c >> 6) != 2) {
      // Just the first byte is used up, so reading resumes at the byte that did not fit. The
      // length is thus at least 1 and the loop in WriteRichText moves on.
      n = 1, cp = b;
      break;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  bLen = static_cast<size_t>(n);
  return cp;
}

}  // namespace

// Needs two passes, because the colour table stands before the text that refers to it by index.
std::string WriteRichText(const TRichText& aText) {
  std::vector<TPlotColor> colors;
  const auto keep = [&](TPlotColor c) {
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
  };
  // One is added because the table is written with an empty entry 0. The colour must have gone
  // through keep.
  const auto index = [&](TPlotColor c) { return std::to_string(std::find(colors.begin(), colors.end(), c) - colors.begin() + 1); };
  for (const TRichParagraph& p : aText.Paragraphs)
    for (const TRichRun& r : p.Runs) {
      // Black text needs no entry since the reader starts with it. A black background is kept,
      // because leaving it out would mean no background.
      if (r.Color != kClBlack) keep(r.Color);
      if (r.Back) keep(*r.Back);
    }
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}";
  if (!colors.empty()) {
    out += "{\\colortbl ;";
    for (TPlotColor c : colors)
      out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
             std::to_string((c >> 16) & 0xFF) + ";";
    out += "}";
  }
  bool paraProps = false;  // the paragraph before had properties, which go on until \pard
  for (size_t k = 0; k < aText.Paragraphs.size(); ++k) {
    // Written between paragraphs and not after the last, so reading back gives the same count. The
    // line break is ignored by the reader.
    if (k > 0) out += "\\par\n";
    const TRichParagraph& para = aText.Paragraphs[k];
    const bool props = para.Align != TRichAlign::raLeft || para.Bullet;
    // Also needed for a plain paragraph after a centred or bulleted one, which would otherwise
    // inherit those properties. Left alignment has no word of its own because \pard restores it.
    if (props || paraProps) out += "\\pard";
    if (para.Align == TRichAlign::raCenter) out += "\\qc";
    if (para.Align == TRichAlign::raRight) out += "\\qr";
    if (para.Bullet) out += "{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}";
    paraProps = props;
    for (const TRichRun& r : para.Runs) {
      // Each run has its own group, so its format ends at the brace and cannot reach the next run.
      out += "{";
      const size_t groupStart = out.size();
      if (r.Bold) out += "\\b";
      if (r.Italic) out += "\\i";
      if (r.Underline) out += "\\ul";
      if (r.Strike) out += "\\strike";
      if (r.Color != kClBlack) out += "\\cf" + index(r.Color);
      if (r.Back) out += "\\highlight" + index(*r.Back);
      if (r.SizePt > 0) out += "\\fs" + std::to_string(2 * r.SizePt);
      // Without a control word before it the space would be read as text. A bold 12-point "ab"
      // becomes "{\b\fs24 ab}".
      if (out.size() > groupStart) out += " ";  // ends the last control word
      for (size_t i = 0; i < r.Text.size();) {
        size_t len = 1;
        const uint32_t cp = RichTextNextCodePoint(r.Text, i, len);
        i += len;
        if (cp == '\\' || cp == '{' || cp == '}') out += '\\', out += static_cast<char>(cp);
        else if (cp >= 0x20 && cp < 0x80) out += static_cast<char>(cp);
        else if (cp == '\t') out += "\\tab ";
        else if (cp > 0xFFFF || cp < 0x20) out += '?';
        else out += "\\u" + std::to_string(cp > 0x7FFF ? static_cast<int>(cp) - 65536 : static_cast<int>(cp)) + "?";
      }
      out += "}";
    }
  }
  out += "}";
  return out;
}

}  // namespace tarvik
