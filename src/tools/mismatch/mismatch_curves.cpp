// The electrical side of the mismatch study: strings built from the module's one-module IV curve, their parallel
// sum at a common voltage, and the loss of that sum against a group whose strings all carry the average
// resistance. A current I through R mΩ drops I × R / 1000 V.
#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "tools/mismatch/mismatch_strings.h"
#include "util/core/log.h"
#include "util/math/statistics.h"

namespace tarvik {

namespace {

// The result curves are filled point by point: their point count is what was filled, whatever the capacity.
constexpr int32_t kMismKeepPts = kPrfOptKeepNPtsEff;
// Section index of the 2.5 mm² wire of the wiring principle case, and the reference string's wire, m.
constexpr int32_t kMismPrincSection = 2;
constexpr double kMismPrincRefLength = 20;

// The module curve with the reverse branch the principle cases of a weaker module need (down to -15 V and up to
// 30 A), or without it. The module's cache knows only irradiance and temperature, so a change of limits makes the
// curve anew.
void MismModuleProfile(TPVModuleShd& bModule, int32_t aNPts, double aGlob, double aTemp, bool aReverse,
                       double& bLimV, double& bLimI) {
  const double limV = aReverse ? -15 : 0, limI = aReverse ? 30 : 0;
  if ((limV != bLimV || limI != bLimI) && bModule.Module_IVProfile) bModule.Module_IVProfile->NPtsEff = 0;
  bLimV = limV;
  bLimI = limI;
  bModule.Npoints = aNPts;
  bModule.SetModule_IVProfile(aGlob, aTemp, 1.0, -2, limV, limI);
}

}  // namespace

TProfile& TMismatchStrings::ClearedCurve(std::unique_ptr<TProfile>& bCurve, int32_t aNPts) {
  if (!bCurve) bCurve = std::make_unique<TProfile>(1, aNPts);
  bCurve->RAZTableC(aNPts);
  return *bCurve;
}

void TMismatchStrings::SetModuleIVProfile(double aGlobRef, double aTempRef) {
  // The principle cases of a weaker module make their own curves with the reverse branch (SetIVPrincipleCurve).
  if (!PVmodule || !PVmodule->IsValidModel()) return;
  MismModuleProfile(*PVmodule, NptsMism, aGlobRef, aTempRef, false, fLastLimV, fLastLimI);
}


double TMismatchStrings::GetPmpp(const TProfile* aProfile, double& bVmpp, double& bImpp) const {
  bVmpp = 0;
  bImpp = 0;
  if (aProfile == nullptr || aProfile->NPtsEff < 2) return 0;
  return const_cast<TProfile*>(aProfile)->MaximumProduit(0.001, bVmpp, bImpp, 3, 0.995, 0.98);
}

void TMismatchStrings::SetIVPrincipleCurve() {
  const int32_t n = NModSerieMism;
  TProfile& mism = ClearedCurve(MismatchIVCurve, NptsMism);
  TProfile& s1 = ClearedCurve(String1IVCurve, NptsMism);
  TProfile& s2 = ClearedCurve(String2IVCurve, NptsMism);
  if (!PVmodule || !PVmodule->IsValidModel()) return;
  const bool weaker = PrincipleMode == mmCurrent || PrincipleMode == mmCurrStr;
  MismModuleProfile(*PVmodule, NptsMism, GlobRef, PrincArrayTempLow, weaker, fLastLimV, fLastLimI);
  int32_t n1 = n;
  double r1 = 0, r2 = 0;
  if (PrincipleMode == mmRWiring) {
    const double r = TWire::SpecResistance(kMismPrincSection, wmCopper);
    r1 = kMismPrincRefLength * r;
    r2 = PrincWirelength * r;
  } else if (PrincipleMode == mmCurrent) {
    n1 = 1;
  } else if (PrincipleMode == mmCurrStr) {
    n1 = n - 1;
  }
  auto fillFromModule = [&](TProfile& bCurve, int32_t aN, double aR) {
    const TProfile& m = *PVmodule->Module_IVProfile;
    const int32_t np = std::min(m.NPtsEff, bCurve.NPtsMax);
    for (int32_t j = 0; j < np; ++j) {
      const TProfilePoint& p = m.Pts[static_cast<size_t>(j)];
      bCurve.Pts[static_cast<size_t>(j)].X = aN * p.X - p.Y * 0.001 * aR;
      bCurve.Pts[static_cast<size_t>(j)].Y = p.Y;
    }
    bCurve.NPtsEff = np;
  };
  const auto capacity = [&](TProfile& bCurve) {
    if (PVmodule->Module_IVProfile->NPtsEff > bCurve.NPtsMax) bCurve.RAZTableC(PVmodule->Module_IVProfile->NPtsEff);
  };
  capacity(s1);
  capacity(s2);
  capacity(mism);
  fillFromModule(s1, n1, r1);
  s1.Compile(kMismKeepPts);
  if (PrincipleMode == mmRWiring) {
    fillFromModule(s2, n, r2);
    s2.Compile(kMismKeepPts);
  } else if (PrincipleMode == mmTArray) {
    MismModuleProfile(*PVmodule, NptsMism, GlobRef, PrincArrayTempLow + PrincArrayTempDiff, false, fLastLimV,
                      fLastLimI);
    capacity(s2);
    fillFromModule(s2, n, 0);
    s2.Compile(kMismKeepPts);
  } else if (weaker) {
    MismModuleProfile(*PVmodule, NptsMism, GlobRef * (1 - PrincCurrentDiff / 100), PrincArrayTempLow, true,
                      fLastLimV, fLastLimI);
    capacity(s2);
    fillFromModule(s2, 1, 0);
    s2.Compile(kMismKeepPts);
    // The two parts in series: voltages summed at equal current.
    PVmodule->AddSerie(&s1, &mism, 1, NptsMism, 0);
    PVmodule->AddSerie(&s2, &mism, 1, NptsMism, 0);
  }
  if (PrincipleMode == mmRWiring || PrincipleMode == mmTArray) {
    // Two strings in parallel at a common voltage: the mean current per string.
    for (int32_t j = 0; j < s1.NPtsEff; ++j) {
      const TProfilePoint& p = s1.Pts[static_cast<size_t>(j)];
      mism.Pts[static_cast<size_t>(j)].X = p.X;
      mism.Pts[static_cast<size_t>(j)].Y = (p.Y + s2.Interpole(p.X, 0)) / 2;
    }
    mism.NPtsEff = s1.NPtsEff;
  }
  mism.Compile(kMismKeepPts);
}

void TMismatchStrings::SetPrincParamCurve() {
  MismParamCurve = std::make_unique<TProfile>(3, 10);
  const double savedLength = PrincWirelength, savedTemp = PrincArrayTempDiff, savedCurrent = PrincCurrentDiff;
  double span = 0, b = 0;
  switch (PrincipleMode) {
    case mmRWiring:
      span = 1000;
      break;
    case mmTArray:
      span = 20;
      b = PVmodule && PVmodule->IsValidModel() ? PVmodule->GetmuVmppPC(GlobRef, PrincArrayTempLow) : 0;
      break;
    case mmCurrent:
    case mmCurrStr:
      span = 40;
      break;
    default:
      break;
  }
  for (int32_t k = 1; k <= 10; ++k) {
    double p = span / 9 * (k - 1);
    if (PrincipleMode == mmRWiring) PrincWirelength = p;
    if (PrincipleMode == mmTArray) PrincArrayTempDiff = b != 0 ? -p / b : 0;
    if (PrincipleMode == mmCurrent || PrincipleMode == mmCurrStr) PrincCurrentDiff = p;
    SetIVPrincipleCurve();
    double v1 = 0, v2 = 0, vm = 0, i = 0;
    const double p1 = GetPmpp(String1IVCurve.get(), v1, i);
    const double p2 = GetPmpp(String2IVCurve.get(), v2, i);
    const double pm = GetPmpp(MismatchIVCurve.get(), vm, i);
    if (PrincipleMode == mmTArray) p = v1 != 0 ? (v1 - v2) * 100 / v1 : 0;
    double loss = 0;
    if (pm > 0) {
      loss = PrincipleMode == mmRWiring || PrincipleMode == mmTArray ? ((p1 + p2) / 2 - pm) * 100 / pm
                                                                     : (p1 + p2 - pm) * 100 / pm;
    }
    MismParamCurve->Pts[static_cast<size_t>(k - 1)].X = p;
    MismParamCurve->Pts[static_cast<size_t>(k - 1)].Y = loss;
  }
  MismParamCurve->NPtsEff = 10;
  MismParamCurve->Compile(kMismKeepPts);
  PrincWirelength = savedLength;
  PrincArrayTempDiff = savedTemp;
  PrincCurrentDiff = savedCurrent;
}

double TMismatchStrings::ResFromVoltageDrop(double aVoltageDrop) const {
  if (!PVmodule || !(PVmodule->Imp > 0) || !(PVmodule->Vmp > 0)) return 0;
  return PVmodule->Vmp * NModSerieMism * aVoltageDrop / 100 * 1000 / PVmodule->Imp;
}

void TMismatchStrings::SetStringsMismDistribution() {
  if (!StringsMismList) StringsMismList = std::make_unique<std::vector<double>>();
  const int32_t n = NStringDistrib;
  const double w = VoltDistribWidth;
  if (MismatchMode == mmGaussianDistrib) {
    GaussDistribValues(n, w, NSigma, StringsMismList.get());
  } else if (MismatchMode == mmVSquareDistrib) {
    StringsMismList->clear();
    // A single string has no spread: it stands at the mean.
    if (n == 1) StringsMismList->push_back(0);
    for (int32_t i = 1; n > 1 && i <= n; ++i) StringsMismList->push_back(2 * w / (n - 1) * (i - 1) - w);
  }
}

void TMismatchStrings::AccumMismatchedString(int32_t aNoInv) {
  const int32_t n = NModSerieMism;
  if (!PVmodule || !PVmodule->Module_IVProfile) return;
  const TProfile& m = *PVmodule->Module_IVProfile;
  const int32_t np = m.NPtsEff;
  TProfile& mism = ClearedCurve(MismatchIVCurve, std::max(NptsMism, np));
  for (int32_t j = 0; j < np; ++j) mism.Pts[static_cast<size_t>(j)].X = n * m.Pts[static_cast<size_t>(j)].X;
  mism.NPtsEff = np;
  // The strings with their resistances, mΩ.
  auto addString = [&](double aR) {
    fStringScratch.RAZTableC(std::max(NptsMism, np));
    for (int32_t j = 0; j < np; ++j) {
      const TProfilePoint& p = m.Pts[static_cast<size_t>(j)];
      fStringScratch.Pts[static_cast<size_t>(j)].X = n * p.X - p.Y * aR / 1000;
      fStringScratch.Pts[static_cast<size_t>(j)].Y = p.Y;
    }
    fStringScratch.NPtsEff = np;
    fStringScratch.Compile(kPrfOptRepairX | kMismKeepPts);
    for (int32_t j = 0; j < np; ++j) {
      TProfilePoint& q = mism.Pts[static_cast<size_t>(j)];
      q.Y += fStringScratch.Interpole(q.X, 0);
    }
  };
  if (MismatchMode == mmRWiring) {
    for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s)
      if (const TModulestring* str = ModuleString(s)) addString(str->Resistance(aNoInv));
  } else if ((MismatchMode == mmGaussianDistrib || MismatchMode == mmVSquareDistrib) && StringsMismList) {
    const int32_t k = std::min(NStringDistrib, static_cast<int32_t>(StringsMismList->size()));
    for (int32_t s = 0; s < k; ++s) addString(ResFromVoltageDrop((*StringsMismList)[static_cast<size_t>(s)]));
  }
  mism.Compile(kMismKeepPts);
}

