/*
 * Turns the variable slots of a THourlyPlotChoice into the curves of a time plot and adds
 * clear-sky reference curves on top. The constructor resolves the slots into channels numbered
 * from 1, with a variable, an axis and a curve type; CalculValeurs fills one channel's points,
 * total and legend from that. Paint settles the number of days, lets the base class draw, then
 * reuses channel 1 for the references, whose points replace those of the first variable once it is
 * drawn.
 */
#include "plot/results/hourly_result_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/centred_frame.h"
#include "site/orient_calc.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr TPlotColor kClearSkyBlue = 0xFF0000;  // the colour word's blue byte

int PlotMonthDays(const TDate& aDay) {
  return ThreadGlobalVars().NbJourMois[static_cast<size_t>(std::clamp<int>(aDay.Month, 1, 12))];
}

}  // namespace

// fChoice stays a reference and VarSimulP keeps the pointers aList hands out, so both arguments
// have to outlive the plot; the site and the plane are copied.
TResultPlotHor::TResultPlotHor(TVarSimulList& aList, THourlyPlotChoice& bChoice, const TDate& aDateDebS,
                               const TDate& aDateFinS, const TGeoSite* aSite, const TOrientParams* aPlane,
                               const std::string& aVariantComment, tPlotMode aPlotMode)
    : TVarSimulPlot(aPlotMode, 5), fChoice(bChoice) {
  Tit1 = JoinWithSepar(T("SimulVariant", toCapital), aVariantComment, ":");
  TypeValP = TypeValPA = fChoice.TypeValH;
  DateBegP = fChoice.DateDebH;
  TakeMonthLength();
  DateDebD = aDateDebS;
  DateFinD = aDateFinS;
  UnitIrrad = fChoice.UnitsHR;
  UnitEnergy = fChoice.UnitsHE;
  UnitHead = fChoice.UnitsHH;
  UnitFlowR = fChoice.UnitsHF;
  const bool monthly = TypeValP == vaMonth;
  const auto& left = monthly ? fChoice.ValMensAffG : fChoice.ValHorAffG;
  const auto& right = monthly ? fChoice.ValMensAffD : fChoice.ValHorAffD;
  // A slot whose variable the list lacks takes no curve; the left variables come first.
  for (int axis = 1; axis <= 2; ++axis)
    for (TVarIdent id : axis == 1 ? left : right) {
      TVarSimul* v = id != viNone ? aList.VarSimulByIdent(id) : nullptr;
      // Two axes offer ten slots for five channels: with three variables found on the left and
      // three on the right, the third right one is dropped. Empty slots are passed over without
      // using up a channel number.
      if (v == nullptr || fNVar >= 5) continue;
      const auto k = static_cast<size_t>(++fNVar);
      VarSimulP[k] = v;
      CurveAxis[k] = static_cast<uint8_t>(axis);
      CurveType[k] = fChoice.CurveMode == 2 ? tCurveType::ctPaliers
                     : monthly || TypeValP == vaDay ? tCurveType::ctHisto
                                                    : tCurveType::ctCurve;
    }
  NCurves = std::max(fNVar, 1);
  // The right axis goes with the first right slot; a variable the list lacks leaves it without values.
  RightAxisBySlot = right[0] != viNone && aList.VarSimulByIdent(right[0]) != nullptr ? 1 : 0;
  // The clear-sky references are offered for hourly and daily plots of a variant that knows the horizontal or
  // the effective irradiance; they are drawn for hourly values only (Paint).
  fClearSkyShown = aList.Contains(viGlobHor) || aList.Contains(viGlobEff);
  fClearSkyOffered = !monthly && fClearSkyShown;
  if (aSite != nullptr) {
    fSite = std::make_unique<TGeoSite>();
    fSite->CopyInst(*aSite);
  }
  if (aPlane != nullptr) fPlane = *aPlane;
}

void TResultPlotHor::OnClickClearSky() {
  fClearSkyShown = !fClearSkyShown;
  Paint();
}

void TResultPlotHor::PlotModeleCC(int aAxis) {
  if (TypeValP != vaHour) return;
  std::string names;
  for (TVarIdent id : aAxis == 1 ? fChoice.ValHorAffG : fChoice.ValHorAffD) names += VarIdentToStr(id) + ";";
  const bool horizontal = names.find("GlobHor") != std::string::npos;
  const bool plane = names.find("GlobInc") != std::string::npos || names.find("GlobEff") != std::string::npos;
  // The variables of the axis are searched by name in the joined text. An axis showing both
  // GlobHor and GlobInc gets both sets of curves, the horizontal days first.
  for (int kind : {2, 17}) {
    if (kind == 2 ? !horizontal : !plane) continue;
    TDate day = DateBegP;
    for (int d = 0; d < NDaysPlot; ++d, TDateAddDays(day, 1)) (void)PlotModeleCCjour(day, kind);
  }
}

