#include "plot/simulation/var_simul_plot.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo_timeshift.h"
#include "site/orient_calc.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// An hourly mean irradiance in W/m2 as the stored value of its hour (MJ/m2).
constexpr double kWm2ToHourly = 0.0036;

int DaysOfMonth(int aMonth) { return ThreadGlobalVars().NbJourMois[static_cast<size_t>(std::clamp(aMonth, 1, 12))]; }

}  // namespace

TVarSimulPlot::TVarSimulPlot(tPlotMode aPlotMode, int aNCurves) : TStandardPlot(aPlotMode) {
  const int n = std::clamp(aNCurves, 1, 5);
  for (int c = 1; c <= n; ++c) {
    const auto k = static_cast<size_t>(c);
    XPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    YPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    ResInterne |= static_cast<uint8_t>(1u << (c - 1));  // channel c on bit c - 1, as GetMemVal records it
  }
  // NPlotVal stays 0 rather than the 8784 reserved: a reserved channel whose curve has no variable yet is not
  // computed by the paint, and would otherwise be drawn as 8784 zeros.

  InitColors();
  for (size_t k = 1; k <= 5; ++k) {
    CurveType[k] = tCurveType::ctCurve;
    ColorCourbe[k] = ColorPlotPr(static_cast<int>(k), 1);
  }
  NCurves = 1;
}

void TVarSimulPlot::ReadDataPeriod() {
  const TVarSimul* v = VarSimulP[1];
  if (v == nullptr) return;
  DateBegD = v->DateDebut;
  DateEndD = DateBegD;
  TDateAddHours(DateEndD, std::max(v->NValHor, 1) - 1);
}

void TVarSimulPlot::Paint() {
  if (fPainting) return;
  fPainting = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{fPainting};
  TPlotCourbe::Paint();
  if (VarSimulP[1] == nullptr) return;
  ReadDataPeriod();
  // The window: the whole data by months, else NDaysPlot days inside the data.
  if (TypeValP == vaMonth) {
    DateBegP = DateBegD;
    DateEndP = DateEndD;
  } else {
    if (CompareTDate(DateBegP, DateBegD, 3) < 0) DateBegP = DateBegD;
    DateEndP = DateBegP;
    TDateAddDays(DateEndP, NDaysPlot);
    TDateAddHours(DateEndP, -1);
    const int d = TDateDayDiff(DateEndP, DateEndD);
    if (d > 0) {
      TDateAddDays(DateBegP, -d);
      TDateAddDays(DateEndP, -d);
    }
  }
  if (!Canvas || !AxeX || !AxeY || !AxeZ) return;
  const tAxeType kind = TypeValP == vaMonth ? tAxeType::atMonths : TypeValP == vaDay ? tAxeType::atDays : tAxeType::atHours;
  (void)AxeX->SetAxeTime(kind, DateBegP, DateEndP, true);
  if (AxeX->AxeType() == tAxeType::atDays && TDateDayDiff(DateEndP, DateBegP) > 25) AxeX->MainDiv = 5;
  // The units first: the vertical ranges are read in them.
  if (UsesUnitsDef) SetMultAndUnits(0);
  SetAxisTitles();
  // The vertical scales follow the data's range, searched again only when what is shown changes kind or unit:
  // moving the window keeps them.
  if (NPaint <= 1 || TypeValP != TypeValPA || UnitV[1] != UnitVA[1]) {
    GetMinMax(*AxeY);
    AxeY->ValExtMax = 0.05;
    AxeY->SetAxe = saValLow | saValUp | saValDiv | saSubDiv;
    GetMinMax(*AxeZ);
    HasAxeZ = RightAxisBySlot >= 0 ? RightAxisBySlot == 1 : AxeZ->ValMax > AxeZ->ValMin + 0.1;
    if (HasAxeZ) {
      AxeZ->ValExtMax = 0.05;
      AxeZ->SetAxe = saValLow | saValUp | saValDiv | saSubDiv;
    }
  }
  if (HasAxeZ) CadreX = PageX - 2 * MargeX;
  for (int n = 1; n <= NCurves; ++n) {
    // A window longer than a channel stops the paint with its error: nothing is drawn from a part of the window.
    if (tErrorRec e = CalculValeurs(n); e.HasErrorOrWarning()) {
      LastFrameError = e;
      ErrorRec = std::move(e);
      DrawnValues.fill(0);
      for (std::string& l : Legend) l.clear();
      return;
    }
  }
  LastFrameError = DrawFrame(HasAxeZ ? 0x06 : 0x02, true, true, true, !HasAxeZ, HasAxeZ);
  AxeY->SetAxe = 0;
  AxeZ->SetAxe = 0;
  TypeValPA = TypeValP;
  UnitVA[1] = UnitV[1];
  SetDebBin(AxeX->MainDiv / std::max(AxeX->NSubDiv, 1), 0.7, NCurves, 1, 1.0);
  DrawnValues.fill(0);
  for (int n = 1; n <= NCurves; ++n) {
    const auto k = static_cast<size_t>(n);
    if (NPlotVal[k] <= 0) continue;
    if (CurveAxis[k] == 2) SwapPlotAxes(*this);
    DrawValues(n, CurveType[k], TLineFmt::lfSingle, 0, ColorCourbe[k]);
    if (CurveAxis[k] == 2) SwapPlotAxes(*this);
    DrawnValues[k] = NPlotVal[k];
    Legend[k] = TitC[k];
    TitC[k].clear();
    NPlotVal[k] = 0;
  }
}

