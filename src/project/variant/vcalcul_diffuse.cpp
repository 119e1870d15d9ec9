// Diffuse and albedo factors of a variant: the losses of the isotropic diffuse and of the ground-reflected light
// through the horizon, the near shadings and the incidence angle modifier, integrated once over the sky (or
// ground) directions before the hourly loop, per orientation; the hourly loop reads them back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "simulation/variables/var_simul_list.h"
#include "site/horizon.h"
#include "site/orient_calc.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

constexpr double kDeg = 0.017453292519943295;

double CallIAM(void* obj, double /*h*/, double /*az*/, double inc) {
  return static_cast<TVCalcul*>(obj)->FacteurIAM(inc);
}
double CallHrzShd(void* obj, double h, double az, double inc) {
  return static_cast<TVCalcul*>(obj)->FactOmbrage_Hrz_Shd(h, az, inc);
}
double CallHrzShdIAM(void* obj, double h, double az, double inc) {
  auto* v = static_cast<TVCalcul*>(obj);
  return std::clamp(v->FactOmbrage_Hrz_Shd(h, az, inc) * v->FacteurIAM(inc), 0.0, 1.0);
}

}  // namespace

void TVCalcul::RAZFacteursDiffus() {
  NValDiffus = 1;
  NoValDiffus = 0;
  FHrzDiffus = FHrzAlbedo = FIAMDiffus = FIAMAlbedo = FHrz_ShdDiffus = FHrz_ShdAlbedo = FHrz_Shd_IAMDiffus =
      FHrz_Shd_IAMAlbedo = 0;
  for (TFactTable* t : {&DiffInclPlR, &DiffAzPlR, &DiffPhi, &DiffTheta, &FHrzDiffusT, &FHrzAlbedoT, &FIAMDiffusT,
                        &FIAMAlbedoT, &FHrz_ShdDiffusT, &FHrz_ShdAlbedoT, &FHrz_Shd_IAMDiffusT, &FHrz_Shd_IAMAlbedoT})
    t->fill(0.0);
}

double TVCalcul::FacteurIAM(double aAngIncR) const {
  if (!IAMFunction) return 1.0;
  return IAMFunction(aAngIncR);
}

double TVCalcul::FactOmbrage_Hrz_Shd(double aHSolR, double aAzSolR, double /*aAngIncR*/) const {
  double b = 1.0;
  if (Horizon && Horizon->Horizon.IsDefined()) {
    // Below the horizontal: the ground is seen unless the far horizon hides it, which it does not (its albedo
    // fraction is 1); above: the sky is hidden below the horizon line.
    if (aHSolR >= 0 && aHSolR < Horizon->Horizon.Hauteur(aAzSolR)) b = 0.0;
  }
  double s = 1.0;
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (b > 1e-9 && pc != nullptr &&
      (pc->FieldType == ftUnlimTracking || pc->FieldType == ftSheds || pc->FieldType == ftSunShields)) {
    // Mutual shading of the rows, without the electrical mode.
    const uint32_t keep = pc->Calcul;
    pc->Calcul &= ~kPCShedsElec;
    const double f = pc->FOmbreSheds(aHSolR, aAzSolR, 0.0, false);
    pc->Calcul = keep;
    s = 1.0 - f;
  }
  const double r = b * s;
  if (r > 1.0 || r < 0.0)
    WriteLogMsg("Result = " + std::to_string(r) + " hors limites", "TVCalcul", "CB_FactOmbrage_Hrz_Shd", ltErr);
  return std::clamp(r, 0.0, 1.0);
}

double TVCalcul::FacteurDiffus_IAM(uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return 0.0;
  return 1.0 - pc->IntegraleDiffus(aNoOpt, aNHSol, aNAzSol, TFctObjet3Var{this, &CallIAM});
}

double TVCalcul::FactDiffus_Hrz_Shd(uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return 0.0;
  return 1.0 - pc->IntegraleDiffus(aNoOpt, aNHSol, aNAzSol, TFctObjet3Var{this, &CallHrzShd});
}

