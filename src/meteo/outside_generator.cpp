/*
 * Fills meteo objects with hourly years that are computed, not read: by a client of the outside
 * generator, by the synthetic generator or from a clear-sky model. ExecuteGeneration settles the
 * overwrite question, then GenerateSyntheticYear makes the year and FinishGeneration writes it.
 * GenerateSyntheticYear and GenerValSynthe both ask for a client first, and turn to
 * GenerFichierAnnuelMeteo when there is none or its record holds a fatal error. In each way of
 * making a year here the hours are set before days, months and year are accumulated from them. The
 * installed client factory is shared by the whole program and guarded by a mutex.
 */
#include "meteo/outside_generator.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "base/databases/database_lists.h"
#include "meteo/import/site_source.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Both ends name the start of an hour and both belong to the period, so the last one is 23:00 and
// not midnight of the next year: 365 days of 24 hours give 8760 steps.
constexpr TDate kGenFirst{kSynthYear, 1, 1, 0, 0, 0};
constexpr TDate kGenLast{kSynthYear, 12, 31, 23, 0, 0};

// The year may be made on a worker thread while another thread installs a factory, so reading and
// replacing gFactory both take this lock.
std::mutex gFactoryMutex;
TMeteonormFactory gFactory;

// Removes spaces and tabs at both ends and leaves other white space alone. A text of blanks is
// already empty after the first loop, so the second one has nothing to index.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// The extension of a file name without its dot; empty when it has none.
std::string FileExt(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // A dot before the last separator belongs to a folder: "data.v2/site" has no extension, while
  // "data.v2/site.SIT" gives "SIT".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The outside generator's client

tErrorRec CheckMeteonormSite(const TGeoSite& aSite) {
  tErrorRec rec;
  // The angle limits lie just under pi/2 (1.5707963) and pi (3.1415927), so a site exactly on a
  // pole or on the 180 degree meridian is refused. The limits themselves are accepted, since the
  // comparisons are strict.
  const bool outOfRange = !aSite.isDefined() || std::fabs(aSite.Latitude) > 1.5707961 ||
                          std::fabs(aSite.Longitude) > 3.1415922 || std::fabs(aSite.Altitude) > 10000.0 ||
                          std::fabs(aSite.TimeZone) > 13.0;
  if (outOfRange) rec.SetError(efMET_InvalidSiteSynthe, {}, aSite.SiteName);
  return rec;
}

tErrorRec TMeteonormHeadless::GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& /*aOptions*/,
                                               tRegionType /*aRegionType*/) {
  tErrorRec rec;
  // The null test comes first because the site check reads through the pointer. An invalid site is
  // reported in preference to the missing generator, and each way out carries an error, so the
  // untouched meteo object cannot pass for a generated one.
  if (!aMeteo) {
    rec.SetError(efIMP_NoDataImported);
    return rec;
  }
  rec = CheckMeteonormSite(aMeteo->SiteMet);
  if (rec.NotEmpty()) return rec;
  rec.SetError(efMET_DLL_MNComFailedToLoad, {}, std::string(kMeteonormVersion));
  return rec;
}

void SetMeteonormFactory(TMeteonormFactory aFactory) {
  std::lock_guard lock(gFactoryMutex);
  gFactory = std::move(aFactory);
}

std::unique_ptr<TMeteonorm> CreateMeteonormClient() {
  std::lock_guard lock(gFactoryMutex);
  // The factory runs with the lock held, so it must not itself install a factory or ask for a
  // client. One that returns null leads to the headless client too, and callers can use the result
  // without a test.
  if (gFactory) {
    if (auto client = gFactory()) return client;
  }
  return std::make_unique<TMeteonormHeadless>();
}

// ---------------------------------------------------------------------------------------------------------------
// The synthetic generator with its meteo object

std::unique_ptr<TMeteo> CreateSynthMeteo(TGenerSynthe& aGen) {
  auto meteo = std::make_unique<TMeteo>();
  // Set here as well as in UpdateVarMeteo, which does nothing for a generator without a site: the
  // new object then still has its type and seed.
  meteo->TypeM = T("Synthetic", 1);
  meteo->MNRandomSeed = 1;
  UpdateVarMeteo(aGen, *meteo);
  return meteo;
}

void UpdateVarMeteo(TGenerSynthe& aGen, TMeteo& aMeteo) {
  if (!aGen.SiteSynthe) return;
  aMeteo.SiteMet.CopyInst(*aGen.SiteSynthe);
  aMeteo.SiteM = aGen.SiteSynthe->SiteName;
  aMeteo.TypeM = T("Synthetic", 1);
  aMeteo.SetMetOption(meoSynthetic, true);
  SetMeteoSourceM(aGen, aMeteo);
  // Comes last so that the default name is asked for with the new site, labels and option already
  // in place.
  aMeteo.NomF = aMeteo.NomFDefault();
}

