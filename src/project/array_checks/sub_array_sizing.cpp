#include "project/array_checks/sub_array_sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/databases/database_lists.h"
#include "base/objects/obj_load.h"
#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/sub_array.h"
#include "project/array/main_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"
#include "util/math/histogram.h"

namespace tarvik {

namespace {

// A count from a real, held within the integers (NaN gives 0) with room for the one or two that the proposals
// add to it: a count from a power no array has must not wrap.
int32_t ToCount(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int32_t>(std::clamp(x, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max() - 2)));
}
// Nearest integer, halves to the even neighbour.
int32_t NInt(double x) { return ToCount(std::nearbyint(x)); }
int32_t Trunc(double x) { return ToCount(std::trunc(x)); }

bool ConverterUsable(const TSizingInputs& s, double aUserLimit) {
  return s.HasModule && s.HasConverter && (!s.UniversalConverter || aUserLimit > 1);
}

}  // namespace

TSizingInputs SizingInputsOf(const TSubArray& sa) {
  TSizingInputs s;
  if (const TConverter* c = sa.UsedConverter()) {
    s.HasConverter = true;
    s.HasInverter = sa.Inverter != nullptr;
    s.UniversalConverter = !s.HasInverter && sa.IsUniversalConverter();
    s.PNomConv = c->PNomConv;
    s.VMppMin = c->VMppMin;
    s.VMPPMax = c->VMPPMax;
    s.VAbsMax = c->VAbsMax;
    s.VmppNom = c->VmppNom;
    s.Vmpp_PMax = c->Vmpp_PMax;
  }
  if (sa.IsValidModule()) {
    // The module's summary voltages are its derived values: refreshed here, as the series limits read them.
    TPVModule& m = *sa.PVModule;
    const TPVModule::TProjectDesign* design = sa.ProjectDesign();
    const bool forMin = s.HasConverter && (!s.UniversalConverter || sa.VmppMin_User > 1);
    const bool forMax = s.HasConverter && (!s.UniversalConverter || sa.VmppMax_User > 1);
    // A hottest MPP voltage below half the module's Vmp was never computed.
    if (forMin && m.VMppTMax < m.Vmp / 2) m.MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), design);
    s.HasModule = true;
    s.PNom = m.PNom;
    s.ModuleAreaEff = m.ModuleAreaEff();
    s.Vmp = m.Vmp;
    s.VMppTMax = m.VMppTMax;
    s.VMppOper = m.VMppOper;
    // The coldest MPP voltage that bounds the longest string is the module's at its own reference conditions.
    if (forMax) m.MiseAJourPMax(m.GRef, m.TRef, design);
    s.VmppTMin = m.VmppTMin;
    // Below -100 °C the module takes the project's lowest design temperature.
    s.VocDesignMin = sa.PVModule->Voc_TMin(-9999, design);
    s.VSMax = m.VSMax(design);
    s.VOptInputMax = sa.VAbsMaxArray(true);
  }
  s.OptimizerType = sa.UsesOptimizer() ? sa.OptimizerType : opNone;
  s.NOptSerie = sa.NOptSerie;
  // A controller that charges the battery without a converter ties the string's voltage to the battery's.
  if (const tSystemType kind = sa.SystemType(); kind == stBattery || kind == stPumping) {
    if (const TSysteme* sys = sa.SystemeParent(); sys != nullptr && sys->UsesBattery()) s.VBatteryNom = sys->VNomBatt();
  }
  s.DirectController = sa.Controller != nullptr && !sa.Controller->isMPPT() && !sa.Controller->isDCDC();
  s.NModSerie = sa.NModSerie;
  s.NStringCh = sa.NStringCh;
  s.BiPolarFactor = std::max(sa.BiPolarFactor, 1);
  s.NMPPTInputs = sa.NMPPTInputs();
  s.NInverter = sa.NInverter;
  s.PNomInvAC = s.HasInverter ? sa.PNomInvAC() : 0;
  s.PNomAC_InMPPT = sa.PNomAC_InMPPT;
  s.PNomSizing = sa.PNomSizing;
  s.AreaSizing = sa.AreaSizing;
  s.VInitDegrad = sa.VInitDegrad;
  s.VmppMin_User = sa.VmppMin_User;
  s.VmppMax_User = sa.VmppMax_User;
  s.UsesPlannedPower = sa.UsesPlannedPower();
  s.UsesPlannedArea = sa.UsesPlannedArea();
  s.IsGrid = sa.SystemType() == stGrid;
  s.PNomRatioSizing = GlobalParams().GetVal(pi_PNomRatioSizing, 1.3);
  s.VArrayVBattRatio = GlobalParams().GetVal(pi_VArrayVBattRatio, 1.3);
  return s;
}

