#include "plot/simulation/normalised_plot.h"

#include <algorithm>
#include <cmath>

#include "components/pumping/pump_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kMaxPeriods = 31;

int DaysOfMonth(const TDate& aFirst) {
  TDate next = aFirst;
  TDateAddMonths(next, 1);
  return TDateDayDiff(next, aFirst);
}

std::string Compact(double x, int aDecimals) { return ReStrCompact(x, static_cast<uint8_t>(aDecimals)); }

// The system loss of a pumping system by its controller: direct coupling to the reconfiguration of the pumps
// lose by the threshold and the mismatch, the battery-buffered ones by the mismatch and the battery, the others
// in their converter.
const char* PumpSystemLossKey(const TNormalisedInputs& aIn) {
  if (aIn.MeasuredData) return "Ls_SystemLoss";
  const tTypeRegulPmp r = aIn.PumpRegul;
  if (r >= rpDirectCpl && r <= rpReconfig) return "Ls_SystemLosses_ThresholdMismatch";
  if (r == rpBatteryBuff || r == rpMPPT_Batt) return "Ls_SystemLosses_MismatchBattery";
  return "Ls_SystemLosses_ConverterThreshold";
}

// The text followed by blanks up to aPixels wide in the style (the legend values then line up).
std::string PadToPixels(TPlot& aPlot, std::string aText, int aPixels, const TStyleText& aStyle) {
  int h = 0;
  for (int guard = 0; guard < 400 && aPlot.LargTextPix(aText, aStyle, h) < aPixels; ++guard) aText += ' ';
  return aText;
}

// The help topic of the normalised yields and performance ratio windows.
constexpr int kNormalisedPlotHelp = 701;

}  // namespace

tTypeRegulPmp NormalisedPumpRegul(const TMainArray* aArray) {
  if (aArray == nullptr || aArray->NSubArrays() < 1) return rpNone;
  const auto* c = dynamic_cast<const TPmpController*>(aArray->SubArray(1)->Controller.get());
  return c != nullptr ? c->TypeRegulPmp : rpNone;
}


TVarNormaliseePlot::TVarNormaliseePlot(TVarSimulList& aList, const TNormalisedInputs& aIn, int aTypePlot,
                                       bool aPrintTitle, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), TypePlot(std::clamp(aTypePlot, 1, 4)), PrintTitle(aPrintTitle), fList(aList),
      fIn(aIn) {
  fHelpScreen = kNormalisedPlotHelp;
  NParam = 1;
  if (TypePlot == 2 || TypePlot == 3) {
    NParam = 3;
    if (fIn.SystemKind == stBattery || fIn.SystemKind == stPumping || (fIn.SystemKind == stDCGrid && fIn.LoadedDCGrid))
      NParam = 4;
  } else if (TypePlot == 4) {
    if ((fIn.SystemKind == stGrid && fIn.CorrectedPR && fList.Contains(viPRTAux)) || fIn.SystemKind == stBattery)
      NParam = 2;
  }
}

double TVarNormaliseePlot::Value(TVarIdent aVar, int aPeriod, tVarAcc aAcc, tUnitIdent aUnit) const {
  if (aVar == viPRTemp && fList.Contains(viPRTAux)) {
    // Derived from its auxiliary energy: the grid energy over what the array would give at the weather-corrected
    // reference.
    const double aux = Value(viPRTAux, aPeriod, aAcc);
    return aux > 1e-9 ? Value(viE_Grid, aPeriod, aAcc) / aux : 0;
  }
  if (!fList.Contains(aVar)) return 0;
  const double v = fList.ValueN(aVar, aPeriod, aAcc, aUnit, 1.0);
  return std::isfinite(v) ? v : 0;
}

double TVarNormaliseePlot::SolarFraction(int aPeriod, tVarAcc aAcc, double aE, double aEL) const {
  // The run's own solar fraction (the array's part of what the user receives over the needs), the one of the
  // balances table and of the command line, by month and (period 0) over the run; the useful energy over the needs
  // only for a list without it. The days of measured data keep the energy they give over the needs.
  if (fList.Contains(viSolFrac)) return Value(viSolFrac, aPeriod, aAcc);
  return aEL > 1e-9 ? aE / aEL : 0.0;
}