double TVCalcul::FactDiffus_Hrz_Shd_IAM(uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return 0.0;
  return 1.0 - pc->IntegraleDiffus(aNoOpt, aNHSol, aNAzSol, TFctObjet3Var{this, &CallHrzShdIAM});
}

void TVCalcul::CalculFacteursDiffus() {
  TPlanCapteurs* pc = GetPlanCapteurs();
  RAZFacteursDiffus();
  if (pc == nullptr) return;
  const bool backtracking = (pc->Calcul & kPCBacktracking) != 0;
  pc->Calcul &= ~kPCBacktracking;
  switch (pc->FieldType) {
    case ftMultiOrient:
      NValDiffus = std::clamp<int>(pc->NOrient, 1, 8);
      break;
    case ftSeasonalTilt:
      NValDiffus = 2;
      break;
    case ftUnlimTracking:
      NValDiffus = 7;
      break;
    default:
      NValDiffus = 1;
  }
  const bool hasHorizon = Horizon && Horizon->Horizon.IsDefined();
  double phi = 0, theta = 0;
  for (int k = 1; k <= NValDiffus; ++k) {
    const double keepTilt = pc->InclPlR, keepAzim = pc->AzPlR;
    NoValDiffus = k;
    switch (pc->FieldType) {
      case ftMultiOrient:
      case ftSeasonalTilt:
        pc->InclPlR = pc->InclPlMulti[static_cast<size_t>(k)];
        pc->AzPlR = pc->AzimPlMulti[static_cast<size_t>(k)];
        break;
      case ftUnlimTracking: {
        const double step = std::max((pc->InclMax - pc->InclMin) / (NValDiffus - 1), kDeg);
        phi = pc->InclMin + step * (k - 1);
        pc->InclPlR = std::fabs(phi);
        pc->AzPlR = pc->AzimAxe + (phi >= 0 ? -M_PI / 2 : M_PI / 2);
        break;
      }
      default:
        NoValDiffus = 1;
    }
    if (hasHorizon) {
      Horizon->Horizon.CalculFDiffus(pc->InclPlR, pc->AzPlR);
      FHrzDiffusT[static_cast<size_t>(k)] = 1.0 - Horizon->Horizon.FHPDiffus;
      FHrzAlbedoT[static_cast<size_t>(k)] = 1.0 - Horizon->Horizon.FHPAlbedo;
    }
    const auto kk = static_cast<size_t>(k);
    DiffInclPlR[kk] = pc->InclPlR;
    DiffAzPlR[kk] = pc->AzPlR;
    DiffPhi[kk] = phi;
    DiffTheta[kk] = theta;
    FIAMDiffusT[kk] = FacteurDiffus_IAM(3, 30, 48);
    FIAMAlbedoT[kk] = FacteurDiffus_IAM(13, 24, 24);
    FHrz_ShdDiffusT[kk] = FactDiffus_Hrz_Shd(3, 30, 48);
    FHrz_ShdAlbedoT[kk] = FactDiffus_Hrz_Shd(13, 24, 20);
    FHrz_Shd_IAMDiffusT[kk] = FactDiffus_Hrz_Shd_IAM(3, 30, 48);
    FHrz_Shd_IAMAlbedoT[kk] = FactDiffus_Hrz_Shd_IAM(13, 24, 20);
    pc->InclPlR = keepTilt;
    pc->AzPlR = keepAzim;
  }
  if (NValDiffus == 7) {
    for (TFactTable* t : {&FHrz_ShdAlbedoT, &FHrz_Shd_IAMAlbedoT})
      if (std::fabs((*t)[4]) < 1e-9 && (*t)[3] > 0.5 && (*t)[5] > 0.5) (*t)[4] = ((*t)[3] + (*t)[5]) / 2;
  }
  if (backtracking) pc->Calcul |= kPCBacktracking;
  WriteLogMsg(FactDiffusDisplayStr(), "TVCalcul", "CalculFacteursDiffus", ltDev);
}