namespace {

// The extremes of a variable's values at step aAcc: from its single-precision values, or, for values kept coded
// (the run's words), from each value read back. Without them the axis would fall back on the points drawn, night
// hours below zero and all.
void ValueExtremes(TVarSimul& aVar, tVarAcc aAcc, double& bMin, double& bMax) {
  aVar.GetMinMaxVal(aAcc, bMin, bMax);
  if (bMax >= bMin) return;
  const int n = aVar.GetNEntries(aAcc);
  for (int i = 1; i <= n; ++i) {
    const double x = aVar.ValueN(i, aAcc, uiNone, 1.0);
    bMin = std::min(bMin, x);
    bMax = std::max(bMax, x);
  }
}

}  // namespace

void TVarSimulPlot::GetMinMax(TPlotAxe& aAxe) const {
  aAxe.ValMin = aAxe.ValMax = 0;
  for (int n = 1; n <= NCurves; ++n) {
    const auto k = static_cast<size_t>(n);
    TVarSimul* v = VarSimulP[k];
    if (v == nullptr || !((CurveAxis[k] == 1 && &aAxe == AxeY) || (CurveAxis[k] == 2 && &aAxe == AxeZ))) continue;
    double mn = 0, mx = 0;
    ValueExtremes(*v, TypeValP, mn, mx);
    const double m = std::fabs(FMultV[k]) > 1e-12 ? FMultV[k] : 1.0;
    if (mx >= mn) {
      aAxe.ValMin = std::min(aAxe.ValMin, mn / m);
      aAxe.ValMax = std::max(aAxe.ValMax, mx / m);
    }
    // Axes start at zero, except for temperatures and angles.
    if (v->VarType != tUnitVarType::vtTemper && v->VarType != tUnitVarType::vtAngle) aAxe.ValMin = 0;
  }
}

double TVarSimulPlot::GetMaxValue(tUnitVarType aVarType) const {
  double best = -1.79e308;
  for (int n = 1; n <= NCurves; ++n) {
    TVarSimul* v = VarSimulP[static_cast<size_t>(n)];
    if (v == nullptr || v->VarType != aVarType) continue;
    double mn = 0, mx = 0;
    ValueExtremes(*v, TypeValP, mn, mx);
    best = std::max(best, mx);
  }
  return best;
}

