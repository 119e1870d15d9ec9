// How a profile is stored (tagged text block inside object files, fields of component database lines), compared
// with a stored state, and listed as diagnostic text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/math/profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Products and distances between maxima at or below this threshold count as zero in the DisplayStr
// listing.
constexpr double kNull = 1e-9;
// Radians per stored degree of angle profiles (deliberately this rounded constant).
constexpr double kPrfAngleFactor = 0.01745329;
// Largest slot count accepted from a file: a damaged count must not make the reader allocate without bound.
constexpr int32_t kPrfMaxSlotsRead = 1000000;

// The local n is seeded with the default, but a failed lookup still returns defaultNDec itself, so
// whatever GetTagDecimals may have left in n is ignored. A null parent gives the default as well.
int DecimalsOf(const TTagElem* parent, tTagDecimals which, int defaultNDec) {
  int n = defaultNDec;
  if (parent != nullptr && parent->GetTagDecimals(which, n)) return n;
  return defaultNDec;
}

// The clamp comes before the narrowing cast: a count of -1 would otherwise turn into 255 decimals.
uint8_t Dec(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 20)); }

}  // namespace

// Binds the stored counts and options to the fields, for reading and writing alike. The base call
// comes first because TagList is used right after it. Mode is named as the last tag to read since
// the Point lines behind it are not tags of the list: ReadText parses them itself.
void TProfile::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // The counts as a file may give them: a count beyond (1e9, a text that is no whole number) was brought to the
  // limit or to none without a word, and the points written after it dropped with it.
  TagList->AddNew<TTagInteger>("NPtsMax", &NPtsMax, ind)->SetRange(0, kPrfMaxSlotsRead);
  TagList->AddNew<TTagInteger>("NPtsEff", &NPtsEff, ind)->SetRange(0, kPrfMaxSlotsRead);
  TagList->AddNew<TTagInteger>("LastCompile", &LastCompile, ind, kTagOptHex);
  TagList->AddNew<TTagInteger>("Mode", &Mode, ind);
  TagList->LastTagToRead = "Mode";
  TagList->EndTag = "End of TCubicProfile";
}

// A positive NSPIndent selects the text form, anything else the binary one. Read makes the same
// test, so a profile must be read with the same kind of indentation it was written with.
int TProfile::Write(TDOSStr& s) { return NSPIndent > 0 ? WriteText(s) : WriteBinary(s); }

// Without a version the stream is taken as 6.4.0, which is above the 5.9.1 limit in ReadBinary, so
// the counts are read as integers and not as bytes.
tErrorRec TProfile::Read(TDOSStr& s) { return Read(s, TVersion(6, 4, 0, 0)); }

tErrorRec TProfile::Read(TDOSStr& s, const TVersion& aVersion) {
  return NSPIndent > 0 ? ReadText(s) : ReadBinary(s, aVersion);
}

// Writes the tags, then one Point line per slot, including the slots beyond NPtsEff, then the end
// tag. The list is written without its end tag at first, so that the points come before it. The
// result is the sum of what the write calls return.
int TProfile::WriteText(TDOSStr& s) {
  SetTagList(0);
  int r = TagList->WriteTagList(s, kTagListNoEndTag);
  const int32_t parentOpt = ParentTag != nullptr ? ParentTag->TagOptions : 0;
  // Bits 13 to 15 of the parent tag's options choose the point format: 13 adds the coefficients A,
  // B and C, 14 stores X in degrees and 15 stores Y in degrees. ReadText must see the same bits 14
  // and 15, or the angles come back unscaled.
  const bool coeffs = TagBitOn(parentOpt, 13);
  const double fx = TagBitOn(parentOpt, 14) ? kPrfAngleFactor : 1.0;
  const double fy = TagBitOn(parentOpt, 15) ? kPrfAngleFactor : 1.0;
  const uint8_t ndx = Dec(DecimalsOf(ParentTag, tdX, 3));
  const uint8_t ndy = Dec(DecimalsOf(ParentTag, tdY, 3));
  const uint8_t ndp = Dec(DecimalsOf(ParentTag, tdP, 5));
  const int indent = ParentTag != nullptr ? ParentTag->NSPIndent : NSPIndent;
  std::string value;
  for (int32_t i = 1; i <= NPtsMax && static_cast<size_t>(i) <= Pts.size(); ++i) {
    const TProfilePoint& p = P(i);
    // Memory holds radians and the file degrees: X = 0.5235987 divided by 0.01745329 is written as
    // 30.000 with three decimals.
    value = ReStr(p.X / fx, 0, ndx) + "," + ReStr(p.Y / fy, 0, ndy);
    if (coeffs) value += "," + ReStr(p.A, 0, ndp) + "," + ReStr(p.B, 0, ndp) + "," + ReStr(p.C, 0, ndp);
    r += TTagList::WriteTag_Line("Point_" + IntStr(i), value, indent, s);
  }
  r += TagList->WriteEndTag(s);
  return r;
}

