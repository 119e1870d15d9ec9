#pragma once
// What a run reads of a calculation variant: its site, plane, system, needs and diffuse factors as they are, its PV
// array (components it lacks read by name beside the project), its meteo data (the variant's, or the project's meteo
// file when the variant holds none), and a variable list of its own with exactly the variables of its system kind.
//
// The source owns what it had to read or make; the variant must outlive it and must not be used elsewhere while a
// run works on it.
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv_types.h"

#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_fich.h"

namespace tarvik {

class TGeoSite;
class TGlobPHistoShare;
class TMainArray;
class TObjPV;
class TProjet;
class TMeteo;
class TVCalcul;
class TVarSimulList;

struct TVariantRunSource {
  std::unique_ptr<TMeteo> Meteo;
  TRunObjects Objects;  // its VarList is the variant's own, its Variant the variant
  // What the run is told before its first hour, in words: the tracking it applies (mode, limits, ground coverage
  // ratio) and warnings on its inputs (a meteo file measured far from the site).
  std::vector<std::string> Notices;
  // What the reading of the components the run uses found and let pass (a current coefficient above what modules
  // have, a datasheet point the nameplate power does not match): one line each, the file's name first, each text
  // once; the notices tell them too, as warnings.
  std::vector<std::string> ComponentWarnings;
  // The output file the run writes (PrepareVariantOutputFile), pointed at by Objects.OutputDef; none by default.
  std::unique_ptr<TSimulFich> OutputFile;
};

// The module and inverter each sub-array names, read by ReadComponentFile (the workspace, then the kind's folder
// beside the project) when the sub-array holds none of its own; the first error is returned and the sub-arrays
// that could be served keep their components.
tErrorRec ReadArrayComponents(TMainArray& aArray, const std::string& aProjectFolder);
// What a stand-alone or pumping system needs besides its array: the battery, the generator and the pumps of the
// system, the controllers of the sub-arrays (each read when not held yet); then the system's settings taken into
// the controllers (the battery's voltage and thresholds, the pumps' converter and cascade), as the variant's checks
// left them. The first error is returned.
tErrorRec ReadStandAloneComponents(TVCalcul& aVariant, TMainArray* aArray, tSystemType aKind,
                                   const std::string& aProjectFolder);

// Fills bSource from aVariant; the run writes its results into the variant's variable list (made afresh for the
// run's system kind), its messages into the variant's error list, and hands the variant its state at the end. A
// variant whose period lies outside its meteo data's is moved to the meteo data's first year (a typical year is
// any year); a batch line (isBatchUsed) runs over the meteo data's whole period. Errors: no meteo data, no array
// for a system that needs one, components that cannot be read. The plane-irradiance histograms of the array (the
// inverters' checks read them) come from aHistos when given: the caller vouches that every variant it serves sees
// the same plane, site and meteo.
tErrorRec PrepareVariantRun(TVCalcul& aVariant, TVariantRunSource& bSource, TGlobPHistoShare* aHistos = nullptr);

// The variant's own output file given to a prepared run (after PrepareVariantRun): when the variant's output switch
// is on and its stored definition has its output on, the definition is read into bSource.OutputFile and the run's
// objects point at it, with the header of this run (aVersion, the project, site, meteo data, variant and period).
// The file goes into aOutputFolder under the stored name without any folder part: a variant file received from
// elsewhere never steers where the run writes. Nothing is set otherwise; a definition that cannot be read is
// returned as the error and no file is written.
tErrorRec PrepareVariantOutputFile(TVCalcul& aVariant, TVariantRunSource& bSource, const std::string& aOutputFolder,
                                   std::string_view aVersion);

// After the run: once its writer has turned the file's output off (closed, aborted, not created or failed to write),
// the variant's stored definition and its output switch are turned off too, so that the next run writes no file
// until the user asks for one again. Nothing changes when the run had no output file.
void TurnVariantOutputOffAfterRun(TVCalcul& bVariant, const TVariantRunSource& aSource);

// The project's meteo file read into the project (its MeteoPrj) when neither it nor aVariant holds hours yet, so
// that every copy of the project carries them instead of each run reading the file again. What cannot be read is
// left to the runs, which report it.
void LoadProjectMeteo(TProjet& bProjet, const TVCalcul* aVariant);

// The sky model a run transposes with: the project's (Perez unless it says Hay), except on meteo data whose
// horizontal values were computed from a measured plane irradiance, which give that plane back only through the
// model that computed them: then the data's.
bool RunUsesPerez(const TProjet* aProject, const TMeteo& aMeteo);

// The warning that the meteo data were measured farther from the site (great-circle distance) than the hidden
// parameter pi_ProjectDistSyn (km) allows: the run still simulates this site's sun under another place's weather.
// Empty when near enough or when either place is unknown. A run's notices carry it, and the dashboard shows it.
std::string MeteoDistanceWarning(const TGeoSite& aSite, const TMeteo& aMeteo);

}  // namespace tarvik