void SetMeteoSourceM(const TGenerSynthe& aGen, TMeteo& aMeteo) {
  if (!aGen.SiteSynthe) return;
  const std::string& src = aGen.SiteSynthe->SourceValM;
  // With "Oslo.SIT -- Local data" the source becomes "Oslo.SIT". A text without the mark is taken
  // whole, and one that begins with it gives an empty source.
  const size_t p = src.find("--");
  std::string s = p == std::string::npos ? src : src.substr(0, p);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  aMeteo.SourceM = s;
}

void SetMeteoNomFSource(const TGenerSynthe& aGen, TMeteo& aMeteo, const std::string& aSitesFolder) {
  if (!aGen.SiteSynthe) return;
  const TGeoSite& site = *aGen.SiteSynthe;
  // The first origin that applies wins: the site's source file, then its own file if found in the
  // given folder, then the database. When none applies the meteo object keeps its former texts.
  if (!site.NomFSource.empty()) {
    aMeteo.NomFSource = site.NomFSource;
    aMeteo.NomFormat = aMeteo.SiteMet.GetSourceName() + " ." + FileExt(site.NomFSource) + " format";
    // The prefix is put before the generator's text and stored in the meteo's site. As long as the
    // two sites are separate objects, a second call gives the same text and not a doubled prefix.
    aMeteo.SiteMet.SourceValM = site.NomFSource + " -- " + site.SourceValM;
  } else if (!site.NomF.empty() && !aSitesFolder.empty() && FichExiste(AddChemin(aSitesFolder, site.NomF))) {
    aMeteo.NomFSource = site.NomF;
    aMeteo.NomFormat = "SIT file";
    aMeteo.SiteMet.SourceValM = site.NomF + " -- " + site.SourceValM;
  } else if (site.IsOriginalDB() || site.GetSiteOption(lgoOriginalDB)) {
    aMeteo.NomFSource = T("TarvikInternalFile");
    aMeteo.NomFormat = "Tarvik database .CSV format";
    aMeteo.SiteMet.SourceValM = site.SourceValM;
  }
}

bool GenerFichierAnnuelMeteo(TGenerSynthe& aGen, TMeteo& aMeteo, uint8_t aOpt) {
  // Tested before anything is changed, so a refusal here leaves the meteo object as it was. A
  // failure further down does not: the period, list and options are then already replaced.
  if (!aGen.SiteSynthe || !aGen.SiteSynthe->IsValid()) return false;
  // 1. The period and an empty list for it.
  aMeteo.DateDebF = kGenFirst;
  aMeteo.DateFinF = kGenLast;
  aMeteo.NewVarMeteo();
  TVarSimulList& list = *aMeteo.VarMeteo;
  list.DateBeg = kGenFirst;
  list.DateEnd = kGenLast;
  // 2. The three hourly variables.
  TVarSimul* g = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* d = list.CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
  TVarSimul* t = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  // 3. How the data are made.
  const bool temper = (aOpt & TGenerSynthe::kOptTemper) != 0;
  // Of the former options only the measured-diffuse bit and the upper 16 bits survive. Flags
  // 0x00030000 pass unchanged, for instance, while any other low bit is lost unless it is set
  // again below.
  TMetOptSet opts = aMeteo.GetOptFlags() & (MetOpt(meoDiffHorMeas) | 0xFFFF0000u);
  opts |= MetOpts({meoGlobHorMeas, meoDiffusefromModel, meoSynthetic});
  if (temper) opts |= MetOpt(meoTAmbDefined);
  if (aGen.RenormMois) opts |= MetOpt(meoRenormSynth);
  // Comes after the mask, because the diffuse bit kept from the former options holds only if this
  // site has valid diffuse values.
  if (!TGenerSynthe::IsValidDiffuse(*aGen.SiteSynthe)) opts &= ~MetOpt(meoDiffHorMeas);
  aMeteo.ClearOptions();
  aMeteo.AddOptFlags(opts);
  // The request is raised here but not lowered, so one made by the caller stays. It must precede
  // the generation, as must TAmbMonthly.
  if (aMeteo.isDiffHorMeasured()) aGen.AskDiffHorRenorm = true;
  aGen.TAmbMonthly = aMeteo.isTAmbMonthly();
  // 4. Source texts.
  aMeteo.NomFSource = T("SyntheticData");
  aMeteo.NomFormat.clear();
  aMeteo.DateFormat = GetTDateNow();
  // 5, 6. The year, renormalised to the monthly values of the meteo's site.
  aGen.SetRenormTarget(&aMeteo.SiteMet);
  const bool ok = aGen.GenerFichierAnnuel(aOpt);
  aGen.SetRenormTarget(nullptr);
  if (!ok) return false;
  // Without the write option the hours remain in the generator's Year() and are not copied to the
  // three variables.
  if (aOpt & TGenerSynthe::kOptWrite) {
    const TSynthHourlyYear& y = aGen.Year();
    // The variables number their hours from 1 and the generator's arrays from 0: hour 1 takes
    // element 0, hour 8760 element 8759. The minimum keeps the loop within the shortest of them.
    const int n = std::min({kSynthHours, g->NValHor, d->NValHor, t->NValHor});
    for (int i = 1; i <= n; ++i) {
      g->SetValHorSingle(i, y.GlobHor[i - 1]);
      d->SetValHorSingle(i, y.DiffHor[i - 1]);
      t->SetValHorSingle(i, y.TAmb[i - 1]);
    }
  }
  // 7. Days, months and year from the hours.
  list.AccumValuesFromHours();
  aMeteo.ReadData = true;
  return true;
}

