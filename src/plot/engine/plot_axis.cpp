/*
 * Scales one axis of a plot, converts between its values, page positions and pixels, and draws it
 * with its graduations, labels, title and grid. SetAxeValues runs the scaling in a fixed order:
 * frame, data bounds, margins, division, rounded extremities, subdivisions, scale. Each step reads
 * what the earlier ones left in the axis's fields, and the bits of SetAxe tell which values may be
 * recomputed. The conversions and the drawing then rely on ValLow, ValUp, MainDiv and Scale. Time
 * axes hold their values as hours, days, months or years since DateOrig, and polar axes work in
 * pairs through AxeP.
 */
#include "plot/engine/plot_axis.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "plot/engine/plot_base.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// A title wrapped at its blanks into lines that aFits, at most aMost of them (the last then holds the rest).
std::vector<std::string> AxisTitleLines(const std::string& aTitle, const std::function<bool(const std::string&)>& aFits,
                                        size_t aMost) {
  // Runs of blanks count as one, and a title without words gives no line. A single word too long
  // for aFits still gets a line of its own.
  std::vector<std::string> words, lines;
  for (size_t p = 0; p < aTitle.size();) {
    const size_t e = std::min(aTitle.find(' ', p), aTitle.size());
    if (e > p) words.push_back(aTitle.substr(p, e - p));
    p = e + 1;
  }
  for (const std::string& w : words) {
    // The test is made on the line as it would become. With room for 10 characters and two lines,
    // "Useful energy of heating" gives "Useful" and "energy of heating": the last line takes the
    // rest although it does not fit.
    if (!lines.empty() && (aFits(lines.back() + " " + w) || lines.size() == aMost))
      lines.back() += " " + w;
    else
      lines.push_back(w);
  }
  return lines;
}

}  // namespace

namespace {
constexpr double kDegRad = 0.01745329;
// Just below the 3.4e38 from which the data scan starts, so a bound that no point has touched is
// recognised as missing.
constexpr double kHuge = 2.72e38;

int DaysInMonth(const TDate& d) { return MonthLength(d.Year, d.Month); }

// Pads with blanks on the left; a number longer than the width is kept whole.
std::string IntStrW(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}
}  // namespace

bool AxeIsVertical(tAxeType t) { return t == tAxeType::atVert || t == tAxeType::atLogVert; }
bool AxeIsLog(tAxeType t) { return t == tAxeType::atLogHor || t == tAxeType::atLogVert; }
bool AxeIsTime(tAxeType t) {
  return t == tAxeType::atHours || t == tAxeType::atDays || t == tAxeType::atMonths || t == tAxeType::atYears;
}
bool AxeIsPolar(tAxeType t) { return t == tAxeType::atRadial || t == tAxeType::atPhi; }

std::string AxeTypeName(tAxeType t) {
  // Indexed by the value of the type, so the names have to stay in the order of tAxeType.
  static const char* names[] = {"Undefined", "Horiz", "Vert", "LogHor", "LogVert", "Hours",
                                "Days",      "Months", "Radial", "Phi", "Years"};
  const int i = static_cast<int>(t);
  return i >= 0 && i <= 10 ? names[i] : "";
}

// The largest listed multiple of a power of ten that does not exceed the step, or that power
// itself when the multiples are all too large. With 2, 5, 10: 37 gives 20, 70 gives 50, 12.5 gives
// 10. The multiples are expected in ascending order, zeros being unused places. The sign is
// dropped, and a zero or non-finite step gives 1.
double NiceStepFromList(double d, int v1, int v2, int v3, int v4) {
  const double a = std::fabs(d);
  if (!(a > 0) || !std::isfinite(a)) return 1;
  double p = std::pow(10.0, std::floor(std::log10(a)));
  double m = a / p;
  if (m >= 10) m /= 10, p *= 10;  // guard against the logarithm's last bit
  if (m < 1) m *= 10, p /= 10;
  // Tried from the last to the first so that the largest wins; the tolerance lets a mantissa a
  // rounding error short of 5 count as 5.
  for (int v : {v4, v3, v2, v1})
    if (v != 0 && v <= m + 1e-12) return p * v;
  return p;
}

// Besides the plain horizontal type this takes in the logarithmic horizontal one and the time
// axes.
bool TPlotAxe::IsHorizontalKind() const {
  return !AxeIsVertical(fAxeType) && !AxeIsPolar(fAxeType) && fAxeType != tAxeType::atUndef;
}

// The type's defaults can be set without a plot, but the frame is taken from the parent and waits
// for one.
TPlotAxe::TPlotAxe(TPlot* aParent, tAxeType aAxeType) : Parent(aParent), fAxeType(aAxeType) {
  AxeDraw.fill(tAxeDraw::adAuto);
  GradSide.fill(tGradSide::gsAuto);
  LabelSide.fill(tLabelSide::lsAuto);
  SetAxeType(aAxeType);
  if (Parent) SetCadre();
}

// Besides storing the type, this resets the subdivisions, the limits on divisions and, for most
// types, the list of steps. A main division other than zero survives, except on a logarithmic
// axis, where it becomes 1.
void TPlotAxe::SetAxeType(tAxeType value) {
  fAxeType = value;
  if (std::fabs(MainDiv) < 1e-9) MainDiv = 1;
  NSubDiv = 5;
  NDivMax = 20;
  auto fill = [this](std::initializer_list<int> v) {
    int i = 1;
    for (int x : v) ValDiv[i++] = x;
  };
  switch (value) {
    case tAxeType::atHoriz:
    case tAxeType::atVert:
      // The closing 0 matters: it wipes the fourth place, which holds 3 after a logarithmic type,
      // when SetValMinMax turns such an axis into a linear one.
      fill({2, 5, 10, 0});
      NDivMin = 4;
      break;
    case tAxeType::atLogHor:
    case tAxeType::atLogVert:
      // The factors within a decade in order of importance, not of size: Draw labels the first
      // NDivMin of them, so with 4 the labels stand at 1, 5, 2 and 3.
      fill({1, 5, 2, 3, 7, 4, 6, 8, 9, 10, 11});
      NDivMin = 4;
      MainDiv = 1;
      NSubDiv = 9;
      break;
    case tAxeType::atHours:
      fill({1, 2, 3, 6, 12, 24});
      NDivMin = 8;
      break;
    case tAxeType::atDays:
      fill({1, 2, 3, 4, 7, 10, 15, 30});
      NDivMin = 10;
      break;
    case tAxeType::atMonths:
    case tAxeType::atRadial:
    case tAxeType::atPhi:
      NDivMin = 4;
      break;
    case tAxeType::atYears:
      NDivMin = 2;
      break;
    default:
      break;
  }
  TitleStyle.Dir = AxeIsVertical(value) ? 90 : 0;
}

// The order matters: the extremities are rounded to the division, the subdivisions depend on the
// division, and the scale needs the final extremities. An error in the data bounds is returned,
// but the remaining steps still run on the replacement bounds.
tErrorRec TPlotAxe::SetAxeValues() {
  SetCadre();
  // The mask 0x1F has its five low bits set, one for each of the series 1 to 5.
  tErrorRec e = SetValMinMax(0x1F, false);
  SetValExt();
  SetValDiv();
  SetValLow();
  SetValUp();
  SetValSubDiv();
  SetValScale();
  return e;
}