// Reads the tags, then the point lines, then compiles. Reading goes on after a bad number, so the
// profile is filled and compiled even when the returned record holds an error; the caller has to
// look at the record.
tErrorRec TProfile::ReadText(TDOSStr& s) {
  SetTagList(1);
  tErrorRec rec = TagList->ReadTagList(s);
  // Must come before the resize: a negative count cast to size_t would ask for a huge vector.
  NPtsMax = std::clamp<int32_t>(NPtsMax, 0, kPrfMaxSlotsRead);
  // The points in use never outnumber the slots: a compile that stops at null values keeps the count as read.
  NPtsEff = std::clamp<int32_t>(NPtsEff, 0, NPtsMax);
  Pts.resize(static_cast<size_t>(NPtsMax));
  const int32_t parentOpt = ParentTag != nullptr ? ParentTag->TagOptions : 0;
  const double fx = TagBitOn(parentOpt, 14) ? kPrfAngleFactor : 1.0;
  const double fy = TagBitOn(parentOpt, 15) ? kPrfAngleFactor : 1.0;
  int32_t slot = 0;
  for (int32_t n = 0; n < NPtsMax; ++n) {
    if (s.EndFile()) break;
    std::string line = TagList->GetNextLine(s, false);
    // A LastCompile line may also stand among the points. It is taken here and the next line is
    // read in its place, so it does not use up one of the NPtsMax rounds.
    if (SameStrOpt("LastCompile", line, 15)) {
      // Without an equals sign find gives npos, and adding 1 wraps it to 0, so the whole line is
      // then parsed as the hexadecimal value.
      LastCompile = ValHex(TrimSpacesView(std::string_view(line).substr(std::min(line.find('=') + 1, line.size()))));
      line = TagList->GetNextLine(s, false);
    }
    if (ReadLogOn)
      WriteLogMsg("NoLine=" + IntStr(s.NoLigne) + ", TProfile  , Line effect. read = " + line, "TProfile", "Read",
                  ltDev);
    // The first line without "Point" ends the list. The number in the tag name is not looked at:
    // points fill the slots in the order they arrive, so Point_1 followed by Point_3 land in slots
    // 0 and 1.
    if (line.find("Point") == std::string::npos) break;
    if (slot >= NPtsMax) break;
    TProfilePoint& p = Pts[static_cast<size_t>(slot++)];
    const size_t eq = line.find('=');
    const std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(line).substr(eq + 1);
    // The cursor counts from 1 and ExtractField moves it on. Once it is past the text no field is
    // left, so a line "10,5" sets X and Y and leaves the coefficients as they are.
    int cursor = 1;
    double* fields[5] = {&p.X, &p.Y, &p.A, &p.B, &p.C};
    for (int f = 0; f < 5; ++f) {
      if (static_cast<size_t>(cursor) > value.size()) break;
      const std::string field = TrimSpaces(ExtractField(value, cursor, ','));
      // An empty field keeps its place but changes nothing: "1,,3" sets X to 1 and A to 3 and
      // leaves Y alone.
      if (field.empty()) continue;
      TGlobalVars& gv = ThreadGlobalVars();
      // ErrStr belongs to the whole thread. It is set to zero so that only this field's failure is
      // seen, and put back afterwards so that an error noted earlier is not lost.
      const int16_t before = gv.ErrStr;
      gv.ErrStr = 0;
      const double v = ValR(field);
      // A point that is no number ("nan", a damaged field) makes the profile unreadable, as a real tag's value
      // does: taken as 0 it became a profile of zeros (an IAM of 100 % loss).
      if (gv.ErrStr != 0 && rec.IsEmpty())
        rec.SetError(efGEN_InvalidNumericFormat, {}, QuoteInput(TrimSpacesView(value), 40),
                     (ParentTag != nullptr ? ParentTag->TagName + " " : std::string()) + "Point_" + IntStr(slot) + ": ");
      gv.ErrStr = before;
      *fields[f] = f == 0 ? v * fx : f == 1 ? v * fy : v;
    }
  }
  // The points in use are at most the points the file holds: a count beyond its point lines (a damaged or cut
  // file) put the empty slots' zeros into use as points, and a profile of IAM factors then read as a 100 % loss.
  NPtsEff = std::min(NPtsEff, slot);
  // Zero stands for no stored options, and the default for read profiles is used instead. This has
  // to follow the point loop, which may still set LastCompile.
  if (LastCompile == 0) LastCompile = kPrfOptReadDefault;
  Compile(LastCompile);
  return rec;
}