double TResultPlotHor::PlotModeleCCjour(const TDate& aDay, int aKind) {
  if (!fSite || (aKind == 17 && !fPlane) || !AxeX) return 0;
  (void)fSite->LeverCoucherSol(aDay);
  const double rise = fSite->HLever, set = fSite->HCoucher;
  // Each end of the day gives up 0.01 h, so a day of 0.02 h or less would leave no positive step.
  // Written as a negation, the test also refuses a NaN.
  if (!(set - rise > 0.02)) return 0;  // polar night or day: no sunrise to draw from
  constexpr int kPoints = 30;
  if (XPl[1].size() < static_cast<size_t>(kPoints)) {
    XPl[1].assign(static_cast<size_t>(kPoints), 0.0f);
    YPl[1].assign(static_cast<size_t>(kPoints), 0.0f);
    ResInterne |= 1u << 1;
  }
  NPlotVal[1] = kPoints;
  // The 30 points run from 0.01 h after sunrise to 0.01 h before sunset, both included: sunrise
  // 6.00 and sunset 20.52 give a step of 14.5 / 29 = 0.5 h, from 6.01 to 20.51.
  const double step = (set - rise - 0.02) / (kPoints - 1), first = rise + 0.01;
  const bool inMJ = fChoice.UnitsHR == uiMJ_m2_h;
  double sum = 0;
  for (int p = 0; p < kPoints; ++p) {
    const TDate at = TDateSetHourDec(aDay, first + p * step);
    double g = 0, diffuse = 0;
    if (aKind == 2) {
      g = fSite->GlobalCielClairHor(at, diffuse, 0);
    } else {
      double albedo = 0, extra = 0;
      g = TOrientCalc::GlobalCielClair(*fPlane, *fSite, at, diffuse, albedo, extra);
    }
    // W/m2 times hours adds up Wh/m2: a constant 500 with a step of 0.5 h gives 30 x 500 x 0.5 =
    // 7500, which becomes 7.5 kWh/m2 or 27 MJ/m2 below.
    sum += g * step;
    XPl[1][static_cast<size_t>(p)] = static_cast<float>(AxeX->ValSujDate(at, 0));
    YPl[1][static_cast<size_t>(p)] = static_cast<float>(inMJ ? g * 0.0036 : g);
  }
  const double total = sum / 1000 * (inMJ ? 3.6 : 1.0);
  TitC[1].clear();
  if (!HideCurveTitles && CompareTDate(aDay, DateBegP, 3) == 0)
    TitC[1] = T(aKind == 2 ? "HorizGlobal" : "GlobInc_Short", toCapital) + " " + T("ClearSkyModel", toCapital) +
              "  " + ReStr(total, 0, 2) + " " + TUnits::UName(TUnits::UnitDay(fChoice.UnitsHR));
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfSingle, 0, kClearSkyBlue);
  ClearSkyDrawn.push_back({aKind, aDay, total, NPlotVal[1], TitC[1]});
  TitC[1].clear();
  NPlotVal[1] = 0;
  return total;
}

void TResultPlotHor::InitDimPlot() {
  TVarSimulPlot::InitDimPlot();
  SetCentredFrame(*this);
}

void TResultPlotHor::TakeMonthLength() {
  // A choice of 30 days starting in March becomes 31, and 30 again when the plot moves to April.
  // Only the day count used for drawing is held to 1 to 366: a choice of 400 stays 400 while 366
  // days are plotted.
  if (fChoice.NJoursPlotH >= 28 && fChoice.NJoursPlotH <= 31) fChoice.NJoursPlotH = PlotMonthDays(DateBegP);
  NDaysPlot = std::clamp(fChoice.NJoursPlotH, 1, 366);
}

void TResultPlotHor::Paint() {
  ClearSkyDrawn.clear();
  // Taken before the window is set as well as at each computation: the time axis and the values drawn then span
  // the same days after a move to another month.
  TakeMonthLength();
  // Without a variable there is nothing to compute, so the Paint of TVarSimulPlot is passed over
  // and that of its ancestor runs directly.
  if (fNVar == 0) {
    TPlotCourbe::Paint();
    return;
  }
  TVarSimulPlot::Paint();
  // Over the variables of each axis, in its scale; nothing when the paint stopped before its frame.
  if (!fClearSkyShown || TypeValP != vaHour || !Canvas || !AxeX || !AxeY || !AxeZ || LastFrameError.HasErrorOrWarning())
    return;
  PlotModeleCC(1);
  if (HasAxeZ) {
    // PlotModeleCC draws in the scale of the current vertical axis, so the right one is put in its
    // place for the call; the second swap restores the axes for whatever reads them afterwards.
    SwapPlotAxes(*this);
    PlotModeleCC(2);
    SwapPlotAxes(*this);
  }
}