void TVarNormaliseePlot::ChangeTypeVal(bool aInit) {
  if (aInit) VarAccPl = VarAccPl == vaDay ? vaMonth : vaDay;
  if (VarAccPl == vaDay) {
    VarAccPl = vaMonth;
    DateDebP = fIn.DateDebS;
    DateFinP = fIn.DateFinS;
  } else {
    VarAccPl = vaDay;
    if (TDateDayDiff(DateFinP, DateDebP) > 31) {
      DateDebP = fIn.DateDebS;
      DateFinP = TDateEndOfMonth(1, DateDebP);
      (void)TDateClamp(DateFinP, fIn.DateDebS, fIn.DateFinS);
    }
  }
}

void TVarNormaliseePlot::CalculValues() {
  const bool daily = VarAccPl == vaDay;
  if (fIn.MeasuredData) PRMax = 0;
  int first = 1;  // the index of the first period shown
  if (daily) {
    // Window: the days of the month the commands chose (from the first data date on), within the data; the
    // month commands move DateDebP, so it is kept from one paint to the next.
    (void)TDateClamp(DateDebP, fIn.DateDebS, fIn.DateFinS);
    if (CompareTDate(DateDebP, fIn.DateDebS, 3) > 0) {
      DateDebP.Hour = DateDebP.Minute = DateDebP.Second = 0;
    } else {
      DateDebP = fIn.DateDebS;
    }
    DateFinP = TDateEndOfMonth(1, DateDebP);
    (void)TDateClamp(DateFinP, fIn.DateDebS, fIn.DateFinS);
    TDate dayStart = fIn.DateDebS;
    dayStart.Hour = dayStart.Minute = dayStart.Second = 0;
    first = TDateDayDiff(DateDebP, dayStart) + 1;
    (void)AxeX->SetAxeTime(tAxeType::atDays, DateDebP, DateFinP, true);
  } else {
    // Window: the first of the simulated period's first month, one year at most.
    DateDebP = fIn.DateDebS;
    DateDebP.Day = 1;
    DateDebP.Hour = DateDebP.Minute = DateDebP.Second = 0;
    DateFinP = DateDebP;
    TDateAddMonths(DateFinP, 12);
    TDateAddDays(DateFinP, -1);
    if (CompareTDate(fIn.DateFinS, DateFinP, 3) < 0) DateFinP = fIn.DateFinS;
    (void)AxeX->SetAxeTime(tAxeType::atMonths, DateDebP, DateFinP, true);
  }
  const tVarAcc acc = daily ? vaDay : vaMonth;

  for (int c = 1; c <= 5; ++c) {
    XPl[static_cast<size_t>(c)].assign(kMaxPeriods, 0.0f);
    YPl[static_cast<size_t>(c)].assign(kMaxPeriods, 0.0f);
    NPlotVal[static_cast<size_t>(c)] = 0;
    TitC[static_cast<size_t>(c)].clear();
  }
  SumH = SumR = SumEA = SumE = SumEL = 0;
  SumNd = 0;
  const double pNom = fIn.PNomkWp;
  const tSystemType kind = fIn.SystemKind;
  int n = 0;
  TDate d = DateDebP;
  while (n < kMaxPeriods && CompareTDate(d, DateFinP, 3) <= 0) {
    const int month = first + n;  // the period's index: a month, or a day in the daily view
    const float x = static_cast<float>(AxeX->ValSujDate(d, daily ? 2 : 3) + (TypePlot == 4 ? 0.0 : 0.5));
    int nd = 1;
    if (!daily) {
      if (fList.Contains(viTMeas)) {
        nd = static_cast<int>(std::lround(Value(viTMeas, month) / 24));
      } else {
        // The days of the month the period covers: a period that starts or ends within a month gives that month's
        // sums over fewer days than it has.
        TDate from = d, to = d;
        to.Day = DaysOfMonth(d);
        TDate periodStart = fIn.DateDebS, periodEnd = fIn.DateFinS;
        periodStart.Hour = periodStart.Minute = periodStart.Second = 0;
        periodEnd.Hour = periodEnd.Minute = periodEnd.Second = 0;
        if (CompareTDate(periodStart, from, 3) > 0) from = periodStart;
        if (CompareTDate(periodEnd, to, 3) < 0) to = periodEnd;
        nd = std::max(0, TDateDayDiff(to, from) + 1);
      }
    }
    SumNd += nd;
    double h = Value(fIn.Concentrating ? viBeamNor : viGlobInc, month, acc);
    const double eu = Value(viEUnused, month, acc);
    double ea = Value(viEArray, month, acc);
    double e = 0;
    if (daily) {
      // The days of a variant are read from its results list, as those of measured data are: the run accumulates
      // every variable's days there, the very sums a simulation plot of the variant would hold for H, EA, E and
      // EU, and no plot of the variant exists when the results window or the report draws this one. The energy
      // given to the grid, else to the user.
      e = Value(kind == stGrid ? viE_Grid : viE_User, month, acc);
    } else if (fList.Contains(viEUseful) && kind != stPumping) {
      // The run's own useful energy, the one of its performance ratio and yields (the main results'): with a
      // storage that serves the user it is the grid's and the user's solar part, whether or not the variant's own
      // self-consumption option is set. Counted here from other variables, the graph's ratio left the user's part
      // out (0.25 against 0.74).
      e = Value(viEUseful, month);
    } else {
      switch (kind) {
        case stGrid:
          e = Value(viE_Grid, month);
          if (fIn.SelfConsumption) e = fIn.GridStorage ? Value(viE_Avail, month) : e + Value(viE_Solar, month);
          break;
        case stBattery: e = Value(viE_User, month) - Value(viE_BkUp, month); break;
        default: e = Value(viE_User, month); break;
      }
    }
    double r = h * pNom - eu;
    if (kind == stPumping && !daily) {
      // Rebuilt from the stored normalised yields: the others are each a day's mean (kWh/kWp a day) over the days
      // simulated, the reference yield is kept as the period's irradiation. It is read as such: its own unit
      // (kWh/m2 a day) counts the calendar month's days, which a run over part of a month does not cover.
      const double f = 3.6 * nd * pNom;
      h = Value(viYr, month);
      r = Value(viYu, month) * f;
      ea = Value(viYa, month) * f;
      e = Value(viYf, month) * f;
    }
    const double el = Value(viE_Load, month, acc);
    // The stored ratios of the period, read only where there was sun and a nominal power.
    double storedPR = 0, storedSF = 0, storedPT = 0;
    if (StoredRatios && h > 1e-9 && pNom > 1e-9) {
      storedPR = Value(viPR, month, acc);
      storedSF = Value(viSolFrac, month, acc);
      if (kind == stGrid) storedPT = Value(viPRTemp, month, acc);
    }
    if (fIn.MeasuredData && h > 1e-9 && pNom > 1e-9)
      PRMax = std::max(PRMax, StoredRatios ? storedPR : e / (h * pNom));
    SumH += h;
    SumR += r;
    SumEA += ea;
    SumE += e;
    SumEL += el;
    if (kind == stBattery && (TypePlot == 2 || TypePlot == 3) && r < e) {
      // The stacked bars stay ordered (Yf <= Ya <= R <= Yr).
      const double excess = e - r;
      ea += excess;
      r = e;
      if (pNom > 1e-9) h += excess / pNom;
    }
    for (int c = 1; c <= NParam; ++c) XPl[static_cast<size_t>(c)][static_cast<size_t>(n)] = x;
    auto set = [&](int c, double v) { YPl[static_cast<size_t>(c)][static_cast<size_t>(n)] = static_cast<float>(v); };
    if (TypePlot == 1) {
      if (nd > 0) set(1, h / (3.6 * nd));
    } else if (TypePlot == 2 || TypePlot == 3) {
      const double div = TypePlot == 2 ? 3.6 * nd * pNom : h * pNom;
      if (div > 0) {
        set(1, e / div);
        set(2, ea / div);
        if (NParam == 4) {
          set(3, r / div);
          set(4, h * pNom / div);
        } else {
          set(3, h * pNom / div);
        }
      }
    } else if (StoredRatios) {
      set(1, storedPR);
      if (NParam == 2) {
        if (kind == stGrid) set(2, storedPT);
        else if (storedSF > 1e-9) set(2, storedSF);
      }
    } else {
      if (h > 1e-9 && pNom > 1e-9) set(1, e / (h * pNom));
      if (NParam == 2) {
        if (kind == stGrid) set(2, Value(viPRTemp, month, acc));
        else if (el > 1e-9)
          set(2, daily ? e / el : SolarFraction(month, vaMonth, e, el));
      }
    }
    ++n;
    if (daily) TDateAddDays(d, 1);
    else TDateAddMonths(d, 1);
  }
  for (int c = 1; c <= NParam; ++c) NPlotVal[static_cast<size_t>(c)] = n;

  // Titles.
  static const char* kTitles[5] = {"", "ReferenceIncidentEnergyInCollectorPlane", "NormalizedProductionsPerKWp",
                                   "NormalizedProductionAndLossFactors", "PerformanceRatioPR"};
  Tit1.clear();
  if (PrintTitle) {
    Tit1 = T(kTitles[TypePlot]);
    if (TypePlot == 2 || TypePlot == 3)
      Tit1 += ":  " + T("NominalPower", toCapital) + " " + EnergyPowerStr(2, 0, pNom, true, true);
    if (TypePlot == 4 && NParam == 2)
      Tit1 += " " + T("And") + " " + (kind == stGrid ? std::string("Weather corrected PR") : T("SolarFractionSF"));
  }
  AxeX->Title.clear();
  if (!daily && !fIn.MeteoWithoutYear) {
    AxeX->Title = T("Year_fem") + " " + std::to_string(FullYear(DateDebP.Year));
    if (DateFinP.Year != DateDebP.Year) AxeX->Title += " - " + std::to_string(FullYear(DateFinP.Year));
  }
  static const char* kYTitles[5] = {"", "ReferenceIncidentEnergy", "NormalizedEnergy", "ProductionNormalizedFactors",
                                    "PerformanceRatioPR"};
  AxeY->Title = T(kYTitles[TypePlot]);
  if (TypePlot == 2) AxeY->Title += " " + TUnits::UName(uikWh_kWp_d, true);

  // Legends.
  // Per day over the days the bars stand for (measured days, or the period's days), not the window's span: a
  // window starts on the first of a month, the data may not.
  const double ndTot = SumNd;
  const double pr = StoredRatios ? Value(viPR, 14, vaYear)
                   : pNom > 1e-9 && SumH > 1 ? SumE / (SumH * pNom)
                                             : 0;
  LegendValues = {};
  if (TypePlot == 1) {
    TitC[1] = T("Yr_ReferenceIncidentEnergy") + " :  " + ReStr(SumH / (std::max(ndTot, 1.0) * 3.6), 0, 3) + " " +
              TUnits::UName(uiYR);
  } else if (TypePlot == 2 || TypePlot == 3) {
    static const char* kYf[5] = {"", "Yf_ProducedUsefulEnergy", "Yf_ProducedUsefulEnergy",
                                 "Yf_EnergySuppliedToTheUser", "Yf_EffectiveEnergyAtPump"};
    static const char* kLu[5] = {"", "", "Lu_UnusedEnergy_InsufficientLoad", "Lu_UnusedEnergy_FullBattery",
                                 "Lu_UnusedEnergy_TankFull"};
    const int k = std::clamp(static_cast<int>(kind), 1, 4);
    std::array<std::string, 5> titles;
    titles[1] = T(kYf[k]) + (kind == stGrid ? "  (" + T("InverterOutput") + ")" : std::string());
    titles[2] = kind == stGrid      ? T("Ls_SystemLoss") + "  (" + T("Inverter") + ", ...)"
                : kind == stDCGrid  ? T("Ls_SystemLoss") + "  (" + T("OhmicLineLoss") + ")"
                : kind == stBattery ? T("Ls_SystemLossesAndBatteryCharging")
                                    : T(PumpSystemLossKey(fIn));
    titles[3] = T("Lc_CollectionLoss_PVarrayLosses");
    titles[4] = T(kLu[k]);
    const double div = TypePlot == 2 ? ndTot * 3.6 * pNom : SumH * 0.01 * pNom;
    if (div > 0) {
      LegendValues[1] = SumE / div;
      LegendValues[2] = (SumEA - SumE) / div;
      LegendValues[3] = (SumR - SumEA) / div;
      LegendValues[4] = (SumH * pNom - SumR) / div;
    }
    int widest = 0, hp = 0;
    for (int c = 1; c <= NParam; ++c) widest = std::max(widest, LargTextPix(titles[static_cast<size_t>(c)], TextTitC, hp));
    const std::string unit = TUnits::UName(TypePlot == 2 ? uikWh_kWp_d : uiPCent);
    for (int c = 1; c <= NParam; ++c)
      TitC[static_cast<size_t>(c)] = PadToPixels(*this, titles[static_cast<size_t>(c)], widest + 15, TextTitC) +
                                     Compact(LegendValues[static_cast<size_t>(c)], TypePlot == 2 ? 2 : 1) + " " + unit;
  } else {
    if (NParam == 2) {
      // Two lines: their values start in one column, past the longer of the two names.
      int hp = 0;
      const int pad = LargTextPix(T("SF_SolarFraction") + " :  ", TextTitC, hp) + 15;
      TitC[1] = PadToPixels(*this, T("PR_PerformanceRatio") + " :  ", pad, TextTitC) + ReStr(pr, 0, 3);
      const double storedSF = StoredRatios ? Value(viSolFrac, 14, vaYear) : 0;
      TitC[2] =
          kind == stGrid ? T("TemperatureCorrectedPR")
          : StoredRatios ? PadToPixels(*this, T("SF_SolarFraction") + " :  ", pad, TextTitC) +
                               (storedSF > 1e-9 ? ReStr(storedSF, 0, 3) : "")
                         : PadToPixels(*this, T("SF_SolarFraction") + " :  ", pad, TextTitC) +
                               (SumEL > 1e-9 ? ReStr(daily ? SumE / SumEL : SolarFraction(0, vaMonth, SumE, SumEL), 0, 3)
                                             : "");
    } else {
      TitC[1] = T("PR_PerformanceRatio") + " :  " + ReStr(pr, 0, 3);
    }
  }
}