// Writes Mode, NPtsMax and NPtsEff, then five reals per slot in the order X, Y, A, B, C.
// ReadBinary depends on this order. LastCompile is not stored in this form.
int TProfile::WriteBinary(TDOSStr& s) {
  int r = s.WriteInteger(Mode) + s.WriteInteger(NPtsMax) + s.WriteInteger(NPtsEff);
  std::vector<double> buf;
  buf.reserve(static_cast<size_t>(std::max(NPtsMax, 0)) * 5);
  for (int32_t i = 1; i <= NPtsMax && static_cast<size_t>(i) <= Pts.size(); ++i) {
    const TProfilePoint& p = P(i);
    buf.insert(buf.end(), {p.X, p.Y, p.A, p.B, p.C});
  }
  // The reals go out in blocks of 20000, that is 4000 whole points, so no point is split between
  // two blocks. With 45000 reals the blocks hold 20000, 20000 and 5000.
  for (size_t k = 0; k < buf.size(); k += 20000)
    r += s.WriteReals(buf.data() + k, static_cast<int>(std::min<size_t>(20000, buf.size() - k)));
  return r;
}

// Restores the coefficients as stored and does not compile, unlike ReadText. The version decides
// the layout of the counts, so a wrong one shifts everything read after it.
tErrorRec TProfile::ReadBinary(TDOSStr& s, const TVersion& aVersion) {
  tErrorRec rec;
  const bool old = aVersion.IsOlderThanOrEqualTo(5, 9, 1);
  // Up to 5.9.1 a word precedes the mode; it is read only to move past it.
  if (old) s.ReadWord();
  Mode = NPtsMax = NPtsEff = 0;
  if (old) {
    Mode = s.ReadByte();
    NPtsMax = s.ReadByte();
    NPtsEff = s.ReadByte();
  } else {
    Mode = s.ReadInteger();
    NPtsMax = s.ReadInteger();
    NPtsEff = s.ReadInteger();
  }
  // An unknown mode means no profile was stored: the counts read with it describe nothing, and the points in
  // use never outnumber the slots read.
  if (Mode != 1 && Mode != 2 && Mode != 3) {
    NPtsMax = NPtsEff = 0;
    Pts.clear();
    return rec;
  }
  // Bounded before the count is used to size both the points and the buffer of five reals each.
  NPtsMax = std::clamp<int32_t>(NPtsMax, 0, kPrfMaxSlotsRead);
  NPtsEff = std::clamp<int32_t>(NPtsEff, 0, NPtsMax);
  // Uses assign and not resize, so that slots for which no reals arrive hold fresh points rather
  // than those of an earlier profile.
  Pts.assign(static_cast<size_t>(NPtsMax), TProfilePoint{});
  std::vector<double> buf(static_cast<size_t>(NPtsMax) * 5, 0.0);
  // The stream reads at most 4000 reals: at most 800 points arrive.
  const int nRead = buf.empty() ? 0 : s.ReadReals(buf.data(), static_cast<int>(buf.size()));
  // Only complete groups of five are taken: with 12 reals read, two points are filled and the last
  // two reals are dropped.
  for (int k = 0; k + 4 < nRead; k += 5)
    Pts[static_cast<size_t>(k / 5)] = {buf[static_cast<size_t>(k)], buf[static_cast<size_t>(k) + 1],
                                       buf[static_cast<size_t>(k) + 2], buf[static_cast<size_t>(k) + 3],
                                       buf[static_cast<size_t>(k) + 4]};
  return rec;
}

