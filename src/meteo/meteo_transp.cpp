#include "meteo/meteo_transp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/environment/init_var.h"
#include "base/objects/tag_pv_object.h"
#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/path_utils.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The deliberately rounded angle constants of the factor computations.
constexpr double kRadPerDegree = 0.01745329;
constexpr double kHalfPi = 1.57079633;
constexpr double kPiLimit = 3.1415922;
constexpr double kTenDegrees = 0.1745329;
// Irradiance of one W/m2 over an hour, MJ/m2.
constexpr double kConvWMJ = 0.0036;
// Hourly meteo values at or below this are missing.
constexpr double kMissingMeteo = -98.9;

// English short month names: the suffixes of the stored tag names, whatever the language file holds.
constexpr std::array<std::string_view, 13> kMonthTagNames = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The plane of an ideal one-axis tracker whose axis lies in the meridian plane, raised by aAxisTilt toward the
// pole (0: horizontal north-south axis), rotating within [aPhiMin, aPhiMax] (no limit when aPhiMin >= aPhiMax)
// to face the sun as closely as it can. Program azimuths (0 toward the equator, positive west); radians.
void OrientNSAxisTracker(double aAxisTilt, double aSunHeight, double aSunAzim, double aPhiMin, double aPhiMax,
                         double& aTilt, double& aAzim) {
  const double sb = std::sin(aAxisTilt), cb = std::cos(aAxisTilt);
  const double se = std::cos(aSunHeight) * std::cos(aSunAzim);  // toward the equator
  const double sw = std::cos(aSunHeight) * std::sin(aSunAzim);  // toward the west
  const double sz = std::sin(aSunHeight);
  // Plane normal after a rotation phi about the axis: (sb cos phi, sin phi, cb cos phi).
  double phi = std::atan2(sw, sb * se + cb * sz);
  if (aPhiMin < aPhiMax) phi = std::clamp(phi, aPhiMin, aPhiMax);
  const double ne = sb * std::cos(phi), nw = std::sin(phi), nz = cb * std::cos(phi);
  aTilt = std::acos(std::clamp(nz, -1.0, 1.0));
  aAzim = aTilt < 1e-9 ? 0.0 : std::atan2(nw, ne);
}

// Fraction of the sun time of the hour from aStart (the samples with the sun above the horizontal) during which the
// sun stands under the far horizon, sampled every 5 minutes: the hour's beam falls in its sun time only, so that an
// hour of sunrise spent behind the horizon loses all of it. Called for every hour of the period: one sun position
// per sample, stepping from the first.
double FracSousHorizon(const THorizon& aHorizon, const TGeoSite& aSite, const TDate& aStart) {
  TDate first = aStart;
  TDateAddMinutes(first, 2);
  TSunGeom sun(aSite, first, aSite.HLeg);
  int under = 0, up = 0;
  for (int k = 0; k < 12; ++k) {
    if (k > 0) sun.IncDateMin(5);
    if (sun.HSolR <= 0) continue;
    ++up;
    if (sun.HSolR < aHorizon.Hauteur(sun.AzSolR)) ++under;
  }
  return up > 0 ? static_cast<double>(under) / up : 0.0;
}

}  // namespace

bool TMeteoTransp::GridOfResol(int aTypeResol, int& aNTilt, int& aNAzim, double& aAzimFirst, double& aAzimStep,
                               double& aTiltStep) {
  switch (aTypeResol) {
    case 1: aAzimFirst = -90, aAzimStep = 15, aTiltStep = 10; break;
    case 2: aAzimFirst = -90, aAzimStep = 7.5, aTiltStep = 5; break;
    case 3: aAzimFirst = -180, aAzimStep = 15, aTiltStep = 5; break;
    default: return false;
  }
  aNTilt = static_cast<int>(std::lround(90 / aTiltStep + 1));
  aNAzim = static_cast<int>(std::lround((aTypeResol == 3 ? 360 : 180) / aAzimStep + 1));
  return true;
}

TMeteoTransp::TMeteoTransp(TObjPV* parent) : TObjPV(pvMeteoTransp, parent), fGeoSite(this) {
  for (int m = 1; m <= kTranspPeriod; ++m) TableTranspos[m] = std::make_unique<TInterpole2D>();
  MoisAff.fill(true);
}

