// The curves every shaded string is assembled from, for one set of conditions: a lit and a shaded cell from the
// module's one-diode model, the sub-module under one bypass diode for each shading level (its lit cells and its
// shaded cells in series, both with a parabolic reverse branch, behind the diode), the whole module, twin modules
// of half-cells, and the module scaled to an array. Each curve is kept while the conditions stay within a small
// tolerance.
#include <algorithm>
#include <cmath>
#include <exception>

#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
const std::string kModCaller_ShadedCell = "SetShadedCell_IVProfile";
const std::string kModCaller_Module = "SetModule_IVProfile";
const std::string kStepSub = "SetShdSubModules_IVProfile";
const std::string kStepMaximShd = "SetMaxim_IVProfile, shaded";
const std::string kStepMaximUn = "SetMaxim_IVProfile, Not shaded";
// Lowest voltage of the reverse branch of a string of cells, V.
constexpr double kModRevLimit = -40;
// The highest current of the module curve's reverse segment, A.
constexpr double kModRevCurrent = 30;

void ModPrependContext(tErrorRec& rec, const std::string& aStep) {
  if (rec.HasErrorOrWarning()) rec.EContext = aStep + "\r\n" + rec.EContext;
}
}  // namespace

tErrorRec TPVModuleShd::SetCell_IVProfile(double aGlob, double aTemp, double aSpectrCorr, double aLimV) {
  if (!Cell_IVProfile) Cell_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& p = *Cell_IVProfile;
  // The cells keep keys of their own: sharing the module curve's would let a cell made at other conditions pass
  // for one made at the module's.
  if (p.NPtsEff > 2 && std::fabs(aGlob - fCellGlob) <= 1 && std::fabs(aTemp - fCellTemp) <= 1) return {};
  if (p.NPtsMax < Npoints) p.SetCapacity(Npoints);
  const tErrorRec res = IVProfile(aGlob, aTemp, aSpectrCorr, p, true, true, aLimV, 3 * ISC, kModCaller_ShadedCell);
  fCellGlob = aGlob;
  fCellTemp = aTemp;
  return res;
}

tErrorRec TPVModuleShd::SetShadedCell_IVProfile(double aDiff, double aTemp, double aSpectrCorr, double aLimV) {
  if (!ShadedCell_IVProfile) ShadedCell_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& p = *ShadedCell_IVProfile;
  tErrorRec res;
  if (!(p.NPtsEff > 2 && std::fabs(aDiff - DiffPrfCell) <= 0.5 && std::fabs(aTemp - fShadedCellTemp) <= 0.5)) {
    if (p.NPtsMax < Npoints) p.SetCapacity(Npoints);
    res = IVProfile(aDiff, aTemp, aSpectrCorr, p, true, true, aLimV, 3 * ISC, kModCaller_ShadedCell);
    if (res.HasErrorOrWarning()) res.EContext = kModCaller_ShadedCell;
  }
  // The shaded cell's temperature is its own key: the module curve's (TempPrf) stays what that curve was made at.
  DiffPrfCell = aDiff;
  fShadedCellTemp = aTemp;
  return res;
}

tErrorRec TPVModuleShd::SetShdSubModule_IVProfile(double aGlob, double aDiff, double aTemp, double aSpectrCorr,
                                                  int32_t /*aNDiode*/, int32_t aNoPrfShd) {
  try {
    tErrorRec res;
    const int32_t nCelSub = NCelSub();
    int32_t nShd = 0, entry = 0;
    if (aNoPrfShd < 0) {
      nShd = std::min(-aNoPrfShd, nCelSub);
      entry = 1;
    } else {
      entry = std::min<int32_t>(aNoPrfShd, kNShdLevels - 1);
      nShd = NCellsShd(entry);
    }
    const int32_t nUn = nCelSub - nShd;
    TProfile& lit = fLitString;
    TProfile& shd = fShdString;
    if (nUn > 0) {
      res = SetCell_IVProfile(aGlob, aTemp, aSpectrCorr, kModRevLimit);
      lit.CopyInst(Cell_IVProfile.get());
      lit.MultTableC(nUn, 1, 0);
      SetRevCurve(&lit, kModRevLimit);
    }
    if (res.HasNoErrorOrWarning() && nShd > 0) {
      res = SetShadedCell_IVProfile(aDiff, aTemp, aSpectrCorr, kModRevLimit);
      shd.CopyInst(ShadedCell_IVProfile.get());
      shd.MultTableC(nShd, 1, 0);
      SetRevCurve(&shd, kModRevLimit);
    }
    std::unique_ptr<TProfile>& target = ShdSubModule_IVProfile[static_cast<size_t>(entry)];
    if (!target) target = std::make_unique<TProfile>(1, Npoints);
    if (nShd == 0) {
      target->CopyInst(&lit);
      SetDiodePrf(target.get());
    } else if (nUn > 0) {
      // The lit cells become the sum; the shaded ones are added with a diode segment of the whole sub-module.
      res = AddSerie(&shd, &lit, 1, 0, 1);
      target->CopyInst(&lit);
    } else {
      target->CopyInst(&shd);
      SetDiodePrf(target.get());
    }
    return res;
  } catch (const std::exception& e) {
    // The caller gets the exception; the log keeps where the curve failed.
    ShowWarning(e.what(), "TPanneauPV.SetShdSubModule_IVProfile");
    throw;
  }
}

