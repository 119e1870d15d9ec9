/*
 * Turns a pump's model into plot content: axes, curves, marks and texts, with no drawing.
 * SetParametres picks five constant powers, heads or voltages, SetUnits_Titres sets units and axis
 * ranges, SetCurves fills one profile per channel, and Content resamples these profiles and adds
 * limits and labels. The steps must run in that order, as each reads members written by the one
 * before. Members hold the pump's own units, and dividing by MultX, MultY or MultP gives display
 * units. Two data kinds bypass the profiles and show the pump's stored curves. The free functions
 * at the end build the report's data plots without the class.
 */
#include "components/pumping/pump_plot_data.h"

#include <algorithm>
#include <cmath>

#include "components/pumping/pump.h"
#include "components/pumping/pump_curve_edit.h"
#include "components/pumping/pump_display_units.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red, not blue.
constexpr uint32_t kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000, kGrey = 0x808080;
// The colours of channels 1 to 5 (the plot engine's first palette).
constexpr std::array<uint32_t, 5> kChannelColor{0x000080, 0x008000, 0xFF0080, 0x800000, 0x808080};
constexpr int32_t kCurveCompile = 32901;  // clean doubled X, sort, no log of a failure

std::string Cap(std::string_view key) { return T(key, toCapital); }
std::string CapEq(std::string_view key) { return T(key, toCapital | toEqualAfter); }
// The number of decimals is held to 0 to 12 before the narrowing cast, so a negative value cannot
// wrap round to a large one.
std::string R(double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(std::clamp(dec, 0, 12))); }

using namespace pump_display;

double N(double v) { return NiceStep(v, 2, 3, 5, 10); }

// Gives null for a curve that is absent, has no effective point, or claims more points than it
// stores. After one null test a caller may therefore index Pts up to NPtsEff - 1.
const TProfile* Curve(const TPump& p, tPumpParamType t, int no) {
  const TProfile* c = p.GetCurveByType(t, no);
  return c != nullptr && c->NPtsEff >= 1 && c->NPtsEff <= static_cast<int>(c->Pts.size()) ? c : nullptr;
}
// Needs a profile with at least one effective point, such as a non-null result of Curve. With
// NPtsEff at 0 the index would wrap to a huge value.
double LastX(const TProfile& c) { return c.Pts[static_cast<size_t>(c.NPtsEff - 1)].X; }

// Indexed by the numeric value of tPumpPlotType, so the entries must stay in the order of that
// enum, with one for each value below pplLast.
const char* const kKindNames[] = {"None",  "H_F_P", "F_P_H", "F_V_H", "F_I_H",      "I_F_V",     "I_V_H",
                                  "E_F_H", "E_P_H", "E_V_H", "V_P_H", "H_F_P_Data", "H_F_P_Test"};

}  // namespace

// The two end values are handled first, as they take no "Plot" prefix and pplLast lies beyond the
// table.
std::string PumpPlotTypeName(tPumpPlotType aKind) {
  if (aKind == pplNone || aKind >= pplLast) return aKind == pplNone ? "None" : "Last";
  return std::string("Plot") + kKindNames[aKind];
}

// Matches the bare table name, with case: "H_F_P" is found, while "PlotH_F_P" and unknown names
// give pplNone. The search starts at 1 because entry 0 already means pplNone.
tPumpPlotType PumpPlotTypeOfName(const std::string& aName) {
  for (int k = 1; k < static_cast<int>(pplLast); ++k)
    if (aName == kKindNames[k]) return static_cast<tPumpPlotType>(k);
  return pplNone;
}

TPumpPlot::TPumpPlot(TPump& aPompe, tPumpPlotType aPlotType) : PompePlt(aPompe), PlotType(aPlotType) {
  for (auto& p : PlotProfil) p = std::make_unique<TProfile>(3, 25);
}

TPumpPlot::~TPumpPlot() = default;