int32_t NModuleSizing(const TSizingInputs& s) {
  if (!s.HasModule || s.PNom <= 0) return 1;
  if (s.UsesPlannedPower) return NInt(s.PNomSizing / (s.PNom / 1000));
  if (s.UsesPlannedArea && s.AreaSizing > 0 && s.ModuleAreaEff > 0) return Trunc(s.AreaSizing / s.ModuleAreaEff);
  return 1;
}

int32_t NModSerieMin(const TSizingInputs& s) {
  int32_t a = 1;
  // A negative hottest voltage (a broken model) would never end the count: only a positive one is used.
  if (ConverterUsable(s, s.VmppMin_User) && s.VMppMin > 0 && s.VMppTMax > 0) {
    while (s.VMppMin > a * s.VMppTMax) ++a;
    if (DetailTrace)
      WriteLogMsg("VmppTMax = " + ReStrN(s.VMppTMax, 1) + "\r\nResult = NSerieMin = " + std::to_string(a) +
                      "\r\nUsedConverter.VMppMin = " + ReStrN(s.VMppMin, 1) +
                      "\r\n=> Result*PanneauPV.VmppTMax = " + ReStrN(a * s.VMppTMax, 1),
                  "TSubArray", "NSerieMin", ltDev);
  }
  return a * s.BiPolarFactor;
}

int32_t NModSerieMax(const TSizingInputs& s, int32_t aOption) {
  const int32_t nMin = NModSerieMin(s);
  if (!ConverterUsable(s, s.VmppMax_User)) return nMin;  // already times the bipolar factor
  int32_t n = nMin / s.BiPolarFactor;
  // The highest voltage of one series element: a module's for module strings (with or without sub-module
  // optimizers), an optimizer input's share for strings of optimizers.
  const bool moduleString = s.OptimizerType == opNone || s.OptimizerType == opMaxim;
  const double v = moduleString ? s.VocDesignMin : s.VOptInputMax / std::max(s.NOptSerie, 1);
  const double c = 1 + s.VInitDegrad / 100;
  if (v > 1) n = Trunc(s.VAbsMax / (v * c)) + 1;
  if (aOption & 1) {
    while (n > 0 && n * v * c > s.VAbsMax) --n;
  }
  if ((aOption & 2) && s.VmppTMin > 0) {
    while (n > 0 && n * s.VmppTMin > s.VMPPMax) --n;
  }
  if ((aOption & 4) && s.VSMax > 1) {
    while (n > 0 && s.VSMax < n * v * c) --n;
    // Developer lines reach the log in debug mode only: the text is made only when it will be written.
    if (RuntimeEnv().Debug)
      WriteLogMsg("Array voltage limitation:  VocMax * CorrInit = " + ReStrN(v * c, 1) + " V\r\nPanneauPV.VSMax = " +
                      ReStrN(s.VSMax, 1) + " V\r\nResult = " + std::to_string(n),
                  "TSubArray", "NSerieMax", ltDev);
  }
  if (n <= 0) n = 1;
  if (RuntimeEnv().Debug)
    WriteLogMsg("Final Result = " + std::to_string(n * s.BiPolarFactor), "TSubArray", "NSerieMax", ltDev);
  return n * s.BiPolarFactor;
}

