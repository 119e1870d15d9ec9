#pragma once
// The diffuse and albedo factors of variants that all have one geometry (the runs of an ageing study, the steps of
// a scan or the lines of a batch that change none of what the sky and ground integrals read), integrated once: a
// tracker variant spends a seventh of its year on them, and every run of such a study would otherwise integrate
// the same sky again.
#include <array>
#include <atomic>
#include <mutex>

#include "project/variant/vcalcul.h"
#include "simvars/par_simul.h"
#include "util/core/worker_thread.h"

namespace tarvik {

// Whether a batch or scan parameter can change the diffuse factors: the plane, its rows and near shadings (the
// orientation group), the project, site and meteo it comes with (a horizon may come with them), the modules and the
// array's layout (the incidence-angle model and the sub-arrays' weights), the incidence-angle parameter.
bool ParMovesDiffuseFactors(tParIdent aParIdent);

// The first Fill computes the variant's factors as TVCalcul::CalculFacteursDiffus(aTrackingShd, aProgress) does
// and keeps what that left in the variant and its horizon; every later Fill gives its variant the same (its
// interpolation profiles rebuilt from them) without integrating. Any thread may call it; a call made while the
// first one computes waits for it. Which variants may share is the caller's knowledge: nothing here compares
// their geometries.
class TDiffuseFactorsShare {
 public:
  void Fill(TVCalcul& bVariant, bool aTrackingShd, const TProgressEvent& aProgress = {});
  // How many variants were given the kept factors without computing them.
  int Given() const { return fGiven.load(); }

 private:
  using TTable = TVCalcul::TFactTable;
  void Keep(const TVCalcul& aVariant);
  void Give(TVCalcul& bVariant, bool aTrackingShd) const;

  std::once_flag fOnce;
  std::atomic<int> fGiven{0};
  int fNValDiffus = 1, fNoValDiffus = 0;
  bool fHoldsScene = false;
  std::array<TTable, 12> fTables{};
  bool fHorizon = false;
  double fFHHDiffus = 1, fFHPDiffus = 1, fFHPAlbedo = 1;
};

}  // namespace tarvik