void TVarSimulPlot::SetMultAndUnits(int aNoCurve) {
  using enum tUnitVarType;
  if (aNoCurve < 0 || aNoCurve > 5) return;  // curves are 1..5: another number would read past them
  for (int n = aNoCurve == 0 ? 1 : aNoCurve; n <= (aNoCurve == 0 ? NCurves : aNoCurve); ++n) {
    const auto k = static_cast<size_t>(n);
    const TVarSimul* v = VarSimulP[k];
    if (v == nullptr) continue;
    std::string key, dayKey, monthKey;
    switch (v->VarType) {
      case vtNbHours: UnitV[k] = uiHour, key = "NbHours"; break;
      case vtPriceKWh: UnitV[k] = uiNone, key = "PricePer"; break;
      case vtEnergy: UnitV[k] = UnitEnergy, key = "Energy", dayKey = "DailyEnergy", monthKey = "MonthlyEnergy"; break;
      case vtIrrad:
        UnitV[k] = UnitIrrad, key = "Irradiance", dayKey = "DailyIrradiation", monthKey = "MonthlyIrradiation";
        break;
      case vtTemper: UnitV[k] = uiDegC, key = "Temperature"; break;
      case vtVoltage: UnitV[k] = uiV, key = "Voltage"; break;
      case vtCurrent: UnitV[k] = uiAh, key = "Current", dayKey = "DailyCurrent", monthKey = "MonthlyCurrent"; break;
      case vtFlowR: UnitV[k] = UnitFlowR, key = "Flowrate", dayKey = "DailyVolume", monthKey = "MonthlyVolume"; break;
      case vtHead: UnitV[k] = UnitHead, key = "Head"; break;
      // Angles (the tracking and sun-position results) are kept in radians: without their own row they would be
      // drawn in radians without a title, and their axis, which goes below zero, would be cut at zero.
      case vtAngle: UnitV[k] = uiDeg, key = "Angle"; break;
      default: UnitV[k] = uiNone; break;
    }
    if (TypeValP == vaDay && !dayKey.empty()) key = dayKey;
    if (TypeValP == vaMonth && !monthKey.empty()) key = monthKey;
    std::string title = key.empty() ? std::string() : T(key, toCapital);
    if (v->VarType == vtPriceKWh) title += " " + TUnits::UName(uikWh);
    UnitT[k] = TypeValP == vaHour || TypeValP == vaDay ? TUnits::UnitDay(UnitV[k])
               : TypeValP == vaMonth                    ? TUnits::UnitGlob(UnitV[k])
                                                        : uiNone;
    FMultV[k] = TUnits::Mult(UnitV[k], TypeValP, 4, 1.0);
    if (TypeValP == vaHour || TypeValP == vaDay) {
      FMultT[k] = TUnits::Mult(UnitT[k], vaDay, 4, 1.0) * (v->VarMode == vmAccum ? NDaysPlot : 1);
    } else if (TypeValP == vaMonth) {
      FMultT[k] = TUnits::Mult(UnitT[k], vaMonth, 4, 1.0);
    }
    if (!title.empty()) {
      title += "  " + TUnits::UName(UnitV[k], true);
      // Before the first paint there are no axes yet: their titles come with the paint (or a call after it).
      if (CurveAxis[k] == 1 && AxeY != nullptr) AxeY->Title = title;
      else if (CurveAxis[k] == 2 && AxeZ != nullptr) AxeZ->Title = title;
    }
    tCurveType& c = CurveType[k];
    if (TypeValP == vaHour) {
      if (c != tCurveType::ctCurve && c != tCurveType::ctPaliers) c = tCurveType::ctCurve;
    } else if (c != tCurveType::ctPaliers && c != tCurveType::ctHisto) {
      c = tCurveType::ctHisto;
    }
  }
}

int TVarSimulPlot::ChannelSize(int aNoCurve) const {
  const auto k = static_cast<size_t>(aNoCurve);
  return static_cast<int>(std::min(XPl[k].size(), YPl[k].size()));
}

