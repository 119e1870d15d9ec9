#include "economics_command.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "cli_format.h"
#include "project_variant.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_variant_source.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "economics";

std::string EcoFixed(double v, int nDec) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", nDec, v);
  return buf;
}

}  // namespace

int RunEconomics(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is evaluated");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  const std::string name = NomFichSansChemin(loaded.VariantFile);
  if (vc.EcoEvaluation.IsEmpty()) {
    std::cerr << "economics: the variant '" << name << "' has no economic evaluation\n";
    return 2;
  }
  // A field out of its range is said before anything is computed: its figures would be infinite or meaningless.
  if (const tErrorRec bad = EcoVariantInputError(vc); bad.HasFatalError()) {
    std::cerr << "economics: the economic evaluation of '" << name << "' cannot be computed: " << OneLine(bad.EMessage)
              << '\n';
    return 2;
  }
  TVariantRunSource source;
  const TVariantRunOutcome run = SimulateVariant(vc, source, {});
  if (run.End == tVariantRunEnd::NotPrepared) {
    std::cerr << "economics: the variant '" << name << "' cannot be simulated: " << OneLine(run.Prepared.EMessage)
              << '\n';
    return 2;
  }
  if (!run.Simulated()) {
    std::cerr << "economics: the variant '" << name << "' was not simulated\n";
    return 2;
  }
  // The run updated the evaluation's financing and stored its indicators; the table is computed from its block.
  TEcoVariantSource eco(&vc);
  TEcoEvaluation e(&eco);
  tErrorRec rec = e.FromBlock(vc.EcoEvaluation, vc.GetVersion());
  if (rec.HasFatalError()) {
    std::cerr << "economics: the economic evaluation of '" << name << "' cannot be read: " << OneLine(rec.EMessage)
              << ' ' << OneLine(rec.EContext) << '\n';
    return 2;
  }
  e.UpdateResults();
  // An evaluation that cannot be shown (no investment, costs and financing apart, missing tariffs or results) is
  // not printed as if it were sound; a warning the report prints its figures with (a system never paid back) is
  // told beside them, as the report and the window show them.
  if (const tErrorRec check = e.VerifyEvaluation(); check.HasErrorOrWarning()) {
    if (!TEcoEvaluation::IndicatorsMeaningful(check)) {
      std::cerr << "economics: the economic evaluation of '" << name << "' cannot be shown: " << OneLine(check.EMessage)
                << '\n';
      return 2;
    }
    std::cerr << "economics: note: " << OneLine(check.EMessage) << '\n';
  }
  // The lifetime carbon balance: the variant's own, or the defaults its site and array give.
  (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
  TCarbonBalance carbon(&vc);
  if (!vc.CarbonBalance.IsEmpty()) {
    rec = carbon.FromBlock(vc.CarbonBalance);
    if (rec.HasFatalError()) {
      std::cerr << "economics: the carbon balance of '" << name << "' cannot be read: " << OneLine(rec.EMessage)
                << ' ' << OneLine(rec.EContext) << '\n';
      return 2;
    }
  }
  const std::string cur = e.Currency;
  std::cout << "item;value;unit\n";
  std::cout << "installation_cost;" << EcoFixed(e.TotalInstallCost(), 2) << ';' << cur << '\n';
  std::cout << "yearly_cost;" << EcoFixed(e.YearlyAvgTotalCosts(), 2) << ';' << cur << "/year\n";
  const bool pumping = vc.GetSystemType() == stPumping;
  // A pumping system's cost measure is its water: the cost of a cubic metre and the water pumped a year.
  if (pumping) {
    std::cout << "water_cost;" << e.WaterCostText(uim3) << ';' << cur << "/m3\n";
    std::cout << "water_pumped;" << EcoFixed(e.VolumePumped(uim3), 1) << ";m3/year\n";
  } else {
    std::cout << "lcoe;" << EcoFixed(e.Lcoe(), 4) << ';' << cur << "/kWh\n";
  }
  std::cout << "npv;" << EcoFixed(e.NPV(), 2) << ';' << cur << '\n';
  std::cout << "irr;" << e.IRRText(2) << ';' << (e.HasIRR() ? "%" : "") << '\n';
  std::cout << "payback;" << EcoFixed(e.PaybackPeriod(), 2) << ";years\n";
  std::cout << "co2_saved;" << EcoFixed(carbon.GetCO2Balance(tCO2BalanceMode::absolut) / 1e6, 2) << ";tCO2\n";
  std::cout << (pumping ? "\nyear;water_m3" : "\nyear;energy_kWh") << ";income;costs;loan;cash_flow;cumulative\n";
  for (const TEcoYearRow& r : e.CashFlowTable())
    std::cout << r.Year << ';' << EcoFixed(pumping ? (r.Year > 0 ? r.Water : 0.0) : r.Energy, 1) << ';' << EcoFixed(r.Income, 2) << ';' << EcoFixed(r.Costs, 2)
              << ';' << EcoFixed(r.Loan, 2) << ';' << EcoFixed(r.CashFlow, 2) << ';' << EcoFixed(r.Cumulative, 2)
              << '\n';
  return 0;
}

}  // namespace tarvik::cli