// Gives two fields for each stored slot, empty ones beyond NPtsEff, so the number of columns does
// not depend on the points in use. Three slots with two in use, no decimals and a semicolon give
// "1;5;2;4;;;". Each field is followed by a separator, the last one too.
std::string TProfile::SetToString(int32_t aNDecX, int32_t aNDecY, double aMultX, double aMultY) const {
  TGlobalVars& gv = ThreadGlobalVars();
  // NA_Val_Use is shared by the thread, so the caller's setting is kept and put back before
  // returning.
  const uint8_t saved = gv.NA_Val_Use;
  gv.NA_Val_Use = 1;
  const char sep = GetSeparCar();
  std::string r;
  for (int32_t i = 1; i <= NPtsMax && static_cast<size_t>(i) <= Pts.size(); ++i) {
    if (i <= NPtsEff) {
      r += ReStr(P(i).X * aMultX, 0, Dec(aNDecX));
      r += sep;
      r += ReStr(P(i).Y * aMultY, 0, Dec(aNDecY));
      r += sep;
    } else {
      r += sep;
      r += sep;
    }
  }
  gv.NA_Val_Use = saved;
  return r;
}

// NPtsMax must be set beforehand: it fixes how many pairs are taken. posC ends up behind them, so
// the caller can go on with the next columns. The factors given to SetToString are not undone
// here.
void TProfile::GetFromString(std::string_view strSource, int& posC, char csvCar, uint16_t aOpt) {
  Pts.resize(static_cast<size_t>(std::max(NPtsMax, 0)));
  for (int32_t i = 1; i <= NPtsMax; ++i) {
    P(i).X = ValR(ExtractField(strSource, posC, csvCar));
    P(i).Y = ValR(ExtractField(strSource, posC, csvCar));
  }
  Compile(aOpt);
}