int32_t NModSerieNom(const TSizingInputs& s) {
  int32_t lo = std::max(NModSerieMin(s) / s.BiPolarFactor, 1);
  const int32_t hi = std::max(NModSerieMax(s, 255) / s.BiPolarFactor, 1);
  if (hi < lo) lo = hi;
  int32_t n = NInt(lo + 0.75 * (hi - lo));
  if (s.HasConverter) {
    if (s.VmppNom > 1 && s.VMppOper > 0) n = std::clamp(NInt(s.VmppNom / s.VMppOper), lo, hi);
    if (s.Vmpp_PMax > 1e-9) {
      while (n + 1 < hi && s.Vmpp_PMax > (n + 1) * s.VMppTMax) ++n;
    }
  }
  if (!s.IsGrid && s.VBatteryNom > 0 && s.HasModule && s.DirectController) {
    n = s.VMppOper > 0.1 ? NInt(s.VArrayVBattRatio * s.VBatteryNom / s.VMppOper) : 1;
  }
  n *= s.BiPolarFactor;
  return n == 0 ? 1 : n;
}

bool IsValidNModSerie(const TSizingInputs& s, int32_t aOption) {
  return NModSerieMin(s) <= s.NModSerie && s.NModSerie <= NModSerieMax(s, aOption);
}

bool IsValidNModSerie(const TSubArray& aSubArray, int32_t aOption) {
  const TSizingInputs s = SizingInputsOf(aSubArray);
  if (s.OptimizerType == opNone || s.OptimizerType == opMaxim) return IsValidNModSerie(s, aOption);
  const TOptSizingInputs o = OptSizingInputsOf(aSubArray, OptRuleValuesOf(aSubArray));
  return NOptSerieMin(o) <= aSubArray.NOptSerie && aSubArray.NOptSerie <= NOptSerieMax(o);
}

namespace {

// The yearly irradiance histogram of the sub-array's orientation has been filled: without it no overload loss
// can be evaluated (every count would read as free of loss).
bool HasOrientationHisto(const TSubArray& sa) {
  const TMainArray* array = sa.MainArray();
  if (array == nullptr) return false;
  const THistogramme* h = array->GlobPHisto[static_cast<size_t>(std::clamp<int>(sa.NoOrientation, 1, cNOrientMax))].get();
  return h != nullptr && h->NCan > 0;
}

// The strings a controller's planned power takes, for the developer's log of both limits.
void LogStringsOfPlannedPower(double aPString, double aPNomSizing, int32_t aResult) {
  WriteLogMsg("PNom of one string (acc. to NModSerie) = " + ReStrN(aPString, 2) + " kW\r\nPNomSizing req = " +
                  ReStrN(aPNomSizing, 2) + " kW\r\nResult = " + std::to_string(aResult),
              "TSubArray", "NParallMin", ltDev);
}

}  // namespace

int32_t NModParallMin(const TSizingInputs& s) {
  if (!s.HasModule || s.PNom <= 0) return 1;
  const double p1 = s.PNom * s.NModSerie / 1000;  // kW of one string
  int32_t n = 1;
  if (s.HasInverter) {
    n = std::max(NInt(s.PNomInvAC / p1), s.NMPPTInputs);
  } else if (s.HasConverter) {
    if (s.UsesPlannedPower && s.PNomSizing > 0.001) {
      n = Trunc(0.8 * s.PNomSizing / p1);
    } else if (s.UsesPlannedArea) {
      const double a = s.ModuleAreaEff * s.NModSerie;
      n = a > 1e-5 ? Trunc(0.8 * s.AreaSizing / a) : 1;
    } else {
      n = Trunc(0.8 * s.PNomSizing / p1) + 1;
    }
    LogStringsOfPlannedPower(p1, s.PNomSizing, n);
  }
  return n <= 0 ? 1 : n;
}