tErrorRec TVarSimulPlot::WindowPastChannel(int aNoCurve, int aWanted) {
  const int held = ChannelSize(aNoCurve);
  if (aWanted <= held) return {};
  const auto k = static_cast<size_t>(aNoCurve);
  NPlotVal[k] = 0;  // the curve is not drawn from a part of its window
  TitC[k].clear();
  tErrorRec e;
  e.SetError(efGEN_Error, {}, T("PlotValuesPastChannel", {std::to_string(aWanted), std::to_string(held)}));
  return e;
}

tErrorRec TVarSimulPlot::CalculValeurs(int aNoCurve) {
  if (aNoCurve < 1 || aNoCurve > 5) return {};
  const auto k = static_cast<size_t>(aNoCurve);
  TVarSimul* v = VarSimulP[k];
  if (v == nullptr || !AxeX) return {};
  if (XPl[k].size() < static_cast<size_t>(NValRes)) {
    XPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    YPl[k].assign(static_cast<size_t>(NValRes), 0.0f);
    ResInterne |= static_cast<uint8_t>(1u << (aNoCurve - 1));
  }
  int wanted = TypeValP == vaHour ? NDaysPlot * 24 : TypeValP == vaDay ? NDaysPlot : v->NValMonth;
  TDate date = DateBegP;
  int index = 1;
  if (TypeValP == vaHour) {
    index = TDateHourDiff(DateBegP, DateBegD) + 1;
    if (CurveType[k] == tCurveType::ctCurve) TDateAddMinutes(date, 30);  // points at mid-hour
  } else if (TypeValP == vaDay) {
    index = TDateDayDiff(DateBegP, DateBegD) + 1;
  } else {
    date = DateBegD;
  }
  const int stored = TypeValP == vaHour ? v->NValHor : TypeValP == vaDay ? v->NValDay : v->NValMonth;
  Total[k] = 0;
  int count = 0, drawn = 0;
  const int held = ChannelSize(aNoCurve);
  // A window longer than the data stops where the data ends (the paint keeps the window inside it); one longer
  // than the channel writes the values the channel holds, none past them, and is refused below.
  for (int i = 1; i <= wanted && i <= held && index >= 1 && index <= stored; ++i) {
    const double raw = TypeValP == vaHour ? v->GetValHorSingle(index)
                       : TypeValP == vaDay ? v->GetValDaySingle(index)
                                           : v->GetValMonth(index);
    const float y = static_cast<float>(raw / (std::fabs(FMultV[k]) > 1e-12 ? FMultV[k] : 1.0));
    XPl[k][static_cast<size_t>(i - 1)] = static_cast<float>(AxeX->ValSujDate(date, 0));
    YPl[k][static_cast<size_t>(i - 1)] = y;
    Total[k] += y;
    count += std::fabs(y) > 1e-9 ? 1 : 0;
    ++drawn;
    if (TypeValP == vaHour) TDateAddHours(date, 1);
    else if (TypeValP == vaDay) TDateAddDays(date, 1);
    else TDateAddMonths(date, 1);
    ++index;
  }
  if (tErrorRec e = WindowPastChannel(aNoCurve, wanted); e.HasErrorOrWarning()) return e;
  NPlotVal[k] = drawn;
  if (v->VarMode == vmAver || v->VarMode == vmCondAver) Total[k] /= std::max(count, 1);
  else if (FMultT[k] > 1e-9) Total[k] = Total[k] * FMultV[k] / FMultT[k];
  // Mid-hour points: the last one would stand past the window.
  if (TypeValP == vaHour && CurveType[k] == tCurveType::ctCurve && NPlotVal[k] > 0) --NPlotVal[k];
  if (HideCurveTitles) {
    TitC[k].clear();
  } else {
    const std::string name = !CurveTitle[k].empty() ? CurveTitle[k] : v->Libelle(stNone, false, false);
    TitC[k] = name + ",  " + ReStrSignif(Total[k], 0, 4, 4) + " " + TUnits::UName(UnitT[k]);
  }
  return {};
}

