#pragma once
// The demo project's variants over the Greensboro typical year (NREL TMY3, imported as the demo does), for the
// tests that run them: the meteo file imported into a scratch folder, read back like any meteo file, and a variant
// of the shipped demo project loaded by its extension.
#include <filesystem>
#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/files/dos_str.h"

namespace tarvik::test {

inline const std::filesystem::path& DemoFolder() {
  static const std::filesystem::path demo = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";
  return demo;
}

// The typical year, imported as the demo does: the file written (empty on failure).
inline std::string ImportDemoMeteo(const TTempFolder& aDir) {
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stUSTMY2);
  conf.OutDir = aDir.Dir();
  if (conf.SetNomFSource((DemoFolder() / "Meteo/723170TYA.CSV").string()).HasFatalError()) return {};
  conf.SetDefaultFileNames();
  conf.TransferSiteDlgToSiteMet();
  if (conf.GenerateMeteo(false).HasFatalError() || conf.WrittenFiles.size() != 1) return {};
  return conf.WrittenFiles[0];
}

// The meteo file read back like any meteo file.
inline std::unique_ptr<TMeteo> ReadMeteo(const std::string& aFile) {
  auto meteo = std::make_unique<TMeteo>();
  if (aFile.empty() || meteo->ReadObjet(aFile) != 0) return nullptr;
  return meteo;
}

// A variant of the demo project, or of another project of the demo's folder.
inline std::unique_ptr<TVCalcul> LoadDemoVariant(const std::string& aExt,
                                                 const std::string& aProject = "Greensboro_Demo.PRJ") {
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in((DemoFolder() / "Projects" / aProject).string(), dosRead);
  if (prj->Read(in).HasFatalError()) return nullptr;
  prj->CheminS = (DemoFolder() / "Projects").string() + "/";
  prj->NomF = aProject;
  std::unique_ptr<TVCalcul> variant;
  if (TVCalcul::LoadVariant(aExt, prj, variant).HasFatalError()) return nullptr;
  return variant;
}

}  // namespace tarvik::test