// Returns 0 when nothing asked for differs. Each option bit requests one check and the same bit
// reports it: 0 Mode, 1 NPtsMax, 2 NPtsEff, 4 X, 5 Y, 6 the coefficients. Points are compared only
// over the slots both profiles have, so a difference in length shows only through bits 1 and 2.
uint32_t TProfile::IsEqual(const TProfile& aProfil, int32_t aOptions, int32_t aNDecX, int32_t aNDecY, int32_t aNDecP,
                           double aEpsiX, double aEpsiY) const {
  // An explicit tolerance wins; NaN means that none was given. Otherwise it follows from the
  // decimals, 3 giving 0.001, and a negative count gives 1e-9.
  auto tol = [](double eps, int32_t nDec) {
    if (!std::isnan(eps)) return eps;
    return nDec >= 0 ? Power(10, -nDec) : 1e-9;
  };
  const double tx = tol(aEpsiX, aNDecX), ty = tol(aEpsiY, aNDecY);
  const double tp = aNDecP >= 0 ? Power(10, -aNDecP) : 1e-9;
  auto on = [aOptions](int b) { return ((aOptions >> b) & 1) != 0; };
  uint32_t r = 0;
  if (on(0) && Mode != aProfil.Mode) r |= 1u;
  if (on(1) && NPtsMax != aProfil.NPtsMax) r |= 2u;
  if (on(2) && NPtsEff != aProfil.NPtsEff) r |= 4u;
  const int32_t nMax = std::min({NPtsMax, aProfil.NPtsMax, static_cast<int32_t>(Pts.size()),
                                 static_cast<int32_t>(aProfil.Pts.size())});
  for (int32_t i = 1; i <= nMax; ++i) {
    if (on(4) && std::fabs(P(i).X - aProfil.P(i).X) > tx) r |= 16u;
    if (on(5) && std::fabs(P(i).Y - aProfil.P(i).Y) > ty) r |= 32u;
  }
  if (on(6)) {
    // Coefficients are compared only for points in use in both profiles, while X and Y are
    // compared over all common slots.
    const int32_t nEff = std::min({NPtsEff, aProfil.NPtsEff, nMax});
    for (int32_t i = 1; i <= nEff; ++i)
      if (std::fabs(P(i).A - aProfil.P(i).A) > tp || std::fabs(P(i).B - aProfil.P(i).B) > tp ||
          std::fabs(P(i).C - aProfil.P(i).C) > tp)
        r |= 64u;
  }
  return r;
}