namespace {
// The inverters (or MPPT inputs) an AC power asks for: one more than whole units hold, at least one.
int32_t NInverterForPAC(const TSizingInputs& s, double aPAC) {
  int32_t n = s.PNomConv > 0 ? Trunc(aPAC / s.PNomConv) + 1 : 1;
  if (s.PNomAC_InMPPT > 0) n = Trunc(aPAC / s.PNomAC_InMPPT) + 1;
  return std::max(n, 1);
}
}  // namespace

int32_t NInverterForRatio(const TSizingInputs& s, double aPNomRatio) {
  if (!s.HasConverter) return 1;
  double pDC = 0;
  if (s.UsesPlannedPower) {
    pDC = s.PNomSizing;
  } else if (s.UsesPlannedArea && s.HasModule) {
    pDC = NModuleSizing(s) * s.PNom / 1000;
  } else if (s.HasModule) {
    pDC = s.NModSerie * s.NStringCh * s.PNom / 1000;
  }
  const double r = aPNomRatio < 1e-9 ? s.PNomRatioSizing : aPNomRatio;
  return NInverterForPAC(s, pDC / r);
}

int32_t NSerieOpt_SizingReq(const TSizingInputs& s, int32_t aNParall) {
  int32_t n = NModSerieNom(s);
  const int32_t nMod = NModuleSizing(s);
  if (nMod < 2 || aNParall < 1) return n;
  while (aNParall * n < nMod) ++n;
  while (n > 1 && aNParall * n > nMod) --n;
  return std::clamp(n, NModSerieMin(s), std::max(NModSerieMin(s), NModSerieMax(s, 255)));
}

int32_t NModSerieParall_SizingReq(const TSizingInputs& s, double aWNInverter, double aWVmppNom,
                                  int32_t& bNParall) {
  const int32_t s0 = NModSerieNom(s);
  const int32_t nMod = NModuleSizing(s);
  bNParall = std::max(NInt(static_cast<double>(nMod) / s0), 1);
  const int32_t k = s.NMPPTInputs;
  const int32_t nsMax = NModSerieMax(s, 255);
  WriteLogMsg("UsesPlannedPower = " + BoolStr(s.UsesPlannedPower) + ",  PNomSizing = " + ReStrN(s.PNomSizing, 2) +
                  "\r\nUsesPlannedArea = " + BoolStr(s.UsesPlannedArea) + ",  AreaSizing = " +
                  ReStrN(s.AreaSizing, 1) + "\r\n=> NModuleSizing = " + std::to_string(nMod) +
                  ",  lNInvInputs = " + std::to_string(k) + "\r\nModules: NSerieMin = " +
                  std::to_string(NModSerieMin(s)) + ", NSerieNom = " + std::to_string(s0) +
                  ", NSerieMax = " + std::to_string(nsMax) + "\r\nWeights:  WNInverter = " +
                  ReStrN(aWNInverter, 2) + ", WVVmppNom = " + ReStrN(aWVmppNom, 2),
              "TSubArray", "NSerieParallOpt_SizingReq", ltNorm);
  if (nMod <= 1 || s0 <= 1 || (s.OptimizerType != opNone && s.OptimizerType != opMaxim)) return s0;
  double best = 1000;
  int32_t result = s0;
  for (int32_t ns = std::max(s0 - 2, 1); ns <= nsMax; ++ns) {
    const double q = static_cast<double>(nMod) / ns;
    const int32_t np = std::max(s.UsesPlannedArea ? Trunc(q) : NInt(q), 1);
    double err = std::abs(nMod - np * ns);
    if (k > 1) {
      if (err < 1e-9 && np % k != 0) err = 0.3;
      if (np % k == 0) err *= aWNInverter;
      if (np == k) err *= 0.01;
    }
    if (ns == s0) {
      err *= aWVmppNom;
    } else if (std::abs(ns - s0) == 1) {
      err *= 1 - (1 - aWVmppNom) * 0.5;
    }
    if (err < best && (s.BiPolarFactor == 1 || ns % 2 == 0)) {
      bNParall = np;
      best = err;
      result = ns;
    }
    // A line per count tried; developer lines are written in debug mode only, so the text is not made otherwise.
    if (RuntimeEnv().Debug)
      WriteLogMsg("Loop: NSerie = " + std::to_string(ns) + ", NParall = " + std::to_string(np) + ", NModErr = " +
                      ReStrN(err, 2),
                  "TSubArray", "NSerieParallOpt_SizingReq", ltDev);
  }
  // Walk the series count toward the planned total while the residual keeps its sign.
  int32_t last = nMod - bNParall * result;
  int32_t sTry = result;
  for (int i = 0; i < 20 && last != 0; ++i) {
    sTry += last > 0 ? 1 : -1;
    if (sTry < 1) break;
    const int32_t e = nMod - bNParall * sTry;
    // A bipolar array takes its strings in two equal halves: the walk, like the search above, never proposes an odd
    // series count.
    if (std::abs(e) < best && (s.BiPolarFactor == 1 || sTry % 2 == 0)) {
      best = std::abs(e);
      result = sTry;
    }
    if (e == 0 || (e > 0) != (last > 0)) break;
    last = e;
  }
  const int32_t sMin = NModSerieMin(s);
  if (result < sMin) {
    result = sMin;
    bNParall = std::max(NInt(static_cast<double>(nMod) / result), 1);
  }
  WriteLogMsg("OUT: bNSerie (Result) = " + std::to_string(result) + "\r\nbNParall = " + std::to_string(bNParall) +
                  "\r\nErr = " + std::to_string(nMod - bNParall * result) + " modules\r\nNInverter = " +
                  std::to_string(s.NInverter) + "\r\nNParall MOD NInverter = " +
                  std::to_string(s.NInverter > 0 ? bNParall % s.NInverter : 0),
              "TSubArray", "NSerieParallOpt_SizingReq", ltDev);
  return result;
}

