// The shaded-module object: its curves by use mode, the configuration cache, and the two branches a shaded
// sub-module adds to the forward curve of its cells (the reverse parabola of shaded cells and the bypass diode).
#include "components/iv_shading/pv_module_shd.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "util/core/ui_bridge.h"
#include "util/math/linear_systems.h"

namespace tarvik {

namespace {
// Serves as the zero for both resistances (ohm) and currents (A) below, so a difference this small
// is never used as a divisor.
constexpr double kShdNull = 1e-9;
const std::string kShdCaller_SetDiodePrf = "SetDiodePrf";
}  // namespace

TPVModuleShd::TPVModuleShd() : TPVModule(nullptr) {}

TPVModuleShd::~TPVModuleShd() { ClearProfiles(); }

// The base parameters must come first: the default for BRev is scaled by the ISC just copied. The
// curves are emptied before CreatesProfiles sets up those of the new mode, so nothing computed for
// the previous module survives.
void TPVModuleShd::CopyInstShd(const TPVModule& aPVModule, tModShdUse aModShdUse) {
  CopyInst(aPVModule);
  // A file that gives no linear coefficient of the cells' reverse characteristic leaves it undefined (-9999),
  // which would read as 10 A per volt: a shaded cell nearly short-circuited in reverse instead of holding the
  // voltage its neighbours impose. The technology's default takes its place, as for a coefficient of 0.
  if (IsPVUndef(BRev)) BRev = ISC * GlobalParams().GetVal(pi_BRevParamDefault, 1.2);
  ModShdUse = aModShdUse;
  // ClearProfiles resets TempPrf but not the maximum-power, Voc and Isc results, so they are
  // zeroed here.
  TempPrf = VmppPrf = ImppPrf = PmppPrf = VocPrf = IscPrf = 0;
  ClearProfiles();
  CreatesProfiles(aModShdUse);
}

std::unique_ptr<TProfile> TPVModuleShd::NewWorkProfile() {
  if (!fProfilePool.empty()) {
    std::unique_ptr<TProfile> p = std::move(fProfilePool.back());
    fProfilePool.pop_back();
    // A pooled curve may come back with another mode or size, so both are set again to match a
    // newly made one.
    p->Mode = 1;
    p->SetCapacity(Npoints);
    return p;
  }
  return std::make_unique<TProfile>(1, Npoints);
}

// Takes ownership and leaves the caller's pointer null; a null pointer is ignored, so the pool
// never holds one.
void TPVModuleShd::ReleaseProfile(std::unique_ptr<TProfile>& aProfile) {
  if (aProfile) fProfilePool.push_back(std::move(aProfile));
}

// An existing curve is emptied in place rather than replaced, so pointers to it stay valid.
// Npoints sets the size only when the curve is first made.
void TPVModuleShd::EnsureProfile(std::unique_ptr<TProfile>& aProfile) {
  if (aProfile)
    aProfile->RAZTableC(0);
  else
    aProfile = std::make_unique<TProfile>(1, Npoints);
}

void TPVModuleShd::EmptyConfigLists() {
  if (!ConfigLists) return;
  TShdConfigLists& l = *ConfigLists;
  l.ShdModules_NInConfig.clear();
  l.ShdModules_ConfigNSubModShd.clear();
  l.ShdModules_ConfigSubModShd.clear();
  l.ShdModules_ConfigShdBits.clear();
  // Curves move to the pool before the lists are cleared; clearing first would destroy them and
  // force new allocations for the next configurations.
  for (auto& p : l.ShdModules_IVProfiles) ReleaseProfile(p);
  for (auto& p : l.ShdOptimiz_IVProfiles) ReleaseProfile(p);
  l.ShdModules_IVProfiles.clear();
  l.ShdOptimiz_IVProfiles.clear();
}

void TPVModuleShd::CreatesProfiles(tModShdUse aModShdUse) {
  EnsureProfile(Cell_IVProfile);
  EnsureProfile(Module_IVProfile);
  EnsureProfile(Array_IVProfile);
  const bool shaded = aModShdUse == msModLayout || aModShdUse == msArrCharact;
  if (shaded) {
    EnsureProfile(ShadedCell_IVProfile);
    for (auto& p : ShdSubModule_IVProfile) EnsureProfile(p);
  }
  // Only the module layout mode gets the configuration lists; msArrCharact has the shaded curves
  // without them.
  if (aModShdUse == msModLayout) {
    if (ConfigLists)
      EmptyConfigLists();
    else
      ConfigLists = std::make_unique<TShdConfigLists>();
  }
  if (shaded) {
    EnsureProfile(ShdString_IVProfile);
    EnsureProfile(ShdArray_IVProfile);
  }
  ModShdUse = aModShdUse;
}

void TPVModuleShd::ClearProfiles() {
  auto empty = [](std::unique_ptr<TProfile>& p) {
    if (p) p->RAZTableC(0);
  };
  empty(Cell_IVProfile);
  empty(Module_IVProfile);
  empty(Array_IVProfile);
  empty(ShadedCell_IVProfile);
  for (auto& p : ShdSubModule_IVProfile) empty(p);
  empty(ShdString_IVProfile);
  empty(ShdArray_IVProfile);
  EmptyConfigLists();
  // The stored conditions go back to 0 together with the curves, so none of them describes a curve
  // that is now empty.
  GlobPrf = GlobPrfSub = DiffPrfCell = DiffPrfSub = TempPrf = 0;
  PmppLabelNo = -1;
  fCellGlob = fCellTemp = fShadedCellTemp = 0;
}

int32_t TPVModuleShd::NCelSub() const {
  if (NDiode <= 0) return std::max<int32_t>(NCelS, 0);
  // Integer division drops a remainder: 72 cells with 3 diodes give 24, with 5 diodes 14. A
  // negative cell count is taken as 0.
  return std::max<int32_t>(NCelS, 0) / NDiode;
}

bool TPVModuleShd::IsTwinLayout() const {
  return SubModLayout == slTwinHalfCells || SubModLayout == slTwinHalfCells4 || SubModLayout == slTwinThrdCells5 ||
         SubModLayout == slTwinThrdCells6;
}

// With 24 cells per sub-module, 1 to 4 shaded corners give 2, 8, 16 and 24 shaded cells. With 25
// cells, one corner gives 2.5, rounded to 2. Any other corner count gives 0.
int32_t TPVModuleShd::NCellsShd(int32_t aNbSommetsShd) const {
  const double n = NCelSub();
  // Halves go to the even neighbour (nearbyint in the default rounding mode).
  switch (aNbSommetsShd) {
    case 1: return static_cast<int32_t>(std::nearbyint(0.1 * n));
    case 2: return static_cast<int32_t>(std::nearbyint(0.33 * n));
    case 3: return static_cast<int32_t>(std::nearbyint(0.66 * n));
    case 4: return static_cast<int32_t>(n);
    default: return 0;
  }
}

TNSubModShd TPVModuleShd::GetConfig_fromNSubModShd(int32_t aNCshd0, int32_t aNCshd1, int32_t aNCshd2,
                                                   int32_t aNCshd3, int32_t aNCshd4) {
  TNSubModShd r;
  r.N = {aNCshd0, aNCshd1, aNCshd2, aNCshd3, aNCshd4};
  return r;
}

int32_t TPVModuleShd::GetNShdSubMod_FromConfig(const TNSubModShd& aConfig_NSubMod, int32_t aNCornerShd) {
  // An out-of-range corner count reads the nearest entry: -1 reads entry 0 and 7 reads entry 4.
  return aConfig_NSubMod.N[static_cast<size_t>(std::clamp<int32_t>(aNCornerShd, 0, 4))];
}

// Each set bit is one shaded sub-module, so binary 1011 gives 3.
int32_t TPVModuleShd::GetNShdSubMod_FromConfig(uint64_t aConfig_ShdBits) {
  int32_t n = 0;
  for (int b = 0; b < 64; ++b)
    if ((aConfig_ShdBits >> b) & 1u) ++n;
  return n;
}

// Returns -1 when the lists are absent or nothing matches. The scan runs to the end, so the last
// of several equal entries would win; the two overloads below work alike.
int32_t TPVModuleShd::GetShdConfigIndex(const TNSubModShd& aConfig_NSubMod) const {
  if (!ConfigLists) return -1;
  const auto& l = ConfigLists->ShdModules_ConfigNSubModShd;
  int32_t r = -1;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].IsEqual(aConfig_NSubMod)) r = static_cast<int32_t>(i);
  return r;
}