double TVarNormaliseePlot::SmallPageAxisTop(double aTop) const {
  if (PageY >= kNormalisedSmallPageHeight || aTop <= 0) return 0;
  // The legend's lines and a margin at the frame's top, the bars below them; in tenths.
  const double legend = (NParam * 1.1 + 2.5) * TitCDY;
  const double free = CadreY - legend;
  if (free <= 0.2 * CadreY) return std::ceil(aTop * 5 * 10) / 10;
  return std::ceil(aTop * CadreY / free * 10) / 10;
}

void TVarNormaliseePlot::FrameObstacles(TFrameObstacles& o) {
  TPlotCourbe::FrameObstacles(o);
  // The ratios' bars, side by side, stand each from zero (the stacked kinds make room for the legend by their
  // axis): each bar's month (or day) as a box from zero to its top, so the legend keeps clear of it.
  if (TypePlot != 4) return;
  for (int c = 1; c <= NParam; ++c) {
    const size_t ch = static_cast<size_t>(c);
    const int n = std::min<int>(NPlotVal[ch], static_cast<int>(std::min(XPl[ch].size(), YPl[ch].size())));
    for (int i = 0; i < n; ++i)
      o.Boxes.push_back({XPl[ch][static_cast<size_t>(i)] - 0.5, 0.0, XPl[ch][static_cast<size_t>(i)] + 0.5,
                         YPl[ch][static_cast<size_t>(i)], 0.5, false});
  }
}