TMeteoTransp::~TMeteoTransp() = default;

std::unique_ptr<TTaggedObject> TMeteoTransp::NewInstance() const { return std::make_unique<TMeteoTransp>(); }

void TMeteoTransp::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagString>("MeteoSource", &NomMeteoHor, ind);
  TagList->AddNew<TTagString>("MeteoComment", &MeteoComment, ind);
  TagList->AddNew<TTagPVObject>("SiteSource", fGeoSite, ind, 4096, this);
  TagList->AddNew<TTagReal>("Global", &GlobalA, ind, 0, 1, 4, 1.0 / 3.6);
  TagList->AddNew<TTagByte>("TypeResol", &TypeResol, ind, 0, 255);
  for (int m = 1; m <= 12; ++m)
    TagList->AddNew<TTagInterpole2D>("TransposTable_" + std::string(kMonthTagNames[m]), &TableTranspos[m], ind, 0, 3);
  for (int m = 1; m <= 12; ++m)
    TagList->AddNew<TTagRealArray>("SpecialValues_" + std::string(kMonthTagNames[m]), &ValSpeciales[m][1], ind, 0,
                                   5, 3, 4, 1.0);
  if ((aOptions & 1) != 0 || (Calcul & 4) != 0)
    TagList->AddNew<TTagPVObject>("Horizon", &Horizon, ind, pvHorizon, 4096, this);
}

tErrorRec TMeteoTransp::ReadBody(TDOSStr& S) {
  WriteLogMsg("IN Read file " + NomF, "TMeteoTransp", "Read", ltNorm);
  tErrorRec err = TObjPV::ReadBody(S);
  for (int m = 1; m <= kTranspPeriod; ++m)
    if (!TableTranspos[m]) TableTranspos[m] = std::make_unique<TInterpole2D>();
  WriteLogMsg("After Read file " + NomF + "\r\n" + DisplayStr(255), "TMeteoTransp", "Read", ltNorm);
  TypeAff = 1;
  MoisAff.fill(true);
  if (!err.HasFatalError()) SetFileImage(true);
  return err;
}

tErrorRec TMeteoTransp::ReadLegacyBody(TDOSStr& S) {
  WriteLogMsg("IN Read file " + NomF, "TMeteoTransp", "Read", ltNorm);
  NomMeteoHor = S.ReadLn(0, kStripSpaces);
  MeteoComment = S.ReadLn(0, kStripSpaces);
  GlobalA = S.ReadReal();
  TypeResol = S.ReadByte();
  tErrorRec rec = fGeoSite.Read(S);
  fGeoSite.SetParentObj(this);
  for (int m = 1; m <= 12 && rec.HasNoFatalError(); ++m) {
    TableTranspos[m] = std::make_unique<TInterpole2D>();
    rec = TableTranspos[m]->Read(S);
    WriteLogMsg("Table for I (NoMois) = " + std::to_string(m) + "]\r\n" + TableTranspos[m]->DisplayStr(),
                "TMeteoTransp", "Read", ltNorm);
  }
  if (rec.HasNoFatalError())
    for (int m = 1; m <= 12; ++m) S.ReadReals(&ValSpeciales[m][1], 5);
  if (rec.HasNoFatalError() && (Calcul & 4) != 0) {
    const TObjPVFactory make = RegisteredObjPVClass(pvHorizon);
    Horizon = make != nullptr ? make() : nullptr;
    if (Horizon) {
      Horizon->SetParentObj(this);
      rec = Horizon->Read(S);
    }
  }
  // A file cut short reads as far as it goes: what is missing stays as a new object has it.
  if (rec.HasNoFatalError() && S.IOError != 0 && S.IOError != 2) {
    SetPendingIOResult(S.IOError);
    rec = IOResultToErrorRec(S.IOError, std::string(ClassName()), S.NomFich);
  }
  for (int m = 1; m <= kTranspPeriod; ++m)
    if (!TableTranspos[m]) TableTranspos[m] = std::make_unique<TInterpole2D>();
  TypeAff = 1;
  MoisAff.fill(true);
  if (!rec.HasFatalError()) SetFileImage(true);
  return rec;
}

