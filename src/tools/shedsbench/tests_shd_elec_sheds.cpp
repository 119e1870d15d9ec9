// The sheds test bench: building a case's system and running its sun position or its curves.
#include "tools/shedsbench/tests_shd_elec_sheds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/orientation/coll_plane.h"
#include "project/project/demo_project.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/solar_edge.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/transposition.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "shading/tables/shd_factor_table.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "tools/shedsbench/sheds_bench_runs.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The components the test lines name, by their key in the lines.
constexpr std::pair<const char*, const char*> kShdTestsComponents[] = {
    {"440 Wp, 72 cells", "Generic_Mono_440W_Bifacial.PAN"},
    {"30 kW, 1 MPPT", "Generic_30kW.OND"},
    {"SE5500H", "SolarEdge_SE5500H-JP.OND"},
    {"SE 30KUS", "SolarEdge_SE30K_US.OND"},
    {"Huawei 5KTL", "Huawei_SUN2000_5KTL_L1.OND"},
    {"SolarEdge S440", "SolarEdge_S440_Worldwide.DCC"},
    {"SolarEdge P950", "SolarEdge_P950.DCC"},
    {"SolarEdge P960 US", "SolarEdge_P960 US.DCC"},
    {"Huawei 450 W", "Huawei_Merc_450W_P.DCC"},
    {"TIGO TS4 500W", "Tigo_TS4_A_O.DCC"},
};

std::string ShdTestsQuoted(const std::string& aText) { return "\"" + aText + "\""; }

bool ShdTestsContainsNoCase(const std::string& aText, const std::string& aWord) {
  return SameStrOpt(aWord, aText, 15);
}

// The kind GetClipBObjKind gives a clipboard whose first line is a test line.
constexpr int kClipBTestLines = 9;

// The name of a clipboard text's kind (the numbers of GetClipBObjKind), for the trace of a run over lines.
std::string TestsShdElecShedsClipbContentsStr(int aKind) {
  // The position in the table is the kind's number, so the last entry, 9, has to stay in step with
  // kClipBTestLines. A number outside 0..9 gives an empty name instead of reading past the table.
  static constexpr const char* kNames[] = {"",           "PVModule_CSV",   "Inverter_CSV",      "Regulateur_CSV",
                                           "Pump_CSV",   "PumpController_CSV", "Battery_CSV", "PVModule_PHOTON",
                                           "Inverter_PHOTON", "Tests_ShdElec_CSV"};
  return aKind >= 0 && aKind < 10 ? kNames[aKind] : "";
}

}  // namespace

// Brings pitch and ground cover ratio into agreement. A defined pitch wins: the ratio is then
// recomputed from it and overwrites one given in the case. The ratio alone gives the pitch, and
// neither is an error. The module is needed for both conversions, so it must have been loaded
// before.
tErrorRec ShdTestsCompletePitch(TTestsShdShedsRec& bRec, const TPVModule* aPVModule) {
  tErrorRec res;
  if (IsUndefVal(bRec.Pitch)) {
    if (IsUndefVal(bRec.GCR)) {
      res.SetError(efGEN_Err, {}, "Define either Pitch or GCR");
      return res;
    }
    bRec.Pitch = bRec.GetPitch(aPVModule);
  } else {
    bRec.GCR = bRec.GetGCR(aPVModule);
  }
  // Rows at no distance, or a ratio of 0, would build a scene shaded whole at any sun and report it as a result.
  if (!(bRec.Pitch > 0.001) || !(bRec.GCR > 0))
    res.SetError(efGEN_Err, {}, "The pitch and the ground cover ratio must be positive");
  return res;
}

// Divides the inputs used by the inputs per inverter: 6 inputs on inverters of 2 give 3 inverters,
// while 7 on inverters of 2 give an error. The count is 0 when either number is below 1.
tErrorRec ShdTestsInverterCount(const TTestsShdShedsRec& aRec, int32_t& bNInverter) {
  tErrorRec res;
  bNInverter = 0;
  // An inverter has at least one input: a count below makes the division meaningless.
  if (aRec.InvNbMPPT < 1 || aRec.NInvMPPT < 1) {
    res.SetError(efGEN_Err, {}, "Inconsistency NInvMPPT: nb. of inverters is not integer");
    return res;
  }
  bNInverter = aRec.NInvMPPT / aRec.InvNbMPPT;
  if (aRec.NInvMPPT % aRec.InvNbMPPT != 0)
    res.SetError(efGEN_Err, {}, "Inconsistency NInvMPPT: nb. of inverters is not integer");
  return res;
}

// Layouts whose halves or thirds are twinned count 2, the plain and undefined ones 1. An unknown
// layout gives an error and leaves bNCelP as it was, so the caller has to look at the result
// before using it.
tErrorRec ShdTestsSubModLayoutNCelP(tSubModLayout aLayout, int32_t& bNCelP) {
  tErrorRec res;
  switch (aLayout) {
    case slNotDef:
    case slInLength:
    case slInWidth:
      bNCelP = 1;
      break;
    case slTwinHalfCells:
    case slTwinHalfCells4:
    case slTwinThrdCells5:
    case slTwinThrdCells6:
      bNCelP = 2;
      break;
    default:
      res.SetError(efGEN_Err, {}, "PV Module ModLayout " + ShdTestsQuoted(SubModLayoutStr(aLayout)) + " invalid");
  }
  return res;
}

// Turns the case's calculation mode into the scene's set of modes. Unlimited rows give an empty
// set, which later means that no scene objects are built; the two others add their own bit to the
// linear one. An undefined mode returns an error, with the linear bit alone left in bModes.
tErrorRec ShdTestsSceneModes(const TTestsShdShedsRec& aRec, TShadingsMode& bModes) {
  tErrorRec res;
  bModes = ShadingsModeBit(foLinear);
  switch (aRec.ShdCalcMode) {
    case scUnlimited:
      bModes = 0;
      break;
    case scByStrings:
      bModes |= ShadingsModeBit(foModules);
      break;
    case scModuleLayout:
      bModes |= ShadingsModeBit(foModLayout);
      break;
    default:
      res.SetError(efGEN_Err, {}, "The Shading Calcul Mode is not well defined (Col AC)");
  }
  return res;
}

tErrorRec ShdTestsBuildShdScene(const TTestsShdShedsRec& aRec, TPVModule* aPVModule, const std::string& aPVModSizeStr,
                                TShdScene& bScene) {
  TShadingsMode modes = 0;
  tErrorRec res = ShdTestsSceneModes(aRec, modes);
  bScene.ShadingsMode = modes;
  // The modes are stored in the scene before this return, because CalculateByMode chooses the
  // calculation from them: a scene with no modes and no objects is the normal state of an
  // unlimited case.
  if (res.HasErrorOrWarning() || (modes & ShadingsModeBit(foLinear)) == 0) return res;
  const double shedLength = aRec.ShedLength(aPVModule), shedHeight = aRec.ShedHeight(aPVModule);
  const double activeHeight = aRec.ActiveHeight(aPVModule);
  auto rows = std::make_unique<TShdShedField>();
  rows->DOrigine = {0, 0, 0};
  rows->DInclin = aRec.InclShed;
  rows->DAzimut = aRec.AzimShed;
  rows->PVModuleF = aPVModule;
  rows->PVModSizeStr = aPVModSizeStr;
  rows->ModuleOrient = aRec.ModOrient;
  rows->TypeOrigine = 2;
  rows->XOPtsOmbre = rows->YOPtsOmbre = 0;
  rows->ModSpacingX = rows->ModSpacingY = aRec.ModSpacing;
  // A negative count becomes 0 before it is narrowed to 16 bits.
  rows->NModInLength = static_cast<int16_t>(std::max(aRec.NModInLength, 0));
  rows->NModInHeight = static_cast<int16_t>(std::max(aRec.NModInHeight, 0));
  rows->LongShed = shedLength;
  rows->LargShed = shedHeight;
  // Bottom band, then top band; a negative (or undefined) band counts none.
  rows->Cadre = {0.0, std::max(aRec.BottomInactive, 0.0), 0.0, std::max(aRec.TopInactive, 0.0)};
  // A case without its number of rows (left empty) still has its one row: a field of no rows has no table to
  // shade, and its 3D object no face.
  rows->NTablesInArray = std::max(aRec.NbSheds, 1);
  rows->PitchNS = aRec.Pitch;
  rows->PitchEW = rows->PitchSlope = 0;
  rows->ShowModulesFromML = true;
  rows->DefModules = foModules;
  // Size of one string's rectangle along the row. An undefined number of parts, or one below 1,
  // counts as a single part, which also keeps the division valid: a 20 m row in 4 parts gives 5 m,
  // and without a number of parts 20 m.
  rows->DXStrMod = shedLength / std::max(IsUndefVal(aRec.StrPartInLength) ? 1.0 : aRec.StrPartInLength, 1.0);
  // Divides the active height, not the full height of the shed, so the inactive bands do not
  // enlarge the string rectangles. With 4 m active and 2 parts each one is 2 m high.
  rows->DYStrMod = activeHeight / std::max(IsUndefVal(aRec.StrPartInHeight) ? 1.0 : aRec.StrPartInHeight, 1.0);
  // The 3D object is made from the fields set above, so a dimension changed after this call would
  // need the object built again.
  rows->ConstruitObjet3D();
  rows->Comment = "Array of " + std::to_string(rows->NTablesInArray) + " tables";
  // The scene takes over ownership here and rows is empty afterwards; the comment, which reads
  // NTablesInArray through it, has to be set before.
  bScene.AddObject(std::move(rows));
  if (!aRec.Has(spChimney)) {
    // A rectangle's first side runs along x (a shed's length), its second up the slope (a shed's height): the
    // screen is the row before the first one. The rectangle calls its sides width and length in that order.
    auto screen = std::make_unique<TShdElemObject>();
    screen->SetKind(oeRectangle);
    screen->SetWidth(shedLength);
    screen->SetLength(shedHeight);
    // Half a row's length in x and one pitch in y: rows of 20 m at a pitch of 6 m put the origin
    // at {10, 6, 0}. The pitch must be completed by now, since an undefined one would misplace the
    // screen.
    screen->DOrigine = {shedLength / 2, aRec.Pitch, 0};
    screen->DInclin = aRec.InclShed;
    screen->DAzimut = aRec.AzimShed;
    screen->Comment = "Front screen";
    screen->ConstruitObjet3D();
    bScene.AddObject(std::move(screen));
  }
  // The scene gets 0 for an undefined cell width. In a bench run BuildSubArray has already
  // replaced an undefined width by the module's own.
  bScene.BottomCellWidthAver = IsUndefVal(aRec.CellWidth) ? 0.0 : aRec.CellWidth;
  bScene.ShedsWidthAver = activeHeight;
  return res;
}