int32_t NParallNom_Loss(TSubArray& sa, double aLossAcc) {
  const TSizingInputs in = SizingInputsOf(sa);
  const int32_t m = NModParallMin(in);
  if (sa.SystemType() != stGrid) return m;
  const int32_t kept = sa.NStringCh;
  int32_t s = m;
  const double lim = aLossAcc < 1e-9 ? GlobalParams().GetVal(pi_OverloadLow, 0.2) : aLossAcc;
  if (in.HasModule && sa.Inverter && HasOrientationHisto(sa)) {
    const double pAC = sa.PNomInvAC();
    int32_t d = std::max(m / 30, 1);
    // Coarse steps first, each pass a fifth of the last, until steps of one string.
    while (d > 0) {
      while (s < 3 * m) {
        sa.NStringCh = s;
        if (!(sa.ELossOverLoad(sa.NModSerie * s, pAC, uiPCent) < lim)) break;
        s += d;
      }
      s = std::max(s - d, 1);
      d = d == 1 ? 0 : std::max(d / 5, 1);
    }
  }
  sa.NStringCh = kept;
  if (in.UsesPlannedPower) {
    const int32_t n = NModuleSizing(in);
    while (s >= 2 && std::abs(in.NModSerie * (s - 1) - n) < std::abs(in.NModSerie * s - n)) --s;
  } else if (in.UsesPlannedArea && in.AreaSizing > 0.1) {
    const int32_t n = NModuleSizing(in);
    while (s > 2 && in.NModSerie * s > n) --s;
  }
  return s;
}

