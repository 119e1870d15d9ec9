// Strings and inverter inputs under shading. Each string (or each module, for twin half-cell modules, or each
// optimizer) is reduced to a shade configuration; configurations are summed once and counted, so that a field of
// strings sharing a few shade patterns costs a few series sums and then one copy per string.
#include <algorithm>
#include <cmath>

#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

namespace {
constexpr uint32_t StrRGB(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Colour of a partial string by an index (sub-module level, shaded halves, shaded sub-modules).
uint32_t StrLevelColor(int32_t k) {
  switch (k) {
    case 0: return StrRGB(0, 0, 160);
    case 1: return StrRGB(128, 0, 0);
    case 2: return StrRGB(255, 0, 0);
    case 3: return StrRGB(255, 128, 0);
    case 4: return StrRGB(0, 255, 0);
    default: return 0;
  }
}

// Colour of an optimizer's partial string by the position of its configuration in the list.
uint32_t StrOptColor(int32_t p) {
  if (p == 0) return 0;
  switch (p % 5) {
    case 0: return StrRGB(0, 128, 0);
    case 1: return StrRGB(128, 0, 0);
    case 2: return StrRGB(255, 0, 0);
    case 3: return StrRGB(0, 0, 160);
    default: return StrRGB(255, 128, 0);
  }
}

uint64_t StrBit(int32_t k) { return uint64_t{1} << std::min<int32_t>(k, 63); }
}  // namespace

void TPVModuleShd::PaintPartial(TShdCurvePainter* aPlotC, const TProfile& aProfile, int32_t aOptions,
                                uint32_t aColor) {
  if (aPlotC != nullptr) aPlotC->PaintIVShaded(aProfile, aOptions, aColor, 1.0);
}

void TPVModuleShd::RegisterCountsConfig(int32_t aIndex, const TNSubModShd& aConfig, const TProfile& aProfile) {
  if (aIndex >= 0) {
    ++ConfigLists->ShdModules_NInConfig[static_cast<size_t>(aIndex)];
    return;
  }
  const int32_t at = GetIndexForIncrNSubMod(aConfig.NSubModShd());
  TProfile& p = InsertConfig(at, false);
  ConfigLists->ShdModules_ConfigNSubModShd.insert(ConfigLists->ShdModules_ConfigNSubModShd.begin() + at, aConfig);
  p.CopyInst(&aProfile);
}

tErrorRec TPVModuleShd::SetShdSubModString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                                     const TShdInvCircuitView& aInvCircuit) {
  if (!ShdString_IVProfile) ShdString_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& str = *ShdString_IVProfile;
  str.RAZTableC(0);
  TNSubModShd config;
  for (int32_t k = 0; k < kNShdLevels; ++k) config.N[static_cast<size_t>(k)] = aInvCircuit.NSubModShdStr(aNoString, k);
  const int32_t idx = GetShdConfigIndex(config);
  if (idx >= 0 && aPlotC == nullptr) {
    str.CopyInst(ConfigProfile(idx, false));
    ++ConfigLists->ShdModules_NInConfig[static_cast<size_t>(idx)];
    return {};
  }
  int32_t lastK = -1;
  for (int32_t k = 0; k < kNShdLevels; ++k)
    if (config.N[static_cast<size_t>(k)] > 0) lastK = k;
  for (int32_t k = 0; k < kNShdLevels; ++k) {
    const int32_t nk = config.N[static_cast<size_t>(k)];
    if (nk <= 0) continue;
    AddSerie(ShdSubModuleProfile(k), &str, nk, Npoints, 0);
    PaintPartial(aPlotC, str, k == lastK ? 2 : 0, StrLevelColor(k));
  }
  RegisterCountsConfig(idx, config, str);
  return {};
}