// Chooses the constant value of each of the five curves, kept in ParamP in the pump's own units.
// NomParam, NomUniteP, MultP and NDecParam serve to write that value in the legends.
void TPumpPlot::SetParametres() {
  TPump& p = PompePlt;
  switch (SetupKind()) {
    case ppPlotH_F_P: {
      ParamType = 2;
      NomParam = CapEq("Power");
      NomUniteP = TUnits::UName(uiW);
      MultP = 1;
      NDecParam = 0;
      // b and c are the lowest and highest power of the family. The nominal powers are the
      // starting guess, and the model's own data curves replace or widen it below.
      double b = std::min(p.PNom_HMin, p.PElecSeuil(p.Head_Max, true)), c = p.PNom_HMax;
      switch (p.PumpModel) {
        case pmHF_PFCurves_ParamU:
        case pmHF_EFCurves_ParamU:
          if (const TProfile* pf = Curve(p, ppP_F_UParam, 1)) {
            b = std::min(pf->PointYMin(1), p.PElecSeuil(p.Head_Max, true));
            c = pf->PointYMax(1);
          }
          break;
        case pmFPCurves_ParamH:
        case pmFP_IUCurves_ParamH:
          // Power is the abscissa of an F-P curve, so its range comes from the X extremes, not the
          // Y extremes used for the P-F curves above.
          if (const TProfile* fp = Curve(p, ppF_P_HParam, 1)) b = fp->PointXMin(1), c = fp->PointXMax(1);
          break;
        // The first curve supplies the upper bound and the last one the lower bound, so both must
        // exist before either bound is widened.
        case pmFH_PHCurves_ParamU: {
          const TProfile* first = Curve(p, ppP_H_UParam, 1);
          const TProfile* last = Curve(p, ppP_H_UParam, p.NParCurvesByType(ppP_H_UParam));
          if (first != nullptr && last != nullptr)
            c = std::max(c, first->PointYMax(1)), b = std::min(b, last->PointYMin(1));
          break;
        }
        case pmFH_IHCurves_ParamU: {
          const int n = p.NParCurvesByType(ppI_H_UParam);
          const TProfile* first = Curve(p, ppI_H_UParam, 1);
          const TProfile* last = Curve(p, ppI_H_UParam, n);
          if (first != nullptr && last != nullptr) {
            // The parameter of these curves is a voltage and their ordinate a current, so the
            // product is the electrical power: 60 V and 5 A give 300 W.
            c = std::max(c, p.ParamCurveByType(ppI_H_UParam, 1) * first->PointYMax(1));
            b = std::min(b, p.ParamCurveByType(ppI_H_UParam, n) * last->PointYMin(1));
          }
          break;
        }
        case pmFH_IH_IUCurves:
          if (const TProfile* ih = Curve(p, ppI_H_UParam, 1))
            b = p.UMin_Oper * ih->PointYMin(1), c = p.UMax_Abs * ih->PointYMax(1);
          break;
        default:
          break;
      }
      const double d = N(c / 20);
      ParamP[0] = RoundToMultiple(c, d);
      // The lower bound is kept at one step or more, so that a very small b cannot round to zero.
      // It serves to size the gap g and is then overwritten by the loop.
      ParamP[4] = std::max(d, RoundToMultiple(b, d));
      const double g = RoundToMultiple((ParamP[0] - ParamP[4]) / 5, N((ParamP[0] - ParamP[4]) / 20));
      // Values fall from channel 1 to channel 5. With a range of 1000 to 100 and both rounding
      // steps at 50, g is 180 rounded to 200, which gives 1000, 800, 600, 400 and 200.
      for (int i = 2; i <= 5; ++i) ParamP[static_cast<size_t>(i - 1)] = ParamP[0] - (i - 1) * g;
      break;
    }
    case ppPlotF_P_H:
    case ppPlotF_V_H:
    case ppPlotF_I_H:
    case ppPlotI_V_H:
    case ppPlotE_F_H:
    case ppPlotE_P_H:
    case ppPlotE_V_H:
    case ppPlotV_P_H: {
      ParamType = 3;
      NomParam = CapEq("Head");
      NomUniteP = NameH();
      MultP = MultH();
      NDecParam = NDecH();
      // Rounding is done in display units so that the legends show round heads, and the result
      // goes back to the pump's units in the loop.
      double top = p.Head_Max / MultP;
      const double bottom = std::max(p.Head_Min / MultP, 0.0);
      const double e = RoundToMultiple((top - bottom) / 5, N((top - bottom) / 20));
      top = RoundToMultiple(top, N(top / 20));
      // Values rise from channel 1 to channel 5, the reverse of the power family. With top 100, e
      // 15 and MultP 1 they are 40, 55, 70, 85 and 100.
      for (int i = 1; i <= 5; ++i) ParamP[static_cast<size_t>(i - 1)] = (top - (5 - i) * e) * MultP;
      break;
    }
    case ppPlotI_F_V: {
      ParamType = 1;
      NomParam = CapEq("Voltage");
      NomUniteP = TUnits::UName(uiV);
      MultP = 1;
      NDecParam = 0;
      // The first slot does not hold a voltage here: it carries the head at which SetI_FCurves
      // computes all its curves, and that routine starts at channel 2.
      ParamP[0] = p.Head_Nom;
      const double u = RoundToMultiple(p.UNom_Oper, 1), s = RoundToMultiple(p.UNom_Oper / 6, 1);
      // Four voltages a sixth of the nominal apart, with the nominal on channel 3: 120 V gives
      // 100, 120, 140 and 160.
      for (int i = 2; i <= 5; ++i) ParamP[static_cast<size_t>(i - 1)] = u + (i - 3) * s;
      break;
    }
    default:
      break;
  }
}