// ObjLow and ObjUp are the ends along the axis; ObjPos[1] and ObjPos[2] are the two places across
// it where a line may be drawn, left or bottom first. PixPage is likewise taken along the axis and
// PixPageRad across it.
void TPlotAxe::SetCadre() {
  TPlot* p = Parent;
  if (!p) return;
  // With a centre at 100, 80 the radius is 76, so the circle stays clear of the nearer edge.
  if (AxeIsPolar(fAxeType)) RadPolar = 0.95 * std::min(p->CentreX, p->CentreY);
  switch (fAxeType) {
    case tAxeType::atUndef:
      break;
    case tAxeType::atVert:
    case tAxeType::atLogVert:
      DimPix = p->DimPixY, PixPage = p->YPMax, PixPageRad = p->XPMax;
      ObjLow = p->MargeY, ObjUp = p->MargeY + p->CadreY, ObjPos[1] = p->MargeX, ObjPos[2] = p->MargeX + p->CadreX;
      LTitre = 5;
      break;
    case tAxeType::atRadial:
      DimPix = p->DimPixY, PixPage = p->YPMax, PixPageRad = p->XPMax;
      ObjLow = p->CentreY, ObjUp = p->CentreY + RadPolar, ObjPos[1] = p->CentreY, ObjPos[2] = p->CentreX;
      LTitre = 5;
      break;
    case tAxeType::atPhi:
      DimPix = p->DimPixX, PixPage = p->XPMax, PixPageRad = p->YPMax;
      ObjLow = p->CentreX, ObjUp = p->CentreX + RadPolar, ObjPos[1] = p->CentreX, ObjPos[2] = p->CentreY;
      LTitre = 3;
      break;
    default:
      DimPix = p->DimPixX, PixPage = p->XPMax, PixPageRad = p->YPMax;
      ObjLow = p->MargeX, ObjUp = p->MargeX + p->CadreX, ObjPos[1] = p->MargeY, ObjPos[2] = p->MargeY + p->CadreY;
      LTitre = 3;
      break;
  }
  // Left to the end because the pixel positions are converted from the object positions just set.
  PixLow = ValPixO(ObjLow, true);
  PixUp = ValPixO(ObjUp, true);
}

// Bit i - 1 of aCanal selects series i. forceSet scans for both bounds even when their bits in
// SetAxe are clear.
tErrorRec TPlotAxe::SetValMinMax(int aCanal, bool forceSet) {
  tErrorRec e;
  // An automatic extremity needs a range to work from, so an empty one is filled from the data.
  if ((SetAxe & (saValLow | saValUp)) &&
      ((ValMin == 0 && ValMax == 0) || std::fabs(ValMax - ValMin) < 1e-9))
    forceSet = true;
  const bool scanY = AxeIsVertical(fAxeType);
  if (auto* pc = dynamic_cast<TPlotCourbe*>(Parent)) {
    auto scan = [&](bool wantMin) {
      double r = wantMin ? 3.4e38 : -3.4e38;
      for (int i = 1; i <= 5; ++i) {
        if (!(aCanal & (1 << (i - 1)))) continue;
        const auto& v = scanY ? pc->YPl[i] : pc->XPl[i];
        // The count is limited to the values really held, so a longer NPlotVal does not read past
        // the vector.
        const int n = std::min<int>(pc->NPlotVal[i], static_cast<int>(v.size()));
        for (int k = 0; k < n; ++k) {
          // One NaN or infinite point would otherwise spoil the bounds of the whole axis.
          if (!std::isfinite(v[k])) continue;
          r = wantMin ? std::min<double>(r, v[k]) : std::max<double>(r, v[k]);
        }
      }
      return r;
    };
    if ((SetAxe & saMinVal) || forceSet) ValMin = scan(true);
    if ((SetAxe & saMaxVal) || forceSet) ValMax = scan(false);
  }
  // No spread in the data, but a division is wanted: the extremities fixed by the user serve as
  // the range.
  if ((SetAxe & saValDiv) && std::fabs(ValMax - ValMin) < 1e-9) {
    if (!(SetAxe & saValLow)) ValMin = ValLow;
    if (!(SetAxe & saValUp)) ValMax = ValUp;
  }
  if ((SetAxe & (saValDiv | saValLow | saValUp)) || forceSet) {
    const bool scanX = dynamic_cast<TPlotCourbe*>(Parent) != nullptr && !scanY;
    const std::string name = T(scanX ? "X_axis" : "Y_axis");
    const bool hMin = std::fabs(ValMin) > kHuge, hMax = std::fabs(ValMax) > kHuge;
    // Equal bounds get a width of 1, so 7 and 7 become 7 and 8, and the error is still reported.
    // The cases below replace bounds that the scan left at its starting values: 0 to 1 when both
    // are missing, otherwise one unit from the known bound.
    if (!hMax && std::fabs(ValMax - ValMin) < 1e-9) {
      ValMax = ValMin + 1;
      e.SetError(efPLT_NoDataForAxis, {}, name);
    } else if (hMin && hMax) {
      ValMin = 0, ValMax = 1;
      e.SetError(efPLT_NoDataForAxis, {}, name);
    } else if (hMin) {
      ValMin = ValMax - 1;
      e.SetError(efPLT_NoMinValForAxis, {}, name);
    } else if (hMax) {
      ValMax = ValMin + 1;
      e.SetError(efPLT_NoMaxValForAxis, {}, name);
    }
  }
  // A logarithm needs positive bounds, so the axis becomes linear and reports why. SetAxeValues
  // calls this before choosing a division, so the later steps already follow the linear type.
  if ((SetAxe & (saValDiv | saValLow | saValUp)) && AxeIsLog(fAxeType) && (ValMin < 1e-9 || ValMax < 1e-9)) {
    const std::string txt = ValMin < 1e-9 ? "ValMin = " + ReStr(ValMin, 0, 1) : "ValMax = " + ReStr(ValMax, 0, 1);
    e.SetError(efPLT_LogAxesNegValues, {}, txt);
    SetAxeType(fAxeType == tAxeType::atLogHor ? tAxeType::atHoriz : tAxeType::atVert);
  }
  return e;
}

void TPlotAxe::SetValExt() {
  // Taken before either bound moves, so that both margins are fractions of the same range.
  const double r = ValMax - ValMin;
  if (SetAxe & saValUp) ValMax += ValExtMax * r;
  if (SetAxe & saValLow) {
    const double old = ValMin;
    ValMin -= ValExtMin * r;
    // Data without negative values should not get a negative axis start. A range of 2 to 102 with
    // a lower margin of 0.05 would start at -3, so the minimum goes back to 2, not to 0.
    if (old >= 0 && ValMin < -1e-9) ValMin = old;
  }
}

// Decade of a positive value: its power of ten rounded down (the lower bound of the decade holding it).
static double DecadeFloor(double v) { return std::floor(std::log10(v) + 1e-12); }

