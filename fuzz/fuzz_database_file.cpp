// The CSV component database files of every kind that has one (modules, inverters, optimizers, batteries,
// controllers, pumps, sites ...), read into the kind's database list as the program fills it from the read-only
// data folder; the first elements are then loaded as objects from their lines. The first byte is the kind's number
// (another kind with a database when that one has none), the rest is the file.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/databases/database_list.h"
#include "base/objects/obj_load.h"
#include "harness_common.h"
#include "util/core/runtime_env.h"

using namespace tarvik;

namespace {

const std::vector<tObjPVType>& DatabaseKinds() {
  static const std::vector<tObjPVType> kinds = [] {
    std::vector<tObjPVType> k;
    for (int i = 0; i <= pvLast; ++i)
      if (CSVDatabaseKinds().Contains(static_cast<tObjPVType>(i)) &&
          !ObjPVTypeCSVDatabase(static_cast<tObjPVType>(i)).empty())
        k.push_back(static_cast<tObjPVType>(i));
    return k;
  }();
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || DatabaseKinds().empty()) return 0;
  const auto wanted = static_cast<tObjPVType>(data[0]);
  const tObjPVType kind = CSVDatabaseKinds().Contains(wanted) && !ObjPVTypeCSVDatabase(wanted).empty()
                              ? wanted
                              : DatabaseKinds()[data[0] % DatabaseKinds().size()];
  const std::string dataRO = fuzz::ScratchFolder() + "/DataRO/";
  std::error_code ec;
  std::filesystem::remove_all(dataRO, ec);
  std::filesystem::create_directories(dataRO, ec);
  fuzz::WriteScratchFile("DataRO/" + std::string(ObjPVTypeCSVDatabase(kind)), fuzz::AsText(data + 1, size - 1));
  RuntimeEnv().DataROPath = dataRO;
  TListeObjetsPV list(nullptr, 0, 0, kind);
  list.MessVide = false;
  list.SetMask();
  list.SetListeFromCSV();
  for (int no = 1; no <= list.Count() && no <= 3; ++no) {
    list.NoObjet = no;
    std::unique_ptr<TObjPV> obj;
    LoadObjPV(list, obj);
  }
  return 0;
}
