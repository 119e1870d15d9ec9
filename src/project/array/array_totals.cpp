// Totals of the array over its sub-arrays: counts of modules, strings, inverters and inputs, nominal powers and
// areas, power-weighted means, yield estimates, and the array power in each irradiance class of an orientation.
#include <algorithm>
#include <cmath>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

// The count is a real because a sub-array can hold a fraction of an inverter. SolarEdge and Huawei
// sub-arrays are left out of the loop, as their inverters are added once from the lists of the
// whole array; counting them in both places would double them.
double TMainArray::NInverterTot() const {
  double n = 0;
  for (const auto& sa : fSubArrays)
    if (!sa->IsSolarEdge() && !sa->IsHuawei()) n += sa->NInverterTot();
  if (HasSolarEdge() && SEInverterList) n += SEInverterList->NInverters();
  if (HasHuawei(3) > 0 && HWInverterList) n += HWInverterList->NInverters();
  return n;
}

// Rounds up unless the excess over a whole number is very small: 2.1 becomes 3.05 and gives 3,
// while 2.04 becomes 2.99 and gives 2.
int32_t TMainArray::NInverterTotI() const { return static_cast<int32_t>(std::trunc(NInverterTot() + 0.95)); }

int32_t TMainArray::NOptimizer() const {
  if (!UsesOptimizer()) return 0;
  int32_t n = 0;
  for (const auto& sa : fSubArrays) n += sa->NOptimizer();
  return n;
}

int32_t TMainArray::NMPPTInputs() const {
  double se = 0;
  int32_t n = 0;
  for (const auto& sa : fSubArrays) {
    if (sa->IsSolarEdge()) {
      const double conv = sa->PNomConvInv();
      // Inputs count in the proportion PNomAC_InMPPT / PNomConvInv: 2 inputs at a ratio of one
      // half add 1. The parts are summed as reals and rounded once at the end, so that small ones
      // are not lost one by one.
      if (conv > 1e-9) se += sa->NMPPTInputs() * sa->PNomAC_InMPPT / conv;
    } else if (sa->IsHuawei()) {
      n += HWInverterList->NMPPTPerSubArray(sa->SubArrayID);
    } else {
      n += sa->NMPPTInputs();
    }
  }
  return n + static_cast<int32_t>(std::nearbyint(se));
}

int32_t TMainArray::NSubArraysWithInverter(int32_t aOpt, const std::string& aNomFInverter) const {
  int32_t n = 0;
  for (const auto& sa : fSubArrays) {
    // Bit 0 of aOpt restricts the count to sub-arrays with multi-MPPT; the other bits are not
    // looked at.
    if ((aOpt & 1) != 0 && !sa->UsesMultiMPPT()) continue;
    if (SameStrOpt(aNomFInverter, sa->NomFInverter, 15)) ++n;
  }
  return n;
}

// Orientation 0 stands for the whole array. A mixed sub-array covers two consecutive orientations:
// with NoOrientation 1, its part 1 counts for orientation 1 and its part 2 for orientation 2.
int32_t TMainArray::NModuleTot(int32_t aNoOrient) const {
  int32_t n = 0;
  for (const auto& sa : fSubArrays) {
    if (aNoOrient == 0) n += sa->NModuleTot(0);
    else if (sa->IsMixedOrientation()) {
      if (aNoOrient == sa->NoOrientation) n += sa->NModuleTot(1);
      else if (aNoOrient == sa->NoOrientation + 1) n += sa->NModuleTot(2);
    } else if (aNoOrient == sa->NoOrientation) {
      n += sa->NModuleTot(0);
    }
  }
  return n;
}

int32_t TMainArray::NStringTot() const {
  int32_t n = 0;
  for (const auto& sa : fSubArrays) n += sa->NStringCh;
  return n;
}

// Strings are numbered from 1 through the sub-arrays in order. With 10 strings in sub-array 1 and
// 4 on each input of sub-array 2, input 3 of sub-array 2 begins at 1 + 10 + 4 + 4 = 19. An aNoMPPT
// beyond the last input adds no more than the inputs that exist.
int32_t TMainArray::NoStringBeg(int32_t aNoSubArray, int32_t aNoMPPT) const {
  int32_t r = 1;
  for (int32_t pos = 1; pos <= NSubArrays(); ++pos) {
    const TSubArray* sa = SubArray(pos);
    if (pos < aNoSubArray) {
      r += sa->NStringCh;
    } else if (pos == aNoSubArray) {
      const bool multi = sa->UsesMultiMPPT();
      const int32_t u = multi ? sa->NInvMPPT : sa->NInverter;
      for (int32_t i = 1; i <= u && i < aNoMPPT; ++i) r += sa->NStringPerInverter(i, multi, isAlternate);
    }
  }
  WriteLogMsg("aNoSubArray = " + std::to_string(aNoSubArray) + ", aNoInverter = " + std::to_string(aNoMPPT) +
                  ", Result NoString = " + std::to_string(r),
              "TMainArray", "NoStringBeg SA", ltDev);
  return r;
}