void TMismatchStrings::SetIVStringsCurve(int32_t aNoInv) {
  SetModuleIVProfile(GlobRef, TempRef);
  TProfile& aver = ClearedCurve(AverageIVCurve, NptsMism);
  TProfile& s1 = ClearedCurve(String1IVCurve, NptsMism);
  TProfile& s2 = ClearedCurve(String2IVCurve, NptsMism);
  if (!PVmodule || !PVmodule->Module_IVProfile) return;
  const TProfile& m = *PVmodule->Module_IVProfile;
  const int32_t np = std::min(m.NPtsEff, NptsMism);
  // A spread shows its strings at + and - its width, the one below the nominal voltage in the place of the string
  // of the largest resistance.
  const bool spread = MismatchMode == mmGaussianDistrib || MismatchMode == mmVSquareDistrib;
  // An input left without strings (more inputs than strings) has no smallest resistance: its start value of
  // 10 Ω is no string's, and its curve shows the string without resistance.
  const bool none = NStringsInv(aNoInv) < 1;
  const double rMax = spread ? ResFromVoltageDrop(VoltDistribWidth) : RWSerieMax(aNoInv);
  const double rMin = spread ? ResFromVoltageDrop(-VoltDistribWidth) : none ? 0 : RWSerieMin(aNoInv);
  const int32_t n = NModSerieMism;
  for (int32_t j = 0; j < np; ++j) {
    const TProfilePoint& p = m.Pts[static_cast<size_t>(j)];
    aver.Pts[static_cast<size_t>(j)] = {n * p.X, p.Y};
    s1.Pts[static_cast<size_t>(j)] = {n * p.X - p.Y * 0.001 * rMax, p.Y};
    s2.Pts[static_cast<size_t>(j)] = {n * p.X - p.Y * 0.001 * rMin, p.Y};
  }
  for (TProfile* c : {&aver, &s1, &s2}) {
    c->NPtsEff = np;
    c->Compile(kMismKeepPts);
  }
}