int32_t TPVModuleShd::GetShdConfigIndex(const std::vector<bool>& aConfig_SubMod) const {
  if (!ConfigLists) return -1;
  const auto& l = ConfigLists->ShdModules_ConfigSubModShd;
  int32_t r = -1;
  for (size_t i = 0; i < l.size(); ++i)
    if (IsListEqual(l[i], aConfig_SubMod)) r = static_cast<int32_t>(i);
  return r;
}

int32_t TPVModuleShd::GetShdConfigIndex(uint64_t aConfig_ShdBits) const {
  if (!ConfigLists) return -1;
  const auto& l = ConfigLists->ShdModules_ConfigShdBits;
  int32_t r = -1;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == aConfig_ShdBits) r = static_cast<int32_t>(i);
  return r;
}

bool TPVModuleShd::IsListEqual(const std::vector<bool>& aSubModShd1, const std::vector<bool>& aSubModShd2) {
  return aSubModShd1 == aSubModShd2;
}

// Scans back from the end, so the list must already be in increasing order. With counts 1, 2, 2, 3
// listed, a new 2 goes to index 3, after its equals.
int32_t TPVModuleShd::GetIndexForIncrNSubMod(int32_t aNSubShd) const {
  if (!ConfigLists) return 0;
  const auto& l = ConfigLists->ShdModules_ConfigNSubModShd;
  int32_t c = static_cast<int32_t>(l.size());
  while (c > 0 && l[static_cast<size_t>(c - 1)].NSubModShd() > aNSubShd) --c;
  return c;
}