// Returns at once when the division is fixed by the user, but a division of zero is replaced in
// any case because later steps divide by it.
void TPlotAxe::SetValDiv() {
  if (!(SetAxe & saValDiv) && std::fabs(MainDiv) >= 1e-9) return;
  // The automatic extremities go back to the data bounds first; otherwise those rounded by an
  // earlier run would widen the range again.
  if (SetAxe & saValLow) ValLow = ValMin;
  if (SetAxe & saValUp) ValUp = ValMax;
  // The widest step that still gives NDivMin divisions. Linear axes round it down: 0 to 100 with 4
  // gives 25, then a division of 20.
  const double d = (ValUp - ValLow) / NDivMin;
  MainDiv = d;
  switch (fAxeType) {
    case tAxeType::atHoriz:
    case tAxeType::atVert:
    case tAxeType::atRadial:
    case tAxeType::atPhi:
      MainDiv = NiceStepFromList(d, ValDiv[1], ValDiv[2], ValDiv[3], ValDiv[4]);
      break;
    case tAxeType::atLogHor:
    case tAxeType::atLogVert: {
      // The division of a logarithmic axis is its number of decades: bounds of 3 and 500 run from
      // 0 to 3, giving 3. The small amount taken off ValMax keeps a maximum of exactly 1000 from
      // opening another decade.
      const double lo = ValMin > 0 ? DecadeFloor(ValMin) : 1;
      const double hi = ValMax > 0 ? static_cast<double>(TruncZ(std::log10(ValMax - 1e-9))) + 1 : 1;
      MainDiv = std::max(hi - lo, 1.0);
      break;
    }
    case tAxeType::atHours:
    case tAxeType::atDays: {
      const int n = fAxeType == tAxeType::atHours ? 6 : 8;
      // The first listed step that is long enough, so this rounds up: 45 days over 10 divisions
      // give 4.5, then 7 days. The longest step is set beforehand for ranges beyond the list.
      MainDiv = ValDiv[n];
      for (int i = 1; i <= n; ++i)
        if (ValDiv[i] >= d) {
          MainDiv = ValDiv[i];
          break;
        }
      break;
    }
    case tAxeType::atMonths:
    case tAxeType::atYears:
      MainDiv = 1;
      break;
    default:
      break;
  }
  if (std::fabs(MainDiv) < 1e-9) MainDiv = 1;
}

// Rounds the lower extremity outwards to a division, so MainDiv has to be settled first. The
// calendar types also set DateLow, which SetValUp reads for days.
void TPlotAxe::SetValLow() {
  if (!(SetAxe & saValLow)) return;
  const double s = MainDiv;
  switch (fAxeType) {
    case tAxeType::atHoriz:
    // Truncation goes towards zero, so negative minima are shifted by almost one division first.
    // With 20, a minimum of 37 gives 20 and -37 gives -40, while exactly -40 stays.
    case tAxeType::atVert:
      ValLow = ValMin >= 0 ? static_cast<double>(TruncZ(ValMin / s)) * s
                           : static_cast<double>(TruncZ(ValMin / s - 0.999999)) * s;
      if (!std::isnan(ValLowMin)) ValLow = std::max(ValLow, ValLowMin);
      break;
    case tAxeType::atLogHor:
    case tAxeType::atLogVert: {
      // The bound stays positive for minima below 1 (a zero bound would stop the decades from advancing).
      if (ValMin <= 1e-9) {
        ValLow = 1;
      } else {
        // The decade's lower bound: 0.03 gives 0.01. From 1 upwards the power is rounded to a
        // whole number, which removes the last-digit error of pow.
        const double b = std::pow(10.0, DecadeFloor(ValMin));
        ValLow = b >= 1 ? RoundEven(b) : b;
      }
      break;
    }
    case tAxeType::atHours:
      // The value becomes a date, the date goes to the start of its period, and the result is
      // counted again from DateOrig. Rounding the number itself would ignore the clock and the
      // calendar.
      DateLow = DateOrig;
      TDateAddHours(DateLow, static_cast<int>(TruncZ(ValMin)));
      TDateStartOfHourPeriod(DateLow, RoundEven(s));
      ValLow = TDateHourDiff(DateLow, DateOrig);
      break;
    case tAxeType::atDays:
      DateLow = DateOrig;
      TDateAddDays(DateLow, static_cast<int>(TruncZ(ValMin)));
      TDateStartOfPeriod(DateLow, s < 10 ? 1 : RoundEven(s));
      // An axis does not start on a 31st with these long divisions: it moves back to the 21st with
      // 10 days, the 16th with 15 and the 1st with 30.
      if (DateLow.Day == 31 && s >= 10) DateLow.Day = static_cast<uint8_t>(DateLow.Day - TruncZ(s));
      ValLow = TDateDayDiff(DateLow, DateOrig);
      break;
    case tAxeType::atMonths:
    case tAxeType::atYears:
      DateLow = DateOrig;
      // Dates move by whole months, so years are multiplied by 12 here and divided again below.
      TDateAddMonths(DateLow, static_cast<int>(TruncZ(ValMin)) * (fAxeType == tAxeType::atYears ? 12 : 1));
      DateLow.Day = 1, DateLow.Hour = DateLow.Minute = DateLow.Second = 0;
      ValLow = TDateMonthDiff(DateLow, DateOrig) / (fAxeType == tAxeType::atYears ? 12.0 : 1.0);
      break;
    default:
      break;
  }
}

// Rounds the upper extremity outwards. For days it may also replace MainDiv, so SetValSubDiv has
// to come afterwards.
void TPlotAxe::SetValUp() {
  if (!(SetAxe & saValUp)) return;
  const double s = MainDiv;
  switch (fAxeType) {
    case tAxeType::atHoriz:
    case tAxeType::atVert:
      // The added fraction rounds up without moving an exact multiple: with 20, a maximum of 83
      // gives 100 and 80 stays 80. A negative maximum needs no shift, as truncation already goes
      // up: -37 gives -20.
      ValUp = ValMax >= 0 ? static_cast<double>(TruncZ(ValMax / s + 0.999999)) * s
                          : static_cast<double>(TruncZ(ValMax / s)) * s;
      break;
    case tAxeType::atLogHor:
    case tAxeType::atLogVert:
      if (ValMax <= 1e-9) {
        ValUp = 1;
      } else {
        // Starts at the power of ten above the maximum, then tries half and a fifth of it so that
        // the top decade is not mostly empty. A maximum of 150 ends at 200, 300 at 500 and 700 at
        // 1000.
        const double b = std::pow(10.0, std::floor(std::log10(ValMax) + 1e-12) + 1);
        ValUp = b >= 1 ? RoundEven(b) : b;
        if (ValUp / 2 > ValMax) ValUp /= 2;
        if (ValUp / 2.5 > ValMax) ValUp /= 2.5;
      }
      break;
    case tAxeType::atHours:
      DateUp = DateOrig;
      // Almost a whole division is added before going back to the start of a period, which rounds
      // up yet leaves a maximum already on a boundary in place.
      TDateAddMinutes(DateUp, static_cast<int>(TruncZ((ValMax + 0.98 * s) * 60)));
      TDateStartOfHourPeriod(DateUp, RoundEven(s));
      ValUp = TDateHourDiff(DateUp, DateOrig);
      break;
    case tAxeType::atDays: {
      TDate t = DateOrig;
      // One hour less, so that an end at midnight counts as the day before: a month closed by the
      // first of the next one still ends on its last day.
      TDateAddHours(t, static_cast<int>(TruncZ(24 * ValMax)) - 1);
      if (DateLow.Day == 1 && t.Day >= 28) {
        MainDiv = 5;
        DateUp = DateLow;
        DateUp.Hour = DateUp.Minute = DateUp.Second = 0;
        TDateAddMonths(DateUp, 1);
        DateUp.Day = 1;
      } else {
        DateUp = DateOrig;
        // Almost a division is added, and the branches below then bring the date back to a
        // boundary.
        TDateAddHours(DateUp, static_cast<int>(TruncZ((ValMax + 0.99 * s) * 24)));
        if (s < 10) {
          DateUp.Hour = DateUp.Minute = DateUp.Second = 0;
          const int n = std::max<int>(static_cast<int>(TruncZ(s)), 1);
          // Goes back day by day to a whole number of divisions from DateLow. With 7 days and a
          // maximum of 10 from a start at 0, the date is first on day 16, then settles on 14. The
          // guard ends the search if no day fits.
          for (int guard = 0; guard < 400 && TDateDayDiff(DateUp, DateLow) % n != 0; ++guard) TDateAddDays(DateUp, -1);
        } else if (s - 3 > DaysInMonth(DateUp) - DateUp.Day) {
          // The day is set to 1 before the month is added, so the sum starts from a day that each
          // month has.
          DateUp.Day = 1, DateUp.Hour = DateUp.Minute = DateUp.Second = 0;
          TDateAddMonths(DateUp, 1);
        } else {
          TDateStartOfPeriod(DateUp, static_cast<int>(TruncZ(s)));
        }
      }
      ValUp = TDateDayDiff(DateUp, DateOrig);
      break;
    }
    case tAxeType::atMonths:
    case tAxeType::atYears: {
      const bool years = fAxeType == tAxeType::atYears;
      DateUp = DateOrig;
      // Part of a month counts as a whole one: 3.2 gives 4, while exactly 3 stays 3.
      TDateAddMonths(DateUp, static_cast<int>(TruncZ(ValMax + 0.99 * s)) * (years ? 12 : 1));
      DateUp.Day = 1, DateUp.Hour = DateUp.Minute = DateUp.Second = 0;
      ValUp = TDateMonthDiff(DateUp, DateOrig) / (years ? 12.0 : 1.0);
      break;
    }
    default:
      break;
  }
}