void ShdTestsAddChimney(TShdScene& bScene) {
  auto chimney = std::make_unique<TShdElemObject>();
  chimney->SetKind(oeParallelepipede);
  chimney->SetLength(0.8);
  chimney->SetWidth(0.8);
  chimney->SetHeight(0.8);
  chimney->DOrigine = {-0.4, 0.5, 0};
  chimney->DInclin = chimney->DAzimut = 0;
  chimney->Comment = "Chimney";
  chimney->ConstruitObjet3D();
  bScene.AddObject(std::move(chimney));
}

namespace {

// The first folder holding the file, read as a component of kind T; none (the result says why) otherwise.
template <class T>
std::unique_ptr<T> ShdTestsReadComponent(const std::vector<std::string>& aFolders, const std::string& aFile,
                                         tErrorRec& bRes) {
  // The order of the folders is their priority. The search ends at the first folder that holds the
  // file, even if that file then proves unreadable: a copy in a later folder is not tried.
  for (const std::string& dir : aFolders) {
    const std::string path = AddChemin(dir, aFile);
    // With an error code the test does not throw: a folder that is missing or cannot be opened
    // counts as one without the file, and the search goes on.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    auto obj = std::make_unique<T>();
    std::unique_ptr<TObjPV> read;
    bRes = ReadObjetPV(obj->ObjPVType, path, read);
    // The reader hands back the base type, so the cast verifies that the file really holds a
    // component of kind T. A file that reads well but holds another kind is reported as a read
    // error below.
    auto* typed = dynamic_cast<T*>(read.get());
    if (bRes.HasFatalError() || typed == nullptr) {
      if (bRes.HasNoFatalError()) bRes.SetError(efIOF_ReadError, {}, path);
      return nullptr;
    }
    (void)read.release();
    // Ownership passes from the base pointer to the typed one. The release just before is what
    // prevents the object from being deleted twice.
    return std::unique_ptr<T>(typed);
  }
  bRes.SetError(efIOF_Generic_IOError, {}, aFile);
  return nullptr;
}

}  // namespace

// The folder list is moved into the returned function, which therefore owns it and can be called
// long after the caller's vector is gone.
TShdTestsModuleLoader ShdTestsModuleFromFolders(std::vector<std::string> aFolders) {
  return [dirs = std::move(aFolders)](const std::string& aFile, tErrorRec& bRes) {
    return ShdTestsReadComponent<TPVModule>(dirs, aFile, bRes);
  };
}

TShdTestsInverterLoader ShdTestsInverterFromFolders(std::vector<std::string> aFolders) {
  return [dirs = std::move(aFolders)](const std::string& aFile, tErrorRec& bRes) {
    return ShdTestsReadComponent<TGridInverter>(dirs, aFile, bRes);
  };
}

TShdTestsOptimizerLoader ShdTestsOptimizerFromFolders(std::vector<std::string> aFolders) {
  return [dirs = std::move(aFolders)](const std::string& aFile, tErrorRec& bRes) {
    return ShdTestsReadComponent<TOptimizer>(dirs, aFile, bRes);
  };
}

TTests_ShdElecSheds::TTests_ShdElecSheds() : fTestsShdShedsRec(std::make_unique<TTestsShdShedsRec>()) {
  fErrorResult.SetError(eiGEN_Info, {}, "No data available");
}

// The earlier project comes back only while the bench's own is still the current one; if another
// has been opened since, that one stays. The file name is restored only if BuildProject saved it.
TTests_ShdElecSheds::~TTests_ShdElecSheds() {
  // The user's project file name as the bench found it.
  if (InitVar && fHasNomFProjetIN) InitVar->NomFProjet = fNomFProjetIN;
  // The variant points into the project: it goes first.
  fSubArray = nullptr;
  fPVModule = nullptr;
  fVCalcul.reset();
  // The project that was open before the bench is open again: leaving the program without one would lose the
  // user's project to the dialogs that follow.
  if (fProject && CurrentProject() == fProject) SetCurrentProject(fProjectBefore);
}

// Can be called again on the same bench. The user's file name and the project open before are
// saved the first time only, because at a second call the current values could already be the
// bench's own. It has to run before BuildVCalcul, which needs the project and the component table
// it fills.
tErrorRec TTests_ShdElecSheds::BuildProject(const TGeoSite& aSite, std::unique_ptr<TMeteo> aMeteo) {
  tErrorRec res;
  if (InitVar && !fHasNomFProjetIN) {
    fNomFProjetIN = InitVar->NomFProjet;
    fHasNomFProjetIN = true;
  }
  // The variant of an earlier run refers to the old project, so it is dropped, with the pointers
  // into it, before that project is replaced.
  fVCalcul.reset();
  fSubArray = nullptr;
  fPVModule = nullptr;
  // The template is the demo project made in code at the bench's site: the program ships no residential template
  // file, and a project of that name in the user's folders could hold anything.
  fProject = BuildDemoProject(aSite);
  // Without a meteo from the caller the demo project keeps whatever meteo it was built with.
  if (aMeteo) fProject->MeteoPrj = std::move(aMeteo);
  if (CurrentProject() != fProject) {
    if (!fProjectSet) fProjectBefore = CurrentProject();
    fProjectSet = true;
    SetCurrentProject(fProject);
  }
  WriteLogMsg("Creates Project " + fProject->Comment + ",  Error = " + res.EMessage, "TestsShdSheds", "Execute",
              ltDev);
  // BuildSubArray looks up its components in this copy. Until it is filled, each name in a case is
  // reported as having no file.
  fComponentsFiles.assign(std::begin(kShdTestsComponents), std::end(kShdTestsComponents));
  return res;
}

std::string ShdTestsDemoModuleFolder() {
  return (std::filesystem::path(ResolveSystemFolders().DataROPath) / "Demo" / "PVModules").string();
}

