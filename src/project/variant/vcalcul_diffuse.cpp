// Diffuse and albedo factors of a variant: the losses of the isotropic diffuse and of the ground-reflected light
// through the horizon, the near shadings and the incidence angle modifier, integrated once over the sky (or
// ground) directions before the hourly loop, per orientation; the hourly loop reads them back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "site/orient_calc.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace vcalcul_diffuse_detail {

// The variant whose diffuse factors are being computed on shaded trackers and the scene table of the trackers'
// present position that its sky and ground integrals read (on the computing thread only, for the time of one
// position).
thread_local const TVCalcul* gTrackerDiffuseVariant = nullptr;
thread_local const TVariantScene* gTrackerDiffuseScene = nullptr;

struct TTrackerDiffuseScope {
  TTrackerDiffuseScope(const TVCalcul* aVariant, const TVariantScene* aScene) {
    gTrackerDiffuseVariant = aScene != nullptr ? aVariant : nullptr;
    gTrackerDiffuseScene = aScene;
  }
  ~TTrackerDiffuseScope() {
    gTrackerDiffuseVariant = nullptr;
    gTrackerDiffuseScene = nullptr;
  }
  TTrackerDiffuseScope(const TTrackerDiffuseScope&) = delete;
  TTrackerDiffuseScope& operator=(const TTrackerDiffuseScope&) = delete;
};

}  // namespace vcalcul_diffuse_detail

namespace {

constexpr double kDeg = 0.017453292519943295;

std::string Fixed(double aValue, int aDecimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, aValue);
  return buf;
}

double CB_Facteur_IAM(void* obj, double /*h*/, double /*az*/, double inc) {
  return static_cast<TVCalcul*>(obj)->FacteurIAM(inc);
}
double CB_FactOmbrage_Hrz_Shd(void* obj, double h, double az, double inc) {
  return static_cast<TVCalcul*>(obj)->FactOmbrage_Hrz_Shd(h, az, inc);
}
double CB_FactOmbrage_Hrz_Shd_IAM(void* obj, double h, double az, double inc) {
  auto* v = static_cast<TVCalcul*>(obj);
  return std::clamp(v->FactOmbrage_Hrz_Shd(h, az, inc) * v->FacteurIAM(inc), 0.0, 1.0);
}

// The rows of the plane's own field shade one another (and the sky and ground they see), without the electrical mode.
bool RowsShadeEachOther(const TPlanCapteurs* aPlane) {
  return aPlane != nullptr && (aPlane->FieldType == ftUnlimTracking || aPlane->FieldType == ftSheds ||
                               aPlane->FieldType == ftSunShields);
}

// The scene's rows of shaded trackers standing still at one position shade the variant's sky and ground.
bool TrackerSceneShades(const TVCalcul* aVariant) {
  return vcalcul_diffuse_detail::gTrackerDiffuseVariant == aVariant &&
         vcalcul_diffuse_detail::gTrackerDiffuseScene != nullptr;
}

// The scene's linear table that stands for the plane in position k: a plane of one orientation (fixed, sheds,
// sun shields) reads the scene's first table, one of several orientations (or of the two seasonal tilts) the table
// of orientation k. The trackers read the tables of their positions (shaded trackers) or none, as any other kind.
int LinearTableOfPosition(TFieldType ft, int k) {
  switch (ft) {
    case ftFixedPlane:
    case ftSheds:
    case ftSunShields:
      return 1;
    case ftMultiOrient:
    case ftSeasonalTilt:
      return k;
    default:
      return 0;
  }
}

bool IsGridKind(TFieldType ft) { return ft == ftTrackTwoAxis || ft == ftTrackFrameNS || ft == ftTrackFrameEW; }
bool IsTiltProfileKind(TFieldType ft) { return ft == ftTrackHorizAxis || ft == ftTrackSunShield; }

// Number of orientations or tracker positions whose factors are computed. Without their own shadings the
// trackers other than the unlimited rows are computed once, in a mean position.
int DiffusValueCount(const TPlanCapteurs& pc, bool aTrackingShd) {
  switch (pc.FieldType) {
    case ftMultiOrient:
      return std::clamp<int>(pc.NOrient, 1, 8);
    case ftSeasonalTilt:
      return 2;
    case ftUnlimTracking:
      return 7;
    default:
      break;
  }
  if (!aTrackingShd) return 1;
  switch (pc.FieldType) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackVertAxis:
      return 7;
    case ftTrackHorizAxis:
    case ftTrackSunShield:
      return 5;
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      return 28;
    default:
      return 1;
  }
}