// Sets units, titles and first axis ranges in two passes over the same kind, X then Y. It resets
// YMaxP and the trace ranges of all five channels, so running it after SetCurves would lose what
// the curve routines stored there.
void TPumpPlot::SetUnits_Titres() {
  TPump& p = PompePlt;
  XMinP = YMinP = 0;
  XMinTrace[0] = XMaxTrace[0] = 0;
  auto title = [](std::string_view key, const std::string& unit) { return Cap(key) + " [" + unit + "]"; };
  const bool hf = p.PumpModel == pmHF_PFCurves_ParamU || p.PumpModel == pmHF_EFCurves_ParamU;
  const bool fp = p.PumpModel == pmFPCurves_ParamH || p.PumpModel == pmFP_IUCurves_ParamH;
  const bool fhih = p.PumpModel == pmFH_IHCurves_ParamU || p.PumpModel == pmFH_IH_IUCurves;
  switch (SetupKind()) {
    case ppPlotH_F_P:
    case ppPlotI_F_V:
    case ppPlotE_F_H: {
      NomUniteX = NameF();
      MultX = MultF();
      TitleX = title("FlowRate", NomUniteX);
      // The nominal flow is the fallback, and a stored curve of the pump's model replaces it when
      // there is one. The axis then gets a tenth more: a largest flow of 10 ends it at 11.
      double x = p.FlowR_HMin;
      if (hf) {
        if (const TProfile* c = Curve(p, ppH_F_UParam, p.NParCurvesByType(ppH_F_UParam))) x = c->PointXMax(1);
      } else if (fp) {
        if (const TProfile* c = Curve(p, ppF_P_HParam, p.NParCurvesByType(ppF_P_HParam))) x = c->PointYMax(1);
      } else if (fhih) {
        // Flow is the ordinate of F-H curves, hence the Y maximum.
        if (const TProfile* c = Curve(p, ppF_H_UParam, 1)) x = c->PointYMax(1);
      }
      XMaxTrace[0] = XMaxP = 1.1 * x;
      break;
    }
    case ppPlotF_P_H:
    case ppPlotE_P_H:
    case ppPlotV_P_H: {
      NomUniteX = TUnits::UName(uiW);
      MultX = 1;
      TitleX = title("Power", NomUniteX);
      double x = std::max({p.PNom_HMin, p.PNom_HMax, p.PNom_HNom});
      if (hf) {
        const TProfile* c = Curve(p, ppP_F_UParam, p.NParCurvesByType(ppH_F_UParam));
        x = c != nullptr ? c->PointYMax(1) : 0;
      }
      XMaxTrace[0] = XMaxP = x;
      break;
    }
    case ppPlotF_V_H:
    case ppPlotI_V_H:
    case ppPlotE_V_H:
      NomUniteX = TUnits::UName(uiV);
      MultX = 1;
      TitleX = title("Voltage", NomUniteX);
      XMaxTrace[0] = XMaxP = p.UMax_Abs;
      break;
    default:
      break;
  }
  switch (SetupKind()) {
    case ppPlotH_F_P:
      NomUniteY = NameH();
      MultY = MultH();
      TitleY = title("Head", NomUniteY);
      if (fp) {
        YMaxP = 0;
        // The parameter of F-P curves is a head, so the highest parameter gives the top of a head
        // axis.
        for (int k = 1; k <= cNProfMax; ++k) YMaxP = std::max(YMaxP, p.ParamCurveByType(ppF_P_HParam, k));
      } else if (fhih) {
        const TProfile* c = Curve(p, ppF_H_UParam, 1);
        // Head is the abscissa of F-H curves, so the last point of the first curve gives the top
        // of the axis.
        YMaxP = c != nullptr ? LastX(*c) : p.Head_Max;
      } else {
        // The H-F models too: the curves' routine gives the final bound (a hundredth above the maximum head).
        YMaxP = p.Head_Max * (hf ? 1.01 : 1.0);
      }
      break;
    case ppPlotF_P_H:
    case ppPlotF_V_H:
    case ppPlotF_I_H:
      NomUniteY = NameF();
      MultY = MultF();
      TitleY = title("FlowRate", NomUniteY);
      YMaxP = p.FlowR_HMin;
      break;
    case ppPlotI_F_V:
    case ppPlotI_V_H:
      NomUniteY = TUnits::UName(uiA);
      MultY = 1;
      TitleY = title("Current", NomUniteY);
      YMaxP = p.IElecNom();
      break;
    case ppPlotE_F_H:
    case ppPlotE_P_H:
    case ppPlotE_V_H:
      NomUniteY = TUnits::UName(uiPCent);
      // Efficiencies are kept as fractions, and dividing by 0.01 shows them in percent: 0.45
      // becomes 45.
      MultY = 0.01;
      TitleY = title("GlobalEfficiency", NomUniteY);
      YMaxP = EfficMaxP;
      break;
    case ppPlotV_P_H:
      NomUniteY = TUnits::UName(uiV);
      MultY = 1;
      TitleY = title(p.IntegrPCU != cvNone ? "StepDownMinInputVoltage" : "Voltage", NomUniteY);
      YMaxP = std::max(p.UMax_Oper, p.UMax_Conv);
      break;
    default:
      break;
  }
  // Every channel starts with the full range of channel 1. The curve routines then read or narrow
  // it channel by channel.
  for (size_t i = 1; i < 5; ++i) XMinTrace[i] = XMinTrace[0], XMaxTrace[i] = XMaxTrace[0];
}

// One family: for each channel with a positive parameter, 25 points from aStart(i) to aEnd(i) given by the
// point function (a NaN stops the curve, an infinite value skips the point), compiled, kept with more than two
// effective points (two with aKeepTwo).
template <typename FStart, typename FEnd, typename FPoint>
static bool Family(TPumpPlot& pl, std::array<std::unique_ptr<TProfile>, 5>& prof, int aFirst, bool aKeepTwo,
                   bool aRaise, FStart start, FEnd end, FPoint point) {
  // NCurves receives the number of the last channel kept, not a count: with channels 1 and 3 kept
  // it is 3.
  for (int i = aFirst; i <= 5; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    TProfile& pr = *prof[k];
    // The profile and its threshold are cleared before the parameter test, so a channel that is
    // skipped keeps no curve from an earlier run.
    pr.RAZTableC(25);
    pl.XThresh[k] = pl.YThresh[k] = 0;
    // Written as a negation so that a NaN parameter is skipped as well. The point functions may
    // thus divide by the parameter.
    if (!(pl.ParamP[k] > 0)) continue;
    // Each bound is asked for once per channel, before any point. Several callers also store the
    // bound from inside these functions, so the calls have an effect beyond their result.
    const double x0 = start(i), x1 = end(i);
    for (int j = 1; j <= 25; ++j) {
      // 25 points make 24 intervals, so both ends are computed: from 100 to 580 the step is 20.
      const double x = x0 + (j - 1) * (x1 - x0) / 24;
      // The point function gets a copy of the abscissa because it may move it, as the H-F family
      // does for its closing point.
      double xx = x, y = 0;
      const int what = point(i, xx, y);  // 0 add, 1 skip, 2 add and stop, 3 stop
      if (what == 0 || what == 2) pr.AddPoint(xx, y);
      if (what >= 2) break;
    }
    (void)pr.Compile(kCurveCompile);
    // Tested after Compile, which may have dropped doubled points. The H-F family alone accepts
    // two points, since its curve may stop early on the minimum head.
    if (pr.NPtsEff > 2 || (aKeepTwo && pr.NPtsEff == 2)) {
      pl.NCurves = i;
      if (aRaise) pl.YMaxP = std::max(pl.YMaxP, pr.PointYMax(1));
    } else {
      // A curve with too few points is emptied, so that Content and the marks pass over this
      // channel.
      pr.RAZTableC(25);
    }
  }
  return pl.NCurves > 0;
}

