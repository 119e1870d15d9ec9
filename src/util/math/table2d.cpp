// The two-dimensional interpolation table: grid, bilinear interpolation, inverse searches along a grid line,
// refined maximum, iso-value curves and the tagged text form.
#include "util/math/table2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/solvers.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kNull = 1e-9;
// Decimals of the axis values in the text form: enough for fractional steps (angles in radians included).
constexpr int32_t kAxisDecimals = 6;

// The cell index (1..nBin-1) and the offset within it of an abscissa; a degenerate step gives cell 1, offset 0.
inline void Cell(double v, double deb, double bin, int32_t nBin, int32_t& i, double& u) {
  double q = (v - deb) / bin;
  if (!std::isfinite(q)) q = 0;
  q = std::clamp(q, -1e9, 1e9);
  i = static_cast<int32_t>(std::trunc(q + 1));
  if (i < 1) i = 1;
  if (i >= nBin) i = nBin - 1;
  u = q - i + 1;
}

}  // namespace

TInterpole2D::TInterpole2D(uint8_t nBinXA, uint8_t nBinYA, double xDebA, double xBinA, double yDebA, double yBinA) {
  NSPIndent = 0;
  Table.clear();
  InitInst(nBinXA, nBinYA, xDebA, xBinA, yDebA, yBinA);
}

TInterpole2D::~TInterpole2D() = default;

std::unique_ptr<TTaggedObject> TInterpole2D::NewInstance() const { return std::make_unique<TInterpole2D>(); }

void TInterpole2D::InitInst(uint8_t nBinXA, uint8_t nBinYA, double xDebA, double xBinA, double yDebA, double yBinA) {
  NBinX = nBinXA;
  XDeb = xDebA;
  XBin = xBinA;
  XFin = XDeb + XBin * (NBinX - 1);
  NBinY = nBinYA;
  YDeb = yDebA;
  YBin = yBinA;
  YFin = YDeb + YBin * (NBinY - 1);
  ExtX = ExtY = 0;
  Table.resize(static_cast<size_t>(NBinX) * NBinY, 0.0);
}

void TInterpole2D::CopyInst(const TInterpole2D* source) {
  if (source == nullptr || source == this) return;
  NBinX = source->NBinX;
  NBinY = source->NBinY;
  XDeb = source->XDeb;
  XBin = source->XBin;
  XFin = source->XFin;
  YDeb = source->YDeb;
  YBin = source->YBin;
  YFin = source->YFin;
  ExtX = source->ExtX;
  ExtY = source->ExtY;
  Table = source->Table;
}

double TInterpole2D::Element(int32_t noLig, int32_t noCol) const {
  if (noLig < 1 || noCol < 1 || noCol > NBinX) return 0;
  const int64_t k = static_cast<int64_t>(noLig - 1) * NBinX + noCol - 1;
  return k < static_cast<int64_t>(Table.size()) ? Table[static_cast<size_t>(k)] : 0;
}

double TInterpole2D::Interpole(double x, double y, std::string_view nomMess) const {
  if (!nomMess.empty() && (x < XDeb - XBin / 2 || x > XFin + XBin / 2 || y < YDeb - YBin / 2 || y > YFin + YBin / 2))
    ReportError("Interpolation " + std::string(nomMess) + " hors limites:\r\nX=" + ReStr(x, 6, 3) + " et Y=" +
                    ReStr(y, 6, 3),
                "Interpol2Dim", "Interpole");
  // A grid needs two points along each axis.
  if (NBinX < 2 || NBinY < 2 || Table.size() < static_cast<size_t>(NBinX) * NBinY) return 0;
  if (ExtX & kI2DClamp) x = std::clamp(x, std::min(XDeb, XFin), std::max(XDeb, XFin));
  if (ExtY & kI2DClamp) y = std::clamp(y, std::min(YDeb, YFin), std::max(YDeb, YFin));
  int32_t i, j;
  double u, v;
  Cell(x, XDeb, XBin, NBinX, i, u);
  Cell(y, YDeb, YBin, NBinY, j, v);
  const double* r0 = &Table[static_cast<size_t>((j - 1) * NBinX + i - 1)];
  const double* r1 = r0 + NBinX;
  return (1 - v) * ((1 - u) * r0[0] + u * r0[1]) + v * ((1 - u) * r1[0] + u * r1[1]);
}

