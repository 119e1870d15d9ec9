// The hourly chain of a sub-array shared by the system steps: effective irradiance, module operating point,
// electrical shading, array losses, and the grid inverter inputs (single and mixed).
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array_operation/dc_operation.h"
#include "project/orientation/coll_plane.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "site/tracking_laws.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;  // MJ/m² (or MJ per W) in one hour
constexpr int32_t NPasChamp = 21;  // points of the characteristic of an input's part on one orientation

}  // namespace

double IrradianceWithoutLinearShading(double aBeamEff, double aCircEff, double aDiffEff, double aAlbEff,
                                      double aFactOmbreLin) {
  if (aFactOmbreLin < 0.99) return aBeamEff / (1 - aFactOmbreLin) + aCircEff + aDiffEff + aAlbEff;
  return aDiffEff + aCircEff + aAlbEff;
}

void TVariantRun::NearSceneFactors(int aNoOrient) {
  TChainState& s = S;
  const TSunGeom& sun = *fSun;
  // The table of the orientation: trackers have one, of the whole scene; a seasonal plane one a season, of the
  // whole scene standing at the season's tilt; the other planes one an orientation.
  int noTable = aNoOrient, noOrient = aNoOrient;
  bool seasonal = false;
  if (O.Plane != nullptr && O.Plane->FieldType >= ftTrackHorizNSAxis && O.Plane->FieldType <= ftTrackFrameEW) {
    noTable = 1;
    noOrient = 0;
  } else if (O.Plane != nullptr && O.Plane->FieldType == ftSeasonalTilt) {
    noTable = O.Plane->NoOrientSeason(sun.fDate);
    noOrient = 0;
    seasonal = true;
  }
  noTable = std::clamp(noTable, 1, 8);
  noOrient = std::clamp(noOrient, 0, 8);
  // The scene's linear loss combines with the rows' own; the module strings' loss is the excess over the linear
  // one, booked apart as an electrical loss.
  const auto combined = [&](double aLin3D) { return 1 - (1 - aLin3D) * (1 - s.FactOmbreShed); };
  double t = 0;
  if (fSceneLinear) {
    t = fScene->FacteurOmbrageTab(foLinear, noOrient, noTable, sun.HSolR, sun.AzSolR);
    s.FactOmbreLin3D = std::clamp(t, 0.0, 1.0);
    s.FactOmbreLin = combined(s.FactOmbreLin3D);
  }
  if (fSceneModules)
    s.FactOmbreMod =
        std::clamp(fScene->FacteurOmbrageTab(foModules, noOrient, noTable, sun.HSolR, sun.AzSolR) - s.FactOmbreLin3D, 0.0, 1.0);
  if (!fSceneLinear || !fSceneRecompute) return;
  // The scene's own shading at the hour's sun in place of its tables: projected only when the table shows a shade
  // (or thin objects a string loss) and the beam counts. A scene without shade this hour leaves the rows' shading
  // as their geometry gave it.
  const double tableMod = s.FactOmbreMod;
  s.FactOmbreLin3D = 0;
  s.FactOmbreLin = s.FactOmbreShed;
  s.FactOmbreMod = s.FactOmbreModShed;
  if (!(t > 0.001 || (fSceneThin && tableMod > 0.01)) || s.BeamHrz / kWm2 <= BeamShdThresh) return;
  // The tables hold each season's shading; the projection sees the fields as they stand, so a seasonal plane's are
  // first set at the hour's season's tilt (a switch a season, not an hour).
  if (seasonal) SceneToSeason(std::clamp(noTable, 1, 2));
  SceneOfTheHour(sun.HSolR, sun.AzSolR);
  s.FactOmbreLin3D = std::clamp(fScene->ShadingFactor.LinFactors[size_t(noOrient)], 0.0, 1.0);
  s.FactOmbreLin = combined(s.FactOmbreLin3D);
  if (fSceneModules)
    s.FactOmbreMod = std::clamp(
        fScene->FactOmbrageMod(noOrient, fSceneThin ? foThinObject : foModules, true) - s.FactOmbreLin3D, 0.0, 1.0);
}