// Chooses subdivisions that fall on round values. On a logarithmic axis it also sets MainDiv and,
// for up to four decades, the number of labels per decade.
void TPlotAxe::SetValSubDiv() {
  if (!(SetAxe & saSubDiv)) return;
  switch (fAxeType) {
    case tAxeType::atHoriz:
    case tAxeType::atVert: {
      double m = std::fabs(MainDiv);
      // A zero or infinite division would keep the two loops below from ending.
      if (!(m > 0) || !std::isfinite(m)) break;
      while (m > 10) m /= 10;
      while (m <= 1) m *= 10;
      // The division is now between 1 (excluded) and 10, and its leading digit decides: 20 gets 2
      // parts, 50 gets 5 and 100 gets 2.
      const int k = RoundEven(m);
      NSubDiv = k == 6 ? 3 : k == 8 ? 4 : k == 10 ? 2 : std::max(k, 1);
      break;
    }
    case tAxeType::atLogHor:
    case tAxeType::atLogVert: {
      if (ValLow <= 0 || ValUp <= 0) break;
      // Fewer decades leave room for more ticks: one decade uses the whole factor table and the
      // two extra ticks at 1.5 and 2.5, four decades keep 1 and 5, and longer ranges keep 1, 5 and
      // 2.
      const int n = RoundEven(std::log10(ValUp) - std::log10(ValLow));
      MainDiv = n;
      if (n == 1) NDivMin = 4, NSubDiv = 12;
      else if (n == 2 || n == 3) NDivMin = 10;
      else if (n == 4) NSubDiv = 2, NDivMin = 4;
      else NSubDiv = 3;
      if (std::fabs(MainDiv) < 1e-9) MainDiv = 1;
      break;
    }
    case tAxeType::atHours:
      // Parts that fall on whole hours, such as 3 hours in 3 and 24 hours in 2. A division not
      // listed keeps the count it had.
      switch (RoundEven(MainDiv)) {
        case 3: case 72: case 720: NSubDiv = 3; break;
        case 6: case 12: case 24: case 48: NSubDiv = 2; break;
        case 120: case 240: NSubDiv = 5; break;
        default: break;
      }
      break;
    case tAxeType::atDays:
      // A week is not split; 10 and 15 days are cut into parts of 5 days, and 30 days into parts
      // of 10.
      switch (RoundEven(MainDiv)) {
        case 7: NSubDiv = 1; break;
        case 10: NSubDiv = 2; break;
        case 15: case 30: NSubDiv = 3; break;
        default: break;
      }
      break;
    case tAxeType::atMonths:
    case tAxeType::atYears:
      NSubDiv = 1;
      break;
    default:
      break;
  }
  NSubDiv = std::max(NSubDiv, 1);
}

// Axis units for one object unit, or decades for one object unit on a logarithmic axis: 0 to 100
// over a length of 200 gives 0.5. Empty ranges fall back to 1, because the conversions and the
// label offsets divide by it.
void TPlotAxe::SetValScale() {
  if (ObjUp - ObjLow == 0 || ValUp - ValLow == 0) {
    Scale = 1;
  } else if (AxeIsLog(fAxeType)) {
    Scale = ValLow > 0 && ValUp > 0 ? std::log10(ValUp / ValLow) / (ObjUp - ObjLow) : 1;
  } else {
    Scale = (ValUp - ValLow) / (ObjUp - ObjLow);
  }
  if (Scale == 0 || !std::isfinite(Scale)) Scale = 1;
}

// Sets up a time axis from two dates, scales it once with its elements automatic, then fixes the
// result by clearing SetAxe.
tErrorRec TPlotAxe::SetAxeTime(tAxeType aAxeType, const TDate& dateDeb, const TDate& dateFin, bool adjust) {
  // The origin is midnight on the first of the starting month, so a start on the 15th at 06:00
  // lies at 14.25 on a day axis.
  DateOrig = dateDeb;
  DateOrig.Day = 1, DateOrig.Hour = DateOrig.Minute = DateOrig.Second = 0;
  const int n = TDateHourDiff(dateFin, dateDeb);
  tAxeType k = aAxeType;
  if (adjust) {
    // The tests follow one another, so an hour axis may go on to months: from 96 hours (4 days) it
    // becomes days, and from 1464 hours (61 days) months.
    if (k == tAxeType::atHours && n >= 96) k = tAxeType::atDays;
    if (k == tAxeType::atDays && n >= 1464) k = tAxeType::atMonths;
  }
  SetAxeType(k);
  TDate fin = dateFin;
  // A day or month that has begun is shown whole, so the end moves to the start of the next one.
  if (k == tAxeType::atDays) {
    if (fin.Hour != 0) TDateAddDays(fin, 1);
    fin.Hour = fin.Minute = fin.Second = 0;
  } else if (k == tAxeType::atMonths) {
    if (fin.Day > 1 || fin.Hour != 0) TDateAddMonths(fin, 1);
    fin.Day = 1, fin.Hour = fin.Minute = fin.Second = 0;
  }
  // ValSujDate converts by the axis type and from DateOrig, so both have to be set by now.
  ValMin = ValSujDate(dateDeb, 1);
  ValMax = ValSujDate(fin, 1);
  // saMinVal and saMaxVal are left out so that the bounds just taken from the dates are not
  // replaced by a scan of the data.
  SetAxe = saValLow | saValUp | saValDiv | saSubDiv;
  tErrorRec e = SetAxeValues();
  SetAxe = 0;
  return e;
}