double TInterpole2D::InvSearch(bool alongY, double fixed, double z, int32_t& noInter, int32_t& nInter,
                               std::string_view nomMess) const {
  const double deb = alongY ? YDeb : XDeb;
  const double bin = alongY ? YBin : XBin;
  const double fin = alongY ? YFin : XFin;
  const uint8_t ext = alongY ? ExtY : ExtX;
  const int32_t nBin = alongY ? NBinY : NBinX;
  auto f = [&](double t) { return (alongY ? Interpole(fixed, t) : Interpole(t, fixed)) - z; };
  double result = 0;
  nInter = 0;
  double t = deb, d = f(deb), tp = t, dp = d, ts = t;
  const bool firstCall = noInter == 0;
  if (firstCall) noInter = 1;
  // The walk ends at the last grid point; the step count bounds it also on a degenerate grid.
  for (int32_t step = 0; step <= nBin; ++step) {
    tp = t;
    dp = d;
    t = t + bin;
    d = f(t);
    if (std::fabs(d - dp) < kNull)
      ts = alongY ? tp + bin / 2 : tp;
    else
      ts = tp - (t - tp) * dp / (d - dp);
    if ((ext & kI2DExtSolutions) && tp == deb && std::fabs(dp) > kNull && std::fabs(d - dp) > kNull && ts < deb) {
      ++nInter;
      if (nInter == noInter) result = ts;
    }
    if (std::fabs(dp) < kNull || (std::fabs(d) > kNull && d * dp < 0)) {
      ++nInter;
      if (nInter == noInter) result = ts;
    }
    if (t >= fin - kNull || (!firstCall && nInter == noInter)) break;
  }
  if ((ext & kI2DExtSolutions) && std::fabs(dp - d) > kNull && ts > t && (firstCall || nInter == noInter - 1)) {
    ++nInter;
    if (nInter == noInter) result = ts;
  }
  if ((ext & kI2DClamp) && nInter == 0) {
    const double z0 = alongY ? Interpole(fixed, deb) : Interpole(deb, fixed);
    const double z1 = alongY ? Interpole(fixed, fin) : Interpole(fin, fixed);
    if (z1 > z0)
      result = z > z1 ? fin : deb;
    else
      result = z0 > z ? deb : fin;
  }
  // The walk is plain arithmetic on the table, which raises nothing (no floating-point traps, the cells found by
  // index arithmetic within the grid): there is no exception to catch, report and log.
  if (noInter > nInter && !nomMess.empty())
    ShowWarning(std::string(nomMess) + "\r\nPas trouvé la valeur" + ReStr(z, 8, 2),
                alongY ? "InterpoleInvY" : "InterpoleInvX");
  ++noInter;
  return result;
}

double TInterpole2D::InterpoleInvY(double x, double z, int32_t& noInter, int32_t& nInter,
                                   std::string_view nomMess) const {
  return InvSearch(true, x, z, noInter, nInter, nomMess);
}

double TInterpole2D::InterpoleInvX(double y, double z, int32_t& noInter, int32_t& nInter,
                                   std::string_view nomMess) const {
  return InvSearch(false, y, z, noInter, nInter, nomMess);
}

double TInterpole2D::ValeurMax(double& xMax, double& yMax) const {
  xMax = yMax = 0;
  if (NBinX < 1 || NBinY < 1 || Table.size() < static_cast<size_t>(NBinX) * NBinY) return 0;
  int32_t l = 0, c = 0;
  double best = -100000;
  for (int32_t row = 1; row <= NBinY; ++row)
    for (int32_t col = 1; col <= NBinX; ++col)
      if (V(row, col) > best) {
        best = V(row, col);
        l = row;
        c = col;
      }
  // A table without any value above -100000 has no maximum position: its first value stands for it.
  if (l == 0) {
    l = c = 1;
  }
  double cx, bx = 0, cy, by = 0;
  if (c == 1 || c == NBinX) {
    cx = V(l, c);
  } else {
    const double vals[3] = {V(l, c - 1), V(l, c), V(l, c + 1)};
    double a = 0;
    cx = MaxParabolic(vals, XDeb + XBin * (c - 2), XBin, 3, a);
    bx = a - XDeb - XBin * (c - 1);
  }
  xMax = bx;
  if (l == 1 || l == NBinY) {
    cy = V(l, c);
  } else {
    const double vals[3] = {V(l - 1, c), V(l, c), V(l + 1, c)};
    double a = 0;
    cy = MaxParabolic(vals, YDeb + YBin * (l - 2), YBin, 3, a);
    by = a - YDeb - YBin * (l - 1);
  }
  yMax = by;
  if (c > 1 && c < NBinX && l > 1 && l < NBinY) {
    double diag[3];
    if (bx * by > kNull) {
      diag[0] = V(l - 1, c - 1);
      diag[1] = V(l, c);
      diag[2] = V(l + 1, c + 1);
    } else {
      diag[0] = V(l + 1, c - 1);
      diag[1] = V(l, c);
      diag[2] = V(l - 1, c + 1);
    }
    const double g = std::sqrt(XBin * XBin + YBin * YBin);
    double t = 0;
    const double h = MaxParabolic(diag, -g, g, 3, t);
    const double ybin = bx * by < 0 ? -YBin : YBin;
    if (cx > cy && h > cy) {
      xMax = (t * XBin / g + bx) * 0.5;
      yMax = t * ybin / g * 0.5;
    } else if (cy > cx && h > cx) {
      xMax = t * XBin / g * 0.5;
      yMax = (t * ybin / g + by) * 0.5;
    } else {
      xMax = bx * 0.5;
      yMax = by * 0.5;
    }
  }
  xMax = XDeb + XBin * (c - 1) + xMax;
  yMax = YDeb + YBin * (l - 1) + yMax;
  return MaxR(cx, cy);
}