void TVariantRun::CalculEffectiveIrrad(int aNo, int aNoOrient) {
  TChainState& s = S;
  const TSubArraySim& sa = Sub(aNo);
  s.BeamConc = s.DiffConc = s.AlbConc = 0;
  s.GlobHrz = s.BeamHrz = s.CircHrz = s.DiffHrz = s.AlbHrz = 0;
  s.GlobShd = s.BeamShd = s.CircShd = s.DiffShd = s.AlbShd = 0;
  s.GlobIAM = s.BeamIAM = s.CircIAM = s.DiffIAM = s.AlbIAM = 0;
  s.GlobSlg = s.BeamSlg = s.CircSlg = s.DiffSlg = s.AlbSlg = 0;
  s.GlobEff = s.BeamEff = s.CircEff = s.DiffEff = s.AlbEff = 0;
  s.GlobEffBF = s.GlobEff_WtShd = s.GlobEff_Loss = 0;
  s.FactOmbreShed = s.FactOmbreModShed = s.FactOmbreLin3D = s.FactOmbreLin = s.FactOmbreMod = 0;
  V.SetH<viTArray>(V.H(viT_Amb));
  V.SetH<viTArrWtd>(V.H(viT_Amb));
  if (s.GlobInc / kWm2 < GlobIncThresh) return;

  // Usable components (a flat-plate module uses all of them). A concentrator takes the beam and the share of the
  // diffuse near the sun, which follows the beam through horizon, shading and acceptance; it loses the rest of the
  // diffuse and the albedo.
  s.BeamConc = s.BeamInc;
  s.DiffConc = s.DiffInc;
  s.AlbConc = s.AlbInc;
  s.FConcentrAccept = 1;
  if (sa.Concentrating) {
    s.BeamConc = s.BeamInc + s.DiffInc * sa.FracDiffus;
    s.DiffConc = s.AlbConc = 0;
    V.SetH<viDifLoss>(s.DiffInc * (1 - sa.FracDiffus) + s.AlbInc);
    V.SetH<viBeamNor>(s.BeamConc);
  } else if (V.Has(viDifLoss)) {
    V.SetH<viDifLoss>(s.AlbInc);
  }

  // Horizon: the far-shading line, when the variant has one, hides the beam and the circumsolar for the part of
  // the hour the sun spends behind it, and removes the diffuse and albedo by its factors.
  const TDiffuseFactors& f = O.Diffuse;
  const double behind = O.Horizon != nullptr ? SunBehindHorizonFraction() : 0.0;
  s.BeamHrz = s.BeamConc * (1 - behind);
  s.CircHrz = s.CircInc * (1 - behind);
  s.DiffHrz = s.DiffConc * (1 - f.FHrzDiffus);
  s.AlbHrz = s.AlbConc * (1 - f.FHrzAlbedo);
  s.GlobHrz = s.BeamHrz + s.CircHrz + s.DiffHrz + s.AlbHrz;
  V.SetH<viGlobHrz>(s.GlobHrz);
  V.SetH<viHrzBLss>(s.BeamConc - s.BeamHrz);
  V.SetH<viHrzCLss>(s.CircInc - s.CircHrz);
  V.SetH<viHrzDLss>(s.DiffConc - s.DiffHrz);
  V.SetH<viHrzALss>(s.AlbConc - s.AlbHrz);

  // Near shading. Rows of unlimited sheds, trackers or sun shields shade each other's beam by the plane's geometry
  // in its position of the hour; their electrical effect by strings comes on top of that fraction.
  const TSunGeom& sun = *fSun;
  if (fRows) {
    const TShedGeom rows = O.Plane->ShedGeom();
    s.FactOmbreShed = ShedShadedFraction(rows, sun.HSolR, sun.AzSolR, 0, false);
    s.FactOmbreLin = s.FactOmbreShed;
    if (fRowsElec)
      s.FactOmbreModShed = ShedShadedFraction(rows, sun.HSolR, sun.AzSolR, 0, true) - s.FactOmbreShed;
    s.FactOmbreMod = s.FactOmbreModShed;
  }
  if (fScene) NearSceneFactors(aNoOrient);
  s.BeamShd = std::min(s.BeamHrz * (1 - s.FactOmbreLin), s.BeamHrz);
  s.CircShd = std::min(s.CircHrz * (1 - s.FactOmbreLin), s.CircHrz);
  s.DiffShd = std::min(s.DiffConc * (1 - f.FHrz_ShdDiffus) * (1 - fSceneDiffus), s.DiffHrz);
  s.AlbShd = std::min(s.AlbConc * (1 - f.FHrz_ShdAlbedo) * (1 - fSceneAlbedo), s.AlbHrz);
  s.GlobShd = s.BeamShd + s.CircShd + s.DiffShd + s.AlbShd;
  V.SetH<viGlobShd>(s.GlobShd);
  V.SetH<viShdBLss>(s.BeamHrz - s.BeamShd);
  V.SetH<viShdCLss>(s.CircHrz - s.CircShd);
  V.SetH<viShdDLss>(s.DiffHrz - s.DiffShd);
  V.SetH<viShdALss>(s.AlbHrz - s.AlbShd);

  // Incidence angle: beam and circumsolar by the sub-array's IAM, diffuse and albedo by the variant's factors.
  // (Without beam nor circumsolar, as at night, the factor would multiply zeros: it is not looked up.)
  double k = 1;
  if (V.Has(viGlobIAM) && sa.IAM && !sa.Concentrating && (s.BeamShd != 0 || s.CircShd != 0))
    k = std::clamp(sa.IAM->FacteurIAM(s.AngInc), 0.0, 1.0);
  s.BeamIAM = s.BeamShd * k;
  s.CircIAM = s.CircShd * k;
  s.DiffIAM = s.DiffConc * (1 - f.FHrz_Shd_IAMDiffus) * (1 - fSceneDiffus);
  s.AlbIAM = s.AlbConc * (1 - f.FHrz_Shd_IAMAlbedo) * (1 - fSceneAlbedo);
  s.GlobIAM = s.BeamIAM + s.CircIAM + s.DiffIAM + s.AlbIAM;
  V.SetH<viGlobIAM>(s.GlobIAM);
  V.SetH<viIAMBLss>(s.BeamShd - s.BeamIAM);
  V.SetH<viIAMCLss>(s.CircShd - s.CircIAM);
  V.SetH<viIAMDLss>(s.DiffShd - s.DiffIAM);
  V.SetH<viIAMALss>(s.AlbShd - s.AlbIAM);
  // A concentrator's acceptance takes the place of the incidence-angle loss.
  if (sa.Concentrating) {
    s.FConcentrAccept = ConcentratorAcceptance(s.AngInc, sa.FullAccept, sa.NullAccept);
    s.BeamIAM = s.BeamShd * s.FConcentrAccept;
    s.GlobIAM = s.GlobShd * s.FConcentrAccept;
    V.SetH<viGlobIAM>(s.GlobIAM);
    V.SetH<viFocLoss>(s.BeamShd - s.BeamIAM);
  }

  // Soiling.
  const double soil = std::clamp(SoilingOfMonth(O.VarList->DateSim.Month), 0.0, 1.0);
  s.GlobSlg = s.GlobIAM * (1 - soil);
  s.BeamSlg = s.BeamIAM * (1 - soil);
  s.CircSlg = s.CircIAM * (1 - soil);
  s.DiffSlg = s.DiffIAM * (1 - soil);
  s.AlbSlg = s.AlbIAM * (1 - soil);
  V.SetH<viGlobSlg>(s.GlobSlg);
  V.SetH<viSlgBLss>(s.BeamIAM - s.BeamSlg);
  V.SetH<viSlgCLss>(s.CircIAM - s.CircSlg);
  V.SetH<viSlgDLss>(s.DiffIAM - s.DiffSlg);
  V.SetH<viSlgALss>(s.AlbIAM - s.AlbSlg);

  // Effective irradiance.
  s.GlobEff = s.GlobSlg / kWm2;
  s.BeamEff = s.BeamSlg / kWm2;
  s.CircEff = s.CircSlg / kWm2;
  s.DiffEff = s.DiffSlg / kWm2;
  s.AlbEff = s.AlbSlg / kWm2;
  s.GlobEffBF = s.GlobEff;
  V.SetH<viGlobEff>(s.GlobSlg);
  // A bifacial array adds its rear side (and the ground's reflection on the front) to what the modules convert.
  if (UsesBifacial()) s.GlobEffBF = BifacialStep(s.GlobEff);
  V.SetH<viBeamEff>(s.BeamSlg);
  V.SetH<viCircEff>(s.CircSlg);
  V.SetH<viDiffEff>(s.DiffSlg);
  V.SetH<viAlb_Eff>(s.AlbSlg);
  s.GlobEff_WtShd = IrradianceWithoutLinearShading(s.BeamEff, s.CircEff, s.DiffEff, s.AlbEff, s.FactOmbreLin);
  s.GlobEff_Loss = s.GlobEffBF;
}