// First the distance from DateOrig in hours, to the minute, the hour or the day as the resolution
// asks, then the conversion to the axis's unit.
double TPlotAxe::ValSujDate(const TDate& date, int resolution) const {
  double v = 0;
  switch (resolution) {
    case 0: v = TDateMinuteDiff(date, DateOrig) / 60.0; break;
    case 1: v = TDateHourDiff(date, DateOrig); break;
    case 2:
    case 3: v = TDateDayDiff(date, DateOrig) * 24.0; break;
    default: v = 0; break;
  }
  switch (fAxeType) {
    case tAxeType::atDays: return v / 24;
    case tAxeType::atMonths: {
      double m = TDateMonthDiff(date, DateOrig);
      // Days become a fraction of a mean month: with an origin on 1 January, 16 March is 2 + 15 /
      // 30.5, about 2.49.
      if (resolution < 3) m += (date.Day - 1) / 30.5;
      return m;
    }
    case tAxeType::atYears: return TDateMonthDiff(date, DateOrig) / 12.0;
    default: return v;
  }
}

// From an axis value to a position on the page; ValSuj is the way back. With ObjLow 20, ValLow 0
// and a scale of 0.5, the value 50 lies at 120. Polar axes give 0 here and use ValObjPolar.
double TPlotAxe::ValObj(double v) const {
  if (std::fabs(Scale) <= 1e-9) return 0;
  if (fAxeType == tAxeType::atHoriz || fAxeType == tAxeType::atVert || AxeIsTime(fAxeType))
    return ObjLow + (v - ValLow) / Scale;
  // A value without a logarithm is put far below the axis instead of producing a NaN.
  if (AxeIsLog(fAxeType)) return v > 0 && ValLow > 0 ? ObjLow + std::log10(v / ValLow) / Scale : ObjLow - 1e6;
  return 0;
}

double TPlotAxe::ValSuj(double o) const {
  if (std::fabs(Scale) <= 1e-9) return 0;
  if (fAxeType == tAxeType::atHoriz || fAxeType == tAxeType::atVert || AxeIsTime(fAxeType))
    return ValLow + (o - ObjLow) * Scale;
  if (AxeIsLog(fAxeType)) return ValLow * std::pow(10.0, (o - ObjLow) * Scale);
  return 0;
}

int TPlotAxe::ValPixO(double o, bool limits) const {
  if (!Parent) return 0;
  // The radial axis of a polar plot is its Y axis: its page positions are heights.
  const bool vertical = AxeIsVertical(fAxeType) || fAxeType == tAxeType::atRadial;
  return vertical ? Parent->YPix(o, limits) : Parent->XPix(o, limits);
}

double TPlotAxe::ValObjP(int p) const {
  if (!Parent) return 0;
  const bool vertical = AxeIsVertical(fAxeType) || fAxeType == tAxeType::atRadial;
  return vertical ? Parent->YObjP(p) : Parent->XObjP(p);
}

// One page coordinate of a polar point: the radial axis gives the height, the phi axis the
// horizontal place. ValUp lies at the centre and ValLow on the rim, so with a range of 0 to 90 a
// radius of 45 falls halfway. The radius range comes from the radial axis, and a negative main
// division of the phi axis reverses the turn.
double TPlotAxe::ValObjPolar(double phi, double rad) const {
  if (!Parent) return 0;
  if (fAxeType == tAxeType::atRadial) {
    const double sigma = AxeP && AxeP->MainDiv < 0 ? -1 : 1;
    if (ValLow == ValUp) return Parent->CentreY;
    return Parent->CentreY + (rad - ValUp) / (ValLow - ValUp) * RadPolar * std::sin(sigma * (phi + OrigPolar) * kDegRad);
  }
  if (fAxeType == tAxeType::atPhi) {
    const double U = AxeP ? AxeP->ValUp : ValUp, L = AxeP ? AxeP->ValLow : ValLow;
    const double sigma = MainDiv < 0 ? -1 : 1;
    if (L == U) return Parent->CentreX;
    return Parent->CentreX + (rad - U) / (L - U) * RadPolar * std::cos(sigma * (phi + OrigPolar) * kDegRad);
  }
  return 0;
}

// Gives one pixel coordinate, so a point needs a call on each axis of the pair.
int TPlotAxe::ValPixPolar(double phi, double rad) const {
  if (!Parent) return 0;
  if (fAxeType == tAxeType::atRadial) return Parent->YPix(ValObjPolar(phi, rad), true);
  if (fAxeType == tAxeType::atPhi) return Parent->XPix(ValObjPolar(phi, rad), true);
  return 0;
}

// Holds a single set of values: a second call before PopValues overwrites the first. The type, the
// division, SetAxe and the dates are not kept, so a caller changing those has to restore them
// itself.
void TPlotAxe::PushValues() {
  fMem = {PixOrigin, PixPage, PixPageRad, PixLow, PixUp, DimPix, Scale, ObjLow, ObjUp, ValMin, ValMax,
          ValExtMin, ValExtMax, ValLow, ValUp};
}

void TPlotAxe::PopValues() {
  PixOrigin = fMem.PixOrigin, PixPage = fMem.PixPage, PixPageRad = fMem.PixPageRad, PixLow = fMem.PixLow;
  PixUp = fMem.PixUp, DimPix = fMem.DimPix, Scale = fMem.Scale, ObjLow = fMem.ObjLow, ObjUp = fMem.ObjUp;
  ValMin = fMem.ValMin, ValMax = fMem.ValMax, ValExtMin = fMem.ValExtMin, ValExtMax = fMem.ValExtMax;
  ValLow = fMem.ValLow, ValUp = fMem.ValUp;
}

// Bit 0 of aOption adds the geometry and the scaling, bit 1 the automatic flags with their values;
// 3 gives both.
std::string TPlotAxe::DisplayStr(int aOption) const {
  std::string s = "AxeType=" + AxeTypeName(fAxeType) + "\r\n";
  const auto pair = [](double a, double b) { return ReStr(a, 0, 3) + " / " + ReStr(b, 0, 3); };
  if (aOption & 1) {
    s += "AxeDraw  =" + std::to_string(static_cast<int>(AxeDraw[1])) + "  " +
         std::to_string(static_cast<int>(AxeDraw[2])) + "\r\n";
    if (Parent) {
      s += "PageX/Y  =" + pair(Parent->PageX, Parent->PageY) + "\r\n";
      s += "CadreX/Y =" + pair(Parent->CadreX, Parent->CadreY) + "\r\n";
      s += "MargeX/Y =" + pair(Parent->MargeX, Parent->MargeY) + "\r\n";
    }
    s += "PixPage, PixPageRad =" + std::to_string(PixPage) + " / " + std::to_string(PixPageRad) + "\r\n";
    s += "Scale    =" + ReStr(Scale, 0, 6) + "\r\n";
    s += "ObjLow, ObjUp =" + pair(ObjLow, ObjUp) + "\r\n";
    s += "SetAxe   =";
    for (int b = 0; b < 6; ++b) s += (SetAxe >> b) & 1 ? " 1" : " 0";
    s += "\r\n";
    s += "ValMin, ValMax = " + pair(ValMin, ValMax) + "\r\n";
    s += "ValLow, ValUp, ValDiv = " + pair(ValLow, ValUp) + " / " + ReStr(MainDiv, 0, 3) + "\r\n";
    if (AxeIsTime(fAxeType)) {
      s += "DateOrig = " + DateStr(DateOrig, "dd/mm/yy hh:nn", false) + "\r\n";
      s += "DateLow, DateUp = " + DateStr(DateLow, "dd/mm/yy hh:nn", false) + " - " +
           DateStr(DateUp, "dd/mm/yy hh:nn", false) + "\r\n";
    }
  }
  if (aOption & 2) {
    const auto flag = [this](uint8_t aBit) { return (SetAxe & aBit) != 0 ? std::string(" True") : std::string("False"); };
    s += "saMinVal = " + flag(saMinVal) + ", ValMin = " + ReStr(ValMin, 0, 6) + "\r\n";
    s += "saMaxVal = " + flag(saMaxVal) + ", ValMax = " + ReStr(ValMax, 0, 6) + "\r\n";
    s += "saValLow = " + flag(saValLow) + ", ValLow = " + ReStr(ValLow, 0, 6) + "\r\n";
    s += "saValUp  = " + flag(saValUp) + ", ValUp  = " + ReStr(ValUp, 0, 6) + "\r\n";
    s += "saValDiv = " + flag(saValDiv) + ", MainDiv= " + ReStr(MainDiv, 0, 6) + "\r\n";
    if (const auto* pc = dynamic_cast<const TPlotCourbe*>(Parent)) {
      s += "NVal = ";
      for (int i = 1; i <= 5; ++i) s += (i > 1 ? ", " : "") + std::to_string(pc->NPlotVal[static_cast<size_t>(i)]);
      s += "\r\n";
    }
  }
  return s;
}