int32_t TInterpole2D::IsoValuesCurve(double aXStep, double aXBeg, double aXEnd, double aValueCurve,
                                     TIsoCurveChannels& channels) const {
  for (auto& ch : channels) ch.clear();
  int32_t n = 0;
  if (!(aXStep > 0)) return 0;
  int32_t noInter = 0, nInter = 0;
  for (double x = aXBeg; x <= aXEnd; x += aXStep) {
    noInter = 0;
    double y = InterpoleInvY(x, aValueCurve, noInter, nInter, {});
    const int32_t count = nInter;
    int32_t taken = 0;
    if (count >= 1) {
      channels[0].emplace_back(x, y);
      taken = 1;
      while (noInter <= count && taken < 4) {
        y = InterpoleInvY(x, aValueCurve, noInter, nInter, {});
        channels[static_cast<size_t>(taken)].emplace_back(x, y);
        ++taken;
      }
    }
    n = std::max(n, taken);
  }
  // Each pair of channels is closed into one loop at both ends.
  auto close = [&](size_t a, size_t b) {
    if (channels[a].empty()) return;
    // The loop closes where its two branches meet: the search narrows on the last abscissa that still has two
    // crossings, and closes there at their middle. An abscissa without crossing gives no point of the curve (an
    // end value of the search), so it never closes the loop; without any the branches' own end points close it.
    auto search = [&](double xStart, bool atEnd) {
      double half = aXStep / 2;
      double x = xStart;
      const auto& ends = atEnd ? std::make_pair(channels[a].back(), channels[b].back())
                               : std::make_pair(channels[a].front(), channels[b].front());
      std::pair<double, double> best{ends.first.first, 0.5 * (ends.first.second + ends.second.second)};
      for (int k = 0; k < 20; ++k) {
        // A first search counts every crossing and gives the first; the next gives the second.
        int32_t no = 0, nI = 0;
        const double y1 = InterpoleInvY(x, aValueCurve, no, nI, {});
        double y2 = -1000;
        if (nI < 2) {
          x += atEnd ? -half : half;
        } else {
          int32_t n2 = 0;
          y2 = InterpoleInvY(x, aValueCurve, no, n2, {});
          best = {x, 0.5 * (y1 + y2)};
          if (y2 - y1 > 0)
            x += atEnd ? half : -half;
          else
            x += atEnd ? -half : half;
        }
        half /= 2;
        if (nI >= 2 && std::fabs(y2 - y1) < aXStep / 10) break;
      }
      return best;
    };
    const auto start = search(channels[a].front().first - aXStep / 2, false);
    channels[a].insert(channels[a].begin(), start);
    channels[b].insert(channels[b].begin(), start);
    const auto end = search(channels[a].back().first + aXStep / 2, true);
    channels[a].push_back(end);
    channels[b].push_back(end);
  };
  if (n >= 2) close(0, 1);
  if (n >= 4) close(2, 3);
  return n;
}

std::string TInterpole2D::DisplayStr() const {
  std::string r = "Interpole2D: NBinX = " + IntStr(NBinX) + ", NBinY = " + IntStr(NBinY) + ",  ExtX=" + IntStr(ExtX) +
                  ",  ExtY=" + IntStr(ExtY) + "\r\n";
  r += "XDeb = " + ReStr(XDeb, 7, 3) + ", XBin = " + ReStr(XBin, 7, 3) + ", XEnd = " + ReStr(XFin, 7, 3) + "\r\n";
  r += "YDeb = " + ReStr(YDeb, 7, 3) + ", YBin = " + ReStr(YBin, 7, 3) + ", YEnd = " + ReStr(YFin, 7, 3) + "\r\n";
  r += "\r\n" + Spaces(8);
  for (int32_t col = 1; col <= NBinX; ++col) r += ReStr(XDeb + (col - 1) * XBin, 7, 3);
  r += "\r\n";
  const bool full = Table.size() >= static_cast<size_t>(NBinX) * NBinY;
  for (int32_t row = NBinY; row >= 1; --row) {
    r += "\r\n" + ReStr(YDeb + (row - 1) * YBin, 7, 3) + "|";
    for (int32_t col = 1; col <= NBinX && full; ++col) r += ReStr(V(row, col), 7, 3);
  }
  r += "\r\n";
  return r;
}