// The orientation fields a tracking law changes, put back after each computed position.
struct TPlaneOrientKeep {
  explicit TPlaneOrientKeep(TPlanCapteurs& aPc)
      : pc(aPc),
        incl(aPc.InclPlR),
        az(aPc.AzPlR),
        phiAxe(aPc.PhiAxe),
        phiOper(aPc.PhiOper),
        inclMod(aPc.InclModR),
        inclFr(aPc.InclFrR),
        azFr(aPc.AzFrR),
        inclDef(aPc.InclPlRDefault),
        bt(aPc.IsBackTrackingActive),
        lim(aPc.IsPhiLimitActive),
        frameFailed(aPc.FrameCheckFailed) {}
  void Restore() const {
    pc.InclPlR = incl;
    pc.AzPlR = az;
    pc.PhiAxe = phiAxe;
    pc.PhiOper = phiOper;
    pc.InclModR = inclMod;
    pc.InclFrR = inclFr;
    pc.AzFrR = azFr;
    pc.InclPlRDefault = inclDef;
    pc.IsBackTrackingActive = bt;
    pc.IsPhiLimitActive = lim;
    pc.FrameCheckFailed = frameFailed;
  }
  TPlanCapteurs& pc;
  double incl, az, phiAxe, phiOper, inclMod, inclFr, azFr, inclDef;
  bool bt, lim, frameFailed;
};

// Puts the plane in position k of n; phi and theta keep their previous value where the kind does not set them.
// Returns false when the kind has a single value (the plane stays where it is).
bool PositionForDiffus(TPlanCapteurs& pc, int k, int n, bool aTrackingShd, double& phi, double& theta) {
  const auto kk = static_cast<size_t>(k);
  switch (pc.FieldType) {
    case ftMultiOrient:
    case ftSeasonalTilt:
      pc.InclPlR = pc.InclPlMulti[kk];
      pc.AzPlR = pc.AzimPlMulti[kk];
      return true;
    case ftUnlimTracking: {
      const double step = std::max((pc.InclMax - pc.InclMin) / (n - 1), kDeg);
      phi = pc.InclMin + step * (k - 1);
      // The rows' own law (limits included) turns the plane: tilt |phi|, facing the side the rotation leans to.
      pc.PhiUnlimTracker(phi + M_PI / 2, true);
      return true;
    }
    case ftTrackHorizAxis:
    case ftTrackSunShield:
      if (aTrackingShd) {
        const double t0 = std::max(pc.InclMin, 0.0);
        theta = t0 + (pc.InclMax - t0) * (k - 1) / (n - 1);
        pc.InclPlR = theta;
      } else {
        pc.InclPlR = (pc.InclMin + pc.InclMax) / 2;
      }
      pc.AzPlR = pc.AzimAxe;
      return true;
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      if (aTrackingShd) {
        // A grid of 4 tilts by 7 azimuths, the tilt varying fastest.
        const int j = k - 1;
        theta = pc.InclMin + (pc.InclMax - pc.InclMin) * (j % 4) / 3;
        phi = pc.AzimMin + (pc.AzimMax - pc.AzimMin) * (j / 4) / 6;
        if (pc.FieldType != ftTrackFrameEW)
          WriteLogMsg("\r\n*** NoVal = " + std::to_string(k) + "\r\nNoIncl = " + std::to_string(j % 4 + 1) +
                          ", Tilt = " + std::to_string(theta / kDeg) + ", NoAzim = " + std::to_string(j / 4 + 1) +
                          ", Phi = " + std::to_string(phi / kDeg),
                      "TVCalcul", "CalculFacteursDiffus", static_cast<tLogType>(3));
        pc.InclPlR = theta;
        pc.AzPlR = phi;
      } else {
        pc.InclPlR = (pc.InclMin + pc.InclMax) / 2;
        pc.AzPlR = pc.FieldType == ftTrackTwoAxis ? (pc.AzimMin + pc.AzimMax) / 2 : pc.AzimAxe;
      }
      return true;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackVertAxis:
      if (aTrackingShd) {
        phi = pc.AzimMin + std::max((pc.AzimMax - pc.AzimMin) / (n - 1), kDeg) * (k - 1);
        if (pc.FieldType == ftTrackVertAxis) {
          pc.InclPlR = pc.InclMin;
          pc.AzPlR = phi;
        } else {
          pc.SuivAxeOblInclPhi(phi);
        }
      } else {
        pc.InclPlR = pc.FieldType == ftTrackVertAxis ? pc.InclMin : pc.InclAxe;
        pc.AzPlR = 0;
      }
      return true;
    default:
      return false;
  }
}

