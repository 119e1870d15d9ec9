/*
 * Spreads one integration of the diffuse factors over several variants. Fill is the entry: its
 * first caller integrates on its own variant and Keep copies the outcome here, while later callers
 * receive it through Give. Once that first call has returned, the kept members are only read, so
 * Give takes no lock.
 */
#include "simulation/engine/diffuse_share.h"

#include "site/horizon.h"

namespace tarvik {

bool ParMovesDiffuseFactors(tParIdent aParIdent) {
  // The range test relies on the enum's order: piSystem itself counts, piLosses does not.
  return ParMovesPlaneIrradiance(aParIdent) || (aParIdent >= piSystem && aParIdent < piLosses) ||
         aParIdent == piIAMboParam;
}

namespace {

// The variant's tables, in one order for keeping and giving.
std::array<TVCalcul::TFactTable*, 12> TablesOf(TVCalcul& v) {
  // Keep and Give pair the tables by position, so a table added here needs fTables enlarged too.
  return {&v.DiffInclPlR,     &v.DiffAzPlR,        &v.DiffPhi,         &v.DiffTheta,
          &v.FHrzDiffusT,     &v.FHrzAlbedoT,      &v.FIAMDiffusT,     &v.FIAMAlbedoT,
          &v.FHrz_ShdDiffusT, &v.FHrz_ShdAlbedoT,  &v.FHrz_Shd_IAMDiffusT, &v.FHrz_Shd_IAMAlbedoT};
}

}  // namespace

void TDiffuseFactorsShare::Fill(TVCalcul& bVariant, bool aTrackingShd, const TProgressEvent& aProgress) {
  // Local to each call, so it stays false for callers that merely waited. If the integration
  // throws, the next caller computes instead.
  bool computed = false;
  std::call_once(fOnce, [&]() {
    bVariant.CalculFacteursDiffus(aTrackingShd, aProgress);
    Keep(bVariant);
    computed = true;
  });
  if (computed) return;
  Give(bVariant, aTrackingShd);
  fGiven.fetch_add(1);
  if (aProgress) (void)aProgress(1.0, {});
}

void TDiffuseFactorsShare::Keep(const TVCalcul& aVariant) {
  TVCalcul& v = const_cast<TVCalcul&>(aVariant);
  fNValDiffus = v.NValDiffus;
  fNoValDiffus = v.NoValDiffus;
  fHoldsScene = v.DiffuseHoldsScene;
  const auto tables = TablesOf(v);
  for (size_t i = 0; i < tables.size(); ++i) fTables[i] = *tables[i];
  // The fractions of the last position computed stay in a horizon in use (its report shows them).
  fHorizon = v.Horizon != nullptr && v.Horizon->Horizon.InUse();
  if (fHorizon) {
    const THorizon& h = v.Horizon->Horizon;
    fFHHDiffus = h.FHHDiffus;
    fFHPDiffus = h.FHPDiffus;
    fFHPAlbedo = h.FHPAlbedo;
  }
}

void TDiffuseFactorsShare::Give(TVCalcul& bVariant, bool aTrackingShd) const {
  bVariant.RAZFacteursDiffus();
  bVariant.NValDiffus = fNValDiffus;
  bVariant.NoValDiffus = fNoValDiffus;
  bVariant.DiffuseHoldsScene = fHoldsScene;
  const auto tables = TablesOf(bVariant);
  for (size_t i = 0; i < tables.size(); ++i) *tables[i] = fTables[i];
  if (fHorizon && bVariant.Horizon != nullptr && bVariant.Horizon->Horizon.InUse()) {
    THorizon& h = bVariant.Horizon->Horizon;
    h.FHHDiffus = fFHHDiffus;
    h.FHPDiffus = fFHPDiffus;
    h.FHPAlbedo = fFHPAlbedo;
  }
  // Must come last, as the profiles are built from the tables just copied.
  bVariant.BuildDiffusProfiles(aTrackingShd);
}

}  // namespace tarvik