// Prepares a bench on the demo data: site, meteo, project, then the loaders. A site that cannot be
// read, or a project that cannot be built, ends the preparation before any loader is set, whereas
// a missing meteo does not.
tErrorRec ShdTestsBenchOnDemo(TTests_ShdElecSheds& bBench, std::vector<std::string> aFolders,
                              const std::string& aMeteoPath) {
  const std::filesystem::path dataRO = ResolveSystemFolders().DataROPath;
  TGeoSite site;
  const std::filesystem::path sitePath = dataRO / "Demo" / "Sites" / "Greensboro_USA.SIT";
  tErrorRec res = ReadGeoSiteFile(sitePath.string(), site);
  if (!res.HasNoFatalError()) {
    // The reader's own message is replaced by one that gives the full path tried.
    res.SetError(efGEN_Err, {}, "cannot read the demo site " + sitePath.string());
    return res;
  }
  const std::string meteoPath =
      aMeteoPath.empty() ? (dataRO / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET").string() : aMeteoPath;
  auto meteo = std::make_unique<TMeteo>();
  // An unreadable meteo is dropped and the bench is still built, since single positions and curves
  // take their irradiances from the case or the clear sky; CalculateYear is the run that checks
  // for hourly values.
  if (meteo->ReadObjet(meteoPath) != 0) meteo.reset();
  // The demo folders go behind the caller's, so a component of the same name in one of the
  // caller's folders is the one loaded.
  aFolders.push_back(ShdTestsDemoModuleFolder());
  aFolders.push_back((dataRO / "Demo" / "Inverters").string());
  res = bBench.BuildProject(site, std::move(meteo));
  if (res.HasFatalError()) return res;
  bBench.SetModuleLoader(ShdTestsModuleFromFolders(aFolders));
  bBench.SetInverterLoader(ShdTestsInverterFromFolders(aFolders));
  bBench.SetOptimizerLoader(ShdTestsOptimizerFromFolders(aFolders));
  return res;
}

// Gives bare file names, sorted and without duplicates, so they can be passed to a loader that
// searches the same folders. Subfolders are not entered, and the extension counts in capitals or
// small letters.
std::vector<std::string> ShdTestsModuleFiles(const std::vector<std::string>& aFolders) {
  std::vector<std::string> files;
  for (const std::string& folder : aFolders) {
    std::error_code ec;
    // The iterator reports through ec instead of throwing: a folder that does not exist adds
    // nothing, and the next one is read.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      // The parameter is an unsigned char because std::toupper is undefined for the negative
      // values a plain char may hold with accented letters.
      std::transform(ext.begin(), ext.end(), ext.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      if (ext == ".PAN" && it->is_regular_file(ec)) files.push_back(it->path().filename().string());
    }
  }
  std::sort(files.begin(), files.end());
  // std::unique removes only neighbours that are equal, so the sort has to come first. A name
  // present in two folders is listed once, and the loader takes it from the first of them.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

void TTests_ShdElecSheds::Execute(int aOption, const TGeoSite& aSite) {
  fErrorResult.SetError(eiGEN_Info, {}, "No data available");
  const tErrorRec res = BuildProject(aSite);
  if (aOption != 0)
    (void)ShowWarning("End of the Test on Electrical shadings in sheds\r\nError = " + res.EMessage,
                      "TestsShdSheds.Execute OUT");
}

// Null without a variant, or when the variant has no scene of this type. The pointer belongs to
// the variant: BuildVCalcul drops that variant, so it must not be kept from one case to the next.
TShdScene* TTests_ShdElecSheds::Scene() const {
  return fVCalcul ? dynamic_cast<TShdScene*>(fVCalcul->ShdScene.get()) : nullptr;
}

// The key must match exactly. The pointer returned leads into fComponentsFiles and holds until
// BuildProject fills that table again; an unknown name gives null, which callers turn into an
// error naming the component.
const std::string* TTests_ShdElecSheds::ComponentFile(const std::string& aKey) const {
  for (const auto& [key, file] : fComponentsFiles)
    if (key == aKey) return &file;
  return nullptr;
}

bool TTests_ShdElecSheds::isfTestsRecValid() const { return fTestsShdShedsRec && fTestsShdShedsRec->isValid(); }

// The state's text doubles as the flag. "No data available", "Building VCalcul" and "No input
// data" mark a bench without results, so rewording the messages set after a run can change what
// this returns.
bool TTests_ShdElecSheds::isfTestsResultsValid() const {
  return isfTestsRecValid() && ShdTestsContainsNoCase(fErrorResult.EMessage, "Ready");
}

// Builds a whole variant for one case, in an order the steps depend on: the sub-array brings the
// module, the module completes the pitch, the pitch places the planes and the scene, and the
// layout is laid on the scene. Any error or warning stops it at that step. Values missing in the
// case are written back into bRec.
tErrorRec TTests_ShdElecSheds::BuildVCalcul(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  fErrorResult.SetError(eiGEN_Info, {}, "Building VCalcul");
  // Both point into the variant's array and would dangle once the variant is released, so they are
  // cleared first.
  fSubArray = nullptr;
  fPVModule = nullptr;
  fVCalcul.reset();
  if (!fProject) {
    res.SetError(efGEN_UndefInstance, {}, "TProjet");
    return res;
  }
  fVCalcul = std::make_unique<TVCalcul>(fProject);
  TVCalcul& v = *fVCalcul;
  v.SiteSimul = std::make_unique<TGeoSite>();
  v.SiteSimul->CopyInst(fProject->SitePrj);
  if (fProject->MeteoPrj) {
    v.MeteoSimul = std::make_unique<TMeteo>();
    v.MeteoSimul->CopyInst(*fProject->MeteoPrj);
  }
  v.Comment = "Tests electrical shadings";
  TMainArray& a = *v.GetMainArray();
  a.SelectSubArray(1);
  fSubArray = a.SubArray(1);
  res = BuildSubArray(bRec);
  if (res.HasErrorOrWarning()) return res;
  fPVModule = fSubArray->PVModule.get();
  // The plane, the orientation and the scene below all read the pitch from the record, so it is
  // completed before any of them.
  res = ShdTestsCompletePitch(bRec, fPVModule);
  if (res.HasErrorOrWarning()) return res;
  // The collector plane and the first orientation: the sheds' model for the unlimited rows, a fixed plane that
  // the scene shades otherwise.
  const TFieldType kind = bRec.ShdCalcMode == scUnlimited ? ftSheds : ftFixedPlane;
  const double top = std::max(IsUndefVal(bRec.TopInactive) ? 0.0 : bRec.TopInactive, 0.0);
  const double bottom = std::max(IsUndefVal(bRec.BottomInactive) ? 0.0 : bRec.BottomInactive, 0.0);
  // The counts go into 16-bit fields. Clamping first avoids a wrapped value: 40000 rows become
  // 32767 and -1 becomes 0.
  const auto nSheds = static_cast<int16_t>(std::clamp(bRec.NbSheds, 0, 32767));
  const auto nRows = static_cast<int16_t>(std::clamp(bRec.NRowsInHeight, 0, 32767));
  const double cell = IsUndefVal(bRec.CellWidth) ? 0.0 : bRec.CellWidth;
  // The same geometry is written to the collector plane here and to the first orientation below.
  // CalculateUnlimited reads the beam factors from the plane and the diffuse factor from the
  // orientation, so a value changed in only one of them would mix two different sets of rows.
  if (TPlanCapteurs* pc = v.GetPlanCapteurs(); pc != nullptr) {
    pc->FieldType = kind;
    pc->SetSiteRef(&fProject->SitePrj);
    pc->InclPlR = bRec.InclShed;
    pc->AzPlR = bRec.AzimShed;
    pc->InclPlMulti[1] = bRec.InclShed;
    pc->AzimPlMulti[1] = bRec.AzimShed;
    pc->IsDefined = true;
    pc->NSheds = nSheds;
    pc->NStringLarg = nRows;
    pc->Pitch = bRec.Pitch;
    pc->LargCapt = bRec.ActiveHeight(fPVModule);
    pc->LargHaut = top;
    pc->LargBas = bottom;
    pc->LargCell = cell;
  }
  // A new variant may come without orientations, and front() on an empty list is undefined.
  if (v.Orientations.empty()) v.Orientations.emplace_back();
  TOrientParams& o = v.Orientations.front().Params;
  o.SetFieldType(kind);
  o.Tilt = o.InstTilt = bRec.InclShed;
  o.FieldAzim = o.InstAzim = o.Azim = bRec.AzimShed;
  o.NSheds = nSheds;
  o.Pitch = bRec.Pitch;
  o.CollectorWidth = bRec.ActiveHeight(fPVModule);
  o.TopBandWidth = top;
  o.BottomBandWidth = bottom;
  o.NModInWidth = nRows;
  o.CellWidth = cell;
  o.UsesElectricalEffect = true;
  res = BuildShdScene(bRec);
  if (res.HasErrorOrWarning()) return res;
  // Only a module layout case gets a layout, and only after the scene, since the layout's tables
  // are taken from it through a link.
  if (const TShdScene* scene = Scene(); scene != nullptr && (scene->ShadingsMode & ShadingsModeBit(foModLayout)) != 0)
    res = BuildModuleLayout(bRec);
  if (res.HasErrorOrWarning()) return res;
  // The variant is verified as a whole once all its parts are in place; its result is what the
  // caller receives.
  res = v.VerifVCalcul({}, ecNone);
  return res;
}

// Fills the variant's sub-array from the case: module, inverter, optional optimizer, then the
// strings. Undefined entries of the case (optimizers in series, cell width, lowest MPP voltage)
// are completed in bRec, so later steps and the output line see the values really used. Needs
// fSubArray and fVCalcul to be set.
tErrorRec TTests_ShdElecSheds::BuildSubArray(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  TSubArray& sa = *fSubArray;
  // The PV module, from the component table.
  const std::string* file = ComponentFile(bRec.PVModuleName);
  if (file == nullptr) {
    res.SetError(efGEN_Err, {}, "PV modules file for " + ShdTestsQuoted(bRec.PVModuleName) + " not found");
    return res;
  }
  // Emptied first so that, without a loader, the test below reports a module not found instead of
  // going on with one that was there before.
  sa.PVModule.reset();
  sa.NomFPann = *file;
  if (fModuleLoader) sa.PVModule = fModuleLoader(*file, res);
  if (res.HasErrorOrWarning()) return res;
  if (!sa.PVModule) {
    res.SetError(efGEN_Err, {}, "PV modules file for " + ShdTestsQuoted(bRec.PVModuleName) + " not found");
    return res;
  }
  sa.PVModule->SetParentObj(&sa);
  // The inverter and its inputs.
  file = ComponentFile(bRec.InverterName);
  if (file == nullptr) {
    res.SetError(efGEN_Err, {}, "Inverter file for " + ShdTestsQuoted(bRec.InverterName) + " not found");
    return res;
  }
  sa.Inverter.reset();
  sa.NomFInverter = *file;
  if (fInverterLoader) sa.Inverter = fInverterLoader(*file, res);
  if (res.HasErrorOrWarning()) return res;
  if (!sa.Inverter) {
    res.SetError(efGEN_Err, {}, "Inverter file for " + ShdTestsQuoted(bRec.InverterName) + " not found");
    return res;
  }
  sa.Inverter->SetParentObj(&sa);
  // The case's number of inputs replaces the one read from the inverter's file, so one file serves
  // cases with different inputs.
  sa.Inverter->NbMPPT = bRec.InvNbMPPT;
  sa.Inverter->SetMultiMPPT(bRec.InvNbMPPT > 1);
  res = ShdTestsInverterCount(bRec, fNInverter);
  if (res.HasErrorOrWarning()) return res;
  sa.NInvMPPT = bRec.NInvMPPT;
  sa.NInverter = fNInverter;
  // Inverters of several inputs share their strings out over the inputs.
  sa.SetMultiMPPT(bRec.InvNbMPPT > 1);
  // The optimizer, when the case names one.
  sa.Optimizer.reset();
  // The sub-array starts without optimizer; only a case that names one, and whose file loads,
  // switches these settings on.
  sa.SetSolarEdge(false);
  sa.OptimizerType = opNone;
  if (!bRec.OptimizerName.empty()) {
    file = ComponentFile(bRec.OptimizerName);
    if (file == nullptr) {
      res.SetError(efGEN_Err, {}, "Optimizer file for " + ShdTestsQuoted(bRec.OptimizerName) + " not found");
      return res;
    }
    sa.NomFOptimizer = *file;
    if (fOptimizerLoader) sa.Optimizer = fOptimizerLoader(*file, res);
    if (res.HasErrorOrWarning()) return res;
    if (!sa.Optimizer) {
      res.SetError(efGEN_Err, {}, "Optimizer file for " + ShdTestsQuoted(bRec.OptimizerName) + " not found");
      return res;
    }
    sa.Optimizer->SetParentObj(&sa);
    sa.SetSolarEdge(true);
    // The kind comes from the optimizer's file, and it decides below whether the SolarEdge
    // inverter list is made.
    sa.OptimizerType = sa.Optimizer->OptimizType;
  }
  res = ShdTestsSubModLayoutNCelP(bRec.SubModLayout, fNCelP);
  if (res.HasErrorOrWarning()) return res;
  sa.PVModule->SubModLayout = bRec.SubModLayout;
  sa.PVModule->NCelP = fNCelP;
  // Set before the value is copied into the sub-array and tested further down: an undefined number
  // of optimizers in series means one, not a refused case.
  if (IsUndefVal(bRec.NOptSerie)) bRec.NOptSerie = 1;
  sa.NModSerie = bRec.NModSerie;
  sa.NStringCh = bRec.NModParall;
  sa.NOptSerie = bRec.NOptSerie;
  sa.OptIN_NModSerie = bRec.OptIN_NModSerie;
  sa.OptIN_NModParall = bRec.OptIN_NModParall;
  // Ties the strings to orientation 1, the one BuildVCalcul fills from the case.
  sa.NoOrientation = 1;
  // The cell's size across the rows depends on how the modules are turned, hence the orientation
  // in the call. It is settled here because BuildVCalcul copies the width into the plane, the
  // orientation and the scene afterwards.
  if (IsUndefVal(bRec.CellWidth)) bRec.CellWidth = sa.PVModule->CellHeight(bRec.ModOrient);
  // The inverter's lowest MPP voltage: the case's, or the inverter's own written back into the case.
  if (sa.Inverter->Converter) {
    if (IsUndefVal(bRec.InvVmppMin))
      bRec.InvVmppMin = sa.Inverter->Converter->VMppMin;
    else
      sa.Inverter->Converter->VMppMin = bRec.InvVmppMin;
  }
  WriteLogMsg("IDent = " + std::to_string(bRec.IDent) + "\r\naTestsShdShedsRec.InvVmppMin = " +
                  ReStr(bRec.InvVmppMin, 0, 3) + "\r\nResult = " + res.EMessage,
              "TTests_ShdElecSheds", "BuildSubArray", ltDev);
  // These counts matter only with an optimizer, so a case without one may leave them empty. With
  // one, each must be at least 1.
  if (sa.Optimizer && (bRec.NOptSerie < 1 || bRec.OptIN_NModSerie < 1 || bRec.OptIN_NModParall < 1)) {
    res.SetError(efGEN_Err, {}, "The parameters for the optimizer are not well defined");
    return res;
  }
  if (sa.UsesOptimizer() && sa.OptimizerType == opSolarEdge) {
    TMainArray& a = *fVCalcul->GetMainArray();
    // The list is made only now because it describes the main array, whose sub-array must already
    // have its inverter, optimizer and strings. The calls then go from the string limit to the
    // input list, back to the sub-arrays, and last to the share of nominal power per input.
    a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
    if (a.SEInverterList && a.SEInverterList->SEList() != nullptr) {
      TSEInverterList& se = *a.SEInverterList->SEList();
      se.SetNStringMax();
      se.FillSEInvInputList();
      se.UpdateSubArraysFromInverters();
      se.DispatchPNomAC_InMPPT();
    }
  }
  return res;
}

tErrorRec TTests_ShdElecSheds::BuildShdScene(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  auto* scene = dynamic_cast<TShdScene*>(fVCalcul->CreateShdScene());
  if (scene == nullptr) {
    res.SetError(efGEN_UndefInstance, {}, "TShdScene");
    return res;
  }
  res = ShdTestsBuildShdScene(bRec, fPVModule, fSubArray != nullptr ? fSubArray->GetPVModSizeStr() : std::string(),
                              *scene);
  // An unlimited case has no objects, so there is nothing to compute tables from and the scene
  // stays empty.
  if (res.HasNoErrorOrWarning() && (scene->ShadingsMode & ShadingsModeBit(foLinear)) != 0) {
    // The chimney has to be in the scene before ConstruitScene, otherwise the factor tables would
    // be computed without its shade.
    if (bRec.Has(spChimney)) (void)BuildChimney(bRec);
    // The orientations of the rows and their PV areas, and the scene's factor tables, which its check asks for.
    TShdTablesRun run;
    run.Threads = 2;
    res = scene->ConstruitScene(1 | 4, run);
  }
  // The scene's modes are the ones the runs simulate with.
  scene->SimulShadings = scene->ShadingsMode;
  // As read from its file: a scene the bench built is not one the user still has to build.
  scene->RAZNewObj();
  // The list is empty for unlimited rows, hence the test before front() in the trace. The cell
  // width is kept in metres and printed in millimetres: 0.156 gives 156.
  const auto& fields = scene->ObjectsList.Fields();
  WriteLogMsg((fields.empty() ? std::string() : fields.front()->DisplayStr(247) + "\r\n") + "Bottom cell width = " +
                  ReStr(scene->BottomCellWidthAver * 1000, 0, 0) + " mm",
              "TestsShdSheds", "ConstructShdScene", ltDev);
  return res;
}

tErrorRec TTests_ShdElecSheds::BuildChimney(TTestsShdShedsRec& /*bRec*/) {
  tErrorRec res;
  if (TShdScene* scene = Scene(); scene != nullptr) ShdTestsAddChimney(*scene);
  return res;
}

// Lays the case's modules on the scene's tables and attributes them to strings. The steps run in
// sequence and each is skipped once one has given an error or warning. A variant without layout or
// scene returns an empty record, that is, no error.
tErrorRec TTests_ShdElecSheds::BuildModuleLayout(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  TShdScene* scene = Scene();
  if (!fVCalcul->ModuleLayout || scene == nullptr) return res;
  TModuleLayout& l = *fVCalcul->ModuleLayout;
  // The link holds the scene for the layout's initialisation; it is local, so it lives only as
  // long as this function.
  TMLShdSceneLink link(*scene);
  res = l.InitializeFromSystem(4, &link);
  WriteLogMsg(tarvik::DisplayStr(l.InvCircuits, 255), "TTests_ShdElecSheds", "BuildModuleLayout", ltDev);
  if (res.HasNoErrorOrWarning())
    for (int32_t i = 1; i <= l.NMLTables(); ++i) l.MLTable(i)->FillModules();
  if (res.HasNoErrorOrWarning()) res = l.DefInvCircuits_FromMainArray();
  if (res.HasNoErrorOrWarning()) {
    // The layout's own attribution, with the settings the user last chose for the rest.
    if (!l.StringsAttrib) l.StringsAttrib = std::make_unique<TStringsAttrib>(l, InitVar.get());
    TStringsAttrib& attrib = *l.StringsAttrib;
    // Only 2, 3 and 4 choose several rows of modules per string; any other number, an undefined
    // one included, means one row.
    attrib.ModuleRows = bRec.NRowsElecML == 2   ? frTwoRow
                        : bRec.NRowsElecML == 3 ? frThreeRow
                        : bRec.NRowsElecML == 4 ? frFourRow
                                                : frOneRow;
    res = attrib.FillInverters(smAll);
    if (res.HasNoErrorOrWarning()) {
      // The state advances only after the attribution has succeeded, on each table and on the
      // layout as a whole, so that the two agree when the layout is verified below. Tables are
      // numbered from 1.
      for (int32_t i = 1; i <= l.NMLTables(); ++i) l.MLTable(i)->ModLayoutState = mlDefStrings;
      l.ModLayoutGlobState = mlDefStrings;
    }
  }
  if (res.HasNoErrorOrWarning()) {
    TVCalculCheckSource source(*fVCalcul);
    TVariantChecks checks(source);
    res = checks.VerifModuleLayout({}, ecNone);
  }
  // The prefix tells which stage of the building failed, as the message is later shown without its
  // origin.
  if (res.HasErrorOrWarning()) res.EMessage = "ConstructModuleLayout: " + res.EMessage;
  return res;
}

tErrorRec TTests_ShdElecSheds::DefineSunConditions(TTestsShdShedsRec& bRec) {
  TShdScene* scene = Scene();
  return ShdTestsDefineSunConditions(bRec, fProject ? &fProject->SitePrj : nullptr, fPVModule,
                                     scene != nullptr ? &scene->ShadingFactor : nullptr);
}

// Chooses the calculation from the modes of the scene that was built, not from the case. The
// layout bit must be tested before the linear one: a layout scene carries both, and in the other
// order it would be computed by strings only. No scene counts as unlimited rows.
tErrorRec TTests_ShdElecSheds::CalculateByMode(TTestsShdShedsRec& bRec, const char* aIdPrefix) {
  tErrorRec res;
  const TShdScene* scene = Scene();
  const TShadingsMode modes = scene != nullptr ? scene->ShadingsMode : 0;
  if (modes == 0) return CalculateUnlimited(bRec);
  if ((modes & ShadingsModeBit(foModLayout)) != 0) return CalculateModulelayout(bRec);
  if ((modes & ShadingsModeBit(foLinear)) != 0) return CalculateModStrings(bRec);
  // With "ID = " and case 12 the message starts with "ID = 12: "; the year run passes null and
  // gets no prefix.
  const std::string prefix = aIdPrefix != nullptr ? std::string(aIdPrefix) + std::to_string(bRec.IDent) + ": " : "";
  res.SetError(efGEN_Error, {}, prefix + "Calculation not defined for this Shading Calcul Mode");
  return res;
}

// Works on the variant's own plane and orientation, whose number of rows is changed for the
// calculation and put back before the end. The case's sun must be defined; the test for it comes
// before anything is changed, so that early return leaves the plane as it was.
tErrorRec TTests_ShdElecSheds::CalculateUnlimited(TTestsShdShedsRec& bRec) {
  TPlanCapteurs* pc = fVCalcul ? fVCalcul->GetPlanCapteurs() : nullptr;
  // Without a variant built the case's own rows stand in for its plane.
  if (pc == nullptr || fVCalcul->Orientations.empty()) return ShdTestsCalculateUnlimited(bRec, fPVModule);
  tErrorRec res;
  if (IsUndefVal(bRec.HSol) || IsUndefVal(bRec.AzSol)) {
    res.SetError(efGEN_Error, {}, "HSolR or AzSolR not defined");
    return res;
  }
  // The rows' model of the plane, with as many rows as it takes.
  const int16_t nSheds = pc->NSheds;
  // A count of 0 stands for unlimited rows in the model. The case's count returns at the end,
  // because the plane also serves the rest of the variant.
  pc->NSheds = 0;
  bRec.ShdFactorLin3D = pc->FOmbreSheds(bRec.HSol, bRec.AzSol, 0, false);
  bRec.ShdFactorTotUnlim = pc->FOmbreSheds(bRec.HSol, bRec.AzSol, 0, true);
  // The electrical part is what the second call adds to the linear one: 0.20 and 0.35 give 0.15.
  bRec.ShdFactorElec3D = bRec.ShdFactorTotUnlim - bRec.ShdFactorLin3D;
  bRec.ShadedWidth = pc->ShadedWidth(bRec.HSol, bRec.AzSol);
  if (!bRec.IsYearRun()) {
    // The diffuse integral takes the orientation, not the plane, so its number of rows is set to 0
    // and put back separately, with the same clamp as in BuildVCalcul.
    TOrientParams& o = fVCalcul->Orientations.front().Params;
    o.NSheds = 0;
    bRec.ShdFactorDiff = 1 - TOrientCalc::IntegraleDiffus(o, 2, 30, 48);
    o.NSheds = static_cast<int16_t>(std::clamp(bRec.NbSheds, 0, 32767));
  } else {
    // In a year run ShdFactorDiff already holds the value CalculateYear set for the hour, and is
    // left alone.
    bRec.ShdLossLin3D = bRec.ShdLossElec3D = 0;
  }
  SimplifiedModelGlobalLoss(bRec);
  bRec.ShdLossTotUnlim = bRec.ShdLossLin3D + bRec.ShdLossElec3D;
  pc->NSheds = nSheds;
  return res;
}

void TTests_ShdElecSheds::SimplifiedModelGlobalLoss(TTestsShdShedsRec& bRec) { ShdTestsSimplifiedModelGlobalLoss(bRec); }

tErrorRec TTests_ShdElecSheds::VerifResults(const TTestsShdShedsRec& aRec) { return ShdTestsVerifResults(aRec); }

tErrorRec TTests_ShdElecSheds::GetFromString(std::string_view aLine, TTestsShdShedsRec& bRec) {
  // The bench's state says what a reading brought: nothing yet, until a case has been computed from it.
  fErrorResult.SetError(eiGEN_Info, {}, "No input data");
  return ShdTestsLineToRec(aLine, bRec);
}

std::string TTests_ShdElecSheds::SetToString(TTestsShdShedsRec& bRec) { return ShdTestsRecToLine(bRec); }

tErrorRec TTests_ShdElecSheds::ReadTestsShdShedsRecs() { return TestsShdShedsRecs.ReadTestsShdShedsRecs(); }

void TTests_ShdElecSheds::ClearTestsShdShedsRecs() { TestsShdShedsRecs.ClearTestsShdShedsRecs(); }

PTestsShdShedsRec TTests_ShdElecSheds::TestsShdShedsRecByID(int32_t aIdent) const {
  return TestsShdShedsRecs.TestsShdShedsRecByID(aIdent);
}

PTestsShdShedsRec TTests_ShdElecSheds::TestsShdShedsRecByNo(int32_t aNoRec) const {
  return TestsShdShedsRecs.TestsShdShedsRecByNo(aNoRec);
}

// Shades the case's real scene, both through the factor tables (single positions and curves) and
// directly in 3D. It dereferences the variant and the scene untested, so it may be called only
// after one of them was found, as CalculateByMode and CalculateModulelayout do.
tErrorRec TTests_ShdElecSheds::CalculateModStrings(TTestsShdShedsRec& bRec) {
  tErrorRec res = fVCalcul->VerifShadings({}, ecNone);
  if (res.HasErrorOrWarning()) return res;
  TShdScene& scene = *Scene();
  if (IsUndefVal(bRec.HSol) || IsUndefVal(bRec.AzSol)) {
    res.SetError(efGEN_Error, {}, "HSolR or AzSolR not defined");
    return res;
  }
  // A year run uses the direct 3D factors only. The table factors keep what they had, and the
  // diffuse factor stays the one CalculateYear put in the record.
  if (!bRec.IsYearRun()) {
    // The factor tables of the linear and by-strings modes (the scene does not change along a curve: tables
    // already complete are kept).
    if (!scene.CheckTablesOmbrage(TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules)), false)) {
      const TShadingsMode saved = scene.ShadingsMode;
      // The modes are widened so that both tables are computed, then restored: CalculateByMode
      // reads them again at the next point and would otherwise choose from the wrong set.
      scene.ShadingsMode = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules);
      TShdTablesRun run;
      run.Threads = 2;
      (void)scene.CalculTablesOmbrageMultiThread(scene.ShadingsMode, run);
      scene.ShadingsMode = saved;
    }
    const TShdFactorTable* lin = scene.TableOmbrLin[1].get();
    const TShdFactorTable* mod = scene.TableOmbrMod[1].get();
    WriteLogMsg((lin != nullptr ? lin->DisplayStr() : std::string()) + "\r\n\r\n" +
                    (mod != nullptr ? mod->DisplayStr() : std::string()),
                "TTests_ShdElecSheds", "CalculateModStrings A", ltDev);
    // Orientation 1 at the case's sun, linear first, then with the strings' effect. The difference
    // below is the electrical part: 0.18 and 0.30 give 0.12.
    bRec.ShdFactorLinTab = scene.FacteurOmbrageTab(foLinear, 1, 1, bRec.HSol, bRec.AzSol);
    bRec.ShdFactorTotTab = scene.FacteurOmbrageTab(foModules, 1, 1, bRec.HSol, bRec.AzSol);
    bRec.ShdFactorElecTab = bRec.ShdFactorTotTab - bRec.ShdFactorLinTab;
    bRec.ShdFactorDiff = scene.FactOmbreDiffusOrient(1, false);
  }
  // Computes the shades of the scene for this sun; the two factors read below come from that
  // state, so the call cannot be moved after them.
  scene.CalculFactOmbrage(bRec.HSol, bRec.AzSol);
  bRec.ShdFactorLin3D = scene.FactOmbrageMod(1, foLinear, false);
  bRec.ShdFactorTot3D = scene.FactOmbrageMod(1, foModules, false);
  bRec.ShdFactorElec3D = bRec.ShdFactorTot3D - bRec.ShdFactorLin3D;
  // The linear factor is a fraction of the active height: 0.25 on 4 m gives a shaded width of 1 m.
  bRec.ShadedWidth = bRec.ShdFactorLin3D * bRec.ActiveHeight(fPVModule);
  // A curve and a year run use the same record again, so the losses restart from 0 and the total
  // cannot carry over those of the point before.
  bRec.ShdLossLin3D = bRec.ShdLossElec3D = 0;
  SimplifiedModelGlobalLoss(bRec);
  bRec.ShdLossTot3D = bRec.ShdLossLin3D + bRec.ShdLossElec3D;
  return res;
}