void TVariantRun::CalculPVModule(int aNo, int32_t aNStrings) {
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  h.StartHour(sa.CurveKnownClear);
  sa.CurveKnownClear = false;
  const int32_t saved = h.NStringChEff;
  h.NStringChEff = aNStrings;
  h.SpectrlCorr = 1;
  const double tAmb = V.H(viT_Amb);
  const bool above = !(GlobIncThresh > s.GlobInc / kWm2);
  // The thermal balance's solve and the one at 25 °C are independent: solved side by side when both are needed.
  TPVModule::TMppPoint at25{};
  bool solved25 = false;
  if (O.Array != nullptr && O.Array->UsesTempArrayMeasured() && std::fabs(s.T_ArrMeas) > 1e-9) {
    s.T_Array = s.T_ArrMeas;
  } else if (O.ExactMppSolves) {
    s.T_Array = sa.Module->TempModule(s.GlobEff, tAmb, fKTh, V.H(viWindVel), fKThVent, nullptr);
  } else {
    const double wind = V.H(viWindVel);
    double t1 = 0;
    if (!sa.Module->TempModuleSolvesAt(s.GlobEff, tAmb, fKTh, wind, fKThVent, t1)) {
      s.T_Array = t1;
    } else {
      TPVModule::TMppPoint atT1{};
      if (above && sa.Model.Module == sa.Module && sa.Model.NModSerie > 0) {
        sa.Module->MppPointsWarm({s.GlobEff, t1, 1, 0, &h.MppWarm}, {s.GlobEffBF, 25.0, 1, 0, &h.MppWarm25}, atT1,
                                 at25);
        solved25 = true;
      } else {
        atT1 = sa.Module->MppPointWarm(s.GlobEff, t1, 1, 0, h.MppWarm);
      }
      s.T_Array = sa.Module->TempModuleOfEfficiency(s.GlobEff, tAmb, fKTh, wind, fKThVent,
                                                    atT1.P / (s.GlobEff * sa.Module->ModuleAreaEff()));
    }
  }
  V.SetH<viTArray>(s.T_Array);
  V.SetH<viTArrWtd>(s.T_Array);
  V.SetH<viDTArrGl>(0);
  // A plane fully shaded above the threshold has no effective irradiance to refer the heating to.
  if (s.GlobInc / kWm2 > GlobIncThresh && s.GlobEff > 1e-9) V.SetH<viDTArrGl>((s.T_Array - tAmb) / s.GlobEff);
  s.PChamp = 0;
  sa.PArrNom = sa.PArrMPP = sa.PArray = sa.UArray = sa.IArray = sa.ArrayON = 0;
  V.SetH<viUArray>(0);
  V.SetH<viIArray>(0);
  V.SetH<viEArrMPP>(0);
  if (!above) {
    V.SetH<viGIncLss>(sa.PNomRefkW * s.GlobEff * kWm2);
    h.NStringChEff = saved;
    return;
  }
  // Every maximum power point here is without the wiring and the series diode: they come with the array losses.
  const double frac = static_cast<double>(aNStrings) / sa.NStringCh;
  sa.PArrNom = sa.PNomRefkW * frac * s.GlobEffBF;  // kW per kW/m² = W per W/m² x 1000 / 1000
  if (O.SystemKind != stGrid) V.SetH<viEArrNom>(sa.PArrNom * kWm2);
  double p = sa.PArrNom;
  if (sa.PNomDegradkW > 0) {
    const double pd = sa.PNomDegradkW * frac * s.GlobEffBF;
    V.SetH<viDegrLss>((p - pd) * kWm2);
    p = pd;
  }
  TArrayIV iv(sa.Model, h);
  // The solves at the module's temperature (the thermal balance's above, a few kelvin away) start from one
  // another; the one at 25 °C from the last hour's at 25 °C.
  TMppWarmStart* warm = O.ExactMppSolves ? nullptr : &h.MppWarm;
  const double p1 = solved25 ? iv.PMaxChampOfModule(at25.V, at25.I, s.GlobEffBF, 25.0, 1)
                             : iv.PMaxChampWarm(s.GlobEffBF, 25.0, 1, O.ExactMppSolves ? nullptr : &h.MppWarm25);
  V.SetH<viGIncLss>((p - p1) * kWm2);
  const double p2 = iv.PMaxChampWarm(s.GlobEffBF, s.T_Array, 1, warm);
  V.SetH<viTempLss>((p1 - p2) * kWm2);
  p = p2;
  // Spectral correction (a negative loss for a gain).
  h.SpectrlCorr = SpectralFactor(sa);
  if (std::fabs(1 - h.SpectrlCorr) > 1e-9) {
    const double p3 = iv.PMaxChampWarm(s.GlobEffBF, s.T_Array, h.SpectrlCorr, warm);
    V.SetH<viSpctCor>((p2 - p3) * kWm2);
    p = p3;
  }
  s.PChamp = p;
  V.SetH<viUArray>(h.VChMax);
  V.SetH<viIArray>(h.IChMax);
  V.SetH<viEArrMPP>(p * kWm2);
  V.SetH<viEArUfix>(p * kWm2);
  sa.PArray = sa.PArrMPP = p;
  sa.IArray = h.IChMax;
  sa.UArray = h.VChMax;
  h.UArray = h.VChMax;
  sa.ArrayON = p > 1e-8 ? 1 : 0;
  h.NStringChEff = saved;
}