// One curve per power, from the flow reached at the maximum head up to the end of the trace, or to
// the minimum head if that comes first.
bool TPumpPlot::SetH_FCurves() {
  TPump& p = PompePlt;
  TGlobalVars& gv = ThreadGlobalVars();
  // The margin also matters to PaintHeadMinMax, which draws a limit strictly inside the axis: with
  // a head of 100 the axis ends at 101 and the line at 100 is shown.
  YMaxP = p.Head_Max * 1.01;
  const bool r = Family(
      *this, PlotProfil, 1, true, false, [&](int i) { return MinT(i) = p.FlowR_fromP_H(Param(i), p.Head_Max); },
      [&](int i) { return MaxT(i); },
      [&](int i, double& x, double& y) {
        // The indicator belongs to the thread and could still hold an earlier failure, so it is
        // cleared before each call whose result it must judge.
        gv.MathErrInd = 0;
        y = p.Head_fromP_F(Param(i), x);
        if (gv.MathErrInd == 0) return 0;
        // The head cannot be found: the curve ends on the minimum head.
        x = p.FlowR_fromP_H(Param(i), p.Head_Min);
        y = p.Head_Min;
        return 2;
      });
  return r;
}

// One curve per head, from the power at which the pump starts to deliver. YMaxP goes to zero first
// and Family raises it to the highest curve, which replaces the bound of SetUnits_Titres.
bool TPumpPlot::SetF_PCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int i) { return MinT(i) = p.PElecSeuil(Param(i), true); },
      [&](int i) { return MaxT(i); }, [&](int i, double& x, double& y) { return y = p.FlowR_fromP_H(x, Param(i)), 0; });
  return r;
}

bool TPumpPlot::SetF_VCurves() {
  TPump& p = PompePlt;
  TGlobalVars& gv = ThreadGlobalVars();
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int i) { return MinT(i) = p.UElecSeuil(Param(i)); },
      [&](int i) { return MaxT(i); },
      [&](int i, double& x, double& y) {
        gv.MathErrInd = 0;
        gv.MathErrorRec = tErrorRec{};
        y = p.FlowR_fromU_H(x, Param(i));
        // A point with almost no flow or with an error is skipped, not taken as the end, so the
        // higher voltages are still tried.
        return y > 0.001 && gv.MathErrorRec.HasNoErrorOrWarning() ? 0 : 1;
      });
  return r;
}

bool TPumpPlot::SetI_FCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  // Starts at channel 2 because ParamP[0] is the common head. The current is the power needed for
  // the flow at that head, divided by the channel's voltage: 300 W at 60 V gives 5 A.
  const bool r = Family(
      *this, PlotProfil, 2, false, true, [&](int) { return XMinP; }, [&](int) { return XMaxP; },
      [&](int i, double& x, double& y) { return y = p.PElec_fromF_H(x, ParamP[0]) / Param(i), 0; });
  return r;
}

bool TPumpPlot::SetI_VCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true,
      [&](int i) {
        XThresh[static_cast<size_t>(i - 1)] = 0;
        return XMinP;
      },
      [&](int) { return XMaxP; }, [&](int i, double& x, double& y) { return y = p.Current_fromU_H(x, Param(i)), 0; });
  // Thresholds come after Family because it resets them to zero and because the current is read
  // from the finished profile. The voltage is the one for zero flow at the channel's head, and
  // zero stays the sign for no threshold.
  for (int i = 1; i <= 5; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    if (!(ParamP[k] > 0) || PlotProfil[k]->NPtsEff < 2) continue;
    XThresh[k] = p.Voltage_FromF_H(0, ParamP[k]);
    YThresh[k] = PlotProfil[k]->Interpole(XThresh[k]);
  }
  return r;
}

bool TPumpPlot::SetE_FCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int) { return XMinP; },
      [&](int i) { return MaxT(i) = p.FlowRMax(Param(i)); },
      [&](int i, double& x, double& y) { return y = p.Effic_FromF_H(x, Param(i)), 0; });
  return r;
}

bool TPumpPlot::SetE_PCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int i) { return MinT(i) = p.PElecSeuil(Param(i), true); },
      [&](int i) { return MaxT(i); }, [&](int i, double& x, double& y) { return y = p.Effic_FromP_H(x, Param(i)), 0; });
  return r;
}

bool TPumpPlot::SetE_VCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int i) { return MinT(i) = p.UElecSeuil(Param(i)); },
      [&](int i) { return MaxT(i); }, [&](int i, double& x, double& y) { return y = p.Effic_FromU_H(x, Param(i)), 0; });
  return r;
}

bool TPumpPlot::SetV_PCurves() {
  TPump& p = PompePlt;
  YMaxP = 0;
  const bool r = Family(
      *this, PlotProfil, 1, false, true, [&](int i) { return MinT(i) = p.PElecSeuil(Param(i), true); },
      [&](int i) { return MaxT(i) = p.PMax_Abs; },
      [&](int i, double& x, double& y) {
        // The voltage is not solved for directly: it is the power divided by the current drawn at
        // that power and head.
        const double c = p.Current_fromP_H(x, Param(i));
        // Catches a NaN current as well as one near zero, before the division. Points found so far
        // are kept, both here and when the voltage passes its absolute maximum.
        if (!(c >= 1e-9)) return 3;
        y = x / c;
        return y > p.UMax_Abs ? 3 : 0;
      });
  return r;
}