// Computes the electrical loss from the I/V curves of each inverter circuit. The order matters:
// plane values, check of the layout, factors of the simpler models, shades on the modules, and
// last the circuits, which need the shades. Requires a built layout and scene, which it does not
// test.
tErrorRec TTests_ShdElecSheds::CalculateModulelayout(TTestsShdShedsRec& bRec) {
  TModuleLayout& l = *fVCalcul->ModuleLayout;
  // The plane of the case; the modules at the cells' standard temperature.
  l.SetPlaneValues(1, bRec.GlobP, std::max(bRec.DiffP, 0.0), 0, 25);
  tErrorRec res;
  {
    TVCalculCheckSource source(*fVCalcul);
    TVariantChecks checks(source);
    res = checks.VerifModuleLayout({}, ecNone);
  }
  // A curve's lines also carry the unlimited rows' figures.
  if (res.HasNoFatalError() && bRec.IsCurve()) {
    // The plane is the rows' model for the time of that calculation.
    TPlanCapteurs* pc = fVCalcul->GetPlanCapteurs();
    const TFieldType kind = pc != nullptr ? pc->FieldType : ftSheds;
    // A layout case has a fixed plane, set in BuildVCalcul, while CalculateUnlimited needs the
    // rows' model. The field type is switched for that one call and then restored.
    if (pc != nullptr) pc->FieldType = ftSheds;
    const tErrorRec unl = CalculateUnlimited(bRec);
    if (pc != nullptr) pc->FieldType = kind;
    // The message of the layout's check has priority; the other models' errors are kept only if
    // there was none.
    if (unl.HasErrorOrWarning() && res.HasNoErrorOrWarning()) res = unl;
  }
  TShdScene& scene = *Scene();
  if (res.HasNoFatalError()) {
    // The by-strings factors need the modules' mode, which a layout scene does not have. It is
    // removed again right after, so the scene keeps the modes the case was built with.
    scene.ShadingsMode |= ShadingsModeBit(foModules);
    const tErrorRec str = CalculateModStrings(bRec);
    scene.ShadingsMode &= TShadingsMode(~ShadingsModeBit(foModules));
    if (str.HasErrorOrWarning() && res.HasNoErrorOrWarning()) res = str;
  }
  if (res.HasFatalError()) return res;
  (void)SetShadesToModulesGlob(l, scene, bRec.HSol, bRec.AzSol);
  // The width is read from the first table; without any table it is 0.
  bRec.ShadedWidth = l.NMLTables() > 0 ? l.MLTable(1)->ShadeWidth() : 0.0;
  WriteLogMsg((l.NMLTables() > 0 ? DisplayStr(*l.MLTable(1), 23, 1) : std::string()) + "\r\n" +
                  scene.ShadingFactor.DisplayStr(15),
              "TestsShdSheds", "CalculateModulelayout", ltDev);
  bRec.NSubModShdTot = 0;
  // These are summed over the circuits below, and the record may hold the previous hour or point,
  // so they must start from 0.
  bRec.PmppGlEff = bRec.PmppDifEff = bRec.PmppShdLin = bRec.PmppShaded = bRec.VmppShaded = 0;
  for (const auto& cp : l.InvCircuits) {
    TInvCircuit& c = *cp;
    bRec.NSubModShdTot += c.RegistersShadedSubModules();
    // A circuit without orientation number reads the values of orientation 1, the one filled by
    // SetPlaneValues above.
    const int o = std::max(c.NoOrientChPar, 1);
    // The irradiances, the temperature and the date have to be in the circuit before
    // CalculPMaxShadings builds its curves from them.
    c.GlobPlEff = l.GlobPlEff(o);
    c.BeamPlane = l.BeamPlane(o);
    c.DiffShaded = l.DiffShaded(o);
    c.TempModEff = l.TempModEff(o);
    c.ShdDate = l.DateOmbreM;
    tErrorRec one = c.CalculPMaxShadings(nullptr, 0, 0);
    // A curve that does not come back to zero current is still a curve.
    if (one.ErrCode == ewMAT_IVLastPointNotNull) one.Clear();
    // Only the first error is kept, and the loop goes on to the remaining circuits.
    res.KeepFirstError(one);
    bRec.PmppGlEff += c.PmppGlEff / 1000;
    bRec.PmppDifEff += c.PmppDifEff / 1000;
    bRec.PmppShdLin += c.PmppShdLin / 1000;
    bRec.PmppShaded += c.PmppShaded / 1000;
    // Powers add up over the circuits but voltages do not: these two fields keep those of the last
    // circuit.
    bRec.VmppGlEff = c.VmppGlEff;
    bRec.VmppShaded = c.VmppShaded;
    if (bRec.PmppGlEff > 0) {
      // Both losses refer to the power without shades, so they can be added: 10 unshaded, 8 with
      // the linear loss and 7 in the end give 0.2, 0.1 and 0.3 in total. They are recomputed after
      // each circuit and end up describing the sum of all; the test above avoids a division by 0.
      bRec.ShdLossLinML = (bRec.PmppGlEff - bRec.PmppShdLin) / bRec.PmppGlEff;
      bRec.ShdLossElecML = (bRec.PmppShdLin - bRec.PmppShaded) / bRec.PmppGlEff;
      bRec.ShdLossTotML = bRec.ShdLossLinML + bRec.ShdLossElecML;
    }
  }
  return res;
}