tErrorRec TVariantRun::CalculShdElectriques(int aNo, int aNoInv, int aNIdentical, int aNoStrDeb, int aNoStrEnd) {
  TChainState& s = S;
  TSubArrayHour& h = Sub(aNo).Hour;
  h.PArrMPPInv = h.PArrayInv;
  // Nothing here is meant to throw: a fault that does all the same is shown with the hour it struck, then goes on
  // to the run's own handling.
  try {
    // The module-strings method: rows whose strings the plane's geometry shades electrically, or a scene that takes
    // its module strings' loss; otherwise the module layout's circuits. Other shadings stay linear, and nothing is
    // booked here for them.
    const bool strings = fRowsElec || (fScene && fSceneModules);
    if ((!strings && !fLayout) || !V.Has(viShdElec) || s.BeamHrz / kWm2 <= BeamShdThresh ||
        (s.FactOmbreLin <= 0.01 && s.FactOmbreMod <= 0.01))
      return {};
    // The input keeps its power when the layout fails; its record goes to the caller.
    if (!strings) return CalculModLayout(aNo, aNoInv, aNoStrDeb, aNoStrEnd);
    // The beam share of the effective irradiance, referred to the unshaded beam, times the shading factor by
    // modules.
    const double loss = h.PArrMPPInv * ShdElecLossFrac(s.BeamEff, s.GlobEff, s.FactOmbreLin, s.FactOmbreMod);
    h.PArrayInv -= loss;
    h.IArrayInv = h.UArrayInv > 1e-9 ? h.PArrayInv / h.UArrayInv : 0.0;
    const double ratio = GlobNoShdRatio(s.BeamEff, s.GlobEffBF, s.FactOmbreLin);
    V.AddH<viPmppGlE>(aNIdentical * kWm2 * h.PArrMPPInv * ratio);
    V.AddH<viPmppShd>(aNIdentical * kWm2 * h.PArrayInv);
    V.AddH<viPmppShL>(aNIdentical * kWm2 * h.PArrMPPInv);
    V.AddH<viShdElec>(aNIdentical * kWm2 * loss);
    return {};
  } catch (const std::exception& e) {
    (void)MessageBoxSafe(std::string(e.what()) + "\r\nDateSim = " + DateStr(O.VarList->DateSim, "dd/mm/yy hh:nn"),
                         "TSimulation.CalculShdElectriques", 48);
    throw;
  }
}