// Because the comparison is signed, a set with bit 63 on counts as negative and goes before the
// empty set. Insertions must keep this order, since the backward scan stops at the first entry
// that is not larger.
int32_t TPVModuleShd::GetIndexForShdBits(uint64_t aConfig_ShdBits) const {
  if (!ConfigLists) return 0;
  const auto& l = ConfigLists->ShdModules_ConfigShdBits;
  int32_t c = static_cast<int32_t>(l.size());
  while (c > 0 && static_cast<int64_t>(l[static_cast<size_t>(c - 1)]) > static_cast<int64_t>(aConfig_ShdBits)) --c;
  return c;
}

int32_t TPVModuleShd::NShdConfigs() const {
  return ConfigLists ? static_cast<int32_t>(ConfigLists->ShdModules_NInConfig.size()) : 0;
}

// aIndex must lie between 0 and the number of listed configurations. The returned reference
// survives later insertions, because the list holds pointers and the curve itself does not move.
TProfile& TPVModuleShd::InsertConfig(int32_t aIndex, bool aOptimiz) {
  if (!ConfigLists) ConfigLists = std::make_unique<TShdConfigLists>();
  TShdConfigLists& l = *ConfigLists;
  l.ShdModules_NInConfig.insert(l.ShdModules_NInConfig.begin() + aIndex, 1);
  auto& profiles = aOptimiz ? l.ShdOptimiz_IVProfiles : l.ShdModules_IVProfiles;
  // The chosen curve list can be shorter than the count list, so the position is limited to its
  // end.
  const size_t at = std::min(static_cast<size_t>(aIndex), profiles.size());
  auto it = profiles.insert(profiles.begin() + static_cast<std::ptrdiff_t>(at), NewWorkProfile());
  return **it;
}

// Returns null for absent lists or an index outside the chosen list; the object keeps ownership of
// the curve.
TProfile* TPVModuleShd::ConfigProfile(int32_t aIndex, bool aOptimiz) {
  if (!ConfigLists || aIndex < 0) return nullptr;
  auto& profiles = aOptimiz ? ConfigLists->ShdOptimiz_IVProfiles : ConfigLists->ShdModules_IVProfiles;
  return static_cast<size_t>(aIndex) < profiles.size() ? profiles[static_cast<size_t>(aIndex)].get() : nullptr;
}

// ---- Reverse branch and bypass diode ----

double TPVModuleShd::ResDiodePrf(const TProfile* aProfile) const {
  if (aProfile == nullptr || aProfile->NPtsEff < 3) return 0;
  const TProfilePoint& p1 = aProfile->P(1);
  const TProfilePoint& p2 = aProfile->P(2);
  const TProfilePoint& p3 = aProfile->P(3);
  // A diode segment is recognised by a current drop of more than 4 A from the diode point to the
  // knee and a third point at exactly 0 V. The exact test works because SetDiodePrf stores a plain
  // 0 there. The result is the segment's slope in ohm, and 0 means no diode.
  if (p1.Y - p2.Y > 4 && p2.X >= p1.X && p3.X == 0) return (p2.X - p1.X) / (p1.Y - p2.Y);
  return 0;
}

// Reads the slope just after short circuit, which is only at point 3 when a diode segment precedes
// it. From 9 A at 0 V to 8.99 A at 3 V it gives 3 / 0.01 = 300 ohm. A flat stretch, or a drop of
// 0.5 A or more, gives 0.
double TPVModuleShd::ResShuntPrf(const TProfile* aProfile) const {
  if (aProfile == nullptr || aProfile->NPtsEff < 5 || ResDiodePrf(aProfile) <= kShdNull) return 0;
  const double di = aProfile->P(3).Y - aProfile->P(5).Y;
  if (di > kShdNull && di < 0.5) return (aProfile->P(5).X - aProfile->P(3).X) / di;
  return 0;
}