double TMainArray::PNomRef() const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->PNomRef();
  return s;
}

double TMainArray::PNomInvAC() const {
  double s = 0;
  bool se = false;
  for (const auto& sa : fSubArrays) {
    // Only noted here: SEInverterList gives one total for all the SolarEdge sub-arrays, added once
    // after the loop.
    if (sa->IsSolarEdge()) se = true;
    else s += sa->PNomInvAC();
  }
  if (se && SEInverterList) s += SEInverterList->PNomInvTot();
  return s;
}

// One SolarEdge or multi-MPPT sub-array makes the whole result 0, not just its own part, so a
// caller must read 0 as no value for the array. Otherwise inverters with a nominal overload count
// with PMaxOUT, the others with their nominal AC power.
double TMainArray::PMaxOut() const {
  if (SystemType() != stGrid) return 0;
  double s = 0;
  for (const auto& sa : fSubArrays) {
    if (sa->IsSolarEdge() || sa->UsesMultiMPPT()) return 0;
    if (sa->Inverter && sa->Inverter->HasPnomOverload() && sa->Inverter->Converter)
      s += sa->Inverter->Converter->PMaxOUT * sa->NInverter;
    else
      s += sa->PNomInvAC();
  }
  return s;
}

double TMainArray::PNomInvDC() const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->PNomInvDC();
  return s;
}

double TMainArray::ModulesArea(int32_t aNoOrient) const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->ModulesArea(aNoOrient);
  return s;
}

double TMainArray::CellsArea() const {
  double s = 0;
  for (const auto& sa : fSubArrays) {
    const double a = sa->CellsArea();
    // One sub-array without a cell area voids the total, since a partial sum would pass for the
    // area of the whole array.
    if (a < 1e-9) return 0;
    s += a;
  }
  return s;
}

double TMainArray::RSCablageGlob(bool aPC) const {
  if (!aPC) {
    // The resistances in parallel, each at least 0.1 mOhm. Only an array without sub-arrays takes 10 mOhm: a
    // floor on the sum of conductances would cap every array at 10 mOhm.
    double g = 0;
    // Two sub-arrays of 20 mOhm give g = 0.05 + 0.05 = 0.1, hence 10 mOhm.
    for (const auto& sa : fSubArrays) g += 1 / std::max(sa->RSCablageCh, 0.1);
    return g > 0 ? 1 / g : 10;
  }
  double d = 0;
  // A harmonic mean weighted by nominal power: equal powers of 100 at resistances of 10 and 20
  // give d = 10 + 5 = 15 and a result of 200 / 15 = 13.3.
  for (const auto& sa : fSubArrays) d += sa->PNomPV(0, 0) / std::max(sa->RSCablageGlob(true), 0.1);
  return d > 1e-9 ? PNomPV(0, 0) / d : 0;
}

double TMainArray::muPmppGlob(double aTemp) const {
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    // Skipped before the weight is added, so that a sub-array without a module does not pull the
    // mean towards 0.
    if (!sa->PVModule) continue;
    const double p = sa->PNomPV(0, 0);
    s += p * sa->PVModule->CalculmuPMax(1000, 25, aTemp);
    w += p;
  }
  return w > 1e-9 ? s / w : 0;
}

double TMainArray::GetCellWidth() const {
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    if (!sa->PVModule) continue;
    const double cell = sa->PVModule->CellHeight(moUndef);
    // An unknown or negligible cell size is left out of both sums; the mean covers only the
    // modules that give one.
    if (cell <= 0.01) continue;
    const double p = sa->PNomPV(0, 0);
    s += cell * p;
    w += p;
  }
  return w > 0 ? s / w : 0;
}

// Mean weighted by nominal power: 300 kW with 20 modules in series and 100 kW with 16 give (6000 +
// 1600) / 400 = 19.
double TMainArray::NSerieAver(int32_t /*aOption*/) const {
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    const double p = sa->PNomPV(0, 0);
    s += p * sa->NModSerie;
    w += p;
  }
  return w > 1e-9 ? s / w : 0;
}

double TMainArray::NStringAver(int32_t /*aOption*/) const {
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    const double p = sa->PNomPV(0, 0);
    // The floor of 1 keeps a sub-array without inverters from dividing by zero; its strings then
    // count as if on one inverter.
    s += p * sa->NStringCh / std::max(sa->GetNInverterDlg(), 1.0);
    w += p;
  }
  return w > 1e-9 ? s / w : 0;
}

double TMainArray::OptIN_NModSerieAver() const {
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    if (sa->OptimizerType == opNone || sa->OptimizerType == opMaxim) continue;
    // For opAmptStr the modules in series are the sum of two effective counts, chosen by bits 4
    // and 5 of the option; the other kinds have one count.
    const double count = sa->OptimizerType == opAmptStr
                             ? sa->OptIN_NModSerieEff(1, 1 << 4) + sa->OptIN_NModSerieEff(1, 1 << 5)
                             : sa->OptIN_NModSerie;
    const double p = sa->PNomPV(0, 0);
    s += p * count;
    w += p;
  }
  return w > 0.1 ? s / w : 0;
}