// Runs the case's calculation on each sunny hour of the project's meteo and replaces the record's
// figures by averages: beam factors weighted by the beam, the diffuse factor by the diffuse,
// losses by the global irradiance. The record serves as working space for each hour, so its sun,
// date and irradiances are those of the last hour computed.
tErrorRec TTests_ShdElecSheds::CalculateYear(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  TMeteo* meteo = fProject ? fProject->MeteoPrj.get() : nullptr;
  TVarSimulList* mv = meteo != nullptr ? meteo->VarMeteo.get() : nullptr;
  // The variable is asked for only once the list is known to contain it. A missing global or
  // diffuse ends the run here, before the plane is touched.
  TVarSimul* globH = mv != nullptr && mv->Contains(viGlobHor) ? mv->VarSimulByIdent(viGlobHor) : nullptr;
  TVarSimul* diffH = mv != nullptr && mv->Contains(viDiffHor) ? mv->VarSimulByIdent(viDiffHor) : nullptr;
  if (globH == nullptr || diffH == nullptr || !fVCalcul || !fVCalcul->SiteSimul) {
    res.SetError(efGEN_Error, {}, "No hourly meteo for the year run");
    return res;
  }
  TPlanCapteurs* pc = fVCalcul->GetPlanCapteurs();
  if (pc == nullptr) {
    res.SetError(efGEN_UndefInstance, {}, "TPlanCapteurs");
    return res;
  }
  const TGeoSite& site = *fVCalcul->SiteSimul;
  pc->TranspositionAlgorithm = bRec.Has(spCirSolSep) ? trCircSolSeparate : trCircSolWithDiff;
  // The rows' diffuse factor, that of unlimited rows of the case's pitch and whole width.
  TOrientParams rows;
  rows.SetFieldType(ftSheds);
  rows.Tilt = rows.InstTilt = bRec.InclShed;
  rows.FieldAzim = rows.InstAzim = rows.Azim = bRec.AzimShed;
  rows.NSheds = 0;
  rows.Pitch = bRec.Pitch;
  rows.CollectorWidth = bRec.ShedHeight(fPVModule);
  rows.TopBandWidth = rows.BottomBandWidth = 0;
  // This factor depends on the rows' geometry and not on the sun, so one integral serves all the
  // hours.
  const double diffRows = 1 - TOrientCalc::IntegraleDiffus(rows, 2, 30, 48);
  const bool layout = (Scene() != nullptr && (Scene()->ShadingsMode & ShadingsModeBit(foModLayout)) != 0);
  // January alone is 31 days of 24 hours, 744 values; a shorter series is read only as far as it
  // goes.
  const int32_t nHours = bRec.Has(spJanuary) ? std::min<int32_t>(744, globH->NValHor) : globH->NValHor;
  double sGlob = 0, sBeam = 0, sDiff = 0;
  double wLinTab = 0, wElecTab = 0, wLin3D = 0, wElec3D = 0, wDiff = 0, wLossLin = 0, wLossElec = 0;
  double eGlEff = 0, eDifEff = 0, eShdLin = 0, eShaded = 0;
  TSunGeom sun(site, kDefaultDate);
  TTranspositionResult t;
  const TPlaneOrient plane{bRec.InclShed, bRec.AzimShed};
  for (int32_t i = 1; i <= nHours; ++i) {
    // Brings the stored hourly value to W/m², the unit of the trace below: 1.8 / 0.0036 gives 500.
    const double gh = globH->ValueN(i, vaHour, uiNone, 1.0) / 0.0036;
    const double dh = diffH->ValueN(i, vaHour, uiNone, 1.0) / 0.0036;
    // Only the hours the sun lights for more than half of them.
    const double sunMinutes = sun.SetDateToIntervalCenter(mv->DateMes(i, vaHour), 60, meteo->TimeShift);
    if (sun.IsNightInterval() || !(sunMinutes > 30)) continue;
    const TDate mid = sun.fDate;
    TransposePCWithSun(t, plane, sun, gh, dh, true, site, pc->TranspositionAlgorithm);
    sGlob += t.GlobT;
    sBeam += t.BeamT;
    sDiff += t.DifSIncT;
    bRec.DateShd = mid;
    bRec.HSol = sun.HSolR;
    bRec.AzSol = sun.AzSolR;
    bRec.GlobP = t.GlobT;
    bRec.DiffP = t.DifSIncT;
    // The hourly calculations leave the diffuse factor to the year: the hour's losses take the rows' one.
    bRec.ShdFactorDiff = diffRows;
    // The mode's calculation reads the sun and the irradiances from the record, so they are all
    // set before this call.
    res = CalculateByMode(bRec, nullptr);
    // Factors the calculation does not give weigh nothing.
    auto w = [](double aWeight, double aValue) { return IsUndefVal(aValue) ? 0.0 : aWeight * aValue; };
    // Weights for the final averages: a factor of 0.1 at 200 W/m² of beam and 0.3 at 600 add up to
    // 20 + 180 over 800, an average of 0.25, where a plain mean would give 0.2.
    wLinTab += w(t.BeamT, bRec.ShdFactorLinTab);
    wElecTab += w(t.BeamT, bRec.ShdFactorElecTab);
    wLin3D += w(t.BeamT, bRec.ShdFactorLin3D);
    wElec3D += w(t.BeamT, bRec.ShdFactorElec3D);
    wDiff += t.DifSIncT * diffRows;
    wLossLin += w(t.GlobT, bRec.ShdLossLin3D);
    wLossElec += w(t.GlobT, bRec.ShdLossElec3D);
    if (layout) {
      // One power per hour, so the sums are energies over the hours computed; they replace the
      // hourly powers in the record after the loop.
      eGlEff += bRec.PmppGlEff;
      eDifEff += bRec.PmppDifEff;
      eShdLin += bRec.PmppShdLin;
      eShaded += bRec.PmppShaded;
    }
    WriteLogMsg(DateStr(mid, "dd/mm/yy hh:nn") + ", lGlobH = " + ReStr(gh, 0, 1) + ", lDiffH = " + ReStr(dh, 0, 1) + ", " +
                    ReStr(bRec.ShdFactorLin3D, 0, 4) + ", lTrans.BeamT = " + ReStr(t.BeamT, 0, 1) + " W/m2" +
                    ", lLossLin3DTot =      " + ReStr(wLin3D, 0, 1) + ", ShdFactorLin3DAver = " +
                    ReStr(sBeam > 0 ? wLin3D / sBeam : 0.0, 0, 5) + "ShdLossLin3D   = " + ReStr(bRec.ShdLossLin3D, 0, 5) +
                    ", lTrans.GlobT = " + ReStr(t.GlobT, 0, 1) + ", lLossLin3DGlobTot = " + ReStr(wLossLin, 0, 1) +
                    ", ShdLossLin3DAver = " + ReStr(sGlob > 0 ? wLossLin / sGlob : 0.0, 0, 5),
                "TTests_ShdElecSheds", "CalculateYear", ltDev);
    // Only a fatal error ends the loop early; the averages below then cover the hours reached so
    // far.
    if (res.HasFatalError()) break;
  }
  // Without a sunny hour the averages stay undefined.
  auto avg = [](double aSum, double aWeight) { return aWeight > 0 ? aSum / aWeight : kShdTestsUndef; };
  bRec.ShdFactorLinTab = avg(wLinTab, sBeam);
  bRec.ShdFactorElecTab = avg(wElecTab, sBeam);
  bRec.ShdFactorLin3D = avg(wLin3D, sBeam);
  bRec.ShdFactorElec3D = avg(wElec3D, sBeam);
  bRec.ShdFactorDiff = avg(wDiff, sDiff);
  bRec.ShdLossLin3D = avg(wLossLin, sGlob);
  bRec.ShdLossElec3D = avg(wLossElec, sGlob);
  if (layout) {
    bRec.PmppGlEff = eGlEff;
    bRec.PmppDifEff = eDifEff;
    bRec.PmppShdLin = eShdLin;
    bRec.PmppShaded = eShaded;
    // Losses of the whole period come from the energies, not from averaging hourly losses: 1000
    // unshaded, 900 after the linear loss and 850 in the end give 0.10 and 0.05.
    bRec.ShdLossLinML = avg(eGlEff - eShdLin, eGlEff);
    bRec.ShdLossElecML = avg(eShdLin - eShaded, eGlEff);
  }
  if (res.HasNoFatalError()) bRec.Error = VerifResults(bRec).EMessage;
  return res;
}

