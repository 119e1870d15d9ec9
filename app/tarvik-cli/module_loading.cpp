#include "module_loading.h"

#include "cli_format.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log_echo_hold.h"

namespace tarvik::cli {

std::optional<std::string> LoadPVModule(const std::string& path, TPVModule& mod) {
  TLogEchoHold hold;
  if (mod.ReadObjet(path) != 0) return "cannot read '" + path + "': " + OneLine(mod.LastReadError.EMessage);
  if (!mod.IsValidModel()) mod.SetFullModele();
  if (!mod.IsValidModel()) return std::string("no one-diode model can be fitted to the module's datasheet values");
  hold.Release();
  return std::nullopt;
}

}  // namespace tarvik::cli