// Piecewise-linear value of the points (x ascending) at aX, the end values outside.
double InterpolateLinear(const double* x, const double* y, int n, double aX) {
  if (n <= 0) return 0.0;
  if (aX <= x[0]) return y[0];
  for (int i = 1; i < n; ++i) {
    if (aX <= x[i]) {
      const double dx = x[i] - x[i - 1];
      return dx > 1e-12 ? y[i - 1] + (y[i] - y[i - 1]) * (aX - x[i - 1]) / dx : y[i];
    }
  }
  return y[n - 1];
}

// The incidence-angle model a sub-array uses: its module's own when it asks for it, else its own.
const TIAM* SubArrayIAMModel(const TSubArray* aSubArray) {
  if (aSubArray == nullptr) return nullptr;
  if (aSubArray->UsesIAMModule()) return aSubArray->PVModule->IAM.get();
  return aSubArray->IAM.get();
}

// Loss of one sub-array (or of the power-weighted mean of all, aNoSubArray 0) through its IAM, with the horizon
// and the near shadings when aWithHrzShd. The sub-array is selected so that the attenuation reads its model, and
// a sub-array on one orientation of a multi-orientation field sees the sky from that orientation; the selection
// and the plane's position are put back as they were.
double SubArrayLoss(TVCalcul& v, int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol,
                    bool aWithHrzShd) {
  TPlanCapteurs* pc = v.GetPlanCapteurs();
  TMainArray* a = v.GetMainArray();
  if (pc == nullptr || a == nullptr || a->NSubArrays() == 0) return 0.0;
  const int32_t n = aNoSubArray == -1 ? a->NoSubArrayByOrient(aNoOrient) : aNoSubArray;
  if (n < 0 || n > a->NSubArrays()) return 0.0;
  if (n == 0) {
    double sum = 0, weights = 0, plain = 0;
    for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
      const double loss = SubArrayLoss(v, i, 0, aNoOpt, aNHSol, aNAzSol, aWithHrzShd);
      const double w = std::max(a->SubArray(i)->PNomPV(0, 0), 0.0);
      sum += w * loss;
      weights += w;
      plain += loss;
    }
    // Sub-arrays without modules yet have no power: their plain mean then.
    return weights > 0 ? sum / weights : plain / a->NSubArrays();
  }
  const int32_t keepId = a->IdSubArrayEff();
  const double keepTilt = pc->InclPlR, keepAzim = pc->AzPlR;
  a->SelectSubArray(n);
  const TSubArray* sa = a->SubArray(n);
  // The plane's own position stands for every other field kind (its orientation table is not kept for them).
  const bool ownOrient = aWithHrzShd ? !v.HasTracking() && pc->FieldType != ftUnlimTracking
                                     : !sa->IsMixedOrientation() && !v.HasTracking();
  if (ownOrient && pc->FieldType == ftMultiOrient && sa->NoOrientation > 0 &&
      sa->NoOrientation < static_cast<int>(pc->InclPlMulti.size())) {
    pc->InclPlR = pc->InclPlMulti[static_cast<size_t>(sa->NoOrientation)];
    pc->AzPlR = pc->AzimPlMulti[static_cast<size_t>(sa->NoOrientation)];
  }
  const double mean = pc->IntegraleDiffus(
      aNoOpt, aNHSol, aNAzSol, TFctObjet3Var{&v, aWithHrzShd ? &CB_FactOmbrage_Hrz_Shd_IAM : &CB_Facteur_IAM});
  pc->InclPlR = keepTilt;
  pc->AzPlR = keepAzim;
  a->SelSubArrayById(keepId);
  return 1.0 - mean;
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
  for (TDiffusProfiles* f : {&FHrz_DiffusProfil, &FHrz_AlbedoProfil, &FHrz_ShdDiffusProfil, &FHrz_ShdAlbedoProfil,
                             &FHrz_Shd_IAMDiffusProfil, &FHrz_Shd_IAMAlbedoProfil})
    for (auto& prf : *f) prf.reset();
  NProfilDiffus = 0;
  DiffProfilAzimDeg.fill(0.0);
  DiffuseHoldsScene = false;
  SetShdTableEff(nullptr, 0);
}

double TVCalcul::FacteurIAM(double aAngIncR) const {
  const TMainArray* a = GetMainArray();
  if (a == nullptr || a->NSubArrays() == 0) return 1.0;
  const int32_t n = a->NoSubArrayEff();
  const TIAM* iam = SubArrayIAMModel(a->SubArray(n > 0 ? n : 1));
  try {
    return iam != nullptr ? iam->FacteurIAM(aAngIncR) : 1.0;
  } catch (const std::exception& e) {
    // The integral's direction that failed goes to the log; the integral itself stops.
    WriteLogMsg(std::string(e.what()) + "\r\naAngIncR = " + Fixed(aAngIncR / kDeg, 1) + "\u00B0", "TVCalcul",
                "CB_Facteur_IAM", ltErr);
    throw;
  }
}