tErrorRec TPVModuleShd::SetShdModString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                                  const TShdInvCircuitView& aInvCircuit) {
  if (!ConfigLists) ConfigLists = std::make_unique<TShdConfigLists>();
  if (!ShdString_IVProfile) ShdString_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TShdConfigLists& l = *ConfigLists;
  std::fill(l.ShdModules_NInConfig.begin(), l.ShdModules_NInConfig.end(), 0);
  const int32_t nMod = aInvCircuit.NModSerie();
  for (int32_t j = 1; j <= nMod; ++j) {
    const TShdModuleView* m = aInvCircuit.ModuleInv(aNoString, j);
    if (m == nullptr) continue;
    const uint64_t state = m->SubModShadeState();
    const int32_t idx = GetShdConfigIndex(state);
    if (idx >= 0) {
      ++l.ShdModules_NInConfig[static_cast<size_t>(idx)];
      continue;
    }
    const int32_t at = GetIndexForShdBits(state);
    TProfile& p = InsertConfig(at, false);
    l.ShdModules_ConfigShdBits.insert(l.ShdModules_ConfigShdBits.begin() + at, state);
    if (IsTwinLayout()) {
      SetTwinModule_IVProfile(state, &p);
    } else {
      const std::string name = SubModLayoutStr(SubModLayout);
      ShowWarning("Use SetShdModString_IVProfile  with a " + (name.size() > 2 ? name.substr(2) : name) + " module !",
                  "SetShdModString_IVProfile");
    }
  }
  TProfile& str = *ShdString_IVProfile;
  str.RAZTableC(0);
  if (aPlotC == nullptr) {
    for (size_t i = 0; i < l.ShdModules_NInConfig.size(); ++i) {
      const int32_t c = l.ShdModules_NInConfig[i];
      if (c > 0) AddSerie(l.ShdModules_IVProfiles[i].get(), &str, c, Npoints, 0);
    }
    return {};
  }
  int32_t last = 0;
  for (int32_t j = 1; j <= nMod; ++j)
    if (aInvCircuit.ModuleInv(aNoString, j) != nullptr) last = j;
  for (int32_t j = 1; j <= last; ++j) {
    const TShdModuleView* m = aInvCircuit.ModuleInv(aNoString, j);
    if (m == nullptr) continue;
    const uint64_t state = m->SubModShadeState();
    AddSerie(ConfigProfile(GetShdConfigIndex(state), false), &str, 1, Npoints, 0);
    const uint32_t color = j == last ? StrRGB(0, 64, 0) : StrLevelColor(GetNShdSubMod_FromConfig(state) % 5);
    PaintPartial(aPlotC, str, 1, color);
  }
  return {};
}

tErrorRec TPVModuleShd::SetShdMaximString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                                    const TShdInvCircuitView& aInvCircuit) {
  tErrorRec res;
  if (!ShdString_IVProfile) ShdString_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& str = *ShdString_IVProfile;
  str.RAZTableC(0);
  const TNSubModShd config =
      GetConfig_fromNSubModShd(aInvCircuit.NSubModShdStr(aNoString, 0), aInvCircuit.NSubModShdStr(aNoString, -1), 0, 0, 0);
  const int32_t idx = GetShdConfigIndex(config);
  if (idx >= 0 && aPlotC == nullptr) {
    str.CopyInst(ConfigProfile(idx, false));
    ++ConfigLists->ShdModules_NInConfig[static_cast<size_t>(idx)];
    return res;
  }
  if (config.N[0] > 0) res.KeepFirstError(AddSerie(ShdSubModuleProfile(2), &str, config.N[0], Npoints, 0));
  if (config.N[1] > 0) res.KeepFirstError(AddSerie(ShdSubModuleProfile(3), &str, config.N[1], Npoints, 0));
  RegisterCountsConfig(idx, config, str);
  if (aPlotC != nullptr) {
    // Drawn sub-module by sub-module, one partial curve per module.
    str.RAZTableC(0);
    const int32_t nDiode = std::max<int32_t>(NDiode, 1);
    int32_t shadedInModule = 0;
    for (int32_t j = 0; j < aInvCircuit.NModSerie() * nDiode; ++j) {
      const TShdModuleView* m = aInvCircuit.ModuleInv(aNoString, j / nDiode + 1);
      const bool shaded = m != nullptr && m->NCornerShaded(j % nDiode + 1) > 0;
      if (shaded) ++shadedInModule;
      res.KeepFirstError(AddSerie(ShdSubModuleProfile(shaded ? 3 : 2), &str, 1, Npoints, 0));
      if (j % nDiode == nDiode - 1) {
        PaintPartial(aPlotC, str, 0, StrLevelColor(shadedInModule));
        shadedInModule = 0;
      }
    }
  }
  return res;
}

