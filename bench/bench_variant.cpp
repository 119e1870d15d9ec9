// Writing and reading a calculation variant with its PV array (eight sub-arrays) and the results of a year (the
// default variables of a grid system, hourly values kept for a few of them), and its input checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/environment/app_version.h"
#include "components/component_registry.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/project/project_classes.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

struct VariantWithResults {
  VariantWithResults() {
    // Written and read as the program does, with its own version.
    SetRuntimeVersion(kAppVersion);
    RegisterComponentClasses();
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterProjectClasses();
    prj = std::make_shared<TProjet>(false);
    prj->SitePrj.SiteName = "Greensboro";
    v = std::make_unique<TVCalcul>(prj);
    v->Systeme->SystemType = stGrid;
    for (int i = 1; i <= 8; ++i) {
      auto sa = std::make_unique<TSubArray>(v->MainArray());
      sa->Comment = "Roof " + std::to_string(i);
      sa->NomFPann = "Tarvik_TarvikDemo400M.pan";
      sa->NomFInverter = "Generic_Grid_5kW.OND";
      sa->NModSerie = 15;
      sa->NStringCh = i;
      v->MainArray()->AddSubArray(std::move(sa));
    }
    v->CreateDefaultVariables();
    v->SetContextVariables();
    TVarIdentSet hourly{viGlobHor, viGlobInc, viEArray, viE_Grid};
    v->VarList->SetHourlyVars(hourly);
    v->VarList->InitSimulData(smSingle);
    for (TVarIdent id : hourly)
      if (TVarSimul* var = v->VarList->VarSimulByIdent(id); var != nullptr && var->IsValHorSingleAssigned())
        for (int h = 1; h <= 8760; ++h) var->SetValHorSingle(h, 500.0 * std::max(0.0, std::sin(h * M_PI / 12.0)));
    v->SetSimulationSuccessful();
    auto out = TDOSStr::FromString("", dosCreate);
    v->Write(*out);
    text = out->Text();
  }
  std::shared_ptr<TProjet> prj;
  std::unique_ptr<TVCalcul> v;
  std::string text;
};

VariantWithResults& Fixture() {
  static VariantWithResults f;
  return f;
}

void BM_VariantWrite(benchmark::State& state) {
  VariantWithResults& f = Fixture();
  for (auto _ : state) {
    f.v->SetResultsLoaded();
    auto out = TDOSStr::FromString("", dosCreate);
    benchmark::DoNotOptimize(f.v->Write(*out));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_VariantWrite)->Unit(benchmark::kMillisecond);

void BM_VariantRead(benchmark::State& state) {
  VariantWithResults& f = Fixture();
  for (auto _ : state) {
    TVCalcul v(f.prj);
    auto in = TDOSStr::FromString(f.text);
    benchmark::DoNotOptimize(v.Read(*in));
    if (v.GetMainArray()->NSubArrays() != 9 || v.VarList->Count() == 0) state.SkipWithError("incomplete read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_VariantRead)->Unit(benchmark::kMillisecond);

// The dashboard's status records: every area's check.
void BM_VariantStatus(benchmark::State& state) {
  VariantWithResults& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.v->SetAllVEStatus());
}
BENCHMARK(BM_VariantStatus)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