double TVCalcul::FactOmbrage_Hrz_Shd(double aHSolR, double aAzSolR, double aAngIncR) const {
  double b = 1.0, s = 1.0;
  int part = 0;  // where a failure happened: 0 the horizon, 1 the rows, 2 the scene
  try {
    if (Horizon && Horizon->Horizon.InUse()) {
      // Below the horizontal: the ground in front of the plane gets less light behind a high horizon (its
      // effective albedo fraction at that azimuth, as the horizon's own albedo factor counts it); above: the sky is
      // hidden below the horizon line. Without the ground's part the modifier's albedo factor, which carries the
      // horizon and the shadings with it, would give back the light the horizon took.
      if (aHSolR < 0) b = Horizon->Horizon.FracAlbedoEff(aAzSolR);
      else if (aHSolR < Horizon->Horizon.Hauteur(aAzSolR)) b = 0.0;
    }
    TPlanCapteurs* pc = GetPlanCapteurs();
    part = 1;
    if (b > 1e-9 && RowsShadeEachOther(pc)) {
      // Mutual shading of the rows, without the electrical mode.
      const uint32_t keep = pc->Calcul;
      pc->Calcul &= ~kPCShedsElec;
      double f = 0;
      try {
        f = pc->FOmbreSheds(aHSolR, aAzSolR, 0.0, false);
      } catch (...) {
        pc->Calcul = keep;
        throw;
      }
      pc->Calcul = keep;
      s = 1.0 - f;
    }
    part = 2;
    // Shaded trackers: what the scene's rows hide at the present fixed position of the trackers.
    if (b > 1e-9 && TrackerSceneShades(this))
      s *= 1.0 - vcalcul_diffuse_detail::gTrackerDiffuseScene->TrackerDiffuseLoss(aHSolR, aAzSolR);
    // Fixed orientations: what the scene hides of that direction, by the linear table of the plane's orientation
    // (the ground's directions read its lowest row).
    if (b > 1e-9 && fShdSceneEff != nullptr)
      s *= 1.0 - std::clamp(fShdSceneEff->LinearLossTab(fShdTableEff, aHSolR, aAzSolR), 0.0, 1.0);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + "\r\nBeam = " + Fixed(b, 3) + ", PosErr = " + std::to_string(part) +
                    ", aHSolR = " + Fixed(aHSolR / kDeg, 1) + ", aAzSolR = " + Fixed(aAzSolR / kDeg, 1) +
                    ", aAngIncR = " + Fixed(aAngIncR / kDeg, 1),
                "TVCalcul", "CB_FactOmbrage_Hrz_Sheds_Shd", ltErr);
    throw;
  }
  const double r = b * s;
  if (r > 1.0 || r < 0.0)
    WriteLogMsg("Result = " + Fixed(r, 4) + " hors limites", "TVCalcul", "CB_FactOmbrage_Hrz_Shd", ltErr);
  return std::clamp(r, 0.0, 1.0);
}

double TVCalcul::FacteurDiffus_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  return SubArrayLoss(*this, aNoSubArray, aNoOrient, aNoOpt, aNHSol, aNAzSol, false);
}

double TVCalcul::FactDiffus_Hrz_Shd(uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  TPlanCapteurs* pc = GetPlanCapteurs();
  if (pc == nullptr) return 0.0;
  return 1.0 - pc->IntegraleDiffus(aNoOpt, aNHSol, aNAzSol, TFctObjet3Var{this, &CB_FactOmbrage_Hrz_Shd});
}

double TVCalcul::FactDiffus_Hrz_Shd_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol) {
  return SubArrayLoss(*this, aNoSubArray, aNoOrient, aNoOpt, aNHSol, aNAzSol, true);
}

void TVCalcul::CalculFacteursDiffus() { CalculFacteursDiffus(IsTrackingShd()); }