void TVariantRun::CalculSubArrLoss(int aNo, int /*aNoInv*/, int aNIdentical, int32_t aNStrings,
                                   double& bPArrMPPInv, double& bPArrayInv, double& bUArrayInv,
                                   double& bIArrayInv) {
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  h.NStringChEff = aNStrings;
  s.GlobEff_Loss = s.GlobEffBF;
  h.PArrINArrLss = h.PArrOUTArrLss = bPArrayInv;
  h.UArrINArrLss = h.UArrOUTArrLss = bUArrayInv;
  const double p0 = bPArrMPPInv;
  if (s.GlobInc / kWm2 < GlobIncThresh) return;

  sa.Model.RSCablageEff = 0;
  sa.Model.VDiodeSerieEff = 0;
  if (bPArrayInv < 1e-9) bPArrayInv = 0.01;
  if (bIArrayInv < 1e-9) bIArrayInv = 0.001;
  if (bUArrayInv < 1e-9) bUArrayInv = 0.1;
  bPArrMPPInv = bPArrayInv;
  double vOpt = bUArrayInv;

  if (sa.UsesOptimizer && bUArrayInv > 1) {
    TOptimizerOperation opt(sa.Model, h);
    // The optimizers that book the inverter's overload limit the strings to what their input is allowed this
    // hour (the grid limitation included); an input with more strings than the others has its own share.
    // (A Huawei input is wired by its own list and keeps the two limits as they are.)
    const auto allowed = [&](double aLow, double aHigh) {
      if (sa.IsHuawei) return aNStrings == h.NStrPerMPPTLow + 1 ? aHigh : aLow;
      return AllowedPNomACOfInput(aNStrings, h.NStrPerMPPTLow, aLow, aHigh);
    };
    bPArrayInv = opt.POutOptimizer(aNStrings, s.GlobEffBF, V.H(viTArray), bPArrayInv, bUArrayInv,
                                   allowed(h.PNomAC_MPPTLow, h.PNomAC_MPPTHigh), vOpt);
    // The part of that overload the grid limitation caused: the strings again at the unlimited allowed power.
    // Added to what the hour's input holds already (the two orientations of a mixed input come here in turn).
    if (sa.UsesOptimizerOverload && h.IL_PMax > 0.01 && h.GridLimited) {
      const double booked = h.EGrdlim;
      (void)opt.DispatchEGrdLimOpt(aNStrings, bPArrMPPInv, bUArrayInv, allowed(sa.PNomUnlimLow, sa.PNomUnlimHigh),
                                   sa.PNomUnlimLow, sa.PNomUnlimHigh, sa.UnlimInvTemp, sa.UnlimCosPhi,
                                   sa.UnlimPNomEff);
      h.EGrdlim += booked;
    }
    s.I_BoostRatio = vOpt > 1e-9 ? bUArrayInv / vOpt : 1.0;
    s.DutyCycle = vOpt < 0.99 * bUArrayInv ? vOpt / bUArrayInv : 1.0;
    const bool boosts = s.DutyCycle < 0.99;
    switch (sa.Model.OptimizerType) {
      case opSolarEdge:
        bUArrayInv = vOpt;
        h.VOperModified = true;
        break;
      case opAmptStr:
        if (!h.VOperModified && std::fabs(vOpt - bUArrayInv) > 0.01) {
          bUArrayInv = vOpt;
          h.VOperModified = true;
        }
        break;
      case opMaxim:
        if (h.IL_PMin < 1e-9 && h.IL_PMax < 1e-9) bPArrayInv = bPArrMPPInv;
        // Optimizers that clip their output voltage hold each sub-module below the limit its power allows: the
        // string works at the sum of the sub-modules' voltages.
        if (sa.Model.Optimizer != nullptr && sa.Model.Optimizer->UsesVoltageClipping() && sa.Model.Module != nullptr) {
          const double n = static_cast<double>(sa.Model.NModSerie) * std::max(sa.Model.Module->NDiode, int32_t{1});
          if (n > 0 && aNStrings > 0) {
            const double v = bUArrayInv / n;
            const double u = sa.Model.Optimizer->MaximVoptOper(bPArrayInv / (n * aNStrings), v);
            if (std::fabs(u - v) / v > 0.01) h.VOperModified = true;
            bUArrayInv = u * n;
          }
        }
        break;
      case opHuawei:
        if (boosts) {
          bUArrayInv = vOpt;
          h.VOperModified = true;
        }
        break;
      case opSungrow:
        if (boosts || h.VOperModified) {
          bUArrayInv = vOpt;
          h.VOperModified = true;
        }
        break;
      default:
        break;
    }
    if (bUArrayInv < 1e-9) bUArrayInv = 0.1;
    if (h.VOperModified) h.UArrINArrLss = bUArrayInv;
    bIArrayInv = bPArrayInv / bUArrayInv;
    h.IL_Oper = bPArrMPPInv - bPArrayInv - h.IL_PMin - h.IL_PMax - h.IL_IMax;
    V.AddH<viOP_Pmin>(aNIdentical * kWm2 * h.IL_PMin);
    V.AddH<viOP_Pmax>(aNIdentical * kWm2 * h.IL_PMax);
    V.AddH<viOP_Imax>(aNIdentical * kWm2 * h.IL_IMax);
    V.AddH<viOP_Oper>(aNIdentical * kWm2 * h.IL_Oper);
  }

  if (bPArrayInv < 1) {
    bPArrayInv = bIArrayInv = bUArrayInv = 0;
    s.GlobEff_Loss = 0;
  } else {
    // The chain of losses on values of its own (the four may be the hour's fields, which every store would otherwise
    // have to reach before the next step reads them back), handed back at its end.
    double pMpp = bPArrMPPInv, p = bPArrayInv, u = bUArrayInv, i = bIArrayInv;
    // A loss of x % of the power takes about x/2 % of the current and x/2 % of the voltage; the voltage is the power
    // over the current after the last of them (each one's would be replaced by the next one's).
    bool lossTaken = false;
    auto apply = [&](double aLoss, double aCurFactor) {
      pMpp = p;
      p *= 1 - aLoss;
      i *= 1 - aCurFactor;
      lossTaken = true;
      return aNIdentical * (pMpp - p) * kWm2;
    };
    if (sa.LightSoaking > 1e-9) V.AddH<viLigSoak>(apply(-sa.LightSoaking / 100, -sa.LightSoaking / 200));
    if (std::fabs(sa.QualityLoss) > 1e-9) V.AddH<viModQual>(apply(sa.QualityLoss / 100, sa.QualityLoss / 200));
    if (sa.LIDLoss > 1e-9) V.AddH<viLIDLoss>(apply(sa.LIDLoss / 100, sa.LIDLoss / 200));
    if (sa.MismatchLoss > 1e-9) V.AddH<viMisLoss>(apply(sa.MismatchLoss / 100, sa.MismatchLoss / 200));
    if (UsesBifacial()) {
      const double rear = RearMismatchLoss();
      V.AddH<viMismBak>(apply(rear, rear / 2));
    }
    if (lossTaken) u = i > 1e-12 ? p / i : 0.0;

    // Ohmic loss of the strings of the input, with the series diode.
    sa.Model.RSCablageEff = sa.RSCablageCh * sa.NStringCh / std::max(aNStrings, 1);
    sa.Model.VDiodeSerieEff = sa.VDiodeSerie;
    if (sa.DCDCConverter) {
      u = sa.VmppNomConv;
      i = pMpp / std::max(sa.VmppNomConv, 1.0);
    }
    const double before = p;
    const double r = sa.Model.RSCablageEff * 0.001;
    const double fOhm = p > 1e-12 ? r * i * i / p : 0.0;
    p *= 1 - fOhm;
    u -= 0.8 * r * i;
    i = u > 1e-9 ? p / u : 0.0;
    u -= sa.VDiodeSerie;
    // A wiring drop at or beyond the array's voltage leaves nothing at the converter: no negative power.
    if (u <= 1e-9 || p <= 0) {
      u = i = 0;
    }
    p = u * i;
    V.AddH<viOhmLoss>(aNIdentical * (before - p) * kWm2);
    s.GlobEff_Loss = p0 > 1e-12 ? s.GlobEffBF * p / p0 : 0.0;
    bPArrMPPInv = pMpp;
    bPArrayInv = p;
    bUArrayInv = u;
    bIArrayInv = i;
  }
  bPArrMPPInv = bPArrayInv;
  V.SetH<viEArrMPP>(bPArrayInv * kWm2);
  h.PArrOUTArrLss = bPArrayInv;
  h.UArrOUTArrLss = bUArrayInv;
  V.AddH<viEArUfix>(bPArrayInv * kWm2);
  if (bPArrayInv > 2) h.ArrayONInv = 1;
}

