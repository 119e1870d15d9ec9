#include "meteo/import/meteonorm_client.h"

#include <cmath>

#include "base/objects/obj_pv_types.h"
#include "meteo/import/typical_year_readers.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/param_ident.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kRadDeg = 57.29577951308232;
constexpr int kHours = 8760;

// One generated year as the answer's rows give it.
struct TMeteonormYear {
  double Altitude = 0;
  std::array<double, 13> TAmbMth{}, GHIMth{}, DHIMth{}, WSMth{}, Linke{};
  double YrToYr = 0;
  int PeriodBeg = 0, PeriodEnd = 0, SatShare = 0;
};

// The site's twelve months of a row for the log: width 6, 1 decimal, each followed by a blank.
std::string MonthsText(const TMonthlyRow& aRow) {
  std::string t;
  for (int m = 1; m <= 12; ++m) t += ReStr(aRow[static_cast<size_t>(m)], 6, 1) + " ";
  return t;
}

// The site's monthly values as the generator reads them; -999 for what it is to choose itself.
void FillMonthlyInput(const TGeoSite& s, const tMNImpOptions& o, TMeteonormRequest& r) {
  for (auto& row : r.MonthlyInput) row.fill(-999.0f);
  if (!o.Contains(tmnio_UseMthInput)) return;
  for (int m = 1; m <= 12; ++m) {
    const double f = TUnits::Mult(uiW_m2, vaMonth, m, 1.0);
    const size_t c = static_cast<size_t>(m - 1);
    r.MonthlyInput[0][c] = static_cast<float>(s.GlobalM[m] / f);
    if (o.Contains(tmnio_UseMthDiffuseInput)) r.MonthlyInput[1][c] = static_cast<float>(s.DiffusM[m] / f);
    r.MonthlyInput[2][c] = static_cast<float>(s.TempM[m]);
    r.MonthlyInput[3][c] = static_cast<float>(s.VitVentM[m]);
  }
}

TMeteonormYear ReadAnswer(const std::vector<std::vector<float>>& rows) {
  TMeteonormYear y;
  y.Altitude = rows[2][8762];
  y.YrToYr = rows[4][8760];
  y.PeriodBeg = static_cast<int>(std::lround(rows[0][8760]));
  y.PeriodEnd = static_cast<int>(std::lround(rows[1][8760]));
  y.SatShare = static_cast<int>(std::lround(rows[2][8760] * 100.0));
  size_t h = 0;
  for (int m = 1; m <= 12; ++m) {
    const int n = MonthLength(kSynthYear, m) * 24;
    std::array<double, 4> sum{};
    for (int i = 0; i < n; ++i, ++h)
      for (size_t r = 0; r < 4; ++r) sum[r] += rows[r][h];
    y.GHIMth[m] = sum[0] / n;
    y.DHIMth[m] = sum[1] / n;
    y.TAmbMth[m] = sum[2] / n;
    y.WSMth[m] = sum[3] / n;
    y.Linke[m] = rows[5][static_cast<size_t>(m - 1)];
  }
  return y;
}

// The site takes the generator's months and names the generator, with its years when they are credible.
void RetrieveMonthlyValues(TGeoSite& s, const TMeteonormYear& y) {
  s.SetSiteOption(lgoMultiYear, true);
  s.SetSiteOption(lgoSourceMonthly, true);
  for (int m = 1; m <= 12; ++m) {
    const double f = TUnits::Mult(uiW_m2, vaMonth, m, 1.0);
    s.GlobalM[m] = y.GHIMth[m] * f;
    s.DiffusM[m] = y.DHIMth[m] * f;
    s.TempM[m] = y.TAmbMth[m];
    s.VitVentM[m] = y.WSMth[m];
    s.LinkeM[m] = y.Linke[m];
  }
  s.SourceValM = std::string(kMeteonormName) + " (" + std::to_string(y.PeriodBeg) + "-" +
                 std::to_string(y.PeriodEnd) + ")";
  if (y.PeriodBeg < 1980 || y.PeriodEnd < 1980) {
    ShowWarning("Years retrieved by Meteonorm are not credible : \r\nSourceValM = " + s.SourceValM +
                    "\r\n\r\n=> Suppressed the mention of years in SourceValM !!!",
                "TMeteo.OnGetMeteonormDllRetrieveMonthyValues");
    s.SourceValM = std::string(kMeteonormName);
  }
  s.DateBegAcc = MakeTDate(80, 1, 1, 0, 0, 0);
  s.DateEndAcc = MakeTDate(80, 12, 31, 23, 0, 0);
  if (y.SatShare > 0) s.SourceValM += ", Sat=" + AddPercentSign(std::to_string(y.SatShare));
  s.YrToYrVariability = y.YrToYr;
  // The site's months are now the generator's: they are defined.
  for (auto opt : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef, lgoWindMDef, lgoLinkeMDef}) s.SetSiteOption(opt, true);
}

}  // namespace