void TVCalcul::GetFacteursDiffus(int aNoVal, double aInclPlR, double aAzimPlR, double /*aPhiAxe*/,
                                 double /*aInclModR*/) {
  FHrzDiffus = FHrzAlbedo = FIAMDiffus = FIAMAlbedo = FHrz_ShdDiffus = FHrz_ShdAlbedo = FHrz_Shd_IAMDiffus =
      FHrz_Shd_IAMAlbedo = 0;
  const TPlanCapteurs* pc = GetPlanCapteurs();
  const TFieldType ft = GetFieldType();
  int n = 1;
  if (ft == ftMultiOrient) {
    n = aNoVal;
  } else if (ft == ftSeasonalTilt && pc != nullptr) {
    // Two positions: the first tilt (within 1 degree) or the second.
    n = aNoVal == 0 ? 2 : (std::fabs(aInclPlR - pc->InclPlMulti[1]) <= kDeg ? 1 : 2);
  } else if (ft == ftUnlimTracking && pc != nullptr) {
    // The position nearest to the tracker's rotation.
    const double x = aAzimPlR < 0 ? -aInclPlR : aInclPlR;
    double best = 1e9;
    for (int k = 1; k <= NValDiffus; ++k)
      if (std::fabs(DiffPhi[static_cast<size_t>(k)] - x) < best) {
        best = std::fabs(DiffPhi[static_cast<size_t>(k)] - x);
        n = k;
      }
  }
  n = std::clamp(n, 1, std::min(NValDiffus, kNValMax));
  const auto i = static_cast<size_t>(n);
  FIAMDiffus = FIAMDiffusT[i];
  FIAMAlbedo = FIAMAlbedoT[i];
  FHrzDiffus = FHrzDiffusT[i];
  FHrzAlbedo = FHrzAlbedoT[i];
  FHrz_ShdDiffus = FHrz_ShdDiffusT[i];
  FHrz_ShdAlbedo = FHrz_ShdAlbedoT[i];
  FHrz_Shd_IAMDiffus = FHrz_Shd_IAMDiffusT[i];
  FHrz_Shd_IAMAlbedo = FHrz_Shd_IAMAlbedoT[i];
}

std::string TVCalcul::FactDiffusDisplayStr() const {
  char buf[64];
  std::string s = "Calcul Facteurs diffus, NValDiffus = " + std::to_string(NValDiffus);
  auto row = [&](const char* title, const TFactTable& t, double scale, int dec) {
    s += "\r\n";
    s += title;
    for (int k = 1; k <= NValDiffus; ++k) {
      std::snprintf(buf, sizeof buf, "%6.*f, ", dec, t[static_cast<size_t>(k)] * scale);
      s += buf;
    }
  };
  row("InclPlR             = ", DiffInclPlR, 1 / kDeg, 2);
  row("AzPlR               = ", DiffAzPlR, 1 / kDeg, 2);
  row("Tracking Phi        = ", DiffPhi, 1 / kDeg, 2);
  row("Tracking Tilt       = ", DiffTheta, 1 / kDeg, 2);
  s += "\r\n";
  row("FIAM Diffus (unused)= ", FIAMDiffusT, 1, 4);
  row("FIAM Albedo (unused)= ", FIAMAlbedoT, 1, 4);
  row("FHrz Diffus         = ", FHrzDiffusT, 1, 4);
  row("FHrz Albedo         = ", FHrzAlbedoT, 1, 4);
  row("FHrz_Shd Diffus     = ", FHrz_ShdDiffusT, 1, 4);
  row("FHrz_Shd Albedo     = ", FHrz_ShdAlbedoT, 1, 4);
  row("FHrz_Shd_IAM Diffus = ", FHrz_Shd_IAMDiffusT, 1, 4);
  row("FHrz_Shd_IAM Albedo = ", FHrz_Shd_IAMAlbedoT, 1, 4);
  return s;
}

int TVCalcul::NoValRUpDate(int NoValRA) const {
  if (!GetVersion().IsOlderThanOrEqualTo(3, 0, 9)) return NoValRA;
  if (NoValRA == 40) return 42;
  if (NoValRA == 41) return 43;
  if (NoValRA == 42) return 41;
  if (NoValRA >= 43 && NoValRA <= 50) return NoValRA + 1;
  return NoValRA;
}

}  // namespace tarvik