// Returns true when a channel was kept. The data kinds have no case, as Content takes their points
// from the pump's stored curves.
bool TPumpPlot::SetCurves() {
  switch (PlotType) {
    case ppPlotH_F_P:
      return SetH_FCurves();
    case ppPlotF_P_H:
      return SetF_PCurves();
    case ppPlotF_V_H:
      return SetF_VCurves();
    case ppPlotI_F_V:
      return SetI_FCurves();
    case ppPlotI_V_H:
      return SetI_VCurves();
    case ppPlotE_F_H:
      return SetE_FCurves();
    case ppPlotE_P_H:
      return SetE_PCurves();
    case ppPlotE_V_H:
      return SetE_VCurves();
    case ppPlotV_P_H:
      return SetV_PCurves();
    default:
      return false;
  }
}

// Builds the whole content in display units. It also updates members: the title, the axis maxima
// of data plots, and trace ranges still at zero.
TCurveSetContent TPumpPlot::Content() {
  TPump& p = PompePlt;
  TCurveSetContent out;
  // A title already present is kept, so a second call does not rebuild it. When it is empty,
  // p.Commercial is dereferenced and must be set.
  if (Tit1.empty())
    Tit1 = T("Pump", toCapital | toSpaceAfter) + p.Commercial->Manufacturer + ", " + T("Model_comp") + " " +
           p.Commercial->Model;
  out.TitleLines = {Tit1};
  const bool data = PlotType == ppPlotH_F_P_Data || PlotType == ppPlotH_F_P_Test;
  // A pump without H-F data curves gets the head range the computed H-F family takes (its curves are not drawn
  // over the data), so that its empty data plot shows the heads the pump works at.
  if (PlotType == ppPlotH_F_P_Test && Curve(p, ppH_F_UParam, 1) == nullptr) YMaxP = p.Head_Max * 1.01;
  if (data) {
    // The stored curves may reach beyond the nominal ranges of the set-up.
    const tPumpParamType fam = PlotType == ppPlotH_F_P_Data ? ppF_P_HParam : ppH_F_UParam;
    for (int c = 1; c <= 5; ++c)
      if (const TProfile* pr = Curve(p, fam, c)) {
        // The axes can grow here but not shrink. The factor 1.1 matches PaintDataCurves, which
        // draws H-F curves a tenth beyond their last point.
        XMaxP = std::max(XMaxP, LastX(*pr) * (fam == ppH_F_UParam ? 1.1 : 1.0));
        YMaxP = std::max(YMaxP, pr->PointYMax(1));
      }
  }
  out.AxisX = {TitleX, XMinP / MultX, XMaxP / MultX};
  out.AxisY = {TitleY, YMinP / MultY, YMaxP / MultY};
  const double xLo = out.AxisX.ValMin, xUp = out.AxisX.ValMax, yLo = out.AxisY.ValMin, yUp = out.AxisY.ValMax;
  if (!data) {
    for (int i = 1; i <= 5; ++i) {
      const size_t k = static_cast<size_t>(i - 1);
      const TProfile& pr = *PlotProfil[k];
      if (ParamP[k] == 0 || pr.NPtsEff < 2) continue;
      // A zero bound counts as not set and takes the axis bound, multiplied back to the pump's
      // units because the profile is read in them.
      if (XMinTrace[k] == 0) XMinTrace[k] = xLo * MultX;
      if (XMaxTrace[k] == 0) XMaxTrace[k] = xUp * MultX;
      TContentChannel ch;
      ch.Number = i;
      ch.Line = TContentLine::clDouble;
      ch.PointStyle = 3;
      ch.Color = kChannelColor[k];
      for (int g = 1; g <= 50; ++g) {
        // 50 samples make 49 intervals, so both ends of the trace are included.
        const double x = XMinTrace[k] + (g - 1) * (XMaxTrace[k] - XMinTrace[k]) / 49;
        // The small tolerance in the test below keeps a point lying exactly on a bound. YMaxP is
        // often the curve's own highest value, so rounding could otherwise remove its peak.
        const double y = pr.Interpole(x) / MultY;
        // A point off the vertical range is left out without ending the curve.
        if (y >= yLo - 1e-9 * std::fabs(yLo) && y <= yUp + 1e-9 * std::fabs(yUp)) ch.Points.push_back({x / MultX, y});
      }
      // A single point makes no line, so the channel gets no legend either.
      if (ch.Points.size() <= 1) continue;
      ch.Title = NomParam + R(ParamP[k] / MultP, NDecParam) + " " + NomUniteP;
      out.Channels.push_back(std::move(ch));
    }
    // Must follow the loop above, which completes the trace ranges that the marks are spaced over.
    if (PaintPtsEffic) PaintPointsEffic(out, 5);
    if (PaintPtsThresh) PaintPointsThreshold(out);
    if (PaintLimits) {
      if (PlotType == ppPlotH_F_P) PaintHeadMinMax(out);
      if (PlotType == ppPlotI_F_V) PaintCurrentMax(out, 0);
      // On a current-voltage plot the limits give way to the threshold points when both are asked
      // for.
      if (PlotType == ppPlotI_V_H && !PaintPtsThresh) {
        PaintCurrentMax(out, 0);
        PaintPowerMax(out);
      }
    }
  } else {
    if (PlotType == ppPlotH_F_P_Test)
      PaintH_FCurves(out);
    else
      PaintF_PCurves(out);
  }
  return out;
}