int32_t NModParallMax(TSubArray& sa) {
  const TSizingInputs in = SizingInputsOf(sa);
  if (!in.HasModule) return 1;
  int32_t n = 1;
  const tSystemType sys = sa.SystemType();
  if (sys == stGrid) {
    const double high =
        ProjectParamVal(dynamic_cast<const TProjet*>(sa.ProjectParent()), pi_OverloadHigh, 3.0);
    n = std::max(NParallNom_Loss(sa, high), NModParallMin(in));
  } else if ((sys == stBattery || sys == stPumping) && in.PNom > 0) {
    const double p1 = in.PNom * in.NModSerie / 1000;
    if (in.UsesPlannedPower && in.PNomSizing > 1) {
      n = Trunc(1.2 * in.PNomSizing / p1) + 1;
    } else if (in.UsesPlannedArea) {
      const double a = in.ModuleAreaEff * in.NModSerie;
      n = a > 1e-5 ? Trunc(in.AreaSizing / a) : 1;
    } else {
      n = Trunc(1.2 * in.PNomSizing / p1) + 1;
    }
    LogStringsOfPlannedPower(p1, in.PNomSizing, n);
  }
  return n <= 0 ? 1 : n;
}

namespace {

// Switches the program log off for the life of the guard and gives it back its former mode rather than full
// logging (level 3): a log that was already off, by the user or by a caller doing the same around its own work,
// must not come back on when this search ends.
class TLogsOff {
 public:
  TLogsOff() {
    WithGlobalLog([this](TLogFile& log) { fMode = log.Enabled; });
    SetLogMode(2);
  }
  ~TLogsOff() {
    if (fMode >= 0) SetLogMode(fMode);
  }
  TLogsOff(const TLogsOff&) = delete;
  TLogsOff& operator=(const TLogsOff&) = delete;

 private:
  int fMode = -1;
};

// The first element of the grid-inverter database, read as a private object; none when the list is empty or
// the element cannot be read.
std::unique_ptr<TGridInverter> FirstDatabaseInverter() {
  const TLogsOff logsOff;
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec;
  if (TListeObjetsPV* list = DatabaseListOfType(pvGInverter)) {
    if (list->NObjets < 1) {
      list->SetMask();
      list->SetListe();
    }
    if (list->NObjets < 1) return nullptr;
    const int kept = list->NoObjet;
    list->NoObjet = 1;
    rec = LoadObjPV(*list, obj);
    list->NoObjet = kept;
  } else {
    TListeObjetsPV own(nullptr, 0, 0, pvGInverter);
    own.MessVide = false;
    own.SetMask();
    own.SetListe();
    if (own.NObjets < 1) return nullptr;
    own.NoObjet = 1;
    rec = LoadObjPV(own, obj);
  }
  if (rec.HasFatalError() || dynamic_cast<TGridInverter*>(obj.get()) == nullptr) return nullptr;
  std::unique_ptr<TGridInverter> inv(static_cast<TGridInverter*>(obj.release()));
  if (!inv->Converter) return nullptr;
  return inv;
}

// Puts the sub-array's inverter, optimizer use and inverter count back whatever way the search ends.
class TSizingState {
 public:
  explicit TSizingState(TSubArray& aSub)
      : fSub(aSub),
        fInverter(std::move(aSub.Inverter)),
        fUsesOptimizer(aSub.UsesOptimizer()),
        fOptimizerType(aSub.OptimizerType),
        fNInverter(aSub.NInverter) {}
  ~TSizingState() {
    fSub.Inverter = std::move(fInverter);
    fSub.SetCalculBit(sa_bits::kOptimizer, fUsesOptimizer);
    fSub.OptimizerType = fOptimizerType;
    fSub.NInverter = fNInverter;
  }
  TSizingState(const TSizingState&) = delete;
  TSizingState& operator=(const TSizingState&) = delete;
  const TGridInverter* Inverter() const { return fInverter.get(); }

 private:
  TSubArray& fSub;
  std::unique_ptr<TGridInverter> fInverter;
  bool fUsesOptimizer;
  tOptimizerType fOptimizerType;
  int32_t fNInverter;
};

}  // namespace

