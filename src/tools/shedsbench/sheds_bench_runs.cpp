// The unlimited-sheds model of a bench case.
#include "tools/shedsbench/sheds_bench_runs.h"

#include "shading/scene/shading_factor_result.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/text/dates.h"
#include "util/text/numeric.h"

namespace tarvik {

// An undefined pitch, band or cell width comes in as 0, so the marker for an undefined value never
// enters the model's arithmetic; tilt, azimuth and active height are taken as they stand.
TOrientParams ShdTestsShedsOrient(const TTestsShdShedsRec& aRec, const TPVModule* aPVModule) {
  TOrientParams o;
  o.SetFieldType(ftSheds);
  o.Tilt = o.InstTilt = aRec.InclShed;
  o.FieldAzim = o.InstAzim = o.Azim = aRec.AzimShed;
  o.NSheds = 0;
  o.Pitch = IsUndefVal(aRec.Pitch) ? 0.0 : aRec.Pitch;
  o.CollectorWidth = aRec.ActiveHeight(aPVModule);
  o.TopBandWidth = IsUndefVal(aRec.TopInactive) ? 0.0 : aRec.TopInactive;
  o.BottomBandWidth = IsUndefVal(aRec.BottomInactive) ? 0.0 : aRec.BottomInactive;
  o.NModInWidth = static_cast<int16_t>(aRec.NRowsInHeight > 0 ? aRec.NRowsInHeight : 0);
  o.CellWidth = IsUndefVal(aRec.CellWidth) ? 0.0 : aRec.CellWidth;
  o.UsesElectricalEffect = true;
  return o;
}

tErrorRec ShdTestsDefineSunConditions(TTestsShdShedsRec& bRec, const TGeoSite* aSite, const TPVModule* aPVModule,
                                      TShadingFactorResult* bResult) {
  tErrorRec res;
  if (aSite != nullptr && CompareTDate(bRec.DateShd, kDefaultDate, 3) != 0) {
    const TSunGeom sun(*aSite, bRec.DateShd);
    bRec.HSol = sun.HSolR;
    bRec.AzSol = sun.AzSolR;
    // Written as a negation so that a NaN, for which any comparison is false, also gets the
    // clear-sky values. A case giving 10 or more keeps its own global and diffuse.
    if (!(bRec.GlobP >= 10)) {
      // The rows' plane as a fixed plane: its clear-sky global, the diffuse with the ground's reflection (which
      // the rows' shade does not take as beam).
      TOrientParams o = ShdTestsShedsOrient(bRec, aPVModule);
      o.SetFieldType(ftFixedPlane);
      o.Tilt = o.InstTilt = bRec.InclShed;
      o.Azim = o.FieldAzim = o.InstAzim = bRec.AzimShed;
      TShadingFactorResult local;
      TShadingFactorResult& r = bResult != nullptr ? *bResult : local;
      r.SetGlobPlane_ClearSky(o, bRec.DateShd, 1, *aSite);
      bRec.GlobP = r.FGlobPl_OL[1];
      bRec.DiffP = r.FDiffPl_OL[1] + r.FAlbPl_OL[1];
    }
  }
  // Curves and year runs replace the sun's height at each of their points, so an angle missing
  // here is no error for them yet.
  if (bRec.IsYearRun() || bRec.IsCurve()) return res;
  std::string msg;
  if (IsUndefVal(bRec.HSol) || IsUndefVal(bRec.AzSol)) msg = "HSolR or AzSolR not defined\r\n";
  if (bRec.ShdCalcMode == scModuleLayout && (IsUndefVal(bRec.GlobP) || IsUndefVal(bRec.DiffP)))
    msg = "GlobP or DiffP not defined\r\nDefine a date for getting Clear sky data";
  if (!msg.empty()) res.SetError(efGEN_Error, {}, msg);
  return res;
}

tErrorRec ShdTestsCalculateUnlimited(TTestsShdShedsRec& bRec, const TPVModule* aPVModule) {
  tErrorRec res;
  if (IsUndefVal(bRec.HSol) || IsUndefVal(bRec.AzSol)) {
    res.SetError(efGEN_Error, {}, "HSolR or AzSolR not defined");
    return res;
  }
  const TOrientParams o = ShdTestsShedsOrient(bRec, aPVModule);
  // The last argument adds the electrical effect. The same sun is computed without and with it,
  // and the difference is the electrical part: 0.20 linear and 0.35 in total leave 0.15.
  bRec.ShdFactorLin3D = TOrientCalc::FOmbreSheds(o, bRec.HSol, bRec.AzSol, 0, false);
  bRec.ShdFactorTotUnlim = TOrientCalc::FOmbreSheds(o, bRec.HSol, bRec.AzSol, 0, true);
  bRec.ShdFactorElec3D = bRec.ShdFactorTotUnlim - bRec.ShdFactorLin3D;
  // The shaded part of the rows' active height.
  bRec.ShadedWidth = bRec.ShdFactorLin3D * o.CollectorWidth;
  if (!bRec.IsYearRun()) {
    bRec.ShdFactorDiff = 1 - TOrientCalc::IntegraleDiffus(o, 2, 30, 48);
  } else {
    // A year run keeps the diffuse factor its caller put in the record for the hour, which spares
    // the integral at every hour; only the losses restart from 0.
    bRec.ShdLossLin3D = bRec.ShdLossElec3D = 0;
  }
  // The loss model works from the factors in the record, so it has to follow them and come before
  // the total of its two losses.
  ShdTestsSimplifiedModelGlobalLoss(bRec);
  bRec.ShdLossTotUnlim = bRec.ShdLossLin3D + bRec.ShdLossElec3D;
  return res;
}

}  // namespace tarvik