// The module files come from the caller (the database's folders, ShdTestsModuleFiles): the bench runs from the
// command line too, where no list of the database's modules is open.
tErrorRec TTests_ShdElecSheds::CheckBottomCellWidth(const std::vector<std::string>& aFiles) {
  tErrorRec res, load;
  int32_t nErrors = 0;
  for (size_t j = 0; j < aFiles.size(); ++j) {
    // Each file starts with an empty record, so a read error cannot be charged to the file after
    // it.
    load.Clear();
    // Reading hundreds of files would fill the log with their own lines: only this check's findings go there.
    SetLogActive(false);
    std::unique_ptr<TPVModule> m = fModuleLoader ? fModuleLoader(aFiles[j], load) : nullptr;
    // Switched on again before the tests below, since both the skipped files and the findings are
    // written to the log.
    SetLogActive(true);
    if (load.HasErrorOrWarning() || !m) {
      WriteLogMsg("Read NoObjet = " + std::to_string(j + 1) + ", File = " + aFiles[j] + "\r\nRead error = " +
                      load.EMessage,
                  "TTests_ShdElecSheds", "CheckBottomCell A", ltDev);
      continue;
    }
    if (m->IsThinFilm()) continue;
    const std::array<double, 2> size = m->CellSize();
    const tErrorRec check = m->VerifCellSize({});
    // A module that simply defines no cell size is not counted as an error; only sizes that fail
    // the check are.
    if (check.HasErrorOrWarning() && check.ErrCode != ewPAN_CellSizeNoDef) {
      ++nErrors;
      const std::string model = m->Commercial ? m->Commercial->Model : std::string();
      WriteLogMsg(FixLengthLeft(model, 25) + ", PNom =" + ReStr(m->PNom, 4, 0) + ", lCellSize.X =" +
                      ReStr(size[0] * 1000, 4, 0) + ", Y =" + ReStr(size[1] * 1000, 4, 0) + ", Height =" +
                      ReStr(m->CellHeight(moPortrait) * 1000, 4, 0) + ", Err = " + check.EMessage,
                  "TTests_ShdElecSheds", "CheckBottomCell B", ltDev);
    }
  }
  if (nErrors > 0)
    res.SetError(efGEN_Err, {}, "Cell size test terminated, " + std::to_string(nErrors) + " errors found");
  else
    res = load;
  return res;
}