THorizon* TMeteoTransp::HorizonLine() const {
  auto* stored = dynamic_cast<TStoredHorizon*>(Horizon.get());
  return stored ? &stored->Horizon : nullptr;
}

double TMeteoTransp::FacteurTransp(int Mois, int aSpecial, double Incl, double Azim) const {
  if (Mois < 1 || Mois > kTranspPeriod) throw std::out_of_range("TMeteoTransp.FacteurTransp: month out of range");
  if (aSpecial >= 1 && aSpecial <= 5) return ValSpeciales[Mois][aSpecial];
  const TInterpole2D* table = TableTranspos[Mois].get();
  // An empty table (a period without selected months) has no factor to give.
  if (!table || table->Table.empty()) return 1;
  return table->Interpole(Azim, Incl, "Facteur Transp");
}

bool TMeteoTransp::Accumulation() {
  TVarSimul* glob = nullptr;
  TVarSimul* diff = nullptr;
  TGeoSite emptySite;
  const TGeoSite* site = &emptySite;
  int timeShift = 0;
  bool perez = false;
  if (Meteo) {
    if (InitVar) Meteo->UsesPerez = InitVar->UsesPerez();
    if (Meteo->VarMeteo) {
      glob = Meteo->VarMeteo->VarSimulByIdent(viGlobHor);
      diff = Meteo->VarMeteo->VarSimulByIdent(viDiffHor);
    }
    site = &Meteo->SiteMet;
    timeShift = Meteo->TimeShift;
    perez = Meteo->UsesPerez;
  }
  if (!AccumulationFromVars(*site, glob, diff, timeShift, perez)) return false;
  if (Meteo) {
    NomMeteoHor = Meteo->NomF;
    MeteoComment = Meteo->Comment;
  }
  return true;
}