// Bit 0 of aOption lists the maxima of X*Y instead of the maximum of Y and adds the product to
// each point; bits 4, 5 and 6 add DX, DY and the DevPoint value. The multipliers act on the point
// lines' X, Y, X*Y, DX and DY, not on the maxima, Dev or coefficients.
std::string TProfile::DisplayStr(int32_t aOption, int32_t aNoPDeb, int32_t aNDec, double aMultX, double aMultY,
                                 int32_t aNPDeb, int32_t aNPEnd) {
  const uint8_t nd = Dec(aNDec);
  std::string label;
  const int32_t mono = IsMonotonous(-2);
  if (mono == 0)
    label = "True";
  else if (mono & 1)
    label = "X not increasing";
  else
    label = IsMonotonous(-1) == 0 ? "Identical Y values" : "Not monotonous";
  std::string r = "Mode = " + IntStr(Mode) + ", NPtsMax = " + IntStr(NPtsMax) + ", NPtsEff = " + IntStr(NPtsEff) +
                  ", Monotone Decr = " + label + "\r\n";
  if (aOption & 1) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const double p1 = MaximumProduit(1e-4, x1, y1, 5, 0.995, 0.98);
    if (p1 > kNull)
      r += "1er  maximum produit: PMax = " + ReStr(p1, 0, nd) + ", XMax = " + ReStr(x1, 0, nd) + ", YMax = " +
           ReStr(y1, 0, nd) + "\r\n";
    const double p2 = MaximumProduit(1e-4, x2, y2, 6, 0.995, 0.98);
    // The second search may end on the first maximum again; it is listed only at a different X.
    if (p2 > kNull && std::fabs(x2 - x1) > kNull)
      r += "2ème maximum produit: PMax = " + ReStr(p2, 0, nd) + ", XMax = " + ReStr(x2, 0, nd) + ", YMax = " +
           ReStr(y2, 0, nd) + "\r\n";
  } else {
    double xm = 0, ym = 0;
    const int kind = NPtsEff >= 3 ? Maximum(xm, ym, 0) : -1;
    std::string kindText;
    switch (kind) {
      case 0:
        kindText = "No Max.";
        break;
      case 1:
        kindText = "True maximum";
        break;
      case 2:
        kindText = "Lower extremity";
        break;
      case 3:
        kindText = "Upper extremity";
        break;
      case -1:
        kindText = "Invalid profile";
        break;
      default:
        kindText = IntStr(kind) + ", not reg.";
    }
    r += "Maximum: kind = " + kindText + ", X = " + ReStr(xm, 0, nd) + ", Y = " + ReStr(ym, 0, nd) + "\r\n";
  }
  // Needed before the clamp below, whose upper limit NPtsMax - 1 would lie under its lower limit
  // 0.
  if (NPtsMax <= 0) return r;
  // Two zeros mean no shortening: with both set to NPtsMax, the test that skips the middle points
  // is never met.
  if (aNPDeb == 0 && aNPEnd == 0) aNPDeb = aNPEnd = NPtsMax;
  const int32_t e = std::clamp<int32_t>(aNoPDeb, 0, NPtsMax - 1);
  // With at most one point in use all slots are considered, so a profile whose NPtsEff is not set
  // yet can still be inspected.
  const int32_t last = NPtsEff <= 1 ? NPtsMax - 1 : NPtsEff - 1;
  const int32_t f = std::min(e + 100, last);
  const std::string dashes = "\r\n---------------------------------";
  for (int32_t i = e; i <= f; ++i) {
    int32_t g = i;
    // Long profiles show their first 97 lines and then jump to the end. With 250 points and e = 0,
    // rounds 97 to 99 list slots 247 to 249, and round 100 gives slot 250, which the range test
    // below drops if it does not exist.
    if (NPtsEff > 100) {
      if (i == e + 97) r += dashes;
      if (i >= e + 97) g = NPtsEff - (e + 100 - i);
    }
    if (g == f - aNPEnd - 1) r += dashes;
    // With e = 0, f = 20, aNPDeb = 3 and aNPEnd = 2, slots 0 to 4 and 18 to 20 are listed and 5 to
    // 17 are skipped; the dashes come at 17.
    if (g > aNPDeb - e + 1 && g < f - aNPEnd) continue;
    if (g < 0 || g >= NPtsMax || static_cast<size_t>(g) >= Pts.size()) continue;
    const TProfilePoint& p = Pts[static_cast<size_t>(g)];
    r += "\r\nNoP=" + IntStr(g, 3) + ", X=" + ReStr(p.X * aMultX, 9, nd) + ", Y=" + ReStr(p.Y * aMultY, 9, nd);
    if (aOption & 1) r += ", X*Y=" + ReStr(p.X * aMultX * p.Y * aMultY, 9, nd);
    const bool hasPrev = g > 1 && g < NPtsMax;
    if (aOption & 16) r += ", DX =" + ReStr(hasPrev ? aMultX * (p.X - Pts[static_cast<size_t>(g - 1)].X) : 0, 9, nd);
    if (aOption & 32) r += ", DY=" + ReStr(hasPrev ? aMultY * (p.Y - Pts[static_cast<size_t>(g - 1)].Y) : 0, 9, nd);
    // DevPoint counts points from 1, whereas g and the listed NoP count from 0.
    if (aOption & 64) r += ", Dev=" + ReStr(DevPoint(g + 1), 8, Dec(aNDec + 2));
    if (NPtsEff >= g)
      r += ",   Coeff=" + ReStr(p.A, 9, nd) + ",  " + ReStr(p.B, 9, Dec(aNDec + 1)) + ",  " +
           ReStr(p.C, 9, Dec(aNDec + 1));
  }
  return r;
}

// noP counts from 1, unlike the NoP shown by DisplayStr. A number outside the slots gives an empty
// text.
std::string TProfile::DisplayPoint(int32_t noP, int32_t nDec) const {
  if (noP < 1 || noP > NPtsMax || static_cast<size_t>(noP) > Pts.size()) return {};
  const TProfilePoint& p = P(noP);
  const uint8_t nd = Dec(nDec);
  return "X=" + ReStr(p.X, 0, nd) + " Y=" + ReStr(p.Y, 0, nd) + " A=" + ReStr(p.A, 0, nd) + " B=" +
         ReStr(p.B, 0, nd) + " C=" + ReStr(p.C, 0, nd);
}

}  // namespace tarvik