tErrorRec TPVModuleShd::SetShdOptimiz_IVProfile(const TNSubModShd& aConfigNSubModShd, uint64_t aConfigShdBits,
                                                TProfile& aOptProfile) {
  tErrorRec res;
  TOptimizer* opt = OptimizerLink.Optimizer;
  const tOptimizerType kind = OptimizerLink.OptimizerType;
  if (opt == nullptr || kind == opNone || kind == opMaxim) return res;
  const int32_t cap = std::max<int32_t>(aOptProfile.NPtsMax, 5);
  TProfile& input = fOptInput;
  TProfile& str = fOptString;
  TProfile& mod = fOptModule;
  input.SetCapacity(cap);
  const int32_t nPar = std::max<int32_t>(OptimizerLink.OptIN_NModParall, 1);
  const int32_t nSer = std::max<int32_t>(OptimizerLink.OptIN_NModSerie, 1);
  const int32_t nDiode = std::max<int32_t>(NDiode, 1);
  if (IsTwinLayout()) {
    // Each module takes its own 2 x NDiode halves' bits, module after module: a fixed six-bit state would read
    // a neighbour's halves (or drop its own) for a module of other than three diodes.
    const int32_t width = std::min<int32_t>(2 * nDiode, 63);
    const uint64_t mask = (uint64_t{1} << width) - 1;
    uint64_t bits = aConfigShdBits;
    for (int32_t i = 1; i <= nPar; ++i) {
      str.SetCapacity(cap);
      for (int32_t k = 0; k < nSer; ++k) {
        mod.SetCapacity(cap);
        res.KeepFirstError(SetTwinModule_IVProfile(bits & mask, &mod));
        bits = width < 64 ? bits >> width : 0;
        res.KeepFirstError(AddSerie(&mod, &str, 1, cap, 0));
      }
      res.KeepFirstError(AddParall(&str, &input, i, 1, nSer, cap, 0));
    }
  } else if (nPar == 1) {
    for (int32_t k = 0; k < kNShdLevels; ++k) {
      const int32_t nk = aConfigNSubModShd.N[static_cast<size_t>(k)];
      if (nk > 0) res.KeepFirstError(AddSerie(ShdSubModuleProfile(k), &input, nk, cap, 0));
    }
  } else {
    int32_t b = 0;
    for (int32_t i = 1; i <= nPar; ++i) {
      str.SetCapacity(cap);
      for (int32_t k = 0; k < nSer * nDiode; ++k, ++b) {
        const bool shaded = (aConfigShdBits & StrBit(b)) != 0;
        res.KeepFirstError(AddSerie(ShdSubModuleProfile(shaded ? 3 : 0), &str, 1, cap, 0));
      }
      res.KeepFirstError(AddParall(&str, &input, i, 1, nSer, cap, 0));
    }
  }
  double vMax = 0, iMax = 0;
  input.MaximumProduit(1e-4, vMax, iMax, 3, 0.995, 0.98);
  const double pMax = vMax * iMax;
  switch (kind) {
    case opSolarEdge:
      res.KeepFirstError(opt->IsBuckOnly() ? opt->SetBuckOnly_IVProfile(&input, &aOptProfile)
                                           : opt->SetSolarEdge_IVProfile(pMax, 15, aOptProfile));
      break;
    case opTigo:
    case opHuawei:
    case opSungrow: res.KeepFirstError(opt->SetBuckOnly_IVProfile(&input, &aOptProfile)); break;
    case opAmpt: res.KeepFirstError(opt->SetAMPT_IVProfile(pMax, 15, aOptProfile)); break;
    case opAmptStr: res.KeepFirstError(opt->SetAMPTStr_IVProfile(&input, &aOptProfile)); break;
    default: break;
  }
  return res;
}