void TMismatchStrings::SetIVArrayCurves(int32_t aNoInv) {
  SetModuleIVProfile(GlobRef, TempRef);
  TProfile& aver = ClearedCurve(AverageIVCurve, NptsMism);
  TProfile& mism = ClearedCurve(MismatchIVCurve, NptsMism);
  TProfile& s1 = ClearedCurve(String1IVCurve, NptsMism);
  TProfile& s2 = ClearedCurve(String2IVCurve, NptsMism);
  if (!PVmodule || !PVmodule->Module_IVProfile) return;
  int32_t nStr = 0;
  double r = 0;
  StringGroup(aNoInv, nStr, r);
  const TProfile& m = *PVmodule->Module_IVProfile;
  const int32_t np = std::min(m.NPtsEff, NptsMism);
  for (int32_t j = 0; j < np; ++j) {
    const TProfilePoint& p = m.Pts[static_cast<size_t>(j)];
    const double v = NModSerieMism * p.X, i = nStr * p.Y;
    aver.Pts[static_cast<size_t>(j)] = {nStr > 0 ? v - i * 0.001 * r / nStr : v, i};
    mism.Pts[static_cast<size_t>(j)] = {v, i};
    s1.Pts[static_cast<size_t>(j)] = {v, i};
    s2.Pts[static_cast<size_t>(j)] = {v, i};
  }
  for (TProfile* c : {&aver, &mism, &s1, &s2}) c->NPtsEff = np;
  AccumMismatchedString(aNoInv);
  aver.Compile(kMismKeepPts);
  MismatchIVCurve->Compile(kMismKeepPts);
  s1.Compile(kPrfOptRepairX | kMismKeepPts);
  s2.Compile(kPrfOptRepairX | kMismKeepPts);
}