bool TMeteoTransp::AccumulationFromVars(const TGeoSite& aSite, TVarSimul* aGlobHor, TVarSimul* aDiffHor,
                                        int aTimeShift, bool aUsesPerez) {
  // Everything is summed into the run's own state and taken by the table only once the run is complete: an
  // aborted run leaves the table as it was (its former factors, or none), so that nothing half-summed can be saved.
  // 1. A fresh start from the meteo's site.
  TGeoSite site;
  site.CopyInst(aSite);
  site.Albedo = 0.2;
  std::array<double, 14> globM{}, diffM{};
  std::array<std::array<double, 6>, 14> special{};
  double globA = 0;
  TOrientParams work = fOrientParams;

  // 2. The grid (an unknown resolution takes the default one).
  int nTilt = 0, nAzim = 0;
  double azFirst = 0, azStep = 0, tiltStep = 0;
  uint8_t resol = TypeResol;
  if (!GridOfResol(resol, nTilt, nAzim, azFirst, azStep, tiltStep)) {
    resol = 2;
    GridOfResol(resol, nTilt, nAzim, azFirst, azStep, tiltStep);
  }
  const int nCells = nTilt * nAzim;
  std::array<std::vector<double>, 13> cellsM;
  for (int m = 1; m <= 12; ++m) cellsM[m].assign(static_cast<size_t>(nCells), 0.0);
  // The planes' sines and cosines, once for the run.
  std::vector<TPlaneTrig> planes(static_cast<size_t>(nCells));
  for (int t = 1; t <= nTilt; ++t)
    for (int a = 1; a <= nAzim; ++a)
      planes[static_cast<size_t>((t - 1) * nAzim + a - 1)].Set((t - 1) * tiltStep * kRadPerDegree,
                                                                (azFirst + (a - 1) * azStep) * kRadPerDegree);

  // 3. Progress: the caller's report when it gave one (a worker thread), else the shared window.
  const bool ownProgress = static_cast<bool>(Progress);
  if (!ownProgress)
    ProgressStart("Computing the Transposition Factor Table  vs  Tilt and Azimuth",
                  "Computing  " + IntStr(nCells, 3) + " TF  values for each hour !", {}, 0);

  // 4. Losses of diffuse and albedo behind the far horizon, per plane.
  const THorizon* horizon = HorizonLine();
  std::vector<double> lossDiff, lossAlb;
  if (horizon && (horizon->Calcul & 1) != 0) {
    THorizon h = *horizon;
    lossDiff.resize(static_cast<size_t>(nCells));
    lossAlb.resize(static_cast<size_t>(nCells));
    for (int i = 0; i < nCells; ++i) {
      h.CalculFDiffus(planes[static_cast<size_t>(i)].Tilt, planes[static_cast<size_t>(i)].Azimuth);
      lossDiff[static_cast<size_t>(i)] = 1 - h.FHPDiffus;
      lossAlb[static_cast<size_t>(i)] = 1 - h.FHPAlbedo;
    }
  }
  const bool horizonFraction = (Calcul & 4) != 0 && horizon != nullptr;

  // 5. and 6. The hours: the sun and the split of its sky once an hour, then every plane.
  bool aborted = false;
  const double absLat = std::fabs(site.Latitude);
  if (aGlobHor && aDiffHor) {
    const TDate dateDebut = aGlobHor->DateDebut;
    const int nHours = std::min(aGlobHor->NValHor, aDiffHor->NValHor);
    const int nDays = std::max(1, nHours / 24);
    TSunGeom sun(site, dateDebut, site.HLeg);
    TTranspositionResult res;
    TSkySplit sky;
    TDate date = dateDebut;
    for (int k = 1; k <= nHours && !aborted; ++k) {
      if (k > 1) TDateAddHours(date, 1);
      const double sunny = sun.SetDateToIntervalCenter(date, 60, aTimeShift);
      const double interv = sun.IsNightInterval() ? 0.0 : sunny;
      const int m = sun.fDate.Month;
      double gh = 0, dh = 0;
      if (interv > 5 && m >= 1 && m <= 12) {
        gh = aGlobHor->ValueN(k, vaHour, uiNone, 1);
        dh = aDiffHor->ValueN(k, vaHour, uiNone, 1);
      }
      // A missing hour is left out: its marker is no irradiation.
      if (interv > 5 && m >= 1 && m <= 12 && gh > kMissingMeteo && dh > kMissingMeteo) {
        gh /= kConvWMJ;
        dh /= kConvWMJ;
        dh = std::min(dh, gh);
        if (sun.HSolR < kRadPerDegree) dh = gh;
        if (horizonFraction) {
          // The hour as the sun of the hour sees it: shifted like its centre.
          TDate start = date;
          if (aTimeShift != 0) TDateAddMinutes(start, aTimeShift);
          gh -= (gh - dh) * FracSousHorizon(*horizon, site, start);
        }
        globA += gh;
        globM[m] += gh;
        diffM[m] += dh;
        SplitSky(sky, aUsesPerez, site, sun, gh, dh);
        double* cells = cellsM[m].data();
        if (lossDiff.empty()) {
          for (int i = 0; i < nCells; ++i) {
            TransposeSplitSky(sky, planes[static_cast<size_t>(i)], res);
            cells[i] += res.GlobT;
          }
        } else {
          for (int i = 0; i < nCells; ++i) {
            TransposeSplitSky(sky, planes[static_cast<size_t>(i)], res);
            cells[i] += res.GlobT - res.DiffIsoT * lossDiff[static_cast<size_t>(i)] -
                        res.AlbT * lossAlb[static_cast<size_t>(i)];
          }
        }
        // The tracking planes.
        auto addSpecial = [&](int i) {
          TransposeOrientWithSun(res, work.InstTilt, work.InstAzim, aUsesPerez, site, sun, gh, dh);
          special[m][i] += res.GlobT;
        };
        work.InstTilt = kHalfPi - sun.HSolR;
        work.InstAzim = sun.AzSolR;
        addSpecial(kTranspTwoAxes);
        work.InstAzim = 0;
        work.InstTilt = kHalfPi - ProfileAngle(sun.HSolR, sun.AzSolR, 0.0);
        addSpecial(kTranspHorizAxisEW);
        const double savedMin = work.MinAzim, savedMax = work.MaxAzim;
        work.MinAzim = -kPiLimit;
        work.MaxAzim = kPiLimit;
        const double axisTilts[3] = {std::max(absLat - kTenDegrees, 0.0), absLat, 0.0};
        for (int s = 0; s < 3; ++s) {
          if (s == 2) {
            work.MinAzim = savedMin;
            work.MaxAzim = savedMax;
          }
          work.AxisTilt = axisTilts[s];
          work.AxisAzim = 0;
          OrientNSAxisTracker(work.AxisTilt, sun.HSolR, sun.AzSolR, work.MinAzim, work.MaxAzim, work.InstTilt,
                              work.InstAzim);
          addSpecial(kTranspNSAxisLatM10 + s);
        }
      }
      // Each hour of the accumulation is traced only with the developer's trace on: at the normal level its 8760
      // lines a year would fill the user's log past its size and push out what the log is read for.
      if (DebugTraceIsOn())
        WriteLogMsg("lNoMes = " + std::to_string(k) + ", DateMI[2] = " + DateStr(sun.fDate, "dd/mm/yy hh:nn") +
                      "\r\nInstAzim = " + DegStr(work.InstAzim, 0, 1) + ", InstTilt = " + DegStr(work.InstTilt, 0, 1),
                  "TMeteoTransp", "Accumulation", ltNorm);
      if (sun.fDate.Hour == 23) {
        const double fraction = static_cast<double>(TDateDayDiff(sun.fDate, dateDebut)) / std::max(nDays - 1, 1);
        const std::string day = DateStr(sun.fDate, "dd/mm/yy");
        aborted = ownProgress ? !Progress(fraction, day) : ProgressUpdate(fraction, {}, day);
      }
    }
  }

  // 7. End of the run.
  if (!ownProgress) ProgressEnd();
  if (aborted) return false;

  // 8. Ratios, then irradiations in MJ/m2, into the table.
  TypeResol = resol;
  for (int m = 1; m <= 12; ++m) {
    const double g = globM[m];
    if (g > 0) {
      for (double& v : cellsM[m]) v /= g;
      for (int i = 1; i <= 5; ++i) special[m][i] /= g;
    }
    if (!TableTranspos[m]) TableTranspos[m] = std::make_unique<TInterpole2D>();
    TableTranspos[m]->InitInst(static_cast<uint8_t>(nAzim), static_cast<uint8_t>(nTilt), azFirst, azStep, 0,
                               tiltStep);
    TableTranspos[m]->Table = std::move(cellsM[m]);
    ValSpeciales[m] = special[m];
  }
  fGeoSite.CopyInst(site);
  fGeoSite.SetParentObj(this);
  fOrientParams = work;
  GlobalA = globA * kConvWMJ;
  fGeoSite.GlobalM[13] = fGeoSite.DiffusM[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    fGeoSite.GlobalM[m] = globM[m] * kConvWMJ;
    fGeoSite.DiffusM[m] = diffM[m] * kConvWMJ;
    fGeoSite.GlobalM[13] += fGeoSite.GlobalM[m];
    fGeoSite.DiffusM[13] += fGeoSite.DiffusM[m];
  }

  // 9. Names.
  NomF = NomFichValide(fGeoSite.SiteName, false, false) + ObjPVTypeExt(pvMeteoTransp, true);
  Calcul |= 1u;
  return true;
}