tErrorRec TVariantRun::CalculInverterSingle(int aNo, int aNoOrient, int aNoInv, int aNIdentical, double aFracInv,
                                            bool& bRecalcOrient) {
  tErrorRec rec;
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  sa.PArrNomInv = sa.DegrLssInv = sa.GIncLssInv = sa.TempLssInv = sa.SpctCorInv = 0;
  h.PArrayInv = h.PArrMPPInv = h.UArrayInv = h.IArrayInv = h.ArrayONInv = 0;
  if (aNoOrient != s.NoOrientA) {
    rec = PrepareOrientation(aNoOrient);
    bRecalcOrient = true;
  }
  if (bRecalcOrient) {
    CalculEffectiveIrrad(aNo, aNoOrient);
    CalculPVModule(aNo, sa.NStringCh);
  }
  if (s.GlobInc / kWm2 <= GlobIncThresh) return rec;
  bRecalcOrient = false;
  const int32_t nStr = sa.Inputs[static_cast<size_t>(aNoInv - 1)].NStrings;
  h.NStringChEff = nStr;
  sa.PArrNomInv = sa.PArrNom * aFracInv;
  h.PArrMPPInv = h.PArrayInv = sa.PArrMPP * aFracInv;
  h.IArrayInv = sa.IArray * aFracInv;
  h.UArrayInv = sa.UArray;
  h.ArrayONInv = sa.ArrayON;
  sa.DegrLssInv = V.H(viDegrLss) * aFracInv;
  sa.GIncLssInv = V.H(viGIncLss) * aFracInv;
  sa.TempLssInv = V.H(viTempLss) * aFracInv;
  sa.SpctCorInv = V.H(viSpctCor) * aFracInv;
  s.GlobEff_Loss = 0;
  h.UsesCaractCHI = h.VOperModified = false;
  // Above the threshold the electrical shading's record replaces the orientation's (the grid step keeps the record
  // of the sub-array's own orientation).
  rec = CalculShdElectriques(aNo, aNoInv, aNIdentical, 0, 0);
  // The module layout's shaded curve has its maximum below the inverter's lowest voltage when the layout put the
  // point at that bound, and the layout's loss holds that already: on the curve the inverter would book it a second
  // time. A single input's inverter works on the characteristic rebuilt at its power after the losses.
  if (h.IsCaractCHIFromML) {
    h.CaractChI.RAZTableC(h.CaractChI.NPtsMax);
    h.UsesCaractCHI = h.IsCaractCHIFromML = false;
  }
  CalculSubArrLoss(aNo, aNoInv, aNIdentical, nStr, h.PArrMPPInv, h.PArrayInv, h.UArrayInv, h.IArrayInv);
  s.PArrayTest = h.PArrayInv;
  const double w = s.PNomPVTot > 0 ? aNIdentical * aFracInv * sa.PNomPVkW / s.PNomPVTot : 0.0;
  s.FracSysTot += w;
  if (sa.IsSolarEdge) V.SetH<viI_Boost>(s.I_BoostRatio);
  V.Optical.AccumHA(w, false);
  return rec;
}