double TMismatchStrings::CalculMismatchLoss(int32_t aNoInv, double aGlobInc) {
  if (!PVmodule || !PVmodule->IsValidModel()) return 0;
  MismModuleProfile(*PVmodule, NptsMism, aGlobInc, TempRef, false, fLastLimV, fLastLimI);
  TProfile& aver = ClearedCurve(AverageIVCurve, NptsMism);
  const int32_t noInv = aNoInv;
  int32_t nStr = 0;
  double r = 0;
  StringGroup(noInv, nStr, r);
  // A single string has no mismatch, but its reference curve is still made: its ohmic loss (GetAverageLoss)
  // is read from it.
  if (nStr < 1 || !PVmodule->Module_IVProfile) return 0;
  const TProfile& m = *PVmodule->Module_IVProfile;
  const int32_t np = m.NPtsEff;
  aver.RAZTableC(std::max(NptsMism, np));
  for (int32_t j = 0; j < np; ++j) {
    const TProfilePoint& p = m.Pts[static_cast<size_t>(j)];
    const double i = nStr * p.Y;
    aver.Pts[static_cast<size_t>(j)] = {NModSerieMism * p.X - i * 0.001 * r / nStr, i};
  }
  aver.NPtsEff = np;
  aver.Compile(kMismKeepPts);
  if (nStr < 2) return 0;
  double v = 0, i = 0;
  const double pa = GetPmpp(&aver, v, i);
  // The sum is of the input asked, as its reference is: a table row of another input than the selected one
  // compares that input's strings with their own mean.
  AccumMismatchedString(noInv);
  const double pm = GetPmpp(MismatchIVCurve.get(), v, i);
  return pa > 0 ? (pa - pm) * 100 / pa : 0;
}