void TMeteoTransp::AddFTMensuels() {
  TInterpole2D& period = *TableTranspos[kTranspPeriod];
  const TInterpole2D& first = *TableTranspos[1];
  period.InitInst(first.NBinX, first.NBinY, first.XDeb, first.XBin, first.YDeb, first.YBin);
  std::fill(period.Table.begin(), period.Table.end(), 0.0);
  std::fill(ValSpeciales[kTranspPeriod].begin(), ValSpeciales[kTranspPeriod].end(), 0.0);
  double weights = 0;
  for (int m = 1; m <= 12; ++m) {
    if (!MoisAff[m]) continue;
    const double w = fGeoSite.GlobalM[m];
    const TInterpole2D& table = *TableTranspos[m];
    const size_t n = std::min(period.Table.size(), table.Table.size());
    for (size_t i = 0; i < n; ++i) period.Table[i] += table.Table[i] * w;
    for (int i = 1; i <= 5; ++i) ValSpeciales[kTranspPeriod][i] += ValSpeciales[m][i] * w;
    weights += w;
  }
  if (weights > 0) {
    for (double& v : period.Table) v /= weights;
    for (int i = 1; i <= 5; ++i) ValSpeciales[kTranspPeriod][i] /= weights;
  }
  if (weights <= 0 || period.Table.empty() || period.Table[0] == 0) period.InitInst(0, 0, 0, 0, 0, 0);
}

