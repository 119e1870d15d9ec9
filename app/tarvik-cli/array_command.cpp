#include "array_command.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_format.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_checks/stand_alone_checks.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/array_yield/clear_day.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "simulation/engine/variant_source.h"
#include "util/core/error_codes.h"
#include "util/core/error_rec.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_codes.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "array";

// A text as one CSV field: separators and line breaks become ", " and " / ".
std::string Field(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ';') {
      out += ',';
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += " / ";
    } else {
      out += c;
    }
  }
  return out;
}

std::string SubArrayName(const TSubArray& sa, int aNo) {
  return sa.Comment.empty() ? "Sub-array " + std::to_string(aNo) : Field(sa.Comment);
}

// "MM-DD HH:MM" of a clear-sky moment (the clear-sky year has no year of its own).
std::string MomentStr(const TDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", d.Month, d.Day, d.Hour, d.Minute);
  return buf;
}

void PrintSizing(TMainArray& aArray) {
  std::cout << "sub_array;name;system;module;inverter;modules_in_series;series_min;series_max;strings;inverters;"
               "mppt_inputs;modules;pnom_pv_kWp;pnom_inv_ac_kW;pnom_ratio\n";
  for (int i = 1; i <= aArray.NSubArrays(); ++i) {
    const TSubArray& sa = *aArray.SubArray(i);
    const TSizingInputs s = SizingInputsOf(sa);
    const bool sized = s.HasModule && s.HasConverter;
    std::cout << i << ';' << SubArrayName(sa, i) << ';' << SystemTypeStr(sa.SystemType()) << ';' << Field(sa.NomFPann)
              << ';' << Field(sa.SystemType() == stGrid ? sa.NomFInverter : std::string()) << ';' << sa.NModSerie
              << ';' << (sized ? std::to_string(NModSerieMin(s)) : std::string()) << ';'
              << (sized ? std::to_string(NModSerieMax(s, 255)) : std::string()) << ';' << sa.NStringCh << ';'
              << sa.NInverter << ';' << sa.NMPPTInputs() << ';' << sa.NModuleTot(0) << ';'
              << FixedStr(sa.PNomPV(0, 0), 3) << ';' << FixedStr(sa.PNomInvAC(), 3) << ';'
              << FixedStr(sa.PNomRatio(), 3) << '\n';
  }
  int32_t modules = 0;
  for (int i = 1; i <= aArray.NSubArrays(); ++i) modules += aArray.SubArray(i)->NModuleTot(0);
  std::cout << "array;;;;;;;;;;;" << modules << ";" << FixedStr(aArray.PNomPV(0, 0), 3) << ";;\n";
}

// Grid sub-arrays list every finding of their checks; the others give the first problem of theirs. The wiring
// loss, judged over the whole array by the variant's loss check, follows on a line of its own when too high.
void PrintFindings(TVCalcul& aVariant, TMainArray& aArray) {
  std::cout << "\nsub_array;code;name;severity;message\n";
  for (int i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray& sa = *aArray.SubArray(i);
    std::vector<tErrorRec> found;
    if (sa.SystemType() == stGrid) {
      found = ListSubArrayGridFindings(GridCheckInputsOf(sa), {}, ecNone);
    } else {
      tErrorRec r = VerifSubArrayBattery(StandAloneCheckInputsOf(sa, {}), {}, ecNone);
      if (r.NotEmpty()) found.push_back(std::move(r));
    }
    if (found.empty()) std::cout << i << ";0;;;no problem found\n";
    for (const tErrorRec& r : found)
      std::cout << i << ';' << static_cast<int>(r.ErrCode) << ';' << ErrorCodeName(r.ErrCode, true) << ';'
                << SeverityName(r.GetSeverity()) << ';' << Field(r.EMessage) << '\n';
  }
  const tErrorRec wiring = aVariant.VerifLosses({});
  if (wiring.ErrCode == efLSS_RwiringVeryHigh || wiring.ErrCode == ewLSS_RwiringSlightlyHigh)
    std::cout << "array;" << static_cast<int>(wiring.ErrCode) << ';' << ErrorCodeName(wiring.ErrCode, true) << ';'
              << SeverityName(wiring.GetSeverity()) << ';' << Field(wiring.EMessage) << '\n';
}