namespace {
// The generator's target file when the caller named one, else the meteo object's own place.
std::string GenerationName(const TGenerSynthe& aGen, const TMeteo& aMeteo) {
  // The name and the folder below both depend on the generator's NomF, so they come from the same
  // object. A folder set in a generator without a file name is ignored.
  return aGen.NomF.empty() ? aMeteo.NomF : aGen.NomF;
}
std::string GenerationFolder(const TGenerSynthe& aGen, const TMeteo& aMeteo) {
  return aGen.NomF.empty() ? aMeteo.CheminS : aGen.CheminS;
}
}  // namespace

int ExecuteGeneration(TGenerSynthe& aGen, TMeteo& aMeteo, tRegionType aRegionType, bool aWithMessage) {
  const std::string name = GenerationName(aGen, aMeteo);
  const std::string folder = GenerationFolder(aGen, aMeteo);
  const std::string path = AddChemin(folder.empty() ? ObjPVTypeDir(pvMeteo) : folder, name);
  // Only a Yes replaces an existing file: a box without answer (the command line) keeps it.
  if (!name.empty() && FichExiste(path) && ConfirmOverwrite(path) != 6) return 7;

  // The hourglass while the year is made and written, not over the closing message.
  auto busy = std::make_unique<TBusyCursor>();
  const tErrorRec rec = GenerateSyntheticYear(aGen, aMeteo, aRegionType);
  busy.reset();
  (void)FinishGeneration(aGen, aMeteo, rec, aWithMessage);
  // This is the answer to the overwrite question and not the outcome: a year that could not be
  // made or written also ends with 6.
  return 6;
}

tErrorRec GenerateSyntheticYear(TGenerSynthe& aGen, TMeteo& aMeteo, tRegionType aRegionType) {
  tErrorRec rec;
  // Serves only to ask for availability; GetMeteonormDLL creates its own client through the same
  // factory.
  auto client = CreateMeteonormClient();
  const bool available = client->IsAvailable();
  if (available) {
    tMNImpOptions options{tmnio_UseMthInput};
    if (aGen.AskDiffHorRenorm) options.Include(tmnio_UseMthDiffuseInput);
    rec = aMeteo.GetMeteonormDLL(aGen.SiteSynthe, options, aRegionType);
  }
  if (!available || rec.HasFatalError()) {
    if (rec.HasFatalError())
      ShowWarning("GetMeteonormDll, erreur = " + rec.EMessage + "\r\n\r\n=> reprend l'ancien algorithme Tarvik",
                  "TGenerSyntheForm.OnClickGeneration");
    WriteLogMsg("Uses the old Tarvik algorithm  \"GenerFichierAnnuel\"", "TGenerSyntheForm", "OnClickGeneration",
                ltNorm);
    // A failed attempt of the outside generator may have altered the meteo's site. The own
    // generator renormalises to that site, so it is copied afresh.
    if (aGen.SiteSynthe) aMeteo.SiteMet.CopyInst(*aGen.SiteSynthe);
    // Success clears the failure of the outside generator; otherwise FinishGeneration would find
    // the old error and not write the new year.
    if (GenerFichierAnnuelMeteo(aGen, aMeteo, 15)) rec.Clear();
    else rec.SetError(efMET_InvalidSiteSynthe, {}, aMeteo.SiteMet.SiteName);
  }
  return rec;
}