void TVCalcul::CalculFacteursDiffus(bool aTrackingShd, const TProgressEvent& aProgressHandler) {
  const TBusyCursor busy;
  TPlanCapteurs* pc = GetPlanCapteurs();
  RAZFacteursDiffus();
  if (pc == nullptr) return;
  const bool backtracking = (pc->Calcul & kPCBacktracking) != 0;
  pc->Calcul &= ~kPCBacktracking;
  {
    // Which objects the integrals read (a developer's trace of their addresses).
    const TMainArray* a = GetMainArray();
    const TSubArray* s1 = a != nullptr && a->NSubArrays() > 0 ? a->SubArray(1) : nullptr;
    const TIAM* iam = s1 != nullptr ? s1->IAM.get() : nullptr;
    WriteLogMsg("TVcalcul.MainArray = " + PointerStr(a) + "\r\nSubArray(1) = " + PointerStr(s1) +
                    "\r\nSubArray.IAM = " + PointerStr(iam) +
                    "\r\nParentObj = " + PointerStr(iam != nullptr ? iam->GetParentObj() : nullptr),
                "TVcalcul", "CalculFacteursDiffus", ltDev);
  }
  NValDiffus = std::min(DiffusValueCount(*pc, aTrackingShd), kNValMax);
  TVariantScene* scene = aTrackingShd ? Scene() : nullptr;
  // The scene of the linear tables: the run's copy that computed them, else the variant's own. Its table is
  // reached by number (LinearLossTab) rather than made the scene's effective table, so that a scene shared with
  // the hours of the run is only read.
  const TVariantScene* linScene = fDiffuseScene != nullptr ? fDiffuseScene : Scene();
  if (linScene != nullptr && !linScene->SimulUses(TSceneShading::Linear)) linScene = nullptr;
  const bool linTables = !aTrackingShd && linScene != nullptr && LinearTableOfPosition(pc->FieldType, 1) > 0;
  DiffuseHoldsScene = linTables || (aTrackingShd && scene != nullptr);
  const bool hasHorizon = Horizon && Horizon->Horizon.InUse();
  double phi = 0, theta = 0;
  for (int k = 1; k <= NValDiffus; ++k) {
    const TPlaneOrientKeep keep(*pc);
    NoValDiffus = k;
    if (!PositionForDiffus(*pc, k, NValDiffus, aTrackingShd, phi, theta)) NoValDiffus = 1;
    // Shaded trackers: the scene computes the shades of its rows standing still at this position (rotation phi,
    // tilt theta), and the integrals below read them. The table's progress is shown as this position's share of
    // the bar, so that it moves on through the table rather than starting over at each one.
    const TProgressEvent tableProgress =
        aProgressHandler ? TProgressEvent::Make(this, &NoValDiffus,
                                                [&aProgressHandler, k, this](double f, const std::string& m) {
                                                  return aProgressHandler((k - 1 + f) / NValDiffus, m);
                                                })
                         : TProgressEvent{};
    TVariantScene::TTrackerDiffusePlane table;
    const bool shadedHere = aTrackingShd && scene != nullptr && pc->IsTracking() &&
                            scene->SetTrackerDiffusePosition(k, phi, theta, tableProgress, &table);
    // The frames and the single-axis trackers stand in their tracking plane (the table's): for the frames it is
    // not the plane of tilt theta facing phi. The other kinds keep their own plane even when the table was kept
    // from before, so that a second computation gives the factors of the first.
    const bool tablePlane = pc->FieldType == ftTrackFrameNS || pc->FieldType == ftTrackFrameEW ||
                            pc->FieldType == ftTrackHorizNSAxis || pc->FieldType == ftTrackTiltedAxis ||
                            pc->FieldType == ftTrackVertAxis;
    if (shadedHere && tablePlane) {
      pc->InclPlR = table.Tilt;
      pc->AzPlR = table.Azim;
    }
    const vcalcul_diffuse_detail::TTrackerDiffuseScope shaded(this, shadedHere ? scene : nullptr);
    // The horizon's own factors are computed whenever the horizon is in use, even for a list that does not show
    // its diffuse factor: the hour books the horizon's diffuse and albedo losses by them, which would otherwise be
    // booked as near-shading losses.
    if (hasHorizon) {
      // The north-south frames are computed as facing east.
      const double az = pc->FieldType == ftTrackFrameNS ? 1.5707961 : pc->AzPlR;
      Horizon->Horizon.CalculFDiffus(pc->InclPlR, az);
      FHrzDiffusT[static_cast<size_t>(k)] = 1.0 - Horizon->Horizon.FHPDiffus;
      FHrzAlbedoT[static_cast<size_t>(k)] = 1.0 - Horizon->Horizon.FHPAlbedo;
    }
    if (linTables) SetShdTableEff(linScene, LinearTableOfPosition(pc->FieldType, k));
    const auto kk = static_cast<size_t>(k);
    DiffInclPlR[kk] = pc->InclPlR;
    DiffAzPlR[kk] = pc->AzPlR;
    DiffPhi[kk] = phi;
    DiffTheta[kk] = theta;
    FIAMDiffusT[kk] = FacteurDiffus_IAM(-1, k, 3, 30, 48);
    FIAMAlbedoT[kk] = FacteurAlbedo_IAM(-1, k, 13, 24, 24);
    FHrz_ShdDiffusT[kk] = FactDiffus_Hrz_Shd(3, 30, 48);
    FHrz_ShdAlbedoT[kk] = FactAlbedo_Hrz_Shd(13, 24, 20);
    // Nothing between the plane and the sky (no horizon, no rows of its own, no scene): every
    // direction's shading factor is 1 and the product with the modifier, already within [0, 1], is the modifier
    // itself, so the sky's integral through both is the one through the modifier on the same grid. The ground's
    // grids differ and are computed. Several orientations place the plane differently in the two integrals.
    // The same four sources as FactOmbrage_Hrz_Shd's.
    const bool shadesNothing = !hasHorizon && !RowsShadeEachOther(pc) && !TrackerSceneShades(this) &&
                               fShdSceneEff == nullptr && pc->FieldType != ftMultiOrient;
    FHrz_Shd_IAMDiffusT[kk] = shadesNothing ? FIAMDiffusT[kk] : FactDiffus_Hrz_Shd_IAM(-1, k, 3, 30, 48);
    FHrz_Shd_IAMAlbedoT[kk] = FactAlbedo_Hrz_Shd_IAM(-1, k, 13, 24, 20);
    keep.Restore();
    SetShdTableEff(nullptr, 0);
    if (scene != nullptr) scene->ClearTrackerDiffusePosition();
    if (aProgressHandler) (void)aProgressHandler(static_cast<double>(k) / NValDiffus, {});
  }
  if (NValDiffus == 7) {
    // A ground integral that counted no direction at the flat middle position, between two real losses.
    for (TFactTable* t : {&FHrz_ShdAlbedoT, &FHrz_Shd_IAMAlbedoT})
      if (std::fabs((*t)[4]) < 1e-9 && (*t)[3] > 0.5 && (*t)[5] > 0.5) (*t)[4] = ((*t)[3] + (*t)[5]) / 2;
  }
  BuildDiffusProfiles(aTrackingShd);
  if (backtracking) pc->Calcul |= kPCBacktracking;
  WriteLogMsg(FactDiffusDisplayStr(), "TVCalcul", "CalculFacteursDiffus", ltNorm);
}