double PRAxisTop(double aTop) {
  if (!(aTop > 1)) return 1.0;
  // Up in steps of 0.2 (a bar right at a step keeps that step), below the range of rounding noise.
  return std::ceil(aTop / 0.2 - 1e-9) * 0.2;
}

void TVarNormaliseePlot::Paint() {
  if (OnPaintEvent) OnPaintEvent(*this);
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  // A small picture (the results window's panes) has a frame of a few centimetres once titled: the legend's
  // lines are written smaller and closer there, so that three or four of them stay clear of the title and bars,
  // yet no smaller than a screen's text can be read.
  if (PageY < kNormalisedSmallPageHeight) {
    TitCDY = 2.8;
    TitCL = 5;
    TextTitC.Size = std::min(TextTitC.Size, std::max(7, LeastTextSize()));
  }
  CalculValues();
  LargBin = 0.7;
  AxeY->ValMin = AxeY->ValLow = 0;
  AxeY->ValExtMin = 0;
  if (TypePlot <= 2) {
    // The bars stay under the legend written at the frame's top, whatever the size the plot is drawn at: the
    // axis goes up by at least the legend's share of the frame (its swatches and two lines more, as the axis may
    // round its top down to a division).
    const double legend = (NParam * 1.1 + 2.5) * TitCDY;
    const double free = CadreY - legend;
    const double fit = free > 0.2 * CadreY ? CadreY / free - 1 : 4.0;
    // The scale is set on the top of the stacked bars (the largest level of any channel).
    double top = 0;
    for (int c = 1; c <= NParam; ++c)
      for (int i = 0; i < NPlotVal[static_cast<size_t>(c)]; ++i)
        top = std::max<double>(top, YPl[static_cast<size_t>(c)][static_cast<size_t>(i)]);
    AxeY->ValMax = (top > 0 ? top : 1) * (1 + std::max(NParam == 4 ? 0.55 : 0.35, fit));
    AxeY->ValExtMax = 0;
    AxeY->SetAxe = saValUp | saValDiv | saSubDiv;
  } else if (TypePlot == 3) {
    AxeY->ValUp = AxeY->ValMax = std::max(NParam > 3 ? 1.4 : 1.3, SmallPageAxisTop(1.0));
    AxeY->SetAxe = saValDiv | saSubDiv;
  } else {
    double top = 0;
    for (int c = 1; c <= NParam; ++c)
      for (int i = 0; i < NPlotVal[static_cast<size_t>(c)]; ++i)
        top = std::max<double>(top, YPl[static_cast<size_t>(c)][static_cast<size_t>(i)]);
    // The ratios' axis ends just above the highest bar: a small page keeps its frame for the bars (the legend
    // finds its room above them), a larger one keeps its usual top unless a bar goes beyond it.
    const double fitted = PRAxisTop(top);
    const double up = PageY < kNormalisedSmallPageHeight
                          ? fitted
                          : std::max(fIn.SystemKind == stBattery && NParam == 2 ? 1.3 : 1.2, fitted);
    AxeY->ValUp = AxeY->ValMax = up;
    AxeY->MainDiv = up > 1.25 ? 0.5 : PageY < kNormalisedSmallPageHeight ? 0.2 : 0.1;
    AxeY->SetAxe = saSubDiv;
    SetDebBin(AxeX->MainDiv / std::max(AxeX->NSubDiv, 1), 0.7, NParam, 1, NParam == 1 ? 1.0 : 0.75);
  }
  NCurves = NParam;
  TextTitC.Y = MargeY + CadreY - (TypePlot == 2 || TypePlot == 3 ? NParam * 1.1 * TitCDY : 5);
  LastFrameError = DrawFrame(0, true, true, true, true, false);
  AxeY->SetAxe = 0;
  const tCurveType curve = TypePlot == 4 ? tCurveType::ctHisto : tCurveType::ctHistoCumul;
  // Stacked: each channel's bar stands on the one below it.
  for (int c = 1; c <= NParam; ++c) DrawValues(c, curve, TLineFmt::lfSingle, 0, ColorPlotPr(c, 1));
  // Measured energies above what the array's nominal power can give, or far below: the power the data declare
  // is likely wrong; said once.
  if (const char* key = NominalPowerWarningKey(); key != nullptr && !PRMess) {
    PRMess = true;
    (void)MessageBoxSafe(T(key, {EnergyPowerStr(2, 0, fIn.PNomkWp, true, true)}), T("Warning", toCapital), 48);
  }
}

const char* TVarNormaliseePlot::NominalPowerWarningKey() const {
  // A PR of 0 is no measure at all (no irradiation or no energy read): nothing to say of the power.
  if (!fIn.MeasuredData || !(PRMax > 0)) return nullptr;
  if (PRMax > (VarAccPl == vaDay ? 1.0 : 0.98)) return "ArrNomPowXXLow";
  if (PRMax < 0.5) return "ArrNomPowXXHigh";
  return nullptr;
}

TPerformanceRatioPlot::TPerformanceRatioPlot(TVarSimulList& aList, const TNormalisedInputs& aIn, bool aPrintTitle,
                                             tPlotMode aPlotMode)
    : TVarNormaliseePlot(aList, aIn, 4, aPrintTitle, aPlotMode), fSystemType(aIn.SystemKind),
      fPNomArray(aIn.PNomkWp) {
  StoredRatios = true;
}

}  // namespace tarvik
