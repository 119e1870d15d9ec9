#include "project/project/project_classes.h"

#include "base/environment/init_var.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial_model.h"
#include "project/circuit/system_circuit.h"
#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/variant/vcalcul.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"

namespace tarvik {

void RegisterProjectClasses() {
  RegisterProjectClass();
  RegisterSystemClass();
  RegisterGridStorageClass();
  RegisterUnavailabilityClass();
  // Before the array's: a new array holds a circuit only when the circuit's class is known.
  RegisterSystemCircuitClass();
  RegisterMainArrayClasses();
  RegisterVCalculClass();
  RegisterBifacialClasses();
}

void RegisterImportedProject(const std::string& aFileName) {
  TProjet project(false);
  project.SetPermanentListUsage(false);
  project.LoadMeteoOnRead = false;
  project.SetSystemTypeBit(stNone);
  {
    TDOSStr S(aFileName, dosRead, false, 40000, false);
    if (S.IOError == 0) project.Read(S);
  }
  const tSystemType kind = project.GetSystemType();
  if (InitVar) {
    const std::string name = NomFichSansChemin(aFileName);
    switch (kind) {
      case stGrid: InitVar->LastGridProject = name; break;
      case stDCGrid: InitVar->LastDCGridProject = name; break;
      case stBattery: InitVar->LastBatteryProject = name; break;
      case stPumping: InitVar->LastPumpingProject = name; break;
      default: break;
    }
    if (kind != stNone) InitVar->LastSystemType = kind;
    InitVar->AddRecentProject(project.Comment, name, kind);
  }
  SetCurrentProject(nullptr);
}

}  // namespace tarvik
