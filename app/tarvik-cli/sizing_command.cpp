#include "sizing_command.h"

#include <cmath>
#include <iostream>
#include <string>

#include "array_command.h"
#include "cli_format.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_system_sizing.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "simulation/engine/variant_source.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/pumping_sizing.h"
#include "tools/presizing/standalone_sizing.h"
#include "util/core/error_rec.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "sizing";

std::string CountStr(double v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

}  // namespace

int RunSizing(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  if (const int rc = ParseProjectVariantArgs(kCmd, args, project, variant); rc != 0) return rc;
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  const std::string variantName = NomFichSansChemin(loaded.VariantFile);
  TMainArray* array = vc.GetMainArray();
  if (vc.Systeme == nullptr || array == nullptr || array->NSubArrays() == 0)
    return FailCommand(kCmd, "the variant '" + variantName + "' has no system to size");
  const tErrorRec read = ReadArrayComponents(*array, loaded.Project->CheminS);
  if (!read.HasNoErrorOrWarning())
    return FailCommand(kCmd, "a component of the variant '" + variantName + "' cannot be read: " + OneLine(read.EMessage));
  // The dialog proposes its inverters from the overload the orientation's irradiance allows: the same
  // histograms here, when the project has its meteo.
  if (EnsureProjectMeteo(*loaded.Project)) (void)FillGlobPHistos(*array, false);
  const bool grid = vc.Systeme->SystemType == stGrid;
  const bool standAlone = vc.Systeme->SystemType == stBattery;
  // A stand-alone system: the proposals of its system dialog at opening, for its selected sub-array (the
  // variant is changed in memory only; the file stays as it is).
  TStandaloneDefaults sa;
  int saSub = 0;
  TDimensIsole presizing;
  if (standAlone) {
    (void)ReadStandAloneComponents(vc, array, stBattery, loaded.Project->CheminS);
    if (vc.UserNeeds) (void)SetupStandalonePresizing(vc, presizing);
    StandaloneAdjust(vc, presizing, kStandaloneAtOpening, sa);
    presizing.LendHouseHoldUses(nullptr);
    presizing.Meteo.SetSharedHorizon(nullptr);
    for (int i = 1; i <= array->NSubArrays(); ++i)
      if (array->SubArray(i) == array->SubArrayEff()) saSub = i;
  }
  // A pumping system: its dialog's proposals at opening (the pre-sizing, then the counts).
  const bool pumping = vc.Systeme->SystemType == stPumping;
  TPumpingDefaults pd;
  TDimensPump pumpPresizing;
  if (pumping) {
    (void)ReadStandAloneComponents(vc, array, stPumping, loaded.Project->CheminS);
    (void)SetupPumpingPresizing(vc, pumpPresizing);
    (void)PumpSystemAdjust(vc, pumpPresizing, paPreSizing, pd);
    pumpPresizing.Meteo.SetSharedHorizon(nullptr);
    // As the dialog opens: the sub-array on the universal controller only when it names it (or none), the
    // planned power near the suggestion, then the ranges of the controller named.
    if (TSubArray* sub = array->SubArrayEff()) {
      const auto* c = dynamic_cast<const TPmpController*>(sub->Controller.get());
      const tTypeRegulPmp mode = c != nullptr ? c->TypeRegulPmp : rpNone;
      sub->SetCalcul2Bit(sa_bits::kUniversalController, WorksWithUniversalController(*sub, mode));
      PlannedPowerFromSuggestion(*sub, *vc.Systeme);
      (void)ControllerRangeDefaults(*sub, *vc.Systeme, pd);
    }
    for (int i = 1; i <= array->NSubArrays(); ++i)
      if (array->SubArray(i) == array->SubArrayEff()) saSub = i;
  }
  std::cout << "subarray;series;strings;inverters;pnom_kwp;area_m2;batt_series;batt_parallel;pumps_series;"
               "pumps_parallel\n";
  for (const TSizingProposal& p : GridSizingProposals(*array)) {
    if (standAlone && p.SubArray == saSub) {
      std::cout << p.SubArray << ';' << sa.NModSerie << ';' << sa.NStringCh << ';' << sa.NControllers << ';'
                << FixedStr(p.PNomKWp, 3) << ';' << FixedStr(p.AreaM2, 2) << ';' << sa.NBattSerie << ';'
                << sa.NBattParall << ";;\n";
      continue;
    }
    if (pumping && p.SubArray == saSub) {
      const auto count = [](int n) { return n > 0 ? std::to_string(n) : std::string(); };
      // Pumps on a buffer battery: the pumping dialog's proposals for the pumps' voltage and current.
      std::string battSerie, battParall;
      const TSysteme& sys = *vc.Systeme;
      const auto* battery = dynamic_cast<const TBattery*>(sys.Batterie.get());
      const auto* pump = dynamic_cast<const TPump*>(sys.Pump.get());
      if (sys.UsesBattery() && battery != nullptr && pump != nullptr) {
        const TBatteryBufferDefaults b = BatteryPackAdjust(pump->UElecNom(), sys.NPumpsESerie, pump->IElecNom(),
                                                           sys.NPumpsEParall, battery->VNomCell * battery->NCellSerie,
                                                           battery->CapNomC10,
                                                           {sys.NBattSerie, sys.NBattParall});
        battSerie = std::to_string(b.NBattSerie);
        battParall = std::to_string(b.NBattParall);
      }
      std::cout << p.SubArray << ';' << count(pd.NModSerie) << ';' << count(pd.NStringCh) << ";;"
                << FixedStr(p.PNomKWp, 3) << ';' << FixedStr(p.AreaM2, 2) << ';' << battSerie << ';' << battParall
                << ';' << pd.NPumpsSerie << ';' << pd.NPumpsParall << "\n";
      continue;
    }
    std::cout << p.SubArray << ';' << p.NModSerie << ';' << p.NStringCh << ';' << (grid ? CountStr(p.NInverter) : "")
              << ';' << FixedStr(p.PNomKWp, 3) << ';' << FixedStr(p.AreaM2, 2) << ";;;;\n";
  }
  return 0;
}

}  // namespace tarvik::cli