void TPVModuleShd::AddOptimizerShade(const TShdModuleView& aModule, TNSubModShd& bCounts, uint64_t& bBits,
                                     int32_t& bBit) const {
  const int32_t nSub = (IsTwinLayout() ? 2 : 1) * std::max<int32_t>(NDiode, 1);
  for (int32_t s = 1; s <= nSub; ++s, ++bBit) {
    const int32_t nc = std::clamp<int32_t>(aModule.NCornerShaded(s), 0, 4);
    ++bCounts.N[static_cast<size_t>(nc)];
    if (nc > 0) bBits |= StrBit(bBit);
  }
}

tErrorRec TPVModuleShd::SetShdOptString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                                  const TShdInvCircuitView& aInvCircuit) {
  tErrorRec res;
  if (!ShdString_IVProfile) ShdString_IVProfile = std::make_unique<TProfile>(1, Npoints);
  TProfile& str = *ShdString_IVProfile;
  if (OptimizerLink.Optimizer == nullptr) {
    WriteLogMsg("GetParentObj = " + PointerToStr(GetParentObj()) + "\r\n" +
                    "lSubArray = " + PointerToStr(SubArray()) + "\r\n" +
                    "lSubArray or lSubArray.Optimizer not assigned",
                "TPVModuleShd", "SetShdOptString_IVProfile", ltErr);
    str.RAZTableC(0);
    return res;
  }
  if (!ConfigLists) ConfigLists = std::make_unique<TShdConfigLists>();
  TShdConfigLists& l = *ConfigLists;
  std::fill(l.ShdModules_NInConfig.begin(), l.ShdModules_NInConfig.end(), 0);
  const int32_t nOpt = std::max<int32_t>(aInvCircuit.NOptSerie(), 0);
  fOptConfigCounts.assign(static_cast<size_t>(nOpt), TNSubModShd{});
  fOptConfigBits.assign(static_cast<size_t>(nOpt), 0);
  const bool twin = IsTwinLayout();
  const bool byBits = OptimizerLink.OptIN_NModParall != 1 || twin;
  for (int32_t j = 1; j <= nOpt; ++j) {
    TNSubModShd counts;
    uint64_t bits = 0;
    int32_t b = 0;
    const int32_t nMods = aInvCircuit.NModInOptimizer(j);
    for (int32_t k = 1; k <= nMods; ++k) {
      const TShdModuleView* m =
          aInvCircuit.ModuleInv(aNoString, aInvCircuit.NoModInString(aInvCircuit.NoModBegOptimizer(j) + k - 1));
      if (m != nullptr) AddOptimizerShade(*m, counts, bits, b);
    }
    fOptConfigCounts[static_cast<size_t>(j - 1)] = counts;
    fOptConfigBits[static_cast<size_t>(j - 1)] = bits;
    const int32_t idx = byBits ? GetShdConfigIndex(bits) : GetShdConfigIndex(counts);
    if (idx >= 0) {
      ++l.ShdModules_NInConfig[static_cast<size_t>(idx)];
      continue;
    }
    int32_t at = 0;
    if (byBits) {
      at = GetIndexForShdBits(bits);
      l.ShdModules_ConfigShdBits.insert(l.ShdModules_ConfigShdBits.begin() + at, bits);
    } else {
      at = GetIndexForIncrNSubMod(counts.NSubModShd());
      l.ShdModules_ConfigNSubModShd.insert(l.ShdModules_ConfigNSubModShd.begin() + at, counts);
    }
    TProfile& p = InsertConfig(at, true);
    // A string optimizer's input takes this optimizer's own modules in series.
    const int32_t savedSerie = OptimizerLink.OptIN_NModSerie;
    if (OptimizerLink.OptimizerType == opAmptStr)
      OptimizerLink.OptIN_NModSerie = nMods / std::max<int32_t>(OptimizerLink.OptIN_NModParall, 1);
    res.KeepFirstError(SetShdOptimiz_IVProfile(counts, bits, p));
    OptimizerLink.OptIN_NModSerie = savedSerie;
  }
  str.RAZTableC(0);
  if (aPlotC != nullptr) {
    for (int32_t j = 0; j < nOpt; ++j) {
      const int32_t idx = byBits ? GetShdConfigIndex(fOptConfigBits[static_cast<size_t>(j)])
                                 : GetShdConfigIndex(fOptConfigCounts[static_cast<size_t>(j)]);
      res.KeepFirstError(AddSerie(ConfigProfile(idx, true), &str, 1, Npoints, 0));
      PaintPartial(aPlotC, str, 1, StrOptColor(idx));
    }
    return res;
  }
  for (size_t i = 0; i < l.ShdModules_NInConfig.size(); ++i) {
    const int32_t c = l.ShdModules_NInConfig[i];
    TProfile* p = ConfigProfile(static_cast<int32_t>(i), true);
    if (c > 0 && p != nullptr && p->IsValid(255)) res.KeepFirstError(AddSerie(p, &str, c, Npoints, 0));
  }
  return res;
}