void TPumpPlot::PaintPointsEffic(TCurveSetContent& out, int aNPoints) {
  if (aNPoints <= 0) return;
  TPump& p = PompePlt;
  const double yLo = out.AxisY.ValMin;
  for (size_t k = 0; k < 5; ++k) {
    const TProfile& pr = *PlotProfil[k];
    if (ParamP[k] == 0 || pr.NPtsEff < 2) continue;
    const double par = ParamP[k];
    // Marks begin at the threshold when there is one, otherwise at the start of the trace.
    const double start = XThresh[k] > 1e-9 ? XThresh[k] : XMinTrace[k];
    // A quarter of the trace gives five positions: a trace from 0 to 100 without a threshold is
    // marked at 0, 25, 50, 75 and 100.
    const double step = (XMaxTrace[k] - XMinTrace[k]) / 4;
    for (int n = 1; n <= 5; ++n) {
      const double x = start + (n - 1) * step, y = pr.Interpole(x);
      // Leaves out points on the lower edge, such as zero flow or efficiency, and NaN values too.
      if (!(y / MultY > yLo)) continue;
      double v = 0;
      bool has = true;
      // The label gives a quantity that neither axis shows. The arguments change places with the
      // axes: flow is x on an H-F plot but y on F-P and F-V plots, where the head is the
      // parameter.
      switch (PlotType) {
        case ppPlotH_F_P:
          v = p.Effic_FromF_H(x, y);
          break;
        case ppPlotF_P_H:
        case ppPlotF_V_H:
          v = p.Effic_FromF_H(y, par);
          break;
        case ppPlotI_F_V:
          v = y * par;
          break;
        case ppPlotI_V_H:
          // Voltage times current is the electrical power, from which the flow at the channel's
          // head follows.
          v = p.FlowR_fromP_H(x * y, par) / MultF();
          break;
        case ppPlotE_F_H:
          v = p.PElec_fromF_H(x, par);
          break;
        case ppPlotE_P_H:
          v = p.FlowR_fromP_H(x, par) / MultF();
          break;
        case ppPlotE_V_H:
          v = p.FlowR_fromU_H(x, par) / MultF();
          break;
        default:
          has = false;
      }
      std::string label;
      if (has) {
        switch (PlotType) {
          case ppPlotH_F_P:
          case ppPlotF_P_H:
          case ppPlotF_V_H:
            if (v > 0.001) label = R(v * 100, 1) + " " + TUnits::UName(uiPCent);
            break;
          case ppPlotI_F_V:
          case ppPlotE_F_H:
            if (v > 1) label = R(v, 0) + " " + TUnits::UName(uiW);
            break;
          default:
            if (v > 0.001) label = R(v, NDecF()) + " " + NameF();
        }
      }
      const TContentPoint at{x / MultX, y / MultY};
      // The mark is placed even if the label is empty, which happens when the value is too small
      // or the kind has none.
      out.Marks.push_back({at, 1, 1, 0.7, kChannelColor[k]});
      if (label.empty()) continue;
      const bool right = PlotType == ppPlotH_F_P || PlotType == ppPlotE_F_H || PlotType == ppPlotE_P_H;
      out.Texts.push_back({label, at, right ? 0.5 : -0.5, 2.0});
    }
  }
}

void TPumpPlot::PaintPointsThreshold(TCurveSetContent& out) {
  TPump& p = PompePlt;
  bool first = true, firstBump = true;
  double s = 0;
  // A twentieth of the first threshold is the step of every bump, so all bumps have the same
  // width.
  const double a = XThresh[0] / 20;
  for (size_t k = 0; k < 5; ++k) {
    const TProfile& pr = *PlotProfil[k];
    // Set before the test that skips a channel. Channels 4 and 5 have no starting current of their
    // own and keep the value of channel 3.
    if (k == 0) s = p.IStart_HMin;
    if (k == 1) s = p.IStart_HMed;
    if (k == 2) s = p.IStart_HMax;
    if (ParamP[k] == 0 || pr.NPtsEff < 2 || !(XThresh[k] > 1e-9)) continue;
    const TContentPoint at{XThresh[k] / MultX, YThresh[k] / MultY};
    out.Marks.push_back({at, 1, 1, 1.0, kRed});
    double dy = -2;
    // The caption appears once, on the first threshold drawn, and pushes that channel's power
    // label from -2 to -5.5 so that the two texts do not overlap.
    if (first) {
      out.Texts.push_back({Cap("FlowThreshold"), at, 1, dy});
      dy -= 3.5;
      first = false;
    }
    out.Texts.push_back({"P = " + R(XThresh[k] * YThresh[k], 0) + " " + TUnits::UName(uiW), at, 1, dy});
    // A positive-displacement pump needs a current peak to start: drawn as a bump before the threshold.
    if (!p.IsPositiveDisplacement() || !(s > 0)) continue;
    TContentChannel bump;
    // Bumps take numbers 6 to 10, between the curves at 1 to 5 and the power limit at 11.
    bump.Number = 6 + static_cast<int>(k);
    bump.Line = TContentLine::clDouble;
    bump.PointStyle = 3;
    bump.Color = kChannelColor[k];
    for (int d = 1; d <= 6; ++d) {
      const double x = XThresh[k] - (6 - d) * a;
      // The peak is added on top of the curve and returns to it at the threshold. With s at 5 A
      // the six additions are 0, 4, 5, 4, 1 and 0.
      const double add = d == 2 || d == 4 ? 0.8 * s : d == 3 ? s : d == 5 ? 0.2 * s : 0.0;
      bump.Points.push_back({x / MultX, (pr.Interpole(x) + add) / MultY});
    }
    if (firstBump) {
      // Index 2 is the peak, the third point. The text must be added before the bump is moved into
      // the channels below.
      out.Texts.push_back({Cap("StartingCurrent"), bump.Points[2], 1, 2});
      firstBump = false;
    }
    out.Channels.push_back(std::move(bump));
  }
}

void TPumpPlot::PaintHeadMinMax(TCurveSetContent& out) {
  TPump& p = PompePlt;
  const double hs[2] = {p.Head_Min / MultY, p.Head_Max / MultY};
  for (int j = 0; j < 2; ++j) {
    const double v = hs[j];
    // A limit on or outside the edge of the axis is not drawn, nor is a NaN one.
    if (!(v > out.AxisY.ValMin && v < out.AxisY.ValMax)) continue;
    out.Straights.push_back({0, v, TContentLine::clDottedN, kBlack});
    out.Texts.push_back({CapEq(j == 0 ? "HeadMin" : "HeadMax") + R(v, 1) + " " + NomUniteY,
                         {out.AxisX.ValMax, v},
                         -2,
                         j == 0 ? -2.5 : 2.0});
  }
}