tErrorRec TTests_ShdElecSheds::ExecuteFullList(const std::string& aFileName) {
  const tErrorRec read = TestsShdShedsRecs.ReadTestsShdShedsRecs(aFileName);
  if (read.HasErrorOrWarning()) WriteLogMsg(read.EMessage, "TTests_ShdElecSheds", "ExecuteFullList", ltDev);
  return {};
}

tErrorRec TTests_ShdElecSheds::ExecuteFullList() {
  const tErrorRec read = ReadTestsShdShedsRecs();
  if (read.HasErrorOrWarning()) WriteLogMsg(read.EMessage, "TTests_ShdElecSheds", "ExecuteFullList", ltDev);
  return {};
}

// Moves the sun's height from 1 to 35 degrees in steps of 1, with azimuth and irradiances kept as
// the case gave them. The lines are collected locally and added to fResult only if no point gave
// an error or warning, so a broken curve leaves no partial output.
tErrorRec TTests_ShdElecSheds::GenerateHSol_Curve(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  std::string lines;
  int32_t count = 0;
  for (int x = 1; x <= 35; ++x) {
    // The record holds angles in radians: 30 degrees become about 0.5236.
    bRec.HSol = x * kShdTestsDegToRad;
    res = CalculateByMode(bRec, "Id = ");
    if (res.HasNoFatalError()) {
      lines += SetToString(bRec) + "\n";
      ++count;
    }
    if (res.HasErrorOrWarning()) break;
  }
  if (res.HasNoErrorOrWarning()) {
    fResult += lines;
    fLastLength = static_cast<int32_t>(lines.size());
    res.SetError(eiGEN_Info, {}, "Results ready, " + std::to_string(count) + " lines");
  }
  return res;
}