tErrorRec TPVModuleShd::SetShdSubModules_IVProfile(double aGlob, double aDiff, double aTemp, double aSpectrCorr,
                                                   int32_t aNDiode) {
  tErrorRec res;
  const int32_t savedNCelP = NCelP;
  // Outside twin layouts each cell carries the whole module current.
  if (!IsTwinLayout()) NCelP = 1;
  for (int32_t k = 0; k < kNShdLevels; ++k) {
    res = SetShdSubModule_IVProfile(aGlob, aDiff, aTemp, aSpectrCorr, aNDiode, k);
    if (res.HasErrorOrWarning()) res.EContext = "SetShdSubModules_IVProfile, NoPrf = " + IntStr(k);
  }
  NCelP = savedNCelP;
  return res;
}

tErrorRec TPVModuleShd::SetModule_IVProfile(double aGlob, double aTemp, double aSpectrCorr, int32_t aNDiode,
                                            double aLimV, double aLimI) {
  tErrorRec res;
  if (!Module_IVProfile) Module_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& p = *Module_IVProfile;
  if (p.NPtsEff > 2 && std::fabs(aGlob - GlobPrf) <= 1 && std::fabs(aTemp - TempPrf) <= 1) return res;
  const int32_t savedNDiode = NDiode;
  if (aNDiode == -1)
    NDiode = 0;
  else if (aNDiode != -2)
    NDiode = aNDiode;
  const bool segRev = aNDiode != 0 && (aLimV < -1e-9 || aLimI >= 1e-9);
  if (p.NPtsMax < Npoints) p.SetCapacity(Npoints);
  res = IVProfile(aGlob, aTemp, aSpectrCorr, p, segRev, false, aLimV, aLimI, kModCaller_Module);
  NDiode = savedNDiode;
  // The maximum power point without spectral correction, nothing below 10 W/m² (the module's summary rule).
  const TMppPoint mpp = aGlob >= 10 && IsValidModel() ? MppPoint(aGlob, aTemp, 1.0, 1e-5) : TMppPoint{};
  IMax = mpp.I;
  VMax = mpp.V;
  PMax = mpp.P;
  VmppPrf = mpp.V;
  ImppPrf = mpp.I;
  PmppPrf = mpp.P;
  VocPrf = CaractV(aGlob, aTemp, 0, aSpectrCorr, 1e-5);
  IscPrf = CaractI(aGlob, aTemp, 0, aSpectrCorr, 1e-6);
  GlobPrf = res.HasErrorOrWarning() ? 0 : aGlob;
  TempPrf = aTemp;
  return res;
}