// ---- drawing ----

void TPlotAxe::Draw(tAxeDraw aAxeDraw, tGradSide aGradSide, tLabelSide aLabelSide, bool aTitle) {
  // The place used in AxeDraw, GradSide, LabelSide, ObjPos and Drawn: 1 for left or bottom, 2 for
  // right or top, 0 for a side that is not drawn.
  int k = (aAxeDraw == tAxeDraw::adLeft || aAxeDraw == tAxeDraw::adBottom) ? 1
          : (aAxeDraw == tAxeDraw::adRight || aAxeDraw == tAxeDraw::adTop) ? 2
                                                                             : 0;
  if (AxeIsPolar(fAxeType)) {
    DrawPolar(aAxeDraw, aGradSide, aLabelSide, aTitle);
    k = 0;
  }
  if (k == 0 || !Parent || !Parent->Canvas) return;
  // Cleared before the adNone test, so a side switched off does not keep the measures of an
  // earlier drawing.
  Drawn[k] = {};
  if (AxeDraw[k] == tAxeDraw::adNone) return;
  AxeDraw[k] = aAxeDraw;
  Drawn[k].Drawn = true;
  // The caller's sides fill in places still automatic and are stored, so a later call with other
  // sides does not change them.
  if (GradSide[k] == tGradSide::gsAuto) GradSide[k] = aGradSide;
  if (LabelSide[k] == tLabelSide::lsAuto) LabelSide[k] = aLabelSide;
  TPlot& p = *Parent;
  TPlotCanvas& cv = *p.Canvas;
  const bool horiz = IsHorizontalKind();
  TCanvasSaver save(&cv);
  cv.Pen.Width = std::max(RoundEven(Thickness / DimPix), 1);
  cv.Pen.Style = TPenStyle::psSolid;
  if (horiz) p.LigneObj(ObjLow, ObjPos[k], ObjUp, ObjPos[k]);
  else p.LigneObj(ObjPos[k], ObjLow, ObjPos[k], ObjUp);

  int nDec = 0;
  if (LabelSide[k] != tLabelSide::lsNone) {
    // Decimals enough for the leading digit of the division: 0.5 gives 1, 0.05 gives 2, and 20
    // gives 0. Adding 20 keeps the logarithm positive so that truncation rounds down, and the
    // factor 1.001 keeps 0.1 from slipping to the next decade.
    nDec = std::max(20 - static_cast<int>(TruncZ(std::log10(1.001 * std::fabs(MainDiv)) + 20)), 0);
    // Taken again from the bounds, since these may have been set without going through SetValLow
    // and SetValUp.
    DateLow = DateUp = DateOrig;
    if (fAxeType == tAxeType::atHours) {
      TDateAddMinutes(DateLow, static_cast<int>(TruncZ(60 * ValLow)));
      TDateAddMinutes(DateUp, static_cast<int>(TruncZ(60 * ValUp)));
    } else if (fAxeType == tAxeType::atDays) {
      TDateAddHours(DateLow, static_cast<int>(TruncZ(24 * ValLow)));
      TDateAddHours(DateUp, static_cast<int>(TruncZ(24 * ValUp)));
    }
    GradStyle.PosHor = 1, GradStyle.PosVer = 1;
    switch (LabelSide[k]) {
      case tLabelSide::lsLeft: GradStyle.PosHor = 2; break;
      case tLabelSide::lsRight: GradStyle.PosHor = 0; break;
      case tLabelSide::lsBottom: GradStyle.PosVer = 2; break;
      case tLabelSide::lsTop: GradStyle.PosVer = 0; break;
      default: break;
    }
    // Labels turned upright beside a horizontal axis: they end at the axis (start there above it), centred on
    // their graduation.
    if (horiz && GradStyle.Dir == 90)
      GradStyle.PosHor = LabelSide[k] == tLabelSide::lsTop ? 0 : 2, GradStyle.PosVer = 1;
  }
  const int gradWidth = std::max(RoundEven(GradThick / DimPix), 1);
  // Labels under (or over) a horizontal axis keep clear of the half height of the labels that a vertical axis
  // centres on the frame's corner.
  const double labelGap = horiz && LabelSide[k] != tLabelSide::lsNone
                              ? std::max(LGrad, p.HautTextmm("0", GradStyle) / 2 + 0.3)
                              : LGrad;
  // The union of the boxes of what is written. The title is placed by it further down, so a text
  // beside the axis has to go through write to be kept clear of.
  TPixRect labels;
  auto write = [&](double x, double y, const std::string& text, const TStyleText& style) {
    labels.Unite(p.TextBoxPix(x, y, text, style));
    p.TextOutmm(x, y, text, style);
  };
  auto tick = [&](double v, bool main) {
    double L = main ? LDiv : LSubDiv;
    if (GradSide[k] == tGradSide::gsLeft || GradSide[k] == tGradSide::gsBottom) L = -L;
    double G = labelGap;
    if (LabelSide[k] == tLabelSide::lsLeft || LabelSide[k] == tLabelSide::lsBottom) G = -G;
    // When the tick and the label lie on the same side, the label starts beyond the tick: a tick
    // of -2 and a gap of -1.5 give -3.5.
    if (L * G > 0) G += L;
    const double pos = ValObj(v);
    if (GradSide[k] != tGradSide::gsNone) {
      cv.Pen.Width = gradWidth;
      if (horiz) p.LigneObj(pos, ObjPos[k], pos, ObjPos[k] + L);
      else p.LigneObj(ObjPos[k], pos, ObjPos[k] + L, pos);
    }
    // Minor graduations end here, without a label.
    if (!main || LabelSide[k] == tLabelSide::lsNone) return;
    double ax = horiz ? pos : ObjPos[k] + G;
    const double ay = horiz ? ObjPos[k] + G : pos;
    std::string s;
    switch (fAxeType) {
      case tAxeType::atHoriz:
      case tAxeType::atVert:
        s = ReStr(v, 0, static_cast<uint8_t>(nDec));
        break;
      case tAxeType::atLogHor:
      case tAxeType::atLogVert:
        s = ReStrCompact(v, 6);
        break;
      case tAxeType::atHours: {
        TDate d = DateOrig;
        // The small addition keeps a value a rounding error below a whole hour from showing the
        // hour before.
        TDateAddHours(d, static_cast<int>(TruncZ(v + 1e-9)));
        // The date is written once a day, at midnight, when the axis covers whole days, has no
        // title in that place and more than half a day follows.
        if (DateLow.Hour == 0 && DateUp.Hour == 0 && Title.empty() && v + 12 < ValUp && d.Hour == 0) {
          std::string ds = DateStr(d, DateHShort ? "dd/mm" : "dd/mm/yy").substr(0, 16);
          // In the title's font, but centred on the middle of its day, upright, and on the labels' side of their
          // anchor: a title style's own anchoring would put the date beside the hours instead of under them.
          TStyleText ts = TitleStyle;
          ts.PosHor = 1, ts.PosVer = GradStyle.PosVer, ts.Dir = 0;
          write(pos + 12 / Scale, ay - (MainDiv < 24 ? 5 : 0), ds, ts);
        }
        // Midnight reads 24, as the end of the day, except at the start of the axis, where it
        // reads 0.
        int hour = d.Hour;
        if (v > ValLow && d.Hour == 0) hour = 24;
        if (MainDiv < 24) s = IntStrW(hour, 2);
        break;
      }
      case tAxeType::atDays: {
        TDate d = DateOrig;
        TDateAddDays(d, static_cast<int>(TruncZ(v + 1e-9)));
        // With long divisions the month's name stands at its first day, or at the start of the
        // axis when that lies early enough, provided 15 days remain to hold it.
        if (MainDiv >= 10 && v + 15 <= ValUp && (d.Day == 1 || (v == ValLow && ValLow <= 16))) {
          std::string ms = MonthName(d.Month, 4, true);
          if (TDateMonthDiff(DateUp, DateLow) < 8) ms += " " + DateStr(d, "yy");
          // Centred on the middle of its month, upright, as the hours' dates above.
          TStyleText ts = TitleStyle;
          ts.PosHor = 1, ts.PosVer = GradStyle.PosVer, ts.Dir = 0;
          // v - d.Day + 16 is the 16th of the month whatever day v falls on: for the first day of
          // the axis at v = 0 it gives 15.
          write(ValObj(v - d.Day + 16), ay - (MainDiv < 30 ? 5 : 0), ms, ts);
        }
        if (MainDiv < 30) {
          if (std::fabs(v - ValUp) < 0.1 && d.Day == 1) {
            TDateAddDays(d, -1);
            ax -= 1 / Scale;
          }
          // Cut to the day alone from 10-day divisions, otherwise to day and month.
          s = DateStr(d, "dd/mm/yy").substr(0, MainDiv >= 10 ? 2 : 5);
          ax += 0.5 / Scale;
          // The upper bound begins a day outside the axis, so it has no label.
          if (v >= ValUp - 1e-9) s.clear();
        }
        break;
      }
      case tAxeType::atMonths: {
        TDate d = DateOrig;
        TDateAddMonths(d, static_cast<int>(TruncZ(v + 0.001)));
        s = v >= ValUp - 0.001 ? "" : MonthName(d.Month, 3, true);
        // On axes of 13 months or more, January after the first twelve months shows the text
        // Year_short4 instead of its name.
        if (!s.empty() && ValUp - ValLow >= 13 && v >= 12 && d.Month == 1) s = T("Year_short4");
        // The month fills the whole division, so its label stands in the middle and not at the
        // graduation.
        ax += 0.5 * MainDiv / Scale;
        break;
      }
      case tAxeType::atYears: {
        TDate d = DateOrig;
        TDateAddMonths(d, 12 * static_cast<int>(TruncZ(v + 0.001)));
        s = v >= ValUp - 0.001 ? "" : DateStr(d, "yy");
        ax += 0.5 * MainDiv / Scale;
        if (GradStyle.Dir == 90) GradStyle.PosHor = 2, GradStyle.PosVer = 1;
        break;
      }
      default:
        break;
    }
    // An empty text is not written, so it cannot widen the measured box.
    if (s.empty()) return;
    write(ax, ay, s, GradStyle);
  };

  if (AxeIsLog(fAxeType)) {
    // Decade by decade from the lower bound; ticks beyond the upper bound are not drawn, and the loop ends once
    // the decade's base passes it.
    if (ValLow > 0 && ValUp > ValLow) {
      for (double base = ValLow; base <= ValUp * (1 + 1e-9); base *= 10) {
        for (int i = 1; i <= std::min(NSubDiv, 12); ++i) {
          // The last places use 1.5 and 2.5 in place of the table's entries.
          const double f = i <= 9 ? ValDiv[i] : i == 10 ? 1.5 : 2.5;
          const double v = base * f;
          if (v > ValUp * (1 + 1e-9)) continue;
          // On a logarithmic axis NDivMin is the number of labelled ticks in a decade: with 4, the
          // decade of 100 labels 100, 500, 200 and 300.
          tick(v, i <= NDivMin);
        }
      }
    }
  } else if (std::fabs(MainDiv) > 1e-12 && NSubDiv > 0) {
    const double step = MainDiv / NSubDiv;
    double v = ValLow;
    int n = 0;
    const int maxTicks = 100000;  // a division too small for its range would otherwise draw without end
    // A negative division runs down from ValLow to ValUp; the tolerance keeps the tick on the
    // upper bound.
    while (((MainDiv >= 0 && v <= ValUp + 1e-9) || (MainDiv < 0 && v >= ValUp - 1e-9)) && n < maxTicks) {
      // Main ticks return after NSubDiv steps: a division of 20 in 2 parts draws 0, 10, 20 and
      // labels 0 and 20.
      tick(v, n % NSubDiv == 0);
      v = ValLow + (n + 1) * step;  // from the bound, so that rounding does not pile up over many ticks
      ++n;
      if (fAxeType == tAxeType::atDays && MainDiv >= 10) {
        TDate d = DateOrig;
        TDateAddDays(d, static_cast<int>(TruncZ(v)));
        // Months differ in length, so ticks near a month's start are drawn to the first: 30 April
        // becomes 1 May, and 2 May becomes 1 May as well.
        if (d.Day > 27) TDateAddMonths(d, 1), d.Day = std::min<int>(d.Day, 28);
        if (d.Day > 27 || d.Day < 4) d.Day = 1;
        v = TDateDayDiff(d, DateOrig);
      }
    }
  }

  // Outwards is the labels' side (the axis's side without labels): -1 towards the page's left or bottom.
  const tLabelSide side = LabelSide[k] != tLabelSide::lsNone ? LabelSide[k]
                          : horiz ? (k == 1 ? tLabelSide::lsBottom : tLabelSide::lsTop)
                                  : (k == 1 ? tLabelSide::lsLeft : tLabelSide::lsRight);
  const double out = side == tLabelSide::lsLeft || side == tLabelSide::lsBottom ? -1 : 1;
  TDrawnExtent& ext = Drawn[k];
  if (!labels.Empty()) {
    const double xl = p.XObjP(labels.Left), xr = p.XObjP(labels.Right);
    const double yb = p.YObjP(labels.Bottom), yt = p.YObjP(labels.Top);
    // The side of the labels farthest from the axis line. Its distance is the depth they take, and
    // the two lines below it measure how far they overhang the axis's ends.
    const double nearEdge = horiz ? (out < 0 ? yb : yt) : (out < 0 ? xl : xr);
    ext.LabelDepth = std::max(out * (nearEdge - ObjPos[k]), 0.0);
    ext.BeforeLow = std::max(ObjLow - (horiz ? xl : yb), 0.0);
    ext.AfterUp = std::max((horiz ? xr : yt) - ObjUp, 0.0);
  }
  if (aTitle && !Title.empty()) {
    // The title beside the labels, centred on the axis and no longer than it. One too long for its axis even at
    // the least size is wrapped at its blanks, on up to three lines, rather than cut short ("Useful energy of..."
    // on a short graph); the first line stands left of (or above) the others, as one reads them.
    TStyleText ts = TitleStyle;
    const double room = std::fabs(ObjUp - ObjLow);
    std::vector<std::string> lines{p.FitText(Title, ts, room)};
    // The text came back changed, so it did not fit whole; a title without a blank cannot be
    // wrapped and stays on one line.
    if (lines.front() != Title && Title.find(' ') != std::string::npos) {
      ts = TitleStyle;
      ts.Size = std::min(ts.Size, p.LeastTextSize());
      lines = AxisTitleLines(Title, [&](const std::string& aLine) { return p.LargTextmm(aLine, ts) <= room; }, 3);
      for (std::string& l : lines) {
        // A copy is passed so that fitting one line leaves ts, the style shared by the lines, as
        // it was.
        TStyleText each = ts;
        l = p.FitText(l, each, room);
      }
    }
    // The title stands beyond what the labels drew, as measured on the page (their turned boxes, the dates of
    // hour and day axes under the labels), rather than beyond the largest label's width or height plus LTitre:
    // those measures miss a second row of labels, which the title then covered.
    const double depth = std::max(ext.LabelDepth, LGrad);
    // Rotated titles read upwards: on the left axis the first line is the farthest out; on the bottom axis the
    // nearest.
    const bool firstFarthest = horiz ? out > 0 : out < 0;
    double far = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& title = lines[i];
      const double h = p.HautTextmm(title, ts);
      // On a left axis with three lines the first gets place 2, the farthest out, and the last
      // gets place 0.
      const size_t place = firstFarthest ? lines.size() - 1 - i : i;
      const double centre = ObjPos[k] + out * (depth + 1.0 + h / 2 + static_cast<double>(place) * h);
      double x = TitleStyle.X, y = TitleStyle.Y;
      if (horiz) {
        if (x == 0) x = (ObjLow + ObjUp) / 2;
        // A position of 0 in the style means automatic. Lines after the first are computed in any
        // case, or they would fall on top of it. The inner max keeps the upper limit from passing
        // below the lower one on a tiny page, which std::clamp does not allow.
        if (y == 0 || i > 0) y = std::clamp(centre, h / 2 + 0.5, std::max(p.PageY - h / 2 - 0.5, h / 2 + 0.5));
      } else {
        if (y == 0) y = (ObjLow + ObjUp) / 2;
        if (x == 0 || i > 0) x = std::clamp(centre, h / 2 + 0.5, std::max(p.PageX - h / 2 - 0.5, h / 2 + 0.5));
      }
      const TPixRect box = p.TextBoxPix(x, y, title, ts);
      p.TextOutmm(x, y, title, ts);
      if (box.Empty()) continue;
      const double xl = p.XObjP(box.Left), xr = p.XObjP(box.Right);
      const double yb = p.YObjP(box.Bottom), yt = p.YObjP(box.Top);
      // Distances of the line's inner and outer edges from the axis, counted outwards.
      const double a = out * ((horiz ? (out < 0 ? yt : yb) : (out < 0 ? xr : xl)) - ObjPos[k]);
      const double b = out * ((horiz ? (out < 0 ? yb : yt) : (out < 0 ? xl : xr)) - ObjPos[k]);
      // The first line written sets the extent and the following ones widen it, so the record
      // covers the title as a whole.
      if (!ext.HasTitle) {
        ext.TitleNear = std::min(a, b);
        ext.TitleLow = horiz ? xl : yb, ext.TitleUp = horiz ? xr : yt;
      } else {
        ext.TitleNear = std::min(ext.TitleNear, std::min(a, b));
        ext.TitleLow = std::min(ext.TitleLow, horiz ? xl : yb), ext.TitleUp = std::max(ext.TitleUp, horiz ? xr : yt);
      }
      ext.HasTitle = true;
      far = std::max(far, std::max(a, b));
      ext.TitleFar = far;
    }
  }
}