tErrorRec FinishGeneration(TGenerSynthe& aGen, TMeteo& aMeteo, const tErrorRec& aGenerated, bool aWithMessage) {
  const std::string name = GenerationName(aGen, aMeteo);
  const std::string folder = GenerationFolder(aGen, aMeteo);
  tErrorRec w;
  std::string closing;
  // A record below serious, such as a warning, does not prevent the writing.
  if (aGenerated.GetSeverity() < esSerious) {
    aMeteo.SetModified(true);
    SetMeteoNomFSource(aGen, aMeteo);
    w = aMeteo.WriteObj(name.empty() ? aMeteo.NomFDefault() : name, folder);
    if (w.HasFatalError()) {
      WriteLogMsg("Synthetic year not written: " + w.EMessage, "TGenerSynthe", "ExecuteGeneration", ltErr);
    } else {
      // Errors of the write that are not fatal are dropped, so an empty record tells the caller
      // that the file was written.
      w.Clear();
      // The list of meteo files takes the new one, which becomes the last meteo chosen (preselected next).
      (void)RegisterImportedFile(AddChemin(aMeteo.CheminS, aMeteo.NomF));
      if (aWithMessage) closing = T("GenerEndedSucessfully");
    }
  } else {
    w = aGenerated;
  }
  if (aWithMessage)
    MessageBoxSafe(T("File") + " \"" + aMeteo.NomF + "\" :" + "\r\n\n" + closing, T("HourlyDataGeneration"), 64);
  return w;
}

// Suppresses the closing message, but an existing file still raises the overwrite question, so 7
// remains a possible answer.
int ExecuteGenerationWithDefaultSettings(TGenerSynthe& aGen, TMeteo& aMeteo) {
  return ExecuteGeneration(aGen, aMeteo, tRegionType::rtOpen, false);
}

// ---------------------------------------------------------------------------------------------------------------
// The meteo object's generators

tErrorRec TMeteo::GetMeteonormDLL(const TGeoSite* aSite, const TMeteoEnumSet<tMNImpOption, 8>& aOptions,
                                  tRegionType aRegionType) {
  AddOptFlags(MetOpts({meoSynthetic, meoRenormSynth, meoTempSynthetic, meoDiffusefromModel}));
  DateDebF = kGenFirst;
  DateFinF = kGenLast;
  SetYearMonthDays(kSynthYear);
  NomFSource = "Synthetic " + std::string(kMeteonormShortVersion);
  NomFormat.clear();
  DateFormat = GetTDateNow();
  SiteMet.fLieuGeoOptions |= (1u << lgoGlobMDef) | (1u << lgoDiffusMDef) | (1u << lgoTempMDef) |
                             (1u << lgoWindMDef) | (1u << lgoSourceValMDef);
  if (aSite) {
    SiteMet.RAZValMens();
    SiteMet.CopyInst(*aSite);
  }
  SiteMet.HLeg = true;
  // A year made from the caller's monthly values leaves the site its own source. Otherwise the
  // site is labelled with the outside generator, and the default text is built after the source
  // type it is asked for.
  if (!aOptions.Contains(tmnio_UseMthInput)) {
    SiteMet.SetSourceType(tSourceTypeMet::stMeteonorm81DLL);
    SiteMet.SourceValM = SourceValMDefault(SiteMet);
  }
  auto client = CreateMeteonormClient();
  tErrorRec rec = client->GetMeteonormData(this, aOptions, aRegionType);
  // The client tells the user of its own failures (one box, with the generator's code).
  if (rec.ErrCode == efMET_DLL_MNErrorX) WriteLogMsg(rec.EMessage, "TMeteo", "GetMeteonormDLL", ltErr);
  return rec;
}