namespace {

// The search needs a valid module and the yearly irradiance histogram of the sub-array's orientation.
bool CanSearchRatio(const TSubArray& sa) { return sa.IsValidModule() && HasOrientationHisto(sa); }

}  // namespace

double SetPNomRatio_Histo(TSubArray& sa, double aLossLim, const TGridInverter* aGeneric) {
  const double fallback = GlobalParams().GetVal(pi_ArrayOversizing, 1.25);
  if (!CanSearchRatio(sa) || aGeneric == nullptr || !aGeneric->Converter) return fallback;

  const TSizingState saved(sa);
  sa.SetCalculBit(sa_bits::kOptimizer, false);
  sa.OptimizerType = opNone;

  auto inv = std::make_unique<TGridInverter>();
  inv->CopyInst(*aGeneric);
  inv->Converter->Parent = inv.get();
  TConverter& c = *inv->Converter;
  const double p100 = 100 * sa.PVModule->PNom / 1000;  // kW
  if (!std::isfinite(p100) || p100 <= 0) return fallback;
  sa.NInverter = 1;

  // The powers that follow the nominal one keep their ratio to it: the sub-array's inverter's when it has one,
  // else the generic inverter's own.
  const TGridInverter* own = saved.Inverter();
  const TConverter& ref = own != nullptr && own->Converter ? *own->Converter : *aGeneric->Converter;
  const double refPNom = ref.PNomConv > 1e-9 ? ref.PNomConv : 1;
  const double kMaxOut = ref.PMaxOUT / refPNom;
  const double kLim1 = ref.PLim1 / refPNom;
  const double kLimAbs = ref.PLimAbs / refPNom;
  if (own != nullptr && own->Converter) {
    for (const int bit : {kInvBitPNomOverload, kInvBitTempLimit, kInvBitPNomApparent}) {
      const uint32_t mask = 1u << bit;
      inv->Calcul = (inv->Calcul & ~mask) | (own->Calcul & mask);
    }
    c.TPNom = ref.TPNom;
    c.TPMax = ref.TPMax;
    c.TPLim1 = ref.TPLim1;
    c.TPLimAbs = ref.TPLimAbs;
  }
  auto setPNom = [&](double p) {
    c.PNomConv = p;
    c.PThresh = 10 * p;  // W: 1 % of the nominal power
    c.PMaxOUT = kMaxOut * p;
    c.PLim1 = kLim1 * p;
    c.PLimAbs = kLimAbs * p;
    c.SetAutoProfile(0, false);
  };
  setPNom(p100 / 1.1);
  sa.Inverter = std::move(inv);

  double step = 0.01 * c.PNomConv;
  int steps = 0;
  constexpr int kStepsMax = 500;
  // Each pass halves the step: a power the steps cannot narrow (one that lost its precision) ends the search too.
  constexpr int kHalvingsMax = 64;
  for (int halvings = 0; steps < kStepsMax && halvings < kHalvingsMax; ++halvings) {
    while (steps < kStepsMax && c.PNomConv > step &&
           sa.ELossOverLoad(100, c.PNomConv, uiPCent) < aLossLim) {
      setPNom(c.PNomConv - step);
      ++steps;
    }
    setPNom(c.PNomConv + 2 * step);
    step /= 2;
    if (step < 0.005 * c.PNomConv) break;
  }
  const double result = c.PNomConv > 1e-9 ? p100 / c.PNomConv : 1;
  {
    const TLogsOff logsOff;
    sa.Inverter.reset();
  }
  return result;
}

double SetPNomRatio_Histo(TSubArray& sa, double aLossLim) {
  if (!CanSearchRatio(sa)) return GlobalParams().GetVal(pi_ArrayOversizing, 1.25);
  const std::unique_ptr<TGridInverter> generic = FirstDatabaseInverter();
  return SetPNomRatio_Histo(sa, aLossLim, generic.get());
}