tErrorRec TVariantRun::CalculInverterMixed(int aNo, int aNoInv, int32_t aNStrOrient1, int aNIdentical) {
  tErrorRec rec;
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  const int32_t n0 = sa.Inputs[static_cast<size_t>(aNoInv - 1)].NStrings;
  sa.Model.RSCablageEff = sa.Model.VDiodeSerieEff = 0;
  V.Optical.Clear(1);
  sa.PArrNomInv = sa.DegrLssInv = sa.GIncLssInv = sa.TempLssInv = sa.SpctCorInv = 0;
  double sumP = 0, meanU = 0, sumI = 0;
  const double pTot = s.PNomPVTot > 0 ? s.PNomPVTot : 1.0;

  // One orientation's part: module, shading, losses, accumulation and its characteristic after the losses.
  // True when the part is lit above the threshold; a part at or below it books nothing.
  auto part = [&](int aOrient, int32_t aNStr, int aStrDeb, int aStrEnd, double aW, TIVProfile& bC, double& bT,
                  double& bGL, double& bP, double& bU, double& bI) {
    h.CaractChI.RAZTableC(kCaractChIPoints);
    h.UsesCaractCHI = h.IsCaractCHIFromML = false;
    h.PArrayInv = h.UArrayInv = h.IArrayInv = 0;
    bP = bU = bI = bGL = 0;
    bC.RAZTableC(bC.NPtsMax);
    CalculEffectiveIrrad(aNo, aOrient);
    // A part below the threshold still has its modules' temperature: left unset it would pull the input's
    // area-weighted temperature towards 0 degC.
    bT = V.H(viTArray);
    if (s.GlobInc / kWm2 <= GlobIncThresh) {
      // Its irradiance is not booked, nor left for the other part's accumulation.
      V.Optical.Clear(1);
      return false;
    }
    {
      CalculPVModule(aNo, aNStr);
      sa.PArrNomInv += sa.PArrNom;
      h.PArrayInv = sa.PArray;
      h.UArrayInv = sa.UArray;
      h.IArrayInv = sa.IArray;
      (void)CalculShdElectriques(aNo, aNoInv, 1, aStrDeb, aStrEnd);
      CalculSubArrLoss(aNo, aNoInv, aNIdentical, aNStr, h.PArrMPPInv, h.PArrayInv, h.UArrayInv, h.IArrayInv);
      sa.Model.RSCablageEff = sa.Model.VDiodeSerieEff = 0;
      sa.DegrLssInv += V.H(viDegrLss);
      sa.GIncLssInv += V.H(viGIncLss);
      sa.TempLssInv += V.H(viTempLss);
      sa.SpctCorInv += V.H(viSpctCor);
      V.SetH<viDegrLss>(0);
      V.SetH<viGIncLss>(0);
      V.SetH<viTempLss>(0);
      V.SetH<viSpctCor>(0);
      bT = V.H(viTArray);
      // The characteristic of this part after its losses.
      h.NStringChEff = aNStr;
      if (h.IsCaractCHIFromML && h.CaractChI.NPtsEff > 2) {
        // The module layout's shaded curve of these strings, brought to the power and voltage after the losses.
        bC.CopyInst(&h.CaractChI);
        h.CaractChI.RAZTableC(h.CaractChI.NPtsMax);
        (void)bC.RenormaliseCaractCh(h.PArrOUTArrLss, h.UArrOUTArrLss, 3);
      } else {
        TArrayIV iv(sa.Model, h);
        iv.CubiqueI_V(s.GlobEffBF, s.T_Array, h.SpectrlCorr, 0, NPasChamp, bC);
        // A part that gives nothing after its losses has no curve to bring to that power (the scaling divides by
        // it): it is emptied and adds nothing to the mixed curve.
        if (h.PArrOUTArrLss > 1e-9) (void)bC.RenormaliseCaractCh(h.PArrOUTArrLss, h.UArrOUTArrLss, 0);
        else bC.RAZTableC(bC.NPtsMax);
      }
      if (bC.NPtsEff > 2) bP = bC.MaximumProduit(1e-4, bU, bI, 0, 0.995, 0.98);
      bGL = s.GlobEff_Loss;
    }
    // The electrical shading loss stays in the hour for the caller.
    const double shdElec = V.H(viShdElec);
    V.SetH<viShdElec>(0);
    V.Optical.AccumHA(aW, true);
    V.ArrayLoss.AccumHA(aW, true);
    V.SetH<viShdElec>(shdElec);
    s.GlobEff_Loss = 0;
    return true;
  };

  const int o1 = sa.NoOrientation, o2 = sa.NoOrientation + 1;
  const int32_t n1 = aNStrOrient1, n2 = n0 - aNStrOrient1;
  const double w1 = sa.PNomPVkW * n1 / sa.NStringCh / pTot;
  const double w2 = sa.PNomPVkW * n2 / sa.NStringCh / pTot;
  s.FracSysTot += w1 + w2;
  double t1 = 0, t2 = 0, gl1 = 0, gl2 = 0, p1 = 0, u1 = 0, i1 = 0, p2 = 0, u2 = 0, i2 = 0;
  V.SetH<viEArray>(0);
  V.SetH<viUArray>(0);
  V.SetH<viIArray>(0);
  V.SetH<viArrayON>(0);
  if (o1 != s.NoOrientA) rec = PrepareOrientation(o1);
  if (part(o1, n1, 1, n1, w1, sa.C1, t1, gl1, p1, u1, i1)) meanU = u1;
  rec.KeepFirstError(PrepareOrientation(o2));
  // The second part's voltage weighs in only when it is lit: a dark part would halve the first one's.
  if (part(o2, n2, n1 + 1, n0, w2, sa.C2, t2, gl2, p2, u2, i2) && (w1 + w2) > 0)
    meanU = (meanU * w1 + u2 * w2) / (w1 + w2);
  sumP = p1 + p2;
  sumI = i1 + i2;
  s.GlobEff_Loss = n0 > 0 ? (gl1 * n1 + gl2 * n2) / n0 : 0.0;
  h.NStringChEff = n0;
  TArrayIV iv(sa.Model, h);
  iv.SetCaractMixed(&sa.C1, &sa.C2);
  // Both parts dark leave the combined curve without points: the inverter then works from the powers, as for a
  // single input without its curve, rather than from an empty characteristic.
  h.UsesCaractCHI = h.IsCaractCHIMixed = h.CaractChI.NPtsEff > 2;
  h.PArrayInv = h.PArrMPPInv = sumP;
  h.IArrayInv = sumI;
  h.UArrayInv = meanU;
  // The module layout's electrical loss of the hour already holds the strings' mismatch of a shaded mixed input: a
  // mixing loss from the combined characteristic would count it twice.
  const bool layoutShaded = fLayout != nullptr && V.H(viShdElec) > 10 * kWm2;
  if (h.CaractChI.NPtsEff > 2 && !layoutShaded) {
    h.PArrayInv = iv.PMaxArrayFromProfile(false);
    h.PArrMPPInv = h.PChMax;
    h.IArrayInv = h.IChMax;
    h.UArrayInv = h.VChMax;
    V.AddA(viMixLoss, std::max(sumP - h.PArrayInv, 0.0) * kWm2);
  }
  // Both parts ran on this one hour record, so the flag held whichever part's array-loss step ran last: the input
  // is on by that step's own rule (above 2 W), applied to the power left after the mixing loss.
  h.ArrayONInv = h.PArrayInv > 2 ? 1 : 0;
  const double a1 = sa.ModulesArea1, a2 = sa.ModulesArea2;
  const double t = std::fabs(a1 + a2) > 1e-9 ? (t1 * a1 + t2 * a2) / (a1 + a2) : V.H(viT_Amb);
  V.SetH<viTArray>(t);
  V.SetH<viTArrWtd>(t);
  return rec;
}

}  // namespace tarvik