tErrorRec TMeteo::GenerValSynthe(const TGeoSite* aSite, tRegionType aRegionType) {
  tErrorRec rec;
  if (aSite) SiteMet.CopyInst(*aSite);
  SiteM = SiteMet.SiteName;
  SourceM = SiteMet.SourceValM;
  TypeM = T("Synthetic");
  NomF = NomFDefault();
  // The monthly values a generation needs: global and temperature, defined and plausible.
  rec = SiteMet.VerifMonthlyValues((1 << 8) | (1 << 10) | (1 << 16) | (1 << 18));
  // Even a warning ends the generation here, with the labels and the file name already changed.
  if (rec.HasErrorOrWarning()) return rec;
  rec.Clear();

  TGenerSynthe gen(&SiteMet);
  const bool available = CreateMeteonormClient()->IsAvailable();
  if (available) rec = GetMeteonormDLL(&SiteMet, tMNImpOptions{tmnio_UseMthInput}, aRegionType);
  if (!available || rec.HasFatalError()) {
    TGlobalVars& gv = ThreadGlobalVars();
    // The flag lives in the thread's variables, so the notice appears once there and not for each
    // year made. A client that is present but failed does not raise it.
    if (!available && !gv.MNNetSynthGenWarningDisplayed) {
      // The message opens with its own sentence on the program's generator: the key of the generation's name
      // ("GenerationOfSyntheticHourly") titles the synthetic generation's window and reads as a title.
      MessageBoxSafe(T("SyntheticByOwnGenerator") + "\r\n" +
                         T("MeteonormImportInfo", {kMeteonormVersion, kDotNetVersion}),
                     T("GenerationOfSyntheticData"), 48);
      gv.MNNetSynthGenWarningDisplayed = true;
    }
    gen.RenormMois = 1;
    gen.Calcul &= ~(1u << 1);
    // GenerFichierAnnuelMeteo keeps this low option bit when it rebuilds the options, so it has to
    // be right before the call.
    SetMetOption(meoDiffHorMeas, TGenerSynthe::IsValidDiffuse(SiteMet));
    // A failure of the own generator is told as one: an empty record would pass a meteo without hours as made.
    if (GenerFichierAnnuelMeteo(gen, *this, 15)) rec.Clear();
    else rec.SetError(efMET_InvalidSiteSynthe, {}, SiteMet.SiteName);
  }
  return rec;
}

int TMeteo::CreateClearSky(const TGeoSite* aSite, double aLinke, bool aMonthAverTemper) {
  AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoRefYear, meoClearSkyModel}));
  SetMetOption(meoTAmbMonthly, aMonthAverTemper);
  DateDebF = kGenFirst;
  DateFinF = kGenLast;
  // Without a site argument the year is made for the site the object already holds, whose source
  // text is then left alone.
  if (aSite) {
    SiteMet.CopyInst(*aSite);
    SiteMet.RAZNewObj();
    SiteMet.SourceValM = "Clear Sky";
  }
  SiteM = SiteMet.SiteName;
  SourceM = "Clear Sky, Linke = " + ReStr(aLinke, 0, 1);
  TypeM = "Clear sky";
  NomF = SiteM + "_ClearSky." + ObjPVTypeExt(pvMeteo);
  Comment = SiteM + ";" + SourceM + ";" + TypeM;

  NewVarMeteo();
  TVarSimulList& list = *VarMeteo;
  list.DateBeg = kGenFirst;
  list.DateEnd = kGenLast;
  TVarSimul* g = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* d = list.CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
  TSunGeom sun(SiteMet, kGenFirst, SiteMet.HLeg);
  TDate hour = kGenFirst;
  const int n = std::min({kSynthHours, g->NValHor, d->NValHor});
  for (int i = 1; i <= n; ++i) {
    sun.SetDateToIntervalCenter(hour, 60, 0);
    double gh = 0.0, dh = 0.0;
    // An hour that holds sunrise or sunset may have its centre below the horizon. It is no night
    // interval, yet the model must not be asked for it, and the hour stays 0.
    if (!sun.IsNightInterval() && sun.HSolR > 0.0) {
      const TClearSky cs = ClearSkyEsra(sun.HSolR, SiteMet.Altitude, aLinke, sun.SolarConst);
      gh = cs.Global;
      dh = cs.Diffuse;
    }
    // The model's power, taken as constant over the hour, becomes energy: 500 W/m2 for one hour is
    // 1.8 MJ/m2.
    g->SetValHorSingle(i, gh * ConvWMJ);
    d->SetValHorSingle(i, dh * ConvWMJ);
    TDateAddHours(hour, 1);
  }
  // The order matters: temperatures join the hours first, the accumulation then builds days and
  // months from them, and the monthly values are set last.
  GenerAmbientTemperatures(nullptr);
  list.AccumValuesFromHours();
  SetValMens(true, false);
  SetModifBit(0);
  return 0;
}

bool TMeteo::IsGenerSyntheFromTARVIK() const {
  if (!isSynthetic()) return false;
  // The decision rests on the source name alone: "Oslo.SIT" or a name without extension gives
  // true, "Oslo.csv" gives false.
  const std::string ext = Trimmed(FileExt(NomFSource));
  return ext.empty() || SameTextAscii(ext, "SIT");
}

}  // namespace tarvik