void TInterpole2D::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  fBins[0] = NBinX;
  fBins[1] = NBinY;
  fExt[0] = ExtX;
  fExt[1] = ExtY;
  fXAxis[0] = XDeb;
  fXAxis[1] = XBin;
  fXAxis[2] = XFin;
  fYAxis[0] = YDeb;
  fYAxis[1] = YBin;
  fYAxis[2] = YFin;
  TagList->AddNew<TTagIntArray>("NBinX", fBins, ind, 0, 2);
  if ((options & 1) || ExtX != 0 || ExtY != 0) TagList->AddNew<TTagIntArray>("ExtX", fExt, ind, 0, 2);
  TagList->AddNew<TTagRealArray>("XDeb", fXAxis, ind, 0, 3, kAxisDecimals, 4, 1.0);
  TagList->AddNew<TTagRealArray>("YDeb", fYAxis, ind, 0, 3, kAxisDecimals, 4, 1.0);
  TagList->LastTagToRead = "YDeb";
  TagList->EndTag = "End of TInterpole2D";
}

int TInterpole2D::Write(TDOSStr& s) {
  if (NSPIndent <= 0) {
    const double axes[6] = {XDeb, XBin, XFin, YDeb, YBin, YFin};
    const uint8_t ext[2] = {ExtX, ExtY};
    return s.WriteWord(1192) + s.WriteByte(NBinX) + s.WriteByte(NBinY) + s.WriteReals(axes, 6) +
           s.WriteMem(ext, 2) + s.WriteRealDynArray(Table);
  }
  SetTagList(0);
  int r = TagList->WriteTagList(s, kTagListNoEndTag);
  int nDec = 3;
  if (ParentTag != nullptr && !ParentTag->GetTagDecimals(tdP, nDec)) nDec = 3;
  const uint8_t nd = static_cast<uint8_t>(std::clamp(nDec, 0, 20));
  const bool full = Table.size() >= static_cast<size_t>(NBinX) * NBinY;
  std::string line;
  for (int32_t row = NBinY; row >= 1; --row) {
    line = Spaces(TagList->NSPIndent) + "Line_" + IntStr(row) + "=";
    for (int32_t col = 1; col <= NBinX && full; ++col) {
      line += ReStr(V(row, col), 0, nd);
      line += ',';
    }
    r += s.WriteLn(line);
  }
  r += TagList->WriteEndTag(s);
  return r;
}

tErrorRec TInterpole2D::Read(TDOSStr& s) {
  if (NSPIndent <= 0) {
    s.ReadWord();
    NBinX = s.ReadByte();
    NBinY = s.ReadByte();
    double axes[6] = {0, 0, 0, 0, 0, 0};
    s.ReadReals(axes, 6);
    XDeb = axes[0];
    XBin = axes[1];
    XFin = axes[2];
    YDeb = axes[3];
    YBin = axes[4];
    YFin = axes[5];
    uint8_t ext[2] = {0, 0};
    s.ReadMem(ext, 2);
    ExtX = ext[0];
    ExtY = ext[1];
    s.ReadRealDynArray(Table, static_cast<int>(NBinX) * NBinY);
    Table.resize(static_cast<size_t>(NBinX) * NBinY, 0.0);
    return {};
  }
  SetTagList(1);
  tErrorRec rec = TagList->ReadTagList(s);
  if (rec.HasErrorOrWarning()) return rec;
  NBinX = fBins[0];
  NBinY = fBins[1];
  ExtX = fExt[0];
  ExtY = fExt[1];
  XDeb = fXAxis[0];
  XBin = fXAxis[1];
  XFin = fXAxis[2];
  YDeb = fYAxis[0];
  YBin = fYAxis[1];
  YFin = fYAxis[2];
  Table.resize(static_cast<size_t>(NBinX) * NBinY, 0.0);
  for (int32_t i = 0; i < NBinY; ++i) {
    if (s.EndFile()) break;
    const std::string line = s.ReadLn();
    const std::string tag = TrimSpaces(NthField(line, 1, '='));
    const std::string values = TrimSpaces(NthField(line, 2, '='));
    if (tag.compare(0, 4, "Line") != 0) {
      // Not a row: left for the enclosing reader.
      s.UnreadLine();
      rec.ErrCode = efIOE_UnexpectedTag;
      rec.EMessage = GetErrorMessage(efIOE_UnexpectedTag, {}, tag, "Line_" + IntStr(NBinY - i));
      break;
    }
    const int32_t row = NBinY - i;
    int cursor = 1;
    for (int32_t col = 1; col <= NBinX; ++col)
      Table[static_cast<size_t>((row - 1) * NBinX + col - 1)] = ValR(ExtractField(values, cursor, ','));
  }
  return rec;
}

}  // namespace tarvik