tErrorRec TPVModuleShd::SetMain_IVProfiles(double aGlob, double aDiff, double aTemp, double aSpctlCorr,
                                           tModShdUse /*aModShdUse*/) {
  tErrorRec res;
  PMax = MppPoint(aGlob, aTemp, aSpctlCorr, 1e-5).P;
  const bool cached = Module_IVProfile && Module_IVProfile->NPtsEff > 2 && std::fabs(aGlob - GlobPrfSub) <= 0.5 &&
                      std::fabs(aDiff - DiffPrfSub) <= 0.5 && std::fabs(aTemp - TempPrf) <= 0.5;
  if (!cached) {
    ClearProfiles();
    const std::string* step = &kModCaller_Module;
    res = SetModule_IVProfile(aGlob, aTemp, aSpctlCorr, NDiode, kModRevLimit, kModRevCurrent);
    if (Cell_IVProfile) Cell_IVProfile->RAZTableC(0);
    if (ShadedCell_IVProfile) ShadedCell_IVProfile->RAZTableC(0);
    if (res.HasNoErrorOrWarning()) {
      step = &kStepSub;
      res = SetShdSubModules_IVProfile(aGlob, aDiff, aTemp, aSpctlCorr, NDiode);
    }
    TOptimizer* opt = OptimizerLink.Optimizer;
    if (OptimizerLink.OptimizerType == opMaxim && opt != nullptr && res.HasNoErrorOrWarning()) {
      // Entries 2 and 3 become the outputs of the sub-module optimizers, from the lit and the half-shaded
      // sub-module; the shaded one is made first, while entry 2 still holds its input.
      TProfile* in2 = ShdSubModuleProfile(2);
      TProfile* in0 = ShdSubModuleProfile(0);
      step = &kStepMaximShd;
      fTwinHalf.CopyInst(in2);
      res = opt->SetMaxim_IVProfile(2, kModRevCurrent, &fTwinHalf, *ShdSubModule_IVProfile[3]);
      if (res.HasNoErrorOrWarning()) {
        step = &kStepMaximUn;
        fTwinHalf.CopyInst(in0);
        res = opt->SetMaxim_IVProfile(0, kModRevCurrent, &fTwinHalf, *ShdSubModule_IVProfile[2]);
      }
      ShdSubModule_IVProfile[4]->RAZTableC(0);
    }
    ModPrependContext(res, *step);
    PMax = MppPoint(aGlob, aTemp, 1.0, 1e-5).P;
    if (res.HasNoErrorOrWarning()) {
      GlobPrfSub = aGlob;
      DiffPrfSub = aDiff;
      TempPrf = aTemp;
    }
  }
  if (ConfigLists) std::fill(ConfigLists->ShdModules_NInConfig.begin(), ConfigLists->ShdModules_NInConfig.end(), 0);
  if (ShdString_IVProfile) ShdString_IVProfile->RAZTableC(0);
  if (ShdArray_IVProfile) ShdArray_IVProfile->RAZTableC(0);
  return res;
}

tErrorRec TPVModuleShd::SetTwinModule_IVProfile(uint64_t aSubModShadedState, TProfile* aProfileRes) {
  tErrorRec res;
  if (aProfileRes == nullptr) return res;
  aProfileRes->RAZTableC(0);
  const int32_t nDiode = std::max<int32_t>(NDiode, 1);
  TProfile& pair = fTwinPair;
  for (int32_t i = 1; i <= nDiode; ++i) {
    auto half = [&](int32_t bit) {
      const bool shaded = bit < 64 && ((aSubModShadedState >> bit) & 1u) != 0;
      return ShdSubModuleProfile(shaded ? 2 : 0);
    };
    pair.RAZTableC(0);
    res.KeepFirstError(AddSerie(half(i - 1), &pair, 1, Npoints, 0));
    res.KeepFirstError(AddParall(half(i - 1 + nDiode), &pair, 2, 1, 1, Npoints, 0));
    // Both halves share one bypass diode: its current is counted once.
    if (pair.NPtsEff >= 1) pair.P(1).Y /= 2;
    res.KeepFirstError(AddSerie(&pair, aProfileRes, 1, Npoints, 0));
  }
  return res;
}

void TPVModuleShd::SetArray_IVProfile(int32_t aNSerie, int32_t aNParall) {
  if (!Module_IVProfile || Module_IVProfile->NPtsEff < 3) {
    ShowWarning("Construction of Array_IVProfile: \r\nThe  Module_IVProfil  is not defined !",
                "Error in SetArray_IVProfile");
    return;
  }
  if (!Array_IVProfile) Array_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& a = *Array_IVProfile;
  const TProfile& m = *Module_IVProfile;
  a.SetCapacity(m.NPtsEff);
  for (int32_t k = 1; k <= m.NPtsEff; ++k) a.AddPoint(m.P(k).X * aNSerie, m.P(k).Y * aNParall);
  a.CompileE(137);
  for (int32_t k = 1; k <= std::min<int32_t>(3, a.NPtsEff - 1); ++k) a.CompilePoint(k, 1);
}

}  // namespace tarvik
