#include "project/project/project_classes.h"

#include <filesystem>
#include <vector>

#include "base/environment/init_var.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial_model.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "project/circuit/system_circuit.h"
#include "meteo/meteo.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/new_project.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/variant/vcalcul.h"
#include "site/meteo_lists.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"

namespace tarvik {

namespace {

// A project file read without its meteo nor the shared lists; one that cannot be read names no system kind.
void ProjectClassesReadFile(const std::string& aPath, TProjet& bProject) {
  bProject.SetPermanentListUsage(false);
  bProject.LoadMeteoOnRead = false;
  bProject.SetSystemTypeBit(stNone);
  TDOSStr S(aPath, dosRead, false, 40000, false);
  if (S.IOError == 0) bProject.Read(S);
}

// The system kind of a project file for the project lists: the project's own, else that of its first variant.
tSystemType ProjectClassesSystemTypeOfFile(const std::string& aPath) {
  TProjet project(false);
  ProjectClassesReadFile(aPath, project);
  const tSystemType kind = project.GetSystemType();
  if (kind != stNone) return kind;
  const std::vector<std::string> variants =
      ListVariantFiles(std::filesystem::path(aPath).parent_path().string(), aPath, kVariantCalc);
  return variants.empty() ? stNone : ReadVariantSystemType(variants.front());
}

// The orientation of a collector plane embedded in an older meteo file.
bool ProjectClassesPlaneOrient(const TObjPV& aPlane, TOrientParams& bOrient) {
  // Only a plane the file held: a nested block read leaves its object marked new, but defined.
  const auto* plane = dynamic_cast<const TPlanCapteurs*>(&aPlane);
  if (plane == nullptr || (plane->IsNewObj() && !plane->IsDefined)) return false;
  plane->ToOrientParams(1, bOrient);
  return true;
}

}  // namespace

void RegisterProjectClasses() {
  SetLegacyPlaneOrientReader(&ProjectClassesPlaneOrient);
  SetProjectSystemTypeReader(&ProjectClassesSystemTypeOfFile);
  RegisterProjectClass();
  RegisterSystemClass();
  RegisterGridStorageClass();
  RegisterUnavailabilityClass();
  // Before the array's: a new array holds a circuit only when the circuit's class is known.
  RegisterSystemCircuitClass();
  RegisterMainArrayClasses();
  RegisterVCalculClass();
  TVCalcul::SetEcoBatteryPriceProvider(&EcoBatteryUnitPriceOf);
  RegisterBifacialClasses();
  RegisterModuleLayoutClasses();
  RegisterCarbonBalanceClass();
  RegisterEcoListElements();
}

void RegisterImportedProject(const std::string& aFileName) {
  TProjet project(false);
  ProjectClassesReadFile(aFileName, project);
  const tSystemType kind = project.GetSystemType();
  if (InitVar) {
    const std::string name = NomFichSansChemin(aFileName);
    // A project whose system kind does not read leaves the last kind as it was: the new-project window opens on
    // that kind, and would otherwise offer none.
    RememberProjectOfKind(*InitVar, kind, name);
    InitVar->AddRecentProject(project.Comment, name, kind);
  }
  SetCurrentProject(nullptr);
}

}  // namespace tarvik