void TVCalcul::BuildDiffusProfiles(bool aTrackingShd) {
  for (TDiffusProfiles* f : {&FHrz_DiffusProfil, &FHrz_AlbedoProfil, &FHrz_ShdDiffusProfil, &FHrz_ShdAlbedoProfil,
                             &FHrz_Shd_IAMDiffusProfil, &FHrz_Shd_IAMAlbedoProfil})
    for (auto& prf : *f) prf.reset();
  NProfilDiffus = 0;
  DiffProfilAzimDeg.fill(0.0);
  const TFieldType ft = GetFieldType();
  if (!(aTrackingShd || ft == ftUnlimTracking)) return;
  const bool grid = IsGridKind(ft);
  const int nPts = IsTiltProfileKind(ft) ? 5 : grid ? 4 : 7;
  NProfilDiffus = grid ? 7 : 1;
  TDiffusProfiles* fams[6] = {&FHrz_DiffusProfil,    &FHrz_AlbedoProfil,        &FHrz_ShdDiffusProfil,
                              &FHrz_ShdAlbedoProfil, &FHrz_Shd_IAMDiffusProfil, &FHrz_Shd_IAMAlbedoProfil};
  const TFactTable* tabs[6] = {&FHrzDiffusT,     &FHrzAlbedoT,         &FHrz_ShdDiffusT,
                               &FHrz_ShdAlbedoT, &FHrz_Shd_IAMDiffusT, &FHrz_Shd_IAMAlbedoT};
  for (TDiffusProfiles* f : fams)
    for (int b = 1; b <= NProfilDiffus; ++b) (*f)[static_cast<size_t>(b)] = std::make_unique<TProfile>(1, nPts);
  char label[32];
  for (int k = 1; k <= NValDiffus; ++k) {
    const auto kk = static_cast<size_t>(k);
    const int b = grid ? (k - 1) / 4 + 1 : 1;
    if (b > NProfilDiffus) break;
    const auto bb = static_cast<size_t>(b);
    const double x = (grid || IsTiltProfileKind(ft)) ? DiffTheta[kk] : DiffPhi[kk];
    const double labelDeg = (grid ? DiffPhi[kk] : DiffTheta[kk]) / kDeg;
    std::snprintf(label, sizeof label, "%.1f", labelDeg);
    if (grid) DiffProfilAzimDeg[bb] = DiffPhi[kk] / kDeg;
    for (int i = 0; i < 6; ++i) {
      TProfile& prf = *(*fams[i])[bb];
      prf.AddPoint(x, (*tabs[i])[kk]);
      prf.Comment = label;
    }
  }
  for (TDiffusProfiles* f : fams)
    for (int b = 1; b <= NProfilDiffus; ++b) (*f)[static_cast<size_t>(b)]->Compile(kPrfOptSortUnique);
}