void TVarSimulPlot::SetClearSkyCurves(int aOptions, const TGeoSite* aSite, const TOrientParams* aPlane) {
  if (aSite == nullptr) return;
  ReadDataPeriod();
  auto make = [this](TVarIdent aVar) {
    auto v = std::make_unique<TVarSimul>(nullptr, nullptr, aVar);
    v->StandardInit(DateBegD, DateEndD);
    return v;
  };
  GlobHorCS = make(viGlobHor);
  DiffHorCS.reset();
  GlobIncCS.reset();
  if ((aOptions & kClearSkyDiffHor) != 0) DiffHorCS = make(viDiffHor);
  if ((aOptions & kClearSkyGlobInc) != 0 && aPlane != nullptr) GlobIncCS = make(viGlobInc);
  TMeteoSun sun(*aSite);
  const TOrientParams horizontal{};
  TDate date = DateBegD;
  for (int h = 1; h <= GlobHorCS->NValHor; ++h, TDateAddHours(date, 1)) {
    double glob = 0, diff = 0, inc = 0;
    // The sun at the middle of the sunny part of the hour: nothing for an hour wholly at night.
    if (sun.MilieuIntervSol(date, 60, 0) > 0) {
      double alb = 0, ext = 0;
      glob = TOrientCalc::GlobalCielClair(horizontal, *aSite, sun.DateMI(), diff, alb, ext);
      if (GlobIncCS) {
        double d = 0;
        inc = TOrientCalc::GlobalCielClair(*aPlane, *aSite, sun.DateMI(), d, alb, ext);
      }
    }
    GlobHorCS->SetValHorSingle(h, glob * kWm2ToHourly);
    if (DiffHorCS) DiffHorCS->SetValHorSingle(h, diff * kWm2ToHourly);
    if (GlobIncCS) GlobIncCS->SetValHorSingle(h, inc * kWm2ToHourly);
  }
  for (TVarSimul* v : {GlobHorCS.get(), DiffHorCS.get(), GlobIncCS.get()})
    if (v != nullptr) v->AccumAllData();
}

void TVarSimulPlot::AddClearSkyCurve(int aOptions, int aAxis) {
  if (NCurves >= 5) return;
  TVarSimul* v = nullptr;
  const char* key = nullptr;
  if ((aOptions & kClearSkyGlobHor) != 0 && GlobHorCS) v = GlobHorCS.get(), key = "HorizGlobal";
  else if ((aOptions & kClearSkyDiffHor) != 0 && DiffHorCS) v = DiffHorCS.get(), key = "HorizDiffuse";
  else if ((aOptions & kClearSkyGlobInc) != 0 && GlobIncCS) v = GlobIncCS.get(), key = "PlaneOfArray";
  if (v == nullptr) return;
  ++NCurves;
  const auto k = static_cast<size_t>(NCurves);
  VarSimulP[k] = v;
  CurveType[k] = tCurveType::ctCurve;
  ColorCourbe[k] = 0xFF0000;  // blue
  CurveAxis[k] = static_cast<uint8_t>(aAxis);
  UnitV[k] = UnitIrrad;
  CurveTitle[k] = T(key, toCapital) + ", " + T("ClearSky");
}

void TVarSimulPlot::OnClickPreviousDay() {
  if (CompareTDate(DateBegP, DateBegD, 4) > 0) TDateAddDays(DateBegP, -NDaysPlot);
  Paint();
}

void TVarSimulPlot::OnClickNextDay() {
  TDateAddDays(DateBegP, NDaysPlot);
  Paint();
}

void TVarSimulPlot::OnClickPreviousMonth() {
  if (TypeValP == vaHour) {
    TDateAddMonths(DateBegP, -1);
    if (TDateBefore(DateBegP, DateBegD)) DateBegP = DateBegD;
    DateEndP = DateBegP;
    TDateAddDays(DateEndP, NDaysPlot);
  } else if (TypeValP == vaDay) {
    TDateStartOfMonth(DateBegP);
    TDateAddMonths(DateBegP, -1);
    if (TDateBefore(DateBegP, DateBegD)) DateBegP = DateBegD;
    DateEndP = DateBegP;
    TDateAddMonths(DateEndP, 1);
    if (TDateBefore(DateEndD, DateEndP)) DateEndP = DateEndD;
  }
  Paint();
}