double TMeteoTransp::PeriodMaximum(double& aAzimMax) {
  const TInterpole2D& period = *TableTranspos[kTranspPeriod];
  aAzimMax = 0;
  if (period.Table.empty()) {
    FTMax = 0;
    fOrientParams.MaxTilt = 0;
    return 0;
  }
  double x = 0, y = 0;
  FTMax = period.ValeurMax(x, y);
  fOrientParams.MaxTilt = y;
  aAzimMax = y < 1e-9 ? 0.0 : x;
  return FTMax;
}

void TMeteoTransp::SetIsoLevels() {
  ValCourbes[1] = std::trunc(FTMax * 20) * 0.05;
  if (FTMax - ValCourbes[1] < 0.02) ValCourbes[1] -= 0.05;
  for (int k = 2; k <= 14; ++k) ValCourbes[k] = ValCourbes[k - 1] - 0.05;
}

std::string TMeteoTransp::TitreGeneral() const {
  std::string s = T("TranspoFactForXX", {fGeoSite.SiteName});
  const THorizon* horizon = HorizonLine();
  if ((Calcul & 4) != 0 && horizon)
    s += "\r\n" + horizon->HauteurMoyStr(1);
  else if (!fGeoSite.Country.empty())  // a meteo file's site may name no country: no empty brackets then
    s += " (" + fGeoSite.Country + ")";
  return s;
}

std::string TMeteoTransp::TitrePeriode_Global() {
  int nSel = 0, nSummer = 0, nWinter = 0;
  double glob = 0;
  for (int m = 1; m <= 12; ++m) {
    if (!MoisAff[m]) continue;
    ++nSel;
    if (m >= 4 && m <= 9)
      ++nSummer;
    else
      ++nWinter;
    glob += fGeoSite.GlobalM[m];
  }
  if (nSel == 12)
    TypeAff = 1;
  else if (nSel == 6 && nSummer == 6)
    TypeAff = 2;
  else if (nSel == 6 && nWinter == 6)
    TypeAff = 3;
  else
    TypeAff = 4;
  const bool south = fGeoSite.SgnLat() <= 0;
  std::string period;
  switch (TypeAff) {
    case 1: period = T("WholeYear"); break;
    case 2: period = south ? T("Winter_Apr_Sep") : T("Summer_Apr_Sep"); break;
    case 3: period = south ? T("Summer_Oct_Mar") : T("Winter_Oct_Mar"); break;
    default:
      for (int m = 1; m <= 12; ++m)
        if (MoisAff[m]) period += MonthName(m, nSel <= 2 ? 0 : 4, true) + " - ";
      period = DelLastChars(period, 2);
      break;
  }
  return JoinWithSepar(T("Period"), period, ":") + " " + T("GlobHor") + " = " + ReStr(glob / 3.6, 5, 0) + " " +
         UName_kWh_m2();
}

std::string TMeteoTransp::DisplayStr(int aOptions) const {
  std::string s = "TMeteoTransp, File = " + NomF + ":\r\n";
  if (aOptions & 1)
    s += "Meteo file   = " + NomMeteoHor + "\r\nMeteoComment = " + MeteoComment + "\r\nGlobalA = " +
         ReStr(GlobalA, 0, 0) + " MJ/m2, " + ReStr(GlobalA / 3.6, 0, 0) + " kWh/m2, ";
  if (aOptions & 2)
    for (int m = 1; m <= 12; ++m)
      s += "TableTranspos[NoMois = " + std::to_string(m) + "\r\n" +
           (TableTranspos[m] ? TableTranspos[m]->DisplayStr() : std::string()) + "\r\n";
  return s;
}

bool RegisterMeteoTranspClass() {
  return RegisterObjPVClass(pvMeteoTransp, [] { return std::unique_ptr<TObjPV>(new TMeteoTransp()); });
}

}  // namespace tarvik
