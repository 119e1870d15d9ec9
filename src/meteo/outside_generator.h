#pragma once
// Years of hourly data made for a site rather than read from a file: by an outside generator (Meteonorm 8.1, a
// Windows component that this platform does not have), by the program's own synthetic generator, or from the
// site's clear-sky model. The TMeteo operations GetMeteonormDLL, GenerValSynthe, CreateClearSky and
// IsGenerSyntheFromTARVIK are defined in outside_generator.cpp; this header adds the outside generator's client and
// the link between the synthetic generator and the meteo object that receives its year.
//
// Every generated year is 1990: 1 January 00:00 to 31 December 23:00, 8760 hours.
#include <functional>
#include <memory>
#include <string_view>

#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "meteo/synth_generator.h"

namespace tarvik {

// Version texts of the outside generator and of the runtime it needs.
inline constexpr std::string_view kMeteonormVersion = "8.1";
inline constexpr std::string_view kMeteonormShortVersion = "MN81";
inline constexpr std::string_view kDotNetVersion = "4.7.2";

// Client of the outside generator of hourly years.
class TMeteonorm {
 public:
  virtual ~TMeteonorm() = default;
  // Whether the outside generator can be reached on this machine.
  virtual bool IsAvailable() const = 0;
  // A year for the meteo object's site. Refuses with efIMP_NoDataImported (265) without a meteo object and
  // efMET_InvalidSiteSynthe (223) when the site is undefined or out of range; the meteo object receives the data
  // only when everything succeeded.
  virtual tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& aOptions, tRegionType aRegionType) = 0;
};

// The client of this platform: it checks its arguments as any client does, then reports the generator as not
// available (efMET_DLL_MNComFailedToLoad), so that the program's own generator is used.
class TMeteonormHeadless : public TMeteonorm {
 public:
  bool IsAvailable() const override { return false; }
  tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& aOptions, tRegionType aRegionType) override;
};

// The site checks of every client: efMET_InvalidSiteSynthe when the site is undefined or beyond latitude 1.5707961,
// longitude 3.1415922 (radians), altitude 10000 m or time zone 13 h; empty otherwise.
tErrorRec CheckMeteonormSite(const TGeoSite& aSite);

// Makes the client used by the meteo objects (the headless one unless another factory is installed; an empty
// factory restores it).
using TMeteonormFactory = std::function<std::unique_ptr<TMeteonorm>()>;
void SetMeteonormFactory(TMeteonormFactory aFactory);
std::unique_ptr<TMeteonorm> CreateMeteonormClient();

// ---- The synthetic generator with its meteo object
//
// The meteo object that receives the year is the caller's and is passed to each operation rather than held by
// the generator: the dialogs, the site window and the project keep the meteo object they show or store, and a
// generator never frees or outlives one of them.

// A new meteo object for the generator's site: TypeM "Synthetic", first random seed 1, the site's labels
// (UpdateVarMeteo).
std::unique_ptr<TMeteo> CreateSynthMeteo(TGenerSynthe& aGen);
// Copies the generator's site into the meteo's site, sets SiteM, TypeM, the synthetic option, the source text and
// the default file name. Nothing without a site.
void UpdateVarMeteo(TGenerSynthe& aGen, TMeteo& aMeteo);
// SourceM: the site's source text cut before its first "--" (trailing spaces removed).
void SetMeteoSourceM(const TGenerSynthe& aGen, TMeteo& aMeteo);
// NomFSource, NomFormat and the site's source text from where the site came from (its source file, its ".SIT"
// file in aSitesFolder, or the program's database).
void SetMeteoNomFSource(const TGenerSynthe& aGen, TMeteo& aMeteo, const std::string& aSitesFolder = {});
// Generates the year (option bits of GenerFichierAnnuel) into the meteo object: its period becomes 1990, its list
// holds GlobHor, DiffHor and T_Amb (hourly, measured, single precision) accumulated to days, months and year, and its
// options say how the data were made. False when the generation failed (no site, no Markov matrices).
bool GenerFichierAnnuelMeteo(TGenerSynthe& aGen, TMeteo& aMeteo, uint8_t aOpt);
// The whole generation into aMeteo, written to the file aGen.CheminS + aGen.NomF (the meteo's own name when the
// generator has none): the outside generator first when it is available, the program's own generator when it is
// not or fails. An existing file is replaced only when the user agrees. Returns the answer of the overwrite
// question: 6 yes (also when there was no question), 7 no (nothing generated).
int ExecuteGeneration(TGenerSynthe& aGen, TMeteo& aMeteo, tRegionType aRegionType, bool aWithMessage);
// ExecuteGeneration's two halves, for a caller that asks its own overwrite question and runs the generation on a
// worker under its progress window. GenerateSyntheticYear makes the year into aMeteo (the outside generator for
// aRegionType first when available, the program's own otherwise or when it fails); no box, any thread but the outside
// generator's failure warning. FinishGeneration, on the interface thread, writes a year made without error, lists it
// as the last meteo file and, with aWithMessage, shows the end message; it returns the write's error (empty when
// written).
tErrorRec GenerateSyntheticYear(TGenerSynthe& aGen, TMeteo& aMeteo, tRegionType aRegionType);
tErrorRec FinishGeneration(TGenerSynthe& aGen, TMeteo& aMeteo, const tErrorRec& aGenerated, bool aWithMessage);
int ExecuteGenerationWithDefaultSettings(TGenerSynthe& aGen, TMeteo& aMeteo);

}  // namespace tarvik