void TVCalcul::GetFacteursDiffus(int aNoVal, double aInclPlR, double aAzimPlR, double aPhiAxe, double aInclModR) {
  const TDiffuseFactors f = DiffuseFactorsAt(GetPlanCapteurs(), aNoVal, aInclPlR, aAzimPlR, aPhiAxe, aInclModR);
  FHrzDiffus = f.FHrzDiffus;
  FHrzAlbedo = f.FHrzAlbedo;
  FIAMDiffus = f.FIAMDiffus;
  FIAMAlbedo = f.FIAMAlbedo;
  FHrz_ShdDiffus = f.FHrz_ShdDiffus;
  FHrz_ShdAlbedo = f.FHrz_ShdAlbedo;
  FHrz_Shd_IAMDiffus = f.FHrz_Shd_IAMDiffus;
  FHrz_Shd_IAMAlbedo = f.FHrz_Shd_IAMAlbedo;
}

void TVCalcul::DiffuseFactors(const TPlanCapteurs& aPlane, double& bFd, double& bFa) const {
  const TDiffuseFactors f = DiffuseFactorsAt(&aPlane, -1, aPlane.InclPlR, aPlane.AzPlR, aPlane.PhiAxe, aPlane.InclModR);
  bFd = f.FHrz_ShdDiffus;
  bFa = f.FHrz_ShdAlbedo;
}

TDiffuseFactors TVCalcul::DiffuseFactorsAt(const TPlanCapteurs* aPlane, int aNoVal, double aInclPlR,
                                           double aAzimPlR, double aPhiAxe, double aInclModR) const {
  TDiffuseFactors r;
  const TPlanCapteurs* pc = aPlane;
  const TFieldType ft = pc != nullptr ? pc->FieldType : ftHorizontal;
  int n = 1;
  double x = 0, tilt = 0;
  if (ft == ftMultiOrient) {
    n = aNoVal;
  } else if (pc != nullptr) {
    switch (ft) {
      case ftSeasonalTilt:
        // Two positions: the first tilt (within 1 degree) or the second. Without a current tilt (aNoVal 0) the
        // second, computed one: there is no third.
        n = aNoVal == 0 ? 2 : (std::fabs(aInclPlR - pc->InclPlMulti[1]) <= kDeg ? 1 : 2);
        break;
      case ftUnlimTracking:
        // The rotation is negative when the plane faces the side 90 degrees before the axis azimuth: for the usual
        // north-south axis a plane azimuth below 0, and the same side for an axis turned off north-south, which a
        // test of the plane azimuth alone would read the wrong way.
        x = std::remainder(aAzimPlR - pc->AzimAxe, 2 * M_PI) < 0 ? -aInclPlR : aInclPlR;
        break;
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis:
        x = aNoVal == 0 ? pc->InclMax / 2 : pc->PhiAxe;
        break;
      case ftTrackHorizAxis:
      case ftTrackSunShield:
        x = aNoVal == 0 ? (pc->InclMax - std::max(pc->InclMin, 0.0)) / 2 : aInclPlR;
        break;
      case ftTrackVertAxis:
        x = aNoVal == 0 ? pc->AzimMax / 2 : aAzimPlR;
        break;
      case ftTrackTwoAxis:
        x = aAzimPlR;
        tilt = aInclPlR;
        break;
      case ftTrackFrameNS:
      case ftTrackFrameEW:
        x = aPhiAxe;
        tilt = aInclModR;
        break;
      default:
        break;
    }
  }
  n = std::clamp(n, 1, std::min(NValDiffus, kNValMax));
  const auto i = static_cast<size_t>(n);
  r.FIAMDiffus = FIAMDiffusT[i];
  r.FIAMAlbedo = FIAMAlbedoT[i];
  if (NProfilDiffus == 0 || !FHrz_DiffusProfil[1]) {
    r.FHrzDiffus = FHrzDiffusT[i];
    r.FHrzAlbedo = FHrzAlbedoT[i];
    r.FHrz_ShdDiffus = FHrz_ShdDiffusT[i];
    r.FHrz_ShdAlbedo = FHrz_ShdAlbedoT[i];
    r.FHrz_Shd_IAMDiffus = FHrz_Shd_IAMDiffusT[i];
    r.FHrz_Shd_IAMAlbedo = FHrz_Shd_IAMAlbedoT[i];
    return r;
  }
  const TDiffusProfiles* fams[6] = {&FHrz_DiffusProfil,    &FHrz_AlbedoProfil,        &FHrz_ShdDiffusProfil,
                                    &FHrz_ShdAlbedoProfil, &FHrz_Shd_IAMDiffusProfil, &FHrz_Shd_IAMAlbedoProfil};
  double* out[6] = {&r.FHrzDiffus,     &r.FHrzAlbedo,         &r.FHrz_ShdDiffus,
                    &r.FHrz_ShdAlbedo, &r.FHrz_Shd_IAMDiffus, &r.FHrz_Shd_IAMAlbedo};
  if (NProfilDiffus == 1) {
    for (int f = 0; f < 6; ++f) *out[f] = (*fams[f])[1]->Interpole(x);
    return r;
  }
  // The grid kinds: each azimuth's profile at the tilt, then across the azimuths. A flat module (tilt 0) has
  // no tracker position of its own: no loss. Across the azimuths the values are joined piecewise-linearly and held
  // beyond the last position, not through the family's cubic (InterpoleProfiles): a cubic through loss fractions
  // overshoots between unequal neighbours and, extrapolated past the grid, leaves [0, 1] (a negative loss, a gain),
  // and the hour's look-up allocates nothing where InterpoleProfiles builds a profile at every call.
  if (tilt <= 1e-9) return r;
  double az[kNProfilDiffus], val[kNProfilDiffus];
  const int nb = std::min(NProfilDiffus, kNProfilDiffus);
  for (int f = 0; f < 6; ++f) {
    for (int b = 1; b <= nb; ++b) {
      az[b - 1] = DiffProfilAzimDeg[static_cast<size_t>(b)];
      val[b - 1] = (*fams[f])[static_cast<size_t>(b)]->Interpole(tilt);
    }
    if (az[0] > az[nb - 1]) {
      std::reverse(az, az + nb);
      std::reverse(val, val + nb);
    }
    *out[f] = InterpolateLinear(az, val, nb, x / kDeg);
  }
  return r;
}