double TMainArray::PmppOperCh(double GOper, double TOper, int32_t /*aNModules*/) const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->PmppOperCh(GOper, TOper, 0);
  return s;
}

double TMainArray::EArrayYear(int32_t /*aNModules*/) const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->EArrayYear(0);
  return s;
}

double TMainArray::PACOperCh(double GOper, double TOper) const {
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->PACOperCh(GOper, TOper);
  return s;
}

double TMainArray::ELossOverLoad(int32_t /*aNModules*/, double aPNomAC, tUnitIdent aUnit) {
  double loss = 0;
  for (auto& sa : fSubArrays) loss += sa->ELossOverLoad(sa->NModuleTot(0), aPNomAC, uikWh);
  // The percentage refers to the yearly energy of the whole array, with a floor of 0.1 against
  // division by zero. Any unit other than uiPCent returns the sum that was asked for in uikWh.
  if (aUnit == uiPCent) return 100 * loss / std::max(EArrayYear(0), 0.1);
  return loss;
}

// Fills the power of each irradiance class in the histogram shared by the sub-arrays of one
// orientation. Values are assigned, not added, so a later call for the same orientation replaces
// them. The returned record is empty on every path, also when nothing could be computed.
tErrorRec TMainArray::FillPArrayHisto(int32_t aNoSubArray, int32_t aNModules) {
  const TSubArray* s = SubArray(aNoSubArray);
  if (s == nullptr || !s->PVModule) return {};
  // Orientations outside the range, such as 0 or -1, are brought to the nearest valid histogram
  // index.
  const size_t n = static_cast<size_t>(std::clamp<int>(s->NoOrientation, 1, cNOrientMax));
  if (aNModules == 0) aNModules = s->NModuleTot(0);
  // AC power is computed only for the complete sub-array, because the inverter count behind the
  // scale below belongs to all its modules.
  const bool whole = aNModules == s->NModuleTot(0) && s->Inverter && s->Inverter->Converter && s->NInvMPPT > 0;
  // Scales the power of the sub-array to one inverter and back: with NbMPPT 2 and NInvMPPT 4, a is
  // 0.5, so 200 kW enters the converter model as 100 kW and its output is doubled.
  const double a = whole ? static_cast<double>(s->Inverter->NbMPPT) / s->NInvMPPT : 1.0;
  THistogramme* h = GlobPHisto[n].get();
  if (h == nullptr || h->NCan <= 0) return {};
  const size_t nCan = static_cast<size_t>(h->NCan);
  if (h->AccumPDC.size() < nCan) h->AccumPDC.resize(nCan, 0.0);
  if (whole && h->AccumPAC.size() < nCan) h->AccumPAC.resize(nCan, 0.0);
  WriteLogMsg("After creation\r\nlNoOrient = " + std::to_string(n) + ", lGlopPHisto = " + PointerStr(h) +
                  ", lGlobPHisto.NCan = " + std::to_string(h->NCan) + ", AccumPDC = " + PointerStr(h->AccumPDC.data()),
              "TMainArray", "FillPArrayHisto", ltDev);
  // Drops the empty classes at the top, so that c is the last class with content; with fewer than
  // 6 left nothing is computed.
  size_t c = nCan;
  while (c > 1 && h->Accum[c - 1] < 1e-9) --c;
  if (c < 6) return {};
  for (size_t k = 1; k <= c; ++k) {
    // The irradiance at the middle of the class: with XInf 0 and XPas 20, class 1 gives 10 and
    // class 2 gives 30.
    const double g = h->XInf + h->XPas * (static_cast<double>(k) - 0.5);
    const double ta = h->AccumA.size() >= k ? h->AccumA[k - 1] : 20.0;
    const double tm = s->PVModule->TempModule(g, ta, KTh, 1.5, KThVent);
    h->AccumPDC[k - 1] = s->PmppOperCh(g, tm, aNModules);
    if (whole)
      h->AccumPAC[k - 1] =
          s->Inverter->Converter->POutBrute(h->AccumPDC[k - 1] * 1000 * a, clNone, 0, 0) / (a * 1000);
  }
  if (DetailTrace)
    for (size_t k = 1; k <= c; ++k) {
      std::string line = "NoBin = " + ReStr(static_cast<double>(k), 2, 0) +
                         ", GlobInc =" + ReStr(h->XInf + h->XPas * (static_cast<double>(k) - 0.5), 5, 1) +
                         ", Accum =" + ReStr(h->Accum[k - 1], 6, 3) + ", AccumPDC =" + ReStr(h->AccumPDC[k - 1], 6, 3);
      if (!h->AccumPAC.empty()) line += ", AccumPAC =" + ReStr(h->AccumPAC[k - 1], 6, 3);
      if (k > 1) line += ReStr(h->AccumPDC[k - 1] - h->AccumPDC[k - 2], 6, 3) + " kW";
      WriteLogMsg(line, "TMainArray", "FillPArrayHisto", ltDev);
    }
  return {};
}

}  // namespace tarvik