void TVarSimulPlot::OnClickNextMonth() {
  if (TypeValP == vaHour) {
    TDateAddMonths(DateBegP, 1);
    DateEndP = DateBegP;
    TDateAddDays(DateEndP, NDaysPlot);
    if (CompareTDate(DateEndP, DateEndD, 3) > 0) {
      DateEndP = DateEndD;
      TDateAddDays(DateEndP, 1);
      DateEndP.Hour = DateEndP.Minute = DateEndP.Second = 0;
      DateBegP = DateEndP;
      TDateAddDays(DateBegP, -NDaysPlot);
    }
  } else if (TypeValP == vaDay) {
    TDateAddMonths(DateEndP, 1);
    if (!TDateBefore(DateEndD, DateEndP)) {
      DateBegP = DateEndP;
      TDateAddMonths(DateBegP, -1);
    } else {
      DateBegP = DateEndD;
      TDateAddDays(DateBegP, -1);
      TDateStartOfMonth(DateBegP);
      DateEndP = DateEndD;
    }
    if (TDateBefore(DateBegP, DateBegD)) DateBegP = DateBegD;
  }
  Paint();
}

void TVarSimulPlot::OnChangeDayScrollB(int aPosition, bool aDoPaint) {
  if (fChangingDaysScrollBar) return;
  fChangingDaysScrollBar = true;
  ReadDataPeriod();
  TDate wanted = DateBegD;
  TDateAddDays(wanted, aPosition - 1);
  const int s = TDateDayDiff(wanted, DateBegP);
  // A month's page in daily values starts on the first of the nearest month and is that month long.
  auto monthPage = [this] {
    if (TypeValP != vaDay) return;
    TDateNearestMonthStart(DateBegP);
    NDaysPlot = DaysOfMonth(DateBegP.Month);
  };
  if (s >= 1 && s <= 5) {
    TDateAddDays(DateBegP, NDaysPlot);
    if (NDaysPlot >= 28) monthPage();
  } else if (s >= -5 && s <= -1) {
    TDateAddDays(DateBegP, -NDaysPlot);
    if (NDaysPlot >= 29) monthPage();
  } else if (s >= 28 && s <= 31) {
    TDateAddDays(DateBegP, DaysOfMonth(DateBegP.Month));
    monthPage();
  } else if (s >= -31 && s <= -28) {
    TDateAddDays(DateBegP, -DaysOfMonth(wanted.Month));
    monthPage();
  } else {
    DateBegP = wanted;
  }
  DateEndP = DateBegP;
  TDateAddDays(DateEndP, NDaysPlot - 1);
  const int d = TDateDayDiff(DateEndP, DateEndD);
  if (d > 0) {
    TDateAddDays(DateBegP, -d);
    TDateAddDays(DateEndP, -d);
  }
  if (TDateBefore(DateBegP, DateBegD)) DateBegP = DateBegD;
  if (DaysScrollBar != nullptr) {
    DaysScrollBar->Position = TDateDayDiff(DateBegP, DateBegD) + 1;
    DaysScrollBar->Max = TDateDayDiff(DateEndD, DateBegD) + 2 - NDaysPlot;
  }
  if (aDoPaint) Paint();
  fChangingDaysScrollBar = false;
}

TVarSimulPlot::TScrollBarPlace TVarSimulPlot::OnResize(int aClientHeight, int aBarHeight,
                                                      bool aHasPlotScrollBar) const {
  TScrollBarPlace r;
  if (PlotMode != tPlotMode::pmForm || !aHasPlotScrollBar || DimPixX <= 0) return r;
  r.Place = true;
  r.Left = static_cast<int>(std::lround(MargeX / DimPixX));
  r.Width = static_cast<int>(std::lround(CadreX / DimPixX));
  r.Top = aClientHeight - 4 - aBarHeight;
  return r;
}

}  // namespace tarvik