std::string TVCalcul::FactDiffusDisplayStr() const {
  char buf[64];
  const TPlanCapteurs* pc = GetPlanCapteurs();
  std::string s = "Calcul Facteurs diffus, NValDiffus = " + std::to_string(NValDiffus) +
                  ", FieldType = " + FieldTypeStr(pc != nullptr ? pc->FieldType : ftHorizontal);
  auto block = [&](int from, int to) {
    auto row = [&](const char* title, const TFactTable& t, double scale, int dec, const char* before = "\r\n") {
      s += before;
      s += title;
      for (int k = from; k <= to; ++k) {
        std::snprintf(buf, sizeof buf, "%6.*f, ", dec, t[static_cast<size_t>(k)] * scale);
        s += buf;
      }
    };
    row("InclPlR             = ", DiffInclPlR, 1 / kDeg, 2);
    row("AzPlR               = ", DiffAzPlR, 1 / kDeg, 2);
    row("Tracking Phi        = ", DiffPhi, 1 / kDeg, 2);
    row("Tracking Tilt       = ", DiffTheta, 1 / kDeg, 2);
    row("FIAM Diffus (unused)= ", FIAMDiffusT, 1, 4, "\r\n\n");
    row("FIAM Albedo (unused)= ", FIAMAlbedoT, 1, 4);
    row("FHrz Diffus         = ", FHrzDiffusT, 1, 4);
    row("FHrz Albedo         = ", FHrzAlbedoT, 1, 4);
    row("FHrz_Shd Diffus     = ", FHrz_ShdDiffusT, 1, 4);
    row("FHrz_Shd Albedo     = ", FHrz_ShdAlbedoT, 1, 4);
    row("FHrz_Shd_IAM Diffus = ", FHrz_Shd_IAMDiffusT, 1, 4);
    row("FHrz_Shd_IAM Albedo = ", FHrz_Shd_IAMAlbedoT, 1, 4);
  };
  const int n = std::clamp(NValDiffus, 1, kNValMax);
  if (n > 12) {
    s += "\r\nNegative azimuths";
    block(1, 12);
    s += "\r\n\nPositive azimuths";
    block(13, n);
  } else {
    block(1, n);
  }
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
