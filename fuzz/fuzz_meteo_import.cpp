// The outside hourly meteo files read by the import (the standard hourly CSV, SAM/NSRDB, PVGIS, Solargis, Vaisala
// and SolarAnywhere files, TMY2, TMY3, EPW, Meteonorm ".dat" and the older SolarAnywhere export), each imported
// as the import dialog and the command line do: the file is recognised, checked with the reader of its kind, then
// read hour by hour into yearly ".MET" files (written into a scratch folder emptied after each input). The first
// byte chooses the kind of file, the rest is the file.
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "harness_common.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo_sources.h"

using namespace tarvik;

namespace {

struct TKind {
  tSourceTypeMet Source;
  const char* FileName;  // the extension (and for Meteonorm the name) decide what the import accepts
};

using enum tSourceTypeMet;
constexpr std::array<TKind, 12> kKinds = {{
    {stTarvikStd, "Site_std.csv"},
    {stNREL_SAM, "Site_sam.csv"},
    {stPVGISweb, "Site_pvgis.csv"},
    {stSolarGISHour, "Site_solargis.csv"},
    {stVaisala, "Site_vaisala.csv"},
    {stSolarAnywhere, "Site_sa.csv"},
    {stUSTMY2, "Site_tmy3.csv"},
    {stUSTMY2, "Site_tmy2.tm2"},
    {stCanEPW, "Site_epw.epw"},
    {stMeteonormFile, "Site-hour.dat"},
    {stSolarAnywhereTMY3, "Site_saold.csv"},
    {stNREL_NSRDB30, "Site_nsrdb.csv"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const TKind& kind = kKinds[data[0] % kKinds.size()];
  const std::string out = fuzz::ScratchFolder() + "/meteo_out";
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  std::filesystem::create_directories(out, ec);
  const std::string path = fuzz::WriteScratchFile(kind.FileName, fuzz::AsText(data + 1, size - 1));
  (void)RecognizeMeteoFile(path);
  {
    TMeteoImportConf conf;
    conf.OutDir = out;
    conf.SetSourceType(kind.Source);
    if (conf.SetNomFSource(path).HasNoFatalError()) {
      conf.SetDefaultFileNames();
      conf.TransferSiteDlgToSiteMet();
      (void)conf.GenerateMeteo(false);
    }
  }
  std::filesystem::remove_all(out, ec);
  return 0;
}