void TPumpPlot::PaintCurrentMax(TCurveSetContent& out, int aPosTxt) {
  TPump& p = PompePlt;
  // The limit is compared with the axis without conversion, which holds because MultY is 1 on
  // current plots.
  if (!(p.IMax_Abs < out.AxisY.ValMax)) return;
  out.Straights.push_back({0, p.IMax_Abs, TContentLine::clDottedN, kBlack});
  out.Texts.push_back({CapEq("MaxCurrent") + R(p.IMax_Abs, 1) + " " + TUnits::UName(uiA),
                       {out.AxisX.ValMin, p.IMax_Abs},
                       aPosTxt != 0 ? 35.0 : 2.0,
                       2.0});
}

// Draws the curve of constant maximum power, current = power / voltage, from the point where it
// enters at the top of the axis.
void TPumpPlot::PaintPowerMax(TCurveSetContent& out) {
  TPump& p = PompePlt;
  const double yUp = out.AxisY.ValMax, xUp = out.AxisX.ValMax;
  // Guards the division that follows.
  if (!(yUp > 0)) return;
  const double x0 = p.PMax_Abs / yUp;
  // A curve that would enter in the last twentieth of the axis is left out.
  if (!(x0 < 0.95 * xUp)) return;
  TContentChannel h;
  h.Number = 11;
  h.Line = TContentLine::clDottedN;
  h.PointStyle = 3;
  h.Color = kBlack;
  for (int i = 1; i <= 10; ++i) {
    // With 1000 W, a top of 10 A and an axis up to 190 V, x0 is 100 and the ten points are 10 V
    // apart, from 10 A down to about 5.3 A.
    const double x = x0 + (i - 1) * (xUp - x0) / 9;
    h.Points.push_back({x, p.PMax_Abs / x});
  }
  out.Channels.push_back(std::move(h));
  out.Texts.push_back({CapEq("MaxPower") + R(p.PMax_Abs, 0) + " " + TUnits::UName(uiW), {x0, yUp}, -2, -2});
}

// Draws each stored curve as two channels: c for the interpolated line and 5 + c for the data
// points, each point labelled with its efficiency.
void TPumpPlot::PaintDataCurves(TCurveSetContent& out, bool aHF) {
  TPump& p = PompePlt;
  const tPumpParamType fam = aHF ? ppH_F_UParam : ppF_P_HParam;
  for (int c = 1; c <= 5; ++c) {
    const TProfile* pr = Curve(p, fam, c);
    if (pr == nullptr) continue;
    const double par = p.ParamCurveByType(fam, c);
    // Negative abscissas are cut off. H-F curves run a tenth beyond their last point to come
    // closer to zero head: data up to 10 are drawn towards 11.
    const double x0 = std::max(pr->Pts[0].X, 0.0), x1 = aHF ? 1.1 * LastX(*pr) : LastX(*pr);
    TContentChannel ch;
    ch.Number = c;
    ch.Line = TContentLine::clDouble;
    ch.PointStyle = 3;
    ch.Color = kChannelColor[static_cast<size_t>(c - 1)];
    for (int g = 1; g <= 50; ++g) {
      const double x = x0 + (x1 - x0) * (g - 1) / 50;
      const double y = pr->Interpole(x);
      // An H-F curve ends where the head would turn negative.
      if (aHF && y < 0) break;
      ch.Points.push_back({x / MultX, y / MultY});
    }
    // H-F curves are curves at one voltage: their legend gives that voltage.
    ch.Title =
        aHF ? "U = " + R(par, 0) + " " + TUnits::UName(uiV) : CapEq("Head") + R(par / MultP, 0) + " " + NomUniteP;
    out.Channels.push_back(std::move(ch));
    TContentChannel pts;
    pts.Number = 5 + c;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.Line = TContentLine::clDouble;
    pts.PointStyle = 11;
    pts.Color = kBlue;
    for (int k = 1; k <= pr->NPtsEff; ++k) {
      const TProfilePoint& q = pr->Pts[static_cast<size_t>(k - 1)];
      const TContentPoint at{q.X / MultX, q.Y / MultY};
      pts.Points.push_back(at);
      // Flow comes first in the call: it is the abscissa of an H-F point but the ordinate of an
      // F-P point, whose head is the curve's parameter.
      const double e = aHF ? p.Effic_FromF_H(q.X, q.Y) : p.Effic_FromF_H(q.Y, par);
      out.Texts.push_back({PercentStr(e * 100, 0, 1), at, aHF ? -2.0 : 2.0, 2.0});
    }
    out.Channels.push_back(std::move(pts));
  }
}

// Efficiency against flow at one head. Each H-F curve gives one point, the flow at which it meets
// that head, and the profile through these points and the origin is sampled. aNoC serves as a
// range check, and a number outside 1 to 5 gives an empty result.
std::vector<TContentPoint> TPumpPlot::PaintEff_FlowR(int aNoC, double aHead) {
  std::vector<TContentPoint> out;
  if (aNoC < 1 || aNoC > 5) return out;
  TPump& p = PompePlt;
  TProfile tmp(3, 8);
  tmp.RAZTableC(8);
  tmp.AddPoint(0, 0);
  for (int c = p.NParCurvesByType(ppH_F_UParam); c >= 1; --c) {
    TProfile* hf = p.GetCurveByType(ppH_F_UParam, c);
    // A curve with fewer than two points cannot be inverted and adds nothing.
    if (hf == nullptr || hf->NPtsEff < 2) continue;
    const double f = hf->InterpoleInv(aHead, 0.001);
    tmp.AddPoint(f, p.Effic_FromF_H(f, aHead));
  }
  (void)tmp.Compile(133);
  if (tmp.NPtsEff < 1) return out;
  const double fl = tmp.Pts[static_cast<size_t>(tmp.NPtsEff - 1)].X;
  for (int k = 1; k <= 50; ++k) {
    const double x = fl * (k - 1) / 50;
    // The ordinate is in percent whatever MultY holds, while PaintEff_Puiss below converts through
    // MultY.
    out.push_back({x / MultX, tmp.Interpole(x) * 100});
  }
  return out;
}