void PrintNominal(TMainArray& aArray, bool aHasMeteo) {
  std::cout << "\nsub_array;pnom_ref_kW;modules_area_m2;wiring_mohm;wiring_loss_stc_pc;module_pmax_clear_sky_W;"
               "clear_sky_peak_W_m2;clear_sky_peak_time;pac_clear_sky_kW;pv_clear_day_kWh;ac_clear_day_summer_kWh;"
               "ac_clear_day_winter_kWh;array_energy_year_kWh;overload_loss_pc\n";
  for (int i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray& sa = *aArray.SubArray(i);
    double g = 0;
    TDate peak = kDefaultDate;
    const double pac = PMaxAC_ClearSky(sa, g, peak);
    std::cout << i << ';' << FixedStr(sa.PNomRef(), 3) << ';' << FixedStr(sa.ModulesArea(0), 2) << ';'
              << FixedStr(sa.RSCablageGlob(false), 1) << ';' << FixedStr(sa.RSCablageGlob(true), 2) << ';'
              << FixedStr(PMaxModule_ClearSky(sa), 1) << ';' << FixedStr(g, 1) << ';'
              << (g > 0 ? MomentStr(peak) : std::string()) << ';' << FixedStr(pac, 3) << ';'
              << FixedStr(PVProdClearDay(sa, kDefaultDate), 2) << ';' << FixedStr(ProdAC_ClearDay(sa, csSummer), 2)
              << ';' << FixedStr(ProdAC_ClearDay(sa, csWinter), 2) << ';';
    if (aHasMeteo) {
      std::cout << FixedStr(sa.EArrayYear(0), 1) << ';';
      std::cout << (sa.Inverter || sa.SystemType() != stGrid
                        ? FixedStr(sa.ELossOverLoad(sa.NModuleTot(0), sa.PNomInvAC(), uiPCent), 2)
                        : std::string());
    } else {
      std::cout << ';';
    }
    std::cout << '\n';
  }
  double g = 0;
  TDate peak = kDefaultDate;
  const double pac = PMaxAC_ClearSky(aArray, g, peak);
  std::cout << "array;;;;;;" << FixedStr(g, 1) << ';' << (g > 0 ? MomentStr(peak) : std::string()) << ';'
            << FixedStr(pac, 3) << ';' << FixedStr(PVProdClearDay(aArray, kDefaultDate), 2) << ';'
            << FixedStr(ProdAC_ClearDay(aArray, csSummer), 2) << ';' << FixedStr(ProdAC_ClearDay(aArray, csWinter), 2)
            << ";;\n";
}

}  // namespace

// The project's meteo, when it has hours, for the irradiance histograms; read beside the project when the
// project's own reading did not find it. Without meteo the yearly values are left empty.
bool EnsureProjectMeteo(TProjet& aProject) {
  if (aProject.MeteoPrj && aProject.MeteoPrj->VarMeteo) return true;
  if (aProject.NomFMeteo.empty()) return false;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec r = ReadComponentFile(pvMeteo, aProject.NomFMeteo, aProject.CheminS, obj);
  auto* m = dynamic_cast<TMeteo*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError() || !m->VarMeteo) return false;
  obj.release();
  aProject.MeteoPrj.reset(m);
  m->SetParentObj(&aProject);
  return true;
}

int RunArray(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  if (const int rc = ParseProjectVariantArgs(kCmd, args, project, variant); rc != 0) return rc;
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  const std::string variantName = NomFichSansChemin(loaded.VariantFile);
  TMainArray* array = vc.GetMainArray();
  if (array == nullptr || array->NSubArrays() == 0) {
    std::cerr << "array: the variant '" << variantName << "' has no PV array\n";
    return 2;
  }
  // The components the sub-arrays name: without one of them the sizing and wiring figures would be figures of
  // another array, so a component that cannot be read ends the command.
  const tErrorRec read = ReadArrayComponents(*array, loaded.Project->CheminS);
  if (!read.HasNoErrorOrWarning()) {
    std::cerr << "array: a component of the variant '" << variantName << "' cannot be read: " << OneLine(read.EMessage) << '\n';
    return 2;
  }
  // The irradiance histograms of the orientations from the project's meteo, for the yearly energy and the
  // inverter overload; without meteo those stay empty.
  bool hasMeteo = EnsureProjectMeteo(*loaded.Project);
  if (hasMeteo) {
    const tErrorRec h = FillGlobPHistos(*array, false);
    if (!h.HasNoFatalError()) {
      std::cerr << "array: the irradiance of the meteo file cannot be used: " << OneLine(h.EMessage) << '\n';
      hasMeteo = false;
    }
  } else {
    std::cerr << "array: no meteo file for the project: the yearly energy and overload loss are left empty\n";
  }
  PrintSizing(*array);
  PrintFindings(vc, *array);
  PrintNominal(*array, hasMeteo);
  return 0;
}

}  // namespace tarvik::cli