double TPVModuleShd::IscFromPrf(const TProfile* aProfile) const {
  if (aProfile == nullptr || aProfile->NPtsEff < 3) return 0;
  if (ResDiodePrf(aProfile) > kShdNull && std::fabs(aProfile->P(3).Y) < kShdNull) return aProfile->P(3).Y;
  return aProfile->Interpole(0, 1);
}

// Replaces the negative-voltage part with a knee and a diode point. A null curve or one under five
// points is left alone without error.
tErrorRec TPVModuleShd::SetDiodePrf(TProfile* aProfile) {
  tErrorRec res;
  if (aProfile == nullptr || aProfile->NPtsEff < 5) return res;
  TProfile& p = *aProfile;
  p.ElimBegUntilX(0, 2);
  // The first remaining point must lie within 0.01 V of zero to be moved to exactly 0; otherwise a
  // warning is shown and no diode is added, though the leading points have already been processed.
  if (std::fabs(p.P(1).X) > 0.01) {
    res.SetError(ewPAN_SetDiodeNotNull);
    ShowWarning(res.EMessage, "TPVModuleShd.SetDiodePrf");
    return res;
  }
  p.P(1).X = 0;
  const double vRev = VRevDiode;
  const double i0 = p.P(1).Y;
  // The shunt line is extended back to the threshold. With 9 A at 0 V, -0.7 V and 300 ohm, the
  // knee is at 9 + 0.7 / 300 = 9.0023 A.
  const double iKnee = i0 - vRev / Rshunt;
  p.InsertPoint(vRev, iKnee);
  // The diode point is placed at three times ISC, on a line of slope RDiode. With ISC 9 A, RDiode
  // 0.01 ohm and that knee, the voltage is -0.7 - 0.01 x 17.998 = -0.88 V, and ResDiodePrf reads
  // 0.01 ohm back.
  p.InsertPoint(vRev - RDiode * (3 * ISC - iKnee), 3 * ISC);
  p.ReduceNptsEff(3, Npoints, kShdCaller_SetDiodePrf);
  return p.CompileE(p.LastCompile, kShdCaller_SetDiodePrf);
}

tErrorRec TPVModuleShd::SetRevCurve(TProfile* aProfile, double aVRev) {
  tErrorRec res;
  if (aProfile == nullptr) return res;
  TProfile& p = *aProfile;
  const int32_t k0 = p.NoPointX(0, 0.1);  // slot of the 0 V point
  // The fit needs the 0 V slot and the two before it. Without them, or if the parabola cannot be
  // solved, the curve stays unchanged and no error is returned.
  if (k0 < 3 || k0 >= p.NPtsEff) return res;
  const TProfilePoint& a = p.Pts[static_cast<size_t>(k0 - 2)];
  const TProfilePoint& b = p.Pts[static_cast<size_t>(k0 - 1)];
  const TProfilePoint& c = p.Pts[static_cast<size_t>(k0)];
  double pa = 0, pb = 0, pc = 0;
  // Must precede the elimination below: a, b and c refer to points inside the table that it
  // changes.
  if (!Parabola3Points(a.X, a.Y, b.X, b.Y, c.X, c.Y, pa, pb, pc)) return res;
  p.ElimBegUntilX(0, 0);
  for (int k = 0; k < 4; ++k) {
    // Four points at 100, 75, 50 and 25 % of aVRev: for -20 V, these are -20, -15, -10 and -5 V.
    const double v = aVRev * (1.0 - 0.25 * k);
    p.InsertPoint(v, (pa * v + pb) * v + pc);
  }
  return p.CompileE(p.LastCompile);
}

// ---- The view the optimizers read ----

void TPVModuleShd::TCurvesAdapter::CreatesProfiles(int32_t aUseMode) {
  // The mode arrives as a plain integer and is limited to the enum's range before the cast, so a
  // value that is too large acts as msArrCharact.
  fOwner.CreatesProfiles(static_cast<tModShdUse>(std::clamp<int32_t>(aUseMode, msUndef, msArrCharact)));
}

tErrorRec TPVModuleShd::TCurvesAdapter::SetShdSubModule_IVProfile(double aGBeam, double aGDiffuse, double aTemp,
                                                                  double aSpectrCorr, int32_t aNSubMod,
                                                                  int32_t aConfig) {
  // Arguments pass by position: aNSubMod becomes the owner's diode count and aConfig its shading
  // entry, where a negative value means a number of shaded cells.
  return fOwner.SetShdSubModule_IVProfile(aGBeam, aGDiffuse, aTemp, aSpectrCorr, aNSubMod, aConfig);
}

}  // namespace tarvik
