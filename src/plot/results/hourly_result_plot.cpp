#include "plot/results/hourly_result_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/centred_frame.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

int PlotMonthDays(const TDate& aDay) {
  return ThreadGlobalVars().NbJourMois[static_cast<size_t>(std::clamp<int>(aDay.Month, 1, 12))];
}

}  // namespace

TResultPlotHor::TResultPlotHor(TVarSimulList& aList, THourlyPlotChoice& bChoice, const TDate& aDateDebS,
                               const TDate& aDateFinS, const TGeoSite* aSite, const TOrientParams* aPlane,
                               const std::string& aVariantComment, tPlotMode aPlotMode)
    : TVarSimulPlot(aPlotMode, 5), fChoice(bChoice) {
  Tit1 = JoinWithSepar(T("SimulVariant", toCapital), aVariantComment, ":");
  TypeValP = TypeValPA = fChoice.TypeValH;
  if (fChoice.NJoursPlotH >= 28 && fChoice.NJoursPlotH <= 31) fChoice.NJoursPlotH = PlotMonthDays(fChoice.DateDebH);
  NDaysPlot = std::clamp(fChoice.NJoursPlotH, 1, 366);
  DateBegP = fChoice.DateDebH;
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
  int showGlob = 0;
  for (int axis = 1; axis <= 2; ++axis)
    for (TVarIdent id : axis == 1 ? left : right) {
      TVarSimul* v = id != viNone ? aList.VarSimulByIdent(id) : nullptr;
      if (v == nullptr || fNVar >= 5) continue;
      const auto k = static_cast<size_t>(++fNVar);
      VarSimulP[k] = v;
      CurveAxis[k] = static_cast<uint8_t>(axis);
      CurveType[k] = fChoice.CurveMode == 2 ? tCurveType::ctPaliers
                     : monthly || TypeValP == vaDay ? tCurveType::ctHisto
                                                    : tCurveType::ctCurve;
      if (id == viGlobHor) showGlob |= kClearSkyGlobHor;
      if (id == viGlobInc || id == viGlobEff) showGlob |= kClearSkyGlobInc;
    }
  NCurves = std::max(fNVar, 1);
  // The right axis goes with the first right slot; a variable the list lacks leaves it without values.
  RightAxisBySlot = right[0] != viNone && aList.VarSimulByIdent(right[0]) != nullptr ? 1 : 0;
  // The clear-sky references are offered for hourly and daily plots of a variant that knows the horizontal or
  // the effective irradiance; they are drawn for hourly values only, against the axis of the irradiance shown.
  fClearSkyOffered = !monthly && (aList.Contains(viGlobHor) || aList.Contains(viGlobEff));
  fClearSkyShown = fClearSkyOffered;
  if (fClearSkyOffered && TypeValP == vaHour && showGlob != 0 && fNVar > 0) {
    SetClearSkyCurves(showGlob & kClearSkyGlobInc ? kClearSkyGlobInc : 0, aSite, aPlane);
    auto axisOf = [&](std::initializer_list<TVarIdent> aIds) {
      for (int n = 1; n <= fNVar; ++n)
        for (TVarIdent id : aIds)
          if (VarSimulP[static_cast<size_t>(n)]->VarIdent == id) return static_cast<int>(CurveAxis[static_cast<size_t>(n)]);
      return 1;
    };
    if ((showGlob & kClearSkyGlobHor) != 0) AddClearSkyCurve(kClearSkyGlobHor, axisOf({viGlobHor}));
    if ((showGlob & kClearSkyGlobInc) != 0) AddClearSkyCurve(kClearSkyGlobInc, axisOf({viGlobInc, viGlobEff}));
  }
  fNWithClearSky = NCurves;
}

void TResultPlotHor::OnClickClearSky() {
  fClearSkyShown = !fClearSkyShown;
  NCurves = fClearSkyShown ? fNWithClearSky : std::max(fNVar, 1);
  Paint();
}

void TResultPlotHor::InitDimPlot() {
  TVarSimulPlot::InitDimPlot();
  SetCentredFrame(*this);
}

void TResultPlotHor::Paint() {
  if (fNVar == 0) {
    TPlotCourbe::Paint();
    return;
  }
  TVarSimulPlot::Paint();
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
  if (XPl[k].size() < static_cast<size_t>(NValRes)) {
    XPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    YPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    ResInterne |= static_cast<uint8_t>(1u << aNoCurve);
  }
  // The values through ValueN, whatever the storage of the run's variables (singles, coded words).
  const bool monthly = TypeValP == vaMonth;
  const int n = TypeValP == vaHour ? 24 * NDaysPlot : TypeValP == vaDay ? NDaysPlot : v->NValMonth;
  const int stored = v->GetNEntries(TypeValP);
  int index = monthly ? 1 : TypeValP == vaHour ? TDateHourDiff(DateBegP, DateBegD) + 1 : TDateDayDiff(DateBegP, DateBegD) + 1;
  TDate date = monthly ? DateBegD : DateBegP;
  if (TypeValP == vaHour && CurveType[k] == tCurveType::ctCurve) TDateAddMinutes(date, 30);  // mid-hour points
  const double d = std::fabs(FMultV[k]) > 1e-12 ? FMultV[k] : 1.0;
  double sum = 0;
  int count = 0, drawn = 0;
  for (int i = 1; i <= n && i <= static_cast<int>(XPl[k].size()) && index >= 1 && index <= stored; ++i, ++index) {
    const double y = monthly ? v->ValueN(index, vaMonth, UnitV[k], 1.0) : v->ValueN(index, TypeValP, uiNone, 1.0) / d;
    XPl[k][static_cast<size_t>(i - 1)] = static_cast<float>(AxeX->ValSujDate(date, 0));
    YPl[k][static_cast<size_t>(i - 1)] = static_cast<float>(y);
    sum += FMultT[k] > 1e-12 ? y * d / FMultT[k] : y;
    count += std::fabs(y) > 1e-9 ? 1 : 0;
    ++drawn;
    if (TypeValP == vaHour) TDateAddHours(date, 1);
    else if (TypeValP == vaDay) TDateAddDays(date, 1);
    else TDateAddMonths(date, 1);
  }
  if (tErrorRec e = WindowPastChannel(aNoCurve, n); e.HasErrorOrWarning()) return e;
  NPlotVal[k] = drawn;
  // A mid-hour curve's last point would stand past the window.
  if (TypeValP == vaHour && CurveType[k] == tCurveType::ctCurve && drawn > 0) --NPlotVal[k];
  // The legend's figure: an accumulated variable's total per day plotted, another's mean of its non-zero values,
  // a monthly plot's yearly value.
  if (monthly) sum = v->ValueN(14, vaMonth, UnitT[k], 1.0);
  const int g = monthly || v->VarMode == vmAccum ? 1 : std::max(count, 1);
  Total[k] = sum / g;
  if (HideCurveTitles) {
    TitC[k].clear();
    return {};
  }
  std::string legend = !CurveTitle[k].empty() ? CurveTitle[k] : v->Libelle(stNone, false, false);
  // A clear-sky reference gives its mean daily irradiation, with two decimals.
  if (aNoCurve > fNVar)
    legend += "  " + ReStr(Total[k], 0, 2) + " " + TUnits::UName(UnitT[k]);
  else if (v->VarType != tUnitVarType::vtAngle)
    legend += std::string(",  ") + (g >= 2 ? "Aver.= " : "") + ReStrSignif(Total[k], 0, 4, 4) + " " +
              TUnits::UName(UnitT[k]);
  TitC[k] = legend;
  return {};
}

}  // namespace tarvik