// Efficiency against power at one head, from the threshold power to the last power of the first
// F-P curve. Without such a curve both ends are the threshold and all points coincide.
std::vector<TContentPoint> TPumpPlot::PaintEff_Puiss(int aNoC, double aHead) {
  std::vector<TContentPoint> out;
  if (aNoC < 1 || aNoC > 5) return out;
  TPump& p = PompePlt;
  const double s = p.PElecSeuil(aHead, true);
  const TProfile* fp = Curve(p, ppF_P_HParam, 1);
  const double e = fp != nullptr ? LastX(*fp) : s;
  for (int k = 1; k <= 50; ++k) {
    const double pw = s + (e - s) * (k - 1) / 50;
    // Hydraulic power over electrical power. At 1 W or less the result is set to zero, which
    // avoids dividing by a value near zero.
    const double eff = pw <= 1 ? 0.0 : TPump::PuissHydr(aHead, p.FlowR_fromP_H(pw, aHead)) / pw;
    out.push_back({pw / MultX, eff / MultY});
  }
  return out;
}

// ---- The data curves of the report ----

tPumpParamType PumpReportPlotFamily(TPumpModel aModel, int aPlot) {
  // The row is the numeric value of the model and the column is the plot number less one, so the
  // rows must follow the order of TPumpModel. ppNone marks a plot that does not exist.
  static const tPumpParamType fam[9][2] = {{ppNone, ppNone},
                                           {ppH_F_UParam, ppP_F_UParam},
                                           {ppH_F_UParam, ppE_F_UParam},
                                           {ppF_P_HParam, ppNone},
                                           {ppF_P_HParam, ppI_U_HParam},
                                           {ppF_H_UParam, ppP_H_UParam},
                                           {ppF_H_UParam, ppI_H_UParam},
                                           {ppF_H_UParam, ppI_H_UParam},
                                           {ppF_H_UParam, ppI_U_HParam}};
  const int m = static_cast<int>(aModel);
  // Plot numbers start at 1. Anything outside the table gives ppNone, for which
  // PumpProfilePlotContent returns empty content.
  if (m < 0 || m > 8 || aPlot < 1 || aPlot > 2) return ppNone;
  return fam[m][aPlot - 1];
}

// Must agree with the table above, where a model with a single plot has ppNone in its second
// column.
int PumpReportPlotCount(TPumpModel aModel) { return aModel == pmFPCurves_ParamH ? 1 : 2; }

TCurveSetContent PumpProfilePlotContent(const TPump& aPump, tPumpParamType aFamily) {
  TCurveSetContent out;
  if (aFamily == ppNone || static_cast<int>(aFamily) > kNPumpFamilies) return out;
  // The report shows power in W.
  const TPumpCurveEditAxes ax = PumpCurveEditAxes(aFamily, ppNone, 1, TUnits::UName(uiW));
  out.AxisX.Title = ax.TitleX;
  out.AxisY.Title = ax.TitleY;
  const TProfile* first = aPump.GetCurveByType(aFamily, 1);
  // Without a first curve the result still carries the axis titles, but no channels.
  if (first == nullptr) return out;
  // The limits must be set before the loop, because the lines are sampled between the bounds of
  // the X axis.
  PumpCurveEditLimits(aPump, aFamily, first, 0, ax, out.AxisX, out.AxisY);
  const tUnitVarType par = aPump.VarTypeP();
  const int n = aPump.NParCurves(1);
  // Curve 1 is tried even if the pump reports no parameter curves. A missing or inconsistent curve
  // is skipped without ending the loop.
  for (int k = 1; k <= std::max(n, 1); ++k) {
    const TProfile* c = aPump.GetCurveByType(aFamily, k);
    if (c == nullptr || c->NPtsEff < 1 || c->NPtsEff > static_cast<int>(c->Pts.size())) continue;
    TContentChannel line;
    // Lines take even numbers and points odd ones: curve 1 uses 2 and 1, curve 2 uses 4 and 3.
    line.Number = 2 * k;
    line.Line = TContentLine::clDouble;
    line.PointStyle = 1;
    line.Color = kGrey;
    line.Points = PumpCurveEditLine(*c, ax, out.AxisX.ValMin, out.AxisX.ValMax, 60);
    // The value becomes a legend if the parameter is a voltage or a head. For other types the
    // title stays empty.
    const double v = aPump.ParamCurve(k, 1);
    if (par == tUnitVarType::vtVoltage)
      line.Title = T("Voltage", toCapital | toEqualAfter) + R(v, 0) + " " + TUnits::UName(uiV);
    else if (par == tUnitVarType::vtHead)
      line.Title = T("Head", toCapital | toEqualAfter) + R(v / MultH(), 0) + " " + NameH();
    TContentChannel pts;
    pts.Number = 2 * k - 1;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.PointStyle = 21;
    pts.Color = kBlack;
    for (int i = 1; i <= c->NPtsEff; ++i) {
      const TProfilePoint& q = c->Pts[static_cast<size_t>(i - 1)];
      // The factors of these axes multiply, unlike MultX and MultY of TPumpPlot, which divide.
      // Mixing the two would scale the points wrongly.
      pts.Points.push_back({q.X * ax.MultX, q.Y * ax.MultY});
    }
    out.Channels.push_back(std::move(pts));
    out.Channels.push_back(std::move(line));
  }
  return out;
}

}  // namespace tarvik