int32_t NInverterNom(TSubArray& sa, int32_t aOption, int32_t aNModules, double aLossLoad, double aPNomRatio,
                     const TGridInverter* aGeneric) {
  const TSizingInputs in = SizingInputsOf(sa);
  if (!in.HasConverter) return 1;
  const int32_t option = in.HasModule ? aOption : 0;
  const double lossLoad = aLossLoad < 1e-9 ? 0.5 : aLossLoad;
  double pDC = 0, pAC = 0;
  int32_t nMod = aNModules;
  auto plannedDC = [&] {
    if (in.UsesPlannedPower) return in.PNomSizing;
    if (in.UsesPlannedArea && in.HasModule) return NModuleSizing(in) * in.PNom / 1000;
    return in.HasModule ? sa.PNomPV(0, 0) : 0.0;
  };
  int32_t n = 1;
  switch (option) {
    case 0:
      pDC = plannedDC();
      pAC = pDC / (aPNomRatio < 1e-9 ? in.PNomRatioSizing : aPNomRatio);
      // From the DC power found above (the array's own PNomPV, which counts an optimizer string's modules as
      // they are wired), not from NModSerie x NStringCh as the plain-value form has to.
      n = NInverterForPAC(in, pAC);
      break;
    case 1: {
      double r = aGeneric != nullptr ? SetPNomRatio_Histo(sa, lossLoad, aGeneric) : SetPNomRatio_Histo(sa, lossLoad);
      if (r < 1.2 || r > 1.4) r = GlobalParams().GetVal(pi_PNomRatioSizing, 1.3);
      pDC = plannedDC();
      pAC = pDC / r;
      n = in.PNomAC_InMPPT > 0 ? std::max(Trunc(pAC / in.PNomAC_InMPPT) + 1, 1) : 1;
      break;
    }
    case 2:
    case 3: {
      if (option == 2) nMod = sa.NModSerie * sa.NStringCh;
      pDC = nMod * in.PNom / 1000;
      if (in.PNomAC_InMPPT <= 0 || !std::isfinite(pDC / in.PNomAC_InMPPT)) break;
      // One more than the largest count, up to the array's power plus two inputs, whose overload loss still
      // reaches the limit. The loss falls as inputs are added, so the count is found by halving the interval:
      // some twenty evaluations for an array of any size, where counting down took one per input.
      const auto reaches = [&](int32_t k) { return sa.ELossOverLoad(nMod, k * in.PNomAC_InMPPT, uiPCent) >= lossLoad; };
      int32_t lo = 0, hi = Trunc(pDC / in.PNomAC_InMPPT) + 2;
      if (hi <= 0 || reaches(hi)) {
        lo = std::max(hi, 0);
      } else {
        while (hi - lo > 1) {
          const int32_t mid = lo + (hi - lo) / 2;
          (reaches(mid) ? lo : hi) = mid;
        }
      }
      n = lo + 1;
      break;
    }
    default:
      break;
  }
  if (RuntimeEnv().Debug)
    WriteLogMsg("Option = " + std::to_string(option) +
                    (option == 1 ? ", i.e. acc to PNomSizing or AreaSizing, and  PNomRatio_Histo" : "") +
                    "\r\nUsesPlannedPower = " + (in.UsesPlannedPower ? "True" : "False") +
                    ", UsesPlannedArea = " + (in.UsesPlannedArea ? "True" : "False") +
                    ", PNomDCReq = " + ReStrN(pDC, 3) + " kW\r\nPNomAC_InMPPT = " + ReStrN(in.PNomAC_InMPPT, 3) +
                    ", PNomInvReq = " + ReStrN(pAC, 3) + ", aPNomRatio = " + ReStrN(aPNomRatio, 3) +
                    "\r\naNModules = " + std::to_string(nMod) + ", NModSerie = " + std::to_string(sa.NModSerie) +
                    ", NString = " + std::to_string(sa.NStringCh) + ", Result NInverterNom = " + std::to_string(n),
                "TSubArray", "NInverterNom", ltDev);
  return n;
}

}  // namespace tarvik
