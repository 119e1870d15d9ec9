// Whole variants of the sheds bench simulated over the Greensboro typical year with shading by the module layout:
// plain strings, SolarEdge optimizers and a Huawei inverter on the same rows. Each books its electrical shading
// loss as the difference of the inputs' linearly shaded and electrically shaded powers, the array's loss chain
// closes with it, and the optimizers, which let each module work at its own maximum, lose no more than the plain
// strings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "base/objects/commercial.h"
#include "common/temp_folder.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/run_vars.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

enum class TShdRunKind { Plain, SolarEdge, Huawei };

struct TShdRunTotals {
  double ShdElec = 0, PmppShL = 0, PmppShd = 0, EArrNom = 0, Losses = 0, EArrMPP = 0, EGrid = 0;
  int32_t Hours = 0;
};

// Three rows of ten demo 400 W modules, two high in landscape, tilt 25 deg, pitch 5 m: six strings of ten, one per
// row of modules, each on its own demo 5 kW inverter (as a SolarEdge inverter for its optimizers).
// The bench's variant of that kind; aNCelS and aNDiode, when above 0, give the module that many cells in series
// and bypass diodes.
tErrorRec ShdRunBuild(TTests_ShdElecSheds& b, TShdRunKind aKind, const TMeteo& aMeteo, int32_t aNCelS = 0,
                      int32_t aNDiode = 0) {
  TGeoSite site;
  site.CopyInst(aMeteo.SiteMet);
  auto meteo = std::make_unique<TMeteo>();
  meteo->CopyInst(aMeteo);
  EXPECT_TRUE(b.BuildProject(site, std::move(meteo)).HasNoFatalError());
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  b.SetModuleLoader([demo, aNCelS, aNDiode](const std::string&, tErrorRec& bRes) {
    auto m = ShdTestsModuleFromFolders({demo + "PVModules"})("Tarvik_TarvikDemo400M.pan", bRes);
    if (m && aNCelS > 0) m->NCelS = aNCelS;
    if (m && aNDiode > 0) m->NDiode = aNDiode;
    return m;
  });
  b.SetInverterLoader([demo, aKind](const std::string&, tErrorRec& bRes) {
    auto inv = ShdTestsInverterFromFolders({demo + "Inverters"})("Generic_Grid_5kW.OND", bRes);
    // Named as the vendors' rules know them: a SolarEdge inverter of SolarEdge's architecture, a Huawei inverter.
    if (inv && aKind != TShdRunKind::Plain) {
      if (!inv->Commercial) inv->Commercial = std::make_unique<TCommercial>();
      if (aKind == TShdRunKind::SolarEdge) {
        inv->Commercial->Manufacturer = "SolarEdge";
        inv->Commercial->Model = "SE5000H";
        inv->Commercial->Remarks.push_back("SolarEdge architecture");
      } else {
        inv->Commercial->Manufacturer = "Huawei";
        inv->Commercial->Model = "SUN2000-5KTL-L1";
      }
    }
    return inv;
  });
  b.SetOptimizerLoader([aKind](const std::string&, tErrorRec&) {
    auto o = std::make_unique<TOptimizer>();
    o->OptimizType = aKind == TShdRunKind::Huawei ? opHuawei : opSolarEdge;
    o->Commercial->Manufacturer = aKind == TShdRunKind::Huawei ? "Huawei" : "SolarEdge";
    o->Commercial->Model = aKind == TShdRunKind::Huawei ? "SUN2000-450W-P" : "P404";
    // 450 W at a flat 99 %, 15 A and 60 V out at most.
    TConverter& c = *o->Converter;
    c.PNomConv = 0.45;
    c.PThresh = 1;
    c.IMaxAC = 15;
    c.VOutMax = 60;
    TProfile* p = c.NewOwnProfile();
    p->Mode = 1;
    p->RAZTableC(2);
    p->AddPoint(0, 0);
    p->AddPoint(10000, 0.99 * 10000);
    p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
    return o;
  });
  TTestsShdShedsRec r;
  r.IDent = 1;
  r.ShdCalcMode = scModuleLayout;
  r.PVModuleName = "440 Wp, 72 cells";
  r.InverterName = "30 kW, 1 MPPT";
  r.SubModLayout = slInLength;
  r.InvNbMPPT = 1;
  r.NInvMPPT = 6;
  r.NModSerie = 10;
  r.NModParall = 6;
  if (aKind != TShdRunKind::Plain) {
    r.OptimizerName = aKind == TShdRunKind::Huawei ? "Huawei 450 W" : "SolarEdge S440";
    r.NOptSerie = 10;
    r.OptIN_NModSerie = 1;
    r.OptIN_NModParall = 1;
  }
  r.NbSheds = 3;
  r.NModInLength = 10;
  r.NModInHeight = 2;
  r.ModOrient = moLandScape;
  r.InclShed = 25 * kShdTestsDegToRad;
  r.Pitch = 5;
  r.NRowsInHeight = 2;
  const tErrorRec built = b.BuildVCalcul(r);
  // The vendors' lists of the array, one inverter per string: the bench fills SolarEdge's from its rules, which
  // know only their own inverters; here they are written as the editors would, and the layout built again on them.
  TMainArray& a = *b.fVCalcul->GetMainArray();
  const int32_t said = b.fSubArray->SubArrayID;
  if (aKind == TShdRunKind::SolarEdge) {
    a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
    TSEInverterList& se = *a.SEInverterList->SEList();
    EXPECT_TRUE(se.ReadSolarEdgeRulesFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/SolarEdge_Rules.csv")
                    .HasNoFatalError());
    for (int n = 1; n <= 6; ++n) se.AppendInverter(1)->NoSAStringsList = {1};
  } else if (aKind == TShdRunKind::Huawei) {
    a.HWInverterList = CreateArrayPart(apHWInverterList, &a);
    THWInverterList& hw = *a.HWInverterList->HWList();
    EXPECT_TRUE(hw.ReadHWRulesFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Huawei_Rules.csv").HasNoFatalError());
    for (int32_t n = 1; n <= 6; ++n) {
      auto s = std::make_unique<THWString>(&hw);
      s->StringID = n;
      s->SubArrayID = said;
      s->NoStringInSub = n;
      hw.HWStringsList.push_back(std::move(s));
    }
    // One string on the first input of each inverter.
    for (int32_t n = 1; n <= 6; ++n) {
      THWInverter& i = *hw.AddInverter();
      i.InverterModel = "SUN2000-5KTL-L1";
      i.OptimizerModel = "SUN2000-450W-P";
      i.HWStringsID[1] = n;
    }
  }
  tErrorRec built2 = built;
  if (aKind != TShdRunKind::Plain) built2 = b.BuildModuleLayout(r);
  return built2;
}

TShdRunTotals ShdRunYear(TShdRunKind aKind, const TMeteo& aMeteo) {
  TShdRunTotals out;
  TTests_ShdElecSheds b;
  const tErrorRec built2 = ShdRunBuild(b, aKind, aMeteo);
  EXPECT_TRUE(built2.HasNoFatalError()) << built2.EMessage;
  // Every module on a place of the six inputs.
  EXPECT_EQ(b.fVCalcul->ModuleLayout->InvCircuits.size(), 6u);
  EXPECT_EQ(b.fVCalcul->ModuleLayout->NModAttributed(0), 60);
  if (built2.HasFatalError()) return out;
  TVCalcul& v = *b.fVCalcul;
  TVariantRunSource source;
  const tErrorRec prep = PrepareVariantRun(v, source);
  EXPECT_TRUE(prep.HasNoFatalError()) << prep.EMessage;
  if (prep.HasFatalError()) return out;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  out.Hours = sim.HoursSimulated();
  TVarSimulList& L = *v.VarList;
  auto kWh = [&](TVarIdent x) { return L.Contains(x) ? L.ValueN(x, 14, vaYear, uikWh, 1.0) : 0.0; };
  out.ShdElec = kWh(viShdElec);
  out.PmppShL = kWh(viPmppShL);
  out.PmppShd = kWh(viPmppShd);
  out.EArrNom = kWh(viEArrNom);
  out.EArrMPP = kWh(viEArrMPP);
  out.EGrid = kWh(viE_Grid);
  for (TVarIdent x : kArrayLossVarIdents)
    if (x != viEArrNom) out.Losses += kWh(x);
  return out;
}

TEST(ShdBenchRun, LayoutVariantsBookTheElectricalLossOverTheYear) {
  test::TTempFolder dir;
  const std::unique_ptr<TMeteo> meteo = test::ReadMeteo(test::ImportDemoMeteo(dir));
  ASSERT_NE(meteo, nullptr);
  TShdRunTotals t[3];
  for (const TShdRunKind k : {TShdRunKind::Plain, TShdRunKind::SolarEdge, TShdRunKind::Huawei}) {
    SCOPED_TRACE(static_cast<int>(k));
    TShdRunTotals& x = t[static_cast<int>(k)];
    x = ShdRunYear(k, *meteo);
    EXPECT_EQ(x.Hours, 8760);
    EXPECT_GT(x.ShdElec, 0.0);
    EXPECT_NEAR(x.ShdElec, x.PmppShL - x.PmppShd, 1e-6 * x.PmppShL);
    ASSERT_GT(x.EArrNom, 0.0);
    EXPECT_NEAR(x.EArrNom - x.Losses, x.EArrMPP, 1e-4 * x.EArrNom);
    EXPECT_GT(x.EArrMPP, 0.5 * x.EArrNom);
    EXPECT_GT(x.EGrid, 0.5 * x.EArrNom);
    // Some tens of kWh in a year: the rows shade each other's lower modules in the low winter sun only.
    EXPECT_LT(x.ShdElec, 0.01 * x.EArrNom);
  }
  // The same array unshaded gives the same maximum power whatever its strings carry: the optimizers' output curves,
  // hyperbolas of constant power, summed in series keep the power of their points.
  EXPECT_NEAR(t[1].PmppShL, t[0].PmppShL, 1e-3 * t[0].PmppShL);
  EXPECT_NEAR(t[2].PmppShL, t[0].PmppShL, 1e-3 * t[0].PmppShL);
  // Module-level optimizers that leave the string's voltage free never lose more to the same shades than plain
  // strings. SolarEdge's strings are held at the inverter's nominal voltage, which the lit modules' optimizers must
  // make up within their output range when others are shaded: they may lose a little more.
  EXPECT_LE(t[2].ShdElec, t[0].ShdElec);
  EXPECT_LE(t[1].ShdElec, 1.15 * t[0].ShdElec);
}

// The inputs' curves take a module's sub-modules as equal ones: 72 cells on 3 or 4 diodes are, 70 on 3 are not
// (23.3 cells each), and such a layout is set aside before the hours with its reason rather than simulated with
// a cell lost.
TEST(ShdBenchRun, ModulesOfUnevenSubModulesGiveNoLayoutLoss) {
  test::TTempFolder dir;
  const std::unique_ptr<TMeteo> meteo = test::ReadMeteo(test::ImportDemoMeteo(dir));
  ASSERT_NE(meteo, nullptr);
  for (const auto& [nCelS, nDiode, refused] : {std::tuple{72, 3, false}, {72, 4, false}, {70, 3, true}}) {
    SCOPED_TRACE(std::to_string(nCelS) + " cells, " + std::to_string(nDiode) + " diodes");
    TTests_ShdElecSheds b;
    const tErrorRec built = ShdRunBuild(b, TShdRunKind::Plain, *meteo, nCelS, nDiode);
    ASSERT_TRUE(built.HasNoFatalError()) << built.EMessage;
    TVariantRunSource source;
    ASSERT_TRUE(PrepareVariantRun(*b.fVCalcul, source).HasNoFatalError());
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    (void)run.SimulInitialisations(sim);
    EXPECT_EQ(run.ErrorList().Contains_Code(ewMLA_MLNotReadyForSimul), refused) << run.ErrorList().AllMessages("; ");
    if (refused) {
      bool named = false;
      for (const tErrorRec& e : run.ErrorList())
        named = named || e.EAdvice.find("70 cells in series do not divide evenly among its 3 bypass diodes") !=
                             std::string::npos;
      EXPECT_TRUE(named) << run.ErrorList().AllMessages("; ");
    }
  }
}

// A layout not ready for the simulation (here without any table, as before its inverters are defined) is listed
// and the run, and the variant's scene after it, go on without the layout's electrical shading.
TEST(ShdBenchRun, ALayoutNotReadyIsListedAndLeavesTheScene) {
  test::TTempFolder dir;
  const std::unique_ptr<TMeteo> meteo = test::ReadMeteo(test::ImportDemoMeteo(dir));
  ASSERT_NE(meteo, nullptr);
  for (const bool noTables : {false, true}) {
    SCOPED_TRACE(noTables ? "no tables" : "uneven sub-modules");
    TTests_ShdElecSheds b;
    const tErrorRec built = ShdRunBuild(b, TShdRunKind::Plain, *meteo, noTables ? 72 : 70, 3);
    ASSERT_TRUE(built.HasNoFatalError()) << built.EMessage;
    auto* scene = dynamic_cast<TShdScene*>(b.fVCalcul->ShdScene.get());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(SceneSimulatesModLayout(*scene));
    TVariantRunSource source;
    {
      const tErrorRec prep = PrepareVariantRun(*b.fVCalcul, source);
      ASSERT_TRUE(prep.HasNoFatalError()) << prep.EMessage << " " << prep.EAdvice;
    }
    // The variant's checks refuse such a layout before a run: the run meets it when the layout changed since.
    if (noTables) b.fVCalcul->ModuleLayout->MLTables.clear();
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    (void)run.SimulInitialisations(sim);
    EXPECT_TRUE(run.ErrorList().Contains_Code(ewMLA_MLNotReadyForSimul)) << run.ErrorList().AllMessages("; ");
    EXPECT_FALSE(SceneSimulatesModLayout(*scene));
    EXPECT_EQ(scene->SimulShadings & ShadingsModeBit(foModLayout), 0u);
  }
}

}  // namespace
}  // namespace tarvik
