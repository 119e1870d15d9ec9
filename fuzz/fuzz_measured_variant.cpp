// The measured-data variant (".CM0") with the measured data it names (".DAM"): the variant file is read as its
// kind is, which reads the measured data file from the measured data's folder of the scratch workspace, aligns the
// variant on its period and checks the comparisons as a run starts; a variant read without a fatal error is written back
// and the written text read again, as a save after loading and the next opening would; on that second reading the
// eliminations are carried between the comparisons and the flags variables and the plots are cleared.
//
// The input is the variant file, then, after the separator line, the measured data file, saved as
// "Measured.DAM" (the seeds name it so; any other name is a missing file).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "harness_common.h"
#include "project/variant/vcalcul_mes.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

constexpr std::string_view kSeparator = "=== measured data ===";

// The measured data file, in the folder where the variant looks for it.
void WriteMeasuredData(std::string_view aBytes) {
  static const std::string folder = [] {
    // The object folders inside the scratch folder, never the current one.
    SetObjPVTypeDataRoot(fuzz::ScratchFolder() + "/data/");
    const std::string f = ObjPVTypeDir(pvDataMeas, false);
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
    return f;
  }();
  const std::filesystem::path path = std::filesystem::path(folder) / "Measured.DAM";
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (FILE* f = std::fopen(path.string().c_str(), "wb")) {
    if (!aBytes.empty()) std::fwrite(aBytes.data(), 1, aBytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), kSeparator);
  if (parts.empty()) return 0;
  WriteMeasuredData(parts.size() > 1 ? parts[1] : std::string_view());
  TVCalculMes first;
  auto in = TDOSStr::FromBytes(std::string(parts[0]));
  if (first.Read(*in).HasFatalError()) return 0;
  // A run's start: comparisons of variables the data lack dropped, the defaults added.
  first.VerifCompareMes();
  first.DefaultCompareMes();
  auto out = TDOSStr::FromString({}, dosCreate);
  first.Write(*out);
  TVCalculMes second;
  auto again = TDOSStr::FromString(out->TakeText());
  (void)second.Read(*again);
  // What the comparison plot and a discard of the results do with what was read: the eliminations carried both
  // ways, the user's plots removed and the plots' values freed on the lines kept from the file.
  const int n = static_cast<int>(second.CompareMesList.size());
  for (int i = 0; i <= n + 1; ++i) {
    second.TransferElim_DataMes_VCalcul_CompareMes(i);
    second.TransferElim_CompareMes_VarList(i, i % 2);
  }
  second.SimulPlotsClearData();
  second.SimulPlotsClearCustom();
  return 0;
}