tErrorRec TPVModuleShd::SetShdArray_IVProfile(TShdCurvePainter* aPlotC, const TShdInvCircuitView& aInvCircuit,
                                              int32_t aNoStrBeg, int32_t aNoStrEnd) {
  tErrorRec res;
  if (!ShdArray_IVProfile) ShdArray_IVProfile = std::make_unique<TProfile>(1, Npoints);
  ShdArray_IVProfile->RAZTableC(0);
  const tOptimizerType kind = aInvCircuit.OptimizType();
  // Strings of sub-modules are known by their counts alone: consecutive strings with the same counts have the same
  // curve and are added in parallel at once.
  const bool byCounts = aPlotC == nullptr && !IsTwinLayout() && SubModLayout != slShingledCells &&
                        (kind == opNone || kind >= opLast);
  auto sameCounts = [&aInvCircuit](int32_t a, int32_t b) {
    for (int32_t k = 0; k < kNShdLevels; ++k)
      if (aInvCircuit.NSubModShdStr(a, k) != aInvCircuit.NSubModShdStr(b, k)) return false;
    return true;
  };
  for (int32_t s = aNoStrBeg; s <= aNoStrEnd;) {
    int32_t run = 1;
    switch (kind) {
      case opSolarEdge:
      case opTigo:
      case opAmpt:
      case opAmptStr:
      case opHuawei:
      case opSungrow: res.KeepFirstError(SetShdOptString_IVProfile(s, aPlotC, aInvCircuit)); break;
      case opMaxim: res.KeepFirstError(SetShdMaximString_IVProfile(s, aPlotC, aInvCircuit)); break;
      default:
        if (IsTwinLayout() || SubModLayout == slShingledCells) {
          res.KeepFirstError(SetShdModString_IVProfile(s, aPlotC, aInvCircuit));
        } else {
          res.KeepFirstError(SetShdSubModString_IVProfile(s, aPlotC, aInvCircuit));
          // The same strings count in the configuration cache one by one, from the curve just made.
          while (byCounts && s + run <= aNoStrEnd && sameCounts(s, s + run)) {
            const int32_t idx = ConfigLists ? GetShdConfigIndex(TNSubModShd{{aInvCircuit.NSubModShdStr(s, 0),
                                                                               aInvCircuit.NSubModShdStr(s, 1),
                                                                               aInvCircuit.NSubModShdStr(s, 2),
                                                                               aInvCircuit.NSubModShdStr(s, 3),
                                                                               aInvCircuit.NSubModShdStr(s, 4)}})
                                            : -1;
            if (idx >= 0) ++ConfigLists->ShdModules_NInConfig[static_cast<size_t>(idx)];
            ++run;
          }
        }
        break;
    }
    res.KeepFirstError(AddParall(ShdString_IVProfile.get(), ShdArray_IVProfile.get(), s, run,
                                 aInvCircuit.NModSerie(), Npoints, 0));
    s += run;
  }
  return res;
}

}  // namespace tarvik