double TMismatchStrings::GetAverageLoss(int32_t aNoInv) {
  if (!PVmodule || !PVmodule->Module_IVProfile) return 0;
  double v = 0, i = 0;
  const double pMod = GetPmpp(PVmodule->Module_IVProfile.get(), v, i);
  // The strings of the reference curve: in the distribution modes they are the specified ones, not the input's.
  int32_t nStr = 0;
  double r = 0;
  StringGroup(aNoInv, nStr, r);
  const double pRef = pMod * NModSerieMism * nStr;
  return pRef > 0 ? (pRef - GetPmpp(AverageIVCurve.get(), v, i)) * 100 / pRef : 0;
}

void TMismatchStrings::StringGroup(int32_t aNoInv, int32_t& bNStrings, double& bRAver) const {
  bNStrings = 0;
  bRAver = 0;
  if (MismatchMode == mmRWiring) {
    bNStrings = NStringsInv(aNoInv);
    bRAver = RWSerieAver(aNoInv);
  } else if (MismatchMode == mmGaussianDistrib || MismatchMode == mmVSquareDistrib) {
    // The strings summed are those of the deviation list: a reference of more strings than the sum holds (a list
    // not made yet, or made for fewer strings) would pass their absence off as a loss.
    const int32_t listed = StringsMismList ? static_cast<int32_t>(StringsMismList->size()) : 0;
    bNStrings = std::min(NStringDistrib, listed);
  }
}

double TMismatchStrings::DistribOrWiringLoss(int32_t aNoInv, double aGlobInc) {
  if (MismatchMode == mmRWiring) return CalculMismatchLoss(aNoInv, aGlobInc);
  if (MismatchMode == mmGaussianDistrib || MismatchMode == mmVSquareDistrib) {
    // The distribution is of the studied sub-array's strings: neither the study nor the array's selection moves
    // to another sub-array for it.
    SetStringsMismDistribution();
    return CalculMismatchLoss(aNoInv, aGlobInc);
  }
  return 0;
}

double TMismatchStrings::GetMismatchLossExt(TMismMode aMismMode, int32_t aNoInv, int32_t aNStrings, double aGlobInc,
                                            double aVoltDistribWidth, double aNSigma) {
  const TMismMode savedMode = MismatchMode;
  const int32_t savedN = NStringDistrib;
  const double savedWidth = VoltDistribWidth, savedSigma = NSigma;
  // The deviation list belongs to the study's own settings: what is computed here leaves it as it was.
  std::unique_ptr<std::vector<double>> savedList;
  if (StringsMismList) savedList = std::make_unique<std::vector<double>>(*StringsMismList);
  MismatchMode = aMismMode;
  NStringDistrib = aNStrings;
  VoltDistribWidth = aVoltDistribWidth;
  NSigma = aNSigma;
  const double loss = DistribOrWiringLoss(aNoInv, aGlobInc);
  MismatchMode = savedMode;
  NStringDistrib = savedN;
  VoltDistribWidth = savedWidth;
  NSigma = savedSigma;
  if (savedList) StringsMismList = std::move(savedList);
  return loss;
}

std::unique_ptr<TProfile> TMismatchStrings::GetParamCurve(TMismMode aMismMode, int32_t aNoInv, int32_t aNStrings) {
  auto c = std::make_unique<TProfile>(3, 20);
  int32_t k = 0;
  auto add = [&](double x, double y) {
    c->Pts[static_cast<size_t>(k)].X = x;
    c->Pts[static_cast<size_t>(k)].Y = y;
    ++k;
  };
  if (aMismMode == mmRWiring) {
    add(0, 0);
    for (int g = 200; g <= 1000; g += 200) add(g, GetMismatchLossExt(aMismMode, aNoInv, 1, g, 0, 3.0));
  } else if (aMismMode == mmGaussianDistrib || aMismMode == mmVSquareDistrib) {
    add(0, 0);
    for (int w = 1; w <= 11; ++w) add(0.5 * w, GetMismatchLossExt(aMismMode, 1, aNStrings, 1000, 0.5 * w, 3.0));
  }
  c->NPtsEff = k;
  c->Compile(kPrfOptSortUnique | kPrfOptElimNullXNotFirst | kMismKeepPts);
  std::string text;
  for (int32_t j = 0; j < c->NPtsEff; ++j)
    text += " (" + std::to_string(c->Pts[static_cast<size_t>(j)].X) + "; " +
            std::to_string(c->Pts[static_cast<size_t>(j)].Y) + ")";
  WriteLogMsg("Param Curve =" + text, "TMismatchStrings", "GetParamCurve", ltDev);
  return c;
}

}  // namespace tarvik