// Steps through the case's day by quarters of an hour and computes the points where the sun is
// high enough, under a clear sky. The record's date, sun and irradiances move with each step and
// end on the last ones. Lines are collected apart and added to fResult at the end, as for the
// height curve.
tErrorRec TTests_ShdElecSheds::GenerateDay_Curve(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  if (!fProject) {
    res.SetError(efGEN_Error, {}, "No project: the day's sun is unknown");
    return res;
  }
  const TGeoSite& site = fProject->SitePrj;
  TDate d = bRec.DateShd;
  TDateStartOfPeriod(d, 1);
  std::string lines;
  int32_t count = 0;
  do {
    // The date advances before the point is computed and the loop stops after the first point in
    // hour 23: for a day starting at 00:00 the points go from 00:15 to 23:00, 92 in all.
    TDateAddMinutes(d, 15);
    bRec.DateShd = d;
    const TSunGeom sun(site, d);
    bRec.HSol = sun.HSolR;
    bRec.AzSol = sun.AzSolR;
    // Decimal hours for the output line: 14:45 gives 14.75.
    bRec.HourOfDay = d.Hour + d.Minute / 60.0 + d.Second / 3600.0;
    // The sun must stand more than one degree above the horizon; points below give no line.
    if (bRec.HSol > kShdTestsDegToRad) {
      bRec.GlobP = kShdTestsUndef;  // the clear sky whatever the point before gave
      TShdScene* shd = Scene();
      tErrorRec sunRes =
          ShdTestsDefineSunConditions(bRec, &site, fPVModule, shd != nullptr ? &shd->ShadingFactor : nullptr);
      // Without a valid sun condition the point is not computed, and a fatal result gives no line.
      res = sunRes.HasFatalError() ? sunRes : CalculateByMode(bRec, "Id = ");
      if (res.HasNoFatalError()) {
        lines += SetToString(bRec) + "\n";
        ++count;
      }
    }
  } while (d.Hour != 23);
  if (res.HasNoErrorOrWarning()) {
    fResult += lines;
    fLastLength = static_cast<int32_t>(lines.size());
    fErrorResult.SetError(eiGEN_Info, {}, "Results ready, " + std::to_string(count) + " lines");
  }
  return res;
}

// Treats each test line on its own: read it, build its variant, complete its sun, run it, and
// append the result line to fResult. A line that fails does not stop the following ones.
// fErrorLines keeps the first building error of the whole text and is what the caller gets.
tErrorRec TTests_ShdElecSheds::ExecuteLines(const std::string& aText) {
  fErrorLines = {};
  fLastLength = 0;
  fResult.clear();
  const int32_t nLines = FieldCount(aText, '\n');
  WriteLogMsg("After ReadFromClipB :  ReadFromClipB  = " + aText + "lClipBContents = " +
                  TestsShdElecShedsClipbContentsStr(GetClipBObjKind(aText, 0, 1)),
              "TTests_ShdElecSheds", "ExecuteByClipB A", ltDev);
  size_t pos = 0;
  while (pos < aText.size()) {
    size_t end = aText.find('\n', pos);
    // A last line without line feed runs to the end of the text.
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(pos, end - pos);
    pos = end + 1;
    // Text from Windows programs ends its lines in CR LF; the CR left over would otherwise stick
    // to the line's last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A new record for each line, so no value passes from one case to the next. It is a member
    // because the last case stays available after the run.
    fTestsShdShedsRec = std::make_unique<TTestsShdShedsRec>();
    TTestsShdShedsRec& rec = *fTestsShdShedsRec;
    fLastLength = static_cast<int32_t>(line.size());
    tErrorRec lineRes;
    // Every line ends in its trace, a skipped one too.
    auto endTrace = [&] {
      WriteLogMsg("End treatment Ident = " + std::to_string(rec.IDent) + "\r\nlErrorLine   = " + lineRes.EMessage +
                      "\r\nfErrorLines  = " + fErrorLines.EMessage + "\r\nfErrorResult = " + fErrorResult.EMessage,
                  "TTests_ShdElecSheds", "ExecuteByClipB", ltDev);
    };
    // rfind from position 0 is a test for "starts with". Headings and blank lines are passed over
    // without an error, and blanks before "TS_" are accepted.
    if (TrimSpaces(line).rfind("TS_", 0) != 0) {
      endTrace();
      continue;
    }
    fErrorResult.SetError(eiGEN_Info, {}, "No input data");
    lineRes = GetFromString(line, rec);
    WriteLogMsg(rec.DisplayStr(-1, nullptr), "TTests_ShdElecSheds", "ExecuteByClipB A", ltDev);
    if (lineRes.HasNoErrorOrWarning()) lineRes = BuildVCalcul(rec);
    // Only the first building error is recorded. Among several lines the case is named, as in "ID
    // = 12: After VCalcul construction: error = ", followed by the message on a new line.
    if (lineRes.HasErrorOrWarning() && fErrorLines.HasNoErrorOrWarning()) {
      std::string msg = nLines > 1 ? "ID = " + std::to_string(rec.IDent) + ": " : "";
      msg += "After VCalcul construction: ";
      msg += lineRes.HasFatalError() ? "error = " : "warning = ";
      msg += "\r\n" + lineRes.EMessage;
      fErrorLines.SetError(lineRes.HasFatalError() ? efGEN_Err : ewGEN_Warn, {}, msg);
    }
    // A warning does not prevent the run; a fatal error skips the sun, the calculation and the
    // output line.
    if (lineRes.HasNoFatalError()) lineRes = DefineSunConditions(rec);
    if (lineRes.HasNoFatalError()) {
      // One kind of run per line: the curves are tested first, then the year, and a case with none
      // of these flags is a single position.
      if (rec.Has(spHSun_Curve))
        lineRes = GenerateHSol_Curve(rec);
      else if (rec.Has(spDay_Curve))
        lineRes = GenerateDay_Curve(rec);
      else if (rec.IsYearRun())
        lineRes = CalculateYear(rec);
      else
        lineRes = CalculateByMode(rec, "ID = ");
    }
    // The Error field must be filled before SetToString below, so that the output line can carry
    // it. A run without error gets the text of the check of its results instead.
    rec.Error = lineRes.HasErrorOrWarning() ? lineRes.EMessage : VerifResults(rec).EMessage;
    // A curve has already added its own lines to fResult, so writing the record again would append
    // one line too many.
    if (lineRes.HasNoFatalError() && !rec.IsCurve()) {
      const std::string out = SetToString(rec) + "\n";
      fResult += out;
      fLastLength = static_cast<int32_t>(out.size());
      fErrorResult.SetError(eiGEN_Info, {}, "Results ready in clipboard");
    }
    endTrace();
  }
  if (fErrorLines.HasFatalError())
    fInfoRec.SetError(eiGEN_Info, {}, "Error: please copy a line again");
  else
    fInfoRec.SetError(eiGEN_Info, {}, "Calculated, you can paste the results in the EXCEL file");
  return fErrorLines;
}

tErrorRec TTests_ShdElecSheds::ExecuteByClipB() {
  fErrorLines = {};
  fLastLength = 0;
  // The previous case is dropped even if the clipboard is refused below, so the bench does not
  // keep showing it.
  fTestsShdShedsRec = std::make_unique<TTestsShdShedsRec>();
  // The kind of the text is tested before anything is run, and a refused clipboard is left
  // untouched.
  if (GetClipBObjKind(ReadFromClipB(0, false), fLastLength, 1) != kClipBTestLines) {
    fInfoRec.SetError(eiGEN_Info, {}, "Copy a \"TS_\" line in the Tests_ShdElecShedsD.XLS file");
    fErrorLines.SetError(efGEN_Error, {}, "VCalcul not ready");
    return fErrorLines;
  }
  const tErrorRec result = ExecuteLines(ReadFromClipB(0, true));
  // A line that could not be built asks for the lines again: the clipboard keeps nothing of that run.
  if (!fErrorLines.HasFatalError()) (void)WriteToClipB(fResult, static_cast<int>(fResult.size()));
  return result;
}

}  // namespace tarvik