int MNRegionCode(tRegionType aRegionType) {
  using enum tRegionType;
  switch (aRegionType) {
    case rtOpen: return 0;
    case rtDepression: return 1;
    case rtColdHollow: return 2;
    case rtSeaLake: return 3;
    case rtCity: return 4;
    case rtSIncline:
    case rtNIncline: return 5;
    case rtWEIncline: return 6;
    case rtValley: return 7;
    case rtValleyCentralAlps: return 8;
    case rtFohnValley: return 9;
    case rtValleyAlpineFoothills: return 10;
    case rtSValleySide:
    case rtNValleySide: return 11;
    case rtWEValleySide: return 12;
    case rtSummit: return 13;
    default: return 0;
  }
}

tErrorRec TMeteonormClient::GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& aOptions,
                                             tRegionType aRegionType) {
  tErrorRec result;
  if (!aMeteo) {
    result.SetError(efIMP_NoDataImported);
    return result;
  }
  result = CheckMeteonormSite(aMeteo->SiteMet);
  if (result.NotEmpty()) return result;
  const bool monthlyInput = aOptions.Contains(tmnio_UseMthInput);
  if (monthlyInput && aMeteo->SiteMet.VerifMonthlyValues(-1).HasFatalError()) {
    result.SetError(efMET_InvalidSiteSynthe, {}, aMeteo->SiteMet.SiteName);
    return result;
  }
  // The year is built on a copy: the caller's object changes only when everything succeeded.
  TMeteo work;
  work.CopyInst(*aMeteo);
  TGeoSite& site = work.SiteMet;
  fRequest = {};
  fRequest.LatitudeDeg = site.Latitude * kRadDeg;
  fRequest.LongitudeDeg = NormAngle(site.Longitude, 1) * kRadDeg;
  fRequest.Altitude = site.Altitude;
  fRequest.TimeZone = site.TimeZone;
  fRequest.RegionCode = MNRegionCode(aRegionType);
  fRequest.RandomSeed = aMeteo->MNRandomSeed;
  FillMonthlyInput(site, aOptions, fRequest);

  std::vector<std::vector<float>> rows;
  int generatorCode = 0;
  result = CallGenerator(fRequest, rows);
  if (result.HasNoFatalError()) {
    bool shapeOk = rows.size() == static_cast<size_t>(kMNAnswerRows);
    for (const auto& r : rows) shapeOk = shapeOk && r.size() == static_cast<size_t>(kMNAnswerValues);
    if (!shapeOk) {
      result.SetError(efMET_DLL_MNDLLOutputWrongSize);
    } else {
      generatorCode = static_cast<int>(std::lround(rows[0][8761]));
      WriteLogMsg("Output MN8.Com.IServer.GetMeteoTarvik, ErrorCode=" + std::to_string(generatorCode) + "\r\nLat = " +
                      ReStr(fRequest.LatitudeDeg, 0, 4) + "°, Lon = " + ReStr(fRequest.LongitudeDeg, 0, 4) +
                      "°, Alt = " + ReStr(fRequest.Altitude, 0, 0) + " m, TZ = " + ReStr(fRequest.TimeZone, 0, 1) +
                      ", Random = " + std::to_string(fRequest.RandomSeed) + "\r\nGHI Input = " +
                      MonthsText(site.GlobalM) + " [W/m2]\r\nDHI Input = " + MonthsText(site.DiffusM) +
                      " [W/m2]\r\nTAmb Input = " + MonthsText(site.TempM) + " [°C]",
                  "TMeteonorm", "GetDLLData", ltNorm);
      if (generatorCode != 0) {
        result.SetError(efMET_DLL_MNErrorX, {}, std::to_string(generatorCode));
        WriteLogMsg(result.EMessage, "TMeteonorm", "GetDLLData", ltErr);
      }
    }
  }
  if (result.HasNoFatalError()) {
    const TMeteonormYear year = ReadAnswer(rows);
    WriteLogMsg("Read Meteonorm data: period " + std::to_string(year.PeriodBeg) + "-" + std::to_string(year.PeriodEnd) +
                    ", GHI[1] = " + ReStr(rows[0][0], 0, 1) + ", DHI[1] = " + ReStr(rows[1][0], 0, 1) +
                    ", TAmb[1] = " + ReStr(rows[2][0], 0, 1) + ", WS[1] = " + ReStr(rows[3][0], 0, 1),
                "TMeteonorm", "GetDLLData", ltNorm);
    if (!monthlyInput) RetrieveMonthlyValues(site, year);
    site.UpdateYearValues();
    // The hours.
    if (!monthlyInput) {
      work.SiteM = site.SiteName;
      work.TypeM = T("Synthetic", toCapital);
      work.SourceM = site.SourceValM;
      work.NomF = site.SiteName + "_" + std::string(kMeteonormShortVersion) + ObjPVTypeExt(pvMeteo, true);
      work.SetMetOption(meoMeteonormDll, true);
    }
    work.NomFormat = std::string(kMeteonormName);
    work.NewVarMeteo();
    work.VarMeteo->DateBeg = work.DateDebF;
    work.VarMeteo->DateEnd = work.DateFinF;
    const auto create = [&](TVarIdent id) { return work.VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle); };
    TVarSimul* g = create(viGlobHor);
    TVarSimul* d = create(viDiffHor);
    TVarSimul* t = create(viT_Amb);
    TVarSimul* w = site.GetSiteOption(lgoWindMDef) ? create(viWindVel) : nullptr;
    TVarSimul* linke = site.GetSiteOption(lgoLinkeMDef) ? create(viLinke) : nullptr;
    TVarSimul* rh = create(viRelHum);
    // Hours without sun at noon where the sun always rises, and impossible temperatures: a generator that failed
    // without saying so.
    const double tMin = GetHiddenParamVal(pi_TambMonthMin, -30.0) - 30.0;
    const bool sunEveryDay = std::fabs(site.Latitude) < 1.0471974;
    int noGlobal = 0, noGlobalNoon = 0, badTemp = 0, badTempNoon = 0;
    double rhSum = 0;
    const int n = std::min(g->NValHor, kHours);
    for (int h = 1; h <= n; ++h) {
      const size_t i = static_cast<size_t>(h - 1);
      g->SetValHorSingle(h, rows[0][i] * 0.0036);
      d->SetValHorSingle(h, rows[1][i] * 0.0036);
      t->SetValHorSingle(h, rows[2][i]);
      if (w) w->SetValHorSingle(h, rows[3][i]);
      rh->SetValHorSingle(h, rows[4][i] * 0.01);
      rhSum += rows[4][i] * 0.01;
      if (sunEveryDay && rows[0][i] * 0.0036 < 1e-9) {
        ++noGlobal;
        if (h % 24 == 12) ++noGlobalNoon;
      }
      if (rows[2][i] < tMin) {
        ++badTemp;
        if (h % 24 == 12) ++badTempNoon;
      }
    }
    work.SetMetOption(meoGlobHorMeas, true);
    // A humidity that does not vary, or that is no humidity, is no measurement: dropped.
    const double rhMean = n > 0 ? rhSum / n : 0.0;
    double rhDev = 0;
    for (int h = 0; h < n; ++h) rhDev += std::fabs(rows[4][static_cast<size_t>(h)] * 0.01 - rhMean);
    if (rhDev < 0.05 || rhMean <= 0.01 || rhMean > 0.99) work.VarMeteo->RemoveVariable(viRelHum);
    if (linke) {
      int h = 1;
      for (int m = 1; m <= 12; ++m)
        for (int k = 0; k < MonthLength(kSynthYear, m) * 24 && h <= linke->NValHor; ++k, ++h)
          linke->SetValHorSingle(h, site.LinkeM[m]);
    }
    if (noGlobalNoon > 29 || noGlobal > 8749) result.KeepFirstError([] {
      tErrorRec r;
      r.SetError(efIMP_MissingGHI);
      return r;
    }());
    if (badTempNoon > 29 || badTemp > 8749) result.KeepFirstError([] {
      tErrorRec r;
      r.SetError(efIMP_MissingTAmb);
      return r;
    }());
    // The user's months are kept: the hours are brought onto them.
    if (result.HasNoFatalError() && monthlyInput) {
      const TGeoSite& user = aMeteo->SiteMet;
      if (user.IsValidGlobal()) RenormToMonthlyValues(work, 1, user);
      if (aOptions.Contains(tmnio_UseMthDiffuseInput) && user.IsValidDiffuse()) RenormToMonthlyValues(work, 2, user);
      RenormToMonthlyValues(work, 3, user);
      if (w) RenormToMonthlyValues(work, 4, user);
      work.Check_Diffuse_LE_Global();
    }
  }
  if (result.HasNoFatalError()) {
    work.SetValMens(true, false);
    work.UpdateCalcul();
    const tErrorRec check = work.VerifMeteo(-1, 0, false, 0);
    if (check.HasFatalError())
      result = check;
    else
      aMeteo->CopyInst(work);
  }
  if (result.HasErrorOrWarning() || generatorCode > 0) {
    std::string tail = T("MeteonormCannotGenerate");
    if (tail.empty() || tail.back() != '.') tail += ". ";
    const std::string text = T("MeteonormErrorXX", {std::to_string(generatorCode)}) + "\r\n\r\n" + tail;
    WriteLogMsg(text + " " + result.EMessage, "TMeteonorm", "GetMeteonormData", ltErr);
    MessageBoxSafe(text, T("Error", toCapital), kMbIconWarning);
  }
  return result;
}

}  // namespace tarvik