void TResultPlotHor::SetAxisTitles() {
  using enum tUnitVarType;
  if (!AxeY || !AxeZ) return;
  bool titled[3] = {false, false, false};
  for (int n = 1; n <= fNVar; ++n) {
    const auto k = static_cast<size_t>(n);
    const TVarSimul* v = VarSimulP[k];
    const int axis = CurveAxis[k];
    if (v == nullptr || axis < 1 || axis > 2 || titled[axis]) continue;
    titled[axis] = true;
    const tUnitIdent unit = v->VarType == vtEnergy  ? fChoice.UnitsHE
                            : v->VarType == vtIrrad ? fChoice.UnitsHR
                            : v->VarType == vtFlowR ? fChoice.UnitsHF
                            : v->VarType == vtHead  ? fChoice.UnitsHH
                                                    : uiNone;
    (axis == 1 ? AxeY : AxeZ)->Title = TVarSimulList::VarTypeTitle(v->VarType, true, vaHour, unit);
  }
}

tErrorRec TResultPlotHor::CalculValeurs(int aNoCurve) {
  if (aNoCurve < 1 || aNoCurve > 5 || !AxeX) return {};
  const auto k = static_cast<size_t>(aNoCurve);
  TVarSimul* v = VarSimulP[k];
  if (v == nullptr) return {};
  TakeMonthLength();
  if (XPl[k].size() < static_cast<size_t>(NValRes)) {
    XPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    YPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    ResInterne |= static_cast<uint8_t>(1u << aNoCurve);
  }
  // The values through ValueN, whatever the storage of the run's variables (singles, coded words).
  const bool monthly = TypeValP == vaMonth;
  const int n = TypeValP == vaHour ? 24 * NDaysPlot : TypeValP == vaDay ? NDaysPlot : v->NValMonth;
  const int stored = v->GetNEntries(TypeValP);
  // Position of the first plotted value, counted from 1: a window opening two days after DateBegD
  // starts at hour 49 or at day 3. A window opening before it gives an index below 1, and the loop
  // then takes no value.
  int index = monthly ? 1 : TypeValP == vaHour ? TDateHourDiff(DateBegP, DateBegD) + 1 : TDateDayDiff(DateBegP, DateBegD) + 1;
  TDate date = monthly ? DateBegD : DateBegP;
  if (TypeValP == vaHour && CurveType[k] == tCurveType::ctCurve) TDateAddMinutes(date, 30);  // mid-hour points
  // A zero display factor counts as 1, which keeps the division below defined.
  const double d = std::fabs(FMultV[k]) > 1e-12 ? FMultV[k] : 1.0;
  double sum = 0;
  int count = 0, drawn = 0;
  for (int i = 1; i <= n && i <= static_cast<int>(XPl[k].size()) && index >= 1 && index <= stored; ++i, ++index) {
    const double y = monthly ? v->ValueN(index, vaMonth, UnitV[k], 1.0) : v->ValueN(index, TypeValP, uiNone, 1.0) / d;
    XPl[k][static_cast<size_t>(i - 1)] = static_cast<float>(AxeX->ValSujDate(date, 0));
    YPl[k][static_cast<size_t>(i - 1)] = static_cast<float>(y);
    // The displayed value is brought back to the stored unit, then put in the total's: with d =
    // 1000 and FMultT = 1e6, a y of 2 adds 0.002.
    sum += FMultT[k] > 1e-12 ? y * d / FMultT[k] : y;
    count += std::fabs(y) > 1e-9 ? 1 : 0;
    ++drawn;
    if (TypeValP == vaHour) TDateAddHours(date, 1);
    else if (TypeValP == vaDay) TDateAddDays(date, 1);
    else TDateAddMonths(date, 1);
  }
  // An error leaves NPlotVal, the total and the legend as this method found them.
  if (tErrorRec e = WindowPastChannel(aNoCurve, n); e.HasErrorOrWarning()) return e;
  NPlotVal[k] = drawn;
  // A mid-hour curve's last point would stand past the window.
  if (TypeValP == vaHour && CurveType[k] == tCurveType::ctCurve && drawn > 0) --NPlotVal[k];
  // The legend's figure: an accumulated variable's total per day plotted, another's mean of its non-zero values,
  // a monthly plot's yearly value.
  if (monthly) sum = v->ValueN(14, vaMonth, UnitT[k], 1.0);
  // The divisor is 1 for a monthly plot or an accumulated variable, whose sum stands as it is;
  // otherwise zeros are left out, so 0, 0, 400 and 600 average 500. The max avoids a division by
  // zero when no value counts.
  const int g = monthly || v->VarMode == vmAccum ? 1 : std::max(count, 1);
  Total[k] = sum / g;
  if (HideCurveTitles) {
    TitC[k].clear();
    return {};
  }
  std::string legend = !CurveTitle[k].empty() ? CurveTitle[k] : v->Libelle(stNone, false, false);
  if (v->VarType != tUnitVarType::vtAngle)
    legend += std::string(",  ") + (g >= 2 ? "Aver.= " : "") + ReStrSignif(Total[k], 0, 4, 4) + " " +
              TUnits::UName(UnitT[k]);
  TitC[k] = legend;
  return {};
}

}  // namespace tarvik