void TPlotAxe::DrawPolar(tAxeDraw, tGradSide, tLabelSide, bool) {
  // The pair shares the work: the radial axis draws the spokes and the phi axis the circles, each
  // taking its count from the other's range and division. The arguments are not used.
  if (!Parent || !AxeP) return;
  TPlot& p = *Parent;
  const double md = AxeP->MainDiv;
  if (std::fabs(md) < 1e-12) return;
  const int n = std::clamp(RoundEven((AxeP->ValUp - AxeP->ValLow) / md), 0, 360);
  if (fAxeType == tAxeType::atRadial) {
    // A phi range of 360 by 30 gives 12 spokes, one each 30 degrees. The max avoids a division by
    // zero when there are none.
    const double step = 6.2831844 / std::max(n, 1);
    const double R = RadPolar;
    for (int j = 1; j <= n; ++j) {
      const double a = j * step;
      // Spokes start at a twentieth of the radius, so they do not run together at the centre.
      const double x[2] = {p.CentreX + 0.05 * R * std::cos(a), p.CentreX + R * std::cos(a)};
      const double y[2] = {p.CentreY + 0.05 * R * std::sin(a), p.CentreY + R * std::sin(a)};
      p.DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true,
                  p.GetLineFmtRec(TLineFmt::lfDottedN), 1, 0);
    }
  } else if (fAxeType == tAxeType::atPhi) {
    const double R = AxeP->RadPolar;
    // Points 4 degrees apart from 4 to 364; the last falls on the first and closes the circle.
    std::vector<double> x(91), y(91);
    for (int j = 1; j <= n; ++j) {
      // From the rim inwards: with three circles and a radius of 60 they lie at 60, 40 and 20. The
      // first, on the rim, gets the double line.
      const double r = (n + 1.0 - j) / n * R;
      for (int i = 0; i < 91; ++i) {
        const double a = 4.0 * (i + 1) * kDegRad;
        x[i] = p.CentreX + r * std::cos(a);
        y[i] = p.CentreY + r * std::sin(a);
      }
      p.DrawCurve(std::span<const double>(x), std::span<const double>(y), 91, true,
                  p.GetLineFmtRec(j == 1 ? TLineFmt::lfDouble : TLineFmt::lfDottedN), 1, 0);
    }
  }
}

void TPlotAxe::DrawGrid() {
  if (GridStyle == TLineFmt::lfNone) return;
  auto* pc = dynamic_cast<TPlotCourbe*>(Parent);
  if (!pc || std::fabs(MainDiv) < 1e-12) return;
  const bool vert = AxeIsVertical(fAxeType);
  // Lines are drawn against this axis: a secondary Y axis takes the place of the plot's Y axis meanwhile.
  const bool swap = vert && pc->AxeY != this && pc->AxeZ == this;
  if (swap) SwapPlotAxes(*pc);
  int guard = 0;
  // The extremities are left out: 0 to 100 by 20 draws 20, 40, 60 and 80. The guard stops a
  // division far too small for its range.
  for (double v = ValLow + MainDiv; ((MainDiv > 0 && v < ValUp - 1e-9) || (MainDiv < 0 && v > ValUp + 1e-9)) &&
                                    guard < 10000;
       v += MainDiv, ++guard)
    pc->DrawDroiteP(vert ? 0 : 100000, v, GridStyle, 1);
  // The swap has to be undone, or the plot would keep the secondary axis as its Y axis.
  if (swap) SwapPlotAxes(*pc);
}

}  // namespace tarvik
