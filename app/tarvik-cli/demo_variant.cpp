#include "demo_variant.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/project/demo_project.h"
#include "project/system/system.h"
#include "project/variant/demo_array.h"
#include "project/variant/vcalcul.h"
#include "project/variant_checks/variant_checks.h"
#include "util/files/dos_str.h"

namespace tarvik::cli {

namespace fs = std::filesystem;

namespace {

// Copies a demo component into the user's folder of its kind, unless a file of that name is there already.
bool InstallComponent(const fs::path& aSource, tObjPVType aKind) {
  const fs::path folder = ObjPVTypeDir(aKind, false);
  if (folder.empty() || !folder.is_absolute()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path target = folder / aSource.filename();
  if (fs::exists(target, ec)) return true;
  return fs::copy_file(aSource, target, ec) && !ec;
}

const char* StatusText(const tErrorRec& aRec) {
  if ((aRec.EState & kStateFatal) != 0) return "error";
  if ((aRec.EState & kStateWarning) != 0) return "warning";
  if ((aRec.EState & kStateNotSignificant) != 0) return "not used";
  return "ok";
}

}  // namespace

int PrintDemoVariantStatus(const fs::path& dataRO, const fs::path& aWorkspace) {
  // The objects' folders are the workspace's (never folders relative to where the program was started).
  if (ObjPVTypeDataRoot().empty() && !aWorkspace.empty()) SetObjPVTypeDataRoot(aWorkspace.string());
  const fs::path demo = dataRO / "Demo";
  InstallComponent(demo / "PVModules" / kDemoModuleFile, pvModule);
  InstallComponent(demo / "Inverters" / kDemoInverterFile, pvGInverter);

  const fs::path prjPath = demo / "Projects" / kDemoProjectFile;
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in(prjPath.string(), dosRead, false, 40000, false);
  tErrorRec rec = in.IOError == 0 ? prj->Read(in) : StreamErrorRec(in, "demo");
  if (rec.HasFatalError()) {
    std::cerr << "demo: cannot read the demo project " << prjPath << ": " << rec.EMessage << "\n";
    return 1;
  }
  prj->NomF = kDemoProjectFile;
  prj->CheminS = (demo / "Projects").string() + "/";
  std::unique_ptr<TVCalcul> v;
  rec = TVCalcul::LoadVariant("VC0", prj, v);
  if (!v || rec.HasFatalError()) {
    std::cerr << "demo: cannot load the demo variant: " << rec.EMessage << "\n";
    return 1;
  }
  const TMainArray& array = *v->GetMainArray();
  char buf[200];
  std::snprintf(buf, sizeof buf, "%d sub-array(s), %d modules, %.1f kWp", array.NSubArrays(), array.NModuleTot(0),
                array.PNomPV(0, 0));
  std::cout << "\nInput checks of the demo variant (" << v->NomF << ": " << buf << "):\narea;status;message\n";
  v->SetAllVEStatus();
  for (int i = static_cast<int>(TCheckArea::EnIncid); i < static_cast<int>(TCheckArea::Last); ++i) {
    const tErrorRec& s = v->VEStatus[static_cast<size_t>(i)];
    std::string msg = s.EMessage;
    for (char& c : msg)
      if (c == '\r' || c == '\n' || c == ';') c = ' ';
    std::cout << CheckAreaName(static_cast<TCheckArea>(i)) << ";" << StatusText(s) << ";" << msg << "\n";
  }
  const tErrorRec pre = v->VerifVCalcul({eoDistFields}, ecNone);
  std::cout << "before a run;" << (pre.HasFatalError() ? "blocked" : "ready") << ";" << pre.EMessage << "\n";
  return 0;
}

}  // namespace tarvik::cli
